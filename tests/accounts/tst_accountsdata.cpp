// The chart-of-accounts data functions: the category write and the subject link succeed
// or fail together; deletes and edits report rows that are not there.
#include "AccountsFixture.h"

#include "accounts/AccountsData.h"
#include "common/Settings.h"
#include "db/Connection.h"
#include "db/Dialect.h"

using namespace AccountsData;

class TestAccountsData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void saveCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("categories");  // 类别=税额科目 by ID afterwards
        QTest::addColumn<QString>("linked");      // 费用类别 of 6602 afterwards
        QTest::newRow("tax subject only") << "办公费" << false << "" << int(CategorySave::Saved) << "办公费=2221,差旅费=" << "差旅费";
        QTest::newRow("tax subject and link") << "办公费" << false << "6602" << int(CategorySave::Saved) << "办公费=2221,差旅费="
                                              << "办公费";
        QTest::newRow("link to a vanished subject writes nothing")
            << "办公费" << false << "9999" << int(CategorySave::SubjectMissing) << "办公费=100201,差旅费=" << "差旅费";
        QTest::newRow("category renamed elsewhere") << "杂费" << false << "6602" << int(CategorySave::CategoryMissing)
                                                    << "办公费=100201,差旅费=" << "差旅费";
        QTest::newRow("new category linked") << "会议费" << true << "6602" << int(CategorySave::Saved)
                                             << "办公费=100201,差旅费=,会议费=2221" << "会议费";
        QTest::newRow("new category, vanished subject: no category either")
            << "会议费" << true << "9999" << int(CategorySave::SubjectMissing) << "办公费=100201,差旅费=" << "差旅费";
        QTest::newRow("new category under a taken name") << "差旅费" << true << "6602" << int(CategorySave::NameTaken)
                                                         << "办公费=100201,差旅费=" << "差旅费";
    }
    void saveCategory() {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(QString, link);
        TestDb db;
        AccountsFixture::Subjects("2221 100201 6602");
        AccountsFixture::Category("办公费", "100201");
        AccountsFixture::Category("差旅费", "");
        AccountsFixture::SetCategory("6602", "差旅费");
        QTEST(int(SaveCategory(name, "2221", create, link)), "result");
        QStringList categories;
        for (const auto& r : db.Rows("SELECT 类别, 税额科目 FROM 科目类别 ORDER BY ID"))
            categories << r.value(0).toString() + "=" + r.value(1).toString();
        QTEST(categories.join(","), "categories");
        QTEST(Sql::Scalar("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '6602'").toString(), "linked");
    }

    void updateAndDelete() {
        TestDb db;
        AccountsFixture::Subjects("1002 100201>1002");
        AccountsFixture::SetCategory("100201", "某类别");
        Subject s{"100201", "新名", "1002", true, false, true, true, "备注"};
        QVERIFY(UpdateSubject(s, std::nullopt));
        QCOMPARE(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '100201'").toString(), QString("某类别"));
        QVERIFY(UpdateSubject(s, QString()));
        QVERIFY(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '100201'").isNull());
        s.code = "5555";
        QVERIFY(!UpdateSubject(s, std::nullopt));
        QCOMPARE(db.Count("财务科目", "科目名称 = '新名'"), 1);

        QCOMPARE(DeleteSubject("1002"), DeleteResult::HasChildren);
        QCOMPARE(DeleteSubject("100201"), DeleteResult::Deleted);
        QCOMPARE(DeleteSubject("100201"), DeleteResult::NotFound);
        QCOMPARE(DeleteSubject("1002"), DeleteResult::Deleted);
        QCOMPARE(db.Count("财务科目"), 0);
    }

    // Updatedate is a DATETIME column: the stamp goes in as a date-time value (a text would
    // be read by the server login's date order) and is stored as the other date-time
    // columns are, so that it compares with date-times. Through ODBC the connection speaks
    // the SQL Server dialect.
    void stampIsADateTime_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("odbc");
        QTest::newRow("added") << false << false;
        QTest::newRow("updated") << true << false;
        QTest::newRow("added through ODBC") << false << true;
        QTest::newRow("updated through ODBC") << true << true;
    }
    void stampIsADateTime() {
        QFETCH(bool, update);
        QFETCH(bool, odbc);
        TestDb db;
        AccountsFixture::Subjects("1002");
        if (odbc) {
            SaveSetting("Tarnwick2011", "DBConfig", "OdbcDriver", "SQLite3");
            ConnectionString = ConnStr::Build(QString(), QString(), db.path(), "localhost");
            QString error;
            QVERIFY2(OpenConnection(&error), qPrintable(error));
            QVERIFY(!Dialect::IsSqlite(DbConnection()));
        }
        Subject s{update ? "1002" : "1003", "现金", "", true, false, false, false, ""};
        const QString before = QDateTime::currentDateTime().addSecs(-1).toString("yyyy-MM-dd HH:mm:ss");
        if (update) QVERIFY(UpdateSubject(s, std::nullopt));
        else AddSubject(s);
        const QString after = QDateTime::currentDateTime().addSecs(1).toString("yyyy-MM-dd HH:mm:ss");
        QCOMPARE(db.Count("财务科目", "科目代号 = ? AND Updatedate BETWEEN ? AND ?", {s.code, before, after}), 1);
    }

    void validCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << "660201" << true;
        QTest::newRow("dots and dash") << "6602.01-1" << true;
        QTest::newRow("letter") << "66O2" << false;
        QTest::newRow("blank") << "6602 01" << false;
        QTest::newRow("quote") << "6602'" << false;
        QTest::newRow("empty") << "" << false;
    }
    void validCodes() {
        QFETCH(QString, code);
        QTEST(ValidSubjectCode(code), "valid");
    }
};

QTEST_MAIN(TestAccountsData)
#include "tst_accountsdata.moc"
