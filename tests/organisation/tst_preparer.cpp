// Cross-department claim preparers: the data functions and the screen Frm非本部门制单人设置.
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "db/Sql.h"
#include "organisation/Frm非本部门制单人设置.h"
#include "organisation/PreparerData.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {
// Departments 1 > {2, 007}, 9 ended; positions 12 (preparer) and 13 of the same name,
// 0012 with leading zeros, 20; flagged 30 in the ended department; flagged 40 in a
// department that does not exist. Preparer 12 covers 007 and the ended 9.
void Fixture(const TestDb& db) {
    // Position 13 shares the name 会计 with preparer 12 in the same department, and 0012 differs
    // from 12 only by leading zeros, so later checks can show that positions are matched by their
    // code as text, not by name or number. Department 9 has no row in 上级部门new and has an end date;
    // position 40 points at department X, which has no row in 职能部门new.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '职能部门');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理类');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('1', '总公司', '01', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('2', '财务部', '01', 2);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('007', '工程部', '01', 3);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 终止日期) VALUES ('9', '已撤销', '01', 4, '2020-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('2', '1', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('007', '1', '2010-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 非本部门制单) VALUES ('12', '会计', '2', '01', 1);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 非本部门制单) VALUES ('13', '会计', '2', '01', 0);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 非本部门制单) VALUES ('0012', '出纳', '2', '01', 0);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 非本部门制单) VALUES ('20', '工程师', '007', '01', 0);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 非本部门制单) VALUES ('30', '旧岗', '9', '01', 1);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 非本部门制单) VALUES ('40', '孤岗', 'X', '01', 1);\n"
        "INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('12', '007');\n"
        "INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('12', '9');\n"));
}

// Each test runs Fixture before opening, so the screen reads the rows above when it is built.
Frm非本部门制单人设置* Open() { return Drive::Open<Frm非本部门制单人设置>("Frm非本部门制单人设置"); }

// The administrator clicks a tree node (a department's positions load on its first click).
void ClickNode(QWidget* f, const QString& key) {
    // A position key such as G0012 has no node until its department has been clicked. So before a
    // G key is clicked, the departments whose tag is still empty are clicked first. Department 9
    // is not in the list because the tree never shows it.
    auto* tree = Drive::Get<TreeView>(f, "TreeView1");
    if (!tree->Node(key) && key.startsWith('G')) {
        // Click every department once so that position nodes exist.
        for (const QString& dept : {"$1", "$2", "$007"})
            if (QTreeWidgetItem* d = tree->Node(dept); d && TreeView::Tag(d).isEmpty()) Drive::ClickNode(f, "TreeView1", dept);
    }
    // For a department key this click also loads its positions. For a position key the node now
    // exists and becomes the selected one.
    Drive::ClickNode(f, "TreeView1", key);
}
// Picks the preparer of that position in Combo1.
void ChoosePreparer(QWidget* f, const QString& post) {
    // The item text of Combo1 reads like "2 财务部-会计", and its data holds the position code. The
    // index is found by code, and the choice is then made by its text, the way a user picks it.
    auto* combo = Drive::Get<QComboBox>(f, "Combo1");
    const int i = combo->findData(post);
    // QVERIFY2 inside this helper returns from the helper only. It records the failure, but the
    // calling test keeps running.
    QVERIFY2(i >= 0, qPrintable(post));
    Drive::Choose(f, "Combo1", combo->itemText(i));
}
// Every preparer and department pair stored.
QStringList JoinedPairs(const TestDb& db) {
    // Each pair comes back as "code|department" in sorted order, so two calls can be compared to
    // show that no row was added or deleted anywhere in the table.
    QStringList out;
    for (const auto& r : db.Rows("SELECT 岗位编号, 部门编号 FROM 报销部门设置 ORDER BY 岗位编号, 部门编号"))
        out << r.value(0).toString() + '|' + r.value(1).toString();
    return out;
}
int Flag(const TestDb& db, const QString& post) {
    // The code is bound as text, so "12" and "0012" read different rows.
    return db.Value("SELECT 非本部门制单 FROM 岗位信息new WHERE 岗位代号 = ?", {post}).toInt();
}
QStringList PairsOf(const TestDb& db, const QString& post) {
    QStringList out;
    // Departments are sorted as text, so the order is "007", "2", "9".
    for (const auto& r : db.Rows("SELECT 部门编号 FROM 报销部门设置 WHERE 岗位编号 = ? ORDER BY 部门编号", {post}))
        out << r.value(0).toString();
    return out;
}
}

// Each slot builds its own ScreenFixture and fills it with Fixture, so no test sees another's
// writes. Message boxes are answered through DialogHooks, with the answer queued before the click
// that shows the box.
class TestPreparer : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and before each data row. It empties the queued answers and
    // the recorded messages, so exact counts such as Messages().size() start from nothing.
    void init() { DialogHooks::Clear(); }

    void dataFunctions() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        const auto preparers = PreparerData::LoadPreparers();
        // Of the four flagged positions only 12 and 30 load. 30 loads although its department has
        // ended, and 40 does not load because its department has no row. 13 and 0012 are not
        // flagged in the fixture.
        QCOMPARE(preparers.size(), 2);
        QCOMPARE(preparers[0].postCode, QString("12"));
        QCOMPARE(preparers[1].postCode, QString("30"));
        QVERIFY(PreparerData::IsPreparer("12"));
        // "0012" is not taken for "12", because codes are compared as text.
        QVERIFY(!PreparerData::IsPreparer("0012"));
        PreparerData::MakePreparer("0012", "出纳");
        QCOMPARE(Flag(db, "0012"), 1);
        // Making 0012 a preparer leaves the flag of 12 as it was.
        QCOMPARE(Flag(db, "12"), 1);
        PreparerData::AddDepartment("0012", "007");
        QVERIFY(PreparerData::HasDepartment("0012", "007"));
        // Department "7" does not match the stored "007".
        QVERIFY(!PreparerData::HasDepartment("12", "7"));
        // EndPreparer takes the position as it was listed (code, name, department) and the
        // departments listed for it. When it ends the preparer it clears the flag and deletes
        // exactly those pairs, which is why 0012's pair with 007 survives.
        QCOMPARE(PreparerData::EndPreparer({"12", "会计", "2"}, {"007", "9"}).result, PreparerData::EndResult::Ended);
        QCOMPARE(Flag(db, "12"), 0);
        QCOMPARE(PairsOf(db, "12"), QStringList());
        QCOMPARE(PairsOf(db, "0012"), QStringList{"007"});
    }

    void openingShowsTreeAndPreparers() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        auto* f = Open();
        QCOMPARE(f->windowTitle(), QString("非本部门报销单制单人设置"));
        // Flagged positions are listed even in an ended department; one whose department
        // has no row is not.
        QCOMPARE(Drive::Items(f, "Combo1"), (QStringList{"2 财务部-会计", "9 已撤销-旧岗"}));
        // Opening chooses no preparer, so the department list starts empty.
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->currentIndex(), -1);
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 0);
        QVERIFY(Drive::Get<TreeView>(f, "TreeView1")->Node("$1") && Drive::Get<TreeView>(f, "TreeView1")->Node("$2") && Drive::Get<TreeView>(f, "TreeView1")->Node("$007"));
        // The ended department 9 is left out of the tree, although its flagged position appears in
        // Combo1.
        QVERIFY(!Drive::Get<TreeView>(f, "TreeView1")->Node("$9"));
        // The root department is selected on opening.
        QCOMPARE(Drive::Get<TreeView>(f, "TreeView1")->SelectedItem(), Drive::Get<TreeView>(f, "TreeView1")->Node("$1"));
        // No position node exists before its department is clicked.
        QVERIFY(!Drive::Get<TreeView>(f, "TreeView1")->Node("G12"));
        ClickNode(f, "$2");
        // Department 2 holds the three positions 12, 13 and 0012.
        QCOMPARE(Drive::Get<TreeView>(f, "TreeView1")->Node("$2")->childCount(), 3);
        // The node key keeps the code as stored, leading zeros included.
        QCOMPARE(Drive::Get<TreeView>(f, "TreeView1")->Node("G0012")->text(0), QString("出纳"));
    }

    void choosingPreparerListsDepartments() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        auto* f = Open();
        ChoosePreparer(f, "12");
        QStringList lines = Drive::Items(f, "List1");
        lines.sort();
        // A department that has ended since it was added still shows.
        QCOMPARE(lines, (QStringList{"007 工程部", "9 已撤销"}));
        // Chosen again, the preparer shown is read again (another console added a department).
        db.Exec("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('12', '2')");
        // Choosing the same preparer again reads its departments again, so the row inserted just
        // above appears.
        ChoosePreparer(f, "12");
        lines = Drive::Items(f, "List1");
        lines.sort();
        QCOMPARE(lines, (QStringList{"007 工程部", "2 财务部", "9 已撤销"}));
        // Preparer 30 has no department rows, so the list is cleared instead of keeping 12's
        // lines.
        ChoosePreparer(f, "30");
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 0);
    }

    // Make a position with leading zeros a preparer, give it a department, reopen, and
    // find both again; then take the department away and end the preparer.
    void roundTripThroughScreen() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        {
            auto* f = Open();
            ClickNode(f, "G0012");
            // The answer is queued before the click because the question box is modal, and the
            // hook consumes the answer when the box is shown.
            DialogHooks::QueueAnswer(vbYes);
            Drive::Click(f, "Command3");
            QCOMPARE(DialogHooks::Messages(), QStringList{"是否要添加 [2 财务部部门的出纳] 为新的非本部门制单人？"});
            // Adding a preparer asks a yes/no question with the exclamation icon.
            QCOMPARE(DialogHooks::History().last().style, int(vbYesNo | vbExclamation));
            QCOMPARE(DialogHooks::History().last().title, QString("TarnwickConsole"));
            QCOMPARE(Flag(db, "0012"), 1);
            QCOMPARE(Flag(db, "12"), 1);
            // A newly made preparer becomes the current choice. It has no departments yet, so the
            // list is empty.
            QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->currentText(), QString("2 财务部-出纳"));
            QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 0);

            // A department node selected in the tree is what Command1 adds under the current
            // preparer.
            ClickNode(f, "$007");
            DialogHooks::QueueAnswer(vbYes);
            Drive::Click(f, "Command1");
            QCOMPARE(DialogHooks::Messages().last(), QString("是否要添加[007 工程部]？"));
            QCOMPARE(PairsOf(db, "0012"), QStringList{"007"});
            QCOMPARE(Drive::Items(f, "List1"), QStringList{"007 工程部"});
            // The line just added becomes the selected row.
            QCOMPARE(Drive::Get<QListWidget>(f, "List1")->currentRow(), 0);
            // Closing and opening again proves that both the flag and the pair were stored in the
            // database, not only shown on the screen.
            Drive::CloseAll();
        }
        {
            auto* f = Open();
            QVERIFY(Drive::Items(f, "Combo1").contains("2 财务部-出纳"));
            ChoosePreparer(f, "0012");
            QCOMPARE(Drive::Items(f, "List1"), QStringList{"007 工程部"});
            // Command2 removes the selected list line, so a line must be selected first.
            Drive::ClickItem(f, "List1", 0);
            // Clears the messages recorded by the first screen, so the next comparison sees only
            // this question.
            DialogHooks::Clear();
            DialogHooks::QueueAnswer(vbYes);
            Drive::Click(f, "Command2");
            QCOMPARE(DialogHooks::Messages(), QStringList{"是否取消 [007 工程部] 非本部门设置？"});
            QCOMPARE(PairsOf(db, "0012"), QStringList());
            QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 0);

            DialogHooks::QueueAnswer(vbYes);
            // Command4 ends the current preparer. Its flag is cleared, it leaves Combo1, and
            // nothing is chosen afterwards.
            Drive::Click(f, "Command4");
            QCOMPARE(DialogHooks::Messages().last(), QString("是否删除 [2 财务部-出纳] 非本部门制单人？"));
            QCOMPARE(Flag(db, "0012"), 0);
            QCOMPARE(Flag(db, "12"), 1);
            QVERIFY(!Drive::Items(f, "Combo1").contains("2 财务部-出纳"));
            QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->currentIndex(), -1);
        }
    }

    void addPreparer_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");   // after the question; empty = none
        QTest::addColumn<QString>("chosen");    // preparer chosen afterwards
        QTest::addColumn<QStringList>("flagged");
        // 13 is added although preparer 12 has the same name, because the duplicate check goes by
        // code. 13 then joins the flagged list.
        QTest::newRow("same name as a preparer, other code") << "G13" << int(vbYes) << "" << "13"
                                                             << QStringList{"12", "13", "30", "40"};
        // For a position that is already a preparer, the question is still asked and then an
        // OK-only notice follows. Nothing is written, but 12 becomes the chosen preparer.
        QTest::newRow("already a preparer") << "G12" << int(vbYes) << "会计已经在列表之中，不需要再添加" << "12"
                                            << QStringList{"12", "30", "40"};
        // Answering no writes nothing and leaves no preparer chosen, which is the empty string.
        QTest::newRow("answer no") << "G20" << int(vbNo) << "" << "" << QStringList{"12", "30", "40"};
    }
    void addPreparer() {
        QFETCH(QString, node);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, chosen);
        QFETCH(QStringList, flagged);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        auto* f = Open();
        ClickNode(f, node);
        DialogHooks::QueueAnswer(answer);
        Drive::Click(f, "Command3");
        // The count is one for the question alone, or two when a notice follows it.
        QCOMPARE(DialogHooks::Messages().size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::Messages().last(), message);
            QCOMPARE(DialogHooks::History().last().style, int(vbOKOnly));
        }
        QCOMPARE(f->ChosenPreparer(), chosen);
        QStringList got;
        for (const auto& r : db.Rows("SELECT 岗位代号 FROM 岗位信息new WHERE 非本部门制单 = 1 ORDER BY 岗位代号")) got << r.value(0).toString();
        QCOMPARE(got, flagged);
        // Position 40 is flagged but has no department row, so Combo1 always holds one item fewer
        // than the flagged list here.
        QCOMPARE(Drive::Items(f, "Combo1").size(), flagged.size() - 1);  // 40 has no department row
        // When 12 is chosen, its two stored departments, 007 and 9, are listed.
        if (chosen == "12") QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 2);       // choosing lists its departments
    }

    void addDepartment_data() {
        QTest::addColumn<QString>("preparer");   // empty: none chosen
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("pairs");  // departments of 12 afterwards
        // Adding 2 gives the sorted pairs "007", "2", "9".
        QTest::newRow("new department") << "12" << "$2" << QStringList{"是否要添加[2 财务部]？"}
                                        << QStringList{"007", "2", "9"};
        // The question comes before the duplicate check, so a department that is already listed
        // gets both messages, and the existing line is selected (checked below).
        QTest::newRow("already listed") << "12" << "$007"
                                        << QStringList{"是否要添加[007 工程部]？", "007 工程部已经在列表之中，不需要再添加"}
                                        << QStringList{"007", "9"};
        // With no preparer chosen, Command1 shows nothing at all and writes nothing.
        QTest::newRow("no preparer chosen") << "" << "$2" << QStringList{} << QStringList{"007", "9"};
        // With a position node selected instead of a department, Command1 also stays silent.
        QTest::newRow("position node selected") << "12" << "G20" << QStringList{} << QStringList{"007", "9"};
    }
    void addDepartment() {
        QFETCH(QString, preparer);
        QFETCH(QString, node);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, pairs);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        auto* f = Open();
        if (!preparer.isEmpty()) ChoosePreparer(f, preparer);
        ClickNode(f, node);
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(f, "Command1");
        QCOMPARE(DialogHooks::Messages(), messages);
        QCOMPARE(PairsOf(db, "12"), pairs);
        // Only the "already listed" row has two messages. Its list still holds the two lines, with
        // 007 selected.
        if (messages.size() == 2) {
            QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 2);
            QCOMPARE(Drive::Get<QListWidget>(f, "List1")->currentItem()->text(), QString("007 工程部"));
        }
    }

    void removeNeedsSelection() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        auto* f = Open();
        ChoosePreparer(f, "12");
        // With no line selected, Command2 shows no question and does nothing.
        Drive::Click(f, "Command2");
        QVERIFY(DialogHooks::Messages().isEmpty());
        Drive::ClickItem(f, "List1", 0);
        // Answering no keeps both the rows and the lines.
        DialogHooks::QueueAnswer(vbNo);
        Drive::Click(f, "Command2");
        QCOMPARE(PairsOf(db, "12").size(), 2);
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 2);
    }

    void endPreparerThenStartAgainEmpty() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        auto* f = Open();
        ChoosePreparer(f, "12");
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(f, "Command4");
        // Ending the preparer deletes its pairs as well as clearing its flag.
        QCOMPARE(Flag(db, "12"), 0);
        QCOMPARE(PairsOf(db, "12"), QStringList());
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 0);
        ClickNode(f, "G12");
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(f, "Command3");
        QCOMPARE(Flag(db, "12"), 1);
        QCOMPARE(f->ChosenPreparer(), QString("12"));
        // Making 12 a preparer again starts it with no departments, because the old pairs were
        // deleted when it ended.
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 0);
    }

    void failingWriteLeavesTablesAndScreen_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("button");
        // In this row the abort happens on the flag update after the pair rows have been deleted.
        // Finding 007 and 9 still stored afterwards shows that the deletes are undone with the
        // failed update.
        QTest::newRow("ending: flag update fails after the rows were deleted")
            << "CREATE TRIGGER t BEFORE UPDATE ON 岗位信息new BEGIN SELECT RAISE(ABORT, 'locked'); END" << "Command4";
        QTest::newRow("adding a department")
            << "CREATE TRIGGER t BEFORE INSERT ON 报销部门设置 BEGIN SELECT RAISE(ABORT, 'locked'); END" << "Command1";
        QTest::newRow("removing a department")
            << "CREATE TRIGGER t BEFORE DELETE ON 报销部门设置 BEGIN SELECT RAISE(ABORT, 'locked'); END" << "Command2";
        QTest::newRow("making a preparer")
            << "CREATE TRIGGER t BEFORE UPDATE ON 岗位信息new BEGIN SELECT RAISE(ABORT, 'locked'); END" << "Command3";
    }
    void failingWriteLeavesTablesAndScreen() {
        QFETCH(QString, trigger);
        QFETCH(QString, button);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        // The trigger makes the chosen kind of write abort with the text locked, which should
        // surface in the error message.
        db.Exec(trigger);
        auto* f = Open();
        ChoosePreparer(f, "12");
        Drive::ClickItem(f, "List1", 0);
        // Command3 needs a position node, here 20. The other buttons act on department 2, on the
        // selected list line, or on the chosen preparer.
        ClickNode(f, button == "Command3" ? "G20" : "$2");
        // Snapshots of the screen are taken before the click, to check that a failed write leaves
        // Combo1 and List1 unchanged.
        const QStringList combo = Drive::Items(f, "Combo1");
        const QStringList list = Drive::Items(f, "List1");
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(f, button);
        const auto& shown = DialogHooks::History().last();
        // The error box starts with kRefusedLine, followed by an error number line and a
        // description line that carries the database's text.
        QVERIFY2(shown.text.startsWith(kRefusedLine + "错误号：") && shown.text.contains("\n错误描述：") && shown.text.contains("locked"),
                 qPrintable(shown.text));
        QCOMPARE(shown.title, QString("TarnwickConsole"));
        QCOMPARE(PairsOf(db, "12"), (QStringList{"007", "9"}));
        QCOMPARE(Flag(db, "12"), 1);
        // For Command3 the aborted update leaves position 20 unflagged.
        QCOMPARE(Flag(db, "20"), 0);
        QCOMPARE(Drive::Items(f, "Combo1"), combo);
        QCOMPARE(f->ChosenPreparer(), QString("12"));
        QCOMPARE(Drive::Items(f, "List1"), list);
    }

    // Preparer 12 ended by another administrator, or its position deleted, after the screen
    // read it: nothing is written under it any more.
    void writesUnderAPreparerGoneMeanwhile_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("makeAgain");   // what making 12 a preparer again gives
        // After the preparer has been ended, making 12 again succeeds, because its position still
        // exists.
        QTest::newRow("ended") << "UPDATE 岗位信息new SET 非本部门制单 = 0 WHERE 岗位代号 = '12'; DELETE FROM 报销部门设置 WHERE 岗位编号 = '12'"
                               << int(PreparerData::MakeResult::Made);
        // After the position has been deleted, making it a preparer again reports PositionGone.
        QTest::newRow("position deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = '12'"
                                          << int(PreparerData::MakeResult::PositionGone);
    }
    void writesUnderAPreparerGoneMeanwhile() {
        QFETCH(QString, other);
        QFETCH(int, makeAgain);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        OtherAdmin(db).Script(other);
        // The snapshot is taken after the other change. It is empty for the "ended" row and holds
        // 007 and 9 for the "position deleted" row.
        const QStringList pairs = PairsOf(db, "12");
        // Both rows refuse a new department once the preparer is gone, and EndPreparer reports
        // Gone instead of deleting anything.
        QCOMPARE(PreparerData::AddDepartment("12", "2"), PreparerData::AddResult::PreparerGone);
        QCOMPARE(PreparerData::EndPreparer({"12", "会计", "2"}, {"007", "9"}).result, PreparerData::EndResult::Gone);
        QCOMPARE(PairsOf(db, "12"), pairs);
        QCOMPARE(int(PreparerData::MakePreparer("12", "会计")), makeAgain);
    }

    // A department another administrator added meanwhile is not added twice; one another
    // took away is said gone.
    void departmentAddedOrRemovedMeanwhile() {
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        OtherAdmin other(db);
        other.Exec("INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('12', '2')");
        // The pair added by the other administrator is reported as AlreadyThere, and no second row
        // is written.
        QCOMPARE(PreparerData::AddDepartment("12", "2"), PreparerData::AddResult::AlreadyThere);
        QCOMPARE(PairsOf(db, "12"), (QStringList{"007", "2", "9"}));
        // The delete takes every 007 pair, whatever the position.
        other.Exec("DELETE FROM 报销部门设置 WHERE 部门编号 = '007'");
        // Removing a pair that is no longer stored returns false.
        QVERIFY(!PreparerData::RemoveDepartment("12", "007"));
        QVERIFY(PreparerData::RemoveDepartment("12", "9"));
        QCOMPARE(PairsOf(db, "12"), QStringList{"2"});
    }

    // What another administrator ended or removed meanwhile: the screen says so, writes
    // nothing, and reads its list again.
    void actionsOnWhatAnotherRemoved_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("node");     // tree node selected first; empty: none
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("combo");
        QTest::addColumn<QStringList>("list");
        const QStringList both{"2 财务部-会计", "9 已撤销-旧岗"};
        // With 007 selected, the other administrator deletes it. Command2 then says the setting no
        // longer exists, and List1 is read again, leaving only 9.
        QTest::newRow("<< on a department another took away")
            << "DELETE FROM 报销部门设置 WHERE 部门编号 = '007'" << QString() << "Command2" << "该部门设置已不存在" << both
            << QStringList{"9 已撤销"};
        // When 12 has been ended meanwhile, Command4 refuses. Combo1 is read again without 12, and
        // List1 empties.
        QTest::newRow("删除非本部门制单人 on a preparer another ended")
            << "UPDATE 岗位信息new SET 非本部门制单 = 0 WHERE 岗位代号 = '12'; DELETE FROM 报销部门设置 WHERE 岗位编号 = '12'"
            << QString() << "Command4" << "删除失败，该非本部门制单人已不存在" << QStringList{"9 已撤销-旧岗"} << QStringList{};
        // When position 20 has been deleted meanwhile, Command3 refuses, and its node is taken out
        // of the tree (checked at the end). 12's list keeps both lines.
        QTest::newRow("添加非本部门制单人 on a position another deleted")
            << "DELETE FROM 岗位信息new WHERE 岗位代号 = '20'" << "G20" << "Command3" << "添加失败，该岗位已终止或已不存在" << both
            << QStringList{"007 工程部", "9 已撤销"};
    }
    void actionsOnWhatAnotherRemoved() {
        QFETCH(QString, other);
        QFETCH(QString, node);
        QFETCH(QString, button);
        QFETCH(QString, said);
        QFETCH(QStringList, combo);
        QFETCH(QStringList, list);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        auto* f = Open();
        ChoosePreparer(f, "12");
        // This selects the line by its text, before the other administrator acts.
        Drive::ClickItem(f, "List1", "007 工程部");
        if (!node.isEmpty()) ClickNode(f, node);
        OtherAdmin(db).Script(other);
        // Snapshot of every pair, so the check below proves that the refused action wrote nothing
        // anywhere.
        const QStringList pairs = JoinedPairs(db);
        DialogHooks::Clear();
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(f, button);
        // The two messages are the question, answered yes, and then the refusal.
        QCOMPARE(DialogHooks::Messages().size(), 2);
        QCOMPARE(DialogHooks::Messages().last(), said);
        QCOMPARE(JoinedPairs(db), pairs);
        QCOMPARE(Flag(db, "20"), 0);
        QCOMPARE(Drive::Items(f, "Combo1"), combo);
        QCOMPARE(Drive::Items(f, "List1"), list);
        if (!node.isEmpty()) QVERIFY(!Drive::Get<TreeView>(f, "TreeView1")->Node(node));
    }

    // Making a preparer goes only to a position in use, in a department in use, as the
    // tree showed it; ending one deletes only the departments listed and keeps the flag
    // while another's remain.
    void makeAndEndOverWhatIsStored_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("made");   // MakePreparer("20", "工程师")
        QTest::addColumn<int>("ended");  // EndPreparer(12 as listed, {007, 9})
        QTest::addColumn<QStringList>("pairs");  // 12's departments after
        QTest::newRow("nothing changed") << QString() << int(PreparerData::MakeResult::Made) << int(PreparerData::EndResult::Ended)
                                         << QStringList{};
        // Once position 20 has ended, it can no longer be made a preparer.
        QTest::newRow("position 20 ended") << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = '20'"
                                           << int(PreparerData::MakeResult::PositionGone) << int(PreparerData::EndResult::Ended)
                                           << QStringList{};
        // Position 20 sits in 007, so ending that department also gives PositionGone.
        QTest::newRow("department 007 ended") << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '007'"
                                              << int(PreparerData::MakeResult::PositionGone) << int(PreparerData::EndResult::Ended)
                                              << QStringList{};
        // MakePreparer is passed the name 工程师. After a rename the position no longer matches and
        // is refused.
        QTest::newRow("position 20 renamed") << "UPDATE 岗位信息new SET 岗位名称 = '主任工程师' WHERE 岗位代号 = '20'"
                                             << int(PreparerData::MakeResult::PositionGone) << int(PreparerData::EndResult::Ended)
                                             << QStringList{};
        // A department added by someone else is not in the listed {007, 9}. Only the listed pairs
        // are deleted, 2 remains, and the flag of 12 stays set.
        QTest::newRow("department 2 added to 12") << "INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('12', '2')"
                                                  << int(PreparerData::MakeResult::Made)
                                                  << int(PreparerData::EndResult::DepartmentsRemain) << QStringList{"2"};
        // The listed name 会计 no longer matches, so EndPreparer deletes nothing and keeps the flag.
        QTest::newRow("position 12 renamed") << "UPDATE 岗位信息new SET 岗位名称 = '主办会计' WHERE 岗位代号 = '12'"
                                             << int(PreparerData::MakeResult::Made) << int(PreparerData::EndResult::ChangedMeanwhile)
                                             << QStringList{"007", "9"};
        // The listed department 2 no longer matches, so the result is the same as after a rename.
        QTest::newRow("position 12 moved to 007") << "UPDATE 岗位信息new SET 职能部门代号 = '007' WHERE 岗位代号 = '12'"
                                                  << int(PreparerData::MakeResult::Made)
                                                  << int(PreparerData::EndResult::ChangedMeanwhile) << QStringList{"007", "9"};
        // Trailing blanks in the stored name and department still match the listed values, so the
        // preparer ends normally.
        QTest::newRow("position 12 stored again with blanks after its name and department")
            << "UPDATE 岗位信息new SET 岗位名称 = '会计  ', 职能部门代号 = '2 ' WHERE 岗位代号 = '12'" << int(PreparerData::MakeResult::Made)
            << int(PreparerData::EndResult::Ended) << QStringList{};
        // Ending the department that holds the position does not stop the preparer from ending.
        QTest::newRow("its own department 2 ended: the preparer still ends")
            << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '2'" << int(PreparerData::MakeResult::Made)
            << int(PreparerData::EndResult::Ended) << QStringList{};
    }
    // Department 2 added to preparer 12 after another's change: only a department stored and
    // in use goes under a preparer in use, once.
    void addDepartmentOverWhatIsStored_data() {
        // This data function may sit anywhere, because QtTest pairs it with its test by name.
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("pairs");  // 12's departments after
        using R = PreparerData::AddResult;
        QTest::newRow("nothing changed") << QString() << int(R::Added) << QStringList{"007", "2", "9"};
        // A department that has ended cannot be added.
        QTest::newRow("department 2 ended") << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '2'"
                                            << int(R::DepartmentGone) << QStringList{"007", "9"};
        // A deleted department gives the same DepartmentGone.
        QTest::newRow("department 2 deleted") << "DELETE FROM 职能部门new WHERE 职能部门编号 = '2'" << int(R::DepartmentGone)
                                              << QStringList{"007", "9"};
        // A preparer whose position has ended gets PositionEnded, and no row is added.
        QTest::newRow("position 12 ended") << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = '12'"
                                           << int(R::PositionEnded) << QStringList{"007", "9"};
        // The pair stored by someone else is reported as AlreadyThere and is not written twice.
        QTest::newRow("department 2 added by another") << "INSERT INTO 报销部门设置 (岗位编号, 部门编号) VALUES ('12', '2')"
                                                       << int(R::AlreadyThere) << QStringList{"007", "2", "9"};
    }
    void addDepartmentOverWhatIsStored() {
        QFETCH(QString, other);
        ScreenFixture fx;
        Fixture(fx.db);
        if (!other.isEmpty()) OtherAdmin(fx.db).Script(other);
        // QTEST fetches the column named added and compares against it in one step.
        QTEST(int(PreparerData::AddDepartment("12", "2")), "added");
        QTEST(PairsOf(fx.db, "12"), "pairs");
    }

    void makeAndEndOverWhatIsStored() {
        QFETCH(QString, other);
        QFETCH(int, made);
        QFETCH(int, ended);
        QFETCH(QStringList, pairs);
        ScreenFixture fx;
        const TestDb& db = fx.db;
        Fixture(db);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(PreparerData::MakePreparer("20", "工程师")), made);
        // Position 20 is flagged only when MakePreparer returned Made.
        QCOMPARE(Flag(db, "20"), made == int(PreparerData::MakeResult::Made) ? 1 : 0);
        const PreparerData::Ended e = PreparerData::EndPreparer({"12", "会计", "2"}, {"007", "9"});
        QCOMPARE(int(e.result), ended);
        QCOMPARE(PairsOf(db, "12"), pairs);
        // The flag of 12 is cleared only on Ended. DepartmentsRemain and ChangedMeanwhile leave it
        // set.
        QCOMPARE(Flag(db, "12"), ended == int(PreparerData::EndResult::Ended) ? 0 : 1);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPreparer)
#include "tst_preparer.moc"
