#pragma once
// The supplier register: four pages walked by "上一步" / "下一步". Page 0 lists the
// suppliers (active or terminated) and edits the shown supplier's master record;
// pages 1 to 3 hold the shown supplier's company details, services and served
// departments under its code and name.
#include "common/AddMode.h"
#include "common/Screens.h"

#include <optional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// No Q_OBJECT: moc cannot read a class name outside ASCII.
class frm供应商设置 : public Form {
public:
    frm供应商设置();
    void Form_Load() override;

    // Refills the category list from 供方类别 (nothing chosen afterwards).
    void 获取供方类别();

    // The supplier page 0 shows, when one is shown.
    std::optional<qint64> ShownSupplier() const { return shownId_; }

private:
    void Check1_Click();
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command14_Click();

    void LoadSupplierList();
    void ClearPages();
    // Shows the supplier of the grid's current row on page 0 and the page headers.
    void ChooseCurrentRow();
    void WidenColumns(int row, int fromCol, int toCol);
    // Grid row of the supplier with this ID, or -1.
    int RowOf(qint64 id) const;
    void SetPageHeaders(const QString& code, const QString& name);
    QString ChosenCategoryCode() const;
    void ShowPage(int page);

    QTabWidget* tabs_ = nullptr;
    FlexGrid* grid_ = nullptr;
    QCheckBox* showTerminated_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QComboBox* category_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    AddMode addMode_;
    std::optional<qint64> shownId_;
};
