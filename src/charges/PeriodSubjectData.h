#pragma once
// The posting subject of a charge item per collection-period nature
// (收款年月性质对应科目设置): at most one row per item and nature. Every function runs
// on the shared connection and throws DbError on failure.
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
};
// The mappings of the items of a category whose item and subject both exist, in the
// order of the item codes.
QList<Mapping> LoadMappings(const QString& category);

// The name of the subject with this code, or nothing when 财务科目 has no such code.
std::optional<QString> SubjectName(const QString& code);

enum class SaveResult { Saved, Duplicate, NotFound };
// Inserts the mapping unless its item already has a row for the nature; sets id.
SaveResult AddMapping(Mapping& mapping);
// Rewrites the row mapping.id unless another row has the same item and nature; the
// four nature columns become 0.
SaveResult UpdateMapping(const Mapping& mapping);
// Deletes the row; false when it was gone already.
bool DeleteMapping(qint64 id);

}
