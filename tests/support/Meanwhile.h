#pragma once
// Another program writing to the test database at a chosen moment: when the shared
// connection starts a statement whose text begins with `when` (with Match::Bound: whose
// text with its bound values filled in contains `when`), a second connection to the same
// file runs `sql` in a transaction of its own and commits it if it can (it never waits for
// a lock). Lets a test put another user's write between two statements of the console.
#include "TestSupport.h"

#include <cstring>
#include <sqlite3.h>

class Meanwhile {
public:
    enum class Match { Start, Bound };
    Meanwhile(const TestDb& db, const QString& when, const QString& sql, Match match = Match::Start)
        : path_(db.path().toUtf8()), when_(when.toUtf8()), sql_(sql.toUtf8()), match_(match) {
        handle_ = SharedSqlite();
        if (handle_) sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &Meanwhile::OnStatement, this);
    }
    ~Meanwhile() {
        if (handle_) sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
    }
    Meanwhile(const Meanwhile&) = delete;
    Meanwhile& operator=(const Meanwhile&) = delete;

    bool Ran() const { return ran_; }              // the moment came
    bool Committed() const { return committed_; }  // and the other write went through

private:
    static int OnStatement(unsigned, void* self, void* stmt, void*) {
        auto* m = static_cast<Meanwhile*>(self);
        if (m->ran_ || !m->Matches(static_cast<sqlite3_stmt*>(stmt))) return 0;
        m->ran_ = true;
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(m->path_.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            const QByteArray script = "BEGIN; " + m->sql_ + "; COMMIT;";
            m->committed_ = sqlite3_exec(other, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!m->committed_) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(other);
        return 0;
    }

    bool Matches(sqlite3_stmt* stmt) const {
        if (match_ == Match::Start) {
            const char* text = sqlite3_sql(stmt);
            return text && qstrncmp(text, when_.constData(), when_.size()) == 0;
        }
        char* text = sqlite3_expanded_sql(stmt);
        const bool found = text && strstr(text, when_.constData()) != nullptr;
        sqlite3_free(text);
        return found;
    }

    QByteArray path_, when_, sql_;
    Match match_;
    sqlite3* handle_ = nullptr;
    bool ran_ = false;
    bool committed_ = false;
};
