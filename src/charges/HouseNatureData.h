#pragma once
// The house natures (FWXZK): a code and a name per nature, addressed by the row key
// FWXZ_ID; the code is unique by check. Every function runs on the shared connection
// and throws DbError on failure.
#include <QList>
#include <QString>
#include <optional>

namespace HouseNatureData {

struct HouseNature {
    qint64 id = 0;   // FWXZ_ID (0 before the first save)
    QString code;    // FWXZ_DH, as typed
    QString name;    // FWXZ_XZ (null reads as empty)
};

enum class SaveResult { Saved, CodeTaken, NotFound };

// Every nature in the text order of its code.
QList<HouseNature> LoadHouseNatures();
std::optional<HouseNature> LoadHouseNature(qint64 id);
// Inserts the nature unless its code is taken; sets id on success.
SaveResult AddHouseNature(HouseNature& nature);
// Writes code and name of the row nature.id; CodeTaken when another row has the code,
// NotFound when the row no longer exists.
SaveResult UpdateHouseNature(const HouseNature& nature);
// Deletes the row; false when it was gone already.
bool DeleteHouseNature(qint64 id);

}
