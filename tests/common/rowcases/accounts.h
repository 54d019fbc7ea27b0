/*
 * Builds the table of row cases for the account screens 会计科目类别设置, 会计科目设置 and 会计科目转换, and for the
 * subject picker 会计科目浏览 that they open. Fixture functions write a small chart of subjects,
 * categories, category assignments and invoice conversions. The Stored* helpers read the same
 * tables back as joined strings, and the Pick* helpers drive the picker and bring the screen back
 * to the front. A case opens its screen and clicks and types through Drive. Where it needs to, it
 * lets OtherAdmin commit a change between the screen's read and its action, then compares the
 * boxes said, the rows stored and what the screen shows. AccountsRowCases gathers its own cases,
 * the CR LF remark cases, AsReadCases and LiveSubjectCases into one list.
 */
#pragma once
#include "RowCase.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "../../accounts/AccountsFixture.h"

#include "accounts/frm会计科目浏览.h"
#include "common/EditedRecord.h"
#include "common/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWheelEvent>

namespace AccountsCases {
// The screen name passed to Drive::Open, Screens::Get and StaysClosedWhileHeld, so that every
// category case opens and looks up the same screen.
const QString kCategories = QStringLiteral("frm会计科目类别设置");

// 办公费 (tax 2221, subjects 6602 and 6603 assigned) and 差旅费 without tax subject.
inline void Categories(const TestDb& db) {
    // A code written as child>parent is stored under that parent, as the boxes of Chart's 660101
    // show with parent 6601. The cases expect each subject's name to be 名 followed by its code,
    // for example "2221 名2221" in the tax column.
    AccountsFixture::Subjects("2221 6602 6603 660201>6602");
    // Written in this order, so that StoredCategories, which orders by ID, gives 办公费 first and 差旅费
    // second.
    AccountsFixture::Category("办公费", "2221");
    AccountsFixture::Category("差旅费", "");
    // The assignments are written directly with the subject's name copied in. The panel of 办公费
    // therefore lists 6602 and 6603 with the names 名6602 and 名6603, and the delete question quotes
    // those names.
    db.Exec("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '6602', '名6602')");
    db.Exec("INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '6603', '名6603')");
}
// The stored categories by ID: "name/tax".
inline QStringList StoredCategories(const TestDb& db) {
    // A NULL 税额科目 gives an empty string through QVariant::toString, so a category without a tax
    // subject reads "差旅费/" whether the column is NULL or empty.
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 类别, 税额科目 FROM 科目类别 ORDER BY ID"))
        out << r.value(0).toString() + "/" + r.value(1).toString();
    return out;
}
// The same with the terminated category 旧类.
inline void CategoriesWithEnded(const TestDb& db) {
    // 旧类 is written last and ended, so it stays out of the list until 显示已终止的类别 is ticked, as the
    // terminated-rename case shows.
    Categories(db);
    AccountsFixture::Category("旧类", "", true);
}
// isVisible is false when the widget or any of its parents is hidden, so this also reports an
// editor as not shown when its panel is closed.
inline bool Shown(const QWidget* w, const char* name) { return Drive::Get<QWidget>(w, QString::fromUtf8(name))->isVisible(); }
// A null result is read as "no picker open"; the held-database cases check it after the picker was
// refused.
inline frm会计科目浏览* SubjectPicker() { return Screens::Get<frm会计科目浏览>("frm会计科目浏览"); }
// The tax picker of a category row (modal): a subject chosen in it.
inline void PickTaxSubject(QWidget* w, int row, const QString& code) {
    Drive::ClickCell(w, "MSFlexGrid1", row, 2);
    // The modal picker blocks the Command2 click below until it closes, so the choice is queued
    // before the click and runs inside the picker's own event loop. The "$" prefix is how the tree
    // keys nodes, as NodeKeys shows with "$6601". A failing QVERIFY here returns from this lambda
    // only, not from the case.
    QTimer::singleShot(0, [code] {
        QVERIFY(SubjectPicker());
        Drive::ClickNode(SubjectPicker(), "TreeView1", "$" + code);
        Drive::Click(SubjectPicker(), "Command1");
    });
    // Returns only after the queued choice has clicked the picker's Command1, and the Settle that
    // follows lets the screen take up the subject picked.
    Drive::Click(w, "Command2");
    Drive::Settle();
}
// The panel's picker (modeless): a subject chosen into the panel's blank row.
inline void PickPanelSubject(QWidget* w, const QString& code) {
    // The panel's picker is modeless: the click returns with the picker open, so the choice is
    // made directly rather than from a queued call.
    Drive::Click(w, "Command1");
    QVERIFY(SubjectPicker());
    Drive::ClickNode(SubjectPicker(), "TreeView1", "$" + code);
    Drive::Click(SubjectPicker(), "Command1");
    Drive::Settle();
    // The picker's window may still be active after its choice. The screen is activated again and
    // waited for, so that the keys and clicks that follow reach it and not the picker.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}


// Invoice subjects FP1 to FP3, last written long ago.
inline void Conversions(const TestDb& db) {
    // Every invoice subject is mapped to 660201, a child of 6602, so a case can pick 6602 as a
    // different subject for FP1.
    AccountsFixture::Subjects("6602 660201>6602");
    // FP1 to FP3 are written with the names 票1 to 票3 through bound parameters, all stamped with
    // CzyDH 7000 and an old date. A row the screen writes carries 8001 instead, which is how the
    // cases tell that a write happened.
    for (int i = 1; i <= 3; ++i)
        db.Exec("INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注, CzyDH, Updatedate)"
                " VALUES (?, ?, '660201', '名660201', '', '7000', '2020/01/01 08:00:00')",
                {QStringLiteral("FP%1").arg(i), QStringLiteral("票%1").arg(i)});
}
// The subject picker of the conversion list: a subject chosen, back on the list.
inline void PickConversionSubject(QWidget* w, const QString& code) {
    // The same pattern as PickPanelSubject, started from the conversion list's Command5. The
    // window is reactivated because the list keys that follow must reach it.
    Drive::Click(w, "Command5");
    QVERIFY(SubjectPicker());
    Drive::ClickNode(SubjectPicker(), "TreeView1", "$" + code);
    Drive::Click(SubjectPicker(), "Command1");
    Drive::Settle();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}
// Ordered by invoice code, so FP1 comes first and a new FP9 comes after FP3. No null text is
// given, so a NULL column and an empty one both read as empty.
inline QStringList StoredConversions(const TestDb& db) {
    return JoinedRows(db, "SELECT 发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注, CzyDH, Updatedate"
                      " FROM 票据科目转换 ORDER BY 发票科目代号");
}

// 6601 with 660101 to 660103, and 6602; last written long ago.
inline void Chart(const TestDb& db) {
    // Every subject is restamped with 7000 and an old date after the fixture wrote it. A save then
    // shows as 8001, and an untouched row keeps 7000, as StoredSubject of 660102 is expected to
    // give "名660102|1||7000".
    AccountsFixture::Subjects("6601 660101>6601 660102>6601 660103>6601 6602");
    db.Exec("UPDATE 财务科目 SET CzyDH = '7000', Updatedate = '2020-01-01 08:00:00'");
}
inline QStringList StoredSubjects(const TestDb& db) {
    // Ordered by code as text: 6601 comes before 660101, 660101 before 6602, and 7001 last, which
    // is why the added 7001 can be taken off the end.
    return JoinedRows(db, "SELECT 科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, 备注, CzyDH, Updatedate"
                      " FROM 财务科目 ORDER BY 科目代号");
}
// The stored subjects but the one of a code (a subject the case adds).
inline QStringList StoredSubjectsBut(const TestDb& db, const QString& code) {
    // The prefix includes the "|" separator, so removing 6601 does not also remove 660101 to
    // 660103, whose joined rows also begin with "6601".
    QStringList out = StoredSubjects(db);
    out.removeIf([&](const QString& r) { return r.startsWith(code + "|"); });
    return out;
}
// 6601 to 6602 as in Chart, 660101 in the category 办公费 (no tax subject).
inline void ChartWithCategory(const TestDb& db) {
    // 660101 is placed in 办公费, and 办公费 has no tax subject, so the panel of 660101 shows 办公费 and a
    // tax pick there is a change from nothing.
    Chart(db);
    AccountsFixture::Category("办公费", "");
    AccountsFixture::SetCategory("660101", "办公费");
}
inline QString CurrentNode(const QWidget* w) {
    // An empty string means no node is current, which a case can tell from any "$"-prefixed key.
    const QTreeWidgetItem* node = Drive::Get<TreeView>(w, "TreeView1")->currentItem();
    return node ? TreeView::Key(node) : QString();
}
// What the subject boxes show: code, name, parent.
inline QStringList SubjectBoxes(const QWidget* w) {
    // Code, name and parent, in that order. A top-level subject shows an empty parent, as the 6602
    // and 7001 cases expect.
    return {Drive::Text(w, "Text1(0)"), Drive::Text(w, "Text1(1)"), Drive::Text(w, "Text1(2)")};
}

// 660101 shown with its category 办公费; 差旅费 in use too.
inline void ChartWithTwoCategories(const TestDb& db) {
    // 差旅费 is added after 办公费, so it is the second entry, at index 1, of the category list List1.
    ChartWithCategory(db);
    AccountsFixture::Category("差旅费", "");
}
// Used by the category panel cases: the category name box is editable only while a new category is
// being created.
inline bool ReadOnly(const QWidget* w, const char* box) { return Drive::Get<QLineEdit>(w, QString::fromUtf8(box))->isReadOnly(); }

// What the editor says of a subject another console removed.
inline QString SubjectGoneText(const QString& code) { return "科目代号为" + code + "的科目已不存在,科目列表已重新读取!"; }
// Whether the subject tree holds nodes of those keys (children not yet opened included).
inline QList<bool> NodesThere(const QWidget* w, const QStringList& keys) {
    // One flag per key, in the order given, so a case can compare the result against a literal
    // list such as {true, false, true}.
    QList<bool> out;
    for (const QString& k : keys) out << Drive::Get<TreeView>(w, "TreeView1")->Exists(k);
    return out;
}
// A subject as stored: 科目名称|预算|备注|CzyDH ("" when it is not stored).
inline QString StoredSubject(const TestDb& db, const QString& code) {
    // When the code is not stored, value(0) gives a default QSqlRecord with no fields, so the loop
    // adds nothing and the join gives an empty string.
    const QSqlRecord r = db.Rows("SELECT 科目名称, 预算, 备注, CzyDH FROM 财务科目 WHERE 科目代号 = ?", {code}).value(0);
    QStringList cells;
    for (int i = 0; i < r.count(); ++i) cells << r.value(i).toString();
    return cells.join('|');
}

// Categories C01 to C40: more than the grid shows at once.
inline void ManyCategories(const TestDb&) {
    // The number is padded to two digits: 1 gives C01 and 40 gives C40. The list is longer than
    // the grid shows, so the wheel in the rename case really scrolls it.
    for (int i = 1; i <= 40; ++i) AccountsFixture::Category(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), "");
}
}

namespace AccountsCases {
// 终止 of a category, or 删除 of a subject of its panel, after another console changed it
// meanwhile: it acts only on the record as the window read it; one box says what
// happened, and the window shows what is stored now.
struct AsRead {
    // A case name, as shown by the test runner.
    const char* name;
    std::function<void(QWidget*)> show;  // the record shown, on 费用类别设置 with Categories
    const char* other;                   // another administrator's statements, meanwhile
    std::function<void(QWidget*)> act;   // its question answered 是
    // The boxes the act raises, the question included. Messages are cleared just before the act,
    // so nothing from opening the screen or from show is counted.
    QStringList said;
    // Runs after the boxes have been compared. It checks the stored rows and the grids the screen
    // read again.
    std::function<void(QWidget*, const TestDb&)> check;
};
inline RowCase AsReadCase(const AsRead& c) {
    return {c.name, Categories, [c](const TestDb& db) {
                // Every AsRead case runs on the category screen with the Categories fixture; only
                // show, other, act and check differ from case to case.
                QWidget* w = Drive::Open(kCategories);
                c.show(w);
                // Committed after show, so the screen already holds the record as it read it
                // before the other console's change.
                OtherAdmin(db).Script(QString::fromUtf8(c.other));
                Drive::ClearMessages();
                // Set before the act, so that the delete or end question is answered 是 and the act
                // goes through to its check against what is stored.
                Drive::Answer(vbYes);
                c.act(w);
                QCOMPARE(Drive::Messages(), c.said);
                c.check(w, db);
            }};
}
inline QList<RowCase> AsReadCases() {
    // Row 1, column 3 of the category grid opens 办公费's panel, whose grid MSFlexGrid2 lists the
    // subjects assigned to it.
    const auto panel = [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 1, 3); };
    // The first row of the panel, column 3: 6602's delete.
    const auto delete6602 = [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid2", 1, 3); };
    const auto nothing = [](QWidget*) {};
    // Row 2, column 5: 差旅费's 终止. The category cases need no panel, so they use nothing for show.
    const auto terminate = [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 2, 5); };
    // Ordered by ID, so a row removed and inserted anew by the other console comes after the rows
    // that stayed.
    const auto stored = [](const TestDb& db) { return JoinedRows(db, "SELECT 类别, 科目代号, 科目名称 FROM 科目类别对应科目 ORDER BY ID"); };
    const QString askDelete = QStringLiteral("确认要删除 6602 名6602 这个对应科目？"), askEnd = QStringLiteral("确认要终止差旅费这个类别?");
    QList<RowCase> cases;
    for (const AsRead& c : QList<AsRead>{
             {"会计科目类别设置: 删除 of 办公费's 6602 another renamed meanwhile: refused, the panel read again", panel,
              "UPDATE 科目类别对应科目 SET 科目名称 = '改名' WHERE 科目代号 = '6602'", delete6602,
              {askDelete, QStringLiteral("该记录已被其他用户修改，本次删除没有执行。")},
              [stored](QWidget* w, const TestDb& db) {
                  // The other's new name is kept, and the panel, read again, shows it in column 2,
                  // followed by its blank row.
                  QCOMPARE(stored(db), (QStringList{"办公费|6602|改名", "办公费|6603|名6603"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"改名", "名6603", ""}));
              }},
             {"会计科目类别设置: 删除 of 办公费's 6602 another moved to 差旅费 meanwhile: refused", panel,
              "UPDATE 科目类别对应科目 SET 类别 = '差旅费' WHERE 科目代号 = '6602'", delete6602,
              {askDelete, QStringLiteral("该记录已被其他用户修改，本次删除没有执行。")},
              [stored](QWidget* w, const TestDb& db) {
                  // The moved row now belongs to 差旅费. 办公费's panel, read again, holds only 6603 and
                  // the blank row.
                  QCOMPARE(stored(db), (QStringList{"差旅费|6602|名6602", "办公费|6603|名6603"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6603", ""}));
              }},
             {"会计科目类别设置: 删除 of 办公费's 6602 another removed and assigned anew: said gone, the new row kept", panel,
              "DELETE FROM 科目类别对应科目 WHERE 科目代号 = '6602'; INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称)"
              " VALUES ('办公费', '6602', '名6602')",
              delete6602, {askDelete, QStringLiteral("对应科目“6602 名6602”已不存在!")},
              [stored](QWidget* w, const TestDb& db) {
                  // The delete looks for the row it read, not just any row with the same category
                  // and code, so the new row survives. It is stored after 6603 by ID, yet the
                  // panel lists 6602 before 6603.
                  QCOMPARE(stored(db), (QStringList{"办公费|6603|名6603", "办公费|6602|名6602"}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "6603", ""}));
              }},
             {"会计科目类别设置: 终止 of 差旅费 another renamed meanwhile: refused, the categories read again", nothing,
              "UPDATE 科目类别 SET 类别 = '差旅' WHERE 类别 = '差旅费'", terminate, {askEnd, ChangedMeanwhileText()},
              [](QWidget* w, const TestDb& db) {
                  // No category is ended. The grid, read again, shows the other's new name 差旅, and
                  // each row's column 5 still offers 终止.
                  QCOMPARE(db.Count("科目类别", "终止 = 1"), 0);
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅", ""}));
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 5), (QStringList{"终止", "终止", ""}));
              }},
             {"会计科目类别设置: 终止 of 差旅费 another ended meanwhile: refused, the categories read again", nothing,
              "UPDATE 科目类别 SET 终止 = 1 WHERE 类别 = '差旅费'", terminate, {askEnd, ChangedMeanwhileText()},
              [](QWidget* w, const TestDb& db) {
                  // The other's end is what stands. Ended categories are not listed, so only 办公费
                  // and the blank row remain.
                  QCOMPARE(db.Count("科目类别", "终止 = 1"), 1);
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", ""}));
              }},
             {"会计科目类别设置: 终止 of 差旅费 another deleted meanwhile: said gone", nothing, "DELETE FROM 科目类别 WHERE 类别 = '差旅费'",
              terminate, {askEnd, QStringLiteral("类别“差旅费”已不存在,类别列表已重新读取!")},
              [](QWidget* w, const TestDb& db) {
                  // The other's delete leaves one category, and the grid read again shows only it.
                  QCOMPARE(db.Count("科目类别"), 1);
                  QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", ""}));
              }},
         })
        cases << AsReadCase(c);
    return cases;
}
}

namespace AccountsCases {
// A save that names a subject (a new subject's parent, a tax subject, a category's subject,
// an invoice subject's accounting subject) after another ended or removed that subject
// meanwhile: refused with one box, nothing written, what was typed or picked kept. And the
// lists a pick is made from read at each need, so that a subject another added meanwhile
// can be picked.
inline QList<RowCase> LiveSubjectCases() {
    // Ending a subject sets its 终止日期. The three cases that end 6602 share this statement.
    const QString end6602 = QStringLiteral("UPDATE 财务科目 SET 终止日期 = '2024-01-01' WHERE 科目代号 = '6602'");
    return {
        {"会计科目设置: 新增下级科目 under 6602, which another ended before 确定: refused, nothing stored, the typing kept", Chart,
         [end6602](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$6602");
             // Check1 starts 新增下级科目 under the subject clicked, so the parent box shows 6602.
             Drive::Click(w, "Check1");
             Drive::Type(w, "Text1(0)", "660209");
             Drive::Type(w, "Text1(1)", "新下级");
             // Read before the other's statement, which changes only 终止日期. That column is not
             // among the ones StoredSubjects reads, so the list can still be compared after the
             // second save.
             const QStringList before = StoredSubjects(db);
             OtherAdmin(db).Exec(end6602);
             Drive::ClearMessages();
             Drive::Click(w, "comSave");
             // The gone text is prefixed with 上级 because it is the parent that ended.
             QCOMPARE(Drive::Messages(), QStringList{"上级" + SubjectGoneText("6602")});
             QCOMPARE(db.Count("财务科目", "科目代号 = '660209'"), 0);
             // The refusal keeps the code, the name and the ended parent in the boxes, and Typed
             // confirms the screen still counts them as unsaved.
             QCOMPARE(SubjectBoxes(w), (QStringList{"660209", "新下级", "6602"}));
             QVERIFY(Drive::Typed(w));
             // Another parent picked: stored under it.
             Drive::ClickNode(w, "TreeView1", "$6601");
             Drive::Type(w, "Text1(0)", "660109");
             Drive::Type(w, "Text1(1)", "新下级");
             Drive::ClearMessages();
             // 否 answers the question "是否继续新增", so the add ends after the save.
             Drive::Answer(vbNo);
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList{"会计科目信息已经保存完毕,是否继续新增!"});
             QCOMPARE(JoinedRows(db, "SELECT 科目名称, 上级科目代号 FROM 财务科目 WHERE 科目代号 = '660109'"), QStringList{"新下级|6601"});
             // Apart from 660109, as many rows as before, so neither the refused save nor this one
             // wrote anything else.
             QCOMPARE(StoredSubjectsBut(db, "660109").size(), before.size());
         }},
        {"会计科目设置: 6601 shown and opened, renamed by another while the window is left: back, tree and boxes show the new name, 6601 open",
         Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$6601");
             // The node is expanded directly, so that the case can check that reading the tree
             // again keeps it open.
             Drive::Get<TreeView>(w, "TreeView1")->Node("$6601")->setExpanded(true);
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 科目名称 = '销售费用' WHERE 科目代号 = '6601'");
             // Another window is activated and then this one again. Coming back is what the case
             // expects to make the screen read the tree and the shown subject anew.
             ActivatedAgain(w);
             auto* tree = Drive::Get<TreeView>(w, "TreeView1");
             QCOMPARE(tree->Node("$6601")->text(0), QString("6601 销售费用"));
             QVERIFY(tree->Node("$6601")->isExpanded());
             QCOMPARE(tree->currentItem(), tree->Node("$6601"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString("销售费用"));
             // The new name came from the database, not from typing, so nothing counts as unsaved.
             QVERIFY(!Drive::Typed(w));
             // 确定 writes nothing over the name another gave.
             Drive::ClearMessages();
             // 确定 with nothing typed must not write the old name back over the other's 销售费用.
             Drive::Click(w, "comSave");
             QCOMPARE(db.Value("SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = '6601'").toString(), QString("销售费用"));
         }},
        {"会计科目设置: 新增下级科目 ticked after another added 6603: the tree read again, 6603 the parent", Chart,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$6602");
             // Inserted after 6602 was clicked, so the tree as first read cannot hold 6603.
             OtherAdmin(db).Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 非预算, 其他, 支出项) VALUES ('6603', '他加', 1, 0, 0, 0)");
             // Ticking 新增下级科目 reads the tree again: 6603 is there, while the parent stays 6602
             // until another node is clicked.
             Drive::Click(w, "Check1");
             QVERIFY(Drive::NodeKeys(w, "TreeView1").contains("$6603"));
             QCOMPARE(Drive::Text(w, "Text1(2)"), QString("6602"));
             Drive::ClickNode(w, "TreeView1", "$6603");
             QCOMPARE(Drive::Text(w, "Text1(2)"), QString("6603"));
         }},
        {"会计科目设置: tax subject 6602 picked for 办公费, which another ended before 保存: refused, nothing stored",
         ChartWithCategory, [end6602](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // Command6 opens the tax subject picker, tree TreeView2, and a double-click picks
             // into Text3(1). Command4 is the panel's 保存.
             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6602");
             OtherAdmin(db).Exec(end6602);
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), QStringList{"税额" + SubjectGoneText("6602")});
             // With "-" given for NULL, the tax subject reads "-" and not "", showing that it is
             // still unset.
             QCOMPARE(JoinedRows(db, "SELECT 类别, 税额科目 FROM 科目类别", "-"), QStringList{"办公费|-"});
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString("6602 名6602"));
             // The picker opened again lists the subjects in use as stored now.
             Drive::Click(w, "Command6");
             QVERIFY(!Drive::Get<TreeView>(w, "TreeView2")->Exists("$6602"));
         }},
        {"会计科目设置: the tax picker opened again lists 6603, which another added after the first opening", ChartWithCategory,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // The picker is asked for twice before the insert, so any list it could keep from
             // those openings predates 6603.
             Drive::Click(w, "Command6");
             Drive::Click(w, "Command6");
             OtherAdmin(db).Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 非预算, 其他, 支出项) VALUES ('6603', '他加', 1, 0, 0, 0)");
             // Only the opening after the insert can list 6603. The double-click would find no
             // node if this opening reused an earlier list.
             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6603");
             Drive::Click(w, "Command4");
             QCOMPARE(JoinedRows(db, "SELECT 类别, 税额科目 FROM 科目类别"), QStringList{"办公费|6603"});
         }},
        {"会计科目类别设置: tax subject 6602 picked for 差旅费, which another ended before 保存: refused, the pick kept",
         Categories, [end6602](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             // 差旅费 is row 2, and it has no tax subject, so the pick is a change from nothing.
             PickTaxSubject(w, 2, "6602");
             OtherAdmin(db).Exec(end6602);
             Drive::ClearMessages();
             // Column 4 of the category row is its 保存.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
             // This screen's text names the subject by code and name in quotes, unlike the
             // SubjectGoneText form used by 会计科目设置.
             QCOMPARE(Drive::Messages(), QStringList{"税额科目“6602 名6602”已不存在,类别列表已重新读取!"});
             QCOMPARE(StoredCategories(db), (QStringList{"办公费/2221", "差旅费/"}));
             // The stored row is unchanged, but the grid keeps the refused pick, so the user can
             // pick again and save.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"2221 名2221", "6602 名6602", ""}));
         }},
        {"会计科目类别设置: 660201 picked for 办公费, which another ended before 保存: refused, nothing stored",
         Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             // Opens 办公费's panel. Its blank row, row 3 after 6602 and 6603, is where
             // PickPanelSubject puts 660201.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             PickPanelSubject(w, "660201");
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 终止日期 = '2024-01-01' WHERE 科目代号 = '660201'");
             Drive::ClearMessages();
             // Column 3 of the blank row is its 保存.
             Drive::ClickCell(w, "MSFlexGrid2", 3, 3);
             QCOMPARE(Drive::Messages(), QStringList{"对应科目“660201 名660201”已不存在!"});
             QCOMPARE(db.Count("科目类别对应科目", "科目代号 = '660201'"), 0);
             // The panel keeps the pick in its blank row after the refusal.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "6603", "660201"}));
         }},
        {"会计科目类别设置: 终止 of 办公费 whose tax subject's code holds a blank: ended",
         [](const TestDb& db) {
             Categories(db);
             // A code holding a blank. The grid shows a tax subject as its code, a blank and its
             // name, so the blank inside this code cannot mark where the code ends.
             db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2221 01', '应交增值税')");
             db.Exec("UPDATE 科目类别 SET 税额科目 = '2221 01' WHERE 类别 = '办公费'");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             // The first row is 办公费, and its tax column shows the code with its blank followed by
             // the name.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2).value(0), QString("2221 01 应交增值税"));
             Drive::Answer(vbYes);
             // 是 is set first so the end question is answered and the category is ended.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 5);
             QCOMPARE(Drive::LastMessage(), QString("已终止！"));
             // The end keeps the tax subject as stored, blank included, rather than 2221 or NULL.
             QCOMPARE(JoinedRows(db, "SELECT 类别, 税额科目, 终止 FROM 科目类别 WHERE 类别 = '办公费'"), QStringList{"办公费|2221 01|1"});
             // Its name changed and saved: the tax subject stays as stored.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text1", "办公费用");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             QCOMPARE(JoinedRows(db, "SELECT 类别, 税额科目 FROM 科目类别 WHERE 类别 = '办公费用'"), QStringList{"办公费用|2221 01"});
         }},
        {"会计科目转换: a new invoice subject under 660201, which another ended before 确定: refused, the typing kept",
         Conversions, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             // Command1 starts a new invoice subject. Its caption changes to 取消 while the new
             // entry is open, as other cases check.
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "FP9");
             Drive::Type(w, "Text2", "票9");
             PickConversionSubject(w, "660201");
             // Read after the screen opened and before the other's update, which touches 财务科目
             // only, so the conversions stay comparable.
             const QStringList before = StoredConversions(db);
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 终止日期 = '2024-01-01' WHERE 科目代号 = '660201'");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             // A refusal from this screen asks for a new choice rather than reading the list
             // again.
             QCOMPARE(Drive::Messages(), QStringList{"会计科目代号为660201的科目已不存在,请重新选择!"});
             QCOMPARE(StoredConversions(db), before);
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP9"));
             // The refused subject stays in Text3 beside the typed code, so only the subject needs
             // to be picked again.
             QCOMPARE(Drive::Text(w, "Text3"), QString("660201 名660201"));
         }},
        {"会计科目转换: FP1's accounting subject changed to 6602, which another removed before 确定: refused", Conversions,
         [](const TestDb& db) {
             // The screen opens with FP1 shown, the list's first entry, so the pick below applies
             // to FP1.
             QWidget* w = Drive::Open("frm会计科目转换");
             PickConversionSubject(w, "6602");
             const QStringList before = StoredConversions(db);
             // Deleted, not ended: the save must refuse a subject that is no longer stored, as
             // well as one that has ended.
             OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '6602'");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"会计科目代号为6602的科目已不存在,请重新选择!"});
             QCOMPARE(StoredConversions(db), before);
         }},
        {"会计科目转换: the subject picker left open while another renames 6602, asked for again: FP1 stores 6602 by its new name",
         Conversions, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             // The picker is opened and left open while the other console renames 6602.
             Drive::Click(w, "Command5");
             QVERIFY(SubjectPicker());
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 科目名称 = '管理费用' WHERE 科目代号 = '6602'");
             // Asked for again while already open, the picker must show 6602 by its new name,
             // since the name it puts into Text3 is what is stored.
             PickConversionSubject(w, "6602");
             QCOMPARE(Drive::Text(w, "Text3"), QString("6602 管理费用"));
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             // The || operator joins the code and the name, so one value carries both.
             QCOMPARE(db.Value("SELECT 会计科目代号 || ' ' || 会计科目名称 FROM 票据科目转换 WHERE 发票科目代号 = 'FP1'").toString(),
                      QString("6602 管理费用"));
         }},
    };
}
}

inline QList<RowCase> AccountsRowCases() {
    using namespace AccountsCases;
    // Cases after the opening block rely on the fixture named in each entry; the RowCase run
    // receives the TestDb that the fixture filled.
    QList<RowCase> cases = {
        // ---- opening while another program holds the database: closed, one box; once free, whole ----
        {"会计科目类别设置 opened while the database is held", Categories, [](const TestDb& db) {
             // First refused while held. Once DatabaseHeld has gone out of scope, the same screen
             // opens whole.
             StaysClosedWhileHeld(db, kCategories);
             QWidget* w = Drive::Open(kCategories);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", ""}));
             // A category without a tax subject shows a single blank in its tax cell, not an empty
             // one.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"2221 名2221", " ", ""}));
             QVERIFY(Shown(w, "Text1"));
             // The one box is the refusal recorded in StaysClosedWhileHeld; the later opening adds
             // none.
             QVERIFY(Drive::Messages().size() == 1);
         }},
        {"会计科目设置 opened while the database is held", ChartWithCategory, [](const TestDb& db) {
             StaysClosedWhileHeld(db, "frm会计科目设置");
             QWidget* w = Drive::Open("frm会计科目设置");
             QCOMPARE(Drive::NodeKeys(w, "TreeView1"), (QStringList{"$6601", "$6602"}));
             QCOMPARE(Drive::Items(w, "List1"), QStringList{"办公费"});
             QVERIFY(Drive::Messages().size() == 1);
         }},
        {"会计科目转换 opened while the database is held", Conversions, [](const TestDb& db) {
             StaysClosedWhileHeld(db, "frm会计科目转换");
             QWidget* w = Drive::Open("frm会计科目转换");
             QCOMPARE(Drive::Items(w, "List1"), (QStringList{"FP1 票1", "FP2 票2", "FP3 票3"}));
             QCOMPARE(Drive::Text(w, "Text3"), QString("660201 名660201"));
             QVERIFY(Drive::Messages().size() == 1);
         }},
        {"会计科目浏览 opened from 会计科目类别设置's tax and subject buttons while the database is held", Categories,
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             // Row 2, column 2 shows the tax button of 差旅费.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::ClearMessages();
             {
                 // Held only inside this block, so that the picker is refused here and can open
                 // again after the block.
                 DatabaseHeld held(db);
                 // (Should it open, it is closed again, so that the test goes on.)
                 QTimer::singleShot(0, [] { if (SubjectPicker()) SubjectPicker()->Unload(); });
                 Drive::Click(w, "Command2");
                 Drive::Settle();
                 QVERIFY(!SubjectPicker());
                 QCOMPARE(Drive::Messages().size(), 1);
             }
             // Once the hold is released, the same button opens the picker and the pick reaches
             // 差旅费's row.
             PickTaxSubject(w, 2, "6602");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"2221 名2221", "6602 名6602", ""}));
             // Opens 办公费's panel, whose Command1 opens the modeless picker.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             Drive::ClearMessages();
             {
                 DatabaseHeld held(db);
                 Drive::Click(w, "Command1");
                 Drive::Settle();
                 QVERIFY(!SubjectPicker());
                 QCOMPARE(Drive::Messages().size(), 1);
             }
             PickPanelSubject(w, "660201");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "6603", "660201"}));
             // The count stays at one: the box from the second held click, since messages were
             // cleared before it and no box came after.
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"会计科目类别设置: name of 办公费 typed, down, typed, 保存 of 办公费", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text1", "办公用品");
             // The grid moves to row 2 while the editor still holds 办公费's typed name.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The editor stayed with 办公费's cell: it is put away, and what reaches it
             // now goes nowhere.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             QVERIFY(!Shown(w, "Text1"));
             // Typing into the hidden editor must not reach 差旅费, whose cell stays as it was.
             Drive::Type(w, "Text1", "差旅");
             // 办公用品 remains in row 1's cell, unsaved, until that row's 保存.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公用品", "差旅费", ""}));
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("已保存！"));
             // Saving row 2 as well shows that 差旅费 was not renamed to 差旅.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
             QCOMPARE(StoredCategories(db), (QStringList{"办公用品/2221", "差旅费/"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公用品", "差旅费", ""}));
         }},
        {"会计科目类别设置: tax button of 办公费, down, 保存 of 差旅费", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             // Column 2 shows the drop-down button Command2 for 办公费's tax cell.
             QVERIFY(Shown(w, "Command2"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The drop-down button belongs to 办公费's tax cell: no pick can reach 差旅费.
             QVERIFY(!Shown(w, "Command2"));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
             // Saving 差旅费 writes no tax subject and leaves 办公费's tax subject as it was.
             QCOMPARE(StoredCategories(db), (QStringList{"办公费/2221", "差旅费/"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"2221 名2221", " ", ""}));
         }},
        {"会计科目类别设置: picker open on the panel's blank row, up, 选择, 删除 of 6603", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             // The modeless picker opens for the panel's blank row, row 3.
             Drive::Click(w, "Command1");
             QVERIFY(SubjectPicker());
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             // Up moves the panel to row 2, 6603, and hides the button Command1, which belongs to
             // the blank row.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 2);
             QVERIFY(!Shown(w, "Command1"));
             // The choice has no row to go to: 6603's row keeps its subject, and its
             // delete names and removes 6603.
             Drive::ClickNode(SubjectPicker(), "TreeView1", "$660201");
             Drive::Click(SubjectPicker(), "Command1");
             Drive::Settle();
             // The choice from the picker lands nowhere: row 2 still shows 6603 and the blank row
             // stays empty.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "6603", ""}));
             Drive::Answer(vbYes);
             // The delete of row 2 names 6603, the subject that row shows.
             Drive::ClickCell(w, "MSFlexGrid2", 2, 3);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除 6603 名6603 这个对应科目？"));
             // Only 6603 is removed; 6602 stays.
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 科目类别对应科目 WHERE 科目代号 = '6603'").toInt(), 0);
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 科目类别对应科目 WHERE 科目代号 = '6602'").toInt(), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", ""}));
             // Back on the blank row, the button is there again and the pick lands in it.
             QVERIFY(Shown(w, "Command1"));
         }},
        {"会计科目类别设置: rename typed, wheel, Space and Enter reach the grid only", ManyCategories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
             // Read before anything is typed, to show that the wheel, Space and Enter save
             // nothing.
             const QStringList before = StoredCategories(db);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text1", "C01x");
             // Three notches towards the end over the grid's viewport.
             Wheel(grid->viewport(), 3);
             // The wheel puts the editor away and gives the grid the focus, so the keys that
             // follow go to the grid.
             QVERIFY(!Shown(w, "Text1"));
             QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
             FocusKey(Qt::Key_Space);
             FocusKey(Qt::Key_Return);
             // Nothing ticked, nothing saved, nothing read again: the rename waits in its cell.
             QVERIFY(!Drive::Get<QCheckBox>(w, "Check1")->isChecked());
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredCategories(db), before);
             // The typed rename remains in row 1's cell, so the later save can write it.
             QCOMPARE(grid->TextMatrix(1, 1), QString("C01x"));
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("已保存！"));
             // first() is C01's row, the lowest ID, so the rename was written into the category it
             // was typed on.
             QCOMPARE(StoredCategories(db).first(), QString("C01x/"));
         }},
        {"会计科目类别设置: 会议费 typed on the blank row, a tax subject picked for 差旅费, 显示已终止的类别 ticked, 保存 of both rows",
         Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             // Row 3 is the blank row after 办公费 and 差旅费, so the name typed there is a new
             // category.
             Drive::ClickCell(w, "MSFlexGrid1", 3, 1);
             Drive::Type(w, "Text1", "会议费");
             PickTaxSubject(w, 2, "6602");
             // Ticking reads the list again while a new name and a tax pick are still unsaved.
             Drive::Click(w, "Check1");
             // The list is read again: what was typed and picked is back in its rows, and
             // the editor stands on the blank row with its name.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", "会议费"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"2221 名2221", "6602 名6602", ""}));
             QCOMPARE(Drive::Text(w, "Text1"), QString("会议费"));
             QVERIFY(Drive::Messages().isEmpty());
             // Nothing was stored by the tick, so both rows are still waiting for their 保存.
             QCOMPARE(StoredCategories(db), (QStringList{"办公费/2221", "差旅费/"}));
             // The new row is saved first, then 差旅费. After both, each change is stored once and in
             // ID order.
             Drive::ClickCell(w, "MSFlexGrid1", 3, 4);
             QCOMPARE(Drive::Messages(), QStringList{"已保存！"});
             Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
             QCOMPARE(StoredCategories(db), (QStringList{"办公费/2221", "差旅费/6602", "会议费/"}));
             // Unticked again: the stored rows, nothing waiting.
             Drive::Click(w, "Check1");
             // Unticked, the list is read again: 会议费 is listed first, then the two older
             // categories, and nothing is left unsaved.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"会议费", "办公费", "差旅费", ""}));
             QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
         }},
        {"会计科目类别设置: terminated 旧类 renamed, 显示已终止的类别 unticked asks: 取消 keeps it, 确定 drops it",
         CategoriesWithEnded, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             const QStringList before = StoredCategories(db);
             // The first tick shows the ended 旧类 as row 3.
             Drive::Click(w, "Check1");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", "旧类", ""}));
             Drive::ClickCell(w, "MSFlexGrid1", 3, 1);
             Drive::Type(w, "Text1", "旧类改");
             // 取消 on the question whether to drop the rename keeps the tick and the typed name.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Check1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QVERIFY(Drive::Get<QCheckBox>(w, "Check1")->isChecked());
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", "旧类改", ""}));
             Drive::ClearMessages();
             // 确定 drops the rename and unticks, so ended categories are hidden again.
             Drive::Answer(vbOK);
             Drive::Click(w, "Check1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", ""}));
             Drive::ClearMessages();
             // Ticking again asks nothing, because nothing is typed. 旧类 shows as stored, and the
             // stored table never changed.
             Drive::Click(w, "Check1");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"办公费", "差旅费", "旧类", ""}));
             QCOMPARE(StoredCategories(db), before);
         }},
        {"会计科目类别设置: 660201 picked into 办公费's panel, 显示已终止的类别 ticked, the panel's 保存 assigns it", Categories,
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             PickPanelSubject(w, "660201");
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "6603", "660201"}));
             // The tick comes while the panel holds an unsaved pick in its blank row.
             Drive::Click(w, "Check1");
             // The panel stays open over the list read again, with the subject picked.
             QVERIFY(Shown(w, "Picture1"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "6603", "660201"}));
             // The panel's 保存 of the blank row assigns 660201 to 办公费 without a box.
             Drive::ClickCell(w, "MSFlexGrid2", 3, 3);
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(JoinedRows(db, "SELECT 类别, 科目代号, 科目名称 FROM 科目类别对应科目 ORDER BY ID"),
                      (QStringList{"办公费|6602|名6602", "办公费|6603|名6603", "办公费|660201|名660201"}));
             // Closed, the next tick reads the list as usual.
             Drive::Click(w, "Image1");
             Drive::Click(w, "Check1");
             QVERIFY(!Shown(w, "Picture1"));
             QVERIFY(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->isEnabled());
         }},
        {"会计科目转换: 新增, FP9 typed, Tab to the list, down, End, a letter, 确定 adds FP9", Conversions, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             const QStringList before = StoredConversions(db);
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "FP9");
             Drive::Type(w, "Text2", "新票");
             PickConversionSubject(w, "6602");
             // From 删除 the next control is the list.
             Drive::Key(w, "Command3", Qt::Key_Tab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, "List1"));
             FocusKey(Qt::Key_Down);
             FocusKey(Qt::Key_End);
             // A letter is sent with its own text, so the list receives a typed F rather than a
             // bare key code.
             FocusKey(Qt::Key_F, Qt::NoModifier, "F");
             // The typed subject stays, still new, and no entry is chosen under it.
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP9"));
             QCOMPARE(Drive::Text(w, "Text2"), QString("新票"));
             QCOMPARE(Drive::Text(w, "Text3"), QString("6602 名6602"));
             // Command1 still reads 取消, so the new entry is still open and unsaved.
             QCOMPARE(Drive::Text(w, "Command1"), QString("取消"));
             QVERIFY(Drive::Get<QListWidget>(w, "List1")->selectedItems().isEmpty());
             QVERIFY(Drive::Messages().isEmpty());
             // Space marks an entry, but the boxes show no stored entry to delete.
             FocusKey(Qt::Key_Space);
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), QStringList{"没有可以删除的信息!"});
             Drive::ClearMessages();
             // 确定 still adds the typed FP9, with no box.
             Drive::Click(w, "Command2");
             QVERIFY(Drive::Messages().isEmpty());
             const QStringList after = StoredConversions(db);
             QCOMPARE(after.mid(0, 3), before);
             QCOMPARE(after.size(), 4);
             // FP9 comes after FP3 in code order. It has an empty 备注 and the 8001 stamp; the date
             // that follows is left unchecked.
             QVERIFY(after[3].startsWith("FP9|新票|6602|名6602||8001|"));
         }},
        {"会计科目转换: 新增, typed, 取消, Tab to the list, 确定 changes nothing", Conversions, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             const QStringList before = StoredConversions(db);
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "FP9");
             Drive::Type(w, "Text2", "新票");
             PickConversionSubject(w, "6602");
             // Command1, now 取消, gives up the new entry before the Tab.
             Drive::Click(w, "Command1");
             Drive::Key(w, "Command3", Qt::Key_Tab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, "List1"));
             // The fields show the entry the list marks again, as stored: nothing to change.
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP1"));
             QCOMPARE(Drive::Text(w, "Text2"), QString("票1"));
             QVERIFY(!Drive::Typed(w));
             Drive::Click(w, "Command2");
             QCOMPARE(StoredConversions(db), before);
         }},
        {"会计科目转换: FP1 shown, name typed, down and End in the list, 确定 stores the name into FP1", Conversions,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             const QStringList before = StoredConversions(db);
             Drive::Type(w, "Text2", "改名");
             // Down and End arrive while FP1's name is typed, and the list must hold FP1.
             Drive::Key(w, "List1", Qt::Key_Down);
             FocusKey(Qt::Key_End);
             // The changes typed stay, on FP1: the keys are held.
             QCOMPARE(Drive::Get<QListWidget>(w, "List1")->currentRow(), 0);
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP1"));
             QCOMPARE(Drive::Text(w, "Text2"), QString("改名"));
             Drive::Click(w, "Command2");
             QVERIFY(Drive::Messages().isEmpty());
             const QStringList after = StoredConversions(db);
             // FP1 gets the new name and the 8001 stamp; FP2 and FP3 are unchanged.
             QVERIFY(after[0].startsWith("FP1|改名|660201|名660201||8001|"));
             QCOMPARE(after.mid(1), before.mid(1));
             // Saved, the keys show the entries again.
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP2"));
         }},
        {"会计科目转换: FP1 shown, subject picked, down in the list, 确定 stores the subject into FP1", Conversions,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             const QStringList before = StoredConversions(db);
             PickConversionSubject(w, "6602");
             // A picked subject holds the list as typing does: FP1 stays shown with 6602.
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP1"));
             QCOMPARE(Drive::Text(w, "Text3"), QString("6602 名6602"));
             Drive::Click(w, "Command2");
             const QStringList after = StoredConversions(db);
             // FP1's subject is written as 6602 with its name, and the other rows stay as they
             // were.
             QVERIFY(after[0].startsWith("FP1|票1|6602|名6602||8001|"));
             QCOMPARE(after.mid(1), before.mid(1));
         }},
        {"会计科目转换: 新增 with nothing typed, down and up show the entries", Conversions, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             const QStringList before = StoredConversions(db);
             // 新增 with nothing typed leaves the list free to move.
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Command1"), QString("取消"));
             // The list taking the focus marks its first entry; the keys go on from there.
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP2"));
             QCOMPARE(Drive::Text(w, "Command1"), QString("新增"));
             FocusKey(Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QString("票3"));
             FocusKey(Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text2"), QString("票2"));
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredConversions(db), before);
         }},
        {"会计科目转换: FP1 name typed, 新增 asks: 取消 keeps the change, 确定 empties the fields", Conversions,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             const QStringList before = StoredConversions(db);
             Drive::Type(w, "Text2", "改名");
             Drive::Answer(vbCancel);
             // 取消 on the drop question keeps FP1 and its typed name.
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QString("新增"));
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP1"));
             QCOMPARE(Drive::Text(w, "Text2"), QString("改名"));
             // 确定 drops the name and starts the new entry, with empty fields.
             Drive::Answer(vbOK);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Command1"), QString("取消"));
             QCOMPARE(Drive::Text(w, "Text2"), QString());
             // Nothing is typed into the new subject yet: the keys show an entry.
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QString("票2"));
             QCOMPARE(StoredConversions(db), before);
         }},
        {"会计科目设置: 660101 shown, name typed, down in the tree, 确定 stores it into 660101", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Type(w, "Text1(1)", "改名");
             // Check6 is 其他; ticking it is saved along with the name, as 其他 reads 1 afterwards.
             Drive::Click(w, "Check6");
             // Down and End are held while 660101 has unsaved changes, so the tree stays on
             // 660101.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             Drive::Key(w, "TreeView1", Qt::Key_End);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "改名", "6601"}));
             Drive::Click(w, "comSave");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(JoinedRows(db, "SELECT 科目名称, 其他, CzyDH FROM 财务科目 WHERE 科目代号 = '660101'"), QStringList{"改名|1|8001"});
             QStringList others = before;
             // The stored list without 660101 must be unchanged: the save wrote only 660101.
             others.removeIf([](const QString& r) { return r.startsWith("660101|"); });
             QCOMPARE(StoredSubjectsBut(db, "660101"), others);
             // Saved, the keys show the subjects again.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(SubjectBoxes(w), (QStringList{"660102", "名660102", "6601"}));
         }},
        {"会计科目设置: 一级新增 with nothing typed, down in the tree shows 660102", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$660101");
             // comAdd is 一级新增. While the add is open its caption reads 取消.
             Drive::Click(w, "comAdd");
             QCOMPARE(Drive::Text(w, "comAdd"), QString("取消"));
             // With nothing typed, Down acts as a click on 660102: the subject is shown and the
             // add ends.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             // As a click on its node: the subject is shown and the add is over.
             QCOMPARE(CurrentNode(w), QString("$660102"));
             QCOMPARE(SubjectBoxes(w), (QStringList{"660102", "名660102", "6601"}));
             QCOMPARE(Drive::Text(w, "comAdd"), QString("一级新增"));
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredSubjects(db), before);
         }},
        {"会计科目设置: 660101 name typed, 一级新增 and 新增下级科目 ask: 取消 keeps it, 确定 empties the boxes", Chart,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Type(w, "Text1(1)", "改名");
             // Both 一级新增 and 新增下级科目 ask the same question, and 取消 leaves the boxes, the caption
             // and the tick as they were.
             for (const char* action : {"comAdd", "Check1"}) {
                 Drive::ClearMessages();
                 Drive::Answer(vbCancel);
                 Drive::Click(w, action);
                 QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
                 QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "改名", "6601"}));
                 QCOMPARE(Drive::Text(w, "comAdd"), QString("一级新增"));
                 QVERIFY(!Drive::Get<QCheckBox>(w, "Check1")->isChecked());
             }
             // 确定 on 一级新增 empties the boxes and opens the add.
             Drive::Answer(vbOK);
             Drive::Click(w, "comAdd");
             QCOMPARE(SubjectBoxes(w), (QStringList{"", "", ""}));
             QCOMPARE(Drive::Text(w, "comAdd"), QString("取消"));
             QCOMPARE(StoredSubjects(db), before);
         }},
        {"会计科目设置: 660101's tax subject picked in the panel, down held, the panel's 保存 stores it, down moves",
         ChartWithCategory, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // Text3(0) shows 660101's category 办公费, and Text3(1) will show the tax subject picked
             // for it.
             QCOMPARE(Drive::Text(w, "Text3(0)"), QString("办公费"));
             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6602");
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString("6602 名6602"));
             // The unsaved tax pick holds the tree on 660101, and the pick stays.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString("6602 名6602"));
             // The panel's 保存 writes 6602 as 办公费's tax subject; after it, Down moves to 660102.
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(JoinedRows(db, "SELECT 类别, 税额科目 FROM 科目类别"), QStringList{"办公费|6602"});
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660102"));
             QCOMPARE(SubjectBoxes(w), (QStringList{"660102", "名660102", "6601"}));
         }},
        {"会计科目设置: 660101's tax subject picked in the panel, 一级新增 asks nothing, down held, the panel's 保存 stores it",
         ChartWithCategory, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6602");
             Drive::ClearMessages();
             // 一级新增 asks nothing here: the panel's pick does not count as typing in the subject
             // boxes.
             Drive::Click(w, "comAdd");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString("6602 名6602"));
             // The pick still holds the tree's keys after 一级新增, and its 保存 stores it.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(JoinedRows(db, "SELECT 类别, 税额科目 FROM 科目类别"), QStringList{"办公费|6602"});
         }},
        {"会计科目设置: a tax subject picked for 660101, 660102 clicked, 一级新增: nothing typed, down moves", ChartWithCategory,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6602");
             Drive::ClearMessages();
             // Clicking 660102 asks whether to drop 660101's tax pick; 确定 drops it.
             Drive::Answer(vbOK);  // 660101's picked tax subject dropped for 660102
             Drive::ClickNode(w, "TreeView1", "$660102");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             Drive::ClearMessages();
             Drive::Click(w, "comAdd");
             QVERIFY(Drive::Messages().isEmpty());
             // After the drop and 一级新增, the tree holds nothing typed, so Down moves.
             QVERIFY(!EditedRecord::Of(Drive::Get<TreeView>(w, "TreeView1"))->IsTyped());
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QVERIFY(CurrentNode(w) != QString("$660102"));
         }},
        {"会计科目设置: 660101 clicked, down, 删除 asks about and deletes 660102", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // Down from 660101 reaches 660102, which becomes the subject shown and the one 删除
             // acts on.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(SubjectBoxes(w), (QStringList{"660102", "名660102", "6601"}));
             QCOMPARE(CurrentNode(w), QString("$660102"));
             Drive::Answer(vbYes);
             Drive::Click(w, "comDel");
             // Only the first box is compared: the question, which names 660102.
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("是否要删除  科目代号为= 660102的信息？"));
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 财务科目 WHERE 科目代号 = '660102'").toInt(), 0);
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 财务科目 WHERE 科目代号 = '660101'").toInt(), 1);
         }},
        {"会计科目设置: 660101 clicked, End, 新增下级科目 adds under 6602", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$660101");
             // End reaches 6602, the last node. 6602 has no parent, so its parent box is empty.
             Drive::Key(w, "TreeView1", Qt::Key_End);
             QCOMPARE(SubjectBoxes(w), (QStringList{"6602", "名6602", ""}));
             QCOMPARE(CurrentNode(w), QString("$6602"));
             // PageUp from there: the first subject, as a click on it shows it.
             Drive::Key(w, "TreeView1", Qt::Key_PageUp);
             QCOMPARE(SubjectBoxes(w), (QStringList{"6601", "名6601", ""}));
             Drive::Key(w, "TreeView1", Qt::Key_End);
             // After End returns to 6602, 新增下级科目 takes 6602 as the parent.
             Drive::Click(w, "Check1");
             QCOMPARE(Drive::Text(w, "Text1(2)"), QString("6602"));
             Drive::Type(w, "Text1(0)", "660299");
             Drive::Type(w, "Text1(1)", "新下级");
             Drive::Answer(vbNo);
             Drive::Click(w, "comSave");
             QCOMPARE(db.Value("SELECT 上级科目代号 FROM 财务科目 WHERE 科目代号 = '660299'").toString(), QString("6602"));
             QCOMPARE(StoredSubjectsBut(db, "660299"), before);
         }},
        {"会计科目设置: 一级新增, 7001 typed, down and PageDown in the tree, 确定 adds 7001", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "comAdd");
             Drive::Type(w, "Text1(0)", "7001");
             Drive::Type(w, "Text1(1)", "新科目");
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             // Down and PageDown are held while the new 7001 is typed, so the tree stays on 660101
             // and the add stays open.
             Drive::Key(w, "TreeView1", Qt::Key_PageDown);
             // The tree stays where it was and the typed subject stays new.
             QCOMPARE(CurrentNode(w), QString("$660101"));
             QCOMPARE(SubjectBoxes(w), (QStringList{"7001", "新科目", ""}));
             QCOMPARE(Drive::Text(w, "comAdd"), QString("取消"));
             Drive::Answer(vbNo);
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), (QStringList{"会计科目信息已经保存完毕,是否继续新增!"}));
             QStringList after = StoredSubjects(db);
             QCOMPARE(after.size(), before.size() + 1);
             // 7001 sorts last, with an empty parent. The rows before it are all unchanged.
             QVERIFY(after.takeLast().startsWith("7001|新科目||"));
             QCOMPARE(after, before);
         }},
        {"会计科目设置: 新增下级科目 of 660101, code typed, down in the tree, 确定 adds under 660101", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "Check1");
             Drive::Type(w, "Text1(0)", "66010104");
             Drive::Type(w, "Text1(1)", "新下级");
             // Down is held while the typed child is unsaved, so the parent stays 660101.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             QCOMPARE(SubjectBoxes(w), (QStringList{"66010104", "新下级", "660101"}));
             Drive::Answer(vbNo);
             Drive::Click(w, "comSave");
             QCOMPARE(db.Value("SELECT 上级科目代号 FROM 财务科目 WHERE 科目代号 = '66010104'").toString(), QString("660101"));
             QCOMPARE(StoredSubjectsBut(db, "66010104"), before);
         }},
        {"会计科目设置: 660101 shown, 新增类别, name typed, down in the tree, 保存 links 660101", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // Command3 is 新增类别: its caption turns to 取消新增, and the category name is typed into
             // Text3(0).
             Drive::Click(w, "Command3");
             Drive::Type(w, "Text3(0)", "会务费");
             // The typed category holds the tree on 660101.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             QCOMPARE(Drive::Text(w, "Text3(0)"), QString("会务费"));
             QCOMPARE(Drive::Text(w, "Command3"), QString("取消新增"));
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 科目类别 WHERE 类别 = '会务费'").toInt(), 1);
             // The save creates 会务费 and links it only to 660101: exactly one subject has a
             // category.
             QCOMPARE(db.Value("SELECT 科目代号 FROM 财务科目 WHERE 费用类别 = '会务费'").toString(), QString("660101"));
             QCOMPARE(db.Value("SELECT COUNT(*) FROM 财务科目 WHERE 费用类别 IS NOT NULL").toInt(), 1);
         }},
        {"会计科目设置: 660101's name typed back, 其他 ticked twice, 是 and 否 back, its category picked again: nothing held or "
         "asked; a name typed is", ChartWithCategory, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Type(w, "Text1(1)", "改名");
             // Typed back to the stored name. The two ticks of Check6, the Option1/Option2 round
             // trip and the category picked again each end where they began.
             Drive::Type(w, "Text1(1)", "名660101");
             Drive::Click(w, "Check6");
             Drive::Click(w, "Check6");
             Drive::Click(w, "Option1");
             Drive::Click(w, "Option2");
             Drive::Click(w, "Command5");
             Drive::DblClickItem(w, "List1", 0);
             QCOMPARE(Drive::Text(w, "Text3(0)"), QString("办公费"));
             Drive::ClearMessages();
             // As nothing differs from what is stored, Down moves to 660102 and back without a
             // question or a status note.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(SubjectBoxes(w), (QStringList{"660102", "名660102", "6601"}));
             Drive::Key(w, "TreeView1", Qt::Key_Up);
             Drive::Click(w, "comAdd");
             Drive::Click(w, "comAdd");
             QVERIFY(Drive::Messages().isEmpty());
             QVERIFY(DialogHooks::StatusNotes().isEmpty());
             // A real change: the keys are held and say why, 一级新增 asks.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(SubjectBoxes(w), (QStringList{"660102", "名660102", "6601"}));
             Drive::Type(w, "Text1(1)", "改名");
             // A real change holds Down on 660102 and leaves a note in the status bar.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660102"));
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
             // 一级新增 now asks; 取消 keeps the typed name, and nothing is stored.
             Drive::Answer(vbCancel);
             Drive::Click(w, "comAdd");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(SubjectBoxes(w), (QStringList{"660102", "改名", "6601"}));
             QCOMPARE(StoredSubjects(db), before);
         }},
        {"会计科目设置: 660101's tax subject picked and its name typed, 确定 saves the name, the tax subject still holds the keys "
         "until the panel's 保存", ChartWithCategory, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6602");
             Drive::Type(w, "Text1(1)", "改名");
             // 确定 saves only the name; the unsaved tax pick still holds the tree on 660101.
             Drive::Click(w, "comSave");
             QCOMPARE(db.Value("SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = '660101'").toString(), QString("改名"));
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             // The name is saved: 一级新增 asks nothing and keeps the panel's pick.
             Drive::ClearMessages();
             // With the name saved, 一级新增 and its 取消 ask nothing and leave the panel's pick in
             // place.
             Drive::Click(w, "comAdd");
             Drive::Click(w, "comAdd");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString("6602 名6602"));
             Drive::Click(w, "Command4");
             QCOMPARE(JoinedRows(db, "SELECT 类别, 税额科目 FROM 科目类别"), QStringList{"办公费|6602"});
             // After the panel's 保存, nothing is unsaved, so Down moves.
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660102"));
             // Picked back to the category's own tax subject: nothing is typed.
             Drive::ClickNode(w, "TreeView1", "$660101");
             // 办公费's stored tax subject is now 6602, so picking 6602 again is no change, and Down
             // moves.
             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6602");
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660102"));
         }},
        {"会计科目设置: 新增下级科目 of 660101, another parent clicked over the typed code: the code is the parent's, "
         "nothing held", Chart, [](const TestDb&) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "Check1");
             Drive::Type(w, "Text1(0)", "66010104");
             // During 新增下级科目, a click on another node picks the parent: the code box takes 6602's
             // code and the name stays empty.
             Drive::ClickNode(w, "TreeView1", "$6602");
             QCOMPARE(SubjectBoxes(w), (QStringList{"6602", "", "6602"}));
             // The keys go on choosing the parent (6601 is open: ↑ reaches its last child).
             Drive::Key(w, "TreeView1", Qt::Key_Up);
             QCOMPARE(SubjectBoxes(w), (QStringList{"660103", "", "660103"}));
             QVERIFY(Drive::Messages().isEmpty());
         }},
        {"会计科目设置: closing with 660101's name typed asks: 取消 keeps the screen, typed back it closes", Chart,
         [](const TestDb&) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Type(w, "Text1(1)", "改名");
             Drive::Answer(vbCancel);
             // comClose asks while a name is typed; 取消 keeps the screen open with the typing.
             Drive::Click(w, "comClose");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             // The question is raised in a box titled 提示.
             QCOMPARE(DialogHooks::History().last().title, QString("提示"));
             QVERIFY(Screens::Get("frm会计科目设置"));
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString("改名"));
             // Typed back to the stored name, there is nothing to drop, so closing asks nothing
             // and the screen goes.
             Drive::Type(w, "Text1(1)", "名660101");
             Drive::ClearMessages();
             Drive::Click(w, "comClose");
             QVERIFY(Drive::Messages().isEmpty());
             QTRY_VERIFY(!Screens::Get("frm会计科目设置"));
         }},
        {"会计科目类别设置: 办公费's name typed back and its tax subject picked again: closing asks nothing; renamed, it asks",
         Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text1", "办公用品");
             Drive::Type(w, "Text1", "办公费");
             PickTaxSubject(w, 1, "2221");
             // The name typed back and 2221 picked again both match what is stored, so nothing
             // counts as typed.
             QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text1", "办公用品");
             Drive::Answer(vbCancel);
             // Unload is called directly, and the question is answered 取消, so the screen stays.
             dynamic_cast<Form*>(w)->Unload();
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QVERIFY(Screens::Get(kCategories));
             // Saved, the row matches what is stored, and the next Unload asks nothing.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             QCOMPARE(StoredCategories(db), (QStringList{"办公用品/2221", "差旅费/"}));
             // Saved: nothing differs from what is stored.
             Drive::ClearMessages();
             dynamic_cast<Form*>(w)->Unload();
             QVERIFY(Drive::Messages().isEmpty());
             QTRY_VERIFY(!Screens::Get(kCategories));
         }},
        {"会计科目转换: FP1's name typed back and its subject picked again: down shows FP2; another subject picked holds it",
         Conversions, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             const QStringList before = StoredConversions(db);
             Drive::Type(w, "Text2", "改名");
             // Typed back to 票1, with 660201 picked again: FP1 matches what is stored, so Down
             // shows FP2.
             Drive::Type(w, "Text2", "票1");
             PickConversionSubject(w, "660201");
             QCOMPARE(Drive::Text(w, "Text3"), QString("660201 名660201"));
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP2"));
             // A different subject picked for FP2 holds the list on FP2.
             PickConversionSubject(w, "6602");
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP2"));
             QCOMPARE(Drive::Text(w, "Text3"), QString("6602 名6602"));
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(StoredConversions(db), before);
         }},
        {"会计科目转换: FP1 shown, another deletes it and stores a new FP1: 删除 leaves the new one, says FP1 is gone, the "
         "list read again", Conversions, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目转换");
             QCOMPARE(Drive::Text(w, "Text1"), QString("FP1"));
             // Both statements are run in one script, so the screen sees only the new FP1, with
             // its new name and subject.
             OtherAdmin(db).Script("DELETE FROM 票据科目转换 WHERE 发票科目代号 = 'FP1'; INSERT INTO 票据科目转换 (发票科目代号,"
                                   " 发票科目名称, 会计科目代号, 会计科目名称) VALUES ('FP1', '新票', '6602', '名6602')");
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3");
             // Two boxes: the 删除 question, then the gone text. The new FP1 is kept, and the list
             // read again shows it.
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), QStringLiteral("发票科目代号为FP1的科目已不存在,列表已重新读取!"));
             QCOMPARE(db.Value("SELECT 发票科目名称 FROM 票据科目转换 WHERE 发票科目代号 = 'FP1'").toString(), QStringLiteral("新票"));
             QCOMPARE(db.Count("票据科目转换"), 3);
             QCOMPARE(Drive::Items(w, "List1").value(0), QStringLiteral("FP1 新票"));
         }},
        // ---- the category panel of 会计科目设置 ----
        {"会计科目设置: 新增类别 会务费 for 660101, 保存 refused at the link, then while the database is held: nothing "
         "written, the name still editable in create mode; once free 保存 saves both", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "Command3");
             Drive::Type(w, "Text3(0)", "会务费");
             // The same checks run twice: first with a trigger that refuses the link in 财务科目, then
             // with the database held.
             for (const bool held : {false, true}) {
                 Drive::ClearMessages();
                 if (held) {
                     DatabaseHeld other(db);
                     Drive::Click(w, "Command4");
                 } else {
                     // The trigger aborts any update of 财务科目, so the category may be written but
                     // the link to 660101 fails. The count check shows nothing is left behind.
                     db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON 财务科目 BEGIN SELECT RAISE(ABORT, 'refused'); END");
                     Drive::Click(w, "Command4");
                     db.Exec("DROP TRIGGER refuse");
                 }
                 QCOMPARE(Drive::Messages().size(), 1);
                 QCOMPARE(db.Count("科目类别"), 0);
                 QVERIFY(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '660101'").isNull());
                 // The screen stays in create mode with the name editable, so the same 保存 can be
                 // pressed again.
                 QCOMPARE(Drive::Text(w, "Command3"), QString("取消新增"));
                 QCOMPARE(Drive::Text(w, "Text3(0)"), QString("会务费"));
                 QVERIFY(!ReadOnly(w, "Text3(0)"));
             }
             // The name can still be changed, and the same 保存 saves it.
             Drive::Type(w, "Text3(0)", "会议费");
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Messages().isEmpty());
             // Once free, one 保存 writes the category, not ended, and links 660101 to it.
             QCOMPARE(JoinedRows(db, "SELECT 类别, 终止 FROM 科目类别"), QStringList{"会议费|0"});
             QCOMPARE(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '660101'").toString(), QString("会议费"));
             QCOMPARE(Drive::Text(w, "Command3"), QString("新增类别"));
             QVERIFY(ReadOnly(w, "Text3(0)"));
             // Create mode ends: the caption is back, the box is read-only and nothing is typed.
             QVERIFY(!EditedRecord::Of(Drive::Get<TreeView>(w, "TreeView1"))->IsTyped());
         }},
        {"会计科目设置: 差旅费 picked for 660101, 新增类别 asks: 取消 keeps the pick, 确定 empties the box; 取消新增 shows 办公费",
         ChartWithTwoCategories, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Click(w, "Command5");
             // Item 1 of List1 is 差旅费, as ChartWithTwoCategories adds it second.
             Drive::DblClickItem(w, "List1", 1);
             QCOMPARE(Drive::Text(w, "Text3(0)"), QString("差旅费"));
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             // 新增类别 asks whether to drop the pick; 取消 keeps 差旅费 and stays out of create mode.
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Text3(0)"), QString("差旅费"));
             QCOMPARE(Drive::Text(w, "Command3"), QString("新增类别"));
             QVERIFY(ReadOnly(w, "Text3(0)"));
             // Still picked: the tree's keys stay on 660101, and the panel's 保存 stores it.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             Drive::Answer(vbOK);
             // 确定 drops the pick, empties the box and enters create mode.
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Messages(), QStringList(2, EditedRecord::DropQuestion()));
             QCOMPARE(Drive::Text(w, "Text3(0)"), QString());
             QCOMPARE(Drive::Text(w, "Command3"), QString("取消新增"));
             QVERIFY(!ReadOnly(w, "Text3(0)"));
             // 取消新增 returns to 660101's stored category 办公费 without another question.
             Drive::Click(w, "Command3");
             QCOMPARE(Drive::Text(w, "Text3(0)"), QString("办公费"));
             QCOMPARE(Drive::Messages(), QStringList(2, EditedRecord::DropQuestion()));
             // Nothing typed now: the keys move on.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660102"));
             // Nothing was saved: 660101 still belongs to 办公费.
             QCOMPARE(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '660101'").toString(), QString("办公费"));
         }},
        // ---- another administrator's changes between the editor's read and its save ----
        {"会计科目设置: 660101 shown, another changes its 备注 and 预算, its name typed: 确定 writes the name only", Chart,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // The other's changes touch columns that are not typed here, so the save must keep
             // them.
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 备注 = '他人备注', 预算 = 0 WHERE 科目代号 = '660101'");
             Drive::Type(w, "Text1(1)", "改名");
             Drive::Click(w, "comSave");
             QVERIFY(Drive::Messages().isEmpty());
             // The name and the 8001 stamp are written while the other's 备注 and 预算 stay; 660102
             // keeps 7000.
             QCOMPARE(StoredSubject(db, "660101"), QString("改名|0|他人备注|8001"));
             QCOMPARE(StoredSubject(db, "660102"), QString("名660102|1||7000"));
         }},
        {"会计科目设置: 660101's name typed where another renamed it: 确定 refused, nothing written, the typing kept; a click "
         "shows it as stored", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // The other renames 660101, the column typed here, so the save is refused.
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 科目名称 = '他名', 备注 = '他人备注' WHERE 科目代号 = '660101'");
             Drive::Type(w, "Text1(1)", "我名");
             Drive::Click(w, "Check6");
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(StoredSubject(db, "660101"), QString("他名|1|他人备注|7000"));
             // 其他 is still 0: the refusal wrote none of the changes, the tick included.
             QCOMPARE(db.Value("SELECT 其他 FROM 财务科目 WHERE 科目代号 = '660101'").toInt(), 0);
             // Still typed: the boxes keep it and the keys stay on 660101.
             QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "我名", "6601"}));
             QVERIFY(Drive::Get<QCheckBox>(w, "Check6")->isChecked());
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(CurrentNode(w), QString("$660101"));
             // A click on it asks before the typing goes; 确定 shows it as stored.
             Drive::Answer(vbOK);
             // Clicking 660101 again asks before dropping the typing; 确定 shows the subject as
             // stored, with the other's remark in Text1(3).
             Drive::ClickNode(w, "TreeView1", "$660101");
             QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "他名", "6601"}));
             QCOMPARE(Drive::Text(w, "Text1(3)"), QString("他人备注"));
             QCOMPARE(Drive::Messages(), (QStringList{ChangedMeanwhileText(), EditedRecord::DropQuestion()}));
         }},
        {"会计科目设置: 新增下级科目 of 6602, another deletes 6602, 确定: nothing stored, said, the tree read again, the new "
         "subject kept for another parent", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             const QStringList before = StoredSubjects(db);
             Drive::ClickNode(w, "TreeView1", "$6602");
             Drive::Click(w, "Check1");
             Drive::Type(w, "Text1(0)", "660203");
             Drive::Type(w, "Text1(1)", "新下级");
             // 6602 is deleted after the boxes name it as the parent.
             OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '6602'");
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList{"上级" + SubjectGoneText("6602")});
             // Only 6601 and its children remain, and 660203 is not written.
             QCOMPARE(StoredSubjects(db), before.filter(QRegularExpression("^6601")));
             QCOMPARE(db.Count("财务科目", "科目代号 = '660203'"), 0);
             QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList{"$6601"});
             QCOMPARE(SubjectBoxes(w), (QStringList{"660203", "新下级", "6602"}));
             QVERIFY(Drive::Get<QCheckBox>(w, "Check1")->isChecked());
             // Another parent chosen: its code replaces the code, the name stays; saved under it.
             Drive::ClickNode(w, "TreeView1", "$6601");
             QCOMPARE(SubjectBoxes(w), (QStringList{"6601", "新下级", "6601"}));
             Drive::Type(w, "Text1(0)", "660104");
             Drive::Answer(vbNo);
             Drive::Click(w, "comSave");
             QCOMPARE(db.Value("SELECT 上级科目代号 FROM 财务科目 WHERE 科目代号 = '660104'").toString(), QString("6601"));
             QCOMPARE(StoredSubjectsBut(db, "660104"), before.filter(QRegularExpression("^6601")));
         }},
        {"会计科目设置: 660101 shown, 660102 clicked after another deleted it: said, the tree read again, 660101 still "
         "shown; a click on a deleted node after 660101 went too: the boxes show none", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             // One OtherAdmin object serves both deletes in this case.
             OtherAdmin other(db);
             other.Exec("DELETE FROM 财务科目 WHERE 科目代号 = '660102'");
             // Clicking a node another console deleted raises the gone text and reads the tree
             // again. The node is missing, and 660101 stays shown and current.
             Drive::ClickNode(w, "TreeView1", "$660102");
             QCOMPARE(Drive::Messages(), QStringList{SubjectGoneText("660102")});
             QCOMPARE(NodesThere(w, {"$660101", "$660102", "$660103"}), (QList<bool>{true, false, true}));
             QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "名660101", "6601"}));
             QCOMPARE(CurrentNode(w), QString("$660101"));
             // The boxes and what 确定 saves are 660101's.
             Drive::Type(w, "Text1(1)", "改名");
             // The boxes are 660101's, so 确定 writes 660101 with no new box.
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages().size(), 1);
             QCOMPARE(StoredSubject(db, "660101"), QString("改名|1||8001"));
             other.Exec("DELETE FROM 财务科目 WHERE 科目代号 IN ('660101', '660103')");
             // With 660101 deleted too, the click on 660103 leaves nothing to show: empty boxes,
             // and comDel disabled.
             Drive::ClickNode(w, "TreeView1", "$660103");
             QCOMPARE(Drive::Messages().last(), SubjectGoneText("660103"));
             QCOMPARE(NodesThere(w, {"$6601", "$660101", "$660103"}), (QList<bool>{true, false, false}));
             QCOMPARE(SubjectBoxes(w), (QStringList{"", "", ""}));
             QVERIFY(!Drive::Get<QWidget>(w, "comDel")->isEnabled());
         }},
        {"会计科目设置: 660101 shown, ↓ to 660102 another deleted: noted in the status bar, the tree read again, 660101 "
         "still shown", Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '660102'");
             // Down to a deleted node raises no box; the note goes to the status bar instead.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             Drive::Settle();
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{SubjectGoneText("660102")});
             QCOMPARE(NodesThere(w, {"$660101", "$660102", "$660103"}), (QList<bool>{true, false, true}));
             QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "名660101", "6601"}));
             QCOMPARE(CurrentNode(w), QString("$660101"));
             // The keys go on from there.
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(SubjectBoxes(w), (QStringList{"660103", "名660103", "6601"}));
         }},
        {"会计科目设置: 660101's name typed, another deletes 660101: 确定 says it is gone, nothing stored, the typing kept",
         Chart, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             Drive::Type(w, "Text1(1)", "改名");
             OtherAdmin(db).Exec("DELETE FROM 财务科目 WHERE 科目代号 = '660101'");
             // Saving a subject that another console deleted says it is gone, writes nothing and
             // drops the node from the tree.
             Drive::Click(w, "comSave");
             QCOMPARE(Drive::Messages(), QStringList{SubjectGoneText("660101")});
             QCOMPARE(db.Count("财务科目", "科目代号 = '660101'"), 0);
             QCOMPARE(NodesThere(w, {"$660101", "$660102"}), (QList<bool>{false, true}));
             // The typing is kept in the boxes after the refusal.
             QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "改名", "6601"}));
             // What is typed goes only when agreed.
             Drive::Answer(vbCancel);
             Drive::Click(w, "comAdd");
             QCOMPARE(Drive::Messages().last(), EditedRecord::DropQuestion());
             QCOMPARE(SubjectBoxes(w), (QStringList{"660101", "改名", "6601"}));
         }},
        {"会计科目类别设置: another gives 办公费 another tax subject, its name typed: 保存 writes the name only and the row "
         "shows the other's tax subject; a tax subject picked for 差旅费 where another set one: refused, nothing written, "
         "the pick kept", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             OtherAdmin other(db);
             // Changes only the tax subject, which is not typed here, so the rename's save must
             // keep it.
             other.Exec("UPDATE 科目类别 SET 税额科目 = '6602' WHERE 类别 = '办公费'");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text1", "办公用品");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             QCOMPARE(Drive::Messages(), QStringList{"已保存！"});
             QCOMPARE(StoredCategories(db), (QStringList{"办公用品/6602", "差旅费/"}));
             // The rename also carries over to the category's assigned subjects, as each now names
             // 办公用品.
             QCOMPARE(JoinedRows(db, "SELECT DISTINCT 类别 FROM 科目类别对应科目"), QStringList{"办公用品"});
             // The row shows the other's tax subject after the save.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"6602 名6602", " ", ""}));

             // Sets 差旅费's tax subject before the pick, so the pick, made from no tax subject,
             // conflicts.
             other.Exec("UPDATE 科目类别 SET 税额科目 = '2221' WHERE 类别 = '差旅费'");
             PickTaxSubject(w, 2, "6603");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 4);
             // The second box is the refusal, and the stored 2221 stays.
             QCOMPARE(Drive::Messages(), (QStringList{"已保存！", ChangedMeanwhileText()}));
             QCOMPARE(StoredCategories(db), (QStringList{"办公用品/6602", "差旅费/2221"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"6602 名6602", "6603 名6603", ""}));
             // The refused pick stays in the row and still counts as typed.
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
         }},
        {"会计科目类别设置: 删除 of 办公费's 6603, which another removed meanwhile: said, the panel read again with the "
         "subject picked into its blank row kept", Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             // Deleted before the pick, so the panel's row 2 still shows 6603 as first read.
             OtherAdmin(db).Exec("DELETE FROM 科目类别对应科目 WHERE 科目代号 = '6603'");
             PickPanelSubject(w, "660201");
             Drive::Answer(vbYes);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 3);
             QCOMPARE(Drive::Messages(), (QStringList{"确认要删除 6603 名6603 这个对应科目？", "对应科目“6603 名6603”已不存在!"}));
             // The panel is read again without 6603, and the picked 660201 is kept in its blank
             // row.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"6602", "660201"}));
             QCOMPARE(JoinedRows(db, "SELECT 类别, 科目代号 FROM 科目类别对应科目"), QStringList{"办公费|6602"});
         }},
        {"会计科目设置: 660101 shown with 办公费, another gives 办公费 a tax subject: the panel's 保存 writes nothing over it; "
         "差旅费 picked while another gives it a tax subject: 保存 links 660101 and keeps that tax subject; a tax subject "
         "picked over it: refused, nothing written", ChartWithTwoCategories, [](const TestDb& db) {
             // "-" marks a NULL tax subject, so "差旅费|-" shows one never set.
             const auto stored = [&db] { return JoinedRows(db, "SELECT 类别, 税额科目 FROM 科目类别 ORDER BY ID", "-"); };
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             OtherAdmin other(db);
             other.Exec("UPDATE 科目类别 SET 税额科目 = '6602' WHERE 类别 = '办公费'");
             // The panel's 保存 with nothing picked writes nothing over the other's 6602.
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(stored(), (QStringList{"办公费|6602", "差旅费|-"}));

             Drive::Click(w, "Command5");
             Drive::DblClickItem(w, "List1", 1);
             // The other sets 差旅费's tax subject after 差旅费 was picked for 660101. The link is saved
             // and the other's 6601 kept.
             other.Exec("UPDATE 科目类别 SET 税额科目 = '6601' WHERE 类别 = '差旅费'");
             Drive::Click(w, "Command4");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(stored(), (QStringList{"办公费|6602", "差旅费|6601"}));
             QCOMPARE(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '660101'").toString(), QString("差旅费"));

             Drive::Click(w, "Command6");
             Drive::DblClickNode(w, "TreeView2", "$6602");
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString("6602 名6602"));
             // A tax pick over 6601, which another console set, is refused, and the pick is kept.
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(stored(), (QStringList{"办公费|6602", "差旅费|6601"}));
             QCOMPARE(Drive::Text(w, "Text3(1)"), QString("6602 名6602"));
         }},
        {"会计科目设置: 删除对应类别 of 660101, whose category another changed meanwhile: refused, the other's category kept",
         ChartWithTwoCategories, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             OtherAdmin(db).Exec("UPDATE 财务科目 SET 费用类别 = '差旅费' WHERE 科目代号 = '660101'");
             Drive::Answer(vbYes);
             // Command7 is 删除对应类别. After its question, it is refused, because the category no
             // longer matches what was read.
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Messages().size(), 2);
             QCOMPARE(Drive::LastMessage(), ChangedMeanwhileText());
             QCOMPARE(db.Value("SELECT 费用类别 FROM 财务科目 WHERE 科目代号 = '660101'").toString(), QString("差旅费"));
         }},
    };
    // FP1's remark stored with CR LF: 确定 writes only what was changed here, over FP1 as
    // it was read (another administrator's change in between).
    const struct {
        // The case name shown by the runner.
        const char* name;
        const char* other;         // another administrator's change after FP1 was shown; null: none
        const char* typedName;     // typed into Text2; null: nothing typed
        const char* typedRemark;   // typed into Text4 in place of the remark; null: nothing typed
        // The expected FP1 row, joined with "|", with the remark's CR LF kept as stored.
        const char* stored;        // FP1 afterwards: name|accounting-subject name|remark|CzyDH
    } remarks[] = {
        {"会计科目转换: FP1's remark stored with CR LF, nothing typed, 确定: FP1 stored as it was, stamp included", nullptr, nullptr,
         nullptr, "票1|名660201|一行\r\n二行|7000"},
        {"会计科目转换: FP1's remark stored with CR LF, the name typed while another renamed its subject, 确定: the name written, "
         "the remark and their subject name as stored",
         "UPDATE 票据科目转换 SET 会计科目名称 = '他名' WHERE 发票科目代号 = 'FP1'", "改名", nullptr, "改名|他名|一行\r\n二行|8001"},
        {"会计科目转换: FP1's remark stored with CR LF typed again with a third line, 确定: stored with CR LF", nullptr, nullptr,
         "一行\n二行\n三行", "票1|名660201|一行\r\n二行\r\n三行|8001"},
    };
    // Each entry of the remarks table gives one case, sharing the same fixture and steps.
    for (const auto& c : remarks) {
        // Null pointers become empty QStrings, so the steps below test isEmpty, and the lambda
        // holds its own copies rather than pointers into the table.
        const QString other = c.other ? QString::fromUtf8(c.other) : QString();
        const QString typedName = c.typedName ? QString::fromUtf8(c.typedName) : QString();
        const QString typedRemark = c.typedRemark ? QString::fromUtf8(c.typedRemark) : QString();
        const QString stored = QString::fromUtf8(c.stored);
        cases << RowCase{c.name,
                         [](const TestDb& db) {
                             Conversions(db);
                             // The remark is bound as a parameter, so the CR LF is stored as two
                             // characters.
                             db.Exec("UPDATE 票据科目转换 SET 备注 = ? WHERE 发票科目代号 = 'FP1'", {QStringLiteral("一行\r\n二行")});
                         },
                         [other, typedName, typedRemark, stored](const TestDb& db) {
                             QWidget* w = Drive::Open("frm会计科目转换");
                             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("FP1"));
                             const QStringList before = StoredConversions(db);
                             // The other's change comes after the screen has read FP1.
                             if (!other.isEmpty()) OtherAdmin(db).Exec(other);
                             if (!typedName.isEmpty()) Drive::Type(w, "Text2", typedName);
                             if (!typedRemark.isEmpty()) Drive::Type(w, "Text4", typedRemark);
                             Drive::ClearMessages();
                             Drive::Click(w, "Command2");
                             // Every remark case expects 确定 to raise no box.
                             QCOMPARE(Drive::Messages(), QStringList());
                             QCOMPARE(JoinedRows(db, "SELECT 发票科目名称, 会计科目名称, 备注, CzyDH FROM 票据科目转换 WHERE 发票科目代号 = 'FP1'"),
                                      QStringList{stored});
                             // With nothing changed by anyone, the whole table must be as before,
                             // stamps included.
                             if (other.isEmpty() && typedName.isEmpty() && typedRemark.isEmpty()) QCOMPARE(StoredConversions(db), before);
                         }};
    }
    // The AsRead and live-subject tables come after the cases above, in that order.
    cases += AsReadCases();
    cases += LiveSubjectCases();
    return cases;
}
