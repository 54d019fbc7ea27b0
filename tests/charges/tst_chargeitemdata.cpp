// Charge items without widgets: the five list orders, what a save writes (over another
// administrator's change, a remark's line breaks kept), the unique code, and that a
// delete keeps items that posting subjects still name.
#include "Meanwhile.h"
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "charges/ChargeItemData.h"

using namespace ChargeItemData;

namespace {
// The subjects the items here are posted to, in use.
void Subjects(const TestDb& db) {
    for (const char* code : {"600103", "222101", "2241", "224101", "6001"})
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)", {QString::fromUtf8(code), QString::fromUtf8(code)});
}

// Codes 2, 10, 1a; one row with a null code and name; 10 is a deposit item that has ended.
void Fixture(const TestDb& db) {
    Subjects(db);
    db.Script(QStringLiteral(
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目)"
        " VALUES ('2', '停车费用', '600103', '停车', '停车收费', '发票', 0.09, '222101');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 押金, 终止日期)"
        " VALUES ('10', '押金', '2241', '押金', '押金', '收据', 1, '2025-01-01');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别)"
        " VALUES ('1a', '物业费', '6001', '物业费', '日常收费');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目) VALUES (NULL, NULL, '1');\n"));
}

ChargeItem Sample(const QString& code) {
    ChargeItem t;
    t.code = code;
    t.name = QStringLiteral("水费");
    t.subject = QStringLiteral("224101");
    t.displayName = QStringLiteral("水费");
    return t;
}

// The stored item of a code, as the list reads it.
ChargeItem Listed(const QString& code) {
    for (const ChargeItem& t : LoadChargeItems(Order::Code))
        if (t.code == code) return t;
    return {};
}

QStringList Codes(const QList<ChargeItem>& items) {
    QStringList out;
    for (const ChargeItem& t : items) out << t.code;
    return out;
}
}

class TestChargeItemData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Shorter texts first, nulls before all; a null code or name does not stop the list.
    void listsInEachOrder_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code") << int(Order::Code) << QStringList{"", "2", "10", "1a"};
        QTest::newRow("name: two characters before four") << int(Order::Name) << QStringList{"", "10", "1a", "2"};
        QTest::newRow("subject") << int(Order::Subject) << QStringList{"", "10", "1a", "2"};
        QTest::newRow("category: 停 before 日") << int(Order::Category) << QStringList{"", "10", "2", "1a"};
        QTest::newRow("bill kind") << int(Order::BillKind) << QStringList{"1a", "", "2", "10"};
    }
    void listsInEachOrder() {
        QFETCH(int, order);
        QFETCH(QStringList, codes);
        TestDb db;
        Fixture(db);
        const QList<ChargeItem> items = LoadChargeItems(Order(order));
        QCOMPARE(items.size(), 4);
        // Rows with equal sort texts may come in any order: compare the set, then the fixed places.
        QStringList got = Codes(items);
        if (Order(order) == Order::BillKind) {
            QCOMPARE(QSet<QString>(got.begin(), got.begin() + 2), QSet<QString>({"1a", ""}));
            QCOMPARE(got.mid(2), codes.mid(2));
        } else {
            QCOMPARE(got, codes);
        }
    }

    void readsNullsAsAbsent() {
        TestDb db;
        Fixture(db);
        const QList<ChargeItem> items = LoadChargeItems(Order::Code);
        const ChargeItem& bare = items[0];
        QVERIFY(bare.code.isEmpty() && bare.name.isEmpty());
        QVERIFY(!bare.category && !bare.billKind && !bare.rate);
        const ChargeItem& parking = items[1];
        QCOMPARE(*parking.rate, 0.09);
        QCOMPARE(parking.taxSubject, QStringLiteral("222101"));
        QCOMPARE(*parking.billKind, QStringLiteral("发票"));
    }

    void addWritesAsTypedAndRefusesATakenCode() {
        TestDb db;
        Fixture(db);
        ChargeItem t = Sample(QStringLiteral(" O'1"));
        QCOMPARE(AddChargeItem(t), SaveResult::Saved);
        const QSqlRecord r = db.Rows("SELECT * FROM SetupSFXM WHERE DH = ?", {" O'1"}).value(0);
        QCOMPARE(r.value("XM").toString(), QStringLiteral("水费"));
        QCOMPARE(r.value("税率").toDouble(), 0.0);
        QVERIFY(r.isNull("bz") && r.isNull("应税科目") && r.isNull("收费类别") && r.isNull("票据类型"));
        QVERIFY(r.isNull("押金") && r.isNull("终止日期"));
        QCOMPARE(AddChargeItem(Sample(QStringLiteral("10"))), SaveResult::CodeTaken);
        QCOMPARE(db.Count("SetupSFXM"), 5);
    }

    // The unique index is the last guard when the code arrives between test and insert
    // (a server that lets another user commit in between).
    void aCodeInsertedMeanwhileIsADuplicateKey() {
        TestDb db;
        Subjects(db);
        // Another user's row arrives just before ours, whose insert then fails. The row is
        // written by our own statement here, so it goes with our rolled-back transaction.
        db.Exec("CREATE TRIGGER meanwhile BEFORE INSERT ON SetupSFXM WHEN NEW.XM = '水费'"
                " BEGIN INSERT INTO SetupSFXM (DH, XM) VALUES (NEW.DH, '他人');"
                " SELECT RAISE(FAIL, 'UNIQUE constraint failed: SetupSFXM.DH'); END");
        QCOMPARE(AddChargeItem(Sample(QStringLiteral("20"))), SaveResult::DuplicateKey);
        QCOMPARE(db.Count("SetupSFXM", "DH = '20'"), 0);
    }

    // On a table created without the unique key on DH the check is the guard: another
    // user's insert of the code cannot come between the check and the insert.
    void noCodeArrivesBetweenCheckAndInsert() {
        TestDb db;
        Subjects(db);
        db.Exec("DROP INDEX UX_SetupSFXM_DH");
        Meanwhile other(db, "INSERT INTO SetupSFXM", "INSERT INTO SetupSFXM (DH, XM) VALUES ('20', '他人')");
        QCOMPARE(AddChargeItem(Sample(QStringLiteral("20"))), SaveResult::Saved);
        QVERIFY(other.Ran());
        QCOMPARE(db.Count("SetupSFXM", "DH = '20'"), 1);
        QCOMPARE(db.Value("SELECT XM FROM SetupSFXM WHERE DH = '20'").toString(), QStringLiteral("水费"));
    }

    void updateWritesOnlyTheNamedItem_data() {
        QTest::addColumn<bool>("withCategory");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("billKind");
        QTest::newRow("category and bill kind chosen") << true << "代收费" << "收据";
        QTest::newRow("none chosen: stored values kept") << false << "押金" << "收据";
    }
    void updateWritesOnlyTheNamedItem() {
        QFETCH(bool, withCategory);
        QFETCH(QString, category);
        QFETCH(QString, billKind);
        TestDb db;
        Fixture(db);
        ChargeItem t = Sample(QStringLiteral("2"));  // item.code is not where the update goes
        t.remark = QStringLiteral("月结");
        t.rate = 0.06;
        if (withCategory) {
            t.category = category;
            t.billKind = billKind;
        }
        QCOMPARE(UpdateChargeItem(QStringLiteral("10"), Listed(QStringLiteral("10")), t), SaveResult::Saved);
        const QSqlRecord r = db.Rows("SELECT * FROM SetupSFXM WHERE DH = '10'").value(0);
        QCOMPARE(r.value("XM").toString(), QStringLiteral("水费"));
        QCOMPARE(r.value("bz").toString(), QStringLiteral("月结"));
        QCOMPARE(r.value("税率").toDouble(), 0.06);
        QCOMPARE(r.value("收费类别").toString(), category);
        QCOMPARE(r.value("票据类型").toString(), billKind);
        QCOMPARE(r.value("押金").toInt(), 1);
        QVERIFY(!r.isNull("终止日期"));
        QCOMPARE(db.Value("SELECT XM FROM SetupSFXM WHERE DH = '2'").toString(), QStringLiteral("停车费用"));
        QCOMPARE(UpdateChargeItem(QStringLiteral("99"), Sample(QStringLiteral("99")), t), SaveResult::NotFound);
        QCOMPARE(db.Count("SetupSFXM"), 4);
    }

    // Item 2 as the list read it; another administrator changes it, then the user's
    // change is saved.
    void anEditOverAnothersChange_data() {
        QTest::addColumn<QString>("other");   // the other's assignment to item 2, "delete" for a delete
        QTest::addColumn<QString>("typed");   // the user's change: name, rate or remark, "field=value"
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // XM|税率|bz after
        QTest::newRow("the rate changed by the other, the name typed: the rate stays")
            << "税率 = 0.13" << "name=停车费" << int(SaveResult::Saved) << "停车费|0.13|";
        QTest::newRow("the rate changed by both: nothing written")
            << "税率 = 0.13" << "rate=0.06" << int(SaveResult::ChangedMeanwhile) << "停车费用|0.13|";
        QTest::newRow("the remark another wrote, the name typed: the remark stays")
            << "bz = '月结'" << "name=停车费" << int(SaveResult::Saved) << "停车费|0.09|月结";
        QTest::newRow("deleted meanwhile: nothing written") << "delete" << "name=停车费" << int(SaveResult::NotFound) << "";
    }
    void anEditOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const ChargeItem read = Listed(QStringLiteral("2"));
        if (other == QStringLiteral("delete")) OtherAdmin(db).Exec("DELETE FROM SetupSFXM WHERE DH = '2'");
        else OtherAdmin(db).Exec("UPDATE SetupSFXM SET " + other + " WHERE DH = '2'");
        ChargeItem now = read;
        const QString field = typed.section('=', 0, 0), value = typed.section('=', 1);
        if (field == QStringLiteral("name")) now.name = value;
        if (field == QStringLiteral("rate")) now.rate = value.toDouble();
        QCOMPARE(int(UpdateChargeItem(QStringLiteral("2"), read, now)), result);
        const QSqlRecord r = db.Rows("SELECT XM, 税率, bz FROM SetupSFXM WHERE DH = '2'").value(0);
        QCOMPARE(r.isEmpty() ? QString() : QStringLiteral("%1|%2|%3").arg(r.value(0).toString(), QString::number(r.value(1).toDouble()),
                                                                        r.value(2).toString()),
                 stored);
    }

    // The subjects an item's save writes must be stored (an ended one too: the tree offers
    // it): a new item's both, a stored item's those the user changed. One another deleted
    // refuses the save, nothing written; a subject left as read is not asked about.
    void aSubjectWrittenIsInUse_data() {
        QTest::addColumn<QString>("other");    // another's statement before the save
        QTest::addColumn<QString>("subject");  // item 2's posting subject as saved
        QTest::addColumn<bool>("saved");
        QTest::newRow("a subject in use") << QString() << "224101" << true;
        QTest::newRow("a subject ended by another: the tree offers ended subjects")
            << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '224101'" << "224101" << true;
        QTest::newRow("a subject deleted by another") << "DELETE FROM 财务科目 WHERE 科目代号 = '224101'" << "224101" << false;
        QTest::newRow("the subject read, ended by another: the item saved")
            << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '600103'" << "600103" << true;
        QTest::newRow("the tax subject read, ended by another: the item saved")
            << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '222101'" << "224101" << true;
    }
    void aSubjectWrittenIsInUse() {
        QFETCH(QString, other);
        QFETCH(QString, subject);
        QFETCH(bool, saved);
        TestDb db;
        Fixture(db);
        const ChargeItem read = Listed(QStringLiteral("2"));
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        ChargeItem now = read;
        now.name = QStringLiteral("停车费");
        now.subject = subject;
        QCOMPARE(UpdateChargeItem(QStringLiteral("2"), read, now), saved ? SaveResult::Saved : SaveResult::SubjectGone);
        QCOMPARE(db.Value("SELECT XM FROM SetupSFXM WHERE DH = '2'").toString(), saved ? now.name : read.name);
        ChargeItem added = Sample(QStringLiteral("30"));
        added.subject = subject;
        added.taxSubject = read.taxSubject;
        // A new item writes both its subjects: one deleted is refused.
        const bool deleted = other.startsWith(QStringLiteral("DELETE"));
        QCOMPARE(AddChargeItem(added), deleted ? SaveResult::SubjectGone : SaveResult::Saved);
        QCOMPARE(db.Count("SetupSFXM", "DH = '30'"), deleted ? 0 : 1);
    }

    // A remark stored with CR LF, shown in its box (which gives it back with LF) and saved
    // untouched, stays as stored; a remark typed anew is stored with CR LF.
    void aRemarkKeepsItsLineBreaks() {
        TestDb db;
        Fixture(db);
        db.Exec("UPDATE SetupSFXM SET bz = ? WHERE DH = '2'", {QStringLiteral("按月\r\n收取")});
        const ChargeItem read = Listed(QStringLiteral("2"));
        ChargeItem now = read;
        now.remark = QStringLiteral("按月\n收取");
        now.name = QStringLiteral("停车费");
        QCOMPARE(UpdateChargeItem(QStringLiteral("2"), read, now), SaveResult::Saved);
        QCOMPARE(db.Value("SELECT bz FROM SetupSFXM WHERE DH = '2'").toString(), QStringLiteral("按月\r\n收取"));
        QCOMPARE(db.Value("SELECT XM FROM SetupSFXM WHERE DH = '2'").toString(), QStringLiteral("停车费"));
        now.remark = QStringLiteral("按季\n收取");
        QCOMPARE(UpdateChargeItem(QStringLiteral("2"), Listed(QStringLiteral("2")), now), SaveResult::Saved);
        QCOMPARE(db.Value("SELECT bz FROM SetupSFXM WHERE DH = '2'").toString(), QStringLiteral("按季\r\n收取"));
    }

    void deleteIsRefusedWhileAPostingSubjectNamesTheItem() {
        TestDb db;
        Fixture(db);
        db.Exec("INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 性质, 对应科目代号) VALUES ('2', '收当年', '600103')");
        QCOMPARE(DeleteChargeItem(Listed(QStringLiteral("2"))), DeleteResult::InUse);
        QCOMPARE(db.Count("SetupSFXM", "DH = '2'"), 1);
        const ChargeItem ten = Listed(QStringLiteral("10"));
        QCOMPARE(DeleteChargeItem(ten), DeleteResult::Deleted);
        QCOMPARE(DeleteChargeItem(ten), DeleteResult::NotFound);
        QCOMPARE(db.Count("SetupSFXM"), 3);
    }

    // The item deleted is the one read: another's item stored under its code meanwhile, or
    // the item changed by another, stays.
    void deleteActsOnTheItemRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::newRow("as read") << "" << int(DeleteResult::Deleted);
        QTest::newRow("another's item of the code")
            << "DELETE FROM SetupSFXM WHERE DH = '10'; INSERT INTO SetupSFXM (DH, XM) VALUES ('10', '新项目')" << int(DeleteResult::NotFound);
        QTest::newRow("renamed by another") << "UPDATE SetupSFXM SET XM = '他名' WHERE DH = '10'" << int(DeleteResult::NotFound);
    }
    void deleteActsOnTheItemRead() {
        QFETCH(QString, other);
        TestDb db;
        Fixture(db);
        const ChargeItem read = Listed(QStringLiteral("10"));
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        const int before = db.Count("SetupSFXM");
        QTEST(int(DeleteChargeItem(read)), "result");
        QCOMPARE(db.Count("SetupSFXM"), before - (QTest::currentDataTag() == QLatin1String("as read") ? 1 : 0));
    }
};

QTEST_MAIN(TestChargeItemData)
#include "tst_chargeitemdata.moc"
