#pragma once
// A grid of text cells with fixed (header) rows and columns, per-cell colours,
// row data, column widths in twips, column alignments and merged cells: the
// vocabulary of the classic flex grid, on a QTableView with a light model.
// The fixed rows stay at the top and the fixed columns at the left while the
// other rows and columns scroll under them.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
// Alignment codes of the flex grid.
enum FlexAlign : int {
    flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
    flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};
Qt::Alignment FlexToQt(int code, const QString& text);

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& = QModelIndex()) const override { return rows_; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Finds cells of data only: the fixed rows and columns are headings, which a search
    // for typed text (the grid's keyboard search) never reaches.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    void SetSize(int rows, int cols);
    void InsertRow(int at);
    void RemoveRow(int at);
    QString Text(int r, int c) const;
    void SetText(int r, int c, const QString& text);
    void ClearTexts();
    qint64 RowData(int r) const { return r >= 0 && r < rows_ ? rowData_[r] : 0; }
    void SetRowData(int r, qint64 v) { if (r >= 0 && r < rows_) rowData_[r] = v; }
    QColor BackColor(int r, int c) const;
    void SetBackColor(int r, int c, const QColor& color);
    QColor ForeColor(int r, int c) const;
    void SetForeColor(int r, int c, const QColor& color);
    bool CellBold(int r, int c) const;
    void SetCellBold(int r, int c, bool bold);
    QPixmap Picture(int r, int c) const;
    void SetPicture(int r, int c, const QPixmap& picture);
    int ColAlignment(int c) const { return c >= 0 && c < cols_ ? colAlign_[c] : flexAlignGeneral; }
    void SetColAlignment(int c, int code);
    int FixedAlignment(int c) const { return c >= 0 && c < cols_ ? fixedAlign_[c] : flexAlignGeneral; }
    void SetFixedAlignment(int c, int code);
    int fixedRows = 1, fixedCols = 1;
    bool notify = true;  // false while the grid is not redrawn
private:
    // Colours, bold and pictures of one row's cells, made for a row when one of its
    // cells first gets one; an invalid colour is a colour not set. Kept per row, so that
    // rows added or removed move their cells' looks with them at no cost to the others.
    struct RowLook {
        QVector<QColor> back, fore;
        QVector<char> bold;
        QHash<int, QPixmap> pictures;
        void Resize(int cols);
    };
    const RowLook* LookOf(int r) const { return r >= 0 && r < rows_ ? looks_[size_t(r)].get() : nullptr; }
    RowLook& MakeLook(int r);
    int rows_ = 0, cols_ = 0;
    QVector<QVector<QString>> cells_;
    QVector<qint64> rowData_;
    QVector<int> colAlign_, fixedAlign_;
    std::vector<std::unique_ptr<RowLook>> looks_;
};

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return model_->rowCount(); }
    void setRows(int n);
    int Cols() const { return model_->columnCount(); }
    void setCols(int n);
    int FixedRows() const { return model_->fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return model_->fixedCols; }
    void setFixedCols(int n);

    // Sets the number of columns to the number of texts, writes them into the header
    // row and sets the widths in twips that are given (-1 leaves a width alone).
    void SetHeaders(const QStringList& texts, const QList<int>& widthsTwips = {}, int headerRow = 0);
    // The same, each column as wide as its header text followed by the given number of
    // blanks, in the grid's font, plus the cell margin (the captions carry the blanks
    // that give the columns their first widths).
    void SetHeadersWithBlanks(const QList<std::pair<const char*, int>>& captionsAndBlanks, int headerRow = 0);

    QString TextMatrix(int r, int c) const { return model_->Text(r, c); }
    void setTextMatrix(int r, int c, const QString& text) {
        model_->SetText(r, c, text);
        if (c < model_->fixedCols && r >= model_->fixedRows) FitNumber(r, c, text);
    }
    // Current cell (the flex grid's Row and Col).
    int Row() const { return row_; }
    int Col() const { return col_; }
    void setRow(int r);
    void setCol(int c);
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& t) { setTextMatrix(row_, col_, t); }
    // Cell under the mouse at the last press.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    qint64 RowData(int r) const { return model_->RowData(r); }
    void setRowData(int r, qint64 v) { model_->SetRowData(r, v); }

    // Widths and heights in twips. Width 0 hides the column.
    int ColWidth(int c) const;
    void setColWidth(int c, int twips);
    int RowHeight(int r) const;
    void setRowHeight(int r, int twips);
    bool ColHidden(int c) const { return isColumnHidden(c); }

    int ColAlignment(int c) const { return model_->ColAlignment(c); }
    void setColAlignment(int c, int code) { model_->SetColAlignment(c, code); }
    int FixedAlignment(int c) const { return model_->FixedAlignment(c); }
    void setFixedAlignment(int c, int code) { model_->SetFixedAlignment(c, code); }

    QColor CellBackColor(int r, int c) const { return model_->BackColor(r, c); }
    void setCellBackColor(int r, int c, const QColor& color) { model_->SetBackColor(r, c, color); }
    QColor CellForeColor(int r, int c) const { return model_->ForeColor(r, c); }
    void setCellForeColor(int r, int c, const QColor& color) { model_->SetForeColor(r, c, color); }
    bool CellFontBold(int r, int c) const { return model_->CellBold(r, c); }
    void setCellFontBold(int r, int c, bool bold) { model_->SetCellBold(r, c, bold); }
    // A cell's picture, drawn at the cell's left edge, vertically centred, before its
    // text; an empty picture removes it.
    QPixmap CellPicture(int r, int c) const { return model_->Picture(r, c); }
    void setCellPicture(int r, int c, const QPixmap& picture) { model_->SetPicture(r, c, picture); }

    // Merging of equal neighbouring cells in the rows and columns marked for it.
    bool MergeCells() const { return mergeCells_; }
    void setMergeCells(bool on);
    bool MergeRow(int r) const { return mergeRows_.value(r, false); }
    void setMergeRow(int r, bool on);
    bool MergeCol(int c) const { return mergeCols_.value(c, false); }
    void setMergeCol(int c, bool on);
    void RefreshMerges();

    // Adds a row with tab-separated texts, at the end or before row index.
    void AddItem(const QString& tabText, int index = -1);
    void RemoveItem(int r);
    // Empties every cell (structure kept).
    void Clear() { model_->ClearTexts(); }
    // Turns repainting off while many cells change; true repaints once.
    void setRedraw(bool on);
    // First scrollable row shown, just below the fixed rows; setTopRow(r) shows row r
    // there (a fixed row: the first scrollable row).
    int TopRow() const;
    void setTopRow(int r);
    // Rectangle of a cell in the grid widget's coordinates (pixels), where it is drawn:
    // a fixed row's cells at the top and a fixed column's at the left however far the
    // grid is scrolled.
    QRect CellRect(int r, int c) const;
    // Lays a control of the screen over a cell (after scrolling the cell into view):
    // an editor takes the cell's whole rectangle, a drop-down button keeps its size and
    // sits in the cell's right end. The control is shown and brought to the front.
    // The control then belongs to that cell until it is hidden: the grid hides it when
    // the grid scrolls, when the user moves the current cell off it (keys, a click on
    // another cell) and when its row is removed or the grid is filled anew, so that
    // what is typed in it goes to its own cell or nowhere. A control that goes away
    // while it has the keyboard focus hands the focus to the grid, never to the next
    // control of the screen (where Enter would press a button or Space tick a box).
    enum class Over { WholeCell, RightEnd };
    void PlaceOnCell(QWidget* control, int r, int c, Over how = Over::WholeCell);
    // The cell a shown control was laid over: its row and column, or {-1, -1} when the
    // control is hidden or was never laid over a cell.
    struct Cell {
        int row = -1, col = -1;
        bool IsValid() const { return row >= 0 && col >= 0; }
    };
    Cell PlacedCell(const QWidget* control) const;

    // The record being edited: the data row whose record the screen's boxes show (-1
    // when they show none, as while a new record is typed). Saving, deleting and ending
    // act on it, never on wherever the current cell has gone since. The grid keeps it on
    // its record while rows are added or removed before it and forgets it when its row
    // is removed or the grid is filled anew. Setting it makes it the current row and
    // ends a new record being typed.
    int EditedRow() const;
    void SetEditedRow(int r);
    // The record shown now sits in row r (the grid was filled again, or rows moved): it
    // becomes the current row and what is typed for it stays.
    void MoveEditedRow(int r);
    void ClearEditedRow();
    // A new record is typed, in row r of the grid (its own new row) or, r = -1, in the
    // screen's boxes alone. Until it ends (EndNewRecord, SetEditedRow, or the screen's
    // add mode ending) no key moves the current row off it and no follower runs while it
    // is typed: what is typed stays, and no stored record is shown under it; a click on
    // another row asks first (see EditedRecord).
    void StartNewRecord(int r = -1);
    void EndNewRecord();
    bool TypingNewRecord() const;
    // The screen's show of a row's record, without the action of any cell (no save, no
    // tick, no picker): the one way the user's keys (arrow, page, Home and End keys) and
    // presses (any button on a row, a fixed row for the current row) change or read
    // again the record shown, asked first while it is typed (see EditedRecord). The
    // grid's Click then does what the clicked cell does beyond that. Whenever a record is
    // being edited and the current row has moved off it by the keyboard or the mouse
    // (the follower did not show the new row, or there is no follower), the current row
    // goes back to the edited row: the grid never shows one row as current while the
    // boxes show another. The follower never takes the keyboard focus from the grid for
    // a key. A grid without one is a sheet edited in its cells: a click moves its
    // current cell and changes no record.
    void SetFollower(std::function<void(int r)> follow);

    FlexGridModel* Model() const { return model_; }

    // Where cells are drawn and which cell is at a point, with the fixed rows and
    // columns held in place; scrolling brings a cell whole into view below the fixed
    // rows and right of the fixed columns (a fixed cell is always in view).
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString& search) override;

signals:
    void Click();
    void DblClick();
    void EnterCell();
    void RowColChange();
    void KeyPress(int& keyAscii);
    // Controls laid over cells were hidden because the grid scrolled or the user moved
    // the current cell off them (the screen hides what belongs with them, such as an
    // open drop-down list).
    void PlacedControlsHidden();

protected:
    // Keyboard moves never enter a fixed row or column.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void SetCurrent(int r, int c, bool notify);
    // Puts the view's current cell and highlight back on Row/Col when something moved
    // only one of them.
    void KeepHighlight();
    // Hides the controls laid over cells other than (r, c) (all for r = -1); true when
    // one was hidden.
    bool HidePlacedControls(int r = -1, int c = -1);
    // A fixed column widens to show a row number set in it whole.
    void FitNumber(int r, int c, const QString& text);
    struct Placed {
        QPointer<QWidget> control;
        QPersistentModelIndex cell;
    };
    QVector<Placed> placed_;
    struct NumberFit {
        int length = 0, px = 0;  // the longest number in the column and the pixels it needs
    };
    QHash<int, NumberFit> numberFit_;
    QSize Room() const;
    void LayOutNow();
    // The first scrollable row (column) shown for the scroll bar's position, and the
    // distance the scrolled cells are moved up (left) to show it below the fixed ones.
    int FirstScrolledRow() const;
    int FirstScrolledCol() const;
    int RowShift() const;
    int ColShift() const;
    // Puts the scroll distances into the view's (hidden) headers, which place the
    // scrolled cells.
    void ApplyShifts() const;
    void PaintFixedPart(QPainter& painter, const QRect& part, const QRegion& dirty, bool fixedRows, bool fixedCols);
    // The first scrollable row (column) shown, kept for one scroll position and layout.
    struct FirstShown {
        int value = -1, count = -1, hidden = -1, fixed = -1, first = 0;
    };
    mutable FirstShown firstRow_, firstCol_;
    bool inGeometries_ = false;
    FlexGridModel* model_;
    int row_ = 1, col_ = 1;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool mergeCells_ = false;
    // The user's key, search or click is being handled: the current cell it reaches is
    // Row and Col.
    int userMoving_ = 0;
    struct UserMoving {
        int& n;
        explicit UserMoving(int& count) : n(count) { ++n; }
        ~UserMoving() { --n; }
    };
    QHash<int, bool> mergeRows_, mergeCols_;
};
