#pragma once
// What the charge-item screen and the deposit-item screen share in editing an item:
// the tree of the chart of accounts from which the posting subject (Text2) and the tax
// subject (Text4) are taken, the double-click that takes a subject into its box, and
// the keys of the editing boxes. Both screens name their controls alike: TreeView1,
// Text1(0) code, Text1(1) name, Text1(2) remark, Text1(3) tax rate, Text2, Text4,
// Command1 "确定" and Command2 "删除".
//
//     editing_.Bind(this, [this] { return StatusBar1->PanelText(2) == "修正"; });
//     editing_.LoadSubjects();
//     Text2->setText(editing_.显示科目(code));
//     editing_.ShowTaxSubject(taxCode);  ...  item.taxSubject = editing_.TaxSubjectCode();
//     OnClick("Command5", [this] { editing_.ToggleTree(ChargeItemEditing::Box::Subject); });
#include "common/SubjectTree.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class EditedRecord;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TreeView;

class ChargeItemEditing {
public:
    // Which box a pick from the tree fills.
    enum class Box { TaxSubject = 4, Subject = 5 };

    // Finds the shared controls of form and installs the key handling: entering a
    // Text1 box selects its text, Enter in a Text1 box or in Text2 moves on like Tab
    // (the Enter is not typed into the box it leaves: the remark keeps its text), Ctrl
    // in the code box unlocks it. editing tells whether an existing item is shown ("修正").
    void Bind(QWidget* form, std::function<bool()> editing);
    // Names the boxes of the item to the record of the list that shows it: what the
    // administrator types into Text1(0…3) and Text3, chooses among Option1(…) and
    // Option2(…), or picks from the tree into Text2 and Text4 is typed while it differs
    // from what the item showed.
    void Watch(EditedRecord* record);

    // The tree offers every subject of 财务科目 (ended ones included): each under its
    // parent, shorter codes first; child nodes get childImage. A subject whose parent is
    // missing is left out with everything below it. The subjects are read when first
    // needed (a box shows a subject, or the tree is first shown) and the boxes take their
    // subjects' texts from that read; the tree's nodes are made when the tree is first
    // shown (a node's children when it is first opened or one of them is asked for).
    // Forgets what was read before.
    void LoadSubjects(const QString& childImage = QStringLiteral("1"));
    // Reads the subjects now unless they are read, when either code is not empty; throws
    // DbError when the read fails. A row is shown after this, so that a failing read
    // leaves every box as it was.
    void NeedSubjects(const QString& taxCode, const QString& subjectCode) const;

    // The code-name text of the subject's node; "" when code is empty or has no node.
    QString 显示科目(const QString& code) const;

    // The tax subject of the shown item: the box shows the stored code also when the
    // tree does not offer it, with the subject's name when the chart of accounts holds
    // it, and TaxSubjectCode() gives back the code exactly as stored until the
    // administrator picks another subject from the tree. "" shows an empty box.
    void ShowTaxSubject(const QString& code);
    QString TaxSubjectCode() const { return taxCode_; }

    // Shows the tree for a box when it is hidden, hides it when shown. The tree is made
    // the first time it shows. Shown: the node
    // of the box's subject is selected (and, when scroll, opened and scrolled to) and
    // "确定" and "删除" are disabled. Returns whether the tree is now shown.
    // The subjects as read are behind what is stored (a save found one gone): the next
    // need reads them again.
    void SubjectsChanged();
    // The subjects read again when they were read (the window comes back, a pick): when
    // they differ from those read before, the boxes shown next take their texts from this
    // read, and the tree, when open, is made anew keeping the nodes opened and the one
    // selected on the subjects still offered (when hidden, it is made at its next
    // showing). Throws DbError when the read fails, everything left as it was.
    void ReadAgain();
    bool ToggleTree(Box box, bool scroll);
    Box PickFor() const { return pickFor_; }

    // A double-click on a node: the subjects are read again (ReadAgain); the subject,
    // when still offered, goes into its box as stored now (a posting subject also names
    // an item that has no name yet), the tree hides and the buttons come back.
    void PickSubject();

    // After the tree hides: "确定" enabled, "删除" only for an existing item.
    void EnableButtons();

private:
    QWidget* form_ = nullptr;
    TreeView* tree_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QLineEdit* taxSubject_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::function<bool()> editing_;
    EditedRecord* record_ = nullptr;
    Box pickFor_ = Box::TaxSubject;
    QString taxCode_;  // the code behind the tax-subject box

    // Makes the tree's top level from the subjects read, unless it is made already.
    void MakeTree();
    // The row of a code's first subject read; -1 when no subject has the code.
    int RowOf(const QString& code) const { return firstRow_.value(code) - 1; }
    void ReadSubjects() const;
    mutable bool subjectsRead_ = false;
    mutable QList<SubjectTree::Subject> subjects_;  // as read
    mutable QList<int> parentRow_;                  // where each row goes; SubjectTree::kLeftOut: no node
    mutable QHash<QString, int> firstRow_;          // code -> its first row, + 1
    QString childImage_;
    bool treeMade_ = false;
};
