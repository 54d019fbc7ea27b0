/*
 * Keeps text marked with RtfCodec::ProtectedProperty from being changed by checking every path
 * that edits the box: keys, input-method commits, pastes, drops and the context menu. Each path
 * asks InsertBlocked (would new text land inside or over protected characters) or DeleteBlocked
 * (would a deletion remove one). Both rest on ProtectedAt, which tests one character, and
 * AnyProtected, which scans a range. A blocked event is accepted or ignored before QTextEdit sees
 * it, so the document stays as it was.
 */
#include "documents/ProtectedTextEdit.h"

#include "documents/RtfCodec.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// The character at position pos (the one after the caret there) is protected.
bool ProtectedAt(const QTextDocument* doc, int pos) {
    // Out-of-range positions and the final position, which holds the closing paragraph separator,
    // count as unprotected, so checks at the very start or end never block.
    if (pos < 0 || pos >= doc->characterCount() - 1) return false;
    QTextCursor c(const_cast<QTextDocument*>(doc));
    c.setPosition(pos + 1);  // the format of the character before the caret
    return c.charFormat().property(RtfCodec::ProtectedProperty).toBool();
}

bool AnyProtected(const QTextDocument* doc, int from, int to) {
    // Visits each block starting before to, and in it each fragment overlapping the range; one
    // protected fragment suffices. Example: a selection 3 to 7 overlaps a protected fragment 6 to
    // 9, but not one from 7 to 9.
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid()) continue;
            const int start = f.position(), end = f.position() + f.length();
            if (end <= from || start >= to) continue;
            if (f.charFormat().property(RtfCodec::ProtectedProperty).toBool()) return true;
        }
    }
    return false;
}

// Standard shortcuts first so platform bindings are recognised, then the keys that change text,
// then printable typed text without Ctrl.
bool IsEditingKey(QKeyEvent* e) {
    if (e == QKeySequence::Cut || e == QKeySequence::Paste || e == QKeySequence::Delete ||
        e == QKeySequence::DeleteEndOfWord || e == QKeySequence::DeleteStartOfWord ||
        e == QKeySequence::DeleteEndOfLine || e == QKeySequence::DeleteCompleteLine ||
        e == QKeySequence::Undo || e == QKeySequence::Redo)
        return true;
    switch (e->key()) {
    case Qt::Key_Backspace: case Qt::Key_Delete: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    return !e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier);
}
}

ProtectedTextEdit::ProtectedTextEdit(QWidget* parent) : QTextEdit(parent) {
    // Undo could bring back or take away protected text behind the checks.
    setUndoRedoEnabled(false);
}

bool ProtectedTextEdit::InsertBlocked() const {
    // A selection is checked whole, since typing replaces it. Without one, typing at an edge of a
    // run is allowed: with protected characters at 5 to 7, a caret at 6 is blocked, a caret at 5
    // or 8 is not.
    const QTextCursor c = textCursor();
    if (c.hasSelection()) return AnyProtected(document(), c.selectionStart(), c.selectionEnd());
    // Inside a protected run: both neighbours are protected.
    return ProtectedAt(document(), c.position() - 1) && ProtectedAt(document(), c.position());
}

bool ProtectedTextEdit::DeleteBlocked(bool forward) const {
    const QTextCursor c = textCursor();
    if (c.hasSelection()) return AnyProtected(document(), c.selectionStart(), c.selectionEnd());
    // Delete removes the character at the caret, Backspace the one before; at the start position
    // minus one is out of range and never blocks.
    return ProtectedAt(document(), forward ? c.position() : c.position() - 1);
}

void ProtectedTextEdit::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly() && IsEditingKey(e)) {
        bool blocked = false;
        // Qt chooses the span these remove, so the whole block around the caret is checked: any
        // protected character in the paragraph blocks them.
        const bool word = e == QKeySequence::DeleteEndOfWord || e == QKeySequence::DeleteStartOfWord ||
                          e == QKeySequence::DeleteEndOfLine || e == QKeySequence::DeleteCompleteLine;
        if (word) {
            // Whole-word and whole-line deletes: check the block they work in.
            const QTextBlock b = textCursor().block();
            blocked = AnyProtected(document(), b.position(), b.position() + b.length());
        } else if (e == QKeySequence::Cut || e == QKeySequence::Delete || e->key() == Qt::Key_Delete) {
            blocked = DeleteBlocked(true);
        } else if (e->key() == Qt::Key_Backspace) {
            blocked = DeleteBlocked(false);
        } else {
            // Everything else that edits, Paste, Return, Tab and typed text among it, inserts at
            // the caret or over the selection.
            blocked = InsertBlocked();
        }
        // Accepted so the key goes no further and the document is untouched.
        if (blocked) {
            e->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
}

void ProtectedTextEdit::inputMethodEvent(QInputMethodEvent* e) {
    // Pre-edit text shown while composing passes; only the committed string is checked.
    if (!e->commitString().isEmpty() && InsertBlocked()) {
        e->accept();
        return;
    }
    QTextEdit::inputMethodEvent(e);
}

bool ProtectedTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return !InsertBlocked() && QTextEdit::canInsertFromMimeData(source);
}

void ProtectedTextEdit::insertFromMimeData(const QMimeData* source) {
    // The caret may have moved since canInsertFromMimeData was asked, so the check runs again
    // before inserting.
    if (InsertBlocked()) return;
    QTextEdit::insertFromMimeData(source);
}

void ProtectedTextEdit::contextMenuEvent(QContextMenuEvent* e) {
    // Actions of Qt's standard menu are found by their object names; the menu is deleted on
    // return.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(e->pos()));
    const bool deleteBlocked = DeleteBlocked(true);
    for (QAction* a : menu->actions()) {
        const QString name = a->objectName();
        if ((name == QLatin1String("edit-cut") || name == QLatin1String("edit-delete")) && deleteBlocked)
            a->setEnabled(false);
        if (name == QLatin1String("edit-paste") && InsertBlocked()) a->setEnabled(false);
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) a->setEnabled(false);
    }
    menu->exec(e->globalPos());
}

void ProtectedTextEdit::dragEnterEvent(QDragEnterEvent* e) {
    // Dragging a protected selection away would move it out of its place.
    if (e->source() == this && DeleteBlocked(true)) {
        e->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(e);
}

void ProtectedTextEdit::dropEvent(QDropEvent* e) {
    // Checked again on drop, since moving text out of this box would delete the protected
    // selection.
    if (e->source() == this && DeleteBlocked(true)) {
        e->ignore();
        return;
    }
    // Where the text would land must not be inside protected text.
    const QTextCursor at = cursorForPosition(e->position().toPoint());
    // The InsertBlocked rule for a caret: only a landing point with protected characters on both
    // sides is refused.
    if (ProtectedAt(document(), at.position() - 1) && ProtectedAt(document(), at.position())) {
        e->ignore();
        return;
    }
    QTextEdit::dropEvent(e);
}
