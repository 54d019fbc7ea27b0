#include "contracts/frm合同类型对应标的模板设置.h"

#include "common/EditedRecord.h"
#include "common/EnterAsTab.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/LeadingNumber.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "common/StatusBar.h"
#include "contracts/TemplateLineData.h"

#include <QLabel>
#include <QLineEdit>

REGISTER_SCREEN(frm合同类型对应标的模板设置, ScreenKind::Child);

namespace {
using TemplateLineData::Line;

enum LineCol { kSerial = 0, kName = 1, kUnit = 2, kQuantity = 3, kPrice = 4, kAmount = 5, kRemark = 6, kId = 7 };
const QString kTitle = QStringLiteral("系统提示");

QString Shown(const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : QString(); }

// A number cell back into its box: its leading number in two decimals, empty stays empty.
QString BoxOf(const QString& cell) { return cell.isEmpty() ? QString() : QString::number(LeadingNumber(cell), 'f', 2); }

bool BlankOnly(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}
}

frm合同类型对应标的模板设置::frm合同类型对应标的模板设置() {
    setWindowTitle(QStringLiteral("合同标的模板设置"));
    Build(this, {
        {"", Kind::Label, "请选择合同类型", {120, 120, 3000, 255}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 420, 4800, 7200}},
        {"", Kind::Label, "合同标的模板", {5100, 120, 3000, 255}},
        {"", Kind::Label, "类型编号", {5100, 450, 900, 255}},
        {"Label3(0)", Kind::Label, "", {6000, 450, 1500, 255}},
        {"", Kind::Label, "合同类型", {7600, 450, 900, 255}},
        {"Label3(1)", Kind::Label, "", {8500, 450, 3000, 255}},
        {"MSFlexGrid1", Kind::Grid, "", {5100, 780, 7200, 3900}},
        {"Frame1", Kind::Frame, "设置合同标的模板", {5100, 4800, 7200, 2820}},
        {"", Kind::Label, "类型编号", {150, 330, 900, 255}, {.parent = "Frame1"}},
        {"Label3(2)", Kind::Label, "", {1080, 330, 1500, 255}, {.parent = "Frame1"}},
        {"", Kind::Label, "合同类型", {2700, 330, 900, 255}, {.parent = "Frame1"}},
        {"Label3(3)", Kind::Label, "", {3600, 330, 3000, 255}, {.parent = "Frame1"}},
        {"", Kind::Label, "标的名称", {150, 780, 900, 255}, {.parent = "Frame1"}},
        {"Text2(0)", Kind::Text, "", {1080, 735, 3300, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "计量单位", {4500, 780, 900, 255}, {.parent = "Frame1"}},
        {"Text2(1)", Kind::Text, "", {5400, 735, 1650, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "标的数量", {150, 1260, 900, 255}, {.parent = "Frame1"}},
        {"Text2(2)", Kind::Text, "", {1080, 1215, 1200, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "标的单价", {2400, 1260, 900, 255}, {.parent = "Frame1"}},
        {"Text2(3)", Kind::Text, "", {3300, 1215, 1200, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "标的金额", {4650, 1260, 900, 255}, {.parent = "Frame1"}},
        {"Text2(4)", Kind::Text, "", {5550, 1215, 1500, 300}, {.parent = "Frame1"}},
        {"", Kind::Label, "标的备注", {150, 1740, 900, 255}, {.parent = "Frame1"}},
        {"Text2(5)", Kind::Text, "", {1080, 1695, 5970, 300}, {.parent = "Frame1"}},
        {"Command1", Kind::Button, "新增", {5100, 7740, 1100, 375}},
        {"Command2", Kind::Button, "保存", {6360, 7740, 1100, 375}},
        {"Command3", Kind::Button, "删除", {7620, 7740, 1100, 375}},
        {"Command4", Kind::Button, "退出", {11200, 7740, 1100, 375}},
        {"StatusBar1", Kind::StatusBar, "", {}, {.panels = 6}},
    });
    SetClientSize(this, 12420, 8580);

    grid1_ = Find<FlexGrid>("MSFlexGrid1");
    grid2_ = Find<FlexGrid>("MSFlexGrid2");
    for (int i = 0; i < 4; ++i) labels_ << Find<QLabel>(QStringLiteral("Label3(%1)").arg(i));
    for (int i = 0; i < 6; ++i) boxes_ << Find<QLineEdit>(QStringLiteral("Text2(%1)").arg(i));
    EnterAsTab::Install({boxes_[0], boxes_[1], boxes_[2], boxes_[3], boxes_[4]});

    grid2_->SetHeaders({QStringLiteral("序"), QStringLiteral("类型编号"), QStringLiteral("合同类型"), QStringLiteral("合同类别")},
                       {500, 1100, 2000, 1000});
    for (int c = 1; c <= 3; ++c) grid2_->setColAlignment(c, flexAlignLeftCenter);
    grid1_->SetHeaders({QStringLiteral("序"), QStringLiteral("标的名称"), QStringLiteral("单位"), QStringLiteral("数量"),
                        QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("备注"), QString()},
                       {500, 1800, 700, 900, 900, 1000, 1300, 0});
    for (int c : {kName, kUnit, kRemark}) grid1_->setColAlignment(c, flexAlignLeftCenter);
    for (int c : {kQuantity, kPrice, kAmount}) grid1_->setColAlignment(c, flexAlignRightCenter);

    errorBox = {ErrorStyle::Inline, kTitle, vbInformation};
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消新增"}}, .lists = {"MSFlexGrid1", "MSFlexGrid2"}});
    // The boxes of the line shown. While something typed is not saved the keys stay on
    // its row, and the type list stays on the type it is typed for (a click on another
    // type asks first).
    EditedRecord::Of(grid1_)->Watch(this, {"Text2(0)", "Text2(1)", "Text2(2)", "Text2(3)", "Text2(4)", "Text2(5)"});
    EditedRecord::Of(grid1_)->Hold(grid2_);
    // "新增" over a line whose edits are not saved asks first; "取消新增" drops the new one.
    OnClick("Command1", [this] {
        if (!addMode_.On() && !EditedRecord::Of(grid1_)->MayDrop()) return;
        Command1_Click();
    });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnClick("Command4", [this] { Unload(); });
    // The type chosen in its list (a click with any button, or a key) is shown with its
    // lines, the line chosen in its list in the boxes; the one shown chosen again is read
    // afresh. While something is typed the list asks first.
    grid2_->SetFollower([this](int r) { Guard([&] { ChooseType(r); }); });
    grid1_->SetFollower([this](int r) { Guard([&] { ShowLine(r); }); });
    // A press on the line list while the type has no line empties the boxes for a new one.
    EditedRecord::Of(grid1_)->SetPressOnNoLine([this] { Guard([&] { ShowLine(0); }); }, true);
}

void frm合同类型对应标的模板设置::Form_Load() {
    CentreForm(this);
    OperatorStatusBar(Find<PanelStatusBar>("StatusBar1"), false);
    for (FlexGrid* g : {grid1_, grid2_}) {
        g->setRows(1);
        for (int c = 0; c < g->Cols(); ++c) g->setFixedAlignment(c, flexAlignCenterCenter);
        g->setColAlignment(kSerial, flexAlignCenterCenter);
    }
    grid1_->setColWidth(kId, 0);
    for (QLabel* l : labels_) l->clear();
    ClearBoxes();
    // The types and the first one's lines are read before the screen shows: what cannot
    // be read keeps it closed.
    LoadContractTypes();
}

void frm合同类型对应标的模板设置::ClearBoxes() {
    for (QLineEdit* b : boxes_) b->clear();
}

void frm合同类型对应标的模板设置::SelectRow(FlexGrid* grid, int r) {
    const QAbstractItemModel* m = grid->model();
    grid->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, grid->Cols() - 1)),
                                   QItemSelectionModel::ClearAndSelect);
}

qint64 frm合同类型对应标的模板设置::LineId(int r) const {
    if (r < grid1_->FixedRows() || r >= grid1_->Rows()) return 0;
    return grid1_->TextMatrix(r, kId).toLongLong();
}

void frm合同类型对应标的模板设置::LoadContractTypes() {
    const auto types = TemplateLineData::LoadContractTypes();
    const QList<Line> lines = types.isEmpty() ? QList<Line>() : TemplateLineData::LoadTemplateLines(types.first().code);
    FillTypes(types);
    if (types.isEmpty()) return;
    grid2_->setCol(0);
    ShowType(1, lines);
}

void frm合同类型对应标的模板设置::RefreshTypes() {
    const auto types = TemplateLineData::LoadContractTypes();
    FillTypes(types);
    grid2_->ClearEditedRow();
    for (int r = grid2_->FixedRows(); r < grid2_->Rows(); ++r)
        if (grid2_->TextMatrix(r, 1) == typeCode_) {
            grid2_->SetEditedRow(r);
            SelectRow(grid2_, r);
        }
}

void frm合同类型对应标的模板设置::FillTypes(const QList<TemplateLineData::TypeRow>& types) {
    grid2_->setRedraw(false);
    grid2_->setRows(1);
    grid2_->setRows(1 + int(types.size()));
    for (int i = 0; i < types.size(); ++i) {
        const int r = i + 1;
        grid2_->setTextMatrix(r, 0, QString::number(r));
        grid2_->setTextMatrix(r, 1, types[i].code);
        grid2_->setTextMatrix(r, 2, types[i].name);
        grid2_->setTextMatrix(r, 3, types[i].category);
    }
    grid2_->setRedraw(true);
}

// The type's lines are read first: a read that fails leaves the type shown, its labels
// and its lines as they were.
void frm合同类型对应标的模板设置::ChooseType(int r) {
    if (grid2_->Rows() <= 1 || r < grid2_->FixedRows() || r >= grid2_->Rows()) return;
    ShowType(r, TemplateLineData::LoadTemplateLines(grid2_->TextMatrix(r, 1)));
}

// The type of row r with the lines read for it: its code and name in the labels, its
// lines in the list; the lines written are written for it.
void frm合同类型对应标的模板设置::ShowType(int r, const QList<Line>& lines) {
    typeCode_ = grid2_->TextMatrix(r, 1);
    labels_[0]->setText(typeCode_);
    labels_[2]->setText(typeCode_);
    labels_[1]->setText(grid2_->TextMatrix(r, 2));
    labels_[3]->setText(grid2_->TextMatrix(r, 2));
    grid2_->SetEditedRow(r);
    SelectRow(grid2_, r);
    ShowLines(lines);
}

void frm合同类型对应标的模板设置::ShowLines(const QList<Line>& lines) {
    ClearBoxes();
    FillLines(lines);
    if (lines.isEmpty()) {
        addMode_.Set(true);
        return;
    }
    grid1_->setCol(0);
    ShowLine(1);
}

void frm合同类型对应标的模板设置::RefreshLines() {
    const QList<Line> lines = TemplateLineData::LoadTemplateLines(typeCode_);
    const qint64 shown = addMode_.On() ? 0 : shown_.id;
    const bool typed = EditedRecord::Of(grid1_)->IsTyped();
    FillLines(lines);
    for (int r = grid1_->FixedRows(); r < grid1_->Rows() && shown != 0; ++r)
        if (LineId(r) == shown) {
            // Nothing typed: the line shown as stored now.
            if (!typed) {
                ShowLine(r);
                return;
            }
            grid1_->MoveEditedRow(r);
            SelectRow(grid1_, r);
            return;
        }
    // The line shown is gone (or moved to another type): with nothing typed the first
    // line is shown; else the boxes keep what is typed, and no line is saved over.
    if (!addMode_.On() && !typed) {
        ShowLine(grid1_->FixedRows());
        return;
    }
    if (!addMode_.On()) grid1_->ClearEditedRow();
}

void frm合同类型对应标的模板设置::FillLines(const QList<Line>& lines) {
    listed_.clear();
    grid1_->setRedraw(false);
    grid1_->setRows(1);
    grid1_->setRows(1 + int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const int r = i + 1;
        const Line& l = lines[i];
        grid1_->setTextMatrix(r, kSerial, QString::number(r));
        grid1_->setTextMatrix(r, kName, l.name);
        grid1_->setTextMatrix(r, kUnit, l.unit);
        grid1_->setTextMatrix(r, kQuantity, Shown(l.quantity));
        grid1_->setTextMatrix(r, kPrice, Shown(l.price));
        grid1_->setTextMatrix(r, kAmount, Shown(l.amount));
        grid1_->setTextMatrix(r, kRemark, l.remark);
        grid1_->setTextMatrix(r, kId, QString::number(l.id));
        listed_.insert(l.id, l);
    }
    grid1_->setRedraw(true);
}

void frm合同类型对应标的模板设置::ShowLine(int r) {
    ClearBoxes();
    grid1_->ClearEditedRow();
    if (grid1_->Rows() <= 1) {
        addMode_.Set(true);
        return;
    }
    if (r < grid1_->FixedRows() || r >= grid1_->Rows()) return;
    addMode_.Set(false);
    boxes_[0]->setText(grid1_->TextMatrix(r, kName));
    boxes_[1]->setText(grid1_->TextMatrix(r, kUnit));
    boxes_[2]->setText(BoxOf(grid1_->TextMatrix(r, kQuantity)));
    boxes_[3]->setText(BoxOf(grid1_->TextMatrix(r, kPrice)));
    boxes_[4]->setText(BoxOf(grid1_->TextMatrix(r, kAmount)));
    boxes_[5]->setText(grid1_->TextMatrix(r, kRemark));
    shown_ = listed_.value(LineId(r));
    grid1_->SetEditedRow(r);
    SelectRow(grid1_, r);
}

void frm合同类型对应标的模板设置::Command1_Click() {
    ClearBoxes();
    if (!addMode_.On()) {
        grid1_->ClearEditedRow();
        addMode_.Set(true);
        return;
    }
    if (grid1_->Rows() <= 1) return;
    ShowLine(grid1_->Row());
}

void frm合同类型对应标的模板设置::Command2_Click() {
    if (BlankOnly(boxes_[0]->text())) {
        MsgBox(QStringLiteral("请输入合同标的模板的标的名称！"), vbInformation, kTitle);
        boxes_[0]->setFocus();
        return;
    }
    // A line always belongs to the type shown.
    const QString typeCode = typeCode_;
    if (typeCode.isEmpty()) {
        MsgBox(QStringLiteral("请选择合同类型"), vbInformation, kTitle);
        return;
    }
    Line line = TemplateLineData::FromBoxes(boxes_[0]->text(), boxes_[1]->text(), boxes_[2]->text(), boxes_[3]->text(),
                                            boxes_[4]->text(), boxes_[5]->text());
    const bool adding = addMode_.On();
    int r = grid1_->EditedRow();  // the line shown
    if (adding) {
        const std::optional<Line> inserted = TemplateLineData::InsertLine(typeCode, line, CurrentUserName);
        if (!inserted) {
            // Nothing was written: the boxes keep what is typed, the types are read again.
            MsgBox(QStringLiteral("该合同类型已不存在"), vbInformation, kTitle);
            RefreshTypes();
            return;
        }
        line = *inserted;
        r = grid1_->Rows();
        grid1_->setRows(r + 1);
        grid1_->setTextMatrix(r, kSerial, QString::number(r));
        grid1_->setTextMatrix(r, kId, QString::number(line.id));
    } else {
        line.id = LineId(r);
        if (line.id == 0 || line.id != shown_.id) return;  // no line is shown
        // Only what the boxes changed is written, over the line as it was shown: a value
        // another changed meanwhile, or a line another deleted, is said, the typing stays
        // and the lines are read again.
        switch (TemplateLineData::UpdateLine(shown_, line, CurrentUserName)) {
        case Sql::Update::Gone:
            MsgBox(QStringLiteral("这条合同标的模板已不存在，未保存！"), vbInformation, kTitle);
            RefreshLines();
            return;
        case Sql::Update::ChangedMeanwhile:
            SayChangedMeanwhile(kTitle);
            RefreshLines();
            return;
        default: break;
        }
    }
    listed_.insert(line.id, line);
    grid1_->setTextMatrix(r, kName, line.name);
    grid1_->setTextMatrix(r, kUnit, line.unit);
    grid1_->setTextMatrix(r, kQuantity, Shown(line.quantity));
    grid1_->setTextMatrix(r, kPrice, Shown(line.price));
    grid1_->setTextMatrix(r, kAmount, Shown(line.amount));
    grid1_->setTextMatrix(r, kRemark, line.remark);
    if (adding) grid1_->setCol(0);
    MsgBox(adding ? QStringLiteral("新增合同标的模板已保存！") : QStringLiteral("修改合同标的模板已保存！"), vbInformation, kTitle);
    ShowLine(r);
}

// Deletes the line shown.
void frm合同类型对应标的模板设置::Command3_Click() {
    if (grid1_->Rows() <= 1) return;
    if (addMode_.On()) {
        MsgBox(QStringLiteral("当前在新增数据状态，不可做删除操作！"), vbInformation, kTitle);
        return;
    }
    const int r = grid1_->EditedRow();
    if (LineId(r) == 0 || LineId(r) != shown_.id) return;  // no line is shown
    if (MsgBox(QStringLiteral("您确定要删除标的【") + grid1_->TextMatrix(r, kName) + QStringLiteral("】吗？"),
               vbQuestion | vbYesNo, kTitle) != vbYes)
        return;
    // The line is deleted only while it is stored as the window read it. A line another
    // changed meanwhile is left and said, one deleted meanwhile elsewhere is said to be
    // gone; the lines are read again either way (the line shown found again as stored).
    // Lines that cannot be read again after the delete leave the list without the line
    // deleted.
    switch (TemplateLineData::DeleteLine(typeCode_, shown_)) {
    case Sql::Update::Gone:
        MsgBox(QStringLiteral("这条合同标的模板已不存在！"), vbInformation, kTitle);
        RefreshLines();
        return;
    case Sql::Update::ChangedMeanwhile:
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation, kTitle);
        RefreshLines();
        return;
    default: break;
    }
    QList<Line> lines;
    if (!GuardedAfterWrite(errorBox, QStringLiteral("删除标的成功！"), [&] { lines = TemplateLineData::LoadTemplateLines(typeCode_); })) {
        grid1_->RemoveItem(r);
        for (int i = grid1_->FixedRows(); i < grid1_->Rows(); ++i) grid1_->setTextMatrix(i, kSerial, QString::number(i));
        grid1_->setCol(0);
        ShowLine(grid1_->FixedRows());
        return;
    }
    MsgBox(QStringLiteral("删除标的成功！"), vbInformation, kTitle);
    ShowLines(lines);
}
