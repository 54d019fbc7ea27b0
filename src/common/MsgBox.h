#pragma once
// Message boxes, input boxes and file dialogs of the whole program.
// Every box goes through these functions so that tests can answer them and read
// back what was shown, without a real dialog appearing.
#include <QString>
#include <QStringList>
#include <QList>
#include <QFont>
#include <functional>

class QWidget;

// Buttons, icons and answers, with the values of the classic message-box API.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The name of the program file without its extension: the default title of every
// box and the module name of the menu permissions.
QString AppTitle();
void SetAppTitleOverride(const QString& title); // for tests; empty restores the file name

// Shows a message box; title empty = AppTitle(). Returns one of MsgBoxResult.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// What a list's click says in a box, said by the same code when a key moved the list (a
// key's follower, see EditedRecord): a box with 确定 alone is then a note in the status
// bar instead (answered 确定); any other box is shown.
int NoteOrMsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// While one is alive a key has moved a list and its record is being shown: NoteOrMsgBox
// says its boxes with 确定 alone as notes.
class NotesForKey {
public:
    NotesForKey();
    ~NotesForKey();
    NotesForKey(const NotesForKey&) = delete;
    NotesForKey& operator=(const NotesForKey&) = delete;
    static bool On();
};
// Says a note in the status bar nearest `near` (default: the widget with the keyboard):
// the screen's own, else its window's, never another screen's. A note already showing is
// not said again. False when there is no status bar to say it in.
bool StatusNote(const QString& prompt, QWidget* near = nullptr);
// A failure's box (a database error): shown whatever raises it.
int FailureBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Input box: returns the typed text, or an empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

namespace FileDialogs {
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// confirmOverwrite false: no "replace the existing file?" question (for saves that
// update an existing file rather than replace it).
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        bool confirmOverwrite = true);
QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir);
// The font dialog, preset with initial; ok receives whether the administrator confirmed.
// Returns the chosen font, or initial when cancelled.
QFont GetFont(QWidget* parent, const QFont& initial, bool* ok);
}

// Test hooks. While enabled, no dialog is shown: each box is recorded and answered
// from the queue (or with its default button / an empty text when the queue is empty).
namespace DialogHooks {
struct Shown {
    enum Kind { Message, Input, OpenFile, SaveFile, Directory, Font } kind = Message;
    QString text;   // prompt or caption
    QString title;
    int style = 0;  // buttons + icon of a message box
    int icon() const { return style & 0x70; }
    int buttons() const { return style & 0x0F; }
};
void Enable(bool on = true);
bool Enabled();
void QueueAnswer(int msgBoxResult);
void QueueInput(const QString& text);          // an input-box answer; use QueueInputCancel for cancel
void QueueInputCancel();
void QueuePath(const QString& path);           // a file-dialog answer; empty = cancelled
void QueueFont(const QFont& font);             // a confirmed font-dialog answer
void QueueFontCancel();                        // a cancelled font dialog (also when the queue is empty)
const QList<Shown>& History();
QStringList Messages();                        // texts of the message boxes shown so far
QStringList StatusNotes();                     // messages said in a status bar instead of a box
// The next message box turns its own event loop for a moment and runs `call` there, as the
// user acting while it is up.
void WhileShown(std::function<void()> call);
void Clear();
}
