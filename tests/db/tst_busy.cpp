// A database that another program holds: every statement fails as busy, after the wait
// the connection's setting says, and the wait hook hears the wait and its end. The
// statements run twice, as tst_sql's: on the console's own SQLite and as for a Qt driver
// that carries a SQLite of its own.
#include "KindName.h"
#include "DatabaseHeld.h"
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Sql.h"

#include <QElapsedTimer>
#include <functional>
#include <sqlite3.h>

namespace {
// Every way the console runs a statement, each reading or writing [Group].
const QList<QPair<QString, std::function<void()>>>& Statements() {
    static const QList<QPair<QString, std::function<void()>>> all{
        {"Reader", [] { Sql::Reader r("SELECT GroupID FROM [Group]"); }},
        {"List", [] { Sql::List("SELECT GroupID FROM [Group]", {}, [](const Sql::Row& r) { return r.Text(0); }); }},
        {"First", [] { Sql::First("SELECT GroupID FROM [Group]", {}, [](const Sql::Row& r) { return r.Text(0); }); }},
        {"Rows", [] { Sql::Rows("SELECT GroupID FROM [Group]"); }},
        {"Scalar", [] { Sql::Scalar("SELECT COUNT(*) FROM [Group]"); }},
        {"Exists", [] { Sql::Exists("SELECT 1 FROM [Group] WHERE GroupID = ?", {"01"}); }},
        {"Execute", [] { Sql::Execute("UPDATE [Group] SET GroupName = ? WHERE GroupID = ?", {"x", "01"}); }},
        {"InsertGetId", [] { Sql::InsertGetId("INSERT INTO [Group] (GroupID) VALUES (?)", {"02"}, "UniqueID"); }},
        {"Prepared", [] {
             Sql::Prepared p("INSERT INTO [Group] (GroupID) VALUES (?)");
             p.Run({"03"});
         }},
        {"Transaction", [] {
             Sql::Transaction tx;
             Sql::Execute("DELETE FROM [Group] WHERE GroupID = ?", {"01"});
             tx.Commit();
         }},
    };
    return all;
}

// What the wait hook hears while the object lives (the hook set before still hears it).
class HookHeard {
public:
    explicit HookHeard(std::function<void(bool)> also = {}) {
        before_ = Sql::SetWaitHook([this, also](bool waiting) {
            heard << waiting;
            if (before_) before_(waiting);
            if (also) also(waiting);
        });
    }
    ~HookHeard() { Sql::SetWaitHook(before_); }
    QList<bool> heard;
private:
    Sql::WaitHook before_;
};


// "ran", or the kind the statement failed with.
QString Outcome(const std::function<void()>& statement) {
    try {
        statement();
        return "ran";
    } catch (const DbError& e) {
        return KindName(e.kind);
    }
}
}

class TestBusy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() {
        QTest::addColumn<bool>("direct");
        QTest::newRow("direct") << true;
        QTest::newRow("through QtSql") << false;
    }
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() {
        QFETCH_GLOBAL(bool, direct);
        Dialect::OverrideDriverSqlite(direct ? std::nullopt : std::optional(Dialect::DriverSqlite::Own));
    }
    void cleanup() { SetBusyWait(5000); }
    void cleanupTestCase() { Dialect::OverrideDriverSqlite(std::nullopt); }

    // While another program holds the database every way of running a statement fails
    // as busy after the short wait, and nothing is changed; once it lets go, the same
    // statement runs.
    void heldDatabaseFailsEveryStatementAsBusy_data() {
        QTest::addColumn<int>("statement");
        for (int i = 0; i < Statements().size(); ++i) QTest::newRow(qPrintable(Statements()[i].first)) << i;
    }
    void heldDatabaseFailsEveryStatementAsBusy() {
        QFETCH(int, statement);
        const auto& run = Statements()[statement].second;
        TestDb db;
        db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', 'a')");
        {
            DatabaseHeld held(db);
            QElapsedTimer timer;
            timer.start();
            try {
                run();
                QFAIL("the statement must fail");
            } catch (const DbError& e) {
                QCOMPARE(KindName(e.kind), QString("busy"));
                QCOMPARE(e.number, QString("5"));
                QVERIFY2(e.description.contains("locked"), qPrintable(e.description));
            }
            QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
            held.Release();
            QCOMPARE(BusyWait(), 5000);
            QCOMPARE(db.Count("[Group]"), 1);
            QCOMPARE(db.Value("SELECT GroupName FROM [Group]").toString(), QString("a"));
        }
        QCOMPARE(Outcome(run), QString("ran"));
    }

    // A commit that meets another program in the middle of a read waits the short wait,
    // then fails as busy with SQLite's own code, whichever way the driver runs SQLite; the
    // transaction is rolled back (none of its writes is kept) and the connection holds
    // nothing after it: the next transaction commits.
    void commitMeetingAReaderIsBusyAndWritesNothing() {
        TestDb db;
        db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', 'a')");
        {
            DatabaseRead reader(db);
            QElapsedTimer timer;
            timer.start();
            try {
                Sql::Transaction tx;
                Sql::Execute("UPDATE [Group] SET GroupName = ? WHERE GroupID = ?", {"x", "01"});
                Sql::Execute("INSERT INTO [Group] (GroupID, GroupName) VALUES (?, ?)", {"02", "b"});
                tx.Commit();
                QFAIL("the commit must fail");
            } catch (const DbError& e) {
                QCOMPARE(KindName(e.kind), QString("busy"));
                QCOMPARE(e.number, QString::number(SQLITE_BUSY));
                QVERIFY2(e.description.contains("locked"), qPrintable(e.description));
            }
            QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        }
        QCOMPARE(db.Count("[Group]"), 1);
        QCOMPARE(db.Value("SELECT GroupName FROM [Group]").toString(), QString("a"));
        QCOMPARE(Outcome([] {
                     Sql::Transaction tx;
                     Sql::Execute("INSERT INTO [Group] (GroupID, GroupName) VALUES (?, ?)", {"02", "b"});
                     tx.Commit();
                 }),
                 QString("ran"));
        QCOMPARE(db.Count("[Group]"), 2);
    }

    // A screen that opens the connection again while the database is held finds it held
    // too, with the same short wait; other failures stay what they are; a lost connection
    // is opened again by the statement after.
    void reopenedConnectionFindsItHeld() {
        TestDb db;
        DatabaseHeld held(db);
        QVERIFY(ReopenConnection());
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Outcome([] { Sql::Scalar("SELECT COUNT(*) FROM [Group]"); }), QString("busy"));
        QVERIFY(OpenConnection());
        QCOMPARE(Outcome([] { Sql::List("SELECT GroupID FROM [Group]", {}, [](const Sql::Row& r) { return r.Text(0); }); }),
                 QString("busy"));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        held.Release();
        QCOMPARE(Outcome([] { Sql::Execute("INSERT INTO [Group] (GroupID) VALUES ('01')"); }), QString("ran"));
        QCOMPARE(Outcome([] { Sql::Execute("INSERT INTO [Group] (GroupID) VALUES (NULL)"); }), QString("other"));
        QCOMPARE(Outcome([] { Sql::Reader r("SELECT nothing FROM [Group]"); }), QString("other"));
        // A connection found closed is lost; the next statement (outside any action, each
        // statement is one) opens it again and runs.
        DbConnection().close();
        QCOMPARE(Outcome([] { Sql::Scalar("SELECT 1"); }), QString("lost"));
        QVERIFY(Sql::ConnectionLost());
        QCOMPARE(Outcome([] { Sql::Reader r("SELECT 1"); }), QString("ran"));
        QVERIFY(!Sql::ConnectionLost());
    }

    // The wait is a setting of the connection: none at all, or the time set, roughly.
    void busyWaitIsTheSetting_data() {
        QTest::addColumn<int>("wait");
        QTest::newRow("none") << 0;
        QTest::newRow("400 ms") << 400;
    }
    void busyWaitIsTheSetting() {
        QFETCH(int, wait);
        TestDb db;
        DatabaseHeld held(db, wait);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Outcome([] { Sql::Scalar("SELECT COUNT(*) FROM [Group]"); }), QString("busy"));
        const qint64 took = timer.elapsed();
        QVERIFY2(took >= wait && took < wait + 1500, qPrintable(QString::number(took)));
    }

    // The hook hears a statement that waits, at its first retry, and its end, whether it
    // failed or ran because the other program let go meanwhile; a statement that gets its
    // lock at once, nothing. (Where the driver's own SQLite waits, nothing is heard.)
    void waitHookHearsWaitsAndTheirEnd() {
        QFETCH_GLOBAL(bool, direct);
        TestDb db;
        const QList<bool> waitAndEnd = direct ? QList<bool>{true, false} : QList<bool>{};
        {
            HookHeard hook;
            QCOMPARE(Outcome([] { Sql::Scalar("SELECT COUNT(*) FROM [Group]"); }), QString("ran"));
            QCOMPARE(hook.heard, QList<bool>());
        }
        {
            DatabaseHeld held(db);
            HookHeard hook;
            QCOMPARE(Outcome([] { Sql::Execute("INSERT INTO [Group] (GroupID) VALUES ('01')"); }), QString("busy"));
            QCOMPARE(hook.heard, waitAndEnd);
        }
        if (!direct) return;
        DatabaseHeld held(db, 5000);
        HookHeard hook([&](bool waiting) {
            if (waiting) held.Release();
        });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Outcome([] { Sql::Execute("INSERT INTO [Group] (GroupID) VALUES ('01')"); }), QString("ran"));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(hook.heard, waitAndEnd);
        QCOMPARE(db.Count("[Group]"), 1);
    }
};

QTEST_MAIN(TestBusy)
#include "tst_busy.moc"
