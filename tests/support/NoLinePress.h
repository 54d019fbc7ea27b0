#pragma once
// A press on a list that reaches no line: a grid's header row, or the empty part of the
// list below its last line, with any button.
#include <QAbstractItemView>
#include <QTest>

enum class NoLine {
    HeaderRow,   // a grid's fixed row, over its second column
    BelowLines,  // the empty part below the last line
};

inline const char* NoLineName(NoLine where) { return where == NoLine::HeaderRow ? "header row" : "below the lines"; }

inline QPoint NoLinePoint(QAbstractItemView* list, NoLine where) {
    const QAbstractItemModel* m = list->model();
    if (where == NoLine::HeaderRow) return list->visualRect(m->index(0, qMin(1, m->columnCount() - 1))).center();
    const QModelIndex last = m->index(m->rowCount() - 1, 0);
    const int below = last.isValid() ? list->visualRect(last).bottom() : 0;
    return QPoint(list->viewport()->width() / 2, (below + list->viewport()->height()) / 2);
}

inline void PressOnNoLine(QAbstractItemView* list, NoLine where, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = NoLinePoint(list, where);
    // Where the press lands no line is (a grid's fixed row is not a data line).
    const QModelIndex hit = list->indexAt(at);
    if (hit.isValid() && (hit.flags() & Qt::ItemIsSelectable)) QTest::qFail("the press reaches a line", __FILE__, __LINE__);
    QTest::mouseClick(list->viewport(), button, Qt::NoModifier, at);
}
