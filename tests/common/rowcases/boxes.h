/*
 * Builds the row cases for the boxes group: the list BoxesRowCases returns, each entry a name, a
 * fixture that fills the test database, and a body that drives one screen. Two description
 * structs, Heading and DroppedNew, are turned into cases by HeadingCase and DroppedNewCase, which
 * format a name and wrap a lambda around a copy of the description. The remaining cases are
 * written out in full inside BoxesRowCases. Fixture helpers add rows on top of other groups'
 * fixtures, and reader helpers (BoxesShown, StoredOffices, OfficeLine) take snapshots that a body
 * compares before and after an action. Case names are built at run time and kept in
 * function-static lists, so the name pointer each RowCase holds stays valid after its builder
 * returns.
 */
#pragma once
// What the boxes show when the record they show is not a stored one: a letter that
// reaches no line of a list, a new record dropped by a press on an empty list, the node
// above the node shown closed, a date box given today or cleared, a name holding a line
// break. The boxes show a stored record, a new one being typed, or nothing.
#include "RowCase.h"
#include "NoLinePress.h"
#include "../../organisation/AuthFixture.h"

#include "accounts.h"
#include "approval.h"
#include "budget.h"
#include "charges.h"
#include "contracts.h"
#include "documents.h"
#include "organisation.h"
#include "suppliers.h"

#include "common/EditedRecord.h"
#include "common/TreeView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace BoxesCases {
// What every box of the window's records shows, box by box ("name=value").
inline QStringList BoxesShown(const QWidget* w) {
    // Walks every EditedRecord under the window and each of its boxes in turn, reading the text by
    // widget kind. A box of any other kind gives an empty value, so only its name shows a change.
    // The result is only compared with another call on the same window, never read entry by entry.
    QStringList out;
    for (const EditedRecord* r : w->findChildren<EditedRecord*>()) {
        for (const QWidget* b : r->Boxes()) {
            QString value;
            // The casts are tried in order and the first match wins; a QDateEdit matches only the
            // last branch, because it is a QDateTimeEdit and not a QLineEdit.
            if (auto* e = qobject_cast<const QLineEdit*>(b)) value = e->text();
            else if (auto* p = qobject_cast<const QPlainTextEdit*>(b)) value = p->toPlainText();
            else if (auto* c = qobject_cast<const QComboBox*>(b)) value = c->currentText();
            else if (auto* a = qobject_cast<const QAbstractButton*>(b)) value = a->isChecked() ? QStringLiteral("✓") : QString();
            else if (auto* d = qobject_cast<const QDateTimeEdit*>(b)) value = d->text();
            // For example, a line edit named Text1 holding 支票 gives "Text1=支票", and an unticked
            // check box named Check1 gives "Check1=".
            out << b->objectName() + QLatin1Char('=') + value;
        }
    }
    // The list is empty when the window has no EditedRecord or its records have no boxes.
    return out;
}

// A grid of records whose heading begins with a letter that none of its lines begins
// with: the screen, the rows it needs, the grid, the line clicked (its column is the one
// the letter searches) and the letter.
struct Heading {
    // Screen name as given to Drive::Open; it also opens the case name.
    const char* screen;
    // Fills the database before the body runs; it must give the grid at least row+1 lines, because
    // the body presses ↓ from `row`.
    std::function<void(const TestDb&)> fixture;
    // Object name of the grid the letter is sent to.
    const char* grid;
    // Line clicked first; the body expects it to stay both shown and current after the letter.
    int row;
    // Column clicked on that line, which is also the column the grid searches by letter.
    int column;
    // UTF-8 text of the letter, sent as key text or as an input method commit.
    const char* letter;
};

// The letter typed (or committed by an input method) on the grid, the record of `row`
// shown: no record is shown or read again, the boxes keep what they show, the grid stays
// on the line, nothing is typed or said; the next ↓ goes on from the line.
inline RowCase HeadingCase(const Heading& h, bool inputMethod) {
    // The name reads, for example, "frm供应商设置: 供 typed on MSFlexGrid1, only its heading begins with
    // it: nothing shown, nothing moved"; the input method variant replaces "typed" with "committed
    // by an input method".
    const QString name = QStringLiteral("%1: %2 %3 on %4, only its heading begins with it: nothing shown, nothing moved")
                             .arg(QString::fromUtf8(h.screen), QString::fromUtf8(h.letter),
                                  inputMethod ? QStringLiteral("committed by an input method") : QStringLiteral("typed"),
                                  QString::fromUtf8(h.grid));
    // The name's bytes go into a function-static list that is never cleared, so the pointer handed
    // to RowCase still points at live data after this call returns.
    const QByteArray stored = name.toUtf8();
    static QList<QByteArray> names;
    names << stored;
    // The lambda copies h and inputMethod because the Heading passed in lives in BoxesRowCases'
    // local array, which is gone by the time the case runs.
    return {names.last().constData(), h.fixture, [h, inputMethod](const TestDb&) {
                QWidget* w = Drive::Open(QString::fromUtf8(h.screen));
                QVERIFY(w);
                const QString gridName = QString::fromUtf8(h.grid);
                auto* grid = Drive::Get<FlexGrid>(w, gridName);
                // Clicking the cell first means the check on the shown row confirms the starting
                // state before the letter can change anything.
                Drive::ClickCell(w, gridName, h.row, h.column);
                QCOMPARE(EditedRecord::Of(grid)->Shown().row(), h.row);
                // Snapshot of every box, compared after the letter to show that no record was
                // loaded into them.
                const QStringList before = BoxesShown(w);
                // Cleared so that any message afterwards can only come from the letter.
                Drive::ClearMessages();
                const QString letter = QString::fromUtf8(h.letter);
                if (inputMethod) {
                    // The input method path delivers the letter as committed text rather than as a
                    // key press, covering grids that search on either event.
                    CommitThroughInputMethod(grid, letter);
                } else {
                    // The grid is given focus before the key is sent, so the letter is handled as
                    // the grid's own keyboard input.
                    grid->setFocus();
                    // Qt::Key_unknown carries no key code, so the grid receives the letter only
                    // through the event's text.
                    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, letter, Qt::NoModifier);
                }
                // Lets work queued by the key or the commit finish before the boxes and the grid
                // are read.
                Drive::Settle();
                QCOMPARE(BoxesShown(w), before);
                QCOMPARE(EditedRecord::Of(grid)->Shown().row(), h.row);
                // The grid's own row and its current index are checked separately, since either
                // could move without the other.
                QCOMPARE(grid->Row(), h.row);
                QCOMPARE(grid->currentIndex().row(), h.row);
                QVERIFY(!Drive::Typed(w));
                QCOMPARE(Drive::Messages(), QStringList());
                // The ↓ proves the grid's position was left intact: starting from row 1 it must
                // show row 2, not the line after whatever the search might have reached.
                GridKey(w, h.grid, Qt::Key_Down);
                QCOMPARE(EditedRecord::Of(grid)->Shown().row(), h.row + 1);
            }};
}

// A new record typed and dropped with 取消 over the record the list marks: the screen, its
// rows, its list, the line clicked first, the add button (its caption 取消 in add mode),
// the new record typed box by box, what the boxes show once it is dropped (the marked
// record as stored), and a box typed afterwards.
struct DroppedNew {
    // Screen name, as in Heading.
    const char* screen;
    // Fills the database so that the list has a line `line` whose stored values match `shown`.
    std::function<void(const TestDb&)> fixture;
    // Object name of the list; a FlexGrid is clicked by cell, any other item view by item.
    const char* list;
    // Line clicked before adding; its record must come back once the new one is dropped.
    int line;
    // Object name of the add button, pressed once to enter add mode and once more to drop the new
    // record.
    const char* add;
    // Box name and text pairs, entered in order; a non-editable combo box is set by choosing its
    // text, every other box by typing.
    QList<std::pair<const char*, const char*>> typed;
    // Box name and expected text pairs after the drop, taken from the stored record of `line`.
    QList<std::pair<const char*, const char*>> shown;
    // Box typed into after the drop; its current text plus 改 is typed, so the new text always
    // differs from the stored one.
    const char* typedAfter;
};

// The list marks the line, the boxes show its record as stored and nothing is typed;
// what is typed afterwards counts: ↓ keeps it.
inline RowCase DroppedNewCase(const DroppedNew& d) {
    const QString name = QStringLiteral("%1: a new record typed over the record of line %2, 取消: the boxes show that record "
                                        "again, nothing typed; typed afterwards, ↓ holds it")
                             .arg(QString::fromUtf8(d.screen))
                             .arg(d.line);
    // Same function-static name store as in HeadingCase, kept separately for this builder.
    static QList<QByteArray> names;
    names << name.toUtf8();
    // d is copied into the lambda for the same reason as h in HeadingCase.
    return {names.last().constData(), d.fixture, [d](const TestDb&) {
                QWidget* w = Drive::Open(QString::fromUtf8(d.screen));
                QVERIFY(w);
                const QString listName = QString::fromUtf8(d.list);
                auto* list = Drive::Get<QAbstractItemView>(w, listName);
                // Column 1 is clicked on a FlexGrid, so every FlexGrid listed must have a column 1
                // on line `line`.
                if (qobject_cast<FlexGrid*>(list)) Drive::ClickCell(w, listName, d.line, 1);
                else Drive::ClickItem(w, listName, d.line);
                Drive::Click(w, QString::fromUtf8(d.add));
                // The caption must begin with 取消 at this point, which confirms the first press
                // switched the screen into add mode.
                QVERIFY(Drive::Text(w, QString::fromUtf8(d.add)).startsWith(QStringLiteral("取消")));
                for (const auto& [box, text] : d.typed) {
                    // The combo box is looked up twice: once as a QWidget to test its kind, once
                    // as a QComboBox to see whether it accepts typing.
                    if (qobject_cast<QComboBox*>(Drive::Get<QWidget>(w, QString::fromUtf8(box))) &&
                        !Drive::Get<QComboBox>(w, QString::fromUtf8(box))->isEditable())
                        Drive::Choose(w, QString::fromUtf8(box), QString::fromUtf8(text));
                    else Drive::Type(w, QString::fromUtf8(box), QString::fromUtf8(text));
                }
                // Confirms that the entries counted as typed, so the drop that follows has
                // something to discard.
                QVERIFY(Drive::Typed(w));
                Drive::ClearMessages();
                // The second press of the add button drops the new record; an empty message list
                // afterwards shows it was dropped without a question.
                Drive::Click(w, QString::fromUtf8(d.add));
                QCOMPARE(Drive::Messages(), QStringList());
                QCOMPARE(Drive::Text(w, QString::fromUtf8(d.add)), QStringLiteral("新增"));
                // After the drop the list must still mark the line clicked at the start, and its
                // record must be the one shown.
                QCOMPARE(list->currentIndex().row(), d.line);
                QCOMPARE(EditedRecord::Of(list)->Shown().row(), d.line);
                // Each box shows its stored value again; for example, on the bill type screen
                // Text2 goes from 专用发票 back to 普通发票.
                for (const auto& [box, text] : d.shown) QCOMPARE(Drive::Text(w, QString::fromUtf8(box)), QString::fromUtf8(text));
                QVERIFY(!Drive::Typed(w));
                const QString after = QString::fromUtf8(d.typedAfter);
                // For example, a Text2 showing 普通发票 is typed as 普通发票改.
                const QString typedText = Drive::Text(w, after) + QStringLiteral("改");
                Drive::Type(w, after, typedText);
                QVERIFY(Drive::Typed(w));
                // ↓ on the list is held back by the fresh typing: the text, the shown record and
                // the current line all stay where they were.
                Drive::Key(w, listName, Qt::Key_Down);
                QCOMPARE(Drive::Text(w, after), typedText);
                QCOMPARE(EditedRecord::Of(list)->Shown().row(), d.line);
                QCOMPARE(list->currentIndex().row(), d.line);
            }};
}

// Offices 01 and 02, 01 with phones and an English name a save of the boxes would blank,
// and the department 02 分公司 to pick.
inline void OfficesWithPhones(const TestDb& db) {
    // Starts from the charges group's offices and adds a second department, plus values for office
    // 01 in columns its boxes show, so a save that rewrote office 01 from its boxes would change
    // these stored values.
    ChargesCases::Offices(db);
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('02', '分公司');\n"
        "UPDATE 设置管理处 SET GYD_tel = '8801', 联系电话1 = '8802', GYD_Name_eng = 'Sun Garden', 传真 = '8803' WHERE GYD_DH = '01';\n"));
}
// Snapshot of the office table, one joined string per row ordered by office code, with NULL
// written as <null> so that a NULL turned into an empty string shows up as a difference.
inline QStringList StoredOffices(const TestDb& db) {
    return JoinedRows(db, "SELECT GYD_DH, GYD_Name, GYD_Name_eng, GYD_fzrName, GYD_tel, 对应部门代号, 传真, 联系电话1, 办公地址, "
                          "商用物业 FROM 设置管理处 ORDER BY GYD_DH", QStringLiteral("<null>"));
}

// Route kind K1 of the route cases, the categories its positions need to be listed, and
// kind K2 (type 01) without steps.
inline void RouteAndKindWithoutSteps(const TestDb& db) {
    // Builds on the documents group's route fixture, puts every department and every position into
    // category 01 (the updates have no WHERE), and adds kind K2 with no route steps.
    DocumentsCases::Route(db);
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
        "UPDATE 职能部门new SET 职能部门类别代号 = '01';\n"
        "UPDATE 岗位信息new SET 岗位类别代号 = '01';\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) VALUES ('K2', '收文', '01', '多级', 1);\n"));
}
// The route screen of K2, opened by the kinds screen's "流程设置".
inline QWidget* OpenRouteOfK2() {
    QWidget* kinds = Drive::Open(DocumentsCases::kKinds);
    Drive::ClickCell(kinds, "MSFlexGrid1", 1, 1);
    if (Drive::GridRow(kinds, "MSFlexGrid2", 2).value(1) != QStringLiteral("K2")) return nullptr;
    Drive::ClickCell(kinds, "MSFlexGrid2", 2, 1);
    Drive::Click(kinds, "Command7");
    // Two settles around a 20 ms wait give the route screen time to come up before Screens::Get
    // looks it up.
    Drive::Settle();
    QTest::qWait(20);
    Drive::Settle();
    return Screens::Get(DocumentsCases::kRoute);
}
// P1 会计 of D2 picked into the route's boxes from the tree.
inline void PickP1(QWidget* route) {
    // Command10 comes first, before the tree is used; the checks at the end confirm that the
    // department box and the position box were both filled from the tree.
    Drive::Click(route, "Command10");
    Drive::ClickNode(route, "TreeView1", "$D2");
    Drive::DblClickNode(route, "TreeView1", "GP1");
    QCOMPARE(Drive::Text(route, "Text13"), QStringLiteral("D2 财务"));
    QVERIFY(Drive::Text(route, "Text1").startsWith(QStringLiteral("P1 会计")));
}

// 55, 1001, 6601 (660101 to 660103 below it) and 6602: 6601's children are made when it
// is first opened.
inline void ChartWithLeadingSubjects(const TestDb& db) {
    // Each token names a subject, with "child>parent" placing a subject under another; the update
    // then sets the same operator and update time on every subject.
    AccountsFixture::Subjects("55 1001 6601 660101>6601 660102>6601 660103>6601 6602");
    db.Exec("UPDATE 财务科目 SET CzyDH = '7000', Updatedate = '2020-01-01 08:00:00'");
}
// A click on the open sign in front of a node of the subject tree.
inline void ClickSign(QWidget* w, const char* key) {
    // Clicks the expand sign of an open node and requires the node to be closed afterwards; a node
    // that is missing or already closed fails the case before any click.
    auto* tree = Drive::Get<TreeView>(w, "TreeView1");
    QTreeWidgetItem* node = tree->Node(QString::fromUtf8(key));
    QVERIFY(node && node->isExpanded());
    const QRect r = tree->visualItemRect(node);
    // The sign sits in the indentation to the left of the item's rectangle, so half an indentation
    // to the left of it, at the row's vertical middle, lands on the sign rather than on the item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() - tree->indentation() / 2, r.center().y()));
    QVERIFY(!node->isExpanded());
}

// The authorisation fixture with GL04's name stored in two lines.
inline void OfficeNameInTwoLines(const TestDb& db) {
    // The name is passed as a bound value so that its CR LF pair is stored as it is.
    LoadAuthFixture(db);
    db.Exec("UPDATE 设置管理处 SET GYD_Name = ? WHERE GYD_DH = 'GL04'", {QStringLiteral("四号项目\r\n二期")});
}
// The line of a list whose code is this, and whether the list gives it the room its text
// needs.
inline QString OfficeLine(const QWidget* w, const char* list, const char* code) {
    // Finds the item whose UserRole data equals the code and returns its text, prefixed with "cut:
    // " when the row is shorter than the text needs.
    auto* l = Drive::Get<QListWidget>(w, QString::fromUtf8(list));
    for (int i = 0; i < l->count(); ++i) {
        QListWidgetItem* item = l->item(i);
        if (item->data(Qt::UserRole).toString() != QString::fromUtf8(code)) continue;
        // A 10000 by 10000 rectangle leaves room for the whole text, so the measured height counts
        // every line it breaks into; a one-line text needs one line height and a two-line text
        // about twice that.
        const QRect needed = QFontMetrics(l->font()).boundingRect(QRect(0, 0, 10000, 10000), 0, item->text());
        if (l->visualItemRect(item).height() < needed.height()) return QStringLiteral("cut: ") + item->text();
        return item->text();
    }
    // An empty string is returned when no item carries the code, which fails any comparison with
    // an expected line.
    return {};
}
}

inline QList<RowCase> BoxesRowCases() {
    using namespace BoxesCases;
    QList<RowCase> cases;

    // Five grids, each with row 1 and column 1 clicked and a letter that only the grid's heading
    // begins with.
    const Heading headings[] = {
        {"frm收费方式设置", ChargesCases::PaymentMethods, "MSFlexGrid2", 1, 1, "收"},
        {"FrmXZ文件类型及名称设置", DocumentsCases::Kinds, "MSFlexGrid1", 1, 1, "类"},
        {"frm供应商设置", SuppliersCases::Suppliers, "MSFlexGrid1", 1, 1, "供"},
        {"frm合同类型设置", ContractsCases::Types, "MSFlexGrid1", 1, 1, "类"},
        {"frm奖金类审批流程设置", ApprovalCases::BonusFlows, "MSFlexGrid1", 1, 1, "编"},
    };
    // Each heading gives two cases, one typing the letter and one committing it by input method,
    // so this loop adds ten cases.
    for (const Heading& h : headings)
        for (const bool inputMethod : {false, true}) cases << HeadingCase(h, inputMethod);

    // Four screens with a list or grid, an add button named Command1 and boxes that a new record
    // can be typed into.
    const DroppedNew dropped[] = {
        {"frm管理处设置", OfficesWithPhones, "Grid6", 1, "Command1",
         {{"Text9(0)", "88"}, {"Text9(1)", "取消的项目"}, {"Text9(2)", "新路"}, {"Text9(3)", "丙"}, {"Combo1", "公租物业"}},
         {{"Text9(0)", "01"}, {"Text9(1)", "一号"}, {"Text9(2)", "一路"}, {"Text9(3)", "甲"}, {"Text9(4)", "8801"},
          {"Text9(11)", "Sun Garden"}, {"Combo1", "居住物业"}},
         "Text9(1)"},
        {"frm票据类型设置", ChargesCases::BillTypes, "MSFlexGrid1", 1, "Command1",
         {{"Text1", "03"}, {"Text2", "专用发票"}, {"Text4", "25"}},
         {{"Text1", "01"}, {"Text2", "普通发票"}, {"Text4", "50"}},
         "Text2"},
        {"frm收费方式设置", ChargesCases::PaymentMethods, "MSFlexGrid2", 1, "Command1",
         {{"Text1(0)", "支票"}, {"Text1(3)", "三日到账"}},
         {{"Text1(0)", "现金"}, {"Text1(3)", ""}},
         "Text1(3)"},
        {"frm会计科目转换", AccountsCases::Conversions, "List1", 1, "Command1",
         {{"Text1", "FP9"}, {"Text2", "新票"}},
         {{"Text1", "FP2"}, {"Text2", "票2"}},
         "Text2"},
    };
    // Four more cases, one for each screen above.
    for (const DroppedNew& d : dropped) cases << DroppedNewCase(d);

    cases << QList<RowCase>{
        {"管理处设置: 01 shown, a new office 88 typed with its department and kind, 取消, 保存 → 是: office 01 stored as "
         "it was (its phones and English name kept), no office 88",
         OfficesWithPhones, [](const TestDb& db) {
             // The snapshot is taken before the screen opens, so any write the screen makes,
             // including to office 01, breaks the comparison at the end.
             const QStringList before = StoredOffices(db);
             QWidget* w = Drive::Open("frm管理处设置");
             Drive::ClickCell(w, "Grid6", 1, 2);
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text9(0)", "88");
             Drive::Type(w, "Text9(1)", "取消的项目");
             Drive::Type(w, "Text9(2)", "新路");
             Drive::Type(w, "Text9(3)", "丙");
             // Command5 is pressed before the department tree is used; picking 02 makes the
             // department differ from office 01's own.
             Drive::Click(w, "Command5");
             Drive::DblClickNode(w, "TreeView1", "$02");
             Drive::Choose(w, "Combo1", "公租物业");
             // The second press of Command1 drops the new office 88.
             Drive::Click(w, "Command1");
             // Text9(6) begins with 01 again rather than the 02 picked, showing the boxes were
             // refilled from office 01.
             QCOMPARE(Drive::Text(w, "Text9(6)").left(2), QStringLiteral("01"));
             Drive::ClearMessages();
             // The yes answer is armed before Command3D20, so any question the save raises is
             // answered yes without blocking the case.
             Drive::Answer(vbYes);
             Drive::Click(w, "Command3D20");
             QCOMPARE(StoredOffices(db), before);
             // The grid still lists only the two stored offices, so nothing was inserted for 88.
             QCOMPARE(Drive::GridColumn(w, "Grid6", 2), (QStringList{"一号", "二号"}));
         }},
        {"签报流程设置: SF01 of category 01 shown, then SF02 whose category is no longer listed: no category shown, "
         "nothing typed",
         [](const TestDb& db) {
             ApprovalCases::SignOffs(db);
             // Moving SF02 to category 09 leaves it with a category that is no longer listed, so
             // the combo box has no entry to show for it.
             db.Exec("UPDATE 签报流程 SET 部门类别 = '09' WHERE 流程代号 = 'SF02'");
         },
         [](const TestDb&) {
             QWidget* w = Drive::Open(ApprovalCases::kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             QCOMPARE(Drive::Text(w, "Combo2"), QStringLiteral("01 公司本部"));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             // After SF01's 01 公司本部 the combo box must be empty, not left showing the previous
             // record's category.
             QCOMPARE(Drive::Text(w, "Combo2"), QString());
             QVERIFY(!Drive::Typed(w));
         }},
        {"签报流程设置: 新增 with category 01 chosen, 取消 over SF02 whose category is no longer listed: no category "
         "shown, nothing typed",
         [](const TestDb& db) {
             ApprovalCases::SignOffs(db);
             // A NULL category is the second way of having no listed category, covered here
             // together with the drop.
             db.Exec("UPDATE 签报流程 SET 部门类别 = NULL WHERE 流程代号 = 'SF02'");
         },
         [](const TestDb&) {
             QWidget* w = Drive::Open(ApprovalCases::kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             // The first Command7 enters add mode and the second drops the new record, so the 01
             // category chosen in between must not stay in view.
             Drive::Click(w, "Command7");
             Drive::Choose(w, "Combo2", "01 公司本部");
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF02"));
             QCOMPARE(Drive::Text(w, "Combo2"), QString());
             QVERIFY(!Drive::Typed(w));
         }},
        {"预算调整科目类别设置: 管理费用类 deleted: the boxes empty, nothing typed; a click shows 人工成本类",
         BudgetCases::Categories, [](const TestDb& db) {
             QWidget* w = Drive::Open(BudgetCases::kCategories);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("管理费用类"));
             // The yes answer is armed for the delete question that Command4 raises.
             Drive::Answer(vbYes);
             Drive::Click(w, "Command4");
             QCOMPARE(JoinedRows(db, "SELECT 科目类别 FROM 预算调整科目类别"), QStringList{"人工成本类"});
             // After the delete both boxes are empty and nothing counts as typed, so the next
             // click loads a record without a question about unsaved typing.
             QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
             QCOMPARE(Drive::Text(w, "Text1(1)"), QString());
             QVERIFY(!Drive::Typed(w));
             Drive::ClearMessages();
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Text1(0)"), QStringLiteral("人工成本类"));
         }},
        {"签报流程设置: SF02 without a set-up date, 年, a letter and a full-width ２ committed by an input method into its "
         "date box: no date, nothing typed; 确定 stores no date",
         [](const TestDb& db) {
             ApprovalCases::SignOffs(db);
             // SF02 starts with no set-up date, so a date box that showed anything afterwards
             // would come only from the committed text.
             db.Exec("UPDATE 签报流程 SET 设置日期 = NULL WHERE 流程代号 = 'SF02'");
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open(ApprovalCases::kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             auto* date = Drive::Get<QDateEdit>(w, "DTPicker1");
             // Each text is committed and then focus moves to Text2, which ends the date box's
             // editing; the box must still be blank and nothing typed, and QVERIFY2 names the text
             // that failed.
             for (const QString& text : {QStringLiteral("年"), QStringLiteral("a"), QStringLiteral("２")}) {
                 CommitThroughInputMethod(date, text);
                 Drive::Get<QWidget>(w, "Text2")->setFocus(Qt::TabFocusReason);
                 QCOMPARE(date->text().trimmed(), QString());
                 QVERIFY2(!Drive::Typed(w), qPrintable(text));
             }
             Drive::Type(w, "Text2", "乙改");
             Drive::Click(w, "Command6");
             // The flow is read back as joined fields; the empty middle field shows no date was
             // stored, while the name carries the 乙改 typed into Text2.
             QCOMPARE(ApprovalCases::Flow(db, "SF02"), QStringLiteral("乙改||"));
         }},
        {"组策略: no group chosen, 新增 GR9 新加组 stored with 确定: the boxes keep it; 新加组改 typed over its name "
         "counts, ↓ holds it",
         OrganisationCases::Groups, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             auto* list = Drive::Get<QListWidget>(w, "List1");
             // No group is selected at the start, so the new group is added without any current
             // line in the list.
             QVERIFY(list->selectedItems().isEmpty());
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "GR9");
             Drive::Type(w, "Text2", "新加组");
             Drive::Type(w, "Text4", "1");
             // Command2 saves the new group; the stored row and the boxes must both hold it
             // afterwards, with nothing counted as typed.
             Drive::Click(w, "Command2");
             QCOMPARE(OrganisationCases::StoredGroups(db).last(), QStringLiteral("GR9|新加组||1"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("新加组"));
             QVERIFY(!Drive::Typed(w));
             // Typing over the saved name makes the record count as typed again.
             Drive::Type(w, "Text2", "新加组改");
             QVERIFY(Drive::Typed(w));
             Drive::ClearMessages();
             // If ↓ asks whether to drop the typing, the armed 取消 answer keeps it; the checks that
             // follow require the text, the typed state and the code GR9 to be unchanged.
             Drive::Answer(vbCancel);
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("新加组改"));
             QVERIFY(Drive::Typed(w));
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("GR9"));
         }},
        {"组策略: no group chosen, 新增 GR9 新加组 stored with 确定, nothing typed: ↓ shows the first group, not the second",
         OrganisationCases::Groups, [](const TestDb& db) {
             QWidget* w = Drive::Open("frmRole");
             auto* list = Drive::Get<QListWidget>(w, "List1");
             QVERIFY(list->selectedItems().isEmpty());
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "GR9");
             Drive::Type(w, "Text2", "新加组");
             Drive::Type(w, "Text4", "1");
             Drive::Click(w, "Command2");
             // Only the code is checked here; the full stored row is covered by the previous case.
             QCOMPARE(OrganisationCases::StoredGroups(db).last().left(4), QStringLiteral("GR9|"));
             QVERIFY(!Drive::Typed(w));
             Drive::ClearMessages();
             Drive::Key(w, "List1", Qt::Key_Down);
             QCOMPARE(list->currentRow(), 0);
             QVERIFY(list->item(0)->isSelected());
             QVERIFY(Drive::Text(w, "Text1") != QStringLiteral("GR9"));
             QVERIFY(list->item(0)->text().contains(Drive::Text(w, "Text1")));
         }},
        {"收费方式设置: a new 支票 with its fee ticked, a press on the empty list, 确定: the editor empty, nothing typed; "
         "新增 and 确定 then add it",
         nullptr, [](const TestDb& db) {
             // No fixture runs for this case, so the payment method grid it presses on holds no
             // lines.
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "支票");
             Drive::Click(w, "Check1");
             Drive::ClearMessages();
             // The OK answer is armed for the drop question that the press on the empty grid
             // raises.
             Drive::Answer(vbOK);
             // A press on the header row of a grid with no lines reaches no line, which exercises
             // dropping a new record without picking another.
             PressOnNoLine(Drive::Get<FlexGrid>(w, "MSFlexGrid2"), NoLine::HeaderRow);
             Drive::Settle();
             // Exactly one message, the drop question, shows the press asked once and was
             // answered.
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text1(0)"), QString());
             QVERIFY(!ChargesCases::Checked(w, "Check1"));
             // Command2 is disabled after the drop, so there is nothing to save until 新增 is
             // pressed again.
             QVERIFY(!Drive::Get<QWidget>(w, "Command2")->isEnabled());
             QVERIFY(!Drive::Typed(w));
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "支票");
             Drive::Click(w, "Command2");
             // The method stored after adding again has fee 0, because the tick from before the
             // drop did not carry over.
             QCOMPARE(Drive::Messages(), QStringList{"新增成功"});
             QCOMPARE(JoinedRows(db, "SELECT 收款方式, 手续费 FROM 收款方式列表"), QStringList{"支票|0"});
         }},
        {"报销审批路径设置: a new step with 0101 财务部 picked, a press on the empty step list, 确定: no department, no "
         "position offered, the proposed number, nothing typed; 确定 then says why, and with a department it stores the step",
         [](const TestDb& db) {
             LoadExpenseSetting(db);
             // One expense path with ID 1 and no steps, so the step grid pressed on below is
             // empty.
             AddExpensePath(db, "A1:01:办公费:0:100", 1);
         },
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm报销审批路径设置");
             Drive::Click(w, "comSAdd");
             const QString proposed = Drive::Text(w, "txtLinkNumber");
             // The proposed step number for a path with no steps is 1; it is kept to compare after
             // the drop.
             QCOMPARE(proposed, QStringLiteral("1"));
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0101");
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("0101 财务部"));
             // Picking the department must fill cobGW with positions, so that the drop has both a
             // department and an offer of positions to clear.
             QVERIFY(!Drive::Items(w, "cobGW").isEmpty());
             // The proposed number is overwritten with 7 so the drop can be seen to restore the
             // proposal.
             Drive::Type(w, "txtLinkNumber", "7");
             Drive::Type(w, "Text3", "复核");
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             PressOnNoLine(Drive::Get<FlexGrid>(w, "MSFlexGrid2"), NoLine::HeaderRow);
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             // Unlike the payment method screen, this screen stays in add mode after the drop,
             // with comSAdd still reading 取消.
             QCOMPARE(Drive::Text(w, "comSAdd"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(w, "Text2"), QString());
             QCOMPARE(Drive::Items(w, "cobGW"), QStringList());
             QVERIFY(!Drive::Get<QWidget>(w, "cobGW")->isEnabled());
             // The number goes back to the proposed 1 rather than keeping the 7 typed before the
             // drop.
             QCOMPARE(Drive::Text(w, "txtLinkNumber"), proposed);
             QCOMPARE(Drive::Text(w, "Text3"), QString());
             QVERIFY(!Drive::Typed(w));
             Drive::ClearMessages();
             Drive::Click(w, "comSSave");
             // Saving with no department is refused with its message, which confirms the drop
             // really emptied the department.
             QCOMPARE(Drive::Messages(), QStringList{"部门信息不能为空！"});
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0101");
             QVERIFY(Drive::Typed(w));
             Drive::Click(w, "comSSave");
             // The stored step has number 1, the proposal, and not the 7 that was dropped.
             QCOMPARE(JoinedRows(db, "SELECT 审批环节序号, 部门代号 FROM 报销审批路径 WHERE 报销审批ID = 1"), QStringList{"1|0101"});
             QVERIFY(!Drive::Typed(w));
         }},
        {"供应商设置: a new service 绿化 on B1 (no service), a press on the empty service list, 确定: its box empty, add "
         "mode over, nothing typed; 确定 then says why, and 新增 with 绿化 stores it",
         SuppliersCases::Suppliers, [](const TestDb& db) {
             QWidget* w = Drive::Open(SuppliersCases::kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("B1"));
             // The services sit on page 2, which must be shown before Command10 adds one.
             SuppliersCases::ShowPage(w, 2);
             Drive::Click(w, "Command10");
             Drive::Type(w, "Text24", "绿化");
             Drive::Type(w, "Text25", "2024-01-01");
             Drive::ClearMessages();
             Drive::Answer(vbOK);
             PressOnNoLine(Drive::Get<FlexGrid>(w, "MSFlexGrid2"), NoLine::HeaderRow);
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             // Here the drop ends add mode: Command10 reads 新增 again.
             QCOMPARE(Drive::Text(w, "Command10"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text24"), QString());
             QCOMPARE(Drive::Text(w, "Text25"), QString());
             QVERIFY(!Drive::Typed(w));
             Drive::ClearMessages();
             Drive::Click(w, "Command9");
             // Saving right after the drop is refused with its message, because the service box is
             // empty.
             QCOMPARE(Drive::Messages(), QStringList{"请输入服务内容！"});
             Drive::Click(w, "Command10");
             Drive::Type(w, "Text24", "绿化");
             Drive::Type(w, "Text25", "2024-01-01");
             Drive::Click(w, "Command9");
             // Adding again with the same two values stores exactly one service for B1.
             QCOMPARE(JoinedRows(db, "SELECT 服务内容, 开始日期 FROM 供方服务内容信息 WHERE 供应商编号 = 'B1'"),
                      QStringList{"绿化|2024-01-01"});
             QVERIFY(!Drive::Typed(w));
         }},
        {"文件默认流转路径设置: K2 without steps, 新增, a press on the empty list (nothing asks, still adding), P1 picked and "
         "需要回复 ticked: typed; a second press asks, 确定: the boxes empty, still adding, nothing typed; 保存 then says "
         "why, and with P1 picked stores step 1",
         RouteAndKindWithoutSteps, [](const TestDb& db) {
             QWidget* route = OpenRouteOfK2();
             QVERIFY(route);
             // An empty second column confirms that K2 has no steps before adding one.
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 2), QStringList());
             auto* grid = Drive::Get<FlexGrid>(route, "MSFlexGrid2");
             Drive::Click(route, "Command6");
             QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("取消"));
             // The proposed step number for K2's first step is 1.
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
             Drive::ClearMessages();
             // A press below the lines with nothing typed yet must neither ask nor leave add mode.
             PressOnNoLine(grid, NoLine::BelowLines);
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("取消"));
             PickP1(route);
             Drive::Click(route, "Check2");
             // After P1 is picked and 需要回复 ticked, the new step counts as typed, so the next press
             // on no line has to ask.
             QVERIFY(Drive::Typed(route));
             Drive::Answer(vbOK);
             PressOnNoLine(grid, NoLine::HeaderRow);
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             // The drop keeps add mode on this screen, like the expense path screen.
             QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("取消"));
             QCOMPARE(Drive::Text(route, "Text13"), QString());
             QCOMPARE(Drive::Text(route, "Text1"), QString());
             QVERIFY(!Drive::Get<QAbstractButton>(route, "Check2")->isChecked());
             // The step number stays at the proposed 1 after the drop.
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
             QVERIFY(!Drive::Typed(route));
             Drive::ClearMessages();
             Drive::Click(route, "Command9");
             // Saving with the boxes emptied is refused with the message about the missing
             // department.
             QCOMPARE(Drive::Messages(), QStringList{"请选择部门！"});
             PickP1(route);
             QVERIFY(Drive::Typed(route));
             Drive::Click(route, "Command9");
             // The stored step has 需要回复 0, because the tick was dropped and not given again.
             QCOMPARE(JoinedRows(db, "SELECT 岗位编号, 环节序号, 需要回复 FROM XZ文件默认流转路径设置 WHERE 文件编号 = 'K2'"),
                      QStringList{"P1|1|0"});
             QVERIFY(!Drive::Typed(route));
         }},
        {"会计科目设置: 660102 shown, nothing typed, 6601 closed by its sign: 6601 shown and current, ↓ shows 6602",
         ChartWithLeadingSubjects, [](const TestDb&) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660102");
             // The subject boxes list code, name and parent code; each subject's name in this
             // fixture is 名 followed by its code.
             QCOMPARE(AccountsCases::SubjectBoxes(w), (QStringList{"660102", "名660102", "6601"}));
             Drive::ClearMessages();
             // Closing 6601 hides the shown 660102, so with nothing typed the tree moves both its
             // current node and the boxes to 6601.
             ClickSign(w, "$6601");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(AccountsCases::CurrentNode(w), QStringLiteral("$6601"));
             // 6601 has no parent, so the third box is empty.
             QCOMPARE(AccountsCases::SubjectBoxes(w), (QStringList{"6601", "名6601", ""}));
             QVERIFY(!Drive::Typed(w));
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             // ↓ from the closed 6601 skips its hidden children and reaches 6602.
             QCOMPARE(AccountsCases::CurrentNode(w), QStringLiteral("$6602"));
             QCOMPARE(AccountsCases::SubjectBoxes(w), (QStringList{"6602", "名6602", ""}));
         }},
        {"会计科目设置: 660102 shown, its name typed, 6601 closed by its sign: nothing asked, the typing kept for 660102, "
         "↓ held",
         ChartWithLeadingSubjects, [](const TestDb&) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660102");
             // Typing the name makes 660102 count as typed before its parent is closed.
             Drive::Type(w, "Text1(1)", "改名");
             Drive::ClearMessages();
             ClickSign(w, "$6601");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(AccountsCases::SubjectBoxes(w), (QStringList{"660102", "改名", "6601"}));
             // The tree's edited node stays 660102 even though it is now hidden, so a later save
             // still writes to 660102.
             QCOMPARE(TreeView::Key(Drive::Get<TreeView>(w, "TreeView1")->EditedNode()), QStringLiteral("$660102"));
             QVERIFY(Drive::Typed(w));
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             QCOMPARE(AccountsCases::SubjectBoxes(w), (QStringList{"660102", "改名", "6601"}));
             // The held ↓ leaves exactly one status note, the one EditedRecord gives for a key it
             // holds back.
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
         }},
        {"会计科目设置: 660102 shown, its name typed, 6601 closed by its sign, 确定: stored; ↓ shows 6602",
         ChartWithLeadingSubjects, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660102");
             Drive::Type(w, "Text1(1)", "改名");
             // The close comes before the save, so the save has to write the hidden 660102 and not
             // the 6601 that is now current.
             ClickSign(w, "$6601");
             Drive::ClearMessages();
             Drive::Click(w, "comSave");
             QCOMPARE(db.Value("SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = '660102'").toString(), QStringLiteral("改名"));
             QVERIFY(!Drive::Typed(w));
             Drive::Key(w, "TreeView1", Qt::Key_Down);
             // Once saved, ↓ is no longer held and moves from 6601, where the close left the tree,
             // to 6602.
             QCOMPARE(AccountsCases::CurrentNode(w), QStringLiteral("$6602"));
             QCOMPARE(AccountsCases::SubjectBoxes(w), (QStringList{"6602", "名6602", ""}));
         }},
        {"签报流程设置: SF01's set-up date typed as today: typed, 确定 stores today; cleared with Delete: blank, typed, "
         "确定 stores none",
         ApprovalCases::SignOffs, [](const TestDb& db) {
             QWidget* w = Drive::Open(ApprovalCases::kSignOff);
             Drive::Choose(w, "Combo1", "减免签报");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("SF01"));
             // Picking today counts as typed, so SF01's stored date must differ from today in the
             // fixture.
             ApprovalCases::PickDate(w, "DTPicker1", QDate::currentDate());
             QVERIFY(Drive::Typed(w));
             Drive::ClearMessages();
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages(), QStringList());
             const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
             // The joined flow fields are name, date and one more, with today formatted as
             // yyyy-MM-dd in the middle.
             QCOMPARE(ApprovalCases::Flow(db, "SF01"), QStringLiteral("甲|") + today + QStringLiteral("|"));
             QVERIFY(!Drive::Typed(w));
             auto* date = Drive::Get<QDateEdit>(w, "DTPicker1");
             date->setFocus(Qt::TabFocusReason);
             // Delete is sent to the date box while it has focus; moving focus to Text2 then ends
             // its editing.
             FocusKey(Qt::Key_Delete);
             Drive::Get<QWidget>(w, "Text2")->setFocus(Qt::TabFocusReason);
             QCOMPARE(date->text().trimmed(), QString());
             QVERIFY(Drive::Typed(w));
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Messages(), QStringList());
             QVERIFY(db.Value("SELECT 设置日期 FROM 签报流程 WHERE 流程代号 = 'SF01'").isNull());
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1)[3], QString());
             QVERIFY(!Drive::Typed(w));
         }},
        {"供应商设置: A1's registration date typed as today: typed, 确定 stores today; cleared with Backspace: blank, "
         "typed, 确定 stores none",
         SuppliersCases::SuppliersInCategories, [](const TestDb& db) {
             QWidget* w = Drive::Open(SuppliersCases::kRegister);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             SuppliersCases::ShowPage(w, 1);
             ApprovalCases::PickDate(w, "DTPicker1", QDate::currentDate());
             QVERIFY(Drive::Typed(w));
             Drive::ClearMessages();
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(SuppliersCases::StoredRegistration(db).toString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
             QVERIFY(!Drive::Typed(w));
             auto* date = Drive::Get<QDateEdit>(w, "DTPicker1");
             date->setFocus(Qt::TabFocusReason);
             // Backspace is the second way of clearing a date box, checked with the suppliers
             // group's own test for a blank date.
             FocusKey(Qt::Key_Backspace);
             Drive::Get<QWidget>(w, "Text8")->setFocus(Qt::TabFocusReason);
             QVERIFY(SuppliersCases::ShowsNoDate(date));
             QVERIFY(Drive::Typed(w));
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::Messages(), QStringList());
             // A NULL stored date shows the clear was saved as no date and not as an empty or
             // default date.
             QVERIFY(SuppliersCases::StoredRegistration(db).isNull());
             QVERIFY(!Drive::Typed(w));
         }},
        {"员工授权管理处设置: GL04's name in two lines, offered and granted: both lists show it whole on one line",
         OfficeNameInTwoLines, [](const TestDb&) {
             QWidget* w = Drive::Open("frm授权处理项目设置");
             Drive::Type(w, "Text1", "王五");
             // Command7 looks up the typed employee; double-clicking the first result fills Text1
             // with the employee's code and name.
             Drive::Click(w, "Command7");
             Drive::DblClickCell(w, "MSFlexGrid2", 1, 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("1003 王五"));
             // The stored CR LF is gone and the two parts are joined with no space, on one line
             // that is not cut.
             QCOMPARE(OfficeLine(w, "List1", "GL04"), QStringLiteral("GL04 四号项目二期"));
             auto* offer = Drive::Get<QListWidget>(w, "List1");
             // The GL04 item is found by its code in UserRole and ticked by index, since its text
             // alone does not give its position in the list.
             for (int i = 0; i < offer->count(); ++i)
                 if (offer->item(i)->data(Qt::UserRole).toString() == QStringLiteral("GL04")) Drive::TickItem(w, "List1", i);
             // Command1 grants the ticked offices; the granted list must then show GL04 the same
             // way as the offered list.
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(OfficeLine(w, "List2", "GL04"), QStringLiteral("GL04 四号项目二期"));
         }},
    };
    return cases;
}
