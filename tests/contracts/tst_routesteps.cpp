// The steps of a contract route, opened with the keys the route sheet hands over.
#include "ContractsFixture.h"
#include "Driver.h"

#include "common/KeyedDialog.h"

#include <QCheckBox>
#include <QLabel>

namespace {
// Form name passed both to Screens::Load, which yields the form whose labels carry the keys, and
// to Drive::Open, which shows it.
const QString kSteps = QStringLiteral("frm合同会签路径详细设置");

// Route R1 采购会签 with steps S1 D2/P1, S2 D2/P2 (vacant), S3 D1/P3, numbered as given.
void Fixture(const TestDb& db, const QList<int>& numbers) {
    ContractsFixture::Organisation(db);
    db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号) VALUES ('R1', '采购会签', 'T1')");
    const QStringList depts{"D2", "D2", "D1"}, posts{"P1", "P2", "P3"};
    // Only as many steps are inserted as numbers are given, taken in the order S1, S2, S3; an
    // empty list leaves R1 with no steps.
    for (int i = 0; i < numbers.size(); ++i)
        db.Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', ?, ?, 0, ?)",
                {depts[i], posts[i], numbers[i]});
}

// Opens the steps of R1 as the route sheet does.
QWidget* OpenSteps(bool single) {
    QWidget* d = Screens::Load(kSteps);
    auto* title = ::Find<QLabel>(d, "Label1");
    // The keys are set on the loaded form before Drive::Open, so the screen finds the route code
    // in Label1's tag and the route kind in Label2's tag when it opens.
    KeyedDialog::SetTag(title, QStringLiteral("R1"));
    title->setText(QStringLiteral("编辑“R1 采购会签”的详细路径"));
    auto* note = ::Find<QLabel>(d, "Label2");
    KeyedDialog::SetTag(note, single ? QStringLiteral("单级") : QStringLiteral("逐级"));
    note->setText(single ? QStringLiteral("【注】本路径为单级会签路径") : QStringLiteral("【注】本路径为逐级会签路径"));
    return Drive::Open(kSteps);
}

// Stored step numbers in ID order.
QList<int> Stored(const TestDb& db) {
    QList<int> out;
    // Only R1's rows are read, in insert order, so positions in the list match S1, S2, S3 whatever
    // the grid order is.
    for (const QSqlRecord& r : db.Rows("SELECT 环节序号 FROM 合同类型流转路径设置 WHERE 路径编号 = 'R1' ORDER BY ID")) out << r.value(0).toInt();
    return out;
}

QStringList PostCodes(QWidget* d) {
    QStringList out;
    // Column 2 holds text such as "P1 会计 [张三]"; only the leading code "P1" is kept, so holder text
    // does not affect comparisons.
    for (const QString& t : Drive::GridColumn(d, "MSFlexGrid2", 2)) out << t.section(' ', 0, 0);
    return out;
}

// Picks a department in the tree and a position of it.
void PickStep(QWidget* d, const QString& dept, const QString& post) {
    // Command10 shows the tree; the double-click on the node keyed "$" plus the department code
    // takes the department, hides the tree and fills Combo5 with its positions.
    Drive::Click(d, "Command10");
    Drive::ClickNode(d, "TreeView1", "$" + dept);
    Drive::DblClickNode(d, "TreeView1", "$" + dept);
    Drive::Choose(d, "Combo5", post);
}
}

class TstRouteSteps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Each operation on a step-by-step and on a single-level route.
    void operations_data() {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QList<int>>("numbers");   // stored before
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("proposed");     // Text14 after the operation's first click
        QTest::addColumn<QList<int>>("stored");    // in ID order afterwards
        QTest::addColumn<QStringList>("shown");    // grid column "环节" afterwards
        QTest::addColumn<QStringList>("posts");    // grid order afterwards
        const QStringList three{"P1", "P2", "P3"};
        QTest::newRow("逐级 open") << false << QList<int>{1, 2, 3} << "open" << "3" << QList<int>{1, 2, 3} << QStringList{"1", "2", "3"} << three;
        QTest::newRow("单级 open") << true << QList<int>{0, 0, 0} << "open" << "0" << QList<int>{0, 0, 0} << QStringList{"0", "0", "0"} << three;
        QTest::newRow("逐级 add") << false << QList<int>{1, 2, 3} << "add" << "4" << QList<int>{1, 2, 3, 4} << QStringList{"1", "2", "3", "4"} << QStringList{"P1", "P2", "P3", "P4"};
        QTest::newRow("单级 add") << true << QList<int>{0, 0, 0} << "add" << "0" << QList<int>{0, 0, 0, 0} << QStringList{"0", "0", "0", "0"} << QStringList{"P1", "P2", "P3", "P4"};
        QTest::newRow("逐级 first step") << false << QList<int>{} << "add" << "1" << QList<int>{1} << QStringList{"1"} << QStringList{"P4"};
        QTest::newRow("单级 first step") << true << QList<int>{} << "add" << "0" << QList<int>{0} << QStringList{"0"} << QStringList{"P4"};
        QTest::newRow("逐级 edit") << false << QList<int>{1, 2, 3} << "edit" << "2" << QList<int>{1, 2, 3} << QStringList{"1", "2", "3"} << three;
        // On a single-level route the edited step P2 is written as 0 while P3 keeps its stored 2,
        // yet the grid shows 0 for all three.
        QTest::newRow("单级 edit") << true << QList<int>{0, 1, 2} << "edit" << "0" << QList<int>{0, 0, 2} << QStringList{"0", "0", "0"} << three;
        QTest::newRow("逐级 delete") << false << QList<int>{1, 2, 3} << "delete" << "1" << QList<int>{1, 2} << QStringList{"1", "2"} << QStringList{"P2", "P3"};
        QTest::newRow("单级 delete") << true << QList<int>{0, 0, 0} << "delete" << "0" << QList<int>{0, 0} << QStringList{"0", "0"} << QStringList{"P2", "P3"};
        // Numbers are places in the stored order, not swapped raw values: P3 (5) moved above P2
        // (2) gives P2 3 and P3 2, and the 5 is gone.
        QTest::newRow("逐级 up") << false << QList<int>{1, 2, 5} << "up" << "2" << QList<int>{1, 3, 2} << QStringList{"1", "2", "3"} << QStringList{"P1", "P3", "P2"};
        QTest::newRow("单级 up") << true << QList<int>{0, 0, 0} << "up" << "0" << QList<int>{0, 0, 0} << QStringList{"0", "0", "0"} << three;
        QTest::newRow("逐级 down") << false << QList<int>{1, 2, 3} << "down" << "2" << QList<int>{2, 1, 3} << QStringList{"1", "2", "3"} << QStringList{"P2", "P1", "P3"};
        QTest::newRow("逐级 down at the end") << false << QList<int>{1, 2, 3} << "last down" << "3" << QList<int>{1, 2, 3} << QStringList{"1", "2", "3"} << three;
        QTest::newRow("逐级 up at the top") << false << QList<int>{1, 2, 3} << "first up" << "1" << QList<int>{1, 2, 3} << QStringList{"1", "2", "3"} << three;
    }
    void operations() {
        QFETCH(bool, single);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, op);
        QFETCH(QString, proposed);
        QFETCH(QList<int>, stored);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, posts);
        ScreenFixture fx;
        Fixture(fx.db, numbers);
        QWidget* d = OpenSteps(single);
        // With no steps the editor starts in add mode, so Command6 reads "取消"; otherwise it reads
        // "新增" and must be clicked to start an add.
        QCOMPARE(Drive::Text(d, "Command6"), QString(numbers.isEmpty() ? "取消" : "新增"));
        if (op == "add") {
            if (!numbers.isEmpty()) Drive::Click(d, "Command6");
            QCOMPARE(Drive::Text(d, "Text14"), proposed);
            PickStep(d, "D1", "P4 副经理 [王五]");
            Drive::Click(d, "Command9");
            QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("新增"));
        } else if (op == "edit") {
            Drive::ClickCell(d, "MSFlexGrid2", 2, 1);
            QCOMPARE(Drive::Text(d, "Text14"), proposed);
            Drive::Click(d, "Check2");
            Drive::Click(d, "Command9");
            QCOMPARE(fx.db.Count("合同类型流转路径设置", "岗位编号 = 'P2' AND 决策权 = 1"), 1);
        } else if (op == "delete") {
            Drive::ClickCell(d, "MSFlexGrid2", 1, 1);
            // The answer is queued before the click because Command8 asks for confirmation of the
            // delete.
            Drive::Answer(vbYes);
            Drive::Click(d, "Command8");
            QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除 财务 会计[张三] 这个会签环节？"));
            // The editor no longer holds the deleted step: the next save adds a step.
            QCOMPARE(Drive::Text(d, "Text13"), QString());
            QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("取消"));
            // After a delete the proposed number is the next place: two steps remain, so 3 on a
            // step-by-step route, 0 on a single-level one.
            QCOMPARE(Drive::Text(d, "Text14"), single ? QStringLiteral("0") : QStringLiteral("3"));
            // Column 0 holds the row numbers, which are renumbered to 1 and 2 after the delete.
            QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 0), (QStringList{"1", "2"}));
        } else if (op != "open") {
            const bool up = op.endsWith("up");
            // "up" and "last down" select row 3 (P3), "first up" and "down" select row 1 (P1); the
            // end cases leave the stored numbers unchanged.
            const int row = op == "first up" ? 1 : 3;
            Drive::ClickCell(d, "MSFlexGrid2", op == "down" ? 1 : row, 1);
            // Command32(0) moves the selected step up and Command32(1) moves it down.
            Drive::Click(d, up ? "Command32(0)" : "Command32(1)");
            // The moved step stays selected and shown.
            const QString moved = op == "down" || op == "first up" ? "P1" : "P3";
            QCOMPARE(Drive::Text(d, "Combo5").section(' ', 0, 0), moved);
        }
        // After a move Text14 holds the moved step's place: P3 moved up shows 2, P1 moved down
        // shows 2, and an end move keeps 1 or 3.
        if (op == "open" || op.contains("up") || op.contains("down")) QCOMPARE(Drive::Text(d, "Text14"), proposed);
        QCOMPARE(Stored(fx.db), stored);
        // Column 4 is the shown step number and is compared separately from the stored numbers,
        // which can differ on a single-level route.
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 4), shown);
        QCOMPARE(PostCodes(d), posts);
    }

    // The tree's double-click takes a department and lists its positions; a position
    // already on the route is refused whatever its holder text; a step whose
    // department or position is gone is still listed.
    void pickAndValidate() {
        ScreenFixture fx;
        Fixture(fx.db, {1, 2});
        // A third step with codes DX and PX and decision power, which the grid shows with empty
        // names.
        fx.db.Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'DX', 'PX', 1, 3)");
        QWidget* d = OpenSteps(false);
        // A vacant position shows its holder as "[无]" in the grid, and no decision power shows as
        // "无".
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid2", 2).mid(1, 3), (QStringList{"D2 财务", "P2 出纳 [无]", "无"}));
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid2", 3).mid(1, 4), (QStringList{"DX ", "PX  [无]", "有", "3"}));
        Drive::Click(d, "Command6");
        Drive::ClearMessages();
        Drive::Click(d, "Command9");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择部门！"));
        Drive::Click(d, "Command10");
        QVERIFY(Drive::Get<QWidget>(d, "TreeView1")->isVisible());
        Drive::ClickNode(d, "TreeView1", "$D2");
        Drive::DblClickNode(d, "TreeView1", "$D2");
        QVERIFY(!Drive::Get<QWidget>(d, "TreeView1")->isVisible());
        QCOMPARE(Drive::Text(d, "Text13"), QStringLiteral("D2 财务"));
        // The combo shows the vacant P2 as "[]", while the grid shows "[无]"; the duplicate check
        // below must still match it.
        QCOMPARE(Drive::Items(d, "Combo5"), (QStringList{"P1 会计 [张三]", "P2 出纳 []"}));
        Drive::Click(d, "Command9");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择岗位！"));
        Drive::Choose(d, "Combo5", "P2 出纳 []");
        Drive::Click(d, "Command9");
        // P2 is already step 2 of R1, so the save is refused and the count stays at 3.
        QCOMPARE(Drive::LastMessage(), QStringLiteral("此岗位信息已存在！"));
        QCOMPARE(fx.db.Count("合同类型流转路径设置"), 3);
    }

    // A move past a step another deleted meanwhile says it is gone, moves nothing and
    // reads the steps again. A save of a step another deleted says it is gone: nothing is
    // written, the steps are read again, and what was typed stays in the editor.
    void stepDeletedMeanwhile() {
        ScreenFixture fx;
        Fixture(fx.db, {1, 2, 3});
        QWidget* d = OpenSteps(false);
        // The grid still lists P2, because the delete happens after the screen read the steps.
        fx.db.Exec("DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P2'");
        Drive::ClickCell(d, "MSFlexGrid2", 3, 1);
        Drive::ClearMessages();
        // P3 is moved up past P2, the neighbour that is no longer stored.
        Drive::Click(d, "Command32(0)");
        QCOMPARE(Drive::Messages(), QStringList{"该会签环节已不存在"});
        // Nothing was renumbered, and the grid was read again without P2.
        QCOMPARE(Stored(fx.db), (QList<int>{1, 3}));
        QCOMPARE(PostCodes(d), (QStringList{"P1", "P3"}));
        Drive::ClickCell(d, "MSFlexGrid2", 1, 1);
        Drive::Click(d, "Check2");
        // P1 is deleted after it was selected and Check2 was clicked, so the save below targets a
        // step that is gone.
        fx.db.Exec("DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P1'");
        Drive::ClearMessages();
        Drive::Click(d, "Command9");
        QCOMPARE(Drive::Messages(), QStringList{"该会签环节已不存在"});
        QCOMPARE(Stored(fx.db), (QList<int>{3}));
        QCOMPARE(PostCodes(d), (QStringList{"P3"}));
        // The department, position and checked decision typed before the failed save stay in the
        // editor.
        QCOMPARE(Drive::Text(d, "Text13"), QStringLiteral("D2 财务"));
        QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P1 会计 [张三]"));
        QVERIFY(Drive::Get<QCheckBox>(d, "Check2")->isChecked());
    }
};

QTEST_MAIN(TstRouteSteps)
#include "tst_routesteps.moc"
