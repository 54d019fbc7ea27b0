#include "organisation/frm授权部门设置.h"

#include "common/DeptPostTree.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "organisation/AuthorisationData.h"
#include "organisation/EmployeeFinder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidgetItemIterator>

REGISTER_SCREEN(frm授权部门设置, ScreenKind::Child);

using namespace AuthorisationUi;


frm授权部门设置::frm授权部门设置() {
    setWindowTitle(QStringLiteral("员工授权部门设置"));
    resize(640, 470);
    Label1_2 = NewLabel(this, QStringLiteral("Label1(2)"), QStringLiteral("已授权处部门列表"), QRect(10, 46, 180, 20));
    Check2 = NewSelectAllBox(this, QStringLiteral("Check2"), QRect(200, 46, 60, 20));
    List2 = NewCheckList(this, QStringLiteral("List2"), QRect(10, 68, 250, 256));
    Label1_3 = NewLabel(this, QStringLiteral("Label1(3)"), QStringLiteral("人事系统已设置部门"), QRect(10, 330, 180, 20));
    List3 = new QListWidget(this);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setGeometry(10, 352, 250, 82);
    Command1 = NewButton(this, QStringLiteral("Command1"), QStringLiteral("<< 添加"), QRect(272, 150, 90, 28));
    Command2 = NewButton(this, QStringLiteral("Command2"), QStringLiteral("移除 >>"), QRect(272, 192, 90, 28));
    Command3 = NewButton(this, QStringLiteral("Command3"), QStringLiteral("退出"), QRect(272, 330, 90, 28));
    Label1_0 = NewLabel(this, QStringLiteral("Label1(0)"), QStringLiteral("部门列表"), QRect(374, 46, 180, 20));
    Check1 = NewSelectAllBox(this, QStringLiteral("Check1"), QRect(570, 46, 60, 20));
    TreeView2 = new TreeView(this);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setGeometry(374, 68, 256, 366);
    StatusBar1 = NewOperatorStatusBar(this);
    // The finder's drop-down and panel open over the lists, so it is made last.
    finder = new EmployeeFinder(this, Command1, Command2);
    finder->SetEnterSearches(true);

    pickerTree_ = new DeptPostTree(finder->TreeView1);
    SetTreeOptions(pickerTree_);
    pickerTree_->options.secondTree = TreeView2;
    checkTree_ = new DeptPostTree(TreeView2);
    SetTreeOptions(checkTree_);
    checkTree_->options.checkBoxes = true;
    checkTree_->options.cascadeChecks = true;

    connect(finder, &EmployeeFinder::SearchStarting, this, [this] { List3->clear(); });
    connect(finder, &EmployeeFinder::SearchFoundNothing, this, [this] { List2->clear(); });
    connect(finder, &EmployeeFinder::EmployeeChosen, this, [this](const QString& no) { EmployeeChosen(no); });
    connect(Check1, &QCheckBox::clicked, this, &frm授权部门设置::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, [this] { ApplySelectAll(Check2, List2); });
    connect(Command1, &QPushButton::clicked, this, &frm授权部门设置::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frm授权部门设置::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form::Unload);
}

void frm授权部门设置::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    const int h = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - h, width(), h);
}

void frm授权部门设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(StatusBar1, true);
    finder->Reset();
    List2->clear();
    List3->clear();
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    // Both trees at once: the picker's, and the check tree as its second tree.
    pickerTree_->LoadDepartments();
}

void frm授权部门设置::EmployeeChosen(const QString& employeeNo) {
    LoadGrants(employeeNo);
    if (LoadOwnDepartments(employeeNo) && List3->count() > 0) RebuildCheckTree();
}

void frm授权部门设置::LoadGrants(const QString& employeeNo) {
    QList<CheckListItem> items;
    try {
        for (const auto& g : AuthorisationData::DepartmentGrants(employeeNo))
            items << CheckListItem{CodeName(g.code, g.name), g.code, g.id, false};
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
        return;
    }
    FillCheckList(List2, items);
}

bool frm授权部门设置::LoadOwnDepartments(const QString& employeeNo) {
    QList<AuthorisationData::Department> own;
    try {
        own = AuthorisationData::OwnDepartments(employeeNo);
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
        return false;
    }
    List3->clear();
    if (own.isEmpty()) {
        MsgBox(QStringLiteral("员工【") + finder->Text() + QStringLiteral("】没有岗位，不能授权部门！"));
        Command1->setEnabled(false);
        Command2->setEnabled(false);
        return true;
    }
    for (const auto& d : own) {
        auto* item = new QListWidgetItem(CodeName(d.code, d.name), List3);
        item->setData(Qt::UserRole, d.code);
    }
    return true;
}

// The check tree without the employee's own departments; those below them stand at
// the top level with their subtrees.
void frm授权部门设置::RebuildCheckTree() {
    QStringList own;
    for (int i = 0; i < List3->count(); ++i) own << List3->item(i)->data(Qt::UserRole).toString();
    TreeView2->ClearNodes();
    checkTree_->options.excludedDepartments = own;
    checkTree_->LoadDepartments();
}

void frm授权部门设置::Check1_Click() {
    const bool on = Check1->isChecked();
    for (QTreeWidgetItemIterator it(TreeView2); *it; ++it) TreeView2->SetChecked(*it, on);
}

void frm授权部门设置::Command1_Click() {
    // The ticked departments without sub-departments, in the order of the tree.
    bool anyTicked = false;
    QList<AuthorisationData::Department> leaves;
    for (QTreeWidgetItemIterator it(TreeView2); *it; ++it) {
        if (!TreeView::Checked(*it)) continue;
        anyTicked = true;
        if ((*it)->childCount() == 0) leaves << AuthorisationData::Department{DeptPostTree::Code(*it), DeptPostTree::Name(*it)};
    }
    if (!anyTicked) {
        MsgBox(QStringLiteral("请勾选要授权的部门！"), vbInformation, QStringLiteral("系统提示"));
        return;
    }
    bool cleared = false;
    const QString no = finder->EmployeeForWrite(&cleared);
    if (cleared) List2->clear();
    if (no.isEmpty()) return;
    try {
        if (!AuthorisationData::GrantDepartments(no, leaves, CurrentUserNo).employeeKnown) return;
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
    }
    LoadGrants(no);
}

void frm授权部门设置::Command2_Click() {
    const QString no = RevokeTicked(List2, finder, QStringLiteral("请勾选要移除的部门！"), QStringLiteral("确认要移除勾选的已授权部门吗？"), vbQuestion,
                                    AuthorisationData::RevokeDepartments);
    if (!no.isEmpty()) LoadGrants(no);
}
