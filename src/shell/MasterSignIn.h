#pragma once
// The master sign-in: a user name and a password hash read from the settings store
// (application "Tarnwick2011", section "Master", keys "User" and "PasswordHash").
// There is no built-in password: until a hash is configured, the master sign-in is
// off, and an empty user switches it off as well.
//
// Hashes are libsodium's password-hash strings (Argon2id, "$argon2id$v=19$m=…,t=…,p=…$…"),
// which carry their own salt and cost parameters; `console-demo-db --hash-password`
// prints one.
#include <QString>

namespace MasterSignIn {
inline const QString kApplication = QStringLiteral("Tarnwick2011");
inline const QString kSection = QStringLiteral("Master");
inline const QString kUserKey = QStringLiteral("User");
inline const QString kHashKey = QStringLiteral("PasswordHash");
QString DefaultUser();

// True when a master user and password hash are configured and user and password
// match them (the user exactly, the password through the hash).
bool Matches(const QString& user, const QString& password);

// Interactive: the cost for real use. Minimal: the smallest the library allows
// (tests only).
enum class Cost { Interactive, Minimal };
// A new salted hash of the UTF-8 password; empty when the library fails.
QString HashPassword(const QString& password, Cost cost = Cost::Interactive);
// Checks a password against a stored hash in constant time; false for a malformed hash.
bool VerifyPassword(const QString& password, const QString& storedHash);
}
