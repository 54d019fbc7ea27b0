#pragma once
// The supplier register: four pages walked by "上一步" / "下一步". Page 0 lists the
// suppliers (active or terminated) and edits the shown supplier's master record;
// pages 1 to 3 hold the shown supplier's company details, services and served
// departments under its code and name.
#include "common/AddMode.h"
#include "common/Screens.h"
#include "suppliers/SupplierData.h"
#include "suppliers/SupplierPagesData.h"

#include <QHash>

#include <QStringList>
#include <optional>

class BlankDateBox;
class DeptPostTree;
class EditedRecord;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidgetItem;
class WidestTexts;

// No Q_OBJECT: moc cannot read a class name outside ASCII.
class frm供应商设置 : public Form {
public:
    frm供应商设置();
    void Form_Load() override;

    // Refills the category list from 供方类别 (nothing chosen afterwards).
    void 获取供方类别();

    // The supplier page 0 shows, when one is shown.
    std::optional<qint64> ShownSupplier() const { return shownId_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check1_Click();
    void MSFlexGrid1_Click();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command14_Click();
    // Page 1: company details.
    void Command5_Click();
    // Page 2: services.
    void ChooseService(int r);
    void Command10_Click();
    void Command9_Click();
    void Command8_Click();
    // Page 3: served departments.
    void Command12_Click();

    void LoadSupplierList();
    // The list read again where a save found the shown supplier gone: what is typed stays,
    // on the supplier's row when the list still holds it.
    void ReloadSupplierList();
    // A save found the shown supplier no longer stored: says so and reads the list again.
    void SupplierGone();
    void CategoryGone();
    // Page 0's boxes show the supplier of a grid row.
    void ShowSupplierFields(int row);
    void ClearPages();
    // Shows the supplier of the grid's current row on page 0 and the page headers; a
    // click (not a key) then puts the focus into the name.
    void ChooseCurrentRow(bool clicked);
    // Shows the supplier of a grid row on every page, once pages 1 to 3 are read (a read
    // that fails leaves the screen as it was); page 0 and the row show the supplier as
    // stored now, unless `asListed` keeps them as the list shows it.
    void ShowSupplier(int row, bool clicked, bool asListed = false);
    // Pages 1 to 3 as read for the supplier their headers show: details, services, ticks.
    void ShowDetails(const std::optional<SupplierPagesData::Details>& details);
    void ShowServices(const QList<SupplierPagesData::Service>& rows);
    void ShowServedDepartments(const QStringList& served);
    void ShowTicks(const QStringList& served);
    // Page 3 shows the ticks as stored now (after its save).
    void ShowStoredTicks(const QStringList& saved, const Sql::Difference<QString>& others);
    // Page 3 after a save refused for departments gone: the tree and the supplier's ticks
    // read again, the user's change of the ticks (`ticked`, as saved) kept on them.
    void ReadDepartmentTreeAgain(const QString& supplier, const QStringList& ticked);
    // The departments ticked on page 3.
    QStringList TickedDepartments() const;
    // Makes the department tree of page 3 the first time it is needed (the page shown,
    // or its ticks read), with the ticks of the supplier the pages show.
    void MakeDepartmentTree();
    bool RefreshDepartmentTree();
    void ClearServices();
    void ShowService(int row);
    // The supplier code pages 1 to 3 work on (their header, trimmed).
    QString PageSupplier(const char* headerBox) const;
    // Columns grow (never shrink) to the texts of one row plus 90 twips.
    void WidenColumns(FlexGrid* grid, int row, int fromCol, int toCol);
    // Grid row whose hidden ID column holds this ID, or -1.
    static int RowOf(const FlexGrid* grid, qint64 id);
    void SetPageHeaders(const QString& code, const QString& name);
    QString ChosenCategoryCode() const;
    void ShowPage(int page);
    // Before an action replaces the shown supplier's pages: asks when anything is typed
    // on them (the supplier, its details, a service, the ticks).
    bool MayDropSupplier();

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
    // Each listed supplier as read (or as last saved), by ID: what a save compares with.
    QHash<qint64, SupplierData::Supplier> listed_;

    BlankDateBox* registered_ = nullptr;  // the registration date
    QComboBox* companyKind_ = nullptr;
    // Saving the details updates the stored row when there is one, else inserts.
    bool detailsStored_ = false;
    // The details as page 1 read them (or as last saved): what a save compares with.
    std::optional<SupplierPagesData::Details> detailsRead_;

    FlexGrid* services_ = nullptr;
    AddMode serviceAddMode_;
    // The service the administrator chose (its row's values are in the boxes); the edit
    // and the end act on it alone.
    std::optional<qint64> shownServiceId_;

    DeptPostTree* deptTree_ = nullptr;
    bool deptTreeMade_ = false;
    // Until the tree is made: the supplier whose stored ticks it is to show, if any.
    std::optional<QStringList> ticksWaiting_;
    // The departments page 3 showed ticked for the supplier as read: a save stores what
    // the user changed from these.
    QStringList ticksRead_;

    // What the administrator typed on pages 1 and 3 and has not yet stored with their
    // "确定" (page 0 and the service boxes belong to their lists' records): the details'
    // boxes with the registration date, the departments ticked.
    EditedRecord* details_ = nullptr;
    EditedRecord* ticks_ = nullptr;
    int ticksValue_ = -1;
};
