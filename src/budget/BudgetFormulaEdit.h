#pragma once
// The edits of the formula box. The administrator never types a formula: keys of a
// keypad, "back", "del", "←", "→" and clicks on items change it at the caret, and a
// click in the box selects the token the caret stands in. Each edit takes the text
// with its caret or selection and gives back the new ones.
#include <QString>

namespace BudgetFormulaEdit {

// The text, the caret (characters before it; with a selection, its start) and the
// selected length.
struct State {
    QString text;
    int caret = 0;
    int length = 0;
    bool operator==(const State&) const = default;
};

// Selects the whole token to which the character before the caret belongs (the first
// character when the caret is at the start): a number, a reference "R<n>E" (also from
// inside its digits or from its "E"), or one operator or bracket. Nothing is selected
// when the caret stands after the last character, or before the only one.
State SelectToken(const State& s);
// Inserts text at the caret: a single selected character stays (the text goes before
// it), a longer selection is replaced. The caret follows the inserted text.
State Insert(const State& s, const QString& text);
// Deletes the selection or the character before the caret; nothing at the start.
State BackStep(const State& s);
// Deletes the selection or the character after the caret, then selects the token.
State DeleteForward(const State& s);
// Selects the previous / the next token.
State Previous(const State& s);
State Next(const State& s);

}
