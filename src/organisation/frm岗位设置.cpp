#include "organisation/frm岗位设置.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/Twips.h"
#include "organisation/PostCategoryData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

REGISTER_SCREEN(frm岗位设置, ScreenKind::Separate);

namespace {
const QString kProductTitle = QStringLiteral("Quorlan2008版");
const QString kAutoCode = QStringLiteral("<编号自动生成>");
// A category saved with an attribute another administrator deleted meanwhile.
const QString kAttributeGone = QStringLiteral("该岗位属性已不存在，请重新选择！");
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kTextLimit = 50;
constexpr int kFormWidth = 9000, kClientHeight = 6150;
// The save and the delete show their failures under the program's product title; the
// category list under the program name.
const ErrorBox kSaveErrorBox{ErrorStyle::Labelled, kProductTitle};
const ErrorBox kListErrorBox{ErrorStyle::Labelled, QString()};

// Shows a stored text in full: the limit holds typing only, so that a longer value
// written elsewhere is not cut short and then saved back cut.
void ShowStored(QLineEdit* box, const QString& text) {
    box->setMaxLength(qMax(kTextLimit, int(text.size())));
    box->setText(text);
}
}

frm岗位设置::frm岗位设置() {
    setWindowTitle(QStringLiteral("岗位类别设置"));
    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};
    setFixedSize(TwipsToPx(kFormWidth), TwipsToPx(kClientHeight) + TwipsToPx(360));
    const QString red = QStringLiteral("color: red;");
    Build(this, {
        // Left: attribute choice and the category list.
        {"", Kind::Label, "岗位属性", {120, 195, 900, 255}},
        {"Combo1", Kind::Combo, "", {1020, 150, 1800, 315}},
        {"Command1", Kind::Button, "编辑岗位属性", {2880, 120, 1320, 375}},
        {"Check1", Kind::Check, "无岗位性质列表", {120, 600, 2400, 300}},
        {"", Kind::Label, "岗位类别", {120, 960, 1500, 255}},
        {"List1", Kind::List, "", {120, 1230, 4080, 4800}},
        // Right: the category editor.
        {"", Kind::Label, "岗位类别编号", {4400, 195, 1250, 255}},
        {"", Kind::Label, "*", {5650, 195, 150, 255}, {.styleSheet = red}},
        {"txtNumber", Kind::Text, "", {5820, 150, 3060, 315}, {.maxLength = kTextLimit}},
        {"", Kind::Label, "岗位类别名称", {4400, 615, 1250, 255}},
        {"", Kind::Label, "*", {5650, 615, 150, 255}, {.styleSheet = red}},
        {"txtName", Kind::Text, "", {5820, 570, 3060, 315}, {.maxLength = kTextLimit}},
        {"", Kind::Label, "岗位职责描述", {4400, 1035, 1250, 255}},
        {"txtMemo", Kind::MultiText, "", {5820, 990, 3060, 1000}},
        {"Check4", Kind::Check, "非通知、公告等阅处对象", {5820, 2090, 3060, 285}},
        {"Check2", Kind::Check, "员工录用及转正部门主管审批", {5820, 2400, 3060, 285}},
        {"Check3", Kind::Check, "人事信息修改部门主管审批", {5820, 2710, 3060, 285}},
        {"", Kind::Label, "变更岗位属性", {4400, 3145, 1400, 255}},
        {"Text2", Kind::Text, "", {5820, 3100, 2760, 315}, {.readOnly = true}},
        {"Command6", Kind::Button, "", {8580, 3100, 300, 315}, {.toolTip = QStringLiteral("选择岗位属性")}},
        {"Command7", Kind::Button, "调整岗位属性确定", {5820, 3500, 1900, 375}, {.disabled = true}},
        {"", Kind::Label, "* 为必填字段。", {4400, 4000, 4480, 255}},
        {"", Kind::Label, "岗位类别编号不能重复。", {4400, 4300, 4480, 255}},
        {"", Kind::Label, "岗位类别名称不能重复。", {4400, 4600, 4480, 255}},
        {"cmdAdd", Kind::Button, "新增", {4400, 5600, 1000, 400}, {.disabled = true}},
        {"cmdOk", Kind::Button, "确定", {5540, 5600, 1000, 400}, {.disabled = true}},
        {"cmdDel", Kind::Button, "删除", {6680, 5600, 1000, 400}, {.disabled = true}},
        {"cmdExit", Kind::Button, "退出", {7820, 5600, 1000, 400}},
        // The attribute pick list, shown above Text2 by Command6.
        {"List2", Kind::List, "", {5820, 1585, 2760, 1500}, {.hidden = true}},
        // The attribute editor panel.
        {"Picture1", Kind::Panel, "", {1020, 480, 3900, 1800}, {.hidden = true, .border = true}},
        {"", Kind::Label, "岗位属性编辑", {60, 45, 3780, 255}, {.parent = "Picture1", .styleSheet = QStringLiteral("font-weight: bold;")}},
        {"", Kind::Label, "编号", {120, 445, 600, 255}, {.parent = "Picture1"}},
        {"Text1(0)", Kind::Text, "", {780, 400, 2900, 315}, {.parent = "Picture1", .readOnly = true}},
        {"", Kind::Label, "名称", {120, 845, 600, 255}, {.parent = "Picture1"}},
        {"Text1(1)", Kind::Text, "", {780, 800, 2900, 315}, {.parent = "Picture1"}},
        {"Command2", Kind::Button, "新增", {120, 1300, 840, 375}, {.parent = "Picture1"}},
        {"Command3", Kind::Button, "确定", {1020, 1300, 840, 375}, {.parent = "Picture1"}},
        {"Command4", Kind::Button, "删除", {1920, 1300, 840, 375}, {.parent = "Picture1"}},
        {"Command5", Kind::Button, "取消", {2820, 1300, 840, 375}, {.parent = "Picture1"}},
        {"StatusBar1", Kind::StatusBar, "", {0, kClientHeight, kFormWidth, 360}, {.panels = 6}},
    });
    cmdAdd_ = Find<QPushButton>("cmdAdd");
    cmdOk_ = Find<QPushButton>("cmdOk");
    cmdDel_ = Find<QPushButton>("cmdDel");
    command2_ = Find<QPushButton>("Command2");
    command4_ = Find<QPushButton>("Command4");
    command7_ = Find<QPushButton>("Command7");
    combo1_ = Find<QComboBox>("Combo1");
    check1_ = Find<QCheckBox>("Check1");
    list1_ = Find<QListWidget>("List1");
    txtNumber_ = Find<QLineEdit>("txtNumber");
    txtName_ = Find<QLineEdit>("txtName");
    txtMemo_ = Find<QPlainTextEdit>("txtMemo");
    check2_ = Find<QCheckBox>("Check2");
    check3_ = Find<QCheckBox>("Check3");
    check4_ = Find<QCheckBox>("Check4");
    text2_ = Find<QLineEdit>("Text2");
    list2_ = Find<QListWidget>("List2");
    picture1_ = Find<QFrame>("Picture1");
    text1_0_ = Find<QLineEdit>("Text1(0)");
    text1_1_ = Find<QLineEdit>("Text1(1)");
    statusBar1_ = Find<PanelStatusBar>("StatusBar1");
    txtMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Find<QPushButton>("Command6")->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));

    // While something is typed into the category editor (a new category, or changes to
    // the one shown), no key in the category list moves off it or shows another one, and
    // no key or wheel turn in Combo1 reads another attribute's categories. With nothing
    // typed the keys show the categories they reach, in add mode too.
    addMode_.Bind(this, {.captions = {{"cmdAdd", "新增", "取消"}}, .enabledWhileAdding = {"txtNumber"}, .lists = {"List1"}});
    record_ = EditedRecord::Of(list1_);
    record_->Watch(this, {"txtNumber", "txtName", "txtMemo", "Check2", "Check3", "Check4"}, kFieldsPart);
    record_->Watch(this, {"Text2"}, kAttributePart);
    record_->Hold(combo1_);
    attributeAddMode_.Bind(this, {.captions = {{"Command2", "新增", "取消"}}});
    // The attribute editor's name, saved by its own 确定: a new name or a rename typed and
    // not saved is asked about before the editor is filled again or emptied, and before
    // the screen closes.
    attributeRecord_ = new EditedRecord(nullptr, true);
    attributeRecord_->setParent(this);
    attributeRecord_->Watch(this, {"Text1(1)"});

    connect(txtMemo_, &QPlainTextEdit::textChanged, this, &frm岗位设置::LimitMemo);
    // A list is changed only once it has been read: a read that fails puts the attribute
    // or the tick back and leaves the list as it was.
    OnEvent(combo1_, &QComboBox::activated, kListErrorBox, [this] { Combo1_Click(); });
    ::OnClick(check1_, kListErrorBox, [this] { Check1_Click(); });
    // The category chosen in the list is read once per choice (a click with any button,
    // the category shown read afresh, or a key); while something is typed the list asks
    // first. A read that fails leaves the category shown, its line chosen again.
    record_->SetFollower([this](const QModelIndex& index) { Guard([&] { ShowRow(index.row()); }); });
    OnClick("cmdAdd", [this] { cmdAdd_Click(); });
    ::OnClick(Find<QPushButton>("cmdOk"), kSaveErrorBox, [this] { cmdOk_Click(); });
    ::OnClick(Find<QPushButton>("cmdDel"), kSaveErrorBox, [this] { cmdDel_Click(); });
    OnClick("cmdExit", [this] { Unload(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    connect(list2_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !filling_) List2_Click();
    });
    connect(list2_, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    OnClick("Command7", [this] { Command7_Click(); });
}

// The attributes are read before the screen opens: a read that fails keeps it closed,
// and one box says why.
void frm岗位设置::Form_Load() {
    CentreForm(this);
    获取性质();
    // No category is shown: nothing typed into the editor could be saved.
    record_->ShowNone();
    statusBar1_->SetPanelText(1, QStringLiteral("操作员"));
    statusBar1_->SetPanelText(3, QStringLiteral("部门"));
    statusBar1_->SetPanelText(5, QStringLiteral("岗位"));
    OperatorStatusBar(statusBar1_, true);
}

// ---- attribute lists ----

void frm岗位设置::获取性质() {
    const QList<PostCategoryData::PostAttribute> attributes = PostCategoryData::LoadPostAttributes();
    list2_->hide();
    ++filling_;
    combo1_->clear();
    list2_->clear();
    for (const auto& a : attributes) {
        const QString text = CodeName(a.code, a.name);
        combo1_->addItem(text);
        combo1_->setItemData(combo1_->count() - 1, a.code, kCodeRole);
        combo1_->setItemData(combo1_->count() - 1, a.name, kNameRole);
        auto* item = new QListWidgetItem(text, list2_);
        item->setData(kCodeRole, a.code);
    }
    combo1_->setCurrentIndex(-1);
    comboShown_ = -1;
    --filling_;
}

QString frm岗位设置::获取性质编号(int& serial) { return PostCategoryData::NextAttributeCode(serial); }

QString frm岗位设置::ChosenAttribute() const {
    return combo1_->currentIndex() < 0 ? QString() : combo1_->currentData(kCodeRole).toString();
}

QString frm岗位设置::ChosenCategory() const {
    const QListWidgetItem* item = list1_->currentItem();
    return item && item->isSelected() ? item->data(kCodeRole).toString() : QString();
}

QString frm岗位设置::PickedAttribute() const { return text2_->text().section(QLatin1Char(' '), 0, 0); }

// ---- the category list ----

QList<PostCategoryData::CategoryLine> frm岗位设置::ReadCategoryLines() const {
    const QString attribute = ChosenAttribute();
    return PostCategoryData::LoadPostCategories(attribute, check1_->isChecked() || attribute.isEmpty());
}

void frm岗位设置::FillCategoryList(const QList<PostCategoryData::CategoryLine>& lines) {
    ++filling_;
    list1_->clear();
    for (const auto& line : lines) {
        auto* item = new QListWidgetItem(CodeName(line.code, line.name), list1_);
        item->setData(kCodeRole, line.code);
        // The category whose changes the editor holds stays chosen when it is listed.
        if (line.code == loadedCode_ && !addMode_.On() && record_->IsTyped()) list1_->setCurrentItem(item);
    }
    --filling_;
}

// Another attribute: changes typed into the category shown are dropped only after the
// question (取消 puts the attribute back). A new category being typed keeps its 确定:
// the attribute chosen is the one it is added under.
void frm岗位设置::Combo1_Click() {
    if (!addMode_.On() && !record_->MayDrop()) {
        const QSignalBlocker quiet(combo1_);
        combo1_->setCurrentIndex(comboShown_);
        return;
    }
    ReadCategoriesOfAttribute();
}

void frm岗位设置::ReadCategoriesOfAttribute() {
    const QList<PostCategoryData::CategoryLine> lines = ReadCategoryLines();
    comboShown_ = combo1_->currentIndex();
    list2_->hide();
    FillCategoryList(lines);
    command7_->setEnabled(false);
    if (!record_->IsTyped()) cmdOk_->setEnabled(false);
    cmdDel_->setEnabled(false);
    cmdAdd_->setEnabled(true);
}

void frm岗位设置::Check1_Click() { FillCategoryList(ReadCategoryLines()); }

void frm岗位设置::ShowRow(int row) {
    QListWidgetItem* item = list1_->item(row);
    if (!item) return;
    if (const auto category = PostCategoryData::LoadPostCategory(item->data(kCodeRole).toString())) {
        list1_->setCurrentItem(item);
        ShowCategory(*category);
    }
}

void frm岗位设置::ShowCategory(const PostCategoryData::PostCategory& category) {
    loadedCode_ = category.code;
    shown_ = category;
    ShowStored(txtNumber_, category.code);
    ShowStored(txtName_, category.name);
    {
        const QSignalBlocker loading(txtMemo_);
        txtMemo_->setPlainText(category.memo);
    }
    memoShown_ = category.memo;
    check2_->setChecked(category.approvalHire);
    check3_->setChecked(category.approvalChange);
    check4_->setChecked(category.notReader);
    text2_->clear();
    if (!category.attribute.isEmpty()) {
        for (int i = 0; i < list2_->count(); ++i) {
            if (list2_->item(i)->data(kCodeRole).toString() == category.attribute) {
                text2_->setText(list2_->item(i)->text());
                break;
            }
        }
    }
    addMode_.Set(false);
    record_->Show(list1_->currentIndex());
    cmdOk_->setEnabled(true);
    cmdDel_->setEnabled(true);
    command7_->setEnabled(true);
}

// ---- the category editor ----

// The boxes of the category editor emptied, its flags with them: a new category starts
// with none of the flags of the one shown or saved before.
void frm岗位设置::ClearEditorTexts() {
    txtNumber_->clear();
    txtName_->clear();
    txtMemo_->clear();
    check2_->setChecked(false);
    check3_->setChecked(false);
    check4_->setChecked(false);
    txtNumber_->setMaxLength(kTextLimit);
    txtName_->setMaxLength(kTextLimit);
}

// Typing stops at the limit; a longer description loaded from the table may be
// shortened by hand but does not grow.
void frm岗位设置::LimitMemo() {
    const QString text = txtMemo_->toPlainText();
    if (text.size() <= kTextLimit || text.size() <= memoShown_.size()) {
        memoShown_ = text;
        return;
    }
    const QString kept = memoShown_.size() > kTextLimit ? memoShown_ : text.left(kTextLimit);
    memoShown_ = kept;
    QSignalBlocker block(txtMemo_);
    txtMemo_->setPlainText(kept);
    QTextCursor c = txtMemo_->textCursor();
    c.movePosition(QTextCursor::End);
    txtMemo_->setTextCursor(c);
}

void frm岗位设置::cmdAdd_Click() {
    if (!addMode_.On()) {
        // The boxes are emptied for the new category: changes typed into the one shown are
        // dropped only after the question.
        if (!record_->MayDrop()) return;
        addMode_.Set(true);
        ClearEditorTexts();
        loadedCode_.clear();
        text2_->clear();
        txtNumber_->setFocus();
        cmdOk_->setEnabled(true);
        cmdDel_->setEnabled(false);
        command7_->setEnabled(false);  // nothing is loaded whose attribute could change
    } else {
        // The category chosen is read before the new one being typed is left.
        const QString code = ChosenCategory();
        std::optional<PostCategoryData::PostCategory> category;
        if (!code.isEmpty()) category = PostCategoryData::LoadPostCategory(code);
        addMode_.Set(false);
        cmdOk_->setEnabled(false);
        cmdDel_->setEnabled(false);
        if (category) ShowCategory(*category);
        else record_->ShowNone();
    }
}

void frm岗位设置::cmdOk_Click() {
    using namespace PostCategoryData;
    if (addMode_.On()) {
        const QString code = txtNumber_->text();
        if (code.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("岗位类别编号不能为空!"), vbInformation);
            return;
        }
        if (txtName_->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("岗位类别名称不能为空!"), vbInformation);
            return;
        }
        const QString attribute = ChosenAttribute();
        if (attribute.isEmpty()) {
            MsgBox(QStringLiteral("请选择对应的岗位属性"));
            return;
        }
        PostCategory c;
        c.code = code;
        c.name = txtName_->text();
        c.memo = txtMemo_->toPlainText();
        c.approvalHire = check2_->isChecked();
        c.approvalChange = check3_->isChecked();
        c.notReader = check4_->isChecked();
        c.attribute = attribute;
        // The code, the name and the attribute are checked against what is stored, in the
        // insert's own transaction.
        switch (AddPostCategory(c)) {
        case AddResult::Added: break;
        case AddResult::CodeTaken: MsgBox(QStringLiteral("岗位类别编号已经存在,不能新增!"), vbInformation); return;
        case AddResult::NameTaken: MsgBox(QStringLiteral("岗位类别名称已经存在,不能新增!"), vbInformation); return;
        case AddResult::AttributeGone:
            MsgBox(kAttributeGone, vbInformation);
            获取性质();
            return;
        }
        // A list that cannot be read again says so, and the add ends as after "No".
        const bool listed = GuardedAfterWrite(kSaveErrorBox, QStringLiteral("岗位类别信息已经保存。"),
                                              [this] { FillCategoryList(ReadCategoryLines()); });
        const bool more = listed && MsgBox(QStringLiteral("岗位类别信息已经保存完毕,是否继续新增!"), vbQuestion | vbYesNo) == vbYes;
        addMode_.Set(more);
        ClearEditorTexts();
        if (more) txtNumber_->setFocus();
    } else {
        if (txtName_->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("岗位类别名称不能为空!"), vbInformation);
            return;
        }
        // Changes typed into the category shown are saved to it, also when a reload of
        // the list (a filter ticked) left no line chosen.
        if (loadedCode_.isEmpty() || (ChosenCategory().isEmpty() && !record_->IsTyped())) {
            MsgBox(QStringLiteral("请选择一条需要修改的数据！"), vbInformation);
            return;
        }
        // Only what was changed here is written, over the category as it was read: a
        // field left alone keeps what is stored (a description's line breaks included).
        PostCategory c = shown_;
        c.name = txtName_->text();
        c.memo = txtMemo_->toPlainText();
        c.approvalHire = check2_->isChecked();
        c.approvalChange = check3_->isChecked();
        c.notReader = check4_->isChecked();
        switch (UpdatePostCategory(shown_, c)) {
        case UpdateResult::Saved: break;
        case UpdateResult::NameTaken: MsgBox(QStringLiteral("岗位类别名称已经存在,不能修改!"), vbInformation); return;
        case UpdateResult::ChangedMeanwhile:
            // Nothing written; what is typed stays, and the list shows what is stored now.
            SayChangedMeanwhile(QString());
            FillCategoryList(ReadCategoryLines());
            return;
        case UpdateResult::Gone:
            MsgBox(QStringLiteral("岗位类别编号为") + loadedCode_ + QStringLiteral("的岗位类别已不存在!"), vbInformation);
            FillCategoryList(ReadCategoryLines());
            return;
        }
        shown_ = c;
        record_->ClearTyped(kFieldsPart);
        GuardedAfterWrite(kSaveErrorBox, QStringLiteral("岗位类别信息已经保存。"), [this] { FillCategoryList(ReadCategoryLines()); });
    }
}

void frm岗位设置::cmdDel_Click() {
    using namespace PostCategoryData;
    // The category deleted is the one the editor shows, while its line is chosen.
    const QString code = loadedCode_;
    if (code.isEmpty() || ChosenCategory().isEmpty()) {
        MsgBox(QStringLiteral("请选择一条需要删除的数据！"), vbInformation, kProductTitle);
        return;
    }
    const QString inUse = QStringLiteral("岗位类别编号为") + code + QStringLiteral("的岗位类别仍有岗位在使用,不能删除!");
    if (PostCategoryInUse(code)) {
        MsgBox(inUse, vbInformation, kProductTitle);
        return;
    }
    if (MsgBox(QStringLiteral("是否要删除  岗位类别编号为") + code + QStringLiteral("的信息?"), vbInformation | vbYesNo) != vbYes)
        return;
    // The category shown, as it was read: one another deleted, stored anew under its code
    // or changed meanwhile is said, and the list read again.
    const Removal removed = shown_.code == code ? DeletePostCategory(shown_) : Removal::Gone;
    if (removed == Removal::InUse) {
        MsgBox(inUse, vbInformation, kProductTitle);
        return;
    }
    if (removed == Removal::Gone) {
        MsgBox(QStringLiteral("岗位类别编号为") + code + QStringLiteral("的岗位类别已不存在!"), vbInformation);
        FillCategoryList(ReadCategoryLines());
    } else if (GuardedAfterWrite(kSaveErrorBox, QStringLiteral("岗位类别已删除。"), [this] { FillCategoryList(ReadCategoryLines()); })) {
        // Until the list can be read again, it goes on without the deleted line.
        MsgBox(QStringLiteral("删除成功!"), vbInformation, kProductTitle);
    } else {
        ++filling_;
        for (int i = list1_->count() - 1; i >= 0; --i)
            if (list1_->item(i)->data(kCodeRole).toString() == code) delete list1_->takeItem(i);
        --filling_;
    }
    addMode_.Set(false);
    ClearEditorTexts();
    loadedCode_.clear();
    text2_->clear();
    command7_->setEnabled(false);
    record_->ShowNone();
}

// ---- changing a category's attribute ----

void frm岗位设置::Command6_Click() {
    const QRect t = text2_->geometry();
    list2_->move(t.left(), t.top() - TwipsToPx(15) - list2_->height());
    list2_->setVisible(!list2_->isVisible());
    list2_->raise();
}

void frm岗位设置::List2_Click() {
    const QListWidgetItem* item = list2_->currentItem();
    if (!item) return;
    record_->UserChanges(text2_, [&] { text2_->setText(item->text()); });
    list2_->hide();
}

void frm岗位设置::Command7_Click() {
    const QString picked = PickedAttribute();
    if (picked.isEmpty()) {
        MsgBox(QStringLiteral("请选择岗位属性"));
        return;
    }
    if (loadedCode_.isEmpty()) return;
    switch (PostCategoryData::SetPostCategoryAttribute(loadedCode_, shown_.attribute, picked)) {
    case PostCategoryData::AttributeSet::Set: break;
    case PostCategoryData::AttributeSet::ChangedMeanwhile:
        // Another gave the category another attribute meanwhile: nothing written, the
        // pick stays, and the list shows what is stored now.
        SayChangedMeanwhile(QString());
        FillCategoryList(ReadCategoryLines());
        return;
    case PostCategoryData::AttributeSet::CategoryGone:
        MsgBox(QStringLiteral("岗位类别编号为") + loadedCode_ + QStringLiteral("的岗位类别已不存在!"), vbInformation);
        FillCategoryList(ReadCategoryLines());
        return;
    case PostCategoryData::AttributeSet::AttributeGone:
        MsgBox(kAttributeGone, vbInformation);
        获取性质();
        return;
    }
    shown_.attribute = picked;
    record_->ClearTyped(kAttributePart);
    command7_->setEnabled(false);
    GuardedAfterWrite(errorBox, QStringLiteral("岗位属性已调整。"), [this] { ReadCategoriesOfAttribute(); });
}

// ---- the attribute editor ----

void frm岗位设置::FillAttributeEditorFromCombo() {
    attributeCode_ = ChosenAttribute();
    attributeRead_ = combo1_->currentData(kNameRole).toString();
    text1_0_->setText(attributeCode_);
    text1_1_->setText(attributeRead_);
}

void frm岗位设置::Command1_Click() {
    // The editor is filled again: a name typed and not saved is dropped only after the
    // question.
    if (!attributeRecord_->MayDrop()) return;
    if (combo1_->currentIndex() < 0) {
        attributeCode_.clear();
        text1_0_->setText(kAutoCode);
        text1_1_->clear();
        command4_->setEnabled(false);
        attributeAddMode_.Set(true);
    } else {
        FillAttributeEditorFromCombo();
        command4_->setEnabled(!check1_->isChecked());
        attributeAddMode_.Set(false);
    }
    const QRect c = combo1_->geometry();
    picture1_->move(c.left(), c.bottom() + 1 + TwipsToPx(15));
    picture1_->show();
    picture1_->raise();
}

void frm岗位设置::Command2_Click() {
    // The name box is emptied for a new attribute, or filled again from the attribute
    // chosen: a name typed and not saved is dropped only after the question.
    if ((!attributeAddMode_.On() || combo1_->currentIndex() >= 0) && !attributeRecord_->MayDrop()) return;
    if (!attributeAddMode_.On()) {
        attributeCode_.clear();
        text1_0_->setText(kAutoCode);
        text1_1_->clear();
        command4_->setEnabled(false);
        attributeAddMode_.Set(true);
    } else if (combo1_->currentIndex() >= 0) {
        FillAttributeEditorFromCombo();
        command4_->setEnabled(true);
        attributeAddMode_.Set(false);
    }
}

void frm岗位设置::Command3_Click() {
    const QString name = text1_1_->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("岗位属性名称不能为空!"), vbInformation);
        return;
    }
    QString code = attributeCode_;
    if (attributeAddMode_.On()) {
        code = PostCategoryData::AddPostAttribute(name);
        text1_0_->setText(code);
    } else {
        if (attributeCode_.isEmpty()) return;
        // Only over the name as read: nothing is written when another renamed it or
        // deleted it meanwhile; that is said, the typing stays, and the attributes are
        // read again.
        switch (PostCategoryData::RenamePostAttribute(attributeCode_, attributeRead_, name)) {
        case Sql::Update::Gone:
            MsgBox(kAttributeGone, vbInformation);
            获取性质();
            return;
        case Sql::Update::ChangedMeanwhile:
            SayChangedMeanwhile(QString());
            获取性质();
            return;
        case Sql::Update::Saved:
        case Sql::Update::Unchanged: break;
        }
        attributeRead_ = name;
    }
    attributeRecord_->ClearTyped();
    if (!GuardedAfterWrite(errorBox, QStringLiteral("岗位属性已保存。"), [this] { 获取性质(); })) {
        // Until the attributes can be read again, the lists show this one as written.
        const QString text = CodeName(code, name);
        ++filling_;
        int i = combo1_->findData(code, kCodeRole);
        if (i < 0) {
            combo1_->addItem(text);
            i = combo1_->count() - 1;
            combo1_->setItemData(i, code, kCodeRole);
            (new QListWidgetItem(text, list2_))->setData(kCodeRole, code);
        } else {
            combo1_->setItemText(i, text);
            for (int r = 0; r < list2_->count(); ++r)
                if (list2_->item(r)->data(kCodeRole).toString() == code) list2_->item(r)->setText(text);
        }
        combo1_->setItemData(i, name, kNameRole);
        combo1_->setCurrentIndex(-1);
        --filling_;
    }
    picture1_->hide();
}

void frm岗位设置::Command4_Click() {
    if (attributeCode_.isEmpty()) return;
    const QString refused = QStringLiteral("有对应岗位类别存在，不能删除");
    if (PostCategoryData::PostAttributeInUse(attributeCode_)) {
        MsgBox(refused);
        return;
    }
    // The attribute shown, as it was read: one another deleted, stored anew under its code
    // or renamed meanwhile is said, and the attributes read again.
    const PostCategoryData::Removal removed = PostCategoryData::DeletePostAttribute(attributeCode_, attributeRead_);
    if (removed == PostCategoryData::Removal::InUse) {
        MsgBox(refused);
        return;
    }
    if (removed == PostCategoryData::Removal::Gone) {
        MsgBox(kAttributeGone, vbInformation);
        获取性质();
        return;
    }
    // Until the attributes can be read again, the lists go on without the deleted one.
    if (!GuardedAfterWrite(errorBox, QStringLiteral("岗位属性已删除。"), [this] { 获取性质(); })) {
        ++filling_;
        if (const int i = combo1_->findData(attributeCode_, kCodeRole); i >= 0) combo1_->removeItem(i);
        for (int r = list2_->count() - 1; r >= 0; --r)
            if (list2_->item(r)->data(kCodeRole).toString() == attributeCode_) delete list2_->takeItem(r);
        combo1_->setCurrentIndex(-1);
        comboShown_ = -1;
        --filling_;
    }
    attributeRecord_->ClearTyped();
    picture1_->hide();
}

// 取消: the editor is put away, and what was typed into it with it.
void frm岗位设置::Command5_Click() {
    picture1_->hide();
    attributeRecord_->ClearTyped();
}
