#pragma once
// The item references of a budget formula. A formula is arithmetic over numbers and
// over other items of the same budget system; an item is named "R" + n + "E", where n
// is the item's place (1, 2, 3 …) among the system's active items in their stored
// order. When those places change, the references are renumbered so that every one
// keeps naming the item it named before.
#include <QHash>
#include <QList>
#include <QString>

namespace BudgetFormula {

// One reference: where it stands in the text and the place it names.
struct Reference {
    int start = 0;   // index of the "R"
    int length = 0;  // "R", the digits and the "E"
    int place = 0;
};

// The well-formed references of a formula, left to right: "R", one or more digits,
// "E" (upper case). Anything else ("R" without digits or without "E", digits too
// large for a place) is not a reference and is left alone.
QList<Reference> References(const QString& formula);

// True when the formula refers to that place.
bool RefersTo(const QString& formula, int place);

// The formula with every reference whose place is a key of oldToNew rewritten to the
// new place; other text, and references to places not in the map, stay as written.
QString Renumber(const QString& formula, const QHash<int, int>& oldToNew);

// Old place → new place of every item (a key; the first is place 1) that both orders hold
// at different places.
QHash<int, int> PlacesMoved(const QList<qint64>& before, const QList<qint64>& after);
// True when every reference of the formula names the same item in both orders (a place
// beyond the end of a list names no item).
bool NamesSameItems(const QString& formula, const QList<qint64>& one, const QList<qint64>& other);

}
