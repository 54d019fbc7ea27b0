// Budget formulas without the screen: the edits of the formula box at its caret, the
// check of a formula, the expansion of a formula over the items of a system, and the
// read of a system's formulas for it.
#include "TestSupport.h"

#include "budget/BudgetFormulaData.h"
#include "budget/BudgetFormulaEdit.h"
#include "budget/BudgetFormulaParser.h"

#include <QFile>

using BudgetFormulaEdit::State;

namespace {
// "5+[12]*3": text with its selection; "5+1|2*3": text with its caret.
State Marked(const QString& m) {
    // For the bracket form the close mark is removed first, so the open mark's index is still
    // valid for the second removal. For example, "5+[12]*3" has open 2 and close 5, which gives
    // text "5+12*3", caret 2 and length 5 - 2 - 1 = 2.
    State s;
    const qsizetype open = m.indexOf(QLatin1Char('['));
    if (open >= 0) {
        const qsizetype close = m.indexOf(QLatin1Char(']'));
        s.text = QString(m).remove(close, 1).remove(open, 1);
        s.caret = int(open);
        s.length = int(close - open - 1);
        return s;
    }
    // Without '[' the '|' marks the caret. For example, "5+1|2*3" gives text "5+12*3" and caret 3;
    // length is not set here.
    const qsizetype bar = m.indexOf(QLatin1Char('|'));
    s.text = QString(m).remove(bar, 1);
    s.caret = int(bar);
    return s;
}
// Marking undoes Marked, so a result can be compared with one marked string holding both the text
// and where the caret or selection sits.
QString Marking(const State& s) {
    QString m = s.text;
    // The ']' goes in first at caret + length so that it does not shift the caret index used for
    // the '['. For example, caret 2 and length 2 on "5+12*3" give "5+12]*3" and then "5+[12]*3".
    if (s.length > 0) return m.insert(s.caret + s.length, QLatin1Char(']')).insert(s.caret, QLatin1Char('['));
    return m.insert(s.caret, QLatin1Char('|'));
}

// Items from "formula|formula|…" (place n = entry n); codes I1, I2 …
QList<BudgetFormula::Item> Items(const QString& formulas) {
    // An item's place in the system is its list index plus one. So entry 0 is what R1E names, and
    // its code is I1.
    QList<BudgetFormula::Item> items;
    const QStringList parts = formulas.split(QLatin1Char('|'));
    // Splitting always yields at least one part, so "" gives one item with an empty formula and
    // "|" gives two.
    for (int i = 0; i < parts.size(); ++i) items.append({QStringLiteral("I%1").arg(i + 1), QStringLiteral("项目"), parts[i]});
    return items;
}
}

// Each *_data slot fills a table of rows, and its matching slot runs once per row, fetching the
// columns by name.
class TestBudgetFormula : public QObject {
    Q_OBJECT
private slots:
    // A click selects the token before the caret; a number inside a reference selects
    // the reference.
    void selectToken_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("inside a number") << "5+1|2*3" << "5+[12]*3";
        QTest::newRow("number at the start") << "1|2+3" << "[12]+3";
        QTest::newRow("inside a reference") << "R1|2E+5" << "[R12E]+5";
        QTest::newRow("after the E") << "R12E|+5" << "[R12E]+5";
        QTest::newRow("after the R") << "R|12E+5" << "[R12E]+5";
        QTest::newRow("number with a point") << "1.5|0+2" << "[1.50]+2";
        QTest::newRow("last number") << "12+R3E*4|5" << "12+R3E*[45]";
        QTest::newRow("operator") << "5+|3" << "5[+]3";
        QTest::newRow("bracket") << "(|R3E)" << "[(]R3E)";
        QTest::newRow("caret at the start") << "|5+3" << "[5]+3";
        // As these rows expect, a caret at the very end, or before the only character, leaves
        // nothing selected.
        QTest::newRow("caret at the end") << "5+3|" << "5+3|";
        QTest::newRow("before the only character") << "|5" << "|5";
        QTest::newRow("empty") << "|" << "|";
    }
    void selectToken() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Each row goes through marked text, then State, then SelectToken, then marked text again,
        // so both the caret and the selection are compared as one string.
        QCOMPARE(Marking(BudgetFormulaEdit::SelectToken(Marked(before))), after);
    }

    // Keys, back-step, delete and the caret moves.
    void edits_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action");  // a key's caption, or B(ack), D(el), L(←), N(→)
        QTest::addColumn<QString>("after");
        QTest::newRow("key replaces a selected token") << "5+[12]*3" << "7" << "5+7|*3";
        QTest::newRow("key before one selected character") << "5[+]3" << "(" << "5(|+3";
        QTest::newRow("key into an empty formula") << "|" << "1" << "1|";
        QTest::newRow("reference replaces a selection") << "[12]+3" << "R4E" << "R4E|+3";
        // Back-step with the selection at the start changes nothing, because there is no character
        // before the caret.
        QTest::newRow("back at the start with a selection") << "[5]+3" << "B" << "[5]+3";
        QTest::newRow("back at the end") << "5+3|" << "B" << "5+|";
        QTest::newRow("back on a selection") << "5[+]3" << "B" << "5|3";
        QTest::newRow("back in an empty formula") << "|" << "B" << "|";
        // Deleting the '+' joins 12 and 3 into one number, and the joined token "123" comes back
        // selected.
        QTest::newRow("del joins two numbers") << "12|+3" << "D" << "[123]";
        QTest::newRow("del next to a reference") << "R3E|+R4E" << "D" << "[R3E]R4E";
        QTest::newRow("del on a selection") << "5+[12]*3" << "D" << "5[+]*3";
        QTest::newRow("del at the end") << "5+3|" << "D" << "5+3|";
        QTest::newRow("next from the first token") << "[5]+3" << "N" << "5[+]3";
        QTest::newRow("next to a single character at the end") << "5[+]3" << "N" << "5+3|";
        QTest::newRow("next to a number at the end") << "5+|12" << "N" << "5+[12]";
        QTest::newRow("next past a reference") << "[R12E]+5" << "N" << "R12E[+]5";
        QTest::newRow("next at the end") << "5+3|" << "N" << "5+3|";
        QTest::newRow("previous from the end") << "5+3|" << "L" << "5[+]3";
        QTest::newRow("previous to a reference") << "R12E[+]5" << "L" << "[R12E]+5";
        QTest::newRow("previous at the start") << "|5+3" << "L" << "|5+3";
    }
    void edits() {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, after);
        const State s = Marked(before);
        State out;
        // Only the single letters B, D, L and N are actions. Any other string, including "(" or
        // "R4E", goes to Insert as the text to type.
        if (action == "B") out = BudgetFormulaEdit::BackStep(s);
        else if (action == "D") out = BudgetFormulaEdit::DeleteForward(s);
        else if (action == "L") out = BudgetFormulaEdit::Previous(s);
        else if (action == "N") out = BudgetFormulaEdit::Next(s);
        else out = BudgetFormulaEdit::Insert(s, action);
        QCOMPARE(Marking(out), after);
    }

    // Position 0 = the formula passes; otherwise where the check stops and a word of
    // its message.
    void check_data() {
        // Positions count characters from 1. When a formula ends too early, the position is one
        // past its last character, as with "5+", which gives 3.
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("says");
        QTest::newRow("precedence") << "5+12*3" << 0 << "";
        QTest::newRow("sign") << "-5" << 0 << "";
        QTest::newRow("sign after an operator") << "2*-3" << 0 << "";
        QTest::newRow("divided by a reference") << "R3E/R4E" << 0 << "";
        QTest::newRow("reference alone") << "R3E" << 0 << "";
        QTest::newRow("points at either end") << "(R1E+2)*.5+5." << 0 << "";
        QTest::newRow("blanks between tokens") << " 1 + ( R2E ) " << 0 << "";
        // A divisor that holds a reference passes even when it would cancel out, because only
        // divisors made of numbers alone are computed.
        QTest::newRow("divisor with references") << "1/(R1E-R1E)" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("blank") << "   " << 0 << "";
        QTest::newRow("unfinished") << "5+" << 3 << "末尾缺少";
        QTest::newRow("number after a reference") << "R3E5" << 4 << "缺少运算符";
        QTest::newRow("reference after a number") << "3R4E" << 2 << "缺少运算符";
        QTest::newRow("two points") << "1.2.3" << 1 << "1.2.3";
        QTest::newRow("point alone") << "1+." << 3 << "数字";
        QTest::newRow("empty brackets") << "()" << 2 << "缺少数字";
        QTest::newRow("lower case reference") << "r3e" << 1 << "“r”";
        QTest::newRow("reference without E") << "R3+1" << 1 << "R3";
        QTest::newRow("reference without digits") << "RE" << 1 << "RE";
        QTest::newRow("blank inside a reference") << "R 3E" << 1 << "引用";
        // A zero divisor is reported at the '/'. For "R1E/-0.0" that is the 4th character.
        QTest::newRow("divided by 0") << "1/0" << 2 << "除数为0";
        QTest::newRow("divisor computes to 0") << "1/(2-2)" << 2 << "除数为0";
        QTest::newRow("divisor -0") << "R1E/-0.0" << 4 << "除数为0";
        QTest::newRow("power") << "2^3" << 2 << "“^”";
        QTest::newRow("two operators") << "5**3" << 3 << "缺少数字";
        QTest::newRow("open bracket left") << "(1+2" << 1 << "左括号";
        QTest::newRow("close bracket too many") << "1+2)" << 4 << "右括号";
        QTest::newRow("name") << "abs(1)" << 1 << "“a”";
    }
    void check() {
        QFETCH(QString, formula);
        QFETCH(int, position);
        QFETCH(QString, says);
        const BudgetFormula::Problem p = BudgetFormula::Check(formula);
        // ok() must agree with a position of 0, so a passing formula reports position 0 and any
        // failing one reports a nonzero position.
        QCOMPARE(p.ok(), position == 0);
        QCOMPARE(p.position, position);
        QVERIFY2(p.message.contains(says), qPrintable(p.message));
        // A failing message must name its position, or else say "末尾" as in the row for a formula
        // that ends too early.
        if (position > 0) QVERIFY2(p.message.contains(QString::number(position)) || p.message.contains("末尾"),
                                   qPrintable(p.message));
    }

    // Nesting as deep as an expanded chain is checked without recursion.
    void checkDeepNesting() {
        // The expected position is that of the '/': 100000 '(' plus "R1E" plus 100000 ')' puts it
        // at character 200004. The zero divisor "1-1", under the same depth of brackets, is still
        // found.
        const int depth = 100000;
        const QString deep = QString(depth, '(') + "R1E" + QString(depth, ')') + "/(" + QString(depth, '(') + "1-1" +
                             QString(depth, ')') + ")";
        const BudgetFormula::Problem p = BudgetFormula::Check(deep);
        QCOMPARE(p.position, depth + 3 + depth + 1);
        // A run of 100000 leading '-' signs is read as repeated signs, and it passes.
        QVERIFY(BudgetFormula::Check(QString(depth, '-') + "1").ok());
    }

    void expand_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QString>("error");  // a part of the error, empty when it works
        // An item whose formula is empty keeps its reference as written. Each formula that is put
        // in place of a reference is wrapped in brackets.
        QTest::newRow("item without a formula") << "R1E+R1E" << "R2E*2|" << "(R2E*2)+(R2E*2)" << "";
        QTest::newRow("two levels") << "R1E+R1E" << "R2E*2|100" << "((100)*2)+((100)*2)" << "";
        QTest::newRow("single number") << "R1E" << "5" << "(5)" << "";
        QTest::newRow("no formulas anywhere") << "R1E+R2E" << "|" << "R1E+R2E" << "";
        QTest::newRow("blank formula") << "R1E" << "  " << "R1E" << "";
        QTest::newRow("text kept as written") << "R1E * 2" << "3" << "(3) * 2" << "";
        QTest::newRow("leading zero") << "R01E" << "7" << "(7)" << "";
        // Item 1's formula R2E+R3E is not what gets expanded; only the formula given here is. R2E
        // becomes (R4E+R5E), while R3E, R4E and R5E have no formula and stay.
        QTest::newRow("total over subtotals") << "R2E+R3E" << "R2E+R3E|R4E+R5E|||" << "(R4E+R5E)+R3E" << "";
        QTest::newRow("no references") << "1+2" << "" << "1+2" << "";
        // A cycle is listed from the first reference that repeats. Each step shows its place, its
        // code and its name.
        QTest::newRow("itself") << "R1E" << "R1E" << "" << "循环引用：R1E（I1 项目） → R1E（I1 项目）";
        QTest::newRow("cycle of two") << "R1E" << "R2E|R1E+1" << ""
                                      << "循环引用：R1E（I1 项目） → R2E（I2 项目） → R1E（I1 项目）";
        QTest::newRow("cycle below") << "R1E" << "R2E|R3E|R2E" << "" << "R2E（I2 项目） → R3E（I3 项目） → R2E";
        // A place beyond the list is reported together with the number of items in the system.
        QTest::newRow("place beyond the list") << "R9E" << "1|2" << "" << "公式引用的R9E不存在：本体系只有2个";
        QTest::newRow("place 0") << "1+R0E" << "1" << "" << "R0E不存在";
        QTest::newRow("missing place in an item") << "R1E" << "R2E|R7E" << "" << "R2E（I2 项目）的公式引用的R7E不存在";
        QTest::newRow("malformed reference") << "R1E+R2" << "1|2" << "" << "公式有误";
        QTest::newRow("malformed item formula") << "R2E" << "1|5+" << "" << "R2E（I2 项目）的公式有误";
        // A malformed item formula matters only when the expansion reaches it. Here only R1E is
        // named, so item 2's "5+" is never read.
        QTest::newRow("bad item not reached") << "R1E" << "1|5+" << "(1)" << "";
        // The expanded text is checked again. "10/((5)-(5))" now has a divisor of numbers alone
        // that computes to 0, and it is reported at the '/', the 3rd character.
        QTest::newRow("divisor becomes 0") << "10/(R1E-R2E)" << "5|5" << ""
                                           << "展开后的公式有误：公式第3个字符的除法除数为0";
        QTest::newRow("divisor stays a reference") << "10/(R1E-R2E)" << "5|" << "10/((5)-R2E)" << "";
    }
    void expand() {
        QFETCH(QString, formula);
        QFETCH(QString, items);
        QFETCH(QString, expanded);
        QFETCH(QString, error);
        // An empty items string maps to an empty list, because Items("") would give one item with
        // an empty formula.
        const BudgetFormula::Expansion e = BudgetFormula::Expand(formula, items.isEmpty() ? QList<BudgetFormula::Item>{} : Items(items));
        // On success the expansion must be ok; otherwise its error must contain the given part.
        // The text is compared in both cases, so every failing row expects empty text.
        QVERIFY2(error.isEmpty() ? e.ok() : e.error.contains(error), qPrintable(e.error));
        QCOMPARE(e.text, expanded);
    }

    // Formulas as the fuzzing harness took them: the total formula, then one formula per
    // item (cases/expansion-divides-by-zero-2.txt; cases/doubling.py for m items, here
    // generated: each item names the next one twice, the last is 1).
    void fuzzCases_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("error");
        // QFINDTESTDATA finds the case file next to the test's source or binary, and the row fails
        // if that file cannot be opened.
        QFile f(QFINDTESTDATA("cases/expansion-divides-by-zero-2.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow("expansion divides by zero") << QString::fromUtf8(f.readAll()) << "展开后的公式有误：";
        // Item k names item k + 1 twice, and the last item is 1, so each level more than doubles
        // the text. For m = 20, the text would be 6 * 2^19 - 3 = 3,145,725 characters, well past
        // the limit. For m = 60 it could not be held in memory at all, so that row passing shows
        // the length is refused without being built.
        for (int m : {20, 26, 60}) {
            QStringList lines{"R1E"};
            for (int k = 1; k < m; ++k) lines << QStringLiteral("R%1E+R%1E").arg(k + 1);
            lines << "1";
            QTest::addRow("doubling over %d items", m) << lines.join('\n') << "展开后的公式太长（超过1048576个字符），不能保存！";
        }
    }
    void fuzzCases() {
        QFETCH(QString, lines);
        QFETCH(QString, error);
        QStringList formulas = lines.split('\n');
        // A file that ends with a newline leaves an empty last line, which would otherwise become
        // an item with no formula.
        if (formulas.last().isEmpty()) formulas.removeLast();
        // The first line is the formula to expand, and each line after it is the formula of the
        // next item in place order.
        const QString total = formulas.takeFirst();
        const BudgetFormula::Expansion e = BudgetFormula::Expand(total, Items(formulas.join('|')));
        QVERIFY2(e.error.startsWith(error), qPrintable(e.error));
        QVERIFY(e.text.isEmpty());
    }

    // The longest expansion kept: one character more is refused before it is built.
    void expansionLimit_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("kept");
        // The expanded text is "(" + formula + ")", so a formula of kMaxExpansion - 2 characters
        // lands exactly on the limit.
        QTest::newRow("at the limit") << BudgetFormula::kMaxExpansion << true;
        QTest::newRow("one past the limit") << BudgetFormula::kMaxExpansion + 1 << false;
    }
    void expansionLimit() {
        QFETCH(qint64, length);
        QFETCH(bool, kept);
        // "R1E" around item 1's formula "1+1+…+1" of length - 2 characters (odd).
        const qint64 inner = length - 2;
        // This gives 1 + 2 * ((inner - 1) / 2) characters, which is inner when inner is odd. When
        // inner is even it is one short, and the next line adds a '0'. For example, inner 6 gives
        // "1+1+1" and then "1+1+10".
        QString formula = QStringLiteral("1") + QStringLiteral("+1").repeated((inner - 1) / 2);
        if (formula.size() < inner) formula += QLatin1Char('0');
        QCOMPARE(formula.size(), inner);
        const BudgetFormula::Expansion e = BudgetFormula::Expand("R1E", {{"I1", "项目", formula}});
        QCOMPARE(e.ok(), kept);
        // A refused expansion carries no text at all, not a cut-off one.
        QCOMPARE(e.text.size(), kept ? length : 0);
    }

    // A chain of 10,000 items, each the next one: expanded without recursion; the same
    // chain closed into a cycle is reported.
    void expandDeepChain() {
        const int n = 10000;
        QStringList formulas;
        // Item k's formula names item k + 1, and the last item is 1, so R1E leads down a chain of
        // n places.
        for (int k = 1; k < n; ++k) formulas << QStringLiteral("R%1E").arg(k + 1);
        formulas << "1";
        const BudgetFormula::Expansion e = BudgetFormula::Expand("R1E", Items(formulas.join('|')));
        QVERIFY(e.ok());
        // Each of the n substitutions adds one pair of brackets: the one for R1E itself, plus one
        // for each of items 1 to n - 1.
        QCOMPARE(e.text, QString(n, '(') + "1" + QString(n, ')'));
        // When the last item names R1E, the chain closes, and the error starts its list from R1E.
        formulas.last() = "R1E";
        const BudgetFormula::Expansion cycle = BudgetFormula::Expand("R1E", Items(formulas.join('|')));
        QVERIFY(cycle.error.startsWith("公式循环引用：R1E（I1 项目） → R2E"));
    }

    // One read gives the active items in stored order, each with its first formula.
    void systemFormulas() {
        TestDb db;
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲')");
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T', '乙')");
        // The rows are inserted out of order to check the sort by 序. ENDED has an end date and
        // OTHER belongs to system 2, so neither should be read. B shares order 2 with ENDED.
        const struct { int system, order; const char* code; bool ended; } rows[] = {
            {1, 3, "C", false}, {1, 1, "A", false}, {1, 2, "ENDED", true}, {2, 1, "OTHER", false}, {1, 2, "B", false}};
        for (const auto& r : rows) {
            db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 终止日期) VALUES (?, ?, ?, '名', ?)",
                    {r.system, r.order, QString::fromUtf8(r.code), r.ended ? QVariant("2024-01-01 00:00:00") : QVariant()});
        }
        auto idOf = [&](const char* code) {
            return db.Value("SELECT ID FROM 预算体系明细表 WHERE 明细科目代号 = ?", {QString::fromUtf8(code)});
        };
        // A has two formula rows, and only the first one, R2E, is expected.
        db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'R2E')", {idOf("A")});
        db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, 'later')", {idOf("A")});
        // A NULL formula is read as empty text, the same as C, which has no formula row at all.
        db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, NULL)", {idOf("B")});
        // C gets no subject row, yet it is still expected in the result.
        for (const char* subject : {"A", "B"})
            db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, '科目')", {QString::fromUtf8(subject)});
        const QList<BudgetFormula::Item> items = BudgetFormulaData::LoadSystemFormulas(1);
        QStringList seen;
        for (const auto& it : items) seen << it.code + "=" + it.formula;
        // The expected list is sorted by 序, skips the ended and foreign rows, and shows an empty
        // formula as "=" with nothing after it.
        QCOMPARE(seen, (QStringList{"A=R2E", "B=", "C="}));

        // A's formula names B, which has none: the expansion stored is B's place in brackets.
        const QList<qint64> order{idOf("A").toLongLong(), idOf("B").toLongLong(), idOf("C").toLongLong()};
        // On success the expansion is written to the system row's 利润计算公式, and the code to its
        // 利润计算对应科目, as the two checks below read back.
        const BudgetFormulaData::ProfitSave saved =
            BudgetFormulaData::SaveProfitFormula(1, order[0], "A", QString(), order);
        QCOMPARE(saved.result, BudgetFormulaData::SaveResult::Saved);
        QCOMPARE(db.Value("SELECT 利润计算公式 FROM 预算体系索引 WHERE ID = 1").toString(), saved.expansion.text);
        QCOMPARE(db.Value("SELECT 利润计算对应科目 FROM 预算体系索引 WHERE ID = 1").toString(), QStringLiteral("A"));
        // A system number with no row gives NotFound, and nothing is saved.
        QCOMPARE(BudgetFormulaData::SaveProfitFormula(99, order[0], "A", QString(), order).result,
                 BudgetFormulaData::SaveResult::NotFound);
        // B's stored formula is NULL, so there is nothing to expand and the result is NoFormula.
        QCOMPARE(BudgetFormulaData::SaveProfitFormula(1, order[1], "B", saved.expansion.text, order).result,
                 BudgetFormulaData::SaveResult::NoFormula);
    }
};

// QTEST_MAIN supplies main(), which builds the application object and runs every private slot,
// with each *_data table feeding its slot row by row.
QTEST_MAIN(TestBudgetFormula)
#include "tst_budgetformula.moc"
