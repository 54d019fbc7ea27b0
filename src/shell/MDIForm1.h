#pragma once
// The main window: the menu, the banner strip and background picture, the menu
// permissions of the signed-in position, log-off and the exit question.
#include "common/Screens.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

// The strip along the top of the main window: its own picture at the left edge, a
// slice of it repeated to widen the middle, and the picture's right part at the end.
class BannerStrip : public QWidget {
    Q_OBJECT
public:
    explicit BannerStrip(QWidget* parent = nullptr);
    static QPixmap Picture();  // 1028 x 54 pixels
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    QPixmap picture_;
};

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // How a menu item opens its screen.
    enum class Opening { Hourglass, Plain, MainHourglass, Modal };
    // One menu control: an item, a separator or a submenu.
    struct MenuItem {
        QString name;       // menu control name
        QString parent;     // its submenu; "" on the menu bar
        bool separator = false;
        QString screen;     // screen class it opens (empty: no screen)
        Opening opening = Opening::Plain;
        ScreenKind kind = ScreenKind::Child;  // how the screen registers itself
    };
    // Every menu control, in menu order: the one item table of the console.
    static const QList<MenuItem>& MenuItems();
    // The menu items that open screens, in menu order.
    static const QList<MenuItem>& ScreenItems();

    // The main window of the run (null before the first sign-in).
    static MDIForm1* Instance();
    // Creates the main window on the first call (running its load), shows it and
    // brings it to the front.
    static MDIForm1* ShowMain();

    ~MDIForm1() override;

    // Applies the menu permissions of CurrentPostCode for the program moduleName.
    void 权限设置(const QString& moduleName);
    // Log-off: closes every screen, signs in again and applies the permissions anew.
    void 注销_Click();

    // A menu control (item, separator or the action of a submenu) by its name.
    QAction* MenuAction(const QString& name) const;
    QMenu* Submenu(const QString& name) const;
    // The permission state of an entry, whatever its screen's availability.
    bool Granted(const QString& name) const { return granted_.value(name, false); }
    // True when the menu lets the screen be opened now (screens the menu does not open: always).
    bool ScreenReachable(const QString& screen) const;
    QMdiArea* MdiArea() const { return mdiArea_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MDIForm1();
    void Form_Load();
    void BuildMenu();
    void OpenFromMenu(const MenuItem& item);
    void RefreshEnabled();
    bool EntryReachable(const QString& name) const;
    void RenderBackground();
    void 其它模块_Click();
    void 退出_Click();
    void 联系我们_Click();

    QMdiArea* mdiArea_ = nullptr;
    BannerStrip* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QHash<QString, QAction*> actions_;     // every menu control by name
    QHash<QString, QMenu*> menus_;         // the submenus by name
    QHash<QString, QString> parentOf_;     // entry -> its submenu ("" on the menu bar)
    QHash<QString, QString> targetOf_;     // entry -> screen
    QStringList order_;                    // every menu control in menu order
    QHash<QString, bool> granted_;         // permission (and design-time) state
    QImage backgroundImage_;
    bool backgroundLoaded_ = false;
};
