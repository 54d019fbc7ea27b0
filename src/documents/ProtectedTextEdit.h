#pragma once
// A rich-text box whose protected text (RtfCodec::ProtectedProperty) cannot be
// changed: typing, deleting, cutting, pasting or dropping that would touch protected
// characters is refused. Formatting through the toolbar is still possible.
#include <QTextEdit>

class ProtectedTextEdit : public QTextEdit {
public:
    explicit ProtectedTextEdit(QWidget* parent = nullptr);

    // True when replacing the selection (or, without one, inserting at the caret)
    // would touch protected text.
    bool InsertBlocked() const;
    // True when deleting backwards (Backspace) or forwards (Delete) would.
    bool DeleteBlocked(bool forward) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};
