#pragma once
// The contract types for which one contract-affair handler is authorised: a keyed list
// (DeptListDialog) whose tree holds the contract types under their three categories.
//
// Opened modally by the handler screen, which sets the title in Label1's caption and
// the handler's 合同事务处理人.ID in Label1's tag:
//
//     QWidget* d = Screens::Load("frm合同事务处理人对应合同类型设置");
//     auto* title = Find<QLabel>(d, "Label1");
//     title->setText(deptName + " " + postName + "的合同事务处理对应合同类型授权");
//     KeyedDialog::SetTag(title, QString::number(handlerId));
//     Screens::ShowModal("frm合同事务处理人对应合同类型设置");
//
// "确定" takes a type node that the list does not hold yet; "全部付款", "全部收款" and
// "全部其他" append every type of their category that the list does not hold yet.
// Grants with an end date, and grants of types that no longer exist, are not listed.
#include "common/DeptListDialog.h"

class frm合同事务处理人对应合同类型设置 : public DeptListDialog {
public:
    frm合同事务处理人对应合同类型设置();

    // Rebuilds the type tree.
    void 合同类型列表();
    // True when no row of the list holds exactly this text.
    bool 无重复(const QString& text) const;

protected:
    void LoadTree() override;
    void TreeButton_Click(int index) override;
    bool Accepts(const QTreeWidgetItem* node) const override;
};
