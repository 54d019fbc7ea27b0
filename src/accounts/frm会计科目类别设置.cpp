#include "accounts/frm会计科目类别设置.h"

#include "accounts/ExpenseCategoryData.h"
#include "accounts/frm会计科目浏览.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "db/Connection.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

REGISTER_SCREEN(frm会计科目类别设置, ScreenKind::Child);

namespace {
// Category grid columns.
constexpr int kName = 1, kTax = 2, kSubjects = 3, kSave = 4, kState = 5;
// Subject grid columns.
constexpr int kCode = 1, kSubjectName = 2, kAction = 3;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QString kTip = QStringLiteral("系统提示");
const QString kDeleteRefused = QStringLiteral("该记录已被其他用户修改，本次删除没有执行。");

// A column as wide as its header text followed by some blanks, in the grid's font.
int HeaderWidth(const FlexGrid* grid, const QString& header, int blanks) {
    return PxToTwips(QFontMetrics(grid->font()).horizontalAdvance(header + QString(blanks, QLatin1Char(' '))));
}
void SetHeaders(FlexGrid* grid, const QList<std::pair<QString, int>>& columns) {
    QStringList texts;
    QList<int> widths;
    for (const auto& [text, blanks] : columns) {
        texts << text;
        widths << HeaderWidth(grid, text, blanks);
    }
    grid->SetHeaders(texts, widths);
}
void SetCell(FlexGrid* grid, int row, int col, const QString& text, const QColor& color = QColor()) {
    grid->setTextMatrix(row, col, text);
    grid->setCellForeColor(row, col, color);
}
}

frm会计科目类别设置::frm会计科目类别设置() {
    setWindowTitle(QStringLiteral("费用类别设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    Build(this, {
        {"Check1", Kind::Check, "显示已终止的类别", {4770, 60, 2400, 255}},
        {"MSFlexGrid1", Kind::Grid, "", {90, 360, 11355, 7515}},
        {"Text1", Kind::Text, "", {0, 0, 1200, 255}, {.hidden = true, .styleSheet = "background-color: rgb(192, 192, 255);"}},
        {"Command2", Kind::Button, "▼", {0, 0, 255, 285}, {.hidden = true}},
        {"Picture1", Kind::Panel, "", {2962, 2092, 5595, 4095}, {.hidden = true, .border = true}},
        {"", Kind::Label, "", {0, 0, 5595, 345}, {.parent = "Picture1", .styleSheet = "background-color: rgb(0, 84, 166);"}},
        {"Label1", Kind::Label, "对应科目设置", {90, 45, 4800, 255}, {.parent = "Picture1", .bold = true, .styleSheet = "color: white;"}},
        {"Image1", Kind::Button, "✕", {5040, 60, 465, 255}, {.parent = "Picture1",
            .styleSheet = "QPushButton { background-color: rgb(220, 0, 0); color: white; border: none; }"
                          " QPushButton:pressed { border: 1px solid black; }"}},
        {"MSFlexGrid2", Kind::Grid, "", {15, 375, 5520, 3645}, {.parent = "Picture1"}},
        {"Command1", Kind::Button, "▼", {0, 0, 255, 285}, {.parent = "Picture1", .hidden = true}},
        {"StatusBar1", Kind::StatusBar, "", {0, 7980, 11520, 300}, {.panels = 1}},
    });
    SetClientSize(this, 11520, 8280);
    grid1_ = Find<FlexGrid>("MSFlexGrid1");
    grid2_ = Find<FlexGrid>("MSFlexGrid2");
    Check1 = Find<QCheckBox>("Check1");
    Text1 = Find<QLineEdit>("Text1");
    Command1 = Find<QPushButton>("Command1");
    Command2 = Find<QPushButton>("Command2");
    Picture1 = Find<QFrame>("Picture1");
    Label1 = Find<QLabel>("Label1");

    SetHeaders(grid1_, {{"序", 3}, {"科目类别", 58}, {"税额科目", 53}, {"对应科目", 3}, {"处理", 3}, {"处理", 3}});
    grid1_->setRows(1);
    for (int c : {kName, kTax}) grid1_->setColAlignment(c, flexAlignLeftCenter);
    for (int c : {kSubjects, kSave, kState}) grid1_->setColAlignment(c, flexAlignCenterCenter);
    SetHeaders(grid2_, {{"序", 2}, {"科目编号", 15}, {"科目名称", 27}, {"处理", 2}});
    grid2_->setRows(1);
    for (int c : {kCode, kSubjectName}) grid2_->setColAlignment(c, flexAlignLeftCenter);
    grid2_->setColAlignment(kAction, flexAlignCenterCenter);

    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};
    OnEvent(Check1, &QCheckBox::toggled, errorBox, [this] { Check1_Click(); });
    OnEvent(grid1_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    OnEvent(grid2_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid2_Click(); });
    // The editor and the drop-down buttons belong to the cells they are laid over: the
    // grids put them away when they scroll or their current cell moves off them.
    // Scrolling the category grid closes the panel as well.
    for (QScrollBar* bar : {grid1_->verticalScrollBar(), grid1_->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { ClosePanel(); });
    // A name typed, or a tax subject picked, stays in its row until that row's 保存; a
    // reload puts it back. The grid edits a sheet in its cells: its keys stay free; what
    // differs from the stored cells guards the reloads and the closing of the screen.
    // The panel's blank row, with a subject picked into it, likewise.
    typedCells_ = EditedRecord::Of(grid1_)->WatchValue([this] { return TypedCells(); });
    pickedSubject_ = EditedRecord::Of(grid2_)->WatchValue([this] {
        const int blank = grid2_->Rows() - 1;
        if (blank < grid2_->FixedRows()) return QVariant();
        return QVariant(QStringList{grid2_->TextMatrix(blank, kCode), grid2_->TextMatrix(blank, kSubjectName)});
    });
    // What the user types into the editor is the text of the name cell it lies over, and
    // of no other.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const FlexGrid::Cell at = grid1_->PlacedCell(Text1);
        if (!at.IsValid() || at.col != kName) return;
        EditedRecord::Of(grid1_)->UserChanges(typedCells_, [&] { grid1_->setTextMatrix(at.row, kName, text); });
    });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Image1", [this] { Image1_Click(); });
}

void frm会计科目类别设置::Form_Load() {
    CentreForm(this);
    for (int c = 0; c < grid1_->Cols(); ++c) grid1_->setFixedAlignment(c, flexAlignCenterCenter);
    grid1_->setMergeCells(true);
    grid1_->setMergeRow(0, true);
    // The window opens only on the categories read: a connection that cannot be opened
    // again or a read that fails keeps it closed, and one box says why.
    QString error;
    if (!ReopenConnection(&error)) throw DbError(QStringLiteral("-1"), error, DbError::Kind::Lost);
    ReloadCategories(false, true);
}

void frm会计科目类别设置::科目类别列表() { ReloadCategories(false); }

// Ticking 显示已终止的类别 reads the list again. When a row typed into would leave the
// list, the user is asked first; 取消 puts the tick back and keeps the list.
void frm会计科目类别设置::Check1_Click() {
    if (ReloadCategories(true)) return;
    const QSignalBlocker quiet(Check1);
    Check1->setChecked(!Check1->isChecked());
}

// Reads the categories again and puts what was typed back into its rows; the editor
// goes onto the blank row. A typed row whose category is no longer listed is dropped,
// after the question when asked for (false: the user kept it, or the list could not be
// read; the screen is as it was).
bool frm会计科目类别设置::ReloadCategories(bool askBeforeDropping, bool reopened) {
    if (!reopened && !ReopenConnectionOrSay()) return false;
    const QList<ExpenseCategoryData::Category> categories = ExpenseCategoryData::LoadCategories(Check1->isChecked());
    QHash<qint64, Unsaved> unsaved = UnsavedRows();
    QSet<qint64> listed;
    for (const ExpenseCategoryData::Category& c : categories) listed << c.id;
    QList<qint64> leaving;
    for (auto it = unsaved.cbegin(); it != unsaved.cend(); ++it)
        if (it.key() != 0 && !listed.contains(it.key())) leaving << it.key();
    if (!leaving.isEmpty() && askBeforeDropping && !EditedRecord::Of(grid1_)->MayDrop()) return false;
    for (qint64 id : leaving) unsaved.remove(id);

    // A subject picked into the panel's blank row keeps the panel open over the list.
    const bool keepPanel = panelCategory_ != 0 && EditedRecord::Of(grid2_)->IsTyped();
    if (!keepPanel) ClosePanel();
    HideCategoryEditors();
    grid1_->setRedraw(false);
    grid1_->setRows(1);
    grid1_->setRows(1 + int(categories.size()));
    stored_.clear();
    stored_.insert(0, Cells{});
    for (int i = 0; i < categories.size(); ++i) {
        const ExpenseCategoryData::Category& c = categories[i];
        const int r = i + 1;
        const Cells cells{c.name, CodeName(c.taxCode, c.taxName), c.taxCode};
        grid1_->setTextMatrix(r, 0, QString::number(r));
        grid1_->setTextMatrix(r, kName, cells.name);
        grid1_->setTextMatrix(r, kTax, cells.tax);
        SetCell(grid1_, r, kSubjects, QStringLiteral("设置"), kBlue);
        SetCell(grid1_, r, kSave, QStringLiteral("保存"), kBlue);
        ShowStateAction(r, c.terminated);
        grid1_->setRowData(r, c.id);
        stored_.insert(c.id, cells);
    }
    AppendCategoryTemplate(true);
    // What was typed and picked goes back into its rows, and stays typed.
    EditedRecord::Of(grid1_)->UserChanges(typedCells_, [&] {
        for (int r = 1; r < grid1_->Rows(); ++r) {
            const auto it = unsaved.constFind(grid1_->RowData(r));
            if (it == unsaved.cend()) continue;
            if (it->name) grid1_->setTextMatrix(r, kName, *it->name);
            if (it->tax) grid1_->setTextMatrix(r, kTax, *it->tax);
        }
    });
    if (!keepPanel) PlaceEditorOnTemplate();
    grid1_->setRedraw(true);
    return true;
}

QHash<qint64, frm会计科目类别设置::Unsaved> frm会计科目类别设置::UnsavedRows() const {
    QHash<qint64, Unsaved> out;
    for (int r = grid1_->FixedRows(); r < grid1_->Rows(); ++r) {
        const qint64 id = grid1_->RowData(r);
        const Cells stored = stored_.value(id);
        const QString name = grid1_->TextMatrix(r, kName), tax = grid1_->TextMatrix(r, kTax);
        if (name == stored.name && tax == stored.tax) continue;
        Unsaved u;
        if (name != stored.name) u.name = name;
        if (tax != stored.tax) u.tax = tax;
        out.insert(id, u);
    }
    return out;
}

// The cells that differ from what is stored, row by row.
QVariant frm会计科目类别设置::TypedCells() const {
    QStringList typed;
    for (int r = grid1_->FixedRows(); r < grid1_->Rows(); ++r) {
        const qint64 id = grid1_->RowData(r);
        const Cells stored = stored_.value(id);
        const QString name = grid1_->TextMatrix(r, kName), tax = grid1_->TextMatrix(r, kTax);
        if (name != stored.name) typed << QString::number(id) + QStringLiteral("|name|") + name;
        if (tax != stored.tax) typed << QString::number(id) + QStringLiteral("|tax|") + tax;
    }
    return typed;
}

// The blank last row of a new category, made current.
void frm会计科目类别设置::AppendCategoryTemplate(bool numbered) {
    const int r = grid1_->Rows();
    grid1_->setRows(r + 1);
    if (numbered) grid1_->setTextMatrix(r, 0, QString::number(r));
    grid1_->setTextMatrix(r, kSave, QStringLiteral("保存"));
    grid1_->setRowData(r, 0);
    grid1_->setRow(r);
    grid1_->setCol(kName);
}

// The editor moves onto the blank row's name cell.
void frm会计科目类别设置::PlaceEditorOnTemplate() {
    grid1_->setRow(grid1_->Rows() - 1);
    grid1_->setCol(kName);
    CategoryCellAction(kName);
}

void frm会计科目类别设置::ShowStateAction(int row, bool terminated) {
    if (terminated) SetCell(grid1_, row, kState, QStringLiteral("启用"), kGreen);
    else SetCell(grid1_, row, kState, QStringLiteral("终止"), kRed);
}

void frm会计科目类别设置::HideCategoryEditors() {
    Text1->hide();
    Command2->hide();
}

void frm会计科目类别设置::ClosePanel() {
    Picture1->hide();
    Command1->hide();
    grid1_->setEnabled(true);
    panelCategory_ = 0;
    EditedRecord::Of(grid2_)->ShowNone();
}

void frm会计科目类别设置::MSFlexGrid1_Click() {
    const int r = grid1_->MouseRow(), c = grid1_->MouseCol();
    if (r < grid1_->FixedRows() || c < grid1_->FixedCols()) {
        HideCategoryEditors();
        return;
    }
    CategoryCellAction(c);
}

// What a click on a cell of the current category row does.
void frm会计科目类别设置::CategoryCellAction(int col) {
    const int r = grid1_->Row();
    // The panel of a stored category is read before anything on the screen changes.
    if (col == kSubjects && grid1_->RowData(r) != 0) return OpenPanel(r);
    ClosePanel();
    HideCategoryEditors();
    switch (col) {
    case kName:
        grid1_->PlaceOnCell(Text1, r, kName);
        Text1->setText(grid1_->TextMatrix(r, kName));
        Text1->setFocus();
        break;
    case kTax: grid1_->PlaceOnCell(Command2, r, kTax, FlexGrid::Over::RightEnd); break;
    case kSave: 保存类别(); break;
    case kState:
        if (grid1_->TextMatrix(r, kState) == QStringLiteral("终止")) 终止类别();
        else if (grid1_->TextMatrix(r, kState) == QStringLiteral("启用")) 启用类别();
        break;
    default: break;
    }
}

// The picker writes its choice into the row of the button, which stays on its cell
// until the picker has closed.
void frm会计科目类别设置::Command2_Click() {
    frm会计科目浏览::Open({.caller = this, .mode = PickMode::科目类别设置税额, .modal = true,
                           .writes = [this](const std::function<void()>& write) { EditedRecord::Of(grid1_)->UserChanges(typedCells_, write); }});
    Command2->hide();
}

void frm会计科目类别设置::保存类别() {
    const int r = grid1_->Row();
    if (r < grid1_->FixedRows()) return;
    const QString name = grid1_->TextMatrix(r, kName);
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入类别"));
        return;
    }
    const qint64 id = grid1_->RowData(r);
    if (!ReopenConnectionOrSay()) return;
    // A stored row is saved over what the grid read for it: a cell the user left as read
    // keeps what another stored meanwhile.
    const Cells read = stored_.value(id);
    const QString tax = grid1_->TextMatrix(r, kTax);
    // A tax cell left as read keeps the code as stored (the cell's text cut at its first
    // blank would not be that code when the code itself holds a blank).
    const QString taxCode = id != 0 && tax == read.tax ? read.taxCode : CodeOf(tax);
    const ExpenseCategoryData::SaveResult saved =
        ExpenseCategoryData::SaveCategory(id, {read.name, read.taxCode}, {name, taxCode});
    switch (saved.outcome) {
    case ExpenseCategoryData::SaveOutcome::NameTaken:
        MsgBox(name + QStringLiteral("有重复，请输入新的类别"));
        return;
    case ExpenseCategoryData::SaveOutcome::NotFound: return CategoryGone(name);
    case ExpenseCategoryData::SaveOutcome::ChangedMeanwhile:
        // Nothing written: the row keeps what was typed, over the category as read.
        SayChangedMeanwhile(kTip);
        return;
    case ExpenseCategoryData::SaveOutcome::TaxSubjectGone:
        // Removed or ended by another: nothing written, the row keeps what was typed and
        // the categories are read again as stored now.
        MsgBox(QStringLiteral("税额科目“") + tax + QStringLiteral("”已不存在,类别列表已重新读取!"), vbInformation, kTip);
        科目类别列表();
        return;
    case ExpenseCategoryData::SaveOutcome::Saved: break;
    }
    if (id == 0) {
        // The row is stored as it shows.
        stored_.insert(saved.id, Cells{name, tax, taxCode});
        grid1_->setRowData(r, saved.id);
        SetCell(grid1_, r, kSubjects, QStringLiteral("设置"), kBlue);
        SetCell(grid1_, r, kSave, QStringLiteral("保存"), kBlue);
        ShowStateAction(r, false);
        AppendCategoryTemplate(false);
        PlaceEditorOnTemplate();
    } else {
        // The row shows the category as stored now: what the user saved, and a cell left
        // as read with what another may have stored in it meanwhile (as saved when it
        // cannot be read back).
        stored_.insert(id, Cells{name, tax, taxCode});
        GuardedAfterWrite(errorBox, QStringLiteral("已保存！"), [&] { ShowStoredCategory(r, id); });
    }
    MsgBox(QStringLiteral("已保存！"), vbInformation, kTip);
}

// A stored row read again: its name and tax subject as stored, or the list read again
// when the category has gone meanwhile.
void frm会计科目类别设置::ShowStoredCategory(int row, qint64 id) {
    const std::optional<ExpenseCategoryData::Category> c = ExpenseCategoryData::LoadCategory(id);
    if (!c || grid1_->RowData(row) != id) return;
    const Cells cells{c->name, CodeName(c->taxCode, c->taxName), c->taxCode};
    stored_.insert(id, cells);
    grid1_->setTextMatrix(row, kName, cells.name);
    grid1_->setTextMatrix(row, kTax, cells.tax);
    if (Text1->isVisible() && grid1_->PlacedCell(Text1).row == row) Text1->setText(cells.name);
}

// A category changed or removed elsewhere: the grid is read again.
void frm会计科目类别设置::CategoryGone(const QString& name) {
    MsgBox(QStringLiteral("类别“") + name + QStringLiteral("”已不存在,类别列表已重新读取!"), vbInformation, kTip);
    科目类别列表();
}

void frm会计科目类别设置::终止类别() { Terminate(true); }
void frm会计科目类别设置::启用类别() { Terminate(false); }

void frm会计科目类别设置::Terminate(bool terminate) {
    const int r = grid1_->Row();
    const qint64 id = grid1_->RowData(r);
    if (r < grid1_->FixedRows() || id == 0) return;  // the blank row has no category yet
    const QString name = grid1_->TextMatrix(r, kName);
    const QString question = terminate ? QStringLiteral("确认要终止") + name + QStringLiteral("这个类别?")
                                       : QStringLiteral("确认要再次启用") + name + QStringLiteral("这个类别?");
    if (MsgBox(question, vbYesNo) != vbYes) return;
    if (!ReopenConnectionOrSay()) return;
    // The category as the row read it: its stored name and tax subject, and the state its
    // action cell shows.
    const Cells read = stored_.value(id);
    ExpenseCategoryData::Category shown;
    shown.id = id;
    shown.name = read.name;
    shown.taxCode = read.taxCode;
    shown.terminated = !terminate;
    switch (ExpenseCategoryData::SetTerminated(shown, terminate)) {
    case Sql::Update::Gone: return CategoryGone(name);
    case Sql::Update::ChangedMeanwhile:
        // Nothing written: said, and the categories read again as stored now (what is
        // typed into other rows stays).
        SayChangedMeanwhile(kTip);
        科目类别列表();
        return;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    ShowStateAction(r, terminate);
    MsgBox(terminate ? QStringLiteral("已终止！") : QStringLiteral("已启用！"), vbInformation, kTip);
}

// Opens the panel of the stored category of a row, under its stored name, once its
// subjects are read.
void frm会计科目类别设置::OpenPanel(int row) {
    const qint64 id = grid1_->RowData(row);
    if (!ReopenConnectionOrSay()) return;
    const std::optional<QString> name = ExpenseCategoryData::CategoryName(id);
    if (!name) return CategoryGone(grid1_->TextMatrix(row, kName));
    const QList<ExpenseCategoryData::AssignedSubject> subjects = ExpenseCategoryData::LoadAssignedSubjects(*name);
    ClosePanel();
    HideCategoryEditors();
    ShowCategorySubjects(id, *name, subjects);
    Picture1->move((width() - Picture1->width()) / 2, (height() - Picture1->height()) / 2);
    Picture1->show();
    Picture1->raise();
    grid1_->setEnabled(false);
    PlaceOnTemplate();
}

void frm会计科目类别设置::ShowCategorySubjects(qint64 categoryId, const QString& name,
                                               const QList<ExpenseCategoryData::AssignedSubject>& subjects) {
    panelCategory_ = categoryId;
    panelName_ = name;
    Label1->setText(QStringLiteral("【") + name + QStringLiteral("】 对应科目设置"));
    grid2_->setRedraw(false);
    grid2_->setRows(1);
    grid2_->setRows(1 + int(subjects.size()));
    for (int i = 0; i < subjects.size(); ++i) {
        const int r = i + 1;
        grid2_->setTextMatrix(r, 0, QString::number(r));
        grid2_->setTextMatrix(r, kCode, subjects[i].code);
        grid2_->setTextMatrix(r, kSubjectName, subjects[i].name);
        SetCell(grid2_, r, kAction, QStringLiteral("删除"), kRed);
        grid2_->setRowData(r, subjects[i].id);
    }
    AppendSubjectTemplate(true);
    grid2_->setRedraw(true);
    EditedRecord::Of(grid2_)->Show(QModelIndex());
}

// The blank last row of a new subject, with the picker button on its name cell.
void frm会计科目类别设置::AppendSubjectTemplate(bool numbered) {
    const int r = grid2_->Rows();
    grid2_->setRows(r + 1);
    if (numbered) grid2_->setTextMatrix(r, 0, QString::number(r));
    grid2_->setTextMatrix(r, kAction, QStringLiteral("保存"));
    grid2_->setRowData(r, 0);
    PlaceOnTemplate();
}

void frm会计科目类别设置::MSFlexGrid2_Click() {
    const int r = grid2_->MouseRow(), c = grid2_->MouseCol();
    if (r < grid2_->FixedRows() || c < grid2_->FixedCols()) return;
    SubjectCellAction(c);
}

// A click on the action cell acts on its row; any other click only brings the picker
// button back to the blank row. Stored rows are not edited: the blank row stays current,
// so a subject picked meanwhile always lands in it.
void frm会计科目类别设置::SubjectCellAction(int col) {
    Command1->hide();
    if (col == kAction) {
        const int r = grid2_->Row();
        if (grid2_->TextMatrix(r, kAction) == QStringLiteral("保存")) 保存对应();
        else if (grid2_->TextMatrix(r, kAction) == QStringLiteral("删除")) DeleteSubject(r);
    }
    if (panelCategory_ != 0) PlaceOnTemplate();
}

void frm会计科目类别设置::PlaceOnTemplate() {
    const int last = grid2_->Rows() - 1;
    grid2_->setRow(last);
    grid2_->setCol(kSubjectName);
    grid2_->PlaceOnCell(Command1, last, kSubjectName, FlexGrid::Over::RightEnd);
}

void frm会计科目类别设置::Command1_Click() {
    frm会计科目浏览::Open({.caller = this, .mode = PickMode::科目类别设置,
                           .writes = [this](const std::function<void()>& write) { EditedRecord::Of(grid2_)->UserChanges(pickedSubject_, write); }});
}

void frm会计科目类别设置::保存对应() {
    const int r = grid2_->Row();
    if (r < grid2_->FixedRows() || grid2_->RowData(r) != 0) return;
    const QString code = grid2_->TextMatrix(r, kCode);
    const QString name = grid2_->TextMatrix(r, kSubjectName);
    if (code.isEmpty() || name.isEmpty()) {
        MsgBox(QStringLiteral("请选择科目"));
        return;
    }
    if (!ReopenConnectionOrSay()) return;
    const ExpenseCategoryData::AssignResult assigned = ExpenseCategoryData::AssignSubject(panelCategory_, code, name);
    switch (assigned.outcome) {
    case ExpenseCategoryData::AssignOutcome::CodeTaken:
        MsgBox(code + QStringLiteral(" ") + name + QStringLiteral("已经存在"));
        return;
    case ExpenseCategoryData::AssignOutcome::CategoryMissing: return CategoryGone(panelName_);
    case ExpenseCategoryData::AssignOutcome::SubjectGone:
        // Removed or ended by another: nothing written; the subject picked stays in the
        // blank row for another choice.
        MsgBox(QStringLiteral("对应科目“") + code + QStringLiteral(" ") + name + QStringLiteral("”已不存在!"), vbInformation, kTip);
        return;
    case ExpenseCategoryData::AssignOutcome::Assigned: break;
    }
    grid2_->setRowData(r, assigned.id);
    SetCell(grid2_, r, kAction, QStringLiteral("删除"), kRed);
    AppendSubjectTemplate(false);
    EditedRecord::Of(grid2_)->ClearTyped();
}

void frm会计科目类别设置::DeleteSubject(int row) {
    const QString question = QStringLiteral("确认要删除 ") + grid2_->TextMatrix(row, kCode) + QStringLiteral(" ") +
                             grid2_->TextMatrix(row, kSubjectName) + QStringLiteral(" 这个对应科目？");
    if (MsgBox(question, vbYesNo) != vbYes) return;
    if (!ReopenConnectionOrSay()) return;
    // The subject as the panel read it, under the category the panel shows.
    const ExpenseCategoryData::AssignedSubject read{grid2_->RowData(row), grid2_->TextMatrix(row, kCode),
                                                   grid2_->TextMatrix(row, kSubjectName)};
    const Sql::Update removed = ExpenseCategoryData::RemoveAssignedSubject(read, panelName_);
    if (removed != Sql::Update::Saved) {
        // Removed or changed meanwhile: nothing deleted. Said, then what is stored now is
        // shown, with a subject picked into the blank row and not saved still there.
        if (removed == Sql::Update::ChangedMeanwhile)
            MsgBox(kDeleteRefused, vbExclamation, kTip);
        else
            MsgBox(QStringLiteral("对应科目“") + read.code + QStringLiteral(" ") + read.name + QStringLiteral("”已不存在!"),
                   vbInformation, kTip);
        const std::optional<QString> name = ExpenseCategoryData::CategoryName(panelCategory_);
        if (!name) return CategoryGone(panelName_);
        const QList<ExpenseCategoryData::AssignedSubject> subjects = ExpenseCategoryData::LoadAssignedSubjects(*name);
        const bool picked = EditedRecord::Of(grid2_)->IsTyped();
        const int blank = grid2_->Rows() - 1;
        const QString code = grid2_->TextMatrix(blank, kCode), subjectName = grid2_->TextMatrix(blank, kSubjectName);
        ShowCategorySubjects(panelCategory_, *name, subjects);
        if (picked) {
            EditedRecord::Of(grid2_)->UserChanges(pickedSubject_, [&] {
                grid2_->setTextMatrix(grid2_->Rows() - 1, kCode, code);
                grid2_->setTextMatrix(grid2_->Rows() - 1, kSubjectName, subjectName);
            });
        }
        return;
    }
    grid2_->RemoveItem(row);
    for (int r = row; r < grid2_->Rows(); ++r) grid2_->setTextMatrix(r, 0, QString::number(r));
}

void frm会计科目类别设置::Image1_Click() { ClosePanel(); }
