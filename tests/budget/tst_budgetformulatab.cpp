// The formula tab of the budget plan screen as the administrator uses it: composing a
// formula with the keypad, clicks in the box and clicks on items; checking and storing
// it; moving from item to item; expanding and storing the total item's formula.
#include "Driver.h"

#include "budget/Frm预算计划体系设置.h"
#include "common/EditedRecord.h"

#include <QLineEdit>

namespace {
// System S: 1 6602 管理费用 = R2E+R3E, 2 660201 办公费 = R4E*2, 3 660202 差旅费 (no
// formula), 4 66020101 总经理办公室 = 100; its stored total is 'OLD' for 6602; their
// subjects and 6699 其他费用 are stored.
// System T has no items.
void Fixture(const TestDb& db) {
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 利润计算公式, 利润计算对应科目) VALUES ('S', '甲体系', 'OLD', '6602')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T', '乙体系')");
    const struct { const char* code; const char* name; const char* formula; } items[] = {
        {"6602", "管理费用", "R2E+R3E"}, {"660201", "办公费", "R4E*2"}, {"660202", "差旅费", nullptr}, {"66020101", "总经理办公室", "100"}};
    int order = 0;
    for (const auto& it : items) {
        db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (1, ?, ?, ?)",
                {++order, QString::fromUtf8(it.code), QString::fromUtf8(it.name)});
        if (it.formula)
            db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) SELECT MAX(ID), ? FROM 预算体系明细表", {QString::fromUtf8(it.formula)});
    }
    // The subjects the items and the new item 6699 name, stored and in use.
    for (const auto& it : items)
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)", {QString::fromUtf8(it.code), QString::fromUtf8(it.name)});
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6699', '其他费用')");
}

// Opens the screen on a system's formula tab.
Frm预算计划体系设置* OpenAt(int systemRow = 1) {
    auto* f = Drive::Open<Frm预算计划体系设置>("Frm预算计划体系设置");
    Drive::ClickCell(f, "MSFlexGrid1", systemRow, 2);
    Drive::Click(f, "Command6");
    Drive::Click(f, "Command7");
    return f;
}
void Jump(QWidget* f, const QString& row) {
    Drive::Type(f, "Text9", row);
    Drive::Key(f, "Text9", Qt::Key_Return);
}
QLineEdit* Box(QWidget* f) { return Drive::Get<QLineEdit>(f, "Text4"); }
// The box's text with its selection in brackets or its caret as "|".
QString Shown(QWidget* f) {
    QLineEdit* e = Box(f);
    QString m = e->text();
    if (e->hasSelectedText())
        return m.insert(e->selectionStart() + int(e->selectedText().size()), ']').insert(e->selectionStart(), '[');
    return m.insert(e->cursorPosition(), '|');
}
// A mouse click in the box that puts the caret before character `caret`.
void ClickAt(QWidget* f, int caret) {
    QLineEdit* e = Box(f);
    QList<int> xs;
    for (int x = 0; x < e->width(); ++x)
        if (e->cursorPositionAt(QPoint(x, e->height() / 2)) == caret) xs << x;
    QVERIFY(!xs.isEmpty());
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(xs[xs.size() / 2], e->height() / 2));
    Drive::Settle();
}
const char* const kKeys = "1234567890.()+-*/";
// Presses the buttons of a script: a key's caption, "c<n>" a click before character
// n, "g<n>" a click on item row n, B(ack), D(el), L(←), N(→), X(清除公式).
void Play(QWidget* f, const QString& script) {
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        if (step.startsWith('c') && step.size() > 1) ClickAt(f, step.mid(1).toInt());
        else if (step.startsWith('g')) Drive::ClickCell(f, "MSFlexGrid3", step.mid(1).toInt(), 1);
        else if (step == "B") Drive::Click(f, "Command14");
        else if (step == "D") Drive::Click(f, "Command15");
        else if (step == "L") Drive::Click(f, "Command29(0)");
        else if (step == "N") Drive::Click(f, "Command29(1)");
        else if (step == "X") Drive::Click(f, "Command30");
        else Drive::Click(f, QStringLiteral("Command13(%1)").arg(QString::fromLatin1(kKeys).indexOf(step)));
    }
}
// Composes a formula from an empty box: references by clicks on their rows.
void Compose(QWidget* f, const QString& formula) {
    QString script = "X";
    for (int i = 0; i < formula.size(); ++i) {
        if (formula[i] == 'R') {
            const qsizetype e = formula.indexOf('E', i);
            script += " g" + formula.mid(i + 1, e - i - 1);
            i = int(e);
        } else {
            script += QStringLiteral(" ") + formula[i];
        }
    }
    Play(f, script);
}
QVariant StoredFormula(const TestDb& db, const char* code) {
    return db.Value("SELECT F.公式 FROM 公式表 F JOIN 预算体系明细表 D ON F.体系明细ID = D.ID WHERE D.明细科目代号 = ?",
                    {QString::fromUtf8(code)});
}
}

class TestBudgetFormulaTab : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Drive::CloseAll(); }

    // Edits at the caret of the box, starting from item 1's stored formula R2E+R3E.
    void editing_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click in a reference, key") << "c2 5" << "5|+R3E";
        QTest::newRow("click after an operator, bracket") << "c4 (" << "R2E(|+R3E";
        QTest::newRow("click at the end selects nothing") << "c7" << "R2E+R3E|";
        QTest::newRow("previous twice") << "c7 L L" << "[R2E]+R3E";
        QTest::newRow("next from the start") << "c0 N N" << "R2E+[R3E]";
        QTest::newRow("back at the end") << "c7 B B" << "R2E+R|";
        QTest::newRow("del a selected reference") << "c2 D" << "[+]R3E";
        QTest::newRow("reference before one selected character") << "c4 g3" << "R2E[R3E]+R3E";
        QTest::newRow("reference replaces a selected reference") << "c2 g4" << "[R4E]+R3E";
        QTest::newRow("reference at the end") << "c7 * g4" << "R2E+R3E*R4E|";
        QTest::newRow("own row inserts nothing") << "c7 g1" << "R2E+R3E|";
        QTest::newRow("clear") << "c2 X" << "|";
    }
    void editing() {
        QFETCH(QString, script);
        QFETCH(QString, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Jump(f, "1");
        QCOMPARE(Box(f)->text(), QStringLiteral("R2E+R3E"));
        Play(f, script);
        QCOMPARE(Shown(f), shown);
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(StoredFormula(fx.db, "6602").toString(), QStringLiteral("R2E+R3E"));
    }

    // The heading rows of the tab's list are marked; the editing buttons work only
    // while an item is selected.
    void listAndButtons() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid3");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid3", 1), (QStringList{"6602", "660201", "660202", "66020101"}));
        QVERIFY(g->CellFontBold(1, 1) && g->CellFontBold(1, 2) && !g->CellFontBold(1, 0) && !g->CellFontBold(2, 1));
        QCOMPARE(g->CellBackColor(1, 2), QColor(100, 255, 255));
        for (const char* name : {"Command13(0)", "Command14", "Command15", "Command29(1)", "Command30", "Command31"})
            QVERIFY(!Drive::Get<QWidget>(f, name)->isEnabled());
        for (const char* name : {"Text9", "Command42(0)", "Text10", "Command43(0)", "Command43(1)"})
            QVERIFY(Drive::Get<QWidget>(f, name)->isEnabled());
        Drive::ClickCell(f, "MSFlexGrid3", 2, 1);  // no item selected: nothing to insert into
        QCOMPARE(Box(f)->text(), QString());
        Jump(f, "2");
        QCOMPARE(Drive::Text(f, "Text2(8)"), QStringLiteral("660201"));
        for (const char* name : {"Command13(16)", "Command14", "Command31"}) QVERIFY(Drive::Get<QWidget>(f, name)->isEnabled());
        QCOMPARE(Drive::Get<QWidget>(f, "Command13(3)")->focusPolicy(), Qt::NoFocus);
        QVERIFY(Box(f)->isReadOnly());
    }

    // "保存公式" stores a formula that passes the check and says so only after the write.
    void save_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QVariant>("stored");  // of item 2; its old formula when refused
        QTest::addColumn<QString>("message");
        QTest::newRow("numbers") << "5+12*3" << QVariant("5+12*3") << "数据已保存！";
        QTest::newRow("divided by a reference") << "R3E/R4E" << QVariant("R3E/R4E") << "数据已保存！";
        QTest::newRow("reference alone") << "R3E" << QVariant("R3E") << "数据已保存！";
        QTest::newRow("empty is null") << "" << QVariant() << "数据已保存！";
        QTest::newRow("unfinished") << "5+" << QVariant("R4E*2") << "公式末尾缺少数字、引用或左括号";
        QTest::newRow("divided by 0") << "1/(2-2)" << QVariant("R4E*2") << "公式第2个字符的除法除数为0";
        QTest::newRow("reference after a number") << "3R4E" << QVariant("R4E*2") << "公式第2个字符处缺少运算符";
    }
    void save() {
        QFETCH(QString, formula);
        QFETCH(QVariant, stored);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Jump(f, "2");
        Compose(f, formula);
        QCOMPARE(Box(f)->text(), formula);
        Drive::Click(f, "Command31");
        QCOMPARE(Drive::Messages(), QStringList{message});
        const QVariant now = StoredFormula(fx.db, "660201");
        QCOMPARE(now.isNull(), stored.isNull());
        QCOMPARE(now.toString(), stored.toString());
        QCOMPARE(fx.db.Count("公式表", "体系明细ID = (SELECT ID FROM 预算体系明细表 WHERE 明细科目代号 = '660201')"), 1);
        QCOMPARE(Shown(f), formula + "|");
    }

    // A write that fails is reported alone; with no item selected nothing is stored.
    void saveFailsOrNoItem() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Jump(f, "2");
        fx.db.Exec("DROP TABLE 公式表");
        Drive::Click(f, "Command31");
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(!Drive::LastMessage().contains("数据已保存"));
        Drive::ClearMessages();
        fx.db.Exec("CREATE TABLE 公式表 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 体系明细ID BIGINT, 公式 TEXT, 起始日期 TEXT,"
                   " CzyDH TEXT, updatedate TEXT)");
        // "新增" on the items tab leaves no item selected while its code still shows.
        Drive::Click(f, "Command38");
        Drive::Click(f, "Command12");
        Drive::Click(f, "Command7");
        Compose(f, "1+1");
        Drive::Click(f, "Command31");
        QVERIFY(Drive::Messages().isEmpty());
        Compose(f, "1/0");
        Drive::Click(f, "Command31");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("公式第2个字符的除法除数为0"));
        QCOMPARE(fx.db.Count("公式表"), 0);
    }

    // A reference names an item by its stored place: no reference while a row is being
    // inserted or moved rows are not stored.
    void referenceRefused_data() {
        QTest::addColumn<QString>("itemsTab");  // buttons pressed on the items tab
        QTest::addColumn<QString>("message");
        QTest::newRow("insert row") << "Command26" << "正在插入预算科目";
        QTest::newRow("moved, not stored") << "Command27(1)" << "保存序号";
        QTest::newRow("moved and stored") << "Command27(1) Command28" << "";
    }
    void referenceRefused() {
        QFETCH(QString, itemsTab);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Drive::Click(f, "Command38");
        Drive::ClickCell(f, "MSFlexGrid2", 3, 2);
        for (const QString& b : itemsTab.split(' ')) Drive::Click(f, b);
        Drive::Click(f, "Command7");
        Jump(f, "4");
        const QString before = Box(f)->text();
        Drive::ClickCell(f, "MSFlexGrid3", 2, 1);
        if (message.isEmpty()) {
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(Box(f)->text(), before + "R2E");
        } else {
            QVERIFY2(Drive::LastMessage().contains(message), qPrintable(Drive::LastMessage()));
            QCOMPARE(Box(f)->text(), before);
        }
    }

    // Enter in the row box selects that row; out-of-range numbers are brought in.
    void rowJump_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("code");
        QTest::newRow("in range") << "2" << "2" << "660201";
        QTest::newRow("beyond the last") << "99" << "4" << "66020101";
        QTest::newRow("zero") << "0" << "1" << "6602";
        QTest::newRow("empty") << "" << "1" << "6602";
        QTest::newRow("negative") << "-3" << "1" << "6602";
    }
    void rowJump() {
        QFETCH(QString, typed);
        QFETCH(QString, row);
        QFETCH(QString, code);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Jump(f, typed);
        QCOMPARE(Drive::Text(f, "Text9"), row);
        QCOMPARE(Drive::Text(f, "Text2(8)"), code);
        QCOMPARE(Box(f)->text(), StoredFormula(fx.db, qPrintable(code)).toString());
        QVERIFY(Drive::Messages().isEmpty());
    }

    void rowBoxKeysAndEmptyList() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Drive::Type(f, "Text9", "2a");
        QCOMPARE(Drive::Text(f, "Text9"), QStringLiteral("2"));
        QCOMPARE(Drive::Messages(), QStringList{"只能输入数字"});
        Drive::ClearMessages();
        Drive::Click(f, "Command38");
        Drive::Click(f, "Command39");
        Drive::ClickCell(f, "MSFlexGrid1", 2, 2);  // T, no items
        Drive::Click(f, "Command6");
        Drive::Click(f, "Command7");
        Jump(f, "3");
        Drive::Click(f, "Command42(1)");
        QCOMPARE(Drive::Text(f, "Text2(8)"), QString());
        QVERIFY(Drive::Messages().isEmpty());
    }

    // ↑ and ↓ move through the items and show the row number.
    void moves_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("row");
        QTest::newRow("up at the top") << "1" << "U" << "1";
        QTest::newRow("down") << "1" << "DD" << "3";
        QTest::newRow("down at the bottom") << "4" << "D" << "4";
        QTest::newRow("down and up") << "2" << "DU" << "2";
    }
    void moves() {
        QFETCH(QString, start);
        QFETCH(QString, buttons);
        QFETCH(QString, row);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Jump(f, start);
        for (QChar b : buttons) Drive::Click(f, b == 'U' ? "Command42(0)" : "Command42(1)");
        QCOMPARE(Drive::Text(f, "Text9"), row);
        QCOMPARE(Drive::Text(f, "Text2(8)"), Drive::GridColumn(f, "MSFlexGrid3", 1)[row.toInt() - 1]);
    }

    // While a new item is typed on the items tab, at the end or in the blank row of
    // insert-row mode, the moves from item to item ask first; 取消 leaves it: the fields
    // keep what was typed, the mode stays, and "确定" stores the new item.
    void movesWhileANewItemIsTyped_data() {
        QTest::addColumn<QString>("mode");  // the button of the items tab
        QTest::addColumn<QString>("move");  // "up", "down", or a row number for the row box
        QTest::addColumn<QStringList>("stored");
        const QStringList inserted{"6602", "6699", "660201", "660202", "66020101"};
        const QStringList appended{"6602", "660201", "660202", "66020101", "6699"};
        QTest::newRow("insert row, down") << "Command26" << "down" << inserted;
        QTest::newRow("insert row, up") << "Command26" << "up" << inserted;
        QTest::newRow("insert row, row box") << "Command26" << "4" << inserted;
        QTest::newRow("add, down") << "Command12" << "down" << appended;
        QTest::newRow("add, row box") << "Command12" << "1" << appended;
    }
    void movesWhileANewItemIsTyped() {
        QFETCH(QString, mode);
        QFETCH(QString, move);
        QFETCH(QStringList, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = OpenAt();
        Drive::Click(f, "Command38");
        Drive::ClickCell(f, "MSFlexGrid2", 2, 2);
        Drive::Click(f, mode);
        Drive::Type(f, "Combo3", "6699");
        Drive::Type(f, "Combo4", "其他费用");
        Drive::Click(f, "Command7");
        Drive::Answer(vbCancel);
        if (move == "up") Drive::Click(f, "Command42(0)");
        else if (move == "down") Drive::Click(f, "Command42(1)");
        else Jump(f, move);
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        Drive::ClearMessages();
        Drive::Click(f, "Command38");
        QCOMPARE(Drive::Text(f, "Combo3"), QStringLiteral("6699"));
        QCOMPARE(Drive::Text(f, "Combo4"), QStringLiteral("其他费用"));
        QCOMPARE(Drive::Text(f, "Command12"), QStringLiteral("取消新增"));
        QCOMPARE(Drive::Text(f, "Command26"), mode == "Command26" ? QStringLiteral("取消插入") : QStringLiteral("插入一行"));
        Drive::Click(f, "Command10");
        QVERIFY(Drive::Messages().isEmpty());
        QStringList codes;
        for (const QSqlRecord& r : fx.db.Rows("SELECT 明细科目代号 FROM 预算体系明细表 ORDER BY 序, ID")) codes << r.value(0).toString();
        QCOMPARE(codes, stored);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), stored);
    }

    // "解析计算公式" stores the expansion of the named item's stored formula with its
    // code; the system list follows; "查看计算公式" shows it.
    void expandTotal_data() {
        QTest::addColumn<QString>("setup");  // statements run before opening
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("formula");  // stored; 'OLD' when refused
        QTest::addColumn<QString>("message");
        QTest::newRow("total") << "" << "6602" << "((100)*2)+R3E" << "";
        QTest::newRow("code with blanks") << "" << " 6602 " << "((100)*2)+R3E" << "";
        QTest::newRow("subtotal") << "" << "660201" << "(100)*2" << "";
        QTest::newRow("item without a formula") << "" << "660202" << "OLD" << "科目“660202”没有设置公式";
        QTest::newRow("code in no row") << "" << "9999" << "OLD" << "没有科目代码“9999”";
        QTest::newRow("cycle") << "UPDATE 公式表 SET 公式 = 'R1E' WHERE 公式 = '100'" << "6602" << "OLD"
                               << "公式循环引用：R2E（660201 办公费） → R4E（66020101 总经理办公室） → R1E（6602 管理费用） → R2E";
        QTest::newRow("reference to no item") << "UPDATE 公式表 SET 公式 = 'R9E' WHERE 公式 = '100'" << "6602" << "OLD"
                                              << "R4E（66020101 总经理办公室）的公式引用的R9E不存在";
        QTest::newRow("stopped item moves the places")
            << "UPDATE 预算体系明细表 SET 终止日期 = '2024-01-01' WHERE 明细科目代号 = '660202'" << "6602" << "OLD"
            << "R2E（660201 办公费）的公式引用的R4E不存在：本体系只有3个预算科目";
        QTest::newRow("expansion divides by zero") << "UPDATE 公式表 SET 公式 = 'R4E/(R4E-100)' WHERE 公式 = 'R4E*2'"
                                                   << "6602" << "OLD" << "展开后的公式有误：";
        // Items 5 to 30 added, item 4 and each of them naming the next one twice.
        QString doubling = "UPDATE 公式表 SET 公式 = 'R5E+R5E' WHERE 公式 = '100';\n";
        for (int k = 5; k <= 30; ++k)
            doubling += QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (1, %1, 'X%1', '项%1');\n"
                                       "INSERT INTO 公式表 (体系明细ID, 公式) SELECT MAX(ID), '%2' FROM 预算体系明细表;\n")
                            .arg(k)
                            .arg(k < 30 ? QStringLiteral("R%1E+R%1E").arg(k + 1) : QStringLiteral("1"));
        QTest::newRow("expansion too long") << doubling << "6602" << "OLD"
                                            << "展开后的公式太长（超过1048576个字符），不能保存！";
    }
    void expandTotal() {
        QFETCH(QString, setup);
        QFETCH(QString, code);
        QFETCH(QString, formula);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Script(setup);
        auto* f = OpenAt();
        QCOMPARE(Drive::Text(f, "Text10"), QStringLiteral("6602"));
        Drive::Type(f, "Text10", code);
        Drive::Click(f, "Command43(0)");
        if (message.isEmpty()) QVERIFY(Drive::Messages().isEmpty());
        else QVERIFY2(Drive::LastMessage().contains(message), qPrintable(Drive::LastMessage()));
        const bool stored = message.isEmpty();
        QCOMPARE(fx.db.Value("SELECT 利润计算公式 FROM 预算体系索引 WHERE 体系编号 = 'S'").toString(), formula);
        QCOMPARE(fx.db.Value("SELECT 利润计算对应科目 FROM 预算体系索引 WHERE 体系编号 = 'S'").toString(),
                 stored ? code.trimmed() : QStringLiteral("6602"));
        auto* systems = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        QCOMPARE(systems->TextMatrix(1, 10), formula);
        QCOMPARE(systems->TextMatrix(1, 11), stored ? code.trimmed() : QStringLiteral("6602"));
        if (stored) QCOMPARE(Drive::Text(f, "Text2(8)"), code.trimmed());
        Drive::Click(f, "Command43(1)");
        QCOMPARE(Box(f)->text(), formula);
    }
};

QTEST_MAIN(TestBudgetFormulaTab)
#include "tst_budgetformulatab.moc"
