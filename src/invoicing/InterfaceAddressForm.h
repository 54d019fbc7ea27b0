#pragma once
// The interface-address screens: one address kept as a name/value row of 系统设置表
// (InterfaceAddressData). The multi-line box Text1 holds the address; "设置" inserts
// the row on first use, updates it afterwards, and deletes it after a confirmation when
// the box is emptied (blanks only count as empty); "关闭" closes the screen. The text
// is stored as typed (a line break of a changed address as CR LF); an address left as
// read is not written again; an address typed and not set is asked about before the
// screen closes. The two screens differ only in their texts.
#include "common/Screens.h"

#include <QString>

class EditedRecord;
class QPlainTextEdit;

class InterfaceAddressForm : public Form {
public:
    struct Texts {
        QString caption;  // window caption
        QString name;     // the row's 名称, also the label
        QString confirm;  // asked before the row is deleted
    };
    explicit InterfaceAddressForm(Texts texts);
    void Form_Load() override;

    // The ID of the row shown (0: no row yet).
    qint64 RowId() const { return rowId_; }

private:
    void LoadAddress();
    void InsertAddress(const QString& text);
    void Command1_Click();

    Texts texts_;
    QPlainTextEdit* Text1 = nullptr;
    EditedRecord* record_ = nullptr;  // the address typed
    qint64 rowId_ = 0;
    QString read_;  // the address of that row as read (or as last set)
};

class frm电子发票接口设置 : public InterfaceAddressForm {
public:
    frm电子发票接口设置();
};

class frm扫码支付接口设置 : public InterfaceAddressForm {
public:
    frm扫码支付接口设置();
};
