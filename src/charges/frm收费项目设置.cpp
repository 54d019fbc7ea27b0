#include "charges/frm收费项目设置.h"

#include "charges/ChargeItemData.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

REGISTER_SCREEN(frm收费项目设置, ScreenKind::Child);

namespace {
using ChargeItemData::ChargeItem;
using ChargeItemData::Order;

constexpr int kCols = 10;
const QString kNew = QStringLiteral("新增");
const QString kEdit = QStringLiteral("修正");
const QString kArrow = QStringLiteral("→");

// Trimming removes leading and trailing blanks only.
QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

QString Rate(double v) { return QString::number(v, 'f', 2); }

const char* const kOption1[] = {"日常收费", "代收费", "其它", "停车收费", "装修收费", "分等收费", "进户收费", "押金"};

// An option group with nothing chosen.
void ClearOptions(QRadioButton* const* options, int n) {
    for (int i = 0; i < n; ++i) {
        options[i]->setAutoExclusive(false);
        options[i]->setChecked(false);
        options[i]->setAutoExclusive(true);
    }
}

std::optional<QString> ChosenCaption(QRadioButton* const* options, int n) {
    for (int i = 0; i < n; ++i)
        if (options[i]->isChecked()) return options[i]->text();
    return std::nullopt;
}
}

frm收费项目设置::frm收费项目设置() {
    setWindowTitle(QStringLiteral("收费项目设置"));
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
        {"Option1(0)", Kind::Option, "日常收费", {150, 260, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(1)", Kind::Option, "代收费", {150, 560, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(2)", Kind::Option, "其它", {150, 860, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(3)", Kind::Option, "停车收费", {150, 1160, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(4)", Kind::Option, "装修收费", {150, 1460, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(5)", Kind::Option, "分等收费", {150, 1760, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(6)", Kind::Option, "进户收费", {150, 2060, 1400, 270}, {.parent = "Frame1"}},
        {"Option1(7)", Kind::Option, "押金", {150, 2360, 1400, 270}, {.parent = "Frame1"}},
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
        {"TreeView1", Kind::Tree, "", {60, 60, 11490, 5200}, {.hidden = true}},
        {"StatusBar1", Kind::StatusBar, "", {0, 7515, 11610, 315}, {.panels = 5}},
    });
    SetClientSize(this, 11610, 7830);

    grid_ = Find<FlexGrid>("Grid1");
    TreeView1 = Find<TreeView>("TreeView1");
    for (int i : {0, 1, 3}) Text1[i] = Find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
    remark_ = Find<QPlainTextEdit>("Text1(2)");
    Text2 = Find<QLineEdit>("Text2");
    Text3 = Find<QLineEdit>("Text3");
    for (int i = 0; i < 8; ++i) Option1[i] = Find<QRadioButton>(QStringLiteral("Option1(%1)").arg(i));
    for (int i = 0; i < 2; ++i) Option2[i] = Find<QRadioButton>(QStringLiteral("Option2(%1)").arg(i));
    for (int i = 0; i < 5; ++i) Option3[i] = Find<QRadioButton>(QStringLiteral("Option3(%1)").arg(i));
    Command1 = Find<QPushButton>("Command1");
    Command2 = Find<QPushButton>("Command2");
    StatusBar1 = Find<PanelStatusBar>("StatusBar1");
    Option3[0]->setChecked(true);

    // Header texts with the blanks that give the columns their first widths.
    const QList<std::pair<const char*, int>> headers = {
        {"序", 2}, {"项目代号", 0}, {"项目名称", 13}, {"显示名称", 15}, {"收费项目类别", 0},
        {"对应科目", 9}, {"票据类型", 0}, {"税率", 2}, {"税额对应科目", 1}, {"备注", 6}};
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeadersWithBlanks(headers);
    for (int c = 0; c < kCols; ++c) grid_->setColAlignment(c, flexAlignLeftCenter);
    grid_->setColAlignment(7, flexAlignRightCenter);
    grid_->setColAlignment(8, flexAlignGeneral);

    QWidget::setTabOrder(Text1[0], Text2);
    QWidget::setTabOrder(Text2, Text1[1]);
    QWidget::setTabOrder(Text1[1], remark_);
    QWidget* previous = remark_;
    for (QRadioButton* o : Option1) {
        QWidget::setTabOrder(previous, o);
        previous = o;
    }
    for (const char* name : {"Command1", "Grid1", "Command2", "Command5", "Command3", "Text3", "Command4", "Text4", "Text1(3)"}) {
        QWidget* w = Find<QWidget>(name);
        QWidget::setTabOrder(previous, w);
        previous = w;
    }

    errorBox = {ErrorStyle::NumberAndText, QString(), vbInformation};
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
    for (int i = 0; i < 5; ++i)
        OnEvent(Option3[i], &QRadioButton::clicked, {ErrorStyle::Labelled, QStringLiteral("Quorlan2008版"), vbInformation},
                [this, i] { Option3_Click(i); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Unload(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
}

void frm收费项目设置::Form_Load() {
    CentreForm(this);
    StatusBar1->SetPanelText(1, QStringLiteral("状态"));
    StatusBar1->ShowClock(4, 5);
    for (int c = 0; c < kCols; ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setRows(1);
    ResetWidths();
    // The items are read before the window shows: when they cannot be read it does not
    // open (one box says why).
    const QList<ChargeItem> items = ChargeItemData::LoadChargeItems(Order::Code);
    editing_.LoadSubjects();
    FillList(items, 8);
    grid_->setRow(newRow_);
    grid_->scrollTo(grid_->model()->index(newRow_, 0));
    ShowRow(grid_->Row());
    // Coming back from another window shows the current row again, unless something is
    // typed in the fields: that stays as it was left, to be saved.
    // The subjects as stored now come first, the open tree among them.
    OnReturn([this] {
        editing_.ReadAgain();
        if (!EditedRecord::Of(grid_)->IsTyped()) ShowRow(grid_->Row());
    });
}

QString frm收费项目设置::显示科目(const QString& code) const { return editing_.显示科目(code); }

bool frm收费项目设置::Editing() const { return StatusBar1->PanelText(2) == kEdit; }

void frm收费项目设置::SetMode(bool editing) { StatusBar1->SetPanelText(2, editing ? kEdit : kNew); }

void frm收费项目设置::ResetWidths() {
    widest_ = QVector<int>(kCols, 0);
}

void frm收费项目设置::NoteWidths(int row) {
    const QFontMetrics fm(font());
    for (int c = 0; c < kCols; ++c) {
        const QString text = grid_->TextMatrix(row, c);
        if (!text.isEmpty()) widest_[c] = qMax(widest_[c], PxToTwips(fm.horizontalAdvance(text)));
    }
}

void frm收费项目设置::Widen(int lastCol) {
    for (int c = 0; c <= lastCol && c < kCols; ++c)
        if (widest_[c] > 0 && widest_[c] >= grid_->ColWidth(c)) grid_->setColWidth(c, widest_[c] + 100);
}

void frm收费项目设置::FillRow(int r, const ChargeItem& t) {
    grid_->setTextMatrix(r, 1, t.code);
    grid_->setTextMatrix(r, 2, t.name);
    grid_->setTextMatrix(r, 3, t.displayName);
    grid_->setTextMatrix(r, 4, t.category.value_or(QString()));
    grid_->setTextMatrix(r, 5, t.subject);
    grid_->setTextMatrix(r, 6, t.billKind.value_or(QString()));
    grid_->setTextMatrix(r, 7, t.rate ? Rate(*t.rate) : QStringLiteral("0"));
    grid_->setTextMatrix(r, 8, t.taxSubject);
    grid_->setTextMatrix(r, 9, t.remark);
}

void frm收费项目设置::FillList(const QList<ChargeItem>& items, int lastWidened) {
    grid_->setRedraw(false);
    grid_->setRows(1);
    const int n = int(items.size());
    grid_->setRows(n + 2);
    listed_.clear();
    for (const ChargeItem& t : items) listed_.insert(t.code, t);
    WidestTexts widest(font(), kCols);
    for (int i = 0; i < n; ++i) {
        grid_->setTextMatrix(i + 1, 0, QString::number(i + 1));
        FillRow(i + 1, items[i]);
        for (int c = 0; c < kCols; ++c) widest.Offer(c, grid_->TextMatrix(i + 1, c));
    }
    for (int c = 0; c < kCols; ++c) widest_[c] = qMax(widest_[c], PxToTwips(widest.Pixels(c)));
    newRow_ = n + 1;
    grid_->setTextMatrix(newRow_, 0, QString::number(newRow_));
    arrowRow_ = -1;
    Widen(lastWidened);
    grid_->setRedraw(true);
}

void frm收费项目设置::Renumber() {
    for (int r = 1; r <= newRow_ && r < grid_->Rows(); ++r) grid_->setTextMatrix(r, 0, QString::number(r));
    arrowRow_ = -1;
}

void frm收费项目设置::SelectRow(int r) {
    if (arrowRow_ >= 1 && arrowRow_ < grid_->Rows() && arrowRow_ != r) grid_->setTextMatrix(arrowRow_, 0, QString::number(arrowRow_));
    grid_->setTextMatrix(r, 0, kArrow);
    arrowRow_ = r;
    const QAbstractItemModel* m = grid_->model();
    grid_->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, grid_->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

// The row display: the fields show the current row, an item ("修正") or the blank
// new-item row ("新增").
void frm收费项目设置::ShowRow(int r) {
    if (r < 1 || r >= grid_->Rows()) return;
    editing_.NeedSubjects(grid_->TextMatrix(r, 8), grid_->TextMatrix(r, 5));
    grid_->SetEditedRow(r);
    const bool item = r < grid_->Rows() - 1;
    SetMode(item);
    Command2->setEnabled(item && !TreeView1->isVisible());
    Text1[0]->setReadOnly(item);
    Text1[0]->setText(grid_->TextMatrix(r, 1));
    Text1[1]->setText(grid_->TextMatrix(r, 2));
    remark_->setPlainText(grid_->TextMatrix(r, 9));
    Text1[3]->setText(grid_->TextMatrix(r, 7));
    read_ = item ? listed_.value(grid_->TextMatrix(r, 1)) : ChargeItem{};
    shownRate_ = Text1[3]->text();
    editing_.ShowTaxSubject(grid_->TextMatrix(r, 8));
    Text3->setText(grid_->TextMatrix(r, 3));
    Text2->setText(显示科目(grid_->TextMatrix(r, 5)));

    ClearOptions(Option1, 8);
    for (QRadioButton* o : Option1)
        if (o->text() == grid_->TextMatrix(r, 4)) {
            o->setChecked(true);
            break;
        }
    ClearOptions(Option2, 2);
    for (QRadioButton* o : Option2)
        if (o->text() == grid_->TextMatrix(r, 6)) {
            o->setChecked(true);
            break;
        }
    SelectRow(r);
    if (item) Text1[1]->setFocus();
    else if (Text1[0]->isVisible()) Text1[0]->setFocus();
}

// Re-sorting: the list is read again in the chosen order.
void frm收费项目设置::Option3_Click(int index) {
    ReadList(index);
    for (int c = 0; c < kCols; ++c) grid_->setColAlignment(c, flexAlignLeftBottom);
}

void frm收费项目设置::ReadList(int index) {
    static const Order orders[] = {Order::Code, Order::Name, Order::Subject, Order::Category, Order::BillKind};
    const int shown = grid_->EditedRow();
    const bool editing = Editing();
    const QString editedCode = editing && shown >= 1 && shown < newRow_ ? grid_->TextMatrix(shown, 1) : QString();
    const QList<ChargeItem> items = ChargeItemData::LoadChargeItems(orders[index]);
    FillList(items, kCols - 1);

    int current = newRow_;
    if (editing) {
        for (int r = 1; r < newRow_; ++r)
            if (grid_->TextMatrix(r, 1) == editedCode) {
                current = r;
                break;
            }
    }
    if (editing && current == newRow_) {
        // The edited item has gone meanwhile: the fields become a new item.
        SetMode(false);
        Text1[0]->setReadOnly(false);
        Command2->setEnabled(false);
    }
    // What was typed stays typed, on its item or on the new blank row.
    grid_->MoveEditedRow(current);
    SelectRow(current);
}

int frm收费项目设置::SortIndex() const {
    for (int i = 0; i < 5; ++i)
        if (Option3[i]->isChecked()) return i;
    return 0;
}

// A subject picked was ended or deleted by another meanwhile: nothing written, the typing
// stays, and the tree offers the subjects as stored now when it opens again.
void frm收费项目设置::SubjectGone() {
    MsgBox(QStringLiteral("所选科目已不存在，请重新选择！"));
    editing_.SubjectsChanged();
}

void frm收费项目设置::Command4_Click() { editing_.ToggleTree(ChargeItemEditing::Box::TaxSubject, false); }
void frm收费项目设置::Command5_Click() { editing_.ToggleTree(ChargeItemEditing::Box::Subject, true); }

void frm收费项目设置::Command1_Click() {
    const struct { QString text; const char* message; } required[] = {
        {Text1[0]->text(), "请输入代号"},
        {Text1[1]->text(), "请输入项目"},
        {Text2->text(), "请输入对应科目"},
        {Text3->text(), "请输入显示名称"},
    };
    for (const auto& r : required)
        if (TrimBlanks(r.text).isEmpty()) {
            MsgBox(QString::fromUtf8(r.message));
            return;
        }
    ChargeItem t;
    const QString rateText = TrimBlanks(Text1[3]->text());
    if (!rateText.isEmpty()) {
        bool ok = false;
        const double v = QLocale::c().toDouble(rateText, &ok);
        if (!ok || !std::isfinite(v)) {
            MsgBox(QStringLiteral("税率只能输入数字"));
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
    t.category = ChosenCaption(Option1, 8);
    t.billKind = ChosenCaption(Option2, 2);
    // The stored tax subject, also one the tree does not offer, unless another was picked.
    t.taxSubject = editing_.TaxSubjectCode();

    int r = newRow_;
    if (!Editing()) {
        switch (ChargeItemData::AddChargeItem(t)) {
        case ChargeItemData::SaveResult::CodeTaken: MsgBox(QStringLiteral("该代号已存在,不能新增!")); return;
        case ChargeItemData::SaveResult::DuplicateKey: MsgBox(QStringLiteral("代号重复")); return;
        case ChargeItemData::SaveResult::SubjectGone: return SubjectGone();
        default: break;
        }
    } else {
        // The item the fields show keeps its code, whatever the unlocked code box holds.
        r = grid_->EditedRow();
        if (r < 1 || r >= newRow_) return;
        t.code = grid_->TextMatrix(r, 1);
        // Only what the user changed is written, over the item as the list read it; a
        // rate box left as shown keeps the rate read.
        const bool rateKept = Text1[3]->text() == shownRate_;
        ChargeItem now = t;
        if (rateKept) now.rate = read_.rate;
        switch (ChargeItemData::UpdateChargeItem(t.code, read_, now)) {
        case ChargeItemData::SaveResult::NotFound:
            // Deleted meanwhile: the list shows the items as stored now, the fields keep
            // what is typed, as a new item.
            MsgBox(QStringLiteral("该项目已被删除,不能修改!"));
            ReadList(SortIndex());
            return;
        case ChargeItemData::SaveResult::ChangedMeanwhile:
            SayChangedMeanwhile(QString());
            ReadList(SortIndex());
            return;
        case ChargeItemData::SaveResult::SubjectGone: return SubjectGone();
        default: break;
        }
        // What is stored from now on: the columns the user left as read keep their values.
        if (!now.category) now.category = read_.category;
        if (!now.billKind) now.billKind = read_.billKind;
        if (!rateKept && !now.rate) now.rate = 0.0;
        listed_.insert(t.code, now);
    }
    if (r == newRow_) listed_.insert(t.code, t);

    grid_->setTextMatrix(r, 1, t.code);
    grid_->setTextMatrix(r, 2, t.name);
    grid_->setTextMatrix(r, 3, t.displayName);
    grid_->setTextMatrix(r, 5, t.subject);
    if (t.category) grid_->setTextMatrix(r, 4, *t.category);
    if (t.billKind) grid_->setTextMatrix(r, 6, *t.billKind);
    // An empty rate is stored as 0 but shows empty until the list is read again.
    grid_->setTextMatrix(r, 7, t.rate ? Rate(*t.rate) : QString());
    grid_->setTextMatrix(r, 8, t.taxSubject);
    grid_->setTextMatrix(r, 9, t.remark);
    NoteWidths(r);
    Widen(kCols - 1);

    if (r == grid_->Rows() - 1) {
        ++newRow_;
        if (grid_->Rows() <= newRow_) grid_->setRows(newRow_ + 1);
        grid_->setTextMatrix(newRow_, 0, QString::number(newRow_));
    }
    grid_->setRow(newRow_);
    grid_->scrollTo(grid_->model()->index(newRow_, 0));
    ShowRow(grid_->Row());
    Text1[0]->setReadOnly(false);
    SetMode(false);
    Command2->setEnabled(false);
    Text1[0]->setFocus();
}

void frm收费项目设置::Command2_Click() {
    const int r = grid_->EditedRow();
    if (!Editing() || r < 1 || r >= newRow_) return;
    const QString code = grid_->TextMatrix(r, 1);
    if (MsgBox(QStringLiteral("确认要删除（") + code + QStringLiteral("）项目"), vbYesNo) != vbYes) return;
    // A delete that fails leaves the item shown, and 删除 ready to try again. Only the item
    // shown is deleted, as it was read: one another deleted meanwhile, or stored anew under
    // its code, or changed, is said, and the list is read again.
    const ChargeItemData::DeleteResult deleted =
        read_.code == code ? ChargeItemData::DeleteChargeItem(read_) : ChargeItemData::DeleteResult::NotFound;
    if (deleted == ChargeItemData::DeleteResult::InUse) {
        MsgBox(QStringLiteral("该项目已设置收款年月性质对应科目,不能删除!"));
        return;
    }
    if (deleted == ChargeItemData::DeleteResult::NotFound) {
        MsgBox(QStringLiteral("该项目已不存在！"));
        EditedRecord::Of(grid_)->ClearTyped();
        ReadList(SortIndex());
        return;
    }
    grid_->RemoveItem(r);
    --newRow_;
    Renumber();
    grid_->setRow(newRow_);
    if (newRow_ - grid_->TopRow() > 7) grid_->setTopRow(newRow_ - 7);
    ShowRow(grid_->Row());
}
