#pragma once
// A write that goes through and a read after it that fails: from the moment the shared
// connection starts a statement whose text begins with `after` (the write of a save),
// every statement prepared later that reads the table `table` is refused ("not
// authorized"), until the object goes. Lets a test show a save whose row, list or pages
// cannot be read back. A screen that opens the connection again before it writes keeps
// the refusal: every connection opened meanwhile gets it too.
#include "TestSupport.h"

#include <sqlite3.h>

class ReadsRefused {
public:
    ReadsRefused(const QString& table, const QString& after) : table_(table), after_(after.toUtf8()) {
        Active() = this;
        Attach(SharedSqlite());
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&ReadsRefused::OnOpen));
    }
    ~ReadsRefused() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&ReadsRefused::OnOpen));
        if (sqlite3* handle = SharedSqlite()) {
            sqlite3_set_authorizer(handle, nullptr, nullptr);
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        }
        Active() = nullptr;
    }
    ReadsRefused(const ReadsRefused&) = delete;
    ReadsRefused& operator=(const ReadsRefused&) = delete;

    bool Armed() const { return armed_; }      // the write has started
    int Refused() const { return refused_; }   // reads refused since

private:
    static ReadsRefused*& Active() {
        static ReadsRefused* active = nullptr;
        return active;
    }
    static int OnOpen(sqlite3* handle, const char**, const sqlite3_api_routines*) {
        if (Active()) Active()->Attach(handle);
        return SQLITE_OK;
    }
    void Attach(sqlite3* handle) {
        if (!handle) return;
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &ReadsRefused::OnStatement, this);
        sqlite3_set_authorizer(handle, &ReadsRefused::Authorize, this);
    }
    static int OnStatement(unsigned, void* self, void* stmt, void*) {
        auto* r = static_cast<ReadsRefused*>(self);
        const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (text && qstrncmp(text, r->after_.constData(), r->after_.size()) == 0) r->armed_ = true;
        return 0;
    }
    static int Authorize(void* self, int action, const char* table, const char*, const char*, const char*) {
        auto* r = static_cast<ReadsRefused*>(self);
        if (!r->armed_ || action != SQLITE_READ || !table) return SQLITE_OK;
        if (QString::fromUtf8(table).compare(r->table_, Qt::CaseInsensitive) != 0) return SQLITE_OK;
        ++r->refused_;
        return SQLITE_DENY;
    }

    QString table_;
    QByteArray after_;
    bool armed_ = false;
    int refused_ = 0;
};

// Whether a box's text says that a save was done (saved: the screen's words) and that
// reading it again was refused on the table, the error in the screen's form (errorStart:
// what the form puts before the description, e.g. "错误号：23\n错误描述：").
inline bool SaysSavedButNotReadBack(const QString& shown, const QString& saved, const QString& errorStart,
                                    const QString& table) {
    return shown.startsWith(saved + QStringLiteral("\n但重新读取时出错：\n") + errorStart + QStringLiteral("access to ") + table +
                            QLatin1Char('.'));
}
