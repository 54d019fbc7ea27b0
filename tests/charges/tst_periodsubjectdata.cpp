// Posting subjects per collection period without widgets: one row per item and
// nature on insert and on edit, the list of a category, and saves over another
// administrator's change (the item deleted meanwhile among them).
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "charges/PeriodSubjectData.h"

using namespace PeriodSubjectData;

namespace {
// Items 01 and 02 of 日常收费, 03 of 代收费; mappings of 01 (收当年, and one without a
// nature stored as null) and of 02 with a subject that 财务科目 lacks.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2203', '预收账款');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('02', '商铺物业费', '日常收费');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '住宅物业费', '日常收费');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('03', '水费', '代收费');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '旧名', '收当年', '6001');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '旧名', NULL, '2203');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('02', '商铺物业费', '收当年', '9999');\n"));
}

Mapping Make(const QString& item, const QString& nature, qint64 id = 0) {
    Mapping m;
    m.id = id;
    m.itemCode = item;
    m.itemName = QStringLiteral("名称");
    m.nature = nature;
    m.subjectCode = QStringLiteral("2203");
    return m;
}

qint64 IdOf(const TestDb& db, const QString& item, const QString& nature) {
    return db.Value("SELECT ID FROM 收款年月性质对应科目设置 WHERE 收费项目代号 = ? AND COALESCE(性质, '') = ?", {item, nature})
        .toLongLong();
}

// The mapping id as the grid lists it.
Mapping Listed(qint64 id) {
    for (const Mapping& m : LoadMappings(QStringLiteral("日常收费")))
        if (m.id == id) return m;
    return Mapping{id};
}

// The row id as "收费项目代号|收费项目名称|性质|对应科目代号|收当年", a Null as <null>.
QString StoredRow(const TestDb& db, qint64 id) {
    const QSqlRecord r =
        db.Rows("SELECT 收费项目代号, 收费项目名称, 性质, 对应科目代号, 收当年 FROM 收款年月性质对应科目设置 WHERE ID = ?", {id}).value(0);
    QStringList cells;
    for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
    return cells.join('|');
}
}

class TestPeriodSubjectData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void listsACategorysItemsAndItsMappingsWithExistingSubjects() {
        TestDb db;
        Fixture(db);
        const QList<Item> items = LoadItems(QStringLiteral("日常收费"));
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].code, QStringLiteral("01"));
        QCOMPARE(items[1].name, QStringLiteral("商铺物业费"));
        const QList<Mapping> mappings = LoadMappings(QStringLiteral("日常收费"));
        QCOMPARE(mappings.size(), 2);  // 02's subject is not in the chart
        QCOMPARE(mappings[0].itemName, QStringLiteral("住宅物业费"));
        QCOMPARE(mappings[0].subjectName, QStringLiteral("主营业务收入"));
        QCOMPARE(mappings[1].nature, QString());
        QVERIFY(LoadMappings(QStringLiteral("代收费")).isEmpty());
        QCOMPARE(SubjectName(QStringLiteral("2203")), std::optional<QString>(QStringLiteral("预收账款")));
        QVERIFY(!SubjectName(QStringLiteral("9999")));
    }

    void oneRowPerItemAndNatureOnInsert_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("nature");
        QTest::addColumn<int>("expected");
        QTest::newRow("same item and nature") << "01" << "收当年" << int(SaveResult::Duplicate);
        QTest::newRow("no nature meets a null one") << "01" << QString() << int(SaveResult::Duplicate);
        QTest::newRow("same item, other nature") << "01" << "预收明年" << int(SaveResult::Saved);
        QTest::newRow("other item, same nature") << "03" << "收当年" << int(SaveResult::Saved);
    }
    void oneRowPerItemAndNatureOnInsert() {
        QFETCH(QString, item);
        QFETCH(QString, nature);
        QFETCH(int, expected);
        TestDb db;
        Fixture(db);
        Mapping m = Make(item, nature);
        QCOMPARE(int(AddMapping(m)), expected);
        QCOMPARE(db.Count("收款年月性质对应科目设置"), expected == int(SaveResult::Saved) ? 4 : 3);
        if (expected == int(SaveResult::Saved)) {
            const QSqlRecord r = db.Rows("SELECT * FROM 收款年月性质对应科目设置 WHERE ID = ?", {m.id}).value(0);
            QCOMPARE(r.value("性质").toString(), nature);
            QVERIFY(!r.isNull("性质"));
            QCOMPARE(r.value("收费项目名称").toString(), QStringLiteral("名称"));
        }
    }

    void oneRowPerItemAndNatureOnEdit_data() {
        QTest::addColumn<QString>("nature");
        QTest::addColumn<int>("expected");
        QTest::newRow("its own pair again") << "收当年" << int(SaveResult::Saved);
        QTest::newRow("a free nature") << "收历年" << int(SaveResult::Saved);
        QTest::newRow("the pair of another row") << "" << int(SaveResult::Duplicate);
    }
    void oneRowPerItemAndNatureOnEdit() {
        QFETCH(QString, nature);
        QFETCH(int, expected);
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "01", "收当年");
        Mapping now = Make("01", nature, id);
        now.storedName = QStringLiteral("旧名");
        QCOMPARE(int(UpdateMapping(Listed(id), now)), expected);
        const QSqlRecord r = db.Rows("SELECT * FROM 收款年月性质对应科目设置 WHERE ID = ?", {id}).value(0);
        if (expected == int(SaveResult::Saved)) {
            QCOMPARE(r.value("性质").toString(), nature);
            QCOMPARE(r.value("对应科目代号").toString(), QStringLiteral("2203"));
            for (const char* c : {"收历年", "收当年", "预收当年", "预收明年"}) QCOMPARE(r.value(c).toInt(), 0);
        } else {
            QCOMPARE(r.value("对应科目代号").toString(), QStringLiteral("6001"));
        }
    }

    void editOrDeleteOfAVanishedRow() {
        TestDb db;
        Fixture(db);
        QCOMPARE(UpdateMapping(Make("03", "收当年", 999), Make("03", "收历年", 999)), SaveResult::NotFound);
        const qint64 id = IdOf(db, "01", "收当年");
        const Mapping read = Listed(id);
        QCOMPARE(DeleteMapping(read), Sql::Update::Saved);
        QCOMPARE(DeleteMapping(read), Sql::Update::Gone);
        QCOMPARE(db.Count("收款年月性质对应科目设置"), 2);
    }

    // 01 收当年 (subject 6001) as the grid read it; another administrator changes it or
    // its item, then the user's change is saved.
    void anEditOverAnothersChange_data() {
        QTest::addColumn<QString>("other");  // the other's statement
        QTest::addColumn<QString>("typed");  // the user's change: "nature" (to 收历年) or "subject" (to 2203)
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // the row after
        QTest::newRow("the subject changed by the other, the nature by the user: both kept")
            << "UPDATE 收款年月性质对应科目设置 SET 对应科目代号 = '6602' WHERE 性质 = '收当年'" << "nature" << int(SaveResult::Saved)
            << "01|旧名|收历年|6602|0";
        QTest::newRow("the subject changed by both: nothing written")
            << "UPDATE 收款年月性质对应科目设置 SET 对应科目代号 = '6602' WHERE 性质 = '收当年'" << "subject"
            << int(SaveResult::ChangedMeanwhile) << "01|旧名|收当年|6602|<null>";
        QTest::newRow("the pair 01 收历年 stored by the other, the nature changed to it: refused")
            << "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 性质, 对应科目代号) VALUES ('01', '收历年', '6001')" << "nature"
            << int(SaveResult::Duplicate) << "01|旧名|收当年|6001|<null>";
        QTest::newRow("the item deleted by the other: nothing written")
            << "DELETE FROM SetupSFXM WHERE DH = '01'" << "subject" << int(SaveResult::ItemGone) << "01|旧名|收当年|6001|<null>";
        QTest::newRow("the mapping deleted by the other: nothing written")
            << "DELETE FROM 收款年月性质对应科目设置 WHERE 性质 = '收当年'" << "subject" << int(SaveResult::NotFound) << "";
    }
    void anEditOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "01", "收当年");
        const Mapping read = Listed(id);
        OtherAdmin(db).Exec(other);
        Mapping now = read;
        if (typed == QStringLiteral("nature")) now.nature = QStringLiteral("收历年");
        if (typed == QStringLiteral("subject")) now.subjectCode = QStringLiteral("2203");
        QCOMPARE(int(UpdateMapping(read, now)), result);
        QCOMPARE(StoredRow(db, id), stored);
    }

    // Saved with nothing changed, a mapping writes nothing: not even the 0s of the four
    // nature columns.
    void anUnchangedMappingWritesNothing() {
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "01", "收当年");
        QCOMPARE(UpdateMapping(Listed(id), Listed(id)), SaveResult::Saved);
        QCOMPARE(StoredRow(db, id), QStringLiteral("01|旧名|收当年|6001|<null>"));
    }

    // A mapping added for an item another administrator deleted after the window read its
    // items: refused, nothing written.
    void anAddUnderAnItemGoneWritesNothing() {
        TestDb db;
        Fixture(db);
        OtherAdmin(db).Exec("DELETE FROM SetupSFXM WHERE DH = '02'");
        Mapping m = Make("02", "预收明年");
        QCOMPARE(AddMapping(m), SaveResult::ItemGone);
        QCOMPARE(db.Count("收款年月性质对应科目设置"), 3);
    }

    // A subject written (a new mapping's, or one the user changed) must be stored and in
    // use: one another ended or deleted refuses the save, nothing written; the subject
    // read, left as it is, is not asked about.
    void aSubjectWrittenIsInUse_data() {
        QTest::addColumn<QString>("other");  // another's statement before the save
        QTest::addColumn<QString>("code");   // the subject the update writes
        QTest::addColumn<int>("result");
        QTest::newRow("in use") << QString() << "2203" << int(SaveResult::Saved);
        QTest::newRow("ended by another") << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '2203'" << "2203"
                                          << int(SaveResult::SubjectGone);
        QTest::newRow("deleted by another") << "DELETE FROM 财务科目 WHERE 科目代号 = '2203'" << "2203"
                                            << int(SaveResult::SubjectGone);
        QTest::newRow("the subject read, ended by another, left as it is")
            << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '6001'" << "6001" << int(SaveResult::Saved);
    }
    void aSubjectWrittenIsInUse() {
        QFETCH(QString, other);
        QFETCH(QString, code);
        QFETCH(int, result);
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "01", "收当年");
        const Mapping read = Listed(id);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        Mapping now = read;
        now.subjectCode = code;
        now.nature = QStringLiteral("收历年");
        QCOMPARE(int(UpdateMapping(read, now)), result);
        QCOMPARE(StoredRow(db, id).section('|', 3, 3), result == int(SaveResult::Saved) ? code : read.subjectCode);
        Mapping added = Make("01", "预收当年");
        added.subjectCode = code;
        QCOMPARE(int(AddMapping(added)), other.isEmpty() ? int(SaveResult::Saved) : int(SaveResult::SubjectGone));
    }
};

QTEST_MAIN(TestPeriodSubjectData)
#include "tst_periodsubjectdata.moc"
