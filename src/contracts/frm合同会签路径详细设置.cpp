#include "contracts/frm合同会签路径详细设置.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/KeyedDialog.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "contracts/RouteStepData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <optional>


REGISTER_SCREEN(frm合同会签路径详细设置, ScreenKind::Separate);

namespace {
using RouteStepData::Step;

enum Col { kSerial = 0, kDept = 1, kPost = 2, kDecision = 3, kNumber = 4, kId = 5 };
const QString kSystemTip = QStringLiteral("系统提示");

QString PostText(const QString& code, const QString& name, const QString& holder) {
    return code + QLatin1Char(' ') + name + QStringLiteral(" [") + holder + QLatin1Char(']');
}

// The n-th blank-separated word of a text (from 0), or empty.
QString Word(const QString& text, int n) { return text.split(QLatin1Char(' ')).value(n); }
}

frm合同会签路径详细设置::frm合同会签路径详细设置() {
    setWindowTitle(QStringLiteral("合同会签路径详细设置"));
    Build(this, {
        {"Label1", Kind::Label, "Label1", {120, 120, 8760, 360}, {.bold = true, .styleSheet = "color: #800000;"}},
        {"Label2", Kind::Label, "【注】本路径为单级会签路径", {120, 540, 8760, 255}, {.styleSheet = "color: blue;"}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 870, 8760, 3570}},
        {"", Kind::Label, "部门", {120, 4620, 500, 255}},
        {"Text13", Kind::Text, "", {660, 4560, 3000, 300}, {.readOnly = true}},
        {"Command10", Kind::Button, "", {3400, 4575, 255, 270}},
        {"", Kind::Label, "岗位", {3840, 4620, 500, 255}},
        {"Combo5", Kind::Combo, "", {4380, 4560, 4500, 300}, {.editable = true}},
        {"Check2", Kind::Check, "具有决策权", {660, 5040, 1800, 300}},
        {"", Kind::Label, "环节序号", {3840, 5080, 900, 255}},
        {"Text14", Kind::Text, "", {4740, 5040, 900, 300}, {.disabled = true}},
        {"Command32(0)", Kind::Button, "", {120, 5640, 600, 375}},
        {"Command32(1)", Kind::Button, "", {780, 5640, 600, 375}},
        {"Command6", Kind::Button, "新增", {4340, 5640, 1400, 375}},
        {"Command9", Kind::Button, "保存", {5910, 5640, 1400, 375}},
        {"Command8", Kind::Button, "删除", {7480, 5640, 1400, 375}},
        {"TreeView1", Kind::Tree, "", {660, 900, 3600, 3630}, {.hidden = true}},
    });
    SetClientSize(this, 9000, 6180);

    grid_ = Find<FlexGrid>("MSFlexGrid2");
    tree_ = Find<TreeView>("TreeView1");
    dept_ = Find<QLineEdit>("Text13");
    post_ = Find<QComboBox>("Combo5");
    decision_ = Find<QCheckBox>("Check2");
    number_ = Find<QLineEdit>("Text14");
    Find<QPushButton>("Command10")->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    Find<QPushButton>("Command32(0)")->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    Find<QPushButton>("Command32(1)")->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    tree_->setHeaderHidden(true);

    grid_->SetHeaders({QStringLiteral("序"), QStringLiteral("部门"), QStringLiteral("岗位"), QStringLiteral("决策权"),
                       QStringLiteral("环节"), QString()},
                      {500, 2400, 3300, 800, 600, 0});
    grid_->setColAlignment(kSerial, flexAlignCenterCenter);
    for (int c : {kDept, kPost, kDecision}) grid_->setColAlignment(c, flexAlignLeftCenter);

    depts_ = new DeptPostTree(tree_);
    depts_->options.superiorRule = DeptPostTree::LatestSuperior;
    depts_->options.order = DeptPostTree::ByDisplayPosition;
    depts_->options.rootImage = 1;
    depts_->options.childImage = 1;
    depts_->options.deferSubtrees = true;

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    addMode_.Bind(this, {.captions = {{"Command6", "新增", "取消"}}, .lists = {"MSFlexGrid2"}});
    // The boxes of the step shown (the department comes from the tree's double-click).
    // While something typed is not saved the keys stay on its row.
    EditedRecord::Of(grid_)->Watch(this, {"Text13", "Combo5", "Check2"});
    OnClick("Command10", [this] { Command10_Click(); });
    // "新增" over a step whose edits are not saved asks first; "取消" drops the new one.
    OnClick("Command6", [this] {
        if (!addMode_.On() && !EditedRecord::Of(grid_)->MayDrop()) return;
        Command6_Click();
    });
    OnClick("Command9", [this] { Command9_Click(); });
    OnClick("Command8", [this] { Command8_Click(); });
    OnClick("Command32(0)", [this] { Command32_Click(0); });
    OnClick("Command32(1)", [this] { Command32_Click(1); });
    // The step chosen in the list (a click with any button, the step shown read afresh, or
    // a key) is shown in the editor; while something is typed the list asks first.
    grid_->SetFollower([this](int r) { Guard([&] { ShowStep(r); }); });
    // A press on the list while the route has no step empties the editor.
    EditedRecord::Of(grid_)->SetPressOnNoLine([this] { Guard([&] { ShowStep(0); }); }, true);
    OnEvent(tree_, &QTreeWidget::itemDoubleClicked, errorBox, [this] { TreeView1_DblClick(); });
}

// The department tree lies just above the department box; it is read and made when it
// is first opened.
void frm合同会签路径详细设置::Form_Load() {
    tree_->move(dept_->x(), dept_->y() - TwipsToPx(30) - tree_->height());
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setRows(1);
    grid_->setColWidth(kId, 0);
    // Coming back to the dialog reads the steps again (another administrator's steps
    // show), keeping what is typed, and an open department tree shows the departments
    // as stored then.
    OnReturn([this] {
        std::optional<QList<DeptPostData::DepartmentEntry>> departments;
        if (tree_->isVisible()) departments = ReadDepartments();
        LoadRouteSteps(true);
        if (departments) depts_->Refresh(std::move(*departments));
    });
}

// The key is set by the opener after the load: the route's steps are read before the
// dialog shows, and a route that cannot be read keeps it closed.
void frm合同会签路径详细设置::Form_Open() {
    key_ = KeyedDialog::TagOf(Find<QLabel>("Label1")).trimmed();
    single_ = KeyedDialog::TagOf(Find<QLabel>("Label2")) == QStringLiteral("单级");
    LoadRouteSteps();
}

bool frm合同会签路径详细设置::HasSteps() const { return grid_->Rows() > grid_->FixedRows(); }
int frm合同会签路径详细设置::StepCount() const { return grid_->Rows() - grid_->FixedRows(); }

int frm合同会签路径详细设置::RowOf(qint64 id) const {
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
        if (RowId(r) == id) return r;
    return -1;
}

qint64 frm合同会签路径详细设置::RowId(int r) const {
    bool ok = false;
    const qint64 id = grid_->TextMatrix(r, kId).toLongLong(&ok);
    return ok && r >= grid_->FixedRows() && r < grid_->Rows() ? id : 0;
}

void frm合同会签路径详细设置::WidenColumns(int r) {
    const QFontMetrics fm(font());
    for (int c = kSerial; c <= kNumber; ++c) {
        const int need = PxToTwips(fm.horizontalAdvance(grid_->TextMatrix(r, c))) + 90;
        if (need > grid_->ColWidth(c)) grid_->setColWidth(c, need);
    }
}

void frm合同会签路径详细设置::SelectRow(int r) {
    const QAbstractItemModel* m = grid_->model();
    grid_->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, grid_->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

// The department of a step and the positions it offers, read before the boxes change.
frm合同会签路径详细设置::Department frm合同会签路径详细设置::ReadDepartment(const QString& text) {
    Department d{text, {}};
    if (!text.trimmed().isEmpty())
        for (const RouteStepData::Position& p : RouteStepData::LoadPositions(CodeOf(text)))
            d.positions << PostText(p.code, p.name, p.holder);
    return d;
}

// The steps, and the positions of the department of the last one (shown in the boxes),
// are read before the grid changes. Read again (again set) while something is typed, the
// steps are listed and the editor keeps what is typed: the step it shows found again in
// its row (one another deleted stays in the editor only, and a save says it is gone), a
// new step keeps being typed with the number it would take now.
void frm合同会签路径详细设置::LoadRouteSteps(bool again) {
    if (key_.isEmpty()) return;
    const QList<Step> steps = RouteStepData::LoadSteps(key_);
    const bool keepTyped = again && EditedRecord::Of(grid_)->IsTyped();
    const Department last = steps.isEmpty() || keepTyped ? Department{} : ReadDepartment(CodeName(steps.last().dept, steps.last().deptName));
    const qint64 shown = shownStep_;
    storedNumber_.clear();
    for (const Step& s : steps) storedNumber_.insert(s.id, s.number);
    grid_->setVisible(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(steps.size()));
    for (int i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const int r = i + 1;
        grid_->setTextMatrix(r, kSerial, QString::number(r));
        grid_->setTextMatrix(r, kDept, CodeName(s.dept, s.deptName));
        grid_->setTextMatrix(r, kPost, PostText(s.post, s.postName, s.holder.isEmpty() ? QStringLiteral("无") : s.holder));
        grid_->setTextMatrix(r, kDecision, s.decision ? QStringLiteral("有") : QStringLiteral("无"));
        grid_->setTextMatrix(r, kNumber, single_ ? QStringLiteral("0") : QString::number(s.number));
        grid_->setTextMatrix(r, kId, QString::number(s.id));
        WidenColumns(r);
    }
    grid_->setVisible(true);
    if (keepTyped) {
        if (addMode_.On()) {
            if (!single_) number_->setText(QString::number(StepCount() + 1));
        } else if (const int r = RowOf(shown); r > 0) {
            grid_->MoveEditedRow(r);
            SelectRow(r);
        } else {
            grid_->clearSelection();
        }
        return;
    }
    if (!HasSteps()) {
        EnterAddMode();
        return;
    }
    ShowRow(grid_->Rows() - 1, last);
}

void frm合同会签路径详细设置::ClearEditor() {
    shownStep_ = 0;
    grid_->ClearEditedRow();
    SetDepartment({});
    number_->clear();
    decision_->setChecked(false);
}

// The department box and the positions it offers; no position chosen.
void frm合同会签路径详细设置::SetDepartment(const Department& d) {
    dept_->setText(d.text);
    post_->clear();
    post_->addItems(d.positions);
    post_->setCurrentIndex(-1);
    post_->setEditText(QString());
}

// A new step: the editor is emptied and the number it will get is proposed (the next
// after the last for a step-by-step route, 0 for a single-level one).
void frm合同会签路径详细设置::EnterAddMode() {
    ClearEditor();
    number_->setText(single_ ? QStringLiteral("0") : QString::number(StepCount() + 1));
    addMode_.Set(true);
}

void frm合同会签路径详细设置::ShowRow(int r, const Department& d) {
    SetDepartment(d);
    post_->setEditText(grid_->TextMatrix(r, kPost));
    decision_->setChecked(grid_->TextMatrix(r, kDecision) == QStringLiteral("有"));
    number_->setText(grid_->TextMatrix(r, kNumber));
    grid_->SetEditedRow(r);
    SelectRow(r);
    addMode_.Set(false);
    shownStep_ = RowId(r);
    shownRead_ = EditorStep();
    // A single-level route shows 0 for every step, whatever number it holds.
    if (single_) shownRead_.number = storedNumber_.value(shownStep_, 0);
}

// The step as the editor holds it.
Step frm合同会签路径详细设置::EditorStep() const {
    Step s;
    s.id = shownStep_;
    s.dept = CodeOf(dept_->text());
    s.post = CodeOf(post_->currentText());
    s.decision = decision_->isChecked();
    s.number = single_ ? 0 : number_->text().toInt();
    return s;
}

// The positions of the step's department are read first: a read that fails leaves the
// boxes and the step shown as they were.
void frm合同会签路径详细设置::ShowStep(int r) {
    const bool isStep = HasSteps() && r >= grid_->FixedRows() && r < grid_->Rows();
    const Department d = isStep ? ReadDepartment(grid_->TextMatrix(r, kDept)) : Department{};
    // An open department tree offers the departments as stored now.
    std::optional<QList<DeptPostData::DepartmentEntry>> departments;
    if (tree_->isVisible()) departments = ReadDepartments();
    if (departments) depts_->Refresh(std::move(*departments));
    ClearEditor();
    if (isStep) ShowRow(r, d);
}

QList<DeptPostData::DepartmentEntry> frm合同会签路径详细设置::ReadDepartments() const {
    return DeptPostData::ReadDepartments(depts_->options.superiorRule, depts_->options.order, depts_->options.excludedDepartments);
}

// The tree shows the departments as stored at each opening: read afresh, made anew only
// when they changed (the nodes opened and the one selected kept where they still exist);
// one that cannot be read stays hidden.
void frm合同会签路径详细设置::Command10_Click() {
    if (!tree_->isVisible()) depts_->Refresh();
    tree_->setVisible(!tree_->isVisible());
    tree_->raise();
}

// The department picked, with its positions, goes into the boxes for the user; the same
// department again changes nothing.
void frm合同会签路径详细设置::TreeView1_DblClick() {
    QTreeWidgetItem* node = tree_->SelectedItem();
    if (!node) return;
    if (node->text(0) != dept_->text()) {
        const Department d = ReadDepartment(node->text(0));
        EditedRecord* record = EditedRecord::Of(grid_);
        record->UserChanges(dept_, [&] { record->UserChanges(post_, [&] { SetDepartment(d); }); });
    }
    tree_->setVisible(false);
}

void frm合同会签路径详细设置::Command6_Click() {
    if (!addMode_.On() || !HasSteps()) {
        EnterAddMode();
        return;
    }
    ShowStep(grid_->Rows() - 1);
}

void frm合同会签路径详细设置::Command9_Click() {
    if (dept_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请选择部门！"), vbInformation, kSystemTip);
        return;
    }
    const QString postText = post_->currentText();
    if (postText.isEmpty()) {
        MsgBox(QStringLiteral("请选择岗位！"), vbInformation, kSystemTip);
        return;
    }
    const bool adding = addMode_.On();
    if (!adding && shownStep_ == 0) return;  // no step is shown
    Step s = EditorStep();
    int r = grid_->EditedRow();  // the step shown
    // Whether the route and the step are still there, whether the position stands on the
    // route already and the number a new step takes are decided from what is stored.
    const RouteStepData::StepSave saved = adding ? RouteStepData::AddStep(key_, single_, s) : RouteStepData::UpdateStep(key_, shownRead_, s);
    if (saved != RouteStepData::StepSave::Saved) {
        switch (saved) {
        case RouteStepData::StepSave::PositionTaken: MsgBox(QStringLiteral("此岗位信息已存在！"), vbInformation, kSystemTip); break;
        case RouteStepData::StepSave::RouteGone: MsgBox(QStringLiteral("该会签路径已不存在"), vbInformation, kSystemTip); break;
        case RouteStepData::StepSave::StepGone: MsgBox(QStringLiteral("该会签环节已不存在"), vbInformation, kSystemTip); break;
        case RouteStepData::StepSave::DepartmentGone: MsgBox(QStringLiteral("该部门已不存在"), vbInformation, kSystemTip); break;
        case RouteStepData::StepSave::PositionGone: MsgBox(QStringLiteral("该岗位已不存在"), vbInformation, kSystemTip); break;
        default: SayChangedMeanwhile(kSystemTip); break;
        }
        // Nothing was written: the steps (and an open tree) are read again, what is typed stays.
        LoadRouteSteps(true);
        if (tree_->isVisible()) depts_->Refresh();
        return;
    }
    if (adding) {
        r = grid_->Rows();
        grid_->setRows(r + 1);
        grid_->setTextMatrix(r, kSerial, QString::number(r));
    } else if (r < 0) {
        // The step's row was read again meanwhile and is found by its ID.
        r = RowOf(s.id);
        if (r < 0) return;
    }
    grid_->setTextMatrix(r, kDept, dept_->text());
    grid_->setTextMatrix(r, kPost, postText);
    grid_->setTextMatrix(r, kDecision, s.decision ? QStringLiteral("有") : QStringLiteral("无"));
    grid_->setTextMatrix(r, kNumber, QString::number(s.number));
    grid_->setTextMatrix(r, kId, QString::number(s.id));
    WidenColumns(r);
    grid_->SetEditedRow(r);
    SelectRow(r);
    number_->setText(QString::number(s.number));
    addMode_.Set(false);
    shownStep_ = s.id;
    shownRead_ = s;
    storedNumber_.insert(s.id, s.number);
}

// Deletes the step shown.
void frm合同会签路径详细设置::Command8_Click() {
    const int r = grid_->EditedRow();
    const qint64 id = RowId(r);
    if (id == 0 || id != shownStep_) return;
    const QString post = grid_->TextMatrix(r, kPost);
    if (MsgBox(QStringLiteral("确认要删除 ") + Word(grid_->TextMatrix(r, kDept), 1) + QLatin1Char(' ') + Word(post, 1) + Word(post, 2) +
                   QStringLiteral(" 这个会签环节？"),
               vbYesNo) != vbYes)
        return;
    // The step goes only while it is stored as the window read it; the steps after it
    // move up a place in the route's order as stored (a step another added or moved
    // meanwhile included); a step-by-step route numbers them so. A step another deleted
    // already is said to be gone; one another changed meanwhile stays, said, and the
    // steps are read again (what is typed kept).
    switch (RouteStepData::DeleteStep(key_, shownRead_, single_)) {
    case RouteStepData::StepSave::StepGone: MsgBox(QStringLiteral("该会签环节已不存在"), vbInformation, kSystemTip); break;
    case RouteStepData::StepSave::ChangedMeanwhile:
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation, kSystemTip);
        LoadRouteSteps(true);
        return;
    default: break;
    }
    // The steps as stored now; when they cannot be read, the deleted one leaves the list.
    if (!GuardedAfterWrite(errorBox, QStringLiteral("会签环节已删除。"), [this] { LoadRouteSteps(); })) {
        if (StepCount() <= 1) grid_->setRows(1);
        else if (RowId(r) == id) {
            grid_->RemoveItem(r);
            for (int i = r; i < grid_->Rows(); ++i) grid_->setTextMatrix(i, kSerial, QString::number(i));
        }
    }
    grid_->clearSelection();
    EnterAddMode();
}

// Moves the step shown one place up or down, past the step shown next to it, in the
// route's order as stored (steps another added meanwhile included): the two steps take
// the numbers of their new places, and the steps are read again. It stays shown, with
// what was typed into its boxes and not saved yet. When another deleted one of the two,
// or moved one or put a step between them, nothing moves: it is said and the steps are
// read again.
void frm合同会签路径详细设置::Command32_Click(int index) {
    if (single_ || !HasSteps()) return;
    const int r = grid_->EditedRow();
    const qint64 id = RowId(r);
    if (id == 0) return;
    const int to = index == 0 ? r - 1 : r + 1;
    if (to < grid_->FixedRows() || to >= grid_->Rows()) return;
    const RouteStepData::Moved moved = RouteStepData::MoveStep(key_, id, RowId(to), index == 0);
    if (moved.result != RouteStepData::StepSave::Saved) {
        // Nothing moved: said, and the steps read again as stored.
        if (moved.result == RouteStepData::StepSave::ChangedMeanwhile) SayChangedMeanwhile(kSystemTip);
        else
            MsgBox(moved.result == RouteStepData::StepSave::RouteGone ? QStringLiteral("该会签路径已不存在")
                                                                        : QStringLiteral("该会签环节已不存在"),
                   vbInformation, kSystemTip);
        LoadRouteSteps(true);
        return;
    }
    const bool typed = EditedRecord::Of(grid_)->IsTyped();
    number_->setText(QString::number(moved.number));
    shownRead_.number = moved.number;
    if (!GuardedAfterWrite(errorBox, QStringLiteral("会签环节已移动。"), [this] { LoadRouteSteps(true); })) return;
    const int now = RowOf(id);
    if (now < 0) return;
    if (typed) {
        grid_->MoveEditedRow(now);
        SelectRow(now);
    } else {
        Guard([&] { ShowStep(now); });
    }
}
