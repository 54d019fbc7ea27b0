// The first opening of a heavy screen in a fresh process against its re-openings, on
// the bulk organisation (20,000 departments, 100,000 positions and employees), a chart of
// 20,000 subjects, 2,000 charge items, offices and terminal rows, 36,000 invoicing
// settings, 10,000 contract handlers (one of them covering 10 departments) and the two urgency
// time periods.
//
// A first opening happens once per process, so every figure comes from a process of its
// own: this program writes the database once and then starts itself again for each case,
// each of which opens one heavy screen, closes it and opens it again a few times:
//   as is           the heavy screen is the first thing the process opens;
//   small first     a small unrelated screen is opened and closed before it (what this
//                   takes off is Qt's one-time work: first widget of each class, style,
//                   fonts, first paint);
//   read first      the screen's own SELECTs run once before it (the database cache and
//                   the heap grown by its rows);
//   both first      both of the above; what remains is heap growth and the screen's own
//                   first-time work;
//   not in memory   as is, with the database file dropped from the system's file cache;
// and the "small first" case again under each malloc setting given at start (the console
// itself starts with M_TOP_PAD 16 MiB and, where the system offers them, large pages for its
// heap: the environment setting below, which it gives itself by starting once more).
// Per case it prints the median and best first opening over the repeated processes, the
// best re-opening, the processor time of the first and the best re-opening (when it
// matches the clock, the opening did not wait for a busy machine), the page faults of the
// first and last opening, the resident memory before the first opening, after it and at
// the end, and the peak; per screen the parts of the extra of the first opening, with the
// time its page faults take at the cost of one fault measured on this machine.
//
//   bench_firstopening [--reps N] [--runs N] [--screens urgency,handlers,...] [--no-malloc]
// One case alone (under a profiler, say) on a database kept in a file; --marks prints the
// clock at each opening for `perf record -k mono` and `perf report --time`:
//   bench_firstopening --write-db FILE
//   bench_firstopening --child --db FILE --screen urgency [--warm none|small|read|both|cold]
//                      [--malloc top_pad] [--runs N] [--marks]
#include "BenchData.h"
#include "BenchSupport.h"
#include "Driver.h"

#include "accounts/AccountsData.h"
#include "charges/ChargeItemData.h"
#include "common/DeptListData.h"
#include "common/DeptPostTreeData.h"
#include "common/KeyedDialog.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "contracts/HandlerData.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "documents/UrgencyData.h"
#include "invoicing/InvoicingItemData.h"
#include "invoicing/TerminalData.h"
#include "shell/DemoData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

namespace {
using Bench::Figures;
using Bench::Measure;
using BenchData::PopulateChargeItems;
using BenchData::PopulateHandlers;
using BenchData::PopulateOffices;
using BenchData::PopulateTerminals;
using BenchData::PopulateUrgency;

// ---- the data ----


// ---- the screens ----

struct Heavy {
    const char* key;       // its name on the command line
    const char* screen;    // the screen as the menu opens it
    const char* label;
    std::function<void()> read;  // the screen's own SELECTs
    std::function<void()> load = {};  // what its opener does before showing it (a keyed dialog gets its key)
};

// The handler whose covered departments the dialog lists, and where they are stored.
const QString kCoveringHandler = QStringLiteral("2");
const DeptListData::Table kCoveredTable{.table = QStringLiteral("合同事务处理人覆盖部门"), .keyColumn = QStringLiteral("处理人ID"),
                                        .codeColumn = QStringLiteral("部门"), .openRowsOnly = true, .integerKey = true};

const QList<Heavy>& HeavyScreens() {
    static const QList<Heavy> screens{
        {"urgency", "frm文件紧急程度及处理时限设置", "urgency levels (tree, departments with positions)", [] {
             UrgencyData::LoadLevels();
             DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByDisplayPosition);
             UrgencyData::DepartmentsWithPositions();
         }},
        {"handlers", "frm合同事务处理人设置", "contract handlers (attributes, list; the picker's tree waits)", [] {
             HandlerData::LoadAttributes();
             HandlerData::LoadHandlers(false);
         }},
        {"covered", "frm合同事务处理人覆盖部门设置", "departments a handler covers (its list; the tree waits), as the grid opens it", [] {
             DeptListData::Load(kCoveredTable, kCoveringHandler);
         }, [] {
             QWidget* d = Screens::Load(QStringLiteral("frm合同事务处理人覆盖部门设置"));
             auto* title = ::Find<QLabel>(d, "Label1");
             title->setText(QStringLiteral("部门2 岗位11的合同事务处理部门范围"));
             KeyedDialog::SetTag(title, kCoveringHandler);
         }},
        {"periods", "frm紧急程度时间段设置", "urgency time periods (departments, their top level made)", [] {
             UrgencyData::LoadPeriods();
             DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::BySerial);
         }},
        {"accounts", "frm会计科目设置", "chart-of-accounts editor (two subject trees)", [] {
             SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
             AccountsData::LoadCategoryNames();
             SubjectTreeData::ReadSubjects(SubjectTree::ActiveSubjects);
         }},
        {"charges", "frm收费项目设置", "charge items (subject tree, 2,000 items)", [] {
             SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
             ChargeItemData::LoadChargeItems(ChargeItemData::Order::Code);
         }},
        {"invoicing", "frm开票项目设置New", "invoicing items (subject tree, offices, items)", [] {
             SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
             InvoicingItemData::LoadOffices();
             InvoicingItemData::LoadChargeItems(InvoicingItemData::DefaultSubject::PostingSubject);
         }},
        {"terminals", "frm开票部门对应开票终端设置", "invoicing terminals (department tree)", [] {
             DeptPostData::ReadDepartments(DeptPostData::OpenSuperior, DeptPostData::ByCodeLength);
         }},
    };
    return screens;
}

const Heavy* FindHeavy(const QString& key) {
    for (const Heavy& h : HeavyScreens())
        if (key == QLatin1String(h.key)) return &h;
    return nullptr;
}

// The small unrelated screen: a grid, a frame, text boxes and buttons over an empty table.
const QString kSmallScreen = QStringLiteral("frm票据类型设置");

// ---- malloc settings given at start ----

constexpr int kMiB = 1024 * 1024;

struct MallocSetting {
    const char* key;
    const char* label;
    std::function<bool()> apply;  // false when glibc refused a value
    const char* tunables;         // GLIBC_TUNABLES for the process, when the setting is one
};

const QList<MallocSetting>& MallocSettings() {
    static const QList<MallocSetting> settings{
        {"default", "glibc defaults", [] { return true; }, nullptr},
        {"top_pad16", "M_TOP_PAD 16 MiB", [] { return mallopt(M_TOP_PAD, 16 * kMiB) == 1; }, nullptr},
        {"top_pad", "M_TOP_PAD 64 MiB", [] { return mallopt(M_TOP_PAD, 64 * kMiB) == 1; }, nullptr},
        {"trim", "M_TRIM_THRESHOLD 256 MiB", [] { return mallopt(M_TRIM_THRESHOLD, 256 * kMiB) == 1; }, nullptr},
        {"mmap", "M_MMAP_THRESHOLD 32 MiB", [] { return mallopt(M_MMAP_THRESHOLD, 32 * kMiB) == 1; }, nullptr},
        {"arena1", "M_ARENA_MAX 1", [] { return mallopt(M_ARENA_MAX, 1) == 1; }, nullptr},
        {"all", "pad 64 + trim 256 + mmap 32 MiB", [] {
             return mallopt(M_TOP_PAD, 64 * kMiB) == 1 && mallopt(M_TRIM_THRESHOLD, 256 * kMiB) == 1
                 && mallopt(M_MMAP_THRESHOLD, 32 * kMiB) == 1;
         }, nullptr},
        // Not a mallopt: glibc reads it from the environment when the process starts.
        {"hugetlb", "tunable malloc.hugetlb=1", [] { return true; }, "glibc.malloc.hugetlb=1"},
        {"pad16_hugetlb", "M_TOP_PAD 16 MiB + malloc.hugetlb=1", [] { return mallopt(M_TOP_PAD, 16 * kMiB) == 1; },
         "glibc.malloc.hugetlb=1"},
    };
    return settings;
}

const MallocSetting* FindSetting(const char* key) {
    for (const MallocSetting& s : MallocSettings())
        if (std::strcmp(key, s.key) == 0) return &s;
    return nullptr;
}

// Drops the database file from the system's file cache (this file alone), so that its
// first reads come from the disk.
bool DropFromFileCache(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = fdatasync(fd) == 0 && posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    close(fd);
    return ok;
}

// ---- one case in a process of its own ----

struct ChildArgs {
    QString db, screen, warm = QStringLiteral("none");
    int runs = 4;
    bool marks = false;  // print the clock at each opening, for `perf report --time`
};

// Processor time of the process so far, in milliseconds.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void Mark(bool on, int run, const char* what) {
    if (!on) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "opening %d %s %ld.%09ld\n", run, what, long(ts.tv_sec), ts.tv_nsec);
}

int RunChild(const ChildArgs& a) {
    const Heavy* heavy = FindHeavy(a.screen);
    if (!heavy) {
        std::printf("unknown screen %s\n", qPrintable(a.screen));
        return 2;
    }
    TestSupport::InitEnvironment();
    QApplication::setQuitOnLastWindowClosed(false);
    if (a.warm == QLatin1String("cold") && !DropFromFileCache(a.db)) {
        std::printf("cannot drop %s from the file cache\n", qPrintable(a.db));
        return 2;
    }
    ConnectionString = QStringLiteral("Provider=SQLite;Data Source='%1'").arg(a.db);
    if (!OpenConnection()) {
        std::printf("cannot open %s\n", qPrintable(a.db));
        return 2;
    }
    Session::Clear();
    CurrentUserNo = kMasterUserNo;  // every department is shown
    CurrentUserName = QStringLiteral("管理员");

    double warm = 0, readFirst = 0;
    const bool small = a.warm == QLatin1String("small") || a.warm == QLatin1String("both");
    const bool read = a.warm == QLatin1String("read") || a.warm == QLatin1String("both");
    QElapsedTimer t;
    if (small) {
        t.start();
        Drive::Open(kSmallScreen);
        QApplication::processEvents();
        warm = t.nsecsElapsed() / 1e6;
        Drive::CloseAll();
    }
    if (read) {
        t.start();
        heavy->read();
        readFirst = t.nsecsElapsed() / 1e6;
    }
    const long rssBefore = Bench::ResidentKb();
    long rssOpen = 0;
    int run = 0;
    QList<double> cpu;  // processor time of each opening
    const QString screen = QString::fromUtf8(heavy->screen);
    const Figures open = Measure(a.runs, [&] {
        Mark(a.marks, run, "start");
        const double before = CpuMs();
        if (heavy->load) heavy->load();
        Drive::Open(screen);
        QApplication::processEvents();
        cpu << CpuMs() - before;
        Mark(a.marks, run, "end");
    }, {}, [&] {
        if (run++ == 0) rssOpen = Bench::ResidentKb();
        Drive::CloseAll();
    });
    const long rssEnd = Bench::ResidentKb();
    const Figures bare = Measure(3, [&] { heavy->read(); });
    const double cpuFirst = cpu.first();
    std::printf("RESULT first=%.3f best=%.3f cpufirst=%.3f cpubest=%.3f ff=%ld lf=%ld rss1=%ld rss2=%ld rss3=%ld hwm=%ld warm=%.3f readfirst=%.3f"
                " readbest=%.3f\n",
                open.first, open.best, cpuFirst, *std::min_element(cpu.begin() + 1, cpu.end()), open.firstFaults, open.lastFaults, rssBefore, rssOpen, rssEnd, Bench::PeakResidentKb(),
                warm, readFirst, bare.best);
    return 0;
}

// ---- the driver ----

struct Case {
    QString warm;    // none, small, read, both, cold
    QString malloc;  // a MallocSetting key
    QString label;
};

using Result = QMap<QString, double>;

std::optional<Result> RunCase(const QString& db, const Heavy& h, const Case& c, int runs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    if (const MallocSetting* s = FindSetting(qPrintable(c.malloc)); s && s->tunables)
        env.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(s->tunables));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), QStringLiteral("--db"), db, QStringLiteral("--screen"), QString::fromLatin1(h.key),
             QStringLiteral("--warm"), c.warm, QStringLiteral("--malloc"), c.malloc, QStringLiteral("--runs"),
             QString::number(runs)});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::printf("  %s / %s failed: %s%s\n", h.key, qPrintable(c.label), p.readAllStandardOutput().constData(),
                    p.readAllStandardError().constData());
        return std::nullopt;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RESULT "))) {
            Result r;
            for (const QString& field : line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const auto kv = field.split(QLatin1Char('='));
                if (kv.size() == 2) r.insert(kv[0], kv[1].toDouble());
            }
            return r;
        }
    std::printf("  %s / %s printed no figures\n", h.key, qPrintable(c.label));
    return std::nullopt;
}

double Median(QList<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

double Least(const QList<double>& v) { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); }

QList<double> Column(const QList<Result>& rs, const char* key) {
    QList<double> v;
    for (const Result& r : rs) v << r.value(QString::fromLatin1(key));
    return v;
}

void PrintHeader() {
    const char* format = "  %-44s %7s %7s %7s %7s %7s %7s %7s %6s %7s %7s %7s %7s\n";
    std::printf(format, "case", "first", "first", "reopen", "extra", "cpu", "cpu", "faults", "faults", "RSS", "RSS", "RSS", "peak");
    std::printf(format, "", "median", "best", "best", "", "first", "reopen", "first", "last", "before", "opened", "end", "RSS");
    std::printf(format, "", "ms", "ms", "ms", "ms", "ms", "ms", "", "", "MiB", "MiB", "MiB", "MiB");
}

struct Summary {
    double first = 0, reopen = 0, faults = 0;
};

Summary PrintRow(const QString& label, const QList<Result>& rs) {
    const Summary s{Median(Column(rs, "first")), Least(Column(rs, "best")), Median(Column(rs, "ff"))};
    const auto mib = [&](const char* key) { return Median(Column(rs, key)) / 1024.0; };
    std::printf("  %-44s %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.0f %6.0f %7.1f %7.1f %7.1f %7.1f\n", qPrintable(label),
                s.first, Least(Column(rs, "first")), s.reopen, s.first - s.reopen, Median(Column(rs, "cpufirst")),
                Least(Column(rs, "cpubest")), s.faults, Median(Column(rs, "lf")), mib("rss1"), mib("rss2"), mib("rss3"),
                mib("hwm"));
    return s;
}

// Writes every row the screens show into the open database.
void Populate() {
    QElapsedTimer setup;
    setup.start();
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    const int subjects = BenchData::PopulateSubjects(20000);
    PopulateChargeItems(2000);
    PopulateOffices(2000, 18, 2000);
    PopulateTerminals(2000);
    const int handlers = PopulateHandlers(size.positions);
    for (int i = 0; i < 10; ++i)
        Sql::Execute(QStringLiteral("INSERT INTO 合同事务处理人覆盖部门 (处理人ID, 部门) VALUES (?, ?)"),
                     {kCoveringHandler.toInt(), QStringLiteral("D%1").arg(1 + i * 1000, 6, 10, QLatin1Char('0'))});
    PopulateUrgency();
    Sql::Execute(QStringLiteral("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('紧急', 8, 'P0000001')"));
    Sql::Execute(QStringLiteral("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('一般', 24, NULL)"));
    std::printf("bulk data: %d departments, %d positions, %d subjects, 2000 charge items, 2000 offices, 36000 settings,"
                " 2000 terminal rows, %d handlers (written in %.1f s)\n",
                size.departments, size.positions, subjects, handlers, setup.elapsed() / 1000.0);
}

// Keeps the database in a file of its own, for looking at one case with a profiler.
int WriteDatabase(const QString& path) {
    TestSupport::InitEnvironment();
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
    return 0;
}

int RunAll(int reps, int runs, const QStringList& only, bool withMalloc) {
    TestSupport::InitEnvironment();
    TestDb db;
    Populate();
    DbConnection().close();  // every case opens the file afresh; written out before its pages are dropped
    const double faultBefore = Bench::PageFaultMicros();
    std::printf("each case: a fresh process, %d openings of the screen (the first and %d re-openings), repeated in %d processes\n",
                runs, runs - 1, reps);

    QList<Case> cases{{QStringLiteral("none"), QStringLiteral("default"), QStringLiteral("as is")},
                      {QStringLiteral("small"), QStringLiteral("default"), QStringLiteral("small screen first")},
                      {QStringLiteral("read"), QStringLiteral("default"), QStringLiteral("bare read first")},
                      {QStringLiteral("both"), QStringLiteral("default"), QStringLiteral("small screen and bare read first")},
                      {QStringLiteral("cold"), QStringLiteral("default"), QStringLiteral("database file not in memory")}};
    if (withMalloc)
        for (const MallocSetting& s : MallocSettings())
            if (std::strcmp(s.key, "default") != 0)
                cases.append({QStringLiteral("small"), QString::fromLatin1(s.key),
                              QStringLiteral("small first, ") + QString::fromLatin1(s.label)});

    for (const Heavy& h : HeavyScreens()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(h.key))) continue;
        // The cases take turns in each round so that a busy spell of the machine falls on all of them.
        QList<QList<Result>> results(cases.size());
        for (int rep = 0; rep < reps; ++rep)
            for (int i = 0; i < cases.size(); ++i)
                if (auto r = RunCase(db.path(), h, cases.at(i), runs)) results[i] << *r;
        std::printf("\n%s: %s\n", h.key, h.label);
        PrintHeader();
        QList<Summary> s;
        for (int i = 0; i < cases.size(); ++i) s << PrintRow(cases.at(i).label, results.at(i));
        std::printf("  extra of the first opening %.1f ms: Qt one-time work %.1f, database cache and the read's heap %.1f,"
                    " left after both %.1f;\n  its %.0f page faults at %.1f us each: %.1f ms; database file not in memory: %+.1f ms\n",
                    s[0].first - s[0].reopen, s[0].first - s[1].first, s[0].first - s[2].first, s[3].first - s[3].reopen,
                    s[0].faults, faultBefore, s[0].faults * faultBefore / 1000.0, s[4].first - s[0].first);
        std::printf("  bare read: first in a fresh process %.1f ms, warm %.1f ms; the small screen's own first opening %.1f ms\n",
                    Median(Column(results[2], "readfirst")), Least(Column(results[0], "readbest")),
                    Median(Column(results[1], "warm")));
    }
    std::printf("\na page fault (first touch of a fresh 4 KiB page) costs %.1f us on this machine before the cases, %.1f us after\n",
                faultBefore, Bench::PageFaultMicros());
    return 0;
}
}

int main(int argc, char** argv) {
    // A malloc setting takes effect before anything is allocated.
    bool child = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0) child = true;
        if (std::strcmp(argv[i], "--malloc") == 0 && i + 1 < argc) {
            const MallocSetting* s = FindSetting(argv[i + 1]);
            if (!s || !s->apply()) {
                std::printf("malloc setting %s not taken\n", argv[i + 1]);
                return 2;
            }
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const auto value = [&](const char* name, const QString& otherwise) {
        const qsizetype i = args.indexOf(QString::fromLatin1(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : otherwise;
    };
    const int runs = std::max(2, value("--runs", QStringLiteral("4")).toInt());
    if (child)
        return RunChild({.db = value("--db", QString()), .screen = value("--screen", QString()),
                         .warm = value("--warm", QStringLiteral("none")), .runs = runs,
                         .marks = args.contains(QStringLiteral("--marks"))});
    if (const QString path = value("--write-db", QString()); !path.isEmpty()) return WriteDatabase(path);
    const QString screens = value("--screens", QString());
    return RunAll(std::max(1, value("--reps", QStringLiteral("3")).toInt()), runs,
                  screens.isEmpty() ? QStringList() : screens.split(QLatin1Char(',')), !args.contains(QStringLiteral("--no-malloc")));
}
