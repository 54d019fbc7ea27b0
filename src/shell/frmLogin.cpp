/*
 * Signs a user in by one of three routes and then passes control to the main window. Form_Load
 * first tries a hand-over left by a launcher; when that does not sign in, the window waits for an
 * employee number and password. cmdOK_Click checks the master sign-in, then the employee's
 * password, then offers the employee's current positions; ChoosePost stores the chosen position's
 * values in the session. Finish opens the main window, or, in a window prepared by PrepareSwitch,
 * only closes. The closed_ flag stops a window that closed itself during its load from being shown
 * afterwards.
 */
#include "shell/frmLogin.h"

#include "common/Action.h"

#include <optional>

#include "Version.h"
#include "common/EnterAsTab.h"
#include "common/Twips.h"
#include "common/MsgBox.h"
#include "db/Connection.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "shell/AppExit.h"
#include "shell/MasterSignIn.h"
#include "shell/Startup.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

REGISTER_SCREEN(frmLogin, ScreenKind::Separate);

namespace {
// The window's client size in pixels; the background picture is drawn at the same size.
constexpr int kWidth = 440;
constexpr int kHeight = 360;

// The window's fixed picture: a title band and the captions of the two boxes.
QPixmap LoginPicture() {
    QPixmap pm(kWidth, kHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, kHeight);
    body.setColorAt(0, QColor(0xEE, 0xF3, 0xFA));
    body.setColorAt(1, QColor(0xD6, 0xE2, 0xF1));
    p.fillRect(pm.rect(), body);
    QLinearGradient band(0, 0, kWidth, 96);
    band.setColorAt(0, QColor(0x1D, 0x4E, 0x89));
    band.setColorAt(1, QColor(0x3A, 0x7B, 0xC8));
    p.fillRect(QRect(0, 0, kWidth, 96), band);
    p.setPen(QColor(255, 255, 255, 60));
    for (int i = 0; i < 6; ++i) p.drawEllipse(QPoint(kWidth - 40, 20), 30 + i * 18, 30 + i * 18);
    QFont title = p.font();
    title.setPixelSize(24);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(28, 18, kWidth - 40, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tarnwick 物业管理信息系统"));
    QFont sub = p.font();
    sub.setPixelSize(14);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(30, 56, 260, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("系统设置 · 管理员登录"));
    QFont caption = p.font();
    caption.setPixelSize(14);
    p.setFont(caption);
    p.setPen(QColor(0x24, 0x36, 0x4E));
    // At 15 twips per pixel, the boxes' tops of 1770 and 2310 twips fall at 118 and 154 px, the
    // rows of these two captions.
    p.drawText(QRect(70, 118, 72, 26), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("工号："));
    p.drawText(QRect(70, 154, 72, 26), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("密码："));
    p.setPen(QColor(0xB8, 0xC8, 0xDC));
    // At that scale the buttons end at 224 px and Label2 starts at 240 px; the rule runs between
    // them.
    p.drawLine(24, 234, kWidth - 24, 234);
    return pm;
}
}

frmLogin::frmLogin() {
    setWindowTitle(QStringLiteral("Tarnwick系统"));
    // Only a title and a close button are shown, and the fixed-size hint keeps the window from
    // being resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    SetClientSize(this, PxToTwips(kWidth), PxToTwips(kHeight), true);
    background_ = LoginPicture();
    errorBox = {ErrorStyle::NumberAndText};

    Build(this, {
        {"TxtUser",     Kind::Text,   "",                   {2250, 1770, 3000, 390}},
        {"txtPassword", Kind::Text,   "",                   {2250, 2310, 3000, 390}, {.password = true}},
        {"cmdOK",       Kind::Button, "确定",               {2250, 2910, 1380, 450}},
        {"cmdCancel",   Kind::Button, "取消",               {3870, 2910, 1380, 450}},
        {"Label2",      Kind::Label,  "请您选择要登录的岗位", {600, 3600, 5400, 300}},
        {"List1",       Kind::List,   "",                   {600, 3930, 5400, 1290}},
        {"Label1",      Kind::Label,  "",                   {PxToTwips(kWidth - 90), 990, 1140, 300},
                                                            {.align = int(Qt::AlignRight | Qt::AlignVCenter), .styleSheet = "color: white;"}},
    });
    TxtUser = Find<QLineEdit>("TxtUser");
    txtPassword = Find<QLineEdit>("txtPassword");
    cmdOK = Find<QPushButton>("cmdOK");
    cmdCancel = Find<QPushButton>("cmdCancel");
    Label2 = Find<QLabel>("Label2");
    List1 = Find<QListWidget>("List1");
    Label1 = Find<QLabel>("Label1");
    // The position list and its caption stay hidden until an employee has more than one position
    // to choose from.
    ShowChoice(false);

    setTabOrder(TxtUser, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, List1);
    EnterAsTab::Install({TxtUser, txtPassword});
    // Focus-in events of both boxes go to eventFilter.
    TxtUser->installEventFilter(this);
    txtPassword->installEventFilter(this);

    OnClick("cmdOK", [this] { cmdOK_Click(); });
    OnClick("cmdCancel", [this] { cmdCancel_Click(); });
    OnEvent(List1, &QListWidget::itemDoubleClicked, errorBox, [this] { List1_DblClick(); });
}

// Opens the connection; a failure shows its reason and then "数据库连接失败!".
bool frmLogin::Connect(const QString& connectionText) {
    QString error;
    // On failure, the reason filled into error is shown first, followed by the general failure
    // message.
    if (ConnectDatabase(connectionText, &error)) return true;
    MsgBox(QStringLiteral("错误信息：") + error, vbInformation, QStringLiteral("信息文本"));
    MsgBox(QStringLiteral("数据库连接失败!"), vbInformation, QStringLiteral("连接提示"));
    return false;
}

void frmLogin::Form_Load() {
    {
        // The hand-over is no read of this window: whatever it finds, a failure included
        // (said in its own box), the ordinary sign-in opens when it does not sign in.
        const Action aside(Action::Aside);
        // A successful hand-over has already opened the main window and unloaded this one, so the
        // version label is skipped.
        if (TryHandOver()) return;
    }
    // For example, major 3 and minor 2 give "V3.2版".
    Label1->setText(QStringLiteral("V%1.%2版").arg(CONSOLE_VERSION_MAJOR).arg(CONSOLE_VERSION_MINOR));
}

// The launcher's hand-over: the session values and a connection text on the command
// line. Only the employee and the position are taken from it: the connection must
// open, the employee must hold the position now, and every other session value is
// read afresh from the database. Anything else leaves the ordinary sign-in with the
// session values emptied. (Like the suite's launcher, the hand-over trusts the local
// user who starts the program.)
bool frmLogin::TryHandOver() {
    const QString commandLine = HandOver::TakePending();
    // With no pending command line, the session is left as it is.
    if (commandLine.isEmpty()) return false;
    // The session is emptied before parsing, so that every later failure leaves it empty.
    Session::Clear();
    HandOver::Parsed handOver;
    if (!HandOver::Parse(commandLine, &handOver)) return false;
    const QString employeeNo = handOver.values.at(0);
    const QString postCode = handOver.values.at(4);
    // The master number, and a blank one, are refused by this route; the master can sign in only
    // with a password.
    if (employeeNo.trimmed() == kMasterUserNo || employeeNo.trimmed().isEmpty()) return false;
    if (!Connect(handOver.connection)) return false;
    std::optional<PostChoice> held;
    // An exception thrown by the lookup is reported in the box and leaves held empty, which counts
    // as a failure.
    Guarded(ErrorBox{ErrorStyle::NumberAndText}, [&] { held = LoginData::CurrentPosition(employeeNo, postCode); });
    if (!held) {
        Session::Clear();
        return false;
    }
    Session::SetAll(held->Values());
    signedIn_ = true;
    Startup::ShowMain();
    // The unload is skipped when the window has already closed.
    if (!closed_) Unload();
    return true;
}

void frmLogin::PrepareSwitch() {
    ShowChoice(false);
    // Tag and switching_ mark the window for Finish, which then only closes it, because the main
    // window is already open.
    Tag = QStringLiteral("切换");
    switching_ = true;
    txtPassword->clear();
}

void frmLogin::ShowChoice(bool on) {
    Label2->setVisible(on);
    List1->setVisible(on);
}

void frmLogin::cmdOK_Click() {
    // The two emptiness checks run before the session is cleared or any connection is made.
    if (TxtUser->text().isEmpty()) {
        MsgBox(QStringLiteral("用户名不能为空!"), vbInformation);
        return;
    }
    if (txtPassword->text().isEmpty()) {
        MsgBox(QStringLiteral("密码不能为空!"), vbInformation);
        return;
    }
    Session::Clear();
    // An empty connection text is passed; a failed connection ends the whole program with code 0.
    if (!Connect(QString())) {
        AppExit::End(0);
        return;
    }
    const QString user = TxtUser->text();
    const QString password = txtPassword->text();
    if (MasterSignIn::Matches(user, password)) {
        // The master sign-in sets only the user number; no position is chosen and the session
        // stays cleared.
        CurrentUserNo = kMasterUserNo;
        Finish();
        return;
    }
    // The password is compared trimmed, the user number as typed.
    if (!LoginData::PasswordMatches(user, password.trimmed())) {
        MsgBox(QStringLiteral("用户名或密码不正确,请重新输入!"), vbInformation);
        return;
    }
    const QList<PostChoice> posts = LoginData::CurrentPositions(user);
    if (posts.isEmpty()) {
        MsgBox(QStringLiteral("对不起，您没有岗位，请选择系统管理员"));
        return;
    }
    List1->clear();
    // offered_ keeps the list's row order, so a row index picks its position.
    offered_ = posts;
    for (const PostChoice& c : offered_) List1->addItem(c.Line());
    // A single position is chosen at once, without showing the list.
    if (offered_.size() == 1) {
        List1->setCurrentRow(0);
        ChoosePost(0);
    } else {
        ShowChoice(true);
        List1->setFocus();
    }
}

// A current row of -1 is ignored by ChoosePost's range check.
void frmLogin::List1_DblClick() { ChoosePost(List1->currentRow()); }

void frmLogin::ChoosePost(int index) {
    if (index < 0 || index >= offered_.size()) return;
    QStringList values = offered_.at(index).Values();
    // Each session value is trimmed before it is stored.
    for (QString& v : values) v = v.trimmed();
    Session::SetAll(values);
    Finish();
}

void frmLogin::Finish() {
    signedIn_ = true;
    if (switching_) {
        Unload();
        return;
    }
    Startup::ShowMain();
    if (!closed_) Unload();
}

// Cancel ends the whole program, even in a window opened for a log-off.
void frmLogin::cmdCancel_Click() { AppExit::End(0); }

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == TxtUser) {
            // Returning to the employee number hides the offered positions, so a changed number
            // has to be confirmed again.
            ShowChoice(false);
            // The select-all is queued so that it runs after the focus change and the mouse press
            // that caused it have been handled; run at once, those would undo the selection.
            QMetaObject::invokeMethod(TxtUser, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (watched == txtPassword) {
            QMetaObject::invokeMethod(txtPassword, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    return Form::eventFilter(watched, event);
}

void frmLogin::keyPressEvent(QKeyEvent* e) {
    // Only a plain Escape cancels; Escape with a modifier gets the default handling.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    Form::keyPressEvent(e);
}

void frmLogin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole window is covered by the fixed picture; the controls draw over it.
    p.drawPixmap(0, 0, background_);
}

void frmLogin::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    // The window is centred and the employee box focused only on its first show.
    if (centred_) return;
    centred_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    TxtUser->setFocus();
}

void frmLogin::closeEvent(QCloseEvent* e) {
    Form::closeEvent(e);
    // closed_ is set only when the close was accepted.
    if (e->isAccepted()) closed_ = true;
}

// A window that has signed in (and closed itself during its load) is never shown.
void frmLogin::setVisible(bool visible) {
    if (visible && closed_) return;
    Form::setVisible(visible);
}
