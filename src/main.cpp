#include "common/EnterAsTab.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "shell/AppIcon.h"

#include <QApplication>
#include <QTextStream>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char* argv[]) {
#if defined(__GLIBC__)
    // The heap grows 16 MiB at a time and keeps up to 16 MiB freed at its top instead of
    // handing it back at once: the first opening of a large screen then asks the system
    // for memory a few times instead of hundreds, and touches fewer fresh pages.
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    QApplication::setWindowIcon(ConsoleIcon());
    EnterClicksButton::Install();
    if (!Screens::IsRegistered(QStringLiteral("frmLogin"))) {
        QTextStream(stderr) << "The sign-in window is not part of this build.\n";
        return 1;
    }
    if (!Screens::Show(QStringLiteral("frmLogin"))) return 0;
    return app.exec();
}
