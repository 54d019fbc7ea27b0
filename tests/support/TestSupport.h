#pragma once
// Shared test fixtures: a temporary SQLite database built from the schema, an
// isolated settings store, answered dialogs, and finding controls by objectName.
#include "common/Action.h"
#include "common/Controls.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantList>
#include <QWidget>
#include <memory>

// Every test program runs in the console's own application, which makes each input event
// one action of the administrator (common/Action.h), as the program does.
#undef QTEST_MAIN_SETUP
#define QTEST_MAIN_SETUP() QTEST_QAPP_SETUP(ConsoleApplication) QTEST_DISABLE_KEYPAD_NAVIGATION

// The first line of the box for a failure that is neither a busy database nor a lost
// connection (a constraint's or a trigger's refusal): the database's words follow it.
inline const QString kRefusedLine = QStringLiteral("数据库操作出错，本次操作没有执行。\n");

namespace TestSupport {
// Points the settings store at a fresh temporary folder, turns on the dialog hooks,
// fixes the program name used as default title and module name, and shows the
// hourglass while a statement waits for a held database, as the program does.
void InitEnvironment();
QString SettingsDir();
}

// A temporary database with every table; opened as the shared connection.
class TestDb {
public:
    explicit TestDb(bool open = true);
    ~TestDb();
    QString path() const { return path_; }
    // The OLE DB string the console would be given for this database.
    QString connectionString() const;
    void Exec(const QString& sql, const QVariantList& params = {}) const;
    // Runs statements separated by lines holding only GO, or by ";" at line ends.
    void Script(const QString& sql) const;
    int Count(const QString& table, const QString& where = QString(), const QVariantList& params = {}) const;
    QVariant Value(const QString& sql, const QVariantList& params = {}) const;
    QList<QSqlRecord> Rows(const QString& sql, const QVariantList& params = {}) const;
    // Fills the database with the demo organisation.
    void LoadDemo() const;
private:
    QTemporaryDir dir_;
    QString path_;
};

struct sqlite3;
// The SQLite handle of the shared connection (nullptr when it is no SQLite database),
// for tests that watch the statements it runs.
sqlite3* SharedSqlite();

// Finds a control by objectName below root (a warning when absent or of another type).
template <class T> T* Control(QWidget* root, const QString& name) {
    QWidget* w = FindControl(root, name);
    if (!w) qWarning("no control named %s", qPrintable(name));
    T* t = qobject_cast<T*>(w);
    if (!t) qWarning("control %s is not of the expected type", qPrintable(name));
    return t;
}
// Clicks a button found by name.
void ClickButton(QWidget* root, const QString& name);
// Replaces the text of a line edit found by name, as typing would.
void TypeText(QWidget* root, const QString& name, const QString& text);
