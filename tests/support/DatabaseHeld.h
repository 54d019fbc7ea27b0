#pragma once
// Another program holding the test database: a connection of its own to the database
// file takes the file's exclusive lock (BEGIN EXCLUSIVE, kept open) until Release or the
// object goes. Meanwhile every statement of the console fails as busy (DbError::Kind::Busy,
// SQLite's "database is locked"): reads, writes, the statements of a transaction, also on
// a connection that a screen opens again. The console then waits only waitMs (instead of
// the usual five seconds) before it gives up; its usual wait comes back with the release.
//
//     DatabaseHeld held(fx.db);
//     Drive::Click(s, "Command1");      // the box says the database is busy
//     held.Release();
//     Drive::Click(s, "Command1");      // and now it works
//
// The test database keeps SQLite's rollback journal, where the exclusive lock refuses
// readers too (in WAL mode readers would go on reading): the holder checks that.
//
// DatabaseRead is another program that only reads: its read transaction keeps the file's
// shared lock, so that the console reads on, and its writes wait for the reader when
// they commit, then fail as busy.
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Dialect.h"

#include <sqlite3.h>

namespace HeldWait {
// The wait of the console for a held database, ms: the connection's setting and, where the
// console does not reach Qt's driver's SQLite (a driver with a SQLite of its own, or a test
// that makes it so), the driver's own busy time-out. The tests' driver runs on the tests'
// SQLite, whose handle is reached here either way.
inline void Set(int ms) {
    SetBusyWait(ms);
    if (Dialect::DirectSqlite(DbConnection())) return;
    if (sqlite3* shared = DbConnection().isOpen() ? SharedSqlite() : nullptr) sqlite3_busy_timeout(shared, ms);
}
}

class DatabaseHeld {
public:
    static constexpr int kWait = 30;  // ms the console waits for the held database

    explicit DatabaseHeld(const TestDb& db, int waitMs = kWait) : wait_(BusyWait()) {
        HeldWait::Set(waitMs);
        if (sqlite3_open_v2(db.path().toUtf8().constData(), &other_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("DatabaseHeld: cannot open the test database: %s", sqlite3_errmsg(other_));
        QByteArray mode;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(other_, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        if (mode.toLower() == "wal")
            qFatal("DatabaseHeld: the test database is in WAL mode, where a held write lock lets reads through");
        if (sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("DatabaseHeld: cannot take the lock (%s): the console still holds the database "
                   "(a statement not stepped to its end, a transaction open)",
                   sqlite3_errmsg(other_));
    }
    ~DatabaseHeld() { Release(); }
    DatabaseHeld(const DatabaseHeld&) = delete;
    DatabaseHeld& operator=(const DatabaseHeld&) = delete;

    // The other program lets go: the console's statements work again, with its usual wait.
    void Release() {
        if (!other_) return;
        sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        other_ = nullptr;
        HeldWait::Set(wait_);
    }
    bool Held() const { return other_ != nullptr; }

private:
    int wait_;
    sqlite3* other_ = nullptr;
};

// Another program in the middle of a read: a connection of its own to the database file
// with a read transaction open and a SELECT stepped to its first row, not finished, which
// keeps the file's shared lock until Release or the object goes. Meanwhile the console
// reads, and writes inside its transaction, but a commit waits waitMs for the reader and
// then fails as busy.
class DatabaseRead {
public:
    explicit DatabaseRead(const TestDb& db, int waitMs = DatabaseHeld::kWait) : wait_(BusyWait()) {
        HeldWait::Set(waitMs);
        if (sqlite3_open_v2(db.path().toUtf8().constData(), &other_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("DatabaseRead: cannot open the test database: %s", sqlite3_errmsg(other_));
        if (sqlite3_exec(other_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(other_, "SELECT COUNT(*) FROM sqlite_master", -1, &reading_, nullptr) != SQLITE_OK ||
            sqlite3_step(reading_) != SQLITE_ROW)
            qFatal("DatabaseRead: cannot start the read (%s)", sqlite3_errmsg(other_));
    }
    ~DatabaseRead() { Release(); }
    DatabaseRead(const DatabaseRead&) = delete;
    DatabaseRead& operator=(const DatabaseRead&) = delete;

    // The reader ends its read: the console's commits go through again, with its usual wait.
    void Release() {
        if (!other_) return;
        sqlite3_finalize(reading_);
        reading_ = nullptr;
        sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        other_ = nullptr;
        HeldWait::Set(wait_);
    }

private:
    int wait_;
    sqlite3* other_ = nullptr;
    sqlite3_stmt* reading_ = nullptr;
};
