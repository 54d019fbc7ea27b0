#include "common/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <optional>

// The settings file is written by people, by the suite's other programs (plain text
// after "key=") and by this store. A value is read from its line as it stands: what
// follows "=", blanks around it dropped, commas, semicolons, equals signs, quotes and
// backslashes inside it kept. Only a value between double quotes whose quotes inside
// are escaped is read with the store's backslash escapes (\\ \" \n \t \xhh …); the
// store writes a value so whenever its plain text would read back otherwise.
namespace {
// A settings file as lines, each with the line end that follows it (CR LF, LF, a lone
// CR, or nothing after the last line); a UTF-8 byte order mark is kept apart.
struct IniFile {
    QByteArray bom;
    QStringList lines;
    QStringList ends;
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
    const QString text = QString::fromUtf8(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        const bool crlf = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        ini.lines << text.mid(start, i - start);
        ini.ends << (crlf ? QStringLiteral("\r\n") : QString(c));
        if (crlf) ++i;
        start = i + 1;
    }
    if (start < text.size()) {
        ini.lines << text.mid(start);
        ini.ends << QString();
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
        const QString& line = ini.lines.at(i);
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
        if (const std::optional<QString> s = SectionOf(ini.lines.at(i))) inSection = *s == section;
        if (inSection && !ini.lines.at(i).trimmed().isEmpty()) end = i + 1;
    }
    return end;
}

// The value of c as a digit of base (8 or 16); -1 when it is none.
int DigitOf(QChar c, int base) {
    const char16_t u = c.unicode();
    const int d = u >= '0' && u <= '9' ? u - '0' : u >= 'a' && u <= 'f' ? u - 'a' + 10 : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
    return d < base ? d : -1;
}

// The text of a value the store wrote between quotes, its escapes resolved; nothing
// when quoted is not such a value (no quotes around it, a bare quote inside it, or a
// backslash before the closing quote). A backslash before a character that starts no
// escape is kept with it.
std::optional<QString> StoreQuoted(const QString& quoted) {
    if (quoted.size() < 2 || !quoted.startsWith(QLatin1Char('"')) || !quoted.endsWith(QLatin1Char('"'))) return std::nullopt;
    const QStringView in = QStringView(quoted).mid(1, quoted.size() - 2);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('"')) return std::nullopt;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == in.size()) return std::nullopt;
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
            const QString& line = ini.lines.at(i);
            return ValueOf(line.mid(line.indexOf(QLatin1Char('=')) + 1));
        }
    }
    return defaultValue;
}

// Rewrites the one line of the key (or adds it to its section, or adds the section);
// every other line of the file stays as it was typed.
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    const QString path = SettingsFile(application);
    IniFile ini = ReadIni(path);
    const QString eol = ini.ends.isEmpty() || ini.ends.first().isEmpty() ? QStringLiteral("\n") : ini.ends.first();
    auto insert = [&](qsizetype at, const QString& line) {
        if (at > 0 && ini.ends.at(at - 1).isEmpty()) ini.ends[at - 1] = eol;
        ini.lines.insert(at, line);
        ini.ends.insert(at, eol);
    };
    const QString line = key + QLatin1Char('=') + Written(value);
    if (const qsizetype i = KeyLine(ini, section, key); i >= 0) {
        ini.lines[i] = line;
    } else if (const qsizetype end = SectionEnd(ini, section); end >= 0) {
        insert(end, line);
    } else {
        if (!ini.lines.isEmpty() && !ini.lines.last().trimmed().isEmpty()) insert(ini.lines.size(), QString());
        insert(ini.lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insert(ini.lines.size(), line);
    }
    QString text;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) text += ini.lines.at(i) + ini.ends.at(i);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The store can hold the database password: only its owner may read it.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.setPermissions(ownerOnly);
    f.write(ini.bom + text.toUtf8());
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
