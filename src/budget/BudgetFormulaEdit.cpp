/*
 * Edits a formula as it is typed. Each function takes a State of text, caret and selection length,
 * and returns the new State. Every entry first bounds the caret and the length to the text with
 * Clamped. DeleteForward, Previous and Next end in SelectToken, so the caret lands on a whole
 * number or R…E reference, selected.
 */
#include "budget/BudgetFormulaEdit.h"

namespace BudgetFormulaEdit {

namespace {
bool IsNumberChar(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

State Clamped(State s) {
    const int n = int(s.text.size());
    s.caret = qBound(0, s.caret, n);
    s.length = qBound(0, s.length, n - s.caret);
    return s;
}
}

State SelectToken(const State& in) {
    State s = Clamped(in);
    const QString& t = s.text;
    const int n = int(t.size());
    // Positions below count from 1, as the caret does.
    const int k = s.caret == 0 ? 1 : s.caret;
    if (k >= n) return s;
    auto at = [&](int pos) { return t[pos - 1]; };
    const QChar c = at(k);
    int first = k, last = k;
    // For example, "R12E+3" with caret 2: at(2) is '1', the scan back stops on the R and the scan
    // forward on the E, so caret 0 and length 4 select "R12E".
    if (IsNumberChar(c)) {
        int i = k;
        while (i >= 1 && IsNumberChar(at(i))) --i;
        first = (i >= 1 && at(i) == QLatin1Char('R')) ? i : i + 1;
        int j = first + 1;
        while (j <= n && IsNumberChar(at(j))) ++j;
        last = (j <= n && at(j) == QLatin1Char('E')) ? j : j - 1;
    } else if (c == QLatin1Char('R')) {
        // On an R, the selection runs over the following digits and takes one character more,
        // bounded by the text's end.
        int j = k + 1;
        while (j <= n && IsDigit(at(j))) ++j;
        last = qMin(j, n);
    } else if (c == QLatin1Char('E')) {
        // On an E, the selection reaches back over the digits to the character before them.
        int i = k - 1;
        while (i >= 1 && IsDigit(at(i))) --i;
        first = qMax(i, 1);
    }
    s.caret = first - 1;
    s.length = last - first + 1;
    return s;
}

State Insert(const State& in, const QString& text) {
    State s = Clamped(in);
    const int p = s.caret;
    if (s.length == 1) s.text.insert(p, text);
    else s.text.replace(p, s.length, text);
    s.caret = p + int(text.size());
    s.length = 0;
    return s;
}

State BackStep(const State& in) {
    State s = Clamped(in);
    if (s.text.isEmpty() || s.caret == 0) return s;
    if (s.length > 0) {
        s.text.remove(s.caret, s.length);
    } else {
        // With no selection, removes the character before the caret and steps back one.
        s.text.remove(s.caret - 1, 1);
        --s.caret;
    }
    s.length = 0;
    return s;
}

State DeleteForward(const State& in) {
    State s = Clamped(in);
    if (s.length > 0) s.text.remove(s.caret, s.length);
    else if (s.caret < s.text.size()) s.text.remove(s.caret, 1);
    s.length = 0;
    return SelectToken(s);
}

State Previous(const State& in) {
    State s = Clamped(in);
    if (s.caret == 0) return s;
    s.caret -= 1;
    s.length = 0;
    return SelectToken(s);
}

State Next(const State& in) {
    State s = Clamped(in);
    if (s.caret >= s.text.size()) return s;
    // Skips the current selection and one more character before reselecting.
    s.caret = qMin(int(s.text.size()), s.caret + s.length + 1);
    s.length = 0;
    return SelectToken(s);
}

}
