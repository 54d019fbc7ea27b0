// The invoicing-terminal screen: its department tree with and without the special
// right, the node click, saving with its checks and the office write-back, deleting.
#include "Driver.h"

#include "common/MsgBox.h"
#include "invoicing/TerminalData.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {
// 01 总部 (top level), 0101 财务部 and 0102 工程部 under it; 02 旧部门 (its only link
// ended: not shown); 03 客服部 (top level, no office); 0301 客服一组 (two open links).
// Offices: GL01 for 0101 (bank and account apart), GL02 for 0102 (bank already ends
// with its account).
void LoadFixture(const TestDb& db) {
    // The script sets up one case per branch of the tree read. 04 carries its own end date and
    // appears in no expected shape, and 02's only link ended in 2019. 0301 has two open links, and
    // the expected shapes list it only under 01. GL02 has a NULL organisation code and a bank text
    // that already ends with its account, so its boxes show an empty code and the bank unchanged.
    db.Script(QStringLiteral(R"(
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总部');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0101', '财务部');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('02', '旧部门');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('03', '客服部');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0301', '客服一组');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('04', '撤销部', '2020-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES ('02', '01', '2010-01-01', '2019-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0301', '03', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0301', '01', '2012-01-01');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 百望云机构代码, 开户银行, 银行账号, 办公地址)
    VALUES ('GL01', '一号项目', '0101', 'ORG01', '工商银行', '6222', '一号路1号');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 百望云机构代码, 开户银行, 银行账号, 办公地址)
    VALUES ('GL02', '二号项目', '0102', NULL, '建设银行 9555', '9555', '二号路2号');
)"));
}

// Department 03 and post G03 are the keys GrantRight inserts, so the grant matches this operator.
// userNo 8001 is the value a save stores in CzyDH.
const ScreenFixture::Options kOperator{.userNo = "8001", .userName = "管理员", .deptNo = "03", .deptName = "客服部",
                                       .postCode = "G03", .postName = "主管"};

// One row keyed by type 项目管理 plus the operator's department and post turns on the full tree; tests
// that skip this call see only department 03.
void GrantRight(const TestDb& db) {
    db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', '03', 'G03')");
}

// The same form name is used with Screens::Show and Screens::Get when a read failure is checked.
QWidget* OpenScreen() { return Drive::Open("frm开票部门对应开票终端设置"); }

// The seven boxes are read in column order: paper code, organisation code, organisation name, bank
// and account, address and phone, machine place, e-invoice code. This matches the insert columns
// in nodeClickShowsOfficeDefaultsAndStoredRow.
QStringList Boxes(QWidget* s) {
    QStringList out;
    for (int i = 0; i < 7; ++i) out << Drive::Text(s, QStringLiteral("Text1(%1)").arg(i));
    return out;
}

// Box 1 is read-only and box 5 is optional, so they are left out. The default name, bank and
// address pass every emptiness check, so callers that vary only the codes reach the code checks.
void Fill(QWidget* s, const QString& paper, const QString& einvoice, const QString& name = "财务部开票",
          const QString& bank = "工商银行 6222", const QString& address = "一号路1号 0755-1") {
    Drive::Type(s, "Text1(0)", paper);
    Drive::Type(s, "Text1(6)", einvoice);
    Drive::Type(s, "Text1(2)", name);
    Drive::Type(s, "Text1(3)", bank);
    Drive::Type(s, "Text1(4)", address);
}

// Returns the widget's own enabled flag, not whether its parents are enabled.
bool Enabled(QWidget* s, const char* name) { return Drive::Get<QWidget>(s, name)->isEnabled(); }
}

class TestTerminal : public QObject {
    Q_OBJECT
private slots:
    // Clearing before each test means that message counts, History() and StatusNotes() hold only
    // what that test raised.
    void init() { DialogHooks::Clear(); }

    // The master sign-in 超级用户 gets the full tree with no grant row. The granted and ungranted rows
    // both use 8001 and differ only by the grant.
    void treeFollowsTheSpecialRight_data() {
        QTest::addColumn<QString>("userNo");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QStringList>("shape");
        const QStringList full{"$01", "  $0101", "  $0102", "  $0301", "$03"};
        QTest::newRow("with the right") << "8001" << true << full;
        QTest::newRow("master sign-in") << "超级用户" << false << full;
        // Without it: the own department alone, once, with its name.
        QTest::newRow("without the right") << "8001" << false << QStringList{"$03"};
    }
    // Before any node is clicked, the frame, save (Command1) and delete (Command3) are disabled
    // and only Command4 is usable. A node's text is its code, a space, then its name.
    void treeFollowsTheSpecialRight() {
        QFETCH(QString, userNo);
        QFETCH(bool, granted);
        QFETCH(QStringList, shape);
        ScreenFixture::Options o = kOperator;
        o.userNo = userNo;
        ScreenFixture fx(o);
        LoadFixture(fx.db);
        if (granted) GrantRight(fx.db);
        QWidget* s = OpenScreen();
        QCOMPARE(Drive::TreeShape(s, "TreeView1"), shape);
        QCOMPARE(Drive::Get<TreeView>(s, "TreeView1")->Node("$03")->text(0), QString("03 客服部"));
        QVERIFY(!Enabled(s, "Frame1") && !Enabled(s, "Command1") && !Enabled(s, "Command3"));
        QVERIFY(Enabled(s, "Command4"));
    }

    // A department read that fails keeps the screen closed, said once; read again, it opens.
    void departmentReadFailureIsSaid() {
        // Renaming the link table makes the department read fail. Show must then return false, no
        // screen may be registered, and exactly one message must start with kRefusedLine and name
        // the table. After the rename is undone, the next open works, so a failed open leaves
        // nothing that blocks a retry.
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        fx.db.Exec("ALTER TABLE 上级部门new RENAME TO 上级部门old");
        QVERIFY(!Screens::Show("frm开票部门对应开票终端设置"));
        QVERIFY(!Screens::Get("frm开票部门对应开票终端设置"));
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QVERIFY2(DialogHooks::Messages().first().startsWith(kRefusedLine) && DialogHooks::Messages().first().contains("上级部门new"),
                 qPrintable(DialogHooks::Messages().first()));
        fx.db.Exec("ALTER TABLE 上级部门old RENAME TO 上级部门new");
        QWidget* s = OpenScreen();
        QVERIFY(s);
        QVERIFY(Drive::Get<TreeView>(s, "TreeView1")->Count() > 0);
    }

    // With no stored row, the boxes come from the office. For 0101 the name falls back to the
    // department name and the bank is BankText("工商银行", "6222"), which gives "工商银行 6222". A stored
    // row wins field by field, a stored NULL keeps the office default, and a department with no
    // office still shows its stored row but warns.
    void nodeClickShowsOfficeDefaultsAndStoredRow_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("storedRow");  // SQL values after 部门代号, or empty
        QTest::addColumn<QStringList>("office");  // Text2(2), Text2(3)
        QTest::addColumn<QStringList>("boxes");   // Text1(0) … Text1(6)
        QTest::addColumn<QString>("message");
        QTest::newRow("office, bank and account")
            << "0101" << "" << QStringList{"GL01", "一号项目"}
            << QStringList{"", "ORG01", "财务部", "工商银行 6222", "一号路1号", "", ""} << "";
        QTest::newRow("bank already ends with its account")
            << "0102" << "" << QStringList{"GL02", "二号项目"}
            << QStringList{"", "", "工程部", "建设银行 9555", "二号路2号", "", ""} << "";
        QTest::newRow("stored row over the defaults")
            << "0101" << "'P01', 'ORG9', '财务开票', '农业银行 1', '三号路', '前台', 'E01'" << QStringList{"GL01", "一号项目"}
            << QStringList{"P01", "ORG9", "财务开票", "农业银行 1", "三号路", "前台", "E01"} << "";
        QTest::newRow("stored nulls keep the defaults")
            << "0101" << "NULL, NULL, NULL, NULL, NULL, NULL, 'E01'" << QStringList{"GL01", "一号项目"}
            << QStringList{"", "", "财务部", "工商银行 6222", "一号路1号", "", "E01"} << "";
        QTest::newRow("no office, stored row still read")
            << "03" << "'P03', 'ORG3', '客服开票', '银行 3', '客服路', NULL, NULL" << QStringList{"", ""}
            << QStringList{"P03", "ORG3", "客服开票", "银行 3", "客服路", "", ""} << "开票部门【客服部】没有设置对应的管理处！";
    }
    // The stored row is built by string concatenation, so storedRow must be valid SQL values for
    // the seven listed columns.
    void nodeClickShowsOfficeDefaultsAndStoredRow() {
        QFETCH(QString, dept);
        QFETCH(QString, storedRow);
        QFETCH(QStringList, office);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        if (!storedRow.isEmpty())
            fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 开票终端代码, 百望云机构代码, 百望云机构名称, 开户银行及账号,"
                       " 营业地址及电话, 开票机器地点, 电票终端代码) VALUES ('" + dept + "', " + storedRow + ")");
        QWidget* s = OpenScreen();
        Drive::ClickNode(s, "TreeView1", "$" + dept);
        // Text2(0) shows the clicked department's code.
        QCOMPARE(Drive::Text(s, "Text2(0)"), dept);
        QCOMPARE((QStringList{Drive::Text(s, "Text2(2)"), Drive::Text(s, "Text2(3)")}), office);
        QCOMPARE(Boxes(s), boxes);
        QCOMPARE(Drive::LastMessage(), message);
        // The organisation code box stays read-only even when a stored row fills it.
        QVERIFY(Drive::Get<QLineEdit>(s, "Text1(1)")->isReadOnly());
        QVERIFY(Enabled(s, "Frame1") && Enabled(s, "Command1"));
        // Delete is enabled only when a stored row exists.
        QCOMPARE(Enabled(s, "Command3"), !storedRow.isEmpty());  // nothing to delete without a row
        auto* tree = Drive::Get<TreeView>(s, "TreeView1");
        // The clicked node is painted RGB (0,192,192), and a later click on another node clears it
        // to no brush.
        QCOMPARE(tree->Node("$" + dept)->background(0).color(), QColor(0, 192, 192));
        // The highlight moves with the next click.
        Drive::ClickNode(s, "TreeView1", "$01");
        QCOMPARE(tree->Node("$" + dept)->background(0).style(), Qt::NoBrush);
    }

    // The checks run in a fixed order: codes, name, bank, address, then duplicates. Text that is
    // only spaces counts as empty. Either code alone passes the first check, as "no bank" shows
    // with only E1. The duplicate row trims " P9 " to P9 before looking it up, and 0101 has no
    // stored row, so the new-row wording applies.
    void saveChecks_data() {
        QTest::addColumn<QStringList>("typed");  // paper, e-invoice, name, bank, address
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no terminal code") << QStringList{" ", "", "名", "行", "址"} << "纸质票票终端代码和电子票终端代码不能同时为空！" << "Text1(0)";
        QTest::newRow("no name") << QStringList{"P1", "", "  ", "行", "址"} << "部门机构名称不能为空！" << "Text1(2)";
        QTest::newRow("no bank") << QStringList{"", "E1", "名", "", "址"} << "开户行及账号不能为空！" << "Text1(3)";
        QTest::newRow("no address") << QStringList{"P1", "E1", "名", "行", " "} << "营业地址及电话不能为空！" << "Text1(4)";
        QTest::newRow("new row, code stored for another department")
            << QStringList{" P9 ", "", "名", "行", "址"} << "输入的纸质票终端代码【P9】已经存在，请重新输入！" << "Text1(0)";
    }
    // Every refusal must leave the table at its one seeded row and GL01's address untouched. It
    // must also put focus on the box at fault, which is why the window is activated first.
    void saveChecks() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码) VALUES ('0102', '工程部', 'P9')");
        QWidget* s = OpenScreen();
        s->activateWindow();
        Drive::ClickNode(s, "TreeView1", "$0101");
        Fill(s, typed[0], typed[1], typed[2], typed[3], typed[4]);
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(s, focus));
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置"), 1);
        QCOMPARE(fx.db.Value("SELECT 办公地址 FROM 设置管理处 WHERE GYD_DH = 'GL01'").toString(), QString("一号路1号"));
        // A refused save does not write trimmed text back into the boxes.
        QCOMPARE(Drive::Text(s, "Text1(2)"), typed[2]);  // left as typed
    }

    // On save, each value is trimmed and CR/LF are removed. "工商银行\r\n 6222 " becomes "工商银行 6222",
    // and "一号路1号\r\n0755-1" becomes "一号路1号0755-1".
    void saveInsertsThenUpdatesWithOfficeWriteBack() {
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        QWidget* s = OpenScreen();
        Drive::ClickNode(s, "TreeView1", "$0101");
        Fill(s, " 0012 ", "", " 财务部开票 ", "工商银行\r\n 6222 ", "一号路1号\r\n0755-1");
        Drive::Type(s, "Text1(5)", "  ");
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::LastMessage(), QString("部门【财务部】的开票终端信息保存成功！"));
        const auto rows = fx.db.Rows("SELECT ID, 部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码, 百望云机构名称,"
                                     " 开户银行及账号, 营业地址及电话, 开票机器地点, 电票终端代码, CzyDH, 启用日期, Updatedate"
                                     " FROM 开票部门对应开票终端设置");
        QCOMPARE(rows.size(), 1);
        const QSqlRecord& r = rows[0];
        // Columns 1 to 4 are the department code and name plus GL01's code and name, looked up
        // from the office linked to 0101.
        QCOMPARE(r.value(1).toString() + "|" + r.value(2).toString() + "|" + r.value(3).toString() + "|" + r.value(4).toString(),
                 QString("0101|财务部|GL01|一号项目"));
        QCOMPARE(r.value(5).toString(), QString("0012"));
        QCOMPARE(r.value(6).toString(), QString("ORG01"));
        QCOMPARE(r.value(7).toString(), QString("财务部开票"));
        QCOMPARE(r.value(8).toString(), QString("工商银行 6222"));
        QCOMPARE(r.value(9).toString(), QString("一号路1号0755-1"));
        // A blank place and an empty e-invoice code are stored as NULL, not as empty text.
        QVERIFY(r.isNull(10) && r.isNull(11));
        QCOMPARE(r.value(12).toString(), QString("8001"));
        // Both the start date and the update date are filled in by the save.
        QVERIFY(!r.isNull(13) && !r.isNull(14));
        // The save also writes the address and the bank text back to GL01. The account column
        // keeps 6222.
        QCOMPARE(fx.db.Value("SELECT 办公地址 || '|' || 开户银行 || '|' || 银行账号 FROM 设置管理处 WHERE GYD_DH = 'GL01'").toString(),
                 QString("一号路1号0755-1|工商银行 6222|6222"));
        // The click after the save shows the stored row; a second save edits it.
        QCOMPARE(Drive::Text(s, "Text1(0)"), QString("0012"));
        // After the save, the node is shown again with its stored row, so delete becomes enabled.
        QVERIFY(Enabled(s, "Command3"));
        Drive::Type(s, "Text1(0)", "");
        Drive::Type(s, "Text1(6)", "E77");
        // A second save updates the same row, so the count stays at 1, and the now-empty paper
        // code becomes NULL.
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置"), 1);
        QVERIFY(fx.db.Rows("SELECT 开票终端代码 FROM 开票部门对应开票终端设置")[0].isNull(0));
        QCOMPARE(fx.db.Value("SELECT 电票终端代码 FROM 开票部门对应开票终端设置").toString(), QString("E77"));
    }

    // 0101 holds P1/E1 and 0102 holds P2/E2. Keeping the row's own paper code passes. Taking
    // another department's paper code is refused with that department's name, in wording different
    // from the new-row check. An e-invoice code shared with another row is not refused.
    void existingRowCodeTest_data() {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("message");
        QTest::newRow("own code unchanged") << "P1" << "部门【财务部】的开票终端信息保存成功！";
        QTest::newRow("code of another department") << "P2" << "开票终端代码【P2】被部门【工程部】使用，请重新输入！";
        QTest::newRow("e-invoice code shared") << "" << "部门【财务部】的开票终端信息保存成功！";
    }
    void existingRowCodeTest() {
        QFETCH(QString, paper);
        QFETCH(QString, message);
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码, 电票终端代码) VALUES ('0101', '财务部', 'P1', 'E1')");
        fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码, 电票终端代码) VALUES ('0102', '工程部', 'P2', 'E2')");
        QWidget* s = OpenScreen();
        Drive::ClickNode(s, "TreeView1", "$0101");
        Fill(s, paper, "E2");
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::LastMessage(), message);
        // Saving an existing row updates it in place, so the count stays 2 whatever the outcome.
        // E2 appears twice only when the save went through.
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置"), 2);
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置", "电票终端代码 = 'E2'"), message.contains("成功") ? 2 : 1);
    }

    // Without the grant, department 03 is the only node. The save works, and the message seen
    // comes from the node being shown again afterwards.
    void departmentWithoutOfficeSavesOnce() {
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        QWidget* s = OpenScreen();  // without the right: 03 alone
        Drive::ClickNode(s, "TreeView1", "$03");
        Fill(s, "", "E3", "客服开票", "银行 3", "客服路");
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::LastMessage(), QString("开票部门【客服部】没有设置对应的管理处！"));  // from the click that follows
        Drive::Type(s, "Text1(6)", "E4");
        // The second save updates the row it just inserted rather than adding one. COALESCE
        // returning empty text shows that the office code is stored as empty text, not NULL. No
        // office row takes the address, because 03 has none.
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置", "部门代号 = '03'"), 1);
        QCOMPARE(fx.db.Value("SELECT COALESCE(管理处代码, '-') || '|' || 电票终端代码 FROM 开票部门对应开票终端设置").toString(),
                 QString("|E4"));
        QCOMPARE(fx.db.Count("设置管理处", "办公地址 = '客服路'"), 0);
    }

    void deleteRemovesTheRowById() {
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        // An e-invoice-only row, and another department's row that must stay.
        fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 电票终端代码) VALUES ('0101', '财务部', 'E1')");
        fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码) VALUES ('0102', '工程部', 'P2')");
        QWidget* s = OpenScreen();
        Drive::ClickNode(s, "TreeView1", "$0101");

        // The preset reply answers the next question box. The row has no paper code, so the
        // question shows empty brackets. A No keeps both rows.
        Drive::Answer(vbNo);
        Drive::Click(s, "Command3");
        QCOMPARE(Drive::Messages(), QStringList{"您确定要删除部门【财务部】\r\n对应的开票终端代码【】的信息？"});
        QCOMPARE(DialogHooks::History().last().icon(), int(vbQuestion));
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置"), 2);

        Drive::ClearMessages();
        // On Yes, the second message confirms the delete. Only 0101's row is removed, the boxes
        // fall back to GL01's defaults, and delete is disabled again.
        Drive::Answer(vbYes);
        Drive::Click(s, "Command3");
        QCOMPARE(Drive::Messages().value(1), QString("部门【财务部】\r\n对应的开票终端代码【】的信息已被删除！"));
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置"), 1);
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置", "部门代号 = '0102'"), 1);
        QCOMPARE(Boxes(s), (QStringList{"", "ORG01", "财务部", "工商银行 6222", "一号路1号", "", ""}));
        QVERIFY(!Enabled(s, "Command3"));
    }

    // The keys move through the tree as clicks on its nodes do: the boxes show the
    // department reached, the keys stay in the tree, and 删除 then removes the row of
    // the department highlighted.
    void keysShowTheDepartmentReached() {
        // Both departments have stored rows, so each key move can be checked by its paper code.
        // Activating the window lets focus checks see the tree.
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码) VALUES ('0101', '财务部', 'P1')");
        fx.db.Exec("INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 开票终端代码) VALUES ('0102', '工程部', 'P2')");
        QWidget* s = OpenScreen();
        s->activateWindow();
        auto* tree = Drive::Get<TreeView>(s, "TreeView1");
        // After each move, the current item, the code box, the office box, the paper box and the
        // highlight all follow the node reached, and focus stays on the tree.
        const auto reached = [&](const QString& dept, const QString& office, const QString& paper) {
            QCOMPARE(TreeView::Key(tree->currentItem()), "$" + dept);
            QCOMPARE(Drive::Text(s, "Text2(0)"), dept);
            QCOMPARE(Drive::Text(s, "Text2(2)"), office);
            QCOMPARE(Drive::Text(s, "Text1(0)"), paper);
            QCOMPARE(tree->Node("$" + dept)->background(0).color(), QColor(0, 192, 192));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
        };
        Drive::ClickNode(s, "TreeView1", "$0101");
        // Down from 0101 reaches its sibling 0102, and the old highlight is cleared.
        Drive::Key(s, "TreeView1", Qt::Key_Down);
        reached("0102", "GL02", "P2");
        QCOMPARE(tree->Node("$0101")->background(0).style(), Qt::NoBrush);
        Drive::ClearMessages();
        // End goes to the last top-level node, 03. It has no office, so the warning goes to the
        // status bar instead of a message box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        reached("03", "", "");
        // A key raises no box: what a click would say goes to the status bar.
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(DialogHooks::StatusNotes(), QStringList{"开票部门【客服部】没有设置对应的管理处！"});
        // Home reaches 01, which has no office, and two Downs walk through its children in tree
        // order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        reached("01", "", "");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        reached("0101", "GL01", "P1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        reached("0102", "GL02", "P2");

        // Delete acts on the node reached by keys, 0102. It leaves 0101's row alone and keeps 0102
        // as the current item.
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(s, "Command3");
        QCOMPARE(Drive::Messages().value(0), QString("您确定要删除部门【工程部】\r\n对应的开票终端代码【P2】的信息？"));
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置", "部门代号 = '0101'"), 1);
        QCOMPARE(fx.db.Count("开票部门对应开票终端设置", "部门代号 = '0102'"), 0);
        QCOMPARE(TreeView::Key(tree->currentItem()), QString("$0102"));
    }

    // Departments two levels down: each node opens with the keys onto the departments
    // below it, in their order, and a department reached by its code shows its boxes.
    void deepDepartmentsOpenBelowTheirNode() {
        // 010102 is inserted before 010101, yet the expected shape lists 010101 first. The
        // children therefore do not follow insert order.
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        GrantRight(fx.db);
        fx.db.Script(QStringLiteral(R"(
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('010102', '会计组');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('010101', '出纳组');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01010101', '出纳一班');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('010102', '0101', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('010101', '0101', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('01010101', '010101', '2010-01-01');
)"));
        QWidget* s = OpenScreen();
        s->activateWindow();
        Drive::ClickNode(s, "TreeView1", "$0101");
        // Right opens 0101, and Down moves onto its first child, whose code then shows in
        // Text2(0).
        Drive::Key(s, "TreeView1", Qt::Key_Right);
        Drive::Key(s, "TreeView1", Qt::Key_Down);
        QCOMPARE(Drive::Text(s, "Text2(0)"), QString("010101"));
        // Right on 010101 opens the fourth level, as the expected shape shows.
        Drive::Key(s, "TreeView1", Qt::Key_Right);
        QCOMPARE(Drive::TreeShape(s, "TreeView1"),
                 (QStringList{"$01", "  $0101", "    $010101", "      $01010101", "    $010102", "  $0102", "  $0301", "$03"}));
        // A node four levels deep fills the code and name boxes and takes the highlight like any
        // other node.
        Drive::ClickNode(s, "TreeView1", "$01010101");
        QCOMPARE(Drive::Text(s, "Text2(0)"), QString("01010101"));
        QCOMPARE(Drive::Text(s, "Text2(1)"), QString("出纳一班"));
        QCOMPARE(Drive::Get<TreeView>(s, "TreeView1")->Node("$01010101")->background(0).color(), QColor(0, 192, 192));
    }

    // Without the grant, 03 is the only node, and clicking it enables the boxes.
    void enterMovesDownToThePlace() {
        ScreenFixture fx(kOperator);
        LoadFixture(fx.db);
        QWidget* s = OpenScreen();
        s->activateWindow();
        Drive::ClickNode(s, "TreeView1", "$03");
        // Return moves focus from each box to the next one, Text1(0) through Text1(5). This
        // includes the read-only Text1(1).
        for (int i = 0; i < 5; ++i) {
            Drive::Key(s, QStringLiteral("Text1(%1)").arg(i), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(s, QStringLiteral("Text1(%1)").arg(i + 1)));
        }
        // Return in Text1(5) keeps focus there and does not move on to Text1(6).
        Drive::Key(s, "Text1(5)", Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(s, "Text1(5)"));
    }

    // BankText adds a space and the account unless the account is empty or the bank already ends
    // with it. "6222工商银行" only starts with 6222, so the account is still added.
    void bankText_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("text");
        QTest::newRow("apart") << "工商银行" << "6222" << "工商银行 6222";
        QTest::newRow("already ends with it") << "工商银行 6222" << "6222" << "工商银行 6222";
        QTest::newRow("no account") << "工商银行" << "" << "工商银行";
        QTest::newRow("account inside only") << "6222工商银行" << "6222" << "6222工商银行 6222";
    }
    void bankText() {
        QFETCH(QString, bank);
        QFETCH(QString, account);
        QFETCH(QString, text);
        QCOMPARE(TerminalData::BankText(bank, account), text);
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestTerminal)
#include "tst_terminal.moc"
