// The frame every screen is built on: controls from a table, add mode, the error boxes
// and their guarded handlers, grid headers, and the driver's cell, node and combo clicks.
#include "Driver.h"

#include "common/AddMode.h"
#include "common/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {
// A small screen: a frame with a tick box, tab pages with a text box each, a control
// array, a grid, a tree with tick boxes, a combo and two buttons whose handlers fail.
class 测试窗体 : public Form {
public:
    // Builds the screen from a table of name, kind, caption, twip rectangle and options, then
    // fills the grid, tree and combo and wires the handlers that record what the driver triggers.
    测试窗体() {
        // The box is set before the OnEvent calls below, which are handed it; its Labelled style
        // and 提示 title are what handlersEndInTheScreensBox expects to see after Command1 fails.
        errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};
        // A caption with '|' gives one tab per part, so SSTab1 gets the pages 一 and 二; an entry
        // with .parent = "SSTab1" goes on page 0 unless .page says otherwise, which is how
        // Text1(0) and Text1(1) end up on different pages.
        Build(this, {
            {"Frame1",   Kind::Frame,  "明细",   {120, 120, 3000, 1500}},
            {"Check1",   Kind::Check,  "终止",   {120, 300, 1200, 255}, {.parent = "Frame1"}},
            {"SSTab1",   Kind::Tabs,   "一|二",  {3300, 120, 3000, 1500}},
            {"Text1(0)", Kind::Text,   "甲",     {60, 60, 1500, 300}, {.parent = "SSTab1", .maxLength = 4}},
            {"Text1(1)", Kind::Text,   "",       {60, 60, 1500, 300}, {.parent = "SSTab1", .page = 1, .password = true}},
            {"Label1",   Kind::Label,  "编号",   {120, 1800, 900, 255}, {.hidden = true}},
            {"Command1", Kind::Button, "新增",   {120, 2200, 900, 375}},
            {"Command2", Kind::Button, "删除",   {1100, 2200, 900, 375}, {.disabled = true}},
            {"Command3", Kind::Button, "确定",   {2100, 2200, 900, 375}},
            {"Combo1",   Kind::Combo,  "",       {3300, 1800, 1800, 300}, {.maxLength = 6, .editable = true}},
            {"Grid1",    Kind::Grid,   "",       {120, 2700, 6000, 1500}},
            {"Tree1",    Kind::Tree,   "",       {120, 4300, 6000, 1500}, {.checkBoxes = true}},
        });
        // The client size is given in twips like the table; 6300 by 6000 twips becomes the 420 by
        // 400 pixels buildAppliesOptions checks.
        SetClientSize(this, 6300, 6000);
        grid_ = Find<FlexGrid>("Grid1");
        // One fixed row out of three leaves row 0 as the header row that SetHeaders fills and rows
        // 1 and 2 for data, so ClickCell(…, 2, 1) lands on a data row.
        grid_->setRows(3);
        grid_->setFixedRows(1);
        // A width of -1 is not stored as given; headersFillTheHeaderRow only checks that column 2
        // ends up with some other width.
        grid_->SetHeaders({"编号", "名称", "备注"}, {900, 2400, -1});
        auto* tree = Find<TreeView>("Tree1");
        // A null parent makes a top-level node; the "$"-prefixed key is what Node, TickNode and
        // NodeKeys look nodes up by, while the second text is what the tree shows.
        QTreeWidgetItem* root = tree->AddNode(nullptr, "$01", "01 总部");
        tree->AddNode(root, "$0101", "0101 财务部");
        auto* combo = Find<QComboBox>("Combo1");
        combo->addItems({"甲", "乙", "丙"});

        // The count goes up before the throw, so the test can tell the handler ran even though it
        // ended in the error box.
        OnClick("Command1", [this] {
            ++runs;
            throw DbError("17", "表被锁定");
        });
        OnClick("Command3", [this] { ++runs; });
        // Each handler appends one entry to clicked, so the test can check both which events fired
        // and their order; a grid click records "row,col".
        OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { clicked << QStringLiteral("%1,%2").arg(grid_->Row()).arg(grid_->Col()); });
        OnEvent(tree, &TreeView::NodeCheck, errorBox, [this](QTreeWidgetItem* node) {
            // A tick records the node key followed by "+" when the node is now checked and "-"
            // when it is not, for example "$0101+".
            clicked << TreeView::Key(node) + (TreeView::Checked(node) ? "+" : "-");
        });
        OnEvent(combo, &QComboBox::activated, errorBox, [this, combo] { clicked << combo->currentText(); });
    }
    // These fields are public so the test class can read the grid, the handler count and the click
    // log straight from the open form.
    FlexGrid* grid_ = nullptr;
    int runs = 0;
    QStringList clicked;
};
// Drive::Open in init looks the screen up by this same name.
REGISTER_SCREEN(测试窗体, ScreenKind::Separate);
}

class TestFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fixture;
    测试窗体* form = nullptr;

private slots:
    void initTestCase() { fixture = std::make_unique<ScreenFixture>(); }
    void init() {
        // Each test gets a fresh form, and the dialog history is cleared so that History()[0] is
        // always the test's own first box.
        form = Drive::Open<测试窗体>("测试窗体");
        QVERIFY(form);
        DialogHooks::Clear();
    }
    void cleanup() { Drive::CloseAll(); }
    void cleanupTestCase() { fixture.reset(); }

    void buildNamesParentsAndPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("parent");   // the container's name; "page N" for a tab page
        QTest::addColumn<QRect>("pixels");
        // Expected rectangles are the table's twips divided by 15: the frame's 120, 120, 3000,
        // 1500 becomes 8, 8, 200, 100.
        QTest::newRow("frame") << "Frame1" << "QGroupBox" << "测试窗体" << QRect(8, 8, 200, 100);
        QTest::newRow("child of frame") << "Check1" << "QCheckBox" << "Frame1" << QRect(8, 20, 80, 17);
        QTest::newRow("array on page 0") << "Text1(0)" << "QLineEdit" << "page 0" << QRect(4, 4, 100, 20);
        QTest::newRow("array on page 1") << "Text1(1)" << "QLineEdit" << "page 1" << QRect(4, 4, 100, 20);
        QTest::newRow("grid") << "Grid1" << "FlexGrid" << "测试窗体" << QRect(8, 180, 400, 100);
    }
    void buildNamesParentsAndPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, parent);
        QFETCH(QRect, pixels);
        QWidget* w = FindControl(form, name);
        QVERIFY(w);
        QCOMPARE(QString(w->metaObject()->className()), type);
        QCOMPARE(w->geometry(), pixels);
        if (parent.startsWith("page ")) {
            auto* tabs = Drive::Get<QTabWidget>(form, "SSTab1");
            // mid(5) drops the "page " prefix, so "page 1" becomes index 1 and the widget's parent
            // must be the tab widget's second page.
            QCOMPARE(w->parentWidget(), tabs->widget(parent.mid(5).toInt()));
        } else {
            QCOMPARE(w->parentWidget()->objectName(), parent);
        }
    }

    void buildAppliesOptions() {
        QCOMPARE(Drive::Get<QTabWidget>(form, "SSTab1")->tabText(1), QStringLiteral("二"));
        QCOMPARE(Drive::Get<QLineEdit>(form, "Text1(0)")->maxLength(), 4);
        QCOMPARE(Drive::Text(form, "Text1(0)"), QStringLiteral("甲"));
        QCOMPARE(Drive::Get<QLineEdit>(form, "Text1(1)")->echoMode(), QLineEdit::Password);
        QVERIFY(Drive::Get<QLabel>(form, "Label1")->isHidden());
        QVERIFY(!Drive::Get<QPushButton>(form, "Command2")->isEnabled());
        auto* combo = Drive::Get<QComboBox>(form, "Combo1");
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->lineEdit()->maxLength(), 6);
        // The checkBoxes option shows up as the user-checkable flag on each node, checked here on
        // the root node.
        QVERIFY(Drive::Get<TreeView>(form, "Tree1")->Node("$01")->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(form->size(), QSize(420, 400));
    }

    void addModeSwitchesCaptionsAndStates_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("command1");
        QTest::addColumn<bool>("command2");  // disabled while adding
        QTest::addColumn<bool>("text");      // enabled only while adding
        QTest::newRow("adding") << true << "取消" << false << true;
        QTest::newRow("back to normal") << false << "新增" << true << false;
    }
    void addModeSwitchesCaptionsAndStates() {
        QFETCH(bool, adding);
        QFETCH(QString, command1);
        QFETCH(bool, command2);
        QFETCH(bool, text);
        AddMode mode;
        QList<bool> changes;
        mode.onChange = [&](bool on) { changes << on; };
        mode.Bind(form, {.captions = {{"Command1", "新增", "取消"}},
                         .disabledWhileAdding = {"Command2"},
                         .enabledWhileAdding = {"Text1(0)"}});
        // Binding alone leaves add mode off and already applies the normal state, so Text1(0) is
        // disabled before any Set call.
        QVERIFY(!mode.On());
        QVERIFY(!Drive::Get<QLineEdit>(form, "Text1(0)")->isEnabled());
        mode.Set(true);
        // For the "back to normal" row, mode goes on and then Toggle turns it off again, so the
        // test covers both Set and Toggle.
        if (!adding) mode.Toggle();
        QCOMPARE(mode.On(), adding);
        QCOMPARE(Drive::Text(form, "Command1"), command1);
        QCOMPARE(Drive::Get<QPushButton>(form, "Command2")->isEnabled(), command2);
        QCOMPARE(Drive::Get<QLineEdit>(form, "Text1(0)")->isEnabled(), text);
        // onChange is called with the new state, so the last recorded value must match the mode's
        // final state.
        QCOMPARE(changes.last(), adding);
    }

    void errorBoxForms_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownTitle");
        // The text always starts with kRefusedLine; only the Labelled style splits the number and
        // description over two labelled lines, and an empty title shows AppTitle() instead.
        QTest::newRow("number and text") << int(ErrorStyle::NumberAndText) << "" << int(vbInformation) << kRefusedLine + "-2147217900 语法错误" << AppTitle();
        QTest::newRow("labelled") << int(ErrorStyle::Labelled) << "提示" << int(vbInformation) << kRefusedLine + "错误号：-2147217900\n错误描述：语法错误" << "提示";
        QTest::newRow("text alone") << int(ErrorStyle::Text) << "系统提示" << int(vbExclamation) << kRefusedLine + "语法错误" << "系统提示";
    }
    void errorBoxForms() {
        QFETCH(int, style);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, text);
        QFETCH(QString, shownTitle);
        ShowDbError(DbError("-2147217900", "语法错误"), ErrorStyle(style), title, icon);
        // Because init cleared the history, exactly one box means ShowDbError showed one dialog
        // and nothing else.
        QCOMPARE(DialogHooks::History().size(), 1);
        QCOMPARE(DialogHooks::History()[0].text, text);
        QCOMPARE(DialogHooks::History()[0].title, shownTitle);
        QCOMPARE(DialogHooks::History()[0].icon(), icon);
    }

    // A handler that fails with a database error ends in the screen's box and stops there;
    // one that runs through shows nothing.
    void handlersEndInTheScreensBox() {
        Drive::Click(form, "Command1");
        QCOMPARE(form->runs, 1);
        // The failing click shows the screen's Labelled box with the thrown number 17 and its
        // text, not a default style.
        QCOMPARE(Drive::Messages(), QStringList{kRefusedLine + "错误号：17\n错误描述：表被锁定"});
        QCOMPARE(DialogHooks::History()[0].title, QStringLiteral("提示"));
        Drive::ClearMessages();
        Drive::Click(form, "Command3");
        QCOMPARE(form->runs, 2);
        QVERIFY(Drive::Messages().isEmpty());

        bool after = false;
        // Guarded returns false when the body throws and shows the box in the style it is given;
        // the throw also skips the assignment after it, which the next check confirms.
        QVERIFY(!Guarded({ErrorStyle::Text}, [&] {
            throw DbError("5", "拒绝访问");
            after = true;
        }));
        QVERIFY(!after);
        QCOMPARE(Drive::LastMessage(), kRefusedLine + QStringLiteral("拒绝访问"));
        // A body that runs through makes Guard return true.
        QVERIFY(form->Guard([] {}));
    }

    void headersFillTheHeaderRow() {
        QCOMPARE(form->grid_->Cols(), 3);
        // Row 0 of the grid holds the header texts because it is the single fixed row.
        QCOMPARE(Drive::GridRow(form, "Grid1", 0), (QStringList{"编号", "名称", "备注"}));
        QCOMPARE(form->grid_->ColWidth(0), 900);
        QCOMPARE(form->grid_->ColWidth(1), 2400);
        QVERIFY(form->grid_->ColWidth(2) != -1);
        // A second call with fewer texts narrows the grid; widths not given stay.
        form->grid_->SetHeaders({"代号", "全称"});
        QCOMPARE(form->grid_->Cols(), 2);
        QCOMPARE(Drive::GridRow(form, "Grid1", 0), (QStringList{"代号", "全称"}));
        QCOMPARE(form->grid_->ColWidth(1), 2400);
    }

    void driverClicksCellsNodesAndCombos() {
        // ClickCell on row 2, column 1 must reach the Click handler with Row() and Col() already
        // moved, giving "2,1".
        Drive::ClickCell(form, "Grid1", 2, 1);
        Drive::TickNode(form, "Tree1", "$0101");
        // A false third argument unticks the node, so ticking and then unticking gives "+"
        // followed by "-".
        Drive::TickNode(form, "Tree1", "$0101", false);
        Drive::Choose(form, "Combo1", "丙");
        QCOMPARE(form->clicked, (QStringList{"2,1", "$0101+", "$0101-", "丙"}));
        // NodeKeys lists the keys of the children of "$01", which here is only the single node
        // added under it.
        QCOMPARE(Drive::NodeKeys(form, "Tree1", "$01"), QStringList{"$0101"});
        QCOMPARE(Drive::Items(form, "Combo1"), (QStringList{"甲", "乙", "丙"}));
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
