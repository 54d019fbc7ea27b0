#pragma once
// The invoicing items of a management office: every active charge item in one grid
// row with the chosen office's tax-control settings merged in. Cells are edited in
// place (columns 4 to 6 typed, the subject and the three VAT columns picked), "保存"
// writes the office's rows, and the link "应用到其他项目" copies the office's stored
// settings to the offices ticked in its panel. "定位" finds an office by a keyword.
//
// The editor, its key rules and the subject picker are InvoicingCellEditor and
// SubjectPickerPanel (invoicing/InvoicingItemEditing.h); the SQL is InvoicingItemData.
// The grid's layout (columns, widths, the default subject of each row) is set by
// SetUpGrid and FillItems. "导出Excel" (Command16, enabled with the first office
// choice) writes the grid as the report workbook "税控项目设置表", the progress bar
// ProgressBar1 following the rows. The numbering panel Picture4 is an
// InterfaceNumberPanel (invoicing/InterfaceNumberPanel.h); nothing on the screen opens
// it: 获取编号 fills it and NumberPanel()->Open() shows it.
#include "common/FlexGrid.h"
#include "common/Screens.h"
#include "invoicing/InvoicingItemData.h"
#include "invoicing/InvoicingItemEditing.h"

#include <QList>
#include <QStringList>

class InterfaceNumberPanel;
class PanelStatusBar;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class SubjectPickerPanel;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm开票项目设置New : public Form {
public:
    // Grid columns.
    enum Col { kNo = 0, kItem, kDisplay, kSubject, kSkdh, kSkxm, kRate, kSpecial, kConstraint, kZeroRate, kId, kCols };

    frm开票项目设置New();
    void Form_Load() override;

    // The fixed lists of the list picker for columns 7, 8 and 9.
    static QStringList ListEntries(int col);

    // Fills the numbering panel with the chosen office's prefix and start number.
    void 获取编号();
    InterfaceNumberPanel* NumberPanel() const { return numbers_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpGrid();
    void FillItems(const QList<InvoicingItemData::ChargeItem>& items);
    void Combo1_Click();
    // Shows the settings of office `index` (Combo1's entry); false when the question
    // about what was typed was declined (not asked when `ask` is false).
    bool ShowOffice(int index, bool ask = true);
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();
    void Command7_Click();
    void Command16_Click();
    void ExportItems(const QString& chosenPath, const QString& office);
    // Fills the apply panel's list with every office but the chosen one, unticked.
    void FillApplyList(int chosen);
    void Label2_Click();
    void CloseApplyPanel();
    void OpenListPicker(FlexGrid::Cell at);
    void ClosePicker(QWidget* panel);
    QList<InvoicingItemData::Row> GridRows() const;
    // Row r's item without a stored setting, as the window reads it: its default subject.
    InvoicingItemData::Row BlankRow(int index) const;
    // Reads the office list again when the office shown is stored no more; the grid
    // keeps what it shows, for no office.
    void ReadOfficesAgain();
    // Reads the office list again after an apply refused for a target office deleted
    // meanwhile: the office shown stays chosen, the apply panel lists the offices stored
    // now, the ticks kept on those still there.
    void ReadApplyListAgain();
    QStringList StoredTexts(int row) const;
    InvoicingCellEditor::RowTexts SkippedTyped(const QList<InvoicingItemData::Row>& rows) const;
    QString OfficeName() const;

    FlexGrid* grid_ = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Label2_0 = nullptr;
    QFrame* Shape1_0 = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QFrame* Picture5 = nullptr;
    QFrame* Picture6 = nullptr;
    QFrame* Picture7 = nullptr;
    QFrame* Picture8 = nullptr;
    QLabel* Label1_3 = nullptr;
    QLabel* Label1_14 = nullptr;
    QListWidget* List1 = nullptr;
    TreeView* TreeView1 = nullptr;
    TreeView* TreeView2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    InvoicingCellEditor* editor_ = nullptr;
    SubjectPickerPanel* subjectPicker_ = nullptr;
    InterfaceNumberPanel* numbers_ = nullptr;

    QList<InvoicingItemData::Office> offices_;  // the entries of Combo1
    QStringList itemCodes_;                     // DH of each item row (row r: index r − 1)
    InvoicingItemData::ItemRows itemRows_;      // the item rows by DH
    QStringList defaultSubjects_;               // column 3 of each item row as loaded
    QList<InvoicingItemData::Row> readRows_;    // each item row as read for the office shown (or as last saved)
    QList<InvoicingItemData::Row> shownRows_;   // and as the grid showed it then
    int shownOffice_ = -1;                      // the office whose settings the grid shows
    int listedFor_ = -1;                        // the office List1 leaves out (-1: not filled yet)
    int listColumn_ = -1;                       // the column the list picker was opened for
    bool searching_ = false;                    // "定位" continues ("下一个")
    int searchFrom_ = 0;                        // the entry the next search starts at
    bool maximisedOnce_ = false;
};
