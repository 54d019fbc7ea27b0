// The heap setting made at the start of the process, on this test program started as a
// child: it starts itself at most once more, with large pages asked of the C library and
// its arguments kept; never when it was started through the dynamic loader; never a
// third time, whatever the C library kept of the setting; and once it runs, its
// environment (and so that of what it starts) is the one it was given.
#include "common/Heap.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// The dynamic loader that started this program (its PT_INTERP).
QString DynamicLoader() {
    QString path;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_INTERP)
                    *static_cast<QString*>(data) =
                        QString::fromLocal8Bit(reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
            return 1;  // the program itself is the first object
        },
        &path);
    return path;
}

// The system's offer of large pages: "always", "madvise" or "never" (also when unknown).
QString LargePagesOffered() {
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("never");
    const QString text = QString::fromLatin1(f.readAll());
    const qsizetype from = text.indexOf(QLatin1Char('[')), to = text.indexOf(QLatin1Char(']'));
    return from >= 0 && to > from ? text.mid(from + 1, to - from - 1) : QStringLiteral("never");
}

// AnonHugePages (kB) of the mapping that holds p, from /proc/self/smaps; -1 if not found.
long LargePagesKbAround(const void* p) {
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return -1;
    const auto at = reinterpret_cast<unsigned long>(p);
    bool inside = false;
    long kb = -1;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2) {
            inside = from <= at && at < to;
        } else if (inside && std::strncmp(line, "AnonHugePages:", 14) == 0) {
            kb = std::atol(line + 14);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

// The child: notes each start of main in the file given, sets the heap up as the console
// does, then prints its arguments, its environment and how much of its heap of many
// small rows the system backs with large pages.
int Child(int argc, char** argv) {
    if (std::FILE* starts = std::fopen(argv[2], "a")) {
        std::fprintf(starts, "%ld\n", long(getpid()));
        std::fclose(starts);
    }
    // As the C library does for a start with raised rights: the large-page tunable is gone
    // at every start.
    if (std::getenv("HEAP_TEST_ERASE_TUNABLES")) unsetenv("GLIBC_TUNABLES");
    Heap::SetUp(argv);
    std::printf("args");
    for (int i = 3; i < argc; ++i) std::printf("%s%s", i > 3 ? "|" : " ", argv[i]);
    std::printf("\n");
    for (char** e = environ; *e; ++e) std::printf("env %s\n", *e);
    // 32 MiB in rows of 64 bytes, as a large screen holds them.
    std::vector<char*> rows;
    for (int i = 0; i < 512 * 1024; ++i) {
        rows.push_back(static_cast<char*>(std::malloc(64)));
        std::memset(rows.back(), 1, 64);
    }
    std::printf("large pages kB %ld\n", LargePagesKbAround(rows[rows.size() / 2]));
    std::fflush(stdout);
    return 0;
}

struct Run {
    bool finished = false;
    int exitCode = -1;
    qint64 pid = 0;
    QStringList starts;  // the process number at each start of main
    QString args;
    QStringList env;     // sorted
    long largeKb = -1;
};

// The environment of this test without any heap setting, plus `given` ("NAME=VALUE").
QProcessEnvironment Given(const QStringList& given) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    for (const QString& v : given) env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    return env;
}

// The note this test program would leave for its own second start ("NAME=VALUE"): to its
// child, one that another program set.
QString NoteOfThisProgram(const QString& value) {
    return QStringLiteral("TARNWICK_HEAP_GIVEN_%1=%2").arg(QCoreApplication::applicationPid()).arg(value);
}

Run Start(const QProcessEnvironment& env, bool throughLoader = false) {
    Run r;
    QTemporaryDir dir;
    const QString starts = dir.filePath(QStringLiteral("starts"));
    QStringList args{QStringLiteral("--child"), starts, QStringLiteral("a b"), QStringLiteral("两")};
    QString program = QCoreApplication::applicationFilePath();
    if (throughLoader) {
        args.prepend(program);
        program = DynamicLoader();
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(30000)) return r;
    r.pid = p.processId();
    // A child that starts itself again and again is stopped here.
    r.finished = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    QFile f(starts);
    if (f.open(QIODevice::ReadOnly)) r.starts = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("args"))) r.args = line;
        else if (line.startsWith(QLatin1String("env "))) r.env << line.mid(4);
        else if (line.startsWith(QLatin1String("large pages kB "))) r.largeKb = line.mid(15).toLong();
    }
    r.env.sort();
    return r;
}
}

class TestHeap : public QObject {
    Q_OBJECT
private slots:
    // At most one more start, in the same process with the same arguments: none through
    // the dynamic loader (whose /proc/self/exe is the loader), none when large pages are
    // asked for or refused already, and no third when the C library drops the setting.
    void startsAtMostOnceMore_data() {
        QTest::addColumn<bool>("throughLoader");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<int>("starts");
        QTest::newRow("directly") << false << QStringList() << 2;
        QTest::newRow("through the dynamic loader") << true << QStringList() << 1;
        QTest::newRow("setting dropped by the C library") << false << QStringList{"HEAP_TEST_ERASE_TUNABLES=1"} << 2;
        QTest::newRow("small pages asked") << false << QStringList{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"} << 1;
        // A TARNWICK_HEAP_GIVEN the console did not set is no note of a start already made.
        QTest::newRow("a note the console did not set") << false << QStringList{"TARNWICK_HEAP_GIVEN=-"} << 2;
        QTest::newRow("a note of the program that started it")
            << false << QStringList{NoteOfThisProgram("=glibc.malloc.arena_max=2")} << 2;
    }
    void startsAtMostOnceMore() {
        QFETCH(bool, throughLoader);
        QFETCH(QStringList, given);
        QFETCH(int, starts);
        if (throughLoader && DynamicLoader().isEmpty()) QSKIP("this test was not started by a dynamic loader");
        const Run r = Start(Given(given), throughLoader);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.starts, QStringList(starts, QString::number(r.pid)));
        QCOMPARE(r.args, QStringLiteral("args a b|两"));
    }

    // Once it runs, the process has the environment it was given, variable for variable:
    // the programs the console starts run as the user would run them.
    void environmentAsGiven_data() {
        QTest::addColumn<QStringList>("given");
        QTest::newRow("no tunables") << QStringList();
        QTest::newRow("empty tunables") << QStringList{"GLIBC_TUNABLES="};
        QTest::newRow("other tunables") << QStringList{"GLIBC_TUNABLES=glibc.malloc.arena_max=2"};
        QTest::newRow("small pages asked") << QStringList{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"};
        QTest::newRow("setting dropped by the C library") << QStringList{"HEAP_TEST_ERASE_TUNABLES=1"};
        // Notes of a second start that the console did not write for itself are passed on
        // as they are, and so are the tunables given beside them.
        QTest::newRow("a note the console did not set") << QStringList{"TARNWICK_HEAP_GIVEN=-", "GLIBC_TUNABLES=glibc.malloc.arena_max=2"};
        QTest::newRow("a note naming other tunables")
            << QStringList{"TARNWICK_HEAP_GIVEN==glibc.malloc.arena_max=8", "GLIBC_TUNABLES=glibc.malloc.arena_max=2"};
        QTest::newRow("a note that fits the large-page setting given")
            << QStringList{"TARNWICK_HEAP_GIVEN==glibc.malloc.arena_max=2", "GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"};
        QTest::newRow("a note of the program that started it")
            << QStringList{NoteOfThisProgram("-"), "GLIBC_TUNABLES=glibc.malloc.arena_max=2"};
    }
    void environmentAsGiven() {
        QFETCH(QStringList, given);
        const QProcessEnvironment env = Given(given);
        const Run r = Start(env);
        QVERIFY(r.finished);
        QStringList expected = env.toStringList();
        expected.sort();
        QCOMPARE(r.env, expected);
    }

    // A heap of many small rows is on large pages where the system offers them, and on
    // small pages when glibc.malloc.hugetlb=0 is given.
    void largePages_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<bool>("large");
        QTest::newRow("as set") << QStringList() << true;
        QTest::newRow("small pages asked") << QStringList{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"} << false;
    }
    void largePages() {
        QFETCH(QStringList, given);
        QFETCH(bool, large);
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer serves the heap in this build");
#endif
        const QString offered = LargePagesOffered();
        if (offered == QLatin1String("never")) QSKIP("the system offers no large pages");
        if (!large && offered == QLatin1String("always")) QSKIP("the system backs every mapping with large pages");
        const Run r = Start(Given(given));
        QVERIFY(r.finished);
        QVERIFY2(r.largeKb >= 0, "the heap's mapping was not found");
        if (large) QVERIFY2(r.largeKb > 0, qPrintable(QStringLiteral("%1 kB").arg(r.largeKb)));
        else QCOMPARE(r.largeKb, 0L);
    }
};

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0) return Child(argc, argv);
    QCoreApplication app(argc, argv);
    TestHeap t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_heap.moc"
