#include "common/Errors.h"

#include "common/Action.h"
#include "db/Connection.h"

#include "common/FlexGrid.h"
#include "common/TreeView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace {
// The database's own words in the form of the screen's box.
QString Detail(const DbError& e, ErrorStyle style) {
    switch (style) {
    case ErrorStyle::NumberAndText: return e.number + QLatin1Char(' ') + e.description;
    case ErrorStyle::Labelled:
        return QStringLiteral("错误号：") + e.number + QLatin1Char('\n') + QStringLiteral("错误描述：") + e.description;
    case ErrorStyle::Text: return e.description;
    case ErrorStyle::Inline:
        return QStringLiteral("错误号: ") + e.number + QStringLiteral(" 错误描述: ") + e.description;
    case ErrorStyle::InlineCode:
        return QStringLiteral("错误码: ") + e.number + QStringLiteral(" 错误描述: ") + e.description;
    }
    return e.description;
}

// What a busy database or a lost connection means for the action the administrator took.
QString Plain(DbError::Kind kind) {
    switch (kind) {
    case DbError::Kind::Busy: return QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。");
    case DbError::Kind::Lost: return QStringLiteral("与数据库的连接已中断，本次操作没有执行。请检查网络，待连接恢复后再试。");
    case DbError::Kind::Other: return QStringLiteral("数据库操作出错，本次操作没有执行。");
    }
    return {};
}

// The same after a write that went through: only the reading again failed.
QString PlainAfterWrite(DbError::Kind kind) {
    switch (kind) {
    case DbError::Kind::Busy:
        return QStringLiteral("数据库正被其他用户或程序使用，暂时无法重新读取。请稍后重新打开本窗口查看。");
    case DbError::Kind::Lost:
        return QStringLiteral("与数据库的连接已中断，暂时无法重新读取。请检查网络，待连接恢复后重新打开本窗口查看。");
    case DbError::Kind::Other: break;
    }
    return {};
}

QString WithPlain(const QString& plain, const QString& detail) {
    return plain.isEmpty() ? detail : plain + QLatin1Char('\n') + detail;
}
}

QString ErrorText(const DbError& e, ErrorStyle style) { return WithPlain(Plain(e.kind), Detail(e, style)); }

void ShowDbError(const DbError& e, const ErrorBox& box) {
    // One action says one failure.
    if (Action::MaySayFailure()) FailureBox(ErrorText(e, box.style), box.icon, box.title);
}

bool Guarded(const ErrorBox& box, const std::function<void()>& handler) {
    const Action action;
    try {
        handler();
        return true;
    } catch (const DbError& e) {
        // A window being opened does not open on a failed read: its opening says it.
        if (Action::InOpening()) throw;
        ShowDbError(e, box);
        return false;
    }
}

bool GuardedAfterWrite(const ErrorBox& box, const QString& written, const std::function<void()>& reads) {
    const Action action;
    try {
        reads();
        return true;
    } catch (const DbError& e) {
        if (Action::MaySayFailure())
            FailureBox(written + QLatin1Char('\n') + QStringLiteral("但重新读取时出错：") + QLatin1Char('\n') +
                           WithPlain(PlainAfterWrite(e.kind), Detail(e, box.style)),
                       box.icon, box.title);
        return false;
    }
}

namespace {
// What a choice shows: a combo box's entry, a tick, the option chosen among its siblings,
// a tab, a list's current line, a number or a date, as the screen showed it when the
// user's input began (a key, a click's press, a wheel notch), or at the end of a fill of
// the code run outside the user's input (a window's opening, a timer, a queued call). A
// handler of the choice that fails puts it back there: a move or a paint between a click's
// press and its release takes nothing.
class ChoiceMemory : public QObject {
public:
    explicit ChoiceMemory(QWidget* choice) : QObject(choice), choice_(choice) {
        setObjectName(QStringLiteral("ChoiceMemory"));
        if (auto* view = qobject_cast<QAbstractItemView*>(choice)) {
            // A key makes the next line current, then selects it (see PutBack).
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
        }
        All().insert(this);
        Take();
    }
    ~ChoiceMemory() override { All().remove(this); }
    static ChoiceMemory* Of(QObject* choice) {
        return choice ? choice->findChild<ChoiceMemory*>(QStringLiteral("ChoiceMemory"), Qt::FindDirectChildrenOnly) : nullptr;
    }
    // Every choice shows what it shows now; given a window, the choices in it.
    static void TakeAll(const QWidget* window = nullptr) {
        for (ChoiceMemory* m : All())
            if (!window || m->choice_->window() == window) m->Take();
    }
    // After the failure's box: the view finishes its key first.
    void AfterBox() {
        if (settling_) RunLater(this, [this] { Settle(); });
    }
    void PutBack() {
        const QSignalBlocker block(choice_);
        if (auto* combo = qobject_cast<QComboBox*>(choice_)) {
            combo->setCurrentIndex(index_);
            if (combo->isEditable()) combo->setEditText(text_);
        } else if (auto* button = qobject_cast<QAbstractButton*>(choice_)) {
            if (button->autoExclusive() && qobject_cast<QRadioButton*>(button)) {
                // The option that was chosen among its siblings is chosen again.
                if (option_) {
                    const QSignalBlocker blockOption(option_.data());
                    option_->setChecked(true);
                }
                if (option_ != button && button->isChecked()) {
                    button->setAutoExclusive(false);
                    button->setChecked(false);
                    button->setAutoExclusive(true);
                }
            } else {
                button->setChecked(checked_);
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(choice_)) {
            tabs->setCurrentIndex(index_);
        } else if (auto* bar = qobject_cast<QTabBar*>(choice_)) {
            bar->setCurrentIndex(index_);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(choice_)) {
            PutViewBack(view);
            // A key makes the next line current and selects it after: what the view does
            // for the key once the handler has failed must reach no handler, and is
            // undone once the key is done (see Settle).
            if (byKey_ && !settling_ && !view->selectionModel()->signalsBlocked()) {
                view->selectionModel()->blockSignals(true);
                settling_ = true;
            }
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(choice_)) {
            date->setDateTime(value_.toDateTime());
        } else if (auto* spin = qobject_cast<QSpinBox*>(choice_)) {
            spin->setValue(value_.toInt());
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(choice_)) {
            dspin->setValue(value_.toDouble());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyRelease:
            if (watched == choice_) Settle();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Settle();
            byKey_ = event->type() == QEvent::KeyPress;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QSet<ChoiceMemory*>& All() {
        static QSet<ChoiceMemory*> all;
        return all;
    }
    void PutViewBack(QAbstractItemView* view) {
        const QSignalBlocker blockSelection(view->selectionModel());
        if (current_.isValid()) view->selectionModel()->setCurrentIndex(current_, QItemSelectionModel::ClearAndSelect);
        else view->selectionModel()->clear();
        view->viewport()->update();
    }
    // The key whose handler failed is done: the line shown is chosen again, and the
    // view's signals flow again.
    void Settle() {
        if (!settling_) return;
        settling_ = false;
        if (auto* view = qobject_cast<QAbstractItemView*>(choice_)) {
            view->selectionModel()->blockSignals(false);
            PutViewBack(view);
        }
    }
    // What the screen shows now.
    void Take() {
        if (settling_) return;
        if (auto* combo = qobject_cast<QComboBox*>(choice_)) {
            index_ = combo->currentIndex();
            text_ = combo->currentText();
        } else if (auto* button = qobject_cast<QAbstractButton*>(choice_)) {
            checked_ = button->isChecked();
            option_ = nullptr;
            if (button->autoExclusive() && qobject_cast<QRadioButton*>(button) && button->parentWidget())
                for (QRadioButton* r : button->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
                    if (r->isChecked() && r->autoExclusive()) option_ = r;
        } else if (auto* tabs = qobject_cast<QTabWidget*>(choice_)) {
            index_ = tabs->currentIndex();
        } else if (auto* bar = qobject_cast<QTabBar*>(choice_)) {
            index_ = bar->currentIndex();
        } else if (auto* view = qobject_cast<QAbstractItemView*>(choice_)) {
            current_ = QPersistentModelIndex(view->currentIndex());
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(choice_)) {
            value_ = date->dateTime();
        } else if (auto* spin = qobject_cast<QSpinBox*>(choice_)) {
            value_ = spin->value();
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(choice_)) {
            value_ = dspin->value();
        }
    }

    QWidget* choice_;
    bool byKey_ = false;     // the latest input on the view was a key
    bool settling_ = false;  // a key's handler failed: the view's signals wait for its end
    int index_ = -1;
    QString text_;
    bool checked_ = false;
    QPointer<QAbstractButton> option_;
    QPersistentModelIndex current_;
    QVariant value_;
};

// Lists and trees of the screens' records put their current row back themselves.
bool KeepsItsOwnRow(QObject* o) { return qobject_cast<FlexGrid*>(o) || qobject_cast<TreeView*>(o); }
}

void KeepChoice(QObject* choice) {
    auto* w = qobject_cast<QWidget*>(choice);
    if (!w || KeepsItsOwnRow(w) || ChoiceMemory::Of(w)) return;
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->isCheckable()) return;
    if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabWidget*>(w) &&
        !qobject_cast<QTabBar*>(w) && !qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QAbstractSpinBox*>(w))
        return;
    static const bool followsFills = [] {
        // What a choice shows when the user's input begins, in the window it goes to; and
        // after each fill of the code that runs outside the user's input and outside a
        // click (a window's opening, a timer, a queued call).
        ConsoleApplication::AtInputBegin([](QWidget* window) { ChoiceMemory::TakeAll(window); });
        EditedRecord::AfterEveryFill([] {
            if (!EditedRecord::InUserInput() && !ConsoleApplication::InClick()) ChoiceMemory::TakeAll();
        });
        return true;
    }();
    Q_UNUSED(followsFills);
    new ChoiceMemory(w);
}

bool GuardedChoice(const ErrorBox& box, QObject* choice, const std::function<void()>& handler) {
    const Action action;
    // The handler may close the screen that holds the choice.
    const QPointer<ChoiceMemory> memory = ChoiceMemory::Of(choice);
    try {
        handler();
        return true;
    } catch (const DbError& e) {
        if (Action::InOpening()) throw;
        if (memory) memory->PutBack();
        ShowDbError(e, box);
        if (memory) memory->AfterBox();
        return false;
    }
}

void OnClick(QAbstractButton* button, const ErrorBox& box, std::function<void()> handler) {
    KeepChoice(button);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, box, handler = std::move(handler)] { GuardedChoice(box, button, handler); });
}

QString ChangedMeanwhileText() { return QStringLiteral("该记录已被其他用户修改，本次保存没有执行。"); }
void SayChangedMeanwhile(const QString& title) { MsgBox(ChangedMeanwhileText(), vbExclamation, title); }

bool ReopenConnectionOrSay() {
    QString error;
    if (ReopenConnection(&error)) return true;
    if (Action::MaySayFailure()) FailureBox(QStringLiteral("错误信息：") + error, vbInformation, QStringLiteral("信息文本"));
    return false;
}
