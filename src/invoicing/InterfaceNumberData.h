#pragma once
// The interface-file numbering of the management offices: each office's number
// prefix (编号字, at most three digits, different from every other office's) and the
// start number of its exported files (起始编号), both numbers in the office's row of
// 设置管理处. Every function runs on the shared connection and throws DbError.
#include <QString>
#include <optional>

namespace InterfaceNumberData {

// The numbering as the panel offers it: a Null prefix reads "888", a Null start "1".
struct Numbering {
    QString prefix;
    QString start;
};
// The office's numbering, or nothing when the office has no row.
std::optional<Numbering> LoadNumbering(const QString& office);

enum class SaveResult {
    Saved,
    PrefixTaken,   // another office already uses the prefix
    StartTooLow,   // same prefix as stored and a start below the stored one
    NoOffice,      // the office has no row; nothing written
};
struct SaveOutcome {
    SaveResult result = SaveResult::Saved;
    qint64 storedStart = 1;  // StartTooLow: the least start accepted (the stored one)
};
// Checks and writes the office's numbering in one transaction. A prefix other than the
// stored one (or a first prefix) accepts any start; the same prefix needs a start at
// least the stored one (a Null stored start counts as 1).
SaveOutcome SaveNumbering(const QString& office, qint64 prefix, qint64 start);

}
