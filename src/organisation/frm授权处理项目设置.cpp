#include "organisation/frm授权处理项目设置.h"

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

REGISTER_SCREEN(frm授权处理项目设置, ScreenKind::Child);

using namespace AuthorisationUi;

frm授权处理项目设置::frm授权处理项目设置() {
    setWindowTitle(QStringLiteral("员工授权管理处(项目)设置"));
    resize(640, 470);
    Label1_2 = NewLabel(this, QStringLiteral("Label1(2)"), QStringLiteral("已授权处理管理处列表"), QRect(10, 46, 180, 20));
    Check2 = NewSelectAllBox(this, QStringLiteral("Check2"), QRect(200, 46, 60, 20));
    List2 = NewCheckList(this, QStringLiteral("List2"), QRect(10, 68, 250, 366));
    Command1 = NewButton(this, QStringLiteral("Command1"), QStringLiteral("<< 添加"), QRect(272, 150, 90, 28));
    Command2 = NewButton(this, QStringLiteral("Command2"), QStringLiteral("移除 >>"), QRect(272, 192, 90, 28));
    Command3 = NewButton(this, QStringLiteral("Command3"), QStringLiteral("退出"), QRect(272, 330, 90, 28));
    Label1_0 = NewLabel(this, QStringLiteral("Label1(0)"), QStringLiteral("管理处列表"), QRect(374, 46, 180, 20));
    Check1 = NewSelectAllBox(this, QStringLiteral("Check1"), QRect(570, 46, 60, 20));
    List1 = NewCheckList(this, QStringLiteral("List1"), QRect(374, 68, 256, 366));
    StatusBar1 = NewOperatorStatusBar(this);
    // The finder's drop-down and panel open over the lists, so it is made last.
    finder = new EmployeeFinder(this, Command1, Command2);

    deptTree_ = new DeptPostTree(finder->TreeView1);
    SetTreeOptions(deptTree_);

    connect(finder, &EmployeeFinder::SearchFoundNothing, this, [this] { List2->clear(); });
    connect(finder, &EmployeeFinder::EmployeeChosen, this, [this](const QString& no, const QString& deptCode, bool fromSearch) {
        LoadGrants(no);
        // A choice in the picker keeps the offer of the department last clicked.
        if (fromSearch) LoadOfferedOffices(deptCode);
    });
    connect(finder, &EmployeeFinder::DepartmentClicked, this, &frm授权处理项目设置::LoadOfferedOffices);
    connect(Check1, &QCheckBox::clicked, this, [this] { ApplySelectAll(Check1, List1); });
    connect(Check2, &QCheckBox::clicked, this, [this] { ApplySelectAll(Check2, List2); });
    connect(Command1, &QPushButton::clicked, this, &frm授权处理项目设置::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frm授权处理项目设置::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form::Unload);
}

void frm授权处理项目设置::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    const int h = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - h, width(), h);
}

void frm授权处理项目设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(StatusBar1, true);
    finder->Reset();
    List1->clear();
    List2->clear();
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    deptTree_->LoadDepartments();
}

void frm授权处理项目设置::LoadOfferedOffices(const QString& deptCode) {
    QList<CheckListItem> items;
    try {
        for (const auto& o : AuthorisationData::OfferedOffices(deptCode))
            items << CheckListItem{CodeName(o.code, o.name), o.code, o.id, false};
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
        return;
    }
    FillCheckList(List1, items);
}

void frm授权处理项目设置::LoadGrants(const QString& employeeNo) {
    QList<CheckListItem> items;
    try {
        for (const auto& g : AuthorisationData::OfficeGrants(employeeNo)) {
            QString text = CodeName(g.code, g.name);
            if (g.ended) text += QStringLiteral(" 【已终止】");
            else if (g.missing) text += QStringLiteral("【已删除】");
            items << CheckListItem{text, g.code, g.id, g.ended || g.missing};
        }
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
        return;
    }
    FillCheckList(List2, items);
}

void frm授权处理项目设置::Command1_Click() {
    const QStringList codes = TickedCodes(List1);
    if (codes.isEmpty()) {
        MsgBox(QStringLiteral("请勾选要添加授权的管理处!"), vbInformation, QStringLiteral("系统提示"));
        return;
    }
    bool cleared = false;
    const QString no = finder->EmployeeForWrite(&cleared);
    if (cleared) List2->clear();
    if (no.isEmpty()) return;
    try {
        if (!AuthorisationData::GrantOffices(no, codes, CurrentUserNo).employeeKnown) return;
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
    }
    LoadGrants(no);
}

void frm授权处理项目设置::Command2_Click() {
    const QString no = RevokeTicked(List2, finder, QStringLiteral("请勾选要移除的管理处!"), QStringLiteral("确认要移除勾选的已授权管理处吗?"), vbExclamation,
                                    AuthorisationData::RevokeOffices);
    if (!no.isEmpty()) LoadGrants(no);
}
