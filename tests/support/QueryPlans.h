#pragma once
// The plans SQLite makes for the SELECT statements that the shared connection runs while
// an instance lives, to tell which of them look up a table row for each row they read.
#include "TestSupport.h"

#include "db/Connection.h"

#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>

class QueryPlans {
public:
    QueryPlans() {
        handle_ = SharedSqlite();
        if (handle_) sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &QueryPlans::OnStatement, this);
    }
    ~QueryPlans() { Stop(); }
    QueryPlans(const QueryPlans&) = delete;
    QueryPlans& operator=(const QueryPlans&) = delete;

    // The SELECT statements run so far, as written (with their "?").
    const QStringList& Statements() const { return statements_; }

    // The plan steps of those statements that reach a row through an index that does not
    // hold the columns wanted (a second look-up, in the table, for each row) or through an
    // index that SQLite builds for the statement each time it runs.
    QStringList RowLookups() {
        Stop();
        QStringList out;
        for (const QString& sql : statements_) {
            QSqlQuery q(DbConnection());
            if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
                out << QStringLiteral("cannot explain: ") + sql;
                continue;
            }
            while (q.next()) {
                const QString step = q.value(3).toString();
                const bool search = step.startsWith(QLatin1String("SEARCH")) && step.contains(QLatin1String("USING INDEX")) &&
                                    !step.contains(QLatin1String("COVERING"));
                if (search || step.contains(QLatin1String("AUTOMATIC"))) out << step;
            }
        }
        return out;
    }

private:
    void Stop() {
        if (handle_) sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
        handle_ = nullptr;
    }
    static int OnStatement(unsigned, void* self, void* stmt, void*) {
        const QString text = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).trimmed();
        if (text.startsWith(QLatin1String("select"), Qt::CaseInsensitive)) static_cast<QueryPlans*>(self)->statements_ << text;
        return 0;
    }

    sqlite3* handle_ = nullptr;
    QStringList statements_;
};
