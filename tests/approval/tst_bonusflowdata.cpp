// Bonus approval flows and steps without widgets: generated flow codes, submitting
// departments (one flow per department, by code), step numbers from stored numbers.
#include "OtherAdmin.h"
#include "tst_bonusfixture.h"

#include "approval/BonusFlowData.h"
#include "db/Sql.h"

using namespace BonusFlowData;

namespace {
const QString kFlow = QStringLiteral("JL-000001");
const QString kOther = QStringLiteral("JL-000002");

// Steps of kFlow given as letter + stored number ("A1 B2 H3"); H names a position that
// does not exist. kOther always holds X1 and Y2. Returns letter -> ID.
QHash<QString, qint64> LoadSteps(const TestDb& db, const QString& steps) {
    // Flows are inserted first: kFlow with serial 1 and kOther with serial 2. Each token such as
    // "B3" then inserts step number 3 with department 01 and position P1 (PX for H). Its ID is
    // read back as MAX(ID) right after the insert.
    LoadBonusFlows(db, {kFlow + "#1=", kOther + "#2="});
    QHash<QString, qint64> ids;
    auto add = [&](const QString& flow, const QString& token) {
        const QString letter = token.left(1);
        db.Exec("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES (?, ?, ?, ?)",
                {flow, token.mid(1).toInt(), "01", letter == "H" ? "PX" : "P1"});
        ids.insert(letter, db.Value("SELECT MAX(ID) FROM 奖金类审批流程详细").toLongLong());
    };
    // SkipEmptyParts lets "" mean that kFlow has no steps.
    for (const QString& t : steps.split(' ', Qt::SkipEmptyParts)) add(kFlow, t);
    // kOther's steps X1 and Y2 are the same in every test, so each test can check that actions on
    // kFlow leave them as "X1 Y2".
    add(kOther, "X1");
    add(kOther, "Y2");
    return ids;
}

// A flow as the window lists it.
Flow ReadFlow(qint64 id) {
    for (const Flow& f : LoadFlows())
        if (f.id == id) return f;
    // Returns a default Flow when no listed flow has that ID.
    return {};
}

// A step of kFlow as the window lists it (only its key when the list does not show it).
Step Listed(qint64 id) {
    for (const Step& s : BonusFlowData::LoadSteps(kFlow))
        if (s.id == id) return s;
    // A step the list does not show (H, or one already gone) comes back with only its ID set and
    // every other field defaulted.
    Step none;
    none.id = id;
    return none;
}

// The stored steps of a flow as letter + number, by number; N is a step added since.
QString StoredSteps(const TestDb& db, const QHash<QString, qint64>& ids, const QString& flow) {
    QStringList out;
    for (const auto& r : db.Rows("SELECT ID, 序 FROM 奖金类审批流程详细 WHERE 编号 = ? ORDER BY 序, ID", {flow}))
        out << ids.key(r.value(0).toLongLong(), "N") + r.value(1).toString();
    return out.join(' ');
}
}

class TestBonusFlowData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void saveFlow_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("flow");           // "" = a new flow
        QTest::addColumn<QStringList>("read");       // the departments the panel showed ticked
        QTest::addColumn<QStringList>("departments");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("conflict");       // department@flow
        QTest::addColumn<QStringList>("stored");
        // Enum results are stored as int so they can sit in a test data column.
        const int saved = int(SaveResult::Saved), taken = int(SaveResult::DepartmentTaken), gone = int(SaveResult::NotFound);
        const QStringList none;
        QTest::newRow("first flow, no department") << none << "" << none << none << saved << ""
                                                   << QStringList{"JL-000001#1=NULL"};
        QTest::newRow("departments in the given order")
            << none << "" << none << QStringList{"0102 人事部", "0101 财务部"} << saved << ""
            << QStringList{"JL-000001#1=|0102 人事部|0101 财务部"};
        // The largest serial is 41, so the next code would be JL-000042. That code is taken by a
        // flow with a NULL serial, so both code and serial move on to 43.
        QTest::newRow("code after the largest serial, bumped past a taken code")
            << QStringList{"JL-000001#41=", "JL-000042#="} << "" << none << QStringList{"01 总公司"} << saved << ""
            << QStringList{"JL-000001#41=NULL", "JL-000042#NULL=NULL", "JL-000043#43=|01 总公司"};
        // From serial 1 the codes JL-000002 and JL-000003 are both taken, so the new flow becomes
        // JL-000004 with serial 4.
        QTest::newRow("codes taken one after another")
            << QStringList{"JL-000001#1=", "JL-000002#=", "JL-000003#="} << "" << none << none << saved << ""
            << QStringList{"JL-000001#1=NULL", "JL-000002#NULL=NULL", "JL-000003#NULL=NULL", "JL-000004#4=NULL"};
        // 0101 is found in JL-000001's stored text by its code, though the name there is
        // different. The conflict is reported as code@flow and nothing is stored.
        QTest::newRow("department of another flow found by code, though renamed")
            << QStringList{"JL-000001#1=|0101 旧财务部"} << "" << none << QStringList{"01 总公司", "0101 财务部"} << taken
            << "0101@JL-000001" << QStringList{"JL-000001#1=|0101 旧财务部"};
        // Stored code 010 is not 0101: department codes are compared whole, not by prefix.
        QTest::newRow("a code that only begins alike is another department")
            << QStringList{"JL-000001#1=|010 旧部"} << "" << none << QStringList{"0101 财务部"} << saved << ""
            << QStringList{"JL-000001#1=|010 旧部", "JL-000002#2=|0101 财务部"};
        QTest::newRow("a flow keeps its own departments")
            << QStringList{"JL-000001#1=|0101 财务部"} << "JL-000001" << QStringList{"0101 财务部"}
            << QStringList{"0101 财务部", "0102 人事部"} << saved << "" << QStringList{"JL-000001#1=|0101 财务部|0102 人事部"};
        QTest::newRow("editing takes another flow's department")
            << QStringList{"JL-000001#1=|0101 财务部", "JL-000002#2=|0102 人事部"} << "JL-000002" << QStringList{"0102 人事部"}
            << QStringList{"0102 人事部", "0101 财务部"} << taken << "0101@JL-000001"
            << QStringList{"JL-000001#1=|0101 财务部", "JL-000002#2=|0102 人事部"};
        // When no departments remain, the column is set to NULL rather than an empty string.
        QTest::newRow("no department left stores null")
            << QStringList{"JL-000001#1=|0101 财务部"} << "JL-000001" << QStringList{"0101 财务部"} << none << saved << ""
            << QStringList{"JL-000001#1=NULL"};
        // A flow code that is not stored gives NotFound and creates nothing.
        QTest::newRow("a flow deleted meanwhile") << none << "JL-000009" << none << QStringList{"01 总公司"} << gone << ""
                                                  << none;
        // A quote in a name is stored as it is, so department text is bound as a value and not
        // spliced into the SQL.
        QTest::newRow("a quote in a department name")
            << none << "" << none << QStringList{"01 O'Brien's"} << saved << "" << QStringList{"JL-000001#1=|01 O'Brien's"};
        // Another administrator changed the flow's departments after the panel showed them.
        QTest::newRow("a department another added meanwhile stays")
            << QStringList{"JL-000001#1=|0101 财务部|0102 人事部"} << "JL-000001" << QStringList{"0101 财务部"}
            << QStringList{"01 总公司", "0101 财务部"} << saved << ""
            << QStringList{"JL-000001#1=|01 总公司|0101 财务部|0102 人事部"};
        // 0102 was both read and ticked, so the user left it alone. The other console's removal of
        // it therefore stands, and only 01 is added.
        QTest::newRow("a department another removed meanwhile stays removed")
            << QStringList{"JL-000001#1=|0101 财务部"} << "JL-000001" << QStringList{"0101 财务部", "0102 人事部"}
            << QStringList{"01 总公司", "0101 财务部", "0102 人事部"} << saved << ""
            << QStringList{"JL-000001#1=|01 总公司|0101 财务部"};
        // 0101 was read and is no longer ticked, so it goes. 0102 was never read, so it stays.
        QTest::newRow("a department unticked goes, another's stays")
            << QStringList{"JL-000001#1=|0101 财务部|0102 人事部"} << "JL-000001" << QStringList{"0101 财务部"} << none << saved
            << "" << QStringList{"JL-000001#1=|0102 人事部"};
        // 0199 is not in 职能部门new, so it was never read from the tree. It stays even though the
        // only read department is removed.
        QTest::newRow("a department not offered by the tree stays as stored")
            << QStringList{"JL-000001#1=|0101 财务部|0199 已撤销部"} << "JL-000001" << QStringList{"0101 财务部"} << none << saved
            << "" << QStringList{"JL-000001#1=|0199 已撤销部"};
        // 0101 is also in JL-000001, but JL-000002 kept it rather than newly ticking it, so no
        // conflict is reported.
        QTest::newRow("a department kept is not one the user took from another flow")
            << QStringList{"JL-000001#1=|0101 财务部", "JL-000002#2=|0101 财务部"} << "JL-000002" << QStringList{"0101 财务部"}
            << QStringList{"0101 财务部", "0102 人事部"} << saved << ""
            << QStringList{"JL-000001#1=|0101 财务部", "JL-000002#2=|0101 财务部|0102 人事部"};
        // A department ticked must be stored and in use (0103 has ended, 0199 is not stored).
        const int departmentGone = int(SaveResult::DepartmentGone);
        // 0103 has a 终止日期 (set in saveFlow). It yields DepartmentGone with code 0103, and no new
        // flow is created.
        QTest::newRow("a new flow with a department ended meanwhile")
            << none << "" << none << QStringList{"0101 财务部", "0103 旧部"} << departmentGone << "0103" << none;
        QTest::newRow("a department ticked that is no longer stored")
            << QStringList{"JL-000001#1=|0101 财务部"} << "JL-000001" << QStringList{"0101 财务部"}
            << QStringList{"0101 财务部", "0199 已撤销部"} << departmentGone << "0199" << QStringList{"JL-000001#1=|0101 财务部"};
        // Ticked equals read, so nothing is written. The stored text keeps its old name and has no
        // leading '|'.
        QTest::newRow("nothing changed writes nothing back")
            << QStringList{"JL-000001#1=0101 旧名"} << "JL-000001" << QStringList{"0101 财务部"} << QStringList{"0101 财务部"}
            << saved << "" << QStringList{"JL-000001#1=0101 旧名"};
    }
    void saveFlow() {
        QFETCH(QStringList, existing);
        QFETCH(QString, flow);
        QFETCH(QStringList, read);
        QFETCH(QStringList, departments);
        QFETCH(int, result);
        QFETCH(QString, conflict);
        QFETCH(QStringList, stored);
        TestDb db;
        LoadBonusOrg(db);
        // Adds department 0103, ended, for the DepartmentGone rows.
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('0103', '旧部', '2020-01-01')");
        LoadBonusFlows(db, existing);
        const FlowSave s = SaveFlow(flow, read, departments);
        QCOMPARE(int(s.result), result);
        // The conflict fields are checked only for the results that fill them.
        if (s.result == SaveResult::DepartmentTaken) QCOMPARE(s.conflict.department + '@' + s.conflict.flow, conflict);
        if (s.result == SaveResult::DepartmentGone) QCOMPARE(s.conflict.department, conflict);
        QCOMPARE(StoredBonusFlows(db), stored);
    }

    void storedDepartmentsAreListed_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("two departments") << "|01 总公司|0101 财务部" << QStringList{"01 总公司", "0101 财务部"};
        QTest::newRow("none") << "" << QStringList{};
        QTest::newRow("without the leading separator") << "01 总公司|0101 财务部" << QStringList{"01 总公司", "0101 财务部"};
    }
    void storedDepartmentsAreListed() {
        QFETCH(QString, stored);
        QFETCH(QStringList, listed);
        QCOMPARE(SplitDepartments(stored), listed);
        // Only the form with a leading '|' is joined back, because that is the form this test
        // expects JoinDepartments to produce.
        if (stored.startsWith('|')) QCOMPARE(JoinDepartments(listed), stored);
    }

    void stepNumbers_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("action");  // "add", "del B", "down B C" (B past C), "up C B"
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");
        const int ok = int(StepResult::Saved), notFound = int(StepResult::NotFound);
        QTest::newRow("add to an empty flow") << "" << "add" << ok << "N1";
        // The new number is the largest stored number (5) plus one, not the count of steps plus
        // one.
        QTest::newRow("add after the largest stored number") << "A1 B2 C5" << "add" << ok << "A1 B2 C5 N6";
        // H3 is hidden from the list but its number still counts, so the new step is 4.
        QTest::newRow("add after a step that is not listed") << "A1 B2 H3" << "add" << ok << "A1 B2 H3 N4";
        QTest::newRow("delete the second of four") << "A1 B2 C3 D4" << "del B" << ok << "A1 C2 D3";
        // Only the steps after the deleted one move down by one (5 to 4). The numbers are not
        // compacted to 1..n.
        QTest::newRow("delete renumbers by stored number") << "A1 B3 C5" << "del B" << ok << "A1 C4";
        QTest::newRow("delete the last") << "A1 B2" << "del B" << ok << "A1";
        // Z is no letter of LoadSteps, so the delete is given an ID that no step has.
        QTest::newRow("delete a step deleted meanwhile") << "A1 B2" << "del Z" << notFound << "A1 B2";
        QTest::newRow("down past the next") << "A1 B2 C3 D4" << "down B C" << ok << "A1 C2 B3 D4";
        QTest::newRow("up past the previous") << "A1 B2 C3 D4" << "up C B" << ok << "A1 C2 B3 D4";
        // A and B swap numbers across the hidden H, which keeps 2.
        QTest::newRow("down across a step that is not listed") << "A1 H2 B3" << "down A B" << ok << "B1 H2 A3";
        QTest::newRow("up across a step that is not listed") << "A1 H2 B3" << "up B A" << ok << "B1 H2 A3";
        // A move renumbers the whole flow from 1: A1 B1 C4 becomes A1 C2 B3.
        QTest::newRow("a move numbers the flow 1 to n") << "A1 B1 C4" << "down B C" << ok << "A1 C2 B3";
        // The neighbour X belongs to kOther, so the move is NotFound and nothing is written.
        QTest::newRow("past a step of another flow") << "A1 B2" << "down A X" << notFound << "A1 B2";
    }
    void stepNumbers() {
        QFETCH(QString, steps);
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(QString, after);
        TestDb db;
        LoadBonusOrg(db);
        const auto ids = LoadSteps(db, steps);
        const QStringList a = action.split(' ');
        StepResult r = StepResult::Saved;
        if (a[0] == "add") {
            const StepSave s = AddStep(kFlow, "0101", "P2");
            r = s.result;
            // The expected number is the last token of the expected list, so "N6" expects 6.
            QCOMPARE(s.number, after.split(' ').last().mid(1).toInt());
        } else if (a[0] == "del") {
            Step read;
            read.id = ids.value(a[1], 999999);
            for (const Step& listed : BonusFlowData::LoadSteps(kFlow))
                if (listed.id == read.id) read = listed;
            r = DeleteStep(kFlow, read);
        } else {
            // The moved step is passed as listed, the neighbour by its ID only. The last argument
            // is true for "up".
            r = SwapSteps(kFlow, Listed(ids.value(a[1])), ids.value(a[2]), a[0] == "up");
        }
        QCOMPARE(int(r), result);
        QCOMPARE(StoredSteps(db, ids, kFlow), after);
        QCOMPARE(StoredSteps(db, ids, kOther), QStringLiteral("X1 Y2"));
    }

    // A step is written only under a stored flow, and a department and position in use:
    // one another ended or deleted since the pick writes nothing, for a new step and for a
    // step re-pointed alike.
    void stepNeedsFlowAndPosition_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        // P3 has no holder but is stored and not ended, so a step may still point at it.
        QTest::newRow("listed") << kFlow << "P3" << "" << int(StepResult::Saved);
        QTest::newRow("no such position") << kFlow << "P9" << "" << int(StepResult::PositionGone);
        QTest::newRow("position ended") << kFlow << "P3" << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P3'"
                                        << int(StepResult::PositionGone);
        QTest::newRow("department ended") << kFlow << "P3" << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'"
                                          << int(StepResult::DepartmentGone);
        QTest::newRow("department deleted") << kFlow << "P3" << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0101'"
                                            << int(StepResult::DepartmentGone);
        QTest::newRow("no such flow") << "JL-000009" << "P3" << "" << int(StepResult::FlowGone);
    }
    void stepNeedsFlowAndPosition() {
        QFETCH(QString, flow);
        QFETCH(QString, position);
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        LoadBonusOrg(db);
        LoadBonusFlows(db, {kFlow + "#1="});
        db.Exec("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES (?, 1, '01', 'P1')", {kFlow});
        // Step 1 is read before the other console's change, the way the window would have listed
        // it, so that UpdateStep works from that read.
        const Step read = BonusFlowData::LoadSteps(kFlow).value(0);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(AddStep(flow, "0101", position).result), result);
        // Only a saved step adds a row to the one already stored.
        QCOMPARE(db.Count("奖金类审批流程详细"), result == int(StepResult::Saved) ? 2 : 1);
        if (flow != kFlow) return;
        // Re-pointing the existing step must give the same result as adding a new one.
        QCOMPARE(int(UpdateStep(read, "0101", position)), result);
        QCOMPARE(db.Count("奖金类审批流程详细", "岗位 = 'P1'"), result == int(StepResult::Saved) ? 0 : 1);
    }

    // Another console changed or removed step B of the flow after the window listed it:
    // the save writes what the user changed, leaves the rest as the other stored it,
    // refuses a position both changed, and finds a step removed gone (nothing written).
    void stepSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("otherSets");  // the other's change to step B, "" to remove it
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");     // 部门|岗位 of step B afterwards
        // The user kept the department as read and typed P2. The other console's department 0102
        // stays and P2 is written.
        QTest::newRow("another's department stays, the position typed is written")
            << "部门 = '0102'" << int(StepResult::Saved) << "0102|P2";
        // Both changed the position, so the save is refused and the other console's P4 stays.
        QTest::newRow("a position typed over another's") << "岗位 = 'P4'" << int(StepResult::ChangedMeanwhile) << "01|P4";
        QTest::newRow("the step removed") << QString() << int(StepResult::NotFound) << "";
    }
    void stepSavedOverWhatWasRead() {
        QFETCH(QString, otherSets);
        TestDb db;
        LoadBonusOrg(db);
        const auto ids = LoadSteps(db, "A1 B2");
        const Step read = BonusFlowData::LoadSteps(kFlow).value(1);
        QCOMPARE(read.id, ids.value("B"));
        OtherAdmin other(db);
        if (otherSets.isEmpty()) other.Exec("DELETE FROM 奖金类审批流程详细 WHERE ID = ?", {read.id});
        else other.Exec("UPDATE 奖金类审批流程详细 SET " + otherSets + " WHERE ID = ?", {read.id});
        // The department passed is the one read, so only the position is the user's change.
        QTEST(int(UpdateStep(read, read.department, "P2")), "result");
        const QSqlRecord r = db.Rows("SELECT 部门, 岗位 FROM 奖金类审批流程详细 WHERE ID = ?", {read.id}).value(0);
        // An empty record, meaning the row is gone, compares as "".
        QTEST(r.isEmpty() ? QString() : r.value(0).toString() + '|' + r.value(1).toString(), "stored");
        QCOMPARE(StoredSteps(db, ids, kOther), QStringLiteral("X1 Y2"));
    }

    // The window lists A B C; another console changes the flow's steps before the user's
    // move. The step moves only while it is as listed (its department and position), and
    // only past the one the list shows next to it, as it is stored now; otherwise nothing
    // is written.
    void moveOverWhatIsStored_data() {
        QTest::addColumn<QString>("otherDoes");  // the other's statements, letters for the step IDs
        QTest::addColumn<QString>("move");       // "down A B": A past B as the window shows them
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");
        const int ok = int(StepResult::Saved), meanwhile = int(StepResult::ChangedMeanwhile),
                  gone = int(StepResult::NotFound);
        // Gives B number 3 and C number 2, swapping them.
        const QString bDown = "UPDATE 奖金类审批流程详细 SET 序 = 3 WHERE ID = {B}; UPDATE 奖金类审批流程详细 SET 序 = 2 WHERE ID = {C}";
        // After the other's swap, C is stored next to A, not B, so moving A past B is refused.
        QTest::newRow("the other moved the neighbour away") << bDown << "down A B" << meanwhile << "A1 C2 B3";
        QTest::newRow("the other moved the neighbour past it") << bDown << "up C B" << meanwhile << "A1 C2 B3";
        // The other console already made the same move. It is still refused rather than treated as
        // done, and the numbers stay as the other left them.
        QTest::newRow("the other's move, then the same one") << bDown << "down B C" << meanwhile << "A1 C2 B3";
        // A new step now sits between A and B, so they are no longer neighbours and nothing moves.
        QTest::newRow("a step put between them")
            << "UPDATE 奖金类审批流程详细 SET 序 = 序 + 1 WHERE ID IN ({B}, {C}); INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位)"
               " VALUES ('JL-000001', 2, '01', 'P1')"
            << "down A B" << meanwhile << "A1 N2 B3 C4";
        // A step added at the end leaves A and B as neighbours, so the move goes through. The
        // added step N keeps its number 4.
        QTest::newRow("a step added at the end") << "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 4, '01', 'P1')"
                                                 << "down A B" << ok << "B1 A2 C3 N4";
        QTest::newRow("another step removed") << "DELETE FROM 奖金类审批流程详细 WHERE ID = {C}" << "down A B" << ok << "B1 A2";
        // A change to the neighbour's position does not block the move. Only the moved step has to
        // be as listed.
        QTest::newRow("a position changed, no move") << "UPDATE 奖金类审批流程详细 SET 岗位 = 'P4' WHERE ID = {B}" << "down A B" << ok
                                                     << "B1 A2 C3";
        // With the neighbour gone, the result is NotFound and nothing is renumbered: C keeps 3.
        QTest::newRow("the neighbour removed") << "DELETE FROM 奖金类审批流程详细 WHERE ID = {B}" << "down A B" << gone << "A1 C3";
        QTest::newRow("the moved step removed") << "DELETE FROM 奖金类审批流程详细 WHERE ID = {A}" << "down A B" << gone << "B2 C3";
        QTest::newRow("the moved step re-pointed") << "UPDATE 奖金类审批流程详细 SET 岗位 = 'P4' WHERE ID = {A}" << "down A B"
                                                   << meanwhile << "A1 B2 C3";
        // A department stored with a trailing blank counts as unchanged, so the move goes through.
        QTest::newRow("the moved step's department stored with a trailing blank: no change")
            << "UPDATE 奖金类审批流程详细 SET 部门 = '01 ' WHERE ID = {A}" << "down A B" << ok << "B1 A2 C3";
    }
    void moveOverWhatIsStored() {
        QFETCH(QString, otherDoes);
        QFETCH(QString, move);
        TestDb db;
        LoadBonusOrg(db);
        const auto ids = LoadSteps(db, "A1 B2 C3");
        // Replaces each {letter} in the statements with that step's ID.
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) otherDoes.replace('{' + it.key() + '}', QString::number(it.value()));
        const QStringList m = move.split(' ');
        // The moved step is read as listed before the other console's change.
        const Step read = Listed(ids.value(m[1]));
        OtherAdmin other(db);
        other.Script(otherDoes);
        QTEST(int(SwapSteps(kFlow, read, ids.value(m[2]), m[0] == "up")), "result");
        QTEST(StoredSteps(db, ids, kFlow), "after");
        QCOMPARE(StoredSteps(db, ids, kOther), QStringLiteral("X1 Y2"));
    }

    // Another console deleted the flow and added a new one, which took its code: the
    // user's delete of the flow listed finds it gone and leaves the new flow's steps.
    void deleteFlowGoneMeanwhileLeavesANewFlowsSteps() {
        TestDb db;
        LoadBonusOrg(db);
        const auto ids = LoadSteps(db, "A1 B2");
        const qint64 id = db.Value("SELECT ID FROM 奖金类审批流程设置 WHERE 编号 = ?", {kFlow}).toLongLong();
        const Flow read = ReadFlow(id);
        const QList<Step> steps = BonusFlowData::LoadSteps(kFlow);
        OtherAdmin other(db);
        other.Script("DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'; DELETE FROM 奖金类审批流程详细 WHERE 编号 = 'JL-000001';"
                     " INSERT INTO 奖金类审批流程设置 (编号, 流水号) VALUES ('JL-000001', 1);"
                     " INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 1, '01', 'P1')");
        // The delete matches the flow listed by its ID, not by its code, so the new flow with the
        // same code is Gone to it and keeps both its row and its step N1.
        QCOMPARE(DeleteFlow(read, steps), Sql::Update::Gone);
        QCOMPARE(StoredSteps(db, ids, kFlow), QStringLiteral("N1"));
        QCOMPARE(StoredBonusFlows(db), (QStringList{kFlow + "#1=NULL", kOther + "#2=NULL"}));
    }

    void deleteFlowTakesItsStepsOnly() {
        TestDb db;
        LoadBonusOrg(db);
        const auto ids = LoadSteps(db, "A1 B2");
        const qint64 id = db.Value("SELECT ID FROM 奖金类审批流程设置 WHERE 编号 = ?", {kFlow}).toLongLong();
        const Flow read = ReadFlow(id);
        const QList<Step> steps = BonusFlowData::LoadSteps(kFlow);
        QCOMPARE(DeleteFlow(read, steps), Sql::Update::Saved);
        QCOMPARE(StoredBonusFlows(db), QStringList{kOther + "#2=NULL"});
        // A second delete of the same read flow reports Gone rather than failing.
        QCOMPARE(DeleteFlow(read, steps), Sql::Update::Gone);  // gone meanwhile: said by the caller
        QCOMPARE(StoredSteps(db, ids, kFlow), QString());
        QCOMPARE(StoredSteps(db, ids, kOther), QStringLiteral("X1 Y2"));
    }

    // The flow is deleted with its steps only as the window listed them: another's change
    // of its departments, or of its listed steps (one added, changed, moved or removed),
    // refuses the delete and nothing goes. A step the list cannot show (H, its position
    // gone) goes with the flow, one another added too.
    void flowDeletedAsRead_data() {
        QTest::addColumn<QString>("other");  // statements, {A} {B} {H} for the step IDs
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");  // the flow's steps afterwards
        const int changed = int(Sql::Update::ChangedMeanwhile);
        QTest::newRow("as read") << "" << int(Sql::Update::Saved) << "";
        QTest::newRow("departments given meanwhile") << "UPDATE 奖金类审批流程设置 SET 提交部门 = '|0101 财务部' WHERE 编号 = 'JL-000001'"
                                                     << changed << "A1 H2 B3";
        QTest::newRow("a step added meanwhile")
            << "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 4, '0101', 'P2')" << changed << "A1 H2 B3 N4";
        QTest::newRow("a step's position changed meanwhile") << "UPDATE 奖金类审批流程详细 SET 岗位 = 'P2' WHERE ID = {B}" << changed
                                                             << "A1 H2 B3";
        QTest::newRow("a step moved meanwhile") << "UPDATE 奖金类审批流程详细 SET 序 = 4 - 序 WHERE ID IN ({A}, {B})" << changed
                                                << "B1 H2 A3";
        // A listed step that is missing refuses the delete. The hidden H and the remaining B stay.
        QTest::newRow("a step removed meanwhile") << "DELETE FROM 奖金类审批流程详细 WHERE ID = {A}" << changed << "H2 B3";
        // A step the list cannot show (position PX) does not block the delete and goes along with
        // the flow.
        QTest::newRow("a step the list cannot show added meanwhile")
            << "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 4, '01', 'PX')" << int(Sql::Update::Saved) << "";
        // Another deleted the flow alone: its steps, as listed, go after it.
        QTest::newRow("the flow removed meanwhile") << "DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'"
                                                    << int(Sql::Update::Gone) << "";
        // The flow is already gone, but B no longer matches its listing, so none of the steps is
        // deleted.
        QTest::newRow("the flow removed meanwhile, a step changed")
            << "DELETE FROM 奖金类审批流程设置 WHERE 编号 = 'JL-000001'; UPDATE 奖金类审批流程详细 SET 岗位 = 'P2' WHERE ID = {B}"
            << int(Sql::Update::Gone) << "A1 H2 B3";
    }
    void flowDeletedAsRead() {
        QFETCH(QString, other);
        TestDb db;
        LoadBonusOrg(db);
        const auto ids = LoadSteps(db, "A1 H2 B3");
        const qint64 id = db.Value("SELECT ID FROM 奖金类审批流程设置 WHERE 编号 = ?", {kFlow}).toLongLong();
        const Flow read = ReadFlow(id);
        const QList<Step> steps = BonusFlowData::LoadSteps(kFlow);
        // H's position does not exist, so only A and B are listed.
        QCOMPARE(steps.size(), 2);
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) other.replace("{" + it.key() + "}", QString::number(it.value()));
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QTEST(int(DeleteFlow(read, steps)), "result");
        QTEST(StoredSteps(db, ids, kFlow), "after");
        QCOMPARE(StoredSteps(db, ids, kOther), QStringLiteral("X1 Y2"));
    }

    // A step is deleted only as listed: another's change of it refuses the delete, and
    // nothing is renumbered.
    void stepDeletedAsRead_data() {
        QTest::addColumn<QString>("otherSets");
        QTest::addColumn<QString>("after");
        QTest::newRow("department changed") << "部门 = '0102'" << "A1 B2 C3";
        QTest::newRow("position changed") << "岗位 = 'P4'" << "A1 B2 C3";
        // A listed step renumbered by the other console refuses the delete, and C keeps its number
        // 3.
        QTest::newRow("renumbered") << "序 = 5" << "A1 C3 B5";
    }
    void stepDeletedAsRead() {
        QFETCH(QString, otherSets);
        TestDb db;
        LoadBonusOrg(db);
        const auto ids = LoadSteps(db, "A1 B2 C3");
        const Step read = BonusFlowData::LoadSteps(kFlow).value(1);
        QCOMPARE(read.id, ids.value("B"));
        OtherAdmin(db).Exec("UPDATE 奖金类审批流程详细 SET " + otherSets + " WHERE ID = ?", {read.id});
        QCOMPARE(DeleteStep(kFlow, read), StepResult::ChangedMeanwhile);
        QTEST(StoredSteps(db, ids, kFlow), "after");
    }
};

QTEST_MAIN(TestBonusFlowData)
#include "tst_bonusflowdata.moc"
