#pragma once
// Reading and rebuilding zip packages (.xlsx files) with minizip, the zip library that
// libxlsxwriter itself writes with.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace Zip {

class Reader {
public:
    explicit Reader(const QString& path);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    bool IsOpen() const { return uf_ != nullptr; }
    // Entry names in stored order.
    const QStringList& Names() const { return names_; }
    // A whole entry, decompressed (name compared without case); false when absent or damaged.
    bool Read(const QString& name, QByteArray* data);
    // An entry decompressed in chunks handed to sink; false when absent or damaged.
    bool Stream(const QString& name, const std::function<bool(const char*, qint64)>& sink);
    void* Handle() const { return uf_; }
private:
    bool Locate(const QString& name);
    void* uf_ = nullptr;
    QStringList names_;
};

class Writer {
public:
    explicit Writer(const QString& path);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    bool IsOpen() const { return zf_ != nullptr; }
    bool Add(const QString& name, const QByteArray& data);
    // A streamed entry: Begin, any number of Write, End. level: zlib's 1 (fastest) to 9, or -1 (default).
    bool Begin(const QString& name, int level = -1);
    bool Write(const char* data, qint64 size);
    bool End();
    // Copies an entry of reader as it is stored, without recompressing it.
    bool CopyRaw(Reader& reader, const QString& name);
    // Writes the central directory; true when every step succeeded.
    bool Close();
private:
    void* zf_ = nullptr;
    bool ok_ = true;
};

// One whole entry of a zip file; false when the file or the entry cannot be read.
bool ReadEntry(const QString& zipPath, const QString& name, QByteArray* data);

}  // namespace Zip
