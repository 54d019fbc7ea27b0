// Statements through ODBC, with the SQLite ODBC driver standing in for SQL Server: a
// failure is read from every diagnostic record on the statement's or the connection's
// handle.
#include "DatabaseHeld.h"
#include "TestSupport.h"

#include "db/Odbc.h"
#include "db/Sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
QString Name(DbError::Kind kind) {
    switch (kind) {
    case DbError::Kind::Busy: return "busy";
    case DbError::Kind::Lost: return "lost";
    case DbError::Kind::Other: break;
    }
    return "other";
}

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
}

class TestOdbc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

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
            QCOMPARE(Name(e.kind), QString("other"));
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
};

QTEST_MAIN(TestOdbc)
#include "tst_odbc.moc"
