// Supplier data without widgets: typed dates, the active / terminated rule of the
// list, saving categories with their codes carried to the suppliers, and saves made
// while another administrator writes the same supplier.
#include "OtherAdmin.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "db/Sql.h"
#include "suppliers/SupplierData.h"
#include "suppliers/SupplierPagesData.h"

#include <QLocale>
#include <functional>
#include <sqlite3.h>

using namespace SupplierData;

namespace {
QString Day(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }

// Supplier S1 as stored: started 2015-01-01 in category 01, a note of two lines with CR LF.
void StoreS1(const TestDb& db) {
    db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, 备注) VALUES ('S1', '甲', '01', '2015-01-01', ?)",
            {QStringLiteral("一行\r\n二行")});
}
// Departments stored and live (终止日期 Null), by their codes, in one transaction.
void Departments(const QStringList& codes) {
    Sql::Transaction tx;
    Sql::Prepared department("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)");
    for (const QString& code : codes) department.Run({code, QStringLiteral("部门") + code});
    tx.Commit();
}
// The departments a supplier can be given: 0101, 0201 and 0202.
void StoreDepartments() { Departments({"0101", "0201", "0202"}); }
// The statements run by `run` whose text begins with `start`.
int StatementsStarting(const char* start, const std::function<void()>& run) {
    struct Count {
        QByteArray start;
        int n = 0;
    } count{start};
    sqlite3_trace_v2(SharedSqlite(), SQLITE_TRACE_STMT, [](unsigned, void* c, void* stmt, void*) {
        auto* counted = static_cast<Count*>(c);
        const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (text && QByteArray(text).startsWith(counted->start)) ++counted->n;
        return 0;
    }, &count);
    run();
    sqlite3_trace_v2(SharedSqlite(), 0, nullptr, nullptr);
    return count.n;
}
QStringList RowOfS1(const TestDb& db) {
    const QSqlRecord r = db.Rows("SELECT 供应商名称, 类别, 开始日期, 结束日期, 备注 FROM 供方信息 WHERE 供应商编号 = 'S1'").value(0);
    QStringList cells;
    for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QStringLiteral("NULL") : r.value(i).toString());
    return cells;
}
QStringList Served(const TestDb& db, const QString& supplier) {
    QStringList codes;
    for (const QSqlRecord& r : db.Rows("SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ? ORDER BY 职能部门编号, ID",
                                       {supplier}))
        codes << r.value(0).toString();
    return codes;
}
}

class TestSupplierData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void parseDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << "2009-01-01" << QDate(2009, 1, 1);
        QTest::newRow("one-digit month and day") << "2009-1-1" << QDate(2009, 1, 1);
        QTest::newRow("slashes") << "2009/1/2" << QDate(2009, 1, 2);
        QTest::newRow("blanks around") << "  2010-12-31 " << QDate(2010, 12, 31);
        QTest::newRow("locale short date") << QLocale().toString(QDate(2011, 3, 4), QLocale::ShortFormat) << QDate(2011, 3, 4);
        QTest::newRow("no such day") << "2009-02-30" << QDate();
        QTest::newRow("no such month") << "2009-13-01" << QDate();
        QTest::newRow("two-digit year") << "09-1-1" << QDate();
        QTest::newRow("words") << "明天" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QCOMPARE(ParseDate(typed), date);
    }

    void terminated_data() {
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<bool>("terminated");
        QTest::newRow("yesterday") << QVariant(Day(-1)) << true;
        QTest::newRow("today") << QVariant(Day(0)) << true;
        QTest::newRow("tomorrow") << QVariant(Day(1)) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    // The list query and the test on a listed end date agree, for both filter states.
    void terminated() {
        QFETCH(QVariant, end);
        QFETCH(bool, terminated);
        TestDb db;
        db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期, 结束日期) VALUES ('S1', '甲', '2020-01-01', ?)",
                {end.isValid() ? end : Sql::NullText()});
        const QString today = Today();
        QCOMPARE(IsTerminated(end.toString(), today), terminated);
        QCOMPARE(LoadSuppliers(true, today).size(), terminated ? 1 : 0);
        QCOMPARE(LoadSuppliers(false, today).size(), terminated ? 0 : 1);
    }

    // A listed end date typed by hand elsewhere in another form still counts by its date.
    void terminatedReadsTheDateNotTheText() {
        const QString today = Day(0);
        QVERIFY(IsTerminated(QDate::currentDate().toString(QStringLiteral("yyyy/M/d")), today));
        QVERIFY(!IsTerminated(QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy/M/d")), today));
    }

    void supplierRoundTrip() {
        TestDb db;
        db.Exec("INSERT INTO 供方类别 (供方类别编号, 类别名称) VALUES ('01', '办公用品')");
        const qint64 id = InsertSupplier({"O'Neil", "奥尼尔", "01", "2009-01-01", "", ""}).id;
        QVERIFY(CodeTaken("O'Neil"));
        QCOMPARE(InsertSupplier({"O'Neil", "又一个", "", "2009-01-01", "", ""}).outcome, Added::CodeTaken);
        QCOMPARE(db.Count("供方信息"), 1);
        QVERIFY(!CodeTaken("O"));
        const QList<Supplier> listed = LoadSuppliers(false, Today());
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].id, id);
        QCOMPARE(listed[0].code, QStringLiteral("O'Neil"));
        QCOMPARE(listed[0].categoryName, QStringLiteral("办公用品"));
        QVERIFY(db.Value("SELECT 结束日期 FROM 供方信息").isNull());
        QVERIFY(db.Value("SELECT 备注 FROM 供方信息").isNull());

        QCOMPARE(UpdateSupplier(id, AsRead(listed[0]), {"ignored", "新名", "", "2010-02-03", "2030-01-01", "备注"}),
                 SupplierSave::Saved);
        const auto row = db.Rows("SELECT 供应商编号, 供应商名称, 类别, 开始日期, 结束日期, 备注 FROM 供方信息").first();
        QCOMPARE(row.value(0).toString(), QStringLiteral("O'Neil"));  // the code is never rewritten
        QCOMPARE(row.value(1).toString(), QStringLiteral("新名"));
        QVERIFY(row.value(2).isNull());
        QCOMPARE(row.value(4).toString(), QStringLiteral("2030-01-01"));

        QCOMPARE(TerminateSupplier(id, AsRead(LoadSupplier(id).value()), Today()), Sql::Update::Saved);
        QCOMPARE(LoadSuppliers(true, Today()).size(), 1);
        const SupplierInput stored = AsRead(LoadSupplier(id).value());
        db.Exec("DELETE FROM 供方信息");
        QCOMPARE(UpdateSupplier(id, stored, {"", "x", "", "2010-01-01", "", ""}), SupplierSave::Gone);
        QCOMPARE(TerminateSupplier(id, stored, Today()), Sql::Update::Gone);
    }

    // What another stored meanwhile and what the user typed: the fields the user did not
    // change keep what is stored, a field both changed refuses the whole save.
    void aSaveWritesWhatTheUserChanged_data() {
        QTest::addColumn<QString>("otherSets");  // the other's change, an SQL assignment
        QTest::addColumn<QStringList>("typed");  // name, category, start, end, note as the boxes hold them
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("stored");  // name, category, start, end, note after
        const QString note = QStringLiteral("一行\r\n二行");
        const QStringList asRead{"甲", "01", "2015-01-01", "", "一行\n二行"};
        QTest::newRow("nothing typed: nothing written, the CR LF kept")
            << QString() << asRead << int(Sql::Update::Unchanged) << QStringList{"甲", "01", "2015-01-01", "NULL", note};
        QTest::newRow("the start typed in another form of the same day")
            << QString() << QStringList{"甲", "01", "2015-1-1", "", "一行\n二行"} << int(Sql::Update::Unchanged)
            << QStringList{"甲", "01", "2015-01-01", "NULL", note};
        QTest::newRow("ended by another, the name typed: the supplier stays ended")
            << "结束日期 = '2020-06-30'" << QStringList{"甲改", "01", "2015-01-01", "", "一行\n二行"}
            << int(Sql::Update::Saved) << QStringList{"甲改", "01", "2015-01-01", "2020-06-30", note};
        QTest::newRow("the category changed by another, the note typed: stored with CR LF")
            << "类别 = '02'" << QStringList{"甲", "01", "2015-01-01", "", "一行\n三行"} << int(Sql::Update::Saved)
            << QStringList{"甲", "02", "2015-01-01", "NULL", QStringLiteral("一行\r\n三行")};
        QTest::newRow("the note changed by both: nothing written")
            << "备注 = '他人'" << QStringList{"甲改", "01", "2015-01-01", "", "我的"} << int(Sql::Update::ChangedMeanwhile)
            << QStringList{"甲", "01", "2015-01-01", "NULL", "他人"};
        QTest::newRow("the end date set by both to the same day")
            << "结束日期 = '2030-01-01'" << QStringList{"甲", "01", "2015-01-01", "2030-01-01", "一行\n二行"}
            << int(Sql::Update::Saved) << QStringList{"甲", "01", "2015-01-01", "2030-01-01", note};
        // Dates another program stored in its own form are compared as dates.
        QTest::newRow("the start set by another to 2015/2/1, the user typed the same day")
            << "开始日期 = '2015/2/1'" << QStringList{"甲", "01", "2015-02-01", "", "一行\n二行"} << int(Sql::Update::Saved)
            << QStringList{"甲", "01", "2015/2/1", "NULL", note};
        QTest::newRow("the start set by another to 2015/2/1, the user typed another day")
            << "开始日期 = '2015/2/1'" << QStringList{"甲", "01", "2015-03-01", "", "一行\n二行"}
            << int(Sql::Update::ChangedMeanwhile) << QStringList{"甲", "01", "2015/2/1", "NULL", note};
        QTest::newRow("the start stored by another as 2015-1-1, the user typed the name")
            << "开始日期 = '2015-1-1'" << QStringList{"甲改", "01", "2015-01-01", "", "一行\n二行"} << int(Sql::Update::Saved)
            << QStringList{"甲改", "01", "2015-1-1", "NULL", note};
        QTest::newRow("the end set by another to 2030/1/1, the user typed the same day")
            << "结束日期 = '2030/1/1'" << QStringList{"甲", "01", "2015-01-01", "2030-01-01", "一行\n二行"}
            << int(Sql::Update::Saved) << QStringList{"甲", "01", "2015-01-01", "2030/1/1", note};
        QTest::newRow("the note emptied: stored as null")
            << QString() << QStringList{"甲", "01", "2015-01-01", "", ""} << int(Sql::Update::Saved)
            << QStringList{"甲", "01", "2015-01-01", "NULL", "NULL"};
    }
    void aSaveWritesWhatTheUserChanged() {
        QFETCH(QString, otherSets);
        QFETCH(QStringList, typed);
        QFETCH(int, outcome);
        QFETCH(QStringList, stored);
        TestDb db;
        StoreS1(db);
        const Supplier listed = LoadSuppliers(false, Today()).value(0);
        if (!otherSets.isEmpty()) OtherAdmin(db).Exec("UPDATE 供方信息 SET " + otherSets + " WHERE 供应商编号 = 'S1'");
        const SupplierInput now{"S1", typed[0], typed[1], typed[2], typed[3], typed[4]};
        QCOMPARE(int(UpdateSupplier(listed.id, AsRead(listed), now)), outcome);
        QCOMPARE(RowOfS1(db), stored);
    }

    // Ending a supplier over the supplier the list read: an end date another set meanwhile
    // stays, and so does a supplier another renamed meanwhile.
    void terminatingOverAnEndDateAnotherSet() {
        TestDb db;
        StoreS1(db);
        const Supplier listed = LoadSuppliers(false, Today()).value(0);
        OtherAdmin(db).Exec("UPDATE 供方信息 SET 结束日期 = '2020-06-30' WHERE 供应商编号 = 'S1'");
        QCOMPARE(TerminateSupplier(listed.id, AsRead(listed), Today()), Sql::Update::ChangedMeanwhile);
        QCOMPARE(RowOfS1(db).value(3), QStringLiteral("2020-06-30"));
        // Ended by another today, in another form of the date: what the user wants already.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/M/d"));
        OtherAdmin(db).Exec("UPDATE 供方信息 SET 结束日期 = ? WHERE 供应商编号 = 'S1'", {today});
        QCOMPARE(TerminateSupplier(listed.id, AsRead(listed), Today()), Sql::Update::Saved);
        QCOMPARE(RowOfS1(db).value(3), today);
    }
    void terminatingASupplierAnotherRenamed() {
        TestDb db;
        StoreS1(db);
        const Supplier listed = LoadSuppliers(false, Today()).value(0);
        OtherAdmin(db).Exec("UPDATE 供方信息 SET 供应商名称 = '改名' WHERE 供应商编号 = 'S1'");
        QCOMPARE(TerminateSupplier(listed.id, AsRead(listed), Today()), Sql::Update::ChangedMeanwhile);
        QCOMPARE(RowOfS1(db).value(3), QStringLiteral("NULL"));
    }

    // An end date stored as a text that is no date: the box the user empties writes its
    // change (Null); one another changed meanwhile refuses the save.
    void anEndDateThatIsNoDateIsComparedAsItsText_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing meanwhile: emptied") << QString() << int(Sql::Update::Saved) << "NULL";
        QTest::newRow("another stored a date meanwhile") << "2030-01-01" << int(Sql::Update::ChangedMeanwhile) << "2030-01-01";
    }
    void anEndDateThatIsNoDateIsComparedAsItsText() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        StoreS1(db);
        db.Exec("UPDATE 供方信息 SET 结束日期 = '长期'");
        const Supplier listed = LoadSuppliers(false, Today()).value(0);
        QCOMPARE(listed.end, QStringLiteral("长期"));
        if (!other.isEmpty()) OtherAdmin(db).Exec("UPDATE 供方信息 SET 结束日期 = ?", {other});
        SupplierInput now = AsRead(listed);
        now.end.clear();
        QCOMPARE(int(UpdateSupplier(listed.id, AsRead(listed), now)), outcome);
        QCOMPARE(RowOfS1(db).value(3), stored);
    }

    // A date stored in the desktop's short form, which the boxes show as the day it names:
    // saved untouched it is no change (the stored text stays, nothing is refused), also
    // after another program changed the supplier's name meanwhile.
    void aDateInTheDesktopsFormSavedUntouchedIsNoChange() {
        TestDb db;
        StoreS1(db);
        const QString desktop = QLocale().toString(QDate(2011, 3, 4), QLocale::ShortFormat);
        db.Exec("UPDATE 供方信息 SET 开始日期 = ?, 结束日期 = ?", {desktop, desktop});
        const Supplier listed = LoadSuppliers(true, Today()).value(0);
        QCOMPARE(listed.start, desktop);
        OtherAdmin(db).Exec("UPDATE 供方信息 SET 备注 = '另一位'");
        SupplierInput now = AsRead(listed);
        now.start = now.end = QStringLiteral("2011-03-04");  // what the boxes give back
        now.name = QStringLiteral("新名称");
        QCOMPARE(int(UpdateSupplier(listed.id, AsRead(listed), now)), int(Sql::Update::Saved));
        QCOMPARE(db.Value("SELECT 开始日期 FROM 供方信息").toString(), desktop);
        QCOMPARE(db.Value("SELECT 结束日期 FROM 供方信息").toString(), desktop);
        QCOMPARE(db.Value("SELECT 供应商名称 FROM 供方信息").toString(), QStringLiteral("新名称"));
    }

    // The dates of a service and of the company details, set by another program in its
    // own form meanwhile, are compared as dates: the same day typed by the user is saved
    // (the other's form kept), another day is refused.
    void datesOfThePagesComparedAsDates_data() {
        QTest::addColumn<bool>("service");   // a service's start, else the details' registration date
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::newRow("a service's start, the same day") << true << "2016-03-01" << int(Sql::Update::Saved);
        QTest::newRow("a service's start, another day") << true << "2016-04-01" << int(Sql::Update::ChangedMeanwhile);
        QTest::newRow("the registration, the same day") << false << "2016-03-01" << int(Sql::Update::Saved);
        QTest::newRow("the registration, another day") << false << "2016-04-01" << int(Sql::Update::ChangedMeanwhile);
    }
    void datesOfThePagesComparedAsDates() {
        QFETCH(bool, service);
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        TestDb db;
        StoreS1(db);
        if (service) {
            const qint64 id = SupplierPagesData::InsertService("S1", {"保洁", "2015-01-01", "", ""}).value();
            OtherAdmin(db).Exec("UPDATE 供方服务内容信息 SET 开始日期 = '2016/3/1'");
            QCOMPARE(int(SupplierPagesData::UpdateService(id, {"保洁", "2015-01-01", "", ""}, {"保洁", typed, "", ""})), outcome);
            QCOMPARE(db.Value("SELECT 开始日期 FROM 供方服务内容信息").toString(), QStringLiteral("2016/3/1"));
            return;
        }
        QCOMPARE(SupplierPagesData::InsertDetails("S1", {{"甲公司"}, "2015-01-01", ""}), SupplierPagesData::DetailsSave::Saved);
        const SupplierPagesData::Details read = SupplierPagesData::LoadDetails("S1").value();
        OtherAdmin(db).Exec("UPDATE 供方单位基本信息 SET 注册日期 = '2016/3/1'");
        const SupplierPagesData::DetailsSave expected = outcome == int(Sql::Update::Saved)
                                                            ? SupplierPagesData::DetailsSave::Saved
                                                            : SupplierPagesData::DetailsSave::ChangedMeanwhile;
        QCOMPARE(SupplierPagesData::UpdateDetails(read, {read.texts, typed, read.kind}), expected);
        QCOMPARE(db.Value("SELECT 注册日期 FROM 供方单位基本信息").toString(), QStringLiteral("2016/3/1"));
    }

    // A category chosen for a new supplier, or chosen anew for one listed, is stored with
    // the write: one another renamed (its suppliers follow it to the new code) or removed
    // since the list was read writes nothing; the category a supplier keeps is not looked at.
    void aCategoryChosenIsStored_data() {
        QTest::addColumn<QString>("other");   // another's statement after the window read the categories
        QTest::addColumn<QString>("chosen");  // the category the user saves with
        QTest::addColumn<bool>("written");
        const QString renamed = "UPDATE 供方类别 SET 供方类别编号 = '03' WHERE 供方类别编号 = '02'";
        QTest::newRow("02 as read") << QString() << "02" << true;
        QTest::newRow("02 renamed to 03") << renamed << "02" << false;
        QTest::newRow("02 removed") << "DELETE FROM 供方类别 WHERE 供方类别编号 = '02'" << "02" << false;
        QTest::newRow("02 renamed, the category kept") << renamed << "01" << true;
        QTest::newRow("none chosen") << renamed << "" << true;
    }
    void aCategoryChosenIsStored() {
        QFETCH(QString, other);
        QFETCH(QString, chosen);
        QFETCH(bool, written);
        TestDb db;
        StoreS1(db);
        db.Exec("INSERT INTO 供方类别 (供方类别编号, 类别名称) VALUES ('01', '办公用品'), ('02', '工程')");
        const Supplier listed = LoadSuppliers(false, Today()).value(0);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const Added added = InsertSupplier({"S2", "乙", chosen, "2020-01-01", "", ""});
        QCOMPARE(added.outcome, written ? Added::Saved : Added::CategoryGone);
        QCOMPARE(db.Count("供方信息", "供应商编号 = 'S2'"), written ? 1 : 0);
        SupplierInput now = AsRead(listed);
        now.name = QStringLiteral("甲改");
        now.category = chosen.isEmpty() ? listed.category : chosen;
        QCOMPARE(UpdateSupplier(listed.id, AsRead(listed), now), written ? SupplierSave::Saved : SupplierSave::CategoryGone);
        QCOMPARE(RowOfS1(db).mid(0, 2), (written ? QStringList{"甲改", now.category} : QStringList{"甲", "01"}));
    }

    // A code another stored after the window's check: the insert's own check, in its
    // transaction, finds it and nothing is written. Another's insert tried at that check
    // waits for the save: one supplier S9, the user's.
    void aCodeTakenMeanwhileIsRefusedByTheInsert() {
        TestDb db;
        OtherAdmin admin(db);
        QVERIFY(!CodeTaken("S9"));
        const QString theirs = "INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('S9', '他人', '2020-01-01')";
        admin.Exec(theirs);
        QCOMPARE(InsertSupplier({"S9", "我的", "", "2020-01-01", "", ""}).outcome, Added::CodeTaken);
        QCOMPARE(db.Count("供方信息"), 1);
        QCOMPARE(db.Value("SELECT 供应商名称 FROM 供方信息").toString(), QStringLiteral("他人"));

        db.Exec("DELETE FROM 供方信息");
        const auto meanwhile = admin.When("SELECT ID FROM 供方信息", theirs);
        QCOMPARE(InsertSupplier({"S9", "我的", "", "2020-01-01", "", ""}).outcome, Added::Saved);
        QVERIFY(meanwhile->Ran());
        QVERIFY(!meanwhile->Committed());
        QCOMPARE(db.Count("供方信息"), 1);
        QCOMPARE(db.Value("SELECT 供应商名称 FROM 供方信息").toString(), QStringLiteral("我的"));
    }

    // The departments a supplier serves are saved as the user's change of the ticks: the
    // rows of departments another ticked or unticked meanwhile stay as the other left them.
    void servedDepartmentsAreTheUsersChange_data() {
        QTest::addColumn<QStringList>("before"); // stored for S1 when the window read it
        QTest::addColumn<QStringList>("read");   // ticked when the supplier was shown
        QTest::addColumn<QStringList>("now");    // ticked when saved
        QTest::addColumn<QString>("other");      // the other's statements meanwhile
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("another stored 0202: kept")
            << QStringList{"0101"} << QStringList{"0101"} << QStringList{"0101", "0201"}
            << "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0202')"
            << QStringList{"0101", "0201", "0202"};
        QTest::newRow("another removed 0101, the user kept it ticked: stays removed")
            << QStringList{"0101"} << QStringList{"0101"} << QStringList{"0101", "0201"}
            << "DELETE FROM 供方对应部门 WHERE 职能部门编号 = '0101'" << QStringList{"0201"};
        QTest::newRow("both ticked 0201: one row")
            << QStringList{"0101"} << QStringList{"0101"} << QStringList{"0101", "0201"}
            << "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0201')" << QStringList{"0101", "0201"};
        QTest::newRow("the user unticked 0101, which another removed already")
            << QStringList{"0101"} << QStringList{"0101"} << QStringList{}
            << "DELETE FROM 供方对应部门 WHERE 职能部门编号 = '0101'" << QStringList{};
        // 9999 has no node in the tree: it was never shown ticked.
        QTest::newRow("a department not in the tree stays stored")
            << QStringList{"0101", "9999"} << QStringList{"0101"} << QStringList{"0201"} << QString() << QStringList{"0201", "9999"};
        // A served department's row holds the pair and nothing else: the row another
        // stored anew for it is the same row, and the user's untick takes it.
        QTest::newRow("the user unticked 0101, which another removed and ticked again")
            << QStringList{"0101"} << QStringList{"0101"} << QStringList{"0201"}
            << "DELETE FROM 供方对应部门 WHERE 职能部门编号 = '0101'; INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0101')"
            << QStringList{"0201"};
        QTest::newRow("nothing changed by the user: nothing written")
            << QStringList{"0101", "9999"} << QStringList{"0101"} << QStringList{"0101"}
            << "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0202')" << QStringList{"0101", "0202", "9999"};
    }
    void servedDepartmentsAreTheUsersChange() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, read);
        QFETCH(QStringList, now);
        QFETCH(QString, other);
        QFETCH(QStringList, stored);
        TestDb db;
        StoreS1(db);
        StoreDepartments();
        for (const QString& department : before)
            db.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', ?)", {department});
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", read, now), SupplierPagesData::ServedSave::Saved);
        QCOMPARE(Served(db, "S1"), stored);
    }

    // A supplier another deleted: none of its departments is stored (no orphans). A
    // delete tried at the save's check waits for the save, and then takes the supplier.
    void servedDepartmentsOfASupplierGone() {
        TestDb db;
        StoreS1(db);
        StoreDepartments();
        OtherAdmin admin(db);
        const QString gone = "DELETE FROM 供方信息 WHERE 供应商编号 = 'S1'";
        {
            const auto meanwhile = admin.When("SELECT ID FROM 供方信息", gone);
            QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", {}, {"0101", "0201"}),
                     SupplierPagesData::ServedSave::Saved);
            QVERIFY(meanwhile->Ran());
            QVERIFY(!meanwhile->Committed());
        }
        QCOMPARE(db.Count("供方对应部门"), 2);
        admin.Exec(gone);
        QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", {"0101", "0201"}, {"0101", "0201", "0202"}),
                 SupplierPagesData::ServedSave::SupplierGone);
        QCOMPARE(db.Count("供方对应部门", "职能部门编号 = '0202'"), 0);
    }

    // A whole tree of departments ticked at once, and unticked again: each department one
    // row, in time.
    void servedDepartmentsOfAWholeTree() {
        TestDb db;
        StoreS1(db);
        QStringList all;
        for (int i = 0; i < 20000; ++i) all << QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
        Departments(all);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", {}, all), SupplierPagesData::ServedSave::Saved);
        QCOMPARE(db.Count("供方对应部门"), 20000);
        QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", all, all.mid(1)), SupplierPagesData::ServedSave::Saved);
        QCOMPARE(Served(db, "S1").first(), QStringLiteral("D00001"));
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }

    // A department ticked for the supplier is given a row only while it is stored and
    // live: one another deleted or ended since the tree was read refuses the whole save
    // (nothing written, the departments gone named); one the user did not tick now (left
    // ticked as stored, or unticked) is no part of the check. Another's delete tried as
    // the save checks the departments waits for the save.
    void servedDepartmentsOnlyUnderLiveOnes_data() {
        QTest::addColumn<QString>("other");     // the other's statement
        QTest::addColumn<bool>("atTheCheck");   // tried as the save checks the departments, not before
        QTest::addColumn<QStringList>("now");   // ticked when saved (read: 0101)
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("stored");
        const QString end0202 = "UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '0202'";
        const QString delete0202 = "DELETE FROM 职能部门new WHERE 职能部门编号 = '0202'";
        const int saved = int(SupplierPagesData::ServedSave::Saved);
        const int gone = int(SupplierPagesData::ServedSave::DepartmentsGone);
        QTest::newRow("0202 deleted, then ticked with 0201: nothing written")
            << delete0202 << false << QStringList{"0101", "0201", "0202"} << gone << QStringList{"0202"} << QStringList{"0101"};
        QTest::newRow("0202 ended, then ticked with 0201: nothing written")
            << end0202 << false << QStringList{"0101", "0201", "0202"} << gone << QStringList{"0202"} << QStringList{"0101"};
        QTest::newRow("0101 ended, left ticked as stored, 0201 ticked: saved")
            << "UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '0101'" << false
            << QStringList{"0101", "0201"} << saved << QStringList{} << QStringList{"0101", "0201"};
        QTest::newRow("0101 deleted and unticked: its row goes")
            << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0101'" << false << QStringList{} << saved << QStringList{}
            << QStringList{};
        QTest::newRow("0202 deleted as the save checks it: the delete waits, 0202 stored")
            << delete0202 << true << QStringList{"0101", "0202"} << saved << QStringList{} << QStringList{"0101", "0202"};
    }
    void servedDepartmentsOnlyUnderLiveOnes() {
        QFETCH(QString, other);
        QFETCH(bool, atTheCheck);
        QFETCH(QStringList, now);
        QFETCH(int, outcome);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, stored);
        TestDb db;
        StoreS1(db);
        StoreDepartments();
        db.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0101')");
        OtherAdmin admin(db);
        std::unique_ptr<Meanwhile> meanwhile;
        if (atTheCheck) meanwhile = admin.When("SELECT COUNT(DISTINCT 职能部门编号) FROM 职能部门new", other);
        else admin.Exec(other);
        QStringList named{"untouched"};
        QCOMPARE(int(SupplierPagesData::SaveServedDepartments("S1", {"0101"}, now, nullptr, &named)), outcome);
        QCOMPARE(named, gone);
        QCOMPARE(Served(db, "S1"), stored);
        if (!meanwhile) return;
        QVERIFY(meanwhile->Ran());
        QVERIFY(!meanwhile->Committed());
        QVERIFY(admin.TryExec(other, 2000));
    }

    // Thousands of departments ticked at once, some of which another ended or deleted (in
    // two statements' share of the check): each gone is named once, in the order ticked,
    // and nothing is written. Saved once they are ticked off again: the rows written and
    // deleted a few hundred a statement, never one a row.
    void servedDepartmentsOfThousandsTogether() {
        TestDb db;
        StoreS1(db);
        QStringList all;
        for (int i = 0; i < 4681; ++i) all << QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
        Departments(all);
        OtherAdmin admin(db);
        admin.Exec("UPDATE 职能部门new SET 终止日期 = '2024-05-01' WHERE 职能部门编号 = 'D00007'");
        admin.Exec("DELETE FROM 职能部门new WHERE 职能部门编号 = 'D03500'");
        QStringList gone;
        QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", {}, all, nullptr, &gone),
                 SupplierPagesData::ServedSave::DepartmentsGone);
        QCOMPARE(gone, (QStringList{"D00007", "D03500"}));
        QCOMPARE(db.Count("供方对应部门"), 0);

        QStringList live = all;
        live.removeAll("D00007");
        live.removeAll("D03500");
        const int inserts = StatementsStarting("INSERT INTO 供方对应部门", [&] {
            QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", {}, live, nullptr, &gone), SupplierPagesData::ServedSave::Saved);
        });
        QCOMPARE(gone, QStringList());
        QCOMPARE(Served(db, "S1"), live);
        QCOMPARE(inserts, 19);  // 4,679 rows, 250 a statement
        const int deletes = StatementsStarting("DELETE FROM 供方对应部门", [&] {
            QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", live, live.mid(0, 1)), SupplierPagesData::ServedSave::Saved);
        });
        QCOMPARE(Served(db, "S1"), live.mid(0, 1));
        QCOMPARE(deletes, 19);
    }

    // The same saves through ODBC, as the console sends them to SQL Server: a field
    // another changed kept, the user's change of the departments, a supplier gone.
    void throughOdbc() {
        TestDb db;
        StoreS1(db);
        StoreDepartments();
        db.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0101')");
        ConnectThroughOdbc(db);
        const Supplier listed = LoadSuppliers(false, Today()).value(0);
        OtherAdmin admin(db);
        admin.Exec("UPDATE 供方信息 SET 结束日期 = '2020-06-30'");
        SupplierInput now = AsRead(listed);
        now.name = "甲改";
        QCOMPARE(UpdateSupplier(listed.id, AsRead(listed), now), SupplierSave::Saved);
        QCOMPARE(RowOfS1(db), (QStringList{"甲改", "01", "2015-01-01", "2020-06-30", QStringLiteral("一行\r\n二行")}));
        admin.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('S1', '0202')");
        QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", {"0101"}, {"0201"}), SupplierPagesData::ServedSave::Saved);
        QCOMPARE(Served(db, "S1"), (QStringList{"0201", "0202"}));
        admin.Exec("DELETE FROM 供方信息");
        QCOMPARE(SupplierPagesData::SaveServedDepartments("S1", {"0201"}, {"0101"}),
                 SupplierPagesData::ServedSave::SupplierGone);
        QCOMPARE(Served(db, "S1"), (QStringList{"0201", "0202"}));
    }

    // Pages 1 and 2 saved while another writes the same supplier: a service or details
    // under a supplier gone write nothing; details another stored meanwhile are not
    // stored twice; an edit writes only the fields the user changed.
    void pagesUnderASupplierGone() {
        TestDb db;
        StoreS1(db);
        OtherAdmin(db).Exec("DELETE FROM 供方信息");
        QVERIFY(!SupplierPagesData::InsertService("S1", {"保洁", "2020-01-01", "", ""}));
        QCOMPARE(SupplierPagesData::InsertDetails("S1", {{"甲公司"}, "", ""}), SupplierPagesData::DetailsSave::SupplierGone);
        QCOMPARE(db.Count("供方服务内容信息") + db.Count("供方单位基本信息"), 0);
    }
    void detailsStoredMeanwhile() {
        TestDb db;
        StoreS1(db);
        OtherAdmin(db).Exec("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 联系人) VALUES ('S1', '他人公司', '张')");
        QCOMPARE(SupplierPagesData::InsertDetails("S1", {{"甲公司"}, "", ""}), SupplierPagesData::DetailsSave::ChangedMeanwhile);
        QCOMPARE(db.Count("供方单位基本信息"), 1);
        // Read now: the contact typed over the other's Chinese name keeps that name.
        const SupplierPagesData::Details read = SupplierPagesData::LoadDetails("S1").value();
        OtherAdmin(db).Exec("UPDATE 供方单位基本信息 SET 中文名称 = '他人公司二'");
        SupplierPagesData::DetailsInput now{read.texts, read.registered, read.kind};
        now.texts[7] = "李";
        QCOMPARE(SupplierPagesData::UpdateDetails(read, now), SupplierPagesData::DetailsSave::Saved);
        QCOMPARE(db.Rows("SELECT 中文名称, 联系人 FROM 供方单位基本信息").value(0).value(0).toString(), QStringLiteral("他人公司二"));
        QCOMPARE(db.Rows("SELECT 中文名称, 联系人 FROM 供方单位基本信息").value(0).value(1).toString(), QStringLiteral("李"));
        now.texts[0] = "我的公司";
        QCOMPARE(SupplierPagesData::UpdateDetails(read, now), SupplierPagesData::DetailsSave::ChangedMeanwhile);
    }
    void serviceEditedMeanwhile_data() {
        QTest::addColumn<QString>("otherSets");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");  // 服务内容|结束日期|备注 after the note was typed
        QTest::newRow("another ended it") << "结束日期 = '2020-06-30'" << int(Sql::Update::Saved) << "保洁|2020-06-30|每日";
        QTest::newRow("another changed the note") << "备注 = '他人'" << int(Sql::Update::ChangedMeanwhile) << "保洁||他人";
    }
    void serviceEditedMeanwhile() {
        QFETCH(QString, otherSets);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        StoreS1(db);
        const qint64 id = SupplierPagesData::InsertService("S1", {"保洁", "2015-01-01", "", ""}).value();
        const SupplierPagesData::ServiceInput read{"保洁", "2015-01-01", "", ""};
        OtherAdmin(db).Exec("UPDATE 供方服务内容信息 SET " + otherSets);
        QCOMPARE(int(SupplierPagesData::UpdateService(id, read, {"保洁", "2015-1-1", "", "每日"})), outcome);
        const QSqlRecord r = db.Rows("SELECT 服务内容, 结束日期, 备注, 开始日期 FROM 供方服务内容信息").value(0);
        QCOMPARE(r.value(0).toString() + "|" + r.value(1).toString() + "|" + r.value(2).toString(), stored);
        QCOMPARE(r.value(3).toString(), QStringLiteral("2015-01-01"));
    }

    // Edited and new categories are written together; a changed code moves its
    // suppliers with it (also when two categories swap codes); a code that would be
    // held twice writes nothing at all.
    void saveCategories() {
        TestDb db;
        db.Script("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('01', '办公用品', 1, 0);\n"
                  "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('02', '工程维修', 0, 1);\n"
                  "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('03', '保洁', 0, 1);\n"
                  "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S1', '甲', '01', '2020-01-01');\n"
                  "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S2', '乙', '02', '2020-01-01');\n"
                  "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S3', '丙', NULL, '2020-01-01');\n");
        QList<Category> loaded = LoadCategories();
        QCOMPARE(loaded.size(), 3);
        QVERIFY(loaded[0].goods && !loaded[0].service);

        // 01 and 02 swap codes, a new category with a quote in its code is added.
        QList<Category> read{loaded[0], loaded[1], Category{}};
        loaded[0].code = "02";
        loaded[1].code = "01";
        const CategorySave saved = SaveCategories(read, {loaded[0], loaded[1], Category{0, "0'4", "新类", true, true}});
        QCOMPARE(saved.outcome, CategorySave::Saved);
        QCOMPARE(saved.ids.size(), 3);
        QVERIFY(saved.ids[2] > 0);
        QCOMPARE(db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S1'").toString(), QStringLiteral("02"));
        QCOMPARE(db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S2'").toString(), QStringLiteral("01"));
        QVERIFY(db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S3'").isNull());
        QCOMPARE(db.Value("SELECT 类别名称 FROM 供方类别 WHERE 供方类别编号 = ?", {"0'4"}).toString(), QStringLiteral("新类"));

        // 03 takes 01's code: refused, nothing of the batch stays.
        loaded = LoadCategories();
        Category renamed = loaded[3];  // 03 保洁 (ordered by code: 0'4, 01, 02, 03)
        QCOMPARE(renamed.name, QStringLiteral("保洁"));
        Category other = loaded[1];
        read = {loaded[1], loaded[3]};
        other.name = "改名";
        renamed.code = "01";
        const CategorySave refused = SaveCategories(read, {other, renamed});
        QCOMPARE(refused.outcome, CategorySave::CodeTaken);
        QCOMPARE(refused.index, 1);
        QCOMPARE(db.Count("供方类别", "类别名称 = '改名'"), 0);
        QCOMPARE(db.Count("供方类别", "供方类别编号 = '03'"), 1);

        db.Exec("DELETE FROM 供方类别 WHERE 供方类别编号 = '03'");
        const CategorySave gone = SaveCategories(read, {other, renamed});
        QCOMPARE(gone.outcome, CategorySave::NotFound);
        QCOMPARE(gone.index, 1);
        QCOMPARE(db.Count("供方类别", "类别名称 = '改名'"), 0);
    }

    // A category saved while another changed it (01 办公用品, goods, read so): a value the
    // user left alone keeps what the other stored; a value both changed refuses the whole
    // save (a category saved with it included); a code changed by the user alone is
    // carried to its suppliers.
    void categoriesOverAnother_data() {
        QTest::addColumn<QString>("otherSets");
        QTest::addColumn<QString>("name");   // the user's name of 01
        QTest::addColumn<QString>("code");   // the user's code of 01
        QTest::addColumn<bool>("service");   // the user's 服务 of 01
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("stored");  // code|name|物资|服务 of 01 and 02, and S1's category
        QTest::newRow("name theirs, 服务 mine") << "类别名称 = '文具'" << "办公用品" << "01" << true << int(CategorySave::Saved)
                                            << QStringList{"01|文具|1|1", "02|工程维修|1|1", "01"};
        QTest::newRow("name both") << "类别名称 = '文具'" << "办公耗材" << "01" << false << int(CategorySave::ChangedMeanwhile)
                                   << QStringList{"01|文具|1|0", "02|工程维修|0|1", "01"};
        QTest::newRow("the same name by both") << "类别名称 = '办公耗材', 物资 = 0" << "办公耗材" << "01" << false
                                               << int(CategorySave::Saved) << QStringList{"01|办公耗材|0|0", "02|工程维修|1|1", "01"};
        QTest::newRow("code mine, name theirs") << "类别名称 = '文具'" << "办公用品" << "11" << false << int(CategorySave::Saved)
                                                << QStringList{"11|文具|1|0", "02|工程维修|1|1", "11"};
        QTest::newRow("code both") << "供方类别编号 = '21'" << "办公用品" << "11" << false << int(CategorySave::ChangedMeanwhile)
                                   << QStringList{"21|办公用品|1|0", "02|工程维修|0|1", "01"};
    }
    void categoriesOverAnother() {
        QFETCH(QString, otherSets);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(bool, service);
        QFETCH(int, outcome);
        QFETCH(QStringList, stored);
        TestDb db;
        db.Script("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('01', '办公用品', 1, 0);\n"
                  "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('02', '工程维修', 0, 1);\n"
                  "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S1', '甲', '01', '2020-01-01');\n");
        const QList<Category> read = LoadCategories();
        OtherAdmin(db).Exec("UPDATE 供方类别 SET " + otherSets + " WHERE ID = ?", {read[0].id});
        Category first = read[0], second = read[1];
        first.name = name;
        first.code = code;
        first.service = service;
        second.goods = true;
        QCOMPARE(int(SaveCategories(read, {first, second}).outcome), outcome);
        QStringList after;
        for (const QSqlRecord& r : db.Rows("SELECT 供方类别编号, 类别名称, 物资, 服务 FROM 供方类别 ORDER BY ID"))
            after << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()}.join('|');
        after << db.Value("SELECT 类别 FROM 供方信息").toString();
        QCOMPARE(after, stored);
    }
};

QTEST_MAIN(TestSupplierData)
#include "tst_supplierdata.moc"
