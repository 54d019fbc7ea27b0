/*
 * Finds the item references (R, digits, E) in a budget formula and works on them. References scans
 * the text once, and every other function builds on its list: to test for a place, to rewrite
 * mapped places, to derive moves between two orders, or to compare what the references name.
 */
#include "budget/BudgetFormula.h"

namespace BudgetFormula {

QList<Reference> References(const QString& formula) {
    QList<Reference> refs;
    const int n = int(formula.size());
    for (int i = 0; i < n; ++i) {
        if (formula[i] != QLatin1Char('R')) continue;
        int j = i + 1;
        while (j < n && formula[j] >= QLatin1Char('0') && formula[j] <= QLatin1Char('9')) ++j;
        // An R with no digits, or digits not closed by E, is passed over, and the scan resumes
        // just after that R.
        if (j == i + 1 || j >= n || formula[j] != QLatin1Char('E')) continue;
        bool ok = false;
        const int place = formula.mid(i + 1, j - i - 1).toInt(&ok);
        if (!ok) continue;
        refs.append({i, j - i + 1, place});
        // Jumps to the E, so the loop's increment resumes past this reference.
        i = j;
    }
    return refs;
}

bool RefersTo(const QString& formula, int place) {
    for (const Reference& r : References(formula))
        if (r.place == place) return true;
    return false;
}

QString Renumber(const QString& formula, const QHash<int, int>& oldToNew) {
    if (oldToNew.isEmpty()) return formula;
    QString out;
    out.reserve(formula.size() + 8);
    int from = 0;
    // Text between mapped references is copied as written. For example, "R1E+R3E" with {1→2} gives
    // "R2E+R3E", and R3E stays because 3 is unmapped.
    for (const Reference& r : References(formula)) {
        const auto it = oldToNew.constFind(r.place);
        if (it == oldToNew.constEnd()) continue;
        out += QStringView(formula).mid(from, r.start - from);
        out += QLatin1Char('R') + QString::number(*it) + QLatin1Char('E');
        from = r.start + r.length;
    }
    // No reference was mapped, so the formula is returned untouched.
    if (from == 0) return formula;
    out += QStringView(formula).mid(from);
    return out;
}

QHash<int, int> PlacesMoved(const QList<qint64>& before, const QList<qint64>& after) {
    QHash<qint64, int> placeAfter;
    placeAfter.reserve(after.size());
    for (int j = 0; j < after.size(); ++j) placeAfter.insert(after[j], j + 1);
    QHash<int, int> moved;
    for (int i = 0; i < before.size(); ++i)
        if (const auto it = placeAfter.constFind(before[i]); it != placeAfter.constEnd() && *it != i + 1)
            moved.insert(i + 1, *it);
    return moved;
}

bool NamesSameItems(const QString& formula, const QList<qint64>& one, const QList<qint64>& other) {
    for (const Reference& r : References(formula))
        if (one.value(r.place - 1, 0) != other.value(r.place - 1, 0)) return false;
    return true;
}

}
