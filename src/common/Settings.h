#pragma once
// The per-user settings store (application, section, key, default). The console only
// reads it; the demo-database tool is the one writer.
#include <QString>

QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue);
// Writes a value; the file is then readable and writable by its owner only.
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);
bool HasSetting(const QString& application, const QString& section, const QString& key);
// Path of the file that holds an application's settings.
QString SettingsFile(const QString& application);
// True when the application's settings file can be read by its group or by others.
bool ReadableByOthers(const QString& application);
