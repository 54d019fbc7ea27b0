#include "organisation/EmployeeFinder.h"

#include "common/DeptPostTree.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "common/TreeView.h"
#include "db/Sql.h"
#include "organisation/AuthorisationData.h"

#include "common/StatusBar.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QListWidget>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace {
const QColor kPickedDepartment(0, 192, 192);

QIcon DownTriangle() {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPointF pts[3] = {{2, 4}, {10, 4}, {6, 9}};
    p.drawPolygon(pts, 3);
    return QIcon(pm);
}

// A grid of one fixed header row and one fixed number column; headers and numbers
// centred, the other cells left-aligned; widths from the header texts padded with blanks.
void SetUpGrid(FlexGrid* grid, const QStringList& headers, const QList<int>& padding) {
    grid->setCols(int(headers.size()));
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setToolTip(QStringLiteral("双击选中"));
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < headers.size(); ++c) {
        grid->setTextMatrix(0, c, headers[c]);
        grid->setFixedAlignment(c, flexAlignCenterCenter);
        grid->setColAlignment(c, c == 0 ? flexAlignCenterCenter : flexAlignLeftCenter);
        if (c < padding.size()) grid->setColWidth(c, PxToTwips(fm.horizontalAdvance(headers[c] + QString(padding[c], ' ')) + 6));
    }
}

void ResetToHeader(FlexGrid* grid) {
    grid->setRows(1);
    for (int c = 0; c < grid->Cols(); ++c) grid->setFixedAlignment(c, flexAlignCenterCenter);
}

// Places a drop-down under the employee box: its left edge, 15 twips below its bottom.
void PlaceUnder(QWidget* w, const QLineEdit* box) {
    w->move(box->x(), box->y() + box->height() + TwipsToPx(15));
}
}

namespace AuthorisationUi {
void SelectWholeRow(FlexGrid* grid, int row) {
    if (!grid || row < grid->FixedRows() || row >= grid->Rows()) return;
    grid->setRedraw(false);
    grid->setRow(row);
    auto* m = grid->Model();
    grid->selectionModel()->select(QItemSelection(m->index(row, 0), m->index(row, grid->Cols() - 1)),
                                   QItemSelectionModel::ClearAndSelect);
    grid->setRedraw(true);
}
}

using namespace AuthorisationUi;

EmployeeFinder::EmployeeFinder(QWidget* screen, QPushButton* grant, QPushButton* revoke)
    : QObject(screen), grant_(grant), revoke_(revoke) {
    Label1_1 = new QLabel(QStringLiteral("选择员工"), screen);
    Label1_1->setObjectName(QStringLiteral("Label1(1)"));
    Label1_1->setGeometry(10, 13, 60, 20);

    Text1 = new QLineEdit(screen);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(72, 10, 232, 24);
    Text1->setTextMargins(0, 0, 22, 0);

    Command4 = new QPushButton(screen);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setIcon(DownTriangle());
    Command4->setFlat(true);
    Command4->setFocusPolicy(Qt::NoFocus);
    Command4->setGeometry(Text1->x() + Text1->width() - 22, Text1->y() + 2, 20, Text1->height() - 4);

    Command7 = new QPushButton(QStringLiteral("快速查找"), screen);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setGeometry(312, 9, 84, 26);

    MSFlexGrid2 = new FlexGrid(screen);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->resize(400, 220);
    SetUpGrid(MSFlexGrid2, {QStringLiteral("序"), QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门"), QString()},
              {1, 10, 12, 24});
    MSFlexGrid2->hide();

    Picture1 = new QFrame(screen);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    Picture1->resize(540, 330);
    Label3 = new QLabel(QStringLiteral("选择部门"), Picture1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(8, 6, 120, 20);
    TreeView1 = new TreeView(Picture1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(8, 28, 230, 258);
    MSFlexGrid1 = new FlexGrid(Picture1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(246, 28, 286, 258);
    SetUpGrid(MSFlexGrid1, {QStringLiteral("序"), QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("岗位")},
              {1, 14, 12, 18});
    Command5 = new QPushButton(QStringLiteral("确定"), Picture1);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setGeometry(360, 294, 80, 26);
    Command6 = new QPushButton(QStringLiteral("关闭"), Picture1);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setGeometry(452, 294, 80, 26);
    Picture1->hide();

    connect(Command7, &QPushButton::clicked, this, &EmployeeFinder::Search);
    connect(Text1, &QLineEdit::returnPressed, this, [this] { if (enterSearches_) Search(); });
    // Typing over the box drops the choice: only an employee chosen from a list is written.
    connect(Text1, &QLineEdit::textEdited, this, [this] { chosenNo_.clear(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { SelectWholeRow(MSFlexGrid2, MSFlexGrid2->Row()); });
    connect(MSFlexGrid2, &FlexGrid::DblClick, this, &EmployeeFinder::ChooseFromSearch);
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { SelectWholeRow(MSFlexGrid1, MSFlexGrid1->Row()); });
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, &EmployeeFinder::ChooseFromPicker);
    connect(Command5, &QPushButton::clicked, this, &EmployeeFinder::ChooseFromPicker);
    connect(Command6, &QPushButton::clicked, this, &EmployeeFinder::ClosePicker);
    connect(Command4, &QPushButton::clicked, this, &EmployeeFinder::TogglePicker);
    connect(TreeView1, &TreeView::NodeClick, this, &EmployeeFinder::DepartmentNodeClicked);
}

void EmployeeFinder::Reset() {
    Text1->clear();
    chosenNo_.clear();
    ResetToHeader(MSFlexGrid1);
    ResetToHeader(MSFlexGrid2);
    MSFlexGrid2->setColWidth(MSFlexGrid2->Cols() - 1, 0);
    // The drop-down is as wide as its columns (and room for a scroll bar).
    int width = 2 * MSFlexGrid2->frameWidth() + MSFlexGrid2->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < MSFlexGrid2->Cols(); ++c) width += TwipsToPx(MSFlexGrid2->ColWidth(c));
    MSFlexGrid2->resize(width, MSFlexGrid2->height());
    MSFlexGrid2->hide();
    Picture1->hide();
    Command4->raise();
}

QString EmployeeFinder::Text() const { return Text1->text(); }

QString EmployeeFinder::EmployeeForWrite(bool* cleared) {
    if (cleared) *cleared = false;
    QString text = Text1->text();
    while (text.endsWith(' ')) text.chop(1);
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("请选择员工！"), vbInformation, QStringLiteral("系统提示"));
        Text1->setFocus();
        return {};
    }
    if (!Text1->text().contains(' ')) {
        ForgetEmployee();
        if (cleared) *cleared = true;
        return {};
    }
    bool known = false;
    try {
        known = !chosenNo_.isEmpty() && AuthorisationData::EmployeeExists(chosenNo_);
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
        return {};
    }
    if (!known) {
        chosenNo_.clear();
        MsgBox(QStringLiteral("请选择员工！"), vbInformation, QStringLiteral("系统提示"));
        Text1->setFocus();
        return {};
    }
    return chosenNo_;
}

void EmployeeFinder::ForgetEmployee() {
    chosenNo_.clear();
    Text1->clear();
}

void EmployeeFinder::SetActions(bool enabled) {
    if (grant_) grant_->setEnabled(enabled);
    if (revoke_) revoke_->setEnabled(enabled);
}

void EmployeeFinder::Search() {
    const QString text = Text1->text();
    if (text.isEmpty()) return;
    Picture1->hide();
    emit SearchStarting();
    QList<AuthorisationData::EmployeeHit> hits;
    try {
        hits = AuthorisationData::FindEmployees(text);
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
        return;
    }

    MSFlexGrid2->setRedraw(false);
    ResetToHeader(MSFlexGrid2);
    const int last = MSFlexGrid2->Cols() - 1;
    for (int i = 0; i < hits.size(); ++i) {
        const auto& h = hits[i];
        MSFlexGrid2->AddItem(QString::number(i + 1) + '\t' + h.no + '\t' + h.name + '\t' + h.deptName);
        MSFlexGrid2->setTextMatrix(i + 1, last, h.deptCode);
    }
    MSFlexGrid2->setRedraw(true);

    if (hits.isEmpty()) {
        MsgBox(QStringLiteral("无此员工姓名或工号!"), vbInformation, QStringLiteral("系统提示"));
        ForgetEmployee();
        emit SearchFoundNothing();
        Text1->setFocus();
        return;
    }
    PlaceUnder(MSFlexGrid2, Text1);
    MSFlexGrid2->setVisible(!MSFlexGrid2->isVisible());
    MSFlexGrid2->raise();
    SetActions(!MSFlexGrid2->isVisible());
}

void EmployeeFinder::Choose(FlexGrid* grid, bool fromSearch) {
    if (grid->Rows() <= grid->FixedRows()) return;
    const int row = grid->Row();
    if (row < grid->FixedRows() || row >= grid->Rows()) return;
    const QString no = grid->TextMatrix(row, 1);
    Text1->setText(CodeName(no, grid->TextMatrix(row, 2)));
    chosenNo_ = no;
    SetActions(true);
    const QString deptCode = fromSearch ? grid->TextMatrix(row, grid->Cols() - 1) : QString();
    emit EmployeeChosen(CodeOf(Text1->text()), deptCode, fromSearch);
    if (fromSearch) MSFlexGrid2->hide();
    else Picture1->hide();
}

void EmployeeFinder::ChooseFromSearch() { Choose(MSFlexGrid2, true); }
void EmployeeFinder::ChooseFromPicker() { Choose(MSFlexGrid1, false); }

void EmployeeFinder::TogglePicker() {
    SetActions(false);
    PlaceUnder(Picture1, Text1);
    Picture1->setVisible(!Picture1->isVisible());
    Picture1->raise();
    if (!Picture1->isVisible()) SetActions(true);
}

void EmployeeFinder::ClosePicker() { Picture1->hide(); }

void EmployeeFinder::DepartmentNodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    const QString code = CodeOf(node->text(0));
    LoadDepartmentEmployees(code);
    emit DepartmentClicked(code);
    // Only the clicked department is marked; the one marked before goes back to plain.
    if (QTreeWidgetItem* before = TreeView1->Node(highlightedKey_); before && before != node)
        before->setBackground(0, TreeView1->palette().color(QPalette::Base));
    node->setBackground(0, kPickedDepartment);
    highlightedKey_ = TreeView::Key(node);
}

void EmployeeFinder::LoadDepartmentEmployees(const QString& deptCode) {
    QList<AuthorisationData::DepartmentEmployee> rows;
    try {
        rows = AuthorisationData::DepartmentEmployees(deptCode);
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
        return;
    }
    MSFlexGrid1->setRedraw(false);
    ResetToHeader(MSFlexGrid1);
    for (int i = 0; i < rows.size(); ++i)
        MSFlexGrid1->AddItem(QString::number(i + 1) + '\t' + rows[i].no + '\t' + rows[i].name + '\t' + rows[i].postName);
    MSFlexGrid1->setRedraw(true);
    if (!rows.isEmpty()) SelectWholeRow(MSFlexGrid1, 1);
}

namespace AuthorisationUi {
void SetTreeOptions(DeptPostTree* tree) {
    tree->options.superiorRule = DeptPostTree::OpenSuperior;
    tree->options.order = DeptPostTree::ByCodeLength;
    tree->options.rootImage = 1;
    tree->options.childImage = 2;
    tree->options.positionNodes = DeptPostTree::NoPositionNodes;
    tree->options.cleanNames = true;
    tree->options.expandFirstNode = true;
}

QPushButton* NewButton(QWidget* screen, const QString& name, const QString& caption, const QRect& geometry) {
    auto* b = new QPushButton(caption, screen);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}
QLabel* NewLabel(QWidget* screen, const QString& name, const QString& caption, const QRect& geometry) {
    auto* l = new QLabel(caption, screen);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QListWidget* NewCheckList(QWidget* screen, const QString& name, const QRect& geometry) {
    auto* list = new QListWidget(screen);
    list->setObjectName(name);
    list->setGeometry(geometry);
    return list;
}

void FillCheckList(QListWidget* list, const QList<CheckListItem>& items) {
    list->setUpdatesEnabled(false);
    list->clear();
    for (const CheckListItem& i : items) {
        auto* item = new QListWidgetItem(i.text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, i.code);
        item->setData(Qt::UserRole + 1, i.id);
        if (i.dimmed) item->setForeground(QColor(Qt::darkGray));
    }
    if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    list->setUpdatesEnabled(true);
}

QStringList TickedCodes(const QListWidget* list) {
    QStringList codes;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) codes << list->item(i)->data(Qt::UserRole).toString();
    return codes;
}

void ApplySelectAll(QCheckBox* box, QListWidget* list, bool springBackWhenEmpty) {
    if (list->count() == 0) {
        if (springBackWhenEmpty) box->setChecked(false);
        return;
    }
    const Qt::CheckState state = box->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(state);
}

QCheckBox* NewSelectAllBox(QWidget* screen, const QString& name, const QRect& geometry) {
    auto* box = new QCheckBox(QStringLiteral("全选"), screen);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

PanelStatusBar* NewOperatorStatusBar(QWidget* screen) {
    auto* bar = new PanelStatusBar(screen);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->SetPanelCount(7);
    bar->SetPanelText(1, QStringLiteral("操作员"));
    bar->SetPanelText(3, QStringLiteral("部门"));
    bar->SetPanelText(5, QStringLiteral("岗位"));
    OperatorStatusBar(bar, true);
    bar->SetPanelText(7, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return bar;
}

void ShowAuthorisationError(const DbError& e) {
    MsgBox(QStringLiteral("错误号: ") + e.number + QStringLiteral(" 错误描述: ") + e.description, vbInformation,
           QStringLiteral("系统提示"));
}

QString RevokeTicked(QListWidget* grants, EmployeeFinder* finder, const QString& noneTicked, const QString& question,
                     int questionIcon, const RevokeFunction& revoke) {
    const QStringList codes = TickedCodes(grants);
    if (codes.isEmpty()) {
        MsgBox(noneTicked, vbInformation, QStringLiteral("系统提示"));
        return QString();
    }
    if (MsgBox(question, vbYesNo + questionIcon, QStringLiteral("系统提示")) == vbNo) return QString();
    bool cleared = false;
    const QString no = finder->EmployeeForWrite(&cleared);
    if (cleared) grants->clear();
    if (no.isEmpty()) return QString();
    try {
        if (!revoke(no, codes).employeeKnown) return QString();
    } catch (const DbError& e) {
        ShowAuthorisationError(e);
    }
    return no;
}
}
