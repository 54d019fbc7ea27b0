// The document types and kinds screen, driven through its controls.
#include "Driver.h"
#include "ReadsRefused.h"
#include "SecondConsole.h"

#include "common/Errors.h"
#include "documents/AttachmentViewer.h"
#include "documents/FrmXZ文件类型及名称设置.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QString kScreen = QStringLiteral("FrmXZ文件类型及名称设置");

// Type 01 holds K1 (public, with rule and one attachment); type 02 holds K2.
void Fixture(const TestDb& db) {
    // K1 carries 公用 = 1, a 编码规则 row whose 流水号位数 of 4 later shows as "0000", and one template row
    // titled 样本; K2 sits under type 02 so a new code can clash across types. The SystemSetup row
    // makes Check5 open ticked.
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('02', '通知');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用) VALUES ('K1', '发文', '01', '多级', 1, 0, 1, 1);\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用) VALUES ('K2', '会议', '02', '单级', 0, 1, 0, 0);\n"
        "INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数) VALUES ('K1', '发文', '司发', 0, 1, 0, 4);\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型) VALUES (1, 'K1', '样本', 'doc');\n"
        "INSERT INTO SystemSetup (Code, Value) VALUES ('自定义文件', '是');\n"));
}

// Both helpers take UTF-8 names so callers can pass literals straight through; Ticked reads
// isChecked on QAbstractButton, so it serves check boxes and option buttons alike.
bool Enabled(QWidget* f, const char* name) { return Drive::Get<QWidget>(f, QString::fromUtf8(name))->isEnabled(); }
bool Ticked(QWidget* f, const char* name) { return Drive::Get<QAbstractButton>(f, QString::fromUtf8(name))->isChecked(); }

// Shows type 01 and its kind K1.
void ShowK1(QWidget* f) {
    // Row 1 is the first data row, since row 0 is the header: a grid whose Rows() is 1 holds no
    // data. The type must be clicked first so that MSFlexGrid2 lists its kinds.
    Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
    Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
}

// What the stand-ins of the screens opened by the kind's buttons received.
struct Received {
    QString screen, tag, label, labelTag;
};
QList<Received>& Log() {
    static QList<Received> log;
    return log;
}

// A stand-in for a screen opened by a kind's button: it has the labels and buttons
// the opener writes to, notes what it received when shown, and closes itself.
class FakeKeyed : public Form {
public:
    // The widget names are the ones the openers look up; the rectangles only place the widgets.
    FakeKeyed() {
        Build(this, {
            {"Label1", Kind::Label, "", {0, 0, 1000, 255}},
            {"Label1(0)", Kind::Label, "", {0, 300, 1000, 255}},
            {"Command32(0)", Kind::Button, "↑", {0, 600, 500, 300}},
            {"Command32(1)", Kind::Button, "↓", {600, 600, 500, 300}},
            {"Text14", Kind::Text, "", {0, 1000, 1000, 300}},
        });
    }
protected:
    // The route screen writes into Label1(0) and the others into Label1, so the label is picked by
    // objectName before logging.
    void showEvent(QShowEvent*) override {
        QLabel* label = Find<QLabel>(objectName() == "frmXZ文件默认流转路径设置" ? "Label1(0)" : "Label1");
        Log().append({objectName(), Tag, label->text(), KeyedDialog::TagOf(label)});
        QTimer::singleShot(0, this, [this] { Unload(); });
    }
};
}

class TstDocumentKinds : public QObject {
    Q_OBJECT
private slots:
    // "-" inserts no row. A missing row is created as 是 with the box ticked, while any stored
    // value other than 是, such as "x", leaves the box clear and is kept as stored.
    void check5OnLoad_data() {
        QTest::addColumn<QString>("stored");  // "-" = no row
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("after");
        QTest::newRow("no row") << "-" << true << "是";
        QTest::newRow("是") << "是" << true << "是";
        QTest::newRow("否") << "否" << false << "否";
        QTest::newRow("other value") << "x" << false << "x";
    }
    void check5OnLoad() {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QFETCH(QString, after);
        ScreenFixture fx;
        if (stored != "-") fx.db.Exec("INSERT INTO SystemSetup (Code, Value) VALUES ('自定义文件', ?)", {stored});
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Ticked(f, "Check5"), ticked);
        // In every row there is exactly one SystemSetup row: a missing one is added once and an
        // existing one is never duplicated.
        QCOMPARE(fx.db.Count("SystemSetup"), 1);
        QCOMPARE(fx.db.Value("SELECT Value FROM SystemSetup").toString(), after);
        Drive::Click(f, "Check5");
        // The click flips the stored value from the box state, so the "x" row becomes 是 and the 是
        // row becomes 否.
        QCOMPARE(fx.db.Value("SELECT Value FROM SystemSetup").toString(), ticked ? QStringLiteral("否") : QStringLiteral("是"));
    }

    void saveType_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank code") << "  " << "名" << "请输入类型编号";
        QTest::newRow("blank name") << "05" << " " << "请输入类型名称";
        QTest::newRow("padded") << " 05 " << " 报告 " << "";
    }
    void saveType() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));  // opens in add mode
        Drive::Type(f, "Text1", code);
        Drive::Type(f, "Text2", name);
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), message);
        if (!message.isEmpty()) {
            // A refused save leaves only the two types from Fixture.
            QCOMPARE(fx.db.Count("XZ文件类型"), 2);
            return;
        }
        QCOMPARE(fx.db.Count("XZ文件类型", "类型编号 = '05' AND 类型名称 = '报告'"), 1);
        // The type grid relists codes in order, with the new 05 after 01 and 02.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"01", "02", "05"}));
        // After an insert, Command1 leaves add mode, and the kind section of a type with no kinds
        // is already in add mode.
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        // The new type has no kinds: the first one can be typed at once.
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("取消"));
        QVERIFY(!Drive::Get<QLineEdit>(f, "Text3")->isReadOnly());
    }

    // A changed type code is carried into its kinds, which stay listed.
    void typeCodeChangeKeepsKinds() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // Clicking the type leaves add mode, so the save below updates type 01 to 09 instead of
        // inserting a new type.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Type(f, "Text1", "09");
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), QStringList{"K1"});
        // K1's 文件类型 follows the new code, which is why the kinds grid still lists K1 under the
        // changed type.
        QCOMPARE(fx.db.Value("SELECT 文件类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), QStringLiteral("09"));
    }

    void saveKind_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("attrCell");
        // option selects Option2(n): 0 stores 是否公告 = 1, 1 stores 是否通知 = 1, and 2 stores neither.
        // attrCell is the attribute text the grid should show for it. Codes must be unique across
        // all types, so K2 is refused under type 01.
        QTest::newRow("blank code") << " " << "新" << 2 << "请输入文件编号" << "";
        QTest::newRow("blank name") << "K9" << "  " << 2 << "请输入文件名称" << "";
        QTest::newRow("code under another type") << "K2" << "新" << 2 << "K2编号已经存在，请输入新的文件编号" << "";
        QTest::newRow("公告") << "K9" << "新" << 0 << "" << "公告";
        QTest::newRow("通知") << "K9" << "新" << 1 << "" << "通知";
        QTest::newRow("均不是") << "K9" << "新" << 2 << "" << "";
        QTest::newRow("padded code") << "  K9 " << " 新 " << 2 << "" << "";
    }
    void saveKind() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, option);
        QFETCH(QString, message);
        QFETCH(QString, attrCell);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        // Command6 toggles add mode for kinds, and its caption turns to 取消 while adding.
        Drive::Click(f, "Command6");
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("取消"));
        Drive::Type(f, "Text3", code);
        Drive::Type(f, "Text4", name);
        Drive::Click(f, QStringLiteral("Option2(%1)").arg(option));
        Drive::Click(f, "Command5");
        QCOMPARE(Drive::LastMessage(), message);
        if (!message.isEmpty()) {
            // On refusal nothing changes: the grid, the row count and add mode all stay as they
            // were.
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), QStringList{"K1"});
            QCOMPARE(fx.db.Count("XZ文件名称"), 2);
            QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("取消"));
            return;
        }
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), (QStringList{"K1", "K9"}));
        // Column 0 is skipped. The flow type 多级 and the last cell 是 are the values still on show
        // from K1, because entering add mode does not clear them.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 2).mid(1, 5), (QStringList{"K9", "新", attrCell, "多级", "是"}));
        QVERIFY(Ticked(f, QString("Option2(%1)").arg(option).toUtf8().constData()));
        // The bound values follow option, for example option 1 expects 是否公告 = 0 and 是否通知 = 1.
        QCOMPARE(fx.db.Count("XZ文件名称", "文件编号 = 'K9' AND 文件名称 = '新' AND 文件类型 = '01' AND 是否公告 = ? AND 是否通知 = ?",
                             {option == 0 ? 1 : 0, option == 1 ? 1 : 0}),
                 1);
        // The rule on show (K1's) is saved with the new kind.
        QCOMPARE(fx.db.Count("编码规则", "编号 = 'K9' AND 名称 = '新' AND 文头 = '司发' AND 流水号位数 = 4"), 1);
        // Once saved, the new kind is the one on show: the section leaves add mode and its code
        // can no longer be edited.
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("新增"));
        QVERIFY(Drive::Get<QLineEdit>(f, "Text3")->isReadOnly());
    }

    // Saves whose lists cannot be read again: the box says what was saved, and the lists
    // below the new type (its kinds) and the new kind (its files) show nothing of the type
    // or kind shown before.
    void savesWhoseListsCannotBeReadAgain() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid3", 2), QStringList{"样本"});
        Drive::Click(f, "Command6");
        Drive::Type(f, "Text3", "K9");
        Drive::Type(f, "Text4", "新");
        {
            // The refusal lasts only for this one click, because refused is destroyed when the
            // block ends.
            const ReadsRefused refused("XZ文件附件模板", "INSERT INTO XZ文件名称");
            Drive::Click(f, "Command5");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        // Exactly one box appears, and it must report the save together with the table that could
        // not be reread.
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "文件名称已保存。", "23 ", "XZ文件附件模板"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), (QStringList{"K1", "K9"}));
        // Header only: the files grid keeps none of K1's template rows.
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid3")->Rows(), 1);
        // Shown as written: the next 确定 saves the same kind again.
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("新增"));
        // The next save of K9 updates the same row: no box, still one K9 row, and the new name is
        // stored.
        Drive::ClearMessages();
        Drive::Type(f, "Text4", "新稿");
        Drive::Click(f, "Command5");
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(fx.db.Count("XZ文件名称", "文件编号 = 'K9'"), 1);
        QCOMPARE(fx.db.Count("XZ文件名称", "文件编号 = 'K9' AND 文件名称 = '新稿'"), 1);

        // Clicking a type and then Command1 enters type add mode for the 05 insert below.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Click(f, "Command1");
        Drive::Type(f, "Text1", "05");
        Drive::Type(f, "Text2", "报告");
        Drive::ClearMessages();
        {
            const ReadsRefused refused("XZ文件名称", "INSERT INTO XZ文件类型");
            Drive::Click(f, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "文件类型已保存。", "23 ", "XZ文件名称"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"01", "02", "05"}));
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        // The new type 05 has no kinds, so its kinds grid shows just the header.
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Rows(), 1);
        QCOMPARE(fx.db.Count("XZ文件类型", "类型编号 = '05'"), 1);
    }

    // An edit keeps code and type, moves the rule to the new name, and is shown again.
    void editKind() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        QVERIFY(Drive::Get<QLineEdit>(f, "Text3")->isReadOnly());
        // Text7 shows the rule's 文头, and Text8 shows 流水号位数 as that many zeros: 4 gives "0000".
        QCOMPARE(Drive::Text(f, "Text7"), QStringLiteral("司发"));
        QCOMPARE(Drive::Text(f, "Text8"), QStringLiteral("0000"));
        Drive::Type(f, "Text4", "改名");
        // The serial width is taken from the length of the text, so "ab" saves 2 and redisplays as
        // "00".
        Drive::Type(f, "Text8", "ab");
        Drive::Click(f, "Option2(2)");
        // Option1(1) selects the flow type 单级, which the grid row shows after the save.
        Drive::Click(f, "Option1(1)");
        Drive::Click(f, "Command5");
        QCOMPARE(Drive::LastMessage(), QString());
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 1).mid(1, 4), (QStringList{"K1", "改名", "", "单级"}));
        QVERIFY(Ticked(f, "Option2(2)"));
        QCOMPARE(fx.db.Count("XZ文件名称", "文件编号 = 'K1' AND 文件类型 = '01' AND 文件名称 = '改名' AND 是否公告 = 0"), 1);
        // The rule row is updated in place under code K1, not duplicated under the new name.
        QCOMPARE(fx.db.Count("编码规则", "编号 = 'K1'"), 1);
        QCOMPARE(fx.db.Count("编码规则", "编号 = 'K1' AND 名称 = '改名' AND 流水号位数 = 2"), 1);
        QCOMPARE(Drive::Text(f, "Text8"), QStringLiteral("00"));
    }

    void deleteTypeRefusedWithKinds() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // Type 01 still holds K1, so the delete is refused and both types remain.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("该文件类型下还有文件名称，不能删除"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"01", "02"}));
        QCOMPARE(fx.db.Count("XZ文件类型"), 2);
    }

    // After the last type is deleted the screen adds, never updates a missing row.
    void deleteLastTypeReturnsToAddMode() {
        ScreenFixture fx;
        // Only one type exists and no Fixture is loaded, so deleting it leaves the table empty.
        fx.db.Exec("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('07', '空')");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        Drive::Click(f, "Command3");
        QCOMPARE(fx.db.Count("XZ文件类型"), 0);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList());
        // With no type on show the screen returns to add mode, so the next save inserts 08 rather
        // than updating the deleted 07.
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
        Drive::Type(f, "Text1", "08");
        Drive::Type(f, "Text2", "新");
        Drive::Click(f, "Command2");
        QCOMPARE(fx.db.Count("XZ文件类型", "类型编号 = '08'"), 1);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"08"});
    }

    void deleteKindCascades() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        // Deleting a kind also removes its 编码规则 row and its template rows.
        Drive::Click(f, "Command4");
        QCOMPARE(fx.db.Count("XZ文件名称", "文件编号 = 'K1'"), 0);
        QCOMPARE(fx.db.Count("编码规则", "编号 = 'K1'"), 0);
        QCOMPARE(fx.db.Count("XZ文件附件模板", "文件编号 = 'K1'"), 0);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), QStringList());
        // The type has no kind left: the next kind is typed at once, the switch writes nothing.
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("取消"));
        // With nothing on show, the delete button is disabled.
        QVERIFY(!Enabled(f, "Command4"));
    }

    void failingRuleWriteLeavesGrid() {
        ScreenFixture fx;
        Fixture(fx.db);
        // The trigger aborts every insert into 编码规则 with the text 'refused', which the box must
        // carry.
        fx.db.Exec("CREATE TRIGGER refuse_rule BEFORE INSERT ON 编码规则 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        Drive::Click(f, "Command6");
        Drive::Type(f, "Text3", "K9");
        Drive::Type(f, "Text4", "新");
        Drive::Click(f, "Command5");
        QVERIFY(Drive::LastMessage().contains("refused"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), QStringList{"K1"});
        // The kind row is not left behind either: the table still has just the two rows from
        // Fixture, and add mode stays on so the input can be retried.
        QCOMPARE(fx.db.Count("XZ文件名称"), 2);
        QCOMPARE(Drive::Text(f, "Command6"), QStringLiteral("取消"));
    }

    // 公用 is written on the administrator's click, for the saved kind on show only.
    void sharedSwitch() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);  // type shown, no kind shown
        // Check6 stays disabled until a saved kind is on show.
        QVERIFY(!Enabled(f, "Check6"));
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        QVERIFY(Ticked(f, "Check6"));
        Drive::Click(f, "Check6");
        // On a shown kind the click writes 公用 at once: K1 goes from 1 to 0.
        QCOMPARE(fx.db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toInt(), 0);
        Drive::Click(f, "Command6");  // add mode: saved with the new kind
        Drive::Click(f, "Check6");
        // In add mode the click only changes the box, and no row is written.
        QCOMPARE(fx.db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toInt(), 0);
        QCOMPARE(fx.db.Count("XZ文件名称", "公用 = 1"), 0);
    }

    void openersDisabledUntilRegistered() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        // Unticking 公用 first keeps Command15 from being disabled for a public kind, so each button
        // depends only on registration.
        Drive::Click(f, "Check6");
        const QList<std::pair<const char*, const char*>> openers = {
            {"Command7", FrmXZ文件类型及名称设置::kRouteScreen}, {"Command12", FrmXZ文件类型及名称设置::kSealScreen},
            {"Command13", FrmXZ文件类型及名称设置::kTemplateScreen}, {"Command15", FrmXZ文件类型及名称设置::kUsageScreen}};
        // Comparing against Screens::IsRegistered keeps this check valid whatever other tests have
        // registered.
        for (const auto& [b, screen] : openers) QVERIFY2(Enabled(f, b) == Screens::IsRegistered(QString::fromUtf8(screen)), b);
    }

    void openersHandOverTheShownKind() {
        for (const char* name : {FrmXZ文件类型及名称设置::kRouteScreen, FrmXZ文件类型及名称设置::kSealScreen,
                                 FrmXZ文件类型及名称设置::kTemplateScreen, FrmXZ文件类型及名称设置::kUsageScreen})
            Screens::Register(QString::fromUtf8(name), ScreenKind::Separate, [] { return new FakeKeyed; });
        ScreenFixture fx;
        Fixture(fx.db);
        // The template screen receives the row ID rather than the code, so that ID is read here
        // for comparison.
        const QString id = fx.db.Value("SELECT ID FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString();
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        for (const char* b : {"Command7", "Command12", "Command13", "Command15"}) QVERIFY2(!Enabled(f, b), b);
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        // K1 is public in Fixture, so the usage button is disabled until Check6 is unticked below.
        QVERIFY(!Enabled(f, "Command15"));  // a public kind has no usage departments
        Drive::Click(f, "Check6");
        Log().clear();
        for (const char* b : {"Command7", "Command12", "Command13", "Command15"}) {
            Drive::Click(f, b);
            Drive::Settle();
        }
        // One entry per button, in click order: route, seal, template, usage.
        QCOMPARE(Log().size(), 4);
        const QString route = QString::fromUtf8(FrmXZ文件类型及名称设置::kRouteScreen);
        QCOMPARE(Log()[0].screen, route);
        QCOMPARE(Log()[0].tag, QStringLiteral("K1"));
        // The route label joins code, name and the flow type 多级 into a single line, and its tag is
        // "0".
        QCOMPARE(Log()[0].label, QStringLiteral("K1 发文  多级流转"));
        QCOMPARE(Log()[0].labelTag, QStringLiteral("0"));
        QCOMPARE(Log()[1].tag, QStringLiteral("K1"));                 // seal choice
        QCOMPARE(Log()[2].tag, id);                                    // body template
        QCOMPARE(Log()[2].label, QStringLiteral("发文"));
        QCOMPARE(Log()[3].labelTag, QStringLiteral("K1"));             // usage departments
        QCOMPARE(Log()[3].label, QStringLiteral("发文"));
        // In add mode no button passes the kind shown before.
        Drive::Click(f, "Command6");
        // Entering add mode disables every opener, so none can pass on the kind shown before.
        for (const char* b : {"Command7", "Command12", "Command13", "Command15"}) QVERIFY2(!Enabled(f, b), b);
    }

    // Upload, then view through a fake opener: allowed, refused and failing opens.
    void attachmentView_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("openerAnswer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("opened");
        // type becomes the cached file's extension. exe is refused before the opener is ever
        // called (0 calls), while txt reaches the opener, which answers false, so the failure box
        // appears after one call.
        QTest::newRow("document") << "doc" << true << "" << 1;
        QTest::newRow("program type refused") << "exe" << true << "不能查看此类型的文件：exe" << 0;
        QTest::newRow("open fails") << "txt" << false << "无法打开文件：" << 1;
    }
    void attachmentView() {
        QFETCH(QString, type);
        QFETCH(bool, openerAnswer);
        QFETCH(QString, message);
        QFETCH(int, opened);
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        // The viewer copies into the temporary folder, so the copy is removed together with dir.
        AttachmentViewer::SetCacheFolder(dir.filePath("cache"));
        QList<QUrl> urls;
        // The opener only records the URL and returns the row's answer, so nothing is actually
        // launched.
        AttachmentViewer::SetOpener([&](const QUrl& u) { urls << u; return openerAnswer; });
        const QString source = dir.filePath("source.bin");
        {
            QFile s(source);
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write("sample bytes");
        }
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid3", 2), QStringList{"样本"});
        // Command11 enters add mode for templates, and its caption reads 取消新增.
        Drive::Click(f, "Command11");
        QCOMPARE(Drive::Text(f, "Command11"), QStringLiteral("取消新增"));
        // The padded title is stored trimmed as 新样本.
        Drive::Type(f, "Text6", " 新样本 ");
        Drive::Type(f, "Combo1", type);
        // The queued path is what the browse dialog returns, and cmdBrowser copies it into Text5.
        DialogHooks::QueuePath(source);
        Drive::Click(f, "cmdBrowser");
        QCOMPARE(Drive::Text(f, "Text5"), source);
        Drive::Click(f, "Command10");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid3", 2), (QStringList{"样本", "新样本"}));
        const QString id = fx.db.Value("SELECT MAX(ID) FROM XZ文件附件模板").toString();
        // The new template row carries the same 行政文件ID and 文件编号 as K1's existing one.
        QCOMPARE(fx.db.Count("XZ文件附件模板", "ID = ? AND 行政文件ID = 1 AND 文件编号 = 'K1' AND 模板标题 = '新样本' AND CzyDH = '8001'", {id}), 1);
        Drive::ClickCell(f, "MSFlexGrid3", 2, 1);
        Drive::ClearMessages();
        Drive::Click(f, "Command14");
        QVERIFY2(message.isEmpty() ? Drive::LastMessage().isEmpty() : Drive::LastMessage().startsWith(message),
                 qPrintable(Drive::LastMessage()));
        QCOMPARE(urls.size(), opened);
        if (opened) {
            // The cached copy is named after the row ID and the type, for example ID 2 with doc
            // gives "2.doc", and its bytes equal the uploaded source.
            QCOMPARE(QFileInfo(urls[0].toLocalFile()).fileName(), id + "." + type);
            QFile viewed(urls[0].toLocalFile());
            QVERIFY(viewed.open(QIODevice::ReadOnly));
            QCOMPARE(viewed.readAll(), QByteArray("sample bytes"));
        }
        // The viewer hooks are static, so they are reset to defaults for the tests that follow.
        AttachmentViewer::SetOpener({});
        AttachmentViewer::SetCacheFolder({});
    }

    // A file that cannot be read: the helper's box, then the upload's own box with the
    // same reason under the program's name; nothing is written, the list stays.
    void uploadOfUnreadableFile_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new file") << true;
        QTest::newRow("replacing a stored file") << false;
    }
    void uploadOfUnreadableFile() {
        QFETCH(bool, adding);
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        // The path is inside the temporary folder but is never created, so reading it fails.
        const QString missing = dir.filePath("missing.doc");
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        // adding starts a new template; otherwise clicking K1's row puts the stored 样本 up for
        // replacement.
        if (adding) Drive::Click(f, "Command11");
        else Drive::ClickCell(f, "MSFlexGrid3", 1, 1);
        Drive::Type(f, "Text6", "新样本");
        Drive::Type(f, "Combo1", "doc");
        Drive::Type(f, "Text5", missing);
        // A snapshot of every column, including the file bytes, so the check below proves nothing
        // at all was written.
        const auto before = fx.db.Rows("SELECT ID, 模板标题, 模板文件类型, 模板内容 FROM XZ文件附件模板");
        Drive::ClearMessages();
        Drive::Click(f, "Command10");
        const auto& shown = DialogHooks::History();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QStringLiteral("写图像数据出错!"));
        QVERIFY2(shown[0].text.contains(missing), qPrintable(shown[0].text));
        QCOMPARE(shown[1].title, AppTitle());
        // The second box uses the application title and the information icon, and repeats the
        // first box's text.
        QCOMPARE(shown[1].icon(), int(vbInformation));
        QCOMPARE(shown[1].text, shown[0].text);
        QCOMPARE(fx.db.Rows("SELECT ID, 模板标题, 模板文件类型, 模板内容 FROM XZ文件附件模板"), before);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid3", 2), QStringList{"样本"});
    }

    // This console replaces the sample file; another console reads it and replaces it in
    // turn, within the same second as a rule; this console replaces it again from what it
    // stored first: refused with one box, the other's bytes kept. At the same moment, the
    // other console's replacement waits for this one's and is refused then: the stamp of
    // a file stands for its bytes, to the precision stored.
    void twoConsolesReplaceOneFile_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("one after the other") << false;
        QTest::newRow("at the same moment") << true;
    }
    void twoConsolesReplaceOneFile() {
        QFETCH(bool, atOnce);
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        // Writes the given bytes to a file in dir and returns its path, for use as an upload
        // source.
        const auto file = [&dir](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return f.fileName();
        };
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        Drive::ClickCell(f, "MSFlexGrid3", 1, 1);
        // This console's first replacement stores "first" and sets the stamp it will later compare
        // against.
        Drive::Type(f, "Text5", file("first.doc", "first"));
        Drive::Click(f, "Command10");
        SecondConsole other(fx.db, "secondConsole", file("theirs.doc", "theirs"));
        QVERIFY2(other.WaitFor("ready"), qPrintable(other.Report()));
        if (!atOnce) {
            other.Tell("go");
            QVERIFY2(other.Finish(), qPrintable(other.Report()));
            // A single empty string means the other console's save showed no box, since its
            // messages joined to nothing.
            QCOMPARE(other.Said("said"), QStringList{QString()});
        }
        Drive::Type(f, "Text5", file("second.doc", "second"));
        Drive::ClearMessages();
        {
            std::optional<SecondConsole::AtOnce> held;
            // The held statement is the one that reads the stored stamp, and the hold covers only
            // this click; Held confirms the two saves really overlapped, so the outcome is not
            // down to timing.
            if (atOnce) held.emplace(other, QStringLiteral("SELECT [Updatedate] FROM XZ文件附件模板"));
            Drive::Click(f, "Command10");
            if (held) QVERIFY2(held->Held(), qPrintable(held->Problem()));
        }
        // Run one after the other, this console sees the changed stamp and shows one box. At the
        // same moment, this console saves silently and the other console is refused afterwards.
        QCOMPARE(Drive::Messages(), atOnce ? QStringList() : QStringList{ChangedMeanwhileText()});
        if (atOnce) {
            QVERIFY2(other.Finish(), qPrintable(other.Report()));
            QCOMPARE(other.Said("said"), QStringList{ChangedMeanwhileText()});
        }
        QCOMPARE(fx.db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE 模板标题 = '样本'").toByteArray(),
                 QByteArray(atOnce ? "second" : "theirs"));
    }
    // The other console of twoConsolesReplaceOneFile: the sample file shown, the file its
    // role names chosen, replaced when told.
    void secondConsole() {
        SecondConsole::Child child;
        // Run on its own, this test skips itself; it acts only when SecondConsole starts it as the
        // other console.
        if (!child.Running()) QSKIP("the second console of twoConsolesReplaceOneFile");
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        Drive::ClickCell(f, "MSFlexGrid3", 1, 1);
        // Role is the path of the file this console uploads, "theirs.doc" in the parent test.
        Drive::Type(f, "Text5", child.Role());
        child.Say("ready");
        QCOMPARE(child.Hear(), QStringLiteral("go"));
        Drive::ClearMessages();
        Drive::Click(f, "Command10");
        // The boxes are reported as one "said" line, joined with '|', for the parent to compare.
        child.Say("said " + Drive::Messages().join(QLatin1Char('|')));
    }

    // Files are stored only for the saved kind on show.
    void uploadNeedsShownKind() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        // With only a type on show, neither upload button can be used.
        QVERIFY(!Enabled(f, "Command11"));
        QVERIFY(!Enabled(f, "Command10"));
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        QVERIFY(Enabled(f, "Command11"));
        Drive::Click(f, "Command6");
        // In add mode the files grid is emptied and the upload buttons are disabled again.
        QVERIFY(!Enabled(f, "Command11"));
        QVERIFY(!Enabled(f, "Command10"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid3", 1), QStringList());
    }

    void deleteAttachment() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        ShowK1(f);
        Drive::ClickCell(f, "MSFlexGrid3", 1, 1);
        // Clicking the row fills the title field, and Command9 then deletes that row.
        QCOMPARE(Drive::Text(f, "Text6"), QStringLiteral("样本"));
        Drive::Click(f, "Command9");
        QCOMPARE(fx.db.Count("XZ文件附件模板"), 0);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid3", 1), QStringList());
        // With no template row left on show, the delete, save and view buttons are all disabled.
        for (const char* b : {"Command9", "Command10", "Command14"}) QVERIFY2(!Enabled(f, b), b);
    }
};

QTEST_MAIN(TstDocumentKinds)
#include "tst_documentkinds.moc"
