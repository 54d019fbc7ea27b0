#pragma once
// The widest text of each grid column, found without laying out every text. Each text
// offered gets an estimate: the sum of the advances of its characters in the font (each
// character measured once). Only the few widest by that estimate in each column are then
// measured in full, so a column of many thousand cells costs a pass over its characters
// and a handful of measurements. The estimate misses only kerning and rounding, so for
// any ordinary data the widest text is among those measured; CJK and Latin characters
// count by their real advances, not by their number.
//
//     WidestTexts widest(grid->font(), grid->Cols());
//     for (int r = 1; r < grid->Rows(); ++r)
//         for (int c = 0; c < grid->Cols(); ++c) widest.Offer(c, grid->TextMatrix(r, c));
//     grid->setColWidth(c, PxToTwips(widest.Pixels(c)) + 90);
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class WidestTexts {
public:
    // How many texts of each column are measured in full.
    static constexpr int kMeasured = 8;

    WidestTexts(const QFont& font, int columns);
    ~WidestTexts();
    WidestTexts(const WidestTexts&) = delete;
    WidestTexts& operator=(const WidestTexts&) = delete;

    // A text of the column; bold texts are measured in the bold form of the font.
    // Empty texts and columns out of range are passed over.
    void Offer(int column, const QString& text, bool bold = false);
    // The advance in pixels of the column's widest text (QFontMetrics::horizontalAdvance);
    // 0 when no text was offered.
    int Pixels(int column) const;

private:
    struct Face;
    struct Candidate {
        int estimate = 0;
        bool bold = false;
        QString text;
    };
    struct Column {
        std::vector<Candidate> best;  // widest estimate first once ranked
        bool ranked = false;          // false while the column holds kMeasured texts or fewer
    };
    std::unique_ptr<Face> regular_, bold_;
    Face& Bold();
    std::vector<Column> columns_;
    QFont font_;
};
