#include "documents/frm印章设置.h"

#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "documents/SealViewer.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

REGISTER_SCREEN(frm印章设置, ScreenKind::Child);

namespace {
using namespace SealData;

constexpr int kColNo = 0, kColName = 1, kColHeight = 2, kColWidth = 3, kColDept = 4, kColPost = 5, kColKeeper = 6,
              kColId = 7;
constexpr int kQueryBarTwips = 600;    // the query bar above the list
constexpr int kGridLeftTwips = 100;    // the list's left edge; its right margin is 0.6 of it
constexpr int kBandTwips = 4200;       // height of the bottom band
constexpr int kBandGapTwips = 45;      // between list and band, and between the two frames
constexpr int kBandRightTwips = 60;    // between the editor frame and the band's right edge
constexpr int kEditorWidthTwips = 7400;
constexpr int kViewerLeftTwips = 120;  // the viewport inside the picture frame
const QColor kRed(255, 0, 0);
const QString kAdding = QStringLiteral("取消新增");

QString Number(double v) { return QString::number(v, 'g', 12); }

// Node image of the department tree: a small white window with a green title bar.
QIcon WindowIcon() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(64, 64, 64));
    g.setBrush(Qt::white);
    g.drawRect(1, 2, 13, 11);
    g.fillRect(2, 3, 12, 3, QColor(0, 150, 60));
    return QIcon(p);
}

// A size typed in centimetres.
bool ReadNumber(const QLineEdit* box, double* value) {
    bool ok = false;
    *value = box->text().trimmed().toDouble(&ok);
    return ok;
}
}

frm印章设置::frm印章设置() {
    setWindowTitle(QStringLiteral("印章设置"));
    Build(this, {
        // query bar
        {"", Kind::Label, "查询条件设置", {120, 200, 1300, 255}},
        {"Check1", Kind::Check, "按管理部门", {1450, 170, 1300, 300}},
        {"Text10", Kind::Text, "", {2750, 170, 2700, 300}},
        {"Command9", Kind::Button, "…", {5460, 170, 300, 300}},
        {"Check2", Kind::Check, "按管理人", {5950, 170, 1100, 300}},
        {"Text1", Kind::Text, "", {7050, 170, 1500, 300}},
        {"Command12", Kind::Button, "查询", {8700, 140, 1000, 360}},
        {"Check3", Kind::Check, "显示已终止使用的印章设置", {9900, 170, 3200, 300}},
        {"MSFlexGrid1", Kind::Grid, "", {kGridLeftTwips, kQueryBarTwips, 14000, 3000}},

        // bottom band: the picture frame and the editor
        {"Picture1", Kind::Panel, "", {0, 3700, 15000, kBandTwips}},
        {"Frame1", Kind::Frame, "印章", {0, 0, 7000, kBandTwips - 60}, {.parent = "Picture1"}},
        {"Frame2", Kind::Frame, "印章设置", {7100, 0, kEditorWidthTwips, kBandTwips - 60}, {.parent = "Picture1"}},
        {"", Kind::Label, "印章名称", {120, 340, 900, 255}, {.parent = "Frame2"}},
        {"Text2", Kind::Text, "", {1550, 300, 3300, 300}, {.parent = "Frame2", .maxLength = 100}},
        {"", Kind::Label, "印章高度(厘米)", {120, 740, 1400, 255}, {.parent = "Frame2"}},
        {"Text3", Kind::Text, "", {1550, 700, 900, 300}, {.parent = "Frame2"}},
        {"", Kind::Label, "印章宽度(厘米)", {2600, 740, 1400, 255}, {.parent = "Frame2"}},
        {"Text4", Kind::Text, "", {3950, 700, 900, 300}, {.parent = "Frame2"}},
        {"", Kind::Label, "印章管理部门", {120, 1140, 1400, 255}, {.parent = "Frame2"}},
        {"Text5", Kind::Text, "", {1550, 1100, 3300, 300}, {.parent = "Frame2", .readOnly = true}},
        {"Command1", Kind::Button, "…", {4860, 1100, 300, 300}, {.parent = "Frame2"}},
        {"", Kind::Label, "印章管理人 岗位", {120, 1540, 1400, 255}, {.parent = "Frame2"}},
        {"Text6", Kind::Text, "", {1550, 1500, 3300, 300}, {.parent = "Frame2", .readOnly = true}},
        {"Command2", Kind::Button, "…", {4860, 1500, 300, 300}, {.parent = "Frame2"}},
        {"", Kind::Label, "姓名", {120, 1940, 1400, 255}, {.parent = "Frame2"}},
        {"Text7", Kind::Text, "", {1550, 1900, 1800, 300}, {.parent = "Frame2", .readOnly = true}},
        {"Frame3", Kind::Frame, "印章销毁记录", {120, 2350, 5100, 1150}, {.parent = "Frame2"}},
        {"", Kind::Label, "销毁日期", {120, 340, 1000, 255}, {.parent = "Frame3"}},
        {"Text8", Kind::Text, "", {1150, 300, 1500, 300}, {.parent = "Frame3", .readOnly = true}},
        {"Command3", Kind::Button, "…", {2660, 300, 300, 300}, {.parent = "Frame3"}},
        {"", Kind::Label, "销毁处理人", {120, 740, 1000, 255}, {.parent = "Frame3"}},
        {"Text9", Kind::Text, "", {1150, 700, 1500, 300}, {.parent = "Frame3"}},
        {"Command4", Kind::Button, "确定", {3800, 680, 1100, 340}, {.parent = "Frame3"}},
        {"List1", Kind::List, "", {1550, 1820, 4000, 1900}, {.parent = "Frame2", .hidden = true}},
        {"Command5", Kind::Button, "新增", {5650, 300, 1550, 375}, {.parent = "Frame2"}},
        {"Command6", Kind::Button, "确定", {5650, 800, 1550, 375}, {.parent = "Frame2"}},
        {"Command7", Kind::Button, "终止使用", {5650, 1300, 1550, 375}, {.parent = "Frame2"}},
        {"Command8", Kind::Button, "退出", {5650, 3120, 1550, 375}, {.parent = "Frame2"}},

        {"StatusBar1", Kind::StatusBar, "", {0, 9300, 15000, 330}, {.panels = 6}},

        // pop-up panels
        {"Picture4", Kind::Panel, "", {3000, 700, 4500, 5300}, {.hidden = true, .border = true}},
        {"", Kind::Label, "部门选择", {120, 100, 2000, 255}, {.parent = "Picture4"}},
        {"TreeView1", Kind::Tree, "", {120, 400, 4260, 4300}, {.parent = "Picture4"}},
        {"Command10", Kind::Button, "确定", {1700, 4800, 1100, 375}, {.parent = "Picture4"}},
        {"Command11", Kind::Button, "取消", {3000, 4800, 1100, 375}, {.parent = "Picture4"}},
        {"Picture5", Kind::Panel, "", {0, 0, 5000, 2600}, {.hidden = true, .border = true}},
        {"", Kind::Label, "请输入作废原因", {120, 120, 3000, 255}, {.parent = "Picture5"}},
        {"Text11", Kind::MultiText, "", {120, 420, 4760, 1500}, {.parent = "Picture5"}},
        {"Command13", Kind::Button, "确定", {2400, 2080, 1100, 375}, {.parent = "Picture5"}},
        {"Command14", Kind::Button, "取消", {3700, 2080, 1100, 375}, {.parent = "Picture5"}},
    });
    SetClientSize(this, 15000, 9630);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    tree_ = Find<TreeView>("TreeView1");
    for (auto [member, name] : {std::pair{&text1_, "Text1"}, {&text2_, "Text2"}, {&text3_, "Text3"}, {&text4_, "Text4"},
                                {&text5_, "Text5"}, {&text6_, "Text6"}, {&text7_, "Text7"}, {&text8_, "Text8"},
                                {&text9_, "Text9"}, {&text10_, "Text10"}})
        *member = Find<QLineEdit>(name);
    text11_ = Find<QPlainTextEdit>("Text11");
    text11_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    check1_ = Find<QCheckBox>("Check1");
    check2_ = Find<QCheckBox>("Check2");
    check3_ = Find<QCheckBox>("Check3");
    list1_ = Find<QListWidget>("List1");
    picture4_ = Find<QFrame>("Picture4");
    picture5_ = Find<QFrame>("Picture5");
    frame3_ = Find<QGroupBox>("Frame3");

    // The list takes what the query bar and the band leave; the band keeps its height
    // and follows the screen's width, the editor frame keeping its width at the right.
    auto* band = Find<QFrame>("Picture1");
    auto* frame1 = Find<QGroupBox>("Frame1");
    auto* frame2 = Find<QGroupBox>("Frame2");
    frame2->setFixedWidth(TwipsToPx(kEditorWidthTwips));
    band->setFixedHeight(TwipsToPx(kBandTwips));
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, TwipsToPx(kBandRightTwips), TwipsToPx(60));
    bandLayout->setSpacing(TwipsToPx(kBandGapTwips));
    bandLayout->addWidget(frame1, 1);
    bandLayout->addWidget(frame2, 0);

    viewer_ = new SealViewer(frame1, kViewerLeftTwips, 280, kBandTwips - 60 - 280 - 120);
    auto* frameLayout = new QVBoxLayout(frame1);
    frameLayout->setContentsMargins(TwipsToPx(kViewerLeftTwips), TwipsToPx(280), TwipsToPx(kViewerLeftTwips), 0);
    frameLayout->addWidget(viewer_->Viewport());
    frameLayout->addStretch();

    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(TwipsToPx(kGridLeftTwips), 0, TwipsToPx(kGridLeftTwips * 6 / 10), 0);
    gridRow->addWidget(grid_);
    auto* screen = new QVBoxLayout(this);
    screen->setContentsMargins(0, TwipsToPx(kQueryBarTwips), 0, 0);
    screen->setSpacing(TwipsToPx(kBandGapTwips));
    screen->addLayout(gridRow, 1);
    screen->addWidget(band);
    screen->addWidget(Find<PanelStatusBar>("StatusBar1"));

    grid_->SetHeaders({QStringLiteral("序"), QStringLiteral("印章名称"), QStringLiteral("高度(cm)"), QStringLiteral("宽度(cm)"),
                       QStringLiteral("印章管理部门"), QStringLiteral("印章管理岗位"), QStringLiteral("印章管理人"), QString()},
                      {500, 2400, 1000, 1000, 2800, 2800, 1400, 0});
    grid_->setColAlignment(kColName, flexAlignLeftCenter);
    grid_->setColAlignment(kColHeight, flexAlignRightCenter);
    grid_->setColAlignment(kColWidth, flexAlignRightCenter);
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setRows(1);

    tree_->SetImage(QStringLiteral("1"), WindowIcon());
    deptTree_ = new DeptPostTree(tree_);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByDisplayPosition;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 1;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;

    // While a seal is typed (a new one, or edits to the one shown) no key in the list
    // shows a stored seal under it. The department comes from the panel, the position
    // (and with it the keeper) from the position list, the picture from the viewer.
    addMode_.Bind(this, {.captions = {{"Command5", "新增", kAdding}}, .lists = {"MSFlexGrid1"}});
    EditedRecord::Of(grid_)->Watch(this, {"Text2", "Text3", "Text4", "Text5", "Text6"});
    const int picture = EditedRecord::Of(grid_)->WatchValue([this] { return viewer_->ChosenPath(); });
    viewer_->onChoose = [this, picture](const std::function<void()>& show) { EditedRecord::Of(grid_)->UserChanges(picture, show); };

    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};
    // The seal chosen in the list (a click with any button, the seal shown read afresh, or
    // a key) is shown in the editor; while something is typed the list asks first.
    grid_->SetFollower([this](int r) {
        Guard([&] { ShowSeal(r); });
    });
    // The query reads the list anew: what is typed in the editor is asked about first.
    OnClick("Command12", [this] {
        if (EditedRecord::Of(grid_)->MayDrop()) 印章列表();
    });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command8", [this] { Unload(); });
    OnClick("Command1", [this] { OpenDeptPanel(PanelTarget::Editor); });
    OnClick("Command9", [this] { OpenDeptPanel(PanelTarget::Query); });
    OnClick("Command10", [this] { Command10_Click(); });
    OnClick("Command11", [this] { picture4_->hide(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command13", [this] { Command13_Click(); });
    OnClick("Command14", [this] { picture5_->hide(); });
    OnEvent(list1_, &QListWidget::itemClicked, errorBox, [this](QListWidgetItem* item) {
        EditedRecord::Of(grid_)->UserChanges(text6_, [&] { List1_Click(item); });
    });
    // A typed department replaces the one chosen in the panel.
    connect(text10_, &QLineEdit::textEdited, this, [this] { deptFilterCode_.clear(); });
}

void frm印章设置::Form_Load() {
    OperatorStatusBar(Find<PanelStatusBar>("StatusBar1"), true);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
        connect(sub, &QMdiSubWindow::aboutToActivate, sub, [sub] {
            if (!sub->isMaximized()) sub->showMaximized();
        });
    }
    // The department tree and the seals are read before anything is shown: a register
    // that cannot read them does not open.
    const QList<DeptPostTree::DepartmentEntry> departments =
        DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order);
    const QList<Seal> seals = ListSeals(QueryFilter());
    deptTree_->Refresh(departments);
    ShowSeals(seals);
}

void frm印章设置::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    if (maximisedOnce_) return;
    maximisedOnce_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized()) sub->showMaximized();
}

QString frm印章设置::编号生成() const { return NewCode(); }

// ---- list ----

SealData::Filter frm印章设置::QueryFilter() const {
    Filter filter;
    filter.byDept = check1_->isChecked();
    filter.deptCode = deptFilterCode_.isEmpty() ? CodeOf(text10_->text().trimmed()) : deptFilterCode_;
    filter.byKeeper = check2_->isChecked();
    filter.keeper = text1_->text();
    filter.showTerminated = check3_->isChecked();
    return filter;
}

void frm印章设置::印章列表() { ShowSeals(ListSeals(QueryFilter())); }

void frm印章设置::ShowSeals(const QList<Seal>& seals) {
    viewer_->Clear(10);
    viewer_->SetPromptVisible(false);
    grid_->setRedraw(false);
    grid_->setRows(1 + int(seals.size()));
    for (int i = 0; i < seals.size(); ++i) WriteRow(i + 1, i + 1, seals[i]);
    grid_->setColWidth(kColId, 0);
    grid_->setRedraw(true);
    shownId_ = 0;
    if (seals.isEmpty()) {
        新增状态();
    } else {
        grid_->setRow(grid_->Rows() - 1);
        初始状态();
    }
}

void frm印章设置::WriteRow(int row, int number, const Seal& s) {
    grid_->setTextMatrix(row, kColNo, QString::number(number));
    grid_->setTextMatrix(row, kColName, s.name);
    grid_->setTextMatrix(row, kColHeight, Number(s.height));
    grid_->setTextMatrix(row, kColWidth, Number(s.width));
    grid_->setTextMatrix(row, kColDept, CodeName(s.dept, s.deptName));
    grid_->setTextMatrix(row, kColPost, CodeName(s.post, s.postName));
    grid_->setTextMatrix(row, kColKeeper, s.keeper);
    grid_->setTextMatrix(row, kColId, QString::number(s.id));
    PaintTerminated(row, !s.InUse());
}

// A terminated seal's row is red from its name on; its row data is 1.
void frm印章设置::PaintTerminated(int row, bool terminated) {
    grid_->setRowData(row, terminated ? 1 : 0);
    for (int c = kColName; c < grid_->Cols(); ++c) grid_->setCellForeColor(row, c, terminated ? kRed : QColor());
}

int frm印章设置::RowOf(qint64 id) const {
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
        if (grid_->TextMatrix(r, kColId).toLongLong() == id) return r;
    return -1;
}

// ---- editor states ----

void frm印章设置::SetEditorEnabled(bool save, bool terminate, bool pickers, bool destruction) {
    SetEnabled(this, {"Command6"}, save);
    SetEnabled(this, {"Command7"}, terminate);
    SetEnabled(this, {"Command1", "Command2"}, pickers);
    frame3_->setEnabled(destruction);
}

void frm印章设置::ClearEditor() {
    grid_->ClearEditedRow();
    for (QLineEdit* t : {text2_, text3_, text4_, text5_, text6_, text7_, text8_, text9_}) t->clear();
    list1_->clear();
    list1_->hide();
}

void frm印章设置::新增状态() {
    ClearEditor();
    shownId_ = 0;
    text2_->setReadOnly(false);
    addMode_.Set(true);
    SetEditorEnabled(true, false, true, false);
    viewer_->Clear(30);
    viewer_->SetPromptVisible(true);
}

void frm印章设置::初始状态() {
    ClearEditor();
    shownId_ = 0;
    text2_->setReadOnly(true);
    addMode_.Set(false);
    EditedRecord::Of(grid_)->ShowNone();
    SetEditorEnabled(false, false, false, false);
    viewer_->Clear(30);
    viewer_->SetPromptVisible(false);
}

void frm印章设置::Command5_Click() {
    if (!addMode_.On()) {
        // A new seal replaces what is typed for the seal shown.
        if (!EditedRecord::Of(grid_)->MayDrop()) return;
        新增状态();
        return;
    }
    if (grid_->Rows() > grid_->FixedRows()) ShowSeal(grid_->Row());
}

// ---- showing a seal ----

void frm印章设置::ShowSeal(int row) {
    const qint64 id = grid_->TextMatrix(row, kColId).toLongLong();
    // The seal, its picture and its department's positions are read before the editor
    // changes.
    const std::optional<Seal> seal = LoadSeal(id);
    if (!seal) return;
    const QByteArray picture = LoadPicture(id);
    const QList<Position> positions = PositionsOf(seal->dept);
    text2_->setText(seal->name);
    text3_->setText(Number(seal->height));
    text4_->setText(Number(seal->width));
    text5_->setText(CodeName(seal->dept, seal->deptName));
    viewer_->ShowPicture(picture);
    viewer_->SetPromptVisible(false);
    text6_->setText(CodeName(seal->post, seal->postName));
    // The keeper is the holder of the seal's position among its department's positions;
    // a position that is not among them shows no keeper.
    text7_->clear();
    FillPositions(positions);
    SelectPosition(seal->post);
    shownId_ = id;
    read_ = {seal->height, seal->width, seal->dept, seal->post};
    addMode_.Set(false);
    text2_->setReadOnly(true);
    picture4_->hide();
    picture5_->hide();
    SetEditorEnabled(true, seal->InUse(), true, !seal->InUse());
    grid_->SetEditedRow(row);
    grid_->selectRow(row);
}

// ---- department panel and positions ----

void frm印章设置::OpenDeptPanel(PanelTarget target) {
    // The departments as stored now, at every opening (the tree made anew only when they
    // changed: the open nodes and the one selected kept where they still exist).
    deptTree_->Refresh();
    panelTarget_ = target;
    picture4_->show();
    picture4_->raise();
}

void frm印章设置::Command10_Click() {
    QTreeWidgetItem* node = deptTree_->SelectedNode();
    if (!node) {
        MsgBox(QStringLiteral("请选择部门"));
        return;
    }
    if (panelTarget_ == PanelTarget::Editor) {
        const QString code = DeptPostTree::Code(node);
        const QList<Position> positions = PositionsOf(code);
        // The department shown picked again keeps its position and keeper.
        const bool same = CodeOf(text5_->text()) == code;
        EditedRecord::Of(grid_)->UserChanges(text5_, [&] { text5_->setText(node->text(0)); });
        FillPositions(positions);
        if (same) {
            SelectPosition(CodeOf(text6_->text()));
        } else {
            EditedRecord::Of(grid_)->UserChanges(text6_, [&] {
                text6_->clear();
                text7_->clear();
            });
        }
    } else {
        text10_->setText(node->text(0));
        deptFilterCode_ = DeptPostTree::Code(node);
    }
    picture4_->hide();
}

void frm印章设置::FillPositions(const QList<Position>& positions) {
    list1_->clear();
    list1_->hide();
    for (const Position& p : positions) {
        auto* item = new QListWidgetItem(p.code + QLatin1Char(' ') + p.name + QStringLiteral(" [") + p.holder + QLatin1Char(']'));
        item->setData(Qt::UserRole, p.code);
        item->setData(Qt::UserRole + 1, p.name);
        item->setData(Qt::UserRole + 2, p.holder);
        list1_->addItem(item);
    }
}

void frm印章设置::Command2_Click() {
    if (list1_->count() == 0) {
        MsgBox(QStringLiteral("请选择印章管理部门"));
        return;
    }
    list1_->show();
    list1_->raise();
}

// The entry of the position with that code becomes the list's choice, and fills the
// position and keeper boxes as the administrator's choice does.
void frm印章设置::SelectPosition(const QString& code) {
    for (int i = 0; i < list1_->count(); ++i) {
        if (list1_->item(i)->data(Qt::UserRole).toString() != code) continue;
        list1_->setCurrentRow(i);
        List1_Click(list1_->item(i));
        return;
    }
}

void frm印章设置::List1_Click(QListWidgetItem* item) {
    list1_->hide();
    if (!item) return;
    text6_->setText(CodeName(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toString()));
    text7_->setText(item->data(Qt::UserRole + 2).toString());
}

// ---- save ----

void frm印章设置::Command6_Click() {
    if (addMode_.On()) SaveNew();
    else SaveEdit();
}

// Size, department and position, in this order; the first failure is shown.
bool frm印章设置::CheckSizeAndKeeper() {
    double v = 0;
    if (!ReadNumber(text3_, &v)) {
        MsgBox(QStringLiteral("请输入印章高度，单位厘米"));
        text3_->setFocus();
        return false;
    }
    if (!ReadNumber(text4_, &v)) {
        MsgBox(QStringLiteral("请输入印章宽度，单位厘米"));
        text4_->setFocus();
        return false;
    }
    if (text5_->text().isEmpty()) {
        MsgBox(QStringLiteral("请选择印章的管理部门"));
        text5_->setFocus();
        return false;
    }
    if (text6_->text().isEmpty()) {
        MsgBox(QStringLiteral("请选择印章管理人"));
        text6_->setFocus();
        return false;
    }
    return true;
}

void frm印章设置::SaveNew() {
    if (text2_->text().isEmpty()) {
        MsgBox(QStringLiteral("请输入印章名称"));
        text2_->setFocus();
        return;
    }
    if (!CheckSizeAndKeeper()) return;
    if (viewer_->ChosenPath().isEmpty()) {
        MsgBox(QStringLiteral("请导入印章图片文件"));
        return;
    }
    const QString name = text2_->text();
    const QString taken = name + QStringLiteral("已经被使用，请输入不同的印章名称");
    if (NameTaken(name)) {
        MsgBox(taken);
        return;
    }
    NewSeal seal;
    seal.name = name;
    ReadNumber(text3_, &seal.height);
    ReadNumber(text4_, &seal.width);
    seal.dept = CodeOf(text5_->text());
    seal.post = CodeOf(text6_->text());
    if (!SaveFileToField(seal.picture, viewer_->ChosenPath())) return;  // the helper has shown why
    qint64 id = 0;
    switch (AddSeal(seal, &id)) {
    case AddResult::NameTaken: MsgBox(taken); return;
    case AddResult::DepartmentGone: SayPickGone(QStringLiteral("该部门已不存在")); return;
    case AddResult::PositionGone: SayPickGone(QStringLiteral("该岗位已不存在")); return;
    case AddResult::Added: break;
    }
    const int row = grid_->Rows();
    grid_->setRows(row + 1);
    grid_->setTextMatrix(row, kColNo, QString::number(row));
    grid_->setTextMatrix(row, kColName, name);
    grid_->setTextMatrix(row, kColHeight, Number(seal.height));
    grid_->setTextMatrix(row, kColWidth, Number(seal.width));
    grid_->setTextMatrix(row, kColDept, text5_->text());
    grid_->setTextMatrix(row, kColPost, text6_->text());
    grid_->setTextMatrix(row, kColKeeper, text7_->text());
    grid_->setTextMatrix(row, kColId, QString::number(id));
    PaintTerminated(row, false);
    grid_->SetEditedRow(row);
    grid_->selectRow(row);
    shownId_ = id;
    read_ = {seal.height, seal.width, seal.dept, seal.post};
    text2_->setReadOnly(true);
    viewer_->SetPromptVisible(false);
    addMode_.Set(false);
    SetEditorEnabled(true, true, true, false);
}

// Writes what the user changed of the seal shown over what the editor read: a value
// another changed meanwhile that the user left alone stays, one both changed refuses the
// save (the typing stays), a seal another removed is said and the list read again.
void frm印章设置::SaveEdit() {
    if (!shownId_ || !CheckSizeAndKeeper()) return;
    SealEdit now;
    ReadNumber(text3_, &now.height);
    ReadNumber(text4_, &now.width);
    now.dept = CodeOf(text5_->text());
    now.post = CodeOf(text6_->text());
    const qint64 id = shownId_;
    switch (UpdateSeal(id, read_, now)) {
    case SealSave::Gone:
        MsgBox(QStringLiteral("该印章已不存在"));
        印章列表();
        return;
    case SealSave::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case SealSave::DepartmentGone: SayPickGone(QStringLiteral("该部门已不存在")); return;
    case SealSave::PositionGone: SayPickGone(QStringLiteral("该岗位已不存在")); return;
    case SealSave::Saved: break;
    }
    read_ = now;
    EditedRecord::Of(grid_)->ClearTyped();
    const int row = RowOf(id);
    if (row < 0) return;
    grid_->setTextMatrix(row, kColHeight, Number(now.height));
    grid_->setTextMatrix(row, kColWidth, Number(now.width));
    grid_->setTextMatrix(row, kColDept, text5_->text());
    grid_->setTextMatrix(row, kColPost, text6_->text());
    grid_->setTextMatrix(row, kColKeeper, text7_->text());
    // The row and the editor then show the seal as stored, with what another changed
    // meanwhile.
    GuardedAfterWrite(errorBox, QStringLiteral("印章设置已保存。"), [&] {
        const std::optional<Seal> stored = LoadSeal(id);
        if (!stored) return;
        WriteRow(row, grid_->TextMatrix(row, kColNo).toInt(), *stored);
        ShowSeal(row);
    });
}

// Nothing was written: said, and the department tree (and the positions of the department
// picked) read again; the boxes keep what the user picked.
void frm印章设置::SayPickGone(const QString& text) {
    MsgBox(text);
    deptTree_->Refresh();
    FillPositions(PositionsOf(CodeOf(text5_->text())));
}

// ---- termination ----

void frm印章设置::Command7_Click() {
    if (!shownId_) return;
    if (MsgBox(QStringLiteral("是否要停止使用") + text2_->text() + QStringLiteral("这个印章？"), vbYesNo) != vbYes) return;
    text11_->clear();
    picture5_->move((width() - picture5_->width()) / 2, (height() - picture5_->height()) / 2);
    picture5_->show();
    picture5_->raise();
    text11_->setFocus();
}

void frm印章设置::Command13_Click() {
    const QString reason = text11_->toPlainText();
    if (reason.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入终止使用原因"));
        return;
    }
    // Only a seal in use, as shown, is ended: one another ended meanwhile keeps its date and
    // reason, one another changed is not ended unseen, and the list shows it as stored.
    switch (TerminateSeal(shownId_, text2_->text(), read_, QDate::currentDate(), reason)) {
    case Termination::Terminated: {
        const int row = RowOf(shownId_);
        if (row >= 0) PaintTerminated(row, true);
        SetEditorEnabled(true, false, true, true);
        picture5_->hide();
        return;
    }
    case Termination::AlreadyTerminated:
        picture5_->hide();
        MsgBox(QStringLiteral("该印章已经终止使用，本次操作没有执行。"));
        break;
    case Termination::ChangedMeanwhile:
        picture5_->hide();
        SayChangedMeanwhile(QString());
        break;
    case Termination::Gone:
        picture5_->hide();
        MsgBox(QStringLiteral("该印章已不存在"));
        break;
    }
    印章列表();
}
