/*
 * Helpers used by the screens: sizing, widening and selecting in a FlexGrid, filtering numeric
 * keys, messages, picking a combo box item, moving bytes between files and fields, and joining or
 * splitting "code name" texts. Each function stands alone and keeps no state between calls.
 */
#include "common/Helpers.h"

#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "common/WidestTexts.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QWidget>

// Only columns whose FixedAlignment is not flexAlignGeneral are measured and resized, each to its
// widest text in any row (fixed rows included) plus 90 twips. Other columns keep their widths.
void AutoFitGrid(FlexGrid* grid, QWidget* screen) {
    if (!grid) return;
    const int rows = grid->Rows(), cols = grid->Cols();
    if (rows == 0) return;
    WidestTexts widest((screen ? screen : grid)->font(), cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (grid->FixedAlignment(c) != flexAlignGeneral) widest.Offer(c, grid->TextMatrix(r, c));
    for (int c = 0; c < cols; ++c)
        if (grid->FixedAlignment(c) != flexAlignGeneral) grid->setColWidth(c, PxToTwips(widest.Pixels(c)) + 90);
}

// Only widens: a column already wider than its widest text plus 90 twips keeps its width. toCol is
// cut to the last column, so a larger value is allowed.
void WidenColumns(FlexGrid* grid, const WidestTexts& widest, int fromCol, int toCol) {
    toCol = qMin(toCol, grid->Cols() - 1);
    for (int c = fromCol; c <= toCol; ++c) {
        const int want = PxToTwips(widest.Pixels(c)) + 90;
        if (want > grid->ColWidth(c)) grid->setColWidth(c, want);
    }
}

void SelectWholeRow(FlexGrid* grid, int r) {
    // A fixed row, or a row outside the grid, leaves nothing selected.
    if (r < grid->FixedRows() || r >= grid->Rows()) {
        grid->clearSelection();
        return;
    }
    const QAbstractItemModel* m = grid->model();
    grid->selectionModel()->select(QItemSelection(m->index(r, 0), m->index(r, grid->Cols() - 1)),
                                   QItemSelectionModel::ClearAndSelect);
}

void ClearGrid(FlexGrid* grid) {
    if (!grid) return;
    // Leaves the grid with two rows, passing through one row on the way.
    grid->setRows(1);
    grid->setRows(2);
}

int NumericKey(int key, QWidget*) {
    // Passes digits, 8, 13 and '-' through. Any other key gives a message and returns 0.
    if ((key >= '0' && key <= '9') || key == 8 || key == 13 || key == '-') return key;
    MsgBox(QStringLiteral("只能输入数字"));
    return 0;
}

void ShowError(long number, const QString& label, const QString&) {
    MsgBox(QString::number(number) + ' ' + label);
}

void SelectComboItem(QComboBox* combo, const QString& text) {
    if (!combo) return;
    // The index is cleared first, so empty text or text matching no item leaves nothing selected.
    // Both sides are trimmed before they are compared.
    combo->setCurrentIndex(-1);
    const QString wanted = text.trimmed();
    if (text.isEmpty()) return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed() == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

bool SaveFileToField(QByteArray& column, const QString& path, QString* description) {
    QFile f(path);
    const auto fail = [&](const QString& why) {
        MsgBox(why, vbInformation, QStringLiteral("写图像数据出错!"));
        if (description) *description = why;
        return false;
    };
    if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString() + QStringLiteral("：") + path);
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return fail(f.errorString());
    // The column changes only after the whole file was read. On failure it keeps its old bytes,
    // and description gets the message.
    column = bytes;
    return true;
}

bool SaveFieldToFile(const QVariant& column, const QString& path) {
    // A null or empty value returns false without a message and leaves any file at path untouched.
    if (column.isNull()) return false;
    const QByteArray bytes = column.toByteArray();
    if (bytes.isEmpty()) return false;
    QSaveFile f(path);
    auto fail = [&](const QString& why) {
        f.cancelWriting();
        MsgBox(why, vbCritical, QStringLiteral("下载文件出错!"));
        return false;
    };
    if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString() + QStringLiteral("：") + path);
    // The remainder first, then whole 2048-byte chunks, in the column's byte order.
    const qsizetype n = bytes.size();
    // For example, 5000 bytes are written as 904, then 2048 at offset 904 and 2048 at offset 2952.
    const qsizetype rest = n % 2048;
    if (rest > 0 && f.write(bytes.constData(), rest) != rest) return fail(f.errorString());
    for (qsizetype pos = rest; pos < n; pos += 2048)
        if (f.write(bytes.constData() + pos, 2048) != 2048) return fail(f.errorString());
    // Until commit the bytes go to a temporary file. cancelWriting on any failure leaves an
    // existing file at path as it was.
    if (!f.commit()) return fail(f.errorString() + QStringLiteral("：") + path);
    return true;
}

QString CodeName(const QString& code, const QString& name) { return code + ' ' + name; }
QString CodeOf(const QString& text) {
    // "A01 Steel" gives "A01". Text without a blank is returned whole.
    const int blank = text.indexOf(' ');
    return blank < 0 ? text : text.left(blank);
}
