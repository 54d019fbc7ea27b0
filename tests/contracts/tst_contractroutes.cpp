// The route sheet of a contract type, opened with the key the contract-type screen
// hands over: the grid, the in-cell editor, saving, terminating and restoring, the
// dialogs of the action cells and the document-kind panel.
#include "ContractsFixture.h"
#include "Driver.h"

#include "common/KeyedDialog.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {
const QString kSheet = QStringLiteral("frm合同审批会签路径");
const QString kPlaceholder = QStringLiteral("<保存时自动生成>");
const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kTeal(13, 142, 139), kCyan(0, 255, 255);
enum { cNumber = 1, cName = 2, cSingle = 3, cSupervisor = 4, cNote = 5, cSave = 6, cEnd = 7, cCovered = 8, cSteps = 9,
       cSeal = 10, cDocument = 11, cId = 12 };

// Type T7 with T7-0001 (seal set), T7-0002 (terminated) and the typed 特批 (document
// K1 linked); document kinds K1, K2 and the withdrawn K0; the seal 合同章.
void Fixture(const TestDb& db) {
    ContractsFixture::Organisation(db);
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T7', '采购', '付款合同');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 主管, LSH, 印章名称) VALUES ('T7-0001', '采购会签', 'T7', '一般', 1, 0, 1, '合同章');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 主管, LSH, 终止日期) VALUES ('T7-0002', '旧会签', 'T7', NULL, 0, 1, 2, '2025-12-01');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 主管, LSH, 对应行政文件编号, 对应行政文件名称) VALUES ('特批', '特批审批', 'T7', NULL, 0, 1, 0, 'K1', '发文');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K1', '发文', '01');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K2', '通知', '01');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 撤消日期) VALUES ('K0', '旧文', '01', '2025-01-01');\n"
        "INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度) VALUES ('SSSSSSSSSSSSSSS', '合同章', 4, 4);\n"));
}

QWidget* OpenSheet(const QString& type = QStringLiteral("T7")) {
    QWidget* d = Screens::Load(kSheet);
    auto* title = ::Find<QLabel>(d, "Label1");
    title->setText(QStringLiteral("合同类型“采购”的审批（会签）路径"));
    KeyedDialog::SetTag(title, type);
    return Drive::Open(kSheet);
}

FlexGrid* Grid(QWidget* d) { return Drive::Get<FlexGrid>(d, "MSFlexGrid1"); }
QLineEdit* Editor(QWidget* d) { return Drive::Get<QLineEdit>(d, "Text1"); }
int LastRow(QWidget* d) { return Grid(d)->Rows() - 1; }

QVariant Stored(const TestDb& db, const QString& column, const QString& number) {
    return db.Value(QStringLiteral("SELECT %1 FROM 合同会签路径设置 WHERE 路径编号 = ?").arg(column), {number});
}

// Thirty more routes of T7, R01 to R30, so that the grid scrolls.
void ManyRoutes(const TestDb& db) {
    QStringList rows;
    for (int i = 1; i <= 30; ++i) rows << QStringLiteral("('R%1', '路径%2', 'T7', 0, 0, %3)").arg(i, 2, 10, QLatin1Char('0')).arg(i).arg(100 + i);
    db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH) VALUES " + rows.join(", "));
}

void Wheel(QWidget* w, int notches) {
    const QPoint at = w->rect().center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// Types into the cell as the administrator does: a click opens the editor there.
void TypeInCell(QWidget* d, int row, int col, const QString& text) {
    Drive::ClickCell(d, "MSFlexGrid1", row, col);
    QVERIFY(Editor(d)->isVisible());
    Drive::Type(d, "Text1", text);
}
}

class TstContractRoutes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        CurrentUserNo = QStringLiteral("8001");
    }

    // Active routes with their action cells, colours and pictures; terminated ones
    // only with the box ticked, with "恢复" alone; the template row last.
    void rows() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenSheet();
        FlexGrid* g = Grid(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("合同审批（会签）路径设置"));
        QCOMPARE(g->Cols(), 13);
        QCOMPARE(g->ColWidth(cId), 0);
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cNumber), (QStringList{"T7-0001", "特批", kPlaceholder}));
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 1).mid(0, 12),
                 (QStringList{"1", "T7-0001", "采购会签", "是", "不", "一般", "保存", "终止", "设置", "设置", "设置", "设置"}));
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 3),
                 (QStringList{"", kPlaceholder, "", "否", "不", "", "保存", "", "", "", "", "", ""}));
        QCOMPARE(g->CellForeColor(1, cSave), kBlue);
        QCOMPARE(g->CellForeColor(1, cEnd), kRed);
        QCOMPARE(g->CellForeColor(3, cNumber), kBlue);
        for (int c = cCovered; c <= cDocument; ++c) {
            QCOMPARE(g->CellForeColor(1, c), kTeal);
            QCOMPARE(g->CellBackColor(1, c), kCyan);
        }
        // The set picture marks the seal of T7-0001 and the document of 特批.
        QVERIFY(!g->CellPicture(1, cSeal).isNull());
        QVERIFY(g->CellPicture(1, cDocument).isNull());
        QVERIFY(g->CellPicture(2, cSeal).isNull());
        QVERIFY(!g->CellPicture(2, cDocument).isNull());
        QCOMPARE(g->Row(), 3);

        Drive::Click(d, "Check1");
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cNumber), (QStringList{"T7-0001", "T7-0002", "特批", kPlaceholder}));
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 2).mid(0, 12),
                 (QStringList{"2", "T7-0002", "旧会签", "否", "要", "", "", "恢复", "", "", "", ""}));
        QVERIFY(g->CellPicture(2, cDocument).isNull());
        // A type without routes shows the template row alone.
        Drive::CloseAll();
        d = OpenSheet(QStringLiteral("T9"));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cNumber), QStringList{kPlaceholder});
    }

    // Coming back to the sheet from another window reads the routes again, with the
    // seal of a route saved elsewhere meanwhile.
    void comingBackReloads() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenSheet();
        QVERIFY(QTest::qWaitForWindowActive(d->window()));
        fx.db.Script(QStringLiteral(
            "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH) VALUES ('T7-0003', '新会签', 'T7', 0, 1, 3);\n"
            "UPDATE 合同会签路径设置 SET 印章名称 = '合同章' WHERE 路径编号 = '特批';\n"));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cNumber), (QStringList{"T7-0001", "特批", kPlaceholder}));
        d->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d->window()));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cNumber), (QStringList{"T7-0001", "T7-0003", "特批", kPlaceholder}));
        QVERIFY(!Grid(d)->CellPicture(3, cSeal).isNull());
    }

    // Saving the template row: a generated or typed number, or a refusal that reopens
    // the editor on the offending cell and writes nothing.
    void newRoute_data() {
        QTest::addColumn<bool>("editNumber");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("editorCol");
        QTest::addColumn<QString>("stored");
        QTest::newRow("generated") << false << "" << "新会签" << "" << -1 << "T7-0003";
        QTest::newRow("number cell opened, nothing typed") << true << QString() << "新会签" << "" << -1 << "T7-0003";
        QTest::newRow("typed") << true << "T7-特急" << "新会签" << "" << -1 << "T7-特急";
        QTest::newRow("blank name") << false << "" << "  " << "路径名称为空，请输入新的路径名称" << int(cName) << "";
        QTest::newRow("number typed and erased") << true << "" << "新会签" << "路径编号不能为空，请输入新的路径编号" << int(cNumber) << "";
        QTest::newRow("number taken") << true << "特批" << "新会签" << "您输入的路径编号“特批”数据库里已经存在，请输入新的路径编号" << int(cNumber) << "";
    }
    void newRoute() {
        QFETCH(bool, editNumber);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, editorCol);
        QFETCH(QString, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenSheet();
        FlexGrid* g = Grid(d);
        const int r = LastRow(d);
        if (editNumber) {
            Drive::ClickCell(d, "MSFlexGrid1", r, cNumber);
            QCOMPARE(Editor(d)->text(), QString());  // the placeholder is not offered
            QCOMPARE(g->TextMatrix(r, cNumber), kPlaceholder);
            if (!number.isEmpty()) Drive::Type(d, "Text1", number);
            else if (!number.isNull()) {  // typed, then erased
                Drive::Type(d, "Text1", "X");
                Drive::Key(d, "Text1", Qt::Key_Backspace);
                QCOMPARE(g->TextMatrix(r, cNumber), QString());
            }
        }
        TypeInCell(d, r, cName, name);
        Drive::ClearMessages();
        Drive::ClickCell(d, "MSFlexGrid1", r, cSave);
        QCOMPARE(Drive::LastMessage(), message);
        if (!message.isEmpty()) {
            QCOMPARE(fx.db.Count("合同会签路径设置"), 3);
            QVERIFY(Editor(d)->isVisible());
            QCOMPARE(g->Col(), editorCol);
            QCOMPARE(g->Rows(), r + 1);
            return;
        }
        const qint64 id = Stored(fx.db, "ID", stored).toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(Stored(fx.db, "路径名称", stored).toString(), name);
        QCOMPARE(Stored(fx.db, "修改人", stored).toString(), QStringLiteral("8001"));
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", r),
                 (QStringList{QString::number(r), stored, name, "否", "不", "", "保存", "终止", "设置", "设置", "", "", QString::number(id)}));
        QCOMPARE(g->CellForeColor(r, cCovered), kCyan);
        QCOMPARE(g->CellForeColor(r, cEnd), kRed);
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", r + 1).value(cNumber), kPlaceholder);
        // The saved row's number can no longer be edited; saving it again is a change.
        Drive::ClickCell(d, "MSFlexGrid1", r, cNumber);
        QVERIFY(!Editor(d)->isVisible());
        TypeInCell(d, r, cName, "改名");
        Drive::ClickCell(d, "MSFlexGrid1", r, cSave);
        QCOMPARE(fx.db.Count("合同会签路径设置"), 4);
        QCOMPARE(Stored(fx.db, "路径名称", stored).toString(), QStringLiteral("改名"));
    }

    // The editor moves with Enter and the arrows, the yes/no cells change by Up and
    // Down only, and every change lands in the cell.
    void editorKeys() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenSheet();
        FlexGrid* g = Grid(d);
        TypeInCell(d, 1, cName, "会签");
        QCOMPARE(g->TextMatrix(1, cName), QStringLiteral("会签"));
        QCOMPARE(Editor(d)->geometry().topLeft(), g->mapTo(d, g->CellRect(1, cName).topLeft()));
        Drive::Key(d, "Text1", Qt::Key_Return);
        QCOMPARE(g->Col(), cSingle);
        Drive::Key(d, "Text1", Qt::Key_X);
        Drive::Key(d, "Text1", Qt::Key_Backspace);
        QCOMPARE(g->TextMatrix(1, cSingle), QStringLiteral("是"));
        Drive::Key(d, "Text1", Qt::Key_Down);
        QCOMPARE(g->TextMatrix(1, cSingle), QStringLiteral("否"));
        Drive::Key(d, "Text1", Qt::Key_Up);
        QCOMPARE(g->TextMatrix(1, cSingle), QStringLiteral("是"));
        Drive::Key(d, "Text1", Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(g->Col(), cSupervisor);
        Drive::Key(d, "Text1", Qt::Key_Up);
        QCOMPARE(g->TextMatrix(1, cSupervisor), QStringLiteral("要"));
        Drive::Key(d, "Text1", Qt::Key_Return);
        QCOMPARE(g->Col(), cNote);
        Drive::Type(d, "Text1", "ab");
        Drive::Key(d, "Text1", Qt::Key_Up);      // ignored outside the yes/no cells
        Drive::Key(d, "Text1", Qt::Key_Return);  // the last editable column: stays
        QCOMPARE(g->Col(), cNote);
        QCOMPARE(g->TextMatrix(1, cNote), QStringLiteral("ab"));
        Drive::Key(d, "Text1", Qt::Key_Left);    // caret inside the text: moves the caret
        QCOMPARE(g->Col(), cNote);
        Drive::Key(d, "Text1", Qt::Key_Left);
        Drive::Key(d, "Text1", Qt::Key_Left);    // at the start: previous column
        QCOMPARE(g->Col(), cSupervisor);
        Drive::Key(d, "Text1", Qt::Key_Left, Qt::ShiftModifier);
        Drive::Key(d, "Text1", Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(g->Col(), cName);
        // Left from the name of a saved route meets its number: the editor closes.
        Drive::Key(d, "Text1", Qt::Key_Home);
        Drive::Key(d, "Text1", Qt::Key_Left);
        QCOMPARE(g->Col(), cNumber);
        QVERIFY(!Editor(d)->isVisible());
        Drive::ClickCell(d, "MSFlexGrid1", 1, cSave);
        QCOMPARE(Stored(fx.db, "单级流转", "T7-0001").toInt(), 1);
        QCOMPARE(Stored(fx.db, "主管", "T7-0001").toInt(), 1);
        QCOMPARE(Stored(fx.db, "路径说明", "T7-0001").toString(), QStringLiteral("ab"));
    }

    // The editor belongs to the cell it was laid over: scrolling the grid or moving its
    // current cell with the keys puts it away. What it still receives then (text, Enter)
    // reaches no row and opens it nowhere, and keys typed afterwards change nothing on
    // the sheet; the edit made before stays in its own row and is saved there.
    void editorBelongsToItsCell_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("scroll bar") << "bar";
        QTest::newRow("down key") << "down";
        QTest::newRow("right key") << "right";
    }
    void editorBelongsToItsCell() {
        QFETCH(QString, how);
        ScreenFixture fx;
        Fixture(fx.db);
        ManyRoutes(fx.db);
        QWidget* d = OpenSheet();
        FlexGrid* g = Grid(d);
        QStringList names = Drive::GridColumn(d, "MSFlexGrid1", cName);
        const QStringList singles = Drive::GridColumn(d, "MSFlexGrid1", cSingle);
        const QString number = g->TextMatrix(3, cNumber);
        TypeInCell(d, 3, cName, "甲");
        names[2] = QStringLiteral("甲");
        if (how == "wheel") {
            Wheel(g->viewport(), -3);
            QVERIFY(g->TopRow() > 1);
        } else if (how == "bar") {
            g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else {
            Drive::Key(d, "MSFlexGrid1", how == "down" ? Qt::Key_Down : Qt::Key_Right);
        }
        QVERIFY(!Editor(d)->isVisible());
        Drive::Type(d, "Text1", "乙");
        Drive::Key(d, "Text1", Qt::Key_Return);
        QVERIFY(!Editor(d)->isVisible());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" x"));
        QVERIFY(!Drive::Get<QCheckBox>(d, "Check1")->isChecked());
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cName), names);
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cSingle), singles);
        Drive::ClickCell(d, "MSFlexGrid1", 3, cSave);
        QCOMPARE(Stored(fx.db, "路径名称", number).toString(), QStringLiteral("甲"));
    }

    // A change with an empty name is refused and the row stays as edited; a change of
    // a route removed meanwhile writes nothing, says it is gone and reads the routes again.
    void changeRefused() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenSheet();
        TypeInCell(d, 1, cName, "");
        Drive::ClearMessages();
        Drive::ClickCell(d, "MSFlexGrid1", 1, cSave);
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请输入路径名称"));
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 1).value(cName), QString());
        QCOMPARE(Stored(fx.db, "路径名称", "T7-0001").toString(), QStringLiteral("采购会签"));
        TypeInCell(d, 1, cName, "新名");
        fx.db.Exec("DELETE FROM 合同会签路径设置 WHERE 路径编号 = 'T7-0001'");
        Drive::ClearMessages();
        Drive::ClickCell(d, "MSFlexGrid1", 1, cSave);
        QCOMPARE(Drive::Messages(), QStringList{"该审批（会签）路径已不存在"});
        QVERIFY(!Drive::GridColumn(d, "MSFlexGrid1", cNumber).contains(QStringLiteral("T7-0001")));
        QVERIFY(!Drive::GridColumn(d, "MSFlexGrid1", cName).contains(QStringLiteral("新名")));
        QCOMPARE(fx.db.Count("合同会签路径设置"), 2);
    }

    // "终止" and "恢复" ask first; No changes nothing, and a click on a fixed cell
    // afterwards does not ask again.
    void terminateAndRestore() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenSheet();
        FlexGrid* g = Grid(d);
        Drive::ClearMessages();
        Drive::Answer(vbNo);
        Drive::ClickCell(d, "MSFlexGrid1", 1, cEnd);
        QCOMPARE(Drive::LastMessage(), QStringLiteral("确认终止这个审批（会签）路径？"));
        Drive::ClickCell(d, "MSFlexGrid1", 0, cName);
        Drive::ClickCell(d, "MSFlexGrid1", 1, 0);
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(Stored(fx.db, "终止日期", "T7-0001").isNull());

        Drive::Answer(vbYes);
        Drive::ClickCell(d, "MSFlexGrid1", 1, cEnd);
        QVERIFY(!Stored(fx.db, "终止日期", "T7-0001").isNull());
        QCOMPARE(Stored(fx.db, "修改人", "T7-0001").toString(), QStringLiteral("8001"));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cNumber), (QStringList{"特批", kPlaceholder}));

        Drive::Click(d, "Check1");
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cEnd), (QStringList{"恢复", "恢复", "终止", ""}));
        Drive::ClearMessages();
        Drive::Answer(vbNo);
        Drive::ClickCell(d, "MSFlexGrid1", 2, cEnd);
        QCOMPARE(Drive::LastMessage(), QStringLiteral("是否希望恢复这个审批（会签）路径？"));
        QVERIFY(!Stored(fx.db, "终止日期", "T7-0002").isNull());
        Drive::Answer(vbYes);
        Drive::ClickCell(d, "MSFlexGrid1", 2, cEnd);
        QVERIFY(Stored(fx.db, "终止日期", "T7-0002").isNull());
        // Redrawn in place: save, terminate and the two dialogs; seal and document
        // cells wait for the next reload.
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 2).mid(cSave, 6), (QStringList{"保存", "终止", "设置", "设置", "", ""}));
        QCOMPARE(g->CellBackColor(2, cSteps), kCyan);
        // An empty action cell does nothing.
        Drive::ClearMessages();
        Drive::ClickCell(d, "MSFlexGrid1", 1, cSave);
        Drive::ClickCell(d, "MSFlexGrid1", 1, cCovered);
        Drive::ClickCell(d, "MSFlexGrid1", LastRow(d), cEnd);
        QCOMPARE(Drive::Messages().size(), 0);
    }

    // The covered departments and the steps open with the route's number and title;
    // the sheet reads the routes again when it becomes active after them. The seal
    // choice stores the seal and the sheet shows it.
    void actionDialogs() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenSheet();
        QString title, key, note, noteTag, dept;
        bool treeOpen = true;
        QTimer::singleShot(0, [&] {
            QWidget* c = Screens::Get("frm合同会签路径覆盖范围设置");
            QVERIFY(c);
            auto* label = Drive::Get<QLabel>(c, "Label1");
            title = label->text();
            key = KeyedDialog::TagOf(label);
            fx.db.Exec("UPDATE 合同会签路径设置 SET 路径名称 = '外部改名' WHERE 路径编号 = '特批'");
            Drive::Click(c, "Command4");
        });
        Drive::ClickCell(d, "MSFlexGrid1", 2, cCovered);
        Drive::Settle();
        QCOMPARE(title, QStringLiteral("编辑“特批 特批审批”的部门"));
        QCOMPARE(key, QStringLiteral("特批"));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", cName).value(1), QStringLiteral("外部改名"));

        // The steps dialog; its department tree takes a department on a double-click
        // and keeps the box when the double-click meets no node.
        QTimer::singleShot(0, [&] {
            QWidget* s = Screens::Get("frm合同会签路径详细设置");
            QVERIFY(s);
            Drive::Settle();
            auto* label = Drive::Get<QLabel>(s, "Label1");
            title = label->text();
            key = KeyedDialog::TagOf(label);
            auto* label2 = Drive::Get<QLabel>(s, "Label2");
            note = label2->text();
            noteTag = KeyedDialog::TagOf(label2);
            Drive::Click(s, "Command10");
            Drive::ClickNode(s, "TreeView1", "$D2");
            Drive::DblClickNode(s, "TreeView1", "$D2");
            auto* tree = Drive::Get<TreeView>(s, "TreeView1");
            Drive::Click(s, "Command10");
            tree->clearSelection();
            tree->setCurrentItem(nullptr);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->viewport()->width() - 5, tree->viewport()->height() - 5));
            treeOpen = tree->isVisible();
            dept = Drive::Text(s, "Text13");
            // The department picked is typed: closing asks whether to drop it.
            Drive::Answer(vbOK);
            Drive::Get<QWidget>(s, "Label1")->window()->close();
        });
        Drive::ClickCell(d, "MSFlexGrid1", 1, cSteps);
        Drive::Settle();
        QCOMPARE(title, QStringLiteral("编辑“T7-0001 采购会签”的详细路径"));
        QCOMPARE(key, QStringLiteral("T7-0001"));
        QCOMPARE(note, QStringLiteral("【注】本路径为单级会签路径"));
        QCOMPARE(noteTag, QStringLiteral("单级"));
        QCOMPARE(dept, QStringLiteral("D2 财务"));
        QVERIFY(treeOpen);

        QTimer::singleShot(0, [&] {
            QWidget* s = Screens::Get("frm用印设置");
            QVERIFY(s);
            Drive::Settle();
            title = s->windowTitle();
            Drive::ClickItem(s, "List1", QStringLiteral("合同章"));
            Drive::Click(s, "Command1");
        });
        QVERIFY(Grid(d)->CellPicture(2, cSeal).isNull());
        Drive::ClickCell(d, "MSFlexGrid1", 2, cSeal);
        Drive::Settle();
        QCOMPARE(title, QStringLiteral("合同会签用印设置"));
        QCOMPARE(Stored(fx.db, "印章名称", "特批").toString(), QStringLiteral("合同章"));
        QVERIFY(!Grid(d)->CellPicture(2, cSeal).isNull());
    }

    // The document panel selects the linked kind, "无" for none, nothing for a kind
    // no longer listed; "确定" stores the selection (nothing without one) and closes.
    void documentPanel_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("linked");   // stored before, "" = none
        QTest::addColumn<QString>("shown");    // selected on opening, "" = nothing
        QTest::addColumn<QString>("pick");     // "" = keep, "cancel" = cancel
        QTest::addColumn<QString>("stored");   // 对应行政文件编号 afterwards, "<null>" for null
        QTest::addColumn<bool>("picture");
        QTest::newRow("none, pick K2") << 1 << "" << "无" << "K2 通知" << "K2" << true;
        QTest::newRow("linked, shown") << 2 << "K1" << "K1 发文" << "" << "K1" << true;
        QTest::newRow("linked, cleared") << 2 << "K1" << "K1 发文" << "无" << "<null>" << false;
        QTest::newRow("linked, cancelled") << 2 << "K1" << "K1 发文" << "cancel" << "K1" << true;
        QTest::newRow("withdrawn kind, nothing chosen") << 1 << "K0" << "" << "" << "K0" << false;
    }
    void documentPanel() {
        QFETCH(int, row);
        QFETCH(QString, linked);
        QFETCH(QString, shown);
        QFETCH(QString, pick);
        QFETCH(QString, stored);
        QFETCH(bool, picture);
        ScreenFixture fx;
        Fixture(fx.db);
        const QString number = row == 1 ? QStringLiteral("T7-0001") : QStringLiteral("特批");
        if (linked == "K0") fx.db.Exec("UPDATE 合同会签路径设置 SET 对应行政文件编号 = 'K0', 对应行政文件名称 = '旧文' WHERE 路径编号 = 'T7-0001'");
        QWidget* d = OpenSheet();
        Drive::ClickCell(d, "MSFlexGrid1", row, cDocument);
        QVERIFY(Drive::Get<QWidget>(d, "Picture1")->isVisible());
        QVERIFY(!Grid(d)->isEnabled());
        QCOMPARE(Drive::Items(d, "List1"), (QStringList{"无", "K1 发文", "K2 通知"}));
        auto* list = Drive::Get<QListWidget>(d, "List1");
        const QList<QListWidgetItem*> selected = list->selectedItems();
        QCOMPARE(selected.isEmpty() ? QString() : selected.first()->text(), shown);
        if (pick == "cancel") Drive::Click(d, "Command1");
        else {
            if (!pick.isEmpty()) Drive::ClickItem(d, "List1", pick);
            Drive::Click(d, "Command2");
        }
        QVERIFY(!Drive::Get<QWidget>(d, "Picture1")->isVisible());
        QVERIFY(Grid(d)->isEnabled());
        const QVariant code = Stored(fx.db, "对应行政文件编号", number);
        QCOMPARE(code.isNull() ? QStringLiteral("<null>") : code.toString(), stored);
        if (stored == "K2") QCOMPARE(Stored(fx.db, "对应行政文件名称", number).toString(), QStringLiteral("通知"));
        if (stored == "<null>") QVERIFY(Stored(fx.db, "对应行政文件名称", number).isNull());
        const int r = Drive::GridColumn(d, "MSFlexGrid1", cNumber).indexOf(number) + 1;
        if (linked != "K0") QCOMPARE(!Grid(d)->CellPicture(r, cDocument).isNull(), picture);
    }
};

QTEST_MAIN(TstContractRoutes)
#include "tst_contractroutes.moc"
