#include "documents/TemplateCache.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace TemplateCache {
namespace {
QString& Override() {
    static QString folder;
    return folder;
}
}

QString Root() {
    if (!Override().isEmpty()) return Override();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("HTMLTemplate"));
}

void SetRoot(const QString& folder) { Override() = folder; }

QString PictureFolder() { return QDir(Root()).filePath(QStringLiteral("fileimg")); }

bool Ensure() { return QDir().mkpath(PictureFolder()); }

QString Inside(const QString& folder, const QString& relative) {
    QString rel = relative.trimmed();
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || rel.contains(QLatin1Char(':'))) return QString();
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QString();
    for (const QString& p : parts)
        if (p == QLatin1String("..") || p == QLatin1String(".")) return QString();
    return QDir(folder).filePath(parts.join(QLatin1Char('/')));
}

QString WritePage(const QString& name, const QString& text) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return QString();
    const QString path = Inside(Root(), name);
    if (path.isEmpty() || !Ensure()) return QString();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    const QByteArray bytes = text.toUtf8() + "\r\n";
    if (f.write(bytes) != bytes.size() || !f.commit()) return QString();
    return path;
}
}
