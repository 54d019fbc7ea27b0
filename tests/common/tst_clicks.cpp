// One click is one action, as a hand makes it: the press, a move with the button down, a
// paint of the window and a moment before the release (a double click adds its second
// press and release). Under a held database the click says one box and the list stays
// marked on the line the boxes show; once the database is free the same click works. A
// list that reads on the press and again on the release reads its record once.
#include "rowcases/RowCase.h"

#include "rowcases/accounts.h"
#include "rowcases/boxes.h"
#include "rowcases/budget.h"
#include "rowcases/charges.h"

#include "NoLinePress.h"
#include "QueryPlans.h"

#include "common/FlexGrid.h"
#include "common/Controls.h"
#include "common/EditedRecord.h"
#include "common/KeyedDialog.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QPointer>

#include <algorithm>

namespace {
// The lines a list marked each time it was painted.
class LinesPainted : public QObject {
public:
    explicit LinesPainted(QAbstractItemView* list) : list_(list) { list->viewport()->installEventFilter(this); }
    ~LinesPainted() override {
        if (list_) list_->viewport()->removeEventFilter(this);
    }
    bool elsewhere(const QModelIndex& marked) const {
        return std::any_of(rows_.cbegin(), rows_.cend(), [&](const QPersistentModelIndex& r) {
            return r.row() != marked.row() || r.parent() != marked.parent();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && list_ && watched == list_->viewport()) rows_ << QPersistentModelIndex(list_->currentIndex());
        return false;
    }

private:
    QPointer<QAbstractItemView> list_;
    QList<QPersistentModelIndex> rows_;
};

const QString kBusy = QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。");

// The click on line `row` of a list: press, a move of one pixel with the button down, a
// paint, a moment, release; `twice`: then the second press of a double click and its
// release.
void HandClickOn(QAbstractItemView* list, const QModelIndex& line, bool twice) {
    QWidget* v = list->viewport();
    list->scrollTo(line);
    const QPoint at = list->visualRect(line).center();
    const QPoint moved = at + QPoint(1, 1);
    QTest::mousePress(v, Qt::LeftButton, {}, at);
    QTest::mouseMove(v, moved);
    list->window()->repaint();
    QTest::qWait(20);
    QTest::mouseRelease(v, Qt::LeftButton, {}, moved);
    if (twice) {
        QTest::mouseDClick(v, Qt::LeftButton, {}, moved);
        QTest::mouseRelease(v, Qt::LeftButton, {}, moved);
    }
    Drive::Settle();
}
void HandClick(QAbstractItemView* list, int row, bool twice) { HandClickOn(list, list->model()->index(row, 0), twice); }

// A window showing a record, one of its lists, and the line a click goes to.
struct HeldClick {
    std::function<QWidget*()> open;                // opens the window and shows the record
    const char* list;
    int row;                                       // the line clicked
    bool twice;                                    // a double click
    std::function<QStringList(QWidget*)> shown;    // what the boxes show
    QStringList after;                             // what they show once the click worked
    // The choices are taken again at the second press of a double click: a list that the
    // first press moved, with no handler run, is left on the line double-clicked when the
    // pick fails, instead of the line it marked when the click began.
    bool takenAgainAtSecondPress = false;
};

// Under the held database: one box, the list marked on the line it marked before (the
// record the boxes show), the boxes as they were. Released: the same click shows the line
// clicked, and says nothing.
std::function<void(const TestDb&)> ClickedWhileHeld(const HeldClick& c) {
    return [c](const TestDb& db) {
        QWidget* w = c.open();
        QVERIFY(w);
        auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(c.list));
        const QPersistentModelIndex marked = list->currentIndex();
        QVERIFY(marked.isValid() && marked.row() != c.row);
        const QStringList before = c.shown(w);
        Drive::ClearMessages();
        DatabaseHeld held(db);
        HandClick(list, c.row, c.twice);
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(Drive::LastMessage().startsWith(kBusy), qPrintable(Drive::LastMessage()));
        const char* const takenAgain = "the choices are taken again at a double click's second press";
        if (c.takenAgainAtSecondPress) QEXPECT_FAIL("", takenAgain, Continue);
        QCOMPARE(list->currentIndex(), QModelIndex(marked));
        if (c.takenAgainAtSecondPress) QEXPECT_FAIL("", takenAgain, Continue);
        QCOMPARE(list->selectionModel()->selectedIndexes(), QModelIndexList{marked});
        QCOMPARE(c.shown(w), before);

        held.Release();
        Drive::ClearMessages();
        HandClick(list, c.row, c.twice);
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(c.shown(w), c.after);
    };
}

QStringList Boxes(const QWidget* w, const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << Drive::Text(w, n);
    return out;
}
QStringList NatureBoxes(QWidget* w) { return Boxes(w, {"Text7(0)", "Text7(1)", "Command3D16"}); }

QList<RowCase> HeldClickCases() {
    const auto conversions = [] { return Drive::Open("frm会计科目转换"); };
    const auto natures = [] { return Drive::Open("frm房屋性质设置"); };
    // 660101 shown with its category 办公费, the category list open on it.
    const auto categories = [] {
        QWidget* w = Drive::Open("frm会计科目设置");
        Drive::ClickNode(w, "TreeView1", "$660101");
        Drive::Click(w, "Command5");
        return w;
    };
    return {
        {"会计科目转换: FP3 clicked shows it on the release", AccountsCases::Conversions,
         ClickedWhileHeld({conversions, "List1", 2, false, [](QWidget* w) { return Boxes(w, {"Text1", "Text2", "Command1"}); },
                           {"FP3", "票3", "新增"}})},
        {"房屋性质设置: 02 clicked reads on the press and on the release", ChargesCases::HouseNatures,
         ClickedWhileHeld({natures, "List9", 1, false, NatureBoxes, {"02", "商铺", "新增"}})},
        {"房屋性质设置: 02 double-clicked", ChargesCases::HouseNatures,
         ClickedWhileHeld({natures, "List9", 1, true, NatureBoxes, {"02", "商铺", "新增"}})},
        {"会计科目设置: the category 差旅费 double-clicked in the category list", AccountsCases::ChartWithTwoCategories,
         ClickedWhileHeld({categories, "List1", 1, true,
                           [](QWidget* w) {
                               return Boxes(w, {"Text3(0)", "Text3(1)"}) +
                                      QStringList{Drive::Get<QWidget>(w, "List1")->isVisible() ? "open" : "closed"};
                           },
                           {"差旅费", "", "closed"}, true})},
    };
}
}

namespace {
// A window showing a record, one of its lists, the line a press goes to, and what the
// boxes show once ↓ has moved the list on from the record shown.
struct KeyAfterHeld {
    const char* name;
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> open;
    const char* list;
    std::function<QModelIndex(QAbstractItemView*)> pressed;
    std::function<QStringList(QWidget*)> shown;
    QStringList afterDown;
};
QList<KeyAfterHeld> KeysAfterHeld() {
    const auto line = [](int row, int column) {
        return [row, column](QAbstractItemView* l) { return l->model()->index(row, column); };
    };
    return {
        {"预算计划体系设置: a press on TZ02, then down in the routes", BudgetCases::AdjustRoutes,
         [] { return BudgetCases::OpenOnTab(4); }, "MSFlexGrid6", line(2, 2),
         [](QWidget* w) {
             return Boxes(w, {"Text7(0)", "Text7(1)"}) << QString::number(Drive::Get<FlexGrid>(w, "MSFlexGrid6")->Row());
         },
         {"TZ02", "大额", "2"}},
        {"会计科目转换: a press on FP3, then down in the list", AccountsCases::Conversions, [] { return Drive::Open("frm会计科目转换"); },
         "List1", line(2, 0),
         [](QWidget* w) {
             return Boxes(w, {"Text1", "Text2"}) << QString::number(Drive::Get<QAbstractItemView>(w, "List1")->currentIndex().row());
         },
         {"FP2", "票2", "1"}},
        {"会计科目设置: a press on 660103, then down in the tree", AccountsCases::Chart,
         [] {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             return w;
         },
         "TreeView1",
         [](QAbstractItemView* l) {
             auto* tree = static_cast<TreeView*>(l);
             return tree->indexFromItem(tree->Node(QStringLiteral("$660103")));
         },
         [](QWidget* w) { return AccountsCases::SubjectBoxes(w) << AccountsCases::CurrentNode(w); },
         {"660102", "名660102", "6601", "$660102"}},
    };
}

// A press on a list that lists nothing, while a new record is typed there: the
// screen's own click for an empty list runs once the question is answered 确定, and the
// boxes hold nothing of the record dropped (a new record that stays is begun afresh).
struct EmptyListPress {
    const char* name;
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> open;    // opens the screen and reaches the empty list
    const char* list;
    const char* box;                   // the box typed into (a text box), or ticked (a check box)
    QString afterOk;                   // what the box shows once the press ran
    const char* caption;               // the add-mode button
    QString captionAfterOk;            // its caption then
};

// What a box shows: a text box its text, a check box its tick.
QString Shows(const QWidget* w, const char* box) {
    if (auto* tick = qobject_cast<const QCheckBox*>(Drive::Get<QWidget>(w, QString::fromUtf8(box))))
        return tick->isChecked() ? QStringLiteral("ticked") : QString();
    return Drive::Text(w, QString::fromUtf8(box));
}
// Types into the box (ticks a check box).
QString TypeInto(const QWidget* w, const char* box) {
    if (qobject_cast<QCheckBox*>(Drive::Get<QWidget>(w, QString::fromUtf8(box)))) {
        Drive::Click(w, QString::fromUtf8(box));
        return QStringLiteral("ticked");
    }
    Drive::Type(w, QString::fromUtf8(box), QStringLiteral("保安"));
    return QStringLiteral("保安");
}

QList<EmptyListPress> EmptyListPresses() {
    return {
        {"合同类型设置: a new type", nullptr, [] { return Drive::Open("frm合同类型设置"); }, "MSFlexGrid1", "Text2", "",
         "Command2", "取消新增"},
        {"合同类型对应标的模板设置: a new line of a type without lines",
         [](const TestDb& db) { db.Exec("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('2', '二号', '付款合同')"); },
         [] { return Drive::Open("frm合同类型对应标的模板设置"); }, "MSFlexGrid1", "Text2(0)", "", "Command1", "取消新增"},
        {"合同会签路径详细设置: a new step of a route without steps",
         [](const TestDb& db) { db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号) VALUES ('R1', '采购会签', 'T1')"); },
         [] {
             QWidget* d = Screens::Load("frm合同会签路径详细设置");
             KeyedDialog::SetTag(::Find<QLabel>(d, "Label1"), QStringLiteral("R1"));
             KeyedDialog::SetTag(::Find<QLabel>(d, "Label2"), QStringLiteral("逐级"));
             return Drive::Open("frm合同会签路径详细设置");
         },
         "MSFlexGrid2", "Check2", "", "Command6", "取消"},
        {"FrmXZ文件类型及名称设置: a new sample file of a kind without files",
         [](const TestDb& db) {
             db.Script(QStringLiteral(
                 "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
                 "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用) VALUES ('K1', '发文', '01', '多级', 1, 0, 1, 1);\n"));
         },
         [] {
             QWidget* w = Drive::Open("FrmXZ文件类型及名称设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             Drive::Click(w, "Command11");
             return w;
         },
         "MSFlexGrid3", "Text6", "", "Command11", "新增"},
        {"供应商设置: a new service of a supplier without services",
         [](const TestDb& db) { db.Exec("INSERT INTO 供方信息 (供应商编号, 供应商名称, 开始日期) VALUES ('B1', '乙供方', '2016-01-01')"); },
         [] {
             QWidget* w = Drive::Open("frm供应商设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             auto* tabs = Drive::Get<QTabWidget>(w, "SSTab1");
             QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
             Drive::Click(w, "Command10");
             return w;
         },
         "MSFlexGrid2", "Text24", "", "Command10", "新增"},
        {"收费方式设置: a new payment method", nullptr,
         [] {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::Click(w, "Command1");
             return w;
         },
         "MSFlexGrid2", "Text1(0)", "", "Command1", "新增"},
        {"报销审批路径设置: a new step of a path without steps",
         [](const TestDb& db) {
             LoadExpenseSetting(db);
             AddExpensePath(db, "A1:01:办公费:0:100", 1);
         },
         [] {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::Click(w, "comSAdd");
             return w;
         },
         "MSFlexGrid2", "Text3", "", "comSAdd", "取消"},
        {"文件默认流转路径设置: a new step of a kind without steps", BoxesCases::RouteAndKindWithoutSteps,
         [] {
             QWidget* route = BoxesCases::OpenRouteOfK2();
             if (route) Drive::Click(route, "Command6");
             return route;
         },
         "MSFlexGrid2", "Check2", "", "Command6", "取消"},
    };
}
}

class TestClicks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void heldClickSaysOneBoxAndPutsTheListBack_data() {
        QTest::addColumn<RowCase>("c");
        for (const RowCase& c : HeldClickCases()) QTest::newRow(c.name) << c;
    }
    void heldClickSaysOneBoxAndPutsTheListBack() {
        QFETCH(RowCase, c);
        ScreenFixture fx;
        if (c.fixture) c.fixture(fx.db);
        c.run(fx.db);
    }

    // 取消 keeps the typing and the new record; 确定 and the screen's click for an empty
    // list runs: what it empties is empty, add mode as it leaves it, nothing typed.
    void pressOnAnEmptyListWhileANewRecordIsTyped_data() {
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("answer");
        const QList<EmptyListPress> cases = EmptyListPresses();
        for (int i = 0; i < cases.size(); ++i) {
            QTest::newRow(QByteArray(cases[i].name) + ", cancel") << i << int(vbCancel);
            QTest::newRow(QByteArray(cases[i].name) + ", ok") << i << int(vbOK);
        }
    }
    void pressOnAnEmptyListWhileANewRecordIsTyped() {
        QFETCH(int, c);
        QFETCH(int, answer);
        const EmptyListPress p = EmptyListPresses().at(c);
        ScreenFixture fx;
        if (p.fixture) p.fixture(fx.db);
        QWidget* w = p.open();
        QVERIFY(w);
        auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(p.list));
        QCOMPARE(list->model()->rowCount(), 1);
        const QString caption = Drive::Text(w, QString::fromUtf8(p.caption));
        const QString typed = TypeInto(w, p.box);
        QVERIFY(Drive::Typed(w));
        Drive::ClearMessages();
        Drive::Answer(answer);
        PressOnNoLine(list, NoLine::HeaderRow);
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        const bool ok = answer == vbOK;
        QCOMPARE(Shows(w, p.box), ok ? p.afterOk : typed);
        QCOMPARE(Drive::Text(w, QString::fromUtf8(p.caption)), ok ? p.captionAfterOk : caption);
        QCOMPARE(Drive::Typed(w), !ok);
    }

    // A click on a nature reads it once, however many of the list's signals the click
    // raises; a click on the nature shown reads it again and shows it as stored.
    void natureClickReadsOnce_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("another nature") << 1 << false << QStringList{"02", "商铺"};
        QTest::newRow("another nature, double click") << 1 << true << QStringList{"02", "商铺"};
        QTest::newRow("the nature shown") << 0 << false << QStringList{"01", "住宅改"};
    }
    void natureClickReadsOnce() {
        QFETCH(int, row);
        QFETCH(bool, twice);
        QFETCH(QStringList, shown);
        ScreenFixture fx;
        ChargesCases::HouseNatures(fx.db);
        QWidget* w = Drive::Open("frm房屋性质设置");
        QCOMPARE(Boxes(w, {"Text7(0)", "Text7(1)"}), (QStringList{"01", "住宅"}));
        // Another administrator renames 01 meanwhile: a click on it shows it as stored.
        fx.db.Exec("UPDATE FWXZK SET FWXZ_XZ = '住宅改' WHERE FWXZ_DH = '01'");
        QStringList reads;
        {
            QueryPlans statements;
            HandClick(Drive::Get<QAbstractItemView>(w, "List9"), row, twice);
            for (const QString& s : statements.Statements())
                if (s.contains(QLatin1String("FWXZK"), Qt::CaseInsensitive)) reads << s;
        }
        QCOMPARE(reads.size(), 1);
        QCOMPARE(Boxes(w, {"Text7(0)", "Text7(1)"}), shown);
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // A press refused because another program holds the database leaves the list and the
    // record as they were: the next key is taken as any key is, under the held database
    // (one box, the list where it was) and once it is free (the next line shown).
    void keyAfterHeldPress_data() {
        QTest::addColumn<int>("which");
        const QList<KeyAfterHeld> cases = KeysAfterHeld();
        for (int i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << i;
    }
    void keyAfterHeldPress() {
        QFETCH(int, which);
        const KeyAfterHeld c = KeysAfterHeld().at(which);
        ScreenFixture fx;
        c.fixture(fx.db);
        QWidget* w = c.open();
        QVERIFY(w);
        auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(c.list));
        const QPersistentModelIndex marked = list->currentIndex();
        const QStringList before = c.shown(w);
        {
            Drive::ClearMessages();
            DatabaseHeld held(fx.db);
            HandClickOn(list, c.pressed(list), false);
            QCOMPARE(Drive::Messages().size(), 1);
            QCOMPARE(list->currentIndex(), QModelIndex(marked));
            QCOMPARE(c.shown(w), before);
            // Under the held database the key fails as the press did: one box, nothing moved;
            // while the box is up the list is never painted marking another line.
            Drive::ClearMessages();
            LinesPainted painted(list);
            DialogHooks::WhileShown([&] {
                list->viewport()->update();
                QApplication::processEvents();
            });
            Drive::Key(w, QString::fromUtf8(c.list), Qt::Key_Down);
            QVERIFY2(!painted.elsewhere(marked), "the list was painted marking the line the refused key reached");
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY2(Drive::LastMessage().startsWith(kBusy), qPrintable(Drive::LastMessage()));
            QCOMPARE(list->currentIndex(), QModelIndex(marked));
            QCOMPARE(c.shown(w), before);
        }
        Drive::ClearMessages();
        Drive::Key(w, QString::fromUtf8(c.list), Qt::Key_Down);
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(c.shown(w), c.afterDown);
    }
};

QTEST_MAIN(TestClicks)
#include "tst_clicks.moc"
