// The detail items tab of the budget plan screen as the administrator uses it: the
// list and its rendering, moves and the stored order, the selection into the fields,
// adding, inserting at a row, editing, deleting and stopping, and what a refused or
// failed write leaves on screen.
#include "Driver.h"

#include "budget/Frm预算计划体系设置.h"
#include "budget/cmdlYSTX.h"
#include "common/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Together with kCyan, this is the pair of colours that Highlighted requires: blue text on a cyan
// background. The cell must also be bold.
const QColor kBlue(0, 0, 255);
const QColor kCyan(100, 255, 255);

// Subjects (one name, 办公费, used twice); system S with the items 101, 1001, 10011 and
// 10010101 in this order, where 10010101 = R1E + R3E and the profit formula is R2E*2;
// system T without items.
void Fixture(const TestDb& db) {
    // Two subjects share the name 办公费 (550101 and 6601), so a lookup from name to code is
    // ambiguous. selectionAndEdit relies on this.
    for (const auto& [code, name] : {std::pair{"101", "现金类"}, {"1001", "库存现金"}, {"10011", "备用金"},
                                     {"10010101", "零用金"}, {"550101", "办公费"}, {"6601", "办公费"}})
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)", {QString::fromUtf8(code), QString::fromUtf8(name)});
    // The profit formula R2E*2 names the item at position 2. That is 1001, which the loop below
    // stores as 序 2. The removal tests check that this reference is renumbered.
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 利润计算公式, 利润计算对应科目) VALUES ('S', '甲体系', 'R2E*2', '1001')");
    // System T gets no items, so emptySystemAfterFullOne can switch from a filled list to an empty
    // one.
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T', '乙体系')");
    // The ID of system S becomes 体系ID for every item inserted below.
    const qint64 s = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'S'").toLongLong();
    // The counter is pre-incremented in the loop, so 序 runs 1 to 4 in the order listed and matches
    // list rows 1 to 4.
    int order = 0;
    for (const auto& [code, name] : {std::pair{"101", "现金类"}, {"1001", "库存现金"}, {"10011", "备用金"}, {"10010101", "零用金"}})
        db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 月度预算输入方式, 起始日期, 备注)"
                " VALUES (?, ?, ?, ?, 0, '支出(报销)管理', '按月输入', '2024-01-01', '说明')",
                {s, ++order, QString::fromUtf8(code), QString::fromUtf8(name)});
    // RnE names the item at position n. Here R1E is 101 and R3E is 10011. The tests follow this
    // text as items move, get inserted or get removed.
    db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) SELECT ID, 'R1E+R3E' FROM 预算体系明细表 WHERE 明细科目代号 = '10010101'");
}

// Opens the screen, selects a system and goes to the items tab.
Frm预算计划体系设置* OpenAt(const QString& system) {
    auto* f = Drive::Open<Frm预算计划体系设置>("Frm预算计划体系设置");
    // indexOf is zero-based while the grid's row 0 is its header, hence the +1. A system code that
    // is not listed gives -1 + 1 = 0, which clicks the header.
    Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(system)) + 1, 2);
    Drive::Click(f, "Command6");
    return f;
}
// Column 1 of the main list holds the item codes. Column 0 holds 序 and column 2 the name.
QStringList Codes(QWidget* f) { return Drive::GridColumn(f, "MSFlexGrid2", 1); }
QStringList Column(QWidget* f, const char* grid, int col) { return Drive::GridColumn(f, grid, col); }
// Only items without 终止日期 count, so a stopped item drops out of this list just as a deleted one
// does. ID breaks ties between equal 序.
QStringList Stored(const TestDb& db) {
    QStringList codes;
    for (const QSqlRecord& r : db.Rows("SELECT 明细科目代号 FROM 预算体系明细表 WHERE 终止日期 IS NULL ORDER BY 序, ID"))
        codes << r.value(0).toString();
    return codes;
}
// The join goes by code and takes the first match. It relies on each code appearing once among the
// items.
QString FormulaOf(const TestDb& db, const QString& code) {
    return db.Value("SELECT F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID WHERE D.明细科目代号 = ?", {code})
        .toString();
}
bool Highlighted(FlexGrid* g, int r, int c) {
    // All three conditions must hold. A cell with only one or two of them is not highlighted.
    return g->CellForeColor(r, c) == kBlue && g->CellBackColor(r, c) == kCyan && g->CellFontBold(r, c);
}
// The list rows whose code cell is highlighted.
QList<int> HighlightedRows(QWidget* f) {
    auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid2");
    QList<int> rows;
    // The loop starts at row 1 to skip the header and looks only at the code column.
    for (int r = 1; r < g->Rows(); ++r)
        if (Highlighted(g, r, 1)) rows << r;
    return rows;
}
// The date parameter defaults to empty and is typed even then, so a call without a date leaves
// Text3(0) blank. addAtEnd shows that a blank date is stored as today.
void Fields(QWidget* f, const QString& code, const QString& name, const QString& date = QString()) {
    Drive::Type(f, "Combo3", code);
    Drive::Type(f, "Combo4", name);
    Drive::Type(f, "Text3(0)", date);
}
bool Enabled(QWidget* f, const char* name) { return Drive::Get<QWidget>(f, name)->isEnabled(); }
}

class TestBudgetItems : public QObject {
    Q_OBJECT
private slots:
    // Each test builds its own ScreenFixture and screen. Closing every window here keeps a screen
    // from one test out of the next.
    void cleanup() { Drive::CloseAll(); }

    // Names are indented by the code's length beyond four; codes shorter than five
    // characters mark their row (columns 1 to 10) as a heading; both lists agree.
    void rendering_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("heading");
        // The code 101 has 3 characters: 3 − 4 is negative, so there is no indent, and 3 < 5 makes
        // the row a heading.
        QTest::newRow("3 characters") << 1 << "现金类" << true;
        QTest::newRow("4 characters") << 2 << "库存现金" << true;
        // The code 10011 has 5 characters: 5 − 4 = 1 leading space, and 5 is not below 5, so the
        // row is a detail.
        QTest::newRow("5 characters") << 3 << " 备用金" << false;
        // The code 10010101 has 8 characters: 8 − 4 = 4 leading spaces before the name.
        QTest::newRow("8 characters") << 4 << "    零用金" << false;
    }
    void rendering() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(bool, heading);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid2");
        QCOMPARE(g->TextMatrix(row, 2), name);
        // This takes columns 3 to 10 of the row. 是否有公式 = 0 is shown as 否, and the data source,
        // input mode, start date and 备注 appear as stored.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", row).mid(3, 8),
                 (QStringList{"否", "支出(报销)管理", "", "", "按月输入", "2024-01-01", "", "说明"}));
        // The 序 column is never highlighted, even on a heading row.
        QVERIFY(!Highlighted(g, row, 0));
        for (int c = 1; c <= 10; ++c) QCOMPARE(Highlighted(g, row, c), heading);
        QVERIFY(!Highlighted(g, row, 11));
        // Columns 11 and 12 have zero width, so they hold values without showing them.
        QCOMPARE(g->ColWidth(11), 0);
        QCOMPARE(g->ColWidth(12), 0);
        // At 15 twips per pixel, the plain advance times 15 plus 90 is a lower bound. A heading's
        // bold text can only be wider.
        QVERIFY(g->ColWidth(2) >= g->fontMetrics().horizontalAdvance(name) * 15 + 90);
        // The second list repeats the first three columns of the main list row by row.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid3", row).mid(0, 3), Drive::GridRow(f, "MSFlexGrid2", row).mid(0, 3));
        QCOMPARE(Column(f, "MSFlexGrid3", 1), Codes(f));
    }

    // Both lists grow a column to its widest text plus 90 twips, a heading's text
    // measured in bold, a detail's in the plain font.
    void widthsFollowTheWidestText_data() {
        QTest::addColumn<QString>("code");
        // The code 66 has 2 characters, under 5, so this row is a heading measured in bold with no
        // indent.
        QTest::newRow("heading") << "66";
        // The code 660201 has 6 characters, so it is a detail: 6 − 4 = 2 spaces before the name,
        // measured in the plain font.
        QTest::newRow("detail") << "660201";
    }
    void widthsFollowTheWidestText() {
        QFETCH(QString, code);
        ScreenFixture fx;
        Fixture(fx.db);
        // Repeating the name four times makes it wider than every fixture name, so this row alone
        // sets column 2's width.
        const QString name = QStringLiteral("管理费用Wide合计").repeated(4);
        // The new item gets 序 5, so it lands after the four fixture items.
        fx.db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式) SELECT ID, 5, ?, ?, 0"
                   " FROM 预算体系索引 WHERE 体系编号 = 'S'",
                   {code, name});
        auto* f = OpenAt("S");
        const bool heading = code.size() < 5;
        const QString shown = heading ? name : QString(code.size() - 4, QLatin1Char(' ')) + name;
        for (const char* list : {"MSFlexGrid2", "MSFlexGrid3"}) {
            auto* g = Drive::Get<FlexGrid>(f, list);
            QFont font = g->font();
            font.setBold(heading);
            // The expected width is the shown text's advance converted to twips, plus the 90-twip
            // margin.
            const int twips = PxToTwips(QFontMetrics(font).horizontalAdvance(shown)) + 90;
            // ColWidth reports a value that has passed through pixels, so the expectation goes
            // through the same twips-to-pixels-to-twips round trip.
            QCOMPARE(g->ColWidth(2), PxToTwips(TwipsToPx(twips)));
            // The code column stays at 1000 twips, again subject to the pixel round trip.
            QCOMPARE(g->ColWidth(1), PxToTwips(TwipsToPx(1000)));
        }
    }

    // Once their tab shows, the item boxes offer every subject and data source in key
    // order, and none of them shows an entry yet. The subject boxes are filled when the
    // tab is first shown.
    void boxesAfterLoad() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES ('S1', '一')");
        fx.db.Exec("INSERT INTO 数据提供 (提供数据编号, 提供数据名称) VALUES ('S2', '二')");
        auto* f = Drive::Open<Frm预算计划体系设置>("Frm预算计划体系设置");
        // Before the items tab has been shown, the subject box is still empty.
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo3")->count(), 0);
        // The tab is opened here without choosing a system first.
        Drive::Click(f, "Command6");
        // The expected order is the order in which the fixture inserted the subjects. It is
        // neither string order nor numeric order of the codes, because 6601 comes after 550101.
        QCOMPARE(Drive::Items(f, "Combo3"), (QStringList{"101", "1001", "10011", "10010101", "550101", "6601"}));
        // The name box is parallel to the code box index by index, so 办公费 appears twice, once for
        // each code.
        QCOMPARE(Drive::Items(f, "Combo4"), (QStringList{"现金类", "库存现金", "备用金", "零用金", "办公费", "办公费"}));
        QCOMPARE(Drive::Items(f, "Combo7"), (QStringList{"S1", "S2"}));
        QCOMPARE(Drive::Items(f, "Combo8"), (QStringList{"一", "二"}));
        for (const char* box : {"Combo3", "Combo4", "Combo7", "Combo8"}) {
            QVERIFY2(Drive::Text(f, box).isEmpty(), box);
            // Index −1 means no entry is selected, not only that the text is blank.
            QCOMPARE(Drive::Get<QComboBox>(f, box)->currentIndex(), -1);
        }
        // The pairs still follow each other once an entry is chosen.
        Drive::Choose(f, "Combo8", "二");
        // Choosing a name in Combo8 sets the code at the same index in Combo7.
        QCOMPARE(Drive::Text(f, "Combo7"), QStringLiteral("S2"));
    }

    void emptySystemAfterFullOne() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        QCOMPARE(Codes(f).size(), 4);
        // Clicking this button first is also what insertRow does before it selects a system.
        Drive::Click(f, "Command39");
        // Row 2 of the system list is T, the second system inserted.
        Drive::ClickCell(f, "MSFlexGrid1", 2, 2);
        // A row count of 1 leaves only the header. S's four rows must be cleared, not just
        // overwritten.
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Rows(), 1);
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid3")->Rows(), 1);
    }

    // ↑/↓ carry the texts (序 included) and leave the highlight with its cell; "保存序号"
    // numbers the rows and stores the order; the references follow their items.
    void moves_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("formula");  // of 10010101 after "保存序号"
        // 1001 at row 2 swaps with 10011, and the 序 texts travel along, so column 0 reads 1,3,2,4.
        // After 保存序号, R3E (10011, now row 2) becomes R2E, giving R1E+R2E.
        QTest::newRow("heading down") << 2 << "D" << QStringList{"101", "10011", "1001", "10010101"}
                                      << QStringList{"1", "3", "2", "4"} << "R1E+R2E";
        // 101 goes down twice and ends at row 3. R1E becomes R3E and R3E (10011, now row 2)
        // becomes R2E. The order of the terms is kept.
        QTest::newRow("down twice") << 1 << "DD" << QStringList{"1001", "10011", "101", "10010101"}
                                    << QStringList{"2", "3", "1", "4"} << "R3E+R2E";
        // Moving up on the first row or down on the last changes nothing, so the formula stays
        // R1E+R3E.
        QTest::newRow("up on row 1") << 1 << "U" << QStringList{"101", "1001", "10011", "10010101"}
                                     << QStringList{"1", "2", "3", "4"} << "R1E+R3E";
        QTest::newRow("down on the last") << 4 << "D" << QStringList{"101", "1001", "10011", "10010101"}
                                          << QStringList{"1", "2", "3", "4"} << "R1E+R3E";
        // The last item moves to the top. Every other item shifts down one, so R1E becomes R2E and
        // R3E becomes R4E.
        QTest::newRow("last up to the top") << 4 << "UUU" << QStringList{"10010101", "101", "1001", "10011"}
                                            << QStringList{"4", "1", "2", "3"} << "R2E+R4E";
    }
    void moves() {
        QFETCH(int, row);
        QFETCH(QString, buttons);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, numbers);
        QFETCH(QString, formula);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        Drive::ClickCell(f, "MSFlexGrid2", row, 2);
        // Codes has no header entry, so the clicked row's code is at row − 1.
        const QString moved = Codes(f)[row - 1];
        // U presses Command27(0), the up button. Any other letter presses Command27(1), the down
        // button.
        for (QChar b : buttons) Drive::Click(f, b == 'U' ? "Command27(0)" : "Command27(1)");
        QCOMPARE(Codes(f), codes);
        QCOMPARE(Column(f, "MSFlexGrid2", 0), numbers);
        // The highlight stays on rows 1 and 2 whichever codes now sit there. Moves change only
        // texts, not cell formatting.
        QCOMPARE(HighlightedRows(f), (QList<int>{1, 2}));
        QCOMPARE(Column(f, "MSFlexGrid3", 1), codes);
        // The moved item stays selected, its fields shown.
        QCOMPARE(Drive::Text(f, "Combo3"), moved);
        QCOMPARE(Drive::Text(f, "Text2(8)"), moved);
        // Moves alone write nothing to the table. The stored order changes only on 保存序号.
        QCOMPARE(Stored(fx.db), (QStringList{"101", "1001", "10011", "10010101"}));
        Drive::Click(f, "Command28");
        QCOMPARE(Column(f, "MSFlexGrid2", 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(Column(f, "MSFlexGrid3", 0), (QStringList{"1", "2", "3", "4"}));
        // 保存序号 stores the shown order and rewrites the positional references, as the formula check
        // below shows.
        QCOMPARE(Stored(fx.db), codes);
        QCOMPARE(FormulaOf(fx.db, "10010101"), formula);
        // A successful move and save shows no message box.
        QVERIFY(Drive::Messages().isEmpty());
    }

    // "↑" and "↓" move the item the fields show: with none shown (after a delete, while
    // a new item is entered) they move nothing, whichever row is current.
    void movesNeedAShownItem_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("after a delete") << "delete" << QStringList{"101", "1001", "10011"};
        QTest::newRow("new item entered") << "add" << QStringList{"101", "1001", "10011", "10010101"};
    }
    void movesNeedAShownItem() {
        QFETCH(QString, situation);
        QFETCH(QStringList, codes);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        if (situation == "delete") {
            // Row 4 holds 10010101, which no formula names, so deleting it goes through and leaves
            // no item shown.
            Drive::ClickCell(f, "MSFlexGrid2", 4, 2);
            Drive::Click(f, "Command8");
        } else {
            Drive::ClickCell(f, "MSFlexGrid2", 1, 2);
            // With row 1 selected, entering add mode clears the shown item while the list row
            // stays current.
            Drive::Click(f, "Command12");
        }
        // The 序 texts are captured before the move attempts, to prove that the attempts leave them
        // untouched.
        const QStringList numbers = Column(f, "MSFlexGrid2", 0);
        Drive::Click(f, "Command27(0)");
        Drive::Click(f, "Command27(1)");
        QCOMPARE(Codes(f), codes);
        QCOMPARE(Column(f, "MSFlexGrid2", 0), numbers);
        QCOMPARE(Column(f, "MSFlexGrid3", 1), codes);
        QCOMPARE(Drive::Text(f, "Combo3"), QString());
        // An ID of 0 means no item is shown in the fields.
        QCOMPARE(f->SelectedItemID(), qint64(0));
        // The add button shows 取消新增 while a new item is being entered and 新增 otherwise.
        QCOMPARE(Drive::Text(f, "Command12"), situation == "add" ? QStringLiteral("取消新增") : QStringLiteral("新增"));
    }

    // The fields show the stored code and name as they are, also when another subject
    // has the same name, so "修改" keeps the item's code.
    void selectionAndEdit() {
        ScreenFixture fx;
        Fixture(fx.db);
        // The item at row 3 becomes 6601/办公费. Its name also belongs to 550101, and it gets a
        // formula flag and a data source that no box offers.
        fx.db.Exec("UPDATE 预算体系明细表 SET 明细科目代号 = '6601', 科目名称 = '办公费', 是否有公式 = 1,"
                   " 数据来源 = '旧来源' WHERE 明细科目代号 = '10011'");
        auto* f = OpenAt("S");
        Drive::ClickCell(f, "MSFlexGrid2", 3, 2);
        // The code shown is the stored 6601, not the first subject named 办公费 (550101).
        QCOMPARE(Drive::Text(f, "Combo3"), QStringLiteral("6601"));
        QCOMPARE(Drive::Text(f, "Combo4"), QStringLiteral("办公费"));
        // A stored 是否有公式 of 1 is shown as 有.
        QCOMPARE(Drive::Text(f, "Combo5"), QStringLiteral("有"));
        QCOMPARE(Drive::Text(f, "Combo6"), QStringLiteral("旧来源"));
        QCOMPARE(Drive::Text(f, "Text3(0)"), QStringLiteral("2024-01-01"));
        QCOMPARE(f->SelectedItemID(), fx.db.Value("SELECT ID FROM 预算体系明细表 WHERE 明细科目代号 = '6601'").toLongLong());
        Drive::Type(f, "Text3(1)", "改过");
        // The edit changes only 备注. Code, data source and formula flag must come back unchanged.
        Drive::Click(f, "Command11");
        const QSqlRecord r = fx.db.Rows("SELECT 明细科目代号, 科目名称, 数据来源, 备注, 是否有公式 FROM 预算体系明细表 WHERE ID = ?",
                                        {f->SelectedItemID()})
                                 .first();
        QCOMPARE(r.value(0).toString(), QStringLiteral("6601"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("旧来源"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("改过"));
        QCOMPARE(r.value(4).toInt(), 1);
        // Column 10 of the list row shows the new 备注 without a reload.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 3)[10], QStringLiteral("改过"));
        // Choosing a code chooses its name, and back.
        Drive::Choose(f, "Combo3", "10011");
        QCOMPARE(Drive::Text(f, "Combo4"), QStringLiteral("备用金"));
        Drive::Choose(f, "Combo4", "库存现金");
        QCOMPARE(Drive::Text(f, "Combo3"), QStringLiteral("1001"));
    }

    void checkItemInput_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A code of a single space is refused like an empty one.
        QTest::newRow("no code") << " " << "名" << "" << "请输入科目代码！" << "Combo3";
        QTest::newRow("no name") << "9" << "  " << "" << "请输入科目名称！" << "Combo4";
        // Month 13 makes the date invalid. The refusal moves focus to the date box.
        QTest::newRow("no date") << "9" << "名" << "2024-13-01" << "请输入日期格式！" << "Text3(0)";
    }
    void checkItemInput() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        Drive::Click(f, "Command12");
        Fields(f, code, name, date);
        Drive::Click(f, "Command10");
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        // A refused item leaves the table at its four fixture rows.
        QCOMPARE(fx.db.Count("预算体系明细表"), 4);
    }

    // A new item at the end: stored with today's date and the shown order.
    void addAtEnd() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('99', '新项目')");  // the new item's subject
        auto* f = OpenAt("S");
        // Outside add mode, the save button writes nothing.
        Drive::Click(f, "Command10");  // not in add mode: nothing
        QCOMPARE(fx.db.Count("预算体系明细表"), 4);
        Drive::ClickCell(f, "MSFlexGrid2", 1, 2);
        // Moving 101 down without saving leaves the shown order as 1001, 101, 10011, 10010101.
        Drive::Click(f, "Command27(1)");
        Drive::Click(f, "Command12");
        QCOMPARE(Drive::Text(f, "Command12"), QStringLiteral("取消新增"));
        // The trailing space is kept. The emptiness check does not trim what gets stored, as the
        // 科目名称 check below shows.
        Fields(f, "99", "新项目 ");
        Drive::Click(f, "Command10");
        QCOMPARE(Codes(f), (QStringList{"1001", "101", "10011", "10010101", "99"}));
        QCOMPARE(Column(f, "MSFlexGrid2", 0), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(Column(f, "MSFlexGrid3", 1), Codes(f));
        // Saving the new item also stores the unsaved move from before, so the table follows the
        // shown order.
        QCOMPARE(Stored(fx.db), Codes(f));
        // 101 now sits at row 2 and 10011 at row 3, so R1E+R3E becomes R2E+R3E.
        QCOMPARE(FormulaOf(fx.db, "10010101"), QStringLiteral("R2E+R3E"));
        // No date was typed, so 起始日期 is set to today in yyyy-MM-dd.
        QCOMPARE(fx.db.Value("SELECT 起始日期 FROM 预算体系明细表 WHERE 明细科目代号 = '99'").toString(),
                 QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(fx.db.Value("SELECT 科目名称 FROM 预算体系明细表 WHERE 明细科目代号 = '99'").toString(), QStringLiteral("新项目 "));
        // Row 5's code 99 has 2 characters, so the new row is drawn as a heading.
        QVERIFY(Highlighted(Drive::Get<FlexGrid>(f, "MSFlexGrid2"), 5, 1));
        QCOMPARE(Drive::Text(f, "Command12"), QStringLiteral("新增"));
        // After saving, add mode ends and the fields are cleared.
        QCOMPARE(Drive::Text(f, "Combo3"), QString());
        QCOMPARE(f->SelectedItemID(), qint64(0));
    }

    // Insert-row mode: a blank row at the current row, the order buttons off; the
    // save fills that row and stores the order; cancelling removes the blank row it
    // inserted, whichever row was clicked since; selecting a system ends the mode.
    void insertRow_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("formula");
        // The item 77 takes row 2 and pushes 1001 and the rows below it down one. 10011 moves from
        // row 3 to row 4, so R3E becomes R4E.
        QTest::newRow("save") << "save" << QStringList{"101", "77", "1001", "10011", "10010101"}
                              << QStringList{"101", "77", "1001", "10011", "10010101"} << "R1E+R4E";
        // Cancelling removes the blank row, so the references stay as they were.
        QTest::newRow("cancel") << "cancel" << QStringList{"101", "1001", "10011", "10010101"}
                                << QStringList{"101", "1001", "10011", "10010101"} << "R1E+R3E";
        // After row 4 is clicked, the cancel still removes the blank row at row 2, not row 4.
        QTest::newRow("cancel after a click") << "click+cancel" << QStringList{"101", "1001", "10011", "10010101"}
                                              << QStringList{"101", "1001", "10011", "10010101"} << "R1E+R3E";
        QTest::newRow("select the system again") << "system" << QStringList{"101", "1001", "10011", "10010101"}
                                                 << QStringList{"101", "1001", "10011", "10010101"} << "R1E+R3E";
    }
    void insertRow() {
        QFETCH(QString, end);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, stored);
        QFETCH(QString, formula);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('77', '插入项')");  // the inserted item's subject
        auto* f = OpenAt("S");
        Drive::ClickCell(f, "MSFlexGrid2", 2, 2);
        // Insert-row mode opens a blank row at the current row (2) in both lists.
        Drive::Click(f, "Command26");
        QCOMPARE(Codes(f), (QStringList{"101", "", "1001", "10011", "10010101"}));
        QCOMPARE(Drive::Text(f, "Command26"), QStringLiteral("取消插入"));
        QCOMPARE(Drive::Text(f, "Command12"), QStringLiteral("取消新增"));
        // In insert-row mode, adding, editing, stopping, deleting, moving and 保存序号 are all
        // disabled.
        for (const char* b : {"Command12", "Command11", "Command9", "Command8", "Command27(0)", "Command27(1)", "Command28"})
            QVERIFY2(!Enabled(f, b), b);
        // Only saving, cancelling the insert and Command41 stay enabled.
        for (const char* b : {"Command10", "Command26", "Command41"}) QVERIFY2(Enabled(f, b), b);
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid3")->Rows(), 5);
        if (end == "save") {
            Fields(f, "77", "插入项");
            Drive::Click(f, "Command10");
        } else if (end == "cancel") {
            Drive::Click(f, "Command26");
            // After cancelling, the fields show 1001, the item back at row 2.
            QCOMPARE(Drive::Text(f, "Combo3"), QStringLiteral("1001"));
        } else if (end == "click+cancel") {
            Drive::ClickCell(f, "MSFlexGrid2", 4, 2);
            Drive::Click(f, "Command26");
        } else {
            // Leaving by choosing the system again also has to drop the blank row and reset both
            // buttons.
            Drive::Click(f, "Command39");
            Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
            Drive::Click(f, "Command6");
        }
        QCOMPARE(Codes(f), codes);
        QCOMPARE(Column(f, "MSFlexGrid3", 1), codes);
        // The 序 column is renumbered 1 to n with no gap where the blank row was.
        QCOMPARE(Column(f, "MSFlexGrid2", 0).size(), codes.size());
        QCOMPARE(Column(f, "MSFlexGrid2", 0).last(), QString::number(codes.size()));
        QCOMPARE(Stored(fx.db), stored);
        QCOMPARE(FormulaOf(fx.db, "10010101"), formula);
        QCOMPARE(Drive::Text(f, "Command26"), QStringLiteral("插入一行"));
        QCOMPARE(Drive::Text(f, "Command12"), QStringLiteral("新增"));
        for (const char* b : {"Command12", "Command11", "Command9", "Command8", "Command27(0)", "Command27(1)", "Command28"})
            QVERIFY2(Enabled(f, b), b);
    }

    // A write that fails changes neither the table nor the lists.
    void failedWrites_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("trigger");
        // Adding refuses at the INSERT of the new item.
        QTest::newRow("add") << "add" << "BEFORE INSERT ON 预算体系明细表";
        QTest::newRow("insert row") << "insert" << "BEFORE INSERT ON 预算体系明细表";
        // Here the INSERT passes but an UPDATE is refused. The count check at the end shows that
        // the row already inserted is not kept either.
        QTest::newRow("insert row: order") << "insert" << "BEFORE UPDATE ON 预算体系明细表";
        // For 保存序号, the item order may be written but the formula rewrite is refused. The stored
        // order must still come out unchanged.
        QTest::newRow("保存序号") << "order" << "BEFORE UPDATE ON 公式表";
        QTest::newRow("修改") << "edit" << "BEFORE UPDATE ON 预算体系明细表";
        QTest::newRow("删除项目") << "delete" << "BEFORE DELETE ON 预算体系明细表";
        QTest::newRow("终止项目") << "stop" << "BEFORE UPDATE ON 预算体系明细表";
    }
    void failedWrites() {
        QFETCH(QString, action);
        QFETCH(QString, trigger);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('88', '失败项')");  // a new item's subject
        auto* f = OpenAt("S");
        // The trigger is created after the screen has loaded, so only the action under test meets
        // it. RAISE(ABORT) fails the statement with the text 'refused'.
        fx.db.Exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger));
        // The last item is the one no formula names.
        Drive::ClickCell(f, "MSFlexGrid2", action == "delete" || action == "stop" ? 4 : 1, 2);
        // For 保存序号 there must be an unsaved order to store, so 101 moves down first.
        if (action == "order") Drive::Click(f, "Command27(1)");
        // The snapshot is taken after any move, so a failure must leave the screen as it was just
        // before the write.
        const QStringList codes = Codes(f), numbers = Column(f, "MSFlexGrid2", 0), names = Column(f, "MSFlexGrid2", 2);
        if (action == "add" || action == "insert") {
            Drive::Click(f, action == "add" ? "Command12" : "Command26");
            Fields(f, "88", "失败项");
            Drive::Click(f, "Command10");
        } else if (action == "edit") {
            Drive::Type(f, "Combo4", "改名");
            Drive::Click(f, "Command11");
        } else {
            Drive::Click(f, action == "order" ? "Command28" : action == "delete" ? "Command8" : "Command9");
        }
        QVERIFY(Drive::LastMessage().contains("refused"));
        QStringList expected = codes;
        // The blank row from insert-row mode stays at row 1, the row that was current, ready for a
        // second try.
        if (action == "insert") expected.insert(0, QString());  // the blank row waits for another try
        QCOMPARE(Codes(f), expected);
        QVERIFY(!Column(f, "MSFlexGrid2", 12).contains("0"));
        if (action != "insert") {
            // For every action except insert, the 序 texts and names are compared as well. The
            // insert case shifts rows, so only codes are checked there.
            QCOMPARE(Column(f, "MSFlexGrid2", 0), numbers);
            QCOMPARE(Column(f, "MSFlexGrid2", 2), names);
        }
        // The stored order, the formula and the row count all stay as in the fixture, whichever
        // statement was refused.
        QCOMPARE(Stored(fx.db), (QStringList{"101", "1001", "10011", "10010101"}));
        QCOMPARE(FormulaOf(fx.db, "10010101"), QStringLiteral("R1E+R3E"));
        QCOMPARE(fx.db.Count("预算体系明细表"), 4);
    }

    // Deleting or stopping an item: the rows below move up in both lists, the
    // references follow (the profit formula kept with the system row too); an item
    // that a formula names stays, with a message naming the referrers.
    void removeItems_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("message");
        // Deleting 101 is refused because R1E in 10010101's formula names it. The message lists
        // the referring item by code and name.
        QTest::newRow("delete the first") << "Command8" << 1 << QStringList{"101", "1001", "10011", "10010101"}
                                          << "R1E+R3E" << "R2E*2"
                                          << cmdlYSTX::ReferencedText(true, {"10010101 零用金"});
        // Stopping 1001 is refused because the profit formula R2E*2 names it. This message is
        // built with false, where the delete case uses true.
        QTest::newRow("stop the profit item") << "Command9" << 2 << QStringList{"101", "1001", "10011", "10010101"}
                                              << "R1E+R3E" << "R2E*2" << cmdlYSTX::ReferencedText(false, {"利润计算公式"});
        // 10010101 is named by no formula, so it goes. The profit formula still names row 2, which
        // is still 1001.
        QTest::newRow("delete the formula item") << "Command8" << 4 << QStringList{"101", "1001", "10011"}
                                                 << "" << "R2E*2" << "";
        // After the formula item is deleted, nothing names 101, so it can go. 1001 moves to row 1,
        // and the profit formula becomes R1E*2.
        QTest::newRow("after a delete") << "Command8+" << 4 << QStringList{"1001", "10011"} << "" << "R1E*2" << "";
        // Stopping follows the same steps. The stopped items leave Stored because their 终止日期 is
        // set.
        QTest::newRow("after a stop") << "Command9+" << 4 << QStringList{"1001", "10011"} << "" << "R1E*2" << "";
    }
    void removeItems() {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(QStringList, codes);
        QFETCH(QString, formula);
        QFETCH(QString, profit);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt("S");
        // Both button names are 8 characters, so left(8) drops the trailing '+' marker.
        const QString b = button.left(8);
        Drive::ClickCell(f, "MSFlexGrid2", row, 2);
        Drive::Click(f, b);
        if (button.endsWith('+')) {  // the formula item went: now 101 can go too
            Drive::Click(f, b);      // nothing selected: nothing happens
            Drive::ClickCell(f, "MSFlexGrid2", 1, 2);
            Drive::Click(f, b);
        }
        // When nothing is refused, the expected message is empty.
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(Codes(f), codes);
        QCOMPARE(Column(f, "MSFlexGrid3", 1), codes);
        QCOMPARE(Column(f, "MSFlexGrid2", 0).last(), QString::number(codes.size()));
        QCOMPARE(Stored(fx.db), codes);
        // Once 10010101 is gone its formula cannot be looked up, so an empty expectation skips the
        // check.
        if (!formula.isEmpty()) QCOMPARE(FormulaOf(fx.db, "10010101"), formula);
        QCOMPARE(fx.db.Value("SELECT 利润计算公式 FROM 预算体系索引 WHERE 体系编号 = 'S'").toString(), profit);
        // Column 10 of system row 1 shows the profit formula. It must change together with the
        // stored value.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1)[10], profit);
        if (message.isEmpty()) {
            // A successful removal clears the selection and the fields.
            QCOMPARE(f->SelectedItemID(), qint64(0));
            QCOMPARE(Drive::Text(f, "Text2(8)"), QString());
        }
    }
};

// QTEST_MAIN provides main() and runs every private slot of the class as a test. The _data slots
// feed their namesakes row by row, and cleanup runs after each one.
QTEST_MAIN(TestBudgetItems)
#include "tst_budgetitems.moc"
