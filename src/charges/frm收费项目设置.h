#pragma once
// Charge items: the list of every charge item on top, with a blank last row for a new
// item; the fields of the current item below, its posting and tax subjects taken from a
// tree of the chart of accounts; "确定" saves, "删除" deletes. Panel 2 of the status bar
// shows whether the fields hold a new item ("新增") or an existing one ("修正").
#include "charges/ChargeItemData.h"
#include "charges/ChargeItemEditing.h"
#include "common/Screens.h"

#include <QHash>
#include <QVector>

class FlexGrid;
class PanelStatusBar;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm收费项目设置 : public Form {
public:
    frm收费项目设置();
    void Form_Load() override;

    // The code-name text of a subject of the tree; "" for an empty or unknown code.
    QString 显示科目(const QString& code) const;
    // The index of the blank new-item row.
    int NewRow() const { return newRow_; }

private:
    // Shows the item of a grid row, or the blank last row for a new item, in the fields;
    // the save and the delete then act on it.
    void ShowRow(int row);
    void Option3_Click(int index);
    // Reads the list again in the order chosen; the fields stay as they are, and so does
    // what was typed into them: an item being edited stays the current row.
    void ReadList(int order);
    // The index of the sort option chosen.
    int SortIndex() const;
    void Command1_Click();
    void Command2_Click();
    void SubjectGone();
    void Command4_Click();
    void Command5_Click();

    bool Editing() const;
    void SetMode(bool editing);
    // Fills the grid with the items (the blank row after them); widens the columns
    // 0 to lastWidened.
    void FillList(const QList<ChargeItemData::ChargeItem>& items, int lastWidened);
    void FillRow(int row, const ChargeItemData::ChargeItem& item);
    void Renumber();
    void SelectRow(int row);
    // Widening: a column whose widest text reaches its width grows to that text + 100
    // twips; columns never shrink. The widest text of each column is kept as rows are
    // written.
    void NoteWidths(int row);
    void Widen(int lastCol);
    void ResetWidths();

    FlexGrid* grid_ = nullptr;
    TreeView* TreeView1 = nullptr;
    QLineEdit* Text1[4] = {};
    QPlainTextEdit* remark_ = nullptr;  // Text1(2)
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QRadioButton* Option1[8] = {};
    QRadioButton* Option2[2] = {};
    QRadioButton* Option3[5] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    ChargeItemEditing editing_;

    int newRow_ = 0;
    int arrowRow_ = -1;    // the row that carries "→"
    QVector<int> widest_;  // widest text of each column, twips
    QHash<QString, ChargeItemData::ChargeItem> listed_;  // the items as the list read them, by code
    ChargeItemData::ChargeItem read_;  // the item shown, as read (or as last saved)
    QString shownRate_;                // the rate box's text as the item was shown
};
