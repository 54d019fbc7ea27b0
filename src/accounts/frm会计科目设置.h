#pragma once
// The chart-of-accounts editor: every subject in a tree, one subject's record for
// editing, adding at the top level or under a parent, deleting subjects without
// children, and on the right the subject's expense category with that category's tax
// subject.
#include "accounts/AccountsData.h"
#include "common/AddMode.h"
#include "common/EditedRecord.h"
#include "common/Screens.h"

#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

class frm会计科目设置 : public Form {
public:
    frm会计科目设置();
    void Form_Load() override;

    // The code box's key filter: digits, Backspace (8), Enter (13), "." and "-" pass
    // (returned unchanged); any other key gives 0 and a beep.
    static int KeyNum(int keyAscii);

private:
    // Subjects
    void LoadSubjectTree(bool forPick = false);
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    bool ShowSubject(QTreeWidgetItem* node);
    void Check1_Click();
    void comAdd_Click();
    void comSave_Click();
    void SaveEdit(const QString& code);
    void SaveNew(const QString& code);
    void comDel_Click();
    void ClearBoxes();
    void ShowNoSubject();
    void SetCodeBoxEnabled(bool on);
    void SubjectGone(const QString& code);
    void ClickedSubjectGone(const QString& code);
    void ReadChartAgain(bool forPick = false);
    void RefreshChart();
    void ChooseAgain(const QString& before, bool showing);
    QTreeWidgetItem* SelectedNode() const;
    EditedRecord* Record() const;

    // Category panel
    void LoadCategoryList();
    void LoadActiveSubjectTree();
    void TaxTreeOutdated();
    void SubjectsSaved(const std::function<void()>& inPicker);
    void FillPanel(const QString& code, const QString& name, const QString& category, const AccountsData::TaxSubject& tax);
    void ShowTaxSubject(const AccountsData::TaxSubject& tax);
    void Command5_Click();
    void Command6_Click();
    void List1_DblClick();
    void TreeView2_DblClick();
    void Command3_Click();
    void Command4_Click();
    void Command7_Click();
    void SetCreateMode(bool on);

    TreeView* TreeView1 = nullptr;
    TreeView* TreeView2 = nullptr;
    QLineEdit* code_ = nullptr;     // Text1(0)
    QLineEdit* name_ = nullptr;     // Text1(1)
    QLineEdit* parent_ = nullptr;   // Text1(2)
    QPlainTextEdit* remark_ = nullptr;  // Text1(3)
    QCheckBox* Check1 = nullptr;
    QLineEdit* category_ = nullptr;     // Text3(0)
    QLineEdit* taxSubject_ = nullptr;   // Text3(1)
    QListWidget* List1 = nullptr;
    AddMode addMode_;

    QString selectedCode_;     // the subject whose node the administrator chose last
    // That subject as it was read when its node was chosen: an edit writes only what the
    // boxes changed from it, over it.
    std::optional<AccountsData::Subject> read_;
    QString panelCode_;        // the subject the category panel belongs to
    QString panelName_;
    QString categoryShown_;    // the category the panel showed for that subject
    QString taxShown_;         // the tax subject's code the panel showed for the category in its box
    bool creating_ = false;    // a new category is being typed
    // The parts of the record the tree's boxes show, saved by different buttons: the
    // subject's name, remark and expense-item choice and the boxes a parent's choice
    // fills afresh (its code and attributes), saved by 确定; the panel's category and its
    // tax subject, saved by the panel's 保存 (确定 writes the category too).
    enum { kSubjectPart = 1, kCodePart = 2, kCategoryPart = 4, kTaxPart = 8 };
    static constexpr int kSubjectBoxes = kSubjectPart | kCodePart;
    std::optional<AccountsData::Chart> chart_;  // the rows of the subject tree while no save has changed them
};
