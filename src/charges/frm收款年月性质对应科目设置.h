#pragma once
// Posting subjects by collection period: for a charge item of the chosen category, the
// accounting subject to which collections are posted, one per collection-period
// nature ("收历年", "收当年", "预收当年", "预收明年"). The screen opens ready to add.
#include "charges/PeriodSubjectData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

#include <QHash>

class FlexGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm收款年月性质对应科目设置 : public Form {
public:
    frm收款年月性质对应科目设置();
    void Form_Load() override;

private:
    void Combo2_Click();
    // Shows the mapping of a grid row in the editor; the save and the delete then act on it.
    void ShowRow(int row);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();

    void EnterAddMode();
    // Fills the item box (nothing chosen) and the grid (the last mapping current) with a
    // category's items and mappings.
    void FillCategory(const QList<PeriodSubjectData::Item>& items, const QList<PeriodSubjectData::Mapping>& mappings);
    // Reads the category's items and mappings again after a save or delete that was
    // refused: what is typed stays typed, the item chosen included while it is still
    // stored, for the mapping it was typed for while it is still listed.
    void ReadListAgain();
    // The item, nature and subject of the editor, the mapping shown keeping each value
    // the user left as it was shown.
    PeriodSubjectData::Mapping Changed(const PeriodSubjectData::Mapping& boxed) const;
    // The editor now shows the mapping as stored: what a later save compares with.
    void Shown(const PeriodSubjectData::Mapping& mapping);
    QString NatureTicked() const;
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
    QHash<qint64, PeriodSubjectData::Mapping> listed_;  // the mappings as the grid read them
    PeriodSubjectData::Mapping read_;                   // the mapping shown, as read (or as last saved)
    QString shownItem_, shownNature_, shownSubject_;    // the item code, nature and subject code as it was shown
};
