#pragma once
// Small helpers of the budget plan screen's tabs.
#include <QDate>
#include <QString>

class FlexGrid;

// Widens columns fromCol…toCol of the grid to fit the texts of rows firstRow…lastRow
// (text width in the grid's font plus 90 twips); columns never become narrower. Each
// column is set once, however many rows are measured.
void GrowColumns(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol);

// Widens columns as GrowColumns does, measuring bold cells in bold.
void GrowColumnsMeasured(FlexGrid* grid, int firstRow, int lastRow, int fromCol, int toCol);

// Items whose subject code has fewer than five characters are the headings of an item
// list: their cells show blue bold on light cyan.
bool IsHeadingCode(const QString& code);
void HighlightCells(FlexGrid* grid, int row, int fromCol, int toCol);

// A date typed as yyyy-M-d, yyyy/M/d, yyyy.M.d or yyyyMMdd (blanks around are
// ignored); an invalid date for anything else.
QDate ReadDate(const QString& text);
