// The subject-matter template screen, driven through its controls.
#include "Driver.h"

#include "db/Sql.h"

#include <QLineEdit>

namespace {
const QString kScreen = QStringLiteral("frm合同类型对应标的模板设置");

// Types 10, 2 and 1 (entered out of order); type 1 has two lines, 2 none.
void Fixture(const TestDb& db) {
    // Type 1's two lines are shaped so that the grid shows both kinds of blank: the first has no
    // amount or remark, and the second has no unit, quantity or price.
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('10', '十号', '其他');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('2', '二号', '付款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('1', '一号', '收款合同');\n"
        "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注) VALUES ('1', '保洁', '项', 1, 2.5, NULL, NULL);\n"
        "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注) VALUES ('1', '绿化', NULL, NULL, NULL, 100, '年');\n"));
}

// Types the texts into Text2(0), Text2(1), and so on, in order. Boxes past the list's length keep
// whatever they held. In insert_data the six boxes are name, unit, quantity, price, amount and
// remark.
void Fill(QWidget* f, const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) Drive::Type(f, QStringLiteral("Text2(%1)").arg(i), texts[i]);
}
}

class TstTemplateLines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void listsTypesAndLines() {
        ScreenFixture fx;
        Fixture(fx.db);
        // A type with no name and no category, added after the fixture. The expected list 1, 2, 3,
        // 10 differs from plain text order (1, 10, 2, 3), so it shows that shorter codes sort
        // first.
        fx.db.Exec("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('3', NULL, NULL)");
        QWidget* f = Drive::Open(kScreen);
        // Shortest code first; a null name or category does not stop the list.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), (QStringList{"1", "2", "3", "10"}));
        // On opening, the first listed type is selected: Label3(0) shows its code and Label3(3)
        // its name.
        QCOMPARE(Drive::Text(f, "Label3(0)"), QStringLiteral("1"));
        QCOMPARE(Drive::Text(f, "Label3(3)"), QStringLiteral("一号"));
        // mid(0, 7) keeps columns 0 to 6, where column 0 is the row's position. Numbers show with
        // two decimals (1 as "1.00", 2.5 as "2.50"), and NULLs show as empty cells.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(0, 7), (QStringList{"1", "保洁", "项", "1.00", "2.50", "", ""}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).mid(0, 7), (QStringList{"2", "绿化", "", "", "", "100.00", "年"}));
        // The boxes are filled from the grid's first line.
        QCOMPARE(Drive::Text(f, "Text2(0)"), QStringLiteral("保洁"));
        QCOMPARE(Drive::Text(f, "Text2(3)"), QStringLiteral("2.50"));
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        // A type without lines is in add mode and cannot leave it.
        Drive::ClickCell(f, "MSFlexGrid2", 2, 1);
        // Type 2 has no lines, so the line grid is empty.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{});
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消新增"));
        // Clicking Command1 here clears the typed box, but the caption stays "取消新增", so the screen
        // is still in add mode.
        Drive::Type(f, "Text2(0)", "x");
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消新增"));
        QCOMPARE(Drive::Text(f, "Text2(0)"), QString());
        // Deleting in add mode is refused; with no line nothing is said.
        Drive::ClearMessages();
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::Messages(), QStringList{});
        // Type 1 has lines, so Command1 can enter add mode from normal mode. Only then does
        // Command3 give the refusal message.
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        Drive::Click(f, "Command1");
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("当前在新增数据状态，不可做删除操作！"));
    }

    // What the boxes hold and what is stored and shown.
    void insert_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QVariantList>("stored");  // name, unit, quantity, price, amount, remark
        QTest::addColumn<QStringList>("shown");    // grid cells 1 to 6
        // A default QVariant is null and marks the columns that must be stored as NULL.
        const QVariant null;
        // "12.5kg" is stored as 12.5 and "abc" as 0, while the empty amount stays NULL.
        QTest::newRow("numbers read from the start")
            << QStringList{"门禁卡", "张", "12.5kg", "abc", "", "备"} << QVariantList{"门禁卡", "张", 12.5, 0.0, null, "备"}
            << QStringList{"门禁卡", "张", "12.50", "0.00", "", "备"};
        // "  电梯  " is stored as "  电梯". The unit and remark boxes hold only blanks, so both become
        // NULL.
        QTest::newRow("trailing blanks cut, leading kept, empty to null")
            << QStringList{"  电梯  ", "  ", "2", "3", "", " "} << QVariantList{"  电梯", null, 2.0, 3.0, null, null}
            << QStringList{"  电梯", "", "2.00", "3.00", "", ""};
    }
    void insert() {
        QFETCH(QStringList, boxes);
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, shown);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // The new line belongs to the selected type, which is type 1 on opening.
        Drive::Click(f, "Command1");
        Fill(f, boxes);
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("新增合同标的模板已保存！"));
        // The newest line is the one with the greatest ID.
        const QString sql = "SELECT %1 FROM 合同类型对应标的模板 WHERE ID = (SELECT MAX(ID) FROM 合同类型对应标的模板)";
        const QStringList cols{"标的名称", "计量单位", "标的数量", "标的单价", "标的金额", "标的备注"};
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant v = fx.db.Value(sql.arg(cols[i]));
            // Nulls are compared first, then text, so the stored 12.5 is compared as "12.5".
            QCOMPARE(v.isNull(), stored[i].isNull());
            if (!v.isNull()) QCOMPARE(v.toString(), stored[i].toString());
        }
        QCOMPARE(fx.db.Value(sql.arg("合同类型编号")).toString(), QStringLiteral("1"));
        // Each saved line also records the operator (CzyDH) and an update time.
        QCOMPARE(fx.db.Value(sql.arg("CzyDH")).toString(), QStringLiteral("管理员"));
        QVERIFY(!fx.db.Value(sql.arg("Updatedate")).isNull());
        // The fixture has two lines, so the new one is grid row 3 and its column 0 reads "3".
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 3).mid(0, 7), QStringList{"3"} + shown);
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Row(), 3);
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
    }

    void editKeepsTypeAndRefusesBlankName() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // Selects the second line (绿化) for editing.
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        // A name of only blanks counts as no name. The save is refused and the focus goes back to
        // the name box.
        Drive::Type(f, "Text2(0)", "   ");
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请输入合同标的模板的标的名称！"));
        QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(f, "Text2(0)"));
        Drive::Type(f, "Text2(0)", "草坪");
        // Emptying the amount box stores NULL. The line stays under type 1.
        Drive::Type(f, "Text2(4)", "");
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("修改合同标的模板已保存！"));
        QCOMPARE(fx.db.Value("SELECT COUNT(*) FROM 合同类型对应标的模板 WHERE 标的名称 = '草坪' AND 合同类型编号 = '1' AND 标的金额 IS NULL").toInt(), 1);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"保洁", "草坪"}));
        // A line deleted behind the screen's back is not reported as saved.
        fx.db.Exec("DELETE FROM 合同类型对应标的模板 WHERE 标的名称 = '草坪'");
        Drive::Click(f, "Command2");
        QVERIFY(Drive::LastMessage() != QStringLiteral("修改合同标的模板已保存！"));
        // The failed save does not insert the line again.
        QCOMPARE(fx.db.Value("SELECT COUNT(*) FROM 合同类型对应标的模板").toInt(), 1);
    }

    void deleteLines() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        // Answer queues the reply to the confirmation. With vbNo, only the question is shown and
        // nothing is deleted.
        Drive::Answer(vbNo);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("您确定要删除标的【绿化】吗？"));
        QCOMPARE(fx.db.Value("SELECT COUNT(*) FROM 合同类型对应标的模板").toInt(), 2);
        // Each vbYes deletes the selected line. Both deletions succeed, so another line is
        // selected after the first.
        for (int i = 0; i < 2; ++i) {
            Drive::Answer(vbYes);
            Drive::Click(f, "Command3");
            QCOMPARE(Drive::LastMessage(), QStringLiteral("删除标的成功！"));
        }
        QCOMPARE(fx.db.Value("SELECT COUNT(*) FROM 合同类型对应标的模板").toInt(), 0);
        // With type 1 now lineless, the screen falls back into add mode.
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消新增"));
    }

    // A line deleted behind the screen's back is said to be gone, not deleted; the list
    // shows what is stored.
    void deleteOfLineGoneMeanwhile() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        fx.db.Exec("DELETE FROM 合同类型对应标的模板 WHERE 标的名称 = '绿化'");
        Drive::Answer(vbYes);
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("这条合同标的模板已不存在！"));
        // After the refusal the grid is reloaded from the table, which leaves only 保洁.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1).size(), 1);
        QVERIFY(!Drive::GridColumn(f, "MSFlexGrid1", 1).contains(QStringLiteral("绿化")));
    }

    void noTypeRefusesSave() {
        // No fixture is loaded, so no contract type exists and the typed line has nowhere to be
        // saved.
        ScreenFixture fx;
        QWidget* f = Drive::Open(kScreen);
        Drive::Type(f, "Text2(0)", "x");
        Drive::Click(f, "Command2");
        QCOMPARE(fx.db.Value("SELECT COUNT(*) FROM 合同类型对应标的模板").toInt(), 0);
    }
};

QTEST_MAIN(TstTemplateLines)
#include "tst_templatelines.moc"
