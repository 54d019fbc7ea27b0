/*
 * Drives the screens under test the way a user does and reads back what they show. Each action
 * finds its control by name below a root widget through Get or FindControl. It then checks through
 * Usable that the control is visible and enabled, and only then sends real QTest mouse, key or
 * input-method events, so a failed lookup sends nothing. Reading helpers return empty results when
 * the control is missing, after Get has already failed the test. ScreenFixture sets up the
 * environment, database and the Current* session values before any screen opens, and its
 * destructor closes screens before it clears the dialog hooks and the session.
 */
#include "Driver.h"

#include "common/EditedRecord.h"

#include "common/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace Drive {
namespace {
// Records the failure with QTest::qFail but does not leave the caller, so every caller returns
// right after calling it to avoid acting on a null control.
void Fail(const QString& what) { QTest::qFail(qPrintable(what), __FILE__, __LINE__); }

// Get already fails for a missing or mistyped control; this adds the visible and enabled checks,
// in that order, so a control that is both hidden and disabled is reported as not visible.
template <class T> T* Usable(const QWidget* root, const QString& name) {
    T* t = Get<T>(root, name);
    if (!t) return nullptr;
    if (!t->isVisible()) {
        Fail(name + QStringLiteral(" is not visible"));
        return nullptr;
    }
    if (!t->isEnabled()) {
        Fail(name + QStringLiteral(" is disabled"));
        return nullptr;
    }
    return t;
}

// Printable ASCII (0x20 to 0x7e) goes as key clicks; anything else, such as Chinese text or a
// control character, is committed through an input-method event. For "A部", 'A' is a key click and
// "部" is a commit. Each UTF-16 unit is sent on its own.
void Commit(QWidget* target, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f) {
            QTest::keyClick(target, ch.toLatin1());
        } else {
            QInputMethodEvent ev;
            ev.setCommitString(QString(ch));
            QCoreApplication::sendEvent(target, &ev);
        }
    }
}

// Sets *out only when it returns a node, so callers test the returned item before using the tree
// pointer.
QTreeWidgetItem* Node(const QWidget* root, const QString& tree, const QString& key, TreeView** out) {
    auto* t = Usable<TreeView>(root, tree);
    if (!t) return nullptr;
    QTreeWidgetItem* item = t->Node(key);
    if (!item) {
        Fail(QStringLiteral("no node %1 in %2").arg(key, tree));
        return nullptr;
    }
    // A node under a collapsed parent has no visual rectangle, so a click at its centre would land
    // elsewhere; every ancestor is opened first.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    t->scrollToItem(item);
    *out = t;
    return item;
}

// Asks the view's style where it draws the check indicator inside an item rectangle; HasDisplay
// lays the box out beside text, as for an ordinary item with a label.
QRect CheckBoxRect(QAbstractItemView* view, const QRect& itemRect) {
    QStyleOptionViewItem opt;
    opt.initFrom(view->viewport());
    opt.rect = itemRect;
    opt.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
}

// Row is a zero-based line of the list; an out-of-range row yields no item and fails the test.
// *out is set only on success.
QListWidgetItem* ListItem(const QWidget* root, const QString& list, int row, QListWidget** out) {
    auto* l = Usable<QListWidget>(root, list);
    if (!l) return nullptr;
    QListWidgetItem* item = l->item(row);
    if (!item) {
        Fail(QStringLiteral("%1 has no line %2").arg(list).arg(row));
        return nullptr;
    }
    l->scrollToItem(item);
    *out = l;
    return item;
}

// Scrolls before reading the rectangle, because a cell outside the viewport would give a point the
// click cannot reach.
QPoint CellCentre(FlexGrid* g, int row, int col) {
    g->scrollTo(g->model()->index(row, col));
    return g->visualRect(g->model()->index(row, col)).center();
}
}

// Returns the widget even when it never became exposed; only the failure is recorded.
QWidget* Open(const QString& screen) {
    QWidget* w = Screens::Show(screen);
    if (!w) {
        Fail(QStringLiteral("screen %1 did not open").arg(screen));
        return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(w->window())) Fail(screen + QStringLiteral(" was not shown"));
    return w;
}

// Deletes scheduled with deleteLater are sent explicitly both before and after the pending events
// run, so widgets deleted by handlers that run in between are gone as well.
void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only EditedRecords that are direct children of a widget are cleared, but every widget of the
// application is visited, so records of every open screen are reached.
void CloseAll() {
    // A test's end drops what its screens hold typed without asking.
    for (QWidget* w : QApplication::allWidgets())
        for (EditedRecord* r : w->findChildren<EditedRecord*>(QString(), Qt::FindDirectChildrenOnly)) r->ClearTyped();
    Screens::CloseAll();
    Settle();
}

// Nothing is clicked when the button is missing, hidden or disabled.
void Click(const QWidget* root, const QString& name) {
    if (auto* b = Usable<QAbstractButton>(root, name)) QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Uses FindControl rather than Get so that a control of the wrong type gets its own "not a text
// box" message. A combo without a line edit gives a null widget here and falls through to that
// failure. The text box is not checked for visibility or enablement.
void Type(const QWidget* root, const QString& name, const QString& text) {
    QWidget* w = FindControl(root, name);
    if (!w) return Fail(QStringLiteral("no control ") + name);
    if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setFocus();
        e->selectAll();
        e->del();
        Commit(e, text);
        return;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setFocus();
        p->selectAll();
        QTest::keyClick(p, Qt::Key_Delete);
        Commit(p, text);
        return;
    }
    Fail(name + QStringLiteral(" is not a text box"));
}

// Unlike Click, sends the key even to a hidden or disabled control; only a missing control, or one
// of the wrong type, fails through Get.
void Key(const QWidget* root, const QString& name, Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* w = Get<QWidget>(root, name);
    if (!w) return;
    if (auto* g = qobject_cast<QAbstractItemView*>(w)) w->setFocus(), QTest::keyClick(g, key, mods);
    else w->setFocus(), QTest::keyClick(w, key, mods);
}

// The entry is matched by findText, so only an entry whose text is exactly this text is picked; a
// missing entry fails before the popup opens.
void Choose(const QWidget* root, const QString& combo, const QString& text) {
    auto* c = Usable<QComboBox>(root, combo);
    if (!c) return;
    const int i = c->findText(text);
    if (i < 0) return Fail(QStringLiteral("%1 has no entry %2").arg(combo, text));
    // Opens the drop-down and picks the line as a user would.
    c->setFocus();
    c->showPopup();
    QAbstractItemView* view = c->view();
    const QModelIndex idx = c->model()->index(i, c->modelColumn());
    view->scrollTo(idx);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
    // The fallback sets the index and emits activated itself, so handlers connected to activated
    // still run as they would for a user's pick.
    if (c->currentIndex() != i) {  // some styles need a release after the popup settles
        c->hidePopup();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
}

void ClickItem(const QWidget* root, const QString& list, int row) {
    QListWidget* l = nullptr;
    if (QListWidgetItem* item = ListItem(root, list, row, &l))
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
}

// Takes the first line whose text is equal to the given text; Items fails the test when the
// control is not a list or combo.
void ClickItem(const QWidget* root, const QString& list, const QString& text) {
    const int row = int(Items(root, list).indexOf(text));
    if (row < 0) return Fail(QStringLiteral("%1 has no line %2").arg(list, text));
    ClickItem(root, list, row);
}

// A single click comes before the double click so the line is current before the double-click
// event arrives, as with a real double click.
void DblClickItem(const QWidget* root, const QString& list, int row) {
    QListWidget* l = nullptr;
    if (QListWidgetItem* item = ListItem(root, list, row, &l)) {
        const QPoint at = l->visualItemRect(item).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
}

// Sends no click when the line already has the wanted state, and fails if the state is unchanged
// after the click on the box.
void TickItem(const QWidget* root, const QString& list, int row, bool on) {
    QListWidget* l = nullptr;
    QListWidgetItem* item = ListItem(root, list, row, &l);
    if (!item || (item->checkState() == Qt::Checked) == on) return;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, CheckBoxRect(l, l->visualItemRect(item)).center());
    if ((item->checkState() == Qt::Checked) != on) Fail(QStringLiteral("the tick box of %1 line %2 did not react").arg(list).arg(row));
}

// Row and column are model indices, fixed rows and columns included.
void ClickCell(const QWidget* root, const QString& grid, int row, int col) {
    auto* g = Usable<FlexGrid>(root, grid);
    if (g) QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(g, row, col));
}

void DblClickCell(const QWidget* root, const QString& grid, int row, int col) {
    auto* g = Usable<FlexGrid>(root, grid);
    if (!g) return;
    const QPoint at = CellCentre(g, row, col);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

void ClickNode(const QWidget* root, const QString& tree, const QString& key) {
    TreeView* t = nullptr;
    if (QTreeWidgetItem* item = Node(root, tree, key, &t))
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
}

void DblClickNode(const QWidget* root, const QString& tree, const QString& key) {
    TreeView* t = nullptr;
    if (QTreeWidgetItem* item = Node(root, tree, key, &t)) {
        const QPoint at = t->visualItemRect(item).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
    }
}

// Checked and on are compared first, so ticking a ticked node sends nothing.
void TickNode(const QWidget* root, const QString& tree, const QString& key, bool on) {
    TreeView* t = nullptr;
    QTreeWidgetItem* item = Node(root, tree, key, &t);
    if (!item || TreeView::Checked(item) == on) return;
    // The screen may take the tick back at once (a tick it cannot store): the click
    // counts when the tree reported it.
    QSignalSpy reported(t, &TreeView::NodeCheck);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, CheckBoxRect(t, t->visualItemRect(item)).center());
    // The test fails only when the tree emitted no NodeCheck and the state is still not the wanted
    // one; a tick that the screen reverted after it was reported passes.
    if (reported.isEmpty() && TreeView::Checked(item) != on)
        Fail(QStringLiteral("the tick box of node %1 did not react").arg(key));
}

// In a tree, every ancestor of the index is expanded; then the line is scrolled into view, for any
// kind of view.
QPoint PointOf(QAbstractItemView* list, const QModelIndex& at) {
    if (auto* tree = qobject_cast<QTreeView*>(list))
        for (QModelIndex p = at.parent(); p.isValid(); p = p.parent()) tree->expand(p);
    list->scrollTo(at);
    return list->visualRect(at).center();
}

void ClickAt(QAbstractItemView* list, const QModelIndex& at, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (!list || !at.isValid()) return Fail(QStringLiteral("no line to click"));
    QTest::mouseClick(list->viewport(), button, mods, PointOf(list, at));
}

// The end point is measured only after the start line was scrolled to, so it reflects the view as
// it then is.
void DragOnto(QAbstractItemView* list, const QModelIndex& from, const QModelIndex& to) {
    if (!list || !from.isValid() || !to.isValid()) return Fail(QStringLiteral("no lines to drag between"));
    QWidget* v = list->viewport();
    const QPoint start = PointOf(list, from);
    QTest::mousePress(v, Qt::LeftButton, {}, start);
    // The mouse goes to the other line with the button held, in a few steps as a hand
    // moves it (the line may have been scrolled into view meanwhile).
    const QPoint end = list->visualRect(to).center();
    // Moves in four equal steps with the left button held. From (0,0) to (0,40), the mouse passes
    // through (0,10), (0,20), (0,30) and (0,40), and the release happens at the end point.
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = start + (end - start) * i / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(p), v->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &move);
    }
    QTest::mouseRelease(v, Qt::LeftButton, {}, end);
}

const char* GestureName(Gesture g) {
    switch (g) {
    case Gesture::OtherLine: return "a click on another line";
    case Gesture::ShownLine: return "a click on the line shown";
    case Gesture::RightClick: return "a right click on another line";
    case Gesture::MiddleClick: return "a middle click on another line";
    case Gesture::CtrlOther: return "Ctrl+click on another line";
    case Gesture::CtrlShown: return "Ctrl+click on the line shown";
    case Gesture::ShiftOther: return "Shift+click on another line";
    case Gesture::DragFromShown: return "a drag from the line shown onto another";
    case Gesture::DoubleOther: return "a double click on another line";
    case Gesture::FixedRow: return "a click on the fixed row";
    case Gesture::FixedColumn: return "a click on the fixed column of another line";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

// Returns the line the gesture is meant to choose: the shown line for CtrlShown, DragFromShown and
// FixedRow, the other line for the rest.
QModelIndex MakeGesture(Gesture g, QAbstractItemView* list, const QModelIndex& shown, const QModelIndex& other) {
    switch (g) {
    case Gesture::OtherLine: ClickAt(list, other); return other;
    case Gesture::ShownLine: ClickAt(list, shown); return shown;
    case Gesture::RightClick: ClickAt(list, other, Qt::RightButton); return other;
    case Gesture::MiddleClick: ClickAt(list, other, Qt::MiddleButton); return other;
    case Gesture::CtrlOther: ClickAt(list, other, Qt::LeftButton, Qt::ControlModifier); return other;
    case Gesture::CtrlShown: ClickAt(list, shown, Qt::LeftButton, Qt::ControlModifier); return shown;
    case Gesture::ShiftOther: ClickAt(list, other, Qt::LeftButton, Qt::ShiftModifier); return other;
    case Gesture::DragFromShown: DragOnto(list, shown, other); return shown;
    case Gesture::DoubleOther: {
        if (!list || !other.isValid()) break;
        const QPoint at = PointOf(list, other);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return other;
    }
    // Row 0 and column 0 are clicked as the fixed row and fixed column, in the shown line's column
    // or the other line's row.
    case Gesture::FixedRow: ClickAt(list, list->model()->index(0, shown.column())); return shown;
    case Gesture::FixedColumn: ClickAt(list, list->model()->index(other.row(), 0)); return other;
    }
    // Only DoubleOther with a null list or an invalid other line gets here, through its break.
    Fail(QStringLiteral("no line to click"));
    return {};
}

// The casts are tried in order; a widget of any other type gives its window title, and a missing
// one gives empty text after Get has failed.
QString Text(const QWidget* root, const QString& name) {
    QWidget* w = Get<QWidget>(root, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (w) return w->windowTitle();
    return QString();
}

// Searches every descendant of the window, not just direct children as CloseAll does.
bool Typed(const QWidget* window) {
    const QList<EditedRecord*> records = window->findChildren<EditedRecord*>();
    return std::any_of(records.cbegin(), records.cend(), [](const EditedRecord* r) { return r->IsTyped(); });
}

QStringList Items(const QWidget* root, const QString& name) {
    QStringList out;
    QWidget* w = Get<QWidget>(root, name);
    if (auto* l = qobject_cast<QListWidget*>(w))
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    else if (w)
        Fail(name + QStringLiteral(" is not a list"));
    return out;
}

// Works only for list widgets; any other control fails through Get and gives an empty list.
QStringList Checked(const QWidget* root, const QString& list) {
    QStringList out;
    if (auto* l = Get<QListWidget>(root, list))
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked) out << l->item(i)->text();
    return out;
}

// Includes every column, the fixed ones too.
QStringList GridRow(const QWidget* root, const QString& grid, int row) {
    QStringList out;
    if (auto* g = Get<FlexGrid>(root, grid))
        for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(row, c);
    return out;
}

// With FixedRows 1 and Rows 4, rows 1 to 3 are read.
QStringList GridColumn(const QWidget* root, const QString& grid, int col) {
    QStringList out;
    if (auto* g = Get<FlexGrid>(root, grid))
        for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

namespace {
// An empty parentKey lists the top-level nodes; an unknown key fails the test and gives an empty
// list.
QList<QTreeWidgetItem*> Children(const QWidget* root, const QString& tree, const QString& parentKey) {
    QList<QTreeWidgetItem*> out;
    auto* t = Get<TreeView>(root, tree);
    if (!t) return out;
    if (parentKey.isEmpty()) {
        for (int i = 0; i < t->topLevelItemCount(); ++i) out << t->topLevelItem(i);
    } else if (QTreeWidgetItem* p = t->Node(parentKey)) {
        for (int i = 0; i < p->childCount(); ++i) out << p->child(i);
    } else {
        Fail(QStringLiteral("no node %1 in %2").arg(parentKey, tree));
    }
    return out;
}
}

QStringList NodeTexts(const QWidget* root, const QString& tree, const QString& parentKey) {
    QStringList out;
    for (QTreeWidgetItem* i : Children(root, tree, parentKey)) out << i->text(0);
    return out;
}

QStringList NodeKeys(const QWidget* root, const QString& tree, const QString& parentKey) {
    QStringList out;
    for (QTreeWidgetItem* i : Children(root, tree, parentKey)) out << TreeView::Key(i);
    return out;
}

// The iterator walks nodes in preorder and depth is the count of ancestors: a root A with child B
// gives "A" then "  B".
QStringList TreeShape(const QWidget* root, const QString& tree) {
    QStringList out;
    auto* t = Get<TreeView>(root, tree);
    if (!t) return out;
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        out << QString(depth * 2, QLatin1Char(' ')) + TreeView::Key(*it);
    }
    return out;
}

// Messages stay queued until DialogHooks::Clear, so this is the newest message since the last
// clear.
QString LastMessage() {
    const QStringList m = DialogHooks::Messages();
    return m.isEmpty() ? QString() : m.last();
}
QStringList Messages() { return DialogHooks::Messages(); }
}

ScreenFixture::ScreenFixture() : ScreenFixture(Options{}) {}

// The comma expression runs InitEnvironment before the database member is built. Quitting on the
// last closed window is turned off so that closing screens does not end the test application. The
// session is cleared before the Options values are written into the Current* globals.
ScreenFixture::ScreenFixture(const Options& o) : db((TestSupport::InitEnvironment(), true)) {
    QApplication::setQuitOnLastWindowClosed(false);
    if (o.demo) db.LoadDemo();
    Session::Clear();
    CurrentUserNo = o.userNo;
    CurrentUserName = o.userName;
    CurrentDeptNo = o.deptNo;
    CurrentDeptName = o.deptName;
    CurrentPostCode = o.postCode;
    CurrentPostName = o.postName;
}

// Screens close first, while the dialog hooks are still in place, and the session is cleared last.
ScreenFixture::~ScreenFixture() {
    Drive::CloseAll();
    DialogHooks::Clear();
    Session::Clear();
}
