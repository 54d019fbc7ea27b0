#include "documents/frmXZ文件辅助选项设置.h"

#include "common/EditedRecord.h"
#include "common/MsgBox.h"
#include "documents/KindOptionData.h"

#include <QLineEdit>
#include <QListWidget>

REGISTER_SCREEN(frmXZ文件辅助选项设置, ScreenKind::Separate);

frmXZ文件辅助选项设置::frmXZ文件辅助选项设置() {
    setWindowTitle(QStringLiteral("文件辅助选项设置"));
    Build(this, {
        {"Label1(0)", Kind::Label, "文件编号", {120, 165, 840, 255}},
        {"Text1(0)", Kind::Text, "", {960, 120, 1200, 300}},
        {"Label1(1)", Kind::Label, "文件名称", {2280, 165, 840, 255}},
        {"Text1(1)", Kind::Text, "", {3120, 120, 1890, 300}},
        {"Label1(2)", Kind::Label, "选项列表", {120, 540, 1200, 255}},
        {"List1", Kind::List, "", {120, 810, 4890, 2280}},
        {"Label1(3)", Kind::Label, "选项", {120, 3195, 600, 255}},
        {"Text2", Kind::Text, "", {720, 3150, 4290, 300}},
        {"Command1", Kind::Button, "新增", {120, 3600, 1155, 375}},
        {"Command2", Kind::Button, "确定", {1365, 3600, 1155, 375}},
        {"Command3", Kind::Button, "删除", {2610, 3600, 1155, 375}},
        {"Command4", Kind::Button, "退出", {3855, 3600, 1155, 375}},
        {"StatusBar1", Kind::StatusBar, "", {0, 4200, 5130, 375}, {.panels = 1}},
    });
    SetClientSize(this, 5130, 4575);

    kind_ = Find<QLineEdit>("Text1(0)");
    Text2 = Find<QLineEdit>("Text2");
    List1 = Find<QListWidget>("List1");

    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示"), vbInformation};
    // While a new option is typed no key in the list selects a stored one under it.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}, .disabledWhileAdding = {"Command3"}, .lists = {"List1"}});
    // While an option is typed (a new one, or an edit of the one selected) the list's
    // keys stay on it.
    record_ = EditedRecord::Of(List1);
    record_->Watch(this, {"Text2"});
    // The option chosen in the list (a click with any button, the option shown again, or
    // a key) is shown in the box; while something is typed the list asks first.
    record_->SetFollower([this](const QModelIndex& index) {
        if (QListWidgetItem* item = List1->item(index.row())) {
            List1->setCurrentItem(item);
            List1_Click();
        }
    });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [] {});  // options are not deleted
    OnClick("Command4", [this] { Unload(); });
}

// The list is read afresh each time the screen is shown, before it shows.
void frmXZ文件辅助选项设置::Form_Open() { Form_Activate(); }

void frmXZ文件辅助选项设置::Form_Activate() {
    const QList<KindOptionData::Option> options = KindOptionData::LoadOptions(kind_->text());
    // What is typed stays: the list is read anew under it, the option being edited
    // selected again when it is still listed (a new option stays new).
    const bool typed = record_->IsTyped();
    const QVariant editing = List1->currentItem() ? List1->currentItem()->data(Qt::UserRole) : QVariant();
    {
        const QSignalBlocker quiet(List1);
        List1->clear();
        for (const KindOptionData::Option& o : options) {
            auto* item = new QListWidgetItem(o.text, List1);
            item->setData(Qt::UserRole, o.id);
            if (typed && !addMode_.On() && editing.isValid() && item->data(Qt::UserRole) == editing) List1->setCurrentItem(item);
        }
    }
    // What is typed stays in the box, also for an option another deleted meanwhile.
    if (typed) return;
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1_Click();
    } else {
        addMode_.Set(true);
    }
}

void frmXZ文件辅助选项设置::List1_Click() {
    QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    Text2->setText(item->text());
    shown_ = {item->data(Qt::UserRole).toLongLong(), item->text()};
    addMode_.Set(false);
    record_->Show(List1->indexFromItem(item));
}

void frmXZ文件辅助选项设置::Command1_Click() {
    if (!addMode_.On()) {
        // A new option replaces what is typed for the option selected.
        if (!record_->MayDrop()) return;
        addMode_.Set(true);
        Text2->clear();
        Text2->setFocus();
        return;
    }
    // Cancelling goes back to the selected option; with none the screen stays in add mode.
    if (QListWidgetItem* item = List1->currentItem()) {
        Text2->setText(item->text());
        addMode_.Set(false);
        Text2->setFocus();
    }
}

void frmXZ文件辅助选项设置::Command2_Click() {
    const QString text = Text2->text();
    if (text.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入选项内容"));
        Text2->setFocus();
        return;
    }
    if (addMode_.On()) {
        // Whether the kind is still there and the text is new are decided from what is stored.
        const KindOptionData::Added added = KindOptionData::AddOption(kind_->text(), text);
        switch (added.result) {
        case KindOptionData::Addition::Taken:
            MsgBox(text + QStringLiteral(" 已经存在"));
            Form_Activate();  // the options another added meanwhile show; the new one stays typed
            return;
        case KindOptionData::Addition::KindGone:
            MsgBox(QStringLiteral("该文件名称已不存在"));
            Form_Activate();
            return;
        case KindOptionData::Addition::Added: break;
        }
        auto* item = new QListWidgetItem(added.option.text, List1);
        item->setData(Qt::UserRole, added.option.id);
        List1->setCurrentItem(item);
        List1_Click();
        return;
    }
    QListWidgetItem* item = List1->currentItem();
    if (!item || item->data(Qt::UserRole).toLongLong() != shown_.id) {
        MsgBox(QStringLiteral("请选择要修改的选项"));
        return;
    }
    // Written only over the text the list showed: an option another changed or deleted
    // meanwhile is not written; the typing stays and the list is read again.
    switch (KindOptionData::UpdateOption(shown_, text)) {
    case Sql::Update::Gone:
        MsgBox(QStringLiteral("该选项已不存在"));
        Form_Activate();
        return;
    case Sql::Update::ChangedMeanwhile:
        SayChangedMeanwhile();
        Form_Activate();
        return;
    default: break;
    }
    shown_.text = text;
    item->setText(text);
    record_->ClearTyped();
}
