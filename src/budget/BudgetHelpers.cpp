/*
 * Helpers for the budget screen's grids and drop-downs. The two column-growing functions measure
 * cell texts into a WidestTexts and hand it to WidenColumns once. FillEntries and CodeNameEntries
 * feed combo boxes through list models rather than one item per entry. The rest mark heading rows,
 * read typed dates and give a refusal message.
 */
#include "budget/BudgetHelpers.h"

#include "common/Helpers.h"
#include "common/FlexGrid.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"
#include "db/StoredDate.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStringListModel>

void GrowColumns(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol) {
    // Clamped to the grid's last row: rows 5…10 on a 3-row grid give lastRow 2, so firstRow 5 > 2
    // returns without measuring.
    lastRow = qMin(lastRow, grid->Rows() - 1);
    if (firstRow > lastRow) return;
    toCol = qMin(toCol, grid->Cols() - 1);
    // Sized toCol + 1 so that grid column c is slot c.
    WidestTexts widest(grid->font(), toCol + 1);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = fromCol; c <= toCol; ++c) widest.Offer(c, grid->TextMatrix(r, c));
    WidenColumns(grid, widest, fromCol, toCol);
}

void GrowColumnsMeasured(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol) {
    lastRow = qMin(lastRow, grid->Rows() - 1);
    if (firstRow > lastRow) return;
    toCol = qMin(toCol, grid->Cols() - 1);
    WidestTexts widest(grid->font(), toCol + 1);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = fromCol; c <= toCol; ++c) widest.Offer(c, grid->TextMatrix(r, c), grid->CellFontBold(r, c));
    WidenColumns(grid, widest, fromCol, toCol);
}

void FillEntries(QComboBox* box, const QStringList& entries) {
    const QSignalBlocker quiet(box);
    // A string list model already set on the box is reused; otherwise a new one, parented to the
    // box, replaces its model.
    auto* list = qobject_cast<QStringListModel*>(box->model());
    if (!list) {
        list = new QStringListModel(box);
        box->setModel(list);
    }
    list->setStringList(entries);
    box->setCurrentIndex(-1);
}

void CodeNameEntries::Set(QList<BudgetRouteData::Entry> entries) {
    // The reset bracket makes attached views drop their cached rows.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int CodeNameEntries::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant CodeNameEntries::data(const QModelIndex& index, int role) const {
    // Rows past the end and roles other than display or edit give an empty QVariant.
    if (!index.isValid() || index.row() >= entries_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const BudgetRouteData::Entry& e = entries_[index.row()];
    return QString(e.code + QLatin1Char(' ') + e.name);
}

bool IsHeadingCode(const QString& code) { return code.size() < 5; }

void HighlightCells(FlexGrid* grid, int row, int fromCol, int toCol) {
    for (int c = fromCol; c <= toCol; ++c) {
        grid->setCellForeColor(row, c, QColor(0, 0, 255));
        grid->setCellBackColor(row, c, QColor(100, 255, 255));
        grid->setCellFontBold(row, c, true);
    }
}

QDate ReadDate(const QString& text) {
    const QDate d = Sql::StoredDate(text);
    // The stored form is tried first; only if that fails is the trimmed text read as yyyyMMdd.
    return d.isValid() ? d : QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
}

QString DeleteRefusedText() { return QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"); }
