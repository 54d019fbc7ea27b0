#pragma once
// Shared fixture of the shell tests: a small organisation, the settings store pointed
// at the test database, an intercepted program exit and window clean-up.
#include "Driver.h"

#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/Settings.h"
#include "common/Session.h"
#include "shell/AppExit.h"
#include "shell/LoginData.h"
#include "shell/MDIForm1.h"
#include "shell/MasterSignIn.h"
#include "shell/frmLogin.h"

#include <QApplication>
#include <QListWidget>

namespace ShellFixture {
// Departments D1..D3, positions P1, P2, P3, P6, employees:
//  E1 (pw1): P1 main and P2 part-time;  E2 (pw2): P3;  E3 (pw3): only an ended assignment;
//  E4 (pw4): left the company;  "E5 " (pw5, number with a trailing blank): P3;
//  E6 (pw6): P6, whose department category has no name;  E9 (password "x' or '1'='1"): P3.
inline void FillOrganisation(const TestDb& db) {
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('C1', '职能部门')");
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('C2', NULL)");
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D1', '信息中心', 'C1')");
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D2', '财务部', 'C1')");
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES ('D3', '工程部', 'C2')");
    db.Exec("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('K1', '管理类')");
    const char* posts[][3] = {{"P1", "系统管理员", "D1"}, {"P2", "会计", "D2"}, {"P3", "主管", "D1"}, {"P6", "工程师", "D3"}};
    for (auto& p : posts)
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES (?, ?, ?, 'K1')",
                {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])});
    auto employee = [&](const QString& no, const QString& name, const QString& pwd, bool left = false) {
        db.Exec("INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES (?, ?, ?, ?)",
                {no, name, pwd, left ? QVariant(QStringLiteral("2024-01-01")) : QVariant(QMetaType(QMetaType::QString))});
    };
    auto assign = [&](const QString& no, const QString& post, bool main, bool ended = false) {
        db.Exec("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 离岗日期) VALUES (?, ?, ?, ?)",
                {no, post, main ? 1 : 0, ended ? QVariant(QStringLiteral("2024-01-01")) : QVariant(QMetaType(QMetaType::QString))});
    };
    employee("E1", "张伟", "pw1");
    assign("E1", "P1", true);
    assign("E1", "P2", false);
    employee("E2", "李娜", "pw2");
    assign("E2", "P3", true);
    employee("E3", "王芳", "pw3");
    assign("E3", "P1", true, true);
    employee("E4", "赵强", "pw4", true);
    assign("E4", "P1", true);
    employee("E5 ", "刘洋", "pw5");
    assign("E5 ", "P3", true);
    employee("E6", "陈静", "pw6");
    assign("E6", "P6", true);
    employee("E9", "周杰", "x' or '1'='1");
    assign("E9", "P3", true);
}

// Points the settings store's database settings at the test database.
inline void PointSettingsAt(const TestDb& db) {
    SaveSetting("Tarnwick2011", "DBConfig", "Svr", db.path());
    SaveSetting("Tarnwick2011", "DBConfig", "DBname", "");
}

inline QList<int>& Exits() {
    static QList<int> exits;
    return exits;
}

// The master password the shell tests configure (the console has none built in).
inline const QString kMasterPassword = QStringLiteral("test-master-9x");

// Stores the master user "tw" with the hash of kMasterPassword in the settings store.
inline void ConfigureMaster() {
    static const QString hash = MasterSignIn::HashPassword(kMasterPassword, MasterSignIn::Cost::Minimal);
    SaveSetting(MasterSignIn::kApplication, MasterSignIn::kSection, MasterSignIn::kUserKey, QStringLiteral("tw"));
    SaveSetting(MasterSignIn::kApplication, MasterSignIn::kSection, MasterSignIn::kHashKey, hash);
}

inline void InitShellTests() {
    TestSupport::InitEnvironment();
    ConfigureMaster();
    QApplication::setQuitOnLastWindowClosed(false);
    AppExit::SetHook([](int code) { Exits().append(code); });
}

inline void ProcessDeletes() { Drive::Settle(); }

inline void CleanupWindows() {
    delete MDIForm1::Instance();
    Drive::CloseAll();
    DialogHooks::Clear();
    Session::Clear();
    Exits().clear();
    HandOver::SetPending(QString());
}

// Opens the sign-in window as the program does at start, with the given command line.
inline frmLogin* OpenLogin(const QString& commandLine = QString()) {
    HandOver::SetPending(commandLine);
    return qobject_cast<frmLogin*>(Screens::Show(QStringLiteral("frmLogin")));
}

inline bool LoginOpen() {
    QWidget* w = Screens::Get(QStringLiteral("frmLogin"));
    return w && w->isVisible();
}

inline void SignIn(frmLogin* login, const QString& user, const QString& password) {
    Drive::Type(login, "TxtUser", user);
    Drive::Type(login, "txtPassword", password);
    Drive::Click(login, "cmdOK");
}
}
