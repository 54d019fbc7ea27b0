#include "accounts/frm会计科目设置.h"

#include "accounts/AccountsData.h"
#include "common/Action.h"
#include "common/EditedRecord.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTime>

REGISTER_SCREEN(frm会计科目设置, ScreenKind::Child);

namespace {
const QString kSystemTip = QStringLiteral("系统提示");

// A subject another console removed: what the editor says before it reads the chart again.
QString GoneText(const QString& code) {
    return QStringLiteral("科目代号为") + code + QStringLiteral("的科目已不存在,科目列表已重新读取!");
}

// Keeps the code box to the keys KeyNum lets through, typed or composed.
class CodeKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            const QString text = k->text();
            if (text.size() != 1 || !text.at(0).isPrint()) return false;  // editing and moving keys
            return frm会计科目设置::KeyNum(text.at(0).unicode()) == 0;
        }
        if (e->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(e);
            for (QChar c : im->commitString())
                if (frm会计科目设置::KeyNum(c.unicode()) == 0) return true;
        }
        return QObject::eventFilter(watched, e);
    }
};
}

int frm会计科目设置::KeyNum(int keyAscii) {
    const bool ok = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == '.' || keyAscii == 13 || keyAscii == '-';
    if (ok) return keyAscii;
    QApplication::beep();
    return 0;
}

frm会计科目设置::frm会计科目设置() {
    setWindowTitle(QStringLiteral("会计科目设置"));
    Build(this, {
        {"Frame1", Kind::Frame, "会计科目", {120, 60, 4800, 7020}},
        {"TreeView1", Kind::Tree, "", {120, 300, 4560, 6600}, {.parent = "Frame1"}},
        {"Check1", Kind::Check, "新增下级科目", {8700, 120, 1600, 300}},
        {"Label1(0)", Kind::Label, "科目代号", {5100, 545, 1150, 255}},
        {"Text1(0)", Kind::Text, "", {6300, 500, 3960, 300}},
        {"Label1(1)", Kind::Label, "科目名称", {5100, 945, 1150, 255}},
        {"Text1(1)", Kind::Text, "", {6300, 900, 3960, 300}},
        {"Label1(2)", Kind::Label, "上级科目代号", {5100, 1345, 1150, 255}},
        {"Text1(2)", Kind::Text, "", {6300, 1300, 3960, 300}, {.disabled = true, .bold = true}},
        {"Label1(3)", Kind::Label, "支出项目", {5100, 1745, 1150, 255}},
        {"Option1", Kind::Option, "是", {6300, 1720, 800, 300}},
        {"Option2", Kind::Option, "否", {7200, 1720, 800, 300}},
        {"Frame3", Kind::Frame, "科目属性", {5100, 2100, 5160, 660}},
        {"Check2", Kind::Check, "预算", {240, 270, 1200, 300}, {.parent = "Frame3"}},
        {"Check3", Kind::Check, "非预算", {1800, 270, 1200, 300}, {.parent = "Frame3"}},
        {"Check6", Kind::Check, "其他", {3360, 270, 1200, 300}, {.parent = "Frame3"}},
        {"Frame2", Kind::Frame, "科目对应费用类别和税额科目", {5100, 2860, 5160, 1560}},
        {"Label1(6)", Kind::Label, "对应费用类别", {120, 345, 1150, 255}, {.parent = "Frame2"}},
        {"Text3(0)", Kind::Text, "", {1320, 300, 3400, 300}, {.parent = "Frame2", .readOnly = true}},
        {"Command5", Kind::Button, "", {4720, 300, 300, 300}, {.parent = "Frame2", .toolTip = "选择费用类别"}},
        {"Label1(7)", Kind::Label, "对应税额科目", {120, 745, 1150, 255}, {.parent = "Frame2"}},
        {"Text3(1)", Kind::Text, "", {1320, 700, 3400, 300}, {.parent = "Frame2", .readOnly = true}},
        {"Command6", Kind::Button, "", {4720, 700, 300, 300}, {.parent = "Frame2", .toolTip = "选择税额科目"}},
        {"Command3", Kind::Button, "新增类别", {1320, 1100, 1100, 360}, {.parent = "Frame2"}},
        {"Command7", Kind::Button, "删除对应类别", {2470, 1100, 1300, 360}, {.parent = "Frame2"}},
        {"Command4", Kind::Button, "保存", {3820, 1100, 1200, 360}, {.parent = "Frame2"}},
        {"Label1(4)", Kind::Label, "备注信息", {5100, 4545, 1150, 255}},
        {"Text1(3)", Kind::MultiText, "", {6300, 4500, 3960, 1380}},
        {"comAdd", Kind::Button, "一级新增", {5100, 6060, 1200, 400}},
        {"comDel", Kind::Button, "删除科目", {6420, 6060, 1200, 400}, {.disabled = true}},
        {"comSave", Kind::Button, "确定", {7740, 6060, 1200, 400}},
        {"comClose", Kind::Button, "退出", {9060, 6060, 1200, 400}},
        {"Label1(5)", Kind::Label, "*注意：科目代号只能输入数字和小数点号。", {5100, 6600, 5160, 255},
         {.styleSheet = "color: blue;"}},
        {"List1", Kind::List, "", {0, 0, 3400, 1500}, {.hidden = true}},
        {"TreeView2", Kind::Tree, "", {0, 0, 5160, 2600}, {.hidden = true}},
        {"StatusBar1", Kind::StatusBar, "", {0, 7140, 10380, 330}, {.panels = 9}},
    });
    SetClientSize(this, 10380, 7470);

    TreeView1 = Find<TreeView>("TreeView1");
    TreeView2 = Find<TreeView>("TreeView2");
    code_ = Find<QLineEdit>("Text1(0)");
    name_ = Find<QLineEdit>("Text1(1)");
    parent_ = Find<QLineEdit>("Text1(2)");
    remark_ = Find<QPlainTextEdit>("Text1(3)");
    Check1 = Find<QCheckBox>("Check1");
    category_ = Find<QLineEdit>("Text3(0)");
    taxSubject_ = Find<QLineEdit>("Text3(1)");
    List1 = Find<QListWidget>("List1");
    code_->installEventFilter(new CodeKeyFilter(code_));
    const QIcon drop = style()->standardIcon(QStyle::SP_TitleBarUnshadeButton);
    Find<QPushButton>("Command5")->setIcon(drop);
    Find<QPushButton>("Command6")->setIcon(drop);

    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};
    // While something is typed into the subject's boxes or picked in the panel (for the
    // subject shown, a new subject at the top level or under a parent, or a new
    // category), no key in the tree moves off the node it stands on or shows another
    // subject. With nothing typed the keys show the subjects they reach, in the add
    // modes too (as a click on a node does). The add modes begin the subject's boxes
    // afresh; the panel, which they leave as it is, stays as typed.
    addMode_.Bind(this, {.captions = {{"comAdd", "一级新增", "取消"}}, .lists = {"TreeView1"}, .parts = kSubjectBoxes});
    EditedRecord* record = EditedRecord::Of(TreeView1);
    record->Watch(this, {"Text1(1)", "Text1(3)", "Option1", "Option2"}, kSubjectPart);
    record->Watch(this, {"Text1(0)", "Check2", "Check3", "Check6"}, kCodePart);
    record->Watch(this, {"Text3(0)"}, kCategoryPart);
    record->Watch(this, {"Text3(1)"}, kTaxPart);

    // The subject chosen in the tree (a click with any button, the subject shown read
    // afresh, or a key) is shown; while something is typed the tree asks first. With
    // 新增下级科目 ticked a node chosen is the new subject's parent: what is typed for the
    // new subject stays, and nothing asks.
    TreeView1->SetFollower([this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    record->SetPicking([this](const QModelIndex&) { return Check1->isChecked(); });
    ::OnClick(Check1, errorBox, [this] { Check1_Click(); });
    OnClick("comAdd", [this] { comAdd_Click(); });
    OnClick("comSave", [this] { comSave_Click(); });
    OnClick("comDel", [this] { comDel_Click(); });
    OnClick("comClose", [this] { Unload(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnEvent(List1, &QListWidget::itemDoubleClicked, errorBox, [this] { List1_DblClick(); });
    OnEvent(TreeView2, &QTreeWidget::itemDoubleClicked, errorBox, [this] { TreeView2_DblClick(); });
}

void frm会计科目设置::Form_Load() {
    CentreForm(this);
    auto* bar = Find<PanelStatusBar>("StatusBar1");
    bar->SetPanelText(1, QStringLiteral("操作员"));
    bar->SetPanelText(3, QStringLiteral("部门"));
    bar->SetPanelText(5, QStringLiteral("岗位"));
    OperatorStatusBar(bar, true);
    bar->SetPanelText(8, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    bar->SetPanelText(9, QTime::currentTime().toString(QStringLiteral("HH:mm")));
    category_->clear();
    taxSubject_->clear();
    LoadSubjectTree();
    LoadCategoryList();
    OnReturn([this] { RefreshChart(); });
    Find<QWidget>("Frame2")->setEnabled(false);
    Find<QRadioButton>("Option2")->setChecked(true);
    Find<QCheckBox>("Check2")->setChecked(true);
    SetCodeBoxEnabled(true);
}

// ---- the subject tree and the record ----

// The top-level subjects are made at once, the subjects below a node when it is first
// opened or looked up by its key. The tax-subject picker is made from the same rows when
// it is first opened (at once if it is open). The tree changes only once the chart is read.
// Read again for a parent pick (`forPick`), it says nothing of the chart's problems the
// opening said, and the open tax-subject picker stays as the user opened it.
void frm会计科目设置::LoadSubjectTree(bool forPick) {
    AccountsData::Chart chart = AccountsData::ReadChart();
    selectedCode_.clear();
    TreeView1->ClearNodes();
    chart_ = std::move(chart);
    const SubjectTree::Problems problems = SubjectTree::Build(TreeView1, chart_->subjects, {.deferChildren = true});
    if (forPick) return;
    TaxTreeOutdated();
    if (problems.Any()) MsgBox(SubjectTree::ProblemsText(problems), vbInformation);
}

QTreeWidgetItem* frm会计科目设置::SelectedNode() const {
    return selectedCode_.isEmpty() ? nullptr : TreeView1->Node(SubjectTree::Key(selectedCode_));
}

EditedRecord* frm会计科目设置::Record() const { return EditedRecord::Of(TreeView1); }

void frm会计科目设置::SetCodeBoxEnabled(bool on) {
    code_->setEnabled(on);
    QFont f = code_->font();
    f.setBold(!on);
    code_->setFont(f);
}

void frm会计科目设置::ClearBoxes() {
    code_->clear();
    name_->clear();
    parent_->clear();
    remark_->clear();
}

// The boxes are emptied and show no subject that could be saved or deleted.
void frm会计科目设置::ShowNoSubject() {
    ClearBoxes();
    Find<QWidget>("comDel")->setEnabled(false);
    SetCodeBoxEnabled(true);
    Record()->ShowNone();
}

// A click or a key on a node. When the subject cannot be read, the tree marks again the
// node chosen before (the subject shown, or the new subject's parent).
void frm会计科目设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (TreeView1->Count() == 0) {
        NoteOrMsgBox(QStringLiteral("无科目选项,请重新新增科目!"), vbInformation);
        return;
    }
    if (!Guard([&] { ShowSubject(node); }))
        if (QTreeWidgetItem* chosen = SelectedNode()) TreeView1->SelectNode(chosen);
}

// Shows the subject of a node, or with 新增下级科目 ticked makes it the new subject's parent;
// false when it is not shown. The subject is read first: a read that fails leaves the
// screen as it was.
bool frm会计科目设置::ShowSubject(QTreeWidgetItem* node) {
    if (!node) return false;
    const QString code = SubjectTree::Code(node);
    const std::optional<AccountsData::SubjectRecord> rec = AccountsData::LoadSubject(code);
    if (!rec) {
        ClickedSubjectGone(code);
        return false;
    }
    selectedCode_ = code;
    read_ = rec->subject;
    Find<QWidget>("Frame2")->setEnabled(true);
    const AccountsData::Subject& s = rec->subject;
    if (Check1->isChecked()) {
        if (TreeView1->currentItem() != node) TreeView1->SelectNode(node);
        Find<QCheckBox>("Check2")->setChecked(true);
        Find<QCheckBox>("Check3")->setChecked(false);
        Find<QCheckBox>("Check6")->setChecked(false);
        parent_->setText(s.code);
        code_->setText(s.code);
        code_->setCursorPosition(int(s.code.size()));
        SetCodeBoxEnabled(true);
        Find<QWidget>("comDel")->setEnabled(false);
        // The parent's choice fills the code and the attributes afresh; the name and
        // remark typed for the new subject stay.
        Record()->ClearTyped(kCodePart);
    } else {
        code_->setText(s.code);
        name_->setText(s.name);
        parent_->setText(s.parent);
        Find<QCheckBox>("Check2")->setChecked(s.budget);
        Find<QCheckBox>("Check3")->setChecked(s.nonBudget);
        Find<QCheckBox>("Check6")->setChecked(s.other);
        Find<QRadioButton>(s.expenseItem ? "Option1" : "Option2")->setChecked(true);
        remark_->setPlainText(s.remark);
        FillPanel(s.code, s.name, rec->category, rec->tax);
        // The tree marks the subject the boxes show.
        TreeView1->SetEditedNode(node);
        SetCodeBoxEnabled(false);
        addMode_.Set(false);
        Find<QWidget>("comAdd")->setEnabled(true);
        Check1->setChecked(false);
        Find<QWidget>("comDel")->setEnabled(true);
    }
    if (code_->isEnabled()) code_->setFocus();
    return true;
}

void frm会计科目设置::Check1_Click() {
    if (Check1->isChecked()) {
        // The parent's code replaces what was typed into the boxes: asked first.
        if (!Record()->MayDrop(kSubjectBoxes)) {
            Check1->setChecked(false);
            return;
        }
        if (TreeView1->Count() == 0) {
            MsgBox(QStringLiteral("请在科目列表框中选择要添加的下级科目科目!"), vbInformation);
            return;
        }
        // The parent is picked from the subjects as stored now: the chart is read again,
        // the node chosen before kept when it is still there.
        ReadChartAgain(true);
        QTreeWidgetItem* parent = SelectedNode();
        if (!parent) {
            MsgBox(QStringLiteral("请选择上级科目"));
            parent = TreeView1->topLevelItem(0);
        }
        if (!ShowSubject(parent)) {  // the parent has gone meanwhile
            Check1->setChecked(false);
            if (!read_ && !Record()->IsTyped(kSubjectBoxes)) ShowNoSubject();
            return;
        }
        addMode_.Set(true);
        Find<QWidget>("comAdd")->setEnabled(false);
        SetCodeBoxEnabled(true);
        name_->clear();
    } else {
        addMode_.Set(false);
        Find<QWidget>("comAdd")->setEnabled(true);
        ClearBoxes();
        SetCodeBoxEnabled(true);
    }
}

void frm会计科目设置::comAdd_Click() {
    if (!addMode_.On()) {
        // The boxes are emptied for the new subject: what was typed is dropped only after
        // the question.
        if (!Record()->MayDrop(kSubjectBoxes)) return;
        Check1->setChecked(false);
        Find<QCheckBox>("Check2")->setChecked(true);
        Find<QCheckBox>("Check3")->setChecked(false);
        Find<QCheckBox>("Check6")->setChecked(false);
        ClearBoxes();
        addMode_.Set(true);
        SetCodeBoxEnabled(true);
        code_->setFocus();
        Find<QWidget>("comDel")->setEnabled(false);
    } else {
        Check1->setChecked(false);
        SetCodeBoxEnabled(true);
        if (Record()->IsTyped(~kSubjectBoxes)) {
            // The category panel holds a pick not yet saved (its own 保存): it stays, and the
            // subject's boxes are emptied of the subject dropped.
            addMode_.Set(false);
            Record()->EmptyBoxes(kSubjectBoxes);
            Record()->ClearTyped(kSubjectBoxes);
        } else {
            // The subject the tree marks is shown again as stored, or the boxes emptied.
            addMode_.Cancel();
        }
    }
}

void frm会计科目设置::comSave_Click() {
    const QString code = code_->text();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("科目代号不为空!"), vbInformation);
        return;
    }
    if (name_->text().isEmpty()) {
        MsgBox(QStringLiteral("科目名称不能为空!"), vbInformation);
        return;
    }
    if (addMode_.On()) SaveNew(code);
    else SaveEdit(code);
}

static AccountsData::Subject SubjectFromBoxes(const frm会计科目设置* f, const QString& code) {
    AccountsData::Subject s;
    s.code = code;
    s.name = f->Find<QLineEdit>("Text1(1)")->text();
    s.parent = f->Find<QLineEdit>("Text1(2)")->text();
    s.budget = f->Find<QCheckBox>("Check2")->isChecked();
    s.nonBudget = f->Find<QCheckBox>("Check3")->isChecked();
    s.other = f->Find<QCheckBox>("Check6")->isChecked();
    s.expenseItem = f->Find<QRadioButton>("Option1")->isChecked();
    s.remark = f->Find<QPlainTextEdit>("Text1(3)")->toPlainText();
    return s;
}

// Saves the shown subject's record. Its code is its key and is never changed here.
void frm会计科目设置::SaveEdit(const QString& code) {
    QTreeWidgetItem* node = SelectedNode();
    if (TreeView1->Count() == 0 || !node) {
        MsgBox(QStringLiteral("无科目可以修改!"), vbInformation);
        return;
    }
    if (code != selectedCode_) {
        MsgBox(QStringLiteral("科目代号不能修改!"), vbInformation);
        return;
    }
    if (!read_ || read_->code != code) {
        MsgBox(QStringLiteral("无科目可以修改!"), vbInformation);
        return;
    }
    // The category changes only when the panel belongs to this subject and another
    // category was chosen there; an unchanged panel leaves 费用类别 as stored.
    const bool panelSaved = panelCode_ == code && !creating_;
    AccountsData::Subject now = SubjectFromBoxes(this, code);
    now.category = panelSaved && category_->text() != categoryShown_ ? category_->text() : read_->category;
    // Only what the boxes changed is written, over the subject as it was read.
    switch (AccountsData::UpdateSubject(*read_, now)) {
    case AccountsData::UpdateResult::ChangedMeanwhile:
        // Nothing written; the boxes keep what was typed (a click on the subject reads it
        // as another left it).
        SayChangedMeanwhile();
        return;
    case AccountsData::UpdateResult::Gone: SubjectGone(code); return;
    case AccountsData::UpdateResult::ParentGone:
        // The parent given was removed or ended by another console: nothing is written,
        // the chart is read again and the boxes keep what was typed.
        MsgBox(QStringLiteral("上级") + GoneText(now.parent), vbInformation);
        LoadSubjectTree();
        return;
    case AccountsData::UpdateResult::Saved:
    case AccountsData::UpdateResult::Unchanged: break;
    }
    read_ = now;
    if (panelSaved) categoryShown_ = now.category;
    const QString text = SubjectTree::NodeText(code, name_->text());
    node->setText(0, text);
    // The save wrote the boxes and the panel's category; a tax subject chosen in the
    // panel waits for the panel's 保存.
    Record()->ClearTyped(kSubjectBoxes | (panelSaved ? kCategoryPart : 0));
    // The picker lists the subject when it has not ended; its code and parent stay.
    SubjectsSaved([&] {
        if (QTreeWidgetItem* listed = TreeView2->Node(SubjectTree::Key(code))) listed->setText(0, text);
    });
}

void frm会计科目设置::SaveNew(const QString& code) {
    if (TreeView1->Count() == 0 && Check1->isChecked()) {
        MsgBox(QStringLiteral("请选择新增下级科目的上级科目!"), vbInformation);
        return;
    }
    // Typing is filtered, but a pasted code is not: check the whole code.
    if (!AccountsData::ValidSubjectCode(code)) {
        MsgBox(QStringLiteral("科目代号只能由数字、小数点号和“-”组成!"), vbInformation);
        return;
    }
    const AccountsData::Subject s = SubjectFromBoxes(this, code);
    switch (AccountsData::AddSubject(s)) {
    case AccountsData::AddResult::CodeTaken:
        MsgBox(QStringLiteral("科目代号重复,请重新输入!"), vbInformation);
        return;
    case AccountsData::AddResult::ParentGone:
        // Removed by another console: nothing is written, the chart is read again and the
        // new subject stays as typed, for another parent to be chosen.
        MsgBox(QStringLiteral("上级") + GoneText(s.parent), vbInformation);
        LoadSubjectTree();
        return;
    case AccountsData::AddResult::Added: break;
    }
    QTreeWidgetItem* parentNode = s.parent.isEmpty() ? nullptr : TreeView1->Node(SubjectTree::Key(s.parent));
    if (QTreeWidgetItem* node = TreeView1->AddNode(parentNode, SubjectTree::Key(code), SubjectTree::NodeText(code, s.name), QStringLiteral("1")))
        TreeView::SetTag(node, s.parent);

    if (MsgBox(QStringLiteral("会计科目信息已经保存完毕,是否继续新增!"), vbYesNo | vbQuestion) == vbYes) {
        code_->clear();
        name_->clear();
        if (Check1->isChecked()) {
            code_->setText(parent_->text());
            code_->setCursorPosition(int(parent_->text().size()));
        } else {
            parent_->clear();
        }
        remark_->clear();
        addMode_.Set(true);
    } else {
        if (Check1->isChecked()) {
            Check1->setChecked(false);
            Check1_Click();
        }
        Find<QCheckBox>("Check2")->setChecked(true);
        Find<QCheckBox>("Check3")->setChecked(false);
        Find<QCheckBox>("Check6")->setChecked(false);
        ClearBoxes();
        addMode_.Set(false);
    }
    code_->setFocus();
    // A new subject has not ended: the picker lists it.
    SubjectsSaved([&] { SubjectTree::AddInOrder(TreeView2, {code, s.name, s.parent}); });
}

// A subject that another console removed, found by a save or a delete: say so and read
// the chart anew. What was typed into the subject's boxes stays there (to be copied, or
// dropped when asked); with nothing typed the boxes are emptied.
void frm会计科目设置::SubjectGone(const QString& code) {
    MsgBox(GoneText(code), vbInformation);
    const bool typed = Record()->IsTyped(kSubjectBoxes);
    LoadSubjectTree();
    read_.reset();
    Find<QWidget>("comDel")->setEnabled(false);
    if (typed) return;
    ClearBoxes();
    Check1->setChecked(false);
    addMode_.Set(false);
    Find<QWidget>("comAdd")->setEnabled(true);
    SetCodeBoxEnabled(true);
}

// A node clicked (or reached by a key) whose subject another console removed: say so and
// read the chart anew (after the key has done its work on the tree).
void frm会计科目设置::ClickedSubjectGone(const QString& code) {
    NoteOrMsgBox(GoneText(code), vbInformation);
    if (EditedRecord::FollowingKey()) RunLater(this, [this] { Guard([this] { ReadChartAgain(); }); });
    else ReadChartAgain();
}

// The chart read anew while the boxes stay as they are. The node chosen before is chosen
// again when it is still there, and the boxes keep what they showed (a subject still
// stored, or a new one being typed); when the subject they showed has gone too, they show
// none unless something is typed.
void frm会计科目设置::ReadChartAgain(bool forPick) {
    const QString before = selectedCode_;
    const bool showing = read_ && !addMode_.On() && !Check1->isChecked() && read_->code == before;
    LoadSubjectTree(forPick);
    ChooseAgain(before, showing);
}

// The administrator back from another window finds the chart as stored now. The trees
// are made anew only when the subjects differ from those they show, keeping the nodes
// the user opened, the subject shown with what is typed for it, and the open tax-subject
// picker as the user left it, on the subjects still there (the subject shown read again
// when nothing is typed for it); the chart's problems were said at the opening.
void frm会计科目设置::RefreshChart() {
    AccountsData::Chart chart = AccountsData::ReadChart();
    if (chart_ && chart.subjects == chart_->subjects && chart.ended == chart_->ended) return;
    const QString before = selectedCode_;
    const bool showing = read_ && !addMode_.On() && !Check1->isChecked() && read_->code == before;
    selectedCode_.clear();
    chart_ = std::move(chart);
    SubjectTree::Rebuild(TreeView1, chart_->subjects, {.deferChildren = true});
    if (!TreeView2->isHidden()) SubjectTree::Rebuild(TreeView2, chart_->Active(), {.deferChildren = true});
    ChooseAgain(before, showing);
    // With nothing typed the boxes show the subject as stored now too.
    if (showing && read_ && !Record()->IsTyped())
        if (QTreeWidgetItem* node = SelectedNode()) ShowSubject(node);
}

// After the subject tree was made again: the node chosen before (`before`) is chosen
// again when it is still there, the boxes keep what they showed (a subject still
// stored, or a new one being typed); when the subject they showed (`showing`) has gone
// too, they show none unless something is typed.
void frm会计科目设置::ChooseAgain(const QString& before, bool showing) {
    QTreeWidgetItem* node = before.isEmpty() ? nullptr : TreeView1->Node(SubjectTree::Key(before));
    if (node) {
        selectedCode_ = before;
        if (showing) TreeView1->MoveEditedNode(node);
        else TreeView1->SelectNode(node);
        return;
    }
    read_.reset();
    if (showing && !Record()->IsTyped(kSubjectBoxes)) ShowNoSubject();
    Find<QWidget>("comDel")->setEnabled(false);
}

// Deletes the subject shown (the one its node was chosen for), and only once it is
// deleted shows the first subject.
void frm会计科目设置::comDel_Click() {
    QTreeWidgetItem* node = SelectedNode();
    if (!node) return;
    const QString hasChildren = QStringLiteral("你所选择的科目有下级科目不能删除，请删除了全部下级科目后再删除");
    TreeView1->FillChildren(node);  // children of a node never opened are made first, to be counted
    if (node->childCount() > 0) {
        MsgBox(hasChildren, vbExclamation);
        return;
    }
    const QString code = SubjectTree::Code(node);
    if (MsgBox(QStringLiteral("是否要删除  科目代号为= ") + code + QStringLiteral("的信息？"), vbYesNo | vbInformation) != vbYes) return;
    // The subject shown, as it was read: one another deleted, stored anew under its code or
    // changed meanwhile is said, and the tree read again.
    if (!read_ || read_->code != code) {
        SubjectGone(code);
        return;
    }
    switch (AccountsData::DeleteSubject(*read_)) {
    case AccountsData::DeleteResult::HasChildren:
        // Children added meanwhile elsewhere: show them.
        MsgBox(hasChildren, vbExclamation);
        LoadSubjectTree();
        ShowNoSubject();
        return;
    case AccountsData::DeleteResult::NotFound: SubjectGone(code); return;
    case AccountsData::DeleteResult::Deleted: break;
    }
    TreeView1->Remove(node);
    SubjectsSaved([&] { TreeView2->Remove(SubjectTree::Key(code)); });
    selectedCode_.clear();
    addMode_.Set(false);
    ShowNoSubject();
    const QString deleted = QStringLiteral("删除成功!");
    const bool shown = GuardedAfterWrite(errorBox, deleted, [this] {
        if (TreeView1->topLevelItemCount() > 0) {
            QTreeWidgetItem* first = TreeView1->topLevelItem(0);
            ShowSubject(first);
            TreeView1->SelectNode(first);
        }
    });
    if (shown) MsgBox(deleted, vbInformation);
}

// ---- the category panel ----

void frm会计科目设置::LoadCategoryList() {
    const QStringList names = AccountsData::LoadCategoryNames();
    List1->clear();
    List1->addItems(names);
    if (List1->count() > 0) List1->setCurrentRow(0);
}

// The tax-subject picker: the top-level subjects at once, the subjects below a node when
// it is first opened. Each opening reads the subjects in use afresh; while it is open it
// is made again from the rows the subject tree was just read from (a read that fails
// leaves it as it was). Active subjects under an ended parent are shown at the top level
// of this list.
void frm会计科目设置::LoadActiveSubjectTree() {
    const QList<SubjectTree::Subject> rows = chart_ ? chart_->Active() : SubjectTreeData::ReadSubjects(SubjectTree::ActiveSubjects);
    TreeView2->ClearNodes();
    SubjectTree::Build(TreeView2, rows, {.deferChildren = true});
}

// The tax-subject picker shows the subjects as stored: made again now when it is open
// (its next opening reads them anyway).
void frm会计科目设置::TaxTreeOutdated() {
    if (!TreeView2->isHidden()) LoadActiveSubjectTree();
}

// After a subject is saved or deleted the rows read with the subject tree are out of
// date. The tax-subject picker, when open, changes the one subject saved as the
// subject tree does (`inPicker`, which reads nothing): like the subject tree, it shows
// the chart as this screen last read it with this screen's own saves. Subjects another
// console changed meanwhile come when the picker is next opened: each opening reads the
// subjects again.
void frm会计科目设置::SubjectsSaved(const std::function<void()>& inPicker) {
    chart_.reset();
    if (!TreeView2->isHidden()) inPicker();
}

// The tax subject of the category shown, as read: the panel's 保存 writes the tax box
// only when the user changed it from this.
void frm会计科目设置::ShowTaxSubject(const AccountsData::TaxSubject& tax) {
    taxShown_ = tax.code;
    taxSubject_->setText(tax.code.isEmpty() ? QString() : SubjectTree::NodeText(tax.code, tax.name));
}

void frm会计科目设置::FillPanel(const QString& code, const QString& name, const QString& category, const AccountsData::TaxSubject& tax) {
    panelCode_ = code;
    panelName_ = name;
    categoryShown_ = category;
    category_->setText(category);
    ShowTaxSubject(tax);
}

void frm会计科目设置::Command5_Click() {
    const QWidget* frame = Find<QWidget>("Frame2");
    List1->move(frame->x() + category_->x(), frame->y() + category_->y() - List1->height());
    List1->setVisible(!List1->isVisible());
    List1->raise();
}

// The picker opened lists the subjects in use as stored now: read at each opening.
void frm会计科目设置::Command6_Click() {
    const QWidget* frame = Find<QWidget>("Frame2");
    TreeView2->move(frame->x(), frame->y() + taxSubject_->y() - TreeView2->height());
    if (TreeView2->isHidden()) {
        chart_.reset();
        LoadActiveSubjectTree();
    }
    TreeView2->setVisible(TreeView2->isHidden());
    TreeView2->raise();
}

// Another category: its own tax subject comes with it, so that saving never hands one
// category's tax subject to another.
void frm会计科目设置::List1_DblClick() {
    const QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    const QString name = item->text();
    const AccountsData::TaxSubject tax = AccountsData::CategoryTaxSubject(name).value_or(AccountsData::TaxSubject{});
    Record()->UserChanges(category_, [&] { category_->setText(name); });
    List1->hide();
    ShowTaxSubject(tax);
    // The tax box shows the category's own tax subject, as stored.
    Record()->ClearTyped(kTaxPart);
}

void frm会计科目设置::TreeView2_DblClick() {
    const QTreeWidgetItem* node = TreeView2->currentItem();
    if (!node) return;
    Record()->UserChanges(taxSubject_, [&] { taxSubject_->setText(node->text(0)); });
    TreeView2->hide();
}

void frm会计科目设置::SetCreateMode(bool on) {
    creating_ = on;
    Find<QPushButton>("Command3")->setText(on ? QStringLiteral("取消新增") : QStringLiteral("新增类别"));
    category_->setReadOnly(!on);
}

void frm会计科目设置::Command3_Click() {
    if (!creating_) {
        // The box is emptied for the new name: a category picked and not saved goes only
        // when the administrator agrees.
        if (!Record()->MayDrop(kCategoryPart)) return;
        SetCreateMode(true);
        category_->clear();
        List1->hide();
        TreeView2->hide();
        category_->setFocus();
    } else {
        SetCreateMode(false);
        category_->setText(categoryShown_);
        // The category shown is the stored one again.
        Record()->ClearTyped(kCategoryPart);
    }
}

void frm会计科目设置::Command4_Click() {
    const QString name = category_->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("对应费用类别不能为空,请设置对应费用类别!"), vbInformation, kSystemTip);
        category_->setFocus();
        return;
    }
    const QString tax = taxSubject_->text().isEmpty() ? QString() : CodeOf(taxSubject_->text());
    const QString link = name != categoryShown_ ? panelCode_ : QString();
    const bool create = creating_;
    // The category and the subject's link are written together or not at all, each over
    // what the panel read, and the panel changes only with the answer: a write that fails
    // or is refused leaves it as it was (a new name still editable in create mode), ready
    // for 保存 again.
    using AccountsData::CategorySave;
    const QString linkRead = read_ && read_->code == link ? read_->category : categoryShown_;
    const CategorySave saved = AccountsData::SaveCategory({name, taxShown_, tax, create, link, linkRead});
    // Answered, create mode is over (also for a name that exists already).
    if (create) SetCreateMode(false);
    switch (saved) {
    case CategorySave::Saved:
        // The subject's category as now stored, for the next save of its boxes.
        if (!link.isEmpty()) {
            categoryShown_ = name;
            if (read_ && read_->code == link) read_->category = name;
        }
        taxShown_ = tax;
        Record()->ClearTyped(kCategoryPart | kTaxPart);
        if (create) GuardedAfterWrite(errorBox, QStringLiteral("费用类别已保存。"), [this] { LoadCategoryList(); });
        break;
    case CategorySave::ChangedMeanwhile:
        // Nothing written: the panel keeps what was chosen (a click on the subject shows
        // the category and tax subject as stored).
        SayChangedMeanwhile(kSystemTip);
        break;
    case CategorySave::NameTaken:
        MsgBox(QStringLiteral("新增的费用类别名称已存在,请核对!"), vbInformation, kSystemTip);
        category_->setFocus();
        break;
    case CategorySave::CategoryMissing:
        MsgBox(QStringLiteral("费用类别“") + name + QStringLiteral("”已不存在,请重新选择!"), vbInformation, kSystemTip);
        LoadCategoryList();
        break;
    case CategorySave::SubjectMissing: SubjectGone(link); break;
    case CategorySave::TaxSubjectGone:
        // Removed or ended by another console: nothing written, the tax subject chosen
        // stays in its box, and the picker lists the subjects in use as stored now.
        MsgBox(QStringLiteral("税额") + GoneText(tax), vbInformation, kSystemTip);
        chart_.reset();
        TaxTreeOutdated();
        break;
    }
}

// Removes the category of the subject in the code box (not of the one the panel was
// filled for: after "一级新增" the boxes are empty and nothing is removed).
void frm会计科目设置::Command7_Click() {
    const QString code = code_->text();
    if (creating_ || code.isEmpty()) return;
    if (MsgBox(QStringLiteral("你确定要删除科目【") + name_->text() + QStringLiteral("】的对应费用类别吗?"),
               vbYesNo | vbExclamation, kSystemTip) != vbYes)
        return;
    const QString read = read_ && read_->code == code ? read_->category : categoryShown_;
    switch (AccountsData::ClearSubjectCategory(code, read)) {
    case Sql::Update::Gone:
        // A code being added is not stored yet: there is no category to remove. The
        // subject on show has been removed meanwhile: say so and read the chart again.
        if (code == panelCode_ && !addMode_.On()) SubjectGone(code);
        return;
    case Sql::Update::ChangedMeanwhile:
        // Another gave the subject another category meanwhile: it stays.
        SayChangedMeanwhile(kSystemTip);
        return;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    category_->clear();
    categoryShown_.clear();
    if (read_ && read_->code == code) read_->category.clear();
    taxSubject_->clear();
    Record()->ClearTyped(kCategoryPart | kTaxPart);
}
