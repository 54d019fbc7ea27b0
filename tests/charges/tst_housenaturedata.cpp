// House natures without widgets: unique codes on insert and edit, writes by row key,
// and an edit saved over another administrator's change or deletion.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "charges/HouseNatureData.h"

using namespace HouseNatureData;

namespace {
// Looks up FWXZ_ID by code. The fixture's codes are unique; the one case that adds a second '2'
// calls this before the insert.
qint64 IdOf(const TestDb& db, const QString& code) {
    return db.Value("SELECT FWXZ_ID FROM FWXZK WHERE FWXZ_DH = ?", {code}).toLongLong();
}
// The same rows as the screen tests, inserted in the order 2, 10, A 1.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('2', '商铺');\n"
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('10', NULL);\n"
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('A 1', '车位');\n"));
}
}

class TestHouseNatureData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Text order puts "10" before "2" and "2" before "A 1". The NULL name reads as an empty
    // string.
    void loadsInTextOrder() {
        TestDb db;
        Fixture(db);
        const QList<HouseNature> all = LoadHouseNatures();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].code, QStringLiteral("10"));
        QVERIFY(all[0].name.isEmpty());
        QCOMPARE(all[1].code, QStringLiteral("2"));
        QCOMPARE(all[2].code, QStringLiteral("A 1"));
    }

    void addRefusesATakenCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << "2" << true;
        QTest::newRow("taken, with a blank") << "A 1" << true;
        QTest::newRow("free") << "3" << false;
        // An apostrophe in a code is stored as typed, not refused.
        QTest::newRow("free, apostrophe") << "3'" << false;
    }
    void addRefusesATakenCode() {
        QFETCH(QString, code);
        QFETCH(bool, taken);
        TestDb db;
        Fixture(db);
        // The id starts at 0. After a Saved add, the test loads by n.id, so AddHouseNature must
        // fill the id into n.
        HouseNature n{0, code, QStringLiteral("住宅")};
        QCOMPARE(AddHouseNature(n), taken ? SaveResult::CodeTaken : SaveResult::Saved);
        // A refused code leaves the three fixture rows; a saved one adds a fourth.
        QCOMPARE(db.Count("FWXZK"), taken ? 3 : 4);
        if (!taken) QCOMPARE(LoadHouseNature(n.id)->code, code);
    }

    void updateReachesOnlyItsOwnRow_data() {
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<int>("expected");
        QTest::newRow("own code kept") << "A 1" << int(SaveResult::Saved);
        QTest::newRow("code changed to a free one") << "B 2" << int(SaveResult::Saved);
        QTest::newRow("code of another row") << "2" << int(SaveResult::CodeTaken);
    }
    void updateReachesOnlyItsOwnRow() {
        QFETCH(QString, newCode);
        QFETCH(int, expected);
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "A 1");
        // UpdateHouseNature takes the row as it was read and the new values with the same id. The
        // int cast lets the data column hold the enum.
        QCOMPARE(int(UpdateHouseNature(*LoadHouseNature(id), {id, newCode, QStringLiteral("停车位")})), expected);
        const bool saved = expected == int(SaveResult::Saved);
        QCOMPARE(LoadHouseNature(id)->code, saved ? newCode : QStringLiteral("A 1"));
        QCOMPARE(LoadHouseNature(id)->name, saved ? QStringLiteral("停车位") : QStringLiteral("车位"));
        // Row '2' must be left untouched in every case, including the one where its code is
        // refused.
        QCOMPARE(db.Count("FWXZK", "FWXZ_DH = '2' AND FWXZ_XZ = '商铺'"), 1);
    }

    void writesToAVanishedRowReportIt() {
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "A 1");
        const HouseNature read = *LoadHouseNature(id);
        // A first delete returns Saved. A second delete with the same read copy finds no row and
        // returns Gone.
        QCOMPARE(DeleteHouseNature(read), Sql::Update::Saved);
        QCOMPARE(DeleteHouseNature(read), Sql::Update::Gone);
        // An update of the vanished row returns NotFound, and the count shows nothing was written
        // back.
        QCOMPARE(UpdateHouseNature(read, {id, QStringLiteral("A 1"), QStringLiteral("x")}), SaveResult::NotFound);
        QCOMPARE(db.Count("FWXZK"), 2);
    }

    // Nature 2 商铺 as the window read it; another administrator changes the table, then
    // the user's code and name are saved.
    void anEditOverAnothersChange_data() {
        QTest::addColumn<QString>("other");  // the other's statement
        QTest::addColumn<QString>("code");   // what the user saves
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("stored");  // code|name, by code
        // In the first case, the user keeps the name as read and changes only the code, so the
        // other's name 商业 survives. In the second, both sides changed the name, and the result is
        // ChangedMeanwhile with nothing written. The fourth case leaves two rows with code 2,
        // because keeping the code skips the uniqueness check.
        QTest::newRow("renamed by the other, the code changed: the other's name stays")
            << "UPDATE FWXZK SET FWXZ_XZ = '商业' WHERE FWXZ_DH = '2'" << "3" << "商铺" << int(SaveResult::Saved)
            << QStringList{"10|", "3|商业", "A 1|车位"};
        QTest::newRow("renamed by both: nothing written")
            << "UPDATE FWXZK SET FWXZ_XZ = '商业' WHERE FWXZ_DH = '2'" << "3" << "门面" << int(SaveResult::ChangedMeanwhile)
            << QStringList{"10|", "2|商业", "A 1|车位"};
        QTest::newRow("the code the user types taken meanwhile")
            << "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('3', '仓库')" << "3" << "商铺" << int(SaveResult::CodeTaken)
            << QStringList{"10|", "2|商铺", "3|仓库", "A 1|车位"};
        QTest::newRow("its own code taken meanwhile: a name change is no code change")
            << "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('2', '仓库')" << "2" << "门面" << int(SaveResult::Saved)
            << QStringList{"10|", "2|仓库", "2|门面", "A 1|车位"};
        QTest::newRow("deleted meanwhile") << "DELETE FROM FWXZK WHERE FWXZ_DH = '2'" << "2" << "门面"
                                           << int(SaveResult::NotFound) << QStringList{"10|", "A 1|车位"};
    }
    void anEditOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, result);
        QFETCH(QStringList, stored);
        TestDb db;
        Fixture(db);
        // The row is read before the other administrator acts, so UpdateHouseNature compares the
        // user's values with a stale copy.
        const HouseNature read = *LoadHouseNature(IdOf(db, "2"));
        OtherAdmin(db).Exec(other);
        QCOMPARE(int(UpdateHouseNature(read, {read.id, code, name})), result);
        QStringList after;
        // Ordering by code and then name keeps the expected list stable even when two rows share
        // code 2.
        for (const QSqlRecord& r : db.Rows("SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_DH, FWXZ_XZ"))
            after << r.value(0).toString() + "|" + r.value(1).toString();
        QCOMPARE(after, stored);
    }
};

QTEST_MAIN(TestHouseNatureData)
#include "tst_housenaturedata.moc"
