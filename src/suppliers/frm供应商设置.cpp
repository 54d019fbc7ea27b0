#include "suppliers/frm供应商设置.h"

#include "common/Action.h"
#include "common/DeptPostTree.h"
#include "common/BlankDateBox.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"
#include "suppliers/SupplierData.h"
#include "suppliers/SupplierPagesData.h"
#include "suppliers/frmKC供应商类别设置.h"

#include <QApplication>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QSet>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <iterator>

REGISTER_SCREEN(frm供应商设置, ScreenKind::Child);

namespace {
constexpr int kIdCol = 7;
const QString kDateHint = QStringLiteral("请输入正确的日期格式！如：2009-01-01");
const QString kTerminated = QStringLiteral("供应商已终止！");
const QString kServiceTerminated = QStringLiteral("供应商服务已终止！");
const QString kSupplierGone = QStringLiteral("该供应商已不存在！");
const QString kRecordGone = QStringLiteral("该记录已不存在，请重新选择供应商。");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The header texts and the blanks that set each column's first width.
struct Column {
    const char* header;
    int blanks;
};
const Column kColumns[] = {{"序", 1}, {"供应商编号", 0}, {"供应商名称", 12}, {"类别", 16},
                           {"开始日期", 8}, {"结束日期", 7}, {"备注", 13}, {"", 0}};
// The services grid of page 2, alike.
const Column kServiceColumns[] = {{"序", 1}, {"供应商编号", 0}, {"供应商名称", 16}, {"服务内容", 17},
                                  {"开始日期", 7}, {"结束日期", 7}, {"备注", 4}, {"", 0}};
// The enterprise types offered on page 1 (any other typed text is kept as typed).
const char* const kCompanyKinds[] = {"国企", "民营", "中外合资", "外商独资(欧美)", "外商独资(非欧美)"};
// The boxes of the service being edited on page 2.
const char* const kServiceBoxes[] = {"Text24", "Text25", "Text26", "Text27"};

QString BoxText(const QWidget* form, const QString& name) {
    QWidget* w = FindControl(form, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return QString();
}
void SetBoxText(const QWidget* form, const QString& name, const QString& text) {
    QWidget* w = FindControl(form, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
}
// The page-1 box of the i-th details text column (Text8 to Text21).
QString DetailBox(int i) { return QStringLiteral("Text%1").arg(8 + i); }

void SelectRow(FlexGrid* grid, int r) {
    grid->selectionModel()->select(QItemSelection(grid->model()->index(r, 0), grid->model()->index(r, grid->Cols() - 1)),
                                   QItemSelectionModel::ClearAndSelect);
}

void SetUpGrid(FlexGrid* grid, const Column* columns, int count, const QFont& font) {
    QStringList headers;
    QList<int> widths;
    const QFontMetrics fm(font);
    for (int i = 0; i < count; ++i) {
        const QString header = QString::fromUtf8(columns[i].header);
        headers << header;
        widths << PxToTwips(fm.horizontalAdvance(header + QString(columns[i].blanks, QLatin1Char(' '))));
    }
    grid->SetHeaders(headers, widths);
    grid->setRows(1);
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->setFixedAlignment(c, flexAlignCenterCenter);
        grid->setColAlignment(c, flexAlignLeftCenter);
    }
    grid->setColWidth(count - 1, 0);
}

// Text boxes of the four pages, cleared together.
const QStringList& PageTextBoxes() {
    static const QStringList names = [] {
        QStringList n;
        for (int i = 1; i <= 29; ++i) n << QStringLiteral("Text%1").arg(i);
        return n;
    }();
    return names;
}
}

frm供应商设置::frm供应商设置() {
    setWindowTitle(QStringLiteral("供应商设置"));
    SetClientSize(this, 11400, 7700, true);
    Build(this, {
        {"SSTab1", Kind::Tabs, "供应商编辑|供应商单位基本信息|提供服务内容|对应部门", {60, 60, 11280, 7580}},
        // Page 0: the supplier list and the supplier record.
        {"Check1", Kind::Check, "显示终止", {120, 100, 1500, 300}, {.parent = "SSTab1", .page = 0}},
        {"MSFlexGrid1", Kind::Grid, "", {120, 450, 10950, 3300}, {.parent = "SSTab1", .page = 0}},
        {"Frame1", Kind::Frame, "供应商信息编辑", {120, 3850, 10950, 2500}, {.parent = "SSTab1", .page = 0}},
        {"Label1", Kind::Label, "供应商编号", {240, 400, 1100, 255}, {.parent = "Frame1"}},
        {"Text1", Kind::Text, "", {1380, 360, 2400, 300}, {.parent = "Frame1"}},
        {"Label2", Kind::Label, "供应商名称", {4100, 400, 1100, 255}, {.parent = "Frame1"}},
        {"Text2", Kind::Text, "", {5240, 360, 5400, 300}, {.parent = "Frame1"}},
        {"Label3", Kind::Label, "开始日期", {240, 850, 1100, 255}, {.parent = "Frame1"}},
        {"Text3", Kind::Text, "", {1380, 810, 1800, 300}, {.parent = "Frame1"}},
        {"Label4", Kind::Label, "结束日期", {3400, 850, 900, 255}, {.parent = "Frame1"}},
        {"Text4", Kind::Text, "", {4400, 810, 1800, 300}, {.parent = "Frame1"}},
        {"Label5", Kind::Label, "类别", {6400, 850, 600, 255}, {.parent = "Frame1"}},
        {"Combo1", Kind::Combo, "", {7000, 810, 2800, 300}, {.parent = "Frame1"}},
        {"Command14", Kind::Button, "设置", {9900, 795, 740, 330}, {.parent = "Frame1"}},
        {"Label6", Kind::Label, "备注", {240, 1300, 1100, 255}, {.parent = "Frame1"}},
        {"Text5", Kind::MultiText, "", {1380, 1260, 9260, 1050}, {.parent = "Frame1"}},
        {"Command1", Kind::Button, "新增", {5400, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        {"Command3", Kind::Button, "确定", {6700, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        {"Command4", Kind::Button, "终止", {8000, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        {"Command6", Kind::Button, "下一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        // Page 1: company details of the shown supplier.
        {"Label7", Kind::Label, "供应商编号", {120, 160, 1100, 255}, {.parent = "SSTab1", .page = 1}},
        {"Text6", Kind::Text, "", {1260, 120, 2400, 300}, {.parent = "SSTab1", .page = 1, .readOnly = true}},
        {"Label8", Kind::Label, "供应商名称", {3900, 160, 1100, 255}, {.parent = "SSTab1", .page = 1}},
        {"Text7", Kind::Text, "", {5040, 120, 5400, 300}, {.parent = "SSTab1", .page = 1, .readOnly = true}},
        {"Frame2", Kind::Frame, "单位基本信息", {120, 520, 10950, 5700}, {.parent = "SSTab1", .page = 1}},
        {"Label13", Kind::Label, "中文名称", {240, 400, 1100, 255}, {.parent = "Frame2"}},
        {"Text8", Kind::Text, "", {1380, 360, 9260, 300}, {.parent = "Frame2"}},
        {"Label14", Kind::Label, "英文名称", {240, 850, 1100, 255}, {.parent = "Frame2"}},
        {"Text9", Kind::Text, "", {1380, 810, 9260, 300}, {.parent = "Frame2"}},
        {"Label15", Kind::Label, "公司所在地", {240, 1300, 1100, 255}, {.parent = "Frame2"}},
        {"Text10", Kind::Text, "", {1380, 1260, 3500, 300}, {.parent = "Frame2"}},
        {"Label16", Kind::Label, "详细地址", {5100, 1300, 1100, 255}, {.parent = "Frame2"}},
        {"Text11", Kind::Text, "", {6240, 1260, 4400, 300}, {.parent = "Frame2"}},
        {"Label17", Kind::Label, "注册日期", {240, 1750, 1100, 255}, {.parent = "Frame2"}},
        {"DTPicker1", Kind::Date, "", {1380, 1710, 1800, 300}, {.parent = "Frame2"}},
        {"Label18", Kind::Label, "注册资金", {3400, 1750, 1000, 255}, {.parent = "Frame2"}},
        {"Text12", Kind::Text, "", {4400, 1710, 1800, 300}, {.parent = "Frame2"}},
        {"Label19", Kind::Label, "企业类型", {6400, 1750, 1000, 255}, {.parent = "Frame2"}},
        {"Combo2", Kind::Combo, "", {7400, 1710, 3240, 300}, {.parent = "Frame2", .editable = true}},
        {"Label20", Kind::Label, "业务范围", {240, 2200, 1100, 255}, {.parent = "Frame2"}},
        {"Text13", Kind::Text, "", {1380, 2160, 9260, 300}, {.parent = "Frame2"}},
        {"Label21", Kind::Label, "总经理", {240, 2650, 1100, 255}, {.parent = "Frame2"}},
        {"Text14", Kind::Text, "", {1380, 2610, 1800, 300}, {.parent = "Frame2"}},
        {"Label22", Kind::Label, "联系人", {3400, 2650, 1000, 255}, {.parent = "Frame2"}},
        {"Text15", Kind::Text, "", {4400, 2610, 1800, 300}, {.parent = "Frame2"}},
        {"Label23", Kind::Label, "联系人电话", {6400, 2650, 1100, 255}, {.parent = "Frame2"}},
        {"Text16", Kind::Text, "", {7500, 2610, 3140, 300}, {.parent = "Frame2"}},
        {"Label24", Kind::Label, "公司电话", {240, 3100, 1100, 255}, {.parent = "Frame2"}},
        {"Text17", Kind::Text, "", {1380, 3060, 3500, 300}, {.parent = "Frame2"}},
        {"Label25", Kind::Label, "传真", {5100, 3100, 1100, 255}, {.parent = "Frame2"}},
        {"Text18", Kind::Text, "", {6240, 3060, 4400, 300}, {.parent = "Frame2"}},
        {"Label26", Kind::Label, "开户行", {240, 3550, 1100, 255}, {.parent = "Frame2"}},
        {"Text19", Kind::Text, "", {1380, 3510, 3500, 300}, {.parent = "Frame2"}},
        {"Label27", Kind::Label, "帐号", {5100, 3550, 1100, 255}, {.parent = "Frame2"}},
        {"Text20", Kind::Text, "", {6240, 3510, 4400, 300}, {.parent = "Frame2"}},
        {"Label28", Kind::Label, "备注", {240, 4000, 1100, 255}, {.parent = "Frame2"}},
        {"Text21", Kind::MultiText, "", {1380, 3960, 9260, 1500}, {.parent = "Frame2"}},
        {"Command5", Kind::Button, "确定", {6700, 6500, 1200, 400}, {.parent = "SSTab1", .page = 1}},
        {"Command39", Kind::Button, "上一步", {8000, 6500, 1200, 400}, {.parent = "SSTab1", .page = 1}},
        {"Command2", Kind::Button, "下一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 1}},
        // Page 2: services of the shown supplier.
        {"Label9", Kind::Label, "供应商编号", {120, 160, 1100, 255}, {.parent = "SSTab1", .page = 2}},
        {"Text22", Kind::Text, "", {1260, 120, 2400, 300}, {.parent = "SSTab1", .page = 2, .readOnly = true}},
        {"Label10", Kind::Label, "供应商名称", {3900, 160, 1100, 255}, {.parent = "SSTab1", .page = 2}},
        {"Text23", Kind::Text, "", {5040, 120, 5400, 300}, {.parent = "SSTab1", .page = 2, .readOnly = true}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 520, 10950, 3000}, {.parent = "SSTab1", .page = 2}},
        {"Frame3", Kind::Frame, "服务信息编辑", {120, 3620, 10950, 2750}, {.parent = "SSTab1", .page = 2}},
        {"Label29", Kind::Label, "服务内容", {240, 400, 1100, 255}, {.parent = "Frame3"}},
        {"Text24", Kind::Text, "", {1380, 360, 9260, 300}, {.parent = "Frame3"}},
        {"Label30", Kind::Label, "开始日期", {240, 850, 1100, 255}, {.parent = "Frame3"}},
        {"Text25", Kind::Text, "", {1380, 810, 1800, 300}, {.parent = "Frame3"}},
        {"Label31", Kind::Label, "结束日期", {3400, 850, 1000, 255}, {.parent = "Frame3"}},
        {"Text26", Kind::Text, "", {4400, 810, 1800, 300}, {.parent = "Frame3"}},
        {"Label32", Kind::Label, "备注", {240, 1300, 1100, 255}, {.parent = "Frame3"}},
        {"Text27", Kind::MultiText, "", {1380, 1260, 9260, 1250}, {.parent = "Frame3"}},
        {"Command10", Kind::Button, "新增", {2800, 6500, 1200, 400}, {.parent = "SSTab1", .page = 2}},
        {"Command9", Kind::Button, "确定", {4100, 6500, 1200, 400}, {.parent = "SSTab1", .page = 2}},
        {"Command8", Kind::Button, "终止", {5400, 6500, 1200, 400}, {.parent = "SSTab1", .page = 2}},
        {"Command11", Kind::Button, "上一步", {8000, 6500, 1200, 400}, {.parent = "SSTab1", .page = 2}},
        {"Command7", Kind::Button, "下一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 2}},
        // Page 3: departments the shown supplier serves.
        {"Label11", Kind::Label, "供应商编号", {120, 160, 1100, 255}, {.parent = "SSTab1", .page = 3}},
        {"Text28", Kind::Text, "", {1260, 120, 2400, 300}, {.parent = "SSTab1", .page = 3, .readOnly = true}},
        {"Label12", Kind::Label, "供应商名称", {3900, 160, 1100, 255}, {.parent = "SSTab1", .page = 3}},
        {"Text29", Kind::Text, "", {5040, 120, 5400, 300}, {.parent = "SSTab1", .page = 3, .readOnly = true}},
        {"TreeView1", Kind::Tree, "", {120, 520, 10950, 5850}, {.parent = "SSTab1", .page = 3, .checkBoxes = true}},
        {"Command12", Kind::Button, "确定", {8000, 6500, 1200, 400}, {.parent = "SSTab1", .page = 3}},
        {"Command13", Kind::Button, "上一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 3}},
    });
    tabs_ = Find<QTabWidget>("SSTab1");
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    showTerminated_ = Find<QCheckBox>("Check1");
    code_ = Find<QLineEdit>("Text1");
    name_ = Find<QLineEdit>("Text2");
    start_ = Find<QLineEdit>("Text3");
    end_ = Find<QLineEdit>("Text4");
    category_ = Find<QComboBox>("Combo1");
    note_ = Find<QPlainTextEdit>("Text5");
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The supplier and services grids: a header row, a numbering column, the ID hidden
    // in the last column; the service dates are right-aligned.
    SetUpGrid(grid_, kColumns, int(std::size(kColumns)), font());
    services_ = Find<FlexGrid>("MSFlexGrid2");
    SetUpGrid(services_, kServiceColumns, int(std::size(kServiceColumns)), font());
    services_->setColAlignment(4, flexAlignRightCenter);
    services_->setColAlignment(5, flexAlignRightCenter);

    // Page 1: a registration date that is not stored (or not readable) shows as no date
    // until the administrator makes one appear.
    registered_ = new BlankDateBox(Find<QDateEdit>("DTPicker1"));
    // The company details are typed by the administrator's edits on page 1; the date
    // compares by what it means.
    details_ = new EditedRecord(nullptr, true);
    details_->setParent(this);
    details_->Watch(this, {"Text8", "Text9", "Text10", "Text11", "Text12", "Combo2", "Text13", "Text14", "Text15", "Text16",
                           "Text17", "Text18", "Text19", "Text20", "Text21"});
    registered_->WatchIn(details_, EditedRecord::kFirstPart);
    companyKind_ = Find<QComboBox>("Combo2");
    for (const char* kind : kCompanyKinds) companyKind_->addItem(QString::fromUtf8(kind));
    companyKind_->setCurrentIndex(-1);
    Find<QPlainTextEdit>("Text21")->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Find<QPlainTextEdit>("Text27")->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Page 3: the active departments by code, each under its latest superior; a tick
    // is given to the whole subtree.
    deptTree_ = new DeptPostTree(Find<TreeView>("TreeView1"));
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByCode;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 1;
    deptTree_->options.checkBoxes = true;
    deptTree_->options.cascadeChecks = true;

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    // While a supplier (a service) is typed in add mode, the keys in its list stay on
    // it: no stored record is shown under what is typed.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消新增"}}, .lists = {"MSFlexGrid1"}});
    serviceAddMode_.Bind(this, {.captions = {{"Command10", "新增", "取消新增"}}, .lists = {"MSFlexGrid2", "MSFlexGrid1"}});
    // Whatever is typed for the shown supplier (on page 0, its details, a service, the
    // ticks of its departments) holds the keys of the supplier list, whose keys would
    // show another supplier on every page.
    EditedRecord::Of(grid_)->Watch(this, {"Text1", "Text2", "Text3", "Text4", "Combo1", "Text5"});
    EditedRecord::Of(services_)->Watch(this, {"Text24", "Text25", "Text26", "Text27"});
    // The departments ticked: what they were when the user comes to tick (a press on the
    // tree, Space) is kept for the comparison.
    ticks_ = EditedRecord::Of(deptTree_->Tree());
    ticksValue_ = ticks_->WatchValue([this] { return QVariant(TickedDepartments()); });
    deptTree_->Tree()->installEventFilter(this);
    deptTree_->Tree()->viewport()->installEventFilter(this);
    // Another supplier replaces every page and the service shown: their records hold the
    // supplier list (its keys held while they are typed, a click on it asks).
    for (EditedRecord* page : {details_, ticks_, EditedRecord::Of(services_)}) page->Hold(grid_);

    OnEvent(showTerminated_, &QCheckBox::clicked, errorBox, [this] { Check1_Click(); });
    // The supplier (the service) chosen in its list, by a click with any button (the one
    // shown read afresh; the numbering column chooses its row too) or a key, is shown in
    // the boxes; while something is typed the list asks first. A click puts the focus into
    // the supplier's name; the keys stay with the list.
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    grid_->SetFollower([this](int r) { Guard([this, r] { ShowSupplier(r, false); }); });
    services_->SetFollower([this](int r) { Guard([this, r] { ChooseService(r); }); });
    // A press on the supplier list while it lists none empties the pages; one on the
    // service list while the supplier has no service ends adding one and empties the
    // service's boxes (no service is shown in them).
    EditedRecord::Of(grid_)->SetPressOnNoLine([this] { Guard([this] { ShowSupplier(0, true); }); }, true);
    EditedRecord::Of(services_)->SetPressOnNoLine([this] {
        for (const char* box : kServiceBoxes) SetBoxText(this, QString::fromUtf8(box), QString());
        if (serviceAddMode_.On()) serviceAddMode_.Set(false);
    }, true);
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command14", [this] { Command14_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command10", [this] { Command10_Click(); });
    OnClick("Command9", [this] { Command9_Click(); });
    OnClick("Command8", [this] { Command8_Click(); });
    OnClick("Command12", [this] { Command12_Click(); });
    const QList<QPair<const char*, int>> steps = {{"Command6", 1}, {"Command39", 0}, {"Command2", 2},
                                                  {"Command11", 1}, {"Command7", 3}, {"Command13", 2}};
    for (const auto& [button, page] : steps)
        connect(Find<QPushButton>(button), &QPushButton::clicked, this, [this, page = page] { ShowPage(page); });
    // The department tree is made when page 3 is first shown (a tree that cannot be read
    // is read again the next time).
    // Shown again, it shows the departments as stored then.
    OnEvent(tabs_, &QTabWidget::currentChanged, errorBox, [this](int page) {
        if (page != 3) return;
        if (deptTreeMade_) RefreshDepartmentTree();
        else MakeDepartmentTree();
    });
    // A tick given to a department's subtree goes onto its departments as stored: when
    // another changed them since the page was read, the page is read again and the tick
    // given again over what is stored now (no department ended meanwhile is ticked).
    connect(deptTree_, &DeptPostTree::NodeCheck, this, [this](QTreeWidgetItem* node) {
        if (!node || node->childCount() == 0) return;
        const QString key = TreeView::Key(node);
        const bool on = TreeView::Checked(node);
        RunLater(this, [this, key, on] {
            Guard([&] {
                ticks_->UserChanges(ticksValue_, [&] {
                    if (!RefreshDepartmentTree()) return;
                    TreeView* tree = deptTree_->Tree();
                    if (QTreeWidgetItem* again = tree->Node(key)) {
                        tree->SetChecked(again, on);
                        deptTree_->CascadeCheck(again);
                    }
                });
            });
        });
    });
}

void frm供应商设置::Form_Load() {
    CentreForm(this);
    // The categories and the suppliers are read before the window shows: when they cannot
    // be read it does not open (one box says why).
    获取供方类别();
    LoadSupplierList();
    ShowPage(0);
    // The administrator back from another window finds page 3 as stored now.
    OnReturn([this] {
        if (tabs_->currentIndex() == 3) RefreshDepartmentTree();
    });
}

void frm供应商设置::ShowPage(int page) { tabs_->setCurrentIndex(page); }

void frm供应商设置::获取供方类别() {
    const QList<SupplierData::CategoryEntry> categories = SupplierData::LoadCategoryEntries();
    category_->clear();
    for (const SupplierData::CategoryEntry& c : categories) category_->addItem(CodeName(c.code, c.name));
    category_->setCurrentIndex(-1);
}

QString frm供应商设置::ChosenCategoryCode() const {
    return category_->currentIndex() < 0 ? QString() : CodeOf(category_->currentText());
}

// ---- the list ----

void frm供应商设置::LoadSupplierList() {
    const QList<SupplierData::Supplier> suppliers =
        SupplierData::LoadSuppliers(showTerminated_->isChecked(), SupplierData::Today());
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(suppliers.size()));
    listed_.clear();
    WidestTexts widest(font(), kIdCol);
    for (int i = 0; i < suppliers.size(); ++i) {
        const SupplierData::Supplier& s = suppliers[i];
        listed_.insert(s.id, s);
        const int r = i + 1;
        const QString cells[] = {QString::number(r), s.code, s.name, s.category + QLatin1Char(' ') + s.categoryName,
                                 s.start, s.end, s.note, QString::number(s.id)};
        for (int c = 0; c < int(std::size(cells)); ++c) {
            widest.Offer(c, cells[c]);
            grid_->setTextMatrix(r, c, cells[c]);
        }
    }
    grid_->setRedraw(true);
    if (!suppliers.isEmpty()) {
        ::WidenColumns(grid_, widest, 1, 6);
        grid_->setRow(grid_->Rows() - 1);
    }
}

void frm供应商设置::ReloadSupplierList() {
    LoadSupplierList();
    if (!shownId_) return;
    const int row = RowOf(grid_, *shownId_);
    if (row < 0) return;
    grid_->MoveEditedRow(row);
    SelectRow(grid_, row);
}

void frm供应商设置::SupplierGone() {
    MsgBox(kSupplierGone, vbInformation);
    ReloadSupplierList();
}

// The category chosen is no longer stored (another renamed or removed it): nothing was
// written; said, and the categories read again, with none chosen. The rest typed stays.
void frm供应商设置::CategoryGone() {
    MsgBox(QStringLiteral("所选供方类别已不存在，请重新选择！"), vbInformation);
    const QList<SupplierData::CategoryEntry> categories = SupplierData::LoadCategoryEntries();
    EditedRecord::Of(grid_)->UserChanges(category_, [&] {
        category_->clear();
        for (const SupplierData::CategoryEntry& c : categories) category_->addItem(CodeName(c.code, c.name));
        category_->setCurrentIndex(-1);
    });
    category_->setFocus();
}

void frm供应商设置::WidenColumns(FlexGrid* grid, int row, int fromCol, int toCol) {
    WidestTexts widest(font(), toCol + 1);
    for (int c = fromCol; c <= toCol; ++c) widest.Offer(c, grid->TextMatrix(row, c));
    ::WidenColumns(grid, widest, fromCol, toCol);
}

int frm供应商设置::RowOf(const FlexGrid* grid, qint64 id) {
    const QString key = QString::number(id);
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, kIdCol) == key) return r;
    return -1;
}

// A reload lists other rows: the supplier shown before is let go, and outside add
// mode the record boxes are emptied, so that nothing is saved into a supplier that
// is no longer chosen.
void frm供应商设置::Check1_Click() {
    // The other list no longer holds the shown supplier: what is typed for it goes only
    // when the administrator agrees, else the box is set back. A new supplier being
    // typed stays in add mode.
    if (!addMode_.On() && !MayDropSupplier()) {
        const QSignalBlocker quiet(showTerminated_);
        showTerminated_->setChecked(!showTerminated_->isChecked());
        return;
    }
    LoadSupplierList();
    shownId_.reset();
    if (!addMode_.On()) {
        ClearPages();
        code_->setEnabled(true);
    }
}

// ---- the pages ----

bool frm供应商设置::MayDropSupplier() { return EditedRecord::MayDropAll({EditedRecord::Of(grid_), details_, EditedRecord::Of(services_), ticks_}); }

void frm供应商设置::ClearPages() {
    for (EditedRecord* page : {EditedRecord::Of(grid_), details_, ticks_}) page->ClearTyped();
    for (const QString& name : PageTextBoxes()) {
        QWidget* w = FindControl(this, name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
    }
    category_->setCurrentIndex(-1);
    companyKind_->setCurrentIndex(-1);
    companyKind_->setEditText(QString());
    registered_->Show(QDate::currentDate());
    ClearServices();
    ticksWaiting_.reset();
    ticksRead_.clear();
    if (!deptTreeMade_) return;
    TreeView* tree = deptTree_->Tree();
    const QSet<QTreeWidgetItem*> ticked = tree->TickedNodes();
    for (QTreeWidgetItem* node : ticked) tree->SetChecked(node, false);
}

void frm供应商设置::SetPageHeaders(const QString& code, const QString& name) {
    for (const char* box : {"Text6", "Text22", "Text28"}) Find<QLineEdit>(box)->setText(code);
    for (const char* box : {"Text7", "Text23", "Text29"}) Find<QLineEdit>(box)->setText(name);
}

// A click on the supplier shown (its show ran on the press) puts the focus into its name.
void frm供应商设置::MSFlexGrid1_Click() {
    if (grid_->MouseRow() >= grid_->FixedRows() && grid_->MouseRow() == grid_->EditedRow()) name_->setFocus();
}

void frm供应商设置::ChooseCurrentRow(bool clicked) { ShowSupplier(grid_->Row(), clicked); }

void frm供应商设置::ShowSupplier(int r, bool clicked, bool asListed) {
    bool isNumber = false;
    const qint64 id = r >= grid_->FixedRows() && r < grid_->Rows() ? grid_->TextMatrix(r, kIdCol).toLongLong(&isNumber) : 0;
    if (!isNumber) {
        ClearPages();
        shownId_.reset();
        grid_->ClearEditedRow();
        return;
    }
    // The supplier as stored now and pages 1 to 3 are read for the code page 0 will show,
    // before anything changes: what another changed meanwhile shows.
    const std::optional<SupplierData::Supplier> stored =
        asListed ? std::nullopt : SupplierData::LoadSupplier(id);
    const SupplierPagesData::Pages pages = SupplierPagesData::LoadPages(grid_->TextMatrix(r, 1).trimmed());
    // The departments of page 3 as stored now, once its tree is made: each supplier's ticks
    // go onto the departments in use when it is shown, never onto one another ended or
    // deleted since the tree was made (a tick on its superior would tick it too).
    std::optional<QList<DeptPostTree::DepartmentEntry>> departments;
    if (deptTreeMade_) departments = DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order);
    if (stored) {
        listed_.insert(id, *stored);
        const QString cells[] = {stored->name, stored->category + QLatin1Char(' ') + stored->categoryName,
                                 stored->start, stored->end, stored->note};
        for (int c = 0; c < int(std::size(cells)); ++c) grid_->setTextMatrix(r, 2 + c, cells[c]);
    }
    ClearPages();
    if (departments) deptTree_->Refresh(*departments);
    ShowSupplierFields(r);
    shownId_ = id;
    SetPageHeaders(code_->text(), name_->text());
    ShowDetails(pages.details);
    ShowServices(pages.services);
    ShowServedDepartments(pages.served);
    grid_->SetEditedRow(r);
    SelectRow(grid_, r);
    code_->setEnabled(false);
    // A click puts the focus into the name; the keys go on moving through the list.
    if (clicked) name_->setFocus();
}

void frm供应商设置::ShowSupplierFields(int r) {
    code_->setText(grid_->TextMatrix(r, 1));
    name_->setText(grid_->TextMatrix(r, 2));
    start_->setText(grid_->TextMatrix(r, 4));
    end_->setText(grid_->TextMatrix(r, 5));
    note_->setPlainText(grid_->TextMatrix(r, 6));
    SelectComboItem(category_, grid_->TextMatrix(r, 3));
}

void frm供应商设置::Command1_Click() {
    // A new supplier empties the pages: what is typed there goes only when agreed.
    if (!addMode_.On() && !MayDropSupplier()) return;
    if (addMode_.On()) {
        // Back to the supplier of the current row, once its pages are read.
        if (grid_->Rows() > grid_->FixedRows()) ChooseCurrentRow(true);
        else ClearPages();
        addMode_.Set(false);
        return;
    }
    ClearPages();
    shownId_.reset();
    grid_->ClearEditedRow();
    addMode_.Set(true);
    code_->setEnabled(true);
    code_->setFocus();
}

// ---- saving and terminating ----

void frm供应商设置::Command3_Click() {
    const QString code = code_->text().trimmed();
    const QString name = name_->text().trimmed();
    const QString start = start_->text().trimmed();
    const QString end = end_->text().trimmed();
    const QString note = note_->toPlainText().trimmed();
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgBox(message, vbInformation);
        focus->setFocus();
    };
    if (code.isEmpty()) return refuse(QStringLiteral("请输入供应商编号！"), code_);
    if (addMode_.On() && SupplierData::CodeTaken(code)) return refuse(QStringLiteral("供应商编号已存在，请重新输入！"), code_);
    if (name.isEmpty()) return refuse(QStringLiteral("请输入供应商名称！"), name_);
    if (start.isEmpty()) return refuse(QStringLiteral("请输入开始日期！"), start_);
    const QDate startDate = SupplierData::ParseDate(start);
    if (!startDate.isValid()) return refuse(kDateHint, start_);
    const QDate endDate = SupplierData::ParseDate(end);
    if (!end.isEmpty() && !endDate.isValid()) return refuse(kDateHint, end_);

    SupplierData::SupplierInput in;
    in.code = code;
    in.name = name;
    in.category = ChosenCategoryCode();
    in.start = startDate.toString(QStringLiteral("yyyy-MM-dd"));
    in.end = end.isEmpty() ? QString() : endDate.toString(QStringLiteral("yyyy-MM-dd"));
    in.note = note;
    const QString categoryText = category_->currentIndex() < 0 ? QString() : category_->currentText();

    int row = -1;
    const bool inserted = addMode_.On();
    if (inserted) {
        // The code is checked again by the insert itself: another may have stored it since.
        const SupplierData::Added added = SupplierData::InsertSupplier(in);
        if (added.outcome == SupplierData::Added::CodeTaken) return refuse(QStringLiteral("供应商编号已存在，请重新输入！"), code_);
        if (added.outcome == SupplierData::Added::CategoryGone) return CategoryGone();
        const qint64 id = added.id;
        listed_.insert(id, {id, in.code, in.name, in.category, QString(), in.start, in.end, in.note});
        row = grid_->Rows();
        grid_->setRows(row + 1);
        const QStringList cells{QString::number(row), in.code, in.name, categoryText, in.start, in.end, in.note, QString::number(id)};
        for (int c = 0; c < cells.size(); ++c) grid_->setTextMatrix(row, c, cells[c]);
        grid_->SetEditedRow(row);
        WidenColumns(grid_, row, 1, 6);
        shownId_ = id;
        addMode_.Set(false);
        code_->setEnabled(false);
    } else {
        if (!shownId_) return;
        row = RowOf(grid_, *shownId_);
        if (row < 0) return;
        if (SupplierData::IsTerminated(grid_->TextMatrix(row, 5), SupplierData::Today())) {
            MsgBox(kTerminated, vbInformation);
            return;
        }
        // Only what the user changed is written, over what the list read: a field another
        // changed meanwhile keeps the other's value.
        const qint64 id = *shownId_;
        const SupplierData::SupplierInput read = SupplierData::AsRead(listed_.value(id));
        SupplierData::SupplierInput now = in;
        // A category the list holds no entry for stays as stored.
        if (category_->currentIndex() < 0) now.category = read.category;
        switch (SupplierData::UpdateSupplier(id, read, now)) {
        case SupplierData::SupplierSave::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
        case SupplierData::SupplierSave::Gone: SupplierGone(); return;
        case SupplierData::SupplierSave::CategoryGone: CategoryGone(); return;
        case SupplierData::SupplierSave::Saved:
        case SupplierData::SupplierSave::Unchanged: break;
        }
        grid_->setTextMatrix(row, 2, in.name);
        grid_->setTextMatrix(row, 3, categoryText);
        grid_->setTextMatrix(row, 4, in.start);
        grid_->setTextMatrix(row, 5, in.end);
        grid_->setTextMatrix(row, 6, in.note);
        WidenColumns(grid_, row, 2, 6);
        EditedRecord::Of(grid_)->ClearTyped();
        // The row and page 0 then show the supplier as stored, fields another changed
        // meanwhile included.
        GuardedAfterWrite(errorBox, QStringLiteral("供应商已保存。"), [&] {
            const std::optional<SupplierData::Supplier> stored = SupplierData::LoadSupplier(id);
            if (!stored) return;
            listed_.insert(id, *stored);
            const QString cells[] = {stored->name, stored->category + QLatin1Char(' ') + stored->categoryName,
                                     stored->start, stored->end, stored->note};
            for (int c = 0; c < int(std::size(cells)); ++c) grid_->setTextMatrix(row, 2 + c, cells[c]);
            WidenColumns(grid_, row, 2, 6);
            ShowSupplierFields(row);
            grid_->SetEditedRow(row);
        });
    }
    // The pages name the supplier as stored: trimmed.
    SetPageHeaders(code, name);
    if (inserted) {
        // The new supplier's pages: no details yet, and its services (none) in place of
        // whatever the services grid showed. Read for the code, which may have details
        // and services stored from before; when that read fails, the supplier is saved
        // all the same and its pages are those of a new supplier.
        detailsStored_ = false;
        ClearServices();
        GuardedAfterWrite(errorBox, QStringLiteral("供应商已保存。"), [&] {
            const std::optional<SupplierPagesData::Details> details = SupplierPagesData::LoadDetails(in.code);
            const QList<SupplierPagesData::Service> services = SupplierPagesData::LoadServices(in.code);
            detailsStored_ = details.has_value();
            detailsRead_ = details;
            ShowServices(services);
        });
    }
}

void frm供应商设置::Command4_Click() {
    if (!shownId_) return;
    const int row = RowOf(grid_, *shownId_);
    if (row < 0) return;
    const QString today = SupplierData::Today();
    if (SupplierData::IsTerminated(grid_->TextMatrix(row, 5), today)) {
        MsgBox(kTerminated, vbInformation);
        return;
    }
    // An ended supplier takes no more edits: what is typed on its pages goes only when
    // agreed, and the pages then show the supplier as stored.
    const bool typed = EditedRecord::Of(grid_)->IsTyped() || details_->IsTyped() || EditedRecord::Of(services_)->IsTyped() || ticks_->IsTyped();
    if (!MayDropSupplier()) return;
    switch (SupplierData::TerminateSupplier(*shownId_, SupplierData::AsRead(listed_.value(*shownId_)), today)) {
    case Sql::Update::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case Sql::Update::Gone: SupplierGone(); return;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    if (auto it = listed_.find(*shownId_); it != listed_.end()) it->end = today;
    if (typed) GuardedAfterWrite(errorBox, QStringLiteral("供应商已终止。"), [&] { ShowSupplier(row, false, true); });
    grid_->setTextMatrix(row, 5, today);
}

// ---- categories ----

void frm供应商设置::Command14_Click() {
    const bool chosen = category_->currentIndex() >= 0;
    const QString chosenCode = ChosenCategoryCode();
    // A category screen that could not read its categories did not open (its box said
    // why): the list stays as it is.
    auto* dialog = Screens::Load<frmKC供应商类别设置>("frmKC供应商类别设置");
    if (!dialog) return;
    // Beside the button, its right edge at the button's left, kept on the screen.
    auto* button = Find<QPushButton>("Command14");
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    const QSize size = dialog->frameGeometry().size();
    QPoint pos(at.x() - size.width(), at.y() + button->height() - size.height() / 2);
    if (const QScreen* s = button->screen()) {
        const QRect desk = s->availableGeometry();
        pos.setX(qBound(desk.left(), pos.x(), qMax(desk.left(), desk.right() - size.width())));
        pos.setY(qBound(desk.top(), pos.y(), qMax(desk.top(), desk.bottom() - size.height())));
    }
    dialog->move(pos);
    Screens::ExecModal(dialog);
    获取供方类别();
    // The category chosen before stays chosen (by its code), so a save keeps it.
    if (!chosen) return;
    for (int i = 0; i < category_->count(); ++i) {
        if (CodeOf(category_->itemText(i)) == chosenCode) {
            category_->setCurrentIndex(i);
            return;
        }
    }
}

// ---- pages 1 to 3 ----

QString frm供应商设置::PageSupplier(const char* headerBox) const { return Find<QLineEdit>(headerBox)->text().trimmed(); }

bool frm供应商设置::eventFilter(QObject* watched, QEvent* event) {
    // The user comes to tick a department: the ticks as they are now are what page 3 showed.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select);
    if ((press && watched == deptTree_->Tree()->viewport()) || (key && watched == deptTree_->Tree()))
        ticks_->UserChanges(ticksValue_, [] {});
    return Form::eventFilter(watched, event);
}

// ---- page 1: company details ----

void frm供应商设置::ShowDetails(const std::optional<SupplierPagesData::Details>& details) {
    details_->ClearTyped();
    detailsStored_ = details.has_value();
    detailsRead_ = details;
    if (!details) return;  // the page stays empty, with today's date
    for (int i = 0; i < details->texts.size(); ++i) SetBoxText(this, DetailBox(i), details->texts[i]);
    registered_->Show(SupplierData::ParseDate(details->registered));
    companyKind_->setCurrentIndex(-1);
    companyKind_->setEditText(details->kind);
}

void frm供应商设置::Command5_Click() {
    const QString code = PageSupplier("Text6");
    if (code.isEmpty()) return;
    const QString capital = BoxText(this, DetailBox(SupplierPagesData::kCapitalIndex));
    if (!SupplierPagesData::CapitalAccepted(capital)) {
        MsgBox(QStringLiteral("注册资金只能输入数字！"), vbInformation);
        FindControl(this, DetailBox(SupplierPagesData::kCapitalIndex))->setFocus();
        return;
    }
    SupplierPagesData::DetailsInput in;
    for (int i = 0; i < SupplierPagesData::DetailTextColumns().size(); ++i) in.texts << BoxText(this, DetailBox(i));
    if (const QDate date = registered_->Date(); date.isValid()) in.registered = date.toString(kDateFormat);
    in.kind = companyKind_->currentText();
    // Only what the user changed from the details as read is written; new details only
    // while none are stored for the supplier.
    const SupplierPagesData::DetailsSave saved = detailsStored_ && detailsRead_
                                                     ? SupplierPagesData::UpdateDetails(*detailsRead_, in)
                                                     : SupplierPagesData::InsertDetails(code, in);
    switch (saved) {
    case SupplierPagesData::DetailsSave::SupplierGone: SupplierGone(); return;
    case SupplierPagesData::DetailsSave::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case SupplierPagesData::DetailsSave::Gone: MsgBox(kRecordGone, vbInformation); return;
    case SupplierPagesData::DetailsSave::Saved: break;
    }
    detailsStored_ = true;
    details_->ClearTyped();
    // The page then shows the details as stored, fields another changed included.
    GuardedAfterWrite(errorBox, QStringLiteral("单位基本信息已保存。"), [&] {
        const std::optional<SupplierPagesData::Details> stored = SupplierPagesData::LoadDetails(code);
        if (stored) ShowDetails(stored);
    });
}

// ---- page 2: services ----

void frm供应商设置::ClearServices() {
    services_->setRows(1);
    shownServiceId_.reset();
    EditedRecord::Of(services_)->ClearTyped();
}

void frm供应商设置::ShowServices(const QList<SupplierPagesData::Service>& rows) {
    ClearServices();
    if (rows.isEmpty()) return;
    services_->setRedraw(false);
    services_->setRows(1 + int(rows.size()));
    WidestTexts widest(font(), kIdCol);
    for (int i = 0; i < rows.size(); ++i) {
        const SupplierPagesData::Service& s = rows[i];
        const int r = i + 1;
        const QString cells[] = {QString::number(r), s.supplier, s.supplierName, s.content,
                                 s.start,            s.end,      s.note,         QString::number(s.id)};
        for (int c = 0; c < int(std::size(cells)); ++c) {
            widest.Offer(c, cells[c]);
            services_->setTextMatrix(r, c, cells[c]);
        }
    }
    services_->setRedraw(true);
    ::WidenColumns(services_, widest, 1, 6);
    services_->setRow(services_->Rows() - 1);
}

// The boxes take the service of the row, which becomes the one "确定" and "终止" act on.
void frm供应商设置::ShowService(int row) {
    for (int i = 0; i < 4; ++i) SetBoxText(this, QString::fromUtf8(kServiceBoxes[i]), services_->TextMatrix(row, 3 + i));
    bool isNumber = false;
    const qint64 id = services_->TextMatrix(row, kIdCol).toLongLong(&isNumber);
    if (isNumber) {
        shownServiceId_ = id;
        services_->SetEditedRow(row);
    } else {
        shownServiceId_.reset();
        services_->ClearEditedRow();
    }
    SelectRow(services_, row);
}

// A row of the services list chosen (clicked, or reached with the keys): its service
// is shown and add mode ends.
void frm供应商设置::ChooseService(int r) {
    if (r != services_->Row()) services_->setRow(r);
    ShowService(r);
    if (serviceAddMode_.On()) serviceAddMode_.Set(false);
}

void frm供应商设置::Command10_Click() {
    // A new service empties the boxes of the service being edited only when agreed.
    if (!serviceAddMode_.On() && !EditedRecord::Of(services_)->MayDrop()) return;
    for (const char* box : kServiceBoxes) SetBoxText(this, QString::fromUtf8(box), QString());
    if (serviceAddMode_.On()) {
        // Back to the service chosen before, when there is one.
        serviceAddMode_.Set(false);
        if (shownServiceId_) {
            const int row = RowOf(services_, *shownServiceId_);
            if (row >= 0) ShowService(row);
        }
        return;
    }
    serviceAddMode_.Set(true);
    Find<QLineEdit>("Text24")->setFocus();
}

void frm供应商设置::Command9_Click() {
    const QString code = PageSupplier("Text22");
    if (code.isEmpty()) return;
    const QString content = BoxText(this, "Text24").trimmed();
    const QString start = BoxText(this, "Text25").trimmed();
    const QString end = BoxText(this, "Text26").trimmed();
    const QString note = BoxText(this, "Text27").trimmed();
    const auto refuse = [this](const QString& message, const char* focus) {
        MsgBox(message, vbInformation);
        FindControl(this, QString::fromUtf8(focus))->setFocus();
    };
    if (content.isEmpty()) return refuse(QStringLiteral("请输入服务内容！"), "Text24");
    if (start.isEmpty()) return refuse(QStringLiteral("请输入开始日期！"), "Text25");
    const QDate startDate = SupplierData::ParseDate(start);
    if (!startDate.isValid()) return refuse(kDateHint, "Text25");
    const QDate endDate = SupplierData::ParseDate(end);
    if (!end.isEmpty() && !endDate.isValid()) return refuse(kDateHint, "Text26");

    SupplierPagesData::ServiceInput in;
    in.content = content;
    in.start = startDate.toString(kDateFormat);
    in.end = end.isEmpty() ? QString() : endDate.toString(kDateFormat);
    in.note = note;

    if (serviceAddMode_.On()) {
        const std::optional<qint64> added = SupplierPagesData::InsertService(code, in);
        if (!added) return SupplierGone();
        const qint64 id = *added;
        const int row = services_->Rows();
        services_->setRows(row + 1);
        const QStringList cells{QString::number(row), code, BoxText(this, "Text23"), in.content,
                                in.start, in.end, in.note, QString::number(id)};
        for (int c = 0; c < cells.size(); ++c) services_->setTextMatrix(row, c, cells[c]);
        services_->SetEditedRow(row);
        WidenColumns(services_, row, 1, 6);
        SelectRow(services_, row);
        shownServiceId_ = id;
        serviceAddMode_.Set(false);
        return;
    }
    if (!shownServiceId_) return;
    const int row = RowOf(services_, *shownServiceId_);
    if (row < 0) return;
    if (SupplierData::IsTerminated(services_->TextMatrix(row, 5), SupplierData::Today())) {
        MsgBox(kServiceTerminated, vbInformation);
        return;
    }
    // Only what the user changed from the service as listed is written.
    const qint64 id = *shownServiceId_;
    const SupplierPagesData::ServiceInput read{services_->TextMatrix(row, 3), services_->TextMatrix(row, 4),
                                               services_->TextMatrix(row, 5), services_->TextMatrix(row, 6)};
    switch (SupplierPagesData::UpdateService(id, read, in)) {
    case Sql::Update::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case Sql::Update::Gone: MsgBox(kRecordGone, vbInformation); return;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    services_->setTextMatrix(row, 3, in.content);
    services_->setTextMatrix(row, 4, in.start);
    services_->setTextMatrix(row, 5, in.end);
    services_->setTextMatrix(row, 6, in.note);
    WidenColumns(services_, row, 3, 6);
    EditedRecord::Of(services_)->ClearTyped();
    // The row and the boxes then show the service as stored.
    GuardedAfterWrite(errorBox, QStringLiteral("服务已保存。"), [&] {
        for (const SupplierPagesData::Service& s : SupplierPagesData::LoadServices(code)) {
            if (s.id != id) continue;
            const QString cells[] = {s.content, s.start, s.end, s.note};
            for (int c = 0; c < 4; ++c) services_->setTextMatrix(row, 3 + c, cells[c]);
            WidenColumns(services_, row, 3, 6);
            ShowService(row);
        }
    });
}

void frm供应商设置::Command8_Click() {
    if (!shownServiceId_) return;
    const int row = RowOf(services_, *shownServiceId_);
    if (row < 0) return;
    const QString today = SupplierData::Today();
    if (SupplierData::IsTerminated(services_->TextMatrix(row, 5), today)) {
        MsgBox(kServiceTerminated, vbInformation);
        return;
    }
    const SupplierPagesData::ServiceInput read{services_->TextMatrix(row, 3), services_->TextMatrix(row, 4),
                                               services_->TextMatrix(row, 5), services_->TextMatrix(row, 6)};
    switch (SupplierPagesData::EndService(*shownServiceId_, read, today)) {
    case Sql::Update::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case Sql::Update::Gone: MsgBox(kRecordGone, vbInformation); return;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    services_->setTextMatrix(row, 5, today);
    EditedRecord::Of(services_)->ClearTyped();  // an ended service takes no more edits
}

// ---- page 3: served departments ----

// Ticks the stored departments that have a node (by key) and opens their parents; these
// ticks are not passed down to the children. Before the tree is made, they wait for it.
void frm供应商设置::ShowServedDepartments(const QStringList& served) {
    ticks_->ClearTyped();
    if (!deptTreeMade_) {
        ticksWaiting_ = served;
        return;
    }
    ShowTicks(served);
}

// The departments ticked, by code: the tree keeps them as they are ticked, so that
// neither the save nor the comparison with the ticks shown walks its nodes.
QStringList frm供应商设置::TickedDepartments() const {
    QStringList ticked;
    if (!deptTreeMade_) return ticked;
    const QSet<QTreeWidgetItem*>& nodes = deptTree_->Tree()->TickedNodes();
    ticked.reserve(nodes.size());
    for (const QTreeWidgetItem* node : nodes)
        if (TreeView::Checked(node) && DeptPostTree::IsDepartment(node)) ticked << DeptPostTree::Code(node);
    ticked.sort();
    return ticked;
}

void frm供应商设置::ShowTicks(const QStringList& served) {
    TreeView* tree = deptTree_->Tree();
    for (const QString& department : served) {
        QTreeWidgetItem* node = tree->Node(DeptPostTree::DepartmentKey(department));
        if (!node) continue;
        if (!TreeView::Checked(node)) ticksRead_ << department;
        tree->SetChecked(node, true);
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            if (!p->isExpanded()) p->setExpanded(true);
    }
}

// The active departments by code, each under its latest superior, with the ticks of
// the supplier chosen meanwhile.
void frm供应商设置::MakeDepartmentTree() {
    if (deptTreeMade_) return;
    // Built through Refresh, so that showing the page again builds anew only when the
    // departments differ.
    TreeView* tree = deptTree_->Tree();
    const QList<DeptPostTree::DepartmentEntry> rows =
        DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order);
    tree->ClearNodes();
    deptTree_->Refresh(rows);
    if (tree->topLevelItemCount() > 0) tree->SelectNode(tree->topLevelItem(0));
    deptTreeMade_ = true;
    if (!ticksWaiting_) return;
    const QStringList served = *ticksWaiting_;
    ticksWaiting_.reset();
    ShowTicks(served);
}

// Page 3 shows the departments as stored now: read afresh, the tree made anew only when
// they differ, the ticks (the user's own among them), open nodes and selection kept on
// the departments still shown. A department gone meanwhile leaves the ticks as read too,
// so that no save writes for it. Whether the tree was made anew.
bool frm供应商设置::RefreshDepartmentTree() {
    if (!deptTreeMade_) return false;
    if (!deptTree_->Refresh(DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order)))
        return false;
    TreeView* tree = deptTree_->Tree();
    ticksRead_.removeIf([tree](const QString& department) { return !tree->Node(DeptPostTree::DepartmentKey(department)); });
    return true;
}

// The page shows the ticks as stored after a save: only the departments another ticked or
// unticked meanwhile change, so a save among thousands of ticks touches no other node.
void frm供应商设置::ShowStoredTicks(const QStringList& saved, const Sql::Difference<QString>& others) {
    TreeView* tree = deptTree_->Tree();
    ticksRead_ = saved;
    if (!others.removed.isEmpty()) {
        const QSet<QString> gone(others.removed.cbegin(), others.removed.cend());
        ticksRead_.removeIf([&](const QString& department) { return gone.contains(department); });
        for (const QString& department : others.removed)
            if (QTreeWidgetItem* node = tree->Node(DeptPostTree::DepartmentKey(department)))
                tree->SetChecked(node, false);
    }
    for (const QString& department : others.added) {
        QTreeWidgetItem* node = tree->Node(DeptPostTree::DepartmentKey(department));
        if (!node) continue;
        ticksRead_ << department;
        tree->SetChecked(node, true);
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            if (!p->isExpanded()) p->setExpanded(true);
    }
    ticks_->ClearTyped();
}

// Stores what the user ticked and unticked since the supplier was shown; departments
// another ticked or unticked for it meanwhile stay as the other left them, and are shown so.
// A department ticked that another deleted or ended since the tree was read refuses the
// save: said, nothing written, and the tree read again.
void frm供应商设置::Command12_Click() {
    const QString code = PageSupplier("Text28");
    if (code.isEmpty()) return;
    MakeDepartmentTree();
    const QStringList ticked = TickedDepartments();
    Sql::Difference<QString> others;
    QStringList gone;
    switch (SupplierPagesData::SaveServedDepartments(code, ticksRead_, ticked, &others, &gone)) {
    case SupplierPagesData::ServedSave::SupplierGone: SupplierGone(); return;
    case SupplierPagesData::ServedSave::DepartmentsGone: {
        TreeView* tree = deptTree_->Tree();
        QStringList names;
        for (const QString& department : gone) {
            const QTreeWidgetItem* node = tree->Node(DeptPostTree::DepartmentKey(department));
            names << (node ? node->text(0) : department);
        }
        MsgBox(QStringLiteral("部门【") + names.join(QStringLiteral("、")) + QStringLiteral("】已不存在，对应部门没有保存！"),
               vbInformation);
        ReadDepartmentTreeAgain(code, ticked);
        return;
    }
    case SupplierPagesData::ServedSave::Saved: break;
    }
    ShowStoredTicks(ticked, others);
}

// The departments and the supplier's ticks as stored now, both read before the tree
// changes; the user's own ticks and unticks since the supplier was shown stay on the
// departments the tree still shows, typed.
void frm供应商设置::ReadDepartmentTreeAgain(const QString& supplier, const QStringList& ticked) {
    const QList<DeptPostTree::DepartmentEntry> rows =
        DeptPostData::ReadDepartments(deptTree_->options.superiorRule, deptTree_->options.order);
    const QStringList stored = SupplierPagesData::LoadServedDepartments(supplier);
    const Sql::Difference<QString> mine = Sql::DifferenceOf(ticksRead_, ticked);
    TreeView* tree = deptTree_->Tree();
    tree->ClearNodes();
    deptTree_->Refresh(rows);
    if (tree->topLevelItemCount() > 0) tree->SelectNode(tree->topLevelItem(0));
    ticksRead_.clear();
    ShowTicks(stored);
    ticks_->ClearTyped();
    ticks_->UserChanges(ticksValue_, [&] {
        for (const QString& department : mine.removed)
            if (QTreeWidgetItem* node = tree->Node(DeptPostTree::DepartmentKey(department))) tree->SetChecked(node, false);
        for (const QString& department : mine.added) {
            QTreeWidgetItem* node = tree->Node(DeptPostTree::DepartmentKey(department));
            if (!node) continue;
            tree->SetChecked(node, true);
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
                if (!p->isExpanded()) p->setExpanded(true);
        }
    });
}
