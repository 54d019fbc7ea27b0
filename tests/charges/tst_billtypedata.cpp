// Bill types without widgets: what a save writes, how a code is kept unique, that every
// write reaches only the row it names, and a save over another administrator's change.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "charges/BillTypeData.h"

using namespace BillTypeData;

namespace {
// This is a bill type that saves without errors: code, name, 50 copies and a kind, with every
// other field left at its default.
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
    // Code 2 is inserted before 10, so loading 10 first shows that the order comes from the codes
    // as text and not from insertion.
    db.Script(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)"
        " VALUES ('2', '定额发票', 1, 1.5, 100, 1.5, '停车', '发票', 0, 1);\n"
        "INSERT INTO 票据类型 (票据类型代号, 票据类型) VALUES ('10', '旧收据');\n"));
}

// The columns of row id, joined by "|", a Null as <null>.
QString StoredRow(const TestDb& db, const QString& columns, qint64 id) {
    // The column list is spliced into the SELECT; for a missing ID, value(0) gives an empty
    // record, so the result is an empty string.
    const QSqlRecord r = db.Rows("SELECT " + columns + " FROM 票据类型 WHERE ID = ?", {id}).value(0);
    QStringList cells;
    // A Null shows as <null>, so it can be told apart from empty text.
    for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
    return cells.join('|');
}
}

class TestBillTypeData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void loadsInTextOrderAndReadsNullsAsAbsent() {
        TestDb db;
        Fixture(db);
        // The null columns of code 10 load as absent optional values and empty strings, with both
        // flags false.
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
        // AddBillType fills in t.id from the new row; the empty face value, maximum and lines are
        // written as 0, the purpose as Null, and the fixed amount as 0.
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
        // Codes are compared exactly: " O'Neil" and "O'Neil" are two different codes, but a second
        // " O'Neil" is refused, and the count stays 2.
        QCOMPARE(AddBillType(again), SaveResult::CodeTaken);
        QCOMPARE(db.Count("票据类型"), 2);
    }

    void updateReachesOnlyItsOwnRow_data() {
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<int>("expected");
        // Keeping its own code does not count as a clash with itself.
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
        const BillType read = *LoadBillType(id);
        // UpdateBillType receives the row as it was read and the edited copy, so it can tell what
        // the user changed.
        BillType t = read;
        t.code = newCode;
        t.name = QStringLiteral("改过的");
        // The cleared maximum is written as 0 when the save goes through; when it is refused, the
        // stored 1.5 stays.
        t.maxAmount.reset();
        QCOMPARE(int(UpdateBillType(read, t)), expected);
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
        const BillType read = *LoadBillType(id);
        BillType t = read;
        t.name = QStringLiteral("改过的");
        // The first delete removes the row; the second finds it gone, and an update of that row
        // reports NotFound.
        QCOMPARE(DeleteBillType(read), Sql::Update::Saved);
        QCOMPARE(DeleteBillType(read), Sql::Update::Gone);
        QCOMPARE(UpdateBillType(read, t), SaveResult::NotFound);
        QCOMPARE(db.Count("票据类型"), 1);
    }

    // Bill type 2 as the list read it; another administrator changes it, then the
    // user's change is saved.
    void anEditOverAnothersChange_data() {
        QTest::addColumn<QString>("other");  // the other's statement
        QTest::addColumn<QString>("typed");  // the user's change: "name", "copies", "code 3"
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // 票据类型代号|票据类型|份数|说明 of the row after
        // Only the fields the user changed are written: the other administrator's 80 copies
        // survive a save of the name, and a field changed by both is refused as ChangedMeanwhile
        // with nothing written.
        QTest::newRow("copies changed by the other, the name typed: the copies stay")
            << "UPDATE 票据类型 SET 份数 = 80 WHERE 票据类型代号 = '2'" << "name" << int(SaveResult::Saved) << "2|改过的|80|停车";
        QTest::newRow("copies changed by both: nothing written")
            << "UPDATE 票据类型 SET 份数 = 80 WHERE 票据类型代号 = '2'" << "copies" << int(SaveResult::ChangedMeanwhile)
            << "2|定额发票|80|停车";
        QTest::newRow("the purpose emptied by the other, the copies typed: it stays empty")
            << "UPDATE 票据类型 SET 说明 = NULL WHERE 票据类型代号 = '2'" << "copies" << int(SaveResult::Saved) << "2|定额发票|120|";
        // The code is checked against the table at save time: a code taken meanwhile is refused,
        // and a code freed meanwhile (10 renamed to 11) can be taken.
        QTest::newRow("code 3 stored by the other meanwhile, the code changed to 3: refused")
            << "INSERT INTO 票据类型 (票据类型代号, 票据类型) VALUES ('3', '新收据')" << "code 3" << int(SaveResult::CodeTaken)
            << "2|定额发票|100|停车";
        QTest::newRow("code 10 changed by the other to 11, the code changed to 10: stored")
            << "UPDATE 票据类型 SET 票据类型代号 = '11' WHERE 票据类型代号 = '10'" << "code 10" << int(SaveResult::Saved)
            << "10|定额发票|100|停车";
    }
    void anEditOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const qint64 id = db.Value("SELECT ID FROM 票据类型 WHERE 票据类型代号 = '2'").toLongLong();
        const BillType read = *LoadBillType(id);
        // The other administrator's statement runs between the read and the save.
        OtherAdmin(db).Exec(other);
        BillType now = read;
        if (typed == QStringLiteral("name")) now.name = QStringLiteral("改过的");
        if (typed == QStringLiteral("copies")) now.copies = 120;
        // For "code 3", mid(5) leaves "3".
        if (typed.startsWith(QStringLiteral("code "))) now.code = typed.mid(5);
        QCOMPARE(int(UpdateBillType(read, now)), result);
        // COALESCE turns a Null purpose into "", which is why the expected row ends with an empty
        // cell.
        QCOMPARE(StoredRow(db, "票据类型代号, 票据类型, 份数, COALESCE(说明, '')", id), stored);
    }

    // A bill type whose amounts and lines are stored as Null, saved with its name typed:
    // the empty boxes it shows write nothing, the Nulls stay.
    void emptyAmountsReadAsNullStayNull() {
        TestDb db;
        Fixture(db);
        const qint64 id = db.Value("SELECT ID FROM 票据类型 WHERE 票据类型代号 = '10'").toLongLong();
        const BillType read = *LoadBillType(id);
        BillType now = read;
        now.name = QStringLiteral("收据");
        now.copies = 50;
        // Unlike AddBillType, which writes empty amounts as 0, this update leaves the Nulls of
        // unchanged fields alone, including the fixed amount.
        QCOMPARE(UpdateBillType(read, now), SaveResult::Saved);
        QCOMPARE(StoredRow(db, "票据类型, 份数, 面值, 最大额, 行数, 定额", id), QStringLiteral("收据|50|<null>|<null>|<null>|<null>"));
    }
};

QTEST_MAIN(TestBillTypeData)
#include "tst_billtypedata.moc"
