// The demo-database tool run as a program: bad counts are refused before anything is
// written, a small bulk organisation is written.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the demo-database tool, built next to the test binary, as a separate process, then checks
// its exit code, its error output and whether it created the database file.
class TestDemoTool : public QObject {
    Q_OBJECT
    QString tool_;

    // Returns the exit code, -1 if the tool has not finished within 60 seconds, or -2 if it did
    // not exit normally; standard error is read only once it has finished.
    int Run(const QStringList& args, QString* errors = nullptr) {
        QProcess p;
        p.start(tool_, args);
        if (!p.waitForFinished(60000)) return -1;
        if (errors) *errors = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    void initTestCase() {
        tool_ = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("console-demo-db"));
        QVERIFY2(QFileInfo::exists(tool_), qPrintable(tool_));
    }

    void bulkCountsAreChecked_data() {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<int>("exitCode");
        // Counts come as departments then positions. A negative or non-numeric count, or positions
        // with zero departments, must exit with 1; departments with zero positions are accepted.
        QTest::newRow("negative departments") << QStringList{"-5", "10"} << 1;
        QTest::newRow("no department, some positions") << QStringList{"0", "10"} << 1;
        QTest::newRow("departments not a number") << QStringList{"abc", "10"} << 1;
        QTest::newRow("positions not a number") << QStringList{"5", "xyz"} << 1;
        QTest::newRow("negative positions") << QStringList{"5", "-1"} << 1;
        QTest::newRow("small organisation") << QStringList{"5", "12"} << 0;
        QTest::newRow("departments only") << QStringList{"3", "0"} << 0;
    }
    void bulkCountsAreChecked() {
        QFETCH(QStringList, counts);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bulk.db"));
        QString errors;
        QCOMPARE(Run(QStringList{QStringLiteral("--bulk"), path} + counts, &errors), exitCode);
        // A refused run must leave no file behind, which shows the counts are checked before
        // anything is written, and it must print its reason on standard error.
        QCOMPARE(QFileInfo::exists(path), exitCode == 0);
        if (exitCode != 0) QVERIFY(!errors.isEmpty());
    }
};

QTEST_MAIN(TestDemoTool)
#include "tst_demotool.moc"
