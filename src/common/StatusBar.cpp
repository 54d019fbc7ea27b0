/*
 * Builds a status bar of plain-text panels that can pin itself to its parent's bottom edge and run
 * a once-a-second date and time clock. SetPanelText adds panels on demand, so OperatorStatusBar
 * and Tick may write any panel number directly.
 */
#include "common/StatusBar.h"

#include "common/Session.h"

#include <QDateTime>
#include <QEvent>

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

// Adds stretching labels until there are n, or deletes the last ones; n of zero or less removes
// them all.
void PanelStatusBar::SetPanelCount(int n) {
    while (panels_.size() < n) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setObjectName(QStringLiteral("Panel%1").arg(panels_.size() + 1));
        l->setFrameShape(QFrame::StyledPanel);
        addWidget(l, 1);
        panels_ << l;
    }
    while (panels_.size() > n) delete panels_.takeLast();
}

void PanelStatusBar::DockAtBottom(int heightPx) {
    // Without a height of its own the bar keeps the height it asks for now, so that a
    // form laying out its other controls above the bar can count on it.
    dockHeight_ = heightPx > 0 ? heightPx : qMax(sizeHint().height(), 20);
    // The parent's event filter is installed once; later calls only change the height.
    if (!docked_ && parentWidget()) {
        parentWidget()->installEventFilter(this);
        docked_ = true;
    }
    Dock();
}

void PanelStatusBar::Dock() {
    QWidget* p = parentWidget();
    if (!p) return;
    // A 600×400 parent with height 22 puts the bar at (0, 378, 600, 22).
    setGeometry(0, p->height() - dockHeight_, p->width(), dockHeight_);
}

bool PanelStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (docked_ && watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Dock();
    return QStatusBar::eventFilter(watched, event);
}

QString PanelStatusBar::PanelText(int i) const { return Panel(i) ? Panel(i)->text() : QString(); }

void PanelStatusBar::SetPanelText(int i, const QString& text) {
    // Writing panel 5 of a three-panel bar first adds panels 4 and 5.
    if (i > panels_.size()) SetPanelCount(i);
    if (QLabel* l = Panel(i)) l->setText(text);
}

void PanelStatusBar::ShowClock(int datePanel, int timePanel) {
    datePanel_ = datePanel;
    timePanel_ = timePanel;
    // The timer is created once; a later call only changes which panels the clock writes.
    if (!clock_) {
        clock_ = new QTimer(this);
        connect(clock_, &QTimer::timeout, this, [this] { Tick(); });
        clock_->start(1000);
    }
    Tick();
}

void PanelStatusBar::Tick() {
    const QDateTime now = QDateTime::currentDateTime();
    // A panel number of zero or less leaves that half of the clock off.
    if (datePanel_ > 0) SetPanelText(datePanel_, now.date().toString(QStringLiteral("yyyy-MM-dd")));
    if (timePanel_ > 0) SetPanelText(timePanel_, now.time().toString(QStringLiteral("HH:mm:ss")));
}

void OperatorStatusBar(PanelStatusBar* bar, bool withEmployee) {
    if (!bar) return;
    if (withEmployee) {
        bar->SetPanelText(2, CurrentUserName);
        bar->SetPanelText(4, CurrentDeptName);
        bar->SetPanelText(6, CurrentPostName);
    } else {
        bar->SetPanelText(2, CurrentDeptName);
        bar->SetPanelText(4, CurrentPostName);
    }
}
