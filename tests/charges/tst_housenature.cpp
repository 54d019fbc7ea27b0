// The house-nature screen as the administrator uses it: the list, the checks of a
// save, insert and edit by the row shown, deleting, and the add toggle.
#include "Driver.h"
#include "ReadsRefused.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// kEmpty and kTaken are the exact warning texts compared with Drive::Messages(), so any change to
// the screen's wording has to be made here as well.
const QString kScreen = QStringLiteral("frm房屋性质设置");
const QString kList = QStringLiteral("List9");
const QString kEmpty = QStringLiteral("请输入代号及性质！");
const QString kTaken = QStringLiteral("代号重复，请重新输入！");

// In text order of the code: 10 (no name), 2, and a code holding a blank.
void Fixture(const TestDb& db) {
    // Rows go in as 2, 10, A 1, so FWXZ_ID order differs from the text order the list uses (10, 2,
    // A 1). Table() depends on that difference to show which row a write landed on. The NULL name
    // of '10' is listed as "10 ", with a trailing blank.
    db.Script(QStringLiteral(
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('2', '商铺');\n"
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('10', NULL);\n"
        "INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('A 1', '车位');\n"));
}

// Code box first, then name box: the pair most tests compare after a click or a save.
QStringList Boxes(const QWidget* w) { return {Drive::Text(w, "Text7(0)"), Drive::Text(w, "Text7(1)")}; }
// Reads in FWXZ_ID order, which is insert order, as "code|name". A NULL name turns into an empty
// string, so ('10', NULL) reads "10|".
QStringList Table(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT FWXZ_DH, FWXZ_XZ FROM FWXZK ORDER BY FWXZ_ID"))
        out << r.value(0).toString() + "|" + r.value(1).toString();
    return out;
}
// Counts selected items rather than taking the current row, because after a delete the tests
// expect no item to be selected at all.
int SelectedCount(const QWidget* w) { return int(Drive::Get<QListWidget>(w, kList)->selectedItems().size()); }
}

class TestHouseNature : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    // Every screen is closed after each test, so the next Drive::Open starts fresh even when a
    // previous test failed midway.
    void cleanup() { Drive::CloseAll(); }

    void opensOnTheFirstNatureInCodeOrder() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // Each item is the code and the name joined by one blank, so the NULL name gives "10 ".
        QCOMPARE(Drive::Items(w, kList), QStringList({"10 ", "2 商铺", "A 1 车位"}));
        QCOMPARE(Boxes(w), QStringList({"10", ""}));
        // Each box carries its column name in the Tag property, in this mixed case.
        QCOMPARE(Drive::Get<QLineEdit>(w, "Text7(0)")->property("Tag").toString(), QStringLiteral("FWXZ_dh"));
        QCOMPARE(Drive::Get<QLineEdit>(w, "Text7(1)")->property("Tag").toString(), QStringLiteral("FWXZ_xz"));
        QCOMPARE(Drive::Text(w, "Label1") + Drive::Text(w, "Label2"), QStringLiteral("*房屋性质必须设置，设置时要注意代号与性质不能重复"));
        QCOMPARE(w->findChildren<QPushButton*>().size(), 3);
    }

    // Outside add mode, an empty table leaves nothing chosen to edit. A save with empty boxes
    // warns (title 警告, icon 0). A save with both boxes filled writes nothing and says nothing.
    // Only after Command3D16 switches to add mode does a save insert.
    void anEmptyTableTakesItsFirstNatureOnlyInAddMode() {
        ScreenFixture fx;
        QWidget* w = Drive::Open(kScreen);
        QCOMPARE(Drive::Items(w, kList), QStringList());
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Drive::Messages(), QStringList{kEmpty});
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("警告"));
        QCOMPARE(DialogHooks::History().last().icon(), 0);
        Drive::ClearMessages();
        Drive::Type(w, "Text7(0)", "01");
        Drive::Type(w, "Text7(1)", "住宅");
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(fx.db.Count("FWXZK"), 0);

        // Entering add mode changes the button caption to 取消 and empties both boxes.
        Drive::Click(w, "Command3D16");
        QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("取消"));
        QCOMPARE(Boxes(w), QStringList({"", ""}));
        Drive::Type(w, "Text7(0)", "01");
        Drive::Type(w, "Text7(1)", "住宅");
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Table(fx.db), QStringList{"01|住宅"});
        QCOMPARE(Drive::Items(w, kList), QStringList{"01 住宅"});
        // The inserted nature is selected and add mode ends, so the caption is back to 新增.
        QCOMPARE(SelectedCount(w), 1);
        QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("新增"));
    }

    // A box holding only blanks counts as empty, so the check trims before testing. The edit rows
    // work on "2 商铺", which the test chooses first.
    void saveNeedsBothBoxes_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("add, code empty") << true << "" << "住宅";
        QTest::newRow("add, name empty") << true << "05" << "";
        QTest::newRow("add, code of blanks") << true << "   " << "住宅";
        QTest::newRow("edit, name of blanks") << false << "2" << "  ";
        QTest::newRow("edit, code empty") << false << "" << "商铺";
    }
    void saveNeedsBothBoxes() {
        QFETCH(bool, adding);
        QFETCH(QString, code);
        QFETCH(QString, name);
        ScreenFixture fx;
        Fixture(fx.db);
        const QStringList before = Table(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // Choosing a nature before entering add mode also proves that a refused add does not
        // overwrite the chosen nature.
        Drive::ClickItem(w, kList, "2 商铺");
        if (adding) Drive::Click(w, "Command3D16");
        Drive::Type(w, "Text7(0)", code);
        Drive::Type(w, "Text7(1)", name);
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Drive::Messages(), QStringList{kEmpty});
        QCOMPARE(Table(fx.db), before);
        // A refused save keeps the mode it was made in, so in add mode the user can correct the
        // boxes and save again.
        QCOMPARE(Drive::Text(w, "Command3D16"), adding ? QStringLiteral("取消") : QStringLiteral("新增"));
    }

    void aNewNatureWithATakenCodeIsRefused() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command3D16");
        // "A 1" with its inner blank equals the stored code exactly. The duplicate check therefore
        // compares the whole text, blank included.
        Drive::Type(w, "Text7(0)", "A 1");
        Drive::Type(w, "Text7(1)", "车库");
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Drive::Messages(), QStringList{kTaken});
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("警告"));
        QCOMPARE(fx.db.Count("FWXZK"), 3);
        // After the refusal, add mode stays and the typed texts are kept in the boxes.
        QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("取消"));
        QCOMPARE(Boxes(w), QStringList({"A 1", "车库"}));
    }

    void aNewNatureIsAppendedUntilTheListIsReadAgain() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command3D16");
        // The apostrophe checks that the code reaches the SQL without breaking the statement.
        Drive::Type(w, "Text7(0)", "05'");
        Drive::Type(w, "Text7(1)", "商铺");  // a name another nature has is accepted
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Drive::Messages(), QStringList());
        // The new item is appended at the end (current row 3, the fourth item) rather than placed
        // in text order. Only after reopening does "05'" sort before "10".
        QCOMPARE(Drive::Items(w, kList).last(), QStringLiteral("05' 商铺"));
        QCOMPARE(Drive::Get<QListWidget>(w, kList)->currentRow(), 3);
        QCOMPARE(Boxes(w), QStringList({"05'", "商铺"}));
        Drive::CloseAll();
        w = Drive::Open(kScreen);
        QCOMPARE(Drive::Items(w, kList), QStringList({"05' 商铺", "10 ", "2 商铺", "A 1 车位"}));
    }

    // A new nature whose row cannot be read back: the box says it was saved; it is listed
    // and chosen, add mode over, the boxes holding what was written.
    void aNewNatureNotReadBackIsSaidAndKept() {
        // The refusal holds only inside the block around the save click, so the later Table() call
        // reads FWXZK normally.
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Click(w, "Command3D16");
        Drive::Type(w, "Text7(0)", "05");
        Drive::Type(w, "Text7(1)", "仓库");
        {
            const ReadsRefused refused("FWXZK", "INSERT INTO FWXZK");
            Drive::Click(w, "SSCommand2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        // The message is checked by SaysSavedButNotReadBack against the saved text, "23 " and the
        // table name.
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "房屋性质已保存。", "23 ", "FWXZK"), qPrintable(Drive::Messages().first()));
        QCOMPARE(Drive::Items(w, kList).last(), QStringLiteral("05 仓库"));
        QCOMPARE(Drive::Get<QListWidget>(w, kList)->currentRow(), 3);
        QCOMPARE(SelectedCount(w), 1);
        QCOMPARE(Boxes(w), QStringList({"05", "仓库"}));
        QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("新增"));
        // The row really was inserted, last by FWXZ_ID, even though reading it back failed.
        QCOMPARE(Table(fx.db).last(), QStringLiteral("05|仓库"));
    }

    // The nature whose code holds a blank is edited; only its own row changes.
    void editWritesTheNatureShown_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("own code kept") << "A 1" << "停车位" << true;
        QTest::newRow("new free code") << "B 2" << "车位" << true;
        QTest::newRow("code of another nature") << "2" << "车位" << false;
    }
    void editWritesTheNatureShown() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, saved);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickItem(w, kList, "A 1 车位");
        QCOMPARE(Boxes(w), QStringList({"A 1", "车位"}));
        Drive::Type(w, "Text7(0)", code);
        Drive::Type(w, "Text7(1)", name);
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Drive::Messages(), saved ? QStringList() : QStringList{kTaken});
        // The first two rows stay as they were. Only the third row, A 1 by FWXZ_ID, changes when
        // saved, which shows the write goes by row key and not by code.
        QCOMPARE(Table(fx.db), QStringList({"2|商铺", "10|", saved ? code + "|" + name : QStringLiteral("A 1|车位")}));
        QCOMPARE(Drive::Items(w, kList).last(), saved ? code + " " + name : QStringLiteral("A 1 车位"));
    }

    void deleteAsksAndRemovesTheNatureShown() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickItem(w, kList, "A 1 车位");
        // Answering no to the question deletes nothing. The second click, answered yes, deletes.
        Drive::Answer(vbNo);
        Drive::Click(w, "Command3D18");
        QCOMPARE(fx.db.Count("FWXZK"), 3);
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3D18");
        // The question is 确信要删除 followed by the item's text. It uses the Yes/No buttons with the
        // exclamation icon.
        QCOMPARE(Drive::LastMessage(), QStringLiteral("确信要删除A 1 车位"));
        QCOMPARE(DialogHooks::History().last().style, int(vbYesNo | vbExclamation));
        QCOMPARE(Table(fx.db), QStringList({"2|商铺", "10|"}));
        QCOMPARE(Drive::Items(w, kList), QStringList({"10 ", "2 商铺"}));
        QCOMPARE(Boxes(w), QStringList({"", ""}));
        QCOMPARE(SelectedCount(w), 0);
        // Nothing is chosen: a save outside add mode writes nothing.
        Drive::ClearMessages();
        // "10" is a code that exists, yet the save still writes nothing, because nothing is chosen
        // and add mode is off.
        Drive::Type(w, "Text7(0)", "10");
        Drive::Type(w, "Text7(1)", "仓库");
        Drive::Click(w, "SSCommand2");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Table(fx.db), QStringList({"2|商铺", "10|"}));
    }

    // Deleted meanwhile by another administrator: the item goes from the list, and the
    // screen says the nature was no longer there.
    void deletingANatureAnotherDeletedSaysSo() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickItem(w, kList, "2 商铺");
        // The row is deleted straight through fx.db after it was chosen, so the screen still lists
        // it when delete is clicked.
        fx.db.Exec("DELETE FROM FWXZK WHERE FWXZ_DH = '2'");
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3D18");
        // The question is asked first. The not-found message follows, and the item is dropped from
        // the list all the same.
        QCOMPARE(Drive::Messages(), QStringList({"确信要删除2 商铺", "该房屋性质已不存在！"}));
        QCOMPARE(Drive::Items(w, kList), QStringList({"10 ", "A 1 车位"}));
        QCOMPARE(Boxes(w), QStringList({"", ""}));
    }

    void cancelShowsTheChosenNatureAgain() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::ClickItem(w, kList, "2 商铺");
        // Entering add mode empties both boxes and puts focus on the code box.
        Drive::Click(w, "Command3D16");
        QCOMPARE(Boxes(w), QStringList({"", ""}));
        QCOMPARE(w->focusWidget(), Drive::Get<QWidget>(w, "Text7(0)"));
        // Pressing the button again (now 取消) leaves add mode and shows the chosen nature "2 商铺"
        // again.
        Drive::Click(w, "Command3D16");
        QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("新增"));
        QCOMPARE(Boxes(w), QStringList({"2", "商铺"}));
        // Choosing a nature in add mode leaves add mode as well.
        Drive::Click(w, "Command3D16");
        // Clicking an item while in add mode ends add mode and shows that item, as a second click
        // on the button would.
        Drive::ClickItem(w, kList, "10 ");
        QCOMPARE(Drive::Text(w, "Command3D16"), QStringLiteral("新增"));
        QCOMPARE(Boxes(w), QStringList({"10", ""}));
    }
};

QTEST_MAIN(TestHouseNature)
#include "tst_housenature.moc"
