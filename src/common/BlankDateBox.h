#pragma once

#include <QDate>
#include <QObject>

class EditedRecord;
class QDateEdit;

// A date box that can show no date: its lowest date, shown as a blank. While it has the
// focus without a date it offers today (to type into or pick from) and shows the blank
// again when it is left with today still only offered. Neither the blank nor today offered
// is typed: both mean no date, and so does a date the box cannot hold.
class BlankDateBox : public QObject {
public:
    explicit BlankDateBox(QDateEdit* box);  // owned by the box

    // Shows a date; an invalid one (or one below what the box holds) shows the blank.
    void Show(const QDate& date);
    // The date the box shows, invalid for none.
    QDate Date() const;
    // The record compares the box by its date; today picked from the calendar while it is
    // only offered is a date picked.
    void WatchIn(EditedRecord* record, int part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateEdit* box_;
    bool offered_ = false;
};
