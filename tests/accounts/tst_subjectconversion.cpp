// The invoice-subject conversion list frm会计科目转换: adding with the subject picker,
// refusals (blanks, a code stored already), changing and deleting the selected row, rows
// that vanished meanwhile, and a write that fails.
#include "Driver.h"
#include "AccountsFixture.h"
#include "DatabaseHeld.h"
#include "ReadsRefused.h"

#include "accounts/frm会计科目浏览.h"

#include <QLineEdit>
#include <QListWidget>

namespace {
const QString kScreen = QStringLiteral("frm会计科目转换");

void Fixture(const TestDb& db) {
    // The accounting subjects the picker can offer; their chart names (名6602 and so on) are what a
    // pick writes.
    AccountsFixture::Subjects("6602 660201>6602 660203>6602");
    // Rows sorts codes as text, so "10" comes before "9" in kStored, while the screen's list shows
    // 9 first.
    db.Script("INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注) VALUES ('10', '餐饮', '660203', '招待费', '');\n"
              "INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注) VALUES ('9', '办公用品', '660201', '办公 费', '备注');\n");
}
QString Rows(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注 FROM 票据科目转换 ORDER BY 发票科目代号"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toString()}.join("|");
    return out.join(",");
}
// section(',', 1) is the 9 row alone and section(',', 0, 0) is the 10 row; the tests use them when
// one of the two is gone.
const QString kStored = "10|餐饮|660203|招待费|,9|办公用品|660201|办公 费|备注";

frm会计科目浏览* Picker() { return Screens::Get<frm会计科目浏览>("frm会计科目浏览"); }
// Command5 opens the subject browser. The tree node keyed "$"+code is clicked and confirmed with
// Command1, and Settle lets the pick reach Text3.
void PickSubject(QWidget* f, const QString& code) {
    Drive::Click(f, "Command5");
    QVERIFY(Picker());
    Drive::ClickNode(Picker(), "TreeView1", "$" + code);
    Drive::Click(Picker(), "Command1");
    Drive::Settle();
}
// Code, invoice name, accounting subject shown as "code name", and remark.
QStringList Fields(QWidget* f) {
    return {Drive::Text(f, "Text1"), Drive::Text(f, "Text2"), Drive::Text(f, "Text3"), Drive::Text(f, "Text4")};
}
// A read-only Text1 means the code of a listed entry cannot be retyped.
bool CodeEditable(QWidget* f) { return !Drive::Get<QLineEdit>(f, "Text1")->isReadOnly(); }
}

class TestSubjectConversion : public QObject {
    Q_OBJECT
private slots:
    // Each test opens the screen fresh, so open screens and the picker must not carry over.
    void cleanup() { Drive::CloseAll(); }

    void addRows() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"9 办公用品", "10 餐饮"}));
        // The first entry in the list is shown when the screen opens.
        QCOMPARE(Fields(f), (QStringList{"9", "办公用品", "660201 办公 费", "备注"}));
        QVERIFY(!CodeEditable(f));
        // Command1 switches between 新增 and 取消; clicking it here enters add mode and empties the
        // fields.
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QString("取消"));
        QCOMPARE(Fields(f), (QStringList{"", "", "", ""}));
        QVERIFY(CodeEditable(f));
        // The blanks are typed on purpose: the row stores "11", and the remark stores "说明" without
        // its blanks.
        Drive::Type(f, "Text1", " 11 ");
        Drive::Type(f, "Text2", "O'Brien 会议");
        PickSubject(f, "6602");
        // Text3 takes the subject's name from the chart, not from anything typed.
        QCOMPARE(Drive::Text(f, "Text3"), QString("6602 名6602"));
        Drive::Type(f, "Text4", " 说明 ");
        Drive::Click(f, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        // The apostrophe is stored as typed. In text order, 11 falls between the 10 row and the 9
        // row.
        QCOMPARE(Rows(fx.db), "10|餐饮|660203|招待费|,11|O'Brien 会议|6602|名6602|说明," + kStored.section(',', 1));
        // The insert writes CzyDH too; under ScreenFixture it is 8001.
        QCOMPARE(fx.db.Value("SELECT CzyDH FROM 票据科目转换 WHERE 发票科目代号 = '11'").toString(), QString("8001"));
        // Still adding: the fields are empty again and the code can be typed.
        QCOMPARE(Drive::Text(f, "Command1"), QString("取消"));
        QCOMPARE(Fields(f), (QStringList{"", "", "", ""}));
        QVERIFY(CodeEditable(f));
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"9 办公用品", "10 餐饮", "11 O'Brien 会议"}));
        // Nothing is marked after an add, so the next Command2 inserts again and does not update.
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->selectedItems().size(), 0);
        // "取消" leaves add mode and drops what was typed: with no entry marked the fields
        // are empty.
        Drive::Type(f, "Text1", "12");
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QString("新增"));
        QCOMPARE(Fields(f), (QStringList{"", "", "", ""}));
        // Out of add mode with nothing marked, the save is refused on the empty code, even after a
        // name and a subject are given below.
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), QString("发票科目代号不能为空!"));
        Drive::Type(f, "Text2", "x");
        PickSubject(f, "6602");
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), QString("发票科目代号不能为空!"));
        // Only the 11 row was added in this test.
        QCOMPARE(fx.db.Count("票据科目转换"), 3);
    }

    void refusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "" << "名" << "6602" << "发票科目代号不能为空!";
        // A code of blanks counts as empty.
        QTest::newRow("blank code") << "   " << "名" << "6602" << "发票科目代号不能为空!";
        QTest::newRow("blank name") << "12" << "  " << "6602" << "发票科目名称不能为空!";
        QTest::newRow("no accounting subject") << "12" << "名" << "" << "会计科目不能为空!";
        QTest::newRow("code stored already") << "9" << "名" << "6602" << "发票科目代号9已经存在,请重新输入!";
        // The code is trimmed before the duplicate check, so " 10 " matches the stored 10.
        QTest::newRow("code stored already, typed with blanks") << " 10 " << "名" << "6602" << "发票科目代号10已经存在,请重新输入!";
        QTest::newRow("blank inside the code") << "FP 5" << "名" << "6602" << "发票科目代号中不能有空格!";
        // U+3000, the full-width space, counts as a blank inside the code.
        QTest::newRow("full-width blank inside the code") << "FP\u30005" << "名" << "6602" << "发票科目代号中不能有空格!";
    }
    void refusals() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, subject);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::Click(f, "Command1");
        Drive::Type(f, "Text1", code);
        Drive::Type(f, "Text2", name);
        if (!subject.isEmpty()) PickSubject(f, subject);
        Drive::Click(f, "Command2");
        QTEST(Drive::Messages().join("|"), "message");
        QCOMPARE(Rows(fx.db), kStored);
        // A refusal leaves Text1 as typed, blanks included, so the user can correct it.
        QCOMPARE(Drive::Text(f, "Text1"), code);
        // A refusal keeps the screen in add mode.
        QCOMPARE(Drive::Text(f, "Command1"), QString("取消"));
    }

    void change() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickItem(f, "List1", "10 餐饮");
        QCOMPARE(Fields(f), (QStringList{"10", "餐饮", "660203 招待费", ""}));
        Drive::Type(f, "Text2", "餐饮'服务");
        PickSubject(f, "660201");
        Drive::Type(f, "Text4", "改");
        Drive::Click(f, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        // The code stays 10, and the subject's name comes from the chart.
        QCOMPARE(Rows(fx.db), "10|餐饮'服务|660201|名660201|改," + kStored.section(',', 1));
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"9 办公用品", "10 餐饮'服务"}));
        QCOMPARE(Drive::Text(f, "Text1"), QString("10"));  // the entry saved stays shown

        // A row deleted elsewhere meanwhile is not written back and the list is read again.
        Drive::ClickItem(f, "List1", "10 餐饮'服务");
        // The delete goes through the test's connection, behind the screen's back.
        fx.db.Exec("DELETE FROM 票据科目转换 WHERE 发票科目代号 = '10'");
        Drive::Type(f, "Text2", "又改");
        Drive::Click(f, "Command2");
        // The missing row is reported, and the list is read again rather than the row written
        // back.
        QCOMPARE(Drive::Messages(), QStringList{"发票科目代号为10的科目已不存在,列表已重新读取!"});
        QCOMPARE(Rows(fx.db), kStored.section(',', 1));
        QCOMPARE(Drive::Items(f, "List1"), QStringList{"9 办公用品"});
    }

    // A save whose list cannot be read again: the box says it was saved, and the list
    // shows the entry as written (a new one at its end, ready for the next one to be typed).
    void saveWhoseListCannotBeReadAgain() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::Click(f, "Command1");
        Drive::Type(f, "Text1", "11");
        Drive::Type(f, "Text2", "会议");
        PickSubject(f, "6602");
        {
            // Only the Command2 click runs inside this scope, so the checks below can read the
            // table again.
            const ReadsRefused refused("票据科目转换", "INSERT INTO 票据科目转换");
            Drive::Click(f, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        // The box must report the save, the error number 23 and the table that could not be read.
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "发票科目已保存。", "错误号：23\n错误描述：", "票据科目转换"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(fx.db.Count("票据科目转换", "发票科目代号 = '11'"), 1);
        // The list is built from what was written: the new entry is appended at its end.
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"9 办公用品", "10 餐饮", "11 会议"}));
        QCOMPARE(Drive::Text(f, "Command1"), QString("取消"));
        QCOMPARE(Fields(f), (QStringList{"", "", "", ""}));

        // Leave add mode first, so the click marks 10 for a change instead of adding.
        Drive::Click(f, "Command1");
        Drive::ClickItem(f, "List1", "10 餐饮");
        Drive::Type(f, "Text2", "餐饮服务");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("票据科目转换", "UPDATE 票据科目转换");
            Drive::Click(f, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "发票科目已保存。", "错误号：23\n错误描述：", "票据科目转换"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(fx.db.Value("SELECT 发票科目名称 FROM 票据科目转换 WHERE 发票科目代号 = '10'").toString(), QString("餐饮服务"));
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"9 办公用品", "10 餐饮服务", "11 会议"}));
        // After changing an existing entry the screen is no longer in add mode.
        QCOMPARE(Drive::Text(f, "Command1"), QString("新增"));
    }

    void remove() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickItem(f, "List1", "10 餐饮");
        // Answering No to the confirmation deletes nothing.
        Drive::Answer(vbNo);
        Drive::Click(f, "Command3");
        // The text is compared exactly, double space included.
        QCOMPARE(Drive::Messages(), QStringList{"是否要删除  发票科目为= 10 餐饮的信息？"});
        QCOMPARE(Rows(fx.db), kStored);
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), QString("删除成功!"));
        QCOMPARE(Rows(fx.db), kStored.section(',', 1));
        QCOMPARE(Drive::Items(f, "List1"), QStringList{"9 办公用品"});
        // After a delete nothing is marked, so the fields are cleared.
        QCOMPARE(Fields(f), (QStringList{"", "", "", ""}));
        Drive::Click(f, "Command3");  // nothing selected now
        QCOMPARE(Drive::LastMessage(), QString("没有可以删除的信息!"));
        QCOMPARE(fx.db.Count("票据科目转换"), 1);
    }

    // A code with a blank that another program stored is still shown, changed and
    // deleted as itself, never as the row of the code before its blank.
    void storedCodeWithBlank() {
        ScreenFixture fx;
        Fixture(fx.db);
        // Two codes where one is the other's prefix before a blank; the change and the delete must
        // match the whole code.
        fx.db.Script("INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注) VALUES ('FP', '发票', '6602', '名6602', '');\n"
                     "INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注) VALUES ('FP 5', '五号', '6602', '名6602', '');\n");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickItem(f, "List1", "FP 5 五号");
        QCOMPARE(Fields(f), (QStringList{"FP 5", "五号", "6602 名6602", ""}));
        Drive::Type(f, "Text2", "五号改");
        Drive::Click(f, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(fx.db.Value("SELECT 发票科目名称 FROM 票据科目转换 WHERE 发票科目代号 = 'FP 5'").toString(), QString("五号改"));
        // The FP row keeps its name, so the update matched only "FP 5".
        QCOMPARE(fx.db.Value("SELECT 发票科目名称 FROM 票据科目转换 WHERE 发票科目代号 = 'FP'").toString(), QString("发票"));
        Drive::ClickItem(f, "List1", "FP 5 五号改");
        Drive::Answer(vbYes);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), QString("删除成功!"));
        QCOMPARE(fx.db.Count("票据科目转换", "发票科目代号 = 'FP 5'"), 0);
        QCOMPARE(fx.db.Count("票据科目转换", "发票科目代号 = 'FP'"), 1);
    }

    // No fixture: the table is empty.
    void emptyTable() {
        ScreenFixture fx;
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::Items(f, "List1"), QStringList());
        QCOMPARE(Drive::Text(f, "Command1"), QString("新增"));
        // With no entry to show, the code is editable without entering add mode.
        QVERIFY(CodeEditable(f));
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), QString("没有可以删除的信息!"));
    }

    void failingWrite() {
        ScreenFixture fx;
        Fixture(fx.db);
        // The trigger aborts every insert into the table.
        fx.db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 票据科目转换 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* f = Drive::Open(kScreen);
        Drive::Click(f, "Command1");
        Drive::Type(f, "Text1", "12");
        Drive::Type(f, "Text2", "名");
        PickSubject(f, "6602");
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::Messages().size(), 1);
        // The box starts with kRefusedLine followed by the error number.
        QVERIFY(Drive::LastMessage().startsWith(kRefusedLine + "错误号："));
        QCOMPARE(DialogHooks::History().last().title, QString("提示"));
        QCOMPARE(Rows(fx.db), kStored);
        // After a failed write the typed values stay, so the save can be retried.
        QCOMPARE(Fields(f), (QStringList{"12", "名", "6602 名6602", ""}));
        // The list still shows only the two stored entries.
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"9 办公用品", "10 餐饮"}));
    }

    // Another program holds the database while 9 is shown: another entry clicked or
    // reached with a key says so in one box and leaves 9 in the fields and marked in the
    // list; once it is free, 删除 asks about 9 and deletes 9.
    void heldDatabase_data() {
        QTest::addColumn<bool>("key");
        QTest::newRow("10 clicked") << false;
        QTest::newRow("down to 10") << true;
    }
    void heldDatabase() {
        QFETCH(bool, key);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"9 办公用品", "10 餐饮"}));
        QCOMPARE(Fields(f), (QStringList{"9", "办公用品", "660201 办公 费", "备注"}));
        Drive::ClearMessages();
        {
            DatabaseHeld held(fx.db);
            // Both ways of moving to entry 10 must be refused alike while the database is held.
            if (key) Drive::Key(f, "List1", Qt::Key_Down);
            else Drive::ClickItem(f, "List1", "10 餐饮");
        }
        // Exactly one box, not one per attempt.
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Fields(f), (QStringList{"9", "办公用品", "660201 办公 费", "备注"}));
        // Row 0 is 9, so the list still marks the entry the fields show.
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->currentRow(), 0);
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::Messages(), (QStringList{"是否要删除  发票科目为= 9 办公用品的信息？", "删除成功!"}));
        // 9 is deleted and only the 10 row remains.
        QCOMPARE(Rows(fx.db), kStored.section(',', 0, 0));
    }
};

QTEST_MAIN(TestSubjectConversion)
#include "tst_subjectconversion.moc"
