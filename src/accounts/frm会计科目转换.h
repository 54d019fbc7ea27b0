#pragma once
// The conversion of invoice subjects to accounting subjects: a list of the invoice
// subjects, one shown at a time in four fields, "新增" / "取消", "确定", "删除" and
// "退出"; the accounting subject is chosen with the subject picker.
#include "accounts/SubjectConversionData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

#include <QStringList>
#include <optional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// No Q_OBJECT: moc cannot read a class name outside ASCII.
class frm会计科目转换 : public Form {
public:
    frm会计科目转换();
    void Form_Load() override;

private:
    // Lists every invoice subject (read first); showFirst shows the first one as a
    // click on it would.
    void LoadList(bool showFirst);
    void ShowRow(int row);
    void ShowConversion(const std::optional<SubjectConversionData::Conversion>& c);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void ClearFields();
    void EnterAddState();

    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    AddMode addMode_;
    QStringList codes_;  // the invoice-subject code of each list entry
    QString shownCode_;  // the stored invoice subject the fields show ("" none)
    SubjectConversionData::Conversion shown_;  // that subject as read (or as last saved)
};
