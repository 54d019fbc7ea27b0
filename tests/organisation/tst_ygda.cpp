// The employee-archive data class against a small fixture.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "organisation/cmdlYGDA.h"

#include <QBuffer>

namespace {
// Two history rows of employee 10, one of employee 9 and one with an empty number,
// in each of the three history tables; employees 10, 9 and 77 (without history) in the
// archive.
void HistoryFixture(const TestDb& db) {
    // Every text column of every history row, Updatedate included, starts as 'old', so a test can
    // count the rows an operation left alone by matching Updatedate = 'old'.
    db.Exec("INSERT INTO 员工档案 (工号, 姓名) VALUES ('10', '十'), ('9', '九'), ('77', '七七')");
    // Employee 10 appears twice so that an operation must change every row of the employee, not
    // only the first match; the empty number tests that a blank archive employee never matches a
    // row.
    for (const char* no : {"10", "10", "9", ""}) {
        db.Exec("INSERT INTO 工作经历new (工号, 工作时间, 职位描述, 公司名称, 离职原因, 证明人, Updatedate)"
                " VALUES (?, 'old', 'old', 'old', 'old', 'old', 'old')", {no});
        db.Exec("INSERT INTO 教育经历new (工号, 学习时间, 毕业学校, 专业, 学历, Updatedate)"
                " VALUES (?, 'old', 'old', 'old', 'old', 'old')", {no});
        db.Exec("INSERT INTO 社会关系new (工号, 姓名, 关系, 职业, 工作单位, 家庭地址, 联系电话, Updatedate)"
                " VALUES (?, 'old', 'old', 'old', 'old', 'old', 'old', 'old')", {no});
    }
}

// One history operation as data: the table it writes, the columns it writes, what those columns
// must read afterwards, and a callable that runs it on a cmdlYGDA and returns whether it wrote.
struct HistoryCase {
    QString table;
    QStringList columns;        // in the order of the expected values
    QStringList expected;
    // The lambdas pass no read values, so they exercise the operations without the check against
    // what the caller read.
    std::function<bool(cmdlYGDA&)> call;
};
// A single quote, a semicolon and a comment marker; reading this back unchanged shows the value
// was stored as data and not spliced into the statement.
const QString kQuote = QStringLiteral("O'Brien; --");

// Any name not matched by the five tests falls through to DeleteSHGX, so a misspelt operation
// silently runs that case.
HistoryCase Case(const QString& name) {
    if (name == "InsertGZJL")
        return {"工作经历new", {"工作时间", "公司名称", "职位描述", "离职原因", "证明人"}, {"2019-2021", kQuote, "会计", "搬迁", "王五"},
                [](cmdlYGDA& c) { return c.InsertGZJL("2019-2021", kQuote, "会计", "搬迁", "王五"); }};
    // Delete operations are expected to blank the written columns to empty strings; the row itself
    // stays, as the row count check shows.
    if (name == "DeleteGZJL")
        return {"工作经历new", {"工作时间", "公司名称", "职位描述", "离职原因", "证明人"}, {"", "", "", "", ""},
                [](cmdlYGDA& c) { return c.DeleteGZJL(); }};
    if (name == "InsertJYJL")
        return {"教育经历new", {"学习时间", "毕业学校", "专业", "学历"}, {"2010-2014", kQuote, "会计学", "本科"},
                [](cmdlYGDA& c) { return c.InsertJYJL("2010-2014", kQuote, "会计学", "本科"); }};
    if (name == "DeleteJYJL")
        return {"教育经历new", {"学习时间", "毕业学校", "专业", "学历"}, {"", "", "", ""}, [](cmdlYGDA& c) { return c.DeleteJYJL(); }};
    // The columns follow the operation's parameter order, not the order the fixture inserts them
    // in, so that the expected list lines up with the arguments.
    if (name == "InsertSHGX")
        return {"社会关系new", {"姓名", "关系", "职业", "联系电话", "工作单位", "家庭地址"}, {kQuote, "父亲", "教师", "139", "一中", "北街1号"},
                [](cmdlYGDA& c) { return c.InsertSHGX(kQuote, "父亲", "教师", "139", "一中", "北街1号"); }};
    return {"社会关系new", {"姓名", "关系", "职业", "联系电话", "工作单位", "家庭地址"}, {"", "", "", "", "", ""},
            [](cmdlYGDA& c) { return c.DeleteSHGX(); }};
}

// Flattens the case's columns of every row of one employee, ordered by ID, into one list: employee
// 10 with five columns gives ten values, hence Repeat(c.expected, 2) in the checks.
QStringList RowValues(const TestDb& db, const HistoryCase& c, const QString& employeeNo) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT " + c.columns.join(", ") + " FROM " + c.table + " WHERE 工号 = ? ORDER BY ID", {employeeNo}))
        for (int i = 0; i < r.count(); ++i) out << r.value(i).toString();
    return out;
}
// Concatenates the list the given number of times: Repeat({"old"}, 3) gives three "old".
QStringList Repeat(const QStringList& values, int times) {
    QStringList out;
    for (int i = 0; i < times; ++i) out << values;
    return out;
}

// size bytes, each equal to fill.
QByteArray Picture(char fill, int size) { return QByteArray(size, fill); }
// The stored list texts as NewAdd_Text|Index_Text.
QStringList ListTexts(const TestDb& db) {
    QStringList out;
    // Ordered by ID, so the list reads in insertion order.
    for (const QSqlRecord& r : db.Rows("SELECT NewAdd_Text, Index_Text FROM 编辑列表信息 ORDER BY ID"))
        out << r.value(0).toString() + '|' + r.value(1).toString();
    return out;
}
// The stored photos as 工号|bytes in hex.
QStringList JoinedPhotos(const TestDb& db) {
    QStringList out;
    // A photo stored as x'aa' for employee 10 reads back as "10|aa".
    for (const QSqlRecord& r : db.Rows("SELECT 工号, 照片 FROM 员工照片 ORDER BY ID"))
        out << r.value(0).toString() + '|' + QString::fromLatin1(r.value(1).toByteArray().toHex());
    return out;
}
}

// init runs before each test function and clears the recorded dialogs and the global
// ArchiveEmployeeNo, so one test's employee or messages never leak into the next.
class TestYgda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() {
        DialogHooks::Clear();
        ArchiveEmployeeNo.clear();
    }

    // One data row per history operation; the test function below runs once for each.
    void historyOperationsChangeEveryRowOfTheArchiveEmployeeOnly_data() {
        QTest::addColumn<QString>("operation");
        for (const char* op : {"InsertGZJL", "DeleteGZJL", "InsertJYJL", "DeleteJYJL", "InsertSHGX", "DeleteSHGX"})
            QTest::newRow(op) << QString(op);
    }
    void historyOperationsChangeEveryRowOfTheArchiveEmployeeOnly() {
        QFETCH(QString, operation);
        TestDb db;
        HistoryFixture(db);
        const HistoryCase c = Case(operation);
        // What the written columns of an untouched row read back as.
        const QStringList old = Repeat({"old"}, c.columns.size());
        cmdlYGDA archive;

        // The operations take their employee from the global ArchiveEmployeeNo, not from a
        // parameter, so it is set before each call.
        ArchiveEmployeeNo = "10";
        QVERIFY(c.call(archive));
        QCOMPARE(RowValues(db, c, "10"), Repeat(c.expected, 2));
        QCOMPARE(RowValues(db, c, "9"), old);
        QCOMPARE(RowValues(db, c, ""), old);
        QCOMPARE(db.Count(c.table), 4);  // rows are changed, never added
        // Both rows of employee 10 got a fresh Updatedate that is neither 'old', empty nor null.
        QCOMPARE(db.Count(c.table, "工号 = '10' AND (Updatedate = 'old' OR Updatedate = '' OR Updatedate IS NULL)"), 0);
        // The remaining two 'old' rows are those of employee 9 and of the empty number: four rows
        // less employee 10's two.
        QCOMPARE(db.Count(c.table, "Updatedate = 'old'"), 2);

        // An employee without rows: nothing changes, nothing is shown, and the caller is
        // told that nothing was written.
        ArchiveEmployeeNo = "77";
        QVERIFY(!c.call(archive));
        QVERIFY(!archive.LastError().isEmpty());
        // Still two untouched rows, so the failed call wrote nothing.
        QCOMPARE(db.Count(c.table, "Updatedate = 'old'"), 2);

        // Without an archive employee the call is refused, even for the row whose number is empty.
        ArchiveEmployeeNo = "";
        // An empty archive employee must be refused outright rather than matching the fixture row
        // whose number is empty.
        QVERIFY(!c.call(archive));
        QVERIFY(!archive.LastError().isEmpty());
        QCOMPARE(RowValues(db, c, ""), old);
        // None of the refusals above opened a dialog; they are reported only through the return
        // value and LastError.
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // Employee 10's work history read as 'old' (or not read at all), another's change
    // meanwhile, then the write: made only over what was read, for an employee the archive
    // still holds; a value stored again in a form shown alike is no change.
    void historyOverAnother_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("read");  // the caller passes what it read
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("said");
        // Another's edit of employee 10's first row: %1 is the table, %2 its last written column,
        // so exactly one row no longer matches what the caller read.
        const QString changed = "UPDATE %1 SET Updatedate = 'x', %2 = '他的' WHERE ID = (SELECT MIN(ID) FROM %1 WHERE 工号 = '10')";
        // The exact text expected when the employee is no longer in the archive.
        const QString gone = "工号为10的员工已不存在";
        for (const char* op : {"InsertGZJL", "DeleteGZJL", "InsertJYJL", "DeleteJYJL", "InsertSHGX", "DeleteSHGX"}) {
            const HistoryCase c = Case(op);
            const QString row = QString::fromUtf8(op) + ": ";
            // Five rows per operation, thirty in all; with no change by another the write succeeds
            // and nothing is shown.
            QTest::newRow(qPrintable(row + "as read")) << QString(op) << true << "" << true << "";
            QTest::newRow(qPrintable(row + "a row another changed")) << QString(op) << true << changed.arg(c.table, c.columns.last()) << false
                                                                    << ChangedMeanwhileText();
            // This pads the last column of every row with trailing blanks; the rows must still
            // count as read, so the write goes ahead without a message.
            QTest::newRow(qPrintable(row + "a row stored again with blanks after its texts"))
                << QString(op) << true << "UPDATE " + c.table + " SET " + c.columns.last() + " = 'old  '" << true << "";
            QTest::newRow(qPrintable(row + "the employee another removed from the archive"))
                << QString(op) << true << "DELETE FROM 员工档案 WHERE 工号 = '10'" << false << gone;
            // Even with nothing read (an empty AsRead) the employee's removal is caught and the
            // write refused.
            QTest::newRow(qPrintable(row + "nothing read, the employee removed")) << QString(op) << false
                                                                                 << "DELETE FROM 员工档案 WHERE 工号 = '10'" << false << gone;
        }
    }
    void historyOverAnother() {
        QFETCH(QString, operation);
        QFETCH(bool, read);
        QFETCH(QString, other);
        QFETCH(bool, written);
        QFETCH(QString, said);
        TestDb db;
        HistoryFixture(db);
        const HistoryCase c = Case(operation);
        // The other's statement runs before the caller's write, standing in for a change made
        // between the caller's read and write.
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        // Employee 10's rows after the other's change: a refused write must leave exactly these.
        const QStringList before = RowValues(db, c, "10");
        ArchiveEmployeeNo = "10";
        cmdlYGDA archive;
        // AsRead is optional; std::nullopt means the caller read nothing, otherwise one 'old' per
        // written column.
        const cmdlYGDA::AsRead asRead = read ? cmdlYGDA::AsRead(Repeat({"old"}, c.columns.size())) : std::nullopt;
        // The read values go in the order of the operation's own parameters.
        bool done = false;
        // Called directly rather than through c.call, since those lambdas pass no read values.
        if (operation == "InsertGZJL") done = archive.InsertGZJL("2019-2021", kQuote, "会计", "搬迁", "王五", asRead);
        else if (operation == "DeleteGZJL") done = archive.DeleteGZJL(asRead);
        else if (operation == "InsertJYJL") done = archive.InsertJYJL("2010-2014", kQuote, "会计学", "本科", asRead);
        else if (operation == "DeleteJYJL") done = archive.DeleteJYJL(asRead);
        else if (operation == "InsertSHGX") done = archive.InsertSHGX(kQuote, "父亲", "教师", "139", "一中", "北街1号", asRead);
        else done = archive.DeleteSHGX(asRead);
        QCOMPARE(done, written);
        // On refusal the other's change survives instead of being overwritten.
        QCOMPARE(RowValues(db, c, "10"), written ? Repeat(c.expected, 2) : before);
        // A refusal shows exactly one message with the expected text; a success shows none.
        QCOMPARE(DialogHooks::Messages(), said.isEmpty() ? QStringList() : QStringList{said});
    }

    // A list text and a photo, read by the caller, then another's change: the change or
    // delete goes only over what was read.
    void listTextAndPhotoOverAnother_data() {
        QTest::addColumn<QString>("operation");  // what the caller does
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("texts");   // the list texts afterwards
        QTest::addColumn<QStringList>("photos");  // 工号|bytes afterwards
        QTest::addColumn<QStringList>("said");
        // The list text and photo as they stand when nothing changes, in the forms ListTexts and
        // JoinedPhotos give.
        const QStringList texts{"部门|bm"}, photos{"10|aa"};
        const QStringList meanwhile{ChangedMeanwhileText()};
        QTest::newRow("text changed as read") << "update" << "" << true << QStringList{"科室|ks"} << photos << QStringList();
        QTest::newRow("text changed over another's") << "update" << "UPDATE 编辑列表信息 SET Index_Text = 'b'" << false
                                                     << QStringList{"部门|b"} << photos << meanwhile;
        QTest::newRow("text stored again with a blank after it: changed") << "update" << "UPDATE 编辑列表信息 SET NewAdd_Text = '部门 '"
                                                                          << true << QStringList{"科室|ks"} << photos << QStringList();
        // A text another removed gives false with no dialog, unlike a text another changed, which
        // shows the meanwhile message.
        QTest::newRow("text another removed: nothing, no box") << "update" << "DELETE FROM 编辑列表信息" << false << QStringList()
                                                               << photos << QStringList();
        QTest::newRow("text deleted as read") << "delete" << "" << true << QStringList() << photos << QStringList();
        // Deleting over another's change keeps the changed row and, unlike the update, shows
        // nothing.
        QTest::newRow("text deleted over another's: kept") << "delete" << "UPDATE 编辑列表信息 SET NewAdd_Text = '科'" << false
                                                           << QStringList{"科|bm"} << photos << QStringList();
        QTest::newRow("photo replaced as read") << "photo" << "" << true << texts << QStringList{"10|bb"} << QStringList();
        QTest::newRow("photo replaced over another's") << "photo" << "UPDATE 员工照片 SET 照片 = x'cc'" << false << texts
                                                       << QStringList{"10|cc"} << meanwhile;
        // An employee with a leaving date counts as gone for photos; the old photo stays and the
        // gone message is shown.
        QTest::newRow("photo of an employee who left") << "photo" << "UPDATE 员工档案 SET 离职日期 = '2026-01-05' WHERE 工号 = '10'" << false
                                                       << texts << photos << QStringList{"工号为10的员工已不存在"};
        QTest::newRow("photo deleted over another's") << "unphoto" << "UPDATE 员工照片 SET 照片 = x'cc'" << false << texts
                                                      << QStringList{"10|cc"} << meanwhile;
        QTest::newRow("photo deleted as read") << "unphoto" << "" << true << texts << QStringList() << QStringList();
        // Empty read bytes mean the caller saw no photo; since one is stored, the replacement is
        // refused with the meanwhile message.
        QTest::newRow("none read, another stored one: not replaced") << "first photo" << "" << false << texts << photos << meanwhile;
    }
    void listTextAndPhotoOverAnother() {
        QFETCH(QString, operation);
        QFETCH(QString, other);
        TestDb db;
        db.Exec("INSERT INTO 员工档案 (工号, 姓名) VALUES ('10', '十')");
        db.Exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('10', x'aa')");
        db.Exec("INSERT INTO 编辑列表信息 (NewAdd_Text, Index_Text) VALUES ('部门', 'bm')");
        // The key of the single list text, passed to update and delete.
        const qint64 id = db.Value("SELECT ID FROM 编辑列表信息").toLongLong();
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        cmdlYGDA archive;
        QBuffer b;
        // The replacement photo is the one byte 0xbb, which reads back as "10|bb".
        b.setData(QByteArray::fromHex("bb"));
        b.open(QIODevice::ReadOnly);
        // NewAdd_Text then Index_Text as the caller read them, in the order ListTexts shows them.
        const QStringList text{"部门", "bm"};
        bool done = false;
        if (operation == "update") done = archive.UpdateBJLBXX(id, "科室", "ks", text);
        else if (operation == "delete") done = archive.DeleteBJLBXX(id, text);
        else if (operation == "photo") done = archive.InsertYGZP("10", b, QByteArray::fromHex("aa"));
        else if (operation == "first photo") done = archive.InsertYGZP("10", b, QByteArray());
        else done = archive.DeleteYGZP("10", QByteArray::fromHex("aa"));
        // QTEST compares each value with the data column of the same name.
        QTEST(done, "done");
        QTEST(ListTexts(db), "texts");
        QTEST(JoinedPhotos(db), "photos");
        QTEST(DialogHooks::Messages(), "said");
    }

    void historyFailureIsShownAndReported_data() {
        QTest::addColumn<QString>("operation");
        // One operation per history table.
        for (const char* op : {"InsertGZJL", "DeleteJYJL", "InsertSHGX"}) QTest::newRow(op) << QString(op);
    }
    void historyFailureIsShownAndReported() {
        QFETCH(QString, operation);
        TestDb db;
        const HistoryCase c = Case(operation);
        db.Exec("INSERT INTO 员工档案 (工号, 姓名) VALUES ('10', '十')");
        // Dropping the table makes the statement itself fail in the database, as opposed to
        // finding no rows.
        db.Exec("DROP TABLE " + c.table);
        cmdlYGDA archive;
        ArchiveEmployeeNo = "10";
        QVERIFY(!c.call(archive));
        QVERIFY(!archive.LastError().isEmpty());
        // A database failure opens exactly one dialog: kRefusedLine followed by LastError, with
        // the information icon and the application title.
        QCOMPARE(DialogHooks::History().size(), 1);
        QCOMPARE(DialogHooks::History().first().text, kRefusedLine + archive.LastError());
        QCOMPARE(DialogHooks::History().first().icon(), int(vbInformation));
        QCOMPARE(DialogHooks::History().first().title, AppTitle());
    }

    void listTextsAddChangeDelete() {
        TestDb db;
        cmdlYGDA archive;
        // Arguments are NewAdd_Text then Index_Text, as the lookup by NewAdd_Text below relies on.
        QVERIFY(archive.InsertBJLBXX(kQuote, "学历"));
        const qint64 id = db.Value("SELECT ID FROM 编辑列表信息 WHERE NewAdd_Text = ?", {kQuote}).toLongLong();
        QVERIFY(id > 0);
        QVERIFY(archive.UpdateBJLBXX(id, "硕士", "学历"));
        QCOMPARE(db.Value("SELECT NewAdd_Text FROM 编辑列表信息 WHERE ID = ?", {id}).toString(), QString("硕士"));

        // A key beyond 16 bits (and beyond 32) is reached, not cut short.
        const qint64 big = Q_INT64_C(5000000001);
        db.Exec("INSERT INTO 编辑列表信息 (ID, NewAdd_Text, Index_Text) VALUES (?, 'x', 'y')", {big});
        db.Exec("INSERT INTO 编辑列表信息 (ID, NewAdd_Text, Index_Text) VALUES (?, 'x', 'y')", {qint64(big & 0xFFFF)});
        QVERIFY(archive.UpdateBJLBXX(big, "大", "y"));
        QCOMPARE(db.Value("SELECT NewAdd_Text FROM 编辑列表信息 WHERE ID = ?", {big}).toString(), QString("大"));
        // The low-16-bit row keeps its 'x', so the update reached only the full key.
        QCOMPARE(db.Value("SELECT NewAdd_Text FROM 编辑列表信息 WHERE ID = ?", {qint64(big & 0xFFFF)}).toString(), QString("x"));
        QVERIFY(archive.DeleteBJLBXX(big));
        // Two rows remain: the first text, now '硕士', and the low-16-bit row.
        QCOMPARE(db.Count("编辑列表信息"), 2);

        // Keys that do not exist (another removed the text) change nothing and show
        // nothing; the caller is told that nothing was written.
        QVERIFY(!archive.UpdateBJLBXX(999, "z", "z"));
        QVERIFY(!archive.LastError().isEmpty());
        QVERIFY(!archive.DeleteBJLBXX(999));
        QVERIFY(!archive.LastError().isEmpty());
        QCOMPARE(db.Count("编辑列表信息"), 2);
        QCOMPARE(db.Count("编辑列表信息", "NewAdd_Text = 'z'"), 0);
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // The trigger aborts every insert, so the database refuses; the insert reports the database's
    // text in LastError and opens no dialog.
    void refusedListInsertIsReportedWithoutMessage() {
        TestDb db;
        db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON 编辑列表信息 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        cmdlYGDA archive;
        QVERIFY(!archive.InsertBJLBXX("a", "b"));
        QVERIFY(archive.LastError().contains("refused"));
        QCOMPARE(db.Count("编辑列表信息"), 0);
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // With the table gone an update shows one dialog, while a delete fails without one.
    void failedListUpdateIsShown() {
        TestDb db;
        db.Exec("DROP TABLE 编辑列表信息");
        cmdlYGDA archive;
        QVERIFY(!archive.UpdateBJLBXX(1, "a", "b"));
        QCOMPARE(DialogHooks::Messages(), QStringList{kRefusedLine + archive.LastError()});
        DialogHooks::Clear();
        QVERIFY(!archive.DeleteBJLBXX(1));
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // Every column the table has, whatever they are, except the password.
    void employeesWithTheTablesOwnColumns_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("columns");
        // The expected field order of one employee; 帐号密码 is absent although the fixture fills it.
        const QStringList schema{"ID", "工号", "姓名", "性别", "岗位编号", "入职日期", "离职日期", "联系电话"};
        QTest::newRow("columns of the schema") << "" << schema;
        // The columns returned follow the table as it is at run time, gaining an added column and
        // losing a dropped one.
        QTest::newRow("a column added by the suite") << "ALTER TABLE 员工档案 ADD COLUMN 民族 NVARCHAR(20)"
                                                    << (QStringList(schema) << "民族");
        QTest::newRow("a column the site does not have") << "ALTER TABLE 员工档案 DROP COLUMN 性别"
                                                        << QStringList{"ID", "工号", "姓名", "岗位编号", "入职日期", "离职日期", "联系电话"};
    }
    void employeesWithTheTablesOwnColumns() {
        QFETCH(QString, change);
        QFETCH(QStringList, columns);
        TestDb db;
        if (!change.isEmpty()) db.Exec(change);
        for (const char* no : {"10", "9", "100", "2"})
            db.Exec("INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 入职日期, 联系电话) VALUES (?, ?, 'secret', '2015-03-01', '139')",
                    {no, QString("员工") + no});
        cmdlYGDA archive;
        // Both 0 and -1 return every employee, ordered by number as a number: 2, 9, 10, 100, where
        // text order would give 10, 100, 2, 9.
        for (qint64 id : {qint64(0), qint64(-1)}) {
            const auto all = archive.GetGYDAInfo(id);
            QVERIFY(all.has_value());
            QStringList numbers;
            for (const QSqlRecord& e : *all) numbers << e.value("工号").toString();
            QCOMPARE(numbers, (QStringList{"2", "9", "10", "100"}));
        }
        const qint64 id = db.Value("SELECT ID FROM 员工档案 WHERE 工号 = '100'").toLongLong();
        const auto one = archive.GetGYDAInfo(id);
        QVERIFY(one.has_value());
        QCOMPARE(one->size(), 1);
        const QSqlRecord& r = one->first();
        QStringList names;
        for (int i = 0; i < r.count(); ++i) names << r.fieldName(i);
        QCOMPARE(names, columns);
        QCOMPARE(r.value("ID").toLongLong(), id);
        QCOMPARE(r.value("姓名").toString(), QString("员工100"));
        // Only the start is compared, since the date may come back with a time part.
        QVERIFY(r.value("入职日期").toString().startsWith("2015-03-01"));
        QVERIFY(r.isNull("离职日期"));
        QCOMPARE(r.value("联系电话").toString(), QString("139"));
        // An id with no row gives an empty list, not an empty optional, and sets no error.
        QCOMPARE(archive.GetGYDAInfo(id + 1000)->size(), 0);
        QVERIFY(archive.LastError().isEmpty());
    }

    void failedReadsGiveNoResultAndNoMessage() {
        TestDb db;
        db.Exec("DROP TABLE 员工档案");
        db.Exec("DROP TABLE 员工照片");
        cmdlYGDA archive;
        // A failed read gives an empty optional, sets LastError and shows nothing.
        QVERIFY(!archive.GetGYDAInfo(0).has_value());
        QVERIFY(!archive.GetGYZPInfo("10").has_value());
        QVERIFY(!archive.LastError().isEmpty());
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    void photoIsReplacedReadAndDeleted() {
        TestDb db;
        db.Exec("INSERT INTO 员工档案 (工号, 姓名) VALUES ('10', '十'), ('9', '九')");
        cmdlYGDA archive;
        QBuffer first, second, other;
        first.setData(Picture('a', 3000));
        // Four header bytes before 5000 'b' bytes; after the seek below only the 'b' bytes may be
        // stored.
        second.setData(QByteArray("HEAD") + Picture('b', 5000));
        other.setData(Picture('c', 10));
        for (QBuffer* b : {&first, &second, &other}) b->open(QIODevice::ReadOnly);
        second.seek(4);  // the bytes from the stream's current position on

        QVERIFY(archive.InsertYGZP("10", first));
        // A second photo for employee 10 replaces the first, leaving one row for that employee.
        QVERIFY(archive.InsertYGZP("10", second));
        QVERIFY(archive.InsertYGZP("9", other));
        QCOMPARE(db.Count("员工照片", "工号 = '10'"), 1);

        const auto mine = archive.GetGYZPInfo("10");
        QVERIFY(mine.has_value());
        QCOMPARE(mine->size(), 1);
        QCOMPARE(mine->first().picture, Picture('b', 5000));
        // An empty number lists every photo: employees 10 and 9.
        QCOMPARE(archive.GetGYZPInfo("")->size(), 2);
        QCOMPARE(archive.GetGYZPInfo("8")->size(), 0);

        QVERIFY(archive.DeleteYGZP("10"));
        QCOMPARE(db.Count("员工照片"), 1);
        QVERIFY(DialogHooks::Messages().isEmpty());
        // Deleted again (another removed it meanwhile): not done, nothing shown.
        QVERIFY(!archive.DeleteYGZP("10"));
        QVERIFY(!archive.LastError().isEmpty());
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // A photo is stored only for an employee the archive still holds: never an orphan.
    void photoOfAnEmployeeGoneIsRefused() {
        TestDb db;
        db.Exec("INSERT INTO 员工档案 (工号, 姓名) VALUES ('10', '十')");
        // A photo already stored for 77, who is not in the archive; the refused insert must leave
        // it as it is.
        db.Exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('77', x'01')");
        cmdlYGDA archive;
        QBuffer b;
        b.setData("abc");
        b.open(QIODevice::ReadOnly);
        QVERIFY(!archive.InsertYGZP("77", b));
        // The gone message is shown as it stands, without kRefusedLine in front.
        QCOMPARE(archive.LastError(), QString("工号为77的员工已不存在"));
        QCOMPARE(DialogHooks::Messages(), QStringList{archive.LastError()});
        QCOMPARE(JoinedPhotos(db), QStringList{"77|01"});
    }

    void failedPhotoReplaceKeepsTheOldPhoto() {
        TestDb db;
        db.Exec("INSERT INTO 员工档案 (工号, 姓名) VALUES ('10', '十')");
        cmdlYGDA archive;
        QBuffer old;
        old.setData(Picture('o', 100));
        old.open(QIODevice::ReadOnly);
        QVERIFY(archive.InsertYGZP("10", old));

        // The database refuses the new picture after the old one has been deleted.
        db.Exec("CREATE TRIGGER too_big BEFORE INSERT ON 员工照片 WHEN length(NEW.照片) > 1000"
                " BEGIN SELECT RAISE(ABORT, 'picture too large'); END");
        QBuffer big;
        big.setData(Picture('n', 2000));
        big.open(QIODevice::ReadOnly);
        // The old photo still being there afterwards shows the delete was undone together with the
        // refused insert.
        QVERIFY(!archive.InsertYGZP("10", big));
        QVERIFY(archive.LastError().contains("picture too large"));
        QCOMPARE(DialogHooks::Messages(), QStringList{kRefusedLine + archive.LastError()});
        const auto kept = archive.GetGYZPInfo("10");
        QCOMPARE(kept->size(), 1);
        QCOMPARE(kept->first().picture, Picture('o', 100));

        // A stream that cannot be read is refused before anything is deleted.
        QBuffer closed;
        // Never opened, so nothing can be read from it.
        QVERIFY(!archive.InsertYGZP("10", closed));
        QCOMPARE(archive.GetGYZPInfo("10")->first().picture, Picture('o', 100));
    }

    void photoOfNoEmployeeIsRefused() {
        TestDb db;
        db.Exec("INSERT INTO 员工照片 (工号, 照片) VALUES ('', x'00')");
        cmdlYGDA archive;
        QBuffer b;
        b.setData("abc");
        b.open(QIODevice::ReadOnly);
        // An empty employee number is refused for insert and delete, even though a photo row with
        // an empty number exists.
        QVERIFY(!archive.InsertYGZP("", b));
        QVERIFY(!archive.DeleteYGZP(""));
        QCOMPARE(db.Count("员工照片", "工号 = ''"), 1);
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestYgda)
#include "tst_ygda.moc"
