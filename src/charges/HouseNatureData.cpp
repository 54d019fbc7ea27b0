#include "charges/HouseNatureData.h"

#include "db/Sql.h"

namespace HouseNatureData {
namespace {
HouseNature Map(const Sql::Row& r) { return HouseNature{r.Long(0), r.Text(1), r.Text(2)}; }

bool CodeTaken(const QString& code, qint64 exceptId) {
    return Sql::Exists("SELECT 1 FROM FWXZK WHERE FWXZ_DH = ? AND FWXZ_ID <> ?", {code, exceptId});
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

SaveResult UpdateHouseNature(const HouseNature& n) {
    Sql::Transaction tx;
    if (CodeTaken(n.code, n.id)) return SaveResult::CodeTaken;
    if (Sql::Execute("UPDATE FWXZK SET FWXZ_DH = ?, FWXZ_XZ = ? WHERE FWXZ_ID = ?", {n.code, n.name, n.id}) == 0)
        return SaveResult::NotFound;
    tx.Commit();
    return SaveResult::Saved;
}

bool DeleteHouseNature(qint64 id) { return Sql::Execute("DELETE FROM FWXZK WHERE FWXZ_ID = ?", {id}) > 0; }

}
