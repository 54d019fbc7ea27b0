// Query helpers, transactions, identities and the SQLite stand-ins for T-SQL functions.
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Dialect.h"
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

    void insertReturningPerDialect() {
        QSqlDatabase none;  // not SQLite: the SQL Server form
        QCOMPARE(Sql::InsertReturning("INSERT INTO t (a, b) VALUES (?, ?)", "ID", none),
                 QString("INSERT INTO t (a, b) OUTPUT INSERTED.[ID] VALUES (?, ?)"));
        QCOMPARE(Sql::InsertReturning("insert into t (a) select a from u", "编号", none),
                 QString("insert into t (a) OUTPUT INSERTED.[编号] select a from u"));
        TestDb db;
        QCOMPARE(Sql::InsertReturning("INSERT INTO t (a) VALUES (?)", "ID", DbConnection()),
                 QString("INSERT INTO t (a) VALUES (?) RETURNING [ID]"));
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
