// Reads and batch writes of the employee-authorisation screens, without widgets.
#include "AuthFixture.h"
#include "OtherAdmin.h"
#include "ThroughOdbc.h"
#include "TestSupport.h"

#include "db/Sql.h"
#include "db/StoredDate.h"
#include "organisation/AuthorisationData.h"

using namespace AuthorisationData;

namespace {
QStringList Nos(const QList<EmployeeHit>& hits) {
    QStringList out;
    for (const auto& h : hits) out << h.no;
    return out;
}
QStringList Codes(const QList<Office>& offices) {
    QStringList out;
    for (const auto& o : offices) out << o.code;
    return out;
}
QStringList GrantedCodes(const TestDb& db, const QString& table, const QString& column, const QString& employeeNo) {
    QStringList out;
    for (const auto& r : db.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE 工号 = ? ORDER BY %1").arg(column, table), {employeeNo}))
        out << r.value(0).toString();
    return out;
}
// The grant rows of the employee for the codes, as a list reads them (every row of a code).
QList<GrantRow> RowsOf(const TestDb& db, bool offices, const QString& employeeNo, const QStringList& codes) {
    QList<GrantRow> out;
    const QString sql = offices ? QStringLiteral("SELECT ID, 管理处代号, '' FROM 授权小区 WHERE 工号 = ? ORDER BY ID")
                                : QStringLiteral("SELECT ID, 部门代号, 部门名称 FROM 授权部门 WHERE 工号 = ? ORDER BY ID");
    for (const auto& r : db.Rows(sql, {employeeNo}))
        if (codes.contains(r.value(1).toString())) out << GrantRow{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString()};
    return out;
}
// Grants the codes to employee 1001, as offices or as departments (each named 名<code>).
WriteResult Grant(bool offices, const QStringList& codes) {
    if (offices) return GrantOffices("1001", codes, "8001");
    QList<Department> departments;
    for (const QString& code : codes) departments << Department{code, "名" + code};
    return GrantDepartments("1001", departments, "8001");
}
}

class TestAuthData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void searchMatchesWholeNameOrNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("shared name") << "李四" << QStringList{"1002", "1004"};
        QTest::newRow("number") << "1003" << QStringList{"1003"};
        QTest::newRow("part of a name") << "李" << QStringList{};
        QTest::newRow("leading blank") << " 李四" << QStringList{};
        QTest::newRow("employee who left") << "1005" << QStringList{};
        QTest::newRow("no main position") << "钱七" << QStringList{};
        QTest::newRow("quote in the text") << "x' OR '1'='1" << QStringList{};
        QTest::newRow("code-name text") << "1002 李四" << QStringList{};
    }
    void searchMatchesWholeNameOrNumber() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestDb db;
        LoadAuthFixture(db);
        QCOMPARE(Nos(FindEmployees(text)), expected);
    }

    void searchShowsDepartmentOfMainPosition() {
        TestDb db;
        LoadAuthFixture(db);
        const auto hits = FindEmployees("李四");
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits[0].name, QString("李四"));
        QCOMPARE(hits[0].deptName, QString("工程部"));
        QCOMPARE(hits[0].deptCode, QString("0102"));
        QCOMPARE(hits[1].deptCode, QString("0201"));
    }

    void departmentEmployeesOncePerPositionHeld() {
        TestDb db;
        LoadAuthFixture(db);
        const auto rows = DepartmentEmployees("0201");
        QStringList got;
        for (const auto& r : rows) got << r.no + ":" + r.postName;
        got.sort();  // equal numbers may come in either order
        QCOMPARE(got, (QStringList{"1003:客服主管", "1004:回访专员", "1004:客服专员"}));
        QVERIFY(DepartmentEmployees("0101").isEmpty());  // vacant position
        QVERIFY(DepartmentEmployees("x' OR '1'='1").isEmpty());
    }

    void ownDepartmentsAreTheCurrentPositions() {
        TestDb db;
        LoadAuthFixture(db);
        auto own = OwnDepartments("1002");
        QCOMPARE(own.size(), 1);  // the ended assignment in 0101 does not count
        QCOMPARE(own[0].code, QString("0102"));
        QCOMPARE(own[0].name, QString("工程部"));
        QCOMPARE(OwnDepartments("1004").size(), 2);  // one department, two positions
        QVERIFY(OwnDepartments("1007").isEmpty());
    }

    void departmentGrantRoundTrip() {
        TestDb db;
        LoadAuthFixture(db);
        const QDateTime first(QDate(2026, 1, 2), QTime(8, 30, 0));
        auto r = GrantDepartments("1002", {{"010201", "工程一组"}, {"0101", "财务部"}, {"010202", "工程二组"}}, "8001", first);
        QVERIFY(r.employeeKnown);
        QCOMPARE(r.changed, 3);
        const auto grants = DepartmentGrants("1002");
        QStringList order;
        for (const auto& g : grants) order << g.code + " " + g.name;
        QCOMPARE(order, (QStringList{"0101 财务部", "010201 工程一组", "010202 工程二组"}));
        QVERIFY(grants[0].id > 0);
        QCOMPARE(db.Value("SELECT CzyDH FROM 授权部门 WHERE 部门代号 = '0101'").toString(), QString("8001"));
        QCOMPARE(db.Value("SELECT Updatedate FROM 授权部门 WHERE 部门代号 = '0101'").toDateTime(), first);

        // Already granted and twice in one batch: inserted once, old name and stamp kept.
        r = GrantDepartments("1002", {{"0101", "新名称"}, {"0201", "客服部"}, {"0201", "客服部"}}, "9002");
        QCOMPARE(r.changed, 1);
        QCOMPARE(db.Count("授权部门", "工号 = '1002'"), 4);
        QCOMPARE(db.Value("SELECT 部门名称 FROM 授权部门 WHERE 部门代号 = '0101'").toString(), QString("财务部"));
        QCOMPARE(db.Value("SELECT CzyDH FROM 授权部门 WHERE 部门代号 = '0101'").toString(), QString("8001"));
        QCOMPARE(db.Value("SELECT Updatedate FROM 授权部门 WHERE 部门代号 = '0101'").toDateTime(), first);

        // Revoking removes every row of the code (a duplicate left by older data too).
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0101', '财务部')");
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1003', '0101', '财务部')");
        r = RevokeDepartments("1002", RowsOf(db, false, "1002", {"0101", "0201"}));
        QVERIFY(r.employeeKnown);
        QCOMPARE(r.changed, 3);
        QCOMPARE(GrantedCodes(db, "授权部门", "部门代号", "1002"), (QStringList{"010201", "010202"}));
        QCOMPARE(db.Count("授权部门", "工号 = '1003'"), 1);  // another employee's grant stays
    }

    void officeQueries() {
        TestDb db;
        LoadAuthFixture(db);
        // The department's own offices, live or ended, are never offered; length, then code.
        QCOMPARE(Codes(OfferedOffices("0102")), (QStringList{"GL02", "GL04", "GL10"}));
        QCOMPARE(Codes(OfferedOffices("0201")), (QStringList{"GL01", "GL04", "GL10"}));
        QCOMPARE(Codes(OfferedOffices("nowhere")), (QStringList{"GL01", "GL02", "GL04", "GL10"}));
        QCOMPARE(Codes(OfferedOffices("x' OR '1'='1")), (QStringList{"GL01", "GL02", "GL04", "GL10"}));
        QCOMPARE(OfferedOffices("0102").first().name, QString("二号项目"));
    }

    void officeGrantRoundTripWithEndedOffices() {
        TestDb db;
        LoadAuthFixture(db);
        auto r = GrantOffices("1003", {"GL10", "GL01"}, "8001");
        QVERIFY(r.employeeKnown);
        QCOMPARE(r.changed, 2);
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1003', 'GL03')");  // granted before the office ended
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1003', 'GL77')");  // office since deleted

        auto grants = OfficeGrants("1003");
        QStringList got;
        for (const auto& g : grants)
            got << g.code + "|" + g.name + "|" + (g.ended ? "ended" : g.missing ? "missing" : "live");
        QCOMPARE(got, (QStringList{"GL01|一号项目|live", "GL03|三号项目|ended", "GL10|十号项目|live", "GL77||missing"}));

        // Granting again inserts only what is new and keeps the old stamp.
        const QString stamp = db.Value("SELECT Updatedate FROM 授权小区 WHERE 管理处代号 = 'GL01'").toString();
        r = GrantOffices("1003", {"GL01", "GL04"}, "9002");
        QCOMPARE(r.changed, 1);
        QCOMPARE(db.Value("SELECT CzyDH FROM 授权小区 WHERE 管理处代号 = 'GL01'").toString(), QString("8001"));
        QCOMPARE(db.Value("SELECT Updatedate FROM 授权小区 WHERE 管理处代号 = 'GL01'").toString(), stamp);

        // Ended and deleted offices can be revoked.
        r = RevokeOffices("1003", RowsOf(db, true, "1003", {"GL03", "GL77"}));
        QCOMPARE(r.changed, 2);
        QCOMPARE(GrantedCodes(db, "授权小区", "管理处代号", "1003"), (QStringList{"GL01", "GL04", "GL10"}));
    }

    void unknownEmployeeIsRefused_data() {
        QTest::addColumn<QString>("employee");
        QTest::newRow("not in the archive") << "9999";
        QTest::newRow("empty") << "";
        QTest::newRow("quote") << "1001' OR '1'='1";
    }
    void unknownEmployeeIsRefused() {
        QFETCH(QString, employee);
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号) VALUES (?, '0101')", {employee});
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES (?, 'GL01')", {employee});
        QVERIFY(!GrantDepartments(employee, {{"0201", "客服部"}}, "8001").employeeKnown);
        QVERIFY(!GrantOffices(employee, {"GL02"}, "8001").employeeKnown);
        QVERIFY(!RevokeDepartments(employee, RowsOf(db, false, employee, {"0101"})).employeeKnown);
        QVERIFY(!RevokeOffices(employee, RowsOf(db, true, employee, {"GL01"})).employeeKnown);
        QCOMPARE(db.Count("授权部门"), 1);
        QCOMPARE(db.Count("授权小区"), 1);
    }

    // A grant under a department or office another removed after the screen listed it:
    // nothing at all is written, and the ones gone are named.
    void grantUnderARemovedParent_data() {
        QTest::addColumn<bool>("offices");
        QTest::addColumn<QString>("other");       // the other's statement
        QTest::addColumn<QStringList>("granting");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("granted");  // 1001's grants of that kind afterwards
        QTest::newRow("a department removed") << false << "DELETE FROM 职能部门new WHERE 职能部门编号 IN ('0201', '010202')"
                                              << QStringList{"0101", "0201", "010202", "0201"} << QStringList{"0201", "010202"}
                                              << QStringList{"0102"};
        QTest::newRow("a department ended") << false << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0201'"
                                            << QStringList{"0101", "0201"} << QStringList{"0201"} << QStringList{"0102"};
        QTest::newRow("a department ended in another program's date form")
            << false << "UPDATE 职能部门new SET 终止日期 = '2024/1/5 10:20:30' WHERE 职能部门编号 = '0101'"
            << QStringList{"0101", "0201"} << QStringList{"0101"} << QStringList{"0102"};
        QTest::newRow("a department granted before and since ended is passed over")
            << false << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0102'" << QStringList{"0102", "0201"}
            << QStringList{} << QStringList{"0102", "0201"};
        QTest::newRow("a department granted before and since removed is passed over")
            << false << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0102'" << QStringList{"0101", "0102"} << QStringList{}
            << QStringList{"0101", "0102"};
        QTest::newRow("an office removed") << true << "DELETE FROM 设置管理处 WHERE GYD_DH = 'GL04'"
                                           << QStringList{"GL02", "GL04"} << QStringList{"GL04"} << QStringList{"GL01"};
        QTest::newRow("an office ended") << true << "UPDATE 设置管理处 SET 终止日期 = '2024-01-01' WHERE GYD_DH = 'GL04'"
                                         << QStringList{"GL02", "GL04"} << QStringList{"GL04"} << QStringList{"GL01"};
        QTest::newRow("an office ended in another program's date form")
            << true << "UPDATE 设置管理处 SET 终止日期 = '2024/1/5 10:20:30' WHERE GYD_DH = 'GL02'" << QStringList{"GL02", "GL04"}
            << QStringList{"GL02"} << QStringList{"GL01"};
        QTest::newRow("an office granted before and since ended is passed over")
            << true << "UPDATE 设置管理处 SET 终止日期 = '2024-01-01' WHERE GYD_DH = 'GL01'" << QStringList{"GL01", "GL04"}
            << QStringList{} << QStringList{"GL01", "GL04"};
    }
    void grantUnderARemovedParent() {
        QFETCH(bool, offices);
        QFETCH(QString, other);
        QFETCH(QStringList, granting);
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1001', '0102', '工程部')");
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1001', 'GL01')");
        OtherAdmin(db).Exec(other);
        const WriteResult r = Grant(offices, granting);
        QVERIFY(r.employeeKnown);
        QTEST(r.gone, "gone");
        QTEST(offices ? GrantedCodes(db, "授权小区", "管理处代号", "1001") : GrantedCodes(db, "授权部门", "部门代号", "1001"),
              "granted");
    }

    // A grant of thousands of departments or offices, some of which another removed after
    // the screen listed them (one in each statement of the check, one ticked twice):
    // nothing is written, and each one gone is named once, in the order given. The codes
    // are read a thousand a statement, never one a code nor every code of the table.
    void grantOfThousandsNamesEachOneGone_data() {
        QTest::addColumn<bool>("offices");
        QTest::newRow("departments") << false;
        QTest::newRow("offices") << true;
    }
    void grantOfThousandsNamesEachOneGone() {
        QFETCH(bool, offices);
        TestDb db;
        LoadAuthFixture(db);
        const QString table = offices ? QStringLiteral("设置管理处") : QStringLiteral("职能部门new");
        const QString column = offices ? QStringLiteral("GYD_DH") : QStringLiteral("职能部门编号");
        QStringList codes;
        for (int i = 1; i <= 2500; ++i) codes << QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
        {
            Sql::Transaction tx;
            Sql::Prepared insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column));
            for (const QString& code : codes) insert.Run({code});
            // Codes no grant asks for, which the check does not read.
            for (int i = 1; i <= 3000; ++i) insert.Run({QStringLiteral("Y%1").arg(i)});
            tx.Commit();
        }
        OtherAdmin(db).Exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN ('X0002', 'X1500', 'X2500')").arg(table, column));
        codes << QStringLiteral("X1500");
        // The statements that read the table, and the rows they stepped over in a scan of
        // the whole table (none: each code is looked up by the index).
        struct Reads {
            int statements = 0, scanned = 0;
        } reads;
        const auto trace = [](unsigned, void* self, void* p, void*) {
            auto* stmt = static_cast<sqlite3_stmt*>(p);
            const QByteArray text = sqlite3_sql(stmt);
            if (text.startsWith("SELECT") && (text.contains("FROM 设置管理处") || text.contains("FROM 职能部门new"))) {
                ++static_cast<Reads*>(self)->statements;
                static_cast<Reads*>(self)->scanned += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
            }
            return 0;
        };
        // The grant of the codes, its reads of the table counted.
        const auto grant = [&] {
            reads = {};
            sqlite3_trace_v2(SharedSqlite(), SQLITE_TRACE_PROFILE, trace, &reads);
            const WriteResult r = Grant(offices, codes);
            sqlite3_trace_v2(SharedSqlite(), 0, nullptr, nullptr);
            return r;
        };
        WriteResult r = grant();
        QVERIFY(r.employeeKnown);
        QCOMPARE(r.gone, QStringList({"X0002", "X1500", "X2500"}));
        QCOMPARE(r.changed, 0);
        QCOMPARE(db.Count("授权部门") + db.Count("授权小区"), 0);
        // Three statements count the codes, a thousand at most each; each of the three
        // comes out short, so its codes are read once more to name the ones gone.
        QCOMPARE(reads.statements, 6);
        QCOMPARE(reads.scanned, 0);

        // Granted again without those: the three counts find every code, and all are written.
        for (const QString& gone : r.gone) codes.removeAll(gone);
        r = grant();
        QVERIFY(r.gone.isEmpty());
        QCOMPARE(r.changed, 2497);
        QCOMPARE(db.Count("授权部门") + db.Count("授权小区"), 2497);
        QCOMPARE(reads.statements, 3);
        QCOMPARE(reads.scanned, 0);
    }

    // A grant of many departments writes several of them a statement (a few statements
    // for thousands), in one transaction: every department once, with its own name, the
    // operator and the stamp; those already granted are passed over. On the embedded
    // database and through ODBC, as for SQL Server.
    void grantWritesManyDepartmentsAStatement_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<int>("statements");  // INSERT statements run; -1: not counted (ODBC)
        for (const bool odbc : {false, true}) {
            const char* how = odbc ? "through ODBC: " : "";
            const struct { int count, statements; } sizes[] = {{1, 1}, {249, 1}, {250, 1}, {251, 2}, {500, 2}, {501, 3}, {4096, 17}};
            for (const auto& z : sizes)
                QTest::addRow("%s%d departments", how, z.count) << z.count << odbc << (odbc ? -1 : z.statements);
        }
    }
    void grantWritesManyDepartmentsAStatement() {
        QFETCH(int, count);
        QFETCH(bool, odbc);
        QFETCH(int, statements);
        TestDb db;
        LoadAuthFixture(db);
        QList<Department> departments;
        {
            Sql::Transaction tx;
            Sql::Prepared insert(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)"));
            for (int i = 1; i <= count; ++i) {
                const QString code = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
                insert.Run({code, "部" + code});
                // Each named as the tree shows it, not as stored.
                departments << Department{code, "名" + code};
            }
            tx.Commit();
        }
        // Already granted: passed over, their names and stamps kept.
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称, CzyDH) VALUES ('1001', 'X0001', '旧名', '7000')");
        departments.prepend(Department{"0101", "财务部"});
        departments << departments.last();  // named twice
        if (odbc) ConnectThroughOdbc(db);
        int inserts = 0;
        const auto trace = [](unsigned, void* self, void* p, void*) {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(p))).startsWith("INSERT INTO 授权部门")) ++*static_cast<int*>(self);
            return 0;
        };
        if (!odbc) sqlite3_trace_v2(SharedSqlite(), SQLITE_TRACE_PROFILE, trace, &inserts);
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        const WriteResult r = GrantDepartments("1001", departments, "8001", when);
        if (!odbc) sqlite3_trace_v2(SharedSqlite(), 0, nullptr, nullptr);
        QVERIFY(r.employeeKnown);
        QVERIFY(r.gone.isEmpty());
        QCOMPARE(r.changed, count);  // 0101 and X0002…, once each
        if (statements >= 0) QCOMPARE(inserts, statements);
        QStringList expected{"0101|财务部|8001|2026-03-04 05:06:07", "X0001|旧名|7000|"};
        for (int i = 2; i <= count; ++i) {
            const QString code = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
            expected << code + "|名" + code + "|8001|2026-03-04 05:06:07";
        }
        QStringList stored;
        for (const auto& row : db.Rows("SELECT 部门代号, 部门名称, CzyDH, Updatedate FROM 授权部门 WHERE 工号 = '1001' ORDER BY 部门代号"))
            stored << QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                                  row.value(3).isNull() ? QString() : Sql::StoredDateTime(row.value(3)).toString("yyyy-MM-dd HH:mm:ss")}
                          .join('|');
        QCOMPARE(stored, expected);
    }

    // The grants another revoked meanwhile are each named once, also among thousands.
    void revocationNamesEachGrantGoneOnce() {
        TestDb db;
        LoadAuthFixture(db);
        QList<GrantRow> rows;
        for (int i = 1; i <= 3000; ++i) rows << GrantRow{100000 + i, QStringLiteral("X%1").arg(i), {}};
        GrantOffices("1001", {"GL01", "GL02"}, "8001");
        const QList<GrantRow> granted = RowsOf(db, true, "1001", {"GL01", "GL02"});
        rows << granted[1] << GrantRow{100007, "X7", {}} << granted[0] << GrantRow{100007, "X7", {}};
        const WriteResult r = RevokeOffices("1001", rows);
        QCOMPARE(r.changed, 2);
        QCOMPARE(r.gone.size(), 3000);
        QCOMPARE(r.gone.first(), QStringLiteral("X1"));
        QCOMPARE(r.gone.count(QStringLiteral("X7")), 1);
        QVERIFY(!r.gone.contains("GL01"));
        QCOMPARE(db.Count("授权小区"), 0);
    }

    void failingWriteLeavesNoPartialGrant_data() {
        QTest::addColumn<bool>("offices");
        QTest::newRow("departments") << false;
        QTest::newRow("offices") << true;
    }
    void failingWriteLeavesNoPartialGrant() {
        QFETCH(bool, offices);
        TestDb db;
        LoadAuthFixture(db);
        GrantDepartments("1001", {{"0201", "客服部"}}, "8001");
        GrantOffices("1001", {"GL02"}, "8001");
        // The third row of each batch is refused by the database.
        db.Exec("CREATE TRIGGER refuse_dept BEFORE INSERT ON 授权部门 WHEN NEW.部门代号 = '010202' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        db.Exec("CREATE TRIGGER refuse_office BEFORE INSERT ON 授权小区 WHEN NEW.管理处代号 = 'GL10' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        bool threw = false;
        try {
            if (offices) GrantOffices("1001", {"GL01", "GL04", "GL10"}, "8001");
            else GrantDepartments("1001", {{"0101", "财务部"}, {"010201", "工程一组"}, {"010202", "工程二组"}}, "8001");
        } catch (const DbError& e) {
            threw = true;
            QVERIFY(e.description.contains("refused"));
        }
        QVERIFY(threw);
        QCOMPARE(GrantedCodes(db, "授权部门", "部门代号", "1001"), QStringList{"0201"});
        QCOMPARE(GrantedCodes(db, "授权小区", "管理处代号", "1001"), QStringList{"GL02"});
        // The connection is usable afterwards: no transaction was left open.
        QCOMPARE(GrantOffices("1001", {"GL04"}, "8001").changed, 1);
    }

    void failingRevocationRemovesNothing() {
        TestDb db;
        LoadAuthFixture(db);
        GrantDepartments("1001", {{"0101", "财务部"}, {"0201", "客服部"}}, "8001");
        db.Exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON 授权部门 WHEN OLD.部门代号 = '0201' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, RevokeDepartments("1001", RowsOf(db, false, "1001", {"0101", "0201"})));
        QCOMPARE(GrantedCodes(db, "授权部门", "部门代号", "1001"), (QStringList{"0101", "0201"}));
    }

    // A grant is written only for an employee still employed: one who has left, before the
    // screen read it or meanwhile, is refused and nothing is written; a revocation of the
    // grants of one who has left goes on.
    void grantToEmployeeWhoLeftIsRefused_data() {
        QTest::addColumn<bool>("offices");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("other");  // another's change before the grant
        QTest::newRow("departments, left before") << false << "1005" << QString();
        QTest::newRow("offices, left before") << true << "1005" << QString();
        QTest::newRow("departments, left meanwhile") << false << "1002" << "UPDATE 员工档案 SET 离职日期 = '2024-01-01' WHERE 工号 = '1002'";
        QTest::newRow("offices, left meanwhile") << true << "1002" << "UPDATE 员工档案 SET 离职日期 = '2024-01-01' WHERE 工号 = '1002'";
    }
    void grantToEmployeeWhoLeftIsRefused() {
        QFETCH(bool, offices);
        QFETCH(QString, employee);
        QFETCH(QString, other);
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES (?, '0101', '财务部')", {employee});
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES (?, 'GL01')", {employee});
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const WriteResult r = offices ? GrantOffices(employee, {"GL02"}, "8001") : GrantDepartments(employee, {{"0201", "客服部"}}, "8001");
        QVERIFY(r.employeeKnown);
        QVERIFY(r.employeeLeft);
        QCOMPARE(r.changed, 0);
        QCOMPARE(db.Count("授权部门"), 1);
        QCOMPARE(db.Count("授权小区"), 1);
        const WriteResult revoked = offices ? RevokeOffices(employee, RowsOf(db, true, employee, {"GL01"}))
                                            : RevokeDepartments(employee, RowsOf(db, false, employee, {"0101"}));
        QCOMPARE(revoked.changed, 1);
    }

    // A revocation removes the grant rows as the list read them: a row another changed,
    // revoked and granted anew, or a row of the code another added, stays.
    void revocationActsOnRowsAsRead_data() {
        QTest::addColumn<bool>("offices");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("stays");  // 1002's grants left, code and name
        QTest::newRow("department renamed in the grant") << false << "UPDATE 授权部门 SET 部门名称 = '财务中心' WHERE 部门代号 = '0101'" << 1
                                                       << QStringList{"0101"} << QStringList{"0101|财务中心"};
        QTest::newRow("department revoked and granted anew")
            << false << "DELETE FROM 授权部门 WHERE 部门代号 = '0101'; INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0101', '财务部')"
            << 1 << QStringList{"0101"} << QStringList{"0101|财务部"};
        QTest::newRow("department granted again beside")
            << false << "INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0101', '财务部')" << 2 << QStringList{}
            << QStringList{"0101|财务部"};
        QTest::newRow("office revoked and granted anew")
            << true << "DELETE FROM 授权小区 WHERE 管理处代号 = 'GL01'; INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1002', 'GL01')" << 1
            << QStringList{"GL01"} << QStringList{"GL01|"};
        QTest::newRow("office grant moved to another office") << true << "UPDATE 授权小区 SET 管理处代号 = 'GL04' WHERE 管理处代号 = 'GL01'"
                                                             << 1 << QStringList{"GL01"} << QStringList{"GL04|"};
    }
    void revocationActsOnRowsAsRead() {
        QFETCH(bool, offices);
        QFETCH(QString, other);
        QFETCH(int, changed);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, stays);
        TestDb db;
        LoadAuthFixture(db);
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0101', '财务部')");
        db.Exec("INSERT INTO 授权部门 (工号, 部门代号, 部门名称) VALUES ('1002', '0201', '客服部')");
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1002', 'GL01')");
        db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1002', 'GL02')");
        const QList<GrantRow> read = RowsOf(db, offices, "1002", offices ? QStringList{"GL01", "GL02"} : QStringList{"0101", "0201"});
        OtherAdmin(db).Script(other);
        const WriteResult r = offices ? RevokeOffices("1002", read) : RevokeDepartments("1002", read);
        QCOMPARE(r.changed, changed);
        QCOMPARE(r.gone, gone);
        QStringList left;
        for (const auto& row : db.Rows(offices ? "SELECT 管理处代号, '' FROM 授权小区 WHERE 工号 = '1002'"
                                               : "SELECT 部门代号, 部门名称 FROM 授权部门 WHERE 工号 = '1002'"))
            left << row.value(0).toString() + "|" + row.value(1).toString();
        QCOMPARE(left, stays);
    }
};

QTEST_MAIN(TestAuthData)
#include "tst_authdata.moc"
