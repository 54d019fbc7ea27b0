#pragma once
// Small helpers of the budget plan screen's tabs.
#include "budget/BudgetRouteData.h"

#include <QAbstractListModel>
#include <QDate>
#include <QString>
#include <QStringList>

class FlexGrid;
class QComboBox;
class WidestTexts;

// Widens columns fromCol…toCol of the grid to fit the texts of rows firstRow…lastRow
// (text width in the grid's font plus 90 twips); columns never become narrower. Each
// column is set once, however many rows are measured.
void GrowColumns(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol);

// Widens columns as GrowColumns does, measuring bold cells in bold.
void GrowColumnsMeasured(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol);


// Replaces the entries of a drop-down in one step and leaves it without a selection.
// The box's signals stay quiet meanwhile: nothing that follows the box sees the first
// entry pass by. The entries are held as one list, not one item object each, so that
// tens of thousands of them cost little.
void FillEntries(QComboBox* box, const QStringList& entries);

// The entries of a drop-down that lists codes with their names, each shown as
// code + " " + name. The texts are made when the box asks for one, not one string
// per entry up front.
class CodeNameEntries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // Replaces every entry (the box's current entry is reset).
    void Set(QList<BudgetRouteData::Entry> entries);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<BudgetRouteData::Entry> entries_;
};

// Items whose subject code has fewer than five characters are the headings of an item
// list: their cells show blue bold on light cyan.
bool IsHeadingCode(const QString& code);
void HighlightCells(FlexGrid* grid, int row, int fromCol, int toCol);

// A date typed as yyyy-M-d, yyyy/M/d, yyyy.M.d or yyyyMMdd, or shown as stored (any form
// Sql::StoredDate reads, a time included); blanks around are ignored; an invalid date
// for anything else.
QDate ReadDate(const QString& text);

// What a delete says when another changed the record it acts on meanwhile (nothing deleted).
QString DeleteRefusedText();
