/*
 * Routes every message box, input box, file dialog and font dialog through one switch. While the
 * test hooks are on, each call appends a Shown entry to g_history and takes its answer from its
 * own queue, with a default when that queue is empty; otherwise it runs the real Qt dialog over
 * the active window. MsgBox, NoteOrMsgBox and FailureBox all end in ShowBox. All of this state
 * lives in file-level globals that Clear empties between tests.
 */
#include "common/MsgBox.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QAbstractButton>
#include <QApplication>
#include <QQueue>
#include <QStatusBar>
#include <optional>

namespace {
QString g_titleOverride;
bool g_hooks = false;
// Answer queues for the hooked dialogs, each read front first, one entry taken per dialog shown.
QQueue<int> g_answers;
struct InputAnswer { QString text; bool cancelled = false; };
QQueue<InputAnswer> g_inputs;
QQueue<QString> g_paths;
QQueue<std::optional<QFont>> g_fonts;  // nullopt = cancelled
QList<DialogHooks::Shown> g_history;
std::function<void()> g_whileShown;
QStringList g_notes;

QWidget* ParentWindow() { return QApplication::activeWindow(); }

// Gives the answer of a hooked box when none is queued. The low four bits pick the button row and
// bits 8 to 11 the default's index: vbYesNo + vbDefaultButton2 (4 + 256) gives row {vbYes, vbNo}
// and index 1, so vbNo. An unknown row or index falls back to vbOK or the row's first button.
int DefaultAnswer(int style) {
    const int buttons = style & 0x0F;
    const int def = (style & 0xF00) >> 8;
    static const QList<QList<int>> table = {
        {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel}};
    const auto& list = table.value(buttons, QList<int>{vbOK});
    return list.value(def, list.first());
}
}

QString AppTitle() {
    if (!g_titleOverride.isEmpty()) return g_titleOverride;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
void SetAppTitleOverride(const QString& title) { g_titleOverride = title; }

namespace {
int ShowBox(const QString& prompt, int style, const QString& title);
}

bool StatusNote(const QString& prompt, QWidget* near) {
    // Line breaks become blanks so the note fits one status-bar line; g_notes records the prompt
    // with its breaks.
    const QString line = QString(prompt).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The status bar nearest the list: the screen's own, else its window's. Never another
    // screen's bar; with none, nothing is said.
    QWidget* from = near ? near : QApplication::focusWidget();
    if (!from) from = QApplication::activeWindow();
    QStatusBar* found = nullptr;
    // Climbs from the starting widget through its parents and checks only each one's visible
    // direct-child bars. It stops at the first window, so no other window's bar is ever reached.
    for (QWidget* w = from; w && !found; w = w->parentWidget()) {
        for (QStatusBar* bar : w->findChildren<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible()) {
                found = bar;
                break;
            }
        if (w->isWindow()) break;
    }
    // Said once while it shows.
    if (found && found->currentMessage() == line) return true;
    if (g_hooks) g_notes.append(prompt);
    if (!found) return false;
    found->showMessage(line, 5000);
    return true;
}

int MsgBox(const QString& prompt, int style, const QString& title) { return ShowBox(prompt, style, title); }

namespace {
// Counts the live NotesForKey objects, so nested ones keep notes on until the outermost one ends.
int g_notesForKey = 0;
}
NotesForKey::NotesForKey() { ++g_notesForKey; }
NotesForKey::~NotesForKey() { --g_notesForKey; }
bool NotesForKey::On() { return g_notesForKey > 0; }

int NoteOrMsgBox(const QString& prompt, int style, const QString& title) {
    // Only the button bits are tested, so vbOKOnly + vbCritical also becomes a note and answers
    // vbOK.
    if (NotesForKey::On() && (style & 0x0F) == vbOKOnly) {
        StatusNote(prompt);
        return vbOK;
    }
    return ShowBox(prompt, style, title);
}

int FailureBox(const QString& prompt, int style, const QString& title) { return ShowBox(prompt, style, title); }

namespace {
int ShowBox(const QString& prompt, int style, const QString& title) {
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (g_hooks) {
        g_history.append({DialogHooks::Shown::Message, prompt, caption, style});
        // std::exchange empties g_whileShown before the call runs, so a box raised inside the call
        // does not run it again.
        if (auto call = std::exchange(g_whileShown, {})) {
            // The box's own event loop, turning while the user acts.
            QEventLoop loop;
            // The call runs as soon as the loop turns. The second timer ends the loop 50 ms later,
            // giving what the call set going that long before the box is answered.
            QTimer::singleShot(0, &loop, call);
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return g_answers.isEmpty() ? DefaultAnswer(style) : g_answers.dequeue();
    }
    QMessageBox box(ParentWindow());
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);  // typed or stored text is shown as it is, never as markup
    box.setText(prompt);
    // Bits 4 to 6 hold the icon (16, 32, 48 or 64); any other value shows none.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton b; int result; QString text; };
    QList<B> buttons;
    switch (style & 0x0F) {
    case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK, "确定"}, {QMessageBox::Cancel, vbCancel, "取消"}}; break;
    case vbAbortRetryIgnore: buttons = {{QMessageBox::Abort, vbAbort, "终止"}, {QMessageBox::Retry, vbRetry, "重试"}, {QMessageBox::Ignore, vbIgnore, "忽略"}}; break;
    case vbYesNoCancel: buttons = {{QMessageBox::Yes, vbYes, "是"}, {QMessageBox::No, vbNo, "否"}, {QMessageBox::Cancel, vbCancel, "取消"}}; break;
    case vbYesNo: buttons = {{QMessageBox::Yes, vbYes, "是"}, {QMessageBox::No, vbNo, "否"}}; break;
    case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry, "重试"}, {QMessageBox::Cancel, vbCancel, "取消"}}; break;
    default: buttons = {{QMessageBox::Ok, vbOK, "确定"}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons) set |= b.b;
    box.setStandardButtons(set);
    for (const auto& b : buttons) box.button(b.b)->setText(b.text);
    const int def = (style & 0xF00) >> 8;
    // The default's index comes from bits 8 to 11, as in DefaultAnswer; vbDefaultButton3 on a
    // two-button box falls back to the first button.
    box.setDefaultButton(buttons.value(def, buttons.first()).b);
    // exec returns the clicked standard button, which is matched back to its MsgBoxResult.
    const int clicked = box.exec();
    for (const auto& b : buttons)
        if (b.b == clicked) return b.result;
    // Closed with Esc or the close box: the cancel-like answer.
    for (const auto& b : buttons)
        if (b.result == vbCancel || b.result == vbNo) return b.result;
    // Only boxes without Cancel or No get here: an OK-only box answers vbOK and an
    // abort/retry/ignore box answers vbAbort.
    return buttons.first().result;
}
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (g_hooks) {
        g_history.append({DialogHooks::Shown::Input, prompt, caption, 0});
        // With nothing queued the box answers its default text, as if accepted unchanged; a queued
        // cancel answers an empty text.
        if (g_inputs.isEmpty()) return defaultText;
        const auto a = g_inputs.dequeue();
        return a.cancelled ? QString() : a.text;
    }
    bool ok = false;
    QInputDialog dlg(ParentWindow());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    // Every label shows plain text, so the prompt is never read as markup, as in the message box.
    for (QLabel* l : dlg.findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
    ok = dlg.exec() == QDialog::Accepted;
    const QString text = dlg.textValue();
    return ok ? text : QString();
}

namespace FileDialogs {
// Records the caption as both text and title, then answers the next queued path; an empty queue
// answers an empty path, read as cancelled.
static QString Hooked(DialogHooks::Shown::Kind kind, const QString& caption) {
    g_history.append({kind, caption, caption, 0});
    return g_paths.isEmpty() ? QString() : g_paths.dequeue();
}
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    if (g_hooks) return Hooked(DialogHooks::Shown::OpenFile, caption);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        bool confirmOverwrite) {
    if (g_hooks) return Hooked(DialogHooks::Shown::SaveFile, caption);
    const QFileDialog::Options options = confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, options);
}
QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    if (g_hooks) return Hooked(DialogHooks::Shown::Directory, caption);
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}
QFont GetFont(QWidget* parent, const QFont& initial, bool* ok) {
    if (g_hooks) {
        g_history.append({DialogHooks::Shown::Font, initial.family(), QString(), 0});
        // An empty font queue counts as cancelled: ok is false and initial comes back.
        const std::optional<QFont> answer = g_fonts.isEmpty() ? std::nullopt : g_fonts.dequeue();
        if (ok) *ok = answer.has_value();
        return answer.value_or(initial);
    }
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, initial, parent ? parent : ParentWindow());
    if (ok) *ok = accepted;
    return accepted ? font : initial;
}
}

namespace DialogHooks {
// Turning the hooks off also runs Clear, so no answer or history from one test reaches the next.
void Enable(bool on) { g_hooks = on; if (!on) Clear(); }
bool Enabled() { return g_hooks; }
void QueueAnswer(int r) { g_answers.enqueue(r); }
void QueueInput(const QString& text) { g_inputs.enqueue({text, false}); }
void QueueInputCancel() { g_inputs.enqueue({QString(), true}); }
void QueuePath(const QString& path) { g_paths.enqueue(path); }
void QueueFont(const QFont& font) { g_fonts.enqueue(font); }
void QueueFontCancel() { g_fonts.enqueue(std::nullopt); }
const QList<Shown>& History() { return g_history; }
QStringList Messages() {
    QStringList out;
    for (const auto& s : g_history)
        if (s.kind == Shown::Message) out << s.text;
    return out;
}
void WhileShown(std::function<void()> call) { g_whileShown = std::move(call); }
// Leaves g_hooks, the title override and the NotesForKey count as they are.
void Clear() { g_whileShown = nullptr; g_answers.clear(); g_inputs.clear(); g_paths.clear(); g_fonts.clear(); g_history.clear(); g_notes.clear(); }
QStringList StatusNotes() { return g_notes; }
}
