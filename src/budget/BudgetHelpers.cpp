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

void GrowColumnsMeasured(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol) {
    lastRow = qMin(lastRow, grid->Rows() - 1);
    if (firstRow > lastRow) return;
    QFont boldFont = grid->font();
    boldFont.setBold(true);
    const QFontMetrics regular(grid->font()), bold(boldFont);
    for (int c = fromCol; c <= toCol && c < grid->Cols(); ++c) {
        int widest = 0;
        for (int r = firstRow; r <= lastRow; ++r) {
            const QString text = grid->TextMatrix(r, c);
            if (text.isEmpty()) continue;
            widest = qMax(widest, (grid->CellFontBold(r, c) ? bold : regular).horizontalAdvance(text));
        }
        const int want = PxToTwips(widest) + 90;
        if (want > grid->ColWidth(c)) grid->setColWidth(c, want);
    }
}

bool IsHeadingCode(const QString& code) { return code.size() < 5; }

void HighlightCells(FlexGrid* grid, int row, int fromCol, int toCol) {
    for (int c = fromCol; c <= toCol; ++c) {
        grid->setCellForeColor(row, c, QColor(0, 0, 255));
        grid->setCellBackColor(row, c, QColor(100, 255, 255));
        grid->setCellFontBold(row, c, true);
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
