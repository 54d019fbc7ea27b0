// A record typed in a window whose boxes show it from a list (a grid, a list box or a
// tree), and then a gesture of the mouse on that list that would show another record or
// read the one shown again: a click on another line, a click on the line shown, a click
// on a grid's fixed row, a right click, a drag from the line shown onto another, a
// Ctrl+click, a Shift+click. Typed over a stored record or typed as a new one, the
// gesture asks first: 取消 and nothing changes (the boxes, the line the list marks, nothing written); 确定 and
// the line chosen is shown as a click shows it with nothing typed (nothing written).
// Where a window keeps a new record typed whatever the click (组策略 while a group is
// added, the urgency sheet's new level), nothing asks and the typing stays.
#include "rowcases/RowCase.h"

#include "rowcases/accounts.h"
#include "rowcases/approval.h"
#include "rowcases/budget.h"
#include "rowcases/charges.h"
#include "rowcases/contracts.h"
#include "rowcases/documents.h"
#include "rowcases/invoicing.h"
#include "rowcases/organisation.h"
#include "rowcases/suppliers.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/KeyedDialog.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLabel>
#include <QTabWidget>

namespace {
// What the window's boxes show: every text box, combo box, tick, option and date in view,
// by name (the editors of a list's cells are its own).
QStringList Boxes(const QWidget* w) {
    QStringList out;
    for (QWidget* b : w->findChildren<QWidget*>()) {
        if (!b->isVisible() || b->objectName().isEmpty()) continue;
        QString value;
        if (auto* e = qobject_cast<QLineEdit*>(b)) {
            if (qobject_cast<QComboBox*>(b->parentWidget()) || qobject_cast<QAbstractSpinBox*>(b->parentWidget())) continue;
            value = e->text();
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(b)) {
            value = p->toPlainText();
        } else if (auto* t = qobject_cast<QTextEdit*>(b)) {
            value = t->toPlainText();
        } else if (auto* c = qobject_cast<QComboBox*>(b)) {
            value = c->currentText();
        } else if (auto* a = qobject_cast<QAbstractButton*>(b); a && a->isCheckable()) {
            value = a->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(b)) {
            value = d->text();
        } else {
            continue;
        }
        out << b->objectName() + QLatin1Char('=') + value;
    }
    return out;
}

// Every row of every table, so that a case sees that nothing at all was written.
QStringList Everything(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& t : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
        const QString table = t.value(0).toString();
        for (const QString& row : JoinedRows(db, QStringLiteral("SELECT * FROM [%1]").arg(table), QStringLiteral("<null>")))
            out << table + QLatin1Char(':') + row;
    }
    return out;
}

// A line of a list: a row number of a grid or a list box, a node's key in a tree; in a
// grid the first column of data.
QModelIndex LineOf(QAbstractItemView* list, const QString& line) {
    if (auto* tree = qobject_cast<TreeView*>(list)) {
        QTreeWidgetItem* node = tree->Node(line);
        return node ? tree->indexFromItem(node) : QModelIndex();
    }
    const auto* grid = qobject_cast<FlexGrid*>(list);
    return list->model()->index(line.toInt(), grid ? grid->FixedCols() : 0);
}
// The line the list marks (its first column).
QModelIndex Marked(QAbstractItemView* list) {
    const QModelIndex at = list->currentIndex();
    return at.isValid() ? at.siblingAtColumn(0) : at;
}

// The rows the list highlights (its selection).
QList<int> Highlighted(QAbstractItemView* list) {
    QList<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedIndexes())
        if (!rows.contains(i.row())) rows << i.row();
    return rows;
}

// A window whose boxes show a record from one of its lists.
struct Window {
    const char* name;
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> open;  // opens the window, showing what the list needs
    const char* list;
    QString shown, other;            // the lines the case shows
    const char* box;                 // a box of the record, typed into
    const char* begin = nullptr;     // the button that begins a new record (none: not cased)
};

using enum Drive::Gesture;
// The gestures each window is tried with.
const Drive::Gesture kTried[] = {OtherLine, ShownLine, FixedRow, RightClick, DragFromShown, CtrlOther, ShiftOther};

QWidget* OpenScreen(const QString& screen, std::function<void(QWidget*)> then = {}) {
    QWidget* w = Drive::Open(screen);
    if (w && then) then(w);
    return w;
}

QList<Window> Windows() {
    using namespace ChargesCases;
    const auto open = [](const QString& screen, std::function<void(QWidget*)> then = {}) {
        return [screen, then] { return OpenScreen(screen, then); };
    };
    return {
        {"收费方式设置", PaymentMethods, open("frm收费方式设置"), "MSFlexGrid2", "1", "2", "Text1(3)", "Command1"},
        {"收费项目设置", ChargesCases::Items, open("frm收费项目设置"), "Grid1", "1", "2", "Text1(1)"},
        {"房屋性质设置", HouseNatures, open("frm房屋性质设置"), "List9", "0", "1", "Text7(1)", "Command3D16"},
        {"会计科目转换", AccountsCases::Conversions, open("frm会计科目转换"), "List1", "0", "1", "Text2", "Command1"},
        {"会计科目设置", AccountsCases::Chart, open("frm会计科目设置"), "TreeView1", "$660101", "$660102", "Text1(1)", "comAdd"},
        {"岗位设置", OrganisationCases::PostCategories,
         open("frm岗位设置", [](QWidget* w) { Drive::Choose(w, "Combo1", "0001 管理岗"); }), "List1", "1", "2", "txtName", "cmdAdd"},
        {"组策略", OrganisationCases::Groups, open("frmRole"), "List1", "0", "1", "Text2"},
        {"签报流程设置", ApprovalCases::SignOffs,
         open(ApprovalCases::kSignOff, [](QWidget* w) { Drive::Choose(w, "Combo1", "减免签报"); }), "MSFlexGrid1", "1", "2",
         "Text2", "Command7"},
        {"报销审批路径设置: the steps", ApprovalCases::ExpensePaths,
         open("frm报销审批路径设置", [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 2, 1); }), "MSFlexGrid2", "1", "2",
         "Text3", "comSAdd"},
        {"文件类型及名称设置: the types", DocumentsCases::Kinds, open(DocumentsCases::kKinds), "MSFlexGrid1", "1", "2", "Text2",
         "Command1"},
        {"文件类型及名称设置: the kinds", DocumentsCases::Kinds,
         open(DocumentsCases::kKinds, [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 1, 1); }), "MSFlexGrid2", "1", "2",
         "Text4", "Command6"},
        {"印章设置", DocumentsCases::Seals, open(DocumentsCases::kSeals), "MSFlexGrid1", "1", "2", "Text2", "Command5"},
        {"合同类型设置", ContractsCases::Types, open(ContractsCases::kTypes), "MSFlexGrid1", "1", "2", "Text2", "Command2"},
        {"开票部门对应开票终端设置", InvoicingCases::TerminalWithRow, open("frm开票部门对应开票终端设置"), "TreeView1", "$0101",
         "$0102", "Text1(4)"},
        {"供应商设置", SuppliersCases::Suppliers, open(SuppliersCases::kRegister), "MSFlexGrid1", "1", "2", "Text2", "Command1"},
        {"供应商设置: the services", SuppliersCases::Suppliers,
         open(SuppliersCases::kRegister,
              [](QWidget* w) {
                  Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
                  Drive::Get<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
              }),
         "MSFlexGrid2", "1", "2", "Text24", "Command10"},
        {"预算计划体系设置", BudgetCases::Systems, open(BudgetCases::kScreen), "MSFlexGrid1", "1", "2", "Text1(1)", "Command1"},
        {"预算调整科目类别设置", BudgetCases::Categories, open(BudgetCases::kCategories), "MSFlexGrid1", "1", "2", "Text1(0)",
         "Command1"},
    };
}

}

class TestTypedClicks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void typedRecordAsksWhateverTheGesture_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<bool>("isNew");
        const QList<Window> windows = Windows();
        for (int i = 0; i < windows.size(); ++i) {
            const Window& c = windows[i];
            const bool grid = QByteArray(c.list).contains("Grid");
            for (Drive::Gesture g : kTried) {
                if (g == FixedRow && !grid) continue;
                QTest::newRow(
                    qPrintable(QStringLiteral("%1: %2 typed, %3").arg(QString::fromUtf8(c.name), "stored", Drive::GestureName(g))))
                    << i << int(g) << false;
            }
            if (c.begin)
                for (Drive::Gesture g : {OtherLine, ShownLine, RightClick})
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1: %2 typed, %3").arg(QString::fromUtf8(c.name), "new", Drive::GestureName(g))))
                        << i << int(g) << true;
        }
    }
    void typedRecordAsksWhateverTheGesture() {
        QFETCH(int, window);
        QFETCH(int, gesture);
        QFETCH(bool, isNew);
        const Window c = Windows().at(window);
        ScreenFixture fx;
        c.fixture(fx.db);
        QWidget* w = c.open();
        QVERIFY(w);
        auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(c.list));
        const QPersistentModelIndex shown(LineOf(list, c.shown)), other(LineOf(list, c.other));
        QVERIFY(shown.isValid() && other.isValid());

        // What the boxes show for each line, clicked with nothing typed.
        Drive::ClearMessages();
        Drive::ClickAt(list, other);
        const QStringList otherShows = Boxes(w);
        Drive::ClickAt(list, shown);
        const QStringList shownShows = Boxes(w);
        QCOMPARE(Drive::Messages(), QStringList());
        QVERIFY(otherShows != shownShows);
        QCOMPARE(Marked(list), shown.sibling(shown.row(), 0));

        if (isNew) Drive::Click(w, QString::fromUtf8(c.begin));
        const QString box = QString::fromUtf8(c.box);
        Drive::Type(w, box, Drive::Text(w, box) + QStringLiteral("改"));
        QVERIFY(Drive::Typed(w));
        const QStringList typed = Boxes(w);
        const QModelIndex marked = Marked(list);
        const QStringList stored = Everything(fx.db);

        // 取消: nothing changes.
        Drive::ClearMessages();
        Drive::Answer(vbCancel);
        Drive::MakeGesture(Drive::Gesture(gesture), list, shown, other);
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QCOMPARE(Boxes(w), typed);
        QCOMPARE(Marked(list), marked);
        QVERIFY(Drive::Typed(w));
        QCOMPARE(Everything(fx.db), stored);

        // 确定: the line chosen is shown, as a click shows it with nothing typed.
        Drive::ClearMessages();
        Drive::Answer(vbOK);
        const QModelIndex chosen = Drive::MakeGesture(Drive::Gesture(gesture), list, shown, other);
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QCOMPARE(Boxes(w), chosen == QModelIndex(other) ? otherShows : shownShows);
        QCOMPARE(Marked(list), chosen.siblingAtColumn(0));
        QVERIFY(!Drive::Typed(w));
        QCOMPARE(Everything(fx.db), stored);
    }

    // With nothing typed no gesture asks; each shows the line it chooses.
    void nothingTypedNothingAsks_data() {
        QTest::addColumn<int>("window");
        const QList<Window> windows = Windows();
        for (int i = 0; i < windows.size(); ++i) QTest::newRow(windows[i].name) << i;
    }
    void nothingTypedNothingAsks() {
        QFETCH(int, window);
        const Window c = Windows().at(window);
        ScreenFixture fx;
        c.fixture(fx.db);
        QWidget* w = c.open();
        QVERIFY(w);
        auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(c.list));
        const QPersistentModelIndex shown(LineOf(list, c.shown)), other(LineOf(list, c.other));
        Drive::ClearMessages();
        for (Drive::Gesture g : kTried) {
            if (g == FixedRow && !qobject_cast<FlexGrid*>(list)) continue;
            Drive::ClickAt(list, shown);
            const QModelIndex chosen = Drive::MakeGesture(g, list, shown, other);
            Drive::Settle();
            QCOMPARE(Marked(list), chosen.siblingAtColumn(0));
            // The line highlighted is the line shown too, never the one a drag ended on.
            QVERIFY2(Highlighted(list) == QList<int>{chosen.row()}, Drive::GestureName(g));
            QVERIFY(!Drive::Typed(w));
        }
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // 组策略 while a new group is added: a line chosen (a click, a right click, a drag) is
    // only marked, to be shown when the add is given up; the group being typed stays
    // typed and nothing asks.
    void newGroupStaysTyped() {
        ScreenFixture fx;
        OrganisationCases::Groups(fx.db);
        QWidget* w = Drive::Open("frmRole");
        auto* list = Drive::Get<QAbstractItemView>(w, "List1");
        Drive::ClickAt(list, list->model()->index(0, 0));
        Drive::Click(w, "Command1");
        Drive::Type(w, "Text1", "03");
        Drive::Type(w, "Text2", "新组");
        QVERIFY(Drive::Typed(w));
        Drive::ClearMessages();
        Drive::ClickAt(list, list->model()->index(1, 0));
        QCOMPARE(Marked(list).row(), 1);
        Drive::ClickAt(list, list->model()->index(0, 0), Qt::RightButton);
        QCOMPARE(Marked(list).row(), 0);
        Drive::DragOnto(list, list->model()->index(0, 0), list->model()->index(1, 0));
        QCOMPARE(Marked(list).row(), 0);
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("新组"));
        QVERIFY(Drive::Typed(w));
        QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
    }

    // The urgency sheet keeps its editor on the new level whatever the click: the level
    // typed stays typed (nothing asks, the editor comes back to its row), 退出 asks while
    // it is not saved and says nothing once it is.
    void newLevelStaysTypedUntilSaved_data() {
        QTest::addColumn<int>("gesture");
        for (Drive::Gesture g : {OtherLine, FixedRow, RightClick, DragFromShown, CtrlOther, ShiftOther})
            QTest::newRow(Drive::GestureName(g)) << int(g);
    }
    void newLevelStaysTypedUntilSaved() {
        QFETCH(int, gesture);
        ScreenFixture fx;
        DocumentsCases::Levels(fx.db);
        QWidget* w = Drive::Open(DocumentsCases::kLevels);
        auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
        Drive::Click(w, "Command3");
        const int fresh = grid->Rows() - 1;
        Drive::Type(w, "Text1", QStringLiteral("加急"));
        QCOMPARE(grid->TextMatrix(fresh, 1), QStringLiteral("加急"));
        QVERIFY(Drive::Typed(w));
        Drive::ClearMessages();
        Drive::MakeGesture(Drive::Gesture(gesture), grid, grid->model()->index(fresh, 1), grid->model()->index(1, 1));
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList());
        QVERIFY(Drive::Typed(w));
        QCOMPARE(grid->TextMatrix(fresh, 1), QStringLiteral("加急"));
        QCOMPARE(grid->Row(), fresh);
        QCOMPARE(DocumentsCases::StoredLevels(fx.db).size(), 3);

        // 退出 asks before the new level is saved; 取消 keeps the window and the level.
        Drive::Answer(vbCancel);
        Drive::Click(w, "Command6");
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QCOMPARE(Screens::Get(DocumentsCases::kLevels), w);
        QCOMPARE(grid->TextMatrix(fresh, 1), QStringLiteral("加急"));

        // Saved, it is no longer typed: 退出 says nothing.
        Drive::ClearMessages();
        grid->setRow(fresh);
        Drive::Click(w, "Command4");
        Drive::Settle();
        QCOMPARE(DocumentsCases::StoredLevels(fx.db).size(), 4);
        QVERIFY(DocumentsCases::StoredLevels(fx.db).last().startsWith(QStringLiteral("加急 0")));
        QVERIFY(!Drive::Typed(w));
        Drive::ClearMessages();
        Drive::Click(w, "Command6");
        Drive::Settle();
        QVERIFY(!Drive::Messages().contains(EditedRecord::DropQuestion()));
        QVERIFY(!Screens::Get(DocumentsCases::kLevels));
    }

    // The seal chooser: a seal is chosen as its line is, by any button; a drag from the
    // seal chosen chooses nothing more, and the box always names the seal the list marks.
    void sealChosenByAnyPress() {
        ScreenFixture fx;
        DocumentsCases::Seals(fx.db);
        QWidget* d = Screens::Load(QStringLiteral("frm用印设置"));
        KeyedDialog::SetTag(d, QStringLiteral("K1"));
        Screens::Show(QStringLiteral("frm用印设置"));
        Drive::Settle();
        auto* list = Drive::Get<QAbstractItemView>(d, "List1");
        const auto line = [&](int r) { return list->model()->index(r, 0); };
        const auto seal = [&](int r) { return line(r).data().toString(); };
        Drive::ClickAt(list, line(1), Qt::RightButton);
        QCOMPARE(Drive::Text(d, "Text1"), seal(1));
        QCOMPARE(Marked(list).row(), 1);
        Drive::DragOnto(list, line(1), line(2));
        QCOMPARE(Drive::Text(d, "Text1"), seal(1));
        QCOMPARE(Marked(list).row(), 1);
        Drive::ClickAt(list, line(2), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(Drive::Text(d, "Text1"), seal(2));
        QCOMPARE(Marked(list).row(), 2);
        Drive::ClickAt(list, line(2), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(Marked(list).row(), 2);
        QVERIFY(list->selectionModel()->isSelected(line(2)));
        d->close();
        Drive::Settle();
    }
};

QTEST_MAIN(TestTypedClicks)
#include "tst_typedclicks.moc"
