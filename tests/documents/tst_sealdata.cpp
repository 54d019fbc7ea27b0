// Seal reads and writes without widgets.
#include "SealFixture.h"

#include "documents/SealData.h"
#include "db/DbError.h"

#include <QRegularExpression>

using namespace SealData;

class TstSealData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { SetCodeGenerator({}); }

    // Every combination of the query bar narrows the same list; seals whose department
    // or position row is missing are listed like the others.
    void listFilters_data() {
        QTest::addColumn<bool>("byDept");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("byKeeper");
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<bool>("terminated");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("in use") << false << "" << false << "" << false << QStringList{"公章", "孤章"};
        QTest::newRow("all") << false << "" << false << "" << true << QStringList{"公章", "财务章", "孤章"};
        QTest::newRow("dept") << true << "0101" << false << "" << false << QStringList{"公章"};
        QTest::newRow("dept, only terminated there") << true << "0102" << false << "" << false << QStringList{};
        QTest::newRow("dept with terminated") << true << "0102" << false << "" << true << QStringList{"财务章"};
        QTest::newRow("missing dept row") << true << "9999" << false << "" << false << QStringList{"孤章"};
        QTest::newRow("keeper") << false << "" << true << "张三" << false << QStringList{"公章"};
        QTest::newRow("keeper of terminated") << false << "" << true << "李四" << true << QStringList{"财务章"};
        QTest::newRow("dept and other keeper") << true << "0101" << true << "李四" << true << QStringList{};
        QTest::newRow("dept and keeper") << true << "0101" << true << "张三" << true << QStringList{"公章"};
        QTest::newRow("no dept given") << true << "" << false << "" << false << QStringList{"公章", "孤章"};
        QTest::newRow("quote in keeper") << false << "" << true << "O'Brien" << true << QStringList{};
    }
    void listFilters() {
        QFETCH(bool, byDept);
        QFETCH(QString, dept);
        QFETCH(bool, byKeeper);
        QFETCH(QString, keeper);
        QFETCH(bool, terminated);
        QFETCH(QStringList, names);
        TestDb db;
        SealFixture::All(db);
        QStringList got;
        for (const Seal& s : ListSeals({byDept, dept, byKeeper, keeper, terminated})) got << s.name;
        QCOMPARE(got, names);
    }

    void sealWithMissingRowsReadsEmptyNames() {
        TestDb db;
        SealFixture::All(db);
        const auto seals = ListSeals({.showTerminated = true});
        const Seal& orphan = seals.last();
        QCOMPARE(orphan.name, QStringLiteral("孤章"));
        QCOMPARE(orphan.dept, QStringLiteral("9999"));
        QVERIFY(orphan.deptName.isEmpty() && orphan.postName.isEmpty() && orphan.keeper.isEmpty());
        QCOMPARE(orphan.height, 2.5);
        QCOMPARE(orphan.width, 3.5);
        QVERIFY(!seals[1].InUse());
        QCOMPARE(seals[1].terminated, QDate(2024, 1, 2));
    }

    void randomCodesAreFifteenLettersOrDigits() {
        static const QRegularExpression shape(QStringLiteral("^[0-9a-zA-Z]{15}$"));
        QSet<QString> seen;
        QString all;
        for (int i = 0; i < 300; ++i) {
            const QString c = RandomCode();
            QVERIFY2(shape.match(c).hasMatch(), qPrintable(c));
            seen.insert(c);
            all += c;
        }
        QCOMPARE(seen.size(), 300);
        for (QChar d = '0'; d <= '9'; d = QChar(d.unicode() + 1)) QVERIFY(all.contains(d));
        QVERIFY(all.contains(QRegularExpression("[a-z]")) && all.contains(QRegularExpression("[A-Z]")));
    }

    // A drawn code that a seal already holds is drawn again.
    void takenCodeIsDrawnAgain() {
        TestDb db;
        SealFixture::All(db);
        QStringList draws{"AAAAAAAAAAAAAAA", "CCCCCCCCCCCCCCC", "DDDDDDDDDDDDDDD"};
        SetCodeGenerator([&draws] { return draws.takeFirst(); });
        qint64 id = 0;
        QString code;
        QCOMPARE(AddSeal({"新章", 4, 5, "0101", "P3", SealFixture::Png(8, 8)}, &id, &code), AddResult::Added);
        QCOMPARE(code, QStringLiteral("DDDDDDDDDDDDDDD"));
        QVERIFY(draws.isEmpty());
        QCOMPARE(db.Value("SELECT 编号 FROM XZ印章设置 WHERE ID = ?", {id}).toString(), code);
        QCOMPARE(LoadPicture(id), SealFixture::Png(8, 8));
    }

    void takenNameIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("in use") << "公章";
        QTest::newRow("terminated") << "财务章";
    }
    void takenNameIsRefused() {
        QFETCH(QString, name);
        TestDb db;
        SealFixture::All(db);
        QCOMPARE(AddSeal({name, 4, 4, "0101", "P1", "x"}), AddResult::NameTaken);
        QCOMPARE(db.Count("XZ印章设置"), 3);
    }

    void updateAndTerminateHitTheirRowOnly() {
        TestDb db;
        SealFixture::All(db);
        const qint64 id = db.Value("SELECT ID FROM XZ印章设置 WHERE 名称 = '公章'").toLongLong();
        QVERIFY(UpdateSeal(id, 4.5, 3, "0102", "P2"));
        QVERIFY(TerminateSeal(id, QDate(2025, 3, 4), "遗失 'x'"));
        const Seal s = *LoadSeal(id);
        QCOMPARE(s.height, 4.5);
        QCOMPARE(s.dept, QStringLiteral("0102"));
        QCOMPARE(s.keeper, QStringLiteral("李四"));
        QCOMPARE(s.terminated, QDate(2025, 3, 4));
        QCOMPARE(s.reason, QStringLiteral("遗失 'x'"));
        QCOMPARE(db.Count("XZ印章设置", "作废日期 IS NULL"), 1);
        QVERIFY(!UpdateSeal(9999, 1, 1, "", ""));
        QVERIFY(!TerminateSeal(9999, QDate::currentDate(), "x"));
    }

    // Positions of a department, ended ones included, with empty holders.
    void positionsOfDepartment() {
        TestDb db;
        SealFixture::All(db);
        QStringList got;
        for (const Position& p : PositionsOf("0101")) got << p.code + "|" + p.name + "|" + p.holder;
        QCOMPARE(got, (QStringList{"P1|主任|张三", "P3|文员|", "P4|秘书|王五"}));
    }

    void choiceReadsAndWritesItsOwner() {
        TestDb db;
        SealFixture::All(db);
        db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 印章名称) VALUES ('K1', '发文', NULL)");
        db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 印章名称) VALUES ('T1-0001', '路径', '公章')");
        QStringList active;
        for (const ActiveSeal& s : ActiveSeals()) active << s.name;
        QCOMPARE(active, (QStringList{"公章", "孤章"}));
        QCOMPARE(StoredSealName(Owner::DocumentKind, "K1"), std::optional<QString>(QString()));
        QCOMPARE(StoredSealName(Owner::ContractRoute, "T1-0001"), std::optional<QString>("公章"));
        QVERIFY(!StoredSealName(Owner::DocumentKind, "T1-0001"));
        QCOMPARE(SetSealName(Owner::DocumentKind, "K1", "孤章"), 1);
        QCOMPARE(SetSealName(Owner::ContractRoute, "T1-0001", ""), 1);
        QVERIFY(db.Value("SELECT 印章名称 FROM 合同会签路径设置").isNull());
        QCOMPARE(db.Value("SELECT 印章名称 FROM XZ文件名称").toString(), QStringLiteral("孤章"));
        QCOMPARE(SetSealName(Owner::ContractRoute, "nope", "公章"), 0);
    }
};

QTEST_MAIN(TstSealData)
#include "tst_sealdata.moc"
