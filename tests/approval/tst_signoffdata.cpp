// The data functions of the sign-off flows, without the screen.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "approval/SignOffData.h"
#include "db/DbError.h"

#include <QLocale>

class TestSignOffData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Dates go in as dates whatever the client's language, and read back as the same day.
    void datesWhateverTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("US") << "en_US";
        QTest::newRow("Chinese") << "zh_CN";
    }
    void datesWhateverTheLocale() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        TestDb db;
        SignOffData::Flow f;
        f.code = "D1";
        f.name = "日期";
        f.type = "减免签报";
        f.category = "01";
        f.setUp = QDate(2024, 2, 29);
        QCOMPARE(SignOffData::AddFlow(f), SignOffData::AddResult::Added);
        QCOMPARE(SignOffData::EditFlow(f, "日期", QDate(2024, 11, 3)), Sql::Update::Saved);
        SignOffData::Flow g = f;
        g.code = "D2";
        g.setUp = QDate(2023, 1, 31);
        QCOMPARE(SignOffData::AddFlow(g), SignOffData::AddResult::Added);
        SignOffData::TerminateFlow("D2", QDate(2024, 12, 1));
        QCOMPARE(db.Count("签报流程", "设置日期 >= ? AND 设置日期 < ?", {"2024-11-01", "2024-12-01"}), 1);
        QCOMPARE(db.Count("签报流程", "终止日期 = ?", {"2024-12-01"}), 1);
        const QList<SignOffData::Flow> live = SignOffData::LoadFlows("减免签报");
        QCOMPARE(live.size(), 1);
        QCOMPARE(live[0].setUp, QDate(2024, 11, 3));
        QVERIFY(!live[0].ended.isValid());
    }

    // Writes that must find their flow report a flow that has gone.
    void goneFlowIsAnError() {
        TestDb db;
        SignOffData::Flow gone;
        gone.id = 42;
        QCOMPARE(SignOffData::EditFlow(gone, "无", QDate(2024, 1, 1)), Sql::Update::Gone);
        QVERIFY_THROWS_EXCEPTION(DbError, SignOffData::TerminateFlow("无", QDate(2024, 1, 1)));
        SignOffData::DeleteFlow("无");  // deleting what is not there is no error
    }

    // A node whose department or position row is gone is still read, named by its code.
    void nodeNames_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("deptName");
        QTest::addColumn<QString>("postName");
        QTest::addColumn<QString>("holder");
        QTest::newRow("both present") << "2" << "P1" << "财务部" << "会计" << "张三";
        QTest::newRow("vacant position") << "2" << "P2" << "财务部" << "出纳" << "";
        QTest::newRow("holder not in the archive") << "2" << "P3" << "财务部" << "主管" << "";
        QTest::newRow("position gone") << "2" << "PX" << "财务部" << "PX" << "";
        QTest::newRow("department gone") << "DX" << "P1" << "DX" << "会计" << "张三";
    }
    void nodeNames() {
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QString, deptName);
        QFETCH(QString, postName);
        QFETCH(QString, holder);
        TestDb db;
        db.Script(QStringLiteral(
            "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('2', '财务部');\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P1', '会计', '2', 'E1');\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出纳', '2');\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P3', '主管', '2', 'E9');\n"
            "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E1', '张三');\n"
            "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F', '一号', '减免签报', '01', '2023-01-01');\n"));
        const qint64 id = SignOffData::AddNode("F", "减免签报", dept, post).id;
        const QList<SignOffData::Node> nodes = SignOffData::LoadNodes("F");
        QCOMPARE(nodes.size(), 1);
        QCOMPARE(nodes[0].id, id);
        QCOMPARE(nodes[0].deptName, deptName);
        QCOMPARE(nodes[0].postName, postName);
        QCOMPARE(nodes[0].holder, holder);
        QCOMPARE(nodes[0].order, 1);
    }

    // Another console changed flow F1 after the window listed it: the save writes what the
    // user changed and leaves the rest as the other stored it; a name both changed refuses
    // the save with nothing written; a flow removed is gone.
    void editOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");   // the other's statement
        QTest::addColumn<QString>("typed");   // name or date
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");  // 流程名称|设置日期 afterwards
        QTest::newRow("another's name stays, the date typed is written")
            << "UPDATE 签报流程 SET 流程名称 = '他名'" << "date" << int(Sql::Update::Saved) << "他名|2024-05-01";
        QTest::newRow("a name typed over another's") << "UPDATE 签报流程 SET 流程名称 = '他名'" << "name"
                                                     << int(Sql::Update::ChangedMeanwhile) << "他名|2023-01-01";
        QTest::newRow("the flow removed") << "DELETE FROM 签报流程" << "name" << int(Sql::Update::Gone) << "";
    }
    void editOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        TestDb db;
        db.Exec("INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01')");
        const SignOffData::Flow read = SignOffData::LoadFlows("减免签报").value(0);
        OtherAdmin(db).Exec(other);
        QTEST(int(SignOffData::EditFlow(read, typed == "name" ? QStringLiteral("我名") : read.name,
                                        typed == "date" ? QDate(2024, 5, 1) : read.setUp)),
              "outcome");
        const QSqlRecord r = db.Rows("SELECT 流程名称, 设置日期 FROM 签报流程").value(0);
        QTEST(r.isEmpty() ? QString() : r.value(0).toString() + '|' + r.value(1).toString().left(10), "stored");
    }

    // A node goes after the nodes stored when it is added (another may have added one
    // since the window listed them), and only under a flow that is stored.
    void nodeAddedAfterTheStoredNodes_data() {
        QTest::addColumn<QString>("other");  // the other's statement
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("stored");  // the flow's nodes as position:顺序
        QTest::newRow("after a node another added")
            << "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'P3', 3)" << int(SignOffData::NodeResult::Added)
            << QStringList{"P1:1", "P2:2", "P3:3", "P9:4"};
        QTest::newRow("the flow removed") << "DELETE FROM 签报流程 WHERE 流程代号 = 'F1'" << int(SignOffData::NodeResult::FlowGone)
                                          << QStringList{"P1:1", "P2:2"};
    }
    void nodeAddedAfterTheStoredNodes() {
        QFETCH(QString, other);
        TestDb db;
        db.Script(QStringLiteral(
            "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('F1', '一号', '减免签报', '01', '2023-01-01');\n"
            "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'P1', 1);\n"
            "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序) VALUES ('F1', '2', 'P2', 2);\n"));
        OtherAdmin(db).Exec(other);
        const SignOffData::NodeAdd added = SignOffData::AddNode("F1", "减免签报", "2", "P9");
        QTEST(int(added.result), "result");
        QStringList stored;
        for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 顺序 FROM 签报流程设置 WHERE 流程代号 = 'F1' ORDER BY 顺序, ID"))
            stored << r.value(0).toString() + ':' + r.value(1).toString();
        QTEST(stored, "stored");
        if (added.result == SignOffData::NodeResult::Added) QCOMPARE(added.order, 4);
    }
};

QTEST_MAIN(TestSignOffData)
#include "tst_signoffdata.moc"
