// The budget plan screen as the administrator uses it: the load, the systems tab
// (list, add, edit, stop, delete and their checks), selecting a system for the other
// tabs, and the way between the tabs.
#include "Driver.h"
#include "OtherAdmin.h"

#include "budget/Frm预算计划体系设置.h"
#include "budget/cmdlYSTX.h"
#include "common/StatusBar.h"
#include "common/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {
const QString kScreen = QStringLiteral("Frm预算计划体系设置");
// Gives the current date in the yyyy-MM-dd form that status bar panel 6 shows and that an add
// stores as 起始日期 when no start date was typed.
QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Categories 01 公司本部 and 02 管理处; systems A (01) and B (02, ended), C without a
// category.
void Fixture(const TestDb& db) {
    // The grid and Combo1 show category names, not the codes 01 and 02 stored in 预算体系索引.部门类别代号, so
    // the tests compare names such as 公司本部.
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部')");
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('02', '管理处')");
    // A fills every column the list shows, so load can check row 1 cell by cell; its control type
    // 季度控制 shows how Combo12 handles a stored value.
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, 起始日期, 备注, 平行审批,"
            " 利润计算公式, 利润计算对应科目) VALUES ('A', '甲体系', '甲字', '01', '预算主表', '季度控制', '2024-01-01', '说明', 1,"
            " 'R1E+R2E', '5501')");
    // B has an end date, so it is listed only while Check1 is ticked; 2023-12-31 is the value a
    // refused stop must leave in place.
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号, 预算类型, 终止日期) VALUES ('B', '乙体系', '02', '预算附表', '2023-12-31')");
    // C has only a code and a name, so its category and type are null and the empty-box paths are
    // exercised.
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('C', '丙体系')");
}

Frm预算计划体系设置* Open() { return Drive::Open<Frm预算计划体系设置>("Frm预算计划体系设置"); }
// GridColumn column 1 holds the codes of the data rows, so the 0-based index plus one is the grid
// row below the header; with A and C listed, RowOf "C" is 2, and an unlisted code gives -1 + 1 =
// 0.
int RowOf(QWidget* f, const QString& code) { return int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(code)) + 1; }
// Returns an empty string when no widget has focus, so comparisons never dereference a null focus
// widget.
QString FocusName(QWidget* f) { return f->focusWidget() ? f->focusWidget()->objectName() : QString(); }
// As the tests use them, the Text1 boxes are 0 code, 1 name, 2 start date, 3 note, 4 plan word and
// 10 end date.
QString Field(QWidget* f, int i) { return Drive::Text(f, QStringLiteral("Text1(%1)").arg(i)); }
void TypeField(QWidget* f, int i, const QString& text) { Drive::Type(f, QStringLiteral("Text1(%1)").arg(i), text); }
// Clicks column 2, the name cell, of the system's row; the row comes from RowOf, so it follows the
// list as currently loaded.
void Select(QWidget* f, const QString& code) { Drive::ClickCell(f, "MSFlexGrid1", RowOf(f, code), 2); }
// Reads the Text2 header boxes in the order given, so each tab's boxes can be passed as code,
// name, category, type even where their indexes run backwards.
QStringList Headers(QWidget* f, const QList<int>& boxes) {
    QStringList texts;
    for (int i : boxes) texts << Drive::Text(f, QStringLiteral("Text2(%1)").arg(i));
    return texts;
}
}

class TestBudgetSystems : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, so every test opens a fresh window on a
    // fresh fixture.
    void cleanup() { Drive::CloseAll(); }

    void load() {
        ScreenFixture::Options o;
        // A named department and post let panels 2 and 4 of the status bar be checked; the panels
        // show them with a leading space.
        o.deptName = QStringLiteral("财务部");
        o.postName = QStringLiteral("预算主管");
        ScreenFixture fx(o);
        Fixture(fx.db);
        auto* f = Open();
        QCOMPARE(Drive::Get<QTabWidget>(f, "SSTab1")->currentIndex(), 0);
        QCOMPARE(Drive::Get<QTabWidget>(f, "SSTab1")->count(), 5);
        QVERIFY(!Drive::Get<QCheckBox>(f, "Check1")->isChecked());
        // Active systems only, in key order; the one without a category is listed too.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"A", "C"}));
        // The first ten cells are: row number, code, name, plan word, category name, type,
        // control, start date, end date (empty while active) and note.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(0, 10),
                 (QStringList{"1", "A", "甲体系", "甲字", "公司本部", "预算主表", "季度控制", "2024-01-01", "", "说明"}));
        // Column 4 is the category name; C has no category, so the cell is empty.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2)[4], QString());
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        // Columns 12 and 13 are width 0 and hidden; addRoundTrip shows that column 12 holds "0"
        // and column 13 holds the row's ID.
        QCOMPARE(grid->ColWidth(12), 0);
        QCOMPARE(grid->ColWidth(13), 0);
        QCOMPARE(Drive::Items(f, "Combo1"), (QStringList{"公司本部", "管理处"}));
        QVERIFY(Field(f, 0).isEmpty());
        // An ID of 0 means no system is selected.
        QCOMPARE(f->SelectedSystemID(), qint64(0));
        auto* bar = Drive::Get<PanelStatusBar>(f, "StatusBar2");
        QCOMPARE(bar->PanelText(1), QStringLiteral("部门"));
        QCOMPARE(bar->PanelText(2), QStringLiteral(" 财务部"));
        QCOMPARE(bar->PanelText(4), QStringLiteral(" 预算主管"));
        QCOMPARE(bar->PanelText(6), Today());
        // Panel 7 holds the time, so only its format is checked, not its value.
        QVERIFY(QTime::fromString(bar->PanelText(7), "HH:mm:ss").isValid());
        // Nothing selected: the buttons that act on a system do nothing.
        for (const char* b : {"Command2", "Command3", "Command4", "Command5"}) Drive::Click(f, b);
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(fx.db.Count("预算体系索引"), 3);
        QCOMPARE(fx.db.Count("预算体系索引", "终止日期 IS NULL"), 2);
    }

    void showAll() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // Ticking Check1 reloads the list with ended systems in key order, so B appears between A
        // and C and shows its end date in column 8.
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"A", "B", "C"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2)[8], QStringLiteral("2023-12-31"));
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"A", "C"}));
    }

    // Selecting a system shows it in the fields and in the headers of tabs 1 to 4,
    // ends add mode and keeps the current tab.
    void selecting() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // Command1 switches to add mode and its caption becomes 取消新增; selecting a row switches
        // back to 新增.
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消新增"));
        Select(f, "A");
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        // The selected ID is the table's ID for the row's code, which the other tabs take as their
        // key.
        QCOMPARE(f->SelectedSystemID(), fx.db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'A'").toLongLong());
        // Text1(10), the end date, is empty because A is still active.
        QCOMPARE((QStringList{Field(f, 0), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 10)}),
                 (QStringList{"A", "甲体系", "2024-01-01", "说明", "甲字", ""}));
        QCOMPARE(Drive::Text(f, "Combo1"), QStringLiteral("公司本部"));
        QCOMPARE(Drive::Text(f, "Combo2"), QStringLiteral("预算主表"));
        // A control type outside the box's entries shows as stored.
        QCOMPARE(Drive::Text(f, "Combo12"), QStringLiteral("季度控制"));
        const QStringList shown{"A", "甲体系", "公司本部", "预算主表"};
        QCOMPARE(Headers(f, {0, 1, 2, 3}), shown);
        // Tab 2 orders its header boxes backwards (7 is the code); tab 3 does the same with boxes
        // 13 to 10, and tab 4 runs forwards from 14.
        QCOMPARE(Headers(f, {7, 6, 5, 4}), shown);
        QCOMPARE(Headers(f, {13, 12, 11, 10}), shown);
        QCOMPARE(Headers(f, {14, 15, 16, 17}), shown);
        QCOMPARE(Drive::Get<QTabWidget>(f, "SSTab1")->currentIndex(), 0);
        // A system without a category leaves the category box empty.
        Select(f, "C");
        QCOMPARE(Drive::Text(f, "Combo1"), QString());
        // A null type leaves Combo2 with no current item, index -1.
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo2")->currentIndex(), -1);
        QCOMPARE(Headers(f, {14, 15}), (QStringList{"C", "丙体系"}));
        QVERIFY(Drive::Messages().isEmpty());
    }

    void navigation_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("to");
        // Each tab has next and back buttons of its own; tab 0 has no back row here and tab 4 no
        // next.
        QTest::newRow("0 next") << 0 << "Command6" << 1;
        QTest::newRow("1 back") << 1 << "Command39" << 0;
        QTest::newRow("1 next") << 1 << "Command7" << 2;
        QTest::newRow("2 back") << 2 << "Command38" << 1;
        QTest::newRow("2 next") << 2 << "Command37" << 3;
        QTest::newRow("3 back") << 3 << "Command40" << 2;
        QTest::newRow("3 next") << 3 << "Command23" << 4;
        QTest::newRow("4 back") << 4 << "Command24" << 3;
    }
    void navigation() {
        QFETCH(int, from);
        QFETCH(QString, button);
        QFETCH(int, to);
        ScreenFixture fx;
        auto* f = Open();
        auto* tabs = Drive::Get<QTabWidget>(f, "SSTab1");
        // The tab is set directly and needs no fixture data, because moving between tabs does not
        // depend on a selection.
        tabs->setCurrentIndex(from);
        Drive::Click(f, button);
        QCOMPARE(tabs->currentIndex(), to);
    }

    // The checks of a save, in their order; each refusal names its box.
    void checkSystemInput_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A code of spaces counts as missing, so the code is trimmed before the checks.
        QTest::newRow("no code") << "  " << "新" << "" << "请输入体系编号！" << "Text1(0)";
        QTest::newRow("code of an active system") << "A" << "新" << "" << "体系编号已存在，请重新输入！" << "Text1(0)";
        // " B " trims to B, and a code already used by an ended system is refused as well.
        QTest::newRow("code of an ended system") << " B " << "新" << "" << "体系编号已存在，请重新输入！" << "Text1(0)";
        QTest::newRow("no name") << "N" << "" << "" << "请输入体系名称！" << "Text1(1)";
        QTest::newRow("name of another system") << "N" << "乙体系" << "" << "体系名称已存在，请重新输入！" << "Text1(1)";
        // Month 13 fails the date check; a malformed start date is refused, while an empty one
        // passes.
        QTest::newRow("not a date") << "N" << "新" << "2024-13-01" << "请输入日期格式！" << "Text1(2)";
        // All three fields are wrong but only the code's message appears: the checks stop at the
        // first refusal, in code, name, date order.
        QTest::newRow("code before name") << "A" << "乙体系" << "x" << "体系编号已存在，请重新输入！" << "Text1(0)";
        // Single quotes in code and name are stored as typed, and the unpadded 2024-2-1 passes as
        // a date.
        QTest::newRow("quotes pass") << "N'1" << "新'体系" << "2024-2-1" << "" << "";
    }
    void checkSystemInput() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // Command3 saves only in add mode, so Command1 is clicked first.
        Drive::Click(f, "Command1");
        TypeField(f, 0, code);
        TypeField(f, 1, name);
        TypeField(f, 2, start);
        Drive::Click(f, "Command3");
        if (message.isEmpty()) {
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(fx.db.Count("预算体系索引"), 4);
            // The code is bound as a parameter, so the lookup matches a code holding a quote.
            QCOMPARE(fx.db.Value("SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = ?", {code}).toString(), name);
            return;
        }
        // Each refusal shows exactly one box titled 系统提示, moves focus to the offending box and
        // writes no row.
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("系统提示"));
        QCOMPARE(FocusName(f), focus);
        QCOMPARE(fx.db.Count("预算体系索引"), 3);
        // The code box keeps the text as typed, spaces included, after a refusal.
        QCOMPARE(Field(f, 0), code);
    }

    void addRoundTrip() {
        ScreenFixture fx;
        Fixture(fx.db);
        // The signed-in user number is stored in the new row's CzyDH column.
        CurrentUserNo = QStringLiteral("8001");
        auto* f = Open();
        Drive::Click(f, "Command1");
        // The surrounding spaces are dropped on save, so the row is stored and looked up as N1.
        TypeField(f, 0, " N1 ");
        TypeField(f, 1, "新体系");
        TypeField(f, 4, "新字");
        Drive::Choose(f, "Combo1", "管理处");
        Drive::Choose(f, "Combo2", "预算附表");
        Drive::Choose(f, "Combo12", "年度控制");
        Drive::Click(f, "Command3");
        QVERIFY(Drive::Messages().isEmpty());
        const qint64 id = fx.db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'N1'").toLongLong();
        QVERIFY(id > 0);
        const QSqlRecord r = fx.db.Rows("SELECT * FROM 预算体系索引 WHERE ID = ?", {id}).value(0);
        QCOMPARE(r.value("部门类别代号").toString(), QStringLiteral("02"));
        // No start date was typed, so the save stores today's date.
        QCOMPARE(r.value("起始日期").toString(), Today());
        QCOMPARE(r.value("CzyDH").toString(), QStringLiteral("8001"));
        // N1 sorts after C, so it is row 3; cells 8 to 11 are empty, 12 is "0" and 13 is the new
        // ID.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3),
                 (QStringList{"3", "N1", "新体系", "新字", "管理处", "预算附表", "年度控制", Today(), "", "", "", "", "0",
                              QString::number(id)}));
        // Saved but not selected; the fields are empty again.
        QCOMPARE(f->SelectedSystemID(), qint64(0));
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        QVERIFY(Field(f, 0).isEmpty());
        QCOMPARE(Drive::Text(f, "Combo1"), QString());
        // Outside add mode "确定" does nothing.
        TypeField(f, 0, "N2");
        TypeField(f, 1, "再一个");
        Drive::Click(f, "Command3");
        QCOMPARE(fx.db.Count("预算体系索引"), 4);
    }

    // Editing keeps its own code and name; a new code takes the routes along.
    void editRoundTrip() {
        ScreenFixture fx;
        Fixture(fx.db);
        // A route that refers to A by its code checks that renaming the code carries the route
        // along.
        fx.db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号) VALUES ('L1', '路径', 'A')");
        auto* f = Open();
        Select(f, "A");
        // Saving A over itself with its own code and name unchanged raises no duplicate message,
        // so the duplicate checks skip the system being edited.
        Drive::Click(f, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        TypeField(f, 0, "A2");
        // Clearing the start date on edit leaves it empty, unlike an add, which fills in today.
        TypeField(f, 2, "");
        TypeField(f, 3, "新说明");
        Drive::Click(f, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(fx.db.Value("SELECT 体系编号 FROM 预算调整审批路径设置").toString(), QStringLiteral("A2"));
        const QSqlRecord r = fx.db.Rows("SELECT * FROM 预算体系索引 WHERE 体系编号 = 'A2'").value(0);
        QCOMPARE(r.value("起始日期").toString(), QString());
        QCOMPARE(r.value("备注").toString(), QStringLiteral("新说明"));
        // Fields left untouched, such as the control type, keep their stored values.
        QCOMPARE(r.value("预算控制").toString(), QStringLiteral("季度控制"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(1, 9),
                 (QStringList{"A2", "甲体系", "甲字", "公司本部", "预算主表", "季度控制", "", "", "新说明"}));
        // The other tabs keep what they showed at selection.
        QCOMPARE(Drive::Text(f, "Text2(0)"), QStringLiteral("A"));
    }

    void stopAndRestore_data() {
        QTest::addColumn<QString>("typed");
        // An empty expected value stands for a null 终止日期.
        QTest::addColumn<QString>("stored");   // empty: null
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("message");
        // 2024/6/30 is stored and shown normalized as 2024-06-30.
        QTest::newRow("a date") << "2024/6/30" << "2024-06-30" << "2024-06-30" << "";
        // An empty end date clears 终止日期 to null, making B active again, and its cell becomes
        // empty.
        QTest::newRow("empty restores") << "" << "" << "" << "";
        // June has no 31st, so the stop is refused, focus goes to Text1(10) and B's stored date
        // stays.
        QTest::newRow("not a date") << "2024-6-31" << "2023-12-31" << "2023-12-31" << "请输入合法终止日期";
        QTest::newRow("text with a quote") << "2024'" << "2023-12-31" << "2023-12-31" << "请输入合法终止日期";
    }
    void stopAndRestore() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // Check1 must be ticked, or the ended system B is not listed to select.
        Drive::Click(f, "Check1");
        Select(f, "B");
        TypeField(f, 10, typed);
        Drive::Click(f, "Command4");
        QCOMPARE(Drive::Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) QCOMPARE(FocusName(f), QStringLiteral("Text1(10)"));
        const QVariant end = fx.db.Value("SELECT 终止日期 FROM 预算体系索引 WHERE 体系编号 = 'B'");
        // Only the first ten characters are compared, so a stored value carrying a time still
        // matches its date.
        QCOMPARE(end.isNull() ? QString() : end.toString().left(10), stored);
        // The row is looked up again after the click, because the list may have been reloaded.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", RowOf(f, "B"))[8], cell);
    }

    // Another program ends system A, storing the end in a form of its own, while the
    // window shows A live; the user's "终止体系" is refused with one box and the other's
    // end stays as stored.
    void stoppingOverAnothersEnd_data() {
        QTest::addColumn<QString>("other");
        QTest::newRow("ISO") << "2024-03-31";
        // Each row stores the other program's end date in a different text form, padded or not and
        // with or without a time.
        QTest::newRow("a program's Now on a Chinese desktop") << "2024/1/5 10:20:30";
        QTest::newRow("unpadded with a time") << "2024-1-5 10:20:30";
    }
    void stoppingOverAnothersEnd() {
        QFETCH(QString, other);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "A");
        // The end is written after A is selected, so the window still shows A as active.
        OtherAdmin(fx.db).Exec("UPDATE 预算体系索引 SET 终止日期 = ? WHERE 体系编号 = 'A'", {other});
        TypeField(f, 10, "2024/6/30");
        // Clears earlier messages so the size check counts only what the stop click shows.
        Drive::ClearMessages();
        Drive::Click(f, "Command4");
        QCOMPARE(Drive::Messages().size(), 1);
        // The other program's text is compared exactly, so the refused stop rewrites nothing, not
        // even the format.
        QCOMPARE(fx.db.Value("SELECT 终止日期 FROM 预算体系索引 WHERE 体系编号 = 'A'").toString(), other);
    }

    void deleting() {
        ScreenFixture fx;
        Fixture(fx.db);
        // Routes point at C, which makes C undeletable later.
        fx.db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号) VALUES ('L1', '路径', 'C')");
        auto* f = Open();
        Drive::Click(f, "Check1");
        Select(f, "A");
        Drive::Click(f, "Command5");
        QVERIFY(Drive::Messages().isEmpty());
        // After A goes the list reloads with B and C renumbered 1 and 2.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 0), (QStringList{"1", "2"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"B", "C"}));
        QCOMPARE(f->SelectedSystemID(), qint64(0));
        QVERIFY(Field(f, 0).isEmpty());
        // Nothing selected any more: a second delete does nothing.
        Drive::Click(f, "Command5");
        QCOMPARE(fx.db.Count("预算体系索引"), 2);
        // A system that routes hang on stays.
        Select(f, "C");
        Drive::Click(f, "Command5");
        // The refusal shows the text cmdlYSTX gives for a system that routes use.
        QCOMPARE(Drive::Messages(), QStringList{cmdlYSTX::HasRoutesText()});
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"B", "C"}));
        QCOMPARE(fx.db.Count("预算体系索引"), 2);
        // The last listed system goes: the list keeps its header row alone.
        Drive::ClearMessages();
        // Unticking Check1 hides B, so C is the only listed system; the routes are removed so its
        // delete goes through.
        Drive::Click(f, "Check1");
        fx.db.Exec("DELETE FROM 预算调整审批路径设置");
        Select(f, "C");
        Drive::Click(f, "Command5");
        QVERIFY(Drive::Messages().isEmpty());
        // With every listed row gone the grid keeps only its header row.
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Rows(), 1);
    }

    // A write the database refuses changes neither the table nor the list.
    void failedWritesChangeNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("add") << "Command3";
        QTest::newRow("edit") << "Command2";
        QTest::newRow("stop") << "Command4";
        QTest::newRow("delete") << "Command5";
    }
    void failedWritesChangeNothing() {
        QFETCH(QString, button);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        const QStringList before = Drive::GridColumn(f, "MSFlexGrid1", 1);
        const QStringList rowBefore = Drive::GridRow(f, "MSFlexGrid1", 1);
        // The three triggers make every insert, update and delete on the table abort with
        // "locked", so each button's write fails.
        fx.db.Exec("CREATE TRIGGER t1 BEFORE INSERT ON 预算体系索引 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        fx.db.Exec("CREATE TRIGGER t2 BEFORE UPDATE ON 预算体系索引 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        fx.db.Exec("CREATE TRIGGER t3 BEFORE DELETE ON 预算体系索引 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        if (button == "Command3") {
            Drive::Click(f, "Command1");
            TypeField(f, 0, "N");
            TypeField(f, 1, "新");
        } else {
            // One setup serves edit, stop and delete: A is selected, renamed and given an end
            // date, so each button has something to write.
            Select(f, "A");
            TypeField(f, 1, "改名");
            TypeField(f, 10, "2024-01-01");
        }
        Drive::Click(f, button);
        // The refusal shows kRefusedLine followed by the database's own error text.
        QCOMPARE(Drive::Messages(), QStringList{kRefusedLine + "locked"});
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("系统提示"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), before);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1), rowBefore);
        QCOMPARE(fx.db.Count("预算体系索引"), 3);
        // A keeps its name and stays active, so no part of the refused write was kept.
        QCOMPARE(fx.db.Count("预算体系索引", "体系名称 = '甲体系' AND 终止日期 IS NULL"), 1);
    }

    // The menu item of the main window, granted to the demo's administrators.
    void menuItem() {
        // The demo fixture loads its own systems, categories and privileges instead of Fixture.
        ScreenFixture fx(ScreenFixture::Options{.demo = true});
        // Group 01 holds the privilege for the form, and the module sits under 流程设置 in the menu.
        QCOMPARE(fx.db.Count("GroupPrivilege", "GroupID = '01' AND FormName = '预算计划体系设置'"), 1);
        QCOMPARE(fx.db.Value("SELECT SuperiorModuleID FROM ApplicationModule WHERE ApplicationModuleID = '预算计划体系设置'").toString(),
                 QStringLiteral("流程设置"));
        auto* f = Open();
        QVERIFY(f);
        // The demo data lists three systems and five categories.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"YS01", "YS02", "YS03"}));
        QCOMPARE(Drive::Items(f, "Combo1").size(), 5);
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test, with cleanup
// after each one.
QTEST_MAIN(TestBudgetSystems)
#include "tst_budgetsystems.moc"
