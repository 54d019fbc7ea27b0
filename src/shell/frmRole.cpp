#include "shell/frmRole.h"

#include "common/Action.h"
#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "organisation/PositionsAtClick.h"
#include "shell/RoleData.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <vector>

REGISTER_SCREEN(frmRole, ScreenKind::Child);

namespace {
constexpr int kCodeRole = Qt::UserRole + 1;     // List3: the position code
constexpr int kHolderRole = Qt::UserRole + 2;   // List3: the holder's name
constexpr int kUniqueIdRole = Qt::UserRole;     // List1: the group's UniqueID

// Design sizes (twips).
constexpr int kDesignWidth = 15240;
constexpr int kDesignHeight = 11115;
constexpr int kFrame1Width = 3345;
constexpr int kFrame2Width = 8355;
constexpr int kPicture1Height = 2940;
constexpr int kPicture2Height = 500;
constexpr int kTreeView2Top = 600;
constexpr int kTreeView2Height = 5400;
const QColor kModuleColour(253, 216, 128);

int Tw(int px) { return PxToTwips(px); }

// The key of a node of the module and menu tree.
QString ModuleKey(qint64 uniqueId) { return QString::number(uniqueId) + QStringLiteral(" K"); }
}

frmRole::frmRole(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("组策略设置"));
    BuildControls();
    resize(TwipsToPx(kDesignWidth), TwipsToPx(kDesignHeight));
}

void frmRole::BuildControls() {
    errorBox = {ErrorStyle::Labelled};
    constexpr int legendWidth = kFrame2Width - 240;
    Build(this, {
        // Left: the groups.
        {"Frame1",   Kind::Frame,     "组策略列表", {}},
        {"List1",    Kind::List,      "",          {}, {.parent = "Frame1"}},
        {"Picture1", Kind::Panel,     "",          {}, {.parent = "Frame1"}},
        {"Label1",   Kind::Label,     "组 编 号",   {60, 90, 900, 285}, {.parent = "Picture1"}},
        {"Label2",   Kind::Label,     "组 名 称",   {60, 450, 900, 285}, {.parent = "Picture1"}},
        {"Label3",   Kind::Label,     "文件级别",   {60, 810, 900, 285}, {.parent = "Picture1"}},
        {"Label4",   Kind::Label,     "策略描述",   {60, 1170, 900, 285}, {.parent = "Picture1"}},
        {"Text1",    Kind::Text,      "",          {960, 60, 2085, 315}, {.parent = "Picture1"}},
        {"Text2",    Kind::Text,      "",          {960, 420, 2085, 315}, {.parent = "Picture1"}},
        {"Text4",    Kind::Text,      "",          {960, 780, 2085, 315}, {.parent = "Picture1"}},
        {"Text3",    Kind::MultiText, "",          {960, 1140, 2085, 1200}, {.parent = "Picture1"}},
        {"Command1", Kind::Button,    "新增",       {60, 2460, 705, 375}, {.parent = "Picture1"}},
        {"Command2", Kind::Button,    "确定",       {825, 2460, 705, 375}, {.parent = "Picture1"}},
        {"Command3", Kind::Button,    "删除",       {1590, 2460, 705, 375}, {.parent = "Picture1"}},
        {"Command4", Kind::Button,    "退出",       {2355, 2460, 705, 375}, {.parent = "Picture1"}},
        // Middle: the module and menu tree.
        {"Label5",    Kind::Label,    "权限设置",   {}},
        {"TreeView1", Kind::Tree,     "",          {}, {.checkBoxes = true}},
        // Right: the positions bound to the group.
        {"Frame2",    Kind::Frame,    "对应部门岗位设置", {}},
        {"Legend",    Kind::Panel,    "",          {120, 240, legendWidth, 330}, {.parent = "Frame2"}},
        {"Image1",    Kind::Label,    "",          {0, 30, 270, 270}, {.parent = "Legend"}},
        {"Label6",    Kind::Label,    "表示部门",   {300, 30, 1200, 270}, {.parent = "Legend"}},
        {"Image2",    Kind::Label,    "",          {1600, 30, 270, 270}, {.parent = "Legend"}},
        {"Label7",    Kind::Label,    "表示岗位",   {1900, 30, 1200, 270}, {.parent = "Legend"}},
        {"TreeView2", Kind::Tree,     "",          {120, kTreeView2Top, legendWidth, kTreeView2Height}, {.parent = "Frame2"}},
        {"List3",     Kind::List,     "",          {}, {.parent = "Frame2"}},
        {"Picture2",  Kind::Panel,    "",          {}, {.parent = "Frame2"}},
        {"Label8",    Kind::Label,    "姓名",       {60, 120, 500, 285}, {.parent = "Picture2"}},
        {"Text5",     Kind::Text,     "",          {600, 90, 2000, 315}, {.parent = "Picture2"}},
        {"Command8",  Kind::Button,   "定位",       {2700, 60, 900, 375}, {.parent = "Picture2"}},
        {"Command5",  Kind::Button,   "添加",       {4500, 60, 900, 375}, {.parent = "Picture2"}},
        {"Command6",  Kind::Button,   "取消",       {5500, 60, 900, 375}, {.parent = "Picture2"}},
        {"Command7",  Kind::Button,   "保存",       {6900, 60, 900, 375}, {.parent = "Picture2"}},
        {"StatusBar2", Kind::StatusBar, "",        {}, {.panels = 7}},
    });
    Frame1 = Find<QGroupBox>("Frame1");
    List1 = Find<QListWidget>("List1");
    Picture1 = Find<QFrame>("Picture1");
    Text1 = Find<QLineEdit>("Text1");
    Text2 = Find<QLineEdit>("Text2");
    Text3 = Find<QPlainTextEdit>("Text3");
    Text4 = Find<QLineEdit>("Text4");
    Label5 = Find<QLabel>("Label5");
    TreeView1 = Find<TreeView>("TreeView1");
    Frame2 = Find<QGroupBox>("Frame2");
    TreeView2 = Find<TreeView>("TreeView2");
    List3 = Find<QListWidget>("List3");
    Picture2 = Find<QFrame>("Picture2");
    Text5 = Find<QLineEdit>("Text5");
    StatusBar2 = Find<PanelStatusBar>("StatusBar2");

    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TreeView1->SetLabelEdit(true);
    TreeView1->viewport()->installEventFilter(this);
    QStyle* style = QApplication::style();
    // Each standard icon is asked for once: asking reads every size of its picture.
    const QIcon folder = style->standardIcon(QStyle::SP_DirIcon), file = style->standardIcon(QStyle::SP_FileIcon);
    Find<QLabel>("Image1")->setPixmap(folder.pixmap(16, 16));
    Find<QLabel>("Image2")->setPixmap(file.pixmap(16, 16));
    TreeView2->SetImage("1", folder);
    TreeView2->SetImage("2", file);
    // The lines are padded with blanks: a fixed-pitch face keeps their columns.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setFamilies({QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC"), mono.family()});
    List3->setFont(mono);

    StatusBar2->SetPanelText(1, QStringLiteral("部门"));
    StatusBar2->SetPanelText(3, QStringLiteral("岗位"));
    StatusBar2->ShowClock(6, 7);

    deptTree_ = new DeptPostTree(TreeView2);
    deptTree_->options = {.superiorRule = DeptPostTree::LatestSuperior,
                          .order = DeptPostTree::ByCodeLength,
                          .rootImage = 1,
                          .childImage = 1,
                          // A department's positions are read each time it is clicked, with
                          // the departments as stored then (TreeView2_NodeClick).
                          .positionNodes = DeptPostTree::NoPositionNodes,
                          .positionText = DeptPostTree::PostNameHolder,
                          // The departments under a node are made when it is first opened.
                          .deferSubtrees = true};

    // While a new group is typed its number is open and "新增" reads "取消". While
    // something typed differs from the group shown (its fields, or List3's lines added or
    // removed and not saved), no key in the group list moves its selection; with nothing
    // typed the keys move it as clicks do, in add mode too.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}, .enabledWhileAdding = {"Text1"}, .lists = {"List1"}});
    record_ = EditedRecord::Of(List1);
    record_->Watch(this, {"Text1", "Text2", "Text3", "Text4"}, kFieldsPart);
    bindings_ = record_->WatchValue(
        [this] {
            QStringList codes;
            for (int i = 0; i < List3->count(); ++i) codes << List3->item(i)->data(kCodeRole).toString();
            return QVariant(codes);
        },
        kBindingsPart);

    // The group chosen in the list (a click with any button, the group shown read afresh,
    // or a key) is shown only once it has been read whole: a read that fails leaves the
    // screen on the group shown, its line selected again; the box shows the description
    // alone. While something is typed the list asks first; while a new group is typed a
    // line chosen is only marked (see ChooseRow).
    record_->SetFollower([this](const QModelIndex& index) {
        Guarded(ErrorBox{ErrorStyle::Text}, [&] { ChooseRow(index.row()); });
    });
    record_->SetPicking([this](const QModelIndex&) { return addMode_.On(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Unload(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command8", [this] { Command8_Click(); });
    OnEvent(Text5, &QLineEdit::returnPressed, errorBox, [this] { Command8_Click(); });
    OnEvent(TreeView2, &TreeView::NodeClick, errorBox, [this](QTreeWidgetItem* node) { TreeView2_NodeClick(node); });
    OnEvent(TreeView2, &QTreeWidget::itemDoubleClicked, errorBox, [this] { Command5_Click(); });
    connect(TreeView1, &TreeView::NodeCheck, this, &frmRole::TreeView1_NodeCheck);
    connect(TreeView1, &TreeView::BeforeLabelEdit, this, &frmRole::TreeView1_BeforeLabelEdit);
    connect(TreeView1, &TreeView::AfterLabelEdit, this, &frmRole::TreeView1_AfterLabelEdit);
}

// ---- load and layout ----

// Everything the screen shows is read before it opens: a read that fails keeps it
// closed, and one box says why.
void frmRole::Form_Load() {
    CentreForm(this);
    const QList<RoleData::ModuleRow> modules = RoleData::LoadModules();
    const QList<RoleData::GroupRow> groups = RoleData::LoadGroups();
    QList<DeptPostData::DepartmentEntry> departments =
        DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order);
    BuildModuleTree(modules);
    StatusBar2->SetPanelText(2, QStringLiteral(" ") + CurrentDeptName);
    StatusBar2->SetPanelText(4, QStringLiteral(" ") + CurrentPostName);
    LoadGroups(groups);
    ReloadDepartments(std::move(departments));
    // No group is shown: nothing typed into the fields could be saved.
    record_->ShowNone();
    // Coming back to the screen, the department tree shows the departments as stored then.
    OnReturn([this] { PositionsAtClick::ReadDepartments(deptTree_); });
}

void frmRole::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    Form_Resize();
}

void frmRole::Form_Resize() {
    if (!StatusBar2) return;
    const int W = Tw(width());
    const int H = Tw(height());
    // The status bar keeps itself along the bottom edge; the rest fills the space above it.
    const int sbh = StatusBar2->height();
    const int sb = Tw(sbh);
    auto height = [](QWidget* w) { return Tw(w->height()); };
    auto top = [](QWidget* w) { return Tw(w->y()); };
    auto setHeight = [](QWidget* w, int h) { if (h >= 0) w->resize(w->width(), TwipsToPx(h)); };
    auto setTop = [](QWidget* w, int t) { if (t >= 0) w->move(w->x(), TwipsToPx(t)); };

    Frame1->move(0, 0);
    Frame1->resize(TwipsToPx(kFrame1Width), Frame1->height());
    List1->setGeometry(TwipsToPx(120), TwipsToPx(240), TwipsToPx(kFrame1Width - 240), List1->height());
    Picture1->setGeometry(TwipsToPx(120), Picture1->y(), TwipsToPx(kFrame1Width - 240), TwipsToPx(kPicture1Height));
    Place(Label5, {kFrame1Width + 60, 0, 2000, 240});
    TreeView1->move(TwipsToPx(kFrame1Width), TwipsToPx(240));
    Frame2->resize(TwipsToPx(kFrame2Width), Frame2->height());
    List3->setGeometry(TwipsToPx(120), List3->y(), TwipsToPx(kFrame2Width - 240), List3->height());
    Picture2->setGeometry(TwipsToPx(120), Picture2->y(), TwipsToPx(kFrame2Width - 240), TwipsToPx(kPicture2Height));

    // Each step is skipped when its value would be negative.
    setHeight(Frame1, H - sb - 40);
    setHeight(List1, height(Frame1) - height(Picture1) - 200);
    setTop(Picture1, top(List1) + height(List1));
    setHeight(TreeView1, H - sb - 240);
    if (const int w = W - kFrame1Width - kFrame2Width; w >= 0) TreeView1->resize(TwipsToPx(w), TreeView1->height());
    Frame2->move(TreeView1->x() + TreeView1->width(), 0);
    setHeight(Frame2, height(Frame1));
    setTop(List3, top(TreeView2) + height(TreeView2) + 15);
    setHeight(List3, height(Frame2) - top(List3) - height(Picture2) - 50);
    setTop(Picture2, top(List3) + height(List3) + 20);
}

// ---- helpers ----

int frmRole::SelectedRow() const {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return -1;
    const int row = List1->row(selected.first());
    return row < GroupIds.size() ? row : -1;
}

int frmRole::ShownRow() const {
    const QModelIndex shown = record_->Shown();
    return shown.isValid() && shown.row() < GroupIds.size() ? shown.row() : -1;
}

QString frmRole::SelectedGroupId() const {
    const int row = SelectedRow();
    return row < 0 ? QString() : GroupIds[row];
}

// Grants and bindings are written only for the group shown, and never in add mode,
// where the fields hold the group being entered.
bool frmRole::GroupReadyForWrites(const QString& action) {
    if (addMode_.On()) {
        MsgBox(QStringLiteral("现在正处于新增模式不能") + action, vbInformation, QStringLiteral("提示"));
        return false;
    }
    if (ShownRow() < 0) {
        MsgBox(QStringLiteral("请先选择组策略"), vbInformation, QStringLiteral("提示"));
        return false;
    }
    return true;
}

// ---- groups ----

void frmRole::LoadGroups(const QList<RoleData::GroupRow>& groups) {
    const QSignalBlocker quiet(List1);
    List1->clear();
    GroupIds.clear();
    for (const RoleData::GroupRow& g : groups) {
        auto* item = new QListWidgetItem(g.groupId + ' ' + g.groupName);
        item->setData(kUniqueIdRole, g.uniqueId);
        List1->addItem(item);
        GroupIds << g.groupId;
    }
    // Lines of one line each take the height of the first for all, so that the list is not
    // measured line by line; a group whose number or name holds a line break keeps its lines.
    const auto oneLine = [](const QString& s) { return !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')); };
    List1->setUniformItemSizes(std::all_of(groups.cbegin(), groups.cend(), [&](const RoleData::GroupRow& g) {
        return oneLine(g.groupId) && oneLine(g.groupName);
    }));
    List1->setCurrentRow(-1, QItemSelectionModel::Clear);
}

void frmRole::ChooseRow(int row) {
    if (row < 0 || row >= GroupIds.size()) return;
    // While a new group is being typed, picking a line only moves the selection: the
    // typed fields stay, and the picked group is shown when the add is cancelled.
    if (addMode_.On()) {
        List1->setCurrentRow(row);
        return;
    }
    // The group shown chosen again is read afresh (after a save refused because another
    // administrator changed the group, this shows what is stored now); so are the
    // departments of the tree its positions are picked from.
    const RoleData::GroupShown shown = ReadGroup(row);
    PositionsAtClick::ReadDepartments(deptTree_);
    ShowGroup(row, shown);
}

RoleData::GroupShown frmRole::ReadGroup(int row) const {
    // The pointer is back to normal when the read ends, whether or not it failed.
    const struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    return RoleData::ReadGroupShown(List1->item(row)->data(kUniqueIdRole).toLongLong(), GroupIds[row]);
}

void frmRole::ShowGroup(int row, const RoleData::GroupShown& shown) {
    groupRead_ = shown.group;
    if (const auto& g = shown.group) {
        Text1->setText(g->groupId);
        Text2->setText(g->groupName);
        Text3->setPlainText(g->memo);
        Text4->setText(RoleData::LevelShown(g->fileLevel));
    }
    Text1->setEnabled(false);
    TreeView1->setEnabled(true);
    TreeView2->setEnabled(true);
    ClearTicks();
    权限(shown.grants);
    对应岗位(shown.positions);
    record_->Show(List1->model()->index(row, 0));
    List1->setCurrentRow(row);
}

// Leaves add mode and shows the selected group again: read first, so that a read that
// fails keeps the new group being typed.
void frmRole::LeaveAddMode() {
    const int row = SelectedRow();
    std::optional<RoleData::GroupShown> shown;
    if (row >= 0) shown = ReadGroup(row);
    addMode_.Set(false);
    if (shown) ShowGroup(row, *shown);
    else record_->ShowNone();
}

void frmRole::Command1_Click() {
    if (addMode_.On()) {
        LeaveAddMode();
        return;
    }
    // The fields are emptied for the new group: what was typed is dropped only after the
    // question.
    if (!record_->MayDrop()) return;
    addMode_.Set(true);
    Text1->clear();
    Text1->setFocus();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    ClearTicks();
}

void frmRole::Command2_Click() {
    const bool adding = addMode_.On();
    const int row = ShownRow();
    if (!adding && row < 0) {
        MsgBox(QStringLiteral("请先选择组策略"), vbInformation, QStringLiteral("提示"));
        return;
    }
    const RoleData::GroupInput in{Text1->text(), Text2->text(), Text3->toPlainText(), Text4->text()};
    const RoleData::GroupCheck check = RoleData::CheckGroup(in, adding, adding ? QString() : GroupIds[row]);
    if (check != RoleData::GroupCheck::Ok) {
        MsgBox(RoleData::CheckMessage(check), vbInformation, QStringLiteral("提示"));
        switch (check) {
        case RoleData::GroupCheck::EmptyNumber:
        case RoleData::GroupCheck::NumberTooLong:
        case RoleData::GroupCheck::NumberTaken:
            if (Text1->isEnabled()) Text1->setFocus();
            break;
        case RoleData::GroupCheck::EmptyName:
        case RoleData::GroupCheck::NameTaken: Text2->setFocus(); break;
        case RoleData::GroupCheck::EmptyFileLevel:
        case RoleData::GroupCheck::FileLevelOutOfRange: Text4->setFocus(); break;
        case RoleData::GroupCheck::Ok: break;
        }
        return;
    }
    if (adding) {
        // The group selected is shown again after the add: it is read before the write,
        // so that nothing is left to fail once the group is stored.
        const int selected = SelectedRow();
        std::optional<RoleData::GroupShown> again;
        if (selected >= 0) again = ReadGroup(selected);
        RoleData::GroupCheck taken = RoleData::GroupCheck::Ok;
        const qint64 uniqueId = RoleData::InsertGroup(in, &taken);
        if (!uniqueId) {
            // Another administrator took the number or the name meanwhile.
            MsgBox(RoleData::CheckMessage(taken), vbInformation, QStringLiteral("提示"));
            (taken == RoleData::GroupCheck::NumberTaken ? static_cast<QWidget*>(Text1) : Text2)->setFocus();
            return;
        }
        auto* item = new QListWidgetItem(in.number.trimmed() + ' ' + in.name.trimmed());
        item->setData(kUniqueIdRole, uniqueId);
        {
            const QSignalBlocker quiet(List1);
            List1->addItem(item);
        }
        GroupIds << in.number.trimmed();
        addMode_.Set(false);
        if (again) {
            ShowGroup(selected, *again);
        } else {
            // No group chosen: the boxes keep the group stored, unmarked, and what is typed
            // over it counts as typed; the list marks no line, so that ↓ goes to the first.
            List1->setCurrentRow(-1);
            record_->ClearTyped();
        }
    } else {
        // Only the fields the user changed are written, over what the window read.
        const RoleData::GroupSave saved =
            groupRead_ ? RoleData::UpdateGroup(*groupRead_, in) : RoleData::GroupSave::Gone;
        switch (saved) {
        case RoleData::GroupSave::Gone:
            GroupGone(QStringLiteral("修改失败，该组策略已不存在"));
            return;
        case RoleData::GroupSave::ChangedMeanwhile:
            // Nothing written; the typing stays. Clicking the line again shows what is stored.
            SayChangedMeanwhile();
            return;
        case RoleData::GroupSave::NameTaken:
            MsgBox(RoleData::CheckMessage(RoleData::GroupCheck::NameTaken), vbInformation, QStringLiteral("提示"));
            Text2->setFocus();
            return;
        case RoleData::GroupSave::Saved:
        case RoleData::GroupSave::Unchanged: break;
        }
        groupRead_ = RoleData::AfterSave(*groupRead_, in);
        List1->item(row)->setText(GroupIds[row] + ' ' + groupRead_->groupName);
        record_->ClearTyped(kFieldsPart);
        MsgBox(QStringLiteral("修改成功"), vbInformation, QStringLiteral("提示"));
    }
}

// Nothing was written under the group shown: another administrator deleted it. The
// group list is read again (the group's line goes); the fields and List3 keep what was
// typed, and nothing is shown that 确定, a tick or 保存 could act on.
void frmRole::GroupGone(const QString& message) {
    if (message.isEmpty()) SayChangedMeanwhile();
    else MsgBox(message, vbInformation, QStringLiteral("提示"));
    const QList<RoleData::GroupRow> groups = RoleData::LoadGroups();
    LoadGroups(groups);
    groupRead_.reset();
    ClearTicks();
}

void frmRole::Command3_Click() {
    if (addMode_.On()) {
        MsgBox(QStringLiteral("现在正处于新增模式不能删除"), vbInformation, QStringLiteral("提示"));
        return;
    }
    const int row = ShownRow();
    if (row < 0) {
        MsgBox(QStringLiteral("请先选择要删除的组策略"), vbInformation, QStringLiteral("提示"));
        return;
    }
    if (TreeView1->topLevelItemCount() == 0) {
        MsgBox(QStringLiteral("没有可供删除的物品类别"), vbInformation, QStringLiteral("提示"));
        return;
    }
    if (MsgBox(QStringLiteral("是否需要删除组策略：") + Text2->text(), vbYesNo + vbQuestion, QStringLiteral("提示")) != vbYes)
        return;
    // The group shown, as the window read it: one another deleted meanwhile, also one whose
    // number another gave to a new group since, is said; one another changed is refused.
    const RoleData::GroupDelete deleted = groupRead_ ? RoleData::DeleteGroup(*groupRead_) : RoleData::GroupDelete::Gone;
    if (deleted == RoleData::GroupDelete::Gone) {
        GroupGone(QStringLiteral("删除失败，该组策略已不存在"));
        return;
    }
    if (deleted == RoleData::GroupDelete::ChangedMeanwhile) {
        GroupGone(QString());
        return;
    }
    groupRead_.reset();
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    {
        const QSignalBlocker quiet(List1);
        delete List1->takeItem(row);
        GroupIds.removeAt(row);
        List1->clearSelection();
        List1->setCurrentRow(-1, QItemSelectionModel::Clear);
    }
    ClearTicks();
    record_->ShowNone();
}

// ---- bound positions ----

void frmRole::ReloadDepartments(QList<DeptPostData::DepartmentEntry> departments) {
    TreeView2->ClearNodes();
    deptTree_->Refresh(std::move(departments));
    if (TreeView2->topLevelItemCount() > 0) TreeView2->SelectNode(TreeView2->topLevelItem(0));
}

// The department clicked shows its positions as stored now, under the departments as
// stored now.
void frmRole::添加岗位信息(const QString& departmentKey) { PositionsAtClick::Read(deptTree_, departmentKey); }

void frmRole::TreeView2_NodeClick(QTreeWidgetItem* node) {
    if (node && DeptPostTree::IsDepartment(node)) 添加岗位信息(TreeView::Key(node));
}

void frmRole::对应岗位(const QList<RoleData::BoundPosition>& positions) {
    List3->clear();
    boundRead_.clear();
    for (const RoleData::BoundPosition& p : positions) {
        boundRead_ << p.postCode;
        auto* item = new QListWidgetItem(RoleData::BoundLine(p.postCode + ' ' + p.postName, p.deptCode + ' ' + p.deptName, p.holder));
        item->setData(kCodeRole, p.postCode);
        item->setData(kHolderRole, p.holder);
        List3->addItem(item);
    }
}

void frmRole::Command5_Click() {
    QTreeWidgetItem* node = TreeView2->SelectedItem();
    if (!node || !DeptPostTree::IsPosition(node)) return;
    const QString code = TreeView::Key(node).mid(1);
    for (int i = 0; i < List3->count(); ++i)
        if (List3->item(i)->data(kCodeRole).toString() == code) return;
    // The line takes the position's own name and holder (a name may hold blanks, so
    // the node's text cannot be split back into the two); a position removed since
    // the tree was read, or ended with its department, is not added: said, and the
    // department's positions read again.
    const std::optional<RoleData::PositionLine> position = RoleData::PositionForLine(code);
    if (!position) {
        const QString deptKey = node->parent() ? TreeView::Key(node->parent()) : QString();
        MsgBox(QStringLiteral("添加失败，岗位【") + code + QLatin1Char(' ') + node->text(0).section(QLatin1Char(' '), 0, 0) +
                   QStringLiteral("】已终止或已不存在"),
               vbInformation, QStringLiteral("提示"));
        if (!deptKey.isEmpty()) 添加岗位信息(deptKey);
        return;
    }
    const QString dept = node->parent() ? node->parent()->text(0).trimmed() : QString();
    auto* item = new QListWidgetItem(RoleData::BoundLine(code + ' ' + position->postName, dept, position->holder));
    item->setData(kCodeRole, code);
    item->setData(kHolderRole, position->holder);
    record_->UserChanges(bindings_, [&] { List3->addItem(item); });
}

void frmRole::Command6_Click() {
    const int row = List3->currentRow();
    if (row < 0 || !List3->item(row)->isSelected()) return;
    record_->UserChanges(bindings_, [&] { delete List3->takeItem(row); });
}

void frmRole::Command7_Click() {
    if (!GroupReadyForWrites(QStringLiteral("保存对应岗位"))) return;
    QStringList codes;
    for (int i = 0; i < List3->count(); ++i) codes << List3->item(i)->data(kCodeRole).toString();
    // What the user added and removed is written; a binding another administrator made or
    // removed meanwhile is left as it is.
    QStringList gone;
    switch (RoleData::SaveBoundPositions(GroupIds[ShownRow()], boundRead_, codes, &gone)) {
    case RoleData::UnderGroup::GroupGone:
        GroupGone(QStringLiteral("保存失败，该组策略已不存在"));
        return;
    case RoleData::UnderGroup::PositionGone: {
        // Nothing written; the lines stay as typed, and the tree shows the departments as
        // stored now.
        QStringList lines;
        for (const QString& code : gone)
            for (int i = 0; i < List3->count(); ++i)
                if (List3->item(i)->data(kCodeRole).toString() == code) {
                    lines << QStringLiteral("保存失败，岗位【") + List3->item(i)->text().section(QLatin1Char(' '), 0, 1) +
                                 QStringLiteral("】已终止或已不存在");
                    break;
                }
        MsgBox(lines.join(QLatin1Char('\n')), vbInformation, QStringLiteral("提示"));
        // The departments of the positions refused show their positions as stored now.
        QStringList departments;
        for (const QString& code : gone)
            if (QTreeWidgetItem* node = TreeView2->MadeNode(DeptPostTree::PositionKey(code)); node && node->parent())
                if (!departments.contains(TreeView::Key(node->parent()))) departments << TreeView::Key(node->parent());
        if (departments.isEmpty()) PositionsAtClick::ReadDepartments(deptTree_);
        for (const QString& key : departments) 添加岗位信息(key);
        return;
    }
    case RoleData::UnderGroup::Written:
    case RoleData::UnderGroup::NodeGone: break;
    }
    boundRead_ = codes;
    record_->ClearTyped(kBindingsPart);
}

void frmRole::Command8_Click() {
    const QString wanted = Text5->text().trimmed();
    for (int i = 0; i < List3->count(); ++i) {
        QListWidgetItem* item = List3->item(i);
        const QString holder = item->data(kHolderRole).toString();
        if ((holder.isEmpty() ? item->text() : holder) == wanted) {
            List3->setCurrentRow(i);
            return;
        }
    }
}

// ---- module and menu tree ----

QTreeWidgetItem* frmRole::AddModuleNode(QTreeWidgetItem* parent, const ModuleEntry& entry) {
    QTreeWidgetItem* node = TreeView1->AddNode(parent, ModuleKey(entry.uniqueId), entry.moduleId);
    if (!node) return nullptr;
    if (!entry.superior.isEmpty()) TreeView::SetTag(node, entry.superior);
    ModuleEntries.insert(node, entry);
    moduleNodes_ << node;
    return node;
}

void frmRole::BuildModuleTree(const QList<RoleData::ModuleRow>& rows) {
    TreeView1->ClearNodes();
    ModuleEntries.clear();
    moduleNodes_.clear();
    const QList<int> parents = RoleData::ModuleParents(rows);
    const int n = int(rows.size());
    // The children of each row in the order of the rows (first child, next sibling);
    // rows without a parent stand at the top in that order.
    std::vector<int> firstChild(size_t(n), -1), nextSibling(size_t(n), -1);
    for (int i = n - 1; i >= 0; --i) {
        if (parents[i] < 0) continue;
        nextSibling[size_t(i)] = firstChild[size_t(parents[i])];
        firstChild[size_t(parents[i])] = i;
    }
    // Each node is made under its parent, a parent before its children, and the whole
    // tree is shown in one step.
    std::vector<QTreeWidgetItem*> nodes(size_t(n), nullptr);
    {
        TreeView::Batch batch(TreeView1);
        const auto add = [&](const auto& self, int i, QTreeWidgetItem* parent) -> void {
            const RoleData::ModuleRow& r = rows[i];
            QTreeWidgetItem* node = batch.Add(parent, ModuleKey(r.uniqueId), r.moduleId);
            nodes[size_t(i)] = node;
            if (node) {
                if (!r.superior.isEmpty()) TreeView::SetTag(node, r.superior);
                if (r.isModule) node->setBackground(0, kModuleColour);
            }
            for (int c = firstChild[size_t(i)]; c >= 0; c = nextSibling[size_t(c)]) self(self, c, node);
        };
        for (int i = 0; i < n; ++i)
            if (parents[i] < 0) add(add, i, nullptr);
    }
    // The entries keep the order of the rows: a grant ticks the first node of its name.
    ModuleEntries.reserve(n);
    moduleNodes_.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (!nodes[size_t(i)]) continue;
        const RoleData::ModuleRow& r = rows[i];
        ModuleEntries.insert(nodes[size_t(i)], {r.uniqueId, r.name, r.moduleId, r.memo, r.superior});
        moduleNodes_ << nodes[size_t(i)];
    }
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) TreeView1->topLevelItem(i)->setExpanded(true);
}

void frmRole::SetTick(QTreeWidgetItem* node, bool on) {
    TreeView1->SetChecked(node, on);
    ModuleEntries[node].ticked = on;
}

void frmRole::ClearTicks() {
    // Only the ticked nodes change.
    for (QTreeWidgetItem* node : std::as_const(moduleNodes_)) {
        const auto entry = ModuleEntries.constFind(node);
        if (TreeView::Checked(node) || (entry != ModuleEntries.constEnd() && entry->ticked)) SetTick(node, false);
    }
}

void frmRole::权限(const QList<RoleData::Grant>& grants) {
    // A grant ticks the first node, in the order the nodes were added, whose name is
    // the grant's form name and which is a top-level node or hangs under a node of the
    // grant's program.
    QHash<QString, QList<QTreeWidgetItem*>> byName;
    for (QTreeWidgetItem* node : std::as_const(moduleNodes_)) byName[ModuleEntries[node].name] << node;
    for (const RoleData::Grant& g : grants) {
        for (QTreeWidgetItem* node : byName.value(g.formName)) {
            QTreeWidgetItem* parent = node->parent();
            if (!parent || ModuleEntries.value(parent).memo == g.memo) {
                SetTick(node, g.granted);
                break;
            }
        }
    }
}

void frmRole::TreeView1_NodeCheck(QTreeWidgetItem* node) {
    if (!node || !ModuleEntries.contains(node)) return;
    const bool ticked = TreeView::Checked(node);
    // The tree reports every change of a node; only a changed tick counts here.
    if (ticked == ModuleEntries[node].ticked) return;
    if (!GroupReadyForWrites(QStringLiteral("设置权限"))) {
        SetTick(node, !ticked);
        return;
    }
    const ModuleEntry& e = ModuleEntries[node];
    // A tick that cannot be stored is taken back; the box shows the description alone.
    RoleData::UnderGroup saved = RoleData::UnderGroup::GroupGone;
    if (!Guarded({ErrorStyle::Text},
                 [&] { saved = RoleData::SaveGroupPrivilege(GroupIds[ShownRow()], e.uniqueId, e.name, e.memo, ticked); })) {
        SetTick(node, !ticked);
    } else if (saved == RoleData::UnderGroup::GroupGone) {
        SetTick(node, !ticked);
        Guarded({ErrorStyle::Text}, [&] { GroupGone(QStringLiteral("设置失败，该组策略已不存在")); });
    } else if (saved == RoleData::UnderGroup::NodeGone) {
        // The item was deleted (or renamed) by another meanwhile: no grant is written for it;
        // said, and the tree is read again as stored, with the group's grants.
        SetTick(node, !ticked);
        MsgBox(QStringLiteral("设置失败，该菜单项已不存在"), vbInformation);
        RunLater(this, [this] { Guarded({ErrorStyle::Text}, [this] { ReadModuleTree(); }); });
    } else {
        ModuleEntries[node].ticked = ticked;
    }
}

bool frmRole::ShowsLabel(const QString& label, const QString* program) const {
    for (QTreeWidgetItem* node : moduleNodes_)
        if (node->text(0) == label && (!program || ModuleEntries[node].memo == *program)) return true;
    return false;
}

void frmRole::ReadModuleTree() {
    const QList<RoleData::ModuleRow> rows = RoleData::LoadModules();
    const int shown = ShownRow();
    const QList<RoleData::Grant> grants =
        addMode_.On() || shown < 0 ? QList<RoleData::Grant>() : RoleData::GroupGrants(GroupIds[shown]);
    BuildModuleTree(rows);
    权限(grants);
}

void frmRole::TreeView1_BeforeLabelEdit(QTreeWidgetItem*, bool& cancel) {
    if (MsgBox(QStringLiteral("是否要更改菜单名称？"), vbYesNo) != vbYes) cancel = true;
}

void frmRole::TreeView1_AfterLabelEdit(QTreeWidgetItem* node, const QString& newText, bool& cancel) {
    if (!node || !ModuleEntries.contains(node)) {
        cancel = true;
        return;
    }
    ModuleEntry entry = ModuleEntries[node];
    if (newText.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("菜单名称不能为空"));
        cancel = true;
        return;
    }
    // A module's label is unique in the whole tree, a menu item's within its program, as
    // stored; the rename checks it again as it is written.
    const bool isModule = !node->parent() && entry.superior.isEmpty();
    bool taken = false;
    if (!Guarded({ErrorStyle::Text}, [&] {
            taken = RoleData::LabelTaken(newText, isModule ? std::nullopt : std::optional(entry.memo), entry.uniqueId);
        })) {
        cancel = true;
        return;
    }
    if (taken) {
        MsgBox(newText + QStringLiteral(" 重复，请核对"));
        cancel = true;
        return;
    }
    if (MsgBox(QStringLiteral("是否把菜单名称改成") + newText + QStringLiteral("名称？"), vbYesNo) != vbYes) {
        cancel = true;
        return;
    }
    // The rename goes over the node as the tree read it: renamed by another meanwhile, it
    // is refused (the node keeps the label read); gone, it is said.
    RoleData::NodeChange renamed = RoleData::NodeChange::Gone;
    if (!Guarded({ErrorStyle::Text}, [&] {
            renamed = RoleData::RenameModuleNode(entry.uniqueId, entry.moduleId, entry.name, entry.memo, newText);
        })) {
        cancel = true;
        return;
    }
    if (renamed == RoleData::NodeChange::LabelTaken) {
        MsgBox(newText + QStringLiteral(" 重复，请核对"));
        cancel = true;
        return;
    }
    if (renamed != RoleData::NodeChange::Done) {
        if (renamed == RoleData::NodeChange::ChangedMeanwhile) SayChangedMeanwhile();
        else MsgBox(QStringLiteral("修改失败，该菜单项已不存在"), vbInformation);
        cancel = true;
        // The tree is read again as stored once the label edit has ended: the edit still
        // holds its node now.
        RunLater(this, [this] { Guarded({ErrorStyle::Text}, [this] { ReadModuleTree(); }); });
        return;
    }
    // The rows below now name the new label; keep the entries in step.
    for (QTreeWidgetItem* other : std::as_const(moduleNodes_)) {
        ModuleEntry& o = ModuleEntries[other];
        if (other != node && o.superior == entry.moduleId && o.memo == entry.memo) {
            o.superior = newText;
            TreeView::SetTag(other, newText);
        }
    }
    ModuleEntry& stored = ModuleEntries[node];
    stored.name = newText;
    stored.moduleId = newText;
}

bool frmRole::eventFilter(QObject* watched, QEvent* e) {
    if (watched == TreeView1->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        TreeView1_MouseUp();
        return true;
    }
    return Form::eventFilter(watched, e);
}

void frmRole::TreeView1_MouseUp() {
    QTreeWidgetItem* node = TreeView1->SelectedItem();
    if (node && !ModuleEntries.contains(node)) node = nullptr;
    Guard([&] {
        if (MsgBox(QStringLiteral("是否要添加模块或菜单项？"), vbYesNo) != vbYes) {
            if (!node) return;
            const QString label = node->text(0);
            if (MsgBox(QStringLiteral("是否要删除“") + label + QStringLiteral("”项？"), vbYesNo) != vbYes) return;
            // Only the node as the tree read it is deleted, and only while no menu item hangs
            // under it as stored (one another added meanwhile included).
            const ModuleEntry e = ModuleEntries[node];
            switch (RoleData::DeleteModuleNode(e.uniqueId, e.name, e.memo)) {
            case RoleData::NodeChange::HasChildren:
                MsgBox(QStringLiteral("“") + label + QStringLiteral("”有下级菜单项，不能删除"));
                // Items another administrator added under it show.
                if (node->childCount() == 0) ReadModuleTree();
                return;
            case RoleData::NodeChange::ChangedMeanwhile:
                SayChangedMeanwhile();
                ReadModuleTree();
                return;
            case RoleData::NodeChange::Gone:
                MsgBox(QStringLiteral("删除失败，该菜单项已不存在"), vbInformation);
                ReadModuleTree();
                return;
            case RoleData::NodeChange::Done:
            case RoleData::NodeChange::LabelTaken: break;
            }
            // The tree is read again with the grants of the group shown. Until it can be,
            // the tree stands as it was without the node deleted.
            const bool again = GuardedAfterWrite({ErrorStyle::Text}, QStringLiteral("“") + label + QStringLiteral("”项已删除。"),
                                                 [&] { ReadModuleTree(); });
            if (!again) {
                ModuleEntries.remove(node);
                moduleNodes_.removeAll(node);
                TreeView1->Remove(node);
            }
            return;
        }
        // The labels are checked as stored, within the add; a label taken by a node the
        // window does not show yet (another administrator's) shows it.
        if (MsgBox(QStringLiteral("是否要添加模块？"), vbYesNo) == vbYes) {
            const QString answer = InputBox(QStringLiteral("请输入模块名称"), QStringLiteral("模块编辑"));
            if (answer.trimmed().isEmpty()) return;
            const RoleData::NodeAdded added = RoleData::AddModule(answer);
            if (added.change != RoleData::NodeChange::Done) {
                MsgBox(answer + QStringLiteral(" 重复，请核对"));
                if (!ShowsLabel(answer, nullptr)) ReadModuleTree();
                return;
            }
            AddModuleNode(nullptr, {added.uniqueId, answer, answer, answer, QString()});
            return;
        }
        if (!node) return;
        const QString answer = InputBox(QStringLiteral("请输入下级菜单项名称"), QStringLiteral("菜单名称编辑"));
        if (answer.trimmed().isEmpty()) return;
        const ModuleEntry parent = ModuleEntries[node];
        const RoleData::NodeAdded added = RoleData::AddMenuItem(answer, parent.uniqueId);
        switch (added.change) {
        case RoleData::NodeChange::Gone:
            MsgBox(QStringLiteral("添加失败，该菜单项已不存在"), vbInformation);
            ReadModuleTree();
            return;
        case RoleData::NodeChange::ChangedMeanwhile:
            // Nothing written: the node added under was changed by another meanwhile.
            SayChangedMeanwhile();
            ReadModuleTree();
            return;
        case RoleData::NodeChange::LabelTaken:
        case RoleData::NodeChange::HasChildren:
            MsgBox(answer + QStringLiteral(" 重复，请核对"));
            if (!ShowsLabel(answer, &parent.memo)) ReadModuleTree();
            return;
        case RoleData::NodeChange::Done: break;
        }
        AddModuleNode(node, {added.uniqueId, answer, answer, parent.memo, added.superior});
        node->setExpanded(true);
    });
}
