// Which failures are a database that another user or program holds (busy) and which a
// connection to the server that is gone (lost), from what the database says.
#include "KindName.h"
#include "db/DbError.h"

#include <QTest>

using Records = QList<DbError::OdbcRecord>;
// Registers the record type, so QList of it can be a QTest data column.
Q_DECLARE_METATYPE(DbError::OdbcRecord)

class TestDbError : public QObject {
    Q_OBJECT
private slots:
    // SQLite's result codes, primary and extended: only a busy or locked database is busy.
    void sqliteCodes_data() {
        // Extended codes are the primary code plus a multiple of 256. For example 261 = 5 + 256
        // and 773 = 5 + 3·256, so all three still count as busy.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("SQLITE_BUSY") << 5 << "busy";
        QTest::newRow("SQLITE_BUSY_RECOVERY") << 261 << "busy";
        QTest::newRow("SQLITE_BUSY_SNAPSHOT") << 517 << "busy";
        QTest::newRow("SQLITE_BUSY_TIMEOUT") << 773 << "busy";
        QTest::newRow("SQLITE_LOCKED") << 6 << "busy";
        QTest::newRow("SQLITE_LOCKED_SHAREDCACHE") << 262 << "busy";
        QTest::newRow("SQLITE_LOCKED_VTAB") << 518 << "busy";
        QTest::newRow("SQLITE_ERROR") << 1 << "other";
        QTest::newRow("SQLITE_IOERR") << 10 << "other";
        // 2067 and 1299 leave a constraint code in the low byte, which is neither busy nor locked.
        QTest::newRow("SQLITE_CONSTRAINT_UNIQUE") << 2067 << "other";
        QTest::newRow("SQLITE_CONSTRAINT_NOTNULL") << 1299 << "other";
        // Zero and the negative code are not busy either.
        QTest::newRow("no code") << 0 << "other";
        QTest::newRow("the console's own failure") << -1 << "other";
    }
    void sqliteCodes() {
        QFETCH(int, code);
        QFETCH(QString, kind);
        // KindName turns the kind into the string compared here.
        QCOMPARE(KindName(DbError::OfSqlite(code)), kind);
    }

    // SQL Server through ODBC, the codes and texts as DbError carries them: from Qt 6.4
    // the last record's native code and the records' texts; from later Qt every
    // record's code and the SQLSTATEs after the texts.
    void odbcFailures_data() {
        // number holds one code or ';'-separated codes. description may end with ", " followed by
        // the SQLSTATEs.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("kind");
        const QString busy = "busy", lost = "lost", other = "other";
        QTest::newRow("lock time-out") << "1222" << "[FreeTDS][SQL Server]Lock request time out period exceeded." << busy;
        QTest::newRow("deadlock victim")
            << "1205"
            << "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Transaction (Process ID 57) was deadlocked on lock "
               "resources with another process and has been chosen as the deadlock victim. Rerun the transaction."
            << busy;
        // 3621 alone is not busy, but 1205 among the codes makes the failure busy.
        QTest::newRow("deadlock victim, every record")
            << "1205;3621"
            << "[FreeTDS][SQL Server]Transaction (Process ID 57) was deadlocked on lock resources with another process and "
               "has been chosen as the deadlock victim. Rerun the transaction. [FreeTDS][SQL Server]The statement has been "
               "terminated., 40001;01000"
            << busy;
        // With code 0, only the text says this was a time-out.
        QTest::newRow("query time-out, Microsoft") << "0" << "[Microsoft][ODBC Driver 18 for SQL Server]Query timeout expired" << busy;
        QTest::newRow("query time-out, FreeTDS") << "0" << "[FreeTDS][SQL Server]Timeout expired" << busy;
        // HYT00 after the comma marks a time-out.
        QTest::newRow("query time-out, SQLSTATE") << "0" << "[FreeTDS][SQL Server]Timeout expired, HYT00" << busy;
        // HYT01, a connection time-out, also counts as busy.
        QTest::newRow("connection time-out, SQLSTATE") << "0" << "[Vendor][Driver]Connection expired, HYT01" << busy;
        // These FreeTDS codes mean the link to the server broke.
        QTest::newRow("write failed") << "20006" << "[FreeTDS][SQL Server]Write to the server failed" << lost;
        QTest::newRow("read failed") << "20004" << "[FreeTDS][SQL Server]Read from the server failed" << lost;
        QTest::newRow("unexpected EOF") << "20017" << "[FreeTDS][SQL Server]Unexpected EOF from the server" << lost;
        // Two messages joined without a separator are still read as a link failure.
        QTest::newRow("link failure, Microsoft")
            << "0"
            << "[Microsoft][ODBC Driver 18 for SQL Server]TCP Provider: Error code 0x2746 "
               "[Microsoft][ODBC Driver 18 for SQL Server]Communication link failure"
            << lost;
        QTest::newRow("link failure, every record")
            << "10054;0"
            << "[Microsoft][ODBC Driver 18 for SQL Server]TCP Provider: An existing connection was forcibly closed by the "
               "remote host. [Microsoft][ODBC Driver 18 for SQL Server]Communication link failure, 08S01;08S01"
            << lost;
        // SQLSTATE class 08 covers connection failures, so these three are lost.
        QTest::newRow("not connected, SQLSTATE") << "0" << "[unixODBC][Driver Manager]Connection not open, 08003" << lost;
        QTest::newRow("failure in a transaction, SQLSTATE") << "0" << "[Vendor][Driver]Connection failure, 08007" << lost;
        QTest::newRow("cannot connect, SQLSTATE") << "0" << "[Vendor][Driver]Client unable to establish connection, 08001" << lost;
        QTest::newRow("missing table") << "208" << "[FreeTDS][SQL Server]Invalid object name 'x'." << other;
        // 42S02, a missing object, is neither busy nor lost.
        QTest::newRow("missing table, SQLSTATE") << "208" << "[FreeTDS][SQL Server]Invalid object name 'x'., 42S02" << other;
        // "Timeout expired" inside the server's own message must not count, so the text is not
        // matched as a plain substring.
        QTest::newRow("the words inside a message of the server")
            << "2627"
            << "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_x'. Cannot insert duplicate key in object "
               "'dbo.x'. The duplicate key value is (Timeout expired)."
            << other;
        // ", ABCDE!" must not be taken for a SQLSTATE.
        QTest::newRow("a text ending in a comma and a word") << "50000" << "[FreeTDS][SQL Server]Refused, ABCDE!" << other;
        // Empty code and empty text give other.
        QTest::newRow("nothing said") << "" << "" << other;
    }
    void odbcFailures() {
        QFETCH(QString, number);
        QFETCH(QString, description);
        QFETCH(QString, kind);
        QCOMPARE(KindName(DbError::OfOdbc(number, description)), kind);
    }

    // Every diagnostic record a failed ODBC call left, as the console reads them from the
    // statement's or the connection's handle: busy or lost when any record says so,
    // wherever it stands among the others.
    void odbcRecords_data() {
        QTest::addColumn<Records>("records");
        QTest::addColumn<QString>("kind");
        const QString busy = "busy", lost = "lost", other = "other";
        // Reused in several rows: on its own it is other, and it must not mask the record beside
        // it.
        const DbError::OdbcRecord terminated{3621, "01000", "[FreeTDS][SQL Server]The statement has been terminated."};
        QTest::newRow("deadlock victim, then terminated")
            << Records{{1205, "40001",
                        "[FreeTDS][SQL Server]Transaction (Process ID 57) was deadlocked on lock resources with another "
                        "process and has been chosen as the deadlock victim. Rerun the transaction."},
                       terminated}
            << busy;
        QTest::newRow("lock time-out, then terminated")
            << Records{{1222, "HY000", "[FreeTDS][SQL Server]Lock request time out period exceeded."}, terminated} << busy;
        QTest::newRow("query time-out")
            << Records{{0, "HYT00", "[Microsoft][ODBC Driver 18 for SQL Server]Query timeout expired"}} << busy;
        // S1T00, the older form of HYT00, counts as busy as well.
        QTest::newRow("query time-out, ODBC 2 SQLSTATE") << Records{{0, "S1T00", "[Vendor][Driver]Statement cancelled"}} << busy;
        QTest::newRow("terminated alone") << Records{terminated} << other;
        QTest::newRow("foreign key refused, then terminated")
            << Records{{547, "23000",
                        "[FreeTDS][SQL Server]The DELETE statement conflicted with the REFERENCE constraint \"FK_x\"."},
                       terminated}
            << other;
        // Time-out words inside a duplicate-key message stay other.
        QTest::newRow("duplicate key, then terminated")
            << Records{{2627, "23000",
                        "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_x'. Cannot insert duplicate key "
                        "in object 'dbo.x'. The duplicate key value is (Timeout expired)."},
                       terminated}
            << other;
        QTest::newRow("link failure after the server's own")
            << Records{{10054, "08S01",
                        "[Microsoft][ODBC Driver 18 for SQL Server]TCP Provider: An existing connection was forcibly "
                        "closed by the remote host."},
                       {0, "08S01", "[Microsoft][ODBC Driver 18 for SQL Server]Communication link failure"}}
            << lost;
        // A lost record in the middle of the list still decides.
        QTest::newRow("link failure among others")
            << Records{{2627, "23000", "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_x'."},
                       {0, "08S01", "[FreeTDS][SQL Server]Communication link failure"},
                       terminated}
            << lost;
        QTest::newRow("read failed, FreeTDS")
            << Records{{20004, "08S01", "[FreeTDS][SQL Server]Read from the server failed"}} << lost;
        // FreeTDS's code alone is enough here, with the generic HY000 state.
        QTest::newRow("read failed, FreeTDS's code alone")
            << Records{{20004, "HY000", "[FreeTDS][SQL Server]Read from the server failed"}, terminated} << lost;
        // With both busy and lost records, lost wins.
        QTest::newRow("deadlock, then the connection gone")
            << Records{{1205, "40001", "[FreeTDS][SQL Server]Transaction was deadlocked."},
                       {20006, "08S01", "[FreeTDS][SQL Server]Write to the server failed"}}
            << lost;
        // An empty list is other.
        QTest::newRow("no record") << Records{} << other;
    }
    void odbcRecords() {
        QFETCH(Records, records);
        QFETCH(QString, kind);
        QCOMPARE(KindName(DbError::OfOdbc(records)), kind);
    }
};

// No application object is created: the classifier is called with plain values.
QTEST_APPLESS_MAIN(TestDbError)
#include "tst_dberror.moc"
