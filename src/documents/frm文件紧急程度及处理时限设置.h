#pragma once
// Urgency levels of administrative documents: each with a handling time limit in
// hours (0 = no limit) and the positions whose holders the limit does not bind. The
// levels are edited in the grid through a green text box laid over the clicked cell;
// the exempt positions are ticked in a tree of every current position. Opened from the
// menu "文件紧急程度及处理时限设置".
#include "common/AddMode.h"
#include "common/Screens.h"
#include "documents/UrgencyData.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

class DeptPostTree;
class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

class frm文件紧急程度及处理时限设置 : public Form {
public:
    frm文件紧急程度及处理时限设置();
    void Form_Load() override;

    // Reloads the levels in their order and returns to browse mode.
    void 读取紧急程度设置();
    void SayPositionGone();
    // Offers every current position in the tree under its department. A department's
    // positions are read and made when it is first opened, or when the picker opens on
    // a row that names one of them, or one of them is looked up by key.
    void 添加岗位信息();
    // The same, given the departments that hold current positions, read before.
    void 添加岗位信息(const QStringList& departmentsWithPositions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLevels(const QList<UrgencyData::Level>& levels);
    void MSFlexGrid1_Click();
    void CellSteps();
    void Text1_Change(const QString& text);
    bool Text1_KeyPress(QKeyEvent* e);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    // Shows the picker made anew from what is stored now, the positions of these codes
    // ticked where they are current.
    void OpenPicker(const QStringList& codes);
    void ReadPickerAgain();
    void Command8_Click(int index);
    bool SaveRow(int r);
    QStringList Cells(int r) const;
    static bool SameCells(const QStringList& a, const QStringList& b);
    QVariant TypedCells() const;
    void Refuse(const QString& message, int col);
    void PlaceOver(QWidget* w, int row, int col);
    void HideEditors();
    void SetRowButtons(bool on);
    bool HasDataRow() const;
    void AddPositionNodes(QTreeWidgetItem* dept);
    void Learn(const UrgencyData::PositionRead& read);
    QTreeWidgetItem* HolderNode(const QString& code) const;
    QTreeWidgetItem* OwnerOf(const QString& code);

    FlexGrid* grid_ = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Picture2 = nullptr;
    QPushButton* Command7 = nullptr;
    QWidget* Picture1 = nullptr;
    TreeView* TreeView1 = nullptr;
    DeptPostTree* tree_ = nullptr;
    AddMode addMode_;
    QSet<QTreeWidgetItem*> ticked_;  // ticked nodes of the picker
    // What is known of the positions so far: the departments carrying each code read
    // (by ID), and departments read whole ahead of being opened.
    QHash<QString, QStringList> holders_;
    QHash<QString, QList<UrgencyData::Position>> readAhead_;
    QSet<QTreeWidgetItem*> waiting_;  // department nodes whose positions are not made yet
    // The cells of each stored level (by ID) as read or saved: a level whose cells differ
    // is typed, and a reload of the list puts back what was typed in it.
    QHash<qint64, QStringList> stored_;
    // Each stored level as the user saw it before typing in it: what its save writes over.
    QHash<qint64, UrgencyData::Level> read_;
    int sheet_ = -1;  // the typed cells, as the record's value
};
