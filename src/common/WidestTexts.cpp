#include "common/WidestTexts.h"

#include <algorithm>
#include <array>

// The advances of single characters in one font, each measured the first time it is met.
struct WidestTexts::Face {
    explicit Face(const QFont& font) : metrics(font) { latin1.fill(-1); }
    QFontMetrics metrics;
    std::array<qint16, 256> latin1;
    std::vector<qint16> others;  // the rest of the basic plane, made when first needed

    qint16 Measure(QChar ch) const {
        // Either half of a character beyond the basic plane counts as a wide character,
        // and a tab as a whole tab stop: such a text comes out wider than it is, never
        // narrower.
        const int advance = metrics.horizontalAdvance(QString(ch.isSurrogate() ? QChar(0x4E2D) : ch));
        return qint16(std::clamp(advance, 0, 0x7FFF));
    }
    int Estimate(const QString& text) {
        int sum = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            qint16* slot;
            if (u < 256) {
                slot = &latin1[u];
            } else {
                if (others.empty()) others.assign(0x10000, -1);
                slot = &others[u];
            }
            if (*slot < 0) *slot = Measure(ch);
            sum += *slot;
        }
        return sum;
    }
};

WidestTexts::WidestTexts(const QFont& font, int columns)
    : regular_(std::make_unique<Face>(font)), columns_(size_t(std::max(columns, 0))), font_(font) {}

WidestTexts::~WidestTexts() = default;

WidestTexts::Face& WidestTexts::Bold() {
    if (!bold_) {
        QFont bold = font_;
        bold.setBold(true);
        bold_ = std::make_unique<Face>(bold);
    }
    return *bold_;
}

void WidestTexts::Offer(int column, const QString& text, bool bold) {
    if (text.isEmpty() || column < 0 || column >= int(columns_.size())) return;
    if (bold) Bold();  // measured in bold later
    Column& col = columns_[size_t(column)];
    // Up to kMeasured texts are all measured: no estimate is needed for them yet.
    if (!col.ranked && int(col.best.size()) < kMeasured) {
        col.best.push_back(Candidate{0, bold, text});
        return;
    }
    if (!col.ranked) {
        for (Candidate& c : col.best) c.estimate = (c.bold ? Bold() : *regular_).Estimate(c.text);
        std::stable_sort(col.best.begin(), col.best.end(), [](const Candidate& a, const Candidate& b) { return a.estimate > b.estimate; });
        col.ranked = true;
    }
    const int estimate = (bold ? Bold() : *regular_).Estimate(text);
    if (estimate <= col.best.back().estimate) return;
    col.best.pop_back();
    const auto at = std::find_if(col.best.begin(), col.best.end(), [&](const Candidate& c) { return c.estimate < estimate; });
    col.best.insert(at, Candidate{estimate, bold, text});
}

int WidestTexts::Pixels(int column) const {
    if (column < 0 || column >= int(columns_.size())) return 0;
    int widest = 0;
    for (const Candidate& c : columns_[size_t(column)].best)
        widest = std::max(widest, (c.bold ? *bold_ : *regular_).metrics.horizontalAdvance(c.text));
    return widest;
}
