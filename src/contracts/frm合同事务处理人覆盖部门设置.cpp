/*
 * Configures the keyed department list for one contract-affair handler. Its rows are 合同事务处理人覆盖部门
 * rows without an end date, keyed by the integer 处理人ID and coded by 部门. The handler must still
 * stand in 合同事务处理人.ID, or the dialog reports that it no longer exists. No lookup table or
 * start-date column is configured.
 */
#include "contracts/frm合同事务处理人覆盖部门设置.h"

REGISTER_SCREEN(frm合同事务处理人覆盖部门设置, ScreenKind::Separate);

frm合同事务处理人覆盖部门设置::frm合同事务处理人覆盖部门设置()
    : DeptListDialog({.windowTitle = QStringLiteral("合同事务处理人覆盖部门设置"),
                      .listCaption = QStringLiteral("合同所属部门"),
                      .columnHeader = QStringLiteral("合同所属部门"),
                      .deleteEnding = QStringLiteral(" 这个处理部门？"),
                      .table = {.table = QStringLiteral("合同事务处理人覆盖部门"),
                                .keyColumn = QStringLiteral("处理人ID"),
                                .codeColumn = QStringLiteral("部门"),
                                .openRowsOnly = true,
                                .integerKey = true,
                                .parentTable = QStringLiteral("合同事务处理人"),
                                .parentColumn = QStringLiteral("ID")},
                      .parentGone = QStringLiteral("该合同事务处理人已不存在")}) {}
