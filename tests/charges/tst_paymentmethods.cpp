// The payment-method screen as the administrator uses it: the list with its fee
// columns, the fee state of the editor, adding, editing and deleting with every check,
// and the editor after a delete.
#include "Driver.h"
#include "NoLinePress.h"
#include "ReadsRefused.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "common/StatusBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kScreen = QStringLiteral("frm收费方式设置");
const QString kGrid = QStringLiteral("MSFlexGrid2");

// Subjects 6603 > 660302, and 9901 whose parent is missing; 现金 without a fee, POS机
// with one, 支票 whose fee subject is not in the chart of accounts.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('6603', '财务费用', NULL);\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 终止日期) VALUES ('660302', '手续费', '6603', '2025-01-01');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('9901', '待清理', '99');\n"
        "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('现金', 0, NULL, NULL, NULL);\n"
        "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('POS机', 1, 0.006, '660302', '按月');\n"
        "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('支票', 1, 0.5, '7777', NULL);\n"));
}

bool Enabled(const QWidget* w, const QString& name) { return Drive::Get<QWidget>(w, name)->isEnabled(); }
bool ReadOnly(const QWidget* w, const QString& name) { return Drive::Get<QLineEdit>(w, name)->isReadOnly(); }
bool Ticked(const QWidget* w) { return Drive::Get<QCheckBox>(w, "Check1")->isChecked(); }
// The fee fields: labels enabled, boxes editable, "…" enabled.
bool FeeFieldsOpen(const QWidget* w) {
    const bool open = !ReadOnly(w, "Text1(1)");
    if (open != !ReadOnly(w, "Text1(2)") || open != Enabled(w, "Command4") || open != Enabled(w, "Label1(1)") ||
        open != Enabled(w, "Label1(3)"))
        QTest::qFail("the fee fields disagree", __FILE__, __LINE__);
    return open;
}
QStringList Editor(const QWidget* w) {
    return {Drive::Text(w, "Text1(0)"), Ticked(w) ? "有" : "", Drive::Text(w, "Text1(1)"), Drive::Text(w, "Text1(2)"),
            Drive::Text(w, "Text1(3)")};
}
QSqlRecord Stored(const TestDb& db, const QString& name) {
    return db.Rows("SELECT * FROM 收款方式列表 WHERE 收款方式 = ?", {name}).value(0);
}
}

class TestPaymentMethods : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { Drive::CloseAll(); }

    void opensWithTheListAndAnEmptyEditor() {
        ScreenFixture fx;
        Fixture(fx.db);
        CurrentDeptName = QStringLiteral("财务部");
        CurrentPostName = QStringLiteral("会计");
        QWidget* w = Drive::Open(kScreen);  // a subject without its parent does not stop it
        QCOMPARE(w->windowTitle(), QStringLiteral("收款方式设置"));
        QCOMPARE(Drive::GridRow(w, kGrid, 0).mid(0, 6), QStringList({"序", "收款方式", "手续费", "手续费费率", "手续费对应科目", "备注"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 1).mid(0, 6), QStringList({"1", "现金", "", "", "", ""}));
        QCOMPARE(Drive::GridRow(w, kGrid, 2).mid(0, 6), QStringList({"2", "POS机", "有", "0.006", "660302 手续费", "按月"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 3).mid(0, 6), QStringList({"3", "支票", "有", "0.5", "", ""}));
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->ColWidth(6), 0);
        auto* bar = Drive::Get<PanelStatusBar>(w, "StatusBar1");
        QCOMPARE(QStringList({bar->PanelText(1), bar->PanelText(2), bar->PanelText(3), bar->PanelText(4)}),
                 QStringList({"部门", " 财务部", "岗位", " 会计"}));
        QVERIFY(!Drive::Get<QWidget>(w, "TreeView1")->isVisible());
        QVERIFY(Drive::Text(w, "Label2").startsWith(QStringLiteral("收款方式是指业户在缴纳费时付款的形式")));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QVERIFY(!Enabled(w, "Command2") && !Enabled(w, "Command3") && !FeeFieldsOpen(w));
    }

    // The list shows each fee subject as the subject tree does, code and name, before
    // the tree is made: the tree is made when "…" first shows it, with every subject
    // (one whose parent is missing at the top level), and a subject below the top level
    // is picked from it.
    void feeSubjectsShowAsInTheTreeThatIsMadeWhenShown() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Script(QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('9901', '重复代号', NULL);\n"
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('5501', NULL, NULL);\n"
            "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目) VALUES ('网银', 1, 0.001, '9901');\n"
            "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目) VALUES ('微信', 1, 0.002, '5501');\n"
            "INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目) VALUES ('空码', 1, 0.003, '');\n"));
        QWidget* w = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(w, "TreeView1");
        QCOMPARE(tree->topLevelItemCount(), 0);
        // A code entered twice shows its first subject; a subject without a name its code.
        QCOMPARE(Drive::GridColumn(w, kGrid, 4), QStringList({"", "660302 手续费", "", "9901 待清理", "5501 ", ""}));

        Drive::ClickCell(w, kGrid, 4, 1);
        Drive::Click(w, "Command4");
        QVERIFY(tree->isVisible());
        QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList({"$5501", "$6603", "$9901"}));
        QCOMPARE(tree->Node("$9901")->text(0), QStringLiteral("9901 待清理"));
        QCOMPARE(tree->Count(), 4);
        Drive::ClickNode(w, "TreeView1", "$660302");
        QVERIFY(!tree->isVisible());
        QCOMPARE(Drive::Text(w, "Text1(2)"), QStringLiteral("660302 手续费"));
        QCOMPARE(Drive::NodeKeys(w, "TreeView1", "$6603"), QStringList({"$660302"}));
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList({"修改成功"}));
        QCOMPARE(Stored(fx.db, "网银").value("对应科目").toString(), QStringLiteral("660302"));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).mid(1, 4), QStringList({"网银", "有", "0.001", "660302 手续费"}));
    }

    void aRowClickShowsItsPaymentMethodWithItsFeeState_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("editor");
        QTest::newRow("no fee") << 1 << QStringList{"现金", "", "", "", ""};
        QTest::newRow("fee") << 2 << QStringList{"POS机", "有", "0.006", "660302 手续费", "按月"};
        QTest::newRow("fee subject not in the chart") << 3 << QStringList{"支票", "有", "0.5", "", ""};
    }
    void aRowClickShowsItsPaymentMethodWithItsFeeState() {
        QFETCH(int, row);
        QFETCH(QStringList, editor);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        Drive::ClickCell(w, kGrid, row, 1);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Editor(w), editor);
        QCOMPARE(FeeFieldsOpen(w), !editor[1].isEmpty());
        QVERIFY(ReadOnly(w, "Text1(0)") && Enabled(w, "Command2") && Enabled(w, "Command3"));
        Drive::Click(w, "Check1");  // the fee box switches the fields; their texts stay
        QCOMPARE(FeeFieldsOpen(w), editor[1].isEmpty());
        QCOMPARE(Drive::Text(w, "Text1(1)"), editor[2]);
    }

    // Each case starts "新增" and fills the editor; rate "-": the fee box stays unticked.
    void addingChecksAndStoresAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("subject");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("message");
        QTest::newRow("name of blanks") << "   " << "-" << false << "" << "请输入收款方式";
        QTest::newRow("listed name") << "现金" << "-" << false << "" << "“现金”收款方式已经设置";
        QTest::newRow("fee without a rate") << "刷脸" << "" << true << "" << "请输入费率和对应科目";
        QTest::newRow("fee without a subject") << "刷脸" << "0.01" << false << "" << "请输入费率和对应科目";
        QTest::newRow("rate not a number") << "刷脸" << "1%" << true << "" << "手续费费率只能输入数字";
        QTest::newRow("rate of blanks") << "刷脸" << "  " << true << "" << "手续费费率只能输入数字";
        QTest::newRow("name with a leading blank") << " 现金" << "-" << false << "" << "新增成功";
        QTest::newRow("quotes, with a fee") << "O'Neil's 卡" << "0.0035" << true << "it's" << "新增成功";
    }
    void addingChecksAndStoresAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(bool, subject);
        QFETCH(QString, remark);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
        QVERIFY(!ReadOnly(w, "Text1(0)") && Enabled(w, "Command2") && !Enabled(w, "Command3"));
        Drive::Type(w, "Text1(0)", name);
        if (rate != QLatin1String("-")) {
            Drive::Click(w, "Check1");
            Drive::Type(w, "Text1(1)", rate);
            if (subject) {
                Drive::Click(w, "Command4");
                Drive::ClickNode(w, "TreeView1", "$660302");
                QVERIFY(!Drive::Get<QWidget>(w, "TreeView1")->isVisible());
            }
        }
        Drive::Type(w, "Text1(3)", remark);
        Drive::ClearMessages();
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList({message}));
        const bool saved = message == QStringLiteral("新增成功");
        QCOMPARE(fx.db.Count("收款方式列表"), saved ? 4 : 3);
        if (!saved) {
            QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
            QCOMPARE(Drive::Text(w, "Text1(0)"), name);
            return;
        }
        const QSqlRecord r = Stored(fx.db, name);
        QCOMPARE(r.value("手续费").toInt(), subject ? 1 : 0);
        QCOMPARE(r.value("对应科目").toString(), subject ? QStringLiteral("660302") : QString());
        QCOMPARE(r.value("费率").toString(), subject ? rate : QString());
        QCOMPARE(r.value("备注").toString(), remark);
        QCOMPARE(r.isNull("备注"), remark.isEmpty());
        // The new payment method is the selected row, shown for editing.
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        QCOMPARE(grid->Row(), 4);
        QCOMPARE(grid->TextMatrix(4, 1), name);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1(0)"), name);
        QVERIFY(ReadOnly(w, "Text1(0)") && Enabled(w, "Command3"));
    }

    // A save whose list cannot be read again: the box says it was saved; the row shows
    // the payment method as written and is the one shown for editing, so that the next
    // save changes it rather than adding it a second time.
    void aSaveWhoseListCannotBeReadAgainIsSaidAndShownAsWritten() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        Drive::Type(w, "Text1(0)", "刷脸");
        Drive::Click(w, "Check1");
        Drive::Type(w, "Text1(1)", "0.01");
        Drive::Click(w, "Command4");
        Drive::ClickNode(w, "TreeView1", "$660302");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("收款方式列表", "INSERT INTO 收款方式列表");
            Drive::Click(w, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "新增成功", "错误号：23\n错误描述：", "收款方式列表"),
                 qPrintable(Drive::Messages().first()));
        const QString id = Stored(fx.db, "刷脸").value("ID").toString();
        QCOMPARE(Drive::GridRow(w, kGrid, 4), QStringList({"4", "刷脸", "有", "0.01", Drive::Text(w, "Text1(2)"), "", id}));
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Row(), 4);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QVERIFY(ReadOnly(w, "Text1(0)") && Enabled(w, "Command3"));

        Drive::Type(w, "Text1(3)", "刷脸支付");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("收款方式列表", "UPDATE 收款方式列表");
            Drive::Click(w, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "修改成功", "错误号：23\n错误描述：", "收款方式列表"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(fx.db.Count("收款方式列表"), 4);
        QCOMPARE(Stored(fx.db, "刷脸").value("备注").toString(), QStringLiteral("刷脸支付"));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).at(5), QStringLiteral("刷脸支付"));
    }

    // 取消 of a new method drops what was typed: the boxes show the method the grid
    // marks, as stored, with its buttons.
    void cancelShowsTheMarkedMethod() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        Drive::Type(w, "Text1(0)", "刷脸");
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        const int marked = Drive::Get<FlexGrid>(w, kGrid)->Row();
        QVERIFY(marked >= 1);
        QCOMPARE(Drive::Text(w, "Text1(0)"), Drive::GridRow(w, kGrid, marked).at(1));
        QVERIFY(Drive::Text(w, "Text1(0)") != QStringLiteral("刷脸"));
        // The buttons are those of a method shown, as after a click on its row.
        QVERIFY(ReadOnly(w, "Text1(0)") && Enabled(w, "Command2") && Enabled(w, "Command3"));
    }

    // Unticking writes no fee whatever the boxes still hold; an empty remark is
    // stored as empty text; the name is never written.
    void editingWritesTheFeeAndRemarkOfTheShownRow() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 2, 1);
        Drive::Click(w, "Check1");
        Drive::Type(w, "Text1(3)", "");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList({"修改成功"}));
        QSqlRecord r = Stored(fx.db, "POS机");
        QCOMPARE(r.value("手续费").toInt(), 0);
        QVERIFY(r.isNull("费率") && r.isNull("对应科目"));
        QVERIFY(!r.isNull("备注") && r.value("备注").toString().isEmpty());
        QCOMPARE(Drive::GridRow(w, kGrid, 2).mid(1, 3), QStringList({"POS机", "", ""}));
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Row(), 2);

        // A subject typed by hand: its code is the text before the first blank.
        Drive::ClickCell(w, kGrid, 1, 1);
        Drive::Click(w, "Check1");
        Drive::Type(w, "Text1(1)", "0.02");
        Drive::Type(w, "Text1(2)", "6603");
        Drive::ClearMessages();
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList({"修改成功"}));
        r = Stored(fx.db, "现金");
        QCOMPARE(r.value("对应科目").toString(), QStringLiteral("6603"));
        QCOMPARE(r.value("费率").toDouble(), 0.02);
        QCOMPARE(fx.db.Count("收款方式列表", "手续费 = 1"), 2);
    }

    void editingAVanishedRowSaysSo() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 1);
        fx.db.Exec("DELETE FROM 收款方式列表 WHERE 收款方式 = '现金'");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList({"该收款方式已不存在"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"POS机", "支票"}));
        QCOMPARE(Editor(w), QStringList({"", "", "", "", ""}));
        QVERIFY(!Enabled(w, "Command2") && !Enabled(w, "Command3"));
        QCOMPARE(fx.db.Count("收款方式列表"), 2);
    }

    // After a delete nothing can be saved or deleted until a row is chosen: the list's
    // current row is then another payment method.
    void deleteAsksAndEmptiesTheEditor() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 1);
        Drive::Answer(vbNo);
        Drive::Click(w, "Command3");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("确定要删除现金"));
        QCOMPARE(fx.db.Count("收款方式列表"), 3);

        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3");
        QCOMPARE(Drive::Messages(), QStringList({"确定要删除现金", "删除成功!"}));
        QCOMPARE(fx.db.Count("收款方式列表"), 2);
        QCOMPARE(fx.db.Count("收款方式列表", "收款方式 = 'POS机' AND 手续费 = 1"), 1);
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2"}));
        QCOMPARE(Editor(w), QStringList({"", "", "", "", ""}));
        QVERIFY(!Enabled(w, "Command2") && !Enabled(w, "Command3"));
    }

    // A payment method deleted behind the screen's back is said to be gone.
    void deleteOfMethodGoneMeanwhile() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 1, 1);
        fx.db.Exec("DELETE FROM 收款方式列表 WHERE 收款方式 = '现金'");
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3");
        QCOMPARE(Drive::Messages(), QStringList({"确定要删除现金", "该收款方式已不存在"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2"}));
        QCOMPARE(Editor(w), QStringList({"", "", "", "", ""}));
    }

    // A press on the list while it lists nothing (its header row, or below it, with any
    // button) ends add mode and hides the subject tree: nothing is left to save or delete.
    // While a new payment method is typed it asks first; 取消 leaves everything as it was,
    // 确定 drops the typing and the editor is emptied: it holds nothing of the payment
    // method dropped.
    void aPressOnAnEmptyListEndsAddMode_data() {
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        for (NoLine where : {NoLine::HeaderRow, NoLine::BelowLines}) {
            const QByteArray at = NoLineName(where);
            QTest::newRow(at + ", nothing typed") << int(where) << int(Qt::LeftButton) << false << 0;
            QTest::newRow(at + ", typed, cancel") << int(where) << int(Qt::LeftButton) << true << int(vbCancel);
            QTest::newRow(at + ", typed, ok") << int(where) << int(Qt::LeftButton) << true << int(vbOK);
        }
        QTest::newRow("right press below the lines, typed, ok") << int(NoLine::BelowLines) << int(Qt::RightButton) << true << int(vbOK);
        QTest::newRow("middle press on the header row, nothing typed") << int(NoLine::HeaderRow) << int(Qt::MiddleButton) << false << 0;
    }
    void aPressOnAnEmptyListEndsAddMode() {
        QFETCH(int, where);
        QFETCH(int, button);
        QFETCH(bool, typed);
        QFETCH(int, answer);
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('6603', '财务费用', NULL)");
        QWidget* w = Drive::Open(kScreen);
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        QCOMPARE(grid->Rows(), 1);
        auto* tree = Drive::Get<QWidget>(w, "TreeView1");
        Drive::Click(w, "Command1");
        if (typed) {
            Drive::Type(w, "Text1(0)", "POS");
            Drive::Click(w, "Check1");
            Drive::Click(w, "Command4");
            QVERIFY(tree->isVisible());
        }
        Drive::ClearMessages();
        if (answer) Drive::Answer(answer);
        PressOnNoLine(grid, NoLine(where), Qt::MouseButton(button));
        Drive::Settle();
        QCOMPARE(Drive::Messages(), answer ? QStringList{EditedRecord::DropQuestion()} : QStringList());
        if (answer == vbCancel) {
            QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
            QCOMPARE(Editor(w), (QStringList{"POS", "有", "", "", ""}));
            QVERIFY(tree->isVisible());
            QVERIFY(Enabled(w, "Command2") && !Enabled(w, "Command3"));
            QVERIFY(Drive::Typed(w));
            return;
        }
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QVERIFY(!tree->isVisible());
        QVERIFY(!Enabled(w, "Command2") && !Enabled(w, "Command3"));
        QCOMPARE(Editor(w), (QStringList{"", "", "", "", ""}));
        QVERIFY(!Drive::Typed(w));
        // Nothing is left typed: 新增 asks nothing.
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Messages().size(), answer ? 1 : 0);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
    }
};

QTEST_MAIN(TestPaymentMethods)
#include "tst_paymentmethods.moc"
