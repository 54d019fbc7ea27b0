#include "organisation/EmployeeFinder.h"

#include "common/DeptPostTree.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "common/Controls.h"
#include "common/TreeView.h"
#include "common/WidestTexts.h"
#include "db/Sql.h"
#include "organisation/AuthorisationData.h"

#include "common/StatusBar.h"
#include "common/Session.h"

#include <QCheckBox>
#include <algorithm>
#include <QHash>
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
    const QFontMetrics fm(grid->font());
    QList<int> widths;
    for (int c = 0; c < padding.size(); ++c) widths << PxToTwips(fm.horizontalAdvance(headers[c] + QString(padding[c], ' ')) + 6);
    grid->SetHeaders(headers, widths);
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setToolTip(QStringLiteral("双击选中"));
    for (int c = 0; c < headers.size(); ++c) {
        grid->setFixedAlignment(c, flexAlignCenterCenter);
        grid->setColAlignment(c, c == 0 ? flexAlignCenterCenter : flexAlignLeftCenter);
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
void SetCurrentRow(FlexGrid* grid, int row) {
    if (!grid || row < grid->FixedRows() || row >= grid->Rows()) return;
    grid->setRedraw(false);
    grid->setRow(row);
    SelectWholeRow(grid, row);
    grid->setRedraw(true);
}
}

using namespace AuthorisationUi;

EmployeeFinder::EmployeeFinder(QWidget* screen, QPushButton* grant, QPushButton* revoke)
    : QObject(screen), grant_(grant), revoke_(revoke) {
    Build(screen, {
        {"Label1(1)", Kind::Label, "选择员工", {150, 195, 900, 300}},
        {"Text1", Kind::Text, "", {1080, 150, 3480, 360}},
        // The small button at the end of the employee box.
        {"Command4", Kind::Button, "", {4230, 180, 300, 300}},
        {"Command7", Kind::Button, "快速查找", {4680, 135, 1260, 390}},
        {"MSFlexGrid2", Kind::Grid, "", {0, 0, 6000, 3300}, {.hidden = true}},
        {"Picture1", Kind::Panel, "", {0, 0, 8100, 4950}, {.hidden = true}},
        {"Label3", Kind::Label, "选择部门", {120, 90, 1800, 300}, {.parent = "Picture1"}},
        {"TreeView1", Kind::Tree, "", {120, 420, 3450, 3870}, {.parent = "Picture1"}},
        {"MSFlexGrid1", Kind::Grid, "", {3690, 420, 4290, 3870}, {.parent = "Picture1"}},
        {"Command5", Kind::Button, "确定", {5400, 4410, 1200, 390}, {.parent = "Picture1"}},
        {"Command6", Kind::Button, "关闭", {6780, 4410, 1200, 390}, {.parent = "Picture1"}},
    });
    text1_ = Find<QLineEdit>(screen, "Text1");
    command4_ = Find<QPushButton>(screen, "Command4");
    grid2_ = Find<FlexGrid>(screen, "MSFlexGrid2");
    picture1_ = Find<QFrame>(screen, "Picture1");
    treeView1_ = Find<TreeView>(screen, "TreeView1");
    grid1_ = Find<FlexGrid>(screen, "MSFlexGrid1");

    text1_->setTextMargins(0, 0, 22, 0);
    command4_->setIcon(DownTriangle());
    command4_->setFlat(true);
    command4_->setFocusPolicy(Qt::NoFocus);
    SetUpGrid(grid2_, {QStringLiteral("序"), QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门"), QString()},
              {1, 10, 12, 24});
    picture1_->setFrameShape(QFrame::Box);
    SetUpGrid(grid1_, {QStringLiteral("序"), QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("岗位")},
              {1, 14, 12, 18});

    ::OnClick(Find<QPushButton>(screen, "Command7"), kErrorBox, [this] { Search(); });
    OnEvent(text1_, &QLineEdit::returnPressed, kErrorBox, [this] { if (enterSearches_) Search(); });
    // Typing over the box drops the choice: only an employee chosen from a list is written.
    connect(text1_, &QLineEdit::textEdited, this, [this] { chosenNo_.clear(); });
    connect(grid2_, &FlexGrid::Click, this, [this] { SetCurrentRow(grid2_, grid2_->Row()); });
    OnEvent(grid2_, &FlexGrid::DblClick, kErrorBox, [this] { ChooseFromSearch(); });
    connect(grid1_, &FlexGrid::Click, this, [this] { SetCurrentRow(grid1_, grid1_->Row()); });
    OnEvent(grid1_, &FlexGrid::DblClick, kErrorBox, [this] { ChooseFromPicker(); });
    ::OnClick(Find<QPushButton>(screen, "Command5"), kErrorBox, [this] { ChooseFromPicker(); });
    ::OnClick(Find<QPushButton>(screen, "Command6"), kErrorBox, [this] { ClosePicker(); });
    ::OnClick(command4_, kErrorBox, [this] { TogglePicker(); });
    // The department chosen in the tree (a click with any button, or a key) lists its
    // employees.
    treeView1_->SetFollower([this](QTreeWidgetItem* node) { Guarded(kErrorBox, [&] { DepartmentNodeClicked(node); }); });
}

void EmployeeFinder::Reset() {
    ForgetEmployee();
    ResetToHeader(grid1_);
    ResetToHeader(grid2_);
    grid2_->setColWidth(grid2_->Cols() - 1, 0);
    // The drop-down is as wide as its columns (and room for a scroll bar).
    int width = 2 * grid2_->frameWidth() + grid2_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < grid2_->Cols(); ++c) width += TwipsToPx(grid2_->ColWidth(c));
    grid2_->resize(width, grid2_->height());
    grid2_->hide();
    picture1_->hide();
    command4_->raise();
}

QString EmployeeFinder::Text() const { return text1_->text(); }

QString EmployeeFinder::EmployeeForWrite(bool* cleared) {
    if (cleared) *cleared = false;
    QString text = text1_->text();
    while (text.endsWith(' ')) text.chop(1);
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("请选择员工！"), vbInformation, QStringLiteral("系统提示"));
        text1_->setFocus();
        return {};
    }
    if (!text1_->text().contains(' ')) {
        ForgetEmployee();
        if (cleared) *cleared = true;
        return {};
    }
    if (chosenNo_.isEmpty()) {
        MsgBox(QStringLiteral("请选择员工！"), vbInformation, QStringLiteral("系统提示"));
        text1_->setFocus();
        return {};
    }
    // The employee chosen has left the archive since: said, and no longer chosen (the
    // screen empties its granted list when cleared is set).
    if (!AuthorisationData::EmployeeExists(chosenNo_)) {
        const QString employee = text1_->text();
        ForgetEmployee();
        if (cleared) *cleared = true;
        AuthorisationUi::SayEmployeeGone(employee);
        text1_->setFocus();
        return {};
    }
    return chosenNo_;
}

void EmployeeFinder::ForgetEmployee() {
    chosenNo_.clear();
    shownNo_.clear();
    shownText_.clear();
    text1_->clear();
}

void EmployeeFinder::SetActions(bool enabled) {
    if (grant_) grant_->setEnabled(enabled);
    if (revoke_) revoke_->setEnabled(enabled);
}

void EmployeeFinder::Search() {
    const QString text = text1_->text();
    if (text.isEmpty()) return;
    // The hits are read before anything changes.
    const QList<AuthorisationData::EmployeeHit> hits = AuthorisationData::FindEmployees(text);
    picture1_->hide();
    emit SearchStarting();

    grid2_->setRedraw(false);
    ResetToHeader(grid2_);
    const int last = grid2_->Cols() - 1;
    for (int i = 0; i < hits.size(); ++i) {
        const auto& h = hits[i];
        grid2_->AddItem(QString::number(i + 1) + '\t' + h.no + '\t' + h.name + '\t' + h.deptName);
        grid2_->setTextMatrix(i + 1, last, h.deptCode);
    }
    grid2_->setRedraw(true);

    if (hits.isEmpty()) {
        MsgBox(QStringLiteral("无此员工姓名或工号!"), vbInformation, QStringLiteral("系统提示"));
        ForgetEmployee();
        emit SearchFoundNothing();
        text1_->setFocus();
        return;
    }
    PlaceUnder(grid2_, text1_);
    grid2_->setVisible(!grid2_->isVisible());
    grid2_->raise();
    SetActions(!grid2_->isVisible());
}

void EmployeeFinder::Choose(FlexGrid* grid, bool fromSearch) {
    if (grid->Rows() <= grid->FixedRows()) return;
    const int row = grid->Row();
    if (row < grid->FixedRows() || row >= grid->Rows()) return;
    const QString no = grid->TextMatrix(row, 1);
    const Choice choice{no, CodeName(no, grid->TextMatrix(row, 2)),
                        fromSearch ? grid->TextMatrix(row, grid->Cols() - 1) : QString(), fromSearch};
    // The screen reads what it shows of the employee first: a read that fails leaves the
    // employee chosen before on show, and the one written for. The employee box names
    // that employee again rather than what was typed to search for another: the box
    // always names the employee whose grants are listed.
    text1_->setText(shownText_);
    chosenNo_ = shownNo_;
    const Shower show = readChoice_ ? readChoice_(choice) : Shower();
    text1_->setText(choice.text);
    chosenNo_ = no;
    shownNo_ = no;
    shownText_ = choice.text;
    SetActions(true);
    if (show) show();
    if (fromSearch) grid2_->hide();
    else picture1_->hide();
}

void EmployeeFinder::ChooseFromSearch() { Choose(grid2_, true); }
void EmployeeFinder::ChooseFromPicker() { Choose(grid1_, false); }

void EmployeeFinder::TogglePicker() {
    if (loadDepartments_ && !picture1_->isVisible()) {
        // The departments are read and made before the panel shows them. A read that
        // fails is shown in the box and leaves the panel closed; the next opening reads
        // again.
        if (!Guarded(kErrorBox, loadDepartments_)) return;
        // No department of the tree just made is clicked yet.
        highlightedKey_.clear();
        ResetToHeader(grid1_);
    }
    SetActions(false);
    PlaceUnder(picture1_, text1_);
    picture1_->setVisible(!picture1_->isVisible());
    picture1_->raise();
    if (!picture1_->isVisible()) SetActions(true);
}

void EmployeeFinder::ClosePicker() { picture1_->hide(); }

void EmployeeFinder::ReadDepartmentsAgain() {
    if (!refreshDepartments_ || !picture1_->isVisible()) return;
    refreshDepartments_();
    if (highlightedKey_.isEmpty()) return;
    QTreeWidgetItem* node = treeView1_->Node(highlightedKey_);
    if (!node) {
        highlightedKey_.clear();
        ResetToHeader(grid1_);
        return;
    }
    node->setBackground(0, kPickedDepartment);
    if (treeView1_->EditedNode() != node) treeView1_->MoveEditedNode(node);
}

void EmployeeFinder::DepartmentNodeClicked(QTreeWidgetItem* node) {
    if (!node) return;
    const QString code = CodeOf(node->text(0));
    // Everything the department shows is read before anything changes: a read that fails
    // leaves the department listed before, and its node marked.
    const QList<AuthorisationData::DepartmentEmployee> rows = AuthorisationData::DepartmentEmployees(code);
    const Shower show = readDepartment_ ? readDepartment_(code) : Shower();
    ShowDepartmentEmployees(rows);
    if (show) show();
    // Only the clicked department is marked; the one marked before goes back to plain.
    if (QTreeWidgetItem* before = treeView1_->Node(highlightedKey_); before && before != node)
        before->setBackground(0, treeView1_->palette().color(QPalette::Base));
    node->setBackground(0, kPickedDepartment);
    highlightedKey_ = TreeView::Key(node);
    // The tree marks the department whose employees are listed.
    treeView1_->SetEditedNode(node);
}

void EmployeeFinder::ShowDepartmentEmployees(const QList<AuthorisationData::DepartmentEmployee>& rows) {
    grid1_->setRedraw(false);
    ResetToHeader(grid1_);
    for (int i = 0; i < rows.size(); ++i)
        grid1_->AddItem(QString::number(i + 1) + '\t' + rows[i].no + '\t' + rows[i].name + '\t' + rows[i].postName);
    grid1_->setRedraw(true);
    if (!rows.isEmpty()) SetCurrentRow(grid1_, 1);
}

namespace AuthorisationUi {
void ReadPickerAtEachOpening(EmployeeFinder* finder, DeptPostTree* tree) {
    SetTreeOptions(tree);
    tree->options.deferSubtrees = true;
    finder->LoadDepartmentsOnOpening([finder, tree] {
        QList<DeptPostData::DepartmentEntry> departments =
            DeptPostData::ReadDepartments(tree->options.superiorRule, tree->options.order);
        finder->DepartmentTree()->ClearNodes();
        tree->LoadDepartments(std::move(departments));
    });
    finder->RefreshDepartmentsWith([tree] { tree->Refresh(); });
}

void SetTreeOptions(DeptPostTree* tree) {
    tree->options.superiorRule = DeptPostTree::OpenSuperior;
    tree->options.order = DeptPostTree::ByCodeLength;
    tree->options.rootImage = 1;
    tree->options.childImage = 2;
    tree->options.positionNodes = DeptPostTree::NoPositionNodes;
    tree->options.cleanNames = true;
    tree->options.expandFirstNode = true;
}

void FillCheckList(QListWidget* list, const QList<CheckListItem>& items) {
    list->setUpdatesEnabled(false);
    list->clear();
    // Each item is one line of the list: a name holding a line break shows its parts
    // joined, in every list alike.
    QStringList texts;
    texts.reserve(items.size());
    for (const CheckListItem& i : items) texts << QString(i.text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Each item is made whole before it joins the list, so that the list hears of it
    // once, not once for every setting.
    for (qsizetype n = 0; n < items.size(); ++n) {
        const CheckListItem& i = items[n];
        auto* item = new QListWidgetItem(texts[n]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, i.code);
        item->setData(Qt::UserRole + 1, i.id);
        item->setData(Qt::UserRole + 2, i.name);
        if (i.dimmed) item->setForeground(QColor(Qt::darkGray));
        list->addItem(item);
    }
    if (list->uniformItemSizes() && list->count() > 0) {
        // A list of lines of one size takes the size of its last line for all of them:
        // that line is given the width of the widest text (the few widest measured), so
        // that a long name further up still reaches the list's scroll bar.
        WidestTexts widest(list->font(), 1);
        for (const QString& text : texts) widest.Offer(0, text);
        QListWidgetItem* last = list->item(list->count() - 1);
        const QSize size = list->sizeHintForIndex(list->indexFromItem(last));
        const int beside = size.width() - QFontMetrics(list->font()).horizontalAdvance(last->text());
        last->setSizeHint(QSize(std::max(size.width(), widest.Pixels(0) + beside), size.height()));
    }
    if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    list->setUpdatesEnabled(true);
}

void SetUpOperatorStatusBar(PanelStatusBar* bar) {
    bar->SetPanelText(1, QStringLiteral("操作员"));
    bar->SetPanelText(3, QStringLiteral("部门"));
    bar->SetPanelText(5, QStringLiteral("岗位"));
    OperatorStatusBar(bar, true);
    // Then today's date and the time, kept current while the screen is open.
    bar->ShowClock(7, 8);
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

void SayEmployeeGone(const QString& employee) {
    MsgBox(QStringLiteral("员工【") + employee + QStringLiteral("】已不存在！"), vbInformation, QStringLiteral("系统提示"));
}

void SayEmployeeLeft(const QString& employee) {
    MsgBox(QStringLiteral("员工【") + employee + QStringLiteral("】已离职，不能授权！"), vbInformation, QStringLiteral("系统提示"));
}

void SayGrantedGone(const QString& kind, const QStringList& texts) {
    QStringList lines;
    for (const QString& t : texts) lines << kind + QStringLiteral("【") + t + QStringLiteral("】已不存在！");
    MsgBox(lines.join(QLatin1Char('\n')), vbInformation, QStringLiteral("系统提示"));
}

void RevokeTicked(QListWidget* grants, EmployeeFinder* finder, const QString& kind, const QString& noneTicked,
                  const QString& question, int questionIcon, const RevokeFunction& revoke,
                  const std::function<void(const QString&)>& listAgain) {
    const QStringList codes = TickedCodes(grants);
    if (codes.isEmpty()) {
        MsgBox(noneTicked, vbInformation, QStringLiteral("系统提示"));
        return;
    }
    if (MsgBox(question, vbYesNo + questionIcon, QStringLiteral("系统提示")) == vbNo) return;
    bool cleared = false;
    const QString no = finder->EmployeeForWrite(&cleared);
    if (cleared) grants->clear();
    if (no.isEmpty()) return;
    // The ticked grants as the list read them, and their texts, for what is said of those
    // another revoked meanwhile.
    QHash<QString, QString> texts;
    QList<AuthorisationData::GrantRow> rows;
    for (int i = 0; i < grants->count(); ++i) {
        const QListWidgetItem* item = grants->item(i);
        if (item->checkState() != Qt::Checked) continue;
        texts.insert(item->data(Qt::UserRole).toString(), item->text());
        rows << AuthorisationData::GrantRow{item->data(Qt::UserRole + 1).toLongLong(), item->data(Qt::UserRole).toString(),
                                            item->data(Qt::UserRole + 2).toString()};
    }
    const AuthorisationData::WriteResult revoked = revoke(no, rows);
    if (!revoked.employeeKnown) {
        // Removed from the archive since the check: said, and the employee is no longer chosen.
        const QString employee = finder->Text();
        finder->ForgetEmployee();
        grants->clear();
        SayEmployeeGone(employee);
        return;
    }
    if (!GuardedAfterWrite(kErrorBox, QStringLiteral("授权已移除。"), [&] { listAgain(no); })) {
        for (int i = grants->count() - 1; i >= 0; --i)
            if (grants->item(i)->checkState() == Qt::Checked) delete grants->takeItem(i);
    }
    if (!revoked.gone.isEmpty()) {
        QStringList lines;
        for (const QString& code : revoked.gone)
            lines << kind + QStringLiteral("【") + texts.value(code, code) + QStringLiteral("】的授权已不存在！");
        MsgBox(lines.join(QLatin1Char('\n')), vbInformation, QStringLiteral("系统提示"));
    }
}
}
