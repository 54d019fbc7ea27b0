#pragma once
// Invoicing terminals per department: the department tree on the left; a click shows
// the department, its management office and its terminal row on the right, where the
// paper and e-invoice terminal codes and the department's organisation data at the
// e-invoice service are typed and saved. "开票终端表" lays the list of every row over
// the screen, with its export to a workbook.
#include "common/Screens.h"

#include <QString>

class DeptPostTree;
class FlexGrid;
class QLineEdit;
class QTreeWidgetItem;
class TreeView;

// (No Q_OBJECT: moc cannot read the class name; every connection is a lambda.)
class frm开票部门对应开票终端设置 : public Form {
public:
    frm开票部门对应开票终端设置();
    void Form_Load() override;

    // Grid columns of the list.
    enum Column { ColNo, ColDept, ColPaper, ColEInvoice, ColOrgCode, ColOrgName, ColBank, ColAddress, ColHidden, ColCount };

private:
    void LoadDepartments();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void ExportTerminalTable(const QString& chosenPath);
    void PlaceListPanel();
    void Highlight(QTreeWidgetItem* node);
    void RunNodeClickAgain();
    // Shows a check's message and puts the focus in the box.
    void Refuse(const QString& message, QLineEdit* box);

    QLineEdit* text1_[7] = {};
    QLineEdit* text2_[4] = {};
    TreeView* tree_ = nullptr;
    DeptPostTree* deptTree_ = nullptr;
    FlexGrid* grid_ = nullptr;

    qint64 rowId_ = 0;       // the department's row (0: none)
    qint64 officeId_ = 0;    // its management office (0: none)
    QString highlighted_;    // key of the highlighted node
};
