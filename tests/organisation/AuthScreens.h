#pragma once
// Driving the employee-authorisation screens through their controls.
#include "TestSupport.h"

#include "common/FlexGrid.h"
#include "common/Screens.h"
#include "common/TreeView.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItemIterator>

// Opens a screen as the menu does and closes it (destroyed) at scope end.
template <class T> struct OpenScreen {
    explicit OpenScreen(const char* name) {
        Screens::Show(QString::fromUtf8(name));
        screen = dynamic_cast<T*>(Screens::Get(QString::fromUtf8(name)));
        if (screen) QVERIFY(QTest::qWaitForWindowExposed(screen));
    }
    ~OpenScreen() {
        if (screen) screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    T* operator->() const { return screen; }
    T* screen = nullptr;
};

// Replaces the text of a line edit as typing would; Chinese text arrives as input-method
// text, the way an input method commits it.
inline void Type(QWidget* root, const QString& name, const QString& text) {
    auto* e = Control<QLineEdit>(root, name);
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    e->del();
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QCoreApplication::sendEvent(e, &ev);
    QCOMPARE(e->text(), text);
}

inline QPoint CellCentre(FlexGrid* grid, int row, int col) {
    return grid->visualRect(grid->model()->index(row, col)).center();
}
inline void ClickCell(FlexGrid* grid, int row, int col = 1) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, col));
}
inline void DoubleClickCell(FlexGrid* grid, int row, int col = 1) {
    ClickCell(grid, row, col);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, col));
}
inline void ClickNode(TreeView* tree, const QString& key) {
    QTreeWidgetItem* item = tree->Node(key);
    QVERIFY2(item, qPrintable("no node " + key));
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}
// Ticks a node as the user does (the tree reacts as to a click on the box).
inline void TickNode(TreeView* tree, const QString& key, bool on = true) {
    QTreeWidgetItem* item = tree->Node(key);
    QVERIFY2(item, qPrintable("no node " + key));
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}
inline QStringList Texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
inline void TickItems(QListWidget* list, const QStringList& prefixes) {
    for (int i = 0; i < list->count(); ++i)
        for (const QString& p : prefixes)
            if (list->item(i)->text().startsWith(p + " ")) list->item(i)->setCheckState(Qt::Checked);
}
inline QStringList GridColumn(FlexGrid* grid, int col) {
    QStringList out;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) out << grid->TextMatrix(r, col);
    return out;
}
// The tree as lines of indentation and key, top to bottom.
inline QStringList TreeShape(TreeView* tree) {
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        out << QString(depth * 2, ' ') + TreeView::Key(*it);
    }
    return out;
}
