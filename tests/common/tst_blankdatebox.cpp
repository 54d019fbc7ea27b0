// A date box that can show no date, as the user works it with the keys: it offers today
// while it has the focus, today typed is a date (also when the keys leave it on today),
// Delete and Backspace take a date back to none, and a box left with today only offered
// shows its blank again and means no date.
#include "Driver.h"

#include "common/BlankDateBox.h"
#include "common/EditedRecord.h"

#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {
// A window with the date box and another box to leave it for; the record it belongs to.
struct DateWindow {
    DateWindow() {
        host.resize(300, 100);
        box = new QDateEdit(&host);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setCalendarPopup(true);
        box->setGeometry(0, 0, 140, 24);
        other = new QLineEdit(&host);
        other->setGeometry(150, 0, 140, 24);
        date = new BlankDateBox(box);
        record = new EditedRecord(nullptr, true);
        record->setParent(&host);
        date->WatchIn(record, EditedRecord::kFirstPart);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
    }
    // The date shown by code, as a screen shows its record; the comparison starts afresh.
    void Show(const QDate& d) {
        const EditedRecord::Filling filling;
        date->Show(d);
        record->ClearTyped();
    }
    void Focus() {
        other->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::TabFocusReason);
    }
    void Leave() { other->setFocus(Qt::TabFocusReason); }
    QWidget host;
    QDateEdit* box = nullptr;
    QLineEdit* other = nullptr;
    BlankDateBox* date = nullptr;
    EditedRecord* record = nullptr;
};

enum class Gesture {
    FocusOnly,     // the focus in and out again, nothing typed
    DigitsOfToday, // today's date typed over today offered
    UpThenDown,    // a step to tomorrow and back to today
    Wheel,         // a wheel notch up and one back
    InputMethod,   // today's year committed by an input method
    WordCommitted, // an input method's commit that enters nothing into a date: 年
    LetterCommitted, // an input method's commit of a letter
    WideDigitCommitted, // an input method's commit of a full-width digit: ２
    Delete,        // Delete
    Backspace,     // Backspace
    DeleteThenUp,  // Delete, then ↑ on the blank (which gives today)
};

void Make(DateWindow& w, Gesture g) {
    w.Focus();
    switch (g) {
    case Gesture::FocusOnly: break;
    case Gesture::DigitsOfToday: QTest::keyClicks(w.box, QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))); break;
    case Gesture::UpThenDown:
        QTest::keyClick(w.box, Qt::Key_Up);
        QTest::keyClick(w.box, Qt::Key_Down);
        break;
    case Gesture::Wheel:
        for (int notch : {1, -1}) {
            const QPoint at = w.box->rect().center();
            QWheelEvent e(at, w.box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.box, &e);
        }
        break;
    case Gesture::InputMethod:
    case Gesture::WordCommitted:
    case Gesture::LetterCommitted:
    case Gesture::WideDigitCommitted: {
        const QString text = g == Gesture::InputMethod    ? QString::number(QDate::currentDate().year())
                             : g == Gesture::WordCommitted ? QStringLiteral("年")
                             : g == Gesture::LetterCommitted ? QStringLiteral("a")
                                                             : QStringLiteral("２");
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(w.box, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(w.box, &commit);
        break;
    }
    case Gesture::Delete: QTest::keyClick(w.box, Qt::Key_Delete); break;
    case Gesture::Backspace: QTest::keyClick(w.box, Qt::Key_Backspace); break;
    case Gesture::DeleteThenUp:
        QTest::keyClick(w.box, Qt::Key_Delete);
        QTest::keyClick(w.box, Qt::Key_Up);
        break;
    }
    w.Leave();
}
}

class TestBlankDateBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // The gestures on a box without a date and on one showing a date: the date it means
    // once left, whether that is typed, and what it shows.
    void keysGiveAndClearDates_data() {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<QDate>("means");
        QTest::addColumn<bool>("typed");
        const QDate today = QDate::currentDate();
        const QDate stored(2023, 3, 1);
        QTest::newRow("no date, focus only") << QDate() << int(Gesture::FocusOnly) << QDate() << false;
        QTest::newRow("no date, today's digits typed") << QDate() << int(Gesture::DigitsOfToday) << today << true;
        QTest::newRow("no date, up then down") << QDate() << int(Gesture::UpThenDown) << today << true;
        QTest::newRow("no date, wheel up and back") << QDate() << int(Gesture::Wheel) << today << true;
        QTest::newRow("no date, input method's year") << QDate() << int(Gesture::InputMethod) << today << true;
        QTest::newRow("no date, input method's 年") << QDate() << int(Gesture::WordCommitted) << QDate() << false;
        QTest::newRow("no date, input method's letter") << QDate() << int(Gesture::LetterCommitted) << QDate() << false;
        QTest::newRow("no date, input method's full-width digit") << QDate() << int(Gesture::WideDigitCommitted) << QDate() << false;
        QTest::newRow("a date, input method's 年") << stored << int(Gesture::WordCommitted) << stored << false;
        QTest::newRow("no date, Delete on today offered") << QDate() << int(Gesture::Delete) << QDate() << false;
        QTest::newRow("a date, focus only") << stored << int(Gesture::FocusOnly) << stored << false;
        QTest::newRow("a date, today's digits typed") << stored << int(Gesture::DigitsOfToday) << today << true;
        QTest::newRow("a date, Delete") << stored << int(Gesture::Delete) << QDate() << true;
        QTest::newRow("a date, Backspace") << stored << int(Gesture::Backspace) << QDate() << true;
        QTest::newRow("a date, Delete then up") << stored << int(Gesture::DeleteThenUp) << today << true;
        QTest::newRow("today, Delete") << today << int(Gesture::Delete) << QDate() << true;
        QTest::newRow("today, focus only") << today << int(Gesture::FocusOnly) << today << false;
    }
    void keysGiveAndClearDates() {
        QFETCH(QDate, shown);
        QFETCH(int, gesture);
        QFETCH(QDate, means);
        QFETCH(bool, typed);
        DateWindow w;
        w.Show(shown);
        QCOMPARE(w.date->Date(), shown);
        Make(w, Gesture(gesture));
        QCOMPARE(w.date->Date(), means);
        QCOMPARE(w.record->IsTyped(), typed);
        // No date shows the blank; a date shows itself.
        QCOMPARE(w.box->text().trimmed(), means.isValid() ? means.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    }

    // A date cleared with Delete shows the blank while the box keeps the focus; Tab and
    // Shift+Tab still take the focus on, and the box means no date.
    void tabLeavesTheClearedBox_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab);
    }
    void tabLeavesTheClearedBox() {
        QFETCH(int, key);
        DateWindow w;
        w.Show(QDate(2023, 3, 1));
        w.Focus();
        QTest::keyClick(w.box, Qt::Key_Delete);
        QVERIFY(w.box->hasFocus());
        QCOMPARE(w.box->text().trimmed(), QString());
        QTest::keyClick(w.box, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(w.other->hasFocus());
        QCOMPARE(w.date->Date(), QDate());
        QVERIFY(w.record->IsTyped());
    }

    // While the box has the focus without a date it shows today, which still means no date
    // until the user types.
    void todayIsOfferedWhileFocused() {
        DateWindow w;
        w.Show(QDate());
        w.Focus();
        QCOMPARE(w.box->date(), QDate::currentDate());
        QCOMPARE(w.date->Date(), QDate());
        QVERIFY(!w.record->IsTyped());
        QTest::keyClick(w.box, Qt::Key_Right);  // moving within the box types nothing
        QCOMPARE(w.date->Date(), QDate());
        QVERIFY(!w.record->IsTyped());
    }
};

QTEST_MAIN(TestBlankDateBox)
#include "tst_blankdatebox.moc"
