#pragma once
// The editing parts of the invoicing-items grids, shared by the invoicing-items screens:
//
//  - DigitsValidator, RateValidator: the key rules of the typed columns. Set on a line
//    edit they keep its text to digits (to digits with at most one ".") whichever way
//    the text arrives: a typed key that breaks the rule changes nothing and a pasted
//    text brings only its allowed characters.
//
//  - InvoicingCellEditor: the text box laid over the grid's current cell. A cell of
//    the editable columns (Columns::first up to, not including, the hidden ID column)
//    opens it with the cell's text selected; the picked columns open it locked with the
//    picker button at its right end. Editor and button belong to their cell: the grid
//    puts them away when it scrolls or its current cell moves off them (keys, a click
//    elsewhere), and `gone` then lets the screen close its pickers. A scroll leaves the
//    user in the cell: what was typed into the editor is first written into its cell
//    (nothing is saved); a click or key that leaves the cell drops it. Enter (Commit)
//    writes the text into the editor's own cell (the button's, once Enter has put the
//    editor away after the last moving column; nowhere when both have gone) and moves
//    on to the next column of that row (through the screen's own click, so that its
//    panels close too), or hides the editor after Columns::lastMoving. Moving on to the
//    name column offers the item's name (the second word of the item column) when the
//    editor is empty. The screen connects its grid click to its own handler, which
//    hides its panels, makes its checks and then calls Open():
//
//        editor_ = new InvoicingCellEditor(grid_, Text1, Command3, {.idColumn = 10, .picked = {3, 7, 8, 9}});
//        editor_->click = [this] { MSFlexGrid1_Click(); };
//        editor_->committed = [this] { Label2_0->setEnabled(false); };
//        editor_->gone = [this] { Picture2->hide(); Picture5->hide(); };
//        void frmX::MSFlexGrid1_Click() { editor_->Hide(); ...panels...; if (editor_->Open() == 3) ... }
//
//  - SubjectPickerPanel: the subject picker over the grid (a panel with the screen's
//    subject tree and a selection box). The tree holds every subject (one whose parent
//    is missing, or whose parents run in a circle, at the top level); it is read and
//    made the first time the panel is shown, a node's children when the node is first
//    opened, so that a screen whose picker stays closed reads no subjects. Toggle (the
//    picker button on the subject column) places the panel beside the editor's cell,
//    shows or hides it and selects the node of the cell's subject, wherever it lies; a
//    node click puts the node's text into the box; Confirm hands the box's text to the
//    editor and commits it. The panel can be dragged with the mouse.
#include "common/FlexGrid.h"

#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QValidator>
#include <functional>

class EditedRecord;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class RateValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class InvoicingCellEditor : public QObject {
public:
    struct Columns {
        int first = 3;             // first editable column
        int idColumn = 10;         // the hidden ID column, the grid's last
        QList<int> picked = {3};   // locked columns filled through a picker
        int digits = 4;            // digits only
        int name = 5;              // offered the item's name when empty
        int rate = 6;              // digits and one "."
        int lastMoving = 6;        // Enter after this column hides the editor
        int itemColumn = 1;        // code + " " + name of the row's item
    };
    InvoicingCellEditor(FlexGrid* grid, QLineEdit* editor, QPushButton* pickerButton, Columns columns);

    // The screen's whole cell click (its panels closed, its checks made, then Open).
    std::function<void()> click;
    // Runs first on every commit.
    std::function<void()> committed;
    // Runs when the grid has put the editor or its button away (scrolled, or its
    // current cell moved off them).
    std::function<void()> gone;

    // Opens the editor on the grid's current cell when its column is editable; returns
    // that column, or -1 when the editor stays hidden.
    int Open();
    // The cell being edited: the editor's, or the picker button's once Enter has put
    // the editor away; invalid when both have gone.
    FlexGrid::Cell Cell() const;
    // Enter: the editor's text into its cell, then on to the next column of its row.
    void Commit();
    // Hides the editor and the picker button; the cell keeps its text.
    void Hide();
    // Puts a text into the editor (a picker's choice) and commits it.
    void CommitText(const QString& text);

    // Names the editable cells and the editor to the record of the grid: the record is
    // typed while a cell written differs from what it showed (Enter over a cell left as
    // it was is not typing), or while the editor holds text typed that differs from its
    // cell's. A cell left without its text written drops that text, and with it the
    // editor's part. The screen starts the comparison afresh (ClearTyped) when the cells
    // show what is stored (an office read, or saved).
    void Watch(EditedRecord* record);
    // The editor's part of the record (the cells are the first part).
    static constexpr int kEditorPart = 2;

    // Rows of the grid with the texts of their editable cells.
    using RowTexts = QList<std::pair<int, QStringList>>;
    // Of the given rows, those whose editable cells show something else than `stored`
    // gives for the row, with what they show.
    RowTexts RowsNotShowing(const QList<int>& rows, const std::function<QStringList(int row)>& stored) const;
    // Writes the texts into their rows for the user: compared as typing, as what the
    // editor writes.
    void WriteForUser(const RowTexts& rows);
    // After a save: what is stored is what the grid shows from now on (the comparison
    // starts afresh), except the rows the save skipped, which store nothing: they are
    // compared with `stored` and show again what was typed into them, typed.
    void Saved(const RowTexts& skipped, const std::function<QStringList(int row)>& stored);

    bool IsPicked(int col) const { return columns_.picked.contains(col); }
    QLineEdit* Editor() const { return editor_; }
    QPushButton* PickerButton() const { return button_; }
    FlexGrid* Grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the grid put the editor away: what was typed goes into the editor's cell
    // when the grid only scrolled (its current cell is still that cell).
    void KeepTypedText();
    // Writes a cell for the user (compared as typing), then the screen's commit hook runs.
    void WriteCell(int row, int col, const QString& text);
    // The editor holds its cell's text again, or nothing to keep: its part starts afresh.
    void EditorShown();
    // The texts of the editable cells of every row.
    QVariant CellTexts() const;

    FlexGrid* grid_;
    QLineEdit* editor_;
    QPushButton* button_;
    Columns columns_;
    DigitsValidator* digits_;
    RateValidator* rate_;
    QPersistentModelIndex opened_;  // the cell the editor was opened on
    EditedRecord* record_ = nullptr;
    int cells_ = -1;                // the record's value of the cells
};

class SubjectPickerPanel : public QObject {
public:
    SubjectPickerPanel(QWidget* panel, TreeView* tree, QLineEdit* box, InvoicingCellEditor* editor, int column = 3);

    // The picker button on the subject column: places the panel beside the editor's
    // cell, shows or hides it, fills the box with the cell's text and selects the node
    // whose text equals it.
    void Toggle();
    // The box's text into the editor, committed into the cell the panel was opened for.
    void Confirm();
    void Hide();
    QWidget* Panel() const { return panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the subjects and makes the tree, once (again after a failed read).
    void MakeTree();
    // Selects and shows the node whose text is the cell's text (none when no node has it).
    void SelectSubject(const QString& text);

    QWidget* panel_;
    TreeView* tree_;
    QLineEdit* box_;
    InvoicingCellEditor* editor_;
    int column_;
    QPersistentModelIndex cell_;  // the cell the panel was opened for
    bool dragging_ = false;
    QPoint grabbed_;
};

// Places a floating panel beside a cell of the grid: top = (grid height − panel
// height) / 2, left = grid left + the cell's left + the cell's width + 30 twips.
void PlaceBesideCell(QWidget* panel, FlexGrid* grid, FlexGrid::Cell at);
// The office codes (each entry's user data) ticked in the apply panel's list, in its
// order; and the entries of those codes ticked again once the list is filled anew.
QStringList TickedCodes(const QListWidget* list);
void TickCodes(QListWidget* list, const QStringList& codes);
// Selects and shows the first node, in the tree's order, that the test accepts.
QTreeWidgetItem* SelectFirstNode(TreeView* tree, const std::function<bool(const QString& text)>& test);
