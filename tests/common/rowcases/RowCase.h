#pragma once
// One case of the "acts on the record shown" table: a screen opened on a small
// database, a row clicked, the current row moved with the keys (or the mouse), then one
// of the screen's actions; the case checks the database and the list itself.
#include "Driver.h"

#include <functional>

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
