#include "documents/FrmXZ文件类型及名称设置.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/Twips.h"
#include "documents/AttachmentData.h"
#include "documents/AttachmentViewer.h"
#include "documents/DocumentRouteData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

REGISTER_SCREEN(FrmXZ文件类型及名称设置, ScreenKind::Child);

const char* const FrmXZ文件类型及名称设置::kRouteScreen = "frmXZ文件默认流转路径设置";
const char* const FrmXZ文件类型及名称设置::kSealScreen = "frm用印设置";
const char* const FrmXZ文件类型及名称设置::kTemplateScreen = "frmXZ文件模板设置";
const char* const FrmXZ文件类型及名称设置::kUsageScreen = "frm文件类型的使用部门";

namespace {
using namespace DocumentKindData;

// Columns of the grids; the last column of each holds the row's ID and is hidden.
constexpr int kTypeCode = 1, kTypeName = 2, kTypeId = 3;
constexpr int kKindCode = 1, kKindName = 2, kKindAttr = 3, kKindFlow = 4, kKindApproval = 5, kKindId = 6;
constexpr int kAttCode = 1, kAttTitle = 2, kAttType = 3, kAttId = 4;

const QString kMulti = QStringLiteral("多级");
const QString kSingle = QStringLiteral("单级");
const QString kAnnouncement = QStringLiteral("公告");
const QString kNotice = QStringLiteral("通知");

// Parts of a kind saved apart from its boxes: the routing option and 公用.
constexpr int kFlowPart = 2, kSharedPart = 4;

bool HasDataRows(const FlexGrid* g) { return g->Rows() > g->FixedRows(); }

QString AttributeText(const DocKind& k) { return k.announcement ? kAnnouncement : k.notice ? kNotice : QString(); }
}

FrmXZ文件类型及名称设置::FrmXZ文件类型及名称设置() {
    setWindowTitle(QStringLiteral("文件类型及名称设置"));
    Build(this, {
        {"Frame1(0)", Kind::Frame, "文件类型设置", {120, 60, 4200, 8400}},
        {"", Kind::Label, "文件类型编号", {120, 380, 1200, 255}, {.parent = "Frame1(0)"}},
        {"Text1", Kind::Text, "", {1320, 330, 2700, 300}, {.parent = "Frame1(0)"}},
        {"", Kind::Label, "文件类型", {120, 780, 1200, 255}, {.parent = "Frame1(0)"}},
        {"Text2", Kind::Text, "", {1320, 730, 2700, 300}, {.parent = "Frame1(0)"}},
        {"Command1", Kind::Button, "新增", {120, 1180, 1200, 375}, {.parent = "Frame1(0)"}},
        {"Command2", Kind::Button, "确定", {1470, 1180, 1200, 375}, {.parent = "Frame1(0)"}},
        {"Command3", Kind::Button, "删除", {2820, 1180, 1200, 375}, {.parent = "Frame1(0)"}},
        {"MSFlexGrid1", Kind::Grid, "", {120, 1680, 3960, 6120}, {.parent = "Frame1(0)"}},
        {"Check5", Kind::Check, "允许有自定义文件", {120, 7950, 3000, 300}, {.parent = "Frame1(0)"}},

        {"Frame1(1)", Kind::Frame, "文件名称", {4440, 60, 8400, 5100}},
        {"", Kind::Label, "文件编号", {120, 380, 900, 255}, {.parent = "Frame1(1)"}},
        {"Text3", Kind::Text, "", {1020, 330, 1800, 300}, {.parent = "Frame1(1)"}},
        {"", Kind::Label, "文件名称", {3000, 380, 900, 255}, {.parent = "Frame1(1)"}},
        {"Text4", Kind::Text, "", {3900, 330, 4350, 300}, {.parent = "Frame1(1)"}},
        {"", Kind::Label, "文号组成：文头", {120, 780, 1400, 255}, {.parent = "Frame1(1)"}},
        {"Text7", Kind::Text, "", {1520, 730, 1500, 300}, {.parent = "Frame1(1)"}},
        {"", Kind::Label, "流水号位数", {3150, 780, 1000, 255}, {.parent = "Frame1(1)"}},
        {"Text8", Kind::Text, "000000", {4150, 730, 1000, 300}, {.parent = "Frame1(1)"}},
        {"Check2", Kind::Check, "年", {5300, 730, 600, 300}, {.parent = "Frame1(1)"}},
        {"Check3", Kind::Check, "月", {5950, 730, 600, 300}, {.parent = "Frame1(1)"}},
        {"Check4", Kind::Check, "部门简称", {6600, 730, 1400, 300}, {.parent = "Frame1(1)"}},
        {"Check1", Kind::Check, "审批文件", {120, 1250, 1300, 300}, {.parent = "Frame1(1)"}},
        {"Frame3", Kind::Frame, "文件属性", {1450, 1100, 3000, 700}, {.parent = "Frame1(1)"}},
        {"Option2(0)", Kind::Option, "公告", {120, 300, 800, 300}, {.parent = "Frame3"}},
        {"Option2(1)", Kind::Option, "通知", {1000, 300, 800, 300}, {.parent = "Frame3"}},
        {"Option2(2)", Kind::Option, "均不是", {1880, 300, 1000, 300}, {.parent = "Frame3"}},
        {"Frame2", Kind::Frame, "流程类型/适用范围", {4600, 1100, 3650, 1150}, {.parent = "Frame1(1)"}},
        {"Option1(0)", Kind::Option, "多级流程", {120, 300, 1200, 300}, {.parent = "Frame2"}},
        {"Option1(1)", Kind::Option, "单级流程", {1350, 300, 1200, 300}, {.parent = "Frame2"}},
        {"Command7", Kind::Button, "流程设置", {2600, 270, 950, 330}, {.parent = "Frame2"}},
        {"Check6", Kind::Check, "公用文件", {120, 720, 1300, 300}, {.parent = "Frame2"}},
        {"Command15", Kind::Button, "使用部门", {2600, 700, 950, 330}, {.parent = "Frame2"}},
        {"Command6", Kind::Button, "新增", {120, 2400, 1000, 375}, {.parent = "Frame1(1)"}},
        {"Command5", Kind::Button, "确定", {1220, 2400, 1000, 375}, {.parent = "Frame1(1)"}},
        {"Command4", Kind::Button, "删除", {2320, 2400, 1000, 375}, {.parent = "Frame1(1)"}},
        {"Command12", Kind::Button, "用印设置", {3620, 2400, 1100, 375}, {.parent = "Frame1(1)"}},
        {"Command13", Kind::Button, "文档模板", {4820, 2400, 1100, 375}, {.parent = "Frame1(1)"}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 2900, 8160, 2080}, {.parent = "Frame1(1)"}},

        {"Frame4", Kind::Frame, "文件附件设置", {4440, 5220, 8400, 3240}},
        {"MSFlexGrid3", Kind::Grid, "", {120, 280, 8160, 1450}, {.parent = "Frame4"}},
        {"Label4", Kind::Label, "附件文件名称", {120, 1860, 1300, 255}, {.parent = "Frame4"}},
        {"Text6", Kind::Text, "", {1420, 1810, 2700, 300}, {.parent = "Frame4"}},
        {"Label3", Kind::Label, "附件文件类型", {4300, 1860, 1300, 255}, {.parent = "Frame4"}},
        {"Combo1", Kind::Combo, "", {5600, 1810, 1500, 300}, {.parent = "Frame4", .editable = true}},
        {"Label2", Kind::Label, "附件范文文件路径", {120, 2260, 1300, 255}, {.parent = "Frame4"}},
        {"Text5", Kind::Text, "", {1420, 2210, 6400, 300}, {.parent = "Frame4"}},
        {"cmdBrowser", Kind::Button, "", {7820, 2210, 300, 300}, {.parent = "Frame4"}},
        {"Command11", Kind::Button, "新增", {120, 2700, 1000, 375}, {.parent = "Frame4"}},
        {"Command10", Kind::Button, "上传", {1220, 2700, 1000, 375}, {.parent = "Frame4"}},
        {"Command9", Kind::Button, "删除", {2320, 2700, 1000, 375}, {.parent = "Frame4"}},
        {"Command14", Kind::Button, "查看", {3420, 2700, 1000, 375}, {.parent = "Frame4"}},

        {"Command8", Kind::Button, "退出", {11740, 8520, 1100, 375}},
        {"StatusBar1", Kind::StatusBar, "", {0, 9000, 12960, 330}, {.panels = 6}},
    });
    SetClientSize(this, 12960, 9330);

    grid1_ = Find<FlexGrid>("MSFlexGrid1");
    grid2_ = Find<FlexGrid>("MSFlexGrid2");
    grid3_ = Find<FlexGrid>("MSFlexGrid3");
    text1_ = Find<QLineEdit>("Text1");
    text2_ = Find<QLineEdit>("Text2");
    text3_ = Find<QLineEdit>("Text3");
    text4_ = Find<QLineEdit>("Text4");
    text5_ = Find<QLineEdit>("Text5");
    text6_ = Find<QLineEdit>("Text6");
    text7_ = Find<QLineEdit>("Text7");
    text8_ = Find<QLineEdit>("Text8");
    check1_ = Find<QCheckBox>("Check1");
    check2_ = Find<QCheckBox>("Check2");
    check3_ = Find<QCheckBox>("Check3");
    check4_ = Find<QCheckBox>("Check4");
    check5_ = Find<QCheckBox>("Check5");
    check6_ = Find<QCheckBox>("Check6");
    for (int i = 0; i < 2; ++i) option1_[i] = Find<QRadioButton>(QStringLiteral("Option1(%1)").arg(i));
    for (int i = 0; i < 3; ++i) option2_[i] = Find<QRadioButton>(QStringLiteral("Option2(%1)").arg(i));
    combo1_ = Find<QComboBox>("Combo1");
    kindsFrame_ = Find<QGroupBox>("Frame1(1)");
    frame2_ = Find<QGroupBox>("Frame2");
    frame3_ = Find<QGroupBox>("Frame3");

    combo1_->addItems({QStringLiteral("txt"), QStringLiteral("doc"), QStringLiteral("xls"), QStringLiteral("bmp"),
                       QStringLiteral("jpg"), QStringLiteral("gif")});
    combo1_->setCurrentIndex(-1);
    Find<QPushButton>("cmdBrowser")->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    option1_[0]->setChecked(true);
    option2_[2]->setChecked(true);
    check6_->setChecked(true);

    grid1_->SetHeaders({"序", "类型编号", "文件类型", ""}, {500, 1400, 1900, 0});
    grid2_->SetHeaders({"序", "文件编号", "文件名称", "通知/公告", "流程类型", "审批文件", ""}, {500, 1200, 2600, 1100, 1100, 1000, 0});
    grid3_->SetHeaders({"序", "文件编号", "附件文件名称", "附件文件类型", ""}, {500, 1200, 3000, 1400, 0});
    for (FlexGrid* g : {grid1_, grid2_, grid3_}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        ResetGrid(g);
    }

    // The boxes of each list's record. While something is typed in them (a new type,
    // kind or attachment, or edits to the one shown), no key in its list shows another
    // record under it. A kind belongs to the type shown and an attachment to the kind
    // shown: while one is typed the keys of the lists above it stay as well (a click
    // shows another type or kind, as always).
    typesAdd_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}, .disabledWhileAdding = {"Command3"}, .lists = {"MSFlexGrid1"}});
    kindsAdd_.Bind(this, {.captions = {{"Command6", "新增", "取消"}}, .lists = {"MSFlexGrid2", "MSFlexGrid1"}});
    attachAdd_.Bind(this, {.captions = {{"Command11", "新增", "取消新增"}}, .lists = {"MSFlexGrid3", "MSFlexGrid2", "MSFlexGrid1"}});
    EditedRecord::Of(grid1_)->Watch(this, {"Text1", "Text2"});
    EditedRecord::Of(grid2_)->Watch(this, {"Text3", "Text4", "Text7", "Text8", "Check2", "Check3", "Check4", "Check1", "Option2(0)",
                                   "Option2(1)", "Option2(2)"});
    // The routing option and 公用 of a stored kind are stored on the administrator's
    // click (a conversion of its route, the switch); each is a part of its own, which
    // then shows what is stored. A choice that waits for 确定 (a new kind, a route not
    // laid out yet) stays typed.
    EditedRecord::Of(grid2_)->Watch(this, {"Option1(0)", "Option1(1)"}, kFlowPart);
    EditedRecord::Of(grid2_)->Watch(this, {"Check6"}, kSharedPart);
    EditedRecord::Of(grid2_)->Hold(grid1_);
    // The path box is also filled by the file dialog (cmdBrowser).
    EditedRecord::Of(grid3_)->Watch(this, {"Text6", "Combo1", "Text5"});
    EditedRecord::Of(grid3_)->Hold(grid2_);
    EditedRecord::Of(grid3_)->Hold(grid1_);

    errorBox = {ErrorStyle::NumberAndText, QString(), vbCritical};
    // The attachment panel reports a failure with the error's description alone.
    attachBox_ = {ErrorStyle::Text, QString(), vbInformation};

    // The type, kind or attachment chosen in its list (a click with any button, the one
    // shown read afresh, or a key) is shown in the boxes; while something is typed there,
    // or in a list below it (a kind under a type, an attachment under a kind), the list
    // asks first.
    grid1_->SetFollower([this](int r) { Guard([&] { ShowType(r); }); });
    grid2_->SetFollower([this](int r) { Guard([&] { ShowKind(r); }); });
    grid3_->SetFollower([this](int r) { Guarded(attachBox_, [&] { ShowAttachment(r); }); });
    // A press on the file list while the kind has no file ends adding one and empties its
    // boxes.
    EditedRecord::Of(grid3_)->SetPressOnNoLine([this] { Guarded(attachBox_, [&] { ShowAttachment(0); }); }, true);
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    // The switches write on the administrator's click only; a failed write puts the
    // box back to what is stored.
    ::OnClick(check5_, errorBox, [this] { Check5_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    ::OnClick(check6_, errorBox, [this] {
        Check6_Click();
        UpdateOpeners();
    });
    OnClick("Command7", [this] { Command7_Click(); });
    // The routing switch runs whenever an option becomes selected: by a click, or when a
    // kind is shown. A read or conversion that fails puts the option chosen before back.
    for (int i = 0; i < 2; ++i) {
        KeepChoice(option1_[i]);
        connect(option1_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) GuardedChoice(errorBox, option1_[i], [this, i] { Option1_Click(i); });
        });
    }
    OnClick("Command12", [this] { Command12_Click(); });
    OnClick("Command13", [this] { Command13_Click(); });
    OnClick("Command15", [this] { Command15_Click(); });
    OnClick("Command8", [this] { Unload(); });

    ::OnClick(Find<QPushButton>("cmdBrowser"), attachBox_, [this] { cmdBrowser_Click(); });
    ::OnClick(Find<QPushButton>("Command11"), attachBox_, [this] { Command11_Click(); });
    ::OnClick(Find<QPushButton>("Command10"), attachBox_, [this] { Command10_Click(); });
    ::OnClick(Find<QPushButton>("Command9"), attachBox_, [this] { Command9_Click(); });
    ::OnClick(Find<QPushButton>("Command14"), attachBox_, [this] { Command14_Click(); });

    SetEnabled(this, {"Command3", "Command4", "Command5", "Command6", "Command9", "Command10", "Command14"}, false);
    kindsFrame_->setEnabled(false);
    UpdateOpeners();
}

void FrmXZ文件类型及名称设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(Find<PanelStatusBar>("StatusBar1"));

    const QList<DocType> types = LoadTypes();
    // A missing switch row is stored as allowed; a stored value is only shown.
    const std::optional<QString> custom = LoadCustomDocuments();
    if (!custom) SetCustomDocuments(true);
    FillTypes(types);
    typesAdd_.Set(true);
    check5_->setChecked(!custom || *custom == QStringLiteral("是"));
}

void FrmXZ文件类型及名称设置::FillTypes(const QList<DocType>& types) {
    grid1_->setRedraw(false);
    grid1_->setRows(1);
    grid1_->setRows(1 + int(types.size()));
    for (int i = 0; i < types.size(); ++i) {
        const int r = i + 1;
        grid1_->setTextMatrix(r, 0, QString::number(r));
        grid1_->setTextMatrix(r, kTypeCode, types[i].code);
        grid1_->setTextMatrix(r, kTypeName, types[i].name);
        grid1_->setTextMatrix(r, kTypeId, QString::number(types[i].id));
    }
    grid1_->setRedraw(true);
}

void FrmXZ文件类型及名称设置::DeleteRefused() {
    MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
    const QList<DocType> types = LoadTypes();
    const qint64 type = shownType_ ? shownType_->id : 0;
    const qint64 kind = shownKind_ ? shownKind_->id : 0;
    FillTypes(types);
    int r = -1;
    for (int i = 0; i < types.size(); ++i)
        if (types[i].id == type) r = i + 1;
    if (r < 0) {
        grid1_->ClearEditedRow();
        return;
    }
    grid1_->MoveEditedRow(r);
    grid1_->selectRow(r);
    // What is typed stays as it is; with nothing typed the type and the kind shown are
    // shown as stored now, so that a second 删除 acts on what is shown.
    if (EditedRecord::Of(grid1_)->IsTyped() || EditedRecord::Of(grid2_)->IsTyped() || EditedRecord::Of(grid3_)->IsTyped()) return;
    ShowType(r);
    for (int k = grid2_->FixedRows(); kind != 0 && k < grid2_->Rows(); ++k)
        if (RowId(grid2_, k) == kind) {
            grid2_->setRow(k);
            ShowKind(k);
        }
}

// ---- grids ----

void FrmXZ文件类型及名称设置::ResetGrid(FlexGrid* g) {
    g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setColWidth(g->Cols() - 1, 0);
    for (int c = 0; c < g->Cols(); ++c) {
        g->setFixedAlignment(c, flexAlignCenterCenter);
        g->setColAlignment(c, c == 0 ? flexAlignCenterCenter : flexAlignLeftCenter);
    }
}

qint64 FrmXZ文件类型及名称设置::RowId(const FlexGrid* g, int r) const {
    if (r < g->FixedRows() || r >= g->Rows()) return 0;
    bool ok = false;
    const qint64 id = g->TextMatrix(r, g->Cols() - 1).toLongLong(&ok);
    return ok ? id : 0;
}

// ---- types ----

void FrmXZ文件类型及名称设置::ShowType(int r) {
    // The type's kinds are read first: a read that fails leaves the screen as it was.
    std::optional<DocType> type;
    QList<DocKind> kinds;
    if (HasDataRows(grid1_)) {
        type = DocType{RowId(grid1_, r), grid1_->TextMatrix(r, kTypeCode), grid1_->TextMatrix(r, kTypeName)};
        kinds = LoadKinds(type->code);
    }
    ClearKind();
    frame2_->setEnabled(false);
    if (!type) {
        // No type left: the next save adds one.
        SetEnabled(this, {"Command5", "Command6"}, false);
        shownType_.reset();
        grid1_->ClearEditedRow();
        ResetGrid(grid2_);
        EditedRecord::Of(grid2_)->ShowNone();
        kindsFrame_->setEnabled(false);
        typesAdd_.Set(true);
        return;
    }
    shownType_ = type;
    text1_->setText(type->code);
    text2_->setText(type->name);
    grid1_->SetEditedRow(r);
    grid1_->selectRow(r);
    typesAdd_.Set(false);
    text1_->setFocus();
    kindsFrame_->setEnabled(true);
    ShowKinds(kinds);
    SetEnabled(this, {"Command5", "Command6"}, true);
}

void FrmXZ文件类型及名称设置::Command1_Click() {
    if (typesAdd_.On()) {
        // Giving up the new type shows a type again, with its kinds listed anew.
        if (!EditedRecord::MayDropAll({EditedRecord::Of(grid2_), EditedRecord::Of(grid3_)})) return;
        ShowType(grid1_->Row());
        return;
    }
    // A new type replaces the type shown; the kinds listed stay as they are.
    if (!EditedRecord::Of(grid1_)->MayDrop()) return;
    typesAdd_.Set(true);
    grid1_->ClearEditedRow();
    text1_->clear();
    text2_->clear();
    frame2_->setEnabled(false);
}

void FrmXZ文件类型及名称设置::Command2_Click() {
    if (text1_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入类型编号"));
        text1_->setFocus();
        return;
    }
    if (text2_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入类型名称"));
        text2_->setFocus();
        return;
    }
    QString code = text1_->text().trimmed(), name = text2_->text().trimmed();
    // A kind or an attachment typed under the type shown stays: saving the type shown
    // then keeps the kinds listed as they are, and a new type (whose kinds would be
    // listed instead) asks first.
    const bool kindTyped = EditedRecord::Of(grid2_)->IsTyped() || EditedRecord::Of(grid3_)->IsTyped();
    const bool adding = typesAdd_.On();
    if (adding && !EditedRecord::MayDropAll({EditedRecord::Of(grid2_), EditedRecord::Of(grid3_)})) return;
    qint64 id = 0;
    int r = grid1_->EditedRow();  // the type shown
    if (adding) {
        id = AddType(code, name);
        r = grid1_->Rows();
        grid1_->setRows(r + 1);
        grid1_->setTextMatrix(r, 0, QString::number(r));
    } else {
        id = RowId(grid1_, r);
        if (id == 0) return;
        // Only what the boxes changed is written, over the type as it was read. A save
        // refused keeps what is typed; a click on the type reads it as stored.
        const DocType read = shownType_ && shownType_->id == id
                                 ? *shownType_
                                 : DocType{id, grid1_->TextMatrix(r, kTypeCode), grid1_->TextMatrix(r, kTypeName)};
        DocType stored{id, code, name};
        switch (UpdateType(read, code, name, &stored)) {
        case TypeSave::NotFound: MsgBox(QStringLiteral("该文件类型已不存在")); return;
        case TypeSave::ChangedMeanwhile: SayChangedMeanwhile(); return;
        case TypeSave::Saved: break;
        }
        // Shown as stored: a box the user left as read shows what another stored meanwhile.
        code = stored.code;
        name = stored.name;
    }
    grid1_->setTextMatrix(r, kTypeCode, code);
    grid1_->setTextMatrix(r, kTypeName, name);
    grid1_->setTextMatrix(r, kTypeId, QString::number(id));
    // The type is shown as stored (a new one with no kinds yet); a kind typed under it
    // keeps its boxes and is saved under the type's code as it is now.
    shownType_ = DocType{id, code, name};
    text1_->setText(code);
    text2_->setText(name);
    grid1_->SetEditedRow(r);
    grid1_->selectRow(r);
    typesAdd_.Set(false);
    if (adding) {
        ClearKind();
        kindsFrame_->setEnabled(true);
        ShowKinds({});
        SetEnabled(this, {"Command5", "Command6"}, true);
    } else if (kindTyped) {
        return;
    }
    GuardedAfterWrite(errorBox, QStringLiteral("文件类型已保存。"), [&] { ShowType(r); });
}

// Deletes the type shown.
void FrmXZ文件类型及名称设置::Command3_Click() {
    const int r = grid1_->EditedRow();
    const qint64 id = RowId(grid1_, r);
    if (id == 0) return;
    // A type with kinds listed is not deleted; one without is, and the type that becomes
    // current is shown with its own kinds: a new kind typed meanwhile is asked about.
    if (!HasDataRows(grid2_) && !EditedRecord::MayDropAll({EditedRecord::Of(grid2_), EditedRecord::Of(grid3_)})) return;
    // The type as the window read it: one another renamed or recoded meanwhile stays.
    const DocType read = shownType_ && shownType_->id == id
                             ? *shownType_
                             : DocType{id, grid1_->TextMatrix(r, kTypeCode), grid1_->TextMatrix(r, kTypeName)};
    switch (DeleteType(read)) {
    case TypeDelete::HasKinds: MsgBox(QStringLiteral("该文件类型下还有文件名称，不能删除")); return;
    case TypeDelete::ChangedMeanwhile: DeleteRefused(); return;
    // One another deleted already is said to be gone, and leaves the list all the same.
    case TypeDelete::NotFound: MsgBox(QStringLiteral("该文件类型已不存在")); break;
    case TypeDelete::Deleted: break;
    }
    // Gone: no type is shown until the one that becomes current has been read.
    if (grid1_->Rows() - grid1_->FixedRows() < 2) ResetGrid(grid1_);
    else grid1_->RemoveItem(r);
    shownType_.reset();
    text1_->clear();
    text2_->clear();
    EditedRecord::Of(grid1_)->ShowNone();
    ClearKind();
    ResetGrid(grid2_);
    EditedRecord::Of(grid2_)->ShowNone();
    kindsFrame_->setEnabled(false);
    GuardedAfterWrite(errorBox, QStringLiteral("文件类型已删除。"), [&] { ShowType(grid1_->Row()); });
}

void FrmXZ文件类型及名称设置::Check5_Click() { SetCustomDocuments(check5_->isChecked()); }

// ---- kinds ----

void FrmXZ文件类型及名称设置::WriteKindRow(int r, const DocKind& k) {
    grid2_->setTextMatrix(r, 0, QString::number(r));
    grid2_->setTextMatrix(r, kKindCode, k.code);
    grid2_->setTextMatrix(r, kKindName, k.name);
    grid2_->setTextMatrix(r, kKindAttr, AttributeText(k));
    grid2_->setTextMatrix(r, kKindFlow, k.flow);
    grid2_->setTextMatrix(r, kKindApproval, k.approval ? QStringLiteral("是") : QStringLiteral("否"));
    grid2_->setTextMatrix(r, kKindId, QString::number(k.id));
    grid2_->setRowData(r, k.shared ? 1 : 0);
}

void FrmXZ文件类型及名称设置::ShouDataToMsflexgrid2(const QString& typeCode) { ShowKinds(LoadKinds(typeCode)); }

void FrmXZ文件类型及名称设置::ShowKinds(const QList<DocKind>& kinds) {
    ResetGrid(grid2_);
    grid2_->setRedraw(false);
    grid2_->setRows(1 + int(kinds.size()));
    for (int i = 0; i < kinds.size(); ++i) WriteKindRow(i + 1, kinds[i]);
    // The first kind of a type can be typed at once; otherwise no kind is shown until
    // one is chosen.
    kindsAdd_.Set(kinds.isEmpty());
    if (!kinds.isEmpty()) EditedRecord::Of(grid2_)->ShowNone();
    text3_->setReadOnly(!kinds.isEmpty());
    grid2_->setRedraw(true);
    if (!kinds.isEmpty()) grid2_->setRow(grid2_->Rows() - 1);
    grid2_->clearSelection();
    UpdateOpeners();
}

// No kind is shown: its name boxes and its attachments are emptied.
void FrmXZ文件类型及名称设置::ClearKind() {
    SetEnabled(this, {"Command4", "Command9", "Command10", "Command14"}, false);
    attachAdd_.Set(false);
    text3_->clear();
    text4_->clear();
    ClearAttachmentInputs();
    ResetGrid(grid3_);
    EditedRecord::Of(grid3_)->ShowNone();
    shownKind_.reset();
    UpdateOpeners();
}

void FrmXZ文件类型及名称设置::ShowKind(int r, bool keepAttachments) {
    if (!HasDataRows(grid2_)) return;
    DocKind k;
    k.id = RowId(grid2_, r);
    k.code = grid2_->TextMatrix(r, kKindCode);
    k.name = grid2_->TextMatrix(r, kKindName);
    k.typeCode = shownType_ ? shownType_->code : QString();
    k.flow = grid2_->TextMatrix(r, kKindFlow);
    k.announcement = grid2_->TextMatrix(r, kKindAttr) == kAnnouncement;
    k.notice = grid2_->TextMatrix(r, kKindAttr) == kNotice;
    k.approval = grid2_->TextMatrix(r, kKindApproval) == QStringLiteral("是");
    k.shared = grid2_->RowData(r) != 0;
    // The kind as stored now, its numbering rule and its attachments are read before
    // anything changes; a kind another deleted shows as its row was read.
    if (const std::optional<DocKind> stored = LoadKind(k.id)) k = *stored;
    const NumberingRule rule = LoadRule(k.name, k.code);
    std::optional<QList<AttachmentData::Attachment>> files;
    if (!keepAttachments) files = AttachmentData::LoadAttachments(k.code);
    WriteKindRow(r, k);
    PutKind(r, k, rule, files);
}

void FrmXZ文件类型及名称设置::PutKind(int r, const DocKind& k, const std::optional<NumberingRule>& rule,
                                 const std::optional<QList<AttachmentData::Attachment>>& files) {
    shownKind_ = k;
    text3_->setText(k.code);
    text4_->setText(k.name);
    text3_->setReadOnly(true);
    option2_[k.announcement ? 0 : k.notice ? 1 : 2]->setChecked(true);
    kindsAdd_.Set(false);
    option1_[k.flow == kMulti ? 0 : 1]->setChecked(true);
    check1_->setChecked(k.approval);
    check6_->setChecked(k.shared);
    grid2_->SetEditedRow(r);
    grid2_->selectRow(r);
    text4_->setFocus();
    if (files) ShowAttachments(*files);
    if (rule) ShowRule(*rule);
    SetEnabled(this, {"Command4", "Command5", "Command6"}, true);
    frame2_->setEnabled(true);
    UpdateOpeners();
}

void FrmXZ文件类型及名称设置::Command6_Click() {
    if (kindsAdd_.On()) {
        ShowKind(grid2_->Row());
        return;
    }
    // A new kind replaces the kind shown and its attachment boxes.
    if (!EditedRecord::MayDropAll({EditedRecord::Of(grid2_), EditedRecord::Of(grid3_)})) return;
    kindsAdd_.Set(true);
    shownKind_.reset();
    grid2_->ClearEditedRow();
    SetEnabled(this, {"Command4"}, false);
    text3_->clear();
    text4_->clear();
    text3_->setReadOnly(false);
    frame2_->setEnabled(true);
    frame3_->setEnabled(true);
    ClearAttachmentInputs();
    ResetGrid(grid3_);
    attachAdd_.Set(false);
    EditedRecord::Of(grid3_)->ShowNone();
    SetEnabled(this, {"Command9", "Command10", "Command14"}, false);
    UpdateOpeners();
    text3_->setFocus();
}

DocKind FrmXZ文件类型及名称设置::KindFromControls() const {
    DocKind k;
    k.code = text3_->text().trimmed();
    k.name = text4_->text().trimmed();
    k.typeCode = shownType_ ? shownType_->code : QString();
    k.flow = option1_[0]->isChecked() ? kMulti : kSingle;
    k.announcement = option2_[0]->isChecked();
    k.notice = option2_[1]->isChecked();
    k.approval = check1_->isChecked();
    k.shared = check6_->isChecked();
    return k;
}

void FrmXZ文件类型及名称设置::Command5_Click() {
    if (text3_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入文件编号"));
        text3_->setFocus();
        return;
    }
    if (text4_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入文件名称"));
        text4_->setFocus();
        return;
    }
    if (!shownType_) return;
    DocKind k = KindFromControls();
    const NumberingRule rule = 保存文号();
    const bool adding = kindsAdd_.On();
    int r = grid2_->EditedRow();  // the row of the kind on show
    if (adding) {
        switch (AddKind(k, rule)) {
        case KindSave::CodeTaken: MsgBox(k.code + QStringLiteral("编号已经存在，请输入新的文件编号")); return;
        case KindSave::TypeGone: TypeGoneUnderKind(); return;
        default: break;
        }
        r = grid2_->Rows();
        grid2_->setRows(r + 1);
    } else {
        // An edit saves the kind on show; its code and type stay as stored.
        if (!shownKind_ || r < 0) return;
        k.id = shownKind_->id;
        const KindSave saved = UpdateKind(*shownKind_, k, shownRule_, rule);
        if (saved == KindSave::NotFound) {
            MsgBox(QStringLiteral("该文件名称已不存在"));
            return;
        }
        // A field the user changed holds another's value now: nothing was written, the
        // typing stays; a click on the kind reads it as stored.
        if (saved == KindSave::ChangedMeanwhile) {
            SayChangedMeanwhile();
            return;
        }
    }
    WriteKindRow(r, k);
    // The kind is shown as stored (a new one with no attachments yet), then read again.
    // Saving the kind shown leaves its attachments as they are: what is typed for one of
    // them stays in its boxes.
    const bool keepAttachment = !adding && EditedRecord::Of(grid3_)->IsTyped();
    PutKind(r, k, std::nullopt, adding ? std::optional<QList<AttachmentData::Attachment>>(QList<AttachmentData::Attachment>())
                                       : std::nullopt);
    GuardedAfterWrite(errorBox, QStringLiteral("文件名称已保存。"), [&] { ShowKind(r, keepAttachment); });
}

// The kind shown was deleted by another meanwhile: said, and the type's kinds are read
// again; no kind is shown.
// The type of the kind being added was deleted meanwhile: nothing written, said, and the
// types read again; the new kind's typing stays.
void FrmXZ文件类型及名称设置::TypeGoneUnderKind() {
    MsgBox(QStringLiteral("该文件类型已不存在"));
    const QList<DocType> types = LoadTypes();
    FillTypes(types);
    grid1_->ClearEditedRow();
}

void FrmXZ文件类型及名称设置::KindGone() {
    MsgBox(QStringLiteral("该文件名称已不存在"));
    const QList<DocKind> kinds = shownType_ ? LoadKinds(shownType_->code) : QList<DocKind>();
    ClearKind();
    EditedRecord::Of(grid2_)->ShowNone();
    ShowKinds(kinds);
}

// Deletes the kind on show and takes its row off the list.
void FrmXZ文件类型及名称设置::Command4_Click() {
    if (!shownKind_ || kindsAdd_.On()) return;
    const int r = grid2_->EditedRow();
    // The kind as the window read it, with the files it lists: one another changed, or
    // gave a file, meanwhile stays.
    switch (DeleteKind(*shownKind_, listedFiles_.keys())) {
    case KindDelete::NotFound: KindGone(); return;
    case KindDelete::ChangedMeanwhile: DeleteRefused(); return;
    case KindDelete::Deleted: break;
    }
    // Gone: no kind is shown until the one that becomes current has been read.
    if (grid2_->Rows() - grid2_->FixedRows() < 2) ResetGrid(grid2_);
    else if (r >= 0) grid2_->RemoveItem(r);
    ClearKind();
    EditedRecord::Of(grid2_)->ShowNone();
    GuardedAfterWrite(errorBox, QStringLiteral("文件名称已删除。"), [&] {
        if (HasDataRows(grid2_)) ShowKind(grid2_->Row());
        else if (shownType_) ShouDataToMsflexgrid2(shownType_->code);
    });
}

void FrmXZ文件类型及名称设置::Check6_Click() {
    if (kindsAdd_.On() || !shownKind_) return;  // saved with the kind
    const bool shared = check6_->isChecked();
    // Written only on the kind shown: one another deleted meanwhile is said, nothing is
    // written, and the kinds are read again.
    switch (SetShared(*shownKind_, shared)) {
    case Sql::Update::Gone:
        check6_->setChecked(!shared);
        KindGone();
        return;
    case Sql::Update::ChangedMeanwhile: {
        // Nothing written: said once, the kinds read again and the kind shown as stored.
        check6_->setChecked(!shared);
        SayChangedMeanwhile();
        const QList<DocKind> kinds = shownType_ ? LoadKinds(shownType_->code) : QList<DocKind>();
        ClearKind();
        EditedRecord::Of(grid2_)->ShowNone();
        ShowKinds(kinds);
        return;
    }
    default: break;
    }
    shownKind_->shared = shared;
    const int r = grid2_->EditedRow();
    if (r >= 0) grid2_->setRowData(r, shared ? 1 : 0);
    EditedRecord::Of(grid2_)->ClearTyped(kSharedPart);
}

void FrmXZ文件类型及名称设置::UpdateOpeners() {
    const bool kind = shownKind_.has_value() && !kindsAdd_.On();
    auto set = [this](const char* button, bool on, const char* screen) {
        Find<QPushButton>(button)->setEnabled(on && Screens::IsRegistered(QString::fromUtf8(screen)));
    };
    set("Command7", kind, kRouteScreen);
    set("Command12", kind, kSealScreen);
    set("Command13", kind, kTemplateScreen);
    set("Command15", kind && !check6_->isChecked(), kUsageScreen);
    Find<QPushButton>("Command11")->setEnabled(kind);
}

void FrmXZ文件类型及名称设置::Command7_Click() { OpenRoute(); }

// Selecting the other routing option for a saved kind whose route is laid out for the
// old one offers to convert the route at once. No keeps the old option (selected again
// without a second question).
void FrmXZ文件类型及名称设置::Option1_Click(int index) {
    if (restoringOption_ || !shownKind_ || kindsAdd_.On()) return;
    const bool toMulti = index == 0;
    const int laidOut = toMulti ? DocumentRouteData::CountSingleLevelSteps(shownKind_->code)
                                : DocumentRouteData::CountMultiLevelSteps(shownKind_->code);
    if (laidOut == 0) return;
    const QString question = toMulti ? QStringLiteral("已经设置了单级流转的流转环节，是否要改成多级流转？")
                                     : QStringLiteral("已经设置了多级流转的流转环节，是否要改成单级流转？");
    if (MsgBox(question, vbYesNo) != vbYes) {
        restoringOption_ = true;
        option1_[toMulti ? 1 : 0]->setChecked(true);
        restoringOption_ = false;
        return;
    }
    // The route is converted only while the kind's routing is stored as shown: one another
    // converted (and perhaps ordered) while the question was open is said, nothing is
    // written, and the option shown before is selected again.
    const Sql::Update converted = toMulti ? 单级改多级() : 多级改单级();
    if (converted == Sql::Update::Saved) {
        if (toMulti) OpenRoute();
        return;
    }
    if (converted == Sql::Update::Gone) MsgBox(QStringLiteral("该文件名称已不存在"));
    else SayChangedMeanwhile();
    restoringOption_ = true;
    option1_[toMulti ? 1 : 0]->setChecked(true);
    restoringOption_ = false;
}

Sql::Update FrmXZ文件类型及名称设置::多级改单级() {
    if (!shownKind_) return Sql::Update::Unchanged;
    const Sql::Update converted = DocumentRouteData::ToSingleLevel(shownKind_->code, shownKind_->flow);
    if (converted == Sql::Update::Saved) SetFlowCell(kSingle);
    return converted;
}

Sql::Update FrmXZ文件类型及名称设置::单级改多级() {
    if (!shownKind_) return Sql::Update::Unchanged;
    const Sql::Update converted = DocumentRouteData::ToMultiLevel(shownKind_->code, shownKind_->flow);
    if (converted == Sql::Update::Saved) SetFlowCell(kMulti);
    return converted;
}

// The kinds grid's row of the kind on show gets its new routing.
void FrmXZ文件类型及名称设置::SetFlowCell(const QString& flow) {
    shownKind_->flow = flow;
    for (int r = grid2_->FixedRows(); r < grid2_->Rows(); ++r)
        if (grid2_->TextMatrix(r, kKindId) == QString::number(shownKind_->id)) grid2_->setTextMatrix(r, kKindFlow, flow);
    EditedRecord::Of(grid2_)->ClearTyped(kFlowPart);
}

// Opens the default route of the kind on show, keyed for it.
void FrmXZ文件类型及名称设置::OpenRoute() {
    if (!shownKind_ || kindsAdd_.On()) return;
    // The route screen open for another kind, with a step typed there: keyed for this
    // kind it would show this kind's steps, so it asks first; 取消 brings it to the
    // front as it is.
    if (auto* open = dynamic_cast<Form*>(Screens::Get(QString::fromUtf8(kRouteScreen)))) {
        auto* steps = ::Find<FlexGrid>(open, "MSFlexGrid2");
        if (steps && open->Tag.trimmed() != shownKind_->code && !EditedRecord::Of(steps)->MayDrop()) {
            Screens::Show(QString::fromUtf8(kRouteScreen));
            return;
        }
    }
    QWidget* route = Screens::Load(QString::fromUtf8(kRouteScreen));
    if (!route) return;
    const bool multi = option1_[0]->isChecked();
    if (auto* title = ::Find<QLabel>(route, "Label1(0)")) {
        KeyedDialog::SetTag(title, multi ? QStringLiteral("0") : QStringLiteral("1"));
        title->setText(shownKind_->code + QLatin1Char(' ') + shownKind_->name + (multi ? QStringLiteral("  多级流转") : QStringLiteral("  单级流转")));
    }
    SetEnabled(route, {"Command32(0)", "Command32(1)"}, multi);
    if (!multi) {
        if (auto* step = ::Find<QLineEdit>(route, "Text14")) {
            step->setText(QStringLiteral("1"));
            step->setEnabled(false);
        }
    }
    KeyedDialog::SetTag(route, shownKind_->code);
    Screens::Show(QString::fromUtf8(kRouteScreen));
}

void FrmXZ文件类型及名称设置::Command13_Click() {
    if (!shownKind_ || kindsAdd_.On()) return;
    QWidget* dialog = Screens::Load(QString::fromUtf8(kTemplateScreen));
    if (!dialog) return;
    KeyedDialog::SetTag(dialog, QString::number(shownKind_->id));
    if (auto* title = ::Find<QLabel>(dialog, "Label1")) title->setText(shownKind_->name);
    Screens::ShowModal(QString::fromUtf8(kTemplateScreen));
}

void FrmXZ文件类型及名称设置::Command15_Click() {
    if (!shownKind_ || kindsAdd_.On()) return;
    QWidget* dialog = Screens::Load(QString::fromUtf8(kUsageScreen));
    if (!dialog) return;
    if (auto* title = ::Find<QLabel>(dialog, "Label1")) {
        title->setText(shownKind_->name);
        KeyedDialog::SetTag(title, shownKind_->code);
    }
    Screens::ShowModal(QString::fromUtf8(kUsageScreen));
}

void FrmXZ文件类型及名称设置::Command12_Click() {
    if (!shownKind_ || kindsAdd_.On()) return;
    QWidget* dialog = Screens::Load(QString::fromUtf8(kSealScreen));
    if (!dialog) return;
    KeyedDialog::SetTag(dialog, shownKind_->code);
    Screens::ShowModal(QString::fromUtf8(kSealScreen));
}

// ---- numbering rule ----

void FrmXZ文件类型及名称设置::ShowRule(const NumberingRule& rule) {
    shownRule_ = rule;
    text7_->setText(rule.head);
    text8_->setText(QString(qMax(0, rule.digits), QLatin1Char('0')));
    check2_->setChecked(rule.year);
    check3_->setChecked(rule.month);
    check4_->setChecked(rule.deptShort);
}

NumberingRule FrmXZ文件类型及名称设置::保存文号() const {
    return NumberingRule{text7_->text(), int(text8_->text().size()), check2_->isChecked(), check3_->isChecked(),
                         check4_->isChecked()};
}

// ---- attachments ----

void FrmXZ文件类型及名称设置::ClearAttachmentInputs() {
    text5_->clear();
    text6_->clear();
    combo1_->setCurrentIndex(-1);
    combo1_->setEditText(QString());
}

void FrmXZ文件类型及名称设置::PutAttachmentRow(int r, qint64 id, const QString& code, const QString& title, const QString& type) {
    grid3_->setTextMatrix(r, 0, QString::number(r));
    grid3_->setTextMatrix(r, kAttCode, code);
    grid3_->setTextMatrix(r, kAttTitle, title);
    grid3_->setTextMatrix(r, kAttType, type);
    grid3_->setTextMatrix(r, kAttId, QString::number(id));
    // Columns grow to the widest text written into them; they never shrink.
    const QFontMetrics fm(font());
    for (int c = 0; c <= kAttType; ++c) {
        const int need = PxToTwips(fm.horizontalAdvance(grid3_->TextMatrix(r, c))) + 90;
        if (need > grid3_->ColWidth(c)) grid3_->setColWidth(c, need);
    }
}

void FrmXZ文件类型及名称设置::LoadAttachments() {
    if (shownKind_) ShowAttachments(AttachmentData::LoadAttachments(shownKind_->code));
}

// Lists the files of the kind shown; none of them is shown in the boxes.
void FrmXZ文件类型及名称设置::ShowAttachments(const QList<AttachmentData::Attachment>& files) {
    SetEnabled(this, {"Command9", "Command10", "Command14"}, false);
    attachAdd_.Set(false);
    EditedRecord::Of(grid3_)->ShowNone();
    FillAttachments(files);
    if (!files.isEmpty()) grid3_->setRow(grid3_->Rows() - 1);
}

void FrmXZ文件类型及名称设置::FillAttachments(const QList<AttachmentData::Attachment>& files) {
    ResetGrid(grid3_);
    listedFiles_.clear();
    grid3_->setRedraw(false);
    grid3_->setRows(1 + int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        PutAttachmentRow(i + 1, files[i].id, shownKind_->code, files[i].title, files[i].type);
        listedFiles_.insert(files[i].id, files[i]);
    }
    grid3_->setRedraw(true);
}

void FrmXZ文件类型及名称设置::RefreshAttachments() {
    if (!shownKind_) return;
    const QList<AttachmentData::Attachment> files = AttachmentData::LoadAttachments(shownKind_->code);
    const qint64 shown = attachAdd_.On() ? 0 : RowId(grid3_, grid3_->EditedRow());
    FillAttachments(files);
    for (int r = grid3_->FixedRows(); r < grid3_->Rows() && shown != 0; ++r)
        if (RowId(grid3_, r) == shown) {
            grid3_->MoveEditedRow(r);
            grid3_->selectRow(r);
            return;
        }
    // The file shown is gone: its boxes keep what is typed, and nothing can be replaced.
    if (!attachAdd_.On()) {
        grid3_->ClearEditedRow();
        SetEnabled(this, {"Command9", "Command10", "Command14"}, false);
    }
}

void FrmXZ文件类型及名称设置::cmdBrowser_Click() {
    const QString path = FileDialogs::GetOpenFileName(this, QString(), QString(), QString());
    if (path.isEmpty()) return;
    EditedRecord::Of(grid3_)->UserChanges(text5_, [&] { text5_->setText(path); });
}

void FrmXZ文件类型及名称设置::Command11_Click() {
    // 新增 replaces what is typed for the attachment shown; 取消新增 gives up the new one.
    if (!attachAdd_.On() && !EditedRecord::Of(grid3_)->MayDrop()) return;
    ClearAttachmentInputs();
    grid3_->ClearEditedRow();
    if (!attachAdd_.On()) {
        attachAdd_.Set(true);
        SetEnabled(this, {"Command10"}, true);
        SetEnabled(this, {"Command9", "Command14"}, false);
        text6_->setFocus();
    } else {
        attachAdd_.Set(false);
        SetEnabled(this, {"Command10", "Command14"}, false);
    }
}

void FrmXZ文件类型及名称设置::ShowAttachment(int r) {
    ClearAttachmentInputs();
    SetEnabled(this, {"Command9", "Command10"}, false);
    attachAdd_.Set(false);
    grid3_->ClearEditedRow();
    if (!HasDataRows(grid3_)) {
        EditedRecord::Of(grid3_)->ShowNone();
        return;
    }
    text6_->setText(grid3_->TextMatrix(r, kAttTitle));
    combo1_->setEditText(grid3_->TextMatrix(r, kAttType));
    shownFile_ = listedFiles_.value(RowId(grid3_, r));
    grid3_->SetEditedRow(r);
    grid3_->selectRow(r);
    SetEnabled(this, {"Command9", "Command10", "Command14"}, true);
}

void FrmXZ文件类型及名称设置::Command10_Click() {
    // Files are stored only for the saved kind on show.
    if (!shownKind_ || kindsAdd_.On()) return;
    Hourglass wait;
    if (text6_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入模板文件名称！"), vbInformation);
        text6_->setFocus();
        return;
    }
    if (combo1_->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入模板文件类型！"), vbInformation);
        return;
    }
    if (text5_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请选择需要添加的文件附件！"), vbInformation);
        return;
    }
    QByteArray content;
    QString failure;
    if (!SaveFileToField(content, text5_->text().trimmed(), &failure)) {
        // After the helper's own box, the upload reports the failure once more.
        MsgBox(failure, vbInformation);
        return;
    }
    const QString title = text6_->text().trimmed(), type = combo1_->currentText().trimmed();
    qint64 id = 0;
    int r = grid3_->EditedRow();  // the attachment shown
    // At the precision the database stores, so that the stamp kept as read is the one
    // stored.
    const QDateTime stamp = Sql::StampNow();
    if (attachAdd_.On()) {
        const AttachmentData::Added added = AttachmentData::AddAttachment(shownKind_->id, shownKind_->code, title, type, content, stamp);
        if (added.kindGone) {
            // Nothing was written: what is typed stays for another kind.
            MsgBox(QStringLiteral("该文件名称已不存在"), vbInformation);
            RefreshAttachments();
            return;
        }
        id = added.id;
        r = grid3_->Rows();
        grid3_->setRows(r + 1);
        grid3_->setRow(r);
    } else {
        id = RowId(grid3_, r);
        if (id == 0 || shownFile_.id != id) return;
        // Only over the file as the list read it: nothing is written when another replaced
        // or renamed it meanwhile, or deleted it; the typing stays and the list is read again.
        switch (AttachmentData::ReplaceAttachment(shownFile_, title, type, content, stamp)) {
        case Sql::Update::Gone:
            MsgBox(QStringLiteral("该附件已不存在"), vbInformation);
            RefreshAttachments();
            return;
        case Sql::Update::ChangedMeanwhile:
            SayChangedMeanwhile();
            RefreshAttachments();
            return;
        default: break;
        }
    }
    // The row as written is the file as read from now on.
    listedFiles_.insert(id, {id, shownKind_->code, title, type, stamp});
    shownFile_ = listedFiles_.value(id);
    PutAttachmentRow(r, id, shownKind_->code, title, type);
    grid3_->selectRow(r);
    // The boxes hold what was stored (a new attachment keeps them for another upload).
    EditedRecord::Of(grid3_)->ClearTyped();
}

// Opens the attachment shown.
void FrmXZ文件类型及名称设置::Command14_Click() {
    const int r = grid3_->EditedRow();
    const qint64 id = RowId(grid3_, r);
    if (id == 0) return;
    const std::optional<QByteArray> content = AttachmentData::AttachmentContent(id);
    if (!content) return;
    const QString type = grid3_->TextMatrix(r, kAttType);
    QString path;
    switch (AttachmentViewer::View(id, type, *content, &path)) {
    case AttachmentViewer::ViewResult::Opened: break;
    case AttachmentViewer::ViewResult::TypeRefused:
        MsgBox(QStringLiteral("不能查看此类型的文件：") + type, vbInformation);
        break;
    case AttachmentViewer::ViewResult::WriteFailed:
        MsgBox(QStringLiteral("无法写入文件：") + path, vbCritical, QStringLiteral("下载文件出错!"));
        break;
    case AttachmentViewer::ViewResult::OpenFailed:
        MsgBox(QStringLiteral("无法打开文件：") + path, vbInformation);
        break;
    }
}

// Deletes the attachment shown.
void FrmXZ文件类型及名称设置::Command9_Click() {
    const int r = grid3_->EditedRow();
    const qint64 id = RowId(grid3_, r);
    if (id == 0 || shownFile_.id != id) return;
    // The file as the list read it: one another renamed or replaced meanwhile is not
    // deleted; it is said, and the list read again (with nothing typed the file is shown
    // as stored now, so that a second 删除 acts on what is shown).
    const Sql::Update deleted = AttachmentData::DeleteAttachment(shownFile_);
    if (deleted == Sql::Update::ChangedMeanwhile) {
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
        RefreshAttachments();
        if (const int at = grid3_->EditedRow(); RowId(grid3_, at) != 0 && !EditedRecord::Of(grid3_)->IsTyped()) ShowAttachment(at);
        return;
    }
    // One another deleted already is said to be gone.
    if (deleted == Sql::Update::Gone) MsgBox(QStringLiteral("该附件已不存在"), vbInformation);
    // Gone: its row goes, then the list is read again.
    if (grid3_->Rows() - grid3_->FixedRows() < 2) ResetGrid(grid3_);
    else grid3_->RemoveItem(r);
    ClearAttachmentInputs();
    SetEnabled(this, {"Command9", "Command10", "Command14"}, false);
    attachAdd_.Set(false);
    EditedRecord::Of(grid3_)->ShowNone();
    GuardedAfterWrite(attachBox_, QStringLiteral("附件已删除。"), [this] { LoadAttachments(); });
}
