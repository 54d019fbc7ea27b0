#pragma once
// A status bar of numbered text panels (1-based), and the operator's names in it.
#include <QLabel>
#include <QList>
#include <QStatusBar>

class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget* parent = nullptr);
    void SetPanelCount(int n);
    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int i) const;
    void SetPanelText(int i, const QString& text);
    QLabel* Panel(int i) const { return i >= 1 && i <= panels_.size() ? panels_[i - 1] : nullptr; }
private:
    QList<QLabel*> panels_;
};

// Shows the session's employee, department and position in panels 2, 4 and 6
// (withEmployee) or its department and position in panels 2 and 4.
void OperatorStatusBar(PanelStatusBar* bar, bool withEmployee = true);
