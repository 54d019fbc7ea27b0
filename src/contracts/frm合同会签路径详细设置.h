#pragma once
// The steps of one contract approval and countersign route: a position of a
// department each, with or without decision power, in a numbered order.
//
// Opened modally by the route sheet (KeyedDialog), which loads the dialog, sets
//   Label1: tag = the route's 路径编号, caption = "编辑“" + 路径编号 + " " + 路径名称 + "”的详细路径"
//   Label2: tag = "单级" or "逐级", caption = "【注】本路径为单级会签路径" or "【注】本路径为逐级会签路径"
// and shows it:
//
//     QWidget* d = Screens::Load("frm合同会签路径详细设置");
//     auto* title = Find<QLabel>(d, "Label1");
//     KeyedDialog::SetTag(title, routeNo);
//     title->setText("编辑“" + routeNo + " " + routeName + "”的详细路径");
//     auto* note = Find<QLabel>(d, "Label2");
//     KeyedDialog::SetTag(note, single ? "单级" : "逐级");
//     note->setText(single ? "【注】本路径为单级会签路径" : "【注】本路径为逐级会签路径");
//     Screens::ShowModal("frm合同会签路径详细设置");
//
// The dialog reads its key and lists the steps before it shows. A step-by-step route
// ("逐级") numbers its steps 1..n in list order and can be reordered with the arrows;
// a single-level route ("单级") numbers every step 0.
#include "common/AddMode.h"
#include "common/DeptPostTreeData.h"
#include "common/Screens.h"
#include "contracts/RouteStepData.h"

#include <QHash>

#include <QString>
#include <QStringList>

class DeptPostTree;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class TreeView;

class frm合同会签路径详细设置 : public Form {
public:
    frm合同会签路径详细设置();
    void Form_Load() override;
    void Form_Open() override;

private:
    // A department as the boxes show it: its code-name text and its positions.
    struct Department {
        QString text;
        QStringList positions;
    };
    static Department ReadDepartment(const QString& text);
    void SetDepartment(const Department& d);

    void LoadRouteSteps(bool again = false);
    // The departments the tree shows, as stored now.
    QList<DeptPostData::DepartmentEntry> ReadDepartments() const;
    void Command10_Click();
    void TreeView1_DblClick();
    void Command6_Click();
    void Command9_Click();
    void Command8_Click();
    void Command32_Click(int index);

    void ClearEditor();
    void EnterAddMode();
    // Shows the step of row r in the editor (ShowStep reads its department's positions,
    // then empties the editor; nothing is shown for a row that is not a step).
    void ShowStep(int r);
    void ShowRow(int r, const Department& d);
    void SelectRow(int r);
    void WidenColumns(int r);
    bool HasSteps() const;
    int StepCount() const;
    qint64 RowId(int r) const;
    int RowOf(qint64 id) const;
    // The step as the editor holds it.
    RouteStepData::Step EditorStep() const;

    FlexGrid* grid_ = nullptr;
    TreeView* tree_ = nullptr;
    DeptPostTree* depts_ = nullptr;
    QLineEdit* dept_ = nullptr;   // Text13
    QComboBox* post_ = nullptr;   // Combo5
    QCheckBox* decision_ = nullptr;  // Check2
    QLineEdit* number_ = nullptr; // Text14
    AddMode addMode_;
    QString key_;          // 路径编号
    bool single_ = false;  // a single-level route
    qint64 shownStep_ = 0;              // the step the editor shows (its row may be gone)
    RouteStepData::Step shownRead_;     // that step as the editor was filled from it
    QHash<qint64, int> storedNumber_;   // the number of each step listed, as stored
};
