// Management offices without widgets: the list with department names, what a save
// writes (over another administrator's changes), the unique code, the delete with the lock row, the lock and interface
// writes, the bank columns and the number read from a box.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "charges/OfficeData.h"
#include "common/LeadingNumber.h"
#include "db/DbError.h"
#include "common/Session.h"

#include <QFile>

using namespace OfficeData;

namespace {
// Departments 0102 工程部 (active) and 0199 原企划部 (ended). Offices: 9 (department
// 0102 stored with blanks around it), 10 (ended department), GL03 (ended office),
// 11 (a department code nobody has), 12 (no department); the lock row of 10 and
// of 9, and an authorisation on 10.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('0199', '原企划部', '2018-06-30');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 办公地址, GYD_fzrName, GYD_tel, GYD_wxtel, 传真, 联系电话1, 联系电话2)"
        " VALUES ('9', '九号', ' 0102 ', '九路', '甲', '1', '2', '3', '4', '5');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES ('10', '十号', '0199');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 终止日期) VALUES ('GL03', '撤场', '0102', '2021-06-30');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES ('11', '十一号', '7777');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('12', '十二号');\n"
        "INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate) VALUES ('10', 1, '2024-01-02 09:00:00', '张三', '1', '2024-01-02 09:00:00');\n"
        "INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate) VALUES ('9', 0, '2024-01-02 09:00:00', '张三', '1', '2024-01-02 09:00:00');\n"
        "INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1001', '10');\n"));
}

qint64 IdOf(const TestDb& db, const QString& code) {
    return db.Value("SELECT GYD_ID FROM 设置管理处 WHERE GYD_DH = ?", {code}).toLongLong();
}

Office Sample(const QString& code) {
    Office o;
    o.code = code;
    o.name = QStringLiteral("新项目");
    o.head = QStringLiteral("李四");
    o.address = QStringLiteral("新路1号");
    o.departmentCode = QStringLiteral("0102");
    o.projectType = 1;
    return o;
}
}

namespace {
// The ID of the office stored under a code.
qint64 OfficeId(const TestDb& db, const char* code) {
    return db.Value("SELECT GYD_ID FROM 设置管理处 WHERE GYD_DH = ?", {QString::fromUtf8(code)}).toLongLong();
}
}

class TestOfficeData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        CurrentUserNo = QStringLiteral("8001");
        CurrentUserName = QStringLiteral("管理员");
    }

    // Expects the codes in text order, so "10" sorts before "9". GL03 is absent because it has an
    // end date. Office 10 still shows the name of its ended department. Office 11's unknown code
    // and office 12's missing code both give an empty name. Office 9 gets 工程部 although its
    // department is stored with blanks around it.
    void listsActiveOfficesInTextOrderWithDepartmentNames() {
        TestDb db;
        Fixture(db);
        const QList<ListRow> rows = LoadOffices();
        QStringList codes, names;
        // The comma operator appends this row's code and department name to the two lists in one
        // statement.
        for (const ListRow& r : rows) codes << r.code, names << r.departmentName;
        QCOMPARE(codes, QStringList({"10", "11", "12", "9"}));
        QCOMPARE(names, QStringList({"原企划部", "", "", "工程部"}));
        // Index 3 is office 9, since it sorts last by the text order checked above.
        const ListRow& nine = rows[3];
        QCOMPARE(QStringList({nine.name, nine.address, nine.head, nine.tel, nine.repairTel, nine.fax, nine.phone1, nine.phone2}),
                 QStringList({"九号", "九路", "甲", "1", "2", "3", "4", "5"}));
        QCOMPARE(nine.id, IdOf(db, "9"));
    }

    // 2,000 offices and as many departments are read by the one query.
    void manyOfficesInOneRead() {
        TestDb db;
        // The recursive CTE counts i from 1 to 2000 and inserts departments D1 to D2000, each
        // named 部门 followed by its number.
        db.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO 职能部门new (职能部门编号, 职能部门名称) SELECT 'D' || i, '部门' || i FROM n");
        // Each office Gnnnn points at the department D of the same i. The printf zero-padding
        // makes text order match numeric order, so G0001 comes first and the last row's department
        // is 部门2000.
        db.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO 设置管理处 (GYD_DH, 对应部门代号) SELECT printf('G%04d', i), 'D' || i FROM n");
        const QList<ListRow> rows = LoadOffices();
        QCOMPARE(rows.size(), 2000);
        QCOMPARE(rows.first().code, QStringLiteral("G0001"));
        QCOMPARE(rows.last().departmentName, QStringLiteral("部门2000"));
    }

    void addRefusesEveryCodeInUse_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("taken");
        // A code is taken whether its office is active or ended.
        QTest::newRow("active office") << "9" << true;
        QTest::newRow("ended office") << "GL03" << true;
        QTest::newRow("new code") << "13" << false;
        // "gl03" differs from the stored GL03 only in case and is accepted, so the code comparison
        // is case-sensitive.
        QTest::newRow("other case is another code") << "gl03" << false;
    }
    void addRefusesEveryCodeInUse() {
        QFETCH(QString, code);
        QFETCH(bool, taken);
        TestDb db;
        Fixture(db);
        // The row count is taken first so that an accepted add shows as exactly one more row and a
        // refused one as none.
        const int before = db.Count("设置管理处");
        Office o = Sample(code);
        QCOMPARE(AddOffice(o) == SaveResult::CodeTaken, taken);
        QCOMPARE(db.Count("设置管理处"), before + (taken ? 0 : 1));
        // On success AddOffice writes the new row's GYD_ID back into o.id.
        if (!taken) QCOMPARE(o.id, IdOf(db, code));
    }

    // Only the department table is filled, so 0102 is the one active department and no other
    // office exists.
    void addWritesEveryColumnAndTheStamp() {
        TestDb db;
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部')");
        Office o = Sample("13");
        o.nameEng = QStringLiteral("New");
        o.tel = QString();                      // Null
        o.repairTel = QStringLiteral("");       // an empty text, not Null
        // The blanks around the account holder must reach the column unchanged.
        o.accountHolder = QStringLiteral("  物业公司 ");
        // The bank text is stored as given; AddOffice does not pass it through JoinBank.
        o.bank = QStringLiteral("工商银行 6222");
        o.account = QStringLiteral("6222");
        o.settlementBase = 12.5;
        o.projectType = 2;
        QCOMPARE(AddOffice(o), SaveResult::Saved);
        const QSqlRecord r = db.Rows("SELECT * FROM 设置管理处 WHERE GYD_ID = ?", {o.id}).first();
        QCOMPARE(r.value("GYD_DH").toString(), QStringLiteral("13"));
        QCOMPARE(r.value("GYD_Name_eng").toString(), QStringLiteral("New"));
        QVERIFY(r.isNull("GYD_tel"));
        QVERIFY(!r.isNull("GYD_wxtel"));
        QCOMPARE(r.value("GYD_wxtel").toString(), QString());
        QCOMPARE(r.value("单位名称").toString(), QStringLiteral("  物业公司 "));
        QCOMPARE(r.value("开户银行").toString(), QStringLiteral("工商银行 6222"));
        QCOMPARE(r.value("结帐差额基数").toDouble(), 12.5);
        QCOMPARE(r.value("商用物业").toInt(), 2);
        // A new office gets no end date and no interface flag. Its start date is today, and it is
        // stamped with CurrentUserNo.
        QVERIFY(r.isNull("终止日期"));
        QVERIFY(r.isNull("接口调用"));
        // Only the first ten characters, the date part, are compared, since the stored value can
        // carry a time.
        QCOMPARE(r.value("开始日期").toString().left(10), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(r.value("czydh").toString(), QStringLiteral("8001"));
        QVERIFY(!r.value("Updatedate").toString().isEmpty());
    }

    // The code is written once: an update leaves it, and the rows that hang on it, alone;
    // the dates and the columns of the other screens too.
    void updateKeepsTheCodeAndTheDates() {
        TestDb db;
        Fixture(db);
        // Dates, the interface flag and 编号字 are set beforehand. This lets the test show that an
        // update leaves these columns as they were.
        db.Exec("UPDATE 设置管理处 SET 终止日期 = '2020-01-01', 开始日期 = '2001-01-01', 接口调用 = 1, 编号字 = 'A'"
                " WHERE GYD_DH = '10'");
        const Office read = *LoadOffice(IdOf(db, "10"));
        Office now = read;
        // Changing the code in the edited copy must have no effect on the stored row.
        now.code = QStringLiteral("99");
        now.name = QStringLiteral("新项目");
        QCOMPARE(UpdateOffice(read, now), SaveResult::Saved);
        const QSqlRecord r = db.Rows("SELECT * FROM 设置管理处 WHERE GYD_ID = ?", {read.id}).first();
        QCOMPARE(r.value("GYD_DH").toString(), QStringLiteral("10"));
        QCOMPARE(r.value("GYD_Name").toString(), QStringLiteral("新项目"));
        QVERIFY(r.value("终止日期").toString().startsWith("2020-01-01"));
        QVERIFY(r.value("开始日期").toString().startsWith("2001-01-01"));
        QCOMPARE(r.value("接口调用").toInt(), 1);
        QCOMPARE(r.value("编号字").toString(), QStringLiteral("A"));
        QCOMPARE(r.value("czydh").toString(), QStringLiteral("8001"));
        // No row under 99 confirms that the new code was neither written nor inserted as a second
        // office.
        QCOMPARE(db.Count("设置管理处", "GYD_DH = '99'"), 0);
    }

    // Office 9 as the window read it; another administrator changes it, then the user's
    // change is saved.
    void updateOverAnothersChange_data() {
        QTest::addColumn<QString>("other");    // the other's change, an SQL assignment ("" none; "delete")
        QTest::addColumn<QString>("typed");    // the user's change: column=value
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("after");  // column=value as stored after
        // The two administrators changed different columns, so the save merges them. The user's
        // name is written and the other's end date and phone are kept; czydh=8001 shows that a
        // write happened.
        QTest::newRow("terminated and a phone changed, the name typed: both kept")
            << "终止日期 = '2026-06-30', GYD_tel = '9'" << "GYD_Name=九号新" << int(SaveResult::Saved)
            << QStringList{"GYD_Name=九号新", "终止日期=2026-06-30", "GYD_tel=9", "czydh=8001"};
        // Both changed the same column to different values, so the result is ChangedMeanwhile. The
        // other's value stays, and czydh stays Null as the fixture left it.
        QTest::newRow("the phone both changed: nothing written")
            << "GYD_tel = '9'" << "GYD_tel=7" << int(SaveResult::ChangedMeanwhile)
            << QStringList{"GYD_tel=9", "GYD_Name=九号", "czydh=<null>"};
        // Both typed the same value, so there is no conflict and the save goes through.
        QTest::newRow("the same phone both typed") << "GYD_tel = '7'" << "GYD_tel=7" << int(SaveResult::Saved)
                                                  << QStringList{"GYD_tel=7"};
        QTest::newRow("the department another changed, the address typed")
            << "对应部门代号 = '0199'" << "办公地址=新九路" << int(SaveResult::Saved)
            << QStringList{"对应部门代号=0199", "办公地址=新九路"};
        // With nothing typed no UPDATE runs at all. The other's phone stays and czydh stays Null.
        QTest::newRow("nothing typed: nothing written, not even the stamp")
            << "GYD_wxtel = '8'" << "" << int(SaveResult::Saved) << QStringList{"GYD_wxtel=8", "czydh=<null>"};
        QTest::newRow("deleted meanwhile") << "delete" << "GYD_Name=九号新" << int(SaveResult::NotFound) << QStringList{};
        // A Null column rewritten as an empty text counts as unchanged, so it does not block the
        // user's save.
        QTest::newRow("a Null column rewritten as an empty text, the name typed: written")
            << "GYD_Name_eng = ''" << "GYD_Name=九号新" << int(SaveResult::Saved) << QStringList{"GYD_Name=九号新"};
        // The typed department is checked: the ended 0199 is refused. The stored value keeps its
        // blanks, " 0102 ".
        QTest::newRow("the department typed is ended: nothing written")
            << "" << "对应部门代号=0199" << int(SaveResult::DepartmentGone) << QStringList{"对应部门代号= 0102 ", "czydh=<null>"};
        QTest::newRow("the department typed is no department: nothing written")
            << "" << "对应部门代号=7777" << int(SaveResult::DepartmentGone) << QStringList{"对应部门代号= 0102 "};
        // DEPT makes the other administrator end department 0102 after the read, so the check is
        // made against the departments as stored at save time.
        QTest::newRow("the department typed ended by another meanwhile: nothing written")
            << "DEPT" << "对应部门代号=0102" << int(SaveResult::DepartmentGone) << QStringList{"对应部门代号= 0102 "};
    }
    void updateOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QStringList, after);
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "9");
        const Office read = *LoadOffice(id);
        // Each statement of the other administrator runs between the read and the save. That is
        // the interval in which the save must notice changes.
        if (other == QStringLiteral("delete")) OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_ID = ?", {id});
        else if (other == QStringLiteral("DEPT"))
            OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '0102'");
        else if (!other.isEmpty()) OtherAdmin(db).Exec("UPDATE 设置管理处 SET " + other + " WHERE GYD_ID = ?", {id});
        Office now = read;
        // The typed text is split at its first '='. An empty entry gives an empty column name, so
        // no field of now changes.
        const QString column = typed.section('=', 0, 0), value = typed.section('=', 1);
        if (column == QStringLiteral("GYD_Name")) now.name = value;
        if (column == QStringLiteral("GYD_tel")) now.tel = value;
        if (column == QStringLiteral("办公地址")) now.address = value;
        if (column == QStringLiteral("对应部门代号")) now.departmentCode = value;
        QCOMPARE(int(UpdateOffice(read, now)), result);
        for (const QString& expected : after) {
            const QString c = expected.section('=', 0, 0);
            const QVariant v = db.Value("SELECT " + c + " FROM 设置管理处 WHERE GYD_ID = ?", {id});
            // startsWith allows for a time part after stored dates. Null is compared as the text
            // <null>.
            QVERIFY2((v.isNull() ? QStringLiteral("<null>") : v.toString()).startsWith(expected.section('=', 1)),
                     qPrintable(c + ": " + v.toString()));
        }
    }

    // A remark stored with CR LF and saved untouched stays as stored; typed anew it is
    // stored with CR LF.
    void remarkKeepsItsLineBreaks() {
        TestDb db;
        Fixture(db);
        const qint64 id = IdOf(db, "9");
        // The remark is stored with CR LF, as the list window cannot show.
        db.Exec("UPDATE 设置管理处 SET 管理处基本情况 = ? WHERE GYD_ID = ?", {QStringLiteral("一行\r\n二行"), id});
        const Office read = *LoadOffice(id);
        Office now = read;
        // The text box hands back LF only. Since the description was not edited, this save must
        // leave the CR LF text as stored.
        now.description = QStringLiteral("一行\n二行");  // as a box gives it back
        now.name = QStringLiteral("九号新");
        QCOMPARE(UpdateOffice(read, now), SaveResult::Saved);
        QCOMPARE(db.Value("SELECT 管理处基本情况 FROM 设置管理处 WHERE GYD_ID = ?", {id}).toString(), QStringLiteral("一行\r\n二行"));
        const Office again = *LoadOffice(id);
        now = again;
        now.description = QStringLiteral("一行\n三行");
        // The remark now really differs, so it is written, and its LF is turned into CR LF.
        QCOMPARE(UpdateOffice(again, now), SaveResult::Saved);
        QCOMPARE(db.Value("SELECT 管理处基本情况 FROM 设置管理处 WHERE GYD_ID = ?", {id}).toString(), QStringLiteral("一行\r\n三行"));
    }

    // The office as the window read it, with the lock it showed: another's change to the
    // office or to its lock meanwhile keeps both; the lock row goes with the office.
    void deleteActsOnTheOfficeAndLockAsRead_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("other");  // another administrator's statements after the read
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("locks");  // the code's lock rows afterwards
        // Delete reports Sql::Update values, not SaveResult.
        const int saved = int(Sql::Update::Saved), meanwhile = int(Sql::Update::ChangedMeanwhile), gone = int(Sql::Update::Gone);
        QTest::newRow("as read, with its lock row") << "10" << "" << saved << 0;
        QTest::newRow("as read, without a lock row") << "11" << "" << saved << 0;
        // A change to any office column counts as a change meanwhile, the phone as well as the
        // interface flag in the next row. The office and its lock row both stay.
        QTest::newRow("its phone changed") << "10" << "UPDATE 设置管理处 SET GYD_tel = '0755' WHERE GYD_DH = '10'" << meanwhile << 1;
        QTest::newRow("its interface flag set") << "10" << "UPDATE 设置管理处 SET 接口调用 = 1 WHERE GYD_DH = '10'" << meanwhile << 1;
        // A change of the lock's state also refuses the delete.
        QTest::newRow("its lock cleared") << "10" << "UPDATE 房产信息编辑设定 SET 锁定 = 0 WHERE 管理处 = '10'" << meanwhile << 1;
        // Only the lock's writer changed. That is no conflict, and the delete removes both rows.
        QTest::newRow("its lock restamped only") << "10" << "UPDATE 房产信息编辑设定 SET CzyDH = '2' WHERE 管理处 = '10'" << saved << 0;
        // A lock row appearing where the read saw none is a change meanwhile.
        QTest::newRow("a lock row stored where it had none")
            << "11" << "INSERT INTO 房产信息编辑设定 (管理处, 锁定) VALUES ('11', 1)" << meanwhile << 1;
        QTest::newRow("deleted") << "10" << "DELETE FROM 设置管理处 WHERE GYD_DH = '10'" << gone << 1;
        QTest::newRow("deleted, a new office of its code")
            << "10" << "DELETE FROM 设置管理处 WHERE GYD_DH = '10'; INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('10', '十号')" << gone << 1;
    }
    void deleteActsOnTheOfficeAndLockAsRead() {
        QFETCH(QString, code);
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        Fixture(db);
        const Office read = *LoadOffice(IdOf(db, code));
        const LockRow lock = LoadLock(code);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        // The office count is taken after the other's statements, so only DeleteOffice's own
        // effect is measured.
        const int offices = db.Count("设置管理处");
        QCOMPARE(int(DeleteOffice(read, lock)), result);
        QCOMPARE(db.Count("设置管理处"), offices - (result == int(Sql::Update::Saved) ? 1 : 0));
        QTEST(db.Count("房产信息编辑设定", "管理处 = ?", {code}), "locks");
        // The lock row of office 9 must survive the delete of another office.
        QCOMPARE(db.Count("房产信息编辑设定", "管理处 = '9'"), 1);
        QCOMPARE(db.Count("授权小区", "管理处代号 = '10'"), 1);  // listed as missing by the authorisation screen
    }

    // A failing lock delete keeps the office.
    void deleteIsOneTransaction() {
        TestDb db;
        Fixture(db);
        // The trigger makes every delete of a lock row fail. The office row must still exist
        // afterwards, so both deletes run in one transaction that is rolled back.
        db.Exec("CREATE TRIGGER no_lock_delete BEFORE DELETE ON 房产信息编辑设定 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteOffice(*LoadOffice(IdOf(db, "10")), LoadLock("10")));
        QCOMPARE(db.Count("设置管理处", "GYD_DH = '10'"), 1);
    }

    void lockStateOfAnOffice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("state");
        // 锁定 = 1 reads as Locked and 锁定 = 0 as Clear; an office with no lock row reads None.
        QTest::newRow("locked") << "10" << int(Lock::Locked);
        QTest::newRow("clear") << "9" << int(Lock::Clear);
        QTest::newRow("no row") << "11" << int(Lock::None);
    }
    void lockStateOfAnOffice() {
        QFETCH(QString, code);
        QFETCH(int, state);
        TestDb db;
        Fixture(db);
        const LockRow row = LoadLock(code);
        QCOMPARE(int(row.state), state);
        // The lock's id is the lowest ID stored for the code, or 0 when there is none.
        QCOMPARE(row.id, db.Value("SELECT COALESCE(MIN(ID), 0) FROM 房产信息编辑设定 WHERE 管理处 = ?", {code}).toLongLong());
    }

    // Inserted once with its creator, then updated by its ID with the last writer only.
    void lockIsInsertedOnceThenUpdated() {
        TestDb db;
        Fixture(db);
        // Office 11 has no lock row, so WriteLock inserts one and returns its ID. 设置人 is the
        // current user's name and 日期 is filled.
        const qint64 id = WriteLock(OfficeId(db, "11"), "11", true);
        QCOMPARE(db.Count("房产信息编辑设定", "管理处 = '11'"), 1);
        QCOMPARE(LoadLock("11").id, id);
        QCOMPARE(int(LoadLock("11").state), int(Lock::Locked));
        QCOMPARE(db.Value("SELECT 设置人 FROM 房产信息编辑设定 WHERE ID = ?", {id}).toString(), QStringLiteral("管理员"));
        const QString created = db.Value("SELECT 日期 FROM 房产信息编辑设定 WHERE ID = ?", {id}).toString();
        QVERIFY(!created.isEmpty());

        const qint64 other = LoadLock("10").id;
        // A different user writes the second lock, which shows which columns an update restamps.
        CurrentUserNo = QStringLiteral("8002");
        CurrentUserName = QStringLiteral("别人");
        // Office 10 already has a row, so that row is updated and its ID returned. 锁定 and CzyDH
        // change and UpdateDate is renewed, while the creator 设置人 and 日期 keep their fixture
        // values.
        QCOMPARE(WriteLock(OfficeId(db, "10"), "10", false), other);
        const QSqlRecord r = db.Rows("SELECT * FROM 房产信息编辑设定 WHERE ID = ?", {other}).first();
        QCOMPARE(r.value("锁定").toInt(), 0);
        QCOMPARE(r.value("CzyDH").toString(), QStringLiteral("8002"));
        QCOMPARE(r.value("设置人").toString(), QStringLiteral("张三"));
        QCOMPARE(r.value("日期").toString(), QStringLiteral("2024-01-02 09:00:00"));
        QVERIFY(r.value("UpdateDate").toString() != QStringLiteral("2024-01-02 09:00:00"));
        // Three rows remain: the fixture's rows for 10 and 9, and the new one for 11.
        QCOMPARE(db.Count("房产信息编辑设定"), 3);
        // The user globals outlive this test's database, so they are put back for the tests that
        // expect the stamp 8001.
        CurrentUserNo = QStringLiteral("8001");
        CurrentUserName = QStringLiteral("管理员");
    }

    // A lock row removed meanwhile is written anew rather than lost.
    void lockRowGoneIsInsertedAgain() {
        TestDb db;
        Fixture(db);
        const qint64 old = LoadLock("10").id;
        // Removing the lock row of 10 behind the window's back leaves WriteLock nothing to update.
        db.Exec("DELETE FROM 房产信息编辑设定 WHERE ID = ?", {old});
        const qint64 id = WriteLock(OfficeId(db, "10"), "10", true);
        // A fresh row is inserted, so its ID differs from the removed one.
        QVERIFY(id != old);
        QCOMPARE(int(LoadLock("10").state), int(Lock::Locked));
    }

    // The lock goes on the office's row as stored when it is written: one another console
    // stored after the window read none is the one written, never a second row; an office
    // another deleted gets none.
    void lockWrittenOverWhatIsStoredThen() {
        TestDb db;
        Fixture(db);
        QCOMPARE(LoadLock("12").id, 0);
        OtherAdmin(db).Exec("INSERT INTO 房产信息编辑设定 (管理处, 锁定) VALUES ('12', 0)");
        const qint64 theirs = db.Value("SELECT ID FROM 房产信息编辑设定 WHERE 管理处 = '12'").toLongLong();
        // The window read no lock for 12, yet WriteLock updates the row the other administrator
        // stored meanwhile and returns that row's ID.
        QCOMPARE(WriteLock(OfficeId(db, "12"), "12", true), theirs);
        QCOMPARE(db.Count("房产信息编辑设定", "管理处 = '12'"), 1);
        QCOMPARE(int(LoadLock("12").state), int(Lock::Locked));

        const qint64 eleven = OfficeId(db, "11");
        OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH = '11'");
        // The office deleted by another gets no lock; WriteLock returns 0 and inserts nothing.
        QCOMPARE(WriteLock(eleven, "11", true), 0);
        QCOMPARE(db.Count("房产信息编辑设定", "管理处 = '11'"), 0);
        // Another's new office under the code of the one the window shows gets no lock from it.
        OtherAdmin(db).Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('11', '新管理处')");
        // The recreated office has the same code but another ID. The lock is tied to the ID the
        // window read, so nothing is written.
        QCOMPARE(WriteLock(eleven, "11", true), 0);
        QCOMPARE(db.Count("房产信息编辑设定", "管理处 = '11'"), 0);
    }

    // The switch of the office as the window read it: written only while the office is
    // stored as read; another's change of a shown column (an empty text for a Null one
    // aside) refuses it, a gone office is said gone.
    void interfaceFlagOfTheOfficeAsRead_data() {
        QTest::addColumn<QString>("other");  // another's statement after the read; empty: none
        QTest::addColumn<int>("result");     // Sql::Update
        QTest::addColumn<QVariant>("stored"); // 接口调用 of 9 afterwards
        QTest::newRow("as read: set") << QString() << int(Sql::Update::Saved) << QVariant(1);
        QTest::newRow("a Null English name rewritten as an empty text: set")
            << "UPDATE 设置管理处 SET GYD_Name_eng = '' WHERE GYD_DH = '9'" << int(Sql::Update::Saved) << QVariant(1);
        QTest::newRow("renamed by another: refused")
            << "UPDATE 设置管理处 SET GYD_Name = '改名' WHERE GYD_DH = '9'" << int(Sql::Update::ChangedMeanwhile) << QVariant();
        QTest::newRow("deleted by another: gone") << "DELETE FROM 设置管理处 WHERE GYD_DH = '9'" << int(Sql::Update::Gone)
                                                  << QVariant();
    }
    void interfaceFlagOfTheOfficeAsRead() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QVariant, stored);
        TestDb db;
        Fixture(db);
        const Office read = *LoadOffice(IdOf(db, "9"));
        // These statements run on the test's own connection after the read. The change is seen as
        // the same kind of interference either way.
        if (!other.isEmpty()) db.Exec(other);
        QCOMPARE(int(WriteInterfaceCalls(read, true)), result);
        const QVariant now = db.Value("SELECT 接口调用 FROM 设置管理处 WHERE GYD_DH = '9'");
        QCOMPARE(now.isNull() ? QVariant() : QVariant(now.toInt()), stored);
        // Office 10's flag stays Null, so the write touches only the office that was read.
        QVERIFY(db.Value("SELECT 接口调用 FROM 设置管理处 WHERE GYD_DH = '10'").isNull());
    }

    void bankBoxesJoined_data() {
        QTest::addColumn<QString>("bankBox");
        QTest::addColumn<QString>("accountBox");
        QTest::addColumn<QString>("bank");     // "<null>" for Null
        QTest::addColumn<QString>("account");
        // The bank column is the bank box, a blank, and the account; the account column holds the
        // account alone.
        QTest::newRow("both") << "工商银行" << "6222001" << "工商银行 6222001" << "6222001";
        // Blanks inside the bank box and blanks and line breaks inside the account are removed.
        // For example " 工商 银行 " and "6222 0000\r\n1111" give "工商银行 622200001111".
        QTest::newRow("inner blanks and breaks") << " 工商 银行 " << "6222 0000\r\n1111" << "工商银行 622200001111" << "622200001111";
        // Empty or blank-only boxes store Null in both columns, not empty texts.
        QTest::newRow("both empty") << "" << "" << "<null>" << "<null>";
        QTest::newRow("blanks only") << "  " << " " << "<null>" << "<null>";
    }
    void bankBoxesJoined() {
        QFETCH(QString, bankBox);
        QFETCH(QString, accountBox);
        QFETCH(QString, bank);
        QFETCH(QString, account);
        const BankColumns c = JoinBank(bankBox, accountBox);
        QCOMPARE(c.bank.isNull() ? QStringLiteral("<null>") : c.bank, bank);
        QCOMPARE(c.account.isNull() ? QStringLiteral("<null>") : c.account, account);
    }

    void bankColumnsSplit_data() {
        QTest::addColumn<QString>("bank");     // "<null>" for Null
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("bankBox");
        QTest::addColumn<QString>("accountBox");
        QTest::newRow("written by this screen") << "工商银行 6222001" << "6222001" << "工商银行" << "6222001";
        // When the bank column has a blank, the account box comes from the text after it and the
        // account column is not used.
        QTest::newRow("the account column is not shown") << "工商银行 6222001" << "9999" << "工商银行" << "6222001";
        // The digit groups after the first blank are shown as stored, inner blanks included.
        QTest::newRow("invoicing form: account in groups") << "建设银行 3105 0161 3600" << "<null>" << "建设银行" << "3105 0161 3600";
        // The run of blanks after the bank name is skipped, so the account box starts at the
        // digits.
        QTest::newRow("two blanks in a row") << "建设银行  3105" << "<null>" << "建设银行" << "3105";
        // Without a blank, the bank column is all bank name and the account box comes from the
        // account column.
        QTest::newRow("no blank") << "建设银行" << "3105" << "建设银行" << "3105";
        // A Null bank column shows two empty boxes whatever the account column holds.
        QTest::newRow("null") << "<null>" << "3105" << "" << "";
    }
    void bankColumnsSplit() {
        QFETCH(QString, bank);
        QFETCH(QString, account);
        QFETCH(QString, bankBox);
        QFETCH(QString, accountBox);
        // "<null>" in the table becomes a null QString.
        auto value = [](const QString& s) { return s == QStringLiteral("<null>") ? QString() : s; };
        const BankColumns c = SplitBank(value(bank), value(account));
        QCOMPARE(c.bank, bankBox);
        QCOMPARE(c.account, accountBox);
        // Saving what is shown keeps every digit of the account.
        if (!bankBox.isEmpty()) {
            // Joining the shown boxes again yields the bank box, a blank and the digits with their
            // group blanks removed, so saving the split loses no digit.
            QString digits = accountBox;
            digits.remove(QLatin1Char(' '));
            QCOMPARE(JoinBank(c.bank, c.account).bank, bankBox + QLatin1Char(' ') + digits);
        }
    }

    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // LeadingNumber reads the number at the start of the text and stops at the first character
        // that cannot continue it.
        QTest::newRow("with a unit") << "12.5元" << 12.5;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Blanks, tabs and line feeds inside the number are skipped: " 1 2\t3\n.5" reads 123.5.
        QTest::newRow("blanks tabs and line feeds skipped") << " 1 2\t3\n.5" << 123.5;
        QTest::newRow("negative") << "-3.25" << -3.25;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1.5E2元" << 150.0;
        // D works as an exponent letter like E: "2d-1" is 2 times 10 to the power −1, which is
        // 0.2.
        QTest::newRow("D exponent") << "2d-1" << 0.2;
        QTest::newRow("E without digits stops") << "7e" << 7.0;
        QTest::newRow("hexadecimal") << "&H1F" << 31.0;
        // The &O prefix is accepted in lower case and reads octal: 17 is 15, and the x stops it.
        QTest::newRow("octal") << "&o17x" << 15.0;
        // An ampersand not followed by H or O gives no number.
        QTest::newRow("ampersand alone") << "&12" << 0.0;
        QTest::newRow("full-width digits are no number") << "１２" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        // Numbers too large for a double read 0 in every form.
        QTest::newRow("decimal past a double") << "1e999" << 0.0;
        QTest::newRow("hexadecimal past a double") << "&H" + QString(300, 'F') << 0.0;
        QTest::newRow("octal past a double") << "&O" + QString(400, '7') << 0.0;
        // Thirteen F's are 52 bits, which a double holds exactly, so the value is kept whole.
        QTest::newRow("largest hexadecimal kept") << "&H" + QString(13, 'F') << double(0xFFFFFFFFFFFFF);
        // The fuzzing case: its first byte chose the parser, the rest is the text.
        QFile f(QFINDTESTDATA("cases/crash-leadingnumber-hex-infinite"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first byte of the file is dropped with mid(1), and the rest is read as Latin-1 text
        // that must give 0.
        QTest::newRow("fuzzing case") << QString::fromLatin1(f.readAll().mid(1)) << 0.0;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }
};

// QTEST_MAIN runs every private slot, with its data rows, in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOfficeData)
#include "tst_officedata.moc"
