#pragma once
// Invoicing terminals per department: the department tree on the left; a click shows
// the department, its management office and its terminal row on the right, where the
// paper and e-invoice terminal codes and the department's organisation data at the
// e-invoice service are typed and saved. "开票终端表" lays the list of every row over
// the screen, with its export to a workbook.
#include "common/Screens.h"
#include "invoicing/TerminalData.h"

#include <QString>
#include <optional>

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
    void Form_Open() override;

    // Grid columns of the list.
    enum Column { ColNo, ColDept, ColPaper, ColEInvoice, ColOrgCode, ColOrgName, ColBank, ColAddress, ColHidden, ColCount };

private:
    void LoadDepartments();
    // The departments read again, as stored now: the tree built anew only where they
    // differ, the department shown found again in it (what is typed for it stays).
    void RefreshDepartments();
    void ShowNode(QTreeWidgetItem* node);
    // Shows a department read before: its office's data as defaults, then its stored row.
    void ShowDepartment(QTreeWidgetItem* node, const std::optional<TerminalData::Office>& office,
                        const std::optional<TerminalData::Terminal>& row);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void ExportTerminalTable(const QString& chosenPath);
    void PlaceListPanel();
    void Highlight(QTreeWidgetItem* node);
    // The department shown read again after a save or a delete; true when it was read.
    // A failure says that the write was done, and the department stays as written.
    void SayNoOffice();
    bool ShowAgain(const QString& written);
    // Shows a check's message and puts the focus in the box.
    void Refuse(const QString& message, QLineEdit* box);
    // The department shown read again after a save that was refused for a row or an
    // office gone meanwhile: its row and office as stored now, the boxes keeping what is
    // typed.
    void ReadAgainKeepingTyped();

    QLineEdit* text1_[7] = {};
    QLineEdit* text2_[4] = {};
    TreeView* tree_ = nullptr;
    DeptPostTree* deptTree_ = nullptr;
    FlexGrid* grid_ = nullptr;

    // The department shown: what its save and its delete act on.
    QString deptCode_, deptName_;
    std::optional<TerminalData::Office> office_;  // its management office, as read
    qint64 rowId_ = 0;       // the department's row (0: none)
    TerminalData::Terminal read_;  // that row as read (blank without one), or as last saved
    QStringList shownTexts_;       // the Text1 boxes as the department was shown
    QString highlighted_;    // key of the highlighted node
    bool allDepartments_ = false;  // the tree holds every department (the special right)
};
