#pragma once
// Helpers shared by the organisation screens.
#include <QString>

class DbError;
class QWidget;

// The error box of the organisation screens: "错误号：" + number, a line break,
// "错误描述：" + description, with an information icon; title empty = program name.
void ShowDbError(const DbError& e, const QString& title);
// Centres a screen shown as a window of its own over the main window's client area
// (the place CentreForm gives a child window); does nothing without a main window.
void CentreSeparateWindow(QWidget* screen);
