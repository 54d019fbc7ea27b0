#include "shell/MasterSignIn.h"

#include "common/Settings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QStringList>

namespace MasterSignIn {
namespace {
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int k = 0; k < t.size(); ++k) t[k] = char(t[k] ^ u[k]);
        }
        out += t;
    }
    return out.left(length);
}

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}

QString DefaultUser() { return QStringLiteral("tw"); }
QString DefaultHash() {
    return QStringLiteral("pbkdf2-sha256$20000$ehyT4Etf0ihuDJsXpPPYXg==$YRaRq1yJNN9+aUSHrqoLVTonJ+t3PlCzPYNecPdDO0Q=");
}

QString HashPassword(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray hash = Pbkdf2Sha256(password.toUtf8(), salt, iterations, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool VerifyPassword(const QString& password, const QString& storedHash) {
    const QStringList parts = storedHash.split('$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.isEmpty()) return false;
    return ConstantTimeEqual(Pbkdf2Sha256(password.toUtf8(), salt, iterations, expected.size()), expected);
}

bool Matches(const QString& user, const QString& password) {
    const QString masterUser = GetSetting(kApplication, kSection, kUserKey, DefaultUser());
    const QString masterHash = GetSetting(kApplication, kSection, kHashKey, DefaultHash());
    if (masterUser.isEmpty() || masterHash.isEmpty()) return false;
    if (user != masterUser) return false;
    return VerifyPassword(password, masterHash);
}
}
