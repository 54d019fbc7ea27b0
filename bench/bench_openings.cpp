// The first opening of each large screen against the bare read of its own statements,
// on a large company (20,000 departments; 100,000 positions and employees; 20,000
// subjects; 2,000 charge items and 2,000 offices with the invoicing items of 18 of
// them; 2,000 terminals; 5,000 suppliers; 10,000 contract handlers; 2,000 contract
// routes and 2,000 expense-claim paths; a budget system of 5,000 items; 200 permission
// groups over the menus of the suite's programs).
//
// A first opening happens once per process, so every figure comes from a process of its
// own: this program writes the database once and then starts itself again for each
// screen, three times over. Each of those processes signs in as the administrator, shows
// the main window, opens and closes one small unrelated screen (so that the Qt work done
// once per process, the first widget of each class, style, fonts, the first paint, is
// paid before the clock starts, as it is in a session where the main window is up), and
// then opens the screen as the administrator does (its menu item, or the click on its
// opener) while every statement the shared connection runs is recorded. The clock stops
// when the screen is shown and its first paint is done. In the same process the SELECTs
// recorded, with their bound values, are then replayed on the warm connection (prepare,
// every row stepped, every column fetched, no widget work) three times.
//
// Per screen: the best first opening of the three processes, the best replay, their
// ratio, and the number of SELECTs and rows the opening read (a query per row shows as
// statements close to the rows).
//
// The screens (names for --screens): picker (the subject picker, from the click on the
// button beside 对应科目 of the open 合同类型设置), oldinvoicing (开票项目设置, the earlier
// invoicing-items screen, which no menu item or screen opens: shown as Screens::Show
// does), accounts, terminals, budget, handlers, charges, payments, invoicing (增票开票项目设置),
// expensepaths, suppliers, groups (组策略), groupsalone (组策略 on a copy of the company cut to
// the administrator's department: the window without its department read), grants (员工授权部门设置), groupchoice (on the
// open 组策略, the click on the administrators' group until its module tree is ticked), and
// routesteps (合同会签路径详细设置 of a route of three steps, loaded and shown modally with the
// route's number and kind in its labels' tags, as the route sheet opens it).
//
//   bench_openings [--screens picker,accounts,...] [--reps N] [--db FILE]
//   bench_openings --write-db FILE         writes the large company once, for later runs
//   bench_openings --db FILE --statements  also lists each screen's statements (counted
//                                          by text, rows and replay time of each)
// One screen in one process (under a profiler, say); --marks prints the clock at the start
// and end of the opening for `perf record -k mono` and `perf report --time`, and under
// `valgrind --tool=callgrind --collect-atstart=no` only the opening is counted:
//   bench_openings --child --db FILE --screen accounts [--statements] [--marks]
#include "BenchData.h"
#include "BenchSupport.h"
#include "Driver.h"

#include "common/EnterAsTab.h"
#include "common/Heap.h"
#include "common/KeyedDialog.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "shell/DemoData.h"
#include "shell/MDIForm1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <time.h>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

// ---- the screens ----

enum class How {
    Menu,      // the main window's menu item `menu`
    Show,      // shown as Screens::Show does (a screen no menu item or other screen opens)
    Click,     // the button `control` on the screen `opener`, opened from its menu item `menu` first
    ListItem,  // the line of list `control` starting with `line`, on `opener` opened from `menu` first
    Keyed,     // a keyed dialog loaded and shown modally: `control` into the tag of its Label1, `line` (the
               // route's kind) into the tag of its Label2, as the route sheet opens the route steps
};

struct Screen {
    const char* key;     // its name on the command line
    const char* label;   // its name in the table
    How how;
    const char* target;  // the screen that opens (or the screen whose list is clicked)
    const char* menu = "";
    const char* opener = "";
    const char* control = "";
    const char* line = "";
    // The same opening on a copy of the company cut to the administrator's department
    // (no other department, no superior links): what the window costs without the
    // department read, so that the read's own part shows beside its statement.
    const char* alone = "";
};

const QList<Screen>& ScreenTable() {
    static const QList<Screen> screens{
        {"picker", "科目选择 (合同类型设置)", How::Click, "frm会计科目浏览", "合同类型设置", "frm合同类型设置", "Command5"},
        {"oldinvoicing", "开票项目设置", How::Show, "frm开票项目设置"},
        {"accounts", "会计科目设置", How::Menu, "frm会计科目设置", "会计科目设置"},
        {"terminals", "开票部门对应开票终端设置", How::Menu, "frm开票部门对应开票终端设置", "开票部门对应开票终端设置"},
        {"budget", "预算计划体系设置", How::Menu, "Frm预算计划体系设置", "预算计划体系设置"},
        {"handlers", "合同事务处理人设置", How::Menu, "frm合同事务处理人设置", "合同事务处理人设置"},
        {"charges", "收费项目设置", How::Menu, "frm收费项目设置", "收费项目设置"},
        {"payments", "收费方式设置", How::Menu, "frm收费方式设置", "收费方式设置"},
        {"invoicing", "增票开票项目设置", How::Menu, "frm开票项目设置New", "增票开票项目设置"},
        {"expensepaths", "报销审批路径设置", How::Menu, "frm报销审批路径设置", "报销审批路径设置"},
        {"suppliers", "供应商设置", How::Menu, "frm供应商设置", "供应商设置"},
        {"groups", "组策略", How::Menu, "frmRole", "组策略"},
        {"groupsalone", "组策略 (one department)", How::Menu, "frmRole", "组策略", "", "", "", "groups"},
        {"grants", "员工授权部门设置", How::Menu, "frm授权部门设置", "员工授权部门设置"},
        {"groupchoice", "组策略: choose a group", How::ListItem, "frmRole", "组策略", "frmRole", "List1",
         BenchData::kAdminGroupLine},
        {"routesteps", "合同会签路径详细设置", How::Keyed, "frm合同会签路径详细设置", "", "", "HT001-0001", "逐级"},
    };
    return screens;
}

const Screen* FindScreen(const QString& key) {
    for (const Screen& s : ScreenTable())
        if (key == QLatin1String(s.key)) return &s;
    return nullptr;
}

// The small unrelated screen opened and closed first: a grid, a frame, text boxes and
// buttons over an empty table.
const char* const kSmallMenu = "票据类型设置";

// ---- recording the statements of the shared connection ----

struct Recorded {
    QByteArray text;      // as prepared
    QByteArray expanded;  // with its bound values
};

struct Recorder {
    bool on = false;
    std::vector<Recorded> selects;
    QList<QByteArray> others;  // statements that are no SELECT
    qint64 traceNs = 0;        // time spent in the trace itself, taken off the opening
} g_recorder;

qint64 NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Processor time of the process so far, in milliseconds.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// True for a statement that only reads rows: SELECT or WITH first, after blanks and comments.
bool IsSelect(const char* sql) {
    const char* p = sql;
    while (*p) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            p = end ? end + 2 : p + std::strlen(p);
        } else {
            break;
        }
    }
    return sqlite3_strnicmp(p, "SELECT", 6) == 0 || sqlite3_strnicmp(p, "WITH", 4) == 0;
}

int OnStatement(unsigned, void*, void* p, void* x) {
    if (!g_recorder.on) return 0;
    const qint64 start = NowNs();
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const char* text = sqlite3_sql(stmt);
    // A trigger's statements are reported as comments: they are part of the statement that fired them.
    const char* reported = static_cast<const char*>(x);
    if (text && !(reported && reported[0] == '-' && reported[1] == '-')) {
        if (IsSelect(text) && sqlite3_stmt_readonly(stmt)) {
            char* expanded = sqlite3_expanded_sql(stmt);
            g_recorder.selects.push_back({QByteArray(text), QByteArray(expanded ? expanded : text)});
            sqlite3_free(expanded);
        } else {
            g_recorder.others << QByteArray(text);
        }
    }
    g_recorder.traceNs += NowNs() - start;
    return 0;
}

// Every connection the process opens is watched, so that a screen that opens the shared
// connection again on loading keeps being recorded.
int WatchConnection(sqlite3* db, char**, const struct sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, nullptr);
    return SQLITE_OK;
}

// ---- the bare read ----

struct Replay {
    double ms = 0;
    long rows = 0;
    int failed = 0;  // statements that did not prepare or run
    QList<double> statementMs;
    QList<long> statementRows;
};

// Runs the recorded SELECTs on the connection: prepare, step every row, fetch every column.
Replay RunSelects(sqlite3* db, const std::vector<Recorded>& selects, bool each) {
    Replay r;
    unsigned long long sink = 0;
    QElapsedTimer whole;
    whole.start();
    for (const Recorded& s : selects) {
        const qint64 start = each ? NowNs() : 0;
        long rows = 0;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.expanded.constData(), int(s.expanded.size()), &stmt, nullptr) != SQLITE_OK || !stmt) {
            ++r.failed;
            sqlite3_finalize(stmt);
            continue;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rows;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                sqlite3_value* v = sqlite3_column_value(stmt, c);
                switch (sqlite3_value_type(v)) {
                case SQLITE_INTEGER: sink += sqlite3_column_int64(stmt, c); break;
                case SQLITE_FLOAT: sink += static_cast<unsigned long long>(sqlite3_column_double(stmt, c)); break;
                case SQLITE_TEXT: {
                    const unsigned char* t = sqlite3_column_text(stmt, c);
                    sink += sqlite3_column_bytes(stmt, c) + (t ? t[0] : 0);
                    break;
                }
                case SQLITE_BLOB: {
                    const void* b = sqlite3_column_blob(stmt, c);
                    sink += sqlite3_column_bytes(stmt, c) + (b ? 1 : 0);
                    break;
                }
                default: break;
                }
            }
        }
        if (rc != SQLITE_DONE) ++r.failed;
        sqlite3_finalize(stmt);
        r.rows += rows;
        if (each) {
            r.statementMs << (NowNs() - start) / 1e6;
            r.statementRows << rows;
        }
    }
    r.ms = whole.nsecsElapsed() / 1e6;
    if (sink == 42) std::fprintf(stderr, " ");  // keeps the fetches from being optimised away
    return r;
}

// ---- one screen in a process of its own ----

// Stops the clock when the watched screen is shown modally: after its first paint, then
// closes it so that the opener's click returns.
class ModalWatch : public QObject {
public:
    ModalWatch(const QString& target, std::function<void()> stop) : target_(target), stop_(std::move(stop)) {
        qApp->installEventFilter(this);
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }
    bool fired = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!fired && e->type() == QEvent::Show && o->isWidgetType() && o->objectName() == target_) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->windowModality() != Qt::NonModal) {
                fired = true;
                QPointer<QWidget> shown(w);
                QTimer::singleShot(0, this, [this, shown] {
                    QApplication::processEvents();
                    stop_();
                    if (shown) shown->close();
                });
            }
        }
        return false;
    }

private:
    QString target_;
    std::function<void()> stop_;
};

struct ChildArgs {
    QString db, screen;
    bool statements = false;
    bool marks = false;  // print the clock at the start and end of the opening, for `perf report --time`
};

void Mark(bool on, const char* what) {
    if (!on) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "opening %s %ld.%06ld\n", what, long(ts.tv_sec), ts.tv_nsec / 1000);
}

bool SignIn() {
    const auto admin = BenchData::FindAdministrator();
    if (!admin) return false;
    Session::Clear();
    CurrentUserNo = admin->employeeNo;
    CurrentUserName = admin->employeeName;
    CurrentDeptNo = admin->deptNo;
    CurrentDeptName = admin->deptName;
    CurrentPostCode = admin->postCode;
    CurrentPostName = admin->postName;
    return true;
}

bool TriggerMenu(const char* name) {
    QAction* action = MDIForm1::Instance()->MenuAction(QString::fromUtf8(name));
    if (!action || !action->isEnabled()) {
        std::printf("menu item %s is not usable\n", name);
        return false;
    }
    action->trigger();
    return true;
}

int RunChild(const ChildArgs& a) {
    const Screen* screen = FindScreen(a.screen);
    if (!screen) {
        std::printf("unknown screen %s\n", qPrintable(a.screen));
        return 2;
    }
    TestSupport::InitEnvironment();
    QApplication::setQuitOnLastWindowClosed(false);
    EnterClicksButton::Install();  // as the console does at start
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&WatchConnection));
    ConnectionString = QStringLiteral("Provider=SQLite;Data Source='%1'").arg(a.db);
    if (!OpenConnection()) {
        std::printf("cannot open %s\n", qPrintable(a.db));
        return 2;
    }
    if (!SignIn()) {
        std::printf("%s holds no administrator\n", qPrintable(a.db));
        return 2;
    }
    MDIForm1* main = MDIForm1::ShowMain();
    if (!QTest::qWaitForWindowExposed(main)) return 2;
    QApplication::processEvents();

    // Qt's work done once per process, paid before the clock starts.
    if (!TriggerMenu(kSmallMenu)) return 2;
    QApplication::processEvents();
    Drive::CloseAll();

    const QString target = QString::fromUtf8(screen->target);
    QWidget* opener = nullptr;
    if (screen->how == How::Click || screen->how == How::ListItem) {
        if (!TriggerMenu(screen->menu)) return 2;
        // The opener is shown and painted whole before it is clicked, as it is when the
        // administrator clicks it: none of its own painting is counted.
        QTest::qWait(200);
        opener = Screens::Get(QString::fromUtf8(screen->opener));
        if (!opener) {
            std::printf("%s did not open\n", screen->opener);
            return 2;
        }
    }
    int listRow = -1;
    if (screen->how == How::ListItem) {
        const QStringList lines = Drive::Items(opener, QString::fromUtf8(screen->control));
        for (int i = 0; i < lines.size() && listRow < 0; ++i)
            if (lines[i].startsWith(QString::fromUtf8(screen->line))) listRow = i;
        if (listRow < 0) {
            std::printf("%s has no line %s\n", screen->control, screen->line);
            return 2;
        }
    }
    DialogHooks::Clear();

    if (listRow >= 0) {
        auto* list = Drive::Get<QListWidget>(opener, QString::fromUtf8(screen->control));
        list->scrollToItem(list->item(listRow));
        QTest::qWait(100);
    }

    QElapsedTimer clock;
    double openMs = -1, cpuMs = 0, cpuStart = 0;
    long faults = 0, faultsStart = 0;
    bool modal = false;  // the screen was shown modally (and closed by the watch)
    const auto stop = [&] {
        if (openMs >= 0) return;
        openMs = clock.nsecsElapsed() / 1e6;
        cpuMs = CpuMs() - cpuStart;
        faults = Bench::MinorFaults() - faultsStart;
        g_recorder.on = false;
        CALLGRIND_TOGGLE_COLLECT;
        Mark(a.marks, "end");
    };
    {
        ModalWatch watch(target, stop);
        Mark(a.marks, "start");
        g_recorder.on = true;
        faultsStart = Bench::MinorFaults();
        cpuStart = CpuMs();
        CALLGRIND_TOGGLE_COLLECT;
        clock.start();
        switch (screen->how) {
        case How::Menu:
            if (!TriggerMenu(screen->menu)) return 2;
            break;
        case How::Show: Screens::Show(target); break;
        case How::Click: Drive::Click(opener, QString::fromUtf8(screen->control)); break;
        case How::ListItem: Drive::ClickItem(opener, QString::fromUtf8(screen->control), listRow); break;
        case How::Keyed:
            if (QWidget* d = Screens::Load(target)) {
                const QString key = QString::fromUtf8(screen->control), kind = QString::fromUtf8(screen->line);
                auto* title = ::Find<QLabel>(d, "Label1");
                title->setText(QStringLiteral("编辑“") + key + QStringLiteral("”的详细路径"));
                KeyedDialog::SetTag(title, key);
                auto* note = ::Find<QLabel>(d, "Label2");
                KeyedDialog::SetTag(note, kind);
                note->setText(QStringLiteral("【注】本路径为") + kind + QStringLiteral("会签路径"));
                Screens::ShowModal(target);
            }
            break;
        }
        modal = watch.fired;
        if (!modal) {
            QApplication::processEvents();
            stop();
        }
    }
    const double traceMs = g_recorder.traceNs / 1e6;
    QWidget* shown = Screens::Get(target);
    if (!modal && !(shown && shown->isVisible())) {
        std::printf("%s was not shown\n", screen->target);
        return 2;
    }
    for (const QString& m : DialogHooks::Messages()) std::printf("NOTE a box said: %s\n", qPrintable(m));

    // The bare read, in this process, on the connection as the screen left it.
    sqlite3* db = SharedSqlite();
    if (!db) return 2;
    double bare = 0;
    Replay replay;
    for (int i = 0; i < 3; ++i) {
        replay = RunSelects(db, g_recorder.selects, false);
        if (i == 0 || replay.ms < bare) bare = replay.ms;
    }
    QSet<QByteArray> texts;
    for (const Recorded& s : g_recorder.selects) texts.insert(s.text);
    std::printf("RESULT open=%.3f trace=%.3f cpu=%.3f faults=%ld bare=%.3f selects=%d texts=%d rows=%ld others=%d failed=%d\n",
                openMs - traceMs, traceMs, cpuMs - traceMs, faults, bare, int(g_recorder.selects.size()), int(texts.size()),
                replay.rows, int(g_recorder.others.size()), replay.failed);

    if (a.statements) {
        // Each statement text once, in the order first run: how often, rows, replay time.
        const Replay each = RunSelects(db, g_recorder.selects, true);
        QList<QByteArray> order;
        QHash<QByteArray, int> count;
        QHash<QByteArray, long> rows;
        QHash<QByteArray, double> ms;
        for (size_t i = 0; i < g_recorder.selects.size(); ++i) {
            const QByteArray& t = g_recorder.selects[i].text;
            if (!count.contains(t)) order << t;
            ++count[t];
            if (qsizetype(i) < each.statementRows.size()) {
                rows[t] += each.statementRows[i];
                ms[t] += each.statementMs[i];
            }
        }
        for (const QByteArray& t : order)
            std::printf("STMT %5dx %7ld rows %8.3f ms  %s\n", count[t], rows[t], ms[t], t.simplified().left(400).constData());
        QHash<QByteArray, int> otherCount;
        for (const QByteArray& t : g_recorder.others) ++otherCount[t];
        for (auto it = otherCount.cbegin(); it != otherCount.cend(); ++it)
            std::printf("OTHER %5dx %s\n", it.value(), it.key().simplified().left(200).constData());
    }
    std::fflush(stdout);
    return 0;
}

// ---- the driver ----

using Result = QMap<QString, double>;

std::optional<Result> RunScreen(const QString& db, const Screen& s, bool statements, QString* listing) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--child"), QStringLiteral("--db"), db, QStringLiteral("--screen"), QString::fromLatin1(s.key)};
    if (statements) args << QStringLiteral("--statements");
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::printf("  %s failed: %s%s\n", s.key, p.readAllStandardOutput().constData(), p.readAllStandardError().constData());
        return std::nullopt;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    std::optional<Result> result;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("RESULT "))) {
            Result r;
            for (const QString& field : line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const auto kv = field.split(QLatin1Char('='));
                if (kv.size() == 2) r.insert(kv[0], kv[1].toDouble());
            }
            result = r;
        } else if (line.startsWith(QLatin1String("NOTE ")) && listing) {
            *listing += line + QLatin1Char('\n');
        } else if ((line.startsWith(QLatin1String("STMT ")) || line.startsWith(QLatin1String("OTHER "))) && listing) {
            *listing += QStringLiteral("  ") + line + QLatin1Char('\n');
        }
    }
    if (!result) std::printf("  %s printed no figures\n", s.key);
    return result;
}

// The label padded with blanks to `width` columns of a fixed-pitch terminal (a Chinese
// character takes two).
QByteArray Padded(const char* label, int width) {
    const QString text = QString::fromUtf8(label);
    int columns = 0;
    for (QChar c : text) columns += c.unicode() >= 0x1100 ? 2 : 1;
    return (text + QString(qMax(0, width - columns), QLatin1Char(' '))).toUtf8();
}

double Least(const QList<Result>& rs, const char* key) {
    double best = -1;
    for (const Result& r : rs) {
        const double v = r.value(QString::fromLatin1(key));
        if (best < 0 || v < best) best = v;
    }
    return best < 0 ? 0 : best;
}

// Writes the large company into the open database.
void Populate() {
    QElapsedTimer setup;
    setup.start();
    const BenchData::LargeCompany c = BenchData::PopulateLargeCompany();
    std::printf("large company: %d departments, %d positions and employees, %d subjects, %d charge items, %d offices"
                " (%d invoicing settings), %d terminals, %d suppliers, %d handlers, %d contract routes, %d expense-claim paths,"
                " a budget system of %d items, %d permission groups over %d menu nodes (written in %.1f s)\n",
                c.departments, c.positions, c.subjects, c.chargeItems, c.offices, c.invoicingSettings, c.terminals, c.suppliers,
                c.handlers, c.contractRoutes, c.expensePaths, c.budgetItems, c.groups, c.menuNodes, setup.elapsed() / 1000.0);
}

int WriteDatabase(const QString& path) {
    TestSupport::InitEnvironment();
    QFile::remove(path);
    QString error;
    if (!Schema::CreateSqliteFile(path, &error)) {
        std::printf("cannot create %s: %s\n", qPrintable(path), qPrintable(error));
        return 2;
    }
    ConnectionString = QStringLiteral("Provider=SQLite;Data Source='%1'").arg(path);
    if (!OpenConnection()) {
        std::printf("cannot open %s\n", qPrintable(path));
        return 2;
    }
    Populate();
    DbConnection().close();
    return 0;
}

// A copy of the company at `to` with the administrator's department alone: every other
// department and every superior link deleted.
bool WriteCutCopy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        std::printf("cannot copy %s to %s\n", qPrintable(from), qPrintable(to));
        return false;
    }
    sqlite3* h = nullptr;
    bool ok = sqlite3_open(to.toUtf8().constData(), &h) == SQLITE_OK;
    ok = ok && sqlite3_exec(h, "DELETE FROM 上级部门new", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* cut = nullptr;
    ok = ok && sqlite3_prepare_v2(h,
                                  "DELETE FROM 职能部门new WHERE 职能部门编号 NOT IN"
                                  " (SELECT 职能部门代号 FROM 岗位信息new WHERE 岗位代号 = ?)",
                                  -1, &cut, nullptr) == SQLITE_OK;
    const QByteArray admin = BenchData::PostCode(1).toUtf8();
    ok = ok && sqlite3_bind_text(cut, 1, admin.constData(), int(admin.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    ok = ok && sqlite3_step(cut) == SQLITE_DONE;
    if (!ok) std::printf("cannot cut %s: %s\n", qPrintable(to), sqlite3_errmsg(h));
    sqlite3_finalize(cut);
    sqlite3_close(h);
    return ok;
}

int RunAll(const QString& givenDb, int reps, const QStringList& only, bool statements) {
    QTemporaryDir dir;
    QString db = givenDb;
    if (db.isEmpty()) {
        db = dir.filePath(QStringLiteral("company.db"));
        if (WriteDatabase(db) != 0) return 2;
    }
    QList<const Screen*> chosen;
    for (const Screen& s : ScreenTable())
        if (only.isEmpty() || only.contains(QLatin1String(s.key))) chosen << &s;
    for (const QString& k : only)
        if (!FindScreen(k)) {
            QStringList known;
            for (const Screen& s : ScreenTable()) known << QString::fromLatin1(s.key);
            std::printf("unknown screen %s (the screens: %s)\n", qPrintable(k), qPrintable(known.join(QLatin1Char(','))));
        }

    // The copy cut to the administrator's department, for the screens measured on it.
    QTemporaryDir cutDir;
    const QString cut = cutDir.filePath(QStringLiteral("one-department.db"));
    if (std::any_of(chosen.cbegin(), chosen.cend(), [](const Screen* s) { return *s->alone; }) && !WriteCutCopy(db, cut))
        return 2;

    const double faultUs = Bench::PageFaultMicros();
    std::printf("each screen: its first opening in a fresh process, best of %d processes. Each process signs in as the\n"
                "administrator, shows the main window and opens and closes the small screen %s first: Qt's one-time\n"
                "work (first widget of each class, style, fonts, first paint) is paid before the clock starts, as in a\n"
                "session where the main window is up and a screen has been opened. The clock runs from the menu item\n"
                "(or the click) until the screen is shown and painted; the statement trace's own time is taken off.\n"
                "Bare read: the SELECTs the opening ran, with their bound values, replayed on the warm connection in\n"
                "the same process (prepare, step every row, fetch every column), best of 3. The processes start with\n"
                "the console's heap setting (M_TOP_PAD 16 MiB, large pages where the system offers them). A page fault\n"
                "(first touch of a fresh 4 KiB page; a large page is one fault for 512 of them)\n"
                "costs %.2f us on this machine now: an opening's page faults take their count times that.\n\n",
                reps, kSmallMenu, faultUs);
    QHash<const Screen*, QList<Result>> results;
    QHash<const Screen*, QString> listings;
    // The screens take turns in each round so that a busy spell of the machine falls on all of them.
    for (int rep = 0; rep < reps; ++rep)
        for (const Screen* s : chosen) {
            QString listing;
            if (auto r = RunScreen(*s->alone ? cut : db, *s, statements && rep == 0, &listing)) results[s] << *r;
            if (rep == 0) listings[s] = listing;
        }

    std::printf("%s %10s %10s %7s %11s %9s\n", Padded("screen", 30).constData(), "first ms", "bare ms", "ratio", "statements", "rows");
    for (const Screen* s : chosen) {
        const QList<Result>& rs = results.value(s);
        if (rs.isEmpty()) {
            std::printf("%s   (failed)\n", Padded(s->label, 30).constData());
            continue;
        }
        const double open = Least(rs, "open"), bare = Least(rs, "bare");
        const Result& r = rs.first();
        std::printf("%s %10.1f %10.2f %7.1f %11.0f %9.0f\n", Padded(s->label, 30).constData(), open, bare, bare > 0 ? open / bare : 0.0,
                    r.value(QStringLiteral("selects")), r.value(QStringLiteral("rows")));
    }
    for (const Screen* s : chosen) {
        const Screen* whole = *s->alone ? FindScreen(QString::fromLatin1(s->alone)) : nullptr;
        if (!whole || results.value(s).isEmpty() || results.value(whole).isEmpty()) continue;
        const double open = Least(results.value(whole), "open") - Least(results.value(s), "open");
        const double bare = Least(results.value(whole), "bare") - Least(results.value(s), "bare");
        std::printf("%s less the same window on one department (the department read and its tree): %.1f ms against"
                    " %.2f ms of bare SQL (%.1fx)\n",
                    whole->label, open, bare, bare > 0 ? open / bare : 0.0);
    }
    std::printf("\nper screen: distinct statement texts of the opening; the least processor time and page faults of\n"
                "an opening among its processes (a processor time well below the opening's clock time means the\n"
                "machine was busy); the trace's own time taken off the opening; statements that are no SELECT\n");
    for (const Screen* s : chosen) {
        const QList<Result>& rs = results.value(s);
        if (rs.isEmpty()) continue;
        const Result& r = rs.first();
        std::printf("%s: %.0f texts; cpu %.1f ms; %.0f page faults; trace %.2f ms; other statements %.0f%s\n", s->label,
                    r.value(QStringLiteral("texts")), Least(rs, "cpu"), Least(rs, "faults"), Least(rs, "trace"),
                    r.value(QStringLiteral("others")), r.value(QStringLiteral("failed")) > 0 ? "; SOME STATEMENTS FAILED TO REPLAY" : "");
        if (!listings.value(s).isEmpty()) std::printf("%s", qPrintable(listings.value(s)));
    }
    return 0;
}
}

int main(int argc, char** argv) {
    // The console's own heap setting, made before anything is allocated.
    Heap::SetUp(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const auto value = [&](const char* name, const QString& otherwise) {
        const qsizetype i = args.indexOf(QString::fromLatin1(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : otherwise;
    };
    const bool statements = args.contains(QStringLiteral("--statements"));
    if (args.contains(QStringLiteral("--child")))
        return RunChild({.db = value("--db", QString()), .screen = value("--screen", QString()), .statements = statements,
                         .marks = args.contains(QStringLiteral("--marks"))});
    if (const QString path = value("--write-db", QString()); !path.isEmpty()) return WriteDatabase(path);
    const QString screens = value("--screens", QString());
    return RunAll(value("--db", QString()), std::max(1, value("--reps", QStringLiteral("3")).toInt()),
                  screens.isEmpty() ? QStringList() : screens.split(QLatin1Char(',')), statements);
}
