#include "TestSupport.h"

#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "db/Connection.h"
#include "shell/DemoData.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>

namespace TestSupport {
namespace {
std::unique_ptr<QTemporaryDir> g_settingsDir;
}
void InitEnvironment() {
    g_settingsDir = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, g_settingsDir->path());
    DialogHooks::Enable(true);
    DialogHooks::Clear();
    SetAppTitleOverride(QStringLiteral("TarnwickConsole"));
    ShowHourglassWhileDatabaseWaits();
}
QString SettingsDir() { return g_settingsDir ? g_settingsDir->path() : QString(); }
}

namespace {
// The empty database, made once for the process and copied for each test database: the
// schema is hundreds of statements, and a test makes a database for each of its cases.
QString EmptyDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("empty.db"));
        QString error;
        if (!Schema::CreateSqliteFile(p, &error)) qFatal("cannot create test database: %s", qPrintable(error));
        return p;
    }();
    return path;
}
}

TestDb::TestDb(bool open) {
    path_ = dir_.filePath(QStringLiteral("test.db"));
    if (!QFile::copy(EmptyDatabase(), path_)) qFatal("cannot copy the empty test database to %s", qPrintable(path_));
    if (open) {
        ConnectionString = connectionString();
        if (!OpenConnection()) qFatal("cannot open test database");
    }
}

TestDb::~TestDb() {
    if (QSqlDatabase::contains(kConnectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kConnectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnectionName);
    }
}

QString TestDb::connectionString() const { return QStringLiteral("Provider=SQLite;Data Source='%1'").arg(path_); }

void TestDb::Exec(const QString& sql, const QVariantList& params) const {
    try {
        Sql::Execute(sql, params);
    } catch (const DbError& e) {
        qFatal("fixture statement failed: %s\n%s", qPrintable(e.description), qPrintable(sql));
    }
}

void TestDb::Script(const QString& sql) const {
    static const QRegularExpression sep(QStringLiteral(";\\s*\\n|^\\s*GO\\s*$"), QRegularExpression::MultilineOption);
    for (const QString& stmt : sql.split(sep)) {
        const QString s = stmt.trimmed();
        if (!s.isEmpty()) Exec(s.endsWith(';') ? s.chopped(1) : s);
    }
}

int TestDb::Count(const QString& table, const QString& where, const QVariantList& params) const {
    return Value(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where), params).toInt();
}

QVariant TestDb::Value(const QString& sql, const QVariantList& params) const {
    try {
        return Sql::Scalar(sql, params);
    } catch (const DbError& e) {
        qFatal("fixture query failed: %s\n%s", qPrintable(e.description), qPrintable(sql));
    }
}

QList<QSqlRecord> TestDb::Rows(const QString& sql, const QVariantList& params) const {
    try {
        return Sql::Rows(sql, params);
    } catch (const DbError& e) {
        qFatal("fixture query failed: %s\n%s", qPrintable(e.description), qPrintable(sql));
    }
}

// The demo organisation is made once for the process, on the first test database that is
// still empty when asked, then copied over each empty one asked for later (each copy made
// through the console's own connection, as the first was). A database that already holds
// rows of its own gets the demo written into it.
void TestDb::LoadDemo() const {
    static QTemporaryDir dir;
    static QString demo;
    QSqlDatabase db = DbConnection();
    const bool onThisFile = db.isValid() && db.isOpen() && db.driverName() == QLatin1String("QSQLITE") &&
                            QFileInfo(db.databaseName()) == QFileInfo(path_);
    if (!onThisFile) {
        DemoData::Populate(db);
        return;
    }
    db.close();
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const bool empty = bytes(path_) == bytes(EmptyDatabase());
    const bool copied = empty && !demo.isEmpty() && QFile::remove(path_) && QFile::copy(demo, path_);
    if (!ReopenConnection()) qFatal("cannot open the test database again");
    if (copied) return;
    DemoData::Populate(DbConnection());
    if (empty && demo.isEmpty()) {
        DbConnection().close();
        const QString made = dir.filePath(QStringLiteral("demo.db"));
        if (QFile::copy(path_, made)) demo = made;
        if (!ReopenConnection()) qFatal("cannot open the test database again");
    }
}

void ClickButton(QWidget* root, const QString& name) {
    auto* b = Control<QAbstractButton>(root, name);
    if (b) b->click();
}

void TypeText(QWidget* root, const QString& name, const QString& text) {
    auto* e = Control<QLineEdit>(root, name);
    if (!e) return;
    e->setFocus();
    e->selectAll();
    e->del();
    // QTest::keyClicks knows only Latin-1 keys; other characters go in as key events
    // that carry their text, as an input method delivers them.
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(e, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &release);
        }
    }
}

sqlite3* SharedSqlite() {
    const QVariant v = DbConnection().driver()->handle();
    return v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(v.data()) : nullptr;
}
