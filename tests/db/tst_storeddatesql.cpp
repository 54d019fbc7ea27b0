// Stored dates compared and ordered in SQL as the dates they name, in whatever form
// another program stored them, on the embedded database (its registered reader, and the
// same reading written with SQLite's own functions for a driver whose SQLite is sealed)
// and through ODBC, where the console sends what it sends to SQL Server. The console's
// sources are read to find every statement that compares or orders a stored date, and
// every date column its saves compare with what the window read: each must be one of
// those exercised here, or compared as a date.
#include "OtherAdmin.h"
#include "SourceScan.h"
#include "StoredForms.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/StoredDate.h"
#include "organisation/SpecialRightData.h"
#include "suppliers/SupplierData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace {
using namespace SourceScan;

// The date columns of the schema, in lower case: every DATETIME column, and the text
// columns named as dates (…日期, …date) that keep a date as text.
QSet<QString> DateColumns(const QStringList& ddlTexts) {
    static const QRegularExpression column(QStringLiteral("^\\s*\\[?([^\\s\\[\\](),]+)\\]?[ \\t]+([A-Za-z]+)"),
                                           QRegularExpression::MultilineOption);
    static const QSet<QString> keywords = {"create", "go", "constraint", "primary", "unique", "foreign", "index"};
    QSet<QString> columns;
    for (const QString& ddl : ddlTexts)
        for (auto m = column.globalMatch(ddl); m.hasNext();) {
            const auto hit = m.next();
            const QString name = hit.captured(1), type = hit.captured(2).toUpper();
            if (keywords.contains(name.toLower())) continue;
            const bool dateType = type == "DATETIME" || type == "DATE" || type == "SMALLDATETIME" || type == "DATETIME2";
            const bool textType = type == "NVARCHAR" || type == "VARCHAR" || type == "NCHAR" || type == "CHAR";
            const bool namedAsDate = name.endsWith(QStringLiteral("日期")) || name.endsWith(QStringLiteral("date"), Qt::CaseInsensitive);
            if (dateType || (textType && namedAsDate)) columns.insert(name.toLower());
        }
    return columns;
}

QSet<QString> SchemaDateColumns() {
    QStringList ddl;
    QDirIterator it(QDir(SourceRoot()).absoluteFilePath(QStringLiteral("src/db/schema")), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) ddl << ReadText(it.next());
    return DateColumns(ddl);
}

// ---------------------------------------------------------------- SQL text

struct Token {
    enum Kind { Word, Param, Placeholder, Op, Open, Close, Comma, Other } kind = Other;
    QString text;  // a dotted name's last part; an operator; a placeholder's %n
};

bool SqlWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$' || c.unicode() >= 0x80; }

QList<Token> SqlTokens(const QString& s) {
    QList<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            qsizetype k = i + 1;
            while (k < n) {
                if (s[k] == u'\'' && k + 1 < n && s[k + 1] == u'\'') k += 2;
                else if (s[k] == u'\'') break;
                else ++k;
            }
            tokens.append({Token::Other, s.mid(i, k + 1 - i)});
            i = k + 1;
        } else if (c == u'[' || SqlWordChar(c)) {
            // A name, dotted or not; bracketed parts as they are named.
            QString last;
            for (;;) {
                if (i < n && s[i] == u'[') {
                    const qsizetype e = s.indexOf(u']', i);
                    last = s.mid(i + 1, (e < 0 ? n : e) - i - 1);
                    i = e < 0 ? n : e + 1;
                } else {
                    const qsizetype b = i;
                    while (i < n && SqlWordChar(s[i])) ++i;
                    last = s.mid(b, i - b);
                }
                if (i + 1 < n && s[i] == u'.' && (s[i + 1] == u'[' || SqlWordChar(s[i + 1]))) {
                    ++i;
                    continue;
                }
                break;
            }
            tokens.append({Token::Word, last});
        } else if (c == u'?') {
            tokens.append({Token::Param, QStringLiteral("?")});
            ++i;
        } else if (c == u'%' && i + 1 < n && s[i + 1].isDigit()) {
            qsizetype k = i + 1;
            while (k < n && s[k].isDigit()) ++k;
            tokens.append({Token::Placeholder, s.mid(i, k - i)});
            i = k;
        } else if (c == u'<' || c == u'>' || c == u'=' || (c == u'!' && i + 1 < n && s[i + 1] == u'=')) {
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>") || two == QLatin1String("!=")) {
                tokens.append({Token::Op, two});
                i += 2;
            } else {
                tokens.append({Token::Op, QString(c)});
                ++i;
            }
        } else if (c == u'(') {
            tokens.append({Token::Open, QStringLiteral("(")});
            ++i;
        } else if (c == u')') {
            tokens.append({Token::Close, QStringLiteral(")")});
            ++i;
        } else if (c == u',') {
            tokens.append({Token::Comma, QStringLiteral(",")});
            ++i;
        } else {
            tokens.append({Token::Other, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool Is(const Token& t, const char* word) { return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// A place where SQL compares or orders a stored date: the date column (or "GETDATE()"),
// or an empty column where an operand of the comparison is built by the code around the
// text (a column or an expression added to it, a placeholder %n).
struct Finding {
    QString column;
    QString how;  // "compared", "ordered", "MAX/MIN", or "built in code"
    bool operator==(const Finding& o) const { return column == o.column && how == o.how; }
};

// What the SQL of one quoted text compares or orders of the stored dates (the columns
// given in lower case). A text that is no SQL (no keyword of a statement or a clause, no
// "?" compared) finds nothing.
QList<Finding> DateComparisons(const QString& sql, const QSet<QString>& dateColumns) {
    const QList<Token> t = SqlTokens(sql);
    const qsizetype n = t.size();
    // SQL: a text with a keyword of a statement or a clause, or a comparison with a bound
    // value alone (" = ?").
    bool isSql = std::any_of(t.cbegin(), t.cend(), [](const Token& k) { return k.kind == Token::Param; }) &&
                 std::all_of(t.cbegin(), t.cend(), [](const Token& k) { return k.kind == Token::Op || k.kind == Token::Param; });
    for (qsizetype i = 0; i < n && !isSql; ++i)
        for (const char* w : {"SELECT", "UPDATE", "DELETE", "INSERT", "WHERE", "AND", "OR", "ON", "SET", "HAVING", "JOIN", "BY",
                              "BETWEEN", "FROM"})
            if (Is(t[i], w)) isSql = true;
    if (!isSql) return {};

    // The bracket that matches each bracket (-1 where the text leaves it open).
    QList<qsizetype> match(n, -1);
    QList<qsizetype> open;
    for (qsizetype i = 0; i < n; ++i) {
        if (t[i].kind == Token::Open) open << i;
        else if (t[i].kind == Token::Close && !open.isEmpty()) {
            match[i] = open.last();
            match[open.takeLast()] = i;
        }
    }
    // Whether each token stands in the list of an UPDATE's SET (an assignment, no comparison).
    QList<bool> inSet(n, false);
    QList<bool> setAtDepth{false};
    for (qsizetype i = 0; i < n; ++i) {
        if (t[i].kind == Token::Open) setAtDepth << false;
        else if (t[i].kind == Token::Close && setAtDepth.size() > 1) setAtDepth.removeLast();
        else if (Is(t[i], "SET")) setAtDepth.last() = true;
        else
            for (const char* w : {"WHERE", "FROM", "SELECT", "ON", "OUTPUT", "VALUES", "ORDER", "GROUP", "HAVING"})
                if (Is(t[i], w)) setAtDepth.last() = false;
        inSet[i] = setAtDepth.last();
    }

    QList<Finding> found;
    const auto add = [&](const QString& column, const QString& how) {
        const Finding f{column, how};
        if (!found.contains(f)) found << f;
    };
    const auto isDate = [&](const Token& k) { return k.kind == Token::Word && dateColumns.contains(k.text.toLower()); };
    const auto isSubquery = [&](qsizetype openAt) { return openAt + 1 < n && Is(t[openAt + 1], "SELECT"); };
    // The tokens [from, to] of one operand: what it names of the stored dates.
    const auto operand = [&](qsizetype from, qsizetype to, const QString& how) {
        for (qsizetype k = from; k <= to; ++k) {
            if (t[k].kind == Token::Placeholder) add(QString(), QStringLiteral("built in code"));
            else if (isDate(t[k])) add(t[k].text, how);
            else if (Is(t[k], "GETDATE") && k + 1 < n && t[k + 1].kind == Token::Open) add(QStringLiteral("GETDATE()"), how);
        }
    };
    // The operand that ends at `at` (a name, a value, a call, a bracket), or that begins there.
    const auto left = [&](qsizetype at, const QString& how) {
        if (at < 0) return add(QString(), QStringLiteral("built in code"));
        if (t[at].kind == Token::Close && match[at] >= 0) {
            if (isSubquery(match[at])) return;
            return operand(match[at] > 0 && t[match[at] - 1].kind == Token::Word ? match[at] - 1 : match[at], at, how);
        }
        operand(at, at, how);
    };
    const auto right = [&](qsizetype at, const QString& how) {
        if (at >= n) return add(QString(), QStringLiteral("built in code"));
        if (t[at].kind == Token::Word && at + 1 < n && t[at + 1].kind == Token::Open && match[at + 1] > at)
            return operand(at, match[at + 1], how);
        if (t[at].kind == Token::Open && match[at] > at) {
            if (isSubquery(at)) return;
            return operand(at, match[at], how);
        }
        operand(at, at, how);
    };

    for (qsizetype i = 0; i < n; ++i) {
        const Token& k = t[i];
        if (k.kind == Token::Op) {
            if (k.text == QLatin1String("=") && inSet[i]) continue;  // SET column = value
            left(i - 1, QStringLiteral("compared"));
            right(i + 1, QStringLiteral("compared"));
        } else if (Is(k, "BETWEEN") || Is(k, "LIKE") || Is(k, "IN")) {
            const qsizetype before = i > 0 && Is(t[i - 1], "NOT") ? i - 2 : i - 1;
            left(before, QStringLiteral("compared"));
            if (!Is(k, "IN")) right(i + 1, QStringLiteral("compared"));
        } else if ((Is(k, "MAX") || Is(k, "MIN")) && i + 1 < n && t[i + 1].kind == Token::Open) {
            if (match[i + 1] < 0) add(QString(), QStringLiteral("built in code"));
            else operand(i + 2, match[i + 1] - 1, QStringLiteral("MAX/MIN"));
        } else if ((Is(k, "ORDER") || Is(k, "GROUP")) && i + 1 < n && Is(t[i + 1], "BY")) {
            const QString how = Is(k, "ORDER") ? QStringLiteral("ordered") : QStringLiteral("grouped");
            if (i + 2 >= n) add(QString(), QStringLiteral("built in code"));
            int depth = 0;
            for (qsizetype j = i + 2; j < n; ++j) {
                if (t[j].kind == Token::Open) ++depth;
                else if (t[j].kind == Token::Close && --depth < 0) break;
                else if (depth == 0 && (Is(t[j], "OFFSET") || Is(t[j], "LIMIT") || Is(t[j], "FOR") || Is(t[j], "UNION") ||
                                        Is(t[j], "OPTION") || Is(t[j], "HAVING")))
                    break;
                operand(j, j, how);
            }
        }
    }
    return found;
}

// A comparison found in one file: where, and what.
struct Site {
    QString path;
    int line = 0;
    Finding finding;
    QString sql;       // the quoted text
    QString statement;  // the C++ statement around it
};

// The C++ statement around [begin, end): from the end of the one before to its own ";".
QString StatementAround(const Lexed& lexed, qsizetype begin, qsizetype end) {
    qsizetype from = begin;
    while (from > 0 && lexed.masked[from - 1] != u';' && lexed.masked[from - 1] != u'{' && lexed.masked[from - 1] != u'}') --from;
    qsizetype to = lexed.masked.indexOf(u';', end);
    if (to < 0) to = lexed.masked.size();
    return lexed.masked.mid(from, to - from);
}

QList<Site> SqlDateSites(const Source& source, const QSet<QString>& dateColumns) {
    QList<Site> sites;
    const Lexed lexed = Lex(source.text);
    for (const Chunk& c : Chunks(lexed))
        for (const Finding& f : DateComparisons(c.text, dateColumns))
            sites.append({source.path, LineAt(source.text, c.begin), f, c.text, StatementAround(lexed, c.begin, c.end)});
    return sites;
}

// The stored-date expressions the code hands to SQL through Sql::StoredDateSql: the
// quoted expression each call is given.
struct HelperCall {
    int line = 0;
    QString expression;
};
QList<HelperCall> StoredDateSqlCalls(const Source& source) {
    QList<HelperCall> calls;
    const Lexed lexed = Lex(source.text);
    static const QRegularExpression call(QStringLiteral("\\bStoredDateSql\\s*\\("));
    for (auto m = call.globalMatch(lexed.masked); m.hasNext();) {
        const auto hit = m.next();
        const qsizetype open = hit.capturedEnd() - 1;
        const qsizetype close = Closing(lexed.masked, open);
        // Its declaration and definition name a parameter, not a quoted expression.
        QString expression;
        for (const Literal& l : lexed.literals)
            if (l.begin > open && l.end <= close) expression += l.text;
        if (expression.isEmpty()) continue;
        calls.append({LineAt(source.text, hit.capturedStart()), expression});
    }
    return calls;
}

// ---------------------------------------------------------------- the guard's fields

// A date column handed to the guard (Sql::Field) to be compared otherwise than as a date.
struct GuardSite {
    int line = 0;
    QString column;
    QString as;  // As::Text, As::Trimmed, …
};

// The `As` a field names, or that the helper building it names (a lambda of the file
// given the column as its first argument): empty when none is named.
QString AsOf(const Lexed& lexed, qsizetype from, qsizetype to, const QString& helper) {
    static const QRegularExpression as(QStringLiteral("\\bAs::(\\w+)"));
    const auto inside = as.match(lexed.masked.mid(from, to - from));
    if (inside.hasMatch()) return inside.captured(1);
    if (helper.isEmpty()) return {};
    const QRegularExpression lambda(QStringLiteral("\\b%1\\s*=\\s*\\[").arg(QRegularExpression::escape(helper)));
    const auto def = lambda.match(lexed.masked);
    if (!def.hasMatch()) return {};
    const qsizetype body = lexed.masked.indexOf(u'{', def.capturedEnd());
    const qsizetype end = body < 0 ? -1 : Closing(lexed.masked, body);
    if (end < 0) return {};
    const auto named = as.match(lexed.masked.mid(def.capturedStart(), end - def.capturedStart()));
    return named.hasMatch() ? named.captured(1) : QString();
}

QList<GuardSite> DateFieldsNotComparedAsDates(const QString& text, const QSet<QString>& dateColumns) {
    static const QSet<QString> asDates = {"Date", "DateTime", "Stamp"};
    static const QSet<QString> wrappers = {"QStringLiteral", "QLatin1String", "QString", "QStringView", "u"};
    QList<GuardSite> sites;
    const Lexed lexed = Lex(text);
    const QString& m = lexed.masked;
    for (const Literal& l : lexed.literals) {
        if (!dateColumns.contains(l.text.toLower())) continue;
        // The column as the first of several values of a brace or a call, wrapped or not.
        qsizetype before = SkipBlanksBack(m, l.begin - 1);
        qsizetype after = SkipBlanks(m, l.end);
        if (before >= 0 && m[before] == u'(') {
            qsizetype wordBegin = 0;
            if (wrappers.contains(WordBefore(m, SkipBlanksBack(m, before - 1), &wordBegin)) && after < m.size() && m[after] == u')') {
                before = SkipBlanksBack(m, wordBegin - 1);
                after = SkipBlanks(m, after + 1);
            }
        }
        if (before < 0 || after >= m.size() || m[after] != u',' || (m[before] != u'{' && m[before] != u'(')) continue;
        const qsizetype close = Closing(m, before);
        if (close < 0) continue;
        QString helper;
        if (m[before] == u'(') {
            helper = WordBefore(m, SkipBlanksBack(m, before - 1));
            if (helper.isEmpty() || helper.contains(u':')) continue;  // a bracket, or a call of the SQL layer
        }
        const QString as = AsOf(lexed, after, close, helper);
        if (!as.isEmpty() && !asDates.contains(as)) sites.append({LineAt(text, l.begin), l.text, as});
    }
    return sites;
}

// ---------------------------------------------------------------- what is known

// Each statement of the console that compares or orders a stored date through
// Sql::StoredDateSql, and the test below that runs it over the stored forms.
struct Exercised {
    const char* path;
    const char* expression;
    const char* test;
};
const Exercised kExercised[] = {
    {"src/organisation/SpecialRightData.cpp", "岗位信息new.起始日期", "aPositionIsOfferedByTheDatesItNames"},
    {"src/organisation/SpecialRightData.cpp", "岗位信息new.终止日期", "aPositionIsOfferedByTheDatesItNames"},
    {"src/organisation/SpecialRightData.cpp", "?", "aPositionIsOfferedByTheDatesItNames"},
};

// The files whose SQL compares an operand the code builds around the text (a column or a
// table named by the code, a condition added to it), none of them a stored date.
struct BuiltInCode {
    const char* path;
    const char* why;
};
const BuiltInCode kBuiltInCode[] = {
    {"src/budget/BudgetSystemData.cpp", "the code and name columns of the lookup tables it lists"},
    {"src/charges/ChargeItemData.cpp", "the list's order: code, category or bill kind"},
    {"src/charges/DepositItemData.cpp", "the list's order: code, category or bill kind"},
    {"src/common/DeptListData.cpp", "the table of a department list, its key and code columns"},
    {"src/common/NextCode.cpp", "the serial and code columns of a numbered table"},
    {"src/db/Saving.cpp", "the columns a save writes (SET), and the code column of CodesNotStored"},
    {"src/documents/DocumentKindData.cpp", "the key columns of a document kind's dependent tables"},
    {"src/documents/SealData.cpp", "the key column of the table that names a seal"},
    {"src/documents/UrgencyData.cpp", "a condition on a position's department code"},
    {"src/invoicing/EInvoiceServiceData.cpp", "the settings' text columns, as read"},
    {"src/invoicing/InvoicingItemData.cpp", "the subject column of a charge item"},
    {"src/shell/RoleData.cpp", "a text column of ApplicationModule"},
};

// ---------------------------------------------------------------- the databases

enum class Through { Registered, OwnLibrary, Sealed, Odbc };

QString NameOf(Through t) {
    switch (t) {
    case Through::Registered: return QStringLiteral("embedded");
    case Through::OwnLibrary: return QStringLiteral("embedded, the driver's own SQLite");
    case Through::Sealed: return QStringLiteral("embedded, sealed driver");
    case Through::Odbc: return QStringLiteral("ODBC");
    }
    return {};
}

// How the console reaches the database: set before the test database is opened.
void Reach(Through t) {
    Dialect::OverrideDriverSqlite(t == Through::OwnLibrary ? std::optional(Dialect::DriverSqlite::Own)
                                  : t == Through::Sealed   ? std::optional(Dialect::DriverSqlite::Sealed)
                                                           : std::nullopt);
}
void Connect(const TestDb& db, Through t) {
    if (t == Through::Odbc) ConnectThroughOdbc(db);
}

QString Canonical(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString(); }
}

Q_DECLARE_METATYPE(Through)

class TestStoredDateSql : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { Dialect::OverrideDriverSqlite(std::nullopt); }

    // ---- the scans find what they look for ----

    void theScanFindsADateComparedInSql_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("found");  // column: how
        using L = QStringList;
        QTest::newRow("compared with a value") << "SELECT ID FROM t WHERE a.终止日期 <= ?" << L{"终止日期: compared"};
        QTest::newRow("a value compared with it") << "WHERE ? > [起始日期]" << L{"起始日期: compared"};
        QTest::newRow("compared with a text") << "WHERE 结束日期 <> '' AND 结束日期 > ?" << L{"结束日期: compared"};
        QTest::newRow("not equal, the other way") << "where x.Updatedate != y.Updatedate" << L{"Updatedate: compared"};
        QTest::newRow("between") << "WHERE 开始日期 BETWEEN ? AND ?" << L{"开始日期: compared"};
        QTest::newRow("not between") << "WHERE 开始日期 NOT BETWEEN ? AND ?" << L{"开始日期: compared"};
        QTest::newRow("like") << "WHERE 注册日期 LIKE '2020%'" << L{"注册日期: compared"};
        QTest::newRow("in a list") << "WHERE 终止日期 IN (?, ?)" << L{"终止日期: compared"};
        QTest::newRow("inside a call") << "WHERE COALESCE(终止日期, '') = ''" << L{"终止日期: compared"};
        QTest::newRow("with the current time") << "WHERE GETDATE() > ?" << L{"GETDATE(): compared"};
        QTest::newRow("latest of a subquery")
            << "and 上级部门new.起始日期 = (select max(table1.起始日期) from 上级部门new as table1 where x = y)"
            << L{"起始日期: compared", "起始日期: MAX/MIN"};
        QTest::newRow("earliest") << "SELECT MIN(入职日期) FROM 员工档案" << L{"入职日期: MAX/MIN"};
        QTest::newRow("ordered") << "SELECT ID FROM t ORDER BY 序, 设置日期 DESC" << L{"设置日期: ordered"};
        QTest::newRow("grouped") << "SELECT COUNT(*) FROM t GROUP BY 离职日期" << L{"离职日期: grouped"};
        QTest::newRow("operand added by the code") << " = ?" << L{": built in code"};
        QTest::newRow("a caption of arrows") << ">>" << L{};
        QTest::newRow("operand before, added by the code") << "SELECT ID FROM t WHERE 终止日期 >= " << L{"终止日期: compared", ": built in code"};
        QTest::newRow("a placeholder") << "WHERE %1 < ?" << L{": built in code"};
        QTest::newRow("an order the code adds") << "SELECT ID FROM t ORDER BY" << L{": built in code"};
        QTest::newRow("written, not compared") << "UPDATE t SET 终止日期 = ?, updatedate = ? WHERE ID = ?" << L{};
        QTest::newRow("tested for null") << "WHERE 终止日期 IS NULL AND 离岗日期 IS NOT NULL" << L{};
        QTest::newRow("read") << "SELECT 起始日期, 终止日期 FROM t WHERE ID = ?" << L{};
        QTest::newRow("other columns compared") << "WHERE ID = ? AND 体系ID <> ? ORDER BY 序, ID" << L{};
        QTest::newRow("a caption") << "<< 添加" << L{};
        QTest::newRow("a date column's name in a text") << "SELECT '终止日期 < 明天' FROM t" << L{};
    }
    void theScanFindsADateComparedInSql() {
        QFETCH(QString, sql);
        QFETCH(QStringList, found);
        const QSet<QString> columns = {"终止日期", "起始日期", "结束日期", "开始日期", "updatedate", "注册日期", "入职日期",
                                       "离职日期", "离岗日期", "设置日期"};
        QStringList got;
        for (const Finding& f : DateComparisons(sql, columns)) got << f.column + ": " + f.how;
        QCOMPARE(got, found);
    }

    void theScanFindsADateInTheGuardComparedAsText_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("found");  // column: As
        using L = QStringList;
        QTest::newRow("a field as text")
            << "Sql::UpdateChanged(t, k, {id}, {{QStringLiteral(\"结束日期\"), Sql::As::Text, read.end, end}});" << L{"结束日期: Text"};
        QTest::newRow("a field trimmed, over two lines")
            << "const QList<Sql::Field> f = {\n  {\"起始日期\",\n   Sql::As::Trimmed, a, b}};" << L{"起始日期: Trimmed"};
        QTest::newRow("a field as a date") << "{{QStringLiteral(\"终止日期\"), Sql::As::Date, a, b, Sql::DateValue(b)}}" << L{};
        QTest::newRow("a stamp") << "{QStringLiteral(\"Updatedate\"), Sql::As::Stamp, read.stamp, stamp}" << L{};
        QTest::newRow("a helper whose default is text")
            << "const auto text = [](const char* c, const QString& a, const QString& b, Sql::As as = Sql::As::Text) {\n"
               "    return Sql::Field{QString::fromUtf8(c), as, a, b};\n};\n"
               "Sql::UpdateChanged(t, k, {id}, {text(\"明细科目代号\", a, b), text(\"起始日期\", c, d)});"
            << L{"起始日期: Text"};
        QTest::newRow("a helper given a date") << "const auto f = [](const char* c, Sql::As as = Sql::As::Text) { return 1; };\n"
                                                  "f(\"终止日期\", Sql::As::Date);"
                                               << L{};
        QTest::newRow("a stamp written, no field") << "{{\"CzyDH\", CurrentUserNo}, {\"Updatedate\", Sql::AuditNow()}}" << L{};
        QTest::newRow("a column read") << "SELECT 终止日期 FROM t; Sql::Same(Sql::As::Text, a, b);" << L{};
        QTest::newRow("a comment") << "// {\"终止日期\", Sql::As::Text, a, b}" << L{};
    }
    void theScanFindsADateInTheGuardComparedAsText() {
        QFETCH(QString, code);
        QFETCH(QStringList, found);
        const QSet<QString> columns = {"终止日期", "起始日期", "结束日期", "updatedate"};
        QStringList got;
        for (const GuardSite& s : DateFieldsNotComparedAsDates(code, columns)) got << s.column + ": " + s.as;
        QCOMPARE(got, found);
    }

    // The schema's dates: every DATETIME, and the dates kept as text, never a flag named
    // after a date.
    void theSchemaNamesItsDates() {
        const QSet<QString> columns = SchemaDateColumns();
        for (const char* c : {"终止日期", "起始日期", "离岗日期", "撤消日期", "作废日期", "updatedate", "结束日期", "注册日期", "开始日期"})
            QVERIFY2(columns.contains(QString::fromUtf8(c)), c);
        for (const char* c : {"能否设置日期", "工作时间", "序号", "id"}) QVERIFY2(!columns.contains(QString::fromUtf8(c)), c);
    }

    // ---- the console's sources ----

    // Every statement of the console that compares or orders a stored date does so
    // through Sql::StoredDateSql and is run below over the stored forms; a comparison whose
    // operand the code builds is one of those known.
    void everyStoredDateComparedInSqlIsExercised() {
        const QList<Source> sources = ConsoleSources();
        QVERIFY2(sources.size() > 100, qPrintable("the console's sources are not found under " + SourceRoot()));
        const QSet<QString> dateColumns = SchemaDateColumns();
        QStringList failures;
        QSet<int> usedBuiltIn, usedExercised;
        for (const Source& source : sources) {
            for (const Site& s : SqlDateSites(source, dateColumns)) {
                const QString where = QStringLiteral("%1:%2: %3").arg(s.path).arg(s.line).arg(s.sql.trimmed());
                if (!s.finding.column.isEmpty()) {
                    failures << QStringLiteral("%1 %2 in SQL, not as a date (write it with Sql::StoredDateSql and exercise it here): %3")
                                    .arg(s.finding.column, s.finding.how, where);
                    continue;
                }
                if (s.statement.contains(QLatin1String("StoredDateSql"))) continue;  // the operands are stored dates
                bool known = false;
                for (int k = 0; k < int(std::size(kBuiltInCode)); ++k)
                    if (s.path == QLatin1String(kBuiltInCode[k].path)) {
                        known = true;
                        usedBuiltIn << k;
                    }
                if (!known)
                    failures << QStringLiteral("a comparison whose operand the code builds (a stored date? list its file with the reason): %1")
                                    .arg(where);
            }
            for (const HelperCall& c : StoredDateSqlCalls(source)) {
                bool known = false;
                for (int k = 0; k < int(std::size(kExercised)); ++k)
                    if (source.path == QLatin1String(kExercised[k].path) && c.expression == QString::fromUtf8(kExercised[k].expression)) {
                        known = true;
                        usedExercised << k;
                    }
                if (!known)
                    failures << QStringLiteral("a stored date compared in SQL that no test here runs over the stored forms: %1:%2: %3")
                                    .arg(source.path)
                                    .arg(c.line)
                                    .arg(c.expression);
            }
        }
        for (int k = 0; k < int(std::size(kExercised)); ++k)
            if (!usedExercised.contains(k))
                failures << QStringLiteral("listed as exercised but no longer in the code: %1 %2").arg(kExercised[k].path, kExercised[k].expression);
        for (int k = 0; k < int(std::size(kBuiltInCode)); ++k)
            if (!usedBuiltIn.contains(k))
                qInfo("%s builds no operand of a comparison any more: its line in kBuiltInCode can go", kBuiltInCode[k].path);
        for (const QString& f : failures) qWarning("%s", qPrintable(f));
        QVERIFY2(failures.isEmpty(), "a stored date compared in SQL, unexercised (each is named above)");
    }

    // Every date column a save hands to the guard (Sql::UpdateChanged, Sql::DeleteAsRead)
    // is compared as a date (As::Date, As::DateTime, or As::Stamp for a stamp), never as
    // the text it is stored in: another program's "2001/2/1" is the user's 2001-02-01.
    void everyStoredDateInTheGuardIsComparedAsADate() {
        const QSet<QString> dateColumns = SchemaDateColumns();
        QStringList failures;
        for (const Source& source : ConsoleSources())
            for (const GuardSite& s : DateFieldsNotComparedAsDates(source.text, dateColumns))
                failures << QStringLiteral("%1:%2: %3 As::%4").arg(source.path).arg(s.line).arg(s.column, s.as);
        for (const QString& f : failures) qWarning("a date compared as text by the guard: %s", qPrintable(f));
        QVERIFY2(failures.isEmpty(), "a date compared as text by the guard (each is named above)");
    }

    // ---- the stored forms, in SQL ----

    // The embedded database's reading of a stored date, registered or written with
    // SQLite's own functions, is the one reader's, to the millisecond; Null where that
    // reader finds no date.
    void theSqlReadingIsTheReaders_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QVariant>("stored");
        QList<QVariant> values;
        for (const StoredForm& f : StoredForms()) values << f.stored;
        for (const char* text : {"2020-1-5T", "2020-01-15 10:20:", "2020-01-15 10:20:30.", "0000-01-01", "2020-02-29", "2019-02-29",
                                 "2020-04-31", "2020-13-01", "2020-00-10", "2020-01-00", "2020-1-32", "2020-01-15  10:20",
                                 "2020-01-15T 10:20", "２０２０-01-01", "2020-01-15 10:20:30.1234567", " 2020/1/5\t", "\u30002020-1-5\u3000",
                                 "2020-1-5 24:00", "2020-01-15 23:60", "2020-01-15 23:59:60", "2020/01-15", "20200115", "2020-001-01",
                                 "2020-01-001", "2020-01-15 100:20", "2020.1.5", "2020.1.5 1:2", "2020.1.5 1:2:3.4", "2020-1-5 1:2:3.45a",
                                 "2020-1-5 1:2a", "2020-1-5 1:", "2020-1-5 :2", "2020-1-5x", "2020-1-", "2020-", "2020",
                                 "9999-12-31 23:59:59.999", "1000-1-1", "2020-1-5 10:20:345", "2020-1-5\t10:20", "2020-1-5 T10:20",
                                 "2020-1-5 10 :20", "2020-01-15 10:20:5", "x' OR '1'='1", "2020-01-15'; DROP TABLE t; --"})
            values << QString::fromUtf8(text);
        values << QVariant(qlonglong(20200115)) << QVariant(2020.5);
        for (Through t : {Through::Registered, Through::OwnLibrary, Through::Sealed})
            for (const QVariant& v : values)
                QTest::newRow(qPrintable(QStringLiteral("%1: [%2]").arg(NameOf(t), v.isNull() ? QStringLiteral("null") : v.toString())))
                    << t << v;
    }
    void theSqlReadingIsTheReaders() {
        QFETCH(Through, through);
        QFETCH(QVariant, stored);
        Reach(through);
        TestDb db;
        OtherAdmin(db).Exec("INSERT INTO 岗位信息new (岗位代号, 起始日期) VALUES ('P1', ?)", {stored});
        const QString expected = Canonical(Sql::StoredDateTime(stored));
        // Stored in a column, and bound as a value.
        const QVariant fromColumn = Sql::Scalar("SELECT " + Sql::StoredDateSql("起始日期") + " FROM 岗位信息new");
        const QVariant fromValue = Sql::Scalar("SELECT " + Sql::StoredDateSql("?"), {stored});
        QCOMPARE(fromColumn.isNull(), expected.isEmpty());
        QCOMPARE(fromColumn.toString(), expected);
        QCOMPARE(fromValue.isNull(), expected.isEmpty());
        QCOMPARE(fromValue.toString(), expected);
    }

    // A stored date compared with a day bound as the console binds it: on or after its
    // own day, before the next; no date is never compared true.
    void aStoredDateComparesAsTheDateItNames_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("reads");
        for (Through t : {Through::Registered, Through::OwnLibrary, Through::Sealed, Through::Odbc})
            for (const StoredForm& f : StoredForms())
                if (t != Through::Odbc || IsValueForm(f))
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(f.name, NameOf(t)))) << t << f.stored << f.reads;
    }
    void aStoredDateComparesAsTheDateItNames() {
        QFETCH(Through, through);
        QFETCH(QVariant, stored);
        QFETCH(QDateTime, reads);
        Reach(through);
        TestDb db;
        OtherAdmin(db).Exec("INSERT INTO 岗位信息new (岗位代号, 终止日期) VALUES ('P1', ?)", {stored});
        Connect(db, through);
        const QDate day = reads.isValid() ? reads.date() : QDate(2020, 1, 15);
        const QString date = Sql::StoredDateSql("终止日期"), value = Sql::StoredDateSql("?");
        const auto holds = [&](const QString& op, const QDate& d) {
            return Sql::Exists("SELECT 1 FROM 岗位信息new WHERE " + date + " " + op + " " + value, {Sql::DateValue(d)});
        };
        const bool valid = reads.isValid();
        QCOMPARE(holds(">=", day), valid);
        QCOMPARE(holds("<", day.addDays(1)), valid);
        QCOMPARE(holds("<", day), false);
        QCOMPARE(holds(">=", day.addDays(1)), false);
        QCOMPARE(holds(">", day.addDays(-1)), valid);
        QCOMPARE(holds("<=", day.addDays(-1)), false);
        QCOMPARE(Sql::Exists("SELECT 1 FROM 岗位信息new WHERE " + date + " IS NULL"), !valid);
        // The very moment it names. (The SQLite ODBC driver that stands in for SQL Server
        // compares a DATETIME's text with the moment's: a date stored without its time is
        // not equal to midnight there, as it is on SQL Server.)
        if (valid && through != Through::Odbc) QVERIFY(Sql::Exists("SELECT 1 FROM 岗位信息new WHERE " + date + " = " + value, {Sql::StampValue(reads)}));
    }

    // Dates in several forms ordered and the latest taken as the dates they name: a move
    // on "2010-10-01" comes after one on "2010-9-1".
    void storedDatesOrderAsTheDatesTheyName_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QStringList>("stored");  // in the order of the dates they name
        const QStringList forms = {"2010-09-01", "2010/9/1 0:00:01", "2010-9-1 10:20", "2010.09.30 23:59:59.997",
                                   "2010/10/1", "2010-10-01 00:00:00.001", "2010-10-1T08:00:00", "2011-1-1"};
        for (Through t : {Through::Registered, Through::OwnLibrary, Through::Sealed})
            QTest::newRow(qPrintable(NameOf(t))) << t << forms;
        QTest::newRow("ODBC") << Through::Odbc
                              << QStringList{"2010-09-01", "2010-09-01 10:20:00.000", "2010-09-30 23:59:59.997", "2010-10-01",
                                             "2010-10-01 00:00:00.003", "2011-01-01"};
    }
    void storedDatesOrderAsTheDatesTheyName() {
        QFETCH(Through, through);
        QFETCH(QStringList, stored);
        Reach(through);
        TestDb db;
        OtherAdmin other(db);
        // Stored in another order than the dates', none of them in the order of its text.
        QStringList shuffled = stored;
        std::reverse(shuffled.begin(), shuffled.end());
        std::rotate(shuffled.begin(), shuffled.begin() + 2, shuffled.end());
        for (const QString& s : shuffled) other.Exec("INSERT INTO 上级部门new (职能部门编号, 起始日期) VALUES (?, ?)", {s, s});
        Connect(db, through);
        const QString date = Sql::StoredDateSql("起始日期");
        const QStringList ordered = Sql::List("SELECT 职能部门编号 FROM 上级部门new ORDER BY " + date, {},
                                              [](const Sql::Row& r) { return r.Text(0); });
        QCOMPARE(ordered, stored);
        const QDateTime latest = *Sql::First("SELECT MAX(" + date + ") FROM 上级部门new", {}, [](const Sql::Row& r) { return r.DateTime(0); });
        QCOMPARE(latest, Sql::StoredDateTime(stored.last()));
        const QDateTime earliest = *Sql::First("SELECT MIN(" + date + ") FROM 上级部门new", {}, [](const Sql::Row& r) { return r.DateTime(0); });
        QCOMPARE(earliest, Sql::StoredDateTime(stored.first()));
    }

    // ---- the console's statements over the stored forms ----

    // 专项权限设置's positions of a department: one started on the day (any time of it) and
    // not ended by the next is offered, in whatever form another program stored its dates;
    // a start that names no date offers nothing, an end that names none ends nothing.
    void aPositionIsOfferedByTheDatesItNames_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<bool>("asEnd");  // the form stored as 终止日期 (else as 起始日期)
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("reads");
        for (Through t : {Through::Registered, Through::Sealed, Through::Odbc})
            for (bool asEnd : {false, true})
                for (const StoredForm& f : StoredForms())
                    if (t != Through::Odbc || IsValueForm(f))
                        QTest::newRow(qPrintable(QStringLiteral("%1 %2, %3").arg(asEnd ? "ended" : "started", f.name, NameOf(t))))
                            << t << asEnd << f.stored << f.reads;
    }
    void aPositionIsOfferedByTheDatesItNames() {
        QFETCH(Through, through);
        QFETCH(bool, asEnd);
        QFETCH(QVariant, stored);
        QFETCH(QDateTime, reads);
        Reach(through);
        TestDb db;
        OtherAdmin other(db);
        if (asEnd)
            other.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期, 终止日期) VALUES ('P1', '岗', 'D1', '2000-01-01', ?)",
                       {stored});
        else
            other.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES ('P1', '岗', 'D1', ?)", {stored});
        other.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 起始日期) VALUES ('P2', '别部门岗', 'D2', '2000-01-01')");
        Connect(db, through);
        const QDate day = reads.isValid() ? reads.date() : QDate(2020, 1, 15);
        for (int offset : {-1, 0, 1}) {
            const bool offered = asEnd ? !reads.isValid() || offset < 0 : reads.isValid() && offset >= 0;
            const QList<SpecialRightData::Post> posts = SpecialRightData::LoadCurrentPosts("D1", day.addDays(offset));
            QVERIFY2(posts.size() == (offered ? 1 : 0), qPrintable(QStringLiteral("%1 day(s) after: %2 offered").arg(offset).arg(posts.size())));
            if (offered) QCOMPARE(posts[0].code, QStringLiteral("P1"));
        }
    }

    // 供应商设置's lists: a supplier whose end date (a text on both databases) names a day
    // not later than today is listed under 显示终止 only, whatever its form; one ending
    // later, or with an end date that names no date, is among those in use.
    void aSupplierIsListedByTheDateItsEndNames_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("reads");
        for (Through t : {Through::Registered, Through::Odbc})
            for (const StoredForm& f : StoredForms())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(f.name, NameOf(t)))) << t << f.stored << f.reads;
    }
    void aSupplierIsListedByTheDateItsEndNames() {
        QFETCH(Through, through);
        QFETCH(QVariant, stored);
        QFETCH(QDateTime, reads);
        Reach(through);
        TestDb db;
        OtherAdmin(db).Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期, 结束日期) VALUES ('S1', '甲', '2000-01-01', ?)", {stored});
        Connect(db, through);
        const QDate day = reads.isValid() ? reads.date() : QDate(2020, 1, 15);
        for (int offset : {-1, 0, 1}) {
            const QString today = day.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
            const bool terminated = reads.isValid() && offset >= 0;
            const auto inUse = SupplierData::LoadSuppliers(false, today), ended = SupplierData::LoadSuppliers(true, today);
            QVERIFY2(inUse.size() == (terminated ? 0 : 1) && ended.size() == (terminated ? 1 : 0),
                     qPrintable(QStringLiteral("today %1: %2 in use, %3 ended").arg(today).arg(inUse.size()).arg(ended.size())));
            const SupplierData::Supplier listed = terminated ? ended[0] : inUse[0];
            QCOMPARE(listed.code, QStringLiteral("S1"));
            QCOMPARE(listed.end, stored.toString());  // shown as stored
            QCOMPARE(SupplierData::IsTerminated(listed.end, today), terminated);
        }
    }
};

QTEST_MAIN(TestStoredDateSql)
#include "tst_storeddatesql.moc"
