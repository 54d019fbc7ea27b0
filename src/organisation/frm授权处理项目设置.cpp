#include "organisation/frm授权处理项目设置.h"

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

REGISTER_SCREEN(frm授权处理项目设置, ScreenKind::Child);

using namespace AuthorisationUi;

frm授权处理项目设置::frm授权处理项目设置() {
    setWindowTitle(QStringLiteral("员工授权管理处(项目)设置"));
    errorBox = kErrorBox;
    SetClientSize(this, 9600, 7050);
    Build(this, {
        {"Label1(2)", Kind::Label, "已授权处理管理处列表", {150, 690, 2700, 300}},
        {"Check2", Kind::Check, "全选", {3000, 690, 900, 300}},
        {"List2", Kind::List, "", {150, 1020, 3750, 5490}, {.checkBoxes = true}},
        {"Command1", Kind::Button, "<< 添加", {4080, 2250, 1350, 420}},
        {"Command2", Kind::Button, "移除 >>", {4080, 2880, 1350, 420}},
        {"Command3", Kind::Button, "退出", {4080, 4950, 1350, 420}},
        {"Label1(0)", Kind::Label, "管理处列表", {5610, 690, 2700, 300}},
        {"Check1", Kind::Check, "全选", {8550, 690, 900, 300}},
        {"List1", Kind::List, "", {5610, 1020, 3840, 5490}, {.checkBoxes = true}},
        {"StatusBar1", Kind::StatusBar, "", {}, {.panels = 8}},
    });
    check1_ = Find<QCheckBox>("Check1");
    check2_ = Find<QCheckBox>("Check2");
    list1_ = Find<QListWidget>("List1");
    list2_ = Find<QListWidget>("List2");
    // Every line of the granted list is one line of text with its box: the list takes the
    // height of one for all, so that thousands of grants are not measured line by line.
    list2_->setUniformItemSizes(true);
    command1_ = Find<QPushButton>("Command1");
    command2_ = Find<QPushButton>("Command2");
    statusBar1_ = Find<PanelStatusBar>("StatusBar1");
    SetUpOperatorStatusBar(statusBar1_);
    // The finder's drop-down and panel open over the lists, so it is made last.
    finder_ = new EmployeeFinder(this, command1_, command2_);

    deptTree_ = new DeptPostTree(finder_->DepartmentTree());
    ReadPickerAtEachOpening(finder_, deptTree_);

    connect(finder_, &EmployeeFinder::SearchFoundNothing, this, [this] { list2_->clear(); });
    finder_->OnEmployeeChosen([this](const EmployeeFinder::Choice& choice) {
        const QList<CheckListItem> grants = ReadGrants(choice.employeeNo);
        // A choice in the picker keeps the offer of the department last clicked.
        // The offices ticked are for the employee chosen: another employee starts with none.
        const EmployeeFinder::Shower offer = choice.fromSearch ? ReadOfferedOffices(choice.deptCode) : EmployeeFinder::Shower();
        return EmployeeFinder::Shower([this, grants, offer] {
            ShowGrants(grants);
            if (offer) offer();
            else
                for (int i = 0; i < list1_->count(); ++i) list1_->item(i)->setCheckState(Qt::Unchecked);
        });
    });
    finder_->OnDepartmentClicked([this](const QString& deptCode) { return ReadOfferedOffices(deptCode); });
    OnClick("Check1", [this] { ApplySelectAll(check1_, list1_); });
    OnClick("Check2", [this] { ApplySelectAll(check2_, list2_); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Unload(); });
}

void frm授权处理项目设置::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    const int h = statusBar1_->sizeHint().height();
    statusBar1_->setGeometry(0, height() - h, width(), h);
}

void frm授权处理项目设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(statusBar1_, true);
    finder_->Reset();
    list1_->clear();
    list2_->clear();
    command1_->setEnabled(true);
    command2_->setEnabled(true);
    // Coming back from another window shows the picker's departments as stored now.
    OnReturn([this] { finder_->ReadDepartmentsAgain(); });
}

// The offer of another department (a department clicked or reached with the keys in the
// picker, a search hit chosen): nothing ticked, so that an employee's grants come only
// from what was ticked for that employee. The offer read again after a refused grant
// (keepTicks) keeps the ticks on the offices it still lists.
EmployeeFinder::Shower frm授权处理项目设置::ReadOfferedOffices(const QString& deptCode, bool keepTicks) {
    QList<CheckListItem> items;
    for (const auto& o : AuthorisationData::OfferedOffices(deptCode))
        items << CheckListItem{CodeName(o.code, o.name), o.code, o.id, false};
    return [this, items, deptCode, keepTicks] {
        offerDept_ = deptCode;
        const QStringList ticked = keepTicks ? TickedCodes(list1_) : QStringList();
        FillCheckList(list1_, items);
        for (int i = 0; i < list1_->count(); ++i)
            if (ticked.contains(list1_->item(i)->data(Qt::UserRole).toString())) list1_->item(i)->setCheckState(Qt::Checked);
    };
}

QList<CheckListItem> frm授权处理项目设置::ReadGrants(const QString& employeeNo) const {
    QList<CheckListItem> items;
    for (const auto& g : AuthorisationData::OfficeGrants(employeeNo)) {
        QString text = CodeName(g.code, g.name);
        if (g.ended) text += QStringLiteral(" 【已终止】");
        else if (g.missing) text += QStringLiteral("【已删除】");
        items << CheckListItem{text, g.code, g.id, g.ended || g.missing};
    }
    return items;
}

void frm授权处理项目设置::ShowGrants(const QList<CheckListItem>& items) { FillCheckList(list2_, items); }

void frm授权处理项目设置::Command1_Click() {
    const QStringList codes = TickedCodes(list1_);
    if (codes.isEmpty()) {
        MsgBox(QStringLiteral("请勾选要添加授权的管理处!"), vbInformation, QStringLiteral("系统提示"));
        return;
    }
    bool cleared = false;
    const QString no = finder_->EmployeeForWrite(&cleared);
    if (cleared) list2_->clear();
    if (no.isEmpty()) return;
    const AuthorisationData::WriteResult granted = AuthorisationData::GrantOffices(no, codes, CurrentUserNo);
    if (!granted.employeeKnown) {
        // Removed from the archive since it was chosen: nothing written.
        const QString employee = finder_->Text();
        finder_->ForgetEmployee();
        list2_->clear();
        SayEmployeeGone(employee);
        return;
    }
    if (granted.employeeLeft) {
        // Left since it was chosen: nothing written, the ticks stay.
        SayEmployeeLeft(finder_->Text());
        return;
    }
    if (!granted.gone.isEmpty()) {
        // Offices removed since the offer was read: nothing written, said, and the offer
        // read again with the ticks of the offices it still lists.
        QHash<QString, QString> offered;
        for (int i = 0; i < list1_->count(); ++i) offered.insert(list1_->item(i)->data(Qt::UserRole).toString(), list1_->item(i)->text());
        QStringList texts;
        for (const QString& code : granted.gone) texts << offered.value(code, code);
        SayGrantedGone(QStringLiteral("管理处"), texts);
        ReadOfferedOffices(offerDept_, true)();
        return;
    }
    GuardedAfterWrite(errorBox, QStringLiteral("管理处已授权。"), [&] { ShowGrants(ReadGrants(no)); });
}

void frm授权处理项目设置::Command2_Click() {
    RevokeTicked(list2_, finder_, QStringLiteral("管理处"), QStringLiteral("请勾选要移除的管理处!"), QStringLiteral("确认要移除勾选的已授权管理处吗?"), vbExclamation,
                 AuthorisationData::RevokeOffices, [this](const QString& no) { ShowGrants(ReadGrants(no)); });
}
