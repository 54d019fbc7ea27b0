/*
 * Builds the database's tables from the DDL scripts stored with the program under ":/schema", run
 * in file-name order. Each script is split into statements by Dialect::DdlStatements, and each
 * statement runs through Sql::Execute. CreateSqliteFile makes a fresh SQLite file, runs every
 * script inside one transaction, and reports failure through `error`.
 */
#include "db/Schema.h"

#include "db/Dialect.h"
#include "db/Sql.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace Schema {
QStringList Files() {
    QDir dir(QStringLiteral(":/schema"));
    QStringList out;
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

static QString ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw DbError("-1", QStringLiteral("无法读取 ") + path);
    return QString::fromUtf8(f.readAll());
}

void RunScript(QSqlDatabase db, const QString& script) {
    for (const QString& stmt : Dialect::DdlStatements(db, script)) Sql::Execute(stmt, {}, db);
}

void RunResource(QSqlDatabase db, const QString& resourcePath) { RunScript(db, ReadAll(resourcePath)); }

void Create(QSqlDatabase db) {
    for (const QString& f : Files()) RunResource(db, f);
}

bool CreateSqliteFile(const QString& path, QString* error) {
    // The old file is removed first so the scripts run on an empty database.
    QFile::remove(path);
    // A unique connection name avoids clashing with any connection already open.
    const QString name = QStringLiteral("schema-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open()) {
            ok = false;
            if (error) *error = QStringLiteral("无法创建 ") + path;
        } else {
            try {
                // If a script throws, the transaction's destructor rolls back, so nothing is
                // committed.
                Sql::Transaction tx(db);
                Create(db);
                tx.Commit();
            } catch (const DbError& e) {
                ok = false;
                if (error) *error = e.description;
            }
            db.close();
        }
    }
    // This runs after the block closes, so no QSqlDatabase handle still uses the connection when
    // it is removed.
    QSqlDatabase::removeDatabase(name);
    return ok;
}
}
