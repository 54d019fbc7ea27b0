/*
 * Routes the window hand-over: ShowMain goes to the main window; SignInAgain loads, prepares and
 * modally runs a sign-in window.
 */
#include "shell/Startup.h"

#include "common/Screens.h"
#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"

namespace Startup {
void ShowMain() { MDIForm1::ShowMain(); }

bool SignInAgain() {
    auto* login = Screens::Load<frmLogin>("frmLogin");
    if (!login) return false;
    login->PrepareSwitch();
    Screens::ExecModal(login);
    return true;
}
}
