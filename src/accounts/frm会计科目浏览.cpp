#include "accounts/frm会计科目浏览.h"

#include "common/FlexGrid.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"

#include <QLineEdit>
#include <QShowEvent>

REGISTER_SCREEN(frm会计科目浏览, ScreenKind::Separate);

namespace {
const char kScreen[] = "frm会计科目浏览";

struct ModeName { PickMode mode; const char* text; };
constexpr ModeName kModes[] = {
    {PickMode::会计科目转换, "会计科目转换"},
    {PickMode::年月性质, "年月性质"},
    {PickMode::合同类型设置, "合同类型设置"},
    {PickMode::科目类别设置, "科目类别设置"},
    {PickMode::科目类别设置税额, "科目类别设置(税额)"},
};

void SetBox(QWidget* caller, const char* name, const QString& text) {
    if (auto* box = Find<QLineEdit>(caller, name)) box->setText(text);
}
// Writes into the row of the caller's grid that the caller's drop-down button lies
// on; nothing when the button has gone (the grid scrolled, or its current cell moved
// off the button's cell).
void SetButtonRow(QWidget* caller, const char* grid, const char* button, const QList<std::pair<int, QString>>& cells) {
    auto* g = Find<FlexGrid>(caller, grid);
    auto* b = Find<QWidget>(caller, button);
    if (!g || !b) return;
    const FlexGrid::Cell at = g->PlacedCell(b);
    if (!at.IsValid() || at.row < g->FixedRows()) return;
    for (const auto& [col, text] : cells) g->setTextMatrix(at.row, col, text);
}
}

QString frm会计科目浏览::ModeText(PickMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return QString::fromUtf8(m.text);
    return QString();
}

PickMode frm会计科目浏览::ModeFromText(const QString& text) {
    for (const auto& m : kModes)
        if (text == QString::fromUtf8(m.text)) return m.mode;
    return PickMode::Browse;
}

bool frm会计科目浏览::Open(const Request& r) {
    auto* picker = Screens::Load<frm会计科目浏览>(kScreen);
    if (!picker) return false;
    picker->caller_ = r.caller;
    picker->writes_ = r.writes;
    picker->mode_ = r.mode;
    picker->Tag = ModeText(r.mode);
    picker->code_->setText(r.code);
    picker->name_->setText(r.name);
    if (picker->isVisible()) {
        // Handed over while open, the picker shows the subjects as stored now too (a read
        // that fails says so and leaves the tree as it was).
        picker->Guard([picker] { picker->ReadSubjectsAgain(); });
        picker->Preselect();
    } else {
        picker->preselectPending_ = true;
    }
    if (r.modal) {
        picker->hide();  // a window changes its modality only while hidden
        return Screens::ExecModal(picker);
    }
    return Screens::Show(kScreen) != nullptr;
}

frm会计科目浏览::frm会计科目浏览() {
    setWindowTitle(QStringLiteral("会计科目浏览"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Build(this, {
        {"TreeView1", Kind::Tree, "", {60, 60, 5280, 5040}},
        {"Label1(0)", Kind::Label, "代码", {120, 5265, 500, 255}},
        {"Text1(0)", Kind::Text, "", {660, 5220, 2400, 300}, {.readOnly = true}},
        {"Label1(1)", Kind::Label, "名称", {120, 5665, 500, 255}},
        {"Text1(1)", Kind::Text, "", {660, 5620, 2400, 300}, {.readOnly = true}},
        {"Command1", Kind::Button, "选择", {3300, 5200, 960, 360}},
        {"Command2", Kind::Button, "取消", {4380, 5200, 960, 360}},
    });
    SetClientSize(this, 5400, 6060, true);
    TreeView1 = Find<TreeView>("TreeView1");
    code_ = Find<QLineEdit>("Text1(0)");
    name_ = Find<QLineEdit>("Text1(1)");
    errorBox = {ErrorStyle::Text, QStringLiteral("系统提示")};

    OnEvent(TreeView1, &QTreeWidget::itemSelectionChanged, errorBox, [this] { ShowSelected(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
}

void frm会计科目浏览::Form_Load() {
    CentreForm(this);
    // The administrator back from another window finds the subjects as stored now.
    OnReturn([this] { ReadSubjectsAgain(); });
}

// The picker opens only on the subjects read: a read that fails keeps it closed, and one
// box says why. Each showing reads them again.
void frm会计科目浏览::Form_Open() { ReadSubjectsAgain(); }

// The top-level subjects are made at once, the subjects below a node when it is first
// opened or when the caller's subject is looked up by its key. Read again, the tree is
// made anew only when the subjects differ from those it shows, keeping the nodes the
// user opened and the one selected on the subjects still there; the chart's problems
// are said once, at the first build.
void frm会计科目浏览::ReadSubjectsAgain() {
    const QList<SubjectTree::Subject> rows = SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
    if (built_ && rows == rows_) return;
    const SubjectTree::Problems problems = SubjectTree::Rebuild(TreeView1, rows, {.deferChildren = true});
    rows_ = rows;
    if (built_) {
        ShowSelected();
        return;
    }
    built_ = true;
    if (problems.Any()) MsgBox(SubjectTree::ProblemsText(problems), vbInformation, QStringLiteral("系统提示"));
}

void frm会计科目浏览::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    if (preselectPending_) Preselect();
}

// Selects the caller's subject (its key makes the subjects on the way down to it),
// opening its parents and scrolling it into view.
void frm会计科目浏览::Preselect() {
    preselectPending_ = false;
    const QString code = code_->text();
    if (code.isEmpty()) return;
    QTreeWidgetItem* node = TreeView1->Node(SubjectTree::Key(code));
    if (!node) return;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    TreeView1->setCurrentItem(node);
    TreeView1->scrollToItem(node);
}

QTreeWidgetItem* frm会计科目浏览::Selected() const {
    QTreeWidgetItem* node = TreeView1->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

// The boxes always show the selected subject.
void frm会计科目浏览::ShowSelected() {
    const QTreeWidgetItem* node = Selected();
    if (!node) return;
    code_->setText(SubjectTree::Code(node));
    name_->setText(SubjectTree::Name(node));
}

void frm会计科目浏览::Command1_Click() {
    const QTreeWidgetItem* node = Selected();
    if (!node) return;
    WriteBack(SubjectTree::Code(node), SubjectTree::Name(node));
    Unload();
}

void frm会计科目浏览::WriteBack(const QString& code, const QString& name) {
    QWidget* caller = caller_.data();
    if (!caller) return;  // the caller has closed: nobody receives the choice
    const QString codeName = SubjectTree::NodeText(code, name);
    const auto write = [&] {
        switch (mode_) {
        case PickMode::会计科目转换:
        case PickMode::合同类型设置: SetBox(caller, "Text3", codeName); break;
        case PickMode::年月性质:
            SetBox(caller, "Text1(0)", code);
            SetBox(caller, "Text1(1)", name);
            break;
        case PickMode::科目类别设置: SetButtonRow(caller, "MSFlexGrid2", "Command1", {{1, code}, {2, name}}); break;
        case PickMode::科目类别设置税额: SetButtonRow(caller, "MSFlexGrid1", "Command2", {{2, codeName}}); break;
        case PickMode::Browse: break;
        }
    };
    if (writes_ && mode_ != PickMode::Browse) writes_(write);
    else write();
}
