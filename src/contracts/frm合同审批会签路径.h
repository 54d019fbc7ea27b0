#pragma once
// The approval and countersign routes of one contract type, edited in place in one
// grid: the administrator types into the cells of a row (number, name, single-level
// and supervisor flags, note) and clicks the coloured cells of that row to save it,
// terminate or restore it, or to open the route's covered departments, its steps, its
// seal and its linked administrative document kind. The last row is the template of
// a new route; its number is generated on saving unless one is typed.
//
// Opened modally by the contract-type screen (KeyedDialog):
//
//     QWidget* d = Screens::Load("frm合同审批会签路径");
//     auto* title = Find<QLabel>(d, "Label1");
//     title->setText("合同类型“" + typeName + "”的审批（会签）路径");
//     KeyedDialog::SetTag(title, typeCode);      // 合同类型编号
//     Screens::ShowModal("frm合同审批会签路径");
//
// The routes are read before the sheet shows (routes that cannot be read keep it
// closed), when "查看已终止的路径" is clicked, after a dialog it opened has closed, and
// each time the sheet becomes active again; rows typed and not saved yet keep what was
// typed into them.
#include "common/Screens.h"
#include "contracts/ContractRouteData.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <optional>

class FlexGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class TypedRows;

class frm合同审批会签路径 : public Form {
public:
    frm合同审批会签路径();
    void Form_Load() override;
    void Form_Open() override;

    // Reloads the grid from the database.
    void 刷新路径();
    // Saves the current row as a new route: its ID, or 0 when refused.
    qint64 新增路径();
    // Saves the current row's changes: non-zero when written, 0 when refused.
    int 修改路径();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check1_Click();
    void ShowRoutes(const QList<ContractRouteData::Route>& routes);
    void ShowDocumentKinds(const QList<ContractRouteData::DocumentKind>& kinds);
    void ShowRouteDocument(const std::optional<ContractRouteData::DocumentKind>& kind);
    void MSFlexGrid1_Click();
    void SaveRow();
    void TerminateOrRestore();
    void OpenCoveredDepartments();
    void OpenRouteSteps();
    void OpenSeal();
    void OpenDocumentPanel();
    void Command2_Click();
    void CloseDocumentPanel();
    bool Text1_KeyDown(int key, Qt::KeyboardModifiers mods);
    void MoveEditor(int row, int col);

    void OpenEditor(const QString& text);
    void RefuseAt(const QString& message, int col);
    void AppendTemplateRow();
    void PaintActiveCells(int r);
    void PaintEnded(int r);
    void PaintSetupCell(int r, int c);
    qint64 RowId(int r) const;
    QString TypeCode() const;

    FlexGrid* grid_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QLabel* title_ = nullptr;
    QFrame* picture1_ = nullptr;
    QListWidget* list1_ = nullptr;
    TypedRows* typed_ = nullptr;  // the rows typed and not saved yet
    qint64 documentRoute_ = 0;    // the route whose document panel is open
    std::optional<ContractRouteData::DocumentKind> documentRead_;  // its kind, as the panel read it
    // Each route as the user saw it before typing in its row: what its writes go over.
    QHash<qint64, ContractRouteData::Route> read_;
    QPixmap setPicture_;          // the picture of Image1
    bool placingEditor_ = false;  // the editor's text is being set by the sheet on opening
};
