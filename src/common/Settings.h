#pragma once
// The per-user settings store (application, section, key, default). The console only
// reads it; the demo-database tool is the one writer.
#include <QString>

QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue);
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);
bool HasSetting(const QString& application, const QString& section, const QString& key);
// Path of the file that holds an application's settings.
QString SettingsFile(const QString& application);
