// The heap setting made at the start of the process: the process starts itself once more
// with large pages asked of the C library, keeping its arguments and any tunables it was
// given, and keeps a large-page setting it was already given as it is.
#include "common/Heap.h"

#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

class TestHeap : public QObject {
    Q_OBJECT
private slots:
    void startsOnceMoreWithLargePages_data() {
        QTest::addColumn<QString>("given");  // GLIBC_TUNABLES at start; "-" for none
        QTest::addColumn<QString>("seen");   // as the process runs after the setting
        QTest::newRow("none") << "-" << "glibc.malloc.hugetlb=1";
        QTest::newRow("empty") << "" << "glibc.malloc.hugetlb=1";
        QTest::newRow("others kept") << "glibc.malloc.arena_max=2" << "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1";
        QTest::newRow("small pages asked") << "glibc.malloc.hugetlb=0" << "glibc.malloc.hugetlb=0";
        QTest::newRow("large pages given") << "glibc.malloc.hugetlb=1" << "glibc.malloc.hugetlb=1";
    }
    void startsOnceMoreWithLargePages() {
        QFETCH(QString, given);
        QFETCH(QString, seen);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("GLIBC_TUNABLES"));
        if (given != QLatin1String("-")) env.insert(QStringLiteral("GLIBC_TUNABLES"), given);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("a b"), QStringLiteral("两")});
        QVERIFY(p.waitForStarted(30000));
        const qint64 pid = p.processId();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The same process (its number), the same arguments, the setting as it runs.
        QCOMPARE(lines, (QStringList{QString::number(pid), QStringLiteral("--child|a b|两"), seen}));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        Heap::SetUp(argv);
        std::printf("%ld\n", long(getpid()));
        for (int i = 1; i < argc; ++i) std::printf("%s%s", i > 1 ? "|" : "", argv[i]);
        const char* t = std::getenv("GLIBC_TUNABLES");
        std::printf("\n%s\n", t ? t : "(none)");
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestHeap t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_heap.moc"
