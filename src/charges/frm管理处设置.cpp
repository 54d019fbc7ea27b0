#include "charges/frm管理处设置.h"

#include "common/DeptPostTree.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/LeadingNumber.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"
#include "db/Connection.h"
#include "shell/frmToExcel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

REGISTER_SCREEN(frm管理处设置, ScreenKind::Child);

namespace {
using OfficeData::Lock;
using OfficeData::Office;

constexpr int kKeyCol = 11;
const QString kTitle = QStringLiteral("系统提示");
const QStringList kActionButtons = {"Command1", "Command3D20", "Command3D22", "Command3D8"};

// Trimming removes leading and trailing blanks only.
QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

// What a box stores: Null when it is empty as typed, otherwise its text, trimmed or
// as typed (so a box of blanks stores an empty text or the blanks).
QString Stored(const QString& box, bool trimmed) {
    if (box.isEmpty()) return QString();
    QString t = trimmed ? TrimBlanks(box) : box;
    if (t.isNull()) t = QStringLiteral("");
    return t;
}

// The department code of the department box: the text before its first blank.
QString DepartmentCode(const QString& box) {
    const QString t = TrimBlanks(box);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

QString Amount(double v) { return QString::number(v, 'g', 15); }
}

frm管理处设置::frm管理处设置() {
    setWindowTitle(QStringLiteral("管理项目设置"));
    const int L = 120, LW = 1080, LB = 1260, LBW = 3180;   // left column: label, box
    const int R = 4560, RW = 1020, RB = 5640, RBW = 3240;  // right column
    auto y = [](int row) { return 240 + (row - 1) * 390; };
    auto ly = [&](int row) { return y(row) + 45; };
    const QString f = QStringLiteral("Frame1");
    QList<ControlSpec> controls = {
        {"Frame1", Kind::Frame, "", {60, 0, 9090, 4980}},
        {"", Kind::Label, "项目代号", {L, ly(1), LW, 255}, {.parent = f}},
        {"Text9(0)", Kind::Text, "", {LB, y(1), 1140, 300}, {.parent = f, .readOnly = true}},
        {"", Kind::Label, "名称", {2460, ly(1), 480, 255}, {.parent = f}},
        {"Text9(1)", Kind::Text, "", {2940, y(1), 1500, 300}, {.parent = f}},
        {"", Kind::Label, "项目类型", {R, ly(1), RW, 255}, {.parent = f}},
        {"Combo1", Kind::Combo, "", {RB, y(1), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "英文名称", {L, ly(2), LW, 255}, {.parent = f}},
        {"Text9(11)", Kind::Text, "", {LB, y(2), LBW, 300}, {.parent = f}},
        {"", Kind::Label, "负 责 人", {R, ly(2), RW, 255}, {.parent = f}},
        {"Text9(3)", Kind::Text, "", {RB, y(2), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "项目地址", {L, ly(3), LW, 255}, {.parent = f}},
        {"Text9(2)", Kind::Text, "", {LB, y(3), LBW, 300}, {.parent = f}},
        {"", Kind::Label, "对应部门", {R, ly(3), RW, 255}, {.parent = f}},
        {"Text9(6)", Kind::Text, "", {RB, y(3), RBW - 300, 300}, {.parent = f}},
        {"Command5", Kind::Button, "…", {RB + RBW - 300, y(3), 300, 300}, {.parent = f}},
        {"", Kind::Label, "英文地址", {L, ly(4), LW, 255}, {.parent = f}},
        {"Text9(12)", Kind::Text, "", {LB, y(4), LBW, 300}, {.parent = f}},
        {"", Kind::Label, "传    真", {R, ly(4), RW, 255}, {.parent = f}},
        {"Text9(7)", Kind::Text, "", {RB, y(4), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "基本情况", {L, ly(5), LW, 255}, {.parent = f}},
        {"Text9(10)", Kind::MultiText, "", {LB, y(5), LBW, 1080}, {.parent = f}},
        {"", Kind::Label, "业务电话", {R, ly(5), RW, 255}, {.parent = f}},
        {"Text9(4)", Kind::Text, "", {RB, y(5), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "维修电话", {R, ly(6), RW, 255}, {.parent = f}},
        {"Text9(5)", Kind::Text, "", {RB, y(6), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "联系电话(一)", {R, ly(7), RW, 255}, {.parent = f}},
        {"Text9(8)", Kind::Text, "", {RB, y(7), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "开发商", {L, ly(8), LW, 255}, {.parent = f}},
        {"Text9(17)", Kind::Text, "", {LB, y(8), LBW, 300}, {.parent = f}},
        {"", Kind::Label, "联系电话(二)", {R, ly(8), RW, 255}, {.parent = f}},
        {"Text9(9)", Kind::Text, "", {RB, y(8), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "银行户名", {L, ly(9), LW, 255}, {.parent = f}},
        {"Text9(14)", Kind::Text, "", {LB, y(9), LBW, 300}, {.parent = f}},
        {"", Kind::Label, "开户银行", {R, ly(9), RW, 255}, {.parent = f}},
        {"Text9(15)", Kind::Text, "", {RB, y(9), RBW, 300}, {.parent = f}},
        {"", Kind::Label, "银行账号", {L, ly(10), LW, 255}, {.parent = f}},
        {"Text9(16)", Kind::Text, "", {LB, y(10), LBW, 300}, {.parent = f}},
        {"Check2", Kind::Check, "允许接口调用", {RB, y(10), 1500, 300}, {.parent = f, .disabled = true}},
        {"", Kind::Label, "不动产地址", {L, ly(11), LW, 255}, {.parent = f}},
        {"Text9(18)", Kind::Text, "", {1440, y(11), RB + RBW - 1440, 300}, {.parent = f}},
        {"", Kind::Label, "不动产详细地址", {L, ly(12), 1320, 255}, {.parent = f}},
        {"Text9(19)", Kind::Text, "", {1440, y(12), RB + RBW - 1440, 300}, {.parent = f}},
        {"Grid6", Kind::Grid, "", {60, 5040, 9090, 3120}},
        {"", Kind::Label, "结帐差额基数", {60, 8325, 1140, 255}},
        {"Text9(13)", Kind::Text, "", {1200, 8280, 1020, 300}, {.align = int(Qt::AlignRight | Qt::AlignVCenter)}},
        {"Check1", Kind::Check, "产业信息锁定", {2340, 8280, 1500, 300}, {.disabled = true}},
        {"Command1", Kind::Button, "新增", {3900, 8250, 960, 360}},
        {"Command3D20", Kind::Button, "保存", {4920, 8250, 960, 360}},
        {"Command3D22", Kind::Button, "删除", {5940, 8250, 960, 360}},
        {"Command3D8", Kind::Button, "输出至Excel", {6960, 8250, 1200, 360}},
        {"Command2", Kind::Button, "退出", {8220, 8250, 930, 360}},
        {"TreeView1", Kind::Tree, "", {120, 1440, 8895, 7290}, {.hidden = true, .toolTip = "双击部门选中"}},
        {"StatusBar1", Kind::StatusBar, "", {0, 8760, 9210, 360}, {.panels = 6}},
    };
    Build(this, controls);
    SetClientSize(this, 9210, 9120);

    Grid6 = Find<FlexGrid>("Grid6");
    for (int i = 0; i < 20; ++i) Text9[i] = Find<QWidget>(QStringLiteral("Text9(%1)").arg(i));
    Combo1 = Find<QComboBox>("Combo1");
    Check1 = Find<QCheckBox>("Check1");
    Check2 = Find<QCheckBox>("Check2");
    Command1 = Find<QPushButton>("Command1");
    TreeView1 = Find<TreeView>("TreeView1");
    StatusBar1 = Find<PanelStatusBar>("StatusBar1");

    Combo1->addItems({QStringLiteral("居住物业"), QStringLiteral("商用物业"), QStringLiteral("公租物业")});
    Combo1->setCurrentIndex(-1);
    qobject_cast<QPlainTextEdit*>(Text9[10])->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowLockState(Lock::None);

    deptTree_ = new DeptPostTree(TreeView1);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::ByCode;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 2;
    deptTree_->options.positionNodes = DeptPostTree::NoPositionNodes;
    TreeView1->viewport()->installEventFilter(this);

    errorBox = {ErrorStyle::NumberAndText, QString(), vbOKOnly};
    // While something is typed for an office, new or shown, the keys in the list stay on
    // it: no office is shown under the typed one, and the save stores it. With nothing
    // typed the keys show the offices as clicks do, also in add mode. The box "开发商"
    // keeps its text whatever office is shown.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}, .lists = {"Grid6"}});
    QStringList boxes = {"Combo1"};
    for (int i = 0; i < 20; ++i)
        if (i != 17) boxes << QStringLiteral("Text9(%1)").arg(i);
    EditedRecord::Of(Grid6)->Watch(this, boxes);
    // Until an office is shown (or a new one begun) the boxes hold no record's values.
    EditedRecord::Of(Grid6)->ShowNone();
    addMode_.onChange = [this](bool) { UpdateSwitches(); };

    // The office chosen in the list (a click with any button, or a key) is shown in the
    // boxes; while something is typed the list asks first.
    Grid6->SetFollower([this](int r) { Guard([&] { ShowOffice(r); }); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command3D20", [this] { Command3D20_Click(); });
    OnClick("Command3D22", [this] { Command3D22_Click(); });
    ::OnClick(Find<QPushButton>("Command3D8"), {ErrorStyle::NumberAndText, QString(), vbInformation},
              [this] { Command3D8_Click(); });
    OnClick("Command2", [this] { Unload(); });
    OnClick("Command5", [this] { Command5_Click(); });
    // Only the administrator's clicks write the switches; showing an office does not.
    OnEvent(Check1, &QCheckBox::clicked, errorBox, [this] { Check1_Click(); });
    OnEvent(Check2, &QCheckBox::clicked, errorBox, [this] { Check2_Click(); });
}

void frm管理处设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(StatusBar1);
    Grid6->setFixedRows(1);
    Grid6->setFixedCols(1);
    Grid6->SetHeaders({"序", "代号", "名称", "地址", "对应部门", "负责人", "业务电话", "维修电话", "传真", "联系电话一",
                       "联系电话二", ""},
                      {450, 600, 600, 600, 900, 700, 900, 900, 600, 1080, 1080, 0});
    for (int c = 0; c < Grid6->Cols(); ++c) Grid6->setFixedAlignment(c, flexAlignCenterCenter);
    Grid6->setRows(1);
    BMSZCL();
    TreeView1->ClearNodes();
    deptTree_->Refresh();
    // The administrator back from another window finds the open department picker as
    // stored now (the nodes opened and the one selected kept where they still are).
    OnReturn([this] {
        if (TreeView1->isVisible()) deptTree_->Refresh();
    });
}

void frm管理处设置::BMSZCL() {
    const QList<OfficeData::ListRow> offices = OfficeData::LoadOffices();
    FillList(offices);
    if (offices.isEmpty()) {
        ClearBoxes();
        ForgetOffice();
        return;
    }
    Grid6->setRow(1);
    ShowOffice(1);
}

void frm管理处设置::FillList(const QList<OfficeData::ListRow>& offices) {
    ClearGrid(Grid6);
    Grid6->setRows(1);
    if (offices.isEmpty()) return;
    Grid6->setRedraw(false);
    Grid6->setRows(1 + int(offices.size()));
    // Column widths only grow, to the widest text of each column (+ 90 twips); only
    // the few widest texts of a column are measured.
    WidestTexts widest(font(), kKeyCol);
    for (int i = 0; i < offices.size(); ++i) {
        const int r = i + 1;
        Grid6->setTextMatrix(r, 0, QString::number(r));
        FillRow(r, offices[i]);
        for (int c = 0; c < kKeyCol; ++c) widest.Offer(c, Grid6->TextMatrix(r, c));
    }
    for (int c = 0; c < kKeyCol; ++c) {
        const int need = PxToTwips(widest.Pixels(c)) + 90;
        if (need > Grid6->ColWidth(c)) Grid6->setColWidth(c, need);
    }
    Grid6->setRedraw(true);
}

void frm管理处设置::ReadListAgain() {
    const QList<OfficeData::ListRow> offices = OfficeData::LoadOffices();
    const qint64 shown = shownId_;
    FillList(offices);
    int row = -1;
    for (int i = 0; i < offices.size(); ++i)
        if (offices[i].id == shown) row = i + 1;
    if (row > 0) {
        Grid6->MoveEditedRow(row);
        SelectRow(row);
        return;
    }
    // The office is no longer listed (deleted or ended meanwhile): the boxes keep what
    // is typed, but no stored office stands behind them any more.
    Grid6->ClearEditedRow();
    if (Grid6->Rows() > Grid6->FixedRows()) Grid6->selectionModel()->clearSelection();
    shownId_ = 0;
    shownCode_.clear();
    UpdateSwitches();
}

void frm管理处设置::FillRow(int r, const OfficeData::ListRow& o) {
    const QString texts[] = {o.code, o.name, o.address, o.departmentName, o.head, o.tel, o.repairTel, o.fax, o.phone1, o.phone2};
    for (int c = 0; c < 10; ++c) Grid6->setTextMatrix(r, c + 1, texts[c]);
    Grid6->setTextMatrix(r, kKeyCol, QString::number(o.id));
}

void frm管理处设置::WidenColumns(int r) {
    const QFontMetrics fm(font());
    for (int c = 0; c < kKeyCol; ++c) {
        const int w = PxToTwips(fm.horizontalAdvance(Grid6->TextMatrix(r, c))) + 90;
        if (w > Grid6->ColWidth(c)) Grid6->setColWidth(c, w);
    }
}

void frm管理处设置::SelectRow(int r) {
    const QAbstractItemModel* m = Grid6->model();
    Grid6->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, Grid6->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

QString frm管理处设置::Box(int i) const {
    if (auto* e = qobject_cast<QLineEdit*>(Text9[i])) return e->text();
    return qobject_cast<QPlainTextEdit*>(Text9[i])->toPlainText();
}

void frm管理处设置::SetBox(int i, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(Text9[i])) e->setText(text);
    else qobject_cast<QPlainTextEdit*>(Text9[i])->setPlainText(text);
}

void frm管理处设置::ClearBoxes() {
    for (int i = 0; i < 20; ++i) SetBox(i, QString());
}

void frm管理处设置::ShowOffice(int r) {
    // The blank row left by deleting the last office holds no office.
    const QString key = Grid6->TextMatrix(r, kKeyCol);
    if (key.isEmpty()) return;
    // The office and its lock state are read first: a read that fails leaves the office
    // shown before in the boxes, and the list on it.
    const std::optional<Office> office = OfficeData::LoadOffice(key.toLongLong());
    qint64 lockId = 0;
    const Lock lock = office ? Lock(锁定设置(office->code, lockId)) : Lock::None;
    Grid6->SetEditedRow(r);
    if (office) {
        const Office& o = *office;
        const std::pair<int, QString> boxes[] = {
            {0, o.code}, {1, o.name}, {11, o.nameEng}, {3, o.head}, {4, o.tel}, {5, o.repairTel}, {7, o.fax},
            {8, o.phone1}, {9, o.phone2}, {10, o.description}, {2, o.address}, {12, o.addressEng},
            {14, o.accountHolder}, {18, o.estateAddress}, {19, o.estateDetail}};
        for (const auto& [i, text] : boxes) SetBox(i, text);
        SetBox(6, o.departmentCode.isNull() ? QString() : CodeName(o.departmentCode, o.departmentName));
        SetBox(13, o.settlementBase ? Amount(*o.settlementBase) : QString());
        const OfficeData::BankColumns bank = OfficeData::SplitBank(o.bank, o.account);
        SetBox(15, bank.bank);
        SetBox(16, bank.account);
        Combo1->setCurrentIndex(o.projectType && *o.projectType >= 0 && *o.projectType <= 2 ? *o.projectType : -1);
        Shown(o);
        interfaceCalls_ = o.interfaceCalls;
        Check2->setChecked(interfaceCalls_);
        lockState_ = lock;
        lockId_ = lockId;
        ShowLockState(lockState_);
    } else {
        ForgetOffice();
    }
    SelectRow(r);
    qobject_cast<QLineEdit*>(Text9[0])->setReadOnly(true);
    addMode_.Set(false);
}

void frm管理处设置::Shown(const Office& office) {
    read_ = office;
    shownId_ = office.id;
    shownCode_ = office.code;
    shownBoxes_.clear();
    for (int i = 0; i < 20; ++i) shownBoxes_ << Box(i);
    shownType_ = Combo1->currentIndex();
}

int frm管理处设置::锁定设置(const QString& officeCode, qint64& lockId) {
    const OfficeData::LockRow row = OfficeData::LoadLock(officeCode);
    lockId = row.id;
    return int(row.state);
}

void frm管理处设置::ForgetOffice() {
    shownId_ = 0;
    shownCode_.clear();
    // The boxes show no office that could be saved.
    EditedRecord::Of(Grid6)->ShowNone();
    UpdateSwitches();
}

void frm管理处设置::ShowLockState(Lock state) {
    if (state == Lock::None) {
        Check1->setTristate(true);
        Check1->setCheckState(Qt::PartiallyChecked);
    } else {
        Check1->setCheckState(state == Lock::Locked ? Qt::Checked : Qt::Unchecked);
        Check1->setTristate(false);
    }
}

void frm管理处设置::UpdateSwitches() {
    const bool on = shownId_ != 0 && !addMode_.On();
    Check1->setEnabled(on);
    Check2->setEnabled(on);
}

void frm管理处设置::Command1_Click() {
    if (!addMode_.On()) {
        // "新增" empties the boxes: changes typed to the office shown are asked for.
        if (!EditedRecord::Of(Grid6)->MayDrop()) return;
        addMode_.Set(true);
        ClearBoxes();
        Combo1->setCurrentIndex(-1);
        auto* code = qobject_cast<QLineEdit*>(Text9[0]);
        code->setReadOnly(false);
        code->setFocus();
    } else {
        // The boxes show the office the list marks again, read afresh; with none marked they
        // are emptied and hold nothing that could be saved.
        addMode_.Cancel();
        qobject_cast<QLineEdit*>(Text9[0])->setReadOnly(true);
        if (!EditedRecord::Of(Grid6)->Shown().isValid()) {
            Combo1->setCurrentIndex(-1);
            EditedRecord::Of(Grid6)->ShowNone();
        }
    }
}

void frm管理处设置::Refuse(const QString& message, QWidget* focus) {
    MsgBox(message, vbInformation, kTitle);
    focus->setFocus();
}

void frm管理处设置::Command3D20_Click() {
    const bool adding = addMode_.On();
    // Outside add mode the save updates the office shown; without one there is nothing
    // to update. The first office of an empty list can be added.
    const int r = Grid6->EditedRow();
    if (!adding && (r < 0 || Grid6->TextMatrix(r, kKeyCol).isEmpty())) return;

    const struct { int box; const char* message; } required[] = {
        {0, "项目代号不能为空！"}, {1, "项目名称不能为空！"}, {2, "项目地址不能为空！"},
        {3, "项目负责人不能为空！"}, {6, "对应部门不能为空！"}};
    for (const auto& check : required)
        if (TrimBlanks(Box(check.box)).isEmpty()) return Refuse(QString::fromUtf8(check.message), Text9[check.box]);
    if (Combo1->currentIndex() < 0) return Refuse(QStringLiteral("请选择项目类别！"), Combo1);
    const bool bankGiven = !TrimBlanks(Box(15)).isEmpty();
    const bool accountGiven = !TrimBlanks(Box(16)).isEmpty();
    if (bankGiven && !accountGiven) return Refuse(QStringLiteral("请输入银行账号！"), Text9[16]);
    if (accountGiven && !bankGiven) return Refuse(QStringLiteral("请输入开户银行名称！"), Text9[15]);

    const QString question = adding ? QStringLiteral("您确定要保存新增的管理项目吗？") : QStringLiteral("您确定要保存修改的管理项目吗？");
    if (MsgBox(question, vbQuestion | vbYesNo, kTitle) != vbYes) return;

    Office o = BoxedOffice();

    int row = r;
    if (adding) {
        const OfficeData::SaveResult added = OfficeData::AddOffice(o);
        if (added == OfficeData::SaveResult::CodeTaken) return Refuse(QStringLiteral("项目代号重复，请重新填写！"), Text9[0]);
        if (added == OfficeData::SaveResult::DepartmentGone) return DepartmentGone();
        // The blank row left by deleting the last office takes the new office;
        // otherwise it goes below the others.
        if (Grid6->Rows() == Grid6->FixedRows() + 1 && Grid6->TextMatrix(1, 1).isEmpty() &&
            Grid6->TextMatrix(1, kKeyCol).isEmpty()) {
            row = 1;
        } else {
            row = Grid6->Rows();
            Grid6->setRows(row + 1);
        }
        Grid6->setTextMatrix(row, 0, QString::number(row));
    } else {
        // Only what the user changed is written, over the office as the window read it.
        Office read = read_;
        read.id = Grid6->TextMatrix(r, kKeyCol).toLongLong();
        o = ChangedOffice(o);
        o.id = read.id;
        switch (OfficeData::UpdateOffice(read, o)) {
        case OfficeData::SaveResult::NotFound:
            // Deleted meanwhile: the typing stays, the list shows the offices as they are now.
            MsgBox(QStringLiteral("该管理项目已不存在！"), vbInformation, kTitle);
            ReadListAgain();
            return;
        case OfficeData::SaveResult::ChangedMeanwhile:
            SayChangedMeanwhile(kTitle);
            ReadListAgain();
            return;
        case OfficeData::SaveResult::DepartmentGone: return DepartmentGone();
        default: break;
        }
        // What the boxes hold is what is stored from now on.
        Shown(o);
    }
    // The row shows the office as written (the department named as its box names it),
    // then as read back, with the department's stored name.
    const QString department = TrimBlanks(Box(6));
    const qsizetype blank = department.indexOf(QLatin1Char(' '));
    FillRow(row, {o.id, o.code, o.name, o.address, blank < 0 ? QString() : TrimBlanks(department.mid(blank + 1)), o.head,
                  o.tel, o.repairTel, o.fax, o.phone1, o.phone2});
    const QString saved = QStringLiteral("管理项目保存成功！");
    const bool readBack = GuardedAfterWrite(errorBox, saved, [&] {
        FillRow(row, OfficeData::LoadListRow(o.id).value_or(OfficeData::ListRow{o.id, o.code}));
        // The office is shown as stored now, with what another administrator changed in the
        // fields this save left alone; a new office with its code locked: the next save
        // edits it.
        ShowOffice(row);
    });
    WidenColumns(row);
    if (adding && !readBack) {
        // Stored all the same: the new office is the one shown, as written, with its code
        // locked (no lock row, no interface calls yet), and the next save edits it.
        SetBox(0, o.code);
        Shown(o);
        lockId_ = 0;
        lockState_ = Lock::None;
        ShowLockState(lockState_);
        interfaceCalls_ = false;
        Check2->setChecked(false);
        Grid6->SetEditedRow(row);
        qobject_cast<QLineEdit*>(Text9[0])->setReadOnly(true);
    }
    if (!adding || !readBack) {
        addMode_.Set(false);
        SelectRow(row);
    }
    if (readBack) MsgBox(saved, vbInformation, kTitle);
}

Office frm管理处设置::BoxedOffice() const {
    Office o;
    o.code = TrimBlanks(Box(0));
    o.name = Stored(Box(1), true);
    o.nameEng = Stored(Box(11), true);
    o.head = Stored(Box(3), true);
    o.tel = Stored(Box(4), true);
    o.repairTel = Stored(Box(5), true);
    o.departmentCode = DepartmentCode(Box(6));
    o.fax = Stored(Box(7), true);
    o.phone1 = Stored(Box(8), true);
    o.phone2 = Stored(Box(9), true);
    o.description = Stored(Box(10), true);
    o.address = Stored(Box(2), true);
    o.addressEng = Stored(Box(12), true);
    if (!Box(13).isEmpty()) o.settlementBase = LeadingNumber(Box(13));
    o.accountHolder = Stored(Box(14), false);
    const OfficeData::BankColumns bank = OfficeData::JoinBank(Box(15), Box(16));
    o.bank = bank.bank;
    o.account = bank.account;
    o.estateAddress = Stored(Box(18), false);
    o.estateDetail = Stored(Box(19), false);
    o.projectType = Combo1->currentIndex();
    return o;
}

Office frm管理处设置::ChangedOffice(const Office& boxed) const {
    Office o = boxed;
    const auto untouched = [this](std::initializer_list<int> boxes) {
        for (int i : boxes)
            if (Box(i) != shownBoxes_.value(i)) return false;
        return true;
    };
    const std::pair<int, QString Office::*> texts[] = {
        {1, &Office::name}, {11, &Office::nameEng}, {3, &Office::head}, {4, &Office::tel}, {5, &Office::repairTel},
        {6, &Office::departmentCode}, {7, &Office::fax}, {8, &Office::phone1}, {9, &Office::phone2},
        {10, &Office::description}, {2, &Office::address}, {12, &Office::addressEng}, {14, &Office::accountHolder},
        {18, &Office::estateAddress}, {19, &Office::estateDetail}};
    for (const auto& [box, field] : texts)
        if (untouched({box})) o.*field = read_.*field;
    if (untouched({13})) {
        o.settlementBase = read_.settlementBase;
        o.settlementBaseText = read_.settlementBaseText;
    }
    if (untouched({15, 16})) {
        o.bank = read_.bank;
        o.account = read_.account;
    }
    if (Combo1->currentIndex() == shownType_) o.projectType = read_.projectType;
    return o;
}

void frm管理处设置::Command3D22_Click() {
    if (Grid6->Rows() <= Grid6->FixedRows()) return;
    if (addMode_.On()) {
        MsgBox(QStringLiteral("新增状态时不能删除！"), vbInformation, kTitle);
        return;
    }
    // The office shown is deleted (none is shown on the blank row left by deleting the
    // last office).
    const int r = Grid6->EditedRow();
    if (r < 0) return;
    const QString key = Grid6->TextMatrix(r, kKeyCol);
    if (key.isEmpty()) return;
    const QString prompt = QStringLiteral("您确定要删除【") + Grid6->TextMatrix(r, 1) + QLatin1Char(' ') +
                           Grid6->TextMatrix(r, 2) + QStringLiteral("】管理项目吗？");
    if (MsgBox(prompt, vbQuestion | vbYesNo, kTitle) != vbYes) return;
    // The office shown, as the window read it, with the lock and the interface flag it
    // shows: one another changed meanwhile is not deleted.
    Office read = read_;
    read.id = key.toLongLong();
    read.interfaceCalls = interfaceCalls_;
    const Sql::Update deleted = OfficeData::DeleteOffice(read, {lockState_, lockId_});
    if (deleted == Sql::Update::ChangedMeanwhile) {
        // Nothing deleted: said, and the list read again; with nothing typed the office is
        // shown as stored now, so that a second 删除 acts on what is shown.
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation, kTitle);
        ReadListAgain();
        if (const int at = Grid6->EditedRow(); at >= Grid6->FixedRows() && !EditedRecord::Of(Grid6)->IsTyped()) ShowOffice(at);
        return;
    }
    if (deleted == Sql::Update::Gone) {
        // Deleted meanwhile elsewhere: the boxes show no office, it is said to be gone, and
        // the list is read again.
        ClearBoxes();
        ForgetOffice();
        MsgBox(QStringLiteral("该管理项目已不存在！"), vbInformation, kTitle);
        ReadListAgain();
        return;
    }
    if (Grid6->Rows() == Grid6->FixedRows() + 1) {
        ClearGrid(Grid6);
        Grid6->setRow(1);
        Grid6->setCol(1);
    } else {
        Grid6->RemoveItem(r);
        for (int i = 1; i < Grid6->Rows(); ++i) Grid6->setTextMatrix(i, 0, QString::number(i));
        Grid6->setRow(qMin(r, Grid6->Rows() - 1));
    }
    ClearBoxes();
    addMode_.Set(false);
    ForgetOffice();
    MsgBox(QStringLiteral("管理项目删除成功！"), vbInformation, kTitle);
}

void frm管理处设置::Command3D8_Click() {
    auto* excel = Screens::Load<frmToExcel>("frmToExcel");
    if (!excel) return;
    excel->Config(Grid6, QStringLiteral("管理处信息列表"), QStringLiteral("管理处信息列表"));
    Screens::Show(QStringLiteral("frmToExcel"));
}

void frm管理处设置::SetPickerOpen(bool open) {
    TreeView1->setVisible(open);
    TreeView1->raise();
    SetEnabled(this, kActionButtons, !open);
}

// The department in the box ended or deleted by another meanwhile: nothing written, the
// typing stays, and the department tree shows the departments as stored now.
void frm管理处设置::DepartmentGone() {
    MsgBox(QStringLiteral("对应部门【") + TrimBlanks(Box(6)) + QStringLiteral("】已不存在！"), vbInformation, kTitle);
    deptTree_->Refresh();
    Text9[6]->setFocus();
}

void frm管理处设置::Command5_Click() {
    const bool open = !TreeView1->isVisible();
    // Each opening shows the departments as stored then (read first: when that fails the
    // picker stays closed).
    if (open) deptTree_->Refresh();
    SetPickerOpen(open);
    if (!open) return;
    // The node of the department in the box, when its text matches one exactly.
    const QString text = Box(6);
    QTreeWidgetItem* found = nullptr;
    for (const QString& key : deptTree_->AddedKeys()) {
        QTreeWidgetItem* node = TreeView1->Node(key);
        if (node && node->text(0) == text) {
            found = node;
            break;
        }
    }
    if (found) {
        TreeView1->SelectNode(found);
        TreeView1->scrollToItem(found);
    } else {
        TreeView1->clearSelection();
        TreeView1->setCurrentItem(nullptr);
    }
    TreeView1->setFocus();
}

bool frm管理处设置::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        Guard([this] { TreeView1_DblClick(); });
    return Form::eventFilter(watched, event);
}

void frm管理处设置::TreeView1_DblClick() {
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (TreeView1->Count() > 0 && !selected.isEmpty()) {
        // The department picked is typed into the office, as the administrator's own
        // typing is.
        EditedRecord::Of(Grid6)->UserChanges(Text9[6], [&] { SetBox(6, selected.first()->text(0)); });
    }
    SetPickerOpen(false);
}

void frm管理处设置::Check1_Click() {
    // The box shows the stored state until the new one is written.
    const Lock before = lockState_;
    ShowLockState(before);
    const bool locked = before != Lock::Locked;
    const qint64 id = OfficeData::WriteLock(shownId_, shownCode_, locked);
    if (id == 0) {
        // Nothing written: the office is gone, said, and the list read again.
        MsgBox(QStringLiteral("该管理项目已不存在！"), vbInformation, kTitle);
        ReadListAgain();
        return;
    }
    lockId_ = id;
    lockState_ = locked ? Lock::Locked : Lock::Clear;
    ShowLockState(lockState_);
}

void frm管理处设置::Check2_Click() {
    const bool wanted = Check2->isChecked();
    Check2->setChecked(interfaceCalls_);
    if (!ReopenConnectionOrSay()) return;
    Office read = read_;
    read.id = shownId_;
    read.interfaceCalls = interfaceCalls_;
    switch (OfficeData::WriteInterfaceCalls(read, wanted)) {
    case Sql::Update::Gone:
        MsgBox(QStringLiteral("该管理项目已不存在！"), vbInformation, kTitle);
        ReadListAgain();
        return;
    case Sql::Update::ChangedMeanwhile:
        // Nothing written: the office shown is not the one stored now.
        SayChangedMeanwhile(kTitle);
        ReadListAgain();
        return;
    default: break;
    }
    interfaceCalls_ = wanted;
    Check2->setChecked(wanted);
}
