// Sign-off flows on the screen frm签报流程设置: listing per type, add, edit,
// terminate and delete of a flow's header.
#include "Driver.h"
#include "OtherAdmin.h"
#include "SecondConsole.h"

#include "db/StoredDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {
const QString kScreen = QStringLiteral("frm签报流程设置");
const QString kRelief = QStringLiteral("减免签报");
const QString kCharge = QStringLiteral("收费标准调整签报");
const QString kRename = QStringLiteral("更名签报");

// Categories 01 and 02 live, 09 ended. Relief flows A1 (two nodes) and B2 (of the ended
// category) are live, Z9 has ended; the charge type has C1; renaming has only an ended flow.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '公司本部');\n"
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('02', '管理处');\n"
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称, 终止日期) VALUES ('09', '撤销类别', '2019-12-31');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('B2', '乙 流程', '减免签报', '09', '2022-05-01');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('A1', '甲流程', '减免签报', '01', '2023-01-02');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES ('Z9', '旧流程', '减免签报', '01', '2020-01-01', '2021-01-01');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('C1', '丙流程', '收费标准调整签报', '02', '2023-02-01');\n"
        "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES ('R1', '更名', '更名签报', '01', '2020-01-01', '2020-06-01');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('A1', 'D1', 'P1', 1, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('A1', 'D1', 'P2', 2, '减免签报');\n"
        "INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('B2', 'D1', 'P1', 1, '减免签报');\n"));
}

// A date picked in a date box with the keyboard: year, month and day typed in turn.
void PickDate(QWidget* root, const QString& name, const QDate& date) {
    auto* d = Drive::Get<QDateEdit>(root, name);
    if (!d) return;
    d->setFocus(Qt::TabFocusReason);  // as when tabbed into: the year is selected
    QTest::keyClicks(d, date.toString(QStringLiteral("yyyyMMdd")));
    QTest::keyClick(d, Qt::Key_Tab);
    QCOMPARE(d->date(), date);
}

QString Stored(const TestDb& db, const QString& column, const QString& code) {
    return db.Value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 签报流程 WHERE 流程代号 = ?"), {code}).toString();
}

bool Enabled(QWidget* root, const QString& name) { return Drive::Get<QWidget>(root, name)->isEnabled(); }
}

class TestSignOff : public QObject {
    Q_OBJECT
private slots:
    // Before a type is chosen nothing can be added, saved, ended or deleted.
    void opensWithNothingChosen() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(Drive::Items(w, "Combo1"), (QStringList{kRelief, kCharge, kRename}));
        QCOMPARE(Drive::Text(w, "Combo1"), QString());
        QCOMPARE(Drive::Items(w, "Combo2"), (QStringList{"01 公司本部", "02 管理处"}));
        for (const char* name : {"Command6", "Command7", "Command8", "Command9", "Frame2"}) QVERIFY2(!Enabled(w, name), name);
        QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList());
    }

    // Live flows of the chosen type, by code, with their category text; a type without
    // live flows opens add mode at once.
    void choosingType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("codeNames");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("command7");
        QTest::newRow("relief") << kRelief << QStringList{"A1 甲流程", "B2 乙 流程"} << QStringList{"01 公司本部", ""} << "新增";
        QTest::newRow("charge") << kCharge << QStringList{"C1 丙流程"} << QStringList{"02 管理处"} << "新增";
        QTest::newRow("only ended flows") << kRename << QStringList{} << QStringList{} << "取消";
    }
    void choosingType() {
        QFETCH(QString, type);
        QFETCH(QStringList, codeNames);
        QFETCH(QStringList, categories);
        QFETCH(QString, command7);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", type);
        QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), codeNames);
        QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), categories);
        QCOMPARE(Drive::Text(w, "Command7"), command7);
        const bool adding = codeNames.isEmpty();
        QCOMPARE(Enabled(w, "Command6"), adding);
        QCOMPARE(Enabled(w, "Frame3"), adding);
        QVERIFY(!Enabled(w, "Frame2"));
        QVERIFY(!Enabled(w, "Command8"));
        if (adding) QVERIFY(!Drive::Get<QLineEdit>(w, "Text1")->isReadOnly());
    }

    // Clicking a flow shows its header and nodes; the code cannot be edited.
    void clickingFlow() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        QCOMPARE(Drive::Text(w, "Text1"), QString("B2"));
        QCOMPARE(Drive::Text(w, "Text2"), QString("乙 流程"));
        QCOMPARE(Drive::Get<QDateEdit>(w, "DTPicker1")->date(), QDate(2022, 5, 1));
        QVERIFY(Drive::Get<QLineEdit>(w, "Text1")->isReadOnly());
        for (const char* name : {"Command6", "Command8", "Command9", "Frame2", "Frame3"}) QVERIFY2(Enabled(w, name), name);
        QCOMPARE(Drive::Items(w, "List2").size(), 1);
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        QCOMPARE(Drive::Text(w, "Combo2"), QString("01 公司本部"));
        QCOMPARE(Drive::Items(w, "List2").size(), 2);
        // "新增" then "取消" brings the current flow back.
        Drive::Click(w, "Command7");
        QCOMPARE(Drive::Text(w, "Text1"), QString());
        QVERIFY(!Enabled(w, "Frame2"));
        Drive::Click(w, "Command7");
        QCOMPARE(Drive::Text(w, "Text1"), QString("A1"));
        QCOMPARE(Drive::Text(w, "Command7"), QString("新增"));
    }

    // Adding a flow: the code must be new over all flows (ended ones and those of other
    // types too) and hold no blank; name and category are required.
    void addingFlow_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::newRow("new code") << "A2" << "新流程" << "02 管理处" << "";
        QTest::newRow("name with blanks") << "A3" << "新 流 程" << "01 公司本部" << "";
        QTest::newRow("code quote") << "O'1" << "引号" << "01 公司本部" << "";
        QTest::newRow("code of a live flow") << "A1" << "重复" << "01 公司本部" << "流程代号已经被使用，请输入其他的代号！";
        QTest::newRow("code of an ended flow") << "Z9" << "重复" << "01 公司本部" << "流程代号已经被使用，请输入其他的代号！";
        QTest::newRow("code of another type") << "C1" << "重复" << "01 公司本部" << "流程代号已经被使用，请输入其他的代号！";
        QTest::newRow("code with a blank") << "A 4" << "带空格" << "01 公司本部" << "流程代号不能包含空格";
        QTest::newRow("code of blanks") << "  " << "空白" << "01 公司本部" << "流程代号不能包含空格";
        QTest::newRow("no code") << "" << "无代号" << "01 公司本部" << "请输入流程代号";
        QTest::newRow("no name") << "A5" << "" << "01 公司本部" << "请输入流程名称";
        QTest::newRow("no category") << "A6" << "无类别" << "" << "请选择部门类别";
    }
    void addingFlow() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::Click(w, "Command7");
        Drive::Type(w, "Text1", code);
        Drive::Type(w, "Text2", name);
        if (!category.isEmpty()) Drive::Choose(w, "Combo2", category);
        PickDate(w, "DTPicker1", QDate(2024, 3, 5));
        const int before = fx.db.Count("签报流程");
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        if (!message.isEmpty()) {
            QCOMPARE(fx.db.Count("签报流程"), before);
            QCOMPARE(Drive::Text(w, "Command7"), QString("取消"));
            QCOMPARE(Drive::Text(w, "Text1"), code);
            QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1).size(), 2);
            return;
        }
        // Stored with the type, the category's code and the picked date as a date.
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = ? AND 签报类别 = ? AND 部门类别 = ? AND 设置日期 = ? AND 终止日期 IS NULL",
                             {code, kRelief, category.section(' ', 0, 0), "2024-03-05"}),
                 1);
        QCOMPARE(Stored(fx.db, "流程名称", code), name);
        // Appended as the current last row, not sorted in; its nodes wait for a click.
        const QStringList row = Drive::GridRow(w, "MSFlexGrid1", 3);
        QCOMPARE(row.mid(0, 5), (QStringList{"3", code + " " + name, category, "2024-03-05", ""}));
        QCOMPARE(row[5], Stored(fx.db, "ID", code));
        QCOMPARE(Drive::Text(w, "Command7"), QString("新增"));
        QVERIFY(Drive::Get<QLineEdit>(w, "Text1")->isReadOnly());
        QVERIFY(!Enabled(w, "Frame2"));
        QVERIFY(!Enabled(w, "Combo2"));
        QVERIFY(Enabled(w, "Command8"));
        // The row reads back whole.
        Drive::ClickCell(w, "MSFlexGrid1", 3, 1);
        QCOMPARE(Drive::Text(w, "Text1"), code);
        QCOMPARE(Drive::Text(w, "Text2"), name);
    }

    // The category picked, then ended, deleted or renamed by another console before "确定":
    // a category no longer in use writes nothing, one box says so and the list offers the
    // categories as stored now, the rest of the new flow kept; a renamed one is stored.
    void addingUnderACategoryChangedMeanwhile_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("stored");
        QTest::newRow("ended") << "UPDATE 职能部门类别 SET 终止日期 = '2024-01-01' WHERE 部门类别代号 = '02'" << false;
        QTest::newRow("deleted") << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '02'" << false;
        QTest::newRow("renamed") << "UPDATE 职能部门类别 SET 部门类别名称 = '物业管理处' WHERE 部门类别代号 = '02'" << true;
    }
    void addingUnderACategoryChangedMeanwhile() {
        QFETCH(QString, other);
        QFETCH(bool, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::Click(w, "Command7");
        Drive::Type(w, "Text1", "N1");
        Drive::Type(w, "Text2", "新流程");
        Drive::Choose(w, "Combo2", "02 管理处");
        PickDate(w, "DTPicker1", QDate(2024, 3, 5));
        OtherAdmin(fx.db).Exec(other);
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = 'N1' AND 部门类别 = '02'"), stored ? 1 : 0);
        if (stored) {
            QVERIFY(Drive::Messages().isEmpty());
            return;
        }
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("所选部门类别已不存在或已终止，请重新选择部门类别！")});
        QCOMPARE(Drive::Get<QComboBox>(w, "Combo2")->findText("02 管理处"), -1);
        QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("N1"));
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("新流程"));
        QCOMPARE(Drive::Text(w, "Command7"), QString("取消"));
    }

    // An edit writes the name and the set-up date only; it needs no category, so a flow
    // of an ended category can be edited.
    void editingFlow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("category");
        QTest::newRow("live category, another one picked") << 1 << "A1" << "02 管理处";
        QTest::newRow("ended category") << 2 << "B2" << "";
    }
    void editingFlow() {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QString, category);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", row, 1);
        if (!category.isEmpty()) Drive::Choose(w, "Combo2", category);
        else QCOMPARE(Drive::Text(w, "Combo2"), QString());
        const QString storedCategory = Stored(fx.db, "部门类别", code);
        Drive::Type(w, "Text2", "改名 后");
        PickDate(w, "DTPicker1", QDate(2024, 12, 31));
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db, "流程名称", code), QString("改名 后"));
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = ? AND 设置日期 = ?", {code, "2024-12-31"}), 1);
        QCOMPARE(Stored(fx.db, "部门类别", code), storedCategory);
        QCOMPARE(Stored(fx.db, "签报类别", code), kRelief);
        QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", row).mid(1, 3).join('|'),
                 code + " 改名 后|" + Drive::GridRow(w, "MSFlexGrid1", row)[2] + "|2024-12-31");
        QVERIFY(Enabled(w, "Frame2"));
    }

    // A flow whose set-up date another program stored in a form of its own, or left
    // empty, shows that date, or no date, never the date of the flow shown before; a save
    // of its name leaves the stored date as it is.
    void aSetUpDateStoredInAnyForm_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("shown");  // none: the box shows its blank
        QTest::newRow("a program's Now on a Chinese desktop") << "2020/1/15 10:20:30" << QDate(2020, 1, 15);
        QTest::newRow("unpadded, with a time") << "2020-1-15 10:20:30" << QDate(2020, 1, 15);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("not a date") << "明天" << QDate();
    }
    void aSetUpDateStoredInAnyForm() {
        QFETCH(QString, stored);
        QFETCH(QDate, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("UPDATE 签报流程 SET 设置日期 = ? WHERE 流程代号 = 'B2'", {stored});
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        auto* box = Drive::Get<QDateEdit>(w, "DTPicker1");
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        QCOMPARE(box->date(), QDate(2023, 1, 2));
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        QCOMPARE(Drive::Text(w, "Text1"), QString("B2"));
        if (shown.isValid()) {
            QCOMPARE(box->date(), shown);
        } else {
            QCOMPARE(box->date(), box->minimumDate());
            QCOMPARE(box->text().trimmed(), QString());
        }
        QVERIFY(!Drive::Typed(w));
        Drive::Type(w, "Text2", "乙 改名");
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db, "流程名称", "B2"), QString("乙 改名"));
        QCOMPARE(Stored(fx.db, "设置日期", "B2"), stored);
        QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2)[3], shown.isValid() ? shown.toString("yyyy-MM-dd") : QString());
    }

    // A flow stored without a date: tabbing into the blank box offers today to start
    // from, which is still no date (nothing typed, the blank back once left); a date typed
    // there is the user's and is saved.
    void aBlankSetUpDateTakesATypedDate() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("UPDATE 签报流程 SET 设置日期 = '' WHERE 流程代号 = 'B2'");
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        auto* box = Drive::Get<QDateEdit>(w, "DTPicker1");
        QCOMPARE(box->date(), box->minimumDate());
        box->setFocus(Qt::TabFocusReason);
        QCOMPARE(box->date(), QDate::currentDate());
        QVERIFY(!Drive::Typed(w));
        Drive::Get<QLineEdit>(w, "Text2")->setFocus(Qt::TabFocusReason);
        QCOMPARE(box->date(), box->minimumDate());
        QVERIFY(!Drive::Typed(w));
        PickDate(w, "DTPicker1", QDate(2024, 3, 5));
        QVERIFY(Drive::Typed(w));
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Sql::StoredDate(Stored(fx.db, "设置日期", "B2")), QDate(2024, 3, 5));
        QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2)[3], QString("2024-03-05"));
        QVERIFY(!Drive::Typed(w));
    }

    // Another program stores the flow's set-up date, in a form of its own, while the
    // window shows it; the user picks another date and saves: refused, the other's date
    // kept, whatever form either is stored in.
    void aSetUpDateAnotherStoredMeanwhileIsKept_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("other");
        QTest::newRow("ISO, another's slash date") << "2022-05-01" << "2020/1/15";
        QTest::newRow("slash, another's unpadded date with a time") << "2020/1/15 10:20:30" << "2021-3-4 8:00:00";
    }
    void aSetUpDateAnotherStoredMeanwhileIsKept() {
        QFETCH(QString, stored);
        QFETCH(QString, other);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("UPDATE 签报流程 SET 设置日期 = ? WHERE 流程代号 = 'B2'", {stored});
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        OtherAdmin(fx.db).Exec("UPDATE 签报流程 SET 设置日期 = ? WHERE 流程代号 = 'B2'", {other});
        PickDate(w, "DTPicker1", QDate(2024, 12, 31));
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Stored(fx.db, "设置日期", "B2"), other);
        QCOMPARE(Drive::Get<QDateEdit>(w, "DTPicker1")->date(), QDate(2024, 12, 31));
    }

    // Ending a flow on a picked date keeps it in the grid until the type is chosen again;
    // its nodes stay.
    void terminatingFlow() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        PickDate(w, "DTPicker2", QDate(2024, 7, 8));
        Drive::Answer(vbNo);
        Drive::Click(w, "Command8");
        QCOMPARE(Drive::LastMessage(), QString("确认要终止 “A1 甲流程” 的审批路径，终止日期为2024-07-08？"));
        QVERIFY(fx.db.Value("SELECT 终止日期 FROM 签报流程 WHERE 流程代号 = 'A1'").isNull());
        Drive::Answer(vbYes);
        Drive::Click(w, "Command8");
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = 'A1' AND 终止日期 = ?", {"2024-07-08"}), 1);
        QCOMPARE(fx.db.Count("签报流程", "终止日期 >= ? AND 终止日期 < ?", {"2024-07-01", "2024-08-01"}), 1);
        QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1)[4], QString("2024-07-08"));
        QCOMPARE(Drive::Text(w, "Text1"), QString());
        for (const char* name : {"Command6", "Command8", "Command9", "Frame2", "Frame3"}) QVERIFY2(!Enabled(w, name), name);
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = 'A1'"), 2);
        Drive::Choose(w, "Combo1", kRelief);
        QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"B2 乙 流程"});
    }

    // Deleting removes the flow with its nodes; the grid renumbers, or opens add mode
    // when it held the last flow.
    void deletingFlow_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("one of two") << kRelief << 1 << "A1" << QStringList{"1|B2 乙 流程"};
        QTest::newRow("the only one") << kCharge << 1 << "C1" << QStringList{};
    }
    void deletingFlow() {
        QFETCH(QString, type);
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QStringList, left);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", type);
        Drive::ClickCell(w, "MSFlexGrid1", row, 1);
        const QString name = Drive::Text(w, "Text2");
        Drive::Answer(vbYes);
        Drive::Click(w, "Command9");
        QCOMPARE(Drive::LastMessage(), "确认要删除 “" + code + " " + name + "” 的审批路径？");
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = ?", {code}), 0);
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = ?", {code}), 0);
        QCOMPARE(fx.db.Count("签报流程设置"), code == "A1" ? 1 : 3);
        QStringList shown;
        const QStringList numbers = Drive::GridColumn(w, "MSFlexGrid1", 0), texts = Drive::GridColumn(w, "MSFlexGrid1", 1);
        for (int i = 0; i < numbers.size(); ++i) shown << numbers[i] + "|" + texts[i];
        QCOMPARE(shown, left);
        QCOMPARE(Drive::Text(w, "Command7"), QString(left.isEmpty() ? "取消" : "新增"));
        QCOMPARE(Enabled(w, "Command6"), left.isEmpty());
        QVERIFY(!Enabled(w, "Command9"));
    }

    // Two consoles on one database show A1 and both delete it, one after the other and at
    // once (this one's delete held inside its transaction until the other's waits for it):
    // A1 and its nodes go once, and the other console is told that the flow no longer
    // exists and reads the flows again. One after the other, another program has stored a
    // new flow A1 with a node in between: the other console's delete leaves it and its node.
    void twoConsolesDeleteOneFlow_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("one after the other, A1 stored anew in between") << false;
        QTest::newRow("at once") << true;
    }
    void twoConsolesDeleteOneFlow() {
        QFETCH(bool, atOnce);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        SecondConsole other(fx.db, "secondConsole", QStringLiteral("delete"));
        QVERIFY2(other.WaitFor("ready"), qPrintable(other.Report()));
        Drive::ClearMessages();
        {
            std::optional<SecondConsole::AtOnce> held;
            if (atOnce) held.emplace(other, QStringLiteral("DELETE FROM 签报流程设置"));
            Drive::Answer(vbYes);
            Drive::Click(w, "Command9");
            if (held) QVERIFY2(held->Held(), qPrintable(held->Problem()));
        }
        QCOMPARE(Drive::Messages().size(), 1);  // the question only
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = 'A1'"), 0);
        if (!atOnce) {
            OtherAdmin(fx.db).Script(
                "INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期) VALUES ('A1', '新流程', '减免签报', '01', '2024-01-01');"
                " INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('A1', 'D1', 'P3', 1, '减免签报')");
            other.Tell("go");
        }
        QVERIFY2(other.Finish(), qPrintable(other.Report()));
        QCOMPARE(other.Said("said"), QStringList{"该流程已不存在"});
        QCOMPARE(other.Said("shows"), QStringList{atOnce ? "B2 乙 流程" : "A1 新流程,B2 乙 流程"});
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = 'A1'"), atOnce ? 0 : 1);
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = 'A1'"), atOnce ? 0 : 1);
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = 'B2'"), 1);
    }
    // The other console of twoConsolesDeleteOneFlow: A1 shown, deleted when told.
    void secondConsole() {
        SecondConsole::Child child;
        if (!child.Running()) QSKIP("the second console of twoConsolesDeleteOneFlow");
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("A1"));
        child.Say("ready");
        QCOMPARE(child.Hear(), QStringLiteral("go"));
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command9");
        child.Say("said " + Drive::LastMessage());
        child.Say("shows " + Drive::GridColumn(w, "MSFlexGrid1", 1).join(QLatin1Char(',')));
    }

    // A delete that fails part-way leaves the flow and all its nodes, and the grid row.
    void failingDeleteKeepsFlow() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER keep_nodes BEFORE DELETE ON 签报流程设置 BEGIN SELECT RAISE(ABORT, 'nodes are locked'); END");
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo1", kRelief);
        Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
        Drive::Answer(vbYes);
        Drive::Click(w, "Command9");
        QVERIFY(Drive::LastMessage().startsWith(kRefusedLine + "错误号："));
        QVERIFY(Drive::LastMessage().contains("nodes are locked"));
        QCOMPARE(fx.db.Count("签报流程", "流程代号 = 'A1'"), 1);
        QCOMPARE(fx.db.Count("签报流程设置", "流程代号 = 'A1'"), 2);
        QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"A1 甲流程", "B2 乙 流程"}));
        QCOMPARE(Drive::Text(w, "Text1"), QString("A1"));
    }
};

QTEST_MAIN(TestSignOff)
#include "tst_signoff.moc"
