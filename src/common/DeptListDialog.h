#pragma once
// DeptListDialog: the modal dialog that keeps a list of departments (or other coded
// entries) under one key, such as the departments allowed to use a document kind or a
// contract type, or the departments a contract route or handler covers.
//
// The opener hands over the key in the tag of the dialog's first label and a title in
// its caption (KeyedDialog), then shows the dialog modally:
//
//     QWidget* d = Screens::Load("frm文件类型的使用部门");
//     auto* title = Find<QLabel>(d, "Label1");
//     title->setText(kindName);
//     KeyedDialog::SetTag(title, kindCode);   // the "Tag" property of Label1
//     Screens::ShowModal("frm文件类型的使用部门");
//
// Controls: Label1 (title, key in its tag), an optional caption Label4 before it, Label2
// over the list, the grid MSFlexGrid1 ("序" and one code-name column, row data = the
// row's ID or 0 for a row not saved yet), Command1 "添加", Command2 "保存", Command3
// "删除" (disabled on opening), Command4 "关闭", the cell button Command5 (hidden until
// the first "添加"), the tree TreeView1 and its buttons Label3(0) "确定", Label3(1)
// "取消" (and any further ones the configuration names), hidden until the cell button
// opens the tree.
//
// A screen is one derived class that passes its configuration:
//
//     class frm合同类型使用部门 : public DeptListDialog {
//     public:
//         frm合同类型使用部门() : DeptListDialog({
//             .windowTitle = "合同类型的使用部门", .listCaption = "使用部门", .columnHeader = "使用部门",
//             .deleteEnding = " 这个使用部门？", .prefixCaption = "合同类型",
//             .table = {.table = "合同使用部门设置", .keyColumn = "合同类型编号", .codeColumn = "部门"},
//             .rootImage = 1, .childImage = 2, .treeBelowTitle = true}) {}
//     };
//     REGISTER_SCREEN(frm合同类型使用部门, ScreenKind::Separate);
//
// Route and handler lists set table.openRowsOnly (rows with a 终止日期 are neither
// listed nor touched). A list of something other than departments (contract types of a
// handler) sets table.lookupTable / lookupCode / lookupName to the table that names its
// codes, table.startDateColumn when an insert stamps a start date, further tree buttons
// in treeButtons, and overrides LoadTree (fill TreeView1) and TreeButton_Click(index)
// for its own buttons (index 2 and up); AppendEntry and Entries help there.
//
// Behaviour: the department tree is read each time it is shown, and built anew when the
// departments changed since it was last shown (a tree of LoadTree's own is read then
// too); a read that fails leaves the tree hidden, said in one box; the list is read before the dialog
// shows (a list that cannot be read keeps the dialog closed, one box says why), after
// every save, and each time the dialog becomes the active window again (a list that
// cannot be read then leaves the dialog as it was; entries picked and not saved yet
// stay as they were picked). "添加" reuses an empty last row or appends one
// and puts the cell button on it; from then on a click on a row's entry puts the
// button on that entry, which is how a stored row gets another entry. The button
// belongs to its cell: it goes, and the open tree with it, when the current cell moves
// off it, the rows scroll, its row is deleted or the list is read anew. "确定" writes the
// selected node's text into the row of the cell button, or nowhere when the button is
// away; "保存" writes what the user changed of the list in one transaction (a stored row
// given another entry, over the entry read for it; the new rows) and reloads: what
// another administrator added, changed or removed meanwhile stays as the other left it,
// and a stored row both changed refuses the save (nothing written, said in a box, the
// list read again with the entries picked kept); a list whose record (the kind, type,
// route or handler of the key) another removed meanwhile is not saved either: the
// configured parentGone says so and the list is read again, the entries picked kept.
// "删除" asks, deletes a stored row at once (only while it holds the entry read for it)
// and drops the row from the grid; a row another removed already is said to be gone
// ("这个使用部门已不存在", in the words of the question) and the list is read again.
// Entries picked and not saved yet (a new row's, or a
// stored row's other entry) are the dialog's typing: closing it ("关闭" or the window's
// close box) asks first whether to drop them.
#include "common/DeptListData.h"
#include "common/Screens.h"

#include <QHash>
#include <QString>
#include <QStringList>

class DeptPostTree;
class FlexGrid;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

struct DeptListConfig {
    QString windowTitle;
    QString listCaption;    // Label2
    QString columnHeader;   // header of the grid's code-name column
    QString deleteEnding;   // ends the question "确认要删除 " + entry + deleteEnding
    QString prefixCaption = {};  // a caption (Label4) before the title; none when empty
    DeptListData::Table table = {};
    int rootImage = 2;      // tree images: 1 a grey gem, 2 a blue gem
    int childImage = 2;
    bool treeBelowTitle = false;  // the tree drops down at the grid's left edge, just below the title
    QStringList treeButtons = {QStringLiteral("确定"), QStringLiteral("取消")};
    // What a save says when the record the list belongs to (table.parentTable) is gone.
    QString parentGone = {};
};

class DeptListDialog : public Form {
public:
    explicit DeptListDialog(DeptListConfig config);
    void Form_Load() override;
    // Reads the list of the key before the dialog shows.
    void Form_Open() override;

    // The key handed over by the opener (tag of Label1).
    QString Key() const;
    const DeptListConfig& Config() const { return config_; }

protected:
    // Fills TreeView1 with what is stored now, each time the tree is shown. By default the
    // tree holds the active departments under their latest superior, by code length and
    // code, with the configured images (built anew only when they changed).
    virtual void LoadTree();
    // A tree button other than 确定 and 取消 (index 2 and up).
    virtual void TreeButton_Click(int index) { Q_UNUSED(index); }
    // Whether "确定" may write the selected node into the list (every node by default).
    virtual bool Accepts(const QTreeWidgetItem* node) const { Q_UNUSED(node); return true; }

    // Reads the list of the key into the grid; keepTyped puts the entries picked and not
    // saved yet back into the rows read.
    void LoadList(bool keepTyped = false);
    // Writes text, for the user, into the code-name cell of the last row when it is
    // empty, else into a new row (row data 0); the row written becomes current.
    void AppendEntry(const QString& codeNameText);
    // The code-name texts of the grid's rows.
    QStringList Entries() const;
    // Shows or hides the tree with its buttons.
    void ShowTree(bool on);
    // The row of the entry cell the cell button stands on; -1 when it is put away.
    int CellButtonRow() const;

    FlexGrid* grid_ = nullptr;
    TreeView* tree_ = nullptr;
    QPushButton* cellButton_ = nullptr;
    QLabel* title_ = nullptr;
    // "添加" has brought the cell button out: a click on an entry cell then puts it
    // there. An entry that puts the button away until the next "添加" clears it.
    bool cellButtonInUse_ = false;

private:
    void Command1_Click();
    void Command5_Click();
    void Label3_Click(int index);
    void MSFlexGrid1_Click();
    void Command2_Click();
    void Command3_Click();
    // Reads the list again, the entries picked and not saved yet kept.
    void ReadAgainKeepingTyped();
    // What a delete says of a row another removed already.
    QString GoneText() const;
    QString EntriesGoneText(const QStringList& codes) const;
    bool HasDataRows() const;
    void ResetGrid();
    void PlaceCellButton(int r);
    void LoadDepartments();
    void ShowList(const QList<DeptListData::Entry>& rows, bool keepTyped);
    // The entries picked and not saved yet: new rows' entries and stored rows' other ones.
    QStringList Unsaved() const;

    DeptListConfig config_;
    QHash<qint64, QString> stored_;  // the entry of each stored row, as read or saved
    int unsaved_ = -1;               // the list's record watches Unsaved()
    DeptPostTree* depts_ = nullptr;
};
