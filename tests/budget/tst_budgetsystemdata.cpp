// Budget systems without the screen: listing with missing categories, duplicate
// tests, writes and what a failed write leaves, routes following a system's code,
// the lookups' fixed lists, and the data-access object's results and boxes.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "budget/BudgetHelpers.h"
#include "budget/BudgetItemData.h"
#include "budget/BudgetSystemData.h"
#include "budget/cmdlYSTX.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "db/Sql.h"

#include <QComboBox>

using namespace BudgetSystemData;

namespace {
// Categories 01 公司本部 and 02 管理处; systems A (01), B (02, ended), C without a
// category and D with an unknown one.
void Fixture(const TestDb& db) {
    // The fixture's categories and systems: A is active with a start date, while B has an end date
    // of 2023-12-31 so that the active list drops it. C has a NULL category and D a category code
    // with no row in 职能部门类别; together they check that a system stays listed when the join finds no
    // category.
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部')");
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('02', '管理处')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号, 起始日期) VALUES ('A', '甲', '01', '2024-01-01')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号, 终止日期) VALUES ('B', '乙', '02', '2023-12-31')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('C', '丙')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号) VALUES ('D', '丁', '99')");
}

// A code with no row yields a null value, which toLongLong turns into 0, the same id the tests use
// for "no system being edited".
qint64 IdOf(const TestDb& db, const QString& code) {
    return db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = ?", {code}).toLongLong();
}

// The route code doubles as its name. A route is tied to its system only through the system's code
// in 体系编号, not its ID, so renaming a code or deleting a system has to look for routes by code.
void AddRoute(const TestDb& db, const QString& route, const QString& system) {
    db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号) VALUES (?, ?, ?)", {route, route, system});
}

// Keeps the order the load returned, so comparing with a QStringList checks order as well as
// membership.
QStringList Codes(const QList<BudgetSystem>& systems) {
    QStringList codes;
    for (const BudgetSystem& s : systems) codes << s.code;
    return codes;
}

// Builds an input with category 01 and start 2024-02-01. An update made with it writes category
// 01, so that category must already be stored, as insertAndUpdate arranges just before its first
// update.
SystemInput Input(const QString& code, const QString& name) {
    return {code, name, "01", "预算主表", "月度控制", "2024-02-01", "", ""};
}
}

class TestBudgetSystemData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    // Runs before each test function, so the counts of shown boxes in History and Messages start
    // from zero every time.
    void init() { DialogHooks::Clear(); }

    // ReadDate accepts year-first dates with -, / or . separators, unpadded parts, eight bare
    // digits, surrounding blanks and a trailing time. Anything else gives an invalid QDate: a day
    // that does not exist, a two-digit year, a day-first order or a stray quote.
    void readDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("one-digit month and day") << "2024-3-5" << QDate(2024, 3, 5);
        QTest::newRow("slashes") << "2024/12/31" << QDate(2024, 12, 31);
        QTest::newRow("dots") << "2024.1.2" << QDate(2024, 1, 2);
        QTest::newRow("digits only") << "20240102" << QDate(2024, 1, 2);
        QTest::newRow("blanks around") << " 2024-01-02 " << QDate(2024, 1, 2);
        // 2024 is a leap year, yet February still ends on the 29th, so the 30th is refused rather
        // than rolled over into March.
        QTest::newRow("no such day") << "2024-02-30" << QDate();
        QTest::newRow("two-digit year") << "24-1-2" << QDate();
        QTest::newRow("day first") << "02/01/2024" << QDate();
        QTest::newRow("with a quote") << "2024-01-02'" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // This is the form another program can leave in the table; the time part is dropped and
        // the date kept.
        QTest::newRow("shown as stored, with a time") << "2024/1/5 10:20:30" << QDate(2024, 1, 5);
    }
    void readDate() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QCOMPARE(ReadDate(typed), date);
    }

    void listing() {
        TestDb db;
        Fixture(db);
        // Systems without a known category stay listed, with an empty category name.
        const QList<BudgetSystem> all = LoadSystemList(true);
        QCOMPARE(Codes(all), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(all[0].categoryName, QStringLiteral("公司本部"));
        QVERIFY(all[2].categoryName.isEmpty());
        QVERIFY(all[3].categoryName.isEmpty());
        QCOMPARE(all[1].end, QDate(2023, 12, 31));
        // Passing false drops B, the only fixture system with an end date; endDate shows A leaving
        // the same list once it is given one.
        QCOMPARE(Codes(LoadSystemList(false)), (QStringList{"A", "C", "D"}));
        // Id 0 means every system, in the listing order; a known id gives just that system and an
        // unknown id an empty list.
        QCOMPARE(Codes(LoadSystems(0)), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(Codes(LoadSystems(IdOf(db, "B"))), QStringList{"B"});
        QVERIFY(LoadSystems(9999).isEmpty());
    }

    // CodeTaken and NameTaken each check only their own column. They match letter case exactly,
    // count ended systems too, skip the row whose ID is passed, and treat a quote as plain text.
    void duplicates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("except");  // code of the system being edited
        QTest::addColumn<bool>("codeTaken");
        QTest::addColumn<bool>("nameTaken");
        QTest::newRow("another active system") << "A" << "" << true << false;
        QTest::newRow("only an ended system") << "B" << "" << true << false;
        QTest::newRow("the edited system itself") << "A" << "A" << false << false;
        QTest::newRow("another system while editing") << "A" << "C" << true << false;
        QTest::newRow("a name, not a code") << "甲" << "" << false << true;
        QTest::newRow("letter case differs") << "a" << "" << false << false;
        QTest::newRow("a quote") << "A' OR '1'='1" << "" << false << false;
    }
    void duplicates() {
        QFETCH(QString, text);
        QFETCH(QString, except);
        QFETCH(bool, codeTaken);
        QFETCH(bool, nameTaken);
        TestDb db;
        Fixture(db);
        // 0 stands for a new system, so no row is excluded from the test.
        const qint64 id = except.isEmpty() ? 0 : IdOf(db, except);
        QCOMPARE(CodeTaken(text, id), codeTaken);
        QCOMPARE(NameTaken(text, id), nameTaken);
    }

    void insertAndUpdate() {
        TestDb db;
        // InsertSystem stores the current user's number in CzyDH, which is checked further down.
        CurrentUserNo = QStringLiteral("8001");
        // A quote in the code must be stored exactly as typed; the result carries the key of the
        // new row.
        const qint64 id = InsertSystem({"X'1", "新体系", "", "预算附表", "年度控制", "", "", "计划字"}).id;
        // The same code with another name is refused before anything is written.
        QCOMPARE(int(InsertSystem({"X'1", "又一个", "", "", "", "", "", ""}).result), int(SaveResult::CodeTaken));
        QCOMPARE(int(InsertSystem({"X9", "新体系", "", "", "", "", "", ""}).result), int(SaveResult::NameTaken));
        // A category no longer stored (another deleted it since the box was filled).
        QCOMPARE(int(InsertSystem({"X8", "八", "07", "", "", "", "", ""}).result), int(SaveResult::CategoryGone));
        // Only the first insert wrote a row; each refusal left the table as it was.
        QCOMPARE(db.Count("预算体系索引"), 1);
        const QSqlRecord r = db.Rows("SELECT * FROM 预算体系索引 WHERE ID = ?", {id}).value(0);
        QCOMPARE(r.value("体系编号").toString(), QStringLiteral("X'1"));
        // An empty category and an empty note are stored as NULL, whereas an empty start date is
        // stored as an empty text, and the parallel flag defaults to 0.
        QVERIFY(r.isNull("部门类别代号"));
        QVERIFY(r.isNull("备注"));
        QVERIFY(!r.isNull("起始日期"));
        QCOMPARE(r.value("起始日期").toString(), QString());
        QCOMPARE(r.value("平行审批").toInt(), 0);
        QVERIFY(r.isNull("终止日期"));
        QCOMPARE(r.value("CzyDH").toString(), QStringLiteral("8001"));
        // updatedate is written as a text in the yyyy/MM/dd HH:mm:ss form.
        QVERIFY(QDateTime::fromString(r.value("updatedate").toString(), "yyyy/MM/dd HH:mm:ss").isValid());

        // The values as read become the "was" side of the update, which UpdateSystem compares with
        // the row as stored before it writes.
        const SystemInput read = AsRead(LoadSystems(id).value(0));
        // This test has no fixture, so category 01 is added here to let the update's category
        // check pass.
        db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部')");
        QCOMPARE(UpdateSystem(id, read, Input("X2", "改名")), SaveResult::Saved);
        const QSqlRecord u = db.Rows("SELECT * FROM 预算体系索引 WHERE ID = ?", {id}).value(0);
        QCOMPARE(u.value("体系名称").toString(), QStringLiteral("改名"));
        QCOMPARE(u.value("起始日期").toString(), QStringLiteral("2024-02-01"));
        // The emptied 预算计划字 is written back as NULL, not as an empty text.
        QVERIFY(u.isNull("预算计划字"));
        // An id with no row gives NotFound and writes nothing, even though the read values come
        // from an existing row.
        QCOMPARE(UpdateSystem(id + 100, read, Input("X3", "无")), SaveResult::NotFound);
        QCOMPARE(db.Count("预算体系索引"), 1);
    }

    // Routes hang on the code: a new code takes them along, in one transaction.
    void routesFollowTheCode() {
        TestDb db;
        Fixture(db);
        AddRoute(db, "L1", "A");
        AddRoute(db, "L2", "A");
        AddRoute(db, "L3", "C");
        const qint64 a = IdOf(db, "A");
        // Changing A to A2 rewrites 体系编号 on both of A's routes and leaves C's route alone.
        QCOMPARE(UpdateSystem(a, AsRead(LoadSystems(a).value(0)), Input("A2", "甲")), SaveResult::Saved);
        QCOMPARE(db.Count("预算调整审批路径设置", "体系编号 = 'A2'"), 2);
        QCOMPARE(db.Count("预算调整审批路径设置", "体系编号 = 'C'"), 1);

        // The routes cannot move: the system keeps its code too.
        db.Exec("CREATE TRIGGER no_move BEFORE UPDATE ON 预算调整审批路径设置 BEGIN SELECT RAISE(ABORT, 'routes locked'); END");
        // The failure surfaces as a DbError exception, not a result value, and the system's own
        // change of code is undone along with it.
        QVERIFY_THROWS_EXCEPTION(DbError, UpdateSystem(a, AsRead(LoadSystems(a).value(0)), Input("A3", "甲")));
        QCOMPARE(db.Value("SELECT 体系编号 FROM 预算体系索引 WHERE ID = ?", {a}).toString(), QStringLiteral("A2"));
        QCOMPARE(db.Count("预算调整审批路径设置", "体系编号 = 'A2'"), 2);
    }

    // A system saved over what the window read while another writes it: the fields the
    // user did not change keep the other's values; a field both changed, or a code or
    // name another system took by then, refuses the save with nothing written.
    void aSaveWritesWhatTheUserChanged_data() {
        QTest::addColumn<QString>("other");   // the other's statement
        QTest::addColumn<QString>("code");    // typed
        QTest::addColumn<QString>("name");    // typed
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // code|name|note of A after
        // The other's change to a field the user left alone survives: the note stays 他人 while the
        // typed name is written.
        QTest::newRow("another changed the note, the name typed")
            << "UPDATE 预算体系索引 SET 备注 = '他人' WHERE 体系编号 = 'A'" << "A" << "甲改" << int(SaveResult::Saved)
            << "A|甲改|他人";
        // Both sides changed the name, so the other's name stays and the row is otherwise
        // untouched.
        QTest::newRow("another changed the name, the name typed")
            << "UPDATE 预算体系索引 SET 体系名称 = '他人' WHERE 体系编号 = 'A'" << "A" << "甲改"
            << int(SaveResult::ChangedMeanwhile) << "A|他人|";
        // The code check looks at codes as stored now, after the other's commit, not as they were
        // when the window read.
        QTest::newRow("another system took the code typed")
            << "UPDATE 预算体系索引 SET 体系编号 = 'A2' WHERE 体系编号 = 'C'" << "A2" << "甲" << int(SaveResult::CodeTaken)
            << "A|甲|";
        QTest::newRow("another system took the name typed")
            << "UPDATE 预算体系索引 SET 体系名称 = '甲改' WHERE 体系编号 = 'C'" << "A" << "甲改" << int(SaveResult::NameTaken)
            << "A|甲|";
        // With the row gone the read loop finds nothing, which is why the expected stored value is
        // empty.
        QTest::newRow("another deleted the system")
            << "DELETE FROM 预算体系索引 WHERE 体系编号 = 'A'" << "A" << "甲改" << int(SaveResult::NotFound) << "";
        QTest::newRow("another ended the system, the name typed: an ended system is edited")
            << "UPDATE 预算体系索引 SET 终止日期 = '2024-06-30' WHERE 体系编号 = 'A'" << "A" << "甲改" << int(SaveResult::Saved)
            << "A|甲改|";
        // The category box lists every category: one stored, ended or not, is taken.
        QTest::newRow("category 02 chosen, another ended it")
            << "UPDATE 职能部门类别 SET 终止日期 = '2024-06-30' WHERE 部门类别代号 = '02'" << "A" << "甲|02"
            << int(SaveResult::Saved) << "A|甲|";
        // A category the user chose is checked when saving, so a category deleted meanwhile
        // refuses the save.
        QTest::newRow("category 02 chosen, another deleted it")
            << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '02'" << "A" << "甲改|02" << int(SaveResult::CategoryGone) << "A|甲|";
        // A category the user did not change is not checked again, so its deletion meanwhile does
        // not stop the save.
        QTest::newRow("category kept, another deleted it")
            << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '01'" << "A" << "甲改" << int(SaveResult::Saved) << "A|甲改|";
    }
    void aSaveWritesWhatTheUserChanged() {
        QFETCH(QString, other);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const qint64 a = IdOf(db, "A");
        // The read is taken before the other's change, so UpdateSystem works from stale values,
        // just as a window would.
        const BudgetSystem read = LoadSystems(a).value(0);
        OtherAdmin(db).Exec(other);
        SystemInput now = AsRead(read);
        now.code = code;
        now.name = name.section('|', 0, 0);  // "name|category": a category chosen too
        if (name.contains('|')) now.categoryCode = name.section('|', 1);
        QCOMPARE(int(UpdateSystem(a, AsRead(read), now)), result);
        QString after;
        // A deleted row yields no record, which leaves after empty to match the NotFound case.
        for (const QSqlRecord& r : db.Rows("SELECT 体系编号, 体系名称, 备注 FROM 预算体系索引 WHERE ID = ?", {a}))
            after = r.value(0).toString() + "|" + r.value(1).toString() + "|" + r.value(2).toString();
        QCOMPARE(after, stored);
    }

    // The start date of a system or of an item is compared with what is stored as a date:
    // another who stored the same date in another form changed nothing the save relies on
    // (and it stays as the other stored it), another date refuses the save with nothing
    // written; a text that is no date is compared as a text.
    void startDateComparedAsADate_data() {
        QTest::addColumn<QString>("record");  // "system" or "item"
        QTest::addColumn<QString>("read");    // 起始日期 as the window read it
        QTest::addColumn<QString>("other");   // what another stored meanwhile ("": nothing)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");
        const int saved = int(SaveResult::Saved), changed = int(SaveResult::ChangedMeanwhile);
        // Each case runs once on a system and once on an item, so both save paths are held to the
        // same date rules.
        for (const char* record : {"system", "item"}) {
            // Row names carry the record so the two halves stay apart in the output, and every row
            // starts with the record column.
            const auto row = [record](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromUtf8(record) + ": " + QString::fromUtf8(name))) << QString::fromUtf8(record);
            };
            // Read 2001-01-01, stored meanwhile as 2001/2/1, typed 2001-02-01: the stored value is
            // already the typed day, so the save succeeds and the other's text is kept.
            row("the same date stored meanwhile in another form") << "2001-01-01" << "2001/2/1" << "2001-02-01" << saved << "2001/2/1";
            row("the same date with a time") << "2001-01-01" << "2001-2-1 10:20:30" << "2001-02-01" << saved << "2001-2-1 10:20:30";
            row("another date stored meanwhile") << "2001-01-01" << "2001/3/1" << "2001-02-01" << changed << "2001/3/1";
            // Nothing changed, since the typed text equals the read text, so the value keeps the
            // form it was read in.
            row("read in another form, nothing typed") << "2001/1/1" << "" << "2001/1/1" << saved << "2001/1/1";
            row("a date typed") << "2001/1/1" << "" << "2001-02-01" << saved << "2001-02-01";
            row("emptied") << "2001-01-01" << "" << "" << saved << "";
            // 不详 is no date, so it is compared as a text; the stored value still matches it and
            // the start can be emptied.
            row("a text that is no date, emptied") << "不详" << "" << "" << saved << "";
            // The other replaced the read date with 不详; as a text it differs from 2001-01-01, so
            // the save is refused and 不详 kept.
            row("a date typed where another stored a text that is no date") << "2001-01-01" << "不详" << "2001-02-01" << changed
                                                                            << "不详";
        }
    }
    void startDateComparedAsADate() {
        QFETCH(QString, record);
        QFETCH(QString, read);
        QFETCH(QString, other);
        QFETCH(QString, typed);
        TestDb db;
        Fixture(db);
        const qint64 a = IdOf(db, "A");
        // Both tables have 起始日期 and ID, so one statement pattern serves either record.
        const QString table = record == "system" ? QStringLiteral("预算体系索引") : QStringLiteral("预算体系明细表");
        qint64 id = a;
        if (record == "item") {
            db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (?, 1, '1001', '甲')", {a});
            id = db.Value("SELECT MAX(ID) FROM 预算体系明细表").toLongLong();
        }
        // The start date is set directly in the form under test, so the window reads it exactly as
        // given.
        db.Exec(QStringLiteral("UPDATE %1 SET 起始日期 = ? WHERE ID = ?").arg(table), {read, id});
        const SystemInput system = AsRead(LoadSystems(a).value(0));
        const BudgetItemData::ItemInput item = BudgetItemData::LoadItems(a, id).value(0).fields;
        // The other's change lands after both reads, so the "was" values still hold the read form.
        if (!other.isEmpty()) OtherAdmin(db).Exec(QStringLiteral("UPDATE %1 SET 起始日期 = ? WHERE ID = ?").arg(table), {other, id});
        if (record == "system") {
            const SystemInput& was = system;
            QCOMPARE(was.start, read);
            SystemInput now = was;
            now.start = typed;
            QTEST(int(UpdateSystem(a, was, now)), "result");
        } else {
            const BudgetItemData::ItemInput& was = item;
            QCOMPARE(was.start, read);
            BudgetItemData::ItemInput now = was;
            now.start = typed;
            const BudgetItemData::SaveResult r = BudgetItemData::UpdateItem(id, was, now);
            // Item results are mapped onto the system's SaveResult so one expected column serves
            // both records; any other item result counts as NotFound.
            QTEST(int(r == BudgetItemData::SaveResult::Saved              ? SaveResult::Saved
                      : r == BudgetItemData::SaveResult::ChangedMeanwhile ? SaveResult::ChangedMeanwhile
                                                                          : SaveResult::NotFound),
                  "result");
        }
        QTEST(db.Value(QStringLiteral("SELECT 起始日期 FROM %1 WHERE ID = ?").arg(table), {id}).toString(), "stored");
    }

    // The end date set over one another set meanwhile is refused, whatever form the other
    // stored it in; read again, the list shows the other's date.
    void endDateChangedMeanwhile_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QDate>("reads");
        QTest::newRow("ISO") << "2024-03-31" << QDate(2024, 3, 31);
        QTest::newRow("a program's Now on a Chinese desktop") << "2024/1/5 10:20:30" << QDate(2024, 1, 5);
        QTest::newRow("unpadded with a time") << "2024-1-5 10:20:30" << QDate(2024, 1, 5);
        QTest::newRow("with milliseconds") << "2024-01-05 10:20:30.997" << QDate(2024, 1, 5);
    }
    void endDateChangedMeanwhile() {
        QFETCH(QString, other);
        QFETCH(QDate, reads);
        TestDb db;
        Fixture(db);
        const qint64 a = IdOf(db, "A");
        const BudgetSystem read = LoadSystems(a).value(0);
        OtherAdmin(db).Exec("UPDATE 预算体系索引 SET 终止日期 = ? WHERE 体系编号 = 'A'", {other});
        // A had no end date when read; the other's end makes the stored value differ from the read
        // one, whatever text form it took.
        QCOMPARE(SetSystemEnd(read, QDate(2024, 6, 30)), SaveResult::ChangedMeanwhile);
        QCOMPARE(db.Value("SELECT 终止日期 FROM 预算体系索引 WHERE ID = ?", {a}).toString(), other);
        // LoadSystems turns each of these stored forms into the same calendar date.
        QCOMPARE(LoadSystems(a).value(0).end, reads);
    }

    // A system is deleted only as the window read it (what its list row shows), and only
    // while no adjustment route carries its code; its items stay.
    void deleting_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withRoute");
        QTest::addColumn<QString>("other");  // another's change after the read
        QTest::addColumn<int>("result");
        QTest::newRow("plain") << "A" << false << "" << int(DeleteResult::Deleted);
        QTest::newRow("carries a route") << "A" << true << "" << int(DeleteResult::HasRoutes);
        // An empty code leaves read with only id 9999, which no row has.
        QTest::newRow("gone") << "" << false << "" << int(DeleteResult::NotFound);
        // The same date in another form is not a change, so the delete goes ahead.
        QTest::newRow("start date stored again in another form") << "A" << false
                                                                 << "UPDATE 预算体系索引 SET 起始日期 = '2024/1/1' WHERE 体系编号 = 'A'"
                                                                 << int(DeleteResult::Deleted);
        QTest::newRow("renamed meanwhile") << "A" << false << "UPDATE 预算体系索引 SET 体系名称 = '甲改' WHERE 体系编号 = 'A'"
                                           << int(DeleteResult::ChangedMeanwhile);
        QTest::newRow("ended meanwhile") << "A" << false << "UPDATE 预算体系索引 SET 终止日期 = '2024-06-30' WHERE 体系编号 = 'A'"
                                         << int(DeleteResult::ChangedMeanwhile);
        // DeleteSystem finds the row by the ID that was read. The reinserted A gets a different
        // ID, so it counts as gone even though every field shown matches.
        QTest::newRow("deleted and stored anew") << "A" << false
                                                 << "DELETE FROM 预算体系索引 WHERE 体系编号 = 'A'; INSERT INTO 预算体系索引"
                                                    " (体系编号, 体系名称, 部门类别代号, 起始日期) VALUES ('A', '甲', '01', '2024-01-01')"
                                                 << int(DeleteResult::NotFound);
    }
    void deleting() {
        QFETCH(QString, code);
        QFETCH(bool, withRoute);
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        Fixture(db);
        // An item under A shows that deleting a system leaves its items in place.
        db.Exec("INSERT INTO 预算体系明细表 (体系ID, 明细科目代号) VALUES (?, '5501')", {IdOf(db, "A")});
        if (withRoute) AddRoute(db, "L1", "A");
        BudgetSystem read;
        read.id = 9999;
        if (!code.isEmpty()) read = LoadSystems(IdOf(db, code)).value(0);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(DeleteSystem(read)), result);
        // The fixture holds four systems, and only a successful delete removes one.
        QCOMPARE(db.Count("预算体系索引"), result == int(DeleteResult::Deleted) ? 3 : 4);
        QCOMPARE(db.Count("预算体系明细表"), 1);  // items stay
    }

    void endDate() {
        TestDb db;
        Fixture(db);
        const qint64 a = IdOf(db, "A");
        QCOMPARE(SetSystemEnd(LoadSystems(a).value(0), QDate(2024, 6, 30)), SaveResult::Saved);
        QCOMPARE(LoadSystems(a).value(0).end, QDate(2024, 6, 30));
        // Once its end date of 2024-06-30 is set, A leaves the active list just as B did.
        QCOMPARE(Codes(LoadSystemList(false)), (QStringList{"C", "D"}));
        // An invalid QDate clears the end date again.
        QCOMPARE(SetSystemEnd(LoadSystems(a).value(0), QDate()), SaveResult::Saved);
        QVERIFY(!LoadSystems(a).value(0).end.isValid());
        BudgetSystem gone;
        gone.id = 9999;
        // A system that is not stored is reported as NotFound rather than as a change made
        // meanwhile.
        QCOMPARE(SetSystemEnd(gone, QDate(2024, 6, 30)), SaveResult::NotFound);
    }

    // An end acts on the system as the window read it: one another renamed meanwhile is
    // not ended; a remark stored with other line breaks, or NULL for an empty one, is the
    // remark the window shows.
    void endActsOnTheSystemAsRead_data() {
        QTest::addColumn<QString>("stored");  // the system's 备注 as another program stored it
        QTest::addColumn<QString>("other");   // another's change after the read
        QTest::addColumn<int>("result");
        QTest::newRow("renamed meanwhile") << "" << "UPDATE 预算体系索引 SET 体系名称 = '甲改' WHERE 体系编号 = 'A'"
                                           << int(SaveResult::ChangedMeanwhile);
        QTest::newRow("remark stored with CR LF") << "一\r\n二" << "" << int(SaveResult::Saved);
        QTest::newRow("remark stored with LF") << "一\n二" << "" << int(SaveResult::Saved);
        QTest::newRow("remark changed meanwhile") << "一" << "UPDATE 预算体系索引 SET 备注 = '二' WHERE 体系编号 = 'A'"
                                                  << int(SaveResult::ChangedMeanwhile);
    }
    void endActsOnTheSystemAsRead() {
        QFETCH(QString, stored);
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        Fixture(db);
        const qint64 a = IdOf(db, "A");
        // Only a non-empty remark is stored, so the first case keeps A's note NULL, which the
        // window reads as empty.
        if (!stored.isEmpty()) db.Exec("UPDATE 预算体系索引 SET 备注 = ? WHERE ID = ?", {stored, a});
        BudgetSystem read = LoadSystems(a).value(0);
        read.note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));  // as the box gives it back
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(SetSystemEnd(read, QDate(2024, 6, 30))), result);
        // A refused end leaves the end date unset, as it was in the fixture.
        QCOMPARE(LoadSystems(a).value(0).end, result == int(SaveResult::Saved) ? QDate(2024, 6, 30) : QDate());
    }

    void lookups_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("returnField");
        QTest::addColumn<QString>("expected");
        // FindValue returns returnField from the first row whose field equals value, or an empty
        // text when none does; a quote in value is matched as plain text.
        QTest::newRow("name to code") << "职能部门类别" << "部门类别名称" << "管理处" << "部门类别代号" << "02";
        QTest::newRow("code to name") << "职能部门类别" << "部门类别代号" << "01" << "部门类别名称" << "公司本部";
        // 05 and 06 share a name, and 05, inserted first, is the one returned.
        QTest::newRow("first of two") << "职能部门类别" << "部门类别名称" << "重名" << "部门类别代号" << "05";
        QTest::newRow("no row") << "职能部门类别" << "部门类别名称" << "无此类别" << "部门类别代号" << "";
        QTest::newRow("empty name") << "职能部门类别" << "部门类别名称" << "" << "部门类别代号" << "";
        QTest::newRow("a quote") << "职能部门类别" << "部门类别名称" << "x' OR '1'='1" << "部门类别代号" << "";
    }
    void lookups() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, returnField);
        QFETCH(QString, expected);
        TestDb db;
        Fixture(db);
        db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('05', '重名')");
        db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('06', '重名')");
        QCOMPARE(FindValue(table, field, value, returnField), expected);
    }

    void lookupsTakeOnlyListedNames_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Table and column names cannot be passed as query values, so each lookup checks them
        // against a fixed list. An unlisted table, an unlisted column, or a name carrying extra
        // SQL is refused.
        QTest::newRow("unlisted table") << "员工档案" << "帐号密码";
        QTest::newRow("unlisted column") << "职能部门类别" << "终止日期";
        QTest::newRow("injected table") << "职能部门类别; DROP TABLE 预算体系索引" << "部门类别名称";
        QTest::newRow("injected column") << "职能部门类别" << "部门类别名称 FROM 员工档案 --";
    }
    void lookupsTakeOnlyListedNames() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestDb db;
        Fixture(db);
        QVERIFY(!LookupAllowed(table, column));
        // Every lookup entry point throws DbError for such a name, whether it is the listed
        // column, one of several, the match field or the returned field.
        QVERIFY_THROWS_EXCEPTION(DbError, ColumnValues(table, column, "ID"));
        QVERIFY_THROWS_EXCEPTION(DbError, ColumnsValues(table, {QStringLiteral("部门类别名称"), column}, "ID"));
        QVERIFY_THROWS_EXCEPTION(DbError, FindValue(table, column, "x", column));
        QVERIFY_THROWS_EXCEPTION(DbError, FindValue(table, "部门类别名称", "x", column));
        // The DROP hidden in the injected name never ran: all four systems are still stored.
        QCOMPARE(db.Count("预算体系索引"), 4);
    }

    void neighbours() {
        TestDb db;
        Fixture(db);
        const qint64 b = IdOf(db, "B");
        // Neighbour goes by ID: B's next row is C and its previous A, while D, the last, has no
        // next and A, the first, no previous.
        QCOMPARE(Neighbour("预算体系索引", b, true).value(0).value("体系编号").toString(), QStringLiteral("C"));
        QCOMPARE(Neighbour("预算体系索引", b, false).value(0).value("体系编号").toString(), QStringLiteral("A"));
        QVERIFY(Neighbour("预算体系索引", IdOf(db, "D"), true).isEmpty());
        QVERIFY(Neighbour("预算体系索引", IdOf(db, "A"), false).isEmpty());
        // The key and the lookup columns only: not the stored expansion, which can be long.
        const QSqlRecord row = Neighbour("预算体系索引", b, true).value(0);
        QCOMPARE(row.count(), 3);
        QCOMPARE(row.value("ID").toLongLong(), IdOf(db, "C"));
        QVERIFY(!row.contains("利润计算公式"));
    }

    // Several columns in one read: one list per column asked for, in key order, a null
    // as an empty text, a column asked for twice listed twice.
    void columnsInOneRead() {
        TestDb db;
        Fixture(db);
        // 03 has a NULL name, and 00 comes first by code but last by ID, so ordering by ID and by
        // code give different lists.
        db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('03', NULL)");
        db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('00', '总部')");
        const QStringList names{"公司本部", "管理处", "", "总部"};
        QCOMPARE(ColumnsValues("职能部门类别", {"部门类别名称", "部门类别代号"}, "ID"),
                 (QList<QStringList>{names, {"01", "02", "03", "00"}}));
        QCOMPARE(ColumnsValues("职能部门类别", {"部门类别代号", "部门类别名称", "部门类别代号"}, "部门类别代号"),
                 (QList<QStringList>{{"00", "01", "02", "03"}, {"总部", "公司本部", "管理处", ""}, {"00", "01", "02", "03"}}));
        // Asking for the same column twice gives two identical lists, not one.
        QCOMPARE(ColumnsValues("职能部门类别", {"部门类别名称", "部门类别名称"}, "ID"), (QList<QStringList>{names, names}));
        QCOMPARE(ColumnValues("职能部门类别", "部门类别名称", "ID"), names);
    }

    // A null in the listed column is an empty entry; the code and name boxes keep
    // pairing entry by entry.
    void comboFill() {
        TestDb db;
        db.Exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES ('S1', '一')");
        db.Exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES ('S2', NULL)");
        db.Exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES ('S3', '三')");
        QComboBox codes, names;
        cmdlYSTX data;
        // Filled by two separate reads, both boxes list rows in ID order, so entry i of one still
        // pairs with entry i of the other, even where a name is NULL.
        QVERIFY(data.FillComboBoxFromSQL(&codes, "数据提供", "提供数据编号", "ID"));
        QVERIFY(data.FillComboBoxFromSQL(&names, "数据提供", "提供数据名称", "ID"));
        QCOMPARE(names.count(), 3);
        QCOMPARE(names.itemText(1), QString());
        QCOMPARE(names.itemText(2), QStringLiteral("三"));
        QCOMPARE(codes.itemText(2), QStringLiteral("S3"));
        // Filling a box selects nothing.
        QCOMPARE(codes.currentIndex(), -1);
        QVERIFY(DialogHooks::Messages().isEmpty());
        // Filled again, a box holds the rows of now, not those of before as well.
        db.Exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES ('S4', '四')");
        QVERIFY(data.FillComboBoxFromSQL(&names, "数据提供", "提供数据名称", "ID"));
        QCOMPARE(names.count(), 4);
        QCOMPARE(names.itemText(3), QStringLiteral("四"));
        // Both boxes of the pair from one read: the same entries as read one by one.
        QComboBox pairedCodes, pairedNames;
        QVERIFY(data.FillComboBoxesFromSQL({&pairedCodes, &pairedNames}, "数据提供", {"提供数据编号", "提供数据名称"}, "ID"));
        QCOMPARE(pairedNames.count(), 4);
        for (int i = 0; i < 4; ++i) QCOMPARE(pairedNames.itemText(i), names.itemText(i));
        QCOMPARE(pairedCodes.itemText(3), QStringLiteral("S4"));
        QCOMPARE(pairedCodes.currentIndex(), -1);
        QCOMPARE(pairedNames.currentIndex(), -1);
        QVERIFY(DialogHooks::Messages().isEmpty());
        // A refused name empties the box and says why, once.
        QVERIFY(!data.FillComboBoxFromSQL(&codes, "员工档案", "帐号密码", "ID"));
        QCOMPARE(codes.count(), 0);
        QCOMPARE(DialogHooks::History().size(), 1);
        QCOMPARE(DialogHooks::History().first().title, QStringLiteral("系统提示"));
        // Also when it is one of several: every box is left empty.
        QVERIFY(!data.FillComboBoxesFromSQL({&pairedCodes, &pairedNames}, "数据提供", {"提供数据编号", "备注"}, "ID"));
        QCOMPARE(pairedCodes.count(), 0);
        QCOMPARE(pairedNames.count(), 0);
        QCOMPARE(DialogHooks::History().size(), 2);
    }

    // SetComboValue selects the first item whose text matches exactly, letter case and blanks
    // included; an empty value or no match leaves nothing selected.
    void setComboValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("index");
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("exact") << "年度控制" << 1;
        QTest::newRow("twice: the first") << "重复" << 2;
        QTest::newRow("trailing blank") << "年度控制 " << -1;
        QTest::newRow("letter case") << "abc" << -1;
        QTest::newRow("none") << "季度控制" << -1;
    }
    void setComboValue() {
        QFETCH(QString, value);
        QFETCH(int, index);
        QComboBox box;
        box.setEditable(true);
        box.addItems({"月度控制", "年度控制", "重复", "重复", "ABC"});
        // Starting at index 0 shows that a miss clears the earlier selection and the edit text as
        // well.
        box.setCurrentIndex(0);
        cmdlYSTX::SetComboValue(&box, value);
        QCOMPARE(box.currentIndex(), index);
        if (index < 0) QCOMPARE(box.currentText(), QString());
    }

    // A failing statement shows one "系统提示" box with the reason, and the result
    // says it failed: a failed duplicate test is not a duplicate.
    void failuresAreReported() {
        TestDb db;
        Fixture(db);
        // These triggers make every insert and update on the systems table fail inside the
        // database.
        db.Exec("CREATE TRIGGER no_insert BEFORE INSERT ON 预算体系索引 BEGIN SELECT RAISE(ABORT, 'insert refused'); END");
        db.Exec("CREATE TRIGGER no_update BEFORE UPDATE ON 预算体系索引 BEGIN SELECT RAISE(ABORT, 'update refused'); END");
        cmdlYSTX data;
        // A failed insert returns 0 as its id.
        QCOMPARE(data.InsertYSTXInfo("N", "新", "01", "", "", "", "", ""), qint64(0));
        const SystemInput readA = AsRead(LoadSystems(IdOf(db, "A")).value(0));
        QVERIFY(!data.UpdateYSTXInfo(IdOf(db, "A"), readA, "A9", "甲", "01", "", "", "", "", ""));
        QVERIFY(!data.SetEndDate(LoadSystems(IdOf(db, "A")).value(0), QDate(2024, 1, 1)));
        // One box is shown for each of the three failed writes.
        QCOMPARE(DialogHooks::History().size(), 3);
        for (const DialogHooks::Shown& s : DialogHooks::History()) {
            QCOMPARE(s.title, QStringLiteral("系统提示"));
            QCOMPARE(s.icon(), int(vbInformation));
        }
        QVERIFY(DialogHooks::Messages().first().contains("insert refused"));
        QCOMPARE(db.Count("预算体系索引"), 4);
        // The list still reads the same four systems, so the failed writes left nothing behind.
        QCOMPARE(Codes(LoadSystemList(true)), (QStringList{"A", "B", "C", "D"}));

        DialogHooks::Clear();
        // With the table gone the duplicate tests fail. They return no value rather than false, so
        // a failure is never taken to mean that the code or name is free.
        db.Exec("DROP TABLE 预算体系索引");
        QVERIFY(!data.IsExistByTYBH("A", 0).has_value());
        QVERIFY(!data.IsExistByTYMC("甲", 0).has_value());
        // Each failed test shows its own box.
        QCOMPARE(DialogHooks::History().size(), 2);
    }

    // Writes that find no row, and a delete refused for routes, say so.
    void refusalsAreReported_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit a gone system") << "update" << cmdlYSTX::GoneText();
        QTest::newRow("stop a gone system") << "stop" << cmdlYSTX::GoneText();
        QTest::newRow("delete a gone system") << "delete" << cmdlYSTX::GoneText();
        QTest::newRow("delete with routes") << "deleteRouted" << cmdlYSTX::HasRoutesText();
    }
    void refusalsAreReported() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        TestDb db;
        Fixture(db);
        AddRoute(db, "L1", "A");
        cmdlYSTX data;
        bool ok = true;
        // Each branch reduces its result to whether the action succeeded; StopYSTX already returns
        // a bool.
        if (action == "update") ok = data.UpdateYSTXInfo(9999, {}, "Z", "Z", "", "", "", "", "", "") == SaveResult::Saved;
        else if (action == "stop") ok = data.StopYSTX(9999);
        else if (action == "delete") ok = data.DeleteYSTX(BudgetSystem{9999}) == DeleteResult::Deleted;
        else ok = data.DeleteYSTX(LoadSystems(IdOf(db, "A")).value(0)) == DeleteResult::Deleted;
        QVERIFY(!ok);
        // Exactly one message is shown, carrying the text the class gives for that refusal.
        QCOMPARE(DialogHooks::Messages(), QStringList{message});
        // None of the refused actions removed or added a system.
        QCOMPARE(db.Count("预算体系索引"), 4);
    }
};

// Runs every private slot of the test class, calling init before each.
QTEST_MAIN(TestBudgetSystemData)
#include "tst_budgetsystemdata.moc"
