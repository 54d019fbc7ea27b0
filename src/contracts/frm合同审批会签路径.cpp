#include "contracts/frm合同审批会签路径.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/KeyedDialog.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "contracts/ContractRouteData.h"
#include "contracts/TypedRows.h"
#include "documents/frm用印设置.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

REGISTER_SCREEN(frm合同审批会签路径, ScreenKind::Separate);

namespace {
enum Col {
    kSerial = 0, kNumber = 1, kName = 2, kSingle = 3, kSupervisor = 4, kNote = 5,
    kSave = 6, kEnd = 7, kCovered = 8, kSteps = 9, kSeal = 10, kDocument = 11, kId = 12,
};
const QString kPlaceholder = QStringLiteral("<保存时自动生成>");
const QString kSetUp = QStringLiteral("设置");
const QString kNone = QStringLiteral("无");
const QString kRouteGone = QStringLiteral("该审批（会签）路径已不存在");
const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kTeal(13, 142, 139), kCyan(0, 255, 255);

// The picture that marks a set seal or document: a green tick.
QPixmap SetPicture() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return pm;
}
}

frm合同审批会签路径::frm合同审批会签路径() {
    setWindowTitle(QStringLiteral("合同审批（会签）路径设置"));
    Build(this, {
        {"Label1", Kind::Label, "", {120, 120, 11000, 360}, {.bold = true, .styleSheet = "color: #800000;"}},
        {"Check1", Kind::Check, "查看已终止的路径", {120, 540, 2400, 300}},
        {"Image1", Kind::Picture, "", {11700, 570, 240, 240}},
        {"Label3", Kind::Label, "已设置", {12000, 570, 900, 255}},
        {"Image2", Kind::Picture, "", {12900, 570, 240, 240}, {.hidden = true}},
        {"MSFlexGrid1", Kind::Grid, "", {120, 900, 14160, 5400}},
        {"Text1", Kind::Text, "", {0, 0, 1000, 255}, {.hidden = true}},
        {"Picture1", Kind::Panel, "", {0, 0, 5400, 4500}, {.hidden = true, .border = true}},
        {"Label2", Kind::Label, "对应行政文件名称设置", {120, 120, 4000, 300}, {.parent = "Picture1", .bold = true}},
        {"Image3", Kind::Button, "", {5010, 90, 285, 285}, {.parent = "Picture1"}},
        {"List1", Kind::List, "", {120, 480, 5160, 3300}, {.parent = "Picture1"}},
        {"Command2", Kind::Button, "确定", {2700, 3930, 1200, 375}, {.parent = "Picture1"}},
        {"Command1", Kind::Button, "取消", {4080, 3930, 1200, 375}, {.parent = "Picture1"}},
    });
    SetClientSize(this, 14400, 6420);

    title_ = Find<QLabel>("Label1");
    check1_ = Find<QCheckBox>("Check1");
    grid_ = Find<FlexGrid>("MSFlexGrid1");
    text1_ = Find<QLineEdit>("Text1");
    picture1_ = Find<QFrame>("Picture1");
    list1_ = Find<QListWidget>("List1");
    setPicture_ = SetPicture();
    Find<QLabel>("Image1")->setPixmap(setPicture_);
    auto* close = Find<QPushButton>("Image3");
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setFlat(true);
    text1_->setFont(grid_->font());
    text1_->installEventFilter(this);
    // What is typed into the cells of a row stays until that row is saved: the routes
    // read again (the sheet activated again, a dialog of the sheet closed, "查看已终止的
    // 路径" clicked) keep the typed rows as they were typed.
    typed_ = new TypedRows(grid_, kId, {kNumber, kName, kSingle, kSupervisor, kNote});
    typed_->Watch(text1_);

    // Each header is followed by blanks that set the column's starting width.
    const QList<std::pair<QString, int>> headers = {
        {QStringLiteral("序"), 1}, {QStringLiteral("编号"), 24}, {QStringLiteral("审批（会签）路径名称"), 21},
        {QStringLiteral("单级"), 1}, {QStringLiteral("主管审批"), 0}, {QStringLiteral("相关说明"), 38},
        {QStringLiteral("保存"), 1}, {QStringLiteral("终止"), 1}, {QStringLiteral("覆盖范围"), 0},
        {QStringLiteral("路径详细"), 0}, {QStringLiteral("用印设置"), 0}, {QStringLiteral("文件名称"), 0}, {QString(), 0},
    };
    QStringList texts;
    QList<int> widths;
    const QFontMetrics fm(grid_->font());
    for (const auto& [text, blanks] : headers) {
        texts << text;
        widths << PxToTwips(fm.horizontalAdvance(text + QString(blanks, QLatin1Char(' ')))) + 90;
    }
    widths.last() = 0;
    grid_->SetHeaders(texts, widths);
    for (int c : {kSerial, kNumber, kName, kNote}) grid_->setColAlignment(c, flexAlignLeftCenter);
    for (int c = kSingle; c <= kDocument; ++c)
        if (c != kNote) grid_->setColAlignment(c, flexAlignCenterCenter);

    errorBox = {ErrorStyle::Text, QString(), vbInformation};
    OnClick("Check1", [this] { Check1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command1", [this] { CloseDocumentPanel(); });
    OnClick("Image3", [this] { CloseDocumentPanel(); });
    // A click on a fixed cell only closes the editor: the current cell stays where
    // it was and its action is not run a second time.
    OnEvent(grid_, &FlexGrid::Click, errorBox, [this] {
        if (grid_->MouseRow() < grid_->FixedRows() || grid_->MouseCol() < grid_->FixedCols()) {
            text1_->setVisible(false);
            return;
        }
        MSFlexGrid1_Click();
    });
    // The editor belongs to the cell it is laid over: what is typed goes into that cell,
    // and nowhere once the grid has put the editor away (scrolled, or its current cell
    // moved off it). The keys then go to the grid.
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const FlexGrid::Cell at = grid_->PlacedCell(text1_);
        if (!placingEditor_ && at.IsValid()) grid_->setTextMatrix(at.row, at.col, text);
    });
    setTabOrder(text1_, grid_);
}

void frm合同审批会签路径::Form_Load() {
    for (int c = 0; c < grid_->Cols(); ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setRows(2);
    grid_->setColWidth(kId, 0);
    // Coming back to the sheet from another window reads the routes again.
    OnReturn([this] { 刷新路径(); });
}

// The key is set by the opener after the load: the routes are read before the sheet
// shows, and routes that cannot be read keep it closed.
void frm合同审批会签路径::Form_Open() { 刷新路径(); }

QString frm合同审批会签路径::TypeCode() const { return KeyedDialog::TagOf(title_); }

qint64 frm合同审批会签路径::RowId(int r) const { return grid_->TextMatrix(r, kId).toLongLong(); }

// The kinds in use, as read at the panel's opening.
void frm合同审批会签路径::ShowDocumentKinds(const QList<ContractRouteData::DocumentKind>& kinds) {
    list1_->clear();
    list1_->addItem(kNone);
    for (const ContractRouteData::DocumentKind& k : kinds) list1_->addItem(k.code + QLatin1Char(' ') + k.name);
    list1_->setCurrentRow(0);
}

void frm合同审批会签路径::PaintSetupCell(int r, int c) {
    grid_->setTextMatrix(r, c, kSetUp);
    grid_->setCellForeColor(r, c, kTeal);
    grid_->setCellBackColor(r, c, kCyan);
}

// A route terminated while the routes could not be read again: "恢复" alone.
void frm合同审批会签路径::PaintEnded(int r) {
    for (int c : {kSave, kCovered, kSteps, kSeal, kDocument}) {
        grid_->setTextMatrix(r, c, QString());
        grid_->setCellBackColor(r, c, QColor());
        grid_->setCellPicture(r, c, QPixmap());
    }
    grid_->setTextMatrix(r, kEnd, QStringLiteral("恢复"));
}

void frm合同审批会签路径::PaintActiveCells(int r) {
    grid_->setTextMatrix(r, kSave, QStringLiteral("保存"));
    grid_->setCellForeColor(r, kSave, kBlue);
    grid_->setTextMatrix(r, kEnd, QStringLiteral("终止"));
    grid_->setCellForeColor(r, kEnd, kRed);
    PaintSetupCell(r, kCovered);
    PaintSetupCell(r, kSteps);
}

void frm合同审批会签路径::AppendTemplateRow() {
    grid_->setRows(grid_->Rows() + 1);
    const int r = grid_->Rows() - 1;
    grid_->setTextMatrix(r, kNumber, kPlaceholder);
    grid_->setCellForeColor(r, kNumber, kBlue);
    grid_->setTextMatrix(r, kSingle, QStringLiteral("否"));
    grid_->setTextMatrix(r, kSupervisor, QStringLiteral("不"));
    grid_->setTextMatrix(r, kSave, QStringLiteral("保存"));
    grid_->setCellForeColor(r, kSave, kBlue);
}

void frm合同审批会签路径::刷新路径() { ShowRoutes(ContractRouteData::LoadRoutes(TypeCode(), check1_->isChecked())); }

// The routes read with or without the ended ones; routes that cannot be read leave the
// sheet and the tick as they were.
void frm合同审批会签路径::Check1_Click() {
    const QList<ContractRouteData::Route> routes = ContractRouteData::LoadRoutes(TypeCode(), check1_->isChecked());
    // Ended routes leave the sheet: typing in one of them goes only when agreed.
    if (!check1_->isChecked() &&
        typed_->AnyStored([this](int r) { return grid_->TextMatrix(r, kEnd) == QStringLiteral("恢复"); }) &&
        !EditedRecord::Of(grid_)->MayDrop()) {
        check1_->setChecked(true);
        return;
    }
    ShowRoutes(routes);
}

// The routes read into the grid; the rows typed and not saved yet are put back as they
// were typed.
void frm合同审批会签路径::ShowRoutes(const QList<ContractRouteData::Route>& routes) {
    const QList<TypedRows::Row> typed = typed_->Take();
    // A route typed in keeps what it was typed over; the others are read anew.
    QHash<qint64, ContractRouteData::Route> read;
    for (const ContractRouteData::Route& route : routes) read.insert(route.id, route);
    for (const TypedRows::Row& row : typed)
        if (row.id != 0 && read_.contains(row.id) && read.contains(row.id)) read.insert(row.id, read_.value(row.id));
    read_ = read;
    text1_->setVisible(false);
    grid_->setRedraw(false);
    grid_->setRows(grid_->FixedRows());
    grid_->setRows(grid_->FixedRows() + int(routes.size()));
    for (int i = 0; i < routes.size(); ++i) {
        const ContractRouteData::Route& route = routes[i];
        const int r = grid_->FixedRows() + i;
        grid_->setTextMatrix(r, kSerial, QString::number(r));
        grid_->setTextMatrix(r, kNumber, route.number);
        grid_->setTextMatrix(r, kName, route.name);
        grid_->setTextMatrix(r, kSingle, route.single ? QStringLiteral("是") : QStringLiteral("否"));
        grid_->setTextMatrix(r, kSupervisor, route.supervisor ? QStringLiteral("要") : QStringLiteral("不"));
        grid_->setTextMatrix(r, kNote, route.note);
        grid_->setTextMatrix(r, kId, QString::number(route.id));
        if (route.terminated) {
            grid_->setTextMatrix(r, kEnd, QStringLiteral("恢复"));
            grid_->setCellForeColor(r, kEnd, kRed);
            continue;
        }
        PaintActiveCells(r);
        PaintSetupCell(r, kSeal);
        PaintSetupCell(r, kDocument);
        grid_->setCellPicture(r, kSeal, route.hasSeal ? setPicture_ : QPixmap());
        grid_->setCellPicture(r, kDocument, route.hasDocument ? setPicture_ : QPixmap());
    }
    AppendTemplateRow();
    typed_->PutBack(typed);
    grid_->setRedraw(true);
    grid_->setRow(grid_->Rows() - 1);
}

void frm合同审批会签路径::MSFlexGrid1_Click() {
    text1_->setVisible(false);
    const int r = grid_->Row(), c = grid_->Col();
    if (r < grid_->FixedRows()) return;
    const QString cell = grid_->TextMatrix(r, c);
    if (c > kNote) {
        if (cell.isEmpty()) return;
        switch (c) {
        case kSave: SaveRow(); break;
        case kEnd: TerminateOrRestore(); break;
        case kCovered: OpenCoveredDepartments(); break;
        case kSteps: OpenRouteSteps(); break;
        case kSeal: OpenSeal(); break;
        case kDocument: OpenDocumentPanel(); break;
        default: break;
        }
        return;
    }
    if (c == kNumber) {
        if (RowId(r) != 0) return;  // the number of a saved route stays as it is
        OpenEditor(cell == kPlaceholder ? QString() : cell);
        return;
    }
    if (c >= kName) OpenEditor(cell);
}

// The editor lies over the current cell with the given text; opening it does not
// change the cell (the placeholder stays until something is typed).
void frm合同审批会签路径::OpenEditor(const QString& text) {
    const int c = grid_->Col();
    placingEditor_ = true;
    text1_->setText(text);
    placingEditor_ = false;
    text1_->setReadOnly(c == kSingle || c == kSupervisor);
    grid_->PlaceOnCell(text1_, grid_->Row(), c);
    text1_->selectAll();
    text1_->setFocus();
}

// Moves the editor to another cell of its row through the click dispatcher, which
// does not open it on the number of a saved route.
void frm合同审批会签路径::MoveEditor(int row, int col) {
    grid_->setRow(row);
    grid_->setCol(col);
    Guard([this] { MSFlexGrid1_Click(); });
}

// The keys work on the cell the editor is laid over; once the grid has put it away,
// they move nothing and turn no cell.
bool frm合同审批会签路径::Text1_KeyDown(int key, Qt::KeyboardModifiers mods) {
    const FlexGrid::Cell at = grid_->PlacedCell(text1_);
    if (!at.IsValid()) return false;
    const int c = at.col;
    const bool shift = mods & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (c < kNote) MoveEditor(at.row, c + 1);
        return true;
    case Qt::Key_Right:
        if (c < kNote && (shift || text1_->cursorPosition() == text1_->text().size())) {
            MoveEditor(at.row, c + 1);
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (c > kNumber && (shift || text1_->cursorPosition() == 0)) {
            MoveEditor(at.row, c - 1);
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (c == kSingle || c == kSupervisor)
            typed_->UserChanges(at.row, [&] {
                if (c == kSingle) text1_->setText(text1_->text() == QStringLiteral("是") ? QStringLiteral("否") : QStringLiteral("是"));
                else text1_->setText(text1_->text() == QStringLiteral("要") ? QStringLiteral("不") : QStringLiteral("要"));
            });
        return true;
    default:
        return false;
    }
}

bool frm合同审批会签路径::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Text1_KeyDown(key->key(), key->modifiers())) return true;
    }
    return Form::eventFilter(watched, event);
}

// A refused new route: the message, then the editor reopens on the offending cell.
void frm合同审批会签路径::RefuseAt(const QString& message, int col) {
    MsgBox(message);
    grid_->setCol(col);
    MSFlexGrid1_Click();
}

qint64 frm合同审批会签路径::新增路径() {
    const int r = grid_->Row();
    ContractRouteData::NewRoute route;
    route.typeCode = TypeCode();
    route.generate = grid_->TextMatrix(r, kNumber) == kPlaceholder;
    route.number = grid_->TextMatrix(r, kNumber);
    route.name = grid_->TextMatrix(r, kName);
    route.note = grid_->TextMatrix(r, kNote);
    route.single = grid_->TextMatrix(r, kSingle) == QStringLiteral("是");
    route.supervisor = grid_->TextMatrix(r, kSupervisor) == QStringLiteral("要");
    const ContractRouteData::Added added = ContractRouteData::AddRoute(route, CurrentUserNo);
    switch (added.result) {
    case ContractRouteData::AddResult::NameBlank:
        RefuseAt(QStringLiteral("路径名称为空，请输入新的路径名称"), kName);
        return 0;
    case ContractRouteData::AddResult::NumberBlank:
        RefuseAt(QStringLiteral("路径编号不能为空，请输入新的路径编号"), kNumber);
        return 0;
    case ContractRouteData::AddResult::NumberTaken:
        RefuseAt(QStringLiteral("您输入的路径编号“") + route.number + QStringLiteral("”数据库里已经存在，请输入新的路径编号"), kNumber);
        return 0;
    case ContractRouteData::AddResult::TypeGone:
        // Nothing was written; the row keeps what is typed.
        MsgBox(QStringLiteral("该合同类型已不存在"));
        刷新路径();
        return 0;
    case ContractRouteData::AddResult::Added:
        break;
    }
    grid_->setTextMatrix(r, kNumber, added.number);
    read_.insert(added.id, ContractRouteData::Route{added.id, added.number, route.name, route.note, route.single, route.supervisor});
    return added.id;
}

int frm合同审批会签路径::修改路径() {
    const int r = grid_->Row();
    const qint64 id = RowId(r);
    if (!read_.contains(id)) return 0;
    const QString name = grid_->TextMatrix(r, kName), note = grid_->TextMatrix(r, kNote);
    const bool single = grid_->TextMatrix(r, kSingle) == QStringLiteral("是");
    const bool supervisor = grid_->TextMatrix(r, kSupervisor) == QStringLiteral("要");
    // Only what was typed in the row is written, over the route as the user saw it.
    switch (ContractRouteData::ChangeRoute(read_.value(id), name, note, single, supervisor)) {
    case ContractRouteData::ChangeResult::NameBlank:
        MsgBox(QStringLiteral("请输入路径名称"));
        return 0;
    case ContractRouteData::ChangeResult::ChangedMeanwhile:
        // Nothing was written: the routes are read again, what is typed stays.
        SayChangedMeanwhile(QString());
        刷新路径();
        return 0;
    case ContractRouteData::ChangeResult::Gone:
        MsgBox(kRouteGone);
        刷新路径();
        return 0;
    case ContractRouteData::ChangeResult::Changed:
        break;
    }
    ContractRouteData::Route& saved = read_[id];
    saved.name = name.trimmed();
    saved.note = note.trimmed().isEmpty() ? QString() : note;
    saved.noteNull = note.trimmed().isEmpty();
    saved.single = single;
    saved.supervisor = supervisor;
    return 1;
}

void frm合同审批会签路径::SaveRow() {
    const int r = grid_->Row();
    if (RowId(r) != 0) {
        if (修改路径() != 0) typed_->Saved(r);
        return;
    }
    const qint64 id = 新增路径();
    if (id == 0) return;
    // The saved template row becomes a route row; a fresh template row follows it.
    typed_->Saved(r);
    grid_->setTextMatrix(r, kSerial, QString::number(r));
    grid_->setTextMatrix(r, kId, QString::number(id));
    grid_->setTextMatrix(r, kEnd, QStringLiteral("终止"));
    grid_->setCellForeColor(r, kEnd, kRed);
    for (int c : {kCovered, kSteps}) {
        grid_->setTextMatrix(r, c, kSetUp);
        grid_->setCellForeColor(r, c, kCyan);
    }
    AppendTemplateRow();
}

void frm合同审批会签路径::TerminateOrRestore() {
    const int r = grid_->Row();
    const qint64 id = RowId(r);
    if (id == 0) return;
    // Ended or restored only over the route as the user saw it: one another ended,
    // restored or deleted meanwhile is said and the routes are read again.
    const auto refused = [this](Sql::Update u) {
        if (u == Sql::Update::Gone) MsgBox(kRouteGone);
        else if (u == Sql::Update::ChangedMeanwhile) SayChangedMeanwhile(QString());
        else return false;
        刷新路径();
        return true;
    };
    if (!read_.contains(id)) return;
    if (grid_->TextMatrix(r, kEnd) == QStringLiteral("终止")) {
        if (MsgBox(QStringLiteral("确认终止这个审批（会签）路径？"), vbYesNo) != vbYes) return;
        if (refused(ContractRouteData::TerminateRoute(read_.value(id), CurrentUserNo))) return;
        read_[id].terminated = true;
        read_[id].ended = QDate::currentDate();
        // Routes that cannot be read again leave the route on show as terminated.
        if (!GuardedAfterWrite(errorBox, QStringLiteral("审批（会签）路径已终止。"), [this] { 刷新路径(); })) PaintEnded(r);
        return;
    }
    if (MsgBox(QStringLiteral("是否希望恢复这个审批（会签）路径？"), vbYesNo) != vbYes) return;
    if (refused(ContractRouteData::RestoreRoute(read_.value(id), CurrentUserNo))) return;
    read_[id].terminated = false;
    read_[id].ended = QDate();
    PaintActiveCells(r);
}

void frm合同审批会签路径::OpenCoveredDepartments() {
    const int r = grid_->Row();
    const QString number = grid_->TextMatrix(r, kNumber);
    const QString name = QStringLiteral("frm合同会签路径覆盖范围设置");
    QWidget* dialog = Screens::Load(name);
    if (!dialog) return;
    if (auto* title = ::Find<QLabel>(dialog, "Label1")) {
        title->setText(QStringLiteral("编辑“") + number + QLatin1Char(' ') + grid_->TextMatrix(r, kName) + QStringLiteral("”的部门"));
        KeyedDialog::SetTag(title, number);
    }
    // What the dialog changed is read again; a dialog that could not open changed nothing.
    if (Screens::ShowModal(name)) 刷新路径();
}

void frm合同审批会签路径::OpenRouteSteps() {
    const int r = grid_->Row();
    const QString number = grid_->TextMatrix(r, kNumber);
    const bool single = grid_->TextMatrix(r, kSingle) == QStringLiteral("是");
    const QString name = QStringLiteral("frm合同会签路径详细设置");
    QWidget* dialog = Screens::Load(name);
    if (!dialog) return;
    if (auto* title = ::Find<QLabel>(dialog, "Label1")) {
        title->setText(QStringLiteral("编辑“") + number + QLatin1Char(' ') + grid_->TextMatrix(r, kName) + QStringLiteral("”的详细路径"));
        KeyedDialog::SetTag(title, number);
    }
    if (auto* note = ::Find<QLabel>(dialog, "Label2")) {
        KeyedDialog::SetTag(note, single ? QStringLiteral("单级") : QStringLiteral("逐级"));
        note->setText(single ? QStringLiteral("【注】本路径为单级会签路径") : QStringLiteral("【注】本路径为逐级会签路径"));
    }
    if (Screens::ShowModal(name)) 刷新路径();
}

void frm合同审批会签路径::OpenSeal() {
    if (frm用印设置::OpenForRoute(grid_->TextMatrix(grid_->Row(), kNumber))) 刷新路径();
}

// The panel opens on the route of the current row once the kind linked to it is read.
void frm合同审批会签路径::OpenDocumentPanel() {
    const int r = grid_->Row();
    // The kinds are read at every opening: one another withdrew or added meanwhile shows so.
    const auto kinds = ContractRouteData::LoadDocumentKinds();
    const auto kind = ContractRouteData::RouteDocument(grid_->TextMatrix(r, kNumber));
    ShowDocumentKinds(kinds);
    documentRoute_ = RowId(r);
    documentRead_ = kind;
    grid_->setEnabled(false);
    picture1_->move((width() - picture1_->width()) / 2, (height() - picture1_->height()) / 2);
    picture1_->setVisible(true);
    picture1_->raise();
    ShowRouteDocument(kind);
}

// Selects the kind linked to the route: "无" when there is none, no entry when the
// linked kind is no longer listed.
void frm合同审批会签路径::ShowRouteDocument(const std::optional<ContractRouteData::DocumentKind>& kind) {
    if (!kind) {
        list1_->setCurrentRow(0);
        return;
    }
    const QList<QListWidgetItem*> found = list1_->findItems(kind->code + QLatin1Char(' ') + kind->name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        list1_->setCurrentItem(found.first());
        return;
    }
    list1_->setCurrentRow(-1);
    list1_->clearSelection();
}

void frm合同审批会签路径::Command2_Click() {
    QListWidgetItem* chosen = list1_->currentItem();
    if (chosen && chosen->isSelected()) {
        ContractRouteData::DocumentKind kind;
        if (chosen->text() != kNone) {
            const QString text = chosen->text();
            const int blank = text.indexOf(QLatin1Char(' '));
            kind.code = blank < 0 ? text : text.left(blank);
            kind.name = blank < 0 ? QString() : text.mid(blank + 1);
        }
        // The kind is linked to the route the panel was opened on, wherever the rows
        // have moved since, over the link the panel read: one another changed meanwhile,
        // or a route another deleted, is said and the routes are read again.
        const ContractRouteData::Link linked = ContractRouteData::LinkDocument(documentRoute_, documentRead_, kind);
        if (linked == ContractRouteData::Link::KindGone) {
            // Nothing written: the kinds are read again, the panel stays open on the route.
            MsgBox(QStringLiteral("该文件名称已不存在"));
            const auto kinds = ContractRouteData::LoadDocumentKinds();
            ShowDocumentKinds(kinds);
            ShowRouteDocument(documentRead_);
            return;
        }
        if (linked == ContractRouteData::Link::RouteGone || linked == ContractRouteData::Link::ChangedMeanwhile) {
            if (linked == ContractRouteData::Link::RouteGone) MsgBox(kRouteGone);
            else SayChangedMeanwhile(QString());
            CloseDocumentPanel();
            刷新路径();
            return;
        }
        if (!GuardedAfterWrite(errorBox, QStringLiteral("对应行政文件已保存。"), [this] { 刷新路径(); }))
            for (int r = grid_->FixedRows(); r < grid_->Rows(); ++r)
                if (RowId(r) == documentRoute_) grid_->setCellPicture(r, kDocument, kind.code.isEmpty() ? QPixmap() : setPicture_);
    }
    CloseDocumentPanel();
}

void frm合同审批会签路径::CloseDocumentPanel() {
    picture1_->setVisible(false);
    grid_->setEnabled(true);
}
