#pragma once
// The conversion of invoice subjects to accounting subjects (票据科目转换), one row per
// invoice-subject code. Every function runs on the shared connection and throws
// DbError on failure.
#include <QList>
#include <QString>
#include <optional>

namespace SubjectConversionData {

struct Conversion {
    QString code;         // 发票科目代号
    QString name;         // 发票科目名称
    QString subjectCode;  // 会计科目代号
    QString subjectName;  // 会计科目名称
    QString remark;       // 备注
};
// Every row, by the code's length and then the code (only code and name are filled).
QList<Conversion> LoadConversions();
std::optional<Conversion> LoadConversion(const QString& code);

enum class SaveResult {
    Saved,
    CodeTaken,         // an insert whose code is stored already
    NotFound,          // an update whose row has gone
    ChangedMeanwhile,  // an update of a field another administrator changed meanwhile: nothing written
    SubjectGone,       // the accounting subject chosen is no longer stored, or has ended: nothing written
};
// Inserts a row with the session's audit stamp.
SaveResult AddConversion(const Conversion& c);
// Writes into the row `read.code` (the row as the screen read it) the name, accounting
// subject and remark that `now` (as the boxes hold them) changed, with the audit stamp;
// the code itself never changes. Name and remark are written trimmed, a remark's line
// breaks as CR LF; a field left as read keeps what is stored (a remark stored with CR LF
// included).
SaveResult UpdateConversion(const Conversion& read, const Conversion& now);
// Deletes the row the window read (`read`, found by its code) while it is stored as read;
// false (nothing deleted) when no row has the code, or the row stored under it is not the
// one read (changed, or deleted and stored anew by another).
bool DeleteConversion(const Conversion& read);
}
