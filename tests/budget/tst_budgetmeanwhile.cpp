// Formulas and the profit formula of a budget system saved while another
// administrator writes the same system: what the other stored is kept, a save that would
// undo it or name other items than the user picked is refused, nothing else is.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "budget/BudgetFormulaData.h"
#include "budget/BudgetItemData.h"
#include "budget/cmdlYSTX.h"
#include "common/Errors.h"
#include "common/MsgBox.h"

using namespace BudgetItemData;

namespace {
// System S with the items X, A, B, C, D in this order (序 1 to 5), where D = A + B and
// C = B * 2; the profit formula is A − C, its total item C.
struct Fixture {
    qint64 s = 0;
    QHash<QString, qint64> id;
    explicit Fixture(const TestDb& db) {
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 利润计算公式, 利润计算对应科目) VALUES ('S', '甲', 'R2E-R4E', 'C')");
        s = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'S'").toLongLong();
        const QStringList codes{"X", "A", "B", "C", "D"};
        for (int i = 0; i < codes.size(); ++i) {
            db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (?, ?, ?, ?)",
                    {s, i + 1, codes[i], codes[i] + QStringLiteral("项")});
            id[codes[i]] = db.Value("SELECT MAX(ID) FROM 预算体系明细表").toLongLong();
        }
        for (const auto& [item, text] : {std::pair{"D", "R2E+R3E"}, {"C", "R3E*2"}})
            db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, ?)", {id[item], QString::fromUtf8(text)});
    }
    QList<qint64> Keys(const QStringList& codes) const {
        QList<qint64> keys;
        for (const QString& c : codes) keys << id.value(c);
        return keys;
    }
};
QString FormulaOf(const TestDb& db, qint64 item) {
    return db.Value("SELECT 公式 FROM 公式表 WHERE 体系明细ID = ?", {item}).toString();
}
QString Profit(const TestDb& db, qint64 system) {
    return db.Value("SELECT 利润计算公式 FROM 预算体系索引 WHERE ID = ?", {system}).toString();
}
// Another administrator's move of A and B (places 2 and 3), with the formulas renumbered
// as the console's own move renumbers them.
const char* const kSwapAB =
    "UPDATE 预算体系明细表 SET 序 = 5 - 序 WHERE 明细科目代号 IN ('A', 'B');"
    "UPDATE 公式表 SET 公式 = 'R3E+R2E' WHERE 公式 = 'R2E+R3E';"
    "UPDATE 公式表 SET 公式 = 'R2E*2' WHERE 公式 = 'R3E*2';"
    "UPDATE 预算体系索引 SET 利润计算公式 = 'R3E-R4E'";
}

class TestBudgetMeanwhile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }

    // "保存公式" on D (read "R2E+R3E", the list read X A B C D) after another's change.
    void formulaSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");  // statements, ";" between
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("orderChanged");
        QTest::addColumn<QString>("stored");  // D's formula after
        QTest::newRow("nothing meanwhile: saved") << "" << "R1E*3" << int(SaveResult::Saved) << false << "R1E*3";
        QTest::newRow("another changed D's formula: refused, theirs stays")
            << "UPDATE 公式表 SET 公式 = 'R5E' WHERE 公式 = 'R2E+R3E'" << "R1E*3" << int(SaveResult::ChangedMeanwhile) << false
            << "R5E";
        QTest::newRow("another gave D the same formula: saved")
            << "UPDATE 公式表 SET 公式 = 'R1E*3' WHERE 公式 = 'R2E+R3E'" << "R1E*3" << int(SaveResult::Saved) << false << "R1E*3";
        QTest::newRow("D left as read, another changed it: refused, theirs stays")
            << "UPDATE 公式表 SET 公式 = 'R5E' WHERE 公式 = 'R2E+R3E'" << "R2E+R3E" << int(SaveResult::ChangedMeanwhile)
            << false << "R5E";
        QTest::newRow("another swapped A and B, the formula names X and C: saved")
            << kSwapAB << "R1E+R4E" << int(SaveResult::Saved) << true << "R1E+R4E";
        QTest::newRow("another swapped A and B, the formula names A: refused, theirs renumbered stays")
            << kSwapAB << "R2E*3" << int(SaveResult::ChangedMeanwhile) << true << "R3E+R2E";
        QTest::newRow("another ended X, the formula names D's place 5: refused")
            << "UPDATE 预算体系明细表 SET 终止日期 = '2024-01-01 10:00:00' WHERE 明细科目代号 = 'X';"
               "UPDATE 公式表 SET 公式 = 'R1E+R2E' WHERE 公式 = 'R2E+R3E'"
            << "R5E" << int(SaveResult::ChangedMeanwhile) << true << "R1E+R2E";
    }
    void formulaSavedOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(bool, orderChanged);
        QFETCH(QString, stored);
        TestDb db;
        Fixture fx(db);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        cmdlYSTX data;
        const std::optional<FormulaSave> saved =
            data.InsertFormula(fx.id["D"], "R2E+R3E", typed, fx.Keys({"X", "A", "B", "C", "D"}));
        QVERIFY(saved);
        QCOMPARE(int(saved->result), result);
        QCOMPARE(saved->orderChanged, orderChanged);
        QCOMPARE(FormulaOf(db, fx.id["D"]), stored);
        QCOMPARE(db.Count("公式表", "体系明细ID = ?", {fx.id["D"]}), 1);
        QCOMPARE(DialogHooks::Messages(),
                 result == int(SaveResult::ChangedMeanwhile) ? QStringList{ChangedMeanwhileText()} : QStringList());
    }

    // "解析计算公式" on C (the profit formula read "R2E-R4E", the list read X A B C D): the
    // expansion of C's formula as stored is stored, over the profit formula read.
    void profitFormulaSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("profit");  // stored after
        QTest::newRow("nothing meanwhile: C's expansion stored")
            << "" << int(BudgetFormulaData::SaveResult::Saved) << "R3E*2";
        QTest::newRow("another stored another profit formula: refused, theirs stays")
            << "UPDATE 预算体系索引 SET 利润计算公式 = 'R5E', 利润计算对应科目 = 'D'"
            << int(BudgetFormulaData::SaveResult::ChangedMeanwhile) << "R5E";
        QTest::newRow("another swapped A and B: saved, over the places as stored")
            << kSwapAB << int(BudgetFormulaData::SaveResult::Saved) << "R2E*2";
        QTest::newRow("another changed C's formula: its expansion as stored is stored")
            << "UPDATE 公式表 SET 公式 = 'R1E*2' WHERE 公式 = 'R3E*2'" << int(BudgetFormulaData::SaveResult::Saved)
            << "R1E*2";
        QTest::newRow("another ended C: refused, nothing written")
            << "UPDATE 预算体系明细表 SET 终止日期 = '2024-01-01 10:00:00' WHERE 明细科目代号 = 'C'"
            << int(BudgetFormulaData::SaveResult::ItemGone) << "R2E-R4E";
    }
    void profitFormulaSavedOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QString, profit);
        TestDb db;
        Fixture fx(db);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        const BudgetFormulaData::ProfitSave saved =
            BudgetFormulaData::SaveProfitFormula(fx.s, fx.id["C"], "C", "R2E-R4E", fx.Keys({"X", "A", "B", "C", "D"}));
        QCOMPARE(int(saved.result), result);
        QCOMPARE(Profit(db, fx.s), profit);
        if (saved.result == BudgetFormulaData::SaveResult::Saved) QCOMPARE(saved.expansion.text, profit);
    }
};

QTEST_MAIN(TestBudgetMeanwhile)
#include "tst_budgetmeanwhile.moc"
