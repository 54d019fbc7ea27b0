// The sign-in window: its checks and messages, the master sign-in, the position list
// and choice, and the launcher's hand-over.
#include "DatabaseHeld.h"
#include "ShellFixture.h"

#include "db/Connection.h"
#include "shell/MasterSignIn.h"

#include <QLabel>
#include <QSettings>

using namespace ShellFixture;

// One test database, filled by FillOrganisation, serves the whole run. Rows that tests add (E7,
// E8, P8 and the employee numbered like the master marker) stay for the later tests, while cleanup
// closes windows, clears the session, the recorded exits and the pending hand-over.
class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;

private slots:
    void initTestCase() {
        InitShellTests();
        // The database lives until cleanupTestCase, and the settings are pointed at it, so every
        // sign-in window connects to this file.
        db = std::make_unique<TestDb>();
        FillOrganisation(*db);
        PointSettingsAt(*db);
    }
    void cleanup() { CleanupWindows(); }
    void cleanupTestCase() { db.reset(); }

    void windowAsDesigned() {
        frmLogin* login = OpenLogin();
        QVERIFY(login);
        QCOMPARE(login->windowTitle(), QStringLiteral("Tarnwick系统"));
        // The sign-in window offers neither a minimise nor a maximise button.
        QVERIFY(!(login->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(login->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(Drive::Get<QLabel>(login, "Label1")->text().startsWith('V'));
        QVERIFY(Drive::Get<QLabel>(login, "Label1")->text().endsWith(QStringLiteral("版")));
        QCOMPARE(Drive::Get<QLineEdit>(login, "txtPassword")->echoMode(), QLineEdit::Password);
        // The position list and its prompt stay hidden until a signed-in employee holds more than
        // one current position.
        QVERIFY(!Drive::Get<QListWidget>(login, "List1")->isVisible());
        QVERIFY(!Drive::Get<QLabel>(login, "Label2")->isVisible());
        QCOMPARE(Drive::Get<QLabel>(login, "Label2")->text(), QStringLiteral("请您选择要登录的岗位"));
        QVERIFY(login->Tag.isEmpty());
    }

    // Enter in the number box only moves focus to the password box. Escape and Cancel each call
    // the exit hook once; the hook only records here, so the window survives for the second call.
    void enterMovesOnAndEscCancels() {
        frmLogin* login = OpenLogin();
        login->activateWindow();
        login->TxtUser->setFocus();
        QTest::keyClicks(login->TxtUser, "E2");
        QTest::keyClick(login->TxtUser, Qt::Key_Return);
        QCOMPARE(login->TxtUser->text(), QStringLiteral("E2"));
        QTRY_VERIFY(login->txtPassword->hasFocus());
        QVERIFY(Exits().isEmpty());
        QTest::keyClick(login->txtPassword, Qt::Key_Escape);
        QCOMPARE(Exits().size(), 1);
        Drive::Click(login, "cmdCancel");
        QCOMPARE(Exits().size(), 2);
    }

    void signIn_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");       // the one message shown, or empty
        QTest::addColumn<QString>("userNo");        // CurrentUserNo afterwards ("old" = untouched)
        QTest::addColumn<QString>("postCode");
        QTest::addColumn<bool>("mainShown");
        // wrong is the single message for every refused number or password, and noPost the message
        // for a correct password with no current position.
        const QString wrong = QStringLiteral("用户名或密码不正确,请重新输入!");
        const QString noPost = QStringLiteral("对不起，您没有岗位，请选择系统管理员");
        const QString master = ShellFixture::kMasterPassword;
        // An empty number or password is refused before any look-up, and the session keeps its
        // earlier values, shown by the "old" markers.
        QTest::newRow("empty number") << "" << "pw1" << "用户名不能为空!" << "old" << "old" << false;
        QTest::newRow("empty password") << "E1" << "" << "密码不能为空!" << "old" << "old" << false;
        // A blank number passes the emptiness check, so it reaches the look-up and fails there
        // with the ordinary message.
        QTest::newRow("blank number passes") << " " << "pw1" << wrong << "" << "" << false;
        // The master sign-in needs the exact case and no blanks around the name or the password,
        // unlike an employee password, which is trimmed.
        QTest::newRow("master") << "tw" << master << "" << "超级用户" << "" << true;
        QTest::newRow("master other case") << "TW" << master << wrong << "" << "" << false;
        QTest::newRow("master with blank") << "tw " << master << wrong << "" << "" << false;
        QTest::newRow("master password with blank") << "tw" << master + " " << wrong << "" << "" << false;
        QTest::newRow("wrong password") << "E2" << "pw1" << wrong << "" << "" << false;
        // Quote-bearing numbers and passwords are compared as plain text: they match only where
        // stored that way, as for E9.
        QTest::newRow("injection as number") << "x' or '1'='1" << "x' or '1'='1" << wrong << "" << "" << false;
        QTest::newRow("injection as password") << "E2" << "' or '1'='1" << wrong << "" << "" << false;
        QTest::newRow("password that looks like injection") << "E9" << "x' or '1'='1" << "" << "E9" << "P3" << true;
        QTest::newRow("no current position") << "E3" << "pw3" << noPost << "" << "" << false;
        QTest::newRow("employee has left") << "E4" << "pw4" << noPost << "" << "" << false;
        QTest::newRow("one position") << "E2" << "pw2" << "" << "E2" << "P3" << true;
        QTest::newRow("password trimmed") << "E2" << "  pw2 " << "" << "E2" << "P3" << true;
        // The stored number "E5 " matches the typed "E5 ", and the session keeps it trimmed as E5.
        // A typed number with a leading blank finds no one.
        QTest::newRow("number stored trimmed") << "E5 " << "pw5" << "" << "E5" << "P3" << true;
        QTest::newRow("number compared untrimmed") << " E2" << "pw2" << wrong << "" << "" << false;
        // E6's department category has a null name, yet the sign-in still succeeds.
        QTest::newRow("null column in position") << "E6" << "pw6" << "" << "E6" << "P6" << true;
    }
    void signIn() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, userNo);
        QFETCH(QString, postCode);
        QFETCH(bool, mainShown);
        // Every session value starts as "old", so the checks can tell untouched values from
        // cleared ones.
        Session::SetAll(QStringList(10, QStringLiteral("old")));
        frmLogin* login = OpenLogin();
        SignIn(login, user, password);
        QCOMPARE(DialogHooks::Messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(CurrentUserNo, userNo);
        QCOMPARE(CurrentPostCode, postCode);
        // After a refused or master sign-in, every session value after the user number is empty.
        if (userNo == QStringLiteral("超级用户") || userNo.isEmpty())
            QCOMPARE(Session::All().mid(1), QStringList(9, QString()));
        QCOMPARE(MDIForm1::Instance() != nullptr, mainShown);
        if (mainShown) {
            QVERIFY(MDIForm1::Instance()->isVisible());
            // The login window goes through deleteLater, so the deferred deletes are processed
            // before checking that it has gone.
            ProcessDeletes();
            QVERIFY(!Screens::Get("frmLogin"));
        } else {
            QVERIFY(LoginOpen());
        }
        // No sign-in outcome calls the exit hook.
        QVERIFY(Exits().isEmpty());
    }

    void onePositionFillsAllTenValuesTrimmed() {
        // The stored name has blanks on both sides, and the session must hold it trimmed.
        db->Exec("INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES ('E7', ' 孙丽 ', 'pw7')");
        db->Exec("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E7', 'P2', 0)");
        SignIn(OpenLogin(), "E7", "pw7");
        // The ten values, in order: number, name, department code and name, position code and
        // name, department category code and name, position category code and name. A single
        // part-time post still signs in directly.
        QCOMPARE(Session::All(), (QStringList{"E7", "孙丽", "D2", "财务部", "P2", "会计", "C1", "职能部门", "K1", "管理类"}));
        QVERIFY(MDIForm1::Instance());
    }

    void nullColumnReadsAsEmpty() {
        SignIn(OpenLogin(), "E6", "pw6");
        // The category code C2 comes through even though its name column is null, which reads as
        // an empty string.
        QCOMPARE(CurrentDeptClassCode, QStringLiteral("C2"));
        QCOMPARE(CurrentDeptClassName, QString());
    }

    // E1 holds two current posts, so the window lists them instead of signing in. Each line reads
    // "department position", marked (主要) for the main post or (兼职) for a part-time one.
    void twoPositionsAreListedAndChosen() {
        frmLogin* login = OpenLogin();
        SignIn(login, "E1", "pw1");
        QVERIFY(DialogHooks::Messages().isEmpty());
        QVERIFY(!MDIForm1::Instance());
        auto* list = Drive::Get<QListWidget>(login, "List1");
        QVERIFY(list->isVisible());
        QVERIFY(Drive::Get<QLabel>(login, "Label2")->isVisible());
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        // Sorted, because only the lines are checked, not their order.
        lines.sort();
        QCOMPARE(lines, (QStringList{"信息中心 系统管理员(主要)", "财务部 会计(兼职)"}));
        QVERIFY(CurrentUserNo.isEmpty());

        // A double-click with no line selected does nothing.
        list->setCurrentRow(-1);
        // Called directly, with the current row at -1; with no line selected it must leave the
        // session and the window as they are.
        login->List1_DblClick();
        QVERIFY(CurrentUserNo.isEmpty());
        QVERIFY(LoginOpen());

        // Returning to the number box hides the list again; OK starts over.
        login->TxtUser->setFocus();
        // The list hides on a focus change, which arrives through the event loop, hence the
        // retrying check.
        QTRY_VERIFY(!list->isVisible());
        // The typed credentials are still in the boxes, so OK rebuilds the same two-line list.
        Drive::Click(login, "cmdOK");
        QCOMPARE(Drive::Items(login, "List1").size(), 2);

        // Picks the finance-department line, whatever its row, so the chosen post must be P2.
        const int row = list->item(0)->text().startsWith(QStringLiteral("财务部")) ? 0 : 1;
        Drive::DblClickItem(login, "List1", row);
        QCOMPARE(CurrentUserNo, QStringLiteral("E1"));
        QCOMPARE(CurrentPostCode, QStringLiteral("P2"));
        QCOMPARE(CurrentDeptName, QStringLiteral("财务部"));
        QVERIFY(MDIForm1::Instance());
    }

    // E8 holds P2 and P8, both 会计 in D2, so both lines read the same, and the choice must follow
    // the row's own position, not its text.
    void identicalLinesKeepTheirOwnPosition() {
        db->Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P8', '会计', 'D2', 'K1')");
        db->Exec("INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES ('E8', '吴敏', 'pw8')");
        db->Exec("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E8', 'P2', 0)");
        db->Exec("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E8', 'P8', 0)");
        frmLogin* login = OpenLogin();
        SignIn(login, "E8", "pw8");
        QCOMPARE(login->List1->count(), 2);
        QCOMPARE(login->List1->item(0)->text(), login->List1->item(1)->text());
        // OfferedPositions is read in list order, so row 1 must map to its own post code.
        const QString second = login->OfferedPositions().at(1).postCode;
        Drive::DblClickItem(login, "List1", 1);
        QCOMPARE(CurrentPostCode, second);
    }

    void refusedSignInEmptiesEarlierSession() {
        // A refused sign-in clears all ten values left over from an earlier session.
        Session::SetAll({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
        SignIn(OpenLogin(), "E2", "bad");
        QCOMPARE(Session::All(), QStringList(10, QString()));
    }

    void masterSettings_data() {
        QTest::addColumn<QString>("user");        // stored setting; "-" = absent
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("typedUser");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("master");
        // own is a valid minimal-cost hash of s3cret!, used by the rows that configure their own
        // credentials.
        const QString own = MasterSignIn::HashPassword("s3cret!", MasterSignIn::Cost::Minimal);
        // Without a stored hash the master sign-in is off. A missing user setting defaults to tw.
        // An empty user, an empty hash, or a value that is not a complete encoded hash also
        // switches it off.
        QTest::newRow("nothing configured: off") << "-" << "-" << "tw" << "" << false;
        QTest::newRow("no hash configured: off") << "-" << "-" << "tw" << "s3cret!" << false;
        QTest::newRow("default user with own hash") << "-" << own << "tw" << "s3cret!" << true;
        QTest::newRow("own credentials") << "ab" << own << "ab" << "s3cret!" << true;
        QTest::newRow("own user, wrong password") << "ab" << own << "ab" << "s3cret" << false;
        QTest::newRow("other user") << "ab" << own << "tw" << "s3cret!" << false;
        QTest::newRow("empty user switches off") << "" << own << "" << "s3cret!" << false;
        QTest::newRow("empty hash switches off") << "-" << "" << "tw" << "s3cret!" << false;
        QTest::newRow("malformed hash") << "-" << "s3cret!" << "tw" << "s3cret!" << false;
        QTest::newRow("truncated hash") << "-" << own.left(own.size() - 4) << "tw" << "s3cret!" << false;
    }
    void masterSettings() {
        QFETCH(QString, user);
        QFETCH(QString, hash);
        QFETCH(QString, typedUser);
        QFETCH(QString, typedPassword);
        QFETCH(bool, master);
        // The same INI store that MasterSignIn reads: group Master, keys User and PasswordHash.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Tarnwick2011");
        s.remove("Master");
        if (user != "-") s.setValue("Master/User", user);
        if (hash != "-") s.setValue("Master/PasswordHash", hash);
        s.sync();
        QCOMPARE(MasterSignIn::Matches(typedUser, typedPassword), master);
        // Removes the row's settings and restores the fixture's master, so later tests can sign in
        // as tw.
        s.remove("Master");
        s.sync();
        ShellFixture::ConfigureMaster();
    }

    void hashesAreSaltedArgon2() {
        const QString a = MasterSignIn::HashPassword("same", MasterSignIn::Cost::Minimal);
        const QString b = MasterSignIn::HashPassword("same", MasterSignIn::Cost::Minimal);
        // Each hash is an argon2id encoded string with its own salt, so equal passwords give
        // different strings that both verify, and the password text never appears in them.
        QVERIFY(a.startsWith("$argon2id$"));
        QVERIFY(a != b);  // a fresh salt every time
        QVERIFY(MasterSignIn::VerifyPassword("same", a));
        QVERIFY(MasterSignIn::VerifyPassword("same", b));
        QVERIFY(!MasterSignIn::VerifyPassword("Same", a));
        QVERIFY(!a.contains("same"));
    }

    // The hash as the demo tool prints it, stored on its line without quotes as an
    // administrator types it: read whole, it lets the master sign in.
    void masterHashTypedIntoTheFile() {
        // Interactive cost, whose parameters show in the prefix: memory 65536 KiB, 2 passes, 1
        // lane.
        const QString hash = MasterSignIn::HashPassword(QStringLiteral("Mp,9;x"), MasterSignIn::Cost::Interactive);
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")));
        SaveSetting(MasterSignIn::kApplication, MasterSignIn::kSection, MasterSignIn::kHashKey, hash);
        QFile file(SettingsFile(MasterSignIn::kApplication));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        const QString quoted = QStringLiteral("PasswordHash=\"") + hash + QStringLiteral("\"");
        QVERIFY(text.contains(quoted));
        // Unquoted, the commas in the hash could make QSettings read the INI value as a list, so
        // GetSetting must still return the whole string.
        text.replace(quoted, QStringLiteral("PasswordHash=") + hash);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QCOMPARE(GetSetting(MasterSignIn::kApplication, MasterSignIn::kSection, MasterSignIn::kHashKey, QString()), hash);
        SignIn(OpenLogin(), "tw", QStringLiteral("Mp,9;x"));
        QCOMPARE(CurrentUserNo, QStringLiteral("超级用户"));
        QVERIFY(MDIForm1::Instance());
        // Closes the main window and restores the fixture's hash, which this test overwrote.
        CleanupWindows();
        ShellFixture::ConfigureMaster();
    }

    void masterSignInIsOffUntilConfigured() {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Tarnwick2011");
        // Removing the Master group leaves no hash, so even the fixture's user and password get
        // the ordinary wrong-credentials message.
        s.remove("Master");
        s.sync();
        SignIn(OpenLogin(), "tw", ShellFixture::kMasterPassword);
        QCOMPARE(Drive::LastMessage(), QStringLiteral("用户名或密码不正确,请重新输入!"));
        QVERIFY(!MDIForm1::Instance());
        CleanupWindows();
        ShellFixture::ConfigureMaster();
    }

    void connectionFailureOnOkEndsProgram() {
        // An unopenable database path, plus a password in the settings that must not appear in any
        // message shown.
        SaveSetting("Tarnwick2011", "DBConfig", "Svr", "/nonexistent/folder/none.db");
        SaveSetting("Tarnwick2011", "DBConfig", "PWD", "Hx7secret");
        SignIn(OpenLogin(), "tw", ShellFixture::kMasterPassword);
        // The settings are restored before the checks, so a failing check cannot leave later tests
        // on the bad path.
        PointSettingsAt(*db);
        SaveSetting("Tarnwick2011", "DBConfig", "PWD", "");
        const auto& h = DialogHooks::History();
        // Exactly two messages: first the error detail, then the connection failure notice, both
        // informational. The exit hook runs once and no session is set.
        QCOMPARE(h.size(), 2);
        QVERIFY(h[0].text.startsWith(QStringLiteral("错误信息：")));
        QVERIFY(!h[0].text.contains("Hx7secret"));
        QCOMPARE(h[0].title, QStringLiteral("信息文本"));
        QCOMPARE(h[0].icon(), int(vbInformation));
        QCOMPARE(h[1].text, QStringLiteral("数据库连接失败!"));
        QCOMPARE(h[1].title, QStringLiteral("连接提示"));
        QCOMPARE(h[1].icon(), int(vbInformation));
        QCOMPARE(Exits().size(), 1);
        QVERIFY(CurrentUserNo.isEmpty());
        QVERIFY(!MDIForm1::Instance());
    }

    void handOver_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QStringList>("session");
        // A hand-over is ten session values joined by {}, then 【】 and a connection string; the
        // name here carries a trailing blank.
        const QString values = "E2{}李娜 {}D1{}信息中心{}P3{}主管{}C1{}职能部门{}K1{}管理类";
        // What the database says of E2 in P3: the session is rebuilt from it.
        const QStringList valueList = QString("E2{}李娜{}D1{}信息中心{}P3{}主管{}C1{}职能部门{}K1{}管理类").split("{}");
        // Keeps E2 and P3 but changes everything else; the expected session shows that only the
        // number and the post code count, and the rest is reloaded.
        const QString forged = "E2{}王总{}D2{}财务部{}P3{}总经理{}C9{}X{}K9{}Y";
        const QString conn = QStringLiteral("【】Provider=SQLite;Data Source='%1'").arg(db->path());
        const QStringList empty(10, QString());
        QTest::newRow("valid") << values + conn << true << 0 << valueList;
        // An empty connection part falls back to the database named in the settings.
        QTest::newRow("valid, connection from settings") << values + "【】" << true << 0 << valueList;
        QTest::newRow("further parts ignored") << values + conn + "【】more" << true << 0 << valueList;
        QTest::newRow("forged values replaced") << forged + conn << true << 0 << valueList;
        // A refused hand-over opens the ordinary window silently with an empty session; only the
        // failing connection row shows messages, two of them.
        QTest::newRow("ended assignment") << QString(values).replace("E2", "E3").replace("P3", "P1") + conn << false << 0 << empty;
        QTest::newRow("master marker with a position") << QString(values).replace("E2", "超级用户") + conn << false << 0 << empty;
        QTest::newRow("unknown employee") << QString(values).replace("E2", "Z9") + conn << false << 0 << empty;
        QTest::newRow("position not held") << QString(values).replace("P3", "P1") + conn << false << 0 << empty;
        QTest::newRow("employee has left") << QString(values).replace("E2", "E4").replace("P3", "P1") + conn << false << 0 << empty;
        QTest::newRow("master user") << "超级用户{}{}{}{}{}{}{}{}{}" + conn << false << 0 << empty;
        QTest::newRow("one part only") << values << false << 0 << empty;
        // Nine values are too few, just as a line with no 【】 part is refused.
        QTest::newRow("nine values") << values.section("{}", 0, 8) + conn << false << 0 << empty;
        // The connection string carries a password; neither it nor the word Provider may appear in
        // any message.
        QTest::newRow("failing connection")
            << values + "【】Provider=SQLite;Password=Hx7secret;Data Source='/nonexistent/x.db'" << false << 2 << empty;
    }
    void handOver() {
        QFETCH(QString, commandLine);
        QFETCH(bool, signedIn);
        QFETCH(int, messages);
        QFETCH(QStringList, session);
        frmLogin* login = OpenLogin(commandLine);
        QVERIFY(login);
        QCOMPARE(DialogHooks::Messages().size(), messages);
        for (const QString& m : DialogHooks::Messages()) {
            QVERIFY2(!m.contains("Hx7secret"), qPrintable(m));
            QVERIFY2(!m.contains("Provider"), qPrintable(m));
        }
        QCOMPARE(Session::All(), session);
        QCOMPARE(MDIForm1::Instance() != nullptr, signedIn);
        // The sign-in window stays open exactly when the hand-over is refused.
        QCOMPARE(LoginOpen(), !signedIn);
        if (signedIn) {
            ProcessDeletes();
            QVERIFY(!Screens::Get("frmLogin"));
        }
        // The ordinary sign-in still works after a refused hand-over.
        if (!signedIn) {
            DialogHooks::Clear();
            SignIn(login, "E2", "pw2");
            QCOMPARE(CurrentUserNo, QStringLiteral("E2"));
            QVERIFY(MDIForm1::Instance());
        }
    }

    // The hand-over's check meets a database that another program holds: said once, and
    // the ordinary sign-in opens, where signing in works once the database is free.
    void handOverMeetingAHeldDatabase() {
        const QString commandLine = "E2{}李娜{}D1{}信息中心{}P3{}主管{}C1{}职能部门{}K1{}管理类" +
                                    QStringLiteral("【】Provider=SQLite;Data Source='%1'").arg(db->path());
        frmLogin* login = nullptr;
        {
            // While held exists, the hand-over's check must report the database in use once.
            // Leaving the block frees it before the ordinary sign-in.
            DatabaseHeld held(*db);
            login = OpenLogin(commandLine);
            QVERIFY(login);
            QCOMPARE(DialogHooks::Messages().size(), 1);
            QVERIFY2(DialogHooks::Messages().first().startsWith("数据库正被其他用户或程序使用"),
                     qPrintable(DialogHooks::Messages().first()));
            QVERIFY(LoginOpen());
            QVERIFY(!MDIForm1::Instance());
        }
        DialogHooks::Clear();
        SignIn(login, "E2", "pw2");
        QCOMPARE(CurrentUserNo, QStringLiteral("E2"));
        QVERIFY(MDIForm1::Instance());
    }

    void dataAccessComparesTextOnly() {
        // These checks compare the typed text as values: the quote-bearing password matches only
        // E9, whose stored password is that very text.
        QVERIFY(LoginData::PasswordMatches("E9", "x' or '1'='1"));
        QVERIFY(!LoginData::PasswordMatches("E2", "x' or '1'='1"));
        QVERIFY(!LoginData::PasswordMatches("x' or '1'='1", "x' or '1'='1"));
        // An employee row numbered like the master user's marker never signs in.
        db->Exec("INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES (?, ?, ?)", {QStringLiteral("超级用户"), "X", "pw"});
        // An employee row numbered like the master marker is refused, even with its right stored
        // password, trimmed or not.
        QVERIFY(!LoginData::PasswordMatches(QStringLiteral("超级用户"), "pw"));
        QVERIFY(!LoginData::PasswordMatches(QStringLiteral(" 超级用户 "), "pw"));
        // ... nor is handed over, even when it holds a position.
        db->Exec("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES (?, 'P3', 1)", {QStringLiteral("超级用户")});
        // CurrentPositions still lists the marker's post, while CurrentPosition refuses it, so a
        // hand-over naming the marker fails.
        QVERIFY(!LoginData::CurrentPositions(QStringLiteral("超级用户")).isEmpty());
        QVERIFY(!LoginData::CurrentPosition(QStringLiteral("超级用户"), "P3"));
        // Quote-bearing numbers find no rows, while E2 with P3 is the control that does.
        QVERIFY(LoginData::CurrentPositions("' or 1=1 --").isEmpty());
        QVERIFY(!LoginData::CurrentPosition("E2' --", "P3"));
        QVERIFY(LoginData::CurrentPosition("E2", "P3"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
