// Seal reads and writes without widgets.
#include "OtherAdmin.h"
#include "SealFixture.h"

#include "documents/SealData.h"
#include "db/DbError.h"

#include <QRegularExpression>

using namespace SealData;

// Each test function builds a TestDb and fills it with SealFixture::All. The listings below show
// what that gives: three seals. 公章 and 孤章 are in use. 财务章 is terminated. 孤章 points at department
// 9999, which has no department row.
class TstSealData : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, before the first test function. The environment is therefore
    // prepared a single time for the whole run.
    void initTestCase() { TestSupport::InitEnvironment(); }
    // QtTest runs init before every test function. It replaces any code generator left by an
    // earlier case with an empty one. That matters because takenCodeIsDrawnAgain installs a lambda
    // that captures a local list by reference, and that list is gone once the case returns.
    void init() { SetCodeGenerator({}); }

    // Every combination of the query bar narrows the same list; seals whose department
    // or position row is missing are listed like the others.
    void listFilters_data() {
        // byDept and byKeeper switch each filter on. dept and keeper are the values given to those
        // filters. terminated widens the list to ended seals. names is the expected result in the
        // order ListSeals returns it.
        QTest::addColumn<bool>("byDept");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("byKeeper");
        QTest::addColumn<QString>("keeper");
        QTest::addColumn<bool>("terminated");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("in use") << false << "" << false << "" << false << QStringList{"公章", "孤章"};
        QTest::newRow("all") << false << "" << false << "" << true << QStringList{"公章", "财务章", "孤章"};
        QTest::newRow("dept") << true << "0101" << false << "" << false << QStringList{"公章"};
        // Department 0102 holds only the terminated 财务章. Without the terminated flag the list is
        // empty, even though the department matches.
        QTest::newRow("dept, only terminated there") << true << "0102" << false << "" << false << QStringList{};
        QTest::newRow("dept with terminated") << true << "0102" << false << "" << true << QStringList{"财务章"};
        // 9999 has no department row, yet 孤章 is still found by the department code stored on the
        // seal itself.
        QTest::newRow("missing dept row") << true << "9999" << false << "" << false << QStringList{"孤章"};
        QTest::newRow("keeper") << false << "" << true << "张三" << false << QStringList{"公章"};
        QTest::newRow("keeper of terminated") << false << "" << true << "李四" << true << QStringList{"财务章"};
        // Both filters apply together. The 0101 seal has a different keeper, so nothing matches,
        // even with terminated seals included.
        QTest::newRow("dept and other keeper") << true << "0101" << true << "李四" << true << QStringList{};
        QTest::newRow("dept and keeper") << true << "0101" << true << "张三" << true << QStringList{"公章"};
        // The department switch is on but the code is empty. The expected list equals the plain
        // in-use list, so an empty code narrows nothing.
        QTest::newRow("no dept given") << true << "" << false << "" << false << QStringList{"公章", "孤章"};
        // A single quote in the keeper value is expected to find no seal. The case shows the value
        // reaches ListSeals as text without changing what the query matches.
        QTest::newRow("quote in keeper") << false << "" << true << "O'Brien" << true << QStringList{};
    }
    void listFilters() {
        QFETCH(bool, byDept);
        QFETCH(QString, dept);
        QFETCH(bool, byKeeper);
        QFETCH(QString, keeper);
        QFETCH(bool, terminated);
        QFETCH(QStringList, names);
        // A TestDb is built per data row and filled by SealFixture::All, so every row starts from
        // the three fixture seals.
        TestDb db;
        SealFixture::All(db);
        QStringList got;
        // The filter is brace-initialised positionally, in the column order above. Only names are
        // compared, so both the set and the order of the result must match.
        for (const Seal& s : ListSeals({byDept, dept, byKeeper, keeper, terminated})) got << s.name;
        QCOMPARE(got, names);
    }

    // Shows that a seal whose department and position rows are missing is still read. Its stored
    // department code comes back, while the joined department name, position name and keeper come
    // back empty instead of the row being dropped.
    void sealWithMissingRowsReadsEmptyNames() {
        TestDb db;
        SealFixture::All(db);
        // The designated initialiser sets only showTerminated. Every other filter member keeps its
        // default, so no department or keeper filter applies.
        const auto seals = ListSeals({.showTerminated = true});
        // With terminated seals shown, the list is 公章, 财务章, 孤章 (see listFilters). So last() is 孤章
        // and index 1 is the terminated 财务章.
        const Seal& orphan = seals.last();
        QCOMPARE(orphan.name, QStringLiteral("孤章"));
        QCOMPARE(orphan.dept, QStringLiteral("9999"));
        QVERIFY(orphan.deptName.isEmpty() && orphan.postName.isEmpty() && orphan.keeper.isEmpty());
        // The sizes read back as doubles, 2.5 high and 3.5 wide. The register grid later shows the
        // same 3.5 in its width column.
        QCOMPARE(orphan.height, 2.5);
        QCOMPARE(orphan.width, 3.5);
        // For the terminated seal, InUse is false and the end date is the fixture's 2024-01-02.
        QVERIFY(!seals[1].InUse());
        QCOMPARE(seals[1].terminated, QDate(2024, 1, 2));
    }

    // Draws 300 codes. Each must be exactly 15 ASCII letters or digits, and no code may repeat.
    // Across all 4500 characters, every digit and at least one lower-case and one upper-case
    // letter must appear.
    void randomCodesAreFifteenLettersOrDigits() {
        // The pattern is anchored at both ends, so a 14- or 16-character code fails. It is static
        // so the pattern is compiled once for all 300 matches.
        static const QRegularExpression shape(QStringLiteral("^[0-9a-zA-Z]{15}$"));
        QSet<QString> seen;
        QString all;
        for (int i = 0; i < 300; ++i) {
            const QString c = RandomCode();
            QVERIFY2(shape.match(c).hasMatch(), qPrintable(c));
            seen.insert(c);
            all += c;
        }
        // Any repeated code would leave the set smaller than 300.
        QCOMPARE(seen.size(), 300);
        // QChar has no increment operator, so the loop steps through the code units from '0' to
        // '9'. Each digit must occur somewhere in the concatenated codes.
        for (QChar d = '0'; d <= '9'; d = QChar(d.unicode() + 1)) QVERIFY(all.contains(d));
        QVERIFY(all.contains(QRegularExpression("[a-z]")) && all.contains(QRegularExpression("[A-Z]")));
    }

    // A drawn code that a seal already holds is drawn again.
    void takenCodeIsDrawnAgain() {
        // The scripted draws make AddSeal retry: the first two codes are expected to be already
        // held by fixture seals, so only the third may be stored.
        TestDb db;
        SealFixture::All(db);
        QStringList draws{"AAAAAAAAAAAAAAA", "CCCCCCCCCCCCCCC", "DDDDDDDDDDDDDDD"};
        // Each draw removes the head of the list. An empty list afterwards shows that all three
        // draws were consumed, which means AddSeal drew again after each collision.
        SetCodeGenerator([&draws] { return draws.takeFirst(); });
        qint64 id = 0;
        QString code;
        // The new seal is name, height, width, department, position and picture bytes. AddSeal
        // hands back the new row's ID and the code it stored through the two out-pointers.
        QCOMPARE(AddSeal({"新章", 4, 5, "0101", "P3", SealFixture::Png(8, 8)}, &id, &code), AddResult::Added);
        QCOMPARE(code, QStringLiteral("DDDDDDDDDDDDDDD"));
        QVERIFY(draws.isEmpty());
        // The stored 编号 must equal the returned code. LoadPicture must give back exactly the bytes
        // written.
        QCOMPARE(db.Value("SELECT 编号 FROM XZ印章设置 WHERE ID = ?", {id}).toString(), code);
        QCOMPARE(LoadPicture(id), SealFixture::Png(8, 8));
    }

    // A name is refused whether its holder is in use or terminated. Ending a seal therefore never
    // frees its name for reuse.
    void takenNameIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("in use") << "公章";
        QTest::newRow("terminated") << "财务章";
    }
    void takenNameIsRefused() {
        QFETCH(QString, name);
        TestDb db;
        SealFixture::All(db);
        QCOMPARE(AddSeal({name, 4, 4, "0101", "P1", "x"}), AddResult::NameTaken);
        // A refused add writes nothing, so the table still holds the three fixture rows.
        QCOMPARE(db.Count("XZ印章设置"), 3);
    }

    // Both calls on 公章 succeed because the values passed as read match the row. Both return Gone
    // for an ID with no row, and neither touches any other seal.
    void updateAndTerminateHitTheirRowOnly() {
        TestDb db;
        SealFixture::All(db);
        const qint64 id = db.Value("SELECT ID FROM XZ印章设置 WHERE 名称 = '公章'").toLongLong();
        // UpdateSeal takes the values as the window read them (4 × 4, 0101, P1) and the values
        // wanted. It saves because the read values still match the stored row.
        QCOMPARE(UpdateSeal(id, {4, 4, "0101", "P1"}, {4.5, 3, "0102", "P2"}), SealSave::Saved);
        // TerminateSeal is given what the window shows after the update: 4.5 × 3, 0102, P2. The
        // reason contains a single quote and must be stored exactly as given.
        QCOMPARE(TerminateSeal(id, "公章", {4.5, 3, "0102", "P2"}, QDate(2025, 3, 4), "遗失 'x'"), Termination::Terminated);
        const Seal s = *LoadSeal(id);
        QCOMPARE(s.height, 4.5);
        QCOMPARE(s.dept, QStringLiteral("0102"));
        // After the move to P2 the keeper comes from the new position, so it changes with the
        // position.
        QCOMPARE(s.keeper, QStringLiteral("李四"));
        QCOMPARE(s.terminated, QDate(2025, 3, 4));
        QCOMPARE(s.reason, QStringLiteral("遗失 'x'"));
        // Only 孤章 is still in use: 财务章 was already ended and 公章 has just been ended.
        QCOMPARE(db.Count("XZ印章设置", "作废日期 IS NULL"), 1);
        // 9999 here is a seal ID with no row, not the department code used elsewhere.
        QCOMPARE(UpdateSeal(9999, {1, 1, "0101", "P1"}, {2, 1, "0101", "P1"}), SealSave::Gone);
        QCOMPARE(TerminateSeal(9999, "公章", {4, 4, "0101", "P1"}, QDate::currentDate(), "x"), Termination::Gone);
    }

    // A save of 公章 (read as 4 × 4, 0101, P1) while another changed it: a value the user
    // left alone keeps what the other stored; a value both changed refuses the save and
    // nothing is written; the same change by both is no conflict.
    void anUpdateOverAnother_data() {
        // otherSets is a SET clause committed by another connection after the read. height and
        // dept are the user's values, with width 4 and position P1 unchanged. result is the
        // expected SealSave. stored is 高度 宽度 部门 岗位 afterwards.
        QTest::addColumn<QString>("otherSets");
        QTest::addColumn<double>("height");  // the user's; the rest as read
        QTest::addColumn<QString>("dept");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // 高度 宽度 部门 岗位
        const int saved = int(SealSave::Saved), meanwhile = int(SealSave::ChangedMeanwhile);
        // Only the other changed the width. The user's height 5 is merged with their width 9.
        QTest::newRow("宽度 theirs, 高度 mine") << "宽度 = 9" << 5.0 << "0101" << saved << "5 9 0101 P1";
        QTest::newRow("高度 both") << "高度 = 6" << 5.0 << "0101" << meanwhile << "6 4 0101 P1";
        // Both set the height to 5, so there is no conflict. The other's width 9 stays.
        QTest::newRow("高度 the same by both") << "高度 = 5, 宽度 = 9" << 5.0 << "0101" << saved << "5 9 0101 P1";
        // The user moves the seal to 0103 while the other moved it to 0102 and P2. The department
        // changed on both sides, so nothing of the user's is written and the other's values
        // remain.
        QTest::newRow("部门 theirs, 部门 mine") << "部门 = '0102', 岗位 = 'P2'" << 4.0 << "0103" << meanwhile << "4 4 0102 P2";
        // The user changed nothing, so the save succeeds and the other's P3 stays.
        QTest::newRow("岗位 theirs, nothing mine") << "岗位 = 'P3'" << 4.0 << "0101" << saved << "4 4 0101 P3";
    }
    void anUpdateOverAnother() {
        QFETCH(QString, otherSets);
        QFETCH(double, height);
        QFETCH(QString, dept);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        SealFixture::All(db);
        // Adds department 0103 so the user's pick in the conflicting-department row is a live
        // department. The refusal there then comes from the conflict, not from DepartmentGone.
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置) VALUES ('0103', '工程部', '01', 3, 3)");
        const qint64 id = db.Value("SELECT ID FROM XZ印章设置 WHERE 名称 = '公章'").toLongLong();
        const SealEdit read{4, 4, "0101", "P1"};
        // The change is committed through OtherAdmin after `read` was taken, as another user's
        // save would be.
        OtherAdmin(db).Exec("UPDATE XZ印章设置 SET " + otherSets + " WHERE 名称 = '公章'");
        // The result is compared as an int because the data column holds ints.
        QCOMPARE(int(UpdateSeal(id, read, {height, 4, dept, "P1"})), result);
        const Seal s = *LoadSeal(id);
        // QString::arg prints 5.0 as 5, so the text matches the stored column's expected form.
        // arg(s.dept, s.post) fills %3 and %4 in one call.
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(s.height).arg(s.width).arg(s.dept, s.post), stored);
    }

    // A seal added, or moved to another department or position, while another ended or
    // deleted the one picked: nothing written. An ended position stays open to a seal (the
    // register lists a department's ended positions too); a department does not.
    void aSealGoesOnlyUnderWhatIsStillThere_data() {
        // other is a statement another runs first, and an empty string means nothing ran. added
        // and moved are the expected results of adding 新章 and of moving 公章 under the picked
        // department and position.
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("dept");  // picked by the user
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("moved");
        QTest::newRow("nothing meanwhile") << "" << "0102" << "P2" << int(AddResult::Added) << int(SealSave::Saved);
        // A department with an end date counts as gone, both for a new seal and for a move.
        QTest::newRow("the department ended") << "UPDATE 职能部门new SET 终止日期 = '2026-01-01' WHERE 职能部门编号 = '0102'" << "0102"
                                              << "P2" << int(AddResult::DepartmentGone) << int(SealSave::DepartmentGone);
        QTest::newRow("the department deleted") << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0102'" << "0102" << "P2"
                                                << int(AddResult::DepartmentGone) << int(SealSave::DepartmentGone);
        QTest::newRow("the position deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P2'" << "0102" << "P2"
                                              << int(AddResult::PositionGone) << int(SealSave::PositionGone);
        // P4 is the ended position listed under 0101 in positionsOfDepartment. Both the add and
        // the move are still accepted under it.
        QTest::newRow("an ended position") << "" << "0101" << "P4" << int(AddResult::Added) << int(SealSave::Saved);
    }
    void aSealGoesOnlyUnderWhatIsStillThere() {
        QFETCH(QString, other);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(int, added);
        QFETCH(int, moved);
        TestDb db;
        SealFixture::All(db);
        const qint64 id = db.Value("SELECT ID FROM XZ印章设置 WHERE 名称 = '公章'").toLongLong();
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        // The count is taken after the other's statement, so only this AddSeal can raise it.
        const int count = db.Count("XZ印章设置");
        QCOMPARE(int(AddSeal({"新章", 4, 4, dept, post, "x"})), added);
        // The table gains exactly one row when the add succeeds, and none otherwise.
        QCOMPARE(db.Count("XZ印章设置"), count + (added == int(AddResult::Added) ? 1 : 0));
        // The read values match 公章 as stored, so any refusal here comes only from the picked
        // department or position.
        QCOMPARE(int(UpdateSeal(id, {4, 4, "0101", "P1"}, {4, 4, dept, post})), moved);
        const Seal s = *LoadSeal(id);
        // A refused move leaves 公章 under 0101 P1.
        QCOMPARE(s.dept + ' ' + s.post, moved == int(SealSave::Saved) ? dept + ' ' + post : QStringLiteral("0101 P1"));
    }

    // 公章 is shown as read (4 × 4, 0101, P1) and the user ends it after another's change:
    // it is ended only while in use and still the seal shown; a seal stored again in
    // another form the window shows alike is ended.
    void terminationOverAnother_data() {
        // other runs after the window's read. outcome is the expected Termination. stored is the
        // end date and reason joined by a space: a single space while the seal is still in use,
        // and empty when the row is gone.
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");  // 作废日期 and 作废原因 afterwards
        const int meanwhile = int(Termination::ChangedMeanwhile);
        // The seal was already ended by the other. AlreadyTerminated is returned and the other's
        // date and reason are not overwritten.
        QTest::newRow("ended by another: its date and reason stay")
            << "UPDATE XZ印章设置 SET 作废日期 = '2024-05-06', 作废原因 = '他人' WHERE 名称 = '公章'" << int(Termination::AlreadyTerminated)
            << "2024-05-06 他人";
        QTest::newRow("renamed by another") << "UPDATE XZ印章设置 SET 名称 = '行政章' WHERE 名称 = '公章'" << meanwhile << " ";
        QTest::newRow("resized by another") << "UPDATE XZ印章设置 SET 宽度 = 5 WHERE 名称 = '公章'" << meanwhile << " ";
        QTest::newRow("moved to another department") << "UPDATE XZ印章设置 SET 部门 = '0102', 岗位 = 'P2' WHERE 名称 = '公章'"
                                                     << meanwhile << " ";
        QTest::newRow("given another position") << "UPDATE XZ印章设置 SET 岗位 = 'P2' WHERE 名称 = '公章'" << meanwhile << " ";
        QTest::newRow("deleted by another") << "DELETE FROM XZ印章设置 WHERE 名称 = '公章'" << int(Termination::Gone) << "";
        // The height is stored as text '4.0' and the codes carry trailing blanks. The case expects
        // these to count as the values shown, so the seal is ended.
        QTest::newRow("stored again in another form: sizes as text, blanks after the codes")
            << "UPDATE XZ印章设置 SET 高度 = '4.0', 部门 = '0101 ', 岗位 = 'P1  ' WHERE 名称 = '公章'" << int(Termination::Terminated)
            << "2025-03-04 遗失";
    }
    void terminationOverAnother() {
        QFETCH(QString, other);
        TestDb db;
        SealFixture::All(db);
        const qint64 id = db.Value("SELECT ID FROM XZ印章设置 WHERE 名称 = '公章'").toLongLong();
        OtherAdmin(db).Exec(other);
        // QTEST compares with the data column of the same name, here outcome.
        QTEST(int(TerminateSeal(id, "公章", {4, 4, "0101", "P1"}, QDate(2025, 3, 4), "遗失")), "outcome");
        const std::optional<Seal> s = LoadSeal(id);
        // A deleted row yields an empty string, which is distinct from the single space of a row
        // still in use.
        QTEST(s ? QStringLiteral("%1 %2").arg(s->terminated.toString(Qt::ISODate), s->reason) : QString(), "stored");
    }

    // Positions of a department, ended ones included, with empty holders.
    void positionsOfDepartment() {
        // Positions come in code order as code|name|holder. A position nobody holds has an empty
        // holder, and the ended P4 is included.
        TestDb db;
        SealFixture::All(db);
        QStringList got;
        for (const Position& p : PositionsOf("0101")) got << p.code + "|" + p.name + "|" + p.holder;
        QCOMPARE(got, (QStringList{"P1|主任|张三", "P3|文员|", "P4|秘书|王五"}));
    }

    // Owner selects which table holds the chosen seal name: DocumentKind uses XZ文件名称 keyed by
    // 文件编号, and ContractRoute uses 合同会签路径设置 keyed by 路径编号.
    void choiceReadsAndWritesItsOwner() {
        TestDb db;
        SealFixture::All(db);
        db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 印章名称) VALUES ('K1', '发文', NULL)");
        db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 印章名称) VALUES ('T1-0001', '路径', '公章')");
        QStringList active;
        // Only in-use seals are offered, so the terminated 财务章 is absent.
        for (const ActiveSeal& s : ActiveSeals()) active << s.name;
        QCOMPARE(active, (QStringList{"公章", "孤章"}));
        // A NULL seal name reads as an empty string inside an engaged optional. An owner key that
        // is not found reads as an empty optional.
        QCOMPARE(StoredSealName(Owner::DocumentKind, "K1"), std::optional<QString>(QString()));
        QCOMPARE(StoredSealName(Owner::ContractRoute, "T1-0001"), std::optional<QString>("公章"));
        // T1-0001 exists only as a contract route, so looking it up as a document kind finds no
        // row.
        QVERIFY(!StoredSealName(Owner::DocumentKind, "T1-0001"));
        // SetSealName takes the name as read and the name chosen. An empty string stands for no
        // seal.
        QCOMPARE(SetSealName(Owner::DocumentKind, "K1", "", "孤章"), SealChoice::Saved);
        // Choosing the empty string stores NULL, as the check two lines below shows.
        QCOMPARE(SetSealName(Owner::ContractRoute, "T1-0001", "公章", ""), SealChoice::Saved);
        QVERIFY(db.Value("SELECT 印章名称 FROM 合同会签路径设置").isNull());
        QCOMPARE(db.Value("SELECT 印章名称 FROM XZ文件名称").toString(), QStringLiteral("孤章"));
        // An owner key with no row yields OwnerGone.
        QCOMPARE(SetSealName(Owner::ContractRoute, "nope", "", "公章"), SealChoice::OwnerGone);
    }

    // A choice is stored only over the seal the window read for the owner, and only a seal
    // in use: otherwise nothing is written.
    void aChoiceOverAnother_data() {
        // chosen is the user's pick, and an empty string means none. In stored, "-" is a NULL name
        // and "" is a K1 row that no longer exists.
        QTest::addColumn<QString>("other");   // committed after the window read 公章 for K1
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // K1's 印章名称 after ("-" for null)
        QTest::newRow("nothing meanwhile") << QString() << "孤章" << int(SealChoice::Saved) << "孤章";
        // The other already stored the same seal the user chose, so the save goes through.
        QTest::newRow("another chose 孤章 too") << "UPDATE XZ文件名称 SET 印章名称 = '孤章'" << "孤章" << int(SealChoice::Saved)
                                             << "孤章";
        // The other chose 孤章 while this user clears the choice. The stored value no longer matches
        // the 公章 that was read, so the save is refused.
        QTest::newRow("another chose 孤章, 无 chosen") << "UPDATE XZ文件名称 SET 印章名称 = '孤章'" << ""
                                                    << int(SealChoice::ChangedMeanwhile) << "孤章";
        QTest::newRow("another chose none") << "UPDATE XZ文件名称 SET 印章名称 = NULL" << "孤章"
                                            << int(SealChoice::ChangedMeanwhile) << "-";
        // A seal must be in use when it is stored. Ending it meanwhile refuses the save and K1
        // keeps 公章.
        QTest::newRow("孤章 ended meanwhile") << "UPDATE XZ印章设置 SET 作废日期 = '2024-05-06' WHERE 名称 = '孤章'" << "孤章"
                                            << int(SealChoice::SealNotInUse) << "公章";
        QTest::newRow("孤章 removed meanwhile") << "DELETE FROM XZ印章设置 WHERE 名称 = '孤章'" << "孤章"
                                              << int(SealChoice::SealNotInUse) << "公章";
        // 财务章 was ended in the fixture, so it is refused even with no concurrent change.
        QTest::newRow("财务章 was ended before") << QString() << "财务章" << int(SealChoice::SealNotInUse) << "公章";
        QTest::newRow("K1 removed meanwhile") << "DELETE FROM XZ文件名称" << "孤章" << int(SealChoice::OwnerGone) << "";
        // Choosing none with no concurrent change stores NULL.
        QTest::newRow("无 chosen") << QString() << "" << int(SealChoice::Saved) << "-";
    }
    void aChoiceOverAnother() {
        QFETCH(QString, other);
        QFETCH(QString, chosen);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        SealFixture::All(db);
        // K1 starts with 公章, which matches the read name passed to SetSealName below.
        db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 印章名称) VALUES ('K1', '发文', '公章')");
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(SetSealName(Owner::DocumentKind, "K1", "公章", chosen)), result);
        const QVariant now = db.Value("SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'");
        // An invalid QVariant means the query found no K1 row and maps to an empty string. A NULL
        // maps to "-".
        QCOMPARE(!now.isValid() ? QString() : now.isNull() ? QStringLiteral("-") : now.toString(), stored);
    }
};

// QTEST_MAIN generates main, which creates the application object and runs every private slot in
// order.
QTEST_MAIN(TstSealData)
#include "tst_sealdata.moc"
