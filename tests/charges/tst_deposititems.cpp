// The deposit-item screen as the administrator uses it: the list with its blank last
// row and the proposed code, the row selection in its two modes, the five orders, the
// subject pickers, and saving and deleting that reach the selected deposit item only.
#include "ChargeItemScreens.h"
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/StatusBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
using namespace ChargeItemScreens;
const QString kScreen = QStringLiteral("frm押金项目设置");
const QString kGrid = QStringLiteral("Grid1");

// Subjects 2241 > 224102 and 2221; deposit items 9 (every column, rate 5) and 10
// (rate null, unknown subjects, another bill type); the ordinary item 50.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('2241', '其他应付款', NULL);\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('224102', '装修保证金', '2241');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('2221', '应交税费', NULL);\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目, bz, 押金)"
        " VALUES ('9', '装修押金', '224102', '装修押金', '押金', '发票', 5, '2221', '退还', 1);\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 应税科目, 押金)"
        " VALUES ('10', '门禁卡押金', '8888', '门禁卡', '押金', '其它', '8889', 1);\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 税率)"
        " VALUES ('50', '物业费', '6001', '物业费', '日常收费', '发票', 0.06);\n"));
}

QStringList CheckedOptions(const QWidget* w) {
    QStringList out;
    for (QRadioButton* o : w->findChildren<QRadioButton*>())
        if (o->isChecked() && !o->objectName().startsWith(QLatin1String("Option3"))) out << o->objectName();
    out.sort();
    return out;
}
// The ordinary item 50 as stored.
QString Ordinary(const TestDb& db) {
    return db.Rows("SELECT XM, 押金 FROM SetupSFXM WHERE DH = '50'").value(0).value(0).toString();
}
// A new item on the blank row with every required field.
void FillNewItem(QWidget* w) {
    Drive::Type(w, "Text1(1)", "钥匙押金");
    PickSubject(w, "Command5", "2241");
    Drive::Type(w, "Text3", "钥匙");
}
}

class TestDepositItems : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { Drive::CloseAll(); }

    void opensOnTheBlankRowWithAProposedCode() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(w->windowTitle(), QStringLiteral("押金收费项目设置"));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "→"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 1).mid(1),
                 QStringList({"9", "装修押金", "装修押金", "押金", "224102", "发票", "5.00", "2221", "退还"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 2).mid(7), QStringList({"0", "8889", ""}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("51"));  // after the ordinary item's code
        QVERIFY(Locked(w) && !Enabled(w, "Command2"));
        QCOMPARE(CheckedOptions(w), QStringList({"Option2(1)", "Option4"}));
        QVERIFY(!Drive::Get<QWidget>(w, "TreeView1")->isVisible());
        QVERIFY(Drive::Get<QWidget>(w, "Option1(0)")->isHidden());
    }

    void aRowClickShowsTheItemAndTheBlankRowProposesAgain() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 2);
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        QVERIFY(Locked(w) && Enabled(w, "Command2"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("9"));
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("224102 装修保证金"));
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("2221 应交税费"));
        QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("5.00"));
        QCOMPARE(Drive::Get<QPlainTextEdit>(w, "Text1(2)")->toPlainText(), QStringLiteral("退还"));
        QCOMPARE(CheckedOptions(w), QStringList({"Option2(0)", "Option4"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"→", "2", "3"}));

        Drive::ClickCell(w, kGrid, 2, 2);  // subjects not in the chart, another bill type
        QCOMPARE(Drive::Text(w, "Text2"), QString());
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("8889"));  // the stored code, without a name
        QCOMPARE(CheckedOptions(w), QStringList({"Option4"}));

        fx.db.Exec("INSERT INTO SetupSFXM (DH, XM) VALUES ('99', '他人')");
        Drive::ClickCell(w, kGrid, 3, 2);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("100"));
        QVERIFY(Locked(w) && !Enabled(w, "Command2"));
        QCOMPARE(CheckedOptions(w), QStringList({"Option2(1)", "Option4"}));
    }

    // Every order ends on the blank row in mode "新增"; the options stay.
    void sortingListsInTheChosenOrder_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code") << 0 << QStringList{"9", "10", ""};
        QTest::newRow("name") << 1 << QStringList{"9", "10", ""};
        QTest::newRow("subject") << 2 << QStringList{"10", "9", ""};
        QTest::newRow("bill kind") << 4 << QStringList{"10", "9", ""};
    }
    void sortingListsInTheChosenOrder() {
        QFETCH(int, index);
        QFETCH(QStringList, codes);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 2);
        Drive::Click(w, QStringLiteral("Option3(%1)").arg(index));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), codes);
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "→"}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("51"));
        QCOMPARE(CheckedOptions(w), QStringList({"Option2(1)", "Option4"}));
        QVERIFY(!Enabled(w, "Command2"));
    }

    void thePickersShowTheTreeForOneBox() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(w, "TreeView1");
        Drive::Click(w, "Command5");
        QVERIFY(tree->isVisible());
        const QRect grid = Drive::Get<QWidget>(w, kGrid)->geometry();
        QVERIFY(tree->geometry().topLeft() == grid.topLeft() && tree->width() == grid.width());
        QVERIFY(!Enabled(w, "Command1") && !Enabled(w, "Command2"));
        Drive::Click(w, "Command4");  // the other picker hides it
        QVERIFY(!tree->isVisible());
        QVERIFY(Enabled(w, "Command1") && !Enabled(w, "Command2"));
        PickSubject(w, "Command5", "224102");
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("224102 装修保证金"));
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("装修保证金"));  // the empty name takes the subject's

        Drive::Answer(vbOK);  // the new item's typing dropped for item 1
        Drive::ClickCell(w, kGrid, 1, 2);
        PickSubject(w, "Command4", "2241");
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("2241 其他应付款"));
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("装修押金"));
        QVERIFY(Enabled(w, "Command1") && Enabled(w, "Command2"));
    }

    // The tree offers only subjects that hang from a top-level subject: one under a
    // missing parent, or in a circle of parents, is left out with all below it. An item
    // that posts to one shows an empty posting-subject box, and its save asks for the
    // posting subject; its tax subject shows as stored.
    void subjectsCutOffFromTheTopLevelAreNotOffered() {
        ScreenFixture fx;
        Fixture(fx.db);
        CutOffSubjects(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command5");
        OpenEveryNode(Drive::Get<TreeView>(w, "TreeView1"));
        QCOMPARE(Drive::TreeShape(w, "TreeView1"), QStringList({"$2221", "$2241", "  $224102"}));
        Drive::Click(w, "Command5");
        Drive::ClickCell(w, kGrid, RowOf(w, "77"), 2);
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        QCOMPARE(Drive::Text(w, "Text2"), QString());
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("8001 循环甲"));
        Drive::ClearMessages();
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList({"请输入对应科目！"}));
        QCOMPARE(fx.db.Value("SELECT 对应科目 FROM SetupSFXM WHERE DH = '77'").toString(), QStringLiteral("700101"));
    }

    // What the administrator did not change is saved as stored: a tax subject that the
    // tree does not offer stays, until another one is picked.
    void aStoredTaxSubjectIsKeptUntilAnotherIsPicked_data() { StoredTaxSubjectCases(); }
    void aStoredTaxSubjectIsKeptUntilAnotherIsPicked() {
        ScreenFixture fx;
        Fixture(fx.db);
        SaveWithAStoredTaxSubject(kScreen, fx.db);
    }

    void aSaveIsRefusedWithTheFirstFailedCheck_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "Text1(1)" << "" << "请输入押金项目名称！";
        QTest::newRow("no display name") << "Text3" << "" << "请输入显示名称！";
        QTest::newRow("rate not a number") << "Text1(3)" << "5%" << "税率只能输入数字！";
        QTest::newRow("rate of blanks") << "Text1(3)" << "  " << "税率只能输入数字！";
    }
    void aSaveIsRefusedWithTheFirstFailedCheck() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        FillNewItem(w);
        Drive::Type(w, field, value);
        Drive::ClearMessages();
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList({message}));
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("系统提示"));
        QCOMPARE(fx.db.Count("SetupSFXM"), 3);
        QCOMPARE(Drive::Text(w, field), value);
    }

    void aCodeOfAnyItemOrNoCodeIsRefused_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "" << "请输入押金项目代号！";
        QTest::newRow("deposit item's code") << "9" << "该代号已存在,不能新增！";
        QTest::newRow("ordinary item's code") << "50" << "该代号已存在,不能新增！";
    }
    void aCodeOfAnyItemOrNoCodeIsRefused() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        FillNewItem(w);
        Drive::Key(w, "Text1(0)", Qt::Key_Control);
        Drive::Type(w, "Text1(0)", code);
        Drive::ClearMessages();
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList({message}));
        QCOMPARE(fx.db.Count("SetupSFXM"), 3);
        QCOMPARE(Ordinary(fx.db), QStringLiteral("物业费"));
    }

    void aNewItemIsStoredAndTheNextCodeIsProposed() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        FillNewItem(w);
        Drive::Type(w, "Text1(1)", "O'Brien押金");
        Drive::Get<QPlainTextEdit>(w, "Text1(2)")->setPlainText(QStringLiteral("第一行\n第二行"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        const QSqlRecord r = fx.db.Rows("SELECT * FROM SetupSFXM WHERE DH = '51'").value(0);
        QCOMPARE(r.value("XM").toString(), QStringLiteral("O'Brien押金"));
        QCOMPARE(r.value("对应科目").toString(), QStringLiteral("2241"));
        QCOMPARE(r.value("收费类别").toString(), QStringLiteral("押金"));
        QCOMPARE(r.value("票据类型").toString(), QStringLiteral("收据"));
        QCOMPARE(r.value("押金").toInt(), 1);
        QCOMPARE(r.value("税率").toDouble(), 0.0);
        QCOMPARE(r.value("bz").toString(), QStringLiteral("第一行\n第二行"));
        QVERIFY(r.isNull("应税科目"));
        QCOMPARE(Drive::GridRow(w, kGrid, 3).mid(1),
                 QStringList({"51", "O'Brien押金", "钥匙", "押金", "2241", "收据", "", "", "第一行\n第二行"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "3", "→"}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("52"));
        QVERIFY(!Locked(w) && !Enabled(w, "Command2"));  // after a save the code may be typed over
        // The empty rate was stored as 0: read again, the list shows it so.
        Drive::Click(w, "Option3(1)");
        QCOMPARE(Drive::GridColumn(w, kGrid, 7).value(Drive::GridColumn(w, kGrid, 1).indexOf("51")), QStringLiteral("0.00"));
    }

    // The keys move through the list from the blank row while nothing is typed there; a
    // new item typed on it stays under the keys, also after a re-sort (which keeps the
    // typed fields), and is added.
    void aNewItemTypedOnTheBlankRowStaysThroughKeysAndSorts() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        Drive::Key(w, kGrid, Qt::Key_Up);
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("10"));
        Drive::ClickCell(w, kGrid, 3, 2);
        FillNewItem(w);
        Drive::Click(w, "Option2(0)");
        Drive::Click(w, "Option3(1)");
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "→"}));
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("钥匙押金"));
        QCOMPARE(CheckedOptions(w), QStringList({"Option2(0)", "Option4"}));
        Drive::Key(w, kGrid, Qt::Key_Up);
        Drive::Key(w, kGrid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("51"));
        QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("钥匙"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(fx.db.Value("SELECT 票据类型 FROM SetupSFXM WHERE DH = '51'").toString(), QStringLiteral("发票"));
        QCOMPARE(fx.db.Value("SELECT XM FROM SetupSFXM WHERE DH = '10'").toString(), QStringLiteral("门禁卡押金"));
        QCOMPARE(fx.db.Count("SetupSFXM"), 4);
    }

    // The selected item is updated by its stored code, whatever the unlocked code box
    // holds; an ordinary item's code there changes nothing of that item.
    void anEditGoesToTheSelectedDepositItem_data() {
        QTest::addColumn<QString>("typedCode");
        QTest::newRow("code as shown") << "";
        QTest::newRow("ordinary item's code typed") << "50";
        QTest::newRow("other deposit item's code typed") << "10";
    }
    void anEditGoesToTheSelectedDepositItem() {
        QFETCH(QString, typedCode);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 2);
        Drive::Type(w, "Text1(1)", "装修保证金押金");
        Drive::Type(w, "Text1(3)", "");
        Drive::Click(w, "Option2(1)");
        if (!typedCode.isEmpty()) {
            Drive::Key(w, "Text1(0)", Qt::Key_Control);
            QVERIFY(!Locked(w));
            Drive::Type(w, "Text1(0)", typedCode);
        }
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        const QSqlRecord r = fx.db.Rows("SELECT * FROM SetupSFXM WHERE DH = '9'").value(0);
        QCOMPARE(r.value("XM").toString(), QStringLiteral("装修保证金押金"));
        QCOMPARE(r.value("票据类型").toString(), QStringLiteral("收据"));
        QCOMPARE(r.value("税率").toDouble(), 0.0);
        QCOMPARE(Ordinary(fx.db), QStringLiteral("物业费"));
        QCOMPARE(fx.db.Value("SELECT XM FROM SetupSFXM WHERE DH = '10'").toString(), QStringLiteral("门禁卡押金"));
        QCOMPARE(fx.db.Count("SetupSFXM"), 3);
        QCOMPARE(Drive::GridRow(w, kGrid, 1).mid(1, 2), QStringList({"9", "装修保证金押金"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 1).at(7), QString());  // emptied: shown empty until read again
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Rows(), 4);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
    }

    void anEditOfAVanishedItemSaysSoAndReloads() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 2);
        fx.db.Exec("UPDATE SetupSFXM SET 押金 = NULL WHERE DH = '9'");  // no longer a deposit item
        Drive::Type(w, "Text1(1)", "改名");
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList({"该押金项目已不存在！"}));
        QCOMPARE(fx.db.Value("SELECT XM FROM SetupSFXM WHERE DH = '9'").toString(), QStringLiteral("装修押金"));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", ""}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
    }

    // An item another administrator deleted after the list was read: the delete says it is
    // gone and the list is read again (the other items stay).
    void aDeleteOfAVanishedItemSaysSoAndReloads() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 2);
        OtherAdmin(fx.db).Exec("DELETE FROM SetupSFXM WHERE DH = '9'");
        Drive::Answer(vbYes);
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList({"您确定要删除【9】押金项目吗？", "该押金项目已不存在！"}));
        QCOMPARE(fx.db.Count("SetupSFXM"), 2);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", ""}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
    }

    void deleteAsksAndRemovesOnlyTheSelectedItem() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 2);
        Drive::Answer(vbNo);
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("您确定要删除【9】押金项目吗？"));
        QCOMPARE(DialogHooks::History().last().style, vbYesNo | vbQuestion);
        QCOMPARE(fx.db.Count("SetupSFXM"), 3);

        Drive::Key(w, "Text1(0)", Qt::Key_Control);
        Drive::Type(w, "Text1(0)", "50");  // a typed code does not change what is deleted
        Drive::Answer(vbYes);
        Drive::Click(w, "Command2");
        QCOMPARE(fx.db.Count("SetupSFXM", "DH = '9'"), 0);
        QCOMPARE(Ordinary(fx.db), QStringLiteral("物业费"));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", ""}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "→"}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QVERIFY(!Enabled(w, "Command2"));
    }

    // Coming back from another window shows the current row again while nothing is typed
    // (the blank row takes a new code); what was typed stays, and the save stores it.
    void comingBackFromAnotherWindowKeepsWhatWasTyped() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("51"));
        fx.db.Exec("INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('95', '停车费', '停车收费')");
        AwayAndBack(w);
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("96"));

        Drive::ClickCell(w, kGrid, 1, 2);
        Drive::Type(w, "Text1(1)", "未保存");
        AwayAndBack(w);
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("未保存"));
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(fx.db.Value("SELECT XM FROM SetupSFXM WHERE DH = '9'").toString(), QStringLiteral("未保存"));
        QCOMPARE(Ordinary(fx.db), QStringLiteral("物业费"));
    }
};

QTEST_MAIN(TestDepositItems)
#include "tst_deposititems.moc"
