#include "charges/ChargeItemEditing.h"

#include "common/Controls.h"
#include "common/EditedRecord.h"
#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {
// Moves the focus to the next control of the window's tab order that takes it.
void FocusNext(QWidget* from) {
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == from->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

class EditingKeys : public QObject {
public:
    EditingKeys(QObject* parent, QLineEdit* code) : QObject(parent), code_(code) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QWidget*>(watched);
        if (!box) return false;
        if (event->type() == QEvent::FocusIn) {
            if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
            else if (auto* text = qobject_cast<QPlainTextEdit*>(box)) text->selectAll();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* e = static_cast<QKeyEvent*>(event);
            if (e->key() == Qt::Key_Control && box == code_) code_->setReadOnly(false);
            // Enter moves on to the next box and is not typed into the box it leaves: the
            // remark keeps its text (it would otherwise take a line break over its
            // selected text).
            if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::ControlModifier)) {
                FocusNext(box);
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* code_;
};
}

void ChargeItemEditing::Bind(QWidget* form, std::function<bool()> editing) {
    form_ = form;
    editing_ = std::move(editing);
    tree_ = Find<TreeView>(form, "TreeView1");
    code_ = Find<QLineEdit>(form, "Text1(0)");
    name_ = Find<QLineEdit>(form, "Text1(1)");
    subject_ = Find<QLineEdit>(form, "Text2");
    taxSubject_ = Find<QLineEdit>(form, "Text4");
    save_ = Find<QPushButton>(form, "Command1");
    delete_ = Find<QPushButton>(form, "Command2");

    auto* keys = new EditingKeys(form, code_);
    for (const char* name : {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text2"})
        if (QWidget* box = FindControl(form, QString::fromUtf8(name))) box->installEventFilter(keys);
    // The pick reads the subjects (a read that fails says so in the screen's box).
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, form, [this] {
        if (auto* screen = qobject_cast<Form*>(form_)) screen->Guard([this] { PickSubject(); });
        else PickSubject();
    });
}

void ChargeItemEditing::Watch(EditedRecord* record) {
    record_ = record;
    QList<QWidget*> boxes;
    for (const char* name : {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text3", "Text2", "Text4"})
        boxes << FindControl(form_, QString::fromUtf8(name));
    for (QRadioButton* o : form_->findChildren<QRadioButton*>())
        if (o->objectName().startsWith(QLatin1String("Option1(")) || o->objectName().startsWith(QLatin1String("Option2(")))
            boxes << o;
    record->Watch(boxes);
}

void ChargeItemEditing::LoadSubjects(const QString& childImage) {
    childImage_ = childImage;
    treeMade_ = false;
    tree_->ClearNodes();
    subjectsRead_ = false;
    subjects_.clear();
    parentRow_.clear();
    firstRow_.clear();
}

void ChargeItemEditing::NeedSubjects(const QString& taxCode, const QString& subjectCode) const {
    if (!taxCode.isEmpty() || !subjectCode.isEmpty()) ReadSubjects();
}

void ChargeItemEditing::ReadSubjects() const {
    if (subjectsRead_) return;
    subjects_ = SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
    // Only subjects that hang from a top-level subject are offered: the others get no
    // node (the same arrangement the tree is made with).
    SubjectTree::Arrangement a = SubjectTree::Arrange(subjects_, SubjectTree::Unreached::LeftOut);
    parentRow_ = std::move(a.parentRow);
    firstRow_ = std::move(a.firstRow);
    subjectsRead_ = true;
}

void ChargeItemEditing::MakeTree() {
    if (treeMade_) return;
    ReadSubjects();
    treeMade_ = true;
    tree_->ClearNodes();
    SubjectTree::Build(tree_, subjects_,
                       {.unreached = SubjectTree::Unreached::LeftOut, .childImage = childImage_, .deferChildren = true});
}

QString ChargeItemEditing::显示科目(const QString& code) const {
    if (code.isEmpty()) return QString();
    ReadSubjects();
    const int row = RowOf(code);
    if (row < 0 || parentRow_[row] == SubjectTree::kLeftOut) return QString();
    return SubjectTree::NodeText(code, subjects_[row].name);
}

void ChargeItemEditing::ShowTaxSubject(const QString& code) {
    taxCode_ = code;
    // A subject the tree does not offer still shows with its name; a code that is not
    // in the chart of accounts shows alone.
    QString text;
    if (!code.isEmpty()) {
        ReadSubjects();
        const int row = RowOf(code);
        text = row < 0 ? code : SubjectTree::NodeText(code, subjects_[row].name);
    }
    taxSubject_->setText(text);
}

void ChargeItemEditing::ReadAgain() {
    if (!subjectsRead_) return;  // the next need reads them
    QList<SubjectTree::Subject> rows = SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
    if (rows == subjects_) return;
    SubjectTree::Arrangement a = SubjectTree::Arrange(rows, SubjectTree::Unreached::LeftOut);
    subjects_ = std::move(rows);
    parentRow_ = std::move(a.parentRow);
    firstRow_ = std::move(a.firstRow);
    if (!treeMade_) return;
    if (!tree_->isVisible()) {
        treeMade_ = false;  // made again when it next shows
        return;
    }
    SubjectTree::Rebuild(tree_, subjects_,
                         {.unreached = SubjectTree::Unreached::LeftOut, .childImage = childImage_, .deferChildren = true});
}

void ChargeItemEditing::SubjectsChanged() {
    subjectsRead_ = false;
    treeMade_ = false;
}

bool ChargeItemEditing::ToggleTree(Box box, bool scroll) {
    pickFor_ = box;
    if (!tree_->isVisible()) {
        // Each opening offers the subjects as stored then (read first: when that fails
        // the tree stays as it was, closed).
        const bool wasRead = subjectsRead_;
        subjectsRead_ = false;
        try {
            ReadSubjects();
        } catch (...) {
            subjectsRead_ = wasRead;
            throw;
        }
        treeMade_ = false;
        MakeTree();
    }
    tree_->setVisible(!tree_->isVisible());
    tree_->raise();
    if (!tree_->isVisible()) {
        EnableButtons();
        return false;
    }
    // The node of the box's subject, found by the code before the first blank.
    const QString text = (box == Box::Subject ? subject_ : taxSubject_)->text();
    QTreeWidgetItem* node = text.isEmpty() ? nullptr : tree_->Node(SubjectTree::Key(text.section(QLatin1Char(' '), 0, 0)));
    if (node && node->text(0) != text) node = nullptr;
    tree_->clearSelection();
    if (node) {
        if (scroll)
            for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
        tree_->setCurrentItem(node);
        if (scroll) tree_->scrollToItem(node);
    } else {
        tree_->setCurrentItem(nullptr);
    }
    save_->setEnabled(false);
    delete_->setEnabled(false);
    return true;
}

void ChargeItemEditing::PickSubject() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node) return;
    // The subject as stored now: its name as another renamed it; one another removed
    // meanwhile is no longer offered, and nothing is picked.
    const QString key = TreeView::Key(node);
    ReadAgain();
    node = tree_->Node(key);
    if (!node) return;
    if (tree_->currentItem() != node) tree_->setCurrentItem(node);
    const QString text = node->text(0);
    // The pick is typed into the item, as the administrator's own typing is.
    const auto typed = [this](QWidget* box, const std::function<void()>& change) {
        if (record_) record_->UserChanges(box, change);
        else change();
    };
    if (pickFor_ == Box::Subject) {
        if (name_->text().isEmpty()) typed(name_, [&] { name_->setText(SubjectTree::Name(node).trimmed()); });
        typed(subject_, [&] { subject_->setText(text); });
    } else {
        typed(taxSubject_, [&] {
            taxCode_ = SubjectTree::Code(node);
            taxSubject_->setText(text);
        });
    }
    tree_->hide();
    EnableButtons();
}

void ChargeItemEditing::EnableButtons() {
    save_->setEnabled(true);
    delete_->setEnabled(editing_ && editing_());
}
