#include "shell/frmRole.h"

#include "common/DeptPostTree.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "shell/RoleData.h"

#include <QApplication>
#include <QDate>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QTreeWidgetItemIterator>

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

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}
int Tw(int px) { return PxToTwips(px); }

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QString::fromUtf8(name));
    return l;
}
}

frmRole::frmRole(QWidget* parent) : Form(parent) {
    setWindowTitle(QStringLiteral("组策略设置"));
    BuildControls();
    resize(TwipsToPx(kDesignWidth), TwipsToPx(kDesignHeight));
}

void frmRole::BuildControls() {
    // Left: the groups.
    Frame1 = new QGroupBox(QStringLiteral("组策略列表"), this);
    Frame1->setObjectName("Frame1");
    List1 = new QListWidget(Frame1);
    List1->setObjectName("List1");
    Picture1 = new QFrame(Frame1);
    Picture1->setObjectName("Picture1");
    Place(Label(Picture1, "Label1", "组 编 号"), 60, 90, 900, 285);
    Place(Label(Picture1, "Label2", "组 名 称"), 60, 450, 900, 285);
    Place(Label(Picture1, "Label3", "文件级别"), 60, 810, 900, 285);
    Place(Label(Picture1, "Label4", "策略描述"), 60, 1170, 900, 285);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName("Text1");
    Text1->setEnabled(false);
    Place(Text1, 960, 60, 2085, 315);
    Text2 = new QLineEdit(Picture1);
    Text2->setObjectName("Text2");
    Place(Text2, 960, 420, 2085, 315);
    Text4 = new QLineEdit(Picture1);
    Text4->setObjectName("Text4");
    Place(Text4, 960, 780, 2085, 315);
    Text3 = new QPlainTextEdit(Picture1);
    Text3->setObjectName("Text3");
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(Text3, 960, 1140, 2085, 1200);
    Command1 = Button(Picture1, "Command1", "新增");
    Command2 = Button(Picture1, "Command2", "确定");
    Command3 = Button(Picture1, "Command3", "删除");
    Command4 = Button(Picture1, "Command4", "退出");
    Place(Command1, 60, 2460, 705, 375);
    Place(Command2, 825, 2460, 705, 375);
    Place(Command3, 1590, 2460, 705, 375);
    Place(Command4, 2355, 2460, 705, 375);
    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, Text4);
    QWidget::setTabOrder(Text4, Text3);

    // Middle: the module and menu tree.
    Label5 = Label(this, "Label5", "权限设置");
    TreeView1 = new TreeView(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->SetCheckBoxes(true);
    TreeView1->SetLabelEdit(true);
    TreeView1->viewport()->installEventFilter(this);

    // Right: the positions bound to the group.
    Frame2 = new QGroupBox(QStringLiteral("对应部门岗位设置"), this);
    Frame2->setObjectName("Frame2");
    Legend = new QFrame(Frame2);
    Legend->setObjectName("Legend");
    QStyle* style = QApplication::style();
    auto* deptPicture = new QLabel(Legend);
    deptPicture->setObjectName("Image1");
    deptPicture->setPixmap(style->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16));
    Place(deptPicture, 0, 30, 270, 270);
    Place(Label(Legend, "Label6", "表示部门"), 300, 30, 1200, 270);
    auto* postPicture = new QLabel(Legend);
    postPicture->setObjectName("Image2");
    postPicture->setPixmap(style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    Place(postPicture, 1600, 30, 270, 270);
    Place(Label(Legend, "Label7", "表示岗位"), 1900, 30, 1200, 270);
    Place(Legend, 120, 240, kFrame2Width - 240, 330);
    TreeView2 = new TreeView(Frame2);
    TreeView2->setObjectName("TreeView2");
    TreeView2->SetImage("1", style->standardIcon(QStyle::SP_DirIcon));
    TreeView2->SetImage("2", style->standardIcon(QStyle::SP_FileIcon));
    Place(TreeView2, 120, kTreeView2Top, kFrame2Width - 240, kTreeView2Height);
    List3 = new QListWidget(Frame2);
    List3->setObjectName("List3");
    // The lines are padded with blanks: a fixed-pitch face keeps their columns.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setFamilies({QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC"), mono.family()});
    List3->setFont(mono);
    Picture2 = new QFrame(Frame2);
    Picture2->setObjectName("Picture2");
    Place(Label(Picture2, "Label8", "姓名"), 60, 120, 500, 285);
    Text5 = new QLineEdit(Picture2);
    Text5->setObjectName("Text5");
    Place(Text5, 600, 90, 2000, 315);
    Command8 = Button(Picture2, "Command8", "定位");
    Command5 = Button(Picture2, "Command5", "添加");
    Command6 = Button(Picture2, "Command6", "取消");
    Command7 = Button(Picture2, "Command7", "保存");
    Place(Command8, 2700, 60, 900, 375);
    Place(Command5, 4500, 60, 900, 375);
    Place(Command6, 5500, 60, 900, 375);
    Place(Command7, 6900, 60, 900, 375);

    StatusBar2 = new PanelStatusBar(this);
    StatusBar2->setObjectName("StatusBar2");
    StatusBar2->SetPanelCount(7);
    StatusBar2->SetPanelText(1, QStringLiteral("部门"));
    StatusBar2->SetPanelText(3, QStringLiteral("岗位"));
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, [this] {
        StatusBar2->SetPanelText(6, QDate::currentDate().toString("yyyy-MM-dd"));
        StatusBar2->SetPanelText(7, QTime::currentTime().toString("HH:mm:ss"));
    });
    clock->start(1000);

    deptTree_ = new DeptPostTree(TreeView2);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByCodeLength;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 1;
    deptTree_->options.positionNodes = DeptPostTree::PositionsOnFirstClick;
    deptTree_->options.positionText = DeptPostTree::PostNameHolder;
    deptTree_->options.checkBoxes = false;

    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (SelectedRow() >= 0) List1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &frmRole::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRole::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmRole::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form::Unload);
    connect(Command5, &QPushButton::clicked, this, &frmRole::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmRole::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frmRole::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmRole::Command8_Click);
    connect(Text5, &QLineEdit::returnPressed, this, &frmRole::Command8_Click);
    connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { Command5_Click(); });
    connect(TreeView1, &TreeView::NodeCheck, this, &frmRole::TreeView1_NodeCheck);
    connect(TreeView1, &TreeView::BeforeLabelEdit, this, &frmRole::TreeView1_BeforeLabelEdit);
    connect(TreeView1, &TreeView::AfterLabelEdit, this, &frmRole::TreeView1_AfterLabelEdit);
}

// ---- load and layout ----

void frmRole::Form_Load() {
    CentreForm(this);
    LoadModuleTree();
    try {
        StatusBar2->SetPanelText(2, QStringLiteral(" ") + CurrentDeptName);
        StatusBar2->SetPanelText(4, QStringLiteral(" ") + CurrentPostName);
        StatusBar2->SetPanelText(6, QDate::currentDate().toString("yyyy-MM-dd"));
        StatusBar2->SetPanelText(7, QTime::currentTime().toString("HH:mm:ss"));
        LoadGroups();
        ReloadDepartments();
    } catch (const DbError& e) {
        ShowErrorBox(e);
    }
}

void frmRole::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    Form_Resize();
}

void frmRole::Form_Resize() {
    if (!StatusBar2) return;
    const int W = Tw(width());
    const int H = Tw(height());
    const int sbh = qMax(StatusBar2->sizeHint().height(), 20);
    StatusBar2->setGeometry(0, height() - sbh, width(), sbh);
    const int sb = Tw(sbh);
    auto height = [](QWidget* w) { return Tw(w->height()); };
    auto top = [](QWidget* w) { return Tw(w->y()); };
    auto setHeight = [](QWidget* w, int h) { if (h >= 0) w->resize(w->width(), TwipsToPx(h)); };
    auto setTop = [](QWidget* w, int t) { if (t >= 0) w->move(w->x(), TwipsToPx(t)); };

    Frame1->move(0, 0);
    Frame1->resize(TwipsToPx(kFrame1Width), Frame1->height());
    List1->setGeometry(TwipsToPx(120), TwipsToPx(240), TwipsToPx(kFrame1Width - 240), List1->height());
    Picture1->setGeometry(TwipsToPx(120), Picture1->y(), TwipsToPx(kFrame1Width - 240), TwipsToPx(kPicture1Height));
    Place(Label5, kFrame1Width + 60, 0, 2000, 240);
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

void frmRole::ShowErrorBox(const DbError& e) {
    MsgBox(QStringLiteral("错误号：") + e.number + QStringLiteral("\r\n错误描述：") + e.description, vbInformation);
}

int frmRole::SelectedRow() const {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return -1;
    const int row = List1->row(selected.first());
    return row < GroupIds.size() ? row : -1;
}

QString frmRole::SelectedGroupId() const {
    const int row = SelectedRow();
    return row < 0 ? QString() : GroupIds[row];
}

// Grants and bindings are written only for a selected group, and never in add mode,
// where the group still selected is not the one being entered.
bool frmRole::GroupReadyForWrites(const QString& action) {
    if (addMode_) {
        MsgBox(QStringLiteral("现在正处于新增模式不能") + action, vbInformation, QStringLiteral("提示"));
        return false;
    }
    if (SelectedRow() < 0) {
        MsgBox(QStringLiteral("请先选择组策略"), vbInformation, QStringLiteral("提示"));
        return false;
    }
    return true;
}

// ---- groups ----

void frmRole::LoadGroups() {
    List1->blockSignals(true);
    List1->clear();
    List1->blockSignals(false);
    GroupIds.clear();
    try {
        for (const RoleData::GroupRow& g : RoleData::LoadGroups()) {
            auto* item = new QListWidgetItem(g.groupId + ' ' + g.groupName);
            item->setData(kUniqueIdRole, g.uniqueId);
            List1->blockSignals(true);
            List1->addItem(item);
            List1->blockSignals(false);
            GroupIds << g.groupId;
        }
    } catch (const DbError& e) {
        List1->blockSignals(false);
        ShowErrorBox(e);
    }
    List1->setCurrentRow(-1, QItemSelectionModel::Clear);
}

void frmRole::List1_Click() {
    if (addMode_) {
        // Picking a group ends an unfinished add.
        addMode_ = false;
        Command1->setText(QStringLiteral("新增"));
    }
    ShowGroup();
}

void frmRole::ShowGroup() {
    const int row = SelectedRow();
    if (row < 0) return;
    try {
        const qint64 uniqueId = List1->item(row)->data(kUniqueIdRole).toLongLong();
        if (const auto g = RoleData::GroupByUniqueId(uniqueId)) {
            Text1->setText(g->groupId);
            Text2->setText(g->groupName);
            Text3->setPlainText(g->memo);
            Text4->setText(g->fileLevel.isNull() ? QStringLiteral("0") : g->fileLevel.toString());
        }
        Text1->setEnabled(false);
        TreeView1->setEnabled(true);
        TreeView2->setEnabled(true);
        ClearTicks();
        权限();
        对应岗位();
        QApplication::restoreOverrideCursor();
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        MsgBox(e.description, vbInformation);
    }
}

void frmRole::LeaveAddMode() {
    addMode_ = false;
    Command1->setText(QStringLiteral("新增"));
    Text1->setEnabled(false);
    if (SelectedRow() >= 0) ShowGroup();
}

void frmRole::Command1_Click() {
    try {
        if (!addMode_) {
            addMode_ = true;
            Command1->setText(QStringLiteral("取消"));
            Text1->setEnabled(true);
            Text1->clear();
            Text1->setFocus();
            Text2->clear();
            Text3->clear();
            Text4->clear();
            ClearTicks();
        } else {
            LeaveAddMode();
        }
    } catch (const DbError& e) {
        ShowErrorBox(e);
    }
}

void frmRole::Command2_Click() {
    try {
        const int row = SelectedRow();
        if (!addMode_ && row < 0) {
            MsgBox(QStringLiteral("请先选择组策略"), vbInformation, QStringLiteral("提示"));
            return;
        }
        const RoleData::GroupInput in{Text1->text(), Text2->text(), Text3->toPlainText(), Text4->text()};
        const RoleData::GroupCheck check = RoleData::CheckGroup(in, addMode_, addMode_ ? QString() : GroupIds[row]);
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
            case RoleData::GroupCheck::EmptyFileLevel: Text4->setFocus(); break;
            case RoleData::GroupCheck::Ok: break;
            }
            return;
        }
        if (addMode_) {
            const qint64 uniqueId = RoleData::InsertGroup(in);
            auto* item = new QListWidgetItem(in.number.trimmed() + ' ' + in.name.trimmed());
            item->setData(kUniqueIdRole, uniqueId);
            List1->blockSignals(true);
            List1->addItem(item);
            List1->blockSignals(false);
            GroupIds << in.number.trimmed();
            LeaveAddMode();
        } else {
            const qint64 uniqueId = List1->item(row)->data(kUniqueIdRole).toLongLong();
            if (!RoleData::UpdateGroup(uniqueId, in)) {
                MsgBox(QStringLiteral("修改失败，该组策略已不存在"), vbInformation, QStringLiteral("提示"));
                return;
            }
            List1->item(row)->setText(GroupIds[row] + ' ' + in.name.trimmed());
            MsgBox(QStringLiteral("修改成功"), vbInformation, QStringLiteral("提示"));
        }
    } catch (const DbError& e) {
        ShowErrorBox(e);
    }
}

void frmRole::Command3_Click() {
    try {
        if (addMode_) {
            MsgBox(QStringLiteral("现在正处于新增模式不能删除"), vbInformation, QStringLiteral("提示"));
            return;
        }
        const int row = SelectedRow();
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
        RoleData::DeleteGroup(GroupIds[row]);
        Text1->clear();
        Text2->clear();
        Text3->clear();
        Text4->clear();
        List1->blockSignals(true);
        delete List1->takeItem(row);
        GroupIds.removeAt(row);
        List1->clearSelection();
        List1->setCurrentRow(-1, QItemSelectionModel::Clear);
        List1->blockSignals(false);
        ClearTicks();
    } catch (const DbError& e) {
        ShowErrorBox(e);
    }
}

// ---- bound positions ----

void frmRole::ReloadDepartments() { deptTree_->ReloadDepartments(); }

void frmRole::添加岗位信息(const QString& departmentKey) { deptTree_->AddPositions(departmentKey); }

void frmRole::对应岗位() {
    List3->clear();
    if (SelectedRow() < 0) return;
    for (const RoleData::BoundPosition& p : RoleData::BoundPositions(SelectedGroupId())) {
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
    const QString text = node->text(0);
    const int blank = text.indexOf(' ');
    const QString name = blank < 0 ? text : text.left(blank);
    const QString holder = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    const QString dept = node->parent() ? node->parent()->text(0).trimmed() : QString();
    auto* item = new QListWidgetItem(RoleData::BoundLine(code + ' ' + name, dept, holder));
    item->setData(kCodeRole, code);
    item->setData(kHolderRole, holder);
    List3->addItem(item);
}

void frmRole::Command6_Click() {
    const int row = List3->currentRow();
    if (row < 0 || !List3->item(row)->isSelected()) return;
    delete List3->takeItem(row);
}

void frmRole::Command7_Click() {
    if (!GroupReadyForWrites(QStringLiteral("保存对应岗位"))) return;
    QStringList codes;
    for (int i = 0; i < List3->count(); ++i) codes << List3->item(i)->data(kCodeRole).toString();
    try {
        RoleData::SaveBoundPositions(SelectedGroupId(), codes);
    } catch (const DbError& e) {
        ShowErrorBox(e);
    }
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
    QTreeWidgetItem* node = TreeView1->AddNode(parent, QString::number(entry.uniqueId) + QStringLiteral(" K"), entry.moduleId);
    if (!node) return nullptr;
    if (!entry.superior.isEmpty()) TreeView::SetTag(node, entry.superior);
    ModuleEntries.insert(node, entry);
    moduleNodes_ << node;
    return node;
}

void frmRole::LoadModuleTree() {
    TreeView1->ClearNodes();
    ModuleEntries.clear();
    moduleNodes_.clear();
    try {
        const QList<RoleData::ModuleRow> rows = RoleData::LoadModules();
        const QList<int> parents = RoleData::ModuleParents(rows);
        QList<QTreeWidgetItem*> nodes;
        nodes.reserve(rows.size());
        for (const RoleData::ModuleRow& r : rows) {
            QTreeWidgetItem* node = AddModuleNode(nullptr, {r.uniqueId, r.name, r.moduleId, r.memo, r.superior});
            if (node && r.isModule) node->setBackground(0, kModuleColour);
            nodes << node;
        }
        for (int i = 0; i < rows.size(); ++i)
            if (parents[i] >= 0 && nodes[i] && nodes[parents[i]]) TreeView1->MoveNode(nodes[i], nodes[parents[i]]);
        for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) TreeView1->topLevelItem(i)->setExpanded(true);
    } catch (const DbError& e) {
        MsgBox(e.description, vbInformation);
    }
}

void frmRole::SetTick(QTreeWidgetItem* node, bool on) {
    TreeView1->SetChecked(node, on);
    ModuleEntries[node].ticked = on;
}

void frmRole::ClearTicks() {
    for (QTreeWidgetItem* node : std::as_const(moduleNodes_)) SetTick(node, false);
}

void frmRole::权限() {
    const int row = SelectedRow();
    if (row < 0) return;
    QHash<QPair<QString, QString>, QList<QTreeWidgetItem*>> byIdentity;
    for (QTreeWidgetItem* node : std::as_const(moduleNodes_)) {
        const ModuleEntry& e = ModuleEntries[node];
        byIdentity[qMakePair(e.memo, e.name)] << node;
    }
    for (const RoleData::Grant& g : RoleData::GroupGrants(GroupIds[row]))
        for (QTreeWidgetItem* node : byIdentity.value(qMakePair(g.memo, g.formName))) SetTick(node, g.granted);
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
    try {
        RoleData::SaveGroupPrivilege(SelectedGroupId(), e.name, e.memo, ticked);
        ModuleEntries[node].ticked = ticked;
    } catch (const DbError& err) {
        SetTick(node, !ticked);
        MsgBox(err.description, vbInformation);
    }
}

bool frmRole::LabelTaken(const QString& label, const QString* program, const QTreeWidgetItem* except) const {
    for (QTreeWidgetItem* node : moduleNodes_) {
        if (node == except) continue;
        const ModuleEntry& e = ModuleEntries[node];
        if (node->text(0) == label && (!program || e.memo == *program)) return true;
    }
    return false;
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
    // A module's label is unique in the whole tree, a menu item's within its program.
    const bool isModule = !node->parent() && entry.superior.isEmpty();
    if (LabelTaken(newText, isModule ? nullptr : &entry.memo, node)) {
        MsgBox(newText + QStringLiteral(" 重复，请核对"));
        cancel = true;
        return;
    }
    if (MsgBox(QStringLiteral("是否把菜单名称改成") + newText + QStringLiteral("名称？"), vbYesNo) != vbYes) {
        cancel = true;
        return;
    }
    try {
        if (!RoleData::RenameModuleNode(entry.uniqueId, entry.moduleId, entry.name, entry.memo, newText)) {
            MsgBox(QStringLiteral("修改失败，该菜单项已不存在"), vbInformation);
            cancel = true;
            return;
        }
    } catch (const DbError& e) {
        MsgBox(e.description, vbInformation);
        cancel = true;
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
    try {
        if (MsgBox(QStringLiteral("是否要添加模块或菜单项？"), vbYesNo) != vbYes) {
            if (!node) return;
            const QString label = node->text(0);
            if (MsgBox(QStringLiteral("是否要删除“") + label + QStringLiteral("”项？"), vbYesNo) != vbYes) return;
            if (node->childCount() > 0) {
                MsgBox(QStringLiteral("“") + label + QStringLiteral("”有下级菜单项，不能删除"));
                return;
            }
            const ModuleEntry e = ModuleEntries[node];
            RoleData::DeleteModuleNode(e.uniqueId, e.name, e.memo);
            LoadModuleTree();
            if (!addMode_) 权限();
            return;
        }
        if (MsgBox(QStringLiteral("是否要添加模块？"), vbYesNo) == vbYes) {
            const QString answer = InputBox(QStringLiteral("请输入模块名称"), QStringLiteral("模块编辑"));
            if (answer.trimmed().isEmpty()) return;
            if (LabelTaken(answer, nullptr, nullptr)) {
                MsgBox(answer + QStringLiteral(" 重复，请核对"));
                return;
            }
            const qint64 id = RoleData::AddModule(answer);
            AddModuleNode(nullptr, {id, answer, answer, answer, QString()});
            return;
        }
        if (!node) return;
        const QString answer = InputBox(QStringLiteral("请输入下级菜单项名称"), QStringLiteral("菜单名称编辑"));
        if (answer.trimmed().isEmpty()) return;
        const ModuleEntry parent = ModuleEntries[node];
        if (LabelTaken(answer, &parent.memo, nullptr)) {
            MsgBox(answer + QStringLiteral(" 重复，请核对"));
            return;
        }
        const qint64 id = RoleData::AddMenuItem(answer, node->text(0), parent.memo);
        AddModuleNode(node, {id, answer, answer, parent.memo, node->text(0)});
        node->setExpanded(true);
    } catch (const DbError& e) {
        ShowErrorBox(e);
    }
}
