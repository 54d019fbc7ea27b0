// The e-invoice service and taxpayer settings: the one row loaded and saved, its
// checks, the masked credentials, and a save over another administrator's change.
#include "DatabaseHeld.h"
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/Errors.h"
#include "common/MsgBox.h"

#include <QLineEdit>

namespace {
const QString kScreen = QStringLiteral("frm开票服务器及纳税人设置");
// The eleven boxes in the order of kColumns, so box i pairs with column i in StoredRow;
// checks_data also maps index i to the i-th message.
const QStringList kBoxes{"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "Text1(5)",
                         "Text2(0)", "Text2(1)", "Text2(2)", "Text2(3)", "Text2(4)"};
// The organisation code comes last and belongs to Text2(4), the one box that checks_data gives no
// empty-box message.
const QString kColumns = QStringLiteral(
    "开票服务器域名, appKey, appSecret, userSalt, UserName, Password, 纳税人识别号, 纳税人名称, 纳税人地址电话,"
    " 纳税人银行账号, 百望云机构代码");

void TypeAll(QWidget* s, const QStringList& values) {
    // values.value(i) yields an empty string past the list's end, so a shorter list blanks the
    // remaining boxes.
    for (int i = 0; i < kBoxes.size(); ++i) Drive::Type(s, kBoxes[i], values.value(i));
}

// Rows come back without ORDER BY and are taken by position; a missing row gives an empty list,
// and a NULL column reads "<null>" so it cannot be mistaken for an empty string.
QStringList StoredRow(const TestDb& db, int row = 0) {
    QStringList out;
    const auto rows = db.Rows("SELECT " + kColumns + " FROM 开票服务器及纳税人设置");
    if (row >= rows.size()) return out;
    for (int i = 0; i < kBoxes.size(); ++i) out << (rows[row].isNull(i) ? QString("<null>") : rows[row].value(i).toString());
    return out;
}

// Each padded value in kTyped maps to its trimmed value in kStored, which shows that the save
// trims the text. The empty organisation code is stored as NULL.
const QStringList kTyped{" https://svc/api ", "key1", " s3cret ", "salt", "user", "pw", "91310000X", "Corvane公司",
                         "金桥路88号", "工行 6222", ""};
const QStringList kStored{"https://svc/api", "key1", "s3cret", "salt", "user", "pw", "91310000X", "Corvane公司",
                          "金桥路88号", "工行 6222", "<null>"};
}

class TestEInvoice : public QObject {
    Q_OBJECT
private slots:
    void init() { DialogHooks::Clear(); }

    // The empty table opens with every box blank. The first save inserts one row. A reopen shows
    // that row, and the second save changes it without adding another.
    void insertThenUpdateTheOneRow() {
        ScreenFixture fx;
        QWidget* s = Drive::Open(kScreen);
        for (const QString& b : kBoxes) QVERIFY(Drive::Text(s, b).isEmpty());
        TypeAll(s, kTyped);
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages(), QStringList{"开票服务器及纳税人信息已保存！"});
        QCOMPARE(fx.db.Count("开票服务器及纳税人设置"), 1);
        QCOMPARE(StoredRow(fx.db), kStored);
        // The save also fills CzyDH and Updatedate, which no box shows.
        QCOMPARE(fx.db.Value("SELECT CzyDH FROM 开票服务器及纳税人设置").toString(), QString("8001"));
        QVERIFY(!fx.db.Value("SELECT Updatedate FROM 开票服务器及纳税人设置").isNull());
        QCOMPARE(Drive::Text(s, "Text1(0)"), QString(" https://svc/api "));  // the boxes keep what was typed

        // Opened again: the row; a second save edits it.
        Drive::CloseAll();
        s = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(s, "Text1(2)"), QString("s3cret"));
        QCOMPARE(Drive::Text(s, "Text2(4)"), QString());
        Drive::Type(s, "Text2(4)", " ORG0 ");
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Count("开票服务器及纳税人设置"), 1);
        QCOMPARE(StoredRow(fx.db).last(), QString("ORG0"));
    }

    // Settings that cannot be read keep the screen closed, so its 保存 never writes empty
    // boxes (the organisation code among them) over the stored row; once the database is
    // free it opens with the row.
    void unreadSettingsKeepTheScreenClosed() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 开票服务器及纳税人设置 (开票服务器域名, appKey, 百望云机构代码) VALUES ('old', 'k1', 'ORG9')");
        {
            // While the database is held, Show fails after exactly one message; leaving the block
            // releases it before the reopen.
            DatabaseHeld held(fx.db);
            QVERIFY(!Screens::Show(kScreen));
            QCOMPARE(Drive::Messages().size(), 1);
        }
        QWidget* s = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(s, "Text2(4)"), QString("ORG9"));
    }

    // Two rows written elsewhere: the window shows the first, and its save writes over
    // what it showed; the second row, which the window never showed, keeps what another
    // wrote into it.
    void theRowShownIsTheRowSaved() {
        ScreenFixture fx;
        // Both rows have 'old' as the domain and differ only in appKey, so Text1(1) tells which
        // row the window loaded.
        for (const char* key : {"k1", "k2"})
            fx.db.Exec("INSERT INTO 开票服务器及纳税人设置 (开票服务器域名, appKey) VALUES ('old', ?)", {QString(key)});
        QWidget* s = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(s, "Text1(1)"), QString("k1"));
        TypeAll(s, kTyped);
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages(), QStringList{"开票服务器及纳税人信息已保存！"});
        QCOMPARE(StoredRow(fx.db, 0), kStored);
        // The second row keeps 'old', 'k2' and a NULL appSecret, which shows the save wrote to one
        // row only.
        QCOMPARE(StoredRow(fx.db, 1).mid(0, 3), (QStringList{"old", "k2", "<null>"}));
    }

    // The window opened on the stored row (or on the empty table); another administrator
    // changes the table, then the user's change is saved.
    void aSaveOverAnothersChange_data() {
        QTest::addColumn<bool>("empty");      // opened on the empty table
        QTest::addColumn<QString>("other");   // the other's statement
        QTest::addColumn<QString>("box");     // the box the user types into
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");  // every row: 纳税人名称|Password
        QTest::newRow("the password changed by the other, the name typed: the password stays")
            << false << "UPDATE 开票服务器及纳税人设置 SET Password = 'pw2'" << "Text2(1)" << "新公司"
            << "开票服务器及纳税人信息已保存！" << QStringList{"新公司|pw2"};
        // The user's pw3 and the other's pw2 touch the same column. The save is refused, and the
        // name stays as first stored.
        QTest::newRow("the password changed by both: nothing written")
            << false << "UPDATE 开票服务器及纳税人设置 SET Password = 'pw2'" << "Text1(5)" << "pw3" << ChangedMeanwhileText()
            << QStringList{"Corvane公司|pw2"};
        QTest::newRow("the row deleted by the other: nothing written")
            << false << "DELETE FROM 开票服务器及纳税人设置" << "Text2(1)" << "新公司"
            << "开票服务器及纳税人信息已不存在，本次保存没有执行！" << QStringList{};
        // The user typed every box on an empty table, but the other's row now exists. The save
        // reports a change instead of inserting a second row.
        QTest::newRow("opened on the empty table, a row added by the other: not added twice")
            << true << "INSERT INTO 开票服务器及纳税人设置 (纳税人名称, Password) VALUES ('别家', 'pwX')" << "Text2(1)"
            << "Corvane公司" << ChangedMeanwhileText() << QStringList{"别家|pwX"};
    }
    void aSaveOverAnothersChange() {
        QFETCH(bool, empty);
        QFETCH(QString, other);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        ScreenFixture fx;
        if (!empty)
            fx.db.Exec("INSERT INTO 开票服务器及纳税人设置 (" + kColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)",
                       {"https://svc/api", "key1", "s3cret", "salt", "user", "pw", "91310000X", "Corvane公司", "金桥路88号", "工行 6222"});
        QWidget* s = Drive::Open(kScreen);
        if (empty) TypeAll(s, kTyped);
        // The change lands after the window has loaded and before the user types, so the window's
        // copy of the row is out of date at save time.
        OtherAdmin(fx.db).Exec(other);
        Drive::Type(s, box, typed);
        // Earlier messages are cleared so that only the save's own box is compared.
        Drive::ClearMessages();
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages(), QStringList{message});
        QStringList rows;
        for (const QSqlRecord& r : fx.db.Rows("SELECT 纳税人名称, Password FROM 开票服务器及纳税人设置"))
            rows << r.value(0).toString() + '|' + r.value(1).toString();
        QCOMPARE(rows, stored);
        // Even a refused save leaves the user's typing in the box.
        QCOMPARE(Drive::Text(s, box), typed);  // the typing stays
    }

    void checks_data() {
        QTest::addColumn<int>("blankBox");
        QTest::addColumn<QString>("message");
        // This suffix is added only to the taxpayer number and name messages.
        const QString same = QStringLiteral("\r\n并且必须与税控服务器保持一致！");
        const QStringList messages{"开票服务器接口地址不能为空！", "百望云appKey的值不能为空！", "百望云appSecret的值不能为空！",
                                   "百望云userSalt的值不能为空！", "百望云userName的值不能为空！", "百望云password的值不能为空！",
                                   "纳税单位识别号不能为空！" + same, "纳税单位名称不能为空！" + same, "纳税单位地址及电话不能为空！",
                                   "纳税单位银行及账号不能为空！"};
        // Rows are made only for the first ten boxes, each named after its box, so a blank
        // Text2(4) is never checked here.
        for (int i = 0; i < messages.size(); ++i) QTest::newRow(qPrintable(kBoxes[i])) << i << messages[i];
    }
    void checks() {
        QFETCH(int, blankBox);
        QFETCH(QString, message);
        ScreenFixture fx;
        QWidget* s = Drive::Open(kScreen);
        // The window is activated so that QApplication::focusWidget can report the box that
        // failed.
        s->activateWindow();
        QStringList values = kTyped;
        // Three spaces count as empty, because the check runs on trimmed text.
        values[blankBox] = "   ";
        TypeAll(s, values);
        Drive::Click(s, "Command1");
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        // The blank box takes the focus, and the refused save leaves the table without rows.
        QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(s, kBoxes[blankBox]));
        QCOMPARE(fx.db.Count("开票服务器及纳税人设置"), 0);
    }

    void credentialsAreMasked() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 开票服务器及纳税人设置 (appKey, appSecret, userSalt, UserName, Password) VALUES ('k', 's', 'salt', 'u', 'p')");
        QWidget* s = Drive::Open(kScreen);
        for (int i = 0; i < kBoxes.size(); ++i) {
            // Only indexes 2, 3 and 5 are masked (appSecret, userSalt, Password). appKey and
            // UserName show plainly.
            const bool secret = i == 2 || i == 3 || i == 5;
            QCOMPARE(Drive::Get<QLineEdit>(s, kBoxes[i])->echoMode() == QLineEdit::Password, secret);
        }
        // Masking changes only the display: the box still holds the stored 'p'.
        QCOMPARE(Drive::Text(s, "Text1(5)"), QString("p"));  // held, not shown
    }

    void enterMovesOn_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("Text1(0)") << "Text1(0)" << "Text1(1)";
        QTest::newRow("Text1(4)") << "Text1(4)" << "Text1(5)";
        // Enter in the last box of each group keeps the focus there: Text1(5) does not jump to
        // Text2(0), and Text2(3) does not move on to Text2(4).
        QTest::newRow("Text1(5) stays") << "Text1(5)" << "Text1(5)";
        QTest::newRow("Text2(2)") << "Text2(2)" << "Text2(3)";
        QTest::newRow("Text2(3) stays") << "Text2(3)" << "Text2(3)";
    }
    void enterMovesOn() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ScreenFixture fx;
        QWidget* s = Drive::Open(kScreen);
        s->activateWindow();
        Drive::Key(s, from, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(s, to));
    }
};

QTEST_MAIN(TestEInvoice)
#include "tst_einvoice.moc"
