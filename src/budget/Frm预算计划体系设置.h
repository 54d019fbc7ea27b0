#pragma once
// The budget plan screen: five tabs that lead through the set-up of a budget system.
// Tab 0 lists the budget systems and edits one; a click on a list row selects the
// system that tabs 1 to 4 (detail items, formulas, plan approval route, adjustment
// routes) work on.
#include "budget/BudgetAdjustData.h"
#include "common/DeptPostTreeData.h"
#include "budget/BudgetFormulaEdit.h"
#include "budget/BudgetFormulaParser.h"
#include "budget/BudgetHelpers.h"
#include "budget/cmdlYSTX.h"
#include "common/AddMode.h"
#include "common/EditedRecord.h"
#include "common/Screens.h"

#include <QHash>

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
    // ---- what a selection shows, read before any of it is shown ----
    // A step of an adjustment route: the departments of the tree, as stored now, and the
    // positions of the step's department (offered when the tree holds it).
    struct AdjustStepView {
        std::optional<QList<DeptPostData::DepartmentEntry>> departments;
        QList<BudgetAdjustData::Position> positions;
        // Tab 4 is not shown: the departments and the positions are read when it is.
        bool waiting = false;
    };
    // An adjustment route: its steps, and what its first step shows.
    struct RouteView {
        QList<BudgetAdjustData::Step> steps;
        AdjustStepView firstStep;
    };
    // A budget system: its items, its plan approval steps, its adjustment routes and
    // what the first route shows.
    struct SystemView {
        std::optional<BudgetSystemData::BudgetSystem> system;  // as stored now
        QList<BudgetItemData::Item> items;
        QList<BudgetRouteData::Step> planSteps;
        QList<BudgetAdjustData::Route> routes;
        RouteView firstRoute;
    };
    // A detail item: its key and its formula.
    struct ItemView {
        qint64 id = 0;
        QString formula;
        std::optional<BudgetItemData::ItemInput> stored;  // none when another deleted it
    };

    // ---- frame ----
    // The lists of the drop-downs filled at the load: for each table read, one list per
    // box, read first (ReadLookups), then shown.
    using Lookups = QList<QList<QStringList>>;
    static Lookups ReadLookups();
    void FillCombos(const Lookups& values);
    // Selects the system of list row r and loads it into every tab (nothing for a row
    // without a system). Everything the tabs show is read first: a read that fails
    // leaves the screen as it was.
    void ShowSystem(int row);
    SystemView ReadSystem(qint64 id, const QString& code);
    void ShowTab(int tab);
    // What a tab shows that is read when the tab is shown: the subject boxes of tab 1
    // (the first time), the department box (the first time) and the steps of tab 3.
    struct TabView {
        std::optional<QList<QStringList>> subjects;
        std::optional<QList<BudgetRouteData::Entry>> departments;
        std::optional<QList<BudgetRouteData::Step>> planSteps;
        // Tab 4 the first time: the departments of its tree, and the step shown.
        std::optional<QList<DeptPostData::DepartmentEntry>> adjustDepartments;
        AdjustStepView waitingStep;
    };
    TabView ReadTab(int tab);
    void ShowTabView(const TabView& view);
    void ReadAdjustTab(TabView& view);
    void ShowAdjustTab(const TabView& view);
    // Text2(i) of the tab headers.
    QLineEdit* Header(int i) const;
    // Text1(i) of the system fields (0 to 4 and 10).
    QLineEdit* SystemBox(int i) const { return systemBoxes_[i]; }
    void HighlightRow(int row, bool wholeRow);

    // ---- tab 0: budget systems ----
    void FillGrid1(bool showAll);
    void FillGrid1(const QList<BudgetSystemData::BudgetSystem>& systems);
    void DataToText1(int row);
    // The fields of tab 0 saved by "修改" show the system of list row `row`.
    void ShowSystemFields(int row);
    // After a write of a system: its list row and what a save compares with become the
    // system as stored now (nothing when it is gone).
    void RereadSystem(qint64 id);
    bool CheckSystemInput();
    void ClearSystemFields();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    // The list row that shows a system, or -1.
    int RowOfSystem(qint64 id) const;
    // A save found the selected system no longer stored: says so and reads the system
    // list again; what is typed stays.
    void SystemGone();
    // The category code of Combo1's text; nothing when the lookup failed.
    std::optional<QString> ChosenCategoryCode();
    void WriteSystemCells(int row, const QString& start);
    // List row `row` and what a save compares with become the system as stored.
    void ShowStoredSystem(int row, const BudgetSystemData::BudgetSystem& s);
    // Replaces the selected system's profit formula (kept with its list row).
    void KeepProfitFormula(const QString& formula);
    // Replaces the selected system's profit formula and its total item's code.
    void KeepProfitTotal(const QString& formula, const QString& subjectCode);

    // ---- what the other tabs show when a system is selected ----
    void FillGrid2(const QList<BudgetItemData::Item>& items);
    // The item rows of both lists from the items read (what a save of the order compares
    // with); the modes and the fields are left as they are.
    void FillItemRows(const QList<BudgetItemData::Item>& items);
    // Reads the items again and lists them as stored: the item the fields show stays on
    // its row with what is typed for it, the blank row of insert-row mode stays after the
    // item it followed, and what is typed for a new item stays.
    void ReloadItems();
    void EnableFormulaButtons();
    void FormatGrid3();
    void FillGrid4(const QList<BudgetRouteData::Step>& steps);
    // The department box of tab 3 lists the departments read.
    void FillCombo10(QList<BudgetRouteData::Entry> departments);
    // The department box of tab 3, unless it is filled already.
    void FillDepartments();
    // The routes listed, the one at `shown` (its view read before) shown with its steps.
    void FillGrid6(const QString& systemCode, const QList<BudgetAdjustData::Route>& routes, const RouteView& first,
                   qsizetype shown = 0);
    // The departments of the tree of tab 4, read as stored now.
    QList<DeptPostData::DepartmentEntry> ReadAdjustDepartments() const;
    // The category box: "全部科目" and the categories, none chosen.
    void DataToCombo15(const QList<BudgetAdjustData::Category>& categories);

    cmdlYSTX& Data();

    // ---- tab 1: detail items ----
    static QList<ControlSpec> ItemTabControls();
    void SetUpItemTab();
    void RenderItemRows(int firstRow, int lastRow);
    // The item of row r as it is to be shown; nothing for a row without an item.
    std::optional<ItemView> ReadItem(int r) const;
    // Shows the item of row r in the fields and makes it the selected item (nothing for
    // a row without an item).
    void ShowItem(int r);
    void ShowItem(int r, const ItemView& item);
    // Moves the item list to row r and shows its item there, read before (ReadItem),
    // after asking when what is typed would be dropped. False when the user keeps what
    // is typed.
    bool GoToItem(int r, const std::optional<ItemView>& item);
    void DataToText3(int r);
    // The subject code and name boxes of tab 1, unless they are filled already.
    void FillSubjectCombos();
    static QList<QStringList> ReadSubjects();
    void ShowSubjects(const QList<QStringList>& values);
    void ClearItemFields();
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
    // The item of list row `row` as the list read it (or as last saved).
    BudgetItemData::ItemInput ListedItem(int row) const;
    void WriteItemRow(int row, const BudgetItemData::ItemInput& in, WidestTexts* widest = nullptr,
                      bool heading = false);
    void NumberItemRows();
    // Renumbers the item references of the formulas the screen shows.
    void ApplyPlaces(const BudgetItemData::Places& places);
    // After another moved, added or removed items meanwhile: the list read again as stored
    // (ReloadItems), and the formulas the screen shows renumbered for the places that moved.
    void ReadItemsAgain();
    // The keys of the listed items by the number each row shows (the place the list read
    // or stored it at): the places that the references of a formula name.
    QList<qint64> ItemsByPlace() const;

    // ---- tab 2: formulas ----
    static QList<ControlSpec> FormulaTabControls();
    void SetUpFormulaTab();
    // The formula box's text with its caret and selection (kept while it has no focus).
    BudgetFormulaEdit::State FormulaState() const;
    void ShowFormulaState(const BudgetFormulaEdit::State& state);
    // The buttons' change of the formula box.
    void SetFormulaText(const QString& text);
    void Text4_Click();
    void Command13_Click(int index);
    void Command14_Click();
    void Command15_Click();
    void Command29_Click(int index);
    void Command30_Click();
    void Command31_Click();
    void MSFlexGrid3_Click();
    void Text9_Enter();
    // The row of the item whose number Text9 holds (the number put in range).
    int RowOfNumberTyped();
    void Command42_Click(int index);
    void Command43_Click(int index);
    // True while rows of the item list were moved and their order is not stored yet.
    bool ItemOrderUnsaved() const;

    // ---- tab 3: plan approval route ----
    static QList<ControlSpec> RouteTabControls();
    void SetUpRouteTab();
    // Reads the steps again and shows them.
    void LoadRoute();
    void ShowPlanSteps(const QList<BudgetRouteData::Step>& steps);
    int NextStepNumber() const;
    // The positions of a step's department, read for showing the step (the department
    // box filled first when it is not yet).
    QList<BudgetRouteData::Entry> ReadPlanStep(const QString& deptCode);
    // Shows the step of row r in the fields (nothing for a row without a step).
    void ShowPlanStep(int r);
    void ShowPlanStep(int r, const QList<BudgetRouteData::Entry>& posts);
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
    // The item fields of tabs 1 and 2 that selecting a system empties.
    QList<QWidget*> selectionClears_;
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
    // Each listed system as read (or as last written), by key: what a save compares with.
    QHash<qint64, BudgetSystemData::BudgetSystem> systemsRead_;
    qint64 selectedItemId_ = 0;
    // The selected system's profit formula (the profit box's hidden companion).
    QString profitFormula_;
    // The parts of the system the fields show, each saved by its own button: its fields
    // ("修改"), its end date ("终止体系"), its profit total's code on tab 2 ("解析计算公式").
    enum SystemPart { kSystemFields = EditedRecord::kFirstPart, kSystemEnd = 2, kSystemProfit = 4 };

    // ---- tab 1 state ----
    FlexGrid* grid2_ = nullptr;
    FlexGrid* grid3_ = nullptr;
    AddMode itemAdd_;     // "新增" / "取消新增"
    AddMode itemInsert_;  // "插入一行" / "取消插入"
    int insertRow_ = -1;  // the blank row while insert-row mode is on
    // The keys of the items as the list last read or stored them, in that order: a save
    // of the order applies the user's moves over the stored order from this.
    QList<qint64> itemsRead_;
    bool pairing_ = false;
    bool subjectsFilled_ = false;  // the subject boxes hold the chart of accounts
    // The parts of the item the fields show: its fields (saved by "修改" or "确定"), its
    // formula on tab 2 ("保存公式").
    enum ItemPart { kItemFields = EditedRecord::kFirstPart, kItemFormula = 2 };

    // ---- tab 2 state ----
    QLineEdit* formula_ = nullptr;
    BudgetFormulaEdit::State formulaState_;  // follows the box while it takes part in editing
    bool trackFormula_ = true;
    // The formula of the item shown as read (or as last stored): what "保存公式" saves over.
    QString formulaRead_;

    // ---- tab 4: adjustment routes and their steps ----
    static QList<ControlSpec> AdjustTabControls();
    void SetUpAdjustTab();
    void Command19_Click();
    void Command20_Click(int index);
    // What route `code` shows: its steps and its first step.
    RouteView ReadRoute(const QString& code);
    // Shows the route of row r in the fields, with its steps below.
    void ShowRoute(int r);
    void ShowRoute(int r, const RouteView& view);
    // The fields show the route of row r (its steps are shown apart).
    void ShowRouteFields(int r);
    void SaveAdd();
    void SaveEdit();
    void OverSteup();
    void DeleteSetup();
    void ClearRouteFields();
    // The row of the route the fields show, -1 when none (a new route is typed).
    int ShownRoute() const;
    void EnableRouteButtons();
    // The steps of the route shown, listed below it.
    void ShowRouteSteps(const QString& routeCode, const RouteView& view);
    // What a step of department `deptCode` shows: the tree built and its department's
    // positions.
    AdjustStepView ReadAdjustStep(const QString& deptCode);
    // Shows the step of row r in the step fields.
    void ShowAdjustStep(int r);
    void ShowAdjustStep(int r, const AdjustStepView& view);
    // The step's department picked in the tree and its positions offered.
    void ShowStepPlace(int r, const AdjustStepView& view);
    // The department picked for the step: its node's text and its positions.
    void ShowStepDepartment(QTreeWidgetItem* node, const QList<BudgetAdjustData::Position>& positions);
    void Command22_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void TreeView1_DblClick();
    void Command25_Click(int index);
    void RouteGone(const QString& code);
    // The routes read again after a delete was refused, route `code` shown as stored now
    // (the first when it is no longer listed).
    void RoutesReadAgain(const QString& code);
    // A step's department was ended or deleted meanwhile: said, nothing written.
    void StepDepartmentGone();
    void StepPositionGone();
    BudgetSystemData::BudgetSystem ShownSystem() const;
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
    bool stepWaiting_ = false;  // the step shown waits for the tree for its department
    // Each listed route as read (or as last written), by key, and the steps listed below
    // the route shown as read (or as written since): what a delete acts on.
    QHash<qint64, BudgetAdjustData::Route> routesRead_;
    QList<BudgetAdjustData::Step> stepsRead_;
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
