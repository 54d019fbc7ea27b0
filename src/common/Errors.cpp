#include "common/Errors.h"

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
    case DbError::Kind::Other: break;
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

void ShowDbError(const DbError& e, const ErrorBox& box) { FailureBox(ErrorText(e, box.style), box.icon, box.title); }

bool Guarded(const ErrorBox& box, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const DbError& e) {
        ShowDbError(e, box);
        return false;
    }
}

bool GuardedAfterWrite(const ErrorBox& box, const QString& written, const std::function<void()>& reads) {
    try {
        reads();
        return true;
    } catch (const DbError& e) {
        MsgBox(written + QLatin1Char('\n') + QStringLiteral("但重新读取时出错：") + QLatin1Char('\n') +
                   WithPlain(PlainAfterWrite(e.kind), Detail(e, box.style)),
               box.icon, box.title);
        return false;
    }
}

namespace {
// What a choice held at the user's latest input on it (or on its drop-down, its tab bar,
// its list's viewport), until a handler of it has run.
class ChoiceMemory : public QObject {
public:
    explicit ChoiceMemory(QWidget* choice) : QObject(choice), choice_(choice) {
        setObjectName(QStringLiteral("ChoiceMemory"));
        Listen(choice);
        if (auto* combo = qobject_cast<QComboBox*>(choice)) {
            // A pick in the drop-down is made when the button is released there.
            Listen(combo->view());
            Listen(combo->view()->viewport(), true);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(choice)) {
            Listen(tabs->tabBar());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(choice)) {
            Listen(view->viewport());
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(choice)) {
            for (QWidget* inner : spin->findChildren<QWidget*>()) Listen(inner);
        }
    }
    static ChoiceMemory* Of(QObject* choice) {
        return choice ? choice->findChild<ChoiceMemory*>(QStringLiteral("ChoiceMemory"), Qt::FindDirectChildrenOnly) : nullptr;
    }
    void Forget() { kept_ = false; }
    void PutBack() {
        if (!kept_) return;
        kept_ = false;
        const QSignalBlocker block(choice_);
        if (auto* combo = qobject_cast<QComboBox*>(choice_)) {
            combo->setCurrentIndex(index_);
            if (combo->isEditable()) combo->setEditText(text_);
        } else if (auto* button = qobject_cast<QAbstractButton*>(choice_)) {
            if (button->autoExclusive() && qobject_cast<QRadioButton*>(button)) {
                // The option that was chosen is chosen again.
                if (option_) {
                    const QSignalBlocker blockOption(option_.data());
                    option_->setChecked(true);
                } else {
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
            const QSignalBlocker blockSelection(view->selectionModel());
            if (current_.isValid()) view->selectionModel()->setCurrentIndex(current_, QItemSelectionModel::ClearAndSelect);
            else view->selectionModel()->clear();
            view->viewport()->update();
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
        case QEvent::MouseButtonRelease:
            if (!releases_.contains(watched)) break;
            [[fallthrough]];
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            Capture();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Listen(QObject* o, bool releases = false) {
        if (!o) return;
        o->installEventFilter(this);
        if (releases) releases_ << o;
    }
    void Capture() {
        kept_ = true;
        if (auto* combo = qobject_cast<QComboBox*>(choice_)) {
            index_ = combo->currentIndex();
            text_ = combo->currentText();
        } else if (auto* button = qobject_cast<QAbstractButton*>(choice_)) {
            checked_ = button->isChecked();
            option_ = nullptr;
            if (button->parentWidget())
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
        } else {
            kept_ = false;
        }
    }

    QWidget* choice_;
    QList<QObject*> releases_;
    bool kept_ = false;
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
    new ChoiceMemory(w);
}

bool GuardedChoice(const ErrorBox& box, QObject* choice, const std::function<void()>& handler) {
    // The handler may close the screen that holds the choice.
    const QPointer<ChoiceMemory> memory = ChoiceMemory::Of(choice);
    try {
        handler();
        if (memory) memory->Forget();
        return true;
    } catch (const DbError& e) {
        if (memory) memory->PutBack();
        ShowDbError(e, box);
        return false;
    }
}

void OnClick(QAbstractButton* button, const ErrorBox& box, std::function<void()> handler) {
    KeepChoice(button);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, box, handler = std::move(handler)] { GuardedChoice(box, button, handler); });
}

bool ReopenConnectionOrSay() {
    QString error;
    if (ReopenConnection(&error)) return true;
    FailureBox(QStringLiteral("错误信息：") + error, vbInformation, QStringLiteral("信息文本"));
    return false;
}
