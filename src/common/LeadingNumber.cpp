/*
 * Strips every blank, tab and line break first, so "1 2" reads 12, then reads either an &H or &O
 * number through Radix or the longest decimal prefix, which the C locale's parser turns into a
 * double. A text without digits, and any result that is not finite, gives 0.
 */
#include "common/LeadingNumber.h"

#include <QLocale>
#include <cmath>

namespace {
bool Skipped(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool AsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The value of the leading digits of s in base 16 or 8.
double Radix(const QString& s, int base) {
    double v = 0;
    for (QChar c : s) {
        int d = -1;
        if (AsciiDigit(c)) d = c.unicode() - '0';
        else if (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) d = c.toLower().unicode() - 'a' + 10;
        // A digit beyond the base ends the number as any other character does: "&O19" reads 1, and
        // "&HFF" reads 255.
        if (d < 0 || d >= base) break;
        v = v * base + d;
    }
    return v;
}
}

double LeadingNumber(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!Skipped(c)) s.append(c);

    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar kind = s.at(1).toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        // An ampersand followed by anything but H or O reads 0, never a decimal number: "&X5"
        // gives 0.
        if (base == 0) return 0;
        // Too many digits for a double read 0, as a decimal number does.
        const double v = Radix(s.mid(2), base);
        return std::isfinite(v) ? v : 0;
    }

    // The longest prefix that forms a decimal number.
    QString number;
    int i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) number.append(s.at(i++));
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (AsciiDigit(c)) {
            digits = true;
            number.append(c);
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number.append(c);
        } else {
            break;
        }
    }
    // A sign or point alone, such as "-" or ".", has no digits and reads 0.
    if (!digits) return 0;
    // The exponent is kept only with at least one digit after its optional sign: "12e" and "3E+"
    // read 12 and 3. D is written as e, so "1D3" reads 1000.
    if (i < s.size() && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+'))) exponent.append(s.at(j++));
        const int firstDigit = j;
        while (j < s.size() && AsciiDigit(s.at(j))) exponent.append(s.at(j++));
        if (j > firstDigit) number.append(exponent);
    }
    // "5." is parsed as "5".
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    return ok && std::isfinite(v) ? v : 0;
}
