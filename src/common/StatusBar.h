#pragma once
// A status bar of numbered text panels (1-based), and the operator's names in it.
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QTimer>

class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget* parent = nullptr);
    void SetPanelCount(int n);
    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int i) const;
    void SetPanelText(int i, const QString& text);
    QLabel* Panel(int i) const { return i >= 1 && i <= panels_.size() ? panels_[i - 1] : nullptr; }
    // Keeps the bar along the bottom edge of the window it sits in, as wide as the
    // window, also when the window is resized. heightPx 0 keeps the height the bar asks
    // for when docked.
    void DockAtBottom(int heightPx = 0);
    // Keeps the current date ("yyyy-MM-dd") in one panel and the time ("HH:mm:ss") in
    // another, updated every second by the bar itself; 0 leaves a panel out.
    void ShowClock(int datePanel, int timePanel);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void Tick();
    void Dock();
    bool docked_ = false;
    int dockHeight_ = 0;
    int datePanel_ = 0, timePanel_ = 0;
    QTimer* clock_ = nullptr;
    QList<QLabel*> panels_;
};

// Shows the session's employee, department and position in panels 2, 4 and 6
// (withEmployee) or its department and position in panels 2 and 4.
void OperatorStatusBar(PanelStatusBar* bar, bool withEmployee = true);
