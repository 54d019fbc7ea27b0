// Tab 3 of the budget plan screen: the approval route of the selected system's plans.
// The steps are listed in the order of their numbers; a new step comes last, a delete
// closes the gap and the arrows take a step past its neighbour as stored. Every change
// is written first and shown only when the write went through.
#include "budget/Frm预算计划体系设置.h"

#include "budget/BudgetHelpers.h"
#include "budget/BudgetRouteData.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/Helpers.h"
#include "common/FlexGrid.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
const QString kTitle = QStringLiteral("系统提示");
const QString kStepGone = QStringLiteral("该审批环节已不存在！");

// Columns of the step list; the last four are hidden.
enum StepCol { kPos = 0, kNumber, kDeptName, kPostName, kNote, kDeptCode, kPostCode, kIdHeader, kStepKey, kStepCols };

// A code-name text: the code before the first blank, the name after it. Nothing when
// the text holds no code in that form.
struct CodeAndName {
    QString code;
    QString name;
};
std::optional<CodeAndName> SplitCodeName(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank <= 0) return std::nullopt;
    return CodeAndName{text.left(blank), text.mid(blank + 1)};
}
}

QList<ControlSpec> Frm预算计划体系设置::RouteTabControls() {
    const ControlOptions onPage{.parent = "SSTab1", .page = 3};
    const ControlOptions combo{.parent = "SSTab1", .page = 3, .editable = true};
    return {
        {"Check2", Kind::Check, "审批时采用平行审批方式", {200, 900, 3600, 300}, onPage},
        {"", Kind::Label, "环节序号", {200, 1340, 900, 255}, onPage},
        {"Text5", Kind::Text, "", {1100, 1300, 1200, 300}, onPage},
        {"", Kind::Label, "部门名称", {2600, 1340, 900, 255}, onPage},
        {"Combo10", Kind::Combo, "", {3500, 1300, 3600, 300}, combo},
        {"", Kind::Label, "岗位名称", {7400, 1340, 900, 255}, onPage},
        {"Combo11", Kind::Combo, "", {8300, 1300, 3700, 300}, combo},
        {"", Kind::Label, "备注", {200, 1800, 900, 255}, onPage},
        {"Text6", Kind::Text, "", {1100, 1760, 10900, 300}, onPage},
        {"Command32(0)", Kind::Button, "↑", {1100, 2240, 900, 400}, onPage},
        {"Command32(1)", Kind::Button, "↓", {2100, 2240, 900, 400}, onPage},
        {"Command33", Kind::Button, "新增", {3400, 2240, 1300, 400}, onPage},
        {"Command34", Kind::Button, "删除", {4800, 2240, 1300, 400}, onPage},
        {"Command35", Kind::Button, "确定", {6200, 2240, 1300, 400}, onPage},
        {"Command36", Kind::Button, "刷新列表", {7600, 2240, 1300, 400}, onPage},
        {"Frame9", Kind::Frame, "审批环节列表", {120, 2800, 12060, 4700}, onPage},
        {"MSFlexGrid4", Kind::Grid, "", {120, 260, 11820, 4320}, {.parent = "Frame9"}},
    };
}

void Frm预算计划体系设置::SetUpRouteTab() {
    grid4_ = Find<FlexGrid>("MSFlexGrid4");
    grid4_->SetHeaders({"序", "环节序号", "部门名称", "岗位名称", "备注", "部门代号", "岗位代号", "ID", ""},
                       {500, 900, 2000, 2000, 2400, 0, 0, 0, 0});
    for (int c = 0; c < kStepCols; ++c) {
        grid4_->setColAlignment(c, flexAlignLeftCenter);
        grid4_->setFixedAlignment(c, flexAlignLeftCenter);
    }
    grid4_->setRows(2);
    dept_ = Find<QComboBox>("Combo10");
    post_ = Find<QComboBox>("Combo11");
    deptEntries_ = new CodeNameEntries(dept_);
    dept_->setModel(deptEntries_);
    for (QComboBox* box : {dept_, post_}) {
        box->setInsertPolicy(QComboBox::NoInsert);
        cmdlYSTX::SetComboValue(box, QString());
    }

    // While something is typed for a new step the keys in the step list and in the
    // systems list stay on it; with nothing typed they move as clicks do, in add mode too.
    planStepAdd_.Bind(this, {.captions = {{"Command33", "新增", "取消新增"}},
                          .disabledWhileAdding = {"Command32(0)", "Command32(1)"},
                          .lists = {"MSFlexGrid4", "MSFlexGrid1"}});
    EditedRecord* record = EditedRecord::Of(grid4_);
    record->Watch(this, {"Combo10", "Combo11", "Text6"});
    // A step shown is not edited ("确定" stores new steps only): what is typed over it
    // can be saved by nothing, and holds nothing.
    connect(record, &EditedRecord::Typed, this, [this, record] {
        if (!planStepAdd_.On()) record->ClearTyped();
    });

    // The flag is written only when the administrator clicks the box (a write that fails
    // puts the tick back); showing a system sets the box without writing.
    auto* parallel = Find<QCheckBox>("Check2");
    ::OnClick(parallel, errorBox, [this, parallel] { Check2_Click(parallel->isChecked()); });
    // The positions are read when the administrator chooses a department; showing a step
    // fills both boxes itself.
    OnEvent(dept_, &QComboBox::activated, errorBox, [this] { Combo10_Click(); });
    // The step chosen in the list (a click with any button, the step shown read afresh, or
    // a key) is shown in the fields; while something is typed the list asks first.
    grid4_->SetFollower([this](int r) {
        Guard([&] { ShowPlanStep(r); });
    });
    OnClick("Command32(0)", [this] { Command32_Click(0); });
    OnClick("Command32(1)", [this] { Command32_Click(1); });
    OnClick("Command33", [this] { Command33_Click(); });
    OnClick("Command34", [this] { Command34_Click(); });
    OnClick("Command35", [this] { Command35_Click(); });
    OnClick("Command36", [this] { LoadRoute(); });
}

// ---- lists ----

void Frm预算计划体系设置::FillCombo10(QList<BudgetRouteData::Entry> departments) {
    // The box keeps the department chosen while it is still listed, and with it the
    // positions listed below; a department chosen that is no longer stored is no longer
    // chosen (nor its positions listed). A text typed that names no entry stays as typed.
    const QString shown = dept_->currentText();
    const bool chosen = dept_->currentIndex() >= 0;
    const QSignalBlocker quiet(dept_);
    deptEntries_->Set(std::move(departments));
    const int at = shown.isEmpty() ? -1 : dept_->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    dept_->setCurrentIndex(at);
    if (at < 0 && chosen) {
        EditedRecord::Of(grid4_)->UserChanges(post_, [&] {
            dept_->setEditText(QString());
            post_->clear();
            cmdlYSTX::SetComboValue(post_, QString());
        });
    } else if (dept_->currentText() != shown) {
        dept_->setEditText(shown);
    }
    departmentsFilled_ = true;
}

void Frm预算计划体系设置::FillDepartments() {
    if (!departmentsFilled_) FillCombo10(BudgetRouteData::Departments());
}

namespace {
QStringList PostTexts(const QList<BudgetRouteData::Entry>& posts) {
    QStringList texts;
    texts.reserve(posts.size());
    for (const BudgetRouteData::Entry& p : posts) texts << p.code + QLatin1Char(' ') + p.name;
    return texts;
}
}

// The positions of the department chosen are read before the box changes.
void Frm预算计划体系设置::Combo10_Click() {
    const std::optional<CodeAndName> dept =
        dept_->currentIndex() < 0 ? std::nullopt : SplitCodeName(dept_->currentText());
    const QStringList texts = dept ? PostTexts(BudgetRouteData::Posts(dept->code)) : QStringList();
    EditedRecord::Of(grid4_)->UserChanges(post_, [&] {
        post_->clear();
        post_->addItems(texts);
        cmdlYSTX::SetComboValue(post_, QString());
    });
}

// A system was selected: an add begun for another system ends, and its steps are
// listed with none shown.
void Frm预算计划体系设置::FillGrid4(const QList<BudgetRouteData::Step>& steps) {
    planStepAdd_.Set(false);
    ClearPlanStepFields();
    ShowPlanSteps(steps);
}

void Frm预算计划体系设置::LoadRoute() {
    Hourglass hourglass;
    ShowPlanSteps(BudgetRouteData::LoadRoute(selectedSystemId_));
}

// The steps as read; the step the fields show stays shown on its row as read now, and a
// step gone meanwhile leaves the fields empty.
void Frm预算计划体系设置::ShowPlanSteps(const QList<BudgetRouteData::Step>& steps) {
    const int shownRow = grid4_->EditedRow();
    const QString shown = shownRow >= grid4_->FixedRows() ? grid4_->TextMatrix(shownRow, kStepKey) : QString();
    grid4_->setRows(grid4_->FixedRows());
    if (steps.isEmpty()) {
        if (!shown.isEmpty()) ClearPlanStepFields();
        return;
    }
    grid4_->setRedraw(false);
    const int first = grid4_->FixedRows();
    grid4_->setRows(first + int(steps.size()));
    for (int i = 0; i < steps.size(); ++i) {
        const BudgetRouteData::Step& s = steps[i];
        const QString cells[kStepCols] = {QString::number(i + 1), QString::number(s.number), s.deptName, s.postName,
                                          s.note, s.deptCode, s.postCode, QString(), QString::number(s.id)};
        for (int c = 0; c < kStepCols; ++c) grid4_->setTextMatrix(first + i, c, cells[c]);
    }
    GrowColumns(grid4_, first, grid4_->Rows() - 1, kPos, kNote);
    grid4_->setRedraw(true);
    grid4_->setRow(grid4_->Rows() - 1);
    if (shown.isEmpty()) return;
    for (int r = first; r < grid4_->Rows(); ++r)
        if (grid4_->TextMatrix(r, kStepKey) == shown) {
            grid4_->MoveEditedRow(r);
            SelectWholeRow(grid4_, r);
            return;
        }
    ClearPlanStepFields();
}

int Frm预算计划体系设置::NextStepNumber() const {
    int highest = 0;
    for (int r = grid4_->FixedRows(); r < grid4_->Rows(); ++r) highest = qMax(highest, grid4_->TextMatrix(r, kNumber).toInt());
    return highest + 1;
}

// ---- showing a step ----

QList<BudgetRouteData::Entry> Frm预算计划体系设置::ReadPlanStep(const QString& deptCode) {
    FillDepartments();
    return BudgetRouteData::Posts(deptCode);
}

void Frm预算计划体系设置::ShowPlanStep(int row) {
    if (row < grid4_->FixedRows() || row >= grid4_->Rows() || grid4_->TextMatrix(row, kNumber).isEmpty()) return;
    ShowPlanStep(row, ReadPlanStep(grid4_->TextMatrix(row, kDeptCode)));
}

// The fields show the step with its department chosen and that department's positions
// listed (read before).
void Frm预算计划体系设置::ShowPlanStep(int row, const QList<BudgetRouteData::Entry>& posts) {
    ClearPlanStepFields();
    grid4_->SetEditedRow(row);
    Find<QLineEdit>("Text5")->setText(grid4_->TextMatrix(row, kNumber));
    Find<QLineEdit>("Text6")->setText(grid4_->TextMatrix(row, kNote));
    cmdlYSTX::SetComboValue(dept_, grid4_->TextMatrix(row, kDeptCode) + QLatin1Char(' ') + grid4_->TextMatrix(row, kDeptName));
    if (dept_->currentIndex() >= 0) post_->addItems(PostTexts(posts));
    cmdlYSTX::SetComboValue(post_, grid4_->TextMatrix(row, kPostCode) + QLatin1Char(' ') + grid4_->TextMatrix(row, kPostName));
    SelectWholeRow(grid4_, row);
    planStepAdd_.Set(false);
}

void Frm预算计划体系设置::ClearPlanStepFields() {
    grid4_->ClearEditedRow();
    Find<QLineEdit>("Text5")->clear();
    Find<QLineEdit>("Text6")->clear();
    cmdlYSTX::SetComboValue(dept_, QString());
    post_->clear();
    cmdlYSTX::SetComboValue(post_, QString());
}

// ---- add mode and a new step ----

void Frm预算计划体系设置::Command33_Click() {
    if (selectedSystemId_ == 0) return;
    // A new step is given a department from those stored now.
    if (!planStepAdd_.On()) FillCombo10(BudgetRouteData::Departments());
    ClearPlanStepFields();
    Find<QLineEdit>("Text5")->setText(QString::number(NextStepNumber()));
    planStepAdd_.Toggle();
    dept_->setFocus();
}

void Frm预算计划体系设置::Command35_Click() {
    if (selectedSystemId_ < 1 || !planStepAdd_.On()) return;
    auto refuse = [](const QString& text, QWidget* box) {
        MsgBox(text, vbInformation, kTitle);
        box->setFocus();
    };
    const std::optional<CodeAndName> dept = SplitCodeName(dept_->currentText());
    if (!dept) return refuse(QStringLiteral("请选择部门！"), dept_);
    const std::optional<CodeAndName> post = SplitCodeName(post_->currentText());
    if (!post) return refuse(QStringLiteral("请选择岗位！"), post_);
    const QString note = Find<QLineEdit>("Text6")->text();
    const BudgetRouteData::Appended step = BudgetRouteData::AppendStep(selectedSystemId_, dept->code, post->code, note);
    if (step.outcome == BudgetRouteData::Appended::SystemGone) {
        // Nothing written; the step typed stays, and the lists show what is stored now.
        SystemGone();
        LoadRoute();
        return;
    }
    if (step.outcome != BudgetRouteData::Appended::Saved) {
        // Deleted by another meanwhile: nothing written; said, and the departments (with the
        // positions of the department chosen, when it is still stored) read again. What is
        // typed stays.
        const bool deptGone = step.outcome == BudgetRouteData::Appended::DepartmentGone;
        MsgBox((deptGone ? QStringLiteral("部门“") + dept_->currentText() : QStringLiteral("岗位“") + post_->currentText()) +
                   QStringLiteral("”已不存在，请重新选择！"),
               vbInformation, kTitle);
        const QList<BudgetRouteData::Entry> departments = BudgetRouteData::Departments();
        const QList<BudgetRouteData::Entry> posts = deptGone ? QList<BudgetRouteData::Entry>() : BudgetRouteData::Posts(dept->code);
        FillCombo10(departments);
        if (!deptGone) {
            const QString typed = post_->currentText();
            EditedRecord::Of(grid4_)->UserChanges(post_, [&] {
                post_->clear();
                post_->addItems(PostTexts(posts));
                cmdlYSTX::SetComboValue(post_, typed);
                if (post_->currentIndex() < 0) post_->setEditText(typed);
            });
        }
        return;
    }

    const int row = grid4_->Rows();
    grid4_->setRows(row + 1);
    const QString cells[kStepCols] = {QString::number(row - grid4_->FixedRows() + 1), QString::number(step.number),
                                      dept->name, post->name, note, dept->code, post->code, QString(),
                                      QString::number(step.id)};
    for (int c = 0; c < kStepCols; ++c) grid4_->setTextMatrix(row, c, cells[c]);
    grid4_->setRow(row);
    GrowColumns(grid4_, row, row, kPos, kNote);
    ClearPlanStepFields();
    planStepAdd_.Set(false);
}

// ---- delete and moves ----

// Deletes the step the fields show.
void Frm预算计划体系设置::Command34_Click() {
    const int row = grid4_->EditedRow();
    if (row < grid4_->FixedRows() || row >= grid4_->Rows()) return;
    const qint64 id = grid4_->TextMatrix(row, kStepKey).toLongLong();
    if (id <= 0) return;
    if (MsgBox(QStringLiteral("是否要删除 ") + grid4_->TextMatrix(row, kNumber) + QLatin1Char(' ') +
                   grid4_->TextMatrix(row, kDeptName) + QStringLiteral("的设置？"),
               vbYesNo) != vbYes)
        return;
    // The step as its row lists it: one another changed or deleted meanwhile is not
    // deleted; that is said, and the route shown as it is now.
    BudgetRouteData::Step read;
    read.id = id;
    read.number = grid4_->TextMatrix(row, kNumber).toInt();
    read.deptCode = grid4_->TextMatrix(row, kDeptCode);
    read.postCode = grid4_->TextMatrix(row, kPostCode);
    read.note = grid4_->TextMatrix(row, kNote);
    const Sql::Update deleted = BudgetRouteData::DeleteStep(selectedSystemId_, read);
    const int number = read.number;
    if (deleted != Sql::Update::Saved) {
        if (deleted == Sql::Update::ChangedMeanwhile) MsgBox(DeleteRefusedText(), vbExclamation, kTitle);
        else MsgBox(kStepGone, vbInformation, kTitle);
        LoadRoute();
    } else if (grid4_->Rows() - grid4_->FixedRows() <= 1) {
        grid4_->setRows(grid4_->FixedRows());
    } else {
        grid4_->RemoveItem(row);
        for (int r = grid4_->FixedRows(); r < grid4_->Rows(); ++r) {
            grid4_->setTextMatrix(r, kPos, QString::number(r - grid4_->FixedRows() + 1));
            const int n = grid4_->TextMatrix(r, kNumber).toInt();
            if (n > number) grid4_->setTextMatrix(r, kNumber, QString::number(n - 1));
        }
        grid4_->clearSelection();
    }
    ClearPlanStepFields();
}

// Moves the step the fields show one place up or down.
void Frm预算计划体系设置::Command32_Click(int index) {
    Hourglass hourglass;
    const int row = grid4_->EditedRow();
    const int first = grid4_->FixedRows();
    if (planStepAdd_.On() || row < first || row >= grid4_->Rows()) return;
    const int other = index == 0 ? row - 1 : row + 1;
    if (index == 0 && other < first) {
        ShowPlanStep(row);
        return;
    }
    if (other >= grid4_->Rows()) return;
    const qint64 id = grid4_->TextMatrix(row, kStepKey).toLongLong();
    const qint64 neighbour = grid4_->TextMatrix(other, kStepKey).toLongLong();
    // "↑" stays on its row, which then holds the step from above; "↓" follows the step.
    // What that step shows is read before anything is written.
    const qint64 shown = index == 1 ? id : neighbour;
    const QList<BudgetRouteData::Entry> posts = ReadPlanStep(grid4_->TextMatrix(index == 1 ? row : other, kDeptCode));
    // The step moves past the one shown next to it, in the route as stored now; when
    // another moved one of them or put a step between them, nothing moves: it is said,
    // and the steps are read again with the step shown kept.
    const BudgetRouteData::Moved moved = BudgetRouteData::MoveStep(selectedSystemId_, id, neighbour, index == 0);
    if (moved.result == Sql::Update::Gone) {
        MsgBox(kStepGone, vbInformation, kTitle);
        LoadRoute();
        ClearPlanStepFields();
        return;
    }
    if (moved.result == Sql::Update::ChangedMeanwhile) {
        SayChangedMeanwhile(kTitle);
        LoadRoute();
        return;
    }
    // The steps are read again, as numbered now; when that read fails, the two rows
    // change places as written.
    QList<BudgetRouteData::Step> steps;
    if (GuardedAfterWrite(errorBox, QStringLiteral("审批环节已移动。"),
                          [&] { steps = BudgetRouteData::LoadRoute(selectedSystemId_); })) {
        ShowPlanSteps(steps);
    } else {
        for (int c = kDeptName; c < kStepCols; ++c) {
            const QString t = grid4_->TextMatrix(row, c);
            grid4_->setTextMatrix(row, c, grid4_->TextMatrix(other, c));
            grid4_->setTextMatrix(other, c, t);
        }
    }
    for (int r = grid4_->FixedRows(); r < grid4_->Rows(); ++r)
        if (grid4_->TextMatrix(r, kStepKey).toLongLong() == shown) {
            ShowPlanStep(r, posts);
            return;
        }
    ClearPlanStepFields();
}

// ---- parallel approval ----

// The flag of the system shown.
void Frm预算计划体系设置::Check2_Click(bool on) {
    auto* box = Find<QCheckBox>("Check2");
    if (selectedSystemId_ < 1) {
        box->setChecked(!on);
        return;
    }
    // The tick acts on the flag the box showed: one another changed meanwhile is not
    // written over; that is said, and the box shows the flag as stored now.
    const Sql::Update written = BudgetRouteData::SetParallel(selectedSystemId_, !on, on);
    if (written == Sql::Update::ChangedMeanwhile) {
        SayChangedMeanwhile(kTitle);
        const QList<BudgetSystemData::BudgetSystem> stored = BudgetSystemData::LoadSystems(selectedSystemId_);
        if (!stored.isEmpty()) {
            box->setChecked(stored.first().parallel);
            if (const int row = RowOfSystem(selectedSystemId_); row > 0)
                grid_->setTextMatrix(row, grid_->Cols() - 2, stored.first().parallel ? QStringLiteral("1") : QStringLiteral("0"));
            return;
        }
    }
    if (written != Sql::Update::Saved) {
        box->setChecked(!on);
        SystemGone();
        return;
    }
    const int row = RowOfSystem(selectedSystemId_);
    if (row > 0) grid_->setTextMatrix(row, grid_->Cols() - 2, on ? QStringLiteral("1") : QStringLiteral("0"));
}
