// Data access of the permission groups, their bound positions, the module and menu
// tree and the menu grants.
#include "ModuleNodeAsRead.h"
#include "OtherAdmin.h"
#include "QueryPlans.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "common/Session.h"
#include "db/Sql.h"
#include "shell/RoleData.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

using namespace RoleData;

// Registers the three result enums as meta types so the data-driven tests can carry them in QTest
// columns and read them back with QFETCH.
Q_DECLARE_METATYPE(RoleData::GroupSave)
Q_DECLARE_METATYPE(RoleData::UnderGroup)
Q_DECLARE_METATYPE(RoleData::GroupDelete)

namespace {
// Two departments, three positions (one vacant), two employees.
void Organisation(const TestDb& db) {
    // The fixture that the bound-position tests join against. Department '0101' (财务部) is the
    // department of P2 and P3. E1 holds P1 and E2 holds P2. P3 has a NULL 工号, so it has no holder
    // and its line shows an empty holder.
    db.Script(R"(
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('01', '总部', 'A', 1);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('0101', '财务部', 'A', 2);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P1', '经理', '01', 'C', 'E1');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P2', '会计', '0101', 'C', 'E2');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P3', '出纳', '0101', 'C', NULL);
INSERT INTO 员工档案 (工号, 姓名) VALUES ('E1', '王伟');
INSERT INTO 员工档案 (工号, 姓名) VALUES ('E2', '李娜');
)");
}

// Stores a group with an empty memo and FileLevel 1. Tests that add one group to a fresh TestDb
// later read it back as UniqueID 1 through GroupByUniqueId(1).
void Group(const TestDb& db, const QString& id, const QString& name) {
    db.Exec("INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) VALUES (?, ?, '', 1)", {id, name});
}

// Binds with 授权 = 1, the value BoundPositions lists. A row with 0 is left out, as
// boundPositionsJoinOrganisation shows.
void Bind(const TestDb& db, const QString& group, const QString& post) {
    db.Exec("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, ?, 1)", {group, post});
}

// The memo holds the program label of the grant, and a null popedom or memo can be passed to test
// rows with missing values.
void AddGrant(const TestDb& db, const QString& group, const QString& form, const QVariant& memo, const QVariant& popedom) {
    db.Exec("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES (?, ?, ?, ?)", {group, form, memo, popedom});
}

// The label goes to ApplicationModuleID and the name to Name. The superior is a parent label, or a
// null QVariant for a top-level module. The memo is the program.
qint64 Module(const TestDb& db, const QString& label, const QString& name, const QVariant& superior, const QString& memo) {
    db.Exec("INSERT INTO ApplicationModule (ApplicationModuleID, Name, SuperiorModuleID, Memo) VALUES (?, ?, ?, ?)",
            {label, name, superior, memo});
    // Reads the highest UniqueID back as the id of the node just inserted. Tests pass this id to
    // the rename, delete and grant calls as the node "as read".
    return db.Value("SELECT MAX(UniqueID) FROM ApplicationModule").toLongLong();
}

// "child>parent" pairs of the loaded tree, by label; "x>" for a top-level node.
QStringList Shape(const QList<ModuleRow>& rows) {
    // ModuleParents gives, for each row index, the index of its parent row, or a negative value
    // for a top-level node. For example, rows [Billing, 收费] with parents [-1, 0] give "Billing>"
    // and "收费>Billing".
    const QList<int> parent = ModuleParents(rows);
    QStringList out;
    for (int i = 0; i < rows.size(); ++i)
        out << rows[i].moduleId + ">" + (parent[i] < 0 ? QString() : rows[parent[i]].moduleId);
    // Sorting makes the list independent of the order LoadModules returns rows in, so tests can
    // use contains and equality.
    out.sort();
    return out;
}

// Makes every delete from the table fail.
void LockDeletes(const TestDb& db, const QString& table) {
    // The trigger is named after the table and aborts every DELETE on it. The code under test then
    // gets an error part-way through its work, and the tests check that nothing it did before that
    // point remains.
    db.Exec("CREATE TRIGGER lock_" + table + " BEFORE DELETE ON " + table + " BEGIN SELECT RAISE(ABORT, 'locked'); END");
}
}

// Each slot is one test case. Slots ending in _data supply rows for the slot of the same name.
// Each test builds its own TestDb, so no stored rows carry over between tests.
class TestRoleData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        // The operator number the code under test stamps into CzyDH and czydh.
        // insertTrimsAndStamps and tickUntickKeepsOneRow compare against "8001".
        CurrentUserNo = "8001";
    }

    // ---- groups ----

    void groupChecks_data() {
        // Group 01 is 管理组 and group 02 is 财务组 in every row. When editing (adding false), group 01
        // is the one being edited.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("expected");
        using C = GroupCheck;
        QTest::newRow("empty number") << "" << "甲" << "1" << true << int(C::EmptyNumber);
        // The number is trimmed before the emptiness test, so blanks alone count as empty.
        QTest::newRow("blank number") << "   " << "甲" << "1" << true << int(C::EmptyNumber);
        // The limit is ten characters: 11 is refused and 10 passes.
        QTest::newRow("eleven characters") << "12345678901" << "甲" << "1" << true << int(C::NumberTooLong);
        QTest::newRow("ten characters") << "1234567890" << "甲" << "1" << true << int(C::Ok);
        QTest::newRow("empty name") << "09" << "" << "1" << true << int(C::EmptyName);
        QTest::newRow("blank name") << "09" << "  " << "1" << true << int(C::EmptyName);
        QTest::newRow("empty level") << "09" << "甲" << "" << true << int(C::EmptyFileLevel);
        // The level must fit a signed 32-bit int. 2147483648 is one past the maximum and
        // -2147483649 is one below the minimum, so both are refused, while 2147483647 passes.
        QTest::newRow("level beyond INT") << "09" << "甲" << "2147483648" << true << int(C::FileLevelOutOfRange);
        QTest::newRow("level below INT") << "09" << "甲" << "-2147483649" << true << int(C::FileLevelOutOfRange);
        // 1e300 parses as a double but lies far outside the int range. 1e999 overflows even a
        // double, and it is still reported as out of range rather than accepted.
        QTest::newRow("level 1e300") << "09" << "甲" << "1e300" << true << int(C::FileLevelOutOfRange);
        QTest::newRow("level beyond double") << "09" << "甲" << "1e999" << true << int(C::FileLevelOutOfRange);
        QTest::newRow("level at INT edge") << "09" << "甲" << "2147483647" << true << int(C::Ok);
        // Letters pass the check. FileLevelValue later turns them into 1, as fileLevel_data shows.
        QTest::newRow("level letters") << "09" << "甲" << "abc" << true << int(C::Ok);
        QTest::newRow("number taken, add") << "01" << "甲" << "1" << true << int(C::NumberTaken);
        // The number is trimmed before the lookup, so " 01 " collides with the stored "01".
        QTest::newRow("number taken trimmed") << " 01 " << "甲" << "1" << true << int(C::NumberTaken);
        QTest::newRow("name taken, add") << "09" << "财务组" << "1" << true << int(C::NameTaken);
        // When editing group 01, taking group 02's name is refused. When the name is group 01's
        // own, padded with blanks, it is trimmed and matches the excluded group, so it passes.
        QTest::newRow("name taken, edit") << "01" << "财务组" << "1" << false << int(C::NameTaken);
        QTest::newRow("own name, edit") << "01" << " 管理组 " << "1" << false << int(C::Ok);
    }
    void groupChecks() {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, level);
        QFETCH(bool, adding);
        QFETCH(int, expected);
        TestDb db;
        Group(db, "01", "管理组");
        Group(db, "02", "财务组");
        // The struct is {number, name, memo, level}. The last argument names the group being
        // edited, so its own name is not reported as taken. It is empty when adding.
        const GroupCheck got = CheckGroup({number, name, "", level}, adding, adding ? QString() : "01");
        QCOMPARE(int(got), expected);
        // Every refusal must come with a message for the window to show.
        if (got != GroupCheck::Ok) QVERIFY(!CheckMessage(got).isEmpty());
    }

    void groupLookups() {
        TestDb db;
        db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', '财务组')");
        // A stored name containing quote characters, used to show that names and numbers are
        // compared as literal values.
        db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('02', 'x'' or ''1''=''1')");
        // The first argument is the group to exclude, so a group's own name never counts as taken.
        QVERIFY(!GroupNameTaken("01", "财务组"));  // its own name
        QVERIFY(GroupNameTaken("03", "财务组"));
        QVERIFY(!GroupNameTaken("03", "工程组"));
        QVERIFY(GroupNameTaken("01", "x' or '1'='1"));
        QVERIFY(GroupIdTaken("01"));
        QVERIFY(!GroupIdTaken("04"));
        // Quote-laden text finds no group. The number is matched as a value, not spliced into the
        // SQL.
        QVERIFY(!GroupIdTaken("' or '1'='1"));
    }

    void fileLevel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        // FileLevelValue reads a leading number. No number, or zero, gives 1: "abc", "0" and " "
        // all become 1. A leading blank and trailing text are ignored, so " 3" becomes 3 and "7级"
        // becomes 7. A fraction is kept, so "2.5" becomes 2.5.
        QTest::newRow("letters") << "abc" << QVariant(1);
        QTest::newRow("zero") << "0" << QVariant(1);
        QTest::newRow("fraction") << "2.5" << QVariant(2.5);
        QTest::newRow("leading blank") << " 3" << QVariant(3);
        QTest::newRow("trailing text") << "7级" << QVariant(7);
        QTest::newRow("blank only") << " " << QVariant(1);
    }
    void fileLevel() {
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        // Compared as doubles so that int and double QVariants of the same value count as equal.
        QCOMPARE(FileLevelValue(text).toDouble(), expected.toDouble());
    }

    void insertTrimsAndStamps() {
        TestDb db;
        // Every field is given with blanks around it, and the level "0" is given to show that zero
        // becomes 1 on insert. A successful insert returns the new row's UniqueID, which is above
        // zero.
        const qint64 id = InsertGroup({" 07 ", " 审计组 ", " 说明 ", "0"});
        QVERIFY(id > 0);
        const auto g = GroupByUniqueId(id);
        QVERIFY(g.has_value());
        QCOMPARE(g->groupId, QString("07"));
        QCOMPARE(g->groupName, QString("审计组"));
        QCOMPARE(g->memo, QString("说明"));
        QCOMPARE(g->fileLevel.toInt(), 1);
        // The insert stamps the current operator number and an update date written with slashes.
        QCOMPARE(db.Value("SELECT CzyDH FROM [Group] WHERE UniqueID = ?", {id}).toString(), QString("8001"));
        QVERIFY(db.Value("SELECT Updatedate FROM [Group] WHERE UniqueID = ?", {id}).toString().contains('/'));
    }

    // A number or a name another group holds is refused by the insert itself.
    void insertRefusesWhatIsTaken() {
        TestDb db;
        Group(db, "01", "管理组");
        GroupCheck taken = GroupCheck::Ok;
        // A refused insert returns 0 and reports the reason through the optional out-parameter.
        // The name " 管理组 " is trimmed before the check, so it collides.
        QCOMPARE(InsertGroup({"01", "新组", "", "1"}, &taken), qint64(0));
        QCOMPARE(taken, GroupCheck::NumberTaken);
        QCOMPARE(InsertGroup({"02", " 管理组 ", "", "1"}, &taken), qint64(0));
        QCOMPARE(taken, GroupCheck::NameTaken);
        // Neither refused insert wrote a row.
        QCOMPARE(db.Count("[Group]"), 1);
        QVERIFY(InsertGroup({"02", "新组", "", "1"}, &taken) > 0);
        // On success the out-parameter is set back to Ok. It does not keep the earlier NameTaken.
        QCOMPARE(taken, GroupCheck::Ok);
    }

    void updateReportsMissingRow() {
        TestDb db;
        const qint64 id = InsertGroup({"07", "审计组", "", "1"});
        // The row as loaded. UpdateGroup compares the stored row against it before writing.
        const GroupRow read = *GroupByUniqueId(id);
        QCOMPARE(UpdateGroup(read, {"07", "稽核组", "新", "2"}), GroupSave::Saved);
        QCOMPARE(db.Value("SELECT GroupName FROM [Group] WHERE UniqueID = ?", {id}).toString(), QString("稽核组"));
        QCOMPARE(db.Value("SELECT FileLevel FROM [Group] WHERE UniqueID = ?", {id}).toInt(), 2);
        db.Exec("DELETE FROM [Group]");
        // With the row gone, the update reports Gone and does not recreate it. The count stays 0.
        QCOMPARE(UpdateGroup(read, {"07", "稽核组", "", "1"}), GroupSave::Gone);
        QCOMPARE(db.Count("[Group]"), 0);
    }

    void deleteRemovesGroupGrantsAndBindings() {
        TestDb db;
        Group(db, "01", "管理组");
        Group(db, "02", "财务组");
        Bind(db, "01", "P1");
        Bind(db, "02", "P2");
        AddGrant(db, "01", "收费项目设置", "TarnwickConsole", 1);
        AddGrant(db, "02", "收费项目设置", "TarnwickConsole", 1);
        // Group 01 has UniqueID 1. Its row, its grants and its bindings go, and group 02's rows
        // are untouched.
        QCOMPARE(DeleteGroup(*GroupByUniqueId(1)), GroupDelete::Deleted);
        QCOMPARE(db.Count("[Group]", "GroupID = '01'"), 0);
        QCOMPARE(db.Count("GroupPrivilege", "GroupID = '01'"), 0);
        QCOMPARE(db.Count("岗位权限设置", "组代号 = '01'"), 0);
        QCOMPARE(db.Count("[Group]"), 1);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
        QCOMPARE(db.Count("岗位权限设置"), 1);
        // A group created later under the same number starts empty.
        InsertGroup({"01", "新组", "", "1"});
        // No grant or binding of the deleted group survives to attach itself to a new group with
        // the same number.
        QVERIFY(BoundPositions("01").isEmpty());
        QVERIFY(GroupGrants("01").isEmpty());
    }

    void failingDeleteChangesNothing() {
        TestDb db;
        Group(db, "01", "管理组");
        Bind(db, "01", "P1");
        AddGrant(db, "01", "收费项目设置", "TarnwickConsole", 1);
        LockDeletes(db, "岗位权限设置");
        // The binding delete fails with DbError. The group row and its grants are still stored, so
        // the deletes on the three tables succeed or fail together.
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteGroup(*GroupByUniqueId(1)));
        QCOMPARE(db.Count("[Group]"), 1);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
        QCOMPARE(db.Count("岗位权限设置"), 1);
    }

    // ---- bound positions ----

    void boundPositionsJoinOrganisation() {
        TestDb db;
        Organisation(db);
        Bind(db, "01", "P1");
        Bind(db, "01", "P3");
        Bind(db, "01", "GONE");   // position row missing: not listed
        db.Exec("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P2', 0)");  // not in force
        const auto list = BoundPositions("01");
        // Only P1 and P3 are listed. The binding without a position row and the binding with 授权 =
        // 0 are dropped.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].postCode, QString("P1"));
        // The holder's name comes from 员工档案 through the position's 工号.
        QCOMPARE(list[0].holder, QString("王伟"));
        QCOMPARE(list[0].deptCode, QString("01"));
        QCOMPARE(list[1].postCode, QString("P3"));
        // P3 has no 工号, so its holder is empty while its department name is still filled in.
        QCOMPARE(list[1].holder, QString());
        QCOMPARE(list[1].deptName, QString("财务部"));
    }

    // A group's positions are found through the group, not by going through the
    // bindings of every group.
    void boundPositionsReadByGroup() {
        TestDb db;
        Organisation(db);
        Bind(db, "01", "P1");
        // Records the SQL statements run while it exists. BoundPositions must issue exactly one
        // statement, which is then explained.
        QueryPlans plans;
        QCOMPARE(BoundPositions("01").size(), 1);
        QCOMPARE(plans.Statements().size(), 1);
        QSqlQuery q(DbConnection());
        // Asks SQLite for the plan of that very statement with group '01' bound. Column 3 of each
        // plan row is its detail text.
        QVERIFY(q.prepare("EXPLAIN QUERY PLAN " + plans.Statements().first()));
        q.addBindValue(QStringLiteral("01"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList steps;
        while (q.next()) steps << q.value(3).toString();
        // A plan step that begins "SCAN 岗位权限设置" reads every group's bindings. The test fails if
        // one appears and prints the steps.
        QVERIFY2(!steps.filter(QRegularExpression("^SCAN 岗位权限设置")).size(), qPrintable(steps.join("; ")));
    }

    // What the user added and took away is written; the other groups keep theirs.
    void saveBindingsWritesWhatTheUserChanged() {
        TestDb db;
        Organisation(db);
        Group(db, "01", "管理组");
        Bind(db, "01", "P1");
        Bind(db, "02", "P1");
        // The second list is what the window read and the third is what it holds now. P1 is taken
        // away and P2 and P3 are added, each with 授权 = 1.
        QCOMPARE(SaveBoundPositions("01", {"P1"}, {"P2", "P3"}), UnderGroup::Written);
        QCOMPARE(db.Count("岗位权限设置", "组代号 = '01'"), 2);
        QCOMPARE(db.Count("岗位权限设置", "组代号 = '01' AND 岗位代号 = 'P1'"), 0);
        QCOMPARE(db.Count("岗位权限设置", "组代号 = '01' AND 授权 = 1"), 2);
        // Group 02's binding of P1 is untouched, although group 01's binding of the same position
        // was removed.
        QCOMPARE(db.Count("岗位权限设置", "组代号 = '02'"), 1);
        // The read list {P2, P3} against an empty list removes both bindings.
        QCOMPARE(SaveBoundPositions("01", {"P2", "P3"}, {}), UnderGroup::Written);
        QCOMPARE(db.Count("岗位权限设置", "组代号 = '01'"), 0);
    }

    void failingSaveKeepsOldBindings() {
        TestDb db;
        Organisation(db);
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P9', '司机', '01', 'C')");
        Group(db, "01", "管理组");
        Bind(db, "01", "P1");
        Bind(db, "01", "P2");
        // Refuses only the insert of P9, so the save fails after it may already have removed or
        // added other rows.
        db.Exec("CREATE TRIGGER no_p9 BEFORE INSERT ON 岗位权限设置 WHEN NEW.岗位代号 = 'P9'"
                " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, SaveBoundPositions("01", {"P1", "P2"}, {"P3", "P9"}));
        // P1 and P2 are still both bound to group 01. The removals and any insert of P3 were
        // undone with the failing insert.
        QCOMPARE(db.Count("岗位权限设置", "组代号 = '01'"), 2);
        QCOMPARE(db.Count("岗位权限设置", "岗位代号 IN ('P1', 'P2')"), 2);
    }

    void boundLinePadding_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("expected");
        // BoundLine pads the position with two blanks for each character it is short of 15. "1001
        // 经理" has 7 characters, giving 16 blanks. It pads the department with two blanks for each
        // character short of 25: "01 财务部" has 6 characters, giving 38 blanks. It appends "·" and
        // the holder only when a holder is given.
        QTest::newRow("holder") << "1001 经理" << "01 财务部" << "王伟"
                                << "1001 经理" + QString(16, ' ') + "01 财务部" + QString(38, ' ') + "·王伟";
        QTest::newRow("vacant") << "1001 经理" << "01 总部" << ""
                                << "1001 经理" + QString(16, ' ') + "01 总部" + QString(40, ' ');
        QTest::newRow("long position") << "123456789012345" << "01 总部" << "甲"
                                       << "123456789012345" "01 总部" + QString(40, ' ') + "·甲";
        // Fourteen characters leave one character short of 15 and get 2 blanks. Fifteen get none.
        // "x" is 24 short of 25 and gets 48 blanks.
        QTest::newRow("fourteen characters") << "12345678901234" << "x" << ""
                                             << "12345678901234" "  " "x" + QString(48, ' ');
    }
    void boundLinePadding() {
        QFETCH(QString, position);
        QFETCH(QString, dept);
        QFETCH(QString, holder);
        QFETCH(QString, expected);
        QCOMPARE(BoundLine(position, dept, holder), expected);
    }

    // ---- module tree ----

    void loadShapesTree() {
        TestDb db;
        const QString app = "TarnwickConsole";
        Module(db, app, app, QVariant(), app);
        Module(db, "基础信息设置", "基础信息设置", app, app);
        Module(db, "收费项目设置", "收费项目设置", "基础信息设置", app);
        Module(db, "流程设置", "流程设置", app, app);
        Module(db, "Billing", "Billing", QVariant(), "Billing");
        // The parent is looked up within the node's own program. This node hangs under Billing,
        // not under the other program's node of that name.
        Module(db, "收费", "基础信息设置", "Billing", "Billing");          // same name, other program
        Module(db, "孤儿", "孤儿", "不存在", app);                           // superior names no node
        Module(db, "自指", "自指", "自指", app);                             // names itself
        Module(db, "甲", "甲", "乙", app);                                   // a circle of two
        Module(db, "乙", "乙", "甲", app);
        const auto rows = LoadModules();
        // Every stored row is returned, including the orphan, the node that names itself and the
        // pair that name each other.
        QCOMPARE(rows.size(), 10);
        // The two top-level modules come first.
        QVERIFY(rows[0].isModule && rows[1].isModule);
        QCOMPARE(rows[0].moduleId, QString("Billing"));  // modules ordered by label
        const QStringList shape = Shape(rows);
        QVERIFY2(shape.contains("基础信息设置>" + app), qPrintable(shape.join(' ')));
        QVERIFY(shape.contains("收费项目设置>基础信息设置"));
        QVERIFY(shape.contains("流程设置>" + app));
        QVERIFY(shape.contains("收费>Billing"));
        QVERIFY(shape.contains("孤儿>"));
        QVERIFY(shape.contains("自指>"));
        // Exactly one of the pair hangs under the other; no circle.
        QCOMPARE(int(shape.contains("甲>乙")) + int(shape.contains("乙>甲")), 1);
        // Walks up from each node. More steps than there are rows would mean a cycle, so each
        // chain must reach a negative index within rows.size() steps.
        const QList<int> parent = ModuleParents(rows);
        for (int i = 0; i < rows.size(); ++i) {
            int steps = 0;
            for (int k = i; k >= 0; k = parent[k]) QVERIFY(++steps <= rows.size());
        }
    }

    void tickUntickKeepsOneRow() {
        TestDb db;
        Group(db, "01", "管理组");
        Group(db, "02", "财务组");
        const QString app = "TarnwickConsole";
        // The superior label names no stored node. That does not matter here, since only the grant
        // row is checked.
        const qint64 item = Module(db, "收费项目设置", "收费项目设置", "收费管理", app);
        const qint64 billing = Module(db, "收费项目设置", "收费项目设置", "收费", "Billing");
        // The arguments are the group, the node's UniqueID, its name, its program and whether it
        // is ticked. The first tick inserts a row with Popedom 1.
        SaveGroupPrivilege("01", item, "收费项目设置", app, true);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
        QCOMPARE(db.Value("SELECT Popedom FROM GroupPrivilege").toInt(), 1);
        // Unticking updates the same row to Popedom 0 rather than deleting it, so the count stays
        // at 1.
        SaveGroupPrivilege("01", item, "收费项目设置", app, false);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
        QCOMPARE(db.Value("SELECT Popedom FROM GroupPrivilege").toInt(), 0);
        SaveGroupPrivilege("01", item, "收费项目设置", app, true);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
        QCOMPARE(db.Value("SELECT Popedom FROM GroupPrivilege").toInt(), 1);
        // Each save stamps the operator number into the grant row.
        QCOMPARE(db.Value("SELECT czydh FROM GroupPrivilege").toString(), QString("8001"));
        // Another group, another program: rows of their own.
        SaveGroupPrivilege("02", item, "收费项目设置", app, true);
        // Group 02 and the Billing node each get their own row, giving 3 in all. Group 01 still
        // has exactly one row for this form under the first program.
        SaveGroupPrivilege("01", billing, "收费项目设置", "Billing", false);
        QCOMPARE(db.Count("GroupPrivilege"), 3);
        QCOMPARE(db.Count("GroupPrivilege", "GroupID = '01' AND Memo = ? AND FormName = ?", {app, "收费项目设置"}), 1);
    }

    // A tick writes a grant only for the node the tree read: one another deleted, renamed
    // or moved to another program meanwhile gets no grant row, and a grant stored stays.
    void grantForANodeNotAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("grants");  // FormName:Popedom of group 01
        // The rows are "FormName:Popedom" for group 01, sorted by form name. The existing grant
        // 甲:1 survives in every case.
        QTest::newRow("as read") << "" << int(UnderGroup::Written) << QStringList{"乙:1", "甲:1"};
        QTest::newRow("item deleted") << "DELETE FROM ApplicationModule WHERE Name = '乙'" << int(UnderGroup::NodeGone)
                                      << QStringList{"甲:1"};
        // The new node has the same name but a new UniqueID, so the node as read is still gone.
        QTest::newRow("item deleted, another of its name added")
            << "DELETE FROM ApplicationModule WHERE Name = '乙'; INSERT INTO ApplicationModule (ApplicationModuleID, Name,"
               " SuperiorModuleID, Memo) VALUES ('乙', '乙', '收费管理', 'TarnwickConsole')"
            << int(UnderGroup::NodeGone) << QStringList{"甲:1"};
        QTest::newRow("item renamed") << "UPDATE ApplicationModule SET Name = '丙', ApplicationModuleID = '丙' WHERE Name = '乙'"
                                      << int(UnderGroup::NodeGone) << QStringList{"甲:1"};
        // The node is still stored under the same UniqueID and name, but its program changed, so
        // no grant is written.
        QTest::newRow("item moved to another program") << "UPDATE ApplicationModule SET Memo = 'Billing' WHERE Name = '乙'"
                                                       << int(UnderGroup::NodeGone) << QStringList{"甲:1"};
        // Names are told apart exactly, as the tree shows them.
        QTest::newRow("item renamed with a trailing blank") << "UPDATE ApplicationModule SET Name = '乙 ' WHERE Name = '乙'"
                                                            << int(UnderGroup::NodeGone) << QStringList{"甲:1"};
        // Only the label changed. The name, program and UniqueID still match what was read, so the
        // grant is written.
        QTest::newRow("item's label changed, its name kept")
            << "UPDATE ApplicationModule SET ApplicationModuleID = '乙二' WHERE Name = '乙'" << int(UnderGroup::Written)
            << QStringList{"乙:1", "甲:1"};
        // Without the group, no grant is written under its number.
        QTest::newRow("group deleted") << "DELETE FROM [Group]" << int(UnderGroup::GroupGone) << QStringList{"甲:1"};
    }
    void grantForANodeNotAsRead() {
        QFETCH(QString, other);
        TestDb db;
        Group(db, "01", "管理组");
        Module(db, "收费管理", "收费管理", QVariant(), "TarnwickConsole");
        const qint64 item = Module(db, "乙", "乙", "收费管理", "TarnwickConsole");
        AddGrant(db, "01", "甲", "TarnwickConsole", 1);
        // OtherAdmin runs the statements as a second administrator's session between the tree's
        // read and the tick.
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        // QTEST compares against the named column of the current data row.
        QTEST(int(SaveGroupPrivilege("01", item, "乙", "TarnwickConsole", true)), "outcome");
        QStringList grants;
        for (const QSqlRecord& r : db.Rows("SELECT FormName, Popedom FROM GroupPrivilege WHERE GroupID = '01' ORDER BY FormName"))
            grants << r.value(0).toString() + ':' + r.value(1).toString();
        QTEST(grants, "grants");
    }

    void grantsIgnoreRowsWithoutProgram() {
        TestDb db;
        AddGrant(db, "01", "甲", "TarnwickConsole", 1);
        // A null Popedom is stored. That grant is listed but not granted.
        AddGrant(db, "01", "乙", "TarnwickConsole", QVariant(QMetaType::fromType<bool>()));
        // A grant with a null program is not listed at all.
        AddGrant(db, "01", "丙", Sql::NullText(), 1);
        AddGrant(db, "02", "丁", "TarnwickConsole", 1);
        const auto grants = GroupGrants("01");
        QCOMPARE(grants.size(), 2);
        // Of the two rows listed for group 01, only 甲 with Popedom 1 is granted. Group 02's 丁 is
        // not listed.
        for (const RoleData::Grant& g : grants) QCOMPARE(g.granted, g.formName == "甲");
    }

    void renameCarriesChildrenAndGrants() {
        TestDb db;
        const QString app = "TarnwickConsole";
        Module(db, app, app, QVariant(), app);
        const qint64 menu = Module(db, "基础设置", "基础设置", app, app);
        Module(db, "收费项目设置", "收费项目设置", "基础设置", app);
        Module(db, "B", "B", QVariant(), "B");
        Module(db, "x", "基础设置", "B", "B");
        Module(db, "y", "y", "基础设置", "B");          // child in the other program
        AddGrant(db, "01", "基础设置", app, 1);
        AddGrant(db, "02", "基础设置", app, 0);
        AddGrant(db, "01", "基础设置", "B", 1);
        AddGrant(db, "01", "基础信息设置", app, 0);        // stale row under the new name
        // The arguments are the node's UniqueID, its label and name as read, its program and the
        // new name.
        QCOMPARE(RenameModuleNode(menu, "基础设置", "基础设置", app, "基础信息设置"), NodeChange::Done);
        QCOMPARE(db.Value("SELECT Name FROM ApplicationModule WHERE UniqueID = ?", {menu}).toString(), QString("基础信息设置"));
        QCOMPARE(db.Value("SELECT ApplicationModuleID FROM ApplicationModule WHERE UniqueID = ?", {menu}).toString(), QString("基础信息设置"));
        QCOMPARE(db.Value("SELECT SuperiorModuleID FROM ApplicationModule WHERE Name = '收费项目设置'").toString(), QString("基础信息设置"));
        // Both the label and the name take the new name. Only children in the same program follow
        // it. Child y of program B still names the old label.
        QCOMPARE(db.Value("SELECT SuperiorModuleID FROM ApplicationModule WHERE Name = 'y'").toString(), QString("基础设置"));
        // Group 01's stale row under the new name and its grant under the old name end as one row.
        // Group 02's row is renamed too, giving two rows.
        QCOMPARE(db.Count("GroupPrivilege", "FormName = '基础信息设置' AND Memo = ?", {app}), 2);
        // Group 01 keeps the granted value of the node being renamed (1), not the stale 0.
        QCOMPARE(db.Count("GroupPrivilege", "GroupID = '01' AND FormName = '基础信息设置' AND Memo = ? AND Popedom = 1", {app}), 1);
        // The grant under program B's node of the old name is untouched.
        QCOMPARE(db.Count("GroupPrivilege", "FormName = '基础设置' AND Memo = 'B'"), 1);
        // The renamed node keeps its children when the tree is next built.
        QVERIFY(Shape(LoadModules()).contains("收费项目设置>基础信息设置"));
    }

    // The server compares names without regard to letter case: a rename that changes
    // only the case must keep the node's grants.
    void renameChangingCaseKeepsGrants() {
        TestDb db;
        db.Exec("DROP TABLE GroupPrivilege");
        // Recreates the grant table with NOCASE names and programs, so that 'hb201912' and
        // 'HB201912' compare equal as on the server.
        db.Exec("CREATE TABLE GroupPrivilege (ID INTEGER PRIMARY KEY AUTOINCREMENT, GroupID TEXT NOT NULL,"
                " FormName TEXT COLLATE NOCASE, Memo TEXT COLLATE NOCASE, Popedom INTEGER, czydh TEXT, updatedate TEXT)");
        const QString app = "TarnwickConsole";
        Module(db, app, app, QVariant(), app);
        const qint64 node = Module(db, "hb201912", "hb201912", app, app);
        AddGrant(db, "01", "hb201912", app, 1);
        AddGrant(db, "02", "hb201912", app, 0);
        // Under NOCASE the node's own grants also match the new name. The counts below show that
        // they survive with their popedoms.
        QCOMPARE(RenameModuleNode(node, "hb201912", "hb201912", app, "HB201912"), NodeChange::Done);
        // BINARY makes the comparison exact, so both rows must now hold the new case.
        QCOMPARE(db.Count("GroupPrivilege", "FormName = 'HB201912' COLLATE BINARY"), 2);
        QCOMPARE(db.Count("GroupPrivilege", "GroupID = '01' AND Popedom = 1"), 1);
        QCOMPARE(db.Count("GroupPrivilege", "GroupID = '02' AND Popedom = 0"), 1);
    }

    void renameOfModuleKeepsTree() {
        TestDb db;
        const qint64 mod = Module(db, "Old", "Old", QVariant(), "Old");
        Module(db, "m1", "m1", "Old", "Old");
        Module(db, "m2", "m2", "m1", "Old");
        // Renaming a top-level module: m1 follows it to the new label and m2 stays under m1.
        QCOMPARE(RenameModuleNode(mod, "Old", "Old", "Old", "New"), NodeChange::Done);
        const QStringList shape = Shape(LoadModules());
        QVERIFY2(shape.contains("m1>New") && shape.contains("m2>m1"), qPrintable(shape.join(' ')));
    }

    void failingRenameChangesNothing() {
        TestDb db;
        const qint64 menu = Module(db, "甲", "甲", "App", "App");
        Module(db, "乙", "乙", "甲", "App");
        AddGrant(db, "01", "甲", "App", 1);
        db.Exec("CREATE TRIGGER no_rename BEFORE UPDATE ON GroupPrivilege BEGIN SELECT RAISE(ABORT, 'locked'); END");
        // ModuleNodeAsRead::Rename takes a node id and a new name. Here the blocked grant update
        // makes it throw DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, ModuleNodeAsRead::Rename(menu, "丙"));
        // The node keeps its name and its child keeps its superior, so the node and child updates
        // were undone with the failed grant update.
        QCOMPARE(db.Value("SELECT Name FROM ApplicationModule WHERE UniqueID = ?", {menu}).toString(), QString("甲"));
        QCOMPARE(db.Value("SELECT SuperiorModuleID FROM ApplicationModule WHERE Name = '乙'").toString(), QString("甲"));
    }

    void renameOfDeletedNodeWritesNothing() {
        TestDb db;
        const qint64 menu = Module(db, "甲", "甲", "App", "App");
        Module(db, "乙", "乙", "甲", "App");
        AddGrant(db, "01", "甲", "App", 1);
        db.Exec("DELETE FROM ApplicationModule WHERE UniqueID = ?", {menu});   // another console
        // The node no longer exists, so Gone is returned. Its child, its grant and the grant names
        // are left as they were.
        QCOMPARE(RenameModuleNode(menu, "甲", "甲", "App", "丙"), NodeChange::Gone);
        QCOMPARE(db.Value("SELECT SuperiorModuleID FROM ApplicationModule WHERE Name = '乙'").toString(), QString("甲"));
        QCOMPARE(db.Count("GroupPrivilege", "FormName = '甲'"), 1);
        QCOMPARE(db.Count("GroupPrivilege", "FormName = '丙'"), 0);
    }

    void addAndDeleteNodes() {
        TestDb db;
        // AddModule returns the new UniqueID and the outcome. A module's program is its own label,
        // and it has no superior.
        const qint64 mod = AddModule("Billing").uniqueId;
        QCOMPARE(db.Value("SELECT Memo FROM ApplicationModule WHERE UniqueID = ?", {mod}).toString(), QString("Billing"));
        QVERIFY(db.Value("SELECT SuperiorModuleID FROM ApplicationModule WHERE UniqueID = ?", {mod}).isNull());
        // AddMenuItem takes the parent's UniqueID and stores the parent's label as the superior.
        const qint64 item = AddMenuItem("收费", mod).uniqueId;
        QCOMPARE(db.Value("SELECT SuperiorModuleID FROM ApplicationModule WHERE UniqueID = ?", {item}).toString(), QString("Billing"));
        QVERIFY(Shape(LoadModules()).contains("收费>Billing"));
        Module(db, "收费", "收费", "X", "Other");
        AddGrant(db, "01", "收费", "Billing", 1);
        AddGrant(db, "02", "收费", "Billing", 0);
        AddGrant(db, "01", "收费", "Other", 1);
        // Deleting the node removes the grants of its name in its own program for every group. The
        // grant under program Other, for a node of the same name, stays.
        QCOMPARE(ModuleNodeAsRead::Delete(item), NodeChange::Done);
        QCOMPARE(db.Count("ApplicationModule", "UniqueID = ?", {item}), 0);
        QCOMPARE(db.Count("GroupPrivilege", "Memo = 'Billing'"), 0);
        QCOMPARE(db.Count("GroupPrivilege", "Memo = 'Other'"), 1);
    }

    void deleteKeepsGrantsOfTwinNode() {
        TestDb db;
        const qint64 a = Module(db, "收费", "收费", "App", "App");
        Module(db, "收费", "收费", "App", "App");
        AddGrant(db, "01", "收费", "App", 1);
        // A second node with the same name and program is still stored, so the grant under that
        // name is kept.
        QCOMPARE(ModuleNodeAsRead::Delete(a), NodeChange::Done);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
    }

    // The tree's changes are checked against the rows stored, whatever a window shows:
    // a module's label is unique in the whole tree and a menu item's in its program (told
    // apart exactly), a node keeps its items unless a node of its name and program would
    // take them, and nothing is written under a node no longer stored. The tree is App
    // (甲 under it, 乙 under 甲) and the module B; `change` is made, and `stored` is the tree
    // afterwards (label>superior, program).
    void treeChangesCheckedAsStored_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("stored");
        // Each entry is "label>superior,program", with "-" for no superior, sorted to match the
        // rows read back.
        const QStringList before = [] { QStringList s{"App>-,App", "B>-,B", "甲>App,App", "乙>甲,App"}; s.sort(); return s; }();
        const auto with = [&](const QStringList& more) { QStringList s = before + more; s.sort(); return s; };
        QTest::newRow("module of a menu item's label") << "module 乙" << int(NodeChange::LabelTaken) << before;
        // Labels are compared exactly, so "app" does not collide with "App".
        QTest::newRow("module of a label in another letter case") << "module app" << int(NodeChange::Done) << with({"app>-,app"});
        QTest::newRow("menu item of a label in its program") << "item 甲 under App" << int(NodeChange::LabelTaken) << before;
        // A menu item's label need only be unique within its program, so 甲 can be added under B.
        QTest::newRow("menu item of a label of another program") << "item 甲 under B" << int(NodeChange::Done)
                                                                 << with({"甲>B,B"});
        QTest::newRow("menu item under a node deleted") << "item 丙 under gone" << int(NodeChange::Gone) << before;
        QTest::newRow("rename to a label of its program") << "rename 乙 甲" << int(NodeChange::LabelTaken) << before;
        // A module's label must be unique across the whole tree, so B cannot become 甲 even though
        // 甲 is in App.
        QTest::newRow("rename of a module to a label of another program") << "rename B 甲" << int(NodeChange::LabelTaken)
                                                                            << before;
        // 乙 still hangs under 甲, so the delete is refused and nothing changes.
        QTest::newRow("delete of a node with an item") << "delete 甲" << int(NodeChange::HasChildren) << before;
        // A second 甲 of App stays, and 乙 under it.
        QTest::newRow("delete of a node whose twin takes its item") << "twin, delete 甲" << int(NodeChange::Done) << before;
        // 乙 has no items, so its row is removed and the other three remain.
        QTest::newRow("delete of a leaf") << "delete 乙" << int(NodeChange::Done) << QStringList{"App>-,App", "B>-,B", "甲>App,App"};
        QTest::newRow("delete of a node deleted") << "delete gone" << int(NodeChange::Gone) << before;
    }
    void treeChangesCheckedAsStored() {
        QFETCH(QString, change);
        QFETCH(int, outcome);
        QFETCH(QStringList, stored);
        TestDb db;
        QHash<QString, qint64> id;
        id["App"] = Module(db, "App", "App", QVariant(), "App");
        id["B"] = Module(db, "B", "B", QVariant(), "B");
        id["甲"] = Module(db, "甲", "甲", "App", "App");
        id["乙"] = Module(db, "乙", "乙", "甲", "App");
        id["gone"] = Module(db, "丁", "丁", "App", "App");
        // The deleted node's UniqueID is kept, so that the cases "under gone" and "delete gone"
        // act on a node that is no longer stored.
        db.Exec("DELETE FROM ApplicationModule WHERE UniqueID = ?", {id["gone"]});   // another console
        QStringList words = change.split(' ');
        // "twin," first stores a second 甲 of App. The delete then acts on the first 甲, and the
        // twin keeps 乙 under it, so the stored tree equals the one before.
        if (words.first() == "twin,") {
            Module(db, "甲", "甲", "App", "App");
            words.removeFirst();
        }
        NodeChange done = NodeChange::Done;
        // The change is parsed by position: "module L", "item L under P" (P is at index 3),
        // "rename A B" or "delete A". Names are mapped to UniqueIDs through id.
        if (words[0] == "module") done = AddModule(words[1]).change;
        else if (words[0] == "item") done = AddMenuItem(words[1], id[words[3]]).change;
        else if (words[0] == "rename") done = ModuleNodeAsRead::Rename(id[words[1]], words[2]);
        else done = ModuleNodeAsRead::Delete(id[words[1]]);
        QCOMPARE(int(done), outcome);
        QStringList rows;
        // Reads every stored row back in the same label>superior,program form as the data.
        for (const QSqlRecord& r : db.Rows("SELECT ApplicationModuleID, SuperiorModuleID, Memo FROM ApplicationModule"))
            rows << r.value(0).toString() + '>' + (r.value(1).isNull() ? QString("-") : r.value(1).toString()) + ',' +
                        r.value(2).toString();
        rows.sort();
        QCOMPARE(rows, stored);
    }

    // ---- another administrator at the same time ----

    // Group 01 as the window read it (a description with CR LF, level 2), then another
    // administrator's statement, then the window's save of what its boxes hold (the
    // description as a text box gives it back, with LF): what is stored afterwards.
    void groupSavedOverWhatWasRead_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("before");  // run before the window reads the group
        QTest::addColumn<QString>("other");   // run after it
        QTest::addColumn<QStringList>("now"); // name, description, level as the boxes hold them
        QTest::addColumn<GroupSave>("outcome");
        QTest::addColumn<QString>("stored");  // GroupName|Memo|FileLevel|CzyDH; empty: no row
        // The stored form of the memo, with CR LF, followed by its level. A stored value of "A" in
        // CzyDH means the row was not written by this save. "8001" means it was.
        const QString crlf = QStringLiteral("一行\r\n二行|2");
        // What the window shows: the text box gives the memo back with LF only.
        const QStringList shown{"管理组", "一行\n二行", "2"};
        // Each case runs on the embedded connection and again through ODBC, and must give the same
        // result on both.
        for (bool odbc : {false, true}) {
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QString(what) + (odbc ? ", ODBC" : ", embedded")));
            };
            // LF against the stored CR LF still counts as unchanged, so nothing is written and the
            // operator stays "A".
            row("nothing typed: nothing written, CR LF kept")
                << odbc << QString() << QString() << shown << GroupSave::Unchanged << "管理组|" + crlf + "|A";
            // Only the field the user changed is written. The other administrator's memo and level
            // 5 stay, and the operator becomes 8001.
            row("the name typed: another's description and level stay")
                << odbc << QString() << "UPDATE [Group] SET Memo = '他的', FileLevel = 5 WHERE GroupID = '01'"
                << QStringList{"新名", shown[1], "2"} << GroupSave::Saved << "新名|他的|5|8001";
            // The name the user changed was changed by the other administrator meanwhile, so the
            // whole save is refused.
            row("the name typed over another's name")
                << odbc << QString() << "UPDATE [Group] SET GroupName = '他名' WHERE GroupID = '01'"
                << QStringList{"新名", shown[1], "2"} << GroupSave::ChangedMeanwhile << "他名|" + crlf + "|A";
            // A conflict on the level also stops the name from being written.
            row("the level typed over another's level, the name typed too")
                << odbc << QString() << "UPDATE [Group] SET FileLevel = 5 WHERE GroupID = '01'"
                << QStringList{"新名", shown[1], "3"} << GroupSave::ChangedMeanwhile << "管理组|一行\r\n二行|5|A";
            // The stored name already equals the typed one. The result is Saved, yet the operator
            // stays "A", so no write was made.
            row("both typed the same name") << odbc << QString() << "UPDATE [Group] SET GroupName = '新名' WHERE GroupID = '01'"
                                            << QStringList{"新名", shown[1], "2"} << GroupSave::Saved << "新名|" + crlf + "|A";
            // The typed memo is trimmed and its LF turned back into CR LF before it is stored.
            row("a description typed: stored trimmed with CR LF")
                << odbc << QString() << QString() << QStringList{"管理组", "一行\n三行 ", "2"} << GroupSave::Saved
                << "管理组|一行\r\n三行|2|8001";
            // A NULL level shown as 0 and left as 0 is not a change, so the level stays NULL.
            row("no level stored, shown as 0, nothing typed: stays none")
                << odbc << "UPDATE [Group] SET FileLevel = NULL WHERE GroupID = '01'" << QString()
                << QStringList{"管理组", shown[1], "0"} << GroupSave::Unchanged << "管理组|一行\r\n二行||A";
            // Another group took the name meanwhile. The save reports NameTaken and writes
            // nothing.
            row("the name typed is another group's now")
                << odbc << QString() << "UPDATE [Group] SET GroupName = '新名' WHERE GroupID = '02'"
                << QStringList{"新名", shown[1], "2"} << GroupSave::NameTaken << "管理组|" + crlf + "|A";
            row("the group deleted") << odbc << QString() << "DELETE FROM [Group] WHERE GroupID = '01'"
                                     << QStringList{"新名", shown[1], "2"} << GroupSave::Gone << QString();
        }
    }
    void groupSavedOverWhatWasRead() {
        QFETCH(bool, odbc);
        QFETCH(QString, before);
        QFETCH(QString, other);
        QFETCH(QStringList, now);
        QFETCH(GroupSave, outcome);
        QFETCH(QString, stored);
        TestDb db;
        db.Exec("INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel, CzyDH) VALUES ('01', '管理组', ?, 2, 'A')",
                {QStringLiteral("一行\r\n二行")});
        Group(db, "02", "财务组");
        // Switches the test database to the ODBC connection before any read, so the read and the
        // save both go through it.
        if (odbc) ConnectThroughOdbc(db);
        if (!before.isEmpty()) db.Exec(before);
        const qint64 id = db.Value("SELECT UniqueID FROM [Group] WHERE GroupID = '01'").toLongLong();
        const std::optional<GroupRow> read = GroupByUniqueId(id);
        QVERIFY(read);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        // Saves under number 01 with the three box values. The outcome and the stored row are then
        // checked.
        QCOMPARE(UpdateGroup(*read, {"01", now[0], now[1], now[2]}), outcome);
        const QList<QSqlRecord> rows = db.Rows("SELECT GroupName, Memo, FileLevel, CzyDH FROM [Group] WHERE GroupID = '01'");
        QStringList cells;
        for (const QSqlRecord& r : rows)
            for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QString() : r.value(i).toString());
        QCOMPARE(cells.join('|'), stored);
    }

    // Group 01 read with P1 and P2 bound; another administrator then changes its positions;
    // the window's save of what the user added and took away.
    void bindingsSavedAsTheUsersDifference_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("now");      // the codes the list holds when saved
        QTest::addColumn<UnderGroup>("outcome");
        QTest::addColumn<QStringList>("stored");   // 01's positions afterwards
        // Only the user's difference is written. The user added P3 here, so P9, bound by another
        // administrator, is kept.
        QTest::newRow("a position another bound, never shown here, stays")
            << "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P9', 1)" << QStringList{"P1", "P2", "P3"}
            << UnderGroup::Written << QStringList{"P1", "P2", "P3", "P9"};
        // The user kept P2, so the save does not bind it again after another administrator removed
        // it.
        QTest::newRow("a position another unbound, kept here, stays unbound")
            << "DELETE FROM 岗位权限设置 WHERE 岗位代号 = 'P2'" << QStringList{"P2", "P3"} << UnderGroup::Written
            << QStringList{"P3"};
        // P3 was bound by both administrators, and the save leaves a single row for it.
        QTest::newRow("a position both bound is bound once")
            << "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P3', 1)" << QStringList{"P1", "P2", "P3"}
            << UnderGroup::Written << QStringList{"P1", "P2", "P3"};
        QTest::newRow("a position both unbound") << "DELETE FROM 岗位权限设置 WHERE 岗位代号 = 'P1'" << QStringList{"P2"}
                                                 << UnderGroup::Written << QStringList{"P2"};
        QTest::newRow("the group deleted with its positions: none stored under it")
            << "DELETE FROM [Group] WHERE GroupID = '01'; DELETE FROM 岗位权限设置 WHERE 组代号 = '01'"
            << QStringList{"P1", "P3"} << UnderGroup::GroupGone << QStringList{};
        // An added position that has since ended refuses the whole save. P1, which the user took
        // away, is still bound.
        QTest::newRow("a position added here, ended by another: nothing written")
            << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P3'" << QStringList{"P2", "P3"}
            << UnderGroup::PositionGone << QStringList{"P1", "P2"};
        // A position also counts as gone when its department has an end date.
        QTest::newRow("a position added here, its department ended by another: nothing written")
            << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'" << QStringList{"P3"}
            << UnderGroup::PositionGone << QStringList{"P1", "P2"};
        QTest::newRow("a position added here, deleted by another: nothing written")
            << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P3'" << QStringList{"P3"} << UnderGroup::PositionGone
            << QStringList{"P1", "P2"};
        // The end-date check applies only to added positions. P2 was already bound and stays
        // bound.
        QTest::newRow("a position kept here, ended by another: stays bound")
            << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P2'" << QStringList{"P1", "P2", "P3"}
            << UnderGroup::Written << QStringList{"P1", "P2", "P3"};
        // With the group gone, no binding is added or removed.
        QTest::newRow("the group deleted, its positions left: nothing touched")
            << "DELETE FROM [Group] WHERE GroupID = '01'" << QStringList{"P3"} << UnderGroup::GroupGone << QStringList{"P1", "P2"};
    }
    void bindingsSavedAsTheUsersDifference() {
        QFETCH(QString, other);
        QFETCH(QStringList, now);
        QFETCH(UnderGroup, outcome);
        QFETCH(QStringList, stored);
        TestDb db;
        Organisation(db);
        Group(db, "01", "管理组");
        Bind(db, "01", "P1");
        Bind(db, "01", "P2");
        QStringList read;
        // The codes as the window listed them become the read list passed to the save.
        for (const BoundPosition& p : BoundPositions("01")) read << p.postCode;
        QCOMPARE(read, (QStringList{"P1", "P2"}));
        OtherAdmin(db).Script(other);
        QCOMPARE(SaveBoundPositions("01", read, now), outcome);
        QStringList after;
        for (const QSqlRecord& r : db.Rows("SELECT 岗位代号 FROM 岗位权限设置 WHERE 组代号 = '01' ORDER BY 岗位代号")) after << r.value(0).toString();
        QCOMPARE(after, stored);
    }

    // A grant ticked for a group another administrator deleted adds no row; one stored
    // is not touched either.
    void grantUnderAGroupDeletedMeanwhile() {
        TestDb db;
        Group(db, "01", "管理组");
        AddGrant(db, "01", "甲", "TarnwickConsole", 1);
        const GroupRow read = *GroupByUniqueId(1);
        OtherAdmin(db).Exec("DELETE FROM [Group] WHERE GroupID = '01'");
        // Neither a tick nor an untick writes under a deleted group, so the stored grant keeps
        // Popedom 1.
        QCOMPARE(SaveGroupPrivilege("01", 1, "乙", "TarnwickConsole", true), UnderGroup::GroupGone);
        QCOMPARE(SaveGroupPrivilege("01", 1, "甲", "TarnwickConsole", false), UnderGroup::GroupGone);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
        QCOMPARE(db.Count("GroupPrivilege", "Popedom = 1"), 1);
        // Deleting it again says it was gone.
        QCOMPARE(DeleteGroup(read), GroupDelete::Gone);
        // The delete reports Gone but still removes the grant left under the number, since no
        // group holds that number now.
        QCOMPARE(db.Count("GroupPrivilege"), 0);
    }

    // A group another deleted and stored anew under its number meanwhile, with a grant and
    // a bound position: the delete of the group read leaves the new one and its rows.
    void deleteLeavesANewGroupOfTheNumber() {
        TestDb db;
        Group(db, "01", "管理组");
        const GroupRow read = *GroupByUniqueId(1);
        OtherAdmin(db).Script("DELETE FROM [Group]; INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', '新组');"
                              " INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES ('01', '甲', 'TarnwickConsole', 1);"
                              " INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('01', 'P1', 1)");
        // A new group with the number exists, so the delete reports Gone and leaves the new
        // group's grant and binding.
        QCOMPARE(DeleteGroup(read), GroupDelete::Gone);
        QCOMPARE(db.Count("[Group]", "GroupName = '新组'"), 1);
        QCOMPARE(db.Count("GroupPrivilege"), 1);
        QCOMPARE(db.Count("岗位权限设置"), 1);
    }

    // The delete goes only while the group is stored as the window shows it.
    void deleteActsOnTheGroupAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<GroupDelete>("outcome");
        QTest::newRow("unchanged") << QString() << GroupDelete::Deleted;
        // Any difference between the stored group and the one read blocks the delete: name, memo,
        // level or number.
        QTest::newRow("renamed") << "UPDATE [Group] SET GroupName = '改名组' WHERE GroupID = '01'" << GroupDelete::ChangedMeanwhile;
        QTest::newRow("description changed") << "UPDATE [Group] SET Memo = '新' WHERE GroupID = '01'" << GroupDelete::ChangedMeanwhile;
        QTest::newRow("file level changed") << "UPDATE [Group] SET FileLevel = 3 WHERE GroupID = '01'" << GroupDelete::ChangedMeanwhile;
        QTest::newRow("renumbered") << "UPDATE [Group] SET GroupID = '09' WHERE GroupID = '01'" << GroupDelete::ChangedMeanwhile;
        QTest::newRow("deleted") << "DELETE FROM [Group] WHERE GroupID = '01'" << GroupDelete::Gone;
    }
    void deleteActsOnTheGroupAsRead() {
        QFETCH(QString, other);
        QFETCH(GroupDelete, outcome);
        TestDb db;
        Group(db, "01", "管理组");
        Bind(db, "01", "P1");
        AddGrant(db, "01", "甲", "TarnwickConsole", 1);
        const GroupRow read = *GroupByUniqueId(1);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(DeleteGroup(read), outcome);
        // When the delete was blocked, the group and its single grant and binding remain.
        // Otherwise all three counts drop to 0.
        const int left = outcome == GroupDelete::ChangedMeanwhile ? 1 : 0;
        QCOMPARE(db.Count("[Group]"), left);
        // A group another deleted leaves its rows to this delete; one another changed keeps them.
        QCOMPARE(db.Count("GroupPrivilege"), left);
        QCOMPARE(db.Count("岗位权限设置"), left);
    }
};

// Creates the application object and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestRoleData)
#include "tst_roledata.moc"
