#pragma once
// The sign-in window: a launcher's hand-over, the master sign-in, or an employee
// number and password followed by the choice of one of the employee's positions.
#include "common/Screens.h"
#include "shell/LoginData.h"

#include <QPixmap>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmLogin : public Form {
    Q_OBJECT
public:
    frmLogin();
    void Form_Load() override;
    // Log-off shows a fresh window this way: list hidden, tag "切换", password empty;
    // a successful sign-in then only closes the window.
    void PrepareSwitch();
    // True once a sign-in (or the hand-over) has set the session values.
    bool SignedIn() const { return signedIn_; }
    const QList<PostChoice>& OfferedPositions() const { return offered_; }

    QLineEdit* TxtUser;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QListWidget* List1;
    QLabel* Label2;
    QLabel* Label1;

    void cmdOK_Click();
    void cmdCancel_Click();
    void List1_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

public:
    void setVisible(bool visible) override;

private:
    bool Connect(const QString& connectionText);
    bool TryHandOver();
    void ChoosePost(int index);
    void Finish();
    void ShowChoice(bool on);

    QPixmap background_;
    QList<PostChoice> offered_;
    bool switching_ = false;
    bool signedIn_ = false;
    bool closed_ = false;
    bool centred_ = false;
};
