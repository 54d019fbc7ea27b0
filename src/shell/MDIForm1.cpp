#include "shell/MDIForm1.h"
#include "shell/StripBitmap.h"

#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/Settings.h"
#include "common/Twips.h"
#include "db/Session.h"
#include "db/Sql.h"
#include "shell/AppExit.h"
#include "shell/MenuPermissions.h"
#include "shell/frmLogin.h"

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
QPointer<MDIForm1> g_main;

using Opening = MDIForm1::Opening;

// The menu as designed: each control with its submenu ("" for the menu bar).
struct Entry {
    const char* name;
    const char* parent;
    bool separator;
};
const Entry kMenu[] = {
    {"基础信息设置", "", false},
    {"票据类型设置", "基础信息设置", false},
    {"合同类型设置", "基础信息设置", false},
    {"合同事务处理人设置", "基础信息设置", false},
    {"文件类型及名称设置", "基础信息设置", false},
    {"印章设置", "基础信息设置", false},
    {"H7", "基础信息设置", true},
    {"会计科目类别设置", "基础信息设置", false},
    {"会计科目设置", "基础信息设置", false},
    {"收费项目设置", "基础信息设置", false},
    {"收费方式设置", "基础信息设置", false},
    {"收费年月性质对应科目设置", "基础信息设置", false},
    {"增票开票项目设置", "基础信息设置", false},
    {"H8", "基础信息设置", true},
    {"管理项目设置", "基础信息设置", false},
    {"房屋性质设置", "基础信息设置", false},
    {"H69", "基础信息设置", true},
    {"文件紧急程度及处理时限设置", "基础信息设置", false},
    {"H201706", "基础信息设置", true},
    {"扫码支付接口设置", "基础信息设置", false},
    {"电子发票接口设置", "基础信息设置", false},
    {"H22", "基础信息设置", true},
    {"开票服务器及纳税人设置", "基础信息设置", false},
    {"开票部门对应开票终端设置", "基础信息设置", false},
    {"H201905", "基础信息设置", true},
    {"供应商设置", "基础信息设置", false},
    {"hb201912", "基础信息设置", true},
    {"押金项目设置", "基础信息设置", false},
    {"合同类型对应标的模板设置", "基础信息设置", false},
    {"员工授权管理处设置", "基础信息设置", false},
    {"员工授权部门设置", "基础信息设置", false},
    {"流程设置", "", false},
    {"报销审批路径设置", "流程设置", false},
    {"签报流程设置", "流程设置", false},
    {"奖金类审批流程设置", "流程设置", false},
    {"预算计划体系设置", "流程设置", false},
    {"系统权限设置", "", false},
    {"组策略", "系统权限设置", false},
    {"专项权限设置", "系统权限设置", false},
    {"非本部门制单人设置", "系统权限设置", false},
    {"其它模块", "", false},
    {"退出系统", "", false},
    {"退出", "退出系统", false},
    {"注销", "退出系统", false},
    {"关于", "", false},
    {"关于软件", "关于", false},
    {"联系我们", "关于", false},
};

// Stored switched off: one pair hidden, the other greyed (the permissions may enable it).
const QStringList kHidden = {QStringLiteral("H69"), QStringLiteral("押金项目设置")};
const QStringList kGreyed = {QStringLiteral("开票服务器及纳税人设置"), QStringLiteral("开票部门对应开票终端设置")};
// Entries the permission routine's first pass never disables (besides the separators).
const QStringList kExempt = {QStringLiteral("注销"),   QStringLiteral("关于"),   QStringLiteral("关于软件"),
                             QStringLiteral("联系我们"), QStringLiteral("退出"), QStringLiteral("退出系统"),
                             QStringLiteral("其它模块")};

const QString kSettingsApp = QStringLiteral("Tarnwick2011");
}

const QList<MDIForm1::MenuItem>& MDIForm1::ScreenItems() {
    static const QList<MenuItem> items = {
        {QStringLiteral("票据类型设置"), QStringLiteral("frm票据类型设置"), Opening::Hourglass},
        {QStringLiteral("合同类型设置"), QStringLiteral("frm合同类型设置"), Opening::Hourglass},
        {QStringLiteral("合同事务处理人设置"), QStringLiteral("frm合同事务处理人设置"), Opening::Plain},
        {QStringLiteral("文件类型及名称设置"), QStringLiteral("FrmXZ文件类型及名称设置"), Opening::Hourglass},
        {QStringLiteral("印章设置"), QStringLiteral("frm印章设置"), Opening::Plain},
        {QStringLiteral("会计科目类别设置"), QStringLiteral("frm会计科目类别设置"), Opening::Plain},
        {QStringLiteral("会计科目设置"), QStringLiteral("frm会计科目设置"), Opening::Hourglass},
        {QStringLiteral("收费项目设置"), QStringLiteral("frm收费项目设置"), Opening::Hourglass},
        {QStringLiteral("收费方式设置"), QStringLiteral("frm收费方式设置"), Opening::Hourglass},
        {QStringLiteral("收费年月性质对应科目设置"), QStringLiteral("frm收款年月性质对应科目设置"), Opening::Hourglass},
        {QStringLiteral("增票开票项目设置"), QStringLiteral("frm开票项目设置New"), Opening::Plain},
        {QStringLiteral("管理项目设置"), QStringLiteral("frm管理处设置"), Opening::Hourglass},
        {QStringLiteral("房屋性质设置"), QStringLiteral("frm房屋性质设置"), Opening::Hourglass},
        {QStringLiteral("文件紧急程度及处理时限设置"), QStringLiteral("frm文件紧急程度及处理时限设置"), Opening::Hourglass},
        {QStringLiteral("扫码支付接口设置"), QStringLiteral("frm扫码支付接口设置"), Opening::Plain},
        {QStringLiteral("电子发票接口设置"), QStringLiteral("frm电子发票接口设置"), Opening::Plain},
        {QStringLiteral("开票服务器及纳税人设置"), QStringLiteral("frm开票服务器及纳税人设置"), Opening::Modal},
        {QStringLiteral("开票部门对应开票终端设置"), QStringLiteral("frm开票部门对应开票终端设置"), Opening::Modal},
        {QStringLiteral("供应商设置"), QStringLiteral("frm供应商设置"), Opening::Hourglass},
        {QStringLiteral("押金项目设置"), QStringLiteral("frm押金项目设置"), Opening::MainHourglass},
        {QStringLiteral("合同类型对应标的模板设置"), QStringLiteral("frm合同类型对应标的模板设置"), Opening::Plain},
        {QStringLiteral("员工授权管理处设置"), QStringLiteral("frm授权处理项目设置"), Opening::Hourglass},
        {QStringLiteral("员工授权部门设置"), QStringLiteral("frm授权部门设置"), Opening::Hourglass},
        {QStringLiteral("报销审批路径设置"), QStringLiteral("frm报销审批路径设置"), Opening::Hourglass},
        {QStringLiteral("签报流程设置"), QStringLiteral("frm签报流程设置"), Opening::Hourglass},
        {QStringLiteral("奖金类审批流程设置"), QStringLiteral("frm奖金类审批流程设置"), Opening::Plain},
        {QStringLiteral("预算计划体系设置"), QStringLiteral("Frm预算计划体系设置"), Opening::Hourglass},
        {QStringLiteral("组策略"), QStringLiteral("frmRole"), Opening::Hourglass},
        {QStringLiteral("专项权限设置"), QStringLiteral("frm专项权限设置"), Opening::Hourglass},
        {QStringLiteral("非本部门制单人设置"), QStringLiteral("Frm非本部门制单人设置"), Opening::Hourglass},
        {QStringLiteral("关于软件"), QStringLiteral("frmAbout"), Opening::Plain},
    };
    return items;
}

// ---- banner strip ----

QPixmap BannerStrip::Picture() { return StripBitmap(); }

BannerStrip::BannerStrip(QWidget* parent) : QWidget(parent), picture_(Picture()) {
    setFixedHeight(TwipsToPx(810));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The strip's own picture at its left edge; the 300-twip slice at 8850 twips repeated
// while there is room; the picture's part from 8850 twips stretched over the last
// 4000 twips (cut at the picture's right edge).
void BannerStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), palette().window());
    p.drawPixmap(0, 0, picture_);
    const int wTwips = PxToTwips(width());
    const int h = height();
    const int sliceX = TwipsToPx(8850);
    const QRect slice(sliceX, 0, TwipsToPx(300), picture_.height());
    for (int i = 1; i <= 10000 && wTwips - 4000 > 8850 + 300 * i; ++i)
        p.drawPixmap(QRect(TwipsToPx(8850 + 300 * i), 0, TwipsToPx(300), h), picture_, slice);
    const QRect rest(sliceX, 0, picture_.width() - sliceX, picture_.height());
    p.drawPixmap(QRect(TwipsToPx(wTwips - 4000), 0, TwipsToPx(4000), h), picture_, rest);
}

// ---- main window ----

MDIForm1* MDIForm1::Instance() { return g_main; }

MDIForm1* MDIForm1::ShowMain() {
    bool first = false;
    if (!g_main) {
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
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = new BannerStrip(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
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
    mdiArea_->viewport()->installEventFilter(this);
    layout->addWidget(Picture1);
    layout->addWidget(mdiArea_, 1);
    setCentralWidget(central);
    Screens::SetMdiArea(mdiArea_);

    BuildMenu();
    resize(1200, 800);

    Screens::SetGate([](const QString& screen) {
        MDIForm1* main = Instance();
        return !main || main->ScreenReachable(screen);
    });
}

MDIForm1::~MDIForm1() {
    Screens::SetGate(nullptr);
    if (Screens::MdiArea() == mdiArea_) Screens::SetMdiArea(nullptr);
}

void MDIForm1::BuildMenu() {
    QHash<QString, QString> targets;
    for (const MenuItem& item : ScreenItems()) targets.insert(item.name, item.screen);
    for (const Entry& e : kMenu) {
        const QString name = QString::fromUtf8(e.name);
        const QString parent = QString::fromUtf8(e.parent);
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
            action = menus_.value(parent)->addSeparator();
        } else {
            action = menus_.value(parent)->addAction(name);
        }
        action->setObjectName(name);
        actions_.insert(name, action);
        parentOf_.insert(name, parent);
        order_.append(name);
        if (targets.contains(name)) targetOf_.insert(name, targets.value(name));
        granted_.insert(name, !kGreyed.contains(name));
        if (kHidden.contains(name)) action->setVisible(false);
    }
    for (const MenuItem& item : ScreenItems()) {
        connect(actions_.value(item.name), &QAction::triggered, this, [this, item] {
            if (EntryReachable(item.name)) OpenFromMenu(item);
        });
    }
    connect(actions_.value(QStringLiteral("其它模块")), &QAction::triggered, this, &MDIForm1::其它模块_Click);
    connect(actions_.value(QStringLiteral("退出")), &QAction::triggered, this, &MDIForm1::退出_Click);
    connect(actions_.value(QStringLiteral("注销")), &QAction::triggered, this, &MDIForm1::注销_Click);
    connect(actions_.value(QStringLiteral("联系我们")), &QAction::triggered, this, &MDIForm1::联系我们_Click);
    RefreshEnabled();
}

QAction* MDIForm1::MenuAction(const QString& name) const { return actions_.value(name); }
QMenu* MDIForm1::Submenu(const QString& name) const { return menus_.value(name); }

// An entry is enabled when its permission state allows it and its screen is part of
// this build.
void MDIForm1::RefreshEnabled() {
    for (const QString& name : order_) {
        const QString target = targetOf_.value(name);
        const bool on = granted_.value(name) && (target.isEmpty() || Screens::IsRegistered(target));
        actions_.value(name)->setEnabled(on);
        if (QMenu* menu = menus_.value(name)) menu->setEnabled(on);
    }
}

bool MDIForm1::EntryReachable(const QString& name) const {
    QAction* action = actions_.value(name);
    if (!action || !action->isEnabled() || !action->isVisible()) return false;
    const QString parent = parentOf_.value(name);
    return parent.isEmpty() || EntryReachable(parent);
}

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
    if (CurrentUserNo != kMasterUserNo) 权限设置(AppTitle());
    if (auto* login = qobject_cast<Form*>(Screens::Get(QStringLiteral("frmLogin")))) login->Unload();
}

void MDIForm1::权限设置(const QString& moduleName) {
    for (const QString& name : order_) {
        if (kExempt.contains(name) || actions_.value(name)->isSeparator()) continue;
        granted_[name] = false;
    }
    RefreshEnabled();
    QList<MenuPermissions::Grant> grants;
    try {
        grants = MenuPermissions::LoadGrants(CurrentPostCode, moduleName);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("错误号：") + e.number + QStringLiteral("\n错误描述：") + e.description, vbInformation,
               QStringLiteral("提示"));
        return;
    }
    for (const MenuPermissions::Grant& g : grants) {
        if (!actions_.contains(g.formName)) continue;
        granted_[g.formName] = g.popedom;
    }
    RefreshEnabled();
}

void MDIForm1::OpenFromMenu(const MenuItem& item) {
    try {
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
            WindowHourglass wait(this);
            Screens::Show(item.screen);
            break;
        }
        case Opening::Modal:
            Screens::ShowModal(item.screen);
            break;
        }
    } catch (const DbError& e) {
        MsgBox(e.number + QLatin1Char(' ') + e.description, vbInformation, AppTitle());
    }
}

void MDIForm1::注销_Click() {
    // Every screen closes, separate windows included; one that refuses to close keeps
    // the administrator signed in.
    Screens::CloseAll();
    for (const QString& name : Screens::Registered()) {
        QWidget* screen = Screens::Get(name);
        if (screen && screen->isVisible()) return;
    }
    auto* login = qobject_cast<frmLogin*>(Screens::Load(QStringLiteral("frmLogin")));
    if (!login) return;
    login->PrepareSwitch();
    Screens::ExecModal(login);
    if (AppExit::Requested()) return;
    权限设置(AppTitle());
}

void MDIForm1::其它模块_Click() { MsgBox(QStringLiteral("对不起，您不属于多模块系统。"), vbOKOnly); }

void MDIForm1::退出_Click() { AppExit::End(0); }

void MDIForm1::联系我们_Click() {
    const QString address = GetSetting(kSettingsApp, QStringLiteral("Console"), QStringLiteral("ContactUrl"), QString()).trimmed();
    if (address.isEmpty()) {
        MsgBox(QStringLiteral("尚未设置联系我们的网址。"), vbInformation);
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        MsgBox(QStringLiteral("联系我们的网址不是有效的网页地址。"), vbInformation);
        return;
    }
    QDesktopServices::openUrl(url);
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (MsgBox(QStringLiteral("确认要退出系统吗？"), vbYesNo + vbInformation) == vbYes) AppExit::End(0);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdiArea_->viewport() && event->type() == QEvent::Resize) RenderBackground();
    return QMainWindow::eventFilter(watched, event);
}

// The picture "MDI.BMP" of the program's folder, stretched over the client area; a
// missing or unreadable file leaves the area plain, without a message.
void MDIForm1::RenderBackground() {
    if (!backgroundLoaded_) {
        backgroundLoaded_ = true;
        backgroundImage_.load(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MDI.BMP")));
    }
    if (backgroundImage_.isNull()) return;
    const QSize size = mdiArea_->viewport()->size();
    if (size.isEmpty()) return;
    mdiArea_->setBackground(QBrush(QPixmap::fromImage(
        backgroundImage_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
}
