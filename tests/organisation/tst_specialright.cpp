// Special rights: the data access, and the screen driven through its controls,
// together with the session's project-management right that reads what it writes.
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "organisation/OrganisationData.h"
#include "organisation/SpecialRightData.h"
#include "organisation/frm专项权限设置.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

namespace {
// Tests the special-rights data functions and their screen against a test database. Each test
// builds a ScreenFixture, fills departments, positions and employees with OrganisationFixture
// where it needs them, and adds rights with AddRight. It then either calls SpecialRightData
// directly or opens the screen through Screen and works its controls by object name. DialogHooks
// records every message box and supplies queued Yes/No answers. OtherAdmin plays a second
// administrator who changes rows between the screen's read and its save or delete. kScreen is the
// name the screen is opened by and later looked up by, to prove it closed.
const QString kScreen = QStringLiteral("frm专项权限设置");
const QString kProject = QStringLiteral("项目管理");
// Shown after the department code when an ended department's picker is opened, so the full message
// is "0199" followed by this text.
const QString kEndedMsg = QStringLiteral("已经终止或被删除，该项权限设置已经作废，请删除。");

// Dates relative to the run day, in the yyyy-MM-dd form stored in the position table. For example,
// Day(1) is tomorrow and Day(0) is today, which lets the fixture place start and end dates on
// either side of "now".
QString Day(int offset) { return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd"); }

// 01 总部 above 0101 财务部 and 0102 工程部; 0199 撤销部 has ended.
void OrganisationFixture(const TestDb& db) {
    // A department with a null superior gets no 上级部门new row, so 01 becomes the tree's root. An
    // ended department gets a fixed past end date; the others get a null end.
    const struct { const char* code; const char* name; const char* superior; bool ended; } depts[] = {
        {"01", "总部", nullptr, false}, {"0101", "财务部", "01", false}, {"0102", "工程部", "01", false}, {"0199", "撤销部", "01", true}};
    for (const auto& d : depts) {
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES (?, ?, ?)",
                {d.code, d.name, d.ended ? QVariant("2020-06-30") : Sql::NullText()});
        if (d.superior) db.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, '2010-01-01')", {d.code, d.superior});
    }
    // Positions chosen so that only P01, P02, P06 and P07 are current in 0101 today. P04 starts
    // tomorrow and P05 ends today, so both are excluded. P03 belongs to 0102, and P09 sits in the
    // ended department. P02 and the later 0101 posts have no holder, so the screen shows them as
    // "name[]".
    const struct { const char* code; const char* name; const char* dept; const char* holder; QString start; QVariant end; } posts[] = {
        {"P01", "财务经理", "0101", "E1", "2015-01-01", Sql::NullText()},
        {"P02", "会计", "0101", nullptr, "2015-01-01", Sql::NullText()},
        {"P03", "工程师", "0102", "E2", "2015-01-01", Sql::NullText()},
        {"P04", "未开岗", "0101", nullptr, Day(1), Sql::NullText()},
        {"P05", "今日止岗", "0101", nullptr, "2015-01-01", Day(0)},
        {"P06", "明日止岗", "0101", nullptr, "2015-01-01", Day(1)},
        {"P07", "今日开岗", "0101", nullptr, Day(0), Sql::NullText()},
        {"P09", "撤销岗", "0199", "E3", "2015-01-01", "2020-06-30"},
    };
    for (const auto& p : posts)
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 起始日期, 终止日期) VALUES (?, ?, ?, ?, ?, ?)",
                {p.code, p.name, p.dept, p.holder ? QVariant(p.holder) : Sql::NullText(), p.start, p.end});
    // Holders E1 to E3 give P01, P03 and P09 the names shown in brackets after the position name.
    for (const auto& e : {std::pair{"E1", "张三"}, std::pair{"E2", "李四"}, std::pair{"E3", "王五"}})
        db.Exec("INSERT INTO 员工档案 (工号, 姓名) VALUES (?, ?)", {e.first, e.second});
}

// Inserts one right and returns its ID as the table's largest ID. This is only the new row's ID
// while IDs grow with each insert and nothing else inserts at the same time.
qint64 AddRight(const TestDb& db, const QString& type, const QString& dept, const QString& post) {
    db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)", {type, dept, post});
    return db.Value("SELECT MAX(ID) FROM 专项审核权限表").toLongLong();
}

// The screen, opened as the menu opens it, and its controls; closed at scope end.
struct Screen {
    QWidget* form = Drive::Open(kScreen);
    QComboBox* combo = Drive::Get<QComboBox>(form, "Combo1");
    FlexGrid* grid = Drive::Get<FlexGrid>(form, "MSFlexGrid1");
    TreeView* tree = Drive::Get<TreeView>(form, "TreeView1");
    QListWidget* list = Drive::Get<QListWidget>(form, "List1");

    // Closes every open screen, not only this form. A test that opens a second Screen therefore
    // ends with none left open.
    ~Screen() { Drive::CloseAll(); }
    QPushButton* Button(const char* name) const { return Drive::Get<QPushButton>(form, name); }
    void Click(const char* name) const { Drive::Click(form, name); }
    void Type(const QString& text) const { Drive::Type(form, "Combo1", text); }
    void ChooseType(const QString& type) const { Drive::Choose(form, "Combo1", type); }
    void ClickCell(int row, int col) const { Drive::ClickCell(form, "MSFlexGrid1", row, col); }
    void PickDepartment(const QString& code) const { Drive::DblClickNode(form, "TreeView1", "$" + code); }
    // Picks a position by its code instead of by row. For example, for "P02" it finds the offered
    // item "P02 会计[]" at whatever row it sits and double-clicks that row. If nothing matches,
    // QVERIFY2 records the failure and returns from this helper before any double-click.
    void PickPosition(const QString& code) const {
        // The trailing space stops a code from matching a longer code that starts with it, such as
        // P0 against P01. The code is put into the pattern without escaping.
        const int row = int(Offered().indexOf(QRegularExpression("^" + code + " .*")));
        QVERIFY2(row >= 0, qPrintable("position not offered: " + code));
        Drive::DblClickItem(form, "List1", row);
    }
    QStringList Offered() const { return Drive::Items(form, "List1"); }
    QString Cell(int row, int col) const { return grid->TextMatrix(row, col); }
};
}

class TestSpecialRight : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so Messages() and History() only hold the dialogs of the
    // current test.
    void init() { DialogHooks::Clear(); }

    // --- data access ---

    void currentPostsAreComparedAsDates_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<bool>("offered");
        const QDate d(2027, 1, 5);
        QTest::newRow("started last year, open") << d << "2026-12-31" << QVariant() << true;
        QTest::newRow("starts today") << d << "2027-01-05" << QVariant() << true;
        QTest::newRow("starts today with a time") << d << "2027-01-05 09:30:00" << QVariant() << true;
        QTest::newRow("starts tomorrow") << d << "2027-01-06" << QVariant() << false;
        QTest::newRow("starts next month, earlier day") << d << "2027-02-01" << QVariant() << false;
        QTest::newRow("ends today") << d << "2020-01-01" << QVariant("2027-01-05") << false;
        QTest::newRow("ended last year") << d << "2020-01-01" << QVariant("2026-12-31") << false;
        QTest::newRow("ends tomorrow") << d << "2020-01-01" << QVariant("2027-01-06") << true;
        QTest::newRow("ends next year") << d << "2020-01-01" << QVariant("2028-01-01") << true;
        QTest::newRow("no start date") << d << QString() << QVariant() << false;
    }
    // P2 is current but lies in D2. The expected size of 1 or 0 therefore also proves that
    // LoadCurrentPosts filters by the department it is given.
    void currentPostsAreComparedAsDates() {
        QFETCH(QDate, day);
        QFETCH(QString, start);
        QFETCH(QVariant, end);
        QFETCH(bool, offered);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        // Empty start and invalid end become typed NULLs, so "no start date" and "open end" are
        // stored as NULL rather than as empty text.
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期, 终止日期) VALUES ('P1', '岗', 'D1', ?, ?)",
                {start.isEmpty() ? Sql::NullText() : QVariant(start), end.isValid() ? end : Sql::NullText()});
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES ('P2', '别部门岗', 'D2', '2000-01-01')");
        const QList<SpecialRightData::Post> posts = SpecialRightData::LoadCurrentPosts("D1", day);
        QCOMPARE(posts.size(), offered ? 1 : 0);
    }

    // Walks SaveRight through each refusal for a new row, then through updates of a stored row. A
    // refusal never sets the out ID and never adds a row.
    void saveRefusesBlankTypeDuplicateAndForeignPosition() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        using SpecialRightData::RightRead;
        // An empty RightRead stands for a row not yet read from the table, so SaveRight inserts
        // and writes the new ID back into id.
        const RightRead none;
        qint64 id = 0;
        QCOMPARE(SpecialRightData::SaveRight(id, kProject, "0101", "P01", none), SpecialRightData::SaveResult::Saved);
        QVERIFY(id > 0);
        const qint64 first = id;

        qint64 other = 0;
        // Blank means empty or whitespace only, so "  " is refused just like "".
        QCOMPARE(SpecialRightData::SaveRight(other, "", "0101", "P02", none), SpecialRightData::SaveResult::BlankType);
        QCOMPARE(SpecialRightData::SaveRight(other, "  ", "0101", "P02", none), SpecialRightData::SaveResult::BlankType);
        QCOMPARE(SpecialRightData::SaveRight(other, kProject, "0101", "P01", none), SpecialRightData::SaveResult::Duplicate);
        // P01 is stored under 0101, so pairing it with 0102 is refused even though both
        // departments are live.
        QCOMPARE(SpecialRightData::SaveRight(other, kProject, "0102", "P01", none), SpecialRightData::SaveResult::PostNotInDept);
        // An ended department and one not stored get no right.
        QCOMPARE(SpecialRightData::SaveRight(other, kProject, "0199", "P09", none), SpecialRightData::SaveResult::DepartmentGone);
        QCOMPARE(SpecialRightData::SaveRight(other, kProject, "0177", "P09", none), SpecialRightData::SaveResult::DepartmentGone);
        QCOMPARE(other, qint64(0));
        QCOMPARE(db.Count("专项审核权限表"), 1);

        // The same pair under another type is no duplicate; saving a row onto itself is no duplicate.
        QCOMPARE(SpecialRightData::SaveRight(other, "费用审核", "0101", "P01", none), SpecialRightData::SaveResult::Saved);
        // Passing the row's own stored values as the read state is an update that compares against
        // itself, so it is saved and keeps its ID.
        QCOMPARE(SpecialRightData::SaveRight(id, kProject, "0101", "P01", {kProject, "0101", "P01"}), SpecialRightData::SaveResult::Saved);
        QCOMPARE(id, first);
        // Updating a row onto another row's pair is a duplicate.
        QCOMPARE(SpecialRightData::SaveRight(other, kProject, "0101", "P01", {"费用审核", "0101", "P01"}),
                 SpecialRightData::SaveResult::Duplicate);
        // The refused update leaves the other row's type as it was.
        QCOMPARE(db.Value("SELECT 类型 FROM 专项审核权限表 WHERE ID = ?", {other}).toString(), QString("费用审核"));

        // A row that vanished meanwhile is not written again.
        db.Exec("DELETE FROM 专项审核权限表 WHERE ID = ?", {first});
        // The read state names a row that no longer exists. SaveRight reports Gone instead of
        // inserting a replacement, and the ID passed in is kept.
        QCOMPARE(SpecialRightData::SaveRight(id, kProject, "0101", "P02", {kProject, "0101", "P01"}), SpecialRightData::SaveResult::Gone);
        QCOMPARE(id, first);
        QCOMPARE(db.Count("专项审核权限表", "类型 = ?", {kProject}), 0);
    }

    // The right 项目管理 0101 P01 as the screen read it; another administrator's statement;
    // the screen saves the department and position chosen.
    void saveOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");   // 类型|部门代号|岗位代号 of the right; empty: gone
        using R = SpecialRightData::SaveResult;
        QTest::newRow("another changed nothing: the position is written") << QString() << "0101" << "P02" << int(R::Saved)
                                                                          << "项目管理|0101|P02";
        QTest::newRow("another gave it another type: the type stays theirs, the position is written")
            << "UPDATE 专项审核权限表 SET 类型 = '费用审核'" << "0101" << "P02" << int(R::Saved) << "费用审核|0101|P02";
        // Both sides changed the position to different values, so nothing here is written and the
        // other's P06 stays.
        QTest::newRow("another chose another position too") << "UPDATE 专项审核权限表 SET 岗位代号 = 'P06'" << "0101" << "P02"
                                                            << int(R::ChangedMeanwhile) << "项目管理|0101|P06";
        // Both sides changed the position to the same P02, so there is no conflict and the save
        // succeeds.
        QTest::newRow("both chose the same position") << "UPDATE 专项审核权限表 SET 岗位代号 = 'P02'" << "0101" << "P02"
                                                      << int(R::Saved) << "项目管理|0101|P02";
        QTest::newRow("another moved it to another department, the position chosen here")
            << "UPDATE 专项审核权限表 SET 部门代号 = '0102', 岗位代号 = 'P03'" << "0101" << "P02" << int(R::ChangedMeanwhile)
            << "项目管理|0102|P03";
        // Here only the department and position chosen on the screen differ from the read state.
        // The other's position change still conflicts with them.
        QTest::newRow("another changed its position, the department chosen here")
            << "UPDATE 专项审核权限表 SET 岗位代号 = 'P06'" << "0102" << "P03" << int(R::ChangedMeanwhile) << "项目管理|0101|P06";
        QTest::newRow("another deleted it: not written again") << "DELETE FROM 专项审核权限表" << "0101" << "P02" << int(R::Gone)
                                                               << QString();
        // The department check runs against the table at save time, so a department ended after
        // the screen read it still blocks the save and leaves the right as read.
        QTest::newRow("another ended the department of the position chosen")
            << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'" << "0101" << "P02"
            << int(R::DepartmentGone) << "项目管理|0101|P01";
        QTest::newRow("another deleted the department chosen") << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0102'" << "0102"
                                                                << "P03" << int(R::DepartmentGone) << "项目管理|0101|P01";
        // The end date is stored in another program's date-and-time form, and the department still
        // counts as ended.
        QTest::newRow("another ended the department chosen, in another program's date form")
            << "UPDATE 职能部门new SET 终止日期 = '2024/1/5 10:20:30' WHERE 职能部门编号 = '0102'" << "0102" << "P03"
            << int(R::DepartmentGone) << "项目管理|0101|P01";
        // The chosen position now belongs to 0102, so pairing it with 0101 is refused at save time
        // even though it was valid when offered.
        QTest::newRow("the position chosen moved to another department meanwhile")
            << "UPDATE 岗位信息new SET 职能部门代号 = '0102' WHERE 岗位代号 = 'P02'" << "0101" << "P02" << int(R::PostNotInDept)
            << "项目管理|0101|P01";
    }
    void saveOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        qint64 id = AddRight(db, kProject, "0101", "P01");
        const qint64 read = id;
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        // The read state is always the right as first stored, whatever the other administrator
        // changed since.
        QCOMPARE(int(SpecialRightData::SaveRight(id, kProject, dept, post, {kProject, "0101", "P01"})), outcome);
        // No outcome, including Gone, changes the ID the caller holds.
        QCOMPARE(id, read);
        QStringList rows;
        for (const QSqlRecord& r : db.Rows("SELECT 类型, 部门代号, 岗位代号 FROM 专项审核权限表"))
            rows << r.value(0).toString() + '|' + r.value(1).toString() + '|' + r.value(2).toString();
        QCOMPARE(rows, stored.isEmpty() ? QStringList() : QStringList{stored});
    }

    // The right 项目管理 0101 P01 as the screen read it; another administrator's
    // statement; the screen deletes it: only while it is stored as read.
    void deleteActsOnTheRightAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("stored");  // 类型|部门代号|岗位代号 of every right afterwards
        using D = SpecialRightData::DeleteResult;
        QTest::newRow("as read: deleted") << QString() << int(D::Deleted) << QStringList{};
        QTest::newRow("another gave it another type") << "UPDATE 专项审核权限表 SET 类型 = '费用审核'" << int(D::ChangedMeanwhile)
                                                      << QStringList{"费用审核|0101|P01"};
        QTest::newRow("another gave it another position") << "UPDATE 专项审核权限表 SET 岗位代号 = 'P02'" << int(D::ChangedMeanwhile)
                                                           << QStringList{"项目管理|0101|P02"};
        QTest::newRow("another moved it to another department")
            << "UPDATE 专项审核权限表 SET 部门代号 = '0102', 岗位代号 = 'P03'" << int(D::ChangedMeanwhile) << QStringList{"项目管理|0102|P03"};
        QTest::newRow("another deleted it") << "DELETE FROM 专项审核权限表" << int(D::Gone) << QStringList{};
        // The same values stored again under a new ID do not count as the row that was read. The
        // delete reports Gone and leaves the new row alone.
        QTest::newRow("another deleted it and stored the same right anew")
            << "replace" << int(D::Gone) << QStringList{"项目管理|0101|P01"};
    }
    void deleteActsOnTheRightAsRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QStringList, stored);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        const qint64 id = AddRight(db, kProject, "0101", "P01");
        // "replace" is a marker for this two-statement script, not SQL, so it is matched before
        // the plain Exec case.
        if (other == "replace")
            OtherAdmin(db).Script("DELETE FROM 专项审核权限表; INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', '0101', 'P01')");
        else if (!other.isEmpty())
            OtherAdmin(db).Exec(other);
        QCOMPARE(int(SpecialRightData::DeleteRight(id, {kProject, "0101", "P01"})), outcome);
        QStringList rows;
        for (const QSqlRecord& r : db.Rows("SELECT 类型, 部门代号, 岗位代号 FROM 专项审核权限表"))
            rows << r.value(0).toString() + '|' + r.value(1).toString() + '|' + r.value(2).toString();
        QCOMPARE(rows, stored);
    }

    // LoadTypes returns distinct non-null types: two here, although four rows hold a type and one
    // holds NULL. LoadRights lists rights whose position still exists, even in an ended
    // department. A right whose position code is absent from the position table is dropped.
    void typesAndRightsAsListed() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        AddRight(db, kProject, "0199", "P09");   // ended department and position: still listed
        AddRight(db, kProject, "0101", "P01");
        AddRight(db, kProject, "0101", "PX");    // position gone: not listed
        AddRight(db, "费用审核", "0102", "P03");
        db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (NULL, '0101', 'P02')");
        const QStringList types = SpecialRightData::LoadTypes();
        QCOMPARE(types.size(), 2);
        QVERIFY(types.contains(kProject) && types.contains("费用审核"));
        const QList<SpecialRightData::Right> rights = SpecialRightData::LoadRights(kProject);
        QCOMPARE(rights.size(), 2);
        // The 0101 right comes first although the 0199 right was inserted before it.
        QCOMPARE(rights[0].postCode, QString("P01"));
        // The holder's name is taken from the employee record through the position's holder
        // number.
        QCOMPARE(rights[0].holderName, QString("张三"));
        QCOMPARE(rights[1].deptName, QString("撤销部"));
    }

    // --- the screen ---

    void opensAsSeparateWindowWithItsLayout() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        AddRight(db, kProject, "0101", "P01");
        AddRight(db, "费用审核", "0102", "P03");
        Screen s;
        QVERIFY(s.form->isWindow());
        QCOMPARE(s.form->windowTitle(), QString("专项权限设置"));
        QCOMPARE(s.combo->count(), 2);
        QCOMPARE(s.combo->currentText(), QString());
        QCOMPARE(s.grid->Rows(), 1);
        // Columns 3 to 5 hold department code, position code and right ID. A width of zero keeps
        // them in the grid but hides them.
        QCOMPARE(s.grid->Cols(), 6);
        QCOMPARE(s.Cell(0, 0), QString("序"));
        QCOMPARE(s.Cell(0, 1), QString("部门"));
        QCOMPARE(s.Cell(0, 2), QString("岗位"));
        for (int c : {3, 4, 5}) QCOMPARE(s.grid->ColWidth(c), 0);
        QVERIFY(s.grid->ColWidth(2) > s.grid->ColWidth(1) && s.grid->ColWidth(1) > s.grid->ColWidth(0));
        for (const char* b : {"Command2", "Command7", "Command8"}) QVERIFY2(!s.Button(b)->isEnabled(), b);
        // The pickers and their drop-down buttons are only shown once a cell of the matching
        // column is chosen.
        for (const char* w : {"TreeView1", "List1", "Command5", "Command6"}) QVERIFY2(FindControl(s.form, w)->isHidden(), w);
        // Tree node keys are the department code prefixed with "$".
        QVERIFY(s.tree->Node("$0101"));
        QVERIFY(!s.tree->Node("$0199"));  // ended departments are not offered

        // Outside new-type mode typing does not change the type.
        s.Type("abc");
        QCOMPARE(s.combo->currentText(), QString());
    }

    // Choosing a type fills one grid row per listed right, numbered from 1. The position cell is
    // written as "name[holder]", with empty brackets when the position has no holder.
    void choosingTypeListsItsRights() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        const qint64 ended = AddRight(db, kProject, "0199", "P09");
        const qint64 live = AddRight(db, kProject, "0101", "P02");
        // PX is not a stored position, so its right does not appear and the grid has three rows,
        // not four.
        AddRight(db, kProject, "0101", "PX");
        Screen s;
        s.ChooseType(kProject);
        QCOMPARE(s.grid->Rows(), 3);
        QCOMPARE(s.Cell(1, 0), QString("1"));
        QCOMPARE(s.Cell(1, 1), QString("财务部"));
        QCOMPARE(s.Cell(1, 2), QString("会计[]"));
        QCOMPARE(s.Cell(1, 3), QString("0101"));
        QCOMPARE(s.Cell(1, 4), QString("P02"));
        QCOMPARE(s.Cell(1, 5), QString::number(live));
        QCOMPARE(s.Cell(2, 2), QString("撤销岗[王五]"));
        QCOMPARE(s.Cell(2, 5), QString::number(ended));
        for (int c : {3, 4, 5}) QCOMPARE(s.grid->ColWidth(c), 0);
        QVERIFY(s.Button("Command2")->isEnabled());

        // The ended department's picker says so and closes again.
        s.ClickCell(2, 1);
        QVERIFY(s.Button("Command7")->isEnabled());
        QVERIFY(s.Button("Command5")->isVisible());
        s.Click("Command5");
        QCOMPARE(DialogHooks::Messages(), QStringList{"0199" + kEndedMsg});
        QVERIFY(s.tree->isHidden());

        // A live row's picker opens on its department.
        s.ClickCell(1, 1);
        s.Click("Command5");
        QVERIFY(s.tree->isVisible());
        QCOMPARE(TreeView::Key(s.tree->SelectedItem()), QString("$0101"));
        QVERIFY(s.tree->Node("$01")->isExpanded());
        s.Click("Command5");
        QVERIFY(s.tree->isHidden());
    }

    // A new type made on the screen, given to the session's own position, is what the
    // session's project-management right reads; deleting it takes the right away.
    void roundTripGivesAndTakesTheProjectRight() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        CurrentDeptNo = "0101";
        CurrentPostCode = "P02";
        OrganisationData::LoadProjectAuditRight();
        QVERIFY(!ProjectAuditRight);
        {
            Screen s;
            // Command1 toggles new-type mode and its caption shows which state it is in. Command8
            // confirms the typed type and leaves the mode.
            s.Click("Command1");
            QCOMPARE(s.Button("Command1")->text(), QString("取消新增专项"));
            QVERIFY(s.Button("Command8")->isEnabled());
            s.Type(kProject);
            s.Click("Command8");
            QCOMPARE(s.Button("Command1")->text(), QString("新增专项"));
            QVERIFY(!s.Button("Command8")->isEnabled());
            QCOMPARE(s.combo->currentText(), kProject);
            // No rights are stored yet, so the combo holds only the new type and the grid only its
            // header.
            QCOMPARE(s.combo->count(), 1);
            QCOMPARE(s.grid->Rows(), 1);

            // Command2 adds one blank row only while none exists. It puts the cursor on that row's
            // department cell, which is why Command5 is visible without a click.
            s.Click("Command2");
            s.Click("Command2");  // twice: still one blank row
            QCOMPARE(s.grid->Rows(), 2);
            QCOMPARE(s.grid->Row(), 1);
            QCOMPARE(s.grid->Col(), 1);
            QVERIFY(s.Button("Command5")->isVisible());
            s.Click("Command5");
            s.PickDepartment("0101");
            QCOMPARE(s.Cell(1, 1), QString("财务部"));
            QCOMPARE(s.Cell(1, 3), QString("0101"));
            QVERIFY(s.tree->isHidden());
            // Choosing a department only fills the grid. A right is written when its position is
            // chosen, since a department alone is not a complete right.
            QCOMPARE(db.Count("专项审核权限表"), 0);  // nothing saved before a position is chosen

            s.ClickCell(1, 2);
            s.Click("Command6");
            QVERIFY(s.list->isVisible());
            // Only 0101's positions current today are offered, each as "code name[holder]". P04
            // starts tomorrow and P05 ends today, so both are left out.
            QCOMPARE(s.Offered(), (QStringList{"P01 财务经理[张三]", "P02 会计[]", "P06 明日止岗[]", "P07 今日开岗[]"}));
            // Choosing the position saves at once. The new ID goes into hidden column 5, where the
            // later delete and save find it.
            s.PickPosition("P02");
            QVERIFY(s.list->isHidden());
            QCOMPARE(s.Cell(1, 2), QString("会计[]"));
            QCOMPARE(s.Cell(1, 4), QString("P02"));
            const qint64 id = s.Cell(1, 5).toLongLong();
            QVERIFY(id > 0);
            const auto rows = db.Rows("SELECT 类型, 部门代号, 岗位代号 FROM 专项审核权限表 WHERE ID = ?", {id});
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].value(0).toString(), kProject);
            QCOMPARE(rows[0].value(1).toString(), QString("0101"));
            QCOMPARE(rows[0].value(2).toString(), QString("P02"));
            // Reloading after the save shows that the row just written is the one the session's
            // right reads.
            OrganisationData::LoadProjectAuditRight();
            QVERIFY(ProjectAuditRight);

            // Reopening the position picker finds the saved position.
            s.ClickCell(1, 2);
            s.Click("Command6");
            QCOMPARE(s.list->currentItem()->text(), QString("P02 会计[]"));
            QVERIFY(DialogHooks::Messages().isEmpty());

            // Answering No keeps the row; Yes deletes it and leaves one blank row.
            DialogHooks::QueueAnswer(vbNo);
            s.Click("Command7");
            QCOMPARE(db.Count("专项审核权限表"), 1);
            DialogHooks::QueueAnswer(vbYes);
            s.Click("Command7");
            QCOMPARE(DialogHooks::History().last().text, QString("确认要删除？"));
            QCOMPARE(DialogHooks::History().last().buttons(), int(vbYesNo));
            QCOMPARE(db.Count("专项审核权限表"), 0);
            // Deleting the only row leaves a single blank row, not a header-only grid.
            QCOMPARE(s.grid->Rows(), 2);
            QCOMPARE(s.Cell(1, 1), QString());
            QVERIFY(s.list->isHidden());
            OrganisationData::LoadProjectAuditRight();
            QVERIFY(!ProjectAuditRight);
            // Command4 closes the screen, so the lookup by name afterwards finds nothing.
            s.Click("Command4");
        }
        QVERIFY(!Screens::Get(kScreen));
        Screen again;
        // Types exist only through stored rights, so a type whose last right was deleted is not
        // offered again.
        QCOMPARE(again.combo->count(), 0);  // a type without rights is gone
        // Resets the session's department, position and right so later tests do not inherit them.
        Session::Clear();
    }

    // After the department changes the old positions are gone from the picker; a row
    // whose department is no longer offered gets no position list at all.
    void departmentAndPositionThatDoNotBelongTogetherAreNeverSaved() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        const qint64 liveId = AddRight(db, kProject, "0101", "P01");
        const qint64 endedId = AddRight(db, kProject, "0199", "P09");
        Screen s;
        s.ChooseType(kProject);
        QCOMPARE(s.Cell(1, 5), QString::number(liveId));
        QCOMPARE(s.Cell(2, 5), QString::number(endedId));

        // Row 1's position picker holds the positions of 0101.
        s.ClickCell(1, 2);
        s.Click("Command6");
        QVERIFY(s.list->count() > 0);

        // Row 2's department is not in the tree: nothing is offered, the picker closes.
        s.ClickCell(2, 2);
        s.Click("Command6");
        QCOMPARE(s.list->count(), 0);
        QVERIFY(s.list->isHidden());
        const QStringList shown = DialogHooks::Messages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QString("未找到对应的[P09 撤销岗[王五]]岗位\r\n\r\n可能是：\r\n1、该岗位已经终止或被删除；\r\n2、所选择部门没有对应岗位"));
        QCOMPARE(shown[1], QString("部门也被撤消，请删除本权限"));

        // Row 1 gets another department: only the grid changes, and the picker of the
        // old department's positions is emptied.
        DialogHooks::Clear();
        s.ClickCell(1, 2);
        s.Click("Command6");
        s.ClickCell(1, 1);
        s.Click("Command5");
        s.PickDepartment("0102");
        QCOMPARE(s.list->count(), 0);
        QCOMPARE(s.Cell(1, 3), QString("0102"));
        // The table still holds 0101, because changing only the department writes nothing.
        QCOMPARE(db.Value("SELECT 部门代号 FROM 专项审核权限表 WHERE ID = ?", {liveId}).toString(), QString("0101"));

        s.ClickCell(1, 2);
        s.Click("Command6");
        QCOMPARE(s.Offered(), QStringList{"P03 工程师[李四]"});
        // Reopening the picker finds that the row's stored position P01 is not among 0102's
        // positions and reports it once.
        QCOMPARE(DialogHooks::Messages().size(), 1);  // the old position is not the new department's
        QVERIFY(DialogHooks::Messages()[0].startsWith("未找到对应的[P01 财务经理[张三]]岗位"));
        s.PickPosition("P03");
        // Choosing P03 updates the existing row under the same ID instead of adding one.
        QCOMPARE(s.Cell(1, 5), QString::number(liveId));  // saved in place
        const auto rows = db.Rows("SELECT 部门代号, 岗位代号 FROM 专项审核权限表 WHERE ID = ?", {liveId});
        QCOMPARE(rows[0].value(0).toString(), QString("0102"));
        QCOMPARE(rows[0].value(1).toString(), QString("P03"));
        // Apart from the deliberately ended 0199 right, no stored right names a position outside
        // its department.
        QCOMPARE(db.Count("专项审核权限表", "部门代号 <> '0199' AND 岗位代号 NOT IN (SELECT 岗位代号 FROM 岗位信息new WHERE 职能部门代号 = 专项审核权限表.部门代号)"), 0);
    }

    // Empty and whitespace-only names are refused and leave new-type mode on. Confirming a name
    // already in the combo selects that type instead of adding it.
    void blankTypeAndDuplicateAreRefused() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        AddRight(db, kProject, "0101", "P01");
        Screen s;
        s.Click("Command1");
        s.Click("Command8");  // empty text
        QCOMPARE(DialogHooks::Messages(), QStringList{"专项权限名称不能为空"});
        QCOMPARE(s.combo->count(), 1);
        QCOMPARE(s.Button("Command1")->text(), QString("取消新增专项"));
        s.Type("   ");
        s.Click("Command8");
        QCOMPARE(s.combo->count(), 1);

        // Confirming a listed type chooses it and adds nothing.
        s.Type(kProject);
        s.Click("Command8");
        QCOMPARE(s.combo->count(), 1);
        // The grid now shows 项目管理's one stored right under the header.
        QCOMPARE(s.grid->Rows(), 2);

        DialogHooks::Clear();
        s.Click("Command2");
        QCOMPARE(s.grid->Rows(), 3);
        // Command2 has moved the cursor to the new row's department cell, so Command5 opens the
        // tree for row 2.
        s.Click("Command5");
        s.PickDepartment("0101");
        s.ClickCell(2, 2);
        s.Click("Command6");
        // 0101/P01 already holds 项目管理 in row 1. The pick is refused, and row 2 keeps no position
        // code and no ID.
        s.PickPosition("P01");
        QCOMPARE(DialogHooks::Messages(), QStringList{"该部门岗位已经拥有此专项权限，不能重复设置"});
        QCOMPARE(db.Count("专项审核权限表"), 1);
        QCOMPARE(s.Cell(2, 5), QString());
        QCOMPARE(s.Cell(2, 4), QString());
        // The list is still open after the refusal, so another position can be chosen straight
        // away and is saved.
        s.PickPosition("P02");
        QCOMPARE(db.Count("专项审核权限表"), 2);
        QVERIFY(!s.Cell(2, 5).isEmpty());
    }

    // Opening the position picker on a row without a department shows a message titled with
    // AppTitle(). It moves the cursor back to the department column and swaps Command6 for
    // Command5.
    void positionPickerNeedsADepartment() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        AddRight(db, kProject, "0101", "P01");
        Screen s;
        s.ChooseType(kProject);
        s.Click("Command2");
        s.ClickCell(2, 2);
        s.Click("Command6");
        QCOMPARE(DialogHooks::Messages(), QStringList{"请先确定部门"});
        QCOMPARE(DialogHooks::History().first().title, AppTitle());
        QVERIFY(s.list->isHidden());
        QCOMPARE(s.grid->Col(), 1);
        QVERIFY(s.Button("Command5")->isVisible());
        QVERIFY(s.Button("Command6")->isHidden());
    }

    // A row with no ID in column 5 is removed from the grid only. The table keeps its two rights.
    void deletingRowsWithoutKeysRunsNoStatement() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        AddRight(db, kProject, "0101", "P01");
        AddRight(db, kProject, "0101", "P02");
        Screen s;
        s.ChooseType(kProject);
        s.Click("Command2");
        s.Click("Command5");
        s.PickDepartment("0102");
        // Header, two saved rights and the new row that has a department but no position.
        QCOMPARE(s.grid->Rows(), 4);
        DialogHooks::QueueAnswer(vbYes);
        s.Click("Command7");  // the unsaved row
        QCOMPARE(s.grid->Rows(), 3);
        QCOMPARE(db.Count("专项审核权限表"), 2);

        // A type with no rows shows the header only; Command7 stays enabled and deleting then
        // leaves one blank row without touching the table.
        s.Click("Command1");
        s.Type("新专项");
        s.Click("Command8");
        QCOMPARE(s.grid->Rows(), 1);
        s.ChooseType(kProject);
        // Clicking a cell under 项目管理 enables Command7. Switching to the empty type then keeps it
        // enabled with only the header shown.
        s.ClickCell(1, 1);
        s.ChooseType("新专项");
        QVERIFY(s.Button("Command7")->isEnabled());
        DialogHooks::QueueAnswer(vbYes);
        s.Click("Command7");
        // As with deleting the last row, the empty type is left with one blank row and the table
        // is untouched.
        QCOMPARE(s.grid->Rows(), 2);
        QCOMPARE(db.Count("专项审核权限表"), 2);
    }

    // Arrow keys never reach the header row, so 删除 never removes it.
    void upArrowAndDeleteKeepTheHeader() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        AddRight(db, kProject, "0101", "P01");
        AddRight(db, kProject, "0101", "P02");
        Screen s;
        s.ChooseType(kProject);
        s.ClickCell(1, 1);
        // Up, PageUp and Home from row 1 all stop at the first data row, so the header can never
        // become the current row.
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_Up}) Drive::Key(s.form, "MSFlexGrid1", k);
        QCOMPARE(s.grid->Row(), 1);
        const QStringList header = Drive::GridRow(s.form, "MSFlexGrid1", 0);
        DialogHooks::QueueAnswer(vbYes);
        // Deletes the current row, row 1, as the one remaining right shows.
        s.Click("Command7");
        QCOMPARE(Drive::GridRow(s.form, "MSFlexGrid1", 0), header);
        QCOMPARE(s.grid->Rows(), 2);
        QCOMPARE(db.Count("专项审核权限表"), 1);
    }

    // A failing delete shows the description alone, titled 系统提示 with the exclamation
    // icon, and leaves the row in the grid and the table.
    void failingDeleteKeepsTheRow() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        AddRight(db, kProject, "0101", "P01");
        // An SQLite trigger makes every delete on the rights table fail with the text "locked", so
        // the error path runs on a real statement failure.
        db.Exec("CREATE TRIGGER refuse BEFORE DELETE ON 专项审核权限表 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        Screen s;
        s.ChooseType(kProject);
        s.ClickCell(1, 1);
        DialogHooks::QueueAnswer(vbYes);
        s.Click("Command7");
        // Two dialogs: the delete confirmation, then the error report.
        QCOMPARE(DialogHooks::History().size(), 2);
        const auto shown = DialogHooks::History().last();
        // The message carries the database's description without the 错误号 label the check excludes.
        QVERIFY2(shown.text.contains("locked") && !shown.text.contains("错误号"), qPrintable(shown.text));
        QCOMPARE(shown.title, QString("系统提示"));
        QCOMPARE(shown.icon(), int(vbExclamation));
        QCOMPARE(s.grid->Rows(), 2);
        QCOMPARE(db.Count("专项审核权限表"), 1);
    }

    // Forty extra rights give a grid taller than its viewport. That lets the test reach a last
    // visible row and scroll.
    void pickersSitOverTheirCellAndCloseOnScroll() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        OrganisationFixture(db);
        for (int i = 0; i < 40; ++i) {
            db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES (?, ?, '0101', '2015-01-01')",
                    {QString("Q%1").arg(i, 2, 10, QChar('0')), QString("岗%1").arg(i)});
            AddRight(db, kProject, "0101", QString("Q%1").arg(i, 2, 10, QChar('0')));
        }
        Screen s;
        s.ChooseType(kProject);
        QCOMPARE(s.grid->Rows(), 41);

        // A cell near the top: the tree opens below it, the button at the cell's right end.
        s.ClickCell(1, 1);
        // CellRect is relative to the grid. Adding the grid's position puts it in the form's
        // coordinates, where the buttons and tree are placed.
        const QRect top = s.grid->CellRect(1, 1).translated(s.grid->pos());
        QPushButton* b5 = s.Button("Command5");
        QCOMPARE(b5->geometry().right(), top.right());
        QCOMPARE(b5->y(), top.top());
        // Near the top the tree opens directly below the cell, left-aligned with it.
        QCOMPARE(s.tree->y(), top.bottom() + 1);
        QCOMPARE(s.tree->x(), top.left());

        // The last visible row: the tree opens above it.
        const int last = s.grid->rowAt(s.grid->viewport()->height() - 2);
        QVERIFY(last > 1);
        s.ClickCell(last, 1);
        const QRect bottom = s.grid->CellRect(last, 1).translated(s.grid->pos());
        // There is no room below the last visible row, so the tree's bottom edge meets the cell's
        // top instead.
        QCOMPARE(s.tree->y() + s.tree->height(), bottom.top());
        s.Click("Command5");
        QVERIFY(s.tree->isVisible());

        // Scrolling closes every picker.
        QScrollBar* bar = s.grid->verticalScrollBar();
        // Moving to whichever value differs from the current one makes sure the scroll bar really
        // changes and sends its signal.
        bar->setValue(bar->value() == 0 ? 1 : 0);
        QVERIFY(s.tree->isHidden());
        QVERIFY(b5->isHidden());

        // Position column: Command6 and the list.
        s.ClickCell(3, 2);
        // A position cell brings up Command6 and hides the department button.
        QVERIFY(s.Button("Command6")->isVisible());
        QVERIFY(b5->isHidden());
    }
};

// Generates main() for this test class. The .moc include follows because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestSpecialRight)
#include "tst_specialright.moc"
