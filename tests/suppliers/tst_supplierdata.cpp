// Supplier data without widgets: typed dates, the active / terminated rule of the
// list, and saving categories with their codes carried to the suppliers.
#include "TestSupport.h"

#include "db/Sql.h"
#include "suppliers/SupplierData.h"

#include <QLocale>

using namespace SupplierData;

namespace {
QString Day(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }
}

class TestSupplierData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void parseDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << "2009-01-01" << QDate(2009, 1, 1);
        QTest::newRow("one-digit month and day") << "2009-1-1" << QDate(2009, 1, 1);
        QTest::newRow("slashes") << "2009/1/2" << QDate(2009, 1, 2);
        QTest::newRow("blanks around") << "  2010-12-31 " << QDate(2010, 12, 31);
        QTest::newRow("locale short date") << QLocale().toString(QDate(2011, 3, 4), QLocale::ShortFormat) << QDate(2011, 3, 4);
        QTest::newRow("no such day") << "2009-02-30" << QDate();
        QTest::newRow("no such month") << "2009-13-01" << QDate();
        QTest::newRow("two-digit year") << "09-1-1" << QDate();
        QTest::newRow("words") << "明天" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QCOMPARE(ParseDate(typed), date);
    }

    void terminated_data() {
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<bool>("terminated");
        QTest::newRow("yesterday") << QVariant(Day(-1)) << true;
        QTest::newRow("today") << QVariant(Day(0)) << true;
        QTest::newRow("tomorrow") << QVariant(Day(1)) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    // The list query and the test on a listed end date agree, for both filter states.
    void terminated() {
        QFETCH(QVariant, end);
        QFETCH(bool, terminated);
        TestDb db;
        db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期, 结束日期) VALUES ('S1', '甲', '2020-01-01', ?)",
                {end.isValid() ? end : Sql::NullText()});
        const QString today = Today();
        QCOMPARE(IsTerminated(end.toString(), today), terminated);
        QCOMPARE(LoadSuppliers(true, today).size(), terminated ? 1 : 0);
        QCOMPARE(LoadSuppliers(false, today).size(), terminated ? 0 : 1);
    }

    // A listed end date typed by hand elsewhere in another form still counts by its date.
    void terminatedReadsTheDateNotTheText() {
        const QString today = Day(0);
        QVERIFY(IsTerminated(QDate::currentDate().toString(QStringLiteral("yyyy/M/d")), today));
        QVERIFY(!IsTerminated(QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy/M/d")), today));
    }

    void supplierRoundTrip() {
        TestDb db;
        db.Exec("INSERT INTO 供方类别 (供方类别编号, 类别名称) VALUES ('01', '办公用品')");
        const qint64 id = InsertSupplier({"O'Neil", "奥尼尔", "01", "2009-01-01", "", ""});
        QVERIFY(CodeTaken("O'Neil"));
        QVERIFY(!CodeTaken("O"));
        const QList<Supplier> listed = LoadSuppliers(false, Today());
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].id, id);
        QCOMPARE(listed[0].code, QStringLiteral("O'Neil"));
        QCOMPARE(listed[0].categoryName, QStringLiteral("办公用品"));
        QVERIFY(db.Value("SELECT 结束日期 FROM 供方信息").isNull());
        QVERIFY(db.Value("SELECT 备注 FROM 供方信息").isNull());

        UpdateSupplier(id, {"ignored", "新名", "", "2010-02-03", "2030-01-01", "备注"});
        const auto row = db.Rows("SELECT 供应商编号, 供应商名称, 类别, 开始日期, 结束日期, 备注 FROM 供方信息").first();
        QCOMPARE(row.value(0).toString(), QStringLiteral("O'Neil"));  // the code is never rewritten
        QCOMPARE(row.value(1).toString(), QStringLiteral("新名"));
        QVERIFY(row.value(2).isNull());
        QCOMPARE(row.value(4).toString(), QStringLiteral("2030-01-01"));

        TerminateSupplier(id, Today());
        QCOMPARE(LoadSuppliers(true, Today()).size(), 1);
        db.Exec("DELETE FROM 供方信息");
        QVERIFY_THROWS_EXCEPTION(DbError, UpdateSupplier(id, {"", "x", "", "2010-01-01", "", ""}));
        QVERIFY_THROWS_EXCEPTION(DbError, TerminateSupplier(id, Today()));
    }

    // Edited and new categories are written together; a changed code moves its
    // suppliers with it (also when two categories swap codes); a code that would be
    // held twice writes nothing at all.
    void saveCategories() {
        TestDb db;
        db.Script("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('01', '办公用品', 1, 0);\n"
                  "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('02', '工程维修', 0, 1);\n"
                  "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('03', '保洁', 0, 1);\n"
                  "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S1', '甲', '01', '2020-01-01');\n"
                  "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S2', '乙', '02', '2020-01-01');\n"
                  "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S3', '丙', NULL, '2020-01-01');\n");
        QList<Category> loaded = LoadCategories();
        QCOMPARE(loaded.size(), 3);
        QVERIFY(loaded[0].goods && !loaded[0].service);

        // 01 and 02 swap codes, a new category with a quote in its code is added.
        loaded[0].code = "02";
        loaded[1].code = "01";
        const CategorySave saved = SaveCategories({loaded[0], loaded[1], Category{0, "0'4", "新类", true, true}});
        QCOMPARE(saved.outcome, CategorySave::Saved);
        QCOMPARE(saved.ids.size(), 3);
        QVERIFY(saved.ids[2] > 0);
        QCOMPARE(db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S1'").toString(), QStringLiteral("02"));
        QCOMPARE(db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S2'").toString(), QStringLiteral("01"));
        QVERIFY(db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S3'").isNull());
        QCOMPARE(db.Value("SELECT 类别名称 FROM 供方类别 WHERE 供方类别编号 = ?", {"0'4"}).toString(), QStringLiteral("新类"));

        // 03 takes 01's code: refused, nothing of the batch stays.
        loaded = LoadCategories();
        Category renamed = loaded[3];  // 03 保洁 (ordered by code: 0'4, 01, 02, 03)
        QCOMPARE(renamed.name, QStringLiteral("保洁"));
        Category other = loaded[1];
        other.name = "改名";
        renamed.code = "01";
        const CategorySave refused = SaveCategories({other, renamed});
        QCOMPARE(refused.outcome, CategorySave::CodeTaken);
        QCOMPARE(refused.index, 1);
        QCOMPARE(db.Count("供方类别", "类别名称 = '改名'"), 0);
        QCOMPARE(db.Count("供方类别", "供方类别编号 = '03'"), 1);

        db.Exec("DELETE FROM 供方类别 WHERE 供方类别编号 = '03'");
        QCOMPARE(SaveCategories({renamed}).outcome, CategorySave::NotFound);
    }
};

QTEST_MAIN(TestSupplierData)
#include "tst_supplierdata.moc"
