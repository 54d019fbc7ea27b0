/*
 * Runs the dialog of departments allowed to use one document kind through DeptListDialog, told
 * only its captions and its table: rows of 文件使用部门设置 keyed by 文件编号, tied to the kind in XZ文件名称.
 */
#include "documents/frm文件类型的使用部门.h"

#include "documents/DocumentKindData.h"

REGISTER_SCREEN(frm文件类型的使用部门, ScreenKind::Separate);
// Deleting a kind takes its usage departments along.
REGISTER_KIND_DEPENDENT(文件使用部门设置, 文件编号, ByCode);

// Each row pairs a kind's 文件编号 with a department code in 部门; parentGone is the message for a kind
// no longer in XZ文件名称.
frm文件类型的使用部门::frm文件类型的使用部门()
    : DeptListDialog({.windowTitle = QStringLiteral("文件类型的使用部门"),
                      .listCaption = QStringLiteral("使用部门"),
                      .columnHeader = QStringLiteral("使用部门"),
                      .deleteEnding = QStringLiteral(" 这个使用部门？"),
                      .table = {.table = QStringLiteral("文件使用部门设置"),
                                .keyColumn = QStringLiteral("文件编号"),
                                .codeColumn = QStringLiteral("部门"),
                                .parentTable = QStringLiteral("XZ文件名称"),
                                .parentColumn = QStringLiteral("文件编号")},
                      .parentGone = QStringLiteral("该文件名称已不存在")}) {}

// The dialog opens centred on the screen.
void frm文件类型的使用部门::Form_Load() {
    DeptListDialog::Form_Load();
    CentreOnDesktop(this);
}
