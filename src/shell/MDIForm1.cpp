/*
 * Builds the console's main window from one static menu table. BuildMenu turns each row into a
 * submenu, item or separator, records its parent, screen and design-time state by name, and wires
 * screen items to OpenFromMenu. Permission state lives in granted_ and is pushed to the actions by
 * RefreshEnabled, which also greys items whose screen is not registered. 权限设置 first switches off
 * every non-exempt entry, then applies the current position's grants, both at load and after each
 * log-off. The constructor installs a gate on Screens, so a screen opens only while some menu path
 * to it is reachable; the destructor removes the gate.
 */
#include "shell/MDIForm1.h"
#include "shell/StripBitmap.h"

#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/Settings.h"
#include "common/Twips.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "shell/AppExit.h"
#include "shell/MenuPermissions.h"
#include "shell/Startup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// QPointer resets itself when the window is deleted, so Instance then gives null rather than a
// dangling pointer.
QPointer<MDIForm1> g_main;

// Stored switched off: one pair hidden, the other greyed (the permissions may enable it).
const QStringList kHidden = {QStringLiteral("H69"), QStringLiteral("押金项目设置")};
// These start with granted_ false; a grant row with popedom true can still switch them on.
const QStringList kGreyed = {QStringLiteral("开票服务器及纳税人设置"), QStringLiteral("开票部门对应开票终端设置")};
// Entries the permission routine's first pass never disables (besides the separators).
const QStringList kExempt = {QStringLiteral("注销"),   QStringLiteral("关于"),   QStringLiteral("关于软件"),
                             QStringLiteral("联系我们"), QStringLiteral("退出"), QStringLiteral("退出系统"),
                             QStringLiteral("其它模块")};

// Settings application name under which the contact address is read.
const QString kSettingsApp = QStringLiteral("Tarnwick2011");
}

using Opening = MDIForm1::Opening;

// The menu as designed, in menu order: each control with its submenu ("" for the menu
// bar) and, for an item that opens a screen, the screen, how it opens and whether it is
// a child window of the main window or a window of its own.
const QList<MDIForm1::MenuItem>& MDIForm1::MenuItems() {
    // Built once on the first call; every later call returns the same list.
    static const QList<MenuItem> items = [] {
        // The defaults let submenus and separators leave out the screen, opening and kind.
        struct Row {
            const char* name;
            const char* parent;
            bool separator;
            const char* screen = "";
            Opening opening = Opening::Plain;
            ScreenKind kind = ScreenKind::Child;
        };
        // Order matters: a submenu row must come before its entries, because BuildMenu looks each
        // parent up in menus_ as it goes. Names must be unique, since they key every map of the
        // window.
        const Row rows[] = {
            {"基础信息设置", "", false},
            {"票据类型设置", "基础信息设置", false, "frm票据类型设置", Opening::Hourglass},
            {"合同类型设置", "基础信息设置", false, "frm合同类型设置", Opening::Hourglass},
            {"合同事务处理人设置", "基础信息设置", false, "frm合同事务处理人设置", Opening::Plain},
            {"文件类型及名称设置", "基础信息设置", false, "FrmXZ文件类型及名称设置", Opening::Hourglass},
            {"印章设置", "基础信息设置", false, "frm印章设置", Opening::Plain},
            {"H7", "基础信息设置", true},
            {"会计科目类别设置", "基础信息设置", false, "frm会计科目类别设置", Opening::Plain},
            {"会计科目设置", "基础信息设置", false, "frm会计科目设置", Opening::Hourglass},
            {"收费项目设置", "基础信息设置", false, "frm收费项目设置", Opening::Hourglass},
            {"收费方式设置", "基础信息设置", false, "frm收费方式设置", Opening::Hourglass},
            {"收费年月性质对应科目设置", "基础信息设置", false, "frm收款年月性质对应科目设置", Opening::Hourglass},
            {"增票开票项目设置", "基础信息设置", false, "frm开票项目设置New", Opening::Plain},
            {"H8", "基础信息设置", true},
            {"管理项目设置", "基础信息设置", false, "frm管理处设置", Opening::Hourglass},
            {"房屋性质设置", "基础信息设置", false, "frm房屋性质设置", Opening::Hourglass},
            {"H69", "基础信息设置", true},
            {"文件紧急程度及处理时限设置", "基础信息设置", false, "frm文件紧急程度及处理时限设置", Opening::Hourglass},
            {"H201706", "基础信息设置", true},
            {"扫码支付接口设置", "基础信息设置", false, "frm扫码支付接口设置", Opening::Plain},
            {"电子发票接口设置", "基础信息设置", false, "frm电子发票接口设置", Opening::Plain},
            {"H22", "基础信息设置", true},
            {"开票服务器及纳税人设置", "基础信息设置", false, "frm开票服务器及纳税人设置", Opening::Modal, ScreenKind::Separate},
            {"开票部门对应开票终端设置", "基础信息设置", false, "frm开票部门对应开票终端设置", Opening::Modal, ScreenKind::Separate},
            {"H201905", "基础信息设置", true},
            {"供应商设置", "基础信息设置", false, "frm供应商设置", Opening::Hourglass},
            {"hb201912", "基础信息设置", true},
            {"押金项目设置", "基础信息设置", false, "frm押金项目设置", Opening::MainHourglass},
            {"合同类型对应标的模板设置", "基础信息设置", false, "frm合同类型对应标的模板设置", Opening::Plain},
            {"员工授权管理处设置", "基础信息设置", false, "frm授权处理项目设置", Opening::Hourglass},
            {"员工授权部门设置", "基础信息设置", false, "frm授权部门设置", Opening::Hourglass},
            {"流程设置", "", false},
            {"报销审批路径设置", "流程设置", false, "frm报销审批路径设置", Opening::Hourglass},
            {"签报流程设置", "流程设置", false, "frm签报流程设置", Opening::Hourglass},
            {"奖金类审批流程设置", "流程设置", false, "frm奖金类审批流程设置", Opening::Plain},
            {"预算计划体系设置", "流程设置", false, "Frm预算计划体系设置", Opening::Hourglass},
            {"系统权限设置", "", false},
            {"组策略", "系统权限设置", false, "frmRole", Opening::Hourglass},
            {"专项权限设置", "系统权限设置", false, "frm专项权限设置", Opening::Hourglass, ScreenKind::Separate},
            {"非本部门制单人设置", "系统权限设置", false, "Frm非本部门制单人设置", Opening::Hourglass},
            {"其它模块", "", false},
            {"退出系统", "", false},
            {"退出", "退出系统", false},
            {"注销", "退出系统", false},
            {"关于", "", false},
            {"关于软件", "关于", false, "frmAbout", Opening::Plain},
            {"联系我们", "关于", false},
        };
        QList<MenuItem> out;
        // Converts the UTF-8 literals to QString once.
        for (const Row& r : rows)
            out.append({QString::fromUtf8(r.name), QString::fromUtf8(r.parent), r.separator, QString::fromUtf8(r.screen),
                        r.opening, r.kind});
        return out;
    }();
    return items;
}

const QList<MDIForm1::MenuItem>& MDIForm1::ScreenItems() {
    // The rows of MenuItems that name a screen, still in menu order.
    static const QList<MenuItem> items = [] {
        QList<MenuItem> out;
        for (const MenuItem& item : MenuItems())
            if (!item.screen.isEmpty()) out.append(item);
        return out;
    }();
    return items;
}

// ---- banner strip ----

QPixmap BannerStrip::Picture() { return StripBitmap(); }

// The height is fixed at 810 twips. The opaque-paint attribute holds because paintEvent fills the
// whole rect before drawing.
BannerStrip::BannerStrip(QWidget* parent) : QWidget(parent), picture_(Picture()) {
    setFixedHeight(TwipsToPx(810));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The strip's own picture at its left edge; the 300-twip slice at 8850 twips repeated
// while there is room; the picture's part from 8850 twips stretched over the last
// 4000 twips (cut at the picture's right edge).
void BannerStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode copies pixels as they are, without blending them with what was drawn before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, picture_);
    const int wTwips = PxToTwips(width());
    const int h = height();
    const int sliceX = TwipsToPx(8850);
    const QRect slice(sliceX, 0, TwipsToPx(300), picture_.height());
    // Example, in twips: a 20000 width gives 16000 before the tail, so i runs 1 to 23 (8850 + 300
    // × 23 = 15750 < 16000). Slices are drawn from 9150 to 16050 and the last one runs under the
    // tail. Below 13450 no slice is drawn. The cap of 10000 bounds the loop.
    for (int i = 1; i <= 10000 && wTwips - 4000 > 8850 + 300 * i; ++i)
        p.drawPixmap(QRect(TwipsToPx(8850 + 300 * i), 0, TwipsToPx(300), h), picture_, slice);
    // The tail is the picture from 8850 twips to its right edge, stretched into the last 4000
    // twips of the width.
    const QRect rest(sliceX, 0, picture_.width() - sliceX, picture_.height());
    p.drawPixmap(QRect(TwipsToPx(wTwips - 4000), 0, TwipsToPx(4000), h), picture_, rest);
}

// ---- main window ----

MDIForm1* MDIForm1::Instance() { return g_main; }

MDIForm1* MDIForm1::ShowMain() {
    bool first = false;
    if (!g_main) {
        // Form_Load runs before the first show, so permissions are applied before the menu is ever
        // visible.
        g_main = new MDIForm1;
        g_main->Form_Load();
        first = true;
    }
    if (first) g_main->showMaximized();  // the console takes the whole screen at start
    else g_main->show();
    g_main->raise();
    g_main->activateWindow();
    return g_main;
}

MDIForm1::MDIForm1() {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("系统设置"));
    // The window is not deleted on close; closeEvent ignores the close and ends the program
    // instead.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = new BannerStrip(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The label is a child of the strip, placed in twips over the picture.
    Label1 = new QLabel(QStringLiteral("系统设置 Velmor"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSizeF(10.5);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->move(TwipsToPx(8805), TwipsToPx(210));
    Label1->adjustSize();
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter catches viewport resizes so the background picture can be rescaled.
    mdiArea_->viewport()->installEventFilter(this);
    layout->addWidget(Picture1);
    layout->addWidget(mdiArea_, 1);
    setCentralWidget(central);
    // Child screens are placed in this area through Screens.
    Screens::SetMdiArea(mdiArea_);

    BuildMenu();
    // Size used whenever the window is not maximised.
    resize(1200, 800);

    // With no main window every screen may open; otherwise ScreenReachable decides, so opening
    // through Screens follows the menu's permissions.
    Screens::SetGate([](const QString& screen) {
        MDIForm1* main = Instance();
        return !main || main->ScreenReachable(screen);
    });
}

MDIForm1::~MDIForm1() {
    Screens::SetGate(nullptr);
    // The area is cleared only while it is still this window's.
    if (Screens::MdiArea() == mdiArea_) Screens::SetMdiArea(nullptr);
}

void MDIForm1::BuildMenu() {
    for (const MenuItem& e : MenuItems()) {
        const QString& name = e.name;
        const QString& parent = e.parent;
        // Every top-level row except 其它模块 becomes a submenu; 其它模块 is a plain action on the menu
        // bar.
        const bool isSubmenu = parent.isEmpty() && name != QStringLiteral("其它模块");
        QAction* action = nullptr;
        if (isSubmenu) {
            QMenu* menu = menuBar()->addMenu(name);
            menu->setObjectName(name);
            action = menu->menuAction();
            menus_.insert(name, menu);
        } else if (parent.isEmpty()) {
            action = menuBar()->addAction(name);
        } else if (e.separator) {
            // menus_.value gives null for a parent not yet inserted, which is why the table's
            // order matters.
            action = menus_.value(parent)->addSeparator();
        } else {
            action = menus_.value(parent)->addAction(name);
        }
        // Separators and submenu actions are named too, so lookups by name, permissions and
        // EntryReachable treat every control alike.
        action->setObjectName(name);
        actions_.insert(name, action);
        parentOf_.insert(name, parent);
        order_.append(name);
        if (!e.screen.isEmpty()) targetOf_.insert(name, e.screen);
        // Design-time state: every entry is granted except the kGreyed pair.
        granted_.insert(name, !kGreyed.contains(name));
        if (kHidden.contains(name)) action->setVisible(false);
    }
    for (const MenuItem& item : ScreenItems()) {
        // Reachability is checked again when the item fires, so an item under a disabled or hidden
        // submenu does not open.
        connect(actions_.value(item.name), &QAction::triggered, this, [this, item] {
            if (EntryReachable(item.name)) OpenFromMenu(item);
        });
    }
    // These handlers find their actions by fixed names; renaming those rows in the table would
    // make actions_.value give null here.
    connect(actions_.value(QStringLiteral("其它模块")), &QAction::triggered, this, &MDIForm1::其它模块_Click);
    connect(actions_.value(QStringLiteral("退出")), &QAction::triggered, this, &MDIForm1::退出_Click);
    connect(actions_.value(QStringLiteral("注销")), &QAction::triggered, this, &MDIForm1::注销_Click);
    connect(actions_.value(QStringLiteral("联系我们")), &QAction::triggered, this, &MDIForm1::联系我们_Click);
    // Applies the design-time states before any permission pass.
    RefreshEnabled();
}

QAction* MDIForm1::MenuAction(const QString& name) const { return actions_.value(name); }
QMenu* MDIForm1::Submenu(const QString& name) const { return menus_.value(name); }

// An entry is enabled when its permission state allows it and its screen is part of
// this build.
void MDIForm1::RefreshEnabled() {
    for (const QString& name : order_) {
        const QString target = targetOf_.value(name);
        // Example: 押金项目设置 stays disabled when granted but frm押金项目设置 is not registered. A separator
        // has no target, so only its granted_ state counts.
        const bool on = granted_.value(name) && (target.isEmpty() || Screens::IsRegistered(target));
        actions_.value(name)->setEnabled(on);
        // A submenu is disabled both as an action and as a menu, so its popup cannot open.
        if (QMenu* menu = menus_.value(name)) menu->setEnabled(on);
    }
}

// Walks up the parents: an entry counts only when it and every submenu above it are enabled and
// visible. An unknown name gives false.
bool MDIForm1::EntryReachable(const QString& name) const {
    QAction* action = actions_.value(name);
    if (!action || !action->isEnabled() || !action->isVisible()) return false;
    const QString parent = parentOf_.value(name);
    return parent.isEmpty() || EntryReachable(parent);
}

// A screen may sit under several entries, and one reachable entry is enough. A screen that no
// entry opens is always allowed through the gate.
bool MDIForm1::ScreenReachable(const QString& screen) const {
    bool onMenu = false;
    for (auto it = targetOf_.cbegin(); it != targetOf_.cend(); ++it) {
        if (it.value() != screen) continue;
        onMenu = true;
        if (EntryReachable(it.key())) return true;
    }
    return !onMenu;
}

void MDIForm1::Form_Load() {
    // The master user keeps the design-time states; every other user goes through the permission
    // pass.
    if (CurrentUserNo != kMasterUserNo) 权限设置(MenuPermissions::ModuleName());
    // The sign-in window is unloaded once the main window has loaded.
    if (auto* login = qobject_cast<Form*>(Screens::Get(QStringLiteral("frmLogin")))) login->Unload();
}

void MDIForm1::权限设置(const QString& moduleName) {
    // First pass: every entry goes off except kExempt and the separators, so an entry with no
    // grant row stays disabled.
    for (const QString& name : order_) {
        if (kExempt.contains(name) || actions_.value(name)->isSeparator()) continue;
        granted_[name] = false;
    }
    // Refreshed before loading, so if the load fails the menu stays locked down instead of keeping
    // the previous position's grants.
    RefreshEnabled();
    QList<MenuPermissions::Grant> grants;
    // When Guarded gives false, every non-exempt entry stays off.
    if (!Guarded({ErrorStyle::Labelled, QStringLiteral("提示")},
                 [&] { grants = MenuPermissions::LoadGrants(CurrentPostCode, moduleName); }))
        return;
    for (const MenuPermissions::Grant& g : grants) {
        // Grants for names not in the menu are skipped. A later row for the same name overrides an
        // earlier one, and a grant can switch exempt or greyed entries as well.
        if (!actions_.contains(g.formName)) continue;
        granted_[g.formName] = g.popedom;
    }
    RefreshEnabled();
}

void MDIForm1::OpenFromMenu(const MenuItem& item) {
    // Guarded reports any error from opening in number-and-text style; each wait object lives only
    // for its Show call.
    Guarded({ErrorStyle::NumberAndText}, [&] {
        switch (item.opening) {
        case Opening::Hourglass: {
            Hourglass wait;
            Screens::Show(item.screen);
            break;
        }
        case Opening::Plain:
            Screens::Show(item.screen);
            break;
        case Opening::MainHourglass: {
            // This wait object is tied to the main window.
            WindowHourglass wait(this);
            Screens::Show(item.screen);
            break;
        }
        case Opening::Modal:
            Screens::ShowModal(item.screen);
            break;
        }
    });
}

void MDIForm1::注销_Click() {
    // Every screen closes, separate windows included; each typed one asks first, and a
    // 取消 keeps the administrator signed in with every screen as it was. One that
    // refuses to close keeps the administrator signed in.
    if (!Screens::MayCloseAll()) return;
    Screens::CloseAll();
    // Every registered screen is checked, because CloseAll gives no result of its own.
    for (const QString& name : Screens::Registered()) {
        QWidget* screen = Screens::Get(name);
        if (screen && screen->isVisible()) return;
    }
    // A cancelled sign-in, or an End during it, leaves the menu as it was; otherwise the new
    // position's permissions replace the old ones.
    if (!Startup::SignInAgain() || AppExit::Requested()) return;
    权限设置(MenuPermissions::ModuleName());
}

// This entry only shows a message.
void MDIForm1::其它模块_Click() { MsgBox(QStringLiteral("对不起，您不属于多模块系统。"), vbOKOnly); }

void MDIForm1::退出_Click() {
    // Open screens may refuse through MayEnd; only after that does the program end, without
    // closing each window.
    if (Screens::MayEnd()) AppExit::End(0);
}

void MDIForm1::联系我们_Click() {
    // The contact address comes from the settings store, with blanks around it ignored.
    const QString address = GetSetting(kSettingsApp, QStringLiteral("Console"), QStringLiteral("ContactUrl"), QString()).trimmed();
    if (address.isEmpty()) {
        MsgBox(QStringLiteral("尚未设置联系我们的网址。"), vbInformation);
        return;
    }
    // StrictMode rejects malformed text, and only http and https pass, so no other scheme is
    // handed to the desktop.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        MsgBox(QStringLiteral("联系我们的网址不是有效的网页地址。"), vbInformation);
        return;
    }
    QDesktopServices::openUrl(url);
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    // The close itself is always ignored: yes plus MayEnd ends the whole program through AppExit,
    // and anything else leaves the window open.
    e->ignore();
    if (MsgBox(QStringLiteral("确认要退出系统吗？"), vbYesNo + vbInformation) == vbYes && Screens::MayEnd()) AppExit::End(0);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    // Rescaled on each viewport resize; the event still goes on to the base filter.
    if (watched == mdiArea_->viewport() && event->type() == QEvent::Resize) RenderBackground();
    return QMainWindow::eventFilter(watched, event);
}

// The picture "MDI.BMP" of the program's folder, stretched over the client area; a
// missing or unreadable file leaves the area plain, without a message.
void MDIForm1::RenderBackground() {
    // The file is read at most once per window, and a failed load is not retried.
    if (!backgroundLoaded_) {
        backgroundLoaded_ = true;
        backgroundImage_.load(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MDI.BMP")));
    }
    if (backgroundImage_.isNull()) return;
    const QSize size = mdiArea_->viewport()->size();
    // An empty viewport size, as before layout, skips the scaling.
    if (size.isEmpty()) return;
    mdiArea_->setBackground(QBrush(QPixmap::fromImage(
        backgroundImage_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}
