// The contract-affair handler screen with its position picker, driven through its controls.
#include "DeptPickerFailure.h"
#include "ContractsFixture.h"
#include "Driver.h"
#include "OtherAdmin.h"
#include "QueryPlans.h"

#include "common/FlexGrid.h"
#include "common/KeyedDialog.h"
#include "common/TreeView.h"

#include <QLabel>
#include <QTimer>

#include <QCheckBox>
#include <QDate>
#include <QListWidget>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

namespace {
const QString kScreen = QStringLiteral("frm合同事务处理人设置");

// The contracts organisation; category 01 carries attribute A1, category 02 attribute
// A2 (P5 出纳主管 in D2, held by 王五), category 03 none (P6 in D2). Handlers: 1 D2/P1
// drafting only, 2 D2/P2 (vacant) viewing only, 3 D1/P3 ended, 4 on a missing position.
void Fixture(const TestDb& db) {
    ContractsFixture::Organisation(db);
    db.Script(QStringLiteral(
        "INSERT INTO 岗位属性 (岗位属性, 岗位属性名称) VALUES ('A1', '管理');\n"
        "INSERT INTO 岗位属性 (岗位属性, 岗位属性名称) VALUES ('A2', '财务');\n"
        "UPDATE 岗位类别 SET 岗位属性 = 'A1' WHERE 岗位类别编号 = '01';\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 岗位属性) VALUES ('02', '财务岗', 'A2');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 岗位属性) VALUES ('03', '其他岗', NULL);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P5', '出纳主管', 'D2', '02', 'E4');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P6', '司机', 'D2', '03', NULL);\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P1', 1, 0, '2026-01-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P2', 0, 1, '2026-01-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期, 终止日期) VALUES ('D1', 'P3', 1, 1, '2026-01-01', '2026-02-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D1', 'PX', 1, 1, '2026-01-01');\n"));
}

FlexGrid* Grid(QWidget* f) { return Drive::Get<FlexGrid>(f, "MSFlexGrid1"); }
int LastRow(QWidget* f) { return Grid(f)->Rows() - 1; }

// Opens the picker on the current row and picks a position of a department.
void Pick(QWidget* f, const QString& dept, const QString& postKey) {
    Drive::Click(f, "Command1");
    Drive::ClickNode(f, "TreeView1", "$" + dept);
    Drive::ClickNode(f, "TreeView1", postKey);
}

void Wheel(QWidget* w, int notches) {
    const QPoint at = w->rect().center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

QVariant Stored(const TestDb& db, const QString& col, int id) {
    return db.Value(QStringLiteral("SELECT %1 FROM 合同事务处理人 WHERE ID = ?").arg(col), {id});
}
}

class TstHandlers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void list() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        FlexGrid* g = Grid(f);
        QCOMPARE(g->Cols(), 11);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1),
                 (QStringList{"1", "D2 财务", "P1 会计", "E1 张三", "有", "", "保存", "终止", "设置", "设置", "1"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).mid(3, 3), (QStringList{"无", "", "有"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3), (QStringList{"", "", "", "", "有", "有", "保存", "", "", "", ""}));
        QCOMPARE(g->CellForeColor(1, 6), QColor(0, 0, 255));
        QCOMPARE(g->CellForeColor(1, 7), QColor(255, 0, 0));
        QCOMPARE(g->CellBackColor(1, 8), QColor(52, 135, 113));
        QCOMPARE(g->CellForeColor(3, 6), QColor(0, 0, 255));
        // The editor and the drop-down button stand on the template's holder cell.
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->Col(), 3);
        QVERIFY(Drive::Get<QWidget>(f, "Text1")->isVisible());
        QVERIFY(Drive::Get<QWidget>(f, "Command1")->isVisible());
        // Ended handlers in department order among the active ones; cleared again, gone.
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1).mid(0, 3), (QStringList{"D1 总部", "D2 财务", "D2 财务"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(6, 4), (QStringList{"", "恢复", "", ""}));
        Drive::Click(f, "Check1");
        QCOMPARE(g->Rows(), 4);
        // A click in the department column edits the holder cell of the same row.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        QCOMPARE(g->Col(), 3);
        QCOMPARE(Drive::Text(f, "Text1"), QStringLiteral("E1 张三"));
    }

    // A list longer than the grid's first room holds every handler once, in order, with
    // the template after the last one.
    void longList() {
        ScreenFixture fx;
        Fixture(fx.db);
        for (int i = 0; i < 150; ++i)
            fx.db.Exec("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P1', 1, 0, '2026-01-01')");
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Grid(f)->Rows(), 1 + 152 + 1);
        QStringList serials;
        for (int r = 1; r <= 152; ++r) serials << QString::number(r);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 0).mid(0, 152), serials);
        QStringList ids = Drive::GridColumn(f, "MSFlexGrid1", 10).mid(0, 152), stored;
        for (const auto& row : fx.db.Rows("SELECT ID FROM 合同事务处理人 WHERE 终止日期 IS NULL AND 岗位 <> 'PX'"))
            stored << row.value(0).toString();
        ids.sort();
        stored.sort();
        QCOMPARE(ids, stored);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 7).mid(0, 152), QStringList(152, QStringLiteral("终止")));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 153), (QStringList{"", "", "", "", "有", "有", "保存", "", "", "", ""}));
        QCOMPARE(Grid(f)->Row(), 153);
    }

    void emptyTable() {
        ScreenFixture fx;
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Grid(f)->Rows(), 2);
        QCOMPARE(Grid(f)->Col(), 3);
        // Saving the template without a department writes nothing and adds a template.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 6);
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请确定合同事务处理人"));
        QCOMPARE(fx.db.Value("SELECT COUNT(*) FROM 合同事务处理人").toInt(), 0);
        QCOMPARE(Grid(f)->Rows(), 3);
        QCOMPARE(Grid(f)->Row(), 2);
    }

    // The rights cells of a new handler: what keys and typing leave in them.
    void insertRights_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("keys");  // U = Up, D = Down, anything else typed
        QTest::addColumn<bool>("draft");
        QTest::addColumn<bool>("view");
        QTest::newRow("both by default") << 4 << "" << true << true;
        QTest::newRow("up clears drafting") << 4 << "U" << false << true;
        QTest::newRow("down clears viewing") << 5 << "D" << true << false;
        QTest::newRow("up then down grants again") << 5 << "UD" << true << true;
        QTest::newRow("typing does not change a right") << 4 << "Ux" << false << true;
    }
    void insertRights() {
        QFETCH(int, col);
        QFETCH(QString, keys);
        QFETCH(bool, draft);
        QFETCH(bool, view);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        const int r = LastRow(f);
        Pick(f, "D2", "*G* E4 P5");
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", r).mid(1, 6), (QStringList{"D2 财务", "P5 出纳主管", "E4 王五", "有", "有", "保存"}));
        Drive::ClickCell(f, "MSFlexGrid1", r, col);
        for (QChar k : keys) {
            if (k == 'U') Drive::Key(f, "Text1", Qt::Key_Up);
            else if (k == 'D') Drive::Key(f, "Text1", Qt::Key_Down);
            else QTest::keyClicks(Drive::Get<QWidget>(f, "Text1"), QString(k));
        }
        Drive::ClickCell(f, "MSFlexGrid1", r, 6);
        const int id = fx.db.Value("SELECT MAX(ID) FROM 合同事务处理人").toInt();
        QCOMPARE(Stored(fx.db, "岗位", id).toString(), QStringLiteral("P5"));
        QCOMPARE(Stored(fx.db, "部门", id).toString(), QStringLiteral("D2"));
        QCOMPARE(Stored(fx.db, "起草", id).toInt(), int(draft));
        QCOMPARE(Stored(fx.db, "查看", id).toInt(), int(view));
        QCOMPARE(Stored(fx.db, "开始日期", id).toDate(), QDate::currentDate());
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", r).mid(6, 5), (QStringList{"保存", "终止", "设置", "设置", QString::number(id)}));
        QCOMPARE(Grid(f)->Row(), r + 1);
    }

    // "显示已终止处理人" lists the handlers read with what the window wrote since, as a
    // reading lists them: a handler ended goes when the box is cleared, a new one stands
    // among its department's, a changed one shows its change.
    void tickListsWhatTheWindowWrote() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        const auto rows = [&] {
            QList<QStringList> all;
            for (int i = 1; i < LastRow(f); ++i) all << Drive::GridRow(f, "MSFlexGrid1", i);
            return all;
        };
        const int r = LastRow(f);
        Pick(f, "D2", "*G* E4 P5");
        Drive::ClickCell(f, "MSFlexGrid1", r, 6);
        Drive::Answer(vbYes);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 7);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 4);
        Drive::Key(f, "Text1", Qt::Key_Up);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 6);
        Drive::Click(f, "Check1");
        const QList<QStringList> withEnded = rows();
        QCOMPARE(withEnded.size(), 4);
        Drive::Click(f, "Check1");
        const QList<QStringList> active = rows();
        QCOMPARE(active.size(), 2);
        QCOMPARE(active.at(0).mid(1, 5), (QStringList{"D2 财务", "P2 出纳", "无", "有", "有"}));
        QCOMPARE(active.at(1).mid(1, 3), (QStringList{"D2 财务", "P5 出纳主管", "E4 王五"}));
        Drive::CloseAll();
        f = Drive::Open(kScreen);
        QCOMPARE(rows(), active);
        Drive::Click(f, "Check1");
        QCOMPARE(rows(), withEnded);
    }

    // Ending and restoring: the question, the answers, and the row after each.
    void endAndRestore_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("question");
        QTest::newRow("held") << 1 << "确认要终止财务会计张三合同事务处理人的设置？";
        QTest::newRow("vacant") << 2 << "确认要终止财务出纳无合同事务处理人的设置？";
    }
    void endAndRestore() {
        QFETCH(int, row);
        QFETCH(QString, question);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        const int id = row;
        Drive::Answer(vbNo);
        Drive::ClickCell(f, "MSFlexGrid1", row, 7);
        QCOMPARE(Drive::LastMessage(), question);
        QVERIFY(Stored(fx.db, "终止日期", id).isNull());
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", row).at(7), QStringLiteral("终止"));
        Drive::Answer(vbYes);
        Drive::ClickCell(f, "MSFlexGrid1", row, 7);
        QCOMPARE(Stored(fx.db, "终止日期", id).toDate(), QDate::currentDate());
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", row).mid(6, 4), (QStringList{"", "恢复", "", ""}));
        Drive::ClearMessages();
        Drive::ClickCell(f, "MSFlexGrid1", row, 8);  // an emptied cell does nothing
        QCOMPARE(Drive::Messages(), QStringList{});
        Drive::Answer(vbYes);
        Drive::ClickCell(f, "MSFlexGrid1", row, 7);
        QVERIFY(Stored(fx.db, "终止日期", id).isNull());
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", row).mid(6, 4), (QStringList{"保存", "终止", "设置", "设置"}));
        // A later save rewrites the same handler.
        Drive::ClickCell(f, "MSFlexGrid1", row, 5);
        Drive::Key(f, "Text1", Qt::Key_Down);
        Drive::ClickCell(f, "MSFlexGrid1", row, 6);
        QCOMPARE(Stored(fx.db, "查看", id).toInt(), row == 1 ? 1 : 0);
        QCOMPARE(fx.db.Value("SELECT COUNT(*) FROM 合同事务处理人").toInt(), 4);
    }

    // The keyed dialogs of a row: title and key in Label1, read while the dialog is up.
    void dialogs_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("covered departments") << 8 << "frm合同事务处理人覆盖部门设置" << "财务 出纳的合同事务处理部门范围";
        QTest::newRow("contract types") << 9 << "frm合同事务处理人对应合同类型设置" << "财务 出纳的合同事务处理对应合同类型授权";
    }
    void dialogs() {
        QFETCH(int, col);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QString seenTitle, seenKey;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<Form*>(Screens::Get(screen));
            QVERIFY(d);
            auto* label = ::Find<QLabel>(d, "Label1");
            seenTitle = label->text();
            seenKey = KeyedDialog::TagOf(label);
            d->Unload();
        });
        Drive::ClickCell(f, "MSFlexGrid1", 2, col);
        Drive::Settle();
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenKey, QStringLiteral("2"));
    }

    // The editor, its drop-down button and the open picker belong to the holder cell
    // they were laid over: scrolling the grid or moving its current cell with the keys
    // puts them all away, and what the editor still receives reaches no row.
    void editorAndPickerBelongToTheirCell_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("scroll bar") << "bar";
        QTest::newRow("down key") << "down";
        QTest::newRow("right key") << "right";
    }
    void editorAndPickerBelongToTheirCell() {
        QFETCH(QString, how);
        ScreenFixture fx;
        Fixture(fx.db);
        QStringList rows;
        for (int i = 0; i < 40; ++i) rows << QStringLiteral("('D2', 'P1', 1, 1, '2026-01-01')");
        fx.db.Exec("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES " + rows.join(", "));
        QWidget* f = Drive::Open(kScreen);
        FlexGrid* g = Grid(f);
        const QStringList holders = Drive::GridColumn(f, "MSFlexGrid1", 3);
        const QStringList rights = Drive::GridColumn(f, "MSFlexGrid1", 4);
        Drive::ClickCell(f, "MSFlexGrid1", 3, 3);
        Drive::Click(f, "Command1");
        QVERIFY(Drive::Get<QWidget>(f, "TreeView1")->isVisible());
        if (how == "wheel") {
            Wheel(g->viewport(), -3);
            QVERIFY(g->TopRow() > 1);
        } else if (how == "bar") {
            g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else {
            Drive::Key(f, "MSFlexGrid1", how == "down" ? Qt::Key_Down : Qt::Key_Right);
        }
        for (const char* name : {"Text1", "Command1", "TreeView1"})
            QVERIFY2(!Drive::Get<QWidget>(f, QString::fromUtf8(name))->isVisible(), name);
        Drive::Type(f, "Text1", "乙");
        Drive::Key(f, "Text1", Qt::Key_Up);
        // Keys typed afterwards go to the grid, not to "显示已终止处理人".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" x"));
        QVERIFY(!Drive::Get<QCheckBox>(f, "Check1")->isChecked());
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 3), holders);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 4), rights);
    }

    // Each position of the picker shows as "code name[工号 姓名]"; however deep the node
    // and however long its text, the whole text is there to read, the tree scrolling
    // sideways when it is wider than the picker.
    void pickerShowsWholeTexts() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Script(QStringLiteral(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D3', '西南第10管理处客服中心', '01', 3);\n"
            "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D3', 'D2', '2020-01-01');\n"
            "INSERT INTO 员工档案 (工号, 姓名) VALUES ('100511', '欧阳明月');\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('100511', '西南第10管理处客服中心主管', 'D3', '01', '100511');\n"));
        QWidget* f = Drive::Open(kScreen);
        Drive::Click(f, "Command1");
        Drive::ClickNode(f, "TreeView1", "$D3");
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        QTreeWidgetItem* post = tree->Node(QStringLiteral("*G* 100511 100511"));
        QVERIFY(post);
        QCOMPARE(post->text(0), QStringLiteral("100511 西南第10管理处客服中心主管[100511 欧阳明月]"));
        QCOMPARE(tree->width(), 320);
        QApplication::processEvents();
        // Every node shown has the room its text asks for.
        int shown = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->parent() && !(*it)->parent()->isExpanded()) continue;
            const QModelIndex i = tree->indexFromItem(*it);
            QVERIFY2(tree->visualRect(i).width() >= tree->sizeHintForIndex(i).width(), qPrintable((*it)->text(0)));
            ++shown;
        }
        QCOMPARE(shown, 4);
        // Scrolled to its right end, the tree shows the end of the longest text.
        QScrollBar* bar = tree->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        const QModelIndex i = tree->indexFromItem(post);
        const QRect text = tree->visualRect(i);
        QVERIFY(text.left() + tree->sizeHintForIndex(i).width() <= tree->viewport()->width());
    }

    void search() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P5', 1, 1, '2026-01-01')");
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 3).mid(0, 3), (QStringList{"E1 张三", "无", "E4 王五"}));
        Drive::Type(f, "Text2", "E");
        const QList<int> expected{1, 3, -1, 1};
        for (int hit : expected) {
            Drive::ClearMessages();
            Drive::Click(f, "Command2");
            if (hit < 0) {
                QCOMPARE(Drive::LastMessage(), QStringLiteral("没有找到E这个合同事务处理人"));
            } else {
                QCOMPARE(Drive::Messages(), QStringList{});
                QCOMPARE(Grid(f)->Row(), hit);
                QCOMPARE(Grid(f)->Col(), 3);
            }
        }
        // A new search text starts again at the first row.
        Drive::Type(f, "Text2", "王");
        Drive::Click(f, "Command2");
        QCOMPARE(Grid(f)->Row(), 3);
    }

    // The screen opens without the picker's departments and reads every name of its list
    // from an index; each opening of the picker reads the departments as stored and makes
    // the top level, a department's positions coming after the departments under it. A
    // department another added, renamed, moved or ended shows so at the next opening.
    void pickerReadAtEachOpening() {
        ScreenFixture fx;
        Fixture(fx.db);
        QueryPlans plans;
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(plans.RowLookups(), QStringList{});
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        QCOMPARE(tree->Count(), 0);
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::NodeKeys(f, "TreeView1"), QStringList{"$D1"});
        QCOMPARE(tree->Count(), 2);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        Drive::ClickNode(f, "TreeView1", "$D1");
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D1"), (QStringList{"$D2", "*G* E3 P3", "*G* E4 P4"}));
        // Closed; another adds D3 under D1, renames D2 and moves it under D3, and adds D4,
        // which another ends.
        Drive::Click(f, "Command1");
        OtherAdmin other(fx.db);
        other.Script(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D3', '分部', '01', 3);"
            "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D3', 'D1', '2020-01-01');"
            "UPDATE 职能部门new SET 职能部门名称 = '财务部' WHERE 职能部门编号 = 'D2';"
            "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D3', '2021-01-01');"
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D4', '工程部', '01', 4)");
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::NodeKeys(f, "TreeView1"), (QStringList{"$D1", "$D4"}));
        Drive::ClickNode(f, "TreeView1", "$D1");
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D1"), (QStringList{"$D3", "*G* E3 P3", "*G* E4 P4"}));
        Drive::ClickNode(f, "TreeView1", "$D3");
        QCOMPARE(Drive::NodeTexts(f, "TreeView1", "$D3"), QStringList{"D2 财务部"});
        Drive::Click(f, "Command1");
        other.Exec("UPDATE 职能部门new SET 终止日期 = '2026-02-01' WHERE 职能部门编号 = 'D4'");
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::NodeKeys(f, "TreeView1"), QStringList{"$D1"});
    }

    // A department read that fails leaves the list alone: the picker shows the error and
    // tries again at its next opening.
    void pickerReadFailure() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("ALTER TABLE 上级部门new RENAME TO 上级部门old");
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Grid(f)->Rows(), 4);
        DeptPickerReadFailsThenRecovers(fx.db, f, "Command1");
        Drive::ClickNode(f, "TreeView1", "$D2");
        Drive::ClickNode(f, "TreeView1", "*G* E1 P1");
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", LastRow(f)).mid(1, 3), (QStringList{"D2 财务", "P1 会计", "E1 张三"}));
    }

    void pickerReloadsOnAttributeChange() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::Checked(f, "List1"), (QStringList{"A1 管理", "A2 财务"}));
        Drive::Click(f, "Command1");
        Drive::ClickNode(f, "TreeView1", "$D2");
        QCOMPARE(Drive::NodeTexts(f, "TreeView1", "$D2"), (QStringList{"P1 会计[E1 张三]", "P2 出纳[无人]", "P5 出纳主管[E4 王五]"}));
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D2"), (QStringList{"*G* E1 P1", "*G* 0 P2", "*G* E4 P5"}));
        // Same ticks: nothing reloads (a position removed meanwhile stays listed).
        fx.db.Exec("DELETE FROM 岗位信息new WHERE 岗位代号 = 'P1'");
        Drive::ClickNode(f, "TreeView1", "$D2");
        QCOMPARE(Drive::NodeTexts(f, "TreeView1", "$D2").size(), 3);
        Drive::Click(f, "Command3");
        Drive::TickItem(f, "List1", 0, false);
        Drive::ClickNode(f, "TreeView1", "$D2");
        QCOMPARE(Drive::NodeTexts(f, "TreeView1", "$D2"), (QStringList{"P5 出纳主管[E4 王五]"}));
        // No tick: a department never loaded stays quiet, a loaded one is emptied with a word.
        Drive::TickItem(f, "List1", 1, false);
        Drive::ClearMessages();
        Drive::ClickNode(f, "TreeView1", "$D1");
        QCOMPARE(Drive::Messages(), QStringList{});
        Drive::ClickNode(f, "TreeView1", "$D2");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择岗位属性条件"));
        QCOMPARE(Drive::NodeTexts(f, "TreeView1", "$D2"), QStringList{});
        // Picking a vacant position writes "无人".
        Drive::TickItem(f, "List1", 0, true);
        Drive::ClickNode(f, "TreeView1", "$D2");
        Drive::ClickNode(f, "TreeView1", "*G* 0 P2");
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", LastRow(f)).mid(1, 3), (QStringList{"D2 财务", "P2 出纳", "无人"}));
    }
};

QTEST_MAIN(TstHandlers)
#include "tst_handlers.moc"
