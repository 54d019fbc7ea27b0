// Bill types without widgets: what a save writes, how a code is kept unique, and that
// every write reaches only the row it names.
#include "TestSupport.h"

#include "charges/BillTypeData.h"

using namespace BillTypeData;

namespace {
BillType Sample(const QString& code) {
    BillType t;
    t.code = code;
    t.name = QStringLiteral("收款收据");
    t.copies = 50;
    t.kind = QStringLiteral("收据");
    return t;
}

// Two rows; the second with every optional column null.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)"
        " VALUES ('2', '定额发票', 1, 1.5, 100, 1.5, '停车', '发票', 0, 1);\n"
        "INSERT INTO 票据类型 (票据类型代号, 票据类型) VALUES ('10', '旧收据');\n"));
}
}

class TestBillTypeData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void loadsInTextOrderAndReadsNullsAsAbsent() {
        TestDb db;
        Fixture(db);
        const QList<BillType> all = LoadBillTypes();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].code, QStringLiteral("10"));
        QCOMPARE(all[1].code, QStringLiteral("2"));
        const BillType& bare = all[0];
        QVERIFY(!bare.fixedAmount && !bare.noNumber);
        QVERIFY(!bare.faceValue && !bare.copies && !bare.maxAmount && !bare.lines);
        QVERIFY(bare.purpose.isEmpty() && bare.kind.isEmpty());
        const BillType& fixed = all[1];
        QVERIFY(fixed.fixedAmount && fixed.noNumber);
        QCOMPARE(*fixed.faceValue, 1.5);
        QCOMPARE(*fixed.copies, 100);
    }

    void addWritesAsTypedWithEmptyValuesAsZeroOrNull() {
        TestDb db;
        BillType t = Sample(QStringLiteral(" O'Neil"));
        QCOMPARE(AddBillType(t), SaveResult::Saved);
        QVERIFY(t.id > 0);
        const QSqlRecord r = db.Rows("SELECT * FROM 票据类型 WHERE ID = ?", {t.id}).value(0);
        QCOMPARE(r.value("票据类型代号").toString(), QStringLiteral(" O'Neil"));
        QCOMPARE(r.value("面值").toDouble(), 0.0);
        QCOMPARE(r.value("最大额").toDouble(), 0.0);
        QCOMPARE(r.value("行数").toInt(), 0);
        QVERIFY(r.isNull("说明"));
        QCOMPARE(r.value("定额").toInt(), 0);
        QCOMPARE(r.value("类别").toString(), QStringLiteral("收据"));
        // The same code without the blank is another code.
        BillType plain = Sample(QStringLiteral("O'Neil"));
        QCOMPARE(AddBillType(plain), SaveResult::Saved);
        BillType again = Sample(QStringLiteral(" O'Neil"));
        QCOMPARE(AddBillType(again), SaveResult::CodeTaken);
        QCOMPARE(db.Count("票据类型"), 2);
    }

    void updateReachesOnlyItsOwnRow_data() {
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<int>("expected");
        QTest::newRow("own code kept") << "2" << int(SaveResult::Saved);
        QTest::newRow("code changed to a free one") << "3" << int(SaveResult::Saved);
        QTest::newRow("code of the other row") << "10" << int(SaveResult::CodeTaken);
    }
    void updateReachesOnlyItsOwnRow() {
        QFETCH(QString, newCode);
        QFETCH(int, expected);
        TestDb db;
        Fixture(db);
        const qint64 id = db.Value("SELECT ID FROM 票据类型 WHERE 票据类型代号 = '2'").toLongLong();
        BillType t = *LoadBillType(id);
        t.code = newCode;
        t.name = QStringLiteral("改过的");
        t.maxAmount.reset();
        QCOMPARE(int(UpdateBillType(t)), expected);
        const bool saved = expected == int(SaveResult::Saved);
        QCOMPARE(db.Value("SELECT 票据类型代号 FROM 票据类型 WHERE ID = ?", {id}).toString(), saved ? newCode : QStringLiteral("2"));
        QCOMPARE(db.Value("SELECT 最大额 FROM 票据类型 WHERE ID = ?", {id}).toDouble(), saved ? 0.0 : 1.5);
        // The other row is never touched.
        QCOMPARE(db.Count("票据类型", "票据类型代号 = '10' AND 票据类型 = '旧收据' AND 份数 IS NULL"), 1);
    }

    void writesToAVanishedRowReportIt() {
        TestDb db;
        Fixture(db);
        const qint64 id = db.Value("SELECT ID FROM 票据类型 WHERE 票据类型代号 = '2'").toLongLong();
        BillType t = *LoadBillType(id);
        QVERIFY(DeleteBillType(id));
        QVERIFY(!DeleteBillType(id));
        QCOMPARE(UpdateBillType(t), SaveResult::NotFound);
        QCOMPARE(db.Count("票据类型"), 1);
    }
};

QTEST_MAIN(TestBillTypeData)
#include "tst_billtypedata.moc"
