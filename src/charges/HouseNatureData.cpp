/*
 * Loads, inserts, updates and deletes the house natures of FWXZK, each write in one transaction.
 * Add and update first check the code with Sql::Locked, then write; update and delete pass the
 * fields as read, so a row another administrator changed refuses the write.
 */
#include "charges/HouseNatureData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace HouseNatureData {
namespace {
HouseNature Map(const Sql::Row& r) { return HouseNature{r.Long(0), r.Text(1), r.Text(2)}; }

// exceptId leaves one row out: an add passes 0, an update passes the row's own id so its own code
// does not count as taken.
bool CodeTaken(const QString& code, qint64 exceptId) {
    return Sql::Exists("SELECT 1 FROM " + Sql::Locked("FWXZK") + " WHERE FWXZ_DH = ? AND FWXZ_ID <> ?", {code, exceptId});
}
}

QList<HouseNature> LoadHouseNatures() {
    return Sql::List("SELECT FWXZ_ID, FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_DH", {}, Map);
}

std::optional<HouseNature> LoadHouseNature(qint64 id) {
    return Sql::First("SELECT FWXZ_ID, FWXZ_DH, FWXZ_XZ FROM FWXZK WHERE FWXZ_ID = ?", {id}, Map);
}

SaveResult AddHouseNature(HouseNature& n) {
    Sql::Transaction tx;
    if (CodeTaken(n.code, 0)) return SaveResult::CodeTaken;
    n.id = Sql::InsertGetId("INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES (?, ?)", {n.code, n.name}, QStringLiteral("FWXZ_ID"));
    tx.Commit();
    return SaveResult::Saved;
}

SaveResult UpdateHouseNature(const HouseNature& read, const HouseNature& now) {
    Sql::Transaction tx;
    // An unchanged code skips the check.
    if (now.code != read.code && CodeTaken(now.code, read.id)) return SaveResult::CodeTaken;
    switch (Sql::UpdateChanged("FWXZK", "FWXZ_ID = ?", {read.id},
                               {{"FWXZ_DH", Sql::As::Text, read.code, now.code},
                                {"FWXZ_XZ", Sql::As::Text, read.name, now.name}})) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    // Saved and Unchanged both end here and commit.
    default: break;
    }
    tx.Commit();
    return SaveResult::Saved;
}

Sql::Update DeleteHouseNature(const HouseNature& read) {
    // Each field's read and now values are both the read ones: the row is deleted only while
    // stored as read.
    return Sql::DeleteAsRead("FWXZK", "FWXZ_ID = ?", {read.id},
                             {{"FWXZ_DH", Sql::As::Text, read.code, read.code}, {"FWXZ_XZ", Sql::As::Text, read.name, read.name}});
}

}
