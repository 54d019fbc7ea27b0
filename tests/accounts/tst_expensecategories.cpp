// The expense-category screen frm会计科目类别设置: saving a row (refusals, renames that
// take the subjects along), terminating and restoring by the row's category, the panel of
// assigned subjects, the editor and drop-down buttons that belong to their cells, and
// writes that fail.
#include "AccountsFixture.h"
#include "DatabaseHeld.h"
#include "Driver.h"

#include "accounts/frm会计科目浏览.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {
const QString kScreen = QStringLiteral("frm会计科目类别设置");

// 办公费 (tax 2221) with 6602 assigned, 差旅费 without tax subject, 旧类 terminated.
void Fixture(const TestDb& db) {
    // The subject codes the categories and the picker refer to; 660201 is the one later picked
    // both as a tax subject and as an assigned subject.
    AccountsFixture::Subjects("2221 6602 660201>6602");
    AccountsFixture::Category("办公费", "2221");
    AccountsFixture::Category("差旅费", "");
    AccountsFixture::Category("旧类", "", true);
    // The assignment is inserted directly, with the name that the panel later shows as "名6602".
    db.Exec("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '6602', '名6602')");
}
// Returns one string for the whole category table, in ID order, as name/tax subject/terminated. A
// NULL tax subject shows as empty, so the fixture gives "差旅费//0".
QString Categories(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 类别, 税额科目, 终止 FROM 科目类别 ORDER BY ID"))
        out << QStringLiteral("%1/%2/%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out.join(",");
}
// Returns each assignment as category:code in ID order, so a rename that takes the subjects along
// shows up as the new name before the colon.
QString Assigned(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 类别, 科目代号 FROM 科目类别对应科目 ORDER BY ID"))
        out << r.value(0).toString() + ":" + r.value(1).toString();
    return out.join(",");
}
// The output of Categories() for the untouched fixture; rows that must write nothing compare
// against it.
const QString kStored = "办公费/2221/0,差旅费//0,旧类//1";

// Looks up a FlexGrid on the screen by its object name, so tests can read the grid's row data,
// current row and row count directly.
FlexGrid* Grid(QWidget* f, const char* name) { return Drive::Get<FlexGrid>(f, name); }
// The subject picker is a separate screen, looked up by name; callers check that it is open before
// they drive it.
frm会计科目浏览* Picker() { return Screens::Get<frm会计科目浏览>("frm会计科目浏览"); }
// Turns the mouse wheel over a grid, up for notches > 0.
void Wheel(FlexGrid* grid, int notches) {
    // The event goes to the viewport's centre, the widget that receives wheel input for a
    // scrolling grid.
    QWidget* w = grid->viewport();
    const QPoint at = w->rect().center();
    // One notch is an angle delta of 120, so Wheel(g, 3) sends 360; a positive y scrolls toward
    // the top rows.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}
// Types a category name into a row as the administrator does.
void TypeName(QWidget* f, int row, const QString& text) {
    // A click in column 1 lays the Text1 editor over that row's name cell, so the typed text lands
    // in that row. It reaches the table only when 保存 is clicked.
    Drive::ClickCell(f, "MSFlexGrid1", row, 1);
    Drive::Type(f, "Text1", text);
}
// Picks a subject for the panel's blank row with the modeless picker.
void PickSubject(QWidget* f, const QString& code) {
    // Command1 is the panel's button that opens the picker. Its tree nodes are addressed as "$"
    // followed by the code, and the picker's own Command1 confirms the choice. Settle lets the
    // confirmed pick reach the panel's blank row.
    Drive::Click(f, "Command1");
    QVERIFY(Picker());
    Drive::ClickNode(Picker(), "TreeView1", "$" + code);
    Drive::Click(Picker(), "Command1");
    Drive::Settle();
}
}

// Each slot builds its own ScreenFixture database and opens the screen itself, so no slot depends
// on another's data.
class TestExpenseCategories : public QObject {
    Q_OBJECT
private slots:
    // Closes every screen after each slot, the picker included, so a failed check leaves nothing
    // open for the next slot.
    void cleanup() { Drive::CloseAll(); }

    void opening() {
        ScreenFixture fx;
        QWidget* f = Drive::Open(kScreen);
        // No category: only the blank row, with the editor over its name cell.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1), (QStringList{"1", "", "", "", "保存", ""}));
        QVERIFY(Drive::Get<QLineEdit>(f, "Text1")->isVisible());
        // RowData 0 marks a row not yet stored; stored rows carry their ID, as the save slot
        // checks.
        QCOMPARE(Grid(f, "MSFlexGrid1")->RowData(1), qint64(0));
        Drive::CloseAll();

        // The screen is reopened after seeding so that it reads the categories afresh.
        Fixture(fx.db);
        f = Drive::Open(kScreen);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 0), (QStringList{"序", "科目类别", "税额科目", "对应科目", "处理", "处理"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1), (QStringList{"1", "办公费", "2221 名2221", "设置", "保存", "终止"}));
        // A category without a tax subject shows a single space in that cell, while the blank
        // row's cells stay empty.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2), (QStringList{"2", "差旅费", " ", "设置", "保存", "终止"}));
        // With Check1 unticked the terminated 旧类 is left out, and the blank row comes last.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", ""}));
        // 终止 is drawn in red here, and the 启用 of a terminated row in green below.
        QCOMPARE(Grid(f, "MSFlexGrid1")->CellForeColor(1, 5), QColor(255, 0, 0));
        // Ticking Check1 reloads the list with terminated categories, placing 旧类 after the listed
        // ones, at row 3.
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3), (QStringList{"3", "旧类", " ", "设置", "保存", "启用"}));
        QCOMPARE(Grid(f, "MSFlexGrid1")->CellForeColor(3, 5), QColor(0, 255, 0));
        // Unticking reloads again without 旧类.
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", ""}));
    }

    // Each row gives the grid row, the name typed there, the messages joined by "|", and both
    // tables afterwards. Row 3 is the blank row, and every refusal leaves both tables as the
    // fixture left them.
    void save_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("assigned");
        // A name of spaces only counts as blank.
        QTest::newRow("blank name") << 3 << "   " << "请输入类别" << kStored << "办公费:6602";
        QTest::newRow("name of a listed category") << 3 << "差旅费" << "差旅费有重复，请输入新的类别" << kStored << "办公费:6602";
        // The duplicate check also covers terminated categories, which the grid does not show.
        QTest::newRow("name of a terminated category") << 3 << "旧类" << "旧类有重复，请输入新的类别" << kStored << "办公费:6602";
        QTest::newRow("rename onto another category") << 1 << "差旅费" << "差旅费有重复，请输入新的类别" << kStored << "办公费:6602";
        // Quotes in the name are stored as typed, and the tax subject of a new category stays
        // empty.
        QTest::newRow("new, with quotes") << 3 << "O'Brien's" << "已保存！" << kStored + ",O'Brien's//0" << "办公费:6602";
        // Renaming 办公费 keeps its ID and tax subject, and its assignment moves to the new name.
        QTest::newRow("rename carries the subjects") << 1 << "办公'用品" << "已保存！" << "办公'用品/2221/0,差旅费//0,旧类//1"
                                                     << "办公'用品:6602";
        // Saving a row under its own name is not a duplicate of itself.
        QTest::newRow("unchanged row") << 2 << "差旅费" << "已保存！" << kStored << "办公费:6602";
    }
    void save() {
        QFETCH(int, row);
        QFETCH(QString, name);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        TypeName(f, row, name);
        // The typed text is already in the cell before 保存 is clicked.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", row).at(1), name);
        Drive::ClickCell(f, "MSFlexGrid1", row, 4);
        QTEST(Drive::Messages().join("|"), "message");
        QTEST(Categories(fx.db), "categories");
        QTEST(Assigned(fx.db), "assigned");
        FlexGrid* g = Grid(f, "MSFlexGrid1");
        if (row == 3 && Drive::LastMessage() == "已保存！") {
            // The new row is a stored one now; the editor waits on a new blank row.
            QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3), (QStringList{"3", name, "", "设置", "保存", "终止"}));
            // The former blank row now holds the new category's ID as its RowData.
            QCOMPARE(g->RowData(3), fx.db.Value("SELECT ID FROM 科目类别 WHERE 类别 = ?", {name}).toLongLong());
            QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 4), (QStringList{"", "", "", "", "保存", ""}));
            // The current row moves to the new blank row 4.
            QCOMPARE(g->Row(), 4);
            QVERIFY(Drive::Get<QLineEdit>(f, "Text1")->isVisible());
        } else {
            // Otherwise the header plus three rows remain, and row 3 is still unstored.
            QCOMPARE(g->Rows(), 4);
            QCOMPARE(g->RowData(3), qint64(0));
        }
    }

    // The tax subject comes from the picker and is stored with "保存".
    void taxSubject() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 2);
        // Clicking the tax cell does not lay the name editor over it; Command2 is that cell's
        // drop-down button.
        QVERIFY(!Drive::Get<QLineEdit>(f, "Text1")->isVisible());
        // The picker steps are queued before Command2 is clicked. This lets them run from the
        // event loop while the click that opens the picker is still being handled.
        QTimer::singleShot(0, [] {
            QVERIFY(Picker());
            Drive::ClickNode(Picker(), "TreeView1", "$660201");
            Drive::Click(Picker(), "Command1");
        });
        Drive::Click(f, "Command2");
        Drive::Settle();
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).at(2), QString("660201 名660201"));
        // The pick changes only the grid; the table keeps NULL until 保存.
        QCOMPARE(fx.db.Value("SELECT 税额科目 FROM 科目类别 WHERE 类别 = '差旅费'").isNull(), true);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 4);
        QCOMPARE(fx.db.Value("SELECT 税额科目 FROM 科目类别 WHERE 类别 = '差旅费'").toString(), QString("660201"));
    }

    // Each row clicks column 5 of one grid row after setting the answer to the confirmation box,
    // then checks the messages, the table, and the action shown afterwards.
    void terminateAndRestore_data() {
        QTest::addColumn<bool>("showTerminated");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("edit");  // a name typed into the row first, not saved
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("action");  // column 5 afterwards
        // Confirming terminates 差旅费, and its action turns to 启用.
        QTest::newRow("terminate") << false << 2 << "" << int(vbYes) << "确认要终止差旅费这个类别?|已终止！"
                                   << "办公费/2221/0,差旅费//1,旧类//1" << "启用";
        // Answering no writes nothing and leaves the action as 终止.
        QTest::newRow("answered no") << false << 2 << "" << int(vbNo) << "确认要终止差旅费这个类别?" << kStored << "终止";
        // Row 3 is 旧类 only when Check1 is ticked; restoring clears its terminated flag.
        QTest::newRow("restore") << true << 3 << "" << int(vbYes) << "确认要再次启用旧类这个类别?|已启用！"
                                 << "办公费/2221/0,差旅费//0,旧类//0" << "终止";
        // The question shows the typed name, but the write terminates row 1's stored category 办公费,
        // not 差旅费.
        QTest::newRow("edited name: the row's own category") << false << 1 << "差旅费" << int(vbYes)
                                                             << "确认要终止差旅费这个类别?|已终止！"
                                                             << "办公费/2221/1,差旅费//0,旧类//1" << "启用";
        // The blank row has no action: no question, no message, no write.
        QTest::newRow("blank row") << false << 3 << "" << int(vbYes) << "" << kStored << "";
    }
    void terminateAndRestore() {
        QFETCH(bool, showTerminated);
        QFETCH(int, row);
        QFETCH(QString, edit);
        QFETCH(int, answer);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        if (showTerminated) Drive::Click(f, "Check1");
        if (!edit.isEmpty()) TypeName(f, row, edit);
        // The answer is set before the click, because the question is asked while the click is
        // handled.
        Drive::Answer(answer);
        Drive::ClickCell(f, "MSFlexGrid1", row, 5);
        QTEST(Drive::Messages().join("|"), "messages");
        QTEST(Categories(fx.db), "categories");
        QTEST(Drive::GridRow(f, "MSFlexGrid1", row).at(5), "action");
    }

    // A category removed elsewhere: the action says so and the grid is read again.
    void vanishedCategory() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // The row is deleted behind the open screen, so the grid still lists it.
        fx.db.Exec("DELETE FROM 科目类别 WHERE 类别 = '差旅费'");
        Drive::Answer(vbYes);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 5);
        QCOMPARE(Drive::LastMessage(), QString("类别“差旅费”已不存在,类别列表已重新读取!"));
        // After the reload only 办公费 and the blank row remain.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"办公费", ""}));
    }

    void subjectsPanel() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 3, 3);  // the blank row has no panel
        QVERIFY(!Drive::Get<QFrame>(f, "Picture1")->isVisible());
        TypeName(f, 1, "未保存的名");  // the panel shows the stored category
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        QVERIFY(Drive::Get<QFrame>(f, "Picture1")->isVisible());
        // The main grid is disabled while the panel is open and enabled again when Image1 closes
        // it.
        QVERIFY(!Grid(f, "MSFlexGrid1")->isEnabled());
        QCOMPARE(Drive::Text(f, "Label1"), QString("【办公费】 对应科目设置"));
        // Stored assignments offer 删除, and the panel's blank row offers 保存.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 1), (QStringList{"1", "6602", "名6602", "删除"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 2), (QStringList{"2", "", "", "保存"}));
        QVERIFY(Drive::Get<QPushButton>(f, "Command1")->isVisible());

        // Saving the blank row before any subject is picked is refused.
        Drive::ClickCell(f, "MSFlexGrid2", 2, 3);
        QCOMPARE(Drive::LastMessage(), QString("请选择科目"));
        // A click on a stored row keeps the blank row current: the pick lands there.
        Drive::ClickCell(f, "MSFlexGrid2", 1, 2);
        PickSubject(f, "660201");
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 1), (QStringList{"1", "6602", "名6602", "删除"}));
        // Saving the picked row stores it and adds a new, unnumbered blank row 3.
        Drive::ClickCell(f, "MSFlexGrid2", 2, 3);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 2), (QStringList{"2", "660201", "名660201", "删除"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 3), (QStringList{"", "", "", "保存"}));
        QCOMPARE(Assigned(fx.db), QString("办公费:6602,办公费:660201"));
        PickSubject(f, "6602");
        Drive::ClickCell(f, "MSFlexGrid2", 3, 3);
        // A subject already assigned to the category is refused with its code and name, and
        // nothing is written.
        QCOMPARE(Drive::LastMessage(), QString("6602 名6602已经存在"));
        QCOMPARE(Assigned(fx.db), QString("办公费:6602,办公费:660201"));

        // Deleting renumbers the rows below, the blank row included.
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::ClickCell(f, "MSFlexGrid2", 1, 3);
        QCOMPARE(Drive::Messages(), QStringList{"确认要删除 6602 名6602 这个对应科目？"});
        // After row 1 is deleted, the unsaved 6602 pick moves up and is renumbered 2.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 0), (QStringList{"1", "2"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), (QStringList{"660201", "6602"}));
        QCOMPARE(Assigned(fx.db), QString("办公费:660201"));
        // Answering no keeps 660201, now in row 1.
        Drive::Answer(vbNo);
        Drive::ClickCell(f, "MSFlexGrid2", 1, 3);
        QCOMPARE(Assigned(fx.db), QString("办公费:660201"));

        Drive::Click(f, "Image1");
        QVERIFY(!Drive::Get<QFrame>(f, "Picture1")->isVisible());
        QVERIFY(Grid(f, "MSFlexGrid1")->isEnabled());
        // Another category's panel starts with its own subjects.
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        QCOMPARE(Drive::Text(f, "Label1"), QString("【差旅费】 对应科目设置"));
        // 差旅费 has no assignments, so only the blank row is shown.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), QStringList{""});
        // A reload while the panel is open closes it and leaves the grid usable.
        Drive::Click(f, "Check1");
        QVERIFY(!Drive::Get<QFrame>(f, "Picture1")->isVisible());
        QVERIFY(Grid(f, "MSFlexGrid1")->isEnabled());
        // With terminated categories listed, 旧类 is row 3 and its panel opens.
        Drive::ClickCell(f, "MSFlexGrid1", 3, 3);
        QCOMPARE(Drive::Text(f, "Label1"), QString("【旧类】 对应科目设置"));
    }

    // The name editor and the drop-down buttons belong to the cell they were laid over:
    // when the grid scrolls (wheel or bar) or the keys move its current cell they go,
    // and nothing typed or picked afterwards reaches any row.
    void editorsBelongToTheirCell_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("how");
        // Three controls times three ways of moving give nine rows. Text1 is the name editor,
        // Command2 the tax drop-down, and Command1 the panel's picker button.
        for (const char* control : {"Text1", "Command2", "Command1"})
            for (const char* how : {"wheel", "bar", "key"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(control, how))) << QString(control) << QString(how);
    }
    void editorsBelongToTheirCell() {
        QFETCH(QString, control);
        QFETCH(QString, how);
        ScreenFixture fx;
        AccountsFixture::Subjects("2221 6602");
        QStringList subjects;
        // Thirty subjects, 6601 to 6630, all assigned to 类别42 below, fill its panel enough to
        // scroll.
        for (int i = 1; i <= 30; ++i) subjects << QStringLiteral("66%1").arg(i, 2, 10, QLatin1Char('0'));
        AccountsFixture::Subjects(subjects.join(' '));
        // Forty-five categories put row 42 far enough down for the main grid to scroll up from it.
        for (int i = 1; i <= 45; ++i) AccountsFixture::Category(QStringLiteral("类别%1").arg(i, 2, 10, QLatin1Char('0')), "");
        for (const QString& code : subjects)
            fx.db.Exec("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('类别42', ?, ?)", {code, "名" + code});
        QWidget* f = Drive::Open(kScreen);
        const QStringList names = Drive::GridColumn(f, "MSFlexGrid1", 1);
        const bool panel = control == "Command1";
        // The grid that scrolls or moves is the one holding the control under test.
        FlexGrid* g = Grid(f, panel ? "MSFlexGrid2" : "MSFlexGrid1");
        if (panel) {
            Drive::ClickCell(f, "MSFlexGrid1", 42, 3);
            Drive::Click(f, "Command1");  // the picker, open for the panel's blank row 31
        } else {
            // Column 1 shows the Text1 editor, and column 2 shows Command2.
            Drive::ClickCell(f, "MSFlexGrid1", 42, control == "Text1" ? 1 : 2);
        }
        QVERIFY(Drive::Get<QWidget>(f, control)->isVisible());
        // The top row is kept to prove that the wheel or the bar really scrolled.
        const int top = g->TopRow();
        if (how == "wheel") Wheel(g, 3);
        else if (how == "bar") g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        else Drive::Key(f, panel ? "MSFlexGrid2" : "MSFlexGrid1", Qt::Key_Up);
        // The Up key moves the current row by one: from the panel's blank row 31 to 30, or from 42
        // to 41.
        if (how == "key") QCOMPARE(g->Row(), panel ? 30 : 41);
        else QVERIFY(g->TopRow() < top);
        QVERIFY(!Drive::Get<QWidget>(f, control)->isVisible());
        // Text typed into the hidden editor must not rename 类别42 when its row is saved.
        if (control == "Text1") {
            Drive::Type(f, "Text1", "改");
            Drive::ClickCell(f, "MSFlexGrid1", 42, 4);
            QCOMPARE(fx.db.Count("科目类别", "类别 = '类别42'"), 1);
        } else if (panel) {
            // The picker is still open; confirming 2221 must fill no panel row, so exactly one
            // name cell stays empty.
            Drive::ClickNode(Picker(), "TreeView1", "$2221");
            Drive::Click(Picker(), "Command1");
            Drive::Settle();
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), subjects + QStringList{""});
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 2).count(QString()), 1);
        }
        // Whatever the control, the main grid's names are unchanged, and no tax subject is shown
        // or stored.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), names);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 2).join(QString()).trimmed(), QString());
        QCOMPARE(fx.db.Count("科目类别", "税额科目 IS NOT NULL"), 0);
    }

    // A write that fails shows the error box and changes neither the grid nor the tables.
    void failingWrites_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        // The insert trigger refuses a new category typed into the blank row.
        QTest::newRow("insert") << "BEFORE INSERT ON 科目类别" << 3 << "会议费";
        // This trigger refuses moving the assignments to the new name; the check below shows that
        // the category's rename does not stay either.
        QTest::newRow("rename carried to the subjects") << "BEFORE UPDATE ON 科目类别对应科目" << 1 << "办公用品";
    }
    void failingWrites() {
        QFETCH(QString, trigger);
        QFETCH(int, row);
        QFETCH(QString, name);
        ScreenFixture fx;
        Fixture(fx.db);
        // RAISE(ABORT) in an SQLite trigger fails the statement with the message 'refused', which
        // the error box must contain.
        fx.db.Exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* f = Drive::Open(kScreen);
        FlexGrid* g = Grid(f, "MSFlexGrid1");
        // Kept to prove that the failed write leaves the row's ID, or the 0 of the blank row,
        // unchanged.
        const qint64 rowData = g->RowData(row);
        TypeName(f, row, name);
        Drive::ClickCell(f, "MSFlexGrid1", row, 4);
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(Drive::LastMessage().startsWith(kRefusedLine + "错误号："));
        QVERIFY(Drive::LastMessage().contains("refused"));
        QCOMPARE(Categories(fx.db), kStored);
        QCOMPARE(Assigned(fx.db), QString("办公费:6602"));
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->RowData(row), rowData);
        // The typed name stays in the cell and the other cells keep their layout; row 3 still
        // looks like the blank row.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", row), (QStringList{QString::number(row), name, row == 1 ? "2221 名2221" : "",
                                                                      row == 1 ? "设置" : "", "保存", row == 1 ? "终止" : ""}));
    }

    void failingAssignment() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 科目类别对应科目 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        PickSubject(f, "660201");
        // The insert into 科目类别对应科目 is refused when the picked subject is saved.
        Drive::ClickCell(f, "MSFlexGrid2", 2, 3);
        QVERIFY(Drive::LastMessage().startsWith(kRefusedLine + "错误号："));
        // The row keeps the pick and its 保存 action, and no new blank row is added.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 2), (QStringList{"2", "660201", "名660201", "保存"}));
        QCOMPARE(Grid(f, "MSFlexGrid2")->Rows(), 3);
        QCOMPARE(Grid(f, "MSFlexGrid2")->RowData(2), qint64(0));
        QCOMPARE(Assigned(fx.db), QString("办公费:6602"));
    }

    // Another program holds the database: 显示已终止的类别 and a category's 设置 say so in one
    // box and leave the screen as it was (the tick, the list with a name typed into 办公费,
    // the panel closed); once it is free both work, and the typed name is saved into 办公费.
    void heldDatabase_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("显示已终止的类别 ticked") << "Check1";
        QTest::newRow("设置 of 差旅费") << "panel";
    }
    void heldDatabase() {
        QFETCH(QString, action);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // The typed name is not saved, and it must survive the failed action.
        TypeName(f, 1, "办公用品");
        const QStringList names{"办公用品", "差旅费", ""};
        Drive::ClearMessages();
        {
            // The hold lasts only for this block, so the database is free again once the block
            // ends.
            DatabaseHeld held(fx.db);
            if (action == "Check1") Drive::Click(f, "Check1");
            else Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        }
        // Exactly one message box reports the held database.
        QCOMPARE(Drive::Messages().size(), 1);
        // The tick is taken back, so the checkbox still matches the list shown.
        QVERIFY(!Drive::Get<QCheckBox>(f, "Check1")->isChecked());
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), names);
        QVERIFY(!Drive::Get<QWidget>(f, "Picture1")->isVisible());
        QVERIFY(Grid(f, "MSFlexGrid1")->isEnabled());
        QCOMPARE(Categories(fx.db), kStored);

        Drive::ClearMessages();
        if (action == "Check1") {
            Drive::Click(f, "Check1");
            QVERIFY(Drive::Get<QCheckBox>(f, "Check1")->isChecked());
            // The successful reload lists 旧类 and still keeps the unsaved name typed into row 1.
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"办公用品", "差旅费", "旧类", ""}));
        } else {
            Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
            QVERIFY(Drive::Get<QWidget>(f, "Picture1")->isVisible());
            QCOMPARE(Drive::Text(f, "Label1"), QString("【差旅费】 对应科目设置"));
            Drive::Click(f, "Image1");
        }
        // Saving row 1 now writes the typed name into 办公费, keeping its tax subject.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 4);
        QCOMPARE(Drive::Messages(), QStringList{"已保存！"});
        QCOMPARE(Categories(fx.db), "办公用品/2221/0,差旅费//0,旧类//1");
    }
};

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestExpenseCategories)
#include "tst_expensecategories.moc"
