#include "common/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <optional>

// The settings file is written by people, by the suite's other programs (plain text
// after "key=", in whatever encoding they use) and by this store. A value is read from
// its line as it stands: what follows "=", blanks around it dropped, commas, semicolons,
// equals signs, quotes and backslashes inside it kept. A value that opens with a double
// quote and has its closing quote is the text between the quotes, read with the store's
// backslash escapes (\\ \" \n \t \xhh …); what follows the closing quote (a comment)
// is no part of it. The store writes a value so whenever its plain text would read back
// otherwise.
namespace {
// A settings file as lines of bytes, each with the line end that follows it (CR LF, LF,
// a lone CR, or nothing after the last line); a UTF-8 byte order mark is kept apart.
// Lines are read as UTF-8 one at a time, and only to find sections and keys: a line in
// another encoding is written back byte for byte.
struct IniFile {
    QByteArray bom;
    QList<QByteArray> lines;
    QList<QByteArray> ends;

    QString Text(qsizetype i) const { return QString::fromUtf8(lines.at(i)); }
};

IniFile ReadIni(const QString& path) {
    IniFile ini;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ini;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.bom = bytes.left(3);
        bytes.remove(0, 3);
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r') continue;
        const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n';
        ini.lines << bytes.mid(start, i - start);
        ini.ends << (crlf ? QByteArray("\r\n") : QByteArray(1, c));
        if (crlf) ++i;
        start = i + 1;
    }
    if (start < bytes.size()) {
        ini.lines << bytes.mid(start);
        ini.ends << QByteArray();
    }
    return ini;
}

// The section a header line names: the text between "[" and the first "]", blanks
// around it dropped ("[ DBConfig ] ; main" names DBConfig); nothing for a line that is
// no header.
std::optional<QString> SectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) close = t.indexOf(QLatin1Char(';'));
    return t.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// The index of the line that gives key its value in section: the last such line, as a
// key given twice keeps its last value; -1 when there is none.
qsizetype KeyLine(const IniFile& ini, const QString& section, const QString& key) {
    qsizetype found = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QString line = ini.Text(i);
        if (const std::optional<QString> s = SectionOf(line)) {
            inSection = *s == section;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq > 0 && QStringView(line).left(eq).trimmed() == key) found = i;
    }
    return found;
}

// Where a new key of section goes: after the last line that is not blank of the last
// block of that section; -1 when the file has no such section.
qsizetype SectionEnd(const IniFile& ini, const QString& section) {
    qsizetype end = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QString line = ini.Text(i);
        if (const std::optional<QString> s = SectionOf(line)) inSection = *s == section;
        if (inSection && !line.trimmed().isEmpty()) end = i + 1;
    }
    return end;
}

// The value of c as a digit of base (8 or 16); -1 when it is none.
int DigitOf(QChar c, int base) {
    const char16_t u = c.unicode();
    const int d = u >= '0' && u <= '9' ? u - '0' : u >= 'a' && u <= 'f' ? u - 'a' + 10 : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
    return d < base ? d : -1;
}

// The text between the quotes of a value that opens with a double quote, its escapes
// resolved: the closing quote is the first one no backslash escapes, and what follows
// it is dropped. Nothing when raw does not open with a quote or its quote is never
// closed (such a value is read as typed). A backslash before a character that starts no
// escape is kept with it.
std::optional<QString> StoreQuoted(QStringView raw) {
    if (!raw.startsWith(QLatin1Char('"'))) return std::nullopt;
    qsizetype close = 1;
    while (close < raw.size() && raw.at(close) != QLatin1Char('"')) close += raw.at(close) == QLatin1Char('\\') ? 2 : 1;
    if (close >= raw.size()) return std::nullopt;
    const QStringView in = raw.mid(1, close - 1);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        ++i;  // a backslash inside the quotes always has its character (see above)
        const char e = in.at(i).toLatin1();
        static constexpr char kNamed[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                             {'v', '\v'}, {'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
        bool named = false;
        for (const auto& n : kNamed)
            if (e == n[0]) {
                out += QLatin1Char(n[1]);
                named = true;
            }
        if (named) continue;
        // \x and hex digits, or octal digits: the character of that code.
        const int base = e == 'x' ? 16 : (e >= '0' && e <= '7') ? 8 : 0;
        const qsizetype digits = i + (base == 16 ? 1 : 0);
        qsizetype j = digits;
        char16_t code = 0;
        for (int d; base && j < in.size() && (d = DigitOf(in.at(j), base)) >= 0; ++j) code = char16_t(code * base + d);
        if (j > digits) {
            out += QChar(code);
            i = j - 1;
        } else {
            out += QLatin1Char('\\');
            out += in.at(i);
        }
    }
    return out;
}

// What the text after "key=" means (see above).
QString ValueOf(const QString& text) {
    const QString raw = text.trimmed();
    return StoreQuoted(raw).value_or(raw);
}

// The text the store writes after "key=": the value as plain text when it has no blanks
// around it, no control character and none of \ " , ; = (text that any reader of INI
// files takes as it stands); otherwise between quotes, escaped.
QString Written(const QString& value) {
    static const QString kSpecial = QStringLiteral("\\\",;=");
    bool plain = value.trimmed() == value;
    for (const QChar c : value) plain = plain && c.unicode() >= 0x20 && !kSpecial.contains(c);
    if (plain) return value;
    QString out = QStringLiteral("\"");
    bool afterHex = false;  // a hex digit right after a \x escape would extend it
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        const bool hexDigit = DigitOf(c, 16) >= 0;
        if (u == '\\' || u == '"') out += QLatin1Char('\\') + c;
        else if (u == '\n') out += QStringLiteral("\\n");
        else if (u == '\r') out += QStringLiteral("\\r");
        else if (u == '\t') out += QStringLiteral("\\t");
        else if (u < 0x20 || (afterHex && hexDigit)) {
            out += QStringLiteral("\\x") + QString::number(u, 16);
            afterHex = true;
            continue;
        } else out += c;
        afterHex = false;
    }
    return out + QLatin1Char('"');
}

QString SystemSettingsFile(const QString& application) {
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, application).fileName();
}
}

// The user's file when it has the key, otherwise the system-wide file; the default when
// neither has it.
QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue) {
    for (const QString& file : {SettingsFile(application), SystemSettingsFile(application)}) {
        const IniFile ini = ReadIni(file);
        if (const qsizetype i = KeyLine(ini, section, key); i >= 0) {
            const QString line = ini.Text(i);
            return ValueOf(line.mid(line.indexOf(QLatin1Char('=')) + 1));
        }
    }
    return defaultValue;
}

// Rewrites the one line of the key (or adds it to its section, or adds the section),
// in UTF-8; every other byte of the file is written back as it was read, whatever
// encoding the program that wrote it used.
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    const QString path = SettingsFile(application);
    IniFile ini = ReadIni(path);
    const QByteArray eol = ini.ends.isEmpty() || ini.ends.first().isEmpty() ? QByteArray("\n") : ini.ends.first();
    auto insert = [&](qsizetype at, const QByteArray& line) {
        if (at > 0 && ini.ends.at(at - 1).isEmpty()) ini.ends[at - 1] = eol;
        ini.lines.insert(at, line);
        ini.ends.insert(at, eol);
    };
    const QByteArray line = (key + QLatin1Char('=') + Written(value)).toUtf8();
    if (const qsizetype i = KeyLine(ini, section, key); i >= 0) {
        ini.lines[i] = line;
    } else if (const qsizetype end = SectionEnd(ini, section); end >= 0) {
        insert(end, line);
    } else {
        if (!ini.lines.isEmpty() && !ini.lines.last().trimmed().isEmpty()) insert(ini.lines.size(), QByteArray());
        insert(ini.lines.size(), (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8());
        insert(ini.lines.size(), line);
    }
    QByteArray text = ini.bom;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) text += ini.lines.at(i) + ini.ends.at(i);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The store can hold the database password: only its owner may read it.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.setPermissions(ownerOnly);
    f.write(text);
    if (f.commit()) QFile::setPermissions(path, ownerOnly);
}
bool HasSetting(const QString& application, const QString& section, const QString& key) {
    for (const QString& file : {SettingsFile(application), SystemSettingsFile(application)})
        if (KeyLine(ReadIni(file), section, key) >= 0) return true;
    return false;
}
QString SettingsFile(const QString& application) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    return s.fileName();
}

bool ReadableByOthers(const QString& application) {
    const QFileInfo f(SettingsFile(application));
    if (!f.exists()) return false;
    const auto p = f.permissions();
    return p & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
