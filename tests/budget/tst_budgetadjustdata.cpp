// The adjustment route data without the screen: what a route delete takes along when
// its code is shared, the name test of a category edit, and routes and steps saved
// while another administrator writes them.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "budget/BudgetAdjustData.h"

namespace {
// Routes A (system S) and, when shared, a second row carrying the code A (system T);
// two steps under A and one under B, all of the department 01.
QString JoinedStep(const TestDb& db) {
    const QSqlRecord r = db.Rows("SELECT 部门编号, 岗位编号 FROM 预算调整审批路径").value(0);
    return r.value(0).toString() + QLatin1Char('|') + r.value(1).toString();
}
// Route A of system S as the screen lists it (the first stored).
BudgetAdjustData::Route RouteRead(const TestDb& db) {
    const qint64 id = db.Value("SELECT MIN(ID) FROM 预算调整审批路径设置").toLongLong();
    for (const BudgetAdjustData::Route& r : BudgetAdjustData::LoadRoutes("S"))
        if (r.id == id) return r;
    return {};
}
void Fixture(const TestDb& db, bool shared) {
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司')");
    for (const char* post : {"100", "101", "102"})
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES (?, '岗位', '01')", {QString::fromUtf8(post)});
    db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 科目类别) VALUES ('A', '甲', 'S', '全部科目')");
    if (shared)
        db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 科目类别) VALUES ('A', '乙', 'T', '全部科目')");
    db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 1, '01', '100')");
    db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 2, '01', '101')");
    db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('B', 1, '01', '100')");
}
}

class TestBudgetAdjustData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void deleteRoute_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("stepsOfA");
        QTest::newRow("the steps go with the route") << false << 0;
        QTest::newRow("another route still carries the code") << true << 2;
    }
    void deleteRoute() {
        QFETCH(bool, shared);
        QFETCH(int, stepsOfA);
        TestDb db;
        Fixture(db, shared);
        QCOMPARE(int(BudgetAdjustData::DeleteRoute(RouteRead(db), BudgetAdjustData::LoadSteps("A"))),
                 int(BudgetAdjustData::SaveResult::Saved));
        QCOMPARE(db.Count("预算调整审批路径设置"), shared ? 1 : 0);
        QCOMPARE(db.Count("预算调整审批路径", "审批路径编号 = 'A'"), stepsOfA);
        QCOMPARE(db.Count("预算调整审批路径", "审批路径编号 = 'B'"), 1);
        // A step goes after the route's stored steps; none goes under a route gone.
        const BudgetAdjustData::AddedStep added = BudgetAdjustData::AddStep("A", "01", "100");
        QCOMPARE(int(added.result), int(shared ? BudgetAdjustData::SaveResult::Saved : BudgetAdjustData::SaveResult::NotFound));
        QCOMPARE(added.number, shared ? stepsOfA + 1 : 0);
        QCOMPARE(db.Count("预算调整审批路径", "审批路径编号 = 'A'"), shared ? stepsOfA + 1 : 0);
    }

    // A route or a step under a parent another deleted: nothing written, also when the
    // delete comes as the save begins; a route without steps gets step 1.
    void aParentGone_data() {
        // "route" (added under system S), "step" (added under route A) or "step saved" (a
        // stored step of route A changed; the other deletes the route alone, its steps stay).
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("other");  // the other's delete, "" for none
        QTest::addColumn<bool>("asTheSaveBegins");
        QTest::addColumn<int>("result");
        for (const char* what : {"route", "step", "step saved"}) {
            const QString other = QString::fromUtf8(what) == "route" ? "DELETE FROM 预算体系索引"
                                                                       : "DELETE FROM 预算调整审批路径设置 WHERE 审批路径编号 = 'A'";
            const int gone = int(QString::fromUtf8(what) == "step saved" ? BudgetAdjustData::SaveResult::RouteGone
                                                                         : BudgetAdjustData::SaveResult::NotFound);
            QTest::addRow("%s, nothing deleted", what) << what << QString() << false << int(BudgetAdjustData::SaveResult::Saved);
            QTest::addRow("%s, parent deleted", what) << what << other << false << gone;
            // The save holds what it checks until it commits: another's delete tried at its
            // check waits for it.
            QTest::addRow("%s, parent deleted as the save begins: the delete waits", what)
                << what << other << true << int(BudgetAdjustData::SaveResult::Saved);
        }
    }
    void aParentGone() {
        QFETCH(QString, what);
        QFETCH(QString, other);
        QFETCH(bool, asTheSaveBegins);
        QFETCH(int, result);
        TestDb db;
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司')");
        for (const char* post : {"100", "101"})
            db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES (?, '岗位', '01')", {QString::fromUtf8(post)});
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('S', '甲')");
        db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 科目类别) VALUES ('A', '甲', 'S', '全部科目')");
        if (what == "step saved")
            db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 1, '01', '100')");
        const qint64 stepId = what == "step saved" ? db.Value("SELECT ID FROM 预算调整审批路径").toLongLong() : 0;
        OtherAdmin admin(db);
        std::unique_ptr<Meanwhile> meanwhile;
        if (!other.isEmpty() && asTheSaveBegins) meanwhile = admin.When("SELECT ID FROM", other);
        else if (!other.isEmpty()) admin.Exec(other);
        const int routes = db.Count("预算调整审批路径设置");
        if (what == "route") {
            const BudgetAdjustData::Added added = BudgetAdjustData::AddRoute("S", {"B", "乙", 100, 0, "全部科目", ""});
            QCOMPARE(int(added.result), result);
            QCOMPARE(db.Count("预算调整审批路径设置"), routes + (result == int(BudgetAdjustData::SaveResult::Saved) ? 1 : 0));
        } else if (what == "step saved") {
            QCOMPARE(int(BudgetAdjustData::UpdateStep("A", stepId, "01", "100", "01", "101")), result);
            QCOMPARE(JoinedStep(db), QString(result == int(BudgetAdjustData::SaveResult::Saved) ? "01|101" : "01|100"));
        } else {
            const BudgetAdjustData::AddedStep added = BudgetAdjustData::AddStep("A", "01", "100");
            QCOMPARE(int(added.result), result);
            QCOMPARE(added.number, result == int(BudgetAdjustData::SaveResult::Saved) ? 1 : 0);
            QCOMPARE(db.Count("预算调整审批路径"), result == int(BudgetAdjustData::SaveResult::Saved) ? 1 : 0);
        }
        if (meanwhile) {
            QVERIFY(meanwhile->Ran());
            QVERIFY(!meanwhile->Committed());
        }
    }

    // A route and a step saved over what the window read: a field the user did not
    // change keeps another's value, a field both changed refuses the save.
    void aSaveWritesWhatTheUserChanged_data() {
        QTest::addColumn<QString>("otherSets");
        QTest::addColumn<bool>("nameTyped");   // the route's name (else its note) typed
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");   // name|upper|note after
        QTest::newRow("another changed the upper limit, the name typed")
            << "上限 = 2000" << true << int(BudgetAdjustData::SaveResult::Saved) << "甲改|2000|说明";
        QTest::newRow("another changed the name, the name typed")
            << "审批路径名称 = '他人'" << true << int(BudgetAdjustData::SaveResult::ChangedMeanwhile) << "他人|1000|说明";
        QTest::newRow("another changed the name, the note typed")
            << "审批路径名称 = '他人'" << false << int(BudgetAdjustData::SaveResult::Saved) << "他人|1000|新说明";
    }
    void aSaveWritesWhatTheUserChanged() {
        QFETCH(QString, otherSets);
        QFETCH(bool, nameTyped);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        // The department and the position the step's save names are stored and in use.
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司')");
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('101', '岗位', '01')");
        db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号, 上限, 下限, 科目类别, 说明)"
                " VALUES ('A', '甲', 'S', 1000, 0, '全部科目', '说明')");
        const BudgetAdjustData::Route route = BudgetAdjustData::LoadRoutes("S").value(0);
        OtherAdmin(db).Exec("UPDATE 预算调整审批路径设置 SET " + otherSets);
        BudgetAdjustData::RouteInput now = route.fields;
        if (nameTyped) now.name = "甲改";
        else now.note = "新说明";
        QCOMPARE(int(BudgetAdjustData::UpdateRoute(route.id, route.fields, now)), result);
        const QSqlRecord r = db.Rows("SELECT 审批路径名称, 上限, 说明 FROM 预算调整审批路径设置").value(0);
        QCOMPARE(QStringList({r.value(0).toString(), QString::number(r.value(1).toDouble()), r.value(2).toString()}).join('|'),
                 stored);

        // A step: the position typed over a position another changed is refused; over a
        // department another changed, the position is written and the department kept.
        db.Exec("INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 1, '01', '100')");
        const BudgetAdjustData::Step step = BudgetAdjustData::LoadSteps("A").value(0);
        OtherAdmin(db).Exec(nameTyped ? "UPDATE 预算调整审批路径 SET 岗位编号 = '102'" : "UPDATE 预算调整审批路径 SET 部门编号 = '02'");
        QCOMPARE(int(BudgetAdjustData::UpdateStep("A", step.id, step.deptCode, step.postCode, "01", "101")),
                 int(nameTyped ? BudgetAdjustData::SaveResult::ChangedMeanwhile : BudgetAdjustData::SaveResult::Saved));
        QCOMPARE(JoinedStep(db), QString(nameTyped ? "01|102" : "02|101"));
    }

    // A route stopped over an end date another set meanwhile keeps the other's date, and
    // one another renamed meanwhile is not stopped; a remark stored with other line breaks
    // than the window's is the same remark. One deleted meanwhile is said as gone, by the
    // stop and by the delete.
    void stopAndDeleteOverWhatWasRead() {
        TestDb db;
        Fixture(db, false);
        const qint64 id = db.Value("SELECT ID FROM 预算调整审批路径设置").toLongLong();
        OtherAdmin(db).Exec("UPDATE 预算调整审批路径设置 SET 终止日期 = '2024-03-31'");
        BudgetAdjustData::Route read = BudgetAdjustData::LoadRoutes("S").value(0);
        read.end = QDate();
        QCOMPARE(int(BudgetAdjustData::StopRoute(read, QDate(2024, 6, 30))), int(BudgetAdjustData::SaveResult::ChangedMeanwhile));
        QCOMPARE(BudgetAdjustData::LoadRoutes("S").value(0).end, QDate(2024, 3, 31));
        read = BudgetAdjustData::LoadRoutes("S").value(0);
        OtherAdmin(db).Exec("UPDATE 预算调整审批路径设置 SET 审批路径名称 = '改名'");
        QCOMPARE(int(BudgetAdjustData::StopRoute(read, QDate(2024, 6, 30))), int(BudgetAdjustData::SaveResult::ChangedMeanwhile));
        QCOMPARE(BudgetAdjustData::LoadRoutes("S").value(0).end, QDate(2024, 3, 31));
        OtherAdmin(db).Exec("UPDATE 预算调整审批路径设置 SET 说明 = ?", {QString("第一行\r\n第二行")});
        read = BudgetAdjustData::LoadRoutes("S").value(0);
        read.fields.note = QString("第一行\n第二行");  // as a box gives it back
        QCOMPARE(int(BudgetAdjustData::StopRoute(read, QDate(2024, 6, 30))), int(BudgetAdjustData::SaveResult::Saved));
        QCOMPARE(BudgetAdjustData::LoadRoutes("S").value(0).end, QDate(2024, 6, 30));
        read = BudgetAdjustData::LoadRoutes("S").value(0);
        OtherAdmin(db).Exec("DELETE FROM 预算调整审批路径设置");
        QCOMPARE(int(BudgetAdjustData::StopRoute(read, QDate(2024, 7, 1))), int(BudgetAdjustData::SaveResult::NotFound));
        BudgetAdjustData::Route gone;
        gone.id = id;
        QCOMPARE(int(BudgetAdjustData::DeleteRoute(gone, {})), int(BudgetAdjustData::SaveResult::NotFound));
        // The steps of a route gone stay until a delete of it runs.
        QCOMPARE(db.Count("预算调整审批路径", "审批路径编号 = 'A'"), 2);
    }

    void updateCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sameRow");
        QTest::addColumn<int>("result");
        QTest::newRow("its own name") << "甲类" << true << int(BudgetAdjustData::SaveResult::Saved);
        QTest::newRow("another category's name") << "乙类" << true << int(BudgetAdjustData::SaveResult::NameTaken);
        QTest::newRow("a quote") << "O'类" << true << int(BudgetAdjustData::SaveResult::Saved);
        QTest::newRow("deleted elsewhere") << "丙类" << false << int(BudgetAdjustData::SaveResult::NotFound);
    }
    void updateCategory() {
        QFETCH(QString, name);
        QFETCH(bool, sameRow);
        QFETCH(int, result);
        TestDb db;
        const qint64 id = BudgetAdjustData::AddCategory("甲类", "说明").id;
        QVERIFY(BudgetAdjustData::AddCategory("乙类", QString()).id > id);
        QCOMPARE(int(BudgetAdjustData::AddCategory("乙类", QString()).result), int(BudgetAdjustData::SaveResult::NameTaken));
        if (!sameRow) BudgetAdjustData::DeleteCategory(BudgetAdjustData::LoadCategories().value(0));
        QCOMPARE(int(BudgetAdjustData::UpdateCategory(id, {id, "甲类", "说明"}, name, QString())), result);
        QStringList names;
        for (const BudgetAdjustData::Category& c : BudgetAdjustData::LoadCategories()) names << c.name;
        QStringList expected{result == int(BudgetAdjustData::SaveResult::Saved) ? name : QStringLiteral("甲类"), "乙类"};
        if (!sameRow) expected.removeFirst();
        QCOMPARE(names, expected);
    }

    // A category saved writes only what the user changed over what the window read: a
    // note left alone keeps its CR LF; a field another changed meanwhile is kept when the
    // user did not change it, and refuses the save when the user did.
    void categorySaveWritesWhatWasTyped_data() {
        QTest::addColumn<QString>("otherNote");  // the note another administrator stored meanwhile
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedNote");
        const int saved = int(BudgetAdjustData::SaveResult::Saved);
        QTest::newRow("nothing typed") << QString() << "甲类" << "一\r\n二" << saved << "甲类" << "一\r\n二";
        QTest::newRow("nothing typed, the note shown with LF") << QString() << "甲类" << "一\n二" << saved << "甲类"
                                                                << "一\r\n二";
        QTest::newRow("name typed, the note changed by another") << "他改" << "甲改" << "一\r\n二" << saved << "甲改"
                                                                  << "他改";
        QTest::newRow("note typed, the note changed by another")
            << "他改" << "甲类" << "我改" << int(BudgetAdjustData::SaveResult::ChangedMeanwhile) << "甲类" << "他改";
    }
    void categorySaveWritesWhatWasTyped() {
        QFETCH(QString, otherNote);
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(int, result);
        QFETCH(QString, storedName);
        QFETCH(QString, storedNote);
        TestDb db;
        const qint64 id = BudgetAdjustData::AddCategory("甲类", "一\r\n二").id;
        const BudgetAdjustData::Category read = BudgetAdjustData::LoadCategories().value(0);
        QCOMPARE(read.note, QStringLiteral("一\r\n二"));
        if (!otherNote.isEmpty())
            OtherAdmin(db).Exec("UPDATE 预算调整科目类别 SET 说明 = ?", {otherNote});
        QCOMPARE(int(BudgetAdjustData::UpdateCategory(id, read, name, note)), result);
        QCOMPARE(db.Value("SELECT 科目类别 FROM 预算调整科目类别").toString(), storedName);
        QCOMPARE(db.Value("SELECT 说明 FROM 预算调整科目类别").toString(), storedNote);
    }

    // A route is deleted with its steps only as the window read them: another's change of
    // any column of the route (its note, limits, end), or of the steps under its code (one
    // added, changed, renumbered or removed), refuses the delete and nothing goes.
    void routeDeletedAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("routes");  // routes stored afterwards
        QTest::addColumn<int>("steps");   // steps of A stored afterwards
        const int changed = int(BudgetAdjustData::SaveResult::ChangedMeanwhile);
        QTest::newRow("as read") << "" << int(BudgetAdjustData::SaveResult::Saved) << 0 << 0;
        QTest::newRow("upper limit stored as a text") << "UPDATE 预算调整审批路径设置 SET 上限 = '1000.00'"
                                                      << int(BudgetAdjustData::SaveResult::Saved) << 0 << 0;
        QTest::newRow("renamed meanwhile") << "UPDATE 预算调整审批路径设置 SET 审批路径名称 = '丙'" << changed << 1 << 2;
        QTest::newRow("note given meanwhile") << "UPDATE 预算调整审批路径设置 SET 说明 = '注'" << changed << 1 << 2;
        QTest::newRow("limit changed meanwhile") << "UPDATE 预算调整审批路径设置 SET 上限 = 2000" << changed << 1 << 2;
        QTest::newRow("stopped meanwhile") << "UPDATE 预算调整审批路径设置 SET 终止日期 = '2024-03-31'" << changed << 1 << 2;
        QTest::newRow("a step added meanwhile")
            << "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 3, '01', '102')" << changed << 1 << 3;
        QTest::newRow("a step changed meanwhile") << "UPDATE 预算调整审批路径 SET 岗位编号 = '102' WHERE 岗位编号 = '101'" << changed
                                                  << 1 << 2;
        QTest::newRow("a step removed meanwhile") << "DELETE FROM 预算调整审批路径 WHERE 岗位编号 = '101'" << changed << 1 << 1;
        QTest::newRow("deleted meanwhile") << "DELETE FROM 预算调整审批路径设置" << int(BudgetAdjustData::SaveResult::NotFound) << 0
                                           << 2;
        QTest::newRow("deleted and stored again") << "DELETE FROM 预算调整审批路径设置; INSERT INTO 预算调整审批路径设置"
                                                     " (审批路径编号, 审批路径名称, 体系编号, 上限, 科目类别) VALUES ('A', '甲', 'S', 1000, '全部科目')"
                                                  << int(BudgetAdjustData::SaveResult::NotFound) << 1 << 2;
    }
    void routeDeletedAsRead() {
        QFETCH(QString, other);
        TestDb db;
        Fixture(db, false);
        db.Exec("UPDATE 预算调整审批路径设置 SET 上限 = 1000, 设置日期 = '2024-01-05'");
        const BudgetAdjustData::Route read = RouteRead(db);
        const QList<BudgetAdjustData::Step> steps = BudgetAdjustData::LoadSteps("A");
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QTEST(int(BudgetAdjustData::DeleteRoute(read, steps)), "result");
        QTEST(db.Count("预算调整审批路径设置"), "routes");
        QTEST(db.Count("预算调整审批路径", "审批路径编号 = 'A'"), "steps");
        QCOMPARE(db.Count("预算调整审批路径", "审批路径编号 = 'B'"), 1);
    }

    // A step and a category are deleted only as the window read them.
    void stepAndCategoryDeletedAsRead_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");
        const int saved = int(BudgetAdjustData::SaveResult::Saved), changed = int(BudgetAdjustData::SaveResult::ChangedMeanwhile),
                  gone = int(BudgetAdjustData::SaveResult::NotFound);
        QTest::newRow("step as read") << "step" << "" << saved << "1 01 101";
        QTest::newRow("step's position changed") << "step" << "UPDATE 预算调整审批路径 SET 岗位编号 = '102' WHERE 岗位编号 = '100'"
                                                 << changed << "1 01 102,2 01 101";
        QTest::newRow("step renumbered") << "step" << "UPDATE 预算调整审批路径 SET 审批序号 = 3 WHERE 岗位编号 = '100' AND 审批路径编号 = 'A'"
                                         << changed << "2 01 101,3 01 100";
        QTest::newRow("step deleted and stored again")
            << "step" << "DELETE FROM 预算调整审批路径 WHERE 岗位编号 = '100' AND 审批路径编号 = 'A';"
                         " INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号, 部门编号, 岗位编号) VALUES ('A', 1, '01', '100')"
            << gone << "1 01 100,2 01 101";
        QTest::newRow("category as read") << "category" << "" << saved << "乙类";
        QTest::newRow("category's note stored with CR LF") << "category" << "UPDATE 预算调整科目类别 SET 说明 = '一' || char(13) || char(10) || '二' WHERE 科目类别 = '甲类'"
                                                           << saved << "乙类";
        QTest::newRow("category renamed") << "category" << "UPDATE 预算调整科目类别 SET 科目类别 = '丙类' WHERE 科目类别 = '甲类'"
                                          << changed << "丙类,乙类";
        QTest::newRow("category's note changed") << "category" << "UPDATE 预算调整科目类别 SET 说明 = '他改' WHERE 科目类别 = '甲类'"
                                                 << changed << "甲类,乙类";
        QTest::newRow("category deleted and added again")
            << "category" << "DELETE FROM 预算调整科目类别 WHERE 科目类别 = '甲类'; INSERT INTO 预算调整科目类别 (科目类别, 说明) VALUES ('甲类', '一\n二')"
            << gone << "乙类,甲类";
    }
    void stepAndCategoryDeletedAsRead() {
        QFETCH(QString, what);
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        Fixture(db, false);
        BudgetAdjustData::AddCategory("甲类", "一\n二");
        BudgetAdjustData::AddCategory("乙类", QString());
        const BudgetAdjustData::Step step = BudgetAdjustData::LoadSteps("A").value(0);
        const BudgetAdjustData::Category category = BudgetAdjustData::LoadCategories().value(0);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QStringList after;
        if (what == "step") {
            QCOMPARE(int(BudgetAdjustData::DeleteStep("A", step)), result);
            for (const BudgetAdjustData::Step& s : BudgetAdjustData::LoadSteps("A"))
                after << QStringLiteral("%1 %2 %3").arg(s.number).arg(s.deptCode, s.postCode);
        } else {
            QCOMPARE(int(BudgetAdjustData::DeleteCategory(category)), result);
            for (const BudgetAdjustData::Category& c : BudgetAdjustData::LoadCategories()) after << c.name;
        }
        QTEST(after.join(','), "after");
    }
};

QTEST_MAIN(TestBudgetAdjustData)
#include "tst_budgetadjustdata.moc"
