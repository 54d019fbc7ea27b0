// Copying a budget system from the copy panel of the systems tab: the checks of the
// entries, the rows a copy writes (compared with the source row by row), the list row,
// and a failure part-way that leaves nothing behind.
#include "DatabaseHeld.h"
#include "Driver.h"
#include "OtherAdmin.h"

#include "budget/BudgetCopyData.h"
#include "budget/Frm预算计划体系设置.h"
#include "common/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <optional>

namespace {
// Categories 01 公司本部 and 02 "管理 处"; source system S (parallel approval, a profit
// formula, an adjustment route) with items whose stored order differs from their keys:
//   place 1 办公费 (not marked, but with a stray formula row)
//   place 2 管理费用 = R1E+R3E
//   place 3 差旅费 (marked, without a formula row)
//   ended item 招待费 between them
//   place 4 合计, marked, with two formula rows (the first counts)
// and two plan steps; system T, whose code a name check meets.
void Fixture(const TestDb& db) {
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部')");
    db.Exec("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('02', '管理 处')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型, 预算控制, 起始日期, 备注, 平行审批,"
            " 利润计算公式, 利润计算对应科目) VALUES ('S', '源体系', '源字', '01', '预算主表', '月度控制', '2024-01-01', '说明', 1,"
            " 'R2E', '6602')");
    db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 终止日期) VALUES ('T', '旧体系', '2020-12-31')");
    const char* items[] = {
        "(1, 2, '6602', '管理费用', 1, '支出(报销)管理', NULL, NULL, '按月输入', '2024-01-01', NULL, '合计行')",
        "(1, 1, '660201', '办公费', 0, '支出(报销)管理', 'SJ03', '报销费用支出', '平均分摊', '2024-01-01', NULL, NULL)",
        "(1, 3, '660202', '差旅费', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
        "(1, 3, '660203', '招待费', 0, NULL, NULL, NULL, NULL, '2023-01-01', '2023-12-31', NULL)",
        "(1, 9, '6603', '合计', 1, NULL, NULL, NULL, NULL, '2024-01-01', NULL, NULL)",
    };
    for (const char* values : items)
        db.Exec(QStringLiteral("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号,"
                               " 对应数据名称, 月度预算输入方式, 起始日期, 终止日期, 备注) VALUES ") + QString::fromUtf8(values));
    db.Exec("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) VALUES (1, 'R1E+R3E', '2024-01-02')");
    db.Exec("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) VALUES (2, 'R9E', '2024-01-02')");
    db.Exec("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) VALUES (5, 'R1E+R2E', NULL)");
    db.Exec("INSERT INTO 公式表 (体系明细ID, 公式, 起始日期) VALUES (5, 'R3E', NULL)");
    db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注) VALUES (1, 2, '0101', 'P2', '2024-01-05', NULL)");
    db.Exec("INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注) VALUES (1, 1, '0102', 'P1', '2024-01-05', '初审')");
    db.Exec("INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号) VALUES ('L1', '调整', 'S')");
}

Frm预算计划体系设置* Open() { return Drive::Open<Frm预算计划体系设置>("Frm预算计划体系设置"); }
void Select(QWidget* f, const QString& code) {
    Drive::ClickCell(f, "MSFlexGrid1", int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf(code)) + 1, 2);
}
QString T1(int i) { return QStringLiteral("Text1(%1)").arg(i); }
bool PanelShown(QWidget* f) { return Drive::Get<QWidget>(f, "Frame10")->isVisible(); }
void Fill(QWidget* f, const QString& code, const QString& name, const QString& planWord, const QString& category,
          const QString& start) {
    Drive::Type(f, T1(7), code);
    Drive::Type(f, T1(6), name);
    Drive::Type(f, T1(8), planWord);
    Drive::Type(f, "Combo13", category);
    Drive::Type(f, T1(9), start);
}

// The active items of a system in stored order with the formula each carries.
QStringList Items(const TestDb& db, qint64 system) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows(
             "SELECT D.明细科目代号, D.科目名称, D.是否有公式, D.数据来源, D.对应数据代号, D.对应数据名称, D.月度预算输入方式,"
             " D.起始日期, D.备注, (SELECT F.公式 FROM 公式表 F WHERE F.ID ="
             " (SELECT MIN(G.ID) FROM 公式表 G WHERE G.体系明细ID = D.ID)) FROM 预算体系明细表 D"
             " WHERE D.体系ID = ? AND D.终止日期 IS NULL ORDER BY D.序, D.ID", {system})) {
        QStringList cells;
        for (int c = 0; c < r.count(); ++c) cells << (r.isNull(c) ? QStringLiteral("<null>") : r.value(c).toString());
        out << cells.join('|');
    }
    return out;
}
QStringList Steps(const TestDb& db, qint64 system) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 环节序号, 部门编号, 岗位编号, 起始日期, 备注 FROM 预算审核路径设置"
                                       " WHERE 体系ID = ? ORDER BY 环节序号", {system})) {
        QStringList cells;
        for (int c = 0; c < r.count(); ++c) cells << (r.isNull(c) ? QStringLiteral("<null>") : r.value(c).toString());
        out << cells.join('|');
    }
    return out;
}
}

class TestBudgetCopy : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Drive::CloseAll(); }

    // The copy holds the source's active items in stored order, numbered 1 … n, so
    // that every copied formula names the same items; an unsaved move on the items tab
    // is not copied. The steps follow; adjustment routes and the profit formula do not.
    void roundTrip() {
        ScreenFixture fx;
        Fixture(fx.db);
        CurrentUserNo = QStringLiteral("8001");
        auto* f = Open();
        Select(f, "S");
        auto* tabs = Drive::Get<QTabWidget>(f, "SSTab1");
        tabs->setCurrentIndex(1);
        Drive::ClickCell(f, "MSFlexGrid2", 2, 1);
        Drive::Click(f, "Command27(0)");
        tabs->setCurrentIndex(0);
        const int listRows = Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Rows();

        Drive::Click(f, "Command16");
        QVERIFY(PanelShown(f));
        QCOMPARE(f->focusWidget()->objectName(), T1(7));
        Fill(f, " N ", "新体系", "新字", "管理 处", " 2024-02-01 ");
        Drive::Click(f, "Command17");
        QVERIFY(Drive::Messages().isEmpty());
        QVERIFY(!PanelShown(f));

        const qint64 id = fx.db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'N'").toLongLong();
        QVERIFY(id > 2);
        const QSqlRecord r = fx.db.Rows("SELECT * FROM 预算体系索引 WHERE ID = ?", {id})[0];
        QCOMPARE(r.value("体系名称").toString(), QStringLiteral("新体系"));
        QCOMPARE(r.value("预算计划字").toString(), QStringLiteral("新字"));
        QCOMPARE(r.value("部门类别代号").toString(), QStringLiteral("02"));
        QCOMPARE(r.value("预算类型").toString(), QStringLiteral("预算主表"));
        QCOMPARE(r.value("预算控制").toString(), QStringLiteral("月度控制"));
        QCOMPARE(r.value("备注").toString(), QStringLiteral("说明"));
        QCOMPARE(r.value("起始日期").toString(), QStringLiteral(" 2024-02-01 "));
        QCOMPARE(r.value("平行审批").toInt(), 1);
        QVERIFY(r.isNull("利润计算公式") && r.isNull("利润计算对应科目") && r.isNull("终止日期"));
        QCOMPARE(r.value("CzyDH").toString(), QStringLiteral("8001"));

        const QStringList source = Items(fx.db, 1);
        QCOMPARE(source.size(), 4);
        QCOMPARE(source[0].section('|', 0, 0), QStringLiteral("660201"));
        QStringList expected = source;
        expected[0].replace(QStringLiteral("|R9E"), QStringLiteral("|<null>"));  // not marked: no formula
        QCOMPARE(Items(fx.db, id), expected);
        QCOMPARE(fx.db.Value("SELECT 公式 FROM 公式表 F INNER JOIN 预算体系明细表 D ON F.体系明细ID = D.ID"
                             " WHERE D.体系ID = ? AND D.明细科目代号 = '6603'", {id}).toString(),
                 QStringLiteral("R1E+R2E"));
        QCOMPARE(fx.db.Count("公式表 F INNER JOIN 预算体系明细表 D ON F.体系明细ID = D.ID", "D.体系ID = ?", {id}), 2);
        QCOMPARE(fx.db.Value("SELECT MIN(序) FROM 预算体系明细表 WHERE 体系ID = ?", {id}).toInt(), 1);
        QCOMPARE(fx.db.Value("SELECT MAX(序) FROM 预算体系明细表 WHERE 体系ID = ?", {id}).toInt(), 4);
        QCOMPARE(Steps(fx.db, id), Steps(fx.db, 1));
        QCOMPARE(Steps(fx.db, id).size(), 2);
        QCOMPARE(fx.db.Count("预算体系明细表", "体系ID = ? AND CzyDH = '8001' AND updatedate IS NOT NULL", {id}), 4);
        QCOMPARE(fx.db.Count("预算审核路径设置", "体系ID = ? AND CzyDH = '8001'", {id}), 2);
        QCOMPARE(fx.db.Count("预算调整审批路径设置"), 1);

        // The list gains the new system at its end; the source stays selected and
        // stays the current row.
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        QCOMPARE(grid->Rows(), listRows + 1);
        QCOMPARE(grid->Row(), int(Drive::GridColumn(f, "MSFlexGrid1", 1).indexOf("S")) + 1);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", listRows),
                 (QStringList{QString::number(listRows), "N", "新体系", "新字", "管理 处", "预算主表", "月度控制",
                              " 2024-02-01 ", "", "说明", "", "", "1", QString::number(id)}));
        QCOMPARE(f->SelectedSystemID(), qint64(1));
        // The boxes keep their texts: the same copy again is refused.
        Drive::Click(f, "Command16");
        QCOMPARE(Drive::Text(f, T1(7)), QStringLiteral(" N "));
        Drive::Click(f, "Command17");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("体系编号已存在，请重新输入！"));
    }

    // The checks in their order; the first failure names its box, the panel stays
    // open and nothing is written. A category that names none is accepted.
    void checks_data() {
        QTest::addColumn<QStringList>("entries");  // code, name, plan word, category, start
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("systemTitle");
        QTest::addColumn<QString>("focus");
        const QString app;
        QTest::newRow("no code") << QStringList{" ", "新", "字", "公司本部", "2024-1-1"} << "请输入体系编号！" << false << T1(7);
        QTest::newRow("code of an ended system") << QStringList{"T", "新", "字", "公司本部", "2024-1-1"}
                                                 << "体系编号已存在，请重新输入！" << true << T1(7);
        QTest::newRow("no name") << QStringList{"N", "", "字", "公司本部", "2024-1-1"} << "请输入体系名称！" << false << T1(6);
        QTest::newRow("name taken") << QStringList{"N", " 旧体系 ", "字", "公司本部", "2024-1-1"}
                                    << "体系名称已存在，请重新输入！" << true << T1(6);
        QTest::newRow("no plan word") << QStringList{"N", "新", " ", "公司本部", "2024-1-1"} << "请输入预算计划字！" << false
                                      << T1(8);
        QTest::newRow("no category") << QStringList{"N", "新", "字", "  ", "2024-1-1"} << "请选择部门类别！" << false
                                     << "Combo13";
        QTest::newRow("no date") << QStringList{"N", "新", "字", "公司本部", ""} << "请输入日期格式！" << false << T1(9);
        QTest::newRow("not a date") << QStringList{"N", "新", "字", "公司本部", "2024-02-30"} << "请输入日期格式！" << false
                                    << T1(9);
        QTest::newRow("unknown category") << QStringList{"N", "新'", "字", "无此类别", "2024/2/1"} << "" << false << "";
    }
    void checks() {
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(bool, systemTitle);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Select(f, "S");
        Drive::Click(f, "Command16");
        Fill(f, entries[0], entries[1], entries[2], entries[3], entries[4]);
        Drive::Click(f, "Command17");
        if (message.isEmpty()) {
            QVERIFY(Drive::Messages().isEmpty());
            QCOMPARE(fx.db.Count("预算体系索引"), 3);
            QCOMPARE(fx.db.Value("SELECT COALESCE(部门类别代号, '<null>') FROM 预算体系索引 WHERE 体系编号 = 'N'").toString(),
                     QStringLiteral("<null>"));
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 4).last(), QStringLiteral("无此类别"));
            return;
        }
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(DialogHooks::History().last().title, systemTitle ? QStringLiteral("系统提示") : AppTitle());
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        QCOMPARE(f->focusWidget()->objectName(), focus);
        QVERIFY(PanelShown(f));
        QCOMPARE(fx.db.Count("预算体系索引"), 2);
    }

    // Without a selected system neither the panel nor the copy does anything, also
    // when the panel was opened before tab 0's "新增" emptied the selection.
    void noSystem() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* f = Open();
        Drive::Click(f, "Command16");
        QVERIFY(!PanelShown(f));
        Select(f, "S");
        Drive::Click(f, "Command16");
        Fill(f, "N", "新", "字", "公司本部", "2024-1-1");
        Drive::Click(f, "Command1");
        Drive::Click(f, "Command17");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(fx.db.Count("预算体系索引"), 2);
        Drive::Click(f, "Command18");
        QVERIFY(!PanelShown(f));
    }

    // A copy refused at any stage (a row refused, the commit refused while another
    // program reads the database, or the database held by another program from the first
    // check on) leaves no new row in any table and the list as it was, in one box; a
    // refused write's box carries the program's name. The panel still shows what was
    // typed, and 确定 once the cause is gone copies.
    void copyRefused_data() {
        QTest::addColumn<QString>("table");     // the table whose last row is refused; "" for none
        QTest::addColumn<int>("copiesBefore");  // rows of the stage written before the refused one
        QTest::addColumn<bool>("held");         // held by another program rather than read
        QTest::newRow("items") << "预算体系明细表" << 3 << false;
        QTest::newRow("formulas") << "公式表" << 1 << false;
        QTest::newRow("steps") << "预算审核路径设置" << 1 << false;
        QTest::newRow("commit, another program reading") << "" << 0 << false;
        QTest::newRow("another program holding the database") << "" << 0 << true;
    }
    void copyRefused() {
        QFETCH(QString, table);
        QFETCH(int, copiesBefore);
        QFETCH(bool, held);
        ScreenFixture fx;
        Fixture(fx.db);
        const QStringList tables = {"预算体系索引", "预算体系明细表", "公式表", "预算审核路径设置"};
        QList<int> before;
        for (const QString& t : tables) before << fx.db.Count(t);
        // The last row of the stage is refused, after the others went in.
        if (!table.isEmpty())
            fx.db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN (SELECT COUNT(*) FROM " + table +
                       ") >= " + QString::number(fx.db.Count(table) + copiesBefore) +
                       " BEGIN SELECT RAISE(ABORT, '写入失败'); END");
        auto* f = Open();
        Select(f, "S");
        const QStringList list = Drive::GridColumn(f, "MSFlexGrid1", 1);
        Drive::Click(f, "Command16");
        Fill(f, "N", "新", "字", "公司本部", "2024-1-1");
        {
            std::optional<DatabaseRead> reading;
            std::optional<DatabaseHeld> holding;
            if (held) holding.emplace(fx.db);
            else if (table.isEmpty()) reading.emplace(fx.db);
            Drive::Click(f, "Command17");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(Drive::LastMessage().startsWith(QStringLiteral("数据库")), qPrintable(Drive::LastMessage()));
        QVERIFY2(Drive::LastMessage().contains(table.isEmpty() ? QStringLiteral("database is locked") : QStringLiteral("写入失败")),
                 qPrintable(Drive::LastMessage()));
        if (!held) QCOMPARE(DialogHooks::History().last().title, AppTitle());
        QList<int> after;
        for (const QString& t : tables) after << fx.db.Count(t);
        QCOMPARE(after, before);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), list);
        QVERIFY(PanelShown(f));
        const QStringList typed = {"N", "新", "字", "公司本部", "2024-1-1"};
        QCOMPARE((QStringList{Drive::Text(f, T1(7)), Drive::Text(f, T1(6)), Drive::Text(f, T1(8)), Drive::Text(f, "Combo13"),
                              Drive::Text(f, T1(9))}),
                 typed);

        // The same 确定 again, the cause gone.
        if (!table.isEmpty()) fx.db.Exec("DROP TRIGGER refuse");
        Drive::ClearMessages();
        Drive::Click(f, "Command17");
        QVERIFY(Drive::Messages().isEmpty());
        QVERIFY(!PanelShown(f));
        QCOMPARE(fx.db.Count("预算体系索引", "体系编号 = 'N'"), 1);
        const qint64 id = fx.db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'N'").toLongLong();
        QCOMPARE(Items(fx.db, id).size(), 4);
        QCOMPARE(Steps(fx.db, id), Steps(fx.db, 1));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), list + QStringList{"N"});
    }

    // The copy's items and steps are the source's rows as it holds them, under the system
    // the copy creates: another console's end of the source, or its delete of a subject,
    // department or position a row names, between the panel's checks and the copy, loses
    // no row and refuses nothing (the source keeps those rows too).
    void aCopyCarriesTheSourceAsStored() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部'), ('0102', '办公室')");
        fx.db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '主任', '0102'), ('P2', '会计', '0101')");
        fx.db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6602', '管理费用'), ('660201', '办公费')");
        OtherAdmin(fx.db).Script("UPDATE 预算体系索引 SET 终止日期 = '2024-06-30' WHERE 体系编号 = 'S';"
                                 " DELETE FROM 职能部门new WHERE 职能部门编号 = '0101'; DELETE FROM 岗位信息new WHERE 岗位代号 = 'P1';"
                                 " UPDATE 财务科目 SET 终止日期 = '2024-06-30' WHERE 科目代号 = '6602';"
                                 " DELETE FROM 财务科目 WHERE 科目代号 = '660201'");
        BudgetCopyData::NewSystem in;
        in.code = "N";
        in.name = "新";
        in.categoryCode = "02";
        const BudgetCopyData::Copied done = BudgetCopyData::CopySystem(1, in);
        QCOMPARE(done.result, BudgetCopyData::CopyResult::Copied);
        // The items' own columns (a formula is copied for the items marked as having one).
        const auto columns = [](QStringList items) {
            for (QString& item : items) item = item.section('|', 0, -2);
            return items;
        };
        QCOMPARE(columns(Items(fx.db, done.id)), columns(Items(fx.db, 1)));
        QCOMPARE(Items(fx.db, done.id).size(), 4);
        QCOMPARE(Steps(fx.db, done.id), Steps(fx.db, 1));
        QCOMPARE(Steps(fx.db, done.id).size(), 2);
    }

    // Another console deletes the source, or takes the new code or name, after the panel
    // checked them and before the copy writes: nothing is written, the panel keeps what
    // was typed, the box says why and the list shows the systems as stored now.
    void copyMeanwhile_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("source deleted") << "DELETE FROM 预算体系索引 WHERE 体系编号 = 'S'"
                                        << "该预算体系已不存在！" << QStringList{};
        QTest::newRow("code taken") << "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('N', '他人体系')"
                                    << "体系编号已存在，请重新输入！" << QStringList{"S", "N"};
        QTest::newRow("name taken") << "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('M', '新')"
                                    << "体系名称已存在，请重新输入！" << QStringList{"S", "M"};
        QTest::newRow("category deleted") << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '01'"
                                          << "所选部门类别已不存在，请重新选择！" << QStringList{"S"};
    }
    void copyMeanwhile() {
        QFETCH(QString, other);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        ScreenFixture fx;
        Fixture(fx.db);
        const QStringList children = {"预算体系明细表", "公式表", "预算审核路径设置"};
        QList<int> before;
        for (const QString& t : children) before << fx.db.Count(t);
        auto* f = Open();
        Select(f, "S");
        Drive::Click(f, "Command16");
        Fill(f, "N", "新", "字", "公司本部", "2024-1-1");
        Drive::ClearMessages();
        {
            OtherAdmin admin(fx.db);
            // Just before the copy takes the database for its writes.
            const auto meanwhile = admin.When("BEGIN IMMEDIATE", other);
            Drive::Click(f, "Command17");
            QVERIFY(meanwhile->Committed());
        }
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(fx.db.Count("预算体系索引", "体系编号 = 'N' AND 体系名称 = '新'"), 0);
        QList<int> after;
        for (const QString& t : children) after << fx.db.Count(t);
        QCOMPARE(after, before);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), listed);
        QVERIFY(PanelShown(f));
        QCOMPARE((QStringList{Drive::Text(f, T1(7)), Drive::Text(f, T1(6))}), (QStringList{"N", "新"}));
    }
};

QTEST_MAIN(TestBudgetCopy)
#include "tst_budgetcopy.moc"
