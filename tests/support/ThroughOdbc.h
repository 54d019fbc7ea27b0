#pragma once
// The console's connection opened on the test database through ODBC, as for SQL Server:
// the SQLite ODBC driver stands in for the server, so that the statements the console
// sends to SQL Server (its dialect, its bound values, its ODBC calls) run for real.
#include "TestSupport.h"

#include "common/Settings.h"
#include "db/Connection.h"

inline void ConnectThroughOdbc(const TestDb& db) {
    SaveSetting("Tarnwick2011", "DBConfig", "OdbcDriver", "SQLite3");
    SaveSetting("Tarnwick2011", "DBConfig", "Svr", "localhost");
    SaveSetting("Tarnwick2011", "DBConfig", "DBname", db.path());
    SaveSetting("Tarnwick2011", "DBConfig", "UID", "sa");
    SaveSetting("Tarnwick2011", "DBConfig", "PWD", "pw");
    QString error;
    QVERIFY2(ConnectDatabase(QString(), &error), qPrintable(error));
    QCOMPARE(DbConnection().driverName(), QString("QODBC"));
}
