// Every screen the console registers, opened on the demo database, and every list it
// shows (grids, list boxes, trees): each gesture of the mouse that could choose a line (a
// click on another line, a click on the line marked, a grid's fixed row, a right click, a
// drag from the line marked onto another, a Ctrl+click, a Shift+click) is sent to the list, first with
// nothing typed, then with a box of each of the window's records typed. With nothing
// typed no gesture asks whether to drop the typing; with something typed a gesture
// either asks (answered 取消, after which what was typed is still there and still typed)
// or leaves the typing as it was. A list that shows records some other way than through
// its record is found here.
#include "Driver.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/TreeView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPointer>
#include <QTimer>

namespace {
// Windows that are no screen of their own data: the sign-in, and the export of a grid,
// which another screen opens with its grid.
const QStringList kNotSwept = {"frmLogin", "frmToExcel"};

void DropTyping(const QWidget* w) {
    for (EditedRecord* r : w->findChildren<EditedRecord*>()) r->ClearTyped();
}

// The lists of a window the user can click: shown, usable, with two lines or more (a
// combo box's drop-down is the combo box's own).
QList<QPointer<QAbstractItemView>> Lists(const QWidget* w) {
    QList<QPointer<QAbstractItemView>> out;
    for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>()) {
        if (!l->isVisible() || !l->isEnabled() || l->window() != w->window()) continue;
        bool inCombo = false;
        for (QWidget* p = l->parentWidget(); p && !inCombo; p = p->parentWidget()) inCombo = qobject_cast<QComboBox*>(p);
        if (inCombo) continue;
        out << l;
    }
    return out;
}

// Data lines of a list: a grid's rows below its fixed ones (first column of data), a list
// box's lines, a tree's top nodes and their children.
QList<QModelIndex> Lines(QAbstractItemView* list) {
    QList<QModelIndex> out;
    QAbstractItemModel* m = list->model();
    if (auto* g = qobject_cast<FlexGrid*>(list)) {
        if (g->FixedCols() >= g->Cols()) return out;
        for (int r = g->FixedRows(); r < g->Rows() && out.size() < 4; ++r)
            if (!g->isRowHidden(r)) out << m->index(r, g->FixedCols());
        return out;
    }
    auto* tree = qobject_cast<QTreeView*>(list);
    for (int r = 0; r < m->rowCount() && out.size() < 4; ++r) {
        const QModelIndex top = m->index(r, 0);
        out << top;
        // A node's children are made when it is first opened.
        if (tree && r == 0 && m->hasChildren(top)) tree->expand(top);
        if (tree && m->rowCount(top) > 0 && out.size() < 4) out << m->index(0, 0, top);
    }
    return out;
}

// Fills the lists that a choice fills, as a user looking around does with nothing typed:
// each combo box shown without an entry gets its first entry, each list its first line
// clicked (a parent list fills the list of its children).
void LookAround(QWidget* w) {
    for (int round = 0; round < 2; ++round) {
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            if (!c->isVisible() || !c->isEnabled() || c->isEditable() || c->currentIndex() >= 0 || c->count() == 0) continue;
            c->setFocus();
            c->showPopup();
            QAbstractItemView* view = c->view();
            const QModelIndex first = c->model()->index(0, c->modelColumn());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
            if (view->isVisible()) c->hidePopup();
            Drive::Settle();
            DropTyping(w);
        }
        for (const QPointer<QAbstractItemView>& list : Lists(w)) {
            if (!list) continue;
            const QList<QModelIndex> lines = Lines(list);
            if (!lines.isEmpty()) Drive::ClickAt(list, lines.first());
            Drive::Settle();
            DropTyping(w);
        }
    }
}

// A box of a record the user can type into: shown, usable, not read-only.
QWidget* TypableBox(const EditedRecord* r) {
    for (QWidget* b : r->Boxes()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(b); e && !e->isReadOnly()) return e;
        if (auto* c = qobject_cast<QComboBox*>(b); c && c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly()) return c->lineEdit();
        if (auto* p = qobject_cast<QPlainTextEdit*>(b); p && !p->isReadOnly()) return p;
    }
    return nullptr;
}
QString TextOf(const QWidget* box) {
    if (auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(box)) return p->toPlainText();
    return {};
}

// Types into one box of each record of the window, as the user does (a digit, else a
// letter, at the end of what the box shows): the boxes typed and what they hold.
QList<std::pair<QPointer<QWidget>, QString>> TypeIntoRecords(QWidget* w) {
    QList<std::pair<QPointer<QWidget>, QString>> typed;
    for (EditedRecord* r : w->findChildren<EditedRecord*>()) {
        QWidget* box = TypableBox(r);
        if (!box) continue;
        for (const char* key : {"1", "x"}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClicks(box, QString::fromLatin1(key));
            if (r->IsTyped()) break;
        }
        if (r->IsTyped()) typed << std::pair{QPointer<QWidget>(box), TextOf(box)};
    }
    return typed;
}

using Drive::Gesture;
// The gestures sent to each list.
const Gesture kSent[] = {Gesture::OtherLine, Gesture::ShownLine, Gesture::FixedRow, Gesture::RightClick,
                         Gesture::DragFromShown, Gesture::CtrlOther, Gesture::ShiftOther};

// The gesture on the list, between its line marked (or its first), as the line shown, and
// another line.
bool Make(Gesture g, QAbstractItemView* list) {
    const QList<QModelIndex> lines = Lines(list);
    if (lines.size() < 2) return false;
    QModelIndex marked = list->currentIndex();
    if (!marked.isValid() || !lines.contains(marked.siblingAtColumn(lines.first().column()))) marked = lines.first();
    else marked = marked.siblingAtColumn(lines.first().column());
    QModelIndex other;
    for (const QModelIndex& l : lines)
        if (l != marked) other = l;
    if (g == Gesture::FixedRow) {
        auto* grid = qobject_cast<FlexGrid*>(list);
        if (!grid || grid->FixedRows() == 0) return false;
    }
    Drive::MakeGesture(g, list, marked, other);
    Drive::Settle();
    return true;
}

QString Where(const QString& screen, const QAbstractItemView* list, Gesture g) {
    return QStringLiteral("%1, %2: %3").arg(screen, list ? list->objectName() : QStringLiteral("?"), Drive::GestureName(g));
}
}

class TestEveryList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void gesturesNeverDropTypingUnasked_data() {
        QTest::addColumn<QString>("screen");
        QStringList screens = Screens::Registered();
        screens.sort();
        for (const QString& s : screens)
            if (!kNotSwept.contains(s)) QTest::newRow(qPrintable(s)) << s;
    }
    void gesturesNeverDropTypingUnasked() {
        QFETCH(QString, screen);
        ScreenFixture::Options options;
        options.demo = true;
        ScreenFixture fx(options);
        // A window a gesture opens modally is closed again, as the user would.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(50);
        Drive::ClearMessages();
        QWidget* w = Screens::Show(screen);
        if (!w) QSKIP("the window does not open without an opener's key");
        Drive::Settle();
        const QPointer<QWidget> alive(w);

        // Each page of the window's tabs in turn, its lists filled as a user looking around
        // fills them.
        QList<std::pair<QPointer<QTabWidget>, int>> pages{{nullptr, -1}};
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) pages << std::pair{QPointer<QTabWidget>(tabs), i};
        for (const auto& [tabs, page] : pages) {
            if (!alive) break;
            if (tabs) {
                if (!tabs->isVisible() || !tabs->isTabEnabled(page)) continue;
                DropTyping(w);
                tabs->setCurrentIndex(page);
                Drive::Settle();
                if (!alive || tabs->currentIndex() != page) continue;
            }
            LookAround(w);
            if (!alive) break;

            // Nothing typed: no gesture asks.
            for (const QPointer<QAbstractItemView>& list : Lists(w)) {
                for (Gesture g : kSent) {
                    if (!alive || !list || !list->isVisible()) break;
                    DropTyping(w);
                    Drive::ClearMessages();
                    Make(g, list);
                    QVERIFY2(!Drive::Messages().contains(EditedRecord::DropQuestion()),
                             qPrintable(Where(screen, list, g) + QStringLiteral(" asked with nothing typed")));
                }
            }
            if (!alive) break;

            // Typed: every gesture asks, or the typing stays as it was.
            for (const QPointer<QAbstractItemView>& list : Lists(w)) {
                for (Gesture g : kSent) {
                    if (!alive || !list || !list->isVisible()) break;
                    DropTyping(w);
                    const QList<std::pair<QPointer<QWidget>, QString>> typed = TypeIntoRecords(w);
                    if (typed.isEmpty()) break;
                    Drive::ClearMessages();
                    Drive::Answer(vbCancel);
                    if (!Make(g, list)) continue;
                    const bool asked = Drive::Messages().contains(EditedRecord::DropQuestion());
                    for (const auto& [box, text] : typed) {
                        if (!box) continue;
                        QVERIFY2(TextOf(box) == text,
                                 qPrintable(Where(screen, list, g) + (asked ? QStringLiteral(", answered 取消,") : QString()) +
                                            QStringLiteral(" replaced what was typed in ") + box->objectName()));
                    }
                    QVERIFY2(Drive::Typed(w), qPrintable(Where(screen, list, g) + QStringLiteral(" dropped the typing")));
                    DialogHooks::Clear();
                }
            }
        }
        if (alive) DropTyping(w);
    }
};

QTEST_MAIN(TestEveryList)
#include "tst_everylist.moc"
