#include "common/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    return s.value(section + '/' + key, defaultValue).toString();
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
