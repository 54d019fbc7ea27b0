#pragma once
// The number a typed text begins with, for boxes whose text is stored as a number
// without a numeric test: "12.5元" reads 12.5, "abc" reads 0.
//
// Blanks, tabs and line feeds are skipped wherever they stand; then an optional sign,
// digits with one decimal point (the period) and an optional exponent (E or D, an
// optional sign, digits). Reading stops at the first character that cannot continue
// the number. "&H" followed by hexadecimal digits reads a hexadecimal number, "&O"
// followed by octal digits an octal one. A text that does not begin with a number,
// and a number too large for a double (in any of the three forms), reads 0; there is
// no failure.
#include <QString>

double LeadingNumber(const QString& text);
