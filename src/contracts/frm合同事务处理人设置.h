#pragma once
// The contract-affair handlers: one grid edited in place, where each row is a position
// of a department with its drafting and viewing rights. A handler is ended and restored,
// never deleted. The department and position of a row are picked in a tree of the
// departments whose positions are limited by the ticked position attributes; the tree
// is read and made each time it is opened, the handler list each time it is loaded.
#include "common/Screens.h"
#include "contracts/HandlerData.h"
#include "db/Saving.h"

#include <QString>
#include <deque>

class DeptPostTree;
class FlexGrid;
class QListWidget;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TreeView;
class TypedRows;

class frm合同事务处理人设置 : public Form {
public:
    frm合同事务处理人设置();
    void Form_Load() override;

    void 列表(bool includeEnded);
    qint64 新增();
    void 保存();
    bool 终止();
    bool 恢复();

    void 获取性质();
    QString 属性条件() const;
    void 员工列表(const QString& deptText, const QString& deptKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The texts a handler's row shows.
    struct Line {
        QString dept, post, holder, id;
        bool draft, view, ended;
    };
    static Line LineOf(const HandlerData::Handler& h);
    // The handlers as stored, the ended ones only when asked for, in department order.
    static std::deque<Line> ReadLines(bool includeEnded);
    // The handlers read into the grid.
    void ShowLines(const std::deque<Line>& lines);
    // Writes the handler's texts into row r, as an active or an ended handler.
    void ShowRow(int r, const Line& line);
    // The handlers read again, the ended ones as "显示已终止处理人" asks; what is typed kept.
    void ReadAgainKeepingTyped();
    void Check1_Click(bool includeEnded);
    // The handlers read into the grid, the rows typed and not saved yet put back.
    void ShowKeepingTyped(const std::deque<Line>& lines);
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    bool Text1_KeyDown(int key);
    void SetActive(int r);
    void SetEnded(int r);
    void AppendTemplate();
    void GoTo(int r, int c);
    void OpenDialog(const char* screen, const QString& what);
    qint64 RowId(int r) const;
    QString Confirmation(const QString& verb) const;
    // Says why a write of the current row was refused (another changed or deleted the
    // handler meanwhile) and reads the list again, what is typed kept. False when the
    // write went through.
    bool Refused(Sql::Update outcome);
    // Says that the department picked for the current row was ended or deleted by
    // another: nothing was written, the row keeps what was picked, and the picker reads
    // the departments again when it is next opened.
    HandlerData::Handler ReadOf(int r) const;
    void SayDepartmentGone();
    void SayPositionGone();
    // The picker's departments read as stored now and made into its tree: at each
    // opening. A read that fails leaves the tree as it was, closed.
    void BuildTree();

    FlexGrid* grid_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command1_ = nullptr;
    TreeView* tree_ = nullptr;
    QListWidget* list1_ = nullptr;
    DeptPostTree* depts_ = nullptr;
    TypedRows* typed_ = nullptr;  // the rows typed and not saved yet
    int searchStart_ = 1;
};
