#include "common/DeptListDialog.h"

#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int kEntry = 1;  // the code-name column

// A 16 × 16 gem of the image list.
QIcon Gem(const QColor& color) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(8, 1);
    path.lineTo(15, 8);
    path.lineTo(8, 15);
    path.lineTo(1, 8);
    path.closeSubpath();
    p.fillPath(path, color);
    p.setPen(color.darker(150));
    p.drawPath(path);
    return QIcon(pm);
}

QString ButtonName(int i) { return QStringLiteral("Label3(%1)").arg(i); }
}

DeptListDialog::DeptListDialog(DeptListConfig config) : config_(std::move(config)) {
    setWindowTitle(config_.windowTitle);
    const int titleLeft = config_.prefixCaption.isEmpty() ? 120 : 1100;
    QList<ControlSpec> controls = {
        {QStringLiteral("Label1"), Kind::Label, QString(), {titleLeft, 120, 5400 - titleLeft, 360}},
        {QStringLiteral("Label2"), Kind::Label, config_.listCaption, {120, 600, 2400, 255}},
        {QStringLiteral("MSFlexGrid1"), Kind::Grid, QString(), {120, 900, 5160, 3900}},
        {QStringLiteral("TreeView1"), Kind::Tree, QString(), {120, 900, 5160, 3900}, {.hidden = true}},
        {QStringLiteral("Command5"), Kind::Button, QString(), {0, 0, 255, 255}, {.hidden = true}},
        {QStringLiteral("Command1"), Kind::Button, QStringLiteral("添加"), {120, 4950, 1155, 375}},
        {QStringLiteral("Command2"), Kind::Button, QStringLiteral("保存"), {1455, 4950, 1155, 375}},
        {QStringLiteral("Command3"), Kind::Button, QStringLiteral("删除"), {2790, 4950, 1155, 375}, {.disabled = true}},
        {QStringLiteral("Command4"), Kind::Button, QStringLiteral("关闭"), {4125, 4950, 1155, 375}},
    };
    if (!config_.prefixCaption.isEmpty())
        controls.append({QStringLiteral("Label4"), Kind::Label, config_.prefixCaption, {120, 165, 950, 300}});
    // The tree's buttons stand in a row above its top right corner.
    const int n = int(config_.treeButtons.size());
    for (int i = 0; i < n; ++i) {
        const int width = config_.treeButtons[i].size() > 2 ? 900 : 600;
        int left = 5280;
        for (int j = n - 1; j >= i; --j) left -= (config_.treeButtons[j].size() > 2 ? 900 : 600) + 30;
        controls.append({ButtonName(i), Kind::Button, config_.treeButtons[i], {left + 30, 600, width, 270},
                         {.hidden = true, .styleSheet = QStringLiteral("QPushButton { background: #008080; color: white; border: none; }")}});
    }
    Build(this, controls);
    SetClientSize(this, 5400, 5460);

    title_ = Find<QLabel>("Label1");
    QFont big = title_->font();
    big.setPointSize(12);
    title_->setFont(big);
    title_->setStyleSheet(QStringLiteral("color: #FF8000;"));
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    tree_ = Find<TreeView>("TreeView1");
    cellButton_ = Find<QPushButton>("Command5");
    cellButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    tree_->SetImage(QStringLiteral("1"), Gem(QColor(0x90, 0x90, 0x90)));
    tree_->SetImage(QStringLiteral("2"), Gem(QColor(0x20, 0x60, 0xE0)));
    tree_->setHeaderHidden(true);

    grid_->SetHeaders({QStringLiteral("序"), config_.columnHeader}, {500, 4300});
    grid_->setFixedAlignment(0, flexAlignCenterCenter);
    grid_->setFixedAlignment(kEntry, flexAlignCenterCenter);
    grid_->setColAlignment(kEntry, flexAlignLeftCenter);
    ResetGrid();

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Unload(); });
    OnClick("Command5", [this] { Command5_Click(); });
    for (int i = 0; i < n; ++i) OnClick(ButtonName(i).toUtf8().constData(), [this, i] { Label3_Click(i); });
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    // What is picked and not saved yet is typed: closing the dialog asks before it goes.
    unsaved_ = EditedRecord::Of(grid_)->WatchValue([this] { return Unsaved(); });
    // The open tree, with its buttons, goes with the cell button when the grid puts the
    // button away (the rows scrolled or the current cell moved off it); keys that were
    // in the tree go back to the grid, never on to a button of the dialog.
    connect(grid_, &FlexGrid::PlacedControlsHidden, this, [this] {
        if (CellButtonRow() >= 0 || tree_->isHidden()) return;
        QWidget* focus = QApplication::focusWidget();
        bool hadFocus = focus && (focus == tree_ || tree_->isAncestorOf(focus));
        for (int i = 0; i < config_.treeButtons.size() && focus && !hadFocus; ++i)
            hadFocus = focus == Find<QPushButton>(ButtonName(i));
        if (hadFocus && grid_->isVisible()) grid_->setFocus(Qt::OtherFocusReason);
        ShowTree(false);
    });
}

void DeptListDialog::Form_Load() {
    // Coming back to the dialog reads the list again.
    OnReturn([this] { ReadAgainKeepingTyped(); });
}

// The key is set by the opener after the load: the list is read before the dialog shows.
void DeptListDialog::Form_Open() { LoadList(); }

QString DeptListDialog::Key() const { return title_->property("Tag").toString(); }

// The departments are read each time the tree is shown.
void DeptListDialog::LoadTree() { LoadDepartments(); }

// The tree shows the departments as stored now: read afresh, built anew only when they
// changed since it was last shown. A read that fails throws and leaves the tree hidden.
void DeptListDialog::LoadDepartments() {
    if (!depts_) {
        depts_ = new DeptPostTree(tree_);
        depts_->options.superiorRule = DeptPostTree::LatestSuperior;
        depts_->options.order = DeptPostTree::ByCodeLength;
        depts_->options.rootImage = config_.rootImage;
        depts_->options.childImage = config_.childImage;
        depts_->options.deferSubtrees = true;
    }
    depts_->Refresh();
}

bool DeptListDialog::HasDataRows() const { return grid_->Rows() > grid_->FixedRows(); }

void DeptListDialog::ResetGrid() {
    grid_->setRows(1);
}

void DeptListDialog::LoadList(bool keepTyped) { ShowList(DeptListData::Load(config_.table, Key()), keepTyped); }

// The rows read into the grid. Entries picked and not saved yet are put back: a stored
// row's other entry into its row when it is still listed, new rows' entries after the
// rows read.
void DeptListDialog::ShowList(const QList<DeptListData::Entry>& rows, bool keepTyped) {
    QHash<qint64, QString> changed;
    QStringList added;
    if (keepTyped) {
        for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
            const QString text = grid_->TextMatrix(r, kEntry);
            const qint64 id = grid_->RowData(r);
            if (text.isEmpty()) continue;
            if (id == 0) added << text;
            else if (stored_.value(id) != text) changed.insert(id, text);
        }
    }
    grid_->setVisible(false);
    ResetGrid();
    stored_.clear();
    grid_->setRows(1 + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        const QString text = CodeName(rows[i].code, rows[i].name);
        grid_->setTextMatrix(r, 0, QString::number(r));
        grid_->setTextMatrix(r, kEntry, changed.value(rows[i].id, text));
        grid_->setRowData(r, rows[i].id);
        stored_.insert(rows[i].id, text);
    }
    for (const QString& text : added) {
        grid_->setRows(grid_->Rows() + 1);
        grid_->setTextMatrix(grid_->Rows() - 1, kEntry, text);
        grid_->setRowData(grid_->Rows() - 1, 0);
    }
    grid_->setVisible(true);
}

QStringList DeptListDialog::Unsaved() const {
    QStringList out;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const QString text = grid_->TextMatrix(r, kEntry);
        const qint64 id = grid_->RowData(r);
        if (text.isEmpty() || (id != 0 && stored_.value(id) == text)) continue;
        out << QString::number(id) + QLatin1Char(' ') + text;
    }
    return out;
}

// The cell button stands in the right end of row r's entry cell and belongs to it: the
// grid puts it away when the current cell moves off it or the rows scroll.
void DeptListDialog::PlaceCellButton(int r) {
    grid_->PlaceOnCell(cellButton_, r, kEntry, FlexGrid::Over::RightEnd);
}

int DeptListDialog::CellButtonRow() const {
    const FlexGrid::Cell at = grid_->PlacedCell(cellButton_);
    return at.IsValid() && at.row >= grid_->FixedRows() ? at.row : -1;
}

void DeptListDialog::Command1_Click() {
    if (!HasDataRows()) grid_->setRows(grid_->FixedRows() + 1);
    else if (!grid_->TextMatrix(grid_->Rows() - 1, kEntry).isEmpty()) {
        grid_->setRows(grid_->Rows() + 1);
        grid_->setRowData(grid_->Rows() - 1, 0);
    }
    grid_->setRow(grid_->Rows() - 1);
    grid_->setCol(kEntry);
    cellButtonInUse_ = true;
    PlaceCellButton(grid_->Row());
}

void DeptListDialog::ShowTree(bool on) {
    if (on) LoadTree();  // read each time it is shown; a failure leaves the tree hidden
    if (on && config_.treeBelowTitle) {
        const int top = title_->geometry().bottom() + 1 + TwipsToPx(15);
        tree_->move(grid_->x(), top);
    }
    tree_->setVisible(on);
    tree_->raise();
    for (int i = 0; i < config_.treeButtons.size(); ++i)
        if (auto* b = Find<QPushButton>(ButtonName(i))) {
            b->setVisible(on);
            b->raise();
        }
}

void DeptListDialog::Command5_Click() { ShowTree(!tree_->isVisible()); }

void DeptListDialog::Label3_Click(int index) {
    if (index == 0) {
        QTreeWidgetItem* node = tree_->SelectedItem();
        if (!node || !node->isSelected() || !Accepts(node)) return;
        // The pick goes into the row of the cell button that opened the tree, or nowhere.
        if (const int r = CellButtonRow(); r >= 0)
            EditedRecord::Of(grid_)->UserChanges(unsaved_, [&] { grid_->setTextMatrix(r, kEntry, node->text(0)); });
        ShowTree(false);
        return;
    }
    if (index == 1) {
        ShowTree(false);
        return;
    }
    TreeButton_Click(index);
}

void DeptListDialog::MSFlexGrid1_Click() {
    // Once "添加" has brought the cell button out, a click on a row's entry cell puts it
    // there, so that the row's entry can be chosen anew.
    if (cellButtonInUse_ && grid_->MouseRow() >= grid_->FixedRows() && grid_->MouseRow() < grid_->Rows() &&
        grid_->MouseCol() == kEntry && grid_->Row() == grid_->MouseRow())
        PlaceCellButton(grid_->Row());
    SetEnabled(this, {QStringLiteral("Command3")}, false);
    if (HasDataRows() && !grid_->TextMatrix(grid_->Row(), kEntry).isEmpty())
        SetEnabled(this, {QStringLiteral("Command3")}, true);
}

void DeptListDialog::Command2_Click() {
    QList<DeptListData::Pending> rows;
    QList<int> gridRows;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) {
        const QString text = grid_->TextMatrix(r, kEntry);
        if (text.isEmpty()) continue;
        const qint64 id = grid_->RowData(r);
        rows.append({id, CodeOf(text), id != 0 ? CodeOf(stored_.value(id)) : QString()});
        gridRows.append(r);
    }
    const DeptListData::Saved saved = DeptListData::Save(config_.table, Key(), rows);
    if (saved.outcome != DeptListData::Outcome::Saved) {
        // Nothing was written: the list is read again, the entries picked stay picked.
        if (saved.outcome == DeptListData::Outcome::ParentGone) MsgBox(config_.parentGone);
        else if (saved.outcome == DeptListData::Outcome::CodesGone) MsgBox(EntriesGoneText(saved.gone));
        else SayChangedMeanwhile();
        ReadAgainKeepingTyped();
        return;
    }
    // The rows written are stored rows now (a further save updates them), also when the
    // list cannot be read again.
    for (qsizetype i = 0; i < saved.ids.size(); ++i) {
        if (saved.ids[i] == 0) continue;
        grid_->setRowData(gridRows[i], saved.ids[i]);
        stored_.insert(saved.ids[i], grid_->TextMatrix(gridRows[i], kEntry));
    }
    EditedRecord::Of(grid_)->ClearTyped();
    GuardedAfterWrite(errorBox, QStringLiteral("列表已保存。"), [this] { LoadList(); });
    // The rows were read anew: the cell button and its tree went with the rows they stood on.
    if (CellButtonRow() < 0) ShowTree(false);
}

void DeptListDialog::ReadAgainKeepingTyped() {
    LoadList(true);
    if (CellButtonRow() < 0) ShowTree(false);
}

void DeptListDialog::Command3_Click() {
    if (!HasDataRows()) return;
    const int r = grid_->Row();
    if (MsgBox(QStringLiteral("确认要删除 ") + grid_->TextMatrix(r, kEntry) + config_.deleteEnding, vbYesNo) != vbYes) return;
    // A stored row goes only while it holds the entry the list read for it; one another
    // removed or changed meanwhile is said, and the list is read again.
    if (const qint64 id = grid_->RowData(r); id != 0) {
        switch (DeptListData::Delete(config_.table, id, CodeOf(stored_.value(id)))) {
        case DeptListData::Removal::Deleted: break;
        case DeptListData::Removal::ChangedMeanwhile:
            SayChangedMeanwhile();
            ReadAgainKeepingTyped();
            return;
        case DeptListData::Removal::Gone:
            MsgBox(GoneText());
            ReadAgainKeepingTyped();
            SetEnabled(this, {QStringLiteral("Command3")}, false);
            return;
        }
    }
    if (grid_->Rows() - grid_->FixedRows() <= 1) ResetGrid();
    else {
        grid_->RemoveItem(r);
        for (int i = r; i < grid_->Rows(); ++i) grid_->setTextMatrix(i, 0, QString::number(i));
    }
    // The tree goes with a cell button whose row was deleted.
    if (CellButtonRow() < 0) ShowTree(false);
    SetEnabled(this, {QStringLiteral("Command3")}, false);
}

// The entries picked whose department (or type) another deleted or ended meanwhile, as
// the list shows them: "“D2 财务部”已不存在".
QString DeptListDialog::EntriesGoneText(const QStringList& codes) const {
    QStringList named;
    for (const QString& code : codes) {
        QString text = code;
        for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
            if (CodeOf(grid_->TextMatrix(r, kEntry)) == code) {
                text = grid_->TextMatrix(r, kEntry);
                break;
            }
        named << QStringLiteral("“") + text + QStringLiteral("”");
    }
    return named.join(QStringLiteral("、")) + QStringLiteral("已不存在");
}

// "这个使用部门已不存在": the question's own words for the entry.
QString DeptListDialog::GoneText() const {
    QString entry = config_.deleteEnding.trimmed();
    if (entry.endsWith(QStringLiteral("？"))) entry.chop(1);
    return entry + QStringLiteral("已不存在");
}

void DeptListDialog::AppendEntry(const QString& codeNameText) {
    EditedRecord::Of(grid_)->UserChanges(unsaved_, [&] {
        if (!HasDataRows() || !grid_->TextMatrix(grid_->Rows() - 1, kEntry).isEmpty()) {
            grid_->setRows(grid_->Rows() + 1);
            grid_->setRowData(grid_->Rows() - 1, 0);
        }
        grid_->setTextMatrix(grid_->Rows() - 1, kEntry, codeNameText);
    });
    grid_->setRow(grid_->Rows() - 1);
}

QStringList DeptListDialog::Entries() const {
    QStringList out;
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r) out << grid_->TextMatrix(r, kEntry);
    return out;
}
