// Pages 1 to 3 of the supplier register frm供应商设置: a supplier's company details,
// its services and the departments it serves, as the administrator uses them.
#include "Driver.h"
#include "common/Action.h"
#include "common/EditedRecord.h"
#include "ReadsRefused.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/DemoData.h"
#include "suppliers/frm供应商设置.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {
// Formats today's date moved by offset days as yyyy-MM-dd, the text form the stored date columns
// are compared in. For example, Day(-1) is yesterday and Day(0) is today. The clock is read on
// each call.
QString Day(int offset) { return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }

// Departments: 1 with children 11 (with 111) and 12, an ended 19 under 1, and 2 on its
// own. Suppliers A1 (details, two services, serves 11 and the ended 19) and B1 (nothing).
void Fixture(const TestDb& db) {
    // Runs all the inserts as one script. The tree comes from the 上级部门new links, so 111 sits under
    // 11, which sits under 1. Department 2 has no parent row, so it stays a root, and 19 carries a
    // past 终止日期. 保洁 is the first service inserted, which is why terminatedService reads it back as
    // ID = 1.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('1', '总部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('11', '工程部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('111', '维修班');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('12', '财务部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('19', '撤销部', '2020-01-01');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('2', '分公司');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('11', '1', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('111', '11', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('12', '1', '2010-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('19', '1', '2010-01-01');\n"
        "INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('A1', '甲供方', '2015-01-01');\n"
        "INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('B1', '乙供方', '2016-01-01');\n"
        "INSERT INTO 供方单位基本信息 (供应商编号, 中文名称, 注册资金, 注册日期, 企业类型) VALUES ('A1', '甲公司', 500, '2008-03-18', '国企');\n"
        "INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期, 备注) VALUES ('A1', '保洁', '2015-01-01', '日常');\n"
        "INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期) VALUES ('A1', '绿化', '2016-01-01');\n"
        "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '11');\n"
        "INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('A1', '19');\n"));
}

// Opens the screen through Drive by its class and form name. Every test starts here, and cleanup
// closes what was opened.
frm供应商设置* Open() { return Drive::Open<frm供应商设置>("frm供应商设置"); }

void Choose(QWidget* f, const QString& code) {
    // indexOf gives -1 when the code is not listed, which makes row 0 and fails the check below.
    // Otherwise the +1 turns a list position into a grid row: if B1 is the second entry, indexOf
    // is 1 and the click goes to row 2.
    const int row = int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(code)) + 1;
    // A QVERIFY in a helper marks the test failed but returns only from this helper, so the caller
    // carries on.
    QVERIFY(row > 0);
    // Clicking the code cell is how the administrator chooses a supplier, so the screen loads its
    // pages as it would for a real click.
    Drive::ClickCell(f, "MSFlexGrid1", row, 1);
}

// Shows a page by clicking its tab.
void Page(QWidget* f, int page) {
    // The tabs are found by object name, and the page index is the tab index.
    auto* tabs = Drive::Get<QTabWidget>(f, "SSTab1");
    QTabBar* bar = tabs->tabBar();
    // A click on the centre of the tab's rectangle goes through the tab bar, so the screen reacts
    // as it does to a user, for example by making the department tree the first time page 3 is
    // shown.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    // Fails the test when the click did not switch pages.
    QCOMPARE(tabs->currentIndex(), page);
}

// Returns the name of the last child of f given focus, or an empty string when none. The checks
// use it to see which box a refused save points the user at.
QString FocusName(QWidget* f) { return f->focusWidget() ? f->focusWidget()->objectName() : QString(); }

// Reads the stored department codes straight from the table, not from the screen. Sorting removes
// any dependence on row order. Duplicates are kept, so a code stored twice would show twice.
QStringList Served(const TestDb& db, const QString& supplier) {
    QStringList codes;
    for (const QSqlRecord& r : db.Rows("SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ?", {supplier}))
        codes << r.value(0).toString();
    codes.sort();
    return codes;
}

// Walks every tree item in display order and keeps the keys of the checked ones. A parent comes
// before its children, so $1, $11 and $111 come before $12, and $2 comes last. The expected lists
// in the data rows follow that order.
QStringList Ticked(QWidget* f) {
    QStringList keys;
    auto* tree = Drive::Get<TreeView>(f, "TreeView1");
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TreeView::Checked(*it)) keys << TreeView::Key(*it);
    return keys;
}

// A date picked in the date box with the keyboard: year, month and day typed in turn.
void PickDate(QWidget* root, const QString& name, const QDate& date) {
    // Looks the date box up by object name under root.
    auto* d = Drive::Get<QDateEdit>(root, name);
    // Focus comes first so that the keystrokes go to the date box and start in its first section.
    d->setFocus(Qt::TabFocusReason);
    // For 2011-04-05 the keys are 20110405.
    QTest::keyClicks(d, date.toString(QStringLiteral("yyyyMMdd")));
    // Tab leaves the box, so the typed date is finished before the save that follows.
    QTest::keyClick(d, Qt::Key_Tab);
}
}

// Each test builds its own fixture and fills it with Fixture, so no test depends on rows another
// test wrote.
class TestSupplierPages : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and every data row, closing the windows opened by Open so the
    // next test starts with none.
    void cleanup() { Drive::CloseAll(); }

    // ---- company details ----

    void detailsInsertThenUpdate() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // B1 has no details row, so page 1 starts from its 供方信息 row and today's date.
        Choose(f, "B1");
        Page(f, 1);
        // The code and name shown come from the supplier chosen on page 0.
        QCOMPARE(Drive::Text(f, "Text6"), QStringLiteral("B1"));
        QCOMPARE(Drive::Text(f, "Text7"), QStringLiteral("乙供方"));
        QCOMPARE(Drive::Get<QDateEdit>(f, "DTPicker1")->date(), QDate::currentDate());
        // The blanks around the typed text must not reach the stored row. 公司所在地 is never typed, so
        // its box stays empty.
        Drive::Type(f, "Text8", "  乙公司 ");
        Drive::Type(f, "Text9", "   ");
        // Blanks around a number are accepted and trimmed before it is stored as 1234.5.
        Drive::Type(f, "Text12", " 1234.5 ");
        // A note of two lines is stored with its line break.
        Drive::Type(f, "Text21", "第一行\n第二行");
        Drive::Type(f, "Combo2", " 个体户 ");
        // The first save of B1 inserts, and no message is expected.
        Drive::Click(f, "Command5");
        QVERIFY(Drive::Messages().isEmpty());
        const QString select = "SELECT 中文名称, 英文名称, 公司所在地, 注册资金, 备注, 注册日期, 企业类型 FROM 供方单位基本信息 WHERE 供应商编号 = 'B1'";
        auto rows = fx.db.Rows(select);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toString(), QStringLiteral("乙公司"));
        // Blanks only: an empty text; an empty box: Null.
        QVERIFY(!rows[0].value(1).isNull());
        QCOMPARE(rows[0].value(1).toString(), QString(""));
        QVERIFY(rows[0].value(2).isNull());
        QCOMPARE(rows[0].value(3).toDouble(), 1234.5);
        QCOMPARE(rows[0].value(4).toString(), QStringLiteral("第一行\n第二行"));
        // The date was not picked, so the date box's starting value, today, is what is stored.
        QCOMPARE(rows[0].value(5).toString(), Day(0));
        QCOMPARE(rows[0].value(6).toString(), QStringLiteral("个体户"));

        // The second save updates the same row.
        Drive::Type(f, "Text8", "乙公司二");
        Drive::Choose(f, "Combo2", "中外合资");
        Drive::Click(f, "Command5");
        rows = fx.db.Rows(select);
        // Still one row, so the second save did not insert again.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toString(), QStringLiteral("乙公司二"));
        QCOMPARE(rows[0].value(6).toString(), QStringLiteral("中外合资"));

        // Chosen again, the page shows what was stored; another supplier's choice clears it.
        Page(f, 0);
        Choose(f, "B1");
        QCOMPARE(Drive::Text(f, "Text8"), QStringLiteral("乙公司二"));
        // The capital comes back with two decimals, so 1234.5 shows as 1234.50.
        QCOMPARE(Drive::Text(f, "Text12"), QStringLiteral("1234.50"));
        QCOMPARE(Drive::Text(f, "Combo2"), QStringLiteral("中外合资"));
        // Choosing A1 replaces every box, including one A1 left empty, so nothing of B1 carries
        // over.
        Choose(f, "A1");
        QCOMPARE(Drive::Text(f, "Text8"), QStringLiteral("甲公司"));
        // A1's English name is Null in the fixture and shows as no text.
        QCOMPARE(Drive::Text(f, "Text9"), QString());
        QCOMPARE(Drive::Text(f, "Combo2"), QStringLiteral("国企"));
        // The date box shows A1's stored registration date.
        QCOMPARE(Drive::Get<QDateEdit>(f, "DTPicker1")->date(), QDate(2008, 3, 18));
    }

    // A supplier added while the details of the supplier shown before were on the pages,
    // and whose own pages cannot be read back: the box says it was saved; it is listed and
    // shown, and its pages are those of a new supplier, so that the details save stores a
    // row of its own.
    void insertWhosePagesCannotBeReadBack() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // A1 is shown first, so its details are on the pages when the new supplier is added.
        Choose(f, "A1");
        {
            // The refusal lasts only to the end of this block, so the later saves and reads run
            // normally.
            const ReadsRefused refused("供方单位基本信息", "INSERT INTO 供方信息");
            // Command1 starts add mode, and Command3 saves the new supplier.
            Drive::Click(f, "Command1");
            Drive::Type(f, "Text1", "N1");
            Drive::Type(f, "Text2", "新供方");
            Drive::Type(f, "Text3", "2020-01-01");
            Drive::Click(f, "Command3");
            // Exactly one message is shown: the saved notice, which also names the table that
            // could not be read back.
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "供应商已保存。", "", "供方单位基本信息"),
                     qPrintable(Drive::Messages().first()));
        }
        // The new supplier's row was written despite the refused read.
        QCOMPARE(fx.db.Count("供方信息", "供应商编号 = 'N1'"), 1);
        // The button is back to its 新增 caption, so add mode has ended.
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        // The new supplier is appended as the last row of the list.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1).last(), QStringLiteral("N1"));
        // A1's services no longer fill the services grid.
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Rows(), 1);
        Page(f, 1);
        // Page 1 names N1, not A1.
        QCOMPARE(Drive::Text(f, "Text6"), QStringLiteral("N1"));
        Drive::Type(f, "Text8", "新公司");
        // Clearing the messages first means the next check sees only what this save shows.
        Drive::ClearMessages();
        Drive::Click(f, "Command5");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(fx.db.Value("SELECT 中文名称 FROM 供方单位基本信息 WHERE 供应商编号 = 'N1'").toString(), QStringLiteral("新公司"));
        // A1's row is unchanged, so the save inserted a row for N1 and did not write over A1.
        QCOMPARE(fx.db.Value("SELECT 中文名称 FROM 供方单位基本信息 WHERE 供应商编号 = 'A1'").toString(), QStringLiteral("甲公司"));
    }

    void capitalShown_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        // Below one the text has no leading zero, so 0 shows as .00 and 0.5 as .50.
        QTest::newRow("zero") << QVariant(0) << ".00";
        QTest::newRow("below one") << QVariant(0.5) << ".50";
        QTest::newRow("one decimal") << QVariant(1234.5) << "1234.50";
        // A Null of type double, bound below, stores Null, which shows as an empty box.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double)) << "";
    }
    void capitalShown() {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        // The capital is set before the screen opens, so the value is read when A1 is chosen.
        fx.db.Exec("UPDATE 供方单位基本信息 SET 注册资金 = ? WHERE 供应商编号 = 'A1'", {stored});
        auto* f = Open();
        Choose(f, "A1");
        QCOMPARE(Drive::Text(f, "Text12"), shown);
    }

    // A capital the column cannot hold is refused before anything is written.
    void capitalChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        // Letters and a thousands separator are refused with a message.
        QTest::newRow("letters") << "十万" << false << QVariant();
        QTest::newRow("thousands separator") << "1,000" << false << QVariant();
        // Blanks only are accepted and stored as Null, as the invalid expected value marks.
        QTest::newRow("blanks only") << "  " << true << QVariant();
        // A negative number passes the check.
        QTest::newRow("negative") << "-3" << true << QVariant(-3.0);
        QTest::newRow("decimal") << "88.25" << true << QVariant(88.25);
    }
    void capitalChecked() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Choose(f, "B1");
        Page(f, 1);
        Drive::Type(f, "Text12", typed);
        Drive::Click(f, "Command5");
        // On a refusal there is one message, the focus goes to the capital box, and no row exists
        // for B1. This proves the check runs before the insert.
        if (!accepted) {
            QCOMPARE(Drive::Messages(), QStringList{"注册资金只能输入数字！"});
            QCOMPARE(FocusName(f), QStringLiteral("Text12"));
            QCOMPARE(fx.db.Count("供方单位基本信息", "供应商编号 = 'B1'"), 0);
            return;
        }
        QVERIFY(Drive::Messages().isEmpty());
        const QVariant value = fx.db.Value("SELECT 注册资金 FROM 供方单位基本信息 WHERE 供应商编号 = 'B1'");
        // An invalid expected value means Null is expected.
        if (stored.isValid()) QCOMPARE(value.toDouble(), stored.toDouble());
        else QVERIFY(value.isNull());
    }

    // A registration date that is not stored or not a date shows as no date; the choice
    // goes on with the services and departments, and a save keeps it Null until a date
    // is picked.
    void registrationDate_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        // A Null of type string stores Null.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << false;
        // Text with month 13 and day 45 is stored as it is but is not a date.
        QTest::newRow("not a date") << QVariant("2008-13-45") << false;
        QTest::newRow("a date") << QVariant("2008-03-18") << true;
    }
    void registrationDate() {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        // The date is set before the screen opens, so loading meets it.
        fx.db.Exec("UPDATE 供方单位基本信息 SET 注册日期 = ? WHERE 供应商编号 = 'A1'", {stored});
        auto* f = Open();
        Choose(f, "A1");
        // A bad date raises no message.
        QVERIFY(Drive::Messages().isEmpty());
        // The services still load after a bad date.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 3), (QStringList{"保洁", "绿化"}));
        Page(f, 3);
        // The ticks still load after a bad date. Only $11 is ticked, because the ended 19 is not
        // in the tree.
        QCOMPARE(Ticked(f), QStringList{"$11"});
        auto* picker = Drive::Get<QDateEdit>(f, "DTPicker1");
        // An empty text in the date box means no date is shown.
        QCOMPARE(picker->text().trimmed().isEmpty(), !shown);
        Page(f, 1);
        // Saving without picking a date keeps a bad or missing date as Null and keeps a real date.
        Drive::Click(f, "Command5");
        const QString select = "SELECT 注册日期 FROM 供方单位基本信息 WHERE 供应商编号 = 'A1'";
        if (shown) QCOMPARE(fx.db.Value(select).toString(), QStringLiteral("2008-03-18"));
        else QVERIFY(fx.db.Value(select).isNull());
        // A picked date replaces the Null, and the next save stores it.
        PickDate(f, "DTPicker1", QDate(2011, 4, 5));
        Drive::Click(f, "Command5");
        QCOMPARE(fx.db.Value(select).toString(), QStringLiteral("2011-04-05"));
    }

    void nothingShownNothingSaved() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        // No supplier is chosen, and each page is given input and then its own save.
        for (int page = 1; page <= 3; ++page) {
            Page(f, page);
            if (page == 1) Drive::Type(f, "Text8", "无主");
            if (page == 2) {
                Drive::Click(f, "Command10");
                Drive::Type(f, "Text24", "无主");
                Drive::Type(f, "Text25", "2020-01-01");
            }
            if (page == 3) Drive::TickNode(f, "TreeView1", "$2");
            // Picks the save button of the current page.
            Drive::Click(f, page == 1 ? "Command5" : page == 2 ? "Command9" : "Command12");
        }
        QVERIFY(Drive::Messages().isEmpty());
        // The counts are the fixture's own and there is no message, so none of the saves wrote
        // anything.
        QCOMPARE(fx.db.Count("供方单位基本信息"), 1);
        QCOMPARE(fx.db.Count("供方服务内容信息"), 2);
        QCOMPARE(fx.db.Count("供方对应部门"), 2);
    }

    // ---- services ----

    void servicesAddEditEnd() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Choose(f, "A1");
        Page(f, 2);
        // The columns are row number, code, name, service, start, end and note. mid(0, 7) leaves
        // out the ID, which comes eighth.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 1).mid(0, 7),
                 (QStringList{"1", "A1", "甲供方", "保洁", "2015-01-01", "", "日常"}));
        // No service chosen: "确定" and "终止" leave the listed services alone.
        Drive::Type(f, "Text24", "改写");
        Drive::Type(f, "Text25", "2020-01-01");
        Drive::Click(f, "Command9");
        Drive::Click(f, "Command8");
        // No row was renamed and none was ended.
        QCOMPARE(fx.db.Count("供方服务内容信息", "服务内容 = '改写' OR 结束日期 IS NOT NULL"), 0);

        Drive::ClearMessages();
        // The answer is queued before the click, because the click asks whether to drop what was
        // typed.
        Drive::Answer(vbOK);  // "新增" over what was typed: agreed
        Drive::Click(f, "Command10");
        // The drop question was asked, and agreeing to it emptied the boxes.
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        Drive::ClearMessages();
        // The button now reads 取消新增, so a second click would leave add mode.
        QCOMPARE(Drive::Text(f, "Command10"), QStringLiteral("取消新增"));
        QVERIFY(Drive::Text(f, "Text24").isEmpty());
        Drive::Type(f, "Text24", " 消杀 ");
        // A date written with slashes and no leading zeros is accepted and stored as 2009-01-02.
        Drive::Type(f, "Text25", "2009/1/2");
        // An end date before the start date is not checked against the start.
        Drive::Type(f, "Text26", "2008-1-1");  // before the start: accepted
        // The save inserts, and the button goes back to 新增.
        Drive::Click(f, "Command9");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(Drive::Text(f, "Command10"), QStringLiteral("新增"));
        const auto added = fx.db.Rows("SELECT ID, 开始日期, 结束日期, 备注 FROM 供方服务内容信息 WHERE 服务内容 = '消杀'");
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0].value(1).toString(), QStringLiteral("2009-01-02"));
        QCOMPARE(added[0].value(2).toString(), QStringLiteral("2008-01-01"));
        // A note left empty is stored as Null.
        QVERIFY(added[0].value(3).isNull());
        // The new service is shown as row 3, with the ID of the inserted row in the last column.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 3),
                 (QStringList{"3", "A1", "甲供方", "消杀", "2009-01-02", "2008-01-01", "", added[0].value(0).toString()}));

        // Edit the chosen service; its supplier never changes.
        Drive::ClickCell(f, "MSFlexGrid2", 2, 3);
        QCOMPARE(Drive::Text(f, "Text24"), QStringLiteral("绿化"));
        Drive::Type(f, "Text24", "绿化养护");
        // The blanks around the note are trimmed when it is stored.
        Drive::Type(f, "Text27", " 每周 ");
        Drive::Click(f, "Command9");
        // The row matched on the new name and A1 proves that the supplier did not change.
        QCOMPARE(fx.db.Value("SELECT 备注 FROM 供方服务内容信息 WHERE 服务内容 = '绿化养护' AND 供应商编号 = 'A1'").toString(),
                 QStringLiteral("每周"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 2)[3], QStringLiteral("绿化养护"));
        // End it.
        Drive::Click(f, "Command8");
        QCOMPARE(fx.db.Value("SELECT 结束日期 FROM 供方服务内容信息 WHERE 服务内容 = '绿化养护'").toString(), Day(0));
        // The grid's end-date column is updated with the database.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 2)[5], Day(0));
        // Ending a service keeps its row, so the count stays at three.
        QCOMPARE(fx.db.Count("供方服务内容信息"), 3);
    }

    // The checks of "确定" in their order, each with the box that gets the focus.
    void serviceChecks_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Both date checks show this message, so only the focus tells which date was refused.
        const QString hint = "请输入正确的日期格式！如：2009-01-01";
        // Each row fails exactly one check while the later fields are also wrong. This shows the
        // order: content, then start, then the start's form, then the end.
        QTest::newRow("no content") << "  " << "" << "x" << "请输入服务内容！" << "Text24";
        QTest::newRow("no start") << "保洁" << " " << "x" << "请输入开始日期！" << "Text25";
        // February 30 is not a date.
        QTest::newRow("start not a date") << "保洁" << "2009-02-30" << "x" << hint << "Text25";
        // A start that is a real date lets the check reach the end date.
        QTest::newRow("end not a date") << "保洁" << "2009-02-28" << "下月" << hint << "Text26";
    }
    void serviceChecks() {
        QFETCH(QString, content);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Choose(f, "A1");
        Page(f, 2);
        Drive::Click(f, "Command10");
        Drive::Type(f, "Text24", content);
        Drive::Type(f, "Text25", start);
        Drive::Type(f, "Text26", end);
        Drive::Click(f, "Command9");
        // Exactly one message is shown, so the save stops at the first failed check.
        QCOMPARE(Drive::Messages(), QStringList{message});
        // The last message box carries the application's title.
        QCOMPARE(DialogHooks::History().last().title, AppTitle());
        QCOMPARE(FocusName(f), focus);
        // Nothing was inserted.
        QCOMPARE(fx.db.Count("供方服务内容信息"), 2);
    }

    // A service ending today is terminated (edit and end refused); one ending tomorrow
    // is not.
    void terminatedService_data() {
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<bool>("terminated");
        // Services ending on or before today are terminated, and those ending after today are not.
        QTest::newRow("ended yesterday") << -1 << true;
        QTest::newRow("ends today") << 0 << true;
        QTest::newRow("ends tomorrow") << 1 << false;
    }
    void terminatedService() {
        QFETCH(int, endOffset);
        QFETCH(bool, terminated);
        ScreenFixture fx;
        Fixture(fx.db);
        // The end date of 保洁 is set relative to today before the screen opens.
        fx.db.Exec("UPDATE 供方服务内容信息 SET 结束日期 = ? WHERE 服务内容 = '保洁'", {Day(endOffset)});
        auto* f = Open();
        Choose(f, "A1");
        Page(f, 2);
        // Row 1 is 保洁, the first service in the fixture.
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        Drive::Type(f, "Text24", "改过");
        // Both the edit and the end are tried on the same service.
        Drive::Click(f, "Command9");
        Drive::Click(f, "Command8");
        const QString select = "SELECT 服务内容 FROM 供方服务内容信息 WHERE ID = 1";
        const QString endSelect = "SELECT 结束日期 FROM 供方服务内容信息 WHERE ID = 1";
        if (terminated) {
            // A terminated service refuses each of the two actions with the same message and keeps
            // its stored name and end date.
            QCOMPARE(Drive::Messages(), (QStringList{"供应商服务已终止！", "供应商服务已终止！"}));
            QCOMPARE(fx.db.Value(select).toString(), QStringLiteral("保洁"));
            QCOMPARE(fx.db.Value(endSelect).toString(), Day(endOffset));
        } else {
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(fx.db.Value(select).toString(), QStringLiteral("改过"));
            // A service still running is renamed and then ended, which replaces tomorrow's end
            // date with today.
            QCOMPARE(fx.db.Value(endSelect).toString(), Day(0));
        }
    }

    // A row click in add mode leaves it and shows the service; "取消新增" brings the chosen
    // service back into the boxes.
    void serviceAddModeToggle() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Choose(f, "A1");
        Page(f, 2);
        // 绿化 is chosen before add mode is entered.
        Drive::ClickCell(f, "MSFlexGrid2", 2, 1);
        // Entering add mode empties the boxes.
        Drive::Click(f, "Command10");
        QVERIFY(Drive::Text(f, "Text24").isEmpty());
        // Cancelling add mode brings the chosen 绿化 back into the boxes.
        Drive::Click(f, "Command10");
        QCOMPARE(Drive::Text(f, "Command10"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(f, "Text24"), QStringLiteral("绿化"));
        // The second entry into add mode is ended by a row click instead of the button.
        Drive::Click(f, "Command10");
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        QCOMPARE(Drive::Text(f, "Command10"), QStringLiteral("新增"));
        // The click leaves add mode and shows 保洁, whose note is 日常.
        QCOMPARE(Drive::Text(f, "Text27"), QStringLiteral("日常"));
    }

    // After a page-0 insert, or a reload of the list, the services grid holds no service
    // of the supplier shown before, so nothing reaches it.
    void servicesFollowTheSupplier_data() {
        QTest::addColumn<bool>("insert");
        QTest::newRow("after a supplier insert") << true;
        QTest::newRow("after a list reload") << false;
    }
    void servicesFollowTheSupplier() {
        QFETCH(bool, insert);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Choose(f, "A1");
        Page(f, 2);
        // A1's first service is chosen before page 0 changes the supplier.
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        Page(f, 0);
        if (insert) {
            Drive::Click(f, "Command1");
            Drive::Type(f, "Text1", "N1");
            Drive::Type(f, "Text2", "新供方");
            Drive::Type(f, "Text3", "2020-01-01");
            Drive::Click(f, "Command3");
            QCOMPARE(fx.db.Count("供方信息", "供应商编号 = 'N1'"), 1);
        } else {
            // Check1 is clicked twice, once each way, which reloads the supplier list.
            Drive::Click(f, "Check1");
            Drive::Click(f, "Check1");
        }
        Page(f, 2);
        // After the insert the services page names N1; after a reload it names no supplier.
        QCOMPARE(Drive::Text(f, "Text22"), insert ? QStringLiteral("N1") : QString());
        // The grid lists no services at all.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), QStringList{});
        Drive::Type(f, "Text24", "冒名");
        Drive::Type(f, "Text25", "2020-01-01");
        // With no service chosen, 确定 and 终止 write nothing.
        Drive::Click(f, "Command9");
        Drive::Click(f, "Command8");
        QVERIFY(Drive::Messages().isEmpty());
        // No service named 冒名 was written and no service was ended, so A1's chosen service was not
        // reached.
        QCOMPARE(fx.db.Count("供方服务内容信息", "服务内容 = '冒名' OR 结束日期 IS NOT NULL"), 0);
        if (!insert) return;
        // The new supplier's details are inserted, not written over another's.
        Page(f, 1);
        Drive::Type(f, "Text8", "新公司");
        Drive::Click(f, "Command5");
        QCOMPARE(fx.db.Count("供方单位基本信息", "供应商编号 = 'N1' AND 中文名称 = '新公司'"), 1);
        // Two details rows exist, A1's and N1's.
        QCOMPARE(fx.db.Count("供方单位基本信息"), 2);
    }

    // The pages name the supplier as stored, without the blanks typed around code and
    // name, and a new service row takes them so.
    void pageHeadersTrimmed_data() {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("code");  // as stored
        // The code is typed as " S010 " and stored trimmed.
        QTest::newRow("after an insert") << true << "S010";
        QTest::newRow("after an edit") << false << "B1";
    }
    void pageHeadersTrimmed() {
        QFETCH(bool, insert);
        QFETCH(QString, code);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        if (insert) {
            Drive::Click(f, "Command1");
            Drive::Type(f, "Text1", " S010 ");
            Drive::Type(f, "Text3", "2020-01-01");
        } else {
            // The edit branch chooses B1 and only retypes its name.
            Choose(f, "B1");
        }
        // The name is typed with blanks on both sides, and Command3 saves it in either branch.
        Drive::Type(f, "Text2", "  新供应商  ");
        Drive::Click(f, "Command3");
        QVERIFY(Drive::Messages().isEmpty());
        // The supplier row holds the trimmed code and name.
        QCOMPARE(fx.db.Count("供方信息", "供应商编号 = ? AND 供应商名称 = '新供应商'", {code}), 1);
        // The code and the name are shown without blanks on each of the three pages: Text6 and
        // Text7 on page 1, Text22 and Text23 on page 2, and Text28 and Text29 on page 3.
        for (const char* box : {"Text6", "Text22", "Text28"}) QCOMPARE(Drive::Text(f, box), code);
        for (const char* box : {"Text7", "Text23", "Text29"}) QCOMPARE(Drive::Text(f, box), QStringLiteral("新供应商"));
        Page(f, 2);
        Drive::Click(f, "Command10");
        Drive::Type(f, "Text24", "消杀");
        Drive::Type(f, "Text25", "2020-01-01");
        Drive::Click(f, "Command9");
        QVERIFY(Drive::Messages().isEmpty());
        // The code and name columns of the last grid row are joined with a bar, so one comparison
        // checks both.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1).last() + '|' + Drive::GridColumn(f, "MSFlexGrid2", 2).last(),
                 code + QStringLiteral("|新供应商"));
        // The service is stored under the trimmed code.
        QCOMPARE(fx.db.Count("供方服务内容信息", "供应商编号 = ? AND 服务内容 = '消杀'", {code}), 1);
    }

    // ---- departments ----

    void departmentTree() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Page(f, 3);
        // Two spaces stand for one level. The ended 19 is left out.
        QCOMPARE(Drive::TreeShape(f, "TreeView1"), (QStringList{"$1", "  $11", "    $111", "  $12", "$2"}));
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        // The first root is selected when the tree is made.
        QCOMPARE(TreeView::Key(tree->SelectedItem()), QStringLiteral("$1"));
        // Each node's text is its code, a space and its name.
        QCOMPARE(tree->Node("$11")->text(0), QStringLiteral("11 工程部"));
        // The tree shows check boxes.
        QVERIFY(tree->CheckBoxes());
        // The stored ticks, without passing them down; their parents opened.
        Page(f, 0);
        Choose(f, "A1");
        // Only $11 is ticked, even though A1 also stores the ended 19. Nothing is passed down to
        // $111.
        QCOMPARE(Ticked(f), QStringList{"$11"});
        // The parent of the ticked node is open, so the tick can be seen.
        QVERIFY(tree->Node("$1")->isExpanded());
        // Page 3 names the chosen supplier.
        QCOMPARE(Drive::Text(f, "Text29"), QStringLiteral("甲供方"));
        Choose(f, "B1");
        // Choosing B1 clears A1's ticks.
        QCOMPARE(Ticked(f), QStringList{});
    }

    // The department tree is made when page 3 is first shown; what was done on page 0
    // before that shows there as it would on a tree made at load: the ticks of the
    // supplier shown last, none after the pages were emptied.
    void ticksBeforeTheTreeIsMade_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("ticked");
        // In each row, the last thing done on page 0 decides the ticks. Add mode and a list reload
        // empty them, and cancelling add mode brings the shown supplier back.
        QTest::newRow("supplier chosen") << QStringList{"A1"} << QStringList{"$11"};
        QTest::newRow("another chosen after") << QStringList{"A1", "B1"} << QStringList{};
        QTest::newRow("back to the first") << QStringList{"B1", "A1"} << QStringList{"$11"};
        QTest::newRow("add mode after") << QStringList{"A1", "Command1"} << QStringList{};
        QTest::newRow("add mode cancelled") << QStringList{"A1", "Command1", "Command1"} << QStringList{"$11"};
        QTest::newRow("list reloaded") << QStringList{"A1", "Check1"} << QStringList{};
    }
    void ticksBeforeTheTreeIsMade() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, ticked);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        for (const QString& step : steps) {
            // Steps naming a button or check box are clicks, and the other steps are supplier
            // codes to choose.
            if (step.startsWith("Command") || step.startsWith("Check")) Drive::Click(f, step);
            else Choose(f, step);
        }
        // The tree is still empty, so none of the steps above touched it.
        QCOMPARE(tree->Count(), 0);
        Page(f, 3);
        QCOMPARE(Drive::TreeShape(f, "TreeView1"), (QStringList{"$1", "  $11", "    $111", "  $12", "$2"}));
        QCOMPARE(Ticked(f), ticked);
        // Every expected key here has a parent, and each of those parents must be open.
        for (const QString& key : ticked) QVERIFY(tree->Node(key)->parent()->isExpanded());
        QVERIFY(Drive::Messages().isEmpty());
        // The ticks saved are those shown.
        if (Drive::Text(f, "Text28").isEmpty()) return;
        Drive::Click(f, "Command12");
        // Saving what is shown changes nothing. A1 keeps the ended 19 even though the tree never
        // showed it, and B1 stays empty.
        QCOMPARE(Served(fx.db, "A1"), (QStringList{"11", "19"}));
        QCOMPARE(Served(fx.db, "B1"), QStringList{});
    }

    // Ticks as the administrator sets them (+ ticks, - unticks, in order), then "确定".
    void departmentsSaved_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("saved");
        // Ticking 1 passes the tick down to 11, 111 and 12, and all four are saved.
        QTest::newRow("tick passed down") << QStringList{} << QStringList{"+1"}
                                          << QStringList{"$1", "$11", "$111", "$12"} << QStringList{"1", "11", "111", "12"};
        // A child unticked after its parent was ticked stays unticked and is not saved, and
        // neither is its own child.
        QTest::newRow("child unticked after") << QStringList{} << QStringList{"+1", "-11"}
                                              << QStringList{"$1", "$12"} << QStringList{"1", "12"};
        // Unticking 1 passes the untick down to the stored 11 and 111.
        QTest::newRow("untick passed down") << QStringList{"1", "11", "111"} << QStringList{"-1"}
                                            << QStringList{} << QStringList{};
        // The ended 19 is not in the tree, so it is kept even when nothing is ticked.
        QTest::newRow("nothing ticked, ended kept") << QStringList{"11", "19"} << QStringList{"-11"}
                                                    << QStringList{} << QStringList{"19"};
        // A code not in the tree is kept as well, and its stored row is saved again next to the
        // ticked ones.
        QTest::newRow("unknown department kept") << QStringList{"ZZ", "2"} << QStringList{"+12"}
                                                 << QStringList{"$12", "$2"} << QStringList{"12", "2", "ZZ"};
        // A code stored twice is shown once and saved once.
        QTest::newRow("twice stored, once saved") << QStringList{"12", "12"} << QStringList{}
                                                  << QStringList{"$12"} << QStringList{"12"};
    }
    void departmentsSaved() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, saved);
        ScreenFixture fx;
        Fixture(fx.db);
        // These rows are added for B1 before the screen opens, so they are loaded when B1 is
        // chosen.
        for (const QString& code : stored)
            fx.db.Exec("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('B1', ?)", {code});
        auto* f = Open();
        Choose(f, "B1");
        Page(f, 3);
        for (const QString& click : clicks)
            Drive::TickNode(f, "TreeView1", "$" + click.mid(1), click.startsWith('+'));
        QCOMPARE(Ticked(f), ticked);
        Drive::Click(f, "Command12");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(Served(fx.db, "B1"), saved);
        // A1's rows are untouched by a save of B1.
        QCOMPARE(Served(fx.db, "A1"), (QStringList{"11", "19"}));
        // The ticks stay as they were after the save.
        QCOMPARE(Ticked(f), ticked);
    }

    // On a company of 20,000 departments, once a department is ticked, what changes
    // nothing (the mouse moving over the window, paints, the console's own queued calls, a
    // caret's blink) does no work for the ticks: what they mean is asked at most once, to
    // decide the change, and not again however many such events come. A walk of the tree
    // per event would ask it on each of them.
    void idleEventsCostNothingOnALargeCompany() {
        ScreenFixture fx;
        DemoData::BulkSize size;
        // The bulk sizes are set before the data is made. The number of departments is read back
        // from size after PopulateBulk fills it.
        size.positions = size.employees = 1000;
        DemoData::PopulateBulk(DbConnection(), size);
        fx.db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('A1', '甲供方', '2015-01-01')");
        auto* f = Open();
        Choose(f, "A1");
        Page(f, 3);
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        // Every department is in the tree.
        QCOMPARE(tree->Count(), size.departments);
        // The ticks as the page's record compares them, counted each time they are asked.
        int asked = 0;
        // The tree's edited-record reader is replaced with one that does the same walk and also
        // counts how often it is asked.
        EditedRecord* ticks = EditedRecord::Of(tree);
        ticks->Watch(tree, [&asked, tree] {
            ++asked;
            QStringList ticked;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (TreeView::Checked(*it)) ticked << TreeView::Key(*it);
            return QVariant(ticked);
        }, 2);
        // The first department without departments under it, down the first branch.
        QTreeWidgetItem* node = tree->topLevelItem(0);
        while (node->childCount() > 0) node = node->child(0);
        const QString leaf = TreeView::Key(node);
        // Settling first keeps events left from loading out of the count.
        Drive::Settle();
        Drive::TickNode(f, "TreeView1", leaf);
        QVERIFY(TreeView::Checked(tree->Node(leaf)));
        // The record sees the tick as a change.
        QVERIFY(ticks->IsTyped());
        // Each round moves the mouse over the tree, repaints the window, queues an empty call and
        // runs the pending events. Fifty rounds are followed by a wait long enough for the caret
        // to blink.
        const auto idle = [&] {
            for (int i = 0; i < 50; ++i) {
                QTest::mouseMove(tree->viewport(), QPoint(10 + i, 20 + i));
                f->repaint();
                RunLater(f, [] {});  // a queued call of the console
                QCoreApplication::processEvents();
            }
            QTest::qWait(600);  // the caret blinks meanwhile
        };
        // In the first idle spell the ticks may be asked for at most once, to decide the change.
        asked = 0;
        idle();
        QVERIFY2(asked <= 1, qPrintable(QString::number(asked)));
        // In the second idle spell they may not be asked for at all.
        asked = 0;
        idle();
        QCOMPARE(asked, 0);
        // The change is still seen after all the idle events.
        QVERIFY(ticks->IsTyped());
        QVERIFY(Drive::Messages().isEmpty());
    }

    // An insert the database refuses leaves the supplier's rows as they were.
    void departmentsSaveRollsBack() {
        ScreenFixture fx;
        Fixture(fx.db);
        // The trigger aborts any insert of department 12, with a message the test can find.
        fx.db.Exec("CREATE TRIGGER refuse_12 BEFORE INSERT ON 供方对应部门 WHEN NEW.职能部门编号 = '12'"
                   " BEGIN SELECT RAISE(ABORT, '拒绝写入'); END");
        auto* f = Open();
        Choose(f, "A1");
        Page(f, 3);
        // 11 is unticked, and 2 and 12 are ticked, so the save must both remove and add rows.
        Drive::TickNode(f, "TreeView1", "$11", false);
        Drive::TickNode(f, "TreeView1", "$2");
        Drive::TickNode(f, "TreeView1", "$12");
        Drive::Click(f, "Command12");
        // The database's refusal reaches the user as a single message.
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(Drive::LastMessage().contains(QStringLiteral("拒绝写入")));
        // A1 still has 11 and 19, so the removal of 11 and the insert of 2 were undone along with
        // the refused 12.
        QCOMPARE(Served(fx.db, "A1"), (QStringList{"11", "19"}));
    }
};

// Creates the application and runs each private slot, then each data row in turn. The .moc include
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestSupplierPages)
#include "tst_supplierpages.moc"
