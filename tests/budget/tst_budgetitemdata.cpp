// Detail items without the screen: the references of a formula and their
// renumbering, the places that follow an order, an insertion, a delete and a stop
// (formulas, profit formula, refusals), what a failed write leaves, 64-bit keys, the
// formula store, formulas and the profit formula saved over another's writes, and the
// plan-step swap.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "budget/BudgetFormula.h"
#include "budget/BudgetFormulaData.h"
#include "budget/BudgetItemData.h"
#include "budget/BudgetStepData.h"
#include "budget/cmdlYSTX.h"
#include "common/Errors.h"
#include "common/MsgBox.h"
#include "db/Sql.h"

using namespace BudgetItemData;

namespace {
// System S with the items X, A, B, C, D in this order (序 1 to 5), where D = A + B,
// C = B * 2 and the profit formula is A − C; system T with one item whose formula
// names place 2 of T.
struct Fixture {
    qint64 s = 0, t = 0;
    QHash<QString, qint64> id;
    explicit Fixture(const TestDb& db) {
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称, 利润计算公式) VALUES ('S', '甲', 'R2E-R4E')");
        db.Exec("INSERT INTO 预算体系索引 (体系编号, 体系名称) VALUES ('T', '乙')");
        s = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'S'").toLongLong();
        t = db.Value("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'T'").toLongLong();
        const QStringList codes{"X", "A", "B", "C", "D"};
        for (int i = 0; i < codes.size(); ++i) {
            db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称) VALUES (?, ?, ?, ?)",
                    {s, i + 1, codes[i], codes[i] + QStringLiteral("项")});
            id[codes[i]] = db.Value("SELECT MAX(ID) FROM 预算体系明细表").toLongLong();
        }
        db.Exec("INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号) VALUES (?, 1, 'Y')", {t});
        // The subjects the items are and may be given (a new item N, a code Z ).
        for (const char* subject : {"X", "A", "B", "C", "D", "Y", "N", "Z "})
            db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, '科目')", {QString::fromUtf8(subject)});
        id["Y"] = db.Value("SELECT MAX(ID) FROM 预算体系明细表").toLongLong();
        for (const auto& [item, text] : {std::pair{"D", "R2E+R3E"}, {"C", "R3E*2"}, {"Y", "R2E"}})
            db.Exec("INSERT INTO 公式表 (体系明细ID, 公式) VALUES (?, ?)", {id[item], QString::fromUtf8(text)});
    }
};

QString FormulaOf(const TestDb& db, qint64 item) {
    return db.Value("SELECT 公式 FROM 公式表 WHERE 体系明细ID = ?", {item}).toString();
}
QString Profit(const TestDb& db, qint64 system) {
    return db.Value("SELECT 利润计算公式 FROM 预算体系索引 WHERE ID = ?", {system}).toString();
}
// The codes of the system's active items in stored order.
QStringList Listed(qint64 system) {
    QStringList codes;
    for (const Item& it : LoadActiveItems(system)) codes << it.fields.code;
    return codes;
}
QList<qint64> Keys(const Fixture& fx, const QStringList& codes) {
    QList<qint64> keys;
    for (const QString& c : codes) keys << (c == "0" ? 0 : fx.id.value(c));
    return keys;
}
// The order of S as the fixture stores it: what a window read.
QList<qint64> AsRead(const Fixture& fx) { return Keys(fx, {"X", "A", "B", "C", "D"}); }
// Another administrator's move of A and B (places 2 and 3), with the formulas renumbered
// as the console's own move renumbers them.
const char* const kSwapAB =
    "UPDATE 预算体系明细表 SET 序 = 5 - 序 WHERE 明细科目代号 IN ('A', 'B');"
    "UPDATE 公式表 SET 公式 = 'R3E+R2E' WHERE 公式 = 'R2E+R3E';"
    "UPDATE 公式表 SET 公式 = 'R2E*2' WHERE 公式 = 'R3E*2';"
    "UPDATE 预算体系索引 SET 利润计算公式 = 'R3E-R4E' WHERE 体系编号 = 'S'";
ItemInput Input(const QString& code) {
    ItemInput in;
    in.code = code;
    in.name = code + QStringLiteral("项");
    in.start = QStringLiteral("2024-01-01");
    return in;
}
}

namespace {
// System 1 with the departments D1, D2, D3 and the positions P1 (D1), P2 (D2) its steps name.
void StepParents(const TestDb& db) {
    db.Exec("INSERT INTO 预算体系索引 (ID, 体系编号, 体系名称) VALUES (1, 'SS', '步骤')");
    db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '甲'), ('D2', '乙'), ('D3', '丙')");
    db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '岗一', 'D1'), ('P2', '岗二', 'D2')");
}
}

class TestBudgetItemData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }

    void renumber_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("moves");  // "old>new" pairs
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QList<int>>("places");
        QTest::newRow("swap at once, not in turn") << "R1E+R2E" << "1>2 2>1" << "R2E+R1E" << QList<int>{1, 2};
        QTest::newRow("repeated reference") << "(R3E-R1E)/R3E" << "3>1 1>3" << "(R1E-R3E)/R1E" << QList<int>{3, 1, 3};
        QTest::newRow("two digits") << "R10E*2+R9E" << "10>9 9>10" << "R9E*2+R10E" << QList<int>{10, 9};
        QTest::newRow("unmoved places stay") << "R1E+R5E" << "5>4" << "R1E+R4E" << QList<int>{1, 5};
        QTest::newRow("R without E is no reference") << "R1+R2E" << "1>7 2>3" << "R1+R3E" << QList<int>{2};
        QTest::newRow("R without digits") << "RE+R2E" << "2>1" << "RE+R1E" << QList<int>{2};
        QTest::newRow("lower case") << "r1e+R1E" << "1>2" << "r1e+R2E" << QList<int>{1};
        QTest::newRow("leading zero") << "R01E" << "1>2" << "R2E" << QList<int>{1};
        QTest::newRow("numbers and operators") << "100*(1.5+R12E)" << "12>2" << "100*(1.5+R2E)" << QList<int>{12};
        QTest::newRow("empty") << "" << "1>2" << "" << QList<int>{};
    }
    void renumber() {
        QFETCH(QString, formula);
        QFETCH(QString, moves);
        QFETCH(QString, expected);
        QFETCH(QList<int>, places);
        QHash<int, int> map;
        for (const QString& m : moves.split(' ', Qt::SkipEmptyParts)) map.insert(m.section('>', 0, 0).toInt(), m.section('>', 1).toInt());
        QCOMPARE(BudgetFormula::Renumber(formula, map), expected);
        QList<int> found;
        for (const BudgetFormula::Reference& r : BudgetFormula::References(formula)) found << r.place;
        QCOMPARE(found, places);
    }

    // Every write that changes places rewrites the system's formulas and its profit
    // formula so that each reference names the same item; another system's formulas
    // and its items' 序 stay.
    void placesFollow_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("formulas");  // D, C, profit
        QTest::newRow("order A X B C D") << "order" << QStringList{"A", "X", "B", "C", "D"}
                                          << QStringList{"A", "X", "B", "C", "D"} << QStringList{"R1E+R3E", "R3E*2", "R1E-R4E"};
        QTest::newRow("order reversed") << "order" << QStringList{"D", "C", "B", "A", "X"}
                                         << QStringList{"D", "C", "B", "A", "X"} << QStringList{"R4E+R3E", "R3E*2", "R4E-R2E"};
        QTest::newRow("order unchanged") << "order" << QStringList{"X", "A", "B", "C", "D"}
                                          << QStringList{"X", "A", "B", "C", "D"} << QStringList{"R2E+R3E", "R3E*2", "R2E-R4E"};
        // Items the user's order lacks keep their stored places: a list of C alone moves nothing.
        QTest::newRow("order misses items") << "order" << QStringList{"C", "999999"}
                                             << QStringList{"X", "A", "B", "C", "D"} << QStringList{"R2E+R3E", "R3E*2", "R2E-R4E"};
        QTest::newRow("insert first") << "insert" << QStringList{"0", "X", "A", "B", "C", "D"}
                                       << QStringList{"N", "X", "A", "B", "C", "D"} << QStringList{"R3E+R4E", "R4E*2", "R3E-R5E"};
        QTest::newRow("insert third") << "insert" << QStringList{"X", "A", "0", "B", "C", "D"}
                                       << QStringList{"X", "A", "N", "B", "C", "D"} << QStringList{"R2E+R4E", "R4E*2", "R2E-R5E"};
        QTest::newRow("append") << "insert" << QStringList{"X", "A", "B", "C", "D"}
                                << QStringList{"X", "A", "B", "C", "D", "N"} << QStringList{"R2E+R3E", "R3E*2", "R2E-R4E"};
        QTest::newRow("append after unsaved move") << "insert" << QStringList{"X", "B", "A", "C", "D", "0"}
                                                   << QStringList{"X", "B", "A", "C", "D", "N"} << QStringList{"R3E+R2E", "R2E*2", "R3E-R4E"};
        QTest::newRow("delete X") << "delete" << QStringList{"X"} << QStringList{"A", "B", "C", "D"}
                                  << QStringList{"R1E+R2E", "R2E*2", "R1E-R3E"};
        QTest::newRow("stop X") << "stop" << QStringList{"X"} << QStringList{"A", "B", "C", "D"}
                                << QStringList{"R1E+R2E", "R2E*2", "R1E-R3E"};
        QTest::newRow("delete D, the last") << "delete" << QStringList{"D"} << QStringList{"X", "A", "B", "C"}
                                            << QStringList{"R2E+R3E", "R3E*2", "R2E-R4E"};
    }
    void placesFollow() {
        QFETCH(QString, action);
        QFETCH(QStringList, args);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, formulas);
        TestDb db;
        Fixture fx(db);
        if (action == "order") {
            const OrderSave saved = SaveOrder(fx.s, AsRead(fx), Keys(fx, args));
            QVERIFY(!saved.changedMeanwhile && !saved.listChanged);
        } else if (action == "insert") {
            const Inserted in = InsertItem(fx.s, Input("N"), AsRead(fx), Keys(fx, args));
            QVERIFY(!in.changedMeanwhile && !in.listChanged);
            QVERIFY(in.id > 0);
            QCOMPARE(db.Value("SELECT 体系ID FROM 预算体系明细表 WHERE ID = ?", {in.id}).toLongLong(), fx.s);
        } else {
            const Removal r = action == "delete" ? DeleteItem(fx.id[args[0]]) : StopItem(fx.id[args[0]]);
            QCOMPARE(r.result, RemoveResult::Done);
        }
        QCOMPARE(Listed(fx.s), listed);
        // 序 is 1…n for a stored order; a delete or stop leaves the others' 序.
        if (action != "delete" && action != "stop")
            for (int i = 0; i < listed.size(); ++i)
                QCOMPARE(db.Value("SELECT 序 FROM 预算体系明细表 WHERE 体系ID = ? AND 明细科目代号 = ?", {fx.s, listed[i]}).toInt(), i + 1);
        QCOMPARE((QStringList{FormulaOf(db, fx.id["D"]), FormulaOf(db, fx.id["C"]), Profit(db, fx.s)}), formulas);
        QCOMPARE(FormulaOf(db, fx.id["Y"]), QStringLiteral("R2E"));
        QCOMPARE(db.Value("SELECT 序 FROM 预算体系明细表 WHERE ID = ?", {fx.id["Y"]}).toInt(), 1);
    }

    // An item that a formula names is neither deleted nor ended; the refusal names
    // the referring items (and the profit formula) and nothing changes.
    void referencedItemsStay_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("referrers");
        QTest::newRow("delete B") << true << "B" << QStringList{"C C项", "D D项"};
        QTest::newRow("stop B") << false << "B" << QStringList{"C C项", "D D项"};
        QTest::newRow("delete A") << true << "A" << QStringList{"D D项", "利润计算公式"};
        QTest::newRow("stop C (profit)") << false << "C" << QStringList{"利润计算公式"};
    }
    void referencedItemsStay() {
        QFETCH(bool, deleting);
        QFETCH(QString, item);
        QFETCH(QStringList, referrers);
        TestDb db;
        Fixture fx(db);
        cmdlYSTX data;
        const auto places = deleting ? data.DeleteYSJHTX(fx.id[item]) : data.StopYSJHTX(fx.id[item]);
        QVERIFY(!places);
        QCOMPARE(DialogHooks::Messages(), QStringList{cmdlYSTX::ReferencedText(deleting, referrers)});
        QVERIFY(DialogHooks::Messages().first().contains(deleting ? "不能删除" : "不能终止"));
        QCOMPARE(Listed(fx.s), (QStringList{"X", "A", "B", "C", "D"}));
        QCOMPARE(db.Count("预算体系明细表", "终止日期 IS NOT NULL"), 0);
        QCOMPARE(FormulaOf(db, fx.id["D"]), QStringLiteral("R2E+R3E"));
    }

    // A delete or an end acts on the item as the window listed it: one another changed
    // meanwhile stays as the other left it (said once); a start date stored in another
    // form of the same day is the same item.
    void removalActsOnTheItemAsRead_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("refused");
        for (const bool deleting : {true, false}) {
            const char* what = deleting ? "delete" : "stop";
            QTest::addRow("%s, nothing changed", what) << deleting << "" << false;
            QTest::addRow("%s, renamed", what) << deleting << "UPDATE 预算体系明细表 SET 科目名称 = '改名' WHERE 明细科目代号 = 'X'" << true;
            QTest::addRow("%s, recoded", what) << deleting << "UPDATE 预算体系明细表 SET 明细科目代号 = 'X2' WHERE 明细科目代号 = 'X'" << true;
            QTest::addRow("%s, given a note", what) << deleting << "UPDATE 预算体系明细表 SET 备注 = '注' WHERE 明细科目代号 = 'X'" << true;
            QTest::addRow("%s, start date moved", what)
                << deleting << "UPDATE 预算体系明细表 SET 起始日期 = '2024-02-01' WHERE 明细科目代号 = 'X'" << true;
            QTest::addRow("%s, start date in another form", what)
                << deleting << "UPDATE 预算体系明细表 SET 起始日期 = '2024/1/1' WHERE 明细科目代号 = 'X'" << false;
        }
    }
    void removalActsOnTheItemAsRead() {
        QFETCH(bool, deleting);
        QFETCH(QString, other);
        QFETCH(bool, refused);
        TestDb db;
        Fixture fx(db);
        db.Exec("UPDATE 预算体系明细表 SET 起始日期 = '2024-01-01' WHERE 明细科目代号 = 'X'");
        ItemInput read = Input("X");
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const auto stored = [&db] {
            QStringList rows;
            for (const QSqlRecord& r : db.Rows("SELECT * FROM 预算体系明细表 ORDER BY ID")) {
                QStringList cells;
                for (int c = 0; c < r.count(); ++c) cells << r.value(c).toString();
                rows << cells.join('|');
            }
            return rows;
        };
        const QStringList before = stored();
        cmdlYSTX data;
        const auto places = deleting ? data.DeleteYSJHTX(fx.id["X"], &read) : data.StopYSJHTX(fx.id["X"], &read);
        if (refused) {
            QVERIFY(!places);
            QCOMPARE(DialogHooks::Messages(), QStringList{deleting ? QStringLiteral("该记录已被其他用户修改，本次删除没有执行。")
                                                                   : ChangedMeanwhileText()});
            QCOMPARE(stored(), before);
        } else {
            QVERIFY(places);
            QVERIFY(DialogHooks::Messages().isEmpty());
            QCOMPARE(Listed(fx.s), (QStringList{"A", "B", "C", "D"}));
        }
    }

    // A write that fails leaves every row as it was: the insert with its order, the
    // order with its formulas, the formula store with its delete.
    void failedWritesLeaveAll_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("insert refused") << "insert" << "BEFORE INSERT ON 预算体系明细表";
        QTest::newRow("insert: order refused") << "insert" << "BEFORE UPDATE ON 预算体系明细表";
        QTest::newRow("insert: formulas refused") << "insert" << "BEFORE UPDATE ON 公式表";
        QTest::newRow("order: formulas refused") << "order" << "BEFORE UPDATE ON 公式表";
        QTest::newRow("order: profit refused") << "order" << "BEFORE UPDATE ON 预算体系索引";
        QTest::newRow("delete: formulas refused") << "delete" << "BEFORE UPDATE ON 公式表";
        QTest::newRow("stop: profit refused") << "stop" << "BEFORE UPDATE ON 预算体系索引";
        QTest::newRow("formula: insert refused") << "formula" << "BEFORE INSERT ON 公式表";
    }
    void failedWritesLeaveAll() {
        QFETCH(QString, action);
        QFETCH(QString, trigger);
        TestDb db;
        Fixture fx(db);
        const auto snapshot = [&] {
            QStringList rows;
            for (const QSqlRecord& r : db.Rows("SELECT ID, 序, 终止日期 FROM 预算体系明细表 ORDER BY ID"))
                rows << QStringLiteral("%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
            for (const QSqlRecord& r : db.Rows("SELECT 体系明细ID, 公式 FROM 公式表 ORDER BY ID"))
                rows << r.value(0).toString() + "=" + r.value(1).toString();
            return rows << Profit(db, fx.s);
        };
        const QStringList before = snapshot();
        db.Exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger));
        const QList<qint64> reversed = Keys(fx, {"D", "C", "B", "A", "X"});
        bool threw = false;
        try {
            if (action == "insert") InsertItem(fx.s, Input("N"), AsRead(fx), Keys(fx, {"0", "X", "A", "B", "C", "D"}));
            else if (action == "order") SaveOrder(fx.s, AsRead(fx), reversed);
            else if (action == "delete") DeleteItem(fx.id["X"]);
            else if (action == "stop") StopItem(fx.id["X"]);
            else SaveFormula(fx.id["D"], "R2E+R3E", "R1E", Keys(fx, {"X", "A", "B", "C", "D"}));
        } catch (const DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(snapshot(), before);
    }

    // The order the user gives is stored over the order as stored now: another's move is
    // never undone unseen (nothing is written when both moved, to different orders, the
    // formulas included), an item another added keeps its place and one another ended
    // drops out.
    void anOrderOverAnother_data() {
        QTest::addColumn<QString>("action");      // "order" or "insert" (N where the 0 stands)
        QTest::addColumn<QString>("other");       // committed after the window read X A B C D
        QTest::addColumn<QStringList>("shown");   // the order the window shows
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("listChanged");
        QTest::addColumn<QStringList>("listed");  // stored after
        const QString swapBC = QStringLiteral("UPDATE 预算体系明细表 SET 序 = 7 - 序 WHERE 明细科目代号 IN ('B', 'C')");
        const QString addM = QStringLiteral("UPDATE 预算体系明细表 SET 序 = 序 + 1 WHERE 序 >= 3 AND 明细科目代号 <> 'Y';"
                                            "INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号) SELECT ID, 3, 'M' FROM 预算体系索引 WHERE 体系编号 = 'S'");
        const QString stopX = QStringLiteral("UPDATE 预算体系明细表 SET 终止日期 = '2024-01-01' WHERE 明细科目代号 = 'X'");
        const QStringList theirs{"X", "A", "C", "B", "D"};
        QTest::newRow("B and C swapped by another, A moved") << "order" << swapBC << QStringList{"A", "X", "B", "C", "D"}
                                                             << true << true << theirs;
        QTest::newRow("B and C swapped by another, the same move") << "order" << swapBC << theirs << false << true << theirs;
        QTest::newRow("B and C swapped by another, no move") << "order" << swapBC << QStringList{"X", "A", "B", "C", "D"}
                                                             << false << true << theirs;
        QTest::newRow("M added at place 3 by another, A moved") << "order" << addM << QStringList{"A", "X", "B", "C", "D"}
                                                                << false << true << QStringList{"A", "X", "M", "B", "C", "D"};
        QTest::newRow("M added by another, D moved up") << "order" << addM << QStringList{"X", "A", "B", "D", "C"}
                                                        << false << true << QStringList{"X", "A", "M", "B", "D", "C"};
        QTest::newRow("X ended by another, A moved down") << "order" << stopX << QStringList{"X", "B", "A", "C", "D"}
                                                          << false << true << QStringList{"B", "A", "C", "D"};
        QTest::newRow("insert after A over another's swap, A moved") << "insert" << swapBC << QStringList{"A", "X", "0", "B", "C", "D"}
                                                                     << true << true << theirs;
        QTest::newRow("insert after A over another's swap, no move") << "insert" << swapBC << QStringList{"X", "A", "0", "B", "C", "D"}
                                                                     << false << true << QStringList{"X", "A", "N", "C", "B", "D"};
        QTest::newRow("insert last beside another's M") << "insert" << addM << QStringList{"X", "A", "B", "C", "D", "0"}
                                                        << false << true << QStringList{"X", "A", "M", "B", "C", "D", "N"};
        QTest::newRow("insert first, X ended by another") << "insert" << stopX << QStringList{"0", "X", "A", "B", "C", "D"}
                                                          << false << true << QStringList{"N", "A", "B", "C", "D"};
    }
    void anOrderOverAnother() {
        QFETCH(QString, action);
        QFETCH(QString, other);
        QFETCH(QStringList, shown);
        QFETCH(bool, refused);
        QFETCH(bool, listChanged);
        QFETCH(QStringList, listed);
        TestDb db;
        Fixture fx(db);
        OtherAdmin(db).Script(other);
        const QStringList formulasBefore{FormulaOf(db, fx.id["D"]), FormulaOf(db, fx.id["C"]), Profit(db, fx.s)};
        const int items = db.Count("预算体系明细表");
        if (action == "order") {
            const OrderSave saved = SaveOrder(fx.s, AsRead(fx), Keys(fx, shown));
            QCOMPARE(saved.changedMeanwhile, refused);
            QCOMPARE(saved.listChanged, listChanged);
        } else {
            const Inserted in = InsertItem(fx.s, Input("N"), AsRead(fx), Keys(fx, shown));
            QCOMPARE(in.changedMeanwhile, refused);
            QCOMPARE(in.listChanged, listChanged);
            QCOMPARE(db.Count("预算体系明细表"), items + (refused ? 0 : 1));
        }
        QCOMPARE(Listed(fx.s), listed);
        if (refused) {
            QCOMPARE((QStringList{FormulaOf(db, fx.id["D"]), FormulaOf(db, fx.id["C"]), Profit(db, fx.s)}), formulasBefore);
            return;
        }
        for (int i = 0; i < listed.size(); ++i)
            QCOMPARE(db.Value("SELECT 序 FROM 预算体系明细表 WHERE 体系ID = ? AND 明细科目代号 = ? AND 终止日期 IS NULL",
                              {fx.s, listed[i]}).toInt(), i + 1);
    }

    void itemRecords() {
        TestDb db;
        Fixture fx(db);
        // Keys beyond 32 bits are read and written as they are.
        db.Exec("INSERT INTO 预算体系明细表 (ID, 体系ID, 序, 明细科目代号, 起始日期, 备注)"
                " VALUES (5000000000, ?, 6, 'Z', '2024-01-01', '旧')", {fx.s});
        const ItemInput read = LoadItems(fx.s, 5000000000LL).value(0).fields;
        ItemInput in = Input("Z ");
        in.hasFormula = true;
        in.start = "";
        in.note = "";
        QCOMPARE(UpdateItem(5000000000LL, read, in), SaveResult::Saved);
        const QList<Item> z = LoadItems(fx.s, 5000000000LL);
        QCOMPARE(z.size(), 1);
        // A blank after the code is no change as the window shows it: the code stays as stored.
        QCOMPARE(z[0].fields.code, QStringLiteral("Z"));
        QVERIFY(z[0].fields.hasFormula);
        QCOMPARE(db.Value("SELECT 起始日期 FROM 预算体系明细表 WHERE ID = 5000000000").toString(), QString());
        QVERIFY(!db.Value("SELECT 起始日期 FROM 预算体系明细表 WHERE ID = 5000000000").isNull());
        QVERIFY(db.Value("SELECT 备注 FROM 预算体系明细表 WHERE ID = 5000000000").isNull());
        QCOMPARE(db.Value("SELECT 体系ID FROM 预算体系明细表 WHERE ID = 5000000000").toLongLong(), fx.s);
        QCOMPARE(UpdateItem(123456789012LL, read, in), SaveResult::NotFound);
        QCOMPARE(StopItem(5000000000LL).result, RemoveResult::Done);
        QVERIFY(LoadItems(fx.s, 5000000000LL)[0].end.isValid());
        QVERIFY(!Listed(fx.s).contains("Z"));
        QCOMPARE(LoadItems(fx.s).size(), 6);
        // Ended by another meanwhile, it is not ended again: the other's date stays.
        db.Exec("UPDATE 预算体系明细表 SET 终止日期 = '2024-01-01' WHERE ID = 5000000000");
        QCOMPARE(StopItem(5000000000LL).result, RemoveResult::AlreadyEnded);
        QCOMPARE(db.Value("SELECT 终止日期 FROM 预算体系明细表 WHERE ID = 5000000000").toString(), QStringLiteral("2024-01-01"));
        QCOMPARE(DeleteItem(5000000000LL).result, RemoveResult::Done);
        QCOMPARE(DeleteItem(5000000000LL).result, RemoveResult::NotFound);
        // A deleted item's formula row stays.
        QCOMPARE(DeleteItem(fx.id["D"]).result, RemoveResult::Done);
        QCOMPARE(FormulaOf(db, fx.id["D"]), QStringLiteral("R2E+R3E"));
        // Ties of 序 (and items without one) list by key.
        db.Exec("UPDATE 预算体系明细表 SET 序 = NULL WHERE ID = ?", {fx.id["C"]});
        db.Exec("UPDATE 预算体系明细表 SET 序 = 2 WHERE ID = ?", {fx.id["X"]});
        QCOMPARE(Listed(fx.s), (QStringList{"C", "X", "A", "B"}));
    }

    // Items saved while another administrator writes: an item or a formula under a parent
    // gone writes nothing; an edit writes only the fields the user changed.
    void aParentGone() {
        TestDb db;
        Fixture fx(db);
        const int items = db.Count("预算体系明细表");
        OtherAdmin(db).Exec("DELETE FROM 预算体系索引 WHERE 体系编号 = 'S'");
        QVERIFY(InsertItem(fx.s, Input("N"), AsRead(fx), Keys(fx, {"X", "A", "B", "C", "D", "0"})).systemGone);
        QCOMPARE(db.Count("预算体系明细表"), items);
        const int formulas = db.Count("公式表");
        OtherAdmin(db).Exec("DELETE FROM 预算体系明细表 WHERE 明细科目代号 = 'A'");
        cmdlYSTX data;
        QCOMPARE(data.InsertFormula(fx.id["A"], "", "R1E", Keys(fx, {"X", "B", "C", "D"}))->result, SaveResult::NotFound);
        QCOMPARE(DialogHooks::Messages(), QStringList{cmdlYSTX::ItemGoneText()});
        QCOMPARE(db.Count("公式表"), formulas);
    }
    // An item is stored only under a subject stored and in use: one another ended or
    // removed refuses the insert, and an edit that gives the item that subject; an edit that
    // keeps the item's subject does not look at it.
    void anItemGoesOnlyUnderASubjectInUse_data() {
        QTest::addColumn<QString>("other");  // another's change to subject C after the read
        QTest::addColumn<bool>("refused");
        QTest::newRow("in use") << "" << false;
        QTest::newRow("ended") << "UPDATE 财务科目 SET 终止日期 = '2024-01-01' WHERE 科目代号 = 'C'" << true;
        QTest::newRow("removed") << "DELETE FROM 财务科目 WHERE 科目代号 = 'C'" << true;
    }
    void anItemGoesOnlyUnderASubjectInUse() {
        QFETCH(QString, other);
        QFETCH(bool, refused);
        TestDb db;
        Fixture fx(db);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const int before = db.Count("预算体系明细表");
        const Inserted in = InsertItem(fx.s, Input("C"), AsRead(fx), Keys(fx, {"X", "A", "B", "C", "D", "0"}));
        QCOMPARE(in.subjectGone, refused);
        QCOMPARE(db.Count("预算体系明细表"), before + (refused ? 0 : 1));
        const ItemInput read = LoadItems(fx.s, fx.id["A"]).value(0).fields;
        ItemInput now = read;
        now.code = "C";
        QCOMPARE(UpdateItem(fx.id["A"], read, now), refused ? SaveResult::SubjectGone : SaveResult::Saved);
        QCOMPARE(db.Value("SELECT 明细科目代号 FROM 预算体系明细表 WHERE ID = ?", {fx.id["A"]}).toString(),
                 QString(refused ? "A" : "C"));
        // Its name changed, the subject kept: saved whatever became of another subject.
        now = read;
        now.name = "甲";
        OtherAdmin(db).Exec("UPDATE 财务科目 SET 终止日期 = '2024-01-01' WHERE 科目代号 = 'A'");
        QCOMPARE(UpdateItem(fx.id["A"], read, now), SaveResult::Saved);
    }

    void anEditWritesWhatTheUserChanged_data() {
        QTest::addColumn<QString>("otherSets");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // 科目名称|备注 after
        QTest::newRow("another changed the note, the name typed")
            << "备注 = '他人'" << int(SaveResult::Saved) << "新名|他人";
        QTest::newRow("another changed the name too")
            << "科目名称 = '他人'" << int(SaveResult::ChangedMeanwhile) << "他人|";
    }
    void anEditWritesWhatTheUserChanged() {
        QFETCH(QString, otherSets);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture fx(db);
        const ItemInput read = LoadItems(fx.s, fx.id["B"]).value(0).fields;
        OtherAdmin(db).Exec("UPDATE 预算体系明细表 SET " + otherSets + " WHERE 明细科目代号 = 'B'");
        ItemInput now = read;
        now.name = "新名";
        QCOMPARE(UpdateItem(fx.id["B"], read, now), SaveResult(result));
        const QSqlRecord r = db.Rows("SELECT 科目名称, 备注 FROM 预算体系明细表 WHERE ID = ?", {fx.id["B"]}).value(0);
        QCOMPARE(r.value(0).toString() + "|" + r.value(1).toString(), stored);
    }

    void formulaStore() {
        TestDb db;
        Fixture fx(db);
        cmdlYSTX data;
        const QList<qint64> listed = Keys(fx, {"X", "A", "B", "C", "D"});
        QCOMPARE(data.InsertFormula(fx.id["A"], "", "R1E*2", listed)->result, SaveResult::Saved);
        QCOMPARE(data.InsertFormula(fx.id["A"], "R1E*2", "R3E", listed)->result, SaveResult::Saved);
        QCOMPARE(*data.GetFormulaByID(fx.id["A"]), QStringList{"R3E"});
        QCOMPARE(data.InsertFormula(fx.id["A"], "R3E", "", listed)->result, SaveResult::Saved);
        QCOMPARE(db.Count("公式表", "体系明细ID = ?", {fx.id["A"]}), 1);
        QVERIFY(db.Value("SELECT 公式 FROM 公式表 WHERE 体系明细ID = ?", {fx.id["A"]}).isNull());
        QVERIFY(DialogHooks::Messages().isEmpty());
    }

    // Formulas and the profit formula saved while another administrator writes the same
    // system: what the other stored is kept, a save that would undo it or name other items
    // than the user picked is refused, nothing else is.
    //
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
        QTest::newRow("another ended D: refused, nothing written")
            << "UPDATE 预算体系明细表 SET 终止日期 = '2024-01-01 10:00:00' WHERE 明细科目代号 = 'D'" << "R1E*3"
            << int(SaveResult::NotFound) << false << "R2E+R3E";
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
        const std::optional<FormulaSave> saved = data.InsertFormula(fx.id["D"], "R2E+R3E", typed, AsRead(fx));
        QVERIFY(saved);
        QCOMPARE(int(saved->result), result);
        QCOMPARE(saved->orderChanged, orderChanged);
        QCOMPARE(FormulaOf(db, fx.id["D"]), stored);
        QCOMPARE(db.Count("公式表", "体系明细ID = ?", {fx.id["D"]}), 1);
        QCOMPARE(DialogHooks::Messages(), result == int(SaveResult::ChangedMeanwhile) ? QStringList{ChangedMeanwhileText()}
                                          : result == int(SaveResult::NotFound)       ? QStringList{cmdlYSTX::ItemGoneText()}
                                                                                       : QStringList());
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
            << "UPDATE 预算体系索引 SET 利润计算公式 = 'R5E', 利润计算对应科目 = 'D' WHERE 体系编号 = 'S'"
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
            BudgetFormulaData::SaveProfitFormula(fx.s, fx.id["C"], "C", "R2E-R4E", AsRead(fx));
        QCOMPARE(int(saved.result), result);
        QCOMPARE(Profit(db, fx.s), profit);
        if (saved.result == BudgetFormulaData::SaveResult::Saved) QCOMPARE(saved.expansion.text, profit);
    }

    // The data-access object's step operations: a swap moves step 3 up past its neighbour
    // only while step 3 still carries its number (the neighbour only while it carries 2).
    void stepSwap_data() {
        QTest::addColumn<int>("stepNumber");       // step a's number when the swap is made (read: 3)
        QTest::addColumn<int>("neighbourNumber");
        QTest::addColumn<QList<int>>("expected");  // step a, neighbour
        QTest::newRow("neighbour still 2") << 3 << 2 << QList<int>{2, 3};
        QTest::newRow("neighbour moved on") << 3 << 5 << QList<int>{2, 5};
        QTest::newRow("the step moved on: neither changes") << 4 << 2 << QList<int>{4, 2};
    }
    void stepSwap() {
        QFETCH(int, stepNumber);
        QFETCH(int, neighbourNumber);
        QFETCH(QList<int>, expected);
        TestDb db;
        StepParents(db);
        const qint64 a = BudgetStepData::InsertStep(1, {stepNumber, "D1", "P1", ""});
        const qint64 b = BudgetStepData::InsertStep(1, {neighbourNumber, "D2", "P2", ""});
        QVERIFY(a > 0 && b > 0);
        QCOMPARE(BudgetStepData::NumberTaken(stepNumber, 0), true);
        QVERIFY(!BudgetStepData::NumberTaken(stepNumber, a));
        cmdlYSTX data;
        QVERIFY(data.UpdateHJXH(3, a, b, true));
        QCOMPARE((QList<int>{db.Value("SELECT 环节序号 FROM 预算审核路径设置 WHERE ID = ?", {a}).toInt(),
                             db.Value("SELECT 环节序号 FROM 预算审核路径设置 WHERE ID = ?", {b}).toInt()}),
                 expected);
    }

    // The data-access object's step insert, update and delete over another console's
    // change: a step goes only under a system, department and position stored (ended ones
    // are offered, and taken); an update or delete acts on the step as read.
    void stepWritesOverAnother_data() {
        QTest::addColumn<QString>("other");  // after the step (D1, P1, number 1) was read
        QTest::addColumn<bool>("inserted");  // a new step under system 1, D2 and P2
        QTest::addColumn<bool>("updated");   // the step read moved to D2, P2
        QTest::addColumn<bool>("deleted");   // the step read deleted
        QTest::newRow("nothing") << QString() << true << true << true;
        QTest::newRow("D2 ended") << "UPDATE 职能部门new SET 终止日期 = '2024-01-01' WHERE 职能部门编号 = 'D2'" << true << true << true;
        QTest::newRow("D2 deleted") << "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D2'" << false << false << true;
        QTest::newRow("P2 deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P2'" << false << false << true;
        QTest::newRow("the system ended") << "UPDATE 预算体系索引 SET 终止日期 = '2024-01-01'" << true << true << true;
        QTest::newRow("the system deleted") << "DELETE FROM 预算体系索引" << false << true << true;
        QTest::newRow("the step's note changed") << "UPDATE 预算审核路径设置 SET 备注 = '他人'" << true << true << false;
        QTest::newRow("the step's department changed") << "UPDATE 预算审核路径设置 SET 部门编号 = 'D3'" << true << false << false;
        QTest::newRow("the step's note stored as '' for null") << "UPDATE 预算审核路径设置 SET 备注 = ''" << true << true << true;
    }
    void stepWritesOverAnother() {
        QFETCH(QString, other);
        QFETCH(bool, inserted);
        QFETCH(bool, updated);
        QFETCH(bool, deleted);
        for (const char* action : {"insert", "update", "delete"}) {
            TestDb db;
            StepParents(db);
            const qint64 id = BudgetStepData::InsertStep(1, {1, "D1", "P1", ""});
            const BudgetStepData::Step read = BudgetStepData::LoadSteps(1, id).value(0);
            QCOMPARE(read.id, id);
            if (!other.isEmpty()) OtherAdmin(db).Exec(other);
            cmdlYSTX data;
            const QString a = QString::fromUtf8(action);
            if (a == "insert") {
                QCOMPARE(data.InsertYSSH(1, 2, "D2", "P2", "") > 0, inserted);
                QCOMPARE(db.Count("预算审核路径设置"), inserted ? 2 : 1);
            } else if (a == "update") {
                QCOMPARE(data.UpdateYSSH(read, 1, "D2", "P2", ""), updated);
                QCOMPARE(db.Count("预算审核路径设置", "部门编号 = 'D2' AND 岗位编号 = 'P2'"), updated ? 1 : 0);
            } else {
                QCOMPARE(data.DeleteYSSH(read), deleted);
                QCOMPARE(db.Count("预算审核路径设置"), deleted ? 0 : 1);
            }
        }
    }
};

QTEST_MAIN(TestBudgetItemData)
#include "tst_budgetitemdata.moc"
