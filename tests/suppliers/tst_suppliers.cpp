// The supplier register frm供应商设置 as the administrator uses it: the list and its
// filter, choosing a supplier, adding, saving, terminating, and the category button.
#include "DatabaseHeld.h"
#include "Driver.h"
#include "OtherAdmin.h"
#include "common/EditedRecord.h"

#include "db/Sql.h"
#include "suppliers/frm供应商设置.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {
const QString kScreen = QStringLiteral("frm供应商设置");
// Formats today's date shifted by `offset` days as yyyy-MM-dd, the form the tests compare end
// dates against: Day(-1) is yesterday, Day(0) today, Day(1) tomorrow, so the fixtures stay right
// whatever day the tests run.
QString Day(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }

// Categories 01 and 02; A1 active in 01, A2 without category ending tomorrow, T1
// ended yesterday.
void Fixture(const TestDb& db) {
    // Category 01 is for goods only (物资 1, 服务 0) and 02 for services only; the combo shows each as
    // "code name", for example "01 办公用品".
    db.Script("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('01', '办公用品', 1, 0);\n"
              "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('02', '工程维修', 0, 1);\n");
    db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, 备注) VALUES ('A1', '晨光文具', '01', '2015-01-01', '长期')");
    // No 类别 column is given, so A2 has no category; its end date of tomorrow keeps it among the
    // active suppliers.
    db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期, 结束日期) VALUES ('A2', '华远设备', '2016-02-08', ?)", {Day(1)});
    // T1's end date of yesterday makes it terminated, so it is listed only while Check1 is ticked.
    db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, 结束日期) VALUES ('T1', '旧供方', '02', '2010-01-01', ?)", {Day(-1)});
}

frm供应商设置* Open() { return Drive::Open<frm供应商设置>("frm供应商设置"); }
// indexOf gives a 0-based position in the list of column-1 cells, and grid data rows start at 1,
// so one is added; a code not listed gives -1 + 1 = 0.
int RowOf(QWidget* f, const QString& code) { return int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(code)) + 1; }
// Gives an empty name when no widget has the focus, so a focus comparison fails instead of
// dereferencing null.
QString FocusName(QWidget* f) { return f->focusWidget() ? f->focusWidget()->objectName() : QString(); }
}

class TestSuppliers : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so each test starts with no screen left open by the one
    // before.
    void cleanup() { Drive::CloseAll(); }

    void listAndFilter_data() {
        // An invalid QVariant in this column stands for a supplier with no end date at all.
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<bool>("terminated");
        QTest::newRow("ended yesterday") << QVariant(Day(-1)) << true;
        // The boundary case: a supplier whose end date is today already counts as terminated.
        QTest::newRow("ends today") << QVariant(Day(0)) << true;
        QTest::newRow("ends tomorrow") << QVariant(Day(1)) << false;
        QTest::newRow("no end date") << QVariant() << false;
    }
    void listAndFilter() {
        QFETCH(QVariant, end);
        QFETCH(bool, terminated);
        ScreenFixture fx;
        // With no end date the parameter is bound as Sql::NullText(), so the column is stored as
        // NULL rather than as an empty string.
        fx.db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期, 结束日期) VALUES ('S', '甲', '2020-01-01', ?)",
                   {end.isValid() ? end : Sql::NullText()});
        // A supplier stored without code or name lists as empty, and the list goes on.
        fx.db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期, 结束日期) VALUES (NULL, NULL, '2020-01-01', ?)",
                   {end.isValid() ? end : Sql::NullText()});
        auto* f = Open();
        // Both suppliers share one end date, so each case lists them together in one list; the
        // code-less row shows as an empty cell after S.
        const QStringList expectUnticked = terminated ? QStringList{} : QStringList{"S", ""};
        const QStringList expectTicked = terminated ? QStringList{"S", ""} : QStringList{};
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), expectUnticked);
        // Ticking Check1 switches to the terminated list, and the second click switches back,
        // which must give the first list again.
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), expectTicked);
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), expectUnticked);
        QVERIFY(Drive::Messages().isEmpty());
    }

    void choosingASupplier() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // The first seven cells of a row are its number, code, name, category as "code name",
        // start date, an empty end date and the note.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(0, 7),
                 (QStringList{"1", "A1", "晨光文具", "01 办公用品", "2015-01-01", "", "长期"}));
        // A supplier without a category shows a single space in the category cell, not an empty
        // string.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2)[3], QStringLiteral(" "));
        QVERIFY(Drive::Text(f, "Text1").isEmpty());
        // A click on column 2 of row 1 loads A1 into the boxes on the pages.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
        QCOMPARE(Drive::Text(f, "Text1"), QStringLiteral("A1"));
        QCOMPARE(Drive::Text(f, "Combo1"), QStringLiteral("01 办公用品"));
        QCOMPARE(Drive::Text(f, "Text5"), QStringLiteral("长期"));
        QCOMPARE(Drive::Text(f, "Text7"), QStringLiteral("晨光文具"));
        QCOMPARE(Drive::Text(f, "Text28"), QStringLiteral("A1"));
        // Text1 is disabled while an existing supplier is shown, so its code cannot be retyped.
        QVERIFY(!Drive::Get<QLineEdit>(f, "Text1")->isEnabled());
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        // A2 has no category, so no combo entry is selected.
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->currentIndex(), -1);
        QCOMPARE(Drive::Text(f, "Text4"), Day(1));
    }

    // The checks of "确定" in their order, each with the box that gets the focus.
    void saveChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Shared by the start and end date checks; only the focused box tells them apart.
        const QString dateHint = "请输入正确的日期格式！如：2009-01-01";
        // A code made only of spaces counts as missing once trimmed.
        QTest::newRow("no code") << " " << "" << "" << "" << "请输入供应商编号！" << "Text1";
        // After trimming, " T1 " matches the terminated T1, so codes are checked against
        // terminated suppliers as well.
        QTest::newRow("code of a terminated supplier") << " T1 " << "" << "" << "" << "供应商编号已存在，请重新输入！" << "Text1";
        QTest::newRow("no name") << "N1" << "  " << "" << "" << "请输入供应商名称！" << "Text2";
        QTest::newRow("no start") << "N1" << "新" << "" << "" << "请输入开始日期！" << "Text3";
        // 2009-02-30 has the right shape but is not a real day, so it is rejected.
        QTest::newRow("start not a date") << "N1" << "新" << "2009-02-30" << "" << dateHint << "Text3";
        // The start date "2009-1-1" passes without zero padding, so the date message here comes
        // from the end date "soon", and the focus goes to Text4.
        QTest::newRow("end not a date") << "N1" << "新" << "2009-1-1" << "soon" << dateHint << "Text4";
    }
    void saveChecks() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // Command1 enters add mode before the boxes are filled.
        Drive::Click(f, "Command1");
        Drive::Type(f, "Text1", code);
        Drive::Type(f, "Text2", name);
        Drive::Type(f, "Text3", start);
        Drive::Type(f, "Text4", end);
        // Clears earlier messages so that the list compared below holds only what the save showed.
        Drive::ClearMessages();
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(DialogHooks::History().last().title, AppTitle());
        QCOMPARE(FocusName(f), focus);
        // The fixture's three suppliers are still the only ones, so no refused save inserted a
        // row.
        QCOMPARE(fx.db.Count("供方信息"), 3);
    }

    void insertThenEdit() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消新增"));
        // The spaces are trimmed and the quote is kept as part of the code, as the parameterised
        // lookup below shows.
        Drive::Type(f, "Text1", " N'1 ");
        Drive::Type(f, "Text2", " 新供方 ");
        // Typed with slashes and no padding, yet stored as 2009-01-02.
        Drive::Type(f, "Text3", "2009/1/2");
        Drive::Choose(f, "Combo1", "02 工程维修");
        Drive::Click(f, "Command3");
        QVERIFY(Drive::Messages().isEmpty());
        const auto row = fx.db.Rows("SELECT ID, 供应商编号, 供应商名称, 类别, 开始日期, 结束日期, 备注 FROM 供方信息 WHERE 供应商编号 = ?", {"N'1"});
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0].value(2).toString(), QStringLiteral("新供方"));
        QCOMPARE(row[0].value(3).toString(), QStringLiteral("02"));
        QCOMPARE(row[0].value(4).toString(), QStringLiteral("2009-01-02"));
        // An end date and a note that were left empty are stored as NULL.
        QVERIFY(row[0].value(5).isNull());
        QVERIFY(row[0].value(6).isNull());
        // After a successful insert the screen leaves add mode and Command1 reads 新增 again.
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3),
                 (QStringList{"3", "N'1", "新供方", "02 工程维修", "2009-01-02", "", "", row[0].value(0).toString()}));
        QCOMPARE(Drive::Text(f, "Text22"), QStringLiteral("N'1"));  // as stored, trimmed
        // The new supplier is the shown one: its code cannot be retyped, a save updates it.
        QVERIFY(!Drive::Get<QLineEdit>(f, "Text1")->isEnabled());
        Drive::Type(f, "Text2", "改名");
        // An end date five days ahead keeps the supplier in the active list after the update.
        Drive::Type(f, "Text4", Day(5));
        Drive::Click(f, "Command3");
        // Still four rows: the second save updated N'1 instead of inserting it again.
        QCOMPARE(fx.db.Count("供方信息"), 4);
        QCOMPARE(fx.db.Value("SELECT 供应商名称 FROM 供方信息 WHERE 供应商编号 = ?", {"N'1"}).toString(), QStringLiteral("改名"));
        // The end date appears in the existing grid row, cell 5.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3)[5], Day(5));
    }

    // A category another renamed (its suppliers follow it to the new code) or removed
    // after it was picked: "确定" writes nothing, one box says so, the categories are read
    // again with none chosen, and the rest typed stays; for a new supplier and an edit.
    void aCategoryGoneMeanwhile_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("other");
        // Renaming moves category 02 to code 03, so the code picked in the combo no longer exists.
        const QString renamed = QStringLiteral("UPDATE 供方类别 SET 供方类别编号 = '03' WHERE 供方类别编号 = '02'");
        QTest::newRow("new supplier, 02 renamed") << true << renamed;
        QTest::newRow("new supplier, 02 removed") << true << QStringLiteral("DELETE FROM 供方类别 WHERE 供方类别编号 = '02'");
        QTest::newRow("A1 given 02, 02 renamed") << false << renamed;
    }
    void aCategoryGoneMeanwhile() {
        QFETCH(bool, adding);
        QFETCH(QString, other);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        if (adding) {
            Drive::Click(f, "Command1");
            Drive::Type(f, "Text1", "N1");
            Drive::Type(f, "Text3", "2009/1/2");
        } else {
            // In the edit case A1 is chosen from the list, and its category is changed to 02
            // below.
            Drive::ClickCell(f, "MSFlexGrid1", RowOf(f, "A1"), 2);
        }
        Drive::Type(f, "Text2", "新名");
        Drive::Choose(f, "Combo1", "02 工程维修");
        // Takes a snapshot of every supplier's code, name and category in ID order, to show that
        // the refused save wrote nothing.
        const auto suppliers = [&] {
            QStringList rows;
            for (const QSqlRecord& r : fx.db.Rows("SELECT 供应商编号, 供应商名称, 类别 FROM 供方信息 ORDER BY ID"))
                rows << r.value(0).toString() + '|' + r.value(1).toString() + '|' + r.value(2).toString();
            return rows;
        };
        const QStringList stored = suppliers();
        // The category change is made by OtherAdmin after the combo choice and before the save.
        OtherAdmin(fx.db).Exec(other);
        Drive::ClearMessages();
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("所选供方类别已不存在，请重新选择！")});
        QCOMPARE(suppliers(), stored);
        auto* combo = Drive::Get<QComboBox>(f, "Combo1");
        QCOMPARE(combo->currentIndex(), -1);
        // The categories were read again, so the vanished 02 entry is no longer among the combo's
        // items.
        QCOMPARE(combo->findText("02 工程维修"), -1);
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("新名"));
        // The mode is kept: a new supplier stays in add mode and an edit stays out of it.
        QCOMPARE(Drive::Text(f, "Command1"), adding ? QStringLiteral("取消新增") : QStringLiteral("新增"));
        QVERIFY(Drive::Typed(f));
    }

    // "确定" and "终止" act on the supplier page 0 shows, never on the grid's current row
    // when nothing is shown.
    void nothingShownNothingWritten_data() {
        QTest::addColumn<bool>("afterReload");
        QTest::newRow("right after opening") << false;
        QTest::newRow("after a reload") << true;
    }
    void nothingShownNothingWritten() {
        QFETCH(bool, afterReload);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        if (afterReload) {
            // In the reload case a row is chosen first, and the list is then re-read with two
            // Check1 clicks, which leaves nothing shown.
            Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
            Drive::Click(f, "Check1");
            Drive::Click(f, "Check1");
            QVERIFY(Drive::Text(f, "Text2").isEmpty());
        }
        // These boxes are typed while no supplier is shown; a save or a termination must then
        // neither insert, update nor end a supplier.
        Drive::Type(f, "Text1", "A2");
        Drive::Type(f, "Text2", "冒名");
        Drive::Type(f, "Text3", "2020-01-01");
        Drive::Click(f, "Command3");
        Drive::Click(f, "Command4");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(fx.db.Count("供方信息", "供应商名称 = '冒名'"), 0);
        // A2's end date is still tomorrow, so Command4 did not end the row the grid was on.
        QCOMPARE(fx.db.Value("SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = 'A2'").toString(), Day(1));
    }

    void terminate() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        const int r = RowOf(f, "A2");
        Drive::ClickCell(f, "MSFlexGrid1", r, 1);
        Drive::Click(f, "Command4");
        QVERIFY(Drive::Messages().isEmpty());
        // Terminating writes today's date as the supplier's end date.
        QCOMPARE(fx.db.Value("SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = 'A2'").toString(), Day(0));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", r)[5], Day(0));
        // The end date box keeps the value it showed before, tomorrow; only the stored row and the
        // grid cell take today.
        QCOMPARE(Drive::Text(f, "Text4"), Day(1));
        // Now terminated: neither a save nor a second termination goes through.
        Drive::Type(f, "Text2", "再改");
        Drive::Click(f, "Command3");
        Drive::Click(f, "Command4");
        // Both the save and the second termination are refused, one box each.
        QCOMPARE(Drive::Messages(), (QStringList{"供应商已终止！", "供应商已终止！"}));
        QCOMPARE(fx.db.Count("供方信息", "供应商名称 = '再改'"), 0);
        // The terminated list offers the same refusal.
        Drive::ClearMessages();
        // Answers in advance the question asked when the list is re-read over the typed name, so
        // the switch to the terminated list goes ahead.
        Drive::Answer(vbOK);  // the list re-read over what was typed: agreed
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        Drive::ClearMessages();
        // T1, reachable only in the terminated list, is refused the same way on save.
        Drive::ClickCell(f, "MSFlexGrid1", RowOf(f, "T1"), 1);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::Messages(), QStringList{"供应商已终止！"});
    }

    // In add mode a row click shows that supplier; the save still inserts and so meets
    // the taken code: the refusal alone is shown.
    void addModeAfterRowClick() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Drive::Click(f, "Command1");
        // The row click shows A1 but leaves the screen in add mode.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消新增"));
        Drive::Click(f, "Command3");
        // The save still tries an insert, meets A1's taken code, and shows only that refusal.
        QCOMPARE(Drive::Messages(), QStringList{"供应商编号已存在，请重新输入！"});
        QCOMPARE(fx.db.Count("供方信息"), 3);
        // Leaving add mode shows the current row's supplier again.
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Text1"), QStringLiteral("A1"));
    }

    // The category screen opened from "设置": the chosen category stays chosen, also
    // when its name changed there.
    void categoryButtonKeepsTheChoice() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        QCOMPARE(Drive::Text(f, "Combo1"), QStringLiteral("01 办公用品"));
        bool shown = false;
        // Queued before the button click, this runs from the event loop entered while Command14's
        // click is handled, so it can drive the category screen; if that screen is not found,
        // `shown` stays false and the check after the click fails.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = Screens::Get("frmKC供应商类别设置");
            shown = dialog && dialog->isVisible();
            if (!dialog) return;
            // Category 01 is row 1; it is renamed to 文具, and the category screen is then worked
            // through its Command2 and Command3.
            Drive::ClickCell(dialog, "MSFlexGrid1", 1, 2);
            Drive::Type(dialog, "Text2", "文具");
            Drive::Click(dialog, "Command2");
            Drive::Click(dialog, "Command3");
        });
        Drive::Click(f, "Command14");
        QVERIFY(shown);
        // The combo's items are read again with the new name, and the choice stays on category 01.
        QCOMPARE(Drive::Items(f, "Combo1"), (QStringList{"01 文具", "02 工程维修"}));
        QCOMPARE(Drive::Text(f, "Combo1"), QStringLiteral("01 文具"));
        Drive::Click(f, "Command3");
        // The save keeps the code 01, since only the category's name changed.
        QCOMPARE(fx.db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'A1'").toString(), QStringLiteral("01"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1)[3], QStringLiteral("01 文具"));
    }

    void pagesAreWalked() {
        ScreenFixture fx;
        auto* f = Open();
        auto* tabs = Drive::Get<QTabWidget>(f, "SSTab1");
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->currentIndex(), 0);
        // Each step pairs a button with the page it must lead to: forward through pages 1, 2 and
        // 3, then back to 0.
        const QList<QPair<QString, int>> steps = {{"Command6", 1}, {"Command2", 2}, {"Command7", 3},
                                                  {"Command13", 2}, {"Command11", 1}, {"Command39", 0}};
        for (const auto& [button, page] : steps) {
            Drive::Click(f, button);
            QCOMPARE(tabs->currentIndex(), page);
        }
    }

    // Another program holds the database while A1 is shown: another supplier clicked or
    // reached with a key, 显示终止 or the page of the departments says so in one box and
    // leaves the screen on A1 (its record, the pages' headers and details, the list, the
    // tick, the page); 终止 leaves A1 listed as active. Once the database is free, the
    // details saved on page 1 are A1's, A2's details, never read, stay as stored, and 终止
    // ends A1.
    void heldDatabase_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("A2 clicked") << "click";
        QTest::newRow("down to A2") << "key";
        QTest::newRow("显示终止 ticked") << "Check1";
        QTest::newRow("the departments' page") << "page 3";
        QTest::newRow("终止") << "Command4";
    }
    void heldDatabase() {
        QFETCH(QString, action);
        ScreenFixture fx;
        Fixture(fx.db);
        // Both suppliers get details, and only A1 is tied to department 01, which the tree on page
        // 3 shows later.
        fx.db.Script("INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 公司所在地, 联系人, 注册日期, 企业类型) VALUES ('A1', '晨光公司', '上海', '张', '2001-02-03', '民营');\n"
                     "INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 公司所在地, 联系人, 注册日期, 企业类型) VALUES ('A2', '华远公司', '北京', '李', '2002-03-04', '国企');\n"
                     "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
                     "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '01');\n");
        // 英文名称 is not filled in by the fixture, so it gives an empty field between the name and
        // the location in each row of `stored`.
        const QString details = "SELECT 供应商编号, 中文名称, 英文名称, 公司所在地, 联系人, 注册日期, 企业类型 FROM 供方单位基本信息 ORDER BY ID";
        const QStringList stored = {"A1|晨光公司||上海|张|2001-02-03|民营", "A2|华远公司||北京|李|2002-03-04|国企"};
        const auto rows = [&] {
            QStringList out;
            for (const QSqlRecord& r : fx.db.Rows(details)) {
                QStringList cells;
                for (int c = 0; c < r.count(); ++c) cells << r.value(c).toString();
                out << cells.join('|');
            }
            return out;
        };
        auto* f = Open();
        auto* tabs = Drive::Get<QTabWidget>(f, "SSTab1");
        Drive::ClickCell(f, "MSFlexGrid1", RowOf(f, "A1"), 1);
        // Collects boxes from several pages, so a comparison shows whether any page's header or
        // details moved away from A1.
        const auto shown = [f] {
            QStringList boxes;
            for (const char* box : {"Text1", "Text2", "Text6", "Text8", "Text10", "Combo2", "Text22", "Text28"}) boxes << Drive::Text(f, box);
            return boxes;
        };
        const QStringList before = shown();
        const QStringList listed = Drive::GridColumn(f, "MSFlexGrid1", 1);
        Drive::ClearMessages();
        {
            DatabaseHeld held(fx.db);
            if (action == "click") Drive::ClickCell(f, "MSFlexGrid1", RowOf(f, "A2"), 1);
            if (action == "key") Drive::Key(f, "MSFlexGrid1", Qt::Key_Down);
            if (action == "Check1") Drive::Click(f, "Check1");
            if (action == "page 3") QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
            if (action == "Command4") Drive::Click(f, "Command4");
        }
        // Exactly one box tells that the database is held, whatever the action was.
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", RowOf(f, "A1"))[5], QString());
        // Only A2 and T1 have end dates, so 终止 did not end A1 while the database was held.
        QCOMPARE(fx.db.Count("供方信息", "结束日期 IS NOT NULL"), 2);
        QCOMPARE(shown(), before);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), listed);
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Row(), RowOf(f, "A1"));
        QVERIFY(!Drive::Get<QCheckBox>(f, "Check1")->isChecked());
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(rows(), stored);

        Drive::ClearMessages();
        // Page 3 now opens, and department 01 is ticked because A1 is tied to it.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
        QVERIFY(TreeView::Checked(Drive::Get<TreeView>(f, "TreeView1")->Node("$01")));
        // Following the steps checked in pagesAreWalked, Command13 goes back to page 2 and
        // Command11 to page 1, where Text9 is filled in.
        Drive::Click(f, "Command13");
        Drive::Click(f, "Command11");
        Drive::Type(f, "Text9", "Chenguang");
        Drive::Click(f, "Command5");
        QCOMPARE(Drive::Messages(), QStringList());
        // Only A1's row gets the English name; A2's row matches what was stored.
        QCOMPARE(rows(), (QStringList{"A1|晨光公司|Chenguang|上海|张|2001-02-03|民营", stored[1]}));
        // Command39 returns to page 0, where Command4 now ends A1.
        Drive::Click(f, "Command39");
        Drive::Click(f, "Command4");
        QCOMPARE(Drive::Messages(), QStringList());
        // With the database free, A1's end date is today, both in the store and in the grid.
        QCOMPARE(fx.db.Value("SELECT 结束日期 FROM 供方信息 WHERE 供应商编号 = 'A1'").toString(), Day(0));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", RowOf(f, "A1"))[5], Day(0));
    }
};

QTEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
