/*
 * Shows a database error in a message box, and centres a screen in a separate window over the main
 * window's client area.
 */
#include "organisation/OrganisationUi.h"

#include "common/MsgBox.h"
#include "common/Screens.h"
#include "db/Sql.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void ShowDbError(const DbError& e, const QString& title) {
    MsgBox(QStringLiteral("错误号：") + e.number + QLatin1Char('\n') + QStringLiteral("错误描述：") + e.description,
           vbInformation, title);
}

void CentreSeparateWindow(QWidget* screen) {
    QMdiArea* area = Screens::MdiArea();
    // A screen inside an MDI subwindow is a child window and is left where it is.
    if (!screen || !area || qobject_cast<QMdiSubWindow*>(screen->parentWidget())) return;
    const QWidget* client = area->viewport();
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const QSize size = screen->frameGeometry().size();
    screen->move(origin.x() + (client->width() - size.width()) / 2, origin.y() + (client->height() - size.height()) / 2);
}
