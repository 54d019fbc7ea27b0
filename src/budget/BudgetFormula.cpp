#include "budget/BudgetFormula.h"

namespace BudgetFormula {

QList<Reference> References(const QString& formula) {
    QList<Reference> refs;
    const int n = int(formula.size());
    for (int i = 0; i < n; ++i) {
        if (formula[i] != QLatin1Char('R')) continue;
        int j = i + 1;
        while (j < n && formula[j] >= QLatin1Char('0') && formula[j] <= QLatin1Char('9')) ++j;
        if (j == i + 1 || j >= n || formula[j] != QLatin1Char('E')) continue;
        bool ok = false;
        const int place = formula.mid(i + 1, j - i - 1).toInt(&ok);
        if (!ok) continue;
        refs.append({i, j - i + 1, place});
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
    for (const Reference& r : References(formula)) {
        const auto it = oldToNew.constFind(r.place);
        if (it == oldToNew.constEnd()) continue;
        out += QStringView(formula).mid(from, r.start - from);
        out += QLatin1Char('R') + QString::number(*it) + QLatin1Char('E');
        from = r.start + r.length;
    }
    if (from == 0) return formula;
    out += QStringView(formula).mid(from);
    return out;
}

}
