/*
 * Finds the folder that holds the folder files, checks two folder rows for a clash, picks a free
 * name for a new folder, and writes an office's folder file before creating its missing folders.
 * The folder override is a function-local static shared by FolderFileDir and SetFolderFileDir, and
 * WriteFolderFile reads it on each call, so a test must set it before writing.
 */
#include "invoicing/InterfaceFolderData.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringEncoder>

namespace InterfaceFolderData {

namespace {
QString& DirOverride() {
    static QString dir;
    return dir;
}
}

QString FolderFileDir() {
    if (!DirOverride().isEmpty()) return DirOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void SetFolderFileDir(const QString& dir) { DirOverride() = dir; }

int ClashingRow(const QStringList& folders, int row, const QString& path) {
    // Row 3, or any row outside 0 to 2, never clashes, because only rows 0 to 2 are compared.
    if (row < 0 || row > 2) return -1;
    for (int other = 0; other <= 2; ++other)
        if (other != row && folders.value(other) == path) return other;
    return -1;
}

QString NewFolderName(const QString& parent) {
    const QDir dir(parent);
    const QString base = QStringLiteral("新建文件夹");
    QString name = base;
    // With 新建文件夹 and 新建文件夹1 present, n = 1 is taken, then n = 2 is free, giving 新建文件夹2.
    for (int n = 1; QFileInfo::exists(dir.filePath(name)); ++n) name = base + QString::number(n);
    return name;
}

WriteOutcome WriteFolderFile(const QString& officeName, const QStringList& folders) {
    if (officeName.isEmpty() || officeName.contains(QLatin1Char('/')) || officeName.contains(QLatin1Char('\\'))
        || officeName.contains(QStringLiteral("..")))
        return {WriteResult::BadOfficeName, officeName};
    const QString dirPath = FolderFileDir();
    if (!QDir().mkpath(dirPath)) return {WriteResult::FolderFailed, dirPath};
    const QString filePath = QDir(dirPath).filePath(officeName + QStringLiteral(".Cfg"));

    QString text;
    // A missing row reads as empty, so a list of two folders still writes four lines, the last two
    // empty.
    for (int i = 0; i < 4; ++i) text += folders.value(i) + QStringLiteral("\r\n");
    QStringEncoder encode("GB18030");
    // Without a GB18030 encoder the text is written in the local 8-bit code page.
    const QByteArray bytes = encode.isValid() ? QByteArray(encode(text)) : text.toLocal8Bit();
    QSaveFile file(filePath);
    // QSaveFile replaces the file only on commit, so a failed write leaves any earlier file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {WriteResult::FileFailed, filePath};

    for (int i = 0; i < 4; ++i) {
        const QString folder = folders.value(i);
        if (folder.isEmpty() || QFileInfo::exists(folder)) continue;
        // The file is already written when a folder fails, and mkdir creates one level only, so a
        // folder whose parent is missing fails here.
        if (!QDir().mkdir(folder)) return {WriteResult::FolderFailed, folder};
    }
    return {};
}

}
