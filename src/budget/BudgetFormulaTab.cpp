// Tab 2 of the budget plan screen: the formula of the selected detail item, composed
// with a keypad and with clicks on other items of the system, checked and stored; and
// the expansion of the system's profit or expense total item.
//
// The formula box takes no typing: every edit is made at its caret or selection by the
// buttons (which never take the focus, so the caret and selection stay) and by clicks
// in the tab's item list MSFlexGrid3, which insert a reference "R<n>E" to the item in
// row n. References name items by their place in the stored order.
#include "budget/Frm预算计划体系设置.h"

#include "budget/BudgetFormulaData.h"
#include "common/Action.h"
#include "budget/BudgetHelpers.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/LeadingNumber.h"
#include "common/WidestTexts.h"

#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {
const QString kTitle = QStringLiteral("系统提示");
const char* const kKeypad[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "(", ")", "+", "-", "*", "/"};
// Columns of the item lists.
enum { kNo = 0, kCode = 1, kName = 2 };

QString Keypad(int i) { return QStringLiteral("Command13(%1)").arg(i); }

// Runs a callback for chosen events of a control before the control handles them;
// the callback returns true to swallow the event.
class EventHook : public QObject {
public:
    EventHook(QObject* parent, std::function<bool(QEvent*)> hook) : QObject(parent), hook_(std::move(hook)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override { return hook_(event); }

private:
    std::function<bool(QEvent*)> hook_;
};
}

QList<ControlSpec> Frm预算计划体系设置::FormulaTabControls() {
    const ControlOptions page{.parent = "SSTab1", .page = 2};
    QList<ControlSpec> specs = {
        {"Text9", Kind::Text, "1", {6300, 920, 700, 300}, page},
        {"Command42(0)", Kind::Button, "↑", {7100, 900, 500, 340}, page},
        {"Command42(1)", Kind::Button, "↓", {7650, 900, 500, 340}, page},
        {"", Kind::Label, "计算公式", {200, 1420, 1200, 255}, page},
        {"Text4", Kind::Text, "", {200, 1700, 5900, 360}, page},
    };
    // The keypad: four rows of keys, the editing buttons at their right.
    const int layout[4][4] = {{6, 7, 8, 16}, {3, 4, 5, 15}, {0, 1, 2, 14}, {9, 10, 13, -1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (layout[r][c] >= 0)
                specs << ControlSpec(Keypad(layout[r][c]), Kind::Button, QString::fromUtf8(kKeypad[layout[r][c]]),
                                     {200 + c * 760, 2260 + r * 540, 700, 460}, page);
    specs << ControlSpec(Keypad(11), Kind::Button, "(", {3240, 2260, 700, 460}, page);
    specs << ControlSpec(Keypad(12), Kind::Button, ")", {3240, 2800, 700, 460}, page);
    specs << ControlSpec("Command14", Kind::Button, "back", {4000, 2260, 1000, 460}, page);
    specs << ControlSpec("Command15", Kind::Button, "del", {4000, 2800, 1000, 460}, page);
    specs << ControlSpec("Command29(0)", Kind::Button, "←", {3240, 3340, 700, 460}, page);
    specs << ControlSpec("Command29(1)", Kind::Button, "→", {4000, 3340, 1000, 460}, page);
    specs << ControlSpec("Command30", Kind::Button, "清除公式", {2480, 3880, 1260, 460}, page);
    specs << ControlSpec("Command31", Kind::Button, "保存公式", {3840, 3880, 1260, 460}, page);
    specs << ControlSpec("", Kind::Label, "请输入利润或费用合计科目", {200, 4800, 3000, 255}, page);
    specs << ControlSpec("Text10", Kind::Text, "", {200, 5100, 2000, 300}, page);
    specs << ControlSpec("Command43(0)", Kind::Button, "解析计算公式", {2300, 5060, 1600, 400}, page);
    specs << ControlSpec("Command43(1)", Kind::Button, "查看计算公式", {4000, 5060, 1600, 400}, page);
    return specs;
}

void Frm预算计划体系设置::SetUpFormulaTab() {
    formula_ = Find<QLineEdit>("Text4");
    formula_->setReadOnly(true);
    // The buttons leave the focus, and with it the caret and selection, in the box.
    for (int i = 0; i < 17; ++i) Find<QPushButton>(Keypad(i))->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 17; ++i) formulaButtons_ << FindControl(this, Keypad(i));
    for (const char* name : {"Command14", "Command15", "Command29(0)", "Command29(1)", "Command30", "Command31"})
        formulaButtons_ << FindControl(this, QString::fromUtf8(name));
    for (const char* name : {"Command14", "Command15", "Command29(0)", "Command29(1)", "Command30", "Command31"})
        Find<QPushButton>(name)->setFocusPolicy(Qt::NoFocus);

    // The box loses its selection when it loses the focus; the editing state is kept
    // from the last moment the box was in use.
    auto follow = [this] {
        if (!trackFormula_) return;
        const QString text = formula_->text();
        if (formula_->hasSelectedText())
            formulaState_ = {text, formula_->selectionStart(), int(formula_->selectedText().size())};
        else
            formulaState_ = {text, formula_->cursorPosition(), 0};
    };
    connect(formula_, &QLineEdit::cursorPositionChanged, this, follow);
    connect(formula_, &QLineEdit::selectionChanged, this, follow);
    connect(formula_, &QLineEdit::textChanged, this, [this] {
        // A text put in by the screen: the caret stands at its end.
        formulaState_ = {formula_->text(), int(formula_->text().size()), 0};
    });
    formula_->installEventFilter(new EventHook(formula_, [this](QEvent* e) {
        switch (e->type()) {
        case QEvent::FocusOut: trackFormula_ = false; break;
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress: trackFormula_ = true; break;
        case QEvent::MouseButtonRelease:
            // The click selects its token once the box has placed the caret.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                RunLater(formula_, [this] { Text4_Click(); });
            break;
        default: break;
        }
        return false;
    }));

    // The row number takes digits, "-" and Backspace; Enter jumps to the row.
    auto* rowBox = Find<QLineEdit>("Text9");
    rowBox->installEventFilter(new EventHook(rowBox, [this](QEvent* e) {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Guard([this] { Text9_Enter(); });
                return true;
            }
            const QString text = k->text();
            if (text.isEmpty() || k->key() == Qt::Key_Backspace || text.at(0).unicode() < 0x20 ||
                text.at(0).unicode() == 0x7f)
                return false;
            return NumericKey(text.at(0).unicode()) == 0;
        }
        if (e->type() == QEvent::InputMethod) {
            for (QChar ch : static_cast<QInputMethodEvent*>(e)->commitString())
                if (NumericKey(ch.unicode()) == 0) return true;
        }
        return false;
    }));

    for (int i = 0; i < 17; ++i) OnClick(qPrintable(Keypad(i)), [this, i] { Command13_Click(i); });
    OnClick("Command14", [this] { Command14_Click(); });
    OnClick("Command15", [this] { Command15_Click(); });
    OnClick("Command29(0)", [this] { Command29_Click(0); });
    OnClick("Command29(1)", [this] { Command29_Click(1); });
    OnClick("Command30", [this] { Command30_Click(); });
    OnClick("Command31", [this] { Command31_Click(); });
    OnEvent(grid3_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid3_Click(); });
    OnClick("Command42(0)", [this] { Command42_Click(0); });
    OnClick("Command42(1)", [this] { Command42_Click(1); });
    OnClick("Command43(0)", [this] { Command43_Click(0); });
    OnClick("Command43(1)", [this] { Command43_Click(1); });
    // The formula is a part of the item shown, stored by "保存公式"; the profit total's
    // code is a part of the system, stored by "解析计算公式": typed, each holds its
    // record's lists until it is stored.
    EditedRecord::Of(grid2_)->Watch({formula_}, kItemFormula);
    EditedRecord::Of(grid_)->Watch(this, {"Text10"}, kSystemProfit);
}

// ---- the formula box ----

BudgetFormulaEdit::State Frm预算计划体系设置::FormulaState() const {
    BudgetFormulaEdit::State s = formulaState_;
    if (s.text != formula_->text()) s = {formula_->text(), int(formula_->text().size()), 0};
    return s;
}

// A formula changed by the buttons is typed for the item shown (only a shown item's
// formula can be stored).
void Frm预算计划体系设置::SetFormulaText(const QString& text) {
    if (formula_->text() == text) return;
    if (selectedItemId_ > 0) EditedRecord::Of(grid2_)->UserChanges(formula_, [&] { formula_->setText(text); });
    else formula_->setText(text);
}

// The editing buttons show their result here.
void Frm预算计划体系设置::ShowFormulaState(const BudgetFormulaEdit::State& s) {
    trackFormula_ = false;
    SetFormulaText(s.text);
    if (s.length > 0) formula_->setSelection(s.caret, s.length);
    else {
        formula_->deselect();
        formula_->setCursorPosition(s.caret);
    }
    formulaState_ = s;
    formula_->setFocus();
    trackFormula_ = true;
}

void Frm预算计划体系设置::Text4_Click() {
    const BudgetFormulaEdit::State before = FormulaState();
    const BudgetFormulaEdit::State after = BudgetFormulaEdit::SelectToken(before);
    if (after != before) ShowFormulaState(after);
}

void Frm预算计划体系设置::Command13_Click(int index) {
    ShowFormulaState(BudgetFormulaEdit::Insert(FormulaState(), QString::fromUtf8(kKeypad[index])));
}

void Frm预算计划体系设置::Command14_Click() { ShowFormulaState(BudgetFormulaEdit::BackStep(FormulaState())); }
void Frm预算计划体系设置::Command15_Click() { ShowFormulaState(BudgetFormulaEdit::DeleteForward(FormulaState())); }

void Frm预算计划体系设置::Command29_Click(int index) {
    const BudgetFormulaEdit::State s = FormulaState();
    ShowFormulaState(index == 0 ? BudgetFormulaEdit::Previous(s) : BudgetFormulaEdit::Next(s));
}

void Frm预算计划体系设置::Command30_Click() { SetFormulaText(QString()); }

// Checks the formula; one that passes is stored as the selected item's formula, over the
// formula read and the list its references were picked from. When another moved items
// meanwhile, the list is read again and the formulas shown follow their items; a refusal
// (another changed the formula, or a reference would name another item as stored) keeps
// what is typed.
void Frm预算计划体系设置::Command31_Click() {
    const QString text = formula_->text();
    const QString trimmed = text.trimmed();
    const BudgetFormula::Problem problem = BudgetFormula::Check(text);
    if (!problem.ok()) {
        MsgBox(problem.message, vbInformation, kTitle);
    } else if (selectedItemId_ > 0) {
        const std::optional<BudgetItemData::FormulaSave> saved =
            Data().InsertFormula(selectedItemId_, formulaRead_, trimmed, ItemsByPlace());
        if (saved && saved->result == BudgetItemData::SaveResult::Saved) {
            formulaRead_ = trimmed;
            EditedRecord::Of(grid2_)->ClearTyped(kItemFormula);
            MsgBox(QStringLiteral("数据已保存！"), vbInformation, kTitle);
            if (saved->orderChanged) GuardedAfterWrite(errorBox, QStringLiteral("数据已保存！"), [this] { ReadItemsAgain(); });
        } else if (saved && saved->result == BudgetItemData::SaveResult::ChangedMeanwhile && saved->orderChanged) {
            ReadItemsAgain();
        }
    }
    const QString shown = formula_->text();
    ShowFormulaState({shown, int(shown.trimmed().size()), 0});
}

// ---- the item list of the tab ----

bool Frm预算计划体系设置::ItemOrderUnsaved() const {
    for (int r = grid2_->FixedRows(); r < grid2_->Rows(); ++r)
        if (grid2_->TextMatrix(r, kNo) != QString::number(r - grid2_->FixedRows() + 1)) return true;
    return false;
}

// A click on another item inserts a reference to it at the caret.
void Frm预算计划体系设置::MSFlexGrid3_Click() {
    const int first = grid3_->FixedRows();
    const int row = grid3_->MouseRow();
    if (grid3_->Rows() <= first || row < first || row >= grid3_->Rows()) return;
    const QString code = grid3_->TextMatrix(row, kCode);
    const QString editing = Header(8)->text();
    if (code.isEmpty() || editing.isEmpty() || code == editing) return;
    if (itemInsert_.On()) {
        MsgBox(QStringLiteral("正在插入预算科目，请先保存或取消插入，再引用科目！"), vbInformation, kTitle);
        return;
    }
    if (ItemOrderUnsaved()) {
        MsgBox(QStringLiteral("预算科目的顺序已调整但还没有保存，请先在明细科目页“保存序号”，再引用科目！"), vbInformation,
               kTitle);
        return;
    }
    const QString reference = QStringLiteral("R%1E").arg(row - first + 1);
    ShowFormulaState(BudgetFormulaEdit::SelectToken(BudgetFormulaEdit::Insert(FormulaState(), reference)));
    const QAbstractItemModel* m = grid3_->model();
    grid3_->selectionModel()->select(QItemSelection(m->index(row, 0), m->index(row, grid3_->Cols() - 1)),
                                     QItemSelectionModel::ClearAndSelect);
}

void Frm预算计划体系设置::FormatGrid3() {
    const int first = grid3_->FixedRows();
    if (grid3_->Rows() <= first) return;
    // One pass over the rows, redrawn once at the end; a cell is measured in bold when
    // it is bold by now.
    grid3_->setRedraw(false);
    WidestTexts widest(grid3_->font(), kName + 1);
    for (int r = first; r < grid3_->Rows(); ++r) {
        const QString code = grid3_->TextMatrix(r, kCode);
        if (IsHeadingCode(code) && !code.isEmpty()) HighlightCells(grid3_, r, kCode, kName);
        widest.Offer(kNo, grid3_->TextMatrix(r, kNo), grid3_->CellFontBold(r, kNo));
        widest.Offer(kCode, code, grid3_->CellFontBold(r, kCode));
        widest.Offer(kName, grid3_->TextMatrix(r, kName), grid3_->CellFontBold(r, kName));
    }
    WidenColumns(grid3_, widest, kNo, kName);
    grid3_->setRedraw(true);
}

void Frm预算计划体系设置::EnableFormulaButtons() {
    const bool on = !Header(8)->text().isEmpty();
    for (QWidget* button : formulaButtons_) button->setEnabled(on);
}

// ---- moving from item to item ----

// The moves from item to item show another item in the fields: it is read first, then
// what was typed for the item shown or a new one (on tab 1, or its formula here) is
// asked for; 取消, or a read that fails, leaves everything as it was.
void Frm预算计划体系设置::Text9_Enter() {
    const int row = RowOfNumberTyped();
    if (row < 0 || !GoToItem(row, ReadItem(row))) return;
    Find<QLineEdit>("Text9")->setText(QString::number(row - grid2_->FixedRows() + 1));
}

int Frm预算计划体系设置::RowOfNumberTyped() {
    const int first = grid2_->FixedRows();
    const int count = grid2_->Rows() - first;
    if (count < 1) return -1;
    const double typed = LeadingNumber(Find<QLineEdit>("Text9")->text());
    const int number = typed >= count ? count : typed < 1 ? 1 : int(std::floor(typed));
    return first + number - 1;
}

void Frm预算计划体系设置::Command42_Click(int index) {
    const int first = grid2_->FixedRows();
    const int last = grid2_->Rows() - 1;
    if (last < first) return;
    int row = qBound(first, grid2_->Row(), last);
    if (index == 0 && row > first) --row;
    else if (index == 1 && row < last) ++row;
    if (!GoToItem(row, ReadItem(row))) return;
    Find<QLineEdit>("Text9")->setText(QString::number(row - first + 1));
}

// ---- the profit or expense total ----

BudgetFormula::Expansion Frm预算计划体系设置::解析(const QString& formula) {
    return BudgetFormula::Expand(formula, BudgetFormulaData::LoadSystemFormulas(selectedSystemId_));
}

void Frm预算计划体系设置::Command43_Click(int index) {
    if (index == 1) {
        // The expansion replaces the formula box: a formula typed there is asked for
        // (what is typed in the item's fields stays typed). The expansion shown can be
        // stored as the item's formula.
        if (EditedRecord::Of(grid2_)->IsTyped(kItemFormula) &&
            MsgBox(EditedRecord::DropQuestion(), vbOKCancel + vbQuestion + vbDefaultButton2, EditedRecord::DropTitle()) !=
                vbOK)
            return;
        SetFormulaText(profitFormula_);
        return;
    }
    const QString code = Find<QLineEdit>("Text10")->text().trimmed();
    if (code.isEmpty() || selectedSystemId_ < 1) return;
    int row = -1;
    for (int r = grid2_->FixedRows(); r < grid2_->Rows() && row < 0; ++r)
        if (grid2_->TextMatrix(r, kCode) == code) row = r;
    if (row < 0) {
        MsgBox(QStringLiteral("本体系的预算科目中没有科目代码“%1”，请输入合计科目的代码！").arg(code), vbInformation, kTitle);
        return;
    }
    // The total item becomes the selected item, its stored formula shown: it is read
    // first; then what was typed for the item shown is asked for. The expansion is made
    // and stored over the items and formulas as stored, in one transaction.
    const std::optional<ItemView> item = ReadItem(row);
    if (!item) return;
    if (!GoToItem(row, item)) return;
    Find<QLineEdit>("Text9")->setText(QString::number(row - grid2_->FixedRows() + 1));
    const QString noFormula = QStringLiteral("科目“%1”没有设置公式，不能解析！").arg(code);
    if (item->formula.trimmed().isEmpty()) {
        MsgBox(noFormula, vbInformation, kTitle);
        return;
    }
    const BudgetFormulaData::ProfitSave saved =
        BudgetFormulaData::SaveProfitFormula(selectedSystemId_, item->id, code, profitFormula_, ItemsByPlace());
    switch (saved.result) {
    case BudgetFormulaData::SaveResult::Saved: break;
    case BudgetFormulaData::SaveResult::NotFound: MsgBox(cmdlYSTX::GoneText(), vbInformation, kTitle); return;
    case BudgetFormulaData::SaveResult::ItemGone: MsgBox(cmdlYSTX::ItemGoneText(), vbInformation, kTitle); return;
    case BudgetFormulaData::SaveResult::NoFormula: MsgBox(noFormula, vbInformation, kTitle); return;
    case BudgetFormulaData::SaveResult::NotExpanded: MsgBox(saved.expansion.error, vbInformation, kTitle); return;
    case BudgetFormulaData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(kTitle); return;
    case BudgetFormulaData::SaveResult::SubjectGone: MsgBox(cmdlYSTX::SubjectGoneText(code), vbInformation, kTitle); return;
    }
    KeepProfitTotal(saved.expansion.text, code);
    EditedRecord::Of(grid_)->ClearTyped(kSystemProfit);
}
