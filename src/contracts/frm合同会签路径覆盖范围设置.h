#pragma once
// The departments owning the contracts to which one approval and countersign route
// applies (合同会签路径覆盖范围), a keyed list of departments (DeptListDialog).
//
// Opened modally from the route sheet's "覆盖范围" cell, which sets the title in
// Label1's caption and the route's 路径编号 in Label1's tag:
//
//     QWidget* d = Screens::Load("frm合同会签路径覆盖范围设置");
//     auto* title = Find<QLabel>(d, "Label1");
//     title->setText("编辑“" + routeNo + " " + routeName + "”的部门");
//     KeyedDialog::SetTag(title, routeNo);
//     Screens::ShowModal("frm合同会签路径覆盖范围设置");
//
// Rows with an end date are neither listed nor changed.
#include "common/DeptListDialog.h"

class frm合同会签路径覆盖范围设置 : public DeptListDialog {
public:
    frm合同会签路径覆盖范围设置();
};
