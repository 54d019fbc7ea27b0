// The copy panel of the systems tab: a new budget system made from the selected one,
// with its detail items, their formulas and its plan approval route. The panel lies
// over the system list and blocks nothing while it shows.
#include "budget/Frm预算计划体系设置.h"

#include "budget/BudgetCopyData.h"
#include "budget/BudgetHelpers.h"
#include "common/FlexGrid.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Columns of the system list that a copy fills.
enum SystemCol { kNo = 0, kCode, kName, kPlanWord, kCategory, kBudgetType, kControl, kStart, kEnd, kNote };

QString T1(int i) { return QStringLiteral("Text1(%1)").arg(i); }
}

QList<ControlSpec> Frm预算计划体系设置::CopyPanelControls() {
    const ControlOptions inFrame{.parent = "Frame10"};
    return {
        {"Frame10", Kind::Frame, "选择", {2400, 900, 7200, 1900}, {.parent = "Frame1", .hidden = true}},
        {"", Kind::Label, "体系编号", {200, 340, 900, 255}, inFrame},
        {"Text1(7)", Kind::Text, "", {1100, 300, 2300, 300}, inFrame},
        {"", Kind::Label, "体系名称", {3700, 340, 900, 255}, inFrame},
        {"Text1(6)", Kind::Text, "", {4600, 300, 2400, 300}, inFrame},
        {"", Kind::Label, "部门类别", {200, 800, 900, 255}, inFrame},
        {"Combo13", Kind::Combo, "", {1100, 760, 2300, 300}, {.parent = "Frame10", .editable = true}},
        {"", Kind::Label, "预算计划字", {3700, 800, 900, 255}, inFrame},
        {"Text1(8)", Kind::Text, "", {4600, 760, 2400, 300}, inFrame},
        {"", Kind::Label, "启用日期", {200, 1260, 900, 255}, inFrame},
        {"Text1(9)", Kind::Text, "", {1100, 1220, 2300, 300}, inFrame},
        {"Command17", Kind::Button, "确定", {4600, 1180, 1100, 400}, inFrame},
        {"Command18", Kind::Button, "取消", {5900, 1180, 1100, 400}, inFrame},
    };
}

void Frm预算计划体系设置::SetUpCopyPanel() {
    copyPanel_ = Find<QWidget>("Frame10");
    Find<QComboBox>("Combo13")->setInsertPolicy(QComboBox::NoInsert);
    // The copy reports its failures in a box titled with the program's name.
    const ErrorBox copyBox{ErrorStyle::Text, QString(), vbInformation};
    ::OnClick(Find<QPushButton>("Command16"), copyBox, [this] { Command16_Click(); });
    ::OnClick(Find<QPushButton>("Command17"), copyBox, [this] { Command17_Click(); });
    OnClick("Command18", [this] { copyPanel_->hide(); });
}

void Frm预算计划体系设置::Command16_Click() {
    if (selectedSystemId_ <= 0) return;
    copyPanel_->show();
    copyPanel_->raise();
    Find<QLineEdit>(T1(7))->setFocus();
}

bool Frm预算计划体系设置::CheckCopyInput() {
    auto refuse = [](const QString& text, const QString& title, QWidget* box) {
        if (!text.isEmpty()) MsgBox(text, vbInformation, title);
        box->setFocus();
        return false;
    };
    const QString app;  // the program's name
    const QString system = QStringLiteral("系统提示");
    auto* codeBox = Find<QLineEdit>(T1(7));
    const QString code = codeBox->text().trimmed();
    if (code.isEmpty()) return refuse(QStringLiteral("请输入体系编号！"), app, codeBox);
    const std::optional<bool> codeTaken = Data().IsExistByTYBH(code, 0);
    if (!codeTaken) return refuse(QString(), app, codeBox);  // the reason is shown already
    if (*codeTaken) return refuse(QStringLiteral("体系编号已存在，请重新输入！"), system, codeBox);
    auto* nameBox = Find<QLineEdit>(T1(6));
    const QString name = nameBox->text().trimmed();
    if (name.isEmpty()) return refuse(QStringLiteral("请输入体系名称！"), app, nameBox);
    const std::optional<bool> nameTaken = Data().IsExistByTYMC(name, 0);
    if (!nameTaken) return refuse(QString(), app, nameBox);
    if (*nameTaken) return refuse(QStringLiteral("体系名称已存在，请重新输入！"), system, nameBox);
    auto* planWordBox = Find<QLineEdit>(T1(8));
    if (planWordBox->text().trimmed().isEmpty()) return refuse(QStringLiteral("请输入预算计划字！"), app, planWordBox);
    auto* categoryBox = Find<QComboBox>("Combo13");
    if (categoryBox->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("请选择部门类别！"), app, categoryBox);
    auto* startBox = Find<QLineEdit>(T1(9));
    if (!ReadDate(startBox->text()).isValid()) return refuse(QStringLiteral("请输入日期格式！"), app, startBox);
    return true;
}

void Frm预算计划体系设置::Command17_Click() {
    if (selectedSystemId_ <= 0) return;
    Hourglass hourglass;
    if (!CheckCopyInput()) return;
    const QString category = Find<QComboBox>("Combo13")->currentText();
    const std::optional<QString> categoryCode = Data().GetNumByName(
        QStringLiteral("职能部门类别"), QStringLiteral("部门类别名称"), category, QStringLiteral("部门类别代号"));
    if (!categoryCode) return;

    BudgetCopyData::NewSystem in;
    in.code = Find<QLineEdit>(T1(7))->text().trimmed();
    in.name = Find<QLineEdit>(T1(6))->text().trimmed();
    in.planWord = Find<QLineEdit>(T1(8))->text().trimmed();
    in.categoryCode = *categoryCode;
    in.budgetType = budgetType_->currentText().trimmed();
    in.control = control_->currentText().trimmed();
    in.note = Find<QLineEdit>(T1(3))->text().trimmed();
    in.start = Find<QLineEdit>(T1(9))->text();
    const BudgetCopyData::Copied done = BudgetCopyData::CopySystem(selectedSystemId_, in);
    // Nothing was written: the panel keeps what was typed, and the list is read again to
    // show the systems as stored now.
    switch (done.result) {
    case BudgetCopyData::CopyResult::Copied: break;
    case BudgetCopyData::CopyResult::SourceGone: SystemGone(); return;
    case BudgetCopyData::CopyResult::CodeTaken:
        MsgBox(QStringLiteral("体系编号已存在，请重新输入！"), vbInformation, QStringLiteral("系统提示"));
        Check1_Click();
        Find<QLineEdit>(T1(7))->setFocus();
        return;
    case BudgetCopyData::CopyResult::NameTaken:
        MsgBox(QStringLiteral("体系名称已存在，请重新输入！"), vbInformation, QStringLiteral("系统提示"));
        Check1_Click();
        Find<QLineEdit>(T1(6))->setFocus();
        return;
    case BudgetCopyData::CopyResult::CategoryGone:
        MsgBox(QStringLiteral("所选部门类别已不存在，请重新选择！"), vbInformation, QStringLiteral("系统提示"));
        Check1_Click();
        Find<QWidget>("Combo13")->setFocus();
        return;
    }

    // Copied: only now does the screen change (a copy that failed leaves the panel
    // showing what was typed, ready to be tried again). The new system joins the end of
    // the list, not selected: the list's current row stays with the system the tabs show
    // (the new row is current only when the list does not show that one); the panel goes.
    systemsRead_.insert(done.id, {done.id, in.code, in.name, in.planWord, in.categoryCode, category.trimmed(),
                                  in.budgetType, in.control, in.start, QDate(), in.note, done.parallel, QString(),
                                  QString()});
    const int row = grid_->Rows();
    grid_->setRows(row + 1);
    const QString cells[] = {QString::number(row - grid_->FixedRows() + 1), in.code, in.name, in.planWord,
                             category.trimmed(), in.budgetType, in.control, in.start, QString(), in.note};
    for (int c = kNo; c <= kNote; ++c) grid_->setTextMatrix(row, c, cells[c]);
    grid_->setTextMatrix(row, grid_->Cols() - 2, done.parallel ? QStringLiteral("1") : QStringLiteral("0"));
    grid_->setTextMatrix(row, grid_->Cols() - 1, QString::number(done.id));
    if (grid_->EditedRow() < 0) grid_->setRow(row);
    GrowColumns(grid_, row, row, kNo, kEnd);
    copyPanel_->hide();
}
