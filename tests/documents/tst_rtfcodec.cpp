// Rich text of body templates: reading RTF of other programs, writing it back.
#include "documents/RtfCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// One attribute of the character at pos (the one after the caret there).
QVariant Probe(QTextDocument& doc, const QString& attr, int pos) {
    // Returns a QVariant whose type matches the expected column: bool for bold, italic, underline
    // and protect, a family string, a point size, a colour name or an alignment word. An unknown
    // attr gives an invalid QVariant, which fails any comparison.
    QTextCursor c(&doc);
    // charFormat() reports the format of the character before the cursor, so the cursor goes one
    // past pos; with pos 0 it sits after the first character.
    c.setPosition(pos + 1);
    const QTextCharFormat f = c.charFormat();
    // Any weight from DemiBold up counts as bold, so a reader that maps \b to a heavy weight other
    // than exactly Bold still passes.
    if (attr == "bold") return f.fontWeight() >= QFont::DemiBold;
    if (attr == "italic") return f.fontItalic();
    if (attr == "underline") return f.fontUnderline();
    if (attr == "protect") return f.property(RtfCodec::ProtectedProperty).toBool();
    if (attr == "family") {
        // An unset family list gives an empty string rather than a null QVariant.
        const QStringList fams = f.fontFamilies().toStringList();
        return fams.isEmpty() ? QString() : fams.first();
    }
    if (attr == "size") return f.fontPointSize();
    // A foreground with no brush stands for RTF's automatic colour (\cf0, the empty first entry of
    // the colour table). Otherwise the colour is named as #rrggbb; for example, \cf2 gives #0000ff
    // from the table in kHead.
    if (attr == "colour") return f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name();
    if (attr == "align") {
        // Only the horizontal bits are compared, and anything other than centre or right,
        // justified text included, reads as left.
        const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        return a == Qt::AlignHCenter ? "centre" : a == Qt::AlignRight ? "right" : "left";
    }
    return QVariant();
}

// Font 0 is the default (\deff0) with charset 134, font 1 is a charset-0 Latin font and font 2 has
// charset 136. The colour table starts with an empty entry, so \cf1 is red and \cf2 blue.
const char* kHead = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                    "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset136 \\'b7\\'73\\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}}"
                    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
// The header leaves the outer group open, and Rtf appends the body and the closing brace, so each
// row spells out only what follows the tables.
QString Rtf(const char* body) { return QString::fromLatin1(kHead) + QString::fromUtf8(body) + QStringLiteral("}"); }
}

class TstRtfCodec : public QObject {
    Q_OBJECT
private slots:
    void read_data() {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("attr");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("bold on") << Rtf("x\\b y\\b0 z") << "xyz" << "bold" << 1 << QVariant(true);
        QTest::newRow("bold off again") << Rtf("x\\b y\\b0 z") << "xyz" << "bold" << 2 << QVariant(false);
        QTest::newRow("italic") << Rtf("\\i a\\i0 b") << "ab" << "italic" << 0 << QVariant(true);
        QTest::newRow("underline") << Rtf("\\ul a\\ulnone b") << "ab" << "underline" << 0 << QVariant(true);
        QTest::newRow("underline ends") << Rtf("\\ul a\\ulnone b") << "ab" << "underline" << 1 << QVariant(false);
        QTest::newRow("protected") << Rtf("a\\protect b\\protect0 c") << "abc" << "protect" << 1 << QVariant(true);
        // Formatting set inside a group ends with its closing brace, so the b after {\b a} is
        // plain.
        QTest::newRow("group scope") << Rtf("{\\b a}b") << "ab" << "bold" << 1 << QVariant(false);
        QTest::newRow("plain resets") << Rtf("\\b\\i a\\plain b") << "ab" << "italic" << 1 << QVariant(false);
        QTest::newRow("font by table") << Rtf("\\f1 a") << "a" << "family" << 0 << QVariant("Arial");
        QTest::newRow("CJK font name") << Rtf("a") << "a" << "family" << 0 << QVariant("宋体");
        // \fs counts half points, so \fs21 is 21 / 2 = 10.5 points.
        QTest::newRow("size in half points") << Rtf("\\fs21 a") << "a" << "size" << 0 << QVariant(10.5);
        QTest::newRow("colour by table") << Rtf("\\cf2 a") << "a" << "colour" << 0 << QVariant("#0000ff");
        QTest::newRow("auto colour") << Rtf("\\cf0 a") << "a" << "colour" << 0 << QVariant("auto");
        QTest::newRow("centred") << Rtf("\\qc a") << "a" << "align" << 0 << QVariant("centre");
        QTest::newRow("right") << Rtf("\\qr a") << "a" << "align" << 0 << QVariant("right");
        // toRawText keeps the paragraph separator U+2029 between blocks, so pos 2 is b. That b
        // lies in the block after \pard, which resets the right alignment of the first block.
        QTest::newRow("pard back to left") << Rtf("\\qr a\\par\\pard b") << "a\u2029b" << "align" << 2 << QVariant("left");
        QTest::newRow("GBK bytes") << Rtf("\\'d6\\'d0\\'ce\\'c4") << "中文" << "bold" << 0 << QVariant(false);
        QTest::newRow("BIG5 by fcharset") << Rtf("\\f2 \\'a4\\'a4\\'a4\\'e5") << "中文" << "family" << 0 << QVariant("新細明體");
        QTest::newRow("cp1252 by fcharset") << Rtf("\\f1 caf\\'e9") << "café" << "family" << 0 << QVariant("Arial");
        QTest::newRow("unicode, one skipped") << Rtf("\\u20013?\\u25991?") << "中文" << "bold" << 0 << QVariant(false);
        // Values above 32767 are written as negative numbers: -255 + 65536 = 65281, which is
        // U+FF01.
        QTest::newRow("unicode negative") << Rtf("\\u-255?") << "！" << "bold" << 0 << QVariant(false);
        QTest::newRow("uc2 skips two bytes") << Rtf("\\uc2\\u20013\\'d6\\'d0 x") << "中 x" << "bold" << 0 << QVariant(false);
        // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00. These are a high and a low half that
        // together read as one character, U+1F600.
        QTest::newRow("surrogate pair") << Rtf("\\u-10179?\\u-8704?") << "😀" << "bold" << 0 << QVariant(false);
        QTest::newRow("starred destination") << Rtf("a{\\*\\unknownthing b}c") << "ac" << "bold" << 0 << QVariant(false);
        QTest::newRow("picture skipped") << Rtf("a{\\pict\\pngblip 89504e470d0a}c") << "ac" << "bold" << 0 << QVariant(false);
        QTest::newRow("info skipped") << Rtf("{\\info{\\title T}{\\author A}}a") << "a" << "bold" << 0 << QVariant(false);
        QTest::newRow("stylesheet skipped") << Rtf("{\\stylesheet{\\s0 Normal;}}a") << "a" << "bold" << 0 << QVariant(false);
        QTest::newRow("field result kept") << Rtf("{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}") << "link" << "bold" << 0 << QVariant(false);
        QTest::newRow("unknown words ignored") << Rtf("\\lang2052\\nowidctlpar\\sa200 a") << "a" << "bold" << 0 << QVariant(false);
        QTest::newRow("escaped symbols") << Rtf("\\{\\}\\\\\\~x\\tab y") << "{}\\\u00a0x\ty" << "bold" << 0 << QVariant(false);
        // \bin3 takes the three closing braces after its delimiting space as raw data, so they
        // close no group. The b lies in the starred group and is dropped, and the brace after it
        // closes that group.
        QTest::newRow("binary skipped") << Rtf("a{\\*\\blob\\bin3 }}}b}c") << "ac" << "bold" << 0 << QVariant(false);
        // This input has no tables and no closing braces. Reading ends at the end of the input
        // with the open groups still in force, so b stays bold.
        QTest::newRow("unclosed groups end") << QStringLiteral("{\\rtf1 a{\\b b") << "ab" << "bold" << 1 << QVariant(true);
    }
    void read() {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QFETCH(QString, attr);
        QFETCH(int, pos);
        QFETCH(QVariant, expected);
        QTextDocument doc;
        // Read returns true for input it takes as RTF and fills doc from it.
        QVERIFY(RtfCodec::Read(rtf, doc));
        QCOMPARE(doc.toRawText(), text);
        QCOMPARE(Probe(doc, attr, pos), expected);
    }

    // A template as the rich-text boxes of the suite wrote it.
    void readRichTextBoxFixture() {
        const QString rtf = QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
            "{\\f1\\fnil\\fcharset0 Arial;}}\r\n"
            "{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
            "{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1\\pard\\qc\\lang2052\\b\\f0\\fs32\\'b9\\'ab\\'cb\\'be\\b0\\par\r\n"
            "\\pard\\cf1\\f1\\fs20 Hello\\cf0\\par\r\n"
            "}\r\n");
        QTextDocument doc;
        QVERIFY(RtfCodec::Read(rtf, doc));
        // toPlainText turns the block separator into a newline, unlike toRawText in read().
        QCOMPARE(doc.toPlainText(), QStringLiteral("公司\nHello"));
        QCOMPARE(doc.blockCount(), 2);  // the last \par ends the text, as in the box
        QCOMPARE(Probe(doc, "family", 0), QVariant("宋体"));
        QCOMPARE(Probe(doc, "size", 0), QVariant(16.0));
        QCOMPARE(Probe(doc, "bold", 0), QVariant(true));
        QCOMPARE(Probe(doc, "align", 0), QVariant("centre"));
        // Position 3 is H: 公 is 0, 司 is 1 and the block separator is 2.
        QCOMPARE(Probe(doc, "family", 3), QVariant("Arial"));
        QCOMPARE(Probe(doc, "size", 3), QVariant(10.0));
        QCOMPARE(Probe(doc, "colour", 3), QVariant("#0000ff"));
        QCOMPARE(Probe(doc, "bold", 3), QVariant(false));
        QCOMPARE(Probe(doc, "align", 3), QVariant("left"));
    }

    void nonRtfLoadsNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text") << "hello";
        QTest::newRow("html") << "<p>{\\rtf1 x}</p>";
        QTest::newRow("empty") << "";
    }
    void nonRtfLoadsNothing() {
        QFETCH(QString, text);
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("kept"));
        // The html row holds an RTF header only after "<p>", so Read must refuse input that does
        // not begin as RTF. On refusal the document keeps its earlier text.
        QVERIFY(!RtfCodec::Read(text, doc));
        QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
    }

    // What the box can hold comes back unchanged from its RTF.
    void roundTrip_data() {
        QTest::addColumn<QString>("attr");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bold") << "bold" << QVariant(true);
        QTest::newRow("italic") << "italic" << QVariant(true);
        QTest::newRow("underline") << "underline" << QVariant(true);
        QTest::newRow("protect") << "protect" << QVariant(true);
        QTest::newRow("family") << "family" << QVariant("黑体");
        QTest::newRow("size") << "size" << QVariant(22.5);
        QTest::newRow("colour") << "colour" << QVariant("#c04000");
        QTest::newRow("centre") << "align" << QVariant("centre");
        QTest::newRow("right") << "align" << QVariant("right");
    }
    void roundTrip() {
        QFETCH(QString, attr);
        QFETCH(QVariant, value);
        QTextDocument doc;
        QFont base("宋体");
        base.setPointSizeF(10.5);
        doc.setDefaultFont(base);
        QTextCursor c(&doc);
        // These four plain characters are written first: the braces and the backslash must be
        // escaped in the RTF, and the formatted text that follows starts at position 4.
        c.insertText(QStringLiteral("前{}\\"));
        QTextCharFormat f;
        // Only the row's own attribute is set; the others stay unset in f.
        if (attr == "bold") f.setFontWeight(QFont::Bold);
        if (attr == "italic") f.setFontItalic(true);
        if (attr == "underline") f.setFontUnderline(true);
        if (attr == "protect") f.setProperty(RtfCodec::ProtectedProperty, true);
        if (attr == "family") f.setFontFamilies({value.toString()});
        if (attr == "size") f.setFontPointSize(value.toDouble());
        if (attr == "colour") f.setForeground(QColor(value.toString()));
        c.insertText(QStringLiteral("中文😀€"), f);
        c.insertBlock();
        c.insertText(QStringLiteral("后"));
        if (attr == "align") {
            QTextBlockFormat b;
            b.setAlignment(value == QVariant("centre") ? Qt::AlignHCenter : Qt::AlignRight);
            // Alignment is set on the first block, so it covers both position 0 and position 4.
            QTextCursor(doc.firstBlock()).setBlockFormat(b);
        }
        const QString rtf = RtfCodec::Write(doc);
        QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg936")));
        QVERIFY2(rtf.contains(QStringLiteral("\\'d6\\'d0\\'ce\\'c4")), qPrintable(rtf));  // 中文 as GBK bytes
        QVERIFY2(rtf.contains(QStringLiteral("\\u-10179?\\u-8704?")), qPrintable(rtf));  // outside GBK: \uN
        for (const QChar ch : rtf) QVERIFY2(ch.unicode() < 128, qPrintable(rtf));
        QTextDocument back;
        QVERIFY(RtfCodec::Read(rtf, back));
        QCOMPARE(back.toPlainText(), doc.toPlainText());
        QCOMPARE(Probe(back, attr, 4), value);
        // In doc the plain character has no family or size of its own, because they come from the
        // default font, while the read-back document carries them explicitly. Alignment belongs to
        // the whole first block, so only the character attributes are compared at position 0.
        if (attr != "align" && attr != "family" && attr != "size")
            QCOMPARE(Probe(back, attr, 0), Probe(doc, attr, 0));  // the plain text stays plain
        // The default font given to doc must come back on the plain text as well.
        QCOMPARE(Probe(back, "family", 0), QVariant("宋体"));
        QCOMPARE(Probe(back, "size", 0), QVariant(10.5));
    }

    // Halves of surrogate pairs that stand alone in a run of text (a \uN without its
    // other half, or a pair split between two formats) come back as the same \uN.
    void loneSurrogatesKept_data() {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("written");  // as they stand in the written RTF
        QTest::newRow("lone low half") << Rtf("e\\u-8840?") << QStringLiteral("e") + QChar(0xDD78) << QStringList{"\\u-8840?"};
        QTest::newRow("lone high half") << Rtf("\\u-10179?x") << QString(QChar(0xD83D)) + QStringLiteral("x") << QStringList{"\\u-10179?"};
        QTest::newRow("pair split between formats")
            << QStringLiteral("{\\rtf1 a\\u-10179?{\\b \\u-8694?}b}") << QString::fromUtf16(u"a\U0001F60Ab")
            << QStringList{"\\u-10179?", "\\u-8694?"};
        QTest::newRow("high half before a BMP character") << Rtf("\\u-10179?\\u20013?") << QString(QChar(0xD83D)) + QStringLiteral("中")
                                                           << QStringList{"\\u-10179?", "\\'d6\\'d0"};
    }
    void loneSurrogatesKept() {
        QFETCH(QString, rtf);
        QFETCH(QString, text);
        QFETCH(QStringList, written);
        QTextDocument doc;
        QVERIFY(RtfCodec::Read(rtf, doc));
        QCOMPARE(doc.toRawText(), text);
        const QString out = RtfCodec::Write(doc);
        for (const QString& w : written) QVERIFY2(out.contains(w), qPrintable(out));
        QTextDocument back;
        QVERIFY(RtfCodec::Read(out, back));
        QCOMPARE(back.toRawText(), text);
    }

    // The inputs of the fuzzing cases: the first byte chose what the harness drove, the
    // rest is the RTF (a bare \uN is wrapped into a document).
    void fuzzCasesRoundTrip_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("lone surrogate") << "cases/crash-lone-surrogate" << QString(QChar(0xDD78));
        QTest::newRow("split surrogate pair") << "cases/crash-split-surrogate-pair" << QString::fromUtf16(u"a\U0001F60Ab");
    }
    void fuzzCasesRoundTrip() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFile f(QFINDTESTDATA(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Latin-1 maps each byte of the file to exactly one character, and mid(1) drops the
        // harness's selector byte.
        QString rtf = QString::fromLatin1(f.readAll().mid(1));
        if (!RtfCodec::LooksLikeRtf(rtf)) rtf = QStringLiteral("{\\rtf1 ") + rtf + QLatin1Char('}');
        QTextDocument doc;
        QVERIFY(RtfCodec::Read(rtf, doc));
        QCOMPARE(doc.toRawText(), text);
        QTextDocument back;
        // Writing and reading again must give the same raw text, lone halves included.
        QVERIFY(RtfCodec::Read(RtfCodec::Write(doc), back));
        QCOMPARE(back.toRawText(), text);
    }

    // A long run of \'hh bytes with bytes that do not decode: each becomes U+FFFD, the
    // rest decodes, in one pass. A stored template of 128 KB of such text reads in well
    // under a second (it took 15 s when every bad byte made the rest of the run be
    // converted again); the bound here is generous, the figure is in bench_bodytemplate.
    void badBytesInLongRun_data() {
        QTest::addColumn<QByteArray>("tail");   // \'hh bytes after 64,000 of "中"
        QTest::addColumn<QString>("decoded");   // what they decode to
        QTest::newRow("bad byte at the end") << QByteArray("\\'ff") << QString(QChar(0xFFFD));
        QTest::newRow("lead byte cut short") << QByteArray("\\'d6") << QString(QChar(0xFFFD));
        QTest::newRow("bad bytes between good ones")
            << QByteArray("\\'ff\\'d6\\'d0\\'ff\\'ce\\'c4") << QString(QChar(0xFFFD)) + QStringLiteral("中") + QChar(0xFFFD) + QStringLiteral("文");
    }
    void badBytesInLongRun() {
        QFETCH(QByteArray, tail);
        QFETCH(QString, decoded);
        // Each \'d6\'d0 pair is eight characters of RTF and decodes to one 中 (U+4E2D), so 64,000
        // pairs stand for 128,000 bytes of GBK.
        const int n = 64000;  // as written by cases/slow-decode.py with N = 128000
        // There are no tables here; \ansicpg936 alone sets how the \'hh bytes decode.
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936 ";
        for (int i = 0; i < n; ++i) rtf += "\\'d6\\'d0";
        rtf += tail + "}";
        QTextDocument doc;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(RtfCodec::Read(QString::fromLatin1(rtf), doc));
        // On failure the elapsed milliseconds are printed; 3 s is the limit.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        // Tracing the last row: ff gives U+FFFD, d6 d0 gives 中, ff gives U+FFFD and ce c4 gives 文.
        // A lone trailing d6 is a lead byte with nothing after it, so it also gives U+FFFD.
        QCOMPARE(doc.toRawText(), QString(n, QChar(0x4E2D)) + decoded);
    }
};

QTEST_MAIN(TstRtfCodec)
#include "tst_rtfcodec.moc"
