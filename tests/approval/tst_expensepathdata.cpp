// The data functions of the expense-claim approval paths, without the screen:
// amounts, 64-bit keys, the step writes that must happen together or not at all, and
// saves over what another console changed since the window read it.
#include "OtherAdmin.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"
#include "tst_expensepathfixture.h"

#include "common/Session.h"

#include "approval/ExpensePathData.h"
#include "db/DbError.h"

#include <QFile>
#include <limits>

using namespace ExpensePathData;

class TestExpensePathData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Typed amounts as the DECIMAL(18,2) columns take them: rounded half away from zero
    // to two decimals, refused only when not a number or too large for the column.
    void typedAmounts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");  // AmountCheck
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("shown");
        const int valid = int(AmountCheck::Valid), notNumber = int(AmountCheck::NotNumber), tooLarge = int(AmountCheck::TooLarge);
        QTest::newRow("whole") << "5000" << valid << qint64(500000) << "5000.00";
        QTest::newRow("one decimal") << "1234.5" << valid << qint64(123450) << "1234.50";
        QTest::newRow("two decimals") << "0.05" << valid << qint64(5) << "0.05";
        QTest::newRow("blanks around") << " 100 " << valid << qint64(10000) << "100.00";
        QTest::newRow("negative") << "-5" << valid << qint64(-500) << "-5.00";
        QTest::newRow("plus sign") << "+7" << valid << qint64(700) << "7.00";
        QTest::newRow("sixteen digits") << "9999999999999999.99" << valid << qint64(999999999999999999) << "9999999999999999.99";
        QTest::newRow("three decimals round up") << "20000.456" << valid << qint64(2000046) << "20000.46";
        QTest::newRow("three decimals round down") << "20000.454" << valid << qint64(2000045) << "20000.45";
        QTest::newRow("half rounds away from zero") << "1.005" << valid << qint64(101) << "1.01";
        QTest::newRow("negative half rounds away from zero") << "-1.005" << valid << qint64(-101) << "-1.01";
        QTest::newRow("only the third decimal counts") << "0.0049999" << valid << qint64(0) << "0.00";
        QTest::newRow("rounds to zero, no minus") << "-0.004" << valid << qint64(0) << "0.00";
        QTest::newRow("carry into the whole part") << "0.999" << valid << qint64(100) << "1.00";
        QTest::newRow("point last") << "12." << valid << qint64(1200) << "12.00";
        QTest::newRow("point first") << ".5" << valid << qint64(50) << "0.50";
        QTest::newRow("leading zeros hold no place") << "000000000000000012.5" << valid << qint64(1250) << "12.50";
        QTest::newRow("letters") << "abc" << notNumber << qint64(0) << "";
        QTest::newRow("number then letters") << "12元" << notNumber << qint64(0) << "";
        QTest::newRow("grouping") << "1,000" << notNumber << qint64(0) << "";
        QTest::newRow("exponent") << "1e3" << notNumber << qint64(0) << "";
        QTest::newRow("two points") << "1.2.3" << notNumber << qint64(0) << "";
        QTest::newRow("point alone") << "." << notNumber << qint64(0) << "";
        QTest::newRow("sign alone") << "-" << notNumber << qint64(0) << "";
        QTest::newRow("full-width digits") << "\uFF11\uFF12" << notNumber << qint64(0) << "";
        QTest::newRow("blank") << " " << notNumber << qint64(0) << "";
        QTest::newRow("seventeen digits") << "12345678901234567" << tooLarge << qint64(0) << "";
        QTest::newRow("seventeen digits negative") << "-12345678901234567" << tooLarge << qint64(0) << "";
        QTest::newRow("rounds past the largest") << "9999999999999999.995" << tooLarge << qint64(0) << "";
    }
    void typedAmounts() {
        QFETCH(QString, typed);
        QFETCH(int, check);
        QFETCH(qint64, cents);
        QFETCH(QString, shown);
        const TypedAmount parsed = ParseAmount(typed);
        QCOMPARE(int(parsed.check), check);
        if (parsed.check != AmountCheck::Valid) return;
        QCOMPARE(parsed.cents, cents);
        QCOMPARE(AmountText(parsed.cents), shown);
    }

    // Amounts come back from the database as numbers or as decimal texts; cents that do
    // not fit in 64 bits are refused.
    void storedAmounts_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("real") << QVariant(1234.5) << true << qint64(123450);
        QTest::newRow("real just below") << QVariant(0.29) << true << qint64(29);
        QTest::newRow("integer") << QVariant(qlonglong(7)) << true << qint64(700);
        QTest::newRow("decimal text") << QVariant(QStringLiteral("1234.5000")) << true << qint64(123450);
        QTest::newRow("negative text") << QVariant(QStringLiteral("-0.05")) << true << qint64(-5);
        QTest::newRow("large text") << QVariant(QStringLiteral("9999999999999999.99")) << true << qint64(999999999999999999);
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double)) << true << qint64(0);
        // The fuzzing case: its first byte chose the parser, the rest is the amount.
        QFile f(QFINDTESTDATA("cases/crash-storedcents-17-digits"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow("seventeen digits") << QVariant(QString::fromLatin1(f.readAll().mid(1))) << false << qint64(0);
        QTest::newRow("largest text") << QVariant(QStringLiteral("92233720368547758.07")) << true
                                      << std::numeric_limits<qint64>::max();
        QTest::newRow("one cent more") << QVariant(QStringLiteral("92233720368547758.08")) << false << qint64(0);
        QTest::newRow("rounded past the largest") << QVariant(QStringLiteral("92233720368547758.075")) << false << qint64(0);
        QTest::newRow("largest integer") << QVariant(qlonglong(92233720368547758)) << true << qint64(9223372036854775800);
        QTest::newRow("integer too large") << QVariant(qlonglong(92233720368547759)) << false << qint64(0);
        QTest::newRow("negative integer too large") << QVariant(qlonglong(-92233720368547759)) << false << qint64(0);
        QTest::newRow("unsigned past 63 bits") << QVariant(qulonglong(1) << 63) << false << qint64(0);
        QTest::newRow("real too large") << QVariant(1e17) << false << qint64(0);
        QTest::newRow("real infinite") << QVariant(std::numeric_limits<double>::infinity()) << false << qint64(0);
    }
    void storedAmounts() {
        QFETCH(QVariant, stored);
        QFETCH(bool, fits);
        QFETCH(qint64, cents);
        const std::optional<qint64> got = StoredCents(stored);
        QCOMPARE(got.has_value(), fits);
        if (fits) QCOMPARE(*got, cents);
    }

    // A path whose stored amount is too large to handle is refused, not shown wrong.
    void amountTooLargeRefused() {
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:99999999999999999.99", 1);
        QVERIFY_THROWS_EXCEPTION(DbError, LoadPaths());
        QVERIFY_THROWS_EXCEPTION(DbError, LoadPath(1));
    }

    // A header and its steps keep keys beyond 16 bits, and the amounts come back exactly.
    void wideKeysAndExactAmounts() {
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "BX0:02:办公费:0:1", 70000);
        PathFields f{"BX1", "大额", "02", "办公费", 123456789012345, 999999999999999999, true, "", "备注"};
        const PathSave saved = InsertPath(f);
        QCOMPARE(saved.result, SaveResult::Saved);
        QCOMPARE(saved.id, qint64(70001));
        const std::optional<Path> p = LoadPath(saved.id);
        QVERIFY(p);
        QCOMPARE(AmountText(p->lower), QStringLiteral("1234567890123.45"));
        QCOMPARE(p->level, QString());
        QVERIFY(db.Value("SELECT 层次 FROM 报销审批路径设置 WHERE ID = 70001").isNull());
        const StepSave step = AddStep(saved.id, {3, "", "0101", "P2"});
        QCOMPARE(step.result, StepResult::Saved);
        QCOMPARE(db.Value("SELECT 报销审批ID FROM 报销审批路径 WHERE ID = ?", {step.id}).toLongLong(), qint64(70001));
        QCOMPARE(NextStepNumber(saved.id), 4);
        QCOMPARE(AddStep(70002, {1, "", "0101", "P2"}).result, StepResult::PathGone);
    }

    // A new path takes a department category stored: the list offers ended ones too (a
    // path keeps applying to the claims of one), so one another ended is written, one
    // another deleted is refused with nothing written.
    void aNewPathUnderAStoredCategory_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::newRow("as read") << QString() << int(SaveResult::Saved);
        QTest::newRow("ended") << "UPDATE 职能部门类别 SET 终止日期 = '2024-01-01' WHERE 部门类别代号 = '02'" << int(SaveResult::Saved);
        QTest::newRow("deleted") << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '02'" << int(SaveResult::CategoryGone);
    }
    void aNewPathUnderAStoredCategory() {
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        LoadExpenseSetting(db);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(InsertPath({"N1", "新路径", "02", "办公费", 0, 10000, false, "", ""}).result), result);
        QCOMPARE(db.Count("报销审批路径设置"), result == int(SaveResult::Saved) ? 1 : 0);
    }

    // A saved step's remark is the empty text, never null: other programs read it as text.
    void stepRemarkIsEmptyText_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("added") << false;
        QTest::newRow("edited") << true;
    }
    void stepRemarkIsEmptyText() {
        QFETCH(bool, edit);
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:1", 1);
        AddExpenseSteps(db, 1, {"5:1:01:P1"});
        db.Exec("UPDATE 报销审批路径 SET 备注 = '旧备注' WHERE ID = 5");
        qint64 id = 5;
        if (edit) QCOMPARE(UpdateStep(LoadSteps(1).value(0), {2, "", "0101", "P2"}), StepResult::Saved);
        else id = AddStep(1, {2, "", "0101", "P2"}).id;
        const QVariant remark = db.Value("SELECT 备注 FROM 报销审批路径 WHERE ID = ?", {id});
        QVERIFY(!remark.isNull());
        QCOMPARE(remark.toString(), QString(""));
    }

    // Another console changed path A (ID 1) after the window read it. The save writes the
    // fields the user changed (and then the start date and the stamp), leaves the others
    // as the other stored them, refuses a field both changed, and finds a path removed
    // gone; saved as read, it writes nothing at all. The amounts, compared as numbers,
    // also through ODBC, where the console speaks as to SQL Server.
    void pathSavedOverWhatWasRead_data() {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("other");     // the other's statement
        QTest::addColumn<QString>("typed");     // the field the user changes: name, upper, none
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");    // name|upper|remark|stamped today, afterwards
        const int saved = int(PathUpdate::Saved), refused = int(PathUpdate::ChangedMeanwhile);
        for (const bool odbc : {false, true}) {
            const auto row = [odbc](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromUtf8(name) + (odbc ? ", through ODBC" : ""))) << odbc;
            };
            row("another's remark and upper amount stay, the name typed is written")
                << "UPDATE 报销审批路径设置 SET 备注 = '他人备注', 金额上限 = 500" << "name" << saved << "新名|500.00|他人备注|1";
            row("an upper amount typed over another's") << "UPDATE 报销审批路径设置 SET 金额上限 = 500" << "upper" << refused
                                                        << "A路径|500.00||0";
            row("an upper amount typed where another changed the remark")
                << "UPDATE 报销审批路径设置 SET 备注 = '他人备注'" << "upper" << saved << "A路径|800.00|他人备注|1";
        }
        QTest::newRow("nothing typed") << false << QString() << "none" << int(PathUpdate::Unchanged) << "A路径|100.00||0";
        QTest::newRow("the path removed") << false << "DELETE FROM 报销审批路径设置" << "name" << int(PathUpdate::Gone) << "";
        // A category chosen anew must be stored (an ended one is offered, and taken).
        QTest::newRow("a category chosen that another deleted") << false << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '03'"
                                                              << "category" << int(PathUpdate::CategoryGone) << "A路径|100.00||0";
        QTest::newRow("an ended category chosen") << false << "" << "ended category" << saved << "A路径|100.00||1";
    }
    void pathSavedOverWhatWasRead() {
        QFETCH(bool, odbc);
        QFETCH(QString, other);
        QFETCH(QString, typed);
        TestDb db;
        CurrentUserNo = QStringLiteral("8001");
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:100", 1);
        db.Exec("UPDATE 报销审批路径设置 SET 起始日期 = '2023-03-01'");
        if (odbc) ConnectThroughOdbc(db);
        const Path read = *LoadPath(1);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        PathFields now{read.code, read.name, read.deptCategory, read.claimCategory, read.lower, read.upper,
                       read.headApproves, read.level, read.remark};
        if (typed == "name") now.name = QStringLiteral("新名");
        if (typed == "upper") now.upper = 80000;
        if (typed == "category") now.deptCategory = QStringLiteral("03");
        if (typed == "ended category") now.deptCategory = QStringLiteral("09");
        QTEST(int(UpdatePath(read, now)), "outcome");
        QString stored;
        if (const std::optional<Path> p = LoadPath(1)) {
            const bool today = db.Value("SELECT 起始日期 FROM 报销审批路径设置 WHERE ID = 1").toString().startsWith(
                QDate::currentDate().toString("yyyy-MM-dd"));
            stored = QStringList{p->name, AmountText(p->upper), p->remark, today ? "1" : "0"}.join('|');
        }
        QTEST(stored, "stored");
    }

    // A step saved over what another console changed since the window listed it, and the
    // number of a new step: proposed, it follows the live steps stored when the step is
    // (another may have added one meanwhile); typed, it is stored as typed. A department
    // picked (the new step's, or one an edit points the step to) that another ended or
    // deleted meanwhile stores nothing; the one a step keeps is not looked at.
    void stepSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");   // the other's statement
        QTest::addColumn<QString>("action");  // "add <number>", "edit number|position|department"
        QTest::addColumn<int>("outcome");     // StepResult
        QTest::addColumn<QString>("stored");  // number:level:position of the step saved
        const int saved = int(StepResult::Saved);
        QTest::newRow("proposed number after a step another added")
            << "INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (1, 3, '01', 'P1')" << "add 0" << saved
            << "4::P2";
        QTest::newRow("typed number as typed") << "INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (1, 3, '01', 'P1')"
                                               << "add 2" << saved << "2::P2";
        QTest::newRow("path ended meanwhile") << "UPDATE 报销审批路径设置 SET 终止日期 = '2024-01-01'" << "add 0"
                                              << int(StepResult::PathGone) << "";
        QTest::newRow("another's level stays, the position typed is written")
            << "UPDATE 报销审批路径 SET 层次 = '复核' WHERE ID = 2" << "edit position" << saved << "2:复核:P3";
        QTest::newRow("a number typed over another's") << "UPDATE 报销审批路径 SET 审批环节序号 = 5 WHERE ID = 2" << "edit number"
                                                       << int(StepResult::ChangedMeanwhile) << "5::P2";
        QTest::newRow("the step ended meanwhile") << "UPDATE 报销审批路径 SET 终止日期 = '2024-01-01' WHERE ID = 2"
                                                  << "edit position" << int(StepResult::NotFound) << "2::P2";
        const QString end0101 = "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '0101'";
        QTest::newRow("new step under a department ended meanwhile") << end0101 << "add 0" << int(StepResult::DepartmentGone) << "";
        QTest::newRow("new step under a department deleted meanwhile")
            << "DELETE FROM 职能部门new WHERE 职能部门编号 = '0101'" << "add 2" << int(StepResult::DepartmentGone) << "";
        QTest::newRow("step pointed to a department deleted meanwhile")
            << "DELETE FROM 职能部门new WHERE 职能部门编号 = '01'" << "edit department" << int(StepResult::DepartmentGone) << "2::P2";
        QTest::newRow("step pointed to a department ended meanwhile")
            << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = '01'" << "edit department"
            << int(StepResult::DepartmentGone) << "2::P2";
        QTest::newRow("step pointed to a live department") << "UPDATE 报销审批路径 SET 层次 = '复核' WHERE ID = 2"
                                                           << "edit department" << saved << "2:复核:P1";
        QTest::newRow("a step keeping its ended department") << end0101 << "edit position" << saved << "2::P3";
        QTest::newRow("new step under a position ended meanwhile")
            << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P2'" << "add 2" << int(StepResult::PositionGone) << "";
        QTest::newRow("step pointed to a position deleted meanwhile")
            << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P3'" << "edit position" << int(StepResult::PositionGone) << "2::P2";
        QTest::newRow("a step keeping its ended position, its number typed")
            << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P2'" << "edit number" << saved << "3::P2";
    }
    void stepSavedOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, action);
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:1", 1);
        AddExpenseSteps(db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:7x:0101:P2"});
        const Step read = LoadSteps(1).value(1);
        OtherAdmin(db).Exec(other);
        qint64 id = 2;
        if (action.startsWith("add")) {
            const StepSave s = AddStep(1, {action.mid(4).toInt(), "", "0101", "P2"});
            QTEST(int(s.result), "outcome");
            id = s.id;
            if (s.result == StepResult::Saved) QCOMPARE(s.number, db.Value("SELECT 审批环节序号 FROM 报销审批路径 WHERE ID = ?", {id}).toInt());
        } else {
            StepFields now{read.number, read.level, read.department, read.position};
            if (action.endsWith("number")) {
                now.number = 3;
            } else if (action.endsWith("department")) {
                now.department = QStringLiteral("01");
                now.position = QStringLiteral("P1");
            } else {
                now.position = QStringLiteral("P3");
            }
            QTEST(int(UpdateStep(read, now)), "outcome");
        }
        const QSqlRecord r = db.Rows("SELECT 审批环节序号, 层次, 岗位代号 FROM 报销审批路径 WHERE ID = ?", {id}).value(0);
        const QString stored =
            r.isEmpty() ? QString() : QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()}.join(':');
        QTEST(stored, "stored");
    }

    // Swapping needs two live steps of one path; anything else writes nothing.
    void swapNeedsTwoLiveStepsOfOnePath_data() {
        QTest::addColumn<qint64>("other");
        QTest::addColumn<bool>("swapped");
        QTest::newRow("neighbour") << qint64(2) << true;
        QTest::newRow("ended step") << qint64(3) << false;
        QTest::newRow("other path") << qint64(10) << false;
        QTest::newRow("gone") << qint64(99) << false;
        QTest::newRow("itself") << qint64(1) << false;
    }
    void swapNeedsTwoLiveStepsOfOnePath() {
        QFETCH(qint64, other);
        QFETCH(bool, swapped);
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:1", 1);
        AddExpensePath(db, "B:02:办公费:0:1", 2);
        AddExpenseSteps(db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3x:0101:P2"});
        AddExpenseSteps(db, 2, {"10:1:01:P1"});
        QCOMPARE(SwapSteps(1, other, false), swapped ? StepResult::Saved : StepResult::NotFound);
        QCOMPARE(StoredStepNumbers(db, 1),
                 swapped ? QStringList({"1=2", "2=1", "3=3"}) : QStringList({"1=1", "2=2", "3=3"}));
        QCOMPARE(StoredStepNumbers(db, 2), QStringList({"10=1"}));
    }

    // The window lists steps 1 2 3 (IDs, numbered 1 2 3); another console changes the path's
    // steps before the user's move. The step moves only past the one the list shows next
    // to it, as stored now; otherwise nothing is written.
    void moveOverWhatIsStored_data() {
        QTest::addColumn<QString>("otherDoes");
        QTest::addColumn<qint64>("moved");
        QTest::addColumn<qint64>("past");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("after");
        const int ok = int(StepResult::Saved), meanwhile = int(StepResult::ChangedMeanwhile), gone = int(StepResult::NotFound);
        const QString swap23 = "UPDATE 报销审批路径 SET 审批环节序号 = 5 - 审批环节序号 WHERE ID IN (2, 3)";
        QTest::newRow("the other moved the neighbour away")
            << swap23 << qint64(1) << qint64(2) << false << meanwhile << QStringList{"1=1", "2=3", "3=2"};
        QTest::newRow("the other moved the neighbour past it")
            << swap23 << qint64(3) << qint64(2) << true << meanwhile << QStringList{"1=1", "2=3", "3=2"};
        QTest::newRow("a step put between them")
            << "UPDATE 报销审批路径 SET 审批环节序号 = 审批环节序号 + 1 WHERE ID IN (2, 3); INSERT INTO 报销审批路径"
               " (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (4, 1, 2, '01', 'P3')"
            << qint64(1) << qint64(2) << false << meanwhile << QStringList{"1=1", "2=3", "3=4", "4=2"};
        QTest::newRow("a step added at the end")
            << "INSERT INTO 报销审批路径 (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (4, 1, 4, '01', 'P3')" << qint64(1)
            << qint64(2) << false << ok << QStringList{"1=2", "2=1", "3=3", "4=4"};
        QTest::newRow("numbers typed anew, the order kept: numbered by places")
            << "UPDATE 报销审批路径 SET 审批环节序号 = 审批环节序号 * 10" << qint64(2) << qint64(1) << true << ok
            << QStringList{"1=2", "2=1", "3=3"};
        // Two live steps of one number (a typed number is the user's): the move moves.
        const QString two2 = "UPDATE 报销审批路径 SET 审批环节序号 = 2 WHERE ID = 3";
        QTest::newRow("up between two steps numbered 2")
            << two2 << qint64(3) << qint64(2) << true << ok << QStringList{"1=1", "2=3", "3=2"};
        QTest::newRow("down between two steps numbered 2")
            << two2 << qint64(2) << qint64(3) << false << ok << QStringList{"1=1", "2=3", "3=2"};
        QTest::newRow("up past the first of two steps numbered 1")
            << "UPDATE 报销审批路径 SET 审批环节序号 = 1 WHERE ID = 2" << qint64(2) << qint64(1) << true << ok
            << QStringList{"1=2", "2=1", "3=3"};
        QTest::newRow("another step ended") << "UPDATE 报销审批路径 SET 终止日期 = '2024-05-01' WHERE ID = 3" << qint64(1)
                                            << qint64(2) << false << ok << QStringList{"1=2", "2=1", "3=3"};
        QTest::newRow("the neighbour ended") << "UPDATE 报销审批路径 SET 终止日期 = '2024-05-01' WHERE ID = 2" << qint64(1)
                                             << qint64(2) << false << gone << QStringList{"1=1", "2=2", "3=3"};
    }
    void moveOverWhatIsStored() {
        QFETCH(QString, otherDoes);
        QFETCH(qint64, moved);
        QFETCH(qint64, past);
        QFETCH(bool, up);
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:1", 1);
        AddExpenseSteps(db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3:0101:P3"});
        OtherAdmin other(db);
        other.Script(otherDoes);
        QTEST(int(SwapSteps(moved, past, up)), "result");
        QTEST(StoredStepNumbers(db, 1), "after");
    }

    // A delete lowers the later numbers of its path, ended steps too, and no other path's.
    void deleteRenumbersItsPath() {
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:1", 1);
        AddExpensePath(db, "B:02:办公费:0:1", 2);
        AddExpenseSteps(db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3:0101:P3", "4:5x:0101:P2"});
        AddExpenseSteps(db, 2, {"10:3:01:P1"});
        const Step read = LoadSteps(1).value(1);
        QCOMPARE(read.id, qint64(2));
        QCOMPARE(DeleteStep(1, read), StepResult::Saved);
        QCOMPARE(StoredStepNumbers(db, 1), (QStringList{"1=1", "3=2", "4=4"}));
        QCOMPARE(StoredStepNumbers(db, 2), QStringList({"10=3"}));
        QCOMPARE(DeleteStep(1, read), StepResult::NotFound);
    }

    // A delete acts on the step as the window listed it (ID 2, step 2 of path A): another's
    // change of it meanwhile refuses it, nothing deleted nor renumbered; one another removed,
    // or removed and stored again as a new row, is gone.
    void stepDeletedAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("after");
        const int changed = int(StepResult::ChangedMeanwhile);
        const QStringList untouched{"1=1", "2=2", "3=3"};
        QTest::newRow("as read") << "" << int(StepResult::Saved) << QStringList{"1=1", "3=2"};
        QTest::newRow("level given meanwhile") << "UPDATE 报销审批路径 SET 层次 = '复核' WHERE ID = 2" << changed << untouched;
        QTest::newRow("position changed meanwhile") << "UPDATE 报销审批路径 SET 岗位代号 = 'P3' WHERE ID = 2" << changed << untouched;
        QTest::newRow("renumbered meanwhile") << "UPDATE 报销审批路径 SET 审批环节序号 = 4 WHERE ID = 2" << changed
                                              << QStringList{"1=1", "2=4", "3=3"};
        QTest::newRow("ended meanwhile") << "UPDATE 报销审批路径 SET 终止日期 = '2024-01-01' WHERE ID = 2" << changed << untouched;
        QTest::newRow("removed meanwhile") << "DELETE FROM 报销审批路径 WHERE ID = 2" << int(StepResult::NotFound)
                                           << QStringList{"1=1", "3=3"};
        QTest::newRow("removed and stored again") << "DELETE FROM 报销审批路径 WHERE ID = 2; INSERT INTO 报销审批路径"
                                                     " (ID, 报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (9, 1, 2, '0101', 'P2')"
                                                  << int(StepResult::NotFound) << QStringList{"1=1", "3=3", "9=2"};
    }
    void stepDeletedAsRead() {
        QFETCH(QString, other);
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:1", 1);
        AddExpenseSteps(db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3:0101:P3"});
        const Step read = LoadSteps(1).value(1);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QTEST(int(DeleteStep(1, read)), "result");
        QTEST(StoredStepNumbers(db, 1), "after");
    }

    // A path is deleted only as the window read it: another's change of any of its columns
    // (its remark stored again with CR LF is no change), its end, or a live step another
    // gave it refuses the delete; a path another removed is gone.
    void pathDeletedAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        const int changed = int(DeleteResult::ChangedMeanwhile);
        QTest::newRow("as read") << "" << int(DeleteResult::Deleted);
        QTest::newRow("remark stored with CR LF") << "UPDATE 报销审批路径设置 SET 备注 = '一行' || char(13) || char(10) || '二行'"
                                                  << int(DeleteResult::Deleted);
        QTest::newRow("amount stored as a text") << "UPDATE 报销审批路径设置 SET 金额上限 = '100.0'" << int(DeleteResult::Deleted);
        QTest::newRow("renamed meanwhile") << "UPDATE 报销审批路径设置 SET 审批路径名称 = '改名'" << changed;
        QTest::newRow("upper amount changed meanwhile") << "UPDATE 报销审批路径设置 SET 金额上限 = 500" << changed;
        QTest::newRow("head approves meanwhile") << "UPDATE 报销审批路径设置 SET 本部门主管审批 = 1" << changed;
        QTest::newRow("ended meanwhile") << "UPDATE 报销审批路径设置 SET 终止日期 = '2024-01-01'" << changed;
        QTest::newRow("a step given meanwhile")
            << "INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号) VALUES (1, 1, '01', 'P1')"
            << int(DeleteResult::HasSteps);
        QTest::newRow("removed meanwhile") << "DELETE FROM 报销审批路径设置" << int(DeleteResult::NotFound);
    }
    void pathDeletedAsRead() {
        QFETCH(QString, other);
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:100", 1);
        db.Exec("UPDATE 报销审批路径设置 SET 备注 = ?", {QStringLiteral("一行\n二行")});
        const Path read = *LoadPath(1);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const int stored = db.Count("报销审批路径设置");
        QFETCH(int, result);
        QCOMPARE(int(DeletePath(read)), result);
        QCOMPARE(db.Count("报销审批路径设置"), result == int(DeleteResult::Deleted) ? 0 : stored);
    }

    // When the second write of a move or a delete fails, the first is undone.
    void failedWriteLeavesNumbers_data() {
        QTest::addColumn<bool>("move");
        QTest::newRow("move") << true;
        QTest::newRow("delete") << false;
    }
    void failedWriteLeavesNumbers() {
        QFETCH(bool, move);
        TestDb db;
        LoadExpenseSetting(db);
        AddExpensePath(db, "A:02:办公费:0:1", 1);
        AddExpenseSteps(db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3:0101:P3"});
        db.Exec("CREATE TRIGGER 锁定 BEFORE UPDATE ON 报销审批路径 WHEN OLD.ID = 2 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        bool failed = false;
        try {
            if (move) SwapSteps(1, 2, false);
            else DeleteStep(1, LoadSteps(1).value(0));
        } catch (const DbError&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(StoredStepNumbers(db, 1), (QStringList{"1=1", "2=2", "3=3"}));
    }
};

QTEST_MAIN(TestExpensePathData)
#include "tst_expensepathdata.moc"
