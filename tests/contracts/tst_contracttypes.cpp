// The contract-type screen, driven through its controls.
#include "Driver.h"

#include "accounts/frm会计科目浏览.h"
#include "common/KeyedDialog.h"
#include "contracts/frm合同类型设置.h"
#include "db/Sql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
const QString kScreen = QStringLiteral("frm合同类型设置");

// T1 public with subject 6001, T2 not public, T3 with a null flag and no subject, and
// a contract of type T1.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2202', '应付账款');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('T1', '物业服务', '收款合同', '6001', 'WF', 1);\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('T2', '采购', '付款合同', NULL, 'CG', 0);\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('T3', '保密', '其他', NULL, NULL, NULL);\n"
        "INSERT INTO 合同信息 (合同编号, 合同类型) VALUES ('C1', 'T1');\n"));
}

QVariant Flag(const TestDb& db, const QString& code) {
    return db.Value("SELECT 公用 FROM 合同类型 WHERE 合同类型编号 = ?", {code});
}

// Picks a subject in the picker that "…" opens, inside the picker's modal loop.
void PickSubject(QWidget* f, const QString& code) {
    QTimer::singleShot(0, [code] {
        QWidget* p = Screens::Get(QStringLiteral("frm会计科目浏览"));
        QVERIFY(p);
        Drive::ClickNode(p, "TreeView1", "$" + code);
        Drive::Click(p, "Command1");
    });
    Drive::Click(f, "Command5");
    Drive::Settle();
}

bool Enabled(QWidget* f, const char* name) { return Drive::Get<QWidget>(f, QString::fromUtf8(name))->isEnabled(); }
bool Ticked(QWidget* f) { return Drive::Get<QCheckBox>(f, "Check6")->isChecked(); }

// What a stand-in for a keyed dialog received when it was shown.
struct Received {
    QString screen, title, key;
};
QList<Received>& Log() {
    static QList<Received> log;
    return log;
}

// A stand-in for the dialogs the type's buttons open: it notes its Label1 and closes.
class FakeKeyed : public Form {
public:
    FakeKeyed() { Build(this, {{"Label1", Kind::Label, "", {0, 0, 3000, 255}}}); }
protected:
    void showEvent(QShowEvent*) override {
        auto* label = Find<QLabel>("Label1");
        Log().append({objectName(), label->text(), KeyedDialog::TagOf(label)});
        QTimer::singleShot(0, this, [this] { Unload(); });
    }
};
}

class TstContractTypes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void listAndShow() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T4', '旧类型', '租赁合同')");
        fx.db.Exec("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES (NULL, NULL, NULL)");
        QWidget* f = Drive::Open(kScreen);
        // A null number, name or category reads as empty and the list goes on.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"T1", "T2", "T3", "T4", ""}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(0, 7), (QStringList{"1", "T1", "物业服务", "收款合同", "WF", "6001 主营业务收入", "是"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 5).value(1), QStringLiteral(" "));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 6), (QStringList{"是", "否", "是", "是", "是"}));
        QCOMPARE(Drive::Text(f, "Text1"), QStringLiteral("T1"));
        QVERIFY(!Enabled(f, "Text1"));
        // A category outside the three shows no selection.
        Drive::ClickCell(f, "MSFlexGrid1", 4, 1);
        QCOMPARE(Drive::Get<QComboBox>(f, "Combo1")->currentIndex(), -1);
        QCOMPARE(Drive::Items(f, "Combo1"), (QStringList{"收款合同", "付款合同", "其他"}));
        // The openers wait for their screens.
        QCOMPARE(Enabled(f, "Command6"), Screens::IsRegistered(frm合同类型设置::kRouteScreen));
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        QCOMPARE(Enabled(f, "Command11"), Screens::IsRegistered(frm合同类型设置::kUsageScreen));
    }

    void emptyTableOpensInAddMode() {
        ScreenFixture fx;
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(f, "Command2"), QStringLiteral("取消新增"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{});
        QVERIFY(Enabled(f, "Text1"));
        QVERIFY(!Enabled(f, "Check6"));
    }

    // Validation in order; a taken number; the subject question.
    void save_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("subject");  // a subject picked, or none
        QTest::addColumn<int>("answer");       // to the subject question
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        QTest::newRow("blank number") << "  " << "名" << "其他" << "" << 0 << "合同类型编号不能为空！" << false;
        QTest::newRow("blank name") << "T9" << " " << "其他" << "" << 0 << "合同类型不能为空！" << false;
        QTest::newRow("no category") << "T9" << "名" << "" << "" << 0 << "合同类别不能为空！" << false;
        QTest::newRow("taken, shown as typed") << " T2 " << "名" << "其他" << "2202" << 0 << " T2 编号已经存在，请输入新的合同类型编号" << false;
        QTest::newRow("no subject, no") << "T9" << "名" << "其他" << "" << int(vbNo) << "你未设置对应科目，确认不设置对应科目？" << false;
        QTest::newRow("no subject, yes") << "T9" << "名" << "其他" << "" << int(vbYes) << "你未设置对应科目，确认不设置对应科目？" << true;
        QTest::newRow("with subject") << " T9 " << " 名 " << "付款合同" << "2202" << 0 << "" << true;
    }
    void save() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, subject);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::Type(f, "Text4", "ZZ");
        Drive::Answer(vbOK);  // what was typed goes when agreed
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::Text(f, "Text4"), QString());  // add mode clears the character too
        Drive::Type(f, "Text1", code);
        Drive::Type(f, "Text2", name);
        if (!category.isEmpty()) Drive::Choose(f, "Combo1", category);
        Drive::Type(f, "Text4", "HT");
        if (!subject.isEmpty()) PickSubject(f, subject);
        Drive::ClearMessages();
        if (answer) Drive::Answer(answer);
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(fx.db.Count("合同类型"), stored ? 4 : 3);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1).size(), stored ? 4 : 3);
        if (!stored) {
            QCOMPARE(Drive::Text(f, "Command2"), QStringLiteral("取消新增"));
            return;
        }
        const QList<QSqlRecord> rows = fx.db.Rows("SELECT 合同类型, 合同类别, 对应科目, 字, 公用 FROM 合同类型 WHERE 合同类型编号 = 'T9'");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toString(), QStringLiteral("名"));
        QCOMPARE(rows[0].value(1).toString(), category);
        QCOMPARE(rows[0].isNull(2), subject.isEmpty());
        QCOMPARE(rows[0].value(2).toString(), subject);
        QCOMPARE(rows[0].value(3).toString(), QStringLiteral("HT"));
        QCOMPARE(rows[0].value(4).toInt(), 1);  // inserted public, as shown
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 4).value(6), QStringLiteral("是"));
        QCOMPARE(Drive::Text(f, "Command2"), QStringLiteral("新增"));
        QVERIFY(!Enabled(f, "Text1"));
        // The next save updates the new type.
        Drive::Type(f, "Text2", "新名");
        Drive::Answer(vbYes);
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Count("合同类型", "合同类型编号 = 'T9' AND 合同类型 = '新名'"), 1);
        QCOMPARE(fx.db.Count("合同类型"), 4);
    }

    // An update leaves a subject the user did not pick as stored: a type without subject
    // (shown " ") keeps its null, which the window shows as the empty text would be; a
    // subject picked is written.
    void updateSubject() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        Drive::Type(f, "Text4", "XY");
        Drive::Answer(vbYes);
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Value("SELECT 字 FROM 合同类型 WHERE 合同类型编号 = 'T2'").toString(), QStringLiteral("XY"));
        QVERIFY(fx.db.Value("SELECT 对应科目 FROM 合同类型 WHERE 合同类型编号 = 'T2'").isNull());
        PickSubject(f, "2202");
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Value("SELECT 对应科目 FROM 合同类型 WHERE 合同类型编号 = 'T2'").toString(), QStringLiteral("2202"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).value(5), QStringLiteral("2202 应付账款"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).value(4), QStringLiteral("XY"));
    }

    // Showing a type never writes its flag; a click writes it at once.
    void publicFlag() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        for (int r : {2, 3, 1, 3}) Drive::ClickCell(f, "MSFlexGrid1", r, 1);
        QVERIFY(Ticked(f));
        QVERIFY(Flag(fx.db, "T3").isNull());
        QCOMPARE(Flag(fx.db, "T2").toInt(), 0);
        Drive::Click(f, "Command2");  // add mode ticks the box and writes nothing
        Drive::Click(f, "Command2");
        QVERIFY(Flag(fx.db, "T3").isNull());
        Drive::Click(f, "Check6");
        QCOMPARE(Flag(fx.db, "T3").toInt(), 0);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3).value(6), QStringLiteral("否"));
        QCOMPARE(Enabled(f, "Command11"), Screens::IsRegistered(frm合同类型设置::kUsageScreen));
        Drive::Click(f, "Check6");
        QCOMPARE(Flag(fx.db, "T3").toInt(), 1);
        QVERIFY(!Enabled(f, "Command11"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3).value(6), QStringLiteral("是"));
    }

    void remove_data() {
        QTest::addColumn<QStringList>("types");   // the types in the table
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("addMode");        // the delete is pressed in add mode
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");    // numbers in the grid afterwards
        QTest::addColumn<QString>("shown");       // Text1 afterwards
        QTest::newRow("carried by a contract") << QStringList{"T1", "T2", "T3"} << 1 << false << "合同信息表中存在此类型的合同，不能删除！" << QStringList{"T1", "T2", "T3"} << "T1";
        QTest::newRow("middle") << QStringList{"T1", "T2", "T3"} << 2 << false << "确定要删除吗？" << QStringList{"T1", "T3"} << "T3";
        QTest::newRow("in add mode") << QStringList{"T1", "T2", "T3"} << 2 << true << "" << QStringList{"T1", "T2", "T3"} << "";
        QTest::newRow("the only one") << QStringList{"T2"} << 1 << false << "确定要删除吗？" << QStringList{} << "";
    }
    void remove() {
        QFETCH(QStringList, types);
        QFETCH(int, row);
        QFETCH(bool, addMode);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        QFETCH(QString, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("DELETE FROM 合同类型 WHERE 合同类型编号 NOT IN (" + Sql::Placeholders(int(types.size())) + ")",
                   QVariantList(types.begin(), types.end()));
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", row, 1);
        if (addMode) Drive::Click(f, "Command2");
        Drive::ClearMessages();
        Drive::Answer(vbYes);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), addMode ? QString() : message);
        QCOMPARE(fx.db.Count("合同类型"), int(left.size()));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), left);
        QStringList serials;
        for (int i = 1; i <= left.size(); ++i) serials << QString::number(i);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 0), serials);
        QCOMPARE(Drive::Text(f, "Text1"), shown);
        QCOMPARE(Drive::Text(f, "Command2"), QString(left.isEmpty() || addMode ? "取消新增" : "新增"));
    }

    // A flag write or a save on a type deleted meanwhile writes nothing, says the type is
    // gone and reads the types again; what was typed stays in the boxes.
    void failingWriteLeavesGrid() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        fx.db.Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = 'T2'");
        Drive::ClearMessages();
        Drive::Click(f, "Check6");
        QCOMPARE(Drive::Messages(), QStringList{"该合同类型已不存在"});
        QVERIFY(!Ticked(f));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"T1", "T3"}));
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        fx.db.Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = 'T3'");
        Drive::ClearMessages();
        Drive::Type(f, "Text2", "改名");
        Drive::Answer(vbYes);
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Messages().size(), 2);  // the subject question, then the type gone
        QCOMPARE(Drive::LastMessage(), QStringLiteral("该合同类型已不存在"));
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("改名"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"T1"});
        QCOMPARE(fx.db.Count("合同类型"), 1);
    }

    // Once their screens exist, the buttons open them keyed with the type on show
    // (registered last: the earlier cases see the console's own registrations).
    void openersHandOverTheType() {
        for (const char* name : {frm合同类型设置::kUsageScreen, frm合同类型设置::kRouteScreen})
            Screens::Register(QString::fromUtf8(name), ScreenKind::Separate, [] { return new FakeKeyed; });
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QVERIFY(Enabled(f, "Command6"));
        QVERIFY(!Enabled(f, "Command11"));  // T1 is public
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        Log().clear();
        Drive::Click(f, "Command11");
        Drive::Click(f, "Command6");
        Drive::Settle();
        QCOMPARE(Log().size(), 2);
        QCOMPARE(Log()[0].screen, QString::fromUtf8(frm合同类型设置::kUsageScreen));
        QCOMPARE(Log()[0].title, QStringLiteral("采购"));
        QCOMPARE(Log()[0].key, QStringLiteral("T2"));
        QCOMPARE(Log()[1].screen, QString::fromUtf8(frm合同类型设置::kRouteScreen));
        QCOMPARE(Log()[1].title, QStringLiteral("合同类型“采购”的审批（会签）路径"));
        QCOMPARE(Log()[1].key, QStringLiteral("T2"));
        Drive::Click(f, "Command2");
        QVERIFY(!Enabled(f, "Command6"));
        QVERIFY(!Enabled(f, "Command11"));
    }
};

QTEST_MAIN(TstContractTypes)
#include "tst_contracttypes.moc"
