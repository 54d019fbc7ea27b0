// The interface-address screens: first use, update in place, deletion with Yes and No,
// blanks only, the address stored exactly as typed, and an address left as read not
// written again (its CR LF kept, another administrator's change kept).
#include "Driver.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/MsgBox.h"
#include "invoicing/InterfaceAddressForm.h"

#include <QPlainTextEdit>

class TestInterfaceAddress : public QObject {
    Q_OBJECT
private slots:
    void init() { DialogHooks::Clear(); }

    void firstUseUpdateAndDelete_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("e-invoice") << "frm电子发票接口设置" << "电子发票接口URL" << "确认要删除电子发票接口URL设置？";
        QTest::newRow("scan-to-pay") << "frm扫码支付接口设置" << "扫码支付接口URL" << "确认要删除扫码支付接口URL设置？";
    }
    void firstUseUpdateAndDelete() {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        QFETCH(QString, confirm);
        ScreenFixture fx;
        // The other screen's row is never touched.
        fx.db.Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('其他接口URL', 'http://other')");
        QWidget* s = Drive::Open(screen);
        QCOMPARE(Drive::Text(s, "Label1"), name);
        QCOMPARE(Drive::Text(s, "Text1"), QString());

        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages(), QStringList{"请输入URL"});
        QCOMPARE(fx.db.Count("系统设置表", "名称 = ?", {name}), 0);

        // An apostrophe is stored as typed, blanks included.
        const QString typed = " http://h/it's?a=1 ";
        Drive::Type(s, "Text1", typed);
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE 名称 = ?", {name}).toString(), typed);
        const qint64 id = fx.db.Value("SELECT ID FROM 系统设置表 WHERE 名称 = ?", {name}).toLongLong();
        QCOMPARE(static_cast<InterfaceAddressForm*>(s)->RowId(), id);
        QCOMPARE(Drive::Text(s, "Text1"), typed);

        // Changed: the same row, no message.
        Drive::Type(s, "Text1", "http://new");
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Count("系统设置表", "名称 = ?", {name}), 1);
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE ID = ?", {id}).toString(), QString("http://new"));
        QCOMPARE(Drive::Messages().size(), 1);

        // Emptied (blanks only), No: the stored address comes back.
        Drive::Type(s, "Text1", "   ");
        Drive::Answer(vbNo);
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages().last(), confirm);
        QCOMPARE(Drive::Text(s, "Text1"), QString("http://new"));
        QCOMPARE(fx.db.Count("系统设置表", "名称 = ?", {name}), 1);

        // Yes: the row goes; the next empty save asks for an address.
        Drive::Type(s, "Text1", "");
        Drive::Answer(vbYes);
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Count("系统设置表", "名称 = ?", {name}), 0);
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages().last(), QString("请输入URL"));
        QCOMPARE(fx.db.Count("系统设置表"), 1);
    }

    // An address of two lines stored with CR LF is shown; another administrator may then
    // change it, and 设置 is clicked with or without something typed.
    void anAddressIsWrittenOnlyWhenChanged_data() {
        QTest::addColumn<QString>("other");     // their address, set after the screen read it; empty: none
        QTest::addColumn<QString>("typed");     // typed in place of the address; null: nothing typed
        QTest::addColumn<bool>("refused");      // 设置 says another changed it meanwhile
        QTest::addColumn<QString>("stored");
        const QString read = QStringLiteral("http://a\r\nhttp://b");
        QTest::newRow("nothing typed: stored as it was") << QString() << QString() << false << read;
        QTest::newRow("a third line typed: written with CR LF")
            << QString() << QStringLiteral("http://a\nhttp://b\nhttp://c") << false << QStringLiteral("http://a\r\nhttp://b\r\nhttp://c");
        QTest::newRow("another's address, nothing typed: theirs stays")
            << QStringLiteral("http://theirs") << QString() << false << QStringLiteral("http://theirs");
        QTest::newRow("another's address, another typed here: refused, theirs stays")
            << QStringLiteral("http://theirs") << QStringLiteral("http://mine") << true << QStringLiteral("http://theirs");
    }
    void anAddressIsWrittenOnlyWhenChanged() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', ?)", {QStringLiteral("http://a\r\nhttp://b")});
        QWidget* s = Drive::Open("frm电子发票接口设置");
        if (!other.isEmpty()) OtherAdmin(fx.db).Exec("UPDATE 系统设置表 SET 值 = ? WHERE 名称 = '电子发票接口URL'", {other});
        if (!typed.isNull()) Drive::Type(s, "Text1", typed);
        const QString shown = Drive::Get<QPlainTextEdit>(s, "Text1")->toPlainText();
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages(), refused ? QStringList{ChangedMeanwhileText()} : QStringList());
        QCOMPARE(fx.db.Count("系统设置表"), 1);
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表").toString(), stored);
        // Refused, the typing stays, and closing asks before it goes.
        QCOMPARE(Drive::Get<QPlainTextEdit>(s, "Text1")->toPlainText(), shown);
        if (refused) {
            Drive::Answer(vbCancel);
            s->close();
            Drive::Settle();
            QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
            QVERIFY(s->isVisible());
        }
    }

    // The box emptied and the delete confirmed while another administrator changed or
    // deleted the address: only the address the screen read is deleted (compared whatever
    // its line breaks); another's new address stays, refused with the box that says so.
    void emptiedDeletesOnlyTheAddressRead_data() {
        QTest::addColumn<QString>("other");  // the other's statement after the screen read the address
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");  // the row afterwards; null: none
        const QString update = "UPDATE 系统设置表 SET 值 = '%1' WHERE 名称 = '电子发票接口URL'";
        QTest::newRow("as read: deleted") << QString() << false << QString();
        QTest::newRow("another's address: refused, theirs stays") << update.arg("http://theirs") << true << "http://theirs";
        QTest::newRow("only the line breaks differ: deleted") << update.arg("http://a\nhttp://b") << false << QString();
        QTest::newRow("deleted by another") << "DELETE FROM 系统设置表 WHERE 名称 = '电子发票接口URL'" << false << QString();
        QTest::newRow("the row given another name by another program: refused, the row stays")
            << "UPDATE 系统设置表 SET 名称 = '旧电子发票接口URL' WHERE 名称 = '电子发票接口URL'" << true
            << "http://a\r\nhttp://b";
    }
    void emptiedDeletesOnlyTheAddressRead() {
        QFETCH(QString, other);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', ?)", {QStringLiteral("http://a\r\nhttp://b")});
        QWidget* s = Drive::Open("frm电子发票接口设置");
        if (!other.isEmpty()) OtherAdmin(fx.db).Exec(other);
        Drive::Type(s, "Text1", "");
        Drive::Answer(vbYes);
        Drive::Click(s, "Command1");
        QStringList said{QStringLiteral("确认要删除电子发票接口URL设置？")};
        if (refused) said << ChangedMeanwhileText();
        QCOMPARE(Drive::Messages(), said);
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表").toString(), stored.isNull() ? QString() : stored);
        QCOMPARE(fx.db.Count("系统设置表"), stored.isNull() ? 0 : 1);
    }

    // A first address set while another administrator set theirs since the screen opened
    // on none: nothing written (one row of the name, theirs), the box says so and the
    // typing stays; 设置 again writes it over theirs, in place.
    void aFirstAddressAnotherSetMeanwhile() {
        ScreenFixture fx;
        QWidget* s = Drive::Open("frm电子发票接口设置");
        OtherAdmin(fx.db).Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', 'http://theirs')");
        Drive::Type(s, "Text1", "http://mine");
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
        QCOMPARE(fx.db.Count("系统设置表", "名称 = '电子发票接口URL'"), 1);
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE 名称 = '电子发票接口URL'").toString(), QString("http://theirs"));
        QCOMPARE(Drive::Get<QPlainTextEdit>(s, "Text1")->toPlainText(), QString("http://mine"));
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(fx.db.Count("系统设置表", "名称 = '电子发票接口URL'"), 1);
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE 名称 = '电子发票接口URL'").toString(), QString("http://mine"));
    }

    // Several rows of the name: the lowest ID is shown and changed.
    void firstRowIsTheLowestId() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('扫码支付接口URL', 'first')");
        fx.db.Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('扫码支付接口URL', 'second')");
        QWidget* s = Drive::Open("frm扫码支付接口设置");
        QCOMPARE(Drive::Text(s, "Text1"), QString("first"));
        Drive::Type(s, "Text1", "changed");
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE ID = (SELECT MIN(ID) FROM 系统设置表)").toString(),
                 QString("changed"));
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE ID = (SELECT MAX(ID) FROM 系统设置表)").toString(),
                 QString("second"));
    }

    // A first address whose row cannot be read back: the box says it was saved, and the
    // row written is the one the screen works with, so the next save changes it.
    void firstAddressNotReadBack() {
        ScreenFixture fx;
        QWidget* s = Drive::Open("frm电子发票接口设置");
        Drive::Type(s, "Text1", "http://first");
        {
            const ReadsRefused refused("系统设置表", "INSERT INTO 系统设置表");
            Drive::Click(s, "Command1");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "接口地址已保存。", "错误号：23\n错误描述：", "系统设置表"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(Drive::Text(s, "Text1"), QString("http://first"));
        Drive::Type(s, "Text1", "http://second");
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Count("系统设置表", "名称 = '电子发票接口URL'"), 1);
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE 名称 = '电子发票接口URL'").toString(), QString("http://second"));
    }

    // An address that cannot be read keeps the screen closed (one box), so that nothing
    // typed over an empty box can write a second row of the name; once it can be read the
    // screen opens on it, and a save changes the stored row.
    void anAddressUnreadOnOpeningIsChangedNotWrittenTwice() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', 'http://stored')");
        fx.db.Exec("ALTER TABLE 系统设置表 RENAME TO 系统设置表old");
        QVERIFY(!Screens::Show("frm电子发票接口设置"));
        QVERIFY(!Screens::Get("frm电子发票接口设置"));
        QCOMPARE(Drive::Messages().size(), 1);
        fx.db.Exec("ALTER TABLE 系统设置表old RENAME TO 系统设置表");
        QWidget* s = Drive::Open("frm电子发票接口设置");
        QCOMPARE(Drive::Text(s, "Text1"), QString("http://stored"));
        Drive::Type(s, "Text1", "http://typed");
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(fx.db.Count("系统设置表", "名称 = '电子发票接口URL'"), 1);
        QCOMPARE(fx.db.Value("SELECT 值 FROM 系统设置表 WHERE 名称 = '电子发票接口URL'").toString(), QString("http://typed"));
    }
};

QTEST_MAIN(TestInterfaceAddress)
#include "tst_interfaceaddress.moc"
