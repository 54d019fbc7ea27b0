// House natures without widgets: unique codes on insert and edit, and writes by row key.
#include "TestSupport.h"

#include "charges/HouseNatureData.h"

using namespace HouseNatureData;

namespace {
qint64 IdOf(const TestDb& db, const QString& code) {
    return db.Value("SELECT FWXZ_ID FROM FWXZK WHERE FWXZ_DH = ?", {code}).toLongLong();
}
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
        QTest::newRow("free, apostrophe") << "3'" << false;
    }
    void addRefusesATakenCode() {
        QFETCH(QString, code);
        QFETCH(bool, taken);
        TestDb db;
        Fixture(db);
        HouseNature n{0, code, QStringLiteral("住宅")};
        QCOMPARE(AddHouseNature(n), taken ? SaveResult::CodeTaken : SaveResult::Saved);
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
        QCOMPARE(int(UpdateHouseNature({id, newCode, QStringLiteral("停车位")})), expected);
        const bool saved = expected == int(SaveResult::Saved);
        QCOMPARE(LoadHouseNature(id)->code, saved ? newCode : QStringLiteral("A 1"));
        QCOMPARE(LoadHouseNature(id)->name, saved ? QStringLiteral("停车位") : QStringLiteral("车位"));
        QCOMPARE(db.Count("FWXZK", "FWXZ_DH = '2' AND FWXZ_XZ = '商铺'"), 1);
    }

    void writesToAVanishedRowReportIt() {
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "A 1");
        QVERIFY(DeleteHouseNature(id));
        QVERIFY(!DeleteHouseNature(id));
        QCOMPARE(UpdateHouseNature({id, QStringLiteral("A 1"), QStringLiteral("x")}), SaveResult::NotFound);
        QCOMPARE(db.Count("FWXZK"), 2);
    }
};

QTEST_MAIN(TestHouseNatureData)
#include "tst_housenaturedata.moc"
