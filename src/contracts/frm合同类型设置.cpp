#include "contracts/frm合同类型设置.h"

#include "accounts/frm会计科目浏览.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/KeyedDialog.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "contracts/ContractTypeData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

REGISTER_SCREEN(frm合同类型设置, ScreenKind::Child);

const char* const frm合同类型设置::kUsageScreen = "frm合同类型使用部门";
const char* const frm合同类型设置::kRouteScreen = "frm合同审批会签路径";

namespace {
using ContractTypeData::ContractType;

enum Col { kSerial = 0, kCode = 1, kName = 2, kCategory = 3, kCharacter = 4, kSubject = 5, kPublic = 6, kId = 7 };

// Trimming removes leading and trailing blanks only.
QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

QString PublicText(bool on) { return on ? QStringLiteral("是") : QStringLiteral("否"); }

const QString kTypeGone = QStringLiteral("该合同类型已不存在");
const QString kSubjectGone = QStringLiteral("该科目已不存在");

bool Registered(const char* screen) { return Screens::IsRegistered(QString::fromUtf8(screen)); }
}

frm合同类型设置::frm合同类型设置() {
    setWindowTitle(QStringLiteral("合同类型设置"));
    Build(this, {
        {"MSFlexGrid1", Kind::Grid, "", {120, 120, 8835, 5295}},
        {"Frame1", Kind::Frame, "合同类型设置", {120, 5520, 8835, 2070}},
        {"", Kind::Label, "合同类型编号", {150, 345, 1200, 255}, {.parent = "Frame1"}},
        {"Text1", Kind::Text, "", {1380, 300, 2400, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "合同类型", {4080, 345, 900, 255}, {.parent = "Frame1"}},
        {"Text2", Kind::Text, "", {5040, 300, 3600, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "合同类别", {150, 765, 1200, 255}, {.parent = "Frame1"}},
        {"Combo1", Kind::Combo, "", {1380, 720, 2400, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "合同编号字", {4080, 765, 960, 255}, {.parent = "Frame1"}},
        {"Text4", Kind::Text, "", {5040, 720, 1200, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "对应科目", {150, 1185, 1200, 255}, {.parent = "Frame1"}},
        {"Text3", Kind::Text, "", {1380, 1140, 3600, 300}, {.parent = "Frame1", .readOnly = true}},
        {"Command5", Kind::Button, "", {4725, 1155, 240, 270}, {.parent = "Frame1"}},
        {"Check6", Kind::Check, "公用类型", {5280, 1140, 1300, 300}, {.parent = "Frame1"}},
        {"Command11", Kind::Button, "使用部门", {1380, 1590, 1300, 375}, {.parent = "Frame1", .disabled = true}},
        {"Command6", Kind::Button, "设置覆盖范围及审批（会签）路径详细", {2820, 1590, 4000, 375}, {.parent = "Frame1"}},
        {"Command2", Kind::Button, "新增", {120, 7740, 1100, 375}},
        {"Command1", Kind::Button, "确定", {1340, 7740, 1100, 375}},
        {"Command3", Kind::Button, "删除", {2560, 7740, 1100, 375}},
        {"Command4", Kind::Button, "关闭", {7855, 7740, 1100, 375}},
    });
    SetClientSize(this, 9075, 8250);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    text1_ = Find<QLineEdit>("Text1");
    text2_ = Find<QLineEdit>("Text2");
    text3_ = Find<QLineEdit>("Text3");
    text4_ = Find<QLineEdit>("Text4");
    combo1_ = Find<QComboBox>("Combo1");
    check6_ = Find<QCheckBox>("Check6");
    command11_ = Find<QPushButton>("Command11");
    command6_ = Find<QPushButton>("Command6");
    combo1_->addItems({QStringLiteral("收款合同"), QStringLiteral("付款合同"), QStringLiteral("其他")});
    combo1_->setCurrentIndex(-1);
    check6_->setChecked(true);
    Find<QPushButton>("Command5")->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    grid_->SetHeaders({QStringLiteral("序"), QStringLiteral("类型编号"), QStringLiteral("合同类型"), QStringLiteral("合同类别"),
                       QStringLiteral("字"), QStringLiteral("对应科目"), QStringLiteral("公用类型"), QString()},
                      {500, 1100, 1900, 1100, 500, 2300, 900, 0});
    for (int c : {kSerial, kCode, kName, kCategory, kSubject}) grid_->setColAlignment(c, flexAlignLeftCenter);
    grid_->setColAlignment(kCharacter, flexAlignCenterCenter);

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    addMode_.Bind(this, {.captions = {{"Command2", "新增", "取消新增"}}, .lists = {"MSFlexGrid1"}});
    // The boxes of the type shown (the subject is picked through Command5; the public
    // flag is written at once). While something typed is not saved the keys stay on its row.
    EditedRecord::Of(grid_)->Watch(this, {"Text1", "Text2", "Combo1", "Text4", "Text3"});
    // "新增" over a type whose edits are not saved asks first; "取消新增" drops the new one.
    OnClick("Command2", [this] {
        if (!addMode_.On() && !EditedRecord::Of(grid_)->MayDrop()) return;
        Command2_Click();
    });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Unload(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command11", [this] { Command11_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnEvent(check6_, &QCheckBox::clicked, errorBox, [this] { Check6_Click(); });
    // The type chosen in the list (a click with any button, the type shown read afresh, or
    // a key) is shown in the editor; while something is typed the list asks first.
    grid_->SetFollower([this](int r) { Guard([&] { ShowType(r); }); });
    // A press on the list while it lists no type empties the boxes.
    EditedRecord::Of(grid_)->SetPressOnNoLine([this] { Guard([&] { ShowType(0); }); }, true);
    EnableOpeners(false, true);
}

void frm合同类型设置::Form_Load() {
    CentreForm(this);
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setColWidth(kId, 0);
    // The types are read before the screen shows: a list that cannot be read keeps it closed.
    LoadList();
    grid_->setColWidth(kId, 0);
}

qint64 frm合同类型设置::RowId(int r) const {
    if (r < grid_->FixedRows() || r >= grid_->Rows()) return 0;
    bool ok = false;
    const qint64 id = grid_->TextMatrix(r, kId).toLongLong(&ok);
    return ok ? id : 0;
}

// The editor shows a saved type (not in add mode, and the row shown holds one).
bool frm合同类型设置::ShowingSavedType() const { return !addMode_.On() && RowId(grid_->EditedRow()) != 0; }

// Sets the public box as the screen shows a type: nothing is written.
void frm合同类型设置::SetCheck6(bool on) {
    const QSignalBlocker quiet(check6_);
    check6_->setChecked(on);
}

void frm合同类型设置::EnableOpeners(bool typeShown, bool isPublic) {
    command6_->setEnabled(typeShown && Registered(kRouteScreen));
    command11_->setEnabled(typeShown && !isPublic && Registered(kUsageScreen));
}

void frm合同类型设置::SelectRow(int r) {
    const QAbstractItemModel* m = grid_->model();
    grid_->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, grid_->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

// Columns only ever grow to fit the texts of a filled row.
void frm合同类型设置::WidenColumns(int r, int lastCol) {
    const QFontMetrics fm(font());
    for (int c = kSerial; c <= lastCol; ++c) {
        const int need = PxToTwips(fm.horizontalAdvance(grid_->TextMatrix(r, c))) + 90;
        if (need > grid_->ColWidth(c)) grid_->setColWidth(c, need);
    }
}

void frm合同类型设置::LoadList() {
    const QList<ContractType> types = ContractTypeData::LoadContractTypes();
    FillList(types);
    if (types.isEmpty()) {
        Command2_Click();
        return;
    }
    ShowType(1);
}

void frm合同类型设置::RefreshList() {
    const QList<ContractType> types = ContractTypeData::LoadContractTypes();
    const bool typed = EditedRecord::Of(grid_)->IsTyped();
    const qint64 shown = addMode_.On() ? 0 : shown_.id;
    FillList(types);
    for (int r = grid_->FixedRows(); r < grid_->Rows() && shown != 0; ++r) {
        if (RowId(r) != shown) continue;
        if (!typed) {
            ShowType(r);
            return;
        }
        grid_->MoveEditedRow(r);
        SelectRow(r);
        return;
    }
    // The type shown is gone (or a new one is typed): the boxes keep what they hold.
    if (!addMode_.On()) {
        grid_->ClearEditedRow();
        shown_ = {};
        EnableOpeners(false, true);
    }
}

void frm合同类型设置::FillList(const QList<ContractType>& types) {
    listed_.clear();
    for (const ContractType& t : types) listed_.insert(t.id, t);
    grid_->setRows(1);
    grid_->setRows(1 + int(types.size()));
    for (int i = 0; i < types.size(); ++i) {
        const ContractType& t = types[i];
        const int r = i + 1;
        grid_->setTextMatrix(r, kSerial, QString::number(r));
        grid_->setTextMatrix(r, kCode, t.code);
        grid_->setTextMatrix(r, kName, t.name);
        grid_->setTextMatrix(r, kCategory, t.category);
        grid_->setTextMatrix(r, kCharacter, t.character);
        grid_->setTextMatrix(r, kSubject, t.subject + QLatin1Char(' ') + t.subjectName);
        grid_->setTextMatrix(r, kPublic, PublicText(t.isPublic));
        grid_->setTextMatrix(r, kId, QString::number(t.id));
        WidenColumns(r, kPublic);
    }
}

void frm合同类型设置::ClearBoxes() {
    text1_->clear();
    text2_->clear();
    text3_->clear();
    text4_->clear();
    combo1_->setCurrentIndex(-1);
}

void frm合同类型设置::ShowType(int r) {
    ClearBoxes();
    command6_->setEnabled(false);
    grid_->ClearEditedRow();
    if (RowId(r) == 0) return;
    text1_->setText(grid_->TextMatrix(r, kCode));
    text2_->setText(grid_->TextMatrix(r, kName));
    combo1_->setCurrentIndex(combo1_->findText(grid_->TextMatrix(r, kCategory)));  // none for another category
    text4_->setText(grid_->TextMatrix(r, kCharacter));
    text3_->setText(grid_->TextMatrix(r, kSubject));
    const bool isPublic = grid_->TextMatrix(r, kPublic) == QStringLiteral("是");
    shown_ = listed_.value(RowId(r));
    shown_.isPublic = isPublic;
    SetCheck6(isPublic);
    check6_->setEnabled(true);
    grid_->SetEditedRow(r);
    SelectRow(r);
    text1_->setEnabled(false);
    text2_->setFocus();
    addMode_.Set(false);
    EnableOpeners(true, isPublic);
}

void frm合同类型设置::Command2_Click() {
    ClearBoxes();
    if (!addMode_.On()) {
        text1_->setEnabled(true);
        text1_->setFocus();
        SetCheck6(true);
        check6_->setEnabled(false);
        grid_->ClearEditedRow();
        addMode_.Set(true);
        EnableOpeners(false, true);
        return;
    }
    addMode_.Set(false);
    ShowType(grid_->Row());
    check6_->setEnabled(true);
}

// The public flag is written at once when the administrator clicks the box (a write
// that fails leaves the box as it was); without a saved type shown there is no flag to
// write, and the box stays as it was.
void frm合同类型设置::Check6_Click() {
    const bool on = check6_->isChecked();
    if (TrimBlanks(text1_->text()).isEmpty() || !ShowingSavedType()) {
        SetCheck6(!on);
        return;
    }
    const int r = grid_->EditedRow();
    if (shown_.id != RowId(r)) {
        SetCheck6(!on);
        return;
    }
    // Written over the flag as read: one another changed meanwhile, or a type another
    // deleted, is said; the box goes back and the types are read again.
    switch (ContractTypeData::SetPublic(shown_, on)) {
    case Sql::Update::Gone:
        SetCheck6(!on);
        MsgBox(kTypeGone, vbInformation);
        RefreshList();
        return;
    case Sql::Update::ChangedMeanwhile:
        SetCheck6(!on);
        SayChangedMeanwhile(QString());
        RefreshList();
        return;
    default: break;
    }
    shown_.isPublic = on;
    listed_[shown_.id].isPublic = on;
    grid_->setTextMatrix(r, kPublic, PublicText(on));
    EnableOpeners(true, on);
}

void frm合同类型设置::Command1_Click() {
    if (TrimBlanks(text1_->text()).isEmpty()) {
        MsgBox(QStringLiteral("合同类型编号不能为空！"), vbInformation);
        text1_->setFocus();
        return;
    }
    if (TrimBlanks(text2_->text()).isEmpty()) {
        MsgBox(QStringLiteral("合同类型不能为空！"), vbInformation);
        text2_->setFocus();
        return;
    }
    if (TrimBlanks(combo1_->currentText()).isEmpty()) {
        MsgBox(QStringLiteral("合同类别不能为空！"), vbInformation);
        combo1_->setFocus();
        return;
    }
    if (TrimBlanks(text3_->text()).isEmpty() &&
        MsgBox(QStringLiteral("你未设置对应科目，确认不设置对应科目？"), vbYesNo) != vbYes) {
        text3_->setFocus();
        return;
    }
    ContractType t;
    t.code = TrimBlanks(text1_->text());
    t.name = TrimBlanks(text2_->text());
    t.category = TrimBlanks(combo1_->currentText());
    t.character = TrimBlanks(text4_->text());
    const std::optional<QString> subject = text3_->text().isEmpty() ? std::nullopt : std::optional<QString>(CodeOf(text3_->text()));

    if (addMode_.On()) {
        switch (ContractTypeData::AddContractType(t, subject)) {
        case ContractTypeData::AddResult::CodeTaken:
            MsgBox(text1_->text() + QStringLiteral("编号已经存在，请输入新的合同类型编号"));
            return;
        case ContractTypeData::AddResult::SubjectGone:
            // Nothing written: the types are read again, the new type's typing kept.
            MsgBox(kSubjectGone, vbInformation);
            RefreshList();
            return;
        case ContractTypeData::AddResult::Added: break;
        }
        const int r = grid_->Rows();
        grid_->setRows(r + 1);
        grid_->setTextMatrix(r, kSerial, QString::number(r));
        grid_->setTextMatrix(r, kCode, t.code);
        grid_->setTextMatrix(r, kName, t.name);
        grid_->setTextMatrix(r, kCategory, t.category);
        grid_->setTextMatrix(r, kCharacter, t.character);
        grid_->setTextMatrix(r, kSubject, text3_->text());
        grid_->setTextMatrix(r, kPublic, PublicText(true));
        grid_->setTextMatrix(r, kId, QString::number(t.id));
        WidenColumns(r, kSubject);
        // The new type is the one shown: the next save updates it.
        shown_ = t;
        shown_.subject = subject.value_or(QString());
        shown_.subjectNull = !subject;
        listed_.insert(t.id, shown_);
        grid_->SetEditedRow(r);
        text1_->setEnabled(false);
        text2_->setFocus();
        addMode_.Set(false);
        return;
    }
    // An update saves the type shown.
    const int r = grid_->EditedRow();
    t.id = RowId(r);
    if (t.id == 0 || t.id != shown_.id) return;
    // Only what the boxes changed is written, over the type as it was shown: a value
    // another changed meanwhile, or a type another deleted, is said; the typing stays and
    // the types are read again.
    switch (ContractTypeData::UpdateContractType(shown_, t, subject)) {
    case ContractTypeData::TypeSave::Gone:
        MsgBox(kTypeGone, vbInformation);
        RefreshList();
        return;
    case ContractTypeData::TypeSave::SubjectGone:
        MsgBox(kSubjectGone, vbInformation);
        RefreshList();
        return;
    case ContractTypeData::TypeSave::ChangedMeanwhile:
        SayChangedMeanwhile(QString());
        RefreshList();
        return;
    default: break;
    }
    shown_.name = t.name;
    shown_.category = t.category;
    shown_.character = t.character;
    if (subject) {
        shown_.subject = *subject;
        shown_.subjectNull = false;
    }
    listed_.insert(shown_.id, shown_);
    grid_->setTextMatrix(r, kSerial, QString::number(r));
    grid_->setTextMatrix(r, kName, t.name);
    grid_->setTextMatrix(r, kCategory, t.category);
    grid_->setTextMatrix(r, kCharacter, t.character);
    grid_->setTextMatrix(r, kSubject, text3_->text());
    WidenColumns(r, kSubject);
    EditedRecord::Of(grid_)->ClearTyped();  // the boxes show what is stored
}

// Deletes the type shown.
void frm合同类型设置::Command3_Click() {
    if (addMode_.On()) return;  // the type being entered is not in the list yet
    const int r = grid_->EditedRow();
    const qint64 id = RowId(r);
    if (id == 0 || id != shown_.id) return;
    if (MsgBox(QStringLiteral("确定要删除吗？"), vbYesNo | vbExclamation) != vbYes) return;
    // The type is deleted only while it is stored as the window read it: one another
    // changed or deleted meanwhile is said, and the list is read again.
    switch (ContractTypeData::DeleteContractType(shown_)) {
    case ContractTypeData::DeleteResult::InUse:
        MsgBox(QStringLiteral("合同信息表中存在此类型的合同，不能删除！"), vbInformation);
        return;
    case ContractTypeData::DeleteResult::Gone:
        MsgBox(kTypeGone, vbInformation);
        RefreshList();
        return;
    case ContractTypeData::DeleteResult::ChangedMeanwhile:
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
        RefreshList();
        return;
    case ContractTypeData::DeleteResult::Deleted: break;
    }
    if (grid_->Rows() <= 2) {
        grid_->setRows(1);
        Command2_Click();
        return;
    }
    grid_->RemoveItem(r);
    for (int i = grid_->FixedRows(); i < grid_->Rows(); ++i) grid_->setTextMatrix(i, kSerial, QString::number(i));
    ShowType(grid_->Rows() - 1);
}

// A subject chosen in the picker is typed into the type shown.
void frm合同类型设置::Command5_Click() {
    const QStringList pieces = text3_->text().split(QLatin1Char(' '));
    EditedRecord::Of(grid_)->UserChanges(text3_, [&] {
        frm会计科目浏览::Open({.caller = this, .mode = PickMode::合同类型设置, .code = pieces.value(0), .name = pieces.value(1), .modal = true});
    });
}

void frm合同类型设置::Command11_Click() {
    const QString name = QString::fromUtf8(kUsageScreen);
    QWidget* dialog = Screens::Load(name);
    if (!dialog) return;
    if (auto* title = ::Find<QLabel>(dialog, "Label1")) {
        title->setText(text2_->text());
        KeyedDialog::SetTag(title, text1_->text());
    }
    Screens::ShowModal(name);
}

void frm合同类型设置::Command6_Click() {
    const QString name = QString::fromUtf8(kRouteScreen);
    QWidget* dialog = Screens::Load(name);
    if (!dialog) return;
    if (auto* title = ::Find<QLabel>(dialog, "Label1")) {
        title->setText(QStringLiteral("合同类型“") + text2_->text() + QStringLiteral("”的审批（会签）路径"));
        KeyedDialog::SetTag(title, text1_->text());
    }
    Screens::ShowModal(name);
}
