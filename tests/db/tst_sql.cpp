// Query helpers, transactions, identities and the SQLite stand-ins for T-SQL functions.
// Every test runs three times: with the direct reads and the registered functions of a
// Qt driver that runs on the console's own SQLite; as for a driver that carries a SQLite
// of its own (reads through QtSql, the functions registered through that SQLite's own
// calls, found by name in the driver's library); and as for a driver whose SQLite is
// sealed (reads through QtSql, the functions written with SQLite's own).
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <sqlite3.h>

namespace {
// Another program's connection to the same file.
class OtherConnection {
public:
    explicit OtherConnection(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open a second connection");
    }
    ~OtherConnection() { sqlite3_close(h_); }
    bool Run(const char* sql) { return sqlite3_exec(h_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
private:
    sqlite3* h_ = nullptr;
};
}

Q_DECLARE_METATYPE(Dialect::DriverSqlite)

class TestSql : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() {
        QTest::addColumn<Dialect::DriverSqlite>("driver");
        QTest::newRow("direct") << Dialect::DriverSqlite::Shared;
        QTest::newRow("through QtSql") << Dialect::DriverSqlite::Own;
        QTest::newRow("sealed driver") << Dialect::DriverSqlite::Sealed;
    }
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() {
        QFETCH_GLOBAL(Dialect::DriverSqlite, driver);
        Dialect::OverrideDriverSqlite(driver == Dialect::DriverSqlite::Shared ? std::nullopt : std::optional(driver));
    }
    void cleanupTestCase() { Dialect::OverrideDriverSqlite(std::nullopt); }

    // On this machine Qt's driver runs on the console's own SQLite: the direct paths are
    // taken, unless the test makes the driver's SQLite one of its own.
    void driverSharesTheConsolesSqlite() {
        QFETCH_GLOBAL(Dialect::DriverSqlite, driver);
        const bool direct = driver == Dialect::DriverSqlite::Shared;
        TestDb db;
        QCOMPARE(Dialect::DriverSqliteOf(DbConnection()), driver);
        QCOMPARE(Dialect::DriverSharesSqlite(DbConnection()), direct);
        QCOMPARE(Dialect::DirectSqlite(DbConnection()) != nullptr, direct);
        Dialect::OverrideDriverSqlite(std::nullopt);
        QCOMPARE(Dialect::DriverSqliteOf(DbConnection()), Dialect::DriverSqlite::Shared);
        QVERIFY(!Dialect::DirectSqlite(QSqlDatabase()));
    }

    void boundTextRoundTripsUnchanged_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("injection") << "x' or '1'='1";
        QTest::newRow("semicolon") << "a; DROP TABLE [Group]; --";
        QTest::newRow("quotes") << "O'Brien \"the\" {brace}";
        QTest::newRow("chinese") << "系统管理员组";
        QTest::newRow("blanks") << "  lead and trail  ";
    }
    void boundTextRoundTripsUnchanged() {
        QFETCH(QString, text);
        TestDb db;
        Sql::Execute("INSERT INTO [Group] (GroupID, GroupName) VALUES (?, ?)", {"01", text});
        QCOMPARE(db.Value("SELECT GroupName FROM [Group] WHERE GroupID = ?", {"01"}).toString(), text);
        QVERIFY(Sql::Exists("SELECT 1 FROM [Group] WHERE GroupName = ?", {text}));
        QVERIFY(!Sql::Exists("SELECT 1 FROM [Group] WHERE GroupName = ?", {"x"}));
        QCOMPARE(db.Count("[Group]"), 1);
    }

    void transactionRollsBackUnlessCommitted() {
        TestDb db;
        try {
            Sql::Transaction tx;
            Sql::Execute("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?,?,?)", {"01", "P1", 1});
            Sql::Execute("INSERT INTO no_such_table VALUES (1)");
            tx.Commit();
            QFAIL("the failing statement must throw");
        } catch (const DbError& e) {
            QVERIFY(!e.description.isEmpty());
        }
        QCOMPARE(db.Count("岗位权限设置"), 0);
        {
            Sql::Transaction tx;
            Sql::Execute("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?,?,?)", {"01", "P1", 1});
            tx.Commit();
        }
        QCOMPARE(db.Count("岗位权限设置"), 1);
    }

    void insertReadsIdentityBack() {
        TestDb db;
        // A trigger that inserts into another table must not hand back that table's id.
        db.Exec("INSERT INTO ApplicationModule (ApplicationModuleID) VALUES ('x'), ('y'), ('z')");
        db.Exec("CREATE TRIGGER log_group AFTER INSERT ON [Group] BEGIN "
                "INSERT INTO ApplicationModule (ApplicationModuleID) VALUES (NEW.GroupID); END");
        const qint64 a = Sql::InsertGetId("INSERT INTO [Group] (GroupID, GroupName) VALUES (?, ?)", {"01", "A"}, "UniqueID");
        const qint64 b = Sql::InsertGetId("INSERT INTO [Group] (GroupID, GroupName) VALUES (?, ?)", {"02", "B"}, "UniqueID");
        QCOMPARE(a, 1);
        QCOMPARE(b, 2);
        QCOMPARE(db.Value("SELECT GroupID FROM [Group] WHERE UniqueID = ?", {b}).toString(), QString("02"));
    }

    void insertThatAddsNoRowThrows() {
        TestDb db;
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::InsertGetId("INSERT INTO [Group] (GroupID, GroupName) SELECT GroupID, GroupName"
                                                           " FROM [Group] WHERE GroupID = ?",
                                                           {"none"}, "UniqueID"));
        QCOMPARE(db.Count("[Group]"), 0);
    }

    // What InsertGetId sends: SQLite reads the key with RETURNING; SQL Server runs the insert
    // and SCOPE_IDENTITY() in one batch (no OUTPUT clause: refused on a table with a trigger
    // and unknown before 2005; never @@IDENTITY, which a trigger's insert changes).
    void insertReturningPerDialect_data() {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("idColumn");
        QTest::addColumn<QString>("sqlServer");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("values") << "INSERT INTO t (a, b) VALUES (?, ?)" << "ID"
                                << "INSERT INTO t (a, b) VALUES (?, ?); SELECT CAST(SCOPE_IDENTITY() AS BIGINT)"
                                << "INSERT INTO t (a, b) VALUES (?, ?) RETURNING [ID]";
        QTest::newRow("select") << "insert into t (a) select a from u where b = ?" << "编号"
                                << "insert into t (a) select a from u where b = ?; SELECT CAST(SCOPE_IDENTITY() AS BIGINT)"
                                << "insert into t (a) select a from u where b = ? RETURNING [编号]";
    }
    void insertReturningPerDialect() {
        QFETCH(QString, insert);
        QFETCH(QString, idColumn);
        QTEST(Sql::InsertReturning(insert, idColumn, QSqlDatabase()), "sqlServer");  // not SQLite: the SQL Server form
        TestDb db;
        QTEST(Sql::InsertReturning(insert, idColumn, DbConnection()), "sqlite");
    }

    // "--" starts a comment only outside quoted texts and names.
    void ddlCommentsOutsideQuotesOnly_data() {
        QTest::addColumn<QString>("ddl");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("comment lines and a trailing comment")
            << "-- header\nCREATE TABLE t (a INT) -- the key\nGO\n-- it's a note\nCREATE TABLE u (b INT)\nGO\n"
            << QStringList{"CREATE TABLE t (a INT)", "CREATE TABLE u (b INT)"};
        QTest::newRow("-- inside a text") << "INSERT INTO t (a) VALUES ('a--b') -- note"
                                           << QStringList{"INSERT INTO t (a) VALUES ('a--b')"};
        QTest::newRow("-- after a doubled quote") << "INSERT INTO t (a) VALUES (N'it''s -- kept')\n-- gone"
                                                  << QStringList{"INSERT INTO t (a) VALUES (N'it''s -- kept')"};
        QTest::newRow("-- inside names") << "CREATE TABLE [a--b] (\"c--d\" INT, [e]]--f] INT) --x"
                                         << QStringList{"CREATE TABLE [a--b] (\"c--d\" INT, [e]]--f] INT)"};
        QTest::newRow("a text over two lines") << "INSERT INTO t (a) VALUES ('one\n-- two')"
                                               << QStringList{"INSERT INTO t (a) VALUES ('one\n-- two')"};
    }
    void ddlCommentsOutsideQuotesOnly() {
        QFETCH(QString, ddl);
        QTEST(Dialect::DdlStatements(QSqlDatabase(), ddl), "statements");
    }

    void scriptKeepsDashesInTexts() {
        TestDb db;
        Schema::RunScript(DbConnection(), "-- two groups\nINSERT INTO [Group] (GroupID, GroupName) VALUES ('01', 'A--B') -- first\nGO\n"
                                          "INSERT INTO [Group] (GroupID, GroupName) VALUES ('02', '--')\nGO\n");
        QCOMPARE(db.Value("SELECT GroupName FROM [Group] WHERE GroupID = '01'").toString(), QString("A--B"));
        QCOMPARE(db.Value("SELECT GroupName FROM [Group] WHERE GroupID = '02'").toString(), QString("--"));
    }

    void listMapsRowsNullSafe() {
        TestDb db;
        db.Exec("INSERT INTO [Group] (GroupID, GroupName, FileLevel) VALUES ('01', NULL, 3), ('02', 'B', NULL)");
        struct G { QString id, name; int level; };
        const auto rows = Sql::List("SELECT GroupID, GroupName, FileLevel FROM [Group] WHERE GroupID <> ? ORDER BY GroupID",
                                    {"x' OR '1'='1"}, [](const Sql::Row& r) { return G{r.Text(0), r.Text(1), r.Int(2)}; });
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, QString());
        QCOMPARE(rows[0].level, 3);
        QCOMPARE(rows[1].level, 0);
        const auto none = Sql::First("SELECT GroupID FROM [Group] WHERE GroupID = ?", {"zz"}, [](const Sql::Row& r) { return r.Text(0); });
        QVERIFY(!none.has_value());
    }

    // A flag column read as stored: numbers and booleans as they are, texts as written.
    void rowReadsFlagsOfEveryForm_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("integer 1") << "1" << true;
        QTest::newRow("integer 0") << "0" << false;
        QTest::newRow("integer -1") << "-1" << true;
        QTest::newRow("real 0.0") << "0.0" << false;
        QTest::newRow("real 0.5") << "0.5" << true;
        QTest::newRow("null") << "NULL" << false;
        QTest::newRow("text 1") << "'1'" << true;
        QTest::newRow("text 0 with blanks") << "' 0 '" << false;
        QTest::newRow("text true") << "'true'" << true;
        QTest::newRow("text 是") << "'是'" << true;
        QTest::newRow("text 否") << "'否'" << false;
        QTest::newRow("empty text") << "''" << false;
    }
    void rowReadsFlagsOfEveryForm() {
        QFETCH(QString, value);
        TestDb db;
        const auto f = Sql::First("SELECT " + value, {}, [](const Sql::Row& r) { return r.Flag(0); });
        QTEST(*f, "expected");
    }

    void rowReadsDatesOfEitherForm_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("date") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("date-time") << "2024-03-05 10:20:30" << QDate(2024, 3, 5);
        QTest::newRow("slashes") << "2024/03/05 10:20:30" << QDate(2024, 3, 5);
        QTest::newRow("short") << "2024-3-5" << QDate(2024, 3, 5);
        QTest::newRow("not a date") << "abc" << QDate();
    }
    void rowReadsDatesOfEitherForm() {
        QFETCH(QString, stored);
        QFETCH(QDate, expected);
        TestDb db;
        const auto d = Sql::First("SELECT ?", {stored}, [](const Sql::Row& r) { return r.Date(0); });
        QCOMPARE(*d, expected);
    }

    void tsqlFunctionsOnSqlite_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("LEN ignores trailing blanks") << "LEN('ab  ')" << QVariantList() << QVariant(2);
        QTest::newRow("LEN keeps leading blanks") << "LEN('  ab')" << QVariantList() << QVariant(4);
        QTest::newRow("LEN of chinese") << "LEN('管理处')" << QVariantList() << QVariant(3);
        QTest::newRow("LEN of null") << "LEN(NULL)" << QVariantList() << QVariant();
        QTest::newRow("COALESCE null") << "COALESCE(NULL, 'x')" << QVariantList() << QVariant("x");
        QTest::newRow("CHARINDEX found") << "CHARINDEX('c', 'abcd')" << QVariantList() << QVariant(3);
        QTest::newRow("CHARINDEX absent") << "CHARINDEX('z', 'abcd')" << QVariantList() << QVariant(0);
        QTest::newRow("CHARINDEX ignores case") << "CHARINDEX('C', 'abcd')" << QVariantList() << QVariant(3);
        QTest::newRow("CHARINDEX of null") << "CHARINDEX(NULL, 'abcd')" << QVariantList() << QVariant();
        QTest::newRow("lower case, a blank before the bracket") << "len ('a b  ')" << QVariantList() << QVariant(3);
        QTest::newRow("calls inside calls") << "LEN(CHARINDEX('b', 'abc') || 'x ')" << QVariantList() << QVariant(2);
        QTest::newRow("brackets and commas inside a text") << "CHARINDEX(',', 'a(b,c)')" << QVariantList() << QVariant(4);
        QTest::newRow("a call's name inside a text") << "'LEN(x)' || LEN('ab ')" << QVariantList() << QVariant("LEN(x)2");
        QTest::newRow("a call's name inside a quoted name") << "(SELECT \"LEN(\" FROM (SELECT 5 AS \"LEN(\"))" << QVariantList() << QVariant(5);
        // Bound values stay in their places: the first is sought in the second.
        QTest::newRow("CHARINDEX of bound values") << "CHARINDEX(?, ?)" << QVariantList{"b", "abc"} << QVariant(2);
        QTest::newRow("bound values around a CHARINDEX")
            << "LEN(?) || CHARINDEX(?, ?) || LEN(?)" << QVariantList{"a ", "c", "abc", "xyz"} << QVariant("133");
        QTest::newRow("LEN of bound values") << "LEN(?) * 10 + LEN(?)" << QVariantList{"ab ", "abc"} << QVariant(23);
        // Letters beyond ASCII match whatever their case, as on SQL Server.
        QTest::newRow("CHARINDEX of an accented capital") << "CHARINDEX(?, ?)" << QVariantList{"É", "café"} << QVariant(4);
        QTest::newRow("CHARINDEX of a full-width capital") << "CHARINDEX(?, ?)" << QVariantList{"Ａ", "编号ａ1"} << QVariant(3);
        QTest::newRow("CHARINDEX of written accented text") << "CHARINDEX('CAFÉ', 'le café')" << QVariantList() << QVariant(4);
        // Comments between a function's name and its bracket.
        QTest::newRow("a comment before LEN's bracket") << "LEN /* the code */ ('ab ')" << QVariantList() << QVariant(2);
        QTest::newRow("a line comment before LEN's bracket") << "LEN -- the code\n ('ab ')" << QVariantList() << QVariant(2);
        QTest::newRow("a comment before GETDATE's bracket") << "LEN(GETDATE /* now */ ())" << QVariantList() << QVariant(19);
        QTest::newRow("a comment before CHARINDEX's bracket") << "CHARINDEX/**/(?, 'abcd')" << QVariantList{"C"} << QVariant(3);
    }
    void tsqlFunctionsOnSqlite() {
        QFETCH_GLOBAL(Dialect::DriverSqlite, driver);
        QFETCH(QString, expr);
        QFETCH(QVariantList, params);
        QFETCH(QVariant, expected);
        TestDb db;
        // A sealed SQLite cannot be given CHARINDEX, and its own functions match other
        // cases in ASCII only: a call fails there rather than give a wrong position.
        if (driver == Dialect::DriverSqlite::Sealed && expr.contains("CHARINDEX")) {
            try {
                Sql::Scalar("SELECT " + expr, params);
                QFAIL("CHARINDEX must fail on a sealed driver");
            } catch (const DbError& e) {
                QVERIFY2(e.description.contains("no such function: CHARINDEX"), qPrintable(e.description));
            }
            return;
        }
        const QVariant v = Sql::Scalar("SELECT " + expr, params);
        if (expected.isNull()) QVERIFY(v.isNull());
        else QCOMPARE(v.toString(), expected.toString());
    }

    void orderByLengthThenCode() {
        TestDb db;
        for (const char* c : {"10", "9", "100", "2"})
            Sql::Execute("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称) VALUES (?, ?)", {c, c});
        QStringList got;
        auto q = Sql::Query("SELECT 岗位属性 FROM 岗位属性 ORDER BY LEN(岗位属性), 岗位属性");
        while (q.next()) got << q.value(0).toString();
        QCOMPARE(got, (QStringList{"2", "9", "10", "100"}));
    }

    void getDateIsCurrent() {
        TestDb db;
        const QString now = Sql::Scalar("SELECT GETDATE()").toString();
        QCOMPARE(now.left(10), QDate::currentDate().toString("yyyy-MM-dd"));
    }

    // The direct read of the embedded database binds and reads every value as a
    // QSqlQuery on the same connection does: each bound value is stored with the same
    // type and text, and each typed read gives the same answer. A text that another
    // program stored need not be valid UTF-8 ("stored": the bound bytes are stored as a
    // text); it too reads as QSqlQuery reads it.
    void readerAgreesWithQuery_data() {
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<bool>("stored");
        QTest::newRow("null text") << Sql::NullText() << false;
        QTest::newRow("null QString") << QVariant(QString()) << false;
        QTest::newRow("invalid") << QVariant() << false;
        QTest::newRow("empty text") << QVariant(QString("")) << false;
        QTest::newRow("chinese") << QVariant(QString("会计科目 管理处")) << false;
        QTest::newRow("number text") << QVariant(QString(" 12.5 ")) << false;
        QTest::newRow("int") << QVariant(-7) << false;
        QTest::newRow("bool") << QVariant(true) << false;
        QTest::newRow("long long") << QVariant(qlonglong(9007199254740993LL)) << false;
        QTest::newRow("uint") << QVariant(4000000000u) << false;
        QTest::newRow("ulonglong") << QVariant(qulonglong(18446744073709551615ULL)) << false;
        QTest::newRow("double") << QVariant(2.675) << false;
        QTest::newRow("negative double") << QVariant(-0.5) << false;
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << false;
        QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << false;
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7))) << false;
        QTest::newRow("time") << QVariant(QTime(8, 5, 3)) << false;
        QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3)) << false;
        QTest::newRow("empty bytes") << QVariant(QByteArray("")) << false;
        QTest::newRow("true text") << QVariant(QString("是")) << false;
        QTest::newRow("stored chinese") << QVariant(QByteArray("\xE4\xB8\xAD\xE6\x96\x87")) << true;
        QTest::newRow("stored latin-1") << QVariant(QByteArray("\xA9" "2024")) << true;
        QTest::newRow("stored name cut in its last character") << QVariant(QByteArray("\xE4\xB8\xAD\xE6\x96")) << true;
        QTest::newRow("stored lead byte alone") << QVariant(QByteArray("a\xC3" "b")) << true;
        QTest::newRow("stored overlong") << QVariant(QByteArray("\xC0\xAF" "1")) << true;
        QTest::newRow("stored surrogate") << QVariant(QByteArray("\xED\xA0\x80" "x")) << true;
        QTest::newRow("stored beyond unicode") << QVariant(QByteArray("\xF7\xBF\xBF\xBF")) << true;
        QTest::newRow("stored U+FFFF") << QVariant(QByteArray("\xEF\xBF\xBF" "1")) << true;
        QTest::newRow("stored U+FFFD") << QVariant(QByteArray("\xEF\xBF\xBD")) << true;
        QTest::newRow("stored four bytes") << QVariant(QByteArray("\xF0\x9F\x98\x80 1")) << true;
        QTest::newRow("stored byte order mark") << QVariant(QByteArray("\xEF\xBB\xBF" "12")) << true;
        QTest::newRow("stored nul inside") << QVariant(QByteArray("1\0\xA9", 3)) << true;
    }
    void readerAgreesWithQuery() {
        QFETCH(QVariant, bound);
        QFETCH(bool, stored);
        TestDb db;
        const QString sql = stored ? "SELECT CAST(? AS TEXT), typeof(CAST(? AS TEXT))" : "SELECT ?, typeof(?)";
        QSqlQuery q = Sql::Query(sql, {bound, bound});
        QVERIFY(q.next());
        const Sql::Row expected(q);
        Sql::Reader r(sql, {bound, bound});
        QVERIFY(r.Next());
        const Sql::Row got = r.Current();
        QCOMPARE(got.Text(1), expected.Text(1));  // stored with the same type
        QCOMPARE(got.Value(0), expected.Value(0));
        QCOMPARE(got.Value(0).metaType(), expected.Value(0).metaType());
        QCOMPARE(got.IsNull(0), expected.IsNull(0));
        QCOMPARE(got.Text(0), expected.Text(0));
        QCOMPARE(got.Int(0), expected.Int(0));
        QCOMPARE(got.Long(0), expected.Long(0));
        QCOMPARE(got.Double(0), expected.Double(0));
        QCOMPARE(got.Flag(0), expected.Flag(0));
        QCOMPARE(got.DateTime(0), expected.DateTime(0));
        // A text cell's stored bytes, as SQLite gives them as a blob, where the cell is read
        // directly; nothing for any other cell, and nothing from a row of Qt's driver.
        QFETCH_GLOBAL(Dialect::DriverSqlite, driver);
        const std::optional<QByteArrayView> bytes = got.StoredText(0);
        QCOMPARE(bytes.has_value(), driver == Dialect::DriverSqlite::Shared && got.Text(1) == "text");
        if (bytes)
            QCOMPARE(bytes->toByteArray(),
                     Sql::Scalar(stored ? "SELECT CAST(CAST(? AS TEXT) AS BLOB)" : "SELECT CAST(? AS BLOB)", {bound}).toByteArray());
        QVERIFY(!expected.StoredText(0));
        QVERIFY(!r.Next());
    }

    // A prepared statement stores every value as a QSqlQuery on the same connection does
    // (the same stored type and text), run after run.
    void preparedStoresAsQuery_data() { readerAgreesWithQuery_data(); }
    void preparedStoresAsQuery() {
        QFETCH(QVariant, bound);
        TestDb db;
        db.Exec("CREATE TABLE bound (k INTEGER, v)");
        Sql::Execute("INSERT INTO bound (k, v) VALUES (?, ?)", {1, bound});
        Sql::Prepared p("INSERT INTO bound (k, v) VALUES (?, ?)");
        p.Run({2, bound});
        p.Run({3, bound});
        QCOMPARE(p.Affected(), 2);
        // The stored type and the stored value as SQL text, of each run and of QSqlQuery's.
        const QString read = "SELECT typeof(v) || ' ' || quote(v) FROM bound WHERE k = ?";
        for (int k : {2, 3}) QCOMPARE(db.Value(read, {k}).toString(), db.Value(read, {1}).toString());
    }

    // Each failed run throws with the database's own words and writes nothing; the
    // statement serves the next run. Rows a trigger writes are not counted as the
    // statement's own.
    void preparedRunsThrowAndCountTheirOwnRows() {
        TestDb db;
        db.Exec("CREATE TABLE coded (code TEXT NOT NULL UNIQUE, name TEXT)");
        db.Exec("CREATE TABLE logged (code TEXT)");
        db.Exec("CREATE TRIGGER log_coded AFTER UPDATE ON coded BEGIN "
                "INSERT INTO logged (code) VALUES (NEW.code); INSERT INTO logged (code) VALUES (OLD.code); END");
        Sql::Prepared insert("INSERT INTO coded (code, name) VALUES (?, ?)");
        insert.Run({"A", "甲"});
        const QList<std::pair<QVariantList, QString>> failures{
            {{"A", "again"}, "UNIQUE"},
            {{Sql::NullText(), "none"}, "NOT NULL"},
        };
        for (const auto& [params, words] : failures) {
            try {
                insert.Run(params);
                QFAIL(qPrintable("the run must throw: " + words));
            } catch (const DbError& e) {
                QVERIFY2(e.description.contains(words, Qt::CaseInsensitive), qPrintable(e.description));
            }
        }
        if (Dialect::DirectSqlite(DbConnection())) {
            // On the connection's own handle a run with too few or too many values is refused.
            QVERIFY_THROWS_EXCEPTION(DbError, insert.Run({"B"}));
            QVERIFY_THROWS_EXCEPTION(DbError, insert.Run({"B", "b", "c"}));
        }
        insert.Run({"B", "乙"});
        QCOMPARE(insert.Affected(), 2);
        QCOMPARE(db.Count("coded"), 2);
        Sql::Prepared rename("UPDATE coded SET name = ? WHERE code = ?");
        rename.Run({"丙", "B"});
        rename.Run({"丁", "none"});
        QCOMPARE(rename.Affected(), 1);
        QCOMPARE(db.Count("logged"), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::Prepared("INSERT INTO missing_table VALUES (?)"));
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::Prepared("INSERT INTO coded (code) VALUES (?); DELETE FROM coded"));
    }

    void readerStepsEveryRowInOrder() {
        TestDb db;
        for (int k = 0; k < 300; ++k)
            Sql::Execute("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称) VALUES (?, ?)", {QString::number(k), QString("名%1").arg(k)});
        Sql::Reader r("SELECT 岗位属性, 岗位属性名称 FROM 岗位属性 WHERE 岗位属性名称 LIKE ? ORDER BY LEN(岗位属性), 岗位属性", {"名%"});
        int n = 0;
        while (r.Next()) {
            QCOMPARE(r.Current().Int(0), n);
            QCOMPARE(r.Current().Text(1), QString("名%1").arg(n));
            ++n;
        }
        QCOMPARE(n, 300);
        QVERIFY(!r.Next());
        // The statement is done with: a write and its commit on the connection go through.
        Sql::Transaction tx;
        Sql::Execute("DELETE FROM 岗位属性");
        tx.Commit();
        QCOMPARE(db.Count("岗位属性"), 0);
    }

    // Each failure is thrown, with the database's own words where it has them; a failure
    // after some rows is never taken for the end of the rows.
    void readerFailuresThrow_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("rowsFirst");
        QTest::addColumn<QString>("words");
        QTest::newRow("no such table") << "SELECT x FROM missing_table" << QVariantList() << 0 << "missing_table";
        QTest::newRow("syntax") << "SELEC 1" << QVariantList() << 0 << "syntax";
        QTest::newRow("too few values") << "SELECT ?, ?" << QVariantList{1} << 0 << "Parameter count mismatch";
        QTest::newRow("too many values") << "SELECT ?" << QVariantList{1, 2} << 0 << "Parameter count mismatch";
        QTest::newRow("two statements") << "SELECT 1; DELETE FROM [Group]" << QVariantList() << 0 << "multiple statements";
        QTest::newRow("empty") << "  " << QVariantList() << 0 << "No query";
        QTest::newRow("fails at the third row")
            << "SELECT abs(v) FROM (SELECT 1 AS v UNION ALL SELECT 2 UNION ALL SELECT ? ORDER BY 1 DESC)"
            << QVariantList{QVariant(qlonglong(std::numeric_limits<qint64>::min()))} << 2 << "overflow";
    }
    void readerFailuresThrow() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(int, rowsFirst);
        QFETCH(QString, words);
        TestDb db;
        int rows = 0;
        try {
            Sql::Reader r(sql, params);
            while (r.Next()) ++rows;
            QFAIL("the read must throw");
        } catch (const DbError& e) {
            QVERIFY2(e.description.contains(words, Qt::CaseInsensitive), qPrintable(e.description));
        }
        QCOMPARE(rows, rowsFirst);
        QCOMPARE(Sql::Scalar("SELECT 1").toInt(), 1);  // the connection still serves
    }

    // A read that cannot start, here because another program holds the file's write
    // lock, throws when the reader is made, before its caller has changed anything.
    void readerThatCannotStartThrowsWhenMade() {
        TestDb db;
        sqlite3_busy_timeout(SharedSqlite(), 0);  // no waiting for the lock
        OtherConnection other(db.path());
        QVERIFY(other.Run("BEGIN EXCLUSIVE"));
        try {
            Sql::Reader r("SELECT GroupID FROM [Group]");
            QFAIL("making the reader must throw");
        } catch (const DbError& e) {
            QVERIFY2(e.description.contains("locked"), qPrintable(e.description));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::List("SELECT GroupID FROM [Group]", {}, [](const Sql::Row& r) { return r.Text(0); }));
        QVERIFY(other.Run("ROLLBACK"));
        Sql::Reader r("SELECT COUNT(*) FROM [Group]");
        QVERIFY(r.Next());
        QCOMPARE(r.Current().Int(0), 0);
        QVERIFY(!r.Next());
    }

    void failingStatementThrowsWithDescription() {
        TestDb db;
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::Execute("SELECT * FROM missing_table"));
    }
};

QTEST_MAIN(TestSql)
#include "tst_sql.moc"
