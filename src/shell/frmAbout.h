#pragma once
// The about box: what the console is, which version runs, and the system-information tool.
#include "common/Screens.h"

#include <functional>

class QLabel;
class QPushButton;
class QFrame;

// Roots of the system-wide settings store that stands in for the registry.
enum class RegistryRoot { LocalMachine, CurrentUser };

// Starts a program by its path, without a shell and without waiting. Tests replace it.
namespace ProgramStart {
using Starter = std::function<bool(const QString& program)>;
void SetStarter(Starter starter);  // null restores QProcess::startDetached
bool Start(const QString& program);
}

class frmAbout : public Form {
    Q_OBJECT
public:
    frmAbout();
    void Form_Load() override;

    // Starts the system-information tool, or says it is not available.
    void StartSysInfo();
    // Reads one value of the system-wide settings store, read-only. A text value is
    // returned as it is (without a closing NUL), a number as its decimal text; a value
    // of another type leaves value unchanged. False, and value empty, when absent.
    static bool GetKeyValue(RegistryRoot KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();

    QLabel* Picture1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Line1[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};
