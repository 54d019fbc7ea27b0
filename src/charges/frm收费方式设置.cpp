#include "charges/frm收费方式设置.h"

#include "charges/PaymentMethodData.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "common/StatusBar.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>

REGISTER_SCREEN(frm收费方式设置, ScreenKind::Child);

namespace {
using PaymentMethodData::PaymentMethod;

constexpr int kIdCol = 6;
const QString kTitle = QStringLiteral("系统提示");
const QString kHelp = QStringLiteral(
    "收款方式是指业户在缴纳费时付款的形式，如现金、支票等方式，必须设置。对于像POS机，网络支付等方式收款，会产生手续费，"
    "如设置要收取手续费，请设施手续费为“有”并设置手续费对应科目，在收款凭证数据获取时，将会出现一项手续费的扣项。");

QString RateText(double v) { return QString::number(v, 'g', 15); }
}

frm收费方式设置::frm收费方式设置() {
    setWindowTitle(QStringLiteral("收款方式设置"));
    Build(this, {
        {"Frame1", Kind::Frame, "收款方式列表", {120, 120, 9360, 6840}},
        {"MSFlexGrid2", Kind::Grid, "", {120, 300, 9120, 3000}, {.parent = "Frame1"}},
        {"Label2", Kind::Label, "", {120, 3400, 9120, 900}, {.parent = "Frame1", .wordWrap = true}},
        {"Label1(0)", Kind::Label, "收款方式", {120, 4480, 1000, 255}, {.parent = "Frame1"}},
        {"Text1(0)", Kind::Text, "", {1140, 4440, 3000, 300}, {.parent = "Frame1", .maxLength = 50}},
        {"Check1", Kind::Check, "手续费", {4400, 4455, 1200, 270}, {.parent = "Frame1"}},
        {"Label1(1)", Kind::Label, "请输入", {120, 4930, 600, 255}, {.parent = "Frame1"}},
        {"Label1(2)", Kind::Label, "手续费费率", {720, 4930, 1000, 255}, {.parent = "Frame1"}},
        {"Text1(1)", Kind::Text, "", {1740, 4890, 1500, 300}, {.parent = "Frame1"}},
        {"Label1(3)", Kind::Label, "对应科目", {3500, 4930, 900, 255}, {.parent = "Frame1"}},
        {"Text1(2)", Kind::Text, "", {4420, 4890, 4820, 300}, {.parent = "Frame1"}},
        {"Command4", Kind::Button, "…", {8960, 4905, 255, 270}, {.parent = "Frame1"}},
        {"Label1(4)", Kind::Label, "备    注", {120, 5380, 1000, 255}, {.parent = "Frame1"}},
        {"Text1(3)", Kind::Text, "", {1140, 5340, 8100, 300}, {.parent = "Frame1", .maxLength = 200}},
        {"Command1", Kind::Button, "新增", {4660, 6180, 1300, 400}, {.parent = "Frame1"}},
        {"Command2", Kind::Button, "确定", {6300, 6180, 1300, 400}, {.parent = "Frame1"}},
        {"Command3", Kind::Button, "删除", {7940, 6180, 1300, 400}, {.parent = "Frame1"}},
        {"TreeView1", Kind::Tree, "", {4420, 300, 4820, 4560}, {.parent = "Frame1", .hidden = true}},
        {"StatusBar1", Kind::StatusBar, "", {0, 7080, 9600, 315}, {.panels = 4}},
    });
    SetClientSize(this, 9600, 7395);

    grid_ = Find<FlexGrid>("MSFlexGrid2");
    TreeView1 = Find<TreeView>("TreeView1");
    for (int i = 0; i < 4; ++i) Text1[i] = Find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
    for (int i = 0; i < 5; ++i) Label1[i] = Find<QLabel>(QStringLiteral("Label1(%1)").arg(i));
    Check1 = Find<QCheckBox>("Check1");
    Command2 = Find<QPushButton>("Command2");
    Command3 = Find<QPushButton>("Command3");
    Command4 = Find<QPushButton>("Command4");
    StatusBar1 = Find<PanelStatusBar>("StatusBar1");
    Find<QLabel>("Label2")->setText(kHelp);

    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->SetHeaders({"序", "收款方式", "手续费", "手续费费率", "手续费对应科目", "备注", ""},
                      {500, 1800, 800, 1200, 2800, 2000, 0});
    const int align[] = {flexAlignCenterCenter, flexAlignLeftCenter, flexAlignCenterCenter, flexAlignRightCenter,
                         flexAlignLeftCenter, flexAlignLeftCenter, flexAlignLeftCenter};
    for (int c = 0; c <= kIdCol; ++c) grid_->setColAlignment(c, align[c]);

    errorBox = {ErrorStyle::Labelled, kTitle, vbInformation};
    // Saving and deleting report a database error as number and text, no icon.
    const ErrorBox writeBox{ErrorStyle::NumberAndText, QString(), vbOKOnly};
    // While something is typed for a payment method, new or shown, the keys in the list
    // stay on it: none is shown under the typed one, and the save stores it. With nothing
    // typed the keys show the payment methods as clicks do, also in add mode.
    addMode_.Bind(this, {.captions = {{"Command1", "新增", "取消"}}, .lists = {"MSFlexGrid2"}});
    EditedRecord* record = EditedRecord::Of(grid_);
    record->Watch(this, {"Text1(0)", "Check1", "Text1(1)", "Text1(2)", "Text1(3)"});
    // Until a payment method is shown (or a new one begun) the editor holds no record's
    // values.
    record->ShowNone();
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    ApplyFeeState();

    // The payment method chosen in the list (a click with any button, its row read again
    // when it is the one shown, or a key) is shown in the editor; while something is typed
    // the list asks first.
    grid_->SetFollower([this](int r) {
        Guard([&] {
            addMode_.Set(false);
            TreeView1->hide();
            ShowRow(r);
        });
    });
    // A press on the list while it lists nothing ends add mode, empties the editor and
    // hides the subject tree: nothing is left to save or delete (asked first while
    // something is typed).
    EditedRecord::Of(grid_)->SetPressOnNoLine([this] { Guard([&] { ShowCurrentRow(); }); }, true);
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    ::OnClick(Command2, writeBox, [this] { SFFS_Edit(); });
    ::OnClick(Command3, writeBox, [this] { SFFS_Del(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(TreeView1, &TreeView::NodeClick, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
}

void frm收费方式设置::Form_Load() {
    CentreForm(this);
    StatusBar1->SetPanelText(1, QStringLiteral("部门"));
    StatusBar1->SetPanelText(2, QLatin1Char(' ') + CurrentDeptName);
    StatusBar1->SetPanelText(3, QStringLiteral("岗位"));
    StatusBar1->SetPanelText(4, QLatin1Char(' ') + CurrentPostName);
    for (int c = 0; c <= kIdCol; ++c) grid_->setFixedAlignment(c, flexAlignCenterCenter);
    grid_->setColWidth(kIdCol, 0);
    grid_->setRows(1);
    // The list is read before the window shows: when it cannot be read the window does not
    // open (one box says why).
    LoadList();
    TreeView1->hide();
    // The administrator back from another window finds the open subject tree as stored now.
    OnReturn([this] {
        if (TreeView1->isVisible()) 会计科目刷新();
    });
}

// A subject whose parent is missing stands at the top level, so that it can still be
// chosen.
// Read again, the tree is made anew only when the subjects differ from those it shows,
// keeping the nodes the user opened and the one selected on the subjects still there.
void frm收费方式设置::会计科目刷新() {
    const QList<SubjectTree::Subject> rows = SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
    if (subjectsShown_ && rows == *subjectsShown_) return;
    SubjectTree::Rebuild(TreeView1, rows, {.deferChildren = true});
    subjectsShown_ = rows;
}

void frm收费方式设置::LoadList() {
    const QList<PaymentMethod> methods = PaymentMethodData::LoadPaymentMethods();
    grid_->setRedraw(false);
    grid_->setRows(1);
    grid_->setRows(int(methods.size()) + 1);
    listed_.clear();
    for (int i = 0; i < methods.size(); ++i) {
        const PaymentMethod& m = methods[i];
        listed_.insert(m.id, m);
        const int r = i + 1;
        // The fee subject as the tree shows it.
        const bool subject = !m.subject.isEmpty() && m.subjectName;
        grid_->setTextMatrix(r, 0, QString::number(r));
        grid_->setTextMatrix(r, 1, m.name);
        grid_->setTextMatrix(r, 2, m.fee ? QStringLiteral("有") : QString());
        grid_->setTextMatrix(r, 3, m.rate ? RateText(*m.rate) : QString());
        grid_->setTextMatrix(r, 4, subject ? SubjectTree::NodeText(m.subject, *m.subjectName) : QString());
        grid_->setTextMatrix(r, 5, m.remark.value_or(QString()));
        grid_->setTextMatrix(r, kIdCol, QString::number(m.id));
    }
    if (grid_->Rows() > 1) grid_->setRow(grid_->Rows() - 1);
    grid_->setRedraw(true);
}

void frm收费方式设置::ApplyFeeState() {
    const bool on = Check1->isChecked();
    for (int i = 1; i <= 3; ++i) Label1[i]->setEnabled(on);
    Text1[1]->setReadOnly(!on);
    Text1[2]->setReadOnly(!on);
    Command4->setEnabled(on);
}

void frm收费方式设置::Check1_Click() { ApplyFeeState(); }

void frm收费方式设置::Command1_Click() {
    if (!addMode_.On()) {
        // "新增" empties the editor: changes typed to the payment method shown are asked for.
        if (!EditedRecord::Of(grid_)->MayDrop()) return;
        addMode_.Set(true);
        grid_->ClearEditedRow();
        Text1[0]->setReadOnly(false);
        for (QLineEdit* box : Text1) box->clear();
        Command3->setEnabled(false);
        Command2->setEnabled(true);
        Check1->setChecked(false);
        ApplyFeeState();
    } else {
        // The editor shows the payment method the list marks again; with none marked it is
        // emptied and nothing can be saved.
        TreeView1->hide();
        addMode_.Cancel();
        if (!EditedRecord::Of(grid_)->Shown().isValid()) {
            shownId_ = 0;
            Command3->setEnabled(false);
            Command2->setEnabled(false);
        }
    }
}

void frm收费方式设置::Command4_Click() {
    // Each opening shows the subjects as stored then (read first: when that fails the tree
    // stays closed), the subject in the box chosen in it while it is still there.
    if (!TreeView1->isVisible()) {
        if (!Guard([this] { 会计科目刷新(); })) return;
        const QString code = CodeOf(Text1[2]->text());
        if (!code.isEmpty())
            if (QTreeWidgetItem* node = TreeView1->Node(SubjectTree::Key(code))) TreeView1->SelectNode(node);
    }
    TreeView1->setVisible(!TreeView1->isVisible());
    TreeView1->raise();
}

void frm收费方式设置::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // The subject picked is typed into the payment method, as the administrator's own
    // typing is (the subject shown picked again is not).
    EditedRecord::Of(grid_)->UserChanges(Text1[2], [&] { Text1[2]->setText(node->text(0)); });
    TreeView1->hide();
}

void frm收费方式设置::ShowCurrentRow() {
    addMode_.Set(false);
    TreeView1->hide();
    if (grid_->Rows() <= 1) {
        // Nothing listed: nothing to save or delete, and the editor holds nothing of a
        // payment method dropped (a new one being typed).
        ClearEditor();
        return;
    }
    ShowRow(grid_->Row());
}

void frm收费方式设置::ShowRow(int r) {
    shownId_ = grid_->TextMatrix(r, kIdCol).toLongLong();
    Text1[0]->setReadOnly(true);
    Text1[0]->setText(grid_->TextMatrix(r, 1));
    Check1->setChecked(!grid_->TextMatrix(r, 2).isEmpty());
    ApplyFeeState();
    Text1[1]->setText(grid_->TextMatrix(r, 3));
    Text1[2]->setText(grid_->TextMatrix(r, 4));
    Text1[3]->setText(grid_->TextMatrix(r, 5));
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    read_ = listed_.value(shownId_);
    for (int i = 0; i < 4; ++i) shownBoxes_[i] = Text1[i]->text();
    grid_->SetEditedRow(r);
    const QAbstractItemModel* m = grid_->model();
    grid_->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, kIdCol)), QItemSelectionModel::ClearAndSelect);
}

int frm收费方式设置::RowOf(qint64 id) const {
    const QString key = QString::number(id);
    for (int r = 1; r < grid_->Rows(); ++r)
        if (grid_->TextMatrix(r, kIdCol) == key) return r;
    return 0;
}

void frm收费方式设置::ClearEditor() {
    shownId_ = 0;
    EditedRecord::Of(grid_)->ShowNone();
    Text1[0]->setReadOnly(false);
    for (QLineEdit* box : Text1) box->clear();
    Check1->setChecked(false);
    ApplyFeeState();
    Command2->setEnabled(false);
    Command3->setEnabled(false);
}

void frm收费方式设置::ReadListAgain() {
    const qint64 shown = shownId_;
    LoadList();
    if (const int r = shown ? RowOf(shown) : 0) {
        grid_->MoveEditedRow(r);
        const QAbstractItemModel* m = grid_->model();
        grid_->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, kIdCol)), QItemSelectionModel::ClearAndSelect);
        return;
    }
    // No stored payment method stands behind the editor any more (or none did, in add
    // mode): the boxes keep what is typed; with nothing typed they are emptied, as after
    // a delete.
    if (addMode_.On()) return;
    if (!EditedRecord::Of(grid_)->IsTyped()) return ClearEditor();
    grid_->ClearEditedRow();
    grid_->selectionModel()->clearSelection();
    shownId_ = 0;
    Command2->setEnabled(false);
    Command3->setEnabled(false);
}

void frm收费方式设置::SFFS_Edit() {
    const QString name = Text1[0]->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入收款方式"));
        return;
    }
    const bool adding = addMode_.On();
    if (!adding && shownId_ == 0) return;
    // The name is checked against the payment methods stored when it is added (compared
    // as typed, blanks included), not against the list, which may be older.
    const auto nameTaken = [&] {
        MsgBox(QStringLiteral("“") + name + QStringLiteral("”收款方式已经设置"));
        ReadListAgain();
    };
    // The fee's subject ended or deleted by another meanwhile: nothing written, what is
    // typed stays, and an open subject tree is read again.
    const auto subjectGone = [&] {
        MsgBox(QStringLiteral("对应科目【") + Text1[2]->text() + QStringLiteral("】已不存在！"), vbInformation, kTitle);
        if (TreeView1->isVisible()) 会计科目刷新();
        ReadListAgain();
    };
    PaymentMethodData::Fee fee;
    fee.charged = Check1->isChecked();
    if (fee.charged) {
        if (Text1[1]->text().isEmpty() || Text1[2]->text().isEmpty()) {
            MsgBox(QStringLiteral("请输入费率和对应科目"));
            return;
        }
        bool ok = false;
        fee.rate = QLocale::c().toDouble(Text1[1]->text().trimmed(), &ok);
        if (!ok || !std::isfinite(fee.rate)) {
            MsgBox(QStringLiteral("手续费费率只能输入数字"));
            Text1[1]->setFocus();
            return;
        }
        fee.subject = CodeOf(Text1[2]->text());
    }
    QString remark = Text1[3]->text();
    if (!adding) {
        // A box left as it was shown keeps the value read: only what the user changed is
        // written, over the payment method as the window read it.
        if (fee.charged && Text1[1]->text() == shownBoxes_[1] && read_.rate) fee.rate = *read_.rate;
        if (fee.charged && Text1[2]->text() == shownBoxes_[2]) fee.subject = read_.subject;
        if (remark == shownBoxes_[3]) remark = read_.remark.value_or(QString());
    }

    qint64 id = shownId_;
    // The row of the payment method as written, until the list is read again.
    const auto showWritten = [&](int r) {
        grid_->setTextMatrix(r, 1, name);
        grid_->setTextMatrix(r, 2, fee.charged ? QStringLiteral("有") : QString());
        grid_->setTextMatrix(r, 3, fee.charged ? RateText(fee.rate) : QString());
        grid_->setTextMatrix(r, 4, fee.charged ? Text1[2]->text() : QString());
        grid_->setTextMatrix(r, 5, Text1[3]->text());
        grid_->setTextMatrix(r, kIdCol, QString::number(id));
    };
    QString saved;
    if (adding) {
        id = PaymentMethodData::AddPaymentMethod(name, fee, remark);
        if (id == 0) return nameTaken();
        if (id == PaymentMethodData::kSubjectGone) return subjectGone();
        const int r = grid_->Rows();
        grid_->setRows(r + 1);
        grid_->setTextMatrix(r, 0, QString::number(r));
        showWritten(r);
        saved = QStringLiteral("新增成功");
    } else {
        PaymentMethod read = read_;
        read.id = id;
        switch (PaymentMethodData::UpdatePaymentMethod(read, fee, remark)) {
        case PaymentMethodData::SaveResult::NotFound:
            // Deleted meanwhile: nothing is written, what is typed stays, and the list
            // shows the payment methods as they are stored now.
            MsgBox(QStringLiteral("该收款方式已不存在"), vbInformation, kTitle);
            ReadListAgain();
            return;
        case PaymentMethodData::SaveResult::ChangedMeanwhile:
            SayChangedMeanwhile(kTitle);
            ReadListAgain();
            return;
        case PaymentMethodData::SaveResult::SubjectGone: return subjectGone();
        case PaymentMethodData::SaveResult::Saved: break;
        }
        if (const int r = RowOf(id)) showWritten(r);
        saved = QStringLiteral("修改成功");
    }
    // What is stored from now on, also when the list cannot be read again.
    PaymentMethod written = listed_.value(id);
    written.id = id;
    written.name = name;
    written.fee = fee.charged;
    written.rate = fee.charged ? std::optional<double>(fee.rate) : std::nullopt;
    written.subject = fee.charged ? fee.subject : QString();
    if (adding) written.remark = remark.isEmpty() ? std::nullopt : std::optional<QString>(remark);
    else if (remark != read_.remark.value_or(QString())) written.remark = remark;
    listed_.insert(id, written);
    if (GuardedAfterWrite(errorBox, saved, [this] { LoadList(); })) MsgBox(saved, vbInformation, kTitle);
    // The saved payment method becomes the current row, shown in edit mode.
    if (const int r = RowOf(id)) {
        grid_->setRow(r);
        ShowCurrentRow();
    } else {
        addMode_.Set(false);
        ClearEditor();
    }
}

void frm收费方式设置::SFFS_Del() {
    if (shownId_ == 0) return;
    if (MsgBox(QStringLiteral("确定要删除") + Text1[0]->text(), vbYesNo) != vbYes) return;
    const qint64 id = shownId_;
    // The payment method shown, as the window read it: one another changed meanwhile is
    // not deleted.
    PaymentMethod read = read_;
    read.id = id;
    const Sql::Update deleted = PaymentMethodData::DeletePaymentMethod(read);
    if (deleted == Sql::Update::ChangedMeanwhile) {
        // Nothing deleted: said, and the list read again; with nothing typed the payment
        // method is shown as stored now, so that a second 删除 acts on what is shown.
        MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation, kTitle);
        ReadListAgain();
        if (const int r = RowOf(id); r > 0 && !EditedRecord::Of(grid_)->IsTyped()) ShowRow(r);
        return;
    }
    // Gone: its row leaves the list, and the editor no longer shows a listed payment
    // method (nothing to save or delete); then the list is read again.
    if (const int r = RowOf(id)) {
        grid_->RemoveItem(r);
        for (int i = r; i < grid_->Rows(); ++i) grid_->setTextMatrix(i, 0, QString::number(i));
    }
    ClearEditor();
    const QString said = deleted == Sql::Update::Saved ? QStringLiteral("删除成功!") : QStringLiteral("该收款方式已不存在");
    if (GuardedAfterWrite(errorBox, said, [this] { LoadList(); })) MsgBox(said, vbInformation, kTitle);
}
