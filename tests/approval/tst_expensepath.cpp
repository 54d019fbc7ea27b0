// The screen frm报销审批路径设置 driven as a user drives it: the path list with its
// bands, header saves with their amount checks, combos without a match, a path key
// beyond 16 bits, and the steps through add, move and delete.
#include "DeptPickerFailure.h"
#include "Driver.h"
#include "OtherAdmin.h"
#include "NoLinePress.h"
#include "ReadsRefused.h"
#include "tst_expensepathfixture.h"

#include "approval/frm报销审批路径设置.h"
#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

namespace {
const QString kScreen = QStringLiteral("frm报销审批路径设置");
frm报销审批路径设置* Open() { return Drive::Open<frm报销审批路径设置>("frm报销审批路径设置"); }
bool Enabled(const QWidget* f, const QString& name) { return Drive::Get<QWidget>(f, name)->isEnabled(); }
// Stored headers as "code:category:claim:lower:upper", by ID.
QStringList StoredPaths(const TestDb& db) {
    QStringList out;
    for (const auto& r : db.Rows("SELECT 审批路径代号, 报销部门类别代号, 报销类别, 金额下限, 金额上限 FROM 报销审批路径设置 ORDER BY ID"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                           QString::number(r.value(3).toDouble(), 'f', 2), QString::number(r.value(4).toDouble(), 'f', 2)}
                   .join(':');
    return out;
}
}

// Each slot builds its own ScreenFixture and loads the settings itself, so no data carries over
// from one slot to the next. Each *_data slot feeds the slot of the same name without the suffix,
// through QFETCH by column name.
class TestExpensePath : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any slot, so the environment is shared by every case while each database is
    // not.
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Live headers of existing categories, grouped by category, every other group shaded.
    void pathListAndBands() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        // The rows are inserted out of order (C3 first). The list still shows A1, A2, B1, C3,
        // which follows the category codes 01, 01, 02, 03.
        AddExpensePath(fx.db, "C3:03:办公费:0:1234.5");
        AddExpensePath(fx.db, "A1:01:办公费:0:100");
        // B1's lower end (5000) is above its upper end (100). It is still listed, because the
        // range check only runs when the screen saves.
        AddExpensePath(fx.db, "B1:02:结账退款:5000:100");
        AddExpensePath(fx.db, "A2:01:差旅费:100:200");
        // X has an end date and Y points at category 07, which the fixture does not provide.
        // Neither appears among the four codes checked below.
        AddExpensePath(fx.db, "X:02:办公费:0:1", 0, "2024-01-01");  // ended
        AddExpensePath(fx.db, "Y:07:办公费:0:1");                   // no such category
        const QString remark = QStringLiteral("按季度汇总后由财务部统一报销的办公费用");
        // The long remark goes on B1 so that the width of column 9 can be measured against it
        // further down.
        fx.db.Exec("UPDATE 报销审批路径设置 SET 备注 = ? WHERE 审批路径代号 = 'B1'", {remark});
        auto* f = Open();
        QVERIFY(f);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"A1", "A2", "B1", "C3"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 3), (QStringList{"01 公司本部", "01 公司本部", "02 职能部门", "03 管理处"}));
        // Column 6 holds the upper end with two decimals: 100 becomes "100.00" and 1234.5 becomes
        // "1234.50".
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 6), (QStringList{"100.00", "200.00", "100.00", "1234.50"}));
        const auto* g = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        // Rows 1 and 2 are category 01, the first group, and are shaded. Row 3 is 02, the second
        // group, and is plain. Row 4 is 03, the third group, and is shaded again. Column 5 stands
        // in for the whole row.
        for (int r : {1, 2, 4}) QCOMPARE(g->CellBackColor(r, 5), QColor(249, 249, 249));
        QVERIFY(g->CellBackColor(3, 5) != QColor(249, 249, 249));
        // The first path is shown; the expense categories end with the fixed entry.
        QCOMPARE(Drive::Text(f, "Text1(0)"), QStringLiteral("A1"));
        // The code box is read-only while a stored path is shown. Only 新增 makes it writable, as
        // newHeader shows.
        QVERIFY(Drive::Get<QLineEdit>(f, "Text1(0)")->isReadOnly());
        QCOMPARE(Drive::Items(f, "cobBX"), (QStringList{"办公费", "差旅费", "结账退款"}));
        QCOMPARE(Drive::Items(f, "cobLB").size(), 4);
        // Each column is wide enough for its widest text.
        const QFontMetrics fm(f->font());
        // ColWidth is in twips, so the font's pixel advance is converted before the two are
        // compared.
        QVERIFY(g->ColWidth(9) >= PxToTwips(fm.horizontalAdvance(remark)));
        QVERIFY(g->ColWidth(3) >= PxToTwips(fm.horizontalAdvance(QStringLiteral("02 职能部门"))));
    }

    void emptyList() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        auto* f = Open();
        QVERIFY(f);
        // With no path stored, Frame2 stays disabled from the start.
        QVERIFY(!Enabled(f, "Frame2"));
        Drive::Type(f, "Text1(0)", "Z");
        Drive::Click(f, "comSave");
        // contains rather than equality, because the save may produce other boxes before this one.
        QVERIFY(Drive::Messages().contains("路径名称不能为空!"));
        Drive::Click(f, "comDel");
        // The delete is refused before anything is asked, since no path is shown.
        QCOMPARE(Drive::LastMessage(), QStringLiteral("没有可以删除的信息,请添加新项!"));
    }

    // A press on the path list while it lists no path (its header row, or below it, with
    // any button) says there is nothing to edit, once; what is typed, a new path too,
    // stays as typed, and nothing asks.
    void aPressOnAnEmptyListSaysThereIsNothingToEdit_data() {
        // The enum values are stored as int in the data table and cast back to NoLine and
        // Qt::MouseButton when the press is made.
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("typed");
        // This gives three left-button rows per place plus the right-button row below, seven rows
        // in all.
        for (NoLine where : {NoLine::HeaderRow, NoLine::BelowLines}) {
            const QByteArray at = NoLineName(where);
            QTest::newRow(at + ", nothing typed") << int(where) << int(Qt::LeftButton) << false << false;
            QTest::newRow(at + ", typed") << int(where) << int(Qt::LeftButton) << false << true;
            QTest::newRow(at + ", new path typed") << int(where) << int(Qt::LeftButton) << true << true;
        }
        QTest::newRow("right press below the lines, new path with nothing typed") << int(NoLine::BelowLines) << int(Qt::RightButton) << true << false;
    }
    void aPressOnAnEmptyListSaysThereIsNothingToEdit() {
        QFETCH(int, where);
        QFETCH(int, button);
        QFETCH(bool, adding);
        QFETCH(bool, typed);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        auto* f = Open();
        QVERIFY(f);
        // While adding, comAdd reads 取消; the check at the end shows the press leaves that state
        // untouched.
        if (adding) Drive::Click(f, "comAdd");
        if (typed) Drive::Type(f, "Text1(1)", "新路径");
        // Messages are cleared so that only what the press itself produces is compared.
        Drive::ClearMessages();
        PressOnNoLine(Drive::Get<FlexGrid>(f, "MSFlexGrid1"), NoLine(where), Qt::MouseButton(button));
        Drive::Settle();
        // Exactly one box, and no drop question even when something was typed, because there is no
        // path to switch to.
        QCOMPARE(Drive::Messages(), QStringList{"没有可以编辑的信息,请重新查询!"});
        QCOMPARE(Drive::Text(f, "comAdd"), adding ? QStringLiteral("取消") : QStringLiteral("新增"));
        QCOMPARE(Drive::Text(f, "Text1(1)"), typed ? QStringLiteral("新路径") : QString());
        // The screen's typed flag matches what was typed before the press, so the typing counts as
        // unsaved afterwards too.
        QCOMPARE(Drive::Typed(f), typed);
    }

    // A press below the last path reads the list's current path again, as a press on the
    // header row does: while something is typed it asks first, and 取消 keeps the typing.
    void aPressBelowTheLastPathShowsTheCurrentPath_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        // An answer of 0 queues nothing, and the check below then expects no box at all.
        QTest::newRow("nothing typed") << false << 0;
        QTest::newRow("typed, cancel") << true << int(vbCancel);
        QTest::newRow("typed, ok") << true << int(vbOK);
    }
    void aPressBelowTheLastPathShowsTheCurrentPath() {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100");
        AddExpensePath(fx.db, "B1:02:办公费:0:200");
        auto* f = Open();
        QVERIFY(f);
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        // Row 2 makes B1 the current path, so the press below the lines has a path to read again.
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        QCOMPARE(Drive::Text(f, "Text1(0)"), QStringLiteral("B1"));
        // The name is changed behind the screen. When the typing is dropped, Text1(1) then shows
        // 改过的名称, which proves the path was read from the database again and not from the grid.
        fx.db.Exec("UPDATE 报销审批路径设置 SET 审批路径名称 = '改过的名称' WHERE 审批路径代号 = 'B1'");
        if (typed) Drive::Type(f, "Text1(1)", "新名称");
        Drive::ClearMessages();
        // The answer is queued before the press because the question is asked during the press
        // itself.
        if (answer) Drive::Answer(answer);
        PressOnNoLine(grid, NoLine::BelowLines);
        Drive::Settle();
        QCOMPARE(Drive::Messages(), answer ? QStringList{EditedRecord::DropQuestion()} : QStringList());
        const bool kept = answer == vbCancel;
        QCOMPARE(Drive::Text(f, "Text1(1)"), kept ? QStringLiteral("新名称") : QStringLiteral("改过的名称"));
        QCOMPARE(Drive::Typed(f), kept);
        // Row 2 stays current and the only selected row. The press below the lines does not move
        // the selection to row 1.
        QCOMPARE(grid->Row(), 2);
        QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(2, 1)));
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(1, 1)));
    }

    // A press on the step list of a path without steps, while a new step is typed: asked
    // first; 确定 empties the department picked (the new step goes on being added).
    void aPressOnAnEmptyStepListEmptiesTheDepartment_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(vbCancel);
        QTest::newRow("ok") << int(vbOK);
    }
    void aPressOnAnEmptyStepListEmptiesTheDepartment() {
        QFETCH(int, answer);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        // The last argument gives the header the ID that AddExpenseSteps uses elsewhere; here no
        // steps are added, so the step list is empty.
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        auto* f = Open();
        QVERIFY(f);
        Drive::Click(f, "comSAdd");
        Drive::Click(f, "Command1");
        // Picking the node keyed "$0101" fills Text2 with the department's code and name.
        Drive::ClickNode(f, "TreeView1", "$0101");
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("0101 财务部"));
        Drive::ClearMessages();
        Drive::Answer(answer);
        PressOnNoLine(Drive::Get<FlexGrid>(f, "MSFlexGrid2"), NoLine::HeaderRow);
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        // 确定 only empties the department. The check that follows shows comSAdd still reads 取消
        // either way.
        QCOMPARE(Drive::Text(f, "Text2"), answer == vbOK ? QString() : QStringLiteral("0101 财务部"));
        QCOMPARE(Drive::Text(f, "comSAdd"), QStringLiteral("取消"));
    }

    void newHeader_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::addColumn<QString>("stored");    // the new header, when saved
        QTest::newRow("decimals") << "N1" << "1234.5" << "5000" << "办公费" << "" << "N1:02:办公费:1234.50:5000.00";
        QTest::newRow("equal ends") << "N1" << "100" << "100" << "差旅费" << "" << "N1:02:差旅费:100.00:100.00";
        QTest::newRow("refund") << "N1" << "0" << "0.99" << "结账退款" << "" << "N1:02:结账退款:0.00:0.99";
        // OLD exists only with an end date (added below), so its code may be used again. A1 in the
        // last row is live and is refused.
        QTest::newRow("ended code again") << "OLD" << "0" << "1" << "办公费" << "" << "OLD:02:办公费:0.00:1.00";
        QTest::newRow("reversed range") << "N1" << "5000" << "100" << "办公费" << "金额下限不能大于金额上限!" << "";
        QTest::newRow("letters") << "N1" << "abc" << "100" << "办公费" << "金额下限必须是数字!" << "";
        // 0.004 is stored as 0.00 and 20000.456 as 20000.46. The rounding happens on save, not on
        // entry.
        QTest::newRow("three decimals, rounded as stored") << "N1" << "0.004" << "20000.456" << "办公费" << ""
                                                           << "N1:02:办公费:0.00:20000.46";
        // Both ends round to 100.00, so after rounding they are equal and the save is accepted,
        // even though the typed lower end is below the upper one.
        QTest::newRow("range compared as stored") << "N1" << "100.001" << "100.004" << "办公费" << ""
                                                  << "N1:02:办公费:100.00:100.00";
        // The lower end is still greater than the upper end's 100.00 after both are rounded to two
        // places, so nothing is written.
        QTest::newRow("reversed once rounded") << "N1" << "100.005" << "100.004" << "办公费" << "金额下限不能大于金额上限!" << "";
        // This upper end has 17 integer digits, one more than the bound quoted in the message
        // allows.
        QTest::newRow("too large for the column") << "N1" << "0" << "12345678901234567" << "办公费"
                                                  << "金额上限超出范围,只能在-9999999999999999.99到9999999999999999.99之间!" << "";
        QTest::newRow("no claim category") << "N1" << "0" << "1" << "" << "报销类别不能为空!" << "";
        QTest::newRow("live code") << "A1" << "0" << "1" << "办公费" << "审批路径代号已经存在,请重新设置!" << "";
    }
    void newHeader() {
        QFETCH(QString, code);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, claim);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100");
        AddExpensePath(fx.db, "OLD:01:办公费:0:100", 0, "2024-01-01");
        // The list taken before opening the screen lets each refusal prove that nothing was
        // written, and each success prove that exactly one row was appended.
        const QStringList before = StoredPaths(fx.db);
        auto* f = Open();
        QVERIFY(f);
        Drive::Click(f, "comAdd");
        QCOMPARE(Drive::Text(f, "comAdd"), QStringLiteral("取消"));
        Drive::Type(f, "Text1(0)", code);
        Drive::Type(f, "Text1(1)", "新路径");
        Drive::Choose(f, "cobLB", "02 职能部门");
        if (!claim.isEmpty()) Drive::Choose(f, "cobBX", claim);
        Drive::Type(f, "Text1(2)", lower);
        Drive::Type(f, "Text1(3)", upper);
        Drive::ClearMessages();
        Drive::Click(f, "comSave");
        // On a refusal the screen stays in adding mode with the typing in place, so the user can
        // correct it and save again.
        if (!message.isEmpty()) {
            QCOMPARE(Drive::LastMessage(), message);
            QCOMPARE(StoredPaths(fx.db), before);
            QCOMPARE(Drive::Text(f, "comAdd"), QStringLiteral("取消"));
            return;
        }
        QVERIFY(Drive::Messages().isEmpty());
        QCOMPARE(StoredPaths(fx.db), before + QStringList{stored});
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1).last(), code);
        // The list shows the amounts as stored; an empty remark is stored as the empty text.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 5).last() + ':' + Drive::GridColumn(f, "MSFlexGrid1", 6).last(),
                 stored.section(':', 3, 4));
        // Exactly one live row for the code, with its remark stored as the empty text rather than
        // NULL.
        QCOMPARE(fx.db.Count("报销审批路径设置", "审批路径代号 = ? AND 终止日期 IS NULL AND 备注 = ''", {code}), 1);
        QCOMPARE(Drive::Text(f, "comAdd"), QStringLiteral("新增"));
        // The code is settled: a second 确定 edits the new header instead of adding one.
        QVERIFY(Drive::Get<QLineEdit>(f, "Text1(0)")->isReadOnly());
        // A second save while the code is read-only must update the row: the count stays at the
        // earlier two rows plus one, and the live row takes the new name.
        Drive::Type(f, "Text1(1)", "改名");
        Drive::Click(f, "comSave");
        QCOMPARE(fx.db.Count("报销审批路径设置"), before.size() + 1);
        QCOMPARE(fx.db.Value("SELECT 审批路径名称 FROM 报销审批路径设置 WHERE 审批路径代号 = ? AND 终止日期 IS NULL", {code}).toString(),
                 QStringLiteral("改名"));
    }

    // The department category picked, then ended or deleted by another console before
    // "确定": the list offers ended categories too, so an ended one is stored; one deleted
    // writes nothing, one box says so, and the new path stays as typed.
    void newHeaderUnderACategoryChangedMeanwhile_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("stored");
        // Ending the category keeps it among the offered entries, so the save goes through.
        // Deleting it removes the row the save refers to.
        QTest::newRow("ended") << "UPDATE 职能部门类别 SET 终止日期 = '2024-01-01' WHERE 部门类别代号 = '02'" << true;
        QTest::newRow("deleted") << "DELETE FROM 职能部门类别 WHERE 部门类别代号 = '02'" << false;
    }
    void newHeaderUnderACategoryChangedMeanwhile() {
        QFETCH(QString, other);
        QFETCH(bool, stored);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        auto* f = Open();
        QVERIFY(f);
        Drive::Click(f, "comAdd");
        Drive::Type(f, "Text1(0)", "N1");
        Drive::Type(f, "Text1(1)", "新路径");
        Drive::Choose(f, "cobLB", "02 职能部门");
        Drive::Choose(f, "cobBX", "办公费");
        Drive::Type(f, "Text1(2)", "0");
        Drive::Type(f, "Text1(3)", "100");
        // The change is made through OtherAdmin after everything is typed and before 确定, standing
        // for another console working at the same time.
        OtherAdmin(fx.db).Exec(other);
        Drive::ClearMessages();
        Drive::Click(f, "comSave");
        QCOMPARE(fx.db.Count("报销审批路径设置", "审批路径代号 = 'N1'"), stored ? 1 : 0);
        if (stored) {
            QVERIFY(Drive::Messages().isEmpty());
            return;
        }
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("所选部门类别已不存在，请重新选择部门类别！")});
        // After the refusal the code and the adding state are kept, so the user only has to pick
        // another category.
        QCOMPARE(Drive::Text(f, "Text1(0)"), QStringLiteral("N1"));
        QCOMPARE(Drive::Text(f, "comAdd"), QStringLiteral("取消"));
    }

    // An edit whose row cannot be read back: the box says the path was saved, and its row
    // shows the header as written.
    void editWhoseRowCannotBeReadBack() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100");
        auto* f = Open();
        Drive::Type(f, "Text1(1)", "改名");
        Drive::Type(f, "Text1(3)", "250");
        Drive::ClearMessages();
        {
            // ReadsRefused is scoped to the block. Once the named UPDATE has run, reads of the
            // table are refused until the block ends, so the StoredPaths check below can read
            // again.
            const ReadsRefused refused("报销审批路径设置", "UPDATE 报销审批路径设置");
            Drive::Click(f, "comSave");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        // SaysSavedButNotReadBack checks that the one box carries the saved text, the error label
        // and the table name together.
        QVERIFY2(SaysSavedButNotReadBack(Drive::Messages().first(), "审批路径已保存。", "错误号：23\n错误描述：", "报销审批路径设置"),
                 qPrintable(Drive::Messages().first()));
        // The write itself reached the database: the new upper end 250 is stored.
        QCOMPARE(StoredPaths(fx.db), QStringList{"A1:01:办公费:0.00:250.00"});
        // mid(1, 6) skips column 0 and takes columns 1 to 6 of the row as the screen filled them
        // without reading back.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(1, 6),
                 (QStringList{"A1", "改名", "01 公司本部", "办公费", "0.00", "250.00"}));
    }

    // A delete or a move whose list cannot be read again: the box says what was done, and
    // the lists show it as written (the path gone; the step gone with the later ones moved
    // up; the two steps changed places, the moved one still shown), for the next action.
    void writesWhoseListCannotBeReadAgain_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("errorStart");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("steps");    // number and position, as listed
        QTest::addColumn<QStringList>("stored");   // numbers of A1's steps
        QTest::addColumn<QString>("number");       // in the step editors
        // Both delete rows expect this labelled error start; the move row expects an empty one.
        const QString labelled = QStringLiteral("错误号：23\n错误描述：");
        QTest::newRow("path deleted") << "comDel" << "删除成功!" << labelled << "报销审批路径设置" << "DELETE FROM 报销审批路径设置"
                                      << QStringList{"A1"} << QStringList{} << QStringList{"1=1", "2=2", "3=3"} << "";
        // Step 2 is deleted and the later step moves up: StoredStepNumbers gives "3=2", and the
        // list shows P3 at number 2.
        QTest::newRow("step deleted") << "comSDel" << "审批环节已删除。" << labelled << "报销审批路径"
                                      << "UPDATE 报销审批路径 SET 审批环节序号 = 审批环节序号 - 1" << QStringList{"A1", "A2"}
                                      << QStringList{"1 P1 总经理[王一]", "2 P3 出纳"} << QStringList{"1=1", "3=2"} << "";
        // Steps 1 and 2 swap numbers, and the editors keep showing the moved step, now at number
        // 2.
        QTest::newRow("step moved") << "txtDown(1)" << "审批环节顺序已保存。" << "" << "报销审批路径" << "UPDATE 报销审批路径 SET 审批环节序号 = "
                                    << QStringList{"A1", "A2"} << QStringList{"1 P2 会计[李二]", "2 P1 总经理[王一]", "3 P3 出纳"}
                                    << QStringList{"1=2", "2=1", "3=3"} << "2";
    }
    void writesWhoseListCannotBeReadAgain() {
        QFETCH(QString, button);
        QFETCH(QString, said);
        QFETCH(QString, errorStart);
        QFETCH(QString, table);
        QFETCH(QString, after);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stored);
        QFETCH(QString, number);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        AddExpensePath(fx.db, "A2:01:办公费:0:100", 2);
        AddExpenseSteps(fx.db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3:0101:P3"});
        auto* f = Open();
        QVERIFY(f);
        // The path delete uses A2 (row 2) because A1 has a live step, and deleteHeader shows that
        // such a delete is refused. The step delete uses row 2 and the move uses row 1.
        if (button == "comDel") Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        else Drive::ClickCell(f, "MSFlexGrid2", button == "comSDel" ? 2 : 1, 1);
        Drive::ClearMessages();
        {
            const ReadsRefused refused(table, after);
            // Only the deletes ask a question; the move does not, so nothing is queued for it.
            if (button != "txtDown(1)") Drive::Answer(vbYes);
            Drive::Click(f, button);
            // A count above zero shows that the re-read was actually attempted and blocked.
            // Without this check the case could pass without ever reaching the path it is meant to
            // exercise.
            QVERIFY(refused.Refused() > 0);
        }
        const QStringList messages = Drive::Messages();
        // A delete gives the question and then the result, two boxes; the move gives only the
        // result.
        QCOMPARE(messages.size(), button == "txtDown(1)" ? 1 : 2);
        QVERIFY2(SaysSavedButNotReadBack(messages.last(), said, errorStart, table), qPrintable(messages.last()));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), paths);
        QStringList listed;
        const QStringList numbers = Drive::GridColumn(f, "MSFlexGrid2", 1), posts = Drive::GridColumn(f, "MSFlexGrid2", 4);
        for (int i = 0; i < numbers.size(); ++i) listed << numbers[i] + ' ' + posts[i];
        QCOMPARE(listed, steps);
        QCOMPARE(StoredStepNumbers(fx.db, 1), stored);
        QCOMPARE(Drive::Text(f, "txtLinkNumber"), number);
        // The number of stored headers equals the number of listed paths: two after a step action,
        // one after the path delete.
        QCOMPARE(fx.db.Count("报销审批路径设置"), paths.size());
        if (button == "txtDown(1)") {  // the moved step, still shown, goes back up
            QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Row(), 2);
            // Moving the step back up restores 1, 2, 3 and row 1. This shows the list kept in the
            // screen without a re-read is accurate enough for the next action.
            Drive::Click(f, "txtUp(0)");
            QCOMPARE(StoredStepNumbers(fx.db, 1), (QStringList{"1=1", "2=2", "3=3"}));
            QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Row(), 1);
        }
    }

    // A stored category that no entry matches selects nothing, so the entry of the
    // path shown before is never saved over it.
    void comboWithoutMatch() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100");
        // 旧类别 is not among cobBX's entries, so showing A2 cannot select a matching entry.
        AddExpensePath(fx.db, "A2:01:旧类别:0:100");
        auto* f = Open();
        QVERIFY(f);
        QCOMPARE(Drive::Text(f, "cobBX"), QStringLiteral("办公费"));
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        // Index -1 means no entry is selected, so 办公费, left from A1, is not carried over.
        QCOMPARE(Drive::Get<QComboBox>(f, "cobBX")->currentIndex(), -1);
        Drive::Click(f, "comSave");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("报销类别不能为空!"));
        // The refused save leaves A2's stored category as it was.
        QCOMPARE(fx.db.Value("SELECT 报销类别 FROM 报销审批路径设置 WHERE 审批路径代号 = 'A2'").toString(), QStringLiteral("旧类别"));
    }

    void deleteHeader() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        AddExpensePath(fx.db, "A2:01:办公费:0:100", 2);
        AddExpenseSteps(fx.db, 1, {"1:1:01:P1"});
        // A2's only step has an ended number (1x). It does not block the delete, and it is kept
        // when the path is removed.
        AddExpenseSteps(fx.db, 2, {"2:1x:01:P1"});
        auto* f = Open();
        QVERIFY(f);
        // A1 is shown first and has a live step, so its delete is refused with the code named in
        // the box.
        Drive::Click(f, "comDel");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("审批路径代号= A1 有审批路径关联,不能删除!"));
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        Drive::Answer(vbYes);
        Drive::Click(f, "comDel");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("删除成功!"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"A1"});
        // Both step rows remain after the delete: A1's live step and A2's ended one.
        QCOMPARE(fx.db.Count("报销审批路径"), 2);  // the ended step stays
        QVERIFY(!Enabled(f, "Frame2"));
        // Nothing is shown after the delete, so there is nothing left to delete.
        QCOMPARE(Drive::Text(f, "Text1(0)"), QString());
        // After the delete nothing is shown, so a second delete is refused and only A1's header is
        // left.
        Drive::Click(f, "comDel");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("没有可以删除的信息,请添加新项!"));
        QCOMPARE(fx.db.Count("报销审批路径设置"), 1);
    }

    // Steps whose position has no holder or has ended are listed; their position is
    // not replaced by another one; a new step continues after the highest number.
    void stepsListedAndAdded() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        // 40000 is above 32767, the largest signed 16-bit value. SelectedPath returning 40000
        // shows the key is not cut down on the way.
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 40000);
        // Step 4 is ended (7x), so only three steps are listed. The other steps name positions P1,
        // P3 and P4, which are listed with or without a holder.
        AddExpenseSteps(fx.db, 40000, {"1:1:01:P1", "2:2:0101:P3", "3:3:0101:P4", "4:7x:0101:P2"});
        auto* f = Open();
        QVERIFY(f);
        QCOMPARE(f->SelectedPath(), qint64(40000));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), (QStringList{"1", "2", "3"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 4), (QStringList{"P1 总经理[王一]", "P3 出纳", "P4 稽核[张三]"}));
        // For the P3 and P4 steps, department 0101 is shown, but its combo offers only P2. With no
        // matching entry selected, saving cannot quietly replace the step's position with P2.
        for (int row : {2, 3}) {
            Drive::ClickCell(f, "MSFlexGrid2", row, 1);
            QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("0101 财务部"));
            QCOMPARE(Drive::Get<QComboBox>(f, "cobGW")->currentIndex(), -1);
            QCOMPARE(Drive::Items(f, "cobGW"), QStringList{"P2 会计[李二]"});
        }
        Drive::Click(f, "comSAdd");
        // 4 follows the highest listed number, 3. The ended step's 7 is not counted.
        QCOMPARE(Drive::Text(f, "txtLinkNumber"), QStringLiteral("4"));
        // Both move buttons are disabled while a new step is being added.
        QVERIFY(!Enabled(f, "txtUp(0)") && !Enabled(f, "txtDown(1)"));
        Drive::Click(f, "Command1");
        Drive::ClickNode(f, "TreeView1", "$0101");
        QCOMPARE(Drive::Text(f, "cobGW"), QStringLiteral("P2 会计[李二]"));
        // Check2 puts the reserved level text into Text3. stepChecks shows that typing the same
        // word without the box ticked is refused.
        Drive::Click(f, "Check2");
        QCOMPARE(Drive::Text(f, "Text3"), QStringLiteral("金蝶辅助账"));
        Drive::Click(f, "comSSave");
        // The new step is stored under the full path ID 40000, together with the level text set by
        // Check2.
        QCOMPARE(fx.db.Value("SELECT 报销审批ID FROM 报销审批路径 WHERE 审批环节序号 = 4").toLongLong(), qint64(40000));
        QCOMPARE(fx.db.Value("SELECT 层次 FROM 报销审批路径 WHERE 审批环节序号 = 4").toString(), QStringLiteral("金蝶辅助账"));
        // Row 4 shows number, number, level, department and position, taken from what was saved.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", 4).mid(0, 5),
                 (QStringList{"4", "4", "金蝶辅助账", "0101 财务部", "P2 会计[李二]"}));
        QCOMPARE(Drive::Text(f, "comSAdd"), QStringLiteral("新增"));
    }

    void stepChecks_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty number") << "" << "" << "环节序号不能为空！";
        QTest::newRow("zero") << "0" << "" << "环节序号必须是大于0的整数！";
        // 1.5 and abc both get the same message as zero: only a whole number above 0 is accepted.
        QTest::newRow("fraction") << "1.5" << "" << "环节序号必须是大于0的整数！";
        QTest::newRow("letters") << "abc" << "" << "环节序号必须是大于0的整数！";
        // Both problems are reported together in one box, separated by a line break.
        QTest::newRow("reserved word inside") << "2" << "审核金蝶辅助账" << "您没有勾选【辅助账权限】！\n层次名称中不能有“金蝶辅助账”关键字！";
    }
    void stepChecks() {
        QFETCH(QString, number);
        QFETCH(QString, level);
        QFETCH(QString, message);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        AddExpenseSteps(fx.db, 1, {"1:1:01:P1"});
        auto* f = Open();
        QVERIFY(f);
        Drive::Type(f, "txtLinkNumber", number);
        Drive::Type(f, "Text3", level);
        Drive::Click(f, "comSSave");
        QCOMPARE(Drive::LastMessage(), message);
        // The title is checked separately from the text; failedMoveOrDelete shows that another
        // title is used elsewhere.
        QCOMPARE(DialogHooks::History().last().title, QStringLiteral("系统提示"));
        // A refused save leaves the one stored step as "1=1".
        QCOMPARE(StoredStepNumbers(fx.db, 1), QStringList{"1=1"});
    }

    // "↑" / "↓" swap the stored numbers with the neighbour; at the ends nothing changes.
    void moves_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("selectedRow");
        // Moving the first step up or the last step down changes nothing, and the row stays where
        // it was.
        QTest::newRow("first up") << 1 << true << QStringList{"1=1", "2=2", "3=3"} << 1;
        QTest::newRow("last down") << 3 << false << QStringList{"1=1", "2=2", "3=3"} << 3;
        QTest::newRow("last up") << 3 << true << QStringList{"1=1", "2=3", "3=2"} << 2;
        QTest::newRow("first down") << 1 << false << QStringList{"1=2", "2=1", "3=3"} << 2;
    }
    void moves() {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QStringList, numbers);
        QFETCH(int, selectedRow);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        AddExpenseSteps(fx.db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3:0101:P3"});
        auto* f = Open();
        QVERIFY(f);
        // Column 4 (the position text) identifies the step, so the check below can confirm that
        // the moved step itself is selected afterwards.
        const QString moved = Drive::GridRow(f, "MSFlexGrid2", row).at(4);
        Drive::ClickCell(f, "MSFlexGrid2", row, 1);
        Drive::Click(f, up ? "txtUp(0)" : "txtDown(1)");
        QCOMPARE(StoredStepNumbers(fx.db, 1), numbers);
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid2")->Row(), selectedRow);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid2", selectedRow).at(4), moved);
        // The step number editor follows the moved step to its new number.
        QCOMPARE(Drive::Text(f, "txtLinkNumber"), QString::number(selectedRow));
    }

    void deleteRenumbers() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        // Step 4 is ended (4x) but is renumbered together with the live ones, as the "4=3" below
        // shows.
        AddExpenseSteps(fx.db, 1, {"1:1:01:P1", "2:2:0101:P3", "3:3:0101:P2", "4:4x:0101:P2"});
        auto* f = Open();
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        Drive::Answer(vbYes);
        Drive::Click(f, "comSDel");
        // The question text is compared exactly, including its double space.
        QCOMPARE(DialogHooks::History().last().text, QStringLiteral("是否要删除  环节=1的信息？"));
        QCOMPARE(StoredStepNumbers(fx.db, 1), (QStringList{"2=1", "3=2", "4=3"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid2", 1), (QStringList{"1", "2"}));
        // After deleting step 1, the editors show the step that now has number 1.
        QCOMPARE(Drive::Text(f, "txtLinkNumber"), QStringLiteral("1"));
    }

    // A move or delete whose second write fails shows the error and changes no number.
    void failedMoveOrDelete_data() {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("title");
        QTest::newRow("move") << true << "系统提示";
        QTest::newRow("delete") << false << "提示";
    }
    void failedMoveOrDelete() {
        QFETCH(bool, move);
        QFETCH(QString, title);
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        AddExpenseSteps(fx.db, 1, {"1:1:01:P1", "2:2:0101:P2", "3:3:0101:P3"});
        // The trigger aborts any update of step ID 2. The move swaps steps 1 and 2, and the delete
        // renumbers 2 down, so in both cases the second write fails.
        fx.db.Exec("CREATE TRIGGER 锁定 BEFORE UPDATE ON 报销审批路径 WHEN OLD.ID = 2 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        auto* f = Open();
        QVERIFY(f);
        Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
        if (move) {
            Drive::Click(f, "txtDown(1)");
        } else {
            Drive::Answer(vbYes);
            Drive::Click(f, "comSDel");
        }
        QVERIFY(Drive::LastMessage().contains("locked"));
        QCOMPARE(DialogHooks::History().last().title, title);
        // Numbers unchanged after the failure means the first write did not stay either.
        QCOMPARE(StoredStepNumbers(fx.db, 1), (QStringList{"1=1", "2=2", "3=3"}));
    }

    // The screen opens without the picker's departments; its first opening reads and
    // makes the top level, a department's children come when it is opened, and a
    // department below the top is picked as before.
    void pickerMadeWhenFirstOpened() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        auto* f = Open();
        QVERIFY(f);
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        // No department is read when the screen opens; the tree is only filled when the picker is
        // first opened.
        QCOMPARE(tree->Count(), 0);
        Drive::Click(f, "comSAdd");
        Drive::Click(f, "Command1");
        QVERIFY(tree->isVisible());
        QCOMPARE(Drive::NodeKeys(f, "TreeView1"), QStringList{"$01"});
        QCOMPARE(tree->Count(), 2);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        Drive::ClickNode(f, "TreeView1", "$0101");
        QVERIFY(!tree->isVisible());
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("0101 财务部"));
        QCOMPARE(Drive::Items(f, "cobGW"), QStringList{"P2 会计[李二]"});
        // Opening the picker again does not rebuild it: the top node still has 0101 under it, and
        // the count stays at 2.
        Drive::Click(f, "Command1");  // opened again: the same tree
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$01"), QStringList{"$0101"});
        QCOMPARE(tree->Count(), 2);
    }

    // A department read that fails leaves the path list alone: the picker shows the
    // error and tries again at its next opening.
    void pickerReadFailure() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        // With the department table renamed, the picker's read fails, while the path list still
        // shows A1 because it does not depend on that table.
        fx.db.Exec("ALTER TABLE 上级部门new RENAME TO 上级部门old");
        auto* f = Open();
        QVERIFY(f);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), QStringList{"A1"});
        Drive::Click(f, "comSAdd");
        // The helper drives the failing opening and the successful retry through Command1. The
        // pick below then works as usual.
        DeptPickerReadFailsThenRecovers(fx.db, f, "Command1");
        Drive::ClickNode(f, "TreeView1", "$0101");
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("0101 财务部"));
    }

    // A new step begun on one path is not saved into the next one clicked.
    void pathChangeEndsStepAdd() {
        ScreenFixture fx;
        LoadExpenseSetting(fx.db);
        AddExpensePath(fx.db, "A1:01:办公费:0:100", 1);
        AddExpensePath(fx.db, "A2:01:办公费:0:100", 2);
        AddExpenseSteps(fx.db, 1, {"1:1:01:P1"});
        auto* f = Open();
        QVERIFY(f);
        Drive::Click(f, "comSAdd");
        // The new step's number follows A1's single step.
        QCOMPARE(Drive::Text(f, "txtLinkNumber"), QStringLiteral("2"));
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        QCOMPARE(f->SelectedPath(), qint64(2));
        // Clicking another path ends the step add: comSAdd reads 新增 again and the move buttons are
        // enabled.
        QCOMPARE(Drive::Text(f, "comSAdd"), QStringLiteral("新增"));
        QVERIFY(Enabled(f, "txtUp(0)"));
        // The save now checks the empty step editors of A2 and refuses, so no step is written to
        // A2 and the step count stays at 1.
        Drive::Click(f, "comSSave");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("部门信息不能为空！"));
        QCOMPARE(fx.db.Count("报销审批路径"), 1);
    }
};

// QTEST_MAIN builds the application object and runs every private slot in order, each data-driven
// one once per row.
QTEST_MAIN(TestExpensePath)
#include "tst_expensepath.moc"
