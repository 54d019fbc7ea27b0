#pragma once
// Management offices ("管理项目"): the list of the active offices, the boxes of the
// office shown, add, save, delete, export of the list, the department picker, and the
// office's two switches: the property-data lock and the interface flag.
#include "charges/OfficeData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

class DeptPostTree;
class FlexGrid;
class PanelStatusBar;
class QCheckBox;
class QComboBox;
class QPushButton;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm管理处设置 : public Form {
public:
    frm管理处设置();
    void Form_Load() override;

    // Fills the office list and shows its first office.
    void BMSZCL();
    // Reads the office list again after a save that was refused, keeping what is typed:
    // the office shown stays current when it is still listed.
    void ReadListAgain();
    // The lock state of an office: 0 clear, 1 locked, 2 no lock row (id then 0).
    int 锁定设置(const QString& officeCode, qint64& lockId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();
    void Command3D20_Click();
    void Command3D22_Click();
    void Command3D8_Click();
    void DepartmentGone();
    void Command5_Click();
    void TreeView1_DblClick();
    void Check1_Click();
    void Check2_Click();

    // The office of a grid row, shown in the boxes; the row is then the current one.
    void ShowOffice(int row);
    void FillRow(int row, const OfficeData::ListRow& office);
    // The list rows of the offices, the columns widened to their texts.
    void FillList(const QList<OfficeData::ListRow>& offices);
    // The office as the boxes hold it, to be stored.
    OfficeData::Office BoxedOffice() const;
    // What a save of the office shown writes: the boxes' office, where a box still
    // shows what it showed the office with taking the value read.
    OfficeData::Office ChangedOffice(const OfficeData::Office& boxed) const;
    // The office shown is as read (or as last saved) and its boxes show it.
    void Shown(const OfficeData::Office& office);
    // Widens every column but the key column to the texts of the row.
    void WidenColumns(int row);
    void SelectRow(int row);
    void ClearBoxes();
    QString Box(int index) const;
    void SetBox(int index, const QString& text);
    // Shows a refusal of the save and puts the focus on the control concerned.
    void Refuse(const QString& message, QWidget* focus);
    // No office shown any more (deleted, or none in the list).
    void ForgetOffice();
    void ShowLockState(OfficeData::Lock state);
    // The lock and interface boxes act on the office shown, never in add mode.
    void UpdateSwitches();
    void SetPickerOpen(bool open);

    FlexGrid* Grid6 = nullptr;
    QWidget* Text9[20] = {};
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* Command1 = nullptr;
    TreeView* TreeView1 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    DeptPostTree* deptTree_ = nullptr;
    AddMode addMode_;

    qint64 shownId_ = 0;            // GYD_ID of the office shown, 0 when none
    QString shownCode_;             // its code
    qint64 lockId_ = 0;             // its lock row's ID, 0 when it has none
    OfficeData::Lock lockState_ = OfficeData::Lock::None;
    bool interfaceCalls_ = false;   // its interface flag as stored
    OfficeData::Office read_;       // the office shown, as read (or as last saved)
    QStringList shownBoxes_;        // what its boxes showed then
    int shownType_ = -1;            // and its project type
};
