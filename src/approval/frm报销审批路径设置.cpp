#include "approval/frm报销审批路径设置.h"

#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"
#include "db/Connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

REGISTER_SCREEN(frm报销审批路径设置, ScreenKind::Child);

using namespace ExpensePathData;

namespace {
constexpr int kPathIdCol = 10;
constexpr int kStepIdCol = 5;
const QColor kBand(249, 249, 249);  // every other department category
const QString kNothingToEdit = QStringLiteral("没有可以编辑的信息,请重新查询!");
const QString kNothingToDelete = QStringLiteral("没有可以删除的信息,请添加新项!");
const QString kSystemTitle = QStringLiteral("系统提示");
const QString kPathGone = QStringLiteral("该审批路径已不存在!");
const QString kStepGone = QStringLiteral("该审批环节已不存在!");
const QString kDeleteRefused = QStringLiteral("该记录已被其他用户修改，本次删除没有执行。");
const QString kDepartmentGone = QStringLiteral("所选部门已不存在或已终止，请重新选择部门！");
const QString kPositionGone = QStringLiteral("所选岗位已不存在或已终止，请重新选择岗位！");
const QString kCategoryGone = QStringLiteral("所选部门类别已不存在，请重新选择部门类别！");

// The path list's headers; the step list's headers keep the blanks that give the
// columns their first widths.
const QStringList kPathHeaders = {QStringLiteral("序"),       QStringLiteral("路径代号"), QStringLiteral("路径名称"),
                                  QStringLiteral("部门类型"), QStringLiteral("报销类型"), QStringLiteral("金额下限"),
                                  QStringLiteral("金额上限"), QStringLiteral("部门主管审批"),
                                  QStringLiteral("部门审批对应层次"), QStringLiteral("备  注"), QString()};
const QStringList kStepHeaders = {QStringLiteral("序 "), QStringLiteral("环节"), QStringLiteral("层次            "),
                                  QStringLiteral("部门名称                     "),
                                  QStringLiteral("岗位名称                           "), QString()};

QString PostEntry(const QString& code, const QString& name, const QString& holder) {
    QString text = code + QLatin1Char(' ') + name;
    if (!holder.isEmpty()) text += QLatin1Char('[') + holder + QLatin1Char(']');
    return text;
}

// Selects the entry whose text is exactly the given one, or none.
void SelectExact(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly)); }
}

frm报销审批路径设置::frm报销审批路径设置() {
    setWindowTitle(QStringLiteral("报销审批路径设置"));
    SetClientSize(this, 15120, 9090, true);
    Build(this, {
        {"Frame1", Kind::Frame, "", {60, 0, 15000, 8640}},
        {"MSFlexGrid1", Kind::Grid, "", {120, 200, 9000, 4900}, {.parent = "Frame1"}},
        {"Frame3", Kind::Frame, "", {120, 5150, 9000, 3400}, {.parent = "Frame1"}},
        {"Label1(0)", Kind::Label, "路径代号", {150, 300, 900, 255}, {.parent = "Frame3"}},
        {"Text1(0)", Kind::Text, "", {1080, 260, 3000, 300}, {.parent = "Frame3"}},
        {"Label1(1)", Kind::Label, "路径名称", {4350, 300, 900, 255}, {.parent = "Frame3"}},
        {"Text1(1)", Kind::Text, "", {5280, 260, 3500, 300}, {.parent = "Frame3"}},
        {"Label1(2)", Kind::Label, "部门类别", {150, 700, 900, 255}, {.parent = "Frame3"}},
        {"cobLB", Kind::Combo, "", {1080, 660, 3000, 300}, {.parent = "Frame3"}},
        {"Label1(3)", Kind::Label, "报销类别", {4350, 700, 900, 255}, {.parent = "Frame3"}},
        {"cobBX", Kind::Combo, "", {5280, 660, 3500, 300}, {.parent = "Frame3"}},
        {"Label1(4)", Kind::Label, "金额下限", {150, 1100, 900, 255}, {.parent = "Frame3"}},
        {"Text1(2)", Kind::Text, "", {1080, 1060, 3000, 300}, {.parent = "Frame3"}},
        {"Label1(5)", Kind::Label, "金额上限", {4350, 1100, 900, 255}, {.parent = "Frame3"}},
        {"Text1(3)", Kind::Text, "", {5280, 1060, 3500, 300}, {.parent = "Frame3"}},
        {"Label1(6)", Kind::Label, "备注", {150, 1500, 900, 255}, {.parent = "Frame3"}},
        {"Text1(4)", Kind::MultiText, "", {1080, 1460, 7700, 700}, {.parent = "Frame3"}},
        {"Check1", Kind::Check, "本部门主管审批", {1080, 2280, 2200, 300}, {.parent = "Frame3"}},
        {"Label1(7)", Kind::Label, "部门主管对应层次", {3400, 2320, 1800, 255}, {.parent = "Frame3"}},
        {"Text4", Kind::Text, "", {5280, 2280, 3500, 300}, {.parent = "Frame3"}},
        {"comAdd", Kind::Button, "新增", {5280, 2800, 1100, 375}, {.parent = "Frame3"}},
        {"comSave", Kind::Button, "确定", {6480, 2800, 1100, 375}, {.parent = "Frame3"}},
        {"comDel", Kind::Button, "删除", {7680, 2800, 1100, 375}, {.parent = "Frame3"}},
        {"Frame2", Kind::Frame, "审批环节列表", {9240, 120, 5700, 8430}, {.parent = "Frame1"}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 300, 5460, 4400}, {.parent = "Frame2"}},
        {"Label1(8)", Kind::Label, "环节序号", {120, 4890, 900, 255}, {.parent = "Frame2"}},
        {"txtLinkNumber", Kind::Text, "", {1080, 4850, 1800, 300}, {.parent = "Frame2"}},
        {"txtUp(0)", Kind::Button, "↑", {3000, 4850, 450, 300}, {.parent = "Frame2"}},
        {"txtDown(1)", Kind::Button, "↓", {3500, 4850, 450, 300}, {.parent = "Frame2"}},
        {"Label1(9)", Kind::Label, "层次名称", {120, 5330, 900, 255}, {.parent = "Frame2"}},
        {"Text3", Kind::Text, "", {1080, 5290, 2700, 300}, {.parent = "Frame2"}},
        {"Check2", Kind::Check, "辅助账权限", {3900, 5290, 1600, 300}, {.parent = "Frame2"}},
        {"Picture1(0)", Kind::Panel, "", {60, 5700, 5580, 900}, {.parent = "Frame2"}},
        {"Label1(10)", Kind::Label, "部    门", {60, 90, 900, 255}, {.parent = "Picture1(0)"}},
        {"Text2", Kind::Text, "", {960, 50, 4160, 300}, {.parent = "Picture1(0)", .readOnly = true}},
        {"Command1", Kind::Button, "▼", {5120, 50, 330, 300}, {.parent = "Picture1(0)"}},
        {"Label1(11)", Kind::Label, "岗    位", {60, 490, 900, 255}, {.parent = "Picture1(0)"}},
        {"cobGW", Kind::Combo, "", {960, 450, 4490, 300}, {.parent = "Picture1(0)", .disabled = true}},
        {"comSAdd", Kind::Button, "新增", {1200, 6900, 1100, 375}, {.parent = "Frame2"}},
        {"comSSave", Kind::Button, "确定", {2400, 6900, 1100, 375}, {.parent = "Frame2"}},
        {"comSDel", Kind::Button, "删除", {3600, 6900, 1100, 375}, {.parent = "Frame2"}},
        {"TreeView1", Kind::Tree, "", {9300, 375, 5700, 6000}, {.hidden = true}},
        {"StatusBar1", Kind::StatusBar, "", {0, 8700, 15120, 390}, {.panels = 7}},
    });
    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};

    grid1_ = Find<FlexGrid>("MSFlexGrid1");
    grid2_ = Find<FlexGrid>("MSFlexGrid2");
    frame2_ = Find<QGroupBox>("Frame2");
    cobLB_ = Find<QComboBox>("cobLB");
    cobBX_ = Find<QComboBox>("cobBX");
    cobGW_ = Find<QComboBox>("cobGW");
    code_ = Find<QLineEdit>("Text1(0)");
    name_ = Find<QLineEdit>("Text1(1)");
    lower_ = Find<QLineEdit>("Text1(2)");
    upper_ = Find<QLineEdit>("Text1(3)");
    remark_ = Find<QPlainTextEdit>("Text1(4)");
    check1_ = Find<QCheckBox>("Check1");
    headLevel_ = Find<QLineEdit>("Text4");
    number_ = Find<QLineEdit>("txtLinkNumber");
    level_ = Find<QLineEdit>("Text3");
    check2_ = Find<QCheckBox>("Check2");
    department_ = Find<QLineEdit>("Text2");
    tree_ = Find<TreeView>("TreeView1");
    statusBar_ = Find<PanelStatusBar>("StatusBar1");
    remark_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The path list: the header texts give the first widths, which then only grow.
    const QFontMetrics fm(font());
    grid1_->setFixedRows(1);
    grid1_->setFixedCols(1);
    grid1_->SetHeaders(kPathHeaders);
    grid1_->setRows(1);
    for (int c = 0; c < kPathIdCol; ++c) grid1_->setColWidth(c, PxToTwips(fm.horizontalAdvance(kPathHeaders[c])) + 90);
    for (int c : {0, 1, 2, 3, 4, 9}) grid1_->setColAlignment(c, flexAlignLeftCenter);
    for (int c : {5, 6}) grid1_->setColAlignment(c, flexAlignRightCenter);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);

    grid2_->setFixedRows(1);
    grid2_->setFixedCols(1);
    grid2_->SetHeaders(kStepHeaders);
    grid2_->setRows(1);
    for (int c = 0; c < kStepIdCol; ++c) {
        grid2_->setTextMatrix(0, c, kStepHeaders[c].trimmed());
        grid2_->setColWidth(c, PxToTwips(fm.horizontalAdvance(kStepHeaders[c])) + 90);
        grid2_->setColAlignment(c, flexAlignLeftCenter);
        grid2_->setFixedAlignment(c, flexAlignLeftCenter);
    }
    grid2_->setSelectionBehavior(QAbstractItemView::SelectRows);

    // Active departments under their latest superior, ordered by the code's length and
    // then the code; positions are listed in cobGW, not in the tree. The tree is read and
    // made when the picker is first opened, and a department's children when it is opened.
    deptTree_ = new DeptPostTree(tree_);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByCodeLength;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 2;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    deptTree_->options.deferSubtrees = true;

    // While a new path is typed the keys of the path list stay on it; while a new step is
    // typed those of the step list stay on it, and those of the path list stay on the
    // path it is typed for (a click on another path still shows that path).
    addMode_.Bind(this, {.captions = {{"comAdd", "新增", "取消"}}, .lists = {"MSFlexGrid1"}});
    stepAddMode_.Bind(this, {.captions = {{"comSAdd", "新增", "取消"}},
                             .disabledWhileAdding = {"txtUp(0)", "txtDown(1)"},
                             .lists = {"MSFlexGrid2", "MSFlexGrid1"}});
    // The header boxes show the path's record, the step editors (with the department
    // picked from the tree) the step's; what differs there from the record shown is typed.
    // A stored step being edited holds the path list as a new one does.
    EditedRecord::Of(grid1_)->Watch(this, {"Text1(0)", "Text1(1)", "cobLB", "cobBX", "Text1(2)", "Text1(3)", "Text1(4)", "Check1",
                                   "Text4"});
    EditedRecord::Of(grid2_)->Watch(this, {"txtLinkNumber", "Text3", "Check2", "cobGW", "Text2"});

    // The path, or the step, chosen in its list (a click with any button, the one shown
    // read afresh, or a key) is shown in the editors; while something is typed there (a
    // step's below its path's) the list asks first.
    grid1_->SetFollower([this](int r) { Guard([&] { ShowPath(r); }); });
    grid2_->SetFollower([this](int r) { Guard([&] { ClickStep(r); }); });
    // A press on the path list while it lists no path says there is nothing to edit; what
    // is typed (a new path) stays as it is.
    EditedRecord::Of(grid1_)->SetPressOnNoLine([this] { Guard([&] { ShowPath(0); }); }, false);
    // One on the step list while the path has no step empties the department picked and
    // hides the tree; a new step being typed is begun afresh.
    EditedRecord::Of(grid2_)->SetPressOnNoLine([this] { PressOnNoStep(); }, true);
    OnClick("comAdd", [this] { comAdd_Click(); });
    OnClick("comSave", [this] { comSave_Click(); });
    OnClick("comDel", [this] { comDel_Click(); });
    OnClick("comSAdd", [this] { comSAdd_Click(); });
    OnClick("comSSave", [this] { comSSave_Click(); });
    OnClick("comSDel", [this] { comSDel_Click(); });
    OnEvent(check2_, &QCheckBox::clicked, errorBox, [this] { Check2_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnEvent(deptTree_, &DeptPostTree::NodeClick, errorBox, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    // A failed move shows the reason alone.
    const ErrorBox moveBox{ErrorStyle::Text, kSystemTitle};
    ::OnClick(Find<QPushButton>("txtUp(0)"), moveBox, [this] { MoveStep(true); });
    ::OnClick(Find<QPushButton>("txtDown(1)"), moveBox, [this] { MoveStep(false); });
}

// The window opens only on everything it shows: the two category lists, the paths and
// the first path with its steps. A read that fails keeps it closed, and one box says why
// (also a connection that cannot be opened again).
void frm报销审批路径设置::Form_Load() {
    CentreForm(this);
    QString error;
    if (!ReopenConnection(&error)) throw DbError(QStringLiteral("-1"), error, DbError::Kind::Lost);
    statusBar_->SetPanelText(1, QStringLiteral("部门"));
    statusBar_->SetPanelText(2, QStringLiteral(" ") + CurrentDeptName);
    statusBar_->SetPanelText(3, QStringLiteral("岗位"));
    statusBar_->SetPanelText(4, QStringLiteral(" ") + CurrentPostName);
    statusBar_->ShowClock(6, 7);
    grid1_->setColWidth(kPathIdCol, 0);
    grid2_->setColWidth(kStepIdCol, 0);
    EditedRecord::Of(grid2_)->ShowNone();  // until a step is shown or a new one begun

    LoadDeptCategories();
    LoadClaimCategories();
    LoadPathGrid();
    if (grid1_->Rows() <= 1) {
        frame2_->setEnabled(false);
        number_->setReadOnly(true);  // numbers are then only the proposed ones
        ShowEmptyPath();
    } else {
        ShowPath(1);
    }
    // Coming back from another window shows the paths as stored now.
    OnReturn([this] { RefreshPaths(); });
}

// ---- paths ----

void frm报销审批路径设置::LoadDeptCategories() {
    cobLB_->clear();
    for (const DeptCategory& c : ExpensePathData::LoadDeptCategories()) cobLB_->addItem(CodeName(c.code, c.name));
    cobLB_->setCurrentIndex(-1);
}

void frm报销审批路径设置::LoadClaimCategories() {
    cobBX_->clear();
    for (const ClaimCategory& c : ExpensePathData::LoadClaimCategories()) cobBX_->addItem(c.name, c.id);
    cobBX_->addItem(kSettlementRefund);
    cobBX_->setCurrentIndex(-1);
}

void frm报销审批路径设置::FillPathRow(int row, const Path& p) {
    grid1_->setTextMatrix(row, 0, QString::number(row));
    grid1_->setTextMatrix(row, 1, p.code);
    grid1_->setTextMatrix(row, 2, p.name);
    grid1_->setTextMatrix(row, 3, CodeName(p.deptCategory, p.deptCategoryName));
    grid1_->setTextMatrix(row, 4, p.claimCategory);
    grid1_->setTextMatrix(row, 5, AmountText(p.lower));
    grid1_->setTextMatrix(row, 6, AmountText(p.upper));
    grid1_->setTextMatrix(row, 7, p.headApproves ? QStringLiteral("是") : QStringLiteral("否"));
    grid1_->setTextMatrix(row, 8, p.level);
    grid1_->setTextMatrix(row, 9, p.remark);
    grid1_->setTextMatrix(row, kPathIdCol, QString::number(p.id));
}

// Widens the columns 0 … lastCol to the texts of one row; widths never shrink.
void frm报销审批路径设置::GrowColumns(FlexGrid* grid, int row, int lastCol) {
    const QFontMetrics fm(font());
    for (int c = 0; c <= lastCol; ++c) {
        const int wanted = PxToTwips(fm.horizontalAdvance(grid->TextMatrix(row, c))) + 90;
        if (wanted > grid->ColWidth(c)) grid->setColWidth(c, wanted);
    }
}

void frm报销审批路径设置::LoadPathGrid() { FillPathGrid(LoadPaths()); }

void frm报销审批路径设置::FillPathGrid(const QList<Path>& paths) {
    grid1_->setRedraw(false);
    grid1_->setRows(1);
    grid1_->setRows(1 + int(paths.size()));
    // The columns grow to their widest text (never narrower than their headers).
    constexpr int kLastTextCol = 9;
    WidestTexts widest(font(), kLastTextCol + 1);
    bool shaded = false;
    QString previous;
    int row = 0;
    for (const Path& p : paths) {
        ++row;
        FillPathRow(row, p);
        // The rows of every other department category are shaded, starting with the first;
        // the others keep the grid's own background.
        if (p.deptCategory != previous) {
            shaded = !shaded;
            previous = p.deptCategory;
        }
        if (shaded)
            for (int c = 1; c <= kLastTextCol; ++c) grid1_->setCellBackColor(row, c, kBand);
        for (int c = 0; c <= kLastTextCol; ++c) widest.Offer(c, grid1_->TextMatrix(row, c));
    }
    WidenColumns(grid1_, widest, 0, kLastTextCol);
    grid1_->setColWidth(kPathIdCol, 0);
    grid1_->setRedraw(true);
}

// The paths as stored now, read first. The path the editors show keeps its place: what is
// typed for it stays as typed, otherwise the editors show it as stored now; a path gone
// leaves the editors showing nothing that could be saved (unless something is typed).
void frm报销审批路径设置::RefreshPaths() {
    const QList<Path> paths = LoadPaths();
    EditedRecord* header = EditedRecord::Of(grid1_);
    const bool typed = header->IsTyped();
    FillPathGrid(paths);
    if (addMode_.On() || editedPath_ == 0) return;
    for (int r = 1; r < grid1_->Rows(); ++r) {
        if (grid1_->TextMatrix(r, kPathIdCol).toLongLong() != editedPath_) continue;
        if (typed) {
            grid1_->MoveEditedRow(r);
        } else {
            FillHeader(paths[r - 1]);
            shownPath_ = paths[r - 1];
            grid1_->SetEditedRow(r);
        }
        grid1_->selectRow(r);
        return;
    }
    editedPath_ = 0;
    shownPath_.reset();
    grid1_->ClearEditedRow();
    if (typed) return;
    for (QLineEdit* e : {code_, name_, lower_, upper_, headLevel_}) e->clear();
    remark_->clear();
    cobLB_->setCurrentIndex(-1);
    cobBX_->setCurrentIndex(-1);
    check1_->setChecked(false);
    ShowEmptyPath();
}

void frm报销审批路径设置::FillHeader(const Path& p) {
    code_->setText(p.code);
    name_->setText(p.name);
    // A stored value that no entry matches selects nothing, so it is never saved
    // over with the entry of the path shown before.
    SelectExact(cobLB_, CodeName(p.deptCategory, p.deptCategoryName));
    SelectExact(cobBX_, p.claimCategory);
    lower_->setText(AmountText(p.lower));
    upper_->setText(AmountText(p.upper));
    check1_->setChecked(p.headApproves);
    headLevel_->setText(p.level);
    remark_->setPlainText(p.remark);
}

// No stored path is shown and the editors are empty: what is typed into them is typed
// (新增 and closing ask before it goes).
void frm报销审批路径设置::ShowEmptyPath() { EditedRecord::Of(grid1_)->Show(QModelIndex()); }

void frm报销审批路径设置::LockCode(bool locked) {
    code_->setReadOnly(locked);
    QFont f = code_->font();
    f.setBold(locked);
    code_->setFont(f);
}

// Shows the header of a list row in the editors and its steps in the step panel. The
// header, the steps and the positions of the first step are read first: a read that
// fails leaves the screen as it was.
void frm报销审批路径设置::ShowPath(int row) {
    if (grid1_->Rows() <= 1 || row < 1 || row >= grid1_->Rows() || grid1_->TextMatrix(row, 1).isEmpty()) {
        tree_->hide();
        NoteOrMsgBox(kNothingToEdit, vbInformation);
        return;
    }
    const qint64 id = grid1_->TextMatrix(row, kPathIdCol).toLongLong();
    const std::optional<Path> p = LoadPath(id);
    const StepsRead steps = ReadSteps(id);

    department_->clear();
    tree_->hide();
    if (p) {
        FillHeader(*p);
    } else {  // deleted meanwhile: nothing of the former path stays in the editors
        for (QLineEdit* e : {code_, name_, lower_, upper_, headLevel_}) e->clear();
        remark_->clear();
        cobLB_->setCurrentIndex(-1);
        cobBX_->setCurrentIndex(-1);
        check1_->setChecked(false);
    }
    LockCode(true);
    addMode_.Set(false);
    grid1_->SetEditedRow(row);
    grid1_->selectRow(row);
    if (!p) ShowEmptyPath();
    frame2_->setEnabled(true);
    cobGW_->setEnabled(false);
    editedPath_ = p ? id : 0;
    shownPath_ = p;
    selectedPath_ = id;
    SetStepAdding(false);  // a pending new step belonged to the former path
    ShowSteps(steps);
}

// The step panel emptied: a step being typed goes with it.
void frm报销审批路径设置::ClearStepPanel() {
    SetStepAdding(false);
    number_->clear();
    department_->clear();
    tree_->hide();
    cobGW_->setCurrentIndex(-1);
    grid2_->setRows(1);
    selectedStep_ = 0;
    EditedRecord::Of(grid2_)->ShowNone();
}

void frm报销审批路径设置::comAdd_Click() {
    if (!addMode_.On()) {
        // A new path empties the header and the step panel: what is typed there goes
        // only when the administrator agrees.
        if (!EditedRecord::MayDropAll({EditedRecord::Of(grid1_), EditedRecord::Of(grid2_)})) return;
        ClearStepPanel();
        addMode_.Set(true);
        grid1_->ClearEditedRow();
        for (QLineEdit* e : {code_, name_, lower_, upper_}) e->clear();
        remark_->clear();
        cobLB_->setCurrentIndex(-1);
        cobBX_->setCurrentIndex(-1);
        LockCode(false);
        frame2_->setEnabled(false);
        check1_->setChecked(false);
        return;
    }
    // 取消: the list's current path is shown again (read first: a failed read leaves the
    // new path as typed). Without one the editors keep what they hold and show no stored
    // path, as when the screen opens on no path: what is typed into them from now on is
    // typed, and 新增 or closing asks before it goes.
    const int row = grid1_->Row();
    if (grid1_->Rows() <= 1 || row < 1 || row >= grid1_->Rows() || grid1_->TextMatrix(row, 1).isEmpty()) {
        addMode_.Set(false);
        LockCode(false);
        ShowEmptyPath();
    }
    ShowPath(row);
}

void frm报销审批路径设置::comSave_Click() {
    const struct {
        bool empty;
        const char* message;
    } required[] = {
        {code_->text().isEmpty(), "路径代号不能为空!"},
        {name_->text().isEmpty(), "路径名称不能为空!"},
        {lower_->text().isEmpty(), "金额下限不能为空!"},
        {upper_->text().isEmpty(), "金额上限不能为空!"},
        {cobLB_->currentIndex() < 0, "部门类别不能为空!"},
        {cobBX_->currentIndex() < 0, "报销类别不能为空!"},
    };
    for (const auto& r : required) {
        if (!r.empty) continue;
        MsgBox(QString::fromUtf8(r.message), vbInformation);
        return;
    }
    // Amounts are stored rounded to two decimals, and the range is checked as stored.
    const struct {
        QLineEdit* box;
        QString label;
    } amounts[] = {{lower_, QStringLiteral("金额下限")}, {upper_, QStringLiteral("金额上限")}};
    qint64 cents[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const TypedAmount typed = ParseAmount(amounts[i].box->text());
        switch (typed.check) {
        case AmountCheck::Valid: cents[i] = typed.cents; continue;
        case AmountCheck::NotNumber:
            MsgBox(amounts[i].label + QStringLiteral("必须是数字!"), vbInformation);
            return;
        case AmountCheck::TooLarge:
            MsgBox(amounts[i].label + QStringLiteral("超出范围,只能在-9999999999999999.99到9999999999999999.99之间!"),
                   vbInformation);
            return;
        }
    }
    const qint64 lower = cents[0], upper = cents[1];
    if (lower > upper) {
        MsgBox(QStringLiteral("金额下限不能大于金额上限!"), vbInformation);
        return;
    }
    const QString category = cobLB_->currentText();
    PathFields f;
    f.code = code_->text();
    f.name = name_->text();
    f.deptCategory = CodeOf(category);
    f.claimCategory = cobBX_->currentText();
    f.lower = lower;
    f.upper = upper;
    f.headApproves = check1_->isChecked();
    f.level = headLevel_->text();
    f.remark = remark_->toPlainText();
    // The path as written, for its list row.
    const auto written = [&](qint64 id) {
        Path p;
        p.id = id;
        p.code = f.code;
        p.name = f.name;
        p.deptCategory = f.deptCategory;
        p.claimCategory = f.claimCategory;
        p.lower = f.lower;
        p.upper = f.upper;
        p.headApproves = f.headApproves;
        p.level = f.level;
        p.remark = f.remark;
        return p;
    };

    if (!addMode_.On()) {
        int row = -1;
        for (int r = 1; r < grid1_->Rows() && editedPath_ != 0; ++r)
            if (grid1_->TextMatrix(r, kPathIdCol).toLongLong() == editedPath_) row = r;
        if (row < 0 || !shownPath_ || shownPath_->id != editedPath_) {
            MsgBox(kNothingToEdit, vbInformation);
            return;
        }
        // Only what the editors changed is written, over the path as it was read. A save
        // refused keeps what is typed; the list read again shows the path as stored now.
        switch (UpdatePath(*shownPath_, f)) {
        case PathUpdate::ChangedMeanwhile:
            SayChangedMeanwhile();
            RefreshPaths();
            return;
        case PathUpdate::Gone:
            MsgBox(kNothingToEdit, vbInformation);
            RefreshPaths();
            return;
        case PathUpdate::CategoryGone: return CategoryGone();
        case PathUpdate::Saved:
        case PathUpdate::Unchanged: break;
        }
        // The row and the editors show the path as written (its code as stored), then as
        // read back.
        Path p = written(editedPath_);
        p.code = grid1_->TextMatrix(row, 1);
        p.deptCategoryName = shownPath_->deptCategory == p.deptCategory ? shownPath_->deptCategoryName : QString();
        shownPath_ = p;
        FillPathRow(row, p);
        grid1_->setTextMatrix(row, 3, category);
        GuardedAfterWrite(errorBox, QStringLiteral("审批路径已保存。"), [&] {
            if (const std::optional<Path> stored = LoadPath(editedPath_)) {
                FillPathRow(row, *stored);
                grid1_->setTextMatrix(row, 3, category);
                FillHeader(*stored);
                shownPath_ = stored;
            }
        });
        GrowColumns(grid1_, row, 9);
        EditedRecord::Of(grid1_)->ClearTyped();
        return;
    }

    const PathSave saved = InsertPath(f);
    if (saved.result == SaveResult::CodeTaken) {
        MsgBox(QStringLiteral("审批路径代号已经存在,请重新设置!"), vbInformation);
        return;
    }
    if (saved.result == SaveResult::CategoryGone) return CategoryGone();
    // The new path stands at the end of the list until the next load.
    const int row = grid1_->Rows();
    grid1_->setRows(row + 1);
    FillPathRow(row, written(saved.id));
    grid1_->setTextMatrix(row, 3, category);
    GrowColumns(grid1_, row, 9);
    grid1_->setColWidth(kPathIdCol, 0);
    grid1_->SetEditedRow(row);
    grid1_->selectRow(row);
    addMode_.Set(false);
    // The new path's code is settled: a further 确定 edits this path, as written.
    LockCode(true);
    editedPath_ = saved.id;
    shownPath_ = written(saved.id);
}

void frm报销审批路径设置::comDel_Click() {
    int row = -1;
    for (int r = 1; r < grid1_->Rows() && editedPath_ != 0; ++r)
        if (grid1_->TextMatrix(r, kPathIdCol).toLongLong() == editedPath_) row = r;
    if (row < 0 || grid1_->TextMatrix(row, 1).isEmpty()) {
        MsgBox(kNothingToDelete, vbInformation);
        return;
    }
    const QString code = grid1_->TextMatrix(row, 1);
    if (HasLiveSteps(editedPath_)) {
        MsgBox(QStringLiteral("审批路径代号= ") + code + QStringLiteral(" 有审批路径关联,不能删除!"), vbInformation);
        return;
    }
    if (MsgBox(QStringLiteral("是否要删除  路径代号=") + code + QStringLiteral("的信息？"), vbYesNo + vbInformation) != vbYes)
        return;
    // A delete that fails leaves the path shown, and 删除 acts on it again. It acts on the
    // path as the editors read it: one another changed meanwhile, or gave a step, is not
    // deleted; that is said and the paths are read again.
    if (!shownPath_ || shownPath_->id != editedPath_) {
        MsgBox(kNothingToDelete, vbInformation);
        return;
    }
    const DeleteResult result = DeletePath(*shownPath_);
    if (result == DeleteResult::HasSteps) {  // a step was added meanwhile
        MsgBox(QStringLiteral("审批路径代号= ") + code + QStringLiteral(" 有审批路径关联,不能删除!"), vbInformation);
        RefreshPaths();
        return;
    }
    if (result == DeleteResult::ChangedMeanwhile) {
        MsgBox(kDeleteRefused, vbExclamation);
        RefreshPaths();
        return;
    }
    // The path is gone: its row and its editors go, then the list is read again.
    grid1_->RemoveItem(row);
    for (int r = row; r < grid1_->Rows(); ++r) grid1_->setTextMatrix(r, 0, QString::number(r));
    for (QLineEdit* e : {code_, name_, lower_, upper_}) e->clear();
    remark_->clear();
    cobLB_->setCurrentIndex(-1);
    cobBX_->setCurrentIndex(-1);
    ClearStepPanel();
    frame2_->setEnabled(false);
    addMode_.Set(false);
    ShowEmptyPath();
    editedPath_ = 0;
    shownPath_.reset();
    selectedPath_ = 0;
    const QString said = result == DeleteResult::Deleted ? QStringLiteral("删除成功!") : kPathGone;
    if (GuardedAfterWrite(errorBox, said, [this] { LoadPathGrid(); })) MsgBox(said, vbInformation);
}

// ---- steps ----

// Read at each opening of the picker: made at the first, then brought up to date with the
// departments as stored (its open nodes and selection kept on those still there). A read
// that fails leaves the picker as it was.
void frm报销审批路径设置::LoadDepartments() { deptTree_->Refresh(); }

void frm报销审批路径设置::FillPostCombo(const QList<Post>& posts) {
    cobGW_->clear();
    cobGW_->setEnabled(true);
    for (const Post& p : posts) cobGW_->addItem(PostEntry(p.code, p.name, p.holder), p.code);
    cobGW_->setCurrentIndex(cobGW_->count() > 0 ? 0 : -1);
}

QList<Post> frm报销审批路径设置::PostsOfStep(int row) const { return LoadPosts(CodeOf(grid2_->TextMatrix(row, 3))); }

qint64 frm报销审批路径设置::StepId(int row) const { return grid2_->TextMatrix(row, kStepIdCol).toLongLong(); }

int frm报销审批路径设置::StepRowOf(qint64 id) const {
    if (id == 0) return -1;
    for (int r = 1; r < grid2_->Rows(); ++r)
        if (StepId(r) == id) return r;
    return -1;
}

frm报销审批路径设置::StepsRead frm报销审批路径设置::ReadSteps(qint64 pathId) const {
    StepsRead read;
    read.steps = LoadSteps(pathId);
    if (!read.steps.isEmpty()) read.firstPosts = LoadPosts(read.steps.first().department);
    return read;
}

// Lists the steps read and shows the first one in the editors (with no step, the editors
// show nothing to be saved until a new step is begun).
void frm报销审批路径设置::ShowSteps(const StepsRead& read) {
    FillStepGrid(read.steps);
    selectedStep_ = 0;
    if (!read.steps.isEmpty()) ShowStep(1, read.firstPosts);
    else EditedRecord::Of(grid2_)->ShowNone();
}

// The steps of the path as stored now, read first. The step the editors show keeps its
// place and what is typed for it; a step gone leaves the editors as typed, showing no
// stored step.
void frm报销审批路径设置::RefreshSteps() {
    const QList<Step> steps = LoadSteps(selectedPath_);
    FillStepGrid(steps);
    const int row = StepRowOf(selectedStep_);
    if (row > 0) {
        grid2_->MoveEditedRow(row);
        grid2_->selectRow(row);
    } else {
        selectedStep_ = 0;
        grid2_->ClearEditedRow();
    }
}

ExpensePathData::Step frm报销审批路径设置::StepOfRow(int row) const {
    Step s;
    s.id = StepId(row);
    s.number = grid2_->TextMatrix(row, 1).toInt();
    s.level = grid2_->TextMatrix(row, 2);
    s.department = CodeOf(grid2_->TextMatrix(row, 3));
    s.position = CodeOf(grid2_->TextMatrix(row, 4));
    return s;
}

void frm报销审批路径设置::FillStepGrid(const QList<Step>& steps) {
    grid2_->setRedraw(false);
    grid2_->setRows(1);
    grid2_->setRows(1 + int(steps.size()));
    int row = 0;
    for (const Step& s : steps) {
        ++row;
        grid2_->setTextMatrix(row, 0, QString::number(row));
        grid2_->setTextMatrix(row, 1, QString::number(s.number));
        grid2_->setTextMatrix(row, 2, s.level);
        grid2_->setTextMatrix(row, 3, CodeName(s.department, s.departmentName));
        grid2_->setTextMatrix(row, 4, PostEntry(s.position, s.positionName, s.holder));
        grid2_->setTextMatrix(row, kStepIdCol, QString::number(s.id));
    }
    grid2_->setColWidth(kStepIdCol, 0);
    grid2_->setRedraw(true);
}

// The selected path's steps read again.
void frm报销审批路径设置::LoadStepGrid() { ShowSteps(ReadSteps(selectedPath_)); }

void frm报销审批路径设置::ClickStep(int row) {
    if (grid2_->Rows() <= 1 || row < 1 || row >= grid2_->Rows()) return;
    ShowStep(row, PostsOfStep(row));
}

// Shows a step in the editors, with the positions of its department as read; the save,
// delete and moves act on this step.
void frm报销审批路径设置::ShowStep(int row, const QList<Post>& posts) {
    department_->clear();
    tree_->hide();
    if (grid2_->Rows() <= 1 || row < 1 || row >= grid2_->Rows()) return;
    number_->setText(grid2_->TextMatrix(row, 1));
    const QString level = grid2_->TextMatrix(row, 2);
    level_->setText(level);
    check2_->setChecked(level == kLedgerLevel);
    level_->setReadOnly(check2_->isChecked());
    department_->setText(grid2_->TextMatrix(row, 3));
    FillPostCombo(posts);
    // The step's own position, or none when it is no longer offered (ended, or
    // without a holder): another position is never put in its place unseen.
    cobGW_->setCurrentIndex(cobGW_->findData(CodeOf(grid2_->TextMatrix(row, 4))));
    selectedStep_ = StepId(row);
    SetStepAdding(false);
    grid2_->SetEditedRow(row);
    grid2_->selectRow(row);
}

void frm报销审批路径设置::SetStepAdding(bool on) { stepAddMode_.Set(on); }

// A press on the step list while the path has no step. A new step being typed stays a new
// step, begun afresh as 新增 began it: what was typed for it (its department and the
// positions offered for it, its level and tick, its number) leaves the editors.
void frm报销审批路径设置::PressOnNoStep() {
    ShowStep(0, {});
    if (!stepAddMode_.On()) return;
    number_->setText(QString::number(proposedNumber_));
    level_->clear();
    check2_->setChecked(stepBegunTicked_);
    level_->setReadOnly(stepBegunTicked_);
    cobGW_->clear();
    cobGW_->setEnabled(false);
}

// The tick writes the reserved level, or empties the level box, as the administrator's own
// change of it.
void frm报销审批路径设置::Check2_Click() {
    EditedRecord::Of(grid2_)->UserChanges(level_, [this] {
        if (check2_->isChecked()) level_->setText(kLedgerLevel);
        else level_->clear();
    });
    level_->setReadOnly(check2_->isChecked());
}

void frm报销审批路径设置::comSAdd_Click() {
    if (stepAddMode_.On()) {
        // 取消: the step selected before is shown again as stored (read first: a failed read
        // leaves the new step as typed). Without one the editors keep what they hold, and
        // show nothing that could be saved.
        const int row = StepRowOf(selectedStep_);
        if (row < 1) {
            SetStepAdding(false);
            EditedRecord::Of(grid2_)->ShowNone();
            return;
        }
        ClickStep(row);
        return;
    }
    // A new step empties the editors of the step being edited only when agreed.
    const int next = NextStepNumber(selectedPath_);
    if (!EditedRecord::Of(grid2_)->MayDrop()) return;
    SetStepAdding(true);
    grid2_->ClearEditedRow();
    stepBegunTicked_ = check2_->isChecked();
    level_->clear();
    department_->clear();
    tree_->hide();
    cobGW_->clear();
    cobGW_->setEnabled(false);
    // Proposed: kept as it is, the number is decided when the step is stored.
    proposedNumber_ = next;
    number_->setText(QString::number(next));
}

void frm报销审批路径设置::comSSave_Click() {
    if (number_->text().isEmpty()) {
        MsgBox(QStringLiteral("环节序号不能为空！"), vbInformation, kSystemTitle);
        return;
    }
    bool ok = false;
    const int number = number_->text().trimmed().toInt(&ok);
    if (!ok || number < 1) {
        MsgBox(QStringLiteral("环节序号必须是大于0的整数！"), vbInformation, kSystemTitle);
        return;
    }
    if (department_->text().isEmpty()) {
        MsgBox(QStringLiteral("部门信息不能为空！"), vbInformation, kSystemTitle);
        return;
    }
    if (cobGW_->currentIndex() < 0) {
        MsgBox(QStringLiteral("岗位信息不能为空！"), vbInformation, kSystemTitle);
        return;
    }
    if (!check2_->isChecked() && level_->text().contains(kLedgerLevel)) {
        MsgBox(QStringLiteral("您没有勾选【辅助账权限】！\n层次名称中不能有“金蝶辅助账”关键字！"), vbInformation, kSystemTitle);
        level_->setFocus();
        return;
    }
    const int row = StepRowOf(selectedStep_);
    if (!stepAddMode_.On() && row < 1) {
        MsgBox(kNothingToEdit, vbInformation);
        return;
    }
    StepFields f{number, level_->text(), CodeOf(department_->text()), cobGW_->currentData().toString()};
    int target = row;
    if (stepAddMode_.On()) {
        // The proposed number, left as it was, follows the steps stored when this one is:
        // another may have given a step that number meanwhile.
        if (number == proposedNumber_) f.number = 0;
        const StepSave saved = AddStep(selectedPath_, f);
        if (saved.result == StepResult::PathGone) {
            // Nothing written; the new step stays as typed, and the paths are read again.
            MsgBox(kPathGone, vbInformation);
            RefreshPaths();
            return;
        }
        if (saved.result == StepResult::DepartmentGone) return DepartmentGone();
        if (saved.result == StepResult::PositionGone) return PositionGone();
        f.number = saved.number;
        number_->setText(QString::number(saved.number));
        SetStepAdding(false);
        target = grid2_->Rows();
        grid2_->setRows(target + 1);
        grid2_->setTextMatrix(target, kStepIdCol, QString::number(saved.id));
        selectedStep_ = saved.id;
    } else {
        // Only what the editors changed is written, over the step as its row shows it. A
        // save refused keeps what is typed; the steps read again show them as stored now.
        switch (UpdateStep(StepOfRow(row), f)) {
        case StepResult::ChangedMeanwhile:
            SayChangedMeanwhile();
            RefreshSteps();
            return;
        case StepResult::NotFound:
        case StepResult::PathGone:
            MsgBox(kStepGone, vbInformation);
            RefreshSteps();
            return;
        case StepResult::DepartmentGone: return DepartmentGone();
        case StepResult::PositionGone: return PositionGone();
        case StepResult::Saved: break;
        }
    }
    // The row shows what was stored; the list is put in order at its next load.
    grid2_->setTextMatrix(target, 0, QString::number(target));
    grid2_->setTextMatrix(target, 1, QString::number(f.number));
    grid2_->setTextMatrix(target, 2, f.level);
    grid2_->setTextMatrix(target, 3, department_->text());
    grid2_->setTextMatrix(target, 4, cobGW_->currentText());
    grid2_->setColWidth(kStepIdCol, 0);
    grid2_->SetEditedRow(target);
    grid2_->selectRow(target);
}

void frm报销审批路径设置::comSDel_Click() {
    const int row = StepRowOf(selectedStep_);
    if (row < 1 || grid2_->TextMatrix(row, 1).isEmpty()) {
        MsgBox(kNothingToDelete, vbInformation);
        return;
    }
    const QString number = grid2_->TextMatrix(row, 1);
    if (MsgBox(QStringLiteral("是否要删除  环节=") + number + QStringLiteral("的信息？"), vbYesNo + vbInformation) != vbYes) return;
    // A delete that fails leaves the step shown, and 删除 acts on it again. It acts on the
    // step as its row read it: a step another removed or changed is said, nothing is
    // deleted, and the steps are read again.
    if (const StepResult deleted = DeleteStep(selectedPath_, StepOfRow(row)); deleted != StepResult::Saved) {
        MsgBox(deleted == StepResult::ChangedMeanwhile ? kDeleteRefused : kStepGone,
               deleted == StepResult::ChangedMeanwhile ? vbExclamation : vbInformation);
        RefreshSteps();
        return;
    }
    // The step is gone: its row goes and the later steps move up, as stored; then the
    // steps are read again and the first one shown.
    grid2_->RemoveItem(row);
    for (int r = 1; r < grid2_->Rows(); ++r) {
        grid2_->setTextMatrix(r, 0, QString::number(r));
        if (const int n = grid2_->TextMatrix(r, 1).toInt(); n > number.toInt()) grid2_->setTextMatrix(r, 1, QString::number(n - 1));
    }
    number_->clear();
    department_->clear();
    tree_->hide();
    cobGW_->clear();
    cobGW_->setEnabled(false);
    SetStepAdding(false);
    selectedStep_ = 0;
    EditedRecord::Of(grid2_)->ShowNone();
    GuardedAfterWrite(errorBox, QStringLiteral("审批环节已删除。"), [this] { LoadStepGrid(); });
}

void frm报销审批路径设置::MoveStep(bool up) {
    const qint64 moved = selectedStep_;
    const int row = StepRowOf(moved);
    if (row < 1) return;
    // The steps are read again and the moved one shown as stored: what is typed in its
    // editors goes only when agreed.
    if (!EditedRecord::Of(grid2_)->MayDrop()) return;
    Hourglass wait;
    const int other = up ? row - 1 : row + 1;
    const auto showMoved = [&] {
        const StepsRead read = ReadSteps(selectedPath_);
        const int now = [&] {
            for (int i = 0; i < read.steps.size(); ++i)
                if (read.steps[i].id == moved) return i + 1;
            return -1;
        }();
        const QList<Post> posts = now > 1 && read.steps[now - 1].department != read.steps.first().department
                                      ? LoadPosts(read.steps[now - 1].department)
                                      : read.firstPosts;
        ShowSteps(read);
        if (now > 1) ShowStep(now, posts);
    };
    // "↑" on the first step and "↓" on the last write nothing.
    if (other < 1 || other >= grid2_->Rows()) {
        showMoved();
        return;
    }
    if (const StepResult result = SwapSteps(moved, StepId(other), up); result != StepResult::Saved) {
        // Nothing moved: another moved or removed one of the two meanwhile. Said, and the
        // steps are read again as they are now, the moved one shown as stored.
        if (result == StepResult::ChangedMeanwhile) SayChangedMeanwhile();
        else MsgBox(kStepGone, vbInformation);
        showMoved();
        return;
    }
    if (GuardedAfterWrite({ErrorStyle::Text, kSystemTitle}, QStringLiteral("审批环节顺序已保存。"), showMoved)) return;
    // Stored but not read again: the two steps change places in the list, each row
    // keeping its number, and the moved step stays shown.
    for (int c = 2; c <= kStepIdCol; ++c) {
        const QString text = grid2_->TextMatrix(row, c);
        grid2_->setTextMatrix(row, c, grid2_->TextMatrix(other, c));
        grid2_->setTextMatrix(other, c, text);
    }
    number_->setText(grid2_->TextMatrix(other, 1));
    grid2_->SetEditedRow(other);
    grid2_->selectRow(other);
}

// Opens or closes the department picker; it opens on the departments read then.
void frm报销审批路径设置::Command1_Click() {
    if (!tree_->isVisible()) LoadDepartments();
    tree_->move(frame2_->mapTo(this, QPoint(0, 0)).x(), TwipsToPx(375));
    tree_->setVisible(!tree_->isVisible());
    tree_->raise();
}

// The department picked for the step was ended or deleted by another meanwhile: nothing
// was written. Said; the step stays as typed, and the picker reads the departments again
// when it is next opened.
void frm报销审批路径设置::DepartmentGone() {
    MsgBox(kDepartmentGone, vbInformation, kSystemTitle);
    tree_->hide();
}

// The department category chosen was deleted by another meanwhile: nothing was written.
// Said; the category list is read again (the one gone no longer offered, none chosen in
// its place), the rest of the path stays as typed.
void frm报销审批路径设置::CategoryGone() {
    MsgBox(kCategoryGone, vbInformation);
    const QList<DeptCategory> categories = ExpensePathData::LoadDeptCategories();
    cobLB_->clear();
    for (const DeptCategory& c : categories) cobLB_->addItem(CodeName(c.code, c.name));
    cobLB_->setCurrentIndex(-1);
}

// The position picked was ended or deleted by another meanwhile: nothing was written. Said;
// the department's positions are read again (the one gone no longer offered, none chosen
// in its place), the rest of the step stays as typed.
void frm报销审批路径设置::PositionGone() {
    MsgBox(kPositionGone, vbInformation, kSystemTitle);
    const QList<Post> posts = LoadPosts(CodeOf(department_->text()));
    tree_->hide();
    FillPostCombo(posts);
    cobGW_->setCurrentIndex(-1);
}

void frm报销审批路径设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // The department's positions are read first; the pick then counts as the
    // administrator's change of the department and of the position.
    const QList<Post> posts = LoadPosts(DeptPostTree::Code(node));
    EditedRecord* step = EditedRecord::Of(grid2_);
    step->UserChanges(department_, [&] { department_->setText(node->text(0)); });
    step->UserChanges(cobGW_, [&] { FillPostCombo(posts); });
    tree_->hide();
}
