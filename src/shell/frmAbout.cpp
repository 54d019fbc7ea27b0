/*
 * Builds and runs the about box and the launch of the system-information tool. The constructor
 * lays out the banner picture above a grid of labels and a button row; Form_Load then fills in the
 * version and title text. The system-information button looks up the tool's path in the settings
 * store through GetKeyValue and hands it to ProgramStart::Start. Each failure along that path, an
 * exception included, ends in the same "not available" box. ProgramStart keeps one replaceable
 * starter, so a test can take the launch's place without a process being started.
 */
#include "shell/frmAbout.h"

#include "common/MsgBox.h"
#include "shell/StripBitmap.h"

#include "Version.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

REGISTER_SCREEN(frmAbout, ScreenKind::Child);

namespace ProgramStart {
namespace {
// A function-local static holds the starter: it starts empty and lives until the program ends.
Starter& Current() {
    static Starter starter;
    return starter;
}
}
void SetStarter(Starter starter) { Current() = std::move(starter); }
// A starter that is set takes every call, an empty path included. Without one, an empty path fails
// at once and any other path is started detached with no arguments.
bool Start(const QString& program) {
    if (Current()) return Current()(program);
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, QStringList());
}
}

namespace {
// The one message shown for every way the launch can fail.
const QString kUnavailable = QStringLiteral("此时系统信息不可用");
// Two lookups, in this order: first a value holding the tool's full path, then a value holding a
// folder that must contain MSINFO32.EXE.
const QString kInfoPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kInfoPathValue = QStringLiteral("PATH");
const QString kInfoFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kInfoFolderValue = QStringLiteral("MSINFO");
}

frmAbout::frmAbout() {
    setWindowTitle(QStringLiteral("关于Tarnwick系统2011版"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 10);

    // The picture is built and added on its own, so that it stands above the grid at the very top
    // of the root layout.
    Build(this, {{"Picture1", Kind::Label, "", {}}});
    Picture1 = Find<QLabel>("Picture1");
    Picture1->setPixmap(StripBitmap());
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The fixed height of 54 matches the bitmap's height.
    Picture1->setFixedHeight(54);
    Picture1->setMinimumWidth(1);
    // An Ignored horizontal policy with a minimum width of 1 keeps the 1028-pixel strip from
    // forcing the window that wide; the label clips the picture on the right.
    Picture1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    root->addWidget(Picture1);

    Build(this, {
        {"lblTitle",      Kind::Label,  "",     {}, {.bold = true}},
        {"lblVersion",    Kind::Label,  "版本", {}},
        {"Label7",        Kind::Label,  "",     {}},
        {"lblDisclaimer", Kind::Label,
         "版权所有 © 2011-2026 Tarnwick。本程序是 Tarnwick 物业管理系统的配置控制台，"
         "供获得使用许可的单位维护组织、权限与业务规则设置；程序及其文档的一切权利由权利人保留。",
         {}, {.wordWrap = true}},
        {"Label2",        Kind::Label,
         "警告：未经权利人书面许可，不得复制、修改、出租、出借或向他人传播本程序的全部或任何部分，", {}, {.wordWrap = true}},
        {"Label3",        Kind::Label,  "违者将依法承担相应的法律责任。", {}, {.wordWrap = true}},
        {"Line1(0)",      Kind::Line,   "",     {}},
        {"Line1(1)",      Kind::Line,   "",     {}},
        {"cmdOK",         Kind::Button, "确定", {}},
        {"cmdSysInfo",    Kind::Button, "系统信息", {}},
    });
    lblTitle = Find<QLabel>("lblTitle");
    lblVersion = Find<QLabel>("lblVersion");
    Label7 = Find<QLabel>("Label7");
    lblDisclaimer = Find<QLabel>("lblDisclaimer");
    Label2 = Find<QLabel>("Label2");
    Label3 = Find<QLabel>("Label3");
    Line1[0] = Find<QFrame>("Line1(0)");
    Line1[1] = Find<QFrame>("Line1(1)");
    cmdOK = Find<QPushButton>("cmdOK");
    cmdSysInfo = Find<QPushButton>("cmdSysInfo");
    QFont big = lblTitle->font();
    // Scales the title's own point size by 1.4; for example, a 9-point font becomes 12.6 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTitle->setFont(big);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    auto* body = new QGridLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->setHorizontalSpacing(12);
    body->addWidget(lblTitle, 0, 0, 1, 2);
    body->addWidget(lblVersion, 1, 0);
    body->addWidget(Label7, 1, 1);
    body->addWidget(Line1[0], 2, 0, 1, 2);
    body->addWidget(lblDisclaimer, 3, 0, 1, 2);
    body->addWidget(Line1[1], 4, 0, 1, 2);
    body->addWidget(Label2, 5, 0, 1, 2);
    body->addWidget(Label3, 6, 0, 1, 2);
    // Column 1 takes all the spare width, so Label7 widens and lblVersion keeps its natural size.
    body->setColumnStretch(1, 1);
    root->addLayout(body);
    root->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    root->addLayout(buttons);
    resize(520, 330);

    OnClick("cmdOK", [this] { cmdOK_Click(); });
    OnClick("cmdSysInfo", [this] { cmdSysInfo_Click(); });
}

void frmAbout::Form_Load() {
    CentreForm(this);
    // The three version numbers are joined with dots; for example, 3, 2 and 7 give
    // "系统信息设置系统3.2.7".
    Label7->setText(QStringLiteral("系统信息设置系统") + QString::number(CONSOLE_VERSION_MAJOR) + '.' +
                    QString::number(CONSOLE_VERSION_MINOR) + '.' + QString::number(CONSOLE_VERSION_REVISION));
    lblTitle->setText(QStringLiteral("Tarnwick系统2011版的一部分"));
}

// cmdOK is both the default and the cancel button: Enter and Esc press it.
void frmAbout::keyPressEvent(QKeyEvent* e) {
    // Return, keypad Enter and Escape all click cmdOK, which unloads the box; every other key gets
    // the default handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        cmdOK->click();
        return;
    }
    Form::keyPressEvent(e);
}

// Closes the about box.
void frmAbout::cmdOK_Click() { Unload(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// The path read from the first value is not checked for existence here; whether it starts is left
// to ProgramStart::Start.
void frmAbout::StartSysInfo() {
    try {
        QString path;
        if (!GetKeyValue(RegistryRoot::LocalMachine, kInfoPathKey, kInfoPathValue, path)) {
            QString folder;
            if (!GetKeyValue(RegistryRoot::LocalMachine, kInfoFolderKey, kInfoFolderValue, folder)) {
                MsgBox(kUnavailable, vbOKOnly);
                return;
            }
            // QDir on an empty folder gives the bare relative name MSINFO32.EXE. For that reason
            // the next line refuses an empty folder even when such a file happens to exist in the
            // working directory.
            path = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
            if (folder.isEmpty() || !QFile::exists(path)) {
                MsgBox(kUnavailable, vbOKOnly);
                return;
            }
        }
        if (!ProgramStart::Start(path)) MsgBox(kUnavailable, vbOKOnly);
    } catch (...) {
        MsgBox(kUnavailable, vbOKOnly);
    }
}

bool frmAbout::GetKeyValue(RegistryRoot KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    // The slash form serves as the INI group path on platforms other than Windows.
    QString key = KeyName;
    key.replace('\\', '/');
#ifdef Q_OS_WIN
    const QString hive = KeyRoot == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                               : QStringLiteral("HKEY_CURRENT_USER");
    // On Windows the native registry is opened at the hive plus the key as given, with
    // backslashes, and the value name is looked up directly.
    QSettings store(hive + '\\' + KeyName, QSettings::NativeFormat);
    const QString name = SubKeyRef;
#else
    // The system-wide store: one INI file per root, with the registry's key paths as
    // groups and its value names as keys.
    QSettings store(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Tarnwick"),
                    KeyRoot == RegistryRoot::LocalMachine ? QStringLiteral("LocalMachine") : QStringLiteral("CurrentUser"));
    // Without this, QSettings would also search its fallback files; with it, only this root's file
    // is read.
    store.setFallbacksEnabled(false);
    // For example, the first lookup becomes the key "SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH".
    const QString name = key + '/' + SubKeyRef;
#endif
    // A store that cannot be read and a value that is absent are handled alike: the text is
    // emptied and false is returned.
    if (store.status() != QSettings::NoError || !store.contains(name)) {
        KeyVal.clear();
        return false;
    }
    const QVariant v = store.value(name);
    switch (v.typeId()) {
    case QMetaType::QString: {
        QString text = v.toString();
        // Only one trailing NUL is removed.
        if (text.endsWith(QChar(0))) text.chop(1);
        KeyVal = text;
        break;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Every integer kind becomes its decimal text through a 64-bit read.
        KeyVal = QString::number(v.toLongLong());
        break;
    default:
        // A value of any other type is reported as present (true) with KeyVal left unchanged.
        break;  // other kinds of value leave the text as it was
    }
    return true;
}
