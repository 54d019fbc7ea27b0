// The management-office screen as the administrator uses it: the list and the office
// shown, the checks and writes of a save, adding, deleting, the department picker,
// the export and the two switches of an office.
#include "Driver.h"
#include "ReadsRefused.h"

#include "common/StatusBar.h"
#include "common/Twips.h"
#include "shell/frmToExcel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kScreen = QStringLiteral("frm管理处设置");
const QString kGrid = QStringLiteral("Grid6");
// Column 11 holds GYD_ID at width 0; the tests read it to check which row a grid line stands for.
constexpr int kKeyCol = 11;
// kNull lets Column() tell a NULL column from an empty string.
const QString kNull = QStringLiteral("<null>");

// Departments 01 总公司 > 0102 工程部, 0103 客服部 (its superior was 0102 until it moved
// under 01), and the ended 0199 原企划部. Offices in text order: 10 (no lock row, no
// project type, no bank), GL01 (every column, locked, interface allowed, a department
// nobody has, a bank written by the invoicing settings), GL02 (lock row clear, project
// type out of range, a bank without a blank, an ended department); GL03 is ended.
void Fixture(const TestDb& db) {
    // 0103 has two superior rows. departmentPicker expects it under 01, so only the open-ended
    // superior row places it. The ended 0199 gets no node, yet GL02 still shows its name in the
    // grid.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0102', '工程部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0103', '客服部');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES ('0199', '原企划部', '2018-06-30');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2015-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES ('0103', '0102', '2015-01-01', '2019-12-31');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0103', '01', '2020-01-01');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName) VALUES ('10', '十号', '十路', '0102', '甲');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, GYD_Name_eng, GYD_fzrName, GYD_tel, GYD_wxtel, 对应部门代号, 传真, 联系电话1,"
        " 联系电话2, 管理处基本情况, 办公地址, 办公地址_eng, 结帐差额基数, 单位名称, 开户银行, 银行账号, 不动产地址, 不动产详细地址,"
        " 商用物业, 接口调用, 编号字)"
        " VALUES ('GL01', '一号', 'One', '乙', '11', '12', '7777', '13', '14', '15', '写字楼', '一路', 'Road 1', 12.5, '一号公司',"
        " '建设银行 3105 0161', '999', '不动产一', '不动产一详', 1, 1, 'FP');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName, 开户银行, 银行账号, 商用物业)"
        " VALUES ('GL02', '二号', '二路', '0199', '丙', '工商银行', '6222', 5);\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 终止日期) VALUES ('GL03', '撤场', '2021-06-30');\n"
        "INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate) VALUES ('GL01', 1, '2024-01-02 09:00:00', '张三', '1', '2024-01-02 09:00:00');\n"
        "INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate) VALUES ('GL02', 0, '2024-01-02 09:00:00', '张三', '1', '2024-01-02 09:00:00');\n"));
}

// Maps a box index to its control-array name, so Box(6) is "Text9(6)".
QString Box(int i) { return QStringLiteral("Text9(%1)").arg(i); }
bool Enabled(const QWidget* w, const QString& name) { return Drive::Get<QWidget>(w, name)->isEnabled(); }
Qt::CheckState CheckState(const QWidget* w, const QString& name) { return Drive::Get<QCheckBox>(w, name)->checkState(); }
// The column name is pasted into the SQL, so callers pass only literal column names.
QString Column(const TestDb& db, const QString& code, const QString& column) {
    const QVariant v = db.Value("SELECT " + column + " FROM 设置管理处 WHERE GYD_DH = ?", {code});
    return v.isNull() ? kNull : v.toString();
}

// A new office with every required box filled.
void TypeNewOffice(QWidget* w, const QString& code) {
    // Add mode has to come first, because the code box is read-only outside it.
    Drive::Click(w, "Command1");
    Drive::Type(w, Box(0), code);
    Drive::Type(w, Box(1), "新项目");
    Drive::Type(w, Box(2), "新路");
    Drive::Type(w, Box(3), "丁");
    // The department is typed in the "code name" form the picker writes. Combo1 must be chosen
    // because a project type is required.
    Drive::Type(w, Box(6), "0103 客服部");
    Drive::Choose(w, "Combo1", "公租物业");
}

void Save(QWidget* w) {
    // Messages are cleared and a yes is answered before clicking save, so Messages() then holds
    // exactly the question and the outcome.
    Drive::ClearMessages();
    Drive::Answer(vbYes);
    Drive::Click(w, "Command3D20");
}
}

class TestOffice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { Drive::CloseAll(); }

    void opensOnTheFirstActiveOfficeInTextOrder() {
        ScreenFixture::Options o;
        o.userName = QStringLiteral("王芳");
        o.deptName = QStringLiteral("财务部");
        o.postName = QStringLiteral("会计");
        // The three names set here must appear in status-bar panels 2, 4 and 6.
        ScreenFixture fx(o);
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(w->windowTitle(), QStringLiteral("管理项目设置"));
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        QCOMPARE(Drive::GridRow(w, kGrid, 0),
                 QStringList({"序", "代号", "名称", "地址", "对应部门", "负责人", "业务电话", "维修电话", "传真", "联系电话一", "联系电话二", ""}));
        QCOMPARE(grid->ColWidth(kKeyCol), 0);
        // There are three rows: the ended GL03 is left out of the list. Column 0 numbers the rows
        // from 1.
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "GL01", "GL02"}));
        // GL01's 7777 matches no department, so its cell is empty. GL02's ended department still
        // shows its name.
        QCOMPARE(Drive::GridColumn(w, kGrid, 4), QStringList({"工程部", "", "原企划部"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 2).mid(1, 10),
                 QStringList({"GL01", "一号", "一路", "", "乙", "11", "12", "13", "14", "15"}));
        QCOMPARE(grid->TextMatrix(2, kKeyCol), fx.db.Value("SELECT GYD_ID FROM 设置管理处 WHERE GYD_DH = 'GL01'").toString());
        QCOMPARE(Drive::Text(w, Box(0)), QStringLiteral("10"));
        // Outside add mode, the code box of the office shown is read-only.
        QVERIFY(Drive::Get<QLineEdit>(w, Box(0))->isReadOnly());
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QVERIFY(!Drive::Get<QWidget>(w, "TreeView1")->isVisible());
        auto* bar = Drive::Get<PanelStatusBar>(w, "StatusBar1");
        QCOMPARE(QStringList({bar->PanelText(2), bar->PanelText(4), bar->PanelText(6)}), QStringList({"王芳", "财务部", "会计"}));
        QCOMPARE(Drive::Messages(), QStringList());
    }

    void showsTheClickedOffice_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("boxes");  // 0, 6, 13, 15, 16
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("lock");
        QTest::addColumn<bool>("interfaceCalls");
        // With no lock row, Check1 is partially checked, the grayed state.
        QTest::newRow("no lock row, nothing optional") << 1 << QStringList({"10", "0102 工程部", "", "", ""}) << "" << int(Qt::PartiallyChecked) << false;
        // "建设银行 3105 0161" is split at its first blank. The bank box shows "建设银行" and the account
        // box "3105 0161", not the 银行账号 column's 999. The department box reads "7777 " because no
        // name follows the code.
        QTest::newRow("every column, bank of the invoicing settings")
            << 2 << QStringList({"GL01", "7777 ", "12.5", "建设银行", "3105 0161"}) << "商用物业" << int(Qt::Checked) << true;
        // Project type 5 selects no entry. A bank text with no blank is shown as stored, and the
        // account box then takes 银行账号.
        QTest::newRow("type out of range, bank without blank, ended department")
            << 3 << QStringList({"GL02", "0199 原企划部", "", "工商银行", "6222"}) << "" << int(Qt::Unchecked) << false;
    }
    void showsTheClickedOffice() {
        QFETCH(int, row);
        QFETCH(QStringList, boxes);
        QFETCH(QString, type);
        QFETCH(int, lock);
        QFETCH(bool, interfaceCalls);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // Clicking through the others first: showing writes nothing.
        for (int r : {3, 2, 1}) Drive::ClickCell(w, kGrid, r, 2);
        Drive::ClickCell(w, kGrid, row, 2);
        QCOMPARE(QStringList({Drive::Text(w, Box(0)), Drive::Text(w, Box(6)), Drive::Text(w, Box(13)), Drive::Text(w, Box(15)),
                              Drive::Text(w, Box(16))}),
                 boxes);
        QCOMPARE(Drive::Text(w, "Combo1"), type);
        QCOMPARE(int(CheckState(w, "Check1")), lock);
        QCOMPARE(CheckState(w, "Check2") == Qt::Checked, interfaceCalls);
        QVERIFY(Enabled(w, "Check1") && Enabled(w, "Check2"));
        QCOMPARE(fx.db.Count("房产信息编辑设定"), 2);
        QCOMPARE(fx.db.Value("SELECT MAX(UpdateDate) FROM 房产信息编辑设定").toString(), QStringLiteral("2024-01-02 09:00:00"));
        // Only GL01 has 接口调用 set, so three rows stay NULL when nothing is written.
        QCOMPARE(fx.db.Count("设置管理处", "接口调用 IS NULL"), 3);
    }

    void saveChecksTheBoxesInOrder_data() {
        QTest::addColumn<QList<std::pair<int, QString>>>("typed");  // box, text
        QTest::addColumn<bool>("chooseType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        using Typed = QList<std::pair<int, QString>>;
        // Each row spoils one box after a valid fill. Checks run code, name, address, head,
        // department, project type, then the bank pair, and blanks-only counts as empty.
        QTest::newRow("code") << Typed{{0, "  "}} << true << "项目代号不能为空！" << Box(0);
        QTest::newRow("name") << Typed{{1, " "}} << true << "项目名称不能为空！" << Box(1);
        QTest::newRow("address") << Typed{{2, ""}} << true << "项目地址不能为空！" << Box(2);
        QTest::newRow("head") << Typed{{3, ""}} << true << "项目负责人不能为空！" << Box(3);
        QTest::newRow("department") << Typed{{6, "  "}} << true << "对应部门不能为空！" << Box(6);
        QTest::newRow("project type") << Typed{} << false << "请选择项目类别！" << "Combo1";
        QTest::newRow("bank without account") << Typed{{15, "工商银行"}, {16, " "}} << true << "请输入银行账号！" << Box(16);
        QTest::newRow("account without bank") << Typed{{16, "6222"}} << true << "请输入开户银行名称！" << Box(15);
        // Head, name and the bank pair are spoiled and no type is chosen. The name is still the
        // one reported, so check order decides, not the order of typing.
        QTest::newRow("the first failing check wins")
            << Typed{{3, ""}, {1, ""}, {16, "6222"}} << false << "项目名称不能为空！" << Box(1);
    }
    void saveChecksTheBoxesInOrder() {
        using Typed = QList<std::pair<int, QString>>;
        QFETCH(Typed, typed);
        QFETCH(bool, chooseType);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        const std::pair<int, QString> valid[] = {{0, "N1"}, {1, "新项目"}, {2, "新路"}, {3, "丁"}, {6, "0103 客服部"}};
        for (const auto& [box, text] : valid) Drive::Type(w, Box(box), text);
        if (chooseType) Drive::Choose(w, "Combo1", "居住物业");
        for (const auto& [box, text] : typed) Drive::Type(w, Box(box), text);
        Drive::ClearMessages();
        Drive::Click(w, "Command3D20");
        QCOMPARE(Drive::Messages(), QStringList{message});
        // The warning is titled 系统提示 with the information icon, and focus moves to the failing
        // control.
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("系统提示"));
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, focus));
        // There are four rows, the ended GL03 included, so nothing was inserted. Add mode stays so
        // the user can correct.
        QCOMPARE(fx.db.Count("设置管理处"), 4);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
    }

    void noAnswerWritesNothing() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Type(w, Box(1), "改名");
        // A type has to be chosen: office 10 has none, and the save would stop at that check
        // before asking.
        Drive::Choose(w, "Combo1", "居住物业");
        Drive::ClearMessages();
        Drive::Answer(vbNo);
        Drive::Click(w, "Command3D20");
        QCOMPARE(Drive::Messages(), QStringList{"您确定要保存修改的管理项目吗？"});
        QCOMPARE(Column(fx.db, "10", "GYD_Name"), QStringLiteral("十号"));
    }

    void saveWritesTheColumnForms_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        // The amount keeps its leading number, so "12.5元" stores 12.5; letters store 0; an empty
        // box stores NULL. In boxes 1 and 4, blanks trim to "" while an empty box gives NULL.
        // Boxes 14 and 18 are stored as typed. Box 6 keeps only the code before the first blank,
        // after dropping leading blanks.
        QTest::newRow("amount with a unit") << 13 << "12.5元" << "结帐差额基数" << "12.5";
        QTest::newRow("amount in letters") << 13 << "abc" << "结帐差额基数" << "0";
        QTest::newRow("amount empty") << 13 << "" << "结帐差额基数" << kNull;
        QTest::newRow("trimmed text") << 1 << " 新名 " << "GYD_Name" << "新名";
        QTest::newRow("blanks in a trimmed box") << 4 << "  " << "GYD_tel" << "";
        QTest::newRow("empty trimmed box") << 4 << "" << "GYD_tel" << kNull;
        QTest::newRow("blanks in an untrimmed box") << 14 << "  " << "单位名称" << "  ";
        QTest::newRow("untrimmed text") << 18 << " 不动产 " << "不动产地址" << " 不动产 ";
        QTest::newRow("department code alone") << 6 << "0103" << "对应部门代号" << "0103";
        QTest::newRow("department code and name") << 6 << "0103 客服部" << "对应部门代号" << "0103";
        QTest::newRow("department with a leading blank") << 6 << " 0103 客服部" << "对应部门代号" << "0103";
    }
    void saveWritesTheColumnForms() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 3, 1);  // GL02, whose stored project type selects nothing
        const QString started = Column(fx.db, "GL02", "开始日期");
        Drive::Choose(w, "Combo1", "居住物业");
        Drive::Type(w, Box(box), text);
        Save(w);
        QCOMPARE(Drive::Messages(), QStringList({"您确定要保存修改的管理项目吗？", "管理项目保存成功！"}));
        QString value = Column(fx.db, "GL02", column);
        // The amount is compared as a number, so the stored decimal form does not matter.
        if (column == QStringLiteral("结帐差额基数") && value != kNull) value = QString::number(value.toDouble());
        QCOMPARE(value, stored);
        QCOMPARE(Column(fx.db, "GL02", "商用物业"), QStringLiteral("0"));
        // Only what the user changed is written: the dates stay as stored.
        QCOMPARE(Column(fx.db, "GL02", "开始日期"), started);
        // Every save writes czydh as 8001.
        QCOMPARE(Column(fx.db, "GL02", "czydh"), QStringLiteral("8001"));
    }

    void saveWritesTheBankPair_data() {
        QTest::addColumn<QString>("bankBox");
        QTest::addColumn<QString>("accountBox");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("account");
        // Inner blanks are removed from both boxes. The bank column stores bank, blank and
        // account, and the account column the account alone: "工商 银行" with "6222 0001" gives "工商银行
        // 62220001" and "62220001". Two empty boxes give NULL in both.
        QTest::newRow("inner blanks removed") << "工商 银行" << "6222 0001" << "工商银行 62220001" << "62220001";
        QTest::newRow("both empty") << "" << "" << kNull << kNull;
    }
    void saveWritesTheBankPair() {
        QFETCH(QString, bankBox);
        QFETCH(QString, accountBox);
        QFETCH(QString, bank);
        QFETCH(QString, account);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 3, 1);
        Drive::Choose(w, "Combo1", "居住物业");
        Drive::Type(w, Box(15), bankBox);
        Drive::Type(w, Box(16), accountBox);
        Save(w);
        QCOMPARE(Column(fx.db, "GL02", "开户银行"), bank);
        QCOMPARE(Column(fx.db, "GL02", "银行账号"), account);
    }

    // A bank text of the invoicing settings, its boxes left as shown while another box is
    // saved, stays as stored: every digit, and the account column it does not show.
    void resavingTheInvoicingBankKeepsTheAccount() {
        // Only box 6 is changed. If the shown boxes were rewritten by the bank-pair rule, they
        // would give "建设银行 31050161" and 31050161. Instead both columns keep their stored texts,
        // and 编号字 and 接口调用, which the form does not show, are left alone too.
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 2, 1);
        Drive::Type(w, Box(6), "0102");
        Save(w);
        QCOMPARE(Column(fx.db, "GL01", "开户银行"), QStringLiteral("建设银行 3105 0161"));
        QCOMPARE(Column(fx.db, "GL01", "银行账号"), QStringLiteral("999"));
        QCOMPARE(Column(fx.db, "GL01", "对应部门代号"), QStringLiteral("0102"));
        QCOMPARE(Column(fx.db, "GL01", "编号字"), QStringLiteral("FP"));
        QCOMPARE(Column(fx.db, "GL01", "接口调用"), QStringLiteral("1"));
        // The grid row takes the new department's name right after the save.
        QCOMPARE(Drive::GridRow(w, kGrid, 2).at(4), QStringLiteral("工程部"));
    }

    // After an insert the new office is the one shown, with its code locked: the next
    // save edits it and can never give it another code.
    void insertShowsTheNewOfficeAndTheNextSaveEditsIt() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // The blanks around " N1 " are trimmed, so the stored and listed code is N1.
        TypeNewOffice(w, " N1 ");
        // In add mode there is no stored office for the lock and interface switches to write to,
        // so both are disabled.
        QVERIFY(!Enabled(w, "Check1") && !Enabled(w, "Check2"));
        Save(w);
        QCOMPARE(Drive::Messages(), QStringList({"您确定要保存新增的管理项目吗？", "管理项目保存成功！"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "GL01", "GL02", "N1"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).mid(0, 6), QStringList({"4", "N1", "新项目", "新路", "客服部", "丁"}));
        // The new office is appended as row 4 with number 4 and becomes the grid's current row.
        // 公租物业 is stored as 2.
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Row(), 4);
        QCOMPARE(Column(fx.db, "N1", "商用物业"), QStringLiteral("2"));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, Box(0)), QStringLiteral("N1"));
        QCOMPARE(Drive::Text(w, Box(6)), QStringLiteral("0103 客服部"));
        QVERIFY(Drive::Get<QLineEdit>(w, Box(0))->isReadOnly());
        QVERIFY(Enabled(w, "Check1") && Enabled(w, "Check2"));
        // A new office has no lock row yet, so Check1 shows the grayed state.
        QCOMPARE(CheckState(w, "Check1"), Qt::PartiallyChecked);

        // Keys typed into the locked code box change nothing.
        Drive::Key(w, Box(0), Qt::Key_Backspace);
        QTest::keyClicks(Drive::Get<QLineEdit>(w, Box(0)), "X9");
        QCOMPARE(Drive::Text(w, Box(0)), QStringLiteral("N1"));
        Drive::Type(w, Box(1), "改名");
        Save(w);
        QCOMPARE(Drive::Messages(), QStringList({"您确定要保存修改的管理项目吗？", "管理项目保存成功！"}));
        // The count is 5, not 6: the second save updated N1 instead of inserting.
        QCOMPARE(fx.db.Count("设置管理处"), 5);
        QCOMPARE(Column(fx.db, "N1", "GYD_Name"), QStringLiteral("改名"));
        QCOMPARE(fx.db.Count("设置管理处", "GYD_DH = 'X9'"), 0);
        QCOMPARE(Drive::GridColumn(w, kGrid, 2).last(), QStringLiteral("改名"));
    }

    // An office stored whose row cannot be read back (the department names are refused
    // once the office is written): the box says it was saved and that reading it again
    // failed; the row shows the office as written, add mode ends, and the next save edits
    // the office just added, its row again as written.
    void saveWhoseReadBackFailsIsSaidAndKept() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // The refusal lives for the whole test, so the read after the edit fails as well.
        const ReadsRefused refused("职能部门new", "INSERT INTO 设置管理处");
        TypeNewOffice(w, "Z7");
        Save(w);
        QCOMPARE(Drive::Messages().size(), 2);
        QCOMPARE(Drive::Messages().at(0), QStringLiteral("您确定要保存新增的管理项目吗？"));
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().at(1), "管理项目保存成功！", "23 ", "职能部门new"),
                 qPrintable(Drive::Messages().at(1)));
        QCOMPARE(fx.db.Count("设置管理处", "GYD_DH = 'Z7'"), 1);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "GL01", "GL02", "Z7"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).mid(0, 6), QStringList({"4", "Z7", "新项目", "新路", "客服部", "丁"}));
        // The hidden key column holds the new GYD_ID even though reading the row back failed. That
        // is what lets the next save update Z7.
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->TextMatrix(4, kKeyCol),
                 fx.db.Value("SELECT GYD_ID FROM 设置管理处 WHERE GYD_DH = 'Z7'").toString());
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Row(), 4);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, Box(0)), QStringLiteral("Z7"));
        QVERIFY(Drive::Get<QLineEdit>(w, Box(0))->isReadOnly());
        QVERIFY(Enabled(w, "Check1") && Enabled(w, "Check2"));
        QCOMPARE(CheckState(w, "Check1"), Qt::PartiallyChecked);

        Drive::Type(w, Box(1), "改名");
        Save(w);
        QCOMPARE(Drive::Messages().size(), 2);
        QCOMPARE(Drive::Messages().at(0), QStringLiteral("您确定要保存修改的管理项目吗？"));
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().at(1), "管理项目保存成功！", "23 ", "职能部门new"),
                 qPrintable(Drive::Messages().at(1)));
        QCOMPARE(fx.db.Count("设置管理处"), 5);
        QCOMPARE(Column(fx.db, "Z7", "GYD_Name"), QStringLiteral("改名"));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).mid(0, 6), QStringList({"4", "Z7", "改名", "新路", "客服部", "丁"}));
        // A header and four offices: the edit rewrote row 4 and added no row.
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Rows(), 5);
    }

    void insertRefusesTheCodeOfAnEndedOffice() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        TypeNewOffice(w, "GL03");
        Save(w);
        // The ended GL03 is not listed, but its code still counts as taken. The refusal comes
        // after the question.
        QCOMPARE(Drive::Messages(), QStringList({"您确定要保存新增的管理项目吗？", "项目代号重复，请重新填写！"}));
        QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(w, Box(0)));
        QCOMPARE(fx.db.Count("设置管理处", "GYD_DH = 'GL03'"), 1);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
        // Add mode stays and the grid keeps its three offices.
        QCOMPARE(Drive::GridColumn(w, kGrid, 1).size(), 3);
    }

    // An empty table: nothing to show or delete, and the first office can be added.
    void anEmptyTableTakesItsFirstOffice() {
        ScreenFixture fx;
        // 0103 is added only when the base data lacks it, because TypeNewOffice types "0103 客服部".
        if (fx.db.Count("职能部门new", "职能部门编号 = '0103'") == 0)
            fx.db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0103', '客服部')");
        QWidget* w = Drive::Open(kScreen);
        // One row means the header alone.
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Rows(), 1);
        QVERIFY(!Enabled(w, "Check1") && !Enabled(w, "Check2"));
        QCOMPARE(CheckState(w, "Check1"), Qt::PartiallyChecked);
        Drive::Click(w, "Command3D22");
        Drive::Click(w, "Command3D20");
        // With no office shown, delete and save do nothing and say nothing.
        QCOMPARE(Drive::Messages(), QStringList());
        TypeNewOffice(w, "N1");
        Save(w);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList{"N1"});
        QCOMPARE(fx.db.Count("设置管理处"), 1);
    }

    void deleteRefusedInAddMode() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        Drive::Click(w, "Command3D22");
        // Delete is refused in add mode with a message and removes nothing.
        QCOMPARE(Drive::Messages(), QStringList{"新增状态时不能删除！"});
        QCOMPARE(fx.db.Count("设置管理处"), 4);
    }

    void deleteRemovesTheOfficeAndItsLockRow() {
        ScreenFixture fx;
        Fixture(fx.db);
        // This 授权小区 row must survive: the delete removes the office and its 房产信息编辑设定 row only.
        fx.db.Exec("INSERT INTO 授权小区 (工号, 管理处代号) VALUES ('1001', 'GL01')");
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 2, 1);
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3D22");
        QCOMPARE(Drive::Messages(), QStringList({"您确定要删除【GL01 一号】管理项目吗？", "管理项目删除成功！"}));
        QCOMPARE(fx.db.Count("设置管理处", "GYD_DH = 'GL01'"), 0);
        QCOMPARE(fx.db.Count("房产信息编辑设定", "管理处 = 'GL01'"), 0);
        QCOMPARE(fx.db.Count("房产信息编辑设定", "管理处 = 'GL02'"), 1);
        QCOMPARE(fx.db.Count("授权小区"), 1);
        // Numbers are renumbered after the delete.
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "GL02"}));
        QCOMPARE(Drive::Text(w, Box(0)), QString());
        // No office is shown after the delete, so the boxes are empty and both switches are
        // disabled.
        QVERIFY(!Enabled(w, "Check1") && !Enabled(w, "Check2"));
    }

    // An office deleted behind the screen's back leaves the list and is said to be gone.
    void deleteOfOfficeGoneMeanwhile() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 2, 1);
        // The office is deleted straight in the table after the screen showed it.
        fx.db.Exec("DELETE FROM 设置管理处 WHERE GYD_DH = 'GL01'");
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3D22");
        QCOMPARE(Drive::Messages(), QStringList({"您确定要删除【GL01 一号】管理项目吗？", "该管理项目已不存在！"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "GL02"}));
    }

    // The blank row left by deleting the last office is no office; a new one takes it.
    void deletingTheLastOfficeLeavesABlankRow() {
        ScreenFixture fx;
        if (fx.db.Count("职能部门new", "职能部门编号 = '0103'") == 0)
            fx.db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0103', '客服部')");
        fx.db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A1', '唯一')");
        QWidget* w = Drive::Open(kScreen);
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3D22");
        QCOMPARE(fx.db.Count("设置管理处"), 0);
        // Deleting the only office leaves the header and one row of 12 empty cells.
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Rows(), 2);
        QCOMPARE(Drive::GridRow(w, kGrid, 1), QStringList(12, QString()));
        Drive::ClickCell(w, kGrid, 1, 1);
        Drive::ClearMessages();
        // Clicking that blank row shows no office, so delete and save do nothing.
        Drive::Click(w, "Command3D22");
        Drive::Click(w, "Command3D20");
        QCOMPARE(Drive::Messages(), QStringList());
        QVERIFY(!Enabled(w, "Check1"));
        TypeNewOffice(w, "N1");
        Save(w);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList{"N1"});
        // The new office takes the blank row rather than adding a second one, so there is a single
        // row numbered 1.
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList{"1"});
    }

    // 取消 of a new office drops what was typed and shows the office the grid marks,
    // read again as stored now (another renamed it meanwhile).
    void cancelShowsTheMarkedOfficeAsStored() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Text(w, Box(1)), QString());
        // Add mode empties the boxes, sets Combo1 to no entry and unlocks the code box.
        QCOMPARE(Drive::Get<QComboBox>(w, "Combo1")->currentIndex(), -1);
        QVERIFY(!Drive::Get<QLineEdit>(w, Box(0))->isReadOnly());
        Drive::Type(w, Box(1), "半途");
        // The office is renamed in the table while the screen is in add mode.
        fx.db.Script(QStringLiteral("UPDATE 设置管理处 SET GYD_Name = '十号改' WHERE GYD_DH = '10';\n"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, Box(0)), QStringLiteral("10"));
        // Cancel reads office 10 again from the table, so the box shows the new name, not the one
        // shown before add mode.
        QCOMPARE(Drive::Text(w, Box(1)), QStringLiteral("十号改"));
        QVERIFY(Drive::Get<QLineEdit>(w, Box(0))->isReadOnly());
        QVERIFY(Enabled(w, "Check1") && Enabled(w, "Check2"));
    }

    // The lock box: a click on the grayed box ticks it and inserts the office's row;
    // later clicks toggle that row.
    void lockBoxWrites_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("states");  // 锁定 after each click
        // Without a row, the first click inserts one with 锁定 1 and later clicks toggle it.
        // Existing rows start at their stored state.
        QTest::newRow("no row yet") << 1 << QList<int>{1, 0, 1};
        QTest::newRow("locked") << 2 << QList<int>{0, 1};
        QTest::newRow("clear") << 3 << QList<int>{1};
    }
    void lockBoxWrites() {
        QFETCH(int, row);
        QFETCH(QList<int>, states);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, row, 1);
        const QString code = Drive::Text(w, Box(0));
        for (int state : states) {
            Drive::Click(w, "Check1");
            QCOMPARE(int(CheckState(w, "Check1")), state ? int(Qt::Checked) : int(Qt::Unchecked));
            // Each click leaves exactly one row for the office.
            QCOMPARE(fx.db.Count("房产信息编辑设定", "管理处 = ?", {code}), 1);
            QCOMPARE(fx.db.Value("SELECT 锁定 FROM 房产信息编辑设定 WHERE 管理处 = ?", {code}).toInt(), state);
        }
        // Every write sets CzyDH to 8001.
        QCOMPARE(fx.db.Value("SELECT CzyDH FROM 房产信息编辑设定 WHERE 管理处 = ?", {code}).toString(), QStringLiteral("8001"));
        // 设置人 is written only when the row is inserted: existing rows keep the fixture's value.
        const QString creator = row == 1 ? QStringLiteral("管理员") : QStringLiteral("张三");
        QCOMPARE(fx.db.Value("SELECT 设置人 FROM 房产信息编辑设定 WHERE 管理处 = ?", {code}).toString(), creator);
        QCOMPARE(fx.db.Count("房产信息编辑设定"), row == 1 ? 3 : 2);
        // Shown again, the box reads the stored state.
        Drive::ClickCell(w, kGrid, row == 1 ? 2 : 1, 1);
        Drive::ClickCell(w, kGrid, row, 1);
        QCOMPARE(int(CheckState(w, "Check1")), states.last() ? int(Qt::Checked) : int(Qt::Unchecked));
    }

    void interfaceBoxWritesTheShownOffice() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Check2");
        // Check2 writes 接口调用 at once for the office shown: office 10 goes from NULL to 1.
        QCOMPARE(Column(fx.db, "10", "接口调用"), QStringLiteral("1"));
        Drive::ClickCell(w, kGrid, 2, 1);
        Drive::Click(w, "Check2");
        QCOMPARE(Column(fx.db, "GL01", "接口调用"), QStringLiteral("0"));
        // GL02 was never shown, so its NULL stays.
        QCOMPARE(Column(fx.db, "GL02", "接口调用"), kNull);
        Drive::ClickCell(w, kGrid, 1, 1);
        // Showing office 10 again reads the stored 1 as checked.
        QCOMPARE(CheckState(w, "Check2"), Qt::Checked);
        QCOMPARE(Drive::Messages(), QStringList());
    }

    void departmentPicker() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(w, "TreeView1");
        // Node keys are "$" followed by the code. 0103 sits under 01 through its open superior
        // row, and the ended 0199 has no node.
        QCOMPARE(Drive::TreeShape(w, "TreeView1"), QStringList({"$01", "  $0102", "  $0103"}));
        Drive::Click(w, "Command5");
        QVERIFY(tree->isVisible());
        // Opening selects the node of the department code in box 6, which is 0102 for office 10.
        QCOMPARE(TreeView::Key(tree->SelectedItem()), QStringLiteral("$0102"));
        // While the tree is open, these buttons are disabled and only Command2 stays enabled.
        for (const char* button : {"Command1", "Command3D20", "Command3D22", "Command3D8"}) QVERIFY(!Enabled(w, button));
        QVERIFY(Enabled(w, "Command2"));
        // A double-click on a node writes "code name" into box 6, hides the tree and enables the
        // buttons again.
        Drive::DblClickNode(w, "TreeView1", "$0103");
        QVERIFY(!tree->isVisible());
        QCOMPARE(Drive::Text(w, Box(6)), QStringLiteral("0103 客服部"));
        for (const char* button : {"Command1", "Command3D20", "Command3D22", "Command3D8"}) QVERIFY(Enabled(w, button));

        // A box that names no node opens the tree with nothing selected; a double-click
        // then only hides it.
        Drive::Type(w, Box(6), "0103");
        Drive::Click(w, "Command5");
        QVERIFY(tree->selectedItems().isEmpty());
        // The double-click lands in the empty corner of the viewport, on no node, so box 6 keeps
        // "0103".
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->viewport()->width() - 5, tree->viewport()->height() - 5));
        QVERIFY(!tree->isVisible());
        QCOMPARE(Drive::Text(w, Box(6)), QStringLiteral("0103"));
        // The picker button hides an open tree again.
        Drive::Click(w, "Command5");
        // Command5 toggles: a second click hides the tree it opened and enables the buttons again.
        Drive::Click(w, "Command5");
        QVERIFY(!tree->isVisible());
        QVERIFY(Enabled(w, "Command3D20"));
    }

    void exportHandsTheListToTheSpreadsheetScreen() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command3D8");
        auto* excel = Screens::Get<frmToExcel>("frmToExcel");
        QVERIFY(excel);
        // The export screen gets the list's own FlexGrid object, not a copy.
        QCOMPARE(excel->Grid.data(), Drive::Get<FlexGrid>(w, kGrid));
    }

    // Each column of the list is as wide as its widest text in the screen's font plus 90
    // twips, or keeps its first width; the widest text is the widest on screen, not the
    // one of most characters, wherever it stands among many rows.
    void listColumnsFitTheirWidestTexts() {
        ScreenFixture fx;
        QWidget* w = Drive::Open(kScreen);
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        QList<int> first;
        // These widths come from an empty table, so they are the columns' starting widths.
        for (int c = 0; c < kKeyCol; ++c) first << grid->ColWidth(c);
        Drive::CloseAll();

        fx.db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司')");
        fx.db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('02', '物业管理事业部华南区域客户服务中心')");
        // In the names column, 24 copies of "i" have more characters than 17 copies of "W" but are
        // meant to be narrower. The longest department, address, head and telephone sit on
        // different rows, so each column's widest text is at a different place.
        const QStringList names = {"甲", "iiiiiiiiiiiiiiiiiiiiiiii", "乙", "WWWWWWWWWWWWWWWWW", "丙", "丁", "管理处名称很长的项目",
                                   "戊", "己", "庚", "辛", "壬", "癸", "子"};
        for (int i = 0; i < names.size(); ++i) {
            const QString tel = i == 5 ? QStringLiteral("0755-86000000转8001") : QStringLiteral("110");
            fx.db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 办公地址, 对应部门代号, GYD_fzrName, GYD_tel, GYD_wxtel, 传真,"
                       " 联系电话1, 联系电话2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {QStringLiteral("L%1").arg(i + 1, 2, 10, QLatin1Char('0')), names[i],
                        i == 9 ? QStringLiteral("深圳市南山区科技园南区高新南七道") : QStringLiteral("一路"), i == 3 ? "02" : "01",
                        i == 11 ? QStringLiteral("Christopher Montgomery") : QStringLiteral("甲"), tel, tel, tel, tel, tel});
        }
        w = Drive::Open(kScreen);
        grid = Drive::Get<FlexGrid>(w, kGrid);
        QCOMPARE(grid->Rows(), 1 + int(names.size()));
        const QFontMetrics fm(w->font());
        for (int c = 0; c < kKeyCol; ++c) {
            int widest = 0;
            for (int r = 1; r < grid->Rows(); ++r) widest = qMax(widest, fm.horizontalAdvance(grid->TextMatrix(r, c)));
            // Expected width is the larger of the starting width and the widest text in twips plus
            // 90. The tolerance is under one pixel of twips, to allow for rounding.
            const int expected = qMax(first[c], PxToTwips(widest) + 90);
            QVERIFY2(qAbs(grid->ColWidth(c) - expected) < kTwipsPerPixel,
                     qPrintable(QStringLiteral("column %1: %2 twips, expected %3").arg(c).arg(grid->ColWidth(c)).arg(expected)));
        }
        QVERIFY(grid->ColWidth(2) > first[2]);
        QCOMPARE(grid->ColWidth(kKeyCol), 0);
    }

    // Column widths grow to a longer text and never shrink; the key column stays hidden.
    void listColumnsOnlyGrow() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        Drive::Choose(w, "Combo1", "居住物业");
        const int before = grid->ColWidth(2);
        // Forty copies of one character make the name column grow on the first save.
        Drive::Type(w, Box(1), QString(40, QChar(0x540d)));
        Save(w);
        const int wide = grid->ColWidth(2);
        QVERIFY(wide > before);
        Drive::Type(w, Box(1), "短");
        Save(w);
        // Saving a short name afterwards leaves the width unchanged: columns never shrink.
        QCOMPARE(grid->ColWidth(2), wide);
        QCOMPARE(grid->ColWidth(kKeyCol), 0);
    }
};

QTEST_MAIN(TestOffice)
#include "tst_office.moc"
