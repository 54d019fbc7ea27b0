#include "approval/frm奖金类审批流程设置.h"

#include "common/Controls.h"
#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidgetItemIterator>

REGISTER_SCREEN(frm奖金类审批流程设置, ScreenKind::Child);

using namespace BonusFlowData;

namespace {
const QColor kFlowColour(128, 128, 255);  // the rows of the clicked flow
constexpr int kFlowIdCol = 3;
constexpr int kStepIdCol = 4;
const QString kTitleBar = QStringLiteral("background-color: #0a246a; color: white; padding-left: 4px;");
const QString kStepGone = QStringLiteral("该审批环节已不存在!");
const QString kFlowGone = QStringLiteral("该审批流程已不存在!");
const QString kDeleteRefused = QStringLiteral("该记录已被其他用户修改，本次删除没有执行。");
const QString kDepartmentGone = QStringLiteral("所选部门已不存在或已终止，请重新选择部门！");
const QString kPositionGone = QStringLiteral("所选岗位已不存在或已终止，请重新选择岗位！");

void UntickAll(TreeView* tree) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TreeView::Checked(*it)) tree->SetChecked(*it, false);
}
}

frm奖金类审批流程设置::frm奖金类审批流程设置() {
    setWindowTitle(QStringLiteral("奖金类审批流程设置"));
    SetClientSize(this, 11715, 9330, true);
    Build(this, {
        {"Label1(0)", Kind::Label, "审批流程", {60, 150, 2000, 240}},
        {"MSFlexGrid1", Kind::Grid, "", {60, 390, 5655, 8055}},
        {"Command4", Kind::Button, "新增流程", {1230, 8580, 1100, 375}},
        {"Command7", Kind::Button, "编辑提交部门", {2430, 8580, 1500, 375}, {.disabled = true}},
        {"Command5", Kind::Button, "删除流程", {4050, 8580, 1100, 375}, {.disabled = true}},
        {"Label1(1)", Kind::Label, "审批流程", {5790, 150, 2000, 240}},
        {"MSFlexGrid2", Kind::Grid, "", {5790, 390, 5865, 6135}},
        {"Label1(6)", Kind::Label, "序号", {5850, 6600, 550, 255}},
        {"Text1(2)", Kind::Text, "", {6450, 6570, 1695, 300}, {.readOnly = true}},
        {"Label1(3)", Kind::Label, "部门", {5850, 7080, 550, 255}},
        {"Text1(0)", Kind::Text, "", {6450, 7050, 5175, 300}},
        {"Command11(0)", Kind::Button, "▼", {11310, 7080, 300, 240}},
        {"Label1(4)", Kind::Label, "岗位", {5850, 7560, 550, 255}},
        {"Text1(1)", Kind::Text, "", {6450, 7530, 5175, 300}},
        {"Command11(1)", Kind::Button, "▼", {11310, 7560, 300, 240}},
        {"Label1(5)", Kind::Label, "审批顺序调整", {6000, 8070, 1150, 255}},
        {"Command8(1)", Kind::Button, "▲", {7170, 8040, 315, 315}},
        {"Command8(0)", Kind::Button, "▼", {7560, 8040, 315, 315}},
        // Steps can be added once a flow is chosen.
        {"Command6", Kind::Button, "新增", {6030, 8520, 1100, 375}, {.disabled = true}},
        {"Command2", Kind::Button, "保存", {7260, 8520, 1100, 375}, {.disabled = true}},
        {"Command3", Kind::Button, "删除", {8490, 8520, 1100, 375}, {.disabled = true}},
        {"Command1", Kind::Button, "关闭", {10410, 8520, 1100, 375}},
        {"StatusBar1", Kind::StatusBar, "", {0, 9030, 11715, 300}, {.panels = 1}},
        {"TreeView1", Kind::Tree, "", {6450, 1065, 5175, 5985}, {.hidden = true}},
        {"List1", Kind::List, "", {6450, 3930, 5175, 3600}, {.hidden = true}},
        {"Picture1", Kind::Panel, "", {60, 390, 5655, 8565}, {.hidden = true, .border = true}},
        {"Label1(2)", Kind::Label, "审批流程", {0, 0, 5655, 330}, {.parent = "Picture1", .styleSheet = kTitleBar}},
        {"Image1", Kind::Button, "×", {5325, 15, 300, 300}, {.parent = "Picture1", .styleSheet = "border: none; color: white;"}},
        {"TreeView2", Kind::Tree, "", {60, 420, 5505, 7575}, {.parent = "Picture1", .checkBoxes = true}},
        {"Command9", Kind::Button, "保存", {2820, 8100, 1100, 375}, {.parent = "Picture1"}},
        {"Command10", Kind::Button, "关闭", {3990, 8100, 1100, 375}, {.parent = "Picture1"}},
        {"Picture2", Kind::Panel, "", {3570, 3120, 5835, 2475}, {.hidden = true, .border = true}},
        {"Label1(7)", Kind::Label, "系统设置", {0, 0, 5835, 330}, {.parent = "Picture2", .styleSheet = kTitleBar}},
        {"Label1(8)", Kind::Label, "", {90, 660, 5640, 675}, {.parent = "Picture2", .wordWrap = true, .align = Qt::AlignCenter}},
        {"Command12", Kind::Button, "确定", {4500, 1920, 1100, 375}, {.parent = "Picture2"}},
    });
    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};

    grid1_ = Find<FlexGrid>("MSFlexGrid1");
    grid2_ = Find<FlexGrid>("MSFlexGrid2");
    tree1_ = Find<TreeView>("TreeView1");
    tree2_ = Find<TreeView>("TreeView2");
    list1_ = Find<QListWidget>("List1");
    department_ = Find<QLineEdit>("Text1(0)");
    position_ = Find<QLineEdit>("Text1(1)");
    number_ = Find<QLineEdit>("Text1(2)");
    panel_ = Find<QWidget>("Picture1");
    warning_ = Find<QWidget>("Picture2");
    warningText_ = Find<QLabel>("Label1(8)");

    grid1_->SetHeaders({"序", "编号", "提交部门", ""}, {450, 1300, 3700, 0});
    grid2_->SetHeaders({"序", "部门", "岗位", "审批人", ""}, {450, 2200, 2200, 900, 0});
    grid2_->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Both trees hold the active departments under their latest superior, in display order.
    // Each is read when the window opens and again each time it is opened for a pick (the
    // step's department picker, the panel of submitting departments), so that it offers the
    // departments as stored then.
    deptTree1_ = new DeptPostTree(tree1_);
    deptTree1_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree1_->options.order = DeptPostTree::ByDisplayPosition;
    deptTree1_->options.positionNodes = DeptPostTree::NoPositionNodes;
    deptTree2_ = new DeptPostTree(tree2_);
    deptTree2_->options = deptTree1_->options;
    deptTree2_->options.checkBoxes = true;

    // While a step is typed (a new one, or edits to the one shown) the keys of the step
    // list stay on it, and those of the flow list on the flow it is typed for; a click on
    // the flow list (which lists the steps afresh) asks first.
    addMode_.Bind(this, {.captions = {{"Command6", "新增", "取消"}}, .lists = {"MSFlexGrid2", "MSFlexGrid1"}});
    // The step is typed where its boxes differ from the step shown, by the administrator's
    // typing or by picks from the department tree and the position list; an edited stored
    // step holds the keys of both lists as a new one does. A position is what its code
    // says: the step's own position picked again from the list (which adds its holder to
    // the text) is no change.
    EditedRecord::Of(grid2_)->Watch(this, {"Text1(0)"});
    EditedRecord::Of(grid2_)->Watch(position_, [this] { return CodeOf(position_->text().trimmed()); });

    // The flow of a row chosen in the flow list (a click with any button, or a key) is the
    // current flow; the step chosen in the step list (the step shown read afresh) is shown
    // in the boxes. While something is typed the list asks first.
    grid1_->SetFollower([this](int r) { Guard([&] { SelectFlowRow(r); }); });
    grid2_->SetFollower([this](int r) { Guard([&] { SelectStepRow(r); }); });

    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command9", [this] { Command9_Click(); });
    OnClick("Command10", [this] { Command10_Click(); });
    OnClick("Image1", [this] { Command10_Click(); });
    OnClick("Command12", [this] { Command12_Click(); });
    OnEvent(deptTree2_, &DeptPostTree::NodeCheck, errorBox, [this](QTreeWidgetItem* node) { TreeView2_NodeCheck(node); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command8(1)", [this] { MoveStep(true); });
    OnClick("Command8(0)", [this] { MoveStep(false); });
    OnClick("Command11(0)", [this] { Command11_Click(0); });
    OnClick("Command11(1)", [this] { Command11_Click(1); });
    OnEvent(deptTree1_, &DeptPostTree::NodeClick, errorBox, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    OnEvent(list1_, &QListWidget::itemClicked, errorBox, [this] { List1_Click(); });
    // A department typed by hand leaves the position of the former one behind.
    connect(department_, &QLineEdit::textEdited, this, [this] { EditedRecord::Of(grid2_)->UserChanges(position_, [this] { position_->clear(); }); });
    OnClick("Command1", [this] { Unload(); });
}

void frm奖金类审批流程设置::Form_Load() {
    for (FlexGrid* g : {grid2_, grid1_}) {
        g->setRows(1);
        for (int c = 0; c < g->Cols(); ++c) g->setFixedAlignment(c, flexAlignCenterCenter);
        g->setColWidth(g->Cols() - 1, 0);
    }
    EditedRecord::Of(grid2_)->ShowNone();  // until a step is shown or a new one begun
    tree1_->ClearNodes();
    tree2_->ClearNodes();
    deptTree1_->Refresh();
    deptTree2_->Refresh();
    刷新审批流程();
}

// ---- flows ----

void frm奖金类审批流程设置::刷新审批流程() { ShowFlowGrid(LoadFlows()); }

// The flows listed: one row per submitting department of each flow.
void frm奖金类审批流程设置::ShowFlowGrid(const QList<Flow>& flows) {
    flows_ = flows;
    flowsOfDept_.clear();
    int rows = 1;
    for (const Flow& f : flows_) {
        rows += qMax(1, int(f.departments.size()));
        for (const QString& d : f.departments) flowsOfDept_[CodeOf(d)].append(f.code);
    }
    grid1_->setRedraw(false);
    grid1_->setRows(1);
    grid1_->setRows(rows);
    int row = 1, n = 0;
    for (const Flow& f : flows_) {
        ++n;
        const QStringList departments = f.departments.isEmpty() ? QStringList{QString()} : f.departments;
        for (const QString& d : departments) {
            grid1_->setTextMatrix(row, 0, QString::number(n));
            grid1_->setTextMatrix(row, 1, f.code);
            grid1_->setTextMatrix(row, 2, d);
            grid1_->setTextMatrix(row, kFlowIdCol, QString::number(f.id));
            ++row;
        }
    }
    grid1_->setMergeCells(true);
    grid1_->setMergeCol(1, true);
    grid1_->setMergeCol(0, true);
    grid1_->setRedraw(true);
}

int frm奖金类审批流程设置::FlowRowOf(const QString& code) const {
    for (int r = 1; r < grid1_->Rows(); ++r)
        if (grid1_->TextMatrix(r, 1) == code) return r;
    return -1;
}

// The flow's steps are read first: a read that fails leaves the screen as it was.
void frm奖金类审批流程设置::SelectFlowRow(int row) {
    const QList<Step> steps = LoadSteps(grid1_->TextMatrix(row, 1));
    ShowFlow(row, &steps);
}

// The rows of the flow of a row are highlighted, and the row marked as the flow shown.
void frm奖金类审批流程设置::MarkFlow(int row) {
    const QString code = grid1_->TextMatrix(row, 1);
    const QPalette pal = grid1_->palette();
    grid1_->setRedraw(false);
    for (int r = 1; r < grid1_->Rows(); ++r) {
        const bool same = grid1_->TextMatrix(r, 1) == code;
        for (int c : {1, 2}) {
            grid1_->setCellBackColor(r, c, same ? kFlowColour : pal.color(QPalette::Base));
            grid1_->setCellForeColor(r, c, same ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        }
    }
    grid1_->SetEditedRow(row);
    grid1_->setRedraw(true);
}

// The flow of a row becomes current: its rows are highlighted and its steps listed.
void frm奖金类审批流程设置::ShowFlow(int row, const QList<Step>* steps, bool keepStep) {
    const QString code = grid1_->TextMatrix(row, 1);
    EditedRecord* step = EditedRecord::Of(grid2_);
    keepStep = keepStep && code == currentFlow_ && step->IsTyped();
    MarkFlow(row);

    SetEnabled(this, {"Command5", "Command7", "Command6"}, true);
    if (keepStep) {
        // The steps are listed again under the step being typed: a new one stays new, an
        // edited one stays on its row; the boxes and the step buttons keep their state.
        if (steps) ShowStepList(*steps);
        if (!addMode_.On()) {
            const int r = StepRowOf(selectedStep_);
            if (r > 0) {
                grid2_->MoveEditedRow(r);
                grid2_->selectRow(r);
            }
        }
        return;
    }
    currentFlow_ = code;
    selectedStep_ = 0;
    SetEnabled(this, {"Command2", "Command3", "Command8(0)", "Command8(1)"}, false);
    if (steps) ShowStepList(*steps);
    // What was typed for a step of the flow shown before went with its list: the boxes
    // show no step that could be saved.
    step->ShowNone();
}

void frm奖金类审批流程设置::Command4_Click() {
    // The new flow becomes the current flow when its departments are saved, and the step
    // buttons wait until then: a step being typed is dropped only when the administrator
    // agrees, and then leaves its boxes empty.
    const bool stepTyped = EditedRecord::Of(grid2_)->IsTyped();
    if (!EditedRecord::Of(grid2_)->MayDrop()) return;
    deptTree2_->Refresh();
    if (stepTyped) ClearStepBoxes();
    panel_->show();
    panel_->raise();
    // Its add mode ends, so that the keys of the lists are free again once the panel is
    // closed; the boxes show no step that could be saved.
    addMode_.Set(false);
    EditedRecord::Of(grid2_)->ShowNone();
    SetEnabled(this, {"Command3", "Command2", "Command6", "Command8(0)", "Command8(1)"}, false);
    UntickAll(tree2_);
    panelNew_ = true;
    panelFlow_.clear();
    panelRead_.clear();
}

void frm奖金类审批流程设置::Command7_Click() {
    if (currentFlow_.isEmpty()) return;
    deptTree2_->Refresh();
    panel_->show();
    panel_->raise();
    UntickAll(tree2_);
    panelNew_ = false;
    panelFlow_ = currentFlow_;
    panelRead_.clear();
    // The flow's departments are found by code, so a renamed department stays ticked.
    // The save writes what the administrator ticks and unticks from these; a department
    // the tree does not offer stays as stored.
    for (const Flow& f : flows_) {
        if (f.code != currentFlow_) continue;
        for (const QString& d : f.departments) {
            if (QTreeWidgetItem* node = tree2_->Node(DeptPostTree::DepartmentKey(CodeOf(d)))) {
                tree2_->SetChecked(node, true);
                tree2_->scrollToItem(node);
                panelRead_ << node->text(0);
            }
        }
        break;
    }
    tree2_->raise();
}

void frm奖金类审批流程设置::TreeView2_NodeCheck(QTreeWidgetItem* node) {
    if (!node || !TreeView::Checked(node)) return;
    for (const QString& other : flowsOfDept_.value(DeptPostTree::Code(node))) {
        if (panelNew_ || other != panelFlow_) {
            ShowDuplicateWarning(node, other);
            return;
        }
    }
}

void frm奖金类审批流程设置::ShowDuplicateWarning(QTreeWidgetItem* node, const QString& otherFlow) {
    warnedNode_ = TreeView::Key(node);
    warningText_->setText(node->text(0) + QStringLiteral("已经在") + otherFlow + QStringLiteral("提交部门之中，不能重复"));
    warning_->show();
    warning_->raise();
}

void frm奖金类审批流程设置::Command12_Click() {
    if (QTreeWidgetItem* node = tree2_->Node(warnedNode_)) tree2_->SetChecked(node, false);
    warnedNode_.clear();
    warning_->hide();
}

void frm奖金类审批流程设置::Command9_Click() {
    QStringList departments;
    for (QTreeWidgetItem* node : deptTree2_->CheckedNodes()) departments << node->text(0);
    const bool isNew = panelNew_;
    const FlowSave saved = SaveFlow(isNew ? QString() : panelFlow_, panelRead_, departments);
    if (saved.result == SaveResult::DepartmentGone) {
        // Ended or deleted by another since the tree was read: nothing written. Said; the
        // tree offers the departments as stored now, the other ticks kept.
        MsgBox(kDepartmentGone, vbInformation);
        deptTree2_->Refresh();
        return;
    }
    if (saved.result == SaveResult::DepartmentTaken) {
        // Another flow took the department meanwhile, or the warning was not confirmed:
        // the flows are listed as stored now (under the panel), and the warning names the
        // other flow.
        const QList<Flow> flows = LoadFlows();
        if (QTreeWidgetItem* node = tree2_->Node(DeptPostTree::DepartmentKey(saved.conflict.department)))
            ShowDuplicateWarning(node, saved.conflict.flow);
        ShowFlowGrid(flows);
        if (const int r = FlowRowOf(currentFlow_); r > 0) MarkFlow(r);
        return;
    }
    if (saved.result == SaveResult::NotFound) {
        // Deleted by another console: said, and the flows shown as they are now, read first.
        const QList<Flow> flows = LoadFlows();
        MsgBox(kFlowGone, vbInformation);
        panel_->hide();
        FlowGone();
        ShowFlowGrid(flows);
        return;
    }
    if (saved.result == SaveResult::ChangedMeanwhile) {
        // Nothing written: the ticks stay for another 保存.
        SayChangedMeanwhile();
        return;
    }
    panel_->hide();
    // The flow saved becomes the current one, as stored when it can be read back, else
    // as written (a new flow without steps; the flow edited with the steps listed).
    QList<Flow> flows;
    QList<Step> steps;
    const bool readBack = GuardedAfterWrite(errorBox, QStringLiteral("审批流程已保存。"), [&] {
        flows = LoadFlows();
        if (!isNew) steps = LoadSteps(saved.code);
    });
    if (!readBack) {
        flows = flows_;
        const auto it = std::find_if(flows.begin(), flows.end(), [&](const Flow& f) { return f.code == saved.code; });
        if (it != flows.end()) {
            it->departments = departments;
            it->stored = JoinDepartments(departments);
        } else {
            flows.append(Flow{saved.id, saved.code, departments, JoinDepartments(departments)});
        }
    }
    ShowFlowGrid(flows);
    // (A flow edited that is no longer the current one, not read back: the current flow
    // stays, with the steps listed.)
    const bool known = readBack || isNew || saved.code == currentFlow_;
    const int r = FlowRowOf(known ? saved.code : currentFlow_);
    if (r < 0) return;
    if (r < grid1_->TopRow() || grid1_->rowAt(grid1_->viewport()->height() - 1) < r) grid1_->setTopRow(r);
    ShowFlow(r, readBack || isNew ? &steps : nullptr, true);
}

void frm奖金类审批流程设置::Command10_Click() { panel_->hide(); }

void frm奖金类审批流程设置::Command5_Click() {
    if (currentFlow_.isEmpty()) return;
    const QString code = currentFlow_;
    Flow read;
    for (const Flow& f : flows_)
        if (f.code == code) read = f;
    if (MsgBox(QStringLiteral("确认要删除第 ") + code + QStringLiteral(" 个审批流程？ "), vbYesNo) != vbYes) return;
    // A delete that fails leaves the flow current, and 删除流程 acts on it again. It acts on
    // the flow as listed, with the steps listed: a flow another deleted meanwhile is said;
    // one another changed (its departments, or a step added, changed, moved or removed) is
    // not deleted: said, and the flows and its steps read again.
    const Sql::Update deleted = DeleteFlow(read, stepsRead_);
    if (deleted == Sql::Update::ChangedMeanwhile) {
        MsgBox(kDeleteRefused, vbExclamation);
        const QList<Flow> flows = LoadFlows();
        const QList<Step> steps = LoadSteps(code);
        ShowFlowGrid(flows);
        if (const int r = FlowRowOf(code); r > 0) ShowFlow(r, &steps, true);
        else FlowGone();
        return;
    }
    FlowGone();
    if (deleted == Sql::Update::Gone) MsgBox(kFlowGone, vbInformation);
    if (GuardedAfterWrite(errorBox, QStringLiteral("审批流程已删除。"), [this] { 刷新审批流程(); })) return;
    // Deleted but not read again: its rows go all the same.
    QList<Flow> flows = flows_;
    flows.removeIf([&](const Flow& f) { return f.code == code; });
    ShowFlowGrid(flows);
}

void frm奖金类审批流程设置::FlowGone() {
    currentFlow_.clear();
    selectedStep_ = 0;
    addMode_.Set(false);
    SetEnabled(this, {"Command2", "Command3", "Command7", "Command5", "Command6"}, false);
    grid1_->ClearEditedRow();
    grid2_->setRows(1);
    ClearStepBoxes();
}

// ---- steps ----

void frm奖金类审批流程设置::刷新审批环节(const QString& flowCode) { ShowStepList(LoadSteps(flowCode)); }

void frm奖金类审批流程设置::ShowStepList(const QList<Step>& steps) {
    stepsRead_ = steps;
    grid2_->setRedraw(false);
    grid2_->setRows(1);
    grid2_->setRows(1 + int(steps.size()));
    int row = 0;
    for (const Step& s : steps) {
        ++row;
        grid2_->setTextMatrix(row, 0, QString::number(row));
        grid2_->setTextMatrix(row, 1, s.department + QLatin1Char(' ') + s.departmentName);
        grid2_->setTextMatrix(row, 2, s.position + QLatin1Char(' ') + s.positionName);
        grid2_->setTextMatrix(row, 3, s.holder);
        grid2_->setTextMatrix(row, kStepIdCol, QString::number(s.id));
    }
    if (row > 0) grid2_->setRow(row);
    grid2_->setRedraw(true);
}

qint64 frm奖金类审批流程设置::StepId(int row) const { return grid2_->TextMatrix(row, kStepIdCol).toLongLong(); }

int frm奖金类审批流程设置::StepRowOf(qint64 id) const {
    if (id == 0) return -1;
    for (int r = 1; r < grid2_->Rows(); ++r)
        if (StepId(r) == id) return r;
    return -1;
}

void frm奖金类审批流程设置::SelectStepRow(int row) {
    addMode_.Set(false);
    SetEnabled(this, {"Command2", "Command3", "Command8(0)", "Command8(1)"}, true);
    department_->setText(grid2_->TextMatrix(row, 1));
    position_->setText(grid2_->TextMatrix(row, 2));
    number_->setText(QString::number(row));
    selectedStep_ = StepId(row);
    grid2_->SetEditedRow(row);
    grid2_->selectRow(row);
}

void frm奖金类审批流程设置::RefreshSteps() {
    const QList<Step> steps = LoadSteps(currentFlow_);
    ShowStepList(steps);
    const int row = StepRowOf(selectedStep_);
    if (row > 0) {
        grid2_->MoveEditedRow(row);
        grid2_->selectRow(row);
        number_->setText(QString::number(row));
        return;
    }
    selectedStep_ = 0;
    grid2_->ClearEditedRow();
    SetEnabled(this, {"Command2", "Command3", "Command8(0)", "Command8(1)"}, false);
}

// The boxes emptied: they show no step that could be saved.
void frm奖金类审批流程设置::ClearStepBoxes() {
    department_->clear();
    position_->clear();
    number_->clear();
    EditedRecord::Of(grid2_)->ShowNone();
}

void frm奖金类审批流程设置::Command6_Click() {
    // A new step replaces the boxes of a stored step being edited only when agreed.
    if (!addMode_.On() && !EditedRecord::Of(grid2_)->MayDrop()) return;
    tree1_->hide();
    list1_->hide();
    department_->clear();
    position_->clear();
    if (!addMode_.On()) {
        SetEnabled(this, {"Command2"}, true);
        SetEnabled(this, {"Command3", "Command8(0)", "Command8(1)"}, false);
        addMode_.Set(true);
        grid2_->ClearEditedRow();
        number_->setText(QString::number(grid2_->Rows()));  // the row the new step will take
    } else {
        addMode_.Set(false);
        EditedRecord::Of(grid2_)->ShowNone();
        SetEnabled(this, {"Command2", "Command3"}, false);
    }
}

void frm奖金类审批流程设置::Command2_Click() {
    if (currentFlow_.isEmpty()) return;
    const QString department = CodeOf(department_->text().trimmed());
    if (department.isEmpty() || !tree1_->Exists(DeptPostTree::DepartmentKey(department))) {
        MsgBox(QStringLiteral("请选择部门"), vbInformation);
        return;
    }
    const QString position = CodeOf(position_->text().trimmed());
    if (position.isEmpty()) {
        MsgBox(QStringLiteral("请选择岗位"), vbInformation);
        return;
    }
    qint64 id = 0;
    int number = 0;
    StepResult result = StepResult::Saved;
    if (addMode_.On()) {
        const StepSave s = AddStep(currentFlow_, department, position);
        result = s.result;
        id = s.id;
        number = s.number;
    } else {
        const int shown = StepRowOf(selectedStep_);
        if (shown < 1) return;
        // Only what the boxes changed is written, over the step as its row shows it.
        Step read;
        read.id = selectedStep_;
        read.department = CodeOf(grid2_->TextMatrix(shown, 1));
        read.position = CodeOf(grid2_->TextMatrix(shown, 2));
        result = UpdateStep(read, department, position);
        id = selectedStep_;
    }
    if (result == StepResult::DepartmentGone || result == StepResult::PositionGone) {
        // Ended or deleted by another since the pick: nothing written. Said; the picker and
        // the department's holders are read again, the step stays as typed.
        MsgBox(result == StepResult::DepartmentGone ? kDepartmentGone : kPositionGone, vbInformation);
        const QList<Holder> holders = LoadHolders(department);
        deptTree1_->Refresh();
        FillHolders(holders);
        tree1_->hide();
        list1_->hide();
        return;
    }
    if (result == StepResult::FlowGone) {  // deleted by another console: said, the flows as they are now, read first
        const QList<Flow> flows = LoadFlows();
        MsgBox(kFlowGone, vbInformation);
        FlowGone();
        ShowFlowGrid(flows);
        return;
    }
    if (result == StepResult::ChangedMeanwhile || result == StepResult::NotFound) {
        // Nothing written: the boxes keep what was typed, and the flow's steps are read
        // again as they are now.
        if (result == StepResult::NotFound) MsgBox(kStepGone, vbInformation);
        else SayChangedMeanwhile();
        RefreshSteps();
        return;
    }
    // The steps as the window knows them now, until they are read again.
    const auto stored = std::find_if(stepsRead_.begin(), stepsRead_.end(), [id](const Step& s) { return s.id == id; });
    if (stored != stepsRead_.end()) {
        stored->department = department;
        stored->position = position;
    } else {
        Step added;
        added.id = id;
        added.number = number;
        added.department = department;
        added.position = position;
        stepsRead_ << added;
    }
    // The step as written (its position, and the holder the list named), until the
    // flow's steps are read again.
    int written = StepRowOf(id);
    if (written < 0) {
        written = grid2_->Rows();
        grid2_->setRows(written + 1);
        grid2_->setTextMatrix(written, 0, QString::number(written));
        grid2_->setTextMatrix(written, kStepIdCol, QString::number(id));
    }
    const QString chosen = position_->text();  // "code name[holder]"
    const qsizetype bracket = chosen.indexOf(QLatin1Char('['));
    QString holder = bracket < 0 ? QString() : chosen.mid(bracket + 1);
    if (holder.endsWith(QLatin1Char(']'))) holder.chop(1);
    grid2_->setTextMatrix(written, 1, department_->text().trimmed());
    grid2_->setTextMatrix(written, 2, chosen.left(bracket).trimmed());
    grid2_->setTextMatrix(written, 3, holder);
    GuardedAfterWrite(errorBox, QStringLiteral("审批环节已保存。"), [this] { 刷新审批环节(currentFlow_); });
    const int row = StepRowOf(id);
    if (row > 0) {
        SelectStepRow(row);
    } else {  // deleted by another console
        selectedStep_ = 0;
        addMode_.Set(false);
        SetEnabled(this, {"Command2", "Command3"}, false);
        ClearStepBoxes();
    }
}

void frm奖金类审批流程设置::Command3_Click() {
    if (selectedStep_ == 0) return;
    const int row = StepRowOf(selectedStep_);
    if (MsgBox(QStringLiteral("确认要删除第 ") + number_->text() + QStringLiteral(" 个审批环节？ "), vbYesNo) != vbYes) return;
    // A delete that fails leaves the step shown, and 删除 acts on it again. It acts on the
    // step as listed: one another removed or changed is said, nothing is deleted, and the
    // steps are read again.
    Step read;
    for (const Step& s : stepsRead_)
        if (s.id == selectedStep_) read = s;
    if (const StepResult deleted = DeleteStep(currentFlow_, read); deleted != StepResult::Saved) {
        if (deleted == StepResult::ChangedMeanwhile) MsgBox(kDeleteRefused, vbExclamation);
        else MsgBox(kStepGone, vbInformation);
        RefreshSteps();
        return;
    }
    // The step is gone: its row goes, then the flow's steps are read again.
    if (row > 0) {
        grid2_->RemoveItem(row);
        for (int r = row; r < grid2_->Rows(); ++r) grid2_->setTextMatrix(r, 0, QString::number(r));
    }
    selectedStep_ = 0;
    SetEnabled(this, {"Command2", "Command3"}, false);
    ClearStepBoxes();
    GuardedAfterWrite(errorBox, QStringLiteral("审批环节已删除。"), [this] { 刷新审批环节(currentFlow_); });
}

void frm奖金类审批流程设置::MoveStep(bool up) {
    const int row = StepRowOf(selectedStep_);
    if (row < 1) return;
    const int other = up ? row - 1 : row + 1;
    if (other < 1 || other >= grid2_->Rows()) {  // first row up, last row down
        grid2_->selectRow(row);
        return;
    }
    // The moved step is shown again as stored: its typed boxes go only when agreed.
    if (!EditedRecord::Of(grid2_)->MayDrop()) return;
    const qint64 moved = selectedStep_;
    // The step as listed: one another re-pointed meanwhile is not moved.
    Step read;
    read.id = moved;
    for (const Step& s : stepsRead_)
        if (s.id == moved) read = s;
    const StepResult result = SwapSteps(currentFlow_, read, StepId(other), up);
    if (result == StepResult::ChangedMeanwhile || result == StepResult::NotFound) {
        // Nothing moved: another moved or removed one of the two meanwhile. Said, and the
        // flow's steps are read again as they are now, the step shown as stored.
        if (result == StepResult::NotFound) MsgBox(kStepGone, vbInformation);
        else SayChangedMeanwhile();
        RefreshSteps();
        if (const int now = StepRowOf(moved); now > 0) SelectStepRow(now);
        return;
    }
    if (GuardedAfterWrite(errorBox, QStringLiteral("审批环节已保存。"), [this] { 刷新审批环节(currentFlow_); })) {
        const int now = StepRowOf(moved);
        if (now > 0) SelectStepRow(now);
        return;
    }
    // Stored but not read again: the two steps change places in the list.
    for (int c = 1; c <= kStepIdCol; ++c) {
        const QString text = grid2_->TextMatrix(row, c);
        grid2_->setTextMatrix(row, c, grid2_->TextMatrix(other, c));
        grid2_->setTextMatrix(other, c, text);
    }
    SelectStepRow(other);
}

void frm奖金类审批流程设置::Command11_Click(int index) {
    if (index == 0) {
        if (!tree1_->isVisible()) deptTree1_->Refresh();
        tree1_->move(department_->x(), tree1_->y());
        tree1_->setVisible(!tree1_->isVisible());
        tree1_->raise();
        if (!department_->text().isEmpty()) {
            if (QTreeWidgetItem* node = tree1_->Node(DeptPostTree::DepartmentKey(CodeOf(department_->text())))) {
                tree1_->SelectNode(node);
                tree1_->scrollToItem(node);
            }
        }
        return;
    }
    list1_->move(position_->x(), list1_->y());
    list1_->setVisible(!list1_->isVisible());
    list1_->raise();
    if (!position_->text().isEmpty()) {
        const auto found = list1_->findItems(position_->text(), Qt::MatchExactly);
        if (!found.isEmpty()) list1_->setCurrentItem(found.first());
    }
}

// A department picked: its holders are read first; the pick is the administrator's change
// of the department (and of the position, which another department leaves behind).
void frm奖金类审批流程设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    const QString text = node->text(0);
    const QList<Holder> holders = LoadHolders(CodeOf(text));
    EditedRecord* step = EditedRecord::Of(grid2_);
    if (CodeOf(text) != CodeOf(department_->text())) step->UserChanges(position_, [this] { position_->clear(); });
    step->UserChanges(department_, [&] { department_->setText(text); });
    FillHolders(holders);
    tree1_->hide();
}

void frm奖金类审批流程设置::员工列表(const QString& departmentText) { FillHolders(LoadHolders(CodeOf(departmentText))); }

void frm奖金类审批流程设置::FillHolders(const QList<Holder>& holders) {
    list1_->clear();
    for (const Holder& h : holders)
        list1_->addItem(h.position + QLatin1Char(' ') + h.positionName + QLatin1Char('[') + h.name + QLatin1Char(']'));
}

void frm奖金类审批流程设置::List1_Click() {
    if (QListWidgetItem* item = list1_->currentItem())
        EditedRecord::Of(grid2_)->UserChanges(position_, [&] { position_->setText(item->text()); });
    list1_->hide();
}
