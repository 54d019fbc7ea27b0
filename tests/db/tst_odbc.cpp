// Statements through ODBC, with the SQLite ODBC driver standing in for SQL Server: a
// failure is read from every diagnostic record on the statement's or the connection's
// handle, every statement of the console gets a query time-out of the busy wait, and the
// lock time-out goes to SQL Server only.
#include "KindName.h"
#include "DatabaseHeld.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "common/Settings.h"
#include "db/Connection.h"
#include "db/Odbc.h"
#include "db/Sql.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

Q_DECLARE_METATYPE(QList<SQLLEN>)

namespace {
// A call on an ODBC statement as the driver manager received it.
struct StatementCall {
    SQLHSTMT statement;
    bool execute;     // SQLExecute; else a query time-out set, of seconds
    SQLULEN seconds;
};
// Every such call of the run, in order (kept past the end of the program's statics).
QList<StatementCall>& Calls() {
    static auto* calls = new QList<StatementCall>;
    return *calls;
}
template <class Call> Call DriverManagers(const char* name) {
    Call call = reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
    if (!call) qFatal("no %s in the ODBC driver manager", name);
    return call;
}
void NoteTimeout(SQLHSTMT h, SQLINTEGER attribute, SQLPOINTER value) {
    if (attribute == SQL_ATTR_QUERY_TIMEOUT) Calls() << StatementCall{h, false, reinterpret_cast<SQLULEN>(value)};
}
}

namespace {
// A table's trigger on SQL Server that does not set NOCOUNT: the counts of its own
// statements come as results before the statement's own. Given here for the next
// statement executed: each count stands as a result of its own in front of the real one.
QList<SQLLEN>& TriggerCounts() {
    static auto* counts = new QList<SQLLEN>;
    return *counts;
}
SQLHSTMT triggered = nullptr;
}

extern "C" SQLRETURN SQL_API SQLRowCount(SQLHSTMT h, SQLLEN* count) {
    static const auto next = DriverManagers<decltype(&SQLRowCount)>("SQLRowCount");
    if (h == triggered && !TriggerCounts().isEmpty()) {
        *count = TriggerCounts().first();
        return SQL_SUCCESS;
    }
    return next(h, count);
}
extern "C" SQLRETURN SQL_API SQLMoreResults(SQLHSTMT h) {
    static const auto next = DriverManagers<decltype(&SQLMoreResults)>("SQLMoreResults");
    if (h == triggered && !TriggerCounts().isEmpty()) {
        TriggerCounts().removeFirst();
        return SQL_SUCCESS;
    }
    return next(h);
}

// The program's own SQLSetStmtAttr(W) and SQLExecute stand before the driver manager's,
// for the console and for Qt's ODBC driver alike: each call is noted, then passed on.
extern "C" SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT h, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
    static const auto next = DriverManagers<decltype(&SQLSetStmtAttr)>("SQLSetStmtAttr");
    NoteTimeout(h, attribute, value);
    return next(h, attribute, value, length);
}
extern "C" SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT h, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
    static const auto next = DriverManagers<decltype(&SQLSetStmtAttrW)>("SQLSetStmtAttrW");
    NoteTimeout(h, attribute, value);
    return next(h, attribute, value, length);
}
extern "C" SQLRETURN SQL_API SQLExecute(SQLHSTMT h) {
    static const auto next = DriverManagers<decltype(&SQLExecute)>("SQLExecute");
    Calls() << StatementCall{h, true, 0};
    if (!TriggerCounts().isEmpty() && !triggered) triggered = h;
    return next(h);
}

namespace {

// The test database through ODBC on a connection of its own, whose driver gives up on a
// held database after a short wait (the SQLite ODBC driver's own "Timeout", in ms).
class OdbcDb {
public:
    explicit OdbcDb(const TestDb& db) {
        QSqlDatabase c = QSqlDatabase::addDatabase("QODBC", kName);
        c.setDatabaseName("DRIVER=SQLite3;DATABASE=" + ConnStr::OdbcQuote(db.path()) + ";Timeout=" +
                          QString::number(DatabaseHeld::kWait));
        if (!c.open()) qFatal("cannot open the test database through ODBC");
    }
    ~OdbcDb() {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(kName, false); }
private:
    static constexpr char kName[] = "odbc";
};

QList<int> Natives(const QList<DbError::OdbcRecord>& records) {
    QList<int> out;
    for (const DbError::OdbcRecord& r : records) out << r.native;
    return out;
}
QStringList States(const QList<DbError::OdbcRecord>& records) {
    QStringList out;
    for (const DbError::OdbcRecord& r : records) out << r.state;
    return out;
}

// Every way the console runs a statement on its connection.
const QList<QPair<QString, std::function<void()>>>& Statements() {
    static const QList<QPair<QString, std::function<void()>>> all{
        {"Execute", [] { Sql::Execute("UPDATE [Group] SET GroupName = ? WHERE GroupID = ?", {"x", "01"}); }},
        {"Scalar", [] { Sql::Scalar("SELECT COUNT(*) FROM [Group] WHERE GroupID = ?", {"01"}); }},
        {"Rows", [] { Sql::Rows("SELECT GroupID FROM [Group]"); }},
        {"List", [] { Sql::List("SELECT GroupID FROM [Group]", {}, [](const Sql::Row& r) { return r.Text(0); }); }},
        {"Prepared, run twice", [] {
             Sql::Prepared p("INSERT INTO [Group] (GroupID) VALUES (?)");
             p.Run({"02"});
             p.Run({"03"});
         }},
        {"Transaction", [] {
             Sql::Transaction tx;
             Sql::Execute("DELETE FROM [Group] WHERE GroupID = ?", {"01"});
             Sql::Execute("INSERT INTO [Group] (GroupID) VALUES (?)", {"04"});
             tx.Commit();
         }},
    };
    return all;
}
}

class TestOdbc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { SetBusyWait(5000); }

    // A failed statement leaves its diagnostic records on its handle after Qt's driver
    // has read them for its own error: the console reads them all from there. The error
    // keeps the database's own words and number. (The SQLite ODBC driver reports SQLite's
    // own codes under the general SQLSTATE, which say nothing of SQL Server's: a held
    // database through it is no busy one. The SQLSTATEs are ODBC 2's, which Qt's ODBC
    // driver asks for: S1000 for HY000.)
    void failedStatementRecordsAreRead_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QList<int>>("natives");
        QTest::addColumn<QString>("words");
        const QList<int> constraint{SQLITE_CONSTRAINT}, error{SQLITE_ERROR}, busy{SQLITE_BUSY};
        QTest::newRow("null in a column that needs a value")
            << "INSERT INTO [Group] (GroupID) VALUES (NULL)" << false << constraint << "NOT NULL constraint failed";
        QTest::newRow("key taken") << "INSERT INTO [Group] (UniqueID, GroupID) VALUES (1, 'x')" << false << constraint
                                   << "UNIQUE constraint failed";
        QTest::newRow("no such table, at the prepare") << "SELECT x FROM NoSuchTable" << false << error << "no such table";
        QTest::newRow("database held by another program")
            << "INSERT INTO [Group] (GroupID) VALUES ('02')" << true << busy << "database is locked";
    }
    void failedStatementRecordsAreRead() {
        QFETCH(QString, sql);
        QFETCH(bool, held);
        QFETCH(QList<int>, natives);
        QFETCH(QString, words);
        TestDb db;
        db.Exec("INSERT INTO [Group] (UniqueID, GroupID) VALUES (1, '01')");
        OdbcDb odbc(db);
        std::optional<DatabaseHeld> holder;
        if (held) holder.emplace(db);

        QSqlQuery q(odbc.Db());
        QVERIFY(!(q.prepare(sql) && q.exec()));
        const QList<DbError::OdbcRecord> records = Odbc::StatementRecords(q);
        QCOMPARE(Natives(records), natives);
        QCOMPARE(States(records), QStringList(natives.size(), "S1000"));
        QVERIFY2(records.last().text.contains(words), qPrintable(records.last().text));
        // Read again, they are still there: reading them changes nothing.
        QCOMPARE(Natives(Odbc::StatementRecords(q)), natives);

        try {
            Sql::Execute(sql, {}, odbc.Db());
            QFAIL("the statement must fail");
        } catch (const DbError& e) {
            QCOMPARE(e.number, QString::number(natives.last()));
            QVERIFY2(e.description.contains(words), qPrintable(e.description));
            QCOMPARE(KindName(e.kind), QString("other"));
        }
        holder.reset();
        QCOMPARE(db.Count("[Group]"), 1);
    }

    // A commit refused through ODBC leaves its records on the connection's handle, where
    // the console reads them before the rollback; the transaction is rolled back (none of
    // its writes is kept) and the connection commits again once the reader has gone.
    void refusedCommitIsReadFromTheConnection() {
        TestDb db;
        OdbcDb odbc(db);
        {
            DatabaseRead reader(db);
            QSqlDatabase c = odbc.Db();
            QVERIFY(c.transaction());
            QVERIFY(QSqlQuery(c).exec("INSERT INTO [Group] (GroupID) VALUES ('01')"));
            QVERIFY(!c.commit());
            const QList<DbError::OdbcRecord> records = Odbc::ConnectionRecords(c);
            QCOMPARE(Natives(records), QList<int>{SQLITE_BUSY});
            QVERIFY2(records.last().text.contains("database is locked"), qPrintable(records.last().text));
            QVERIFY(c.rollback());

            try {
                Sql::Transaction tx(c);
                Sql::Execute("INSERT INTO [Group] (GroupID) VALUES (?)", {"02"}, c);
                tx.Commit();
                QFAIL("the commit must fail");
            } catch (const DbError& e) {
                QCOMPARE(e.number, QString::number(SQLITE_BUSY));
                QVERIFY2(e.description.contains("database is locked"), qPrintable(e.description));
            }
        }
        QCOMPARE(db.Count("[Group]"), 0);
        Sql::Transaction tx(odbc.Db());
        Sql::Execute("INSERT INTO [Group] (GroupID) VALUES (?)", {"03"}, odbc.Db());
        tx.Commit();
        QCOMPARE(db.Count("[Group]"), 1);
    }

    // Every way the console runs a statement through ODBC gives it a query time-out of the
    // busy wait, rounded up to whole seconds, after its prepare and before every run.
    void everyStatementGetsTheQueryTimeout_data() {
        QTest::addColumn<int>("statement");
        for (int i = 0; i < Statements().size(); ++i) QTest::newRow(qPrintable(Statements()[i].first)) << i;
    }
    void everyStatementGetsTheQueryTimeout() {
        QFETCH(int, statement);
        TestDb db;
        db.Exec("INSERT INTO [Group] (GroupID) VALUES ('01')");
        ConnectThroughOdbc(db);
        if (QTest::currentTestFailed()) return;
        SetBusyWait(2500);
        Calls().clear();
        Statements()[statement].second();
        QMap<SQLHSTMT, SQLULEN> timeoutOf;
        int runs = 0;
        for (const StatementCall& call : Calls()) {
            if (!call.execute) {
                timeoutOf[call.statement] = call.seconds;
                continue;
            }
            ++runs;
            QVERIFY2(timeoutOf.contains(call.statement), "a statement ran without a query time-out");
            QCOMPARE(timeoutOf[call.statement], SQLULEN(3));
        }
        QVERIFY(runs > 0);
    }

    // The query time-out for a wait: whole seconds, rounded up, never none (0 would be no
    // limit at all).
    void queryTimeoutSeconds_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("seconds");
        QTest::newRow("the usual five seconds") << 5000 << 5;
        QTest::newRow("a little over") << 5001 << 6;
        QTest::newRow("a little under") << 4001 << 5;
        QTest::newRow("under a second") << 30 << 1;
        QTest::newRow("no wait") << 0 << 1;
    }
    void queryTimeoutSeconds() {
        QFETCH(int, ms);
        QTEST(Odbc::QueryTimeoutSeconds(ms), "seconds");
    }

    // A statement's rows are its own: the counts a table's trigger sends before them (on
    // SQL Server, a trigger without NOCOUNT) are stepped past, so an update that wrote
    // its row is not taken for one that found none, nor the other way round.
    void rowCountsAreTheStatementsOwn_data() {
        QTest::addColumn<QList<SQLLEN>>("trigger");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("rows");
        QTest::newRow("no trigger") << QList<SQLLEN>{} << "01" << 1;
        QTest::newRow("a trigger wrote nothing, the row written") << QList<SQLLEN>{0} << "01" << 1;
        QTest::newRow("a trigger wrote 3 rows, none matched") << QList<SQLLEN>{3} << "99" << 0;
        QTest::newRow("two trigger statements, the row written") << QList<SQLLEN>{0, 7} << "01" << 1;
    }
    void rowCountsAreTheStatementsOwn() {
        QFETCH(QList<SQLLEN>, trigger);
        QFETCH(QString, where);
        QFETCH(int, rows);
        TestDb db;
        db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', 'a')");
        ConnectThroughOdbc(db);
        TriggerCounts() = trigger;
        triggered = nullptr;
        const int n = Sql::Execute("UPDATE [Group] SET GroupName = ? WHERE GroupID = ?", {"b", where});
        triggered = nullptr;
        QVERIFY(TriggerCounts().isEmpty());
        QCOMPARE(n, rows);
    }

    // The lock time-out is SQL Server's own statement: sent to SQL Server only, never to
    // another database behind ODBC (the SQLite ODBC driver reports no kind Qt knows).
    void lockTimeoutGoesToSqlServerOnly_data() {
        QTest::addColumn<int>("dbms");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("statement");
        QTest::newRow("SQL Server") << int(QSqlDriver::MSSqlServer) << 5000 << "SET LOCK_TIMEOUT 5000";
        QTest::newRow("SQL Server, a short wait") << int(QSqlDriver::MSSqlServer) << 30 << "SET LOCK_TIMEOUT 30";
        QTest::newRow("SQL Server, no wait") << int(QSqlDriver::MSSqlServer) << 0 << "SET LOCK_TIMEOUT 0";
        QTest::newRow("unknown, as the SQLite ODBC driver") << int(QSqlDriver::UnknownDbms) << 5000 << "";
        QTest::newRow("Sybase") << int(QSqlDriver::Sybase) << 5000 << "";
        QTest::newRow("SQLite") << int(QSqlDriver::SQLite) << 5000 << "";
        QTest::newRow("PostgreSQL") << int(QSqlDriver::PostgreSQL) << 5000 << "";
    }
    void lockTimeoutGoesToSqlServerOnly() {
        QFETCH(int, dbms);
        QFETCH(int, ms);
        QTEST(Odbc::LockTimeoutStatement(QSqlDriver::DbmsType(dbms), ms), "statement");
    }
};

QTEST_MAIN(TestOdbc)
#include "tst_odbc.moc"
