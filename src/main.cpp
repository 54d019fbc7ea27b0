/*
 * Starts the application: heap set-up from argv, the application object with its title and icon,
 * two global installs, then the sign-in screen and the event loop.
 */
#include "common/Action.h"
#include "common/EnterAsTab.h"
#include "common/Heap.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "shell/AppIcon.h"

#include <QApplication>
#include <QTextStream>
#include <cstdlib>

int main(int argc, char* argv[]) {
    Heap::SetUp(argv);
    ConsoleApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    QApplication::setWindowIcon(ConsoleIcon());
    EnterClicksButton::Install();
    ShowHourglassWhileDatabaseWaits();
    if (!Screens::IsRegistered(QStringLiteral("frmLogin"))) {
        QTextStream(stderr) << "The sign-in window is not part of this build.\n";
        return 1;
    }
    // A false Show exits with status 0 before the event loop; status 1 means the sign-in screen is
    // unregistered.
    if (!Screens::Show(QStringLiteral("frmLogin"))) return 0;
    return app.exec();
}
