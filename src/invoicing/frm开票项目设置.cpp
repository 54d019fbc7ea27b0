#include "invoicing/frm开票项目设置.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"
#include "invoicing/InterfaceFolderData.h"
#include "invoicing/InterfaceNumberPanel.h"
#include "invoicing/InvoicingItemEditing.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStorageInfo>
#include <QCheckBox>
#include <QTreeView>

REGISTER_SCREEN(frm开票项目设置, ScreenKind::Child);

namespace {
using namespace InvoicingItemData;

const char* const kShapeStyle = "QFrame { border: 1px solid transparent; border-radius: 8px; }";
const char* const kShapePressed = "QFrame { border: 1px solid #336699; border-radius: 8px; }";
const QStringList kFolderLabels{"导出文件目录", "回写文件目录", "备份文件目录", "手动导出目录"};
}

QString frm开票项目设置::StoredRate(const QString& typed) {
    QString rate = typed;
    if (rate.endsWith(QLatin1Char('.'))) rate.chop(1);
    return rate;
}

frm开票项目设置::frm开票项目设置() {
    setWindowTitle(QStringLiteral("开票项目设置"));
    const QString closeStyle = QStringLiteral("border: none; font-weight: bold;");
    QList<ControlSpec> controls{
        {"Label3", Kind::Label, "请选择项目", {120, 180, 1100, 255}},
        {"Combo1", Kind::Combo, "", {1260, 140, 3600, 315}},
        {"Shape1(0)", Kind::Panel, "", {5040, 90, 1800, 420}, {.styleSheet = kShapeStyle}},
        {"Label2(0)", Kind::Button, "应用到其他项目", {60, 45, 1680, 330},
         {.parent = "Shape1(0)", .disabled = true, .styleSheet = "QPushButton { border: none; color: #0000C0; text-decoration: underline; } QPushButton:disabled { color: gray; }"}},
        {"MSFlexGrid1", Kind::Grid, "", {120, 600, 12000, 6300}},
        {"Text1", Kind::Text, "", {0, 0, 1200, 285}, {.hidden = true, .styleSheet = "border: none; background: rgb(227, 255, 255);"}},
        {"Command3", Kind::Button, "…", {0, 0, 255, 270}, {.hidden = true}},
        {"Command1", Kind::Button, "保存", {9600, 7020, 1140, 375}, {.disabled = true}},
        {"Command2", Kind::Button, "退出", {10920, 7020, 1140, 375}},
        {"StatusBar1", Kind::StatusBar, "", {0, 7500, 12240, 315}, {.panels = 1}},

        {"Picture1", Kind::Panel, "", {5040, 600, 3900, 4500}, {.hidden = true, .border = true}},
        {"Label1(1)", Kind::Label, "应用到其他项目", {120, 90, 3000, 285}, {.parent = "Picture1", .bold = true}},
        {"Image1", Kind::Button, "×", {3480, 45, 330, 300}, {.parent = "Picture1", .styleSheet = closeStyle}},
        {"Label1(2)", Kind::Label, "请选择应用到的项目", {120, 420, 3000, 255}, {.parent = "Picture1"}},
        {"List1", Kind::List, "", {120, 720, 3660, 3120}, {.parent = "Picture1", .checkBoxes = true}},
        {"Check1", Kind::Check, "选择全部", {120, 3990, 1200, 300}, {.parent = "Picture1"}},
        {"Command4", Kind::Button, "应用", {2640, 3960, 1100, 375}, {.parent = "Picture1"}},

        {"Picture5", Kind::Panel, "", {0, 0, 5100, 5700}, {.hidden = true, .border = true}},
        {"Label1(14)", Kind::Label, "应税科目选择", {120, 90, 4200, 285}, {.parent = "Picture5", .bold = true}},
        {"Image5", Kind::Button, "×", {4680, 45, 330, 300}, {.parent = "Picture5", .styleSheet = closeStyle}},
        {"TreeView1", Kind::Tree, "", {120, 450, 4860, 4200}, {.parent = "Picture5"}},
        {"Text6", Kind::Text, "", {120, 4740, 4860, 315}, {.parent = "Picture5"}},
        {"Command11", Kind::Button, "确定", {3880, 5190, 1100, 375}, {.parent = "Picture5"}},

        {"Picture2", Kind::Panel, "", {1200, 900, 6600, 3000}, {.hidden = true, .border = true}},
        {"Label1(3)", Kind::Label, "接口文件目录设置", {120, 90, 4000, 285}, {.parent = "Picture2", .bold = true}},
        {"Image2", Kind::Button, "×", {6180, 45, 330, 300}, {.parent = "Picture2", .styleSheet = closeStyle}},
        {"Command5", Kind::Button, "保存", {5280, 2460, 1100, 375}, {.parent = "Picture2"}},

        {"Picture3", Kind::Panel, "", {7920, 600, 4200, 5400}, {.hidden = true, .border = true}},
        {"Label1(7)", Kind::Label, "接口文件目录设置", {120, 90, 3600, 285}, {.parent = "Picture3", .bold = true}},
        {"Image3", Kind::Button, "×", {3780, 45, 330, 300}, {.parent = "Picture3", .styleSheet = closeStyle}},
        {"Drive1", Kind::Combo, "", {120, 450, 3960, 315}, {.parent = "Picture3"}},
        {"Text3", Kind::Text, "", {120, 4440, 3960, 315}, {.parent = "Picture3"}},
        {"Command9", Kind::Button, "新建文件夹", {120, 4860, 1300, 375}, {.parent = "Picture3"}},
        {"Command7", Kind::Button, "确定", {1680, 4860, 1100, 375}, {.parent = "Picture3"}},
        {"Command8", Kind::Button, "取消", {2940, 4860, 1100, 375}, {.parent = "Picture3"}},
        {"Text4", Kind::Text, "", {570, 870, 3000, 285}, {.parent = "Picture3", .hidden = true}},
    };
    const int labelIndex[] = {4, 5, 6, 13};
    for (int k = 0; k < 4; ++k) {
        const int top = 540 + 450 * k;
        controls.append({QStringLiteral("Label1(%1)").arg(labelIndex[k]), Kind::Label, kFolderLabels[k], {120, top + 30, 1200, 255}, {.parent = "Picture2"}});
        controls.append({QStringLiteral("Text2(%1)").arg(k), Kind::Text, "", {1380, top, 4500, 315}, {.parent = "Picture2"}});
        controls.append({QStringLiteral("Command6(%1)").arg(k), Kind::Button, "…", {6000, top, 375, 315}, {.parent = "Picture2"}});
    }
    Build(this, controls);
    SetClientSize(this, 12240, 7815);

    grid_ = Find<FlexGrid>("MSFlexGrid1");
    Combo1 = Find<QComboBox>("Combo1");
    Text1 = Find<QLineEdit>("Text1");
    Command1 = Find<QPushButton>("Command1");
    Command3 = Find<QPushButton>("Command3");
    Label2_0 = Find<QPushButton>("Label2(0)");
    Shape1_0 = Find<QFrame>("Shape1(0)");
    Picture1 = Find<QFrame>("Picture1");
    Picture2 = Find<QFrame>("Picture2");
    Picture3 = Find<QFrame>("Picture3");
    Picture5 = Find<QFrame>("Picture5");
    List1 = Find<QListWidget>("List1");
    TreeView1 = Find<TreeView>("TreeView1");
    for (int k = 0; k < 4; ++k) Text2[k] = Find<QLineEdit>(QStringLiteral("Text2(%1)").arg(k));
    Text3 = Find<QLineEdit>("Text3");
    Text4 = Find<QLineEdit>("Text4");
    Label1_7 = Find<QLabel>("Label1(7)");
    Drive1 = Find<QComboBox>("Drive1");
    Label2_0->setCursor(Qt::PointingHandCursor);
    Label2_0->setFocusPolicy(Qt::NoFocus);

    // The folder list of the chooser: folders only, below the root of the file
    // system; its name column is as wide as its longest shown name.
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel_->setRootPath(QString());
    Dir1 = new QTreeView(Picture3);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(dirModel_);
    for (int c = 1; c < dirModel_->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->header()->hide();
    Dir1->header()->setStretchLastSection(false);
    Dir1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Place(Dir1, {120, 840, 3960, 3510});
    Text4->raise();
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        const QString path = QDir::toNativeSeparators(dirModel_->filePath(index));
        SelectDriveOf(path);
        Text3->setText(path);
        Text4->hide();
    });

    // The numbers are those of the office shown.
    numbers_ = new InterfaceNumberPanel(this, [this] { return shownOffice_ < 0 ? QString() : offices_[shownOffice_].code; }, {.grid = nullptr, .closeButton = false, .officeGone = [this] { ReadOfficesAgain(); }});

    SetUpGrid();
    editor_ = new InvoicingCellEditor(grid_, Text1, Command3,
                                      {.first = kSubject, .idColumn = kId, .picked = {kSubject}, .digits = kSkdh,
                                       .name = kSkxm, .rate = kRate, .lastMoving = kRate, .itemColumn = kItem});
    editor_->click = [this] { MSFlexGrid1_Click(); };
    // A cell changed: the office's stored settings are no longer what the grid shows, so
    // they cannot be applied to other offices from here until they are saved (or the
    // cells show them again).
    editor_->committed = [this] { Label2_0->setEnabled(shownOffice_ >= 0 && !EditedRecord::Of(grid_)->IsTyped(EditedRecord::kFirstPart)); };
    // What is typed for an office is asked about before another office replaces it: the
    // keys and the wheel of the office list are held meanwhile, a choice asks first.
    editor_->Watch(EditedRecord::Of(grid_));
    EditedRecord::Of(grid_)->Hold(Combo1);
    // The subject picker serves the cell of the editor: it closes when the editor goes.
    editor_->gone = [this] { Picture5->hide(); };
    subjectPicker_ = new SubjectPickerPanel(Picture5, TreeView1, Find<QLineEdit>("Text6"), editor_, kSubject);

    // Every box of this screen carries no icon.
    errorBox = {ErrorStyle::Labelled, QString(), 0};
    OnEvent(Combo1, &QComboBox::activated, errorBox, [this] { Combo1_Click(); });
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
    OnClick("Command3", [this] { subjectPicker_->Toggle(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Image1", [this] { CloseApplyPanel(); });
    OnClick("Command11", [this] { subjectPicker_->Confirm(); });
    OnClick("Image5", [this] { Picture5->hide(); });
    OnClick("Label2(0)", [this] { Label2_Click(); });
    connect(Label2_0, &QPushButton::pressed, this, [this] { Shape1_0->setStyleSheet(QString::fromLatin1(kShapePressed)); });
    connect(Label2_0, &QPushButton::released, this, [this] { Shape1_0->setStyleSheet(QString::fromLatin1(kShapeStyle)); });
    auto* check1 = Find<QCheckBox>("Check1");
    connect(check1, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    for (int k = 0; k < 4; ++k) OnClick(QStringLiteral("Command6(%1)").arg(k).toUtf8().constData(), [this, k] { Command6_Click(k); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Image2", [this] { Picture2->hide(); });
    OnClick("Command7", [this] { Command7_Click(); });
    OnClick("Command8", [this] { Picture3->hide(); });
    OnClick("Image3", [this] { Picture3->hide(); });
    OnClick("Command9", [this] { Command9_Click(); });
    OnEvent(Text4, &QLineEdit::returnPressed, errorBox, [this] { Text4_Enter(); });
    OnEvent(Drive1, &QComboBox::activated, errorBox, [this] { Drive1_Change(); });
}

void frm开票项目设置::SetUpGrid() {
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeaders({"序", "收费项目", "显示名称", "应税科目", "税控盘对应项目编号", "税控盘对应项目名称", "税率（%）", ""},
                      {500, 2400, 1800, 2600, 1700, 1700, 1000, 0});
    for (int c = 0; c < kCols; ++c) {
        grid_->setFixedAlignment(c, flexAlignCenterCenter);
        grid_->setColAlignment(c, flexAlignLeftCenter);
    }
    grid_->setColAlignment(kRate, flexAlignRightCenter);
    grid_->setColWidth(kId, 0);
    grid_->setRows(1);
}

void frm开票项目设置::Form_Load() {
    CentreForm(this);
    if (!ReopenConnectionOrSay()) return;
    offices_ = LoadOffices(ListOrder::Stored);
    Combo1->clear();
    QStringList entries;
    entries.reserve(offices_.size());
    for (const Office& o : offices_) entries << OfficeEntry(o);
    Combo1->addItems(entries);
    Combo1->setCurrentIndex(-1);

    const QList<ChargeItem> items = LoadChargeItems(DefaultSubject::TaxSubject, ListOrder::Stored);
    itemCodes_.clear();
    defaultSubjects_.clear();
    stored_ = QList<Setting>(items.size());
    grid_->setRedraw(false);
    grid_->setRows(1 + int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        const ChargeItem& t = items[i];
        const int r = i + 1;
        itemCodes_ << t.code;
        defaultSubjects_ << (t.subjectKnown ? t.subject + QLatin1Char(' ') + t.subjectName : QString());
        grid_->setTextMatrix(r, kNo, QString::number(r));
        grid_->setTextMatrix(r, kItem, t.code + QLatin1Char(' ') + t.name);
        grid_->setTextMatrix(r, kDisplay, t.displayName);
        grid_->setTextMatrix(r, kSubject, defaultSubjects_.last());
    }
    grid_->setRedraw(true);
}

void frm开票项目设置::HideInterfacePanels() {
    Picture2->hide();
    Picture3->hide();
    numbers_->Hide();
}

// ---- office choice ----

// The office's settings are read first: an office that cannot be read leaves the office
// shown before, with what was typed for it, and Combo1 on it. What was typed is asked
// about before it is replaced (not after a save: ask is false).
void frm开票项目设置::Combo1_Click() {
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= offices_.size()) {
        Combo1->setCurrentIndex(shownOffice_);
        return;
    }
    ShowOffice(index);
}

void frm开票项目设置::ShowOffice(int index, bool ask) {
    const QList<Setting> settings = LoadSettings(offices_[index].code);
    if (ask && !EditedRecord::Of(grid_)->MayDrop()) {
        Combo1->setCurrentIndex(shownOffice_);
        return;
    }
    editor_->Hide();
    Picture1->hide();
    HideInterfacePanels();

    grid_->setRedraw(false);
    const int items = int(itemCodes_.size());
    for (int i = 0; i < items; ++i) {
        stored_[i] = Setting{};
        grid_->setTextMatrix(i + 1, kSubject, defaultSubjects_[i]);
        for (int c = kSkdh; c <= kId; ++c) grid_->setTextMatrix(i + 1, c, QString());
    }
    // A row without a stored subject shows the item's default subject.
    const QList<int> filledBy = Match(itemCodes_, settings);
    for (int i = 0; i < items; ++i) {
        if (filledBy[i] < 0) continue;
        const Setting& s = settings[filledBy[i]];
        const int r = i + 1;
        stored_[i] = s;
        if (!s.subject.isEmpty()) grid_->setTextMatrix(r, kSubject, s.subject + QLatin1Char(' ') + s.subjectName);
        grid_->setTextMatrix(r, kSkdh, s.skdh);
        grid_->setTextMatrix(r, kSkxm, s.skxm);
        grid_->setTextMatrix(r, kRate, s.rate);
        grid_->setTextMatrix(r, kId, QString::number(s.id));
    }
    grid_->setRedraw(true);
    shownOffice_ = index;
    shownRows_ = GridRows(false);
    Combo1->setCurrentIndex(index);
    EditedRecord::Of(grid_)->ClearTyped();
    Command1->setEnabled(true);
    grid_->setEnabled(true);
    Label2_0->setEnabled(true);

    FillApplyList(index);
}

void frm开票项目设置::FillApplyList(int chosen) {
    // Every office but the one chosen, by its code: another row of the office table under
    // the same code is the same office, and is not offered either.
    const QString source = offices_.value(chosen).code;
    List1->clear();
    for (int i = 0; i < offices_.size(); ++i) {
        if (i == chosen || offices_[i].code == source) continue;
        auto* item = new QListWidgetItem(OfficeEntry(offices_[i]), List1);
        item->setData(Qt::UserRole, offices_[i].code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void frm开票项目设置::ReadApplyListAgain() {
    const QList<Office> offices = LoadOffices(ListOrder::Stored);
    const QString shownCode = shownOffice_ < 0 ? QString() : offices_[shownOffice_].code;
    int shown = -1;
    for (int i = 0; i < offices.size(); ++i)
        if (offices[i].code == shownCode) shown = i;
    if (shown < 0) {
        // The office shown has gone too: no office is chosen any more.
        CloseApplyPanel();
        ReadOfficesAgain();
        return;
    }
    const QStringList ticked = TickedCodes(List1);
    offices_ = offices;
    QStringList entries;
    for (const Office& o : offices_) entries << OfficeEntry(o);
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        Combo1->addItems(entries);
        Combo1->setCurrentIndex(shown);
    }
    shownOffice_ = shown;
    FillApplyList(shown);
    TickCodes(List1, ticked);
}

// ---- editing ----

void frm开票项目设置::MSFlexGrid1_Click() {
    editor_->Hide();
    Picture5->hide();
    HideInterfacePanels();
    if (grid_->Rows() <= grid_->FixedRows()) return;
    editor_->Open();
}

// ---- saving and applying ----

QList<Row> frm开票项目设置::GridRows(bool storedOnly) const {
    QList<Row> rows;
    rows.reserve(itemCodes_.size());
    for (int i = 0; i < itemCodes_.size(); ++i) {
        const int r = i + 1;
        const Setting& s = stored_[i];
        if (storedOnly && s.id == 0) continue;
        Row row;
        row.id = grid_->TextMatrix(r, kId).toLongLong();
        row.item = itemCodes_[i];
        row.subject = CodeOf(grid_->TextMatrix(r, kSubject));
        row.skdh = grid_->TextMatrix(r, kSkdh);
        row.skxm = grid_->TextMatrix(r, kSkxm);
        row.rate = StoredRate(grid_->TextMatrix(r, kRate));
        // The three VAT columns are not edited here: they keep what is stored.
        row.special = s.special;
        row.constraintCode = s.constraintCode;
        row.zeroRate = s.zeroRate;
        rows << row;
    }
    return rows;
}

void frm开票项目设置::Command1_Click() {
    if (shownOffice_ < 0) return;
    const QList<Row> rows = GridRows(false);
    const int bad = FirstIncompleteRow(rows);
    if (bad >= 0) {
        MsgBox(QStringLiteral("第%1行，数据不完整，请核对").arg(bad + 1));
        return;
    }
    if (!ReopenConnectionOrSay()) return;
    // Only the rows the user changed go to the save, and of them only the cells the user
    // changed are written, over what the window read.
    QList<Edit> edits;
    for (int i = 0; i < rows.size(); ++i) {
        const Row shown = i < shownRows_.size() ? shownRows_[i] : ReadRow(i);
        if (!Edited(shown, rows[i])) continue;
        const Row read = ReadRow(i);
        edits << Edit{i, read, Changed(read, shown, rows[i])};
    }
    const SaveCounts counts = SaveSettings(offices_[shownOffice_].code, edits);
    switch (counts.outcome) {
    case SaveOutcome::Saved: break;
    case SaveOutcome::ChangedMeanwhile: SayChangedMeanwhile(QString()); return;
    case SaveOutcome::SettingGone:
        // Deleted meanwhile: said, and the row stays as typed; a further save adds it as
        // the grid shows it.
        MsgBox(QStringLiteral("第%1行的税控项目设置已不存在，本次保存没有执行！").arg(counts.row + 1));
        stored_[counts.row] = Setting{};
        grid_->setTextMatrix(counts.row + 1, kId, QString());
        shownRows_[counts.row] = ReadRow(counts.row);
        return;
    case SaveOutcome::ItemGone: MsgBox(QStringLiteral("第%1行的收费项目已不存在，本次保存没有执行！").arg(counts.row + 1)); return;
    case SaveOutcome::SubjectGone:
        // Ended or deleted by another meanwhile: nothing written, the row stays as typed.
        MsgBox(QStringLiteral("第%1行的应税科目已不存在，本次保存没有执行！").arg(counts.row + 1));
        return;
    case SaveOutcome::OfficeGone:
        MsgBox(QStringLiteral("该管理处已不存在！"));
        ReadOfficesAgain();
        return;
    }
    // The rows written are the stored rows from now on, also when they cannot be read
    // again (a further save then changes them rather than adding them once more).
    // The rows the user left alone show what was read as before.
    for (int k = 0; k < counts.ids.size() && k < edits.size(); ++k) {
        const int i = edits[k].row;
        const qint64 id = counts.ids[k];
        if (i < stored_.size()) {
            if (id == 0) {
                stored_[i] = Setting{};
            } else {
                const Row& now = edits[k].now;
                Setting& s = stored_[i];
                s.id = id;
                s.storedSubject = now.subject;
                s.skdh = now.skdh;
                s.skxm = now.skxm;
                s.rate = now.rate;
            }
        }
        grid_->setTextMatrix(i + 1, kId, id == 0 ? QString() : QString::number(id));
        if (i < shownRows_.size()) {
            shownRows_[i] = rows[i];
            shownRows_[i].id = id;
            if (id == 0) shownRows_[i] = ReadRow(i);
        }
    }
    // Nothing written (no row has an item number or a stored row): the grid is not read
    // again, and what was typed stays typed.
    if (counts.inserted + counts.updated + counts.deleted == 0) return;
    // What is stored is what the grid shows from now on. A row the save skipped stores
    // nothing: what was typed into it (a subject picked) stays on show, typed.
    const InvoicingCellEditor::RowTexts skipped = SkippedTyped(rows);
    editor_->Saved(skipped, [this](int r) { return StoredTexts(r); });
    Label2_0->setEnabled(true);
    GuardedAfterWrite(errorBox, QStringLiteral("税控项目设置已保存。"), [&] {
        ShowOffice(shownOffice_, false);
        editor_->WriteForUser(skipped);
    });
}

Row frm开票项目设置::ReadRow(int index) const {
    const Setting& s = stored_.value(index);
    Row row;
    row.item = itemCodes_.value(index);
    if (s.id == 0) {
        row.subject = CodeOf(defaultSubjects_.value(index));
        return row;
    }
    row.id = s.id;
    row.subject = s.storedSubject;
    row.skdh = s.skdh;
    row.skxm = s.skxm;
    row.rate = s.rate;
    row.special = s.special;
    row.constraintCode = s.constraintCode;
    row.zeroRate = s.zeroRate;
    return row;
}

void frm开票项目设置::ReadOfficesAgain() {
    offices_ = LoadOffices(ListOrder::Stored);
    QStringList entries;
    for (const Office& o : offices_) entries << OfficeEntry(o);
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        Combo1->addItems(entries);
        Combo1->setCurrentIndex(-1);
    }
    shownOffice_ = -1;
    Command1->setEnabled(false);
    Label2_0->setEnabled(false);
}

// The editable cells of a row without a stored setting: the item's default subject.
QStringList frm开票项目设置::StoredTexts(int row) const {
    QStringList texts(kId - kSubject);
    texts[0] = defaultSubjects_.value(row - 1);
    return texts;
}

// The rows a save skips (no item number and no stored row) that show something typed.
InvoicingCellEditor::RowTexts frm开票项目设置::SkippedTyped(const QList<Row>& rows) const {
    QList<int> skipped;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].id == 0 && rows[i].skdh.isEmpty()) skipped << i + 1;
    return editor_->RowsNotShowing(skipped, [this](int r) { return StoredTexts(r); });
}

void frm开票项目设置::Label2_Click() {
    HideInterfacePanels();
    Picture5->hide();
    grid_->setEnabled(false);
    Picture1->show();
    Picture1->raise();
    editor_->Hide();
}

void frm开票项目设置::CloseApplyPanel() {
    Picture1->hide();
    grid_->setEnabled(true);
}

void frm开票项目设置::Command4_Click() {
    if (shownOffice_ < 0) return;
    const QStringList targets = TickedCodes(List1);
    if (targets.isEmpty()) {
        MsgBox(QStringLiteral("您没有选择要应用的项目，请选择项目后再应用"));
        return;
    }
    if (MsgBox(QStringLiteral("一旦应用到所选项目，将会覆盖所选项目原有设置\r\n是否要继续应用？"), vbYesNo) != vbYes) return;
    // What the grid shows of the project's stored settings is copied, only while it is
    // what is stored.
    QList<Row> read;
    read.reserve(itemCodes_.size());
    for (int i = 0; i < itemCodes_.size(); ++i) read << ReadRow(i);
    const ApplyOutcome outcome = ApplyToOffices(offices_[shownOffice_].code, read, GridRows(false), targets);
    if (outcome.sourceChanged) {
        // Another changed the project's settings since they were shown: nothing applied;
        // the project is shown as stored now, to be applied again from there.
        MsgBox(QStringLiteral("当前项目的设置已被其他用户修改，没有应用到所选项目！"));
        // The panel stays open with the projects the user ticked, as for a project gone.
        const QStringList ticked = TickedCodes(List1);
        const int shown = shownOffice_;
        ShowOffice(shown, false);
        if (shownOffice_ == shown) {
            TickCodes(List1, ticked);
            grid_->setEnabled(false);
            Picture1->show();
            Picture1->raise();
            editor_->Hide();
        }
        return;
    }
    if (!outcome.gone.isEmpty()) {
        // Deleted meanwhile: nothing was applied to any project; the panel stays open on
        // the projects stored now.
        const QSet<QString> gone(outcome.gone.cbegin(), outcome.gone.cend());
        QStringList names;
        for (int i = 0; i < List1->count(); ++i)
            if (gone.contains(List1->item(i)->data(Qt::UserRole).toString())) names << List1->item(i)->text();
        MsgBox(QStringLiteral("项目【%1】已不存在，没有应用到所选项目！").arg(names.join(QStringLiteral("、"))));
        ReadApplyListAgain();
        return;
    }
    if (!outcome.subjectsGone.isEmpty()) {
        // A subject copied was ended or deleted meanwhile: nothing applied.
        MsgBox(QStringLiteral("应税科目【%1】已不存在，没有应用到所选项目！").arg(outcome.subjectsGone.join(QStringLiteral("、"))));
        return;
    }
    if (outcome.replaced == 0)
        MsgBox(QStringLiteral("当前项目没有已保存的设置，所选项目未作更改！"));
    else
        MsgBox(QStringLiteral("应用到其他项目完成！"));
    CloseApplyPanel();
}

// ---- interface-file numbering ----

void frm开票项目设置::获取编号() {
    Guard([this] { numbers_->Load(); });
}

// ---- interface-file folders ----

void frm开票项目设置::ShowFolderPanel() {
    Picture2->show();
    Picture2->raise();
}

void frm开票项目设置::FillDrives() {
    // The drives of this system: the mounted volumes, and the user's home folder.
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) roots << QDir::toNativeSeparators(v.rootPath());
    roots << QDir::toNativeSeparators(QDir::homePath());
    roots.sort();
    roots.removeDuplicates();
    Drive1->clear();
    Drive1->addItems(roots);
}

void frm开票项目设置::SelectDriveOf(const QString& path) {
    // The drive of a path: the longest entry that holds it.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = QDir::cleanPath(QDir::fromNativeSeparators(Drive1->itemText(i)));
        const bool holds = clean == root || clean.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    Drive1->setCurrentIndex(best);
}

void frm开票项目设置::Drive1_Change() {
    if (Drive1->currentIndex() < 0) return;
    ShowFolder(Drive1->currentText());
}

void frm开票项目设置::ShowFolder(const QString& path) {
    const QModelIndex index = dirModel_->index(QDir::fromNativeSeparators(path));
    if (index.isValid()) {
        Dir1->setCurrentIndex(index);
        Dir1->expand(index);
        Dir1->scrollTo(index);
    }
    SelectDriveOf(path);
    Text3->setText(path);
}

void frm开票项目设置::Command6_Click(int row) {
    if (Drive1->count() == 0) FillDrives();
    Label1_7->setText(kFolderLabels.value(row));
    Picture3->setVisible(!Picture3->isVisible());
    Picture3->raise();
    const QString path = Text2[row]->text();
    if (!path.isEmpty() && QFileInfo::exists(path)) ShowFolder(path);
    else if (Text3->text().isEmpty()) ShowFolder(QDir::currentPath());
    chooserRow_ = row;
}

void frm开票项目设置::Command7_Click() {
    if (chooserRow_ < 0) return;
    QStringList folders;
    for (QLineEdit* t : Text2) folders << t->text();
    const QString path = Text3->text();
    if (InterfaceFolderData::ClashingRow(folders, chooserRow_, path) >= 0) {
        MsgBox(QStringLiteral("不能与其他两个目录中任何目录相同，请重新选择"));
        return;
    }
    Text2[chooserRow_]->setText(path);
    Picture3->hide();
}

void frm开票项目设置::Command9_Click() {
    const QString parent = Text3->text();
    const QString name = InterfaceFolderData::NewFolderName(parent);
    const QString path = QDir(parent).filePath(name);
    if (!QDir(parent).mkdir(name)) {
        MsgBox(QStringLiteral("不能创建文件夹：") + QDir::toNativeSeparators(path));
        return;
    }
    ShowFolder(QDir::toNativeSeparators(path));
    renamedPath_ = path;
    Text4->setText(name);
    Text4->show();
    Text4->raise();
    Text4->selectAll();
    Text4->setFocus();
}

void frm开票项目设置::Text4_Enter() {
    if (renamedPath_.isEmpty()) return;
    const QString name = Text4->text();
    const QFileInfo old(renamedPath_);
    const QString target = old.dir().filePath(name);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QStringLiteral("..")
        || !old.dir().rename(old.fileName(), name)) {
        MsgBox(QStringLiteral("不能重命名文件夹：") + QDir::toNativeSeparators(target));
        return;
    }
    renamedPath_.clear();
    ShowFolder(QDir::toNativeSeparators(target));
    Text4->hide();
}

void frm开票项目设置::Command5_Click() {
    if (shownOffice_ < 0) return;
    // The office's name: the text between the first and the second blank of its entry.
    const QString name = Combo1->currentText().section(QLatin1Char(' '), 1, 1);
    QStringList folders;
    for (QLineEdit* t : Text2) folders << t->text();
    const auto outcome = InterfaceFolderData::WriteFolderFile(name, folders);
    using InterfaceFolderData::WriteResult;
    switch (outcome.result) {
    case WriteResult::Written: Picture2->hide(); return;
    case WriteResult::BadOfficeName: MsgBox(QStringLiteral("项目名称不能用作文件名：") + outcome.path); return;
    case WriteResult::FileFailed: MsgBox(QStringLiteral("不能写入文件：") + QDir::toNativeSeparators(outcome.path)); return;
    case WriteResult::FolderFailed: MsgBox(QStringLiteral("不能创建文件夹：") + QDir::toNativeSeparators(outcome.path)); return;
    }
}
