#pragma once
// The master sign-in: a user name and a salted password hash read from the settings
// store (application "Tarnwick2011", section "Master", keys "User" and "PasswordHash").
// An empty value in either key switches the master sign-in off.
#include <QByteArray>
#include <QString>

namespace MasterSignIn {
inline const QString kApplication = QStringLiteral("Tarnwick2011");
inline const QString kSection = QStringLiteral("Master");
inline const QString kUserKey = QStringLiteral("User");
inline const QString kHashKey = QStringLiteral("PasswordHash");
QString DefaultUser();
QString DefaultHash();

// True when user and password are the master credentials, both compared exactly.
bool Matches(const QString& user, const QString& password);

// "pbkdf2-sha256$<iterations>$<salt, base64>$<PBKDF2-HMAC-SHA256 of the UTF-8 password, base64>"
QString HashPassword(const QString& password, const QByteArray& salt, int iterations = 20000);
bool VerifyPassword(const QString& password, const QString& storedHash);
}
