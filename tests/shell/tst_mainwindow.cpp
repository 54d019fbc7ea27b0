// The main window: the menu as designed, the menu permissions, opening screens from
// the menu, the permission gate, log-off, exit and the contact address.
#include "ShellFixture.h"

#include "common/EditedRecord.h"
#include "shell/DemoData.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QUrl>

using namespace ShellFixture;

namespace {
struct LoadRecord {
    int loads = 0;
    bool screenWideHourglass = false;
    bool mainHourglass = false;
};
QHash<QString, LoadRecord>& Records() {
    static QHash<QString, LoadRecord> records;
    return records;
}

// Stands in for a screen of another part of the console.
class StandInScreen : public Form {
public:
    // When true, Form_QueryUnload cancels the close. A test that sets it must clear it again, or
    // cleanup could not close the screen.
    bool refuseClose = false;
    // Takes the record for this screen's objectName and counts one more load. It then samples the
    // cursors at that moment, so openingModes can check which wait cursor, if any, was up while
    // the screen loaded.
    void Form_Load() override {
        LoadRecord& r = Records()[objectName()];
        ++r.loads;
        r.screenWideHourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        MDIForm1* main = MDIForm1::Instance();
        // cursor() on a widget with no cursor of its own still returns one, so WA_SetCursor is
        // checked first. This way only a cursor set on the main window itself counts.
        r.mainHourglass = main && main->testAttribute(Qt::WA_SetCursor) && main->cursor().shape() == Qt::WaitCursor;
        resize(300, 200);
    }
    // Answers the close question from refuseClose alone: cancel when it is set, allow otherwise.
    void Form_QueryUnload(bool& cancel) override { cancel = refuseClose; }
};

// Watches a screen being shown (a stand-in or the real screen): how often it is shown
// and which pointer is up at that moment.
class ShowWatcher : public QObject {
public:
    // Filters every event of the application, so it also sees screens that are created after the
    // watcher, such as the one the menu trigger builds.
    explicit ShowWatcher(const QString& screen) : screen_(screen) { qApp->installEventFilter(this); }
    int shows = 0;
    bool screenWideHourglass = false;
    bool mainHourglass = false;
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->objectName() == screen_ && watched->isWidgetType()) {
            ++shows;
            screenWideHourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            MDIForm1* main = MDIForm1::Instance();
            mainHourglass = main && main->testAttribute(Qt::WA_SetCursor) && main->cursor().shape() == Qt::WaitCursor;
        }
        // Never consumes the event, so the screen is shown as it would be without the watcher.
        return false;
    }
private:
    QString screen_;
};

void RegisterStandIn(const QString& name, ScreenKind kind) {
    if (!Screens::IsRegistered(name)) Screens::Register(name, kind, [] { return new StandInScreen; });
}

// Records the addresses handed to the desktop's browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every address the desktop services routed here, in arrival order; contactAddress expects at
    // most one.
    QList<QUrl> opened;
public slots:
    // Invoked by name through the slot string given to QDesktopServices::setUrlHandler, which is
    // why the class needs Q_OBJECT.
    void open(const QUrl& url) { opened.append(url); }
};

// Entries granted whatever the position. permissions adds them to the expected list unless a row
// denies one; the null-grant, refused and no-binding cases expect exactly these.
const QStringList kExempt = {"注销", "关于", "关于软件", "联系我们", "退出", "退出系统", "其它模块"};
const QString kSupplierScreen = QStringLiteral("frm供应商设置");
}

class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    bool supplierScreenBuilt = false;
    QStringList builtScreens;  // menu screens this build registers itself

    // Sets the master user before ShowMain. The window then starts with the design-time menu
    // states that storedSwitchedOffStates checks.
    static MDIForm1* StartAsMaster() {
        CurrentUserNo = kMasterUserNo;
        return MDIForm1::ShowMain();
    }
    // Starts as master first so the window exists, then switches to user E1 and the given
    // position. It reapplies permissions under the console's own title as module.
    static MDIForm1* StartAs(const QString& postCode) {
        MDIForm1* main = StartAsMaster();
        CurrentUserNo = QStringLiteral("E1");
        CurrentPostCode = postCode;
        main->权限设置(AppTitle());
        return main;
    }
    // Non-separator entries that end granted.
    static QStringList GrantedEntries(MDIForm1* main) {
        // Separators are skipped because they name no permission. Sorting makes the comparison
        // with Sorted(expected) independent of menu order.
        QStringList out;
        for (const MDIForm1::MenuItem& e : MDIForm1::MenuItems())
            if (!e.separator && main->Granted(e.name)) out << e.name;
        out.sort();
        return out;
    }
    // Takes the list by value, so the caller's list keeps its order.
    static QStringList Sorted(QStringList l) {
        l.sort();
        return l;
    }
    // Runs the log-off; while the sign-in window is up, step runs with it.
    static void LogOff(MDIForm1* main, std::function<void(frmLogin*)> step) {
        // Queued before the trigger. The log-off shows the sign-in window and only returns once it
        // closes, so this timer fires inside that wait. If no sign-in window exists, for example
        // because a screen refused to close, step never runs.
        QTimer::singleShot(0, [step] {
            auto* login = qobject_cast<frmLogin*>(Screens::Get(QStringLiteral("frmLogin")));
            if (!login) return;
            step(login);
            // Closes the sign-in window if step left it open, as in the close-box and refused
            // rows. Without this the trigger would not return.
            if (LoginOpen()) login->close();
        });
        // Returns only after the sign-in window is gone and the session has been settled one way
        // or the other.
        main->MenuAction(QStringLiteral("注销"))->trigger();
    }

private slots:
    void initTestCase() {
        InitShellTests();
        supplierScreenBuilt = Screens::IsRegistered(kSupplierScreen);
        for (const MDIForm1::MenuItem& item : MDIForm1::ScreenItems())
            if (Screens::IsRegistered(item.screen)) builtScreens << item.screen;
        for (const MDIForm1::MenuItem& item : MDIForm1::ScreenItems()) {
            // The supplier screen is left unregistered on purpose; see kSupplierScreen.
            if (item.screen == kSupplierScreen) continue;
            RegisterStandIn(item.screen, item.kind);
        }
        // Extra screens of each kind for the log-off and exit tests. tstNotOnMenu has no menu
        // item, so the permission gate never applies to it.
        RegisterStandIn("tstChild", ScreenKind::Child);
        RegisterStandIn("tstSeparate", ScreenKind::Separate);
        RegisterStandIn("tstNotOnMenu", ScreenKind::Child);

        db = std::make_unique<TestDb>();
        FillOrganisation(*db);
        PointSettingsAt(*db);
        // Adds one GroupPrivilege row. The module defaults to the console's title. Popedom is a
        // QVariant so a row can hold true, false or a null bool.
        auto grant = [&](const char* group, const char* form, QVariant popedom, const char* module = "TarnwickConsole") {
            db->Exec("INSERT INTO GroupPrivilege (GroupID, FormName, Memo, Popedom) VALUES (?, ?, ?, ?)",
                     {QString::fromUtf8(group), QString::fromUtf8(form), QString::fromUtf8(module), popedom});
        };
        // Binds a group to a position. When granted is 0 the binding is not in force, as for P3.
        auto bind = [&](const char* group, const char* post, int granted) {
            db->Exec("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, ?, ?)",
                     {QString::fromUtf8(group), QString::fromUtf8(post), granted});
        };
        // Worked example for position P1, which binds G1, G2, G5 and G7. Under the console's
        // module, G1 denies 票据类型设置 but G2 grants it, and the entry ends granted. G5's rows count
        // only under OtherProgram, and G7 names no menu entry, so neither adds anything here.
        grant("G1", "基础信息设置", true);
        grant("G1", "票据类型设置", false);
        grant("G1", "合同类型设置", true);
        grant("G2", "基础信息设置", true);
        grant("G2", "票据类型设置", true);
        grant("G2", "开票服务器及纳税人设置", true);
        grant("G2", "押金项目设置", true);
        // G3 denies an exempt entry. Position P2 uses it to show that exempt entries can still be
        // denied explicitly.
        grant("G3", "注销", false);
        grant("G3", "流程设置", true);
        grant("G3", "报销审批路径设置", true);
        grant("G4", "系统权限设置", true);
        grant("G4", "组策略", true);
        grant("G5", "基础信息设置", true, "OtherProgram");
        grant("G5", "收费项目设置", true, "OtherProgram");
        grant("G6", "票据类型设置", true);
        grant("G7", "NoSuchMenu", true);
        // A Popedom that is a null bool. nullGrantStopsWithMessage expects it to stop permission
        // loading with a message.
        grant("G8", "印章设置", QVariant(QMetaType(QMetaType::Bool)));
        grant("G9", "基础信息设置", true);
        grant("G9", "供应商设置", true);
        bind("G1", "P1", 1);
        bind("G2", "P1", 1);
        bind("G5", "P1", 1);
        bind("G7", "P1", 1);
        bind("G3", "P2", 1);
        bind("G4", "P3", 0);
        // G6 grants a single item but not the submenu above it; this is the "item without its
        // submenu" case.
        bind("G6", "P6", 1);
        bind("G8", "PN", 1);
        bind("G9", "PS", 1);
        // The two entries greyed by design, granted to a position of their own.
        grant("G10", "基础信息设置", true);
        grant("G10", "开票服务器及纳税人设置", true);
        grant("G10", "开票部门对应开票终端设置", true);
        bind("G10", "PG", 1);
    }
    void cleanup() {
        // Closes every window the test left and forgets the load records, so no test sees
        // another's screens or counts.
        CleanupWindows();
        Records().clear();
    }
    void cleanupTestCase() { db.reset(); }

    void menuAsDesigned() {
        MDIForm1* main = StartAsMaster();
        QCOMPARE(main->windowTitle(), QStringLiteral("系统设置"));
        QVERIFY(main->findChild<QMdiArea*>());
        QCOMPARE(Screens::MdiArea(), main->MdiArea());
        QCOMPARE(Drive::Get<QLabel>(main, "Label1")->text(), QStringLiteral("系统设置 Velmor"));
        QVERIFY(FindControl(main, "Picture1"));

        const auto& entries = MDIForm1::MenuItems();
        // The item table's size is pinned. Adding or removing a menu entry must change this count
        // along with the table.
        QCOMPARE(entries.size(), 47);
        QHash<QString, int> position;
        for (const MDIForm1::MenuItem& e : entries) {
            QAction* a = main->findChild<QAction*>(e.name);
            QVERIFY2(a, qPrintable(e.name));
            QCOMPARE(a, main->MenuAction(e.name));
            QCOMPARE(a->isSeparator(), e.separator);
            if (!e.separator) QCOMPARE(a->text(), e.name);
            QVERIFY(a->shortcut().isEmpty());
            QVERIFY(!a->isCheckable());
            const QList<QAction*> siblings =
                e.parent.isEmpty() ? main->menuBar()->actions() : main->Submenu(e.parent)->actions();
            const int index = siblings.indexOf(a);
            QVERIFY2(index >= 0, qPrintable(e.name));
            // The table's order must match the menu's. For example, if the previous item under the
            // same parent sat at index 3, this one must sit above 3; the first item of a parent is
            // compared with -1.
            QVERIFY2(index > position.value(e.parent, -1), qPrintable(e.name));  // menu order
            position[e.parent] = index;
        }
        // Six top-level menus on the menu bar.
        QCOMPARE(main->menuBar()->actions().size(), 6);
        // The other-modules entry is a plain action, while the listed entries each carry a
        // submenu.
        QVERIFY(!main->MenuAction("其它模块")->menu());
        for (const char* sub : {"基础信息设置", "流程设置", "系统权限设置", "退出系统", "关于"})
            QVERIFY(main->MenuAction(sub)->menu());
    }

    // Every screen of the item table that this build has registers as the kind the table
    // gives it, and its menu item opens it as such: a child window in the main window's
    // client area, or a window of its own.
    void menuScreensOpenAsTheTableSays_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("modal");
        for (const MDIForm1::MenuItem& item : MDIForm1::ScreenItems())
            if (builtScreens.contains(item.screen))
                QTest::newRow(qPrintable(item.screen)) << item.name << item.screen << (item.kind == ScreenKind::Separate)
                                                       << (item.opening == MDIForm1::Opening::Modal);
    }
    void menuScreensOpenAsTheTableSays() {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QFETCH(bool, separate);
        QFETCH(bool, modal);
        QCOMPARE(Screens::KindOf(screen) == ScreenKind::Separate, separate);
        // An entry greyed by design opens once a position is granted it.
        const bool greyed = entry == "开票服务器及纳税人设置" || entry == "开票部门对应开票终端设置";
        MDIForm1* main = greyed ? StartAs("PG") : StartAsMaster();
        bool wasWindow = false;
        bool wasInArea = false;
        // Samples the screen while it is up. For a modal screen it also closes it, which ends the
        // modal wait so the trigger can return.
        auto look = [&] {
            QWidget* w = Screens::Get(screen);
            if (!w) return;
            wasWindow = w->isWindow() && w->isVisible();
            wasInArea = main->MdiArea()->isAncestorOf(w) && w->isVisible();
            if (modal) w->close();
        };
        if (!main->MenuAction(entry)->isVisible()) {
            // A hidden entry opens nothing; its screen is reached only by loading it.
            main->MenuAction(entry)->trigger();
            QVERIFY(!Screens::Get(screen));
            return;
        }
        // A modal trigger blocks until the screen closes, so the look is queued to run inside that
        // wait. A non-modal trigger returns at once and is looked at afterwards.
        if (modal) QTimer::singleShot(0, look);
        main->MenuAction(entry)->trigger();
        if (!modal) look();
        // A separate screen must be a visible top-level window, and a child screen must be visible
        // inside the main window's client area, never both.
        QCOMPARE(wasWindow, separate);
        QCOMPARE(wasInArea, !separate);
    }

    void storedSwitchedOffStates() {
        MDIForm1* main = StartAsMaster();
        // State A hidden, state B greyed; the master keeps the design-time states.
        QVERIFY(!main->MenuAction("H69")->isVisible());
        QVERIFY(!main->MenuAction("押金项目设置")->isVisible());
        QVERIFY(main->MenuAction("开票服务器及纳税人设置")->isVisible());
        QVERIFY(!main->MenuAction("开票服务器及纳税人设置")->isEnabled());
        QVERIFY(!main->MenuAction("开票部门对应开票终端设置")->isEnabled());
        QVERIFY(main->MenuAction("票据类型设置")->isEnabled());
        QVERIFY(main->MenuAction("基础信息设置")->isEnabled());
        // Granting the greyed entry enables it; the hidden one stays hidden.
        CurrentPostCode = "P1";
        main->权限设置(AppTitle());
        QVERIFY(main->MenuAction("开票服务器及纳税人设置")->isEnabled());
        QVERIFY(!main->MenuAction("押金项目设置")->isVisible());
        QVERIFY(!Screens::Allowed("frm押金项目设置"));
    }

    void permissions_data() {
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("module");
        // granted lists only non-exempt entries; exemptDenied removes exempt ones from kExempt to
        // form the expected set.
        QTest::addColumn<QStringList>("granted");  // non-exempt entries granted
        QTest::addColumn<QStringList>("exemptDenied");
        QTest::newRow("deny and grant across groups") << "P1" << "TarnwickConsole"
            << QStringList{"基础信息设置", "票据类型设置", "合同类型设置", "开票服务器及纳税人设置", "押金项目设置"} << QStringList{};
        QTest::newRow("grants of another program") << "P1" << "OtherProgram"
            << QStringList{"基础信息设置", "收费项目设置"} << QStringList{};
        // No binding, a binding not in force and an empty position all end with only the exempt
        // entries.
        QTest::newRow("no binding") << "P9" << "TarnwickConsole" << QStringList{} << QStringList{};
        QTest::newRow("binding not in force") << "P3" << "TarnwickConsole" << QStringList{} << QStringList{};
        QTest::newRow("empty position") << "" << "TarnwickConsole" << QStringList{} << QStringList{};
        QTest::newRow("exempt entry denied") << "P2" << "TarnwickConsole"
            << QStringList{"流程设置", "报销审批路径设置"} << QStringList{"注销"};
        // Granted() reports the item even though its submenu is not granted; the gate treats that
        // differently in disabledEntryAndGate.
        QTest::newRow("item without its submenu") << "P6" << "TarnwickConsole" << QStringList{"票据类型设置"} << QStringList{};
    }
    void permissions() {
        QFETCH(QString, post);
        QFETCH(QString, module);
        QFETCH(QStringList, granted);
        QFETCH(QStringList, exemptDenied);
        MDIForm1* main = StartAsMaster();
        CurrentPostCode = post;
        main->权限设置(module);
        QStringList expected = granted;
        for (const QString& e : kExempt)
            if (!exemptDenied.contains(e)) expected << e;
        QCOMPARE(GrantedEntries(main), Sorted(expected));
        // Ordinary permission loading shows no message box; only the null grant does.
        QVERIFY(DialogHooks::Messages().isEmpty());
        // The enabled state follows the permissions (all screens but one are present here).
        for (const MDIForm1::MenuItem& e : MDIForm1::MenuItems()) {
            if (e.name == QStringLiteral("供应商设置")) continue;
            QAction* a = main->MenuAction(e.name);
            QVERIFY2(a->isEnabled() == (a->isVisible() && (e.separator || main->Granted(e.name))), qPrintable(e.name));
        }
        // With no ordinary grants, the three permission submenus are disabled both as actions and
        // as menus.
        if (granted.isEmpty()) {
            for (const char* sub : {"基础信息设置", "流程设置", "系统权限设置"}) {
                QVERIFY(!main->MenuAction(sub)->isEnabled());
                QVERIFY(!main->Submenu(sub)->isEnabled());
            }
        }
    }

    void renamedProgramKeepsItsGrants() {
        // The grants belong to the console, not to whatever name its file has.
        SetAppTitleOverride("renamed-console");
        // E6 signs into P6, whose only grant is stored under the console's module. It survives a
        // sign-in made under another title, so the lookup does not use the overridden title.
        SignIn(OpenLogin(), "E6", "pw6");
        SetAppTitleOverride("TarnwickConsole");
        QVERIFY(MDIForm1::Instance());
        QVERIFY(MDIForm1::Instance()->Granted("票据类型设置"));
    }

    void nullGrantStopsWithMessage() {
        MDIForm1* main = StartAsMaster();
        CurrentPostCode = "PN";
        main->权限设置(AppTitle());
        // Exactly one message, built from the refusal line, the error number and its description,
        // with the expected title and information icon.
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QVERIFY(DialogHooks::Messages().at(0).startsWith(kRefusedLine + QStringLiteral("错误号：94\n错误描述：")));
        QCOMPARE(DialogHooks::History().at(0).title, QStringLiteral("提示"));
        QCOMPARE(DialogHooks::History().at(0).icon(), int(vbInformation));
        // The load stops at the null grant, leaving only the exempt entries.
        QCOMPARE(GrantedEntries(main), Sorted(kExempt));
    }

    void signInAppliesPermissionsOnce() {
        // An ordinary sign-in: the load applies the position's permissions.
        frmLogin* login = OpenLogin();
        // E2 lands on P3, so only the exempt entries are granted. ProcessDeletes then runs the
        // deferred delete that removes the sign-in window.
        SignIn(login, "E2", "pw2");  // P3: its only binding is not in force
        MDIForm1* main = MDIForm1::Instance();
        QVERIFY(main);
        QCOMPARE(GrantedEntries(main), Sorted(kExempt));
        ProcessDeletes();
        QVERIFY(!Screens::Get("frmLogin"));
        // The master at start keeps the design-time states.
        CleanupWindows();
        // The master signing in at start gets the design-time states, so entries no position
        // grants are still granted.
        SignIn(OpenLogin(), "tw", ShellFixture::kMasterPassword);
        QVERIFY(MDIForm1::Instance()->Granted("票据类型设置"));
        QVERIFY(MDIForm1::Instance()->Granted("组策略"));
    }

    void screenWithoutItsPartStaysDisabled() {
        if (supplierScreenBuilt) QSKIP("every menu screen is built");
        MDIForm1* main = StartAsMaster();
        // The master has the entry granted, yet it stays disabled because its screen is not
        // registered. Granting it through PS changes nothing, and triggering it opens nothing.
        QVERIFY(main->Granted("供应商设置"));
        QVERIFY(!main->MenuAction("供应商设置")->isEnabled());
        CurrentPostCode = "PS";
        main->权限设置(AppTitle());
        QVERIFY(main->Granted("供应商设置"));
        QVERIFY(!main->MenuAction("供应商设置")->isEnabled());
        main->MenuAction("供应商设置")->trigger();
        QVERIFY(!Screens::Get(kSupplierScreen));
    }

    void openingModes_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("screen");
        // Whether the application-wide wait cursor was up at the moment the screen was shown.
        QTest::addColumn<bool>("screenWide");
        QTest::newRow("hourglass") << "票据类型设置" << "frm票据类型设置" << true;
        QTest::newRow("plain") << "合同事务处理人设置" << "frm合同事务处理人设置" << false;
        QTest::newRow("separate, hourglass") << "专项权限设置" << "frm专项权限设置" << true;
    }
    void openingModes() {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QFETCH(bool, screenWide);
        MDIForm1* main = StartAsMaster();
        // Created before the first trigger, so it also catches the first show of a screen built by
        // that trigger.
        const ShowWatcher watcher(screen);
        main->MenuAction(entry)->trigger();
        QWidget* first = Screens::Get(screen);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        // Once the trigger returns, neither the application-wide cursor nor the main window's own
        // cursor is left set.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!main->testAttribute(Qt::WA_SetCursor));
        // A second trigger must reuse the first instance and not show it again; the watcher counts
        // one show in total.
        main->MenuAction(entry)->trigger();
        QCOMPARE(Screens::Get(screen), first);  // one instance, shown once
        QCOMPARE(watcher.shows, 1);
        QCOMPARE(watcher.screenWideHourglass, screenWide);
        // During the show, no wait cursor is ever set on the main window itself, in any mode.
        QVERIFY(!watcher.mainHourglass);
        if (Records().contains(screen)) QCOMPARE(Records().value(screen).loads, 1);
    }

    void modalScreenBlocksUntilClosed() {
        // P1 grants this greyed entry through G2; as master it would stay disabled.
        MDIForm1* main = StartAs("P1");
        QVERIFY(main->MenuAction("开票服务器及纳税人设置")->isEnabled());
        bool wasModal = false, wasVisible = false;
        // Runs inside the modal wait started by the trigger. It closes the screen so the trigger
        // can return.
        QTimer::singleShot(0, [&] {
            QWidget* w = Screens::Get("frm开票服务器及纳税人设置");
            if (!w) return;
            wasModal = w->windowModality() == Qt::ApplicationModal;
            wasVisible = w->isVisible();
            w->close();
        });
        main->MenuAction("开票服务器及纳税人设置")->trigger();
        QVERIFY(wasModal);
        QVERIFY(wasVisible);  // the trigger returned only after the screen was shown and closed
    }

    void disabledEntryAndGate() {
        // P9 has no binding, so only exempt entries pass. Show and Load return null for screens
        // the gate refuses.
        MDIForm1* main = StartAs("P9");  // nothing granted
        main->MenuAction("票据类型设置")->trigger();
        QVERIFY(!Screens::Get("frm票据类型设置"));
        QVERIFY(!Screens::Show("frm票据类型设置"));
        QVERIFY(!Screens::Load("frm组策略"));
        QVERIFY(!Screens::Allowed("frmRole"));
        QVERIFY(Screens::Allowed("frmAbout"));        // an exempt entry
        // A screen that no menu item opens is never gated.
        QVERIFY(Screens::Show("tstNotOnMenu"));       // screens the menu does not open
        // Granted item inside a submenu that is not granted: still unreachable.
        CurrentPostCode = "P6";
        main->权限设置(AppTitle());
        QVERIFY(main->Granted("票据类型设置"));
        QVERIFY(!Screens::Show("frm票据类型设置"));
        // Granted with its submenu: open.
        CurrentPostCode = "P1";
        main->权限设置(AppTitle());
        QVERIFY(Screens::Show("frm票据类型设置"));
        // Without a main window nothing is gated.
        delete main;
        QVERIFY(Screens::Allowed("frmRole"));
    }

    void logOffClosesEveryScreenAndSignsInAgain() {
        MDIForm1* main = StartAsMaster();
        QVERIFY(Screens::Show("tstChild"));
        QVERIFY(Screens::Show("tstSeparate"));
        QVERIFY(Screens::Show("frm专项权限设置"));
        // Each flag starts at the opposite of its expected value, so a step that never runs fails
        // the checks.
        bool childOpen = true, separateOpen = true, specialOpen = true, listHidden = false, passwordEmpty = false;
        QString tag;
        // By the time the sign-in window is up, every screen, child or separate, has already
        // closed. The sign-in starts in switch mode with an empty password and a hidden position
        // list.
        LogOff(main, [&](frmLogin* login) {
            childOpen = Screens::Get("tstChild") && Screens::Get("tstChild")->isVisible();
            separateOpen = Screens::Get("tstSeparate") && Screens::Get("tstSeparate")->isVisible();
            specialOpen = Screens::Get("frm专项权限设置") && Screens::Get("frm专项权限设置")->isVisible();
            tag = login->Tag;
            listHidden = !login->List1->isVisible() && !Drive::Get<QLabel>(login, "Label2")->isVisible();
            passwordEmpty = login->txtPassword->text().isEmpty();
            SignIn(login, "E1", "pw1");
            // E1 is offered several positions in an order the test does not fix. It takes
            // whichever of the first two rows is P2 and double-clicks it.
            const int row = login->OfferedPositions().at(0).postCode == "P2" ? 0 : 1;
            Drive::DblClickItem(login, "List1", row);
        });
        QVERIFY(!childOpen);
        QVERIFY(!separateOpen);
        QVERIFY(!specialOpen);
        QCOMPARE(tag, QStringLiteral("切换"));
        QVERIFY(listHidden);
        QVERIFY(passwordEmpty);
        // The same main window carries on; the log-off does not rebuild it.
        QCOMPARE(MDIForm1::Instance(), main);
        QCOMPARE(CurrentUserNo, QStringLiteral("E1"));
        QCOMPARE(CurrentPostCode, QStringLiteral("P2"));
        // P2 binds only G3, which grants two items and denies log-off. The result is the exempt
        // set minus log-off, plus those two items.
        QCOMPARE(GrantedEntries(main), Sorted(QStringList{"流程设置", "报销审批路径设置", "关于", "关于软件", "联系我们",
                                                         "退出", "退出系统", "其它模块"}));
        ProcessDeletes();
        QVERIFY(!Screens::Get("tstChild"));
        QVERIFY(!Screens::Get("tstSeparate"));
        QVERIFY(!Screens::Get("frmLogin"));
        // Signing in again records no program exit.
        QVERIFY(Exits().isEmpty());
    }

    void logOffOutcomes_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("userNo");
        // Number of program exits recorded after the sign-in window closes.
        QTest::addColumn<int>("exits");
        QTest::newRow("master sign-in") << "master" << "超级用户" << 0;
        QTest::newRow("close box") << "close" << "超级用户" << 0;
        // A refused sign-in leaves no user number; closing the box then ends the log-off without
        // an exit.
        QTest::newRow("refused, then close box") << "refused" << "" << 0;
        QTest::newRow("cancel ends the program") << "cancel" << "超级用户" << 1;
    }
    void logOffOutcomes() {
        QFETCH(QString, how);
        QFETCH(QString, userNo);
        QFETCH(int, exits);
        MDIForm1* main = StartAsMaster();
        QVERIFY(main->Granted("票据类型设置"));
        LogOff(main, [how](frmLogin* login) {
            if (how == "master") SignIn(login, "tw", ShellFixture::kMasterPassword);
            else if (how == "refused") SignIn(login, "E2", "wrong");
            else if (how == "cancel") Drive::Click(login, "cmdCancel");
        });
        QCOMPARE(CurrentUserNo, userNo);
        QCOMPARE(Exits().size(), exits);
        // Permissions are applied for the session as it stands: only the exempt entries.
        QCOMPARE(GrantedEntries(main), Sorted(kExempt));
    }

    void logOffAfterHandOverShowsSignIn() {
        // A hand-over string for E2, joined to the connection string by the separator. With it,
        // OpenLogin brings up the main window without a sign-in.
        const QString values = "E2{}李娜{}D1{}信息中心{}P3{}主管{}C1{}职能部门{}K1{}管理类";
        OpenLogin(values + "【】" + db->connectionString());
        MDIForm1* main = MDIForm1::Instance();
        QVERIFY(main);
        ProcessDeletes();
        bool shown = false;
        // After a hand-over start, log-off must still show the sign-in window, where E6 then signs
        // into P6.
        LogOff(main, [&](frmLogin* login) {
            shown = login->isVisible();
            SignIn(login, "E6", "pw6");
        });
        QVERIFY(shown);
        QCOMPARE(CurrentUserNo, QStringLiteral("E6"));
        QCOMPARE(CurrentPostCode, QStringLiteral("P6"));
        // P6 adds its single grant to the exempt set.
        QCOMPARE(GrantedEntries(main), Sorted(QStringList(kExempt) << "票据类型设置"));
    }

    // Signing off asks once for each screen that holds typing: the first 取消 keeps the
    // administrator signed in with every screen open and its typing kept; 确定 to each
    // closes them all without asking again.
    void logOffAsksOncePerTypedScreen_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("signedOff");
        // Each list is queued as answers to the drop questions, one answer per question asked.
        QTest::newRow("cancel at the first") << QList<int>{vbCancel} << false;
        QTest::newRow("cancel at the second") << QList<int>{vbOK, vbCancel} << false;
        QTest::newRow("drop both") << QList<int>{vbOK, vbOK} << true;
    }
    void logOffAsksOncePerTypedScreen() {
        QFETCH(QList<int>, answers);
        QFETCH(bool, signedOff);
        MDIForm1* main = StartAsMaster();
        QList<EditedRecord*> records;
        for (const char* name : {"tstChild", "tstSeparate"}) {
            QWidget* screen = Screens::Show(name);
            QVERIFY(screen);
            // The record is created without a parent and then made a child of the screen, so it is
            // deleted together with the screen.
            auto* box = new QLineEdit(screen);
            auto* record = new EditedRecord(nullptr, true);
            record->setParent(screen);
            record->Watch({box});
            box->setText("typed");
            QVERIFY(record->IsTyped());
            records << record;
        }
        // A screen with nothing typed is closed without a question.
        QVERIFY(Screens::Show("tstNotOnMenu"));  // nothing typed: no question
        DialogHooks::Clear();
        for (int a : answers) Drive::Answer(a);
        bool loginShown = false;
        LogOff(main, [&](frmLogin* login) {
            loginShown = true;
            SignIn(login, "tw", ShellFixture::kMasterPassword);
        });
        // Questions stop at the first cancel: one question for a cancel at the first, two
        // otherwise.
        QCOMPARE(Drive::Messages(), QStringList(answers.size(), EditedRecord::DropQuestion()));
        QCOMPARE(loginShown, signedOff);
        for (const char* name : {"tstChild", "tstSeparate", "tstNotOnMenu"})
            QCOMPARE(Screens::Get(name) && Screens::Get(name)->isVisible(), !signedOff);
        if (!signedOff)
            for (EditedRecord* r : records) QVERIFY(r->IsTyped());
        // After a cancel, the typing is cleared so cleanup can close the screens without asking
        // again.
        for (EditedRecord* r : records)
            if (!signedOff) r->ClearTyped();
    }

    void screenRefusingToCloseKeepsSession() {
        MDIForm1* main = StartAsMaster();
        // The fixture registered tstChild with a StandInScreen factory, which makes this cast
        // valid.
        auto* stubborn = static_cast<StandInScreen*>(Screens::Show("tstChild"));
        stubborn->refuseClose = true;
        bool loginShown = false;
        // Because the screen refuses to close, no sign-in window appears, the step never runs, and
        // the master session stays.
        LogOff(main, [&](frmLogin*) { loginShown = true; });
        QVERIFY(!loginShown);
        QVERIFY(!Screens::Get("frmLogin"));
        QCOMPARE(CurrentUserNo, kMasterUserNo);
        // Cleared so cleanup can close the screen.
        stubborn->refuseClose = false;
    }

    void otherModulesAnswers() {
        // P9 grants nothing, but the other-modules entry is exempt and still answers. Each trigger
        // shows the same message again.
        MDIForm1* main = StartAs("P9");
        main->MenuAction("其它模块")->trigger();
        main->MenuAction("其它模块")->trigger();
        QCOMPARE(DialogHooks::Messages(), QStringList(2, QStringLiteral("对不起，您不属于多模块系统。")));
        QCOMPARE(DialogHooks::History().at(0).style, int(vbOKOnly));
        QCOMPARE(DialogHooks::History().at(0).title, AppTitle());
    }

    void exitQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("exits");
        QTest::newRow("no") << int(vbNo) << 0;
        QTest::newRow("yes") << int(vbYes) << 1;
    }
    void exitQuestion() {
        QFETCH(int, answer);
        QFETCH(int, exits);
        MDIForm1* main = StartAsMaster();
        QVERIFY(Screens::Show("tstChild"));
        // The queued answer goes to the exit question that closing the main window asks.
        DialogHooks::QueueAnswer(answer);
        main->close();
        QCOMPARE(DialogHooks::Messages(), QStringList{QStringLiteral("确认要退出系统吗？")});
        QCOMPARE(DialogHooks::History().at(0).style, int(vbYesNo + vbInformation));
        // "yes" records one exit and "no" records none. Exits records the exit instead of
        // performing it.
        QCOMPARE(Exits().size(), exits);
        QVERIFY(main->isVisible());           // with the real exit the program ends here
        QVERIFY(Screens::Get("tstChild"));    // open screens are not asked
    }

    void exitEntryEndsWithoutQuestion() {
        MDIForm1* main = StartAsMaster();
        QVERIFY(Screens::Show("tstChild"));
        main->MenuAction("退出")->trigger();
        QVERIFY(DialogHooks::Messages().isEmpty());
        // The exit entry ends at once with code 0 and asks nothing.
        QCOMPARE(Exits(), QList<int>{0});
    }

    void contactAddress_data() {
        // "-" removes the key entirely, while "" stores an empty value.
        QTest::addColumn<QString>("setting");  // "-" = absent
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("messages");
        QTest::newRow("absent") << "-" << false << 1;
        QTest::newRow("empty") << "" << false << 1;
        QTest::newRow("web address") << "https://www.example.com/contact" << true << 0;
        QTest::newRow("not a web address") << "file:///bin/sh" << false << 1;
    }
    void contactAddress() {
        QFETCH(QString, setting);
        QFETCH(bool, opened);
        QFETCH(int, messages);
        // The Console group is cleared first, so no earlier row's value leaks in. It is cleared
        // again after the trigger.
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Tarnwick2011");
        s.remove("Console");
        if (setting != "-") s.setValue("Console/ContactUrl", setting);
        s.sync();
        UrlRecorder recorder;
        // Both schemes are routed to the recorder, so nothing really opens. A file address that
        // did get through would be counted.
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        MDIForm1* main = StartAs("P9");
        main->MenuAction("联系我们")->trigger();
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
        s.remove("Console");
        // Only the web address is handed on, exactly as stored. Each refused setting yields one
        // message instead.
        QCOMPARE(recorder.opened.size(), opened ? 1 : 0);
        if (opened) QCOMPARE(recorder.opened.at(0), QUrl(setting));
        QCOMPARE(DialogHooks::Messages().size(), messages);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
