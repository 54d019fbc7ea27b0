/*
 * Finds a per-user cache folder for template pages, which can be redirected by storing another
 * folder, and creates it together with its picture folder. Inside accepts a relative name only
 * when it is plain both as written and after percent-decoding, then joins its parts to a folder.
 * ReadPicture confines reads to a folder by comparing canonical paths, then opens only regular
 * files without blocking and checks them again through the opened descriptor. WritePage accepts a
 * single file name only, creates the folders itself and replaces the page through QSaveFile.
 */
#include "documents/TemplateCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TemplateCache {
namespace {
// A function-local static shared by Root and SetRoot; an empty value makes Root use the standard
// location.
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

// mkpath creates every missing level, including the root itself, and is true when the folder
// already exists.
bool Ensure() { return QDir().mkpath(PictureFolder()); }

namespace {
// The parts of a plain relative name, or nothing when it could leave its folder.
std::optional<QStringList> PlainParts(QString rel) {
    rel = rel.trimmed();
    // Back-slashes are turned into slashes before the checks, so "\x" counts as absolute and
    // "a\..\b" has a ".." part.
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Refusing any colon covers drive letters such as "C:x" and schemes such as "http:".
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || rel.contains(QLatin1Char(':'))) return std::nullopt;
    // Empty parts are dropped, so "a//b/" yields [a, b].
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return std::nullopt;
    for (const QString& p : parts)
        if (p == QLatin1String("..") || p == QLatin1String(".")) return std::nullopt;
    return parts;
}
}

QString Inside(const QString& folder, const QString& relative) {
    const std::optional<QStringList> parts = PlainParts(relative);
    // "%2e%2e/x" passes as written but decodes to "../x", so it is refused; the path is still
    // built from the parts as written.
    if (!parts || !PlainParts(QUrl::fromPercentEncoding(relative.toUtf8()))) return QString();
    return QDir(folder).filePath(parts->join(QLatin1Char('/')));
}

std::optional<QByteArray> ReadPicture(const QString& folder, const QString& path) {
    // canonicalFilePath resolves links and ".." parts and is empty for a missing file, so a
    // missing file fails the check below.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    // The added slash keeps a sibling such as "…/fileimg2/x" out of root "…/fileimg" and refuses
    // the root itself.
    if (root.isEmpty() || file.isEmpty() || !file.startsWith(root + QLatin1Char('/'))) return std::nullopt;
    // Only a regular file is opened at all (opening a pipe waits for, or wakes, its
    // writer); it is opened without waiting and judged again by what was opened, in
    // case it was exchanged in between.
    const QByteArray name = QFile::encodeName(file);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    // O_NOFOLLOW refuses a final component that has become a symbolic link since the canonical
    // check.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Judges the file actually opened, which may differ from the one stat saw.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureBytes) return std::nullopt;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;  // the file became shorter
        got += n;
    }
    // Keeps only the bytes read if the file shrank; a file that grew is read only up to its
    // earlier size.
    bytes.truncate(got);
    return bytes;
}

QString WritePage(const QString& name, const QString& text) {
    // Inside alone would accept "a/b", so a name with any separator is refused here.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return QString();
    const QString path = Inside(Root(), name);
    if (path.isEmpty() || !Ensure()) return QString();
    // QSaveFile replaces the target only on commit, so a failed write keeps the previous page.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    const QByteArray bytes = text.toUtf8() + "\r\n";
    if (f.write(bytes) != bytes.size() || !f.commit()) return QString();
    return path;
}
}
