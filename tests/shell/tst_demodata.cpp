// The demo organisation: what a new user signs in with must hold together.
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/DemoData.h"
#include "shell/MDIForm1.h"

class TestDemoData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void demoOrganisationHoldsTogether() {
        TestDb db;
        db.LoadDemo();
        QVERIFY(db.Count("职能部门new") >= 200);
        QVERIFY(db.Count("职能部门new", "终止日期 IS NOT NULL") > 0);
        // Every live department except the head office has an open superior link that exists.
        QCOMPARE(db.Count("职能部门new d", "d.终止日期 IS NULL AND d.职能部门编号 <> '01' AND NOT EXISTS ("
                                            "SELECT 1 FROM 上级部门new l JOIN 职能部门new s ON s.职能部门编号 = l.上级部门编号 "
                                            "WHERE l.职能部门编号 = d.职能部门编号 AND l.终止日期 IS NULL)"),
                 0);
        // Department codes are unique.
        QCOMPARE(db.Value("SELECT COUNT(DISTINCT 职能部门编号) FROM 职能部门new").toInt(), db.Count("职能部门new"));
        // The administrator holds two current positions; the first is bound to the all-rights group.
        QCOMPARE(db.Count("员工档案", "工号 = ? AND 帐号密码 = ? AND 离职日期 IS NULL", {DemoData::kAdminNo, DemoData::kAdminPassword}), 1);
        QCOMPARE(db.Count("岗位员工new", "员工代号 = ? AND 离岗日期 IS NULL", {DemoData::kAdminNo}), 2);
        QCOMPARE(db.Count("岗位权限设置", "岗位代号 = '900001' AND 组代号 = '01' AND 授权 = 1"), 1);
        // Group 01 grants every menu entry except the separators.
        int items = 0;
        for (const auto& m : MDIForm1::MenuItems()) items += m.separator ? 0 : 1;
        QCOMPARE(MDIForm1::MenuItems().size(), 47);
        QCOMPARE(db.Count("GroupPrivilege", "GroupID = '01' AND Popedom = 1 AND Memo = ?", {DemoData::kModuleName}), items);
        QCOMPARE(db.Count("ApplicationModule"), items + 1);
        // Some employees hold a part-time post; some have left.
        QVERIFY(db.Count("岗位员工new", "主要岗位 = 0") > 10);
        QVERIFY(db.Count("员工档案", "离职日期 IS NOT NULL") > 0);
        QVERIFY(db.Count("设置管理处", "终止日期 IS NULL") >= 20);
    }

    void bulkDataHasTheRequestedSize() {
        TestDb db;
        DemoData::BulkSize size;
        size.departments = 2000;
        size.positions = size.employees = 5000;
        DemoData::PopulateBulk(DbConnection(), size);
        QCOMPARE(db.Count("职能部门new"), 2000);
        QCOMPARE(db.Count("岗位信息new"), 5000);
        QCOMPARE(db.Count("上级部门new", "终止日期 IS NULL"), 1999);
        // Depth: follow the open links from the last department up to the root.
        QString code = db.Value("SELECT 职能部门编号 FROM 职能部门new ORDER BY 职能部门ID DESC").toString();
        int depth = 0;
        while (!code.isEmpty() && depth < 100) {
            code = db.Value("SELECT 上级部门编号 FROM 上级部门new WHERE 职能部门编号 = ? AND 终止日期 IS NULL", {code}).toString();
            ++depth;
        }
        QVERIFY2(depth >= 5, qPrintable(QString::number(depth)));
    }
};

QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
