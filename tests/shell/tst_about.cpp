// The about box: captions, the version, its keys, and starting the system-information tool.
#include "Driver.h"

#include "common/MsgBox.h"
#include "common/Screens.h"
#include "shell/frmAbout.h"

#include "Version.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// Both keys use '/' because QSettings treats it as the group separator. The path key names the
// tool file itself, and the folder key names a folder expected to hold the tool file.
const QString kPathKey = "SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH";
const QString kFolderKey = "SOFTWARE/Microsoft/Shared Tools Location/MSINFO";

QSettings& Store() {
    // A function-local static, so every test works on one store object. It is built on first use
    // in init(), after initTestCase has moved the system-scope INI path into systemDir_, and
    // QSettings reads that path when it is constructed.
    static QSettings store(QSettings::IniFormat, QSettings::SystemScope, "Tarnwick", "LocalMachine");
    return store;
}
}

// Message boxes are captured by DialogHooks, and program starts are recorded in started_ instead
// of being launched, except in the one test that removes the starter.
class TestAbout : public QObject {
    Q_OBJECT
    QTemporaryDir systemDir_;
    // Every program the installed starter was asked to run, in order; init empties it before each
    // test.
    QStringList started_;
    // What the installed starter reports back; false makes the box treat the start as failed, as
    // in the start-fails row.
    bool startResult_ = true;

    // Runs the pending deleteLater calls of all objects, so a closed about box has really gone
    // before Screens::Get is checked.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        // The system-wide store of this run lives in a temporary folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDir_.path());
        // The lambda captures this, which lives for the whole run, so one starter serves every
        // test until a test replaces it.
        ProgramStart::SetStarter([this](const QString& program) {
            started_ << program;
            return startResult_;
        });
    }
    void init() {
        DialogHooks::Clear();
        started_.clear();
        startResult_ = true;
        // Clearing and syncing the store before each test keeps keys written by one data row from
        // reaching the next row.
        Store().clear();
        Store().sync();
    }
    void cleanup() {
        Screens::CloseAll();
        // Closed windows are deleted here, so the next test's Drive::Open builds a fresh box
        // instead of reusing the old one.
        Flush();
    }

    void captionsAndVersion() {
        auto* f = Drive::Open("frmAbout");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("关于Tarnwick系统2011版"));
        QCOMPARE(Drive::Get<QLabel>(f, "lblTitle")->text(), QString("Tarnwick系统2011版的一部分"));
        const QString version = QString("%1.%2.%3").arg(CONSOLE_VERSION_MAJOR).arg(CONSOLE_VERSION_MINOR).arg(CONSOLE_VERSION_REVISION);
        QCOMPARE(Drive::Get<QLabel>(f, "Label7")->text(), "系统信息设置系统" + version);
        // The version is three numbers joined by dots, e.g. major 1, minor 0 and revision 7 give
        // 1.0.7, and the caption appends it directly after the label text.
        QVERIFY(!version.contains(' '));
        QCOMPARE(Drive::Get<QLabel>(f, "lblVersion")->text(), QString("版本"));
        QVERIFY(!Drive::Get<QLabel>(f, "lblDisclaimer")->text().isEmpty());
        QVERIFY(Drive::Get<QLabel>(f, "Label2")->text().startsWith("警告"));
        QVERIFY(!Drive::Get<QLabel>(f, "Label3")->text().isEmpty());
        QCOMPARE(Drive::Get<QLabel>(f, "Picture1")->pixmap().size(), QSize(1028, 54));
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdOK")->text(), QString("确定"));
        QVERIFY(Drive::Get<QPushButton>(f, "cmdOK")->isDefault());
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdSysInfo")->text(), QString("系统信息"));
        // Opening it again brings the same window forward without loading it again.
        Drive::Get<QLabel>(f, "lblTitle")->setText("x");
        QCOMPARE(Drive::Open("frmAbout"), f);
        QCOMPARE(Drive::Get<QLabel>(f, "lblTitle")->text(), QString("x"));
    }

    void enterAndEscClose_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscClose() {
        QFETCH(int, key);
        auto* f = Drive::Open("frmAbout");
        QVERIFY(f);
        // Return goes to the default button cmdOK; both keys must close the box, and after Flush
        // it is gone from Screens.
        QTest::keyClick(f, Qt::Key(key));
        Flush();
        QVERIFY(!Screens::Get("frmAbout"));
    }

    void sysInfoStartsTheToolOrSaysWhy_data() {
        QTest::addColumn<QString>("pathValue");     // "-" = absent
        QTest::addColumn<QString>("folderValue");   // "-" = absent; "<dir>" = a folder holding MSINFO32.EXE
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QString>("started");       // "<dir>" as above
        QTest::addColumn<bool>("message");
        // A path value is started as given, with no check that the file exists, and it beats the
        // folder. A folder is used only when the tool file lies in it. Otherwise, or when the
        // start fails, exactly one message appears.
        QTest::newRow("path value, even to a missing file") << "/no/such/msinfo32" << "-" << true << "/no/such/msinfo32" << false;
        QTest::newRow("path value wins over the folder") << "/opt/info" << "<dir>" << true << "/opt/info" << false;
        QTest::newRow("folder holding the tool") << "-" << "<dir>" << true << "<dir>" << false;
        QTest::newRow("folder without the tool") << "-" << "/no/such/folder" << true << "" << true;
        QTest::newRow("nothing in the store") << "-" << "-" << true << "" << true;
        QTest::newRow("start fails") << "/opt/info" << "-" << false << "/opt/info" << true;
    }
    void sysInfoStartsTheToolOrSaysWhy() {
        QFETCH(QString, pathValue);
        QFETCH(QString, folderValue);
        QFETCH(bool, startWorks);
        QFETCH(QString, started);
        QFETCH(bool, message);
        // A real folder holding an empty file with the tool's name, so the folder rows can point
        // at it through the <dir> placeholder.
        QTemporaryDir toolDir;
        QFile tool(toolDir.filePath("MSINFO32.EXE"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.close();
        auto expand = [&](QString v) { return v == "<dir>" ? toolDir.path() : v; };
        if (pathValue != "-") Store().setValue(kPathKey, pathValue);
        if (folderValue != "-") Store().setValue(kFolderKey, expand(folderValue));
        Store().sync();
        startResult_ = startWorks;

        auto* f = Drive::Open("frmAbout");
        Drive::Click(f, "cmdSysInfo");
        const QString expected = started == "<dir>" ? QDir(toolDir.path()).filePath("MSINFO32.EXE") : started;
        // At most one start is expected; an empty expectation means the starter must never have
        // been called.
        QCOMPARE(started_, expected.isEmpty() ? QStringList() : QStringList{expected});
        QCOMPARE(DialogHooks::Messages(), message ? QStringList{"此时系统信息不可用"} : QStringList());
        // The unavailable message offers only an OK button.
        if (message) QCOMPARE(DialogHooks::History().last().buttons(), int(vbOKOnly));
    }

    void realStartOfAMissingProgramFails() {
        // With no starter installed, a real start is attempted; a path to no file must still end
        // in the unavailable message.
        ProgramStart::SetStarter(nullptr);
        Store().setValue(kPathKey, "/no/such/dir/msinfo32");
        Store().sync();
        auto* f = Drive::Open<frmAbout>("frmAbout");
        f->StartSysInfo();
        QCOMPARE(DialogHooks::Messages(), QStringList{"此时系统信息不可用"});
        // Puts back the recording starter for the later tests, since initTestCase installed it
        // only once.
        ProgramStart::SetStarter([this](const QString& program) {
            started_ << program;
            return startResult_;
        });
    }

    void getKeyValueReadsTheStore_data() {
        QTest::addColumn<QVariant>("stored");   // invalid = absent
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        QTest::newRow("text") << QVariant("C:\\Tools\\msinfo32.exe") << true << "C:\\Tools\\msinfo32.exe";
        QTest::newRow("number") << QVariant(42) << true << "42";
        // An absent key returns false and still empties the output, turning "before" into an empty
        // string.
        QTest::newRow("absent") << QVariant() << false << "";
        // A stored list counts as found, but it is not turned into text, so the output keeps its
        // earlier value.
        QTest::newRow("list leaves the text") << QVariant(QStringList{"a", "b"}) << true << "before";
    }
    void getKeyValueReadsTheStore() {
        QFETCH(QVariant, stored);
        QFETCH(bool, found);
        QFETCH(QString, value);
        if (stored.isValid()) Store().setValue("SOFTWARE/Tarnwick/Test/Value", stored);
        Store().sync();
        QString text = "before";
        // The key is given with backslashes under the LocalMachine root, yet it must find the
        // entry that setValue wrote with slashes into Store, so that root reads this system-scoped
        // store.
        QCOMPARE(frmAbout::GetKeyValue(RegistryRoot::LocalMachine, "SOFTWARE\\Tarnwick\\Test", "Value", text), found);
        QCOMPARE(text, value);
        // Reading never writes the store.
        QCOMPARE(Store().allKeys().size(), stored.isValid() ? 1 : 0);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
