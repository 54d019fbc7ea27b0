/*
 * Sets up the shared department-list dialog for the departments allowed to use one contract type.
 * Its rows are in 合同使用部门设置, keyed by 合同类型编号 and holding a 部门 each. They belong to a 合同类型 row, and
 * a missing one is reported as 该合同类型已不存在.
 */
#include "contracts/frm合同类型使用部门.h"

REGISTER_SCREEN(frm合同类型使用部门, ScreenKind::Separate);

// All behaviour comes from DeptListDialog. Only captions, the table mapping, root and child image
// indexes 1 and 2, and the tree's place below the title are set here.
frm合同类型使用部门::frm合同类型使用部门()
    : DeptListDialog({.windowTitle = QStringLiteral("合同类型的使用部门"),
                      .listCaption = QStringLiteral("使用部门"),
                      .columnHeader = QStringLiteral("使用部门"),
                      .deleteEnding = QStringLiteral(" 这个使用部门？"),
                      .prefixCaption = QStringLiteral("合同类型"),
                      .table = {.table = QStringLiteral("合同使用部门设置"),
                                .keyColumn = QStringLiteral("合同类型编号"),
                                .codeColumn = QStringLiteral("部门"),
                                .parentTable = QStringLiteral("合同类型"),
                                .parentColumn = QStringLiteral("合同类型编号")},
                      .rootImage = 1,
                      .childImage = 2,
                      .treeBelowTitle = true,
                      .parentGone = QStringLiteral("该合同类型已不存在")}) {}
