// Tab 4 of the budget plan screen: the budget-adjustment approval routes of the
// selected budget system (upper half) and the approval steps of the selected route
// (lower half). Routes belong to the system by its code, steps to the route by its
// code. Every change is written first and shown only when the write went through.
#include "budget/Frm预算计划体系设置.h"

#include "budget/BudgetAdjustData.h"
#include "budget/BudgetHelpers.h"
#include "common/DeptPostTree.h"
#include "common/Hourglass.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/LeadingNumber.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
// Columns of the route list.
enum RouteCol { kRNo = 0, kRCode, kRName, kRUpper, kRLower, kRCategory, kRSet, kREnd, kRNote, kRId, kRouteCols };
// Columns of the step list.
enum StepCol { kSNo = 0, kSDept, kSPost, kSDeptCode, kSPostCode, kSId, kStepCols };

const QString kAllSubjects = QStringLiteral("全部科目");

QString T7(int i) { return QStringLiteral("Text7(%1)").arg(i); }
QString T8(int i) { return QStringLiteral("Text8(%1)").arg(i); }
QString DateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

void Renumber(FlexGrid* g) {
    for (int r = g->FixedRows(); r < g->Rows(); ++r) g->setTextMatrix(r, 0, QString::number(r - g->FixedRows() + 1));
}
}

QList<ControlSpec> Frm预算计划体系设置::AdjustTabControls() {
    const ControlOptions page{.parent = "SSTab1", .page = 4};
    const ControlOptions locked{.parent = "SSTab1", .page = 4, .readOnly = true};
    QList<ControlSpec> specs = {
        // Routes: the list on the left, the fields of one route on the right.
        {"MSFlexGrid6", Kind::Grid, "", {120, 900, 7400, 3100}, page},
        {"", Kind::Label, "编号", {7680, 940, 1200, 255}, page},
        {"Text7(0)", Kind::Text, "", {8900, 900, 3210, 300}, page},
        {"", Kind::Label, "名称", {7680, 1340, 1200, 255}, page},
        {"Text7(1)", Kind::Text, "", {8900, 1300, 3210, 300}, page},
        {"", Kind::Label, "上限", {7680, 1740, 1200, 255}, page},
        {"Text7(2)", Kind::Text, "0", {8900, 1700, 2500, 300}, page},
        {"", Kind::Label, "(元)", {11480, 1740, 600, 255}, page},
        {"", Kind::Label, "下限", {7680, 2140, 1200, 255}, page},
        {"Text7(3)", Kind::Text, "0", {8900, 2100, 2500, 300}, page},
        {"", Kind::Label, "(元)", {11480, 2140, 600, 255}, page},
        {"", Kind::Label, "调整科目类别", {7680, 2540, 1200, 255}, page},
        {"Combo15", Kind::Combo, "", {8900, 2500, 1500, 300}, page},
        {"Command19", Kind::Button, "调整科目类别设置", {10460, 2480, 1650, 340}, page},
        {"", Kind::Label, "说明", {7680, 2940, 1200, 255}, page},
        {"Text7(4)", Kind::Text, "", {8900, 2900, 3210, 300}, page},
        {"Command20(0)", Kind::Button, "新增", {7680, 3500, 1000, 400}, page},
        {"Command20(1)", Kind::Button, "保存", {8790, 3500, 1000, 400}, page},
        {"Command20(2)", Kind::Button, "终止", {9900, 3500, 1000, 400}, page},
        {"Command20(3)", Kind::Button, "删除", {11010, 3500, 1000, 400}, page},
        // Steps of the selected route: the list on the left, the fields on the right.
        {"MSFlexGrid5", Kind::Grid, "", {120, 4150, 7400, 3350}, page},
        {"", Kind::Label, "审批环节序号", {7680, 4340, 1200, 255}, page},
        {"Text8(0)", Kind::Text, "1", {8900, 4300, 3210, 300}, locked},
        {"", Kind::Label, "审批部门名称", {7680, 4790, 1200, 255}, page},
        {"Text8(1)", Kind::Text, "", {8900, 4750, 3210, 300}, locked},
        {"Command22", Kind::Button, "▼", {11835, 4772, 255, 255}, page},
        {"", Kind::Label, "审批岗位名称", {7680, 5240, 1200, 255}, page},
        {"Combo16", Kind::Combo, "", {8900, 5200, 3210, 300}, page},
        {"Command25(0)", Kind::Button, "新增", {8900, 5800, 1000, 400}, page},
        {"Command25(1)", Kind::Button, "保存", {9980, 5800, 1000, 400}, page},
        {"Command25(2)", Kind::Button, "删除", {11060, 5800, 1000, 400}, page},
        // The department tree opens upward from the department field, over the routes.
        {"TreeView1", Kind::Tree, "", {12110 - 6525, 4750 - 3915, 6525, 3915},
         {.parent = "SSTab1", .page = 4, .hidden = true}},
    };
    return specs;
}

void Frm预算计划体系设置::SetUpAdjustTab() {
    grid5_ = Find<FlexGrid>("MSFlexGrid5");
    grid6_ = Find<FlexGrid>("MSFlexGrid6");
    combo15_ = Find<QComboBox>("Combo15");
    combo16_ = Find<QComboBox>("Combo16");
    auto* tree = Find<TreeView>("TreeView1");
    treePanel_ = tree;
    tree->setFrameShape(QFrame::Panel);
    tree->setFrameShadow(QFrame::Raised);
    tree->setHeaderHidden(true);
    tree->raise();
    Find<QPushButton>("Command22")->raise();

    grid6_->SetHeaders({"序", "路径编号", "路径名称", "利润调整额上限", "利润调整额下限", "调整科目类别", "设置日期", "终止日期",
                        "说明", ""},
                       {450, 900, 1200, 1400, 1400, 1200, 1000, 1000, 1500, 0});
    grid6_->setRows(1);
    // The padded header texts give the step list's first widths.
    const QStringList padded = {QStringLiteral("序"), QStringLiteral("部门") + QString(11, QLatin1Char(' ')),
                                QStringLiteral("岗位") + QString(9, QLatin1Char(' '))};
    QStringList texts;
    QList<int> widths;
    const QFontMetrics fm(grid5_->font());
    for (const QString& h : padded) {
        texts << h.trimmed();
        widths << PxToTwips(fm.horizontalAdvance(h)) + 90;
    }
    texts << QString() << QString() << QString();
    widths << 0 << 0 << 0;
    grid5_->SetHeaders(texts, widths);
    grid5_->setRows(1);
    for (FlexGrid* g : {grid5_, grid6_})
        for (int c = 0; c < g->Cols(); ++c) {
            g->setColAlignment(c, flexAlignLeftCenter);
            g->setFixedAlignment(c, flexAlignLeftCenter);
        }

    deptTree_ = new DeptPostTree(tree);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByCode;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 1;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    // The tree shows the departments as stored each time it is needed (read again, and
    // made anew when they differ from its last build); its departments below the top
    // level are made when they are opened or looked up.
    deptTree_->options.deferSubtrees = true;

    // While something is typed for a route (a new one, or changes to the one shown) the
    // keys in the route list and in the systems list stay on it; while something is
    // typed for a step (a new one, or changes to the one shown) the keys in the step
    // list, in the route list above it and in the systems list stay on it. With nothing
    // typed the keys move as clicks do, in add mode too, also in an add mode that began
    // by itself (a system without routes, a route without steps).
    routeAdd_.Bind(this, {.captions = {{"Command20(0)", "新增", "取消"}}, .lists = {"MSFlexGrid6", "MSFlexGrid1"}});
    routeAdd_.onChange = [this](bool on) {
        // While a new route is typed the steps below belong to no route that can take a
        // step: what their fields hold is no step's.
        if (on) EditedRecord::Of(grid5_)->ShowNone();
        EnableRouteButtons();
        EnableStepButtons();
    };
    stepAdd_.Bind(this, {.captions = {{"Command25(0)", "新增", "取消"}},
                         .lists = {"MSFlexGrid5", "MSFlexGrid6", "MSFlexGrid1"}});
    stepAdd_.onChange = [this](bool) { EnableStepButtons(); };
    EnableRouteButtons();
    EnableStepButtons();
    EditedRecord::Of(grid6_)->Watch(this, {"Text7(0)", "Text7(1)", "Text7(2)", "Text7(3)", "Text7(4)", "Combo15"});
    // The department is picked in the tree (a click on a node), the position in its box.
    EditedRecord::Of(grid5_)->Watch(this, {"TreeView1", "Combo16"});

    OnClick("Command19", [this] { Command19_Click(); });
    for (int i = 0; i < 4; ++i) OnClick(qPrintable(QStringLiteral("Command20(%1)").arg(i)), [this, i] { Command20_Click(i); });
    for (int i = 0; i < 3; ++i) OnClick(qPrintable(QStringLiteral("Command25(%1)").arg(i)), [this, i] { Command25_Click(i); });
    OnClick("Command22", [this] { Command22_Click(); });
    // The route (with its steps) or the step chosen in its list (a click with any button,
    // the one shown read afresh, or a key) is shown in the fields; while something is
    // typed the list asks first. Another route replaces the step shown too: the step's
    // record holds the route list.
    EditedRecord::Of(grid5_)->Hold(grid6_);
    grid6_->SetFollower([this](int r) {
        Guard([&] { ShowRoute(r); });
    });
    grid5_->SetFollower([this](int r) {
        Guard([&] { ShowAdjustStep(r); });
    });
    connect(deptTree_, &DeptPostTree::NodeClick, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_DblClick(); });
}

// ---- the category box ----

void Frm预算计划体系设置::DataToCombo15(const QList<BudgetAdjustData::Category>& categories) {
    combo15_->clear();
    combo15_->addItem(kAllSubjects);
    for (const BudgetAdjustData::Category& c : categories) combo15_->addItem(c.name);
    combo15_->setCurrentIndex(-1);
}

// The box lists the categories as the dialog left them, with none chosen; while
// something is typed for the route it keeps the category it showed, as long as that is
// still listed, so that saving stores what was typed. The list is read before the box
// changes: when that fails the tab stays as it was. A dialog that could not open (its
// list unread, said in its box) changed nothing: the box is not read again.
void Frm预算计划体系设置::Command19_Click() {
    const QString shown = combo15_->currentIndex() >= 0 ? combo15_->currentText() : QString();
    QWidget* dialog = Screens::Load(QStringLiteral("frm预算调整科目类别设置"));
    if (!dialog) return;
    Screens::ExecModal(dialog);
    const QList<BudgetAdjustData::Category> categories = BudgetAdjustData::LoadCategories();
    DataToCombo15(categories);
    if (!shown.isEmpty() && EditedRecord::Of(grid6_)->IsTyped())
        combo15_->setCurrentIndex(combo15_->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// ---- routes ----

int Frm预算计划体系设置::ShownRoute() const {
    const int r = grid6_->EditedRow();
    return r >= grid6_->FixedRows() && r < grid6_->Rows() ? r : -1;
}

// A route is added only for a listed system; saving, stopping and deleting act on the
// route the fields show, so they wait while a new route is typed.
void Frm预算计划体系设置::EnableRouteButtons() {
    const bool system = !routeSystem_.isEmpty();
    const bool shown = system && !routeAdd_.On() && ShownRoute() >= 0;
    SetEnabled(this, {QStringLiteral("Command20(0)")}, system);
    SetEnabled(this, {QStringLiteral("Command20(1)")}, system && (routeAdd_.On() || shown));
    SetEnabled(this, {QStringLiteral("Command20(2)"), QStringLiteral("Command20(3)")}, shown);
}

void Frm预算计划体系设置::FillGrid6(const QString& systemCode, const QList<BudgetAdjustData::Route>& routes,
                                  const RouteView& first, qsizetype shown) {
    routeSystem_ = systemCode;
    routeSystemId_ = selectedSystemId_;
    routesRead_.clear();
    for (const BudgetAdjustData::Route& route : routes) routesRead_.insert(route.id, route);
    grid6_->setRedraw(false);
    grid6_->setRows(grid6_->FixedRows());
    grid6_->setRows(grid6_->FixedRows() + int(routes.size()));
    for (int i = 0; i < routes.size(); ++i) {
        const BudgetAdjustData::Route& route = routes[i];
        const QString cells[kRouteCols] = {QString::number(i + 1),
                                           route.fields.code,
                                           route.fields.name,
                                           QString::number(route.fields.upper, 'f', 2),
                                           QString::number(route.fields.lower, 'f', 2),
                                           route.fields.category,
                                           DateText(route.set),
                                           DateText(route.end),
                                           route.fields.note,
                                           QString::number(route.id)};
        for (int c = 0; c < kRouteCols; ++c) grid6_->setTextMatrix(grid6_->FixedRows() + i, c, cells[c]);
    }
    GrowColumns(grid6_, grid6_->FixedRows(), grid6_->Rows() - 1, kRNo, kRSet);
    grid6_->setRedraw(true);
    if (routes.isEmpty()) {
        // A first route is to be entered; no steps are shown.
        grid5_->setRows(grid5_->FixedRows());
        stepRoute_.clear();
        stepsRead_.clear();
        stepShown_ = false;
        Find<QLineEdit>(T7(0))->setReadOnly(false);
        routeAdd_.Set(true);
        return;
    }
    ShowRoute(grid6_->FixedRows() + int(qBound<qsizetype>(0, shown, routes.size() - 1)), first);
}

Frm预算计划体系设置::RouteView Frm预算计划体系设置::ReadRoute(const QString& code) {
    RouteView view;
    view.steps = BudgetAdjustData::LoadSteps(code);
    if (!view.steps.isEmpty()) view.firstStep = ReadAdjustStep(view.steps.first().deptCode);
    return view;
}

void Frm预算计划体系设置::ShowRoute(int r) {
    if (r < grid6_->FixedRows() || r >= grid6_->Rows()) return;
    ShowRoute(r, ReadRoute(grid6_->TextMatrix(r, kRCode)));
}

void Frm预算计划体系设置::ShowRoute(int r, const RouteView& view) {
    ShowRouteFields(r);
    ShowRouteSteps(grid6_->TextMatrix(r, kRCode), view);
}

void Frm预算计划体系设置::ShowRouteFields(int r) {
    grid6_->SetEditedRow(r);
    QLineEdit* code = Find<QLineEdit>(T7(0));
    code->setReadOnly(true);
    code->setText(grid6_->TextMatrix(r, kRCode));
    Find<QLineEdit>(T7(1))->setText(grid6_->TextMatrix(r, kRName));
    Find<QLineEdit>(T7(2))->setText(grid6_->TextMatrix(r, kRUpper));
    Find<QLineEdit>(T7(3))->setText(grid6_->TextMatrix(r, kRLower));
    Find<QLineEdit>(T7(4))->setText(grid6_->TextMatrix(r, kRNote));
    // A category that is no longer listed shows none, so that saving asks for one.
    combo15_->setCurrentIndex(combo15_->findText(grid6_->TextMatrix(r, kRCategory), Qt::MatchExactly | Qt::MatchCaseSensitive));
    routeAdd_.Set(false);
    SelectWholeRow(grid6_, r);
}

void Frm预算计划体系设置::ClearRouteFields() {
    grid6_->ClearEditedRow();
    QLineEdit* code = Find<QLineEdit>(T7(0));
    code->clear();
    code->setReadOnly(false);
    Find<QLineEdit>(T7(1))->clear();
    Find<QLineEdit>(T7(2))->setText(QStringLiteral("0"));
    Find<QLineEdit>(T7(3))->setText(QStringLiteral("0"));
    Find<QLineEdit>(T7(4))->clear();
    code->setFocus();
}

void Frm预算计划体系设置::Command20_Click(int index) {
    switch (index) {
    case 0:
        if (!routeAdd_.On()) {
            // The fields are emptied for the new route, and the steps below take none
            // until it is saved: changes typed to the route shown or to its step are
            // asked for.
            if (!EditedRecord::MayDropAll({EditedRecord::Of(grid6_), EditedRecord::Of(grid5_)})) return;
            routeAdd_.Set(true);
            ClearRouteFields();
        } else if (const int r = grid6_->Row(); r >= grid6_->FixedRows() && r < grid6_->Rows()) {
            // The route of the current row is shown again.
            ShowRoute(r);
        } else {
            // No route to show: the fields show none.
            routeAdd_.Set(false);
            EditedRecord::Of(grid6_)->ShowNone();
        }
        break;
    case 1:
        if (routeAdd_.On()) SaveAdd();
        else SaveEdit();
        break;
    case 2: OverSteup(); break;
    case 3: DeleteSetup(); break;
    default: break;
    }
}

namespace {
// Shows a refusal of the route fields and puts the focus on the box concerned.
void RefuseRoute(QLineEdit* box, const QString& message) {
    MsgBox(message);
    box->setFocus();
    box->selectAll();
}
}

void Frm预算计划体系设置::SaveAdd() {
    if (routeSystem_.isEmpty()) return;
    QLineEdit* code = Find<QLineEdit>(T7(0));
    QLineEdit* name = Find<QLineEdit>(T7(1));
    if (code->text().isEmpty()) return RefuseRoute(code, QStringLiteral("请输入审批路径编号"));
    if (name->text().isEmpty()) return RefuseRoute(name, QStringLiteral("请输入审批路径名称"));
    if (combo15_->currentIndex() < 0) {
        MsgBox(QStringLiteral("请输入调整科目类别"));
        return;
    }
    const QString upper = Find<QLineEdit>(T7(2))->text();
    const QString lower = Find<QLineEdit>(T7(3))->text();
    const QString note = Find<QLineEdit>(T7(4))->text();
    const BudgetAdjustData::RouteInput in{code->text(), name->text(), LeadingNumber(upper), LeadingNumber(lower),
                                          combo15_->currentText(), note};
    const BudgetAdjustData::Added added = BudgetAdjustData::AddRoute(routeSystem_, in);
    if (added.result == BudgetAdjustData::SaveResult::CodeTaken)
        return RefuseRoute(code, in.code + QStringLiteral(" 已经存在，请输入新的路径编号"));
    // The system went meanwhile: nothing written, the route typed stays.
    if (added.result == BudgetAdjustData::SaveResult::NotFound) return SystemGone();
    const int r = grid6_->Rows();
    grid6_->setRows(r + 1);
    const QString cells[kRouteCols] = {QString::number(r - grid6_->FixedRows() + 1), in.code, in.name, upper, lower,
                                       in.category, QString(), QString(), note, QString::number(added.id)};
    for (int c = 0; c < kRouteCols; ++c) grid6_->setTextMatrix(r, c, cells[c]);
    GrowColumns(grid6_, r, r, kRNo, kRSet);
    BudgetAdjustData::Route written;
    written.id = added.id;
    written.systemCode = routeSystem_;
    written.fields = in;
    written.set = QDate::currentDate();
    routesRead_.insert(added.id, written);
    // The new route is the selected one, shown as written; its steps (none yet, as a
    // rule) are read and shown below.
    ShowRouteFields(r);
    if (!GuardedAfterWrite(errorBox, QStringLiteral("审批路径已保存。"),
                           [&] { ShowRouteSteps(in.code, ReadRoute(in.code)); })) {
        // None could be read: none are listed, and a step added goes to the new route.
        grid5_->setRows(grid5_->FixedRows());
        stepRoute_ = in.code;
        stepsRead_.clear();
        stepShown_ = false;
        EmptyStepFields();
        stepAdd_.Set(false);
        EditedRecord::Of(grid5_)->ShowNone();
    }
}

// Saves the route the fields show.
void Frm预算计划体系设置::SaveEdit() {
    const int r = ShownRoute();
    if (r < 0) return;
    QLineEdit* name = Find<QLineEdit>(T7(1));
    if (name->text().isEmpty()) return RefuseRoute(name, QStringLiteral("请输入审批路径名称"));
    if (combo15_->currentIndex() < 0) {
        MsgBox(QStringLiteral("请输入调整科目类别"));
        return;
    }
    const QString upper = Find<QLineEdit>(T7(2))->text();
    const QString lower = Find<QLineEdit>(T7(3))->text();
    const QString note = Find<QLineEdit>(T7(4))->text();
    const BudgetAdjustData::RouteInput in{grid6_->TextMatrix(r, kRCode), name->text(), LeadingNumber(upper),
                                          LeadingNumber(lower), combo15_->currentText(), note};
    // Only what the user changed from the route as listed is written.
    const BudgetAdjustData::RouteInput read{grid6_->TextMatrix(r, kRCode), grid6_->TextMatrix(r, kRName),
                                            LeadingNumber(grid6_->TextMatrix(r, kRUpper)),
                                            LeadingNumber(grid6_->TextMatrix(r, kRLower)),
                                            grid6_->TextMatrix(r, kRCategory), grid6_->TextMatrix(r, kRNote)};
    switch (BudgetAdjustData::UpdateRoute(grid6_->TextMatrix(r, kRId).toLongLong(), read, in)) {
    case BudgetAdjustData::SaveResult::NotFound:
        MsgBox(in.code + QStringLiteral("号审批路径设置已经不存在"));
        return;
    case BudgetAdjustData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    default: break;
    }
    if (const auto it = routesRead_.find(grid6_->TextMatrix(r, kRId).toLongLong()); it != routesRead_.end()) it->fields = in;
    grid6_->setTextMatrix(r, kRName, in.name);
    grid6_->setTextMatrix(r, kRUpper, upper);
    grid6_->setTextMatrix(r, kRLower, lower);
    grid6_->setTextMatrix(r, kRCategory, in.category);
    grid6_->setTextMatrix(r, kRNote, note);
    GrowColumns(grid6_, r, r, kRNo, kRSet);
    // The fields show what is stored now.
    EditedRecord::Of(grid6_)->ClearTyped();
}

// Stops the route the fields show.
void Frm预算计划体系设置::OverSteup() {
    const int r = ShownRoute();
    if (routeAdd_.On() || r < 0) return;
    const QString code = grid6_->TextMatrix(r, kRCode);
    if (MsgBox(QStringLiteral("确认要终止") + code + QStringLiteral("号审批路径设置？"), vbYesNo) != vbYes) return;
    const QDate today = QDate::currentDate();
    // Over the route as listed: one another changed meanwhile (its end date, or anything
    // the list shows of it) is not stopped; that is said and the routes read again.
    const qint64 id = grid6_->TextMatrix(r, kRId).toLongLong();
    BudgetAdjustData::Route read = routesRead_.value(id);
    read.id = id;
    switch (BudgetAdjustData::StopRoute(read, today)) {
    case BudgetAdjustData::SaveResult::NotFound:
        MsgBox(code + QStringLiteral("号审批路径设置已经不存在"));
        return RoutesReadAgain(code);
    case BudgetAdjustData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(QString()); return RoutesReadAgain(code);
    default: break;
    }
    if (const auto it = routesRead_.find(grid6_->TextMatrix(r, kRId).toLongLong()); it != routesRead_.end()) it->end = today;
    grid6_->setTextMatrix(r, kREnd, DateText(today));
}

// Deletes the route the fields show.
void Frm预算计划体系设置::DeleteSetup() {
    const int r = ShownRoute();
    if (routeAdd_.On() || r < 0) return;
    if (MsgBox(QStringLiteral("确认要删除") + grid6_->TextMatrix(r, kRCode) + QStringLiteral("号审批路径设置？"), vbYesNo) !=
        vbYes)
        return;
    // The route that takes its place (the next, or the one before the last) is read
    // before anything is deleted.
    const bool last = grid6_->Rows() - grid6_->FixedRows() <= 1;
    const int next = r + 1 < grid6_->Rows() ? r + 1 : r - 1;
    const RouteView view = last ? RouteView() : ReadRoute(grid6_->TextMatrix(next, kRCode));
    // The route as the list read it, with the steps listed below it: one another changed
    // meanwhile, or whose steps another changed, is not deleted; that is said and the
    // routes are read again, as they are when another deleted it already.
    const qint64 id = grid6_->TextMatrix(r, kRId).toLongLong();
    const QString code = grid6_->TextMatrix(r, kRCode);
    const QList<BudgetAdjustData::Step> steps = stepRoute_ == code ? stepsRead_ : QList<BudgetAdjustData::Step>();
    BudgetAdjustData::Route read = routesRead_.value(id);
    read.id = id;
    const BudgetAdjustData::SaveResult deleted = BudgetAdjustData::DeleteRoute(read, steps);
    if (deleted != BudgetAdjustData::SaveResult::Saved) {
        if (deleted == BudgetAdjustData::SaveResult::ChangedMeanwhile) MsgBox(DeleteRefusedText(), vbExclamation);
        else MsgBox(code + QStringLiteral("号审批路径设置已经不存在"));
        return RoutesReadAgain(code);
    }
    routesRead_.remove(id);
    if (last) {
        // The last route is gone: the tab waits for a first route.
        grid6_->setRows(grid6_->FixedRows());
        grid5_->setRows(grid5_->FixedRows());
        stepRoute_.clear();
        stepsRead_.clear();
        stepShown_ = false;
        routeAdd_.Set(true);
        ClearRouteFields();
        return;
    }
    grid6_->RemoveItem(r);
    Renumber(grid6_);
    ShowRoute(qMin(r, grid6_->Rows() - 1), view);
}

// ---- steps ----

// The department tree shows the departments as stored when it is needed: they are read
// again for each step shown on tab 4 and each time the tree is opened, never kept from an
// earlier read. Nothing shows it before.
QList<DeptPostData::DepartmentEntry> Frm预算计划体系设置::ReadAdjustDepartments() const {
    return DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order,
                                         deptTree_->options.excludedDepartments);
}


// Tab 4 shown while its step waits (shown while another tab was): the departments, and
// the positions of the step's department.
void Frm预算计划体系设置::ReadAdjustTab(TabView& view) {
    if (!stepWaiting_) return;
    Hourglass hourglass;
    view.adjustDepartments = ReadAdjustDepartments();
    if (!stepDept_.isEmpty()) view.waitingStep.positions = BudgetAdjustData::LoadPositions(stepDept_);
}

void Frm预算计划体系设置::ShowAdjustTab(const TabView& view) {
    deptTree_->Refresh(*view.adjustDepartments);
    const int r = ShownStep();
    if (stepWaiting_ && r >= 0 && grid5_->TextMatrix(r, kSDeptCode) == stepDept_) ShowStepPlace(r, view.waitingStep);
    stepWaiting_ = false;
}

int Frm预算计划体系设置::ShownStep() const {
    const int r = grid5_->EditedRow();
    return r >= grid5_->FixedRows() && r < grid5_->Rows() ? r : -1;
}

// The step buttons serve the saved route whose steps are listed, not a route being
// entered; "保存" outside add mode and "删除" act on the step the fields show.
void Frm预算计划体系设置::EnableStepButtons() {
    const bool route = !stepRoute_.isEmpty() && !routeAdd_.On();
    const bool shown = !stepAdd_.On() && ShownStep() >= 0;
    SetEnabled(this, {QStringLiteral("Command25(0)")}, route);
    SetEnabled(this, {QStringLiteral("Command25(1)")}, route && (stepAdd_.On() || shown));
    SetEnabled(this, {QStringLiteral("Command25(2)")}, route && shown && stepShown_);
}

void Frm预算计划体系设置::EmptyStepFields() {
    grid5_->ClearEditedRow();
    Find<QLineEdit>(T8(0))->setText(QStringLiteral("1"));
    Find<QLineEdit>(T8(1))->clear();
    stepDept_.clear();
    combo16_->clear();
}

void Frm预算计划体系设置::ShowRouteSteps(const QString& routeCode, const RouteView& view) {
    stepRoute_ = routeCode;
    stepsRead_ = view.steps;
    stepShown_ = false;
    grid5_->setRedraw(false);
    grid5_->setRows(grid5_->FixedRows());
    grid5_->setRows(grid5_->FixedRows() + int(view.steps.size()));
    for (int i = 0; i < view.steps.size(); ++i) {
        const BudgetAdjustData::Step& s = view.steps[i];
        // A department or position without its row shows its code.
        const QString cells[kStepCols] = {QString::number(i + 1),
                                          s.deptName.isEmpty() ? s.deptCode : s.deptName,
                                          s.postName.isEmpty() ? s.postCode : s.postName,
                                          s.deptCode,
                                          s.postCode,
                                          QString::number(s.id)};
        for (int c = 0; c < kStepCols; ++c) grid5_->setTextMatrix(grid5_->FixedRows() + i, c, cells[c]);
    }
    GrowColumns(grid5_, grid5_->FixedRows(), grid5_->Rows() - 1, kSNo, kSPost);
    grid5_->setRedraw(true);
    if (view.steps.isEmpty()) {
        EmptyStepFields();
        stepAdd_.Set(true);
        return;
    }
    ShowAdjustStep(grid5_->FixedRows(), view.firstStep);
}

// The departments of the tree as stored now (the step's department's node is picked when
// the tree holds it) and the positions of the step's department are read first.
Frm预算计划体系设置::AdjustStepView Frm预算计划体系设置::ReadAdjustStep(const QString& deptCode) {
    AdjustStepView view;
    if (tabs_->currentIndex() != 4) {
        // The tree is read when its tab is shown: the step waits for it.
        view.waiting = true;
        return view;
    }
    view.departments = ReadAdjustDepartments();
    if (!deptCode.isEmpty()) view.positions = BudgetAdjustData::LoadPositions(deptCode);
    return view;
}

void Frm预算计划体系设置::ShowAdjustStep(int r) {
    if (stepRoute_.isEmpty() || r < grid5_->FixedRows() || r >= grid5_->Rows()) return;
    ShowAdjustStep(r, ReadAdjustStep(grid5_->TextMatrix(r, kSDeptCode)));
}

void Frm预算计划体系设置::ShowAdjustStep(int r, const AdjustStepView& view) {
    grid5_->SetEditedRow(r);
    Find<QLineEdit>(T8(0))->setText(QString::number(r - grid5_->FixedRows() + 1));
    Find<QLineEdit>(T8(1))->setText(grid5_->TextMatrix(r, kSDept));
    stepDept_ = grid5_->TextMatrix(r, kSDeptCode);
    stepWaiting_ = view.waiting;
    if (view.departments) deptTree_->Refresh(*view.departments);
    if (view.waiting) combo16_->clear();
    else ShowStepPlace(r, view);
    stepShown_ = true;
    stepAdd_.Set(false);
    SelectWholeRow(grid5_, r);
}

void Frm预算计划体系设置::ShowStepPlace(int r, const AdjustStepView& view) {
    QTreeWidgetItem* node = stepDept_.isEmpty() ? nullptr : deptTree_->Tree()->Node(DeptPostTree::DepartmentKey(stepDept_));
    if (node) {
        deptTree_->Tree()->SelectNode(node);
        ShowStepDepartment(node, view.positions);
    } else {
        // The department is not in the tree: no position of another department stays offered.
        combo16_->clear();
    }
    const QString post = grid5_->TextMatrix(r, kSPostCode) + QLatin1Char(' ') + grid5_->TextMatrix(r, kSPost);
    const int item = combo16_->findText(post, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0) combo16_->setCurrentIndex(item);
}

void Frm预算计划体系设置::ShowStepDepartment(QTreeWidgetItem* node, const QList<BudgetAdjustData::Position>& positions) {
    Find<QLineEdit>(T8(1))->setText(node->text(0));
    stepDept_ = DeptPostTree::Code(node);
    combo16_->clear();
    for (const BudgetAdjustData::Position& p : positions) combo16_->addItem(p.code + QLatin1Char(' ') + p.name);
    combo16_->setCurrentIndex(-1);
}

// Opens the tree on the departments as stored now (read first: when that fails it stays
// closed), the department of the step field picked in it when it holds it.
void Frm预算计划体系设置::Command22_Click() {
    if (treePanel_->isVisible()) {
        treePanel_->hide();
        return;
    }
    deptTree_->Refresh();
    treePanel_->show();
    treePanel_->raise();
    if (!Find<QLineEdit>(T8(1))->text().trimmed().isEmpty() && !stepDept_.isEmpty()) {
        TreeView* tree = deptTree_->Tree();
        if (QTreeWidgetItem* node = tree->Node(DeptPostTree::DepartmentKey(stepDept_))) tree->SelectNode(node);
    }
    treePanel_->setFocus();
}

// The department picked: its positions are read first. When they cannot be read, the
// tree is put back on the department the step shows. The click reaches here outside any
// handler of the frame: what it writes is a fill of its own, in which the position box
// emptied for the pick counts as the user's.
void Frm预算计划体系设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    const EditedRecord::Filling filling;
    QList<BudgetAdjustData::Position> positions;
    if (!Guard([&] { positions = BudgetAdjustData::LoadPositions(DeptPostTree::Code(node)); })) {
        TreeView* tree = deptTree_->Tree();
        tree->setCurrentItem(stepDept_.isEmpty() ? nullptr : tree->Node(DeptPostTree::DepartmentKey(stepDept_)));
        return;
    }
    // The position box is emptied for the user's pick: choosing the position shown again
    // is no change.
    EditedRecord::Of(grid5_)->UserChanges(combo16_, [&] { ShowStepDepartment(node, positions); });
}

void Frm预算计划体系设置::TreeView1_DblClick() {
    treePanel_->hide();
    Find<QLineEdit>(T8(1))->setFocus();
}

void Frm预算计划体系设置::Command25_Click(int index) {
    switch (index) {
    case 0:
        if (!stepAdd_.On()) {
            // The fields are emptied for the new step: changes typed to the step shown
            // are asked for.
            if (!EditedRecord::Of(grid5_)->MayDrop()) return;
            grid5_->ClearEditedRow();
            stepAdd_.Set(true);
            stepShown_ = false;
            Find<QLineEdit>(T8(0))->setText(QString::number(grid5_->Rows() - grid5_->FixedRows() + 1));
            Find<QLineEdit>(T8(1))->clear();
            stepDept_.clear();
            combo16_->setCurrentIndex(-1);
        } else {
            // The step of the current row is shown again (none when the list is empty:
            // a first step is still to be entered).
            ShowAdjustStep(grid5_->Row());
        }
        break;
    case 1:
        if (stepAdd_.On()) SaveAdd_LuJing();
        else SaveEdit_LuJing();
        break;
    case 2: Delete_LuJing(); break;
    default: break;
    }
    EnableStepButtons();
}

void Frm预算计划体系设置::SaveAdd_LuJing() {
    if (stepRoute_.isEmpty()) return;
    const QString dept = Find<QLineEdit>(T8(1))->text();
    if (dept.isEmpty() || stepDept_.isEmpty()) {
        MsgBox(QStringLiteral("请选择审批部门"));
        return;
    }
    if (combo16_->currentIndex() < 0) {
        MsgBox(QStringLiteral("请选择审批岗位"));
        return;
    }
    const QString item = combo16_->currentText();
    const QString postCode = CodeOf(item);
    const QString postName = item.mid(item.indexOf(QLatin1Char(' ')) + 1);
    const BudgetAdjustData::AddedStep added = BudgetAdjustData::AddStep(stepRoute_, stepDept_, postCode);
    if (added.result == BudgetAdjustData::SaveResult::NotFound) return RouteGone(stepRoute_);
    if (added.result == BudgetAdjustData::SaveResult::DepartmentGone) return StepDepartmentGone();
    if (added.result == BudgetAdjustData::SaveResult::PositionGone) return StepPositionGone();
    stepsRead_ << BudgetAdjustData::Step{added.id, added.number, stepDept_, dept, postCode, postName};
    const int r = grid5_->Rows();
    grid5_->setRows(r + 1);
    const QString cells[kStepCols] = {QString::number(r - grid5_->FixedRows() + 1), dept, postName, stepDept_, postCode,
                                      QString::number(added.id)};
    for (int c = 0; c < kStepCols; ++c) grid5_->setTextMatrix(r, c, cells[c]);
    GrowColumns(grid5_, r, r, kSNo, kSPost);
    // The fields now show the new step: a second "保存" changes it.
    grid5_->SetEditedRow(r);
    SelectWholeRow(grid5_, r);
    Find<QLineEdit>(T8(0))->setText(QString::number(added.number));
    stepShown_ = false;
    stepAdd_.Set(false);
    treePanel_->hide();
}

// The route of the steps went meanwhile: nothing was written. Said, and the routes read
// again: the first is shown with its steps, or, with none left, the tab waits for a
// first route.
void Frm预算计划体系设置::RouteGone(const QString& code) {
    MsgBox(code + QStringLiteral("号审批路径设置已经不存在"));
    const QList<BudgetAdjustData::Route> routes = BudgetAdjustData::LoadRoutes(routeSystem_);
    const RouteView first = routes.isEmpty() ? RouteView() : ReadRoute(routes.first().fields.code);
    // The step typed has no route left to go to.
    EditedRecord::Of(grid5_)->ShowNone();
    FillGrid6(routeSystem_, routes, first);
    if (routes.isEmpty()) {
        EmptyStepFields();
        ClearRouteFields();
        stepAdd_.Set(false);
        treePanel_->hide();
        EditedRecord::Of(grid5_)->ShowNone();
    }
}

// A delete refused: the routes read again as stored, the route it acted on shown again.
void Frm预算计划体系设置::RoutesReadAgain(const QString& code) {
    const QList<BudgetAdjustData::Route> routes = BudgetAdjustData::LoadRoutes(routeSystem_);
    qsizetype shown = 0;
    for (qsizetype i = 0; i < routes.size(); ++i)
        if (routes[i].fields.code == code) shown = i;
    const RouteView view = routes.isEmpty() ? RouteView() : ReadRoute(routes[shown].fields.code);
    FillGrid6(routeSystem_, routes, view, shown);
    if (routes.isEmpty()) ClearRouteFields();
}

// The department of the step was ended or deleted by another meanwhile: nothing was
// written. Said; the step stays as typed, and the tree, when open, shows the departments
// as stored now (a closed one reads them when it is opened).
void Frm预算计划体系设置::StepDepartmentGone() {
    MsgBox(QStringLiteral("所选审批部门已不存在或已终止，请重新选择审批部门"));
    if (treePanel_->isVisible()) deptTree_->Refresh();
}

// The position of the step was ended or deleted by another meanwhile: nothing was
// written. Said; the positions of the department are read again, the one chosen kept
// while it is still in use.
void Frm预算计划体系设置::StepPositionGone() {
    MsgBox(QStringLiteral("所选审批岗位已不存在或已终止，请重新选择审批岗位"));
    const QList<BudgetAdjustData::Position> positions = BudgetAdjustData::LoadPositions(stepDept_);
    const QString chosen = combo16_->currentText();
    EditedRecord::Of(grid5_)->UserChanges(combo16_, [&] {
        combo16_->clear();
        for (const BudgetAdjustData::Position& p : positions) combo16_->addItem(p.code + QLatin1Char(' ') + p.name);
        combo16_->setCurrentIndex(combo16_->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
    });
}

// Saves the step the fields show.
void Frm预算计划体系设置::SaveEdit_LuJing() {
    const int r = ShownStep();
    if (stepRoute_.isEmpty() || r < 0) return;
    if (combo16_->currentIndex() < 0 || stepDept_.isEmpty()) {
        MsgBox(QStringLiteral("请选择审批岗位"));
        return;
    }
    const QString item = combo16_->currentText();
    const QString postCode = CodeOf(item);
    switch (BudgetAdjustData::UpdateStep(stepRoute_, grid5_->TextMatrix(r, kSId).toLongLong(),
                                         grid5_->TextMatrix(r, kSDeptCode), grid5_->TextMatrix(r, kSPostCode), stepDept_,
                                         postCode)) {
    case BudgetAdjustData::SaveResult::RouteGone: return RouteGone(stepRoute_);
    case BudgetAdjustData::SaveResult::NotFound:
        MsgBox(QStringLiteral("第") + grid5_->TextMatrix(r, kSNo) + QStringLiteral("审批环节已经不存在"));
        return;
    case BudgetAdjustData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case BudgetAdjustData::SaveResult::DepartmentGone: return StepDepartmentGone();
    case BudgetAdjustData::SaveResult::PositionGone: return StepPositionGone();
    default: break;
    }
    for (BudgetAdjustData::Step& st : stepsRead_)
        if (st.id == grid5_->TextMatrix(r, kSId).toLongLong()) {
            st.deptCode = stepDept_;
            st.postCode = postCode;
        }
    grid5_->setTextMatrix(r, kSDept, Find<QLineEdit>(T8(1))->text());
    grid5_->setTextMatrix(r, kSPost, item.mid(item.indexOf(QLatin1Char(' ')) + 1));
    grid5_->setTextMatrix(r, kSDeptCode, stepDept_);
    grid5_->setTextMatrix(r, kSPostCode, postCode);
    GrowColumns(grid5_, r, r, kSNo, kSPost);
    // The fields show what is stored now.
    EditedRecord::Of(grid5_)->ClearTyped();
}

// Deletes the step the fields show.
void Frm预算计划体系设置::Delete_LuJing() {
    const int r = ShownStep();
    if (stepRoute_.isEmpty() || !stepShown_ || stepAdd_.On() || r < 0) return;
    if (MsgBox(QStringLiteral("确认要删除第") + grid5_->TextMatrix(r, kSNo) + QStringLiteral("审批环节?"), vbYesNo) != vbYes)
        return;
    // The step that takes its place (the next, or the one before the last) is read
    // before anything is deleted.
    const bool last = grid5_->Rows() - grid5_->FixedRows() <= 1;
    const int next = r + 1 < grid5_->Rows() ? r + 1 : r - 1;
    const AdjustStepView view = last ? AdjustStepView() : ReadAdjustStep(grid5_->TextMatrix(next, kSDeptCode));
    // The step as listed: one another deleted or changed meanwhile is not deleted; that is
    // said, and the route's steps shown as stored now.
    const qint64 id = grid5_->TextMatrix(r, kSId).toLongLong();
    BudgetAdjustData::Step read;
    for (const BudgetAdjustData::Step& st : stepsRead_)
        if (st.id == id) read = st;
    read.id = id;
    if (const BudgetAdjustData::SaveResult deleted = BudgetAdjustData::DeleteStep(stepRoute_, read);
        deleted != BudgetAdjustData::SaveResult::Saved) {
        if (deleted == BudgetAdjustData::SaveResult::ChangedMeanwhile) MsgBox(DeleteRefusedText(), vbExclamation);
        else MsgBox(QStringLiteral("第") + grid5_->TextMatrix(r, kSNo) + QStringLiteral("审批环节已经不存在"));
        const QString route = stepRoute_;
        ShowRouteSteps(route, ReadRoute(route));
        return;
    }
    // The later steps of the route moved down by one, as stored.
    stepsRead_.removeIf([id](const BudgetAdjustData::Step& st) { return st.id == id; });
    for (BudgetAdjustData::Step& st : stepsRead_)
        if (st.number > read.number) --st.number;
    if (last) {
        grid5_->setRows(grid5_->FixedRows());
        stepShown_ = false;
        EmptyStepFields();
        stepAdd_.Set(true);
        return;
    }
    grid5_->RemoveItem(r);
    Renumber(grid5_);
    ShowAdjustStep(qMin(r, grid5_->Rows() - 1), view);
}
