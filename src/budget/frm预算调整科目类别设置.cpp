#include "budget/frm预算调整科目类别设置.h"

#include "budget/BudgetAdjustData.h"
#include "budget/BudgetHelpers.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"

#include <QItemSelectionModel>
#include <QLineEdit>

REGISTER_SCREEN(frm预算调整科目类别设置, ScreenKind::Separate);

namespace {
enum Col { kNo = 0, kName, kNote, kId };
}

frm预算调整科目类别设置::frm预算调整科目类别设置() {
    setWindowTitle(QStringLiteral("预算调整科目类别设置"));
    // A fixed dialog border without minimise and maximise buttons, kept out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    SetClientSize(this, 6480, 5160, true);
    Build(this, {
        {"MSFlexGrid1", Kind::Grid, "", {120, 120, 6240, 3000}},
        {"Label1", Kind::Label, "科目类型", {120, 3340, 900, 255}},
        {"Text1(0)", Kind::Text, "", {1020, 3300, 5340, 300}},
        {"Label2", Kind::Label, "说明", {120, 3760, 900, 255}},
        {"Text1(1)", Kind::Text, "", {1020, 3720, 5340, 300}},
        {"Command1", Kind::Button, "新增", {1020, 4440, 1200, 400}},
        {"Command2", Kind::Button, "确定", {2400, 4440, 1200, 400}},
        {"Command4", Kind::Button, "删除", {3780, 4440, 1200, 400}},
        {"Command3", Kind::Button, "退出", {5160, 4440, 1200, 400}},
    });
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    name_ = Find<QLineEdit>("Text1(0)");
    note_ = Find<QLineEdit>("Text1(1)");
    grid_->SetHeaders({"序", "科目类型", "说明", ""}, {500, 2000, 3000, 0});
    grid_->setRows(1);
    for (int c = kNo; c <= kNote; ++c) {
        grid_->setColAlignment(c, flexAlignLeftCenter);
        grid_->setFixedAlignment(c, flexAlignLeftCenter);
    }

    errorBox = {ErrorStyle::Text, QStringLiteral("系统提示"), vbInformation};
    // While something is typed in the boxes (a new category, or changes to the one shown)
    // the keys in the list stay on it; with nothing typed they move through the
    // categories as clicks do, in add mode too. A new category is begun in the list's
    // record by the screen itself (BeginNew): 新增 keeps what was typed.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}});
    addMode_.onChange = [this](bool) { EnableButtons(); };
    EnableButtons();
    EditedRecord* record = EditedRecord::Of(grid_);
    record->Watch({name_, note_});
    // Until a category is shown or begun, what the boxes hold is no category's.
    record->ShowNone();

    // The category chosen in the list (a click with any button, a fixed cell reading the
    // current row again, or a key) is shown in the boxes; while something is typed the
    // list asks first.
    grid_->SetFollower([this](int r) {
        Guard([&] { ShowCategory(r); });
    });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Unload(); });
    OnClick("Command4", [this] { Command4_Click(); });
}

void frm预算调整科目类别设置::Form_Load() {
    CentreOnDesktop(this);
    // The list is read before the dialog shows anything: a read that fails keeps the
    // dialog closed (one box says why) rather than opening it empty, in add mode.
    FillList(BudgetAdjustData::LoadCategories());
}

void frm预算调整科目类别设置::FillList(const QList<BudgetAdjustData::Category>& categories) {
    grid_->setRedraw(false);
    grid_->setRows(1 + int(categories.size()));
    for (int i = 0; i < categories.size(); ++i) {
        const BudgetAdjustData::Category& c = categories[i];
        const QString cells[] = {QString::number(i + 1), c.name, c.note, QString::number(c.id)};
        for (int col = kNo; col <= kId; ++col) grid_->setTextMatrix(i + 1, col, cells[col]);
    }
    GrowColumns(grid_, 1, grid_->Rows() - 1, kNo, kNote);
    grid_->setRedraw(true);
    if (!categories.isEmpty()) grid_->setRow(grid_->Rows() - 1);
    else BeginNew();
}

void frm预算调整科目类别设置::BeginNew() {
    grid_->ClearEditedRow();
    grid_->StartNewRecord();
    addMode_.Set(true);
}

void frm预算调整科目类别设置::EnableButtons() {
    SetEnabled(this, {QStringLiteral("Command2")}, addMode_.On() || shownId_ > 0);
    SetEnabled(this, {QStringLiteral("Command4")}, !addMode_.On() && shownId_ > 0);
}

void frm预算调整科目类别设置::SelectRow(int row) {
    const QAbstractItemModel* m = grid_->model();
    grid_->selectionModel()->select(QItemSelection(m->index(row, 0), m->index(row, grid_->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

void frm预算调整科目类别设置::FitRow(int row) { GrowColumns(grid_, row, row, kNo, kNote); }

void frm预算调整科目类别设置::ShowCategory(int r) {
    if (r < grid_->FixedRows() || r >= grid_->Rows()) return;
    grid_->SetEditedRow(r);
    name_->setText(grid_->TextMatrix(r, kName));
    note_->setText(grid_->TextMatrix(r, kNote));
    shownId_ = grid_->TextMatrix(r, kId).toLongLong();
    addMode_.Set(false);
    SelectRow(r);
}

void frm预算调整科目类别设置::Command1_Click() {
    if (!addMode_.On()) {
        // The boxes keep the texts shown, to be typed over for a new category; what was
        // typed into them stays typed, now for the new category.
        BeginNew();
        name_->setFocus();
        name_->selectAll();
        return;
    }
    // The category of the current row is shown again; with none the boxes show none.
    EndNew();
    if (const int r = grid_->Row(); r >= grid_->FixedRows() && r < grid_->Rows()) ShowCategory(r);
}

void frm预算调整科目类别设置::EndNew() {
    addMode_.Set(false);
    EditedRecord::Of(grid_)->ShowNone();
}

bool frm预算调整科目类别设置::Refuse(const QString& message) {
    MsgBox(message);
    name_->setFocus();
    name_->selectAll();
    return false;
}

void frm预算调整科目类别设置::Command2_Click() {
    const QString name = name_->text();
    const QString note = note_->text();
    if (name.isEmpty()) {
        Refuse(QStringLiteral("请输入科目类别"));
        return;
    }
    const QString taken = name + QStringLiteral("科目类别已经设置");
    if (addMode_.On()) {
        const BudgetAdjustData::Added added = BudgetAdjustData::AddCategory(name, note);
        if (added.result == BudgetAdjustData::SaveResult::NameTaken) {
            Refuse(taken);
            return;
        }
        const int r = grid_->Rows();
        grid_->setRows(r + 1);
        const QString cells[] = {QString::number(r), name, note, QString::number(added.id)};
        for (int col = kNo; col <= kId; ++col) grid_->setTextMatrix(r, col, cells[col]);
        FitRow(r);
        grid_->SetEditedRow(r);
        SelectRow(r);
        shownId_ = added.id;
        addMode_.Set(false);
        return;
    }
    if (shownId_ <= 0) return;
    int r = grid_->FixedRows();
    while (r < grid_->Rows() && grid_->TextMatrix(r, kId).toLongLong() != shownId_) ++r;
    if (r >= grid_->Rows()) return;
    // Only what the user changed from the category as listed is written.
    const BudgetAdjustData::Category read{shownId_, grid_->TextMatrix(r, kName), grid_->TextMatrix(r, kNote)};
    switch (BudgetAdjustData::UpdateCategory(shownId_, read, name, note)) {
    case BudgetAdjustData::SaveResult::NameTaken: Refuse(taken); return;
    // Deleted elsewhere since the list was read.
    case BudgetAdjustData::SaveResult::NotFound:
        MsgBox(grid_->TextMatrix(r, kName) + QStringLiteral("科目类别已经不存在"));
        return;
    // What is typed stays, to be saved again.
    case BudgetAdjustData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    default: break;
    }
    grid_->setTextMatrix(r, kName, name);
    grid_->setTextMatrix(r, kNote, note);
    FitRow(r);
    SelectRow(r);
    // The boxes show what is stored now.
    EditedRecord::Of(grid_)->ClearTyped();
}

void frm预算调整科目类别设置::Command4_Click() {
    int r = -1;
    for (int i = grid_->FixedRows(); i < grid_->Rows() && r < 0; ++i)
        if (grid_->TextMatrix(i, kId).toLongLong() == shownId_) r = i;
    if (shownId_ <= 0 || r < 0) return;
    if (MsgBox(QStringLiteral("确认删除“") + grid_->TextMatrix(r, kName) + QStringLiteral("”科目类别?"), vbYesNo) != vbYes)
        return;
    // The category as its row lists it: one another changed or deleted since the list was
    // read is not deleted; that is said, and the list read again as stored.
    const BudgetAdjustData::Category read{shownId_, grid_->TextMatrix(r, kName), grid_->TextMatrix(r, kNote)};
    if (const BudgetAdjustData::SaveResult deleted = BudgetAdjustData::DeleteCategory(read);
        deleted != BudgetAdjustData::SaveResult::Saved) {
        if (deleted == BudgetAdjustData::SaveResult::ChangedMeanwhile) MsgBox(DeleteRefusedText(), vbExclamation);
        else MsgBox(read.name + QStringLiteral("科目类别已经不存在"));
        const QList<BudgetAdjustData::Category> categories = BudgetAdjustData::LoadCategories();
        shownId_ = 0;
        // The list read again marks no category: the boxes hold none.
        name_->clear();
        note_->clear();
        EditedRecord::Of(grid_)->ShowNone();
        FillList(categories);
        EnableButtons();
        return;
    }
    shownId_ = 0;
    // The deleted category is nobody's now: the boxes are emptied.
    name_->clear();
    note_->clear();
    EditedRecord::Of(grid_)->ShowNone();
    if (grid_->Rows() - grid_->FixedRows() <= 1) {
        grid_->setRows(grid_->FixedRows());
        BeginNew();
        return;
    }
    grid_->RemoveItem(r);
    for (int i = r; i < grid_->Rows(); ++i) grid_->setTextMatrix(i, kNo, QString::number(i));
    grid_->setRow(qMin(r, grid_->Rows() - 1));
    grid_->clearSelection();
    EnableButtons();
}
