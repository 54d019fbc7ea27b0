// The subject picker frm会计科目浏览: each mode writes the chosen subject into its
// caller's own controls; a caller closed meanwhile receives nothing.
#include "AccountsFixture.h"
#include "Driver.h"

#include "accounts/frm会计科目浏览.h"
#include "common/FlexGrid.h"

#include <QLineEdit>
#include <QTimer>

namespace {
const QString kPicker = QStringLiteral("frm会计科目浏览");

// A stand-in for a calling screen, with every control some mode writes into.
class Caller : public Form {
public:
    // The caller is built with its controls, and each grid is given a header row, two data rows
    // and its own drop-down button: Command2 belongs to MSFlexGrid1 and Command1 to MSFlexGrid2.
    Caller() {
        Build(this, {
            {"Text3", Kind::Text, "", {0, 0, 2000, 300}, {.readOnly = true}},
            {"Text1(0)", Kind::Text, "", {0, 400, 2000, 300}},
            {"Text1(1)", Kind::Text, "", {0, 800, 2000, 300}},
            {"MSFlexGrid1", Kind::Grid, "", {0, 1200, 4000, 1200}},
            {"MSFlexGrid2", Kind::Grid, "", {0, 2500, 4000, 1200}},
            {"Command2", Kind::Button, "▼", {0, 0, 255, 285}},
            {"Command1", Kind::Button, "▼", {0, 0, 255, 285}},
        });
        // Each grid's drop-down button lies on its row 2, the current row.
        for (auto [g, button] : {std::pair{"MSFlexGrid1", "Command2"}, std::pair{"MSFlexGrid2", "Command1"}}) {
            auto* grid = Find<FlexGrid>(g);
            grid->SetHeaders({"", "代码", "名称"});
            // Row 0 holds the headers, so rows 1 and 2 are the data rows that Written reads.
            grid->setRows(3);
            grid->setRow(2);
            // Row 2 is both the current row and the button's row here;
            // gridModesWriteIntoTheButtonsRow moves the button to row 1 to tell the two apart.
            grid->PlaceOnCell(Find<QWidget>(button), 2, 2, FlexGrid::Over::RightEnd);
        }
    }
    // Everything the picker could have written, one text.
    QString Written() const {
        QStringList out{Find<QLineEdit>("Text3")->text(), Find<QLineEdit>("Text1(0)")->text(), Find<QLineEdit>("Text1(1)")->text()};
        for (const char* g : {"MSFlexGrid1", "MSFlexGrid2"})
            for (int r = 1; r < 3; ++r) out << Find<FlexGrid>(g)->TextMatrix(r, 1) + "/" + Find<FlexGrid>(g)->TextMatrix(r, 2);
        // An untouched caller gives "|||/|/|/|/": three empty line edits and four grid rows whose
        // cells are both empty.
        return out.join("|");
    }
};

// A null result means no picker is open; tests use it to confirm that the picker closed after
// "选择".
frm会计科目浏览* Picker() { return Screens::Get<frm会计科目浏览>("frm会计科目浏览"); }

// Top-level subjects 1002 and 6602, with 100201 under 1002 and 660201 and 660299 under 6602; the
// preselect test treats 660299, the row marked "!", as ended.
void Chart() { AccountsFixture::Subjects("1002 100201>1002 6602 660201>6602 660299>6602!"); }
}

class TestSubjectPicker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
    }

    void modesWriteIntoTheCaller_data() {
        // Each row's "written" is the caller's seven fields joined by "|": Text3, Text1(0),
        // Text1(1), then MSFlexGrid1 rows 1 and 2, then MSFlexGrid2 rows 1 and 2, each grid row as
        // "column 1/column 2".
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("written");
        const QString none = "|||/|/|/|/";
        // A text-box mode: the code and name go into Text3 joined by a blank, "660201 名660201".
        QTest::newRow("会计科目转换") << int(PickMode::会计科目转换) << false << "660201 名660201|||/|/|/|/";
        QTest::newRow("年月性质") << int(PickMode::年月性质) << true << "|660201|名660201|/|/|/|/";
        QTest::newRow("合同类型设置") << int(PickMode::合同类型设置) << true << "660201 名660201|||/|/|/|/";
        // 660201 goes into column 1 and 名660201 into column 2 of MSFlexGrid2's row 2, the last
        // field.
        QTest::newRow("科目类别设置") << int(PickMode::科目类别设置) << false << "|||/|/|/|660201/名660201";
        // The combined "660201 名660201" goes into column 2 of MSFlexGrid1's row 2, and column 1
        // stays empty.
        QTest::newRow("科目类别设置(税额)") << int(PickMode::科目类别设置税额) << true << "|||/|/660201 名660201|/|/";
        // Browse mode writes nothing, so the caller stays at its empty state.
        QTest::newRow("browse") << int(PickMode::Browse) << true << none;
    }
    void modesWriteIntoTheCaller() {
        QFETCH(int, mode);
        QFETCH(bool, modal);
        ScreenFixture fx;
        Chart();
        Caller caller;
        caller.show();
        // The administrator picks 660201 and presses "选择" (inside a modal picker's loop).
        auto choose = [] {
            frm会计科目浏览* p = Picker();
            QVERIFY(p);
            // Tree keys are "$" followed by the code.
            Drive::ClickNode(p, "TreeView1", "$660201");
            // The picker must show the clicked subject in its own boxes before "选择" copies it out.
            QCOMPARE(Drive::Text(p, "Text1(0)"), QString("660201"));
            QCOMPARE(Drive::Text(p, "Text1(1)"), QString("名660201"));
            Drive::Click(p, "Command1");
        };
        // A modal Open only returns after the picker closes, so the choice is queued to run inside
        // the picker's own event loop. A modeless Open returns at once, and the choice is made
        // afterwards.
        if (modal) QTimer::singleShot(0, choose);
        QVERIFY(frm会计科目浏览::Open({.caller = &caller, .mode = PickMode(mode), .modal = modal}));
        if (!modal) choose();
        Drive::Settle();
        // In every mode, including Browse, "选择" closes the picker.
        QVERIFY(!Picker());
        QTEST(caller.Written(), "written");
    }

    // The grid modes write into the row of the caller's drop-down button, whatever row
    // the grid has made current since, and nowhere once the button has gone.
    void gridModesWriteIntoTheButtonsRow_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("written");
        const QString none = "|||/|/|/|/";
        QTest::newRow("科目类别设置, button on row 1") << int(PickMode::科目类别设置) << false << "Command1" << false
                                                  << "|||/|/|660201/名660201|/";
        QTest::newRow("科目类别设置, button gone") << int(PickMode::科目类别设置) << false << "Command1" << true << none;
        QTest::newRow("科目类别设置(税额), button on row 1") << int(PickMode::科目类别设置税额) << true << "Command2" << false
                                                        << "|||/660201 名660201|/|/|/";
        QTest::newRow("科目类别设置(税额), button gone") << int(PickMode::科目类别设置税额) << true << "Command2" << true << none;
    }
    void gridModesWriteIntoTheButtonsRow() {
        QFETCH(int, mode);
        QFETCH(bool, modal);
        QFETCH(QString, button);
        QFETCH(bool, gone);
        ScreenFixture fx;
        Chart();
        Caller caller;
        caller.show();
        // The grid is chosen by the button that belongs to it, as paired in Caller.
        auto* grid = Drive::Get<FlexGrid>(&caller, button == "Command1" ? "MSFlexGrid2" : "MSFlexGrid1");
        auto* b = Drive::Get<QWidget>(&caller, button);
        // The button moves to row 1 while the current row stays at 2. A write into row 1 therefore
        // shows that the mode follows the button and not the current row.
        grid->PlaceOnCell(b, 1, 2, FlexGrid::Over::RightEnd);
        grid->setRow(2);
        // A hidden button counts as gone, and the expected text is the untouched caller.
        if (gone) b->hide();
        auto choose = [] {
            Drive::ClickNode(Picker(), "TreeView1", "$660201");
            Drive::Click(Picker(), "Command1");
        };
        if (modal) QTimer::singleShot(0, choose);
        QVERIFY(frm会计科目浏览::Open({.caller = &caller, .mode = PickMode(mode), .modal = modal}));
        if (!modal) choose();
        Drive::Settle();
        QTEST(caller.Written(), "written");
    }

    // A modeless caller closed before "选择" receives nothing, and nothing breaks.
    void closedCallerDropsTheChoice() {
        ScreenFixture fx;
        Chart();
        // With WA_DeleteOnClose set, close() destroys the caller while the modeless picker is
        // still open.
        auto* caller = new Caller;
        caller->setAttribute(Qt::WA_DeleteOnClose);
        caller->show();
        QVERIFY(frm会计科目浏览::Open({.caller = caller, .mode = PickMode::会计科目转换}));
        caller->close();
        Drive::Settle();
        Drive::ClickNode(Picker(), "TreeView1", "$6602");
        Drive::Click(Picker(), "Command1");
        Drive::Settle();
        // The picker still closes, and no message is raised for the missing caller.
        QVERIFY(!Picker());
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // A second caller takes the open picker over; the first receives nothing.
    void secondCallerTakesOver() {
        ScreenFixture fx;
        Chart();
        Caller first, second;
        QVERIFY(frm会计科目浏览::Open({.caller = &first, .mode = PickMode::会计科目转换}));
        // The picker is already open, so this call hands it to the second caller in a different
        // mode.
        QVERIFY(frm会计科目浏览::Open({.caller = &second, .mode = PickMode::科目类别设置}));
        Drive::ClickNode(Picker(), "TreeView1", "$1002");
        Drive::Click(Picker(), "Command1");
        QCOMPARE(first.Written(), QString("|||/|/|/|/"));
        // Mode 科目类别设置 puts 1002 and its name into MSFlexGrid2's row 2, and the first caller stays
        // empty.
        QCOMPARE(second.Written(), QString("|||/|/|/|1002/名1002"));
    }

    // The caller's subject is selected and shown at once, however deep and far down the
    // chart; "选择" then writes it back.
    void preselectsTheCallersSubject_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("written");
        QTest::newRow("found, ended, under a closed parent") << "660299" << "660299 名660299";
        QTest::newRow("three levels down, below the fold") << "70300102" << "70300102 名70300102";
        QTest::newRow("not found: nothing selected, nothing written") << "7777" << "";
        QTest::newRow("no subject") << "" << "";
    }
    void preselectsTheCallersSubject() {
        QFETCH(QString, code);
        QFETCH(QString, written);
        ScreenFixture fx;
        Chart();
        // Enough subjects that the last ones lie below the fold of the tree.
        QStringList more;
        // For example, i = 30 adds top-level 7030 and 703001 under it. That is the last of thirty
        // blocks, so it lies below the visible part of the tree.
        for (int i = 1; i <= 30; ++i) more << QString::number(7000 + i) << QStringLiteral("%1>%2").arg(700000 + 100 * i + 1).arg(7000 + i);
        // These put 70300102 three levels down, under 7030 and then 703001.
        more << "70300101>703001" << "70300102>703001";
        AccountsFixture::Subjects(more.join(' '));
        Caller caller;
        // The caller's code is passed in, and it may be missing from the chart ("7777") or empty.
        QVERIFY(frm会计科目浏览::Open({.caller = &caller, .mode = PickMode::合同类型设置, .code = code, .name = "旧名"}));
        // The code box shows the caller's code even when no subject matches it.
        QCOMPARE(Drive::Text(Picker(), "Text1(0)"), code);
        auto* tree = Drive::Get<TreeView>(Picker(), "TreeView1");
        QTreeWidgetItem* current = tree->currentItem();
        if (written.isEmpty()) {
            // When nothing matches, no node may be both current and selected, so "选择" has nothing
            // to write.
            QVERIFY(!current || !current->isSelected());
        } else {
            QVERIFY(current);
            QCOMPARE(TreeView::Key(current), "$" + code);
            QVERIFY(current->isSelected());
            // Every ancestor is expanded, and the node's rectangle lies inside the viewport, so it
            // is scrolled into view.
            for (QTreeWidgetItem* p = current->parent(); p; p = p->parent()) QVERIFY(p->isExpanded());
            QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(current)));
        }
        Drive::Click(Picker(), "Command1");
        // Text3 is read straight after the click. Mode 合同类型设置 writes "code name" there, and an
        // empty string when nothing was selected.
        QTEST(caller.Find<QLineEdit>("Text3")->text(), "written");
        Drive::Settle();
        // When nothing was chosen the picker may still be open; Command2 is pressed, after which
        // it must be gone.
        if (Picker()) Drive::Click(Picker(), "Command2");
        Drive::Settle();
        QVERIFY(!Picker());
    }

    // "选择" takes the selected subject: expanding another node changes nothing.
    void expandingDoesNotChangeTheChoice() {
        ScreenFixture fx;
        Chart();
        Caller caller;
        QVERIFY(frm会计科目浏览::Open({.caller = &caller, .mode = PickMode::年月性质}));
        Drive::ClickNode(Picker(), "TreeView1", "$100201");
        // Expanding 6602 after selecting 100201 must not move the selection that "选择" reads.
        Drive::Get<TreeView>(Picker(), "TreeView1")->Node("$6602")->setExpanded(true);
        Drive::Click(Picker(), "Command1");
        QCOMPARE(caller.Find<QLineEdit>("Text1(0)")->text(), QString("100201"));
        QCOMPARE(caller.Find<QLineEdit>("Text1(1)")->text(), QString("名100201"));
    }

    void modeTexts() {
        // Each mode except Browse must survive the trip to its text and back; any unknown text
        // maps to Browse.
        for (PickMode m : {PickMode::会计科目转换, PickMode::年月性质, PickMode::合同类型设置, PickMode::科目类别设置, PickMode::科目类别设置税额})
            QCOMPARE(frm会计科目浏览::ModeFromText(frm会计科目浏览::ModeText(m)), m);
        QCOMPARE(frm会计科目浏览::ModeText(PickMode::科目类别设置税额), QString("科目类别设置(税额)"));
        QCOMPARE(frm会计科目浏览::ModeFromText("其它"), PickMode::Browse);
    }
};

QTEST_MAIN(TestSubjectPicker)
#include "tst_subjectpicker.moc"
