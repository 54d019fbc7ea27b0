// The expense-category data functions: a category is addressed by its ID, a name is
// unique over the whole table, a rename takes the assigned subjects along, and a write
// that fails leaves nothing behind.
#include "AccountsFixture.h"
#include "OtherAdmin.h"

#include "accounts/ExpenseCategoryData.h"

using namespace ExpenseCategoryData;

namespace {
// 办公费 (ID 1, tax 2221) with 6602 and 660201, 差旅费 (ID 2) with 6602, 旧类 (ID 3, terminated).
void Fixture(const TestDb& db) {
    // The categories are created in this order so they get IDs 1, 2 and 3, which kStored, ReadOf
    // and every ID in the data tables depend on; 9999 is left out of the chart so AssignSubject
    // can report SubjectGone.
    AccountsFixture::Subjects("2221 6602 660201>6602");
    AccountsFixture::Category("办公费", "2221");
    AccountsFixture::Category("差旅费", "");
    AccountsFixture::Category("旧类", "", true);
    // The three links get row IDs 1, 2 and 3 in insert order. removeAsRead relies on ID 1 being
    // 办公费:6602, and subjectsOfACategory relies on ID 2 being 办公费:660201.
    db.Script("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '6602', '名6602');\n"
              "INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '660201', '名660201');\n"
              "INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('差旅费', '6602', '名6602');\n");
}
// ID=类别/税额科目/终止, by ID.
QString Categories(const TestDb& db) {
    QStringList out;
    // toString turns a NULL 税额科目 into an empty string, so a cleared tax subject and one set to
    // NULL print the same, as in "2=差旅费//0"; 终止 prints as 0 or 1.
    for (const QSqlRecord& r : db.Rows("SELECT ID, 类别, 税额科目, 终止 FROM 科目类别 ORDER BY ID"))
        out << QStringLiteral("%1=%2/%3/%4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    return out.join(",");
}
// 类别:科目代号, by ID.
QString Assigned(const TestDb& db) {
    QStringList out;
    // Rows are ordered by ID, not by category. A link moved to another category keeps its place,
    // and a link inserted again goes to the end, as the removeAsRead rows expect.
    for (const QSqlRecord& r : db.Rows("SELECT 类别, 科目代号 FROM 科目类别对应科目 ORDER BY ID"))
        out << r.value(0).toString() + ":" + r.value(1).toString();
    return out.join(",");
}
// The table exactly as Fixture leaves it; every refused or failed write must leave Categories()
// equal to this.
const QString kStored = "1=办公费/2221/0,2=差旅费//0,3=旧类//1";
// A category as the screen read it from the fixture (nothing for a new one).
Entry ReadOf(qint64 id) {
    // This is the read copy that SaveCategory compares against the stored row to find another
    // administrator's changes. A new category (ID 0) has no read copy, so it gets an empty Entry.
    switch (id) {
    case 1: return {"办公费", "2221"};
    case 2: return {"差旅费", ""};
    case 3: return {"旧类", ""};
    default: return {};
    }
}
// The links exactly as Fixture leaves them, in ID order.
const QString kAssigned = "办公费:6602,办公费:660201,差旅费:6602";
}

class TestExpenseCategoryData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void saveCategory_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("assigned");
        // Outcomes are compared as ints so QTEST can fetch them from an int column.
        const int saved = int(SaveOutcome::Saved), taken = int(SaveOutcome::NameTaken);
        // The new category takes ID 4, after the fixture's three.
        QTest::newRow("new") << qint64(0) << "会议费" << "6602" << saved << kStored + ",4=会议费/6602/0" << kAssigned;
        // Neither the blanks around the name nor the apostrophes are trimmed or escaped away: the
        // name is stored as typed.
        QTest::newRow("new, quotes and blanks kept") << qint64(0) << " O'Brien's 费 " << "" << saved
                                                     << kStored + ",4= O'Brien's 费 //0" << kAssigned;
        // Name uniqueness is checked against every row, so a listed category's name is refused.
        QTest::newRow("new, name of a listed category") << qint64(0) << "差旅费" << "" << taken << kStored << kAssigned;
        // A terminated category's name is refused as well.
        QTest::newRow("new, name of a terminated category") << qint64(0) << "旧类" << "" << taken << kStored << kAssigned;
        // The name is unchanged, so the links stay under 办公费 and only the tax subject is cleared.
        QTest::newRow("unchanged name, tax subject cleared") << qint64(1) << "办公费" << "" << saved
                                                             << "1=办公费//0,2=差旅费//0,3=旧类//1" << kAssigned;
        // Both 办公费 links move to the new name, but 差旅费's 6602 does not, so the links follow the
        // category's name, not the subject code.
        QTest::newRow("rename carries the subjects") << qint64(1) << "办公用品'" << "2221" << saved
                                                     << "1=办公用品'/2221/0,2=差旅费//0,3=旧类//1"
                                                     << "办公用品':6602,办公用品':660201,差旅费:6602";
        // A rename onto a terminated category's name is refused just like a new name would be.
        QTest::newRow("rename onto a terminated name") << qint64(2) << "旧类" << "" << taken << kStored << kAssigned;
        // No category has ID 9, so nothing is written.
        QTest::newRow("category gone") << qint64(9) << "杂费" << "" << int(SaveOutcome::NotFound) << kStored << kAssigned;
    }
    void saveCategory() {
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(QString, tax);
        TestDb db;
        Fixture(db);
        // ID 9 has no ReadOf entry, so an invented read copy is passed to let the save reach the
        // lookup that reports NotFound.
        const SaveResult result = SaveCategory(id, id == 9 ? Entry{"杂费", ""} : ReadOf(id), {name, tax});
        QTEST(int(result.outcome), "outcome");
        QTEST(Categories(db), "categories");
        QTEST(Assigned(db), "assigned");
        // For a saved row, result.id must address the row now holding the name: the new ID 4 for
        // an insert, the same ID for an edit.
        if (result.outcome == SaveOutcome::Saved)
            QCOMPARE(db.Value("SELECT 类别 FROM 科目类别 WHERE ID = ?", {result.id}).toString(), name);
    }

    // A rename whose second write fails leaves the category under its old name.
    void failedRenameRollsBack() {
        TestDb db;
        Fixture(db);
        // The trigger aborts every update of the links, so a rename's category write succeeds but
        // the link write throws. The earlier write must then be undone.
        db.Exec("CREATE TRIGGER lock_links BEFORE UPDATE ON 科目类别对应科目 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, SaveCategory(1, ReadOf(1), {"办公用品", "2221"}));
        QCOMPARE(Categories(db), kStored);
        QCOMPARE(Assigned(db), kAssigned);
        QVERIFY(SaveCategory(1, ReadOf(1), {"办公费", "6602"}).outcome == SaveOutcome::Saved);  // no rename: the links are not touched
    }

    // Another administrator changed 办公费 after the screen read it: a cell the user left
    // as read keeps what the other stored, a cell both changed refuses the save with
    // nothing written (the subjects not carried either).
    void saveOverAnotherAdministrator_data() {
        QTest::addColumn<QString>("other");  // the other's change of 办公费 (ID 1)
        QTest::addColumn<QString>("name");   // what the row holds at 保存
        QTest::addColumn<QString>("tax");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("assigned");
        const int saved = int(SaveOutcome::Saved), refused = int(SaveOutcome::ChangedMeanwhile);
        // In every case the other two categories stay as stored.
        const QString rest = ",2=差旅费//0,3=旧类//1";
        // The user changed only the name and the other only the tax, so both changes are kept.
        // Example: the read tax 2221 equals the user's 2221, so the other's 6602 survives, and the
        // links follow the new name.
        QTest::newRow("tax changed by the other, the name by the user")
            << "税额科目 = '6602'" << "办公用品" << "2221" << saved << "1=办公用品/6602/0" + rest
            << "办公用品:6602,办公用品:660201,差旅费:6602";
        // The user's name equals the read 办公费, so the other's 办公杂费 stays. The links are not
        // renamed and keep 办公费 even though the category no longer has that name.
        QTest::newRow("renamed by the other, the tax by the user")
            << "类别 = '办公杂费'" << "办公费" << "" << saved << "1=办公杂费//0" + rest << kAssigned;
        // Read 2221, other 6602, user 660201: both differ from the read and from each other, so
        // the save is refused.
        QTest::newRow("tax changed by both") << "税额科目 = '6602'" << "办公费" << "660201" << refused
                                             << "1=办公费/6602/0" + rest << kAssigned;
        // On a refusal the links are not renamed either.
        QTest::newRow("renamed by both") << "类别 = '办公杂费'" << "办公用品" << "6602" << refused
                                         << "1=办公杂费/2221/0" + rest << kAssigned;
        // Both moved 2221 to 6602, so the values agree and the save goes through.
        QTest::newRow("the same tax set by both") << "税额科目 = '6602'" << "办公费" << "6602" << saved
                                                  << "1=办公费/6602/0" + rest << kAssigned;
        // The user's row equals the read copy, so the other's NULL tax is kept, not overwritten
        // with 2221.
        QTest::newRow("nothing changed by the user") << "税额科目 = NULL" << "办公费" << "2221" << saved
                                                     << "1=办公费//0" + rest << kAssigned;
    }
    void saveOverAnotherAdministrator() {
        QFETCH(QString, other);
        QFETCH(QString, name);
        QFETCH(QString, tax);
        TestDb db;
        Fixture(db);
        // ReadOf still reports the fixture values, so this change lies between the read and the
        // save.
        OtherAdmin(db).Exec("UPDATE 科目类别 SET " + other + " WHERE ID = 1");
        QTEST(int(SaveCategory(1, ReadOf(1), {name, tax}).outcome), "outcome");
        QTEST(Categories(db), "categories");
        QTEST(Assigned(db), "assigned");
    }

    // 终止 and 启用 act on the category as the window read it: a rename, a tax subject, an
    // end or a restore another stored meanwhile refuses them, and nothing is written.
    void terminateAsRead_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("terminated");
        QTest::addColumn<QString>("other");  // another administrator's change after the read
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("categories");
        // Results are compared as ints so QTEST can fetch them from an int column.
        const int saved = int(Sql::Update::Saved), changed = int(Sql::Update::ChangedMeanwhile), gone = int(Sql::Update::Gone);
        QTest::newRow("terminate") << qint64(2) << true << "" << saved << "1=办公费/2221/0,2=差旅费//1,3=旧类//1";
        QTest::newRow("restore") << qint64(3) << false << "" << saved << "1=办公费/2221/0,2=差旅费//0,3=旧类//0";
        // No row has ID 0, so the read holds only the ID and the call reports Gone.
        QTest::newRow("blank row") << qint64(0) << true << "" << gone << kStored;
        // A row deleted meanwhile is Gone, not ChangedMeanwhile.
        QTest::newRow("deleted meanwhile") << qint64(2) << true << "DELETE FROM 科目类别 WHERE ID = 2" << gone
                                           << "1=办公费/2221/0,3=旧类//1";
        QTest::newRow("renamed meanwhile") << qint64(2) << true << "UPDATE 科目类别 SET 类别 = '差旅' WHERE ID = 2" << changed
                                           << "1=办公费/2221/0,2=差旅//0,3=旧类//1";
        QTest::newRow("tax subject given meanwhile") << qint64(2) << true << "UPDATE 科目类别 SET 税额科目 = '2221' WHERE ID = 2"
                                                     << changed << "1=办公费/2221/0,2=差旅费/2221/0,3=旧类//1";
        // The other already stored the very value the user asks for, yet the call is refused. This
        // differs from SaveCategory, which accepts the same value set by both.
        QTest::newRow("terminated meanwhile") << qint64(2) << true << "UPDATE 科目类别 SET 终止 = 1 WHERE ID = 2" << changed
                                              << "1=办公费/2221/0,2=差旅费//1,3=旧类//1";
        QTest::newRow("restored meanwhile") << qint64(3) << false << "UPDATE 科目类别 SET 终止 = 0 WHERE ID = 3" << changed
                                            << "1=办公费/2221/0,2=差旅费//0,3=旧类//0";
    }
    void terminateAsRead() {
        QFETCH(qint64, id);
        QFETCH(bool, terminated);
        QFETCH(QString, other);
        TestDb db;
        Fixture(db);
        // A row not found below keeps only its ID, which is how the blank-row case reaches
        // SetTerminated.
        Category read;
        read.id = id;
        // true includes terminated categories, so category 3 can be read for the restore cases.
        for (const Category& c : LoadCategories(true))
            if (c.id == id) read = c;
        // The other administrator's change comes after the read and before SetTerminated.
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QTEST(int(SetTerminated(read, terminated)), "result");
        QTEST(Categories(db), "categories");
    }

    void listing() {
        TestDb db;
        Fixture(db);
        // A subject code stored twice in the chart does not list its category twice.
        AccountsFixture::Subjects("2221");
        auto names = [](const QList<Category>& list) {
            QStringList out;
            // Each entry prints as name:taxCode taxName:terminated.
            for (const Category& c : list) out << QStringLiteral("%1:%2 %3:%4").arg(c.name, c.taxCode, c.taxName).arg(c.terminated);
            return out;
        };
        // false leaves out the terminated 旧类. 差旅费 has no tax subject, so both its code and its
        // name are empty.
        QCOMPARE(names(LoadCategories(false)), (QStringList{"办公费:2221 名2221:0", "差旅费: :0"}));
        QCOMPARE(names(LoadCategories(true)), (QStringList{"办公费:2221 名2221:0", "差旅费: :0", "旧类: :1"}));
        // CategoryName finds a terminated category by ID.
        QCOMPARE(CategoryName(3), std::optional<QString>("旧类"));
        // An unknown ID gives an empty optional.
        QVERIFY(!CategoryName(9));
    }

    void assignSubjects_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("assigned");
        QTest::newRow("new code") << qint64(2) << "660201" << int(AssignOutcome::Assigned) << kAssigned + ",差旅费:660201";
        // The fixture already links 6602 to two categories, so a code may be linked once per
        // category, and linking it to the terminated 旧类 is allowed.
        QTest::newRow("code of another category") << qint64(3) << "6602" << int(AssignOutcome::Assigned) << kAssigned + ",旧类:6602";
        // 660201 is already linked to 办公费, so the same category cannot take it twice.
        QTest::newRow("code taken") << qint64(1) << "660201" << int(AssignOutcome::CodeTaken) << kAssigned;
        QTest::newRow("category gone") << qint64(9) << "2221" << int(AssignOutcome::CategoryMissing) << kAssigned;
        QTest::newRow("subject not stored") << qint64(2) << "9999" << int(AssignOutcome::SubjectGone) << kAssigned;
    }
    void assignSubjects() {
        QFETCH(qint64, category);
        QFETCH(QString, code);
        TestDb db;
        Fixture(db);
        // The name follows the fixture's "名"+code pattern.
        const AssignResult result = AssignSubject(category, code, "名" + code);
        QTEST(int(result.outcome), "outcome");
        QTEST(Assigned(db), "assigned");
        if (result.outcome == AssignOutcome::Assigned)
            QCOMPARE(db.Value("SELECT 科目代号 FROM 科目类别对应科目 WHERE ID = ?", {result.id}).toString(), code);
    }

    void subjectsOfACategory() {
        TestDb db;
        Fixture(db);
        // Adds 10 to the chart; AssignSubject refuses codes that are not in the chart.
        AccountsFixture::Subjects("10");
        QVERIFY(AssignSubject(1, "10", "十").outcome == AssignOutcome::Assigned);
        QStringList codes;
        for (const AssignedSubject& s : LoadAssignedSubjects("办公费")) codes << s.code;
        // The list is sorted by code as text, so the new "10" (row ID 4) comes before "6602".
        QCOMPARE(codes, (QStringList{"10", "6602", "660201"}));
        // Index 2 in code order is 660201, the fixture's row ID 2.
        const AssignedSubject read = LoadAssignedSubjects("办公费").value(2);
        QCOMPARE(read.id, qint64(2));
        QCOMPARE(RemoveAssignedSubject(read, "办公费"), Sql::Update::Saved);
        // Removing the same read copy a second time finds no row and reports Gone.
        QCOMPARE(RemoveAssignedSubject(read, "办公费"), Sql::Update::Gone);
        // Row ID 2 is gone, and the new row ID 4 stays last in ID order.
        QCOMPARE(Assigned(db), QString("办公费:6602,差旅费:6602,办公费:10"));
    }

    // A subject is removed only while its row is the one the panel read: another's change
    // of its name or of its category refuses the delete; a row another removed (and maybe
    // assigned again, as a new row) is gone.
    void removeAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("assigned");
        // Only the read row, ID 1, is deleted.
        QTest::newRow("as read") << "" << int(Sql::Update::Saved) << "办公费:660201,差旅费:6602";
        QTest::newRow("renamed meanwhile") << "UPDATE 科目类别对应科目 SET 科目名称 = '改名' WHERE ID = 1"
                                           << int(Sql::Update::ChangedMeanwhile) << kAssigned;
        // After the refused delete, the row stays at ID 1 under its new category.
        QTest::newRow("moved to another category") << "UPDATE 科目类别对应科目 SET 类别 = '旧类' WHERE ID = 1"
                                                   << int(Sql::Update::ChangedMeanwhile)
                                                   << "旧类:6602,办公费:660201,差旅费:6602";
        // The re-inserted link gets a new ID 4. The read's ID 1 no longer exists, so the delete
        // reports Gone and leaves the new row alone.
        QTest::newRow("removed and assigned again") << "DELETE FROM 科目类别对应科目 WHERE ID = 1;"
                                                       " INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '6602', '名6602')"
                                                    << int(Sql::Update::Gone) << "办公费:660201,差旅费:6602,办公费:6602";
    }
    void removeAsRead() {
        QFETCH(QString, other);
        TestDb db;
        Fixture(db);
        // In code order 6602 comes first, so this is row ID 1.
        const AssignedSubject read = LoadAssignedSubjects("办公费").value(0);
        QCOMPARE(read.code, QString("6602"));
        // Script is used because the last case runs two statements.
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QTEST(int(RemoveAssignedSubject(read, "办公费")), "result");
        QTEST(Assigned(db), "assigned");
    }
};

QTEST_MAIN(TestExpenseCategoryData)
#include "tst_expensecategorydata.moc"
