#include "charges/frm收款年月性质对应科目设置.h"

#include "accounts/frm会计科目浏览.h"
#include "charges/PeriodSubjectData.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

REGISTER_SCREEN(frm收款年月性质对应科目设置, ScreenKind::Child);

namespace {
using PeriodSubjectData::Mapping;

constexpr int kCodeCol = 5;
constexpr int kIdCol = 6;

QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}
}

frm收款年月性质对应科目设置::frm收款年月性质对应科目设置() {
    setWindowTitle(QStringLiteral("收款年月性质对应科目设置"));
    Build(this, {
        {"Label1(3)", Kind::Label, "费用类别", {120, 165, 900, 255}},
        {"Combo2", Kind::Combo, "", {1020, 120, 2200, 300}},
        {"MSFlexGrid1", Kind::Grid, "", {120, 540, 8760, 3300}},
        {"Label1(0)", Kind::Label, "日常收费项目", {120, 4005, 1200, 255}},
        {"Combo1", Kind::Combo, "", {1320, 3960, 3000, 300}},
        {"Frame1", Kind::Frame, "", {4500, 3880, 4380, 540}},
        {"Option1(0)", Kind::Option, "收历年", {120, 200, 1000, 270}, {.parent = "Frame1"}},
        {"Option1(1)", Kind::Option, "收当年", {1160, 200, 1000, 270}, {.parent = "Frame1"}},
        {"Option1(2)", Kind::Option, "预收当年", {2200, 200, 1050, 270}, {.parent = "Frame1"}},
        {"Option1(3)", Kind::Option, "预收明年", {3290, 200, 1050, 270}, {.parent = "Frame1"}},
        {"Label1(1)", Kind::Label, "对应科目代号", {120, 4665, 1200, 255}},
        {"Text1(0)", Kind::Text, "", {1320, 4620, 1800, 300}},
        {"Label1(2)", Kind::Label, "对应科目名称", {3300, 4665, 1200, 255}},
        {"Text1(1)", Kind::Text, "", {4500, 4620, 2700, 300}},
        {"Command5", Kind::Button, "检索财务科目", {7320, 4600, 1560, 340}},
        {"Command1", Kind::Button, "取消", {3240, 5300, 1100, 375}},
        {"Command2", Kind::Button, "确定", {4440, 5300, 1100, 375}},
        {"Command3", Kind::Button, "删除", {5640, 5300, 1100, 375}},
        {"Command4", Kind::Button, "退出", {6840, 5300, 1100, 375}},
    });
    SetClientSize(this, 9000, 5900);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    Combo1 = Find<QComboBox>("Combo1");
    Combo2 = Find<QComboBox>("Combo2");
    for (int i = 0; i < 4; ++i) Option1[i] = Find<QRadioButton>(QStringLiteral("Option1(%1)").arg(i));
    Text1[0] = Find<QLineEdit>("Text1(0)");
    Text1[1] = Find<QLineEdit>("Text1(1)");
    Command3 = Find<QPushButton>("Command3");

    for (const char* c : {"日常收费", "停车收费", "装修收费", "进户收费", "代收费", "其它", "分等收费", "押金"})
        Combo2->addItem(QString::fromUtf8(c));
    Combo2->setCurrentIndex(-1);

    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeaders({"序", "日常收费项目", "年月性质", "对应科目代号", "对应科目名称", "", ""},
                      {500, 1800, 1100, 1500, 2400, 0, 0});
    grid_->setRows(2);
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setColAlignment(c, flexAlignLeftCenter);

    errorBox = {ErrorStyle::Labelled, QStringLiteral("提示")};
    // The caption "取消" means add mode, "新增" edit mode. While something is typed for a
    // mapping, new or stored, the keys in the list and in the category box stay on it: no
    // mapping is shown under the typed one. With nothing typed the keys show the rows'
    // mappings as clicks do, also in add mode.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}, .disabledWhileAdding = {"Command3"},
                         .lists = {"MSFlexGrid1"}});
    addMode_.Set(true);
    EditedRecord::Of(grid_)->Watch(this, {"Combo1", "Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)", "Text1(0)", "Text1(1)"});
    EditedRecord::Of(grid_)->Hold(Combo2);

    OnEvent(Combo2, &QComboBox::activated, errorBox, [this] { Combo2_Click(); });
    // The mapping chosen in the list (a click with any button, or a key) is shown in the
    // editor, ready to be changed or deleted, the keys staying with the list; while
    // something is typed the list asks first.
    grid_->SetFollower([this](int r) {
        Guard([&] { ShowRow(r); });
    });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Unload(); });
    OnClick("Command5", [this] { Command5_Click(); });
}

void frm收款年月性质对应科目设置::Form_Load() {
    CentreForm(this);
    grid_->setColWidth(kCodeCol, 0);
    grid_->setColWidth(kIdCol, 0);
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
}

// A category chosen: its items in the item box (none chosen), its mappings in the
// grid, the last one current; the screen is ready to add. Both are read first: a read
// that fails leaves the category shown before, its items and its mappings.
void frm收款年月性质对应科目设置::Combo2_Click() {
    const QString category = Combo2->currentText();
    const QList<PeriodSubjectData::Item> items = PeriodSubjectData::LoadItems(category);
    const QList<Mapping> mappings = PeriodSubjectData::LoadMappings(category);
    // A stored mapping with changes typed leaves the list with the category: asked
    // first. A new mapping keeps what was typed of it (its nature and subject) for the
    // items of the category chosen.
    if (!addMode_.On() && !EditedRecord::Of(grid_)->MayDrop()) {
        const QSignalBlocker quiet(Combo2);
        Combo2->setCurrentIndex(category_);
        return;
    }
    category_ = Combo2->currentIndex();
    FillCategory(items, mappings);
    grid_->ClearEditedRow();
    if (!addMode_.On()) addMode_.Set(true);
}

void frm收款年月性质对应科目设置::FillCategory(const QList<PeriodSubjectData::Item>& items, const QList<Mapping>& mappings) {
    Combo1->clear();
    for (const PeriodSubjectData::Item& item : items) Combo1->addItem(item.code + QLatin1Char(' ') + item.name, item.code);
    Combo1->setCurrentIndex(-1);

    grid_->hide();
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(mappings.size()));
    dataRows_ = int(mappings.size());
    listed_.clear();
    for (int i = 0; i < dataRows_; ++i) {
        FillRow(i + 1, mappings[i]);
        WidenFor(i + 1);
        listed_.insert(mappings[i].id, mappings[i]);
    }
    if (dataRows_ > 0) grid_->setRow(dataRows_);
    grid_->setRedraw(true);
    grid_->show();
}

void frm收款年月性质对应科目设置::ReadListAgain() {
    if (category_ < 0) return;
    const QString category = Combo2->itemText(category_);
    const QList<PeriodSubjectData::Item> items = PeriodSubjectData::LoadItems(category);
    const QList<Mapping> mappings = PeriodSubjectData::LoadMappings(category);
    const int shownRow = grid_->EditedRow();
    const qint64 shown = shownRow >= 1 && shownRow <= dataRows_ ? grid_->TextMatrix(shownRow, kIdCol).toLongLong() : 0;
    const QVariant item = Combo1->currentData();
    FillCategory(items, mappings);
    // The item chosen stays chosen while it is stored.
    if (item.isValid()) Combo1->setCurrentIndex(Combo1->findData(item));
    for (int r = 1; shown != 0 && r <= dataRows_; ++r)
        if (grid_->TextMatrix(r, kIdCol).toLongLong() == shown) {
            grid_->MoveEditedRow(r);
            SelectRow(r);
            return;
        }
    // The mapping is stored no more: the editor keeps what is typed, as a new mapping.
    if (!addMode_.On()) {
        addMode_.Set(true);
        Command3->setEnabled(false);
    }
    grid_->ClearEditedRow();
}

QString frm收款年月性质对应科目设置::NatureTicked() const {
    for (QRadioButton* o : Option1)
        if (o->isChecked()) return o->text();
    return QString();
}

void frm收款年月性质对应科目设置::Shown(const Mapping& m) {
    read_ = m;
    shownItem_ = Combo1->currentData().toString();
    shownNature_ = NatureTicked();
    shownSubject_ = Text1[0]->text();
}

Mapping frm收款年月性质对应科目设置::Changed(const Mapping& boxed) const {
    Mapping m = boxed;
    if (Combo1->currentData().toString() == shownItem_) {
        m.itemCode = read_.itemCode;
        m.storedName = read_.storedName;
    }
    if (NatureTicked() == shownNature_) m.nature = read_.nature;
    if (Text1[0]->text() == shownSubject_) m.subjectCode = read_.subjectCode;
    return m;
}

void frm收款年月性质对应科目设置::FillRow(int r, const Mapping& m) {
    grid_->setTextMatrix(r, 0, QString::number(r));
    grid_->setTextMatrix(r, 1, m.itemName);
    grid_->setTextMatrix(r, 2, m.nature);
    grid_->setTextMatrix(r, 3, m.subjectCode);
    grid_->setTextMatrix(r, 4, m.subjectName);
    grid_->setTextMatrix(r, kCodeCol, m.itemCode);
    grid_->setTextMatrix(r, kIdCol, QString::number(m.id));
}

// Columns 0 to 4 grow to the row's texts (+ 90 twips); they never shrink.
void frm收款年月性质对应科目设置::WidenFor(int r) {
    const QFontMetrics fm(font());
    for (int c = 0; c <= 4; ++c) {
        const int w = PxToTwips(fm.horizontalAdvance(grid_->TextMatrix(r, c))) + 90;
        if (w > grid_->ColWidth(c)) grid_->setColWidth(c, w);
    }
}

void frm收款年月性质对应科目设置::SelectRow(int r) {
    const QAbstractItemModel* m = grid_->model();
    grid_->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, grid_->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
}

void frm收款年月性质对应科目设置::ShowRow(int r) {
    if (dataRows_ == 0 || r < 1 || r > dataRows_) return;
    grid_->SetEditedRow(r);
    addMode_.Set(false);
    Command3->setEnabled(true);
    const int item = Combo1->findData(grid_->TextMatrix(r, kCodeCol));
    if (item >= 0) Combo1->setCurrentIndex(item);
    for (QRadioButton* o : Option1)
        if (o->text() == grid_->TextMatrix(r, 2)) {
            o->setChecked(true);
            break;
        }
    Text1[0]->setText(grid_->TextMatrix(r, 3));
    Text1[1]->setText(grid_->TextMatrix(r, 4));
    Shown(listed_.value(grid_->TextMatrix(r, kIdCol).toLongLong()));
    SelectRow(r);
}

void frm收款年月性质对应科目设置::EnterAddMode() {
    addMode_.Set(true);
    grid_->ClearEditedRow();
    Text1[0]->clear();
    Text1[1]->clear();
    Option1[0]->setFocus();
}

void frm收款年月性质对应科目设置::Command1_Click() {
    if (!addMode_.On()) {
        // "新增" empties the subject boxes: changes typed to the mapping shown are asked for.
        if (!EditedRecord::Of(grid_)->MayDrop()) return;
        EnterAddMode();
    } else {
        ShowRow(grid_->Row());
    }
}

void frm收款年月性质对应科目设置::Command5_Click() {
    // A subject chosen in the picker is typed into the mapping (the one shown chosen
    // again is not).
    EditedRecord* record = EditedRecord::Of(grid_);
    record->UserChanges(Text1[0], [&] {
        record->UserChanges(Text1[1], [&] {
            frm会计科目浏览::Open({.caller = this, .mode = PickMode::年月性质, .code = Text1[0]->text(),
                                   .name = Text1[1]->text(), .modal = true});
        });
    });
}

void frm收款年月性质对应科目设置::Command2_Click() {
    const QString subjectCode = Text1[0]->text();
    if (TrimBlanks(subjectCode).isEmpty() || TrimBlanks(Text1[1]->text()).isEmpty()) {
        MsgBox(QStringLiteral("请确定对应财务科目"));
        return;
    }
    if (Combo1->currentIndex() < 0) {
        MsgBox(QStringLiteral("请确定日常收费项目"));
        return;
    }
    const std::optional<QString> subjectName = PeriodSubjectData::SubjectName(subjectCode);
    if (!subjectName) {
        MsgBox(QStringLiteral("请确定对应财务科目"));
        return;
    }
    Mapping m;
    m.nature = NatureTicked();
    const QString itemText = Combo1->currentText();
    const int blank = itemText.indexOf(QLatin1Char(' '));
    m.itemCode = Combo1->currentData().toString();
    m.itemName = blank < 0 ? QString() : TrimBlanks(itemText.mid(blank + 1));
    m.storedName = m.itemName;
    m.subjectCode = subjectCode;
    m.subjectName = *subjectName;

    // A refusal is said, and the category's items and mappings are read again, so that
    // what another administrator stored meanwhile shows; what is typed stays.
    const auto refused = [this](PeriodSubjectData::SaveResult result) {
        switch (result) {
        case PeriodSubjectData::SaveResult::Duplicate: MsgBox(QStringLiteral("已经设置相应数据，不需新增！")); break;
        case PeriodSubjectData::SaveResult::ItemGone: MsgBox(QStringLiteral("该收费项目已不存在！")); break;
        case PeriodSubjectData::SaveResult::NotFound: MsgBox(QStringLiteral("该设置已被删除,不能修改!")); break;
        case PeriodSubjectData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(QString()); break;
        case PeriodSubjectData::SaveResult::SubjectGone: MsgBox(QStringLiteral("该财务科目已不存在！")); break;
        case PeriodSubjectData::SaveResult::Saved: return;
        }
        ReadListAgain();
    };

    if (addMode_.On()) {
        if (const auto result = PeriodSubjectData::AddMapping(m); result != PeriodSubjectData::SaveResult::Saved)
            return refused(result);
        const int r = ++dataRows_;
        grid_->setRows(r + 1);
        FillRow(r, m);
        WidenFor(r);
        listed_.insert(m.id, m);
        grid_->setRow(r);
        SelectRow(r);
        // Stored: the editor stays in add mode for the next mapping, nothing typed.
        EditedRecord::Of(grid_)->ClearTyped();
        return;
    }

    // The mapping shown is the one changed: only what the user changed is written, over
    // the mapping as the window read it.
    const int r = grid_->EditedRow();
    if (r < 1 || r > dataRows_) return;
    m.id = grid_->TextMatrix(r, kIdCol).toLongLong();
    Mapping read = read_;
    read.id = m.id;
    const Mapping now = Changed(m);
    if (const auto result = PeriodSubjectData::UpdateMapping(read, now); result != PeriodSubjectData::SaveResult::Saved)
        return refused(result);
    // What is stored from now on (the item's name as listed stays the list's).
    Mapping stored = now;
    stored.itemName = Combo1->currentData().toString() == shownItem_ ? read_.itemName : m.itemName;
    stored.subjectName = m.subjectName;
    listed_.insert(m.id, stored);
    FillRow(r, stored);
    WidenFor(r);
    grid_->SetEditedRow(r);
    Shown(stored);
    SelectRow(r);
}

// Deletes the mapping shown after a question.
void frm收款年月性质对应科目设置::Command3_Click() {
    const int r = grid_->EditedRow();
    if (addMode_.On() || r < 1 || r > dataRows_) return;
    if (MsgBox(QStringLiteral("确认要删除“") + grid_->TextMatrix(r, 1) + QStringLiteral(" ") + grid_->TextMatrix(r, 2) +
                   QStringLiteral("”的对应科目吗？"),
               vbYesNo) != vbYes)
        return;
    // The mapping shown, as the window read it: one another changed meanwhile is not deleted.
    Mapping read = read_;
    read.id = grid_->TextMatrix(r, kIdCol).toLongLong();
    switch (PeriodSubjectData::DeleteMapping(read)) {
    case Sql::Update::Gone:
        // Deleted meanwhile by another: said, and the mappings shown as stored now.
        MsgBox(QStringLiteral("该设置已不存在！"));
        ReadListAgain();
        return;
    case Sql::Update::ChangedMeanwhile:
        // Nothing deleted: said, and the mappings read again; with nothing typed the
        // mapping is shown as stored now, so that a second 删除 acts on what is shown.
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
        ReadListAgain();
        if (const int at = grid_->EditedRow(); at >= 1 && at <= dataRows_ && !EditedRecord::Of(grid_)->IsTyped()) ShowRow(at);
        return;
    default: break;
    }
    grid_->RemoveItem(r);
    --dataRows_;
    for (int i = r; i <= dataRows_; ++i) grid_->setTextMatrix(i, 0, QString::number(i));
    if (dataRows_ > 0) grid_->setRow(qMin(r, dataRows_));
    EnterAddMode();
}
