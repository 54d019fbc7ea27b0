/*
 * Wraps minizip's unzip and zip handles to read a package entry by entry and to write a new one.
 * Reader lists the entry names once when it opens, then Read and Stream decompress one entry at a
 * time, each closed again so its CRC is checked. Writer compresses new entries through Begin,
 * Write and End (or Add), and CopyRaw carries an entry of a Reader across still compressed, with
 * its date, attributes and CRC. Any failed Writer step clears ok_ for good, so End and Close
 * report every earlier failure.
 */
#include "xlsx/ZipPackage.h"

#include <QDateTime>
#include <QFile>

#include <unzip.h>
#include <zip.h>

namespace Zip {
namespace {
constexpr int kChunk = 1 << 20;
// General-purpose bit 11 of the zip format: the entry name is stored as UTF-8.
constexpr uLong kUtf8Flag = 0x800;

bool IsAscii(const QByteArray& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The month is counted from zero and the year is given in full, the way minizip's tmz_date takes
// them.
zip_fileinfo Now() {
    zip_fileinfo fi{};
    const QDateTime now = QDateTime::currentDateTime();
    fi.tmz_date.tm_year = now.date().year();
    fi.tmz_date.tm_mon = now.date().month() - 1;
    fi.tmz_date.tm_mday = now.date().day();
    fi.tmz_date.tm_hour = now.time().hour();
    fi.tmz_date.tm_min = now.time().minute();
    fi.tmz_date.tm_sec = now.time().second();
    return fi;
}
}  // namespace

Reader::Reader(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    uf_ = unzOpen64(p.constData());
    if (!uf_) return;
    // Listing stops at the first entry whose header cannot be read, so Names then holds only the
    // entries before it.
    for (int rc = unzGoToFirstFile(uf_); rc == UNZ_OK; rc = unzGoToNextFile(uf_)) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(uf_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        names_ << QString::fromUtf8(name);
    }
}

Reader::~Reader() {
    if (uf_) unzClose(uf_);
}

bool Reader::Locate(const QString& name) {
    // Case mode 2 compares names without case; CopyRaw uses 1 and needs the exact stored name.
    return uf_ && unzLocateFile(uf_, name.toUtf8().constData(), 2) == UNZ_OK;
}

bool Reader::Stream(const QString& name, const std::function<bool(const char*, qint64)>& sink) {
    if (!Locate(name) || unzOpenCurrentFile(uf_) != UNZ_OK) return false;
    QByteArray buf(kChunk, Qt::Uninitialized);
    bool ok = true;
    while (ok) {
        // A negative count is a read error and zero is the entry's end; a sink returning false
        // stops the read early.
        const int n = unzReadCurrentFile(uf_, buf.data(), buf.size());
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = sink(buf.constData(), n);
    }
    const int rc = unzCloseCurrentFile(uf_);  // checks the CRC
    return ok && rc == UNZ_OK;
}

bool Reader::Read(const QString& name, QByteArray* data) {
    data->clear();
    return Stream(name, [data](const char* p, qint64 n) { data->append(p, n); return true; });
}

Writer::Writer(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    // Creates the file, or replaces one already at path.
    zf_ = zipOpen64(p.constData(), APPEND_STATUS_CREATE);
    ok_ = zf_ != nullptr;
}

Writer::~Writer() {
    if (zf_) zipClose(zf_, nullptr);
}

bool Writer::Begin(const QString& name, int level) {
    if (!zf_) return false;
    const QByteArray n = name.toUtf8();
    const zip_fileinfo fi = Now();
    // Not raw, so minizip deflates what Write hands it; the UTF-8 flag is set only for a name with
    // a non-ASCII byte.
    const int rc = zipOpenNewFileInZip4_64(zf_, n.constData(), &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                           nullptr, 0, 0, IsAscii(n) ? 0 : kUtf8Flag, 0);
    if (rc != ZIP_OK) ok_ = false;
    return rc == ZIP_OK;
}

bool Writer::Write(const char* data, qint64 size) {
    while (size > 0) {
        // zipWriteInFileInZip takes an unsigned length, so large buffers go in pieces of at most a
        // megabyte.
        const unsigned part = unsigned(qMin<qint64>(size, kChunk));
        if (zipWriteInFileInZip(zf_, data, part) != ZIP_OK) return ok_ = false;
        data += part;
        size -= part;
    }
    return true;
}

bool Writer::End() {
    if (zipCloseFileInZip(zf_) != ZIP_OK) ok_ = false;
    return ok_;
}

bool Writer::Add(const QString& name, const QByteArray& data) {
    return Begin(name) && Write(data.constData(), data.size()) && End();
}

bool Writer::CopyRaw(Reader& reader, const QString& name) {
    void* uf = reader.Handle();
    if (!zf_ || !uf || unzLocateFile(uf, name.toUtf8().constData(), 1) != UNZ_OK) return ok_ = false;
    unz_file_info64 info;
    char stored[1024];
    if (unzGetCurrentFileInfo64(uf, &info, stored, sizeof stored, nullptr, 0, nullptr, 0) != UNZ_OK) return ok_ = false;
    int method = 0, level = 0;
    // Raw mode yields the stored compressed bytes, and reports the entry's method and level.
    if (unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK) return ok_ = false;
    zip_fileinfo fi{};
    fi.dosDate = info.dosDate;
    fi.internal_fa = info.internal_fa;
    fi.external_fa = info.external_fa;
    // Zip64 fields are needed once either size reaches the 4 GiB limit of the plain header.
    const bool big = info.uncompressed_size >= 0xffffffffULL || info.compressed_size >= 0xffffffffULL;
    int rc = zipOpenNewFileInZip4_64(zf_, stored, &fi, nullptr, 0, nullptr, 0, nullptr, method, level ? level : Z_DEFAULT_COMPRESSION,
                                     1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                     info.flag & kUtf8Flag, big ? 1 : 0);
    bool ok = rc == ZIP_OK;
    QByteArray buf(kChunk, Qt::Uninitialized);
    while (ok) {
        const int n = unzReadCurrentFile(uf, buf.data(), buf.size());
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = zipWriteInFileInZip(zf_, buf.constData(), unsigned(n)) == ZIP_OK;
    }
    unzCloseCurrentFile(uf);
    // A raw entry cannot be checksummed from compressed bytes, so the source's size and CRC are
    // written as they were stored.
    if (rc == ZIP_OK && zipCloseFileInZipRaw64(zf_, info.uncompressed_size, info.crc) != ZIP_OK) ok = false;
    if (!ok) ok_ = false;
    return ok;
}

bool Writer::Close() {
    if (!zf_) return false;
    if (zipClose(zf_, nullptr) != ZIP_OK) ok_ = false;
    // Cleared so the destructor does not close the archive a second time.
    zf_ = nullptr;
    return ok_;
}

// Opens the file for this one read; each call reads the directory again.
bool ReadEntry(const QString& zipPath, const QString& name, QByteArray* data) {
    Reader r(zipPath);
    return r.IsOpen() && r.Read(name, data);
}

}  // namespace Zip
