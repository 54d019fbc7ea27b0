// The shared helpers: key filter, combo selection, grid helpers, binary columns to and
// from files, and the project-management right of the session.
#include "TestSupport.h"

#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "common/Session.h"
#include "db/Sql.h"
#include "organisation/OrganisationData.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QRandomGenerator>

// Each slot starts with the dialog history emptied by init, so checks on History and Messages see
// only the dialogs raised by that slot.
class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }

    // Digits, backspace (8), enter (13) and minus come back unchanged; any other key comes back as
    // 0 and raises a message.
    void numericKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("kept");
        QTest::newRow("digit 0") << int('0') << int('0');
        QTest::newRow("digit 9") << int('9') << int('9');
        QTest::newRow("backspace") << 8 << 8;
        QTest::newRow("enter") << 13 << 13;
        QTest::newRow("minus") << int('-') << int('-');
        QTest::newRow("dot refused") << int('.') << 0;
        QTest::newRow("letter refused") << int('a') << 0;
        QTest::newRow("chinese refused") << 0x4E00 << 0;
    }
    // A refused key must raise exactly one OK-only message box; a kept key must raise no dialog at
    // all.
    void numericKey() {
        QFETCH(int, key);
        QFETCH(int, kept);
        QCOMPARE(NumericKey(key), kept);
        if (kept == 0) {
            QCOMPARE(DialogHooks::Messages(), QStringList{QStringLiteral("只能输入数字")});
            QCOMPARE(DialogHooks::History().first().style, int(vbOKOnly));
        } else {
            QVERIFY(DialogHooks::History().isEmpty());
        }
    }

    // "  人事部 " picks item 2, stored as " 人事部  ", so blanks are trimmed on both sides; "abc" misses
    // "ABC", so the match is case-sensitive; empty text leaves no item selected.
    void selectComboItem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selected");
        QTest::newRow("exact") << "财务部" << 1;
        QTest::newRow("blanks around both") << "  人事部 " << 2;
        QTest::newRow("case sensitive") << "abc" << -1;
        QTest::newRow("no match") << "工程部" << -1;
        QTest::newRow("empty clears") << "" << -1;
    }
    void selectComboItem() {
        QFETCH(QString, text);
        QFETCH(int, selected);
        QComboBox combo;
        combo.addItems({"总经办", "财务部", " 人事部  ", "ABC"});
        // Starting at item 0 shows that a miss clears the selection to -1 rather than leaving the
        // old choice.
        combo.setCurrentIndex(0);
        SelectComboItem(&combo, text);
        QCOMPARE(combo.currentIndex(), selected);
    }

    // A column with general alignment keeps its width (3000) even with long text in it; other
    // columns take their widest cell, header included, plus 90 twips.
    void autoFitGridSkipsGeneralColumns() {
        QWidget screen;
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        grid.setColWidth(0, 3000);
        grid.setFixedAlignment(0, flexAlignGeneral);  // left alone whatever it holds
        grid.setFixedAlignment(1, flexAlignLeftCenter);
        grid.setFixedAlignment(2, flexAlignCenterCenter);  // all empty: still gets 90 twips
        grid.setTextMatrix(1, 0, "a very long text that would widen the column");
        grid.setTextMatrix(0, 1, "短");
        grid.setTextMatrix(2, 1, "a much longer cell text");
        AutoFitGrid(&grid, &screen);
        const QFontMetrics fm(screen.font());
        QCOMPARE(grid.ColWidth(0), 3000);
        const int expected = PxToTwips(fm.horizontalAdvance("a much longer cell text")) + 90;
        // One pixel's worth of twips is allowed for rounding in the pixel-to-twips conversion.
        QVERIFY(qAbs(grid.ColWidth(1) - expected) <= kTwipsPerPixel);
        QVERIFY(qAbs(grid.ColWidth(2) - 90) <= kTwipsPerPixel);
    }

    // Five rows shrink to two: the header row keeps its text and row 1 stays as a blank data row.
    void clearGridLeavesHeaderAndOneRow() {
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(5);
        grid.setTextMatrix(0, 1, "标题");
        grid.setTextMatrix(3, 1, "x");
        ClearGrid(&grid);
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("标题"));
        QCOMPARE(grid.TextMatrix(1, 1), QString());
    }

    // The message is the error number and the source name joined by one space, titled with
    // AppTitle.
    void showErrorText() {
        ShowError(3021, "LoadGrid");
        QCOMPARE(DialogHooks::Messages(), QStringList{"3021 LoadGrid"});
        QCOMPARE(DialogHooks::History().first().title, AppTitle());
    }

    // A file goes into a binary column and back out unchanged, whatever its size.
    void binaryRoundTrip_data() {
        // The sizes sit either side of 8 and 2048, with 0, 1 and two large files added.
        QTest::addColumn<int>("size");
        for (int n : {0, 1, 7, 8, 2048, 2049, 5000, 100000}) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void binaryRoundTrip() {
        QFETCH(int, size);
        TestDb db;
        QTemporaryDir dir;
        QByteArray bytes(size, Qt::Uninitialized);
        // Random bytes make every byte value, zero included, part of the round trip.
        for (int i = 0; i < size; ++i) bytes[i] = char(QRandomGenerator::global()->bounded(256));
        const QString in = dir.filePath("in.bin"), out = dir.filePath("out.bin");
        { QFile f(in); QVERIFY(f.open(QIODevice::WriteOnly)); f.write(bytes); }

        // Old content in the column must be fully replaced, not appended to or merged.
        QByteArray column = "old bytes that must not survive";
        QVERIFY(SaveFileToField(column, in));
        QCOMPARE(column, bytes);
        Sql::Execute("INSERT INTO 员工照片 (工号, 照片) VALUES (?, ?)", {"1001", column});
        const QVariant stored = Sql::Scalar("SELECT 照片 FROM 员工照片 WHERE 工号 = ?", {"1001"});
        // An empty column writes no file and returns false, so both checks follow size > 0.
        const bool written = SaveFieldToFile(stored, out);
        QCOMPARE(written, size > 0);
        QCOMPARE(QFile::exists(out), size > 0);
        if (size > 0) {
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        }
        // A successful round trip raises no dialog.
        QVERIFY(DialogHooks::History().isEmpty());
    }

    // An existing 10000-byte file must shrink to the 3 new bytes; a null byte-array value returns
    // false and creates no file.
    void saveFieldReplacesOldContentAndNullIsAbsent() {
        QTemporaryDir dir;
        const QString out = dir.filePath("x.bin");
        { QFile f(out); QVERIFY(f.open(QIODevice::WriteOnly)); f.write(QByteArray(10000, 'z')); }
        QVERIFY(SaveFieldToFile(QByteArray("abc"), out));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("abc"));
        QVERIFY(!SaveFieldToFile(QVariant(QMetaType::fromType<QByteArray>()), dir.filePath("null.bin")));
        QVERIFY(!QFile::exists(dir.filePath("null.bin")));
    }

    // A missing source file leaves the column as it was; a path in a folder that does not exist
    // fails with a critical-icon dialog, and each failure has its own title.
    void fileHelpersReportFailures() {
        QTemporaryDir dir;
        QByteArray column = "keep";
        QVERIFY(!SaveFileToField(column, dir.filePath("missing.bin")));
        QCOMPARE(column, QByteArray("keep"));
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("写图像数据出错!"));
        QVERIFY(!SaveFieldToFile(QByteArray("data"), dir.filePath("no/such/folder/x.bin")));
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("下载文件出错!"));
        QCOMPARE(DialogHooks::History().last().icon(), int(vbCritical));
    }

    // The right holds only when a 项目管理 row matches both the session's department and its post; a
    // row of another type, a department-only match or an empty session give false.
    void projectAuditRight() {
        TestDb db;
        db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', '0101', 'P1')");
        db.Exec("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('费用审核', '0102', 'P2')");
        struct Case { QString dept, post; bool right; };
        const QList<Case> cases = {{"0101", "P1", true}, {"0101", "P2", false}, {"0102", "P2", false}, {"", "", false}};
        for (const Case& c : cases) {
            // The third field of SetAll is the department code and the fifth is the post code.
            Session::SetAll({"1001", "", c.dept, "", c.post});
            OrganisationData::LoadProjectAuditRight();
            QCOMPARE(ProjectAuditRight, c.right);
        }
        Session::SetAll({"1001", "", "0101", "", "P1"});
        OrganisationData::LoadProjectAuditRight();
        QVERIFY(ProjectAuditRight);
        // Clearing the session also drops the right loaded for the last sign-in.
        Session::Clear();  // a new sign-in starts without the right
        QVERIFY(!ProjectAuditRight);
    }
};

// QTEST_MAIN supplies main, which runs every private slot in declaration order, once for each data
// row.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
