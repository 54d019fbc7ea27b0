#pragma once
// The earlier invoicing-items screen: every active charge item in one grid row (eight
// columns, offices by their key and items as SetupSFXM holds them) with the chosen
// office's tax-control settings merged in. Cells can be edited before an office is
// chosen; "保存" writes the office's rows without asking, and the link
// "应用到其他项目" copies the office's stored settings to the ticked offices.
//
// Three panels that no control opens (FolderPanel(), NumberPanel()->Open()):
//  - Picture2, the four interface-file folders of the office, saved as the folder file
//    (InterfaceFolderData) by "保存";
//  - Picture3, the folder chooser of one row: a drive list (the mounted volumes and the
//    home folder; choosing one moves the folder list there), a folder list, the path box, "新建文件夹"
//    with its rename box, "确定" (refuses a folder another of rows 0 to 2 holds) and
//    "取消";
//  - Picture4, the numbering panel (InterfaceNumberPanel, without "关闭").
#include "common/Screens.h"
#include "invoicing/InvoicingItemData.h"
#include "invoicing/InvoicingItemEditing.h"

#include <QList>
#include <QStringList>

class FlexGrid;
class InterfaceNumberPanel;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class SubjectPickerPanel;
class TreeView;

class frm开票项目设置 : public Form {
public:
    enum Col { kNo = 0, kItem, kDisplay, kSubject, kSkdh, kSkxm, kRate, kId, kCols };

    frm开票项目设置();
    void Form_Load() override;

    // Fills the numbering panel with the chosen office's prefix and start number.
    void 获取编号();
    InterfaceNumberPanel* NumberPanel() const { return numbers_; }
    // Shows the folder panel of the chosen office.
    void ShowFolderPanel();
    // The "…" button of a folder row: opens or closes the chooser for that row.
    void Command6_Click(int row);
    // The rate as it is stored: a trailing "." dropped, "." alone empty.
    static QString StoredRate(const QString& typed);

private:
    void SetUpGrid();
    void Combo1_Click();
    // Shows the settings of office `index` (Combo1's entry); asks first about what was
    // typed unless `ask` is false.
    void ShowOffice(int index, bool ask = true);
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command4_Click();
    void Label2_Click();
    void CloseApplyPanel();
    void HideInterfacePanels();
    QList<InvoicingItemData::Row> GridRows(bool storedOnly) const;
    // Row `index` as the window read it: its stored setting, or its item with the default
    // subject when it has none.
    InvoicingItemData::Row ReadRow(int index) const;
    // Reads the office list again when the office shown is stored no more; the grid
    // keeps what it shows, for no office.
    void ReadOfficesAgain();
    // Reads the office list again after an apply refused for a target office deleted
    // meanwhile: the office shown stays chosen, the apply panel lists the offices stored
    // now, the ticks kept on those still there.
    void ReadApplyListAgain();
    // Fills the apply panel's list with every office but office `chosen`, unticked.
    void FillApplyList(int chosen);
    QStringList StoredTexts(int row) const;
    InvoicingCellEditor::RowTexts SkippedTyped(const QList<InvoicingItemData::Row>& rows) const;
    // Folder panel and chooser.
    void Command5_Click();
    void Command7_Click();
    void Command9_Click();
    void Text4_Enter();
    void ShowFolder(const QString& path);
    void FillDrives();
    void SelectDriveOf(const QString& path);
    void Drive1_Change();

    FlexGrid* grid_ = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Label2_0 = nullptr;
    QFrame* Shape1_0 = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QFrame* Picture3 = nullptr;
    QFrame* Picture5 = nullptr;
    QListWidget* List1 = nullptr;
    TreeView* TreeView1 = nullptr;
    QLineEdit* Text2[4] = {};
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label1_7 = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QFileSystemModel* dirModel_ = nullptr;
    InvoicingCellEditor* editor_ = nullptr;
    SubjectPickerPanel* subjectPicker_ = nullptr;
    InterfaceNumberPanel* numbers_ = nullptr;

    QList<InvoicingItemData::Office> offices_;  // the entries of Combo1
    QStringList itemCodes_;                     // DH of each item row (row r: index r − 1)
    QStringList defaultSubjects_;               // column 3 of each item row as loaded
    QList<InvoicingItemData::Setting> stored_;  // the stored setting shown in each row (id 0: none)
    QList<InvoicingItemData::Row> shownRows_;   // each row as the grid showed the office's settings
    int shownOffice_ = -1;
    int chooserRow_ = -1;                       // the folder row the chooser serves
    QString renamedPath_;                       // the new folder the rename box names
};
