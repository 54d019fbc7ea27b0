/*
 * Builds the row cases for the contract settings screens: contract types, the subject-matter
 * templates of a type, the steps of a route, and two keyed lists of a handler. Fixture functions
 * seed a TestDb, the Stored and Stamped readers turn table rows back into space-joined strings,
 * and the Shown helpers capture what a screen displays. HeldCase and HeldOpening describe an
 * action run while DatabaseHeld keeps the database busy, and HeldRowCase and HeldOpeningCase turn
 * each one into a RowCase that checks the screen and the stored rows stay put and that the same
 * action works once the database is free. ContractsMeanwhileCases uses OtherAdmin to change rows
 * between a screen's read and the user's action. ContractsRowCases joins the held, meanwhile and
 * plain cases into one list.
 */
#pragma once
#include "RowCase.h"
#include "../../contracts/ContractsFixture.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"

#include "common/EditedRecord.h"
#include "common/KeyedDialog.h"
#include "common/TreeView.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <list>

namespace ContractsCases {
// Screen names handed to Drive::Open, Screens::Load and Screens::Show; the same string is what
// Screens::Get looks a window up by, so a wrong name opens nothing and finds nothing.
const QString kTypes = QStringLiteral("frm合同类型设置");
const QString kLines = QStringLiteral("frm合同类型对应标的模板设置");
const QString kSteps = QStringLiteral("frm合同会签路径详细设置");

// T1 物业服务 (public, subject 6001, 字 WF, carried by a contract), T2 采购 (not public,
// no subject, 字 CG) and T3 保密 (flag null).
// A button whose question is answered 是.
inline void Confirmed(QWidget* w, const char* button) {
    // The answer is set before the click because the click raises the question box, and that box
    // takes the answer already waiting.
    Drive::Answer(vbYes);
    Drive::Click(w, QString::fromUtf8(button));
}
inline void Types(const TestDb& db) {
    // The subject row goes in first, so T1's 对应科目 6001 names a subject that exists. Contract C1
    // makes T1 a type in use, and T3's all-NULL fields test how NULL 字, subject and 公用 are read
    // and shown.
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('T1', '物业服务', '收款合同', '6001', 'WF', 1);\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('T2', '采购', '付款合同', NULL, 'CG', 0);\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('T3', '保密', '其他', NULL, NULL, NULL);\n"
        "INSERT INTO 合同信息 (合同编号, 合同类型) VALUES ('C1', 'T1');\n"));
}
// The stored types by number: "number name category 字 subject 公用".
inline QStringList StoredTypes(const TestDb& db) {
    QStringList out;
    // The columns come in a different order from the insert: 字 comes before 对应科目, so T2 reads "T2
    // 采购 付款合同 CG null 0".
    for (const QSqlRecord& r : db.Rows("SELECT 合同类型编号, 合同类型, 合同类别, 字, 对应科目, 公用 FROM 合同类型 ORDER BY 合同类型编号")) {
        QStringList f;
        // NULL is written as the word null, so a NULL field and an empty string give different
        // lines; T3 comes out as "T3 保密 其他 null null null".
        for (int i = 0; i < 6; ++i) f << (r.isNull(i) ? QStringLiteral("null") : r.value(i).toString());
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

// Types 1 一号 (lines 保洁 and 绿化) and 2 二号 (no line).
inline void Lines(const TestDb& db) {
    // Type 2 has no line, so picking it leaves the line grid empty. 绿化 has an amount but no unit,
    // quantity or price, which tests how empty numeric fields are shown next to 保洁's filled ones.
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('1', '一号', '收款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('2', '二号', '付款合同');\n"
        "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注) VALUES ('1', '保洁', '项', 1, 2.5, NULL, NULL);\n"
        "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注) VALUES ('1', '绿化', NULL, NULL, NULL, 100, '年');\n"));
}
// The stored lines by ID: "type name unit quantity price amount remark".
inline QStringList StoredLines(const TestDb& db) {
    QStringList out;
    // Ordering by ID rather than by name is what the cases rely on: a 保洁 deleted and inserted
    // again by another connection is listed after 绿化.
    for (const QSqlRecord& r : db.Rows("SELECT 合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注 FROM 合同类型对应标的模板 ORDER BY ID")) {
        QStringList f;
        // Seven fields with NULL as null: the fixture gives "1 保洁 项 1 2.5 null null" and "1 绿化
        // null null null 100 年".
        for (int i = 0; i < 7; ++i) f << (r.isNull(i) ? QStringLiteral("null") : r.value(i).toString());
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

// The stored lines by ID with their stamps: "ID … Updatedate CzyDH".
inline QStringList StampedLines(const TestDb& db) {
    QStringList out;
    // Adding ID, Updatedate and CzyDH makes a comparison catch a row that was rewritten or
    // replaced even when every visible value stayed the same, which is how the cases check that an
    // opening or an add left the other lines alone.
    for (const QSqlRecord& r : db.Rows("SELECT ID, 合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注, Updatedate, CzyDH "
                                       "FROM 合同类型对应标的模板 ORDER BY ID")) {
        QStringList f;
        for (int i = 0; i < 10; ++i) f << (r.isNull(i) ? QStringLiteral("null") : r.value(i).toString());
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

// Route R1 采购会签 (step by step) through D2/P1 会计, D2/P2 出纳 (vacant) and D1/P3 经理
// as steps 1, 2 and 3, none with decision power.
inline void Steps(const TestDb& db) {
    // The organisation rows (departments, posts and the people holding them) have to exist before
    // the steps that name D1, D2 and P1 to P3.
    ContractsFixture::Organisation(db);
    db.Script(QStringLiteral(
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转) VALUES ('R1', '采购会签', 'T1', 0);\n"
        "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D2', 'P1', 0, 1);\n"
        "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D2', 'P2', 0, 2);\n"
        "INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P3', 0, 3);\n"));
}
// The stored steps by ID: "dept post decision number".
inline QStringList StoredSteps(const TestDb& db) {
    QStringList out;
    // Only the four step fields, ordered by ID; the route number is left out because every case
    // works on R1. Unlike the other readers, a NULL here would come out as an empty field.
    for (const QSqlRecord& r : db.Rows("SELECT 部门编号, 岗位编号, 决策权, 环节序号 FROM 合同类型流转路径设置 ORDER BY ID"))
        out << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    return out;
}
// The steps of R1, opened as the route sheet opens them.
inline QWidget* OpenSteps() {
    // The dialog is loaded but not yet opened, so its labels can carry the route before its
    // opening code runs.
    QWidget* d = Screens::Load(kSteps);
    auto* title = ::Find<QLabel>(d, "Label1");
    // Label1's tag carries the route number the dialog works on, and Label2's tag carries the 逐级
    // mark; their texts are what the route sheet would write above them.
    KeyedDialog::SetTag(title, QStringLiteral("R1"));
    title->setText(QStringLiteral("编辑“R1 采购会签”的详细路径"));
    auto* note = ::Find<QLabel>(d, "Label2");
    KeyedDialog::SetTag(note, QStringLiteral("逐级"));
    note->setText(QStringLiteral("【注】本路径为逐级会签路径"));
    // Opening after the tags are set makes the dialog read R1's steps; the cases below expect step
    // 3 (D1 P3) to be the one shown at first.
    return Drive::Open(kSteps);
}

// The handler 1 (D2/P1) whose keyed lists the dialogs keep.
inline void WithHandler(const TestDb& db) {
    // The cases expect this handler to be stored as 处理人ID 1, matching the "1" tag OpenHandlerList
    // puts on the dialog and the "1|…" rows they read back.
    db.Exec("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P1', 0, 1, '2026-01-01')");
}
// A keyed list dialog of a handler, opened as the handler screen opens it.
inline QWidget* OpenHandlerList(const QString& screen) {
    // Load, tag and then open, the same order as OpenSteps: Label1's tag names handler 1 before
    // the dialog's opening code reads it.
    QWidget* d = Screens::Load(screen);
    auto* title = ::Find<QLabel>(d, "Label1");
    title->setText(QStringLiteral("财务 会计的范围"));
    KeyedDialog::SetTag(title, QStringLiteral("1"));
    return Drive::Open(screen);
}

// The box a delete shows when the row no longer matches what the screen read; the meanwhile cases
// compare against it word for word.
const QString kDeleteRefused = QStringLiteral("该记录已被其他用户修改，本次删除没有执行。");

// Another program holds the database while the action runs: one box says so (after the
// questions the action asks first).
inline void WhileHeld(const TestDb& db, const std::function<void()>& action, int questions = 0) {
    // DatabaseHeld is scoped to this function, so the database is held only while the action runs
    // and is freed when WhileHeld returns.
    DatabaseHeld held(db);
    // Clearing first makes the count cover only this action. A delete that asks one question
    // expects two messages: the question and the held box.
    Drive::ClearMessages();
    action();
    QCOMPARE(Drive::Messages().size(), questions + 1);
}

// What a screen shows of its record: the texts of the named controls, the given grid
// columns and the current row of each grid named.
inline QStringList Shown(QWidget* w, const QStringList& controls, const QList<std::pair<const char*, int>>& columns) {
    // Gives one "name=text" entry per control, then two entries per grid pair: the grid's current
    // row and the given column joined with '/'. For the types screen on T2, the first grid pair
    // gives "MSFlexGrid1 row 2" and "T1/T2/T3".
    QStringList out;
    for (const QString& c : controls) out << c + QLatin1Char('=') + Drive::Text(w, c);
    for (const auto& [grid, col] : columns) {
        out << QString::fromUtf8(grid) + QStringLiteral(" row ") + QString::number(Drive::Get<FlexGrid>(w, QString::fromUtf8(grid))->Row());
        out << Drive::GridColumn(w, QString::fromUtf8(grid), col).join(QLatin1Char('/'));
    }
    return out;
}
inline QStringList TypesShown(QWidget* w) {
    // The types grid is named twice, for columns 1 and 6 (number and 公用), so its current row shows
    // up twice. The 公用 box's state is added because Shown reads only texts.
    QStringList out = Shown(w, {"Text1", "Text2", "Combo1", "Text4", "Text3", "Command2"}, {{"MSFlexGrid1", 1}, {"MSFlexGrid1", 6}});
    out << QStringLiteral("Check6=%1").arg(Drive::Get<QCheckBox>(w, "Check6")->isChecked());
    return out;
}
inline QStringList LinesShown(QWidget* w) {
    // Label3(0) to Label3(3) show the chosen type, Text2(0) and Text2(2) the line's name and
    // quantity, and Command1's caption shows whether the screen is adding. Both the type grid and
    // the line grid are listed, so a move in either one shows.
    return Shown(w, {"Label3(0)", "Label3(1)", "Label3(2)", "Label3(3)", "Text2(0)", "Text2(2)", "Command1"},
                 {{"MSFlexGrid2", 1}, {"MSFlexGrid1", 1}});
}
inline QStringList StepsShown(QWidget* d) {
    // Text13 is the department, Combo5 the post, Text14 the step number and Command6's caption the
    // add state. Combo5's items are added so a held tree read that refilled the post list would
    // also show.
    QStringList out = Shown(d, {"Text13", "Combo5", "Text14", "Command6"}, {{"MSFlexGrid2", 2}, {"MSFlexGrid2", 4}});
    out << QStringLiteral("Check2=%1").arg(Drive::Get<QCheckBox>(d, "Check2")->isChecked());
    out << Drive::Items(d, "Combo5");
    return out;
}

// An action under a held database, on a screen opened and prepared before: the screen
// is left as it was, and once the database is free the screen's next save, delete or
// tick acts on the record it shows.
struct HeldCase {
    // Copied into a static list by HeldRowCase, because the RowCase keeps only the pointer.
    const char* name;
    // Seeds the database before open runs.
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> open;                      // opens and prepares the screen
    std::function<QStringList(QWidget*)> shown;           // what must stay as it was
    std::function<void(QWidget*)> action;                 // under the held database
    std::function<void(const TestDb&, QWidget*)> after;   // once the database is free
    int questions = 0;                                    // asked by the action before its write
};
// A window opened while another program holds the database: it stays closed, one box
// says so, and nothing stored changes; once the database is free the same action opens
// it with everything it shows read.
const QString kHeldBox = QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。");
struct HeldOpening {
    // Copied into a static list by HeldOpeningCase for the same reason as HeldCase::name.
    const char* name;
    // Seeds the database; the stored snapshot is taken after this runs.
    std::function<void(const TestDb&)> fixture;
    QString screen;                                    // the window opened
    std::function<QWidget*()> from;                    // the screen it is opened from (none: the menu)
    std::function<void(QWidget*)> open;                // the user's action that opens it
    std::function<void(QWidget*)> whole;               // what it shows once it opens
    std::function<QStringList(const TestDb&)> stored;  // what must not change
};
inline RowCase HeldOpeningCase(const HeldOpening& c) {
    // The RowCase keeps only a const char*, so each name is copied here and lives for the rest of
    // the run. A std::list never moves its earlier elements when one is added, so pointers handed
    // out before stay valid.
    static std::list<QByteArray> names;
    names.push_back(QByteArray(c.name));
    // The lambda captures the HeldOpening by value; the caller's list of openings is gone by the
    // time the case runs.
    return {names.back().constData(), c.fixture, [c](const TestDb& db) {
                // With no parent screen, open gets nullptr and opens the window from the menu.
                QWidget* from = c.from ? c.from() : nullptr;
                // Taken before the hold, so what is compared afterwards covers the held opening
                // alone.
                const QStringList before = c.stored(db);
                {
                    DatabaseHeld held(db);
                    // Cleared inside the hold so the single message checked below can only come
                    // from the held opening.
                    Drive::ClearMessages();
                    // A dialog that opened all the same is closed again, for the checks to say so.
                    if (from) QTimer::singleShot(0, [screen = c.screen] {
                        if (auto* d = dynamic_cast<Form*>(Screens::Get(screen)); d && d->isVisible()) d->Unload();
                    });
                    c.open(from);
                    Drive::Settle();
                    // Exactly one box, and it must start with kHeldBox; the message itself is
                    // printed when it doesn't match.
                    QCOMPARE(Drive::Messages().size(), 1);
                    QVERIFY2(Drive::LastMessage().startsWith(kHeldBox), qPrintable(Drive::LastMessage()));
                    QVERIFY(!Screens::Get(c.screen));
                }
                // Checked after the inner block has ended the hold, so the read is not refused.
                QCOMPARE(c.stored(db), before);
                // Free again: the same action opens it whole (a dialog runs modally meanwhile).
                bool opened = false;
                // The hook is set before the click because the dialog runs modally and its checks
                // must run while it is shown; opened records that the hook was reached.
                if (from) InModal(c.screen, [&opened, c](QWidget* w) {
                    opened = true;
                    c.whole(w);
                });
                Drive::ClearMessages();
                c.open(from);
                Drive::Settle();
                // A menu window is not modal, so after Settle it is fetched and checked directly.
                if (!from) {
                    QWidget* w = Screens::Get(c.screen);
                    QVERIFY(w && w->isVisible());
                    opened = true;
                    c.whole(w);
                }
                // Makes sure whole ran in either branch; a dialog that never opened fails here.
                QVERIFY(opened);
            }};
}

inline RowCase HeldRowCase(const HeldCase& c) {
    static std::list<QByteArray> names;
    names.push_back(QByteArray(c.name));
    return {names.back().constData(), c.fixture, [c](const TestDb& db) {
                // The screen is opened and prepared before the hold, so the held action starts
                // from a screen that has read everything.
                QWidget* w = c.open();
                // What the screen shows before the held action, compared after it.
                const QStringList before = c.shown(w);
                // The action under the hold must give its own questions plus one held box.
                WhileHeld(db, [&] { c.action(w); }, c.questions);
                QCOMPARE(c.shown(w), before);
                // Runs once WhileHeld has freed the database; it repeats the user's action and
                // checks that it acts on the record the screen still shows.
                c.after(db, w);
            }};
}
}

inline QList<RowCase> ContractsHeldCases() {
    using namespace ContractsCases;
    // Opens the types screen and clicks row 2, column 1, so T2 is shown before the hold.
    const auto types = [] {
        QWidget* w = Drive::Open(kTypes);
        Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
        return w;
    };
    // Opens the template screen and clicks type 1, whose lines 保洁 and 绿化 are then listed.
    const auto lines = [] {
        QWidget* w = Drive::Open(kLines);
        Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
        return w;
    };
    const auto steps = [] {
        QWidget* d = OpenSteps();
        // The first click builds the department tree and the second closes it again, so the held
        // action finds the tree already read and closed.
        Drive::Click(d, "Command10");  // the department tree made
        Drive::Click(d, "Command10");
        return d;
    };
    // The next save of the template screen stores a new line under type 1, listed there.
    const auto lineAddedToType1 = [](const TestDb& db, QWidget* w) {
        Drive::Click(w, "Command1");
        Drive::Type(w, "Text2(0)", "电梯");
        Drive::Click(w, "Command2");
        QCOMPARE(StoredLines(db).value(2), QStringLiteral("1 电梯 null null null null null"));
        QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"保洁", "绿化", "电梯"}));
    };
    const auto step3Deleted = [](const TestDb& db, QWidget* d) {
        // The dialog still shows step 3 (D1 P3), so the confirmed delete removes it and leaves
        // steps 1 and 2.
        Confirmed(d, "Command8");
        QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 2"}));
    };
    // Each entry lists, in order: name, fixture, open, shown, held action, after, and the number
    // of questions the held action asks; a missing count means none.
    QList<HeldCase> cases = {
        {"合同类型 held: 公用 ticked on T2", Types, types, TypesShown, [](QWidget* w) { Drive::Click(w, "Check6"); },
         [](const TestDb& db, QWidget* w) {
             // The held click left the box as it was, so this click ticks 公用 for T2.
             Drive::Click(w, "Check6");
             QCOMPARE(db.Value("SELECT 公用 FROM 合同类型 WHERE 合同类型编号 = 'T2'").toInt(), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 6), (QStringList{"是", "是", "是"}));  // T3's Null reads as public
         }},
        {"合同类型 held: T2 deleted", Types, types, TypesShown,
         [](QWidget* w) { Confirmed(w, "Command3"); },
         [](const TestDb& db, QWidget* w) {
             // The held delete asked its question and failed, so this second confirmed delete is
             // the one that removes T2.
             Confirmed(w, "Command3");
             QCOMPARE(StoredTypes(db), (QStringList{"T1 物业服务 收款合同 WF 6001 1", "T3 保密 其他 null null null"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"T1", "T3"}));
         }, 1},
        {"合同类型 held: T2's new name saved", Types,
         [types] {
             // The new name is typed before the hold, so the held save has typing to write.
             QWidget* w = types();
             Drive::Type(w, "Text2", "采购服务");
             return w;
         },
         TypesShown,
         [](QWidget* w) {
             Drive::Answer(vbYes);  // no subject
             Drive::Click(w, "Command1");
         },
         [](const TestDb& db, QWidget* w) {
             // Still typed: the keys stay on T2.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // With a typed name the down key stays on T2, which shows that the held save left the
             // typing in place.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
             // Confirmed answers yes to the question about the missing subject and then saves.
             Confirmed(w, "Command1");
             // The second stored type is T2 with the new name and everything else as the fixture
             // had it.
             QCOMPARE(StoredTypes(db).value(1), QStringLiteral("T2 采购服务 付款合同 CG null 0"));
         }, 1},

        // The type chosen is the one whose lines are listed and written.
        {"标的模板 held: type 2 clicked", Lines, lines, LinesShown, [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid2", 2, 1); },
         lineAddedToType1},
        {"标的模板 held: down in the types", Lines, lines, LinesShown, [](QWidget* w) { GridKey(w, "MSFlexGrid2", Qt::Key_Down); },
         lineAddedToType1},
        {"标的模板 held: 保洁 deleted", Lines, lines, LinesShown,
         [](QWidget* w) { Confirmed(w, "Command3"); },
         [](const TestDb& db, QWidget* w) {
             // The held delete asked its question and was refused, so this delete removes 保洁 and
             // leaves 绿化 as the only line of type 1.
             Confirmed(w, "Command3");
             QCOMPARE(StoredLines(db), QStringList{"1 绿化 null null null 100 年"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"绿化"});
         }, 1},

        // The steps dialog shows step 3 (D1 P3 经理) when it opens.
        {"会签路径详细 held: step 1 clicked", Steps, steps, StepsShown, [](QWidget* d) { Drive::ClickCell(d, "MSFlexGrid2", 1, 1); },
         step3Deleted},
        {"会签路径详细 held: up in the steps", Steps, steps, StepsShown, [](QWidget* d) { GridKey(d, "MSFlexGrid2", Qt::Key_Up); },
         step3Deleted},
        {"会签路径详细 held: 新增 cancelled", Steps,
         [steps] {
             // Command6 is clicked during setup, so the screen is already adding when the hold
             // starts; the held click on Command6 is an attempt to cancel that add.
             QWidget* d = steps();
             Drive::Click(d, "Command6");
             return d;
         },
         StepsShown, [](QWidget* d) { Drive::Click(d, "Command6"); },
         [step3Deleted](const TestDb& db, QWidget* d) {
             // This click cancels the add kept through the hold, and the dialog goes back to step
             // 3 (P3) before the delete.
             Drive::Click(d, "Command6");
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P3 经理 [李四]"));
             step3Deleted(db, d);
         }},
        {"会签路径详细 held: D2 picked for step 3", Steps, steps, StepsShown,
         // The tree is read at its opening: held, the click leaves it shut, with nothing to pick.
         [](QWidget* d) { Drive::Click(d, "Command10"); },
         [](const TestDb& db, QWidget* d) {
             // The tree, read at its opening, stayed hidden while the database was held.
             QVERIFY(!Drive::Get<QWidget>(d, "TreeView1")->isVisible());
             // Free now, the click builds and shows the tree. The node is clicked and then
             // double-clicked to pick D2, which fills Combo5 with D2's posts.
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D2");
             Drive::DblClickNode(d, "TreeView1", "$D2");
             QCOMPARE(Drive::Items(d, "Combo5"), (QStringList{"P1 会计 [张三]", "P2 出纳 []"}));
             Drive::Choose(d, "Combo5", "P2 出纳 []");
             // Command9 saves the step shown, so step 3 is stored under D2 P2 and keeps its number
             // 3.
             Drive::Click(d, "Command9");
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 2", "D2 P2 0 3"}));
         }},
        {"会签路径详细 held: step 3 moved up", Steps, steps, StepsShown, [](QWidget* d) { Drive::Click(d, "Command32(0)"); },
         [](const TestDb& db, QWidget* d) {
             // Command32(0) moves step 3 up: it swaps numbers with step 2, so P3 gets 2 and P2
             // gets 3, and P3 stays selected.
             Drive::Click(d, "Command32(0)");
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 3", "D1 P3 0 2"}));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P3 经理 [李四]"));
             QCOMPARE(Drive::Text(d, "Text14"), QStringLiteral("2"));
         }},
        {"会签路径详细 held: step 3 deleted", Steps, steps, StepsShown,
         [](QWidget* d) { Confirmed(d, "Command8"); },
         step3Deleted, 1},
    };
    QList<RowCase> out;
    // Every held case becomes a RowCase here; the opening cases and two single cases are added
    // below.
    for (const HeldCase& c : cases) out << HeldRowCase(c);

    // The windows of contract types and subject-matter templates, and the two dialogs of a
    // type, opened under a held database.
    const auto nothingTyped = [](QWidget* w) {
        // Checks that the screen's edited record holds no typing and that no box was shown once
        // the window opened.
        QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
        QCOMPARE(Drive::Messages(), QStringList());
    };
    const QList<HeldOpening> openings = {
        {"合同类型 opened held", Types, kTypes, {}, [](QWidget*) { Screens::Show(kTypes); },
         [nothingTyped](QWidget* w) {
             // All three types are listed, the first one, T1, is shown, and the screen is not
             // adding.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"T1", "T2", "T3"}));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("物业服务"));
             QCOMPARE(Drive::Text(w, "Command2"), QStringLiteral("新增"));
             nothingTyped(w);
         },
         StoredTypes},
        {"标的模板 opened held", Lines, kLines, {}, [](QWidget*) { Screens::Show(kLines); },
         [nothingTyped](QWidget* w) {
             // Types 1 and 2 are listed, type 1's lines are read, and 保洁 is shown; StampedLines is
             // used as the snapshot, so a rewrite would also show.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"1", "2"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"保洁", "绿化"}));
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("保洁"));
             nothingTyped(w);
         },
         StampedLines},
        {"合同类型: T2's 使用部门 opened held",
         [](const TestDb& db) {
             // The type rows, the organisation and a 使用部门 row for T2, so the dialog has one
             // department to list.
             Types(db);
             ContractsFixture::Organisation(db);
             db.Exec("INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES ('T2', 'D1')");
         },
         QStringLiteral("frm合同类型使用部门"),
         [] {
             // The types screen with T2 chosen is where the 使用部门 dialog is opened from.
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             return w;
         },
         [](QWidget* w) { Drive::Click(w, "Command11"); },
         [nothingTyped](QWidget* d) {
             // The dialog's title is the type's name, and its grid lists D1 under its department
             // name.
             QCOMPARE(Drive::Text(d, "Label1"), QStringLiteral("采购"));
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"D1 总部"});
             nothingTyped(d);
         },
         [](const TestDb& db) { return JoinedRows(db, "SELECT * FROM 合同使用部门设置 ORDER BY ID"); }},
        {"合同类型: T2's routes opened held",
         [](const TestDb& db) {
             Types(db);
             // One route for T2, so the routes dialog has a stored row to list.
             db.Exec("INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 单级流转, 主管, LSH) VALUES ('T2-0001', '采购会签', 'T2', 0, 0, 1)");
         },
         QStringLiteral("frm合同审批会签路径"),
         [] {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             return w;
         },
         [](QWidget* w) { Drive::Click(w, "Command6"); },
         [](QWidget* d) {
             // The stored route is listed, followed by a row whose number reads <保存时自动生成>.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), (QStringList{"T2-0001", "<保存时自动生成>"}));
             QCOMPARE(Drive::Messages(), QStringList());
         },
         [](const TestDb& db) { return JoinedRows(db, "SELECT * FROM 合同会签路径设置 ORDER BY ID"); }},
    };
    for (const HeldOpening& c : openings) out << HeldOpeningCase(c);

    // The tree of the steps dialog read at its first opening under the held database: it
    // stays hidden, and opens at the next click.
    out << RowCase{"会签路径详细 held: the department tree's first opening", Steps, [](const TestDb& db) {
                       // Unlike the steps helper, the tree is not built before the hold, so the
                       // click here is its first opening.
                       QWidget* d = OpenSteps();
                       // Under the hold, the click's read of the tree gives one box and no tree.
                       WhileHeld(db, [&] { Drive::Click(d, "Command10"); });
                       QVERIFY(!Drive::Get<QWidget>(d, "TreeView1")->isVisible());
                       // Once free, the next click reads the tree and shows it, with $D1 as the
                       // key NodeKeys gives.
                       Drive::Click(d, "Command10");
                       QVERIFY(Drive::Get<QWidget>(d, "TreeView1")->isVisible());
                       QCOMPARE(Drive::NodeKeys(d, "TreeView1"), QStringList{"$D1"});
                   }};
    // A line deleted whose list cannot be read again: one box says it was deleted; the
    // list goes on without it, and the next delete acts on the line shown.
    out << RowCase{"标的模板: 保洁 deleted, the lines not read again", Lines, [](const TestDb& db) {
                       QWidget* w = Drive::Open(kLines);
                       {
                           // ReadsRefused is scoped to this block: reads of the template table are
                           // refused after a DELETE on it, so the delete goes through and the read
                           // that should follow it fails.
                           ReadsRefused refused(QStringLiteral("合同类型对应标的模板"), QStringLiteral("DELETE"));
                           Drive::ClearMessages();
                           Confirmed(w, "Command3");
                           // Two boxes: the delete question, then one box that reports both the
                           // delete and the failed read.
                           QCOMPARE(Drive::Messages().size(), 2);  // the question, then one box
                           QVERIFY2(Drive::LastMessage().startsWith(QStringLiteral("删除标的成功！\n但重新读取时出错：")),
                                    qPrintable(Drive::LastMessage()));
                       }
                       // Checked after the block has ended the refusal. The delete was stored, and
                       // the screen dropped 保洁 from its list without reading it again.
                       QCOMPARE(StoredLines(db), QStringList{"1 绿化 null null null 100 年"});
                       QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"绿化"});
                       // Column 0 of the remaining line reads 1, and the line shown moves to 绿化.
                       QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 0), QStringList{"1"});
                       QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("绿化"));
                       // A delete of the line now shown removes 绿化. The table is left empty, and
                       // the screen starts adding, as Command1's caption shows.
                       Confirmed(w, "Command3");
                       QCOMPARE(StoredLines(db), QStringList());
                       QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
                   }};
    return out;
}

// Another administrator on a second connection changes, ends, deletes or replaces the
// record the window shows, between the window's read and the user's action.
inline QList<RowCase> ContractsMeanwhileCases() {
    using namespace ContractsCases;
    QList<RowCase> out{
        // ---- subject-matter templates: a delete acts on the line as read ----
        {"标的模板: 保洁's price changed by another, deleted: refused, read again", Lines, [](const TestDb& db) {
             // Opening lists type 1's lines and shows 保洁, the one the delete acts on.
             QWidget* w = Drive::Open(kLines);
             const QStringList before = StoredLines(db);
             // Another connection changes the price after the screen read it, so the row no longer
             // matches what is shown.
             OtherAdmin(db).Exec("UPDATE 合同类型对应标的模板 SET 标的单价 = 3 WHERE 标的名称 = '保洁'");
             Drive::ClearMessages();
             Confirmed(w, "Command3");
             // Exactly two boxes: the question naming 保洁, then the refusal.
             QCOMPARE(Drive::Messages(), (QStringList{"您确定要删除标的【保洁】吗？", kDeleteRefused}));
             // Nothing is deleted; 保洁 keeps the other connection's price of 3 and 绿化 is unchanged.
             QCOMPARE(StoredLines(db), (QStringList{"1 保洁 项 1 3 null null", before.value(1)}));
             // After the refusal the lines are read again: the price column shows 3.00 for 保洁 and
             // an empty cell for 绿化's NULL price, and the price box matches.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 4), (QStringList{"3.00", ""}));
             QCOMPARE(Drive::Text(w, "Text2(3)"), QStringLiteral("3.00"));
             // Shown as stored now, it goes at the next delete.
             Confirmed(w, "Command3");
             QCOMPARE(StoredLines(db), QStringList{before.value(1)});
         }},
        {"标的模板: 保洁 moved to type 2 by another, deleted: refused, read again", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             // The line is moved to type 2 by another connection; it no longer matches the type
             // the screen shows.
             OtherAdmin(db).Exec("UPDATE 合同类型对应标的模板 SET 合同类型编号 = '2' WHERE 标的名称 = '保洁'");
             Drive::ClearMessages();
             Confirmed(w, "Command3");
             QCOMPARE(Drive::Messages().value(1), kDeleteRefused);
             // Nothing is deleted; 保洁 stays, now under type 2.
             QCOMPARE(StoredLines(db), (QStringList{"2 保洁 项 1 2.5 null null", "1 绿化 null null null 100 年"}));
             // Read again, type 1 lists only 绿化, which becomes the line shown.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"绿化"});
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("绿化"));
         }},
        {"标的模板: 保洁 deleted by another, deleted: said gone, read again", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             // The row the screen shows is deleted by another connection before the user's delete.
             OtherAdmin(db).Exec("DELETE FROM 合同类型对应标的模板 WHERE 标的名称 = '保洁'");
             Drive::ClearMessages();
             Confirmed(w, "Command3");
             // A line already gone gives its own box, not the refusal.
             QCOMPARE(Drive::Messages().value(1), QStringLiteral("这条合同标的模板已不存在！"));
             QCOMPARE(StoredLines(db), QStringList{"1 绿化 null null null 100 年"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"绿化"});
         }},
        {"标的模板: 保洁 replaced by another's new 保洁, deleted: the new one stays", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             const QStringList before = StoredLines(db);
             // The row is deleted and inserted again with the same values, so it gets a new ID.
             OtherAdmin(db).Script(
                 "DELETE FROM 合同类型对应标的模板 WHERE 标的名称 = '保洁';"
                 "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价) VALUES ('1', '保洁', '项', 1, 2.5)");
             Drive::ClearMessages();
             Confirmed(w, "Command3");
             // The new row is not taken for the one read: the screen reports the line gone and
             // deletes nothing.
             QCOMPARE(Drive::Messages().value(1), QStringLiteral("这条合同标的模板已不存在！"));
             // Ordered by ID, the new 保洁 now comes after 绿化, and both are stored as they were.
             QCOMPARE(StoredLines(db), (QStringList{before.value(1), before.value(0)}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"绿化", "保洁"}));
         }},
        {"标的模板: another added a line to type 1, 保洁 deleted: only 保洁 goes", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             // Another connection adds 电梯 to type 1; this must not stop the delete of 保洁.
             OtherAdmin(db).Exec("INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称) VALUES ('1', '电梯')");
             Drive::ClearMessages();
             Confirmed(w, "Command3");
             // The delete goes through with the normal two boxes, since 保洁 itself was not changed.
             QCOMPARE(Drive::Messages(), (QStringList{"您确定要删除标的【保洁】吗？", "删除标的成功！"}));
             QCOMPARE(StoredLines(db), (QStringList{"1 绿化 null null null 100 年", "1 电梯 null null null null null"}));
             // The list read again after the delete includes the other connection's 电梯.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"绿化", "电梯"}));
         }},
        // ---- contract types and route steps: a delete acts on the record as read ----
        {"合同类型: T3 renamed by another, deleted: refused, read again", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             // Row 3 selects T3, which no contract uses.
             Drive::ClickCell(w, "MSFlexGrid1", 3, 1);
             OtherAdmin(db).Exec("UPDATE 合同类型 SET 合同类型 = '机密' WHERE 合同类型编号 = 'T3'");
             Drive::ClearMessages();
             Confirmed(w, "Command3");
             // The types screen's question is the plain 确定要删除吗？, followed by the refusal.
             QCOMPARE(Drive::Messages(), (QStringList{"确定要删除吗？", kDeleteRefused}));
             QCOMPARE(StoredTypes(db).value(2), QStringLiteral("T3 机密 其他 null null null"));
             // Read again, the name column and the name box show the other connection's 机密.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"物业服务", "采购", "机密"}));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("机密"));
         }},
        {"合同类型: T3 replaced by another's new T3, deleted: the new one stays", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 3, 1);
             // The snapshot is taken before the other connection's script, and the new T3 has the
             // same name, category and NULLs as before.
             const QStringList before = StoredTypes(db);
             OtherAdmin(db).Script(
                 "DELETE FROM 合同类型 WHERE 合同类型编号 = 'T3';"
                 "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T3', '保密', '其他')");
             Drive::ClearMessages();
             Confirmed(w, "Command3");
             // The replaced T3 is not taken for the one read, so it is reported gone and nothing
             // is deleted.
             QCOMPARE(Drive::Messages().value(1), QStringLiteral("该合同类型已不存在"));
             // StoredTypes shows the same lines as before, because the new row has T3's old
             // values.
             QCOMPARE(StoredTypes(db), before);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"T1", "T2", "T3"}));
         }},
        {"会签路径详细: step 2 given decision power by another, deleted: refused, read again", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             // Row 2 selects step 2 (D2 P2).
             Drive::ClickCell(d, "MSFlexGrid2", 2, 1);
             // Another connection gives step 2 decision power, so the row no longer matches what
             // the dialog shows.
             OtherAdmin(db).Exec("UPDATE 合同类型流转路径设置 SET 决策权 = 1 WHERE 岗位编号 = 'P2'");
             Drive::ClearMessages();
             Confirmed(d, "Command8");
             QCOMPARE(Drive::Messages().value(1), kDeleteRefused);
             // Nothing is deleted, and step 2 keeps the decision power the other connection gave
             // it.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 1 2", "D1 P3 0 3"}));
             // Read again, the decision column shows 有 for step 2.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 3), (QStringList{"无", "有", "无"}));
         }},
    };
    return out;
}

inline QList<RowCase> ContractsRowCases() {
    using namespace ContractsCases;
    // The held cases come first, then the meanwhile cases, then the cases below.
    return ContractsHeldCases() + ContractsMeanwhileCases() + QList<RowCase>{
        // ---- contract types ----
        {"合同类型: click T1, down, save", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Nothing is typed, so the down key moves from T1 to T2 and shows T2's 字 CG.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("CG"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text2", "采购服务");
             // T2 has no subject, so the save asks; the answer is set before the click.
             Drive::Answer(vbYes);  // no subject
             Drive::Click(w, "Command1");
             // Only T2's name changes; the other fields and the other types stay as the fixture
             // had them.
             QCOMPARE(StoredTypes(db), (QStringList{"T1 物业服务 收款合同 WF 6001 1", "T2 采购服务 付款合同 CG null 0",
                                                    "T3 保密 其他 null null null"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"T1", "T2", "T3"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"物业服务", "采购服务", "保密"}));
         }},
        {"合同类型: click T1, PageDown, delete", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // With three types, PageDown from T1 reaches the last one, T3.
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T3"));
             Confirmed(w, "Command3");
             // The delete asks exactly one question and shows no box after it.
             QCOMPARE(Drive::Messages(), QStringList{"确定要删除吗？"});
             QCOMPARE(db.Count("合同类型"), 2);
             QCOMPARE(db.Count("合同类型", "合同类型编号 = 'T3'"), 0);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"T1", "T2"}));
             // After T3 is deleted, the screen shows T2, the row before it.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
         }},
        {"合同类型: click T1, down, 公用", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // T2 starts unticked because its 公用 is 0.
             QVERIFY(!Drive::Get<QCheckBox>(w, "Check6")->isChecked());
             Drive::Click(w, "Check6");
             // The tick writes only T2: T1 was already 1 and stays 1.
             QCOMPARE(db.Value("SELECT 公用 FROM 合同类型 WHERE 合同类型编号 = 'T1'").toInt(), 1);
             QCOMPARE(db.Value("SELECT 公用 FROM 合同类型 WHERE 合同类型编号 = 'T2'").toInt(), 1);
             // T3's NULL 公用 is shown as 是 together with the two stored 1s.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 6), (QStringList{"是", "是", "是"}));
             QVERIFY(Drive::Get<QCheckBox>(w, "Check6")->isChecked());
         }},

        {"合同类型: 新增, type T9, down, a letter, PageDown, save", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             const QStringList before = StoredTypes(db);
             // Command2 starts a new type; its caption then reads 取消新增.
             Drive::Click(w, "Command2");
             Drive::Type(w, "Text1", "T9");
             Drive::Type(w, "Text2", "新类");
             Drive::Choose(w, "Combo1", "其他");
             Drive::Type(w, "Text4", "XL");
             // While the new type is typed, Down, a letter key and PageDown on the grid neither
             // move the list nor drop what was typed.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_T);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             // The new type and the add mode stay; the list stays where it was.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T9"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("新类"));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("其他"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("XL"));
             QCOMPARE(Drive::Text(w, "Command2"), QStringLiteral("取消新增"));
             // The list stays on row 1, where it was before the add started.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             // The new type has no subject, so the save asks first.
             Drive::Answer(vbYes);  // no subject
             Drive::Click(w, "Command1");
             // The new type is added after the fixture's types with 公用 1, though the box was never
             // ticked.
             QCOMPARE(StoredTypes(db), before + QStringList{"T9 新类 其他 XL null 1"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"T1", "T2", "T3", "T9"}));
         }},

        // ---- subject-matter templates ----
        {"标的模板: click 保洁, down, save", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Nothing is typed, so Down moves to 绿化, and its amount is shown with two decimals as
             // 100.00.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("绿化"));
             QCOMPARE(Drive::Text(w, "Text2(4)"), QStringLiteral("100.00"));
             Drive::Type(w, "Text2(0)", "草坪");
             Drive::Click(w, "Command2");
             // Saving an existing line reports a change, not an add.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("修改合同标的模板已保存！"));
             QCOMPARE(StoredLines(db), (QStringList{"1 保洁 项 1 2.5 null null", "1 草坪 null null null 100 年"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"保洁", "草坪"}));
             // The quantity column shows 1.00 for 保洁 and an empty cell for 绿化's NULL quantity.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 3), (QStringList{"1.00", ""}));
         }},
        {"标的模板: click 绿化, up, delete", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             // Up from 绿化 reaches 保洁, which the question then names.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("保洁"));
             Confirmed(w, "Command3");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("您确定要删除标的【保洁】吗？"));
             QCOMPARE(StoredLines(db), QStringList{"1 绿化 null null null 100 年"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"绿化"});
         }},
        {"标的模板: click type 1, down, add", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             // Type 2 has no lines, so moving to it leaves the line grid empty and the screen
             // starts adding on its own.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Label3(0)"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(w, "Label3(3)"), QStringLiteral("二号"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList());
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::Type(w, "Text2(0)", "电梯");
             Drive::Click(w, "Command2");
             // A name alone is enough for the save, which stores 电梯 under type 2 with every other
             // field NULL.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("新增合同标的模板已保存！"));
             QCOMPARE(StoredLines(db), (QStringList{"1 保洁 项 1 2.5 null null", "1 绿化 null null null 100 年",
                                                    "2 电梯 null null null null null"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"电梯"});
         }},

        {"标的模板: 新增, type 电梯, down, PageDown, down in the types, save", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             // With stamps, a save that rewrote the two existing lines would show, not just one
             // that changed their values.
             const QStringList before = StampedLines(db);
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text2(0)", "电梯");
             Drive::Type(w, "Text2(2)", "3");
             // While the new line is typed, keys in the line grid and in the type grid move
             // neither list.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             // The type list stays on the type the line is typed for.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             // The type grid stays on row 1, type 1, which the new line is being typed for.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 1);
             QCOMPARE(Drive::Text(w, "Label3(0)"), QStringLiteral("1"));
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("电梯"));
             QCOMPARE(Drive::Text(w, "Text2(2)"), QStringLiteral("3"));
             // The amount box stays empty; no amount is worked out from the typed quantity.
             QCOMPARE(Drive::Text(w, "Text2(4)"), QString());
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("新增合同标的模板已保存！"));
             const QStringList after = StampedLines(db);
             // The two fixture lines keep their IDs and stamps; only a third row is added.
             QCOMPARE(after.mid(0, 2), before);
             // Only the typed name and quantity are stored; the unit, price, amount and remark are
             // NULL.
             QCOMPARE(StoredLines(db).value(2), QStringLiteral("1 电梯 null 3 null null null"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"保洁", "绿化", "电梯"}));
         }},

        // ---- steps of a contract route ----
        {"会签路径详细: click step 1, down, save", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 1, 1);
             // Down from step 1 moves to step 2, whose post reads P2 出纳 [无].
             GridKey(d, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             QCOMPARE(Drive::Text(d, "Text14"), QStringLiteral("2"));
             Drive::Click(d, "Check2");
             Drive::Click(d, "Command9");
             // Ticking Check2 and saving with Command9 sets decision power on step 2 only.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 1 2", "D1 P3 0 3"}));
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2), (QStringList{"P1 会计 [张三]", "P2 出纳 [无]", "P3 经理 [李四]"}));
             // The decision column shows 有 for step 2 and 无 for the others.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 3), (QStringList{"无", "有", "无"}));
         }},
        {"会签路径详细: click step 3, up, delete", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 3, 1);
             // Up from step 3 reaches step 2, which the delete question names by department and
             // post.
             GridKey(d, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             Confirmed(d, "Command8");
             QCOMPARE(Drive::Messages().value(0), QStringLiteral("确认要删除 财务 出纳[无] 这个会签环节？"));
             // The later step closes the gap: P3 goes from 3 to 2.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D1 P3 0 2"}));
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2), (QStringList{"P1 会计 [张三]", "P3 经理 [李四]"}));
         }},
        {"会签路径详细: 新增, pick 副经理, up, Ctrl+Home, save", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             const QStringList before = StoredSteps(db);
             // Command6 starts a new step, and Text14 proposes 4, one past the three stored steps.
             Drive::Click(d, "Command6");
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D1");
             Drive::DblClickNode(d, "TreeView1", "$D1");
             Drive::Choose(d, "Combo5", "P4 副经理 [王五]");
             Drive::Click(d, "Check2");
             // While the new step is typed, Up and Ctrl+Home in the step grid change neither the
             // typed department and post nor the tick.
             GridKey(d, "MSFlexGrid2", Qt::Key_Up);
             Drive::Key(d, "MSFlexGrid2", Qt::Key_Home, Qt::ControlModifier);
             QCOMPARE(Drive::Text(d, "Text13"), QStringLiteral("D1 总部"));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P4 副经理 [王五]"));
             QCOMPARE(Drive::Text(d, "Text14"), QStringLiteral("4"));
             QVERIFY(Drive::Get<QCheckBox>(d, "Check2")->isChecked());
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("取消"));
             Drive::Click(d, "Command9");
             // The new step is appended as D1 P4 with decision power and number 4.
             QCOMPARE(StoredSteps(db), before + QStringList{"D1 P4 1 4"});
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2).value(3), QStringLiteral("P4 副经理 [王五]"));
         }},
        {"会签路径详细: click step 1, down, move down", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 1, 1);
             GridKey(d, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             // Command32(1) moves step 2 down: P2 and P3 swap numbers, so P2 gets 3 and P3 gets 2.
             Drive::Click(d, "Command32(1)");
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 3", "D1 P3 0 2"}));
             // The grid is read again in step order, so P2 is listed last.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2), (QStringList{"P1 会计 [张三]", "P3 经理 [李四]", "P2 出纳 [无]"}));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             // The selection follows the moved step to row 3.
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid2")->Row(), 3);
         }},

        // ---- what is typed is not dropped without a word ----
        {"合同类型: 新增 with nothing typed, down: the types follow", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             const QStringList before = StoredTypes(db);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Text(w, "Command2"), QStringLiteral("取消新增"));
             // An add with nothing typed does not hold the keys: Down leaves the add and moves to
             // T2.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("采购"));
             QCOMPARE(Drive::Text(w, "Command2"), QStringLiteral("新增"));
             // The next Down moves on to T3, and nothing is stored.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T3"));
             QCOMPARE(StoredTypes(db), before);
         }},
        {"合同类型: rename T1, down and up, 新增 cancelled, save", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text2", "物业管理");
             Drive::Choose(w, "Combo1", "其他");
             // With T1 renamed and its category changed, neither Down nor Ctrl+End moves the list
             // away from row 1.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             Drive::Key(w, "MSFlexGrid1", Qt::Key_End, Qt::ControlModifier);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T1"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("物业管理"));
             // 新增 asks; 取消 leaves the type and what was typed as they were.
             Drive::ClearMessages();
             // Cancel answers the question 新增 asks before it drops the typing.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command2");
             // Only the drop question is shown, and after Cancel the screen keeps the typing and
             // does not start an add.
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command2"), QStringLiteral("新增"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("物业管理"));
             QCOMPARE(Drive::Text(w, "Combo1"), QStringLiteral("其他"));
             Drive::Click(w, "Command1");
             // The save stores the new name and category and leaves T1's 字, subject and 公用 alone.
             QCOMPARE(StoredTypes(db), (QStringList{"T1 物业管理 其他 WF 6001 1", "T2 采购 付款合同 CG null 0",
                                                    "T3 保密 其他 null null null"}));
             // Saved: the keys follow again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // Once saved there is nothing typed, so Down moves to T2 again.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
         }},
        {"合同类型: rename T1, 新增 answered 确定: the new type starts empty", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             const QStringList before = StoredTypes(db);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text2", "物业管理");
             // OK answers the drop question, so the typing is dropped and the add starts.
             Drive::Answer(vbOK);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Text(w, "Command2"), QStringLiteral("取消新增"));
             // The new type starts with an empty name, and the typed rename of T1 is not stored.
             QCOMPARE(Drive::Text(w, "Text2"), QString());
             QCOMPARE(StoredTypes(db), before);
         }},
        {"合同类型: rename T2, pick a subject, 使用部门 and routes closed, activated again, save", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             Drive::Type(w, "Text2", "采购服务");
             // The subject picker is modal, so its hook is set before Command5 opens it; the hook
             // picks 6001 and confirms.
             InModal(QStringLiteral("frm会计科目浏览"), [](QWidget* p) {
                 Drive::ClickNode(p, "TreeView1", "$6001");
                 Drive::Click(p, "Command1");
             });
             Drive::Click(w, "Command5");
             Drive::Settle();
             QString title;
             // The 使用部门 dialog's title is read inside its modal run, since it can only be read
             // while the dialog is shown.
             InModal(QStringLiteral("frm合同类型使用部门"), [&title](QWidget* d) { title = Drive::Text(d, "Label1"); });
             Drive::Click(w, "Command11");
             Drive::Settle();
             // The dialog is titled with the typed name 采购服务, not the stored 采购.
             QCOMPARE(title, QStringLiteral("采购服务"));
             InModal(QStringLiteral("frm合同审批会签路径"), [&title](QWidget* d) { title = Drive::Text(d, "Label1"); });
             Drive::Click(w, "Command6");
             Drive::Settle();
             // The routes dialog's title also uses the typed name.
             QCOMPARE(title, QStringLiteral("合同类型“采购服务”的审批（会签）路径"));
             // Coming back to the screen after the dialogs keeps the typed name and the picked
             // subject.
             ActivatedAgain(w);
             // The subject picked is typed too: the keys stay on T2.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("采购服务"));
             // The picked subject counts as typing, so Up stays on T2; the subject box shows its
             // number and name.
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("6001 主营业务收入"));
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             // With a subject given, the save asks nothing.
             QCOMPARE(Drive::Messages(), QStringList());
             // T2 is stored with the new name and subject 6001; the other types stay as they were.
             QCOMPARE(StoredTypes(db), (QStringList{"T1 物业服务 收款合同 WF 6001 1", "T2 采购服务 付款合同 CG 6001 0",
                                                    "T3 保密 其他 null null null"}));
         }},

        {"标的模板: 新增 with nothing typed, down: the lines follow", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             const QStringList before = StampedLines(db);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             // An add with nothing typed lets Down leave it, move to 绿化 and end the add.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("绿化"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             // No stamp changes, so nothing was written.
             QCOMPARE(StampedLines(db), before);
         }},
        {"标的模板: edit 保洁, down in the lines and the types, 新增 cancelled, save", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text2(0)", "保洁服务");
             Drive::Type(w, "Text2(2)", "2");
             // The name and quantity are typed, so Down in either grid stays on 保洁 and type 1.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 1);
             QCOMPARE(Drive::Text(w, "Label3(0)"), QStringLiteral("1"));
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("保洁服务"));
             Drive::ClearMessages();
             // Cancel keeps what was typed when 新增 asks.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("修改合同标的模板已保存！"));
             // The save writes the typed name and quantity over 保洁, keeping its unit and price.
             QCOMPARE(StoredLines(db), (QStringList{"1 保洁服务 项 2 2.5 null null", "1 绿化 null null null 100 年"}));
             // Saved: the keys follow again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("绿化"));
         }},

        {"会签路径详细: 新增 with nothing typed, up: the steps follow", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             const QStringList before = StoredSteps(db);
             // An add with nothing typed, as in the types case.
             Drive::Click(d, "Command6");
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("取消"));
             // Up leaves the add and moves from step 3 to step 2.
             GridKey(d, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("新增"));
             QCOMPARE(StoredSteps(db), before);
         }},
        {"会签路径详细: 决策权 on step 2, up, 新增 cancelled, move up, save", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 2, 1);
             // Ticking decision power on step 2 counts as typing, so Up stays on row 2.
             Drive::Click(d, "Check2");
             GridKey(d, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid2")->Row(), 2);
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             Drive::ClearMessages();
             Drive::Answer(vbCancel);
             Drive::Click(d, "Command6");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("新增"));
             // The move reads the steps again; the moved step keeps what was typed.
             Drive::Click(d, "Command32(0)");
             // P2 moves up to number 1 and row 1, still ticked.
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid2")->Row(), 1);
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             QCOMPARE(Drive::Text(d, "Text14"), QStringLiteral("1"));
             QVERIFY(Drive::Get<QCheckBox>(d, "Check2")->isChecked());
             Drive::Click(d, "Command9");
             // The save writes the tick on P2 at its new number 1; P1 was renumbered to 2 by the
             // move.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 2", "D2 P2 1 1", "D1 P3 0 3"}));
             // The decision column follows the grid's step order, so 有 comes first.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 3), (QStringList{"有", "无", "无"}));
         }},

        // ---- what is typed is what differs from what was shown ----
        {"合同类型: T1's name typed back, its subject picked again: the keys follow, 新增 asks nothing", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             const QStringList before = StoredTypes(db);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The name is typed and then typed back, and the category is changed and changed
             // back, so what is shown matches what was read.
             Drive::Type(w, "Text2", "物业管理");
             Drive::Type(w, "Text2", "物业服务");
             Drive::Choose(w, "Combo1", "付款合同");
             Drive::Choose(w, "Combo1", "收款合同");
             // Picking 6001, T1's own subject, again gives the subject box the same text it had.
             InModal(QStringLiteral("frm会计科目浏览"), [](QWidget* p) {
                 Drive::ClickNode(p, "TreeView1", "$6001");
                 Drive::Click(p, "Command1");
             });
             Drive::Click(w, "Command5");
             Drive::Settle();
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("6001 主营业务收入"));
             // Status notes are cleared so the check after Down sees only the notes of that key.
             DialogHooks::Clear();
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
             // No note that the key was held; Down moves to T2 because nothing differs from what
             // was read.
             QCOMPARE(DialogHooks::StatusNotes(), QStringList());
             Drive::Click(w, "Command2");
             // 新增 then asks nothing, and the add starts without a question.
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Command2"), QStringLiteral("取消新增"));
             QCOMPARE(StoredTypes(db), before);
         }},
        {"合同类型: a subject picked for T2: held, 新增 asks", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             InModal(QStringLiteral("frm会计科目浏览"), [](QWidget* p) {
                 Drive::ClickNode(p, "TreeView1", "$6001");
                 Drive::Click(p, "Command1");
             });
             Drive::Click(w, "Command5");
             Drive::Settle();
             DialogHooks::Clear();
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("T2"));
             // Down stays on T2 and the status bar gets the held-key note.
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             // After Cancel the picked subject stays on screen, while the stored subject is still
             // NULL.
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("6001 主营业务收入"));
             QCOMPARE(db.Value("SELECT 对应科目 FROM 合同类型 WHERE 合同类型编号 = 'T2'").isNull(), true);
         }},
        {"标的模板: 保洁 typed and typed back: the keys follow, 新增 asks nothing", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             const QStringList before = StampedLines(db);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Type(w, "Text2(0)", "保洁服务");
             // The name is typed and then typed back, and the quantity is typed as 1.00, the text
             // the screen shows for the stored 1, so nothing differs.
             Drive::Type(w, "Text2(0)", "保洁");
             Drive::Type(w, "Text2(2)", "1.00");
             DialogHooks::Clear();
             // Down moves to 绿化, and Up comes back to 保洁 with no question.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("绿化"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消新增"));
             QCOMPARE(StampedLines(db), before);
         }},
        {"会签路径详细: 决策权 ticked twice, 总部 picked again: the keys follow, 新增 asks nothing", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             const QStringList before = StoredSteps(db);
             // The dialog opens on step 3, under D1 总部.
             QCOMPARE(Drive::Text(d, "Text13"), QStringLiteral("D1 总部"));
             // Ticking twice and picking D1 again leaves the tick, the department and the post P3
             // as they were read.
             Drive::Click(d, "Check2");
             Drive::Click(d, "Check2");
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D1");
             Drive::DblClickNode(d, "TreeView1", "$D1");
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P3 经理 [李四]"));
             DialogHooks::Clear();
             // Up moves to step 2 with no held-key note and no question, since nothing differs.
             GridKey(d, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             Drive::Click(d, "Command6");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("取消"));
             QCOMPARE(StoredSteps(db), before);
         }},
        {"会签路径详细: 财务 picked for step 3: held, closing asks, 取消 keeps it", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             const QStringList before = StoredSteps(db);
             Drive::Click(d, "Command10");
             // Picking D2 for step 3 refills the posts with D2's and makes the step typed.
             Drive::ClickNode(d, "TreeView1", "$D2");
             Drive::DblClickNode(d, "TreeView1", "$D2");
             QCOMPARE(Drive::Items(d, "Combo5"), (QStringList{"P1 会计 [张三]", "P2 出纳 []"}));
             DialogHooks::Clear();
             GridKey(d, "MSFlexGrid2", Qt::Key_Up);
             // Up stays on row 3 and the held-key note is shown.
             QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid2")->Row(), 3);
             QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
             // Cancel answers the drop question closing asks, so the dialog stays open with D2
             // still picked.
             Drive::Answer(vbCancel);
             d->close();
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
             QVERIFY(d->isVisible());
             QCOMPARE(Drive::Text(d, "Text13"), QStringLiteral("D2 财务"));
             QCOMPARE(StoredSteps(db), before);
         }},

        // ---- keyed lists of a handler ----
        {"覆盖部门: 添加, pick D2, activated again, save", [](const TestDb& db) { Steps(db); WithHandler(db); }, [](const TestDb& db) {
             // The handler is needed for the dialog's tag, and the organisation supplies the D2
             // node the tree offers.
             QWidget* d = OpenHandlerList(QStringLiteral("frm合同事务处理人覆盖部门设置"));
             Drive::Click(d, "Command1");
             Drive::Click(d, "Command5");
             Drive::ClickNode(d, "TreeView1", "$D2");
             // The list of departments is only shown here; ActivatedAgain then checks that coming
             // back to the dialog keeps the unsaved pick.
             Drive::Click(d, "Label3(0)");
             ActivatedAgain(d);
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"D2 财务"});
             Drive::Click(d, "Command2");
             // Saving with Command2 stores one row linking handler 1 to D2.
             QCOMPARE(JoinedRows(db, "SELECT 处理人ID, 部门 FROM 合同事务处理人覆盖部门"), QStringList{"1|D2"});
         }},
        {"对应合同类型: 添加, 全部付款, activated again, save", [](const TestDb& db) { Types(db); WithHandler(db); }, [](const TestDb& db) {
             QWidget* d = OpenHandlerList(QStringLiteral("frm合同事务处理人对应合同类型设置"));
             Drive::Click(d, "Command1");
             Drive::Click(d, "Command5");
             // Of T1 (收款合同), T2 (付款合同) and T3 (其他), only T2 is a 付款合同, so 全部付款 lists just T2.
             Drive::Click(d, "Label3(2)");
             ActivatedAgain(d);
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"T2 采购"});
             Drive::Click(d, "Command2");
             // Saving stores one row linking handler 1 to T2.
             QCOMPARE(JoinedRows(db, "SELECT 处理人ID, 合同类型 FROM 合同事务处理人合同类型授权"), QStringList{"1|T2"});
         }},
        // ---- route steps written while another administrator changes the route ----
        {"会签路径详细: a step added to a route another deleted: nothing stored, said, read again", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::Click(d, "Command6");
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D1");
             Drive::DblClickNode(d, "TreeView1", "$D1");
             Drive::Choose(d, "Combo5", "P4 副经理 [王五]");
             // The route itself is deleted and P3's step is removed by another connection before
             // the save.
             OtherAdmin(db).Exec("DELETE FROM 合同会签路径设置 WHERE 路径编号 = 'R1'");
             OtherAdmin(db).Exec("DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P3'");
             Drive::ClearMessages();
             Drive::Click(d, "Command9");
             // The save finds the route gone, shows only that box, and stores nothing.
             QCOMPARE(Drive::Messages(), QStringList{"该会签路径已不存在"});
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 2"}));
             // The steps were read again; the new step stays typed.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 4), (QStringList{"1", "2"}));
             QCOMPARE(Drive::Text(d, "Text13"), QStringLiteral("D1 总部"));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P4 副经理 [王五]"));
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("取消"));
         }},
        {"会签路径详细: a step added under 总部, which another ended before the save: nothing stored, said, typing kept", Steps,
         [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::Click(d, "Command6");
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D1");
             Drive::DblClickNode(d, "TreeView1", "$D1");
             Drive::Choose(d, "Combo5", "P4 副经理 [王五]");
             // Ending D1 makes the picked department invalid for the save.
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D1'");
             Drive::ClearMessages();
             Drive::Click(d, "Command9");
             // Nothing is stored, the three steps stay, and the typed department and post stay on
             // screen.
             QCOMPARE(Drive::Messages(), QStringList{"该部门已不存在"});
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 2", "D1 P3 0 3"}));
             QCOMPARE(Drive::Text(d, "Text13"), QStringLiteral("D1 总部"));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P4 副经理 [王五]"));
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("取消"));
         }},
        {"会签路径详细: step 2 moved to 副经理, which another ended before the save: nothing stored, said", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 2, 1);
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D1");
             Drive::DblClickNode(d, "TreeView1", "$D1");
             Drive::Choose(d, "Combo5", "P4 副经理 [王五]");
             // Ending P4 makes the picked post invalid for the change to step 2.
             OtherAdmin(db).Exec("UPDATE 岗位信息new SET 终止日期 = '2026-01-05' WHERE 岗位代号 = 'P4'");
             Drive::ClearMessages();
             Drive::Click(d, "Command9");
             // Step 2 keeps D2 P2, and the picked P4 stays shown.
             QCOMPARE(Drive::Messages(), QStringList{"该岗位已不存在"});
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 2", "D1 P3 0 3"}));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P4 副经理 [王五]"));
         }},
        {"会签路径详细: the tree opened again shows a department another added meanwhile", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             // The first click builds the tree, which has D2 but not yet D5; the second click
             // closes it.
             Drive::Click(d, "Command10");
             auto* tree = Drive::Get<TreeView>(d, "TreeView1");
             QVERIFY(tree->Node("$D2"));
             QVERIFY(!tree->Node("$D5"));
             Drive::Click(d, "Command10");
             // Another connection adds department D5 under D1 while the tree is closed.
             OtherAdmin(db).Script("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D5', '保卫部', '01', 5);"
                                   "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D5', 'D1', '2020-01-01')");
             Drive::Click(d, "Command10");
             // Opening the tree again reads the departments afresh, so D5 now has a node.
             QVERIFY(tree->Node("$D5"));
         }},
        {"会签路径详细: the number and the duplicate test come from what is stored", Steps, [](const TestDb& db) {
             // A second D2 post, P5, for the dialog to add as a step; it goes in before the dialog
             // opens so the tree offers it.
             db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P5', '出纳二', 'D2', '01')");
             QWidget* d = OpenSteps();
             // Another puts D1/P4 on the route as step 4 while the dialog shows three steps.
             OtherAdmin(db).Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P4', 0, 4)");
             Drive::Click(d, "Command6");
             // The proposed number is 4, worked out from the three steps the dialog shows.
             QCOMPARE(Drive::Text(d, "Text14"), QStringLiteral("4"));
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D2");
             Drive::DblClickNode(d, "TreeView1", "$D2");
             Drive::Choose(d, "Combo5", "P5 出纳二 []");
             Drive::Click(d, "Command9");
             // The save numbers the step from what is stored: with 1 to 4 stored, D2 P5 gets 5,
             // not the 4 shown.
             QCOMPARE(StoredSteps(db).last(), QStringLiteral("D2 P5 0 5"));
             // The grid after the save lists the three steps first read and the new one numbered
             // 5.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 4), (QStringList{"1", "2", "3", "5"}));
             // P4, which the dialog does not list, is on the route: refused, and the steps are read again.
             Drive::Click(d, "Command6");
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D1");
             Drive::DblClickNode(d, "TreeView1", "$D1");
             Drive::Choose(d, "Combo5", "P4 副经理 [王五]");
             Drive::ClearMessages();
             Drive::Click(d, "Command9");
             // P4 is already on the route through the other connection's step, so the duplicate
             // check on stored rows refuses it.
             QCOMPARE(Drive::Messages(), QStringList{"此岗位信息已存在！"});
             QCOMPARE(db.Count("合同类型流转路径设置", "岗位编号 = 'P4'"), 1);
             // The refusal reads the steps again, now with all five, and keeps P4 typed.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 4), (QStringList{"1", "2", "3", "4", "5"}));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P4 副经理 [王五]"));
         }},
        {"会签路径详细: click step 2, tick, another edits it: only the tick is written", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 2, 1);
             Drive::Click(d, "Check2");
             // Another moves the step to 4 and adds D1/P4 meanwhile.
             OtherAdmin(db).Exec("UPDATE 合同类型流转路径设置 SET 环节序号 = 4 WHERE 岗位编号 = 'P2'");
             OtherAdmin(db).Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P4', 0, 2)");
             // Coming back to the dialog shows the other's steps; the tick stays typed.
             ActivatedAgain(d);
             // Coming back to the dialog shows the four stored steps while the tick on P2 stays.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2).size(), 4);
             QVERIFY(Drive::Get<QCheckBox>(d, "Check2")->isChecked());
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P2 出纳 [无]"));
             Drive::Click(d, "Command9");
             // Only the tick is written: P2 gets decision power and keeps the other connection's
             // number 4.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 1 4", "D1 P3 0 3", "D1 P4 0 2"}));
         }},
        {"会签路径详细: click step 2, another picks another position for it: refused", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 2, 1);
             Drive::Click(d, "Command10");
             Drive::ClickNode(d, "TreeView1", "$D1");
             Drive::DblClickNode(d, "TreeView1", "$D1");
             Drive::Choose(d, "Combo5", "P4 副经理 [王五]");
             // Another connection moves step 2 to D2 P1, the post and department the save would
             // replace.
             OtherAdmin(db).Exec("UPDATE 合同类型流转路径设置 SET 部门编号 = 'D2', 岗位编号 = 'P1' WHERE 岗位编号 = 'P2'");
             Drive::ClearMessages();
             Drive::Click(d, "Command9");
             // Both sides changed the same fields, so the save is refused with the
             // changed-meanwhile text.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // The other connection's D2 P1 stays on step 2, and the typed P4 stays on screen.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P1 0 2", "D1 P3 0 3"}));
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P4 副经理 [王五]"));
         }},
        {"会签路径详细: delete step 1 while another added a step: every later step renumbered as stored", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             // Another connection adds D1 P4 as step 4, which the dialog has not read.
             OtherAdmin(db).Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P4', 0, 4)");
             Drive::ClickCell(d, "MSFlexGrid2", 1, 1);
             Confirmed(d, "Command8");
             // Deleting step 1 renumbers every later step as stored, the other connection's
             // included: P2 gets 1, P3 gets 2 and P4 gets 3.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P2 0 1", "D1 P3 0 2", "D1 P4 0 3"}));
             // Read again as stored, the other's step included; a new step is proposed.
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 4), (QStringList{"1", "2", "3"}));
             QCOMPARE(Drive::Text(d, "Command6"), QStringLiteral("取消"));
             // After the read, three steps remain, so the dialog starts an add with number 4.
             QCOMPARE(Drive::Text(d, "Text14"), QStringLiteral("4"));
         }},
        {"会签路径详细: step 3 moved up past P2 while another moved P1 between them: refused, read again", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             // Another connection moves P1 to number 3.
             OtherAdmin(db).Exec("UPDATE 合同类型流转路径设置 SET 环节序号 = 3 WHERE 岗位编号 = 'P1'");
             Drive::ClickCell(d, "MSFlexGrid2", 3, 1);
             Drive::ClearMessages();
             Drive::Click(d, "Command32(0)");
             // As stored: P2 (2), P1 (3), P3 (3): P3 no longer stands below P2, nothing moves.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // Nothing moves; P1 and P3 both keep number 3.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 3", "D2 P2 0 2", "D1 P3 0 3"}));
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2),
                      (QStringList{"P2 出纳 [无]", "P1 会计 [张三]", "P3 经理 [李四]"}));
         }},
        {"会签路径详细: step 3 moved up while another added a step: places as stored, the other's kept", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             // Another connection adds D1 P4 as step 4, below the two steps being swapped.
             OtherAdmin(db).Exec("INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('R1', 'D1', 'P4', 0, 4)");
             Drive::ClickCell(d, "MSFlexGrid2", 3, 1);
             Drive::Click(d, "Command32(0)");
             // Only P2 and P3 swap numbers (3 and 2); P4 keeps its 4.
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D2 P2 0 3", "D1 P3 0 2", "D1 P4 0 4"}));
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2),
                      (QStringList{"P1 会计 [张三]", "P3 经理 [李四]", "P2 出纳 [无]", "P4 副经理 [王五]"}));
             // P3 stays selected at its new number 2.
             QCOMPARE(Drive::Text(d, "Combo5"), QStringLiteral("P3 经理 [李四]"));
             QCOMPARE(Drive::Text(d, "Text14"), QStringLiteral("2"));
         }},
        {"会签路径详细: a step another deleted, deleted: said, read again", Steps, [](const TestDb& db) {
             QWidget* d = OpenSteps();
             Drive::ClickCell(d, "MSFlexGrid2", 2, 1);
             // Another connection deletes step 2 before the confirmed delete.
             OtherAdmin(db).Exec("DELETE FROM 合同类型流转路径设置 WHERE 岗位编号 = 'P2'");
             Confirmed(d, "Command8");
             // The delete reports the step gone, and the steps are read again with two rows.
             QCOMPARE(Drive::Messages().value(1), QStringLiteral("该会签环节已不存在"));
             QCOMPARE(StoredSteps(db), (QStringList{"D2 P1 0 1", "D1 P3 0 3"}));
             QCOMPARE(Drive::GridColumn(d, "MSFlexGrid2", 2).size(), 2);
         }},
        // ---- contract types and template lines written while another administrator changes them ----
        {"合同类型: rename T1 while another changed its 字: theirs stays", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Another connection changes T1's 字 and 公用 after the screen read them.
             OtherAdmin(db).Exec("UPDATE 合同类型 SET 字 = 'WY', 公用 = 0 WHERE 合同类型编号 = 'T1'");
             Drive::Type(w, "Text2", "物业管理");
             Drive::Click(w, "Command1");
             // Only the name the user changed is written, so the other connection's WY and 0 are
             // kept.
             QCOMPARE(StoredTypes(db).value(0), QStringLiteral("T1 物业管理 收款合同 WY 6001 0"));
         }},
        {"合同类型: T1's name changed by both: refused, typing kept, read afresh when dropped", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Another connection changes T1's name and 字, the same fields the user types.
             OtherAdmin(db).Exec("UPDATE 合同类型 SET 合同类型 = '物业', 字 = 'WY' WHERE 合同类型编号 = 'T1'");
             Drive::Type(w, "Text2", "物业管理");
             Drive::Type(w, "Text4", "GL");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             // The save is refused with the changed-meanwhile text, and the other connection's
             // values stay stored.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(StoredTypes(db).value(0), QStringLiteral("T1 物业 收款合同 WY 6001 1"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("物业管理"));
             // The typed name stays on screen and the record still counts as typed.
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
             // The list was read again: clicking T1 and dropping the typing shows it as stored.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2).value(0), QStringLiteral("物业"));
             // OK drops the typing when T1 is clicked, so the screen shows T1 as stored, with 物业
             // and WY.
             Drive::Answer(vbOK);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("物业"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("WY"));
             Drive::Type(w, "Text2", "物业管理");
             Drive::Click(w, "Command1");
             // The rename is saved over the stored values, so 字 stays WY and the GL typed earlier
             // is gone.
             QCOMPARE(StoredTypes(db).value(0), QStringLiteral("T1 物业管理 收款合同 WY 6001 1"));
         }},
        {"合同类型: T2 saved after another deleted it: said, typing kept", Types, [](const TestDb& db) {
             QWidget* w = Drive::Open(kTypes);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             Drive::Type(w, "Text2", "采购服务");
             // T2 is deleted by another connection while its new name is typed.
             OtherAdmin(db).Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = 'T2'");
             Drive::Answer(vbYes);  // no subject
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             // The last box says the type is gone. The list is read again without T2, and the
             // typed name stays.
             QCOMPARE(Drive::Messages().last(), QStringLiteral("该合同类型已不存在"));
             QCOMPARE(db.Count("合同类型"), 2);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"T1", "T3"}));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("采购服务"));
         }},
        {"标的模板: a line added to type 2 after another deleted the type: nothing stored, said", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             // Type 2 has no lines, so clicking it starts an add under type 2.
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             Drive::Type(w, "Text2(0)", "电梯");
             // Another connection deletes type 2 before the save.
             OtherAdmin(db).Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = '2'");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             // The save stores nothing and shows only that box; the type list is read again with
             // type 1 alone, and the typed 电梯 stays.
             QCOMPARE(Drive::Messages(), QStringList{"该合同类型已不存在"});
             QCOMPARE(db.Count("合同类型对应标的模板"), 2);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"1"});
             QCOMPARE(Drive::Text(w, "Text2(0)"), QStringLiteral("电梯"));
         }},
        {"标的模板: 保洁's price typed while another changed its unit: theirs kept; the price both changed: refused", Lines, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLines);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The price is typed as 3 while another connection changes only the unit.
             Drive::Type(w, "Text2(3)", "3");
             OtherAdmin(db).Exec("UPDATE 合同类型对应标的模板 SET 计量单位 = '次' WHERE 标的名称 = '保洁'");
             Drive::Click(w, "Command2");
             // The fields are merged: the typed price 3 and the other connection's unit 次 are both
             // stored.
             QCOMPARE(StoredLines(db).value(0), QStringLiteral("1 保洁 次 1 3 null null"));
             Drive::Type(w, "Text2(3)", "4");
             // This time both sides change the price, to 4 here and to 5 there.
             OtherAdmin(db).Exec("UPDATE 合同类型对应标的模板 SET 标的单价 = 5 WHERE 标的名称 = '保洁'");
             Drive::ClearMessages();
             Drive::Click(w, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // The save is refused and the other connection's price of 5 stays stored.
             QCOMPARE(StoredLines(db).value(0), QStringLiteral("1 保洁 次 1 5 null null"));
             QCOMPARE(Drive::Text(w, "Text2(3)"), QStringLiteral("4"));
             // The typed 4 stays in the price box, while the grid, read again, shows the stored
             // price as 5.00.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 4).value(0), QStringLiteral("5.00"));
         }},
    };
}
