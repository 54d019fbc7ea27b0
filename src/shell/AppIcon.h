#pragma once
// The console's own icon (the house mark of the main window's banner), at the usual
// sizes: set on the application, every window and the desktop's task list show it.
#include <QIcon>

QIcon ConsoleIcon();
