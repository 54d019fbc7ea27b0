#pragma once
// Expense categories: one grid edited in place (the name through a text box laid over
// the cell, the tax subject through the subject picker) with the actions "设置" (the
// panel of the category's subjects), "保存" and "终止" / "启用" on each row; the last
// row is the blank row of a new category. The panel lists the subjects assigned to one
// category, adds one picked with the subject picker and deletes them.
#include "accounts/ExpenseCategoryData.h"
#include "common/Screens.h"

#include <QHash>
#include <QVariant>
#include <optional>

class FlexGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// No Q_OBJECT: moc cannot read a class name outside ASCII.
class frm会计科目类别设置 : public Form {
public:
    frm会计科目类别设置();
    void Form_Load() override;

    // Reloads the category grid (the panel closes unless a subject picked into its
    // blank row waits to be saved). Names typed and tax subjects picked but not saved
    // stay in their rows.
    void 科目类别列表();
    // Stores the name and tax subject of the current category row.
    void 保存类别();
    // Terminates / restores the category of the current row.
    void 终止类别();
    void 启用类别();
    // Assigns the subject of the panel's current row to the panel's category.
    void 保存对应();

private:
    // A category row's name and tax-subject cells: as stored, or as typed and picked.
    struct Cells {
        QString name;
        QString tax;
        QString taxCode;  // the tax subject's code as stored (the cell shows it with its name)
    };
    // What was typed or picked into a category row and differs from what is stored.
    struct Unsaved {
        std::optional<QString> name;
        std::optional<QString> tax;
    };

    void Check1_Click();
    bool ReloadCategories(bool askBeforeDropping, bool reopened = false);
    // The rows whose cells differ from what is stored, by the row's ID (0: the blank row).
    QHash<qint64, Unsaved> UnsavedRows() const;
    QVariant TypedCells() const;
    void MSFlexGrid1_Click();
    void CategoryCellAction(int col);
    void Command2_Click();
    void MSFlexGrid2_Click();
    void SubjectCellAction(int col);
    void Command1_Click();
    void Image1_Click();
    void OpenPanel(int row);
    void ShowCategorySubjects(qint64 categoryId, const QString& name, const QList<ExpenseCategoryData::AssignedSubject>& subjects);
    void DeleteSubject(int row);
    void Terminate(bool terminate);
    void CategoryGone(const QString& name);
    void ShowStoredCategory(int row, qint64 id);
    void AppendCategoryTemplate(bool numbered);
    void PlaceEditorOnTemplate();
    void AppendSubjectTemplate(bool numbered);
    void PlaceOnTemplate();
    void ShowStateAction(int row, bool terminated);
    void HideCategoryEditors();
    void ClosePanel();

    FlexGrid* grid1_ = nullptr;
    FlexGrid* grid2_ = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    qint64 panelCategory_ = 0;  // ID of the category whose subjects the panel shows (0: closed)
    QString panelName_;         // and its name
    // The cells of each listed category as stored, by the row's ID (0: the blank row).
    QHash<qint64, Cells> stored_;
    // What the records of the two grids watch: the category cells typed and picked, and
    // the subject picked into the panel's blank row.
    int typedCells_ = -1;
    int pickedSubject_ = -1;
};
