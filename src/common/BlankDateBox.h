#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>

class EditedRecord;
class QDateEdit;
class QEvent;

// A date box that can show no date: its lowest date, shown as a blank. While it has the
// focus without a date it offers today (to type into or pick from) and shows the blank
// again when it is left with today still only offered. The blank and today offered both
// mean no date, and so does a date the box cannot hold. Today becomes the date given as
// soon as the user types into the box (a digit, a step with the arrow or page keys or the
// wheel, an input method's commit) or picks it from the calendar, also when the date shown
// stays today. Delete and Backspace take the date back to none: the box shows its blank.
class BlankDateBox : public QObject {
public:
    explicit BlankDateBox(QDateEdit* box);  // owned by the box

    // Shows a date; an invalid one (or one below what the box holds) shows the blank.
    void Show(const QDate& date);
    // The date the box shows, invalid for none.
    QDate Date() const;
    // The record compares the box by its date; today given while it is only offered is a
    // date typed.
    void WatchIn(EditedRecord* record, int part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Offers today while the box shows no date (not typed: the box still means no date).
    void Offer();
    // The user gives the date shown: today offered becomes a date, typed.
    void Given();
    // An input of the user that types a date into the box (not one that only moves within it).
    static bool TypesDate(const QEvent* event);

    QDateEdit* box_;
    QPointer<EditedRecord> record_;
    bool offered_ = false;
};
