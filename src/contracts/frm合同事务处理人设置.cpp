#include "contracts/frm合同事务处理人设置.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/KeyedDialog.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/Twips.h"
#include "contracts/HandlerData.h"
#include "contracts/TypedRows.h"
#include "organisation/EditPostCategories.h"

#include <deque>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStringBuilder>
#include <QStyle>

REGISTER_SCREEN(frm合同事务处理人设置, ScreenKind::Child);

namespace {
enum Col { kSerial = 0, kDept = 1, kPost = 2, kHolder = 3, kDraft = 4, kView = 5, kSave = 6, kEnd = 7, kCover = 8, kTypes = 9, kId = 10 };

const QString kYes = QStringLiteral("有");
const QString kNone = QStringLiteral("无");
const QString kSaveText = QStringLiteral("保存");
const QString kEndText = QStringLiteral("终止");
const QString kRestoreText = QStringLiteral("恢复");
const QString kSetText = QStringLiteral("设置");
const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kWhite(255, 255, 255), kGreen(52, 135, 113);

// The text before the first blank, and the word after it.
QString FirstWord(const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }
QString SecondWord(const QString& text) { return text.section(QLatin1Char(' '), 1, 1); }

bool IsPositionKey(const QString& key) { return key.startsWith(QStringLiteral("*G*")); }
}

frm合同事务处理人设置::frm合同事务处理人设置() {
    setWindowTitle(QStringLiteral("合同事务处理人设置"));
    Build(this, {
        {"MSFlexGrid1", Kind::Grid, "", {120, 120, 14400, 7200}},
        {"Text1", Kind::Text, "", {0, 0, 1200, 285}, {.hidden = true}},
        {"Command1", Kind::Button, "", {0, 0, 255, 285}, {.hidden = true}},
        {"TreeView1", Kind::Tree, "", {2400, 1200, 4800, 4800}, {.hidden = true}},
        {"List1", Kind::List, "", {7440, 3840, 3000, 3360}, {.hidden = true}},
        {"Check1", Kind::Check, "显示已终止处理人", {120, 7440, 2400, 300}},
        {"", Kind::Label, "查找事务处理人姓名", {2700, 7485, 1800, 255}},
        {"Text2", Kind::Text, "", {4500, 7440, 1800, 300}},
        {"Command2", Kind::Button, "查找", {6420, 7410, 900, 360}},
        {"Command3", Kind::Button, "岗位筛选条件", {7440, 7410, 1500, 360}},
        {"Command4", Kind::Button, "岗位类别设置", {9060, 7410, 1500, 360}},
        {"StatusBar1", Kind::StatusBar, "", {}, {.panels = 6}},
    });
    SetClientSize(this, 14640, 8220);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    text1_ = Find<QLineEdit>("Text1");
    text2_ = Find<QLineEdit>("Text2");
    command1_ = Find<QPushButton>("Command1");
    tree_ = Find<TreeView>("TreeView1");
    list1_ = Find<QListWidget>("List1");
    command1_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    tree_->SetImage(QStringLiteral("1"), style()->standardIcon(QStyle::SP_DirIcon));
    tree_->SetImage(QStringLiteral("2"), style()->standardIcon(QStyle::SP_FileIcon));

    // Each column is as wide as its header padded with blanks.
    const QStringList headers{"序", "部门", "岗位", "事务处理姓名", "起草", "查看", "保存", "终止", "覆盖部门", "合同类型", ""};
    const int blanks[] = {2, 41, 57, 11, 1, 1, 10, 10, 3, 3, 0};
    QList<int> widths;
    const QFontMetrics fm(font());
    for (int c = 0; c < headers.size(); ++c)
        widths << (c == kId ? 0 : PxToTwips(fm.horizontalAdvance(headers[c] + QString(blanks[c], QLatin1Char(' ')))) + 60);
    grid_->SetHeaders(headers, widths);
    for (int c : {kDept, kPost, kHolder}) grid_->setColAlignment(c, flexAlignLeftCenter);
    for (int c = kDraft; c <= kTypes; ++c) grid_->setColAlignment(c, flexAlignCenterCenter);

    depts_ = new DeptPostTree(tree_, this);
    depts_->options.superiorRule = DeptPostTree::LatestSuperior;
    depts_->options.order = DeptPostTree::ByDisplayPosition;
    depts_->options.rootImage = 1;
    depts_->options.childImage = 1;
    depts_->options.deferSubtrees = true;

    text1_->installEventFilter(this);
    // What is typed or picked into the cells of a row stays until that row is saved: the
    // handlers read again when "显示已终止处理人" is clicked keep the typed rows.
    typed_ = new TypedRows(grid_, kId, {kDept, kPost, kHolder, kDraft, kView});
    typed_->Watch(text1_);
    errorBox = {ErrorStyle::Labelled, QString(), vbInformation};
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [] { EditPostCategories(); });
    auto* check1 = Find<QCheckBox>("Check1");
    OnEvent(check1, &QCheckBox::clicked, errorBox, [this, check1] { Check1_Click(check1->isChecked()); });
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    OnEvent(tree_, &TreeView::NodeClick, errorBox, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    // The editor and its drop-down button belong to the cell they are laid over: what is
    // typed goes into that cell, and nowhere once the grid has put them away (scrolled,
    // or its current cell moved off them). The picker goes with its button, and the keys
    // go back to the grid.
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString& t) {
        const FlexGrid::Cell at = grid_->PlacedCell(text1_);
        if (at.IsValid()) grid_->setTextMatrix(at.row, at.col, t);
    });
    connect(grid_, &FlexGrid::PlacedControlsHidden, this, [this] {
        if (!grid_->PlacedCell(command1_).IsValid()) tree_->hide();
    });
    setTabOrder(text1_, command1_);
    setTabOrder(command1_, tree_);
    setTabOrder(tree_, grid_);
    connect(text2_, &QLineEdit::textChanged, this, [this] { searchStart_ = 1; });
}

void frm合同事务处理人设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(Find<PanelStatusBar>("StatusBar1"), false);
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setColWidth(kId, 0);
    // The attributes and the handlers are read before the screen shows: what cannot be
    // read keeps it closed. The picker's department tree is read and made each time the
    // picker is opened.
    获取性质();
    列表(false);
}

void frm合同事务处理人设置::BuildTree() {
    QList<DeptPostTree::DepartmentEntry> rows = DeptPostData::ReadDepartments(depts_->options.superiorRule, depts_->options.order);
    tree_->ClearNodes();
    depts_->LoadDepartments(std::move(rows));
}

qint64 frm合同事务处理人设置::RowId(int r) const { return grid_->TextMatrix(r, kId).toLongLong(); }

void frm合同事务处理人设置::SetActive(int r) {
    grid_->setTextMatrix(r, kSave, kSaveText);
    grid_->setCellForeColor(r, kSave, kBlue);
    grid_->setTextMatrix(r, kEnd, kEndText);
    grid_->setCellForeColor(r, kEnd, kRed);
    for (int c : {kCover, kTypes}) {
        grid_->setTextMatrix(r, c, kSetText);
        grid_->setCellForeColor(r, c, kWhite);
        grid_->setCellBackColor(r, c, kGreen);
    }
}

void frm合同事务处理人设置::SetEnded(int r) {
    for (int c : {kSave, kCover, kTypes}) grid_->setTextMatrix(r, c, QString());
    grid_->setTextMatrix(r, kEnd, kRestoreText);
    grid_->setCellForeColor(r, kEnd, kRed);
}

void frm合同事务处理人设置::AppendTemplate() {
    const int r = grid_->Rows();
    grid_->setRows(r + 1);
    grid_->setTextMatrix(r, kDraft, kYes);
    grid_->setTextMatrix(r, kView, kYes);
    grid_->setTextMatrix(r, kSave, kSaveText);
    grid_->setCellForeColor(r, kSave, kBlue);
}

void frm合同事务处理人设置::GoTo(int r, int c) {
    grid_->setRow(r);
    grid_->setCol(c);
    MSFlexGrid1_Click();
}

// The grid reloaded: the handlers read as stored (a read that fails leaves the list as it
// was), with or without the ended ones.
void frm合同事务处理人设置::列表(bool includeEnded) { ShowLines(ReadLines(includeEnded)); }

frm合同事务处理人设置::Line frm合同事务处理人设置::LineOf(const HandlerData::Handler& h) {
    return {h.dept % QLatin1Char(' ') % h.deptName, h.post % QLatin1Char(' ') % h.postName,
            h.holderKnown ? QString(h.holderNo % QLatin1Char(' ') % h.holderName) : kNone, QString::number(h.id), h.draft, h.view,
            h.ended};
}

// The handlers are read before the grid changes: a read that fails leaves the list as it
// was, and drawn. What is kept of each is only the texts its row shows, which the grid
// then shares rather than copies, in small blocks that the heap reuses (one block for ten
// thousand handlers would be fresh pages at every reading).
std::deque<frm合同事务处理人设置::Line> frm合同事务处理人设置::ReadLines(bool includeEnded) {
    std::deque<Line> lines;
    HandlerData::ReadHandlers(includeEnded, [&lines](const HandlerData::Handler& h) { lines.push_back(LineOf(h)); });
    return lines;
}

void frm合同事务处理人设置::ShowRow(int r, const Line& h) {
    grid_->setTextMatrix(r, kDept, h.dept);
    grid_->setTextMatrix(r, kPost, h.post);
    grid_->setTextMatrix(r, kHolder, h.holder);
    grid_->setTextMatrix(r, kDraft, h.draft ? kYes : QString());
    grid_->setTextMatrix(r, kView, h.view ? kYes : QString());
    if (h.ended) SetEnded(r);
    else SetActive(r);
    grid_->setTextMatrix(r, kId, h.id);
}

void frm合同事务处理人设置::ShowLines(const std::deque<Line>& lines) {
    text1_->hide();
    command1_->hide();
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(lines.size()));
    int r = 0;
    for (const Line& h : lines) {
        ++r;
        grid_->setTextMatrix(r, kSerial, QString::number(r));
        ShowRow(r, h);
    }
    AppendTemplate();
    grid_->setRedraw(true);
    GoTo(grid_->Rows() - 1, kDept);
}

// The handlers read again as stored, with or without the ended ones; the rows typed and
// not saved yet are put back as they were typed, and the editor stands on the blank last
// row. A typed handler that the list read leaves out (ended, or deleted by another) is
// dropped only when the user agrees; otherwise the tick goes back and nothing changes.
void frm合同事务处理人设置::Check1_Click(bool includeEnded) {
    const std::deque<Line> lines = ReadLines(includeEnded);
    QSet<QString> listed;
    for (const Line& h : lines) listed.insert(h.id);
    if (typed_->AnyStored([&](int r) { return !listed.contains(grid_->TextMatrix(r, kId)); }) &&
        !EditedRecord::Of(grid_)->MayDrop()) {
        Find<QCheckBox>("Check1")->setChecked(!includeEnded);
        return;
    }
    ShowKeepingTyped(lines);
}

void frm合同事务处理人设置::ReadAgainKeepingTyped() { ShowKeepingTyped(ReadLines(Find<QCheckBox>("Check1")->isChecked())); }

void frm合同事务处理人设置::ShowKeepingTyped(const std::deque<Line>& lines) {
    const QList<TypedRows::Row> typed = typed_->Take();
    ShowLines(lines);
    typed_->PutBack(typed, [this] {
        // A row not stored yet goes just above the blank last row.
        const int r = grid_->Rows() - 1;
        grid_->AddItem(QString(), r);
        grid_->setTextMatrix(r, kSave, kSaveText);
        grid_->setCellForeColor(r, kSave, kBlue);
        return r;
    });
    if (!typed.isEmpty()) GoTo(grid_->Rows() - 1, kDept);
}

void frm合同事务处理人设置::MSFlexGrid1_Click() {
    text1_->hide();
    command1_->hide();
    tree_->hide();
    list1_->hide();
    const int r = grid_->Row();
    if (r < 1) return;
    int c = grid_->Col();
    if (c > kView) {
        if (grid_->Text().isEmpty()) return;
        if (c == kSave) {
            if (RowId(r) != 0) {
                保存();
                return;
            }
            const qint64 id = 新增();
            if (id != 0) {
                grid_->setTextMatrix(r, kId, QString::number(id));
                SetActive(r);
            }
            AppendTemplate();
            GoTo(grid_->Rows() - 1, kDept);
        } else if (c == kEnd) {
            if (grid_->Text() == kEndText) {
                if (终止()) SetEnded(r);
            } else if (恢复()) {
                SetActive(r);
            }
        } else if (c == kCover) {
            OpenDialog("frm合同事务处理人覆盖部门设置", QStringLiteral("的合同事务处理部门范围"));
        } else if (c == kTypes) {
            OpenDialog("frm合同事务处理人对应合同类型设置", QStringLiteral("的合同事务处理对应合同类型授权"));
        }
        return;
    }
    if (c <= kHolder) {
        c = kHolder;
        grid_->setCol(c);
        grid_->PlaceOnCell(command1_, r, c, FlexGrid::Over::RightEnd);
    }
    // The rights cells change only by Up and Down.
    text1_->setReadOnly(c == kDraft || c == kView);
    grid_->PlaceOnCell(text1_, r, c);
    if (c <= kHolder) command1_->raise();
    {
        const QSignalBlocker quiet(text1_);
        text1_->setText(grid_->TextMatrix(r, c));
    }
    text1_->setFocus();
}

void frm合同事务处理人设置::OpenDialog(const char* screen, const QString& what) {
    const int r = grid_->Row();
    const QString title = SecondWord(grid_->TextMatrix(r, kDept)) + QLatin1Char(' ') + SecondWord(grid_->TextMatrix(r, kPost)) + what;
    QWidget* d = Screens::Load(QString::fromUtf8(screen));
    if (!d) return;
    auto* label = ::Find<QLabel>(d, "Label1");
    label->setText(title);
    KeyedDialog::SetTag(label, QString::number(RowId(r)));
    Screens::ShowModal(QString::fromUtf8(screen));
}

bool frm合同事务处理人设置::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        if (Text1_KeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
    }
    if (watched == text1_ && event->type() == QEvent::FocusIn) list1_->hide();
    return Form::eventFilter(watched, event);
}

// The keys work on the cell the editor is laid over; once the grid has put it away,
// they move nothing and turn no right.
bool frm合同事务处理人设置::Text1_KeyDown(int key) {
    const FlexGrid::Cell at = grid_->PlacedCell(text1_);
    if (!at.IsValid()) return false;
    const int r = at.row, c = at.col;
    switch (key) {
    case Qt::Key_Right:
        if (c < kView) Guard([this, r, c] { GoTo(r, c + 1); });
        return true;
    case Qt::Key_Left:
        if (c > kDept) Guard([this, r, c] { GoTo(r, c - 1); });
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (c == kDraft || c == kView) typed_->UserChanges(r, [this] { text1_->setText(text1_->text() == kYes ? QString() : kYes); });
        return true;
    default:
        return false;
    }
}

qint64 frm合同事务处理人设置::新增() {
    const int r = grid_->Row();
    if (grid_->TextMatrix(r, kDept).isEmpty()) {
        MsgBox(QStringLiteral("请确定合同事务处理人"));
        return 0;
    }
    qint64 id = 0;
    switch (HandlerData::InsertHandler(FirstWord(grid_->TextMatrix(r, kDept)), FirstWord(grid_->TextMatrix(r, kPost)),
                                       !grid_->TextMatrix(r, kDraft).isEmpty(), !grid_->TextMatrix(r, kView).isEmpty(), id)) {
    case HandlerData::SaveResult::DepartmentGone: SayDepartmentGone(); return 0;
    case HandlerData::SaveResult::PositionGone: SayPositionGone(); return 0;
    default: break;
    }
    typed_->Saved(r);
    grid_->setTextMatrix(r, kId, QString::number(id));
    return id;
}

void frm合同事务处理人设置::保存() {
    const int r = grid_->Row();
    if (grid_->TextMatrix(r, kDept).isEmpty()) {
        MsgBox(QStringLiteral("合同事务处理人不能空"));
        return;
    }
    // Only what was typed or picked in the row is written, over the handler as the row
    // showed it before: a value another changed meanwhile refuses the save.
    const HandlerData::Handler read = ReadOf(r);
    switch (HandlerData::UpdateHandler(read, FirstWord(grid_->TextMatrix(r, kDept)), FirstWord(grid_->TextMatrix(r, kPost)),
                                       !grid_->TextMatrix(r, kDraft).isEmpty(), !grid_->TextMatrix(r, kView).isEmpty())) {
    case HandlerData::SaveResult::DepartmentGone: SayDepartmentGone(); return;
    case HandlerData::SaveResult::PositionGone: SayPositionGone(); return;
    case HandlerData::SaveResult::ChangedMeanwhile: Refused(Sql::Update::ChangedMeanwhile); return;
    case HandlerData::SaveResult::Gone: Refused(Sql::Update::Gone); return;
    case HandlerData::SaveResult::Saved: break;
    }
    typed_->Saved(r);
    // The row shows the handler as stored now: what another wrote meanwhile and the save
    // kept (an end, a right the user did not change) included. When it cannot be read,
    // the row keeps what was written.
    std::optional<HandlerData::Handler> stored;
    if (!GuardedAfterWrite(errorBox, QStringLiteral("合同事务处理人已保存。"), [&] { stored = HandlerData::LoadHandler(read.id); }) ||
        !stored)
        return;
    ShowRow(r, LineOf(*stored));
}

// The handler of row r as the row showed it when it was read (before any typing).
HandlerData::Handler frm合同事务处理人设置::ReadOf(int r) const {
    const QStringList shown = typed_->ReadOf(r);  // department, position, holder, rights
    HandlerData::Handler read;
    read.id = RowId(r);
    read.dept = FirstWord(shown.value(0));
    read.post = FirstWord(shown.value(1));
    read.draft = !shown.value(3).isEmpty();
    read.view = !shown.value(4).isEmpty();
    return read;
}

// Nothing was written: said, and the handlers read again, the rows typed kept.
void frm合同事务处理人设置::SayDepartmentGone() {
    MsgBox(QStringLiteral("该部门已不存在"));
    ReadAgainKeepingTyped();
}
void frm合同事务处理人设置::SayPositionGone() {
    MsgBox(QStringLiteral("该岗位已不存在"));
    ReadAgainKeepingTyped();
}

bool frm合同事务处理人设置::Refused(Sql::Update outcome) {
    if (outcome == Sql::Update::Gone) MsgBox(QStringLiteral("该合同事务处理人已不存在"));
    else if (outcome == Sql::Update::ChangedMeanwhile) SayChangedMeanwhile(QString());
    else return false;
    // Nothing was written: the handlers are read again, the rows typed kept.
    ReadAgainKeepingTyped();
    return true;
}

// The holder is named by the second word of its cell, or by the whole cell ("无",
// "无人") when the position has no holder.
QString frm合同事务处理人设置::Confirmation(const QString& verb) const {
    const int r = grid_->Row();
    const QString holderCell = grid_->TextMatrix(r, kHolder);
    const QString holder = holderCell.contains(QLatin1Char(' ')) ? SecondWord(holderCell) : holderCell;
    return QStringLiteral("确认要") + verb + SecondWord(grid_->TextMatrix(r, kDept)) + SecondWord(grid_->TextMatrix(r, kPost)) + holder +
           QStringLiteral("合同事务处理人的设置？");
}

bool frm合同事务处理人设置::终止() {
    if (MsgBox(Confirmation(kEndText), vbYesNo) != vbYes) return false;
    return !Refused(HandlerData::EndHandler(ReadOf(grid_->Row()), QDate::currentDate()));
}

bool frm合同事务处理人设置::恢复() {
    if (MsgBox(Confirmation(kRestoreText), vbYesNo) != vbYes) return false;
    return !Refused(HandlerData::RestoreHandler(ReadOf(grid_->Row())));
}

// Steps through the rows whose holder contains the search text, from the row after the
// last hit; the search starts at the first data row, never on the header.
void frm合同事务处理人设置::Command2_Click() {
    const QString what = text2_->text();
    for (int r = qMax(1, searchStart_); r < grid_->Rows(); ++r) {
        if (grid_->TextMatrix(r, kHolder).contains(what, Qt::CaseSensitive)) {
            searchStart_ = r + 1;
            GoTo(r, kHolder);
            return;
        }
    }
    MsgBox(QStringLiteral("没有找到") + what + QStringLiteral("这个合同事务处理人"));
    searchStart_ = 1;
}

// Opens the tree below the drop-down button, or above it when there is no room below,
// its departments read and made anew; or closes it.
void frm合同事务处理人设置::Command1_Click() {
    if (tree_->isHidden()) BuildTree();
    const int gap = TwipsToPx(15);
    const QPoint at = command1_->pos();
    const int top = tree_->height() + at.y() + command1_->height() + gap <= height() ? at.y() + command1_->height() + gap
                                                                                     : at.y() - tree_->height();
    tree_->move(tree_->x(), top);
    tree_->setVisible(tree_->isHidden());
    tree_->raise();
}

void frm合同事务处理人设置::Command3_Click() {
    list1_->setVisible(list1_->isHidden());
    list1_->raise();
}

void frm合同事务处理人设置::获取性质() {
    list1_->hide();
    const auto attributes = HandlerData::LoadAttributes();
    list1_->clear();
    for (const auto& a : attributes) {
        auto* item = new QListWidgetItem(a.code + QLatin1Char(' ') + a.name, list1_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

QString frm合同事务处理人设置::属性条件() const {
    QString condition;
    for (int i = 0; i < list1_->count(); ++i)
        if (list1_->item(i)->checkState() == Qt::Checked) condition += QLatin1Char('{') + list1_->item(i)->text() + QLatin1Char('}');
    return condition;
}

void frm合同事务处理人设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    if (IsPositionKey(TreeView::Key(node))) {
        // The pick goes into the row of the drop-down button that opened the picker.
        const FlexGrid::Cell at = grid_->PlacedCell(command1_);
        if (!at.IsValid()) {
            tree_->hide();
            return;
        }
        const int r = at.row;
        const QString text = node->text(0);
        const qsizetype bracket = text.indexOf(QLatin1Char('['));
        QString holder = text.mid(bracket + 1);
        holder.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        typed_->UserChanges(r, [&] {
            grid_->setTextMatrix(r, kDept, node->parent() ? node->parent()->text(0) : QString());
            grid_->setTextMatrix(r, kPost, text.left(bracket));
            grid_->setTextMatrix(r, kHolder, holder);
        });
        if (const FlexGrid::Cell box = grid_->PlacedCell(text1_); box.IsValid()) {
            const QSignalBlocker quiet(text1_);
            text1_->setText(grid_->TextMatrix(box.row, box.col));
        }
        tree_->hide();
        return;
    }
    const QString condition = 属性条件();
    if (condition == TreeView::Tag(node)) return;
    员工列表(node->text(0), TreeView::Key(node));
    TreeView::SetTag(node, condition);
    node->setExpanded(true);
}

// The positions are read before the department's former ones go: a read that fails
// leaves them, and the department is read again at its next click.
void frm合同事务处理人设置::员工列表(const QString& deptText, const QString& deptKey) {
    QTreeWidgetItem* dept = tree_->Node(deptKey);
    if (!dept) return;
    QStringList codes;
    for (int i = 0; i < list1_->count(); ++i)
        if (list1_->item(i)->checkState() == Qt::Checked) codes << FirstWord(list1_->item(i)->text());
    const QList<HandlerData::Post> posts = HandlerData::LoadPosts(FirstWord(deptText), codes);
    for (int i = dept->childCount() - 1; i >= 0; --i)
        if (IsPositionKey(TreeView::Key(dept->child(i)))) tree_->Remove(dept->child(i));
    if (codes.isEmpty()) {
        MsgBox(QStringLiteral("请选择岗位属性条件"));
        return;
    }
    int vacant = 0;
    for (const HandlerData::Post& p : posts) {
        const bool held = !p.holderNo.isEmpty();
        const QString key = QStringLiteral("*G* ") + (held ? p.holderNo : QString::number(vacant++)) + QLatin1Char(' ') + p.code;
        const QString text = p.code + QLatin1Char(' ') + p.name + QLatin1Char('[') +
                             (held ? p.holderNo + QLatin1Char(' ') + p.holderName : QStringLiteral("无人")) + QLatin1Char(']');
        tree_->AddNode(dept, key, text, QStringLiteral("2"));
    }
}
