/*
 * Builds one icon from the console PNG resources at seven sizes.
 */
#include "shell/AppIcon.h"

QIcon ConsoleIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/console-%1.png").arg(size), QSize(size, size));
    return icon;
}
