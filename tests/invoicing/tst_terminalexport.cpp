// The invoicing-terminal list and its export to a report workbook, read back from the
// written package.
#include "Driver.h"
#include "SheetReader.h"

#include "common/MsgBox.h"
#include "xlsx/XlsxReport.h"
#include "xlsx/XmlCheck.h"
#include "xlsx/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {
// Stores two rows. 0102's bank and address are rewritten with CR LF after the script. The list and
// the export then show "建设银行\r\n 9555" as "建设银行 9555" and "二号路\r\n2号" as "二号路2号": the line break
// is dropped and the inner blank is kept. 0101's two terminal codes are NULL, so they show as
// empty grid cells and are written as no cell at all (C6).
void LoadRows(const TestDb& db) {
    db.Script(QStringLiteral(R"(
INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码, 电票终端代码, 百望云机构代码, 百望云机构名称, 开户银行及账号, 营业地址及电话)
    VALUES ('0102', '乙部门', '0012', 'E007', '000123', '乙机构', '建设银行
 9555', '二号路
2号');
INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码, 电票终端代码, 百望云机构代码, 百望云机构名称, 开户银行及账号, 营业地址及电话)
    VALUES ('0101', '甲部门', NULL, NULL, 'ORG1', '甲机构', '工商银行 6222', '一号路1号');
)"));
    // The script keeps LF line ends; the bank and address hold CR LF as typed elsewhere.
    db.Exec("UPDATE 开票部门对应开票终端设置 SET 开户银行及账号 = ?, 营业地址及电话 = ? WHERE 部门代号 = '0102'",
            {QString("建设银行\r\n 9555"), QString("二号路\r\n2号")});
}

// The screen tests open the form under these user options. The tests that call Xlsx directly need
// no fixture.
const ScreenFixture::Options kMaster{.userNo = "超级用户", .userName = "管理员"};

// A report of the three column kinds over two lines: a code, a grouped amount and a half,
// then a line of texts.
Xlsx::Report KindsReport(bool borders) {
    // Row 0 gives each column kind a value it can change: "0012" stays text with its zeros,
    // "1,234.50" becomes the number 1234.5, and "2.5" becomes 3. Row 1 holds texts that no kind
    // can read as a number, so every cell of it stays text.
    Xlsx::Report r;
    r.sheetName = "报表";
    r.title = "标题";
    // The leading blank is part of the text; reportTextsKeptExactly checks that such blanks
    // survive.
    r.fixedLine = " 管理处：一号";
    r.borders = borders;
    // The widths are given as the grid gives them; the export test expects a sheet width of about
    // width / 110.
    r.columns = {{"编号", 1100, Xlsx::ReportColumn::Text}, {"金额", 2200, Xlsx::ReportColumn::AsTyped},
                 {"特殊", 1100, Xlsx::ReportColumn::WholeNumber}};
    r.rowCount = 2;
    r.row = [](int i) { return i == 0 ? QStringList{"0012", "1,234.50", "2.5"} : QStringList{"A1", "约100", "无"}; };
    return r;
}

// The look of each written cell, from the sheet's style index and the workbook's styles.
struct CellLook {
    // Taken from the font's <name val>; empty when the font has none.
    QString font;
    QString size;     // points, "" for the default
    // Set when the font element holds a <b> child.
    bool bold = false;
    bool thin = false;    // a thin left border (the writer draws all four alike)
    QString numFmt;   // the format code ("General", "@", "#0", ...)
    QString fill;     // the solid fill's colour, "" for none
};

// Returns an empty hash if either entry can't be read, so every later contains() check fails.
// Fonts, fills, borders and cellXfs entries are appended in document order, so a list index equals
// the id an xf attribute or a cell's s attribute uses.
QHash<QString, CellLook> CellLooks(const QString& path) {
    QByteArray stylesXml, sheetXml;
    if (!Zip::ReadEntry(path, "xl/styles.xml", &stylesXml) || !Zip::ReadEntry(path, "xl/worksheets/sheet1.xml", &sheetXml)) return {};
    // Ids 0 and 49 are built into the spreadsheet format and need no numFmt element, so they are
    // seeded here. Custom codes such as "#0" are added as their numFmt elements are met.
    QHash<QString, QString> numFmts{{"0", "General"}, {"49", "@"}};
    QList<CellLook> fonts, borders, fills, xfs;
    // Holds the name of the last collection element opened. It tells the xf elements of cellXfs
    // from those of cellStyleXfs, and a font's <b>/<sz>/<name> from same-named elements elsewhere.
    // Fill and border entries are appended whatever the section.
    QString section;
    QXmlStreamReader x(stylesXml);
    while (!x.atEnd()) {
        x.readNext();
        // End elements are skipped, so section keeps its value until the next collection starts.
        if (!x.isStartElement()) continue;
        const auto a = x.attributes();
        const QStringView n = x.name();
        if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs") section = n.toString();
        else if (n == u"numFmt") numFmts.insert(a.value("numFmtId").toString(), a.value("formatCode").toString());
        else if (n == u"font" && section == "fonts") fonts.append(CellLook());
        else if (n == u"b" && section == "fonts") fonts.last().bold = true;
        else if (n == u"sz" && section == "fonts") fonts.last().size = a.value("val").toString();
        else if (n == u"name" && section == "fonts") fonts.last().font = a.value("val").toString();
        else if (n == u"fill") fills.append(CellLook());
        else if (n == u"fgColor" && section == "fills") fills.last().fill = a.value("rgb").toString();
        else if (n == u"border") borders.append(CellLook());
        else if (n == u"left" && section == "borders") borders.last().thin = a.value("style") == u"thin";
        else if (n == u"xf" && section == "cellXfs") {
            // QList::value returns a default CellLook for an id out of range, so a missing font
            // yields empty font and size rather than a crash.
            CellLook l = fonts.value(a.value("fontId").toInt());
            l.thin = borders.value(a.value("borderId").toInt()).thin;
            l.fill = fills.value(a.value("fillId").toInt()).fill;
            // An id that is neither seeded nor declared comes back as the raw id; for example an
            // undeclared 14 gives "14".
            l.numFmt = numFmts.value(a.value("numFmtId").toString(), a.value("numFmtId").toString());
            xfs.append(l);
        }
    }
    // Each <c> element maps its reference ("B5") to the look of xfs[s]. A cell without s reads s
    // as 0 and gets the first cellXfs look.
    QHash<QString, CellLook> looks;
    QXmlStreamReader sheet(sheetXml);
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c")
            looks.insert(sheet.attributes().value("r").toString(), xfs.value(sheet.attributes().value("s").toInt()));
    }
    return looks;
}
}

// Covers the terminal list screen and its export, and also Xlsx::ReportPath and Xlsx::WriteReport
// called directly on hand-built reports.
class TestTerminalExport : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so the dialog history and queued answers that a test checks start
    // empty.
    void init() { DialogHooks::Clear(); }

    // The list panel Picture1 appears only after Command4 and hides again on Command6. Row 0 is
    // the header; data rows are numbered from 1, with 乙部门 first.
    void listShowsEveryRowByName() {
        ScreenFixture fx(kMaster);
        LoadRows(fx.db);
        QWidget* s = Drive::Open("frm开票部门对应开票终端设置");
        QVERIFY(Drive::Get<QWidget>(s, "Picture1")->isHidden());
        Drive::Click(s, "Command4");
        QVERIFY(Drive::Get<QWidget>(s, "Picture1")->isVisible());
        QCOMPARE(Drive::GridRow(s, "MSFlexGrid1", 0),
                 (QStringList{"序", "开票部门", "纸票终端", "电票终端", "机构代码", "机构名称", "开户行及账号", "地址及电话", ""}));
        QCOMPARE(Drive::GridRow(s, "MSFlexGrid1", 1), (QStringList{"1", "乙部门", "0012", "E007", "000123", "乙机构", "建设银行 9555", "二号路2号", ""}));
        QCOMPARE(Drive::GridRow(s, "MSFlexGrid1", 2), (QStringList{"2", "甲部门", "", "", "ORG1", "甲机构", "工商银行 6222", "一号路1号", ""}));
        // The ninth column exists but is zero width. The export writes only eight columns, so I4
        // is absent.
        QCOMPARE(Drive::Get<FlexGrid>(s, "MSFlexGrid1")->ColWidth(8), 0);
        Drive::Click(s, "Command6");
        QVERIFY(Drive::Get<QWidget>(s, "Picture1")->isHidden());
    }

    // The chosen ".xls" name is replaced by ".xlsx". The dot in the folder name is not taken as a
    // suffix.
    void exportWritesTheReport() {
        ScreenFixture fx(kMaster);
        LoadRows(fx.db);
        QTemporaryDir dir;
        // A folder with a dot, a chosen ".xls" name: the workbook keeps both and is ".xlsx".
        QVERIFY(QDir(dir.path()).mkpath("第2.5版"));
        const QString chosen = dir.filePath("第2.5版/终端.xls");
        QWidget* s = Drive::Open("frm开票部门对应开票终端设置");
        Drive::Click(s, "Command4");
        // The next file dialog answers with this path.
        DialogHooks::QueuePath(chosen);
        Drive::Click(s, "Command5");
        QCOMPARE(Drive::Messages(), QStringList{"开票终端代码表导出成功!"});
        const QString written = dir.filePath("第2.5版/终端.xlsx");
        QVERIFY(QFile::exists(written));
        QVERIFY(!QFile::exists(chosen));
        // Hidden files are listed too, so any working file left beside the workbook would show
        // here.
        QCOMPARE(QDir(dir.filePath("第2.5版")).entryList(QDir::Files | QDir::Hidden), QStringList{"终端.xlsx"});

        const Sheet sheet = ReadSheet(written);
        QCOMPARE(sheet.name, QString("开票终端代码表"));
        QCOMPARE(sheet.cells.value("A1"), QString("开票部门对应开票终端代码表"));
        // Row 3 holds the fixed line, with its leading blank kept; row 2 is empty.
        QCOMPARE(sheet.cells.value("A3"), QString(" 公司：Corvane"));
        // The title spans all eight exported columns; the fixed line spans A3:C3.
        QCOMPARE(sheet.merges, (QStringList{"A1:H1", "A3:C3"}));
        QStringList header;
        for (const char* c : {"A4", "B4", "C4", "D4", "E4", "F4", "G4", "H4"}) header << sheet.cells.value(c);
        QCOMPARE(header, (QStringList{"序", "开票部门", "纸票终端", "电票终端", "机构代码", "机构名称", "开户行及账号", "地址及电话"}));
        QVERIFY(!sheet.cells.contains("I4"));
        // Codes stay text with their zeros; the line number is a number.
        QCOMPARE(sheet.cells.value("C5"), QString("0012"));
        QCOMPARE(sheet.cells.value("E5"), QString("000123"));
        QVERIFY(!sheet.numbers.contains("C5") && !sheet.numbers.contains("E5"));
        QVERIFY(sheet.numbers.contains("A5"));
        QCOMPARE(sheet.cells.value("G5"), QString("建设银行 9555"));
        QCOMPARE(sheet.cells.value("B6"), QString("甲部门"));
        QVERIFY(!sheet.cells.contains("C6"));
        // The header fill colour and the font name must both appear in styles.xml.
        QVERIFY(sheet.styles.contains("FFC0C0FF"));
        QVERIFY(sheet.styles.contains("微软雅黑"));
        // Widths are the grid's twips / 110.
        auto* grid = Drive::Get<FlexGrid>(s, "MSFlexGrid1");
        QCOMPARE(sheet.widths.size(), 8);
        // For example, a 1100-twip grid column should give a sheet width within 1 of 10.
        QVERIFY(qAbs(sheet.widths[1] - grid->ColWidth(1) / 110.0) < 1.0);
        QVERIFY(qAbs(sheet.widths[0] - grid->ColWidth(0) / 110.0) < 1.0);
    }

    void exportCancelOrFailure_data() {
        QTest::addColumn<QString>("choose");  // relative to a temporary folder; "" = cancel
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "" << "您取消了导出操作！";
        QTest::newRow("missing folder") << "无此文件夹/终端.xlsx" << "错误码: 2 错误描述: 文件夹";
        QTest::newRow("a folder in the way") << "占用.xlsx" << "错误码: 2 错误描述: ";
    }
    void exportCancelOrFailure() {
        QFETCH(QString, choose);
        QFETCH(QString, message);
        ScreenFixture fx(kMaster);
        LoadRows(fx.db);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("占用.xlsx"));
        QWidget* s = Drive::Open("frm开票部门对应开票终端设置");
        Drive::Click(s, "Command4");
        // An empty queued path is answered as a cancelled dialog.
        DialogHooks::QueuePath(choose.isEmpty() ? QString() : dir.filePath(choose));
        Drive::Click(s, "Command5");
        // Exactly one message box, whether cancelled or failed.
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(Drive::LastMessage().startsWith(message), qPrintable(Drive::LastMessage()));
        QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
        // QDir::Files leaves out the blocking directory, so any listed file would be a leftover of
        // the failed export.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        // After a failure or a cancel, the export panel is still usable.
        QVERIFY(Drive::Get<QWidget>(s, "Picture2")->isEnabled());
    }

    // With no rows, Command5 returns before asking for a path.
    void emptyListExportsNothing() {
        ScreenFixture fx(kMaster);
        QWidget* s = Drive::Open("frm开票部门对应开票终端设置");
        Drive::Click(s, "Command4");
        Drive::Click(s, "Command5");
        QVERIFY(DialogHooks::History().isEmpty());  // not even the file dialog
    }

    // A name without a suffix gets ".xlsx", and ".xls" is replaced. ".xlsx" in any case is kept. A
    // dot in a folder name is left alone, and an unrelated suffix like ".v2" is kept with ".xlsx"
    // added after it.
    void reportPath_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("no suffix") << "/d/部门开票终端代码表" << "/d/部门开票终端代码表.xlsx";
        QTest::newRow(".xls") << "/d/a.xls" << "/d/a.xlsx";
        QTest::newRow(".XLSX kept") << "/d/a.XLSX" << "/d/a.XLSX";
        QTest::newRow("dots kept") << "/d/第2.5版/items.v2" << "/d/第2.5版/items.v2.xlsx";
    }
    void reportPath() {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(Xlsx::ReportPath(chosen), path);
    }

    // A file already at the path, holding "old", is replaced. WriteReport's failure tests false on
    // success.
    void reportCellKindsAndBorders() {
        QTemporaryDir dir;
        const Xlsx::Report r = KindsReport(true);
        const QString path = dir.filePath("r.xlsx");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QVERIFY(!Xlsx::WriteReport(path, r));
        const Sheet s = ReadSheet(path);
        QCOMPARE(s.cells.value("A5"), QString("0012"));
        // AsTyped drops the group separator and the trailing zero, so "1,234.50" is stored as the
        // number 1234.5.
        QCOMPARE(s.cells.value("B5"), QString("1234.5"));
        // WholeNumber rounds "2.5" to 3.
        QCOMPARE(s.cells.value("C5"), QString("3"));
        QCOMPARE(s.cells.value("B6"), QString("约100"));
        QCOMPARE(s.cells.value("C6"), QString("无"));
        // Only B5 and C5 become numbers. "约100" and "无" stay text in number columns, and the Text
        // column never yields a number.
        QCOMPARE(s.numbers, (QSet<QString>{"B5", "C5"}));
        // With three columns, the title merges A1:C1 and the fixed line A3:C3.
        QCOMPARE(s.merges, (QStringList{"A1:C1", "A3:C3"}));
        QVERIFY(s.styles.contains("<left style=\"thin\">"));
        QVERIFY(s.styles.contains("formatCode=\"#0\""));
    }

    // Each cell of a report has its own look, with and without borders: the title bold,
    // the fixed line and every data cell 微软雅黑 9 pt, the headers filled; borders only
    // on headers and data cells, and only when asked for; the number format by column
    // kind (text "@", a whole number "#0", as typed "General").
    void reportCellLooks_data() {
        QTest::addColumn<bool>("borders");
        QTest::newRow("without borders") << false;
        QTest::newRow("with borders") << true;
    }
    void reportCellLooks() {
        QFETCH(bool, borders);
        QTemporaryDir dir;
        const QString path = dir.filePath("r.xlsx");
        QVERIFY(!Xlsx::WriteReport(path, KindsReport(borders)));
        const QHash<QString, CellLook> looks = CellLooks(path);

        // The title is bold and is never bordered, even with borders on.
        const CellLook title = looks.value("A1");
        QVERIFY(title.bold);
        QCOMPARE(title.font, QString("微软雅黑"));
        QVERIFY(!title.thin);
        const CellLook line = looks.value("A3");
        QCOMPARE(line.font, QString("微软雅黑"));
        QCOMPARE(line.size, QString("9"));
        QVERIFY(!line.bold && !line.thin);
        QCOMPARE(line.fill, QString());
        for (const char* cell : {"A4", "B4", "C4"}) {
            const CellLook head = looks.value(cell);
            QCOMPARE(head.size, QString("9"));
            QCOMPARE(head.fill, QString("FFC0C0FF"));
            QCOMPARE(head.thin, borders);
        }
        // One number format per column kind: Text "@", AsTyped "General", WholeNumber "#0".
        const QHash<QString, QString> formats{{"A", "@"}, {"B", "General"}, {"C", "#0"}};
        for (const QString row : {"5", "6"})
            for (const QString column : {"A", "B", "C"}) {
                const QString cell = column + row;
                QVERIFY2(looks.contains(cell), qPrintable(cell));
                const CellLook body = looks.value(cell);
                QCOMPARE(body.font, QString("微软雅黑"));
                QCOMPARE(body.size, QString("9"));
                QVERIFY2(!body.bold, qPrintable(cell));
                QCOMPARE(body.fill, QString());
                QCOMPARE(body.thin, borders);
                QCOMPARE(body.numFmt, formats.value(column));
            }
    }

    // Texts reach their cells as typed, in the title, the fixed line, a header and both
    // kinds of data cell: blanks at either end are kept (the cell's text says so, or a
    // spreadsheet drops them), XML's own characters come back as they were.
    void reportTextsKeptExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("edgeBlanks");
        QTest::newRow("leading blank") << " 管理处：东 区" << true;
        QTest::newRow("trailing blank") << "编号A1 " << true;
        QTest::newRow("only blanks") << "   " << true;
        QTest::newRow("inner blanks") << "东  区" << false;
        QTest::newRow("xml characters") << "a<b>&c\"d'e]]>" << false;
    }
    void reportTextsKeptExactly() {
        QFETCH(QString, text);
        QFETCH(bool, edgeBlanks);
        QTemporaryDir dir;
        Xlsx::Report r;
        r.sheetName = "报表";
        r.title = text;
        r.fixedLine = text;
        // The third column takes the default kind. Each row gives only two values, so C5 is never
        // written.
        r.columns = {{text, 1100, Xlsx::ReportColumn::Text}, {"乙", 1100, Xlsx::ReportColumn::AsTyped}, {"丙", 1100}};
        r.rowCount = 1;
        r.row = [&](int) { return QStringList{text, text}; };
        const QString path = dir.filePath("r.xlsx");
        QVERIFY(!Xlsx::WriteReport(path, r));

        const Sheet s = ReadSheet(path);
        QByteArray xml;
        QVERIFY(Zip::ReadEntry(path, "xl/worksheets/sheet1.xml", &xml));
        // Each <t> is credited to the last <c> opened before it, which is the cell that holds it.
        QHash<QString, bool> preserved;  // cell -> its text keeps its blanks
        QXmlStreamReader x(xml);
        QString ref;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement) continue;
            if (x.name() == u"c") ref = x.attributes().value("r").toString();
            if (x.name() == u"t") preserved[ref] = x.attributes().value("xml:space") == u"preserve";
        }
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        for (const char* cell : {"A1", "A3", "A4", "A5", "B5"}) {
            QCOMPARE(s.cells.value(cell), text);
            QVERIFY2(preserved.contains(cell), cell);
            QCOMPARE(preserved.value(cell), edgeBlanks);
        }
        // AsTyped leaves a text it can't read as a number as text.
        QVERIFY(s.numbers.isEmpty());
        QVERIFY(!s.cells.contains("C5"));
    }

    // A data text over the cell limit fails the report with the cell named, once rows
    // before it have been written: the file at the path stays as it was (or is never
    // made) and nothing is left beside it. A text at the limit is written whole.
    void reportCellOverTheLimit_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << 32768 << false;
        QTest::newRow("replacing a file") << 32768 << true;
        QTest::newRow("at the limit") << 32767 << false;
    }
    void reportCellOverTheLimit() {
        QFETCH(int, length);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString path = dir.filePath("r.xlsx");
        if (existing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        }
        Xlsx::Report r;
        r.sheetName = "报表";
        r.columns = {{"甲", 1100}, {"乙", 1100}};
        r.rowCount = 3;
        // Data row 1 is sheet row 6, since data starts on row 5. Its column B holds the long text,
        // so the failure names B6; rows 0 and 2 are short.
        r.row = [&](int i) { return QStringList{QString::number(i), i == 1 ? QString(length, QChar(u'长')) : QString("短")}; };
        const Xlsx::ReportFailure f = Xlsx::WriteReport(path, r);
        // At exactly 32767 characters the text is written whole, and row 7 after it is still
        // written.
        if (length <= 32767) {
            QVERIFY2(!f, qPrintable(f.description));
            QCOMPARE(ReadSheet(path).cells.value("B6").size(), length);
            QCOMPARE(ReadSheet(path).cells.value("B7"), QString("短"));
            return;
        }
        QVERIFY(f);
        QVERIFY(f.number != 0);
        // The message names the cell and the 32767-character limit.
        QCOMPARE(f.description, QString("单元格B6的文字超过32767个字符"));
        // Only the old file remains, or nothing at all; no partly written or working file is left
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), existing ? QStringList{"r.xlsx"} : QStringList{});
        if (existing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
    }

    // Whatever the texts, the written workbook is well-formed: a NUL and the characters
    // XML does not allow are escaped, control characters too, a surrogate without its
    // other half becomes "?". Names the writer would copy into its XML are refused.
    void reportWellFormedWhateverTheTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("NUL") << QString::fromUtf16(u"前\u0000后", 3) << "前_x0000_后";
        QTest::newRow("control character") << "a\x01z" << "a_x0001_z";
        QTest::newRow("U+FFFE") << QStringLiteral("a") + QChar(0xFFFE) << "a_xFFFE_";
        QTest::newRow("U+FFFF") << QChar(0xFFFF) + QStringLiteral("z") << "_xFFFF_z";
        QTest::newRow("surrogate without its other half") << QChar(0xDC00) + QStringLiteral("z") << "?z";
    }
    void reportWellFormedWhateverTheTexts() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        Xlsx::Report r;
        r.sheetName = "报表";
        r.title = text;
        r.fixedLine = text;
        r.columns = {{text, 1100, Xlsx::ReportColumn::Text}, {"乙", 1100, Xlsx::ReportColumn::AsTyped}};
        r.rowCount = 1;
        r.row = [&](int) { return QStringList{text, text}; };
        const QString path = dir.filePath("r.xlsx");
        const Xlsx::ReportFailure f = Xlsx::WriteReport(path, r);
        QVERIFY2(!f, qPrintable(f.description));
        // Every XML and .rels part of the package is checked, not just the sheet.
        Zip::Reader zip(path);
        for (const QString& name : zip.Names()) {
            QByteArray xml;
            QVERIFY(zip.Read(name, &xml));
            if (name.endsWith(".xml") || name.endsWith(".rels")) QVERIFY2(Xlsx::XmlCheck::Problem(xml).isEmpty(), qPrintable(name));
        }
        const Sheet s = ReadSheet(path);
        // ReadSheet returns the cell text as stored, so the _xHHHH_ escapes and the "?" show in
        // the result.
        for (const char* cell : {"A1", "A3", "A4", "A5", "B5"}) QCOMPARE(s.cells.value(cell), stored);
    }

    // The character positions in the reasons count from 1: "\x02" at index 1 is reported as the
    // 2nd character.
    void reportSheetNameRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("control character") << "报\x02表" << "工作表名称不能包含控制字符(第2个字符是U+0002)";
        QTest::newRow("U+FFFE") << QStringLiteral("报表") + QChar(0xFFFE) << "工作表名称中第3个字符U+FFFE不是有效的字符";
        // In UTF-8 the half becomes "?", which the writer refuses itself.
        QTest::newRow("surrogate without its other half") << QChar(0xD800) + QStringLiteral("表") << "不能添加工作表“";
    }
    void reportSheetNameRefused() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        Xlsx::Report r;
        r.sheetName = name;
        r.columns = {{"甲", 1100}};
        const QString path = dir.filePath("r.xlsx");
        const Xlsx::ReportFailure f = Xlsx::WriteReport(path, r);
        // Only the start is compared, because the description goes on after the reason.
        QVERIFY2(f.description.startsWith(reason), qPrintable(f.description));
        // A refused name leaves no file at the path.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestTerminalExport)
#include "tst_terminalexport.moc"
