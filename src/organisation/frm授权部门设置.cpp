#include "organisation/frm授权部门设置.h"

#include "common/DeptPostTree.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Session.h"
#include "organisation/AuthorisationData.h"
#include "organisation/EmployeeFinder.h"

#include <QCheckBox>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidgetItemIterator>

REGISTER_SCREEN(frm授权部门设置, ScreenKind::Child);

using namespace AuthorisationUi;

frm授权部门设置::frm授权部门设置() {
    setWindowTitle(QStringLiteral("员工授权部门设置"));
    errorBox = kErrorBox;
    SetClientSize(this, 9600, 7050);
    Build(this, {
        {"Label1(2)", Kind::Label, "已授权处部门列表", {150, 690, 2700, 300}},
        {"Check2", Kind::Check, "全选", {3000, 690, 900, 300}},
        {"List2", Kind::List, "", {150, 1020, 3750, 3840}, {.checkBoxes = true}},
        {"Label1(3)", Kind::Label, "人事系统已设置部门", {150, 4950, 2700, 300}},
        {"List3", Kind::List, "", {150, 5280, 3750, 1230}},
        {"Command1", Kind::Button, "<< 添加", {4080, 2250, 1350, 420}},
        {"Command2", Kind::Button, "移除 >>", {4080, 2880, 1350, 420}},
        {"Command3", Kind::Button, "退出", {4080, 4950, 1350, 420}},
        {"Label1(0)", Kind::Label, "部门列表", {5610, 690, 2700, 300}},
        {"Check1", Kind::Check, "全选", {8550, 690, 900, 300}},
        {"TreeView2", Kind::Tree, "", {5610, 1020, 3840, 5490}},
        {"StatusBar1", Kind::StatusBar, "", {}, {.panels = 8}},
    });
    check1_ = Find<QCheckBox>("Check1");
    check2_ = Find<QCheckBox>("Check2");
    list2_ = Find<QListWidget>("List2");
    // Every line of the granted list is one line of text with its box: the list takes the
    // height of one for all, so that thousands of grants are not measured line by line.
    list2_->setUniformItemSizes(true);
    list3_ = Find<QListWidget>("List3");
    treeView2_ = Find<TreeView>("TreeView2");
    command1_ = Find<QPushButton>("Command1");
    command2_ = Find<QPushButton>("Command2");
    statusBar1_ = Find<PanelStatusBar>("StatusBar1");
    SetUpOperatorStatusBar(statusBar1_);
    // The finder's drop-down and panel open over the lists, so it is made last.
    finder_ = new EmployeeFinder(this, command1_, command2_);
    finder_->SetEnterSearches(true);

    pickerTree_ = new DeptPostTree(finder_->DepartmentTree());
    ReadPickerAtEachOpening(finder_, pickerTree_);
    checkTree_ = new DeptPostTree(treeView2_);
    SetTreeOptions(checkTree_);
    checkTree_->options.checkBoxes = true;
    checkTree_->options.cascadeChecks = true;
    // The departments below a node are made when it is opened, looked up or ticked from
    // above: choosing an employee makes the top level alone.
    checkTree_->options.deferSubtrees = true;

    connect(finder_, &EmployeeFinder::SearchStarting, this, [this] { list3_->clear(); });
    connect(finder_, &EmployeeFinder::SearchFoundNothing, this, [this] { list2_->clear(); });
    finder_->OnEmployeeChosen([this](const EmployeeFinder::Choice& choice) { return ReadEmployee(choice); });
    OnClick("Check1", [this] { Check1_Click(); });
    OnClick("Check2", [this] { ApplySelectAll(check2_, list2_); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Unload(); });
}

void frm授权部门设置::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    const int h = statusBar1_->sizeHint().height();
    statusBar1_->setGeometry(0, height() - h, width(), h);
}

void frm授权部门设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(statusBar1_, true);
    finder_->Reset();
    list2_->clear();
    list3_->clear();
    command1_->setEnabled(true);
    command2_->setEnabled(true);
    // The departments are read before the screen opens: a read that fails keeps it
    // closed, and one box says why.
    ShowCheckTree(ReadCheckTreeDepartments(), {}, false);
    // Coming back from another window shows the departments as stored now: the check
    // tree, its ticks kept on the departments it still shows, and the picker when open.
    OnReturn([this] {
        ReadCheckTreeAgain();
        finder_->ReadDepartmentsAgain();
    });
}

// The departments of the check tree as stored now: every active department.
QList<DeptPostData::DepartmentEntry> frm授权部门设置::ReadCheckTreeDepartments() const {
    return DeptPostData::ReadDepartments(checkTree_->options.superiorRule, checkTree_->options.order);
}

// The check tree showing the departments read but the excluded ones: the departments
// below an excluded one stand at the top level with their subtrees. Made anew each time,
// its top level alone (the departments stay indexed while those read are the same), the
// open nodes, the selection and the scrolling kept. With keepTicks the departments
// ticked that it still shows stay ticked; otherwise nothing is ticked.
void frm授权部门设置::ShowCheckTree(QList<DeptPostData::DepartmentEntry> departments, const QStringList& excluded,
                                   bool keepTicks) {
    checkTree_->ShowExcluding(std::move(departments), excluded, keepTicks);
}

EmployeeFinder::Shower frm授权部门设置::ReadEmployee(const EmployeeFinder::Choice& choice) {
    const QList<AuthorisationData::DepartmentGrant> grants = AuthorisationData::DepartmentGrants(choice.employeeNo);
    const QList<AuthorisationData::Department> own = AuthorisationData::OwnDepartments(choice.employeeNo);
    QStringList ownCodes;
    for (const auto& d : own) ownCodes << d.code;
    // The check tree is the chosen employee's own: the departments as stored now, every
    // department but the employee's own, nothing ticked. An employee's grants come only
    // from what was ticked for that employee.
    QList<DeptPostData::DepartmentEntry> departments = ReadCheckTreeDepartments();
    return [=, this]() mutable {
        ShowGrants(grants);
        ShowCheckTree(std::move(departments), ownCodes, false);
        ShowOwnDepartments(choice.text, own);
    };
}

void frm授权部门设置::ShowGrants(const QList<AuthorisationData::DepartmentGrant>& grants) {
    QList<CheckListItem> items;
    for (const auto& g : grants) items << CheckListItem{CodeName(g.code, g.name), g.code, g.id, false, g.name};
    FillCheckList(list2_, items);
}

void frm授权部门设置::ListGrantsAgain(const QString& employeeNo) {
    ShowGrants(AuthorisationData::DepartmentGrants(employeeNo));
}

void frm授权部门设置::ShowOwnDepartments(const QString& employee, const QList<AuthorisationData::Department>& own) {
    list3_->clear();
    if (own.isEmpty()) {
        MsgBox(QStringLiteral("员工【") + employee + QStringLiteral("】没有岗位，不能授权部门！"));
        command1_->setEnabled(false);
        command2_->setEnabled(false);
        return;
    }
    for (const auto& d : own) {
        auto* item = new QListWidgetItem(CodeName(d.code, d.name), list3_);
        item->setData(Qt::UserRole, d.code);
    }
}

void frm授权部门设置::Check1_Click() {
    const bool on = check1_->isChecked();
    // Every department is ticked, those still waiting to be made too; a department that
    // waits is unticked already.
    if (on) treeView2_->FillAll();
    for (QTreeWidgetItemIterator it(treeView2_); *it; ++it) treeView2_->SetChecked(*it, on);
}

void frm授权部门设置::Command1_Click() {
    // The ticked departments without sub-departments, in the order of the tree. The
    // departments still waiting to be made are unticked; one whose sub-departments wait
    // has some.
    bool anyTicked = false;
    QList<AuthorisationData::Department> leaves;
    for (QTreeWidgetItemIterator it(treeView2_); *it; ++it) {
        if (!TreeView::Checked(*it)) continue;
        anyTicked = true;
        if ((*it)->childCount() == 0 && !treeView2_->Waiting(*it))
            leaves << AuthorisationData::Department{DeptPostTree::Code(*it), DeptPostTree::Name(*it)};
    }
    if (!anyTicked) {
        MsgBox(QStringLiteral("请勾选要授权的部门！"), vbInformation, QStringLiteral("系统提示"));
        return;
    }
    bool cleared = false;
    const QString no = finder_->EmployeeForWrite(&cleared);
    if (cleared) list2_->clear();
    if (no.isEmpty()) return;
    const AuthorisationData::WriteResult granted = AuthorisationData::GrantDepartments(no, leaves, CurrentUserNo);
    if (!granted.employeeKnown) {
        // Removed from the archive since it was chosen: nothing written.
        const QString employee = finder_->Text();
        finder_->ForgetEmployee();
        list2_->clear();
        list3_->clear();
        SayEmployeeGone(employee);
        return;
    }
    if (granted.employeeLeft) {
        // Left since it was chosen: nothing written, the ticks stay.
        SayEmployeeLeft(finder_->Text());
        return;
    }
    if (!granted.gone.isEmpty()) {
        // Departments removed since the tree was read: nothing written, said, and the tree
        // read again with the ticks of the departments it still shows.
        QHash<QString, QString> ticked;
        for (const auto& d : leaves) ticked.insert(d.code, CodeName(d.code, d.name));
        QStringList texts;
        for (const QString& code : granted.gone) texts << ticked.value(code, code);
        SayGrantedGone(QStringLiteral("部门"), texts);
        ReadCheckTreeAgain();
        return;
    }
    GuardedAfterWrite(errorBox, QStringLiteral("部门已授权。"), [&] { ListGrantsAgain(no); });
}

// The check tree read again as stored now, without the own departments of the employee
// listed; the ticks stay on the departments it still shows.
void frm授权部门设置::ReadCheckTreeAgain() {
    QStringList own;
    for (int i = 0; i < list3_->count(); ++i) own << list3_->item(i)->data(Qt::UserRole).toString();
    ShowCheckTree(ReadCheckTreeDepartments(), own, true);
}

void frm授权部门设置::Command2_Click() {
    RevokeTicked(list2_, finder_, QStringLiteral("部门"), QStringLiteral("请勾选要移除的部门！"), QStringLiteral("确认要移除勾选的已授权部门吗？"), vbQuestion,
                 AuthorisationData::RevokeDepartments, [this](const QString& no) { ListGrantsAgain(no); });
}
