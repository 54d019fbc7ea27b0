#pragma once
// The adjustment subject categories: a list of names with a note. A budget-adjustment
// route covers either all subjects or one of these categories. Opened modally from the
// adjustment-route tab of the budget plan screen, which refills its category box when
// this dialog closes.
#include "budget/BudgetAdjustData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

class FlexGrid;
class QLineEdit;

// No Q_OBJECT: moc cannot read a class name outside ASCII.
class frm预算调整科目类别设置 : public Form {
public:
    frm预算调整科目类别设置();
    void Form_Load() override;

private:
    // Lists the categories read (the last one current; none: a new one is begun).
    void FillList(const QList<BudgetAdjustData::Category>& categories);
    // Shows the category of row r in the boxes.
    void ShowCategory(int r);
    void Command1_Click();
    // A new category is typed in the boxes as they stand (what was typed stays typed) /
    // is over, and the boxes show no category.
    void BeginNew();
    void EndNew();
    void Command2_Click();
    void Command4_Click();
    // Widens the visible columns to the texts of one row.
    void FitRow(int row);
    void SelectRow(int row);
    // "确定" saves a new category in add mode, the shown one otherwise; "删除" needs a
    // shown category.
    void EnableButtons();
    // Refuses an empty name or one that another category has (message, focus).
    bool Refuse(const QString& message);

    FlexGrid* grid_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* note_ = nullptr;
    AddMode addMode_;
    // The category the boxes show (0: none shown since opening or since a delete).
    qint64 shownId_ = 0;
};
