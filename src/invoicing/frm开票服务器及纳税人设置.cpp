/*
 * Reads the single settings row into six account boxes and five taxpayer boxes, and keeps what it
 * read in read_ as the baseline for the next save. 保存 checks the required boxes, gathers every box
 * into a Settings value and passes both the read and the typed settings to SaveSettings. After a
 * successful save, read_ becomes what was just written and the watched typing is cleared. After a
 * Gone result, read_ is reset to an empty Settings. read_ is filled only through Form_Load, so a
 * save compares against what that load read.
 */
#include "invoicing/frm开票服务器及纳税人设置.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/MsgBox.h"
#include "invoicing/EInvoiceServiceData.h"

#include <QLineEdit>

REGISTER_SCREEN(frm开票服务器及纳税人设置, ScreenKind::Separate);

namespace {
const QString kTitle = QStringLiteral("系统提示");
// Dark red text for the two notes under the taxpayer number and name boxes.
const QString kNoteStyle = QStringLiteral("color: rgb(192, 0, 0);");
}

frm开票服务器及纳税人设置::frm开票服务器及纳税人设置() {
    setWindowTitle(QStringLiteral("开票服务器及纳税人设置"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    // A failing save: "错误码: … 错误描述: …".
    errorBox = {ErrorStyle::InlineCode, kTitle};
    SetClientSize(this, 7200, 6960, true);
    // Typing limits are the columns' lengths, so that nothing typed is ever cut (or
    // quoted back in a database message).
    Build(this, {
        {"Frame1", Kind::Frame, "开票服务器信息(百望云)", {120, 120, 6960, 2940}},
        {"Label1(0)", Kind::Label, "百望云接口地址", {120, 390, 1800, 270}, {.parent = "Frame1"}},
        {"Text1(0)", Kind::Text, "", {1980, 360, 4800, 330}, {.parent = "Frame1", .maxLength = 500}},
        {"Label1(1)", Kind::Label, "百望云appKey", {120, 840, 1800, 270}, {.parent = "Frame1"}},
        {"Text1(1)", Kind::Text, "", {1980, 810, 4800, 330}, {.parent = "Frame1", .maxLength = 200}},
        {"Label1(2)", Kind::Label, "百望云appSecret", {120, 1290, 1800, 270}, {.parent = "Frame1"}},
        {"Text1(2)", Kind::Text, "", {1980, 1260, 4800, 330}, {.parent = "Frame1", .maxLength = 200, .password = true}},
        {"Label1(3)", Kind::Label, "百望云userSalt", {120, 1740, 1800, 270}, {.parent = "Frame1"}},
        {"Text1(3)", Kind::Text, "", {1980, 1710, 4800, 330}, {.parent = "Frame1", .maxLength = 200, .password = true}},
        {"Label1(4)", Kind::Label, "百望云userName", {120, 2190, 1800, 270}, {.parent = "Frame1"}},
        {"Text1(4)", Kind::Text, "", {1980, 2160, 4800, 330}, {.parent = "Frame1", .maxLength = 100}},
        {"Label1(5)", Kind::Label, "百望云password", {120, 2640, 1800, 270}, {.parent = "Frame1"}},
        {"Text1(5)", Kind::Text, "", {1980, 2610, 4800, 330}, {.parent = "Frame1", .maxLength = 200, .password = true}},
        {"Frame2", Kind::Frame, "纳税人开票信息", {120, 3180, 6960, 3060}},
        {"Label3(0)", Kind::Label, "(必须与税控服务器保持一致)", {1980, 300, 4800, 240}, {.parent = "Frame2", .styleSheet = kNoteStyle}},
        {"Label2(0)", Kind::Label, "纳税单位识别号", {120, 600, 1800, 270}, {.parent = "Frame2"}},
        {"Text2(0)", Kind::Text, "", {1980, 570, 4800, 330}, {.parent = "Frame2", .maxLength = 50}},
        {"Label3(1)", Kind::Label, "(必须与税控服务器保持一致)", {1980, 960, 4800, 240}, {.parent = "Frame2", .styleSheet = kNoteStyle}},
        {"Label2(1)", Kind::Label, "纳税单位名称", {120, 1260, 1800, 270}, {.parent = "Frame2"}},
        {"Text2(1)", Kind::Text, "", {1980, 1230, 4800, 330}, {.parent = "Frame2", .maxLength = 200}},
        {"Label2(2)", Kind::Label, "纳税单位地址及电话", {120, 1710, 1800, 270}, {.parent = "Frame2"}},
        {"Text2(2)", Kind::Text, "", {1980, 1680, 4800, 330}, {.parent = "Frame2", .maxLength = 300}},
        {"Label2(3)", Kind::Label, "纳税单位银行及账号", {120, 2160, 1800, 270}, {.parent = "Frame2"}},
        {"Text2(3)", Kind::Text, "", {1980, 2130, 4800, 330}, {.parent = "Frame2", .maxLength = 300}},
        {"Label2(4)", Kind::Label, "百望云组织机构代码", {120, 2610, 1800, 270}, {.parent = "Frame2"}},
        {"Text2(4)", Kind::Text, "", {1980, 2580, 4800, 330}, {.parent = "Frame2", .maxLength = 100}},
        {"Command1", Kind::Button, "保存", {4500, 6390, 1140, 420}},
        {"Command2", Kind::Button, "关闭", {5820, 6390, 1140, 420}},
    });
    // The names built here must match those given to Build, so that text1_[i] is the box Text1(i);
    // the taxpayer boxes are found the same way next.
    for (int i = 0; i < 6; ++i) text1_[i] = Find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
    for (int i = 0; i < 5; ++i) text2_[i] = Find<QLineEdit>(QStringLiteral("Text2(%1)").arg(i));
    // What is typed and not yet saved is asked about before the screen closes.
    record_ = new EditedRecord(nullptr, true);
    record_->setParent(this);
    // All eleven boxes are watched: the six account boxes, then the five taxpayer boxes.
    record_->Watch(QList<QWidget*>(std::begin(text1_), std::end(text1_)) + QList<QWidget*>(std::begin(text2_), std::end(text2_)));

    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
    // Enter moves on through the account boxes and the first taxpayer boxes.
    for (int i = 0; i < 5; ++i)
        connect(text1_[i], &QLineEdit::returnPressed, this, [this, i] { text1_[i + 1]->setFocus(); });
    // Only the first three taxpayer boxes move on, so Enter in the bank box does not reach the
    // organisation code box.
    for (int i = 0; i < 3; ++i)
        connect(text2_[i], &QLineEdit::returnPressed, this, [this, i] { text2_[i + 1]->setFocus(); });
}

void frm开票服务器及纳税人设置::Form_Load() {
    CentreOnDesktop(this);
    // The boxes are emptied first, so text left from an earlier showing cannot stay behind if the
    // load below stops.
    for (QLineEdit* t : text1_) t->clear();
    for (QLineEdit* t : text2_) t->clear();
    // Without the stored settings the screen does not open: its 保存 would write the empty
    // organisation code over the stored one.
    LoadServerSettings();
}

void frm开票服务器及纳税人设置::LoadServerSettings() {
    const EInvoiceServiceData::Settings s = EInvoiceServiceData::LoadSettings();
    // The baseline is taken before the boxes are filled, and it is the same data the boxes show.
    read_ = s;
    // The order of these values follows the order of the boxes, e.g. values1[2] is the appSecret
    // shown in Text1(2).
    const QString values1[] = {s.serverAddress, s.appKey, s.appSecret, s.userSalt, s.userName, s.password};
    const QString values2[] = {s.taxpayerNo, s.taxpayerName, s.taxpayerAddress, s.taxpayerBank, s.orgCode};
    for (int i = 0; i < 6; ++i) text1_[i]->setText(values1[i]);
    for (int i = 0; i < 5; ++i) text2_[i]->setText(values2[i]);
}

// 保存: every box but the organisation code must hold a value.
void frm开票服务器及纳税人设置::Command1_Click() {
    const QString sameAsTaxServer = QStringLiteral("\r\n并且必须与税控服务器保持一致！");
    // Checked in this order; only the first blank box is reported and focused. The organisation
    // code (text2_[4]) is left out, so it may be saved empty.
    const struct { QLineEdit* box; QString message; } required[] = {
        {text1_[0], QStringLiteral("开票服务器接口地址不能为空！")},
        {text1_[1], QStringLiteral("百望云appKey的值不能为空！")},
        {text1_[2], QStringLiteral("百望云appSecret的值不能为空！")},
        {text1_[3], QStringLiteral("百望云userSalt的值不能为空！")},
        {text1_[4], QStringLiteral("百望云userName的值不能为空！")},
        {text1_[5], QStringLiteral("百望云password的值不能为空！")},
        {text2_[0], QStringLiteral("纳税单位识别号不能为空！") + sameAsTaxServer},
        {text2_[1], QStringLiteral("纳税单位名称不能为空！") + sameAsTaxServer},
        {text2_[2], QStringLiteral("纳税单位地址及电话不能为空！")},
        {text2_[3], QStringLiteral("纳税单位银行及账号不能为空！")},
    };
    for (const auto& r : required) {
        // A box holding only blanks counts as empty.
        if (!r.box->text().trimmed().isEmpty()) continue;
        MsgBox(r.message, vbInformation, kTitle);
        r.box->setFocus();
        return;
    }
    EInvoiceServiceData::Settings s;
    // The texts are passed exactly as typed; the trimmed text is used only for the blank check
    // above.
    s.serverAddress = text1_[0]->text();
    s.appKey = text1_[1]->text();
    s.appSecret = text1_[2]->text();
    s.userSalt = text1_[3]->text();
    s.userName = text1_[4]->text();
    s.password = text1_[5]->text();
    s.taxpayerNo = text2_[0]->text();
    s.taxpayerName = text2_[1]->text();
    s.taxpayerAddress = text2_[2]->text();
    s.taxpayerBank = text2_[3]->text();
    s.orgCode = text2_[4]->text();
    // Only what the user changed is written, over what the window read.
    switch (EInvoiceServiceData::SaveSettings(read_, s)) {
    // Nothing was written: read_ and the typed boxes keep their values, so the next save still
    // compares against the old read.
    case EInvoiceServiceData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(kTitle); return;
    case EInvoiceServiceData::SaveResult::Gone:
        // Deleted meanwhile: nothing written, what is typed stays; the next save stores it
        // as the first row.
        MsgBox(QStringLiteral("开票服务器及纳税人信息已不存在，本次保存没有执行！"), vbInformation, kTitle);
        read_ = EInvoiceServiceData::Settings{};
        return;
    case EInvoiceServiceData::SaveResult::Saved: break;
    }
    // read_ now matches what was written, so the next save sends only later changes. stored is set
    // so that the next save treats the row as existing.
    read_ = s;
    read_.stored = true;
    // Clearing the typed state keeps the close prompt from asking about values that are already
    // saved.
    record_->ClearTyped();
    MsgBox(QStringLiteral("开票服务器及纳税人信息已保存！"), vbInformation, kTitle);
}
