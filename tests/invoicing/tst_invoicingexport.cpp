// "导出Excel" of the invoicing-items screen: the report workbook read back from the
// written package, the file a chosen name becomes, and cancel and failure.
#include "Driver.h"
#include "SheetReader.h"

#include "xlsx/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {
const QString kScreen = QStringLiteral("frm开票项目设置New");

// Items 01 and 02; office A stores 01 with the code 0012, rate 6 and the special
// management "3", and 02 with "免税"; office E (a blank in its name) stores nothing.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('0601', '收入');\n"
        "INSERT INTO SetupSFXM (DH, XM, 显示名称) VALUES ('01', '物业费', '物业服务');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('02', '停车费');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A', '甲项目');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('E', '东 区');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理)"
        " VALUES ('A', '01', '0601', '0012', '007', '6', '3');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理)"
        " VALUES ('A', '02', NULL, '0013', '停车', '9', '免税');\n"));
}

QWidget* OpenOn(const QString& office) {
    QWidget* w = Drive::Open(kScreen);
    Drive::Choose(w, "Combo1", office);
    return w;
}

void Export(QWidget* w, const QString& chosen) {
    DialogHooks::QueuePath(chosen);
    Drive::Click(w, "Command16");
}

void ButtonsBack(QWidget* w) {
    for (const char* name : {"Command1", "Command2", "Command16"}) QVERIFY2(Drive::Get<QWidget>(w, name)->isVisible(), name);
    QVERIFY(Drive::Get<QProgressBar>(w, "ProgressBar1")->isHidden());
}
}

class TestInvoicingExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }
    void cleanup() { Drive::CloseAll(); }

    void writesTheReport() {
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        QWidget* w = OpenOn("A 甲项目");
        Export(w, dir.filePath("items.xlsx"));
        QCOMPARE(Drive::Messages(), QStringList{"税控项目设置表导出成功！"});
        QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        ButtonsBack(w);
        // The bar advanced with the lines written, to the last grid row.
        QCOMPARE(Drive::Get<QProgressBar>(w, "ProgressBar1")->value(), Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Rows() - 1);

        const Sheet s = ReadSheet(dir.filePath("items.xlsx"));
        QCOMPARE(s.name, QString("税控项目设置报表"));
        QCOMPARE(s.cells.value("A1"), QString("税控项目设置表"));
        QCOMPARE(s.cells.value("A3"), QString(" 管理处：甲项目"));
        QCOMPARE(s.merges, (QStringList{"A1:J1", "A3:C3"}));
        QStringList header;
        for (QChar c = 'A'; c <= 'J'; c = QChar(c.unicode() + 1)) header << s.cells.value(QString(c) + "4");
        QCOMPARE(header, (QStringList{"序", "收费项目", "显示名称", "应税科目", "税控盘对应项目编号", "税控盘对应项目名称",
                                      "税率（%）", "增值税特殊管理", "特定约束类型代码", "零税率标识"}));
        // The hidden row key is not written.
        QVERIFY(!s.cells.contains("K4") && !s.cells.contains("K5"));
        // Columns 3 to 5 stay text (codes keep their zeros); column 7 becomes a whole
        // number when it reads as one; the others are numbers when they read as one.
        QCOMPARE(s.cells.value("D5"), QString("0601 收入"));
        QCOMPARE(s.cells.value("E5"), QString("0012"));
        QCOMPARE(s.cells.value("F5"), QString("007"));
        QCOMPARE(s.cells.value("G5"), QString("6"));
        QCOMPARE(s.cells.value("H5"), QString("3"));
        QCOMPARE(s.cells.value("H6"), QString("免税"));
        QCOMPARE(s.cells.value("B6"), QString("02 停车费"));
        QCOMPARE(s.numbers, (QSet<QString>{"A5", "A6", "G5", "G6", "H5"}));
        QVERIFY(s.styles.contains("FFC0C0FF"));
        QVERIFY(s.styles.contains("微软雅黑"));
        QVERIFY(s.styles.contains("<left style=\"thin\">"));
        QVERIFY(s.styles.contains("formatCode=\"#0\""));
        // Widths: the grid's twips / 110.
        auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
        QCOMPARE(s.widths.size(), 10);
        for (int c = 0; c < 10; ++c) QVERIFY2(qAbs(s.widths[c] - grid->ColWidth(c) / 110.0) < 1.0, qPrintable(QString::number(c)));
    }

    // The office line takes the whole name after the code, blanks included.
    void officeLineKeepsTheWholeName() {
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        QWidget* w = OpenOn("E 东 区");
        Export(w, dir.filePath("e"));
        QCOMPARE(ReadSheet(dir.filePath("e.xlsx")).cells.value("A3"), QString(" 管理处：东 区"));
    }

    // The workbook is saved under the chosen name; ".xlsx" replaces a missing or ".xls"
    // suffix, and dots elsewhere in the path stay.
    void fileName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "税控项目设置表_甲项目" << "税控项目设置表_甲项目.xlsx";
        QTest::newRow(".xls") << "items.xls" << "items.xlsx";
        QTest::newRow(".xlsx") << "items.xlsx" << "items.xlsx";
        QTest::newRow("upper case kept") << "items.XLSX" << "items.XLSX";
        QTest::newRow("dotted folder") << "第2.5版/items.xls" << "第2.5版/items.xlsx";
        QTest::newRow("dotted name") << "第2.5版/v1.2" << "第2.5版/v1.2.xlsx";
    }
    void fileName() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("第2.5版"));
        QWidget* w = OpenOn("A 甲项目");
        Export(w, dir.filePath(chosen));
        QCOMPARE(Drive::Messages(), QStringList{"税控项目设置表导出成功！"});
        QStringList files;
        for (const QString& sub : {QString(), QString("第2.5版")})
            for (const QString& f : QDir(dir.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
                files << (sub.isEmpty() ? f : sub + "/" + f);
        QCOMPARE(files, QStringList{written});
        QCOMPARE(ReadSheet(dir.filePath(written)).name, QString("税控项目设置报表"));
    }

    // Only a cancelled dialog says the export was cancelled; a write failure shows the
    // writer's number and reason; neither leaves a file, and the buttons come back.
    void cancelOrFailure_data() {
        QTest::addColumn<QString>("choose");  // relative to a temporary folder; "" = cancel
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "" << "您取消了导出操作！";
        QTest::newRow("missing folder") << "无此文件夹/items.xlsx" << "错误码: 2 错误描述: 文件夹";
        QTest::newRow("a folder in the way") << "占用.xlsx" << "错误码: 2 错误描述: ";
    }
    void cancelOrFailure() {
        QFETCH(QString, choose);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("占用.xlsx"));
        QWidget* w = OpenOn("A 甲项目");
        Export(w, choose.isEmpty() ? QString() : dir.filePath(choose));
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(Drive::LastMessage().startsWith(message), qPrintable(Drive::LastMessage()));
        QCOMPARE(DialogHooks::History().last().title, QString("系统提示"));
        QCOMPARE(DialogHooks::History().last().icon(), int(vbInformation));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        ButtonsBack(w);
    }

    // A grid with only its header row exports nothing: not even the file dialog.
    void headerOnlyGridDoesNothing() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A', '甲项目')");
        QWidget* w = OpenOn("A 甲项目");
        Drive::Click(w, "Command16");
        QVERIFY(DialogHooks::History().isEmpty());
    }
};

QTEST_MAIN(TestInvoicingExport)
#include "tst_invoicingexport.moc"
