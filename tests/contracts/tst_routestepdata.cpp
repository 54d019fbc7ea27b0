// The steps of a contract route without widgets, written while another administrator
// changes the same route: whether the route and the step are still there, whether a
// position stands on the route already and the number a new step takes are decided from
// what is stored; an edit writes only what the user changed; the numbers a delete or a
// move gives are the places in the route's order as stored.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "ContractsFixture.h"
#include "contracts/RouteStepData.h"

using namespace RouteStepData;

namespace {
// The contracts organisation; route R1 with the steps P1 (1) and P2 (2).
void Route(const TestDb& db) {
    ContractsFixture::Organisation(db);
    db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号) VALUES ('R1', '采购会签', 'T1')");
    db.Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D2', 'P1', 0, 1)");
    db.Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D2', 'P2', 0, 2)");
}

// Every stored step by ID: "route dept post decision number".
QStringList Stored(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 路径编号, 部门编号, 岗位编号, 决策权, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID")) {
        QStringList f;
        for (int i = 0; i < 5; ++i) f << r.value(i).toString();
        out << f.join(' ');
    }
    return out;
}
}

class TstRouteStepData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // The window read P1 and P2 and adds D1/P4.
    void addDecidedFromWhatIsStored_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("added");  // the rows stored after P1 and P2
        QTest::newRow("numbered after what is stored, not what was read")
            << "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P3', 0, 3)" << false
            << int(StepSave::Saved) << QStringList{"R1 D1 P3 0 3", "R1 D1 P4 1 4"};
        QTest::newRow("a step another deleted leaves its number free")
            << "DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P2'" << false << int(StepSave::Saved) << QStringList{"R1 D1 P4 1 2"};
        QTest::newRow("a single-level route numbers it 0") << "" << true << int(StepSave::Saved) << QStringList{"R1 D1 P4 1 0"};
        QTest::newRow("the position another put on the route meanwhile")
            << "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P4', 0, 3)" << false
            << int(StepSave::PositionTaken) << QStringList{"R1 D1 P4 0 3"};
        QTest::newRow("the route another deleted: no orphan")
            << "DELETE FROM 合同会签路径设置 WHERE 路径编号 = 'R1'" << false << int(StepSave::RouteGone) << QStringList{};
        // The step goes only under a department and a position in use.
        QTest::newRow("its department another ended") << "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D1'" << false
                                                       << int(StepSave::DepartmentGone) << QStringList{};
        QTest::newRow("its position another ended") << "UPDATE 岗位信息new SET 终止日期 = '2026-01-05' WHERE 岗位代号 = 'P4'" << false
                                                     << int(StepSave::PositionGone) << QStringList{};
        QTest::newRow("its position another deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P4'" << false
                                                      << int(StepSave::PositionGone) << QStringList{};
    }
    void addDecidedFromWhatIsStored() {
        QFETCH(QString, other);
        QFETCH(bool, single);
        QFETCH(int, result);
        QFETCH(QStringList, added);
        TestDb db;
        Route(db);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        Step s;
        s.dept = "D1";
        s.post = "P4";
        s.decision = true;
        s.number = 3;  // what the window's list proposed
        QCOMPARE(int(AddStep("R1", single, s)), result);
        QStringList stored = Stored(db);
        stored.removeAll("R1 D2 P1 0 1");
        stored.removeAll("R1 D2 P2 0 2");
        QCOMPARE(stored, added);
        if (result == int(StepSave::Saved)) QCOMPARE(QString::number(s.number), added.last().section(' ', -1));
    }

    // The window read step P2 (number 2) and changes its position to P4 and its decision.
    void editOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("step");  // the step's row afterwards; empty: gone
        QTest::newRow("another's move kept") << "UPDATE 合同类型流转路径设置 SET 环节序号 = 1 WHERE 岗位编号 = 'P2'" << int(StepSave::Saved)
                                             << "R1 D1 P4 1 1";
        QTest::newRow("both changed the position: refused")
            << "UPDATE 合同类型流转路径设置 SET 岗位编号 = 'P3' WHERE 岗位编号 = 'P2'" << int(StepSave::ChangedMeanwhile) << "R1 D2 P3 0 2";
        QTest::newRow("the step another deleted") << "DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P2'" << int(StepSave::StepGone) << "";
        QTest::newRow("the route another deleted")
            << "DELETE FROM 合同会签路径设置 WHERE 路径编号 = 'R1'" << int(StepSave::RouteGone) << "R1 D2 P2 0 2";
        QTest::newRow("the department picked another ended")
            << "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D1'" << int(StepSave::DepartmentGone) << "R1 D2 P2 0 2";
        QTest::newRow("the position picked another deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P4'" << int(StepSave::PositionGone)
                                                             << "R1 D2 P2 0 2";
        // The department it leaves may have ended: only what is picked is checked.
        QTest::newRow("the department it leaves another ended: saved")
            << "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D2'" << int(StepSave::Saved) << "R1 D1 P4 1 2";
    }
    void editOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QString, step);
        TestDb db;
        Route(db);
        const Step read = LoadSteps("R1").value(1);
        Step now = read;
        now.dept = "D1";
        now.post = "P4";
        now.decision = true;
        OtherAdmin(db).Exec(other);
        QCOMPARE(int(UpdateStep("R1", read, now)), result);
        QCOMPARE(Stored(db).value(1), step);
        QCOMPARE(Stored(db).value(0), QStringLiteral("R1 D2 P1 0 1"));
    }

    // The window listed P1 (1) and P2 (2) and acts on one of them after another changed
    // the route; the numbers are the places in the order stored when it acts, a delete
    // goes through only while the step is stored as listed, and a move only while the two
    // are still next to each other as stored.
    void deleteAndMoveNumberFromWhatIsStored_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("action");  // "delete P1", "up P2", "down P1", …
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("steps");  // "post number" by ID afterwards
        const QString p3 = "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P3', 0, 3)";
        const int saved = int(StepSave::Saved);
        QTest::newRow("a delete renumbers a step another added") << p3 << "delete P1" << false << saved << QStringList{"P2 1", "P3 2"};
        QTest::newRow("a single-level route keeps its numbers") << p3 << "delete P1" << true << saved << QStringList{"P2 2", "P3 3"};
        QTest::newRow("a step another deleted is said")
            << "DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P1'" << "delete P1" << false << int(StepSave::StepGone) << QStringList{"P2 2"};
        const int meanwhile = int(StepSave::ChangedMeanwhile);
        QTest::newRow("a step another gave another position stays")
            << "UPDATE 合同类型流转路径设置 SET 部门编号 = 'D1', 岗位编号 = 'P4' WHERE 岗位编号 = 'P1'" << "delete P1" << false << meanwhile
            << QStringList{"P4 1", "P2 2"};
        QTest::newRow("a step another gave decision power stays")
            << "UPDATE 合同类型流转路径设置 SET 决策权 = 1 WHERE 岗位编号 = 'P1'" << "delete P1" << false << meanwhile
            << QStringList{"P1 1", "P2 2"};
        QTest::newRow("a step another moved goes, the rest take their places")
            << "UPDATE 合同类型流转路径设置 SET 环节序号 = 5 WHERE 岗位编号 = 'P1'" << "delete P1" << false << saved << QStringList{"P2 1"};
        QTest::newRow("a move past a step another put between is refused")
            << "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P3', 0, 1)" << "down P1" << false
            << meanwhile << QStringList{"P1 1", "P2 2", "P3 1"};
        QTest::newRow("another moved P2 first: refused") << "UPDATE 合同类型流转路径设置 SET 环节序号 = 0 WHERE 岗位编号 = 'P2'"
                                                         << "down P1" << false << meanwhile << QStringList{"P1 1", "P2 0"};
        QTest::newRow("the neighbour another deleted") << "DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P1'" << "up P2" << false
                                                       << int(StepSave::StepGone) << QStringList{"P2 2"};
        QTest::newRow("moved up: the two take their places, another's step kept")
            << p3 << "up P2" << false << saved << QStringList{"P1 2", "P2 1", "P3 3"};
        QTest::newRow("numbers out of line: the two take their places")
            << "UPDATE 合同类型流转路径设置 SET 环节序号 = 环节序号 + 4" << "down P1" << false << saved << QStringList{"P1 2", "P2 1"};
        QTest::newRow("the route another deleted") << "DELETE FROM 合同会签路径设置" << "up P2" << false << int(StepSave::RouteGone)
                                                   << QStringList{"P1 1", "P2 2"};
    }
    void deleteAndMoveNumberFromWhatIsStored() {
        QFETCH(QString, other);
        QFETCH(QString, action);
        QFETCH(bool, single);
        QFETCH(int, result);
        QFETCH(QStringList, steps);
        TestDb db;
        Route(db);
        OtherAdmin(db).Exec(other);
        const QString post = action.section(' ', 1);
        // The IDs the window listed: P1 1, P2 2 (a step deleted by another keeps its ID);
        // a move passes the other of the two.
        const qint64 known = post == "P1" ? 1 : 2;
        const QString verb = action.section(' ', 0, 0);
        Step read;  // the step as the window listed it
        read.id = known;
        read.dept = "D2";
        read.post = post;
        const int got = verb == "delete" ? int(DeleteStep("R1", read, single)) : int(MoveStep("R1", known, 3 - known, verb == "up").result);
        QCOMPARE(got, result);
        QStringList stored;
        for (const QString& row : Stored(db)) stored << row.section(' ', 2, 2) + ' ' + row.section(' ', 4, 4);
        QCOMPARE(stored, steps);
    }
};

QTEST_MAIN(TstRouteStepData)
#include "tst_routestepdata.moc"
