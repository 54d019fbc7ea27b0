// The interface-file numbering panel of the invoicing-items screen: loading an
// office's pair, the key filter, the red line, the checks of "确定", and a save over
// another administrator's change.
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/Errors.h"
#include "common/Helpers.h"
#include "invoicing/InterfaceNumberPanel.h"
#include "invoicing/frm开票项目设置New.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace {
const QString kScreen = QStringLiteral("frm开票项目设置New");

// Offices A (888 from 5000), B (889, Null start), C (Null prefix, start 500).
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('01', '物业费');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 编号字, 起始编号) VALUES ('A', '甲项目', 888, 5000);\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 编号字, 起始编号) VALUES ('B', '乙项目', 889, NULL);\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 编号字, 起始编号) VALUES ('C', '丙项目', NULL, 500);\n"));
}

// The office's stored pair, "编号字:起始编号" with "Null" for a null.
QString Stored(const TestDb& db, const QString& office) {
    const QSqlRecord r = db.Rows("SELECT COALESCE(CAST(编号字 AS VARCHAR(20)), 'Null'), COALESCE(CAST(起始编号 AS VARCHAR(20)), 'Null')"
                                 " FROM 设置管理处 WHERE GYD_DH = ?", {office}).first();
    return r.value(0).toString() + ":" + r.value(1).toString();
}

// The screen on an office ("" = none chosen) with the numbering panel up.
frm开票项目设置New* OpenPanel(const QString& officeEntry) {
    auto* w = Drive::Open<frm开票项目设置New>("frm开票项目设置New");
    if (!officeEntry.isEmpty()) Drive::Choose(w, "Combo1", officeEntry);
    w->NumberPanel()->Open();
    return w;
}

QString Box(QWidget* w, int i) { return Drive::Text(w, QStringLiteral("Text5(%1)").arg(i)); }
}

class TestInterfaceNumber : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }
    void cleanup() { Drive::CloseAll(); }

    // 获取编号 fills the boxes; with Nulls it offers 888 and 1; without an office, or
    // for an office whose row has gone, it leaves the boxes and shows nothing.
    void loadsTheChosenOffice_data() {
        QTest::addColumn<QString>("office");
        QTest::addColumn<bool>("dropRow");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("start");
        QTest::newRow("stored pair") << "A 甲项目" << false << "888" << "5000";
        QTest::newRow("null start") << "B 乙项目" << false << "889" << "1";
        QTest::newRow("null prefix") << "C 丙项目" << false << "888" << "500";
        QTest::newRow("no office chosen") << "" << false << "7" << "7";
        QTest::newRow("row gone") << "A 甲项目" << true << "7" << "7";
    }
    void loadsTheChosenOffice() {
        QFETCH(QString, office);
        QFETCH(bool, dropRow);
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = Drive::Open<frm开票项目设置New>("frm开票项目设置New");
        if (!office.isEmpty()) Drive::Choose(w, "Combo1", office);
        w->NumberPanel()->Panel()->show();
        Drive::Type(w, "Text5(0)", "7");
        Drive::Type(w, "Text5(1)", "7");
        if (dropRow) fx.db.Exec("DELETE FROM 设置管理处 WHERE GYD_DH = 'A'");
        w->获取编号();
        QCOMPARE(Box(w, 0), prefix);
        QCOMPARE(Box(w, 1), start);
        QCOMPARE(Drive::Messages(), QStringList{});
    }

    // The panel disables the grid while it is up; each way of closing enables it.
    void closingEnablesTheGrid_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("关闭") << "Command14";
        QTest::newRow("close picture") << "Image4";
    }
    void closingEnablesTheGrid() {
        QFETCH(QString, control);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel("A 甲项目");
        QVERIFY(Drive::Get<QWidget>(w, "Picture4")->isVisible());
        QVERIFY(!Drive::Get<QWidget>(w, "MSFlexGrid1")->isEnabled());
        QCOMPARE(Box(w, 0), QString("888"));
        Drive::Click(w, control);
        QVERIFY(Drive::Get<QWidget>(w, "Picture4")->isHidden());
        QVERIFY(Drive::Get<QWidget>(w, "MSFlexGrid1")->isEnabled());
        QCOMPARE(Stored(fx.db, "A"), QString("888:5000"));
    }

    // Another office chosen while the panel is up closes it, so that one office's pair
    // is never saved for another.
    void anotherOfficeClosesThePanel() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel("A 甲项目");
        Drive::Choose(w, "Combo1", "C 丙项目");
        QVERIFY(Drive::Get<QWidget>(w, "Picture4")->isHidden());
        QVERIFY(Drive::Get<QWidget>(w, "MSFlexGrid1")->isEnabled());
    }

    void confirm_data() {
        QTest::addColumn<QString>("office");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");  // "" = saved and closed
        QTest::addColumn<QString>("stored");
        QTest::newRow("prefix of another office") << "B 乙项目" << "888" << "1" << "[888]已经被其他项目使用，请设置另外的编号字" << "889:Null";
        QTest::newRow("same prefix, start below") << "A 甲项目" << "888" << "4999" << "起始编号必须大于等于5000" << "888:5000";
        QTest::newRow("same prefix, start at stored") << "A 甲项目" << "888" << "5000" << "" << "888:5000";
        QTest::newRow("same prefix, start above") << "A 甲项目" << "888" << "5001" << "" << "888:5001";
        QTest::newRow("same prefix, null start offered as 1: both as read, the Null kept") << "B 乙项目" << "889" << "1" << "" << "889:Null";
        QTest::newRow("same prefix, null start counts 1") << "B 乙项目" << "889" << "2" << "" << "889:2";
        QTest::newRow("null prefix, any start") << "C 丙项目" << "777" << "1" << "" << "777:1";
        QTest::newRow("changed prefix, any start") << "A 甲项目" << "887" << "1" << "" << "887:1";
        QTest::newRow("empty prefix") << "A 甲项目" << "" << "6000" << "编号字和起始编号不能为空" << "888:5000";
        QTest::newRow("empty start") << "A 甲项目" << "888" << "" << "编号字和起始编号不能为空" << "888:5000";
    }
    void confirm() {
        QFETCH(QString, office);
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel(office);
        Drive::Type(w, "Text5(0)", prefix);
        Drive::Type(w, "Text5(1)", start);
        Drive::Click(w, "Command10");
        QCOMPARE(Stored(fx.db, CodeOf(office)), stored);
        QCOMPARE(Drive::Get<QWidget>(w, "Picture4")->isVisible(), !message.isEmpty());
        QCOMPARE(Drive::Get<QWidget>(w, "MSFlexGrid1")->isEnabled(), message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(Drive::Messages(), QStringList{});
            return;
        }
        QCOMPARE(Drive::Messages(), QStringList{message});
        const DialogHooks::Shown& box = DialogHooks::History().last();
        QCOMPARE(box.title, AppTitle());
        QCOMPARE(box.style, int(vbOKOnly));
    }

    // The panel opened on office A (888 from 5000); another administrator changes A (or
    // another office) before the user's "确定".
    void confirmOverAnothersChange_data() {
        QTest::addColumn<QString>("other");    // the other's statement
        QTest::addColumn<QString>("prefix");   // typed into the boxes
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message");  // "" = saved and closed
        QTest::addColumn<QString>("stored");   // A's pair after
        QTest::newRow("start raised by the other, the prefix changed: the other's start stays")
            << "UPDATE 设置管理处 SET 起始编号 = 6000 WHERE GYD_DH = 'A'" << "887" << "5000" << "" << "887:6000";
        QTest::newRow("start changed by both: nothing written")
            << "UPDATE 设置管理处 SET 起始编号 = 6000 WHERE GYD_DH = 'A'" << "888" << "7000" << ChangedMeanwhileText() << "888:6000";
        QTest::newRow("start raised by the other, the user's start below it: refused by what is stored")
            << "UPDATE 设置管理处 SET 起始编号 = 6000, 编号字 = 888 WHERE GYD_DH = 'A'" << "888" << "5500"
            << "起始编号必须大于等于6000" << "888:6000";
        QTest::newRow("the prefix taken by another office meanwhile: refused")
            << "UPDATE 设置管理处 SET 编号字 = 887 WHERE GYD_DH = 'C'" << "887" << "5000"
            << "[887]已经被其他项目使用，请设置另外的编号字" << "888:5000";
        QTest::newRow("the office deleted meanwhile: said, nothing written")
            << "DELETE FROM 设置管理处 WHERE GYD_DH = 'A'" << "887" << "1" << "该管理处已不存在！" << "";
    }
    void confirmOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel("A 甲项目");
        OtherAdmin(fx.db).Exec(other);
        Drive::Type(w, "Text5(0)", prefix);
        Drive::Type(w, "Text5(1)", start);
        Drive::Click(w, "Command10");
        QCOMPARE(Drive::Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(fx.db.Count("设置管理处", "GYD_DH = 'A'") ? Stored(fx.db, "A") : QString(), stored);
        if (message == ChangedMeanwhileText()) {
            // The typing stays; opened again, the panel shows A's numbering as stored.
            QVERIFY(Drive::Get<QWidget>(w, "Picture4")->isVisible());
            QCOMPARE(Box(w, 1), start);
            Drive::Click(w, "Command14");
            w->NumberPanel()->Open();
            QCOMPARE(Box(w, 1), QStringLiteral("6000"));
        }
        if (stored.isEmpty()) {
            // The office list is read again: A is gone, no office is chosen.
            QVERIFY(!Drive::Get<QWidget>(w, "Picture4")->isVisible());
            QCOMPARE(Drive::Items(w, "Combo1"), (QStringList{"B 乙项目", "C 丙项目"}));
            QCOMPARE(Drive::Get<QComboBox>(w, "Combo1")->currentIndex(), -1);
        }
    }

    // "确定" with no office chosen writes nothing.
    void confirmWithoutOfficeWritesNothing() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel("");
        Drive::Type(w, "Text5(0)", "555");
        Drive::Type(w, "Text5(1)", "1");
        Drive::Click(w, "Command10");
        QCOMPARE(fx.db.Count("设置管理处", "编号字 = 555"), 0);
        QCOMPARE(Drive::Messages(), QStringList{});
    }

    // Typed keys: digits only, no "0" at the start, the prefix at most three digits.
    void keyFilter_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("prefix: leading 0 dropped") << 0 << "0" << "";
        QTest::newRow("prefix: 0 after a digit") << 0 << "10" << "10";
        QTest::newRow("prefix: letters and signs dropped") << 0 << "1a-2" << "12";
        QTest::newRow("prefix: three digits") << 0 << "12345" << "123";
        QTest::newRow("start: leading 0 dropped") << 1 << "007" << "7";
        QTest::newRow("start: zeros inside") << 1 << "1000" << "1000";
        QTest::newRow("start: blank and dot dropped") << 1 << " 1.5" << "15";
    }
    void keyFilter() {
        QFETCH(int, box);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel("");
        auto* edit = Drive::Get<QLineEdit>(w, QStringLiteral("Text5(%1)").arg(box));
        edit->setFocus();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), text);
    }

    // A "0" typed at the start of a filled box is dropped too; pasted text keeps only
    // its digits, so the statements only ever carry numbers.
    void zeroAtTheStartAndPaste() {
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel("C 丙项目");
        auto* prefix = Drive::Get<QLineEdit>(w, "Text5(0)");
        prefix->setFocus();
        QTest::keyClick(prefix, Qt::Key_Home);
        QTest::keyClick(prefix, '0');
        QCOMPARE(prefix->text(), QString("888"));
        QApplication::clipboard()->setText("7x6");
        Drive::Type(w, "Text5(0)", "");
        QTest::keyClick(prefix, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prefix->text(), QString("76"));
        auto* start = Drive::Get<QLineEdit>(w, "Text5(1)");
        QApplication::clipboard()->setText("1 2';3");
        Drive::Type(w, "Text5(1)", "");
        QTest::keyClick(start, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(start->text(), QString("123"));
        Drive::Click(w, "Command10");
        QCOMPARE(Stored(fx.db, "C"), QString("76:123"));
    }

    // The red line follows either box: the prefix, then the start with eight digits.
    void explanationLine_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << "888" << "1" << "【说明】导出文件的编号将从88800000001开始";
        QTest::newRow("empty prefix") << "" << "25" << "【说明】导出文件的编号将从00000025开始";
        QTest::newRow("empty start") << "12" << "" << "【说明】导出文件的编号将从12开始";
        QTest::newRow("nine digits") << "1" << "123456789" << "【说明】导出文件的编号将从1123456789开始";
    }
    void explanationLine() {
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        QFETCH(QString, line);
        ScreenFixture fx;
        Fixture(fx.db);
        auto* w = OpenPanel("A 甲项目");
        QCOMPARE(Drive::Text(w, "Label1(11)"), QString("【说明】导出文件的编号将从88800005000开始"));
        Drive::Type(w, "Text5(0)", prefix);
        Drive::Type(w, "Text5(1)", start);
        QCOMPARE(Drive::Text(w, "Label1(11)"), line);
    }
};

QTEST_MAIN(TestInterfaceNumber)
#include "tst_interfacenumber.moc"
