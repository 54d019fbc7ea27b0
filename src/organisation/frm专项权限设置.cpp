#include "organisation/frm专项权限设置.h"

#include "common/DeptPostTree.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "db/Sql.h"
#include "organisation/SpecialRightData.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

REGISTER_SCREEN(frm专项权限设置, ScreenKind::Separate);

namespace {
// Runs a handler's database work; a failure is shown and the handler ends there.
template <class F> bool Guarded(F&& work) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        MsgBox(e.description, vbExclamation, QStringLiteral("系统提示"));
        return false;
    }
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
    b->setAutoDefault(false);
    return b;
}
}

frm专项权限设置::frm专项权限设置() {
    setWindowTitle(QStringLiteral("专项权限设置"));
    setFixedSize(TwipsToPx(8400), TwipsToPx(6480));

    Label1_0 = new QLabel(QStringLiteral("专项权限"), this);
    Label1_0->setObjectName(QStringLiteral("Label1(0)"));
    Label1_0->setGeometry(TwipsToPx(240), TwipsToPx(270), TwipsToPx(960), TwipsToPx(300));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(TwipsToPx(1200), TwipsToPx(210), TwipsToPx(4800), TwipsToPx(360));

    Command1 = MakeButton(this, "Command1", QStringLiteral("新增专项"), 3240, 690, 1560, 375);
    Command8 = MakeButton(this, "Command8", QStringLiteral("确定"), 4920, 690, 1080, 375);

    Label1_1 = new QLabel(QStringLiteral("专项权限设置"), this);
    Label1_1->setObjectName(QStringLiteral("Label1(1)"));
    QFont big = Label1_1->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    Label1_1->setFont(big);
    Label1_1->setGeometry(TwipsToPx(240), TwipsToPx(1140), TwipsToPx(4000), TwipsToPx(420));

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(TwipsToPx(240), TwipsToPx(1620), TwipsToPx(7920), TwipsToPx(4050));

    const QIcon dropIcon = style()->standardIcon(QStyle::SP_ArrowDown);
    Command5 = MakeButton(this, "Command5", QString(), 0, 0, 255, 255);
    Command5->setIcon(dropIcon);
    Command6 = MakeButton(this, "Command6", QString(), 0, 0, 255, 255);
    Command6->setIcon(dropIcon);

    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->resize(TwipsToPx(3600), TwipsToPx(2880));
    deptTree_ = new DeptPostTree(TreeView1);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByCodeLength;
    deptTree_->options.rootImage = 2;
    deptTree_->options.childImage = 2;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->resize(TwipsToPx(3600), TwipsToPx(2400));

    Command2 = MakeButton(this, "Command2", QStringLiteral("新增权限"), 3600, 5850, 1320, 420);
    Command7 = MakeButton(this, "Command7", QStringLiteral("删除"), 5040, 5850, 1320, 420);
    Command4 = MakeButton(this, "Command4", QStringLiteral("退出"), 6480, 5850, 1320, 420);

    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid1_Scroll(); });
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid1_Scroll(); });
    // A picker belongs to the cell it was opened on: moving to another cell by keyboard closes it.
    connect(MSFlexGrid1, &FlexGrid::RowColChange, this, [this] { HidePickers(); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1_DblClick(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
}

void frm专项权限设置::Form_Load() {
    // Grid: number, department, position, and the hidden codes and key.
    FlexGrid* g = MSFlexGrid1;
    g->setCols(ColCount);
    g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(1);
    const QFontMetrics fm(g->font());
    const struct { int col; QString header; int blanks; int align; } headers[] = {
        {ColNo, QStringLiteral("序"), 2, flexAlignCenterCenter},
        {ColDept, QStringLiteral("部门"), 30, flexAlignLeftCenter},
        {ColPost, QStringLiteral("岗位"), 50, flexAlignGeneral},
    };
    for (const auto& h : headers) {
        g->setTextMatrix(0, h.col, h.header);
        g->setColWidth(h.col, PxToTwips(fm.horizontalAdvance(h.header + QString(h.blanks, QLatin1Char(' '))) + 8));
        g->setColAlignment(h.col, h.align);
        g->setFixedAlignment(h.col, h.align);
    }
    for (int c : {ColId, ColPostCode, ColDeptCode}) g->setColWidth(c, 0);

    Guarded([&] {
        Combo1->clear();
        Combo1->addItems(SpecialRights::LoadTypes());
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
        TreeView1->ClearNodes();
        deptTree_->LoadDepartments();
    });

    SetNewTypeMode(false);
    Command2->setEnabled(false);
    Command7->setEnabled(false);
    HidePickers();

    // A window of its own, in the middle of the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void frm专项权限设置::SetNewTypeMode(bool on) {
    newTypeMode_ = on;
    Command1->setText(on ? QStringLiteral("取消新增专项") : QStringLiteral("新增专项"));
    Command8->setEnabled(on);
    // Outside new-type mode the type changes only by choosing one from the list.
    Combo1->lineEdit()->setReadOnly(!on);
}

void frm专项权限设置::HidePickers() {
    List1->hide();
    TreeView1->hide();
    Command5->hide();
    Command6->hide();
}

void frm专项权限设置::ResetGridToHeader() { MSFlexGrid1->setRows(1); }

void frm专项权限设置::ClearPositionList() {
    List1->clear();
    listDeptCode_.clear();
}

// Choosing a type lists its rights.
void frm专项权限设置::Combo1_Click() {
    SetNewTypeMode(false);
    HidePickers();
    LoadRightsOfType();
    Command2->setEnabled(true);
}

void frm专项权限设置::LoadRightsOfType() {
    QList<SpecialRights::Right> rights;
    if (!Guarded([&] { rights = SpecialRights::LoadRights(Combo1->currentText()); })) return;
    FlexGrid* g = MSFlexGrid1;
    g->setRedraw(false);
    ResetGridToHeader();
    g->setRows(1 + int(rights.size()));
    for (int i = 0; i < rights.size(); ++i) {
        const SpecialRights::Right& r = rights[i];
        const int row = i + 1;
        g->setTextMatrix(row, ColNo, QString::number(row));
        g->setTextMatrix(row, ColDept, r.deptName);
        g->setTextMatrix(row, ColPost, r.postName + QLatin1Char('[') + r.holderName + QLatin1Char(']'));
        g->setTextMatrix(row, ColDeptCode, r.deptCode);
        g->setTextMatrix(row, ColPostCode, r.postCode);
        g->setTextMatrix(row, ColId, QString::number(r.id));
    }
    g->setRedraw(true);
}

// 新增专项 / 取消新增专项.
void frm专项权限设置::Command1_Click() {
    if (!newTypeMode_) {
        SetNewTypeMode(true);
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
        Combo1->setFocus();
    } else {
        SetNewTypeMode(false);
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
    }
    ResetGridToHeader();
    HidePickers();
    Command2->setEnabled(false);
    Command7->setEnabled(false);
}

// 确定: chooses the typed type, adding it to the list when it is new.
void frm专项权限设置::Command8_Click() {
    const QString text = Combo1->currentText();
    if (SpecialRights::IsBlankType(text)) {
        MsgBox(QStringLiteral("专项权限名称不能为空"), vbInformation);
        Combo1->setFocus();
        return;
    }
    int index = -1;
    for (int i = 0; i < Combo1->count() && index < 0; ++i)
        if (Combo1->itemText(i) == text) index = i;
    if (index < 0) {
        Combo1->addItem(text);
        index = Combo1->count() - 1;
    }
    Combo1->setCurrentIndex(index);
    Combo1_Click();
}

// 新增权限: a blank last row (reusing an unsaved one) with its department picker placed.
void frm专项权限设置::Command2_Click() {
    FlexGrid* g = MSFlexGrid1;
    if (g->Rows() <= g->FixedRows()) g->setRows(g->FixedRows() + 1);
    else if (!g->TextMatrix(g->Rows() - 1, ColId).isEmpty()) g->setRows(g->Rows() + 1);
    g->setRow(g->Rows() - 1);
    g->setCol(ColDept);
    g->scrollTo(g->Model()->index(g->Row(), g->Col()));
    MSFlexGrid1_Click();
}

void frm专项权限设置::Command4_Click() { Unload(); }

void frm专项权限设置::MSFlexGrid1_Click() {
    HidePickers();
    FlexGrid* g = MSFlexGrid1;
    if (g->Rows() <= g->FixedRows()) return;
    if (g->Col() == ColDept) PlacePicker(Command5, TreeView1);
    else if (g->Col() == ColPost) PlacePicker(Command6, List1);
    Command7->setEnabled(true);
}

void frm专项权限设置::MSFlexGrid1_Scroll() { HidePickers(); }

void frm专项权限设置::PlacePicker(QPushButton* button, QWidget* picker) {
    const QRect cell = MSFlexGrid1->CellRect(MSFlexGrid1->Row(), MSFlexGrid1->Col());
    const QPoint grid = MSFlexGrid1->pos();
    button->resize(button->width(), qMax(1, cell.height()));
    button->move(grid.x() + cell.left() + cell.width() - button->width(), grid.y() + cell.top());
    button->show();
    button->raise();
    int top = grid.y() + cell.top() + cell.height();
    if (button->y() + button->height() + picker->height() > height()) top = grid.y() + cell.top() - picker->height();
    picker->move(grid.x() + cell.left(), top);
}

bool frm专项权限设置::SelectDepartmentNode(const QString& code) {
    TreeView1->collapseAll();
    QTreeWidgetItem* node = TreeView1->Node(DeptPostTree::DepartmentKey(code));
    if (!node) return false;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    TreeView1->SelectNode(node);
    return true;
}

// Opens or closes the department picker.
void frm专项权限设置::Command5_Click() {
    if (!TreeView1->isHidden()) {
        TreeView1->hide();
        return;
    }
    TreeView1->show();
    TreeView1->raise();
    const QString code = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), ColDeptCode);
    if (code.isEmpty()) return;
    if (!SelectDepartmentNode(code)) {
        MsgBox(code + QStringLiteral("已经终止或被删除，该项权限设置已经作废，请删除。"), vbOKOnly);
        TreeView1->hide();
    }
}

// Choosing a department: only the grid changes until a position is chosen.
void frm专项权限设置::TreeView1_DblClick() {
    QTreeWidgetItem* node = TreeView1->SelectedItem();
    if (!node) return;
    const int row = MSFlexGrid1->Row();
    const QString code = DeptPostTree::Code(node);
    // The positions offered so far belong to the old department.
    if (code != MSFlexGrid1->TextMatrix(row, ColDeptCode)) ClearPositionList();
    MSFlexGrid1->setTextMatrix(row, ColDept, DeptPostTree::Name(node));
    MSFlexGrid1->setTextMatrix(row, ColDeptCode, code);
    TreeView1->hide();
}

void frm专项权限设置::DataTolist1() {
    const QString code = DeptPostTree::Code(TreeView1->SelectedItem());
    QList<SpecialRights::Post> posts;
    ClearPositionList();
    if (!Guarded([&] { posts = SpecialRights::LoadCurrentPosts(code, QDate::currentDate()); })) return;
    for (const SpecialRights::Post& p : posts)
        List1->addItem(p.code + QLatin1Char(' ') + p.name + QLatin1Char('[') + p.holderName + QLatin1Char(']'));
    listDeptCode_ = code;
}

// Opens or closes the position picker.
void frm专项权限设置::Command6_Click() {
    Hourglass hourglass;
    if (!List1->isHidden()) {
        List1->hide();
        return;
    }
    List1->show();
    List1->raise();
    FlexGrid* g = MSFlexGrid1;
    const int row = g->Row();
    const QString deptCode = g->TextMatrix(row, ColDeptCode);
    if (deptCode.isEmpty()) {
        ClearPositionList();
        MsgBox(QStringLiteral("请先确定部门"), vbOKOnly);
        g->setCol(ColDept);
        MSFlexGrid1_Click();
        List1->hide();
        return;
    }
    // A department that is no longer in the tree offers no position at all.
    if (SelectDepartmentNode(deptCode)) DataTolist1();
    else ClearPositionList();
    List1->clearSelection();
    List1->setCurrentRow(-1, QItemSelectionModel::Clear);

    const QString postCode = g->TextMatrix(row, ColPostCode);
    const QString postText = g->TextMatrix(row, ColPost);
    if (postCode.isEmpty() && postText.isEmpty()) return;
    const QString entry = postCode + QLatin1Char(' ') + postText;
    const QList<QListWidgetItem*> found = List1->findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) {
        List1->setCurrentItem(found.first());
        return;
    }
    MsgBox(QStringLiteral("未找到对应的[") + entry + QStringLiteral("]岗位") + "\r\n\r\n" + QStringLiteral("可能是：") + "\r\n" +
               QStringLiteral("1、该岗位已经终止或被删除；") + "\r\n" + QStringLiteral("2、所选择部门没有对应岗位"),
           vbOKOnly);
    if (List1->count() == 0) {
        MsgBox(QStringLiteral("部门也被撤消，请删除本权限"), vbOKOnly);
        List1->hide();
    }
}

// Choosing a position saves the row.
void frm专项权限设置::List1_DblClick() {
    QListWidgetItem* item = List1->currentItem();
    if (!item || !item->isSelected()) return;
    FlexGrid* g = MSFlexGrid1;
    const int row = g->Row();
    if (row < g->FixedRows()) return;
    const QString text = item->text();
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString postCode = blank < 0 ? text : text.left(blank);
    const QString postText = blank < 0 ? QString() : text.mid(blank + 1);
    const QString deptCode = g->TextMatrix(row, ColDeptCode);
    const QString type = Combo1->currentText();

    SpecialRights::SaveResult result = SpecialRights::SaveResult::PostNotInDept;
    qint64 id = g->TextMatrix(row, ColId).toLongLong();
    if (deptCode != listDeptCode_) {
        result = SpecialRights::SaveResult::PostNotInDept;
    } else if (!Guarded([&] { result = SpecialRights::SaveRight(id, type, deptCode, postCode); })) {
        return;
    }
    switch (result) {
    case SpecialRights::SaveResult::Saved:
        g->setTextMatrix(row, ColPostCode, postCode);
        g->setTextMatrix(row, ColPost, postText);
        g->setTextMatrix(row, ColId, QString::number(id));
        List1->hide();
        return;
    case SpecialRights::SaveResult::BlankType:
        MsgBox(QStringLiteral("专项权限名称不能为空"), vbInformation);
        return;
    case SpecialRights::SaveResult::Duplicate:
        MsgBox(QStringLiteral("该部门岗位已经拥有此专项权限，不能重复设置"), vbInformation);
        return;
    case SpecialRights::SaveResult::PostNotInDept:
        MsgBox(QStringLiteral("所选岗位不属于该部门，请重新选择"), vbInformation);
        return;
    }
}

// 删除.
void frm专项权限设置::Command7_Click() {
    if (MsgBox(QStringLiteral("确认要删除？"), vbYesNo) != vbYes) return;
    FlexGrid* g = MSFlexGrid1;
    const int row = g->Row();
    if (row >= g->FixedRows() && row < g->Rows()) {
        const QString id = g->TextMatrix(row, ColId);
        if (!id.isEmpty() && !Guarded([&] { SpecialRights::DeleteRight(id.toLongLong()); })) return;
    }
    // The pickers were placed for the removed row.
    HidePickers();
    if (g->Rows() - g->FixedRows() <= 1) ClearGrid(g);
    else g->RemoveItem(row);
}
