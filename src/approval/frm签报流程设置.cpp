#include "approval/frm签报流程设置.h"

#include "common/DeptPostTree.h"
#include "common/BlankDateBox.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

REGISTER_SCREEN(frm签报流程设置, ScreenKind::Child);

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kFlowGone = QStringLiteral("该流程已不存在");
const QString kNodeGone = QStringLiteral("该流转节点已不存在");
const QString kDeleteRefused = QStringLiteral("该记录已被其他用户修改，本次删除没有执行。");
const QString kDepartmentGone = QStringLiteral("所选部门已不存在或已终止，请重新选择部门！");
const QString kPositionGone = QStringLiteral("所选岗位已不存在或已终止，请重新选择岗位！");
const QString kCategoryGone = QStringLiteral("所选部门类别已不存在或已终止，请重新选择部门类别！");
constexpr int kIdColumn = 5;

QString DateText(const QDate& d) { return d.isValid() ? d.toString(kDateFormat) : QString(); }


// Code-name text: the code is the text before the first blank, the name what follows it.
QString CodePart(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}
QString NamePart(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.mid(blank + 1);
}

QString PositionEntry(const SignOffData::Position& p) {
    QString text = p.deptName.trimmed() + QLatin1Char(' ') + p.postName.trimmed() + QLatin1Char(' ');
    if (!p.holder.isEmpty()) text += QLatin1Char('[') + p.holder + QLatin1Char(']');
    return text;
}
QString NodeEntry(const SignOffData::Node& n) {
    QString text = n.deptName + QLatin1Char(' ') + n.postName;
    if (!n.holder.isEmpty()) text += QStringLiteral(" [") + n.holder + QLatin1Char(']');
    return text;
}

const QStringList kHeaders = {QStringLiteral("序"), QStringLiteral("流程代号及名称     "), QStringLiteral("部门类别              "),
                              QStringLiteral("设置日期     "), QStringLiteral("终止日期     "), QString()};
}

frm签报流程设置::frm签报流程设置() {
    setWindowTitle(QStringLiteral("签报流程设置"));
    SetClientSize(this, 10980, 8115, true);
    Build(this, {
        {"Frame1", Kind::Frame, "", {60, 0, 10860, 7290}},
        {"MSFlexGrid1", Kind::Grid, "", {60, 150, 10755, 1755}, {.parent = "Frame1"}},
        {"Frame2", Kind::Frame, "流转节点设置", {60, 1980, 7665, 5145}, {.parent = "Frame1", .disabled = true}},
        {"Label3(0)", Kind::Label, "职能部门及岗位", {120, 260, 3000, 255}, {.parent = "Frame2"}},
        {"TreeView1", Kind::Tree, "", {120, 520, 3240, 2760}, {.parent = "Frame2"}},
        {"List1", Kind::List, "", {120, 3360, 3240, 1650}, {.parent = "Frame2"}},
        {"Command1", Kind::Button, "→", {3480, 1200, 600, 375}, {.parent = "Frame2"}},
        {"Command2", Kind::Button, "←", {3480, 1700, 600, 375}, {.parent = "Frame2"}},
        {"Command3", Kind::Button, "↑", {3480, 2400, 600, 375}, {.parent = "Frame2"}},
        {"Command4", Kind::Button, "↓", {3480, 2900, 600, 375}, {.parent = "Frame2"}},
        {"Command10", Kind::Button, "OK", {3480, 3600, 600, 375}, {.parent = "Frame2", .disabled = true}},
        {"Label1", Kind::Label, "流转节点", {4200, 260, 3000, 255}, {.parent = "Frame2"}},
        {"List2", Kind::List, "", {4200, 520, 3345, 4490}, {.parent = "Frame2"}},
        {"Frame3", Kind::Frame, "", {7800, 1980, 3015, 1965}, {.parent = "Frame1"}},
        {"Label3(3)", Kind::Label, "流程代号", {120, 260, 900, 255}, {.parent = "Frame3"}},
        {"Text1", Kind::Text, "", {1020, 220, 1875, 300}, {.parent = "Frame3", .maxLength = 50}},
        {"Label3(4)", Kind::Label, "流程名称", {120, 640, 900, 255}, {.parent = "Frame3"}},
        {"Text2", Kind::Text, "", {1020, 600, 1875, 300}, {.parent = "Frame3", .maxLength = 200}},
        {"Label3(2)", Kind::Label, "部门类别", {120, 980, 900, 255}, {.parent = "Frame3"}},
        {"Combo2", Kind::Combo, "", {120, 1230, 2775, 300}, {.parent = "Frame3"}},
        {"Label3(5)", Kind::Label, "设置日期", {120, 1620, 900, 255}, {.parent = "Frame3"}},
        {"DTPicker1", Kind::Date, "", {1020, 1580, 1875, 300}, {.parent = "Frame3"}},
        {"Command7", Kind::Button, "新增", {8745, 4140, 1125, 345}, {.parent = "Frame1", .disabled = true}},
        {"Command6", Kind::Button, "存盘", {8745, 4605, 1125, 345}, {.parent = "Frame1", .disabled = true}},
        {"Command9", Kind::Button, "删除", {8745, 5070, 1125, 345}, {.parent = "Frame1", .disabled = true}},
        {"Command8", Kind::Button, "终止", {8745, 5535, 1125, 345}, {.parent = "Frame1", .disabled = true}},
        {"Label3(1)", Kind::Label, "终止日期", {7800, 6120, 900, 255}, {.parent = "Frame1"}},
        {"DTPicker2", Kind::Date, "", {8745, 6080, 1875, 300}, {.parent = "Frame1"}},
        {"Label2", Kind::Label, "签报类型", {180, 7440, 900, 255}},
        {"Combo1", Kind::Combo, "", {1080, 7400, 2400, 300}},
        {"Command5", Kind::Button, "关闭", {9735, 7380, 1125, 345}},
        {"StatusBar1", Kind::StatusBar, "", {0, 7800, 10980, 315}},
    });
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    Combo1 = Find<QComboBox>("Combo1");
    Combo2 = Find<QComboBox>("Combo2");
    Text1 = Find<QLineEdit>("Text1");
    Text2 = Find<QLineEdit>("Text2");
    DTPicker1 = Find<QDateEdit>("DTPicker1");
    // The set-up date box shows a flow's stored date, and its blank for a flow stored
    // without one, or with one no form of date reads: never another flow's date.
    setUpBox_ = new BlankDateBox(DTPicker1);
    DTPicker2 = Find<QDateEdit>("DTPicker2");
    Frame2 = Find<QGroupBox>("Frame2");
    Frame3 = Find<QGroupBox>("Frame3");
    TreeView1 = Find<TreeView>("TreeView1");
    List1 = Find<QListWidget>("List1");
    List2 = Find<QListWidget>("List2");

    Combo1->addItems({QStringLiteral("减免签报"), QStringLiteral("收费标准调整签报"), QStringLiteral("更名签报")});
    Combo1->setCurrentIndex(-1);

    // Six left-aligned columns; the header texts give the starting widths, the last
    // column holds the flow's ID and is not shown.
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeaders(kHeaders);
    grid_->setRows(1);
    const QFontMetrics fm(font());
    grid_->setColWidth(0, 450);
    for (int c = 1; c < kIdColumn; ++c) grid_->setColWidth(c, PxToTwips(fm.horizontalAdvance(kHeaders[c])) + 90);
    grid_->setColWidth(kIdColumn, 0);
    for (int c = 0; c < grid_->Cols(); ++c) {
        grid_->setColAlignment(c, flexAlignLeftCenter);
        grid_->setFixedAlignment(c, flexAlignLeftCenter);
    }

    deptTree_ = new DeptPostTree(TreeView1);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByDisplayPosition;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 1;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;

    errorBox = {ErrorStyle::Labelled, QString(), vbOKOnly};
    // While a new flow is typed the keys of the flow list stay on it.
    addMode_.Bind(this, {.captions = {{"Command7", "新增", "取消"}}, .lists = {"MSFlexGrid1"}});
    // What differs in the header from the flow shown is typed; so is an order of the
    // nodes, moved with ↑ / ↓, that is not their stored order (the node list's own keys
    // only choose a node, so they stay free). While either is typed, neither the keys of
    // the flow list nor those of the closed type box (whose choice lists other flows)
    // replace it; a type chosen from the open drop-down asks first.
    EditedRecord::Of(grid_)->Watch(this, {"Text1", "Text2", "Combo2"});
    setUpBox_->WatchIn(EditedRecord::Of(grid_), EditedRecord::kFirstPart);
    EditedRecord::Of(grid_)->Hold(Combo1);
    nodeOrder_ = new EditedRecord(List2, true);
    nodeOrderValue_ = nodeOrder_->WatchValue([this] { return ListedOrder() == storedOrder_; });
    nodeOrder_->Hold(grid_);
    nodeOrder_->Hold(Combo1);

    OnEvent(Combo1, &QComboBox::activated, errorBox, [this] { Combo1_Click(); });
    // The flow chosen in the list (a click with any button, the flow shown read afresh, or
    // a key) is shown in the boxes and the node panel; while the header or the nodes'
    // order is typed the list asks first.
    grid_->SetFollower([this](int r) { Guard([&] { ShowFlow(r); }); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command8", [this] { Command8_Click(); });
    OnClick("Command9", [this] { Command9_Click(); });
    OnClick("Command5", [this] { Unload(); });
    OnEvent(deptTree_, &DeptPostTree::NodeClick, errorBox, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Move(-1); });
    OnClick("Command4", [this] { Move(1); });
    OnClick("Command10", [this] { Command10_Click(); });
}

// The window opens only on the department tree and the category list read: a read that
// fails keeps it closed, and one box says why.
void frm签报流程设置::Form_Load() {
    EditedRecord::Of(grid_)->ShowNone();  // until a flow is shown or a new one begun
    CentreForm(this);
    LoadDepartments();
    部门类别类别();
    grid_->setRows(1);
    // Coming back to the screen, the department tree and the positions listed show what is
    // stored then.
    OnReturn([this] { ReadDepartmentsAgain(); });
}

void frm签报流程设置::部门类别类别() {
    const QList<SignOffData::Category> categories = SignOffData::LoadCategories();
    Combo2->clear();
    for (const SignOffData::Category& c : categories) Combo2->addItem(c.code + QLatin1Char(' ') + c.name);
    Combo2->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------------
// Flows

void frm签报流程设置::ClearNodeLists() {
    List1->clear();
    positions_.clear();
    List2->clear();
    nodes_.clear();
    storedOrder_.clear();
    nodeOrder_->ClearTyped();
}

QString frm签报流程设置::ShownCode() const {
    const int row = grid_->EditedRow();
    return row < 0 ? QString() : CodePart(grid_->TextMatrix(row, 1));
}

qint64 frm签报流程设置::ShownId() const {
    const int row = grid_->EditedRow();
    return row < 0 ? 0 : grid_->TextMatrix(row, kIdColumn).toLongLong();
}

QList<qint64> frm签报流程设置::ListedOrder() const {
    QList<qint64> ids;
    ids.reserve(List2->count());
    for (int i = 0; i < List2->count(); ++i) ids.append(List2->item(i)->data(Qt::UserRole).toLongLong());
    return ids;
}

// The editors after a flow has gone (terminated or deleted), with flows still listed:
// they show nothing that could be saved.
void frm签报流程设置::ResetEditors() {
    addMode_.Set(false);
    EditedRecord::Of(grid_)->ShowNone();
    SetEnabled(this, {"Command6", "Command8", "Command9"}, false);
    Text1->clear();
    Text2->clear();
    Combo2->setCurrentIndex(-1);
    setUpBox_->Show(QDate::currentDate());
    ClearNodeLists();
    Frame3->setEnabled(false);
    Frame2->setEnabled(false);
}

// Add mode: an empty header to be typed; the category list keeps its item when the
// mode starts because a type has no flows.
void frm签报流程设置::EnterAddMode(bool clearCategory) {
    grid_->ClearEditedRow();
    addMode_.Set(true);
    SetEnabled(this, {"Command7", "Command6"}, true);
    SetEnabled(this, {"Command8", "Command9"}, false);
    if (clearCategory) Combo2->setCurrentIndex(-1);
    Combo2->setEnabled(true);
    Text1->clear();
    Text2->clear();
    if (clearCategory) setUpBox_->Show(QDate::currentDate());
    Frame2->setEnabled(false);
    ClearNodeLists();
    Frame3->setEnabled(true);
    Text1->setReadOnly(false);
    Text1->setFocus();
}

// The width of each text column grows to its widest text (plus a margin); it never narrows.
void frm签报流程设置::WidenColumns(int row) {
    const QFontMetrics fm(font());
    for (int c = 1; c < kIdColumn; ++c) {
        const int wanted = PxToTwips(fm.horizontalAdvance(grid_->TextMatrix(row, c))) + 90;
        if (wanted > grid_->ColWidth(c)) grid_->setColWidth(c, wanted);
    }
}

void frm签报流程设置::WriteFlowRow(int row, const SignOffData::Flow& flow, const QString& categoryText) {
    grid_->setTextMatrix(row, 0, QString::number(row));
    grid_->setTextMatrix(row, 1, flow.code + QLatin1Char(' ') + flow.name);
    grid_->setTextMatrix(row, 2, categoryText);
    grid_->setTextMatrix(row, 3, DateText(flow.setUp));
    grid_->setTextMatrix(row, 4, DateText(flow.ended));
    grid_->setTextMatrix(row, kIdColumn, QString::number(flow.id));
    WidenColumns(row);
}

void frm签报流程设置::Combo1_Click() {
    // The type's flows are read before anything changes: a read that fails leaves the
    // screen as it was, the type box on the type listed before.
    QList<SignOffData::Flow> flows;
    if (Combo1->currentIndex() >= 0) flows = SignOffData::LoadFlows(Combo1->currentText());
    // Another listing replaces the flow being typed only when the administrator agrees;
    // otherwise the type listed before is chosen again and everything stays.
    if (!EditedRecord::MayDropAll({EditedRecord::Of(grid_), nodeOrder_})) {
        const QSignalBlocker quiet(Combo1);
        Combo1->setCurrentIndex(typeIndex_);
        return;
    }
    typeIndex_ = Combo1->currentIndex();
    addMode_.Set(false);
    EditedRecord::Of(grid_)->ShowNone();
    ClearNodeLists();
    Text1->clear();
    Text2->clear();
    Frame2->setEnabled(false);
    Frame3->setEnabled(false);
    SetEnabled(this, {"Command6", "Command8", "Command9"}, false);
    setUpBox_->Show(QDate::currentDate());
    DTPicker2->setDate(QDate::currentDate());
    if (typeIndex_ < 0) return;

    SetEnabled(this, {"Command7"}, true);
    FillFlowGrid(flows);
    if (flows.isEmpty()) EnterAddMode(false);
}

void frm签报流程设置::FillFlowGrid(const QList<SignOffData::Flow>& flows) {
    // A flow shows the category list's entry for its category code (the first one).
    QHash<QString, QString> categoryText;
    for (int i = Combo2->count() - 1; i >= 0; --i) categoryText.insert(CodePart(Combo2->itemText(i)), Combo2->itemText(i));
    listed_.clear();
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(flows.size()));
    for (int i = 0; i < flows.size(); ++i) {
        WriteFlowRow(i + 1, flows[i], categoryText.value(flows[i].category));
        listed_.insert(flows[i].id, flows[i]);
    }
    if (!flows.isEmpty()) grid_->setRow(grid_->Rows() - 1);
    grid_->setRedraw(true);
}

void frm签报流程设置::RelistFlows() {
    if (typeIndex_ < 0) return;
    const QList<SignOffData::Flow> flows = SignOffData::LoadFlows(Combo1->itemText(typeIndex_));
    const int shownRow = grid_->EditedRow();
    const qint64 shown = shownRow < 0 ? 0 : grid_->TextMatrix(shownRow, kIdColumn).toLongLong();
    const bool typed = EditedRecord::Of(grid_)->IsTyped();
    FillFlowGrid(flows);
    for (int r = 1; r < grid_->Rows() && shown != 0; ++r) {
        if (grid_->TextMatrix(r, kIdColumn).toLongLong() != shown) continue;
        if (typed) {
            grid_->MoveEditedRow(r);
        } else {
            Text2->setText(listed_.value(shown).name);
            setUpBox_->Show(listed_.value(shown).setUp);
            grid_->SetEditedRow(r);
        }
        return;
    }
    if (!typed) {
        ResetEditors();
        return;
    }
    // Gone, with the boxes as typed: nothing can be saved, ended or deleted from them.
    grid_->ClearEditedRow();
    SetEnabled(this, {"Command8", "Command9"}, false);
    ClearNodeLists();
    Frame2->setEnabled(false);
}

// The flow's nodes are read first: a read that fails leaves the screen as it was.
void frm签报流程设置::ShowFlow(int row) {
    if (row < grid_->FixedRows() || row >= grid_->Rows()) return;
    const QString codeName = grid_->TextMatrix(row, 1);
    const QList<SignOffData::Node> nodes = SignOffData::LoadNodes(CodePart(codeName));
    // The node panel offers the departments as stored now, not as the window opened on.
    QList<DeptPostData::DepartmentEntry> departments = ReadDepartments();

    deptTree_->Refresh(std::move(departments));
    addMode_.Set(false);
    SetEnabled(this, {"Command7", "Command6", "Command8", "Command9"}, true);
    Frame3->setEnabled(true);
    Text1->setReadOnly(true);
    Text1->setText(CodePart(codeName));
    Text2->setText(NamePart(codeName));
    // A flow whose category is ended or none shows no category, never the one shown before.
    const int category = Combo2->findText(grid_->TextMatrix(row, 2), Qt::MatchExactly);
    Combo2->setCurrentIndex(category >= 0 && !grid_->TextMatrix(row, 2).isEmpty() ? category : -1);
    setUpBox_->Show(listed_.value(grid_->TextMatrix(row, kIdColumn).toLongLong()).setUp);
    grid_->SetEditedRow(row);
    ShowNodes(nodes);
    Frame2->setEnabled(true);
}

void frm签报流程设置::Command7_Click() {
    if (!addMode_.On()) {
        if (!EditedRecord::MayDropAll({EditedRecord::Of(grid_), nodeOrder_})) return;
        EnterAddMode(true);
        return;
    }
    ShowFlow(grid_->Row());
}

void frm签报流程设置::Command6_Click() {
    const bool adding = addMode_.On();
    if (Text1->text().isEmpty()) {
        MsgBox(QStringLiteral("请输入流程代号"), vbOKOnly);
        return;
    }
    if (adding && !SignOffData::IsValidCode(Text1->text())) {
        MsgBox(QStringLiteral("流程代号不能包含空格"), vbOKOnly);
        return;
    }
    if (Text2->text().isEmpty()) {
        MsgBox(QStringLiteral("请输入流程名称"), vbOKOnly);
        return;
    }
    // The category is written by an insert only; an edit keeps the stored one, even
    // when that category has ended since.
    if (adding && Combo2->currentIndex() < 0) {
        MsgBox(QStringLiteral("请选择部门类别"), vbOKOnly);
        return;
    }

    if (!adding) {
        // The flow shown is the one edited.
        const int row = grid_->EditedRow();
        if (row < 0) return;
        const qint64 id = grid_->TextMatrix(row, kIdColumn).toLongLong();
        if (!listed_.contains(id)) return;
        // Only what the boxes changed is written, over the flow as it was read. A save
        // refused keeps what is typed; the list read again shows the flows as stored now.
        Sql::Update result;
        {
            Hourglass wait;
            result = SignOffData::EditFlow(listed_.value(id), Text2->text(), setUpBox_->Date());
        }
        switch (result) {
        case Sql::Update::ChangedMeanwhile:
            SayChangedMeanwhile(QString());
            RelistFlows();
            return;
        case Sql::Update::Gone:
            MsgBox(kFlowGone, vbOKOnly);
            RelistFlows();
            return;
        case Sql::Update::Saved:
        case Sql::Update::Unchanged: break;
        }
        listed_[id].name = Text2->text();
        listed_[id].setUp = setUpBox_->Date();
        grid_->setTextMatrix(row, 1, Text1->text() + QLatin1Char(' ') + Text2->text());
        grid_->setTextMatrix(row, 3, DateText(setUpBox_->Date()));
        WidenColumns(row);
        EditedRecord::Of(grid_)->ClearTyped();
        return;
    }

    SignOffData::Flow flow;
    flow.code = Text1->text();
    flow.name = Text2->text();
    flow.type = Combo1->itemText(typeIndex_);  // the type whose flows are listed
    flow.category = CodePart(Combo2->currentText());
    flow.setUp = setUpBox_->Date();
    SignOffData::AddResult result;
    {
        Hourglass wait;
        result = SignOffData::AddFlow(flow);
    }
    if (result == SignOffData::AddResult::CodeTaken) {
        MsgBox(QStringLiteral("流程代号已经被使用，请输入其他的代号！"), vbOKOnly);
        return;
    }
    if (result == SignOffData::AddResult::CategoryGone) {
        // Ended or deleted by another since the list was read: nothing written; the list
        // offers the categories as stored now, the rest of the new flow stays as typed.
        MsgBox(kCategoryGone, vbOKOnly);
        const QList<SignOffData::Category> categories = SignOffData::LoadCategories();
        Combo2->clear();
        for (const SignOffData::Category& c : categories) Combo2->addItem(c.code + QLatin1Char(' ') + c.name);
        Combo2->setCurrentIndex(-1);
        return;
    }
    const int row = grid_->Rows();
    grid_->setRows(row + 1);
    WriteFlowRow(row, flow, Combo2->currentText());
    listed_.insert(flow.id, flow);
    grid_->SetEditedRow(row);
    Frame2->setEnabled(false);
    Combo2->setEnabled(false);
    Text1->setReadOnly(true);
    SetEnabled(this, {"Command8", "Command9"}, true);
    addMode_.Set(false);
}

void frm签报流程设置::Command8_Click() {
    const QDate end = DTPicker2->date();
    if (MsgBox(QStringLiteral("确认要终止 “") + Text1->text() + QLatin1Char(' ') + Text2->text() + QStringLiteral("” 的审批路径，终止日期为") +
                   DateText(end) + QStringLiteral("？"),
               vbYesNo) != vbYes)
        return;
    const int row = grid_->EditedRow();
    if (row < 0) return;
    const qint64 id = grid_->TextMatrix(row, kIdColumn).toLongLong();
    if (!listed_.contains(id)) return;
    // The flow is ended as it was listed: one removed or ended by another meanwhile is
    // said, and the flows are read again.
    switch (SignOffData::TerminateFlow(listed_.value(id), end)) {
    case Sql::Update::Gone:
        MsgBox(kFlowGone, vbOKOnly);
        RelistFlows();
        return;
    case Sql::Update::ChangedMeanwhile:
        SayChangedMeanwhile(QString());
        RelistFlows();
        return;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    // The end date shows on the row of the flow ended.
    listed_[id].ended = end;
    grid_->setTextMatrix(row, 4, DateText(end));
    ResetEditors();
}

void frm签报流程设置::Command9_Click() {
    if (MsgBox(QStringLiteral("确认要删除 “") + Text1->text() + QLatin1Char(' ') + Text2->text() + QStringLiteral("” 的审批路径？"), vbYesNo) !=
        vbYes)
        return;
    const qint64 id = ShownId();
    if (id == 0 || !listed_.contains(id)) return;
    // The flow shown goes with the nodes listed, as read: one another removed meanwhile,
    // also one whose code another gave to a new flow since, is said; one another renamed,
    // or whose nodes another changed (a node added, re-pointed, moved or removed), is not
    // deleted. Either way the flows are read again.
    switch (SignOffData::DeleteFlow(listed_.value(id), NodesAsRead())) {
    case Sql::Update::Gone:
        MsgBox(kFlowGone, vbOKOnly);
        RelistFlows();
        return;
    case Sql::Update::ChangedMeanwhile:
        MsgBox(kDeleteRefused, vbExclamation);
        RelistFlows();
        // The flow still shown lists its nodes as stored now (moves not stored stay).
        if (ShownId() == id && !nodeOrder_->IsTyped()) LoadFlowNodes();
        return;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    if (grid_->Rows() <= grid_->FixedRows() + 1) {
        grid_->setRows(grid_->FixedRows());
        EnterAddMode(true);
        return;
    }
    // The row of the flow deleted goes.
    if (const int row = grid_->EditedRow(); row >= 0) {
        grid_->RemoveItem(row);
        for (int r = row; r < grid_->Rows(); ++r) grid_->setTextMatrix(r, 0, QString::number(r));
    }
    ResetEditors();
}

// ---------------------------------------------------------------------------------
// Nodes

void frm签报流程设置::LoadDepartments() { deptTree_->Refresh(); }

QList<DeptPostData::DepartmentEntry> frm签报流程设置::ReadDepartments() const {
    return DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order,
                                         deptTree_->options.excludedDepartments);
}

QList<SignOffData::Node> frm签报流程设置::NodesAsRead() const {
    QHash<qint64, SignOffData::Node> byId;
    for (const SignOffData::Node& n : nodes_) byId.insert(n.id, n);
    QList<SignOffData::Node> read;
    read.reserve(storedOrder_.size());
    for (qint64 id : storedOrder_) read << byId.value(id);
    return read;
}

// The department or position picked was ended or deleted by another: nothing was written.
// Said; the tree and the department's positions are read again (an ended department
// offers none), the nodes listed stay as they are.
void frm签报流程设置::PickGone(const QString& message, const QString& department) {
    MsgBox(message, vbOKOnly);
    QList<DeptPostData::DepartmentEntry> departments = ReadDepartments();
    const QList<SignOffData::Position> positions = SignOffData::LoadPositions(department);
    deptTree_->Refresh(std::move(departments));
    List1->clear();
    positions_ = positions;
    for (const SignOffData::Position& p : positions_) List1->addItem(PositionEntry(p));
}

// The departments, and the positions of the department whose positions are listed, are
// read before anything changes; the tree keeps its open nodes and selection on the
// departments still shown, the list its selected position while it is still listed.
void frm签报流程设置::ReadDepartmentsAgain() {
    QList<DeptPostData::DepartmentEntry> departments = ReadDepartments();
    const QString listed = positions_.isEmpty() ? QString() : positions_.first().dept;
    const QList<SignOffData::Position> positions = listed.isEmpty() ? QList<SignOffData::Position>() : SignOffData::LoadPositions(listed);
    deptTree_->Refresh(std::move(departments));
    if (listed.isEmpty()) return;
    const int row = List1->currentRow();
    const QString selected = row >= 0 && row < positions_.size() && List1->item(row)->isSelected() ? positions_[row].post : QString();
    List1->clear();
    positions_ = positions;
    for (const SignOffData::Position& p : positions_) {
        List1->addItem(PositionEntry(p));
        if (!selected.isEmpty() && p.post == selected) List1->setCurrentRow(List1->count() - 1);
    }
}

void frm签报流程设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (DeptPostTree::IsDepartment(node)) 添加岗位信息(TreeView::Key(node));
}

void frm签报流程设置::添加岗位信息(const QString& departmentKey) {
    const QList<SignOffData::Position> positions = SignOffData::LoadPositions(departmentKey.mid(1));
    List1->clear();
    positions_ = positions;
    for (const SignOffData::Position& p : positions_) List1->addItem(PositionEntry(p));
}

void frm签报流程设置::LoadFlowNodes() { ShowNodes(SignOffData::LoadNodes(ShownCode())); }

void frm签报流程设置::ShowNodes(const QList<SignOffData::Node>& nodes) {
    List2->clear();
    nodes_ = nodes;
    storedOrder_.clear();
    for (const SignOffData::Node& n : nodes_) {
        auto* item = new QListWidgetItem(NodeEntry(n), List2);
        item->setData(Qt::UserRole, n.id);
        storedOrder_.append(n.id);
    }
    List2->setCurrentRow(-1);
    nodeOrder_->ClearTyped();
}

// "→": the selected position becomes the flow's last node; it is listed once stored.
void frm签报流程设置::Command1_Click() {
    const int row = List1->currentRow();
    if (row < 0 || row >= positions_.size() || !List1->item(row)->isSelected()) return;
    const QString code = ShownCode();
    if (code.isEmpty() || typeIndex_ < 0) return;
    const SignOffData::Position& p = positions_[row];
    const SignOffData::NodeAdd added = SignOffData::AddNode(ShownId(), code, Combo1->itemText(typeIndex_), p.dept, p.post);
    switch (added.result) {
    case SignOffData::NodeResult::FlowGone:
        // Removed by another console: nothing is written, and the flows are read again.
        MsgBox(kFlowGone, vbOKOnly);
        RelistFlows();
        return;
    case SignOffData::NodeResult::DepartmentGone: return PickGone(kDepartmentGone, p.dept);
    case SignOffData::NodeResult::PositionGone: return PickGone(kPositionGone, p.dept);
    case SignOffData::NodeResult::Added: break;
    }
    const qint64 id = added.id;
    SignOffData::Node n{id, p.dept, p.deptName, p.post, p.postName, p.holder, added.order};
    auto* item = new QListWidgetItem(List1->item(row)->text(), List2);
    item->setData(Qt::UserRole, id);
    nodes_.append(n);
    storedOrder_.append(id);
}

// "←": the selected node is removed and the remaining nodes are numbered 1 … n again.
void frm签报流程设置::Command2_Click() {
    const int row = List2->currentRow();
    if (row < 0 || row >= List2->count() || !List2->item(row)->isSelected()) return;
    // The list is read again afterwards: moves not stored with "OK" go only when agreed.
    if (!nodeOrder_->MayDrop()) return;
    const qint64 id = List2->item(row)->data(Qt::UserRole).toLongLong();
    // The node goes as the list read it: one another re-pointed meanwhile stays.
    SignOffData::Node read;
    for (const SignOffData::Node& n : nodes_)
        if (n.id == id) read = n;
    switch (SignOffData::RemoveNode(ShownId(), ShownCode(), read)) {
    case SignOffData::NodeRemove::FlowGone:
        MsgBox(kFlowGone, vbOKOnly);
        RelistFlows();
        return;
    case SignOffData::NodeRemove::NodeGone:
        // Removed by another console meanwhile: said, and the nodes shown as stored now.
        MsgBox(kNodeGone, vbOKOnly);
        LoadFlowNodes();
        return;
    case SignOffData::NodeRemove::NodeChanged:
        // Re-pointed by another console meanwhile: not removed; said, and the nodes shown
        // as stored now.
        MsgBox(kDeleteRefused, vbExclamation);
        LoadFlowNodes();
        return;
    case SignOffData::NodeRemove::Removed: break;
    }
    // Removed: the node leaves the list even when the list cannot be read again.
    delete List2->takeItem(row);
    if (row < nodes_.size()) nodes_.removeAt(row);
    storedOrder_.removeAll(id);
    nodeOrder_->ClearTyped();
    GuardedAfterWrite(errorBox, QStringLiteral("流转节点已删除。"), [this] { LoadFlowNodes(); });
}

// "↑" (step −1) and "↓" (step 1): the selected node changes places with its neighbour
// in the list; the order is stored by "OK".
void frm签报流程设置::Move(int step) {
    Find<QPushButton>("Command10")->setEnabled(true);
    const int k = List2->currentRow();
    const int j = k + step;
    if (k < 0 || !List2->item(k)->isSelected() || j < 0 || j >= List2->count() || k >= nodes_.size() || j >= nodes_.size()) return;
    nodeOrder_->UserChanges(nodeOrderValue_, [&] {
        // Each place keeps its 顺序; everything else changes places.
        std::swap(nodes_[k], nodes_[j]);
        std::swap(nodes_[k].order, nodes_[j].order);
        for (int i : {k, j}) {
            List2->item(i)->setText(NodeEntry(nodes_[i]));
            List2->item(i)->setData(Qt::UserRole, nodes_[i].id);
        }
    });
    List2->setCurrentRow(j);
}

// "OK": the listed nodes are stored as 1 … n in list order.
// Nodes another added meanwhile keep their places after the listed ones, and the list
// then shows the nodes as stored.
void frm签报流程设置::Command10_Click() {
    const QList<qint64> ids = ListedOrder();
    const QString code = ShownCode();
    if (code.isEmpty()) {
        Find<QPushButton>("Command10")->setEnabled(false);
        return;
    }
    // The user's moves over the order as stored now: refused when another moved nodes
    // meanwhile; said, and the nodes are listed as stored.
    const SignOffData::OrderSave saved = SignOffData::SaveOrder(ShownId(), code, storedOrder_, ids);
    if (saved.flowGone) {
        MsgBox(kFlowGone, vbOKOnly);
        RelistFlows();
        return;
    }
    if (saved.changedMeanwhile) {
        SayChangedMeanwhile(QString());
        LoadFlowNodes();
        Find<QPushButton>("Command10")->setEnabled(false);
        return;
    }
    for (int i = 0; i < nodes_.size(); ++i) nodes_[i].order = i + 1;
    storedOrder_ = ids;
    Find<QPushButton>("Command10")->setEnabled(false);
    nodeOrder_->ClearTyped();
    if (saved.listChanged) GuardedAfterWrite(errorBox, QStringLiteral("流转节点顺序已保存。"), [this] { LoadFlowNodes(); });
}
