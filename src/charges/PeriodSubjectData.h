#pragma once
// The posting subject of a charge item per collection-period nature
// (收款年月性质对应科目设置): at most one row per item and nature. Every function runs
// on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace PeriodSubjectData {

// The charge items of a category, in the order of their codes.
struct Item {
    QString code;  // SetupSFXM.DH
    QString name;  // SetupSFXM.XM
};
QList<Item> LoadItems(const QString& category);

struct Mapping {
    qint64 id = 0;
    QString itemCode;     // 收费项目代号
    QString itemName;     // the item's name (SetupSFXM.XM when listed; 收费项目名称 as written)
    QString nature;       // 性质: "收历年", "收当年", "预收当年", "预收明年" or empty for none
    QString subjectCode;  // 对应科目代号
    QString subjectName;  // 财务科目.科目名称
    QString storedName;   // 收费项目名称 as stored (null reads as empty)
};
// The mappings of the items of a category whose item and subject both exist, in the
// order of the item codes.
QList<Mapping> LoadMappings(const QString& category);

// The name of the subject with this code, or nothing when 财务科目 has no such code.
std::optional<QString> SubjectName(const QString& code);

// ItemGone: the charge item is no longer stored; ChangedMeanwhile: a field the user
// changed holds another administrator's value now. Nothing is written unless Saved.
// SubjectGone: the subject written is no longer stored, or was ended; nothing written.
enum class SaveResult { Saved, Duplicate, NotFound, ItemGone, ChangedMeanwhile, SubjectGone };
// Inserts the mapping for a charge item still stored, unless the item has a row for the
// nature by then; sets id.
SaveResult AddMapping(Mapping& mapping);
// Writes into the row read.id what the user changed: `now` against `read`, the mapping
// as the window read it (its item code, stored name, nature and subject code); the four
// nature columns become 0 whenever something is written. A field both the user and
// another administrator changed refuses the save (ChangedMeanwhile). An item or nature
// changed is refused when another row stores that pair by then (Duplicate); the item
// must still be stored (ItemGone); NotFound when the row no longer exists.
SaveResult UpdateMapping(const Mapping& read, const Mapping& now);
// Deletes the mapping `read` (found by its ID) only while its item, nature, subject and
// stored item name are as the window read them: ChangedMeanwhile when another changed it
// meanwhile, Gone when the row is no longer stored; nothing deleted then. Saved when
// deleted.
Sql::Update DeleteMapping(const Mapping& read);

}
