// The invoicing-items screen as the administrator uses it: the office choice and the
// merge of its settings, the in-cell editor with its key rules and Enter moves, the
// pickers (all of which belong to the cell they edit), saving, copying to other offices
// and the office search.
#include "Driver.h"
#include "ReadsRefused.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// Drives the invoicing-items screen through the Drive helpers and checks what it shows, what it
// asks and what it leaves in the database. Each slot builds a new ScreenFixture database, loads
// the Fixture rows, opens the screen with OpenOn, then clicks named widgets, types into the
// in-cell editor or sets grid cells directly. Confirmations are answered in advance with
// Drive::Answer, just before the click that raises them. Messages are read back through
// Drive::LastMessage or Drive::Messages. The Stored helper reads the saved rows back as plain text
// so they can be compared.
const QString kScreen = QStringLiteral("frm开票项目设置New");
const QString kGrid = QStringLiteral("MSFlexGrid1");
// Grid columns by index: kSubject is 3, so kSkdh is 4, kSkxm 5, kRate 6, kSpecial 7, kConstraint
// 8, kZeroRate 9 and kId 10; column 1 holds the item itself and kId the stored row's ID.
enum { kSubject = 3, kSkdh, kSkxm, kRate, kSpecial, kConstraint, kZeroRate, kId };

// Items 01 物业费 (posting subject 6001), 02 停车费 (none) and 09 (ended); offices A,
// B, C and N (no name). A stores 01 with subject 2221 and 09; B stores 01 with a Null
// subject and 02 with a subject that is no subject.
void Fixture(const TestDb& db) {
    // Subject 2221 is the parent of 222101, and the subject-picker tests build on that chain; item
    // 09 carries an end date, and A's 01 row fills every VAT column, with a zero-rate flag of a
    // digit and a trailing blank.
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('2221', '应交税费', NULL);\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('222101', '增值税', '2221');\n"
        "INSERT INTO SetupSFXM (DH, XM, 显示名称, 对应科目) VALUES ('01', '物业费', '物业服务', '6001');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('02', '停车费');\n"
        "INSERT INTO SetupSFXM (DH, XM, 终止日期) VALUES ('09', '旧项目', '2024-01-01');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A', '甲项目');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('B', '乙项目');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('C', '丙项目');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('N', NULL);\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识)"
        " VALUES ('A', '01', '2221', '11', '物业', '6', '免税', '03', '1 ');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) VALUES ('A', '09', '6001', '99', '旧', '6');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) VALUES ('B', '01', NULL, '21', '物业B', '9');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) VALUES ('B', '02', '7777', '22', '停车B', '9');\n"));
}

// An empty office leaves the combo untouched, so the screen opens with no office chosen; otherwise
// the office is chosen by its combo text, such as "A 甲项目".
QWidget* OpenOn(const QString& office) {
    QWidget* w = Drive::Open(kScreen);
    if (!office.isEmpty()) Drive::Choose(w, "Combo1", office);
    return w;
}

// Columns 3 to 9 of a row.
QStringList Cells(QWidget* w, int row) { return Drive::GridRow(w, kGrid, row).mid(kSubject, 7); }
// The one in-cell editor used by every editable column in these tests.
QLineEdit* Editor(QWidget* w) { return Drive::Get<QLineEdit>(w, "Text1"); }
FlexGrid* Grid(QWidget* w) { return Drive::Get<FlexGrid>(w, kGrid); }

// Sends each character as its own key click on the editor; toLatin1 means only Latin-1 characters
// are typed faithfully this way.
void TypeKeys(QWidget* w, const QString& keys) {
    for (QChar c : keys) QTest::keyClick(Editor(w), c.toLatin1());
}
// Return on the editor commits its text to the cell and moves the editor along the row.
void Enter(QWidget* w) { QTest::keyClick(Editor(w), Qt::Key_Return); }

// Stored rows of an office, "DH:SKDH:应税科目", by DH.
QStringList Stored(const TestDb& db, const QString& office) {
    QStringList out;
    // COALESCE turns a Null subject into the word Null, so "01:21:Null" tells a stored Null apart
    // from an empty string; ordering by DH makes the lists comparable item by item.
    for (const QSqlRecord& r : db.Rows("SELECT DH, SKDH, COALESCE(应税科目, 'Null') FROM 税控盘收费项目设置 WHERE 管理处 = ? ORDER BY DH", {office}))
        out << r.value(0).toString() + ":" + r.value(1).toString() + ":" + r.value(2).toString();
    return out;
}
}

// Each private slot is one scenario; a slot ending in _data feeds rows to the slot of the same
// name, which then runs once per row.
class TestInvoicingItems : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    // Closes every screen the slot opened, so the next slot's OpenOn starts from a new window.
    void cleanup() { Drive::CloseAll(); }

    void opensWithItemsAndOfficesAndAsksForAnOffice() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn({});
        // N, which has no name, is listed as "N ", its code and a blank; no office is selected
        // until one is picked.
        QCOMPARE(Drive::Items(w, "Combo1"), QStringList({"A 甲项目", "B 乙项目", "C 丙项目", "N "}));
        QCOMPARE(Drive::Get<QComboBox>(w, "Combo1")->currentIndex(), -1);
        // Item 09 is absent because of its end date, leaving rows 1 and 2 for items 01 and 02.
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"01 物业费", "02 停车费"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, kSubject), QStringList({"6001 主营业务收入", ""}));
        // The ID column is kept at width zero, holding the stored IDs out of sight.
        QCOMPARE(Grid(w)->ColWidth(kId), 0);
        // Until an office is chosen, Command1, Command16 and the apply link Label2(0) are
        // disabled.
        for (const char* name : {"Command1", "Command16", "Label2(0)"}) QVERIFY(!Drive::Get<QWidget>(w, name)->isEnabled());
        QVERIFY(!Drive::Get<QWidget>(w, "Label2(1)")->isVisible());

        // Without an office, a click into a grid cell only shows the choose-an-office message and
        // opens no editor.
        Drive::ClickCell(w, kGrid, 1, kSkdh);
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请选择管理处！"));
        QVERIFY(!Editor(w)->isVisible());

        Drive::Choose(w, "Combo1", "A 甲项目");
        for (const char* name : {"Command1", "Command16", "Label2(0)"}) QVERIFY(Drive::Get<QWidget>(w, name)->isEnabled());
        // The apply list offers every office except the one chosen.
        QCOMPARE(Drive::Items(w, "List1"), QStringList({"B 乙项目", "C 丙项目", "N "}));
    }

    // Column 3 returns to the item's own subject before each office is merged.
    void mergesTheChosenOffice_data() {
        QTest::addColumn<QStringList>("offices");
        QTest::addColumn<QStringList>("row1");
        QTest::addColumn<QStringList>("row2");
        QTest::newRow("A: its subject and VAT columns; the ended item ignored")
            << QStringList{"A 甲项目"} << QStringList{"2221 应交税费", "11", "物业", "6", "免税", "03", "1 "}
            << QStringList{"", "", "", "", "", "", ""};
        QTest::newRow("B: Null and unknown subjects keep the defaults")
            << QStringList{"B 乙项目"} << QStringList{"6001 主营业务收入", "21", "物业B", "9", "", "", ""}
            << QStringList{"", "22", "停车B", "9", "", "", ""};
        QTest::newRow("A then B: nothing of A remains")
            << QStringList{"A 甲项目", "B 乙项目"} << QStringList{"6001 主营业务收入", "21", "物业B", "9", "", "", ""}
            << QStringList{"", "22", "停车B", "9", "", "", ""};
        QTest::newRow("A then C without rows")
            << QStringList{"A 甲项目", "C 丙项目"} << QStringList{"6001 主营业务收入", "", "", "", "", "", ""}
            << QStringList{"", "", "", "", "", "", ""};
    }
    void mergesTheChosenOffice() {
        QFETCH(QStringList, offices);
        QFETCH(QStringList, row1);
        QFETCH(QStringList, row2);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn({});
        for (const QString& o : offices) Drive::Choose(w, "Combo1", o);
        QCOMPARE(Cells(w, 1), row1);
        QCOMPARE(Cells(w, 2), row2);
        // Row 1's ID is empty only when the last office is C, the one office with no stored rows;
        // for A, or for B last, it holds the ID of that office's stored 01 row.
        QCOMPARE(Grid(w)->TextMatrix(1, kId).isEmpty(), offices.last().startsWith('C'));
    }

    void twoRowsForOneItemShowTheLaterOne() {
        ScreenFixture fx;
        Fixture(fx.db);
        // The second A/01 row gets a larger ID than the fixture row, and the grid shows its
        // number, name and rate and, in the hidden column, MAX(ID).
        fx.db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '01', '12', '后', '3')");
        QWidget* w = OpenOn("A 甲项目");
        QCOMPARE(Cells(w, 1).mid(1, 3), QStringList({"12", "后", "3"}));
        QCOMPARE(Grid(w)->TextMatrix(1, kId), fx.db.Value("SELECT MAX(ID) FROM 税控盘收费项目设置").toString());
    }

    // Keys that break a column's rule change nothing; a paste brings only allowed text.
    void editorKeepsToTheColumnRules_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        // Worked: "1a -.2" typed into the number column keeps only 1 and 2; the pasted "3x4" adds
        // only 34, giving "1234".
        QTest::newRow("number: digits only") << int(kSkdh) << "1a -.2" << "3x4" << "1234";
        // In the rate column, "1.5.a" keeps "1.5" because the second point and the letter are
        // refused; the paste "2.5" then adds only 25, since a point is already there, giving
        // "1.525".
        QTest::newRow("rate: one point") << int(kRate) << "1.5.a" << "2.5" << "1.525";
        // The name column takes every key; an empty pasted value means the paste step is skipped.
        QTest::newRow("name: anything") << int(kSkxm) << "a -." << "" << "a -.";
    }
    void editorKeepsToTheColumnRules() {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        ScreenFixture fx;
        Fixture(fx.db);
        // C has no stored rows, so every cell edited here starts empty.
        QWidget* w = OpenOn("C 丙项目");
        Drive::ClickCell(w, kGrid, 2, col);
        QVERIFY(Editor(w)->isVisible());
        TypeKeys(w, typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(Editor(w), Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(Editor(w)->text(), text);
    }

    void aSecondPointIsRefusedOverASelectedText() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("A 甲项目");
        // Set directly so that the editor opens on a rate that already has a point; the click then
        // selects the whole text.
        Grid(w)->setTextMatrix(1, kRate, "1.5");
        Drive::ClickCell(w, kGrid, 1, kRate);
        QCOMPARE(Editor(w)->selectedText(), QStringLiteral("1.5"));
        // A point typed over the selection would replace the only point, yet the key is still
        // refused and the text stays "1.5".
        TypeKeys(w, ".");
        QCOMPARE(Editor(w)->text(), QStringLiteral("1.5"));
    }

    // Enter writes the cell and moves on; the name is offered; column 7 is locked with
    // its picker button; every commit disables the apply link; an uncommitted text is
    // dropped.
    void enterMovesAlongTheRow() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("C 丙项目");
        // C's row 2 is item 02, whose name is offered once the number is committed.
        Drive::ClickCell(w, kGrid, 2, kSkdh);
        TypeKeys(w, "42");
        Enter(w);
        QCOMPARE(Grid(w)->TextMatrix(2, kSkdh), QStringLiteral("42"));
        QVERIFY(!Drive::Get<QWidget>(w, "Label2(0)")->isEnabled());
        QCOMPARE(Grid(w)->Col(), int(kSkxm));
        QCOMPARE(Editor(w)->text(), QStringLiteral("停车费"));
        // The offered name is held only in the editor; the cell stays empty until the next Enter
        // writes it.
        QVERIFY(Grid(w)->TextMatrix(2, kSkxm).isEmpty());
        Enter(w);
        QCOMPARE(Grid(w)->TextMatrix(2, kSkxm), QStringLiteral("停车费"));
        // After the rate is committed, Enter lands on column 7, which opens read-only, with its
        // picker button and the picker's heading label, instead of taking typed text.
        TypeKeys(w, "9");
        Enter(w);
        QCOMPARE(Grid(w)->Col(), int(kSpecial));
        QVERIFY(Editor(w)->isReadOnly());
        QVERIFY(Drive::Get<QWidget>(w, "Command3")->isVisible());
        QCOMPARE(Drive::Text(w, "Label1(14)"), QStringLiteral("选择增值税特殊管理"));

        // Text typed on row 1 is dropped when the user clicks column 1 of row 2, which opens no
        // editor; the name cell stays empty.
        Drive::ClickCell(w, kGrid, 1, kSkxm);
        TypeKeys(w, "x");
        Drive::ClickCell(w, kGrid, 2, 1);
        QVERIFY(!Editor(w)->isVisible());
        QVERIFY(Grid(w)->TextMatrix(1, kSkxm).isEmpty());

        // Enter on column 9, the last edited column, closes the editor instead of moving on.
        Drive::ClickCell(w, kGrid, 2, kZeroRate);
        Enter(w);
        QVERIFY(!Editor(w)->isVisible());
    }

    // The list picker writes the two-digit code of column 8 and the digit and blank of
    // column 9, and opens on the entry of the cell's code.
    void listPickerWritesCodes_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("key");  // node chosen
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("reopened");  // Text2 on opening again
        QTest::newRow("column 7: whole text") << int(kSpecial) << "L2" << "免税" << "免税";
        QTest::newRow("column 8: code") << int(kConstraint) << "L1" << "03" << "03 建筑服务";
        QTest::newRow("column 9: digit and blank") << int(kZeroRate) << "L1" << "2 " << "2 不征税";
    }
    void listPickerWritesCodes() {
        QFETCH(int, col);
        QFETCH(QString, key);
        QFETCH(QString, cell);
        QFETCH(QString, reopened);
        ScreenFixture fx;
        Fixture(fx.db);
        // B's row 2 (item 02) already has number 22 and a name, so every column's picker may
        // write.
        QWidget* w = OpenOn("B 乙项目");
        Drive::ClickCell(w, kGrid, 2, col);
        Drive::Click(w, "Command3");
        // Picking a node only marks it; Command6 writes the choice into the cell and hides both
        // the picker panel and the editor.
        Drive::ClickNode(w, "TreeView2", key);
        Drive::Click(w, "Command6");
        QCOMPARE(Grid(w)->TextMatrix(2, col), cell);
        QVERIFY(!Drive::Get<QWidget>(w, "Picture2")->isVisible());
        QVERIFY(!Editor(w)->isVisible());
        Drive::ClickCell(w, kGrid, 2, col);
        Drive::Click(w, "Command3");
        QCOMPARE(Drive::Text(w, "Text2"), reopened);
        // Command8 empties the choice, and confirming with Command6 then clears the cell.
        Drive::Click(w, "Command8");
        Drive::Click(w, "Command6");
        QCOMPARE(Grid(w)->TextMatrix(2, col), QString());
    }

    void listPickerWantsNumberAndNameFirst_data() {
        QTest::addColumn<QString>("skdh");
        QTest::addColumn<QString>("skxm");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("message");  // empty: written
        QTest::addColumn<int>("editorOn");
        QTest::newRow("column 7 without number") << "" << "" << int(kSpecial) << "请先输入“税控盘对应项目编号”！" << int(kSkdh);
        // A name holding only a blank still counts as missing, so column 8 is refused and the
        // editor goes back to the name column.
        QTest::newRow("column 8 without name") << "5" << " " << int(kConstraint) << "请先输入“税控盘对应项目名称”！" << int(kSkxm);
        // editorOn -1 skips the editor check; column 9 takes the picked code even with number and
        // name empty.
        QTest::newRow("column 9 needs neither") << "" << "" << int(kZeroRate) << "" << -1;
    }
    void listPickerWantsNumberAndNameFirst() {
        QFETCH(QString, skdh);
        QFETCH(QString, skxm);
        QFETCH(int, col);
        QFETCH(QString, message);
        QFETCH(int, editorOn);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("C 丙项目");
        // The cells are set directly, bypassing the editor, to stage empty or blank values.
        Grid(w)->setTextMatrix(2, kSkdh, skdh);
        Grid(w)->setTextMatrix(2, kSkxm, skxm);
        Drive::ClickCell(w, kGrid, 2, col);
        Drive::Click(w, "Command3");
        Drive::ClickNode(w, "TreeView2", "L0");
        // Messages are cleared so that LastMessage is empty when the write raises none.
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        QCOMPARE(Drive::LastMessage(), message);
        // The cell stays empty exactly when a message is shown; in every case the picker panel
        // closes.
        QCOMPARE(Grid(w)->TextMatrix(2, col).isEmpty(), !message.isEmpty());
        QVERIFY(!Drive::Get<QWidget>(w, "Picture2")->isVisible());
        if (editorOn >= 0) {
            QCOMPARE(Grid(w)->Col(), editorOn);
            QVERIFY(Editor(w)->isVisible());
        }
    }

    void subjectPickerWritesAParentSubjectAndMovesOn() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("A 甲项目");
        Drive::ClickCell(w, kGrid, 1, kSubject);
        Drive::Click(w, "Command3");
        QVERIFY(Drive::Get<QWidget>(w, "Picture5")->isVisible());
        // Text6 and the tree's selection both start on A's stored subject 2221.
        QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("2221 应交税费"));
        QCOMPARE(Drive::Get<TreeView>(w, "TreeView1")->SelectedItem()->text(0), QStringLiteral("2221 应交税费"));
        // Subject nodes are keyed by "$" followed by the subject code.
        Drive::ClickNode(w, "TreeView1", "$6001");
        // Command11 confirms the subject picker, writes the code and name into column 3 and opens
        // the editor on column 4.
        Drive::Click(w, "Command11");
        QCOMPARE(Grid(w)->TextMatrix(1, kSubject), QStringLiteral("6001 主营业务收入"));
        QVERIFY(!Drive::Get<QWidget>(w, "Picture5")->isVisible());
        QCOMPARE(Grid(w)->Col(), int(kSkdh));
        QVERIFY(Editor(w)->isVisible());
    }

    // The picker opens on the cell's subject wherever it lies in the tree: at the top
    // level, below one or two subjects not opened yet, or at the top level because its
    // parent is missing. Its parents are opened so that it shows selected.
    void subjectPickerOpensOnTheCellsSubject_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::newRow("top level") << "2221" << "2221 应交税费";
        QTest::newRow("below a subject") << "222101" << "222101 增值税";
        QTest::newRow("two levels below") << "22210101" << "22210101 进项税额";
        QTest::newRow("parent missing") << "7001" << "7001 其他";
    }
    void subjectPickerOpensOnTheCellsSubject() {
        QFETCH(QString, subject);
        QFETCH(QString, text);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Script(QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('22210101', '进项税额', '222101');\n"
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('7001', '其他', '79');\n"));
        // C's 01 row stores the subject under test, so column 3 shows it as soon as C loads.
        fx.db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) VALUES ('C', '01', ?, '31', '物业C', '6')",
                   {subject});
        QWidget* w = OpenOn("C 丙项目");
        QCOMPARE(Grid(w)->TextMatrix(1, kSubject), text);
        Drive::ClickCell(w, kGrid, 1, kSubject);
        Drive::Click(w, "Command3");
        QCOMPARE(Drive::Text(w, "Text6"), text);
        auto* tree = Drive::Get<TreeView>(w, "TreeView1");
        QTreeWidgetItem* selected = tree->SelectedItem();
        QVERIFY(selected);
        QCOMPARE(selected->text(0), text);
        // A non-empty visual rect means every parent of the selected node has been expanded.
        QVERIFY(!tree->visualItemRect(selected).isEmpty());
        // Worked: the top level holds 6001, 2221 and 7001, which is 3; all nodes add 222101 and
        // 22210101, which is 5.
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->Count(), 5);
    }

    // The check names the row; a save inserts, the reload gives the ID, the next save
    // updates; an emptied stored row is deleted; a row left as shown is not written (its
    // stored Null subject stays, whatever subject the row shows in its place).
    void savesTheOffice() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("B 乙项目");
        // Row 2 (item 02) loses its number but keeps its name and rate, so it is incomplete.
        Grid(w)->setTextMatrix(2, kSkdh, "");
        // Answered in advance: the save's confirmation box takes this answer.
        Drive::Answer(vbYes);
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("第2行，数据不完整，请核对！"));
        // The incomplete row stops the whole save, and B's stored rows are unchanged.
        QCOMPARE(Stored(fx.db, "B"), QStringList({"01:21:Null", "02:22:7777"}));

        // With number, name and rate all empty, the row counts as emptied, and the save deletes
        // B's stored 02 row.
        Grid(w)->setTextMatrix(2, kSkxm, "");
        Grid(w)->setTextMatrix(2, kRate, "");
        Drive::Answer(vbYes);
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("管理处【乙项目】的税控项目设置保存成功！"));
        QCOMPARE(Stored(fx.db, "B"), QStringList({"01:21:Null"}));
        // After the reload, row 2 shows nothing at all, since item 02 has no subject of its own to
        // fall back on.
        QCOMPARE(Cells(w, 2), QStringList({"", "", "", "", "", "", ""}));

        Drive::Choose(w, "Combo1", "C 丙项目");
        // C has no rows, so number, name and rate set to 7 make row 1 new; the save inserts it
        // with item 01's subject 6001.
        for (int c : {int(kSkdh), int(kSkxm), int(kRate)}) Grid(w)->setTextMatrix(1, c, "7");
        Drive::Answer(vbYes);
        Drive::Click(w, "Command1");
        QCOMPARE(Stored(fx.db, "C"), QStringList({"01:7:6001"}));
        QVERIFY(!Grid(w)->TextMatrix(1, kId).isEmpty());
        // The reload put the new row's ID into the hidden column, so the save of 8 updates that
        // row and C still holds a single row.
        Grid(w)->setTextMatrix(1, kSkdh, "8");
        Drive::Answer(vbYes);
        Drive::Click(w, "Command1");
        QCOMPARE(Stored(fx.db, "C"), QStringList({"01:8:6001"}));
        // After a successful save the apply link is enabled again.
        QVERIFY(Drive::Get<QWidget>(w, "Label2(0)")->isEnabled());
    }

    // A save whose rows cannot be read again: the box says it was saved, and the new row
    // counts as stored, so that the next save changes it rather than adding it once more.
    void aSaveNotReadBackKeepsItsRowsStored() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("C 丙项目");
        for (int c : {int(kSkdh), int(kSkxm), int(kRate)}) Grid(w)->setTextMatrix(1, c, "7");
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        {
            // ReadsRefused is active only within this block, so only this click is affected and
            // the later checks read the table normally.
            const ReadsRefused refused("税控盘收费项目设置", "INSERT INTO 税控盘收费项目设置");
            Drive::Click(w, "Command1");
        }
        // Exactly two messages: the confirmation, then one result box that must report success and
        // also carry the read error for the table.
        QCOMPARE(Drive::Messages().size(), 2);
        QCOMPARE(Drive::Messages().first(), QStringLiteral("您确定要保存当前设置吗？"));
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().last(), "管理处【丙项目】的税控项目设置保存成功！", "错误号: 23 错误描述: ",
                                         "税控盘收费项目设置"),
                 qPrintable(Drive::Messages().last()));
        QCOMPARE(Stored(fx.db, "C"), QStringList({"01:7:6001"}));
        // The second save changes the row instead of inserting it again, leaving one row for C
        // with number 8.
        Grid(w)->setTextMatrix(1, kSkdh, "8");
        Drive::Answer(vbYes);
        Drive::Click(w, "Command1");
        QCOMPARE(Stored(fx.db, "C"), QStringList({"01:8:6001"}));
    }

    void aFailingSaveShowsTheErrorAndNoSuccess() {
        ScreenFixture fx;
        Fixture(fx.db);
        // The trigger aborts any insert for item 02, so only the new row 2 of this save fails.
        fx.db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.DH = '02'"
                   " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* w = OpenOn("A 甲项目");
        // Row 1 changes A's stored 01 number to 55, an update to an existing row alongside the
        // refused insert.
        Grid(w)->setTextMatrix(1, kSkdh, "55");
        for (int c : {int(kSkdh), int(kSkxm), int(kRate)}) Grid(w)->setTextMatrix(2, c, "7");
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command1");
        QVERIFY(Drive::LastMessage().contains(QStringLiteral("refused")));
        QVERIFY(!Drive::Messages().join("").contains(QStringLiteral("保存成功")));
        // The update of A's 01 row is not stored either, while the grid keeps the unsaved 55.
        QCOMPARE(Stored(fx.db, "A"), QStringList({"01:11:2221", "09:99:6001"}));
        QCOMPARE(Grid(w)->TextMatrix(1, kSkdh), QStringLiteral("55"));
    }

    void appliesToTickedOffices_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("atC");
        QTest::newRow("B onto C") << "B 乙项目" << false << "税控项目设置已应用到所选的管理处！"
                                  << QStringList{"01:21:6001", "02:22:Null"};
        // N has no stored rows and no name, so the message names an empty office and C keeps its
        // 03 row.
        QTest::newRow("from an office without rows") << "N " << false
                                                     << "管理处【】没有已保存的税控项目设置，所选的管理处未作更改！"
                                                     << QStringList{"03:31:Null"};
        // A refused insert leaves C as it was, its own 03 row included.
        QTest::newRow("a refused insert") << "B 乙项目" << true << "refused" << QStringList{"03:31:Null"};
    }
    void appliesToTickedOffices() {
        QFETCH(QString, from);
        QFETCH(bool, refuse);
        QFETCH(QString, message);
        QFETCH(QStringList, atC);
        ScreenFixture fx;
        Fixture(fx.db);
        // C starts with a row for item 03; a successful copy from B leaves C holding only B's
        // items.
        fx.db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('C', '03', '31', 'x', '1')");
        if (refuse)
            fx.db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.DH = '02'"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* w = OpenOn(from);
        Drive::Click(w, "Label2(0)");
        QVERIFY(Drive::Get<QWidget>(w, "Picture1")->isVisible());
        // While the apply panel is open, the grid is disabled.
        QVERIFY(!Grid(w)->isEnabled());
        // Applying with nothing ticked only warns.
        Drive::Click(w, "Command4");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("您没有选择要应用的项目，请选择项目后再应用"));
        const int c = Drive::Items(w, "List1").indexOf(QStringLiteral("C 丙项目"));
        Drive::TickItem(w, "List1", c);
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command4");
        QVERIFY2(Drive::LastMessage().contains(message), qPrintable(Drive::LastMessage()));
        // Exactly two messages in every case: the confirmation and the result.
        QCOMPARE(Drive::Messages().size(), 2);
        // B's own subjects were Null and no subject: the copies carry the items' subjects.
        QCOMPARE(Stored(fx.db, "C"), atC);
        // The panel closes after an apply; when the insert was refused, either state passes.
        QVERIFY(!Drive::Get<QWidget>(w, "Picture1")->isVisible() || refuse);
    }

    // After every choice the apply panel lists every other office in the office list's
    // order, unticked, each line standing for its own office.
    void applyListFollowsEveryChoice_data() {
        QTest::addColumn<QStringList>("steps");  // an office chooses it; "+" and an office ticks its line
        QTest::newRow("one office") << QStringList{"A 甲项目"};
        QTest::newRow("back and forth") << QStringList{"A 甲项目", "C 丙项目", "B 乙项目", "N ", "A 甲项目", "N "};
        QTest::newRow("the same office again") << QStringList{"B 乙项目", "+A 甲项目", "B 乙项目"};
        QTest::newRow("ticks end with a choice") << QStringList{"A 甲项目", "+B 乙项目", "+N ", "C 丙项目"};
        QTest::newRow("a ticked office chosen") << QStringList{"A 甲项目", "+C 丙项目", "C 丙项目"};
    }
    void applyListFollowsEveryChoice() {
        QFETCH(QStringList, steps);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn({});
        // The offices, read once from the combo, give the order the apply list must follow.
        const QStringList offices = Drive::Items(w, "Combo1");
        QString chosen;
        for (const QString& step : steps) {
            if (!step.startsWith('+')) {
                Drive::Choose(w, "Combo1", step);
                chosen = step;
                continue;
            }
            // Ticking needs the apply panel, which is opened if it is hidden.
            if (!Drive::Get<QWidget>(w, "Picture1")->isVisible()) Drive::Click(w, "Label2(0)");
            Drive::TickItem(w, "List1", Drive::Items(w, "List1").indexOf(step.mid(1)));
        }
        QStringList others = offices;
        // Only the last chosen office is left out; steps ending on "C 丙项目" expect A, B and N.
        others.removeOne(chosen);
        QCOMPARE(Drive::Items(w, "List1"), others);
        // A new choice unticks every line, including lines ticked before it.
        QCOMPARE(Drive::Checked(w, "List1"), QStringList());
        auto* list = Drive::Get<QListWidget>(w, "List1");
        // Each line's UserRole data must equal its code, the text before the first blank; for "N "
        // that is "N".
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->data(Qt::UserRole).toString(), list->item(i)->text().section(' ', 0, 0));
    }

    // A line moved back into the list copies to its own office.
    void copiesToAnOfficeChosenBefore() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("C 丙项目");
        // C, chosen first, goes back into the list when A and then B are chosen.
        Drive::Choose(w, "Combo1", "A 甲项目");
        Drive::Choose(w, "Combo1", "B 乙项目");
        Drive::Click(w, "Label2(0)");
        Drive::TickItem(w, "List1", Drive::Items(w, "List1").indexOf(QStringLiteral("C 丙项目")));
        Drive::Answer(vbYes);
        // The copy runs from B to C, while A, chosen in between, keeps its own rows.
        Drive::Click(w, "Command4");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("税控项目设置已应用到所选的管理处！"));
        QCOMPARE(Stored(fx.db, "C"), QStringList({"01:21:6001", "02:22:Null"}));
        QCOMPARE(Stored(fx.db, "A"), QStringList({"01:11:2221", "09:99:6001"}));
    }

    // A choice redraws the office's columns wherever they show, the grid scrolled or not
    // (the office is chosen with the keyboard: a drop-down would redraw everything it hid).
    void choiceRedrawsTheOfficeColumns_data() {
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("first columns in view") << false;
        QTest::newRow("scrolled to the right") << true;
    }
    void choiceRedrawsTheOfficeColumns() {
        QFETCH(bool, scrolled);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn("A 甲项目");
        FlexGrid* grid = Grid(w);
        if (scrolled) {
            // Making column 9 30000 pixels wide forces a horizontal scroll bar.
            grid->setColWidth(kZeroRate, 30000);  // far wider than the screen
            Drive::Settle();                      // laid out again: the scroll bar knows of it
            QScrollBar* bar = grid->horizontalScrollBar();
            // At the far right, column 3 starts left of the viewport, so its cells are partly or
            // wholly out of view.
            bar->setValue(bar->maximum());
            QVERIFY(grid->columnViewportPosition(kSubject) < 0);
        }
        // The focus in the office box and every redraw of the opening done.
        Drive::Key(w, "Combo1", Qt::Key_Home);
        Drive::Settle();
        // The short wait lets late paints from the opening pass before the filter starts
        // collecting.
        QTest::qWait(100);
        // Collects every region painted on the grid's viewport; returning false lets each paint go
        // on as usual.
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } painted;
        grid->viewport()->installEventFilter(&painted);
        Drive::Key(w, "Combo1", Qt::Key_Down);  // the next office, B, chosen with the keyboard
        QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("B 乙项目"));
        Drive::Settle();
        grid->viewport()->removeEventFilter(&painted);
        // Each visible part of a cell in rows 1 and down and columns 3 to 9 must be wholly covered
        // by the painted region; cells clipped out of view are skipped.
        const QRect view = grid->viewport()->rect();
        int cells = 0;
        for (int r = 1; r < grid->Rows(); ++r)
            for (int c = kSubject; c <= kZeroRate; ++c) {
                const QRect cell = grid->visualRect(grid->model()->index(r, c)).intersected(view);
                if (cell.isEmpty()) continue;
                ++cells;
                QVERIFY2(QRegion(cell).subtracted(painted.region).isEmpty(), qPrintable(QStringLiteral("cell %1, %2").arg(r).arg(c)));
            }
        // At least one cell was visible, so the check did not pass on nothing.
        QVERIFY(cells > 0);
    }

    // The editor, its picker button and the open picker belong to the cell they were
    // opened on: scrolling the grid (wheel or bar) or moving its current cell with the
    // keys puts them away, and an Enter or a pick afterwards writes into no row. A
    // number typed before a scroll stays in its own cell (the user has not left it).
    void editorAndPickersBelongToTheirCell_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("how");
        for (int col : {int(kSubject), int(kSkdh), int(kZeroRate)})
            for (const char* how : {"wheel", "bar", "down key"})
                QTest::newRow(qPrintable(QStringLiteral("column %1, %2").arg(col).arg(how))) << col << QString(how);
    }
    void editorAndPickersBelongToTheirCell() {
        QFETCH(int, col);
        QFETCH(QString, how);
        ScreenFixture fx;
        Fixture(fx.db);
        // Items 10 to 69 add 60 rows, 62 in all, so row 40 (item 47, since rows 3 onward run from
        // item 10) lies where the grid can scroll.
        for (int i = 10; i < 70; ++i)
            fx.db.Exec("INSERT INTO SetupSFXM (DH, XM) VALUES (?, ?)", {QString::number(i), QStringLiteral("项目%1").arg(i)});
        QWidget* w = OpenOn("C 丙项目");
        FlexGrid* grid = Grid(w);
        const QStringList before = Drive::GridColumn(w, kGrid, col);
        Drive::ClickCell(w, kGrid, 40, col);
        // Column 4 takes typed digits; columns 3 and 9 open their picker and mark a node without
        // confirming it.
        if (col == kSkdh) {
            TypeKeys(w, "42");
        } else {
            Drive::Click(w, "Command3");
            if (col == kSubject) Drive::ClickNode(w, "TreeView1", "$222101");
            else Drive::ClickNode(w, "TreeView2", "L1");
        }
        const int top = grid->TopRow();
        if (how == "wheel") {
            QWidget* view = grid->viewport();
            const QPoint at = view->rect().center();
            // A positive vertical angle delta of 360 scrolls up, so the top row must fall.
            QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &e);
            QVERIFY(grid->TopRow() < top);
        } else if (how == "bar") {
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            QVERIFY(grid->TopRow() < top);
        } else {
            // The down key moves the current cell from row 40 to row 41.
            Drive::Key(w, kGrid, Qt::Key_Down);
            QCOMPARE(grid->Row(), 41);
        }
        for (const char* name : {"Text1", "Command3", "Picture2", "Picture5"})
            QVERIFY2(!Drive::Get<QWidget>(w, QString::fromUtf8(name))->isVisible(), name);
        // Enter after the move must write into no row.
        Enter(w);
        QStringList after = before;
        // GridColumn starts at row 1, so index 39 is row 40; the typed 42 stays there after a
        // wheel or bar scroll, but the down key leaves the cell and drops it.
        if (col == kSkdh && how != "down key") after[39] = QStringLiteral("42");
        QCOMPARE(Drive::GridColumn(w, kGrid, col), after);
        // QStringList(n) holds n empty strings, one per data row: no Enter moved on and wrote into
        // the next column.
        if (col != kZeroRate) QCOMPARE(Drive::GridColumn(w, kGrid, col + 1), QStringList(grid->Rows() - 1));
    }

    void locatesOfficesOneAfterAnother() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = OpenOn({});
        // Locating with an empty keyword only asks for a keyword.
        Drive::Click(w, "Command7");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请输入项目关键字！"));
        // The keyword matches the names of A, B and C; N has no name and is never reached.
        Drive::Type(w, "Text3", QStringLiteral("项目"));
        Drive::ClearMessages();
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            Drive::Click(w, "Command7");
            // Each click chooses the next matching office without a message.
            visited << Drive::Text(w, "Combo1");
        }
        QCOMPARE(visited, QStringList({"A 甲项目", "B 乙项目", "C 丙项目"}));
        QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("下一个"));
        // C has no stored rows, so row 1's number is empty at the third stop.
        QCOMPARE(Cells(w, 1).value(1), QString());
        QVERIFY(Drive::Messages().isEmpty());
        // A click past the last match ends the search and resets the button's caption.
        Drive::Click(w, "Command7");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("定位结束！"));
        QCOMPARE(Drive::Text(w, "Command7"), QStringLiteral("定位"));
        // The next search starts over at the first match, A, and loads its settings, so row 1
        // shows number 11.
        Drive::Click(w, "Command7");
        QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("A 甲项目"));
        QCOMPARE(Cells(w, 1).value(1), QStringLiteral("11"));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs each private slot in turn with
// cleanup after each; the moc include supplies the meta-object code for a Q_OBJECT class declared
// in this source.
QTEST_MAIN(TestInvoicingItems)
#include "tst_invoicingitems.moc"
