#pragma once
// The language of budget formulas, its check and the expansion of a formula into one
// over items without formulas. Formula text is only ever read here; nothing runs it.
//
//   formula = [expr]
//   expr    = term {("+" | "-") term}
//   term    = factor {("*" | "/") factor}
//   factor  = ("+" | "-") factor | number | ref | "(" expr ")"
//   number  = one or more digits with at most one "." among them ("5", "0.5", ".5", "5.")
//   ref     = "R" digits "E"   (upper case; the n-th active item of the system)
//
// Blanks between tokens are ignored; there are no names, functions or other operators.
#include <QList>
#include <QString>

namespace BudgetFormula {

// The outcome of a check: empty message = the formula passes. position counts the
// characters of the text from 1 (where the problem stands; text length + 1 = at the end).
struct Problem {
    int position = 0;
    QString message;
    bool ok() const { return message.isEmpty(); }
};

// Checks a formula. References are unknowns, so a division fails only when its
// divisor holds no reference and computes to 0. An empty (or blank) formula passes.
Problem Check(const QString& formula);

// An item of the system as the expansion sees it: its place is its index in the list + 1.
struct Item {
    QString code;
    QString name;
    QString formula;  // empty (or blank) = the item has no formula
};

struct Expansion {
    QString text;
    QString error;  // empty when the expansion succeeded
    bool ok() const { return error.isEmpty(); }
};

// The longest expansion kept (characters). Items whose formulas each name the next
// item twice double the length with every item, so the length is measured before
// anything is built.
inline constexpr qint64 kMaxExpansion = qint64(1) << 20;

// Replaces every reference to an item that has a formula by "(" + that formula's own
// expansion + ")"; references to items without a formula, numbers, operators and
// brackets stay as written. Fails, naming the formula and the reference, when a
// formula does not pass the check, a reference names no item, or references go round
// in a cycle; fails as well when the expansion would be longer than kMaxExpansion
// (found before it is built) or does not pass the check itself (a divisor that
// becomes 0 once the items' numbers stand in it). Every item is read and checked once
// however often it is referred to.
Expansion Expand(const QString& formula, const QList<Item>& items);

}
