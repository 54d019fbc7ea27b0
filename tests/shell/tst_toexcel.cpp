// Grid export to an .xlsx workbook: the screen, the worksheet written, and editing an
// existing workbook. Written files are read back with Python's openpyxl.
#include "Driver.h"

#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "xlsx/XlsxWorkbook.h"
#include "xlsx/XmlCheck.h"
#include "xlsx/ZipPackage.h"
#include "shell/frmToExcel.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

#include <xlsxwriter.h>


namespace {

// Namespace of the package relationships; workbookAtPackageRoot passes it to QXmlStreamReader to
// read the r:id attribute of each <sheet> element by namespace rather than by its prefix.
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Looks for a Python interpreter that can import openpyxl, and returns an empty string when none
// can; initTestCase skips the whole run on empty.
QString Python() {
    // The lambda runs only on the first call, because it initialises a function-local static;
    // later calls return the cached path without starting any process.
    static QString found = [] {
        // The fixed path is tried before a PATH lookup, so the first interpreter that imports
        // openpyxl wins.
        for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess proc;
            proc.start(p, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            // waitForFinished is also false when the process never starts; NormalExit rules out a
            // crash, and exit code 0 means the import succeeded within 20 seconds.
            if (proc.waitForFinished(20000) && proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0) return p;
        }
        return QString();
    }();
    return found;
}

// Runs a script through "-c"; the arguments follow the script, so the first of them is sys.argv[1]
// inside it.
QByteArray RunPython(const QString& script, const QStringList& args) {
    QProcess proc;
    proc.start(Python(), QStringList{QStringLiteral("-c"), script} + args);
    // qFatal aborts the whole test process, so a hung interpreter ends the run instead of blocking
    // it.
    if (!proc.waitForFinished(60000)) qFatal("python did not finish");
    // A failing script only warns, and its output is still returned; callers then get empty JSON
    // and fail at their own comparisons, with the interpreter's error already in the log.
    if (proc.exitCode() != 0) qWarning("python failed: %s", proc.readAllStandardError().constData());
    return proc.readAllStandardOutput();
}

// Everything the tests look at in a workbook, as JSON.
const char* kDump =
    "import json, sys, openpyxl\n"
    "wb = openpyxl.load_workbook(sys.argv[1])\n"
    "out = []\n"
    "for ws in wb.worksheets:\n"
    "    cells = {}\n"
    "    for row in ws.iter_rows():\n"
    "        for c in row:\n"
    "            if c.value is None and not c.has_style:\n"
    "                continue\n"
    "            cells[c.coordinate] = {\n"
    "                \"v\": c.value, \"fmt\": c.number_format, \"size\": c.font.sz, \"bold\": bool(c.font.b),\n"
    "                \"h\": c.alignment.horizontal, \"vert\": c.alignment.vertical,\n"
    "                \"border\": c.border.left.style, \"fill\": c.fill.fgColor.rgb if c.fill and c.fill.fill_type else None}\n"
    "    widths = {k: v.width for k, v in ws.column_dimensions.items()}\n"
    "    out.append({\"name\": ws.title, \"state\": ws.sheet_state, \"cells\": cells, \"widths\": widths,\n"
    "                \"merges\": sorted(str(r) for r in ws.merged_cells.ranges),\n"
    "                \"maxRow\": ws.max_row, \"maxCol\": ws.max_column})\n"
    "print(json.dumps(out, default=str))\n"
    "\n";

// A workbook made by openpyxl: a cover sheet with formatting, a data sheet, a hidden sheet.
const char* kMakeBook =
    "import sys, openpyxl\n"
    "from openpyxl.styles import Font, PatternFill, Alignment\n"
    "wb = openpyxl.Workbook()\n"
    "ws = wb.active\n"
    "ws.title = \"封面\"\n"
    "ws[\"A1\"] = \"年度报表\"\n"
    "ws[\"A1\"].font = Font(bold=True, size=16)\n"
    "ws[\"B2\"] = 1234.5\n"
    "ws[\"B2\"].number_format = \"#,##0.000\"\n"
    "ws[\"B2\"].fill = PatternFill(\"solid\", fgColor=\"FFFFCC00\")\n"
    "ws[\"C3\"] = \"居中\"\n"
    "ws[\"C3\"].alignment = Alignment(horizontal=\"center\")\n"
    "ws.column_dimensions[\"B\"].width = 31\n"
    "ws.merge_cells(\"A5:C6\")\n"
    "ws2 = wb.create_sheet(\"管理处\")\n"
    "ws2[\"A1\"] = \"旧内容\"\n"
    "ws2[\"Z50\"] = \"远处的旧值\"\n"
    "ws2[\"Z50\"].font = Font(italic=True)\n"
    "ws2.sheet_state = \"hidden\"\n"
    "ws3 = wb.create_sheet(\"其他\")\n"
    "ws3[\"A1\"] = 42\n"
    "wb.create_sheet(\"Summary\")[\"B2\"] = \"s\"\n"
    "wb.save(sys.argv[1])\n"
    "\n";

// A workbook made by openpyxl without any number format of its own.
const char* kMakePlainBook =
    "import sys, openpyxl\n"
    "wb = openpyxl.Workbook()\n"
    "wb.active.title = \"封面\"\n"
    "wb.active[\"A1\"] = \"文字\"\n"
    "wb.create_sheet(\"其他\")[\"B2\"] = 7\n"
    "wb.save(sys.argv[1])\n"
    "\n";

// A workbook written by libxlsxwriter itself, with a bold cell but no number format of
// its own: its styles have no <numFmts> section.
void MakeXlsxwriterBook(const QString& path) {
    // libxlsxwriter takes a char* file name, so the path is converted to the local file name
    // encoding and kept alive until workbook_new has used it.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_worksheet* cover = workbook_add_worksheet(wb, "封面");
    worksheet_write_string(cover, 0, 0, "年度报表", bold);
    // No format is passed, so this cell adds no number format of its own.
    worksheet_write_number(cover, 1, 1, 1234.5, nullptr);
    // Rows and columns are zero-based here: rows 4 to 5 and columns 0 to 2 form the range A5:C6.
    worksheet_merge_range(cover, 4, 0, 5, 2, "合并", nullptr);
    lxw_worksheet* other = workbook_add_worksheet(wb, "其他");
    worksheet_write_number(other, 0, 0, 42, nullptr);
    // The file is written when the workbook is closed. QCOMPARE in a void helper only returns from
    // this helper, so the calling test still goes on after a failure here.
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
}

// Adds a calculation chain naming a formula cell of the second sheet.
const char* kAddCalcChain =
    "import sys, zipfile, shutil\n"
    "def x(text):\n"
    "    return text.replace(\"~\", chr(34)).encode()\n"
    "src = sys.argv[1]\n"
    "tmp = src + \".tmp\"\n"
    "with zipfile.ZipFile(src) as zin, zipfile.ZipFile(tmp, \"w\", zipfile.ZIP_DEFLATED) as zout:\n"
    "    for item in zin.infolist():\n"
    "        data = zin.read(item.filename)\n"
    "        if item.filename == \"[Content_Types].xml\":\n"
    "            data = data.replace(b\"</Types>\", x(\"<Override PartName=~/xl/calcChain.xml~ ContentType=~application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml~/></Types>\"))\n"
    "        if item.filename == \"xl/_rels/workbook.xml.rels\":\n"
    "            data = data.replace(b\"</Relationships>\", x(\"<Relationship Id=~rId99~ Type=~http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain~ Target=~calcChain.xml~/></Relationships>\"))\n"
    "        zout.writestr(item, data)\n"
    "    zout.writestr(\"xl/calcChain.xml\", x(\"<calcChain xmlns=~http://schemas.openxmlformats.org/spreadsheetml/2006/main~><c r=~Z50~ i=~2~/></calcChain>\"))\n"
    "shutil.move(tmp, src)\n"
    "\n";

// A sheet with what an export into it must keep: a chart, a comment, page set-up, a
// header, column widths, beside a merge and a block of values that are cleared.
const char* kMakeDecoratedBook =
    "import sys, openpyxl\n"
    "from openpyxl.chart import BarChart, Reference\n"
    "from openpyxl.comments import Comment\n"
    "wb = openpyxl.Workbook()\n"
    "ws = wb.active\n"
    "ws.title = \"数据\"\n"
    "for r in range(1, 31):\n"
    "    for c in range(1, 7):\n"
    "        ws.cell(r, c, r * c)\n"
    "ws.merge_cells(\"D10:E11\")\n"
    "ws[\"C6\"].comment = Comment(\"请核对\", \"审核人\")\n"
    "ch = BarChart()\n"
    "ch.title = \"月度\"\n"
    "ch.add_data(Reference(ws, min_col=2, min_row=1, max_row=10), titles_from_data=True)\n"
    "ws.add_chart(ch, \"H2\")\n"
    "ws.page_setup.orientation = \"landscape\"\n"
    "ws.page_setup.paperSize = ws.PAPERSIZE_A3\n"
    "ws.page_margins.left = 1.25\n"
    "ws.oddHeader.center.text = \"机密\"\n"
    "ws.print_options.gridLines = True\n"
    "ws.column_dimensions[\"B\"].width = 40\n"
    "ws.column_dimensions[\"E\"].width = 33\n"
    "ws.column_dimensions[\"F\"].width = 21\n"
    "wb.create_sheet(\"其他\")[\"A1\"] = 1\n"
    "wb.save(sys.argv[1])\n"
    "\n";

// What an export into the decorated sheet must leave in place.
const char* kDumpDecorations =
    "import json, sys, openpyxl\n"
    "ws = openpyxl.load_workbook(sys.argv[1])[\"数据\"]\n"
    "size = {\"maxRow\": ws.max_row, \"maxCol\": ws.max_column}  # before reading cells adds them\n"
    "print(json.dumps(dict(size, **{\n"
    "    \"charts\": [c.title.tx.rich.p[0].r[0].t for c in ws._charts],\n"
    "    \"comment\": ws[\"C6\"].comment.text if ws[\"C6\"].comment else None,\n"
    "    \"orientation\": ws.page_setup.orientation, \"paper\": ws.page_setup.paperSize,\n"
    "    \"left\": ws.page_margins.left, \"header\": ws.oddHeader.center.text,\n"
    "    \"grid\": bool(ws.print_options.gridLines),\n"
    "    \"widths\": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},\n"
    "    \"merges\": sorted(str(r) for r in ws.merged_cells.ranges),\n"
    "    \"F30\": ws[\"F30\"].value, \"A1\": ws[\"A1\"].value, \"B5\": ws[\"B5\"].value}), default=str))\n"
    "\n";

// Dumps every sheet with kDump; when the script fails, its output is empty, fromJson yields a null
// document, and the result is an empty array.
QJsonArray ReadBook(const QString& path) {
    const QByteArray json = RunPython(QString::fromUtf8(kDump), {path});
    return QJsonDocument::fromJson(json).array();
}
// Returns the first sheet with that title, or an empty object when there is none.
QJsonObject Sheet(const QJsonArray& book, const QString& name) {
    for (const QJsonValue& v : book)
        if (v.toObject().value("name").toString() == name) return v.toObject();
    return {};
}
// Titles in the order openpyxl lists the worksheets, which is the workbook's own sheet order;
// tests compare this order directly.
QStringList SheetNames(const QJsonArray& book) {
    QStringList names;
    for (const QJsonValue& v : book) names << v.toObject().value("name").toString();
    return names;
}
// An empty object means the dump left the cell out. kDump skips cells with neither value nor
// style, so isEmpty() here means nothing is left at that address.
QJsonObject Cell(const QJsonObject& sheet, const QString& address) {
    return sheet.value("cells").toObject().value(address).toObject();
}
// The dump sorts the ranges as strings, so a list such as A1:D1, A2:D2, A3:D3, A4:A5, B4:C4 does
// not depend on the order inside the file.
QStringList Merges(const QJsonObject& sheet) {
    QStringList list;
    for (const QJsonValue& v : sheet.value("merges").toArray()) list << v.toString();
    return list;
}
// SHA-256 of the whole file, or an empty array when it cannot be opened; failure tests use it to
// prove that the bytes on disk did not change.
QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
// The first XML part of a package that is not well-formed, with the reason; empty when
// every part is.
QString PackageProblem(const QString& path) {
    // Checks only the .xml and .rels entries of the package, and stops at the first problem,
    // prefixed with the part's name.
    Zip::Reader zip(path);
    if (!zip.IsOpen()) return QStringLiteral("no package");
    for (const QString& name : zip.Names()) {
        if (!name.endsWith(".xml") && !name.endsWith(".rels")) continue;
        QByteArray xml;
        // An entry that is listed but cannot be read counts as a problem as well.
        if (!zip.Read(name, &xml)) return name + ": unreadable";
        if (const QString p = Xlsx::XmlCheck::Problem(xml); !p.isEmpty()) return name + ": " + p;
    }
    return QString();
}

// Empty when the entry is missing or unreadable, so callers use isEmpty() to assert that a part
// exists.
QByteArray ZipEntry(const QString& zipPath, const QString& name) {
    QByteArray data;
    if (!Zip::ReadEntry(zipPath, name, &data)) return {};
    return data;
}

// A grid as the management-office screen would hand over: columns with their alignments.
struct GridSpec {
    // Number of header rows at the top of rows; MakeGrid hands it to the grid as its fixed rows.
    int fixedRows = 1;
    QList<QStringList> rows;   // every row, header rows first
    QList<int> alignments;     // column alignment per column
    QList<int> widths;         // twips
};
// Builds a grid from a spec. The column count comes from the first row, so rows must not be empty.
std::unique_ptr<FlexGrid> MakeGrid(const GridSpec& shape) {
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(shape.rows.first().size());
    grid->setRows(shape.rows.size());
    grid->setFixedRows(shape.fixedRows);
    grid->setFixedCols(0);
    // Rows shorter than the first row leave their remaining cells with no text set.
    for (int r = 0; r < shape.rows.size(); ++r)
        for (int c = 0; c < shape.rows[r].size(); ++c) grid->setTextMatrix(r, c, shape.rows[r][c]);
    for (int c = 0; c < shape.alignments.size(); ++c) {
        grid->setColAlignment(c, shape.alignments[c]);
        // Every column that has an alignment also gets a centred header, whatever its data
        // alignment.
        grid->setFixedAlignment(c, flexAlignCenterCenter);
    }
    // Widths are set only for the columns listed; a width of 0, as in OfficeGrid's last column,
    // hides the column.
    for (int c = 0; c < shape.widths.size(); ++c) grid->setColWidth(c, shape.widths[c]);
    return grid;
}

// Each data cell covers one case of number reading: "007" has leading zeros, "1,000" is grouped,
// "待定" is not a number and "-3" is negative. Each column has one of the four alignments.
GridSpec OfficeGrid() {
    GridSpec s;
    s.rows = {{"编号", "名称", "面积", "备注"},
              {"007", "东区管理处", "1234.5", "甲"},
              {"010", "西区管理处", "1,000", ""},
              {"011", "北区", "待定", "-3"}};
    s.alignments = {flexAlignLeftCenter, flexAlignCenterCenter, flexAlignRightCenter, flexAlignGeneral};
    s.widths = {900, 2400, 1500, 0};
    return s;
}

}  // namespace

// Drives the export screen and the xlsx writer, then reads each written file back through openpyxl
// or straight from the zip.
class TestToExcel : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // URLs the screen asked to open after a successful export. The opener hook records them here,
    // so nothing is launched.
    QList<QUrl> opened_;

    // Loads the screen, configures it with the grid, sheet name and title, and then shows it, in
    // that order; returns null when loading fails.
    frmToExcel* OpenScreen(FlexGrid* grid, const QString& sheet, const QString& title) {
        auto* f = Screens::Load<frmToExcel>("frmToExcel");
        if (!f) return nullptr;
        f->Config(grid, sheet, title);
        Screens::Show(QStringLiteral("frmToExcel"));
        return f;
    }
    // Delivers pending deferred deletes, so closed screens are really destroyed before a check
    // such as Screens::Get returning null.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    // A QSKIP in initTestCase skips every test of the class, so the opener is only installed when
    // Python is found.
    void initTestCase() {
        TestSupport::InitEnvironment();
        QVERIFY(dir_.isValid());
        if (Python().isEmpty()) QSKIP("python3 with openpyxl is needed to read workbooks back");
        // The hook returns true, so the screen sees the open as having succeeded.
        DesktopOpen::SetOpener([this](const QUrl& url) { opened_ << url; return true; });
    }
    // Each test starts with no recorded dialog messages and no opened URLs, so its checks see only
    // what it caused.
    void init() {
        DialogHooks::Clear();
        opened_.clear();
    }
    // Closes every screen and then flushes deletions, so the next test loads a fresh form.
    void cleanup() {
        Screens::CloseAll();
        Flush();
    }

    // Columns are zero-based in bijective base 26: for 156, 157 = 6 × 26 + 1 gives the letters F
    // and A, so the address is FA7; 16383 gives XFD, the last column of a sheet.
    void rangeNomNamesAnyColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::newRow("first") << 0 << 4 << "A4";
        QTest::newRow("Z") << 25 << 1 << "Z1";
        QTest::newRow("AA") << 26 << 1 << "AA1";
        QTest::newRow("AB10") << 27 << 10 << "AB10";
        QTest::newRow("EZ") << 155 << 7 << "EZ7";
        QTest::newRow("past EZ") << 156 << 7 << "FA7";
        QTest::newRow("ZZ") << 701 << 3 << "ZZ3";
        QTest::newRow("AAA") << 702 << 3 << "AAA3";
        QTest::newRow("last sheet column") << 16383 << 1 << "XFD1";
        // A negative column gives an empty address rather than letters.
        QTest::newRow("negative") << -1 << 1 << "";
    }
    void rangeNomNamesAnyColumn() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, address);
        QCOMPARE(frmToExcel::RangeNom(column, row), address);
    }

    // Merges are "row1,col1,row2,col2", one-based, and the header rows are sheet rows 4 and 5. In
    // the first row "费用 费用" is one run, merged across 4,1 to 4,2; "名称" is equal in both rows, so
    // it is merged down, 4,3 to 5,3, and the covered texts are cleared.
    void headerMergePlan_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("merges");
        QTest::addColumn<QStringList>("firstAfter");
        QTest::addColumn<QStringList>("secondAfter");
        QTest::newRow("run, then a column equal in both rows")
            << QStringList{"费用", "费用", "名称"} << QStringList{"单价", "数量", "名称"}
            << "4,1,4,2;4,3,5,3" << QStringList{"费用", "", "名称"} << QStringList{"单价", "数量", ""};
        QTest::newRow("nothing equal") << QStringList{"a", "b", "c"} << QStringList{"x", "y", "z"} << ""
                                       << QStringList{"a", "b", "c"} << QStringList{"x", "y", "z"};
        QTest::newRow("run at the end") << QStringList{"编号", "金额", "金额"} << QStringList{"编号", "本期", "累计"}
                                        << "4,1,5,1;4,2,4,3" << QStringList{"编号", "金额", ""}
                                        << QStringList{"", "本期", "累计"};
        // The run's last column has an empty second row: merging it down would overlap
        // the run's merge, so it is left out.
        QTest::newRow("no merge over a merge") << QStringList{"合计", "合计", "x"} << QStringList{"收入", "", "y"}
                                               << "4,1,4,2" << QStringList{"合计", "", "x"}
                                               << QStringList{"收入", "", "y"};
        // Each run of equal neighbouring texts gets its own merge; the second row differs
        // everywhere, so nothing is merged down.
        QTest::newRow("two runs") << QStringList{"a", "a", "b", "b", "b"} << QStringList{"1", "2", "3", "4", "5"}
                                  << "4,1,4,2;4,3,4,5" << QStringList{"a", "", "b", "", ""}
                                  << QStringList{"1", "2", "3", "4", "5"};
    }
    // PlanHeaderMerges also edits the two rows it is given: afterwards the texts under every merge
    // except its top-left cell are empty, which the last two comparisons check.
    void headerMergePlan() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, merges);
        QFETCH(QStringList, firstAfter);
        QFETCH(QStringList, secondAfter);
        QVector<Xlsx::CellValue> a, b;
        for (const QString& t : first) a.append(Xlsx::ToCellValue(t, false));
        for (const QString& t : second) b.append(Xlsx::ToCellValue(t, false));
        QStringList got;
        for (const Xlsx::Merge& m : Xlsx::PlanHeaderMerges(a, b))
            got << QStringLiteral("%1,%2,%3,%4").arg(m.row1).arg(m.col1).arg(m.row2).arg(m.col2);
        QCOMPARE(got.join(';'), merges);
        QStringList fa, sa;
        for (const auto& v : a) fa << v.text;
        for (const auto& v : b) sa << v.text;
        QCOMPARE(fa, firstAfter);
        QCOMPARE(sa, secondAfter);
    }

    // Grouping commas need groups of three digits, as "1,00" shows; "inf" and date-like text stay
    // text even though they start with digits or spell a value.
    void textReadsAsNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "1234.5" << true << 1234.5;
        QTest::newRow("leading zeros") << "007" << true << 7.0;
        QTest::newRow("grouped") << "1,000" << true << 1000.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("word") << "待定" << false << 0.0;
        QTest::newRow("inf is text") << "inf" << false << 0.0;
        QTest::newRow("bad grouping") << "1,00" << false << 0.0;
        QTest::newRow("date is text") << "2026-01-05" << false << 0.0;
    }
    void textReadsAsNumber() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        // The parsed value is compared only when the text reads as a number.
        double v = 0;
        QCOMPARE(Xlsx::ReadsAsNumber(text, &v), number);
        if (number) QCOMPARE(v, value);
    }

    // With two fixed rows the chooser's header joins both rows as "first(second)", collapses equal
    // texts to one, and shows an empty first row as "(second)". Row 1 holds a tick per column, all
    // set at first; the title, sheet name and check box come from Config.
    void configFillsChooser() {
        GridSpec shape;
        shape.fixedRows = 2;
        shape.rows = {{"编号", "金额", "金额", ""}, {"编号", "本期", "累计", "隐"}, {"1", "2", "3", "4"}};
        shape.alignments = {flexAlignLeftCenter, flexAlignRightCenter, flexAlignRightCenter, flexAlignLeftCenter};
        auto grid = MakeGrid(shape);
        frmToExcel* f = OpenScreen(grid.get(), "表一", "标题一");
        QVERIFY(f);
        auto* chooser = Drive::Get<FlexGrid>(f, "Grid1");
        QCOMPARE(chooser->Cols(), 4);
        QCOMPARE(chooser->TextMatrix(0, 0), QString("编号"));
        QCOMPARE(chooser->TextMatrix(0, 1), QString("金额(本期)"));
        QCOMPARE(chooser->TextMatrix(0, 2), QString("金额(累计)"));
        QCOMPARE(chooser->TextMatrix(0, 3), QString("(隐)"));
        for (int c = 0; c < 4; ++c) QCOMPARE(chooser->TextMatrix(1, c), QString("√"));
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(1)")->text(), QString("标题一"));
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(2)")->text(), QString("表一"));
        QVERIFY(Drive::Get<QCheckBox>(f, "Check1")->isChecked());

        // One fixed row: a column without a header is hidden and never ticked.
        cleanup();
        GridSpec one = OfficeGrid();
        // The last column gets no header, which with one fixed row hides it in the chooser and
        // leaves it without a tick.
        one.rows[0][3] = "";
        auto grid2 = MakeGrid(one);
        f = OpenScreen(grid2.get(), "表", "题");
        chooser = Drive::Get<FlexGrid>(f, "Grid1");
        QCOMPARE(chooser->ColWidth(3), 0);
        QCOMPARE(chooser->TextMatrix(1, 3), QString());
        QCOMPARE(chooser->TextMatrix(1, 2), QString("√"));
    }

    // In the chooser's tick row a double-click clears the tick and a single click sets it; the
    // column stays centred.
    void chooserClickTicksDoubleClickUnticks() {
        auto grid = MakeGrid(OfficeGrid());
        frmToExcel* f = OpenScreen(grid.get(), "表", "题");
        auto* chooser = Drive::Get<FlexGrid>(f, "Grid1");
        // Row 1 is the tick row, so the clicks land on the tick of the second column.
        const QPoint cell = chooser->CellRect(1, 1).center();
        // The column starts ticked, so the double-click comes first to show the clear, and the
        // click then brings the tick back.
        QTest::mouseDClick(chooser->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(chooser->TextMatrix(1, 1), QString());
        QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(chooser->TextMatrix(1, 1), QString("√"));
        QCOMPARE(chooser->ColAlignment(1), int(flexAlignCenterCenter));
    }

    // With one header row the sheet has the title in row 1, the form's Tag in row 2, the print
    // date in row 3, the header in row 4 and data in rows 5 to 7; with the second column left out,
    // grid columns 0, 2 and 3 land in A, B and C.
    void exportWritesLayoutOneHeaderRow() {
        auto grid = MakeGrid(OfficeGrid());
        frmToExcel* f = OpenScreen(grid.get(), "管理处", "管理处一览");
        f->Tag = "内部资料";
        const QString path = Path("one.xlsx");
        // Text1(0) holds the output file name.
        Drive::Type(f, "Text1(0)", path);
        // Leave out the second column.
        Drive::Get<FlexGrid>(f, "Grid1")->setTextMatrix(1, 1, QString());
        Drive::Click(f, "Command2");
        // The screen closes itself on success; the flush makes that close final before
        // Screens::Get is checked.
        Flush();
        QVERIFY2(DialogHooks::Messages().isEmpty(), qPrintable(DialogHooks::Messages().join('|')));
        QVERIFY(!Screens::Get("frmToExcel"));  // closed after success
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(opened_.first(), QUrl::fromLocalFile(path));

        const QJsonArray book = ReadBook(path);
        QCOMPARE(SheetNames(book), QStringList{"管理处"});
        const QJsonObject s = Sheet(book, "管理处");
        QCOMPARE(Cell(s, "A1").value("v").toString(), QString("管理处一览"));
        QCOMPARE(Cell(s, "A1").value("size").toDouble(), 18.0);
        QCOMPARE(Cell(s, "A1").value("h").toString(), QString("center"));
        QCOMPARE(Cell(s, "A2").value("v").toString(), QString("内部资料"));
        QCOMPARE(Cell(s, "A2").value("size").toDouble(), 12.0);
        // The date line uses today's date, so the expected text is built the same way at run time.
        QCOMPARE(Cell(s, "A3").value("v").toString(),
                 "打印日期：" + QDate::currentDate().toString("yyyy年MM月dd日"));
        QCOMPARE(Cell(s, "A3").value("h").toString(), QString("right"));
        QCOMPARE(Cell(s, "A3").value("size").toDouble(), 10.0);
        // Each of the three title rows is merged across the three written columns, A to C.
        QCOMPARE(Merges(s), (QStringList{"A1:C1", "A2:C2", "A3:C3"}));
        // Header row: centred, bordered, 10.5 points.
        QCOMPARE(Cell(s, "A4").value("v").toString(), QString("编号"));
        QCOMPARE(Cell(s, "B4").value("v").toString(), QString("面积"));
        QCOMPARE(Cell(s, "C4").value("v").toString(), QString("备注"));
        QCOMPARE(Cell(s, "B4").value("h").toString(), QString("center"));
        QCOMPARE(Cell(s, "B4").value("border").toString(), QString("thin"));
        QCOMPARE(Cell(s, "B4").value("size").toDouble(), 10.5);
        // Left-aligned column: text, leading zeros kept.
        QCOMPARE(Cell(s, "A5").value("v").toString(), QString("007"));
        // A left-aligned column gets the text format "@", which keeps "007" as typed instead of 7.
        QCOMPARE(Cell(s, "A5").value("fmt").toString(), QString("@"));
        // Right-aligned and general columns: numbers with two decimals where they read as numbers.
        QCOMPARE(Cell(s, "B5").value("v").toDouble(), 1234.5);
        QCOMPARE(Cell(s, "B5").value("fmt").toString(), QString("0.00_ "));
        QCOMPARE(Cell(s, "B6").value("v").toDouble(), 1000.0);
        // Text that does not read as a number is written as text, but the cell keeps the column's
        // number format.
        QCOMPARE(Cell(s, "B7").value("v").toString(), QString("待定"));
        QCOMPARE(Cell(s, "B7").value("fmt").toString(), QString("0.00_ "));
        QCOMPARE(Cell(s, "C7").value("v").toDouble(), -3.0);
        // The empty "甲"-less cell of row 6 is still written, so the table's border has no gap.
        QCOMPARE(Cell(s, "C6").value("border").toString(), QString("thin"));  // empty cell keeps its border
        QCOMPARE(Cell(s, "C7").value("size").toDouble(), 10.5);
        // 7 = 3 title rows + 1 header row + 3 data rows.
        QCOMPARE(s.value("maxRow").toInt(), 7);
        // Widths are the grid's twips / 100 characters (the file stores them with the
        // spreadsheet's cell padding of 5 pixels of 7 per character); the hidden column keeps width 0.
        const QJsonObject w = s.value("widths").toObject();
        // Grid column 0 is 900 twips: 900 / 100 = 9 characters, plus 5/7 for padding, gives about
        // 9.714, within 0.05.
        QVERIFY(qAbs(w.value("A").toDouble() - (grid->ColWidth(0) / 100.0 + 5.0 / 7)) < 0.05);
        // Sheet column B holds grid column 2, 1500 twips, so about 15.714.
        QVERIFY(qAbs(w.value("B").toDouble() - (grid->ColWidth(2) / 100.0 + 5.0 / 7)) < 0.05);
        QCOMPARE(w.value("C").toDouble(), 0.0);
    }

    // Check1 cleared means the written file is not opened afterwards. With two fixed rows, "编号"
    // equal in both rows merges down (A4:A5), the "费用" run merges across (B4:C4), and "备注" over
    // "说明" stays two cells.
    void exportMergesTwoHeaderRows() {
        GridSpec shape;
        shape.fixedRows = 2;
        shape.rows = {{"编号", "费用", "费用", "备注"}, {"编号", "单价", "数量", "说明"}, {"1", "2.5", "4", "x"}};
        shape.alignments = {flexAlignLeftCenter, flexAlignRightCenter, flexAlignRightCenter, flexAlignLeftCenter};
        auto grid = MakeGrid(shape);
        frmToExcel* f = OpenScreen(grid.get(), "收费", "收费项目");
        Drive::Get<QCheckBox>(f, "Check1")->setChecked(false);
        const QString path = Path("two.xlsx");
        Drive::Type(f, "Text1(0)", path);
        // To_Execl is called directly, with the screen's grid, title and sheet name; on failure
        // LastError carries the reason.
        QVERIFY2(f->To_Execl(f->Grid, "收费项目", "收费"), qPrintable(f->LastError()));
        QVERIFY(opened_.isEmpty());
        const QJsonObject s = Sheet(ReadBook(path), "收费");
        QCOMPARE(Merges(s), (QStringList{"A1:D1", "A2:D2", "A3:D3", "A4:A5", "B4:C4"}));
        QCOMPARE(Cell(s, "A4").value("v").toString(), QString("编号"));
        QCOMPARE(Cell(s, "B4").value("v").toString(), QString("费用"));
        QCOMPARE(Cell(s, "B5").value("v").toString(), QString("单价"));
        QCOMPARE(Cell(s, "C5").value("v").toString(), QString("数量"));
        QCOMPARE(Cell(s, "D4").value("v").toString(), QString("备注"));
        QCOMPARE(Cell(s, "D5").value("v").toString(), QString("说明"));
        QCOMPARE(Cell(s, "B6").value("v").toDouble(), 2.5);
        // "1" sits in a left-aligned column, so it stays text.
        QCOMPARE(Cell(s, "A6").value("v").toString(), QString("1"));

        // With one fixed row nothing below row 3 is merged.
        shape.fixedRows = 1;
        auto grid1 = MakeGrid(shape);
        // The column list picks the grid columns to write, in order; an empty result of
        // WriteGridSheet means success, as in every call below.
        Xlsx::GridSheet sheet{grid1.get(), {0, 1, 2, 3}, "一行", "t", "", "d"};
        QCOMPARE(Xlsx::WriteGridSheet(Path("one-header.xlsx"), sheet), QString());
        QCOMPARE(Merges(Sheet(ReadBook(Path("one-header.xlsx")), "一行")), (QStringList{"A1:D1", "A2:D2", "A3:D3"}));
    }

    // Workbooks written by other programs; those without custom number formats have no
    // <numFmts> in their styles, so the export adds that section before the fonts.
    void existingWorkbookKeepsOtherSheets_data() {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<bool>("numFmts");  // the workbook's styles have a <numFmts> section
        QTest::newRow("workbook from openpyxl") << "openpyxl" << true;
        QTest::newRow("plain workbook from openpyxl") << "openpyxl plain" << true;
        QTest::newRow("workbook from an earlier export") << "export" << true;
        QTest::newRow("workbook from libxlsxwriter") << "libxlsxwriter" << false;
        // A maker that is none of the names above is a file under the test data, copied as it
        // stands.
        QTest::newRow("workbook of a spreadsheet program") << "cases/no-numfmts.xlsx" << false;
    }
    void existingWorkbookKeepsOtherSheets() {
        QFETCH(QString, maker);
        QFETCH(bool, numFmts);
        // The file name comes from the data tag with spaces turned into dashes, e.g.
        // "kept-workbook-from-libxlsxwriter.xlsx".
        const QString path = Path(QStringLiteral("kept-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
        auto grid = MakeGrid(OfficeGrid());
        if (maker == "openpyxl") {
            RunPython(QString::fromUtf8(kMakeBook), {path});
        } else if (maker == "openpyxl plain") {
            RunPython(QString::fromUtf8(kMakePlainBook), {path});
        } else if (maker == "export") {
            GridSpec other = OfficeGrid();
            // The earlier export gets a different first row, so its sheet cannot be mistaken for
            // the new ones.
            other.rows[1][0] = "999";
            auto g = MakeGrid(other);
            QCOMPARE(Xlsx::WriteGridSheet(path, {g.get(), {0, 1, 2}, "封面", "旧标题", "", "d"}), QString());
        } else if (maker == "libxlsxwriter") {
            MakeXlsxwriterBook(path);
        } else {
            // The copy is made writable for its owner, since the export rewrites the file in
            // place.
            QVERIFY(QFile::copy(QFINDTESTDATA(maker), path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        // Confirms the row's premise: whether the styles part has a <numFmts> section before the
        // export.
        const QByteArray stylesBefore = ZipEntry(path, "xl/styles.xml");
        QCOMPARE(stylesBefore.contains("numFmts"), numFmts);
        const QJsonArray before = ReadBook(path);
        // The raw bytes of the first sheet part, compared byte for byte after both exports.
        const QByteArray coverBefore = ZipEntry(path, "xl/worksheets/sheet1.xml");
        QVERIFY(!coverBefore.isEmpty());

        // Two exports into new sheets: styles are merged into the workbook twice.
        QCOMPARE(Xlsx::WriteGridSheet(path, {grid.get(), {0, 2, 3}, "新表", "新标题", "", "日期"}), QString());
        QCOMPARE(Xlsx::WriteGridSheet(path, {grid.get(), {1}, "第二", "第二标题", "", "日期"}), QString());

        const QJsonArray after = ReadBook(path);
        QStringList expectedNames = SheetNames(before);
        expectedNames << "新表" << "第二";
        // New sheets are appended after the existing ones, in the order they were written.
        QCOMPARE(SheetNames(after), expectedNames);
        // The number formats stand before the fonts, as the styles part orders them.
        const QByteArray styles = ZipEntry(path, "xl/styles.xml");
        QVERIFY2(styles.indexOf("<numFmts") >= 0 && styles.indexOf("<numFmts") < styles.indexOf("<fonts"), styles.constData());
        // Exactly one section after two merges: the second export must reuse the section the first
        // one added, not add another.
        QCOMPARE(styles.count("<numFmts"), 1);
        // The other sheets: the part itself is unchanged, and so is what it shows.
        QCOMPARE(ZipEntry(path, "xl/worksheets/sheet1.xml"), coverBefore);
        // Every sheet the workbook had reads back exactly as before, value for value and style for
        // style.
        for (const QString& name : SheetNames(before)) QCOMPARE(Sheet(after, name), Sheet(before, name));
        // Only the openpyxl workbook has these formats, fills and merges to check.
        if (maker == "openpyxl") {
            const QJsonObject cover = Sheet(after, "封面");
            QVERIFY(Cell(cover, "A1").value("bold").toBool());
            QCOMPARE(Cell(cover, "B2").value("fmt").toString(), QString("#,##0.000"));
            QCOMPARE(Cell(cover, "B2").value("fill").toString(), QString("FFFFCC00"));
            QCOMPARE(Merges(cover), QStringList{"A5:C6"});
        }
        // The new sheets carry their own formats within the shared styles.
        const QJsonObject s = Sheet(after, "新表");
        QCOMPARE(Cell(s, "A1").value("v").toString(), QString("新标题"));
        QCOMPARE(Cell(s, "A1").value("size").toDouble(), 18.0);
        // A5 holds grid column 0, the left-aligned "007", written as text.
        QCOMPARE(Cell(s, "A5").value("fmt").toString(), QString("@"));
        QCOMPARE(Cell(s, "A5").value("v").toString(), QString("007"));
        QCOMPARE(Cell(s, "B5").value("fmt").toString(), QString("0.00_ "));
        QCOMPARE(Cell(s, "B5").value("v").toDouble(), 1234.5);
        QCOMPARE(Cell(s, "B4").value("border").toString(), QString("thin"));
        QCOMPARE(Cell(s, "B4").value("h").toString(), QString("center"));
        QCOMPARE(Merges(s), (QStringList{"A1:C1", "A2:C2", "A3:C3"}));
        const QJsonObject s2 = Sheet(after, "第二");
        // Only grid column 1 is written, so its name lands in A5 with the data font size.
        QCOMPARE(Cell(s2, "A5").value("v").toString(), QString("东区管理处"));
        QCOMPARE(Cell(s2, "A5").value("size").toDouble(), 10.5);
        QVERIFY(Merges(s2).isEmpty());  // one column: nothing to merge
    }

    // The reused sheet starts hidden, with a far cell at Z50 and a calculation chain naming that
    // cell; after the export it is visible, holds only the new seven rows and two columns, and the
    // chain is gone.
    void reusedSheetIsClearedFirst() {
        const QString path = Path("reuse.xlsx");
        RunPython(QString::fromUtf8(kMakeBook), {path});
        RunPython(QString::fromUtf8(kAddCalcChain), {path});
        QByteArray chain;
        // Confirms the script really added the chain before the export runs.
        QVERIFY(Zip::ReadEntry(path, "xl/calcChain.xml", &chain));
        const QJsonArray before = ReadBook(path);
        QCOMPARE(Sheet(before, "管理处").value("state").toString(), QString("hidden"));
        auto grid = MakeGrid(OfficeGrid());
        QCOMPARE(Xlsx::WriteGridSheet(path, {grid.get(), {0, 1}, "管理处", "重写", "", "d"}), QString());
        const QJsonArray after = ReadBook(path);
        QCOMPARE(SheetNames(after), SheetNames(before));  // reused in place, nothing added
        const QJsonObject s = Sheet(after, "管理处");
        // A reused hidden sheet is made visible.
        QCOMPARE(s.value("state").toString(), QString("visible"));
        QCOMPARE(Cell(s, "A1").value("v").toString(), QString("重写"));
        // Z50 is absent from the dump, so the old cell was removed and not just emptied.
        QVERIFY(Cell(s, "Z50").isEmpty());
        // 7 rows and 2 columns: the two columns written, with nothing left of the old Z50.
        QCOMPARE(s.value("maxRow").toInt(), 7);
        QCOMPARE(s.value("maxCol").toInt(), 2);
        QCOMPARE(Sheet(after, "封面"), Sheet(before, "封面"));
        QCOMPARE(Sheet(after, "其他"), Sheet(before, "其他"));
        // The calculation chain named cells of the replaced sheet: it is dropped, with
        // its relationship and content type.
        QVERIFY(!Zip::ReadEntry(path, "xl/calcChain.xml", &chain));
        QByteArray rels, types;
        QVERIFY(Zip::ReadEntry(path, "xl/_rels/workbook.xml.rels", &rels));
        QVERIFY(Zip::ReadEntry(path, "[Content_Types].xml", &types));
        QVERIFY(!rels.contains("calcChain"));
        QVERIFY(!types.contains("calcChain"));
    }

    // Exports into a sheet with a chart, a comment, page set-up and widths, and checks that all of
    // these survive while the old values and merges are cleared.
    void exportIntoDecoratedSheetKeepsItsParts() {
        const QString path = Path("decorated.xlsx");
        RunPython(QString::fromUtf8(kMakeDecoratedBook), {path});
        // The chart, drawing and comment parts, the sheet's relationships and the other sheet;
        // each is compared byte for byte after the export.
        const QStringList keptParts = {"xl/charts/chart1.xml", "xl/drawings/drawing1.xml", "xl/comments/comment1.xml",
                                       "xl/worksheets/_rels/sheet1.xml.rels", "xl/worksheets/sheet2.xml"};
        QHash<QString, QByteArray> before;
        for (const QString& part : keptParts) {
            before.insert(part, ZipEntry(path, part));
            QVERIFY2(!before.value(part).isEmpty(), qPrintable(part));
        }
        auto grid = MakeGrid(OfficeGrid());
        QCOMPARE(Xlsx::WriteGridSheet(path, {grid.get(), {0, 1, 2}, "数据", "新标题", "", "日期"}), QString());

        const QJsonObject d = QJsonDocument::fromJson(RunPython(QString::fromUtf8(kDumpDecorations), {path})).object();
        QCOMPARE(d.value("charts").toArray(), QJsonArray{"月度"});
        QCOMPARE(d.value("comment").toString(), QString("请核对"));
        QCOMPARE(d.value("orientation").toString(), QString("landscape"));
        // 8 is what openpyxl reads back for the paper size the script set.
        QCOMPARE(d.value("paper").toInt(), 8);
        QCOMPARE(d.value("left").toDouble(), 1.25);
        QCOMPARE(d.value("header").toString(), QString("机密"));
        QVERIFY(d.value("grid").toBool());
        // The written columns get the grid's widths; the columns past them keep theirs.
        const QJsonObject widths = d.value("widths").toObject();
        // Sheet column B now holds grid column 1, 2400 twips, so about 24.714 instead of the old
        // 40.
        QVERIFY(qAbs(widths.value("B").toDouble() - (grid->ColWidth(1) / 100.0 + 5.0 / 7)) < 0.05);
        // Columns E and F lie past the three written columns, so they keep 33 and 21.
        QCOMPARE(widths.value("E").toDouble(), 33.0);
        QCOMPARE(widths.value("F").toDouble(), 21.0);
        // The old cells and merges are cleared; the new ones are there.
        QCOMPARE(d.value("A1").toString(), QString("新标题"));
        QCOMPARE(d.value("B5").toString(), QString("东区管理处"));
        // F30 held 30 × 6 = 180 before; it is past the written block, so it is cleared.
        QVERIFY(d.value("F30").isNull());
        QCOMPARE(d.value("maxRow").toInt(), 7);
        QCOMPARE(d.value("maxCol").toInt(), 3);
        QCOMPARE(d.value("merges").toArray(), (QJsonArray{"A1:C1", "A2:C2", "A3:C3"}));
        // The dimension covers exactly the new block: 7 rows, 3 columns.
        QVERIFY(ZipEntry(path, "xl/worksheets/sheet1.xml").contains("<dimension ref=\"A1:C7\"/>"));
        // The parts the sheet points to, and the other sheet, are as they were.
        for (const QString& part : keptParts) QCOMPARE(ZipEntry(path, part), before.value(part));
    }

    // Messages name the 1-based character position and its code point as four hex digits; a
    // surrogate pair counts as one character, and a lone half or U+FFFE/U+FFFF is refused.
    void sheetNameWithControlCharacterRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // The length is given, so the embedded NUL is kept instead of ending the string.
        QTest::newRow("NUL") << QString::fromUtf16(u"表\u0000一", 3) << "工作表名称不能包含控制字符(第2个字符是U+0000)";
        QTest::newRow("tab") << "表\t一" << "工作表名称不能包含控制字符(第2个字符是U+0009)";
        QTest::newRow("U+001F") << "ab\x1f" << "工作表名称不能包含控制字符(第3个字符是U+001F)";
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + "表"
                                             << "工作表名称中第1个字符是不成对的代理项, 不是有效的字符";
        QTest::newRow("lone low surrogate") << "表" + QString(QChar(0xDE00))
                                            << "工作表名称中第2个字符是不成对的代理项, 不是有效的字符";
        QTest::newRow("U+FFFF") << QStringLiteral("表") + QChar(0xFFFF) << "工作表名称中第2个字符U+FFFF不是有效的字符";
        QTest::newRow("U+FFFE") << QChar(0xFFFE) + QStringLiteral("表") << "工作表名称中第1个字符U+FFFE不是有效的字符";
        QTest::newRow("surrogate pair is one character") << QString::fromUtf16(u"表\U0001F600") << "";
        QTest::newRow("space is allowed") << "管理 处" << "";
    }
    // A refused name gives exactly one prefixed message and no file; an accepted one gives no
    // message and a workbook whose only sheet has that name.
    void sheetNameWithControlCharacterRefused() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        auto grid = MakeGrid(OfficeGrid());
        frmToExcel* f = OpenScreen(grid.get(), name, "题");
        const QString path = Path(QStringLiteral("name-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
        Drive::Type(f, "Text1(0)", path);
        Drive::Click(f, "Command2");
        if (reason.isEmpty()) {
            QVERIFY2(DialogHooks::Messages().isEmpty(), qPrintable(DialogHooks::Messages().join('|')));
            QCOMPARE(SheetNames(ReadBook(path)), QStringList{name});
        } else {
            QCOMPARE(DialogHooks::Messages(), QStringList{"输出到Execl失败: " + reason});
            QVERIFY(!QFile::exists(path));
        }
    }

    // Each text is written into B5 and the title, and compared with what openpyxl reads back from
    // the file.
    void cellTextsWrittenWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");  // the cell's text as the file holds it
        QTest::newRow("NUL inside") << QString::fromUtf16(u"前\u0000后", 3) << "前_x0000_后";
        QTest::newRow("NUL first") << QString::fromUtf16(u"\u0000abc", 4) << "_x0000_abc";
        QTest::newRow("other control character") << "a\x01z" << "a_x0001_z";
        // Text that already looks like an escape gets its underscore escaped as _x005F_, so
        // readers do not turn it into a character.
        QTest::newRow("text that looks like an escape") << "_x0041_" << "_x005F_x0041_";
        // Underscores that do not form a full escape are written as typed.
        QTest::newRow("underscores otherwise as typed") << "_x00_a_b_" << "_x00_a_b_";
        // Every length of UTF-8: one, two, three and four bytes.
        QTest::newRow("characters of every UTF-8 length") << QString::fromUtf16(u"aé中😀z") << QString::fromUtf16(u"aé中😀z");
        // Characters XML does not allow are never written as they are.
        QTest::newRow("U+FFFE") << QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") << "a_xFFFE_b";
        QTest::newRow("U+FFFF last") << QStringLiteral("a") + QChar(0xFFFF) << "a_xFFFF_";
        // A surrogate without its other half cannot be encoded, and is written as "?".
        QTest::newRow("surrogate without its other half") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << "a?b";
    }
    // Each text is written twice, once into a new file and once into an existing sheet of the same
    // name, and every XML part must stay well-formed.
    void cellTextsWrittenWhole() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        GridSpec shape = OfficeGrid();
        shape.rows[1][1] = text;  // B5, a text column
        auto grid = MakeGrid(shape);
        // Into a new file and into an existing sheet; the title takes the text too.
        const QString fresh = Path(QStringLiteral("cells-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
        const QString existing = Path(QStringLiteral("cells-old-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
        // kMakeBook has a sheet named "管理处", so the second write reuses it.
        RunPython(QString::fromUtf8(kMakeBook), {existing});
        for (const QString& path : {fresh, existing}) {
            QCOMPARE(Xlsx::WriteGridSheet(path, {grid.get(), {0, 1}, "管理处", text, "", "d"}), QString());
            QCOMPARE(PackageProblem(path), QString());
            const QJsonObject s = Sheet(ReadBook(path), "管理处");
            QCOMPARE(Cell(s, "B5").value("v").toString(), stored);
            QCOMPARE(Cell(s, "A1").value("v").toString(), stored);
            // A6 shows that the escape did not swallow what follows it: the next row is intact.
            QCOMPARE(Cell(s, "A6").value("v").toString(), QString("010"));  // the next row follows
        }
    }

    // Cases the checker must reject even though some XML readers are lenient with them, and a
    // sheet-like document with comments, CDATA, references and namespaces that it must accept.
    void xmlCheck_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("sheet") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"m\" xmlns:r=\"rel\">"
                                             "<c r=\"A1\" s='2'><v>1 &amp; &#x41;&#66;</v></c><drawing r:id=\"x\"/>"
                                             "<!-- note --><t><![CDATA[<a> & ]]></t><t>管理处</t></worksheet>")
                               << true;
        // A leading byte order mark is accepted.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<a/>") << true;
        QTest::newRow("end tag differs") << QByteArray("<a><b></a></b>") << false;
        QTest::newRow("element left open") << QByteArray("<a><b></b>") << false;
        QTest::newRow("cut inside a tag") << QByteArray("<a><b r=\"1") << false;
        QTest::newRow("two roots") << QByteArray("<a/><b/>") << false;
        QTest::newRow("text after the root") << QByteArray("<a/>x") << false;
        QTest::newRow("no root") << QByteArray("  ") << false;
        // The length is given, so the NUL byte stays inside the array.
        QTest::newRow("NUL byte in text") << QByteArray("<a>x\0y</a>", 10) << false;
        QTest::newRow("control character in a value") << QByteArray("<a v=\"\x01\"/>") << false;
        QTest::newRow("character reference to NUL") << QByteArray("<a>&#0;</a>") << false;
        QTest::newRow("unknown entity") << QByteArray("<a>&nbsp;</a>") << false;
        QTest::newRow("bare ampersand") << QByteArray("<a>R&D</a>") << false;
        QTest::newRow("< in a value") << QByteArray("<a v=\"<\"/>") << false;
        QTest::newRow("attribute twice") << QByteArray("<a v=\"1\" v=\"2\"/>") << false;
        QTest::newRow("attribute unquoted") << QByteArray("<a v=1/>") << false;
        QTest::newRow("undeclared prefix") << QByteArray("<a><x:b/></a>") << false;
        QTest::newRow("prefix out of scope") << QByteArray("<a><b xmlns:x=\"u\"/><x:c/></a>") << false;
        QTest::newRow("encoded surrogate") << QByteArray("<a>\xED\xA0\x80</a>") << false;
        QTest::newRow("overlong UTF-8") << QByteArray("<a>\xC0\xBC</a>") << false;
        QTest::newRow("UTF-8 cut short") << QByteArray("<a>\xE7\xAE</a>") << false;
        QTest::newRow("]]> in text") << QByteArray("<a>]]></a>") << false;
        QTest::newRow("-- in a comment") << QByteArray("<a><!-- a -- b --></a>") << false;
        QTest::newRow("comment left open") << QByteArray("<a><!-- a </a>") << false;
        QTest::newRow("document type") << QByteArray("<!DOCTYPE a><a/>") << false;
        QTest::newRow("declaration not first") << QByteArray(" <?xml version=\"1.0\"?><a/>") << false;
    }
    // The same input is judged twice: whole, where an empty Problem() means well-formed, and fed
    // one byte at a time, which splits every token and every multi-byte character across calls.
    void xmlCheck() {
        QFETCH(QByteArray, xml);
        QFETCH(bool, wellFormed);
        QCOMPARE(Xlsx::XmlCheck::Problem(xml).isEmpty(), wellFormed);
        // The same verdict when the text arrives a byte at a time.
        Xlsx::XmlCheck check;
        // Feed gets a pointer to the loop's copy of the byte, valid for that one call.
        for (char c : xml) check.Feed(&c, 1);
        QCOMPARE(check.Finish(), wellFormed);
    }

    // The styles part of a workbook with many named styles runs past 12 MB: whole or as
    // it streams, it passes the check when well-formed, and a fault near its end is found.
    void xmlCheckOfALargePart_data() {
        QTest::addColumn<QByteArray>("fault");  // written after the named styles
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("well-formed") << QByteArray() << true;
        QTest::newRow("bare ampersand near the end") << QByteArray("<cellStyle name=\"R&D\" xfId=\"0\"/>") << false;
        QTest::newRow("end tag differs near the end") << QByteArray("<cellStyle></cellStyles>") << false;
    }
    // Builds a styles part of at least 12 × 1024 × 1024 + 512 × 1024 = 13,107,200 bytes and puts
    // the fault just before its closing tags, so the checker has to read to the end with no size
    // limit.
    void xmlCheckOfALargePart() {
        QFETCH(QByteArray, fault);
        QFETCH(bool, wellFormed);
        QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cellStyles>");
        // Each named style gets its own number, so the loop adds about 60 bytes a time until the
        // size is reached.
        for (int i = 0; xml.size() < 12 * 1024 * 1024 + 512 * 1024; ++i)
            xml += "<cellStyle name=\"Style " + QByteArray::number(i) + "\" xfId=\"0\" builtinId=\"0\"/>";
        xml += fault + "</cellStyles></styleSheet>";
        const QString problem = Xlsx::XmlCheck::Problem(xml);
        QVERIFY2(problem.isEmpty() == wellFormed, qPrintable(problem));
        Xlsx::XmlCheck check;
        // Fed in 64 KiB chunks; qMin shortens the last chunk to the bytes that remain.
        for (qsizetype at = 0; at < xml.size(); at += 64 * 1024) check.Feed(xml.constData() + at, qMin<qsizetype>(64 * 1024, xml.size() - at));
        QCOMPARE(check.Finish(), wellFormed);
    }

    // Each refusal lists every message in order; a missing file name gives two, a prompt and then
    // the failure.
    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("untickAll");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no ticked column")
            << "none.xlsx" << true << "题"
            << QStringList{"输出到Execl失败: 没有选择要输出的列，请在要输出的列下打“√”"};
        QTest::newRow("no file name") << "" << false << "题"
                                      << QStringList{"请确定输出的文件名", "输出到Execl失败: 没有指定输出的文件名"};
        QTest::newRow("no title") << "notitle.xlsx" << false << "" << QStringList{"请输入标题内容"};
        QTest::newRow("invalid sheet name")
            << "badname.xlsx" << false << "题" << QStringList{"输出到Execl失败: 工作表名称不能包含下列字符: [ ] : * ? / \\"};
    }
    void refusalsWriteNothing() {
        QFETCH(QString, path);
        QFETCH(bool, untickAll);
        QFETCH(QString, title);
        QFETCH(QStringList, messages);
        auto grid = MakeGrid(OfficeGrid());
        // Only the "invalid sheet name" row uses a sheet name with "/", which is one of the
        // characters refused.
        frmToExcel* f = OpenScreen(grid.get(), QTest::currentDataTag() == QByteArray("invalid sheet name") ? "a/b" : "表", title);
        if (!path.isEmpty()) Drive::Type(f, "Text1(0)", Path(path));
        if (untickAll)
            for (int c = 0; c < 4; ++c) Drive::Get<FlexGrid>(f, "Grid1")->setTextMatrix(1, c, QString());
        Drive::Click(f, "Command2");
        QCOMPARE(DialogHooks::Messages(), messages);
        // After a refusal the screen stays open, so the user can correct the input.
        QVERIFY(Screens::Get("frmToExcel"));  // stays open
        QVERIFY(opened_.isEmpty());
        if (!path.isEmpty()) QVERIFY(!QFile::exists(Path(path)));
        // No file matching ".~*", hidden files included, may remain in the directory.
        QCOMPARE(QDir(dir_.path()).entryList({".~*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Each row fails at a different step: a cell over the length limit, a file that is not a
    // workbook, and a sheet name equal to an existing one apart from case.
    void failureLeavesExistingFileIntact_data() {
        QTest::addColumn<bool>("validWorkbook");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("cell text too long") << true << "管理处" << "单元格B6的文字超过32767个字符";
        QTest::newRow("file is no workbook") << false << "管理处" << "不是Excel工作簿";
        // kMakeBook's workbook already has "Summary", so "SUMMARY" is refused.
        QTest::newRow("name differs only in case") << true << "SUMMARY" << "已有名为“Summary”的工作表";
    }
    void failureLeavesExistingFileIntact() {
        QFETCH(bool, validWorkbook);
        QFETCH(QString, sheetName);
        QFETCH(QString, reasonPart);
        // The file that is not a workbook gets a .txt name; the other two are .xlsx.
        const QString path = Path(QStringLiteral("intact-%1.%2").arg(QTest::currentDataTag()).arg(validWorkbook ? "xlsx" : "txt"));
        if (validWorkbook) {
            RunPython(QString::fromUtf8(kMakeBook), {path});
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("plain text, not a workbook\n");
        }
        const QByteArray hash = FileHash(path);
        GridSpec shape = OfficeGrid();
        // Grid row 2 is sheet row 6 and grid column 1 is sheet column B, hence B6 in the expected
        // reason; 40000 exceeds the 32767 limit.
        shape.rows[2][1] = QString(40000, QChar('x'));  // row 6 of the sheet, second written column
        auto grid = MakeGrid(shape);
        frmToExcel* f = OpenScreen(grid.get(), sheetName, "题");
        Drive::Type(f, "Text1(0)", path);
        Drive::Click(f, "Command2");
        // Exactly one message, starting with the failure prefix and naming the reason.
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QVERIFY(DialogHooks::Messages().first().startsWith("输出到Execl失败: "));
        QVERIFY2(DialogHooks::Messages().first().contains(reasonPart), qPrintable(DialogHooks::Messages().first()));
        // The file is byte for byte what it was before the export.
        QCOMPARE(FileHash(path), hash);
        QCOMPARE(QDir(dir_.path()).entryList({".~*"}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(opened_.isEmpty());
    }

    // A package whose workbook part sits at its root, not under "xl/": the sheet is
    // added beside the workbook part, reachable through the workbook's relationship and
    // with its content type, and an export into it again reuses it. (openpyxl reads
    // styles only from "xl/styles.xml", so the package is read here part by part.) The
    // package's one sheet has neither dimension nor columns: both go in before its rows.
    void workbookAtPackageRoot_data() {
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<QString>("part");
        QTest::newRow("new sheet") << "新表" << "worksheets/sheet2.xml";
        QTest::newRow("the sheet it has") << "Sheet1" << "worksheets/sheet1.xml";
    }
    // Exports twice into the same sheet name, so the first pass adds or reuses the sheet and the
    // second pass must reuse what the first left.
    void workbookAtPackageRoot() {
        QFETCH(QString, sheetName);
        QFETCH(QString, part);
        const QString path = Path(QStringLiteral("root-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(QFile::copy(QFINDTESTDATA("cases/root-workbook.xlsx"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto grid = MakeGrid(OfficeGrid());
        for (const QString& title : {QStringLiteral("第一次"), QStringLiteral("第二次")}) {
            QCOMPARE(Xlsx::WriteGridSheet(path, {grid.get(), {0, 1, 2}, sheetName, title, "", "d"}), QString());
            // The workbook names the sheet once, through a relationship to the part.
            QStringList names, ids;
            // The workbook part sits at the package root, so it is read as "workbook.xml" without
            // the "xl/" prefix.
            QXmlStreamReader wb(ZipEntry(path, "workbook.xml"));
            while (!wb.atEnd())
                if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == u"sheet") {
                    names << wb.attributes().value("name").toString();
                    ids << wb.attributes().value(kRelNs, "id").toString();
                }
            // Reusing "Sheet1" must not add a second entry, and a new sheet is listed once after
            // "Sheet1".
            QCOMPARE(names, sheetName == "Sheet1" ? QStringList{"Sheet1"} : (QStringList{"Sheet1", "新表"}));
            QHash<QString, QString> targets;
            QXmlStreamReader rels(ZipEntry(path, "_rels/workbook.xml.rels"));
            while (!rels.atEnd())
                if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship")
                    targets.insert(rels.attributes().value("Id").toString(), rels.attributes().value("Target").toString());
            // Follows the sheet's r:id through the relationships to its target, which must be the
            // expected part relative to the root.
            QCOMPARE(targets.value(ids.value(names.indexOf(sheetName))), part);
            const QByteArray types = ZipEntry(path, "[Content_Types].xml");
            // The content type override names the part with one leading slash, never two.
            QVERIFY2(types.contains("PartName=\"/" + part.toUtf8() + "\""), types.constData());
            QVERIFY(!types.contains("PartName=\"//"));
            // The part holds the written cells, each style index within the workbook's styles.
            const QByteArray sheet = ZipEntry(path, part);
            QVERIFY(sheet.contains("<t>" + title.toUtf8() + "</t>"));
            QVERIFY(sheet.contains("<t>东区管理处</t>"));
            // The count of cellXfs bounds every style index the written sheet uses.
            int xfs = 0;
            QXmlStreamReader st(ZipEntry(path, "styles.xml"));
            while (!st.atEnd())
                if (st.readNext() == QXmlStreamReader::StartElement && st.name() == u"cellXfs")
                    xfs = st.attributes().value("count").toInt();
            // Static, so the pattern is compiled once for both loop passes and both data rows.
            static const QRegularExpression styleIndex(QStringLiteral(" s=\"(\\d+)\""));
            for (auto it = styleIndex.globalMatch(QString::fromUtf8(sheet)); it.hasNext();)
                QVERIFY(it.next().captured(1).toInt() < xfs);
            // A sheet must list dimension, then cols, then sheetData; the package's sheet had
            // neither of the first two, so both are inserted before the rows.
            const qsizetype dimension = sheet.indexOf("<dimension"), cols = sheet.indexOf("<cols>"), data = sheet.indexOf("<sheetData");
            QVERIFY2(dimension >= 0 && dimension < cols && cols < data, sheet.left(600).constData());
        }
        // The sheet the package had keeps its cell.
        if (sheetName != "Sheet1") QVERIFY(ZipEntry(path, "worksheets/sheet1.xml").contains("<t>kept</t>"));
    }

    // Style indexes of the written sheet as it streams, chunk by chunk.
    void styleIndexesRemapped_data() {
        // Each row feeds its chunks in order; the map sends index i to 100 + i, and only s="…"
        // attributes inside tags are rewritten.
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<int>("mapSize");  // map[i] = 100 + i
        QTest::addColumn<QString>("result");
        QTest::newRow("index in a tag") << QStringList{"<c r=\"A1\" s=\"1\"><v>1</v></c>"} << 2
                                        << "<c r=\"A1\" s=\"101\"><v>1</v></c>";
        // The index 10 is split across two chunks and the next attribute name across the next two;
        // with a map of 11 entries they become 110 and 103.
        QTest::newRow("index cut between chunks") << QStringList{"<c s=\"", "1", "0\"/><c s", "=\"3\"/>"} << 11
                                                  << "<c s=\"110\"/><c s=\"103\"/>";
        QTest::newRow("text is not a tag") << QStringList{"<t> s=\"1\"</t>"} << 2 << "<t> s=\"1\"</t>";
        // "01" reads as 1 and becomes 101, written without the zero.
        QTest::newRow("leading zero") << QStringList{"<c s=\"01\"/>"} << 2 << "<c s=\"101\"/>";
        // Index 7 is outside a map of 2 entries, so it is written unchanged.
        QTest::newRow("index past the map kept") << QStringList{"<c s=\"7\"/>"} << 2 << "<c s=\"7\"/>";
        // A value too long for 64 bits is written unchanged instead of being wrapped.
        QTest::newRow("digits past 64 bits kept")
            << QStringList{"<c s=\"9999999999", "9999999999999\"/>"} << 2 << "<c s=\"99999999999999999999999\"/>";
    }
    // The output is compared right after the last chunk, with no separate finishing call, so the
    // remapper must leave nothing held back.
    void styleIndexesRemapped() {
        QFETCH(QStringList, chunks);
        QFETCH(int, mapSize);
        QFETCH(QString, result);
        QVector<int> map(mapSize);
        for (int i = 0; i < mapSize; ++i) map[i] = 100 + i;
        Xlsx::StyleRemapper remap(map);
        QByteArray out;
        for (const QString& c : chunks) {
            const QByteArray bytes = c.toUtf8();
            remap.Feed(bytes.constData(), bytes.size(), out);
        }
        QCOMPARE(QString::fromUtf8(out), result);
    }
};

// Runs every private slot of the class, calling init and cleanup around each test function and
// each data row.
QTEST_MAIN(TestToExcel)
#include "tst_toexcel.moc"
