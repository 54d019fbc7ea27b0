#include "organisation/frm岗位设置.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/Twips.h"
#include "db/Sql.h"
#include "organisation/PostCategoryData.h"
#include "organisation/OrganisationUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

REGISTER_SCREEN(frm岗位设置, ScreenKind::Separate);

namespace {
const QString kQuorlanTitle = QStringLiteral("Quorlan2008版");
const QString kAutoCode = QStringLiteral("<编号自动生成>");
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kTextLimit = 50;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}
QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    Place(l, left, top, width, 255);
    return l;
}
QLabel* Mark(QWidget* parent, int left, int top) {
    auto* l = Caption(parent, QStringLiteral("*"), left, top, 150);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}
// Shows a stored text in full: the limit holds typing only, so that a longer value
// written elsewhere is not cut short and then saved back cut.
void ShowStored(QLineEdit* box, const QString& text) {
    box->setMaxLength(qMax(kTextLimit, int(text.size())));
    box->setText(text);
}
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height = 375) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    Place(b, left, top, width, height);
    return b;
}
}

frm岗位设置::frm岗位设置() {
    setWindowTitle(QStringLiteral("岗位类别设置"));
    constexpr int kFormWidth = 9000, kClientHeight = 6150;
    setFixedSize(TwipsToPx(kFormWidth), TwipsToPx(kClientHeight) + 24);

    // Left: attribute choice and the category list.
    Caption(this, QStringLiteral("岗位属性"), 120, 195, 900);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Place(Combo1, 1020, 150, 1800, 315);
    Command1 = Button(this, "Command1", QStringLiteral("编辑岗位属性"), 2880, 120, 1320);
    Check1 = new QCheckBox(QStringLiteral("无岗位性质列表"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Place(Check1, 120, 600, 2400, 300);
    Caption(this, QStringLiteral("岗位类别"), 120, 960, 1500);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Place(List1, 120, 1230, 4080, 4800);

    // Right: the category editor.
    Caption(this, QStringLiteral("岗位类别编号"), 4400, 195, 1250);
    Mark(this, 5650, 195);
    txtNumber = new QLineEdit(this);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtNumber->setMaxLength(kTextLimit);
    Place(txtNumber, 5820, 150, 3060, 315);
    Caption(this, QStringLiteral("岗位类别名称"), 4400, 615, 1250);
    Mark(this, 5650, 615);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kTextLimit);
    Place(txtName, 5820, 570, 3060, 315);
    Caption(this, QStringLiteral("岗位职责描述"), 4400, 1035, 1250);
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(txtMemo, 5820, 990, 3060, 1000);
    connect(txtMemo, &QPlainTextEdit::textChanged, this, &frm岗位设置::LimitMemo);

    Check4 = new QCheckBox(QStringLiteral("非通知、公告等阅处对象"), this);
    Check4->setObjectName(QStringLiteral("Check4"));
    Place(Check4, 5820, 2090, 3060, 285);
    Check2 = new QCheckBox(QStringLiteral("员工录用及转正部门主管审批"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Place(Check2, 5820, 2400, 3060, 285);
    Check3 = new QCheckBox(QStringLiteral("人事信息修改部门主管审批"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Place(Check3, 5820, 2710, 3060, 285);

    Caption(this, QStringLiteral("变更岗位属性"), 4400, 3145, 1400);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Place(Text2, 5820, 3100, 2760, 315);
    Command6 = Button(this, "Command6", QString(), 8580, 3100, 300, 315);
    Command6->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    Command6->setToolTip(QStringLiteral("选择岗位属性"));
    Command7 = Button(this, "Command7", QStringLiteral("调整岗位属性确定"), 5820, 3500, 1900);

    Caption(this, QStringLiteral("* 为必填字段。"), 4400, 4000, 4480);
    Caption(this, QStringLiteral("岗位类别编号不能重复。"), 4400, 4300, 4480);
    Caption(this, QStringLiteral("岗位类别名称不能重复。"), 4400, 4600, 4480);

    cmdAdd = Button(this, "cmdAdd", QStringLiteral("新增"), 4400, 5600, 1000, 400);
    cmdOk = Button(this, "cmdOk", QStringLiteral("确定"), 5540, 5600, 1000, 400);
    cmdDel = Button(this, "cmdDel", QStringLiteral("删除"), 6680, 5600, 1000, 400);
    cmdExit = Button(this, "cmdExit", QStringLiteral("退出"), 7820, 5600, 1000, 400);

    // The attribute pick list, shown above Text2 by Command6.
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    Place(List2, 5820, 1585, 2760, 1500);
    List2->hide();

    // The attribute editor panel.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setAutoFillBackground(true);
    Place(Picture1, 1020, 480, 3900, 1800);
    auto* title = Caption(Picture1, QStringLiteral("岗位属性编辑"), 60, 45, 3780);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Caption(Picture1, QStringLiteral("编号"), 120, 445, 600);
    Text1_0 = new QLineEdit(Picture1);
    Text1_0->setObjectName(QStringLiteral("Text1(0)"));
    Text1_0->setReadOnly(true);
    Place(Text1_0, 780, 400, 2900, 315);
    Caption(Picture1, QStringLiteral("名称"), 120, 845, 600);
    Text1_1 = new QLineEdit(Picture1);
    Text1_1->setObjectName(QStringLiteral("Text1(1)"));
    Place(Text1_1, 780, 800, 2900, 315);
    Command2 = Button(Picture1, "Command2", QStringLiteral("新增"), 120, 1300, 840);
    Command3 = Button(Picture1, "Command3", QStringLiteral("确定"), 1020, 1300, 840);
    Command4 = Button(Picture1, "Command4", QStringLiteral("删除"), 1920, 1300, 840);
    Command5 = Button(Picture1, "Command5", QStringLiteral("取消"), 2820, 1300, 840);
    Picture1->hide();

    StatusBar1 = new PanelStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetPanelCount(6);
    StatusBar1->setGeometry(0, TwipsToPx(kClientHeight), TwipsToPx(kFormWidth), 24);

    cmdAdd->setEnabled(false);
    cmdOk->setEnabled(false);
    cmdDel->setEnabled(false);
    Command7->setEnabled(false);
    txtNumber->setEnabled(false);

    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !filling_) List1_Click();
    });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, Picture1, &QWidget::hide);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(List2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !filling_) List2_Click();
    });
    connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
}

void frm岗位设置::Form_Load() {
    CentreForm(this);
    CentreSeparateWindow(this);
    try {
        获取性质();
    } catch (const DbError& e) {
        ShowDbError(e, QStringLiteral("提示"));
    }
    StatusBar1->SetPanelText(1, QStringLiteral("操作员"));
    StatusBar1->SetPanelText(3, QStringLiteral("部门"));
    StatusBar1->SetPanelText(5, QStringLiteral("岗位"));
    OperatorStatusBar(StatusBar1, true);
}

// ---- attribute lists ----

void frm岗位设置::获取性质() {
    List2->hide();
    const QList<PostCategoryData::PostAttribute> attributes = PostCategoryData::LoadPostAttributes();
    ++filling_;
    Combo1->clear();
    List2->clear();
    for (const auto& a : attributes) {
        const QString text = CodeName(a.code, a.name);
        Combo1->addItem(text);
        Combo1->setItemData(Combo1->count() - 1, a.code, kCodeRole);
        Combo1->setItemData(Combo1->count() - 1, a.name, kNameRole);
        auto* item = new QListWidgetItem(text, List2);
        item->setData(kCodeRole, a.code);
    }
    Combo1->setCurrentIndex(-1);
    --filling_;
}

QString frm岗位设置::获取性质编号(int& serial) { return PostCategoryData::NextAttributeCode(serial); }

QString frm岗位设置::ChosenAttribute() const {
    return Combo1->currentIndex() < 0 ? QString() : Combo1->currentData(kCodeRole).toString();
}

QString frm岗位设置::ChosenCategory() const {
    const QListWidgetItem* item = List1->currentItem();
    return item && item->isSelected() ? item->data(kCodeRole).toString() : QString();
}

// ---- the category list ----

void frm岗位设置::LoadPostCategories() {
    try {
        const QString attribute = ChosenAttribute();
        const auto lines = PostCategoryData::LoadPostCategories(attribute, Check1->isChecked() || attribute.isEmpty());
        ++filling_;
        List1->clear();
        for (const auto& line : lines) {
            auto* item = new QListWidgetItem(CodeName(line.code, line.name), List1);
            item->setData(kCodeRole, line.code);
        }
        --filling_;
    } catch (const DbError& e) {
        ShowDbError(e, QString());
    }
}

void frm岗位设置::Combo1_Click() {
    List2->hide();
    LoadPostCategories();
    Command7->setEnabled(false);
    cmdOk->setEnabled(false);
    cmdDel->setEnabled(false);
    cmdAdd->setEnabled(true);
}

void frm岗位设置::Check1_Click() { LoadPostCategories(); }

void frm岗位设置::List1_Click() {
    const QString code = ChosenCategory();
    if (code.isEmpty()) return;
    try {
        ShowCategory(code);
    } catch (const DbError& e) {
        ShowDbError(e, QStringLiteral("提示"));
    }
}

// Loads a category into the editor fields; ends add mode.
void frm岗位设置::ShowCategory(const QString& code) {
    const auto category = PostCategoryData::LoadPostCategory(code);
    if (!category) return;
    loadedCode_ = category->code;
    ShowStored(txtNumber, category->code);
    ShowStored(txtName, category->name);
    {
        const QSignalBlocker loading(txtMemo);
        txtMemo->setPlainText(category->memo);
    }
    memoShown_ = category->memo;
    Check2->setChecked(category->approvalHire);
    Check3->setChecked(category->approvalChange);
    Check4->setChecked(category->notReader);
    Text2->clear();
    pickedAttribute_.clear();
    if (!category->attribute.isEmpty()) {
        for (int i = 0; i < List2->count(); ++i) {
            if (List2->item(i)->data(kCodeRole).toString() == category->attribute) {
                Text2->setText(List2->item(i)->text());
                pickedAttribute_ = category->attribute;
                break;
            }
        }
    }
    SetAddMode(false);
    cmdOk->setEnabled(true);
    cmdDel->setEnabled(true);
    Command7->setEnabled(true);
}

// ---- the category editor ----

void frm岗位设置::SetAddMode(bool adding) {
    adding_ = adding;
    cmdAdd->setText(adding ? QStringLiteral("取消") : QStringLiteral("新增"));
    txtNumber->setEnabled(adding);
}

void frm岗位设置::ClearEditorTexts() {
    txtNumber->clear();
    txtName->clear();
    txtMemo->clear();
    txtNumber->setMaxLength(kTextLimit);
    txtName->setMaxLength(kTextLimit);
}

// Typing stops at the limit; a longer description loaded from the table may be
// shortened by hand but does not grow.
void frm岗位设置::LimitMemo() {
    const QString text = txtMemo->toPlainText();
    if (text.size() <= kTextLimit || text.size() <= memoShown_.size()) {
        memoShown_ = text;
        return;
    }
    const QString kept = memoShown_.size() > kTextLimit ? memoShown_ : text.left(kTextLimit);
    memoShown_ = kept;
    QSignalBlocker block(txtMemo);
    txtMemo->setPlainText(kept);
    QTextCursor c = txtMemo->textCursor();
    c.movePosition(QTextCursor::End);
    txtMemo->setTextCursor(c);
}

void frm岗位设置::cmdAdd_Click() {
    try {
        if (!adding_) {
            SetAddMode(true);
            ClearEditorTexts();
            loadedCode_.clear();
            Text2->clear();
            pickedAttribute_.clear();
            txtNumber->setFocus();
            cmdOk->setEnabled(true);
            cmdDel->setEnabled(false);
            Command7->setEnabled(false);  // nothing is loaded whose attribute could change
        } else {
            SetAddMode(false);
            cmdOk->setEnabled(false);
            cmdDel->setEnabled(false);
            const QString code = ChosenCategory();
            if (!code.isEmpty()) ShowCategory(code);
        }
    } catch (const DbError& e) {
        ShowDbError(e, QStringLiteral("提示"));
    }
}

void frm岗位设置::cmdOk_Click() {
    using namespace PostCategoryData;
    try {
        if (adding_) {
            const QString code = txtNumber->text();
            if (code.trimmed().isEmpty()) {
                MsgBox(QStringLiteral("岗位类别编号不能为空!"), vbInformation);
                return;
            }
            if (txtName->text().trimmed().isEmpty()) {
                MsgBox(QStringLiteral("岗位类别名称不能为空!"), vbInformation);
                return;
            }
            const QString attribute = ChosenAttribute();
            if (attribute.isEmpty()) {
                MsgBox(QStringLiteral("请选择对应的岗位属性"));
                return;
            }
            if (PostCategoryExists(code)) {
                MsgBox(QStringLiteral("岗位类别编号已经存在,不能新增!"), vbInformation);
                return;
            }
            if (PostCategoryNameTaken(txtName->text())) {
                MsgBox(QStringLiteral("岗位类别名称已经存在,不能新增!"), vbInformation);
                return;
            }
            PostCategory c;
            c.code = code;
            c.name = txtName->text();
            c.memo = txtMemo->toPlainText();
            c.approvalHire = Check2->isChecked();
            c.approvalChange = Check3->isChecked();
            c.notReader = Check4->isChecked();
            c.attribute = attribute;
            AddPostCategory(c);
            LoadPostCategories();
            const bool more = MsgBox(QStringLiteral("岗位类别信息已经保存完毕,是否继续新增!"), vbQuestion | vbYesNo) == vbYes;
            SetAddMode(more);
            ClearEditorTexts();
            if (more) txtNumber->setFocus();
        } else {
            if (txtName->text().trimmed().isEmpty()) {
                MsgBox(QStringLiteral("岗位类别名称不能为空!"), vbInformation);
                return;
            }
            if (ChosenCategory().isEmpty() || loadedCode_.isEmpty()) {
                MsgBox(QStringLiteral("请选择一条需要修改的数据！"), vbInformation);
                return;
            }
            if (PostCategoryNameTaken(txtName->text(), loadedCode_)) {
                MsgBox(QStringLiteral("岗位类别名称已经存在,不能修改!"), vbInformation);
                return;
            }
            PostCategory c;
            c.code = loadedCode_;
            c.name = txtName->text();
            c.memo = txtMemo->toPlainText();
            c.approvalHire = Check2->isChecked();
            c.approvalChange = Check3->isChecked();
            c.notReader = Check4->isChecked();
            UpdatePostCategory(c);
            LoadPostCategories();
        }
    } catch (const DbError& e) {
        ShowDbError(e, kQuorlanTitle);
    }
}

void frm岗位设置::cmdDel_Click() {
    using namespace PostCategoryData;
    try {
        const QString code = ChosenCategory();
        if (code.isEmpty()) {
            MsgBox(QStringLiteral("请选择一条需要删除的数据！"), vbInformation, kQuorlanTitle);
            return;
        }
        const QString inUse = QStringLiteral("岗位类别编号为") + code + QStringLiteral("的岗位类别仍有岗位在使用,不能删除!");
        if (PostCategoryInUse(code)) {
            MsgBox(inUse, vbInformation, kQuorlanTitle);
            return;
        }
        if (MsgBox(QStringLiteral("是否要删除  岗位类别编号为") + code + QStringLiteral("的信息?"), vbInformation | vbYesNo) != vbYes)
            return;
        if (!DeletePostCategory(code) && PostCategoryInUse(code)) {
            MsgBox(inUse, vbInformation, kQuorlanTitle);
            return;
        }
        LoadPostCategories();
        MsgBox(QStringLiteral("删除成功!"), vbInformation, kQuorlanTitle);
        SetAddMode(false);
        ClearEditorTexts();
        loadedCode_.clear();
        Text2->clear();
        pickedAttribute_.clear();
        Command7->setEnabled(false);
    } catch (const DbError& e) {
        ShowDbError(e, kQuorlanTitle);
    }
}

// ---- changing a category's attribute ----

void frm岗位设置::Command6_Click() {
    const QRect t = Text2->geometry();
    List2->move(t.left(), t.top() - TwipsToPx(15) - List2->height());
    List2->setVisible(!List2->isVisible());
    List2->raise();
}

void frm岗位设置::List2_Click() {
    const QListWidgetItem* item = List2->currentItem();
    if (!item) return;
    Text2->setText(item->text());
    pickedAttribute_ = item->data(kCodeRole).toString();
    List2->hide();
}

void frm岗位设置::Command7_Click() {
    if (pickedAttribute_.isEmpty()) {
        MsgBox(QStringLiteral("请选择岗位属性"));
        return;
    }
    if (loadedCode_.isEmpty()) return;
    try {
        PostCategoryData::SetPostCategoryAttribute(loadedCode_, pickedAttribute_);
    } catch (const DbError& e) {
        ShowDbError(e, QStringLiteral("提示"));
        return;
    }
    Combo1_Click();
    Command7->setEnabled(false);
}

// ---- the attribute editor ----

void frm岗位设置::SetAttributeAdding(bool adding) {
    attributeAdding_ = adding;
    Command2->setText(adding ? QStringLiteral("取消") : QStringLiteral("新增"));
}

void frm岗位设置::FillAttributeEditorFromCombo() {
    attributeCode_ = ChosenAttribute();
    Text1_0->setText(attributeCode_);
    Text1_1->setText(Combo1->currentData(kNameRole).toString());
}

void frm岗位设置::Command1_Click() {
    if (Combo1->currentIndex() < 0) {
        attributeCode_.clear();
        Text1_0->setText(kAutoCode);
        Text1_1->clear();
        Command4->setEnabled(false);
        SetAttributeAdding(true);
    } else {
        FillAttributeEditorFromCombo();
        Command4->setEnabled(!Check1->isChecked());
        SetAttributeAdding(false);
    }
    const QRect c = Combo1->geometry();
    Picture1->move(c.left(), c.bottom() + 1 + TwipsToPx(15));
    Picture1->show();
    Picture1->raise();
}

void frm岗位设置::Command2_Click() {
    if (!attributeAdding_) {
        attributeCode_.clear();
        Text1_0->setText(kAutoCode);
        Text1_1->clear();
        Command4->setEnabled(false);
        SetAttributeAdding(true);
    } else if (Combo1->currentIndex() >= 0) {
        FillAttributeEditorFromCombo();
        Command4->setEnabled(true);
        SetAttributeAdding(false);
    }
}

void frm岗位设置::Command3_Click() {
    const QString name = Text1_1->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("岗位属性名称不能为空!"), vbInformation);
        return;
    }
    try {
        if (attributeAdding_) {
            Text1_0->setText(PostCategoryData::AddPostAttribute(name));
        } else {
            if (attributeCode_.isEmpty()) return;
            PostCategoryData::RenamePostAttribute(attributeCode_, name);
        }
        获取性质();
    } catch (const DbError& e) {
        ShowDbError(e, QStringLiteral("提示"));
        return;
    }
    Picture1->hide();
}

void frm岗位设置::Command4_Click() {
    if (attributeCode_.isEmpty()) return;
    try {
        const QString refused = QStringLiteral("有对应岗位类别存在，不能删除");
        if (PostCategoryData::PostAttributeInUse(attributeCode_)) {
            MsgBox(refused);
            return;
        }
        if (!PostCategoryData::DeletePostAttribute(attributeCode_) && PostCategoryData::PostAttributeInUse(attributeCode_)) {
            MsgBox(refused);
            return;
        }
        获取性质();
    } catch (const DbError& e) {
        ShowDbError(e, QStringLiteral("提示"));
        return;
    }
    Picture1->hide();
}
