#pragma once
// The employee finder of the authorisation screens: the employee box with its quick
// search (a drop-down grid of hits) and the picker panel (department tree and the
// department's employees). It builds its controls on the screen it is given, keeps
// the employee chosen from a list, and tells the screen what happened.
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QString>
#include <functional>

#include "common/Errors.h"
#include "organisation/AuthorisationData.h"

class FlexGrid;
class PanelStatusBar;
class QCheckBox;
class QFrame;
class QListWidget;
class DeptPostTree;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class QWidget;
class TreeView;

class EmployeeFinder : public QObject {
    Q_OBJECT
public:
    // Creates the controls on screen; grant and revoke are the screen's two buttons,
    // which the finder disables while its drop-down or panel is open.
    EmployeeFinder(QWidget* screen, QPushButton* grant, QPushButton* revoke);

    // Load state: empty employee box, grids with their header row alone, panels hidden.
    void Reset();
    // Enter in the employee box starts the search.
    void SetEnterSearches(bool on) { enterSearches_ = on; }

    // The employee chosen from one of the grids, while the employee box still shows
    // that choice; empty otherwise (nothing chosen, typed over, or a failed search).
    QString ChosenEmployeeNo() const { return chosenNo_; }
    // Forgets the chosen employee and empties the employee box.
    void ForgetEmployee();
    // The text of the employee box.
    QString Text() const;
    // The employee a grant or revocation writes for, after the checks every write makes:
    // an empty box asks "请选择员工！"; a box without a blank is emptied (the screen
    // empties its granted list when cleared is set); a typed employee is refused with
    // "请选择员工！"; an employee chosen and since removed from the archive is said to be
    // gone, and the box emptied (cleared set). Empty when the write must stop.
    QString EmployeeForWrite(bool* cleared);

    // What the screen shows of a choice is read before anything changes: its reader reads
    // (a DbError it throws leaves the finder and the screen as they were, and the finder's
    // handler says it once) and returns what then shows it.
    using Shower = std::function<void()>;
    struct Choice {
        QString employeeNo;
        QString text;        // what the employee box shows: 工号 + " " + 姓名
        QString deptCode;    // the department of the main position for a search hit; empty from the picker
        bool fromSearch = false;
    };
    // An employee chosen from a grid: after the reads, the employee box is filled and the
    // buttons enabled, then the screen shows what it read, then the grid is put away.
    void OnEmployeeChosen(std::function<Shower(const Choice&)> read) { readChoice_ = std::move(read); }
    // A department of the picker tree clicked or reached with the keys: after the reads,
    // its employees are listed, then the screen shows what it read.
    void OnDepartmentClicked(std::function<Shower(const QString& deptCode)> read) { readDepartment_ = std::move(read); }

    void Search();                       // 快速查找
    void ChooseFromSearch();             // double click on the hits
    void ChooseFromPicker();             // double click on the department's employees, or 确定
    void TogglePicker();                 // the small button at the end of the employee box
    void ClosePicker();                  // 关闭
    void DepartmentNodeClicked(QTreeWidgetItem* node);

    // The departments of the picker (the screen loads them).
    TreeView* DepartmentTree() const { return treeView1_; }
    // The screen's way of making them as stored each time the panel opens, rather than
    // once at load: the panel then opens with no department clicked and no employee
    // listed. A DbError it throws is shown in the box and the panel stays closed as it
    // was; the next opening tries again.
    void LoadDepartmentsOnOpening(std::function<void()> load) { loadDepartments_ = std::move(load); }
    // The screen's way of making them as stored now while the panel stays open.
    void RefreshDepartmentsWith(std::function<void()> refresh) { refreshDepartments_ = std::move(refresh); }
    // The window come back to: an open panel's departments are made as stored now. The
    // department whose employees are listed stays marked; when it is no longer shown, its
    // employees go from the list. A DbError thrown leaves the panel as it was.
    void ReadDepartmentsAgain();

signals:
    // A search is about to run (the picker panel is already hidden).
    void SearchStarting();
    // A search found nobody: the message was shown and the employee box emptied.
    void SearchFoundNothing();

private:
    void SetActions(bool enabled);
    void Choose(FlexGrid* grid, bool fromSearch);
    void ShowDepartmentEmployees(const QList<AuthorisationData::DepartmentEmployee>& rows);
    QLineEdit* text1_;
    QPushButton* command4_;
    FlexGrid* grid2_;        // search hits
    QFrame* picture1_;       // picker panel
    TreeView* treeView1_;    // departments of the picker
    FlexGrid* grid1_;        // employees of the clicked department
    QPushButton* grant_;
    QPushButton* revoke_;
    bool enterSearches_ = false;
    QString chosenNo_;
    // The employee whose grants the screen lists, as the employee box named it then.
    QString shownNo_;
    QString shownText_;
    QString highlightedKey_;
    std::function<void()> loadDepartments_;  // makes the picker's departments at each opening
    std::function<void()> refreshDepartments_;  // makes them as stored while the panel is open
    std::function<Shower(const Choice&)> readChoice_;
    std::function<Shower(const QString&)> readDepartment_;
};

namespace AuthorisationUi {
// The box of a database failure on both screens: "错误号: n 错误描述: text".
inline const ErrorBox kErrorBox{ErrorStyle::Inline, QStringLiteral("系统提示"), vbInformation};

// Makes a grid's row its current row and selects it across all its columns.
void SetCurrentRow(FlexGrid* grid, int row);

// The department trees of both screens: open superior links, by code length, CR LF
// removed from names, no position nodes, the first node expanded.
void SetTreeOptions(DeptPostTree* tree);
// The finder's picker tree read as stored and made each time its panel opens (a
// department another added, renamed, moved or ended shows as it is now), each
// department's own departments when it is first opened in turn.
void ReadPickerAtEachOpening(EmployeeFinder* finder, DeptPostTree* tree);

// One item of a list with check boxes: its text, and the code and row key it stands for.
struct CheckListItem {
    QString text;
    QString code;
    qint64 id = 0;
    bool dimmed = false;  // shown in grey (a grant of an office no longer in use)
    QString name;         // a grant: the name its row holds
};
// Replaces the items (none ticked) and makes the first one current. Each item shows on
// one line (the line breaks of its text left out).
void FillCheckList(QListWidget* list, const QList<CheckListItem>& items);
// Codes of the ticked items, in list order.
QStringList TickedCodes(const QListWidget* list);
// Ticks or unticks every item as the box now says; an empty list springs the box back.
void ApplySelectAll(QCheckBox* box, QListWidget* list, bool springBackWhenEmpty = true);

// The status bar's texts: operator, department and position of the signed-in user, date and time.
void SetUpOperatorStatusBar(PanelStatusBar* bar);

// Says that the employee a grant or revocation was for is no longer in the archive.
void SayEmployeeGone(const QString& employee);
// Says that the employee a grant was for has left: nothing is granted.
void SayEmployeeLeft(const QString& employee);
// Says that the departments or offices of a grant are no longer stored ("kind【code
// name】已不存在！", one line each), with the texts the list showed for them.
void SayGrantedGone(const QString& kind, const QStringList& texts);

// Revokes the ticked grants of the chosen employee (the rows as the list read them), after
// the question, through revoke,
// then lists the employee's grants again through listAgain. A list that cannot be read
// again says so and goes on without the lines revoked. Grants another revoked meanwhile
// are said ("kind【code name】的授权已不存在！").
using RevokeFunction = std::function<AuthorisationData::WriteResult(const QString&, const QList<AuthorisationData::GrantRow>&)>;
void RevokeTicked(QListWidget* grants, EmployeeFinder* finder, const QString& kind, const QString& noneTicked,
                  const QString& question, int questionIcon, const RevokeFunction& revoke,
                  const std::function<void(const QString&)>& listAgain);
}
