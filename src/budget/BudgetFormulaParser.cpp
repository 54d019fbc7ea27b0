#include "budget/BudgetFormulaParser.h"

#include <QLocale>

namespace BudgetFormula {

namespace {
enum class Kind { Number, Ref, Op, Open, Close };

struct Token {
    Kind kind = Kind::Number;
    int start = 0;   // index in the text
    int length = 0;
    QChar op;        // Op: + - * /
    double value = 0;
    qint64 place = -1;  // Ref: the place named, -1 when too large to name any
};

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }
bool IsWordChar(QChar c) {
    return IsDigit(c) || c == QLatin1Char('.') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

Problem At(int index, const QString& message) { return {index + 1, message}; }

// Splits the text into tokens; the first character that starts no token is the problem.
Problem Lex(const QString& s, QList<Token>& out) {
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (IsDigit(c) || c == QLatin1Char('.')) {
            int j = i, points = 0, digits = 0;
            for (; j < n && (IsDigit(s[j]) || s[j] == QLatin1Char('.')); ++j)
                (s[j] == QLatin1Char('.') ? points : digits)++;
            const QString text = s.mid(i, j - i);
            if (points > 1 || digits == 0)
                return At(i, QStringLiteral("公式第%1个字符起的数字“%2”有误：数字由数字字符组成，最多带一个小数点")
                                 .arg(i + 1).arg(text));
            Token t{Kind::Number, i, j - i};
            // "5." and ".5" are numbers too.
            QString plain = text.endsWith(QLatin1Char('.')) ? text.chopped(1) : text;
            if (plain.startsWith(QLatin1Char('.'))) plain.prepend(QLatin1Char('0'));
            t.value = QLocale::c().toDouble(plain);
            out.append(t);
            i = j;
            continue;
        }
        if (c == QLatin1Char('R')) {
            int j = i + 1;
            while (j < n && IsDigit(s[j])) ++j;
            if (j == i + 1 || j >= n || s[j] != QLatin1Char('E')) {
                int end = j;
                while (end < n && IsWordChar(s[end])) ++end;
                return At(i, QStringLiteral("公式第%1个字符起的引用“%2”有误：引用应写作R、序号、E（如R3E）")
                                 .arg(i + 1).arg(s.mid(i, qMax(end, i + 1) - i)));
            }
            Token t{Kind::Ref, i, j + 1 - i};
            bool fits = false;
            const qint64 place = s.mid(i + 1, j - i - 1).toLongLong(&fits);
            t.place = fits ? place : -1;
            out.append(t);
            i = j + 1;
            continue;
        }
        Token t{Kind::Op, i, 1};
        switch (c.unicode()) {
        case '+': case '-': case '*': case '/': t.op = c; break;
        case '(': t.kind = Kind::Open; break;
        case ')': t.kind = Kind::Close; break;
        default:
            return At(i, QStringLiteral("公式第%1个字符“%2”不能使用：公式只能由数字、小数点、引用（R序号E）、+ - * / 和括号组成")
                             .arg(i + 1).arg(c));
        }
        out.append(t);
        ++i;
    }
    return {};
}

// A value while checking: a number, or unknown when it depends on a reference.
struct Value {
    bool known = false;
    double v = 0;
};
struct Pending {
    QChar op;         // + - * / or ( for an open bracket
    bool unary = false;
    int start = 0;
};
int Precedence(const Pending& p) {
    if (p.unary) return 3;
    return (p.op == QLatin1Char('*') || p.op == QLatin1Char('/')) ? 2 : 1;
}

// Follows the grammar with two stacks instead of recursion, so that deeply nested
// brackets (an expanded formula) are checked in constant stack space. Values are
// computed where no reference takes part, to find a divisor that is 0.
Problem Parse(const QString& s, const QList<Token>& tokens) {
    QList<Pending> ops;
    QList<Value> values;
    Problem problem;
    auto reduce = [&]() -> bool {
        const Pending p = ops.takeLast();
        if (p.unary) {
            Value& a = values.last();
            if (p.op == QLatin1Char('-')) a.v = -a.v;
            return true;
        }
        const Value b = values.takeLast();
        Value& a = values.last();
        if (p.op == QLatin1Char('/') && b.known && b.v == 0) {
            problem = At(p.start, QStringLiteral("公式第%1个字符的除法除数为0").arg(p.start + 1));
            return false;
        }
        a.known = a.known && b.known;
        if (!a.known) return true;
        switch (p.op.unicode()) {
        case '+': a.v += b.v; break;
        case '-': a.v -= b.v; break;
        case '*': a.v *= b.v; break;
        default: a.v /= b.v; break;
        }
        return true;
    };
    const QString missingOperand = QStringLiteral("公式第%1个字符处缺少数字、引用或左括号");
    bool operand = true;  // an operand is expected next
    for (const Token& t : tokens) {
        if (operand) {
            switch (t.kind) {
            case Kind::Number: values.append({true, t.value}); operand = false; break;
            case Kind::Ref: values.append({false, 0}); operand = false; break;
            case Kind::Open: ops.append({QLatin1Char('('), false, t.start}); break;
            case Kind::Op:
                if (t.op == QLatin1Char('+') || t.op == QLatin1Char('-')) {
                    ops.append({t.op, true, t.start});
                    break;
                }
                [[fallthrough]];
            case Kind::Close: return At(t.start, missingOperand.arg(t.start + 1));
            }
            continue;
        }
        switch (t.kind) {
        case Kind::Number:
        case Kind::Ref:
        case Kind::Open:
            return At(t.start, QStringLiteral("公式第%1个字符处缺少运算符").arg(t.start + 1));
        case Kind::Op: {
            const Pending next{t.op, false, t.start};
            while (!ops.isEmpty() && ops.last().op != QLatin1Char('(') && Precedence(ops.last()) >= Precedence(next))
                if (!reduce()) return problem;
            ops.append(next);
            operand = true;
            break;
        }
        case Kind::Close:
            while (!ops.isEmpty() && ops.last().op != QLatin1Char('('))
                if (!reduce()) return problem;
            if (ops.isEmpty())
                return At(t.start, QStringLiteral("公式第%1个字符的右括号没有对应的左括号").arg(t.start + 1));
            ops.removeLast();
            break;
        }
    }
    if (tokens.isEmpty()) return {};
    if (operand) return At(int(s.size()), QStringLiteral("公式末尾缺少数字、引用或左括号"));
    while (!ops.isEmpty()) {
        if (ops.last().op == QLatin1Char('('))
            return At(ops.last().start, QStringLiteral("公式第%1个字符的左括号没有对应的右括号").arg(ops.last().start + 1));
        if (!reduce()) return problem;
    }
    return {};
}

Problem CheckTokens(const QString& s, QList<Token>& tokens) {
    const Problem lexed = Lex(s, tokens);
    return lexed.ok() ? Parse(s, tokens) : lexed;
}

bool HasFormula(const Item& it) { return !it.formula.trimmed().isEmpty(); }
}

Problem Check(const QString& formula) {
    QList<Token> tokens;
    return CheckTokens(formula, tokens);
}

Expansion Expand(const QString& formula, const QList<Item>& items) {
    const int n = int(items.size());
    // Node n is the formula handed in; nodes 0 … n-1 are the items.
    struct Node {
        int state = 0;        // 0 not read, 1 being measured, 2 measured
        qint64 length = 0;    // length of the expansion, brackets of the node's own excluded
        QList<Token> refs;
    };
    QList<Node> nodes(n + 1);
    auto textOf = [&](int node) -> const QString& { return node == n ? formula : items[node].formula; };
    auto describe = [&](int node) {
        if (node == n) return QStringLiteral("公式");
        const QString who = (items[node].code + QLatin1Char(' ') + items[node].name).trimmed();
        return QStringLiteral("R%1E（%2）的公式").arg(node + 1).arg(who);
    };
    auto fail = [](const QString& error) { return Expansion{QString(), error}; };
    // Reads and checks a node's formula once.
    auto read = [&](int node) -> QString {
        QList<Token> tokens;
        const Problem p = CheckTokens(textOf(node), tokens);
        if (!p.ok()) return describe(node) + QStringLiteral("有误：") + p.message;
        for (const Token& t : tokens)
            if (t.kind == Kind::Ref) nodes[node].refs.append(t);
        return {};
    };
    const qint64 limit = kMaxExpansion;
    const QString tooLong = QStringLiteral("展开后的公式太长（超过%1个字符），不能保存！").arg(limit);

    // First pass, depth first without recursion: check every formula reached, find
    // cycles and references to no item, and measure each item's expansion once.
    struct Frame {
        int node;
        int next = 0;       // the next reference to look at
        qint64 length = 0;
    };
    QList<Frame> stack;
    if (QString e = read(n); !e.isEmpty()) return fail(e);
    nodes[n].state = 1;
    stack.append({n, 0, formula.size()});
    while (!stack.isEmpty()) {
        Frame& f = stack.last();
        // Lengths only grow: the first one past the limit ends the measuring.
        if (f.length > limit) return fail(tooLong);
        Node& node = nodes[f.node];
        if (f.next == node.refs.size()) {
            node.length = f.length;
            node.state = 2;
            const qint64 length = f.length;
            stack.removeLast();
            if (!stack.isEmpty()) stack.last().length += 2 + length;
            continue;
        }
        const Token& ref = node.refs[f.next++];
        const QString refText = textOf(f.node).mid(ref.start, ref.length);
        if (ref.place < 1 || ref.place > n)
            return fail(QStringLiteral("%1引用的%2不存在：本体系只有%3个预算科目").arg(describe(f.node), refText).arg(n));
        const int target = int(ref.place - 1);
        if (!HasFormula(items[target])) continue;
        f.length -= ref.length;
        Node& t = nodes[target];
        if (t.state == 2) {
            f.length += 2 + t.length;
            continue;
        }
        if (t.state == 1) {
            QStringList path;
            bool on = false;
            for (const Frame& s : stack) {
                on = on || s.node == target;
                if (on) path << describe(s.node).chopped(3);
            }
            path << describe(target).chopped(3);
            return fail(QStringLiteral("公式循环引用：") + path.join(QStringLiteral(" → ")));
        }
        if (QString e = read(target); !e.isEmpty()) return fail(e);
        t.state = 1;
        stack.append({target, 0, items[target].formula.size()});
    }

    // Second pass: write the expansion into a buffer of the measured size.
    Expansion out;
    out.text.reserve(qsizetype(nodes[n].length));
    struct Writing {
        int node;
        int next = 0;
        int from = 0;  // the text of the node written so far
    };
    QList<Writing> writing{{n, 0, 0}};
    while (!writing.isEmpty()) {
        Writing& w = writing.last();
        const QString& text = textOf(w.node);
        const QList<Token>& refs = nodes[w.node].refs;
        if (w.next == refs.size()) {
            out.text += QStringView(text).mid(w.from);
            writing.removeLast();
            if (!writing.isEmpty()) out.text += QLatin1Char(')');
            continue;
        }
        const Token& ref = refs[w.next++];
        const int target = int(ref.place - 1);
        if (!HasFormula(items[target])) continue;
        out.text += QStringView(text).mid(w.from, ref.start - w.from);
        out.text += QLatin1Char('(');
        w.from = ref.start + ref.length;
        writing.append({target, 0, 0});
    }
    // Numbers put in place of references can make a divisor 0 ("R1E/(R2E-R3E)" with
    // items 2 and 3 both 5): the expansion passes the check itself before it is kept.
    if (const Problem p = Check(out.text); !p.ok())
        return fail(QStringLiteral("展开后的公式有误：") + p.message);
    return out;
}

}
