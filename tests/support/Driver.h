#pragma once
// The one driver of the screen tests: opens screens as the menu does, types, clicks
// buttons, cells, list items and tree nodes through real mouse and key events, and
// reads back what the screen shows and which boxes it raised. Controls are found by
// objectName; a control that is missing, hidden or disabled fails the test.
#include "TestSupport.h"

#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/TreeView.h"

#include <QCoreApplication>
#include <QTest>

class QAbstractItemView;
class QComboBox;
class QListWidget;

namespace Drive {
// Shows a screen as the menu does (Screens::Show) and waits until it is on screen.
QWidget* Open(const QString& screen);
template <class T> T* Open(const char* screen) { return dynamic_cast<T*>(Open(QString::fromUtf8(screen))); }
// Closes every open screen and destroys it.
void CloseAll();
// Runs deferred deletes and pending events.
void Settle();

// The named control below root; fails the test when it is absent or of another type.
template <class T = QWidget> T* Get(const QWidget* root, const QString& name) {
    T* t = qobject_cast<T*>(FindControl(root, name));
    if (!t) QTest::qFail(qPrintable(QStringLiteral("no control %1 of the expected type").arg(name)), __FILE__, __LINE__);
    return t;
}

// A mouse click in the middle of a button, check box or option button.
void Click(const QWidget* root, const QString& name);
// Replaces the text of a text box (line edit, multi-line text or editable combo) as
// typing would: ASCII as key presses, other text as an input method commits it.
void Type(const QWidget* root, const QString& name, const QString& text);
// A key press (with modifiers) on the named control.
void Key(const QWidget* root, const QString& name, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Picks the combo entry with this text as the user does (the combo's activated signal).
void Choose(const QWidget* root, const QString& combo, const QString& text);
// Clicks / double-clicks the list line at row, or the first line with this text.
void ClickItem(const QWidget* root, const QString& list, int row);
void ClickItem(const QWidget* root, const QString& list, const QString& text);
void DblClickItem(const QWidget* root, const QString& list, int row);
// Ticks or unticks a line of a list with tick boxes by clicking its box.
void TickItem(const QWidget* root, const QString& list, int row, bool on = true);
// Clicks / double-clicks a grid cell (scrolled into view first).
void ClickCell(const QWidget* root, const QString& grid, int row, int col);
void DblClickCell(const QWidget* root, const QString& grid, int row, int col);
// Clicks / double-clicks a tree node by key (its parents expanded first).
void ClickNode(const QWidget* root, const QString& tree, const QString& key);
void DblClickNode(const QWidget* root, const QString& tree, const QString& key);
// Ticks or unticks a node by clicking its tick box.
void TickNode(const QWidget* root, const QString& tree, const QString& key, bool on = true);
// Gestures on a line of any list (a grid's cell, a list box's line, a tree's node; its
// parents opened and the line scrolled into view first), at the middle of the line:
// a click with any button and modifiers (Ctrl+click, a right click), and a drag: pressed
// on one line, moved with the button held onto another, released there.
void ClickAt(QAbstractItemView* list, const QModelIndex& at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
void DragOnto(QAbstractItemView* list, const QModelIndex& from, const QModelIndex& to);
// Where ClickAt presses in the list's viewport.
QPoint PointOf(QAbstractItemView* list, const QModelIndex& at);
// The gestures of the mouse that could choose a line of a list, made between the line the
// list shows and another line.
enum class Gesture {
    OtherLine,      // a click on another line
    ShownLine,      // a click on the line shown
    RightClick,     // a right click on another line
    MiddleClick,    // a middle click on another line
    CtrlOther,      // Ctrl+click on another line
    CtrlShown,      // Ctrl+click on the line shown
    ShiftOther,     // Shift+click on another line
    DragFromShown,  // a drag from the line shown onto another
    DoubleOther,    // a double click on another line
    FixedRow,       // a click on a grid's fixed row, in the column of the line shown
    FixedColumn,    // a click on a grid's fixed column, in the row of the other line
};
// Every gesture, in the order above.
inline constexpr Gesture kGestures[] = {Gesture::OtherLine, Gesture::ShownLine, Gesture::RightClick, Gesture::MiddleClick,
                                        Gesture::CtrlOther, Gesture::CtrlShown, Gesture::ShiftOther, Gesture::DragFromShown,
                                        Gesture::DoubleOther, Gesture::FixedRow, Gesture::FixedColumn};
// The gesture in words, as the comments above say it.
const char* GestureName(Gesture g);
// Makes the gesture on the list; the line it chooses (the line shown for a drag and a
// fixed row).
QModelIndex MakeGesture(Gesture g, QAbstractItemView* list, const QModelIndex& shown, const QModelIndex& other);

// What the screen shows.
QString Text(const QWidget* root, const QString& name);        // text box, label, button, combo
QStringList Items(const QWidget* root, const QString& name);   // list or combo lines
QStringList Checked(const QWidget* root, const QString& list); // ticked list lines
// Whether any record of the window (EditedRecord) holds what the user typed.
bool Typed(const QWidget* window);
QStringList GridRow(const QWidget* root, const QString& grid, int row);
QStringList GridColumn(const QWidget* root, const QString& grid, int col); // rows below the fixed rows
// The children of a node (top-level nodes when parentKey is empty): their texts or keys.
QStringList NodeTexts(const QWidget* root, const QString& tree, const QString& parentKey = QString());
QStringList NodeKeys(const QWidget* root, const QString& tree, const QString& parentKey = QString());
// The whole tree, one line per node: two blanks per level and the key.
QStringList TreeShape(const QWidget* root, const QString& tree);

// Message boxes: queue answers, read what was shown.
inline void Answer(int msgBoxResult) { DialogHooks::QueueAnswer(msgBoxResult); }
QString LastMessage();                 // text of the last message box, empty when none
QStringList Messages();                // every message box text since the last Clear
inline void ClearMessages() { DialogHooks::Clear(); }
}

// A screen test's environment: isolated settings, answered dialogs, a fresh database
// built from the schema (optionally with the demo organisation) as the shared
// connection, and a signed-in session (the demo administrator's values, or the given
// ones). Destroying it closes every screen.
class ScreenFixture {
public:
    struct Options {
        bool demo = false;
        QString userNo = QStringLiteral("8001");
        QString userName = QStringLiteral("管理员");
        QString deptNo, deptName, postCode, postName;
    };
    ScreenFixture();
    explicit ScreenFixture(const Options& options);
    ~ScreenFixture();
    TestDb db;
};
