#include "TestSupport.h"

#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "db/Connection.h"
#include "shell/DemoData.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QApplication>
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

TestDb::TestDb(bool open) {
    path_ = dir_.filePath(QStringLiteral("test.db"));
    QString error;
    if (!Schema::CreateSqliteFile(path_, &error)) qFatal("cannot create test database: %s", qPrintable(error));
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

void TestDb::LoadDemo() const { DemoData::Populate(DbConnection()); }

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
