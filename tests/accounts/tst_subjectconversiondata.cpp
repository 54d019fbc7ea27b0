// The conversion-list data functions: one row per invoice-subject code, edits and
// deletes that find no row say so, every write carries the audit stamp.
#include "TestSupport.h"

#include "accounts/SubjectConversionData.h"
#include "common/Session.h"

using namespace SubjectConversionData;

namespace {
// Flattens the whole table into one string: each row's six columns joined by "|", rows joined by
// "," in text order of 发票科目代号, so "10" sorts before "9"; an empty table gives an empty string.
QString Rows(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注, CzyDH FROM 票据科目转换"
                                       " ORDER BY 发票科目代号"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toString(), r.value(5).toString()}.join("|");
    return out.join(",");
}
}

class TestSubjectConversionData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void writes() {
        TestDb db;
        // The accounting subjects named by the conversions are stored in 财务科目 first.
        for (const char* subject : {"660201", "660203", "6602"})
            db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, '科目')", {QString::fromUtf8(subject)});
        // The writes stamp CurrentUserNo into CzyDH; 8001 here and 8002 before the update show
        // which write last touched each row.
        CurrentUserNo = "8001";
        // The quote and the inner space are stored verbatim.
        QCOMPARE(AddConversion({"10", "办公'用品", "660201", "办公 费", ""}), SaveResult::Saved);
        QCOMPARE(AddConversion({"9", "餐饮", "660203", "招待费", "备"}), SaveResult::Saved);
        // A second row for code "10" is refused with CodeTaken, and the table keeps its two rows.
        QCOMPARE(AddConversion({"10", "重复", "6602", "管理费用", ""}), SaveResult::CodeTaken);
        QCOMPARE(Rows(db), QString("10|办公'用品|660201|办公 费||8001,9|餐饮|660203|招待费|备|8001"));
        // Updatedate is stored as yyyy/MM/dd hh:mm:ss text.
        QVERIFY(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                    .match(db.Value("SELECT Updatedate FROM 票据科目转换 WHERE 发票科目代号 = '9'").toString())
                    .hasMatch());
        QStringList codes;
        // LoadConversions lists "9" before "10", unlike the text order Rows uses.
        for (const Conversion& c : LoadConversions()) codes << c.code + " " + c.name;
        QCOMPARE(codes, (QStringList{"9 餐饮", "10 办公'用品"}));

        CurrentUserNo = "8002";
        QCOMPARE(UpdateConversion(*LoadConversion("9"), {"9", "餐饮服务", "6602", "管理费用", "改"}), SaveResult::Saved);
        // An update whose code has no row reports NotFound and changes nothing.
        QCOMPARE(UpdateConversion({"11", "", "", "", ""}, {"11", "无", "6602", "管理费用", ""}), SaveResult::NotFound);
        QCOMPARE(Rows(db), QString("10|办公'用品|660201|办公 费||8001,9|餐饮服务|6602|管理费用|改|8002"));
        const auto c = LoadConversion("9");
        QVERIFY(c);
        QCOMPARE(c->remark, QString("改"));
        QVERIFY(!LoadConversion("11"));

        const Conversion ten = *LoadConversion("10");
        QVERIFY(DeleteConversion(ten));
        // Deleting the same read row again finds nothing and returns false.
        QVERIFY(!DeleteConversion(ten));
        QCOMPARE(Rows(db), QString("9|餐饮服务|6602|管理费用|改|8002"));
    }

    // A delete acts on the row read: one another changed, or deleted and stored anew under
    // the same code, stays.
    void deleteLeavesARowNotAsRead_data() {
        // meanwhile is SQL run between reading the row and deleting it; deleted is whether the
        // delete should remove it.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("as read") << "" << true;
        // A remark read with LF and stored meanwhile with CR LF still counts as the row as read.
        QTest::newRow("remark stored with CR LF") << "UPDATE 票据科目转换 SET 备注 = '甲' || char(13) || char(10) || '乙'" << true;
        QTest::newRow("another's row of the code")
            << "DELETE FROM 票据科目转换;\nINSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号) VALUES ('9', '新', '6601')" << false;
        QTest::newRow("subject changed") << "UPDATE 票据科目转换 SET 会计科目代号 = '6601'" << false;
        QTest::newRow("gone") << "DELETE FROM 票据科目转换" << false;
    }
    void deleteLeavesARowNotAsRead() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, deleted);
        TestDb db;
        db.Script("INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注)"
                  " VALUES ('9', '餐饮', '6602', '管理费用', '甲' || char(10) || '乙')");
        const Conversion read = *LoadConversion("9");
        if (!meanwhile.isEmpty()) db.Script(meanwhile);
        // Counted after the meanwhile script, so a refused delete must leave the count unchanged.
        const int before = db.Count("票据科目转换");
        QCOMPARE(DeleteConversion(read), deleted);
        QCOMPARE(db.Count("票据科目转换"), deleted ? 0 : before);
    }
};

QTEST_MAIN(TestSubjectConversionData)
#include "tst_subjectconversiondata.moc"
