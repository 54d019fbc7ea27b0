// Default routes of a document kind, without widgets: deletes and moves on stored
// numbers, the single-level commit, the level conversions, and usage-department lists.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "common/DeptListData.h"
#include "db/DbError.h"
#include "documents/DocumentKindData.h"
#include "documents/DocumentRouteData.h"

#include <QTest>

using namespace DocumentRouteData;

namespace {
// Kind K1 with steps numbered as given (IDs 1, 2, …, posts P1, P2, …); kind K2 with one step.
void Route(const TestDb& db, const QList<int>& numbers) {
    db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 流程类型) VALUES ('K1', '发文', '多级')");
    for (int i = 0; i < numbers.size(); ++i)
        db.Exec("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D', ?, ?, 0, 0)",
                {QStringLiteral("P%1").arg(i + 1), numbers[i]});
    db.Exec("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号) VALUES ('K2', 'D', 'P9', 5)");
}

// Department D with the positions P1 … P9, and E with Q1; all live.
void Organisation(const TestDb& db) {
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D', '办公室')");
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('E', '行政部')");
    for (int i = 1; i <= 9; ++i)
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES (?, ?, 'D')", {QStringLiteral("P%1").arg(i), QStringLiteral("岗%1").arg(i)});
    db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('Q1', '文书', 'E')");
}

// A step of K1 as the route screen reads it (nothing when it is not stored).
StepValues Read(qint64 id) {
    for (const Step& s : LoadSteps("K1"))
        if (s.id == id) return {s.dept, s.post, s.number, s.single, s.reply};
    return {};
}

// The numbers of K1's steps by ID.
QList<int> Numbers(const TestDb& db) {
    QList<int> out;
    for (const QSqlRecord& r : db.Rows("SELECT 环节序号 FROM XZ文件默认流转路径设置 WHERE 文件编号 = 'K1' ORDER BY ID"))
        out << r.value(0).toInt();
    return out;
}
}

class TstDocumentRouteData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // The step's stored number decides, whatever the screen's step box held.
    void deleteAndMove_data() {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("action");  // "delete", "up", "down"
        QTest::addColumn<int>("step");        // ID of the step acted on
        QTest::addColumn<int>("neighbour");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("result");
        QTest::newRow("delete 2 of 4") << QList<int>{1, 2, 3, 4} << "delete" << 2 << 0 << QList<int>{1, 2, 3} << int(StepChange::Done);
        QTest::newRow("delete last") << QList<int>{1, 2, 3} << "delete" << 3 << 0 << QList<int>{1, 2} << int(StepChange::Done);
        QTest::newRow("delete single-level step") << QList<int>{0, 0, 0} << "delete" << 1 << 0 << QList<int>{0, 0} << int(StepChange::Done);
        QTest::newRow("delete missing") << QList<int>{1, 2} << "delete" << 7 << 0 << QList<int>{1, 2} << int(StepChange::NotFound);
        QTest::newRow("up swaps") << QList<int>{1, 2, 3} << "up" << 3 << 2 << QList<int>{1, 3, 2} << int(StepChange::Done);
        QTest::newRow("down swaps") << QList<int>{1, 2, 3, 4} << "down" << 2 << 3 << QList<int>{1, 3, 2, 4} << int(StepChange::Done);
        QTest::newRow("up with a gap: numbered by places") << QList<int>{1, 4, 5} << "up" << 3 << 2 << QList<int>{1, 3, 2}
                                                          << int(StepChange::Done);
        QTest::newRow("up between two steps numbered 1") << QList<int>{1, 1} << "up" << 2 << 1 << QList<int>{2, 1} << int(StepChange::Done);
        QTest::newRow("up between two steps numbered 2") << QList<int>{1, 2, 2} << "up" << 3 << 2 << QList<int>{1, 3, 2}
                                                        << int(StepChange::Done);
        QTest::newRow("down between two steps numbered 2") << QList<int>{1, 2, 2} << "down" << 2 << 3 << QList<int>{1, 3, 2}
                                                          << int(StepChange::Done);
        QTest::newRow("up past a step of one number with it, the last as it was")
            << QList<int>{2, 2, 3} << "up" << 2 << 1 << QList<int>{2, 1, 3} << int(StepChange::Done);
        QTest::newRow("neighbour of another kind") << QList<int>{1, 2} << "down" << 1 << 3 << QList<int>{1, 2} << int(StepChange::NotFound);
    }
    void deleteAndMove() {
        QFETCH(QList<int>, before);
        QFETCH(QString, action);
        QFETCH(int, step);
        QFETCH(int, neighbour);
        QFETCH(QList<int>, after);
        QFETCH(int, result);
        TestDb db;
        Route(db, before);
        const StepChange got = action == "delete" ? DeleteStep(step, "K1", Read(step)) : MoveStep(step, neighbour, "K1", action == "up");
        QCOMPARE(int(got), result);
        QCOMPARE(Numbers(db), after);
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K2' AND 环节序号 = 5"), 1);
    }

    // The screen lists K1's steps 1 2 3 (IDs, numbered 1 2 3); another console changes the
    // route before the user's move. A step moves only past the neighbour the screen shows
    // next to it, as stored now; otherwise nothing is written.
    void moveOverWhatIsStored_data() {
        QTest::addColumn<QString>("otherDoes");
        QTest::addColumn<QString>("action");  // "up", "down"
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("neighbour");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("result");
        const QString up3 = "UPDATE XZ文件默认流转路径设置 SET 环节序号 = 5 - 环节序号 WHERE ID IN (2, 3)";
        const int done = int(StepChange::Done), meanwhile = int(StepChange::ChangedMeanwhile);
        QTest::newRow("the other moved the neighbour away") << up3 << "down" << 1 << 2 << QList<int>{1, 3, 2} << meanwhile;
        QTest::newRow("the other moved the neighbour past it") << up3 << "up" << 3 << 2 << QList<int>{1, 3, 2} << meanwhile;
        QTest::newRow("a step put between them")
            << "UPDATE XZ文件默认流转路径设置 SET 环节序号 = 环节序号 + 1 WHERE ID IN (2, 3); INSERT INTO XZ文件默认流转路径设置"
               " (ID, 文件编号, 部门编号, 岗位编号, 环节序号) VALUES (10, 'K1', 'D', 'P4', 2)"
            << "down" << 1 << 2 << QList<int>{1, 3, 4, 2} << meanwhile;
        QTest::newRow("a step added at the end")
            << "INSERT INTO XZ文件默认流转路径设置 (ID, 文件编号, 部门编号, 岗位编号, 环节序号) VALUES (10, 'K1', 'D', 'P4', 4)" << "down"
            << 1 << 2 << QList<int>{2, 1, 3, 4} << done;
        QTest::newRow("two steps of one number, the order kept")
            << "UPDATE XZ文件默认流转路径设置 SET 环节序号 = 1 WHERE ID = 2" << "down" << 1 << 2 << QList<int>{2, 1, 3} << done;
        QTest::newRow("the neighbour removed") << "DELETE FROM XZ文件默认流转路径设置 WHERE ID = 2" << "down" << 1 << 2
                                               << QList<int>{1, 3} << int(StepChange::NotFound);
    }
    void moveOverWhatIsStored() {
        QFETCH(QString, otherDoes);
        QFETCH(QString, action);
        QFETCH(int, step);
        QFETCH(int, neighbour);
        TestDb db;
        Route(db, {1, 2, 3});
        OtherAdmin other(db);
        other.Script(otherDoes);
        QTEST(int(MoveStep(step, neighbour, "K1", action == "up")), "result");
        QTEST(Numbers(db), "after");
    }

    // A failing renumbering rolls the delete back: the step stays.
    void failingRenumberingKeepsStep() {
        TestDb db;
        Route(db, {1, 2, 3});
        db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON XZ文件默认流转路径设置 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteStep(1, "K1", Read(1)));
        QCOMPARE(Numbers(db), (QList<int>{1, 2, 3}));
    }

    // The route screen read K1's steps 1 2 3; another changes step 2, then the user
    // deletes it: only the step as read goes (its number is its place: another's move is
    // no change of the step), the steps after it close the gap as stored.
    void deleteActsOnTheStepAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("after");  // K1's numbers by ID
        const int done = int(StepChange::Done), meanwhile = int(StepChange::ChangedMeanwhile);
        QTest::newRow("as read") << "" << done << QList<int>{1, 2};
        QTest::newRow("moved down by another") << "UPDATE XZ文件默认流转路径设置 SET 环节序号 = 5 - 环节序号 WHERE ID IN (2, 3)" << done
                                               << QList<int>{1, 2};
        QTest::newRow("its reply ticked by another") << "UPDATE XZ文件默认流转路径设置 SET 需要回复 = 1 WHERE ID = 2" << meanwhile
                                                     << QList<int>{1, 2, 3};
        QTest::newRow("its position changed by another") << "UPDATE XZ文件默认流转路径设置 SET 岗位编号 = 'P7' WHERE ID = 2" << meanwhile
                                                         << QList<int>{1, 2, 3};
        QTest::newRow("its department changed by another") << "UPDATE XZ文件默认流转路径设置 SET 部门编号 = 'E' WHERE ID = 2" << meanwhile
                                                           << QList<int>{1, 2, 3};
        QTest::newRow("deleted by another") << "DELETE FROM XZ文件默认流转路径设置 WHERE ID = 2" << int(StepChange::NotFound)
                                            << QList<int>{1, 3};
    }
    void deleteActsOnTheStepAsRead() {
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        Route(db, {1, 2, 3});
        const StepValues read = Read(2);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(DeleteStep(2, "K1", read)), result);
        QTEST(Numbers(db), "after");
    }

    // A step added on the route screen: the kind and the positions on its route are checked
    // as stored when it is added, the department and position picked must be live; the
    // number the screen proposed follows the steps stored then, a number typed is kept.
    void addStep_data() {
        QTest::addColumn<QString>("other");  // another administrator's change after the screen read the route
        QTest::addColumn<QString>("post");
        QTest::addColumn<bool>("proposed");  // the box holds the number the screen proposed (3)
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("stored");     // the number stored, when added
        QTest::addColumn<int>("steps");      // K1's steps afterwards
        const QString theirs =
            "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D', '%1', 3, 0, 0)";
        QTest::newRow("a new position, the number proposed") << "" << "P7" << true << int(StepAdd::Added) << 3 << 3;
        QTest::newRow("another's step meanwhile: the number after it") << theirs.arg("P8") << "P7" << true << int(StepAdd::Added) << 4 << 4;
        QTest::newRow("a number typed is kept") << theirs.arg("P8") << "P7" << false << int(StepAdd::Added) << 3 << 4;
        QTest::newRow("the position another put on the route meanwhile")
            << theirs.arg("P7") << "P7" << true << int(StepAdd::PositionTaken) << 0 << 3;
        QTest::newRow("a position on the route already") << "" << "P1" << true << int(StepAdd::PositionTaken) << 0 << 2;
        QTest::newRow("the kind deleted meanwhile") << "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'" << "P7" << true
                                                    << int(StepAdd::KindGone) << 0 << 2;
        QTest::newRow("the kind withdrawn meanwhile") << "UPDATE XZ文件名称 SET 撤消日期 = '2026-01-05' WHERE 文件编号 = 'K1'" << "P7"
                                                      << true << int(StepAdd::KindGone) << 0 << 2;
        const int unpickable = int(StepAdd::Unpickable);
        QTest::newRow("the department ended meanwhile")
            << "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D'" << "P7" << true << unpickable << 0 << 2;
        QTest::newRow("the department deleted meanwhile") << "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D'" << "P7" << true
                                                          << unpickable << 0 << 2;
        QTest::newRow("the position ended meanwhile")
            << "UPDATE 岗位信息new SET 终止日期 = '2026-01-05' WHERE 岗位代号 = 'P7'" << "P7" << true << unpickable << 0 << 2;
        QTest::newRow("the position deleted meanwhile") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P7'" << "P7" << true << unpickable
                                                        << 0 << 2;
    }
    void addStep() {
        QFETCH(QString, other);
        QFETCH(QString, post);
        QFETCH(bool, proposed);
        QFETCH(int, outcome);
        QFETCH(int, stored);
        QFETCH(int, steps);
        TestDb db;
        Organisation(db);
        Route(db, {1, 2});
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const StepAdd added = AddStep("K1", StepValues{"D", post, 3, false, true}, proposed);
        QCOMPARE(int(added.outcome), outcome);
        // What is gone is named.
        if (added.outcome == StepAdd::Unpickable)
            QCOMPARE(added.gone.departments + added.gone.positions, QStringList{other.contains("职能部门new") ? "D" : "P7"});
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1'"), steps);
        if (added.outcome != StepAdd::Added) return;
        QCOMPARE(added.number, stored);
        QCOMPARE(db.Value("SELECT 环节序号 FROM XZ文件默认流转路径设置 WHERE ID = ?", {added.id}).toInt(), stored);
        QCOMPARE(db.Value("SELECT 需要回复 FROM XZ文件默认流转路径设置 WHERE ID = ?", {added.id}).toInt(), 1);
    }

    // Positions ticked for a single-level route (K1 holds P1 and P2): added once each; a
    // department or position another ended or deleted after the tick stores none of them.
    void singleLevelCommit_data() {
        QTest::addColumn<QStringList>("picked");  // "department/position"
        QTest::addColumn<QString>("other");
        QTest::addColumn<QList<bool>>("added");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<int>("steps");
        QTest::newRow("nothing ticked") << QStringList() << "" << QList<bool>() << QStringList() << 2;
        QTest::newRow("new posts") << QStringList{"D/P7", "E/Q1"} << "" << QList<bool>{true, true} << QStringList() << 4;
        QTest::newRow("already on the route") << QStringList{"D/P1", "D/P8"} << "" << QList<bool>{false, true} << QStringList() << 3;
        QTest::newRow("picked twice") << QStringList{"D/P8", "D/P8"} << "" << QList<bool>{true, false} << QStringList() << 3;
        QTest::newRow("a department ended meanwhile")
            << QStringList{"D/P7", "E/Q1"} << "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'E'"
            << QList<bool>{false, false} << QStringList{"E"} << 2;
        QTest::newRow("a position deleted meanwhile") << QStringList{"D/P7", "D/P8"} << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P8'"
                                                      << QList<bool>{false, false} << QStringList{"P8"} << 2;
        QTest::newRow("the kind deleted meanwhile") << QStringList{"D/P7"} << "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'"
                                                    << QList<bool>{false} << QStringList() << 2;
        QTest::newRow("the kind withdrawn meanwhile") << QStringList{"D/P7"}
                                                      << "UPDATE XZ文件名称 SET 撤消日期 = '2026-01-05' WHERE 文件编号 = 'K1'"
                                                      << QList<bool>{false} << QStringList() << 2;
    }
    void singleLevelCommit() {
        QFETCH(QStringList, picked);
        QFETCH(QString, other);
        QFETCH(QList<bool>, added);
        QFETCH(int, steps);
        TestDb db;
        Organisation(db);
        Route(db, {0, 0});
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QList<PickedPost> posts;
        for (const QString& p : picked) posts.append({p.section('/', 0, 0), p.section('/', 1)});
        const StepsAdded got = AddSingleLevelSteps("K1", posts);
        QCOMPARE(got.ids.size(), added.size());
        for (int i = 0; i < got.ids.size(); ++i) QCOMPARE(got.ids[i] != 0, added[i]);
        QTEST(got.gone.departments + got.gone.positions, "gone");
        QCOMPARE(got.kindGone, other.contains("XZ文件名称"));
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1'"), steps);
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1' AND ID > 2 AND (环节序号 <> 0 OR 单级流转 <> 1 OR 需要回复 <> 0)"), 0);
    }

    // Steps whose department or position row is gone are still listed.
    void stepsOfMissingRowsListed() {
        TestDb db;
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D', '办公室')");
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称) VALUES ('P2', '主任')");
        Route(db, {2, 1});
        const QList<Step> steps = LoadSteps("K1");
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps[0].post, QStringLiteral("P2"));
        QCOMPARE(steps[0].postName, QStringLiteral("主任"));
        QCOMPARE(steps[1].postName, QString());
        QCOMPARE(steps[1].deptName, QStringLiteral("办公室"));
    }

    void levelConversions() {
        TestDb db;
        Route(db, {0, 0, 0});
        db.Exec("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 0 WHERE ID = 3");
        QCOMPARE(ToMultiLevel("K1", "多级"), Sql::Update::Saved);
        QCOMPARE(Numbers(db), (QList<int>{1, 2, 3}));
        QCOMPARE(db.Value("SELECT 流程类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), QStringLiteral("多级"));
        QCOMPARE(ToSingleLevel("K1", "多级"), Sql::Update::Saved);
        QCOMPARE(Numbers(db), (QList<int>{0, 0, 0}));
        QCOMPARE(db.Value("SELECT 流程类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), QStringLiteral("单级"));
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K2' AND 环节序号 = 5"), 1);
    }

    // The screen showed the kind's routing and asked whether to convert its route; another
    // console changed the routing while the question was open. The conversion is made
    // only over the routing shown: otherwise nothing is written (the other's order of the
    // steps stays).
    void conversionOverTheRoutingShown_data() {
        QTest::addColumn<bool>("toMulti");
        QTest::addColumn<QString>("shown");      // 流程类型 as the screen read it
        QTest::addColumn<QString>("otherDoes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("flow");
        const int saved = int(Sql::Update::Saved), meanwhile = int(Sql::Update::ChangedMeanwhile);
        const QString convertedAndOrdered = "UPDATE XZ文件名称 SET 流程类型 = '多级' WHERE 文件编号 = 'K1';"
                                            " UPDATE XZ文件默认流转路径设置 SET 环节序号 = 4 - ID WHERE 文件编号 = 'K1'";
        QTest::newRow("to multi-level, as shown") << true << "单级" << "" << saved << QList<int>{1, 2, 3} << "多级";
        QTest::newRow("to multi-level, shown with blanks") << true << "单级 " << "" << saved << QList<int>{1, 2, 3} << "多级";
        QTest::newRow("to multi-level, another converted and ordered")
            << true << "单级" << convertedAndOrdered << meanwhile << QList<int>{3, 2, 1} << "多级";
        QTest::newRow("to single-level, another converted back")
            << false << "多级" << "UPDATE XZ文件名称 SET 流程类型 = '单级' WHERE 文件编号 = 'K1'" << meanwhile << QList<int>{0, 0, 0}
            << "单级";
        QTest::newRow("to single-level, as shown")
            << false << "多级" << "UPDATE XZ文件名称 SET 流程类型 = '多级' WHERE 文件编号 = 'K1'" << saved << QList<int>{0, 0, 0} << "单级";
        QTest::newRow("the kind deleted") << true << "单级" << "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'" << int(Sql::Update::Gone)
                                          << QList<int>{0, 0, 0} << "";
    }
    void conversionOverTheRoutingShown() {
        QFETCH(bool, toMulti);
        QFETCH(QString, shown);
        QFETCH(QString, otherDoes);
        TestDb db;
        Route(db, {0, 0, 0});
        db.Exec("UPDATE XZ文件名称 SET 流程类型 = '单级' WHERE 文件编号 = 'K1'");
        OtherAdmin other(db);
        if (!otherDoes.isEmpty()) other.Script(otherDoes);
        QTEST(int(toMulti ? ToMultiLevel("K1", shown) : ToSingleLevel("K1", shown)), "result");
        QTEST(Numbers(db), "after");
        QTEST(db.Value("SELECT 流程类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), "flow");
    }

    // Deleting a kind takes its route and its usage departments along.
    void kindDeleteTakesRouteAndUsage() {
        TestDb db;
        Route(db, {1, 2});
        db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D')");
        db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K2', 'D')");
        const qint64 id = db.Value("SELECT ID FROM XZ文件名称 WHERE 文件编号 = 'K1'").toLongLong();
        QCOMPARE(DocumentKindData::DeleteKind(*DocumentKindData::LoadKind(id), {}), DocumentKindData::KindDelete::Deleted);
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1'"), 0);
        QCOMPARE(db.Count("文件使用部门设置", "文件编号 = 'K1'"), 0);
        QCOMPARE(db.Count("文件使用部门设置"), 1);
    }

    // A keyed list is saved as the user's difference over what the window read (D1 and
    // D2, rows 1 and 2): what another administrator added, changed or removed meanwhile
    // stays as the other left it; a row both changed refuses the save with nothing written.
    void keyedListSavesTheUsersDifference_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("rows");  // "id:read>now" for a stored row, "new:code" for a new one
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("stored");  // the key's codes by ID afterwards
        const QStringList asRead{"1:D1>D1", "2:D2>D2"};
        QTest::newRow("a row another deleted is not put back")
            << "DELETE FROM 文件使用部门设置 WHERE ID = 2" << asRead + QStringList{"new:D3"} << false << QStringList{"D1", "D3"};
        QTest::newRow("a row another added stays")
            << "INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D4')" << asRead + QStringList{"new:D3"} << false
            << QStringList{"D1", "D2", "D4", "D3"};
        QTest::newRow("a row another changed is not written back")
            << "UPDATE 文件使用部门设置 SET 部门 = 'D4' WHERE ID = 2" << asRead + QStringList{"new:D3"} << false
            << QStringList{"D1", "D4", "D3"};
        QTest::newRow("the department both added is stored once")
            << "INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D3')" << asRead + QStringList{"new:D3", "new:D5"} << false
            << QStringList{"D1", "D2", "D3", "D5"};
        QTest::newRow("a department the user picked twice is stored twice")
            << "" << asRead + QStringList{"new:D3", "new:D3"} << false << QStringList{"D1", "D2", "D3", "D3"};
        QTest::newRow("a row the user changed, as read: written in place")
            << "INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K2', 'D2')" << QStringList{"1:D1>D1", "2:D2>D5"} << false
            << QStringList{"D1", "D5"};
        QTest::newRow("a row both changed: refused")
            << "UPDATE 文件使用部门设置 SET 部门 = 'D4' WHERE ID = 2" << QStringList{"1:D1>D1", "2:D2>D5", "new:D3"} << true
            << QStringList{"D1", "D4"};
        QTest::newRow("a row the user changed that another removed: its new department added")
            << "DELETE FROM 文件使用部门设置 WHERE ID = 2" << QStringList{"1:D1>D1", "2:D2>D5"} << false << QStringList{"D1", "D5"};
    }
    void keyedListSavesTheUsersDifference() {
        QFETCH(QString, other);
        QFETCH(QStringList, rows);
        QFETCH(bool, refused);
        QFETCH(QStringList, stored);
        TestDb db;
        // The departments the rows name are stored and in use: the save writes only those.
        for (int i = 1; i <= 5; ++i)
            db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)", {QStringLiteral("D%1").arg(i), QStringLiteral("部%1").arg(i)});
        db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D1')");
        db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D2')");
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QList<DeptListData::Pending> pending;
        for (const QString& r : rows) {
            const QString id = r.section(':', 0, 0), change = r.section(':', 1);
            if (id == "new") pending.append({0, change});
            else pending.append({id.toLongLong(), change.section('>', 1), change.section('>', 0, 0)});
        }
        const DeptListData::Table t{.table = "文件使用部门设置", .keyColumn = "文件编号", .codeColumn = "部门"};
        const DeptListData::Saved saved = DeptListData::Save(t, "K1", pending);
        QCOMPARE(saved.outcome == DeptListData::Outcome::ChangedMeanwhile, refused);
        QStringList codes;
        for (const QSqlRecord& r : db.Rows("SELECT 部门 FROM 文件使用部门设置 WHERE 文件编号 = 'K1' ORDER BY ID")) codes << r.value(0).toString();
        QCOMPARE(codes, stored);
    }

    // A stored row is deleted only while it holds the department the window read for it.
    void keyedListDeleteOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("left");
        QTest::newRow("as read") << "" << int(DeptListData::Removal::Deleted) << 0;
        QTest::newRow("changed by another") << "UPDATE 文件使用部门设置 SET 部门 = 'D4'" << int(DeptListData::Removal::ChangedMeanwhile) << 1;
        QTest::newRow("deleted by another") << "DELETE FROM 文件使用部门设置" << int(DeptListData::Removal::Gone) << 0;
    }
    void keyedListDeleteOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(int, left);
        TestDb db;
        db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D1')");
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const DeptListData::Table t{.table = "文件使用部门设置", .keyColumn = "文件编号", .codeColumn = "部门"};
        QCOMPARE(int(DeptListData::Delete(t, 1, "D1")), result);
        QCOMPARE(db.Count("文件使用部门设置"), left);
    }

    // A step saved while another changed it: only what the user changed is written; a
    // value both changed refuses the save; a step another deleted is gone. A department or
    // position the user picked anew must be live; one left as read may have ended since.
    void stepSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("picked");  // the department and position the user leaves in the boxes
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // dept post number single reply of step 1
        const int saved = int(StepUpdate::Saved), unpickable = int(StepUpdate::Unpickable);
        QTest::newRow("another's move kept, the user's reply written")
            << "UPDATE XZ文件默认流转路径设置 SET 环节序号 = 2 WHERE ID = 1" << "D/P7" << saved << "D P7 2 0 1";
        QTest::newRow("the same reply set by both, another's department kept")
            << "UPDATE XZ文件默认流转路径设置 SET 需要回复 = 1, 部门编号 = 'E' WHERE ID = 1" << "D/P7" << saved << "E P7 1 0 1";
        QTest::newRow("both changed the position: refused")
            << "UPDATE XZ文件默认流转路径设置 SET 岗位编号 = 'P8' WHERE ID = 1" << "D/P7" << int(StepUpdate::ChangedMeanwhile) << "D P8 1 0 0";
        QTest::newRow("deleted by another") << "DELETE FROM XZ文件默认流转路径设置 WHERE ID = 1" << "D/P7" << int(StepUpdate::Gone) << "";
        QTest::newRow("re-pointed to a department another deleted")
            << "DELETE FROM 职能部门new WHERE 职能部门编号 = 'E'" << "E/Q1" << unpickable << "D P1 1 0 0";
        QTest::newRow("re-pointed to a department another ended")
            << "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'E'" << "E/Q1" << unpickable << "D P1 1 0 0";
        QTest::newRow("given a position another ended")
            << "UPDATE 岗位信息new SET 终止日期 = '2026-01-05' WHERE 岗位代号 = 'P7'" << "D/P7" << unpickable << "D P1 1 0 0";
        QTest::newRow("its own department ended since, left as read: saved")
            << "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D'" << "D/P7" << saved << "D P7 1 0 1";
    }
    void stepSavedOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, picked);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Organisation(db);
        Route(db, {1, 2});
        const Step step = LoadSteps("K1").first();
        const StepValues read{step.dept, step.post, step.number, step.single, step.reply};
        const StepValues now{picked.section('/', 0, 0), picked.section('/', 1), step.number, step.single, true};
        OtherAdmin(db).Exec(other);
        QCOMPARE(int(UpdateStep(step.id, "K1", read, now).outcome), result);
        const QList<QSqlRecord> rows = db.Rows("SELECT 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复 FROM XZ文件默认流转路径设置 WHERE ID = 1");
        QCOMPARE(rows.size(), stored.isEmpty() ? 0 : 1);
        if (stored.isEmpty()) return;
        QStringList f;
        for (int i = 0; i < 5; ++i) f << rows[0].value(i).toString();
        QCOMPARE(f.join(' '), stored);
    }

    // A keyed list saves in one transaction and never under a blank key; a list with a
    // start date stamps it; odd names are refused.
    void keyedListSave() {
        TestDb db;
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '一部')");
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D2', '二部')");
        const DeptListData::Table t{.table = "文件使用部门设置", .keyColumn = "文件编号", .codeColumn = "部门"};
        DeptListData::Save(t, "  ", {{0, "D1"}});
        QCOMPARE(db.Count("文件使用部门设置"), 0);
        const QList<qint64> ids = DeptListData::Save(t, "K1", {{0, "D1"}, {0, ""}, {0, "D1"}}).ids;
        QCOMPARE(db.Count("文件使用部门设置", "文件编号 = 'K1' AND 部门 = 'D1'"), 2);
        const auto rows = DeptListData::Load(t, "K1");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(ids, (QList<qint64>{rows[0].id, 0, rows[1].id}));  // each row's ID, 0 for the row not written
        db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 文件使用部门设置 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, DeptListData::Save(t, "K1", {{rows[0].id, "D2", "D1"}, {0, "D2"}}));
        QCOMPARE(db.Count("文件使用部门设置", "部门 = 'D2'"), 0);  // the update went back too
        DeptListData::Table bad = t;
        bad.codeColumn = "部门 = 部门; DROP TABLE x --";
        QVERIFY_THROWS_EXCEPTION(DbError, DeptListData::Load(bad, "K1"));
    }
};

QTEST_MAIN(TstDocumentRouteData)
#include "tst_documentroutedata.moc"
