#include "documents/frmXZ文件默认流转路径设置.h"

#include "common/Action.h"
#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

REGISTER_SCREEN(frmXZ文件默认流转路径设置, ScreenKind::Child);

namespace {
using namespace DocumentRouteData;

// Columns of the step list; the last holds the step's ID and is hidden.
constexpr int kDept = 1, kPost = 2, kNumber = 3, kReply = 4, kId = 5;

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// The number a text begins with (after blanks), 0 when it begins with none.
int LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
    while (end < t.size() && t[end].isDigit()) ++end;
    return t.left(end).toInt();
}
}

frmXZ文件默认流转路径设置::frmXZ文件默认流转路径设置() {
    setWindowTitle(QStringLiteral("文件默认流转路径设置"));
    Build(this, {
        {"Label1(0)", Kind::Label, "", {120, 150, 6900, 300}, {.bold = true}},
        {"Check3", Kind::Check, "部门主管审批", {7200, 120, 1680, 300}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 540, 8760, 3600}},
        {"TreeView1", Kind::Tree, "", {120, 540, 8760, 3600}, {.hidden = true}},
        {"Label1(1)", Kind::Label, "部门", {120, 4290, 800, 255}},
        {"Text13", Kind::Text, "", {960, 4240, 3900, 300}, {.readOnly = true}},
        {"Command10", Kind::Button, "▼", {4860, 4240, 300, 300}},
        {"Label1(2)", Kind::Label, "岗位", {120, 4690, 800, 255}},
        {"Text1", Kind::Text, "", {960, 4640, 4200, 300}, {.readOnly = true}},
        {"Check2", Kind::Check, "具有审批权限或需要回复", {5400, 4640, 3400, 300}},
        {"Label1(3)", Kind::Label, "环节序号", {120, 5090, 840, 255}},
        {"Text14", Kind::Text, "", {960, 5040, 900, 300}, {.readOnly = true}},
        {"Command32(0)", Kind::Button, "↑", {1980, 5040, 450, 300}},
        {"Command32(1)", Kind::Button, "↓", {2490, 5040, 450, 300}},
        {"Check1", Kind::Check, "允许起草人修改路径", {5400, 5040, 3400, 300}},
        {"Command6", Kind::Button, "新增", {120, 5640, 1100, 375}},
        {"Command9", Kind::Button, "保存", {1340, 5640, 1100, 375}},
        {"Command8", Kind::Button, "删除", {2560, 5640, 1100, 375}},
        {"Command1", Kind::Button, "关闭", {7780, 5640, 1100, 375}},
    });
    SetClientSize(this, 9000, 6150);

    title_ = Find<QLabel>("Label1(0)");
    grid_ = Find<FlexGrid>("MSFlexGrid2");
    tree_ = Find<TreeView>("TreeView1");
    dept_ = Find<QLineEdit>("Text13");
    post_ = Find<QLineEdit>("Text1");
    step_ = Find<QLineEdit>("Text14");
    check1_ = Find<QCheckBox>("Check1");
    check2_ = Find<QCheckBox>("Check2");
    check3_ = Find<QCheckBox>("Check3");
    command6_ = Find<QPushButton>("Command6");
    command9_ = Find<QPushButton>("Command9");
    command8_ = Find<QPushButton>("Command8");
    tree_->setHeaderHidden(true);

    grid_->SetHeaders({"序", "部门", "岗位", "环节序号", "需要回复", ""}, {500, 2600, 2900, 1000, 1000, 0});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setRows(1);

    depts_ = new DeptPostTree(tree_);
    depts_->options.superiorRule = DeptPostTree::LatestSuperior;
    depts_->options.order = DeptPostTree::ByDisplayPosition;
    depts_->options.rootImage = 1;
    depts_->options.childImage = 1;
    depts_->options.positionNodes = DeptPostTree::PositionsOnFirstClick;
    depts_->options.positionText = DeptPostTree::PostCodeNameHolder;

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command9", [this] { Command9_Click(); });
    OnClick("Command8", [this] { Command8_Click(); });
    OnClick("Command32(0)", [this] { Command32_Click(0); });
    OnClick("Command32(1)", [this] { Command32_Click(1); });
    OnClick("Command10", [this] { Command10_Click(); });
    OnClick("Command1", [this] { Unload(); });
    // The switches write on the administrator's click; a failed write shows the stored value again.
    ::OnClick(check1_, errorBox, [this] { Check1_Click(); });
    ::OnClick(check3_, errorBox, [this] { Check3_Click(); });
    // The step chosen in the list (a click with any button, the step shown read afresh, or
    // a key) is shown in the boxes; while something is typed the list asks first.
    grid_->SetFollower([this](int r) { Guard([&] { ShowStep(r); }); });
    // A press on the list while the route has no step empties the boxes; a step being
    // added stays so, begun afresh.
    EditedRecord::Of(grid_)->SetPressOnNoLine([this] { Guard([&] { PressOnNoStep(); }); }, true);
    OnEvent(tree_, &QTreeWidget::itemDoubleClicked, errorBox, [this] { TreeView1_DblClick(); });
    // A department chosen in the tree (a click with any button, or a key) shows its
    // positions the first time, so that they can be reached with the keys as well.
    tree_->SetFollower([this](QTreeWidgetItem* node) {
        if (node && DeptPostTree::IsDepartment(node) && TreeView::Tag(node).isEmpty())
            Guard([&] { depts_->AddPositions(TreeView::Key(node)); });
    });
    connect(depts_, &DeptPostTree::NodeCheck, this, [this](QTreeWidgetItem* node) { TreeView1_NodeCheck(node); });
    // The step's boxes: the department and position come from the tree (a double click),
    // the reply box is clicked. While positions are chosen for a single-level route,
    // the positions ticked are what is typed.
    EditedRecord::Of(grid_)->Watch(this, {"Text13", "Text1", "Check2"});
    ticked_ = EditedRecord::Of(grid_)->WatchValue([this] { return add_ == AddCaption::Choose ? QVariant(TickedPositions()) : QVariant(); });
}

QStringList frmXZ文件默认流转路径设置::TickedPositions() const {
    QStringList keys;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (TreeView::Checked(*it) && DeptPostTree::IsPosition(*it)) keys << TreeView::Key(*it);
    return keys;
}

void frmXZ文件默认流转路径设置::Form_Load() {
    CentreForm(this);
    grid_->setColWidth(kId, 0);
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    // Coming back to this screen from another window (its opener keying it anew included)
    // reads the data again; an open department tree shows the departments as stored then.
    OnReturn([this] {
        ScheduleActivate();
        if (tree_->isVisible()) ShowPicker(ReadPicker(true));
    });
}

// ---- activation ----

// Everything the screen shows is read before it shows: without it the screen does not open.
void frmXZ文件默认流转路径设置::Form_Open() { Form_Activate(); }

void frmXZ文件默认流转路径设置::ScheduleActivate() {
    if (activatePending_) return;
    activatePending_ = true;
    RunLater(this, [this] {
        activatePending_ = false;
        // A read that fails leaves the screen on the kind it shows: keyed anew by the
        // opener, it is keyed again as it was for that kind (title, arrows, step box).
        if (!Guard([this] { Form_Activate(); }) &&
            (Tag != shownLook_.tag || title_->property("Tag").toString() != shownLook_.mode))
            ShowKeyedLook(shownLook_);
    });
}

frmXZ文件默认流转路径设置::KeyedLook frmXZ文件默认流转路径设置::CurrentLook() const {
    return {Tag, title_->text(), title_->property("Tag").toString(), Find<QPushButton>("Command32(0)")->isEnabled(),
            step_->text(), step_->isEnabled()};
}

void frmXZ文件默认流转路径设置::ShowKeyedLook(const KeyedLook& look) {
    Tag = look.tag;
    title_->setText(look.title);
    title_->setProperty("Tag", look.mode);
    SetEnabled(this, {"Command32(0)", "Command32(1)"}, look.arrows);
    // The step box shows the number of the step shown, if any.
    const int r = grid_->EditedRow();
    step_->setText(RowId(r) != 0 ? grid_->TextMatrix(r, kNumber) : look.step);
    step_->setEnabled(look.stepEnabled);
}

void frmXZ文件默认流转路径设置::Form_Activate() {
    const QString key = Tag.trimmed();
    // Everything the activation shows is read first: the departments of the tree (made
    // when the screen opens; read again at each opening of the tree), the steps and the
    // kind's switches.
    std::optional<QList<DeptPostTree::DepartmentEntry>> departments;
    if (!treeBuilt_) departments = DeptPostData::ReadDepartments(depts_->options.superiorRule, depts_->options.order);
    const QList<Step> steps = DocumentRouteData::LoadSteps(key);
    const Switches switches = LoadSwitches(key).value_or(Switches{});
    if (departments) {
        LoadDepartments(*departments);
        treeBuilt_ = true;
    }
    // Keyed for another kind (the opener has asked about anything typed here): a step
    // being added for the kind before is given up.
    if (key != key_ && add_ != AddCaption::New) {
        ClearBoxes();
        check2_->setChecked(false);
        if (add_ == AddCaption::Choose) EndChoosing();
        SetAddCaption(AddCaption::New);
        SetSaveCancels(false);
    }
    key_ = key;
    single_ = LeadingNumber(title_->property("Tag").toString()) == 1;
    ShowSteps(steps);
    check3_->setChecked(switches.headApproves);
    check1_->setChecked(switches.changePath);
    shownLook_ = CurrentLook();
}

void frmXZ文件默认流转路径设置::LoadDepartments(const QList<DeptPostTree::DepartmentEntry>& departments) {
    tree_->ClearNodes();
    depts_->LoadDepartments(departments);
    if (tree_->topLevelItemCount() > 0) tree_->topLevelItem(0)->setExpanded(true);
}

// A tick is written at once, on the kind the screen is keyed for: a kind another deleted
// meanwhile is said, nothing is written, and the screen reads its kind again.
void frmXZ文件默认流转路径设置::Check1_Click() { SwitchRefused(SetChangePath(key_, check1_->isChecked())); }
void frmXZ文件默认流转路径设置::Check3_Click() { SwitchRefused(SetHeadApproves(key_, check3_->isChecked())); }
// A switch another turned meanwhile: said once, and the screen reads its kind again.
void frmXZ文件默认流转路径设置::SwitchRefused(Sql::Update u) {
    if (u == Sql::Update::Gone) KindGone();
    if (u != Sql::Update::ChangedMeanwhile) return;
    SayChangedMeanwhile();
    Form_Activate();
}
void frmXZ文件默认流转路径设置::KindGone() {
    MsgBox(QStringLiteral("该文件名称已不存在"), vbInformation);
    Form_Activate();
}

void frmXZ文件默认流转路径设置::SayPickedGone(const DocumentRouteData::PickedGone& gone) {
    // Each named as the boxes show it, else as its node shows it, else by its code.
    const auto named = [this](const QString& code, const QString& key, QLineEdit* box) {
        if (CodeOf(box->text()) == code) return box->text().trimmed();
        if (QTreeWidgetItem* node = tree_->Node(key)) return node->text(0).trimmed();
        return code;
    };
    QStringList names;
    for (const QString& code : gone.departments)
        names << QStringLiteral("部门“") + named(code, DeptPostTree::DepartmentKey(code), dept_) + QStringLiteral("”");
    for (const QString& code : gone.positions)
        names << QStringLiteral("岗位“") + named(code, DeptPostTree::PositionKey(code), post_) + QStringLiteral("”");
    MsgBox(names.join(QStringLiteral("、")) + QStringLiteral("已不存在，请重新选择！"), vbInformation);
    ReadPickerAgain();
}

void frmXZ文件默认流转路径设置::ReadPickerAgain() { ShowPicker(ReadPicker(false)); }

frmXZ文件默认流转路径设置::PickerRead frmXZ文件默认流转路径设置::ReadPicker(bool positionsShown) const {
    PickerRead read;
    read.departments = DeptPostData::ReadDepartments(depts_->options.superiorRule, depts_->options.order);
    const bool withHolder = depts_->options.positionText == DeptPostTree::PostCodeNameHolder;
    // The positions of a department that holds a ticked one are read with it, so that the
    // ticks can stay (and, asked, those of every department showing its positions); the
    // others are read when their department is clicked again.
    QStringList departments;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        QTreeWidgetItem* dept = nullptr;
        if (TreeView::Checked(*it) && DeptPostTree::IsPosition(*it)) dept = (*it)->parent();
        else if (positionsShown && DeptPostTree::IsDepartment(*it) && TreeView::Tag(*it) == QStringLiteral("OK")) dept = *it;
        if (dept && !departments.contains(TreeView::Key(dept))) departments << TreeView::Key(dept);
    }
    for (const QString& key : std::as_const(departments))
        read.positions.append({key, DeptPostData::ReadPositions(key.mid(1), withHolder)});
    return read;
}

void frmXZ文件默认流转路径设置::ShowPicker(PickerRead read) {
    // The positions ticked and the node selected, to be found again where still shown.
    const QStringList ticked = TickedPositions();
    const QTreeWidgetItem* selected = tree_->SelectedItem();
    const QString selectedKey = selected ? TreeView::Key(selected) : QString();
    depts_->Refresh(std::move(read.departments));
    for (const auto& [key, positions] : std::as_const(read.positions)) {
        QTreeWidgetItem* dept = tree_->Node(key);
        if (!dept) continue;
        for (int i = dept->childCount() - 1; i >= 0; --i)
            if (DeptPostTree::IsPosition(dept->child(i))) tree_->Remove(dept->child(i));
        {
            TreeView::Batch batch(tree_);
            for (const DeptPostData::PositionRow& p : positions) {
                const QString positionKey = DeptPostTree::PositionKey(p.code);
                // A position another moved from a department shown before is shown here only.
                if (QTreeWidgetItem* before = tree_->MadeNode(positionKey)) tree_->Remove(before);
                batch.Add(dept, positionKey, p.code + QLatin1Char(' ') + p.name + QLatin1Char(' ') + p.holder, QStringLiteral("2"));
            }
        }
        const QSignalBlocker quiet(tree_);
        TreeView::SetTag(dept, QStringLiteral("OK"));
    }
    for (const QString& key : ticked)
        if (QTreeWidgetItem* node = tree_->MadeNode(key)) tree_->SetChecked(node, true);
    if (QTreeWidgetItem* node = selectedKey.isEmpty() ? nullptr : tree_->MadeNode(selectedKey); node && node != tree_->SelectedItem())
        tree_->SelectNode(node);
}

// ---- step list ----

bool frmXZ文件默认流转路径设置::HasSteps() const { return grid_->Rows() > grid_->FixedRows(); }
int frmXZ文件默认流转路径设置::StepCount() const { return grid_->Rows() - grid_->FixedRows(); }

qint64 frmXZ文件默认流转路径设置::RowId(int row) const {
    if (row < grid_->FixedRows() || row >= grid_->Rows()) return 0;
    bool ok = false;
    const qint64 id = grid_->TextMatrix(row, kId).toLongLong(&ok);
    return ok ? id : 0;
}

int frmXZ文件默认流转路径设置::RowOf(qint64 id) const {
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
        if (RowId(r) == id) return r;
    return -1;
}

// Columns grow to the widest text written into them; they never shrink.
void frmXZ文件默认流转路径设置::WidenColumns(int row, int lastCol) {
    const QFontMetrics fm(font());
    for (int c = 0; c <= lastCol; ++c) {
        const int need = PxToTwips(fm.horizontalAdvance(grid_->TextMatrix(row, c))) + 90;
        if (need > grid_->ColWidth(c)) grid_->setColWidth(c, need);
    }
}

void frmXZ文件默认流转路径设置::PutStepRow(int r, const Step& s) {
    grid_->setTextMatrix(r, 0, QString::number(r));
    grid_->setTextMatrix(r, kDept, CodeName(s.dept, s.deptName));
    grid_->setTextMatrix(r, kPost, CodeName(s.post, s.postName));
    grid_->setTextMatrix(r, kNumber, QString::number(s.number));
    grid_->setTextMatrix(r, kReply, s.reply ? kYes : kNo);
    grid_->setTextMatrix(r, kId, QString::number(s.id));
}

void frmXZ文件默认流转路径设置::LoadSteps() { ShowSteps(DocumentRouteData::LoadSteps(key_)); }

// Fills the step list with the steps read. The step shown stays shown on its row as read
// now, with what is typed for it; a step gone leaves the boxes empty, unless something is
// typed for it: that stays in the boxes, and a save says the step is gone.
void frmXZ文件默认流转路径设置::ShowSteps(const QList<Step>& steps) {
    const qint64 shown = shownStep_;
    singleOf_.clear();
    for (const Step& s : steps) singleOf_.insert(s.id, s.single);
    grid_->setVisible(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(steps.size()));
    for (int i = 0; i < steps.size(); ++i) {
        PutStepRow(i + 1, steps[i]);
        WidenColumns(i + 1, kPost);
    }
    grid_->setVisible(true);
    if (HasSteps()) grid_->setRow(grid_->Rows() - 1);
    grid_->clearSelection();
    if (shown == 0) return;
    if (const int r = RowOf(shown); r > 0) {
        grid_->MoveEditedRow(r);
        grid_->selectRow(r);
    } else if (!EditedRecord::Of(grid_)->IsTyped()) {
        ClearBoxes();
    }
}

// Empties the boxes: no step is shown.
void frmXZ文件默认流转路径设置::ClearBoxes() {
    shownStep_ = 0;
    grid_->ClearEditedRow();
    EditedRecord::Of(grid_)->ShowNone();
    dept_->clear();
    post_->clear();
    step_->clear();
}

void frmXZ文件默认流转路径设置::ShowStep(int r) {
    ClearBoxes();
    if (RowId(r) == 0) return;
    dept_->setText(grid_->TextMatrix(r, kDept));
    post_->setText(grid_->TextMatrix(r, kPost));
    step_->setText(grid_->TextMatrix(r, kNumber));
    check2_->setChecked(grid_->TextMatrix(r, kReply) == kYes);
    grid_->SetEditedRow(r);
    grid_->selectRow(r);
    SetAddCaption(AddCaption::New);
    shownStep_ = RowId(r);
    shownRead_ = ShownValues();
    shownRead_.single = singleOf_.value(shownStep_, single_);
}

// A press on the step list while the route has no step. A step being added (or positions
// being chosen) stays so, begun afresh as 新增 began it: the department, position and
// reply of the step dropped leave the boxes, and the positions ticked their ticks.
void frmXZ文件默认流转路径设置::PressOnNoStep() {
    if (add_ == AddCaption::New) {
        ShowStep(0);
        return;
    }
    dept_->clear();
    post_->clear();
    check2_->setChecked(false);
    if (add_ == AddCaption::Choose)
        for (QTreeWidgetItemIterator it(tree_); *it; ++it) tree_->SetChecked(*it, false);
}

// The step as the boxes hold it.
StepValues frmXZ文件默认流转路径设置::ShownValues() const {
    return {CodeOf(dept_->text()), CodeOf(post_->text()), LeadingNumber(step_->text()), single_, check2_->isChecked()};
}

void frmXZ文件默认流转路径设置::SetAddCaption(AddCaption c) {
    add_ = c;
    // While a new step is typed or positions are chosen, no key in the step list shows
    // a stored step under them or ends the adding.
    if (c == AddCaption::New) {
        grid_->EndNewRecord();
    } else if (!grid_->TypingNewRecord()) {
        // A new step, or positions being chosen, with nothing typed yet.
        grid_->StartNewRecord();
        EditedRecord::Of(grid_)->ClearTyped();
    }
    command6_->setText(c == AddCaption::New ? QStringLiteral("新增") : c == AddCaption::Cancel ? QStringLiteral("取消") : QStringLiteral("选择"));
}

void frmXZ文件默认流转路径设置::SetSaveCancels(bool on) {
    saveCancels_ = on;
    command9_->setText(on ? QStringLiteral("取消") : QStringLiteral("保存"));
    command8_->setEnabled(!on);
}

// ---- tree ----

void frmXZ文件默认流转路径设置::Command10_Click() {
    // Opened, the tree shows the departments as stored now, and the positions it showed
    // as stored now.
    if (!tree_->isVisible()) ShowPicker(ReadPicker(true));
    tree_->setVisible(!tree_->isVisible());
    tree_->raise();
}

// A position picked by a double click goes into the boxes (not while ticking).
void frmXZ文件默认流转路径设置::TreeView1_DblClick() {
    QTreeWidgetItem* node = tree_->SelectedItem();
    if (!node || tree_->CheckBoxes() || !DeptPostTree::IsPosition(node) || !node->parent()) return;
    // The position the boxes show, picked again, changes nothing.
    if (CodeOf(node->text(0)) != CodeOf(post_->text()) || CodeOf(node->parent()->text(0)) != CodeOf(dept_->text())) {
        EditedRecord::Of(grid_)->UserChanges(dept_, [&] { dept_->setText(node->parent()->text(0)); });
        EditedRecord::Of(grid_)->UserChanges(post_, [&] { post_->setText(node->text(0)); });
    }
    tree_->setVisible(false);
}

// A tick reaches the node's direct children (sub-departments and loaded positions).
void frmXZ文件默认流转路径设置::TreeView1_NodeCheck(QTreeWidgetItem* node) {
    if (!node) return;
    const bool on = TreeView::Checked(node);
    for (int i = 0; i < node->childCount(); ++i) tree_->SetChecked(node->child(i), on);
}

// ---- adding, saving, deleting, moving ----

void frmXZ文件默认流转路径设置::Command6_Click() {
    if (key_.isEmpty()) return;  // no kind has been read
    // 新增 replaces what is typed for the step shown; 取消 and 选择 end the adding.
    if (add_ == AddCaption::New && !EditedRecord::Of(grid_)->MayDrop()) return;
    if (single_ && add_ != AddCaption::New) {
        CommitTicked();
        return;
    }
    if (single_) {
        ClearBoxes();
        check2_->setChecked(false);
        step_->setText(QStringLiteral("0"));
        SetAddCaption(AddCaption::Choose);
        SetSaveCancels(true);
        tree_->SetCheckBoxes(true);
        for (QTreeWidgetItemIterator it(tree_); *it; ++it) tree_->SetChecked(*it, false);
        // The choice starts with no position ticked: what is ticked from here on is typed.
        EditedRecord::Of(grid_)->UserChanges(ticked_, [] {});
        tree_->setVisible(true);
        tree_->raise();
        return;
    }
    ClearBoxes();
    check2_->setChecked(false);
    step_->setText(QString::number(StepCount()));
    tree_->SetCheckBoxes(false);
    if (add_ != AddCaption::Cancel) {
        SetAddCaption(AddCaption::Cancel);
        // Proposed: kept as it is, the number is decided when the step is stored.
        proposedNumber_ = StepCount() + 1;
        step_->setText(QString::number(proposedNumber_));
        return;
    }
    SetAddCaption(AddCaption::New);
    if (HasSteps()) {
        ShowStep(grid_->Rows() - 1);
    } else {
        step_->setText(QStringLiteral("0"));
    }
}

// The ticked positions become steps of the single-level route, in tree order.
void frmXZ文件默认流转路径设置::CommitTicked() {
    QList<PickedPost> picked;
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        QTreeWidgetItem* n = *it;
        if (!TreeView::Checked(n) || !DeptPostTree::IsPosition(n) || !n->parent()) continue;
        picked.append({CodeOf(n->parent()->text(0)), CodeOf(n->text(0))});
        nodes.append(n);
    }
    // The kind, the departments and the positions are checked as stored, in the insert's
    // transaction: when one is gone nothing is stored, it is said, and the choosing goes on.
    const StepsAdded added = AddSingleLevelSteps(key_, picked);
    if (added.kindGone) return KindGone();
    if (!added.gone.IsEmpty()) return SayPickedGone(added.gone);
    const QList<qint64>& ids = added.ids;
    for (int i = 0; i < ids.size(); ++i) {
        if (ids[i] == 0) continue;
        const int r = grid_->Rows();
        grid_->setRows(r + 1);
        grid_->setRow(r);
        grid_->setTextMatrix(r, 0, QString::number(r));
        grid_->setTextMatrix(r, kDept, nodes[i]->parent()->text(0));
        grid_->setTextMatrix(r, kPost, nodes[i]->text(0));
        grid_->setTextMatrix(r, kNumber, QStringLiteral("0"));
        grid_->setTextMatrix(r, kReply, kNo);
        grid_->setTextMatrix(r, kId, QString::number(ids[i]));
        WidenColumns(r, kPost);
    }
    ClearBoxes();
    check2_->setChecked(false);
    step_->setText(QStringLiteral("0"));
    EndChoosing();
    tree_->setVisible(false);
    SetAddCaption(AddCaption::New);
    SetSaveCancels(false);
}

// The choosing of positions over: the tree loses its tick boxes and ticks, and is the
// picker of one position again (shown or not, as it was).
void frmXZ文件默认流转路径设置::EndChoosing() { tree_->SetCheckBoxes(false); }

void frmXZ文件默认流转路径设置::Command9_Click() {
    if (saveCancels_) {
        if (add_ == AddCaption::Choose) EndChoosing();
        SetSaveCancels(false);
        SetAddCaption(AddCaption::New);
        return;
    }
    if (key_.isEmpty()) return;  // no kind has been read
    if (dept_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请选择部门！"), vbInformation);
        return;
    }
    if (post_->text().isEmpty()) {
        MsgBox(QStringLiteral("请选择岗位！"), vbInformation);
        return;
    }
    const bool adding = add_ == AddCaption::Cancel;
    const QString postCode = CodeOf(post_->text());
    if (adding) {
        for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
            if (CodeOf(grid_->TextMatrix(r, kPost)) == postCode) {
                MsgBox(QStringLiteral("此岗位信息已存在！"), vbInformation);
                return;
            }
    }
    StepValues v = ShownValues();
    qint64 id = 0;
    int r = grid_->EditedRow();  // the step shown
    if (adding) {
        // The kind and the positions on its route are checked as stored, in the insert's
        // transaction; the proposed number, left as it was, follows the steps stored then.
        const StepAdd added = AddStep(key_, v, v.number == proposedNumber_);
        if (added.outcome == StepAdd::PositionTaken) {
            MsgBox(QStringLiteral("此岗位信息已存在！"), vbInformation);
            LoadSteps();
            return;
        }
        if (added.outcome == StepAdd::KindGone) return KindGone();
        if (added.outcome == StepAdd::Unpickable) return SayPickedGone(added.gone);
        id = added.id;
        v.number = added.number;
        r = grid_->Rows();
        grid_->setRows(r + 1);
        grid_->setTextMatrix(r, 0, QString::number(r));
    } else {
        id = shownStep_;
        if (id == 0) return;  // no step is shown
        const StepUpdate updated = UpdateStep(id, key_, shownRead_, v);
        switch (updated.outcome) {
        case StepUpdate::Gone:
            // Another deleted it: nothing written, the typing stays, the list is read again.
            MsgBox(QStringLiteral("该流转环节已不存在"), vbInformation);
            LoadSteps();
            return;
        case StepUpdate::ChangedMeanwhile:
            SayChangedMeanwhile();
            LoadSteps();
            return;
        case StepUpdate::Unpickable: return SayPickedGone(updated.gone);
        case StepUpdate::Saved:
        case StepUpdate::Unchanged: break;
        }
        if (r < 0) {  // its row was read again meanwhile
            LoadSteps();
            r = RowOf(id);
            if (r < 0) return;
        }
    }
    grid_->setTextMatrix(r, kDept, dept_->text());
    grid_->setTextMatrix(r, kPost, post_->text());
    grid_->setTextMatrix(r, kNumber, QString::number(v.number));
    grid_->setTextMatrix(r, kReply, v.reply ? kYes : kNo);
    grid_->setTextMatrix(r, kId, QString::number(id));
    WidenColumns(r, kReply);
    grid_->SetEditedRow(r);
    grid_->selectRow(r);
    SetAddCaption(AddCaption::New);
    shownStep_ = id;
    shownRead_ = v;
    singleOf_.insert(id, v.single);
}

// Deletes the step shown.
void frmXZ文件默认流转路径设置::Command8_Click() {
    const int r = grid_->EditedRow();
    const qint64 id = RowId(r);
    if (id == 0 || id != shownStep_) return;
    // The step as the boxes were filled from it: one another changed meanwhile is not
    // deleted; it is said and the list read again (with nothing typed the step is shown
    // as stored now, so that a second 删除 acts on what is shown).
    const StepChange deleted = DeleteStep(id, key_, shownRead_);
    if (deleted == StepChange::ChangedMeanwhile) {
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
        LoadSteps();
        if (const int at = grid_->EditedRow(); RowId(at) == id && !EditedRecord::Of(grid_)->IsTyped()) ShowStep(at);
        return;
    }
    // One another deleted already is said to be gone.
    if (deleted == StepChange::NotFound) MsgBox(QStringLiteral("该流转环节已不存在"), vbInformation);
    // Gone: its row goes and the steps numbered after it move up one, then the list is
    // read again.
    const int number = grid_->TextMatrix(r, kNumber).toInt();
    if (StepCount() < 2) grid_->setRows(grid_->FixedRows());
    else grid_->RemoveItem(r);
    for (int row = grid_->FixedRows(); row < grid_->Rows(); ++row) {
        grid_->setTextMatrix(row, 0, QString::number(row));
        if (const int n = grid_->TextMatrix(row, kNumber).toInt(); number > 0 && n > number)
            grid_->setTextMatrix(row, kNumber, QString::number(n - 1));
    }
    ClearBoxes();
    GuardedAfterWrite(errorBox, QStringLiteral("流转环节已删除。"), [this] { LoadSteps(); });
}

// Moves the step shown one place up or down.
void frmXZ文件默认流转路径设置::Command32_Click(int index) {
    const int r = grid_->EditedRow();
    if (RowId(r) == 0) return;
    const bool up = index == 0;
    const int other = up ? r - 1 : r + 1;
    const bool typed = EditedRecord::Of(grid_)->IsTyped();
    const bool canMove = other >= grid_->FixedRows() && other < grid_->Rows();
    // What is typed for the step stays with it: nothing moves past the first or last
    // step, and the moved step keeps its typed department, position and reply.
    if (typed && !canMove) return;
    const StepChange moved = canMove ? MoveStep(RowId(r), RowId(other), key_, up) : StepChange::Refused;
    if (moved != StepChange::Done) {
        // Nothing moved: the list is read again, and no step is shown unless one is typed.
        // A step another removed or moved meanwhile is said first.
        if (moved == StepChange::NotFound) MsgBox(QStringLiteral("该流转环节已不存在"), vbInformation);
        else if (moved == StepChange::ChangedMeanwhile) SayChangedMeanwhile();
        LoadSteps();
        if (!typed) {
            ClearBoxes();
            grid_->clearSelection();
        }
        return;
    }
    // The two steps change places, and every step holds its place as its number, as stored;
    // then the list is read again.
    for (int c = kDept; c < grid_->Cols(); ++c) {
        const QString t = grid_->TextMatrix(r, c);
        grid_->setTextMatrix(r, c, grid_->TextMatrix(other, c));
        grid_->setTextMatrix(other, c, t);
    }
    for (int row = grid_->FixedRows(); row < grid_->Rows(); ++row)
        grid_->setTextMatrix(row, kNumber, QString::number(row - grid_->FixedRows() + 1));
    grid_->MoveEditedRow(other);
    GuardedAfterWrite(errorBox, QStringLiteral("流转环节已移动。"), [this] { LoadSteps(); });
    // The moved step stays shown on its row, with what is typed for it.
    if (const int at = grid_->EditedRow(); at > 0) {
        if (!typed) {
            ShowStep(at);
        } else {
            step_->setText(grid_->TextMatrix(at, kNumber));
            shownRead_.number = LeadingNumber(step_->text());
            grid_->selectRow(at);
        }
    }
}
