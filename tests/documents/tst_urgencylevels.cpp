// Urgency levels with their time limits and exempt positions, driven through the grid
// editor, the buttons and the position picker.
#include "Driver.h"

#include "common/EnterAsTab.h"
#include "db/Sql.h"
#include "documents/UrgencyData.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
const QString kScreen = QStringLiteral("frm文件紧急程度及处理时限设置");

// D1 with its sub-department D2. D2 holds P1 会计 and P2 "出 纳 员" (a blank in the
// name); D1 holds P3 经理 and the ended P4.
void Organisation(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '总部', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D2', '财务', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D1', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '会计', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出 纳 员', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '经理', 'D1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES ('P4', '旧岗', 'D1', '2021-01-01');\n"));
}

// Beside the organisation: the ended department D3 and D4, cut off from the tree (its
// superior DX does not exist), each with current positions. P7 is carried first by D3,
// then by D1; P8 first by D2, then by D1; P9 by D4 alone.
void Repeats(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置, 终止日期) VALUES ('D3', '旧部', 3, '2021-01-01');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D4', '散部', 4);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D4', 'DX', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P7', '旧秘书', 'D3');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P7', '秘书', 'D1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P8', '出纳', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P8', '副出纳', 'D1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P9', '散岗', 'D4');\n"));
}

// Opens a department node of the picker as the user does.
void OpenNode(QWidget* f, const QString& key) {
    Drive::ClickNode(f, "TreeView1", key);
    Drive::Key(f, "TreeView1", Qt::Key_Right);
}

// The keys of the ticked nodes of the picker, top to bottom.
QStringList Ticked(QWidget* f) {
    QStringList out;
    for (QTreeWidgetItemIterator it(Drive::Get<TreeView>(f, "TreeView1")); *it; ++it)
        if (TreeView::Checked(*it)) out << TreeView::Key(*it);
    return out;
}

// Levels named in order, stored with 序 1, 2, … and 8 hours each.
void Levels(const TestDb& db, const QStringList& names) {
    for (int i = 0; i < names.size(); ++i)
        db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES (?, 8, ?)", {names[i], i + 1});
}

// The stored levels by 序: "name 序".
QStringList Stored(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 紧急程度, 序 FROM XZ紧急程度 ORDER BY 序, ID"))
        out << r.value(0).toString() + ' ' + r.value(1).toString();
    return out;
}

QWidget* Open(const TestDb& db, const QStringList& names) {
    Organisation(db);
    Levels(db, names);
    return Drive::Open(kScreen);
}

// "添加", then the name, Enter, the hours, and "保存".
void AddLevel(QWidget* f, const QString& name, const QString& hours) {
    Drive::Click(f, "Command3");
    Drive::Type(f, "Text1", name);
    Drive::Key(f, "Text1", Qt::Key_Return);
    Drive::Type(f, "Text1", hours);
    Drive::Click(f, "Command4");
}
}

class TstUrgencyLevels : public QObject {
    Q_OBJECT
private slots:
    // A new level: what is stored and what is said.
    void add_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hours");   // as typed
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("storedHours");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");  // of Command3 afterwards
        QTest::newRow("decimal hours") << "急件" << "1.5" << QStringList{"特急 1", "急件 2"} << "1.5" << "" << "添加";
        QTest::newRow("second point and letters dropped") << "急件" << "2.5.x7" << QStringList{"特急 1", "急件 2"} << "2.57" << "" << "添加";
        QTest::newRow("no limit") << "急件" << "0" << QStringList{"特急 1", "急件 2"} << "0" << "" << "添加";
        QTest::newRow("empty hours") << "急件" << "" << QStringList{"特急 1"} << "" << "请输入处理时限(小时)" << "取消添加";
        QTest::newRow("a lone point") << "急件" << "." << QStringList{"特急 1"} << "" << "请输入处理时限(小时)" << "取消添加";
        QTest::newRow("empty name") << " " << "4" << QStringList{"特急 1"} << "" << "请输入紧急程度" << "取消添加";
        QTest::newRow("name taken") << "特急" << "4" << QStringList{"特急 1"} << "" << "注意：紧急程度不能名称重复" << "取消添加";
        QTest::newRow("name with a quote") << "O'急" << "3" << QStringList{"特急 1", "O'急 2"} << "3" << "" << "添加";
    }
    void add() {
        QFETCH(QString, name);
        QFETCH(QString, hours);
        QFETCH(QStringList, stored);
        QFETCH(QString, storedHours);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        ScreenFixture fx;
        QWidget* f = Open(fx.db, {"特急"});
        Drive::ClearMessages();
        AddLevel(f, name, hours);
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(Stored(fx.db), stored);
        QCOMPARE(Drive::Text(f, "Command3"), caption);
        if (!storedHours.isEmpty()) {
            QCOMPARE(fx.db.Value("SELECT 时限 FROM XZ紧急程度 WHERE 紧急程度 = ?", {name}).toString(), storedHours);
            // Reloaded: the new level is the last row, shown with its hours.
            QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).mid(0, 3), (QStringList{"2", name, storedHours}));
        } else {
            // Refused: the typed row stays for correction.
            QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1).size(), 2);
        }
    }

    // Editing a saved level: hours and the cleared positions are written, the name is
    // locked; empty hours are refused before anything is written.
    void edit() {
        ScreenFixture fx;
        Organisation(fx.db);
        Levels(fx.db, {"特急", "紧急"});
        fx.db.Exec("UPDATE XZ紧急程度 SET 岗位 = '会计', 岗位编号 = 'P1' WHERE 紧急程度 = '紧急'");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        QVERIFY(Drive::Get<QLineEdit>(f, "Text1")->isReadOnly());
        Drive::Key(f, "Text1", Qt::Key_Return);
        Drive::Type(f, "Text1", "");
        Drive::Click(f, "Command4");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请输入处理时限(小时)"));
        QCOMPARE(fx.db.Value("SELECT 时限 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toDouble(), 8.0);
        Drive::Type(f, "Text1", "12");
        Drive::Click(f, "Command4");
        QCOMPARE(fx.db.Value("SELECT 时限 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toDouble(), 12.0);
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString(), QStringLiteral("P1"));
        // Untick everything in the picker: both position columns become Null.
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        Drive::Click(f, "Command7");
        Drive::TickNode(f, "TreeView1", "GP1", false);
        Drive::Click(f, "Command1");
        QVERIFY(fx.db.Value("SELECT 岗位 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").isNull());
        QVERIFY(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").isNull());
        QCOMPARE(Stored(fx.db), (QStringList{"特急 1", "紧急 2"}));
    }

    // A delete renumbers the rest, so the next level is numbered after them.
    void deleteThenAdd() {
        ScreenFixture fx;
        QWidget* f = Open(fx.db, {"特急", "紧急", "一般"});
        Drive::ClickCell(f, "MSFlexGrid1", 2, 2);
        Drive::Answer(vbYes);
        Drive::Click(f, "Command5");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("是否要删除紧急?"));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 0), (QStringList{"1", "2"}));
        QCOMPARE(Stored(fx.db), (QStringList{"特急 1", "一般 2"}));
        AddLevel(f, "缓办", "72");
        QCOMPARE(Stored(fx.db), (QStringList{"特急 1", "一般 2", "缓办 3"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"特急", "一般", "缓办"}));
        // Answering No keeps the level.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
        Drive::Answer(vbNo);
        Drive::Click(f, "Command5");
        QCOMPARE(Stored(fx.db).size(), 3);
    }

    void move_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");  // 0 up, 1 down
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("rowAfter");
        QTest::newRow("first up") << 1 << 0 << QStringList{"A 1", "B 2", "C 3"} << 1;
        QTest::newRow("last down") << 3 << 1 << QStringList{"A 1", "B 2", "C 3"} << 3;
        QTest::newRow("first down") << 1 << 1 << QStringList{"B 1", "A 2", "C 3"} << 2;
        QTest::newRow("last up") << 3 << 0 << QStringList{"A 1", "C 2", "B 3"} << 2;
    }
    void move() {
        QFETCH(int, row);
        QFETCH(int, button);
        QFETCH(QStringList, stored);
        QFETCH(int, rowAfter);
        ScreenFixture fx;
        QWidget* f = Open(fx.db, {"A", "B", "C"});
        Drive::ClickCell(f, "MSFlexGrid1", row, 2);
        const QString moved = Drive::GridRow(f, "MSFlexGrid1", row).value(1);
        Drive::Click(f, QStringLiteral("Command8(%1)").arg(button));
        QCOMPARE(Stored(fx.db), stored);
        QStringList shown;
        for (const QString& s : stored) shown << s.section(' ', 0, 0);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), shown);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 0), (QStringList{"1", "2", "3"}));
        // The moved level stays current: the editor sits on its row.
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        QCOMPARE(grid->Row(), rowAfter);
        QCOMPARE(grid->TextMatrix(rowAfter, 1), moved);
    }

    // The picker: ticks come from the row's codes (an ended position passed over) and
    // the confirmed ticks are stored by code, whole names kept.
    void picker_data() {
        QTest::addColumn<QString>("names");   // stored before
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("tickedOnOpen");
        QTest::addColumn<QStringList>("tick");
        QTest::addColumn<QString>("namesAfter");
        QTest::addColumn<QString>("codesAfter");
        QTest::newRow("blank in a name, code order") << "" << "" << QStringList{} << QStringList{"GP2", "GP3", "GP1"}
                                                     << "会计|出 纳 员|经理" << "P1|P2|P3";
        QTest::newRow("ended position dropped") << "旧岗|会计" << "P4|P1" << QStringList{"GP1"} << QStringList{}
                                                << "会计" << "P1";
        QTest::newRow("a department alone stores nothing") << "" << "" << QStringList{} << QStringList{"$D2"}
                                                           << "<null>" << "<null>";
    }
    void picker() {
        QFETCH(QString, names);
        QFETCH(QString, codes);
        QFETCH(QStringList, tickedOnOpen);
        QFETCH(QStringList, tick);
        QFETCH(QString, namesAfter);
        QFETCH(QString, codesAfter);
        ScreenFixture fx;
        Organisation(fx.db);
        fx.db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('特急', 4, ?, ?, 1)",
                   {names.isEmpty() ? QVariant() : QVariant(names), codes.isEmpty() ? QVariant() : QVariant(codes)});
        QWidget* f = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        QVERIFY(!tree->Exists("GP4"));
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        Drive::Click(f, "Command7");
        QStringList ticked;
        for (const QString& key : {"GP1", "GP2", "GP3"})
            if (TreeView::Checked(tree->Node(key))) ticked << key;
        QCOMPARE(ticked, tickedOnOpen);
        for (const QString& key : tick) Drive::TickNode(f, "TreeView1", key);
        Drive::Click(f, "Command1");
        QVERIFY(!Drive::Get<QWidget>(f, "Picture1")->isVisible());
        const QVariant n = fx.db.Value("SELECT 岗位 FROM XZ紧急程度");
        const QVariant c = fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度");
        QCOMPARE(n.isNull() ? QStringLiteral("<null>") : n.toString(), namesAfter);
        QCOMPARE(c.isNull() ? QStringLiteral("<null>") : c.toString(), codesAfter);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).value(3), namesAfter == "<null>" ? QString() : namesAfter);
    }

    // A department's positions appear when it is opened, after its sub-departments. What
    // is stored does not depend on the order the departments were opened in: the ticked
    // positions go in by 岗位代号, and a department ticked before it was opened stores
    // nothing and leaves its positions unticked.
    void pickerDepartmentsOpenInAnyOrder() {
        ScreenFixture fx;
        QWidget* f = Open(fx.db, {"特急"});
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        Drive::Click(f, "Command7");
        auto* tree = Drive::Get<TreeView>(f, "TreeView1");
        QCOMPARE(Drive::NodeKeys(f, "TreeView1"), QStringList{"$D1"});
        Drive::ClickNode(f, "TreeView1", "$D1");
        Drive::Key(f, "TreeView1", Qt::Key_Right);
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D1"), (QStringList{"$D2", "GP3"}));
        QCOMPARE(tree->Node("$D2")->childCount(), 0);
        Drive::TickNode(f, "TreeView1", "$D2");
        Drive::TickNode(f, "TreeView1", "GP3");
        Drive::TickNode(f, "TreeView1", "GP2");  // opens D2
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D2"), (QStringList{"GP1", "GP2"}));
        QVERIFY(TreeView::Checked(tree->Node("$D2")));
        QVERIFY(!TreeView::Checked(tree->Node("GP1")));
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度").toString(), QStringLiteral("P2|P3"));
        QCOMPARE(fx.db.Value("SELECT 岗位 FROM XZ紧急程度").toString(), QStringLiteral("出 纳 员|经理"));
    }

    // The picker opened on a row makes the departments of the row's positions whole and
    // in code order: opening them afterwards adds nothing twice, and what is ticked there
    // and in a department opened by hand is stored by code.
    void pickerRowThenDepartments() {
        ScreenFixture fx;
        Organisation(fx.db);
        fx.db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('特急', 4, '出 纳 员', 'P2', 1)");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        Drive::Click(f, "Command7");
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D2"), (QStringList{"GP1", "GP2"}));
        QCOMPARE(Ticked(f), QStringList{"GP2"});
        OpenNode(f, "$D1");
        OpenNode(f, "$D2");
        QCOMPARE(Drive::TreeShape(f, "TreeView1"), (QStringList{"$D1", "  $D2", "    GP1", "    GP2", "  GP3"}));
        Drive::TickNode(f, "TreeView1", "GP3");
        Drive::TickNode(f, "TreeView1", "GP1");
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度").toString(), QStringLiteral("P1|P2|P3"));
        QCOMPARE(fx.db.Value("SELECT 岗位 FROM XZ紧急程度").toString(), QStringLiteral("会计|出 纳 员|经理"));
    }

    // A code carried by more than one current position belongs to the first of them
    // (as made) whose department is in the tree, whichever department is opened first;
    // positions of an ended or cut-off department are passed over.
    void pickerRepeatedCodes_data() {
        QTest::addColumn<bool>("rowFirst");
        QTest::newRow("departments opened before the row's codes are ticked") << false;
        QTest::newRow("row's codes ticked before the departments are opened") << true;
    }
    void pickerRepeatedCodes() {
        QFETCH(bool, rowFirst);
        ScreenFixture fx;
        Organisation(fx.db);
        Repeats(fx.db);
        Levels(fx.db, {"特急"});
        fx.db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('紧急', 4, '散岗|出纳|秘书', 'P9|P8|P7', 2)");
        QWidget* f = Drive::Open(kScreen);
        if (!rowFirst) {
            Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
            Drive::Click(f, "Command7");
            OpenNode(f, "$D1");
            OpenNode(f, "$D2");
            Drive::Click(f, "Command2");
        }
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        Drive::Click(f, "Command7");
        if (rowFirst) {
            OpenNode(f, "$D1");
            OpenNode(f, "$D2");
        }
        QCOMPARE(Drive::TreeShape(f, "TreeView1"),
                 (QStringList{"$D1", "  $D2", "    GP1", "    GP2", "    GP8", "  GP3", "  GP7"}));
        QCOMPARE(Drive::Get<TreeView>(f, "TreeView1")->Node("GP7")->text(0), QStringLiteral("P7 秘书"));
        QCOMPARE(Ticked(f), (QStringList{"GP8", "GP7"}));
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString(), QStringLiteral("P7|P8"));
        QCOMPARE(fx.db.Value("SELECT 岗位 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString(), QStringLiteral("秘书|出纳"));
    }

    // A row naming more positions than one query binds, out of order and with an ended
    // one: every current one is ticked and they are stored by code.
    void pickerLongRow() {
        ScreenFixture fx;
        Organisation(fx.db);
        const int n = UrgencyData::kCodesPerQuery * 2 + 7;
        const int ended = UrgencyData::kCodesPerQuery + 3;
        QStringList codes, names, expectedCodes, expectedNames;
        {
            Sql::Transaction tx;
            for (int i = 0; i < n; ++i) {
                const QString code = QStringLiteral("Q%1").arg(i, 5, 10, QLatin1Char('0'));
                fx.db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES (?, ?, ?, ?)",
                           {code, QStringLiteral("岗") + code, i % 2 ? "D1" : "D2", i == ended ? QVariant("2021-01-01") : QVariant()});
                if (i == ended) continue;
                expectedCodes << code;
                expectedNames << QStringLiteral("岗") + code;
            }
            tx.Commit();
        }
        for (int k = 0; k < n; ++k) {
            const int i = k * 37 % n;
            codes << QStringLiteral("Q%1").arg(i, 5, 10, QLatin1Char('0'));
            names << QStringLiteral("岗Q%1").arg(i, 5, 10, QLatin1Char('0'));
        }
        fx.db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('特急', 4, ?, ?, 1)",
                   {names.join('|'), codes.join('|')});
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        Drive::Click(f, "Command7");
        QCOMPARE(Ticked(f).size(), n - 1);
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度").toString(), expectedCodes.join('|'));
        QCOMPARE(fx.db.Value("SELECT 岗位 FROM XZ紧急程度").toString(), expectedNames.join('|'));
    }

    // A department whose positions cannot be read says so, and opening it again once
    // they can be read shows them.
    void pickerReadFailure() {
        ScreenFixture fx;
        QWidget* f = Open(fx.db, {"特急"});
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);
        Drive::Click(f, "Command7");
        fx.db.Exec("ALTER TABLE 岗位信息new RENAME TO 岗位信息moved");
        Drive::ClearMessages();
        OpenNode(f, "$D1");
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D1"), QStringList{"$D2"});
        fx.db.Exec("ALTER TABLE 岗位信息moved RENAME TO 岗位信息new");
        Drive::Key(f, "TreeView1", Qt::Key_Left);
        Drive::Key(f, "TreeView1", Qt::Key_Right);
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", "$D1"), (QStringList{"$D2", "GP3"}));
        QCOMPARE(Drive::Messages().size(), 1);
    }

    // A read that fails while the picker opens, or on 确定, shows its error and leaves
    // the stored positions as they were: a picker that could not open stays closed (no
    // 确定 can empty the row), a refused 确定 keeps the picker open with its ticks.
    void pickerFailedReadKeepsPositions_data() {
        QTest::addColumn<QString>("failing");  // which read fails
        QTest::addColumn<QString>("names");    // stored on the row
        QTest::addColumn<QString>("codes");
        QTest::addColumn<bool>("pickerOpen");
        QTest::newRow("the departments of the row's positions") << "row" << "出 纳 员|经理" << "P2|P3" << false;
        QTest::newRow("the order of the ticked positions") << "confirm" << "出 纳 员|经理" << "P2|P3" << true;
    }
    void pickerFailedReadKeepsPositions() {
        QFETCH(QString, failing);
        QFETCH(QString, names);
        QFETCH(QString, codes);
        QFETCH(bool, pickerOpen);
        ScreenFixture fx;
        Organisation(fx.db);
        Repeats(fx.db);
        Levels(fx.db, {"特急"});
        fx.db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('紧急', 4, ?, ?, 2)", {names, codes});
        const QString moveAway = QStringLiteral("ALTER TABLE 岗位信息new RENAME TO 岗位信息moved");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        if (failing == "row") fx.db.Exec(moveAway);
        Drive::ClearMessages();
        Drive::Click(f, "Command7");
        if (failing == "confirm") {
            QCOMPARE(Ticked(f), (QStringList{"GP2", "GP3"}));
            fx.db.Exec(moveAway);
            Drive::Click(f, "Command1");
        }
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Drive::Get<QWidget>(f, "Picture1")->isVisible(), pickerOpen);
        if (pickerOpen) QCOMPARE(Ticked(f), (QStringList{"GP2", "GP3"}));
        QCOMPARE(fx.db.Value("SELECT 岗位 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString(), names);
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString(), codes);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).value(3), names);
    }

    // The picker shows what its own opening reads, whichever departments were opened
    // before: a position of the row that is current again, or new, since its department
    // was opened joins that department in code order and is ticked and kept by 确定; one
    // that has ended is no longer offered and is left out; one that ended where it was
    // first seen but goes on in another department of the tree is ticked there.
    void pickerShowsWhatItsOpeningReads_data() {
        QTest::addColumn<QString>("before");        // written before the screen opens
        QTest::addColumn<int>("first");             // the row the picker is first opened on
        QTest::addColumn<QStringList>("opened");    // the departments opened then
        QTest::addColumn<QString>("meanwhile");     // another console's write after that
        QTest::addColumn<QString>("codes");         // stored on 紧急
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("ticked");    // when the picker opens on 紧急
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QStringList>("children");  // of dept then
        QTest::addColumn<QString>("codesAfter");    // stored by 确定
        QTest::addColumn<QString>("namesAfter");
        const QStringList both{"$D1", "$D2"};
        QTest::newRow("current again since its department was opened")
            << "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES ('P15', '复岗', 'D2', '2021-01-01')" << 2 << both
            << "UPDATE 岗位信息new SET 终止日期 = NULL WHERE 岗位代号 = 'P15'" << "P1|P15" << "会计|复岗"
            << QStringList{"GP1", "GP15"} << "$D2" << QStringList{"GP1", "GP15", "GP2", "GP8"} << "P1|P15" << "会计|复岗";
        QTest::newRow("made since by another console")
            << "" << 1 << both
            << "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P15', '新岗', 'D2')" << "P1|P15" << "会计|新岗"
            << QStringList{"GP1", "GP15"} << "$D2" << QStringList{"GP1", "GP15", "GP2", "GP8"} << "P1|P15" << "会计|新岗";
        QTest::newRow("ended since its department was opened")
            << "" << 2 << both
            << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P2'" << "P1|P2" << "会计|出 纳 员"
            << QStringList{"GP1"} << "$D2" << QStringList{"GP1", "GP8"} << "P1" << "会计";
        QTest::newRow("ended where first seen, going on in another department")
            << "" << 1 << QStringList{"$D1"}
            << "UPDATE 岗位信息new SET 终止日期 = '2024-01-01' WHERE 岗位代号 = 'P8' AND 职能部门代号 = 'D2'" << "P8" << "出纳"
            << QStringList{"GP8"} << "$D1" << QStringList{"$D2", "GP3", "GP7", "GP8"} << "P8" << "副出纳";
    }
    void pickerShowsWhatItsOpeningReads() {
        QFETCH(QString, before);
        QFETCH(int, first);
        QFETCH(QStringList, opened);
        QFETCH(QString, meanwhile);
        QFETCH(QString, codes);
        QFETCH(QString, names);
        QFETCH(QStringList, ticked);
        QFETCH(QString, dept);
        QFETCH(QStringList, children);
        QFETCH(QString, codesAfter);
        QFETCH(QString, namesAfter);
        ScreenFixture fx;
        Organisation(fx.db);
        Repeats(fx.db);
        if (!before.isEmpty()) fx.db.Exec(before);
        Levels(fx.db, {"特急"});
        fx.db.Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('紧急', 4, ?, ?, 2)", {names, codes});
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", first, 3);
        Drive::Click(f, "Command7");
        for (const QString& key : opened) OpenNode(f, key);
        Drive::Click(f, "Command2");
        fx.db.Exec(meanwhile);
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        Drive::Click(f, "Command7");
        QCOMPARE(Ticked(f), ticked);
        QCOMPARE(Drive::NodeKeys(f, "TreeView1", dept), children);
        Drive::Click(f, "Command1");
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString(), codesAfter);
        QCOMPARE(fx.db.Value("SELECT 岗位 FROM XZ紧急程度 WHERE 紧急程度 = '紧急'").toString(), namesAfter);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 2).value(3), namesAfter);
    }

    // The editor, the row marker and the picker button belong to the cell they were laid
    // over: scrolling the grid or moving its current cell puts them away, and the open
    // picker with them, so that nothing typed or picked reaches another level.
    void editorsBelongToTheirCell_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("scroll bar") << "bar";
        QTest::newRow("down key") << "down";
        QTest::newRow("left key") << "left";
        QTest::newRow("click on another level") << "click";
    }
    void editorsBelongToTheirCell() {
        QFETCH(QString, how);
        ScreenFixture fx;
        QStringList names;
        for (int i = 1; i <= 30; ++i) names << QStringLiteral("L%1").arg(i);
        QWidget* f = Open(fx.db, names);
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        Drive::ClickCell(f, "MSFlexGrid1", 3, 3);
        Drive::Click(f, "Command7");
        Drive::TickNode(f, "TreeView1", "GP3");
        if (how == "wheel") {
            const QPoint at = grid->viewport()->rect().center();
            QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(grid->viewport(), &e);
            QVERIFY(grid->TopRow() > 1);
        } else if (how == "bar") {
            grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else if (how == "down") {
            Drive::Key(f, "MSFlexGrid1", Qt::Key_Down);
        } else if (how == "left") {
            Drive::Key(f, "MSFlexGrid1", Qt::Key_Left);
        } else {
            Drive::ClickCell(f, "MSFlexGrid1", 5, 1);
        }
        QVERIFY(!Drive::Get<QWidget>(f, "Picture1")->isVisible());
        if (how == "click") {
            // The editor went to the level clicked.
            QCOMPARE(Drive::Text(f, "Text1"), QStringLiteral("L5"));
            QVERIFY(!Drive::Get<QWidget>(f, "Command7")->isVisible());
        } else {
            for (const char* name : {"Text1", "Picture2", "Command7"})
                QVERIFY2(!Drive::Get<QWidget>(f, QString::fromUtf8(name))->isVisible(), name);
        }
        QCOMPARE(fx.db.Count("XZ紧急程度", "岗位编号 IS NOT NULL"), 0);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 3).join(QString()), QString());
    }

    // When a scroll puts the editor (or the open picker) away while it has the keys, the
    // keys go to the grid: Enter and Space then press no button (no ▲ moves a level, no
    // "确定" saves), and nothing is stored.
    void keysAfterAScrollReachTheGrid_data() {
        QTest::addColumn<int>("column");  // of the cell clicked on the last level
        QTest::addColumn<bool>("picker");  // the picker open, its tree holding the keys
        QTest::addColumn<int>("key");
        QTest::newRow("name editor, enter") << 1 << false << int(Qt::Key_Return);
        QTest::newRow("hours editor, space") << 2 << false << int(Qt::Key_Space);
        QTest::newRow("picker, enter") << 3 << true << int(Qt::Key_Return);
        QTest::newRow("picker, space") << 3 << true << int(Qt::Key_Space);
    }
    void keysAfterAScrollReachTheGrid() {
        QFETCH(int, column);
        QFETCH(bool, picker);
        QFETCH(int, key);
        EnterClicksButton::Install();
        ScreenFixture fx;
        QStringList names;
        for (int i = 1; i <= 20; ++i) names << QStringLiteral("L%1").arg(i);
        QWidget* f = Open(fx.db, names);
        const QStringList before = Stored(fx.db);
        auto* grid = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        Drive::ClickCell(f, "MSFlexGrid1", 20, column);
        QVERIFY(Drive::Get<QWidget>(f, "Text1")->hasFocus());
        if (picker) {
            Drive::Click(f, "Command7");
            Drive::TickNode(f, "TreeView1", "GP3");
            Drive::Get<QWidget>(f, "TreeView1")->setFocus();
        }
        const QPoint at = grid->viewport()->rect().center();
        QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &e);
        QVERIFY(grid->TopRow() < 7);
        QVERIFY(!Drive::Get<QWidget>(f, "Text1")->isVisible());
        QVERIFY(!Drive::Get<QWidget>(f, "Picture1")->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid);
        Drive::ClearMessages();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(Stored(fx.db), before);
        QCOMPARE(fx.db.Count("XZ紧急程度", "岗位编号 IS NOT NULL"), 0);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), names);
    }

    // Confirming the picker on the new row of add mode inserts the level at once; the
    // same checks as "保存" apply.
    void pickerInAddMode() {
        ScreenFixture fx;
        QWidget* f = Open(fx.db, {"特急"});
        Drive::Click(f, "Command3");
        Drive::ClickCell(f, "MSFlexGrid1", 1, 3);  // any row: the editor goes to the new one
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Row(), 2);
        Drive::Click(f, "Command7");
        Drive::TickNode(f, "TreeView1", "GP3");
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::LastMessage(), QStringLiteral("请输入紧急程度"));
        QCOMPARE(Stored(fx.db), QStringList{"特急 1"});
        Drive::Type(f, "Text1", "急件");
        Drive::ClickCell(f, "MSFlexGrid1", 2, 3);
        Drive::Click(f, "Command7");
        Drive::Click(f, "Command1");
        QCOMPARE(Stored(fx.db), (QStringList{"特急 1", "急件 2"}));
        QCOMPARE(fx.db.Value("SELECT 岗位编号 FROM XZ紧急程度 WHERE 紧急程度 = '急件'").toString(), QStringLiteral("P3"));
        QCOMPARE(Drive::Text(f, "Command3"), QStringLiteral("添加"));
    }

    // An empty list opens with the header row alone and the row buttons disabled;
    // cancelling an addition drops the new row.
    void emptyListAndCancel() {
        ScreenFixture fx;
        QWidget* f = Open(fx.db, {});
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Rows(), 1);
        for (const char* name : {"Command4", "Command5", "Command8(0)", "Command8(1)"})
            QVERIFY(!Drive::Get<QWidget>(f, name)->isEnabled());
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(0, 3), (QStringList{"1", "", "0"}));
        Drive::Click(f, "Command3");
        QCOMPARE(Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Rows(), 1);
        QCOMPARE(fx.db.Count("XZ紧急程度"), 0);
    }
};

QTEST_MAIN(TstUrgencyLevels)
#include "tst_urgencylevels.moc"
