// Contract route numbering and writes without widgets, also while another
// administrator changes the same routes.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "contracts/ContractRouteData.h"
#include "db/DbError.h"
#include "db/Sql.h"

using namespace ContractRouteData;

namespace {
// The fixed day handed to every write as today, so stamped columns can be compared with its text;
// restoration later passes the day after it to show that the stamp follows the day passed in.
const QDate kToday(2026, 3, 9);

// The contract types T7 and T8, and routes given as "number:serial" (a trailing "!"
// marks a terminated route), all of type T7 unless the number starts with another
// type's code and a dash.
void Routes(const TestDb& db, const QStringList& routes) {
    // Both contract types are stored even when the list is empty, since adding a route needs its
    // type to exist (a deleted type gives TypeGone).
    db.Script("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T7', '采购', '付款合同');\n"
              "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T8', '销售', '收款合同');\n");
    for (const QString& entry : routes) {
        // Parsing "T7-0002:2!" gives ended true, number "T7-0002" and serial 2 once the "!" is
        // removed; "特批:0" gives a typed number with serial 0 under T7.
        const bool ended = entry.endsWith('!');
        const QString number = entry.section(':', 0, 0);
        const int serial = entry.section(':', 1, 1).remove('!').toInt();
        const QString type = number.startsWith("T8-") ? "T8" : "T7";
        // Every seeded route is named 旧路径 with both flags 0 and operator OLD, so later checks can
        // tell which columns a call actually wrote.
        db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH, 终止日期, 修改人) "
                "VALUES (?, '旧路径', ?, 0, 0, ?, ?, 'OLD')",
                {number, type, serial, ended ? QVariant("2025-12-01") : QVariant()});
    }
}

// QList::value(0) yields an empty record when no row has that ID, so a missing route reads as
// nulls rather than failing.
QSqlRecord Row(const TestDb& db, qint64 id) {
    return db.Rows("SELECT 路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 主管, LSH, 开始日期, 修改日期, 修改人, 终止日期, "
                   "对应行政文件编号, 对应行政文件名称 FROM 合同会签路径设置 WHERE ID = ?", {id}).value(0);
}
}

class TstContractRouteData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // The result is kept as an int so the enum can travel through the data table; serial is 0
    // wherever the number is typed.
    void numbering_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<bool>("generate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");   // AddResult
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("serial");
        const int added = int(AddResult::Added);
        QTest::newRow("first route") << QStringList{} << true << "" << "会签" << added << "T7-0001" << 1;
        QTest::newRow("next route") << QStringList{"T7-0001:1"} << true << "" << "会签" << added << "T7-0002" << 2;
        // The generated serial after the highest LSH (3) would be 4, but the typed T7-0004 (serial
        // 0) already holds that number, so the route gets T7-0005 with serial 5.
        QTest::newRow("typed number in the way") << QStringList{"T7-0001:1", "T7-0002:2", "T7-0003:3", "T7-0004:0"} << true << "" << "会签"
                                                 << added << "T7-0005" << 5;
        QTest::newRow("terminated serial kept") << QStringList{"T7-0001:1", "T7-0002:2!"} << true << "" << "会签" << added << "T7-0003" << 3;
        QTest::newRow("typed does not move the serial") << QStringList{"T7-0001:1", "特批:0"} << true << "" << "会签" << added << "T7-0002" << 2;
        QTest::newRow("other type's serials ignored") << QStringList{"T8-0009:9"} << true << "" << "会签" << added << "T7-0001" << 1;
        // Serial 10000 yields T7-10000, so four digits are a minimum width, not a fixed one.
        QTest::newRow("five digits") << QStringList{"T7-9999:9999"} << true << "" << "会签" << added << "T7-10000" << 10000;
        QTest::newRow("typed number") << QStringList{"T7-0001:1"} << false << "T7-特批" << "会签" << added << "T7-特批" << 0;
        QTest::newRow("typed number with a quote") << QStringList{} << false << "O'K" << "会签" << added << "O'K" << 0;
        QTest::newRow("generated, blank name") << QStringList{} << true << "" << "  " << int(AddResult::NameBlank) << "" << 0;
        QTest::newRow("typed blank number") << QStringList{} << false << "  " << "会签" << int(AddResult::NumberBlank) << "" << 0;
        QTest::newRow("typed number taken") << QStringList{"T8-0001:1"} << false << "T8-0001" << "会签" << int(AddResult::NumberTaken) << "" << 0;
        // With the number taken and the name empty at once, the number is reported, so it is
        // checked before the name.
        QTest::newRow("taken before blank name") << QStringList{"X1:0"} << false << "X1" << "" << int(AddResult::NumberTaken) << "" << 0;
        QTest::newRow("typed, blank name") << QStringList{} << false << "X1" << "" << int(AddResult::NameBlank) << "" << 0;
    }
    void numbering() {
        QFETCH(QStringList, existing);
        QFETCH(bool, generate);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(int, result);
        QFETCH(QString, number);
        QFETCH(int, serial);
        TestDb db;
        Routes(db, existing);
        // The note keeps its surrounding spaces to show that AddRoute stores it untrimmed.
        const Added a = AddRoute({.typeCode = "T7", .generate = generate, .number = typed, .name = name, .note = " 说明 ",
                                  .single = true, .supervisor = false},
                                 "8001", kToday);
        QCOMPARE(int(a.result), result);
        // A refused add returns ID 0 and stores no row.
        if (a.result != AddResult::Added) {
            QCOMPARE(a.id, 0);
            QCOMPARE(db.Count("合同会签路径设置"), existing.size());
            return;
        }
        QCOMPARE(a.number, number);
        const QSqlRecord r = Row(db, a.id);
        QCOMPARE(r.value("路径编号").toString(), number);
        QCOMPARE(r.value("LSH").toInt(), serial);
        QCOMPARE(r.value("合同类型编号").toString(), QStringLiteral("T7"));
        QCOMPARE(r.value("路径名称").toString(), name);
        QCOMPARE(r.value("路径说明").toString(), QStringLiteral(" 说明 "));
        QCOMPARE(r.value("单级流转").toInt(), 1);
        QCOMPARE(r.value("主管").toInt(), 0);
        // Only the first ten characters are compared, because the stored value may carry a time
        // part.
        QCOMPARE(r.value("开始日期").toString().left(10), QStringLiteral("2026-03-09"));
        QCOMPARE(r.value("修改日期").toString().left(10), QStringLiteral("2026-03-09"));
        QCOMPARE(r.value("修改人").toString(), QStringLiteral("8001"));
        QVERIFY(r.value("终止日期").isNull());
    }

    // A blank note is stored as an empty text by the insert and as null by a change.
    void blankNote() {
        TestDb db;
        Routes(db, {});
        // The insert stores an empty note as empty text; the change below passes a note of blanks,
        // which is stored as null, trims the name and sets 主管 from the last flag.
        const Added a = AddRoute({.typeCode = "T7", .generate = true, .name = "会签", .note = ""}, "8001", kToday);
        QVERIFY(!Row(db, a.id).value("路径说明").isNull());
        QCOMPARE(ChangeRoute(LoadRoutes("T7", false).value(0), " 新名 ", "   ", false, true), ChangeResult::Changed);
        const QSqlRecord r = Row(db, a.id);
        QVERIFY(r.value("路径说明").isNull());
        QCOMPARE(r.value("路径名称").toString(), QStringLiteral("新名"));
        QCOMPARE(r.value("主管").toInt(), 1);
    }

    // A change writes name, note and flags and leaves the stamp; termination and
    // restoration stamp date and operator; a vanished route is said to be gone.
    void changeTerminateRestore() {
        TestDb db;
        Routes(db, {"T7-0001:1"});
        const qint64 id = db.Value("SELECT ID FROM 合同会签路径设置").toLongLong();
        Route read = LoadRoutes("T7", true).value(0);
        // A blank name is refused before anything is written, so the stored name is still the
        // seeded one.
        QCOMPARE(ChangeRoute(read, "  ", "x", true, true), ChangeResult::NameBlank);
        QCOMPARE(Row(db, id).value("路径名称").toString(), QStringLiteral("旧路径"));
        // A change leaves 修改人 as OLD and 修改日期 null: only termination and restoration stamp.
        QCOMPARE(ChangeRoute(read, "新名", " 说明", true, false), ChangeResult::Changed);
        QSqlRecord r = Row(db, id);
        QCOMPARE(r.value("路径说明").toString(), QStringLiteral(" 说明"));
        QCOMPARE(r.value("单级流转").toInt(), 1);
        QCOMPARE(r.value("修改人").toString(), QStringLiteral("OLD"));
        QVERIFY(r.value("修改日期").isNull());

        // The route is read again first, because writes compare against what was read, and the
        // earlier read still carries the old name.
        read = LoadRoutes("T7", true).value(0);
        QCOMPARE(TerminateRoute(read, "8002", kToday), Sql::Update::Saved);
        r = Row(db, id);
        QCOMPARE(r.value("终止日期").toString().left(10), QStringLiteral("2026-03-09"));
        QCOMPARE(r.value("修改日期").toString().left(10), QStringLiteral("2026-03-09"));
        QCOMPARE(r.value("修改人").toString(), QStringLiteral("8002"));
        // With false, terminated routes are left out; with true they are listed and flagged.
        QCOMPARE(LoadRoutes("T7", false).size(), 0);
        QCOMPARE(LoadRoutes("T7", true).value(0).terminated, true);

        read = LoadRoutes("T7", true).value(0);
        // The end day read back is the day termination was given.
        QCOMPARE(read.ended, kToday);
        QCOMPARE(RestoreRoute(read, "8003", kToday.addDays(1)), Sql::Update::Saved);
        r = Row(db, id);
        QVERIFY(r.value("终止日期").isNull());
        QCOMPARE(r.value("修改日期").toString().left(10), QStringLiteral("2026-03-10"));
        QCOMPARE(r.value("修改人").toString(), QStringLiteral("8003"));

        // With every row deleted, each write made from the stale read reports the route as gone,
        // including the forms without a day and a link with no earlier document.
        db.Exec("DELETE FROM 合同会签路径设置");
        QCOMPARE(ChangeRoute(read, "名", "", false, false), ChangeResult::Gone);
        QCOMPARE(TerminateRoute(read, "8001"), Sql::Update::Gone);
        QCOMPARE(RestoreRoute(read, "8001"), Sql::Update::Gone);
        QCOMPARE(LinkDocument(id, std::nullopt, {}), Link::RouteGone);
    }

    // The sheet read route T7-0001 (active, note 旧说明, linked to K1 of the kinds K1 发文 and
    // K2 收文); another changes
    // it meanwhile; the user's change goes only over what the sheet showed.
    void writesOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("action");
        // One int column holds three enums; which one applies depends on the action.
        QTest::addColumn<int>("outcome");  // ChangeResult for a change, Sql::Update for an end, Link for a link
        QTest::addColumn<QString>("stored");  // 路径名称|路径说明|单级流转|终止日期|修改人|对应行政文件编号
        const int changed = int(ChangeResult::Changed), refused = int(ChangeResult::ChangedMeanwhile);
        QTest::newRow("rename: another's note and flag kept")
            << "UPDATE 合同会签路径设置 SET 路径说明 = '他的说明', 单级流转 = 1" << "rename" << changed << "新名|他的说明|1|-|OLD|K1";
        QTest::newRow("rename over another's name: refused")
            << "UPDATE 合同会签路径设置 SET 路径名称 = '他名'" << "rename" << refused << "他名|旧说明|0|-|OLD|K1";
        QTest::newRow("rename a route another deleted") << "DELETE FROM 合同会签路径设置" << "rename" << int(ChangeResult::Gone) << "";
        QTest::newRow("terminate: another's link kept")
            << "UPDATE 合同会签路径设置 SET 对应行政文件编号 = 'K3'" << "terminate" << int(Sql::Update::Saved) << "旧路径|旧说明|0|2026-03-09|8001|K3";
        // An end acts on the route as the sheet shows it: renamed or given another note or
        // flag by another, it is refused.
        QTest::newRow("terminate a route another renamed: refused")
            << "UPDATE 合同会签路径设置 SET 路径名称 = '他名'" << "terminate" << int(Sql::Update::ChangedMeanwhile) << "他名|旧说明|0|-|OLD|K1";
        QTest::newRow("terminate a route another made single-level: refused")
            << "UPDATE 合同会签路径设置 SET 单级流转 = 1" << "terminate" << int(Sql::Update::ChangedMeanwhile) << "旧路径|旧说明|1|-|OLD|K1";
        // Termination is refused on a route another already ended, and the other's date and
        // operator stay.
        QTest::newRow("terminate a route another terminated: its date kept")
            << "UPDATE 合同会签路径设置 SET 终止日期 = '2026-02-01', 修改人 = '8009'" << "terminate" << int(Sql::Update::ChangedMeanwhile)
            << "旧路径|旧说明|0|2026-02-01|8009|K1";
        QTest::newRow("link over another's link: refused")
            << "UPDATE 合同会签路径设置 SET 对应行政文件编号 = 'K3', 对应行政文件名称 = '会议'" << "link" << int(Link::ChangedMeanwhile)
            << "旧路径|旧说明|0|-|OLD|K3";
        // A link compares only the link read earlier, so another's rename neither blocks it nor is
        // overwritten.
        QTest::newRow("link: another's name kept")
            << "UPDATE 合同会签路径设置 SET 路径名称 = '他名'" << "link" << int(Link::Saved) << "他名|旧说明|0|-|OLD|K2";
        // The kind picked must still be in use.
        QTest::newRow("link a kind another withdrew: refused")
            << "UPDATE XZ文件名称 SET 撤消日期 = '2026-01-01' WHERE 文件编号 = 'K2'" << "link" << int(Link::KindGone) << "旧路径|旧说明|0|-|OLD|K1";
        QTest::newRow("link a kind another deleted: refused")
            << "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K2'" << "link" << int(Link::KindGone) << "旧路径|旧说明|0|-|OLD|K1";
    }
    void writesOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, action);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Routes(db, {"T7-0001:1"});
        db.Script("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
                  "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K1', '发文', '01');\n"
                  "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K2', '收文', '01');\n");
        // The note and link are set after seeding so the snapshot below shows them.
        db.Exec("UPDATE 合同会签路径设置 SET 路径说明 = '旧说明', 对应行政文件编号 = 'K1', 对应行政文件名称 = '发文'");
        // Both the route and its link are read before the other administrator acts; the writes are
        // then checked against these snapshots.
        const Route read = LoadRoutes("T7", true).value(0);
        const std::optional<DocumentKind> linked = RouteDocument("T7-0001");
        OtherAdmin(db).Exec(other);
        int got = -1;
        // The rename passes the read note and flags unchanged, so only the name differs from what
        // was read.
        if (action == "rename") got = int(ChangeRoute(read, "新名", read.note, read.single, read.supervisor));
        else if (action == "terminate") got = int(TerminateRoute(read, "8001", kToday));
        else got = int(LinkDocument(read.id, linked, {"K2", "收文"}));
        QCOMPARE(got, outcome);
        QStringList f;
        const QSqlRecord r = db.Rows("SELECT 路径名称, 路径说明, 单级流转, 终止日期, 修改人, 对应行政文件编号 FROM 合同会签路径设置").value(0);
        // Nulls become "-" and other values are cut to ten characters, dropping any time part of
        // the dates.
        for (int i = 0; i < r.count(); ++i) f << (r.isNull(i) ? "-" : r.value(i).toString().left(10));
        QCOMPARE(f.join('|'), stored);
    }

    // A route is added only under a contract type still stored.
    void aRouteUnderATypeAnotherDeletedIsNotStored() {
        TestDb db;
        Routes(db, {});
        // Once the type is gone, both generated and typed numbers are refused with TypeGone and
        // nothing is stored.
        OtherAdmin(db).Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = 'T7'");
        QCOMPARE(AddRoute({.typeCode = "T7", .generate = true, .name = "会签"}, "8001", kToday).result, AddResult::TypeGone);
        QCOMPARE(AddRoute({.typeCode = "T7", .generate = false, .number = "特批", .name = "会签"}, "8001", kToday).result,
                 AddResult::TypeGone);
        QCOMPARE(db.Count("合同会签路径设置"), 0);
    }

    // The database refuses a second route with one number, so a number taken between
    // the check and the insert fails instead of making a duplicate.
    void numberIsUnique() {
        TestDb db;
        Routes(db, {"T7-0001:1"});
        // The same number under another type is still refused, so uniqueness covers the number
        // alone.
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::Execute("INSERT INTO 合同会签路径设置 (路径编号, 合同类型编号) VALUES ('T7-0001', 'T8')"));
        // A failing insert leaves no half-made route behind.
        db.Exec("CREATE TRIGGER t BEFORE INSERT ON 合同会签路径设置 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, AddRoute({.typeCode = "T7", .generate = true, .name = "会签"}, "8001", kToday));
        QCOMPARE(db.Count("合同会签路径设置"), 1);
    }

    // Kinds not withdrawn, of any type, by code; a kind of a missing type is left out.
    // The link stores code and name, or nulls.
    void documents() {
        TestDb db;
        db.Script("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
                  "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('02', '通知');\n"
                  "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K2', '会议通知', '02');\n"
                  "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K1', '发文 正式', '01');\n"
                  "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 撤消日期) VALUES ('K0', '旧文', '01', '2025-01-01');\n"
                  "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('K3', '孤文', '99');\n");
        QStringList kinds;
        // K1 comes before K2 although it was inserted later, K0 is left out as withdrawn and K3 as
        // belonging to type 99, which is not stored.
        for (const DocumentKind& k : LoadDocumentKinds()) kinds << k.code + "|" + k.name;
        QCOMPARE(kinds, (QStringList{"K1|发文 正式", "K2|会议通知"}));

        Routes(db, {"T7-0001:1"});
        const qint64 id = db.Value("SELECT ID FROM 合同会签路径设置").toLongLong();
        // No link and an unknown route number both give an empty optional.
        QVERIFY(!RouteDocument("T7-0001"));
        QVERIFY(!RouteDocument("T7-9999"));
        // A withdrawn kind is refused even with no earlier link to compare against.
        QCOMPARE(LinkDocument(id, std::nullopt, {"K0", "旧文"}), Link::KindGone);
        QCOMPARE(LinkDocument(id, std::nullopt, {"K1", "发文 正式"}), Link::Saved);
        QCOMPARE(RouteDocument("T7-0001")->name, QStringLiteral("发文 正式"));
        QCOMPARE(LoadRoutes("T7", false).value(0).hasDocument, true);
        // Passing the current link as the earlier one together with an empty kind clears both link
        // columns to null.
        QCOMPARE(LinkDocument(id, RouteDocument("T7-0001"), {}), Link::Saved);
        QVERIFY(Row(db, id).value("对应行政文件编号").isNull());
        QVERIFY(Row(db, id).value("对应行政文件名称").isNull());
        // After clearing, the route reports no document again.
        QVERIFY(!RouteDocument("T7-0001"));
    }
};

QTEST_MAIN(TstContractRouteData)
#include "tst_contractroutedata.moc"
