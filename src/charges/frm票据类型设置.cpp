#include "charges/frm票据类型设置.h"

#include "charges/BillTypeData.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>

REGISTER_SCREEN(frm票据类型设置, ScreenKind::Child);

namespace {
using BillTypeData::BillType;

constexpr int kIdCol = 11;
constexpr int kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

// Trimming removes leading and trailing blanks only.
QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

QLocale Numbers() {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

// The amount a box holds: nothing when it is empty; ok is false when it holds
// something that is not a number.
std::optional<double> Amount(const QString& text, bool& ok) {
    const QString t = TrimBlanks(text);
    ok = true;
    if (t.isEmpty()) return std::nullopt;
    const double v = Numbers().toDouble(t, &ok);
    ok = ok && std::isfinite(v);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A count (copies, lines): a whole number, or nothing when the box is empty.
std::optional<qint64> Count(const QString& text, bool& ok) {
    const QString t = TrimBlanks(text);
    ok = true;
    if (t.isEmpty()) return std::nullopt;
    const int v = Numbers().toInt(t, &ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// A stored amount as plain text: 50, 1.5, 0.25.
QString PlainAmount(double v) {
    QString t = QString::number(v, 'f', 2);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// The face value takes the digits, one decimal point and Backspace; every other
// character typed is dropped without a message. Editing keys (arrows, Delete, Tab,
// the clipboard shortcuts) pass.
class FaceValueKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) return false;
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f) return false;
            return !Accepts(box, text);
        }
        if (event->type() == QEvent::InputMethod) {
            const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
            return !text.isEmpty() && !Accepts(box, text);
        }
        return false;
    }

private:
    static bool Accepts(const QLineEdit* box, const QString& typed) {
        QString kept = box->text();
        if (box->hasSelectedText()) kept.remove(box->selectionStart(), box->selectedText().size());
        bool point = kept.contains(QLatin1Char('.'));
        for (QChar ch : typed) {
            if (ch.isDigit() && ch.unicode() < 0x80) continue;
            if (ch == QLatin1Char('.') && !point) {
                point = true;
                continue;
            }
            return false;
        }
        return true;
    }
};
}

frm票据类型设置::frm票据类型设置() {
    setWindowTitle(QStringLiteral("票据类型设置"));
    Build(this, {
        {"MSFlexGrid1", Kind::Grid, "", {120, 120, 11760, 3360}},
        {"Frame1", Kind::Frame, "", {120, 3540, 11760, 2640}},
        {"", Kind::Label, "类型代号", {240, 345, 900, 255}, {.parent = "Frame1"}},
        {"Text1", Kind::Text, "", {1140, 300, 1800, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "类型", {3240, 345, 900, 255}, {.parent = "Frame1"}},
        {"Text2", Kind::Text, "", {4140, 300, 3000, 300}, {.parent = "Frame1"}},
        {"Check1", Kind::Check, "定额票据", {7440, 300, 1500, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "面值", {240, 795, 900, 255}, {.parent = "Frame1"}},
        {"Text3", Kind::Text, "", {1140, 750, 1500, 300}, {.parent = "Frame1", .align = kRightAligned}},
        {"", Kind::Label, "元", {2700, 795, 300, 255}, {.parent = "Frame1"}},
        {"", Kind::Label, "每本份数", {3240, 795, 900, 255}, {.parent = "Frame1"}},
        {"Text4", Kind::Text, "", {4140, 750, 1500, 300}, {.parent = "Frame1", .align = kRightAligned}},
        {"", Kind::Label, "最大金额", {6000, 795, 900, 255}, {.parent = "Frame1"}},
        {"Text5", Kind::Text, "", {6900, 750, 1500, 300}, {.parent = "Frame1", .align = kRightAligned}},
        {"", Kind::Label, "用途", {240, 1245, 900, 255}, {.parent = "Frame1"}},
        {"Text6", Kind::Text, "", {1140, 1200, 7260, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "票据种类", {240, 1695, 900, 255}, {.parent = "Frame1"}},
        {"Combo1", Kind::Combo, "", {1140, 1650, 1800, 300}, {.parent = "Frame1", .editable = true}},
        {"", Kind::Label, "票据行数", {3240, 1695, 900, 255}, {.parent = "Frame1"}},
        {"Text7", Kind::Text, "0", {4140, 1650, 1500, 300}, {.parent = "Frame1", .align = kRightAligned}},
        {"", Kind::Label, "0表示行数不受限制", {4140, 1980, 2400, 255}, {.parent = "Frame1"}},
        {"Check4", Kind::Check, "入库时无票据编号", {240, 2250, 2400, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "（入库时无票据编号的票据只适应广州地区）", {2700, 2280, 5400, 255},
         {.parent = "Frame1", .styleSheet = "color: red;"}},
        {"Command1", Kind::Button, "新增", {6840, 6300, 1155, 375}},
        {"Command2", Kind::Button, "确定", {8130, 6300, 1155, 375}, {.disabled = true}},
        {"Command3", Kind::Button, "删除", {9420, 6300, 1155, 375}, {.disabled = true}},
        {"Command4", Kind::Button, "退出", {10710, 6300, 1155, 375}},
        {"StatusBar1", Kind::StatusBar, "", {0, 6840, 12000, 315}, {.panels = 6}},
    });
    SetClientSize(this, 12000, 7155);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    Text1 = Find<QLineEdit>("Text1");
    Text2 = Find<QLineEdit>("Text2");
    Check1 = Find<QCheckBox>("Check1");
    Text3 = Find<QLineEdit>("Text3");
    Text4 = Find<QLineEdit>("Text4");
    Text5 = Find<QLineEdit>("Text5");
    Text6 = Find<QLineEdit>("Text6");
    Combo1 = Find<QComboBox>("Combo1");
    Text7 = Find<QLineEdit>("Text7");
    Check4 = Find<QCheckBox>("Check4");
    Command1 = Find<QPushButton>("Command1");
    Command2 = Find<QPushButton>("Command2");
    Command3 = Find<QPushButton>("Command3");
    StatusBar1 = Find<PanelStatusBar>("StatusBar1");

    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeaders({"序", "类型代号", "类型", "定额票据", "面值", "每本份数", "最大金额", "种类", "用途", "行数", "无编号", ""},
                      {450, 1050, 2300, 900, 800, 900, 1000, 650, 2300, 600, 700, 0});
    const int alignments[] = {flexAlignLeftCenter, flexAlignLeftCenter, flexAlignLeftCenter, flexAlignCenterCenter,
                              flexAlignRightCenter, flexAlignRightCenter, flexAlignRightCenter, flexAlignLeftCenter,
                              flexAlignLeftCenter, flexAlignRightCenter, flexAlignCenterCenter, flexAlignLeftCenter};
    for (int c = 0; c < grid_->Cols(); ++c) {
        grid_->setColAlignment(c, alignments[c]);
        grid_->setFixedAlignment(c, flexAlignCenterCenter);
    }

    Combo1->addItems({QStringLiteral("发票"), QStringLiteral("收据")});
    Combo1->setCurrentText(QStringLiteral("发票"));
    Text3->installEventFilter(new FaceValueKeys(Text3));

    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, Check1);
    QWidget::setTabOrder(Check1, Text3);
    QWidget::setTabOrder(Text3, Text4);
    QWidget::setTabOrder(Text4, Text5);
    QWidget::setTabOrder(Text5, Text6);
    QWidget::setTabOrder(Text6, Combo1);
    QWidget::setTabOrder(Combo1, Text7);
    QWidget::setTabOrder(Text7, Command1);
    QWidget::setTabOrder(Command1, Command2);
    QWidget::setTabOrder(Command2, Command3);
    QWidget::setTabOrder(Command3, Find<QPushButton>("Command4"));
    QWidget::setTabOrder(Find<QPushButton>("Command4"), Check4);

    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};
    // While something is typed for a bill type, new or stored, the keys in the list stay
    // on it: no bill type is shown under the typed one, and the save stores it. With
    // nothing typed the keys show the bill types as clicks do, also in add mode.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消新增"}}, .disabledWhileAdding = {"Command3"},
                         .lists = {"MSFlexGrid1"}});
    EditedRecord* record = EditedRecord::Of(grid_);
    record->Watch(this, {"Text1", "Text2", "Check1", "Text3", "Text4", "Text5", "Text6", "Combo1", "Text7", "Check4"});
    // Until a bill type is shown (or a new one begun) the fields hold no record's values.
    record->ShowNone();
    Command3->setEnabled(false);

    // The bill type chosen in the list (a click with any button, or a key) is shown in the
    // fields, the keys staying with the list; while something is typed the list asks first.
    grid_->SetFollower([this](int r) {
        Guard([&] { ShowRow(r); });
    });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Unload(); });
}

void frm票据类型设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(StatusBar1);
    grid_->setRows(1);
    LoadList();
}

void frm票据类型设置::LoadList() {
    const QList<BillType> billTypes = BillTypeData::LoadBillTypes();
    grid_->hide();
    FillList(billTypes);
    if (billTypes.isEmpty()) {
        EnterForcedAddMode();
    } else {
        ShowRow(1);
    }
    grid_->show();
}

void frm票据类型设置::FillList(const QList<BillType>& billTypes) {
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(billTypes.size()));
    listed_.clear();
    for (int i = 0; i < billTypes.size(); ++i) {
        grid_->setTextMatrix(i + 1, 0, QString::number(i + 1));
        FillRow(i + 1, billTypes[i]);
        listed_.insert(billTypes[i].id, billTypes[i]);
    }
    grid_->setRedraw(true);
}

void frm票据类型设置::ReadListAgain() {
    const QList<BillType> billTypes = BillTypeData::LoadBillTypes();
    const int shownRow = grid_->EditedRow();
    const qint64 shown = shownRow >= grid_->FixedRows() ? grid_->TextMatrix(shownRow, kIdCol).toLongLong() : 0;
    FillList(billTypes);
    for (int r = 1; r < grid_->Rows(); ++r)
        if (shown != 0 && grid_->TextMatrix(r, kIdCol).toLongLong() == shown) {
            grid_->MoveEditedRow(r);
            SelectRow(r);
            return;
        }
    if (addMode_.On()) return;
    // The bill type is stored no more: the fields keep what is typed, and can be saved as
    // a new bill type once the list is empty; otherwise nothing they hold can be saved
    // until a row is shown.
    grid_->ClearEditedRow();
    if (billTypes.isEmpty()) return EnterForcedAddMode();
    grid_->selectionModel()->clearSelection();
    Command2->setEnabled(false);
    Command3->setEnabled(false);
}

void frm票据类型设置::Shown(const BillType& t) {
    read_ = t;
    shownTexts_ = {Text1->text(), Text2->text(), Check1->isChecked() ? QStringLiteral("1") : QString(), Text3->text(),
                   Text4->text(), Text5->text(), Combo1->currentText(), Text6->text(), Text7->text(),
                   Check4->isChecked() ? QStringLiteral("1") : QString()};
}

BillType frm票据类型设置::Changed(const BillType& boxed) const {
    BillType t = boxed;
    const auto untouched = [this](int i, const QString& now) { return shownTexts_.value(i) == now; };
    if (untouched(0, Text1->text())) t.code = read_.code;
    if (untouched(1, Text2->text())) t.name = read_.name;
    if (untouched(2, Check1->isChecked() ? QStringLiteral("1") : QString())) t.fixedAmount = read_.fixedAmount;
    if (untouched(3, Text3->text())) t.faceValue = read_.faceValue;
    if (untouched(4, Text4->text())) t.copies = read_.copies;
    if (untouched(5, Text5->text())) t.maxAmount = read_.maxAmount;
    if (untouched(6, Combo1->currentText())) t.kind = read_.kind;
    if (untouched(7, Text6->text())) t.purpose = read_.purpose;
    if (untouched(8, Text7->text())) t.lines = read_.lines;
    if (untouched(9, Check4->isChecked() ? QStringLiteral("1") : QString())) t.noNumber = read_.noNumber;
    return t;
}

// Columns 1 to 11 of a grid row from a stored bill type (the running number stays).
void frm票据类型设置::FillRow(int r, const BillType& t) {
    grid_->setTextMatrix(r, 1, t.code);
    grid_->setTextMatrix(r, 2, t.name);
    grid_->setTextMatrix(r, 3, t.fixedAmount ? QStringLiteral("是") : QStringLiteral("否"));
    grid_->setTextMatrix(r, 4, t.faceValue ? PlainAmount(*t.faceValue) : QString());
    grid_->setTextMatrix(r, 5, t.copies ? QString::number(*t.copies) : QString());
    grid_->setTextMatrix(r, 6, t.maxAmount ? PlainAmount(*t.maxAmount) : QString());
    grid_->setTextMatrix(r, 7, t.kind);
    grid_->setTextMatrix(r, 8, t.purpose);
    grid_->setTextMatrix(r, 9, QString::number(t.lines.value_or(0)));
    grid_->setTextMatrix(r, 10, t.noNumber ? QStringLiteral("是") : QString());
    grid_->setTextMatrix(r, kIdCol, QString::number(t.id));
}

void frm票据类型设置::SelectRow(int r) {
    const QAbstractItemModel* m = grid_->model();
    grid_->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, grid_->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

// No bill type yet: only a new one can be entered and saved.
void frm票据类型设置::EnterForcedAddMode() {
    addMode_.Set(true);
    Command1->setEnabled(false);
    Command2->setEnabled(true);
}

void frm票据类型设置::ShowRow(int r) {
    if (r < grid_->FixedRows() || r >= grid_->Rows()) return;
    Command2->setEnabled(true);
    // The tick comes before the amounts: the fixed-amount rule has run when the face
    // value is filled, and the maximum amount ends with its stored value.
    Text1->setText(grid_->TextMatrix(r, 1));
    Text2->setText(grid_->TextMatrix(r, 2));
    Check1->setChecked(grid_->TextMatrix(r, 3) == QStringLiteral("是"));
    Text3->setText(grid_->TextMatrix(r, 4));
    Text4->setText(grid_->TextMatrix(r, 5));
    Text5->setText(grid_->TextMatrix(r, 6));
    Combo1->setEditText(grid_->TextMatrix(r, 7));
    Text6->setText(grid_->TextMatrix(r, 8));
    Text7->setText(grid_->TextMatrix(r, 9));
    Check4->setChecked(grid_->TextMatrix(r, 10) == QStringLiteral("是"));
    const qint64 id = grid_->TextMatrix(r, kIdCol).toLongLong();
    Shown(listed_.value(id, BillType{id}));
    grid_->SetEditedRow(r);
    SelectRow(r);
    addMode_.Set(false);
    Command1->setEnabled(true);
    Command3->setEnabled(true);
}

// A fixed-denomination bill has a face value, and its maximum amount follows it.
void frm票据类型设置::Check1_Click() {
    const bool fixed = Check1->isChecked();
    Text3->setEnabled(fixed);
    Text5->setEnabled(!fixed);
}

void frm票据类型设置::Text3_Change() {
    if (Check1->isChecked()) Text5->setText(Text3->text());
}

void frm票据类型设置::Command1_Click() {
    if (!addMode_.On()) {
        // The fields are emptied for a new bill type: they show none of the list. Changes
        // typed to the bill type shown are asked for.
        if (!EditedRecord::Of(grid_)->MayDrop()) return;
        addMode_.Set(true);
        grid_->ClearEditedRow();
        Command2->setEnabled(true);
        Text1->setFocus();
        for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6}) box->clear();
        Text7->setText(QStringLiteral("0"));
    } else {
        // Left by the toggle, the fields show the bill type the list marks again; with none
        // marked they are emptied and nothing can be saved.
        addMode_.Cancel();
        if (!EditedRecord::Of(grid_)->Shown().isValid()) {
            Command3->setEnabled(false);
            Command2->setEnabled(false);
        }
    }
}

void frm票据类型设置::Refuse(const QString& message, QLineEdit* box) {
    MsgBox(message, vbInformation);
    box->setFocus();
}

void frm票据类型设置::CodeTakenBox(const QString& code) {
    MsgBox(code + QStringLiteral("票据类型编号已经存在，请输入新的编号"));
    Text1->setFocus();
    Text1->selectAll();
}

void frm票据类型设置::Command2_Click() {
    const QString saved = QStringLiteral("票据类型已保存。");
    const QString notNumber = QStringLiteral("请输入数字");
    if (TrimBlanks(Text1->text()).isEmpty()) return Refuse(QStringLiteral("请输入发票类型代号"), Text1);
    if (TrimBlanks(Text2->text()).isEmpty()) return Refuse(QStringLiteral("请输入发票类型"), Text2);
    bool ok = true;
    BillType t;
    if (Check1->isChecked() && TrimBlanks(Text3->text()).isEmpty()) return Refuse(QStringLiteral("请输入面值"), Text3);
    t.faceValue = Amount(Text3->text(), ok);
    if (!ok) return Refuse(notNumber, Text3);
    if (TrimBlanks(Text4->text()).isEmpty()) return Refuse(QStringLiteral("请输入每本（箱）票据的份数"), Text4);
    t.copies = Count(Text4->text(), ok);
    if (!ok) return Refuse(notNumber, Text4);
    t.maxAmount = Amount(Text5->text(), ok);
    if (!ok) return Refuse(notNumber, Text5);
    t.lines = Count(Text7->text(), ok);
    if (!ok) return Refuse(notNumber, Text7);

    t.code = Text1->text();
    t.name = Text2->text();
    t.fixedAmount = Check1->isChecked();
    t.purpose = Text6->text();
    t.kind = Combo1->currentText();
    t.noNumber = Check4->isChecked();

    if (addMode_.On()) {
        if (BillTypeData::AddBillType(t) == BillTypeData::SaveResult::CodeTaken) {
            // Checked against the codes stored: the list shows the bill type that holds it.
            CodeTakenBox(t.code);
            ReadListAgain();
            return;
        }
        const int r = grid_->Rows();
        grid_->setRows(r + 1);
        grid_->setTextMatrix(r, 0, QString::number(r));
        // The row shows the bill type as written, then as stored.
        FillRow(r, t);
        listed_.insert(t.id, t);
        Shown(t);
        GuardedAfterWrite(errorBox, saved, [&] { FillRow(r, BillTypeData::LoadBillType(t.id).value_or(t)); });
        grid_->SetEditedRow(r);
        SelectRow(r);
        addMode_.Set(false);
        Command1->setEnabled(true);
        Command3->setEnabled(false);  // until a row is shown
        return;
    }

    // The bill type shown is the one updated (none after leaving add mode by the toggle).
    const int r = grid_->EditedRow();
    if (r < 0) return;
    t.id = grid_->TextMatrix(r, kIdCol).toLongLong();
    // Only what the user changed is written, over the bill type as the window read it.
    BillType read = read_;
    read.id = t.id;
    t = Changed(t);
    switch (BillTypeData::UpdateBillType(read, t)) {
    case BillTypeData::SaveResult::CodeTaken:
        CodeTakenBox(t.code);
        // The list shows the bill type that holds the code by now.
        ReadListAgain();
        return;
    case BillTypeData::SaveResult::NotFound:
        // Deleted meanwhile: nothing is written, what is typed stays, and the list shows
        // the bill types as they are stored now.
        MsgBox(QStringLiteral("修改失败，该票据类型已不存在"), vbInformation);
        ReadListAgain();
        return;
    case BillTypeData::SaveResult::ChangedMeanwhile:
        SayChangedMeanwhile(QString());
        ReadListAgain();
        return;
    case BillTypeData::SaveResult::Saved: break;
    }
    listed_.insert(t.id, t);
    Shown(t);
    FillRow(r, t);
    GuardedAfterWrite(errorBox, saved, [&] { FillRow(r, BillTypeData::LoadBillType(t.id).value_or(t)); });
    grid_->SetEditedRow(r);
    SelectRow(r);
}

void frm票据类型设置::Command3_Click() {
    if (addMode_.On()) return;
    // The bill type shown is the one deleted, as the window read it.
    const int r = grid_->EditedRow();
    if (r < 0) return;
    if (MsgBox(QStringLiteral("是否确认要删除") + grid_->TextMatrix(r, 1) + QStringLiteral("?"), vbYesNo) != vbYes) return;
    BillType read = read_;
    read.id = grid_->TextMatrix(r, kIdCol).toLongLong();
    switch (BillTypeData::DeleteBillType(read)) {
    case Sql::Update::Gone:
        // Deleted meanwhile by another: said, and the list shows the bill types as they
        // are stored now.
        MsgBox(QStringLiteral("删除失败，该票据类型已不存在"), vbInformation);
        LoadList();
        return;
    case Sql::Update::ChangedMeanwhile:
        // Changed meanwhile by another: nothing deleted, said, and the list read again;
        // with nothing typed the bill type is shown as stored now, so that a second 删除
        // acts on what is shown.
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
        ReadListAgain();
        if (const int at = grid_->EditedRow(); at >= grid_->FixedRows() && !EditedRecord::Of(grid_)->IsTyped()) ShowRow(at);
        return;
    default: break;
    }
    if (grid_->Rows() == grid_->FixedRows() + 1) {
        // The fields keep the deleted row's values, ready to be saved as a new bill type.
        grid_->setRows(grid_->FixedRows());
        EnterForcedAddMode();
        return;
    }
    grid_->RemoveItem(r);
    for (int i = r; i < grid_->Rows(); ++i) grid_->setTextMatrix(i, 0, QString::number(i));
    ShowRow(qMin(r, grid_->Rows() - 1));
}
