// The chart-of-accounts data functions: the category write and the subject link succeed
// or fail together; deletes and edits report rows that are not there; an edit writes
// only what the user changed over what the window read, and an insert finds its code
// and its parent as stored.
#include "AccountsFixture.h"
#include "OtherAdmin.h"

#include "accounts/AccountsData.h"
#include "common/Session.h"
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
        QTEST(int(SaveCategory({name, "100201", "2221", create, link, "差旅费"})), "result");
        QStringList categories;
        for (const auto& r : db.Rows("SELECT 类别, 税额科目 FROM 科目类别 ORDER BY ID"))
            categories << r.value(0).toString() + "=" + r.value(1).toString();
        QTEST(categories.join(","), "categories");
        QTEST(Sql::Scalar("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '6602'").toString(), "linked");
    }

    // The panel's 保存 and 删除对应类别 after another administrator changed the category's
    // tax subject or the subject's category: what the user left as shown keeps what the
    // other stored; what both changed refuses the save, and nothing at all is written.
    void panelOverAnotherAdministrator_data() {
        QTest::addColumn<QString>("other");    // the other's change, a statement
        QTest::addColumn<QString>("tax");      // the tax box at 保存 (the panel showed 100201); "-": 删除对应类别
        QTest::addColumn<QString>("link");     // the subject linked to 办公费 ("" none)
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");   // 办公费's tax subject / 6602's 费用类别 afterwards
        const int saved = int(CategorySave::Saved), refused = int(CategorySave::ChangedMeanwhile);
        const QString taxBy = "UPDATE 科目类别 SET 税额科目 = '2221' WHERE 类别 = '办公费'";
        const QString linkBy = "UPDATE 财务科目 SET 费用类别 = NULL WHERE 科目代号 = '6602'";
        QTest::newRow("tax changed by the other, the subject linked by the user")
            << taxBy << "100201" << "6602" << saved << "2221/办公费";
        QTest::newRow("tax changed by both") << taxBy << "6602" << "" << refused << "2221/差旅费";
        QTest::newRow("tax changed by both, with a link: the link is not written either")
            << taxBy << "6602" << "6602" << refused << "2221/差旅费";
        QTest::newRow("link removed by the other, tax changed by the user")
            << linkBy << "6602" << "" << saved << "6602/";
        QTest::newRow("link removed by the other, another link by the user: the tax is not written either")
            << linkBy << "6602" << "6602" << refused << "100201/";
        QTest::newRow("link removed by the other, then by the user") << linkBy << "-" << "" << int(Sql::Update::Saved)
                                                                    << "100201/";
        QTest::newRow("tax subject chosen, ended by the other: nothing written")
            << "UPDATE 财务科目 SET 终止日期 = '2024-01-01' WHERE 科目代号 = '6602'" << "6602" << "6602"
            << int(CategorySave::TaxSubjectGone) << "100201/差旅费";
        QTest::newRow("tax subject chosen, removed by the other: nothing written")
            << "DELETE FROM 财务科目 WHERE 科目代号 = '2221'" << "2221" << "" << int(CategorySave::TaxSubjectGone) << "100201/差旅费";
        QTest::newRow("link changed by the other, removed by the user")
            << "UPDATE 财务科目 SET 费用类别 = '办公费' WHERE 科目代号 = '6602'" << "-" << "" << int(Sql::Update::ChangedMeanwhile)
            << "100201/办公费";
        QTest::newRow("removed by the user, the subject gone") << "DELETE FROM 财务科目 WHERE 科目代号 = '6602'" << "-" << ""
                                                               << int(Sql::Update::Gone) << "100201/";
    }
    void panelOverAnotherAdministrator() {
        QFETCH(QString, other);
        QFETCH(QString, tax);
        QFETCH(QString, link);
        TestDb db;
        AccountsFixture::Subjects("2221 100201 6602");
        AccountsFixture::Category("办公费", "100201");
        AccountsFixture::Category("差旅费", "");
        AccountsFixture::SetCategory("6602", "差旅费");
        OtherAdmin(db).Exec(other);
        if (tax == "-") QTEST(int(ClearSubjectCategory("6602", "差旅费")), "result");
        else QTEST(int(SaveCategory({"办公费", "100201", tax, false, link, "差旅费"})), "result");
        QTEST(Sql::Text(db.Value("SELECT 税额科目 FROM 科目类别 WHERE 类别 = '办公费'")) + "/" +
                  Sql::Text(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '6602'")),
              "stored");
    }

    void updateAndDelete() {
        TestDb db;
        AccountsFixture::Subjects("1002 100201>1002");
        AccountsFixture::SetCategory("100201", "某类别");
        const Subject read = LoadSubject("100201")->subject;
        QCOMPARE(read.category, QString("某类别"));
        Subject s = read;
        s.name = "新名";
        s.other = s.expenseItem = true;
        s.remark = "备注";
        QCOMPARE(UpdateSubject(read, s), UpdateResult::Saved);
        QCOMPARE(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '100201'").toString(), QString("某类别"));
        Subject cleared = s;
        cleared.category.clear();
        QCOMPARE(UpdateSubject(s, cleared), UpdateResult::Saved);
        QVERIFY(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '100201'").isNull());
        QCOMPARE(UpdateSubject(cleared, cleared), UpdateResult::Unchanged);
        Subject gone = cleared;
        gone.code = "5555";
        s.code = "5555";
        QCOMPARE(UpdateSubject(gone, s), UpdateResult::Gone);
        QCOMPARE(db.Count("财务科目", "科目名称 = '新名'"), 1);

        const Subject parent = LoadSubject("1002")->subject, child = LoadSubject("100201")->subject;
        QCOMPARE(DeleteSubject(parent), DeleteResult::HasChildren);
        QCOMPARE(DeleteSubject(child), DeleteResult::Deleted);
        QCOMPARE(DeleteSubject(child), DeleteResult::NotFound);
        QCOMPARE(DeleteSubject(parent), DeleteResult::Deleted);
        QCOMPARE(db.Count("财务科目"), 0);
    }

    // The subject deleted is the one read: another's subject stored under its code, or the
    // subject changed by another meanwhile, stays.
    void deleteActsOnTheSubjectRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::newRow("as read") << "" << int(DeleteResult::Deleted);
        QTest::newRow("another's subject of the code")
            << "DELETE FROM 财务科目; INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6601', '新科目')" << int(DeleteResult::NotFound);
        QTest::newRow("renamed by another") << "UPDATE 财务科目 SET 科目名称 = '他名'" << int(DeleteResult::NotFound);
        QTest::newRow("gone") << "DELETE FROM 财务科目" << int(DeleteResult::NotFound);
    }
    void deleteActsOnTheSubjectRead() {
        QFETCH(QString, other);
        TestDb db;
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 备注) VALUES ('6601', '销售费用', '甲' || char(13) || char(10) || '乙')");
        const Subject read = LoadSubject("6601")->subject;
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        const int before = db.Count("财务科目");
        QTEST(int(DeleteSubject(read)), "result");
        QCOMPARE(db.Count("财务科目"), QTest::currentDataTag() == QLatin1String("as read") ? 0 : before);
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
        if (update) QCOMPARE(UpdateSubject(LoadSubject("1002")->subject, s), UpdateResult::Saved);
        else QCOMPARE(AddSubject(s), AddResult::Added);
        const QString after = QDateTime::currentDateTime().addSecs(1).toString("yyyy-MM-dd HH:mm:ss");
        QCOMPARE(db.Count("财务科目", "科目代号 = ? AND Updatedate BETWEEN ? AND ?", {s.code, before, after}), 1);
    }

    // Another console changed subject 100201 after the window read it. The save writes
    // the fields the user changed and leaves the others as the other stored them; a field
    // both changed refuses the save, with nothing written; a record saved as read writes
    // nothing, its remark keeping its CR LF.
    void savedOverWhatWasRead_data() {
        QTest::addColumn<QString>("otherSets");  // the other's change, an SQL assignment
        QTest::addColumn<QString>("typed");      // the field the user changes: name, remark, budget, category
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");     // 科目名称|预算|备注|费用类别|CzyDH afterwards
        const int saved = int(Sql::Update::Saved), refused = int(Sql::Update::ChangedMeanwhile),
                  unchanged = int(Sql::Update::Unchanged);
        QTest::newRow("another's remark and 预算 stay, the name typed is written")
            << "备注 = '他人备注', 预算 = 0" << "name" << QVariant("新名") << saved << "新名|0|他人备注|办公费|8001";
        QTest::newRow("a remark typed over another's remark")
            << "备注 = '他人备注'" << "remark" << QVariant("我的备注") << refused << "名100201|1|他人备注|办公费|7000";
        QTest::newRow("预算 unticked where another ticked 非预算") << "非预算 = 1" << "budget" << QVariant(false) << saved
                                                              << "名100201|0|一行\r\n二行|办公费|8001";
        QTest::newRow("预算 unticked where another unticked it too")
            << "预算 = 0, CzyDH = '7001'" << "budget" << QVariant(false) << saved << "名100201|0|一行\r\n二行|办公费|7001";
        QTest::newRow("a category chosen where another removed the category")
            << "费用类别 = NULL" << "category" << QVariant("差旅费") << refused << "名100201|1|一行\r\n二行||7000";
        QTest::newRow("the remark shown with LF, saved untouched") << QString() << "remark" << QVariant("一行\n二行")
                                                                  << unchanged << "名100201|1|一行\r\n二行|办公费|7000";
        // A parent given anew is stored and in use at the save: none is written under one
        // another removed or ended since the chart was read.
        const int parentGone = int(AccountsData::UpdateResult::ParentGone);
        QTest::newRow("put under a parent in use") << QString() << "parent" << QVariant("1005") << saved
                                                   << "名100201|1|一行\r\n二行|办公费|8001";
        QTest::newRow("put under a parent another removed") << QString() << "parent" << QVariant("1003") << parentGone
                                                            << "名100201|1|一行\r\n二行|办公费|7000";
        QTest::newRow("put under a parent another ended") << QString() << "parent" << QVariant("1004") << parentGone
                                                          << "名100201|1|一行\r\n二行|办公费|7000";
    }
    void savedOverWhatWasRead() {
        QFETCH(QString, otherSets);
        QFETCH(QString, typed);
        QFETCH(QVariant, value);
        TestDb db;
        CurrentUserNo = QStringLiteral("8001");
        AccountsFixture::Subjects("1002 100201>1002");
        AccountsFixture::Category("办公费", "");
        AccountsFixture::Category("差旅费", "");
        AccountsFixture::SetCategory("100201", "办公费");
        db.Exec("UPDATE 财务科目 SET 备注 = ?, CzyDH = '7000' WHERE 科目代号 = '100201'", {QString("一行\r\n二行")});
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 终止日期) VALUES ('1004', '停用', '2020-01-01'), ('1005', '在用', NULL)");
        const Subject read = LoadSubject("100201")->subject;
        if (!otherSets.isEmpty()) OtherAdmin(db).Exec("UPDATE 财务科目 SET " + otherSets + " WHERE 科目代号 = '100201'");
        Subject now = read;
        if (typed == "name") now.name = value.toString();
        if (typed == "remark") now.remark = value.toString();
        if (typed == "budget") now.budget = value.toBool();
        if (typed == "category") now.category = value.toString();
        if (typed == "parent") now.parent = value.toString();
        QTEST(int(UpdateSubject(read, now)), "outcome");
        const QSqlRecord r = db.Rows("SELECT 科目名称, 预算, 备注, 费用类别, CzyDH FROM 财务科目 WHERE 科目代号 = '100201'").value(0);
        QStringList stored;
        for (int i = 0; i < r.count(); ++i) stored << r.value(i).toString();
        QTEST(stored.join('|'), "stored");
    }

    // An insert finds the code and the parent as stored when it is made: a code another
    // took is refused, and a child whose parent another removed is not stored (no orphan).
    void addFindsCodeAndParentAsStored_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("result");
        QTest::newRow("top level") << "1003" << "" << int(AddResult::Added);
        QTest::newRow("under a stored parent") << "100202" << "1002" << int(AddResult::Added);
        QTest::newRow("a code another added") << "100203" << "1002" << int(AddResult::CodeTaken);
        QTest::newRow("under a parent another removed") << "100301" << "1003" << int(AddResult::ParentGone);
    }
    void addFindsCodeAndParentAsStored() {
        QFETCH(QString, code);
        QFETCH(QString, parent);
        QFETCH(int, result);
        TestDb db;
        AccountsFixture::Subjects("1002 1003");
        OtherAdmin other(db);
        other.Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('100203', '他人', '1002')");
        other.Exec("DELETE FROM 财务科目 WHERE 科目代号 = '1003'");
        const int before = db.Count("财务科目");
        QCOMPARE(int(AddSubject(Subject{code, "新科目", parent, true, false, false, false, ""})), result);
        QCOMPARE(db.Count("财务科目"), before + (result == int(AddResult::Added) ? 1 : 0));
        QCOMPARE(db.Count("财务科目", "科目代号 = '100203'"), 1);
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
