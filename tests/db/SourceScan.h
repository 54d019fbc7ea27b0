#pragma once
// The console's own sources as the scanning tests read them: the files under src/, their
// code with comments and the insides of quoted texts blanked, the quoted texts themselves,
// and the functions that hold each place of the code.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <algorithm>

namespace SourceScan {
// ---------------------------------------------------------------- the sources

// The checkout the test program was built from: CONSOLE_SOURCE_DIR (set by ctest), else
// found from this file's own path.
inline QString SourceRoot() {
    const QString given = qEnvironmentVariable("CONSOLE_SOURCE_DIR");
    if (!given.isEmpty()) return given;
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
}

inline QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

struct Source {
    QString path;  // from the checkout's root: "src/organisation/SpecialRightData.cpp"
    QString text;
};

inline QList<Source> ConsoleSources() {
    QList<Source> sources;
    const QDir root(SourceRoot());
    QDirIterator it(root.absoluteFilePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        sources.append({root.relativeFilePath(path), ReadText(path)});
    }
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return sources;
}

// ---------------------------------------------------------------- C++ text

// A quoted text of the code: where its opening quote stands, the index past its closing
// quote, and what it holds (escapes as written).
struct Literal {
    qsizetype begin = 0, end = 0;
    QString text;
};
// The code with its comments and the insides of its quoted texts blanked (the same
// length, line breaks kept), and its quoted texts.
struct Lexed {
    QString masked;
    QList<Literal> literals;
};

inline bool IdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; }

inline Lexed Lex(const QString& s) {
    Lexed out{s, {}};
    const qsizetype n = s.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (s[k] != u'\n') out.masked[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            qsizetype e = s.indexOf(u'\n', i);
            if (e < 0) e = n;
            blank(i, e);
            i = e;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            e = e < 0 ? n : e + 2;
            blank(i, e);
            i = e;
        } else if (c == u'\'' && !(i > 0 && s[i - 1].isDigit())) {  // not a digit separator
            qsizetype k = i + 1;
            while (k < n && s[k] != u'\'') k += s[k] == u'\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else if (c == u'"') {
            const bool raw = i > 0 && s[i - 1] == u'R' && (i < 2 || !IdentChar(s[i - 2]) || s[i - 2] == u'8' ||
                                                           s[i - 2] == u'u' || s[i - 2] == u'U' || s[i - 2] == u'L');
            qsizetype k = i + 1;
            QString text;
            if (raw) {
                const qsizetype open = s.indexOf(u'(', k);
                const QString close = QLatin1Char(')') + s.mid(k, open - k) + QLatin1Char('"');
                qsizetype e = s.indexOf(close, open + 1);
                if (e < 0) e = n;
                text = s.mid(open + 1, e - open - 1);
                k = e + close.size() - 1;
            } else {
                while (k < n && s[k] != u'"') {
                    if (s[k] == u'\\' && k + 1 < n) text += s[k++];
                    text += s[k++];
                }
            }
            out.literals.append({i, k + 1, text});
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

inline int LineAt(const QString& s, qsizetype at) { return int(QStringView(s).left(at).count(u'\n')) + 1; }

// The bracket that closes the one at `open` ((, { or [), counting the brackets of the
// masked code between; -1 when it is not closed.
inline qsizetype Closing(const QString& masked, qsizetype open) {
    int depth = 0;
    for (qsizetype k = open; k < masked.size(); ++k) {
        const QChar c = masked[k];
        if (c == u'(' || c == u'{' || c == u'[') ++depth;
        else if ((c == u')' || c == u'}' || c == u']') && --depth == 0) return k;
    }
    return -1;
}

inline qsizetype SkipBlanksBack(const QString& masked, qsizetype at) {
    while (at >= 0 && masked[at].isSpace()) --at;
    return at;
}
inline qsizetype SkipBlanks(const QString& masked, qsizetype at) {
    while (at < masked.size() && masked[at].isSpace()) ++at;
    return at;
}
// The word that ends at `at` (inclusive), and where it begins.
inline QString WordBefore(const QString& masked, qsizetype at, qsizetype* begin = nullptr) {
    qsizetype b = at;
    while (b >= 0 && (IdentChar(masked[b]) || masked[b] == u':')) --b;
    if (begin) *begin = b + 1;
    return masked.mid(b + 1, at - b);
}

// Quoted texts that the code writes one after another ("a" "b") make one text.
struct Chunk {
    qsizetype begin = 0, end = 0;
    QString text;
};
inline QList<Chunk> Chunks(const Lexed& lexed) {
    QList<Chunk> chunks;
    for (const Literal& l : lexed.literals) {
        if (!chunks.isEmpty() && QStringView(lexed.masked).sliced(chunks.last().end, l.begin - chunks.last().end).trimmed().isEmpty()) {
            chunks.last().end = l.end;
            chunks.last().text += l.text;
            continue;
        }
        chunks.append({l.begin, l.end, l.text});
    }
    return chunks;
}

// The bracket that opens the one closing at `close` (), } or ]), counting the brackets of
// the masked code between; -1 when it is not opened.
inline qsizetype Opening(const QString& masked, qsizetype close) {
    int depth = 0;
    for (qsizetype k = close; k >= 0; --k) {
        const QChar c = masked[k];
        if (c == u')' || c == u'}' || c == u']') ++depth;
        else if ((c == u'(' || c == u'{' || c == u'[') && --depth == 0) return k;
    }
    return -1;
}

// The code as the compiler reads it, comments blanked and quoted texts kept (the same
// length as the source).
inline QString CodeOf(const QString& text, const Lexed& lexed) {
    QString code = lexed.masked;
    for (const Literal& l : lexed.literals)
        for (qsizetype k = l.begin; k < l.end && k < text.size(); ++k) code[k] = text[k];
    return code;
}

// A function defined in a file: its name as written (qualified or not), the name it is
// called by, and its body's braces. A lambda's body belongs to the function that holds it.
struct Function {
    QString name;
    QString shortName;
    qsizetype open = 0, close = 0;
};

inline QList<Function> Functions(const QString& masked) {
    static const QStringList notFunctions = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof"};
    static const QStringList trailing = {"const", "noexcept", "override", "final", "mutable"};
    QList<Function> functions;
    QList<int> open;  // for each brace open: the function it begins, or -1
    for (qsizetype i = 0; i < masked.size(); ++i) {
        const QChar c = masked[i];
        if (c == u'}') {
            if (!open.isEmpty()) {
                const int f = open.takeLast();
                if (f >= 0) functions[f].close = i;
            }
            continue;
        }
        if (c != u'{') continue;
        int begins = -1;
        const bool inFunction = std::any_of(open.cbegin(), open.cend(), [](int f) { return f >= 0; });
        qsizetype p = SkipBlanksBack(masked, i - 1);
        for (;;) {
            qsizetype b = 0;
            const QString word = p >= 0 ? WordBefore(masked, p, &b) : QString();
            if (!trailing.contains(word)) break;
            p = SkipBlanksBack(masked, b - 1);
        }
        if (!inFunction && p >= 0 && masked[p] == u')') {
            const qsizetype o = Opening(masked, p);
            const qsizetype q = o > 0 ? SkipBlanksBack(masked, o - 1) : -1;
            if (q >= 0 && masked[q] != u']') {
                QString name = WordBefore(masked, q);
                while (name.startsWith(u':')) name.remove(0, 1);
                const QString shortName = name.mid(name.lastIndexOf(u':') + 1);
                if (!shortName.isEmpty() && !notFunctions.contains(shortName) && !shortName[0].isDigit()) {
                    functions.append({name, shortName, i, masked.size() - 1});
                    begins = int(functions.size() - 1);
                }
            }
        }
        open << begins;
    }
    return functions;
}
}
