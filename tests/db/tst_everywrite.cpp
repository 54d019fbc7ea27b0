// Every write of the console is guarded against another administrator's change. The
// console's sources are read for every INSERT, UPDATE, DELETE and MERGE (the SQL texts
// themselves, and the saving layer's writes), and each must be one of:
// - a delete, end, switch, tick or renumbering of a record through a check of the record
//   as the window read it (Sql::DeleteAsRead, Sql::UpdateAsRead, Sql::UpdateChanged,
//   Sql::HeldAsRead, a move over the stored order, or a delete of children by code only
//   while no parent holds the code, read through Sql::Locked);
// - a write that names a department, position, office, subject, document kind, budget
//   system, supplier, employee or contract type with that parent checked stored, and in
//   use where it can end, read held in the save's transaction;
// - a row of the list below, with its reason and the test that shows it.
// The check is found in the function that writes, or in a function of the same file that
// calls it (or that either calls), before the write.
#include "SourceScan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>
#include <optional>

namespace {
using namespace SourceScan;

// ---------------------------------------------------------------- the schema

// Each table of the schema and its columns.
QHash<QString, QStringList> SchemaTables() {
    static const QRegularExpression create(QStringLiteral("CREATE\\s+TABLE\\s+\\[?([^\\s(\\]]+)\\]?\\s*\\((.*?)\\n\\)"),
                                           QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^\\s*\\[?([^\\s\\[\\](),]+)\\]?\\s+([A-Za-z]+)"));
    static const QSet<QString> keywords = {"constraint", "primary", "unique", "foreign", "index", "check"};
    QHash<QString, QStringList> tables;
    QDirIterator it(QDir(SourceRoot()).absoluteFilePath(QStringLiteral("src/db/schema")), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        const QString ddl = ReadText(it.next());
        for (auto m = create.globalMatch(ddl); m.hasNext();) {
            const auto t = m.next();
            QStringList columns;
            for (const QString& line : t.captured(2).split(u'\n')) {
                const auto c = column.match(line);
                if (c.hasMatch() && !keywords.contains(c.captured(1).toLower())) columns << c.captured(1);
            }
            tables.insert(t.captured(1), columns);
        }
    }
    return tables;
}

// ---------------------------------------------------------------- the parents

// The record a column names: a department, position, office… by its code.
struct Parent {
    QString table;
    QString column;
    QString what;  // "department", "position", …
};
struct ParentColumn {
    const char* table;  // the table that holds the column; "*" for any table but the parent's own
    const char* column;
    const char* parentTable;
    const char* parentColumn;
    const char* what;
};
// The columns that name a parent record, read from the schema and the saves that write
// them. A table's own row takes the first entry that names it, else the entry for any table
// (but for the parent's own code in the parent's table).
const ParentColumn kParentColumns[] = {
    {"*", "职能部门编号", "职能部门new", "职能部门编号", "department"},
    {"*", "上级部门编号", "职能部门new", "职能部门编号", "department"},
    {"*", "职能部门代号", "职能部门new", "职能部门编号", "department"},
    {"*", "部门编号", "职能部门new", "职能部门编号", "department"},
    {"*", "部门代号", "职能部门new", "职能部门编号", "department"},
    {"*", "对应部门代号", "职能部门new", "职能部门编号", "department"},
    {"*", "提交部门", "职能部门new", "职能部门编号", "department"},
    {"奖金类审批流程详细", "部门", "职能部门new", "职能部门编号", "department"},
    {"XZ印章设置", "部门", "职能部门new", "职能部门编号", "department"},
    {"文件使用部门设置", "部门", "职能部门new", "职能部门编号", "department"},
    {"合同事务处理人", "部门", "职能部门new", "职能部门编号", "department"},
    {"合同使用部门设置", "部门", "职能部门new", "职能部门编号", "department"},
    {"合同事务处理人覆盖部门", "部门", "职能部门new", "职能部门编号", "department"},
    {"*", "岗位代号", "岗位信息new", "岗位代号", "position"},
    {"*", "岗位编号", "岗位信息new", "岗位代号", "position"},
    {"*", "本部门审批岗位", "岗位信息new", "岗位代号", "position"},
    {"奖金类审批流程详细", "岗位", "岗位信息new", "岗位代号", "position"},
    {"XZ印章设置", "岗位", "岗位信息new", "岗位代号", "position"},
    {"紧急程度时间段设置", "岗位", "岗位信息new", "岗位代号", "position"},
    {"岗位类别", "岗位属性", "岗位属性", "岗位属性", "position attribute"},
    {"XZ文件模板图片", "TemplatID", "XZ文件模板", "ID", "template"},
    {"合同事务处理人", "岗位", "岗位信息new", "岗位代号", "position"},
    {"*", "工号", "员工档案", "工号", "employee"},
    {"*", "员工代号", "员工档案", "工号", "employee"},
    {"*", "管理处代号", "设置管理处", "GYD_DH", "office"},
    {"*", "管理处", "设置管理处", "GYD_DH", "office"},
    {"*", "管理处代码", "设置管理处", "GYD_DH", "office"},
    {"*", "科目代号", "财务科目", "科目代号", "subject"},
    {"*", "上级科目代号", "财务科目", "科目代号", "subject"},
    {"*", "对应科目", "财务科目", "科目代号", "subject"},
    {"*", "对应科目代号", "财务科目", "科目代号", "subject"},
    {"*", "会计科目代号", "财务科目", "科目代号", "subject"},
    {"*", "税额科目", "财务科目", "科目代号", "subject"},
    {"*", "明细科目代号", "财务科目", "科目代号", "subject"},
    {"*", "利润计算对应科目", "财务科目", "科目代号", "subject"},
    {"*", "文件编号", "XZ文件名称", "文件编号", "document kind"},
    {"*", "行政文件ID", "XZ文件名称", "ID", "document kind"},
    {"*", "对应行政文件编号", "XZ文件名称", "文件编号", "document kind"},
    {"XZ文件名称", "文件类型", "XZ文件类型", "类型编号", "document type"},
    {"*", "体系ID", "预算体系索引", "ID", "budget system"},
    {"预算调整审批路径设置", "体系编号", "预算体系索引", "体系编号", "budget system"},
    {"*", "体系明细ID", "预算体系明细表", "ID", "budget system's item"},
    {"*", "供应商编号", "供方信息", "供应商编号", "supplier"},
    {"签报流程", "部门类别", "职能部门类别", "部门类别代号", "department category"},
    {"报销审批路径设置", "报销部门类别代号", "职能部门类别", "部门类别代号", "department category"},
    {"预算体系索引", "部门类别代号", "职能部门类别", "部门类别代号", "department category"},
    {"供方信息", "类别", "供方类别", "供方类别编号", "supplier category"},
    {"GroupPrivilege", "GroupID", "Group", "GroupID", "group"},
    {"GroupPrivilege", "FormName", "ApplicationModule", "Name", "menu item"},
    {"ApplicationModule", "SuperiorModuleID", "ApplicationModule", "ApplicationModuleID", "menu node"},
    {"*", "合同类型编号", "合同类型", "合同类型编号", "contract type"},
    {"合同事务处理人合同类型授权", "合同类型", "合同类型", "合同类型编号", "contract type"},
    {"合同信息", "合同类型", "合同类型", "合同类型编号", "contract type"},
};

std::optional<Parent> ParentOf(const QString& table, const QString& column) {
    const auto eq = [](const QString& a, const char* b) { return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0; };
    for (const ParentColumn& p : kParentColumns)
        if (eq(table, p.table) && eq(column, p.column)) return Parent{p.parentTable, p.parentColumn, p.what};
    for (const ParentColumn& p : kParentColumns)
        if (qstrcmp(p.table, "*") == 0 && eq(column, p.column) && !(eq(table, p.parentTable) && eq(column, p.parentColumn)))
            return Parent{p.parentTable, p.parentColumn, p.what};
    return std::nullopt;
}

// The column that ends a parent's row, where its rows end: a write goes only under one in
// use. Empty where the parent's rows do not end.
QString EndColumnOf(const QString& parentTable, const QHash<QString, QStringList>& schema) {
    const QString end = parentTable == QStringLiteral("员工档案")     ? QStringLiteral("离职日期")
                        : parentTable == QStringLiteral("XZ文件名称") ? QStringLiteral("撤消日期")
                                                                   : QStringLiteral("终止日期");
    return schema.value(parentTable).contains(end, Qt::CaseInsensitive) ? end : QString();
}

// ---------------------------------------------------------------- the writes

// A write found in the sources.
struct Write {
    QString path;
    int line = 0;
    qsizetype at = 0;        // where it stands in the file (its text, its call, or a use of the text)
    QString function;        // the function that holds it (its name as called)
    QString verb;            // INSERT, UPDATE, DELETE, MERGE
    QString table;           // empty where the code builds it
    QStringList columns;     // the columns written
    bool builtColumns = false;  // the code builds the columns written
    bool asReadItself = false;  // a write of the saving layer that compares the record as read
    QString helper;          // the saving layer's call, where it is one: "UpdateChanged", …
    qsizetype helperAt = -1;    // where its name stands
    QString sql;             // the statement's text, blanks collapsed
    qsizetype stmtBegin = 0, stmtEnd = 0;  // the C++ statement around it
};

// A guard found for a write: where its text stands in the file.
struct Span {
    qsizetype at = 0, size = 0;
    QString replacement;  // what the self-check writes in its place (blanks when empty)
    bool operator==(const Span& o) const { return at == o.at && size == o.size; }
};

// How a write was judged.
struct Judged {
    Write write;
    bool guarded = false;
    QString why;        // when not guarded
    QList<Span> guards; // when guarded: every text that guards it
};

struct File {
    QString path, text;
    Lexed lexed;
    QString code;  // comments blanked, quoted texts kept
    QList<Function> functions;
};

File Read(const QString& path, const QString& text) {
    File f{path, text, Lex(text), {}, {}};
    f.code = CodeOf(text, f.lexed);
    f.functions = Functions(f.lexed.masked);
    return f;
}

int FunctionAt(const File& f, qsizetype at) {
    int found = -1;
    for (int k = 0; k < f.functions.size(); ++k)
        if (f.functions[k].open < at && at < f.functions[k].close &&
            (found < 0 || f.functions[k].open > f.functions[found].open))
            found = k;
    return found;
}

// The C++ statement around [begin, end): from the end of the one before to its own ";".
QPair<qsizetype, qsizetype> Statement(const QString& masked, qsizetype begin, qsizetype end) {
    qsizetype from = begin;
    while (from > 0 && masked[from - 1] != u';' && masked[from - 1] != u'{' && masked[from - 1] != u'}') --from;
    qsizetype to = masked.indexOf(u';', end);
    if (to < 0) to = masked.size();
    return {from, to};
}

// The end of the expression that begins at `from`: the "," ")" ";" or "}" that closes it.
qsizetype ExpressionEnd(const QString& masked, qsizetype from) {
    int depth = 0;
    for (qsizetype k = from; k < masked.size(); ++k) {
        const QChar c = masked[k];
        if (c == u'(' || c == u'[' || c == u'{') ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && depth-- == 0) return k;
        else if ((c == u',' && depth == 0) || c == u';') return k;
    }
    return masked.size();
}

QList<Literal> LiteralsIn(const File& f, qsizetype from, qsizetype to) {
    QList<Literal> in;
    for (const Literal& l : f.lexed.literals)
        if (l.begin >= from && l.end <= to) in << l;
    return in;
}

// The quoted texts a name of the code stands for: the statement that defines it (a
// constant of the file or a variable of the function) and those that add to it before
// `before`, joined as a list is joined.
std::optional<QString> TextOfName(const File& f, const QString& name, qsizetype scopeFrom, qsizetype before) {
    const QRegularExpression def(QStringLiteral("\\b%1\\b\\s*(\\[\\s*\\]\\s*)?(=|\\{|<<|\\+=)").arg(QRegularExpression::escape(name)));
    QStringList texts;
    bool defined = false;
    for (auto m = def.globalMatch(f.lexed.masked); m.hasNext();) {
        const auto hit = m.next();
        const qsizetype at = hit.capturedStart();
        if (at >= before || (at < scopeFrom && FunctionAt(f, at) >= 0)) continue;
        if (at > 0 && (f.lexed.masked[at - 1] == u'.' || f.lexed.masked[at - 1] == u'>')) continue;
        defined = true;
        const auto [from, to] = Statement(f.lexed.masked, hit.capturedEnd(), hit.capturedEnd());
        for (const Literal& l : LiteralsIn(f, hit.capturedEnd(), to)) texts << l.text;
        Q_UNUSED(from);
    }
    if (!defined || texts.isEmpty()) return std::nullopt;
    return texts.join(QStringLiteral(", "));
}

// The SQL an expression of the code builds from `from` to `to`: its quoted texts, and the
// texts of the names it joins to them; a name that stands for no text is "%?" (built by
// the code).
QString SqlOfExpression(const File& f, qsizetype from, qsizetype to, qsizetype scopeFrom) {
    static const QRegularExpression name(QStringLiteral("[A-Za-z_\\x{80}-\\x{ffff}][A-Za-z0-9_\\x{80}-\\x{ffff}]*"));
    static const QSet<QString> skip = {"QStringLiteral", "QString", "QLatin1String", "u", "u8", "L", "R", "Sql", "arg", "join",
                                       "const", "auto", "static", "char", "QStringList", "QList", "fromUtf8"};
    struct Piece {
        qsizetype at;
        QString text;
    };
    QList<Piece> pieces;
    for (const Literal& l : LiteralsIn(f, from, to)) pieces.append({l.begin, l.text});
    const QString span = f.lexed.masked.mid(from, to - from);
    for (auto m = name.globalMatch(span); m.hasNext();) {
        const auto hit = m.next();
        const qsizetype at = from + hit.capturedStart();
        const QString word = hit.captured();
        if (skip.contains(word) || word[0].isDigit()) continue;
        const qsizetype after = SkipBlanks(f.lexed.masked, from + hit.capturedEnd());
        if (after < f.lexed.masked.size() && (f.lexed.masked[after] == u'(' || f.lexed.masked[after] == u':' || f.lexed.masked[after] == u'"'))
            continue;  // a call, a namespace, a prefix of a quoted text
        if (at > 0 && (f.lexed.masked[at - 1] == u'.' || f.lexed.masked[at - 1] == u'>')) continue;  // a member
        const auto text = TextOfName(f, word, scopeFrom, at);
        pieces.append({at, text ? *text : QStringLiteral(" %? ")});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
    QString sql;
    for (const Piece& p : pieces) sql += p.text;
    return sql;
}

// SQL as words and marks: names unbracketed, a dotted name's last part.
QStringList SqlWords(const QString& s) {
    QStringList words;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            qsizetype k = i + 1;
            while (k < n && s[k] != u'\'') ++k;
            words << s.mid(i, k + 1 - i);
            i = k + 1;
        } else if (c == u'[') {
            const qsizetype e = s.indexOf(u']', i);
            words << s.mid(i + 1, (e < 0 ? n : e) - i - 1);
            i = e < 0 ? n : e + 1;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'%' || c == u'@' || c == u'#' || c.unicode() >= 0x80) {
            const qsizetype b = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'%' || s[i] == u'?' || s[i] == u'@' ||
                             s[i] == u'#' || s[i].unicode() >= 0x80))
                ++i;
            words << s.mid(b, i - b);
            if (i < n && s[i] == u'.' && words.last() != QLatin1String("%")) {
                words.removeLast();
                ++i;
            }
        } else {
            words << QString(c);
            ++i;
        }
    }
    return words;
}

bool IsWord(const QString& w, const char* k) { return w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; }
bool Built(const QString& w) { return w.contains(u'%'); }

// The verb, table and written columns of a statement's text.
void ReadStatement(const QString& sql, Write& w) {
    const QStringList t = SqlWords(sql);
    if (t.isEmpty()) return;
    w.verb = t[0].toUpper();
    qsizetype i = 1;
    if (i < t.size() && (IsWord(t[i], "INTO") || IsWord(t[i], "FROM"))) ++i;
    if (i < t.size() && !Built(t[i]) && t[i] != QLatin1String("(")) w.table = t[i];
    ++i;
    if (w.verb == QLatin1String("INSERT")) {
        if (i < t.size() && t[i] == QLatin1String("(")) {
            for (++i; i < t.size() && t[i] != QLatin1String(")"); ++i) {
                if (t[i] == QLatin1String(",")) continue;
                if (Built(t[i])) w.builtColumns = true;
                else w.columns << t[i];
            }
            if (i >= t.size()) w.builtColumns = true;
        } else {
            w.builtColumns = true;
        }
    } else if (w.verb == QLatin1String("UPDATE")) {
        while (i < t.size() && !IsWord(t[i], "SET")) ++i;
        if (i >= t.size()) w.builtColumns = true;
        int depth = 0;
        bool expectColumn = true;
        for (++i; i < t.size(); ++i) {
            if (t[i] == QLatin1String("(")) ++depth;
            else if (t[i] == QLatin1String(")")) --depth;
            if (depth != 0) continue;
            if (IsWord(t[i], "WHERE") || IsWord(t[i], "FROM") || IsWord(t[i], "OUTPUT")) break;
            if (t[i] == QLatin1String(",")) expectColumn = true;
            else if (expectColumn) {
                if (Built(t[i])) w.builtColumns = true;
                else w.columns << t[i];
                expectColumn = false;
            }
        }
    } else if (w.verb == QLatin1String("MERGE")) {
        w.builtColumns = true;
    }
    if (w.table.isEmpty() && w.verb != QLatin1String("DELETE")) w.builtColumns = true;
}

QString Collapsed(QString s) { return s.simplified(); }

// The arguments of the call whose "(" stands at `open`: each one's [begin, end).
QList<QPair<qsizetype, qsizetype>> Arguments(const QString& masked, qsizetype open) {
    QList<QPair<qsizetype, qsizetype>> args;
    const qsizetype close = Closing(masked, open);
    if (close < 0) return args;
    qsizetype from = open + 1;
    while (from < close) {
        qsizetype end = ExpressionEnd(masked, from);
        if (end > close) end = close;
        args.append({from, end});
        from = end + 1;
    }
    return args;
}

// Whether a quoted text begins a write: the SQL forms of one, in either case, or an
// UPDATE in capitals whose table the code adds.
bool BeginsAWrite(const QString& text) {
    static const QRegularExpression sql(QStringLiteral("^\\s*(INSERT\\s+INTO\\s|INSERT\\s+[^\\s(]+\\s*\\(|DELETE\\s+FROM\\s|DELETE\\s+[^\\s(]+\\s+WHERE\\s|"
                                                       "UPDATE\\s+[^\\s(]+\\s+SET\\s|MERGE\\s+INTO\\s)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression built(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)(\\s+(INTO|FROM)|\\s+[^\\s(]+)?\\s*$"));
    return sql.match(text).hasMatch() || built.match(text).hasMatch();
}

// Where the expression that holds a quoted text begins: before the wrapper it is given to
// (QStringLiteral(…), QLatin1String(…), QString(…)).
qsizetype ExpressionBegin(const QString& masked, qsizetype at) {
    static const QSet<QString> wrappers = {"QStringLiteral", "QLatin1String", "QString", "QStringView", "QLatin1StringView"};
    for (;;) {
        const qsizetype b = SkipBlanksBack(masked, at - 1);
        if (b < 0 || masked[b] != u'(') return at;
        qsizetype wordBegin = 0;
        if (!wrappers.contains(WordBefore(masked, SkipBlanksBack(masked, b - 1), &wordBegin))) return at;
        at = wordBegin;
    }
}

// Every write of one file.
QList<Write> WritesOf(const File& f, const QHash<QString, QStringList>& schema) {
    QList<Write> writes;
    const QString& m = f.lexed.masked;
    const auto place = [&](Write w, qsizetype at) {
        w.at = at;
        w.line = LineAt(f.text, at);
        const int fn = FunctionAt(f, at);
        w.function = fn >= 0 ? f.functions[fn].shortName : QString();
        if (w.stmtEnd == 0) std::tie(w.stmtBegin, w.stmtEnd) = Statement(m, at, at);
        writes << w;
    };
    // The SQL texts.
    for (const Chunk& c : Chunks(f.lexed)) {
        if (!BeginsAWrite(c.text)) continue;
        const int fn = FunctionAt(f, c.begin);
        const qsizetype scope = fn >= 0 ? f.functions[fn].open : 0;
        const qsizetype end = ExpressionEnd(m, ExpressionBegin(m, c.begin));
        Write w;
        w.path = f.path;
        w.sql = Collapsed(SqlOfExpression(f, c.begin, end, scope));
        ReadStatement(w.sql, w);
        std::tie(w.stmtBegin, w.stmtEnd) = Statement(m, c.begin, c.end);
        if (fn >= 0) {
            place(w, c.begin);
            continue;
        }
        // A text of the file's own, written where the functions use its name.
        static const QRegularExpression named(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*(\\[\\s*\\]\\s*)?=\\s*$"));
        const auto hit = named.match(m.mid(w.stmtBegin, ExpressionBegin(m, c.begin) - w.stmtBegin));
        bool used = false;
        if (hit.hasMatch()) {
            const QRegularExpression use(QStringLiteral("\\b%1\\b").arg(hit.captured(1)));
            for (auto u = use.globalMatch(m); u.hasNext();) {
                const qsizetype at = u.next().capturedStart();
                if (FunctionAt(f, at) < 0) continue;
                Write inUse = w;
                std::tie(inUse.stmtBegin, inUse.stmtEnd) = Statement(m, at, at);
                place(inUse, at);
                used = true;
            }
        }
        if (!used) place(w, c.begin);
    }
    // The saving layer's writes.
    static const QRegularExpression call(QStringLiteral("\\b(UpdateChanged|UpdateAsRead|DeleteAsRead|UpdateText|DeleteText)\\s*\\("));
    for (auto hit = call.globalMatch(m); hit.hasNext();) {
        const auto h = hit.next();
        const qsizetype open = h.capturedEnd() - 1;
        const int fn = FunctionAt(f, h.capturedStart());
        if (fn < 0) continue;  // a declaration
        const auto args = Arguments(m, open);
        if (args.isEmpty()) continue;
        Write w;
        w.path = f.path;
        w.helper = h.captured(1);
        w.helperAt = h.capturedStart();
        w.asReadItself = w.helper != QLatin1String("UpdateText") && w.helper != QLatin1String("DeleteText");
        w.verb = w.helper.startsWith(QLatin1String("Delete")) ? QStringLiteral("DELETE") : QStringLiteral("UPDATE");
        const QString table = Collapsed(SqlOfExpression(f, args[0].first, args[0].second, f.functions[fn].open));
        if (!Built(table)) w.table = SqlWords(table).value(0);
        w.sql = Collapsed(QStringLiteral("%1 %2 (Sql::%3)").arg(w.verb, table, w.helper));
        if (w.verb == QLatin1String("UPDATE")) {
            const int first = w.helper == QLatin1String("UpdateAsRead") ? 4 : w.helper == QLatin1String("UpdateText") ? 1 : 3;
            if (w.table.isEmpty()) w.builtColumns = true;
            QStringList candidates;
            for (int a = first; a < args.size(); ++a) {
                for (const Literal& l : LiteralsIn(f, args[a].first, args[a].second)) candidates << SqlWords(l.text);
                // Fields made by a function of the file, or by a variable of the function.
                static const QRegularExpression name(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\b(\\s*\\()?"));
                for (auto n = name.globalMatch(m.mid(args[a].first, args[a].second - args[a].first)); n.hasNext();) {
                    const auto nh = n.next();
                    // A member (read.name) is no field list of its own.
                    const qsizetype nameAt = args[a].first + nh.capturedStart();
                    if (nameAt > 0 && (m[nameAt - 1] == u'.' || (nameAt > 1 && m[nameAt - 1] == u'>' && m[nameAt - 2] == u'-'))) continue;
                    if (!nh.captured(2).isEmpty()) {
                        for (const Function& g : f.functions)
                            if (g.shortName == nh.captured(1))
                                for (const Literal& l : LiteralsIn(f, g.open, g.close)) candidates << SqlWords(l.text);
                    } else {
                        const QRegularExpression use(QStringLiteral("\\b%1\\b").arg(nh.captured(1)));
                        for (auto u = use.globalMatch(m.mid(f.functions[fn].open, open - f.functions[fn].open)); u.hasNext();) {
                            const qsizetype at = f.functions[fn].open + u.next().capturedStart();
                            const auto [sb, se] = Statement(m, at, at);
                            // The call's own statement names what it compares, not what it writes.
                            if (sb <= h.capturedStart() && se >= open) continue;
                            for (const Literal& l : LiteralsIn(f, sb, se)) candidates << SqlWords(l.text);
                        }
                    }
                }
            }
            const QStringList known = schema.value(w.table);
            for (const QString& c : candidates)
                if (known.contains(c, Qt::CaseInsensitive) && !w.columns.contains(c, Qt::CaseInsensitive)) w.columns << c;
        }
        place(w, h.capturedStart());
    }
    std::sort(writes.begin(), writes.end(), [](const Write& a, const Write& b) { return a.at < b.at; });
    return writes;
}

// ---------------------------------------------------------------- the guards

// The functions of the file that call the function named `name`, and where.
QList<QPair<int, qsizetype>> CallersOf(const File& f, const QString& name) {
    QList<QPair<int, qsizetype>> callers;
    const QRegularExpression call(QStringLiteral("(?<![.>\\w])%1\\s*\\(").arg(QRegularExpression::escape(name)));
    for (auto hit = call.globalMatch(f.lexed.masked); hit.hasNext();) {
        const qsizetype at = hit.next().capturedStart();
        const int fn = FunctionAt(f, at);
        if (fn >= 0 && f.functions[fn].open < at) callers.append({fn, at});
    }
    return callers;
}

// The places of the file where a guard may stand for a write at `at` in function `fn`:
// the function's code before the write, its own statement, the functions it calls there
// (and those they call), and the callers' code before their call (and what they call).
QList<QPair<qsizetype, qsizetype>> Scope(const File& f, int fn, qsizetype at, qsizetype stmtBegin, qsizetype stmtEnd) {
    QList<QPair<qsizetype, qsizetype>> ranges{{stmtBegin, stmtEnd}};
    QSet<int> seenCallee, seenCaller;
    static const QRegularExpression called(QStringLiteral("(?<![.>\\w])([A-Za-z_][A-Za-z0-9_]*)\\s*\\("));
    std::function<void(qsizetype, qsizetype)> withCallees = [&](qsizetype from, qsizetype to) {
        ranges.append({from, to});
        for (auto hit = called.globalMatch(f.lexed.masked.mid(from, to - from)); hit.hasNext();) {
            const QString name = hit.next().captured(1);
            for (int g = 0; g < f.functions.size(); ++g)
                if (f.functions[g].shortName == name && !seenCallee.contains(g)) {
                    seenCallee.insert(g);
                    withCallees(f.functions[g].open, f.functions[g].close);
                }
        }
    };
    std::function<void(int, qsizetype)> upward = [&](int g, qsizetype before) {
        if (seenCaller.contains(g)) return;
        seenCaller.insert(g);
        withCallees(f.functions[g].open, before);
        for (const auto& [caller, callAt] : CallersOf(f, f.functions[g].shortName)) upward(caller, callAt);
    };
    if (fn >= 0) upward(fn, at);
    return ranges;
}

bool Within(const QList<QPair<qsizetype, qsizetype>>& ranges, qsizetype at) {
    return std::any_of(ranges.cbegin(), ranges.cend(), [&](const auto& r) { return r.first <= at && at < r.second; });
}

// The checks of a record as read in the ranges; a write of the saving layer that checks
// as read is one of its own.
QList<Span> AsReadGuards(const File& f, const Write& w, const QList<QPair<qsizetype, qsizetype>>& ranges) {
    static const QRegularExpression guard(QStringLiteral("\\b(HeldAsRead|UpdateAsRead|UpdateChanged|DeleteAsRead|OrderOverStored|MoveOnePlace)\\s*\\("));
    QList<Span> spans;
    for (auto hit = guard.globalMatch(f.lexed.masked); hit.hasNext();) {
        const auto h = hit.next();
        if (h.capturedStart() == w.helperAt || !Within(ranges, h.capturedStart())) continue;
        spans.append({h.capturedStart(), h.capturedLength(1), {}});
    }
    // Children deleted (or moved) by a parent's code only while no parent holds it.
    static const QRegularExpression notExists(QStringLiteral("NOT\\s+EXISTS"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression locked(QStringLiteral("\\bLocked\\s*\\("));
    const QString statement = f.code.mid(w.stmtBegin, w.stmtEnd - w.stmtBegin);
    if (locked.match(statement).hasMatch())
        for (const Literal& l : LiteralsIn(f, w.stmtBegin, w.stmtEnd))
            for (auto hit = notExists.globalMatch(f.code.mid(l.begin, l.end - l.begin)); hit.hasNext();) {
                const auto h = hit.next();
                spans.append({l.begin + h.capturedStart(), h.capturedLength(), {}});
            }
    // The same check built in a name of the function that the statement joins to its text.
    static const QRegularExpression name(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\b(?!\\s*[(:])"));
    const int fn = FunctionAt(f, w.at);
    if (fn >= 0)
        for (auto n = name.globalMatch(f.lexed.masked.mid(w.stmtBegin, w.stmtEnd - w.stmtBegin)); n.hasNext();) {
            const QRegularExpression def(QStringLiteral("\\b%1\\s*=").arg(n.next().captured(1)));
            const auto d = def.match(f.lexed.masked, f.functions[fn].open);
            if (!d.hasMatch() || d.capturedStart() >= w.stmtBegin) continue;
            const auto [sb, se] = Statement(f.lexed.masked, d.capturedEnd(), d.capturedEnd());
            if (!locked.match(f.code.mid(sb, se - sb)).hasMatch()) continue;
            for (const Literal& l : LiteralsIn(f, sb, se))
                for (auto hit = notExists.globalMatch(f.code.mid(l.begin, l.end - l.begin)); hit.hasNext();) {
                    const auto h = hit.next();
                    spans.append({l.begin + h.capturedStart(), h.capturedLength(), {}});
                }
        }
    return spans;
}

// The checks of a parent in the ranges: a CodesNotStored over its table, or a read of it
// through Sql::Locked. `parentTable` empty: a parent the code names (the write's table is
// the code's too). Each found is live (held in use: LiveRow, or "<end> IS NULL" in the
// read) or not.
struct ParentGuards {
    QList<Span> live, stored;
};
ParentGuards ParentChecks(const File& f, const QString& parentTable, const QString& endColumn,
                          const QList<QPair<qsizetype, qsizetype>>& ranges) {
    ParentGuards found;
    const auto names = [&](const QString& given) {
        if (parentTable.isEmpty()) return true;
        QString t = given.trimmed();
        t = t.left(t.indexOf(u' ') < 0 ? t.size() : t.indexOf(u' '));
        t.remove(u'[').remove(u']');
        return t.compare(parentTable, Qt::CaseInsensitive) == 0;
    };
    static const QRegularExpression codes(QStringLiteral("\\bCodesNotStored\\s*\\("));
    for (auto hit = codes.globalMatch(f.lexed.masked); hit.hasNext();) {
        const auto h = hit.next();
        if (!Within(ranges, h.capturedStart())) continue;
        const auto args = Arguments(f.lexed.masked, h.capturedEnd() - 1);
        if (args.isEmpty()) continue;
        const QList<Literal> table = LiteralsIn(f, args[0].first, args[0].second);
        if (table.isEmpty() ? !parentTable.isEmpty() : !names(table[0].text)) continue;
        const qsizetype close = Closing(f.lexed.masked, h.capturedEnd() - 1);
        // Holding::AnyRow written out is the screen's own choice: it offers ended parents, so
        // a parent stored is the rule there; the default holds no more than a stored row.
        const QString call = f.lexed.masked.mid(h.capturedStart(), close - h.capturedStart());
        const bool live = call.contains(QLatin1String("LiveRow")) || call.contains(QLatin1String("Holding::AnyRow"));
        (live || endColumn.isEmpty() ? found.live : found.stored).append({h.capturedStart(), h.capturedLength() - 1, {}});
    }
    static const QRegularExpression locked(QStringLiteral("\\bLocked\\s*\\("));
    for (auto hit = locked.globalMatch(f.lexed.masked); hit.hasNext();) {
        const auto h = hit.next();
        if (!Within(ranges, h.capturedStart())) continue;
        const auto args = Arguments(f.lexed.masked, h.capturedEnd() - 1);
        if (args.isEmpty()) continue;
        const QList<Literal> table = LiteralsIn(f, args[0].first, args[0].second);
        if (table.isEmpty() ? !parentTable.isEmpty() : !names(table[0].text)) continue;
        const auto [sb, se] = Statement(f.lexed.masked, h.capturedStart(), h.capturedEnd());
        const QString end = endColumn.isEmpty() ? QStringLiteral("\\S+") : QRegularExpression::escape(endColumn);
        const QRegularExpression inUse(QStringLiteral("%1\\s+IS\\s+NULL").arg(end), QRegularExpression::CaseInsensitiveOption);
        const bool live = (endColumn.isEmpty() && !parentTable.isEmpty()) || inUse.match(f.code.mid(sb, se - sb)).hasMatch();
        (live ? found.live : found.stored).append({h.capturedStart(), 6, {}});
    }
    return found;
}

// Each write of a file judged by the code around it.
QList<Judged> Judge(const File& f, const QHash<QString, QStringList>& schema) {
    QList<Judged> judged;
    for (const Write& w : WritesOf(f, schema)) {
        Judged j{w, true, {}, {}};
        const int fn = FunctionAt(f, w.at);
        const auto ranges = Scope(f, fn, w.at, w.stmtBegin, w.stmtEnd);
        QStringList faults;
        // A delete or an update acts on stored rows: only as the window read them.
        if (w.verb == QLatin1String("DELETE") || w.verb == QLatin1String("UPDATE")) {
            if (w.asReadItself) {
                const QString bare = w.helper.startsWith(QLatin1String("Delete")) ? QStringLiteral("DeleteText") : QStringLiteral("UpdateText");
                j.guards.append({w.helperAt, w.helper.size(), bare.leftJustified(w.helper.size(), u' ')});
            }
            const QList<Span> asRead = AsReadGuards(f, w, ranges);
            if (asRead.isEmpty() && !w.asReadItself)
                faults << (w.verb == QLatin1String("DELETE") ? QStringLiteral("a delete with no check of the record as read")
                                                             : QStringLiteral("an update with no check of the record as read"));
            j.guards += asRead;
        }
        // A write that names a parent: the parent held stored, and in use.
        if (w.verb == QLatin1String("INSERT") || w.verb == QLatin1String("UPDATE") || w.verb == QLatin1String("MERGE")) {
            QList<Parent> parents;
            for (const QString& c : w.columns)
                if (const auto p = ParentOf(w.table, c); p && !std::any_of(parents.cbegin(), parents.cend(), [&](const Parent& q) { return q.table == p->table; }))
                    parents << *p;
            if (w.builtColumns) {
                const ParentGuards g = ParentChecks(f, QString(), QString(), ranges);
                if (g.live.isEmpty())
                    faults << (g.stored.isEmpty() ? QStringLiteral("table or columns built by the code, no parent checked")
                                                  : QStringLiteral("table or columns built by the code, a parent checked stored but not in use"));
                j.guards += g.live;
            }
            for (const Parent& p : parents) {
                const ParentGuards g = ParentChecks(f, p.table, EndColumnOf(p.table, schema), ranges);
                if (g.live.isEmpty())
                    faults << (g.stored.isEmpty() ? QStringLiteral("names a %1 with no check of %2 stored").arg(p.what, p.table)
                                                  : QStringLiteral("names a %1 with %2 checked stored but not in use").arg(p.what, p.table));
                j.guards += g.live;
            }
            if (parents.isEmpty() && !w.builtColumns && w.verb == QLatin1String("INSERT"))
                faults << QStringLiteral("an insert that names no parent (list it with its reason)");
        }
        if (!faults.isEmpty()) {
            j.guarded = false;
            j.why = faults.join(QStringLiteral("; "));
        }
        judged << j;
    }
    return judged;
}

// The sources the scan reads: the console's files, but for the saving layer's own.
QList<Source> ScannedSources() {
    QList<Source> sources;
    for (const Source& s : ConsoleSources())
        if (!s.path.startsWith(QLatin1String("src/db/"))) sources << s;
    return sources;
}

// ---------------------------------------------------------------- the exceptions

// The writes that need neither check, each with its reason and the test that shows it.
struct Exception {
    const char* path;
    const char* function;   // "*": every function of the file
    const char* statement;  // how the statement begins (blanks collapsed)
    const char* reason;
    const char* test;       // "tests/<folder>/tst_x.cpp::function"
};
const char* const kDemo = "demo data written into a database the tool creates";
// A record of its own: the row names no other record (the scan checks that it names none
// of the parents above).
const char* const kNoParent = "a record of its own, under no other record";
const char* const kNamesNone = "tests/db/tst_everywrite.cpp::aRowListedAsUnderNoRecordNamesNone";
// A row whose key is all it holds: the pair of a record and a parent, nothing else shown;
// a row stored anew under the same pair is the same row to the user.
const char* const kKeyIsAll = "a row whose key is all it holds: the rows removed are those of the pairs the user took away, as the save read them held";
// A copy: rows under the record the same transaction creates, each the source's row as
// that transaction read it held, the parents it names as the source holds them.
const char* const kCopied =
    "an insert under the system the copy creates in the same transaction, the source's row as read held there";
// A budget formula names items by their places in the list: the save compares the formula
// stored with the one the window read, its places followed to the order as stored (a move
// of another's renumbers it), held in the save's transaction; no column compare says that.
const char* const kFormulaAsRead =
    "a formula replaced over the one read, its places followed to the items' order as stored, held in the save's transaction";
const Exception kExceptions[] = {
    {"src/shell/DemoData.cpp", "*", "", kDemo, "tests/shell/tst_demodata.cpp::demoOrganisationHoldsTogether"},
    {"src/charges/HouseNatureData.cpp", "AddHouseNature", "INSERT INTO FWXZK", kNoParent, kNamesNone},
    {"src/charges/BillTypeData.cpp", "AddBillType", "INSERT INTO 票据类型", kNoParent, kNamesNone},
    {"src/organisation/PostCategoryData.cpp", "AddPostAttribute", "INSERT INTO 岗位属性", kNoParent, kNamesNone},
    {"src/documents/DocumentKindData.cpp", "AddType", "INSERT INTO XZ文件类型", kNoParent, kNamesNone},
    {"src/documents/DocumentKindData.cpp", "SetCustomDocuments", "INSERT INTO SystemSetup", kNoParent, kNamesNone},
    {"src/invoicing/InterfaceAddressData.cpp", "Insert", "INSERT INTO 系统设置表", kNoParent, kNamesNone},
    {"src/invoicing/EInvoiceServiceData.cpp", "SaveSettings", "insert into 开票服务器及纳税人设置", kNoParent, kNamesNone},
    {"src/organisation/cmdlYGDA.cpp", "InsertBJLBXX", "INSERT INTO 编辑列表信息", kNoParent, kNamesNone},
    {"src/suppliers/SupplierData.cpp", "SaveCategories", "INSERT INTO 供方类别", kNoParent, kNamesNone},
    {"src/shell/RoleData.cpp", "InsertGroup", "INSERT INTO [Group]", kNoParent, kNamesNone},
    {"src/shell/RoleData.cpp", "AddModule", "INSERT INTO ApplicationModule", kNoParent, kNamesNone},
    {"src/budget/BudgetAdjustData.cpp", "AddCategory", "INSERT INTO 预算调整科目类别", kNoParent, kNamesNone},
    {"src/budget/BudgetCopyData.cpp", "CopySystem", "INSERT INTO 预算体系明细表 (体系ID, 序,", kCopied,
     "tests/budget/tst_budgetcopy.cpp::aCopyCarriesTheSourceAsStored"},
    {"src/budget/BudgetCopyData.cpp", "CopySystem", "INSERT INTO 预算审核路径设置 (体系ID,", kCopied,
     "tests/budget/tst_budgetcopy.cpp::aCopyCarriesTheSourceAsStored"},
    {"src/budget/BudgetFormulaData.cpp", "SaveProfitFormula", "UPDATE 预算体系索引 SET 利润计算公式", kFormulaAsRead,
     "tests/budget/tst_budgetitemdata.cpp::profitFormulaSavedOverWhatWasRead"},
    {"src/budget/BudgetItemData.cpp", "SaveFormula", "DELETE FROM 公式表 WHERE 体系明细ID", kFormulaAsRead,
     "tests/budget/tst_budgetitemdata.cpp::formulaSavedOverWhatWasRead"},
    {"src/charges/OfficeData.cpp", "WriteLock", "UPDATE 房产信息编辑设定 SET 锁定",
     "the office's edit lock, a row of this console: set to the state the user asks for over the office's row as stored "
     "then (held), the office checked stored and in use",
     "tests/charges/tst_officedata.cpp::lockWrittenOverWhatIsStoredThen"},
    {"src/invoicing/InvoicingItemData.cpp", "ApplyToOffices", "DELETE FROM 税控盘收费项目设置 WHERE 管理处 IN (",
     "an apply replaces every setting of the offices chosen with the source's: the offices checked stored and in use, "
     "the source's rows as read, in the one transaction",
     "tests/invoicing/tst_invoicingitemdata.cpp::aCopyOnlyUnderOfficesAndSubjectsInUse"},
    {"src/suppliers/SupplierPagesData.cpp", "SaveServedDepartments", "DELETE FROM 供方对应部门 WHERE ID IN (", kKeyIsAll,
     "tests/suppliers/tst_supplierdata.cpp::servedDepartmentsAreTheUsersChange"},
    {"src/documents/DocumentKindData.cpp", "SaveRule", "INSERT INTO 编码规则",
     "a kind's numbering rule, written only within the kind's own save (AddKind, UpdateKind), which holds the kind's row (just stored, or read held as the window read it) in the same transaction",
     "tests/documents/tst_documentkinddata.cpp::kindSavedOverWhatWasRead"},
    {"src/documents/DocumentKindData.cpp", "SetCustomDocuments", "UPDATE SystemSetup",
     "a suite-wide two-valued switch (one setting row): a tick writes the value opposite to the one shown, so another's change meanwhile can only have been to the value the user sets",
     "tests/documents/tst_documentkinddata.cpp::customDocumentsOverAnother"},
};

// Writes not guarded yet: each is work still to do, named here so that no other write can
// join them unseen. A row whose write the scan finds guarded must leave the list; none is
// left now, and a new write joins the list only as work still to do.
struct Open {
    const char* path;
    const char* function;
    const char* statement;  // how the write's SQL begins
};
const QList<Open> kNotYetGuarded = {};

bool Listed(const Exception& e, const Write& w) {
    return w.path == QLatin1String(e.path) && (qstrcmp(e.function, "*") == 0 || w.function == QString::fromUtf8(e.function)) &&
           w.sql.startsWith(Collapsed(QString::fromUtf8(e.statement)), Qt::CaseInsensitive);
}

QString Describe(const Judged& j) {
    return QStringLiteral("%1:%2 %3 — %4 — %5 — %6")
        .arg(j.write.path)
        .arg(j.write.line)
        .arg(j.write.function.isEmpty() ? QStringLiteral("(file)") : j.write.function, j.write.table.isEmpty() ? QStringLiteral("(built)") : j.write.table,
             j.write.sql.left(60), j.why);
}

// The judgement of a file again, with the texts of the given guards taken out.
QList<Judged> WithoutGuards(const File& f, const QList<Span>& guards, const QHash<QString, QStringList>& schema) {
    QString text = f.text;
    for (const Span& s : guards)
        for (qsizetype k = 0; k < s.size; ++k) text[s.at + k] = s.replacement.isEmpty() ? QChar(u' ') : s.replacement[k];
    return Judge(Read(f.path, text), schema);
}
}

class TestEveryWrite : public QObject {
    Q_OBJECT
private slots:
    // ---- the scan finds what it looks for ----

    void theScanFindsEachWriteAndItsGuard_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("found");  // verb table: guarded, or the fault
        using L = QStringList;
        const QString ok = QStringLiteral("guarded");
        QTest::newRow("a delete by its key alone")
            << "void F(int id) { Sql::Execute(\"DELETE FROM 签报流程 WHERE ID = ?\", {id}); }" << L{"DELETE 签报流程: a delete with no check of the record as read"};
        QTest::newRow("a delete as read") << "Sql::Update F(const R& r) { return Sql::DeleteAsRead(\"FWXZK\", \"FWXZ_ID = ?\", {r.id}, {}); }"
                                          << L{"DELETE FWXZK: " + ok};
        QTest::newRow("an end after the record is held as read")
            << "void F(const R& r) {\n Sql::Transaction tx;\n if (Sql::HeldAsRead(\"签报流程\", \"ID = ?\", {r.id}, f) != Sql::Update::Saved) return;\n"
               " Sql::Execute(QStringLiteral(\"UPDATE 签报流程 SET 终止日期 = ? WHERE ID = ?\"), {d, r.id});\n}"
            << L{"UPDATE 签报流程: " + ok};
        QTest::newRow("the check after the write does not guard it")
            << "void F(const R& r) {\n Sql::Execute(\"UPDATE 签报流程 SET 终止日期 = ? WHERE ID = ?\", {d, r.id});\n"
               " Sql::HeldAsRead(\"签报流程\", \"ID = ?\", {r.id}, f);\n}"
            << L{"UPDATE 签报流程: an update with no check of the record as read"};
        QTest::newRow("the check in the calling function")
            << "void End(int id) { Sql::Execute(\"UPDATE 签报流程 SET 终止日期 = ? WHERE ID = ?\", {d, id}); }\n"
               "Sql::Update Save(const R& r) {\n Sql::Transaction tx;\n if (Sql::HeldAsRead(\"签报流程\", \"ID = ?\", {r.id}, f) != Sql::Update::Saved) return x;\n End(r.id);\n}"
            << L{"UPDATE 签报流程: " + ok};
        QTest::newRow("children deleted while no parent holds the code")
            << "void F(const QString& c) { Sql::Execute(\"DELETE FROM 签报流程设置 WHERE 流程代号 = ? AND NOT EXISTS (SELECT 1 FROM \" + "
               "Sql::Locked(\"签报流程\") + \" WHERE 流程代号 = ?)\", {c, c}); }"
            << L{"DELETE 签报流程设置: " + ok};
        QTest::newRow("an insert under a department in use")
            << "void F(const R& r) {\n if (!Sql::CodesNotStored(QStringLiteral(\"职能部门new\"), QStringLiteral(\"职能部门编号\"), {r.dept}, "
               "Sql::Holding::LiveRow).isEmpty()) return;\n"
               " Sql::Execute(QStringLiteral(\"INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES (?, ?)\"), {r.post, r.dept});\n}"
            << L{"INSERT 报销部门设置: names a position with no check of 岗位信息new stored"};
        QTest::newRow("an insert under a department stored, ended or not")
            << "void F(const R& r) {\n Sql::CodesNotStored(\"职能部门new\", \"职能部门编号\", {r.dept});\n"
               " Sql::Execute(\"INSERT INTO 供方对应部门 (职能部门编号) VALUES (?)\", {r.dept});\n}"
            << L{"INSERT 供方对应部门: names a department with 职能部门new checked stored but not in use"};
        QTest::newRow("a position read held, in use, in the write itself")
            << "void F(const R& r) { Sql::Execute(\"INSERT INTO 岗位员工new (岗位代号) SELECT ? WHERE EXISTS (SELECT 1 FROM \" + "
               "Sql::Locked(\"岗位信息new\") + \" WHERE 岗位代号 = ? AND 终止日期 IS NULL)\", {r.post, r.post}); }"
            << L{"INSERT 岗位员工new: " + ok};
        QTest::newRow("a parent checked by a helper of the file")
            << "bool Stored(const QString& d) { return Sql::Exists(\"SELECT 1 FROM \" + Sql::Locked(\"职能部门new\") + \" WHERE 职能部门编号 = ? "
               "AND 终止日期 IS NULL\", {d}); }\n"
               "void F(const R& r) { if (!Stored(r.dept)) return; Sql::Execute(\"INSERT INTO 供方对应部门 (职能部门编号) VALUES (?)\", {r.dept}); }"
            << L{"INSERT 供方对应部门: " + ok};
        QTest::newRow("an update as read that changes a parent unchecked")
            << "void F(const R& r, const R& n) { Sql::UpdateChanged(\"设置管理处\", \"GYD_ID = ?\", {r.id}, "
               "{{\"对应部门代号\", Sql::As::Text, r.dept, n.dept}}); }"
            << L{"UPDATE 设置管理处: names a department with no check of 职能部门new stored"};
        QTest::newRow("a record under a record of its own table")
            << "void F() { Sql::Execute(\"INSERT INTO 财务科目 (科目代号, 上级科目代号) VALUES (?, ?)\", {}); }"
            << L{"INSERT 财务科目: names a subject with no check of 财务科目 stored"};
        QTest::newRow("an employee read held, employed or not")
            << "void F(const R& r) {\n if (!Sql::Exists(\"SELECT 1 FROM \" + Sql::Locked(\"员工档案\") + \" WHERE 工号 = ? AND 终止日期 IS NULL\", {r.no})) return;\n"
               " Sql::Execute(\"INSERT INTO 授权小区 (工号) VALUES (?)\", {r.no});\n}"
            << L{"INSERT 授权小区: names a employee with 员工档案 checked stored but not in use"};
        QTest::newRow("a text of the file used by a function")
            << "const char* const kInsert = \"INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES (?, ?)\";\nvoid F() { Sql::Execute(kInsert, {}); }"
            << L{"INSERT FWXZK: an insert that names no parent (list it with its reason)"};
        QTest::newRow("columns joined from a list of the file")
            << "const QStringList kColumns = {\"GYD_DH\", \"对应部门代号\"};\nvoid F() { Sql::Execute(\"INSERT INTO 设置管理处 (\" + "
               "kColumns.join(\", \") + \") VALUES (?, ?)\", {}); }"
            << L{"INSERT 设置管理处: names a department with no check of 职能部门new stored"};
        QTest::newRow("a table the code builds")
            << "void F(const T& t) { Sql::Execute(QStringLiteral(\"INSERT INTO %1 (%2) VALUES (?)\").arg(t.table, t.column), {}); }"
            << L{"INSERT : table or columns built by the code, no parent checked"};
        QTest::newRow("a comment and a caption are no writes")
            << "// DELETE FROM t WHERE ID = ?\nvoid F() { MsgBox(\"Update 完成\"); Sql::List(\"SELECT 1 FROM t\"); }" << L{};
    }
    void theScanFindsEachWriteAndItsGuard() {
        QFETCH(QString, code);
        QFETCH(QStringList, found);
        const QHash<QString, QStringList> schema = SchemaTables();
        QStringList got;
        for (const Judged& j : Judge(Read(QStringLiteral("src/x/XData.cpp"), code), schema))
            got << QStringLiteral("%1 %2: %3").arg(j.write.verb, j.write.table, j.guarded ? QStringLiteral("guarded") : j.why);
        QCOMPARE(got, found);
    }

    // ---- the console's sources ----

    // Every write of the console is guarded, or listed with its reason; a guard taken out
    // of the code leaves its write unguarded (the scan sees the guard it counts, nothing
    // else); no row of the list is left without its write or its test.
    void everyWriteIsGuardedOrListed() {
        const QList<Source> sources = ScannedSources();
        QVERIFY2(sources.size() > 100, qPrintable("the console's sources are not found under " + SourceRoot()));
        const QHash<QString, QStringList> schema = SchemaTables();
        QVERIFY2(schema.size() > 50, "the schema's tables are not found");
        QStringList unguarded, unnoticed, stale, guardedNow;
        QSet<int> used, openUsed;
        int writes = 0;
        for (const Source& s : sources) {
            const File f = Read(s.path, s.text);
            const QList<Judged> judged = Judge(f, schema);
            for (const Judged& j : judged) {
                ++writes;
                bool listed = false;
                for (int k = 0; k < int(std::size(kExceptions)); ++k)
                    if (Listed(kExceptions[k], j.write)) {
                        listed = true;
                        used << k;
                    }
                bool open = false;
                for (int k = 0; k < int(kNotYetGuarded.size()); ++k) {
                    const Exception asRow{kNotYetGuarded[k].path, kNotYetGuarded[k].function, kNotYetGuarded[k].statement, "", ""};
                    if (!Listed(asRow, j.write)) continue;
                    open = true;
                    openUsed << k;
                    if (j.guarded) guardedNow << Describe(j);
                }
                if (!j.guarded) {
                    if (!listed && !open) unguarded << Describe(j);
                    continue;
                }
                // The guard taken out: the scan must find the write unguarded.
                bool noticed = false;
                for (const Judged& again : WithoutGuards(f, j.guards, schema))
                    if (again.write.line == j.write.line && again.write.verb == j.write.verb && again.write.table == j.write.table &&
                        !again.guarded)
                        noticed = true;
                if (!noticed) unnoticed << Describe(j) + QStringLiteral("guarded");
            }
        }
        QVERIFY2(writes > 150, qPrintable(QStringLiteral("only %1 writes found").arg(writes)));
        for (int k = 0; k < int(std::size(kExceptions)); ++k)
            if (!used.contains(k))
                stale << QStringLiteral("%1 %2 %3").arg(kExceptions[k].path, kExceptions[k].function, kExceptions[k].statement);
        for (int k = 0; k < int(kNotYetGuarded.size()); ++k)
            if (!openUsed.contains(k))
                stale << QStringLiteral("%1 %2 %3").arg(kNotYetGuarded[k].path, kNotYetGuarded[k].function, kNotYetGuarded[k].statement);
        for (const QString& u : guardedNow) qWarning("guarded now, to leave the list of writes not guarded yet: %s", qPrintable(u));
        for (const QString& u : unguarded) qWarning("unguarded: %s", qPrintable(u));
        for (const QString& u : unnoticed) qWarning("a guard whose removal goes unnoticed: %s", qPrintable(u));
        for (const QString& u : stale) qWarning("listed, but no such write: %s", qPrintable(u));
        QVERIFY2(unnoticed.isEmpty(), "the scan counts as a guard what is none (each is named above)");
        QVERIFY2(stale.isEmpty(), "a row of the list matches no write (each is named above)");
        QVERIFY2(guardedNow.isEmpty(), "a write listed as not guarded yet is guarded now: take its row off (each is named above)");
        QVERIFY2(unguarded.isEmpty(), qPrintable(QStringLiteral("%1 writes neither guarded nor listed (each is named above)").arg(unguarded.size())));
    }

    // A write listed as a record of its own is an insert that names none of the parents
    // (a department, position, office, subject, …) and whose columns the scan reads.
    void aRowListedAsUnderNoRecordNamesNone() {
        const QHash<QString, QStringList> schema = SchemaTables();
        QStringList wrong;
        for (const Source& s : ScannedSources()) {
            const File f = Read(s.path, s.text);
            for (const Write& w : WritesOf(f, schema))
                for (const Exception& e : kExceptions) {
                    if (qstrcmp(e.reason, kNoParent) != 0 || !Listed(e, w)) continue;
                    QStringList parents;
                    for (const QString& c : w.columns)
                        if (ParentOf(w.table, c)) parents << c;
                    if (w.verb != QLatin1String("INSERT") || w.builtColumns || !parents.isEmpty() || !schema.contains(w.table))
                        wrong << QStringLiteral("%1:%2 %3 — %4 %5").arg(w.path).arg(w.line).arg(w.sql.left(60), parents.join(u','),
                                                                        w.builtColumns ? QStringLiteral("(columns built)") : QString());
                }
        }
        for (const QString& w : wrong) qWarning("listed as a record of its own, but: %s", qPrintable(w));
        QVERIFY2(wrong.isEmpty(), "a write listed as under no record names one (each is named above)");
        // The check sees a parent where there is one.
        Write w;
        ReadStatement(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES (?, ?)"), w);
        QCOMPARE(w.columns, (QStringList{"供应商编号", "职能部门编号"}));
        QCOMPARE(ParentOf(w.table, w.columns[0])->table, QStringLiteral("供方信息"));
        QCOMPARE(ParentOf(w.table, w.columns[1])->table, QStringLiteral("职能部门new"));
        QVERIFY(!ParentOf(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号")));  // its own code
    }

    // Each listed write's reason is shown by a test that exists.
    void eachListedReasonIsExercised() {
        const QDir root(SourceRoot());
        for (const Exception& e : kExceptions) {
            const QString test = QString::fromUtf8(e.test);
            const qsizetype cut = test.indexOf(QLatin1String("::"));
            QVERIFY2(cut > 0, e.test);
            const QString text = ReadText(root.absoluteFilePath(test.left(cut)));
            const QRegularExpression slot(QStringLiteral("\\bvoid\\s+%1\\s*\\(\\s*\\)").arg(QRegularExpression::escape(test.mid(cut + 2))));
            QVERIFY2(slot.match(text).hasMatch(), qPrintable(QStringLiteral("%1: no test %2").arg(QString::fromUtf8(e.path), test)));
            QVERIFY2(qstrlen(e.reason) > 0, e.path);
        }
    }
};

QTEST_GUILESS_MAIN(TestEveryWrite)
#include "tst_everywrite.moc"
