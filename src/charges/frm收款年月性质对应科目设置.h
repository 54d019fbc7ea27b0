#pragma once
// Posting subjects by collection period: for a charge item of the chosen category, the
// accounting subject to which collections are posted, one per collection-period
// nature ("收历年", "收当年", "预收当年", "预收明年"). The screen opens ready to add.
#include "common/AddMode.h"
#include "common/Screens.h"

class FlexGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace PeriodSubjectData { struct Mapping; }

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm收款年月性质对应科目设置 : public Form {
public:
    frm收款年月性质对应科目设置();
    void Form_Load() override;

private:
    void Combo2_Click();
    void MSFlexGrid1_Click();
    // Shows the mapping of a grid row in the editor; the save and the delete then act on it.
    void ShowRow(int row);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();

    void EnterAddMode();
    void FillRow(int row, const PeriodSubjectData::Mapping& mapping);
    void SelectRow(int row);
    void WidenFor(int row);

    FlexGrid* grid_ = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QRadioButton* Option1[4] = {};
    QLineEdit* Text1[2] = {};
    QPushButton* Command3 = nullptr;
    AddMode addMode_;
    int dataRows_ = 0;   // mappings listed in the grid (rows 1 to dataRows_)
    int category_ = -1;  // the entry of Combo2 whose mappings are listed
};
