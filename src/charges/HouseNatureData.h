#pragma once
// The house natures (FWXZK): a code and a name per nature, addressed by the row key
// FWXZ_ID; the code is unique by check. Every function runs on the shared connection
// and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace HouseNatureData {

struct HouseNature {
    qint64 id = 0;   // FWXZ_ID (0 before the first save)
    QString code;    // FWXZ_DH, as typed
    QString name;    // FWXZ_XZ (null reads as empty)
};

// ChangedMeanwhile: a field the user changed holds another administrator's value now;
// nothing was written.
enum class SaveResult { Saved, CodeTaken, NotFound, ChangedMeanwhile };

// Every nature in the text order of its code.
QList<HouseNature> LoadHouseNatures();
std::optional<HouseNature> LoadHouseNature(qint64 id);
// Inserts the nature unless its code is taken; sets id on success.
SaveResult AddHouseNature(HouseNature& nature);
// Writes the code and the name of the row read.id where the user changed them (`now`
// against `read`, the nature as the window read it), over what is stored: a field both
// the user and another administrator changed refuses the save (ChangedMeanwhile). A
// changed code is refused when another row has it now (CodeTaken); NotFound when the row
// no longer exists. Nothing is written unless Saved.
SaveResult UpdateHouseNature(const HouseNature& read, const HouseNature& now);
// Deletes the nature `read` (found by its ID) only while its code and name are stored as
// the window read them: ChangedMeanwhile when another changed it meanwhile, Gone when the
// row is no longer stored; nothing deleted then. Saved when deleted.
Sql::Update DeleteHouseNature(const HouseNature& read);

}
