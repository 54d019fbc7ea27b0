// The data functions of the sign-off flows, without the screen.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "approval/SignOffData.h"
#include "db/DbError.h"

#include <QLocale>

namespace {
// Department 2 in use with the positions the nodes below are given.
void Org(const TestDb& db) {
    // Four positions, P9, A, B and C, all sit under department 2 in category 01. The tests'
    // AddNode calls and node rows name these codes. nodeUnderLiveParents ends or deletes them so
    // that AddNode has a parent to refuse.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('2', '财务部');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P9', '出纳', '2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('A', '甲', '2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('B', '乙', '2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('C', '丙', '2');\n"));
}
// Builds a node as the window holds it, with only id, department 2 and post set. RemoveNode
// compares the post with the stored row, so a wrong post reads as a node changed since.
SignOffData::Node NodeRead(qint64 id, const QString& post) {
    SignOffData::Node n;
    n.id = id;
    n.dept = "2";
    n.post = post;
    return n;
}
}

// Most tests follow one pattern: build a fresh TestDb, read through SignOffData as the window
// would, run the row's statement through OtherAdmin, then make the write. Each write therefore
// meets rows that changed after they were read.
class TestSignOffData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    // Runs after every test function, so the default locale set by datesWhateverTheLocale does not
    // carry into the tests after it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Dates go in as dates whatever the client's language, and read back as the same day.
    void datesWhateverTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("US") << "en_US";
        QTest::newRow("Chinese") << "zh_CN";
    }
    void datesWhateverTheLocale() {
        QFETCH(QString, locale);
        // Changes the default locale for the whole process. The dates must still be written and
        // read as the same days, as the text comparisons below check.
        QLocale::setDefault(QLocale(locale));
        TestDb db;
        Org(db);
        SignOffData::Flow f;
        f.code = "D1";
        f.name = "日期";
        f.type = "减免签报";
        f.category = "01";
        // A leap day, so a locale that misread the date could not land on a real day by accident.
        f.setUp = QDate(2024, 2, 29);
        QCOMPARE(SignOffData::AddFlow(f), SignOffData::AddResult::Added);
        // The name passed is unchanged, so only the set-up date moves, to 2024-11-03.
        QCOMPARE(SignOffData::EditFlow(f, "日期", QDate(2024, 11, 3)), Sql::Update::Saved);
        SignOffData::Flow g = f;
        g.code = "D2";
        g.setUp = QDate(2023, 1, 31);
        QCOMPARE(SignOffData::AddFlow(g), SignOffData::AddResult::Added);
        // D2 is ended on 2024-12-01, which makes it no longer live.
        QCOMPARE(SignOffData::TerminateFlow(g, QDate(2024, 12, 1)), Sql::Update::Saved);
        // A text range over the column: "2024-11-03" falls between "2024-11-01" and "2024-12-01"
        // only if it is stored year-month-day. D2's 2023-01-31 falls outside, so exactly one row
        // counts.
        QCOMPARE(db.Count("签报流程", "设置日期 >= ? AND 设置日期 < ?", {"2024-11-01", "2024-12-01"}), 1);
        // The end date must compare equal to the plain text 2024-12-01.
        QCOMPARE(db.Count("签报流程", "终止日期 = ?", {"2024-12-01"}), 1);
        // D2 is ended, so only D1 should be listed; the single row checked below is D1.
        const QList<SignOffData::Flow> live = SignOffData::LoadFlows("减免签报");
        QCOMPARE(live.size(), 1);
        QCOMPARE(live[0].setUp, QDate(2024, 11, 3));
        // A flow that was never ended reads back with an invalid end date.
        QVERIFY(!live[0].ended.isValid());
    }

    // A new flow takes its department category from the live ones the list offers: one
    // another ended or deleted since is not written; one renamed, or stored with its code
    // in another form the list shows the same, is.
    void aNewFlowUnderALiveCategory_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        // The enum values go through the table as int and are compared as int.
        const int added = int(SignOffData::AddResult::Added), gone = int(SignOffData::AddResult::CategoryGone);
        // A null string means no statement from another, so the category is used as read.
        QTest::newRow("as read") << QString() << added;
        // The category keeps code 01 and stays in use, so a new name alone must not refuse the
        // add.
        QTest::newRow("renamed") << "UPDATE 职能部门类别 SET 部门类别名称 = '本部' WHERE 部门类别代号 = '01'" << added;
        // An end date on the category takes it out of use, so AddFlow answers CategoryGone.
        QTest::newRow("ended") << "UPDATE 职能部门类别 SET 终止日期 = '2024-01-01' WHERE 部门类别代号 = '01'" << gone;
        QTest::newRow("deleted") << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '01'" << gone;
    }
    void aNewFlowUnderALiveCategory() {
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        Org(db);
        // Only rows that carry a statement run one.
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        SignOffData::Flow f;
        f.code = "N1";
        f.name = "新流程";
        f.type = "减免签报";
        f.category = "01";
        f.setUp = QDate(2024, 3, 5);
        QCOMPARE(int(SignOffData::AddFlow(f)), result);
        // A refused add writes no flow at all, so the count is 0 unless the result is Added.
        QCOMPARE(db.Count("签报流程"), result == int(SignOffData::AddResult::Added) ? 1 : 0);
    }

    // Writes that must find their flow report a flow that has gone.
    void goneFlowIsAnError() {
        // The database is empty, with no Org call, so ID 42 and node 1 exist nowhere.
        TestDb db;
        SignOffData::Flow gone;
        gone.id = 42;
        gone.code = "无";
        QCOMPARE(SignOffData::EditFlow(gone, "无", QDate(2024, 1, 1)), Sql::Update::Gone);
        QCOMPARE(SignOffData::TerminateFlow(gone, QDate(2024, 1, 1)), Sql::Update::Gone);
        // DeleteFlow takes the nodes read with the flow; here there are none.
        QCOMPARE(SignOffData::DeleteFlow(gone, {}), Sql::Update::Gone);
        QCOMPARE(SignOffData::RemoveNode(42, "无", NodeRead(1, "P9")), SignOffData::NodeRemove::FlowGone);
        // The list read and the new order are both {1}. The refusal is reported through the
        // flowGone flag of the returned struct.
        QVERIFY(SignOffData::SaveOrder(42, "无", {1}, {1}).flowGone);
    }

    // Flow TZ01 (ID 1) with node P1 read by the window; then another deleted it and stored a
    // new flow TZ01 with node P2 (or did not). Each write of the window acts on the flow it
    // read only: the new flow and its node stay as the other stored them.
    void writesActOnTheFlowRead_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("replaced");
        // An empty end date leaves a trailing colon: "TZ01:2:" is the other's flow, ID 2, still
        // live.
        QTest::addColumn<QString>("flows");  // the flows stored after: code:ID:终止日期
        QTest::addColumn<QStringList>("nodes");  // TZ01's nodes after, as position:顺序
        // One replaced row per action. In every one, the other's flow with ID 2 and its node P2 at
        // order 1 must come through untouched.
        for (const char* action : {"delete", "end", "add node", "remove node", "order"}) {
            QTest::addRow("%s, another's new flow of the code", action)
                << action << true << "TZ01:2:" << QStringList{"P2:1"};
        }
        // Deleting the flow read takes its node with it.
        QTest::newRow("delete, the flow read") << "delete" << false << "" << QStringList{};
        QTest::newRow("end, the flow read") << "end" << false << "TZ01:1:2024-06-30" << QStringList{"P1:1"};
        // P9 goes after P1, at order 2.
        QTest::newRow("add node, the flow read") << "add node" << false << "TZ01:1:" << QStringList{"P1:1", "P9:2"};
        QTest::newRow("remove node, the flow read") << "remove node" << false << "TZ01:1:" << QStringList{};
    }
    void writesActOnTheFlowRead() {
        QFETCH(QString, action);
        QFETCH(bool, replaced);
        TestDb db;
        Org(db);
        db.Script(QStringLiteral(
            "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('TZ01', '一号', '减免签报', '01', '2023-01-01');\n"
            "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('TZ01', '2', 'P1', 1);\n"));
        // value(0) yields a default flow on an empty list. The ID check below confirms the row was
        // really read.
        const SignOffData::Flow read = SignOffData::LoadFlows("减免签报").value(0);
        QCOMPARE(read.id, 1);
        const QList<SignOffData::Node> nodesRead = SignOffData::LoadNodes("TZ01");
        // The ID of node P1, the one the window listed.
        const qint64 node = nodesRead.value(0).id;
        // The other clears both tables and stores a new TZ01 with the same code but a new ID. Only
        // the ID tells the two flows apart.
        if (replaced)
            OtherAdmin(db).Script(
                "DELETE FROM 签报流程; DELETE FROM 签报流程设置;"
                " INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('TZ01', '新', '减免签报', '01', '2024-01-01');"
                " INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('TZ01', '2', 'P2', 1)");
        if (action == "delete") {
            QCOMPARE(SignOffData::DeleteFlow(read, nodesRead), replaced ? Sql::Update::Gone : Sql::Update::Saved);
        } else if (action == "end") {
            QCOMPARE(SignOffData::TerminateFlow(read, QDate(2024, 6, 30)), replaced ? Sql::Update::Gone : Sql::Update::Saved);
        } else if (action == "add node") {
            QCOMPARE(SignOffData::AddNode(read.id, read.code, "减免签报", "2", "P9").result,
                     replaced ? SignOffData::NodeResult::FlowGone : SignOffData::NodeResult::Added);
        } else if (action == "remove node") {
            // When replaced, node + 1 and P2 point at the other's node, so a refusal there must
            // come from the flow ID 1 read, not from the node lookup.
            QCOMPARE(SignOffData::RemoveNode(read.id, read.code, NodeRead(replaced ? node + 1 : node, replaced ? "P2" : "P1")),
                     replaced ? SignOffData::NodeRemove::FlowGone : SignOffData::NodeRemove::Removed);
        } else {
            // The list read and the order are both the single node read; flowGone must be set
            // exactly when the flow was replaced.
            QVERIFY(SignOffData::SaveOrder(read.id, read.code, {node}, {node}).flowGone == replaced);
        }
        QStringList flows;
        for (const QSqlRecord& r : db.Rows("SELECT 流程代号, ID, 终止日期 FROM 签报流程 ORDER BY ID"))
            flows << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString().left(10)}.join(':');
        QTEST(flows.join(','), "flows");
        QStringList nodes;
        // Ordering by ID after the order column keeps the output fixed when two nodes share an
        // order number.
        for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 顺序 FROM 签报流程设置 WHERE 流程代号 = 'TZ01' ORDER BY 顺序, ID"))
            nodes << r.value(0).toString() + ':' + r.value(1).toString();
        QTEST(nodes, "nodes");
    }

    // A node whose department or position row is gone is still read, named by its code.
    void nodeNames_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("deptName");
        QTest::addColumn<QString>("postName");
        QTest::addColumn<QString>("holder");
        QTest::newRow("both present") << "2" << "P1" << "财务部" << "会计" << "张三";
        // P2 has no holder code, so the holder reads empty.
        QTest::newRow("vacant position") << "2" << "P2" << "财务部" << "出纳" << "";
        // P3's holder code E9 has no row in the staff table, so the holder reads empty while the
        // position name stays.
        QTest::newRow("holder not in the archive") << "2" << "P3" << "财务部" << "主管" << "";
        // No position PX exists, so its name falls back to the code while the department name is
        // still found.
        QTest::newRow("position gone") << "2" << "PX" << "财务部" << "PX" << "";
        // The department name falls back to DX. P1 is still named, with its holder, so the
        // position is looked up by its code, apart from the node's department.
        QTest::newRow("department gone") << "DX" << "P1" << "DX" << "会计" << "张三";
    }
    void nodeNames() {
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QString, deptName);
        QFETCH(QString, postName);
        QFETCH(QString, holder);
        TestDb db;
        // This test builds its own organisation, with holders, instead of calling Org.
        db.Script(QStringLiteral(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('2', '财务部');\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P1', '会计', '2', 'E1');\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出纳', '2');\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P3', '主管', '2', 'E9');\n"
            "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E1', '张三');\n"
            "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F', '一号', '减免签报', '01', '2023-01-01');\n"));
        // The row's department and position are bound, so missing codes can be stored as they
        // stand.
        db.Exec("INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F', ?, ?, 1)", {dept, post});
        const QList<SignOffData::Node> nodes = SignOffData::LoadNodes("F");
        QCOMPARE(nodes.size(), 1);
        QCOMPARE(nodes[0].dept, dept);
        QCOMPARE(nodes[0].post, post);
        QCOMPARE(nodes[0].deptName, deptName);
        QCOMPARE(nodes[0].postName, postName);
        QCOMPARE(nodes[0].holder, holder);
        // The order column is read back as stored.
        QCOMPARE(nodes[0].order, 1);
    }

    // Another console changed flow F1 after the window listed it: the save writes what the
    // user changed and leaves the rest as the other stored it; a name both changed refuses
    // the save with nothing written; a flow removed is gone.
    void editOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");   // the other's statement
        QTest::addColumn<QString>("typed");   // name or date
        QTest::addColumn<int>("outcome");
        // An empty string here means no flow is left.
        QTest::addColumn<QString>("stored");  // 流程名称|设置日期 afterwards
        // The other changed only the name and the user only the date: both changes must stand.
        QTest::newRow("another's name stays, the date typed is written")
            << "UPDATE 签报流程 SET 流程名称 = '他名'" << "date" << int(Sql::Update::Saved) << "他名|2024-05-01";
        // Both sides changed the name. The whole save is refused, so the user's date is not
        // written either and stays 2023-01-01.
        QTest::newRow("a name typed over another's") << "UPDATE 签报流程 SET 流程名称 = '他名'" << "name"
                                                     << int(Sql::Update::ChangedMeanwhile) << "他名|2023-01-01";
        QTest::newRow("the flow removed") << "DELETE FROM 签报流程" << "name" << int(Sql::Update::Gone) << "";
    }
    void editOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        TestDb db;
        db.Exec("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01')");
        const SignOffData::Flow read = SignOffData::LoadFlows("减免签报").value(0);
        // Every row carries a statement, so this runs without the empty check used elsewhere.
        OtherAdmin(db).Exec(other);
        // Only the field named by typed differs from what was read; the other is passed as read,
        // so EditFlow sees it as unchanged.
        QTEST(int(SignOffData::EditFlow(read, typed == "name" ? QStringLiteral("我名") : read.name,
                                        typed == "date" ? QDate(2024, 5, 1) : read.setUp)),
              "outcome");
        // An empty result gives an empty record, which maps to an empty string.
        const QSqlRecord r = db.Rows("SELECT 流程名称, 设置日期 FROM 签报流程").value(0);
        QTEST(r.isEmpty() ? QString() : r.value(0).toString() + '|' + r.value(1).toString().left(10), "stored");
    }

    // Ending a flow another ended or removed after the window listed it: nothing written.
    void terminateOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");  // 终止日期 afterwards ("-": no flow)
        QTest::newRow("live as listed") << "" << int(Sql::Update::Saved) << "2024-06-30";
        // Another's end date stays, and the user's 2024-06-30 is not written.
        QTest::newRow("ended by another") << "UPDATE 签报流程 SET 终止日期 = '2024-01-31'" << int(Sql::Update::ChangedMeanwhile)
                                          << "2024-01-31";
        QTest::newRow("removed by another") << "DELETE FROM 签报流程" << int(Sql::Update::Gone) << "-";
        // Unlike EditFlow, ending is refused for any change to the name or set-up date, and the
        // end date stays null.
        QTest::newRow("renamed by another") << "UPDATE 签报流程 SET 流程名称 = '他名'" << int(Sql::Update::ChangedMeanwhile) << "";
        QTest::newRow("set-up date changed by another")
            << "UPDATE 签报流程 SET 设置日期 = '2023-05-05'" << int(Sql::Update::ChangedMeanwhile) << "";
    }
    void terminateOverWhatWasRead() {
        QFETCH(QString, other);
        TestDb db;
        db.Exec("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01')");
        const SignOffData::Flow read = SignOffData::LoadFlows("减免签报").value(0);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QTEST(int(SignOffData::TerminateFlow(read, QDate(2024, 6, 30))), "outcome");
        const QList<QSqlRecord> rows = db.Rows("SELECT 终止日期 FROM 签报流程");
        QTEST(rows.isEmpty() ? QString("-") : rows[0].value(0).toString().left(10), "stored");
    }

    // "←" and "OK" over nodes another added or removed after the window listed A1 B2 C3:
    // the other's nodes stay where the other left them, the numbers run 1 … n.
    void nodesOverAnotherAdministrator_data() {
        QTest::addColumn<QString>("other");       // the other's statements
        QTest::addColumn<QString>("action");      // "remove B" or "order C A B"
        // A node's removal result is the NodeRemove value. For the order, the flags are encoded
        // with flowGone first, then changedMeanwhile, then listChanged.
        QTest::addColumn<int>("result");          // NodeRemove, or for the order 1 = flow gone, 2 = list changed, 0 = as listed,
                                                  // 3 = both moved: refused
        QTest::addColumn<QStringList>("stored");  // the flow's nodes as position:顺序
        // D goes in at order 4, after C.
        const QString addD = "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'D', 4)";
        // Removes A and renumbers the others, leaving B at 1 and C at 2.
        const QString removeA = "DELETE FROM 签报流程设置 WHERE 岗位编号 = 'A'; UPDATE 签报流程设置 SET 顺序 = 顺序 - 1";
        const QString removeFlow = "DELETE FROM 签报流程; DELETE FROM 签报流程设置";
        const int removed = int(SignOffData::NodeRemove::Removed);
        // The remaining nodes are renumbered: C moves from 3 to 2.
        QTest::newRow("remove, as listed") << "" << "remove B" << removed << QStringList{"A:1", "C:2"};
        QTest::newRow("remove, a node added by another") << addD << "remove B" << removed << QStringList{"A:1", "C:2", "D:3"};
        // After the other's change B is at 1 and C at 2; removing B leaves C at 1.
        QTest::newRow("remove, another removed A") << removeA << "remove B" << removed << QStringList{"C:1"};
        // B is already gone, so nothing is written and C keeps the 3 the other left.
        QTest::newRow("remove, another removed B") << "DELETE FROM 签报流程设置 WHERE 岗位编号 = 'B'" << "remove B"
                                                   << int(SignOffData::NodeRemove::NodeGone) << QStringList{"A:1", "C:3"};
        QTest::newRow("remove, the flow removed") << removeFlow << "remove B" << int(SignOffData::NodeRemove::FlowGone)
                                                  << QStringList{};
        // The node ID still exists but now holds P9, not the B read, so it is kept and nothing
        // moves.
        QTest::newRow("remove, another re-pointed B to P9") << "UPDATE 签报流程设置 SET 岗位编号 = 'P9' WHERE 岗位编号 = 'B'"
                                                          << "remove B" << int(SignOffData::NodeRemove::NodeChanged)
                                                          << QStringList{"A:1", "P9:2", "C:3"};
        QTest::newRow("order, as listed") << "" << "order C A B" << 0 << QStringList{"C:1", "A:2", "B:3"};
        // The three nodes read take the user's order and D, unknown to the window, stays after
        // them at 4.
        QTest::newRow("order, a node added by another stays last") << addD << "order C A B" << 2
                                                                   << QStringList{"C:1", "A:2", "B:3", "D:4"};
        // With A gone, the user's C A B becomes C at 1 and B at 2.
        QTest::newRow("order, another removed A") << removeA << "order C A B" << 2 << QStringList{"C:1", "B:2"};
        QTest::newRow("order, the flow removed") << removeFlow << "order C A B" << 1 << QStringList{};
        // The user's moves over the stored order: refused when another moved nodes to an
        // order other than the user's.
        const QString swapAB = "UPDATE 签报流程设置 SET 顺序 = 3 - 顺序 WHERE 岗位编号 IN ('A', 'B')";
        // Another moved A and B and the user also moved nodes, to a different order, so nothing is
        // written.
        QTest::newRow("order, another moved nodes") << swapAB << "order C A B" << 3 << QStringList{"B:1", "A:2", "C:3"};
        // Another reached the user's own order. The save is not refused, but it reports a changed
        // list.
        QTest::newRow("order, another made the same order")
            << "UPDATE 签报流程设置 SET 顺序 = CASE 岗位编号 WHEN 'C' THEN 1 WHEN 'A' THEN 2 ELSE 3 END" << "order C A B" << 2
            << QStringList{"C:1", "A:2", "B:3"};
        // The user moved nothing, so the other's B A C stands and only the changed list is
        // reported.
        QTest::newRow("order left as read, another moved nodes") << swapAB << "order A B C" << 2 << QStringList{"B:1", "A:2", "C:3"};
        // Nodes moved on both sides are refused, even though D was added as well; B1 A2 C3 D4
        // stays.
        QTest::newRow("order, another moved nodes and added one")
            << swapAB + "; " + addD << "order A C B" << 3 << QStringList{"B:1", "A:2", "C:3", "D:4"};
        // Only an added node differs from the read, so the user's B A C is written and D keeps 4.
        QTest::newRow("order, a node added by another, the user's moves kept")
            << addD << "order B A C" << 2 << QStringList{"B:1", "A:2", "C:3", "D:4"};
    }
    void nodesOverAnotherAdministrator() {
        QFETCH(QString, other);
        QFETCH(QString, action);
        TestDb db;
        Org(db);
        db.Exec("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01')");
        // Maps each position code to the node ID AddNode returned for it.
        QHash<QString, qint64> id;
        // Flow ID 1 is the row inserted just above. The nodes go in as A1 B2 C3.
        for (const QString& p : {"A", "B", "C"}) id.insert(p, SignOffData::AddNode(1, "F1", "减免签报", "2", p).id);
        // Script is used because some statements hold several commands separated by semicolons.
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        if (action == "remove B") {
            QTEST(int(SignOffData::RemoveNode(1, "F1", NodeRead(id["B"], "B"))), "result");
        } else {
            QList<qint64> order;
            // mid(1) skips the word "order", so "order C A B" gives the IDs of C, A and B.
            for (const QString& p : action.split(' ').mid(1)) order << id[p];
            // The list as read is always A B C; only the new order varies by row.
            const SignOffData::OrderSave saved = SignOffData::SaveOrder(1, "F1", {id["A"], id["B"], id["C"]}, order);
            // Folds the flags into the numbers of the result column, testing flowGone first.
            QTEST(saved.flowGone ? 1 : saved.changedMeanwhile ? 3 : saved.listChanged ? 2 : 0, "result");
        }
        QStringList stored;
        for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 顺序 FROM 签报流程设置 WHERE 流程代号 = 'F1' ORDER BY 顺序, ID"))
            stored << r.value(0).toString() + ':' + r.value(1).toString();
        QTEST(stored, "stored");
    }

    // A node goes after the nodes stored when it is added (another may have added one
    // since the window listed them), and only under a flow that is stored.
    void nodeAddedAfterTheStoredNodes_data() {
        QTest::addColumn<QString>("other");  // the other's statement
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("stored");  // the flow's nodes as position:顺序
        // With P3 stored at 3, P9 must take 4 rather than the 3 counted from the two nodes read.
        QTest::newRow("after a node another added")
            << "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'P3', 3)" << int(SignOffData::NodeResult::Added)
            << QStringList{"P1:1", "P2:2", "P3:3", "P9:4"};
        // Only the flow row is deleted, so its nodes stay as they were and no P9 is added.
        QTest::newRow("the flow removed") << "DELETE FROM 签报流程 WHERE 流程代号 = 'F1'" << int(SignOffData::NodeResult::FlowGone)
                                          << QStringList{"P1:1", "P2:2"};
    }
    void nodeAddedAfterTheStoredNodes() {
        QFETCH(QString, other);
        TestDb db;
        Org(db);
        db.Script(QStringLiteral(
            "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01');\n"
            "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'P1', 1);\n"
            "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'P2', 2);\n"));
        // Every row carries a statement, so it runs unconditionally.
        OtherAdmin(db).Exec(other);
        const SignOffData::NodeAdd added = SignOffData::AddNode(1, "F1", "减免签报", "2", "P9");
        QTEST(int(added.result), "result");
        QStringList stored;
        for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 顺序 FROM 签报流程设置 WHERE 流程代号 = 'F1' ORDER BY 顺序, ID"))
            stored << r.value(0).toString() + ':' + r.value(1).toString();
        QTEST(stored, "stored");
        // The order is one past the highest stored: P3's 3 plus one gives 4.
        if (added.result == SignOffData::NodeResult::Added) QCOMPARE(added.order, 4);
    }

    // A node is written only under a department and position in use: one another ended or
    // deleted since the pick writes nothing.
    void nodeUnderLiveParents_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::newRow("both in use") << "" << int(SignOffData::NodeResult::Added);
        // Department 2 is the only department row, so this ends it.
        QTest::newRow("department ended") << "UPDATE 职能部门new SET 终止日期 = '2024-01-01'" << int(SignOffData::NodeResult::DepartmentGone);
        QTest::newRow("department deleted") << "DELETE FROM 职能部门new" << int(SignOffData::NodeResult::DepartmentGone);
        // Only P9 is ended; A, B and C stay in use.
        QTest::newRow("position ended") << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P9'"
                                        << int(SignOffData::NodeResult::PositionGone);
        QTest::newRow("position deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P9'" << int(SignOffData::NodeResult::PositionGone);
    }
    void nodeUnderLiveParents() {
        QFETCH(QString, other);
        TestDb db;
        Org(db);
        db.Exec("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01')");
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QTEST(int(SignOffData::AddNode(1, "F1", "减免签报", "2", "P9").result), "result");
        // Every row with a statement expects a refusal, so a node is stored only when none ran.
        QCOMPARE(db.Count("签报流程设置"), other.isEmpty() ? 1 : 0);
    }

    // A flow is deleted with its nodes only as the window read them both: one another
    // renamed or ended, or whose nodes another added, re-pointed, moved or removed, stays
    // whole.
    void deleteFlowAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::newRow("as read") << "" << int(Sql::Update::Saved);
        QTest::newRow("renamed") << "UPDATE 签报流程 SET 流程名称 = '他名'" << int(Sql::Update::ChangedMeanwhile);
        QTest::newRow("ended") << "UPDATE 签报流程 SET 终止日期 = '2024-01-01'" << int(Sql::Update::ChangedMeanwhile);
        // C goes in at 3; the window read only A and B.
        QTest::newRow("a node added") << "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'C', 3)"
                                      << int(Sql::Update::ChangedMeanwhile);
        QTest::newRow("a node re-pointed") << "UPDATE 签报流程设置 SET 岗位编号 = 'C' WHERE 岗位编号 = 'B'" << int(Sql::Update::ChangedMeanwhile);
        // Swaps A and B: 3 − 1 = 2 and 3 − 2 = 1.
        QTest::newRow("nodes moved") << "UPDATE 签报流程设置 SET 顺序 = 3 - 顺序" << int(Sql::Update::ChangedMeanwhile);
        QTest::newRow("a node removed") << "DELETE FROM 签报流程设置 WHERE 岗位编号 = 'B'" << int(Sql::Update::ChangedMeanwhile);
        // Only the flow row goes, so its two nodes remain and the result is Gone.
        QTest::newRow("the flow removed") << "DELETE FROM 签报流程" << int(Sql::Update::Gone);
    }
    void deleteFlowAsRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        TestDb db;
        Org(db);
        db.Script(QStringLiteral(
            "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01');\n"
            "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'A', 1);\n"
            "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'B', 2);\n"));
        // The flow and its nodes are both read before the other's change, as the window lists
        // them.
        const SignOffData::Flow read = SignOffData::LoadFlows("减免签报").value(0);
        const QList<SignOffData::Node> nodes = SignOffData::LoadNodes("F1");
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        // Records whether the flow row still exists after the other's change: one entry or none.
        const QStringList flowsBefore = db.Count("签报流程") ? QStringList{"F1"} : QStringList{};
        // Node count after the other's change, to check nothing is removed when the delete is
        // refused.
        const int nodesBefore = db.Count("签报流程设置");
        QCOMPARE(int(SignOffData::DeleteFlow(read, nodes)), outcome);
        const bool deleted = outcome == int(Sql::Update::Saved);
        // A refused delete writes nothing: counts stay as they were before the call, with no flow
        // or node partly removed.
        QCOMPARE(db.Count("签报流程"), deleted ? 0 : int(flowsBefore.size()));
        QCOMPARE(db.Count("签报流程设置"), deleted ? 0 : nodesBefore);
    }
};

// Generates main() to run every private slot, once per data row; the .moc include after it
// supplies the meta-object code for the Q_OBJECT class declared in this source file.
QTEST_MAIN(TestSignOffData)
#include "tst_signoffdata.moc"
