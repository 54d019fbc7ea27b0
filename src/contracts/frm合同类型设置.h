#pragma once
// Contract types: the list of every type, the editor of the type on show (number,
// name, category, contract-number character, ledger subject, public flag), and the
// buttons that open the type's usage departments and its approval routes.
//
// The two openers hand over the type as keyed dialogs: the type's 合同类型编号 in the
// tag of the dialog's Label1 and a title in its caption; each button is usable only
// once its dialog is a registered screen.
#include "common/AddMode.h"
#include "common/Screens.h"
#include "contracts/ContractTypeData.h"

#include <QHash>
#include <QString>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class frm合同类型设置 : public Form {
public:
    // The screens the type's buttons open.
    static const char* const kUsageScreen;
    static const char* const kRouteScreen;

    frm合同类型设置();
    void Form_Load() override;

private:
    void LoadList();
    void FillList(const QList<ContractTypeData::ContractType>& types);
    // Reads the types again after a save or flag refused: the type shown keeps what is
    // typed and is found again in its row (as stored now when nothing is typed).
    void RefreshList();
    void ClearBoxes();
    // Shows the type of row r in the editor (nothing for a row without a saved type).
    void ShowType(int r);
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();
    void Command5_Click();
    void Command11_Click();
    void Command6_Click();
    void Check6_Click();

    qint64 RowId(int r) const;
    bool ShowingSavedType() const;
    void SetCheck6(bool on);
    void EnableOpeners(bool typeShown, bool isPublic);
    void SelectRow(int r);
    void WidenColumns(int r, int lastCol);

    FlexGrid* grid_ = nullptr;
    QLineEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr, *text4_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QCheckBox* check6_ = nullptr;
    QPushButton *command11_ = nullptr, *command6_ = nullptr;
    AddMode addMode_;
    QHash<qint64, ContractTypeData::ContractType> listed_;  // the types listed, as read or written
    ContractTypeData::ContractType shown_;  // the type in the editor, as read (or last saved)
};
