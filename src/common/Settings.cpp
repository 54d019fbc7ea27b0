#include "common/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include <optional>

namespace {
// The text after "key=" on the last line of that key in that section of an INI file,
// blanks around it removed; nullopt when the file has no such line.
std::optional<QString> RawLine(const QString& file, const QString& section, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    std::optional<QString> found;
    bool inSection = false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            inSection = t == header;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq > 0 && line.left(eq).trimmed() == key) found = line.mid(eq + 1).trimmed();
    }
    return found;
}

// True when an unquoted value holds what the store itself writes only between quotes
// or escaped (a comma, a semicolon, an equals sign, a bare double quote): the line was
// typed by hand and means its text as it stands.
bool TypedByHand(const QString& raw) {
    if (raw.startsWith(QLatin1Char('"'))) return false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\\')) ++i;  // an escaped character
        else if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char('"'))
            return true;
    }
    return false;
}
}

// The store reads an unquoted value with commas as a list, cuts it at a semicolon and
// drops bare quotes; a value typed so by hand (a password hash "$argon2id$v=19$m=65536,t=2,p=1$…",
// a password with a semicolon) is read whole from its line instead.
QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue) {
    const QString path = section + '/' + key;
    const QSettings user(QSettings::IniFormat, QSettings::UserScope, application);
    if (!user.contains(path)) return defaultValue;
    const QVariant value = user.value(path);
    // The value comes from the user's file, or else from the system-wide one.
    for (const QString& file :
         {user.fileName(), QSettings(QSettings::IniFormat, QSettings::SystemScope, application).fileName()}) {
        const std::optional<QString> raw = RawLine(file, section, key);
        if (!raw) continue;
        if (value.typeId() == QMetaType::QStringList || TypedByHand(*raw)) return *raw;
        break;
    }
    return value.toString();
}
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    s.setValue(section + '/' + key, value);
    s.sync();
    // The store can hold the database password: only its owner may read it.
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
bool HasSetting(const QString& application, const QString& section, const QString& key) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    return s.contains(section + '/' + key);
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
