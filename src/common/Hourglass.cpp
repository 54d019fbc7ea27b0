#include "common/Hourglass.h"

#include "db/Sql.h"

void ShowHourglassWhileDatabaseWaits() {
    Sql::SetWaitHook([](bool waiting) {
        // A program without windows (a tool, a test of the data files) has no pointer.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    });
}
