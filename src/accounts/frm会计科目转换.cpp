#include "accounts/frm会计科目转换.h"

#include "accounts/SubjectConversionData.h"
#include "accounts/frm会计科目浏览.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/Session.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <algorithm>

REGISTER_SCREEN(frm会计科目转换, ScreenKind::Child);

namespace {
// The name part of a code-name text: everything after its first blank.
QString NameOf(const QString& codeName) {
    const int blank = codeName.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : codeName.mid(blank + 1);
}
}

frm会计科目转换::frm会计科目转换() {
    setWindowTitle(QStringLiteral("会计科目转换"));
    Build(this, {
        {"Label3", Kind::Label, "发票科目明细", {120, 120, 2400, 255}},
        {"List1", Kind::List, "", {120, 420, 2760, 3660}},
        {"Label1", Kind::Label, "发票科目代号", {3120, 480, 1200, 255}},
        {"Text1", Kind::Text, "", {4380, 440, 2640, 300}},
        {"Label2", Kind::Label, "发票科目名称", {3120, 960, 1200, 255}},
        {"Text2", Kind::Text, "", {4380, 920, 2640, 300}},
        {"Label5", Kind::Label, "会计科目", {3120, 1440, 1200, 255}},
        {"Text3", Kind::Text, "", {4380, 1400, 2280, 300}, {.readOnly = true}},
        {"Command5", Kind::Button, "…", {6690, 1400, 330, 300}},
        {"Label4", Kind::Label, "备    注", {3120, 1920, 1200, 255}},
        {"Text4", Kind::MultiText, "", {4380, 1880, 2640, 1440}},
        {"Command1", Kind::Button, "新增", {3120, 3660, 900, 375}},
        {"Command2", Kind::Button, "确定", {4080, 3660, 900, 375}},
        {"Command3", Kind::Button, "删除", {5040, 3660, 900, 375}},
        {"Command4", Kind::Button, "退出", {6000, 3660, 900, 375}},
        {"StatusBar1", Kind::StatusBar, "", {0, 4260, 7200, 300}, {.panels = 4}},
    });
    SetClientSize(this, 7200, 4560, true);
    List1 = Find<QListWidget>("List1");
    Text1 = Find<QLineEdit>("Text1");
    Text2 = Find<QLineEdit>("Text2");
    Text3 = Find<QLineEdit>("Text3");
    Text4 = Find<QPlainTextEdit>("Text4");
    const QStringList tabOrder{"Text1", "Text2", "Text3", "Text4", "Command2", "Command4", "Command1", "Command3", "List1", "Command5"};
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(Find<QWidget>(tabOrder[i - 1]), Find<QWidget>(tabOrder[i]));

    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示"), vbInformation};
    // What the user types into the fields, or picks into the subject box, is held there:
    // while something is typed (a new subject, or changes to the one shown) no key in the
    // list moves off it or shows another entry. With nothing typed the keys show the
    // entries they reach, in add mode too.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}, .lists = {"List1"}});
    EditedRecord::Of(List1)->Watch(this, {"Text1", "Text2", "Text3", "Text4"});
    // The entry chosen in the list (a click with any button, the entry shown read afresh,
    // or a key) is shown once it is read; while something is typed the list asks first.
    // The list taking the focus marks an entry without choosing it: that shows nothing.
    EditedRecord::Of(List1)->SetFollower([this](const QModelIndex& index) { Guard([&] { ShowRow(index.row()); }); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Unload(); });
    OnClick("Command5", [this] { Command5_Click(); });
}

void frm会计科目转换::Form_Load() {
    CentreForm(this);
    if (auto* bar = Find<PanelStatusBar>("StatusBar1")) {
        bar->SetPanelText(2, QStringLiteral(" ") + CurrentDeptName);
        bar->SetPanelText(4, QStringLiteral(" ") + CurrentPostName);
    }
    // The window opens only on the list and its first entry read: a read that fails keeps
    // it closed, and one box says why.
    LoadList(true);
}

// The list and the first row are read before either is shown.
void frm会计科目转换::LoadList(bool showFirst) {
    const QList<SubjectConversionData::Conversion> rows = SubjectConversionData::LoadConversions();
    std::optional<SubjectConversionData::Conversion> first;
    if (showFirst && !rows.isEmpty()) first = SubjectConversionData::LoadConversion(rows.first().code);
    const QSignalBlocker block(List1);
    List1->clear();
    codes_.clear();
    for (const SubjectConversionData::Conversion& c : rows) {
        List1->addItem(CodeName(c.code, c.name));
        codes_ << c.code;
    }
    if (!showFirst || codes_.isEmpty()) return;
    List1->setCurrentRow(0);
    ShowConversion(first);
}

// Shows the stored row of an entry of the list, once it is read.
void frm会计科目转换::ShowRow(int row) {
    if (row < 0 || row >= codes_.size()) return;
    ShowConversion(SubjectConversionData::LoadConversion(codes_[row]));
}

// The fields show a stored row (one that has gone leaves them as they were).
void frm会计科目转换::ShowConversion(const std::optional<SubjectConversionData::Conversion>& c) {
    if (c) {
        Text1->setText(c->code);
        Text2->setText(c->name);
        Text3->setText(CodeName(c->subjectCode, c->subjectName));
        Text4->setPlainText(c->remark);
        shownCode_ = c->code;
        shown_ = *c;
        // The list knows the entry shown, and marks it.
        if (const int r = int(codes_.indexOf(c->code)); r >= 0) {
            EditedRecord::Of(List1)->Show(List1->model()->index(r, 0));
            List1->setCurrentRow(r);
        }
    }
    Text1->setReadOnly(true);
    addMode_.Set(false);
    if (shownCode_.isEmpty()) EditedRecord::Of(List1)->ShowNone();
}

void frm会计科目转换::ClearFields() {
    shownCode_.clear();
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    const QSignalBlocker block(List1);
    List1->setCurrentRow(-1);
    List1->clearSelection();
}

void frm会计科目转换::EnterAddState() {
    addMode_.Set(true);
    ClearFields();
    Text1->setReadOnly(false);
    Text1->setFocus();
}

// 新增 empties the fields: changes typed into the entry shown are dropped only after
// the question.
void frm会计科目转换::Command1_Click() {
    if (addMode_.On()) {
        // The fields show the entry the list marks again, or are emptied with none marked.
        addMode_.Cancel();
        if (!EditedRecord::Of(List1)->Shown().isValid()) {
            shownCode_.clear();
            Text1->setReadOnly(true);
        }
    } else if (EditedRecord::Of(List1)->MayDrop()) {
        EnterAddState();
    }
}

void frm会计科目转换::Command2_Click() {
    const QString saved = QStringLiteral("发票科目已保存。");
    SubjectConversionData::Conversion c;
    c.code = Text1->text().trimmed();
    c.name = Text2->text().trimmed();
    c.subjectCode = CodeOf(Text3->text());
    c.subjectName = NameOf(Text3->text());
    c.remark = Text4->toPlainText().trimmed();
    if (c.code.isEmpty()) {
        MsgBox(QStringLiteral("发票科目代号不能为空!"), vbInformation);
        return;
    }
    // The list gives a code back as the text before its first blank: a new code holds none.
    if (addMode_.On() && std::any_of(c.code.cbegin(), c.code.cend(), [](QChar ch) { return ch.isSpace(); })) {
        MsgBox(QStringLiteral("发票科目代号中不能有空格!"), vbInformation);
        Text1->setFocus();
        return;
    }
    if (c.name.isEmpty()) {
        MsgBox(QStringLiteral("发票科目名称不能为空!"), vbInformation);
        return;
    }
    if (c.subjectCode.isEmpty()) {
        MsgBox(QStringLiteral("会计科目不能为空!"), vbInformation);
        return;
    }
    // An accounting subject removed or ended by another: nothing written, what is typed
    // stays for another subject to be picked.
    const auto subjectGone = [&c] {
        MsgBox(QStringLiteral("会计科目代号为") + c.subjectCode + QStringLiteral("的科目已不存在,请重新选择!"), vbInformation);
    };
    if (addMode_.On()) {
        const SubjectConversionData::SaveResult added = SubjectConversionData::AddConversion(c);
        if (added == SubjectConversionData::SaveResult::CodeTaken) {
            MsgBox(QStringLiteral("发票科目代号") + c.code + QStringLiteral("已经存在,请重新输入!"), vbInformation);
            Text1->setFocus();
            return;
        }
        if (added == SubjectConversionData::SaveResult::SubjectGone) return subjectGone();
        // The list takes the new entry as written, then as read again.
        {
            const QSignalBlocker block(List1);
            List1->addItem(CodeName(c.code, c.name));
            codes_ << c.code;
        }
        GuardedAfterWrite(errorBox, saved, [this] { LoadList(false); });
        EnterAddState();
        return;
    }
    // The stored row the fields show, whatever the list marks.
    if (shownCode_.isEmpty()) {
        MsgBox(QStringLiteral("没有可以修改的科目!"), vbInformation);
        return;
    }
    // Only what was changed here is written, over the subject as it was read: the boxes'
    // texts are compared as they stand (a remark's line breaks whatever they are), and
    // written trimmed.
    SubjectConversionData::Conversion now = shown_;
    now.name = Text2->text();
    // The subject box left as shown keeps the subject as read (its text cut at the first
    // blank would not be the code when the code itself holds a blank).
    if (Text3->text() != shown_.subjectCode + QLatin1Char(' ') + shown_.subjectName) {
        now.subjectCode = c.subjectCode;
        now.subjectName = c.subjectName;
    }
    now.remark = Text4->toPlainText();
    const SubjectConversionData::SaveResult result = SubjectConversionData::UpdateConversion(shown_, now);
    if (result == SubjectConversionData::SaveResult::ChangedMeanwhile) {
        // Nothing written: what is typed stays.
        SayChangedMeanwhile(QString());
        return;
    }
    if (result == SubjectConversionData::SaveResult::SubjectGone) return subjectGone();
    c.subjectCode = now.subjectCode;
    c.subjectName = now.subjectName;
    c.code = shownCode_;
    if (result == SubjectConversionData::SaveResult::NotFound) {
        MsgBox(QStringLiteral("发票科目代号为") + c.code + QStringLiteral("的科目已不存在,列表已重新读取!"), vbInformation);
        LoadList(true);
    } else {
        shown_ = c;
        if (const int row = int(codes_.indexOf(c.code)); row >= 0) List1->item(row)->setText(CodeName(c.code, c.name));
        // The list read again keeps the entry saved marked and shown as stored.
        GuardedAfterWrite(errorBox, saved, [this, code = c.code] {
            LoadList(false);
            if (const int row = int(codes_.indexOf(code)); row >= 0) ShowRow(row);
        });
    }
    addMode_.Set(false);
}

void frm会计科目转换::Command3_Click() {
    // A new subject being typed is no stored entry to delete.
    if (addMode_.On() || shownCode_.isEmpty()) {
        MsgBox(QStringLiteral("没有可以删除的信息!"), vbInformation);
        return;
    }
    const QString code = shownCode_;
    const int row = int(codes_.indexOf(code));
    const QString entry = row >= 0 ? List1->item(row)->text() : CodeName(code, Text2->text());
    const QString question = QStringLiteral("是否要删除  发票科目为= ") + entry + QStringLiteral("的信息？");
    if (MsgBox(question, vbYesNo | vbInformation) != vbYes) return;
    // Only the row shown, as it was read: one another deleted, stored anew under the code or
    // changed meanwhile is left alone and said.
    const bool deleted = shown_.code == code && SubjectConversionData::DeleteConversion(shown_);
    // Deleted: the entry and the fields go, then the list is read again.
    if (row >= 0) {
        const QSignalBlocker block(List1);
        delete List1->takeItem(row);
        codes_.removeAt(row);
    }
    addMode_.Set(false);
    ClearFields();
    EditedRecord::Of(List1)->ShowNone();
    const QString said = deleted ? QStringLiteral("删除成功!")
                                 : QStringLiteral("发票科目代号为") + code + QStringLiteral("的科目已不存在,列表已重新读取!");
    if (GuardedAfterWrite(errorBox, said, [this] { LoadList(false); })) MsgBox(said, vbInformation);
}

void frm会计科目转换::Command5_Click() {
    frm会计科目浏览::Open({.caller = this, .mode = PickMode::会计科目转换, .writes = [this](const std::function<void()>& write) {
                               EditedRecord::Of(List1)->UserChanges(Text3, write);
                           }});
}
