#include "documents/frm文件紧急程度及处理时限设置.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "documents/UrgencyData.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cmath>

REGISTER_SCREEN(frm文件紧急程度及处理时限设置, ScreenKind::Child);

namespace {
constexpr int kName = 1, kHours = 2, kPosts = 3, kCodes = 4, kId = 5;
const QString kDeptImage = QStringLiteral("1");
const QString kPostImage = QStringLiteral("2");

QString HoursText(double hours) { return QString::number(hours, 'g', 15); }

// The hours typed in the grid: a number of at least 0, or nothing.
std::optional<double> Hours(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

// The hours cell takes digits and one decimal point; anything else typed is dropped.
bool HoursAccept(const QLineEdit* box, const QString& typed) {
    QString kept = box->text();
    if (box->hasSelectedText()) kept.remove(box->selectionStart(), box->selectedText().size());
    bool point = kept.contains(QLatin1Char('.'));
    for (QChar ch : typed) {
        if (ch.unicode() >= '0' && ch.unicode() <= '9') continue;
        if (ch == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}
}

frm文件紧急程度及处理时限设置::frm文件紧急程度及处理时限设置() {
    setWindowTitle(QStringLiteral("文件紧急程度及处理时限设置"));
    Build(this, {
        {"MSFlexGrid1", Kind::Grid, "", {120, 120, 10320, 4560}},
        {"Text1", Kind::Text, "", {0, 0, 1200, 285}, {.hidden = true, .styleSheet = "background-color: rgb(192, 255, 192);"}},
        {"Picture2", Kind::Label, "▶", {0, 0, 240, 240}, {.hidden = true, .align = int(Qt::AlignCenter)}},
        {"Command7", Kind::Button, "▼", {0, 0, 255, 255}, {.hidden = true}},
        {"Command8(0)", Kind::Button, "▲", {120, 4800, 495, 375}, {.disabled = true}},
        {"Command8(1)", Kind::Button, "▼", {660, 4800, 495, 375}, {.disabled = true}},
        {"Command3", Kind::Button, "添加", {5280, 4800, 1155, 375}},
        {"Command4", Kind::Button, "保存", {6540, 4800, 1155, 375}, {.disabled = true}},
        {"Command5", Kind::Button, "删除", {7800, 4800, 1155, 375}, {.disabled = true}},
        {"Command6", Kind::Button, "退出", {9060, 4800, 1155, 375}},
        {"Label1(1)", Kind::Label, "处理时限设置为0表示没有处理时间限制", {120, 5340, 5000, 255}, {.styleSheet = "color: blue;"}},
        {"Label1(2)", Kind::Label, "注意：紧急程度不能名称重复", {120, 5640, 5000, 255}, {.styleSheet = "color: red;"}},
        {"Picture1", Kind::Panel, "", {5040, 120, 5400, 4560}, {.hidden = true, .border = true}},
        {"Label1(0)", Kind::Label, "不受时限限制的岗位", {120, 90, 3000, 255}, {.parent = "Picture1", .bold = true, .styleSheet = "color: rgb(255, 128, 0);"}},
        {"Image1(0)", Kind::Picture, "", {120, 420, 240, 240}, {.parent = "Picture1"}},
        {"Label1(5)", Kind::Label, "表示部门", {420, 420, 900, 255}, {.parent = "Picture1"}},
        {"Image1(1)", Kind::Picture, "", {1440, 420, 240, 240}, {.parent = "Picture1"}},
        {"Label1(4)", Kind::Label, "表示岗位", {1740, 420, 900, 255}, {.parent = "Picture1"}},
        {"TreeView1", Kind::Tree, "", {120, 750, 5160, 3240}, {.parent = "Picture1", .checkBoxes = true}},
        {"Command1", Kind::Button, "确定", {2760, 4080, 1155, 375}, {.parent = "Picture1"}},
        {"Command2", Kind::Button, "取消", {4020, 4080, 1155, 375}, {.parent = "Picture1"}},
    });
    SetClientSize(this, 10560, 6060);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    Text1 = Find<QLineEdit>("Text1");
    Picture2 = Find<QLabel>("Picture2");
    Command7 = Find<QPushButton>("Command7");
    Picture1 = Find<QWidget>("Picture1");
    TreeView1 = Find<TreeView>("TreeView1");

    // Tree images: 1 a department, 2 a position; the legend shows the same pictures.
    QStyle* style = QApplication::style();
    const QIcon dept = style->standardIcon(QStyle::SP_DirIcon), post = style->standardIcon(QStyle::SP_FileIcon);
    TreeView1->SetImage(kDeptImage, dept);
    TreeView1->SetImage(kPostImage, post);
    Find<QLabel>("Image1(0)")->setPixmap(dept.pixmap(16, 16));
    Find<QLabel>("Image1(1)")->setPixmap(post.pixmap(16, 16));

    tree_ = new DeptPostTree(TreeView1);
    tree_->options.superiorRule = DeptPostTree::LatestSuperior;
    tree_->options.order = DeptPostTree::ByDisplayPosition;
    tree_->options.rootImage = 1;
    tree_->options.childImage = 1;
    tree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    tree_->options.checkBoxes = true;

    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeaders({"序", "紧急程度", "处理时限(小时)", "不限制处理时限的岗位", "", ""}, {450, 1500, 1500, 6600, 0, 0});
    grid_->setSelectionMode(QAbstractItemView::NoSelection);

    errorBox = {ErrorStyle::Text, QString(), vbOKOnly};
    addMode_.Bind(this, {.captions = {{"Command3", "添加", "取消添加"}}});

    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    // The editor, the row's marker and the picker button belong to their cells: when the
    // grid scrolls or the current cell moves off them they go, and the open picker with them.
    connect(grid_, &FlexGrid::PlacedControlsHidden, this, [this] { HideEditors(); });
    // What is typed is the cells that differ from what is stored: the sheet keeps its
    // keys, what is typed in a stored level's cells waits there for its 保存, and the list
    // read anew (after a new level is saved) keeps it.
    sheet_ = EditedRecord::Of(grid_)->WatchValue([this] { return TypedCells(); });
    connect(Text1, &QLineEdit::textEdited, this,
            [this](const QString& text) { EditedRecord::Of(grid_)->UserChanges(sheet_, [&] { Text1_Change(text); }); });
    Text1->installEventFilter(this);
    connect(TreeView1, &TreeView::NodeCheck, this, [this](QTreeWidgetItem* node) {
        if (TreeView::Checked(node)) ticked_.insert(node);
        else ticked_.remove(node);
    });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Unload(); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command8(0)", [this] { Command8_Click(0); });
    OnClick("Command8(1)", [this] { Command8_Click(1); });
}

void frm文件紧急程度及处理时限设置::Form_Load() {
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setRows(1);
    // The levels, the departments and which of them hold positions are read before
    // anything is shown: a screen that cannot read them does not open.
    const QList<UrgencyData::Level> levels = UrgencyData::LoadLevels();
    const QList<DeptPostTree::DepartmentEntry> departments =
        DeptPostData::ReadDepartments(tree_->options.superiorRule, tree_->options.order);
    const QStringList withPositions = UrgencyData::DepartmentsWithPositions();
    ShowLevels(levels);
    tree_->LoadDepartments(departments);
    添加岗位信息(withPositions);
    // Coming back to the screen with the picker open reads it again.
    OnReturn([this] { ReadPickerAgain(); });
}

bool frm文件紧急程度及处理时限设置::HasDataRow() const {
    return grid_->Rows() > grid_->FixedRows() && grid_->Row() >= grid_->FixedRows() && grid_->Row() < grid_->Rows();
}

void frm文件紧急程度及处理时限设置::SetRowButtons(bool on) {
    SetEnabled(this, {"Command5", "Command8(0)", "Command8(1)"}, on);
}

// The editor, the marker and the picker button are put away, and the picker with its button.
void frm文件紧急程度及处理时限设置::HideEditors() {
    Text1->hide();
    Command7->hide();
    Picture2->hide();
    Picture1->hide();
}

// The cells of row r that are saved for a stored level: hours, names and codes of the positions.
QStringList frm文件紧急程度及处理时限设置::Cells(int r) const {
    return {grid_->TextMatrix(r, kHours), grid_->TextMatrix(r, kPosts), grid_->TextMatrix(r, kCodes)};
}

// True when the cells say what the stored ones say (the same hours however written).
bool frm文件紧急程度及处理时限设置::SameCells(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size() || a.mid(1) != b.mid(1)) return false;
    const std::optional<double> x = Hours(a.value(0)), y = Hours(b.value(0));
    return x && y ? *x == *y : a.value(0) == b.value(0);
}

// The levels whose cells differ from what is stored, by ID, and the new level's cells
// once anything is typed in them.
QVariant frm文件紧急程度及处理时限设置::TypedCells() const {
    QVariantMap typed;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const QString id = grid_->TextMatrix(r, kId);
        if (!id.isEmpty()) {
            if (const auto it = stored_.constFind(id.toLongLong()); it != stored_.constEnd() && !SameCells(Cells(r), *it))
                typed.insert(id, Cells(r));
        } else if (addMode_.On()) {
            const QStringList cells = QStringList{grid_->TextMatrix(r, kName)} + Cells(r);
            if (!SameCells(Cells(r), {QStringLiteral("0"), QString(), QString()}) || !cells.first().isEmpty())
                typed.insert(QString(), cells);
        }
    }
    return typed;
}

// A position ticked anew was ended or deleted meanwhile: nothing was written. Said, and a
// stored level's list read again with what is typed kept (a new level keeps its row).
void frm文件紧急程度及处理时限设置::SayPositionGone() {
    MsgBox(QStringLiteral("该岗位已不存在"), vbInformation);
    if (!addMode_.On()) 读取紧急程度设置();
}

void frm文件紧急程度及处理时限设置::读取紧急程度设置() { ShowLevels(UrgencyData::LoadLevels()); }

void frm文件紧急程度及处理时限设置::ShowLevels(const QList<UrgencyData::Level>& levels) {
    // The cells typed in and not saved: hours, names and codes of the positions.
    QHash<qint64, QStringList> typed;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const qint64 id = grid_->TextMatrix(r, kId).toLongLong();
        if (const auto it = stored_.constFind(id); it != stored_.constEnd() && !SameCells(Cells(r), *it)) typed.insert(id, Cells(r));
    }
    stored_.clear();
    QHash<qint64, UrgencyData::Level> read;
    grid_->hide();
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(levels.size()));
    for (int i = 0; i < levels.size(); ++i) {
        const int r = i + 1;
        const UrgencyData::Level& l = levels[i];
        grid_->setTextMatrix(r, 0, QString::number(r));
        grid_->setTextMatrix(r, kName, l.name);
        grid_->setTextMatrix(r, kHours, HoursText(l.hours));
        grid_->setTextMatrix(r, kPosts, l.posts);
        grid_->setTextMatrix(r, kCodes, l.codes);
        grid_->setTextMatrix(r, kId, QString::number(l.id));
        stored_.insert(l.id, Cells(r));
        // A level typed in keeps what it was typed over; the others are read anew.
        read.insert(l.id, typed.contains(l.id) ? read_.value(l.id, l) : l);
        if (const auto kept = typed.constFind(l.id); kept != typed.constEnd()) {
            grid_->setTextMatrix(r, kHours, kept->at(0));
            grid_->setTextMatrix(r, kPosts, kept->at(1));
            grid_->setTextMatrix(r, kCodes, kept->at(2));
        }
    }
    read_ = read;
    if (!levels.isEmpty()) grid_->setRow(grid_->Rows() - 1);
    grid_->setRedraw(true);
    grid_->show();
    addMode_.Set(false);
    SetEnabled(this, {"Command4"}, false);
    SetRowButtons(false);
    HideEditors();
}

void frm文件紧急程度及处理时限设置::添加岗位信息() { 添加岗位信息(UrgencyData::DepartmentsWithPositions()); }

void frm文件紧急程度及处理时限设置::添加岗位信息(const QStringList& departmentsWithPositions) {
    holders_.clear();
    readAhead_.clear();
    waiting_.clear();
    // A department that has current positions shows that it can be opened (it counts
    // them as one node until then); they are read and made when it is opened or one
    // of them is wanted. Positions of a department that is not in the tree are left out.
    for (const QString& code : departmentsWithPositions) {
        QTreeWidgetItem* dept = TreeView1->Node(DeptPostTree::DepartmentKey(code));
        if (!dept || waiting_.contains(dept)) continue;
        TreeView1->DeferChildren(dept, 1);
        waiting_.insert(dept);
    }
    TreeView1->SetChildFiller([this](QTreeWidgetItem* dept) { AddPositionNodes(dept); },
                              [this](const QString& key) -> QTreeWidgetItem* {
                                  return key.startsWith(QLatin1Char('G')) ? OwnerOf(key.mid(1)) : nullptr;
                              });
}

// Keeps what a read told, the latest read before an earlier one: the departments
// carrying each code (a code whose position node is made stays under its department),
// and the departments read whole whose positions are not made yet.
void frm文件紧急程度及处理时限设置::Learn(const UrgencyData::PositionRead& read) {
    for (auto it = read.holders.cbegin(); it != read.holders.cend(); ++it)
        if (!TreeView1->MadeNode(DeptPostTree::PositionKey(it.key()))) holders_.insert(it.key(), it.value());
    for (auto it = read.departments.cbegin(); it != read.departments.cend(); ++it) {
        QTreeWidgetItem* dept = TreeView1->Node(DeptPostTree::DepartmentKey(it.key()));
        if (dept && waiting_.contains(dept)) readAhead_.insert(it.key(), it.value());
    }
}

// The department node a position code belongs under: that of the first current
// position carrying the code (by ID) whose department is in the tree; a code carried
// again elsewhere is already in the tree.
QTreeWidgetItem* frm文件紧急程度及处理时限设置::HolderNode(const QString& code) const {
    for (const QString& d : holders_.value(code))
        if (QTreeWidgetItem* dept = TreeView1->Node(DeptPostTree::DepartmentKey(d))) return dept;
    return nullptr;
}

// A position looked up by key: a code not met yet is read first, with its department.
QTreeWidgetItem* frm文件紧急程度及处理时限设置::OwnerOf(const QString& code) {
    if (!holders_.contains(code) && !Guard([&] {
            UrgencyData::PositionRead read = UrgencyData::ReadDepartmentsOfCodes({code});
            Learn(read);
        }))
        return nullptr;
    return HolderNode(code);
}

// The positions of one department, by 岗位代号, as the last children of its node.
void frm文件紧急程度及处理时限设置::AddPositionNodes(QTreeWidgetItem* dept) {
    const QString code = DeptPostTree::Code(dept);
    waiting_.remove(dept);
    QList<UrgencyData::Position> rows;
    if (const auto ahead = readAhead_.find(code); ahead != readAhead_.end()) {
        rows = std::move(ahead.value());
        readAhead_.erase(ahead);
    } else if (!Guard([&] {
                   UrgencyData::PositionRead read = UrgencyData::ReadDepartment(code);
                   rows = read.departments.value(code);
                   Learn(read);
               })) {
        // Not read: the department can be opened again to try once more.
        waiting_.insert(dept);
        TreeView1->DeferChildren(dept, 1);
        return;
    }
    TreeView::Batch batch(TreeView1);
    for (const UrgencyData::Position& p : rows)
        if (HolderNode(p.code) == dept)
            batch.Add(dept, DeptPostTree::PositionKey(p.code), p.code + QLatin1Char(' ') + p.name, kPostImage);
}

// Lays the editor over a cell, the picker button at the cell's right end, the marker in
// the middle of the row's number.
void frm文件紧急程度及处理时限设置::PlaceOver(QWidget* w, int row, int col) {
    if (w == Text1) {
        grid_->PlaceOnCell(w, row, col);
        return;
    }
    grid_->PlaceOnCell(w, row, col, FlexGrid::Over::RightEnd);
    if (w == Picture2) {
        const QRect cell = grid_->CellRect(row, col);
        const int room = cell.width() - w->width();
        w->move(w->x() - room + room / 2, w->y() + (cell.height() - w->height()) / 2);
    }
}

void frm文件紧急程度及处理时限设置::MSFlexGrid1_Click() { CellSteps(); }

// Where the current cell is edited: the marker on its row, the editor over the cell,
// and on the positions cell the button that opens the picker.
void frm文件紧急程度及处理时限设置::CellSteps() {
    HideEditors();
    SetRowButtons(false);
    if (grid_->Rows() <= grid_->FixedRows()) return;
    if (addMode_.On()) grid_->setRow(grid_->Rows() - 1);
    if (!HasDataRow()) return;
    const int r = grid_->Row(), c = grid_->Col();
    grid_->scrollTo(grid_->model()->index(r, c));
    if (!grid_->TextMatrix(r, kId).isEmpty()) SetRowButtons(true);
    SetEnabled(this, {"Command4"}, true);
    PlaceOver(Picture2, r, 0);
    Text1->setReadOnly(false);
    Text1->setText(grid_->TextMatrix(r, c));
    PlaceOver(Text1, r, c);
    if (c == kName && !addMode_.On()) Text1->setReadOnly(true);
    if (c == kPosts) {
        PlaceOver(Command7, r, kPosts);
        Text1->setReadOnly(true);
    }
    Text1->end(false);
    Text1->setFocus();
}

// What is typed goes to the cell the editor is laid over, and nowhere while it is put away.
void frm文件紧急程度及处理时限设置::Text1_Change(const QString& text) {
    const FlexGrid::Cell at = grid_->PlacedCell(Text1);
    if (!at.IsValid() || at.col < kName || at.col > kPosts) return;
    grid_->setTextMatrix(at.row, at.col, text);
}

bool frm文件紧急程度及处理时限设置::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text1) return Form::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) return Text1_KeyPress(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::InputMethod && grid_->PlacedCell(Text1).col == kHours && !Text1->isReadOnly()) {
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        return !text.isEmpty() && !HoursAccept(Text1, text);
    }
    return Form::eventFilter(watched, event);
}

// Enter moves to the next cell of the row (not beyond the positions); the hours cell
// takes only digits and one decimal point. Editing keys pass.
bool frm文件紧急程度及处理时限设置::Text1_KeyPress(QKeyEvent* e) {
    const FlexGrid::Cell at = grid_->PlacedCell(Text1);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (at.IsValid() && at.col < kPosts) {
            grid_->setRow(at.row);
            grid_->setCol(at.col + 1);
            Guard([this] { CellSteps(); });
        }
        return true;
    }
    if (at.col != kHours || Text1->isReadOnly()) return false;
    const QString text = e->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f) return false;
    return !HoursAccept(Text1, text);
}

void frm文件紧急程度及处理时限设置::Command3_Click() {
    HideEditors();
    if (!addMode_.On()) {
        addMode_.Set(true);
        SetEnabled(this, {"Command4"}, true);
        SetRowButtons(false);
        const int r = grid_->Rows();
        grid_->setRows(r + 1);
        grid_->setTextMatrix(r, 0, QString::number(r));
        grid_->setTextMatrix(r, kHours, QStringLiteral("0"));
        // The new level is the row being edited until it is saved or given up: the keys
        // do not take the current row off it (what is typed in other levels stays).
        grid_->MoveEditedRow(r);
        grid_->setCol(kName);
        grid_->scrollTo(grid_->model()->index(r, kName));
        PlaceOver(Picture2, r, 0);
        Text1->setReadOnly(false);
        Text1->clear();
        PlaceOver(Text1, r, kName);
        Text1->setFocus();
    } else {
        addMode_.Set(false);
        grid_->setRows(grid_->Rows() - 1);
        SetEnabled(this, {"Command4", "Command5"}, false);
    }
}

void frm文件紧急程度及处理时限设置::Refuse(const QString& message, int col) {
    MsgBox(message, vbInformation);
    grid_->setCol(col);
    CellSteps();
}

// Saves row r: a new level in add mode (then the list is read again), the hours and
// exempt positions of a stored level otherwise. False when nothing was saved.
bool frm文件紧急程度及处理时限设置::SaveRow(int r) {
    if (r < grid_->FixedRows() || r >= grid_->Rows()) return false;
    UrgencyData::Level level;
    level.name = grid_->TextMatrix(r, kName).trimmed();
    level.posts = grid_->TextMatrix(r, kPosts);
    level.codes = grid_->TextMatrix(r, kCodes);
    level.order = r;
    if (addMode_.On() && level.name.isEmpty()) {
        Refuse(QStringLiteral("请输入紧急程度"), kName);
        return false;
    }
    const std::optional<double> hours = Hours(grid_->TextMatrix(r, kHours));
    if (!hours) {
        Refuse(QStringLiteral("请输入处理时限(小时)"), kHours);
        return false;
    }
    level.hours = *hours;
    if (addMode_.On()) {
        switch (UrgencyData::AddLevel(level)) {
        case UrgencyData::LevelSave::NameTaken: Refuse(QStringLiteral("注意：紧急程度不能名称重复"), kName); return false;
        case UrgencyData::LevelSave::PositionGone: SayPositionGone(); return false;
        default: break;
        }
        // Stored: the new row shows the level as written, then the list is read again.
        grid_->setTextMatrix(r, kName, level.name);
        grid_->setTextMatrix(r, kHours, HoursText(level.hours));
        grid_->setTextMatrix(r, kId, QString::number(level.id));
        stored_.insert(level.id, Cells(r));
        grid_->ClearEditedRow();
        addMode_.Set(false);
        SetEnabled(this, {"Command4"}, false);
        SetRowButtons(false);
        HideEditors();
        GuardedAfterWrite(errorBox, QStringLiteral("紧急程度已保存。"), [this] { 读取紧急程度设置(); });
        return true;
    }
    level.id = grid_->TextMatrix(r, kId).toLongLong();
    // Only what was typed in the row is written, over the level as the user saw it: a
    // value another changed meanwhile refuses the save; the list is then read again with
    // what is typed kept.
    switch (UrgencyData::UpdateLevel(read_.value(level.id, level), level)) {
    case UrgencyData::LevelSave::NotFound:
        MsgBox(QStringLiteral("该紧急程度已不存在"), vbInformation);
        读取紧急程度设置();
        return false;
    case UrgencyData::LevelSave::ChangedMeanwhile:
        SayChangedMeanwhile(QString());
        读取紧急程度设置();
        return false;
    case UrgencyData::LevelSave::PositionGone: SayPositionGone(); return false;
    default: break;
    }
    grid_->setTextMatrix(r, kHours, HoursText(level.hours));
    stored_.insert(level.id, Cells(r));
    {
        UrgencyData::Level saved = read_.value(level.id, level);
        saved.hours = level.hours;
        saved.posts = level.posts;
        saved.codes = level.posts.isEmpty() ? QString() : level.codes;
        read_.insert(level.id, saved);
    }
    HideEditors();
    return true;
}

// The grid is edited in place: 保存 saves the current row.
void frm文件紧急程度及处理时限设置::Command4_Click() {
    if (HasDataRow()) SaveRow(grid_->Row());
}

void frm文件紧急程度及处理时限设置::Command5_Click() {
    if (!HasDataRow()) return;
    const int r = grid_->Row();
    const QString id = grid_->TextMatrix(r, kId);
    if (id.isEmpty()) return;
    if (MsgBox(QStringLiteral("是否要删除") + grid_->TextMatrix(r, kName) + QStringLiteral("?"), vbYesNo) != vbYes) return;
    // The level as the window read it: one another changed meanwhile is not deleted.
    UrgencyData::Level read = read_.value(id.toLongLong());
    read.id = id.toLongLong();
    switch (UrgencyData::DeleteLevel(read)) {
    case Sql::Update::Gone:
        // Gone already: said, and the list shown as it is now.
        MsgBox(QStringLiteral("该紧急程度已不存在"), vbInformation);
        读取紧急程度设置();
        return;
    case Sql::Update::ChangedMeanwhile:
        // Changed by another: nothing deleted, said, and the list shown as it is now (what
        // is typed in other rows kept).
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
        读取紧急程度设置();
        return;
    default: break;
    }
    stored_.remove(id.toLongLong());
    if (grid_->Rows() == grid_->FixedRows() + 1) {
        grid_->setRows(grid_->FixedRows());
    } else {
        grid_->RemoveItem(r);
        for (int i = r; i < grid_->Rows(); ++i) grid_->setTextMatrix(i, 0, QString::number(i));
        grid_->setRow(std::min(r, grid_->Rows() - 1));
    }
    HideEditors();
    SetEnabled(this, {"Command4", "Command5"}, false);
}

void frm文件紧急程度及处理时限设置::Command8_Click(int index) {
    if (!HasDataRow()) return;
    const int r = grid_->Row();
    if (index == 0 ? r < grid_->FixedRows() + 1 : r >= grid_->Rows() - 1) return;
    const int s = index == 0 ? r - 1 : r + 1;
    const QString idR = grid_->TextMatrix(r, kId), idS = grid_->TextMatrix(s, kId);
    if (idR.isEmpty() || idS.isEmpty()) return;
    // The level moves past the one shown next to it, in the order as stored now (levels
    // another added meanwhile included); the list is then read again, what is typed kept,
    // and the moved level stays the one edited. When another deleted one of the two, or
    // moved one or put a level between them, nothing moves: it is said and the list read again.
    const UrgencyData::Moved moved = UrgencyData::MoveLevel(idR.toLongLong(), idS.toLongLong(), index == 0);
    if (moved.result != Sql::Update::Saved) {
        if (moved.result == Sql::Update::Gone) MsgBox(QStringLiteral("该紧急程度已不存在"), vbInformation);
        else SayChangedMeanwhile(QString());
        读取紧急程度设置();
        return;
    }
    const int col = grid_->Col();
    if (!GuardedAfterWrite(errorBox, QStringLiteral("紧急程度已移动。"), [this] { 读取紧急程度设置(); })) return;
    for (int i = grid_->FixedRows(); i < grid_->Rows(); ++i)
        if (grid_->TextMatrix(i, kId) == idR) {
            grid_->setRow(i);
            grid_->setCol(col);
            CellSteps();
            break;
        }
}

// Opens the picker for the row of the button, with the row's positions ticked. The
// departments, the departments that hold positions and those of the row's positions are
// read now, before the picker changes (when a read fails its error is shown and the
// picker stays closed, so that no 确定 can store the row without the positions it could
// not show). What these reads find is what the picker shows: the tree is made anew from
// them, the departments opened before open again, and a position of the row is ticked
// when the read finds it current in a department of the tree, and passed over (left out
// by 确定) only when it has ended.
void frm文件紧急程度及处理时限设置::Command7_Click() {
    Picture1->hide();
    const FlexGrid::Cell at = grid_->PlacedCell(Command7);
    if (!at.IsValid()) return;
    QStringList codes;
    if (!grid_->TextMatrix(at.row, kPosts).isEmpty()) codes = grid_->TextMatrix(at.row, kCodes).split(QLatin1Char('|'));
    OpenPicker(codes);
}

// Coming back to the screen with the picker open: the picker read again, with the
// positions the user has ticked in it.
void frm文件紧急程度及处理时限设置::ReadPickerAgain() {
    if (!Picture1->isVisible() || !grid_->PlacedCell(Command7).IsValid()) return;
    QStringList codes;
    for (QTreeWidgetItem* node : std::as_const(ticked_))
        if (TreeView::Checked(node) && DeptPostTree::IsPosition(node)) codes << DeptPostTree::Code(node);
    OpenPicker(codes);
}

void frm文件紧急程度及处理时限设置::OpenPicker(const QStringList& codes) {
    const QList<DeptPostTree::DepartmentEntry> departments =
        DeptPostData::ReadDepartments(tree_->options.superiorRule, tree_->options.order);
    const QStringList withPositions = UrgencyData::DepartmentsWithPositions();
    const UrgencyData::PositionRead read = codes.isEmpty() ? UrgencyData::PositionRead{} : UrgencyData::ReadDepartmentsOfCodes(codes);
    // The departments opened and the node selected, found again where still shown.
    QStringList open;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (DeptPostTree::IsDepartment(*it) && (*it)->isExpanded()) open << TreeView::Key(*it);
    const QTreeWidgetItem* selected = TreeView1->SelectedItem();
    const QString selectedKey = selected ? TreeView::Key(selected) : QString();
    ticked_.clear();
    TreeView1->ClearNodes();
    tree_->LoadDepartments(departments);
    添加岗位信息(withPositions);
    Learn(read);
    QStringList current;
    for (const QString& code : codes) {
        const QStringList holders = read.holders.value(code);
        if (std::any_of(holders.cbegin(), holders.cend(), [this](const QString& d) {
                return TreeView1->Node(DeptPostTree::DepartmentKey(d)) != nullptr;
            }))
            current << code;
    }
    for (const QString& key : std::as_const(open))
        if (QTreeWidgetItem* node = TreeView1->Node(key)) node->setExpanded(true);
    for (const QString& code : current) {
        // A department not opened yet makes its positions from this read.
        QTreeWidgetItem* node = TreeView1->Node(DeptPostTree::PositionKey(code));
        if (!node) continue;
        TreeView1->SetChecked(node, true);
        ticked_.insert(node);
    }
    if (QTreeWidgetItem* node = selectedKey.isEmpty() ? nullptr : TreeView1->Node(selectedKey)) TreeView1->SelectNode(node);
    Picture1->show();
    Picture1->raise();
}

// The ticked positions, by 岗位代号, become the names and codes of the row the picker
// was opened for; the row is saved.
void frm文件紧急程度及处理时限设置::Command1_Click() {
    QHash<QString, QTreeWidgetItem*> picked;
    for (QTreeWidgetItem* node : std::as_const(ticked_))
        if (TreeView::Checked(node) && DeptPostTree::IsPosition(node)) picked.insert(DeptPostTree::Code(node), node);
    QStringList keys = picked.keys();
    keys.sort();  // what the database no longer orders keeps one order
    QStringList codes, names;
    for (const QString& code : UrgencyData::InCodeOrder(keys)) {
        codes << code;
        names << DeptPostTree::Name(picked.value(code));
    }
    if (const FlexGrid::Cell at = grid_->PlacedCell(Command7); at.IsValid()) {
        EditedRecord::Of(grid_)->UserChanges(sheet_, [&] {
            grid_->setTextMatrix(at.row, kPosts, names.join(QLatin1Char('|')));
            grid_->setTextMatrix(at.row, kCodes, codes.join(QLatin1Char('|')));
        });
        if (grid_->PlacedCell(Text1).col == kPosts) Text1->setText(names.join(QLatin1Char('|')));
        SaveRow(at.row);
    }
    Picture1->hide();
}

void frm文件紧急程度及处理时限设置::Command2_Click() { Picture1->hide(); }
