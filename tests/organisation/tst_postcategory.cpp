// Position categories and attributes: the data functions and the screen frm岗位设置.
#include "Driver.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"

#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/StatusBar.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "organisation/EditPostCategories.h"
#include "organisation/PostCategoryData.h"
#include "organisation/frm岗位设置.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// Screen name passed to Drive::Open and Screens::Get; reachableAsModalDialog looks it up by the
// same name to check that the screen is gone after closing.
const QString kScreen = QStringLiteral("frm岗位设置");

// Two attributes, three categories (one without attribute), one position using 01.
void Fixture(const TestDb& db) {
    // Attributes 0001 and 0002 get serials 1 and 2. Categories 01 and 007 belong to 0001, and 05
    // has a NULL attribute. Position P1 uses 01, so 01 and attribute 0001 are in use while 007 and
    // 0002 are free. 007 has a NULL memo and NULL flags except 部门主管审批X = 1, which the editor tests
    // need. CzyDH 7000 and the fixed Updatedate let a test tell whether a later write touched
    // those columns.
    db.Script(QStringLiteral(
        "INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES ('0001', '管理岗', 1);\n"
        "INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES ('0002', '业务岗', 2);\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate)"
        " VALUES ('01', '管理类', '部门管理', 1, 0, 1, '0001', '7000', '2020/01/01 08:00:00');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate)"
        " VALUES ('007', '财务类', NULL, NULL, 1, NULL, '0001', '7000', '2020/01/01 08:00:00');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 岗位属性) VALUES ('05', '临时类', NULL);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P1', '经理', 'D1', '01');\n"));
}

// User number 8001 is what a new category must store in CzyDH. The user, department and post names
// are expected in status bar panels 2, 4 and 6.
const ScreenFixture::Options kOperator{.userNo = "8001", .userName = "管理员", .deptName = "总经理办公室", .postName = "系统管理员"};

QWidget* Open() { return Drive::Open(kScreen); }

// Picks the attribute of that code in Combo1.
void ChooseAttribute(QWidget* f, const QString& code) {
    // Combo1 items carry the attribute code as item data. The code is looked up there, and the
    // item is then chosen by its visible text, as a user would choose it.
    auto* combo = Drive::Get<QComboBox>(f, "Combo1");
    const int i = combo->findData(code);
    QVERIFY2(i >= 0, qPrintable(code));
    Drive::Choose(f, "Combo1", combo->itemText(i));
}

// Clicks the category of that code in List1.
void ChooseCategory(QWidget* f, const QString& code) {
    // List1 lines read "code name". Only the first space-separated part is compared, and exactly,
    // so "007" never matches "0007" or "07".
    const QStringList lines = Drive::Items(f, "List1");
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].section(' ', 0, 0) == code) return Drive::ClickItem(f, "List1", i);
    QFAIL(qPrintable("category not listed: " + code));
}
}

class TestPostCategory : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so Messages and History hold only the
    // boxes of the current row and no queued answer carries over.
    void init() { DialogHooks::Clear(); }

    // ---- data functions ----

    void nextAttributeCode_data() {
        // Each pair is "code:serial". An empty serial stores NULL, and an empty string inserts no
        // rows.
        QTest::addColumn<QString>("rows");  // code:serial pairs
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("code");
        // Expected results are traced through the rows. Empty table: serial 1, code 0001. Serials
        // 7 and 5: the next serial is 8, but code 0008 is taken, so it moves on to 9 and code
        // 0009. Serial 9999 gives 10000, and the code grows to five digits instead of wrapping. A
        // NULL serial counts as none, so the result is 1.
        QTest::newRow("empty table") << "" << 1 << "0001";
        QTest::newRow("after max") << "0001:1,0002:2" << 3 << "0003";
        QTest::newRow("code of next serial taken") << "0007:7,0008:5" << 9 << "0009";
        QTest::newRow("five digits above 9999") << "9999:9999" << 10000 << "10000";
        QTest::newRow("null serials") << "A:" << 1 << "0001";
    }
    void nextAttributeCode() {
        QFETCH(QString, rows);
        QFETCH(int, serial);
        QFETCH(QString, code);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        // SkipEmptyParts makes the empty-table row insert nothing. An empty part after ':' becomes
        // a typed NULL int rather than 0, so the null-serial row really stores NULL.
        for (const QString& r : rows.split(',', Qt::SkipEmptyParts)) {
            const QString s = r.section(':', 1);
            db.Exec("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES (?, 'x', ?)",
                    {r.section(':', 0, 0), s.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(s.toInt())});
        }
        // NextAttributeCode returns the code and writes the serial through its argument.
        // AddPostAttribute must then hand out the same code and store the same serial, so the two
        // functions agree on numbering.
        int got = 0;
        QCOMPARE(PostCategoryData::NextAttributeCode(got), code);
        QCOMPARE(got, serial);
        QCOMPARE(PostCategoryData::AddPostAttribute("新属性"), code);
        QCOMPARE(db.Value("SELECT 流水号 FROM 岗位属性 WHERE 岗位属性 = ?", {code}).toInt(), serial);
    }

    void deleteRefusedWhileUsed() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        using PostCategoryData::Removal;
        // P1 uses 01, so 01 counts as in use. 007 has no position.
        QVERIFY(PostCategoryData::PostCategoryInUse("01"));
        // The record is loaded once and reused after the UPDATE below, so the second delete works
        // from the same record read.
        const PostCategoryData::PostCategory c01 = *PostCategoryData::LoadPostCategory("01");
        QCOMPARE(PostCategoryData::DeletePostCategory(c01), Removal::InUse);
        QCOMPARE(PostCategoryData::DeletePostCategory(*PostCategoryData::LoadPostCategory("007")), Removal::Deleted);
        // 01 refused and 007 deleted leave exactly one of the two rows.
        QCOMPARE(db.Count("岗位类别", "岗位类别编号 IN ('01', '007')"), 1);
        // An ended position keeps its category too.
        db.Exec("UPDATE 岗位信息new SET 终止日期 = '2020-01-01'");
        QCOMPARE(PostCategoryData::DeletePostCategory(c01), Removal::InUse);
        // 0001 still has category 01, so it is refused. 0002 is deleted, and deleting it again
        // reports Gone because the record read is no longer there.
        QCOMPARE(PostCategoryData::DeletePostAttribute("0001", "管理岗"), Removal::InUse);
        QCOMPARE(PostCategoryData::DeletePostAttribute("0002", "业务岗"), Removal::Deleted);
        QCOMPARE(PostCategoryData::DeletePostAttribute("0002", "业务岗"), Removal::Gone);
        QCOMPARE(db.Count("岗位属性"), 1);
    }

    // A delete acts on the record read: another's attribute or category stored under its
    // code meanwhile (an attribute's code is the next number, given again after a delete),
    // or one changed by another, stays.
    void deleteActsOnTheRecordRead_data() {
        QTest::addColumn<QString>("other");
        // true deletes attribute 0002 by code and name; false deletes category 05 from the record
        // loaded before the other change.
        QTest::addColumn<bool>("attribute");  // the attribute 0002, else the category 05
        QTest::addColumn<int>("result");
        using PostCategoryData::Removal;
        // Empty "other" means nothing changed meanwhile, so the delete goes through. A code
        // deleted and stored again, or a flag changed on 05, must give Gone. The comparison
        // therefore covers more than the code.
        QTest::newRow("attribute as read") << "" << true << int(Removal::Deleted);
        QTest::newRow("attribute code given again")
            << "DELETE FROM 岗位属性 WHERE 岗位属性 = '0002'; INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES ('0002', '新属性', 2)"
            << true << int(Removal::Gone);
        QTest::newRow("category as read") << "" << false << int(Removal::Deleted);
        QTest::newRow("category code given again")
            << "DELETE FROM 岗位类别 WHERE 岗位类别编号 = '05'; INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('05', '新类')" << false
            << int(Removal::Gone);
        QTest::newRow("category changed") << "UPDATE 岗位类别 SET 部门主管审批X = 1 WHERE 岗位类别编号 = '05'" << false << int(Removal::Gone);
    }
    void deleteActsOnTheRecordRead() {
        QFETCH(QString, other);
        QFETCH(bool, attribute);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        // The category is read before the other change, as the screen would have read it.
        const PostCategoryData::PostCategory c05 = *PostCategoryData::LoadPostCategory("05");
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        // The counts are taken after the other change, so the expected difference comes only from
        // the delete under test.
        const int attributes = db.Count("岗位属性"), categories = db.Count("岗位类别");
        const PostCategoryData::Removal got =
            attribute ? PostCategoryData::DeletePostAttribute("0002", "业务岗") : PostCategoryData::DeletePostCategory(c05);
        QTEST(int(got), "result");
        // gone is 1 only for Deleted. With Gone, both tables keep their counts, so the record
        // stored or changed meanwhile stays. With Deleted, only the targeted table loses one row.
        const int gone = got == PostCategoryData::Removal::Deleted ? 1 : 0;
        QCOMPARE(db.Count("岗位属性"), attributes - (attribute ? gone : 0));
        QCOMPARE(db.Count("岗位类别"), categories - (attribute ? 0 : gone));
    }

    // ---- the screen ----

    void reachableAsModalDialog() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        bool wasModal = false;
        // A zero timer fires only once an event loop runs. It therefore runs inside
        // EditPostCategories only if that call waits on the shown window. It records whether the
        // window was visible and modal, then closes it so the call can return.
        QTimer::singleShot(0, [&] {
            QWidget* w = Screens::Get(kScreen);
            wasModal = w && w->isVisible() && w->isModal();
            if (w) w->close();
        });
        EditPostCategories();
        QVERIFY(wasModal);
        // Delivers pending deferred deletes, so the check below sees whether closing also
        // destroyed the screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Screens::Get(kScreen));
    }

    // Each choice of a category reads it once: a failing read shows one box per
    // click or key, not two.
    void categoryIsLoadedOncePerChoice_data() {
        // Three ways of choosing a line: another line, the line already current, and Key_Down from
        // 007 to 01, which is next in the sorted list.
        QTest::addColumn<QString>("gesture");
        QTest::newRow("click on another line") << "other line";
        QTest::newRow("click on the current line") << "current line";
        QTest::newRow("key down") << "key";
    }
    void categoryIsLoadedOncePerChoice() {
        QFETCH(QString, gesture);
        ScreenFixture fx(kOperator);
        Fixture(fx.db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        QCOMPARE(Drive::Items(f, "List1").size(), 2);
        ChooseCategory(f, "007");
        QCOMPARE(Drive::Text(f, "txtName"), QString("财务类"));
        // After the rename every read of 岗位类别 fails, so each load attempt shows a box. The count
        // then equals the number of loads.
        fx.db.Exec("ALTER TABLE 岗位类别 RENAME TO 岗位类别_old");
        // Clears the boxes from the setup so only the gesture's boxes are counted.
        DialogHooks::Clear();
        if (gesture == "other line") ChooseCategory(f, "01");
        else if (gesture == "current line") ChooseCategory(f, "007");
        else Drive::Key(f, "List1", Qt::Key_Down);
        QCOMPARE(DialogHooks::Messages().size(), 1);
    }

    void openingState() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        QCOMPARE(f->windowTitle(), QString("岗位类别设置"));
        // Two attributes are listed, but none is chosen (index -1), so List1 stays empty and the
        // buttons that need a category or attribute are disabled.
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->count(), 2);
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->itemText(0), QString("0001 管理岗"));
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->currentIndex(), -1);
        // List2 already holds the same "code name" lines as Combo1 while hidden; Command6 only
        // shows it.
        QCOMPARE(Drive::Items(f, "List2"), (QStringList{"0001 管理岗", "0002 业务岗"}));
        QCOMPARE(Drive::Get<QListWidget>(f, "List1")->count(), 0);
        for (const char* w : {"cmdAdd", "cmdOk", "cmdDel", "Command7", "txtNumber"}) QVERIFY2(!Drive::Get<QWidget>(f, w)->isEnabled(), w);
        QVERIFY(Drive::Get<QFrame>(f, "Picture1")->isHidden());
        QVERIFY(Drive::Get<QListWidget>(f, "List2")->isHidden());
        QCOMPARE(Drive::Get<PanelStatusBar>(f, "StatusBar1")->PanelText(2), QString("管理员"));
        QCOMPARE(Drive::Get<PanelStatusBar>(f, "StatusBar1")->PanelText(4), QString("总经理办公室"));
        QCOMPARE(Drive::Get<PanelStatusBar>(f, "StatusBar1")->PanelText(6), QString("系统管理员"));

        ChooseAttribute(f, "0001");
        // Sorted by code as text, so "007" comes before "01". Choosing an attribute enables
        // cmdAdd.
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"007 财务类", "01 管理类"}));
        QVERIFY(Drive::Get<QPushButton>(f, "cmdAdd")->isEnabled());
        // Check1 lists the categories without attribute whatever Combo1 holds.
        Drive::Click(f, "Check1");
        // Ticking Check1 lists only 05, the category with a NULL attribute, although 0001 is still
        // chosen. Unticking it brings back that attribute's two categories.
        QCOMPARE(Drive::Items(f, "List1"), QStringList{"05 临时类"});
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::Items(f, "List1").size(), 2);
    }

    void choosingCategoryFillsEditor() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        ChooseCategory(f, "01");
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtNumber")->text(), QString("01"));
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtName")->text(), QString("管理类"));
        QCOMPARE(Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText(), QString("部门管理"));
        // Fixture 01 has 部门主管审批L 1, 部门主管审批X 0 and 非阅处对象 1, matching Check2 ticked, Check3 unticked
        // and Check4 ticked. The other tests that save flags bear out this mapping.
        QVERIFY(Drive::Get<QCheckBox>(f, "Check2")->isChecked() && !Drive::Get<QCheckBox>(f, "Check3")->isChecked() && Drive::Get<QCheckBox>(f, "Check4")->isChecked());
        // Text2 shows the category's attribute as "code name".
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text2")->text(), QString("0001 管理岗"));
        QVERIFY(Drive::Get<QPushButton>(f, "cmdOk")->isEnabled() && Drive::Get<QPushButton>(f, "cmdDel")->isEnabled() && Drive::Get<QPushButton>(f, "Command7")->isEnabled());
        // The code is the key of the record being edited, so it cannot be typed while editing.
        QVERIFY(!Drive::Get<QLineEdit>(f, "txtNumber")->isEnabled());
        // Null flags and a null memo show unticked and empty; the code keeps its zeros.
        ChooseCategory(f, "007");
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtNumber")->text(), QString("007"));
        QCOMPARE(Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText(), QString());
        // For 007, NULL L and NULL 非阅处对象 show as unticked, and X = 1 shows as ticked.
        QVERIFY(!Drive::Get<QCheckBox>(f, "Check2")->isChecked() && Drive::Get<QCheckBox>(f, "Check3")->isChecked() && !Drive::Get<QCheckBox>(f, "Check4")->isChecked());
    }

    void addCategory_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("attributeChosen");
        // An empty message means the save must succeed. Otherwise that message must be the only
        // box, with the given style.
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("other");  // another administrator's change after the window read
        QTest::newRow("new") << "03" << "工程类" << "设备维护" << true << "" << 0 << "";
        // "0007" must be accepted next to "007": codes are compared as text, not as numbers.
        QTest::newRow("leading zeros kept apart from 007") << "0007" << "出纳类" << "" << true << "" << 0 << "";
        QTest::newRow("quotes in code, name and memo") << "Q'1" << "O'Brien \"类\"" << "it's" << true << "" << 0 << "";
        // Duplicate code and duplicate name are refused. 临时类 belongs to 05, which has no
        // attribute, so names must be unique across all categories, not only within the chosen
        // attribute.
        QTest::newRow("duplicate code") << "007" << "别的名称" << "" << true << "岗位类别编号已经存在,不能新增!" << int(vbInformation) << "";
        QTest::newRow("duplicate name") << "09" << "管理类" << "" << true << "岗位类别名称已经存在,不能新增!" << int(vbInformation) << "";
        QTest::newRow("duplicate name of another attribute") << "09" << "临时类" << "" << true << "岗位类别名称已经存在,不能新增!" << int(vbInformation) << "";
        // With code and name both blank, only the code is reported, so the code is checked first.
        // A name of spaces counts as blank.
        QTest::newRow("blank code and name: code reported") << "" << "" << "" << true << "岗位类别编号不能为空!" << int(vbInformation) << "";
        QTest::newRow("blanks only as name") << "09" << "   " << "" << true << "岗位类别名称不能为空!" << int(vbInformation) << "";
        // This refusal has style 0, unlike the informational ones.
        QTest::newRow("no attribute chosen") << "09" << "其他类" << "" << false << "请选择对应的岗位属性" << 0 << "";
        // The other administrator's change is made after the screen read, so each duplicate or
        // missing-attribute check must be made again at save time.
        QTest::newRow("the code stored by another meanwhile") << "09" << "其他类" << "" << true << "岗位类别编号已经存在,不能新增!"
                                                              << int(vbInformation)
                                                              << "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('09', '别的类')";
        QTest::newRow("the name stored by another meanwhile") << "09" << "其他类" << "" << true << "岗位类别名称已经存在,不能新增!"
                                                              << int(vbInformation)
                                                              << "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('10', '其他类')";
        QTest::newRow("the attribute deleted by another meanwhile") << "09" << "其他类" << "" << true << "该岗位属性已不存在，请重新选择！"
                                                                    << int(vbInformation) << "DELETE FROM 岗位属性 WHERE 岗位属性 = '0002'";
    }
    void addCategory() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(bool, attributeChosen);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, other);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        // 0002 has no categories, so List1 starts empty and a saved line is easy to find.
        ChooseAttribute(f, "0002");
        Drive::Click(f, "cmdAdd");
        // In add mode cmdAdd turns into 取消, the code can be typed, cmdOk is enabled, and cmdDel is
        // disabled.
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("取消"));
        QVERIFY(Drive::Get<QLineEdit>(f, "txtNumber")->isEnabled() && Drive::Get<QPushButton>(f, "cmdOk")->isEnabled() && !Drive::Get<QPushButton>(f, "cmdDel")->isEnabled());
        // Refilling the lists as an opener would leaves Combo1 with no choice while the screen
        // stays in add mode.
        if (!attributeChosen) dynamic_cast<frm岗位设置*>(f)->获取性质();  // as an opener refills the lists
        // Ticking Check2 makes the saved row carry 部门主管审批L = 1, while X and 非阅处对象 are saved as 0.
        Drive::Click(f, "Check2");
        Drive::Type(f, "txtNumber", code);
        Drive::Type(f, "txtName", name);
        Drive::Type(f, "txtMemo", memo);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const int before = db.Count("岗位类别");
        // Answers the save's yes/no question with No. After a refusal this answer is never used.
        DialogHooks::QueueAnswer(vbNo);
        Drive::Click(f, "cmdOk");
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::Messages(), QStringList{message});
            QCOMPARE(DialogHooks::History().last().style, icon);
            QCOMPARE(DialogHooks::History().last().title, QString("TarnwickConsole"));
            // A refused add writes nothing and stays in add mode with the typed code.
            QCOMPARE(db.Count("岗位类别"), before);
            QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("取消"));
            QCOMPARE(Drive::Get<QLineEdit>(f, "txtNumber")->text(), code);
            return;
        }
        QCOMPARE(DialogHooks::Messages(), QStringList{"岗位类别信息已经保存完毕,是否继续新增!"});
        // A successful save asks with a question icon and Yes/No buttons whether to go on adding.
        QCOMPARE(DialogHooks::History().last().style, int(vbQuestion | vbYesNo));
        const auto rows = db.Rows("SELECT 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate"
                                  " FROM 岗位类别 WHERE 岗位类别编号 = ?", {code});
        QCOMPARE(rows.size(), 1);
        const QSqlRecord r = rows.first();
        QCOMPARE(r.value(0).toString(), name);
        // An empty memo is stored as NULL, not as an empty string.
        if (memo.isEmpty()) QVERIFY(r.value(1).isNull());
        else QCOMPARE(r.value(1).toString(), memo);
        QCOMPARE(r.value(2).toInt(), 1);
        QCOMPARE(r.value(3).toInt(), 0);
        QCOMPARE(r.value(4).toInt(), 0);
        QCOMPARE(r.value(5).toString(), QString("0002"));
        // CzyDH is the operator's number, and Updatedate uses the same format as the fixture's
        // stored dates.
        QCOMPARE(r.value(6).toString(), QString("8001"));
        QVERIFY(QDateTime::fromString(r.value(7).toString(), "yyyy/MM/dd HH:mm:ss").isValid());
        QVERIFY(Drive::Items(f, "List1").contains(code + ' ' + name));
        // Answering No ends add mode with empty fields.
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("新增"));
        QVERIFY(!Drive::Get<QLineEdit>(f, "txtNumber")->isEnabled());
        QVERIFY(Drive::Get<QLineEdit>(f, "txtNumber")->text().isEmpty() && Drive::Get<QLineEdit>(f, "txtName")->text().isEmpty() && Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText().isEmpty());
    }

    void addAgainKeepsAddMode() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0002");
        Drive::Click(f, "cmdAdd");
        Drive::Type(f, "txtNumber", "11");
        Drive::Type(f, "txtName", "甲");
        // Yes keeps add mode and empties the fields for the next category. Two saves in a row then
        // list both lines, sorted by code.
        DialogHooks::QueueAnswer(vbYes);
        Drive::Click(f, "cmdOk");
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("取消"));
        QVERIFY(Drive::Get<QLineEdit>(f, "txtNumber")->isEnabled() && Drive::Get<QLineEdit>(f, "txtNumber")->text().isEmpty());
        Drive::Type(f, "txtNumber", "12");
        Drive::Type(f, "txtName", "乙");
        DialogHooks::QueueAnswer(vbNo);
        Drive::Click(f, "cmdOk");
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"11 甲", "12 乙"}));
        // A category added while Check1 is ticked gets the attribute and leaves that list.
        Drive::Click(f, "Check1");
        // Both new categories got attribute 0002, so the list of categories without attribute is
        // still just 05.
        QCOMPARE(Drive::Items(f, "List1"), QStringList{"05 临时类"});
    }

    void cancelAddReloadsChosenCategory() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        ChooseCategory(f, "01");
        Drive::Click(f, "cmdAdd");
        // Entering add mode empties the editor. Clicking 取消 leaves add mode and reads the chosen
        // category 01 again.
        QVERIFY(Drive::Get<QLineEdit>(f, "txtName")->text().isEmpty());
        Drive::Click(f, "cmdAdd");
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("新增"));
        QVERIFY(!Drive::Get<QLineEdit>(f, "txtNumber")->isEnabled());
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtName")->text(), QString("管理类"));
        // Choosing a category ends add mode as well.
        Drive::Click(f, "cmdAdd");
        // Choosing another line while adding leaves add mode and loads that category.
        ChooseCategory(f, "007");
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("新增"));
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtNumber")->text(), QString("007"));
    }

    void editCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("rename") << "管理与行政类" << "";
        QTest::newRow("own name kept") << "管理类" << "";
        QTest::newRow("quote in name") << "d'Arc" << "";
        // "管理类" is 01's own name, and keeping it is allowed: the uniqueness check leaves the
        // edited category out. Only the name of another category, 财务类 here, is refused.
        QTest::newRow("name of another category") << "财务类" << "岗位类别名称已经存在,不能修改!";
        QTest::newRow("blank name") << "" << "岗位类别名称不能为空!";
    }
    void editCategory() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        ChooseCategory(f, "01");
        // The operator number is changed only around the save, so CzyDH shows who edited the
        // record. It is put back before the checks.
        CurrentUserNo = "8002";
        Drive::Type(f, "txtName", name);
        // Clearing the memo and clicking Check4, which turns 非阅处对象 from 1 to 0, changes more than
        // the name in one save.
        Drive::Type(f, "txtMemo", "");
        Drive::Click(f, "Check4");
        Drive::Click(f, "cmdOk");
        CurrentUserNo = "8001";
        const QSqlRecord r = db.Rows("SELECT 岗位类别名称, 备注, 非阅处对象, 岗位属性, CzyDH FROM 岗位类别 WHERE 岗位类别编号 = '01'").first();
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::Messages(), QStringList{message});
            QCOMPARE(r.value(0).toString(), QString("管理类"));
            // A refused edit leaves both the name and the original editor 7000 in the row.
            QCOMPARE(r.value(4).toString(), QString("7000"));
            return;
        }
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(r.value(0).toString(), name);
        // The emptied memo is saved as NULL, the attribute stays 0001, and CzyDH becomes 8002.
        QVERIFY(r.value(1).isNull());
        QCOMPARE(r.value(2).toInt(), 0);
        QCOMPARE(r.value(3).toString(), QString("0001"));
        QCOMPARE(r.value(4).toString(), QString("8002"));
        QVERIFY(Drive::Items(f, "List1").contains("01 " + name));
        // The list was reloaded, so nothing is chosen for a second save.
        Drive::Click(f, "cmdOk");
        QCOMPARE(Drive::LastMessage(), QString("请选择一条需要修改的数据！"));
    }

    void deleteCategory_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unused") << "007" << int(vbYes)
                                << QStringList{"是否要删除  岗位类别编号为007的信息?", "删除成功!"} << true;
        QTest::newRow("answer no") << "007" << int(vbNo) << QStringList{"是否要删除  岗位类别编号为007的信息?"} << false;
        QTest::newRow("used by a position") << "01" << int(vbYes)
                                            << QStringList{"岗位类别编号为01的岗位类别仍有岗位在使用,不能删除!"} << false;
    }
    void deleteCategory() {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        ChooseCategory(f, code);
        DialogHooks::QueueAnswer(answer);
        Drive::Click(f, "cmdDel");
        QCOMPARE(DialogHooks::Messages(), messages);
        QCOMPARE(db.Count("岗位类别", "岗位类别编号 = ?", {code}), deleted ? 0 : 1);
        // The expected line is built from the code: 01 is 管理类 and 007 is 财务类.
        QCOMPARE(Drive::Items(f, "List1").contains(code + ' ' + (code == "01" ? "管理类" : "财务类")), !deleted);
        if (deleted) {
            QCOMPARE(DialogHooks::History().last().title, QString("Quorlan2008版"));
            // After a delete the editor is emptied and add mode is off.
            QVERIFY(Drive::Get<QLineEdit>(f, "txtNumber")->text().isEmpty() && Drive::Get<QLineEdit>(f, "txtName")->text().isEmpty());
            QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("新增"));
            // Nothing chosen any more.
            Drive::Click(f, "cmdDel");
            QCOMPARE(Drive::LastMessage(), QString("请选择一条需要删除的数据！"));
        }
    }

    // A category deleted whose list cannot be read again: the box says it was deleted, and
    // the list goes on without its line.
    void deletedCategoryNotReadBack() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        ChooseCategory(f, "007");
        {
            // The object exists only inside this block, so the checks below it run after it is
            // gone. The delete happens while it exists.
            const ReadsRefused refused("岗位类别", "DELETE FROM 岗位类别");
            DialogHooks::QueueAnswer(vbYes);
            Drive::Click(f, "cmdDel");
        }
        // Two boxes: the confirmation, then one that reports the delete together with the failed
        // read.
        QCOMPARE(DialogHooks::Messages().size(), 2);
        QVERIFY2(SaysSavedButNotReadBack(Drive::LastMessage(), "岗位类别已删除。", "错误号：23\n错误描述：", "岗位类别"),
                 qPrintable(Drive::LastMessage()));
        QCOMPARE(db.Count("岗位类别", "岗位类别编号 = '007'"), 0);
        // The list drops 007's line without being read again, and the editor no longer holds the
        // deleted code.
        QCOMPARE(Drive::Items(f, "List1"), QStringList{"01 管理类"});
        QVERIFY(Drive::Get<QLineEdit>(f, "txtNumber")->text().isEmpty());
        Drive::Click(f, "cmdDel");
        QCOMPARE(Drive::LastMessage(), QString("请选择一条需要删除的数据！"));
    }

    void changeAttributeTouchesOnlyAttribute() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        ChooseCategory(f, "007");
        Drive::Click(f, "Command6");
        QVERIFY(Drive::Get<QListWidget>(f, "List2")->isVisible());
        // QRect::bottom() is the last row of pixels. bottom()+1 is therefore the first row below
        // List2, and one more row places Text2 with a one-pixel gap under the popup list.
        QCOMPARE(Drive::Get<QListWidget>(f, "List2")->geometry().bottom() + 1 + 1, Drive::Get<QLineEdit>(f, "Text2")->geometry().top());
        // Item 1 of List2 is "0002 业务岗". Choosing it hides the list and fills Text2.
        Drive::ClickItem(f, "List2", 1);
        QVERIFY(Drive::Get<QListWidget>(f, "List2")->isHidden());
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text2")->text(), QString("0002 业务岗"));
        Drive::Click(f, "Command7");
        const QSqlRecord r = db.Rows("SELECT 岗位属性, CzyDH, Updatedate, 岗位类别名称 FROM 岗位类别 WHERE 岗位类别编号 = '007'").first();
        QCOMPARE(r.value(0).toString(), QString("0002"));
        // Changing the attribute writes only that column: CzyDH 7000 and the fixture's Updatedate
        // stay as they were.
        QCOMPARE(r.value(1).toString(), QString("7000"));
        QCOMPARE(r.value(2).toString(), QString("2020/01/01 08:00:00"));
        // 007 now belongs to 0002, so it leaves 0001's list. Nothing is chosen afterwards, so
        // Command7 and cmdOk are disabled.
        QCOMPARE(Drive::Items(f, "List1"), QStringList{"01 管理类"});
        QVERIFY(!Drive::Get<QPushButton>(f, "Command7")->isEnabled());
        QVERIFY(!Drive::Get<QPushButton>(f, "cmdOk")->isEnabled());
    }

    // Another administrator changed the attribute or the category after the screen read
    // it: a rename or an attribute change over what another stored meanwhile is refused
    // (said, nothing written, the lists read again); the same change by both is saved; a
    // rename of an attribute deleted meanwhile is said as gone, never as saved.
    void changedMeanwhile_data() {
        // "rename" opens the attribute editor with Command1, types into Text1(1) and saves with
        // Command3. "attribute" picks List2 item 1 through Command6 and saves with Command7.
        QTest::addColumn<QString>("action");  // "rename" 0002 to 营销岗, "attribute" of 007 to 0002
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");  // the attribute's name, or the category's attribute
        // Taken once, outside the rows, so every refused row expects the same text.
        const QString meanwhile = ChangedMeanwhileText();
        QTest::newRow("rename over another's") << "rename" << "UPDATE 岗位属性 SET 岗位属性名称 = '销售岗' WHERE 岗位属性 = '0002'"
                                               << meanwhile << "销售岗";
        // The other administrator stored the very value being saved, so the change is saved
        // without a box.
        QTest::newRow("rename, the same name by both")
            << "rename" << "UPDATE 岗位属性 SET 岗位属性名称 = '营销岗' WHERE 岗位属性 = '0002'" << "" << "营销岗";
        QTest::newRow("rename of one deleted") << "rename" << "DELETE FROM 岗位属性 WHERE 岗位属性 = '0002'"
                                               << "该岗位属性已不存在，请重新选择！" << "";
        // Another set 007's attribute to NULL, so the change to 0002 is refused, and NULL reads
        // back as "".
        QTest::newRow("attribute over another's") << "attribute" << "UPDATE 岗位类别 SET 岗位属性 = NULL WHERE 岗位类别编号 = '007'"
                                                  << meanwhile << "";
        QTest::newRow("attribute, the same by both")
            << "attribute" << "UPDATE 岗位类别 SET 岗位属性 = '0002' WHERE 岗位类别编号 = '007'" << "" << "0002";
        // A rename of the category by someone else does not block an attribute change: only the
        // attribute read is compared.
        QTest::newRow("attribute, the category's name changed") << "attribute"
                                                                << "UPDATE 岗位类别 SET 岗位类别名称 = '财会类' WHERE 岗位类别编号 = '007'"
                                                                << "" << "0002";
    }
    void changedMeanwhile() {
        QFETCH(QString, action);
        QFETCH(QString, other);
        QFETCH(QString, message);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        if (action == "rename") {
            ChooseAttribute(f, "0002");
            Drive::Click(f, "Command1");
            Drive::Type(f, "Text1(1)", "营销岗");
        } else {
            ChooseAttribute(f, "0001");
            ChooseCategory(f, "007");
            Drive::Click(f, "Command6");
            Drive::ClickItem(f, "List2", 1);
        }
        // The other administrator's change is made after the screen's read and before the save
        // click.
        OtherAdmin(db).Exec(other);
        Drive::Click(f, action == "rename" ? "Command3" : "Command7");
        QCOMPARE(DialogHooks::Messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (action == "rename") {
            QTEST(db.Value("SELECT 岗位属性名称 FROM 岗位属性 WHERE 岗位属性 = '0002'").toString(), "stored");
            // The attributes as stored now are listed; a refused name stays typed.
            QCOMPARE(Drive::Items(f, "Combo1").size(), db.Count("岗位属性"));
            if (!message.isEmpty()) QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(1)")->text(), QString("营销岗"));
        } else {
            QTEST(db.Value("SELECT 岗位属性 FROM 岗位类别 WHERE 岗位类别编号 = '007'").toString(), "stored");
            if (!message.isEmpty()) QCOMPARE(Drive::Get<QLineEdit>(f, "Text2")->text(), QString("0002 业务岗"));
        }
    }

    void changeAttributeNeedsOne() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        Drive::Click(f, "Check1");
        // Check1 lists 05, whose attribute is NULL, so Text2 is empty.
        ChooseCategory(f, "05");
        QVERIFY(Drive::Get<QLineEdit>(f, "Text2")->text().isEmpty());
        Drive::Click(f, "Command7");
        QCOMPARE(DialogHooks::Messages(), QStringList{"请选择岗位属性"});
        // Command7 with no attribute chosen gives a style-0 box and leaves the stored attribute
        // NULL.
        QCOMPARE(DialogHooks::History().last().style, 0);
        QVERIFY(db.Value("SELECT 岗位属性 FROM 岗位类别 WHERE 岗位类别编号 = '05'").isNull());
    }

    void attributeEditor_data() {
        QTest::addColumn<QString>("chosen");   // attribute chosen in Combo1 before opening; empty = none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after"); // Combo1 afterwards
        // Adding after two attributes gives code 0003. A blank name keeps both the list and the
        // editor unchanged. A rename keeps code 0002.
        QTest::newRow("add") << "" << "后勤岗" << "" << QStringList{"0001 管理岗", "0002 业务岗", "0003 后勤岗"};
        QTest::newRow("add with quote") << "" << "O'Neil岗" << "" << QStringList{"0001 管理岗", "0002 业务岗", "0003 O'Neil岗"};
        QTest::newRow("add blank refused") << "" << "  " << "岗位属性名称不能为空!" << QStringList{"0001 管理岗", "0002 业务岗"};
        QTest::newRow("rename keeps code") << "0002" << "营销岗" << "" << QStringList{"0001 管理岗", "0002 营销岗"};
        QTest::newRow("rename to blank refused") << "0002" << "" << "岗位属性名称不能为空!" << QStringList{"0001 管理岗", "0002 业务岗"};
    }
    void attributeEditor() {
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        if (!chosen.isEmpty()) ChooseAttribute(f, chosen);
        Drive::Click(f, "Command1");
        QVERIFY(Drive::Get<QFrame>(f, "Picture1")->isVisible());
        QCOMPARE(Drive::Get<QFrame>(f, "Picture1")->x(), Drive::Get<QComboBox>(f, "Combo1")->x());
        // Picture1 opens at Combo1's left edge. Since bottom() is the last pixel row, bottom()+2
        // leaves a one-pixel gap below the combo.
        QCOMPARE(Drive::Get<QFrame>(f, "Picture1")->y(), Drive::Get<QComboBox>(f, "Combo1")->geometry().bottom() + 2);
        if (chosen.isEmpty()) {
            // With nothing chosen the editor opens in add mode: the code is generated, Command2
            // offers 取消, and delete (Command4) is disabled.
            QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(0)")->text(), QString("<编号自动生成>"));
            QCOMPARE(Drive::Get<QPushButton>(f, "Command2")->text(), QString("取消"));
            QVERIFY(!Drive::Get<QPushButton>(f, "Command4")->isEnabled());
        } else {
            // With an attribute chosen it opens in edit mode on that code and name, and Command2
            // offers 新增.
            QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(0)")->text(), chosen);
            QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(1)")->text(), QString("业务岗"));
            QCOMPARE(Drive::Get<QPushButton>(f, "Command2")->text(), QString("新增"));
            QVERIFY(Drive::Get<QPushButton>(f, "Command4")->isEnabled());
        }
        Drive::Type(f, "Text1(1)", name);
        Drive::Click(f, "Command3");
        QStringList combo;
        for (int i = 0; i < Drive::Get<QComboBox>(f, "Combo1")->count(); ++i) combo << Drive::Get<QComboBox>(f, "Combo1")->itemText(i);
        QCOMPARE(combo, after);
        // A refused name leaves the editor open for correction.
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::Messages(), QStringList{message});
            QVERIFY(Drive::Get<QFrame>(f, "Picture1")->isVisible());
            return;
        }
        QVERIFY(DialogHooks::Messages().isEmpty());
        QVERIFY(Drive::Get<QFrame>(f, "Picture1")->isHidden());
        // A successful save hides the editor and leaves Combo1 with no choice. The new attribute
        // gets serial 3, matching code 0003.
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->currentIndex(), -1);
        if (chosen.isEmpty()) QCOMPARE(db.Value("SELECT 流水号 FROM 岗位属性 WHERE 岗位属性 = '0003'").toInt(), 3);
        QCOMPARE(Drive::Items(f, "List2"), after);
    }

    // A new attribute whose list cannot be read again: the box says it was saved; the
    // editor is put away (a second 确定 would add it again) and the lists show it as written.
    void attributeSavedButNotReadBack() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        Drive::Click(f, "Command1");
        Drive::Type(f, "Text1(1)", "后勤岗");
        {
            // Exists only for the Command3 click, so the counts and lists below are read after it
            // is gone.
            const ReadsRefused refused("岗位属性", "INSERT INTO 岗位属性");
            Drive::Click(f, "Command3");
        }
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(DialogHooks::Messages().first(), "岗位属性已保存。", "错误号：23\n错误描述：", "岗位属性"),
                 qPrintable(DialogHooks::Messages().first()));
        // The editor is hidden even though the lists could not be read back, so another 确定 cannot
        // insert the attribute a second time.
        QVERIFY(Drive::Get<QFrame>(f, "Picture1")->isHidden());
        QCOMPARE(db.Count("岗位属性"), 3);
        const QStringList listed{"0001 管理岗", "0002 业务岗", "0003 后勤岗"};
        // Both lists show the three attributes as written, without reading the table again.
        QCOMPARE(Drive::Items(f, "Combo1"), listed);
        QCOMPARE(Drive::Items(f, "List2"), listed);
        // The attribute written can be chosen and renamed.
        ChooseAttribute(f, "0003");
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(1)")->text(), QString("后勤岗"));
    }

    void attributeEditorAddModeToggle() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        Drive::Click(f, "Command1");
        // Command2 switches to add mode with a generated code, an empty name and delete disabled.
        // A second click returns to 0001 with its name.
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(0)")->text(), QString("<编号自动生成>"));
        QVERIFY(Drive::Get<QLineEdit>(f, "Text1(1)")->text().isEmpty());
        QVERIFY(!Drive::Get<QPushButton>(f, "Command4")->isEnabled());
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(0)")->text(), QString("0001"));
        QCOMPARE(Drive::Get<QLineEdit>(f, "Text1(1)")->text(), QString("管理岗"));
        QVERIFY(Drive::Get<QPushButton>(f, "Command4")->isEnabled());
        // Command5 closes the editor without writing: the table still has two attributes.
        Drive::Click(f, "Command5");
        QVERIFY(Drive::Get<QFrame>(f, "Picture1")->isHidden());
        QCOMPARE(db.Count("岗位属性"), 2);
    }

    void deleteAttribute_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        // 0001 still has categories, so deleting it gives that box. 0002 is deleted without any
        // box.
        QTest::newRow("has categories") << "0001" << QStringList{"有对应岗位类别存在，不能删除"} << false;
        QTest::newRow("unused") << "0002" << QStringList{} << true;
    }
    void deleteAttribute() {
        QFETCH(QString, code);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        ChooseAttribute(f, code);
        Drive::Click(f, "Command1");
        Drive::Click(f, "Command4");
        QCOMPARE(DialogHooks::Messages(), messages);
        QCOMPARE(db.Count("岗位属性", "岗位属性 = ?", {code}), deleted ? 0 : 1);
        // The editor closes and the Combo1 item goes away only when the delete happened.
        QCOMPARE(Drive::Get<QFrame>(f, "Picture1")->isHidden(), deleted);
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->findData(code) < 0, deleted);
    }

    void failingWriteLeavesScreenAndTables() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        // This trigger aborts every insert into 岗位类别 with the message 'table locked', so the save
        // fails inside the database.
        db.Exec("CREATE TRIGGER refuse_category BEFORE INSERT ON 岗位类别 BEGIN SELECT RAISE(ABORT, 'table locked'); END");
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        Drive::Click(f, "cmdAdd");
        Drive::Type(f, "txtNumber", "20");
        Drive::Type(f, "txtName", "新类");
        const QStringList before = Drive::Items(f, "List1");
        Drive::Click(f, "cmdOk");
        QCOMPARE(DialogHooks::History().size(), 1);
        const auto shown = DialogHooks::History().first();
        // The one box starts with kRefusedLine followed by the error number line, then a
        // description line containing the database's message.
        QVERIFY2(shown.text.startsWith(kRefusedLine + "错误号：") && shown.text.contains("\n错误描述：") && shown.text.contains("table locked"),
                 qPrintable(shown.text));
        QCOMPARE(shown.title, QString("Quorlan2008版"));
        QCOMPARE(shown.icon(), int(vbInformation));
        // Nothing was added. The list is unchanged, and the screen stays in add mode with the
        // typed code and name so the user can try again.
        QCOMPARE(db.Count("岗位类别"), 3);
        QCOMPARE(Drive::Items(f, "List1"), before);
        QCOMPARE(Drive::Get<QPushButton>(f, "cmdAdd")->text(), QString("取消"));
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtNumber")->text(), QString("20"));
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtName")->text(), QString("新类"));
    }

    void textLimits() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        QWidget* f = Open();
        // The line edits limit input through maxLength. QPlainTextEdit has no such property, so 60
        // typed characters must be cut to 50 by the screen.
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtNumber")->maxLength(), 50);
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtName")->maxLength(), 50);
        Drive::Type(f, "txtMemo", QString(60, QChar(u'描')));
        QCOMPARE(Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText().size(), 50);
    }

    // The limits hold typing only: a longer name or description stored by another
    // program is shown whole and saved back whole when only a flag changes.
    void longStoredTextsSurviveAnEdit() {
        ScreenFixture fx(kOperator);
        const TestDb& db = fx.db;
        Fixture(db);
        const QString name = QString(60, QChar(u'名'));
        const QString memo = QString(80, QChar(u'职'));
        // A 60-character name and an 80-character memo are stored directly, past the 50-character
        // typing limits.
        db.Exec("UPDATE 岗位类别 SET 岗位类别名称 = ?, 备注 = ? WHERE 岗位类别编号 = '01'", {name, memo});
        QWidget* f = Open();
        ChooseAttribute(f, "0001");
        ChooseCategory(f, "01");
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtName")->text(), name);
        QCOMPARE(Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText(), memo);
        // Only Check3, which is 部门主管审批X, changes. The save must write both long texts back whole
        // and set X to 1.
        Drive::Click(f, "Check3");
        Drive::Click(f, "cmdOk");
        QCOMPARE(DialogHooks::Messages(), QStringList());
        QCOMPARE(db.Value("SELECT 岗位类别名称 FROM 岗位类别 WHERE 岗位类别编号 = '01'").toString(), name);
        QCOMPARE(db.Value("SELECT 备注 FROM 岗位类别 WHERE 岗位类别编号 = '01'").toString(), memo);
        QCOMPARE(db.Value("SELECT 部门主管审批X FROM 岗位类别 WHERE 岗位类别编号 = '01'").toInt(), 1);
        // The long description may be shortened but does not grow; a new category types at most 50 again.
        ChooseCategory(f, "01");
        // Adding one character to the 80-character memo is undone, while shortening it to 70 is
        // kept. The memo can only shrink below the stored length.
        Drive::Get<QPlainTextEdit>(f, "txtMemo")->setPlainText(memo + QStringLiteral("多"));
        QCOMPARE(Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText(), memo);
        Drive::Get<QPlainTextEdit>(f, "txtMemo")->setPlainText(memo.left(70));
        QCOMPARE(Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText(), memo.left(70));
        // The shortened memo counts as typed, so 新增 asks a question first. OK answers it.
        Drive::Answer(vbOK);  // the description shortened is typed: 新增 asks
        Drive::Click(f, "cmdAdd");
        // In add mode the 50-character limits apply again, both for the name and for the memo.
        QCOMPARE(Drive::Get<QLineEdit>(f, "txtName")->maxLength(), 50);
        Drive::Type(f, "txtMemo", memo);
        QCOMPARE(Drive::Get<QPlainTextEdit>(f, "txtMemo")->toPlainText().size(), 50);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, with its data rows. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPostCategory)
#include "tst_postcategory.moc"
