// The earlier invoicing-items screen: list order, merge and save, the copy keeping the
// three VAT columns, rates ending in ".", failing writes rolled back, the editor and
// subject picker that belong to their cell; its numbering panel; and its interface-file
// folder file and chooser.
#include "Driver.h"
#include "ReadsRefused.h"

#include "invoicing/InterfaceFolderData.h"
#include "invoicing/InterfaceNumberPanel.h"
#include "invoicing/frm开票项目设置.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWheelEvent>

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

// The office's stored rows, "DH:SKDH:SKXM:税率" by DH.
QStringList Stored(const TestDb& db, const QString& office) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT DH, SKDH, SKXM, 税率 FROM 税控盘收费项目设置 WHERE 管理处 = ? ORDER BY DH", {office}))
        out << r.value(0).toString() + ":" + r.value(1).toString() + ":" + r.value(2).toString() + ":" + r.value(3).toString();
    return out;
}

QString Prefix(const TestDb& db, const QString& office) {
    return db.Value("SELECT COALESCE(CAST(编号字 AS VARCHAR(20)), 'Null') FROM 设置管理处 WHERE GYD_DH = ?", {office}).toString();
}

// Opens the copy panel, ticks "选择全部" and confirms the copy.
void CopyToEveryOffice(QWidget* s) {
    Drive::Click(s, "Label2(0)");
    Drive::Click(s, "Check1");
    Drive::Answer(vbYes);
    Drive::Click(s, "Command4");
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
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { Drive::ClearMessages(); }
    void cleanup() { Drive::CloseAll(); }

    // Offices by their key, items as SetupSFXM holds them: neither by code. The apply
    // list follows the office list.
    void listsInStoredOrder() {
        ScreenFixture fx;
        fx.db.Script(QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2221', '应交税费');\n"
            "INSERT INTO SetupSFXM (DH, XM, 应税科目) VALUES ('12', '水费', '2221');\n"
            "INSERT INTO SetupSFXM (DH, XM, 应税科目) VALUES ('3', '电费', '9999');\n"
            "INSERT INTO SetupSFXM (DH, XM, 终止日期) VALUES ('02', '旧费', '2020-01-01');\n"
            "INSERT INTO SetupSFXM (DH, XM) VALUES ('01', '物业费');\n"
            "INSERT INTO 设置管理处 (GYD_ID, GYD_DH, GYD_Name) VALUES (3, 'A', '甲项目');\n"
            "INSERT INTO 设置管理处 (GYD_ID, GYD_DH, GYD_Name) VALUES (1, 'C', '丙项目');\n"
            "INSERT INTO 设置管理处 (GYD_ID, GYD_DH, GYD_Name) VALUES (2, 'B', NULL);\n"));
        QWidget* s = Drive::Open(kScreen);
        QCOMPARE(Drive::Items(s, "Combo1"), (QStringList{"C 丙项目", "B ", "A 甲项目"}));
        QCOMPARE(Drive::GridColumn(s, kGrid, 1), (QStringList{"12 水费", "3 电费", "01 物业费"}));
        // Column 3: the item's tax subject when 财务科目 knows it.
        QCOMPARE(Drive::GridColumn(s, kGrid, 3), (QStringList{"2221 应交税费", "", ""}));
        Drive::Choose(s, "Combo1", "B ");
        QCOMPARE(Drive::Items(s, "List1"), (QStringList{"C 丙项目", "A 甲项目"}));
    }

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

    // The picker opens on the cell's subject, also on one below subjects not opened
    // yet, and a subject two levels down is picked into the cell.
    void subjectPickerOpensOnTheCellsSubject_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::newRow("top level") << "2221" << "2221 应交税费";
        QTest::newRow("below a subject") << "222101" << "222101 增值税";
        QTest::newRow("two levels below") << "22210101" << "22210101 进项税额";
    }
    void subjectPickerOpensOnTheCellsSubject() {
        QFETCH(QString, subject);
        QFETCH(QString, text);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Script(QStringLiteral(
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('222101', '增值税', '2221');\n"
            "INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES ('22210101', '进项税额', '222101');\n"));
        fx.db.Exec("INSERT INTO SetupSFXM (DH, XM, 应税科目) VALUES ('03', '水费', ?)", {subject});
        QWidget* s = Drive::Open(kScreen);
        QCOMPARE(Drive::GridRow(s, kGrid, 3).value(3), text);
        Drive::ClickCell(s, kGrid, 3, 3);
        Drive::Click(s, "Command3");
        QCOMPARE(Drive::Text(s, "Text6"), text);
        auto* tree = Drive::Get<TreeView>(s, "TreeView1");
        QTreeWidgetItem* selected = tree->SelectedItem();
        QVERIFY(selected);
        QCOMPARE(selected->text(0), text);
        QVERIFY(!tree->visualItemRect(selected).isEmpty());
        Drive::ClickCell(s, kGrid, 2, 3);
        Drive::Click(s, "Command3");
        Drive::ClickNode(s, "TreeView1", "$22210101");
        Drive::Click(s, "Command11");
        QCOMPARE(Drive::GridRow(s, kGrid, 2).value(3), QString("22210101 进项税额"));
    }

    // The editor, its "…" button and the open subject picker belong to the cell they
    // were opened on: scrolling the grid (wheel or bar) or moving its current cell with
    // the keys puts them away, and an Enter or a pick afterwards writes into no row. A
    // number typed before a scroll stays in its own cell (the user has not left it).
    void editorAndPickerBelongToTheirCell_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("how");
        for (int col : {3, 4})
            for (const char* how : {"wheel", "bar", "down key"})
                QTest::newRow(qPrintable(QStringLiteral("column %1, %2").arg(col).arg(how))) << col << QString(how);
    }
    void editorAndPickerBelongToTheirCell() {
        QFETCH(int, col);
        QFETCH(QString, how);
        ScreenFixture fx;
        Fixture(fx.db);
        for (int i = 10; i < 70; ++i)
            fx.db.Exec("INSERT INTO SetupSFXM (DH, XM) VALUES (?, ?)", {QString::number(i), QStringLiteral("项目%1").arg(i)});
        QWidget* s = Drive::Open(kScreen);
        Drive::Choose(s, "Combo1", "B 乙项目");
        auto* grid = Drive::Get<FlexGrid>(s, kGrid);
        const QStringList before = Drive::GridColumn(s, kGrid, col);
        Drive::ClickCell(s, kGrid, 40, col);
        if (col == 4) {
            for (char k : {'4', '2'}) QTest::keyClick(Drive::Get<QLineEdit>(s, "Text1"), k);
        } else {
            Drive::Click(s, "Command3");
            Drive::ClickNode(s, "TreeView1", "$6001");
        }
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
            Drive::Key(s, kGrid, Qt::Key_Down);
            QCOMPARE(grid->Row(), 41);
        }
        for (const char* name : {"Text1", "Command3", "Picture5"})
            QVERIFY2(!Drive::Get<QWidget>(s, QString::fromUtf8(name))->isVisible(), name);
        QTest::keyClick(Drive::Get<QLineEdit>(s, "Text1"), Qt::Key_Return);
        QStringList after = before;
        if (col == 4 && how != "down key") after[39] = QStringLiteral("42");
        QCOMPARE(Drive::GridColumn(s, kGrid, col), after);
        QCOMPARE(Drive::GridColumn(s, kGrid, col + 1), QStringList(grid->Rows() - 1));
        Drive::Click(s, "Command1");
        QCOMPARE(Stored(fx.db, "B"), QStringList());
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
        // Saved again with the same rate: the same text stored, nothing to write, and the
        // cell keeps what was typed.
        SetCell(s, 2, 6, rate);
        Drive::Click(s, "Command1");
        QCOMPARE(fx.db.Value("SELECT 税率 FROM 税控盘收费项目设置 WHERE 管理处 = 'B'").toString(), stored);
        QCOMPARE(Drive::GridRow(s, kGrid, 2).value(6), rate);
    }

    // A save whose rows cannot be read again: the box says it was saved, and the new row
    // counts as stored, so that the next save changes it rather than adding it once more.
    void aSaveNotReadBackKeepsItsRowsStored() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* s = Drive::Open(kScreen);
        Drive::Choose(s, "Combo1", "B 乙项目");
        SetCell(s, 2, 4, "21");
        SetCell(s, 2, 5, "停车");
        SetCell(s, 2, 6, "9");
        {
            const ReadsRefused refused("税控盘收费项目设置", "INSERT INTO 税控盘收费项目设置");
            Drive::Click(s, "Command1");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "税控项目设置已保存。", "错误号：23\n错误描述：", "税控盘收费项目设置"),
                 qPrintable(Drive::Messages().first()));
        QCOMPARE(Stored(fx.db, "B"), QStringList{"02:21:停车:9"});
        SetCell(s, 2, 6, "13");
        Drive::Click(s, "Command1");
        QCOMPARE(Stored(fx.db, "B"), QStringList{"02:21:停车:13"});
    }

    void copyKeepsVatColumns() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('C', '02', '5', '旧', '3')");
        QWidget* s = Drive::Open(kScreen);
        Drive::Choose(s, "Combo1", "A 甲项目");
        CopyToEveryOffice(s);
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

    // A save that fails part-way writes nothing: the update before the refused insert
    // is rolled back, and the grid keeps what was typed.
    void aFailingSaveWritesNothing() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.DH = '02'"
                   " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* s = Drive::Open(kScreen);
        Drive::Choose(s, "Combo1", "A 甲项目");
        SetCell(s, 1, 4, "55");
        SetCell(s, 2, 4, "21");
        SetCell(s, 2, 5, "停车");
        SetCell(s, 2, 6, "9");
        Drive::Click(s, "Command1");
        QVERIFY2(Drive::LastMessage().contains("refused"), qPrintable(Drive::LastMessage()));
        QCOMPARE(Stored(fx.db, "A"), QStringList{"01:11:物业:6"});
        QCOMPARE(Drive::GridRow(s, kGrid, 1).value(4), QString("55"));
        QCOMPARE(Drive::GridRow(s, kGrid, 2).value(4), QString("21"));
    }

    // A copy whose insert fails in one target office changes no office: that office's
    // delete and the office copied before it are rolled back too. No success is
    // reported.
    void aFailingCopyChangesNoOffice() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Script(QStringLiteral(
            "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('A', '02', '12', '停车', '9');\n"
            "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('B', '02', '5', '旧B', '3');\n"
            "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('C', '02', '5', '旧C', '3');\n"
            "CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.管理处 = 'C' AND NEW.DH = '02'"
            " BEGIN SELECT RAISE(ABORT, 'refused'); END;\n"));
        QWidget* s = Drive::Open(kScreen);
        Drive::Choose(s, "Combo1", "A 甲项目");
        CopyToEveryOffice(s);
        QVERIFY2(Drive::LastMessage().contains("refused"), qPrintable(Drive::LastMessage()));
        QVERIFY(!Drive::Messages().contains("应用到其他项目完成！"));
        QCOMPARE(Stored(fx.db, "C"), QStringList{"02:5:旧C:3"});
        QCOMPARE(Stored(fx.db, "B"), QStringList{"02:5:旧B:3"});
    }

    // ---- numbering panel ----

    // The panel of this screen has no "关闭" and leaves the grid alone; its close
    // picture, a saving "确定", the office choice, a grid click and the link label hide
    // it. Only "确定" writes, for the office of this screen's list.
    void numberPanelHides_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("prefixOfB");
        QTest::newRow("close picture") << "Image4" << "Null";
        QTest::newRow("确定") << "Command10" << "777";
        QTest::newRow("office choice") << "Combo1" << "Null";
        QTest::newRow("grid click") << "MSFlexGrid1" << "Null";
        QTest::newRow("link label") << "Label2(0)" << "Null";
    }
    void numberPanelHides() {
        QFETCH(QString, way);
        QFETCH(QString, prefixOfB);
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("UPDATE 设置管理处 SET 编号字 = 888, 起始编号 = 40 WHERE GYD_DH = 'A'");
        auto* s = Drive::Open<frm开票项目设置>("frm开票项目设置");
        QVERIFY(!s->findChild<QWidget*>("Command14"));
        Drive::Choose(s, "Combo1", "B 乙项目");
        s->NumberPanel()->Open();
        QWidget* panel = Drive::Get<QWidget>(s, "Picture4");
        QVERIFY(panel->isVisible());
        QVERIFY(Drive::Get<QWidget>(s, kGrid)->isEnabled());
        QCOMPARE(Drive::Text(s, "Text5(0)") + ":" + Drive::Text(s, "Text5(1)"), QString("888:1"));
        Drive::Type(s, "Text5(0)", "777");
        if (way == "Combo1") Drive::Choose(s, "Combo1", "C 丙项目");
        else if (way == "MSFlexGrid1") Drive::ClickCell(s, kGrid, 1, 1);
        else Drive::Click(s, way);
        QVERIFY(panel->isHidden());
        QCOMPARE(Prefix(fx.db, "B"), prefixOfB);
        QCOMPARE(Prefix(fx.db, "A"), QString("888"));
        QCOMPARE(Drive::Messages(), QStringList{});
        if (way == "Image4" || way == "Command10") QVERIFY(Drive::Get<QWidget>(s, kGrid)->isEnabled());
    }

    // 获取编号 reads the office chosen here; the checks of "确定" speak in boxes without
    // an icon.
    void numberPanelChecksThisOffice() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("UPDATE 设置管理处 SET 编号字 = 888, 起始编号 = 40 WHERE GYD_DH = 'A'");
        fx.db.Exec("UPDATE 设置管理处 SET 编号字 = 889, 起始编号 = 100 WHERE GYD_DH = 'C'");
        auto* s = Drive::Open<frm开票项目设置>("frm开票项目设置");
        Drive::Choose(s, "Combo1", "C 丙项目");
        s->NumberPanel()->Panel()->show();
        s->获取编号();
        QCOMPARE(Drive::Text(s, "Text5(0)") + ":" + Drive::Text(s, "Text5(1)"), QString("889:100"));
        Drive::Type(s, "Text5(1)", "50");
        Drive::Click(s, "Command10");
        Drive::Type(s, "Text5(0)", "888");
        Drive::Click(s, "Command10");
        QCOMPARE(Drive::Messages(), (QStringList{"起始编号必须大于等于100", "[888]已经被其他项目使用，请设置另外的编号字"}));
        for (const DialogHooks::Shown& box : DialogHooks::History()) {
            QCOMPARE(box.title, AppTitle());
            QCOMPARE(box.style, int(vbOKOnly));
        }
        QVERIFY(Drive::Get<QWidget>(s, "Picture4")->isVisible());
        QCOMPARE(Prefix(fx.db, "C"), QString("889"));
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

    // The drive list holds the mounted volumes and the home folder; choosing one moves
    // the folder list and the path box there, and a row's folder selects its drive.
    void choosingADriveMovesTheFolderList() {
        ScreenFixture fx;
        Fixture(fx.db);
        QTemporaryDir underHome(QDir::homePath() + "/tst_drive_XXXXXX");
        QVERIFY(underHome.isValid());
        auto* s = static_cast<frm开票项目设置*>(Drive::Open(kScreen));
        Drive::Choose(s, "Combo1", "A 甲项目");
        s->ShowFolderPanel();
        Drive::Click(s, "Command6(1)");
        const QStringList drives = Drive::Items(s, "Drive1");
        const QString home = QDir::toNativeSeparators(QDir::homePath());
        QVERIFY(drives.contains(home));
        auto* dir1 = Drive::Get<QTreeView>(s, "Dir1");
        auto* model = static_cast<QFileSystemModel*>(dir1->model());
        for (const QString& drive : {home, drives.first()}) {
            Drive::Choose(s, "Drive1", drive);
            QCOMPARE(Drive::Text(s, "Text3"), drive);
            QCOMPARE(QDir(model->filePath(dir1->currentIndex())), QDir(drive));
        }
        // A row holding a folder under the home folder: the chooser opens there.
        Drive::Click(s, "Command8");
        Drive::Type(s, "Text2(1)", underHome.path());
        Drive::Click(s, "Command6(1)");
        QCOMPARE(Drive::Text(s, "Text3"), underHome.path());
        QCOMPARE(Drive::Text(s, "Drive1"), home);
        QCOMPARE(model->filePath(dir1->currentIndex()), underHome.path());
    }
};

QTEST_MAIN(TestEarlierInvoicingItems)
#include "tst_earlierinvoicingitems.moc"
