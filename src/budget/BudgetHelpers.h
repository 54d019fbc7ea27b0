#pragma once
// Small helpers of the budget plan screen's tabs.
#include "budget/BudgetRouteData.h"

#include <QAbstractListModel>
#include <QDate>
#include <QString>
#include <QStringList>

class EditedRecord;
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

// What is typed for a record whose parts are saved by different buttons (a system's
// fields by "修改" and its end date by "终止体系"; an item's fields by "修改" and its
// formula by "保存公式"). The parts typed are kept in step with the record's typed
// mark: a save of one part leaves the mark (and the keys held) while another part is
// still typed.
class TypedParts {
public:
    // The boxes the record watches itself belong to boxesPart; Mark names the others.
    void Bind(EditedRecord* record, int boxesPart);
    // A box of `part` that the record does not watch was typed into.
    void Mark(int part);
    // The part was stored: the mark is cleared unless another part is typed.
    void Saved(int part);
    // Nothing is typed any more (the record shown, emptied or saved).
    void Clear();
    // The parts typed (none while the record is not typed).
    int Parts() const;
    bool Has(int part) const { return (Parts() & part) != 0; }
    // Marks the parts again after the record was shown by code over the typed boxes.
    void Restore(int parts);

private:
    EditedRecord* record_ = nullptr;
    int boxesPart_ = 0;
    int parts_ = 0;
    bool marking_ = false;
};

// A date typed as yyyy-M-d, yyyy/M/d, yyyy.M.d or yyyyMMdd (blanks around are
// ignored); an invalid date for anything else.
QDate ReadDate(const QString& text);
