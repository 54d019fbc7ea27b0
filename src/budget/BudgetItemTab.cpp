// Tab 1 of the budget plan screen: the detail items of the selected budget system.
// The list (MSFlexGrid2) and the formula tab's item list (MSFlexGrid3) hold the same
// items in the same rows; the fields below the list show the selected item and take
// a new one. Every change is written first and shown only when the write went
// through.
#include "budget/Frm预算计划体系设置.h"

#include "accounts/frm会计科目浏览.h"
#include "budget/BudgetFormula.h"
#include "budget/BudgetHelpers.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/Helpers.h"
#include "common/FlexGrid.h"
#include "common/Hourglass.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kTitle = QStringLiteral("系统提示");

// Columns of the item list.
enum ItemCol {
    kNo = 0, kCode, kName, kHasFormula, kSource, kDataCode, kDataName, kMonthly, kStart, kEnd, kNote,
    kIdHeader, kKey, kItemCols
};
// Columns of the formula tab's item list.
enum ListCol { kListNo = 0, kListCode, kListName, kListCols = 4 };

// Items whose subject code has fewer than five characters are the headings of the
// list; the others are indented by one blank for each character beyond four.
bool IsHeading(const QString& code) { return IsHeadingCode(code); }
QString Indented(const QString& code, const QString& name) {
    return IsHeading(code) ? name : QString(code.size() - 4, QLatin1Char(' ')) + name;
}
QString Unindented(const QString& code, const QString& shown) {
    const int blanks = IsHeading(code) ? 0 : int(code.size()) - 4;
    return shown.left(blanks).trimmed().isEmpty() ? shown.mid(qMin<qsizetype>(blanks, shown.size())) : shown;
}

QString T3(int i) { return QStringLiteral("Text3(%1)").arg(i); }
const char* const kItemCombos[] = {"Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8", "Combo9"};

// The text of a text box of either kind.
QString BoxText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}
void SetBoxText(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
}

// Shows a stored value: its entry when the box has one, the text itself otherwise.
void ShowStored(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    box->setEditText(text);
}

// Marks row r of a grid from column 0 to the last.
void SelectRow(FlexGrid* g, int r, bool wholeRow) {
    if (r < g->FixedRows() || r >= g->Rows()) {
        g->clearSelection();
        return;
    }
    const QAbstractItemModel* m = g->model();
    g->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, wholeRow ? g->Cols() - 1 : 0)),
                                QItemSelectionModel::ClearAndSelect);
}

void SwapRows(FlexGrid* g, int a, int b, int cols) {
    for (int c = 0; c < cols; ++c) {
        const QString t = g->TextMatrix(a, c);
        g->setTextMatrix(a, c, g->TextMatrix(b, c));
        g->setTextMatrix(b, c, t);
    }
}

void ShowRow(FlexGrid* g, int r) {
    if (r >= 0 && r < g->Rows()) g->scrollTo(g->model()->index(r, 0));
}
}

QList<ControlSpec> Frm预算计划体系设置::ItemTabControls() {
    const ControlOptions inFrame5{.parent = "Frame5"};
    const ControlOptions combo{.parent = "Frame5", .editable = true};
    QList<ControlSpec> specs = {
        {"Frame4", Kind::Frame, "预算体系明细科目列表", {120, 850, 12060, 3800}, {.parent = "SSTab1", .page = 1}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 260, 10560, 3420}, {.parent = "Frame4"}},
        {"Command27(0)", Kind::Button, "↑", {10800, 600, 1100, 400}, {.parent = "Frame4"}},
        {"Command27(1)", Kind::Button, "↓", {10800, 1140, 1100, 400}, {.parent = "Frame4"}},
        {"Command28", Kind::Button, "保存序号", {10800, 1900, 1100, 400}, {.parent = "Frame4"}},
        {"Frame5", Kind::Frame, "", {120, 4700, 12060, 2860}, {.parent = "SSTab1", .page = 1}},
        {"", Kind::Label, "科目代码", {200, 330, 900, 255}, inFrame5},
        {"Combo3", Kind::Combo, "", {1100, 290, 2700, 300}, combo},
        {"", Kind::Label, "科目名称", {4100, 330, 900, 255}, inFrame5},
        {"Combo4", Kind::Combo, "", {5000, 290, 2700, 300}, combo},
        {"", Kind::Label, "有公式", {8000, 330, 900, 255}, inFrame5},
        {"Combo5", Kind::Combo, "", {8900, 290, 2900, 300}, combo},
        {"", Kind::Label, "数据来源", {200, 790, 900, 255}, inFrame5},
        {"Combo6", Kind::Combo, "", {1100, 750, 2700, 300}, combo},
        {"", Kind::Label, "数据代号", {4100, 790, 900, 255}, inFrame5},
        {"Combo7", Kind::Combo, "", {5000, 750, 2700, 300}, combo},
        {"", Kind::Label, "数据名称", {8000, 790, 900, 255}, inFrame5},
        {"Combo8", Kind::Combo, "", {8900, 750, 2900, 300}, combo},
        {"", Kind::Label, "月度预算", {200, 1250, 900, 255}, inFrame5},
        {"Combo9", Kind::Combo, "", {1100, 1210, 2700, 300}, combo},
        {"", Kind::Label, "起始日期", {4100, 1250, 900, 255}, inFrame5},
        {"Text3(0)", Kind::Text, "", {5000, 1210, 2700, 300}, inFrame5},
        {"", Kind::Label, "备注", {200, 1710, 900, 255}, inFrame5},
        {"Text3(1)", Kind::Text, "", {1100, 1670, 10700, 300}, inFrame5},
        {"Command12", Kind::Button, "新增", {1100, 2260, 1300, 400}, inFrame5},
        {"Command26", Kind::Button, "插入一行", {2500, 2260, 1300, 400}, inFrame5},
        {"Command10", Kind::Button, "确定", {3900, 2260, 1300, 400}, inFrame5},
        {"Command11", Kind::Button, "修改", {5300, 2260, 1300, 400}, inFrame5},
        {"Command9", Kind::Button, "终止项目", {6700, 2260, 1300, 400}, inFrame5},
        {"Command8", Kind::Button, "删除项目", {8100, 2260, 1300, 400}, inFrame5},
        {"Command41", Kind::Button, "会计科目浏览", {9500, 2260, 1600, 400}, inFrame5},
        // The formula tab's list of the same items.
        {"Frame7", Kind::Frame, "体系中已经设置的预算科目", {6240, 1300, 5940, 6200}, {.parent = "SSTab1", .page = 2}},
        {"MSFlexGrid3", Kind::Grid, "", {120, 260, 5700, 5820}, {.parent = "Frame7"}},
    };
    return specs;
}

void Frm预算计划体系设置::SetUpItemTab() {
    grid2_ = Find<FlexGrid>("MSFlexGrid2");
    grid3_ = Find<FlexGrid>("MSFlexGrid3");
    grid2_->SetHeaders({"序", "科目代码", "科目名称", "有公式", "数据来源", "数据代号", "数据名称", "月度预算", "起始日期",
                        "终止日期", "备注", "ID", ""},
                       {500, 1000, 1600, 700, 1000, 900, 1000, 900, 1000, 900, 1200, 0, 0});
    for (int c = 0; c < kItemCols - 1; ++c) {
        grid2_->setColAlignment(c, flexAlignLeftCenter);
        grid2_->setFixedAlignment(c, flexAlignLeftCenter);
    }
    grid2_->setRows(2);
    if (grid3_) {
        grid3_->SetHeaders({"序", "科目代码", "科目名称", ""}, {500, 1000, 2400, 0});
        grid3_->setRows(2);
    }

    Find<QComboBox>("Combo5")->addItems({QStringLiteral("无"), QStringLiteral("有")});
    Find<QComboBox>("Combo6")->addItems({QStringLiteral("支出(报销)管理"), QStringLiteral("收入管理系统")});
    Find<QComboBox>("Combo9")->addItems({QStringLiteral("按月输入"), QStringLiteral("平均分摊")});
    for (const char* name : kItemCombos) {
        auto* box = Find<QComboBox>(name);
        box->setInsertPolicy(QComboBox::NoInsert);
        cmdlYSTX::SetComboValue(box, QString());
    }

    // While something is typed for an item (a new one, at the end or in the blank row of
    // insert-row mode, changes to the item shown, or its formula edited on tab 2) the keys
    // in the item list and in the systems list stay on it; with nothing typed they move
    // as clicks do, in add mode too.
    EditedRecord* record = EditedRecord::Of(grid2_);
    itemAdd_.Bind(this, {.captions = {{"Command12", "新增", "取消新增"}}, .lists = {"MSFlexGrid2", "MSFlexGrid1"}});
    itemInsert_.Bind(this, {.captions = {{"Command26", "插入一行", "取消插入"}},
                            .disabledWhileAdding = {"Command12", "Command11", "Command9", "Command8", "Command27(0)",
                                                    "Command27(1)", "Command28"}});
    // The formula box of tab 2 is the item's second part (see SetUpFormulaTab).
    record->Watch(this, {"Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8", "Combo9", "Text3(0)", "Text3(1)"},
                  kItemFields);

    // The item chosen in the list (a click with any button, the item shown read afresh, or
    // a key) is shown in the fields, and "↑", "↓" and "修改" then act on that item; while
    // something is typed the list asks first.
    grid2_->SetFollower([this](int r) {
        Guard([&] { ShowItem(r); });
    });
    for (const auto& [code, name] : {std::pair{"Combo3", "Combo4"}, {"Combo7", "Combo8"}}) {
        auto* a = Find<QComboBox>(code);
        auto* b = Find<QComboBox>(name);
        connect(a, &QComboBox::currentIndexChanged, this, [this, a, b](int i) { PairCombos(a, b, i); });
        connect(b, &QComboBox::currentIndexChanged, this, [this, a, b](int i) { PairCombos(b, a, i); });
    }
    OnClick("Command27(0)", [this] { Command27_Click(0); });
    OnClick("Command27(1)", [this] { Command27_Click(1); });
    OnClick("Command28", [this] { Command28_Click(); });
    OnClick("Command12", [this] { Command12_Click(); });
    OnClick("Command26", [this] { Command26_Click(); });
    OnClick("Command10", [this] { Command10_Click(); });
    OnClick("Command11", [this] { Command11_Click(); });
    OnClick("Command8", [this] { RemoveSelectedItem(true); });
    OnClick("Command9", [this] { RemoveSelectedItem(false); });
    OnClick("Command41", [this] { Command41_Click(); });
}

// ---- the list ----

void Frm预算计划体系设置::FillGrid2(const QList<BudgetItemData::Item>& items) {
    EndItemModes();
    // No item is shown: what the fields hold is no item's.
    EditedRecord::Of(grid2_)->ShowNone();
    FillItemRows(items);
}

void Frm预算计划体系设置::FillItemRows(const QList<BudgetItemData::Item>& items) {
    itemsRead_.clear();
    for (const BudgetItemData::Item& it : items) itemsRead_.append(it.id);
    grid2_->setRows(grid2_->FixedRows());
    if (grid3_) grid3_->setRows(grid3_->FixedRows());
    if (items.isEmpty()) return;
    grid2_->setRedraw(false);
    if (grid3_) grid3_->setRedraw(false);
    const int first = grid2_->FixedRows();
    grid2_->setRows(first + int(items.size()));
    if (grid3_) grid3_->setRows(first + int(items.size()));
    // The rendering rule in the same pass: the rows are new, so a row's cells are bold
    // exactly when it is a heading, and each text is measured as it is written.
    WidestTexts widest(grid2_->font(), kNote + 1);
    for (int i = 0; i < items.size(); ++i) {
        const int r = first + i;
        const QString number = QString::number(i + 1);
        grid2_->setTextMatrix(r, kNo, number);
        widest.Offer(kNo, number);
        const bool heading = IsHeading(items[i].fields.code);
        WriteItemRow(r, items[i].fields, &widest, heading);
        grid2_->setTextMatrix(r, kKey, QString::number(items[i].id));
        if (heading) HighlightCells(grid2_, r, kCode, kNote);
    }
    WidenColumns(grid2_, widest, kNo, kNote);
    grid2_->setRedraw(true);
    if (grid3_) grid3_->setRedraw(true);
    grid2_->setRow(grid2_->Rows() - 1);
    if (grid3_) grid3_->setRow(grid3_->Rows() - 1);
}

void Frm预算计划体系设置::ReloadItems() {
    const QList<BudgetItemData::Item> items = BudgetItemData::LoadActiveItems(selectedSystemId_);
    const int first = grid2_->FixedRows();
    const bool inserting = itemInsert_.On() && insertRow_ >= first && insertRow_ < grid2_->Rows();
    const qint64 above = inserting && insertRow_ > first ? grid2_->TextMatrix(insertRow_ - 1, kKey).toLongLong() : 0;
    FillItemRows(items);
    if (grid3_) FormatGrid3();
    if (inserting) {
        const int aboveRow = above ? RowOfItem(above) : -1;
        const int row = !above ? first : aboveRow >= 0 ? aboveRow + 1 : qMin(insertRow_, grid2_->Rows());
        grid2_->AddItem(QString(), row);
        grid2_->setRow(row);
        insertRow_ = row;
        grid2_->StartNewRecord(row);
        return;
    }
    if (selectedItemId_ < 1) return;
    if (const int row = RowOfItem(selectedItemId_); row >= 0) {
        grid2_->MoveEditedRow(row);
        SelectRow(grid2_, row, true);
        return;
    }
    // The item shown is no longer listed: the fields show none.
    ClearItemFields();
    selectedItemId_ = 0;
    Header(8)->clear();
    Header(9)->clear();
    EnableFormulaButtons();
    EditedRecord::Of(grid2_)->ShowNone();
}

// Highlights the heading rows among rows firstRow…lastRow (highlighting is only ever
// added: a cell keeps its colours until its row goes) and widens the columns.
void Frm预算计划体系设置::RenderItemRows(int firstRow, int lastRow) {
    for (int r = firstRow; r <= lastRow; ++r)
        if (IsHeading(grid2_->TextMatrix(r, kCode))) HighlightCells(grid2_, r, kCode, kNote);
    GrowColumnsMeasured(grid2_, firstRow, lastRow, kNo, kNote);
}

// Columns 1 to 8 and 10 of a list row (and 1 and 2 of the formula tab's row) from the
// values of a save. Each text written to the list is offered to widest when given,
// in bold for a heading row.
void Frm预算计划体系设置::WriteItemRow(int row, const BudgetItemData::ItemInput& in, WidestTexts* widest,
                                    bool heading) {
    const QString name = Indented(in.code, in.name);
    const QString cells[] = {in.code,     name,        in.hasFormula ? QStringLiteral("是") : QStringLiteral("否"),
                             in.source,   in.dataCode, in.dataName,
                             in.monthly,  in.start};
    for (int c = kCode; c <= kStart; ++c) grid2_->setTextMatrix(row, c, cells[c - kCode]);
    grid2_->setTextMatrix(row, kNote, in.note);
    if (widest) {
        for (int c = kCode; c <= kStart; ++c) widest->Offer(c, cells[c - kCode], heading);
        widest->Offer(kNote, in.note, heading);
    }
    if (grid3_ && row < grid3_->Rows()) {
        grid3_->setTextMatrix(row, kListNo, grid2_->TextMatrix(row, kNo));
        grid3_->setTextMatrix(row, kListCode, in.code);
        grid3_->setTextMatrix(row, kListName, name);
    }
}

void Frm预算计划体系设置::NumberItemRows() {
    for (int r = grid2_->FixedRows(); r < grid2_->Rows(); ++r) {
        const QString n = QString::number(r - grid2_->FixedRows() + 1);
        grid2_->setTextMatrix(r, kNo, n);
        if (grid3_ && r < grid3_->Rows()) grid3_->setTextMatrix(r, kListNo, n);
    }
}

QList<qint64> Frm预算计划体系设置::ShownItemIds() const {
    QList<qint64> ids;
    ids.reserve(grid2_->Rows());
    for (int r = grid2_->FixedRows(); r < grid2_->Rows(); ++r) ids.append(grid2_->TextMatrix(r, kKey).toLongLong());
    return ids;
}

int Frm预算计划体系设置::RowOfItem(qint64 id) const {
    const QString key = QString::number(id);
    for (int r = grid2_->FixedRows(); r < grid2_->Rows(); ++r)
        if (grid2_->TextMatrix(r, kKey) == key) return r;
    return -1;
}

// ---- selecting an item ----

std::optional<Frm预算计划体系设置::ItemView> Frm预算计划体系设置::ReadItem(int row) const {
    if (row < grid2_->FixedRows() || row >= grid2_->Rows() || grid2_->TextMatrix(row, kCode).isEmpty()) return {};
    const qint64 id = grid2_->TextMatrix(row, kKey).toLongLong();
    if (id <= 0) return {};
    // The item as stored now, so that what another changed since the list was read shows
    // before the user edits it.
    ItemView view{id, BudgetItemData::Formula(id), std::nullopt};
    if (const QList<BudgetItemData::Item> stored = BudgetItemData::LoadItems(selectedSystemId_, id); !stored.isEmpty())
        view.stored = stored.first().fields;
    return view;
}

void Frm预算计划体系设置::ShowItem(int row) {
    if (const std::optional<ItemView> item = ReadItem(row)) ShowItem(row, *item);
}

void Frm预算计划体系设置::ShowItem(int row, const ItemView& item) {
    FillSubjectCombos();
    // The row takes the item as stored now when another changed it since the list was
    // read, as a save writes it; a save then writes over that. (In insert-row mode the
    // row shows the item as listed: nothing can be saved there.)
    if (item.stored && !itemInsert_.On()) {
        const BudgetItemData::ItemInput listed = ListedItem(row);
        const BudgetItemData::ItemInput& now = *item.stored;
        if (now.hasFormula != listed.hasFormula || now.code != listed.code || now.name.trimmed() != listed.name ||
            now.source != listed.source || now.dataCode != listed.dataCode || now.dataName != listed.dataName ||
            now.monthly != listed.monthly || now.start != listed.start || now.note != listed.note) {
            WriteItemRow(row, now);
            RenderItemRows(row, row);
        }
    }
    selectedItemId_ = item.id;
    DataToText3(row);
    Header(8)->setText(grid2_->TextMatrix(row, kCode));
    Header(9)->setText(grid2_->TextMatrix(row, kName));
    SelectRow(grid2_, row, true);
    if (QWidget* formula = FindControl(this, QStringLiteral("Text4"))) SetBoxText(formula, item.formula);
    formulaRead_ = item.formula;
    EnableFormulaButtons();
    itemAdd_.Set(false);
}

bool Frm预算计划体系设置::GoToItem(int row, const std::optional<ItemView>& item) {
    if (!EditedRecord::Of(grid2_)->MayDrop()) return false;
    grid2_->setRow(row);
    grid2_->scrollTo(grid2_->model()->index(row, 0));
    if (item) ShowItem(row, *item);
    return true;
}

void Frm预算计划体系设置::ClearItemFields() {
    grid2_->ClearEditedRow();
    Find<QLineEdit>(T3(0))->clear();
    Find<QLineEdit>(T3(1))->clear();
    pairing_ = true;
    for (const char* name : kItemCombos) cmdlYSTX::SetComboValue(Find<QComboBox>(name), QString());
    pairing_ = false;
}

// The stored values of the item of row r, each shown as it is stored: code and name
// are not paired here, so that a name that two subjects share does not change the
// item's code. Row r becomes the row whose item the fields show.
void Frm预算计划体系设置::DataToText3(int r) {
    ClearItemFields();
    grid2_->SetEditedRow(r);
    const QString code = grid2_->TextMatrix(r, kCode);
    Find<QLineEdit>(T3(0))->setText(grid2_->TextMatrix(r, kStart));
    Find<QLineEdit>(T3(1))->setText(grid2_->TextMatrix(r, kNote));
    pairing_ = true;
    const QList<QPair<const char*, QString>> stored = {
        {"Combo3", code},
        {"Combo4", Unindented(code, grid2_->TextMatrix(r, kName))},
        {"Combo6", grid2_->TextMatrix(r, kSource)},
        {"Combo7", grid2_->TextMatrix(r, kDataCode)},
        {"Combo8", grid2_->TextMatrix(r, kDataName)},
        {"Combo9", grid2_->TextMatrix(r, kMonthly)},
    };
    for (const auto& [box, text] : stored) ShowStored(Find<QComboBox>(box), text);
    Find<QComboBox>("Combo5")->setCurrentIndex(grid2_->TextMatrix(r, kHasFormula) == QStringLiteral("是") ? 1 : 0);
    pairing_ = false;
}

void Frm预算计划体系设置::FillSubjectCombos() {
    if (!subjectsFilled_) ShowSubjects(ReadSubjects());
}

// Every subject in use, its code and its name, in the order of their keys: entry n of one
// list belongs to entry n of the other.
QList<QStringList> Frm预算计划体系设置::ReadSubjects() { return BudgetItemData::LoadSubjects(); }

// Read when the tab is shown, when a new item is begun and after a save refused for its
// subject; a read that failed left the boxes as they were. The boxes keep the code and
// name they show (typed ones too).
void Frm预算计划体系设置::ShowSubjects(const QList<QStringList>& values) {
    QComboBox* boxes[] = {Find<QComboBox>("Combo3"), Find<QComboBox>("Combo4")};
    const QString texts[] = {boxes[0]->currentText(), boxes[1]->currentText()};
    for (int i = 0; i < 2; ++i) FillEntries(boxes[i], values.value(i));
    subjectsFilled_ = true;
    pairing_ = true;
    for (int i = 0; i < 2; ++i)
        if (boxes[i]->currentText() != texts[i]) ShowStored(boxes[i], texts[i]);
    pairing_ = false;
}

// Choosing an entry of a code box chooses the name at the same place, and back: for the
// user, as if chosen there too. The user's choice reaches here outside any handler of
// the frame: the pairing is a fill of its own, in which the partner's entry counts as
// the user's.
void Frm预算计划体系设置::PairCombos(QComboBox* chosen, QComboBox* partner, int index) {
    if (pairing_ || index < 0 || chosen->currentText().isEmpty() || index >= partner->count()) return;
    const EditedRecord::Filling filling;
    pairing_ = true;
    EditedRecord::Of(grid2_)->UserChanges(partner, [&] { partner->setCurrentIndex(index); });
    pairing_ = false;
}

// ---- order ----

// Moves the item the fields show one row up or down; it stays shown. What was typed for
// it stays in the fields (the item moved is the same item).
void Frm预算计划体系设置::Command27_Click(int index) {
    const int row = grid2_->EditedRow();
    const int first = grid2_->FixedRows();
    if (row < first || row >= grid2_->Rows()) return;
    const int other = index == 0 ? row - 1 : row + 1;
    const bool typed = EditedRecord::Of(grid2_)->IsTyped();
    if (other < first || other >= grid2_->Rows()) {
        if (!typed) ShowItem(row);
        return;
    }
    // Read before the rows change places: the item is shown again as stored.
    const std::optional<ItemView> item = typed ? std::nullopt : ReadItem(row);
    SwapRows(grid2_, row, other, kItemCols);
    if (grid3_ && qMax(row, other) < grid3_->Rows()) SwapRows(grid3_, row, other, kListName + 1);
    grid2_->MoveEditedRow(other);
    SelectRow(grid2_, other, true);
    if (item) ShowItem(other, *item);
    ShowRow(grid2_, other);
}

// Stores the user's moves over the order as stored. When another moved items since the
// list was read, nothing is stored: it is said and the list read again as stored (the
// moves waiting are dropped, the item shown and what is typed for it stay).
void Frm预算计划体系设置::Command28_Click() {
    if (selectedSystemId_ < 1 || grid2_->Rows() <= grid2_->FixedRows()) return;
    const BudgetItemData::OrderSave saved = BudgetItemData::SaveOrder(selectedSystemId_, itemsRead_, ShownItemIds());
    if (saved.changedMeanwhile) {
        SayChangedMeanwhile(kTitle);
        ReloadItems();
        return;
    }
    NumberItemRows();
    ApplyPlaces(saved.places);
    itemsRead_ = ShownItemIds();
    // Items another added, removed or moved meanwhile show as stored.
    if (saved.listChanged) GuardedAfterWrite(errorBox, QStringLiteral("序号已保存。"), [this] { ReloadItems(); });
}

void Frm预算计划体系设置::ApplyPlaces(const BudgetItemData::Places& places) {
    if (places.isEmpty()) return;
    formulaRead_ = BudgetFormula::Renumber(formulaRead_, places);
    if (QWidget* formula = FindControl(this, QStringLiteral("Text4")))
        SetBoxText(formula, BudgetFormula::Renumber(BoxText(formula), places));
    KeepProfitFormula(BudgetFormula::Renumber(profitFormula_, places));
}

void Frm预算计划体系设置::ReadItemsAgain() {
    const QList<qint64> before = ItemsByPlace();
    ReloadItems();
    ApplyPlaces(BudgetFormula::PlacesMoved(before, ItemsByPlace()));
}

QList<qint64> Frm预算计划体系设置::ItemsByPlace() const {
    QMap<int, qint64> byPlace;
    for (int r = grid2_->FixedRows(); r < grid2_->Rows(); ++r)
        if (const qint64 id = grid2_->TextMatrix(r, kKey).toLongLong(); id > 0)
            byPlace.insert(grid2_->TextMatrix(r, kNo).toInt(), id);
    return byPlace.values();
}

// ---- editing ----

bool Frm预算计划体系设置::CheckItemInput() {
    auto refuse = [](const QString& text, QWidget* box) {
        MsgBox(text, vbInformation, kTitle);
        box->setFocus();
        return false;
    };
    auto* code = Find<QComboBox>("Combo3");
    if (code->currentText().trimmed().isEmpty()) return refuse(QStringLiteral("请输入科目代码！"), code);
    auto* name = Find<QComboBox>("Combo4");
    if (name->currentText().trimmed().isEmpty()) return refuse(QStringLiteral("请输入科目名称！"), name);
    auto* start = Find<QLineEdit>(T3(0));
    const QString date = start->text().trimmed();
    if (!date.isEmpty() && !ReadDate(date).isValid()) return refuse(QStringLiteral("请输入日期格式！"), start);
    return true;
}

BudgetItemData::ItemInput Frm预算计划体系设置::ListedItem(int row) const {
    BudgetItemData::ItemInput in;
    in.code = grid2_->TextMatrix(row, kCode);
    in.name = grid2_->TextMatrix(row, kName).trimmed();
    in.hasFormula = grid2_->TextMatrix(row, kHasFormula) == QStringLiteral("是");
    in.source = grid2_->TextMatrix(row, kSource);
    in.dataCode = grid2_->TextMatrix(row, kDataCode);
    in.dataName = grid2_->TextMatrix(row, kDataName);
    in.monthly = grid2_->TextMatrix(row, kMonthly);
    in.start = grid2_->TextMatrix(row, kStart);
    in.note = grid2_->TextMatrix(row, kNote);
    return in;
}

BudgetItemData::ItemInput Frm预算计划体系设置::ItemFields(bool newItem) const {
    auto text = [this](const char* box) { return Find<QComboBox>(box)->currentText(); };
    BudgetItemData::ItemInput in;
    in.hasFormula = text("Combo5") == QStringLiteral("有");
    in.code = text("Combo3");
    in.name = text("Combo4");
    in.source = text("Combo6");
    in.dataCode = text("Combo7");
    in.dataName = text("Combo8");
    in.monthly = text("Combo9");
    in.start = Find<QLineEdit>(T3(0))->text().trimmed();
    if (newItem && in.start.isEmpty()) in.start = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    in.note = Find<QLineEdit>(T3(1))->text().trimmed();
    return in;
}

void Frm预算计划体系设置::EndItemModes() {
    insertRow_ = -1;
    itemInsert_.Set(false);
    itemAdd_.Set(false);
}

void Frm预算计划体系设置::Command12_Click() {
    if (selectedSystemId_ == 0) return;
    // 新增 empties the fields: changes typed to the item shown are asked for.
    if (!itemAdd_.On() && !EditedRecord::Of(grid2_)->MayDrop()) return;
    // The subjects offered for the new item are those stored now.
    const std::optional<QList<QStringList>> subjects = itemAdd_.On() ? std::nullopt : std::optional(ReadSubjects());
    if (subjects) ShowSubjects(*subjects);
    selectedItemId_ = 0;
    ClearItemFields();
    // 取消新增 shows the item the list marks again as stored; with none marked the fields
    // are emptied and show no item.
    if (itemAdd_.On()) itemAdd_.Cancel();
    else itemAdd_.Set(true);
    Find<QComboBox>("Combo3")->setFocus();
}

void Frm预算计划体系设置::Command26_Click() {
    if (grid2_->Rows() - grid2_->FixedRows() < 2) return;
    if (!itemInsert_.On()) {
        // The fields are emptied for the new item: what was typed (for the item shown or a
        // new one) is asked for.
        if (!EditedRecord::Of(grid2_)->MayDrop()) return;
        // The subjects offered for the new item are those stored now.
        ShowSubjects(ReadSubjects());
        const int row = qMax(grid2_->Row(), grid2_->FixedRows());
        grid2_->AddItem(QString(), row);
        grid2_->setRow(row);
        insertRow_ = row;
        selectedItemId_ = 0;
        ClearItemFields();
        // The new item is typed into the blank row: the list stays on it.
        grid2_->StartNewRecord(row);
        itemAdd_.Set(true);
        itemInsert_.Set(true);
        Find<QComboBox>("Combo3")->setFocus();
        return;
    }
    // Cancel: the blank row goes, and the item now in its place (the last one when it
    // was last) is selected; that item is read before the row goes.
    const int row = insertRow_;
    const bool blank = row >= grid2_->FixedRows() && row < grid2_->Rows() && grid2_->TextMatrix(row, kKey).isEmpty();
    const int next = !blank ? grid2_->Row() : row + 1 < grid2_->Rows() ? row + 1 : row - 1;
    const std::optional<ItemView> item = ReadItem(next);
    EndItemModes();
    EditedRecord::Of(grid2_)->ShowNone();
    if (blank) {
        grid2_->RemoveItem(row);
        if (grid2_->Rows() > grid2_->FixedRows()) grid2_->setRow(qMin(row, grid2_->Rows() - 1));
    }
    if (item) ShowItem(grid2_->Row(), *item);
}

void Frm预算计划体系设置::Command10_Click() {
    if (!itemAdd_.On() || selectedItemId_ > 0 || selectedSystemId_ < 1) return;
    if (!CheckItemInput()) return;
    const BudgetItemData::ItemInput in = ItemFields(true);
    const bool inserting = itemInsert_.On() && insertRow_ >= grid2_->FixedRows();
    QList<qint64> order = ShownItemIds();
    if (!inserting) order.append(0);
    const std::optional<BudgetItemData::Inserted> saved = Data().InsertYSJHTXInfo(selectedSystemId_, in, itemsRead_, order);
    if (!saved) return;
    // The system went meanwhile: nothing written, the item typed stays.
    if (saved->systemGone) return SystemGone();
    // The subject was removed or ended meanwhile (said): nothing written, the item typed
    // stays and the subject boxes list the subjects in use now.
    if (saved->subjectGone) return ShowSubjects(ReadSubjects());
    // Rows moved here wait to be stored while another moved items: nothing written; said,
    // and the list read again as stored, the item typed staying (in its blank row after
    // the item it followed).
    if (saved->changedMeanwhile) {
        SayChangedMeanwhile(kTitle);
        ReloadItems();
        return;
    }

    int row = insertRow_;
    if (inserting) {
        EndItemModes();
    } else {
        row = grid2_->Rows();
        grid2_->setRows(row + 1);
    }
    grid2_->setRow(row);
    grid2_->setTextMatrix(row, kKey, QString::number(saved->id));
    if (grid3_) {
        grid3_->setRows(grid2_->Rows());
        for (int r = grid3_->FixedRows(); r < grid3_->Rows(); ++r) {
            grid3_->setTextMatrix(r, kListCode, grid2_->TextMatrix(r, kCode));
            grid3_->setTextMatrix(r, kListName, grid2_->TextMatrix(r, kName));
        }
    }
    WriteItemRow(row, in);
    NumberItemRows();
    RenderItemRows(row, row);
    if (grid3_) {
        grid3_->setColWidth(kListCode, grid2_->ColWidth(kCode));
        grid3_->setColWidth(kListName, grid2_->ColWidth(kName));
    }
    ApplyPlaces(saved->places);
    ClearItemFields();
    // The new item is not selected: the fields show none.
    itemAdd_.Set(false);
    EditedRecord::Of(grid2_)->ShowNone();
    itemsRead_ = ShownItemIds();
    // Items another added, removed or moved meanwhile show as stored.
    if (saved->listChanged) GuardedAfterWrite(errorBox, QStringLiteral("预算项目已保存。"), [this] { ReloadItems(); });
}

void Frm预算计划体系设置::Command11_Click() {
    if (selectedItemId_ < 1) return;
    if (!CheckItemInput()) return;
    const BudgetItemData::ItemInput in = ItemFields(false);
    const int row = RowOfItem(selectedItemId_);
    if (row < 0) return;
    // Only what the user changed from the item as listed is written.
    const std::optional<BudgetItemData::SaveResult> saved = Data().UpdateYSJHTXInfo(selectedItemId_, ListedItem(row), in);
    if (saved == BudgetItemData::SaveResult::SubjectGone) return ShowSubjects(ReadSubjects());
    if (saved != BudgetItemData::SaveResult::Saved) return;
    WriteItemRow(row, in);
    RenderItemRows(row, row);
    Header(8)->setText(in.code);
    Header(9)->setText(in.name);
    EditedRecord::Of(grid2_)->ClearTyped(kItemFields);
    if (grid3_ && row < grid3_->Rows()) {
        grid3_->setRow(row);
        if (IsHeading(in.code)) HighlightCells(grid3_, row, kListCode, kListName);
        GrowColumnsMeasured(grid3_, row, row, kListNo, kListName);
    }
    // The row and the fields then show the item as stored, fields another changed
    // meanwhile included (a formula typed on tab 2 keeps the fields as they are).
    const qint64 id = selectedItemId_;
    GuardedAfterWrite(errorBox, QStringLiteral("预算项目已保存。"), [&] {
        const QList<BudgetItemData::Item> stored = BudgetItemData::LoadItems(selectedSystemId_, id);
        if (stored.isEmpty()) return;
        WriteItemRow(row, stored.first().fields);
        RenderItemRows(row, row);
        if (!EditedRecord::Of(grid2_)->IsTyped(kItemFormula)) DataToText3(row);
    });
}

void Frm预算计划体系设置::RemoveSelectedItem(bool deleting) {
    if (selectedItemId_ < 1) return;
    // The item as its row lists it: one another changed meanwhile is neither deleted nor
    // ended; that is said, and with nothing typed the item is shown as stored now.
    const int listedRow = RowOfItem(selectedItemId_);
    std::optional<BudgetItemData::ItemInput> listed;
    if (listedRow >= 0) listed = ListedItem(listedRow);
    const BudgetItemData::ItemInput* read = listed ? &*listed : nullptr;
    const std::optional<BudgetItemData::Places> places =
        deleting ? Data().DeleteYSJHTX(selectedItemId_, read) : Data().StopYSJHTX(selectedItemId_, read);
    if (!places) {
        if (listedRow >= 0 && !EditedRecord::Of(grid2_)->IsTyped()) ShowItem(listedRow);
        return;
    }
    itemsRead_.removeAll(selectedItemId_);
    const int row = RowOfItem(selectedItemId_);
    if (row >= 0) {
        for (FlexGrid* g : {grid2_, grid3_}) {
            if (!g || row >= g->Rows()) continue;
            if (g->Rows() - g->FixedRows() <= 1) g->setRows(g->FixedRows());
            else g->RemoveItem(row);
            SelectRow(g, g->Row(), false);
        }
        NumberItemRows();
    }
    for (const QString& name : {T3(0), T3(1), QStringLiteral("Text2(8)"), QStringLiteral("Text2(9)")})
        Find<QLineEdit>(name)->clear();
    ClearItemFields();
    selectedItemId_ = 0;
    ApplyPlaces(*places);
    EditedRecord::Of(grid2_)->ShowNone();
}

void Frm预算计划体系设置::Command41_Click() {
    frm会计科目浏览::Open({.caller = this, .mode = PickMode::Browse, .modal = true});
}
