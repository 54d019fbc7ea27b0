#include "organisation/frm专项权限设置.h"

#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "organisation/SpecialRightData.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

REGISTER_SCREEN(frm专项权限设置, ScreenKind::Separate);

frm专项权限设置::frm专项权限设置() {
    setWindowTitle(QStringLiteral("专项权限设置"));
    errorBox = {ErrorStyle::Text, QStringLiteral("系统提示"), vbExclamation};
    SetClientSize(this, 8400, 6480, true);
    Build(this, {
        {"Label1(0)", Kind::Label, "专项权限", {240, 270, 960, 300}},
        {"Combo1", Kind::Combo, "", {1200, 210, 4800, 360}, {.editable = true}},
        {"Command1", Kind::Button, "新增专项", {3240, 690, 1560, 375}},
        {"Command8", Kind::Button, "确定", {4920, 690, 1080, 375}},
        {"Label1(1)", Kind::Label, "专项权限设置", {240, 1140, 4000, 420}, {.bold = true}},
        {"MSFlexGrid1", Kind::Grid, "", {240, 1620, 7920, 4050}},
        // The pickers laid over the grid's cells: their buttons, the tree and the list.
        {"Command5", Kind::Button, "", {0, 0, 255, 255}},
        {"Command6", Kind::Button, "", {0, 0, 255, 255}},
        {"TreeView1", Kind::Tree, "", {0, 0, 3600, 2880}},
        {"List1", Kind::List, "", {0, 0, 3600, 2400}},
        {"Command2", Kind::Button, "新增权限", {3600, 5850, 1320, 420}},
        {"Command7", Kind::Button, "删除", {5040, 5850, 1320, 420}},
        {"Command4", Kind::Button, "退出", {6480, 5850, 1320, 420}},
    });
    combo1_ = Find<QComboBox>("Combo1");
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    command2_ = Find<QPushButton>("Command2");
    command5_ = Find<QPushButton>("Command5");
    command6_ = Find<QPushButton>("Command6");
    command7_ = Find<QPushButton>("Command7");
    treeView1_ = Find<TreeView>("TreeView1");
    list1_ = Find<QListWidget>("List1");

    combo1_->setInsertPolicy(QComboBox::NoInsert);
    auto* title = Find<QLabel>("Label1(1)");
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    const QIcon dropIcon = style()->standardIcon(QStyle::SP_ArrowDown);
    command5_->setIcon(dropIcon);
    command6_->setIcon(dropIcon);

    deptTree_ = new DeptPostTree(treeView1_);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByCodeLength;
    deptTree_->options.rootImage = 2;
    deptTree_->options.childImage = 2;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    // The tree is made again from the departments as stored each time a picker needs it:
    // its departments below the top level are made when they are first opened or looked up.
    deptTree_->options.deferSubtrees = true;

    // New-type mode: the type is typed in Combo1 and confirmed with 确定. Outside it
    // the type changes only by choosing one from the list.
    newType_.onChange = [this](bool on) { combo1_->lineEdit()->setReadOnly(!on); };
    newType_.Bind(this, {.captions = {{"Command1", "新增专项", "取消新增专项"}}, .enabledWhileAdding = {"Command8"}});

    // The grid is edited in its cells: a department chosen for a row waits there until a
    // position is chosen, which saves the row; a new type typed waits in Combo1 for 确定.
    // While one waits, no key or wheel turn in Combo1 lists another type's rights, and a
    // type chosen from its list, or 新增专项, asks first.
    EditedRecord* record = EditedRecord::Of(grid_);
    record->Hold(combo1_);
    waitingRows_ = record->WatchValue([this] { return QVariant(WaitingRows()); });
    newTypeTyped_ = record->WatchValue([this] { return QVariant(newType_.On() ? typedType_ : QString()); });
    connect(combo1_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (newType_.On()) EditedRecord::Of(grid_)->UserChanges(newTypeTyped_, [&] { typedType_ = text; });
    });
    // A type's rights are listed once they have been read: a read that fails puts the
    // type chosen back.
    OnEvent(combo1_, &QComboBox::activated, errorBox, [this] { Combo1_Activated(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command8", [this] { Command8_Click(); });
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid1_Scroll(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { MSFlexGrid1_Scroll(); });
    // A picker belongs to the cell it was opened on: moving to another cell by keyboard closes it.
    connect(grid_, &FlexGrid::RowColChange, this, [this] { HidePickers(); });
    OnEvent(treeView1_, &QTreeWidget::itemDoubleClicked, errorBox, [this] { TreeView1_DblClick(); });
    OnEvent(list1_, &QListWidget::itemDoubleClicked, errorBox, [this] { List1_DblClick(); });
}

void frm专项权限设置::Form_Load() {
    // Grid: number, department, position, and the hidden codes and key.
    FlexGrid* g = grid_;
    const QFontMetrics fm(g->font());
    const auto width = [&](const QString& header, int blanks) {
        return PxToTwips(fm.horizontalAdvance(header + QString(blanks, QLatin1Char(' '))) + 8);
    };
    g->SetHeaders({QStringLiteral("序"), QStringLiteral("部门"), QStringLiteral("岗位"), QString(), QString(), QString()},
                  {width(QStringLiteral("序"), 2), width(QStringLiteral("部门"), 30), width(QStringLiteral("岗位"), 50), 0, 0, 0});
    g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(1);
    const struct { int col; int align; } alignments[] = {
        {ColNo, flexAlignCenterCenter}, {ColDept, flexAlignLeftCenter}, {ColPost, flexAlignGeneral}};
    for (const auto& a : alignments) {
        g->setColAlignment(a.col, a.align);
        g->setFixedAlignment(a.col, a.align);
    }

    // The types and the departments are read before the screen opens: a read that fails
    // keeps it closed, and one box says why.
    const QStringList types = SpecialRightData::LoadTypes();
    QList<DeptPostData::DepartmentEntry> departments = ReadDepartments();
    combo1_->clear();
    combo1_->addItems(types);
    combo1_->setCurrentIndex(-1);
    combo1_->setEditText(QString());
    ShowDepartments(std::move(departments));

    newType_.Set(false);
    command2_->setEnabled(false);
    command7_->setEnabled(false);
    HidePickers();

    // A window of its own, in the middle of the screen.
    CentreOnDesktop(this);
}

// The active departments as stored now.
QList<DeptPostData::DepartmentEntry> frm专项权限设置::ReadDepartments() const {
    return DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order);
}

// The department tree made anew from the departments read.
void frm专项权限设置::ShowDepartments(QList<DeptPostData::DepartmentEntry> departments) {
    treeView1_->ClearNodes();
    deptTree_->LoadDepartments(std::move(departments));
}

void frm专项权限设置::HidePickers() {
    HidePicker(list1_);
    HidePicker(treeView1_);
    command5_->hide();
    command6_->hide();
}

// A picker that goes away with the keyboard focus hands it to the grid, as the buttons
// laid over its cells do, so that the next key never presses a button of the screen.
void frm专项权限设置::HidePicker(QWidget* picker) {
    QWidget* focus = QApplication::focusWidget();
    if (!picker->isHidden() && focus && (focus == picker || picker->isAncestorOf(focus)) && grid_->isVisible() &&
        grid_->isEnabled())
        grid_->setFocus(Qt::OtherFocusReason);
    picker->hide();
}

// The grid row of a picker's button: the row it was opened on; -1 once the button has
// gone (the grid scrolled or its current cell moved off it).
int frm专项权限设置::ButtonRow(const QPushButton* button) const {
    const FlexGrid::Cell at = grid_->PlacedCell(button);
    return at.IsValid() ? at.row : -1;
}

void frm专项权限设置::ResetGridToHeader() { grid_->setRows(1); }

void frm专项权限设置::ClearPositionList() {
    list1_->clear();
    listDeptCode_.clear();
}

// A type chosen from the list: what waits unsaved is dropped only after the question;
// 取消 puts back the type (or the new type as typed).
void frm专项权限设置::Combo1_Activated() {
    if (!EditedRecord::Of(grid_)->MayDrop()) {
        const QSignalBlocker quiet(combo1_);
        if (newType_.On()) {
            combo1_->setCurrentIndex(-1);
            combo1_->setEditText(typedType_);
        } else {
            combo1_->setCurrentIndex(combo1_->findText(typeShown_, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
        return;
    }
    Combo1_Click();
}

QStringList frm专项权限设置::WaitingRows() const {
    QStringList rows;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const QString id = grid_->TextMatrix(r, ColId);
        const QString dept = grid_->TextMatrix(r, ColDeptCode);
        if (dept != (id.isEmpty() ? QString() : stored_.value(id).deptCode)) rows << id + QLatin1Char('|') + dept;
    }
    return rows;
}

// Choosing a type lists its rights.
void frm专项权限设置::Combo1_Click() {
    const QString type = combo1_->currentText();
    ShowRights(type, SpecialRightData::LoadRights(type));
}

void frm专项权限设置::ShowRights(const QString& type, const QList<SpecialRightData::Right>& rights) {
    newType_.Set(false);
    HidePickers();
    FlexGrid* g = grid_;
    typeShown_ = type;
    stored_.clear();
    g->setRedraw(false);
    ResetGridToHeader();
    g->setRows(1 + int(rights.size()));
    for (int i = 0; i < rights.size(); ++i) {
        const SpecialRightData::Right& r = rights[i];
        const int row = i + 1;
        g->setTextMatrix(row, ColNo, QString::number(row));
        g->setTextMatrix(row, ColDept, r.deptName);
        g->setTextMatrix(row, ColPost, r.postName + QLatin1Char('[') + r.holderName + QLatin1Char(']'));
        g->setTextMatrix(row, ColDeptCode, r.deptCode);
        g->setTextMatrix(row, ColPostCode, r.postCode);
        g->setTextMatrix(row, ColId, QString::number(r.id));
        stored_.insert(QString::number(r.id), {type, r.deptCode, r.postCode});
    }
    g->setRedraw(true);
    EditedRecord::Of(grid_)->ClearTyped();
    command2_->setEnabled(true);
}

// 新增专项 / 取消新增专项.
void frm专项权限设置::Command1_Click() {
    // The grid is emptied: rows waiting for their position are dropped only after the
    // question.
    if (!newType_.On() && !EditedRecord::Of(grid_)->MayDrop()) return;
    typedType_.clear();
    if (!newType_.On()) {
        newType_.Set(true);
        combo1_->setCurrentIndex(-1);
        combo1_->setEditText(QString());
        combo1_->setFocus();
    } else {
        newType_.Set(false);
        combo1_->setCurrentIndex(-1);
        combo1_->setEditText(QString());
    }
    ResetGridToHeader();
    stored_.clear();
    EditedRecord::Of(grid_)->ClearTyped();
    HidePickers();
    command2_->setEnabled(false);
    command7_->setEnabled(false);
}

// 确定: chooses the typed type, adding it to the list when it is new.
void frm专项权限设置::Command8_Click() {
    const QString text = combo1_->currentText();
    if (SpecialRightData::IsBlankType(text)) {
        MsgBox(QStringLiteral("专项权限名称不能为空"), vbInformation);
        combo1_->setFocus();
        return;
    }
    const QList<SpecialRightData::Right> rights = SpecialRightData::LoadRights(text);
    int index = -1;
    for (int i = 0; i < combo1_->count() && index < 0; ++i)
        if (combo1_->itemText(i) == text) index = i;
    if (index < 0) {
        combo1_->addItem(text);
        index = combo1_->count() - 1;
    }
    combo1_->setCurrentIndex(index);
    // The type typed is confirmed: nothing waits any more.
    typedType_.clear();
    ShowRights(text, rights);
}

// 新增权限: a blank last row (reusing an unsaved one) with its department picker placed.
void frm专项权限设置::Command2_Click() {
    FlexGrid* g = grid_;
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
    FlexGrid* g = grid_;
    if (g->Rows() <= g->FixedRows()) return;
    if (g->Col() == ColDept) PlacePicker(command5_, treeView1_);
    else if (g->Col() == ColPost) PlacePicker(command6_, list1_);
    command7_->setEnabled(true);
}

void frm专项权限设置::MSFlexGrid1_Scroll() { HidePickers(); }

void frm专项权限设置::PlacePicker(QPushButton* button, QWidget* picker) {
    // The button belongs to its cell: the grid puts it away when it scrolls or its
    // current cell moves off it.
    button->resize(button->width(), qMax(1, grid_->CellRect(grid_->Row(), grid_->Col()).height()));
    grid_->PlaceOnCell(button, grid_->Row(), grid_->Col(), FlexGrid::Over::RightEnd);
    const QRect cell = grid_->CellRect(grid_->Row(), grid_->Col());
    const QPoint grid = grid_->pos();
    int top = grid.y() + cell.top() + cell.height();
    if (button->y() + button->height() + picker->height() > height()) top = grid.y() + cell.top() - picker->height();
    picker->move(grid.x() + cell.left(), top);
}

bool frm专项权限设置::SelectDepartmentNode(const QString& code) {
    treeView1_->collapseAll();
    QTreeWidgetItem* node = treeView1_->Node(DeptPostTree::DepartmentKey(code));
    if (!node) return false;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    treeView1_->SelectNode(node);
    return true;
}

// Opens or closes the department picker.
void frm专项权限设置::Command5_Click() {
    if (!treeView1_->isHidden()) {
        HidePicker(treeView1_);
        return;
    }
    const int row = ButtonRow(command5_);
    if (row < 0) return;
    // The departments are read as stored before the tree opens: a department another
    // added, renamed, moved or ended shows as it is now. A read that fails leaves the
    // tree closed.
    ShowDepartments(ReadDepartments());
    treeView1_->show();
    treeView1_->raise();
    const QString code = grid_->TextMatrix(row, ColDeptCode);
    if (code.isEmpty()) return;
    if (!SelectDepartmentNode(code)) {
        MsgBox(code + QStringLiteral("已经终止或被删除，该项权限设置已经作废，请删除。"), vbOKOnly);
        HidePicker(treeView1_);
    }
}

// Choosing a department: only the grid changes until a position is chosen. The choice
// goes into the row of the picker's button, or nowhere once that button has gone.
void frm专项权限设置::TreeView1_DblClick() {
    QTreeWidgetItem* node = treeView1_->SelectedItem();
    if (!node) return;
    const int row = ButtonRow(command5_);
    if (row < grid_->FixedRows()) {
        HidePicker(treeView1_);
        return;
    }
    const QString code = DeptPostTree::Code(node);
    // The positions offered so far belong to the old department.
    if (code != grid_->TextMatrix(row, ColDeptCode)) ClearPositionList();
    EditedRecord::Of(grid_)->UserChanges(waitingRows_, [&] {
        grid_->setTextMatrix(row, ColDept, DeptPostTree::Name(node));
        grid_->setTextMatrix(row, ColDeptCode, code);
    });
    HidePicker(treeView1_);
}

void frm专项权限设置::DataTolist1() {
    const QString code = DeptPostTree::Code(treeView1_->SelectedItem());
    const QList<SpecialRightData::Post> posts = SpecialRightData::LoadCurrentPosts(code, QDate::currentDate());
    ClearPositionList();
    for (const SpecialRightData::Post& p : posts)
        list1_->addItem(p.code + QLatin1Char(' ') + p.name + QLatin1Char('[') + p.holderName + QLatin1Char(']'));
    listDeptCode_ = code;
}

// Opens or closes the position picker. Its positions are read before it opens: a read
// that fails leaves it closed.
void frm专项权限设置::Command6_Click() {
    Hourglass hourglass;
    if (!list1_->isHidden()) {
        HidePicker(list1_);
        return;
    }
    FlexGrid* g = grid_;
    const int row = ButtonRow(command6_);
    if (row < 0) return;
    const QString deptCode = g->TextMatrix(row, ColDeptCode);
    if (deptCode.isEmpty()) {
        list1_->show();
        list1_->raise();
        ClearPositionList();
        MsgBox(QStringLiteral("请先确定部门"), vbOKOnly);
        g->setCol(ColDept);
        MSFlexGrid1_Click();
        HidePicker(list1_);
        return;
    }
    // A department that is no longer among the active ones, as stored now, offers no
    // position at all. Both are read before the list changes.
    ShowDepartments(ReadDepartments());
    if (SelectDepartmentNode(deptCode)) DataTolist1();
    else ClearPositionList();
    list1_->show();
    list1_->raise();
    list1_->clearSelection();
    list1_->setCurrentRow(-1, QItemSelectionModel::Clear);

    const QString postCode = g->TextMatrix(row, ColPostCode);
    const QString postText = g->TextMatrix(row, ColPost);
    if (postCode.isEmpty() && postText.isEmpty()) return;
    const QString entry = postCode + QLatin1Char(' ') + postText;
    const QList<QListWidgetItem*> found = list1_->findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) {
        list1_->setCurrentItem(found.first());
        return;
    }
    MsgBox(QStringLiteral("未找到对应的[") + entry + QStringLiteral("]岗位") + "\r\n\r\n" + QStringLiteral("可能是：") + "\r\n" +
               QStringLiteral("1、该岗位已经终止或被删除；") + "\r\n" + QStringLiteral("2、所选择部门没有对应岗位"),
           vbOKOnly);
    if (list1_->count() == 0) {
        MsgBox(QStringLiteral("部门也被撤消，请删除本权限"), vbOKOnly);
        HidePicker(list1_);
    }
}

// Choosing a position saves the row of the picker's button, or nothing once that
// button has gone.
void frm专项权限设置::List1_DblClick() {
    QListWidgetItem* item = list1_->currentItem();
    if (!item || !item->isSelected()) return;
    FlexGrid* g = grid_;
    const int row = ButtonRow(command6_);
    if (row < g->FixedRows()) {
        HidePicker(list1_);
        return;
    }
    const QString text = item->text();
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString postCode = blank < 0 ? text : text.left(blank);
    const QString postText = blank < 0 ? QString() : text.mid(blank + 1);
    const QString deptCode = g->TextMatrix(row, ColDeptCode);
    // The right is saved under the type whose rights the grid lists.
    const QString type = typeShown_;

    SpecialRightData::SaveResult result = SpecialRightData::SaveResult::PostNotInDept;
    qint64 id = g->TextMatrix(row, ColId).toLongLong();
    // A stored right is written over what the window read of it.
    const SpecialRightData::RightRead read = stored_.value(g->TextMatrix(row, ColId));
    if (deptCode == listDeptCode_) result = SpecialRightData::SaveRight(id, type, deptCode, postCode, read);
    switch (result) {
    case SpecialRightData::SaveResult::Saved:
        g->setTextMatrix(row, ColPostCode, postCode);
        g->setTextMatrix(row, ColPost, postText);
        g->setTextMatrix(row, ColId, QString::number(id));
        stored_.insert(QString::number(id), {type, deptCode, postCode});
        HidePicker(list1_);
        return;
    case SpecialRightData::SaveResult::BlankType:
        MsgBox(QStringLiteral("专项权限名称不能为空"), vbInformation);
        return;
    case SpecialRightData::SaveResult::Duplicate:
        MsgBox(QStringLiteral("该部门岗位已经拥有此专项权限，不能重复设置"), vbInformation);
        return;
    case SpecialRightData::SaveResult::PostNotInDept:
        MsgBox(QStringLiteral("所选岗位不属于该部门，请重新选择"), vbInformation);
        return;
    case SpecialRightData::SaveResult::ChangedMeanwhile:
        // Nothing written; the department chosen stays. Choosing the type again shows
        // what is stored.
        SayChangedMeanwhile(QString());
        return;
    case SpecialRightData::SaveResult::Gone:
        // Not written again: the rights are read anew, the department chosen kept in a row
        // of its own.
        MsgBox(QStringLiteral("保存失败，该项权限设置已不存在"), vbInformation);
        ReadRightsAgain();
        return;
    case SpecialRightData::SaveResult::PostGone:
        // Nothing written; the department chosen stays in the row, and its positions are
        // offered again as stored when the picker next opens.
        HidePicker(list1_);
        ClearPositionList();
        MsgBox(QStringLiteral("保存失败，岗位【") + postCode + QLatin1Char(' ') + postText.section(QLatin1Char('['), 0, 0) +
                   QStringLiteral("】已终止或已不存在"),
               vbInformation);
        return;
    case SpecialRightData::SaveResult::DepartmentGone:
        // Nothing written; the department chosen stays in the row. Its positions are no
        // longer offered; the department tree, read as stored at each opening, no longer
        // shows it.
        HidePicker(list1_);
        ClearPositionList();
        MsgBox(QStringLiteral("保存失败，部门【") + g->TextMatrix(row, ColDept) + QStringLiteral("】已终止或已不存在"), vbInformation);
        return;
    }
}

void frm专项权限设置::ReadRightsAgain() {
    struct Waiting {
        QString id, deptCode, deptName;
    };
    QList<Waiting> waiting;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const QString id = grid_->TextMatrix(r, ColId);
        const QString dept = grid_->TextMatrix(r, ColDeptCode);
        if (dept != (id.isEmpty() ? QString() : stored_.value(id).deptCode))
            waiting << Waiting{id, dept, grid_->TextMatrix(r, ColDept)};
    }
    const QString type = typeShown_;
    ShowRights(type, SpecialRightData::LoadRights(type));
    if (waiting.isEmpty()) return;
    // A right still listed takes its department again; any other waits in a new row.
    EditedRecord::Of(grid_)->UserChanges(waitingRows_, [&] {
        for (const Waiting& w : waiting) {
            int row = -1;
            for (int r = grid_->FixedRows(); r < grid_->Rows() && row < 0 && !w.id.isEmpty(); ++r)
                if (grid_->TextMatrix(r, ColId) == w.id) row = r;
            if (row < 0) {
                grid_->setRows(grid_->Rows() + 1);
                row = grid_->Rows() - 1;
            }
            grid_->setTextMatrix(row, ColDept, w.deptName);
            grid_->setTextMatrix(row, ColDeptCode, w.deptCode);
        }
    });
}

// 删除.
void frm专项权限设置::Command7_Click() {
    if (MsgBox(QStringLiteral("确认要删除？"), vbYesNo) != vbYes) return;
    FlexGrid* g = grid_;
    const int row = g->Row();
    const bool dataRow = row >= g->FixedRows() && row < g->Rows();
    if (dataRow) {
        const QString id = g->TextMatrix(row, ColId);
        if (!id.isEmpty()) {
            // The right is deleted only as the window read it.
            switch (SpecialRightData::DeleteRight(id.toLongLong(), stored_.value(id))) {
            case SpecialRightData::DeleteResult::Deleted: break;
            case SpecialRightData::DeleteResult::ChangedMeanwhile:
                // Another administrator changed it: nothing deleted, the rights read again.
                HidePickers();
                MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbInformation);
                ReadRightsAgain();
                return;
            case SpecialRightData::DeleteResult::Gone:
                // Another administrator deleted it already: the rights are read again.
                HidePickers();
                MsgBox(QStringLiteral("该项权限设置已不存在"), vbInformation);
                ReadRightsAgain();
                return;
            }
            stored_.remove(id);
        }
    }
    // The pickers were placed for the removed row.
    HidePickers();
    if (g->Rows() - g->FixedRows() <= 1) ClearGrid(g);
    else if (dataRow) g->RemoveItem(row);  // the header row is never removed
}
