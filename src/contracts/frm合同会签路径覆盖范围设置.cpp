/*
 * Sets up the dialog listing a countersign route's using departments as a DeptListDialog, with its
 * texts and the stored table, key column, department column and parent route table all given in
 * one constructor.
 */
#include "contracts/frm合同会签路径覆盖范围设置.h"

// Registered under the class name, the same name the route sheet passes to Screens::Load and
// Screens::ShowModal.
REGISTER_SCREEN(frm合同会签路径覆盖范围设置, ScreenKind::Separate);

// Rows are keyed by 合同会签路径编号 and hold department codes in 部门编号; their route is looked up in
// 合同会签路径设置 by 路径编号.
frm合同会签路径覆盖范围设置::frm合同会签路径覆盖范围设置()
    : DeptListDialog({.windowTitle = QStringLiteral("合同会签路径覆盖范围设置"),
                      .listCaption = QStringLiteral("使用部门"),
                      .columnHeader = QStringLiteral("合同所属部门"),
                      .deleteEnding = QStringLiteral(" 这个使用部门？"),
                      .table = {.table = QStringLiteral("合同会签路径覆盖范围"),
                                .keyColumn = QStringLiteral("合同会签路径编号"),
                                .codeColumn = QStringLiteral("部门编号"),
                                .openRowsOnly = true,
                                .parentTable = QStringLiteral("合同会签路径设置"),
                                .parentColumn = QStringLiteral("路径编号")},
                      .parentGone = QStringLiteral("该会签路径已不存在")}) {}
