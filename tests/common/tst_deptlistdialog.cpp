// The cell button of the keyed list dialogs (departments of a contract type or of a
// document kind, contract types of a handler): it stands on one entry cell and the
// tree it opens writes into that entry only. Moving off the cell, scrolling the list,
// deleting the row or reading the list anew takes the button and its tree away.
#include "DatabaseHeld.h"
#include "Driver.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"
#include "rowcases/RowCase.h"

#include "../contracts/ContractsFixture.h"
#include "common/EditedRecord.h"
#include "common/KeyedDialog.h"
#include "common/TreeView.h"
#include "db/Connection.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

namespace {
struct Member {
    QString screen, table, keyColumn, codeColumn, key;
    QStringList codes;      // stored under the key, taking turns, one row each
    QString node, picked;   // the tree node picked and the code it writes
};

Member Of(const QString& screen) {
    if (screen == "frm合同事务处理人对应合同类型设置")
        return {screen, "合同事务处理人合同类型授权", "处理人ID", "合同类型", "1", {"T1", "T2"}, "LX T4", "T4"};
    if (screen == "frm合同类型使用部门")
        return {screen, "合同使用部门设置", "合同类型编号", "部门", "T7", {"D1", "D2"}, "$D1", "D1"};
    if (screen == "frm合同会签路径覆盖范围设置")
        return {screen, "合同会签路径覆盖范围", "合同会签路径编号", "部门编号", "T7-0001", {"D1", "D2"}, "$D1", "D1"};
    if (screen == "frm合同事务处理人覆盖部门设置")
        return {screen, "合同事务处理人覆盖部门", "处理人ID", "部门", "1", {"D1", "D2"}, "$D1", "D1"};
    return {screen, "文件使用部门设置", "文件编号", "部门", "K1", {"D1", "D2"}, "$D1", "D1"};
}

// The organisation, the contract types T1 甲 … T4 丁, the record the list belongs to, and
// `rows` stored entries under the key (grants dated 2026-01-05).
void Fixture(const TestDb& db, const Member& m, int rows) {
    ContractsFixture::Organisation(db);
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T1', '甲', '付款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T2', '乙', '付款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T3', '丙', '收款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T4', '丁', '其他');\n"
        // The records the lists belong to: the type T7, its route, the handler 1, the kind K1.
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T7', '庚', '其他');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转) VALUES ('T7-0001', '庚会签', 'T7', 0);\n"
        "INSERT INTO 合同事务处理人 (ID, 部门, 岗位, 起草, 查看, 开始日期) VALUES (1, 'D1', 'P1', 1, 1, '2026-01-01');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 审批文件, 公用) VALUES ('K1', '发文', '01', '多级', 1, 1);\n"));
    const bool dated = m.table == "合同事务处理人合同类型授权";
    const QString insert = dated ? QStringLiteral("INSERT INTO %1 (%2, %3, 开始日期) VALUES (?, ?, '2026-01-05')")
                                 : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)");
    for (int i = 0; i < rows; ++i) db.Exec(insert.arg(m.table, m.keyColumn, m.codeColumn), {m.key, m.codes[i % 2]});
}

// Every stored row, whole, in ID order.
QStringList Stored(const TestDb& db, const Member& m) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(m.table))) {
        QStringList f;
        for (int i = 0; i < r.count(); ++i) f << (r.isNull(i) ? QStringLiteral("null") : r.value(i).toString());
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

QWidget* OpenList(const Member& m) {
    QWidget* d = Screens::Load(m.screen);
    auto* title = ::Find<QLabel>(d, "Label1");
    title->setText(QStringLiteral("标题"));
    KeyedDialog::SetTag(title, m.key);
    return Drive::Open(m.screen);
}

FlexGrid* Grid(QWidget* d) { return Drive::Get<FlexGrid>(d, "MSFlexGrid1"); }
bool Visible(QWidget* d, const char* name) { return Drive::Get<QWidget>(d, QString::fromUtf8(name))->isVisible(); }

// The row whose entry cell the cell button stands in, as the user sees it; -1 when the
// button is away.
int ButtonRow(QWidget* d) {
    auto* button = Drive::Get<QPushButton>(d, "Command5");
    if (!button->isVisible()) return -1;
    FlexGrid* g = Grid(d);
    const QPoint centre = g->mapFrom(d, button->geometry().center());
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        const QRect cell = g->CellRect(r, 1);
        if (cell.top() <= centre.y() && centre.y() <= cell.bottom() && cell.right() >= centre.x() && cell.left() <= centre.x())
            return g->PlacedCell(button).row == r ? r : -2;
    }
    return -2;  // over no entry cell, or not where the grid has it
}

void ScrollList(QWidget* w, int notches) {
    const QPoint at = w->rect().center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

void members() {
    QTest::addColumn<QString>("screen");
    for (const char* s : {"frm合同事务处理人对应合同类型设置", "frm合同类型使用部门", "frm文件类型的使用部门"})
        QTest::newRow(s) << QString::fromUtf8(s);
}

const char* const kAllMembers[] = {"frm合同事务处理人对应合同类型设置", "frm合同类型使用部门", "frm文件类型的使用部门",
                                   "frm合同会签路径覆盖范围设置", "frm合同事务处理人覆盖部门设置"};
void allMembers() {
    QTest::addColumn<QString>("screen");
    for (const char* s : kAllMembers) QTest::newRow(s) << QString::fromUtf8(s);
}

// The codes of the list's entries, in grid order.
QStringList Codes(QWidget* d) {
    QStringList out;
    for (const QString& entry : Drive::GridColumn(d, "MSFlexGrid1", 1)) out << entry.section(QLatin1Char(' '), 0, 0);
    return out;
}
// The codes stored under the key, in ID order.
QStringList StoredCodes(const TestDb& db, const Member& m) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY ID").arg(m.codeColumn, m.table, m.keyColumn), {m.key}))
        out << r.value(0).toString();
    return out;
}
// The keys of the departments right under a node of the tree, its waiting ones made.
QStringList Below(QWidget* d, const QString& key) {
    auto* tree = Drive::Get<TreeView>(d, "TreeView1");
    QTreeWidgetItem* node = tree->Node(key);
    if (!node) return {QStringLiteral("no ") + key};
    tree->FillChildren(node);
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i) out << TreeView::Key(node->child(i));
    return out;
}
// "添加", the tree opened, the member's node picked and taken with "确定".
void PickNew(QWidget* d, const Member& m) {
    Drive::Click(d, "Command1");
    Drive::Click(d, "Command5");
    Drive::ClickNode(d, "TreeView1", m.node);
    Drive::Click(d, "Label3(0)");
}
}

class TstDeptListDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // "添加", the tree opened from the new row and an entry picked; then the user leaves
    // the new row (a key, a click on a stored row, the wheel) or deletes the row the
    // button stands on. The tree goes with its button, so "确定" can no longer write the
    // pick into a stored row, and the save replaces none.
    void pickNeverLandsInAnotherRow_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("how");
        for (const char* s : {"frm合同事务处理人对应合同类型设置", "frm合同类型使用部门"})
            for (const char* how : {"up key", "click on a stored row", "wheel", "its row deleted"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(s), QString::fromUtf8(how))))
                    << QString::fromUtf8(s) << QString::fromUtf8(how);
    }
    void pickNeverLandsInAnotherRow() {
        QFETCH(QString, screen);
        QFETCH(QString, how);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 30);
        QWidget* d = OpenList(m);
        FlexGrid* g = Grid(d);
        QStringList before = Stored(fx.db, m);
        Drive::Click(d, "Command1");
        const int added = g->Rows() - 1;
        QCOMPARE(added, 31);
        if (how == "its row deleted") {
            // The button goes to the clicked stored row; the tree is opened from there.
            Drive::ClickCell(d, "MSFlexGrid1", 30, 1);
            QCOMPARE(ButtonRow(d), 30);
        } else {
            QCOMPARE(ButtonRow(d), added);
        }
        Drive::Click(d, "Command5");
        Drive::ClickNode(d, "TreeView1", m.node);
        QVERIFY(Visible(d, "Label3(0)"));
        if (how == "up key") {
            Drive::Key(d, "MSFlexGrid1", Qt::Key_Up);
        } else if (how == "click on a stored row") {
            Drive::ClickCell(d, "MSFlexGrid1", added - 1, 1);
        } else if (how == "wheel") {
            QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(d, "TreeView1"));
            ScrollList(g->viewport(), 3);
        } else {
            Drive::Answer(vbYes);
            Drive::Click(d, "Command3");
            before.removeAt(29);
        }
        QVERIFY(!Visible(d, "TreeView1"));
        QVERIFY(!Visible(d, "Label3(0)"));
        QVERIFY(!Visible(d, "Label3(1)"));
        // The keys that were in the tree are the grid's: Enter or Space press no button.
        if (how == "wheel") QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        // The button stands on the clicked row, or is away.
        QCOMPARE(ButtonRow(d), how == "click on a stored row" ? added - 1 : -1);
        Drive::Click(d, "Command2");
        QCOMPARE(Stored(fx.db, m), before);
    }

    // A stored row gets another entry the way it always did: click it, open the tree
    // with the button that now stands on it, pick, "确定", "保存". Before the first
    // "添加" the button does not show. The save reads the list anew: the button and the
    // tree go with the rows they stood on.
    void storedRowTakesThePick_data() { members(); }
    void storedRowTakesThePick() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 3);
        QWidget* d = OpenList(m);
        const QStringList before = Stored(fx.db, m);
        Drive::ClickCell(d, "MSFlexGrid1", 2, 1);
        QCOMPARE(ButtonRow(d), -1);
        Drive::Click(d, "Command1");
        QCOMPARE(ButtonRow(d), 4);
        Drive::ClickCell(d, "MSFlexGrid1", 2, 1);
        QCOMPARE(ButtonRow(d), 2);
        Drive::Click(d, "Command5");
        Drive::ClickNode(d, "TreeView1", m.node);
        Drive::Click(d, "Label3(0)");
        QVERIFY(!Visible(d, "TreeView1"));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1).value(1).section(' ', 0, 0), m.picked);
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1).value(3), QString());
        Drive::Click(d, "Command5");  // opened again and left open over the save
        Drive::Click(d, "Command2");
        QStringList expected = before;
        expected[1].replace(QLatin1Char(' ') + m.codes[1], QLatin1Char(' ') + m.picked);
        QCOMPARE(Stored(fx.db, m), expected);
        QCOMPARE(ButtonRow(d), -1);
        QVERIFY(!Visible(d, "TreeView1"));
        QVERIFY(!Visible(d, "Label3(0)"));
    }

    // Opened while another program holds the database, the dialog stays closed and one
    // box says so: no empty list is offered to be filled and saved again. Once the
    // database is free it opens with its stored entries.
    void opensOnlyOnWhatItRead_data() { allMembers(); }
    void opensOnlyOnWhatItRead() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 1);
        const QStringList before = Stored(fx.db, m);
        {
            DatabaseHeld held(fx.db);
            Drive::ClearMessages();
            if (QWidget* d = Screens::Load(m.screen)) {
                KeyedDialog::SetTag(::Find<QLabel>(d, "Label1"), m.key);
                Screens::ShowModal(m.screen);
            }
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY(!Screens::Get(m.screen));
        }
        QCOMPARE(Stored(fx.db, m), before);
        QWidget* d = OpenList(m);
        QCOMPARE(Codes(d), QStringList{m.codes[0]});
    }

    // The department tree is read each time it is shown: what another administrator
    // renamed, added or ended shows as stored at the next opening, in the same dialog or
    // in the dialog opened again, also when the connection was opened again meanwhile.
    void treeShowsWhatIsStored_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("sameDialog");
        QTest::addColumn<bool>("reopen");
        for (const char* s : {"frm合同类型使用部门", "frm文件类型的使用部门", "frm合同会签路径覆盖范围设置", "frm合同事务处理人覆盖部门设置"})
            for (bool same : {true, false})
                for (bool reopen : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2%3").arg(QString::fromUtf8(s), same ? "the same dialog" : "opened again",
                                                                           reopen ? ", connection opened again" : "")))
                        << QString::fromUtf8(s) << same << reopen;
    }
    void treeShowsWhatIsStored() {
        QFETCH(QString, screen);
        QFETCH(bool, sameDialog);
        QFETCH(bool, reopen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 1);
        fx.db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D4', '后勤', 4)");
        fx.db.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D4', 'D1', '2020-01-01')");
        // The connection as a screen that opens it again leaves it: nothing written through it.
        if (reopen) QVERIFY(ReopenConnection());
        QWidget* d = OpenList(m);
        Drive::Click(d, "Command1");
        Drive::Click(d, "Command5");
        QCOMPARE(Below(d, "$D1"), (QStringList{"$D2", "$D4"}));
        Drive::Click(d, "Command5");
        QVERIFY(!Visible(d, "TreeView1"));
        if (!sameDialog) {
            Drive::Click(d, "Command4");
            Drive::Settle();
        }
        OtherAdmin other(fx.db);
        other.Exec("UPDATE 职能部门new SET 职能部门名称 = '财务二部' WHERE 职能部门编号 = 'D2'");
        other.Exec("UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D4'");
        other.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D3', '审计', 3)");
        other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D3', 'D1', '2026/1/5')");
        if (reopen) QVERIFY(ReopenConnection());
        if (!sameDialog) {
            d = OpenList(m);
            Drive::Click(d, "Command1");
        }
        Drive::ClearMessages();
        Drive::Click(d, "Command5");
        QVERIFY(Visible(d, "TreeView1"));
        QCOMPARE(Below(d, "$D1"), (QStringList{"$D2", "$D3"}));
        QCOMPARE(Drive::Get<TreeView>(d, "TreeView1")->Node("$D2")->text(0), QStringLiteral("D2 财务二部"));
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // While another program holds the database, the tree's opening (the first, or a later
    // one) says so once and shows no tree; once the database is free it opens.
    void treeOpeningWhileHeld_data() {
        QTest::addColumn<bool>("first");
        QTest::newRow("first opening") << true;
        QTest::newRow("a later opening") << false;
    }
    void treeOpeningWhileHeld() {
        QFETCH(bool, first);
        const Member m = Of("frm合同类型使用部门");
        ScreenFixture fx;
        Fixture(fx.db, m, 1);
        QWidget* d = OpenList(m);
        Drive::Click(d, "Command1");
        if (!first) {
            Drive::Click(d, "Command5");
            Drive::Click(d, "Command5");
        }
        {
            DatabaseHeld held(fx.db);
            Drive::ClearMessages();
            Drive::Click(d, "Command5");
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY2(Drive::Messages().first().startsWith("数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。"),
                     qPrintable(Drive::Messages().first()));
            QVERIFY(!Visible(d, "TreeView1"));
            QVERIFY(!Visible(d, "Label3(0)"));
        }
        Drive::ClearMessages();
        Drive::Click(d, "Command5");
        QCOMPARE(Drive::Messages(), QStringList());
        QVERIFY(Visible(d, "TreeView1"));
        QCOMPARE(Below(d, "$D1"), QStringList{"$D2"});
    }

    // Coming back to the dialog reads the list again, keeping the entry picked and not
    // saved yet; a read that fails then leaves the list as it was, said once.
    void readAgainOnReturn_data() { allMembers(); }
    void readAgainOnReturn() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 1);
        QWidget* d = OpenList(m);
        PickNew(d, m);
        // Another program stores a second entry meanwhile.
        const bool dated = m.table == "合同事务处理人合同类型授权";
        fx.db.Exec(QString::fromUtf8(dated ? "INSERT INTO %1 (%2, %3, 开始日期) VALUES (?, ?, '2026-01-05')" : "INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                       .arg(m.table, m.keyColumn, m.codeColumn),
                   {m.key, m.codes[1]});
        const QStringList shown = Drive::GridColumn(d, "MSFlexGrid1", 1);
        {
            DatabaseHeld held(fx.db);
            Drive::ClearMessages();
            ActivatedAgain(d);
            QCOMPARE(Drive::Messages().size(), 1);
            QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), shown);
        }
        Drive::ClearMessages();
        ActivatedAgain(d);
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Codes(d), (QStringList{m.codes[0], m.codes[1], m.picked}));
        QVERIFY(EditedRecord::Of(Grid(d))->IsTyped());
        Drive::Click(d, "Command2");
        QCOMPARE(StoredCodes(fx.db, m), (QStringList{m.codes[0], m.codes[1], m.picked}));
        QVERIFY(!EditedRecord::Of(Grid(d))->IsTyped());
    }

    // Entries picked and not saved yet are the dialog's typing: closing asks first, 取消
    // keeps the dialog with them, 确定 drops them. What changes nothing, or was saved,
    // asks nothing.
    void closingAsksForWhatIsNotSaved_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("asks");
        for (const char* s : kAllMembers) {
            const QString screen = QString::fromUtf8(s);
            const auto row = [&](const char* how, bool asks) {
                QTest::newRow(qPrintable(screen + QStringLiteral(", ") + QString::fromUtf8(how))) << screen << QString::fromUtf8(how) << asks;
            };
            row("nothing picked", false);
            row("a new entry picked", true);
            row("a stored row given another entry", true);
            row("a new entry picked, its row deleted", false);
            row("a new entry picked and saved", false);
            if (screen == "frm合同事务处理人对应合同类型设置") row("全部付款", true);
        }
    }
    void closingAsksForWhatIsNotSaved() {
        QFETCH(QString, screen);
        QFETCH(QString, how);
        QFETCH(bool, asks);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 1);
        QWidget* d = OpenList(m);
        if (how == "nothing picked") {
            Drive::Click(d, "Command1");
            Drive::Click(d, "Command5");
            Drive::ClickNode(d, "TreeView1", m.node);  // clicked, not taken
        } else if (how == "全部付款") {
            Drive::Click(d, "Command1");
            Drive::Click(d, "Command5");
            Drive::Click(d, "Label3(2)");
        } else if (how == "a stored row given another entry") {
            Drive::Click(d, "Command1");
            Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
            Drive::Click(d, "Command5");
            Drive::ClickNode(d, "TreeView1", m.node == "$D1" ? QStringLiteral("$D2") : m.node);
            Drive::Click(d, "Label3(0)");
        } else {
            PickNew(d, m);
            if (how.endsWith("deleted")) {
                Drive::ClickCell(d, "MSFlexGrid1", 2, 1);
                Drive::Answer(vbYes);
                Drive::Click(d, "Command3");
            } else if (how.endsWith("saved")) {
                Drive::Click(d, "Command2");
            }
        }
        const QStringList stored = Stored(fx.db, m);
        const QStringList shown = Drive::GridColumn(d, "MSFlexGrid1", 1);
        const QPointer<QWidget> alive(d);
        Drive::ClearMessages();
        if (asks) {
            Drive::Answer(vbCancel);
            Drive::Click(d, "Command4");
            Drive::Settle();
            QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
            QVERIFY(alive && alive->isVisible());
            QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), shown);
            Drive::ClearMessages();
            Drive::Answer(vbOK);
        }
        Drive::Click(d, "Command4");
        Drive::Settle();
        QCOMPARE(Drive::Messages(), asks ? QStringList{EditedRecord::DropQuestion()} : QStringList());
        QVERIFY(!alive || !alive->isVisible());
        QCOMPARE(Stored(fx.db, m), stored);
    }

    // A save whose list cannot be read again: the box says the list was saved, and the
    // new row counts as stored from then on, so that the next save writes it once, not twice.
    // An entry picked, then ended or deleted by another before "保存": nothing is stored,
    // one box names it, the list is read again and the entry stays picked. A contract type
    // never ends: only one deleted is refused.
    void aPickGoesOnlyUnderWhatIsStillThere_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("refused");
        for (const char* s : kAllMembers) {
            const QString screen = QString::fromUtf8(s);
            const bool types = Of(screen).table == "合同事务处理人合同类型授权";
            const QString code = Of(screen).picked;
            const QString table = types ? "合同类型" : "职能部门new", column = types ? "合同类型编号" : "职能部门编号";
            QTest::addRow("%s, deleted", s) << screen << QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'").arg(table, column, code) << true;
            if (!types)
                QTest::addRow("%s, ended", s) << screen
                                              << QStringLiteral("UPDATE %1 SET 终止日期 = '2026-01-05' WHERE %2 = '%3'").arg(table, column, code)
                                              << true;
            QTest::addRow("%s, renamed", s) << screen
                                            << QStringLiteral("UPDATE %1 SET %2 = '新名' WHERE %3 = '%4'")
                                                   .arg(table, types ? "合同类型" : "职能部门名称", column, code)
                                            << false;
        }
    }
    void aPickGoesOnlyUnderWhatIsStillThere() {
        QFETCH(QString, screen);
        QFETCH(QString, other);
        QFETCH(bool, refused);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 0);
        QWidget* d = OpenList(m);
        PickNew(d, m);
        const QString entry = Drive::GridColumn(d, "MSFlexGrid1", 1).value(0);
        QCOMPARE(entry.section(' ', 0, 0), m.picked);
        OtherAdmin(fx.db).Exec(other);
        Drive::ClearMessages();
        Drive::Click(d, "Command2");
        if (!refused) {
            QCOMPARE(StoredCodes(fx.db, m), QStringList{m.picked});
            return;
        }
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("“%1”已不存在").arg(entry)});
        QCOMPARE(StoredCodes(fx.db, m), QStringList());
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{entry});
        QVERIFY(Drive::Typed(d));
    }

    // The contract types of the handler's tree are read each time the tree is shown: a type
    // another added or deleted shows so at the next opening, the category opened kept.
    void typeTreeShowsWhatIsStored() {
        const Member m = Of("frm合同事务处理人对应合同类型设置");
        ScreenFixture fx;
        Fixture(fx.db, m, 1);
        QWidget* d = OpenList(m);
        Drive::Click(d, "Command1");
        Drive::Click(d, "Command5");
        auto* tree = Drive::Get<TreeView>(d, "TreeView1");
        QVERIFY(tree->Node("LX T4"));
        tree->Node("FKHT")->setExpanded(true);
        Drive::Click(d, "Command5");
        OtherAdmin other(fx.db);
        other.Exec("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T5', '戊', '付款合同')");
        other.Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = 'T4'");
        Drive::Click(d, "Command5");
        QVERIFY(tree->Node("LX T5"));
        QCOMPARE(tree->Node("LX T5")->parent(), tree->Node("FKHT"));
        QVERIFY(!tree->Node("LX T4"));
        QVERIFY(tree->Node("FKHT")->isExpanded());
    }

    void saveWhoseListCannotBeReadAgain_data() { members(); }
    void saveWhoseListCannotBeReadAgain() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m, 1);
        QWidget* d = OpenList(m);
        Drive::Click(d, "Command1");
        Drive::Click(d, "Command5");
        Drive::ClickNode(d, "TreeView1", m.node);
        Drive::Click(d, "Label3(0)");
        Drive::ClearMessages();
        {
            const ReadsRefused refused(m.table, "INSERT INTO [" + m.table + "]");
            Drive::Click(d, "Command2");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "列表已保存。", "", m.table), qPrintable(Drive::Messages().first()));
        QCOMPARE(Stored(fx.db, m).size(), 2);
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1).value(1).section(' ', 0, 0), m.picked);
        Drive::Click(d, "Command2");
        QCOMPARE(Stored(fx.db, m).size(), 2);
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1).size(), 2);
    }
};

QTEST_MAIN(TstDeptListDialog)
#include "tst_deptlistdialog.moc"
