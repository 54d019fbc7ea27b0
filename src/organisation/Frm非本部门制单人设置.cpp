#include "organisation/Frm非本部门制单人设置.h"

#include "common/DeptPostTree.h"
#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "organisation/PositionsAtClick.h"
#include "organisation/PreparerData.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

REGISTER_SCREEN(Frm非本部门制单人设置, ScreenKind::Child);

namespace {
constexpr int kCodeRole = Qt::UserRole;
// Combo1: the preparer's position name and department, as listed.
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kDeptRole = Qt::UserRole + 2;
}

Frm非本部门制单人设置::Frm非本部门制单人设置() {
    setWindowTitle(QStringLiteral("非本部门报销单制单人设置"));
    SetClientSize(this, 9600, 6840, true);
    Build(this, {
        {"TreeView1", Kind::Tree, "", {120, 120, 4200, 6000}},
        // Legend below the tree.
        {"Image1(1)", Kind::Label, "", {120, 6270, 270, 270}},
        {"Label1(5)", Kind::Label, "表示部门", {450, 6285, 1000, 255}},
        {"Image1(0)", Kind::Label, "", {1560, 6270, 270, 270}},
        {"Label1(4)", Kind::Label, "表示岗位", {1890, 6285, 1000, 255}},
        {"Command1", Kind::Button, ">>", {4440, 2400, 600, 375}},
        {"Command2", Kind::Button, "<<", {4440, 3000, 600, 375}},
        {"Label1(1)", Kind::Label, "非部门制单人(岗位)列表", {5160, 120, 4300, 255}},
        {"Combo1", Kind::Combo, "", {5160, 390, 4300, 315}},
        {"Command3", Kind::Button, "添加非本部门制单人", {5160, 780, 2100, 375}},
        {"Command4", Kind::Button, "删除非本部门制单人", {7360, 780, 2100, 375}},
        {"Label1(0)", Kind::Label, "部门列表", {5160, 1290, 2000, 255}},
        {"List1", Kind::List, "", {5160, 1560, 4300, 4560}},
        {"Command6", Kind::Button, "退出", {8260, 6300, 1200, 375}},
    });
    treeView1_ = Find<TreeView>("TreeView1");
    combo1_ = Find<QComboBox>("Combo1");
    list1_ = Find<QListWidget>("List1");

    const QIcon deptIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon postIcon = style()->standardIcon(QStyle::SP_FileIcon);
    treeView1_->SetImage(QStringLiteral("1"), deptIcon);
    treeView1_->SetImage(QStringLiteral("2"), postIcon);
    Find<QLabel>("Image1(1)")->setPixmap(deptIcon.pixmap(16, 16));
    Find<QLabel>("Image1(0)")->setPixmap(postIcon.pixmap(16, 16));

    deptTree_ = new DeptPostTree(treeView1_);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::BySerial;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 1;
    // A department's positions are read each time it is clicked, with the departments as
    // stored then (see TreeView1_NodeClick).
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    deptTree_->options.positionText = DeptPostTree::PostName;
    OnEvent(treeView1_, &TreeView::NodeClick, errorBox, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });

    // Choosing a preparer lists its departments, also when it is the one shown already
    // (the list is read again).
    OnEvent(combo1_, &QComboBox::activated, errorBox, [this] { Combo1_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command6", [this] { Unload(); });
}

// Everything the screen shows is read before it opens: a read that fails keeps it
// closed, and one box says why.
void Frm非本部门制单人设置::Form_Load() {
    CentreForm(this);
    const QList<PreparerData::Preparer> preparers = PreparerData::LoadPreparers();
    PositionsAtClick::ReadDepartments(deptTree_);
    if (treeView1_->topLevelItemCount() > 0) treeView1_->SelectNode(treeView1_->topLevelItem(0));
    AppendPreparers(preparers);
    // Coming back to the screen, the tree shows the departments as stored then.
    OnReturn([this] { PositionsAtClick::ReadDepartments(deptTree_); });
}

// A department clicked shows its positions as stored now, under the departments as
// stored now; a position clicked reads nothing.
void Frm非本部门制单人设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (node && DeptPostTree::IsDepartment(node)) PositionsAtClick::Read(deptTree_, TreeView::Key(node));
}

void Frm非本部门制单人设置::DataToCombo() { AppendPreparers(PreparerData::LoadPreparers()); }

void Frm非本部门制单人设置::AppendPreparers(const QList<PreparerData::Preparer>& preparers) {
    QSignalBlocker block(combo1_);
    const int chosen = combo1_->currentIndex();
    for (const auto& p : preparers) {
        combo1_->addItem(p.deptCode + QLatin1Char(' ') + p.deptName + QLatin1Char('-') + p.postName, p.postCode);
        combo1_->setItemData(combo1_->count() - 1, p.postName, kNameRole);
        combo1_->setItemData(combo1_->count() - 1, p.deptCode, kDeptRole);
    }
    // Appending chooses nothing.
    combo1_->setCurrentIndex(chosen);
}

void Frm非本部门制单人设置::添加岗位信息(const QString& departmentKey) { deptTree_->添加岗位信息(departmentKey); }

QString Frm非本部门制单人设置::ChosenPreparer() const {
    return combo1_->currentIndex() < 0 ? QString() : combo1_->currentData(kCodeRole).toString();
}

int Frm非本部门制单人设置::PreparerIndex(const QString& postCode) const {
    for (int i = 0; i < combo1_->count(); ++i)
        if (combo1_->itemData(i, kCodeRole).toString() == postCode) return i;
    return -1;
}

int Frm非本部门制单人设置::DepartmentIndex(const QString& deptCode) const {
    for (int i = 0; i < list1_->count(); ++i)
        if (list1_->item(i)->data(kCodeRole).toString() == deptCode) return i;
    return -1;
}

void Frm非本部门制单人设置::SelectPreparer(int index, const QList<PreparerData::PreparerDepartment>& departments) {
    {
        QSignalBlocker block(combo1_);
        combo1_->setCurrentIndex(index);
    }
    ShowDepartments(departments);
}

// The departments are read before the list changes: a read that fails leaves the list,
// the tree and the preparer chosen as they were. The tree shows the departments as
// stored now.
void Frm非本部门制单人设置::Combo1_Click() {
    const QString post = ChosenPreparer();
    const QList<PreparerData::PreparerDepartment> departments =
        post.isEmpty() ? QList<PreparerData::PreparerDepartment>() : PreparerData::LoadPreparerDepartments(post);
    PositionsAtClick::ReadDepartments(deptTree_);
    ShowDepartments(departments);
}

void Frm非本部门制单人设置::ShowDepartments(const QList<PreparerData::PreparerDepartment>& departments) {
    list1_->clear();
    for (const auto& d : departments) {
        auto* item = new QListWidgetItem(d.code + QLatin1Char(' ') + d.name, list1_);
        item->setData(kCodeRole, d.code);
    }
}

void Frm非本部门制单人设置::PreparerGone(const QString& message) {
    MsgBox(message, vbOKOnly);
    PreparersAgain();
}

void Frm非本部门制单人设置::PreparersAgain() {
    const QList<PreparerData::Preparer> preparers = PreparerData::LoadPreparers();
    {
        QSignalBlocker block(combo1_);
        combo1_->clear();
        combo1_->setCurrentIndex(-1);
    }
    AppendPreparers(preparers);
    list1_->clear();
}

// ">>": the selected department goes to the chosen preparer.
void Frm非本部门制单人设置::Command1_Click() {
    const QString post = ChosenPreparer();
    QTreeWidgetItem* node = treeView1_->SelectedItem();
    if (post.isEmpty() || !node || !DeptPostTree::IsDepartment(node)) return;
    const QString text = node->text(0);
    if (MsgBox(QStringLiteral("是否要添加[") + text + QStringLiteral("]？"), vbYesNo | vbExclamation) != vbYes) return;
    const QString dept = DeptPostTree::Code(node);
    switch (PreparerData::AddDepartment(post, dept)) {
    case PreparerData::AddResult::PreparerGone:
        PreparerGone(QStringLiteral("添加失败，该非本部门制单人已不存在"));
        return;
    case PreparerData::AddResult::PositionEnded:
        MsgBox(QStringLiteral("添加失败，该非本部门制单人的岗位已终止或已不存在"), vbOKOnly);
        return;
    case PreparerData::AddResult::DepartmentGone:
        // Nothing written; the tree shows the departments as stored now.
        MsgBox(QStringLiteral("添加失败，部门【") + text + QStringLiteral("】已终止或已不存在"), vbOKOnly);
        PositionsAtClick::ReadDepartments(deptTree_);
        return;
    case PreparerData::AddResult::AlreadyThere:
        MsgBox(text + QStringLiteral("已经在列表之中，不需要再添加"), vbOKOnly);
        break;
    case PreparerData::AddResult::Added: break;
    }
    int row = DepartmentIndex(dept);
    if (row < 0) {
        auto* item = new QListWidgetItem(text, list1_);
        item->setData(kCodeRole, dept);
        row = list1_->count() - 1;
    }
    list1_->setCurrentRow(row);
}

// "<<": the selected department is taken from the chosen preparer.
void Frm非本部门制单人设置::Command2_Click() {
    const QString post = ChosenPreparer();
    QListWidgetItem* item = list1_->currentItem();
    if (post.isEmpty() || !item || !item->isSelected()) return;
    if (MsgBox(QStringLiteral("是否取消 [") + item->text() + QStringLiteral("] 非本部门设置？"), vbYesNo | vbExclamation) != vbYes)
        return;
    if (!PreparerData::RemoveDepartment(post, item->data(kCodeRole).toString())) {
        // Another administrator took it away meanwhile: the list is read again.
        MsgBox(QStringLiteral("该部门设置已不存在"), vbOKOnly);
        ShowDepartments(PreparerData::LoadPreparerDepartments(post));
        return;
    }
    delete item;
}

// The selected position becomes a preparer.
void Frm非本部门制单人设置::Command3_Click() {
    QTreeWidgetItem* node = treeView1_->SelectedItem();
    if (!node || !DeptPostTree::IsPosition(node)) return;
    const QString deptText = node->parent() ? node->parent()->text(0) : QString();
    const QString postText = node->text(0);
    if (MsgBox(QStringLiteral("是否要添加 [") + deptText + QStringLiteral("部门的") + postText +
                   QStringLiteral("] 为新的非本部门制单人？"),
               vbYesNo | vbExclamation) != vbYes)
        return;
    const QString post = DeptPostTree::Code(node);
    const QString deptKey = node->parent() ? TreeView::Key(node->parent()) : QString();
    const QString deptCode = node->parent() ? DeptPostTree::Code(node->parent()) : QString();
    // Its departments are read before anything is written (a new preparer normally has none).
    const QList<PreparerData::PreparerDepartment> departments = PreparerData::LoadPreparerDepartments(post);
    switch (PreparerData::MakePreparer(post, postText)) {
    case PreparerData::MakeResult::PositionGone:
        // Ended, deleted or renamed since the tree was read (or its department ended):
        // nothing written, and the department's positions are read again.
        MsgBox(QStringLiteral("添加失败，该岗位已终止或已不存在"), vbOKOnly);
        PositionsAtClick::Read(deptTree_, deptKey);
        return;
    case PreparerData::MakeResult::AlreadyPreparer:
        MsgBox(postText + QStringLiteral("已经在列表之中，不需要再添加"), vbOKOnly);
        break;
    case PreparerData::MakeResult::Made: break;
    }
    int index = PreparerIndex(post);
    if (index < 0) {
        QSignalBlocker block(combo1_);
        combo1_->addItem(deptText + QLatin1Char('-') + postText, post);
        index = combo1_->count() - 1;
        combo1_->setItemData(index, postText, kNameRole);
        combo1_->setItemData(index, deptCode, kDeptRole);
    }
    SelectPreparer(index, departments);
}

// Ends the chosen preparer: the departments it lists go, then its flag, unless another
// added a department meanwhile.
void Frm非本部门制单人设置::Command4_Click() {
    const QString post = ChosenPreparer();
    if (post.isEmpty()) return;
    if (MsgBox(QStringLiteral("是否删除 [") + combo1_->currentText() + QStringLiteral("] 非本部门制单人？"), vbYesNo | vbExclamation) != vbYes)
        return;
    const int chosen = combo1_->currentIndex();
    const PreparerData::PreparerShown shown{post, combo1_->itemData(chosen, kNameRole).toString(),
                                            combo1_->itemData(chosen, kDeptRole).toString()};
    QStringList listed;
    for (int i = 0; i < list1_->count(); ++i) listed << list1_->item(i)->data(kCodeRole).toString();
    const PreparerData::Ended ended = PreparerData::EndPreparer(shown, listed);
    switch (ended.result) {
    case PreparerData::EndResult::Gone:
        PreparerGone(QStringLiteral("删除失败，该非本部门制单人已不存在"));
        return;
    case PreparerData::EndResult::ChangedMeanwhile:
        // Nothing written: the preparers are read again as stored.
        SayChangedMeanwhile(QString());
        PreparersAgain();
        return;
    case PreparerData::EndResult::DepartmentsRemain: {
        // The departments listed are gone; those another added meanwhile stay, and the
        // position stays a preparer with them.
        QStringList lines;
        for (const auto& d : ended.remaining)
            lines << QStringLiteral("部门【") + d.code + QLatin1Char(' ') + d.name + QStringLiteral("】是其他用户新添加的，没有删除");
        lines << QStringLiteral("该岗位仍是非本部门制单人");
        MsgBox(lines.join(QLatin1Char('\n')), vbOKOnly);
        ShowDepartments(ended.remaining);
        return;
    }
    case PreparerData::EndResult::Ended: break;
    }
    {
        QSignalBlocker block(combo1_);
        combo1_->removeItem(chosen);
        combo1_->setCurrentIndex(-1);
    }
    list1_->clear();
}
