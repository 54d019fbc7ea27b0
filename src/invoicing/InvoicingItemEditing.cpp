#include "invoicing/InvoicingItemEditing.h"

#include "common/EditedRecord.h"

#include "common/FlexGrid.h"
#include "common/SubjectTree.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTreeWidgetItemIterator>

namespace {
// Keeps the characters the test allows; the cursor keeps its place among them.
QValidator::State Filter(QString& input, int& pos, const std::function<bool(QChar, const QString& kept)>& allowed) {
    QString kept;
    kept.reserve(input.size());
    int newPos = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (allowed(input.at(i), kept)) {
            kept.append(input.at(i));
            if (i < pos) ++newPos;
        }
    }
    input = kept;
    pos = newPos;
    return QValidator::Acceptable;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}

QValidator::State DigitsValidator::validate(QString& input, int& pos) const {
    return Filter(input, pos, [](QChar c, const QString&) { return IsDigit(c); });
}

QValidator::State RateValidator::validate(QString& input, int& pos) const {
    return Filter(input, pos, [](QChar c, const QString& kept) {
        return IsDigit(c) || (c == QLatin1Char('.') && !kept.contains(QLatin1Char('.')));
    });
}

InvoicingCellEditor::InvoicingCellEditor(FlexGrid* grid, QLineEdit* editor, QPushButton* pickerButton, Columns columns)
    : QObject(editor), grid_(grid), editor_(editor), button_(pickerButton), columns_(std::move(columns)),
      digits_(new DigitsValidator(editor)), rate_(new RateValidator(editor)) {
    editor_->installEventFilter(this);
    editor_->hide();
    button_->hide();
    // The grid puts the editor and its button away when it scrolls or its current cell
    // moves off them; the screen's pickers go with them, and so does the text typed
    // that was not written into its cell.
    connect(grid_, &FlexGrid::PlacedControlsHidden, this, [this] {
        KeepTypedText();
        if (gone) gone();
        EditorShown();
    });
}

void InvoicingCellEditor::Watch(EditedRecord* record) {
    record_ = record;
    cells_ = record->WatchValue([this] { return CellTexts(); });
    record->Watch({editor_}, kEditorPart);
}

QVariant InvoicingCellEditor::CellTexts() const {
    QStringList texts;
    const int rows = grid_->Rows(), fixed = grid_->FixedRows();
    texts.reserve(qMax(0, rows - fixed) * (columns_.idColumn - columns_.first));
    for (int r = fixed; r < rows; ++r)
        for (int c = columns_.first; c < columns_.idColumn; ++c) texts << grid_->TextMatrix(r, c);
    return texts;
}

InvoicingCellEditor::RowTexts InvoicingCellEditor::RowsNotShowing(const QList<int>& rows,
                                                                  const std::function<QStringList(int)>& stored) const {
    RowTexts out;
    for (int r : rows) {
        QStringList texts;
        for (int c = columns_.first; c < columns_.idColumn; ++c) texts << grid_->TextMatrix(r, c);
        if (texts != stored(r)) out.append({r, texts});
    }
    return out;
}

void InvoicingCellEditor::WriteForUser(const RowTexts& rows) {
    if (rows.isEmpty()) return;
    const auto write = [&] {
        for (const auto& [r, texts] : rows)
            for (int c = columns_.first; c < columns_.idColumn; ++c) grid_->setTextMatrix(r, c, texts.value(c - columns_.first));
    };
    if (record_) record_->UserChanges(cells_, write);
    else write();
}

void InvoicingCellEditor::Saved(const RowTexts& skipped, const std::function<QStringList(int)>& stored) {
    for (const auto& [r, texts] : skipped) {
        const QStringList shown = stored(r);
        for (int c = columns_.first; c < columns_.idColumn; ++c) grid_->setTextMatrix(r, c, shown.value(c - columns_.first));
    }
    if (record_) record_->ClearTyped();
    WriteForUser(skipped);
}

void InvoicingCellEditor::WriteCell(int row, int col, const QString& text) {
    const auto write = [&] { grid_->setTextMatrix(row, col, text); };
    if (record_) record_->UserChanges(cells_, write);
    else write();
    if (committed) committed();
}

void InvoicingCellEditor::EditorShown() {
    if (record_) record_->ClearTyped(kEditorPart);
}

void InvoicingCellEditor::Hide() {
    opened_ = QPersistentModelIndex();
    editor_->hide();
    button_->hide();
    EditorShown();
}

int InvoicingCellEditor::Open() {
    opened_ = QPersistentModelIndex();
    const int col = grid_->Col(), row = grid_->Row();
    if (col < columns_.first || col >= columns_.idColumn || row < grid_->FixedRows() || row >= grid_->Rows()) return -1;
    editor_->setValidator(col == columns_.digits ? static_cast<QValidator*>(digits_)
                          : col == columns_.rate ? static_cast<QValidator*>(rate_) : nullptr);
    editor_->setText(grid_->TextMatrix(row, col));
    editor_->setReadOnly(false);
    grid_->PlaceOnCell(editor_, row, col);
    editor_->setFocus();
    editor_->selectAll();
    if (IsPicked(col)) {
        editor_->setReadOnly(true);
        grid_->PlaceOnCell(button_, row, col, FlexGrid::Over::RightEnd);
    }
    opened_ = QPersistentModelIndex(grid_->model()->index(row, col));
    EditorShown();
    return col;
}

// The grid scrolled the editor away while its cell is still the current cell (the
// wheel, the scroll bar): the user has not left the cell, so what was typed is written
// into it, as Enter writes it, without moving on; nothing is saved. A click on another
// cell or a key that moves the current cell leaves the cell as it was.
void InvoicingCellEditor::KeepTypedText() {
    const QPersistentModelIndex cell = opened_;
    opened_ = QPersistentModelIndex();
    if (!cell.isValid() || !record_ || !record_->IsTyped(kEditorPart) || !editor_->isHidden() ||
        grid_->currentIndex() != QModelIndex(cell))
        return;
    if (editor_->text() == grid_->TextMatrix(cell.row(), cell.column())) return;
    WriteCell(cell.row(), cell.column(), editor_->text());
}

FlexGrid::Cell InvoicingCellEditor::Cell() const {
    const FlexGrid::Cell at = grid_->PlacedCell(editor_);
    return at.IsValid() ? at : grid_->PlacedCell(button_);
}

void InvoicingCellEditor::Commit() {
    const FlexGrid::Cell at = Cell();
    if (!at.IsValid()) return;
    WriteCell(at.row, at.col, editor_->text());
    if (at.col > columns_.lastMoving) {
        editor_->hide();
        EditorShown();
        return;
    }
    grid_->setRow(at.row);
    grid_->setCol(at.col + 1);
    if (click) click();
    else {
        Hide();
        Open();
    }
    const FlexGrid::Cell next = grid_->PlacedCell(editor_);
    if (next.IsValid() && next.col == columns_.name && editor_->text().isEmpty()) {
        const QStringList words = grid_->TextMatrix(next.row, columns_.itemColumn).split(QLatin1Char(' '));
        editor_->setText(words.value(1));
    }
}

void InvoicingCellEditor::CommitText(const QString& text) {
    editor_->setText(text);
    Commit();
}

bool InvoicingCellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The editor moving on and the name it offers are the code's fill; the cell
            // written is the user's (WriteCell).
            const EditedRecord::Filling filling;
            Commit();
            return true;
        }
        // A second point is refused, also over a selected text that holds the first.
        if (Cell().col == columns_.rate && k->text() == QStringLiteral(".") && editor_->text().contains(QLatin1Char('.')))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

QStringList TickedCodes(const QListWidget* list) {
    QStringList ticked;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) ticked << list->item(i)->data(Qt::UserRole).toString();
    return ticked;
}

void TickCodes(QListWidget* list, const QStringList& codes) {
    const QSet<QString> ticked(codes.cbegin(), codes.cend());
    for (int i = 0; i < list->count(); ++i)
        if (ticked.contains(list->item(i)->data(Qt::UserRole).toString())) list->item(i)->setCheckState(Qt::Checked);
}

void PlaceBesideCell(QWidget* panel, FlexGrid* grid, FlexGrid::Cell at) {
    const QRect cell = grid->CellRect(at.row, at.col);
    panel->move(grid->x() + cell.x() + cell.width() + TwipsToPx(30), (grid->height() - panel->height()) / 2);
}

QTreeWidgetItem* SelectFirstNode(TreeView* tree, const std::function<bool(const QString&)>& test) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (test((*it)->text(0))) {
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) p->setExpanded(true);
            tree->SelectNode(*it);
            tree->scrollToItem(*it);
            return *it;
        }
    }
    return nullptr;
}

SubjectPickerPanel::SubjectPickerPanel(QWidget* panel, TreeView* tree, QLineEdit* box, InvoicingCellEditor* editor, int column)
    : QObject(panel), panel_(panel), tree_(tree), box_(box), editor_(editor), column_(column) {
    panel_->installEventFilter(this);
    connect(tree_, &TreeView::NodeClick, this, [this](QTreeWidgetItem* node) {
        if (node) box_->setText(node->text(0));
    });
}

void SubjectPickerPanel::MakeTree() {
    SubjectTree::Load(tree_, SubjectTree::AllSubjects, {.deferChildren = true});
}

void SubjectPickerPanel::SelectSubject(const QString& text) {
    // A node's text is its code, a blank and its name: the code leads to the node, which
    // is made first when it still waits below a node not yet opened.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    QTreeWidgetItem* node = tree_->Node(SubjectTree::Key(blank < 0 ? text : text.left(blank)));
    if (!node || node->text(0) != text) return;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    tree_->SelectNode(node);
    tree_->scrollToItem(node);
}

void SubjectPickerPanel::Toggle() {
    FlexGrid* grid = editor_->Grid();
    const FlexGrid::Cell at = editor_->Cell();
    if (!at.IsValid()) return;
    // Each opening offers the subjects as stored then; a failed read leaves the panel as
    // it was.
    if (!panel_->isVisible()) MakeTree();
    cell_ = QPersistentModelIndex(grid->model()->index(at.row, at.col));
    PlaceBesideCell(panel_, grid, at);
    panel_->setVisible(!panel_->isVisible());
    panel_->raise();
    const QString text = grid->TextMatrix(at.row, column_);
    box_->setText(text);
    if (!text.isEmpty()) SelectSubject(text);
}

// The choice goes into the cell the picker was opened for, through the editor. An
// office choice puts the editor away and leaves the picker open: the editor then opens
// on that cell again first.
void SubjectPickerPanel::Confirm() {
    if (!editor_->Cell().IsValid()) {
        if (!cell_.isValid()) return Hide();
        FlexGrid* grid = editor_->Grid();
        grid->setRow(cell_.row());
        grid->setCol(cell_.column());
        if (editor_->click) editor_->click();
        else editor_->Open();
        if (!editor_->Cell().IsValid()) return Hide();
    }
    editor_->CommitText(box_->text());
}

void SubjectPickerPanel::Hide() { panel_->hide(); }

bool SubjectPickerPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != panel_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
            dragging_ = true;
            grabbed_ = m->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove:
        if (dragging_) panel_->move(panel_->pos() + static_cast<QMouseEvent*>(event)->position().toPoint() - grabbed_);
        break;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
