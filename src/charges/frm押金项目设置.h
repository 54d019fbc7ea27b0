#pragma once
// Deposit items: the charge items that are deposits, listed with a blank last row for
// a new item; the fields of the selected item below, its posting and tax subjects
// taken from a tree of the chart of accounts; "确定" saves, "删除" deletes. Panel 2 of
// the status bar shows whether the fields hold a new item ("新增", with a proposed
// code) or an existing one ("修正").
#include "charges/ChargeItemEditing.h"
#include "charges/DepositItemData.h"
#include "common/Screens.h"

#include <QHash>
#include <optional>

class FlexGrid;
class PanelStatusBar;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm押金项目设置 : public Form {
public:
    frm押金项目设置();
    void Form_Load() override;

    // The code-name text of a subject of the tree; "" for an empty or unknown code.
    QString 显示科目(const QString& code) const;
    // The index of the blank last row.
    int BlankRow() const { return blankRow_; }

private:
    // Coming back to the screen from another window shows the current row again, unless
    // something is typed in the fields.
    void Form_Activate();
    // Shows the item of a grid row, or the blank last row with a proposed code, in the
    // fields; the save and the delete then act on it.
    void ShowRow(int row);
    // Shows a row whose reads are done: the blank row with the proposed code, or with an
    // empty open code box when none could be read (newCode empty).
    void Show(int row, const std::optional<QString>& newCode);
    void ShowBlankRowAfterWrite();
    void Option3_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void SubjectGone();
    void Command4_Click();
    void Command5_Click();

    bool Editing() const;
    // Lists the items with the blank row after them and makes the blank row current.
    // pad: the margin a column gets when it grows; grows when the text reaches its width
    // (reach) or only when text and margin pass it.
    void FillList(const QList<DepositItemData::DepositItem>& items, int pad, bool reach);
    void FillRow(int row, const DepositItemData::DepositItem& item);
    void WidenColumns(int pad, bool reach);
    void ShowBlankRow();
    // Reads the list again in the chosen order and selects the blank row; fields with
    // something typed stay, on their item or on the new blank row.
    void Reload(int orderIndex);
    // The index of the sort option chosen.
    int SortIndex() const;

    FlexGrid* grid_ = nullptr;
    TreeView* TreeView1 = nullptr;
    QLineEdit* Text1[4] = {};
    QPlainTextEdit* remark_ = nullptr;  // Text1(2)
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QRadioButton* Option2[2] = {};
    QRadioButton* Option3[5] = {};
    QRadioButton* Option4 = nullptr;
    QPushButton* Command2 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    ChargeItemEditing editing_;

    int blankRow_ = 0;
    QHash<QString, DepositItemData::DepositItem> listed_;  // the items as the list read them, by code
    DepositItemData::DepositItem read_;  // the item shown, as read (or as last saved)
    QString shownRate_;                  // the rate box's text as the item was shown
};
