#pragma once
// The per-user settings store (application, section, key, default). The console only
// reads it; the demo-database tool is the one writer.
#include <QString>

// The value from the user's file when it has the key, else from the system-wide file,
// else the default. A value is read from its line as typed (commas, semicolons, quotes
// and backslashes are part of it); a value between double quotes is the text between
// them, with the store's escapes, and a comment after the closing quote is no part of it.
QString GetSetting(const QString& application, const QString& section, const QString& key, const QString& defaultValue);
// Writes a value, between quotes and escaped when plain text would not read back as it;
// every other byte of the file stays as it is, whatever encoding the suite's other
// programs wrote it in. The file is then readable and writable by its owner only.
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);
bool HasSetting(const QString& application, const QString& section, const QString& key);
// Path of the file that holds an application's settings.
QString SettingsFile(const QString& application);
// True when the application's settings file can be read by its group or by others.
bool ReadableByOthers(const QString& application);
