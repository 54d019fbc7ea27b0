#pragma once
// Payment methods: the list of the forms in which residents pay, each with an optional
// handling fee (a rate and the posting subject of the fee); below it the editor of one
// payment method, the subject tree that "…" drops over the list, and "新增"/"取消",
// "确定" and "删除".
#include "charges/PaymentMethodData.h"
#include "common/AddMode.h"
#include "common/Screens.h"
#include "common/SubjectTree.h"

#include <QHash>
#include <optional>

class FlexGrid;
class PanelStatusBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TreeView;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm收费方式设置 : public Form {
public:
    frm收费方式设置();
    void Form_Load() override;

    // Fills the subject tree with the whole chart of accounts, ended subjects included:
    // its top level, the subjects below a node when the node is first opened. The tree
    // is filled the first time "…" shows it, and read again at each opening and when the
    // administrator comes back to the window with it open.
    void 会计科目刷新();

private:
    void LoadList();
    void SFFS_Edit();
    void SFFS_Del();
    void Check1_Click();
    void Command1_Click();
    void Command4_Click();
    void ShowCurrentRow();
    void TreeView1_NodeClick(QTreeWidgetItem* node);

    // The fee fields: editable with their labels while the fee box is ticked.
    void ApplyFeeState();
    // Shows the payment method of a grid row in the editor (edit mode).
    void ShowRow(int row);
    // The grid row of the payment method id; 0 when it is not listed.
    int RowOf(qint64 id) const;
    // Empties the editor after its payment method has gone: nothing to save or delete.
    void ClearEditor();
    // Reads the list again after a save that was refused: what is typed stays typed, for
    // the payment method it was typed for while it is still listed; one gone meanwhile
    // leaves the editor with what is typed and nothing it could save or delete.
    void ReadListAgain();

    FlexGrid* grid_ = nullptr;
    TreeView* TreeView1 = nullptr;
    QLineEdit* Text1[4] = {};
    QLabel* Label1[5] = {};
    QCheckBox* Check1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    AddMode addMode_;

    qint64 shownId_ = 0;  // the payment method the editor shows (0: none)
    QHash<qint64, PaymentMethodData::PaymentMethod> listed_;  // the payment methods as the list read them
    PaymentMethodData::PaymentMethod read_;  // the payment method shown, as read (or as last saved)
    QString shownBoxes_[4];                  // Text1(0) to Text1(3) as it was shown
    std::optional<QList<SubjectTree::Subject>> subjectsShown_;  // the subjects the tree was made from
};
