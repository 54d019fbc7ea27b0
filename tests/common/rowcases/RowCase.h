#pragma once
// One case of the "acts on the record shown" table: a screen opened on a small
// database, a row clicked, the current row moved with the keys (or the mouse), then one
// of the screen's actions; the case checks the database and the list itself.
#include "DatabaseHeld.h"
#include "Driver.h"
#include "common/Screens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlRecord>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

struct RowCase {
    const char* name;
    // The rows the case needs (on top of the demo organisation when demo is set).
    std::function<void(const TestDb&)> fixture;
    // Opens the screen, clicks, moves, acts and checks (QCOMPARE / QVERIFY inside).
    std::function<void(const TestDb&)> run;
    bool demo = false;
};
Q_DECLARE_METATYPE(RowCase)

// A key pressed in a grid, as the user does after clicking a row.
inline void GridKey(const QWidget* screen, const char* grid, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) Drive::Key(screen, QString::fromUtf8(grid), key);
}
// A key pressed with modifiers (Ctrl+End) in a grid.
inline void GridKey(const QWidget* screen, const char* grid, Qt::Key key, Qt::KeyboardModifier mods) {
    Drive::Key(screen, QString::fromUtf8(grid), key, mods);
}

// Every row a query gives, its columns joined by "|", a NULL column written as nullText.
inline QStringList JoinedRows(const TestDb& db, const QString& sql, const QString& nullText = QString()) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows(sql)) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) && !nullText.isNull() ? nullText : r.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}
// The rows stored before, unchanged, and one more after them.
inline void OneRowAdded(const QStringList& before, const QStringList& after) {
    QCOMPARE(after.size(), before.size() + 1);
    QCOMPARE(after.mid(0, before.size()), before);
}
// A key pressed where the keyboard focus is, as the user goes on typing (text: what
// the key types, where it is not the key's own).
inline void FocusKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (text.isEmpty()) QTest::keyClick(focus, key, mods);
    else QTest::sendKeyEvent(QTest::Click, focus, key, text, mods);
}
// The mouse wheel turned over a widget: notches towards the end (negative: towards the
// start).
inline void Wheel(QWidget* w, int notches) {
    const QPoint at = w->rect().center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// An entry picked from a combo box's open drop-down with the mouse, as the user does;
// whatever the screen then makes of the choice (it may put the former entry back).
inline void PickFromDropDown(const QWidget* screen, const char* combo, const QString& text) {
    auto* c = Drive::Get<QComboBox>(screen, QString::fromUtf8(combo));
    const int i = c->findText(text);
    QVERIFY(i >= 0);
    c->setFocus();
    c->showPopup();
    QAbstractItemView* view = c->view();
    const QModelIndex at = c->model()->index(i, c->modelColumn());
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    QTRY_VERIFY(!view->isVisible());
}

// The dialog the next click opens modally: the check runs inside it, then it closes.
inline void InModal(const QString& screen, std::function<void(QWidget*)> check = {}) {
    QTimer::singleShot(0, [screen, check] {
        auto* d = dynamic_cast<Form*>(Screens::Get(screen));
        QVERIFY2(d, qPrintable(screen));
        Drive::Settle();
        if (check) check(d);
        if (QWidget* open = Screens::Get(screen); open && open->isVisible()) d->Unload();
    });
}

// Another program holds the database while the screen is opened: it stays closed and one
// box says why.
inline void StaysClosedWhileHeld(const TestDb& db, const QString& screen) {
    Drive::ClearMessages();
    DatabaseHeld held(db);
    QVERIFY(!Screens::Show(screen));
    Drive::Settle();
    QVERIFY(!Screens::Get(screen));
    QCOMPARE(Drive::Messages().size(), 1);
    QVERIFY2(Drive::LastMessage().startsWith(QStringLiteral("数据库正被其他用户或程序使用")), qPrintable(Drive::LastMessage()));
}

// Another window of the console activated, then the screen's window again.
inline void ActivatedAgain(QWidget* w) {
    // The screen's window active first, as far as it becomes so by itself (it is activated
    // again below in any case).
    if (!w->window()->isActiveWindow()) static_cast<void>(QTest::qWaitForWindowActive(w->window()));
    QWidget other;
    other.setWindowTitle(QStringLiteral("其它窗口"));
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    Drive::Settle();
}

// Text committed through an input method (ibus, fcitx) at the end of what a box holds, as
// the user types it: the caret put at the end, then, from one queued call of the input
// method's own, the composing text and the commit, each an input method event sent to the
// box (an editable combo box's line edit).
inline void CommitThroughInputMethod(QWidget* box, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
    QVERIFY(box);
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->end(false);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->moveCursor(QTextCursor::End);
    else if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->moveCursor(QTextCursor::End);
    const auto delivered = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp,
        [target = QPointer<QWidget>(box), text, delivered] {
            *delivered = true;
            if (!target) return;
            QInputMethodEvent composing(text, {});
            QCoreApplication::sendEvent(target, &composing);
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(target, &commit);
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(*delivered);
}
