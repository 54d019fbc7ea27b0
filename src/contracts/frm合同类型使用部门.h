#pragma once
// The departments allowed to use one contract type (合同使用部门设置), a keyed list of
// departments (DeptListDialog).
//
// Opened modally by the contract-type screen's "使用部门", which sets the type's name
// in Label1's caption and its 合同类型编号 in Label1's tag:
//
//     QWidget* d = Screens::Load("frm合同类型使用部门");
//     auto* title = Find<QLabel>(d, "Label1");
//     title->setText(typeName);
//     KeyedDialog::SetTag(title, typeCode);
//     Screens::ShowModal("frm合同类型使用部门");
//
// Every stored row of the type is listed; the tree drops down just below the title.
#include "common/DeptListDialog.h"

class frm合同类型使用部门 : public DeptListDialog {
public:
    frm合同类型使用部门();
};
