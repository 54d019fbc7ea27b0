#include "invoicing/InterfaceAddressForm.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/MsgBox.h"
#include "invoicing/InterfaceAddressData.h"

#include <QPlainTextEdit>

REGISTER_SCREEN(frm电子发票接口设置, ScreenKind::Child);
REGISTER_SCREEN(frm扫码支付接口设置, ScreenKind::Child);

InterfaceAddressForm::InterfaceAddressForm(Texts texts) : texts_(std::move(texts)) {
    setWindowTitle(texts_.caption);
    errorBox = {ErrorStyle::Labelled, QString()};
    SetClientSize(this, 6480, 2880);
    Build(this, {
        {"Label1", Kind::Label, texts_.name, {240, 240, 3000, 270}},
        {"Text1", Kind::MultiText, "", {240, 600, 6000, 1380}},
        {"Command1", Kind::Button, "设置", {3780, 2220, 1140, 420}},
        {"Command2", Kind::Button, "关闭", {5100, 2220, 1140, 420}},
    });
    Text1 = Find<QPlainTextEdit>("Text1");
    // The address typed and not yet set is asked about before the screen closes.
    record_ = new EditedRecord(nullptr, true);
    record_->setParent(this);
    record_->Watch({Text1});
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
}

// Without its stored address the screen does not open: a 设置 over an empty box would
// write a second row of the name.
void InterfaceAddressForm::Form_Load() {
    CentreForm(this);
    LoadAddress();
}

void InterfaceAddressForm::LoadAddress() {
    const auto row = InterfaceAddressData::Load(texts_.name);
    rowId_ = row ? row->id : 0;
    read_ = row ? row->value : QString();
    Text1->setPlainText(read_);
    record_->ClearTyped();
}

// 设置: update, insert, or delete after the confirmation when the box is emptied.
void InterfaceAddressForm::Command1_Click() {
    const QString text = Text1->toPlainText();
    const bool empty = text.trimmed().isEmpty();
    if (rowId_ != 0) {
        if (empty) {
            if (MsgBox(texts_.confirm, vbYesNo) != vbYes) {
                LoadAddress();
                return;
            }
            // Only the address read is deleted: one another changed meanwhile stays, and
            // the emptied box stays typed.
            if (InterfaceAddressData::Remove(rowId_, texts_.name, read_) == InterfaceAddressData::UpdateResult::ChangedMeanwhile) {
                SayChangedMeanwhile(QString());
                return;
            }
            rowId_ = 0;
            record_->ClearTyped();
            return;
        }
        // Only an address changed here is written, over the one read. A row removed
        // meanwhile is written again, so the address typed is kept.
        switch (InterfaceAddressData::Update(rowId_, read_, text)) {
        case InterfaceAddressData::UpdateResult::Saved:
            read_ = text;
            record_->ClearTyped();
            break;
        case InterfaceAddressData::UpdateResult::ChangedMeanwhile:
            // Nothing written: what is typed stays.
            SayChangedMeanwhile(QString());
            break;
        case InterfaceAddressData::UpdateResult::Gone: InsertAddress(text); break;
        }
        return;
    }
    if (empty) {
        MsgBox(QStringLiteral("请输入URL"));
        return;
    }
    InsertAddress(text);
}

// The new row is the one the screen works with from now on, also when the address
// cannot be read back (a further save then changes it rather than adding another).
// Another administrator's address stored meanwhile is not doubled: nothing is written,
// the typing stays, and their row is the one a further save changes.
void InterfaceAddressForm::InsertAddress(const QString& text) {
    const std::optional<qint64> id = InterfaceAddressData::Insert(texts_.name, text);
    if (!id) {
        SayChangedMeanwhile(QString());
        const auto row = InterfaceAddressData::Load(texts_.name);
        rowId_ = row ? row->id : 0;
        read_ = row ? row->value : QString();
        return;
    }
    rowId_ = *id;
    read_ = text;
    record_->ClearTyped();
    GuardedAfterWrite(errorBox, QStringLiteral("接口地址已保存。"), [this] { LoadAddress(); });
}

frm电子发票接口设置::frm电子发票接口设置()
    : InterfaceAddressForm({QStringLiteral("电子发票接口设置"), QStringLiteral("电子发票接口URL"),
                            QStringLiteral("确认要删除电子发票接口URL设置？")}) {}

frm扫码支付接口设置::frm扫码支付接口设置()
    : InterfaceAddressForm({QStringLiteral("扫码支付接口设置"), QStringLiteral("扫码支付接口URL"),
                            QStringLiteral("确认要删除扫码支付接口URL设置？")}) {}
