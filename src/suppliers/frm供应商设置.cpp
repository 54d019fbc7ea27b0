#include "suppliers/frm供应商设置.h"

#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "suppliers/SupplierData.h"
#include "suppliers/frmKC供应商类别设置.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

REGISTER_SCREEN(frm供应商设置, ScreenKind::Child);

namespace {
constexpr int kIdCol = 7;
const QString kDateHint = QStringLiteral("请输入正确的日期格式！如：2009-01-01");
const QString kTerminated = QStringLiteral("供应商已终止！");

// The header texts and the blanks that set each column's first width.
struct Column {
    const char* header;
    int blanks;
};
const Column kColumns[] = {{"序", 1}, {"供应商编号", 0}, {"供应商名称", 12}, {"类别", 16},
                           {"开始日期", 8}, {"结束日期", 7}, {"备注", 13}, {"", 0}};

// Text boxes of the four pages, cleared together.
const QStringList& PageTextBoxes() {
    static const QStringList names = [] {
        QStringList n;
        for (int i = 1; i <= 29; ++i) n << QStringLiteral("Text%1").arg(i);
        return n;
    }();
    return names;
}
}

frm供应商设置::frm供应商设置() {
    setWindowTitle(QStringLiteral("供应商设置"));
    SetClientSize(this, 11400, 7700, true);
    Build(this, {
        {"SSTab1", Kind::Tabs, "供应商编辑|供应商单位基本信息|提供服务内容|对应部门", {60, 60, 11280, 7580}},
        // Page 0: the supplier list and the supplier record.
        {"Check1", Kind::Check, "显示终止", {120, 100, 1500, 300}, {.parent = "SSTab1", .page = 0}},
        {"MSFlexGrid1", Kind::Grid, "", {120, 450, 10950, 3300}, {.parent = "SSTab1", .page = 0}},
        {"Frame1", Kind::Frame, "供应商信息编辑", {120, 3850, 10950, 2500}, {.parent = "SSTab1", .page = 0}},
        {"Label1", Kind::Label, "供应商编号", {240, 400, 1100, 255}, {.parent = "Frame1"}},
        {"Text1", Kind::Text, "", {1380, 360, 2400, 300}, {.parent = "Frame1"}},
        {"Label2", Kind::Label, "供应商名称", {4100, 400, 1100, 255}, {.parent = "Frame1"}},
        {"Text2", Kind::Text, "", {5240, 360, 5400, 300}, {.parent = "Frame1"}},
        {"Label3", Kind::Label, "开始日期", {240, 850, 1100, 255}, {.parent = "Frame1"}},
        {"Text3", Kind::Text, "", {1380, 810, 1800, 300}, {.parent = "Frame1"}},
        {"Label4", Kind::Label, "结束日期", {3400, 850, 900, 255}, {.parent = "Frame1"}},
        {"Text4", Kind::Text, "", {4400, 810, 1800, 300}, {.parent = "Frame1"}},
        {"Label5", Kind::Label, "类别", {6400, 850, 600, 255}, {.parent = "Frame1"}},
        {"Combo1", Kind::Combo, "", {7000, 810, 2800, 300}, {.parent = "Frame1"}},
        {"Command14", Kind::Button, "设置", {9900, 795, 740, 330}, {.parent = "Frame1"}},
        {"Label6", Kind::Label, "备注", {240, 1300, 1100, 255}, {.parent = "Frame1"}},
        {"Text5", Kind::MultiText, "", {1380, 1260, 9260, 1050}, {.parent = "Frame1"}},
        {"Command1", Kind::Button, "新增", {5400, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        {"Command3", Kind::Button, "确定", {6700, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        {"Command4", Kind::Button, "终止", {8000, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        {"Command6", Kind::Button, "下一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 0}},
        // Page 1: company details of the shown supplier.
        {"Label7", Kind::Label, "供应商编号", {120, 160, 1100, 255}, {.parent = "SSTab1", .page = 1}},
        {"Text6", Kind::Text, "", {1260, 120, 2400, 300}, {.parent = "SSTab1", .page = 1, .readOnly = true}},
        {"Label8", Kind::Label, "供应商名称", {3900, 160, 1100, 255}, {.parent = "SSTab1", .page = 1}},
        {"Text7", Kind::Text, "", {5040, 120, 5400, 300}, {.parent = "SSTab1", .page = 1, .readOnly = true}},
        {"Command39", Kind::Button, "上一步", {8000, 6500, 1200, 400}, {.parent = "SSTab1", .page = 1}},
        {"Command2", Kind::Button, "下一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 1}},
        // Page 2: services of the shown supplier.
        {"Label9", Kind::Label, "供应商编号", {120, 160, 1100, 255}, {.parent = "SSTab1", .page = 2}},
        {"Text22", Kind::Text, "", {1260, 120, 2400, 300}, {.parent = "SSTab1", .page = 2, .readOnly = true}},
        {"Label10", Kind::Label, "供应商名称", {3900, 160, 1100, 255}, {.parent = "SSTab1", .page = 2}},
        {"Text23", Kind::Text, "", {5040, 120, 5400, 300}, {.parent = "SSTab1", .page = 2, .readOnly = true}},
        {"Command11", Kind::Button, "上一步", {8000, 6500, 1200, 400}, {.parent = "SSTab1", .page = 2}},
        {"Command7", Kind::Button, "下一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 2}},
        // Page 3: departments the shown supplier serves.
        {"Label11", Kind::Label, "供应商编号", {120, 160, 1100, 255}, {.parent = "SSTab1", .page = 3}},
        {"Text28", Kind::Text, "", {1260, 120, 2400, 300}, {.parent = "SSTab1", .page = 3, .readOnly = true}},
        {"Label12", Kind::Label, "供应商名称", {3900, 160, 1100, 255}, {.parent = "SSTab1", .page = 3}},
        {"Text29", Kind::Text, "", {5040, 120, 5400, 300}, {.parent = "SSTab1", .page = 3, .readOnly = true}},
        {"Command13", Kind::Button, "上一步", {9300, 6500, 1200, 400}, {.parent = "SSTab1", .page = 3}},
    });
    tabs_ = Find<QTabWidget>("SSTab1");
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    showTerminated_ = Find<QCheckBox>("Check1");
    code_ = Find<QLineEdit>("Text1");
    name_ = Find<QLineEdit>("Text2");
    start_ = Find<QLineEdit>("Text3");
    end_ = Find<QLineEdit>("Text4");
    category_ = Find<QComboBox>("Combo1");
    note_ = Find<QPlainTextEdit>("Text5");
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The supplier grid: a header row, a numbering column, the ID hidden in the last column.
    QStringList headers;
    QList<int> widths;
    const QFontMetrics fm(font());
    for (const Column& c : kColumns) {
        const QString header = QString::fromUtf8(c.header);
        headers << header;
        widths << PxToTwips(fm.horizontalAdvance(header + QString(c.blanks, QLatin1Char(' '))));
    }
    grid_->SetHeaders(headers, widths);
    grid_->setRows(1);
    for (int c = 0; c < grid_->Cols(); ++c) {
        grid_->setFixedAlignment(c, flexAlignCenterCenter);
        grid_->setColAlignment(c, flexAlignLeftCenter);
    }
    grid_->setColWidth(kIdCol, 0);

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消新增"}}});

    connect(showTerminated_, &QCheckBox::clicked, this, [this] { Guard([this] { Check1_Click(); }); });
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] { MSFlexGrid1_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command14", [this] { Command14_Click(); });
    const QList<QPair<const char*, int>> steps = {{"Command6", 1}, {"Command39", 0}, {"Command2", 2},
                                                  {"Command11", 1}, {"Command7", 3}, {"Command13", 2}};
    for (const auto& [button, page] : steps)
        connect(Find<QPushButton>(button), &QPushButton::clicked, this, [this, page = page] { ShowPage(page); });
}

void frm供应商设置::Form_Load() {
    CentreForm(this);
    Guard([this] {
        获取供方类别();
        LoadSupplierList();
    });
    ShowPage(0);
}

void frm供应商设置::ShowPage(int page) { tabs_->setCurrentIndex(page); }

void frm供应商设置::获取供方类别() {
    category_->clear();
    for (const SupplierData::CategoryEntry& c : SupplierData::LoadCategoryEntries()) category_->addItem(CodeName(c.code, c.name));
    category_->setCurrentIndex(-1);
}

QString frm供应商设置::ChosenCategoryCode() const {
    return category_->currentIndex() < 0 ? QString() : CodeOf(category_->currentText());
}

// ---- the list ----

void frm供应商设置::LoadSupplierList() {
    const QList<SupplierData::Supplier> suppliers =
        SupplierData::LoadSuppliers(showTerminated_->isChecked(), SupplierData::Today());
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(1 + int(suppliers.size()));
    for (int i = 0; i < suppliers.size(); ++i) {
        const SupplierData::Supplier& s = suppliers[i];
        const int r = i + 1;
        const QStringList cells{QString::number(r), s.code, s.name, s.category + QLatin1Char(' ') + s.categoryName,
                                s.start, s.end, s.note, QString::number(s.id)};
        for (int c = 0; c < cells.size(); ++c) grid_->setTextMatrix(r, c, cells[c]);
    }
    grid_->setRedraw(true);
    if (!suppliers.isEmpty()) {
        WidenColumns(-1, 1, 6);
        grid_->setRow(grid_->Rows() - 1);
    }
}

// Columns grow (never shrink) to their text plus 90 twips: for one row, or for every
// row when row is -1.
void frm供应商设置::WidenColumns(int row, int fromCol, int toCol) {
    const QFontMetrics fm(font());
    const int first = row < 0 ? grid_->FixedRows() : row;
    const int last = row < 0 ? grid_->Rows() - 1 : row;
    for (int c = fromCol; c <= toCol; ++c) {
        int widest = grid_->ColWidth(c);
        for (int r = first; r <= last; ++r)
            widest = qMax(widest, PxToTwips(fm.horizontalAdvance(grid_->TextMatrix(r, c))) + 90);
        if (widest > grid_->ColWidth(c)) grid_->setColWidth(c, widest);
    }
}

int frm供应商设置::RowOf(qint64 id) const {
    const QString key = QString::number(id);
    for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
        if (grid_->TextMatrix(r, kIdCol) == key) return r;
    return -1;
}

// A reload lists other rows: the supplier shown before is let go, and outside add
// mode the record boxes are emptied, so that nothing is saved into a supplier that
// is no longer chosen.
void frm供应商设置::Check1_Click() {
    LoadSupplierList();
    shownId_.reset();
    if (!addMode_.On()) {
        ClearPages();
        code_->setEnabled(true);
    }
}

// ---- the pages ----

void frm供应商设置::ClearPages() {
    for (const QString& name : PageTextBoxes()) {
        QWidget* w = FindControl(this, name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
    }
    category_->setCurrentIndex(-1);
}

void frm供应商设置::SetPageHeaders(const QString& code, const QString& name) {
    for (const char* box : {"Text6", "Text22", "Text28"}) Find<QLineEdit>(box)->setText(code);
    for (const char* box : {"Text7", "Text23", "Text29"}) Find<QLineEdit>(box)->setText(name);
}

void frm供应商设置::MSFlexGrid1_Click() {
    // A click on the numbering column chooses its row too.
    if (grid_->MouseRow() < grid_->FixedRows()) return;
    if (grid_->MouseRow() != grid_->Row()) grid_->setRow(grid_->MouseRow());
    ChooseCurrentRow();
}

void frm供应商设置::ChooseCurrentRow() {
    ClearPages();
    shownId_.reset();
    const int r = grid_->Row();
    if (grid_->Rows() <= grid_->FixedRows() || r < grid_->FixedRows()) return;
    bool isNumber = false;
    const qint64 id = grid_->TextMatrix(r, kIdCol).toLongLong(&isNumber);
    if (!isNumber) return;
    code_->setText(grid_->TextMatrix(r, 1));
    name_->setText(grid_->TextMatrix(r, 2));
    start_->setText(grid_->TextMatrix(r, 4));
    end_->setText(grid_->TextMatrix(r, 5));
    note_->setPlainText(grid_->TextMatrix(r, 6));
    SelectComboItem(category_, grid_->TextMatrix(r, 3));
    shownId_ = id;
    SetPageHeaders(code_->text(), name_->text());
    grid_->selectionModel()->select(QItemSelection(grid_->model()->index(r, 0), grid_->model()->index(r, grid_->Cols() - 1)),
                                    QItemSelectionModel::ClearAndSelect);
    code_->setEnabled(false);
    name_->setFocus();
}

void frm供应商设置::Command1_Click() {
    ClearPages();
    if (addMode_.On()) {
        addMode_.Set(false);
        if (grid_->Rows() > grid_->FixedRows()) ChooseCurrentRow();
        return;
    }
    shownId_.reset();
    addMode_.Set(true);
    code_->setEnabled(true);
    code_->setFocus();
}

// ---- saving and terminating ----

void frm供应商设置::Command3_Click() {
    const QString code = code_->text().trimmed();
    const QString name = name_->text().trimmed();
    const QString start = start_->text().trimmed();
    const QString end = end_->text().trimmed();
    const QString note = note_->toPlainText().trimmed();
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgBox(message, vbInformation);
        focus->setFocus();
    };
    if (code.isEmpty()) return refuse(QStringLiteral("请输入供应商编号！"), code_);
    if (addMode_.On() && SupplierData::CodeTaken(code)) return refuse(QStringLiteral("供应商编号已存在，请重新输入！"), code_);
    if (name.isEmpty()) return refuse(QStringLiteral("请输入供应商名称！"), name_);
    if (start.isEmpty()) return refuse(QStringLiteral("请输入开始日期！"), start_);
    const QDate startDate = SupplierData::ParseDate(start);
    if (!startDate.isValid()) return refuse(kDateHint, start_);
    const QDate endDate = SupplierData::ParseDate(end);
    if (!end.isEmpty() && !endDate.isValid()) return refuse(kDateHint, end_);

    SupplierData::SupplierInput in;
    in.code = code;
    in.name = name;
    in.category = ChosenCategoryCode();
    in.start = startDate.toString(QStringLiteral("yyyy-MM-dd"));
    in.end = end.isEmpty() ? QString() : endDate.toString(QStringLiteral("yyyy-MM-dd"));
    in.note = note;
    const QString categoryText = category_->currentIndex() < 0 ? QString() : category_->currentText();

    int row = -1;
    if (addMode_.On()) {
        const qint64 id = SupplierData::InsertSupplier(in);
        row = grid_->Rows();
        grid_->setRows(row + 1);
        const QStringList cells{QString::number(row), in.code, in.name, categoryText, in.start, in.end, in.note, QString::number(id)};
        for (int c = 0; c < cells.size(); ++c) grid_->setTextMatrix(row, c, cells[c]);
        grid_->setRow(row);
        WidenColumns(row, 1, 6);
        shownId_ = id;
        addMode_.Set(false);
        code_->setEnabled(false);
    } else {
        if (!shownId_) return;
        row = RowOf(*shownId_);
        if (row < 0) return;
        if (SupplierData::IsTerminated(grid_->TextMatrix(row, 5), SupplierData::Today())) {
            MsgBox(kTerminated, vbInformation);
            return;
        }
        SupplierData::UpdateSupplier(*shownId_, in);
        grid_->setTextMatrix(row, 2, in.name);
        grid_->setTextMatrix(row, 3, categoryText);
        grid_->setTextMatrix(row, 4, in.start);
        grid_->setTextMatrix(row, 5, in.end);
        grid_->setTextMatrix(row, 6, in.note);
        WidenColumns(row, 2, 6);
    }
    SetPageHeaders(code_->text(), name_->text());
}

void frm供应商设置::Command4_Click() {
    if (!shownId_) return;
    const int row = RowOf(*shownId_);
    if (row < 0) return;
    const QString today = SupplierData::Today();
    if (SupplierData::IsTerminated(grid_->TextMatrix(row, 5), today)) {
        MsgBox(kTerminated, vbInformation);
        return;
    }
    SupplierData::TerminateSupplier(*shownId_, today);
    grid_->setTextMatrix(row, 5, today);
}

// ---- categories ----

void frm供应商设置::Command14_Click() {
    const bool chosen = category_->currentIndex() >= 0;
    const QString chosenCode = ChosenCategoryCode();
    if (auto* dialog = Screens::Load<frmKC供应商类别设置>("frmKC供应商类别设置")) {
        // Beside the button, its right edge at the button's left, kept on the screen.
        auto* button = Find<QPushButton>("Command14");
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        const QSize size = dialog->frameGeometry().size();
        QPoint pos(at.x() - size.width(), at.y() + button->height() - size.height() / 2);
        if (const QScreen* s = button->screen()) {
            const QRect desk = s->availableGeometry();
            pos.setX(qBound(desk.left(), pos.x(), qMax(desk.left(), desk.right() - size.width())));
            pos.setY(qBound(desk.top(), pos.y(), qMax(desk.top(), desk.bottom() - size.height())));
        }
        dialog->move(pos);
        Screens::ExecModal(dialog);
    }
    获取供方类别();
    // The category chosen before stays chosen (by its code), so a save keeps it.
    if (!chosen) return;
    for (int i = 0; i < category_->count(); ++i) {
        if (CodeOf(category_->itemText(i)) == chosenCode) {
            category_->setCurrentIndex(i);
            return;
        }
    }
}
