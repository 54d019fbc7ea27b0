#include "common/Settings.h"

#include <QSettings>

QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    return s.value(section + '/' + key, defaultValue).toString();
}
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    s.setValue(section + '/' + key, value);
    s.sync();
}
bool HasSetting(const QString& application, const QString& section, const QString& key) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    return s.contains(section + '/' + key);
}
QString SettingsFile(const QString& application) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, application);
    return s.fileName();
}
