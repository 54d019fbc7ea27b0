// The supplier-category screen frmKC供应商类别设置: editing in the grid, the flags,
// add mode, "确定" with its refusals, and the editors that belong to their cells.
#include "Driver.h"

#include "db/Sql.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
const QString kScreen = QStringLiteral("frmKC供应商类别设置");

void Fixture(const TestDb& db) {
    db.Script("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('01', '办公用品', 1, 0);\n"
              "INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES ('02', '工程维修', 0, NULL);\n"
              "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S1', '甲', '01', '2020-01-01');\n"
              "INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期) VALUES ('S2', '乙', '02', '2020-01-01');\n");
}
QStringList Stored(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 供方类别编号, 类别名称, 物资, 服务 FROM 供方类别 ORDER BY ID"))
        out << QStringLiteral("%1|%2|%3|%4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    return out;
}
// Types into the cell's editor as the administrator does: click the cell, type.
void TypeCell(QWidget* f, int row, int col, const QString& text) {
    Drive::ClickCell(f, "MSFlexGrid1", row, col);
    Drive::Type(f, col == 1 ? "Text1" : "Text2", text);
}
}

class TestSupplierCategories : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Drive::CloseAll(); }

    // Every edited row is written by one "确定"; a changed code takes its suppliers along.
    void roundTrip() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).mid(0, 5), (QStringList{"2", "02", "工程维修", "○", "○"}));
        TypeCell(f, 1, 1, "A'1");
        Drive::ClickCell(f, "MSFlexGrid1", 2, 4);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);  // twice: back to ○
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
        Drive::Type(f, "Text1", "03");
        Drive::Key(f, "Text1", Qt::Key_Return);
        Drive::Type(f, "Text2", "保洁");
        Drive::Click(f, "Command2");
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(Stored(fx.db), (QStringList{"A'1|办公用品|1|0", "02|工程维修|0|1", "03|保洁|0|0"}));
        QCOMPARE(fx.db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S1'").toString(), QStringLiteral("A'1"));
        QCOMPARE(fx.db.Value("SELECT 类别 FROM 供方信息 WHERE 供应商编号 = 'S2'").toString(), QStringLiteral("02"));
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        // The added row now carries its ID: a second "确定" updates it.
        TypeCell(f, 3, 2, "保洁绿化");
        Drive::Click(f, "Command2");
        QCOMPARE(fx.db.Count("供方类别"), 3);
        QCOMPARE(fx.db.Count("供方类别", "类别名称 = '保洁绿化'"), 1);
    }

    void refusals_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("editor");
        QTest::newRow("empty code") << 2 << 1 << "" << "请输入类别代号！" << "Text1";
        QTest::newRow("code with a blank") << 2 << 1 << "0 2" << "类别代号不能含有空格！" << "Text1";
        QTest::newRow("empty name") << 2 << 2 << " " << "请输入类别名称！" << "Text2";
        QTest::newRow("code of another category") << 2 << 1 << "01" << "类别代号已存在，请重新输入！" << "Text1";
    }
    void refusals() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, editor);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        const QStringList before = Stored(fx.db);
        TypeCell(f, 1, 2, "先改的");  // an edit of another row, not written either
        TypeCell(f, row, col, text);
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::Messages(), QStringList{message});
        QCOMPARE(Stored(fx.db), before);
        QVERIFY(Drive::Get<QLineEdit>(f, editor)->isVisible());
        QCOMPARE(f->focusWidget()->objectName(), editor);
    }

    void addModeRows() {
        ScreenFixture fx;
        QWidget* f = Drive::Open(kScreen);
        // No category yet: the screen starts on a blank row with the code editor open.
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(0, 5), (QStringList{"1", "", "", "○", "○"}));
        QVERIFY(Drive::Get<QLineEdit>(f, "Text1")->isVisible());
        Drive::Click(f, "Command1");  // the only row stays
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 0), QStringList{"1"});
        Drive::Click(f, "Command2");  // empty code and name are refused
        QCOMPARE(Drive::Messages(), QStringList{"请输入类别代号！"});
        QCOMPARE(fx.db.Count("供方类别"), 0);
        Drive::Type(f, "Text1", "01");
        TypeCell(f, 1, 2, "办公");
        Drive::Click(f, "Command2");
        QCOMPARE(Stored(fx.db), QStringList{"01|办公|0|0"});
        // A row being added goes away with "取消" or a click on another row.
        Drive::Click(f, "Command1");
        Drive::Type(f, "Text1", "02");
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"01"});
        Drive::Click(f, "Command1");
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"01"});
        QCOMPARE(fx.db.Count("供方类别"), 1);
    }

    // The code and name editors belong to the cell they were laid over: scrolling the
    // grid (wheel or bar) or moving its current cell with the keys puts them away, and
    // what reaches them afterwards goes to no row. Category 42's name typed after
    // three notches of the wheel renames nothing.
    void editorsBelongToTheirCell_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("how");
        for (int col : {1, 2})
            for (const char* how : {"wheel", "bar", "up key", "right key"})
                QTest::newRow(qPrintable(QStringLiteral("column %1, %2").arg(col).arg(how))) << col << QString(how);
    }
    void editorsBelongToTheirCell() {
        QFETCH(int, col);
        QFETCH(QString, how);
        ScreenFixture fx;
        for (int i = 1; i <= 45; ++i)
            fx.db.Exec("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES (?, ?, 0, 0)",
                       {QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("类别%1").arg(i)});
        QWidget* f = Drive::Open(kScreen);
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        const QString editor = col == 1 ? "Text1" : "Text2";
        const QStringList before = Stored(fx.db);
        const QStringList shown = Drive::GridColumn(f, "MSFlexGrid1", col);
        Drive::ClickCell(f, "MSFlexGrid1", 42, col);
        QVERIFY(Drive::Get<QLineEdit>(f, editor)->isVisible());
        const int top = grid->TopRow();
        if (how == "wheel") {
            QWidget* view = grid->viewport();
            const QPoint at = view->rect().center();
            QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &e);
            QVERIFY(grid->TopRow() < top);
        } else if (how == "bar") {
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            QVERIFY(grid->TopRow() < top);
        } else {
            Drive::Key(f, "MSFlexGrid1", how == "up key" ? Qt::Key_Up : Qt::Key_Right);
            QCOMPARE(grid->Row(), how == "up key" ? 41 : 42);
        }
        QVERIFY(!Drive::Get<QLineEdit>(f, editor)->isVisible());
        Drive::Type(f, editor, "改");
        Drive::Key(f, editor, Qt::Key_Return);
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", col), shown);
        QCOMPARE(Stored(fx.db), before);
        QVERIFY(!Drive::Get<QLineEdit>(f, "Text1")->isVisible());
        QVERIFY(!Drive::Get<QLineEdit>(f, "Text2")->isVisible());
    }
};

QTEST_MAIN(TestSupplierCategories)
#include "tst_suppliercategories.moc"
