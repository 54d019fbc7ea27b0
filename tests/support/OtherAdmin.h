#pragma once
// Another administrator's console on the same database: a connection of its own to the
// test database file, each statement committed at once, as another console's save is.
// A window opened on what it read, then the other administrator changes the same records,
// then the window saves:
//
//     OtherAdmin other(fx.db);
//     other.Exec("UPDATE [Group] SET Memo = ? WHERE GroupID = ?", {"theirs", "01"});
//     Drive::Click(s, "Command2");   // the window's save
//
// With `when`, the change is made at a chosen moment of the console's own save instead:
// when the console's connection starts a statement whose text begins with `when` (see
// Meanwhile.h), between two statements of the same save.
#include "Meanwhile.h"
#include "TestSupport.h"

#include <sqlite3.h>

class OtherAdmin {
public:
    explicit OtherAdmin(const TestDb& db) : db_(db) {
        if (sqlite3_open_v2(db.path().toUtf8().constData(), &handle_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("OtherAdmin: cannot open the test database: %s", sqlite3_errmsg(handle_));
        sqlite3_busy_timeout(handle_, 2000);
    }
    ~OtherAdmin() { sqlite3_close(handle_); }
    OtherAdmin(const OtherAdmin&) = delete;
    OtherAdmin& operator=(const OtherAdmin&) = delete;

    // Runs one statement with its values bound and commits it; returns the rows it changed.
    int Exec(const QString& sql, const QVariantList& params = {}) const {
        sqlite3_stmt* s = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
            qFatal("OtherAdmin: %s\n%s", sqlite3_errmsg(handle_), text.constData());
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            if (v.isNull()) {
                sqlite3_bind_null(s, i + 1);
            } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong ||
                       v.metaType().id() == QMetaType::Bool) {
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
            } else if (v.metaType().id() == QMetaType::Double) {
                sqlite3_bind_double(s, i + 1, v.toDouble());
            } else {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) qFatal("OtherAdmin: %s\n%s", sqlite3_errmsg(handle_), text.constData());
        return sqlite3_changes(handle_);
    }
    // Tries one statement, waiting at most `waitMs` for a lock the console holds; true when
    // it ran and was committed, false when the database stayed held (nothing written).
    bool TryExec(const QString& sql, int waitMs = 0) const {
        sqlite3_busy_timeout(handle_, waitMs);
        sqlite3_stmt* s = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
            qFatal("OtherAdmin: %s\n%s", sqlite3_errmsg(handle_), text.constData());
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_busy_timeout(handle_, 2000);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return false;
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) qFatal("OtherAdmin: %s\n%s", sqlite3_errmsg(handle_), text.constData());
        return true;
    }
    // Several statements separated by ";", in one transaction of its own.
    void Script(const QString& sql) const {
        const QByteArray text = "BEGIN; " + sql.toUtf8() + "; COMMIT;";
        char* error = nullptr;
        if (sqlite3_exec(handle_, text.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("OtherAdmin: %s\n%s", error ? error : "", text.constData());
    }
    // The same change made while the console runs its own save: when its connection
    // starts a statement whose text begins with `when` (Meanwhile::Match::Bound: whose
    // text with its values contains `when`).
    std::unique_ptr<Meanwhile> When(const QString& when, const QString& sql,
                                    Meanwhile::Match match = Meanwhile::Match::Start) const {
        return std::make_unique<Meanwhile>(db_, when, sql, match);
    }

private:
    const TestDb& db_;
    sqlite3* handle_ = nullptr;
};
