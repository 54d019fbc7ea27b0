// Grids keep the current cell out of their fixed rows and columns; boxes show text as
// it was typed.
#include "Driver.h"

#include "common/DeptPostTree.h"
#include "common/FlexGrid.h"
#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

// A list's current line and its selected lines.
static QString LineChosen(const QListWidget* l) {
    // Builds "current:selected,…" so that the state compare catches a key move which changed the
    // current line but not the selection, or the reverse. For example, current row 1 with only S2
    // selected gives "1:S2".
    QStringList lines;
    for (const QListWidgetItem* i : l->selectedItems()) lines << i->text();
    return QString::number(l->currentRow()) + ':' + lines.join(',');
}

class TestGuards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Each row is a key that heads toward the fixed header row or the fixed first column. The
    // modifiers are kept in their own column so that Ctrl+Home is tried apart from Home.
    void keysNeverEnterFixedCells_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Up") << int(Qt::Key_Up) << 0;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier);
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0;
    }
    void keysNeverEnterFixedCells() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QWidget form;
        form.resize(400, 300);
        auto* g = new FlexGrid(&form);
        // Drive::ClickCell finds the grid inside form by this object name.
        g->setObjectName("MSFlexGrid1");
        g->setGeometry(0, 0, 400, 300);
        g->setRows(4);
        g->setCols(3);
        g->setFixedRows(1);
        g->setFixedCols(1);
        // Column 0 is fixed, so its heading stays empty.
        g->SetHeaders({"", "编号", "名称"});
        for (int r = 1; r < 4; ++r) g->setTextMatrix(r, 1, QString::number(r));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Drive::ClickCell(&form, "MSFlexGrid1", 1, 1);
        QCOMPARE(g->Row(), 1);
        // Three presses from cell 1,1 are more than enough to reach row 0 or column 0 if the grid
        // let them through. The check after the loop needs both Row and Col to stay at 1 or above.
        for (int i = 0; i < 3; ++i) QTest::keyClick(g, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(g->Row() >= 1 && g->Col() >= 1, qPrintable(QString("current cell %1,%2").arg(g->Row()).arg(g->Col())));
        // A click on the header row leaves the current cell where it was.
        Drive::ClickCell(&form, "MSFlexGrid1", 0, 2);
        // Both the grid's Row and the view's own current index are checked, so neither of them may
        // land on the header.
        QVERIFY(g->Row() >= 1);
        QVERIFY(g->currentIndex().row() >= 1);
    }

    // A helper attached to a tree never touches it once the tree is being destroyed,
    // whether it dies with the tree (its child) or outlives it.
    void treeHelpersLetGoOfADyingTree() {
        // One department is inserted, so LoadDepartments should yield exactly one top item.
        TestDb db;
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总部')");
        {
            auto* tree = new TreeView;
            auto* helper = new DeptPostTree(tree);
            helper->LoadDepartments();
            QCOMPARE(tree->Count(), 1);
            delete tree;  // the helper goes with it
        }
        {
            QObject owner;
            auto* tree = new TreeView;
            // The helper is parented to owner rather than to tree, so deleting the tree leaves the
            // helper alive.
            auto* helper = new DeptPostTree(tree, &owner);
            helper->LoadDepartments();
            delete tree;  // the helper outlives it
            // Once its tree is gone, the helper is expected to report false instead of loading.
            QVERIFY(!helper->LoadDepartments());
        }
    }

    // A handler of a choice that fails (its read refused) puts the choice back where the
    // user's input found it and says the failure once; one that runs through keeps it.
    void failedChoiceIsPutBack_data() {
        QTest::addColumn<QString>("kind");
        // One data row per kind; the same string selects the gesture in act.
        for (const char* kind : {"combo", "combo by keys", "check", "option", "tab", "list", "list selection by keys", "list row by keys"}) QTest::newRow(kind) << QString(kind);
    }
    void failedChoiceIsPutBack() {
        QFETCH(QString, kind);
        DialogHooks::Clear();
        QWidget form;
        form.resize(400, 300);
        // fail makes the first act throw DbError from the handler; the second act, with fail
        // cleared, runs through.
        bool fail = true;
        int ran = 0;
        const ErrorBox box{ErrorStyle::Text, QStringLiteral("提示")};
        // ran counts handler calls, so each act is proved to fire the handler exactly once.
        const auto handler = [&] {
            ++ran;
            if (fail) throw DbError(QStringLiteral("23"), QStringLiteral("not authorized"));
        };
        auto* combo = new QComboBox(&form);
        combo->setObjectName("Combo1");
        combo->addItems({"甲", "乙", "丙"});
        auto* check = new QCheckBox("停用", &form);
        check->setObjectName("Check1");
        check->move(0, 40);
        auto* first = new QRadioButton("按户", &form);
        first->setObjectName("Option1");
        first->setChecked(true);
        first->move(0, 70);
        auto* second = new QRadioButton("按面积", &form);
        second->setObjectName("Option2");
        second->move(100, 70);
        auto* tabs = new QTabWidget(&form);
        tabs->addTab(new QWidget, "一");
        tabs->addTab(new QWidget, "二");
        tabs->setGeometry(0, 100, 200, 80);
        auto* list = new QListWidget(&form);
        list->setObjectName("List1");
        list->addItems({"L1", "L2", "L3"});
        list->setCurrentRow(0);
        list->setGeometry(210, 0, 150, 120);
        // Lists moved with the keys: the view makes the next line current, then selects it.
        auto* selecting = new QListWidget(&form);
        selecting->setObjectName("List2");
        selecting->addItems({"S1", "S2", "S3"});
        selecting->setCurrentRow(0);
        selecting->setGeometry(210, 130, 150, 80);
        auto* rowing = new QListWidget(&form);
        rowing->setObjectName("List3");
        rowing->addItems({"R1", "R2", "R3"});
        rowing->setCurrentRow(0);
        rowing->setGeometry(210, 215, 150, 80);
        // Every widget is bound through OnEvent or OnClick with the same box and handler. The two
        // key-driven lists use different signals: List2 reacts to a selection change, List3 to a
        // current-row change.
        OnEvent(selecting, &QListWidget::itemSelectionChanged, box, handler);
        OnEvent(rowing, &QListWidget::currentRowChanged, box, handler);
        OnEvent(combo, &QComboBox::activated, box, handler);
        OnClick(check, box, handler);
        OnClick(second, box, handler);
        OnEvent(tabs, &QTabWidget::currentChanged, box, handler);
        OnEvent(list, &QListWidget::itemClicked, box, handler);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // One user gesture per kind. For example, "combo by keys" moves from 甲 to 乙 with Down.
        const auto act = [&] {
            if (kind == "combo") Drive::Choose(&form, "Combo1", "丙");
            else if (kind == "combo by keys") {
                combo->setFocus();
                QTest::keyClick(combo, Qt::Key_Down);
            } else if (kind == "check") Drive::Click(&form, "Check1");
            else if (kind == "option") Drive::Click(&form, "Option2");
            else if (kind == "tab") QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
            else if (kind == "list") Drive::ClickItem(&form, "List1", 2);
            else if (kind == "list selection by keys") Drive::Key(&form, "List2", Qt::Key_Down);
            else if (kind == "list row by keys") Drive::Key(&form, "List3", Qt::Key_Down);
        };
        // A snapshot of every widget at once, so a single compare shows both that the acted-on
        // choice went back and that nothing else moved.
        const auto state = [&] {
            return QStringList{combo->currentText(), QString::number(check->isChecked()), QString::number(first->isChecked()),
                               QString::number(second->isChecked()), QString::number(tabs->currentIndex()),
                               QString::number(list->currentRow())}
                   << LineChosen(selecting) << LineChosen(rowing);
        };
        const QStringList before = state();
        act();
        QCOMPARE(ran, 1);
        QCOMPARE(state(), before);
        // The failure is reported once, as kRefusedLine followed by the DbError's text.
        QCOMPARE(Drive::Messages(), QStringList{kRefusedLine + "not authorized"});
        fail = false;
        act();
        QCOMPARE(ran, 2);
        // With no throw, the choice keeps its new value.
        QVERIFY(state() != before);
        // A run that goes through adds no message, so the count stays at 1.
        QCOMPARE(Drive::Messages().size(), 1);
    }

    void boxesShowPlainText() {
        const QString markup = "<a href=\"http://example.invalid\">点我</a><b>x</b>";
        // Disabling the hooks lets the real modal dialogs open, so their text formats can be read.
        DialogHooks::Enable(false);
        // format starts as RichText, so the check fails if the lambda never ran.
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        // A zero-delay timer fires inside the modal dialog's own event loop, so the lambda finds
        // the box as activeModalWidget and closes it, which lets MsgBox return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            shown = box->text();
            box->accept();
        });
        MsgBox(markup);
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // Every label of the input dialog must be plain text, the prompt included.
            for (QLabel* l : dlg->findChildren<QLabel*>()) QCOMPARE(l->textFormat(), Qt::PlainText);
            dlg->reject();
        });
        InputBox(markup);
        // The hooks are turned back on before the compares, because a failing QCOMPARE returns at
        // once and would otherwise leave them off.
        DialogHooks::Enable(true);
        QCOMPARE(format, Qt::PlainText);
        // The markup shows exactly as given, tags included.
        QCOMPARE(shown, markup);

        // Status bar panels must also show the markup as plain text.
        PanelStatusBar bar;
        bar.SetPanelCount(2);
        bar.SetPanelText(1, markup);
        QCOMPARE(bar.Panel(1)->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestGuards)
#include "tst_guards.moc"
