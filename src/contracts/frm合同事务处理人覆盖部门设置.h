#pragma once
// The departments whose contracts one contract-affair handler serves
// (合同事务处理人覆盖部门), a keyed list of departments (DeptListDialog).
//
// Opened modally from the handler screen's "覆盖部门" cell, which sets the title in
// Label1's caption and the handler's 合同事务处理人.ID, as decimal digits, in Label1's tag:
//
//     QWidget* d = Screens::Load("frm合同事务处理人覆盖部门设置");
//     auto* title = Find<QLabel>(d, "Label1");
//     title->setText(title);
//     KeyedDialog::SetTag(title, QString::number(handlerId));
//     Screens::ShowModal("frm合同事务处理人覆盖部门设置");
//
// The key is stored and compared as a whole number; a tag that is not one lists
// nothing and saves nothing. Rows with an end date are neither listed nor changed.
#include "common/DeptListDialog.h"

class frm合同事务处理人覆盖部门设置 : public DeptListDialog {
public:
    frm合同事务处理人覆盖部门设置();
};
