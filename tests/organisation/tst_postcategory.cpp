// Position categories and attributes: the data functions and the screen frm岗位设置.
#include "TestSupport.h"

#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/StatusBar.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "organisation/PostCategoryData.h"
#include "organisation/frm岗位设置.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kScreen = QStringLiteral("frm岗位设置");

// Two attributes, three categories (one without attribute), one position using 01.
void Fixture(const TestDb& db) {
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

// Opens the screen as its opener would load it; closes and destroys it at the end.
struct OpenScreen {
    frm岗位设置* f = nullptr;
    OpenScreen() {
        f = dynamic_cast<frm岗位设置*>(Screens::Load(kScreen));
        if (f) f->show();
    }
    ~OpenScreen() {
        if (Screens::Get(kScreen)) Screens::Get(kScreen)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frm岗位设置* operator->() const { return f; }
};

void ChooseAttribute(frm岗位设置* f, const QString& code) {
    const int i = f->Combo1->findData(code);
    QVERIFY2(i >= 0, qPrintable(code));
    f->Combo1->setCurrentIndex(i);
    emit f->Combo1->activated(i);
}

QStringList Lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void ChooseCategory(frm岗位设置* f, const QString& code) {
    for (int i = 0; i < f->List1->count(); ++i) {
        if (f->List1->item(i)->text().section(' ', 0, 0) == code) {
            f->List1->setCurrentRow(i);
            return;
        }
    }
    QFAIL(qPrintable("category not listed: " + code));
}

// Types into a line edit as a user would (QTest::keyClicks knows only ASCII keys).
void Type(QWidget* root, const QString& name, const QString& text) {
    auto* e = Control<QLineEdit>(root, name);
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    e->del();
    e->insert(text);
}

QString LastMessage() { return DialogHooks::Messages().value(DialogHooks::Messages().size() - 1); }
}

class TestPostCategory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        CurrentUserNo = QStringLiteral("8001");
        CurrentUserName = QStringLiteral("管理员");
        CurrentDeptName = QStringLiteral("总经理办公室");
        CurrentPostName = QStringLiteral("系统管理员");
    }
    void init() { DialogHooks::Clear(); }

    // ---- data functions ----

    void nextAttributeCode_data() {
        QTest::addColumn<QString>("rows");  // code:serial pairs
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("code");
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
        TestDb db;
        for (const QString& r : rows.split(',', Qt::SkipEmptyParts)) {
            const QString s = r.section(':', 1);
            db.Exec("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES (?, 'x', ?)",
                    {r.section(':', 0, 0), s.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(s.toInt())});
        }
        int got = 0;
        QCOMPARE(PostCategoryData::NextAttributeCode(got), code);
        QCOMPARE(got, serial);
        QCOMPARE(PostCategoryData::AddPostAttribute("新属性"), code);
        QCOMPARE(db.Value("SELECT 流水号 FROM 岗位属性 WHERE 岗位属性 = ?", {code}).toInt(), serial);
    }

    void deleteRefusedWhileUsed() {
        TestDb db;
        Fixture(db);
        QVERIFY(PostCategoryData::PostCategoryInUse("01"));
        QVERIFY(!PostCategoryData::DeletePostCategory("01"));
        QVERIFY(PostCategoryData::DeletePostCategory("007"));
        QCOMPARE(db.Count("岗位类别", "岗位类别编号 IN ('01', '007')"), 1);
        // An ended position keeps its category too.
        db.Exec("UPDATE 岗位信息new SET 终止日期 = '2020-01-01'");
        QVERIFY(!PostCategoryData::DeletePostCategory("01"));
        QVERIFY(!PostCategoryData::DeletePostAttribute("0001"));
        QVERIFY(PostCategoryData::DeletePostAttribute("0002"));
        QCOMPARE(db.Count("岗位属性"), 1);
    }

    // ---- the screen ----

    void reachableAsModalDialog() {
        TestDb db;
        Fixture(db);
        QVERIFY(Screens::IsRegistered(kScreen));
        QCOMPARE(Screens::KindOf(kScreen), ScreenKind::Separate);
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = Screens::Get(kScreen);
            wasModal = w && w->isVisible() && w->isModal();
            if (w) w->close();
        });
        Screens::ShowModal(kScreen);
        QVERIFY(wasModal);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Screens::Get(kScreen));
    }

    void openingState() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        QCOMPARE(f->windowTitle(), QString("岗位类别设置"));
        QCOMPARE(f->Combo1->count(), 2);
        QCOMPARE(f->Combo1->itemText(0), QString("0001 管理岗"));
        QCOMPARE(f->Combo1->currentIndex(), -1);
        QCOMPARE(Lines(f->List2), (QStringList{"0001 管理岗", "0002 业务岗"}));
        QCOMPARE(f->List1->count(), 0);
        for (QWidget* w : QList<QWidget*>{f->cmdAdd, f->cmdOk, f->cmdDel, f->Command7, f->txtNumber}) QVERIFY(!w->isEnabled());
        QVERIFY(f->Picture1->isHidden());
        QVERIFY(f->List2->isHidden());
        QCOMPARE(f->StatusBar1->PanelText(2), QString("管理员"));
        QCOMPARE(f->StatusBar1->PanelText(4), QString("总经理办公室"));
        QCOMPARE(f->StatusBar1->PanelText(6), QString("系统管理员"));

        ChooseAttribute(f.f, "0001");
        QCOMPARE(Lines(f->List1), (QStringList{"007 财务类", "01 管理类"}));
        QVERIFY(f->cmdAdd->isEnabled());
        // Check1 lists the categories without attribute whatever Combo1 holds.
        f->Check1->click();
        QCOMPARE(Lines(f->List1), QStringList{"05 临时类"});
        f->Check1->click();
        QCOMPARE(Lines(f->List1).size(), 2);
    }

    void choosingCategoryFillsEditor() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ChooseCategory(f.f, "01");
        QCOMPARE(f->txtNumber->text(), QString("01"));
        QCOMPARE(f->txtName->text(), QString("管理类"));
        QCOMPARE(f->txtMemo->toPlainText(), QString("部门管理"));
        QVERIFY(f->Check2->isChecked() && !f->Check3->isChecked() && f->Check4->isChecked());
        QCOMPARE(f->Text2->text(), QString("0001 管理岗"));
        QVERIFY(f->cmdOk->isEnabled() && f->cmdDel->isEnabled() && f->Command7->isEnabled());
        QVERIFY(!f->txtNumber->isEnabled());
        // Null flags and a null memo show unticked and empty; the code keeps its zeros.
        ChooseCategory(f.f, "007");
        QCOMPARE(f->txtNumber->text(), QString("007"));
        QCOMPARE(f->txtMemo->toPlainText(), QString());
        QVERIFY(!f->Check2->isChecked() && f->Check3->isChecked() && !f->Check4->isChecked());
    }

    void addCategory_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("attributeChosen");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<int>("icon");
        QTest::newRow("new") << "03" << "工程类" << "设备维护" << true << "" << 0;
        QTest::newRow("leading zeros kept apart from 007") << "0007" << "出纳类" << "" << true << "" << 0;
        QTest::newRow("quotes in code, name and memo") << "Q'1" << "O'Brien \"类\"" << "it's" << true << "" << 0;
        QTest::newRow("duplicate code") << "007" << "别的名称" << "" << true << "岗位类别编号已经存在,不能新增!" << int(vbInformation);
        QTest::newRow("duplicate name") << "09" << "管理类" << "" << true << "岗位类别名称已经存在,不能新增!" << int(vbInformation);
        QTest::newRow("duplicate name of another attribute") << "09" << "临时类" << "" << true << "岗位类别名称已经存在,不能新增!" << int(vbInformation);
        QTest::newRow("blank code and name: code reported") << "" << "" << "" << true << "岗位类别编号不能为空!" << int(vbInformation);
        QTest::newRow("blanks only as name") << "09" << "   " << "" << true << "岗位类别名称不能为空!" << int(vbInformation);
        QTest::newRow("no attribute chosen") << "09" << "其他类" << "" << false << "请选择对应的岗位属性" << 0;
    }
    void addCategory() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(bool, attributeChosen);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0002");
        ClickButton(f.f, "cmdAdd");
        QCOMPARE(f->cmdAdd->text(), QString("取消"));
        QVERIFY(f->txtNumber->isEnabled() && f->cmdOk->isEnabled() && !f->cmdDel->isEnabled());
        if (!attributeChosen) f->获取性质();
        f->Check2->setChecked(true);
        Type(f.f, "txtNumber", code);
        Type(f.f, "txtName", name);
        f->txtMemo->setPlainText(memo);
        const int before = db.Count("岗位类别");
        DialogHooks::QueueAnswer(vbNo);
        ClickButton(f.f, "cmdOk");
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::Messages(), QStringList{message});
            QCOMPARE(DialogHooks::History().last().style, icon);
            QCOMPARE(DialogHooks::History().last().title, QString("TarnwickConsole"));
            QCOMPARE(db.Count("岗位类别"), before);
            QCOMPARE(f->cmdAdd->text(), QString("取消"));
            QCOMPARE(f->txtNumber->text(), code);
            return;
        }
        QCOMPARE(DialogHooks::Messages(), QStringList{"岗位类别信息已经保存完毕,是否继续新增!"});
        QCOMPARE(DialogHooks::History().last().style, int(vbQuestion | vbYesNo));
        const auto rows = db.Rows("SELECT 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性, CzyDH, Updatedate"
                                  " FROM 岗位类别 WHERE 岗位类别编号 = ?", {code});
        QCOMPARE(rows.size(), 1);
        const QSqlRecord r = rows.first();
        QCOMPARE(r.value(0).toString(), name);
        if (memo.isEmpty()) QVERIFY(r.value(1).isNull());
        else QCOMPARE(r.value(1).toString(), memo);
        QCOMPARE(r.value(2).toInt(), 1);
        QCOMPARE(r.value(3).toInt(), 0);
        QCOMPARE(r.value(4).toInt(), 0);
        QCOMPARE(r.value(5).toString(), QString("0002"));
        QCOMPARE(r.value(6).toString(), QString("8001"));
        QVERIFY(QDateTime::fromString(r.value(7).toString(), "yyyy/MM/dd HH:mm:ss").isValid());
        QVERIFY(Lines(f->List1).contains(code + ' ' + name));
        // Answering No ends add mode with empty fields.
        QCOMPARE(f->cmdAdd->text(), QString("新增"));
        QVERIFY(!f->txtNumber->isEnabled());
        QVERIFY(f->txtNumber->text().isEmpty() && f->txtName->text().isEmpty() && f->txtMemo->toPlainText().isEmpty());
    }

    void addAgainKeepsAddMode() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0002");
        ClickButton(f.f, "cmdAdd");
        Type(f.f, "txtNumber", "11");
        Type(f.f, "txtName", "甲");
        DialogHooks::QueueAnswer(vbYes);
        ClickButton(f.f, "cmdOk");
        QCOMPARE(f->cmdAdd->text(), QString("取消"));
        QVERIFY(f->txtNumber->isEnabled() && f->txtNumber->text().isEmpty());
        Type(f.f, "txtNumber", "12");
        Type(f.f, "txtName", "乙");
        DialogHooks::QueueAnswer(vbNo);
        ClickButton(f.f, "cmdOk");
        QCOMPARE(Lines(f->List1), (QStringList{"11 甲", "12 乙"}));
        // A category added while Check1 is ticked gets the attribute and leaves that list.
        f->Check1->click();
        QCOMPARE(Lines(f->List1), QStringList{"05 临时类"});
    }

    void cancelAddReloadsChosenCategory() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ChooseCategory(f.f, "01");
        ClickButton(f.f, "cmdAdd");
        QVERIFY(f->txtName->text().isEmpty());
        ClickButton(f.f, "cmdAdd");
        QCOMPARE(f->cmdAdd->text(), QString("新增"));
        QVERIFY(!f->txtNumber->isEnabled());
        QCOMPARE(f->txtName->text(), QString("管理类"));
        // Choosing a category ends add mode as well.
        ClickButton(f.f, "cmdAdd");
        ChooseCategory(f.f, "007");
        QCOMPARE(f->cmdAdd->text(), QString("新增"));
        QCOMPARE(f->txtNumber->text(), QString("007"));
    }

    void editCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("rename") << "管理与行政类" << "";
        QTest::newRow("own name kept") << "管理类" << "";
        QTest::newRow("quote in name") << "d'Arc" << "";
        QTest::newRow("name of another category") << "财务类" << "岗位类别名称已经存在,不能修改!";
        QTest::newRow("blank name") << "" << "岗位类别名称不能为空!";
    }
    void editCategory() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ChooseCategory(f.f, "01");
        CurrentUserNo = "8002";
        Type(f.f, "txtName", name);
        f->txtMemo->clear();
        f->Check4->setChecked(false);
        ClickButton(f.f, "cmdOk");
        CurrentUserNo = "8001";
        const QSqlRecord r = db.Rows("SELECT 岗位类别名称, 备注, 非阅处对象, 岗位属性, CzyDH FROM 岗位类别 WHERE 岗位类别编号 = '01'").first();
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::Messages(), QStringList{message});
            QCOMPARE(r.value(0).toString(), QString("管理类"));
            QCOMPARE(r.value(4).toString(), QString("7000"));
            return;
        }
        QVERIFY(DialogHooks::Messages().isEmpty());
        QCOMPARE(r.value(0).toString(), name);
        QVERIFY(r.value(1).isNull());
        QCOMPARE(r.value(2).toInt(), 0);
        QCOMPARE(r.value(3).toString(), QString("0001"));
        QCOMPARE(r.value(4).toString(), QString("8002"));
        QVERIFY(Lines(f->List1).contains("01 " + name));
        // The list was reloaded, so nothing is chosen for a second save.
        ClickButton(f.f, "cmdOk");
        QCOMPARE(LastMessage(), QString("请选择一条需要修改的数据！"));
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
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ChooseCategory(f.f, code);
        DialogHooks::QueueAnswer(answer);
        ClickButton(f.f, "cmdDel");
        QCOMPARE(DialogHooks::Messages(), messages);
        QCOMPARE(db.Count("岗位类别", "岗位类别编号 = ?", {code}), deleted ? 0 : 1);
        QCOMPARE(Lines(f->List1).contains(code + ' ' + (code == "01" ? "管理类" : "财务类")), !deleted);
        if (deleted) {
            QCOMPARE(DialogHooks::History().last().title, QString("Quorlan2008版"));
            QVERIFY(f->txtNumber->text().isEmpty() && f->txtName->text().isEmpty());
            QCOMPARE(f->cmdAdd->text(), QString("新增"));
            // Nothing chosen any more.
            ClickButton(f.f, "cmdDel");
            QCOMPARE(LastMessage(), QString("请选择一条需要删除的数据！"));
        }
    }

    void changeAttributeTouchesOnlyAttribute() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ChooseCategory(f.f, "007");
        ClickButton(f.f, "Command6");
        QVERIFY(f->List2->isVisible());
        QCOMPARE(f->List2->geometry().bottom() + 1 + 1, f->Text2->geometry().top());
        f->List2->setCurrentRow(1);
        QVERIFY(f->List2->isHidden());
        QCOMPARE(f->Text2->text(), QString("0002 业务岗"));
        ClickButton(f.f, "Command7");
        const QSqlRecord r = db.Rows("SELECT 岗位属性, CzyDH, Updatedate, 岗位类别名称 FROM 岗位类别 WHERE 岗位类别编号 = '007'").first();
        QCOMPARE(r.value(0).toString(), QString("0002"));
        QCOMPARE(r.value(1).toString(), QString("7000"));
        QCOMPARE(r.value(2).toString(), QString("2020/01/01 08:00:00"));
        QCOMPARE(Lines(f->List1), QStringList{"01 管理类"});
        QVERIFY(!f->Command7->isEnabled());
        QVERIFY(!f->cmdOk->isEnabled());
    }

    void changeAttributeNeedsOne() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        f->Check1->click();
        ChooseCategory(f.f, "05");
        QVERIFY(f->Text2->text().isEmpty());
        ClickButton(f.f, "Command7");
        QCOMPARE(DialogHooks::Messages(), QStringList{"请选择岗位属性"});
        QCOMPARE(DialogHooks::History().last().style, 0);
        QVERIFY(db.Value("SELECT 岗位属性 FROM 岗位类别 WHERE 岗位类别编号 = '05'").isNull());
    }

    void attributeEditor_data() {
        QTest::addColumn<QString>("chosen");   // attribute chosen in Combo1 before opening; empty = none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after"); // Combo1 afterwards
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
        TestDb db;
        Fixture(db);
        OpenScreen f;
        if (!chosen.isEmpty()) ChooseAttribute(f.f, chosen);
        ClickButton(f.f, "Command1");
        QVERIFY(f->Picture1->isVisible());
        QCOMPARE(f->Picture1->x(), f->Combo1->x());
        QCOMPARE(f->Picture1->y(), f->Combo1->geometry().bottom() + 2);
        if (chosen.isEmpty()) {
            QCOMPARE(f->Text1_0->text(), QString("<编号自动生成>"));
            QCOMPARE(f->Command2->text(), QString("取消"));
            QVERIFY(!f->Command4->isEnabled());
        } else {
            QCOMPARE(f->Text1_0->text(), chosen);
            QCOMPARE(f->Text1_1->text(), QString("业务岗"));
            QCOMPARE(f->Command2->text(), QString("新增"));
            QVERIFY(f->Command4->isEnabled());
        }
        Type(f.f, "Text1(1)", name);
        ClickButton(f.f, "Command3");
        QStringList combo;
        for (int i = 0; i < f->Combo1->count(); ++i) combo << f->Combo1->itemText(i);
        QCOMPARE(combo, after);
        if (!message.isEmpty()) {
            QCOMPARE(DialogHooks::Messages(), QStringList{message});
            QVERIFY(f->Picture1->isVisible());
            return;
        }
        QVERIFY(DialogHooks::Messages().isEmpty());
        QVERIFY(f->Picture1->isHidden());
        QCOMPARE(f->Combo1->currentIndex(), -1);
        if (chosen.isEmpty()) QCOMPARE(db.Value("SELECT 流水号 FROM 岗位属性 WHERE 岗位属性 = '0003'").toInt(), 3);
        QCOMPARE(Lines(f->List2), after);
    }

    void attributeEditorAddModeToggle() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ClickButton(f.f, "Command1");
        ClickButton(f.f, "Command2");
        QCOMPARE(f->Text1_0->text(), QString("<编号自动生成>"));
        QVERIFY(f->Text1_1->text().isEmpty());
        QVERIFY(!f->Command4->isEnabled());
        ClickButton(f.f, "Command2");
        QCOMPARE(f->Text1_0->text(), QString("0001"));
        QCOMPARE(f->Text1_1->text(), QString("管理岗"));
        QVERIFY(f->Command4->isEnabled());
        ClickButton(f.f, "Command5");
        QVERIFY(f->Picture1->isHidden());
        QCOMPARE(db.Count("岗位属性"), 2);
    }

    void deleteAttribute_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("has categories") << "0001" << QStringList{"有对应岗位类别存在，不能删除"} << false;
        QTest::newRow("unused") << "0002" << QStringList{} << true;
    }
    void deleteAttribute() {
        QFETCH(QString, code);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        TestDb db;
        Fixture(db);
        OpenScreen f;
        ChooseAttribute(f.f, code);
        ClickButton(f.f, "Command1");
        ClickButton(f.f, "Command4");
        QCOMPARE(DialogHooks::Messages(), messages);
        QCOMPARE(db.Count("岗位属性", "岗位属性 = ?", {code}), deleted ? 0 : 1);
        QCOMPARE(f->Picture1->isHidden(), deleted);
        QCOMPARE(f->Combo1->findData(code) < 0, deleted);
    }

    void failingWriteLeavesScreenAndTables() {
        TestDb db;
        Fixture(db);
        db.Exec("CREATE TRIGGER refuse_category BEFORE INSERT ON 岗位类别 BEGIN SELECT RAISE(ABORT, 'table locked'); END");
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ClickButton(f.f, "cmdAdd");
        Type(f.f, "txtNumber", "20");
        Type(f.f, "txtName", "新类");
        const QStringList before = Lines(f->List1);
        ClickButton(f.f, "cmdOk");
        QCOMPARE(DialogHooks::History().size(), 1);
        const auto shown = DialogHooks::History().first();
        QVERIFY2(shown.text.startsWith("错误号：") && shown.text.contains("\n错误描述：") && shown.text.contains("table locked"),
                 qPrintable(shown.text));
        QCOMPARE(shown.title, QString("Quorlan2008版"));
        QCOMPARE(shown.icon(), int(vbInformation));
        QCOMPARE(db.Count("岗位类别"), 3);
        QCOMPARE(Lines(f->List1), before);
        QCOMPARE(f->cmdAdd->text(), QString("取消"));
        QCOMPARE(f->txtNumber->text(), QString("20"));
        QCOMPARE(f->txtName->text(), QString("新类"));
    }

    void textLimits() {
        TestDb db;
        Fixture(db);
        OpenScreen f;
        QCOMPARE(f->txtNumber->maxLength(), 50);
        QCOMPARE(f->txtName->maxLength(), 50);
        f->txtMemo->setPlainText(QString(60, QChar(u'描')));
        QCOMPARE(f->txtMemo->toPlainText().size(), 50);
    }

    // The limits hold typing only: a longer name or description stored by another
    // program is shown whole and saved back whole when only a flag changes.
    void longStoredTextsSurviveAnEdit() {
        TestDb db;
        Fixture(db);
        const QString name = QString(60, QChar(u'名'));
        const QString memo = QString(80, QChar(u'职'));
        db.Exec("UPDATE 岗位类别 SET 岗位类别名称 = ?, 备注 = ? WHERE 岗位类别编号 = '01'", {name, memo});
        OpenScreen f;
        ChooseAttribute(f.f, "0001");
        ChooseCategory(f.f, "01");
        QCOMPARE(f->txtName->text(), name);
        QCOMPARE(f->txtMemo->toPlainText(), memo);
        f->Check3->setChecked(true);
        ClickButton(f.f, "cmdOk");
        QCOMPARE(DialogHooks::Messages(), QStringList());
        QCOMPARE(db.Value("SELECT 岗位类别名称 FROM 岗位类别 WHERE 岗位类别编号 = '01'").toString(), name);
        QCOMPARE(db.Value("SELECT 备注 FROM 岗位类别 WHERE 岗位类别编号 = '01'").toString(), memo);
        QCOMPARE(db.Value("SELECT 部门主管审批X FROM 岗位类别 WHERE 岗位类别编号 = '01'").toInt(), 1);
        // The long description may be shortened but does not grow; a new category types at most 50 again.
        ChooseCategory(f.f, "01");
        f->txtMemo->setPlainText(memo + QStringLiteral("多"));
        QCOMPARE(f->txtMemo->toPlainText(), memo);
        f->txtMemo->setPlainText(memo.left(70));
        QCOMPARE(f->txtMemo->toPlainText(), memo.left(70));
        ClickButton(f.f, "cmdAdd");
        QCOMPARE(f->txtName->maxLength(), 50);
        f->txtMemo->setPlainText(memo);
        QCOMPARE(f->txtMemo->toPlainText().size(), 50);
    }
};

QTEST_MAIN(TestPostCategory)
#include "tst_postcategory.moc"
