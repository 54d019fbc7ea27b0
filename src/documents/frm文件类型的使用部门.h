#pragma once
// The departments that may use a document kind which is not public. Opened modally by
// the kinds screen's "使用部门" with the kind's name in Label1 and its code in Label1's
// tag (see DeptListDialog).
#include "common/DeptListDialog.h"

class frm文件类型的使用部门 : public DeptListDialog {
public:
    frm文件类型的使用部门();
    void Form_Load() override;
};
