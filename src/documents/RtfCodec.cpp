#include "documents/RtfCodec.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <cerrno>
#include <iconv.h>

namespace RtfCodec {
namespace {

// ---- code pages through iconv ----

class Converter {
public:
    // iconv_open returns (iconv_t)-1 on failure; ok() tests for that, and only an opened converter
    // is closed.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts in one piece; false when a byte sequence has no mapping.
    bool Run(const QByteArray& in, QByteArray& out) {
        // Clears any shift state left by an earlier call.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Four output bytes per input byte plus slack, enough for the CP936 output this class is
        // used for, so one iconv call does.
        out.resize(in.size() * 4 + 8);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char* dst = out.data();
        size_t dstLeft = static_cast<size_t>(out.size());
        const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
        // Shrinks out to what was written; success needs a call that did not fail and used every
        // input byte.
        out.resize(out.size() - static_cast<qsizetype>(dstLeft));
        return r != static_cast<size_t>(-1) && srcLeft == 0;
    }

private:
    iconv_t cd_;
};

// Decodes bytes of a code page; a byte without a mapping becomes U+FFFD. One pass:
// the converter stops at a byte it cannot map, which is replaced, and goes on after it.
QString Decode(const QByteArray& bytes, const QByteArray& codePage) {
    // A code page iconv does not know falls back to reading each byte as Latin-1.
    iconv_t cd = iconv_open("UTF-8", codePage.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    // GBK and BIG5 characters are at most two bytes, four in UTF-8.
    QByteArray piece(bytes.size() * 4 + 8, Qt::Uninitialized);
    char* src = const_cast<char*>(bytes.constData());
    size_t srcLeft = static_cast<size_t>(bytes.size());
    while (srcLeft > 0) {
        char* dst = piece.data();
        size_t dstLeft = static_cast<size_t>(piece.size());
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // errno is taken at once, before QString work can change it.
        const int failure = r == static_cast<size_t>(-1) ? errno : 0;
        out += QString::fromUtf8(piece.constData(), piece.size() - static_cast<qsizetype>(dstLeft));
        // E2BIG only means piece filled up; its contents were kept above and iconv goes on from
        // where it stopped.
        if (failure == E2BIG) continue;
        if (srcLeft == 0) break;
        // A byte that has no mapping, or a character cut short at the end.
        out += QChar(0xFFFD);
        ++src;
        --srcLeft;
        // Resets the converter after the replaced byte. Example: if the second of three bytes has
        // no mapping, the result is the first character, U+FFFD, then the third.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

// Maps a font's \fcharset number to an iconv name; an unlisted number, FontEntry's default 1 among
// them, gives an empty name and CodePage falls back to the \ansicpg one.
QByteArray CodePageOfCharset(int charset) {
    switch (charset) {
    case 0: case 2: return "CP1252";
    case 128: return "CP932";
    case 129: return "CP949";
    case 134: return "CP936";
    case 136: return "BIG5";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 204: return "CP1251";
    case 238: return "CP1250";
    default: return QByteArray();
    }
}

// \ansicpg N becomes CP followed by N, e.g. 936 gives CP936; 950 is named BIG5.
QByteArray CodePageOfAnsicpg(int cpg) {
    if (cpg == 950) return "BIG5";
    return "CP" + QByteArray::number(cpg);
}

// ---- reader ----

enum class Dest { Text, FontTable, ColorTable, Skip };

// The formatting in force inside one group: '{' pushes a copy and '}' restores it, so a change
// made inside braces ends with them.
struct State {
    Dest dest = Dest::Text;
    bool bold = false, italic = false, underline = false, protect = false;
    int font = -1;   // -1: the default font
    // Half-points as \fs gives them: 24 is 12 pt.
    int halfPoints = 24;
    int colour = 0;
    int uc = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

struct FontEntry {
    QString name;
    // 1 has no entry in CodePageOfCharset, so a font without \fcharset reads its bytes in the
    // \ansicpg code page.
    int charset = 1;
};

// A group opened by one of these words is dropped whole: Dest::Skip is copied into each nested
// group until the closing brace.
const QSet<QString>& SkippedDestinations() {
    static const QSet<QString> names{
        "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr", "headerf",
        "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl", "generator",
        "xmlnsdecl", "themedata", "colorschememapping", "latentstyles", "datastore", "fldinst", "filetbl",
        "revtbl", "pntext", "pntxta", "pntxtb", "objdata", "shp", "shpinst", "nonshppict", "mmathPr",
        "private", "pgdsctbl", "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "comment",
        "title", "subject", "author", "operator", "keywords", "doccomm", "company", "xe", "tc", "template"};
    return names;
}

class Reader {
public:
    Reader(const QString& rtf, QTextDocument& doc) : in_(rtf), doc_(doc), cursor_(&doc) {}

    void Run() {
        doc_.clear();
        cursor_ = QTextCursor(&doc_);
        stack_.clear();
        qsizetype i = 0;
        const qsizetype n = in_.size();
        while (i < n) {
            const QChar c = in_.at(i);
            if (c == '{') {
                // Text gathered so far is inserted before the group can change the format.
                Flush();
                stack_.append(st_);
                ++i;
                continue;
            }
            if (c == '}') {
                Flush();
                EndGroup();
                if (!stack_.isEmpty()) {
                    st_ = stack_.takeLast();
                } else {
                    break;  // the document's closing brace
                }
                ++i;
                continue;
            }
            if (c == '\\') {
                i = ControlAt(i);
                continue;
            }
            // Raw line breaks are not text; paragraphs come only from \par or an escaped line
            // break.
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (skip_ > 0) {
                --skip_;
                ++i;
                continue;
            }
            // Escaped bytes are decoded before this literal so the text keeps its order.
            FlushBytes();
            TextChar(c);
            ++i;
        }
        Flush();
    }

private:
    // One control word or symbol at i; returns the position after it.
    qsizetype ControlAt(qsizetype i) {
        const qsizetype n = in_.size();
        if (i + 1 >= n) return n;
        const QChar c = in_.at(i + 1);
        // A control word is ASCII letters, an optional signed number and one optional space that
        // belongs to the word.
        if (c.isLetter() && c.unicode() < 128) {
            qsizetype j = i + 1;
            while (j < n && in_.at(j).unicode() < 128 && in_.at(j).isLetter()) ++j;
            const QString word = in_.mid(i + 1, j - i - 1);
            bool hasParam = false;
            int param = 0;
            qsizetype k = j;
            if (k < n && (in_.at(k) == '-' || in_.at(k).isDigit())) {
                qsizetype d = k + (in_.at(k) == '-' ? 1 : 0);
                while (d < n && in_.at(d).isDigit() && d - k < 10) ++d;
                param = in_.mid(k, d - k).toInt(&hasParam);
                k = d;
            }
            if (k < n && in_.at(k) == ' ') ++k;
            // \binN is followed by N raw characters, skipped here; a negative N skips none.
            if (word == QLatin1String("bin")) {
                Flush();
                return qMin(n, k + qMax(0, param));
            }
            if (skip_ > 0 && word != QLatin1String("u")) {
                --skip_;
                return k;
            }
            Word(word, hasParam, param);
            return k;
        }
        // Control symbols.
        if (c == '\'') {
            // Two hex digits give one byte, decoded later with its neighbours; with bad digits the
            // four characters are still consumed and no byte kept.
            const QString hh = in_.mid(i + 2, 2);
            bool hex = false;
            const int byte = hh.size() == 2 ? hh.toInt(&hex, 16) : 0;
            if (skip_ > 0) {
                --skip_;
            } else if (hex) {
                bytes_.append(static_cast<char>(byte));
            }
            return qMin(n, i + 4);
        }
        if (c == '*') {
            Flush();
            // \* marks the enclosing group ignorable, and it is dropped whole, known word or not.
            if (st_.dest != Dest::Skip) st_.dest = Dest::Skip;
            return i + 2;
        }
        if (skip_ > 0) {
            --skip_;
            return i + 2;
        }
        Flush();
        switch (c.unicode()) {
        // Escaped backslash and braces are literal; \~ and \_ become a no-break space and a
        // non-breaking hyphen.
        case '\\': case '{': case '}': TextChar(c); break;
        case '~': TextChar(QChar(0x00A0)); break;
        case '_': TextChar(QChar(0x2011)); break;
        case '\r': case '\n': Paragraph(); break;
        default: break;  // \- optional hyphen and the rest
        }
        return i + 2;
    }

    void Word(const QString& w, bool hasParam, int p) {
        Flush();
        // A flag turns on without a number or with a non-zero one: \b and \b1 set bold, \b0 clears
        // it.
        const bool on = !hasParam || p != 0;
        // Destinations.
        if (st_.dest == Dest::Skip) return;
        if (w == QLatin1String("fonttbl")) { st_.dest = Dest::FontTable; return; }
        // A new table starts with no component set, so a leading ';' adds an invalid QColor, the
        // automatic colour.
        if (w == QLatin1String("colortbl")) { st_.dest = Dest::ColorTable; colourSet_ = false; return; }
        if (SkippedDestinations().contains(w)) { st_.dest = Dest::Skip; return; }
        // Components accumulate until the ';' that TextChar turns into an entry.
        if (st_.dest == Dest::ColorTable) {
            if (w == QLatin1String("red")) { red_ = p; colourSet_ = true; }
            else if (w == QLatin1String("green")) { green_ = p; colourSet_ = true; }
            else if (w == QLatin1String("blue")) { blue_ = p; colourSet_ = true; }
            return;
        }
        if (st_.dest == Dest::FontTable) {
            // \fN creates the entry of font N; later \fcharset and the name text attach to it.
            if (w == QLatin1String("f")) { fontDef_ = p; fonts_[p]; }
            else if (w == QLatin1String("fcharset")) fonts_[fontDef_].charset = p;
            return;
        }
        // Among body words, \fs without a positive number goes back to 24 half-points, and \pard
        // resets only alignment, the one paragraph property kept.
        if (w == QLatin1String("ansicpg")) ansiCodePage_ = CodePageOfAnsicpg(p);
        else if (w == QLatin1String("deff")) defaultFont_ = p;
        else if (w == QLatin1String("b")) st_.bold = on;
        else if (w == QLatin1String("i")) st_.italic = on;
        else if (w == QLatin1String("ul")) st_.underline = on;
        else if (w == QLatin1String("ulnone")) st_.underline = false;
        else if (w == QLatin1String("protect")) st_.protect = on;
        else if (w == QLatin1String("f")) st_.font = p;
        else if (w == QLatin1String("fs")) st_.halfPoints = hasParam && p > 0 ? p : 24;
        else if (w == QLatin1String("cf")) st_.colour = p;
        else if (w == QLatin1String("plain")) {
            st_.bold = st_.italic = st_.underline = st_.protect = false;
            st_.font = -1;
            st_.halfPoints = 24;
            st_.colour = 0;
        } else if (w == QLatin1String("pard")) st_.align = Qt::AlignLeft;
        else if (w == QLatin1String("ql")) st_.align = Qt::AlignLeft;
        else if (w == QLatin1String("qc")) st_.align = Qt::AlignHCenter;
        else if (w == QLatin1String("qr")) st_.align = Qt::AlignRight;
        else if (w == QLatin1String("qj")) st_.align = Qt::AlignJustify;
        else if (w == QLatin1String("par")) Paragraph();
        else if (w == QLatin1String("line")) TextChar(QChar::LineSeparator);
        else if (w == QLatin1String("tab")) TextChar(QLatin1Char('\t'));
        else if (w == QLatin1String("uc")) st_.uc = qMax(0, p);
        else if (w == QLatin1String("u")) {
            TextChar(QChar(static_cast<char16_t>(p < 0 ? p + 65536 : p)));
            skip_ = st_.uc;
        } else if (w == QLatin1String("emdash")) TextChar(QChar(0x2014));
        else if (w == QLatin1String("endash")) TextChar(QChar(0x2013));
        else if (w == QLatin1String("bullet")) TextChar(QChar(0x2022));
        else if (w == QLatin1String("lquote")) TextChar(QChar(0x2018));
        else if (w == QLatin1String("rquote")) TextChar(QChar(0x2019));
        else if (w == QLatin1String("ldblquote")) TextChar(QChar(0x201C));
        else if (w == QLatin1String("rdblquote")) TextChar(QChar(0x201D));
        else if (w == QLatin1String("emspace")) TextChar(QChar(0x2003));
        else if (w == QLatin1String("enspace")) TextChar(QChar(0x2002));
    }

    void EndGroup() {
        // A font entry closed by '}' without ';' still gets its name.
        if (st_.dest == Dest::FontTable) FinishFontName();
    }

    // The code page that \'hh bytes are read in now.
    QByteArray CodePage() const {
        // Inside the font table bytes belong to the font being defined, elsewhere to the current
        // font or the \deff one; a font not in the table looks up charset 1 and so uses \ansicpg.
        int font = st_.dest == Dest::FontTable ? fontDef_ : (st_.font >= 0 ? st_.font : defaultFont_);
        const QByteArray byCharset = CodePageOfCharset(fonts_.value(font).charset);
        if (!byCharset.isEmpty()) return byCharset;
        return ansiCodePage_;
    }

    // Decodes the \'hh bytes read so far.
    void FlushBytes() {
        if (bytes_.isEmpty()) return;
        // Bytes gathered since the last flush are decoded together, so a two-byte character
        // written as two escapes is joined.
        const QString text = Decode(bytes_, CodePage());
        bytes_.clear();
        for (const QChar ch : text) TextChar(ch);
    }
    // Inserts the text gathered under the current format.
    void FlushRun() {
        if (run_.isEmpty()) return;
        // A block takes the alignment in force when its text arrives.
        ApplyAlignment();
        cursor_.insertText(run_, CharFormat());
        run_.clear();
    }
    void Flush() {
        // Bytes first, since decoding them appends to run_.
        FlushBytes();
        FlushRun();
    }

    void TextChar(QChar c) {
        switch (st_.dest) {
        case Dest::Skip: return;
        case Dest::FontTable:
            if (c == ';') FinishFontName();
            else fontName_ += c;
            return;
        case Dest::ColorTable:
            if (c == ';') {
                colours_.append(colourSet_ ? QColor(red_ & 255, green_ & 255, blue_ & 255) : QColor());
                red_ = green_ = blue_ = 0;
                colourSet_ = false;
            }
            return;
        case Dest::Text: break;
        }
        // A pending paragraph becomes a block only when text follows, so a final \par adds no
        // empty block.
        if (pendingParagraph_) {
            cursor_.insertBlock();
            pendingParagraph_ = false;
        }
        run_ += c;
    }

    // A blank name leaves any earlier name of the font as it was.
    void FinishFontName() {
        const QString name = fontName_.trimmed();
        if (!name.isEmpty()) fonts_[fontDef_].name = name;
        fontName_.clear();
    }

    // Outside the body \par does nothing. A second \par inserts the pending block at once, so A
    // \par \par B gives A, an empty block, then B.
    void Paragraph() {
        if (st_.dest != Dest::Text) return;
        FlushRun();
        if (pendingParagraph_) cursor_.insertBlock();
        ApplyAlignment();
        pendingParagraph_ = true;
    }

    void ApplyAlignment() {
        if (cursor_.blockFormat().alignment() == st_.align) return;
        QTextBlockFormat f = cursor_.blockFormat();
        f.setAlignment(st_.align);
        cursor_.setBlockFormat(f);
    }

    // Size is half-points over two: \fs21 gives 10.5 pt. A font without a name keeps the default
    // family; colour 0, an index past the table or an automatic entry keep the default foreground.
    QTextCharFormat CharFormat() const {
        QTextCharFormat f;
        f.setFontWeight(st_.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st_.italic);
        f.setFontUnderline(st_.underline);
        f.setProperty(ProtectedProperty, st_.protect);
        const int font = st_.font >= 0 ? st_.font : defaultFont_;
        const QString family = fonts_.value(font).name;
        if (!family.isEmpty()) f.setFontFamilies({family});
        f.setFontPointSize(st_.halfPoints / 2.0);
        if (st_.colour > 0 && st_.colour < colours_.size() && colours_.at(st_.colour).isValid())
            f.setForeground(colours_.at(st_.colour));
        return f;
    }

    const QString& in_;
    QTextDocument& doc_;
    QTextCursor cursor_;
    QList<State> stack_;
    State st_;
    QByteArray bytes_;
    QString run_;
    // Used when the current font's charset names no code page.
    QByteArray ansiCodePage_ = "CP1252";
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    int fontDef_ = 0;
    QString fontName_;
    QList<QColor> colours_;  // by \cfN; an empty entry (the table's first, as a rule) is "auto"
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourSet_ = false;
    int skip_ = 0;
    // A \par was read and its block not yet inserted.
    bool pendingParagraph_ = false;
};

// ---- writer ----


class Writer {
public:
    // gbk_ turns UTF-8 into CP936, the code page the header declares and each font's \fcharset134
    // selects on reading.
    explicit Writer(const QTextDocument& doc) : doc_(doc), gbk_("CP936", "UTF-8") {}

    QString Run() {
        const QFont base = doc_.defaultFont();
        // The default family is added first so it becomes \f0, the font \deff0 names.
        FontIndex(base.family());
        // The body comes first because writing it fills fonts_ and colours_, which the header
        // lists.
        QString body;
        bool first = true;
        // last carries across blocks: \pard resets only paragraph properties, so character
        // formatting stays in force in the next paragraph.
        Style last;
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
            if (!first) body += QStringLiteral("\\par\n");
            first = false;
            body += QStringLiteral("\\pard");
            // Only centre and right are written as such; any other alignment is written as \ql.
            const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            body += a == Qt::AlignHCenter ? QStringLiteral("\\qc") : a == Qt::AlignRight ? QStringLiteral("\\qr")
                                                                                         : QStringLiteral("\\ql");
            // After a control word the text needs one space to end it, which the reader consumes:
            // \b then old must be written \b old, not \bold. At the block start the alignment word
            // precedes.
            bool wroteControl = true;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid()) continue;
                const Style s = StyleOf(frag.charFormat(), base);
                QString ctl = Diff(last, s);
                last = s;
                if (!ctl.isEmpty()) {
                    body += ctl;
                    wroteControl = true;
                }
                if (wroteControl) body += QLatin1Char(' ');
                wroteControl = false;
                body += Escape(frag.text());
            }
        }
        // On reading, this last \par only sets a pending paragraph and adds no block.
        body += QStringLiteral("\\par\n");
        // The colour table opens with an empty entry, the automatic colour, which is why
        // ColourIndex counts from 1.
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl");
        for (int i = 0; i < fonts_.size(); ++i)
            out += QStringLiteral("{\\f%1\\fnil\\fcharset134 %2;}").arg(i).arg(Escape(fonts_.at(i)));
        out += QStringLiteral("}\n{\\colortbl ;");
        for (const QColor& c : colours_)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += QStringLiteral("}\n\\viewkind4\\uc1");
        out += body;
        out += QStringLiteral("}\n");
        return out;
    }

private:
    // The -1 font and size match no real value, so the first fragment always writes \f and \fs.
    struct Style {
        bool bold = false, italic = false, underline = false, protect = false;
        int font = -1;
        int halfPoints = -1;
        int colour = 0;
    };

    Style StyleOf(const QTextCharFormat& f, const QFont& base) {
        Style s;
        // DemiBold and heavier count as bold; the reader gives back only Normal or Bold.
        s.bold = f.fontWeight() >= QFont::DemiBold;
        s.italic = f.fontItalic();
        s.underline = f.fontUnderline();
        s.protect = f.property(ProtectedProperty).toBool();
        const QStringList families = f.fontFamilies().toStringList();
        s.font = FontIndex(families.isEmpty() ? base.family() : families.first());
        // A fragment without its own size uses the default font's; 0 or less, as a pixel-sized
        // font reports, becomes 12 pt. Example: 10.5 pt gives 21 half-points.
        const double pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
        s.halfPoints = qRound((pt > 0 ? pt : 12) * 2);
        // Without a foreground brush the colour stays 0, the automatic entry.
        if (f.foreground().style() != Qt::NoBrush) s.colour = ColourIndex(f.foreground().color());
        return s;
    }

    // Writes only what differs from the previous fragment: bold turning on and 12 pt becoming 14
    // pt give \b\fs28.
    static QString Diff(const Style& a, const Style& b) {
        QString out;
        auto flag = [&](bool was, bool now, const char* on, const char* off) {
            if (was != now) out += QString::fromLatin1(now ? on : off);
        };
        flag(a.bold, b.bold, "\\b", "\\b0");
        flag(a.italic, b.italic, "\\i", "\\i0");
        flag(a.underline, b.underline, "\\ul", "\\ulnone");
        flag(a.protect, b.protect, "\\protect", "\\protect0");
        if (a.font != b.font) out += QStringLiteral("\\f%1").arg(b.font);
        if (a.halfPoints != b.halfPoints) out += QStringLiteral("\\fs%1").arg(b.halfPoints);
        if (a.colour != b.colour) out += QStringLiteral("\\cf%1").arg(b.colour);
        return out;
    }

    // A family's index is its position in the list, which is the order of the font table written.
    int FontIndex(const QString& family) {
        const int i = fonts_.indexOf(family);
        if (i >= 0) return i;
        fonts_.append(family);
        return fonts_.size() - 1;
    }

    // Alpha is dropped, so colours differing only in transparency share an entry; 1-based because
    // entry 0 of the table is automatic.
    int ColourIndex(const QColor& c) {
        const QColor rgb = QColor(c.red(), c.green(), c.blue());
        const int i = colours_.indexOf(rgb);
        if (i >= 0) return i + 1;
        colours_.append(rgb);
        return colours_.size();
    }

    QString Escape(const QString& text) {
        QString out;
        out.reserve(text.size() * 2);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += QLatin1Char('\\');
                out += c;
            } else if (u == '\t') {
                out += QStringLiteral("\\tab ");
            } else if (u == QChar::LineSeparator || u == '\n') {
                out += QStringLiteral("\\line ");
            } else if (u == 0x00A0) {
                out += QStringLiteral("\\~");
            } else if (u == QChar::ObjectReplacementCharacter || u < 0x20) {
                // pictures and control characters are not kept
            } else if (u < 0x80) {
                out += c;
            } else {
                // A surrogate pair is one character of the code page or two \uN; a
                // surrogate without its other half (as a pair split between two runs of
                // different formats comes) is written as its own \uN.
                const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
                const qsizetype len = pair ? 2 : 1;
                const QString ch = text.mid(i, len);
                QByteArray bytes;
                if (!c.isSurrogate() || pair) {
                    if (!gbk_.ok() || !gbk_.Run(ch.toUtf8(), bytes)) bytes.clear();
                }
                if (!bytes.isEmpty()) {
                    // Each byte as two lower-case hex digits.
                    for (const char b : bytes)
                        out += QStringLiteral("\\'%1").arg(static_cast<uchar>(b), 2, 16, QLatin1Char('0'));
                } else {
                    for (const QChar unit : ch)
                        out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(unit.unicode()));
                }
                // Steps over the low surrogate written with its pair.
                i += len - 1;
            }
        }
        return out;
    }

    const QTextDocument& doc_;
    Converter gbk_;
    QStringList fonts_;
    QList<QColor> colours_;
};

}  // namespace

// Leading white space is allowed before the {\rtf that must follow.
bool LooksLikeRtf(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    return text.mid(i, 5) == QLatin1String("{\\rtf");
}

QString Write(const QTextDocument& doc) { return Writer(doc).Run(); }

// Text that is not RTF returns false and leaves doc untouched; RTF always gives true, since Reader
// reports no errors.
bool Read(const QString& rtf, QTextDocument& doc) {
    if (!LooksLikeRtf(rtf)) return false;
    Reader(rtf, doc).Run();
    return true;
}

}  // namespace RtfCodec
