#include "xlsx/XlsxWorkbook.h"

#include "common/FlexGrid.h"
#include "xlsx/XmlCheck.h"
#include "xlsx/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <charconv>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include <xlsxwriter.h>


namespace Xlsx {

QString ColumnLetters(int column) {
    if (column < 0) return QString();
    QString letters;
    qint64 c = column;
    while (true) {
        letters.prepend(QChar('A' + int(c % 26)));
        c = c / 26 - 1;
        if (c < 0) break;
    }
    return letters;
}

bool ReadsAsNumber(const QString& text, double* value) {
    // A hand-written scanner: this runs for every cell of a numeric column.
    const QChar* p = text.constData();
    qsizetype b = 0, e = text.size();
    while (b < e && p[b].isSpace()) ++b;
    while (e > b && p[e - 1].isSpace()) --e;
    if (b == e) return false;
    auto digit = [&](qsizetype i) { return p[i].unicode() >= '0' && p[i].unicode() <= '9'; };
    qsizetype i = b;
    if (p[i] == '+' || p[i] == '-') ++i;
    int digits = 0, groupLen = 0, fraction = 0;
    bool grouped = false;
    for (; i < e && (digit(i) || p[i] == ','); ++i) {
        if (p[i] == ',') {
            // Thousands separators: a first group of 1 to 3 digits, then groups of 3.
            if (digits == 0 || (grouped ? groupLen != 3 : groupLen > 3)) return false;
            grouped = true;
            groupLen = 0;
        } else {
            ++digits;
            ++groupLen;
        }
    }
    if (grouped && groupLen != 3) return false;
    if (i < e && p[i] == '.')
        for (++i; i < e && digit(i); ++i) ++fraction;
    if (digits + fraction == 0) return false;
    if (i < e && (p[i] == 'e' || p[i] == 'E')) {
        if (grouped) return false;
        ++i;
        if (i < e && (p[i] == '+' || p[i] == '-')) ++i;
        int expDigits = 0;
        for (; i < e && digit(i); ++i) ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != e) return false;
    char buf[400];
    if (e - b >= qsizetype(sizeof buf)) return false;
    int n = 0;
    for (qsizetype k = b; k < e; ++k)
        if (p[k] != ',' && p[k] != '+') buf[n++] = char(p[k].unicode());
    double v = 0;
    const auto [end, ec] = std::from_chars(buf, buf + n, v);
    if (ec != std::errc() || end != buf + n || !std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}

CellValue ToCellValue(const QString& text, bool numericColumn) {
    CellValue v;
    if (numericColumn && ReadsAsNumber(text, &v.number)) {
        v.isNumber = true;
        return v;
    }
    v.text = text;
    return v;
}

QVector<Merge> PlanHeaderMerges(QVector<CellValue>& first, QVector<CellValue>& second) {
    QVector<Merge> merges;
    const int k = qMin(first.size(), second.size());
    QVector<bool> taken1(k + 1, false);  // row-4 cells already inside a merge (1-based)
    for (int i = 1; i <= k; ++i) {
        // A run of equal first-row values starting at column i.
        int e = i;
        while (e + 1 <= k && first[e] == first[i - 1]) ++e;  // first[e] is column e + 1
        if (e > i) {
            for (int m = e; m >= i + 1; --m) first[m - 1] = CellValue();
            merges.append({4, i, 4, e});
            for (int m = i; m <= e; ++m) taken1[m] = true;
            i = e;
        }
        // Vertical check on the column the loop stands on.
        if (first[i - 1] == second[i - 1] && !taken1[i]) {
            second[i - 1] = CellValue();
            merges.append({4, i, 5, i});
            taken1[i] = true;
        }
    }
    return merges;
}

namespace {
// "_x" followed by four hex digits and "_": the spreadsheet's escape of one character.
bool LooksLikeEscape(QStringView text, qsizetype i) {
    if (i + 6 >= text.size() || text[i + 1] != QLatin1Char('x') || text[i + 6] != QLatin1Char('_')) return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isxdigit(text[k].unicode() < 0x80 ? text[k].unicode() : 'g')) return false;
    return true;
}
}  // namespace

// A cell text as the writer takes it, encoded here in one pass into a buffer reused from
// cell to cell (this runs for every text cell). The writer takes C strings, which end
// at a NUL, so a NUL is written as the spreadsheet's escape "_x0000_"; U+FFFE and
// U+FFFF, which XML does not allow and the writer would copy as they are, become
// "_xFFFE_" and "_xFFFF_"; a text that itself looks like such an escape gets its "_"
// escaped ("_x005F_") so that it reads back as typed; a surrogate without its other half
// becomes "?". The writer escapes the other control characters itself.
const char* CellUtf8(QStringView text, QByteArray& out) {
    const qsizetype n = text.size();
    const qsizetype room = n * 7 + 1;  // an escape is 7 bytes, a character at most 3 (4 for a pair)
    if (out.size() < room) out.resize(room);
    char* const start = out.data();
    char* p = start;
    const char16_t* s = text.utf16();
    auto escape = [&p](const char* e) {
        memcpy(p, e, 7);
        p += 7;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            if (u == 0) escape("_x0000_");
            else if (u == '_' && LooksLikeEscape(text, i)) escape("_x005F_");
            else *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                const char32_t c = QChar::surrogateToUcs4(u, s[++i]);
                *p++ = char(0xF0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3F));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            } else {
                *p++ = '?';
            }
        } else if (u >= 0xFFFE) {
            escape(u == 0xFFFE ? "_xFFFE_" : "_xFFFF_");
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    *p = 0;
    return start;
}

QByteArray CellUtf8(const QString& text) {
    QByteArray buffer;
    return QByteArray(CellUtf8(text, buffer));
}

void StyleRemapper::Feed(const char* p, qint64 n, QByteArray& out) {
    static const char pat[] = " s=\"";
    qint64 spanStart = 0;
    for (qint64 i = 0; i < n; ++i) {
        const char c = p[i];
        if (inDigits_) {
            if (c >= '0' && c <= '9') {
                // An index past the map stays as written, however many digits it has.
                digits_ += c;
                if (value_ <= map_.size()) value_ = value_ * 10 + (c - '0');
                continue;
            }
            if (value_ < map_.size()) out += QByteArray::number(map_[value_]);
            else out += digits_;
            inDigits_ = false;
            spanStart = i;
        }
        if (!inTag_) {
            if (c == '<') { inTag_ = true; match_ = 0; }
            continue;
        }
        if (c == '>') { inTag_ = false; match_ = 0; continue; }
        if (c == pat[match_]) {
            if (++match_ == 4) {
                out.append(p + spanStart, i + 1 - spanStart);
                inDigits_ = true;
                value_ = 0;
                digits_.clear();
                match_ = 0;
                spanStart = i + 1;
            }
        } else {
            match_ = c == ' ' ? 1 : 0;
        }
    }
    if (!inDigits_) out.append(p + spanStart, n - spanStart);
}

QString SheetNameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("工作表名称不能为空");
    if (name.size() > 31) return QStringLiteral("工作表名称不能超过31个字符");
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (QChar c : name)
        if (bad.contains(c)) return QStringLiteral("工作表名称不能包含下列字符: [ ] : * ? / \\");
    if (name.startsWith('\'') || name.endsWith('\'')) return QStringLiteral("工作表名称不能以单引号开头或结尾");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.unicode() < 0x20)
            return QStringLiteral("工作表名称不能包含控制字符(第%1个字符是U+%2)")
                .arg(i + 1)
                .arg(QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper());
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) return QStringLiteral("工作表名称中第%1个字符是不成对的代理项, 不是有效的字符").arg(i + 1);
        if (c.unicode() >= 0xFFFE)
            return QStringLiteral("工作表名称中第%1个字符U+%2不是有效的字符").arg(i + 1).arg(QString::number(c.unicode(), 16).toUpper());
    }
    return QString();
}

namespace {

const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kWorksheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* kWorksheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
constexpr int kMaxCellText = 32767;

QString LxwReason(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

QString XmlAttr(QString s) {
    s.replace('&', QStringLiteral("&amp;"));
    s.replace('<', QStringLiteral("&lt;"));
    s.replace('>', QStringLiteral("&gt;"));
    s.replace('"', QStringLiteral("&quot;"));
    return s;
}

// ---------------------------------------------------------------- the sheet itself

struct Formats {
    lxw_format* title = nullptr;
    lxw_format* subtitle = nullptr;
    lxw_format* date = nullptr;
    lxw_format* head[2] = {nullptr, nullptr};  // [text, number]
    lxw_format* body[2] = {nullptr, nullptr};
};

lxw_format* MakeFormat(lxw_workbook* wb, double size, uint8_t align, bool vcentre, bool border, const char* numFmt) {
    lxw_format* f = workbook_add_format(wb);
    format_set_font_size(f, size);
    if (align != LXW_ALIGN_NONE) format_set_align(f, align);
    // The rows of the heading and the grid header are centred vertically.
    if (vcentre) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (border) format_set_border(f, LXW_BORDER_THIN);
    if (numFmt) format_set_num_format(f, numFmt);
    return f;
}

lxw_error WriteCell(lxw_worksheet* ws, int row, int col, const CellValue& v, lxw_format* f) {
    if (v.isNumber) return worksheet_write_number(ws, row, col, v.number, f);
    if (v.text.isEmpty()) return worksheet_write_blank(ws, row, col, f);
    const QByteArray utf8 = CellUtf8(v.text);
    return worksheet_write_string(ws, row, col, utf8.constData(), f);
}

QString CellProblem(lxw_error e, int row0, int col0) {
    const QString address = ColumnLetters(col0) + QString::number(row0 + 1);
    if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return QStringLiteral("单元格%1的文字超过%2个字符").arg(address).arg(kMaxCellText);
    return QStringLiteral("写单元格%1出错: %2").arg(address, LxwReason(e));
}

// Writes a one-sheet workbook to file. Returns the reason of a failure, else empty.
QString WriteSheetFile(const QString& file, const GridSheet& s) {
    const FlexGrid* grid = s.grid;
    const int k = s.columns.size();
    const int rows = grid->Rows();

    const QByteArray fileName = QFile::encodeName(file);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(fileName.constData(), &options);
    if (!wb) return QStringLiteral("不能创建文件%1").arg(QDir::toNativeSeparators(file));
    struct Closer {
        lxw_workbook* wb;
        bool closed = false;
        lxw_error Close() { closed = true; return workbook_close(wb); }
        ~Closer() { if (!closed) workbook_close(wb); }
    } closer{wb};

    const QByteArray sheetName = s.sheetName.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
    if (!ws) return QStringLiteral("不能添加工作表“%1”").arg(s.sheetName);

    Formats f;
    f.title = MakeFormat(wb, 18, LXW_ALIGN_CENTER, true, false, nullptr);
    f.subtitle = MakeFormat(wb, 12, LXW_ALIGN_CENTER, true, false, nullptr);
    f.date = MakeFormat(wb, 10, LXW_ALIGN_RIGHT, true, false, nullptr);
    f.head[0] = MakeFormat(wb, 10.5, LXW_ALIGN_CENTER, true, true, "@");
    f.head[1] = MakeFormat(wb, 10.5, LXW_ALIGN_CENTER, true, true, "0.00_ ");
    f.body[0] = MakeFormat(wb, 10.5, LXW_ALIGN_NONE, false, true, "@");
    f.body[1] = MakeFormat(wb, 10.5, LXW_ALIGN_NONE, false, true, "0.00_ ");

    QVector<int> numeric(k);
    for (int c = 0; c < k; ++c) {
        const int src = s.columns[c];
        numeric[c] = grid->ColAlignment(src) >= flexAlignRightTop ? 1 : 0;
        worksheet_set_column(ws, c, c, grid->ColWidth(src) / 100.0, nullptr);
    }

    // Heading rows, each merged over the written columns.
    auto heading = [&](int row, double height, const QString& text, lxw_format* fmt) -> lxw_error {
        worksheet_set_row(ws, row, height, fmt);
        const QByteArray utf8 = CellUtf8(text);
        if (k >= 2) return worksheet_merge_range(ws, row, 0, row, k - 1, utf8.constData(), fmt);
        return text.isEmpty() ? worksheet_write_blank(ws, row, 0, fmt)
                              : worksheet_write_string(ws, row, 0, utf8.constData(), fmt);
    };
    const QString* headTexts[3] = {&s.title, &s.subtitle, &s.printDate};
    lxw_format* headFormats[3] = {f.title, f.subtitle, f.date};
    const double heights[3] = {24, 16.5, LXW_DEF_ROW_HEIGHT};
    for (int r = 0; r < 3; ++r) {
        if (headTexts[r]->size() > kMaxCellText) return CellProblem(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, r, 0);
        if (lxw_error e = heading(r, heights[r], *headTexts[r], headFormats[r])) return CellProblem(e, r, 0);
    }

    // A two-row header is merged; the plan is made first so that the rows can be
    // written in order (the worksheet streams rows to disk).
    const bool twoHeaderRows = grid->FixedRows() == 2 && rows >= 2;
    QVector<CellValue> h1, h2;
    QVector<Merge> merges;
    if (twoHeaderRows) {
        h1.resize(k);
        h2.resize(k);
        for (int c = 0; c < k; ++c) {
            h1[c] = ToCellValue(grid->TextMatrix(0, s.columns[c]), numeric[c]);
            h2[c] = ToCellValue(grid->TextMatrix(1, s.columns[c]), numeric[c]);
        }
        merges = PlanHeaderMerges(h1, h2);
    }

    const FlexGridModel* model = grid->Model();
    QByteArray utf8;  // the UTF-8 of one cell text after another
    for (int r = 0; r < rows; ++r) {
        const int row = r + 3;
        lxw_format* const* fmts = r == 0 ? f.head : f.body;
        for (int c = 0; c < k; ++c) {
            const bool num = numeric[c];
            lxw_error e;
            if (twoHeaderRows && r < 2) {
                e = WriteCell(ws, row, c, r == 0 ? h1[c] : h2[c], fmts[num]);
            } else {
                const QString text = model->Text(r, s.columns[c]);
                double d;
                if (num && ReadsAsNumber(text, &d)) e = worksheet_write_number(ws, row, c, d, fmts[1]);
                else if (text.isEmpty()) e = worksheet_write_blank(ws, row, c, fmts[num]);
                else if (text.size() > kMaxCellText) e = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
                else e = worksheet_write_string(ws, row, c, CellUtf8(text, utf8), fmts[num]);
            }
            if (e) return CellProblem(e, row, c);
        }
        if (twoHeaderRows && r == 0) {
            // Merges across the first header row, while that row is still open.
            for (const Merge& m : merges) {
                if (m.row1 != m.row2) continue;
                if (lxw_error e = worksheet_merge_range(ws, 3, m.col1 - 1, 3, m.col2 - 1, "", f.head[numeric[m.col1 - 1]]))
                    return CellProblem(e, 3, m.col1 - 1);
                if (lxw_error e = WriteCell(ws, 3, m.col1 - 1, h1[m.col1 - 1], f.head[numeric[m.col1 - 1]]))
                    return CellProblem(e, 3, m.col1 - 1);
            }
        }
        if (twoHeaderRows && r == 1) {
            // Merges down both header rows, once the first is complete: only the
            // (empty) second-row cell is written again, the first keeps its value.
            for (const Merge& m : merges) {
                if (m.row1 == m.row2) continue;
                if (lxw_error e = worksheet_merge_range(ws, 3, m.col1 - 1, 4, m.col1 - 1, "", f.body[numeric[m.col1 - 1]]))
                    return CellProblem(e, 3, m.col1 - 1);
            }
        }
    }
    if (lxw_error e = closer.Close())
        return QStringLiteral("保存文件出错: %1").arg(LxwReason(e));
    return QString();
}

QString NotWellFormed(const QString& part, const QString& problem) {
    return QStringLiteral("写出的工作簿部分%1不是有效的XML(%2), 文件没有保存").arg(part, problem);
}

// Moves a finished temporary file over the target (replacing it in one step). The file
// keeps the permissions of the one it replaces; a new file gets the usual ones.
QString ReplaceFile(const QString& from, const QString& to) {
    const QFile::Permissions usual = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                     QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(from, QFileInfo::exists(to) ? QFile::permissions(to) : usual);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec) return QStringLiteral("不能保存文件%1: %2").arg(QDir::toNativeSeparators(to), QString::fromStdString(ec.message()));
    return QString();
}

// A temporary file name in a folder (the file exists, empty, and is removed with the object).
std::unique_ptr<QTemporaryFile> TempBeside(const QString& target, QString* error) {
    const QFileInfo fi(target);
    auto tmp = std::make_unique<QTemporaryFile>(fi.absoluteDir().filePath(QStringLiteral(".~%1.XXXXXX").arg(fi.fileName())));
    if (!tmp->open()) {
        *error = QStringLiteral("不能在%1中创建临时文件: %2").arg(QDir::toNativeSeparators(fi.absolutePath()), tmp->errorString());
        return nullptr;
    }
    tmp->close();
    return tmp;
}

// ---------------------------------------------------------------- package editing

// Element spans in an XML text, found with the stream reader (offsets are QString indexes).
struct Span {
    qsizetype begin = -1, startEnd = -1, endBegin = -1, end = -1;  // start tag [begin,startEnd), end tag [endBegin,end)
    QString qualifiedName;
    bool valid() const { return begin >= 0; }
};

// Spans of the direct children of the root element, with the children of those named in
// wantChildren (their own children's spans). Tolerant: a parse error leaves what was found.
struct XmlMap {
    QHash<QString, Span> sections;                 // local name of a root child -> span
    QHash<QString, QList<Span>> children;          // local name of a root child -> its children
    QHash<QString, QList<QXmlStreamAttributes>> childAttributes;
    QString error;
};

XmlMap MapXml(const QString& xml) {
    XmlMap map;
    QXmlStreamReader r(xml);
    int depth = 0;
    QString section;
    Span current, child;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        const qsizetype after = r.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2) {
                section = r.name().toString();
                current = Span{};
                current.begin = xml.lastIndexOf('<', after - 1);
                current.startEnd = after;
                current.qualifiedName = r.qualifiedName().toString();
            } else if (depth == 3) {
                child = Span{};
                child.begin = xml.lastIndexOf('<', after - 1);
                // For a start tag, the '<' that opens it is the last one before its end.
                child.startEnd = after;
                child.qualifiedName = r.qualifiedName().toString();
                map.childAttributes[section].append(r.attributes());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2) {
                const bool empty = after == current.startEnd;
                current.endBegin = empty ? after : xml.lastIndexOf('<', after - 1);
                current.end = after;
                map.sections.insert(section, current);
            } else if (depth == 3) {
                child.endBegin = after == child.startEnd ? after : xml.lastIndexOf('<', after - 1);
                child.end = after;
                map.children[section].append(child);
            }
            --depth;
        }
    }
    if (r.hasError()) map.error = r.errorString();
    return map;
}

QString Attr(const QXmlStreamAttributes& a, const char* name) { return a.value(QLatin1String(name)).toString(); }

QString PartDir(const QString& part) {
    const int slash = part.lastIndexOf('/');
    return slash < 0 ? QString() : part.left(slash);
}
QString RelsOf(const QString& part) {
    const QString dir = PartDir(part);
    const QString file = part.mid(part.lastIndexOf('/') + 1);
    return (dir.isEmpty() ? QString() : dir + '/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}
// Resolves a relationship target against the folder of its source part (zip name, no leading '/').
QString ResolveTarget(const QString& sourceDir, const QString& target) {
    if (target.startsWith('/')) return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(sourceDir.isEmpty() ? target : sourceDir + '/' + target);
}

struct Relationship {
    QString id, type, target, part;
};
QList<Relationship> ReadRelationships(const QByteArray& xml, const QString& sourceDir) {
    QList<Relationship> list;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")) {
            Relationship rel{Attr(r.attributes(), "Id"), Attr(r.attributes(), "Type"), Attr(r.attributes(), "Target"), {}};
            if (Attr(r.attributes(), "TargetMode") != QLatin1String("External")) rel.part = ResolveTarget(sourceDir, rel.target);
            list.append(rel);
        }
    }
    return list;
}

struct SheetEntry {
    QString name, rid, part;
    bool worksheet = false;
};

struct Package {
    QString workbookPart, workbookRelsPart, stylesPart, calcChainPart;
    QByteArray workbookXml, workbookRelsXml, typesXml, stylesXml;
    QList<SheetEntry> sheets;
    QList<Relationship> workbookRels;
    QSet<QString> entries;  // lower-case entry names
    int maxSheetId = 0;
};

QString ReadPackage(const QString& path, Package* p) {
    const QString notWorkbook = QStringLiteral("文件%1不是Excel工作簿(.xlsx)").arg(QDir::toNativeSeparators(path));
    Zip::Reader zip(path);
    if (!zip.IsOpen()) return notWorkbook;
    for (const QString& n : zip.Names()) p->entries.insert(n.toLower());
    QByteArray rootRels;
    if (!zip.Read(QStringLiteral("_rels/.rels"), &rootRels)) return notWorkbook;
    for (const Relationship& rel : ReadRelationships(rootRels, QString()))
        if (rel.type.endsWith(QLatin1String("/officeDocument"))) p->workbookPart = rel.part;
    if (p->workbookPart.isEmpty() || !zip.Read(p->workbookPart, &p->workbookXml)) return notWorkbook;
    p->workbookRelsPart = RelsOf(p->workbookPart);
    if (!zip.Read(p->workbookRelsPart, &p->workbookRelsXml)) return notWorkbook;
    if (!zip.Read(QStringLiteral("[Content_Types].xml"), &p->typesXml)) return notWorkbook;
    p->workbookRels = ReadRelationships(p->workbookRelsXml, PartDir(p->workbookPart));
    QHash<QString, Relationship> byId;
    for (const Relationship& rel : p->workbookRels) {
        byId.insert(rel.id, rel);
        if (rel.type.endsWith(QLatin1String("/styles"))) p->stylesPart = rel.part;
        if (rel.type.endsWith(QLatin1String("/calcChain"))) p->calcChainPart = rel.part;
    }
    if (p->stylesPart.isEmpty() || !zip.Read(p->stylesPart, &p->stylesXml))
        return QStringLiteral("工作簿%1缺少样式部分").arg(QDir::toNativeSeparators(path));

    QXmlStreamReader r(p->workbookXml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("sheet")) continue;
        SheetEntry s;
        const QXmlStreamAttributes a = r.attributes();
        s.name = Attr(a, "name");
        for (const QXmlStreamAttribute& at : a)
            if (at.namespaceUri() == QLatin1String(kRelNs) && at.name() == QLatin1String("id")) s.rid = at.value().toString();
        p->maxSheetId = qMax(p->maxSheetId, Attr(a, "sheetId").toInt());
        const Relationship rel = byId.value(s.rid);
        s.part = rel.part;
        s.worksheet = rel.type.endsWith(QLatin1String("/worksheet"));
        p->sheets.append(s);
    }
    if (r.hasError() || p->sheets.isEmpty()) return notWorkbook;
    return QString();
}

// A change of an XML text: the characters [begin, end) replaced by text (begin == end
// inserts). Edits never overlap; several may insert at the same offset.
struct Edit {
    qsizetype begin, end;
    QString text;
};

// The text with the edits made; offset is the index in the original of text's first
// character. At one offset, inserts come before a replacement that starts there, and
// edits of the same kind keep the order in which they were listed, so that an element
// inserted before another section never swaps places with that section's new text.
QString ApplyEdits(const QString& text, qsizetype offset, QList<Edit> edits) {
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        if (a.begin != b.begin) return a.begin < b.begin;
        return (a.begin == a.end) && (b.begin != b.end);
    });
    QString out;
    qsizetype from = 0;
    for (const Edit& e : edits) {
        out += QStringView(text).mid(from, e.begin - offset - from);
        out += e.text;
        from = e.end - offset;
    }
    out += QStringView(text).mid(from);
    return out;
}

// Styles of the written sheet added to the existing workbook's styles; map[i] is the
// new index of the written workbook's cell format i.
QString MergeStyles(const QByteArray& existingXml, const QByteArray& addedXml, QByteArray* merged, QVector<int>* map) {
    const QString ex = QString::fromUtf8(existingXml);
    const QString add = QString::fromUtf8(addedXml);
    const XmlMap exMap = MapXml(ex);
    const XmlMap addMap = MapXml(add);
    if (!exMap.error.isEmpty()) return QStringLiteral("工作簿的样式部分有错: %1").arg(exMap.error);
    for (const char* need : {"fonts", "fills", "borders", "cellXfs"})
        if (!exMap.sections.contains(QLatin1String(need)))
            return QStringLiteral("工作簿的样式部分缺少%1").arg(QLatin1String(need));

    const int fontBase = exMap.children.value(QStringLiteral("fonts")).size();
    const int fillBase = exMap.children.value(QStringLiteral("fills")).size();
    const int borderBase = exMap.children.value(QStringLiteral("borders")).size();
    const int xfBase = exMap.children.value(QStringLiteral("cellXfs")).size();

    // Number formats: reuse an existing one with the same code, else a new id.
    QHash<QString, int> existingCodes;
    int maxId = 163;
    for (const QXmlStreamAttributes& a : exMap.childAttributes.value(QStringLiteral("numFmts"))) {
        const int id = Attr(a, "numFmtId").toInt();
        existingCodes.insert(Attr(a, "formatCode"), id);
        maxId = qMax(maxId, id);
    }
    QHash<int, int> fmtMap;
    QStringList newFmts;
    for (const QXmlStreamAttributes& a : addMap.childAttributes.value(QStringLiteral("numFmts"))) {
        const int id = Attr(a, "numFmtId").toInt();
        const QString code = Attr(a, "formatCode");
        if (existingCodes.contains(code)) {
            fmtMap.insert(id, existingCodes.value(code));
        } else {
            fmtMap.insert(id, ++maxId);
            existingCodes.insert(code, maxId);
            newFmts << QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(maxId).arg(XmlAttr(code));
        }
    }

    auto slices = [&](const char* section) {
        QStringList out;
        for (const Span& sp : addMap.children.value(QLatin1String(section))) out << add.mid(sp.begin, sp.end - sp.begin);
        return out;
    };
    const QStringList fonts = slices("fonts");
    const QStringList borders = slices("borders");
    const QStringList fills = slices("fills");
    const QStringList xfs = slices("cellXfs");
    // The first two fills are the fixed "none" and "gray125" of every workbook.
    QStringList extraFills = fills.mid(2);

    static const QRegularExpression idAttr(QStringLiteral("\\b(numFmtId|fontId|fillId|borderId)=\"(\\d+)\""));
    QStringList newXfs;
    *map = QVector<int>(xfs.size(), 0);
    for (int i = 0; i < xfs.size(); ++i) {
        if (i == 0) continue;  // the default format stays the workbook's own
        QString xf = xfs[i];
        QString result;
        qsizetype last = 0;
        auto it = idAttr.globalMatch(xf);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString what = m.captured(1);
            int v = m.captured(2).toInt();
            if (what == QLatin1String("numFmtId")) v = fmtMap.value(v, v);
            else if (what == QLatin1String("fontId")) v += fontBase;
            else if (what == QLatin1String("fillId")) v = v < 2 ? v : fillBase + v - 2;
            else if (what == QLatin1String("borderId")) v += borderBase;
            result += xf.mid(last, m.capturedStart() - last) + QStringLiteral("%1=\"%2\"").arg(what).arg(v);
            last = m.capturedEnd();
        }
        result += xf.mid(last);
        newXfs << result;
        (*map)[i] = xfBase + newXfs.size() - 1;
    }

    // Rebuilds the document with the additions at the end of each section.
    const bool prefixed = exMap.sections.value(QStringLiteral("fonts")).qualifiedName.contains(':');
    const QString nsDecl = prefixed ? QStringLiteral(" xmlns=\"%1\"").arg(QLatin1String(kMainNs)) : QString();
    auto withNs = [&](QStringList items) {
        if (!prefixed) return items.join(QString());
        for (QString& s : items) {
            const int gt = s.indexOf(QRegularExpression(QStringLiteral("[\\s/>]")));
            s.insert(gt, nsDecl);
        }
        return items.join(QString());
    };
    QList<Edit> edits;
    static const QRegularExpression countAttr(QStringLiteral("\\scount=\"\\d*\""));
    auto rebuild = [&](const QString& section, const QStringList& items) {
        const Span sp = exMap.sections.value(section);
        const int total = exMap.children.value(section).size() + items.size();
        QString start = ex.mid(sp.begin, sp.startEnd - sp.begin);
        const bool selfClosing = sp.endBegin == sp.end && sp.startEnd == sp.end;
        if (selfClosing) start = start.left(start.lastIndexOf('/')) + '>';
        if (start.contains(countAttr)) start.replace(countAttr, QStringLiteral(" count=\"%1\"").arg(total));
        else start.insert(start.size() - 1, QStringLiteral(" count=\"%1\"").arg(total));
        const QString inner = selfClosing ? QString() : ex.mid(sp.startEnd, sp.endBegin - sp.startEnd);
        edits.append({sp.begin, sp.end, start + inner + withNs(items) + QStringLiteral("</%1>").arg(sp.qualifiedName)});
    };
    if (!newFmts.isEmpty()) {
        if (exMap.sections.contains(QStringLiteral("numFmts"))) {
            rebuild(QStringLiteral("numFmts"), newFmts);
        } else {
            const Span fontsSpan = exMap.sections.value(QStringLiteral("fonts"));
            const QString q = fontsSpan.qualifiedName;
            const QString prefix = q.contains(':') ? q.left(q.indexOf(':') + 1) : QString();
            edits.append({fontsSpan.begin, fontsSpan.begin,
                          QStringLiteral("<%1numFmts count=\"%2\">").arg(prefix).arg(newFmts.size()) + withNs(newFmts) +
                              QStringLiteral("</%1numFmts>").arg(prefix)});
        }
    }
    rebuild(QStringLiteral("fonts"), fonts);
    if (!extraFills.isEmpty()) rebuild(QStringLiteral("fills"), extraFills);
    rebuild(QStringLiteral("borders"), borders);
    rebuild(QStringLiteral("cellXfs"), newXfs);
    *merged = ApplyEdits(ex, 0, edits).toUtf8();
    return QString();
}

// Inserts text before the end tag of the first element with this local name.
bool InsertBeforeEnd(QByteArray& xml, const QString& localName, const QByteArray& text) {
    const QRegularExpression end(QStringLiteral("</(?:[\\w.-]+:)?%1\\s*>").arg(localName));
    const QString s = QString::fromUtf8(xml);
    const auto m = end.match(s);
    if (!m.hasMatch()) return false;
    xml = (s.left(m.capturedStart()) + QString::fromUtf8(text) + s.mid(m.capturedStart())).toUtf8();
    return true;
}
// Removes every empty element with this local name whose tag contains marker.
void RemoveElements(QByteArray& xml, const QString& localName, const QString& marker) {
    const QRegularExpression el(QStringLiteral("<(?:[\\w.-]+:)?%1\\b[^>]*/>").arg(localName));
    QString s = QString::fromUtf8(xml);
    QString out;
    qsizetype last = 0;
    auto it = el.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(0).contains(marker)) continue;
        out += s.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
    }
    out += s.mid(last);
    xml = out.toUtf8();
}

// Streams the written sheet into the package, its style indexes remapped.
bool WriteSheetPart(Zip::Reader& written, Zip::Writer& out, const QString& name, const QVector<int>& map) {
    // The sheet is the bulk of the package: compressed for speed.
    if (!out.Begin(name, 1)) return false;
    StyleRemapper remap(map);
    QByteArray result;
    bool first = true;
    const bool ok = written.Stream(QStringLiteral("xl/worksheets/sheet1.xml"), [&](const char* p, qint64 n) {
        QByteArray head;
        if (first) {
            // The sheet joins a workbook that has its own selected tab.
            first = false;
            head = QByteArray(p, n);
            const qsizetype data = head.indexOf("<sheetData");
            const qsizetype sel = head.indexOf(" tabSelected=\"1\"");
            if (sel >= 0 && (data < 0 || sel < data)) head.remove(sel, 16);
            p = head.constData();
            n = head.size();
        }
        result.clear();
        remap.Feed(p, n, result);
        return out.Write(result.constData(), result.size());
    });
    return out.End() && ok;
}

// Splits a worksheet part, as it streams, around the rows of its sheetData element:
// head is the text before the element, startTag its start tag (an empty element
// "<sheetData/>" included), tail the text after its end tag; the rows in between go to
// the rows sink as they arrive. Comments, CDATA sections, processing instructions and
// quoted attribute values are stepped over, so only real tags count.
class SheetDataSplit {
public:
    std::function<bool()> onRows;                         // once, before the first row byte
    std::function<bool(const char*, qint64)> rows;        // may be null: rows are dropped
    QByteArray head, startTag, tail;
    bool found = false, emptyElement = false;

    bool Feed(const char* p, qint64 n) {
        qint64 from = 0;  // bytes of p before this are routed
        for (qint64 i = 0; i < n; ++i) {
            const char c = p[i];
            switch (state_) {
            case Text:
                if (c == '<') {
                    state_ = AfterLt;
                    ltAt_ = i;
                    name_.clear();
                }
                break;
            case AfterLt:
                if (c == '/') {
                    if (phase_ == Rows && depth_ == 2) {
                        // The end tag of sheetData: the tail starts at its '<'.
                        if (ltAt_ < 0) {  // the '<' ended the last chunk
                            pending_.clear();
                            tail += '<';
                            from = i;
                        } else {
                            if (!Route(p + from, ltAt_ - from)) return false;
                            from = ltAt_;
                        }
                        phase_ = Tail;
                    } else if (!FlushPending()) {
                        return false;
                    }
                    state_ = EndTag;
                    break;
                }
                if (!FlushPending()) return false;
                if (c == '!') state_ = Bang;
                else if (c == '?') state_ = Pi;
                else {
                    state_ = TagName;
                    slash_ = false;
                    if (depth_ == 1) name_ += c;
                }
                break;
            case TagName:
            case Tag:
                if (c == '"' || c == '\'') {
                    quote_ = c;
                    state_ = Quote;
                } else if (c == '>') {
                    state_ = Text;
                    if (slash_) {
                        if (phase_ == Head && depth_ == 1 && IsSheetData()) {
                            emptyElement = true;
                            if (!StartTagEnd(p, i, &from)) return false;
                            phase_ = Tail;
                        }
                    } else {
                        if (phase_ == Head && depth_ == 1 && IsSheetData()) {
                            ++depth_;
                            if (!StartTagEnd(p, i, &from)) return false;
                            phase_ = Rows;
                        } else {
                            ++depth_;
                        }
                    }
                } else if (c == '/') {
                    slash_ = true;
                    state_ = Tag;
                } else {
                    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') state_ = Tag;
                    else if (state_ == TagName && depth_ == 1) name_ += c;
                    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') slash_ = false;
                }
                break;
            case Quote:
                if (c == quote_) state_ = Tag;
                break;
            case EndTag:
                if (c == '>') {
                    --depth_;
                    state_ = Text;
                }
                break;
            case Bang:
                state_ = c == '-' ? Comment : c == '[' ? CData : Decl;
                run_ = 0;
                break;
            case Comment:  // "<!-" seen; ends at "-->"
                if (c == '>' && run_ >= 2) state_ = Text;
                run_ = c == '-' ? run_ + 1 : 0;
                break;
            case CData:
                if (c == '>' && run_ >= 2) state_ = Text;
                run_ = c == ']' ? run_ + 1 : 0;
                break;
            case Pi:
                if (c == '>' && run_ >= 1) state_ = Text;
                run_ = c == '?' ? 1 : 0;
                break;
            case Decl:
                if (c == '>') state_ = Text;
                break;
            }
        }
        // A '<' at the very end of the rows may open the end tag: hold it back.
        qint64 to = n;
        if (phase_ == Rows && state_ == AfterLt && ltAt_ == n - 1) {
            to = n - 1;
            pending_ = QByteArray(1, '<');
        }
        ltAt_ = -1;  // positions are of this chunk only
        return Route(p + from, to - from);
    }

private:
    enum State { Text, AfterLt, TagName, Tag, Quote, EndTag, Bang, Comment, CData, Pi, Decl };
    enum Phase { Head, Rows, Tail };
    bool IsSheetData() const {
        const qsizetype colon = name_.lastIndexOf(':');
        return (colon < 0 ? name_ : name_.mid(colon + 1)) == "sheetData";
    }
    bool StartTagEnd(const char* p, qint64 i, qint64* from) {
        // The start tag runs from its '<' (perhaps already in head) to i.
        const qint64 lt = ltAt_;
        if (lt >= 0 && lt >= *from) {
            head.append(p + *from, lt - *from);
            startTag.append(p + lt, i + 1 - lt);
        } else {
            // The tag began in an earlier chunk: its start is at the end of head.
            const qsizetype at = head.lastIndexOf('<');
            startTag = head.mid(at);
            head.truncate(at);
            startTag.append(p + *from, i + 1 - *from);
        }
        *from = i + 1;
        found = true;
        return !onRows || emptyElement || onRows();
    }
    bool Sink(const char* p, qint64 n) { return n <= 0 || !rows || rows(p, n); }
    bool FlushPending() {
        if (pending_.isEmpty()) return true;
        const QByteArray held = pending_;
        pending_.clear();
        return Sink(held.constData(), held.size());
    }
    bool Route(const char* p, qint64 n) {
        if (n <= 0) return true;
        if (phase_ == Head) head.append(p, n);
        else if (phase_ == Tail) tail.append(p, n);
        else return Sink(p, n);
        return true;
    }
    State state_ = Text;
    Phase phase_ = Head;
    int depth_ = 0;
    qint64 ltAt_ = -1;
    char quote_ = 0;
    bool slash_ = false;
    int run_ = 0;
    QByteArray name_, pending_;
};


// The written elements carry no prefix; in a sheet whose elements do, they get its prefix.
QString WithPrefix(QString xml, const QString& prefix) {
    if (prefix.isEmpty()) return xml;
    static const QRegularExpression tag(QStringLiteral("<(/?)(?=[A-Za-z_])"));
    return xml.replace(tag, QStringLiteral("<\\1") + prefix);
}

// The elements of a sheet that stand between sheetData and mergeCells.
const char* const kBeforeMergeCells[] = {"sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
                                         "autoFilter", "sortState", "dataConsolidate", "customSheetViews"};

// Writes the worksheet part of an existing sheet with the written sheet's cells in place
// of its own: the used range is cleared, so the rows, the merged cells and the dimension
// are the written ones, and the written columns get their widths; everything else the
// sheet holds stays as it was (views, page set-up, header and footer, drawings, comments,
// widths of the other columns, ...), and so do its relationships. Every byte written is
// fed to check.
QString EditSheetPart(Zip::Reader& in, Zip::Reader& written, Zip::Writer& out, const QString& name,
                      const QVector<int>& map, int columns, XmlCheck& check) {
    const QString damaged = QStringLiteral("工作簿中工作表部分%1的内容无效").arg(name);
    SheetDataSplit old;
    if (!in.Stream(name, [&](const char* p, qint64 n) { return old.Feed(p, n); }) || !old.found) return damaged;

    // The sheet without its rows, as a small document to find its parts in.
    QString start = QString::fromUtf8(old.startTag);
    const QString qname = start.mid(1, start.indexOf(QRegularExpression(QStringLiteral("[\\s/>]")), 1) - 1);
    if (old.emptyElement) start = start.left(start.lastIndexOf('/')) + '>';
    const QString head = QString::fromUtf8(old.head);
    // The tail begins with the old end tag, unless the element was empty.
    const QString tail = QString::fromUtf8(old.emptyElement ? old.tail : old.tail.mid(old.tail.indexOf('>') + 1));
    const QString endTag = QStringLiteral("</%1>").arg(qname);
    const QString doc = head + start + endTag + tail;
    const XmlMap m = MapXml(doc);
    if (!m.error.isEmpty() || !m.sections.contains(QStringLiteral("sheetData"))) return damaged;
    const Span data = m.sections.value(QStringLiteral("sheetData"));
    const QString prefix = qname.contains(':') ? qname.left(qname.indexOf(':') + 1) : QString();
    if (!prefix.isEmpty() && !start.contains(QRegularExpression(QStringLiteral("\\sxmlns\\s*="))))
        start.insert(start.size() - 1, QStringLiteral(" xmlns=\"%1\"").arg(QLatin1String(kMainNs)));

    bool ok = true;
    auto put = [&](const QByteArray& bytes) {
        check.Feed(bytes);
        ok = out.Write(bytes.constData(), bytes.size()) && ok;
        return ok;
    };
    StyleRemapper remap(map);
    QByteArray remapped;
    SheetDataSplit w;
    w.onRows = [&] {
        // Everything before the rows: the written dimension and column widths in place of the old.
        static const QRegularExpression dimensionEl(QStringLiteral("<dimension\\b[^>]*/>"));
        static const QRegularExpression colEl(QStringLiteral("<col\\b[^>]*/>"));
        static const QRegularExpression minAttr(QStringLiteral("\\bmin=\"\\d+\""));
        const QString wHead = QString::fromUtf8(w.head);
        const QString dimension = WithPrefix(dimensionEl.match(wHead).captured(0), prefix);
        QString cols;
        for (auto it = colEl.globalMatch(wHead); it.hasNext();) cols += WithPrefix(it.next().captured(0), prefix);
        // Columns past the written ones keep their widths.
        const QList<Span> oldCols = m.children.value(QStringLiteral("cols"));
        const QList<QXmlStreamAttributes> oldColAttrs = m.childAttributes.value(QStringLiteral("cols"));
        for (int i = 0; i < oldCols.size() && i < oldColAttrs.size(); ++i) {
            const int min = Attr(oldColAttrs[i], "min").toInt(), max = Attr(oldColAttrs[i], "max").toInt();
            if (max <= columns) continue;
            QString col = doc.mid(oldCols[i].begin, oldCols[i].end - oldCols[i].begin);
            if (min <= columns) col.replace(minAttr, QStringLiteral("min=\"%1\"").arg(columns + 1));
            cols += col;
        }
        // The dimension is listed first: in a sheet that has neither, it and the columns
        // are both inserted right before the rows, in that order.
        QList<Edit> edits;
        if (m.sections.contains(QStringLiteral("dimension"))) {
            const Span sp = m.sections.value(QStringLiteral("dimension"));
            edits.append({sp.begin, sp.end, dimension});
        } else if (m.sections.contains(QStringLiteral("sheetPr"))) {
            const qsizetype at = m.sections.value(QStringLiteral("sheetPr")).end;
            edits.append({at, at, dimension});
        } else {
            // Right after the root's start tag.
            const qsizetype at = doc.indexOf('>', doc.indexOf(QRegularExpression(QStringLiteral("<[^?!]")))) + 1;
            edits.append({at, at, dimension});
        }
        const QString colsEl = cols.isEmpty() ? QString() : QStringLiteral("<%1cols>%2</%1cols>").arg(prefix, cols);
        if (m.sections.contains(QStringLiteral("cols"))) {
            const Span sp = m.sections.value(QStringLiteral("cols"));
            edits.append({sp.begin, sp.end, colsEl});
        } else {
            edits.append({data.begin, data.begin, colsEl});
        }
        return put(ApplyEdits(doc.left(data.begin), 0, edits).toUtf8()) && put(start.toUtf8());
    };
    w.rows = [&](const char* p, qint64 n) {
        remapped.clear();
        remap.Feed(p, n, remapped);
        return put(remapped);
    };
    if (!out.Begin(name, 1)) return QStringLiteral("不能写入工作簿: 压缩包错误");
    const bool read = written.Stream(QStringLiteral("xl/worksheets/sheet1.xml"), [&](const char* p, qint64 n) { return w.Feed(p, n); });
    if (read && ok && w.found) {
        // After the rows: the written merged cells in place of the old.
        static const QRegularExpression mergeEl(QStringLiteral("<mergeCells\\b[\\s\\S]*?</mergeCells>"));
        const QString merges = WithPrefix(mergeEl.match(QString::fromUtf8(w.tail)).captured(0), prefix);
        QList<Edit> edits;
        if (m.sections.contains(QStringLiteral("mergeCells"))) {
            const Span sp = m.sections.value(QStringLiteral("mergeCells"));
            edits.append({sp.begin, sp.end, merges});
        } else {
            qsizetype at = data.end;
            for (const char* before : kBeforeMergeCells)
                if (m.sections.contains(QLatin1String(before))) at = qMax(at, m.sections.value(QLatin1String(before)).end);
            edits.append({at, at, merges});
        }
        put(endTag.toUtf8());
        put(ApplyEdits(doc.mid(data.end), data.end, edits).toUtf8());
    }
    ok = out.End() && ok;
    if (!read || !w.found) return QStringLiteral("不能读取写出的工作表");
    if (!ok) return QStringLiteral("不能写入工作簿: 压缩包错误");
    return QString();
}

// Builds, in outPath, the existing package with the written sheet in place.
QString MergeIntoPackage(const QString& existingPath, const Package& pkg, const QString& writtenPath,
                         const QString& sheetName, int columns, const QString& outPath) {
    const QString packageError = QStringLiteral("不能写入工作簿: 压缩包错误");
    int reuse = -1;
    for (int i = 0; i < pkg.sheets.size(); ++i)
        if (pkg.sheets[i].name == sheetName) reuse = i;
    if (reuse >= 0 && !pkg.sheets[reuse].worksheet)
        return QStringLiteral("工作簿中名为“%1”的不是工作表").arg(sheetName);
    if (reuse >= 0 && !pkg.entries.contains(pkg.sheets[reuse].part.toLower()))
        return QStringLiteral("工作簿中工作表“%1”的内容缺失").arg(sheetName);

    Zip::Reader written(writtenPath);
    QByteArray addedStyles;
    if (!written.Read(QStringLiteral("xl/styles.xml"), &addedStyles)) return packageError;
    QByteArray styles;
    QVector<int> map;
    if (QString e = MergeStyles(pkg.stylesXml, addedStyles, &styles, &map); !e.isEmpty()) return e;

    QByteArray workbookXml = pkg.workbookXml, relsXml = pkg.workbookRelsXml, typesXml = pkg.typesXml;
    QString sheetPart;
    if (reuse >= 0) {
        sheetPart = pkg.sheets[reuse].part;
        // A worksheet that was hidden is shown again.
        static const QRegularExpression sheetTag(QStringLiteral("<(?:[\\w.-]+:)?sheet\\s[^>]*>"));
        QString wb = QString::fromUtf8(workbookXml);
        auto it = sheetTag.globalMatch(wb);
        for (int i = 0; it.hasNext(); ++i) {
            const auto m = it.next();
            if (i != reuse) continue;
            QString tag = m.captured(0);
            tag.remove(QRegularExpression(QStringLiteral("\\sstate=\"[^\"]*\"")));
            wb.replace(m.capturedStart(), m.capturedLength(), tag);
            break;
        }
        workbookXml = wb.toUtf8();
        // The calculation chain may name formula cells of the replaced sheet; the
        // spreadsheet program rebuilds it.
        if (!pkg.calcChainPart.isEmpty()) {
            RemoveElements(relsXml, QStringLiteral("Relationship"), QStringLiteral("calcChain"));
            RemoveElements(typesXml, QStringLiteral("Override"), QStringLiteral("calcChain"));
        }
    } else {
        // The sheet goes into the "worksheets" folder beside the workbook part, which
        // may itself sit at the package root.
        const QString dir = PartDir(pkg.workbookPart);
        const QString folder = dir.isEmpty() ? QString() : dir + QLatin1Char('/');
        int n = pkg.sheets.size() + 1;
        while (pkg.entries.contains((folder + QStringLiteral("worksheets/sheet%1.xml").arg(n)).toLower())) ++n;
        const QString target = QStringLiteral("worksheets/sheet%1.xml").arg(n);
        sheetPart = folder + target;
        QSet<QString> ids;
        for (const Relationship& r : pkg.workbookRels) ids.insert(r.id);
        int idn = pkg.workbookRels.size() + 1;
        while (ids.contains(QStringLiteral("rId%1").arg(idn))) ++idn;
        const QString rid = QStringLiteral("rId%1").arg(idn);

        // The prefix the workbook uses for relationship ids, and for its own elements.
        QString relPrefix = QStringLiteral("r"), elementPrefix;
        bool declared = false;
        QXmlStreamReader r(workbookXml);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement) continue;
            for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations())
                if (d.namespaceUri() == QLatin1String(kRelNs) && !d.prefix().isEmpty()) { relPrefix = d.prefix().toString(); declared = true; }
            if (r.name() == QLatin1String("sheets")) {
                const QString q = r.qualifiedName().toString();
                if (q.contains(':')) elementPrefix = q.left(q.indexOf(':') + 1);
                break;
            }
        }
        const QString nsDecl = declared ? QString() : QStringLiteral(" xmlns:r=\"%1\"").arg(QLatin1String(kRelNs));
        const QString sheetEl = QStringLiteral("<%1sheet name=\"%2\" sheetId=\"%3\" %4:id=\"%5\"%6/>")
                                    .arg(elementPrefix, XmlAttr(sheetName)).arg(pkg.maxSheetId + 1).arg(relPrefix, rid, nsDecl);
        if (!InsertBeforeEnd(workbookXml, QStringLiteral("sheets"), sheetEl.toUtf8()))
            return QStringLiteral("工作簿的结构有错: 找不到工作表列表");
        const QString relEl = QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>")
                                  .arg(rid, QLatin1String(kWorksheetType), XmlAttr(target));
        if (!InsertBeforeEnd(relsXml, QStringLiteral("Relationships"), relEl.toUtf8()))
            return QStringLiteral("工作簿的结构有错: 关系部分无效");
        const QString typeEl = QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                                   .arg(XmlAttr(sheetPart), QLatin1String(kWorksheetContent));
        if (!InsertBeforeEnd(typesXml, QStringLiteral("Types"), typeEl.toUtf8()))
            return QStringLiteral("工作簿的结构有错: 内容类型部分无效");
    }

    Zip::Reader in(existingPath);
    if (!in.IsOpen()) return packageError;
    Zip::Writer out(outPath);
    if (!out.IsOpen()) return QStringLiteral("不能写入临时文件%1").arg(QDir::toNativeSeparators(outPath));
    const QString lowerSheet = sheetPart.toLower();
    const QString lowerWorkbook = pkg.workbookPart.toLower();
    const QString lowerRels = pkg.workbookRelsPart.toLower();
    const QString lowerStyles = pkg.stylesPart.toLower();
    const QString lowerCalc = pkg.calcChainPart.toLower();
    // Every part the console composes or edits is checked before the file is kept.
    QString error;
    auto add = [&](const QString& name, const QByteArray& xml) {
        if (const QString p = XmlCheck::Problem(xml); !p.isEmpty()) {
            error = NotWellFormed(name, p);
            return false;
        }
        return out.Add(name, xml);
    };
    auto sheetChecked = [&](const QString& name, XmlCheck& check) {
        if (!error.isEmpty()) return false;
        if (check.Finish()) return true;
        error = NotWellFormed(name, check.Error());
        return false;
    };
    bool ok = true;
    for (const QString& name : in.Names()) {
        if (!ok) break;
        const QString lower = name.toLower();
        if (lower == lowerWorkbook) ok = add(name, workbookXml);
        else if (lower == lowerRels) ok = add(name, relsXml);
        else if (lower == QLatin1String("[content_types].xml")) ok = add(name, typesXml);
        else if (lower == lowerStyles) ok = add(name, styles);
        else if (reuse >= 0 && lower == lowerSheet) {
            XmlCheck check;
            error = EditSheetPart(in, written, out, name, map, columns, check);
            ok = sheetChecked(name, check);
        }
        else if (reuse >= 0 && !lowerCalc.isEmpty() && lower == lowerCalc) continue;
        else ok = out.CopyRaw(in, name);
    }
    // A new sheet is libxlsxwriter's own, its style indexes renumbered: not checked again.
    if (ok && reuse < 0) ok = WriteSheetPart(written, out, sheetPart, map);
    ok = out.Close() && ok;
    if (!error.isEmpty()) return error;
    if (!ok) return packageError;
    return QString();
}

}  // namespace

QString WriteNewWorkbook(const QString& path, const std::function<QString(const QString& file)>& write) {
    QString error;
    auto tmp = TempBeside(path, &error);
    if (!tmp) return error;
    error = write(tmp->fileName());
    if (error.isEmpty()) error = ReplaceFile(tmp->fileName(), path);
    if (error.isEmpty()) tmp->setAutoRemove(false);
    return error;
}

QString WriteGridSheet(const QString& path, const GridSheet& sheet) {
    if (!sheet.grid) return QStringLiteral("没有要输出的表格");
    if (sheet.columns.isEmpty()) return QStringLiteral("没有选择要输出的列");
    if (sheet.columns.size() > kMaxColumns) return QStringLiteral("输出的列数超过工作表的上限(%1列)").arg(kMaxColumns);
    if (sheet.grid->Rows() + 3 > kMaxRows) return QStringLiteral("输出的行数超过工作表的上限(%1行)").arg(kMaxRows);
    if (QString p = SheetNameProblem(sheet.sheetName); !p.isEmpty()) return p;
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) return QStringLiteral("%1不是文件").arg(QDir::toNativeSeparators(path));
    if (!target.absoluteDir().exists()) return QStringLiteral("文件夹%1不存在").arg(QDir::toNativeSeparators(target.absolutePath()));

    QString error;
    if (!target.exists())
        return WriteNewWorkbook(path, [&](const QString& file) { return WriteSheetFile(file, sheet); });
    Package pkg;
    error = ReadPackage(path, &pkg);
    if (!error.isEmpty()) return error;
    for (const SheetEntry& s : pkg.sheets)
        if (s.name != sheet.sheetName && s.name.compare(sheet.sheetName, Qt::CaseInsensitive) == 0)
            return QStringLiteral("工作簿中已有名为“%1”的工作表(工作表名称不区分大小写)").arg(s.name);
    QTemporaryFile written(QDir::temp().filePath(QStringLiteral("console-sheet-XXXXXX.xlsx")));
    if (!written.open()) return QStringLiteral("不能创建临时文件: %1").arg(written.errorString());
    written.close();
    error = WriteSheetFile(written.fileName(), sheet);
    if (!error.isEmpty()) return error;
    auto out = TempBeside(path, &error);
    if (!out) return error;
    error = MergeIntoPackage(path, pkg, written.fileName(), sheet.sheetName, sheet.columns.size(), out->fileName());
    if (error.isEmpty()) error = ReplaceFile(out->fileName(), path);
    if (error.isEmpty()) out->setAutoRemove(false);
    return error;
}

}  // namespace Xlsx
