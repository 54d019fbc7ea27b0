// Grids keep the current cell out of their fixed rows and columns; boxes show text as
// it was typed.
#include "Driver.h"

#include "common/DeptPostTree.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

class TestGuards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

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
        g->setObjectName("MSFlexGrid1");
        g->setGeometry(0, 0, 400, 300);
        g->setRows(4);
        g->setCols(3);
        g->setFixedRows(1);
        g->setFixedCols(1);
        g->SetHeaders({"", "编号", "名称"});
        for (int r = 1; r < 4; ++r) g->setTextMatrix(r, 1, QString::number(r));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Drive::ClickCell(&form, "MSFlexGrid1", 1, 1);
        QCOMPARE(g->Row(), 1);
        for (int i = 0; i < 3; ++i) QTest::keyClick(g, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(g->Row() >= 1 && g->Col() >= 1, qPrintable(QString("current cell %1,%2").arg(g->Row()).arg(g->Col())));
        // A click on the header row leaves the current cell where it was.
        Drive::ClickCell(&form, "MSFlexGrid1", 0, 2);
        QVERIFY(g->Row() >= 1);
        QVERIFY(g->currentIndex().row() >= 1);
    }

    // A helper attached to a tree never touches it once the tree is being destroyed,
    // whether it dies with the tree (its child) or outlives it.
    void treeHelpersLetGoOfADyingTree() {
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
            auto* helper = new DeptPostTree(tree, &owner);
            helper->LoadDepartments();
            delete tree;  // the helper outlives it
            QVERIFY(!helper->LoadDepartments());
        }
    }

    void boxesShowPlainText() {
        const QString markup = "<a href=\"http://example.invalid\">点我</a><b>x</b>";
        DialogHooks::Enable(false);
        Qt::TextFormat format = Qt::RichText;
        QString shown;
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
            for (QLabel* l : dlg->findChildren<QLabel*>()) QCOMPARE(l->textFormat(), Qt::PlainText);
            dlg->reject();
        });
        InputBox(markup);
        DialogHooks::Enable(true);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, markup);

        PanelStatusBar bar;
        bar.SetPanelCount(2);
        bar.SetPanelText(1, markup);
        QCOMPARE(bar.Panel(1)->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestGuards)
#include "tst_guards.moc"
