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
        QTest::newRow("up with a gap") << QList<int>{1, 4, 5} << "up" << 3 << 2 << QList<int>{1, 5, 4} << int(StepChange::Done);
        QTest::newRow("up never below 1") << QList<int>{1, 1} << "up" << 2 << 1 << QList<int>{1, 1} << int(StepChange::Refused);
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
        const StepChange got = action == "delete" ? DeleteStep(step, "K1") : MoveStep(step, neighbour, "K1", action == "up");
        QCOMPARE(int(got), result);
        QCOMPARE(Numbers(db), after);
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K2' AND 环节序号 = 5"), 1);
    }

    // A failing renumbering rolls the delete back: the step stays.
    void failingRenumberingKeepsStep() {
        TestDb db;
        Route(db, {1, 2, 3});
        db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON XZ文件默认流转路径设置 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteStep(1, "K1"));
        QCOMPARE(Numbers(db), (QList<int>{1, 2, 3}));
    }

    // A step added on the route screen: the kind and the positions on its route are checked
    // as stored when it is added; the number the screen proposed follows the steps stored
    // then, a number typed is kept.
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
    }
    void addStep() {
        QFETCH(QString, other);
        QFETCH(QString, post);
        QFETCH(bool, proposed);
        QFETCH(int, outcome);
        QFETCH(int, stored);
        QFETCH(int, steps);
        TestDb db;
        Route(db, {1, 2});
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const StepAdd added = AddStep("K1", StepValues{"D", post, 3, false, true}, proposed);
        QCOMPARE(int(added.outcome), outcome);
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K1'"), steps);
        if (added.outcome != StepAdd::Added) return;
        QCOMPARE(added.number, stored);
        QCOMPARE(db.Value("SELECT 环节序号 FROM XZ文件默认流转路径设置 WHERE ID = ?", {added.id}).toInt(), stored);
        QCOMPARE(db.Value("SELECT 需要回复 FROM XZ文件默认流转路径设置 WHERE ID = ?", {added.id}).toInt(), 1);
    }

    void singleLevelCommit_data() {
        QTest::addColumn<QStringList>("picked");  // posts, all of department D
        QTest::addColumn<QList<bool>>("added");
        QTest::addColumn<int>("steps");
        QTest::newRow("nothing ticked") << QStringList() << QList<bool>() << 2;
        QTest::newRow("new posts") << QStringList{"P7", "P8"} << QList<bool>{true, true} << 4;
        QTest::newRow("already on the route") << QStringList{"P1", "P8"} << QList<bool>{false, true} << 3;
        QTest::newRow("picked twice") << QStringList{"P8", "P8"} << QList<bool>{true, false} << 3;
    }
    void singleLevelCommit() {
        QFETCH(QStringList, picked);
        QFETCH(QList<bool>, added);
        QFETCH(int, steps);
        TestDb db;
        Route(db, {0, 0});
        QList<PickedPost> posts;
        for (const QString& p : picked) posts.append({"D", p});
        const QList<qint64> ids = AddSingleLevelSteps("K1", posts);
        QCOMPARE(ids.size(), added.size());
        for (int i = 0; i < ids.size(); ++i) QCOMPARE(ids[i] != 0, added[i]);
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
        ToMultiLevel("K1");
        QCOMPARE(Numbers(db), (QList<int>{1, 2, 3}));
        QCOMPARE(db.Value("SELECT 流程类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), QStringLiteral("多级"));
        ToSingleLevel("K1");
        QCOMPARE(Numbers(db), (QList<int>{0, 0, 0}));
        QCOMPARE(db.Value("SELECT 流程类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), QStringLiteral("单级"));
        QCOMPARE(db.Count("XZ文件默认流转路径设置", "文件编号 = 'K2' AND 环节序号 = 5"), 1);
    }

    // Deleting a kind takes its route and its usage departments along.
    void kindDeleteTakesRouteAndUsage() {
        TestDb db;
        Route(db, {1, 2});
        db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K1', 'D')");
        db.Exec("INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K2', 'D')");
        const qint64 id = db.Value("SELECT ID FROM XZ文件名称 WHERE 文件编号 = 'K1'").toLongLong();
        QCOMPARE(DocumentKindData::DeleteKind(id), DocumentKindData::KindDelete::Deleted);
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
    // value both changed refuses the save; a step another deleted is gone.
    void stepSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // dept post number single reply of step 1
        QTest::newRow("another's move kept, the user's reply written")
            << "UPDATE XZ文件默认流转路径设置 SET 环节序号 = 2 WHERE ID = 1" << int(Sql::Update::Saved) << "D P7 2 0 1";
        QTest::newRow("the same reply set by both, another's department kept")
            << "UPDATE XZ文件默认流转路径设置 SET 需要回复 = 1, 部门编号 = 'E' WHERE ID = 1" << int(Sql::Update::Saved) << "E P7 1 0 1";
        QTest::newRow("both changed the position: refused")
            << "UPDATE XZ文件默认流转路径设置 SET 岗位编号 = 'P8' WHERE ID = 1" << int(Sql::Update::ChangedMeanwhile) << "D P8 1 0 0";
        QTest::newRow("deleted by another") << "DELETE FROM XZ文件默认流转路径设置 WHERE ID = 1" << int(Sql::Update::Gone) << "";
    }
    void stepSavedOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Route(db, {1, 2});
        const Step step = LoadSteps("K1").first();
        const StepValues read{step.dept, step.post, step.number, step.single, step.reply};
        const StepValues now{step.dept, "P7", step.number, step.single, true};
        OtherAdmin(db).Exec(other);
        QCOMPARE(int(UpdateStep(step.id, "K1", read, now)), result);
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
