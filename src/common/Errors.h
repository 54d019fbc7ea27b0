#pragma once
// The error boxes of the screens. A handler never catches DbError itself: it runs
// inside Guarded (or is connected with OnClick / OnEvent), which shows the box its
// screen uses and leaves the screen as it was.
#include "common/MsgBox.h"
#include "db/DbError.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;

enum class ErrorStyle {
    NumberAndText,  // number, a blank, description
    Labelled,       // "错误号：" + number, a line break, "错误描述：" + description
    Text,           // description alone
    Inline,         // "错误号: " + number + " 错误描述: " + description, one line
    InlineCode,     // "错误码: " + number + " 错误描述: " + description, one line
};

// How a screen shows a database error: the text's form, the title (empty = program
// name) and the icon.
struct ErrorBox {
    ErrorStyle style = ErrorStyle::Labelled;
    QString title;
    int icon = vbInformation;
};

// The text of the box for an error: the database's words in the given form. A busy
// database (another user or program holds it) or a lost connection is first said in
// plain words (what happened, that nothing was done, when to try again), its database's
// words following on the next line.
QString ErrorText(const DbError& e, ErrorStyle style);
void ShowDbError(const DbError& e, const ErrorBox& box = {});
inline void ShowDbError(const DbError& e, ErrorStyle style, const QString& title = QString(), int icon = vbInformation) {
    ShowDbError(e, ErrorBox{style, title, icon});
}

// Runs a handler; a DbError it throws is shown in the given box. True when the
// handler ran through.
bool Guarded(const ErrorBox& box, const std::function<void()>& handler);

// Runs the reads that show a write again (its row, the list that holds it, the record's
// other pages) after the write went through. A DbError they throw is shown in the given
// box after the statement of what was written (written: the screen's own words, such as
// "管理项目保存成功！"), so the administrator knows the write was done and only its
// showing failed; a busy database or a lost connection is said there in plain words
// (the reading can be done again later by opening the screen again). False then: the
// screen keeps on show what it wrote.
bool GuardedAfterWrite(const ErrorBox& box, const QString& written, const std::function<void()>& reads);

// The choice that starts a handler: a combo box's entry, a check or option box, a tab, a
// list's current item, a number or date box. What it held at the user's latest input is
// kept, so that a handler of it that fails (a read refused: another program holds the
// database) puts it back before its box is shown: the screen stays as it was, the choice
// included. OnClick and OnEvent keep the choice of their sender themselves.
void KeepChoice(QObject* choice);
// Runs a handler of `choice` under the box: a DbError puts the choice back where the
// user's input found it, then shows the box. True when the handler ran through.
bool GuardedChoice(const ErrorBox& box, QObject* choice, const std::function<void()>& handler);

// Connects a button's click to a guarded handler (a check or option box clicked is put
// back when its handler fails).
void OnClick(QAbstractButton* button, const ErrorBox& box, std::function<void()> handler);
// Connects any signal to a guarded handler: OnEvent(list, &QListWidget::itemClicked, box, [this] { … }).
// A choice the sender holds is put back when the handler fails (see KeepChoice).
template <class Sender, class Signal, class Handler>
void OnEvent(Sender* sender, Signal signal, const ErrorBox& box, Handler handler) {
    KeepChoice(sender);
    QObject::connect(sender, signal, sender, [sender, box, handler](auto&&... args) {
        GuardedChoice(box, sender, [&] {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>) handler(std::forward<decltype(args)>(args)...);
            else handler();
        });
    });
}

// What a save says when another administrator changed the record it shows meanwhile (a
// field the user changed holds another's value now): nothing was written, the typing
// stays in its boxes. Shown in a box of its own, titled as given.
QString ChangedMeanwhileText();
void SayChangedMeanwhile(const QString& title = QStringLiteral("提示"));

// Closes and reopens the shared connection as some screens do before a load or a
// write; a failure shows "错误信息：" + the reason titled "信息文本" and gives false.
bool ReopenConnectionOrSay();
