#include "charges/frm押金项目设置.h"

#include "charges/DepositItemData.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

REGISTER_SCREEN(frm押金项目设置, ScreenKind::Child);

namespace {
using DepositItemData::DepositItem;
using DepositItemData::Order;

constexpr int kCols = 10;
const QString kNew = QStringLiteral("新增");
const QString kEdit = QStringLiteral("修正");
const QString kTitle = QStringLiteral("系统提示");

QString Rate(double v) { return QString::number(v, 'f', 2); }

void ClearOptions(QRadioButton* const* options, int n) {
    for (int i = 0; i < n; ++i) {
        options[i]->setAutoExclusive(false);
        options[i]->setChecked(false);
        options[i]->setAutoExclusive(true);
    }
}
}

frm押金项目设置::frm押金项目设置() {
    setWindowTitle(QStringLiteral("押金收费项目设置"));
    Build(this, {
        {"Grid1", Kind::Grid, "", {60, 60, 11490, 3900}},
        {"Frame3", Kind::Frame, "排序查询", {60, 4020, 7300, 600}},
        {"Option3(0)", Kind::Option, "项目代号", {150, 250, 1300, 270}, {.parent = "Frame3"}},
        {"Option3(1)", Kind::Option, "项目名称", {1550, 250, 1300, 270}, {.parent = "Frame3"}},
        {"Option3(2)", Kind::Option, "对应科目", {2950, 250, 1300, 270}, {.parent = "Frame3"}},
        {"Option3(3)", Kind::Option, "项目类别", {4350, 250, 1300, 270}, {.parent = "Frame3"}},
        {"Option3(4)", Kind::Option, "票据类型", {5750, 250, 1300, 270}, {.parent = "Frame3"}},
        {"Frame2", Kind::Frame, "票据类型", {7460, 4020, 2300, 600}},
        {"Option2(0)", Kind::Option, "发票", {200, 250, 900, 270}, {.parent = "Frame2"}},
        {"Option2(1)", Kind::Option, "收据", {1200, 250, 900, 270}, {.parent = "Frame2"}},
        {"Frame1", Kind::Frame, "费用类别", {9860, 4020, 1690, 2700}},
        {"Option4", Kind::Option, "押金", {150, 260, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(0)", Kind::Option, "日常收费", {150, 560, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"Option1(1)", Kind::Option, "代收费", {150, 860, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"Option1(2)", Kind::Option, "其它", {150, 1160, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"Option1(3)", Kind::Option, "停车收费", {150, 1460, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"Option1(4)", Kind::Option, "装修收费", {150, 1760, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"Option1(5)", Kind::Option, "分等收费", {150, 2060, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"Option1(6)", Kind::Option, "进户收费", {150, 2360, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"Option1(7)", Kind::Option, "押金", {150, 2360, 1400, 270}, {.parent = "Frame1", .hidden = true}},
        {"", Kind::Label, "项目代号", {60, 4845, 900, 255}},
        {"Text1(0)", Kind::Text, "", {960, 4800, 1500, 300}, {.maxLength = 5}},
        {"", Kind::Label, "项目名称", {2700, 4845, 900, 255}},
        {"Text1(1)", Kind::Text, "", {3600, 4800, 2400, 300}},
        {"", Kind::Label, "显示名称", {6240, 4845, 900, 255}},
        {"Text3", Kind::Text, "", {7140, 4800, 2500, 300}},
        {"", Kind::Label, "对应科目", {60, 5295, 900, 255}},
        {"Text2", Kind::Text, "", {960, 5250, 2700, 300}, {.readOnly = true}},
        {"Command5", Kind::Button, "…", {3390, 5265, 255, 270}},
        {"", Kind::Label, "税率", {3900, 5295, 500, 255}},
        {"Text1(3)", Kind::Text, "", {4400, 5250, 1000, 300}, {.maxLength = 5}},
        {"", Kind::Label, "税收科目", {5640, 5295, 900, 255}},
        {"Text4", Kind::Text, "", {6540, 5250, 3100, 300}, {.readOnly = true}},
        {"Command4", Kind::Button, "…", {9370, 5265, 255, 270}},
        {"", Kind::Label, "备    注", {60, 5745, 900, 255}},
        {"Text1(2)", Kind::MultiText, "", {960, 5700, 8680, 1020}},
        {"Command1", Kind::Button, "确定", {7000, 6960, 1400, 400}},
        {"Command2", Kind::Button, "删除", {8580, 6960, 1400, 400}},
        {"Command3", Kind::Button, "关闭", {10150, 6960, 1400, 400}},
        // Dropped over the grid by the two picker buttons.
        {"TreeView1", Kind::Tree, "", {60, 60, 11490, 5025}, {.hidden = true}},
        {"StatusBar1", Kind::StatusBar, "", {0, 7515, 11610, 315}, {.panels = 4}},
    });
    SetClientSize(this, 11610, 7830);

    grid_ = Find<FlexGrid>("Grid1");
    TreeView1 = Find<TreeView>("TreeView1");
    for (int i : {0, 1, 3}) Text1[i] = Find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
    remark_ = Find<QPlainTextEdit>("Text1(2)");
    Text2 = Find<QLineEdit>("Text2");
    Text3 = Find<QLineEdit>("Text3");
    for (int i = 0; i < 2; ++i) Option2[i] = Find<QRadioButton>(QStringLiteral("Option2(%1)").arg(i));
    for (int i = 0; i < 5; ++i) Option3[i] = Find<QRadioButton>(QStringLiteral("Option3(%1)").arg(i));
    Option4 = Find<QRadioButton>("Option4");
    Command2 = Find<QPushButton>("Command2");
    StatusBar1 = Find<PanelStatusBar>("StatusBar1");
    StatusBar1->ShowClock(3, 4);
    Option3[0]->setChecked(true);
    Option4->setChecked(true);

    // Header texts with the blanks that give the columns their first widths.
    const QList<std::pair<const char*, int>> headers = {
        {"序", 2}, {"项目代号", 0}, {"项目名称", 13}, {"显示名称", 15}, {"收费项目类别", 0},
        {"对应科目", 9}, {"票据类型", 0}, {"税率", 2}, {"税额对应科目", 1}, {"备注", 6}};
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeadersWithBlanks(headers);
    for (int c = 0; c < kCols; ++c) grid_->setColAlignment(c, flexAlignLeftCenter);
    grid_->setColAlignment(7, flexAlignRightCenter);

    QWidget* previous = nullptr;
    for (const char* name : {"Text1(0)", "Text2", "Text1(1)", "Text1(2)", "Command1", "Grid1", "Command2", "Command5",
                             "TreeView1", "Option2(0)", "Option2(1)", "Option3(0)", "Option3(1)", "Option3(2)",
                             "Option3(3)", "Option3(4)", "Command3", "Text3", "Command4", "Text4", "Text1(3)", "Option4"}) {
        QWidget* w = Find<QWidget>(name);
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }

    // The row selection's box; saving and deleting show number and text without an icon.
    errorBox = {ErrorStyle::NumberAndText, QString(), vbInformation};
    const ErrorBox writeBox{ErrorStyle::NumberAndText, QString(), vbOKOnly};
    editing_.Bind(this, [this] { return Editing(); });

    // What is typed or picked for the item shown, new or stored, stays under the keys of
    // the list until it is saved or another row is clicked.
    editing_.Watch(EditedRecord::Of(grid_));

    // The item chosen in the list (a click with any button, a fixed cell reading the
    // current row again, or a key) is shown in the fields, the keys staying with the list;
    // while something is typed the list asks first.
    grid_->SetFollower([this](int r) {
        Guard([&] { ShowRow(r); });
    });
    // A sort whose list cannot be read puts the option back over the order shown.
    for (int i = 0; i < 5; ++i) OnEvent(Option3[i], &QRadioButton::clicked, errorBox, [this, i] { Option3_Click(i); });
    ::OnClick(Find<QPushButton>("Command1"), writeBox, [this] { Command1_Click(); });
    ::OnClick(Command2, writeBox, [this] { Command2_Click(); });
    OnClick("Command3", [this] { Unload(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
}

void frm押金项目设置::Form_Load() {
    CentreForm(this);
    for (int c = 0; c < kCols; ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setRows(1);
    // The items and the proposed code are read before the window shows: when they cannot
    // be read it does not open (one box says why). The subjects are read when a row first
    // shows one, or the tree is first shown.
    editing_.LoadSubjects(QStringLiteral("2"));
    const QList<DepositItem> items = DepositItemData::LoadDepositItems(Order::Code);
    FillList(items, 90, false);
    ShowBlankRow();
    ShowRow(grid_->Row());
    Option4->setChecked(true);

    // Coming back from another window shows the current row again.
    OnReturn([this] { Form_Activate(); });
}

void frm押金项目设置::Form_Activate() {
    // The subjects as stored now come first, the open tree among them. What was typed
    // stays as it was left, to be saved.
    editing_.ReadAgain();
    if (!EditedRecord::Of(grid_)->IsTyped()) ShowRow(grid_->Row());
}

QString frm押金项目设置::显示科目(const QString& code) const { return editing_.显示科目(code); }

bool frm押金项目设置::Editing() const { return StatusBar1->PanelText(2) == kEdit; }

void frm押金项目设置::FillRow(int r, const DepositItem& t) {
    grid_->setTextMatrix(r, 1, t.code);
    grid_->setTextMatrix(r, 2, t.name);
    grid_->setTextMatrix(r, 3, t.displayName);
    grid_->setTextMatrix(r, 4, t.category);
    grid_->setTextMatrix(r, 5, t.subject);
    grid_->setTextMatrix(r, 6, t.billKind.value_or(QString()));
    grid_->setTextMatrix(r, 7, t.rate ? Rate(*t.rate) : QStringLiteral("0"));
    grid_->setTextMatrix(r, 8, t.taxSubject);
    grid_->setTextMatrix(r, 9, t.remark);
}

void frm押金项目设置::FillList(const QList<DepositItem>& items, int pad, bool reach) {
    grid_->setRedraw(false);
    grid_->setRows(1);
    const int n = int(items.size());
    grid_->setRows(n + 2);
    listed_.clear();
    for (const DepositItem& t : items) listed_.insert(t.code, t);
    for (int i = 0; i < n; ++i) {
        grid_->setTextMatrix(i + 1, 0, QString::number(i + 1));
        FillRow(i + 1, items[i]);
    }
    blankRow_ = n + 1;
    grid_->setTextMatrix(blankRow_, 0, QString::number(blankRow_));
    WidenColumns(pad, reach);
    grid_->setRedraw(true);
}

// Columns only grow: to the widest text of the column plus the margin.
void frm押金项目设置::WidenColumns(int pad, bool reach) {
    const QFontMetrics fm(font());
    for (int c = 0; c < kCols; ++c) {
        int widest = 0;
        for (int r = 1; r < grid_->Rows(); ++r) {
            const QString text = grid_->TextMatrix(r, c);
            if (!text.isEmpty()) widest = qMax(widest, PxToTwips(fm.horizontalAdvance(text)));
        }
        if (widest == 0) continue;
        const int width = grid_->ColWidth(c);
        if (reach ? widest >= width : widest + pad > width) grid_->setColWidth(c, widest + pad);
    }
}

void frm押金项目设置::ShowBlankRow() {
    grid_->setRow(blankRow_);
    grid_->scrollTo(grid_->model()->index(blankRow_, 0));
}

// The row selection: the fields show the current row, an item ("修正") or the blank
// last row with a proposed code ("新增").
// What the row shows is read first (its subjects, the proposed code of the blank row): a
// read that fails leaves the fields on the row shown before.
void frm押金项目设置::ShowRow(int r) {
    if (r < 1 || r >= grid_->Rows()) return;
    editing_.NeedSubjects(grid_->TextMatrix(r, 8), grid_->TextMatrix(r, 5));
    const bool item = r < grid_->Rows() - 1;
    Show(r, item ? std::nullopt : std::optional<QString>(DepositItemData::NewItemCode()));
}

void frm押金项目设置::Show(int r, const std::optional<QString>& newCode) {
    grid_->SetEditedRow(r);
    for (int i = 1; i <= blankRow_ && i < grid_->Rows(); ++i) grid_->setTextMatrix(i, 0, QString::number(i));
    grid_->setTextMatrix(r, 0, QStringLiteral("→"));

    const bool item = r < grid_->Rows() - 1;
    StatusBar1->SetPanelText(2, item ? kEdit : kNew);
    Command2->setEnabled(item && !TreeView1->isVisible());
    Text1[0]->setReadOnly(item);
    if (item) Text1[1]->setFocus();
    else Text1[0]->setFocus();

    Text1[0]->setText(grid_->TextMatrix(r, 1));
    Text1[1]->setText(grid_->TextMatrix(r, 2));
    remark_->setPlainText(grid_->TextMatrix(r, 9));
    Text1[3]->setText(grid_->TextMatrix(r, 7));
    read_ = item ? listed_.value(grid_->TextMatrix(r, 1)) : DepositItem{};
    shownRate_ = Text1[3]->text();
    editing_.ShowTaxSubject(grid_->TextMatrix(r, 8));
    Text3->setText(grid_->TextMatrix(r, 3));
    Text2->setText(显示科目(grid_->TextMatrix(r, 5)));

    ClearOptions(Option2, 2);
    for (QRadioButton* o : Option2)
        if (o->text() == grid_->TextMatrix(r, 6)) {
            o->setChecked(true);
            break;
        }

    if (!item) {
        Option2[1]->setChecked(true);
        // Without a proposed code (it could not be read) the code box stays open.
        if (newCode) {
            Text1[0]->setText(*newCode);
            Text1[0]->setReadOnly(true);
        }
    }
    SelectWholeRow(grid_, r);
}

// After a save or a delete: the blank row, its proposed code read afterwards. A code
// that cannot be read leaves the code box empty and open, the write done.
void frm押金项目设置::ShowBlankRowAfterWrite() {
    ShowBlankRow();
    Show(blankRow_, std::nullopt);
    Guard([this] {
        const QString code = DepositItemData::NewItemCode();
        Text1[0]->setText(code);
        Text1[0]->setReadOnly(true);
    });
}

void frm押金项目设置::Reload(int orderIndex) {
    static const Order orders[] = {Order::Code, Order::Name, Order::Subject, Order::Category, Order::BillKind};
    const bool typed = EditedRecord::Of(grid_)->IsTyped();
    const int shown = grid_->EditedRow();
    const QString editedCode = Editing() && shown >= 1 && shown < blankRow_ ? grid_->TextMatrix(shown, 1) : QString();
    const QList<DepositItem> items = DepositItemData::LoadDepositItems(orders[orderIndex]);
    // Nothing typed: the blank row is shown with its proposed code, read first too.
    const std::optional<QString> newCode = typed ? std::nullopt : std::optional<QString>(DepositItemData::NewItemCode());
    FillList(items, 100, true);
    for (int c = 0; c < kCols; ++c) grid_->setColAlignment(c, flexAlignLeftBottom);
    ShowBlankRow();
    if (!typed) {
        Show(blankRow_, newCode);
        return;
    }
    // What was typed stays in the fields: an item being edited stays the current row,
    // a new item (or the fields of an item that has gone) stays on the new blank row.
    int current = blankRow_;
    for (int r = 1; r < blankRow_ && !editedCode.isEmpty(); ++r)
        if (grid_->TextMatrix(r, 1) == editedCode) {
            current = r;
            break;
        }
    if (current == blankRow_ && Editing()) {
        StatusBar1->SetPanelText(2, kNew);
        Text1[0]->setReadOnly(false);
        Command2->setEnabled(false);
    }
    grid_->MoveEditedRow(current);
    grid_->setTextMatrix(current, 0, QStringLiteral("→"));
    SelectWholeRow(grid_, current);
}

int frm押金项目设置::SortIndex() const {
    for (int i = 0; i < 5; ++i)
        if (Option3[i]->isChecked()) return i;
    return 0;
}

// Re-sorting reads the list again in the chosen order and selects the blank row.
void frm押金项目设置::Option3_Click(int index) { Reload(index); }

// A subject picked was ended or deleted by another meanwhile: nothing written, the typing
// stays, and the tree offers the subjects as stored now when it opens again.
void frm押金项目设置::SubjectGone() {
    MsgBox(QStringLiteral("所选科目已不存在，请重新选择！"), vbInformation, kTitle);
    editing_.SubjectsChanged();
}

void frm押金项目设置::Command4_Click() {
    editing_.ToggleTree(ChargeItemEditing::Box::TaxSubject, false);
}

void frm押金项目设置::Command5_Click() {
    editing_.ToggleTree(ChargeItemEditing::Box::Subject, true);
}

void frm押金项目设置::Command1_Click() {
    const struct { QString text; const char* message; QWidget* focus; } required[] = {
        {Text1[0]->text(), "请输入押金项目代号！", nullptr},
        {Text1[1]->text(), "请输入押金项目名称！", Text1[1]},
        {Text2->text(), "请输入对应科目！", Text2},
        {Text3->text(), "请输入显示名称！", Text3},
    };
    for (const auto& f : required)
        if (f.text.isEmpty()) {
            MsgBox(QString::fromUtf8(f.message), vbInformation, kTitle);
            if (f.focus) f.focus->setFocus();
            return;
        }
    DepositItem t;
    if (!Text1[3]->text().isEmpty()) {
        bool ok = false;
        const double v = QLocale::c().toDouble(Text1[3]->text().trimmed(), &ok);
        if (!ok || !std::isfinite(v)) {
            MsgBox(QStringLiteral("税率只能输入数字！"), vbInformation, kTitle);
            Text1[3]->setFocus();
            return;
        }
        t.rate = v;
    }
    t.code = Text1[0]->text();
    t.name = Text1[1]->text();
    t.remark = remark_->toPlainText();
    t.subject = CodeOf(Text2->text());
    t.displayName = Text3->text();
    t.category = DepositItemData::kCategory;
    for (QRadioButton* o : Option2)
        if (o->isChecked()) t.billKind = o->text();
    // The stored tax subject, also one the tree does not offer, unless another was picked.
    t.taxSubject = editing_.TaxSubjectCode();

    int r = blankRow_;
    if (!Editing()) {
        const DepositItemData::SaveResult added = DepositItemData::AddDepositItem(t);
        if (added == DepositItemData::SaveResult::CodeTaken) {
            MsgBox(QStringLiteral("该代号已存在,不能新增！"), vbInformation, kTitle);
            return;
        }
        if (added == DepositItemData::SaveResult::SubjectGone) return SubjectGone();
    } else {
        // The selected item keeps its stored code, whatever the unlocked code box holds.
        r = grid_->EditedRow();
        if (r < 1 || r >= blankRow_) return;
        t.code = grid_->TextMatrix(r, 1);
        // Only what the user changed is written, over the item as the list read it; a
        // rate box left as shown keeps the rate read.
        const bool rateKept = Text1[3]->text() == shownRate_;
        DepositItem now = t;
        if (rateKept) now.rate = read_.rate;
        switch (DepositItemData::UpdateDepositItem(t.code, read_, now)) {
        case DepositItemData::SaveResult::NotFound:
            MsgBox(QStringLiteral("该押金项目已不存在！"), vbInformation, kTitle);
            // Said: the list is read again and shows the blank row.
            EditedRecord::Of(grid_)->ClearTyped();
            Reload(SortIndex());
            return;
        case DepositItemData::SaveResult::ChangedMeanwhile:
            // Nothing written: the list shows the items as stored now, the fields keep
            // what is typed on the item.
            SayChangedMeanwhile(kTitle);
            Reload(SortIndex());
            return;
        case DepositItemData::SaveResult::SubjectGone: return SubjectGone();
        default: break;
        }
        // What is stored from now on: the columns the user left as read keep their values.
        if (!now.billKind) now.billKind = read_.billKind;
        if (!rateKept && !now.rate) now.rate = 0.0;
        listed_.insert(t.code, now);
    }
    if (r == blankRow_) {
        DepositItem added = t;
        added.rate = t.rate.value_or(0.0);
        listed_.insert(t.code, added);
    }

    grid_->setTextMatrix(r, 1, t.code);
    grid_->setTextMatrix(r, 2, t.name);
    grid_->setTextMatrix(r, 3, t.displayName);
    grid_->setTextMatrix(r, 4, t.category);
    grid_->setTextMatrix(r, 5, t.subject);
    if (t.billKind) grid_->setTextMatrix(r, 6, *t.billKind);
    // An empty rate is stored as 0 but shows empty until the list is read again.
    grid_->setTextMatrix(r, 7, t.rate ? Rate(*t.rate) : QString());
    grid_->setTextMatrix(r, 8, t.taxSubject);
    grid_->setTextMatrix(r, 9, t.remark);
    WidenColumns(100, true);

    if (r == grid_->Rows() - 1) {
        ++blankRow_;
        if (grid_->Rows() <= blankRow_) grid_->setRows(blankRow_ + 1);
        grid_->setTextMatrix(blankRow_, 0, QString::number(blankRow_));
    }
    ShowBlankRowAfterWrite();
    // After a save the proposed code may be typed over.
    Text1[0]->setReadOnly(false);
    StatusBar1->SetPanelText(2, kNew);
    Command2->setEnabled(false);
    Text1[0]->setFocus();
}

void frm押金项目设置::Command2_Click() {
    const int r = grid_->EditedRow();
    if (!Editing() || r < 1 || r >= blankRow_) return;
    const QString code = grid_->TextMatrix(r, 1);
    if (MsgBox(QStringLiteral("您确定要删除【") + code + QStringLiteral("】押金项目吗？"), vbYesNo | vbQuestion, kTitle) != vbYes)
        return;
    // A delete that fails leaves the item shown, and 删除 ready to try again. Only the item
    // shown is deleted, as it was read: one another deleted meanwhile, or stored anew under
    // its code, or changed, is said, and the list is read again.
    if (read_.code != code || !DepositItemData::DeleteDepositItem(read_)) {
        MsgBox(QStringLiteral("该押金项目已不存在！"), vbInformation, kTitle);
        EditedRecord::Of(grid_)->ClearTyped();
        Reload(SortIndex());
        return;
    }
    grid_->RemoveItem(r);
    --blankRow_;
    grid_->setRow(blankRow_);
    if (blankRow_ - grid_->TopRow() > 7) grid_->setTopRow(blankRow_ - 7);
    ShowBlankRowAfterWrite();
}
