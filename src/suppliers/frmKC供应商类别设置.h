#pragma once
// Supplier categories: one grid edited in place (code and name through text boxes
// laid over the cell, the goods and service flags by a click), "新增" / "取消",
// "确定" for every edited row and "退出". Opened modally by the supplier register.
#include "common/AddMode.h"
#include "common/Screens.h"

#include "suppliers/SupplierData.h"

#include <QHash>
#include <QStringList>

class FlexGrid;
class QLineEdit;

// No Q_OBJECT: moc cannot read a class name outside ASCII.
class frmKC供应商类别设置 : public Form {
public:
    frmKC供应商类别设置();
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
    void MSFlexGrid1_Click();
    void Text1_KeyEnter();
    void Text2_KeyEnter();

    // Lists the categories read. A row the user typed keeps its cells, and what it was
    // typed over (a save compares with that); a row being added stays last.
    void ShowCategories(const QList<SupplierData::Category>& categories);
    void AppendBlankRow();
    // Lays an editor over a cell with the cell's text and shows it.
    void OpenEditor(QLineEdit* editor, int row, int col);
    void HideEditors();
    void ToggleFlag(int row, int col);
    // Shows a refusal and puts the editor of the offending cell on it.
    void Refuse(const QString& message, int row, int col);
    // The cells of a row that are saved (code, name, the two flags).
    QStringList Cells(int row) const;
    // A category from such cells.
    static SupplierData::Category FromCells(qint64 id, const QStringList& cells);
    // The rows whose cells differ from what is stored (a new row from a blank one).
    QList<int> ChangedRows() const;

    FlexGrid* grid_ = nullptr;
    QLineEdit* codeEditor_ = nullptr;
    QLineEdit* nameEditor_ = nullptr;
    AddMode addMode_;
    QHash<qint64, QStringList> stored_;  // the cells of each category as stored, by ID
    int changedCells_ = -1;               // what the grid's record watches: ChangedRows' cells
};
