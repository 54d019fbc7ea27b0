// Creates the demo database, or a bulk database for benchmarks.
//   console-demo-db --demo PATH [--reset]   demo organisation; points the settings
//                                           store at PATH when no database is configured
//   console-demo-db --bulk PATH [DEPTS POSITIONS]
//   console-demo-db --hash-password              reads a password from standard input and
//                                                prints the value for Master/PasswordHash
#include "common/Settings.h"
#include "shell/DemoData.h"
#include "shell/MasterSignIn.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>

// Writes the reason to standard error and returns 1, so callers can return its result directly as
// the exit status.
static int Fail(const QString& why) {
    QTextStream(stderr) << why << '\n';
    return 1;
}

// Creates the schema file first, then fills it over a temporary connection named "fill"; returns
// false with *error set when the file, the open or any DbError from population fails.
static bool Fill(const QString& path, bool bulk, const DemoData::BulkSize& size, QString* error) {
    if (!Schema::CreateSqliteFile(path, error)) return false;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(path);
        if (!db.open()) { *error = db.lastError().text(); ok = false; }
        else {
            try {
                if (bulk) DemoData::PopulateBulk(db, size);
                else DemoData::Populate(db);
            } catch (const DbError& e) {
                *error = e.description;
                ok = false;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("fill");
    return ok;
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Password hashing applies only when the flag is the sole argument; any extra argument falls
    // through to the usage check.
    if (args.size() == 2 && args[1] == "--hash-password") {
        const QString password = QTextStream(stdin).readLine();
        if (password.isEmpty()) return Fail("an empty password cannot be the master password");
        const QString hash = MasterSignIn::HashPassword(password);
        if (hash.isEmpty()) return Fail("the password could not be hashed");
        QTextStream(stdout) << hash << '\n';
        return 0;
    }
    if (args.size() < 3) return Fail("usage: console-demo-db --demo PATH [--reset] | --bulk PATH [DEPTS POSITIONS]");
    const QString mode = args[1];
    // Made absolute so that the path printed and stored in settings does not depend on the working
    // directory.
    const QString path = QFileInfo(args[2]).absoluteFilePath();
    QString error;
    QTextStream out(stdout);
    if (mode == "--bulk") {
        DemoData::BulkSize size;
        // A count that is not a number, or no department at all, would leave nothing
        // to hang the positions on.
        bool ok = true;
        if (args.size() > 3) size.departments = args[3].toInt(&ok);
        if (!ok || size.departments < 1) return Fail("DEPTS must be a whole number of at least 1");
        // One count sets both positions and employees: "--bulk x.db 5 200" gives 5 departments,
        // 200 positions and 200 employees.
        if (args.size() > 4) size.positions = size.employees = args[4].toInt(&ok);
        if (!ok || size.positions < 0) return Fail("POSITIONS must be a whole number of at least 0");
        if (!Fill(path, true, size, &error)) return Fail(error);
        out << "Bulk database written to " << path << '\n';
        return 0;
    }
    if (mode != "--demo") return Fail("unknown mode " + mode);
    // --reset is recognised anywhere in the arguments, not just after PATH.
    const bool reset = args.contains("--reset");
    // Without --reset, an existing file is left untouched and not repopulated.
    if (reset || !QFileInfo::exists(path)) {
        if (!Fill(path, false, {}, &error)) return Fail(error);
        out << "Demo database written to " << path << '\n';
    }
    const QString svr = GetSetting("Tarnwick2011", "DBConfig", "Svr", "");
    const QString dbName = GetSetting("Tarnwick2011", "DBConfig", "DBname", "");
    // Svr is pointed at the demo file only when neither Svr nor DBname is set; when Svr already
    // equals this path, nothing is printed.
    if (svr.isEmpty() && dbName.isEmpty()) {
        SaveSetting("Tarnwick2011", "DBConfig", "Svr", path);
        out << "Settings store " << SettingsFile("Tarnwick2011") << " now points at the demo database.\n";
    } else if (svr != path) {
        out << "A database is already configured in " << SettingsFile("Tarnwick2011") << "; it was left as it is.\n";
    }
    out << "Sign in with employee number " << DemoData::kAdminNo << " and password " << DemoData::kAdminPassword << ".\n";
    return 0;
}
