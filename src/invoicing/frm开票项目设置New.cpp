#include "invoicing/frm开票项目设置New.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"
#include "invoicing/InterfaceNumberPanel.h"
#include "invoicing/InvoicingItemEditing.h"
#include "xlsx/XlsxReport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardPaths>

REGISTER_SCREEN(frm开票项目设置New, ScreenKind::Child);

namespace {
using namespace InvoicingItemData;

const QString kTitle = QStringLiteral("系统提示");
const QString kLocate = QStringLiteral("定位");
const QString kSpecialTitle = QStringLiteral("选择增值税特殊管理");
const char* const kShapeStyle = "QFrame { border: 1px solid transparent; border-radius: 8px; }";
const char* const kShapePressed = "QFrame { border: 1px solid #336699; border-radius: 8px; }";

// Header texts with the blanks that give the columns their first widths.
const QList<std::pair<const char*, int>> kHeaders = {
    {"序", 2}, {"收费项目", 19}, {"显示名称", 20}, {"应税科目", 26}, {"税控盘对应项目编号", 12},
    {"税控盘对应项目名称", 12}, {"税率（%）", 0}, {"增值税特殊管理", 12}, {"特定约束类型代码", 12}, {"零税率标识", 0}, {"", 0}};
}

QStringList frm开票项目设置New::ListEntries(int col) {
    switch (col) {
    case kSpecial:
        return {"按3%简易征收", "按5%简易征收", "免税", "不征税", "先征后退", "100%先征后退", "50%先征后退",
                "即征即退100%", "即征即退70%", "即征即退50%", "按1.5%计征", "超税负12%即征即退", "超税负8%即征即退",
                "超税负3%即征即退"};
    case kConstraint:
        return {"01 成品油", "03 建筑服务", "04 货物运输服务", "05 不动产销售服务", "06 不动产经营租赁服务",
                "07 代收车船税", "08 通行费", "14 机动车", "15 二手车"};
    case kZeroRate: return {"1 免税", "2 不征税", "3 普通零税率"};
    default: return {};
    }
}

frm开票项目设置New::frm开票项目设置New() {
    setWindowTitle(QStringLiteral("开票项目设置"));
    const QString closeStyle = QStringLiteral("border: none; font-weight: bold;");
    Build(this, {
        {"Picture6", Kind::Panel, "", {0, 0, 15360, 600}},
        {"Label3", Kind::Label, "开票项目设置", {120, 150, 1800, 315}, {.parent = "Picture6", .bold = true}},
        {"Label1(0)", Kind::Label, "管理处", {2100, 180, 700, 255}, {.parent = "Picture6"}},
        {"Text3", Kind::Text, "", {2800, 140, 1300, 315}, {.parent = "Picture6"}},
        {"Command7", Kind::Button, "定位", {4160, 120, 900, 360}, {.parent = "Picture6"}},
        {"Combo1", Kind::Combo, "", {5160, 140, 3300, 315}, {.parent = "Picture6"}},
        {"Shape1(0)", Kind::Panel, "", {8600, 90, 1800, 420}, {.parent = "Picture6", .styleSheet = kShapeStyle}},
        {"Label2(0)", Kind::Button, "应用到其他项目", {60, 45, 1680, 330},
         {.parent = "Shape1(0)", .disabled = true, .styleSheet = "QPushButton { border: none; color: #0000C0; text-decoration: underline; } QPushButton:disabled { color: gray; }"}},
        {"Shape1(1)", Kind::Panel, "", {10500, 90, 1800, 420}, {.parent = "Picture6", .hidden = true, .styleSheet = kShapeStyle}},
        {"Label2(1)", Kind::Button, "接口文件目录设置", {60, 45, 1680, 330}, {.parent = "Shape1(1)", .hidden = true, .disabled = true}},
        {"Shape1(2)", Kind::Panel, "", {12400, 90, 1800, 420}, {.parent = "Picture6", .hidden = true, .styleSheet = kShapeStyle}},
        {"Label2(2)", Kind::Button, "接口文件编号设置", {60, 45, 1680, 330}, {.parent = "Shape1(2)", .hidden = true, .disabled = true}},

        {"MSFlexGrid1", Kind::Grid, "", {0, 600, 15360, 7200}},
        {"Text1", Kind::Text, "", {0, 0, 1200, 285}, {.hidden = true, .styleSheet = "border: none; background: #C0C0FF;"}},
        {"Command3", Kind::Button, "…", {0, 0, 255, 270}, {.hidden = true}},

        {"Picture7", Kind::Panel, "", {0, 7800, 15360, 600}},
        {"Command1", Kind::Button, "保存", {240, 120, 1200, 375}, {.parent = "Picture7", .disabled = true}},
        {"Command16", Kind::Button, "导出Excel", {1560, 120, 1200, 375}, {.parent = "Picture7", .disabled = true}},
        {"Command2", Kind::Button, "退出", {13920, 120, 1200, 375}, {.parent = "Picture7"}},
        {"StatusBar1", Kind::StatusBar, "", {0, 8400, 15360, 315}, {.panels = 6}},

        {"Picture1", Kind::Panel, "", {0, 0, 3900, 4500}, {.hidden = true, .border = true}},
        {"Label1(1)", Kind::Label, "应用到其他管理处", {120, 90, 3000, 285}, {.parent = "Picture1", .bold = true}},
        {"Image1", Kind::Button, "×", {3480, 45, 330, 300}, {.parent = "Picture1", .styleSheet = closeStyle}},
        {"Label1(2)", Kind::Label, "请勾选管理处", {120, 420, 3000, 255}, {.parent = "Picture1"}},
        {"List1", Kind::List, "", {120, 720, 3660, 3120}, {.parent = "Picture1", .checkBoxes = true}},
        {"Command4", Kind::Button, "应用", {1380, 3960, 1100, 375}, {.parent = "Picture1"}},
        {"Command13", Kind::Button, "关闭", {2640, 3960, 1100, 375}, {.parent = "Picture1"}},

        {"Picture5", Kind::Panel, "", {0, 0, 5100, 5700}, {.hidden = true, .border = true}},
        {"Label1(14)", Kind::Label, "选择对应科目", {120, 90, 4200, 285}, {.parent = "Picture5", .bold = true}},
        {"Image5", Kind::Button, "×", {4680, 45, 330, 300}, {.parent = "Picture5", .styleSheet = closeStyle}},
        {"TreeView1", Kind::Tree, "", {120, 450, 4860, 4200}, {.parent = "Picture5"}},
        {"", Kind::Label, "已选择", {120, 4785, 700, 255}, {.parent = "Picture5"}},
        {"Text6", Kind::Text, "", {840, 4740, 4140, 315}, {.parent = "Picture5"}},
        {"Command11", Kind::Button, "确定", {2580, 5190, 1100, 375}, {.parent = "Picture5"}},
        {"Command12", Kind::Button, "关闭", {3880, 5190, 1100, 375}, {.parent = "Picture5"}},

        {"Picture2", Kind::Panel, "", {0, 0, 4200, 5100}, {.hidden = true, .border = true}},
        {"Label1(3)", Kind::Label, "", {120, 90, 3600, 285}, {.parent = "Picture2", .bold = true}},
        {"Image2", Kind::Button, "×", {3780, 45, 330, 300}, {.parent = "Picture2", .styleSheet = closeStyle}},
        {"TreeView2", Kind::Tree, "", {120, 450, 3960, 3600}, {.parent = "Picture2"}},
        {"", Kind::Label, "已选择", {120, 4185, 700, 255}, {.parent = "Picture2"}},
        {"Text2", Kind::Text, "", {840, 4140, 3240, 315}, {.parent = "Picture2"}},
        {"Command6", Kind::Button, "确定", {600, 4590, 1100, 375}, {.parent = "Picture2"}},
        {"Command8", Kind::Button, "清空", {1800, 4590, 1100, 375}, {.parent = "Picture2"}},
        {"Command5", Kind::Button, "关闭", {3000, 4590, 1100, 375}, {.parent = "Picture2"}},

        {"Picture8", Kind::Panel, "", {0, 0, 5400, 600}, {.hidden = true, .border = true}},
        {"Label5", Kind::Label, "正在加载税控项目，请稍等......", {240, 150, 4920, 300},
         {.parent = "Picture8", .styleSheet = "color: red;"}},
    });
    SetClientSize(this, 15360, 8715);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    Combo1 = Find<QComboBox>("Combo1");
    Text1 = Find<QLineEdit>("Text1");
    Text2 = Find<QLineEdit>("Text2");
    Text3 = Find<QLineEdit>("Text3");
    Command1 = Find<QPushButton>("Command1");
    Command2 = Find<QPushButton>("Command2");
    Command3 = Find<QPushButton>("Command3");
    Command7 = Find<QPushButton>("Command7");
    Command16 = Find<QPushButton>("Command16");
    Label2_0 = Find<QPushButton>("Label2(0)");
    Shape1_0 = Find<QFrame>("Shape1(0)");
    Picture1 = Find<QFrame>("Picture1");
    Picture2 = Find<QFrame>("Picture2");
    Picture5 = Find<QFrame>("Picture5");
    Picture6 = Find<QFrame>("Picture6");
    Picture7 = Find<QFrame>("Picture7");
    Picture8 = Find<QFrame>("Picture8");
    Label1_3 = Find<QLabel>("Label1(3)");
    Label1_14 = Find<QLabel>("Label1(14)");
    List1 = Find<QListWidget>("List1");
    TreeView1 = Find<TreeView>("TreeView1");
    TreeView2 = Find<TreeView>("TreeView2");
    StatusBar1 = Find<PanelStatusBar>("StatusBar1");
    // The numbers are those of the office shown.
    numbers_ = new InterfaceNumberPanel(this, [this] { return shownOffice_ < 0 ? QString() : offices_[shownOffice_].code; }, {.grid = grid_, .closeButton = true, .officeGone = [this] { ReadOfficesAgain(); }});
    Label2_0->setCursor(Qt::PointingHandCursor);
    Label2_0->setFocusPolicy(Qt::NoFocus);

    ProgressBar1 = new QProgressBar(Picture7);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Place(ProgressBar1, {2880, 180, 10800, 255});
    ProgressBar1->hide();

    SetUpGrid();
    editor_ = new InvoicingCellEditor(grid_, Text1, Command3,
                                      {.first = kSubject, .idColumn = kId, .picked = {kSubject, kSpecial, kConstraint, kZeroRate},
                                       .digits = kSkdh, .name = kSkxm, .rate = kRate, .lastMoving = kRate, .itemColumn = kItem});
    editor_->click = [this] { MSFlexGrid1_Click(); };
    // A cell changed: the office's stored settings are no longer what the grid shows, so
    // they cannot be applied to other offices from here until they are saved (or the
    // cells show them again).
    editor_->committed = [this] { Label2_0->setEnabled(shownOffice_ >= 0 && !EditedRecord::Of(grid_)->IsTyped(EditedRecord::kFirstPart)); };
    // What is typed for an office is asked about before another office replaces it: the
    // keys and the wheel of the office list are held meanwhile, a choice asks first.
    editor_->Watch(EditedRecord::Of(grid_));
    EditedRecord::Of(grid_)->Hold(Combo1);
    // A picker serves the cell of the editor: it closes when the editor goes.
    editor_->gone = [this] {
        Picture2->hide();
        Picture5->hide();
    };
    subjectPicker_ = new SubjectPickerPanel(Picture5, TreeView1, Find<QLineEdit>("Text6"), editor_, kSubject);
    // The entry chosen, by a click with any button or by the keys, is the one 确定 writes.
    TreeView2->SetFollower([this](QTreeWidgetItem* node) {
        if (node) Text2->setText(node->text(0));
    });

    errorBox = {ErrorStyle::Inline, kTitle, vbInformation};
    OnEvent(Combo1, &QComboBox::activated, errorBox, [this] { Combo1_Click(); });
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command13", [this] { CloseApplyPanel(); });
    OnClick("Image1", [this] { CloseApplyPanel(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command8", [this] { Text2->clear(); });
    OnClick("Command5", [this] { ClosePicker(Picture2); });
    OnClick("Image2", [this] { ClosePicker(Picture2); });
    OnClick("Command11", [this] { subjectPicker_->Confirm(); });
    OnClick("Command12", [this] { ClosePicker(Picture5); });
    OnClick("Image5", [this] { ClosePicker(Picture5); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command16", [this] { Command16_Click(); });
    OnClick("Label2(0)", [this] { Label2_Click(); });
    connect(Label2_0, &QPushButton::pressed, this, [this] { Shape1_0->setStyleSheet(QString::fromLatin1(kShapePressed)); });
    connect(Label2_0, &QPushButton::released, this, [this] { Shape1_0->setStyleSheet(QString::fromLatin1(kShapeStyle)); });
    Text3->installEventFilter(this);
}

void frm开票项目设置New::SetUpGrid() {
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeadersWithBlanks(kHeaders);
    grid_->setColWidth(kId, 0);
    for (int c = 0; c < kCols; ++c) {
        grid_->setFixedAlignment(c, flexAlignCenterCenter);
        grid_->setColAlignment(c, flexAlignLeftCenter);
    }
    grid_->setColAlignment(kNo, flexAlignCenterCenter);
    grid_->setColAlignment(kRate, flexAlignRightCenter);
    grid_->setRows(1);
}

void frm开票项目设置New::Form_Load() {
    OperatorStatusBar(StatusBar1, true);
    Text3->clear();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
        connect(sub, &QMdiSubWindow::aboutToActivate, sub, [sub] {
            if (!sub->isMaximized()) sub->showMaximized();
        });
    }
    if (!ReopenConnectionOrSay()) return;
    grid_->setRows(1);
    offices_ = LoadOffices();
    Combo1->clear();
    QStringList entries;
    entries.reserve(offices_.size());
    for (const Office& o : offices_) entries << OfficeEntry(o);
    Combo1->addItems(entries);
    Combo1->setCurrentIndex(-1);
    FillItems(LoadChargeItems(DefaultSubject::PostingSubject));
}

void frm开票项目设置New::FillItems(const QList<ChargeItem>& items) {
    itemCodes_.clear();
    defaultSubjects_.clear();
    grid_->setRedraw(false);
    grid_->setRows(1 + int(items.size()));
    WidestTexts widest(grid_->font(), kCols);
    itemCodes_.reserve(items.size());
    defaultSubjects_.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const ChargeItem& t = items[i];
        const int r = i + 1;
        const QString subject = t.subject.isEmpty() ? QString() : t.subject + QLatin1Char(' ') + t.subjectName;
        itemCodes_ << t.code;
        defaultSubjects_ << subject;
        const QString cells[] = {QString::number(r), t.code + QLatin1Char(' ') + t.name, t.displayName, subject};
        for (int c = 0; c < 4; ++c) {
            grid_->setTextMatrix(r, c, cells[c]);
            if (c != kSubject) widest.Offer(c, cells[c]);
        }
    }
    itemRows_ = IndexItems(itemCodes_);
    // Columns 0 to 2 grow to their widest text + 90 twips; 3 and 4 keep their widths.
    for (int c = 0; c < 3; ++c) {
        const int need = PxToTwips(widest.Pixels(c)) + 90;
        if (!items.isEmpty() && need > grid_->ColWidth(c)) grid_->setColWidth(c, need);
    }
    grid_->setRedraw(true);
}

void frm开票项目设置New::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    if (maximisedOnce_) return;
    maximisedOnce_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized()) sub->showMaximized();
}

void frm开票项目设置New::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    if (!grid_) return;
    const int w = width(), h = height();
    const int top = Picture6->height(), bottom = Picture7->height(), status = StatusBar1->height();
    Picture6->resize(w, top);
    StatusBar1->setGeometry(0, h - status, w, status);
    Picture7->setGeometry(0, h - status - bottom, w, bottom);
    if (h - top - bottom - status > 0) grid_->setGeometry(0, top, w, h - top - bottom - status);
    const int right = w - Command1->x() - Command2->width();
    if (right > 0) Command2->move(right, Command2->y());
    if (w - 2 * ProgressBar1->x() > 0) ProgressBar1->resize(w - 2 * ProgressBar1->x(), ProgressBar1->height());
}

bool frm开票项目设置New::eventFilter(QObject* watched, QEvent* event) {
    // A click into the keyword box starts a new search.
    if (watched == Text3 && event->type() == QEvent::MouseButtonPress) {
        Text3->clear();
        Command7->setText(kLocate);
        searching_ = false;
    }
    return Form::eventFilter(watched, event);
}

// ---- office choice ----

void frm开票项目设置New::Combo1_Click() {
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= offices_.size()) {
        Combo1->setCurrentIndex(shownOffice_);
        return;
    }
    ShowOffice(index);
}

// The office's settings are read first: an office that cannot be read leaves the office
// shown before, with what was typed for it, and Combo1 on it. What was typed is asked
// about before it is replaced (not after a save: ask is false).
bool frm开票项目设置New::ShowOffice(int index, bool ask) {
    QList<Setting> settings;
    {
        Hourglass hourglass;
        Picture8->move((width() - Picture8->width()) / 2, (height() - Picture8->height()) / 2);
        Picture8->show();
        Picture8->raise();
        // Painted at once, without running the events that wait: a choice made meanwhile
        // is handled after this one, so the grid always shows the office Combo1 shows.
        Picture8->repaint();
        const auto hideNotice = qScopeGuard([this] { Picture8->hide(); });
        settings = LoadSettings(offices_[index].code);
    }
    if (ask && !EditedRecord::Of(grid_)->MayDrop()) {
        Combo1->setCurrentIndex(shownOffice_);
        return false;
    }
    editor_->Hide();
    Picture1->hide();
    Picture2->hide();
    // The numbering panel shows the pair of the office it was filled for: it closes
    // rather than save that pair for another office.
    numbers_->Close();

    // Every item row gets its default subject and the office's setting, or empty cells
    // where the office has none. The rows stay as they are, so the cells are written
    // without redrawing each, and only the visible cells of columns 3 to 10 are redrawn,
    // once: the item columns, the grid's frame and its scroll bars do not change.
    const QList<int> filledBy = Match(itemRows_, settings);
    QList<Row> read;
    read.reserve(itemCodes_.size());
    FlexGridModel* cells = grid_->Model();
    const bool notified = cells->notify;
    cells->notify = false;
    const int items = int(itemCodes_.size());
    for (int i = 0; i < items; ++i) {
        const int r = i + 1;
        if (filledBy[i] < 0) {
            grid_->setTextMatrix(r, kSubject, defaultSubjects_[i]);
            for (int c = kSkdh; c <= kId; ++c) grid_->setTextMatrix(r, c, QString());
            read << BlankRow(i);
            continue;
        }
        const Setting& s = settings[filledBy[i]];
        read << Row{s.id, s.item, s.storedSubject, s.skdh, s.skxm, s.rate, s.special, s.constraintCode, s.zeroRate};
        grid_->setTextMatrix(r, kSubject, s.subject.isEmpty() ? defaultSubjects_[i] : s.subject + QLatin1Char(' ') + s.subjectName);
        grid_->setTextMatrix(r, kSkdh, s.skdh);
        grid_->setTextMatrix(r, kSkxm, s.skxm);
        grid_->setTextMatrix(r, kRate, s.rate);
        grid_->setTextMatrix(r, kSpecial, s.special);
        grid_->setTextMatrix(r, kConstraint, s.constraintCode);
        grid_->setTextMatrix(r, kZeroRate, s.zeroRate);
        grid_->setTextMatrix(r, kId, QString::number(s.id));
    }
    cells->notify = notified;
    QWidget* view = grid_->viewport();
    const int left = qMax(0, grid_->columnViewportPosition(kSubject));
    view->update(QRect(left, 0, view->width() - left, view->height()));
    shownOffice_ = index;
    readRows_ = read;
    shownRows_ = GridRows();
    Combo1->setCurrentIndex(index);
    EditedRecord::Of(grid_)->ClearTyped();
    Command1->setEnabled(true);
    Command16->setEnabled(true);
    grid_->setEnabled(true);
    Label2_0->setEnabled(true);

    FillApplyList(index);
    return true;
}

void frm开票项目设置New::FillApplyList(int chosen) {
    // The line of office i in a list that leaves office `left` out.
    const auto line = [](int i, int left) { return i < left ? i : i - 1; };
    // The chosen office is left out by its code: another row of the office table under
    // the same code is the same office, and is not offered either.
    const QString source = offices_.value(chosen).code;
    const auto same = [&](int i) { return i == chosen || offices_[i].code == source; };
    bool shared = false;
    for (int i = 0; i < offices_.size() && !shared; ++i) shared = i != chosen && same(i);
    if (shared || listedFor_ < 0 || List1->count() != offices_.size() - 1) {
        // The other offices, unticked, go into the list in one step; the list lies
        // hidden with its panel, so its new lines are given their codes and tick boxes
        // without telling it line by line.
        List1->clear();
        QStringList others;
        others.reserve(offices_.size());
        for (int i = 0; i < offices_.size(); ++i)
            if (!same(i)) others << OfficeEntry(offices_[i]);
        List1->addItems(others);
        const QSignalBlocker quiet(List1->model());
        for (int i = 0, n = 0; i < offices_.size(); ++i) {
            if (same(i)) continue;
            QListWidgetItem* item = List1->item(n++);
            item->setData(Qt::UserRole, offices_[i].code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        // A list that leaves out more than one line is filled anew for the next office.
        listedFor_ = shared ? -1 : chosen;
        return;
    }
    // The list already holds every office but the one chosen before: that office's
    // line is given back (the chosen office's line turned into it) and every tick is
    // taken off, so the list reads as if it had been filled anew.
    if (chosen != listedFor_) {
        QListWidgetItem* item = List1->takeItem(line(chosen, listedFor_));
        const Office& back = offices_[listedFor_];
        item->setText(OfficeEntry(back));
        item->setData(Qt::UserRole, back.code);
        item->setCheckState(Qt::Unchecked);
        List1->insertItem(line(listedFor_, chosen), item);
        listedFor_ = chosen;
    }
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* item = List1->item(i);
        if (item->checkState() != Qt::Unchecked) item->setCheckState(Qt::Unchecked);
    }
    List1->setCurrentItem(nullptr);
    List1->scrollToTop();
}

// ---- editing ----

void frm开票项目设置New::MSFlexGrid1_Click() {
    editor_->Hide();
    Picture2->hide();
    Picture5->hide();
    if (grid_->Rows() <= grid_->FixedRows()) return;
    if (Combo1->currentIndex() < 0) {
        MsgBox(QStringLiteral("请选择管理处！"), vbInformation, kTitle);
        Combo1->setFocus();
        return;
    }
    const int col = editor_->Open();
    if (col >= 0 && editor_->IsPicked(col)) Label1_14->setText(QStringLiteral("选择") + grid_->TextMatrix(0, col));
}

// Opens the picker of the cell the button lies on.
void frm开票项目设置New::Command3_Click() {
    const FlexGrid::Cell at = editor_->Cell();
    if (at.col == kSubject) subjectPicker_->Toggle();
    else if (at.col >= kSpecial && at.col <= kZeroRate) OpenListPicker(at);
}

void frm开票项目设置New::OpenListPicker(FlexGrid::Cell at) {
    const int col = at.col;
    listColumn_ = col;
    Label1_3->setText(col == kSpecial ? kSpecialTitle
                      : col == kConstraint ? QStringLiteral("选择特定约束类型代码")
                                           : QStringLiteral("选择") + grid_->TextMatrix(0, kZeroRate));
    TreeView2->hide();
    TreeView2->ClearNodes();
    const QStringList entries = ListEntries(col);
    for (int i = 0; i < entries.size(); ++i) TreeView2->AddNode(nullptr, QStringLiteral("L%1").arg(i), entries[i], QStringLiteral("1"));
    TreeView2->show();
    PlaceBesideCell(Picture2, grid_, at);
    Picture2->setVisible(!Picture2->isVisible());
    Picture2->raise();
    const QString cell = grid_->TextMatrix(at.row, col);
    if (col == kSpecial) {
        Text2->setText(cell);
        if (!cell.isEmpty()) SelectFirstNode(TreeView2, [&](const QString& t) { return t == cell; });
    } else {
        Text2->clear();
        if (!cell.isEmpty())
            if (QTreeWidgetItem* node = SelectFirstNode(TreeView2, [&](const QString& t) { return t.left(2) == cell; }))
                Text2->setText(node->text(0));
    }
}

// The choice goes into the cell the picker was opened for, through the editor.
void frm开票项目设置New::Command6_Click() {
    const FlexGrid::Cell at = editor_->Cell();
    if (!at.IsValid()) {
        Picture2->hide();
        return;
    }
    const int row = at.row, col = at.col;
    if (col == kSpecial || col == kConstraint) {
        for (const auto& [needed, message] : {std::pair{int(kSkdh), "请先输入“税控盘对应项目编号”！"},
                                              std::pair{int(kSkxm), "请先输入“税控盘对应项目名称”！"}}) {
            if (!grid_->TextMatrix(row, needed).trimmed().isEmpty()) continue;
            MsgBox(QString::fromUtf8(message), vbInformation, kTitle);
            Command3->hide();
            Picture2->hide();
            grid_->setRow(row);
            grid_->setCol(needed);
            MSFlexGrid1_Click();
            return;
        }
    }
    const QString chosen = Text2->text();
    editor_->CommitText(listColumn_ == kSpecial ? chosen : chosen.left(2));
    Picture2->hide();
}

void frm开票项目设置New::ClosePicker(QWidget* panel) {
    panel->hide();
    editor_->Hide();
}

// ---- saving and applying ----

QList<Row> frm开票项目设置New::GridRows() const {
    QList<Row> rows;
    rows.reserve(itemCodes_.size());
    for (int i = 0; i < itemCodes_.size(); ++i) {
        const int r = i + 1;
        Row row;
        row.id = grid_->TextMatrix(r, kId).toLongLong();
        row.item = itemCodes_[i];
        row.subject = CodeOf(grid_->TextMatrix(r, kSubject));
        row.skdh = grid_->TextMatrix(r, kSkdh);
        row.skxm = grid_->TextMatrix(r, kSkxm);
        row.rate = grid_->TextMatrix(r, kRate);
        row.special = grid_->TextMatrix(r, kSpecial);
        row.constraintCode = grid_->TextMatrix(r, kConstraint);
        row.zeroRate = grid_->TextMatrix(r, kZeroRate);
        rows << row;
    }
    return rows;
}

Row frm开票项目设置New::BlankRow(int index) const {
    Row row;
    row.item = itemCodes_.value(index);
    row.subject = CodeOf(defaultSubjects_.value(index));
    return row;
}

void frm开票项目设置New::ReadOfficesAgain() {
    const QList<Office> offices = LoadOffices();
    offices_ = offices;
    QStringList entries;
    for (const Office& o : offices_) entries << OfficeEntry(o);
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        Combo1->addItems(entries);
        Combo1->setCurrentIndex(-1);
    }
    shownOffice_ = -1;
    listedFor_ = -1;
    readRows_.clear();
    shownRows_.clear();
    Command1->setEnabled(false);
    Label2_0->setEnabled(false);
}

QString frm开票项目设置New::OfficeName() const { return Combo1->currentText().split(QLatin1Char(' ')).value(1); }

void frm开票项目设置New::Command1_Click() {
    if (MsgBox(QStringLiteral("您确定要保存当前设置吗？"), vbQuestion | vbYesNo, kTitle) != vbYes) return;
    if (shownOffice_ < 0) return;
    const QList<Row> rows = GridRows();
    const int bad = FirstIncompleteRow(rows);
    if (bad >= 0) {
        MsgBox(QStringLiteral("第%1行，数据不完整，请核对！").arg(bad + 1), vbInformation, kTitle);
        return;
    }
    // Only the rows the user changed go to the save, and of them only the cells the user
    // changed are written, over what the window read.
    const auto readRow = [this](int i) { return i < readRows_.size() ? readRows_[i] : BlankRow(i); };
    const auto shownRow = [this](int i) { return i < shownRows_.size() ? shownRows_[i] : BlankRow(i); };
    QList<Edit> edits;
    for (int i = 0; i < rows.size(); ++i) {
        const Row shown = shownRow(i);
        if (!Edited(shown, rows[i])) continue;
        const Row read = readRow(i);
        edits << Edit{i, read, Changed(read, shown, rows[i])};
    }
    const SaveCounts counts = SaveSettings(offices_[shownOffice_].code, edits);
    switch (counts.outcome) {
    case SaveOutcome::Saved: break;
    case SaveOutcome::ChangedMeanwhile: SayChangedMeanwhile(kTitle); return;
    case SaveOutcome::SettingGone: {
        // Deleted meanwhile: said, and the row stays as typed; a further save adds it as
        // the grid shows it.
        MsgBox(QStringLiteral("第%1行的税控项目设置已不存在，本次保存没有执行！").arg(counts.row + 1), vbInformation, kTitle);
        grid_->setTextMatrix(counts.row + 1, kId, QString());
        readRows_[counts.row] = shownRows_[counts.row] = BlankRow(counts.row);
        return;
    }
    case SaveOutcome::ItemGone:
        MsgBox(QStringLiteral("第%1行的收费项目已不存在，本次保存没有执行！").arg(counts.row + 1), vbInformation, kTitle);
        return;
    case SaveOutcome::SubjectGone:
        // Ended or deleted by another meanwhile: nothing written, the row stays as typed.
        MsgBox(QStringLiteral("第%1行的应税科目已不存在，本次保存没有执行！").arg(counts.row + 1), vbInformation, kTitle);
        return;
    case SaveOutcome::OfficeGone:
        MsgBox(QStringLiteral("该管理处已不存在！"), vbInformation, kTitle);
        ReadOfficesAgain();
        return;
    }
    // The rows written are the stored rows from now on, also when they cannot be read
    // again (a further save then changes them rather than adding them once more).
    // The rows the user left alone show what was read as before.
    for (int k = 0; k < counts.ids.size() && k < edits.size(); ++k) {
        const int i = edits[k].row;
        const qint64 id = counts.ids[k];
        grid_->setTextMatrix(i + 1, kId, id == 0 ? QString() : QString::number(id));
        if (i >= readRows_.size() || i >= shownRows_.size()) continue;
        if (id == 0) {
            readRows_[i] = shownRows_[i] = BlankRow(i);
        } else {
            readRows_[i] = edits[k].now;
            readRows_[i].id = id;
            shownRows_[i] = rows[i];
            shownRows_[i].id = id;
        }
    }
    // What is stored is what the grid shows from now on. A row the save skipped stores
    // nothing: what was typed into it (a subject or a flag picked) stays on show, typed.
    const InvoicingCellEditor::RowTexts skipped = SkippedTyped(rows);
    editor_->Saved(skipped, [this](int r) { return StoredTexts(r); });
    Label2_0->setEnabled(true);
    const QString saved = QStringLiteral("管理处【%1】的税控项目设置保存成功！").arg(OfficeName());
    if (GuardedAfterWrite(errorBox, saved, [&] {
            ShowOffice(shownOffice_, false);
            editor_->WriteForUser(skipped);
        }))
        MsgBox(saved, vbInformation, kTitle);
}

// The editable cells of a row without a stored setting: the item's default subject.
QStringList frm开票项目设置New::StoredTexts(int row) const {
    QStringList texts(kId - kSubject);
    texts[0] = defaultSubjects_.value(row - 1);
    return texts;
}

// The rows a save skips (no item number and no stored row) that show something typed.
InvoicingCellEditor::RowTexts frm开票项目设置New::SkippedTyped(const QList<Row>& rows) const {
    QList<int> skipped;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == 0 && rows[i].skdh.isEmpty()) skipped << i + 1;
    return editor_->RowsNotShowing(skipped, [this](int r) { return StoredTexts(r); });
}

void frm开票项目设置New::Label2_Click() {
    Picture2->hide();
    Picture5->hide();
    editor_->Hide();
    grid_->setEnabled(false);
    const QPoint at = Shape1_0->mapTo(this, QPoint(0, Shape1_0->height() + TwipsToPx(90)));
    Picture1->move(at);
    Picture1->show();
    Picture1->raise();
}

void frm开票项目设置New::CloseApplyPanel() {
    Picture1->hide();
    grid_->setEnabled(true);
}

void frm开票项目设置New::Command4_Click() {
    if (shownOffice_ < 0) return;
    const QStringList targets = TickedCodes(List1);
    if (targets.isEmpty()) {
        MsgBox(QStringLiteral("您没有选择要应用的项目，请选择项目后再应用"), vbOKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("一旦应用到所选项目，将会覆盖所选项目原有设置\r\n是否要继续应用？"), vbYesNo) != vbYes) return;
    // What the grid shows of the office's stored settings is copied, only while it is
    // what is stored.
    const ApplyOutcome outcome = ApplyToOffices(offices_[shownOffice_].code, readRows_, GridRows(), targets);
    if (outcome.sourceChanged) {
        // Another changed the office's settings since they were shown: nothing applied;
        // the office is shown as stored now, to be applied again from there.
        MsgBox(QStringLiteral("管理处【%1】的税控项目设置已被其他用户修改，没有应用到所选的管理处！").arg(OfficeName()),
               vbInformation, kTitle);
        ShowOffice(shownOffice_, false);
        return;
    }
    if (!outcome.gone.isEmpty()) {
        // Deleted meanwhile: nothing was applied to any office; the panel stays open on
        // the offices stored now.
        const QSet<QString> gone(outcome.gone.cbegin(), outcome.gone.cend());
        QStringList names;
        for (int i = 0; i < List1->count(); ++i)
            if (gone.contains(List1->item(i)->data(Qt::UserRole).toString())) names << List1->item(i)->text();
        MsgBox(QStringLiteral("管理处【%1】已不存在，税控项目设置没有应用到所选的管理处！").arg(names.join(QStringLiteral("、"))),
               vbInformation, kTitle);
        ReadApplyListAgain();
        return;
    }
    if (!outcome.subjectsGone.isEmpty()) {
        // A subject copied was ended or deleted meanwhile: nothing applied.
        MsgBox(QStringLiteral("应税科目【%1】已不存在，没有应用到所选项目！").arg(outcome.subjectsGone.join(QStringLiteral("、"))), vbInformation, kTitle);
        return;
    }
    if (outcome.replaced == 0)
        MsgBox(QStringLiteral("管理处【%1】没有已保存的税控项目设置，所选的管理处未作更改！").arg(OfficeName()), vbInformation, kTitle);
    else
        MsgBox(QStringLiteral("税控项目设置已应用到所选的管理处！"), vbInformation, kTitle);
    CloseApplyPanel();
}

void frm开票项目设置New::ReadApplyListAgain() {
    const QList<Office> offices = LoadOffices();
    const QString shownCode = shownOffice_ < 0 ? QString() : offices_[shownOffice_].code;
    int shown = -1;
    for (int i = 0; i < offices.size(); ++i)
        if (offices[i].code == shownCode) shown = i;
    if (shown < 0) {
        // The office shown has gone too: no office is chosen any more.
        CloseApplyPanel();
        ReadOfficesAgain();
        return;
    }
    const QStringList ticked = TickedCodes(List1);
    offices_ = offices;
    QStringList entries;
    for (const Office& o : offices_) entries << OfficeEntry(o);
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        Combo1->addItems(entries);
        Combo1->setCurrentIndex(shown);
    }
    shownOffice_ = shown;
    listedFor_ = -1;
    FillApplyList(shown);
    TickCodes(List1, ticked);
}

// ---- search ----

void frm开票项目设置New::Command7_Click() {
    const QString keyword = Text3->text();
    if (keyword.isEmpty()) {
        MsgBox(QStringLiteral("请输入项目关键字！"), vbInformation, kTitle);
        Text3->setFocus();
        return;
    }
    if (!searching_) {
        searching_ = true;
        searchFrom_ = 0;
        Command7->setText(QStringLiteral("下一个"));
    }
    for (int i = searchFrom_; i < Combo1->count(); ++i) {
        if (!Combo1->itemText(i).contains(keyword, Qt::CaseSensitive)) continue;
        // An office not shown (the question declined, or its read failed) is found again
        // by the next press.
        searchFrom_ = i;
        if (ShowOffice(i)) searchFrom_ = i + 1;
        return;
    }
    searching_ = false;
    Command7->setText(kLocate);
    MsgBox(QStringLiteral("定位结束！"), vbInformation, kTitle);
}

// ---- interface-file numbering ----

void frm开票项目设置New::获取编号() { Guard([this] { numbers_->Load(); }); }

// ---- export ----

namespace {
constexpr qint64 kProgressMoveMs = 40;

// The office box's name part: the text after its first blank (the whole text without one).
QString NameOf(const QString& officeEntry) {
    const qsizetype blank = officeEntry.indexOf(QLatin1Char(' '));
    return blank < 0 ? officeEntry : officeEntry.mid(blank + 1);
}
}

void frm开票项目设置New::Command16_Click() {
    if (grid_->Rows() <= grid_->FixedRows()) return;
    const QString office = NameOf(Combo1->currentText());
    const QList<QPushButton*> buttons = {Command1, Command2, Command16};
    for (QPushButton* b : buttons) b->hide();
    const auto showButtons = qScopeGuard([&] {
        for (QPushButton* b : buttons) b->show();
    });
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = FileDialogs::GetSaveFileName(this, QString(), QDir(folder).filePath(QStringLiteral("税控项目设置表_") + office),
                                                        QStringLiteral("电子表 (*.xls *.xlsx)"));
    if (chosen.isEmpty()) {
        MsgBox(QStringLiteral("您取消了导出操作！"), vbInformation, kTitle);
        return;
    }
    ExportItems(chosen, office);
}

void frm开票项目设置New::ExportItems(const QString& chosenPath, const QString& office) {
    Xlsx::Report report;
    report.sheetName = QStringLiteral("税控项目设置报表");
    report.title = QStringLiteral("税控项目设置表");
    report.fixedLine = QStringLiteral(" 管理处：") + office;
    report.borders = true;
    // Every column but the hidden row key; codes stay text, column 7 a whole number.
    const int n = grid_->Cols() - 1;
    for (int c = 0; c < n; ++c) {
        const Xlsx::ReportColumn::Kind kind = (c == kSubject || c == kSkdh || c == kSkxm) ? Xlsx::ReportColumn::Text
                                              : c == kSpecial                             ? Xlsx::ReportColumn::WholeNumber
                                                                                          : Xlsx::ReportColumn::AsTyped;
        report.columns.append({grid_->TextMatrix(0, c), grid_->ColWidth(c), kind});
    }

    const int rows = grid_->Rows();
    ProgressBar1->setRange(0, rows);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const auto hideProgress = qScopeGuard([this] { ProgressBar1->hide(); });
    // Painted at once; the events that wait run after the export, on the grid it wrote.
    ProgressBar1->repaint();
    // The lines are read from the grid as they are written, the bar advancing with them.
    // Each move paints the bar at once, so it moves at most once every 40 ms (more often
    // would not be seen) and at the last line.
    const int fixed = grid_->FixedRows();
    QElapsedTimer sinceMove;
    sinceMove.start();
    report.rowCount = rows - fixed;
    report.row = [this, n, fixed, rows, &sinceMove](int i) {
        const int r = fixed + i;
        if (r == rows - 1 || sinceMove.elapsed() >= kProgressMoveMs) {
            ProgressBar1->setValue(r);
            sinceMove.restart();
        }
        QStringList line;
        line.reserve(n);
        for (int c = 0; c < n; ++c) line << grid_->TextMatrix(r, c);
        return line;
    };

    Xlsx::ReportFailure failure;
    {
        Hourglass wait;
        failure = Xlsx::WriteReport(Xlsx::ReportPath(chosenPath), report);
    }
    if (failure) {
        MsgBox(QStringLiteral("错误码: ") + QString::number(failure.number) + QStringLiteral(" 错误描述: ") + failure.description,
               vbInformation, kTitle);
        return;
    }
    MsgBox(QStringLiteral("税控项目设置表导出成功！"), vbInformation, kTitle);
}
