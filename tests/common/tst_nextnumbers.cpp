// Step and order numbers given to new rows: the highest stored number + 1, worked out in
// 64 bits. The columns are INT: past 2147483647 the new row is refused with a message
// that says why, never stored with a number that wrapped round to a negative one.
#include "TestSupport.h"

#include "approval/BonusFlowData.h"
#include "approval/ExpensePathData.h"
#include "budget/BudgetAdjustData.h"
#include "budget/BudgetRouteData.h"
#include "common/NextCode.h"
#include "db/DbError.h"
#include "documents/UrgencyData.h"

#include <functional>
#include <limits>

namespace {
// kIntMax is kept as qint64 so that kIntMax - 1, and a stored highest of 2147483647, pass through
// the 64-bit column values without overflow.
constexpr qint64 kIntMax = std::numeric_limits<int>::max();

// Where a data file numbers rows: the rows it needs first, how a row numbered ? is
// stored, the numbered table, and the next number as the screen asks for it (adding a
// row where the screen adds one).
struct Numbering {
    const char* name;
    const char* setup;
    const char* store;
    const char* table;
    // Runs the data file's own call against the database prepared for the row and returns the
    // number it gave; a refusal comes back as a thrown DbError.
    std::function<int()> next;
};
// The list is a function-local static built on the first call, so index i from
// afterTheHighest_data names the same entry when afterTheHighest looks it up.
const QList<Numbering>& Numberings() {
    static const QList<Numbering> list = {
        {"bonus flow steps",
         "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总公司');\n"
         "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '总经理', '01');\n"
         "INSERT INTO 奖金类审批流程设置 (编号) VALUES ('JL-1');\n",
         "INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-1', ?, '01', 'P1')", "奖金类审批流程详细",
         [] { return BonusFlowData::AddStep(QStringLiteral("JL-1"), QStringLiteral("01"), QStringLiteral("P1")).number; }},
        {"expense path steps", "", "INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号) VALUES (1, ?)", "报销审批路径",
         [] { return ExpensePathData::NextStepNumber(1); }},
        {"budget route steps", "INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T1', '体系');\n",
         "INSERT INTO 预算审核路径设置 (体系ID, 环节序号) VALUES (1, ?)", "预算审核路径设置",
         [] { return BudgetRouteData::AppendStep(1, QStringLiteral("01"), QStringLiteral("P1"), QString()).number; }},
        {"budget adjustment steps",
         "INSERT INTO 预算调整审批路径设置 (审批路径编号, 审批路径名称, 体系编号) VALUES ('A', '调整', 'T1');\n"
         "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('01', '总部');\n"
         "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '总经理', '01');\n",
         "INSERT INTO 预算调整审批路径 (审批路径编号, 审批序号) VALUES ('A', ?)", "预算调整审批路径",
         [] { return BudgetAdjustData::AddStep(QStringLiteral("A"), QStringLiteral("01"), QStringLiteral("P1")).number; }},
        {"urgency level order", "", "INSERT INTO XZ紧急程度 (紧急程度, 序) VALUES ('特急', ?)", "XZ紧急程度",
         [] {
             // The order is read back from level after AddLevel, so the test expects AddLevel to
             // fill in the number on the object it was given.
             UrgencyData::Level level;
             level.name = QStringLiteral("平急");
             UrgencyData::AddLevel(level);
             return level.order;
         }},
    };
    return list;
}
}

class TestNextNumbers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Two rows for each numbering: a highest of 2147483646 must give 2147483647, and a highest of
    // 2147483647 must be refused. Five numberings make ten rows.
    void afterTheHighest_data() {
        QTest::addColumn<int>("numbering");
        QTest::addColumn<qint64>("highest");
        QTest::addColumn<int>("next");  // 0: refused
        for (int i = 0; i < Numberings().size(); ++i) {
            const char* name = Numberings()[i].name;
            QTest::addRow("%s: below the largest", name) << i << kIntMax - 1 << int(kIntMax);
            QTest::addRow("%s: at the largest", name) << i << kIntMax << 0;
        }
    }
    void afterTheHighest() {
        QFETCH(int, numbering);
        QFETCH(qint64, highest);
        QFETCH(int, next);
        const Numbering& n = Numberings()[numbering];
        // Each row gets its own TestDb. The setup rows go in first so that the numbered row's
        // references exist, then one row carrying the given highest number is stored.
        TestDb db;
        db.Script(QString::fromUtf8(n.setup));
        db.Exec(QString::fromUtf8(n.store), {highest});
        QString refusal;
        int got = 0;
        // When the call refuses, got stays 0 and refusal holds the message text.
        try {
            got = n.next();
        } catch (const DbError& e) {
            refusal = e.description;
        }
        if (next == 0) {
            // The message names the INT limit. A count of 1 means only the seeded row is there, so
            // a refused call left no row behind.
            QVERIFY2(refusal.contains(QStringLiteral("已达到最大值2147483647，不能再增加")), qPrintable(refusal));
            QCOMPARE(db.Count(QString::fromUtf8(n.table)), 1);  // nothing was added
        } else {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            QCOMPARE(got, next);
        }
    }

    // NextNumber is fed the kinds of value a MAX query can return. No value, null, or text that is
    // not a number gives 1. Numeric text is read as a number. Anything at or past the INT maximum
    // is refused, and so are NaN and the infinities, whether they come as numbers or as text.
    void nextNumber_data() {
        QTest::addColumn<QVariant>("max");
        QTest::addColumn<int>("next");  // 0: refused
        QTest::newRow("nothing stored") << QVariant() << 1;
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Int)) << 1;
        QTest::newRow("number") << QVariant(41) << 42;
        QTest::newRow("64-bit number") << QVariant(qlonglong(7)) << 8;
        // A negative highest is still raised by one (-5 gives -4); the result is not clamped to 1.
        QTest::newRow("negative") << QVariant(-5) << -4;
        QTest::newRow("decimal text") << QVariant(QStringLiteral("12")) << 13;
        QTest::newRow("no number") << QVariant(QStringLiteral("x")) << 1;
        QTest::newRow("largest") << QVariant(qlonglong(kIntMax)) << 0;
        QTest::newRow("past 32 bits") << QVariant(qlonglong(1) << 40) << 0;
        QTest::newRow("real past 32 bits") << QVariant(1e300) << 0;
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0;
        QTest::newRow("NaN as text") << QVariant(QStringLiteral("nan")) << 0;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << 0;
        QTest::newRow("minus infinity as text") << QVariant(QStringLiteral("-inf")) << 0;
    }
    void nextNumber() {
        QFETCH(QVariant, max);
        QFETCH(int, next);
        // Here 0 stands for a refusal. No row uses a highest of -1, whose real next number would
        // also be 0.
        if (next == 0) {
            QVERIFY_THROWS_EXCEPTION(DbError, NextCode::NextNumber(max, QStringLiteral("序号")));
            return;
        }
        QCOMPARE(NextCode::NextNumber(max, QStringLiteral("序号")), next);
    }
};

QTEST_MAIN(TestNextNumbers)
#include "tst_nextnumbers.moc"
