// The earlier invoicing-items screen: merge and save, the copy keeping the three VAT
// columns, rates ending in "."; and its interface-file folder file and chooser.
#include "Driver.h"

#include "invoicing/InterfaceFolderData.h"
#include "invoicing/frm开票项目设置.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {
const QString kScreen = QStringLiteral("frm开票项目设置");
const QString kGrid = QStringLiteral("MSFlexGrid1");

// Items 01 (tax subject 2221) and 02; offices A (01 stored with the VAT columns), B, C.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2221', '应交税费');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 应税科目) VALUES ('01', '物业费', '6001', '2221');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('02', '停车费');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A', '甲项目');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('B', '乙项目');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('C', '丙项目');\n"
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识)"
        " VALUES ('A', '01', '6001', '11', '物业', '6', '免税', '03', '1');\n"));
}

void SetCell(QWidget* w, int row, int col, const QString& text) {
    Drive::ClickCell(w, kGrid, row, col);
    Drive::Type(w, "Text1", text);
    Drive::Key(w, "Text1", Qt::Key_Return);
}
}

class TestEarlierInvoicingItems : public QObject {
    Q_OBJECT
private slots:
    void init() { Drive::ClearMessages(); }

    void defaultSubjectsAndMerge() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* s = Drive::Open(kScreen);
        QCOMPARE(Drive::GridRow(s, kGrid, 1).value(3), QString("2221 应交税费"));
        Drive::Choose(s, "Combo1", "A 甲项目");
        QCOMPARE(Drive::GridRow(s, kGrid, 1).mid(3, 4), (QStringList{"6001 主营业务收入", "11", "物业", "6"}));
        // B stores nothing: column 3 returns to the item's default subject.
        Drive::Choose(s, "Combo1", "B 乙项目");
        QCOMPARE(Drive::GridRow(s, kGrid, 1).mid(3, 4), (QStringList{"2221 应交税费", "", "", ""}));
    }

    void saveRates_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("stored");  // "incomplete": the row is refused
        QTest::newRow("plain") << "13" << "13";
        QTest::newRow("decimal") << "13.5" << "13.5";
        QTest::newRow("trailing dot") << "9." << "9";
        QTest::newRow("dot alone") << "." << "incomplete";
    }
    void saveRates() {
        QFETCH(QString, rate);
        QFETCH(QString, stored);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* s = Drive::Open(kScreen);
        Drive::Choose(s, "Combo1", "B 乙项目");
        SetCell(s, 2, 4, "21");
        SetCell(s, 2, 5, "停车'B");
        SetCell(s, 2, 6, rate);
        Drive::Click(s, "Command1");
        if (stored == "incomplete") {
            QCOMPARE(Drive::Messages(), QStringList{"第2行，数据不完整，请核对"});
            QCOMPARE(fx.db.Count("税控盘收费项目设置", "管理处 = 'B'"), 0);
            return;
        }
        QCOMPARE(Drive::Messages(), QStringList{});
        QCOMPARE(fx.db.Value("SELECT 税率 FROM 税控盘收费项目设置 WHERE 管理处 = 'B'").toString(), stored);
        QCOMPARE(fx.db.Value("SELECT SKXM FROM 税控盘收费项目设置 WHERE 管理处 = 'B'").toString(), QString("停车'B"));
        // Updated with the same rate: the same text.
        SetCell(s, 2, 6, rate);
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Value("SELECT 税率 FROM 税控盘收费项目设置 WHERE 管理处 = 'B'").toString(), stored);
        QCOMPARE(Drive::GridRow(s, kGrid, 2).value(6), stored);
    }

    void copyKeepsVatColumns() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('C', '02', '5', '旧', '3')");
        QWidget* s = Drive::Open(kScreen);
        Drive::Choose(s, "Combo1", "A 甲项目");
        Drive::Click(s, "Label2(0)");
        Drive::Click(s, "Check1");
        Drive::Answer(vbYes);
        Drive::Click(s, "Command4");
        QCOMPARE(Drive::Messages().last(), QString("应用到其他项目完成！"));
        for (const QString office : {"B", "C"}) {
            const auto rows = fx.db.Rows("SELECT DH, SKDH, 增值税特殊管理, 特定约束类型代码, 零税率标识 FROM 税控盘收费项目设置 WHERE 管理处 = ?", {office});
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].value(0).toString() + rows[0].value(1).toString() + rows[0].value(2).toString()
                         + rows[0].value(3).toString() + rows[0].value(4).toString(),
                     QString("0111免税031"));
        }
        // From an office without stored rows: nothing copied, and said so.
        Drive::Choose(s, "Combo1", "B 乙项目");
        fx.db.Exec("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'B'");
        Drive::Choose(s, "Combo1", "B 乙项目");
        Drive::Click(s, "Label2(0)");
        Drive::TickItem(s, "List1", 1);
        Drive::Answer(vbYes);
        Drive::Click(s, "Command4");
        QCOMPARE(Drive::Messages().last(), QString("当前项目没有已保存的设置，所选项目未作更改！"));
        QCOMPARE(fx.db.Count("税控盘收费项目设置", "管理处 = 'C'"), 1);
    }

    // ---- folders ----

    void clashTable_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("clash");
        QTest::newRow("backup = export") << 2 << "/x/export" << 0;
        QTest::newRow("export = write-back") << 0 << "/x/back" << 1;
        QTest::newRow("manual = export") << 3 << "/x/export" << -1;
        QTest::newRow("export = manual") << 0 << "/x/manual" << -1;
        QTest::newRow("own row") << 1 << "/x/back" << -1;
        QTest::newRow("case differs") << 2 << "/X/export" << -1;
    }
    void clashTable() {
        QFETCH(int, row);
        QFETCH(QString, path);
        QFETCH(int, clash);
        const QStringList folders{"/x/export", "/x/back", "/x/backup", "/x/manual"};
        QCOMPARE(InterfaceFolderData::ClashingRow(folders, row, path), clash);
    }

    void folderFileContentAndEncoding() {
        QTemporaryDir dir;
        InterfaceFolderData::SetFolderFileDir(dir.filePath("cfg"));
        const QString exportDir = dir.filePath("导出");
        const auto out = InterfaceFolderData::WriteFolderFile("甲项目", {exportDir, "", dir.path(), "€"});
        QVERIFY(out.result != InterfaceFolderData::WriteResult::BadOfficeName);
        QFile f(dir.filePath("cfg/甲项目.Cfg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QStringDecoder decode("GB18030");
        QCOMPARE(QString(decode(bytes)), exportDir + "\r\n\r\n" + dir.path() + "\r\n€\r\n");
        QVERIFY(!bytes.contains(QByteArray("导出")));  // not UTF-8
        QVERIFY(QFileInfo(exportDir).isDir());
        InterfaceFolderData::SetFolderFileDir(QString());
    }

    void refusedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("dots") << "..";
        QTest::newRow("backslash") << "a\\b";
    }
    void refusedNames() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        InterfaceFolderData::SetFolderFileDir(dir.path());
        QCOMPARE(InterfaceFolderData::WriteFolderFile(name, {"", "", "", ""}).result, InterfaceFolderData::WriteResult::BadOfficeName);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        InterfaceFolderData::SetFolderFileDir(QString());
    }

    void unwritableFolderIsNamed() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        InterfaceFolderData::SetFolderFileDir(dir.path());
        const auto out = InterfaceFolderData::WriteFolderFile("甲", {dir.filePath("file/sub"), "", "", ""});
        QCOMPARE(out.result, InterfaceFolderData::WriteResult::FolderFailed);
        QCOMPARE(out.path, dir.filePath("file/sub"));
        InterfaceFolderData::SetFolderFileDir(QString());
    }

    void panelSavesAndNewFolderNumbering() {
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir dir;
        InterfaceFolderData::SetFolderFileDir(dir.path());
        QDir(dir.path()).mkdir("新建文件夹");
        QDir(dir.path()).mkdir("新建文件夹1");
        auto* s = static_cast<frm开票项目设置*>(Drive::Open(kScreen));
        Drive::Choose(s, "Combo1", "A 甲项目");
        s->ShowFolderPanel();
        Drive::Click(s, "Command6(0)");
        Drive::Type(s, "Text3", dir.path());
        Drive::Click(s, "Command9");
        QVERIFY(QFileInfo(dir.filePath("新建文件夹2")).isDir());
        QCOMPARE(Drive::Text(s, "Text4"), QString("新建文件夹2"));
        Drive::Type(s, "Text4", "出口");
        Drive::Key(s, "Text4", Qt::Key_Return);
        QVERIFY(QFileInfo(dir.filePath("出口")).isDir());
        Drive::Type(s, "Text3", dir.filePath("出口"));
        Drive::Click(s, "Command7");
        QCOMPARE(Drive::Text(s, "Text2(0)"), dir.filePath("出口"));
        // The backup row may not name the export folder.
        Drive::Click(s, "Command6(2)");
        Drive::Type(s, "Text3", dir.filePath("出口"));
        Drive::Click(s, "Command7");
        QCOMPARE(Drive::Messages(), QStringList{"不能与其他两个目录中任何目录相同，请重新选择"});
        QCOMPARE(Drive::Text(s, "Text2(2)"), QString());
        Drive::Click(s, "Command8");
        Drive::Click(s, "Command5");
        QFile f(dir.filePath("甲项目.Cfg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringDecoder decode("GB18030");
        QCOMPARE(QString(decode(f.readAll())), dir.filePath("出口") + "\r\n\r\n\r\n\r\n");
        InterfaceFolderData::SetFolderFileDir(QString());
    }
};

QTEST_MAIN(TestEarlierInvoicingItems)
#include "tst_earlierinvoicingitems.moc"
