/*
 * A grid screen for editing the supplier categories, one row a category: its code, its name, the
 * goods and service flags, and its ID in a hidden column. Two line editors are placed over the
 * code and name cells, and a click on a flag cell toggles it. stored_ holds each stored category's
 * cells as the window read them, and a row counts as changed when its cells differ from that, or
 * from a blank row when it has no ID. At most one row is added at a time, always the last, and
 * only while addMode_ is on. Command2 checks the changed rows and passes them, with what was read,
 * to SupplierData::SaveCategories; on success it records the IDs and reads the saved rows back.
 */
#include "suppliers/frmKC供应商类别设置.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>

#include <optional>

REGISTER_SCREEN(frmKC供应商类别设置, ScreenKind::Separate);

namespace {
// Column 0 holds the row's sequence number. kIdCol holds the category's ID as text; it is empty on
// a row being added, which toLongLong reads as 0.
constexpr int kCodeCol = 1, kNameCol = 2, kGoodsCol = 3, kServiceCol = 4, kIdCol = 5;
// A flag cell holds one of these two marks, and a flag reads as on only when its cell equals kOn
// exactly.
const QString kOn = QStringLiteral("●");
const QString kOff = QStringLiteral("○");
QString Flag(bool on) { return on ? kOn : kOff; }
}

frmKC供应商类别设置::frmKC供应商类别设置() {
    setWindowTitle(QStringLiteral("供应商类别设置"));
    SetClientSize(this, 6300, 4800, true);
    Build(this, {
        {"MSFlexGrid1", Kind::Grid, "", {120, 120, 6060, 3900}},
        {"Text1", Kind::Text, "", {0, 0, 1200, 255}, {.hidden = true}},
        {"Text2", Kind::Text, "", {0, 0, 1800, 255}, {.hidden = true}},
        {"Command1", Kind::Button, "新增", {2160, 4200, 1200, 400}},
        {"Command2", Kind::Button, "确定", {3540, 4200, 1200, 400}},
        {"Command3", Kind::Button, "退出", {4920, 4200, 1200, 400}},
    });
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    codeEditor_ = Find<QLineEdit>("Text1");
    nameEditor_ = Find<QLineEdit>("Text2");
    // The width of 0 keeps the ID column out of sight, and setRows(1) leaves only the header row.
    grid_->SetHeaders({"序", "代号", "类别", "物资", "服务", ""}, {450, 1200, 2400, 750, 750, 0});
    grid_->setRows(1);
    grid_->setColAlignment(kCodeCol, flexAlignLeftCenter);
    grid_->setColAlignment(kNameCol, flexAlignLeftCenter);
    grid_->setColAlignment(kGoodsCol, flexAlignCenterCenter);
    grid_->setColAlignment(kServiceCol, flexAlignCenterCenter);

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    // Command1 reads 新增, and reads 取消 while a row is being added.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}});
    // What differs from the stored categories (a category being added included) is typed:
    // closing the screen asks before it goes.
    changedCells_ = EditedRecord::Of(grid_)->WatchValue([this] {
        // Each changed row appears here as its row number and its four cells joined by '|', so any
        // typing, toggle or added row alters the watched value.
        QStringList changed;
        for (int r : ChangedRows()) changed << QString::number(r) + QLatin1Char('|') + Cells(r).join(QLatin1Char('|'));
        return QVariant(changed);
    });

    // What is typed goes straight into the cell under the editor, and nowhere once the
    // grid has put the editor away (it scrolled, or its current cell moved off it).
    const auto follow = [this](QLineEdit* editor, int col) {
        // textEdited fires only on the user's typing, so the setText in OpenEditor writes nothing
        // into the grid.
        connect(editor, &QLineEdit::textEdited, this, [this, editor, col](const QString& text) {
            const FlexGrid::Cell at = grid_->PlacedCell(editor);
            if (!at.IsValid() || at.col != col) return;
            EditedRecord::Of(grid_)->UserChanges(changedCells_, [&] { grid_->setTextMatrix(at.row, col, text); });
        });
    };
    follow(codeEditor_, kCodeCol);
    follow(nameEditor_, kNameCol);
    connect(codeEditor_, &QLineEdit::returnPressed, this, [this] { Text1_KeyEnter(); });
    connect(nameEditor_, &QLineEdit::returnPressed, this, [this] { Text2_KeyEnter(); });
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Unload(); });
}

void frmKC供应商类别设置::Form_Load() {
    CentreForm(this);
    // The categories are read before the window shows: when they cannot be read it does
    // not open (one box says why), rather than offering a blank first row as if none were
    // stored.
    ShowCategories(SupplierData::LoadCategories());
    // With no category yet, the screen starts on a blank first row.
    if (grid_->Rows() == grid_->FixedRows()) {
        AppendBlankRow();
        addMode_.Set(true);
    }
}

// Rebuilds the grid from categories but keeps what was typed. A changed row with an ID goes to the
// category with that ID, and the row being added is carried to the new last row. A category no
// longer returned loses what was typed on its row.
void frmKC供应商类别设置::ShowCategories(const QList<SupplierData::Category>& categories) {
    QHash<qint64, QStringList> typed;
    std::optional<QStringList> adding;
    const int last = grid_->Rows() - 1;
    for (int r : ChangedRows()) {
        const qint64 id = grid_->TextMatrix(r, kIdCol).toLongLong();
        if (id != 0) typed.insert(id, Cells(r));
    }
    // The last row is the one being added only while add mode is on and its ID cell is still
    // empty.
    if (addMode_.On() && last >= grid_->FixedRows() && grid_->TextMatrix(last, kIdCol).isEmpty()) adding = Cells(last);
    HideEditors();
    QHash<qint64, QStringList> stored;
    grid_->setRedraw(false);
    // Cutting back to the fixed rows first clears every cell, so the carried added row keeps an
    // empty ID. Category i lands on row i + 1, below the single header row.
    grid_->setRows(grid_->FixedRows());
    grid_->setRows(1 + int(categories.size()) + (adding ? 1 : 0));
    for (int i = 0; i < categories.size(); ++i) {
        const SupplierData::Category& c = categories[i];
        const int r = i + 1;
        const QStringList cells{QString::number(r), c.code, c.name, Flag(c.goods), Flag(c.service), QString::number(c.id)};
        for (int col = 0; col < cells.size(); ++col) grid_->setTextMatrix(r, col, cells[col]);
        stored.insert(c.id, Cells(r));
        if (const auto kept = typed.constFind(c.id); kept != typed.constEnd()) {
            for (int col = kCodeCol; col <= kServiceCol; ++col) grid_->setTextMatrix(r, col, kept->at(col - kCodeCol));
            // A row that keeps typed values also keeps, as its baseline, what the window read
            // earlier rather than the value just read. It therefore still counts as changed, and
            // its save is compared with that earlier read.
            stored.insert(c.id, stored_.value(c.id));
        }
    }
    if (adding) {
        const int r = grid_->Rows() - 1;
        grid_->setTextMatrix(r, 0, QString::number(r));
        for (int col = kCodeCol; col <= kServiceCol; ++col) grid_->setTextMatrix(r, col, adding->at(col - kCodeCol));
    }
    stored_ = stored;
    grid_->setRedraw(true);
    if (grid_->Rows() > grid_->FixedRows()) grid_->setRow(grid_->Rows() - 1);
}

// Appends a row with empty code and name and both flags off, so that, untouched, it equals the
// blank that ChangedRows compares a new row with. The code editor is then opened on it.
void frmKC供应商类别设置::AppendBlankRow() {
    const int r = grid_->Rows();
    grid_->setRows(r + 1);
    grid_->setTextMatrix(r, 0, QString::number(r));
    grid_->setTextMatrix(r, kGoodsCol, kOff);
    grid_->setTextMatrix(r, kServiceCol, kOff);
    grid_->setRow(r);
    grid_->setCol(kCodeCol);
    OpenEditor(codeEditor_, r, kCodeCol);
    codeEditor_->setFocus();
}

void frmKC供应商类别设置::OpenEditor(QLineEdit* editor, int row, int col) {
    QLineEdit* other = editor == codeEditor_ ? nameEditor_ : codeEditor_;
    other->hide();
    editor->setText(grid_->TextMatrix(row, col));
    grid_->PlaceOnCell(editor, row, col);
}

void frmKC供应商类别设置::HideEditors() {
    codeEditor_->hide();
    nameEditor_->hide();
}

// Toggles add mode: when off, appends a blank row; when on, takes the added row back.
void frmKC供应商类别设置::Command1_Click() {
    HideEditors();
    if (!addMode_.On()) {
        AppendBlankRow();
        addMode_.Set(true);
        return;
    }
    // The only row cannot be taken back: the screen stays on it.
    if (grid_->Rows() - grid_->FixedRows() <= 1) return;
    // Removing the row also drops whatever was typed in it.
    grid_->RemoveItem(grid_->Rows() - 1);
    addMode_.Set(false);
}

void frmKC供应商类别设置::MSFlexGrid1_Click() {
    const int r = grid_->MouseRow(), c = grid_->MouseCol();
    if (r < grid_->FixedRows() || c < grid_->FixedCols()) return;
    const int last = grid_->Rows() - 1;
    // A click on any row other than the one being added gives up the add: that row and its typing
    // are removed, and the current cell is put back on the clicked cell.
    if (addMode_.On() && r != last) {
        HideEditors();
        grid_->RemoveItem(last);
        addMode_.Set(false);
        grid_->setRow(r);
        grid_->setCol(c);
    }
    switch (c) {
    case kCodeCol: OpenEditor(codeEditor_, r, c); break;
    case kNameCol: OpenEditor(nameEditor_, r, c); break;
    case kGoodsCol:
    case kServiceCol: ToggleFlag(r, c); break;
    default: break;
    }
}

void frmKC供应商类别设置::ToggleFlag(int row, int col) {
    // Flips the mark between kOn and kOff inside UserChanges, so the toggle counts as typed.
    EditedRecord::Of(grid_)->UserChanges(changedCells_, [&] { grid_->setTextMatrix(row, col, grid_->TextMatrix(row, col) == kOn ? kOff : kOn); });
}

QStringList frmKC供应商类别设置::Cells(int row) const {
    return {grid_->TextMatrix(row, kCodeCol), grid_->TextMatrix(row, kNameCol), grid_->TextMatrix(row, kGoodsCol),
            grid_->TextMatrix(row, kServiceCol)};
}

SupplierData::Category frmKC供应商类别设置::FromCells(qint64 id, const QStringList& cells) {
    return {id, cells.value(0), cells.value(1), cells.value(2) == kOn, cells.value(3) == kOn};
}

// Compares each row with the blank row when it has no ID, otherwise with stored_'s entry for its
// ID. An added row left untouched is therefore not listed.
QList<int> frmKC供应商类别设置::ChangedRows() const {
    static const QStringList blank{QString(), QString(), kOff, kOff};
    QList<int> rows;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const qint64 id = grid_->TextMatrix(r, kIdCol).toLongLong();
        if (Cells(r) != (id == 0 ? blank : stored_.value(id))) rows << r;
    }
    return rows;
}

// Enter walks on along the editor's own row.
void frmKC供应商类别设置::Text1_KeyEnter() {
    const FlexGrid::Cell at = grid_->PlacedCell(codeEditor_);
    codeEditor_->hide();
    if (!at.IsValid()) return;
    grid_->setRow(at.row);
    grid_->setCol(kNameCol);
    OpenEditor(nameEditor_, at.row, kNameCol);
    nameEditor_->setFocus();
}

void frmKC供应商类别设置::Text2_KeyEnter() {
    const FlexGrid::Cell at = grid_->PlacedCell(nameEditor_);
    nameEditor_->hide();
    if (at.IsValid()) grid_->setRow(at.row);
    // Enter in the name editor moves to the goods column of the same row and gives the grid focus;
    // no flag is toggled.
    grid_->setCol(kGoodsCol);
    grid_->setFocus();
}

// Shows the message, then puts the current cell and the matching editor, focused, on the offending
// cell.
void frmKC供应商类别设置::Refuse(const QString& message, int row, int col) {
    MsgBox(message, vbInformation);
    grid_->setRow(row);
    grid_->setCol(col);
    QLineEdit* editor = col == kCodeCol ? codeEditor_ : nameEditor_;
    OpenEditor(editor, row, col);
    editor->setFocus();
}

// Writes every row that differs from what is stored (and the row being added), after
// checking them all; nothing is written when one is refused.
void frmKC供应商类别设置::Command2_Click() {
    QList<int> rows = ChangedRows();
    const int last = grid_->Rows() - 1;
    // An added row left blank is not among ChangedRows, so it is taken anyway and its empty code
    // is refused.
    if (addMode_.On() && !rows.contains(last)) rows << last;
    if (rows.isEmpty()) return;

    const QString taken = QStringLiteral("类别代号已存在，请重新输入！");
    QList<SupplierData::Category> read, categories;
    for (int r : rows) {
        const QString code = grid_->TextMatrix(r, kCodeCol);
        const QString name = grid_->TextMatrix(r, kNameCol);
        // The checks run in this order: a code is given, the code has no whitespace (so "A 1" is
        // refused), the name is not blank after trimming, and no other grid row, changed or not,
        // has the same code.
        if (code.isEmpty()) return Refuse(QStringLiteral("请输入类别代号！"), r, kCodeCol);
        if (code.contains(QRegularExpression(QStringLiteral("\\s")))) return Refuse(QStringLiteral("类别代号不能含有空格！"), r, kCodeCol);
        if (name.trimmed().isEmpty()) return Refuse(QStringLiteral("请输入类别名称！"), r, kNameCol);
        for (int other = grid_->FixedRows(); other < grid_->Rows(); ++other)
            if (other != r && grid_->TextMatrix(other, kCodeCol) == code) return Refuse(taken, r, kCodeCol);
        const qint64 id = grid_->TextMatrix(r, kIdCol).toLongLong();
        // For a new row the ID is 0 and stored_ has no entry, so its read is an empty category.
        // read, categories and rows keep the same order, which saved.index and saved.ids rely on.
        read << FromCells(id, stored_.value(id));
        categories << FromCells(id, Cells(r));
    }
    // Each edited category is written over what the window read of it: what another
    // changed meanwhile and the user left alone stays.
    const SupplierData::CategorySave saved = SupplierData::SaveCategories(read, categories);
    switch (saved.outcome) {
    // saved.index is a place in the lists given, so rows[saved.index] is the grid row to return
    // to.
    case SupplierData::CategorySave::CodeTaken: return Refuse(taken, rows[saved.index], kCodeCol);
    case SupplierData::CategorySave::NotFound:
        // Nothing written: said, and the list read again with what is typed kept.
        MsgBox(QStringLiteral("代号为%1的类别已不存在，类别列表已重新读取！").arg(read[saved.index].code), vbInformation);
        ShowCategories(SupplierData::LoadCategories());
        return;
    case SupplierData::CategorySave::ChangedMeanwhile:
        SayChangedMeanwhile(QString());
        ShowCategories(SupplierData::LoadCategories());
        return;
    case SupplierData::CategorySave::Saved: break;
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Each saved row receives its ID, new rows for the first time, and its cells become its
        // baseline, so it no longer counts as changed.
        grid_->setTextMatrix(rows[i], kIdCol, QString::number(saved.ids[i]));
        stored_.insert(saved.ids[i], Cells(rows[i]));
    }
    if (addMode_.On()) addMode_.Set(false);
    EditedRecord::Of(grid_)->ClearTyped();
    // The rows saved show their categories as stored, with what another changed meanwhile.
    GuardedAfterWrite(errorBox, QStringLiteral("供应商类别已保存。"), [&] {
        QHash<qint64, SupplierData::Category> stored;
        for (const SupplierData::Category& c : SupplierData::LoadCategories()) stored.insert(c.id, c);
        for (int i = 0; i < rows.size(); ++i) {
            const auto it = stored.constFind(saved.ids[i]);
            // A saved category missing from the new read keeps the cells as typed.
            if (it == stored.constEnd()) continue;
            const QStringList cells{it->code, it->name, Flag(it->goods), Flag(it->service)};
            for (int col = kCodeCol; col <= kServiceCol; ++col) grid_->setTextMatrix(rows[i], col, cells[col - kCodeCol]);
            stored_.insert(it->id, cells);
        }
        // An editor over a saved cell shows what the cell shows.
        for (QLineEdit* editor : {codeEditor_, nameEditor_})
            if (const FlexGrid::Cell at = grid_->PlacedCell(editor); at.IsValid() && rows.contains(at.row))
                editor->setText(grid_->TextMatrix(at.row, at.col));
    });
}
