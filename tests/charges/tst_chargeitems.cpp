// The charge-item screen as the administrator uses it: the list with its blank new-item
// row, the two modes, the subject tree, the checks and writes of a save (also after a
// re-sort and after unlocking the code), and deleting.
#include "ChargeItemScreens.h"
#include "Driver.h"

#include "common/EditedRecord.h"
#include "common/StatusBar.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
using namespace ChargeItemScreens;
const QString kScreen = QStringLiteral("frm收费项目设置");
const QString kGrid = QStringLiteral("Grid1");

// Subjects 60 > 6001 and 2221 > 222101; items 1 (every column) and 2 (rate null, no tax
// subject); 2 sorts before 1 by name.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('60', '收入', NULL);\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('6001', '主营业务收入', '60');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('2221', '应交税费', NULL);\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 终止日期) VALUES ('222101', '应交增值税', '2221', '2025-01-01');\n"
        "INSERT INTO SetupSFXM (DH, XM, bz, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目)"
        " VALUES ('1', '住宅物业费', '按月', '6001', '物业费', '日常收费', '发票', 0.06, '222101');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型)"
        " VALUES ('2', '水费', '2221', '水费', '代收费', '收据');\n"));
}

QStringList CheckedOptions(const QWidget* w) {
    QStringList out;
    for (QRadioButton* o : w->findChildren<QRadioButton*>())
        if (o->isChecked() && !o->objectName().startsWith(QLatin1String("Option3"))) out << o->text();
    return out;
}
QString Stored(const TestDb& db, const QString& code, const char* column) {
    return db.Value(QStringLiteral("SELECT %1 FROM SetupSFXM WHERE DH = ?").arg(QString::fromUtf8(column)), {code}).toString();
}
}

class TestChargeItems : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { Drive::CloseAll(); }

    void opensOnTheBlankRowAndShowsEachRowInItsMode() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "→"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 1).mid(1),
                 QStringList({"1", "住宅物业费", "物业费", "日常收费", "6001", "发票", "0.06", "222101", "按月"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 2).mid(7), QStringList({"0", "", ""}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QVERIFY(!Enabled(w, "Command2") && !Locked(w));

        Drive::ClickCell(w, kGrid, 1, 2);
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        QVERIFY(Enabled(w, "Command2") && Locked(w));
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6001 主营业务收入"));
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("222101 应交增值税"));  // ended subjects are in the tree
        QCOMPARE(Drive::Text(w, "Text1(3)"), QStringLiteral("0.06"));
        QCOMPARE(Drive::Get<QPlainTextEdit>(w, "Text1(2)")->toPlainText(), QStringLiteral("按月"));
        QCOMPARE(CheckedOptions(w), QStringList({"发票", "日常收费"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"→", "2", "3"}));

        Drive::ClickCell(w, kGrid, 3, 2);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QVERIFY(!Enabled(w, "Command2") && !Locked(w));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
        QCOMPARE(CheckedOptions(w), QStringList());
    }

    // The chart of accounts is read when a row first shows a subject, not at opening. A
    // read that fails says so and leaves the boxes on the row they showed; the next
    // click reads again.
    void theSubjectsAreReadWhenARowFirstShowsOne() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        fx.db.Exec("ALTER TABLE 财务科目 RENAME TO 财务科目_away");
        Drive::ClickCell(w, kGrid, 1, 2);
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
        QCOMPARE(Drive::Text(w, "Text2"), QString());

        fx.db.Exec("ALTER TABLE 财务科目_away RENAME TO 财务科目");
        fx.db.Exec("UPDATE 财务科目 SET 科目名称 = '主营业务收入（改）' WHERE 科目代号 = '6001'");
        Drive::ClickCell(w, kGrid, 2, 2);
        Drive::ClickCell(w, kGrid, 1, 2);
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("1"));
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("6001 主营业务收入（改）"));
    }

    void theSubjectTreeShowsForOneBoxAndBlocksTheButtons() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(w, "TreeView1");
        Drive::Click(w, "Command4");
        QVERIFY(tree->isVisible());
        QVERIFY(!tree->currentItem());
        tree->Node("$60")->setExpanded(true);
        QCOMPARE(Drive::NodeKeys(w, "TreeView1", "$60"), QStringList({"$6001"}));
        QVERIFY(!Enabled(w, "Command1") && !Enabled(w, "Command2"));
        Drive::Click(w, "Command4");
        QVERIFY(!tree->isVisible());
        QVERIFY(Enabled(w, "Command1") && !Enabled(w, "Command2"));  // blank row: still no delete

        Drive::ClickCell(w, kGrid, 1, 2);
        Drive::Click(w, "Command5");
        QCOMPARE(TreeView::Key(tree->currentItem()), QStringLiteral("$6001"));
        Drive::DblClickNode(w, "TreeView1", "$2221");
        QVERIFY(!tree->isVisible());
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("2221 应交税费"));
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("住宅物业费"));  // a name typed stays
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("222101 应交增值税"));
        QVERIFY(Enabled(w, "Command1") && Enabled(w, "Command2"));
    }

    // The tree is made when it is first shown, the nodes below its top level as they are
    // wanted. Before that the boxes already show the subjects of a clicked item; shown,
    // the tree finds a subject deep below the top level, opens the way to it and scrolls
    // to it, and offers every subject.
    void theTreeIsMadeWhenFirstShownAndFindsDeepSubjects() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Script(QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('600101', '物业服务收入', '6001');\n"
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('60010101', '住宅物业服务收入', '600101');\n"
            "INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 应税科目) VALUES ('3', '深层项目', '60010101', '深层', '600101');\n"));
        QWidget* w = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(w, "TreeView1");
        QCOMPARE(tree->topLevelItemCount(), 0);
        Drive::ClickCell(w, kGrid, RowOf(w, "3"), 2);
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("60010101 住宅物业服务收入"));
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("600101 物业服务收入"));

        Drive::Click(w, "Command5");
        QCOMPARE(tree->Count(), 6);
        QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList({"$60", "$2221"}));
        QTreeWidgetItem* node = tree->currentItem();
        QCOMPARE(TreeView::Key(node), QStringLiteral("$60010101"));
        QCOMPARE(node->text(0), QStringLiteral("60010101 住宅物业服务收入"));
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) QVERIFY(p->isExpanded());
        QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(node).center()));
        Drive::Click(w, "Command5");

        Drive::Click(w, "Command4");
        QCOMPARE(TreeView::Key(tree->currentItem()), QStringLiteral("$600101"));
        Drive::DblClickNode(w, "TreeView1", "$222101");
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("222101 应交增值税"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db, "3", "应税科目"), QStringLiteral("222101"));
        QCOMPARE(Stored(fx.db, "3", "对应科目"), QStringLiteral("60010101"));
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
        QCOMPARE(Drive::TreeShape(w, "TreeView1"), QStringList({"$60", "  $6001", "$2221", "  $222101"}));
        Drive::Click(w, "Command5");
        Drive::ClickCell(w, kGrid, RowOf(w, "77"), 2);
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        QCOMPARE(Drive::Text(w, "Text2"), QString());
        QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("8001 循环甲"));
        Drive::ClearMessages();
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList({"请输入对应科目"}));
        QCOMPARE(Stored(fx.db, "77", "对应科目"), QStringLiteral("700101"));
    }

    // What the administrator did not change is saved as stored: a tax subject that the
    // tree does not offer stays, until another one is picked.
    void aStoredTaxSubjectIsKeptUntilAnotherIsPicked_data() { StoredTaxSubjectCases(); }
    void aStoredTaxSubjectIsKeptUntilAnotherIsPicked() {
        ScreenFixture fx;
        Fixture(fx.db);
        SaveWithAStoredTaxSubject(kScreen, fx.db);
    }

    // Each case fills the fields of a new item and spoils one.
    void aSaveIsRefusedWithTheFirstFailedCheck_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("subject");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "" << "电费" << true << "电费" << "" << "请输入代号";
        QTest::newRow("code of blanks") << "  " << "电费" << true << "电费" << "" << "请输入代号";
        QTest::newRow("no name before no subject") << "7" << " " << false << "电费" << "" << "请输入项目";
        QTest::newRow("no subject") << "7" << "电费" << false << "" << "" << "请输入对应科目";
        QTest::newRow("display name of blanks") << "7" << "电费" << true << "   " << "" << "请输入显示名称";
        QTest::newRow("rate not a number") << "7" << "电费" << true << "电费" << "6%" << "税率只能输入数字";
        QTest::newRow("code taken") << "1" << "电费" << true << "电费" << "" << "该代号已存在,不能新增!";
    }
    void aSaveIsRefusedWithTheFirstFailedCheck() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, subject);
        QFETCH(QString, display);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Type(w, "Text1(0)", code);
        Drive::Type(w, "Text1(1)", name);
        if (subject) PickSubject(w, "Command5", "6001");
        Drive::Type(w, "Text3", display);
        Drive::Type(w, "Text1(3)", rate);
        Drive::ClearMessages();
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList({message}));
        QCOMPARE(fx.db.Count("SetupSFXM"), 2);
        QCOMPARE(Drive::Text(w, "Text1(0)"), code);  // the input stays
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"1", "2", ""}));
    }

    void aNewItemIsStoredAndTheNextBlankRowIsReady() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Type(w, "Text1(0)", "3");
        PickSubject(w, "Command5", "6001");  // names the item after the subject
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("主营业务收入"));
        Drive::Type(w, "Text3", "服务费");
        Drive::Click(w, "Option1(5)");
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        const QSqlRecord r = fx.db.Rows("SELECT * FROM SetupSFXM WHERE DH = '3'").value(0);
        QCOMPARE(r.value("XM").toString(), QStringLiteral("主营业务收入"));
        QCOMPARE(r.value("对应科目").toString(), QStringLiteral("6001"));
        QCOMPARE(r.value("收费类别").toString(), QStringLiteral("分等收费"));
        QCOMPARE(r.value("税率").toDouble(), 0.0);
        QVERIFY(r.isNull("应税科目") && r.isNull("票据类型") && r.isNull("bz"));
        // The empty rate is stored as 0 and shows empty until the list is read again.
        QCOMPARE(Drive::GridRow(w, kGrid, 3).mid(1),
                 QStringList({"3", "主营业务收入", "服务费", "分等收费", "6001", "", "", "", ""}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "3", "→"}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
        QVERIFY(!Enabled(w, "Command2") && !Locked(w));
        Drive::Click(w, "Option3(1)");
        QCOMPARE(Drive::GridColumn(w, kGrid, 7).value(Drive::GridColumn(w, kGrid, 1).indexOf("3")), QStringLiteral("0.00"));
    }

    // The fields of item 1 are saved into item 1, wherever its row went and whatever
    // code was typed into the unlocked box.
    void anEditGoesToTheShownItem_data() {
        QTest::addColumn<int>("resortBy");  // -1: no re-sort
        QTest::addColumn<QString>("typedCode");
        QTest::newRow("in place") << -1 << "";
        QTest::newRow("after re-sorting by name") << 1 << "";
        QTest::newRow("after unlocking and typing another item's code") << -1 << "2";
        QTest::newRow("re-sorted by bill kind, then a new code typed") << 4 << "9";
    }
    void anEditGoesToTheShownItem() {
        QFETCH(int, resortBy);
        QFETCH(QString, typedCode);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 2);
        Drive::Type(w, "Text1(1)", "住宅物业服务费");
        Drive::Click(w, "Option2(1)");
        if (!typedCode.isEmpty()) {
            Drive::Key(w, "Text1(0)", Qt::Key_Control);
            QVERIFY(!Locked(w));
            Drive::Type(w, "Text1(0)", typedCode);
        }
        if (resortBy >= 0) {
            Drive::Click(w, QStringLiteral("Option3(%1)").arg(resortBy));
            QCOMPARE(Mode(w), QStringLiteral("修正"));
            QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("住宅物业服务费"));
        }
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        const int row = Drive::GridColumn(w, kGrid, 1).indexOf(QStringLiteral("1")) + 1;
        QCOMPARE(grid->TextMatrix(row, 0), QStringLiteral("→"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db, "1", "XM"), QStringLiteral("住宅物业服务费"));
        QCOMPARE(Stored(fx.db, "1", "票据类型"), QStringLiteral("收据"));
        QCOMPARE(Stored(fx.db, "2", "XM"), QStringLiteral("水费"));
        QCOMPARE(fx.db.Count("SetupSFXM"), 2);
        QCOMPARE(grid->TextMatrix(row, 1), QStringLiteral("1"));
        QCOMPARE(grid->TextMatrix(row, 2), QStringLiteral("住宅物业服务费"));
        QCOMPARE(grid->Rows(), 4);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
    }

    // The keys move through the list from the blank row while nothing is typed there; a
    // new item typed on it stays under the keys, also after a re-sort, and is added.
    void aNewItemTypedOnTheBlankRowStaysThroughKeysAndSorts() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        Drive::Key(w, kGrid, Qt::Key_Up);
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("水费"));
        Drive::ClickCell(w, kGrid, 3, 2);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        Drive::Type(w, "Text1(0)", "3");
        PickSubject(w, "Command5", "6001");
        Drive::Type(w, "Text3", "服务费");
        Drive::Click(w, "Option3(1)");
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "→"}));
        Drive::Key(w, kGrid, Qt::Key_Up);
        Drive::Key(w, kGrid, Qt::Key_PageUp);
        QCOMPARE(grid->Row(), 3);
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("3"));
        QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("服务费"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db, "3", "显示名称"), QStringLiteral("服务费"));
        QCOMPARE(Stored(fx.db, "2", "XM"), QStringLiteral("水费"));
        QCOMPARE(Stored(fx.db, "1", "XM"), QStringLiteral("住宅物业费"));
        QCOMPARE(fx.db.Count("SetupSFXM"), 3);
    }

    // The list is read again: the item is gone from it, and the fields keep what was typed,
    // as a new item that 确定 would add again.
    void anEditOfAVanishedItemSaysSoAndKeepsTheFields() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 2, 2);
        fx.db.Exec("DELETE FROM SetupSFXM WHERE DH = '2'");
        Drive::Type(w, "Text1(1)", "自来水费");
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList({"该项目已被删除,不能修改!"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"1", ""}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2"));
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("自来水费"));
        QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, kGrid))->IsTyped());
        QCOMPARE(fx.db.Count("SetupSFXM"), 1);
    }

    void deleteAsksAndIsRefusedWhileAPostingSubjectUsesTheItem() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 性质, 对应科目代号) VALUES ('1', '收当年', '6001')");
        QWidget* w = Drive::Open(kScreen);

        Drive::ClickCell(w, kGrid, 2, 2);
        Drive::Answer(vbNo);
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("确认要删除（2）项目"));
        QCOMPARE(fx.db.Count("SetupSFXM"), 2);
        QVERIFY(Enabled(w, "Command2"));

        Drive::ClickCell(w, kGrid, 1, 2);
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList({"确认要删除（1）项目", "该项目已设置收款年月性质对应科目,不能删除!"}));
        QCOMPARE(fx.db.Count("SetupSFXM"), 2);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"1", "2", ""}));

        Drive::ClickCell(w, kGrid, 2, 2);
        Drive::Answer(vbYes);
        Drive::Click(w, "Command2");
        QCOMPARE(fx.db.Count("SetupSFXM", "DH = '2'"), 0);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"1", ""}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "→"}));
        QCOMPARE(Mode(w), QStringLiteral("新增"));
        QVERIFY(!Enabled(w, "Command2"));
    }

    void enterMovesOnAndEnteringABoxSelectsItsText() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Type(w, "Text1(0)", "8");
        Drive::Key(w, "Text1(0)", Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text2"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("8"));
        // The code typed on the blank row is dropped for item 1 when the user agrees.
        Drive::Answer(vbOK);
        Drive::ClickCell(w, kGrid, 1, 2);
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        auto* name = Drive::Get<QLineEdit>(w, "Text1(1)");
        QCOMPARE(QApplication::focusWidget(), name);
        QCOMPARE(name->selectedText(), QStringLiteral("住宅物业费"));
        Drive::Key(w, "Text1(1)", Qt::Key_Control);
        QVERIFY(Locked(w));  // Ctrl unlocks only the code box
    }

    // Coming back from another window keeps what was typed and not saved, on the blank
    // row as on an item: the save stores it.
    void comingBackFromAnotherWindowKeepsWhatWasTyped() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Type(w, "Text1(0)", "9");
        Drive::Type(w, "Text1(1)", "未保存");
        AwayAndBack(w);
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("9"));
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("未保存"));
        QCOMPARE(Mode(w), QStringLiteral("新增"));

        // Item 2 clicked asks before the blank row's typing is dropped.
        Drive::Answer(vbOK);
        Drive::ClickCell(w, kGrid, 2, 2);
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        Drive::ClearMessages();
        Drive::Type(w, "Text1(1)", "未保存");
        Drive::Click(w, "Option1(0)");
        AwayAndBack(w);
        QCOMPARE(Drive::Text(w, "Text1(1)"), QStringLiteral("未保存"));
        QCOMPARE(CheckedOptions(w), QStringList({"收据", "日常收费"}));
        QCOMPARE(Mode(w), QStringLiteral("修正"));
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db, "2", "XM"), QStringLiteral("未保存"));
        QCOMPARE(Stored(fx.db, "2", "收费类别"), QStringLiteral("日常收费"));
        QCOMPARE(Stored(fx.db, "1", "XM"), QStringLiteral("住宅物业费"));
    }
};

QTEST_MAIN(TestChargeItems)
#include "tst_chargeitems.moc"
