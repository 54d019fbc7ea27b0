#pragma once
// Position categories and the attributes that group them. Opened modally (by the
// contract-handler screen); no menu item.
#include "common/Screens.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class PanelStatusBar;

// No Q_OBJECT: moc cannot read a class name outside ASCII, and the screen needs
// no signals or slots of its own (its handlers are connected as lambdas).
class frm岗位设置 : public Form {
public:
    frm岗位设置();
    void Form_Load() override;

    // Refills the attribute lists Combo1 and List2 (Combo1 is left without a choice).
    void 获取性质();
    // The next free attribute code; serial receives the serial it was formed from.
    QString 获取性质编号(int& serial);

    // Controls, named as on the form.
    QComboBox* Combo1;
    QPushButton* Command1;
    QCheckBox* Check1;
    QListWidget* List1;
    QLineEdit* txtNumber;
    QLineEdit* txtName;
    QPlainTextEdit* txtMemo;
    QCheckBox* Check4;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QPushButton* cmdAdd;
    QPushButton* cmdOk;
    QPushButton* cmdDel;
    QPushButton* cmdExit;
    QLineEdit* Text2;
    QPushButton* Command6;
    QListWidget* List2;
    QPushButton* Command7;
    QFrame* Picture1;
    QLineEdit* Text1_0;  // "Text1(0)": attribute code
    QLineEdit* Text1_1;  // "Text1(1)": attribute name
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    PanelStatusBar* StatusBar1;

private:
    void Combo1_Click();
    void Check1_Click();
    void List1_Click();
    void LoadPostCategories();
    void ShowCategory(const QString& code);
    void cmdAdd_Click();
    void cmdOk_Click();
    void cmdDel_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();
    void List2_Click();
    void Command7_Click();

    void SetAddMode(bool adding);
    void ClearEditorTexts();
    void FillAttributeEditorFromCombo();
    void SetAttributeAdding(bool adding);
    QString ChosenAttribute() const;  // code of the Combo1 choice, empty when none
    QString ChosenCategory() const;   // code of the List1 line chosen, empty when none
    void LimitMemo();

    bool adding_ = false;         // category editor: adding a new category
    QString loadedCode_;          // the category shown in the editor fields
    QString memoShown_;           // txtMemo's text as last accepted (loaded or typed)
    QString pickedAttribute_;     // attribute code shown in Text2
    bool attributeAdding_ = false;// attribute editor: adding a new attribute
    QString attributeCode_;       // attribute shown in the attribute editor
    int filling_ = 0;             // lists being refilled: selection signals are not acted on
};
