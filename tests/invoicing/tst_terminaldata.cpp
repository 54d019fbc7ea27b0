// Invoicing terminals without widgets: a department's row and its office's address
// saved over another administrator's change, a row or an office deleted meanwhile, and a
// row another added for a department that had none.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "invoicing/TerminalData.h"

using namespace TerminalData;

namespace {
// Departments 0101 财务部 and 0102 工程部. Office GL01 of department 0101 (工商银行 6222,
// 一号路1号); 0101's row with the paper terminal T001 and no place. Department 0102 has an
// office GL02 and no row.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 百望云机构代码, 开户银行, 银行账号, 办公地址)"
        " VALUES ('GL01', '一号项目', '0101', 'ORG01', '工商银行', '6222', '一号路1号');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 开户银行, 办公地址)"
        " VALUES ('GL02', '二号项目', '0102', '建设银行', '二号路2号');\n"
        "INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码,"
        " 百望云机构名称, 开户银行及账号, 营业地址及电话) VALUES ('0101', '财务部', 'GL01', '一号项目', 'T001', 'ORG01',"
        " '财务部开票', '工商银行 6222', '一号路1号');\n"));
}

// A department's row as "开票终端代码|开票机器地点|营业地址及电话" (<null> for Null), then
// " / " and its office's 办公地址|开户银行.
QString Stored(const TestDb& db, const QString& dept) {
    QStringList rows;
    for (const QSqlRecord& r : db.Rows("SELECT 开票终端代码, 开票机器地点, 营业地址及电话 FROM 开票部门对应开票终端设置"
                                       " WHERE 部门代号 = ? ORDER BY ID",
                                       {dept})) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
        rows << cells.join('|');
    }
    const QSqlRecord o = db.Rows("SELECT 办公地址, 开户银行 FROM 设置管理处 WHERE 对应部门代号 = ?", {dept}).value(0);
    return rows.join(' ') + " / " + (o.isEmpty() ? QStringLiteral("<gone>") : o.value(0).toString() + '|' + o.value(1).toString());
}
}

namespace {
// 0102's row as "部门名称|管理处代码|管理处名称"; empty without one.
QString JoinedRowsOf(const TestDb& db) {
    const QSqlRecord r = db.Rows("SELECT 部门名称, 管理处代码, 管理处名称 FROM 开票部门对应开票终端设置 WHERE 部门代号 = '0102'").value(0);
    return r.isEmpty() ? QString() : QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()}.join('|');
}

// The row the user types for 工程部 (0102), which has none, under its office as read.
Terminal NewRowFor0102(const Office& office) {
    Terminal now;
    now.deptCode = QStringLiteral("0102");
    now.deptName = QStringLiteral("工程部");
    now.officeCode = office.code;
    now.officeName = office.name;
    now.paperCode = QStringLiteral("T060");
    now.orgName = QStringLiteral("工程部");
    now.bank = office.bank;
    now.address = office.address;
    return now;
}
}

class TestTerminalData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // 0101's row and office as the window read them; another administrator changes one
    // of them, then the user's change is saved.
    void aSaveOverAnothersChange_data() {
        QTest::addColumn<QString>("other");  // the other's statement
        QTest::addColumn<QString>("typed");  // the box the user changed: paper, place or address
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the place set by the other, the paper code typed: the place stays")
            << "UPDATE 开票部门对应开票终端设置 SET 开票机器地点 = '二楼'" << "paper" << int(SaveResult::Saved)
            << "T002|二楼|一号路1号 / 一号路1号|工商银行";
        QTest::newRow("the paper code changed by both: nothing written")
            << "UPDATE 开票部门对应开票终端设置 SET 开票终端代码 = 'T009'" << "paper" << int(SaveResult::ChangedMeanwhile)
            << "T009|<null>|一号路1号 / 一号路1号|工商银行";
        QTest::newRow("the office's address changed by the other, the place typed: the office keeps it")
            << "UPDATE 设置管理处 SET 办公地址 = '新路8号' WHERE GYD_DH = 'GL01'" << "place" << int(SaveResult::Saved)
            << "T001|一楼|一号路1号 / 新路8号|工商银行";
        QTest::newRow("the office's address changed by the other and the address typed: nothing written")
            << "UPDATE 设置管理处 SET 办公地址 = '新路8号' WHERE GYD_DH = 'GL01'" << "address" << int(SaveResult::ChangedMeanwhile)
            << "T001|<null>|一号路1号 / 新路8号|工商银行";
        QTest::newRow("nothing changed by the other, the address typed: the row and the office get it")
            << "UPDATE 设置管理处 SET GYD_Name = '一号项目' WHERE GYD_DH = 'GL01'" << "address" << int(SaveResult::Saved)
            << "T001|<null>|三号路3号 / 三号路3号|工商银行";
        QTest::newRow("the row deleted by the other: nothing written, not added again")
            << "DELETE FROM 开票部门对应开票终端设置" << "place" << int(SaveResult::RowGone) << " / 一号路1号|工商银行";
        QTest::newRow("the office deleted by the other, the address typed: nothing written")
            << "DELETE FROM 设置管理处 WHERE GYD_DH = 'GL01'" << "address" << int(SaveResult::OfficeGone)
            << "T001|<null>|一号路1号 / <gone>";
    }
    void aSaveOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const Terminal read = *LoadTerminal("0101");
        const std::optional<Office> office = LoadOffice("0101");
        QVERIFY(office);
        OtherAdmin(db).Exec(other);
        Terminal now = read;
        std::optional<Office> officeNow = office;
        if (typed == QStringLiteral("paper")) now.paperCode = QStringLiteral("T002");
        if (typed == QStringLiteral("place")) now.place = QStringLiteral("一楼");
        if (typed == QStringLiteral("address")) now.address = officeNow->address = QStringLiteral(" 三号路3号 ");
        QCOMPARE(int(SaveTerminal(read, now, office, officeNow).result), result);
        QCOMPARE(Stored(db, "0101"), stored);
    }

    // 0102 had no row when the window showed it; another administrator adds one before
    // the user's save: the department keeps one row, and the user's values, which differ
    // from the other's, are not written over it. Where the other stored what the user
    // typed, the save goes through on that row.
    void aRowAddedMeanwhileIsNotAddedTwice_data() {
        QTest::addColumn<QString>("othersPaper");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");
        QTest::newRow("another paper code") << "T050" << int(SaveResult::ChangedMeanwhile) << "T050|<null>|二号路2号 / 二号路2号|建设银行";
        QTest::newRow("the same values") << "T060" << int(SaveResult::Saved) << "T060|一楼|二号路2号 / 二号路2号|建设银行";
    }
    void aRowAddedMeanwhileIsNotAddedTwice() {
        QFETCH(QString, othersPaper);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const std::optional<Office> office = LoadOffice("0102");
        QVERIFY(!LoadTerminal("0102"));
        OtherAdmin(db).Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码,"
                            " 百望云机构代码, 百望云机构名称, 开户银行及账号, 营业地址及电话) VALUES ('0102', '工程部', 'GL02',"
                            " '二号项目', ?, '', '工程部', '建设银行', '二号路2号')",
                            {othersPaper});
        Terminal now = NewRowFor0102(*office);
        now.place = QStringLiteral("一楼");
        QCOMPARE(int(SaveTerminal(Terminal{}, now, office, office).result), result);
        QCOMPARE(Stored(db, "0102"), stored);
    }

    // 0101's row deleted by the user as the window read it, after another's statement: a
    // row another changed stays (its stamp alone, or blanks around a text, are no change);
    // one another deleted, or deleted and stored anew, is gone, the new row staying.
    void aDeleteActsOnTheRowAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing meanwhile: deleted") << QString() << int(Sql::Update::Saved) << " / 一号路1号|工商银行";
        QTest::newRow("its stamp written again: deleted")
            << "UPDATE 开票部门对应开票终端设置 SET 启用日期 = '2026-01-05 10:20:30', CzyDH = '9'" << int(Sql::Update::Saved)
            << " / 一号路1号|工商银行";
        QTest::newRow("its paper code written again with blanks around it: deleted")
            << "UPDATE 开票部门对应开票终端设置 SET 开票终端代码 = ' T001 '" << int(Sql::Update::Saved) << " / 一号路1号|工商银行";
        QTest::newRow("its paper code changed: kept")
            << "UPDATE 开票部门对应开票终端设置 SET 开票终端代码 = 'T009'" << int(Sql::Update::ChangedMeanwhile)
            << "T009|<null>|一号路1号 / 一号路1号|工商银行";
        QTest::newRow("its place set: kept")
            << "UPDATE 开票部门对应开票终端设置 SET 开票机器地点 = '二楼'" << int(Sql::Update::ChangedMeanwhile)
            << "T001|二楼|一号路1号 / 一号路1号|工商银行";
        QTest::newRow("its e-invoice code set: kept")
            << "UPDATE 开票部门对应开票终端设置 SET 电票终端代码 = 'E1'" << int(Sql::Update::ChangedMeanwhile)
            << "T001|<null>|一号路1号 / 一号路1号|工商银行";
        QTest::newRow("deleted: gone") << "DELETE FROM 开票部门对应开票终端设置" << int(Sql::Update::Gone) << " / 一号路1号|工商银行";
        QTest::newRow("deleted and stored anew with the same values: gone, the new row stays")
            << "DELETE FROM 开票部门对应开票终端设置; INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 管理处代码, 管理处名称,"
               " 开票终端代码, 百望云机构代码, 百望云机构名称, 开户银行及账号, 营业地址及电话) VALUES ('0101', '财务部', 'GL01',"
               " '一号项目', 'T001', 'ORG01', '财务部开票', '工商银行 6222', '一号路1号')"
            << int(Sql::Update::Gone) << "T001|<null>|一号路1号 / 一号路1号|工商银行";
    }
    void aDeleteActsOnTheRowAsRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const Terminal read = *LoadTerminal("0101");
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(DeleteTerminal(read)), outcome);
        QCOMPARE(Stored(db, "0101"), stored);
    }

    // A department without a row whose office another administrator deleted meanwhile:
    // no row is added naming it.
    void aNewRowUnderAnOfficeGoneIsNotAdded() {
        TestDb db;
        Fixture(db);
        const std::optional<Office> office = LoadOffice("0102");
        OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH = 'GL02'");
        const Terminal now = NewRowFor0102(*office);
        QCOMPARE(SaveTerminal(Terminal{}, now, office, office).result, SaveResult::OfficeGone);
        QCOMPARE(db.Count("开票部门对应开票终端设置", "部门代号 = '0102'"), 0);
    }

    // The department and its office as stored when the save runs: one another ended or
    // deleted refuses the save, nothing written; one renamed or an office renamed is
    // written by its name as stored.
    void aNewRowUnderItsDepartmentAsStored_data() {
        QTest::addColumn<QString>("other");  // another's statement after the read
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // 部门名称|管理处代码|管理处名称 of 0102's row
        QTest::newRow("as read") << QString() << int(SaveResult::Saved) << "工程部|GL02|二号项目";
        QTest::newRow("the department renamed") << "UPDATE 职能部门new SET 职能部门名称 = '工程二部' WHERE 职能部门编号 = '0102'"
                                                << int(SaveResult::Saved) << "工程二部|GL02|二号项目";
        QTest::newRow("the office renamed") << "UPDATE 设置管理处 SET GYD_Name = '二号新项目' WHERE GYD_DH = 'GL02'"
                                            << int(SaveResult::Saved) << "工程部|GL02|二号新项目";
        QTest::newRow("the department ended") << "UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '0102'"
                                              << int(SaveResult::DepartmentGone) << QString();
        QTest::newRow("the department deleted") << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0102'"
                                                << int(SaveResult::DepartmentGone) << QString();
        QTest::newRow("the office ended") << "UPDATE 设置管理处 SET 终止日期 = '2020-01-01' WHERE GYD_DH = 'GL02'"
                                          << int(SaveResult::OfficeGone) << QString();
        QTest::newRow("the office given to another department")
            << "UPDATE 设置管理处 SET 对应部门代号 = '0101' WHERE GYD_DH = 'GL02'" << int(SaveResult::OfficeGone) << QString();
    }
    void aNewRowUnderItsDepartmentAsStored() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const std::optional<Office> office = LoadOffice("0102");
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(SaveTerminal(Terminal{}, NewRowFor0102(*office), office, office).result), result);
        QCOMPARE(JoinedRowsOf(db), stored);
    }

    // A stored row of a department another ended meanwhile is not written.
    void aRowOfADepartmentEndedIsNotWritten() {
        TestDb db;
        Fixture(db);
        const std::optional<Terminal> read = LoadTerminal("0101");
        OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2020-01-01' WHERE 职能部门编号 = '0101'");
        Terminal now = *read;
        now.place = QStringLiteral("一楼");
        const std::optional<Office> office = LoadOffice("0101");
        QCOMPARE(SaveTerminal(*read, now, office, office).result, SaveResult::DepartmentGone);
        QCOMPARE(Stored(db, "0101"), QStringLiteral("T001|<null>|一号路1号 / 一号路1号|工商银行"));
    }
};

QTEST_MAIN(TestTerminalData)
#include "tst_terminaldata.moc"
