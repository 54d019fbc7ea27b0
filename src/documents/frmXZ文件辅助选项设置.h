#pragma once
// The auxiliary options of one document kind: short free texts kept per kind. The
// opener writes the kind's code into Text1(0) and its name into Text1(1), then shows
// the screen; the options are read before the screen shows (each time it is shown), and
// a screen that cannot read them does not open. Options cannot be deleted here.
#include "common/AddMode.h"
#include "common/Screens.h"
#include "documents/KindOptionData.h"

class EditedRecord;
class QLineEdit;
class QListWidget;

class frmXZ文件辅助选项设置 : public Form {
public:
    frmXZ文件辅助选项设置();
    void Form_Open() override;

private:
    void Form_Activate();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();

    QLineEdit* kind_ = nullptr;  // Text1(0)
    QLineEdit* Text2 = nullptr;
    QListWidget* List1 = nullptr;
    AddMode addMode_;
    EditedRecord* record_ = nullptr;  // the option the boxes show
    KindOptionData::Option shown_;    // that option as the list read it (or last stored it)
};
