// Query helpers, transactions, identities and the SQLite stand-ins for T-SQL functions.
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/Sql.h"

class TestSql : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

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
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("LEN ignores trailing blanks") << "LEN('ab  ')" << QVariant(2);
        QTest::newRow("LEN keeps leading blanks") << "LEN('  ab')" << QVariant(4);
        QTest::newRow("LEN of chinese") << "LEN('管理处')" << QVariant(3);
        QTest::newRow("LEN of null") << "LEN(NULL)" << QVariant();
        QTest::newRow("COALESCE null") << "COALESCE(NULL, 'x')" << QVariant("x");
        QTest::newRow("CHARINDEX found") << "CHARINDEX('c', 'abcd')" << QVariant(3);
        QTest::newRow("CHARINDEX absent") << "CHARINDEX('z', 'abcd')" << QVariant(0);
    }
    void tsqlFunctionsOnSqlite() {
        QFETCH(QString, expr);
        QFETCH(QVariant, expected);
        TestDb db;
        const QVariant v = Sql::Scalar("SELECT " + expr);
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

    void failingStatementThrowsWithDescription() {
        TestDb db;
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::Execute("SELECT * FROM missing_table"));
    }
};

QTEST_MAIN(TestSql)
#include "tst_sql.moc"
