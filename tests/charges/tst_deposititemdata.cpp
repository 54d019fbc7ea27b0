// Deposit items without widgets: the proposed code, the list, and that a save or a
// delete reaches deposit items only.
#include "Meanwhile.h"
#include "TestSupport.h"

#include "charges/DepositItemData.h"

using namespace DepositItemData;

namespace {
// Deposit items 9 and 10, the ordinary item 50; 10 has no rate and no bill kind.
// The subjects the items here are posted to, in use.
void Subjects(const TestDb& db) {
    // Each subject takes its own code as its name too; only their presence in the chart matters to
    // these tests.
    for (const char* code : {"224102", "222101", "2241", "6001"})
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)", {QString::fromUtf8(code), QString::fromUtf8(code)});
}

// Leaves three rows in SetupSFXM, which the count checks below compare against; 押金 = 1 marks 9 and
// 10 as deposit items, while 50 leaves it null.
void Fixture(const TestDb& db) {
    Subjects(db);
    db.Script(QStringLiteral(
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目, bz, 押金)"
        " VALUES ('9', '装修押金', '224102', '装修押金', '押金', '收据', 0.13, '222101', '退还', 1);\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 押金)"
        " VALUES ('10', '门禁卡押金', '2241', '门禁卡', '押金', 1);\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 税率)"
        " VALUES ('50', '物业费', '6001', '物业费', '日常收费', '发票', 0.06);\n"));
}

// Sets name, subject, display name and the deposit category only; rate, bill kind, tax subject and
// remark stay unset, so saves show what an unset field becomes.
DepositItem Sample(const QString& code) {
    DepositItem t;
    t.code = code;
    t.name = QStringLiteral("钥匙押金");
    t.subject = QStringLiteral("2241");
    t.displayName = QStringLiteral("钥匙押金");
    t.category = kCategory;
    return t;
}

// Reduces a loaded list to its codes in list order, so the order tests compare plain string lists.
QStringList Codes(const QList<DepositItem>& items) {
    QStringList out;
    for (const DepositItem& t : items) out << t.code;
    return out;
}

// The ordinary item 50 as stored.
QString Ordinary(const TestDb& db) {
    // value(0) on an empty result yields an empty record, so a missing row compares as empty
    // fields. The null 押金 joins as an empty string, which gives the trailing bar in the expected
    // text.
    const QSqlRecord r = db.Rows("SELECT * FROM SetupSFXM WHERE DH = '50'").value(0);
    return QStringList{r.value("XM").toString(), r.value("收费类别").toString(), r.value("票据类型").toString(),
                       r.value("押金").toString()}.join('|');
}
}

// Each slot builds its own TestDb, so tests share no rows; every _data slot feeds its rows to the
// slot of the same name, which runs once per row.
class TestDepositItemData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Codes are stored as text, so each row pins how the proposal reads them. Past 99 it grows to
    // three digits. Codes 9 and 10 give 11 because length is compared before text. 009 is longer
    // than 10 and ranks highest, so its successor 10 is taken and the proposal moves on to 11.
    // Non-digit codes such as ZZ or A1 are passed over, and an ordinary item's code also counts.
    void proposesTheNextCode_data() {
        QTest::addColumn<QStringList>("deposits");
        QTest::addColumn<QStringList>("ordinary");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty table") << QStringList{} << QStringList{} << "01";
        QTest::newRow("after 01") << QStringList{"01"} << QStringList{} << "02";
        QTest::newRow("after 99") << QStringList{"98", "99"} << QStringList{} << "100";
        QTest::newRow("100 taken") << QStringList{"99", "100"} << QStringList{} << "101";
        QTest::newRow("length before text") << QStringList{"9", "10"} << QStringList{} << "11";
        QTest::newRow("next one taken") << QStringList{"009", "10"} << QStringList{} << "11";
        QTest::newRow("non-digit maximum") << QStringList{"05", "ZZ"} << QStringList{} << "06";
        QTest::newRow("no digit code") << QStringList{"A1"} << QStringList{} << "01";
        QTest::newRow("ordinary item holds it") << QStringList{"05"} << QStringList{"20"} << "21";
    }
    void proposesTheNextCode() {
        QFETCH(QStringList, deposits);
        QFETCH(QStringList, ordinary);
        QFETCH(QString, code);
        TestDb db;
        // 押金 = 1 makes a row a deposit item; the rows inserted next leave it null and so are
        // ordinary.
        for (const QString& c : deposits) db.Exec("INSERT INTO SetupSFXM (DH, XM, 押金) VALUES (?, 'x', 1)", {c});
        for (const QString& c : ordinary) db.Exec("INSERT INTO SetupSFXM (DH, XM) VALUES (?, 'x')", {c});
        // NewItemCode takes no argument and reads the table itself, so it must weigh both kinds of
        // row.
        QCOMPARE(NewItemCode(), code);
    }

    void listsDepositItemsOnlyInEachOrder_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("codes");
        // Item 50 must be absent in every order. By name, 装修押金 has four characters and 门禁卡押金 five.
        // By subject, 2241 is a prefix of 224102. Item 10's null bill kind sorts before item 9's
        // 收据.
        QTest::newRow("code: 9 before 10") << int(Order::Code) << QStringList{"9", "10"};
        QTest::newRow("name: four characters before five") << int(Order::Name) << QStringList{"9", "10"};
        QTest::newRow("subject: 2241 before 224102") << int(Order::Subject) << QStringList{"10", "9"};
        QTest::newRow("bill kind: null first") << int(Order::BillKind) << QStringList{"10", "9"};
    }
    void listsDepositItemsOnlyInEachOrder() {
        QFETCH(int, order);
        QFETCH(QStringList, codes);
        TestDb db;
        Fixture(db);
        // The order travels through the data table as an int and is cast back to Order here.
        QCOMPARE(Codes(LoadDepositItems(Order(order))), codes);
    }

    void readsNullsAsAbsent() {
        TestDb db;
        Fixture(db);
        // Code order puts 9 first, so items[0] is the fully filled item and items[1] the one with
        // nulls.
        const QList<DepositItem> items = LoadDepositItems(Order::Code);
        QCOMPARE(*items[0].rate, 0.13);
        QCOMPARE(*items[0].billKind, QStringLiteral("收据"));
        // Null rate and bill kind read as empty values that test false, while null text columns
        // read as empty strings.
        QVERIFY(!items[1].rate && !items[1].billKind && items[1].taxSubject.isEmpty() && items[1].remark.isEmpty());
    }

    void addWritesADepositItemAsTyped() {
        TestDb db;
        Fixture(db);
        // The quote in the code and name and the newline in the remark must all come back exactly
        // as typed.
        DepositItem t = Sample(QStringLiteral("O'1"));
        t.name = QStringLiteral("钥匙'押金");
        t.remark = QStringLiteral("第一行\n第二行");
        t.billKind = QStringLiteral("发票");
        QCOMPARE(AddDepositItem(t), SaveResult::Saved);
        const QSqlRecord r = db.Rows("SELECT * FROM SetupSFXM WHERE DH = ?", {"O'1"}).value(0);
        QCOMPARE(r.value("XM").toString(), QStringLiteral("钥匙'押金"));
        QCOMPARE(r.value("bz").toString(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(r.value("收费类别").toString(), QStringLiteral("押金"));
        QCOMPARE(r.value("票据类型").toString(), QStringLiteral("发票"));
        QCOMPARE(r.value("押金").toInt(), 1);
        // The rate was never set and is stored as 0, not null, whereas the unset tax subject stays
        // null.
        QCOMPARE(r.value("税率").toDouble(), 0.0);
        QVERIFY(r.isNull("应税科目") && r.isNull("终止日期"));
    }

    void addRefusesACodeOfAnyItem_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("deposit item") << "9";
        QTest::newRow("ordinary item") << "50";
    }
    void addRefusesACodeOfAnyItem() {
        QFETCH(QString, code);
        TestDb db;
        Fixture(db);
        QCOMPARE(AddDepositItem(Sample(code)), SaveResult::CodeTaken);
        // Nothing is inserted, and the ordinary item keeps its name, category, bill kind and null
        // 押金.
        QCOMPARE(db.Count("SetupSFXM"), 3);
        QCOMPARE(Ordinary(db), QStringLiteral("物业费|日常收费|发票|"));
    }

    // On a table created without the unique key on DH the check is the guard: another
    // user's insert of the code cannot come between the check and the insert.
    void noCodeArrivesBetweenCheckAndInsert() {
        TestDb db;
        Subjects(db);
        db.Exec("DROP INDEX UX_SetupSFXM_DH");
        // Meanwhile is given the statement text to watch for and the other user's insert of code
        // 20.
        Meanwhile other(db, "INSERT INTO SetupSFXM", "INSERT INTO SetupSFXM (DH, XM) VALUES ('20', '他人')");
        QCOMPARE(AddDepositItem(Sample(QStringLiteral("20"))), SaveResult::Saved);
        // That the other insert ran and that exactly one row of code 20 exists, holding this
        // item's name, must hold together.
        QVERIFY(other.Ran());
        QCOMPARE(db.Count("SetupSFXM", "DH = '20'"), 1);
        QCOMPARE(db.Value("SELECT XM FROM SetupSFXM WHERE DH = '20'").toString(), QStringLiteral("钥匙押金"));
    }

    // An update reaches the deposit item of that code and nothing else.
    void updateWritesOnlyADepositItem_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("result");
        QTest::newRow("deposit item") << "10" << int(SaveResult::Saved);
        QTest::newRow("ordinary item") << "50" << int(SaveResult::NotFound);
        QTest::newRow("no item") << "77" << int(SaveResult::NotFound);
    }
    void updateWritesOnlyADepositItem() {
        QFETCH(QString, code);
        QFETCH(int, result);
        TestDb db;
        Fixture(db);
        DepositItem t = Sample(QStringLiteral("9"));  // item.code is not where the update goes
        t.rate = 0.09;
        DepositItem read;  // the deposit item of the code as listed; none for the others
        for (const DepositItem& listed : LoadDepositItems(Order::Code))
            if (listed.code == code) read = listed;
        // For 50 and 77 the read stays a default item, and the update must report NotFound.
        QCOMPARE(int(UpdateDepositItem(code, read, t)), result);
        QCOMPARE(Ordinary(db), QStringLiteral("物业费|日常收费|发票|"));
        // Item 9 keeps its name although t carries its code.
        QCOMPARE(db.Value("SELECT XM FROM SetupSFXM WHERE DH = '9'").toString(), QStringLiteral("装修押金"));
        // The sample's name appears once after a save, on row 10, and nowhere otherwise.
        QCOMPARE(db.Count("SetupSFXM", "XM = ?", {"钥匙押金"}), result == int(SaveResult::Saved) ? 1 : 0);
        if (result == int(SaveResult::Saved)) {
            const QSqlRecord r = db.Rows("SELECT * FROM SetupSFXM WHERE DH = '10'").value(0);
            QCOMPARE(r.value("税率").toDouble(), 0.09);
            QVERIFY(r.isNull("票据类型"));  // no bill kind chosen: the stored one stays
            QCOMPARE(r.value("押金").toInt(), 1);
        }
    }

    // The item deleted is the one read: found by its code, and only while stored as read.
    void deleteRemovesOnlyTheItemRead_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("meanwhile");  // another console's change after the read
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deposit item") << "9" << "" << true;
        QTest::newRow("item without rate or bill kind") << "10" << "" << true;
        // Rewriting the same values leaves the row as read, so the delete still goes through. A
        // different name or rate, or a row deleted and inserted again, blocks it.
        QTest::newRow("written again as it was") << "9" << "UPDATE SetupSFXM SET XM = '装修押金', 税率 = 0.13 WHERE DH = '9'" << true;
        QTest::newRow("ordinary item") << "50" << "" << false;
        QTest::newRow("gone") << "9" << "DELETE FROM SetupSFXM WHERE DH = '9'" << false;
        QTest::newRow("another's item of the same code")
            << "9" << "DELETE FROM SetupSFXM WHERE DH = '9';\nINSERT INTO SetupSFXM (DH, XM, 收费类别, 押金) VALUES ('9', '新押金', '押金', 1)"
            << false;
        QTest::newRow("renamed by another") << "9" << "UPDATE SetupSFXM SET XM = '他名' WHERE DH = '9'" << false;
        QTest::newRow("rate changed by another") << "9" << "UPDATE SetupSFXM SET 税率 = 0.09 WHERE DH = '9'" << false;
    }
    void deleteRemovesOnlyTheItemRead() {
        QFETCH(QString, code);
        QFETCH(QString, meanwhile);
        QFETCH(bool, deleted);
        TestDb db;
        Fixture(db);
        DepositItem read;
        // Setting the code first gives the ordinary item 50 a read that carries its code, though
        // that item is never listed.
        read.code = code;
        for (const DepositItem& t : LoadDepositItems(Order::Code))
            if (t.code == code) read = t;
        // The change lands after the read and before the delete, as another console's would.
        if (!meanwhile.isEmpty()) db.Script(meanwhile);
        const int before = db.Count("SetupSFXM");
        QCOMPARE(DeleteDepositItem(read), deleted);
        // Exactly one row goes on success and none otherwise, and item 50 stays unchanged in every
        // case.
        QCOMPARE(db.Count("SetupSFXM"), deleted ? before - 1 : before);
        QCOMPARE(Ordinary(db), QStringLiteral("物业费|日常收费|发票|"));
    }
};

// Expands to a main that creates the Qt application object and runs the private slots in their
// declared order.
QTEST_MAIN(TestDepositItemData)
#include "tst_deposititemdata.moc"
