#include "documents/frm紧急程度时间段设置.h"

#include "common/DeptPostTree.h"
#include "common/DeptPostTreeData.h"
#include "common/EditedRecord.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "documents/UrgencyData.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidgetItemIterator>

REGISTER_SCREEN(frm紧急程度时间段设置, ScreenKind::Child);

namespace {
const QString kDeptImage = QStringLiteral("1");
const QString kPostImage = QStringLiteral("2");

QString PostText(const UrgencyData::Period& p) { return p.post.isEmpty() ? QString() : CodeName(p.post, p.postName); }

// The hours of a box: a whole number of at least 0, or nothing.
std::optional<int> WholeHours(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
}

frm紧急程度时间段设置::frm紧急程度时间段设置() {
    setWindowTitle(QStringLiteral("紧急程度时间段设置"));
    Build(this, {
        {"Label1(1)", Kind::Label, "紧急文件处理时间", {240, 405, 1560, 255}},
        {"Text1", Kind::Text, "0", {1800, 360, 900, 300}},
        {"Label3(0)", Kind::Label, "小时", {2760, 405, 450, 255}},
        {"Label3(1)", Kind::Label, "不限制时间岗位", {3300, 405, 1320, 255}},
        {"Text3", Kind::Text, "", {4620, 360, 2700, 300}, {.readOnly = true}},
        {"Command3", Kind::Button, "", {7380, 345, 330, 330}, {.toolTip = "选择岗位"}},
        {"Command5", Kind::Button, "", {7740, 345, 330, 330}, {.toolTip = "清除岗位"}},
        {"Label1(0)", Kind::Label, "一般文件处理时间", {240, 1005, 1560, 255}},
        {"Text2", Kind::Text, "0", {1800, 960, 900, 300}},
        {"Label2", Kind::Label, "小时", {2760, 1005, 450, 255}},
        {"Label3(2)", Kind::Label, "不限制时间岗位", {3300, 1005, 1320, 255}},
        {"Text4", Kind::Text, "", {4620, 960, 2700, 300}, {.readOnly = true}},
        {"Command4", Kind::Button, "", {7380, 945, 330, 330}, {.toolTip = "选择岗位"}},
        {"Command6", Kind::Button, "", {7740, 945, 330, 330}, {.toolTip = "清除岗位"}},
        {"Label4", Kind::Label, "* 0代表不限时", {240, 1800, 2400, 255}, {.styleSheet = "color: blue;"}},
        {"Image1(0)", Kind::Picture, "", {240, 2220, 240, 240}},
        {"Label1(5)", Kind::Label, "表示部门", {540, 2220, 900, 255}},
        {"Image1(1)", Kind::Picture, "", {1560, 2220, 240, 240}},
        {"Label1(4)", Kind::Label, "表示岗位", {1860, 2220, 900, 255}},
        {"TreeView2", Kind::Tree, "", {3300, 60, 5160, 3300}, {.hidden = true}},
        {"Command1", Kind::Button, "确定", {6000, 3480, 1155, 375}},
        {"Command2", Kind::Button, "关闭", {7260, 3480, 1155, 375}},
    });
    SetClientSize(this, 8520, 3960);

    Text1 = Find<QLineEdit>("Text1");
    Text2 = Find<QLineEdit>("Text2");
    Text3 = Find<QLineEdit>("Text3");
    Text4 = Find<QLineEdit>("Text4");
    TreeView2 = Find<TreeView>("TreeView2");

    QStyle* style = QApplication::style();
    const QIcon dept = style->standardIcon(QStyle::SP_DirIcon), post = style->standardIcon(QStyle::SP_FileIcon);
    TreeView2->SetImage(kDeptImage, dept);
    TreeView2->SetImage(kPostImage, post);
    Find<QLabel>("Image1(0)")->setPixmap(dept.pixmap(16, 16));
    Find<QLabel>("Image1(1)")->setPixmap(post.pixmap(16, 16));
    for (const char* name : {"Command3", "Command4"})
        Find<QPushButton>(name)->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    for (const char* name : {"Command5", "Command6"})
        Find<QPushButton>(name)->setIcon(style->standardIcon(QStyle::SP_DialogCloseButton));

    tree_ = new DeptPostTree(TreeView2);
    tree_->options.superiorRule = DeptPostTree::LatestSuperior;
    tree_->options.order = DeptPostTree::BySerial;
    tree_->options.rootImage = 1;
    tree_->options.childImage = 1;
    tree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    tree_->options.deferSubtrees = true;  // the tree is hidden at first: departments below the top are made when wanted

    // What is typed: the hours, and the positions picked or cleared.
    record_ = new EditedRecord(nullptr, true);
    record_->setParent(this);
    record_->Watch({Text1, Text3, Text2, Text4});

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    // A department chosen in the tree (a click with any button, or a key) shows its
    // positions, so that they can be reached with the keys as well.
    TreeView2->SetFollower([this](QTreeWidgetItem* node) { Guard([&] { TreeView2_NodeClick(node); }); });
    connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView2_DblClick(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
    OnClick("Command3", [this] { ShowTree(QStringLiteral("0")); });
    OnClick("Command4", [this] { ShowTree(QStringLiteral("1")); });
    OnClick("Command5", [this] { record_->UserChanges(Text3, [this] { Text3->clear(); }); });
    OnClick("Command6", [this] { record_->UserChanges(Text4, [this] { Text4->clear(); }); });
}

void frm紧急程度时间段设置::Form_Load() {
    CentreForm(this);
    // Without the stored limits and the department tree the screen does not open: its
    // 确定 would write the boxes' first values over the limits.
    const UrgencyData::Periods periods = UrgencyData::LoadPeriods();
    tree_->ReloadDepartments();
    ShowPeriods(periods);
    read_ = periods;
    // Coming back to the screen with the tree open shows the departments as stored then.
    OnReturn([this] {
        if (TreeView2->isVisible()) ReadTreeAgain();
    });
}

void frm紧急程度时间段设置::ShowPeriods(const UrgencyData::Periods& p) {
    Text1->setText(p.urgent.hours);
    Text3->setText(PostText(p.urgent));
    Text2->setText(p.normal.hours);
    Text4->setText(PostText(p.normal));
}

// The hours boxes take digits, Backspace and Enter; any other key, "-" included, is
// answered with "只能输入数字" and dropped.
bool frm紧急程度时间段设置::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text1 && watched != Text2) return Form::eventFilter(watched, event);
    auto refused = [](QChar ch) {
        if (ch == QLatin1Char('-')) {
            MsgBox(QStringLiteral("只能输入数字"));
            return true;
        }
        return NumericKey(ch.unicode()) == 0;
    };
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty()) return false;
        const QChar ch = text.at(0);
        if (ch.unicode() < 0x20 && ch.unicode() != 8 && ch.unicode() != 13) return false;  // Tab, Escape and the like
        if (ch.unicode() == 0x7f) return false;                                              // Delete
        return refused(ch);
    }
    if (event->type() == QEvent::InputMethod) {
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        for (QChar ch : text)
            if (refused(ch)) return true;
    }
    return Form::eventFilter(watched, event);
}

void frm紧急程度时间段设置::ShowTree(const QString& target) {
    // The departments as stored now, at every opening (made anew only when they changed).
    ReadTreeAgain();
    TreeView2->show();
    TreeView2->raise();
    TreeView2->setProperty("Tag", target);
}

// Everything is read before the tree changes: the departments, and the positions of each
// department that shows its positions. The open nodes, the selection and the positions
// shown stay where their department is still shown.
void frm紧急程度时间段设置::ReadTreeAgain() {
    QList<DeptPostTree::DepartmentEntry> rows =
        DeptPostData::ReadDepartments(tree_->options.superiorRule, tree_->options.order, tree_->options.excludedDepartments);
    QList<std::pair<QString, QList<UrgencyData::Position>>> shown;
    for (QTreeWidgetItemIterator it(TreeView2); *it; ++it)
        if (DeptPostTree::IsDepartment(*it) && !TreeView::Tag(*it).isEmpty())
            shown.append({TreeView::Key(*it), UrgencyData::DepartmentPositions(DeptPostTree::Code(*it))});
    const QTreeWidgetItem* selected = TreeView2->SelectedItem();
    const QString selectedKey = selected ? TreeView::Key(selected) : QString();
    tree_->Refresh(std::move(rows));
    for (const auto& [key, positions] : shown) {
        QTreeWidgetItem* dept = TreeView2->Node(key);
        if (!dept) continue;
        for (int i = dept->childCount() - 1; i >= 0; --i)
            if (DeptPostTree::IsPosition(dept->child(i))) TreeView2->Remove(dept->child(i));
        for (const UrgencyData::Position& p : positions)
            TreeView2->AddNode(dept, DeptPostTree::PositionKey(p.code), p.code + QLatin1Char(' ') + p.name, kPostImage);
        const QSignalBlocker quiet(TreeView2);
        TreeView::SetTag(dept, QStringLiteral("OK"));
    }
    if (QTreeWidgetItem* node = selectedKey.isEmpty() ? nullptr : TreeView2->MadeNode(selectedKey); node && node != TreeView2->SelectedItem())
        TreeView2->SelectNode(node);
}

void frm紧急程度时间段设置::TreeView2_NodeClick(QTreeWidgetItem* node) {
    if (DeptPostTree::IsDepartment(node) && TreeView::Tag(node).isEmpty()) 添加岗位信息(TreeView::Key(node));
}

void frm紧急程度时间段设置::添加岗位信息(const QString& key) {
    QTreeWidgetItem* dept = TreeView2->Node(key);
    if (!dept) return;
    for (const UrgencyData::Position& p : UrgencyData::DepartmentPositions(key.mid(1)))
        TreeView2->AddNode(dept, DeptPostTree::PositionKey(p.code), p.code + QLatin1Char(' ') + p.name, kPostImage);
    TreeView::SetTag(dept, QStringLiteral("OK"));
}

void frm紧急程度时间段设置::TreeView2_DblClick() {
    QTreeWidgetItem* node = TreeView2->SelectedItem();
    if (!node || !DeptPostTree::IsPosition(node)) return;
    QLineEdit* box = TreeView2->property("Tag").toString() == QStringLiteral("0") ? Text3 : Text4;
    record_->UserChanges(box, [&] { box->setText(node->text(0)); });
    TreeView2->hide();
}

bool frm紧急程度时间段设置::Refuse(QLineEdit* box) {
    MsgBox(QStringLiteral("时间长度不能为空，请输入整数！"), vbInformation);
    box->setFocus();
    return false;
}

void frm紧急程度时间段设置::Command1_Click() {
    const std::optional<int> urgent = WholeHours(Text1->text());
    if (!urgent) return void(Refuse(Text1));
    const std::optional<int> normal = WholeHours(Text2->text());
    if (!normal) return void(Refuse(Text2));
    UrgencyData::Periods now = read_;
    now.urgent.hours = QString::number(*urgent);
    now.urgent.post = CodeOf(Text3->text());
    now.normal.hours = QString::number(*normal);
    now.normal.post = CodeOf(Text4->text());
    // Only what the user changed is written, over the limits as read: a limit another
    // changed meanwhile refuses the save, and the boxes keep what is typed.
    switch (UrgencyData::SavePeriods(read_, now)) {
    case UrgencyData::PeriodSave::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case UrgencyData::PeriodSave::PositionGone:
        // Nothing written: the boxes keep what the user picked.
        MsgBox(QStringLiteral("该岗位已不存在"), vbInformation);
        return;
    case UrgencyData::PeriodSave::Saved: break;
    }
    read_ = now;
    record_->ClearTyped();
}
