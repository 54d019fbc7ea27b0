#pragma once
// Free-standing helpers that screens of every subsystem call.
#include <QByteArray>
#include <QString>
#include <QVariant>

class QComboBox;
class QWidget;
class FlexGrid;
class WidestTexts;

// Sets every column whose fixed-cell alignment is not general (9) to the width of
// its widest cell text, measured with the screen's font, plus 90 twips.
void AutoFitGrid(FlexGrid* grid, QWidget* screen);
// Widens columns fromCol…toCol of the grid to the texts offered to widest (text width
// plus 90 twips); columns never become narrower.
void WidenColumns(FlexGrid* grid, const WidestTexts& widest, int fromCol, int toCol);
// Marks row r of a grid from column 0 to the last (no row is marked when r is none of
// its data rows).
void SelectWholeRow(FlexGrid* grid, int r);
// Resets a grid to its first row and one empty row.
void ClearGrid(FlexGrid* grid);
// Lets digits, Backspace, Enter and "-" through; any other key shows "只能输入数字"
// and is dropped (0).
int NumericKey(int keyAscii, QWidget* control = nullptr);
// Shows the error number, a blank and the label.
void ShowError(long number, const QString& label, const QString& caption = QString());
// Selects the entry whose trimmed text equals the trimmed text; none when no match.
void SelectComboItem(QComboBox* combo, const QString& text);
// Reads a whole file into a binary column's value (replacing it). An empty file gives
// an empty value. On failure shows the reason titled "写图像数据出错!" and returns false;
// the reason is also handed back through description when one is given.
bool SaveFileToField(QByteArray& column, const QString& path, QString* description = nullptr);
// Writes a binary column's value to a file, replacing its content; null or empty
// values are absent (false, no file, no message). The file is written through a
// temporary file, so a failure never leaves half a file. Failure: "下载文件出错!".
bool SaveFieldToFile(const QVariant& column, const QString& path);
// Code-name text: "code name"; the code is the text before the first blank.
QString CodeName(const QString& code, const QString& name);
QString CodeOf(const QString& codeNameText);
