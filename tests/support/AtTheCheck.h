#pragma once
// Another console saving at the very moment the console's own save makes its check: when
// the shared connection starts a statement whose text contains `check` (as the embedded
// database runs it, without SQL Server's lock hints), a second console on a thread of its
// own opens the test database and runs its save, `sql` (statements separated by ";"), in a
// transaction begun IMMEDIATE, as the console's saves begin on this database, waiting for a
// held database up to 5 s. The console's check goes on once the other has had the time to
// reach its BEGIN:
// - a check made inside the save's transaction holds the database, so the other console's
//   save waits until the console's has committed, and then reads what it wrote;
// - a check made outside it lets the other write first (Waited() is false).
//
//     AtTheCheck other(fx.db, "MAX(顺序)", "INSERT INTO 签报流程设置 … SELECT COALESCE(MAX(顺序), 0) + 1 …");
//     const auto added = SignOffData::AddNode(…);   // the console's save
//     QVERIFY(other.Waited());
//     QVERIFY(other.Committed());                    // joins the other console
#include "TestSupport.h"

#include <QThread>

#include <atomic>
#include <cstring>
#include <sqlite3.h>
#include <thread>

class AtTheCheck {
public:
    AtTheCheck(const TestDb& db, const QString& check, const QString& sql)
        : path_(db.path().toUtf8()), check_(check.toUtf8()), sql_(sql.toUtf8()) {
        handle_ = SharedSqlite();
        if (handle_) sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &AtTheCheck::OnStatement, this);
    }
    ~AtTheCheck() {
        Stop();
        if (other_.joinable()) other_.join();
    }
    AtTheCheck(const AtTheCheck&) = delete;
    AtTheCheck& operator=(const AtTheCheck&) = delete;

    // The console's check came, and the other console's save was started there.
    bool Started() const { return started_; }
    // The other console's save was still waiting when the console's check went on.
    bool Waited() const { return waited_; }
    // Waits for the other console's save to end; true when it was committed.
    bool Committed() {
        Stop();
        if (other_.joinable()) other_.join();
        return result_ == SQLITE_OK;
    }
    // What the other console's save ended with (its error, when it was not committed).
    QString Outcome() {
        Committed();
        return error_;
    }

private:
    void Stop() {
        if (handle_) sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
        handle_ = nullptr;
    }

    static int OnStatement(unsigned, void* self, void* stmt, void*) {
        auto* at = static_cast<AtTheCheck*>(self);
        const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (at->started_ || !text || !strstr(text, at->check_.constData())) return 0;
        at->started_ = true;
        at->other_ = std::thread([at] { at->OtherSave(); });
        // The other console is at its own BEGIN by now: waiting, or through when nothing
        // held the database.
        QThread::msleep(150);
        at->waited_ = !at->done_.load();
        return 0;
    }

    void OtherSave() {
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(path_.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(other, 5000);
            const QByteArray script = "BEGIN IMMEDIATE; " + sql_ + "; COMMIT;";
            char* error = nullptr;
            result_ = sqlite3_exec(other, script.constData(), nullptr, nullptr, &error);
            if (error) error_ = QString::fromUtf8(error);
            sqlite3_free(error);
            if (result_ != SQLITE_OK) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            error_ = QStringLiteral("cannot open the test database");
        }
        sqlite3_close(other);
        done_ = true;
    }

    QByteArray path_, check_, sql_;
    sqlite3* handle_ = nullptr;
    std::thread other_;
    std::atomic<bool> done_{false};
    bool started_ = false;
    bool waited_ = false;
    int result_ = -1;
    QString error_;
};
