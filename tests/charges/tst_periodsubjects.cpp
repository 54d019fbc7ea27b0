// The screen of posting subjects by collection period: choosing a category, adding a
// mapping per item and nature, editing a clicked row, deleting it, and the checks.
#include "Driver.h"

#include <QComboBox>
#include <QRadioButton>

namespace {
// Drives the screen for posting subjects by collection period through its widgets against a seeded
// test database, checking the grid, buttons and messages it shows and the rows it stores. Each
// test opens the screen fresh and picks a category in Combo2, which fills the item list in Combo1
// and the grid. It then adds, edits or deletes through Command2 and Command3, with cleanup closing
// every window between tests. Command1's caption tells the mode: 取消 while adding, 新增 once a grid
// row has been clicked for editing.
const QString kScreen = QStringLiteral("frm收款年月性质对应科目设置");
const QString kGrid = QStringLiteral("MSFlexGrid1");

// Items 01, 02 (日常收费) and 05 (停车收费); 01 has 收当年 and 预收明年.
void Fixture(const TestDb& db) {
    // Item 01 has two stored mappings, so the 日常收费 grid has a header row plus two rows (Rows() ==
    // 3), while 02 and 05 start with none.
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2203', '预收账款');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('01', '住宅物业费', '日常收费');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('02', '商铺物业费', '日常收费');\n"
        "INSERT INTO SetupSFXM (DH, XM, 收费类别) VALUES ('05', '停车费', '停车收费');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '住宅物业费', '收当年', '6001');\n"
        "INSERT INTO 收款年月性质对应科目设置 (收费项目代号, 收费项目名称, 性质, 对应科目代号) VALUES ('01', '住宅物业费', '预收明年', '2203');\n"));
}

// Tests pass an empty code, a blank name or a code missing from 财务科目 here to reach the subject
// check.
void Subject(QWidget* w, const QString& code, const QString& name) {
    Drive::Type(w, "Text1(0)", code);
    Drive::Type(w, "Text1(1)", name);
}
// Counts every mapping row whatever its category; the fixture leaves 2.
int Mappings(const TestDb& db) { return db.Count("收款年月性质对应科目设置"); }
}

class TestPeriodSubjects : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { Drive::CloseAll(); }

    void opensReadyToAddAndListsAChosenCategory() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        // The eight categories include some with no items in the fixture (装修收费, 代收费), so the list
        // is not just the categories that have items.
        QCOMPARE(Drive::Items(w, "Combo2"),
                 QStringList({"日常收费", "停车收费", "装修收费", "进户收费", "代收费", "其它", "分等收费", "押金"}));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
        QVERIFY(!Drive::Get<QWidget>(w, "Command3")->isEnabled());
        auto* grid = Drive::Get<FlexGrid>(w, kGrid);
        // Columns 5 and 6 are hidden with zero width; row 1 shows the item code in column 5, and a
        // later test reads the row ID from column 6.
        QCOMPARE(grid->ColWidth(5), 0);
        QCOMPARE(grid->ColWidth(6), 0);

        // Choosing the same category twice must still list each item once and leave no item
        // selected (currentIndex -1).
        Drive::Choose(w, "Combo2", "日常收费");
        Drive::Choose(w, "Combo2", "日常收费");
        QCOMPARE(Drive::Items(w, "Combo1"), QStringList({"01 住宅物业费", "02 商铺物业费"}));
        QCOMPARE(Drive::Get<QComboBox>(w, "Combo1")->currentIndex(), -1);
        QCOMPARE(Drive::GridRow(w, kGrid, 1).mid(0, 6),
                 QStringList({"1", "住宅物业费", "收当年", "6001", "主营业务收入", "01"}));
        QCOMPARE(grid->Rows(), 3);
        // After loading, the current row is the last data row, row 2 of rows 0 to 2.
        QCOMPARE(grid->Row(), 2);

        // Row 2 is 01 预收明年 with subject 2203, so the editors show that item, tick Option1(3) and
        // switch to edit mode.
        Drive::ClickCell(w, kGrid, 2, 1);
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("01 住宅物业费"));
        QVERIFY(Drive::Get<QRadioButton>(w, "Option1(3)")->isChecked());
        QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("2203"));
        // Another category: ready to add again, so no save reaches a row not clicked.
        Drive::Choose(w, "Combo2", "装修收费");
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
        QVERIFY(!Drive::Get<QWidget>(w, "Command3")->isEnabled());
        // 装修收费 has no mappings, so only the header row remains.
        QCOMPARE(grid->Rows(), 1);
    }

    void aSaveIsRefusedWithTheFirstFailedCheck_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        // The subject is checked before the item, so the no-item case needs a valid subject; the
        // duplicate check comes last, with Option1(1) being 收当年, which 01 already has.
        QTest::newRow("no subject code") << "" << "预收账款" << "02 商铺物业费" << "请确定对应财务科目";
        QTest::newRow("no subject name") << "2203" << " " << "02 商铺物业费" << "请确定对应财务科目";
        QTest::newRow("a code not in the chart") << "2204" << "预收账款" << "02 商铺物业费" << "请确定对应财务科目";
        QTest::newRow("no item") << "2203" << "预收账款" << "" << "请确定日常收费项目";
        QTest::newRow("the item has the nature") << "2203" << "预收账款" << "01 住宅物业费" << "已经设置相应数据，不需新增！";
    }
    void aSaveIsRefusedWithTheFirstFailedCheck() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, item);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo2", "日常收费");
        if (!item.isEmpty()) Drive::Choose(w, "Combo1", item);
        Drive::Click(w, "Option1(1)");
        Subject(w, code, name);
        Drive::Click(w, "Command2");
        // Exactly one message is expected, and neither the table nor the grid changes.
        QCOMPARE(Drive::Messages(), QStringList({message}));
        QCOMPARE(Mappings(fx.db), 2);
        QCOMPARE(Drive::Get<FlexGrid>(w, kGrid)->Rows(), 3);
    }

    void addedMappingsCanBeEditedAtOnce() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo2", "日常收费");
        Drive::Choose(w, "Combo1", "02 商铺物业费");
        Subject(w, "2203", "预收账款");
        Drive::Click(w, "Command2");  // no nature ticked
        Drive::Click(w, "Option1(0)");
        Drive::Click(w, "Command2");
        Drive::Click(w, "Command2");  // the same pair again
        QCOMPARE(Drive::Messages(), QStringList({"已经设置相应数据，不需新增！"}));
        // The three saves stored a row with no nature and a row 02 收历年 (Option1(0)); the third
        // repeated that pair and was refused, leaving 4 rows.
        QCOMPARE(Mappings(fx.db), 4);
        // A save with no nature ticked stores an empty string, not null.
        QCOMPARE(fx.db.Count("收款年月性质对应科目设置", "收费项目代号 = '02' AND 性质 = ''"), 1);
        QCOMPARE(Drive::GridRow(w, kGrid, 4).mid(0, 6), QStringList({"4", "商铺物业费", "收历年", "2203", "预收账款", "02"}));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));

        Drive::ClickCell(w, kGrid, 4, 1);
        Drive::Click(w, "Option1(2)");
        // The typed name 随便 is not kept: after the save the grid shows the chart's name 主营业务收入 for
        // 6001.
        Subject(w, "6001", "随便");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages().size(), 1);
        const qint64 id = Drive::Get<FlexGrid>(w, kGrid)->TextMatrix(4, 6).toLongLong();
        const QSqlRecord r = fx.db.Rows("SELECT * FROM 收款年月性质对应科目设置 WHERE ID = ?", {id}).value(0);
        QCOMPARE(r.value("性质").toString(), QStringLiteral("预收当年"));
        QCOMPARE(r.value("对应科目代号").toString(), QStringLiteral("6001"));
        // The edit writes 0 into 收历年 rather than leaving it null.
        QCOMPARE(r.value("收历年").toInt(), 0);
        QVERIFY(!r.isNull("收历年"));
        QCOMPARE(Drive::GridRow(w, kGrid, 4).mid(2, 3), QStringList({"预收当年", "6001", "主营业务收入"}));
    }

    // An edit is tested against the other rows only.
    void anEditKeepsOneRowPerItemAndNature_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        // Option1(1) is 收当年, row 1's own nature, so the save goes through and sets 2203;
        // Option1(3) is 预收明年, held by row 2, so it is refused and 6001 stays.
        QTest::newRow("its own pair") << "Option1(1)" << "";
        QTest::newRow("the other row's pair") << "Option1(3)" << "已经设置相应数据，不需新增！";
    }
    void anEditKeepsOneRowPerItemAndNature() {
        QFETCH(QString, option);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo2", "日常收费");
        Drive::ClickCell(w, kGrid, 1, 1);
        Drive::Click(w, option);
        Subject(w, "2203", "预收账款");
        Drive::Click(w, "Command2");
        QCOMPARE(Drive::Messages(), message.isEmpty() ? QStringList() : QStringList({message}));
        QCOMPARE(fx.db.Value("SELECT 对应科目代号 FROM 收款年月性质对应科目设置 WHERE 性质 = '收当年'").toString(),
                 message.isEmpty() ? QStringLiteral("2203") : QStringLiteral("6001"));
        QCOMPARE(Mappings(fx.db), 2);
    }

    void deleteRemovesTheClickedMappingAfterAQuestion() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* w = Drive::Open(kScreen);
        Drive::Choose(w, "Combo2", "日常收费");
        Drive::ClickCell(w, kGrid, 1, 1);
        // Answer sets the reply to the next question; vbNo leaves the table untouched.
        Drive::Answer(vbNo);
        Drive::Click(w, "Command3");
        QCOMPARE(Mappings(fx.db), 2);
        Drive::Answer(vbYes);
        Drive::Click(w, "Command3");
        QCOMPARE(Drive::Messages().size(), 2);
        QCOMPARE(Mappings(fx.db), 1);
        QCOMPARE(fx.db.Count("收款年月性质对应科目设置", "性质 = '收当年'"), 0);
        // The grid reloads after the delete, so 预收明年 moves up to row 1 and the screen returns to
        // add mode.
        QCOMPARE(Drive::GridRow(w, kGrid, 1).mid(0, 3), QStringList({"1", "住宅物业费", "预收明年"}));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
        QVERIFY(!Drive::Get<QWidget>(w, "Command3")->isEnabled());
    }
};

QTEST_MAIN(TestPeriodSubjects)
#include "tst_periodsubjects.moc"
