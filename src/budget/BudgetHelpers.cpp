#include "budget/BudgetHelpers.h"

#include "common/FlexGrid.h"
#include "common/Twips.h"

#include <QFontMetrics>

void GrowColumns(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol) {
    lastRow = qMin(lastRow, grid->Rows() - 1);
    if (firstRow > lastRow) return;
    const QFontMetrics fm(grid->font());
    for (int c = fromCol; c <= toCol && c < grid->Cols(); ++c) {
        int widest = 0;
        for (int r = firstRow; r <= lastRow; ++r)
            widest = qMax(widest, fm.horizontalAdvance(grid->TextMatrix(r, c)));
        const int want = PxToTwips(widest) + 90;
        if (want > grid->ColWidth(c)) grid->setColWidth(c, want);
    }
}

QDate ReadDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* form : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(form));
        if (d.isValid()) return d;
    }
    return {};
}
