#pragma once
// The fixed picture of the console's top strip (1028 x 54 pixels): the main window's
// banner and the about box show it.
#include <QPixmap>

QPixmap StripBitmap();
