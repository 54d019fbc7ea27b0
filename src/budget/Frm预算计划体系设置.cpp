#include "budget/Frm预算计划体系设置.h"

#include "budget/BudgetHelpers.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/Twips.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

REGISTER_SCREEN(Frm预算计划体系设置, ScreenKind::Child);

namespace {
const QString kTitle = QStringLiteral("系统提示");

// Columns of the system list.
enum Col {
    kNo = 0, kCode, kName, kPlanWord, kCategory, kBudgetType, kControl, kStart, kEnd, kNote,
    kProfitFormula, kProfitSubject, kParallel, kId, kColCount
};

QString T1(int i) { return QStringLiteral("Text1(%1)").arg(i); }
QString T2(int i) { return QStringLiteral("Text2(%1)").arg(i); }

// A header group of four boxes (code, name, department category, budget category)
// on a tab page, in its frame.
QList<ControlSpec> HeaderGroup(const QString& frame, int page, const int (&boxes)[4]) {
    static const char* const labels[] = {"体系编号", "体系名称", "部门类别", "体系类型"};
    QList<ControlSpec> specs;
    specs << ControlSpec(frame, Kind::Frame, QString(), {120, 100, 12060, 700}, {.parent = "SSTab1", .page = page});
    for (int i = 0; i < 4; ++i) {
        const int left = 200 + i * 3000;
        specs << ControlSpec(QString(), Kind::Label, QString::fromUtf8(labels[i]), {left, 300, 900, 255},
                             {.parent = frame});
        specs << ControlSpec(T2(boxes[i]), Kind::Text, QString(), {left + 900, 260, 1950, 300},
                             {.parent = frame, .readOnly = true});
    }
    return specs;
}

// Empties a text box or leaves a drop-down without a selection.
void ClearBox(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w)) cmdlYSTX::SetComboValue(c, QString());
}
}

Frm预算计划体系设置::Frm预算计划体系设置() {
    setWindowTitle(QStringLiteral("预算计划体系设置"));
    SetClientSize(this, 12600, 9000, true);
    QList<ControlSpec> specs = {
        {"SSTab1", Kind::Tabs, "预算体系设置|预算体系明细科目设置|编辑公式|计划审批路径设置|预算调整审批路径设置",
         {60, 60, 12480, 8520}},
        // Tab 0: the list of budget systems and the fields of one system.
        {"Frame1", Kind::Frame, "预算体系列表", {120, 100, 12060, 4300}, {.parent = "SSTab1", .page = 0}},
        {"Check1", Kind::Check, "显示所有体系", {200, 280, 2000, 300}, {.parent = "Frame1"}},
        {"MSFlexGrid1", Kind::Grid, "", {200, 620, 11660, 3560}, {.parent = "Frame1"}},
        {"Frame2", Kind::Frame, "", {120, 4500, 12060, 3500}, {.parent = "SSTab1", .page = 0}},
        {"Label1", Kind::Label, "体系编号", {200, 400, 1000, 255}, {.parent = "Frame2"}},
        {"Text1(0)", Kind::Text, "", {1260, 360, 2400, 300}, {.parent = "Frame2"}},
        {"Label3", Kind::Label, "体系名称", {3960, 400, 1000, 255}, {.parent = "Frame2"}},
        {"Text1(1)", Kind::Text, "", {5020, 360, 2800, 300}, {.parent = "Frame2"}},
        {"Label4", Kind::Label, "部门类别", {8100, 400, 1000, 255}, {.parent = "Frame2"}},
        {"Combo1", Kind::Combo, "", {9160, 360, 2700, 300}, {.parent = "Frame2", .editable = true}},
        {"Label5", Kind::Label, "预算类别", {200, 880, 1000, 255}, {.parent = "Frame2"}},
        {"Combo2", Kind::Combo, "", {1260, 840, 2400, 300}, {.parent = "Frame2", .editable = true}},
        {"Label6", Kind::Label, "启用日期", {3960, 880, 1000, 255}, {.parent = "Frame2"}},
        {"Text1(2)", Kind::Text, "", {5020, 840, 2800, 300}, {.parent = "Frame2"}},
        {"Label7", Kind::Label, "预算控制类型", {8100, 880, 1100, 255}, {.parent = "Frame2"}},
        {"Combo12", Kind::Combo, "", {9160, 840, 2700, 300}, {.parent = "Frame2", .editable = true}},
        {"Label8", Kind::Label, "预算计划字", {200, 1360, 1000, 255}, {.parent = "Frame2"}},
        {"Text1(4)", Kind::Text, "", {1260, 1320, 2400, 300}, {.parent = "Frame2"}},
        {"Label10", Kind::Label, "终止日期", {3960, 1360, 1000, 255}, {.parent = "Frame2"}},
        {"Text1(10)", Kind::Text, "", {5020, 1320, 2800, 300}, {.parent = "Frame2"}},
        {"Label9", Kind::Label, "备注", {200, 1840, 1000, 255}, {.parent = "Frame2"}},
        {"Text1(3)", Kind::Text, "", {1260, 1800, 10600, 300}, {.parent = "Frame2"}},
        {"Command16", Kind::Button, "复制体系", {1260, 2700, 1300, 400}, {.parent = "Frame2"}},
        {"Command1", Kind::Button, "新增", {2740, 2700, 1300, 400}, {.parent = "Frame2"}},
        {"Command2", Kind::Button, "修改", {4220, 2700, 1300, 400}, {.parent = "Frame2"}},
        {"Command3", Kind::Button, "确定", {5700, 2700, 1300, 400}, {.parent = "Frame2"}},
        {"Command4", Kind::Button, "终止体系", {7180, 2700, 1300, 400}, {.parent = "Frame2"}},
        {"Command5", Kind::Button, "删除体系", {8660, 2700, 1300, 400}, {.parent = "Frame2"}},
        {"Command6", Kind::Button, "下一步", {10140, 2700, 1300, 400}, {.parent = "Frame2"}},
    };
    // Tabs 1 to 4: the selected system at the top, the way back and forth at the bottom.
    specs << HeaderGroup(QStringLiteral("Frame3"), 1, {0, 1, 2, 3});
    specs << ControlSpec("Command39", Kind::Button, "上一步", {9280, 7640, 1300, 400}, {.parent = "SSTab1", .page = 1});
    specs << ControlSpec("Command7", Kind::Button, "下一步", {10760, 7640, 1300, 400}, {.parent = "SSTab1", .page = 1});
    specs << HeaderGroup(QStringLiteral("Frame6"), 2, {7, 6, 5, 4});
    specs << ControlSpec("Label11", Kind::Label, "科目代码", {200, 960, 900, 255}, {.parent = "SSTab1", .page = 2});
    specs << ControlSpec(T2(8), Kind::Text, "", {1100, 920, 1950, 300}, {.parent = "SSTab1", .page = 2, .readOnly = true});
    specs << ControlSpec("Label12", Kind::Label, "科目名称", {3200, 960, 900, 255}, {.parent = "SSTab1", .page = 2});
    specs << ControlSpec(T2(9), Kind::Text, "", {4100, 920, 1950, 300}, {.parent = "SSTab1", .page = 2, .readOnly = true});
    specs << ControlSpec("Command38", Kind::Button, "上一步", {9280, 7640, 1300, 400}, {.parent = "SSTab1", .page = 2});
    specs << ControlSpec("Command37", Kind::Button, "下一步", {10760, 7640, 1300, 400}, {.parent = "SSTab1", .page = 2});
    specs << HeaderGroup(QStringLiteral("Frame8(0)"), 3, {13, 12, 11, 10});
    specs << ControlSpec("Command40", Kind::Button, "上一步", {9280, 7640, 1300, 400}, {.parent = "SSTab1", .page = 3});
    specs << ControlSpec("Command23", Kind::Button, "下一步", {10760, 7640, 1300, 400}, {.parent = "SSTab1", .page = 3});
    specs << HeaderGroup(QStringLiteral("Frame8(1)"), 4, {14, 15, 16, 17});
    specs << ControlSpec("Command24", Kind::Button, "上一步", {10760, 7640, 1300, 400}, {.parent = "SSTab1", .page = 4});
    specs << ItemTabControls();
    specs << FormulaTabControls();
    specs << AdjustTabControls();
    specs << RouteTabControls();
    specs << CopyPanelControls();
    specs << ControlSpec("StatusBar2", Kind::StatusBar, "", {0, 8640, 12600, 360}, {.panels = 7});
    Build(this, specs);

    tabs_ = Find<QTabWidget>("SSTab1");
    for (int i = 0; i < kHeaders; ++i) headers_[i] = Find<QLineEdit>(T2(i));
    for (int i : {0, 1, 2, 3, 4, 10}) systemBoxes_[i] = Find<QLineEdit>(T1(i));
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    showAll_ = Find<QCheckBox>("Check1");
    category_ = Find<QComboBox>("Combo1");
    budgetType_ = Find<QComboBox>("Combo2");
    control_ = Find<QComboBox>("Combo12");
    statusBar_ = Find<PanelStatusBar>("StatusBar2");

    budgetType_->addItems({QStringLiteral("预算主表"), QStringLiteral("预算附表")});
    control_->addItems({QStringLiteral("月度控制"), QStringLiteral("年度控制")});
    for (QComboBox* c : {budgetType_, control_}) cmdlYSTX::SetComboValue(c, QString());

    // The system list: the padded header texts give the first widths.
    const char* const headers[] = {"序 ", "体系编号  ", "体系名称         ", "预算计划字       ", "部门类别    ",
                                   "预算类别   ", "预算控制 ", "启用日期   ", "终止日期  ", "备注                   "};
    QStringList texts;
    QList<int> widths;
    const QFontMetrics fm(grid_->font());
    for (const char* h : headers) {
        const QString padded = QString::fromUtf8(h);
        texts << padded.trimmed();
        widths << PxToTwips(fm.horizontalAdvance(padded));
    }
    texts << QString() << QString() << QString() << QString();
    widths << 1000 << 1000 << 600 << 600;
    grid_->SetHeaders(texts, widths);
    grid_->setRows(1);
    for (int c = 0; c < kColCount; ++c) {
        grid_->setColAlignment(c, c == kControl ? flexAlignCenterCenter : flexAlignLeftCenter);
        grid_->setFixedAlignment(c, c == kControl ? flexAlignCenterCenter : flexAlignLeftCenter);
    }

    statusBar_->SetPanelText(1, QStringLiteral("部门"));
    statusBar_->SetPanelText(3, QStringLiteral("岗位"));
    statusBar_->SetPanelText(5, QStringLiteral("预算计划体系"));
    statusBar_->ShowClock(6, 7);

    errorBox = {ErrorStyle::Text, kTitle, vbInformation};
    // While something is typed for a system (a new one, or changes to the one selected)
    // the keys in the list stay on it; with nothing typed they move through the systems
    // as clicks do, in add mode too.
    EditedRecord* record = EditedRecord::Of(grid_);
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消新增"}}, .lists = {"MSFlexGrid1"}});
    // The end date is saved by "终止体系" alone, the other fields by "修改" (the profit
    // total's code on tab 2 by "解析计算公式"): each save leaves the record typed while
    // another part still differs from what is stored.
    record->Watch(this, {"Text1(0)", "Text1(1)", "Combo1", "Combo2", "Text1(2)", "Combo12", "Text1(4)", "Text1(3)"},
                  kSystemFields);
    record->Watch(this, {"Text1(10)"}, kSystemEnd);

    // The tick stays as it was when the list cannot be read.
    ::OnClick(showAll_, errorBox, [this] { Check1_Click(); });
    // The system chosen in the list (a click with any button, the system shown read
    // afresh, or a key) is selected and shown on every tab. It replaces what every tab
    // shows: while anything is typed there (the system's fields, an item, a formula, a
    // step or a route) the list asks first, and 取消 keeps it with the list on the system
    // shown (the tabs' records hold the system list, see below).
    grid_->SetFollower([this](int r) {
        Guard([&] { ShowSystem(r); });
    });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    const QList<QPair<const char*, int>> steps = {{"Command6", 1},  {"Command39", 0}, {"Command7", 2},
                                                  {"Command38", 1}, {"Command37", 3}, {"Command40", 2},
                                                  {"Command23", 4}, {"Command24", 3}};
    for (const auto& [button, tab] : steps) OnClick(button, [this, tab = tab] { ShowTab(tab); });
    SetUpItemTab();
    SetUpFormulaTab();
    SetUpAdjustTab();
    SetUpRouteTab();
    SetUpCopyPanel();
    // Nothing is shown yet: what the fields hold is no system's, item's or route's.
    for (FlexGrid* g : {grid_, grid2_, grid6_, grid5_}) EditedRecord::Of(g)->ShowNone();
    for (EditedRecord* tab : findChildren<EditedRecord*>())
        if (tab != EditedRecord::Of(grid_)) tab->Hold(grid_);
    // The item fields of tabs 1 and 2 that selecting a system empties.
    for (const char* name : {"Text2(8)", "Text2(9)", "Text3(0)", "Text3(1)", "Combo3", "Combo4", "Combo5", "Combo6",
                             "Combo7", "Combo8", "Combo9"})
        selectionClears_ << FindControl(this, QString::fromUtf8(name));
    // A tab shows only what it has read, whichever way it is reached (下一步, 上一步, a
    // click on the tab, a key or a wheel notch over the tabs): when its read fails the
    // tab is put back where it was and the failure said once; the next step to it reads
    // again.
    OnEvent(tabs_, &QTabWidget::currentChanged, errorBox, [this](int tab) { ShowTabView(ReadTab(tab)); });
}

// The subject boxes of tab 1, the department box and the route of tab 3 are read each time
// their tab is shown, so that what another added, ended or removed meanwhile is seen; tab 4
// reads what a step waiting for it needs.
Frm预算计划体系设置::TabView Frm预算计划体系设置::ReadTab(int tab) {
    TabView view;
    if (tab == 1) view.subjects = ReadSubjects();
    if (tab == 3) {
        Hourglass hourglass;
        view.departments = BudgetRouteData::Departments();
        if (selectedSystemId_ > 0) view.planSteps = BudgetRouteData::LoadRoute(selectedSystemId_);
    }
    if (tab == 4) ReadAdjustTab(view);
    return view;
}

// What is typed on the tab stays.
void Frm预算计划体系设置::ShowTabView(const TabView& view) {
    if (view.subjects) ShowSubjects(*view.subjects);
    if (view.departments) FillCombo10(*view.departments);
    if (view.planSteps) ShowPlanSteps(*view.planSteps);
    if (view.adjustDepartments) ShowAdjustTab(view);
}

cmdlYSTX& Frm预算计划体系设置::Data() {
    if (!data_) data_.emplace();
    return *data_;
}

QLineEdit* Frm预算计划体系设置::Header(int i) const { return headers_[i]; }

void Frm预算计划体系设置::ShowTab(int tab) { tabs_->setCurrentIndex(tab); }

// ---- load ----

void Frm预算计划体系设置::Form_Load() {
    CentreForm(this);
    // Everything the screen shows when it opens is read first: a read that fails keeps
    // the window closed (one box says why) rather than opening it on empty lists.
    const Hourglass hourglass;
    const QList<BudgetSystemData::BudgetSystem> systems = BudgetSystemData::LoadSystemList(false);
    const Lookups lookups = ReadLookups();
    const QList<BudgetAdjustData::Category> categories = BudgetAdjustData::LoadCategories();

    FillGrid1(systems);
    FillCombos(lookups);
    selectedSystemId_ = 0;
    selectedItemId_ = 0;
    statusBar_->SetPanelText(2, QStringLiteral(" ") + CurrentDeptName);
    statusBar_->SetPanelText(4, QStringLiteral(" ") + CurrentPostName);
    // Key and helper columns stay out of sight, counted from the end of each list.
    const QList<QPair<const char*, int>> hidden = {{"MSFlexGrid1", 2}, {"MSFlexGrid2", 2}, {"MSFlexGrid3", 1},
                                                   {"MSFlexGrid4", 4}, {"MSFlexGrid5", 3}};
    for (const auto& [name, count] : hidden)
        if (auto* g = Find<FlexGrid>(name))
            for (int c = g->Cols() - 1; c >= g->Cols() - count && c >= 0; --c) g->setColWidth(c, 0);
    // The formula and the step number are filled by the screen only.
    for (const char* name : {"Text4", "Text5"})
        if (auto* e = Find<QLineEdit>(name)) e->setReadOnly(true);
    EnableFormulaButtons();
    DataToCombo15(categories);
    ShowTab(0);
}

// The boxes listing the same table share one read: the category boxes of tab 0 and of
// the copy panel, and the data boxes of tab 1. The subject boxes of tab 1 and the
// department box of tab 3 list whole tables: they are filled when their tab is first
// shown.
namespace {
struct Lookup {
    QList<const char*> boxes;
    const char* table;
    QList<const char*> columns;
};
const Lookup kLookups[] = {
    {{"Combo1", "Combo13"}, "职能部门类别", {"部门类别名称", "部门类别名称"}},
    {{"Combo7", "Combo8"}, "数据提供", {"提供数据编号", "提供数据名称"}},
};
}

Frm预算计划体系设置::Lookups Frm预算计划体系设置::ReadLookups() {
    Lookups values;
    for (const Lookup& l : kLookups) {
        QStringList columns;
        for (const char* c : l.columns) columns << QString::fromUtf8(c);
        values << BudgetSystemData::ColumnsValues(QString::fromUtf8(l.table), columns, QStringLiteral("ID"));
    }
    return values;
}

void Frm预算计划体系设置::FillCombos(const Lookups& values) {
    for (int i = 0; i < int(std::size(kLookups)) && i < values.size(); ++i)
        for (int b = 0; b < kLookups[i].boxes.size() && b < values[i].size(); ++b)
            FillEntries(Find<QComboBox>(kLookups[i].boxes[b]), values[i][b]);
}

// ---- selecting a budget system ----

void Frm预算计划体系设置::HighlightRow(int row, bool wholeRow) {
    if (row < grid_->FixedRows() || row >= grid_->Rows()) {
        grid_->clearSelection();
        return;
    }
    const QAbstractItemModel* m = grid_->model();
    const int last = wholeRow ? grid_->Cols() - 1 : 0;
    grid_->selectionModel()->select(QItemSelection(m->index(row, 0), m->index(row, last)),
                                    QItemSelectionModel::ClearAndSelect);
}

Frm预算计划体系设置::SystemView Frm预算计划体系设置::ReadSystem(qint64 id, const QString& code) {
    Hourglass hourglass;
    SystemView view;
    const QList<BudgetSystemData::BudgetSystem> stored = BudgetSystemData::LoadSystems(id);
    if (!stored.isEmpty()) view.system = stored.first();
    view.items = BudgetItemData::LoadActiveItems(id);
    view.planSteps = BudgetRouteData::LoadRoute(id);
    // Adjustment routes hang on the system's code.
    view.routes = BudgetAdjustData::LoadRoutes(code);
    if (!view.routes.isEmpty()) view.firstRoute = ReadRoute(view.routes.first().fields.code);
    return view;
}

void Frm预算计划体系设置::ShowSystem(int row) {
    if (row < grid_->FixedRows() || row >= grid_->Rows() || grid_->TextMatrix(row, kCode).isEmpty()) return;
    const qint64 id = grid_->TextMatrix(row, kId).toLongLong();
    const SystemView view = ReadSystem(id, grid_->TextMatrix(row, kCode));
    // The row shows the system as stored now: what another changed meanwhile shows.
    if (view.system) ShowStoredSystem(row, *view.system);
    selectedSystemId_ = id;
    grid_->SetEditedRow(row);
    DataToText1(row);
    HighlightRow(row, true);
    Header(0)->setText(grid_->TextMatrix(row, kCode));
    Header(1)->setText(grid_->TextMatrix(row, kName));
    Header(2)->setText(grid_->TextMatrix(row, kCategory));
    Header(3)->setText(grid_->TextMatrix(row, kBudgetType));
    // The control type shows as stored, also when it is none of the box's entries.
    if (control_->currentIndex() < 0) control_->setEditText(grid_->TextMatrix(row, kControl));
    if (auto* profit = Find<QLineEdit>("Text10")) profit->setText(grid_->TextMatrix(row, kProfitSubject));
    profitFormula_ = grid_->TextMatrix(row, kProfitFormula);
    if (auto* parallel = Find<QCheckBox>("Check2")) parallel->setChecked(grid_->TextMatrix(row, kParallel) == "1");
    for (QWidget* box : selectionClears_) ClearBox(box);
    selectedItemId_ = 0;
    FillGrid2(view.items);
    for (const auto& [to, from] : {std::pair{7, 0}, {6, 1}, {5, 2}, {4, 3}}) Header(to)->setText(Header(from)->text());
    ClearBox(formula_);
    EnableFormulaButtons();
    FormatGrid3();
    for (const auto& [to, from] : {std::pair{13, 7}, {12, 6}, {11, 5}, {10, 4}}) Header(to)->setText(Header(from)->text());
    FillGrid4(view.planSteps);
    addMode_.Set(false);
    for (const auto& [to, from] : {std::pair{17, 4}, {16, 5}, {15, 6}, {14, 7}}) Header(to)->setText(Header(from)->text());
    FillGrid6(Header(14)->text(), view.routes, view.firstRoute);
}

// ---- tab 0: the list ----

void Frm预算计划体系设置::FillGrid1(bool showAll) {
    Hourglass hourglass;
    FillGrid1(BudgetSystemData::LoadSystemList(showAll));
}

void Frm预算计划体系设置::FillGrid1(const QList<BudgetSystemData::BudgetSystem>& systems) {
    grid_->setRedraw(false);
    grid_->setRows(grid_->FixedRows());
    grid_->setRows(grid_->FixedRows() + int(systems.size()));
    systemsRead_.clear();
    for (int i = 0; i < systems.size(); ++i) {
        const BudgetSystemData::BudgetSystem& s = systems[i];
        systemsRead_.insert(s.id, s);
        const int r = grid_->FixedRows() + i;
        const QString cells[kColCount] = {
            QString::number(i + 1), s.code, s.name, s.planWord, s.categoryName, s.budgetType, s.control, s.start,
            s.end.isValid() ? s.end.toString(QStringLiteral("yyyy-MM-dd")) : QString(), s.note, s.profitFormula,
            s.profitSubject, s.parallel ? QStringLiteral("1") : QStringLiteral("0"), QString::number(s.id)};
        for (int c = 0; c < kColCount; ++c) grid_->setTextMatrix(r, c, cells[c]);
    }
    GrowColumns(grid_, grid_->FixedRows(), grid_->Rows() - 1, kNo, kNote);
    grid_->setRedraw(true);
    if (!systems.isEmpty()) grid_->setRow(grid_->Rows() - 1);
}

int Frm预算计划体系设置::RowOfSystem(qint64 id) const {
    const QString key = QString::number(id);
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
        if (grid_->TextMatrix(r, kId) == key) return r;
    return -1;
}

void Frm预算计划体系设置::SystemGone() {
    MsgBox(QStringLiteral("该预算体系已不存在！"), vbInformation, kTitle);
    Check1_Click();
}

// The selected system stays the list's current row wherever the list now shows it,
// and the fields keep what was typed for it (or for a new system).
void Frm预算计划体系设置::Check1_Click() {
    // What is typed for the selected system is still compared with what the fields showed.
    const bool typed = selectedSystemId_ > 0 && EditedRecord::Of(grid_)->IsTyped() && systemsRead_.contains(selectedSystemId_);
    const BudgetSystemData::BudgetSystem shown = systemsRead_.value(selectedSystemId_);
    FillGrid1(showAll_->isChecked());
    if (typed && systemsRead_.contains(selectedSystemId_)) systemsRead_.insert(selectedSystemId_, shown);
    if (const int row = selectedSystemId_ > 0 ? RowOfSystem(selectedSystemId_) : -1; row > 0) {
        grid_->MoveEditedRow(row);
        HighlightRow(row, true);
    }
}

// ---- tab 0: the fields ----

void Frm预算计划体系设置::ClearSystemFields() {
    for (int i = 0; i <= 4; ++i) SystemBox(i)->clear();
    for (QComboBox* c : {category_, budgetType_, control_}) cmdlYSTX::SetComboValue(c, QString());
}

void Frm预算计划体系设置::DataToText1(int r) {
    ShowSystemFields(r);
    SystemBox(10)->setText(grid_->TextMatrix(r, kEnd));
}

void Frm预算计划体系设置::ShowSystemFields(int r) {
    ClearSystemFields();
    SystemBox(0)->setText(grid_->TextMatrix(r, kCode));
    SystemBox(1)->setText(grid_->TextMatrix(r, kName));
    SystemBox(2)->setText(grid_->TextMatrix(r, kStart));
    SystemBox(3)->setText(grid_->TextMatrix(r, kNote));
    SystemBox(4)->setText(grid_->TextMatrix(r, kPlanWord));
    cmdlYSTX::SetComboValue(category_, grid_->TextMatrix(r, kCategory));
    cmdlYSTX::SetComboValue(control_, grid_->TextMatrix(r, kControl));
    const QString type = grid_->TextMatrix(r, kBudgetType);
    if (type == QStringLiteral("预算主表")) budgetType_->setCurrentIndex(0);
    else if (type == QStringLiteral("预算附表")) budgetType_->setCurrentIndex(1);
}

bool Frm预算计划体系设置::CheckSystemInput() {
    auto refuse = [this](const QString& text, int box) {
        if (!text.isEmpty()) MsgBox(text, vbInformation, kTitle);
        SystemBox(box)->setFocus();
        return false;
    };
    const QString code = SystemBox(0)->text().trimmed();
    if (code.isEmpty()) return refuse(QStringLiteral("请输入体系编号！"), 0);
    const std::optional<bool> codeTaken = Data().IsExistByTYBH(code, selectedSystemId_);
    if (!codeTaken) return refuse(QString(), 0);  // the reason is shown already
    if (*codeTaken) return refuse(QStringLiteral("体系编号已存在，请重新输入！"), 0);
    const QString name = SystemBox(1)->text().trimmed();
    if (name.isEmpty()) return refuse(QStringLiteral("请输入体系名称！"), 1);
    const std::optional<bool> nameTaken = Data().IsExistByTYMC(name, selectedSystemId_);
    if (!nameTaken) return refuse(QString(), 1);
    if (*nameTaken) return refuse(QStringLiteral("体系名称已存在，请重新输入！"), 1);
    const QString start = SystemBox(2)->text().trimmed();
    if (!start.isEmpty() && !ReadDate(start).isValid()) return refuse(QStringLiteral("请输入日期格式！"), 2);
    return true;
}

std::optional<QString> Frm预算计划体系设置::ChosenCategoryCode() {
    return Data().GetNumByName(QStringLiteral("职能部门类别"), QStringLiteral("部门类别名称"), category_->currentText(),
                               QStringLiteral("部门类别代号"));
}

// Columns 1 to 7 and 9 of a list row from the fields, then the columns grow to fit.
void Frm预算计划体系设置::WriteSystemCells(int row, const QString& start) {
    grid_->setTextMatrix(row, kCode, SystemBox(0)->text().trimmed());
    grid_->setTextMatrix(row, kName, SystemBox(1)->text().trimmed());
    grid_->setTextMatrix(row, kPlanWord, SystemBox(4)->text().trimmed());
    grid_->setTextMatrix(row, kCategory, category_->currentText());
    grid_->setTextMatrix(row, kBudgetType, budgetType_->currentText());
    grid_->setTextMatrix(row, kControl, control_->currentText());
    grid_->setTextMatrix(row, kStart, start);
    grid_->setTextMatrix(row, kNote, SystemBox(3)->text().trimmed());
    GrowColumns(grid_, row, row, kCode, kNote);
}

void Frm预算计划体系设置::Command1_Click() {
    // 新增 empties the fields: changes typed to the selected system are asked for.
    if (!addMode_.On() && !EditedRecord::Of(grid_)->MayDrop()) return;
    selectedSystemId_ = 0;
    grid_->ClearEditedRow();
    ClearSystemFields();
    addMode_.Toggle();
    // 取消新增 leaves the fields showing no system.
    if (!addMode_.On()) EditedRecord::Of(grid_)->ShowNone();
    SystemBox(0)->setFocus();
}

void Frm预算计划体系设置::Command3_Click() {
    if (!addMode_.On() || selectedSystemId_ >= 1) return;
    if (!CheckSystemInput()) return;
    QString start = SystemBox(2)->text().trimmed();
    if (start.isEmpty()) start = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const std::optional<QString> categoryCode = ChosenCategoryCode();
    if (!categoryCode) return;
    const qint64 id = Data().InsertYSTXInfo(SystemBox(0)->text().trimmed(), SystemBox(1)->text().trimmed(),
                                            *categoryCode, budgetType_->currentText(), control_->currentText(),
                                            start, SystemBox(3)->text().trimmed(), SystemBox(4)->text().trimmed());
    if (id == 0) return;
    systemsRead_.insert(id, {id, SystemBox(0)->text().trimmed(), SystemBox(1)->text().trimmed(),
                             SystemBox(4)->text().trimmed(), *categoryCode, category_->currentText(),
                             budgetType_->currentText(), control_->currentText(), start, QDate(),
                             SystemBox(3)->text().trimmed(), false, QString(), QString()});
    const int row = grid_->Rows();
    grid_->setRows(row + 1);
    grid_->setTextMatrix(row, kNo, QString::number(row - grid_->FixedRows() + 1));
    grid_->setTextMatrix(row, kParallel, QStringLiteral("0"));
    grid_->setTextMatrix(row, kId, QString::number(id));
    WriteSystemCells(row, start);
    grid_->setRow(row);
    ClearSystemFields();
    // The new system is not selected: the fields show none.
    addMode_.Set(false);
    EditedRecord::Of(grid_)->ShowNone();
}

void Frm预算计划体系设置::Command2_Click() {
    if (selectedSystemId_ < 1) return;
    if (!CheckSystemInput()) return;
    const QString start = SystemBox(2)->text().trimmed();
    const BudgetSystemData::BudgetSystem& was = systemsRead_[selectedSystemId_];
    // The category as read stays while the box shows its name as read (a category
    // missing from the list shows none and is not the user's change).
    std::optional<QString> categoryCode = was.categoryCode;
    if (category_->currentText() != was.categoryName) categoryCode = ChosenCategoryCode();
    if (!categoryCode) return;
    const QString code = SystemBox(0)->text().trimmed();
    const std::optional<BudgetSystemData::SaveResult> saved = Data().UpdateYSTXInfo(
        selectedSystemId_, BudgetSystemData::AsRead(was), code, SystemBox(1)->text().trimmed(), *categoryCode,
        budgetType_->currentText(), control_->currentText(), start, SystemBox(3)->text().trimmed(),
        SystemBox(4)->text().trimmed());
    if (!saved) return;
    switch (*saved) {
    case BudgetSystemData::SaveResult::Saved: break;
    case BudgetSystemData::SaveResult::NotFound: Check1_Click(); return;  // said; the list as stored now
    default: return;  // said; what is typed stays
    }
    // The system's routes have moved with its code: routes added from now on go there too.
    if (routeSystemId_ == selectedSystemId_ && !routeSystem_.isEmpty()) routeSystem_ = code;
    const int row = RowOfSystem(selectedSystemId_);
    if (row > 0) WriteSystemCells(row, start);
    EditedRecord::Of(grid_)->ClearTyped(kSystemFields);
    RereadSystem(selectedSystemId_);
}

void Frm预算计划体系设置::ShowStoredSystem(int row, const BudgetSystemData::BudgetSystem& s) {
    systemsRead_.insert(s.id, s);
    const QString cells[] = {s.code, s.name, s.planWord, s.categoryName, s.budgetType, s.control, s.start,
                             s.end.isValid() ? s.end.toString(QStringLiteral("yyyy-MM-dd")) : QString(), s.note};
    for (int c = kCode; c <= kNote; ++c) grid_->setTextMatrix(row, c, cells[c - kCode]);
    GrowColumns(grid_, row, row, kCode, kNote);
}

void Frm预算计划体系设置::RereadSystem(qint64 id) {
    GuardedAfterWrite(errorBox, QStringLiteral("预算体系已保存。"), [&] {
        const QList<BudgetSystemData::BudgetSystem> stored = BudgetSystemData::LoadSystems(id);
        if (stored.isEmpty()) return;
        const BudgetSystemData::BudgetSystem& s = stored.first();
        systemsRead_.insert(id, s);
        const int row = RowOfSystem(id);
        if (row <= 0) return;
        ShowStoredSystem(row, s);
        // The fields "修改" saves show the system as stored, unless something else of it
        // is typed still (its end date keeps what is typed).
        if (id == selectedSystemId_ && !EditedRecord::Of(grid_)->IsTyped(kSystemFields)) {
            ShowSystemFields(row);
            if (control_->currentIndex() < 0) control_->setEditText(s.control);
            EditedRecord::Of(grid_)->ClearTyped(kSystemFields);
        }
    });
}

void Frm预算计划体系设置::Command4_Click() {
    if (selectedSystemId_ < 1) return;
    QLineEdit* box = SystemBox(10);
    const QString text = box->text().trimmed();
    const QDate end = ReadDate(text);
    if (!text.isEmpty() && !end.isValid()) {
        MsgBox(QStringLiteral("请输入合法终止日期"), vbInformation, kTitle);
        box->setFocus();
        box->selectAll();
        return;
    }
    const std::optional<BudgetSystemData::SaveResult> saved =
        Data().SetEndDate(ShownSystem(), end);
    // Refused because another changed the system meanwhile: the list is read again.
    if (saved == BudgetSystemData::SaveResult::ChangedMeanwhile) Check1_Click();
    if (!saved) return;
    if (*saved == BudgetSystemData::SaveResult::NotFound) Check1_Click();
    if (*saved != BudgetSystemData::SaveResult::Saved) return;
    systemsRead_[selectedSystemId_].end = end;
    const int row = RowOfSystem(selectedSystemId_);
    if (row > 0) grid_->setTextMatrix(row, kEnd, end.isValid() ? end.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    EditedRecord::Of(grid_)->ClearTyped(kSystemEnd);
}

// The system shown, as its list row read it.
BudgetSystemData::BudgetSystem Frm预算计划体系设置::ShownSystem() const {
    BudgetSystemData::BudgetSystem read = systemsRead_.value(selectedSystemId_);
    read.id = selectedSystemId_;
    return read;
}

void Frm预算计划体系设置::Command5_Click() {
    if (selectedSystemId_ < 1) return;
    // The system as its list row read it: one another changed or deleted meanwhile is
    // not deleted; that is said, and the list read again.
    const BudgetSystemData::BudgetSystem read = ShownSystem();
    const std::optional<BudgetSystemData::DeleteResult> deleted = Data().DeleteYSTX(read);
    if (!deleted) return;
    if (*deleted == BudgetSystemData::DeleteResult::ChangedMeanwhile || *deleted == BudgetSystemData::DeleteResult::NotFound) {
        Check1_Click();
        // With nothing typed on any tab, the system is shown again as stored now.
        const QList<EditedRecord*> records = findChildren<EditedRecord*>();
        const bool typed = std::any_of(records.cbegin(), records.cend(), [](const EditedRecord* r) { return r->IsTyped(); });
        if (const int row = RowOfSystem(selectedSystemId_); row > 0 && !typed) ShowSystem(row);
        return;
    }
    if (*deleted != BudgetSystemData::DeleteResult::Deleted) return;
    const int row = RowOfSystem(selectedSystemId_);
    if (row > 0) {
        if (grid_->Rows() - grid_->FixedRows() <= 1) grid_->setRows(grid_->FixedRows());
        else grid_->RemoveItem(row);
        for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
            grid_->setTextMatrix(r, kNo, QString::number(r - grid_->FixedRows() + 1));
    }
    HighlightRow(grid_->Row(), false);
    ClearSystemFields();
    selectedSystemId_ = 0;
    EditedRecord::Of(grid_)->ShowNone();
}

void Frm预算计划体系设置::KeepProfitFormula(const QString& formula) {
    profitFormula_ = formula;
    const int row = RowOfSystem(selectedSystemId_);
    if (row > 0) grid_->setTextMatrix(row, kProfitFormula, formula);
}

void Frm预算计划体系设置::KeepProfitTotal(const QString& formula, const QString& subjectCode) {
    KeepProfitFormula(formula);
    const int row = RowOfSystem(selectedSystemId_);
    if (row > 0) grid_->setTextMatrix(row, kProfitSubject, subjectCode);
}
