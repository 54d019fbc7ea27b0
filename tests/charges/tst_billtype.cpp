// The bill-type screen as the administrator uses it: opening, the fixed-amount rule,
// the checks and writes of a save, deleting, and the add toggle.
#include "Driver.h"
#include "ReadsRefused.h"

#include "common/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace {
// Every test opens the screen by this name through Drive::Open, and cleanup closes it again after
// each test.
const QString kScreen = QStringLiteral("frm票据类型设置");
const QString kGrid = QStringLiteral("MSFlexGrid1");
// The hidden last grid column holds the row's ID: header checks stop before it, its width is 0,
// and full-row checks end with it, so a row has 12 cells.
constexpr int kIdCol = 11;

// Three bill types; in text order of the code: 10 (every optional column null),
// 2 (fixed, with a maximum amount other than its face value), 3 (a receipt).
void Fixture(const TestDb& db) {
    // Bill type 2 stores a maximum of 2 against a face value of 1.5, so a test can tell the stored
    // maximum apart from one mirrored from the face value.
    db.Script(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号, 票据类型) VALUES ('10', '旧收据');\n"
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)"
        " VALUES ('2', '定额发票', 1, 1.5, 100, 2, '停车', '发票', 0, 1);\n"
        "INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)"
        " VALUES ('3', '普通收据', 0, 0, 50, 10000, NULL, '收据', 8, 0);\n"));
}

// The tests compare this ID with the hidden grid cell, and check that it is above zero to show
// that the row was written.
qint64 IdOf(const TestDb& db, const QString& code) {
    return db.Value("SELECT ID FROM 票据类型 WHERE 票据类型代号 = ?", {code}).toLongLong();
}

bool Enabled(const QWidget* w, const QString& name) { return Drive::Get<QWidget>(w, name)->isEnabled(); }

// Pastes a text into a box: the box's key filter does not see it.
void Paste(const QWidget* w, const QString& name, const QString& text) {
    // The text goes in through insert, not through typed keys, so characters the box would drop on
    // typing reach the save's own checks.
    auto* box = Drive::Get<QLineEdit>(w, name);
    box->setFocus();
    // Selecting everything first makes insert replace the box's whole text, as a paste over a
    // selected box does, instead of adding to it.
    box->selectAll();
    box->insert(text);
}
}

// Each slot builds its own ScreenFixture and database and opens the screen anew, so no slot
// depends on another's state.
class TestBillType : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    // QtTest calls this after every test function and after every data row, so each case starts
    // with no screen left open.
    void cleanup() { Drive::CloseAll(); }

    // With no row to go back to, the add toggle shows its cancel text but is disabled, and delete
    // is off; the first save turns the toggle back into 新增 and enables it.
    void anEmptyTableOpensInAddModeAndTakesTheFirstBillType() {
        ScreenFixture fx;
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
        QVERIFY(!Enabled(w, "Command1"));
        QVERIFY(Enabled(w, "Command2"));
        QVERIFY(!Enabled(w, "Command3"));
        QCOMPARE(Drive::Text(w, "Text7"), QStringLiteral("0"));
        QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("发票"));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList());

        Drive::Type(w, "Text1", "01");
        Drive::Type(w, "Text2", "普通发票");
        Drive::Type(w, "Text4", "50");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList());
        const qint64 id = IdOf(fx.db, "01");
        QVERIFY(id > 0);
        // A new row reads back its empty boxes as zeros: face value, maximum and lines show "0",
        // while an unticked fixed amount shows 否 and an unticked no-number column stays empty.
        QCOMPARE(Drive::GridRow(w, kGrid, 1),
                 QStringList({"1", "01", "普通发票", "否", "0", "50", "0", "发票", "", "0", "", QString::number(id)}));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QVERIFY(Enabled(w, "Command1"));
        QVERIFY(Enabled(w, "Command2"));
        QVERIFY(!Enabled(w, "Command3"));
    }

    void opensOnTheFirstCodeInTextOrder() {
        ScreenFixture::Options o;
        o.userName = QStringLiteral("王芳");
        o.deptName = QStringLiteral("财务部");
        o.postName = QStringLiteral("会计");
        // The fixture's user, department and post names are what status bar panels 2, 4 and 6 must
        // show.
        ScreenFixture fx(o);
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        // The header is checked up to kIdCol only, because the ID column is hidden by its zero
        // width.
        QCOMPARE(Drive::GridRow(w, kGrid, 0).mid(0, kIdCol),
                 QStringList({"序", "类型代号", "类型", "定额票据", "面值", "每本份数", "最大金额", "种类", "用途", "行数", "无编号"}));
        QCOMPARE(grid->ColWidth(kIdCol), 0);
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "2", "3"}));
        // Code 10 has every optional column null: the numbers show empty and the fixed amount
        // shows 否, but lines shows "0".
        QCOMPARE(Drive::GridRow(w, kGrid, 1).mid(1, 10), QStringList({"10", "旧收据", "否", "", "", "", "", "", "0", ""}));
        QCOMPARE(Drive::GridRow(w, kGrid, 2).mid(1, 10), QStringList({"2", "定额发票", "是", "1.5", "100", "2", "发票", "停车", "0", "是"}));
        QCOMPARE(grid->TextMatrix(3, kIdCol), QString::number(IdOf(fx.db, "3")));
        // Because the codes sort as text, the screen opens on "10" and not on "2".
        QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("10"));
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("旧收据"));
        QCOMPARE(Drive::Text(w, "Text7"), QStringLiteral("0"));
        QVERIFY(Enabled(w, "Command2") && Enabled(w, "Command3"));
        auto* bar = Drive::Get<PanelStatusBar>(w, "StatusBar1");
        QCOMPARE(QStringList({bar->PanelText(2), bar->PanelText(4), bar->PanelText(6)}), QStringList({"王芳", "财务部", "会计"}));
    }

    // Showing a row whose tick differs from the box's counts as a change of the tick.
    void fixedAmountRuleFollowsTheRowsShown_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("faceEnabled");
        QTest::addColumn<bool>("maxEnabled");
        QTest::addColumn<QString>("maxText");
        // At opening the unticked row of code 10 is shown, so the tick has not changed yet: both
        // boxes stay enabled, and the null maximum shows empty.
        QTest::newRow("plain row at opening: no change yet") << QList<int>{} << true << true << "";
        QTest::newRow("plain to plain: no change") << QList<int>{3} << true << true << "10000";
        // Row 2 is ticked, so showing it changes the tick: the maximum box is disabled but keeps
        // the stored 2, not the face value 1.5.
        QTest::newRow("fixed row: stored maximum kept") << QList<int>{2} << true << false << "2";
        // Going back to an unticked row is a second change, and the untick disables the face value
        // box even though the row's own face value is 0.
        QTest::newRow("fixed, then plain") << QList<int>{2, 3} << false << true << "10000";
        QTest::newRow("fixed, plain, fixed") << QList<int>{2, 3, 2} << true << false << "2";
    }
    void fixedAmountRuleFollowsTheRowsShown() {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, faceEnabled);
        QFETCH(bool, maxEnabled);
        QFETCH(QString, maxText);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // Clicking column 2 of each listed row in turn shows that row, as a user would.
        for (int row : clicks) Drive::ClickCell(w, kGrid, row, 2);
        QCOMPARE(Enabled(w, "Text3"), faceEnabled);
        QCOMPARE(Enabled(w, "Text5"), maxEnabled);
        QCOMPARE(Drive::Text(w, "Text5"), maxText);
    }

    void tickingMirrorsTheFaceValueIntoTheMaximum() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // Command1 starts a new bill type, so the tick and the boxes begin from add mode and not
        // from a stored row.
        Drive::Click(w, "Command1");
        Drive::Click(w, "Check1");
        Drive::Type(w, "Text3", "50");
        QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("50"));
        QVERIFY(!Enabled(w, "Text5"));
        // Unticking frees the maximum and locks the face value, but leaves both boxes holding the
        // mirrored 50.
        Drive::Click(w, "Check1");
        QVERIFY(Enabled(w, "Text5"));
        QVERIFY(!Enabled(w, "Text3"));
        QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("50"));
        QCOMPARE(Drive::Text(w, "Text5"), QStringLiteral("50"));
    }

    void faceValueTakesDigitsAndOnePoint_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimal") << "1.5" << "1.5";
        // Only the first point is kept and the later ones are dropped, so "1.2.3" keeps the digits
        // 1, 2, 3 and becomes "1.23".
        QTest::newRow("second point dropped") << "1.2.3" << "1.23";
        QTest::newRow("sign and letters dropped") << "-5a" << "5";
        QTest::newRow("comma dropped") << "1,5" << "15";
    }
    void faceValueTakesDigitsAndOnePoint() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ScreenFixture fx;
        QWidget* w = Drive::Open(kScreen);
        Drive::Type(w, "Text3", typed);
        QCOMPARE(Drive::Text(w, "Text3"), shown);
        // Dropped characters are filtered silently, so no message box appears.
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // Each case starts from a new bill type that would be saved ("05", "收据", 50 copies);
    // "Box=text" is typed, "Box:=text" pasted, "Check1" ticks the fixed amount.
    void saveChecksInOrder_data() {
        // The save stops at the first failing check, in this order: code, name, face value when
        // ticked, face value as a number, copies, maximum, lines. Rows that break two boxes show
        // which check comes first.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("code empty") << QStringList{"Text1="} << "请输入发票类型代号" << "Text1";
        // A code of blanks counts as empty, yet a code with a leading blank is stored with that
        // blank kept.
        QTest::newRow("code of blanks") << QStringList{"Text1=   "} << "请输入发票类型代号" << "Text1";
        QTest::newRow("name empty, copies empty") << QStringList{"Text2=", "Text4="} << "请输入发票类型" << "Text2";
        // With the tick set and no face value, the face value check comes before the emptied
        // copies.
        QTest::newRow("fixed without face value") << QStringList{"Check1", "Text4="} << "请输入面值" << "Text3";
        // A pasted "1,5" gets past the key filter, so the save's number check refuses it, rather
        // than the check for a missing face value.
        QTest::newRow("fixed, pasted face value") << QStringList{"Check1", "Text3:=1,5"} << "请输入数字" << "Text3";
        QTest::newRow("plain, pasted face value") << QStringList{"Text3:=abc"} << "请输入数字" << "Text3";
        QTest::newRow("copies empty") << QStringList{"Text4="} << "请输入每本（箱）票据的份数" << "Text4";
        QTest::newRow("copies letters") << QStringList{"Text4=abc"} << "请输入数字" << "Text4";
        // Copies must be a whole number, so "12.5" is refused like letters.
        QTest::newRow("copies with a fraction") << QStringList{"Text4=12.5"} << "请输入数字" << "Text4";
        // Unlike the face value box, the maximum box lets a typed comma through to the save, which
        // refuses "1,000".
        QTest::newRow("maximum not a number") << QStringList{"Text5=1,000"} << "请输入数字" << "Text5";
        QTest::newRow("lines not a number") << QStringList{"Text7=x"} << "请输入数字" << "Text7";
    }
    void saveChecksInOrder() {
        QFETCH(QStringList, edits);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        Drive::Type(w, "Text1", "05");
        Drive::Type(w, "Text2", "收据");
        Drive::Type(w, "Text4", "50");
        // ":=" is tested before "=" because a paste entry also contains "="; section splits at the
        // first separator only, so "Text1=   " types three blanks.
        for (const QString& e : edits) {
            if (e == "Check1") Drive::Click(w, e);
            else if (e.contains(":=")) Paste(w, e.section(":=", 0, 0), e.section(":=", 1));
            else Drive::Type(w, e.section('=', 0, 0), e.section('=', 1));
        }
        // Messages from the earlier steps are cleared so that only the save's message is compared.
        Drive::ClearMessages();
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        QCOMPARE(w->focusWidget(), Drive::Get<QWidget>(w, focus));
        // A refused save writes nothing and leaves the screen in add mode.
        QCOMPARE(fx.db.Count("票据类型"), 3);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
    }

    // The code " O'Neil" keeps its leading blank and apostrophe exactly as typed; the tick and the
    // face value 1.5 mirror into a maximum of 1.5; the emptied lines box writes 0 and the empty
    // purpose writes Null.
    void aNewBillTypeIsStoredAsTypedAndAppended() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        // Add mode empties the name and resets lines to "0".
        QCOMPARE(Drive::Text(w, "Text2"), QString());
        QCOMPARE(Drive::Text(w, "Text7"), QStringLiteral("0"));
        Drive::Type(w, "Text1", " O'Neil");
        Drive::Type(w, "Text2", "定额收据");
        Drive::Click(w, "Check1");
        Drive::Type(w, "Text3", "1.5");
        Drive::Type(w, "Text4", "100");
        // The kind box takes a value typed by the user, and that value is stored as typed.
        Drive::Type(w, "Combo1", "代金券");
        Drive::Type(w, "Text7", "");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList());

        const QSqlRecord r = fx.db.Rows("SELECT * FROM 票据类型 WHERE 票据类型代号 = ?", {" O'Neil"}).value(0);
        QCOMPARE(r.value("定额").toInt(), 1);
        QCOMPARE(r.value("面值").toDouble(), 1.5);
        QCOMPARE(r.value("最大额").toDouble(), 1.5);
        QCOMPARE(r.value("类别").toString(), QStringLiteral("代金券"));
        QCOMPARE(r.value("行数").toInt(), 0);
        QVERIFY(r.isNull("说明"));
        // The new row is appended as row 4, after the rows already shown, and is not placed by its
        // code.
        QCOMPARE(Drive::GridRow(w, kGrid, 4),
                 QStringList({"4", " O'Neil", "定额收据", "是", "1.5", "100", "1.5", "代金券", "", "0", "",
                              r.value("ID").toString()}));

        // Saved again, it is the same row that changes.
        Drive::Type(w, "Text2", "定额收据（新）");
        // A second save updates the same ID, so the count stays 4.
        Drive::Click(w, "Command2");
        QCOMPARE(fx.db.Count("票据类型"), 4);
        QCOMPARE(fx.db.Value("SELECT 票据类型 FROM 票据类型 WHERE ID = ?", {r.value("ID")}).toString(), QStringLiteral("定额收据（新）"));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).at(2), QStringLiteral("定额收据（新）"));
    }

    // A save whose row cannot be read back: the box says the bill type was saved; the row
    // shows it as written, add mode ends, and the next save changes that same row.
    void aSaveWhoseRowCannotBeReadBackIsSaidAndShownAsWritten() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command1");
        Drive::Type(w, "Text1", "N1");
        Drive::Type(w, "Text2", "新收据");
        Drive::Type(w, "Text4", "50");
        Drive::Type(w, "Combo1", "收据");
        {
            // The braces end the refusal before the checks below read the table through IdOf and
            // the count.
            const ReadsRefused refused("票据类型", "INSERT INTO 票据类型");
            Drive::Click(w, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        // Exactly one message appears: it says the bill type was saved and carries the read-back
        // error.
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "票据类型已保存。", "错误号：23\n错误描述：", "票据类型"),
                 qPrintable(Drive::Messages().first()));
        const qint64 id = IdOf(fx.db, "N1");
        QVERIFY(id > 0);
        // Shown as written, the empty face value and maximum stay empty here, where a row read
        // back shows them as "0".
        QCOMPARE(Drive::GridRow(w, kGrid, 4), QStringList({"4", "N1", "新收据", "否", "", "50", "", "收据", "", "0", "",
                                                           QString::number(id)}));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));

        Drive::ClearMessages();
        Drive::Type(w, "Text2", "改名收据");
        {
            // The update's read-back is refused too, and the save still changes the same ID
            // instead of adding a row.
            const ReadsRefused refused("票据类型", "UPDATE 票据类型");
            Drive::Click(w, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "票据类型已保存。", "错误号：23\n错误描述：", "票据类型"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(fx.db.Count("票据类型"), 4);
        QCOMPARE(fx.db.Value("SELECT 票据类型 FROM 票据类型 WHERE ID = ?", {id}).toString(), QStringLiteral("改名收据"));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).at(2), QStringLiteral("改名收据"));
        // The grid keeps four codes with "N1" last, so no row was added or moved.
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "2", "3", "N1"}));
    }

    void aTakenCodeIsRefusedWithTheCodeSelected_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new bill type") << true;
        QTest::newRow("code of a shown row changed") << false;
    }
    void aTakenCodeIsRefusedWithTheCodeSelected() {
        QFETCH(bool, adding);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        if (adding) {
            Drive::Click(w, "Command1");
            Drive::Type(w, "Text2", "重复");
            Drive::Type(w, "Text4", "10");
        } else {
            // Clicking row 3 shows code 3; changing it to the "2" of another row must clash just
            // as a new bill type does.
            Drive::ClickCell(w, kGrid, 3, 1);
        }
        Drive::Type(w, "Text1", "2");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList{"2票据类型编号已经存在，请输入新的编号"});
        // The clashing code is left selected, so the user can type over it at once.
        QCOMPARE(Drive::Get<QLineEdit>(w, "Text1")->selectedText(), QStringLiteral("2"));
        QCOMPARE(Drive::Text(w, "Command1"), adding ? QStringLiteral("取消新增") : QStringLiteral("新增"));
        QCOMPARE(fx.db.Count("票据类型"), 3);
        // Row 3 keeps its code and name, so the refused rename wrote nothing.
        QCOMPARE(fx.db.Count("票据类型", "票据类型代号 = '3' AND 票据类型 = '普通收据'"), 1);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList({"10", "2", "3"}));
    }

    void aChangedCodeRenamesTheRowShown() {
        ScreenFixture fx;
        Fixture(fx.db);
        const qint64 id = IdOf(fx.db, "3");
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, 3, 2);
        // Changing the code of a shown row renames that row: the ID stays the same and no row is
        // added.
        Drive::Type(w, "Text1", "30");
        // An emptied maximum is written as 0 and shown as "0".
        Drive::Type(w, "Text5", "");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(fx.db.Value("SELECT 票据类型代号 FROM 票据类型 WHERE ID = ?", {id}).toString(), QStringLiteral("30"));
        QCOMPARE(fx.db.Value("SELECT 最大额 FROM 票据类型 WHERE ID = ?", {id}).toDouble(), 0.0);
        QCOMPARE(fx.db.Count("票据类型"), 3);
        QCOMPARE(Drive::GridRow(w, kGrid, 3).mid(0, 2), QStringList({"3", "30"}));
        QCOMPARE(Drive::GridRow(w, kGrid, 3).at(6), QStringLiteral("0"));
        QCOMPARE(Drive::GridRow(w, kGrid, 3).at(kIdCol), QString::number(id));
    }

    // The row clicked is deleted, whatever the code box was changed to meanwhile.
    void deleteRemovesTheRowShownAndRenumbers_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("shown");
        // After a delete the screen shows the row that now holds the deleted row's place, or the
        // new last row: deleting the last row (3) shows "2".
        QTest::newRow("first") << 1 << "10" << QStringList{"2", "3"} << "2";
        QTest::newRow("middle") << 2 << "2" << QStringList{"10", "3"} << "3";
        QTest::newRow("last") << 3 << "3" << QStringList{"10", "2"} << "2";
    }
    void deleteRemovesTheRowShownAndRenumbers() {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QStringList, left);
        QFETCH(QString, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickCell(w, kGrid, row, 2);
        // The code box is set to the code of a row that stays, so a delete that went by the box
        // would hit the wrong row.
        Drive::Type(w, "Text1", left.first());
        // Answer sets the reply to the next question; with 否 the delete does nothing.
        Drive::Answer(vbNo);
        Drive::Click(w, "Command3");
        QCOMPARE(fx.db.Count("票据类型"), 3);
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3");
        // The question names the clicked row's code, not the box's text.
        QCOMPARE(Drive::LastMessage(), "是否确认要删除" + code + "?");
        QCOMPARE(fx.db.Count("票据类型", "票据类型代号 = ?", {code}), 0);
        QCOMPARE(fx.db.Count("票据类型"), 2);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), left);
        QCOMPARE(Drive::GridColumn(w, kGrid, 0), QStringList({"1", "2"}));
        QCOMPARE(Drive::Text(w, "Text1"), shown);
    }

    // Deleting the only row forces add mode with the toggle and delete disabled; the boxes keep
    // the deleted row's values, so a save writes code 01 with 25 copies back.
    void deletingTheLastRowForcesAddMode() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 票据类型 (票据类型代号, 票据类型, 份数) VALUES ('01', '发票', 25)");
        QWidget* w = Drive::Open(kScreen);
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3");
        QCOMPARE(fx.db.Count("票据类型"), 0);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList());
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
        QVERIFY(!Enabled(w, "Command1"));
        QVERIFY(!Enabled(w, "Command3"));
        QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
        Drive::Click(w, "Command2");
        QCOMPARE(fx.db.Count("票据类型", "票据类型代号 = '01' AND 份数 = 25"), 1);
        QCOMPARE(Drive::GridColumn(w, kGrid, 1), QStringList{"01"});
        QVERIFY(Enabled(w, "Command1"));
    }

    void theAddToggleAndRowClicks() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // Row 2 is the ticked bill type, so the test can see whether add mode keeps the tick.
        Drive::ClickCell(w, kGrid, 2, 1);
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
        QVERIFY(!Enabled(w, "Command3"));
        QVERIFY(Drive::Get<QCheckBox>(w, "Check1")->isChecked());  // the ticks stay
        // 取消 shows the row clicked again, as stored, with its buttons.
        const QString code2 = Drive::GridRow(w, kGrid, 2).at(1);
        Drive::Click(w, "Command1");
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1"), code2);
        QVERIFY(Enabled(w, "Command2") && Enabled(w, "Command3"));
        Drive::Click(w, "Command1");
        // Clicking a row while adding ends add mode and shows that row with its kind.
        Drive::ClickCell(w, kGrid, 3, 1);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("3"));
        QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("收据"));
        QVERIFY(Enabled(w, "Command2") && Enabled(w, "Command3"));
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestBillType)
#include "tst_billtype.moc"
