#pragma once
// Bill types: the list of every bill type on top, the fields of one below, and the
// buttons to add, save, delete and close.
#include "charges/BillTypeData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

#include <QHash>

class FlexGrid;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm票据类型设置 : public Form {
public:
    frm票据类型设置();
    void Form_Load() override;

private:
    void LoadList();
    // Fills the grid with the bill types read (the running number included).
    void FillList(const QList<BillTypeData::BillType>& billTypes);
    // Reads the list again after a save that was refused: what is typed stays typed, for
    // the bill type it was typed for while it is still listed; one gone meanwhile leaves
    // the fields with what is typed and nothing they could save over.
    void ReadListAgain();
    // The bill type of the fields as the user left them: each field the user left as it
    // was shown keeps the value read.
    BillTypeData::BillType Changed(const BillTypeData::BillType& boxed) const;
    // The fields now show the bill type `t` as stored: what a later save compares with.
    void Shown(const BillTypeData::BillType& t);
    // Shows the bill type of a grid row in the fields; the save and the delete then act
    // on it.
    void ShowRow(int row);
    void Check1_Click();
    void Text3_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    void FillRow(int row, const BillTypeData::BillType& billType);
    void SelectRow(int row);
    void EnterForcedAddMode();
    // Shows a refusal of the save and puts the focus on the box concerned.
    void Refuse(const QString& message, QLineEdit* box);
    void CodeTakenBox(const QString& code);

    FlexGrid* grid_ = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text7 = nullptr;
    QCheckBox* Check4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    AddMode addMode_;
    QHash<qint64, BillTypeData::BillType> listed_;  // the bill types as the list read them
    BillTypeData::BillType read_;                   // the bill type shown, as read (or as last saved)
    QStringList shownTexts_;                        // the fields' texts as it was shown
};
