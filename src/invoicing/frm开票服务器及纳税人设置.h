#pragma once
// The e-invoice service and taxpayer settings: the address of the service's interface
// with the account at the service, and the invoicing company's taxpayer data, kept in
// the one row of 开票服务器及纳税人设置. The secret, the salt and the password are
// typed into masked boxes and never shown in clear. What is typed and not saved is asked
// about before the screen closes.
#include "common/Screens.h"
#include "invoicing/EInvoiceServiceData.h"

class EditedRecord;
class QLineEdit;

// (No Q_OBJECT: moc cannot read the class name; every connection is a lambda.)
class frm开票服务器及纳税人设置 : public Form {
public:
    frm开票服务器及纳税人设置();
    void Form_Load() override;

private:
    void LoadServerSettings();
    void Command1_Click();

    QLineEdit* text1_[6] = {};
    QLineEdit* text2_[5] = {};
    EditedRecord* record_ = nullptr;  // what is typed into the boxes
    EInvoiceServiceData::Settings read_;  // the settings as read (or as last saved)
};
