#include "invoicing/frm开票部门对应开票终端设置.h"

#include "common/EditedRecord.h"
#include "common/DeptPostTree.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"
#include "invoicing/TerminalData.h"
#include "organisation/OrganisationData.h"
#include "xlsx/XlsxReport.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

REGISTER_SCREEN(frm开票部门对应开票终端设置, ScreenKind::Separate);

namespace {
constexpr int kWidth = 10320, kHeight = 6300;
const QColor kHighlight(0, 192, 192);
const QString kTitle = QStringLiteral("系统提示");
const QString kGrey = QStringLiteral("background-color: rgb(224, 224, 224);");
}

frm开票部门对应开票终端设置::frm开票部门对应开票终端设置() {
    setWindowTitle(QStringLiteral("开票部门对应开票终端设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    errorBox = {ErrorStyle::Labelled, kTitle};
    SetClientSize(this, kWidth, kHeight, true);
    Build(this, {
        {"Label1", Kind::Label, "请选择开票部门", {60, 90, 3600, 270}},
        {"TreeView1", Kind::Tree, "", {60, 390, 3600, 5760}},
        {"Frame1", Kind::Frame, "部门对应开票终端信息", {3780, 60, 6480, 5460}},
        {"Label2(0)", Kind::Label, "开票部门代码", {120, 390, 1380, 270}, {.parent = "Frame1"}},
        {"Text2(0)", Kind::Text, "", {1560, 360, 4740, 330}, {.parent = "Frame1", .readOnly = true, .styleSheet = kGrey}},
        {"Label2(1)", Kind::Label, "开票部门名称", {120, 810, 1380, 270}, {.parent = "Frame1"}},
        {"Text2(1)", Kind::Text, "", {1560, 780, 4740, 330}, {.parent = "Frame1", .readOnly = true, .styleSheet = kGrey}},
        {"Label2(2)", Kind::Label, "管理处代码", {120, 1230, 1380, 270}, {.parent = "Frame1"}},
        {"Text2(2)", Kind::Text, "", {1560, 1200, 4740, 330}, {.parent = "Frame1", .readOnly = true, .styleSheet = kGrey}},
        {"Label2(3)", Kind::Label, "管理处名称", {120, 1650, 1380, 270}, {.parent = "Frame1"}},
        {"Text2(3)", Kind::Text, "", {1560, 1620, 4740, 330}, {.parent = "Frame1", .readOnly = true, .styleSheet = kGrey}},
        {"Line1", Kind::Line, "", {120, 2100, 6240, 30}, {.parent = "Frame1"}},
        {"Label3", Kind::Label, "输入以下开票终端信息", {120, 2220, 6180, 270},
         {.parent = "Frame1", .bold = true, .styleSheet = QStringLiteral("color: rgb(0, 0, 192);")}},
        {"Label1(0)", Kind::Label, "纸质票终端代码", {120, 2640, 1380, 270}, {.parent = "Frame1"}},
        {"Text1(0)", Kind::Text, "", {1560, 2610, 1560, 330}, {.parent = "Frame1"}},
        {"Label1(6)", Kind::Label, "电子票终端代码", {3240, 2640, 1380, 270}, {.parent = "Frame1"}},
        {"Text1(6)", Kind::Text, "", {4680, 2610, 1620, 330}, {.parent = "Frame1"}},
        {"Label1(1)", Kind::Label, "部门机构代码", {120, 3060, 1380, 270}, {.parent = "Frame1"}},
        {"Text1(1)", Kind::Text, "", {1560, 3030, 4740, 330}, {.parent = "Frame1"}},
        {"Label1(2)", Kind::Label, "部门机构名称", {120, 3480, 1380, 270}, {.parent = "Frame1"}},
        {"Text1(2)", Kind::Text, "", {1560, 3450, 4740, 330}, {.parent = "Frame1"}},
        {"Label1(3)", Kind::Label, "开户行及账号", {120, 3900, 1380, 270}, {.parent = "Frame1"}},
        {"Text1(3)", Kind::Text, "", {1560, 3870, 4740, 330}, {.parent = "Frame1"}},
        {"Label1(4)", Kind::Label, "营业地址电话", {120, 4320, 1380, 270}, {.parent = "Frame1"}},
        {"Text1(4)", Kind::Text, "", {1560, 4290, 4740, 330}, {.parent = "Frame1"}},
        {"Label1(5)", Kind::Label, "开票终端地点", {120, 4740, 1380, 270}, {.parent = "Frame1"}},
        {"Text1(5)", Kind::Text, "", {1560, 4710, 4740, 330}, {.parent = "Frame1"}},
        {"Command1", Kind::Button, "保存", {5700, 5700, 1020, 420}},
        {"Command3", Kind::Button, "删除", {6840, 5700, 1020, 420}},
        {"Command4", Kind::Button, "开票终端表", {7980, 5700, 1140, 420}},
        {"Command2", Kind::Button, "退出", {9240, 5700, 1020, 420}},
        // The list panel, laid over the whole screen when shown.
        {"Picture1", Kind::Panel, "", {60, 100, kWidth - 120, kHeight - 200}, {.hidden = true, .border = true}},
        {"Label5", Kind::Label, "开票部门对应开票终端代码表", {0, 90, 3600, 300},
         {.parent = "Picture1", .styleSheet = QStringLiteral("color: rgb(128, 0, 0);")}},
        {"MSFlexGrid1", Kind::Grid, "", {60, 435, 6000, 3000}, {.parent = "Picture1"}},
        {"Picture2", Kind::Panel, "", {0, 0, 6000, 600}, {.parent = "Picture1"}},
        {"Command5", Kind::Button, "导出Excel", {240, 90, 1200, 420}, {.parent = "Picture2"}},
        {"Command6", Kind::Button, "关闭", {0, 90, 1200, 420}, {.parent = "Picture2"}},
    });
    for (int i = 0; i < 7; ++i) text1_[i] = Find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
    for (int i = 0; i < 4; ++i) text2_[i] = Find<QLineEdit>(QStringLiteral("Text2(%1)").arg(i));
    tree_ = Find<TreeView>("TreeView1");
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    auto* title = Find<QLabel>("Label5");
    QFont titleFont(QStringLiteral("微软雅黑"));
    titleFont.setPointSizeF(10.5);
    title->setFont(titleFont);
    title->adjustSize();

    // Images: 1 a top-level department, 2 a department below another.
    tree_->SetImage(QStringLiteral("1"), style()->standardIcon(QStyle::SP_DirHomeIcon));
    tree_->SetImage(QStringLiteral("2"), style()->standardIcon(QStyle::SP_DirIcon));
    deptTree_ = new DeptPostTree(tree_);
    deptTree_->options.superiorRule = DeptPostTree::OpenSuperior;
    deptTree_->options.order = DeptPostTree::ByCodeLength;
    deptTree_->options.cleanNames = true;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 2;
    deptTree_->options.expandFirstNode = true;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    // The departments below a node are made when it is first opened (or one of them is
    // looked up by its code).
    deptTree_->options.deferSubtrees = true;
    // The department chosen in the tree (a click with any button, the department shown
    // read afresh, or a key) is shown in the boxes, so that 保存 and 删除 act on the one
    // highlighted; while something is typed the tree asks first.
    tree_->SetFollower([this](QTreeWidgetItem* node) { Guard([this, node] { ShowNode(node); }); });
    // What is typed into the terminal's boxes stays there until it is saved or another
    // department is clicked: the keys in the tree are held meanwhile.
    EditedRecord::Of(tree_)->Watch(QList<QWidget*>(std::begin(text1_), std::end(text1_)));

    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Find<QWidget>("Picture1")->hide(); });
    // Enter moves from each box to the next, down to the terminal's place.
    for (int i = 0; i < 5; ++i)
        connect(text1_[i], &QLineEdit::returnPressed, this, [this, i] { text1_[i + 1]->setFocus(); });
}

void frm开票部门对应开票终端设置::Form_Load() {
    CentreOnDesktop(this);
    for (QLineEdit* t : text1_) t->clear();
    for (QLineEdit* t : text2_) t->clear();

    // The list: its header row alone, header cells centred, the last column hidden.
    grid_->SetHeaders({QStringLiteral("序"), QStringLiteral("开票部门"), QStringLiteral("纸票终端"), QStringLiteral("电票终端"),
                       QStringLiteral("机构代码"), QStringLiteral("机构名称"), QStringLiteral("开户行及账号"),
                       QStringLiteral("地址及电话"), QString()},
                      {450, 1800, 1100, 1100, 1300, 1800, 2400, 2400, 0});
    grid_->setRows(1);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    for (int c = 0; c < ColCount; ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);

    SetEnabled(this, {"Frame1", "Command1", "Command3"}, false);
    // Without its departments the screen does not open: one box says why.
    LoadDepartments();
    PlaceListPanel();
}

// Each time the window is shown, the tree shows the departments as stored then.
void frm开票部门对应开票终端设置::Form_Open() { RefreshDepartments(); }

// The department tree. With the special right "项目管理" (and after the master
// sign-in) every active department under its open superior link; without it only the
// session's own department.
void frm开票部门对应开票终端设置::LoadDepartments() {
    tree_->ClearNodes();
    bool right = Session::IsMasterUser();
    if (!right) {
        OrganisationData::LoadProjectAuditRight();
        right = ProjectAuditRight;
    }
    allDepartments_ = right;
}

void frm开票部门对应开票终端设置::RefreshDepartments() {
    if (allDepartments_) {
        // A read that fails is said in the screen's box, the tree as it was.
        deptTree_->Refresh();
    } else {
        const QList<TerminalData::Department> own = TerminalData::LoadOwnDepartment(CurrentDeptNo);
        QStringList texts, keys;
        for (const TerminalData::Department& d : own) {
            keys << DeptPostTree::DepartmentKey(d.code);
            texts << d.code + QLatin1Char(' ') + d.name;
        }
        QStringList shownTexts, shownKeys;
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
            shownKeys << TreeView::Key(tree_->topLevelItem(i));
            shownTexts << tree_->topLevelItem(i)->text(0);
        }
        if (texts != shownTexts || keys != shownKeys) {
            tree_->ClearNodes();
            for (int i = 0; i < keys.size(); ++i) tree_->Add(QString(), tvwLast, keys[i], texts[i], QStringLiteral("1"));
        }
    }
    if (deptCode_.isEmpty()) return;
    if (QTreeWidgetItem* node = tree_->Node(DeptPostTree::DepartmentKey(deptCode_))) {
        tree_->MoveEditedNode(node);
        Highlight(node);
    } else {
        highlighted_.clear();
    }
}

void frm开票部门对应开票终端设置::PlaceListPanel() {
    auto* panel = Find<QWidget>("Picture1");
    auto* strip = Find<QWidget>("Picture2");
    auto* title = Find<QLabel>("Label5");
    auto* exportButton = Find<QWidget>("Command5");
    auto* closeButton = Find<QWidget>("Command6");
    const int w = kWidth - 120, h = kHeight - 200;
    Place(panel, {60, 100, w, h});
    const int stripHeight = PxToTwips(strip->height());
    Place(strip, {0, h - stripHeight, w, stripHeight});
    const int margin = PxToTwips(exportButton->x());
    closeButton->move(TwipsToPx(w - margin) - closeButton->width(), exportButton->y());
    title->move((TwipsToPx(w) - title->width()) / 2, title->y());
    Place(grid_, {60, 435, w - 120, h - 435 - stripHeight});
    panel->hide();
}

void frm开票部门对应开票终端设置::Highlight(QTreeWidgetItem* node) {
    if (QTreeWidgetItem* old = tree_->Node(highlighted_)) old->setBackground(0, QBrush());
    highlighted_.clear();
    if (!node) return;
    node->setBackground(0, kHighlight);
    highlighted_ = TreeView::Key(node);
}

// A department: its name as stored, its office and its stored row are read first; a read
// that fails leaves the department shown before as it was, with what was typed for it. A
// department another ended or renamed since the tree was read brings the tree up to date
// first: one ended is said gone and not shown, one renamed is shown by its new name.
void frm开票部门对应开票终端设置::ShowNode(QTreeWidgetItem* node) {
    if (!node) return;
    const QString key = TreeView::Key(node);
    const QString code = DeptPostTree::Code(node);
    const QString shownName = DeptPostTree::Name(node);
    const std::optional<QString> name = TerminalData::LoadDepartmentName(code);
    const std::optional<TerminalData::Office> office = TerminalData::LoadOffice(code);
    const std::optional<TerminalData::Terminal> row = TerminalData::LoadTerminal(code);
    if (!name || *name != shownName) {
        RefreshDepartments();
        node = name ? tree_->Node(key) : nullptr;
        if (!node) {
            MsgBox(QStringLiteral("开票部门【") + shownName + QStringLiteral("】已不存在！"), vbInformation, kTitle);
            return;
        }
    }
    ShowDepartment(node, office, row);
    SayNoOffice();
}

// A department shown without an office says so (after a save or delete too, as the
// department is shown again).
void frm开票部门对应开票终端设置::SayNoOffice() {
    if (!office_)
        NoteOrMsgBox(QStringLiteral("开票部门【") + deptName_ + QStringLiteral("】没有设置对应的管理处！"), vbInformation, kTitle);
}

// Its number and name, its office's data as defaults, then its stored row.
void frm开票部门对应开票终端设置::ShowDepartment(QTreeWidgetItem* node, const std::optional<TerminalData::Office>& office,
                                                 const std::optional<TerminalData::Terminal>& row) {
    SetEnabled(this, {"Frame1", "Command1", "Command4"}, true);
    deptCode_ = DeptPostTree::Code(node);
    deptName_ = DeptPostTree::Name(node);
    office_ = office;
    rowId_ = row ? row->id : 0;
    tree_->SetEditedNode(node);
    for (QLineEdit* t : text2_) t->clear();
    for (QLineEdit* t : text1_) t->clear();
    text1_[1]->setReadOnly(true);
    text2_[0]->setText(deptCode_);
    text2_[1]->setText(deptName_);
    text1_[2]->setText(deptName_);
    if (office) {
        text2_[2]->setText(office->code);
        text2_[3]->setText(office->name);
        text1_[1]->setText(office->orgCode);
        text1_[3]->setText(office->bank);
        text1_[4]->setText(office->address);
    }
    if (row) {
        text1_[0]->setText(row->paperCode);
        text1_[1]->setText(row->orgCode);
        if (!row->orgName.isNull()) text1_[2]->setText(row->orgName);
        if (!row->bank.isNull()) text1_[3]->setText(row->bank);
        if (!row->address.isNull()) text1_[4]->setText(row->address);
        text1_[5]->setText(row->place);
        text1_[6]->setText(row->einvoiceCode);
    }
    read_ = row.value_or(TerminalData::Terminal{});
    shownTexts_.clear();
    for (QLineEdit* t : text1_) shownTexts_ << t->text();
    Find<QWidget>("Command3")->setEnabled(rowId_ != 0);
    Highlight(node);
}

void frm开票部门对应开票终端设置::ReadAgainKeepingTyped() {
    const std::optional<TerminalData::Office> office = TerminalData::LoadOffice(deptCode_);
    const std::optional<TerminalData::Terminal> row = TerminalData::LoadTerminal(deptCode_);
    office_ = office;
    text2_[2]->setText(office ? office->code : QString());
    text2_[3]->setText(office ? office->name : QString());
    // A row gone meanwhile: the next save adds the department's row anew, as typed. A row
    // still stored keeps what was read of it, so that a field another changed is not
    // written over before the department is shown again.
    if (!row) {
        rowId_ = 0;
        read_ = TerminalData::Terminal{};
    } else if (row->id != rowId_) {
        rowId_ = row->id;
        read_ = *row;
    }
    Find<QWidget>("Command3")->setEnabled(rowId_ != 0);
}

bool frm开票部门对应开票终端设置::ShowAgain(const QString& written) {
    return GuardedAfterWrite(errorBox, written, [&] {
        // The department by its name as stored, which the save wrote.
        RefreshDepartments();
        QTreeWidgetItem* node = tree_->Node(DeptPostTree::DepartmentKey(deptCode_));
        if (!node) return;
        const std::optional<TerminalData::Office> office = TerminalData::LoadOffice(deptCode_);
        const std::optional<TerminalData::Terminal> row = TerminalData::LoadTerminal(deptCode_);
        ShowDepartment(node, office, row);
    });
}

void frm开票部门对应开票终端设置::Refuse(const QString& message, QLineEdit* box) {
    MsgBox(message, vbInformation, kTitle);
    box->setFocus();
}

// 保存: the department shown, its row when it has one.
void frm开票部门对应开票终端设置::Command1_Click() {
    if (deptCode_.isEmpty()) return;
    const auto blank = [](const QLineEdit* t) { return t->text().trimmed().isEmpty(); };
    if (blank(text1_[0]) && blank(text1_[6]))
        return Refuse(QStringLiteral("纸质票票终端代码和电子票终端代码不能同时为空！"), text1_[0]);
    if (blank(text1_[2])) return Refuse(QStringLiteral("部门机构名称不能为空！"), text1_[2]);
    if (blank(text1_[3])) return Refuse(QStringLiteral("开户行及账号不能为空！"), text1_[3]);
    if (blank(text1_[4])) return Refuse(QStringLiteral("营业地址及电话不能为空！"), text1_[4]);

    TerminalData::Terminal t;
    t.id = rowId_;
    t.deptCode = deptCode_;
    t.deptName = deptName_;
    t.officeCode = office_ ? office_->code : QString::fromLatin1("");  // no office: an empty code, not Null
    t.officeName = office_ ? office_->name : QString::fromLatin1("");
    QString TerminalData::Terminal::*const boxes[] = {&TerminalData::Terminal::paperCode, &TerminalData::Terminal::orgCode,
                                                      &TerminalData::Terminal::orgName,   &TerminalData::Terminal::bank,
                                                      &TerminalData::Terminal::address,   &TerminalData::Terminal::place,
                                                      &TerminalData::Terminal::einvoiceCode};
    const auto untouched = [this](int i) { return text1_[i]->text() == shownTexts_.value(i); };
    for (int i = 0; i < 7; ++i) {
        // A stored row keeps what the user left as shown; a new row takes every box.
        t.*boxes[i] = rowId_ != 0 && untouched(i) ? read_.*boxes[i] : text1_[i]->text();
    }
    // The office gets the address and the bank text the user typed for it.
    std::optional<TerminalData::Office> officeNow = office_;
    if (officeNow && !untouched(3)) officeNow->bankColumn = text1_[3]->text();
    if (officeNow && !untouched(4)) officeNow->address = text1_[4]->text();
    const QString paper = text1_[0]->text().trimmed();
    TerminalData::Terminal read = read_;
    read.id = rowId_;
    const TerminalData::SaveOutcome out = TerminalData::SaveTerminal(read, t, office_, officeNow);
    switch (out.result) {
    case TerminalData::SaveResult::CodeExists:
        return Refuse(QStringLiteral("输入的纸质票终端代码【") + paper + QStringLiteral("】已经存在，请重新输入！"), text1_[0]);
    case TerminalData::SaveResult::CodeUsedBy:
        return Refuse(QStringLiteral("开票终端代码【") + paper + QStringLiteral("】被部门【") + out.usedBy +
                          QStringLiteral("】使用，请重新输入！"),
                      text1_[0]);
    case TerminalData::SaveResult::ChangedMeanwhile:
        // Nothing written; what is typed stays. Clicked again, the department shows what
        // is stored.
        SayChangedMeanwhile(kTitle);
        ReadAgainKeepingTyped();
        return;
    case TerminalData::SaveResult::RowGone:
        MsgBox(QStringLiteral("部门【") + deptName_ + QStringLiteral("】的开票终端信息已不存在！"), vbInformation, kTitle);
        ReadAgainKeepingTyped();
        return;
    case TerminalData::SaveResult::DepartmentGone:
        // Nothing written; what is typed stays, the tree shows the departments in use.
        MsgBox(QStringLiteral("开票部门【") + deptName_ + QStringLiteral("】已不存在！"), vbInformation, kTitle);
        RefreshDepartments();
        return;
    case TerminalData::SaveResult::OfficeGone:
        MsgBox(QStringLiteral("开票部门【") + deptName_ + QStringLiteral("】对应的管理处已不存在！"), vbInformation, kTitle);
        ReadAgainKeepingTyped();
        return;
    case TerminalData::SaveResult::Saved: break;
    }
    // Written: the row is the department's from now on, also when it cannot be read again
    // (the columns written only with a new row keep what was read of a stored one).
    const bool added = rowId_ == 0 || out.id != rowId_;
    const TerminalData::Terminal before = read_;
    rowId_ = out.id;
    read_ = t;
    read_.id = out.id;
    if (!added) {
        read_.deptCode = before.deptCode;
        read_.deptName = before.deptName;
        read_.officeCode = before.officeCode;
        read_.officeName = before.officeName;
    }
    // The office holds what was written into it from now on.
    const auto written = [](const QString& text) { return QString(text.trimmed()).remove(QStringLiteral("\r\n")); };
    if (office_ && !untouched(3)) office_->bankColumn = written(text1_[3]->text());
    if (office_ && !untouched(4)) office_->address = written(text1_[4]->text());
    shownTexts_.clear();
    for (QLineEdit* box : text1_) shownTexts_ << box->text();
    Find<QWidget>("Command3")->setEnabled(true);
    EditedRecord::Of(tree_)->ClearTyped();
    const QString saved = QStringLiteral("部门【") + deptName_ + QStringLiteral("】的开票终端信息保存成功！");
    if (ShowAgain(saved)) {
        MsgBox(saved, vbInformation, kTitle);
        SayNoOffice();
    }
}

// 删除: the department's row, only while it is the row the window read.
void frm开票部门对应开票终端设置::Command3_Click() {
    if (rowId_ == 0) return;
    const QString what = QStringLiteral("【") + deptName_ + QStringLiteral("】\r\n对应的开票终端代码【") +
                         text1_[0]->text() + QStringLiteral("】的信息");
    if (MsgBox(QStringLiteral("您确定要删除部门") + what + QStringLiteral("？"), vbQuestion + vbYesNo) != vbYes) return;
    TerminalData::Terminal read = read_;
    read.id = rowId_;
    const Sql::Update deleted = TerminalData::DeleteTerminal(read);
    if (deleted == Sql::Update::ChangedMeanwhile) {
        // Another changed the row since it was shown: nothing deleted; the department is
        // read again and shown as stored now.
        const std::optional<TerminalData::Office> office = TerminalData::LoadOffice(deptCode_);
        const std::optional<TerminalData::Terminal> row = TerminalData::LoadTerminal(deptCode_);
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbInformation, kTitle);
        if (QTreeWidgetItem* node = tree_->Node(DeptPostTree::DepartmentKey(deptCode_))) ShowDepartment(node, office, row);
        return;
    }
    // Gone: the department shows its office's defaults, without a row.
    rowId_ = 0;
    Find<QWidget>("Command3")->setEnabled(false);
    for (QLineEdit* t : text1_) t->clear();
    text1_[1]->setReadOnly(true);
    text1_[2]->setText(deptName_);
    if (office_) {
        text1_[1]->setText(office_->orgCode);
        text1_[3]->setText(office_->bank);
        text1_[4]->setText(office_->address);
    }
    EditedRecord::Of(tree_)->ClearTyped();
    const QString gone = QStringLiteral("部门") + what + QStringLiteral("已被删除！");
    // Deleted meanwhile by another (or deleted and stored anew): said, and the department
    // shown as stored now.
    const bool done = deleted == Sql::Update::Saved;
    const QString said = done ? gone : QStringLiteral("部门【") + deptName_ + QStringLiteral("】的开票终端信息已不存在！");
    if (ShowAgain(said)) {
        MsgBox(said, done ? vbOKOnly : vbInformation, done ? QString() : kTitle);
        SayNoOffice();
    }
}

// 开票终端表: the list of every row, laid over the screen.
void frm开票部门对应开票终端设置::Command4_Click() {
    // Read first: a list that cannot be read leaves the screen as it was.
    const QList<TerminalData::ListRow> rows = TerminalData::LoadList();
    auto* panel = Find<QWidget>("Picture1");
    panel->show();
    panel->raise();
    WidestTexts widest(font(), ColAddress + 1);
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TerminalData::ListRow& r = rows[i];
        const int row = i + 1;
        const QString texts[] = {QString::number(row), r.deptName, r.paperCode, r.einvoiceCode, r.orgCode, r.orgName, r.bank, r.address};
        for (int c = 0; c <= ColAddress; ++c) {
            grid_->setTextMatrix(row, c, texts[c]);
            widest.Offer(c, texts[c]);
        }
    }
    // Columns only widen, to the widest text they have shown.
    for (int c = 0; c <= ColAddress && !rows.isEmpty(); ++c) {
        const int needed = PxToTwips(widest.Pixels(c)) + 90;
        if (needed > grid_->ColWidth(c)) grid_->setColWidth(c, needed);
    }
    grid_->setRedraw(true);
}

// 导出Excel.
void frm开票部门对应开票终端设置::Command5_Click() {
    if (grid_->Rows() <= 1) return;
    auto* strip = Find<QWidget>("Picture2");
    strip->setEnabled(false);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chosen = FileDialogs::GetSaveFileName(this, QString(), QDir(folder).filePath(QStringLiteral("部门开票终端代码表")),
                                                        QStringLiteral("电子表 (*.xls *.xlsx)"));
    if (chosen.isEmpty()) {
        MsgBox(QStringLiteral("您取消了导出操作！"), vbInformation, kTitle);
        strip->setEnabled(true);
        return;
    }
    ExportTerminalTable(chosen);
    strip->setEnabled(true);
}

void frm开票部门对应开票终端设置::ExportTerminalTable(const QString& chosenPath) {
    Xlsx::Report report = Xlsx::ReportFromGrid(grid_, {ColNo, ColDept, ColPaper, ColEInvoice, ColOrgCode, ColOrgName, ColBank, ColAddress});
    report.sheetName = QStringLiteral("开票终端代码表");
    report.title = QStringLiteral("开票部门对应开票终端代码表");
    report.fixedLine = QStringLiteral(" 公司：Corvane");
    for (int c : {ColPaper, ColEInvoice, ColOrgCode}) report.columns[c].kind = Xlsx::ReportColumn::Text;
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
    MsgBox(QStringLiteral("开票终端代码表导出成功!"), vbInformation, kTitle);
}
