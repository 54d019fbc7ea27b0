#pragma once
// The budget plan screen: five tabs that lead through the set-up of a budget system.
// Tab 0 lists the budget systems and edits one; a click on a list row selects the
// system that tabs 1 to 4 (detail items, formulas, plan approval route, adjustment
// routes) work on.
#include "budget/BudgetFormulaEdit.h"
#include "budget/BudgetFormulaParser.h"
#include "budget/BudgetHelpers.h"
#include "budget/cmdlYSTX.h"
#include "common/AddMode.h"
#include "common/EditedRecord.h"
#include "common/Screens.h"

class CodeNameEntries;
class FlexGrid;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTreeWidgetItem;
class WidestTexts;
class DeptPostTree;

class Frm预算计划体系设置 : public Form {
public:
    Frm预算计划体系设置();
    void Form_Load() override;

    // The selected budget system and detail item (0 when none).
    qint64 SelectedSystemID() const { return selectedSystemId_; }
    qint64 SelectedItemID() const { return selectedItemId_; }

    // The expansion of a formula over the selected system's items as stored: every
    // reference to an item with a formula becomes that formula's expansion in brackets.
    BudgetFormula::Expansion 解析(const QString& formula);

private:
    // ---- frame ----
    // The lists of the drop-downs filled at the load.
    void FillCombos();
    void MSFlexGrid1_Click();
    // Selects the system of list row r and loads it into every tab (nothing for a row
    // without a system).
    void ShowSystem(int row);
    void ShowTab(int tab);
    // Text2(i) of the tab headers.
    QLineEdit* Header(int i) const;
    // Text1(i) of the system fields (0 to 4 and 10).
    QLineEdit* SystemBox(int i) const { return systemBoxes_[i]; }
    void HighlightRow(int row, bool wholeRow);

    // ---- tab 0: budget systems ----
    void FillGrid1(bool showAll);
    void DataToText1(int row);
    bool CheckSystemInput();
    void ClearSystemFields();
    // Before an action that replaces the system's fields: asks when something is typed.
    bool MayDropSystem();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    // The list row that shows a system, or -1.
    int RowOfSystem(qint64 id) const;
    // The category code of Combo1's text; nothing when the lookup failed.
    std::optional<QString> ChosenCategoryCode();
    void WriteSystemCells(int row, const QString& start);
    // Replaces the selected system's profit formula (kept with its list row).
    void KeepProfitFormula(const QString& formula);
    // Replaces the selected system's profit formula and its total item's code.
    void KeepProfitTotal(const QString& formula, const QString& subjectCode);

    // ---- what the other tabs load when a system is selected ----
    void FillGrid2(qint64 systemId);
    void EnableFormulaButtons();
    void FormatGrid3();
    void FillGrid4();
    void FillCombo10();
    // The department box of tab 3, unless it is filled already.
    void FillDepartments();
    void FillGrid6();
    // Builds the department tree of tab 4 unless it is built already.
    void LoadDepartments();
    void DataToCombo15();

    cmdlYSTX& Data();

    // ---- tab 1: detail items ----
    static QList<ControlSpec> ItemTabControls();
    void SetUpItemTab();
    void RenderItemRows(int firstRow, int lastRow);
    void MSFlexGrid2_Click();
    // Shows the item of row r in the fields and makes it the selected item (nothing for
    // a row without an item).
    void ShowItem(int r);
    void DataToText3(int r);
    // The subject code and name boxes of tab 1, unless they are filled already.
    void FillSubjectCombos();
    void ClearItemFields();
    // Before an action that replaces the item's fields and formula: asks when something
    // is typed.
    bool MayDropItem();
    // An editing button changed the formula of the item shown.
    void MarkFormulaTyped();
    void PairCombos(QComboBox* chosen, QComboBox* partner, int index);
    void Command27_Click(int index);
    void Command28_Click();
    bool CheckItemInput();
    void Command12_Click();
    void Command26_Click();
    void Command10_Click();
    void Command11_Click();
    void RemoveSelectedItem(bool deleting);
    void Command41_Click();
    void EndItemModes();
    // The item keys of the list rows in the order shown (0 for the blank row).
    QList<qint64> ShownItemIds() const;
    int RowOfItem(qint64 id) const;
    BudgetItemData::ItemInput ItemFields(bool newItem) const;
    void WriteItemRow(int row, const BudgetItemData::ItemInput& in, WidestTexts* widest = nullptr,
                      bool heading = false);
    void NumberItemRows();
    // Renumbers the item references of the formulas the screen shows.
    void ApplyPlaces(const BudgetItemData::Places& places);

    // ---- tab 2: formulas ----
    static QList<ControlSpec> FormulaTabControls();
    void SetUpFormulaTab();
    // The formula box's text with its caret and selection (kept while it has no focus).
    BudgetFormulaEdit::State FormulaState() const;
    void ShowFormulaState(const BudgetFormulaEdit::State& state);
    void Text4_Click();
    void Command13_Click(int index);
    void Command14_Click();
    void Command15_Click();
    void Command29_Click(int index);
    void Command30_Click();
    void Command31_Click();
    void MSFlexGrid3_Click();
    void Text9_Enter();
    // Shows the item whose row number Text9 holds.
    void JumpToItem();
    void Command42_Click(int index);
    void Command43_Click(int index);
    // True while rows of the item list were moved and their order is not stored yet.
    bool ItemOrderUnsaved() const;

    // ---- tab 3: plan approval route ----
    static QList<ControlSpec> RouteTabControls();
    void SetUpRouteTab();
    void LoadRoute();
    int NextStepNumber() const;
    void MSFlexGrid4_Click();
    // Shows the step of row r in the fields (nothing for a row without a step).
    void ShowPlanStep(int r);
    void ShowGrid4Row(int row);
    void ClearPlanStepFields();
    void Combo10_Click();
    void Command32_Click(int index);
    void Command33_Click();
    void Command34_Click();
    void Command35_Click();
    void Check2_Click(bool on);

    // ---- tab 0: copying a system ----
    static QList<ControlSpec> CopyPanelControls();
    void SetUpCopyPanel();
    void Command16_Click();
    bool CheckCopyInput();
    void Command17_Click();

    QTabWidget* tabs_ = nullptr;
    static constexpr int kHeaders = 18;
    QLineEdit* headers_[kHeaders] = {};
    QLineEdit* systemBoxes_[11] = {};
    // The fields that selecting a system empties: of tabs 1 and 2, and of tab 3.
    QList<QWidget*> selectionClears_[2];
    // The formula editing buttons of tab 2.
    QList<QWidget*> formulaButtons_;
    FlexGrid* grid_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* budgetType_ = nullptr;
    QComboBox* control_ = nullptr;
    PanelStatusBar* statusBar_ = nullptr;
    AddMode addMode_;
    std::optional<cmdlYSTX> data_;
    qint64 selectedSystemId_ = 0;
    qint64 selectedItemId_ = 0;
    // The selected system's profit formula (the profit box's hidden companion).
    QString profitFormula_;
    // What is typed for the system the fields show: its fields (saved by "修改"), its
    // end date ("终止体系"), its profit total's code on tab 2 ("解析计算公式").
    enum SystemPart { kSystemFields = 1, kSystemEnd = 2, kSystemProfit = 4 };
    TypedParts systemTyped_;

    // ---- tab 1 state ----
    FlexGrid* grid2_ = nullptr;
    FlexGrid* grid3_ = nullptr;
    AddMode itemAdd_;     // "新增" / "取消新增"
    AddMode itemInsert_;  // "插入一行" / "取消插入"
    int insertRow_ = -1;  // the blank row while insert-row mode is on
    bool pairing_ = false;
    bool subjectsFilled_ = false;  // the subject boxes hold the chart of accounts
    // What is typed for the item the fields show: its fields (saved by "修改" or "确定"),
    // its formula on tab 2 ("保存公式").
    enum ItemPart { kItemFields = 1, kItemFormula = 2 };
    TypedParts itemTyped_;

    // ---- tab 2 state ----
    QLineEdit* formula_ = nullptr;
    BudgetFormulaEdit::State formulaState_;  // follows the box while it takes part in editing
    bool trackFormula_ = true;

    // ---- tab 4: adjustment routes and their steps ----
    static QList<ControlSpec> AdjustTabControls();
    void SetUpAdjustTab();
    void Command19_Click();
    void Command20_Click(int index);
    void MSFlexGrid6_Click();
    // Shows the route of row r in the fields, with its steps below.
    void ShowRoute(int r);
    void SaveAdd();
    void SaveEdit();
    void OverSteup();
    void DeleteSetup();
    void ClearRouteFields();
    // The row of the route the fields show, -1 when none (a new route is typed).
    int ShownRoute() const;
    void EnableRouteButtons();
    void LoadRouteSteps(const QString& routeCode);
    void MSFlexGrid5_Click();
    // Shows the step of row r in the step fields.
    void ShowAdjustStep(int r);
    void Command22_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void TreeView1_DblClick();
    void Command25_Click(int index);
    void SaveAdd_LuJing();
    void SaveEdit_LuJing();
    void Delete_LuJing();
    // The step area waiting for a first step: "1", no department, no position.
    void EmptyStepFields();
    // The row of the step the step fields show, -1 when none.
    int ShownStep() const;
    void EnableStepButtons();

    FlexGrid* grid5_ = nullptr;
    FlexGrid* grid6_ = nullptr;
    QComboBox* combo15_ = nullptr;
    QComboBox* combo16_ = nullptr;
    QWidget* treePanel_ = nullptr;
    DeptPostTree* deptTree_ = nullptr;
    bool departmentsLoaded_ = false;
    AddMode routeAdd_;    // "新增" / "取消"
    AddMode stepAdd_;     // "新增" / "取消"
    QString routeSystem_; // the code of the system whose routes are listed
    qint64 routeSystemId_ = 0;  // its key
    QString stepRoute_;   // the saved route whose steps are listed ("" when none)
    QString stepDept_;    // 职能部门编号 of the department in the step field
    bool stepShown_ = false;  // the step fields show a listed step

    // ---- tab 3 state ----
    FlexGrid* grid4_ = nullptr;
    QComboBox* dept_ = nullptr;
    CodeNameEntries* deptEntries_ = nullptr;  // the entries of dept_
    bool departmentsFilled_ = false;
    QComboBox* post_ = nullptr;
    AddMode planStepAdd_; // "新增" / "取消新增"
    // ---- the copy panel ----
    QWidget* copyPanel_ = nullptr;
};
