#pragma once
// Position categories and the attributes that group them. Opened modally (by the
// contract-handler screen); no menu item.
#include "common/AddMode.h"
#include "common/Screens.h"
#include "organisation/PostCategoryData.h"

#include <QString>

class EditedRecord;
class QCheckBox;
class QComboBox;
class QFrame;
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

private:
    void Combo1_Click();
    void ReadCategoriesOfAttribute();
    void Check1_Click();
    // Reads the category of a line of the list and shows it.
    void ShowRow(int row);
    // The categories List1 lists for the Combo1 choice and Check1, read before the list
    // changes; then filled in.
    QList<PostCategoryData::CategoryLine> ReadCategoryLines() const;
    void FillCategoryList(const QList<PostCategoryData::CategoryLine>& lines);
    // Loads a category read into the editor fields; ends add mode.
    void ShowCategory(const PostCategoryData::PostCategory& category);
    void cmdAdd_Click();
    void cmdOk_Click();
    void cmdDel_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void List2_Click();
    void Command7_Click();

    void ClearEditorTexts();
    void FillAttributeEditorFromCombo();
    QString ChosenAttribute() const;  // code of the Combo1 choice, empty when none
    QString ChosenCategory() const;   // code of the List1 line chosen, empty when none
    QString PickedAttribute() const;  // code of the attribute shown in Text2
    void LimitMemo();

    QComboBox* combo1_;
    QCheckBox* check1_;
    QListWidget* list1_;
    QLineEdit* txtNumber_;
    QLineEdit* txtName_;
    QPlainTextEdit* txtMemo_;
    QCheckBox* check2_;
    QCheckBox* check3_;
    QCheckBox* check4_;
    QPushButton* cmdAdd_;
    QPushButton* cmdOk_;
    QPushButton* cmdDel_;
    QLineEdit* text2_;
    QListWidget* list2_;
    QPushButton* command7_;
    QFrame* picture1_;
    QLineEdit* text1_0_;  // "Text1(0)": attribute code
    QLineEdit* text1_1_;  // "Text1(1)": attribute name
    QPushButton* command2_;
    QPushButton* command4_;
    PanelStatusBar* statusBar1_;

    AddMode addMode_;             // category editor: adding a new category
    // What the category editor holds that is not saved: the boxes (saved by 确定) and the
    // attribute picked into Text2 (saved by 调整岗位属性确定).
    enum { kFieldsPart = 1, kAttributePart = 2 };
    EditedRecord* record_ = nullptr;
    QString loadedCode_;          // the category shown in the editor fields: the one saved and deleted
    PostCategoryData::PostCategory shown_;  // that category as read (or as last saved): what a save changes
    QString memoShown_;           // txtMemo's text as last accepted (loaded or typed)
    AddMode attributeAddMode_;    // attribute editor: adding a new attribute
    QString attributeCode_;       // attribute shown in the attribute editor
    QString attributeRead_;       // its name as read: what a rename changes
    EditedRecord* attributeRecord_ = nullptr;  // the attribute editor's name, as typed
    int filling_ = 0;             // lists being refilled: selection signals are not acted on
    int comboShown_ = -1;         // the Combo1 entry whose categories List1 lists
};
