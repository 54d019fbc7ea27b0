#pragma once
// The interface-file numbering of the management offices: each office's number
// prefix (编号字, at most three digits, different from every other office's) and the
// start number of its exported files (起始编号), both numbers in the office's row of
// 设置管理处. Every function runs on the shared connection and throws DbError.
#include <QString>
#include <optional>

namespace InterfaceNumberData {

// The numbering as the panel offers it: a Null prefix reads "888", a Null start "1";
// and as it is stored, for the save that writes over what was read.
struct Numbering {
    QString prefix;
    QString start;
    std::optional<qint64> storedPrefix;  // 编号字 (nothing for Null)
    std::optional<qint64> storedStart;   // 起始编号 (nothing for Null)
};
// The office's numbering, or nothing when the office has no row.
std::optional<Numbering> LoadNumbering(const QString& office);

enum class SaveResult {
    Saved,
    PrefixTaken,       // another office already uses the prefix
    StartTooLow,       // same prefix as stored and a start below the stored one
    NoOffice,          // the office has no row (deleted meanwhile); nothing written
    ChangedMeanwhile,  // a number the user changed holds another administrator's value now
};
struct SaveOutcome {
    SaveResult result = SaveResult::Saved;
    qint64 storedStart = 1;  // StartTooLow: the least start accepted (the stored one)
};
// Checks and writes the office's numbering in one transaction, over what the panel read
// (`read`): a number the user left as it was offered is not written (a Null stays Null);
// a number both the user and another administrator changed refuses the save. The checks
// are made on what is stored: the prefix typed must be no other office's; a prefix other
// than the stored one (or a first prefix) accepts any start; the same prefix needs a
// start at least the stored one (a Null stored start counts as 1).
SaveOutcome SaveNumbering(const QString& office, const Numbering& read, qint64 prefix, qint64 start);

}
