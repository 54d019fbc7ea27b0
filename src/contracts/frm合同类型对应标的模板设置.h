#pragma once
// The template subject-matter lines of each contract type: choose a type on the left,
// then add, edit or delete its lines one at a time in the frame below the line list.
#include "common/AddMode.h"
#include "common/Screens.h"

#include <QHash>
#include "contracts/TemplateLineData.h"

#include <QList>

class FlexGrid;
class QLabel;
class QLineEdit;

class frm合同类型对应标的模板设置 : public Form {
public:
    frm合同类型对应标的模板设置();
    void Form_Load() override;

private:
    void LoadContractTypes();
    // Chooses the type of row r: its code and name in the labels, its lines in the list.
    void ChooseType(int r);
    void ShowType(int r, const QList<TemplateLineData::Line>& lines);
    // The type's lines in the list, the first one shown (add mode when there is none).
    void ShowLines(const QList<TemplateLineData::Line>& lines);
    void FillLines(const QList<TemplateLineData::Line>& lines);
    void FillTypes(const QList<TemplateLineData::TypeRow>& types);
    // Read again after a save refused, what the boxes hold kept: the lines of the type
    // shown (the line shown found again in its row), or the types.
    void RefreshLines();
    void RefreshTypes();
    // Shows the line of row r in the boxes (add mode when the type has no line).
    void ShowLine(int r);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void ClearBoxes();
    void SelectRow(FlexGrid* grid, int r);
    qint64 LineId(int r) const;

    FlexGrid* grid1_ = nullptr;
    FlexGrid* grid2_ = nullptr;
    QList<QLabel*> labels_;
    QList<QLineEdit*> boxes_;
    AddMode addMode_;
    QString typeCode_;  // the type shown, whose lines are listed and written
    QHash<qint64, TemplateLineData::Line> listed_;  // the lines listed, as read
    TemplateLineData::Line shown_;                  // the line in the boxes, as read (or last saved)
};
