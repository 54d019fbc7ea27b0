/*
 * Checks a sign-in against the master user name and password hash held in the settings store,
 * matching the name exactly and the password through a libsodium password-hash string, which it
 * can also produce. Every libsodium call first passes through a one-time library setup.
 */
#include "shell/MasterSignIn.h"

#include "common/Settings.h"

#include <QByteArray>
#include <sodium.h>

namespace MasterSignIn {
namespace {
bool Ready() {
    // The static runs sodium_init once, on first use; a failed setup makes every later
    // HashPassword return empty and every VerifyPassword return false.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}

QString DefaultUser() { return QStringLiteral("tw"); }

QString HashPassword(const QString& password, Cost cost) {
    if (!Ready()) return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool minimal = cost == Cost::Minimal;
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& storedHash) {
    if (!Ready()) return false;
    const QByteArray stored = storedHash.trimmed().toLatin1();
    // Refuses an empty hash and one too long for the library's fixed hash buffer, which must also
    // hold the terminating zero.
    if (stored.isEmpty() || stored.size() >= int(crypto_pwhash_STRBYTES)) return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

bool Matches(const QString& user, const QString& password) {
    const QString masterUser = GetSetting(kApplication, kSection, kUserKey, DefaultUser());
    const QString masterHash = GetSetting(kApplication, kSection, kHashKey, QString());
    // An empty user or no stored hash switches the sign-in off, so nothing typed can match.
    if (masterUser.isEmpty() || masterHash.isEmpty()) return false;
    if (user != masterUser) return false;
    return VerifyPassword(password, masterHash);
}
}
