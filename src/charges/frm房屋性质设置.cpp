#include "charges/frm房屋性质设置.h"

#include "charges/HouseNatureData.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

REGISTER_SCREEN(frm房屋性质设置, ScreenKind::Child);

namespace {
using HouseNatureData::HouseNature;

constexpr int kIdRole = Qt::UserRole;
const char* const kTag = "Tag";
const QString kWarning = QStringLiteral("警告");

// Trimming removes leading and trailing blanks only.
QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

// The field of a nature that a box's tag names (its column), or nullptr.
QString* FieldOf(HouseNature& n, const QString& tag) {
    if (tag.compare(QLatin1String("FWXZ_DH"), Qt::CaseInsensitive) == 0) return &n.code;
    if (tag.compare(QLatin1String("FWXZ_XZ"), Qt::CaseInsensitive) == 0) return &n.name;
    return nullptr;
}
}

frm房屋性质设置::frm房屋性质设置() {
    setWindowTitle(QStringLiteral("房屋性质设置"));
    Build(this, {
        {"", Kind::Label, "代号", {120, 165, 480, 255}},
        {"Text7(0)", Kind::Text, "", {600, 120, 1200, 300}},
        {"", Kind::Label, "性质", {1980, 165, 480, 255}},
        {"Text7(1)", Kind::Text, "", {2460, 120, 2340, 300}},
        {"List9", Kind::List, "", {120, 540, 4680, 2820}},
        {"Command3D16", Kind::Button, "新增", {120, 3480, 1300, 375}},
        {"SSCommand2", Kind::Button, "确定", {1810, 3480, 1300, 375}},
        {"Command3D18", Kind::Button, "删除", {3500, 3480, 1300, 375}},
        {"Label1", Kind::Label, "*房屋性质必须设置，设置时", {120, 3990, 2280, 255}, {.styleSheet = "color: blue;"}},
        {"Label2", Kind::Label, "要注意代号与性质不能重复", {2400, 3990, 2400, 255}, {.styleSheet = "color: blue;"}},
    });
    SetClientSize(this, 4920, 4380);

    List9 = Find<QListWidget>("List9");
    Text7[0] = Find<QLineEdit>("Text7(0)");
    Text7[1] = Find<QLineEdit>("Text7(1)");
    Text7[0]->setProperty(kTag, QStringLiteral("FWXZ_dh"));
    Text7[1]->setProperty(kTag, QStringLiteral("FWXZ_xz"));

    // Reading the list or a nature: number and description; saving and deleting:
    // the same text without an icon.
    errorBox = {ErrorStyle::NumberAndText, QString(), vbInformation};
    const ErrorBox writeBox{ErrorStyle::NumberAndText, QString(), vbOKOnly};
    // While something is typed for a nature, new or stored, the keys in the list stay on
    // it: no nature is shown under the typed one, and the save stores it. With nothing
    // typed the keys show the natures as clicks do, also in add mode.
    addMode_.Bind(this, {.captions = {{"Command3D16", "新增", "取消"}}, .lists = {"List9"}});
    EditedRecord* record = EditedRecord::Of(List9);
    record->Watch(this, {"Text7(0)", "Text7(1)"});
    // Until a nature is shown (or a new one begun) the boxes hold no record's values.
    record->ShowNone();

    // The nature chosen in the list is read and shown: by the press of a click with any
    // button (one click reads it once; a click on the nature shown reads it afresh) or by
    // a key. While something is typed the list asks first.
    record->SetFollower([this](const QModelIndex& index) { Guard([&] { ShowItem(List9->item(index.row())); }); });
    OnClick("Command3D16", [this] { Command3D16_Click(); });
    OnEvent(Find<QPushButton>("SSCommand2"), &QPushButton::clicked, writeBox, [this] { SSCommand2_Click(); });
    OnEvent(Find<QPushButton>("Command3D18"), &QPushButton::clicked, writeBox, [this] { Command3D18_Click(); });
}

void frm房屋性质设置::Form_Load() {
    CentreForm(this);
    FWXZCL();
}

void frm房屋性质设置::FWXZCL() {
    const QList<HouseNature> natures = HouseNatureData::LoadHouseNatures();
    {
        const QSignalBlocker quiet(List9);
        List9->clear();
        for (const HouseNature& n : natures) {
            auto* item = new QListWidgetItem(CodeName(n.code, n.name), List9);
            item->setData(kIdRole, n.id);
        }
    }
    if (List9->count() > 0) ShowItem(List9->item(0));
}

void frm房屋性质设置::ReadListAgain() {
    const QList<HouseNature> natures = HouseNatureData::LoadHouseNatures();
    QListWidgetItem* shownItem = ShownItem();
    const qint64 shown = shownItem ? shownItem->data(kIdRole).toLongLong() : 0;
    const QSignalBlocker quiet(List9);
    List9->clear();
    QListWidgetItem* again = nullptr;
    for (const HouseNature& n : natures) {
        auto* item = new QListWidgetItem(CodeName(n.code, n.name), List9);
        item->setData(kIdRole, n.id);
        if (shown != 0 && n.id == shown) again = item;
    }
    EditedRecord* record = EditedRecord::Of(List9);
    if (again) {
        // What is typed stays typed, for the nature it was typed for.
        record->Relocate(List9->indexFromItem(again));
        List9->setCurrentItem(again);
    } else {
        // The nature is stored no more: the boxes keep what is typed, no item is chosen.
        record->ClearShown();
        List9->clearSelection();
        List9->setCurrentItem(nullptr);
    }
}

QListWidgetItem* frm房屋性质设置::SelectedItem() const {
    QListWidgetItem* item = List9->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

QListWidgetItem* frm房屋性质设置::ShownItem() const {
    const QModelIndex shown = EditedRecord::Of(List9)->Shown();
    return shown.isValid() ? List9->item(shown.row()) : nullptr;
}

void frm房屋性质设置::ShowItem(QListWidgetItem* item) {
    if (!item) return;
    const std::optional<HouseNature> n = HouseNatureData::LoadHouseNature(item->data(kIdRole).toLongLong());
    if (!n) {
        List9->setCurrentItem(ShownItem());
        return;
    }
    ShowNature(item, *n);
}

void frm房屋性质设置::ShowNature(QListWidgetItem* item, const HouseNature& n) {
    read_ = n;
    addMode_.Set(false);
    EditedRecord::Of(List9)->Show(List9->indexFromItem(item));
    List9->setCurrentItem(item);
    HouseNature shown = n;
    for (QLineEdit* box : Text7)
        if (const QString* field = FieldOf(shown, box->property(kTag).toString())) box->setText(*field);
}

void frm房屋性质设置::Command3D16_Click() {
    if (!addMode_.On()) {
        // "新增" empties the boxes: changes typed to the nature shown are asked for.
        if (!EditedRecord::Of(List9)->MayDrop()) return;
        for (QLineEdit* box : Text7) box->clear();
        Text7[0]->setFocus();
        addMode_.Set(true);
    } else {
        // 取消: the nature chosen is shown again, read first (a read that fails leaves the
        // new nature being typed). With none chosen the boxes show no nature.
        QListWidgetItem* item = SelectedItem();
        const std::optional<HouseNature> n =
            item ? HouseNatureData::LoadHouseNature(item->data(kIdRole).toLongLong()) : std::nullopt;
        if (n) return ShowNature(item, *n);
        addMode_.Set(false);
        EditedRecord::Of(List9)->ShowNone();
    }
}

void frm房屋性质设置::SSCommand2_Click() {
    if (TrimBlanks(Text7[0]->text()).isEmpty() || TrimBlanks(Text7[1]->text()).isEmpty()) {
        MsgBox(QStringLiteral("请输入代号及性质！"), vbOKOnly, kWarning);
        return;
    }
    HouseNature n;
    for (QLineEdit* box : Text7)
        if (QString* field = FieldOf(n, box->property(kTag).toString())) *field = box->text();
    const QString taken = QStringLiteral("代号重复，请重新输入！");

    if (addMode_.On()) {
        if (HouseNatureData::AddHouseNature(n) == HouseNatureData::SaveResult::CodeTaken) {
            MsgBox(taken, vbOKOnly, kWarning);
            return;
        }
        auto* item = new QListWidgetItem(CodeName(n.code, n.name), List9);
        item->setData(kIdRole, n.id);
        read_ = n;
        {
            const QSignalBlocker quiet(List9);
            List9->setCurrentItem(item);
        }
        // The new nature is the one shown from now on, as written; then shown as stored
        // (the boxes keep what was written when it cannot be read back).
        addMode_.Set(false);
        EditedRecord::Of(List9)->Show(List9->indexFromItem(item));
        GuardedAfterWrite(errorBox, QStringLiteral("房屋性质已保存。"), [this, item] { ShowItem(item); });
    } else {
        QListWidgetItem* item = ShownItem();
        if (!item) return;
        n.id = item->data(kIdRole).toLongLong();
        HouseNature read = read_;
        read.id = n.id;
        switch (HouseNatureData::UpdateHouseNature(read, n)) {
        case HouseNatureData::SaveResult::CodeTaken: MsgBox(taken, vbOKOnly, kWarning); return;
        case HouseNatureData::SaveResult::NotFound:
            // Deleted meanwhile: nothing is written, the typing stays, and the list shows
            // the natures as they are stored now.
            MsgBox(QStringLiteral("该房屋性质已不存在！"), vbOKOnly, kWarning);
            ReadListAgain();
            return;
        case HouseNatureData::SaveResult::ChangedMeanwhile:
            SayChangedMeanwhile(kWarning);
            ReadListAgain();
            return;
        case HouseNatureData::SaveResult::Saved:
            item->setText(CodeName(n.code, n.name));
            read_ = n;
            break;
        }
    }
    addMode_.Set(false);
}

void frm房屋性质设置::Command3D18_Click() {
    QListWidgetItem* item = ShownItem();
    if (!item) return;
    if (MsgBox(QStringLiteral("确信要删除") + item->text(), vbYesNo | vbExclamation) != vbYes) return;
    // The nature shown, as the window read it: one another changed meanwhile is not deleted.
    HouseNature read = read_;
    read.id = item->data(kIdRole).toLongLong();
    const Sql::Update deleted = HouseNatureData::DeleteHouseNature(read);
    if (deleted == Sql::Update::ChangedMeanwhile) {
        // Nothing deleted: said, and the list read again; with nothing typed the nature is
        // shown as stored now, so that a second 删除 acts on what is shown.
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation, kWarning);
        ReadListAgain();
        if (!addMode_.On() && !EditedRecord::Of(List9)->IsTyped()) ShowItem(ShownItem());
        return;
    }
    {
        const QSignalBlocker quiet(List9);
        delete item;
        List9->clearSelection();
        List9->setCurrentItem(nullptr);
    }
    // In add mode the boxes hold the new nature being typed, not the deleted one: it stays.
    if (!addMode_.On()) {
        for (QLineEdit* box : Text7) box->clear();
        EditedRecord::Of(List9)->ShowNone();
    }
    // Deleted meanwhile by another: gone from the list all the same, said, and the list
    // read again.
    if (deleted == Sql::Update::Gone) {
        MsgBox(QStringLiteral("该房屋性质已不存在！"), vbOKOnly, kWarning);
        ReadListAgain();
    }
}
