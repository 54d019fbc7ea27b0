#pragma once
// The seal register: the organisation's official seals with their size, picture,
// keeping department and keeping position. Seals are never deleted; a seal is taken
// out of use with a date and a reason. Opened from the menu "印章设置"; the screen
// fills the main window whenever it becomes active.
#include "common/AddMode.h"
#include "common/Screens.h"
#include "documents/SealData.h"

#include <QString>

class DeptPostTree;
class FlexGrid;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class SealViewer;
class TreeView;

class frm印章设置 : public Form {
public:
    frm印章设置();
    void Form_Load() override;

    // A code for a new seal that no seal holds yet.
    QString 编号生成() const;
    // Reloads the list with the query bar's settings.
    void 印章列表();
    // Editor states: a new seal being typed, or nothing shown.
    void 新增状态();
    void 初始状态();

    SealViewer* Viewer() const { return viewer_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    enum class PanelTarget { Editor, Query };

    // The query bar's settings, and the list filled with the seals read for them.
    SealData::Filter QueryFilter() const;
    void ShowSeals(const QList<SealData::Seal>& seals);
    void ShowSeal(int row);
    void Command5_Click();
    void Command6_Click();
    void SaveNew();
    void SaveEdit();
    void SayPickGone(const QString& text);
    bool CheckSizeAndKeeper();
    void Command7_Click();
    void Command13_Click();
    void OpenDeptPanel(PanelTarget target);
    void Command10_Click();
    void Command2_Click();
    void List1_Click(QListWidgetItem* item);
    void FillPositions(const QList<SealData::Position>& positions);
    void SelectPosition(const QString& code);
    void WriteRow(int row, int number, const SealData::Seal& seal);
    void PaintTerminated(int row, bool terminated);
    int RowOf(qint64 id) const;
    void SetEditorEnabled(bool save, bool terminate, bool pickers, bool destruction);
    void ClearEditor();

    FlexGrid* grid_ = nullptr;
    SealViewer* viewer_ = nullptr;
    TreeView* tree_ = nullptr;
    DeptPostTree* deptTree_ = nullptr;
    QLineEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr, *text4_ = nullptr, *text5_ = nullptr;
    QLineEdit *text6_ = nullptr, *text7_ = nullptr, *text8_ = nullptr, *text9_ = nullptr, *text10_ = nullptr;
    QPlainTextEdit* text11_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr;
    QListWidget* list1_ = nullptr;
    QFrame *picture4_ = nullptr, *picture5_ = nullptr;
    QGroupBox* frame3_ = nullptr;

    AddMode addMode_;
    qint64 shownId_ = 0;               // the seal in the editor; 0 when none
    SealData::SealEdit read_;          // what the editor read of it: a save writes over this
    QString deptFilterCode_;           // the department chosen for the query bar
    PanelTarget panelTarget_ = PanelTarget::Editor;
    bool maximisedOnce_ = false;
};
