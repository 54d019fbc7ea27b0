// The record a grid's or a tree's rows show (the edited row or node, a new record, the
// screen's show): kept by the record that watches the list (EditedRecord::Of), which the
// grid and the tree themselves know nothing of. These are the lists' words for it.
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/TreeView.h"

namespace {
EditedRecord* RecordOf(const QAbstractItemView* list) { return EditedRecord::Of(const_cast<QAbstractItemView*>(list)); }
}

int FlexGrid::EditedRow() const {
    const QModelIndex shown = RecordOf(this)->Shown();
    return shown.isValid() ? shown.row() : -1;
}

void FlexGrid::SetEditedRow(int r) {
    if (r < FixedRows() || r >= Rows()) {
        ClearEditedRow();
        return;
    }
    RecordOf(this)->Show(model_->index(r, 0));
    // The row becomes the current row, also when the grid still counts it as current but
    // the view lost its current cell (the grid was filled anew): the next key then moves
    // on from it.
    if (r != row_ || currentIndex().row() != r) SetCurrent(r, qMax(col_, FixedCols()), true);
}

void FlexGrid::MoveEditedRow(int r) {
    if (r < FixedRows() || r >= Rows()) return;
    RecordOf(this)->Relocate(model_->index(r, 0));
    if (r != row_ || currentIndex().row() != r) SetCurrent(r, qMax(col_, FixedCols()), true);
}

void FlexGrid::ClearEditedRow() { RecordOf(this)->ClearShown(); }

void FlexGrid::StartNewRecord(int r) {
    RecordOf(this)->StartNew(r >= FixedRows() && r < Rows() ? model_->index(r, 0) : QModelIndex());
}

void FlexGrid::EndNewRecord() { RecordOf(this)->EndNew(); }

bool FlexGrid::TypingNewRecord() const { return RecordOf(this)->IsNew(); }

void FlexGrid::SetFollower(std::function<void(int r)> follow) {
    if (!follow) {
        RecordOf(this)->SetFollower({});
        return;
    }
    RecordOf(this)->SetFollower([follow = std::move(follow)](const QModelIndex& index) { follow(index.row()); });
}

QTreeWidgetItem* TreeView::EditedNode() const {
    const QModelIndex shown = RecordOf(this)->Shown();
    return shown.isValid() ? itemFromIndex(shown) : nullptr;
}

void TreeView::SetEditedNode(QTreeWidgetItem* item) {
    if (!item) {
        ClearEditedNode();
        return;
    }
    RecordOf(this)->Show(indexFromItem(item));
    if (currentItem() != item) setCurrentItem(item);
}

void TreeView::MoveEditedNode(QTreeWidgetItem* item) {
    if (!item) return;
    RecordOf(this)->Relocate(indexFromItem(item));
    if (currentItem() != item) setCurrentItem(item);
}

void TreeView::ClearEditedNode() { RecordOf(this)->ClearShown(); }

void TreeView::SetFollower(std::function<void(QTreeWidgetItem* node)> follow) {
    if (!follow) {
        RecordOf(this)->SetFollower({});
        return;
    }
    RecordOf(this)->SetFollower([this, follow = std::move(follow)](const QModelIndex& index) { follow(itemFromIndex(index)); });
}
