// The two urgency time periods: loading, the hours key filter, picking and clearing
// the exempt positions, and saving both rows together.
#include "Driver.h"

#include "common/TreeView.h"

#include <QLineEdit>

namespace {
const QString kScreen = QStringLiteral("frm紧急程度时间段设置");

// D1 (序号 2) and D2 (序号 1) at the top; D1 holds P1 "出 纳" (a blank in the name)
// and the ended P2; D2 holds P3.
void Organisation(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 序号) VALUES ('D1', '总部', 2);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 序号) VALUES ('D2', '财务', 1);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '出 纳', 'D1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES ('P2', '旧岗', 'D1', '2021-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '会计', 'D2');\n"));
}

// "名称 时间长度 岗位" per stored row, by 名称; a null shows as "-".
QStringList Stored(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 名称, 时间长度, 岗位 FROM 紧急程度时间段设置 ORDER BY 名称")) {
        QStringList cells;
        for (int i = 0; i < 3; ++i) cells << (r.isNull(i) ? QStringLiteral("-") : r.value(i).toString());
        out << cells.join(' ');
    }
    return out;
}
}

class TstUrgencyPeriods : public QObject {
    Q_OBJECT
private slots:
    // What the boxes show for the stored rows, and what "确定" then stores unchanged.
    void loadAndSave_data() {
        QTest::addColumn<QString>("rows");  // statements
        QTest::addColumn<QStringList>("boxes");  // Text1, Text3, Text2, Text4
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("empty table") << "" << QStringList{"0", "", "0", ""}
                                     << QStringList{"一般 0 -", "紧急 0 -"};
        QTest::newRow("ended position still shown") << "INSERT INTO 紧急程度时间段设置 VALUES ('紧急', 8, 'P2')"
                                                    << QStringList{"8", "P2 旧岗", "0", ""}
                                                    << QStringList{"一般 0 -", "紧急 8 P2"};
        QTest::newRow("unknown position, blank in a name") << "INSERT INTO 紧急程度时间段设置 VALUES ('一般', 24, 'P1');\n"
                                                              "INSERT INTO 紧急程度时间段设置 VALUES ('紧急', 2, 'PX')"
                                                           << QStringList{"2", "PX ", "24", "P1 出 纳"}
                                                           << QStringList{"一般 24 P1", "紧急 2 PX"};
    }
    void loadAndSave() {
        QFETCH(QString, rows);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, stored);
        ScreenFixture fx;
        Organisation(fx.db);
        if (!rows.isEmpty()) fx.db.Script(rows);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE((QStringList{Drive::Text(f, "Text1"), Drive::Text(f, "Text3"), Drive::Text(f, "Text2"), Drive::Text(f, "Text4")}),
                 boxes);
        Drive::ClearMessages();
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::LastMessage(), QString());
        QCOMPARE(Stored(fx.db), stored);
    }

    // Picking for one row never touches the other; clearing stores Null.
    void pickAndClear() {
        ScreenFixture fx;
        Organisation(fx.db);
        fx.db.Script("INSERT INTO 紧急程度时间段设置 VALUES ('紧急', 8, 'P3');\nINSERT INTO 紧急程度时间段设置 VALUES ('一般', 24, 'P3')");
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::NodeKeys(f, "TreeView2"), (QStringList{"$D2", "$D1"}));
        Drive::Click(f, "Command4");
        Drive::ClickNode(f, "TreeView2", "$D1");
        Drive::ClickNode(f, "TreeView2", "$D1");  // a second click loads nothing more
        QCOMPARE(Drive::NodeKeys(f, "TreeView2", "$D1"), QStringList{"GP1"});
        Drive::DblClickNode(f, "TreeView2", "$D1");  // a department is no pick
        QVERIFY(Drive::Get<QWidget>(f, "TreeView2")->isVisible());
        Drive::DblClickNode(f, "TreeView2", "GP1");
        QVERIFY(!Drive::Get<QWidget>(f, "TreeView2")->isVisible());
        QCOMPARE(Drive::Text(f, "Text4"), QStringLiteral("P1 出 纳"));
        QCOMPARE(Drive::Text(f, "Text3"), QStringLiteral("P3 会计"));
        Drive::Click(f, "Command5");
        Drive::Click(f, "Command1");
        QCOMPARE(Stored(fx.db), (QStringList{"一般 24 P1", "紧急 8 -"}));
        Drive::CloseAll();
        f = Drive::Open(kScreen);
        QCOMPARE(Drive::Text(f, "Text3"), QString());
    }

    // The tree opens with the top-level departments; the one under D1 is made when wanted,
    // and D1's positions, loaded on its first click, come after it.
    void deeperDepartmentsMadeWhenWanted() {
        ScreenFixture fx;
        Organisation(fx.db);
        fx.db.Script("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 序号) VALUES ('D11', '出纳组', 3);\n"
                     "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D11', 'D1', '2020-01-01');\n"
                     "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P4', '出纳员', 'D11');\n");
        QWidget* f = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(f, "TreeView2");
        QCOMPARE(Drive::NodeKeys(f, "TreeView2"), (QStringList{"$D2", "$D1"}));
        QCOMPARE(tree->Count(), 3);
        QCOMPARE(tree->topLevelItem(1)->childCount(), 0);
        Drive::Click(f, "Command3");
        Drive::ClickNode(f, "TreeView2", "$D1");
        QCOMPARE(Drive::NodeKeys(f, "TreeView2", "$D1"), (QStringList{"$D11", "GP1"}));
        Drive::ClickNode(f, "TreeView2", "$D11");
        Drive::DblClickNode(f, "TreeView2", "GP4");
        QCOMPARE(Drive::Text(f, "Text3"), QStringLiteral("P4 出纳员"));
    }

    // The keys move through the tree as clicks do: a department reached with a key shows
    // its positions, which the keys then reach and a double-click picks.
    void keysShowTheDepartmentReached_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("end") << int(Qt::Key_End);
        QTest::newRow("page down") << int(Qt::Key_PageDown);
        QTest::newRow("a letter") << int(Qt::Key_D);
    }
    void keysShowTheDepartmentReached() {
        QFETCH(int, key);
        ScreenFixture fx;
        Organisation(fx.db);
        QWidget* f = Drive::Open(kScreen);
        auto* tree = Drive::Get<TreeView>(f, "TreeView2");
        Drive::Click(f, "Command3");
        QCOMPARE(TreeView::Key(tree->currentItem()), QStringLiteral("$D2"));
        Drive::Key(f, "TreeView2", Qt::Key(key));
        QCOMPARE(TreeView::Key(tree->currentItem()), QStringLiteral("$D1"));
        QCOMPARE(Drive::NodeKeys(f, "TreeView2", "$D1"), QStringList{"GP1"});
        QCOMPARE(TreeView::Tag(tree->currentItem()), QStringLiteral("OK"));
        QVERIFY(tree->hasFocus());
        Drive::Key(f, "TreeView2", Qt::Key_Right);
        Drive::Key(f, "TreeView2", Qt::Key_Down);
        QCOMPARE(TreeView::Key(tree->currentItem()), QStringLiteral("GP1"));
        Drive::DblClickNode(f, "TreeView2", "GP1");
        QCOMPARE(Drive::Text(f, "Text3"), QStringLiteral("P1 出 纳"));
        Drive::Click(f, "Command1");
        QCOMPARE(Stored(fx.db), (QStringList{"一般 0 -", "紧急 0 P1"}));
    }

    // Hours must be a whole number of at least 0: the key filter answers other keys,
    // and "确定" refuses what is left, writing neither row.
    void hours_data() {
        QTest::addColumn<QString>("stored");   // 时间长度 of the urgent row before
        QTest::addColumn<QString>("typed");    // into Text2, "" = untouched
        QTest::addColumn<QString>("shown");    // Text2 after typing
        QTest::addColumn<QStringList>("messages");
        const QString digitsOnly = QStringLiteral("只能输入数字");
        const QString refused = QStringLiteral("时间长度不能为空，请输入整数！");
        QTest::newRow("minus typed") << "8" << "-5" << "5" << QStringList{digitsOnly};
        QTest::newRow("letters typed") << "8" << "1a2" << "12" << QStringList{digitsOnly};
        QTest::newRow("emptied") << "8" << " " << "" << QStringList{digitsOnly, refused};
        QTest::newRow("negative stored") << "-5" << "" << "0" << QStringList{refused};
    }
    void hours() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        ScreenFixture fx;
        Organisation(fx.db);
        fx.db.Exec("INSERT INTO 紧急程度时间段设置 VALUES ('紧急', ?, NULL)", {stored.toInt()});
        QWidget* f = Drive::Open(kScreen);
        Drive::ClearMessages();
        if (!typed.isEmpty()) Drive::Type(f, "Text2", typed);
        QCOMPARE(Drive::Text(f, "Text2"), shown);
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Messages(), messages);
        const bool saved = !messages.contains(QStringLiteral("时间长度不能为空，请输入整数！"));
        QCOMPARE(fx.db.Count("紧急程度时间段设置"), saved ? 2 : 1);
        if (!saved) {
            QCOMPARE(fx.db.Value("SELECT 时间长度 FROM 紧急程度时间段设置").toInt(), stored.toInt());
            QWidget* focus = stored == "-5" ? Drive::Get<QWidget>(f, "Text1") : Drive::Get<QWidget>(f, "Text2");
            QCOMPARE(f->focusWidget(), focus);
        }
    }

    // Closing with a limit or a position changed and not saved asks first: 取消 keeps the
    // screen with what was changed, 确定 closes it and stores nothing. With nothing
    // changed (a limit typed back) or the change saved, it closes without a word.
    void closingAsksWhenChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("hours typed") << "hours" << true;
        QTest::newRow("hours typed back") << "hours back" << false;
        QTest::newRow("hours typed, then saved") << "hours saved" << false;
        QTest::newRow("a position picked") << "pick" << true;
        QTest::newRow("a position cleared") << "clear" << true;
    }
    void closingAsksWhenChanged() {
        QFETCH(QString, change);
        QFETCH(bool, asks);
        ScreenFixture fx;
        Organisation(fx.db);
        fx.db.Script("INSERT INTO 紧急程度时间段设置 VALUES ('紧急', 8, 'P3');\nINSERT INTO 紧急程度时间段设置 VALUES ('一般', 24, NULL)");
        QWidget* f = Drive::Open(kScreen);
        if (change.startsWith("hours")) Drive::Type(f, "Text1", "12");
        if (change == "hours back") Drive::Type(f, "Text1", "8");
        if (change == "hours saved") Drive::Click(f, "Command1");
        if (change == "pick") {
            Drive::Click(f, "Command4");
            Drive::ClickNode(f, "TreeView2", "$D1");
            Drive::DblClickNode(f, "TreeView2", "GP1");
        }
        if (change == "clear") Drive::Click(f, "Command5");
        const QStringList stored = Stored(fx.db);
        const QStringList boxes{Drive::Text(f, "Text1"), Drive::Text(f, "Text3"), Drive::Text(f, "Text2"), Drive::Text(f, "Text4")};
        Drive::ClearMessages();
        if (!asks) {
            Drive::Click(f, "Command2");
            Drive::Settle();
            QCOMPARE(Drive::Messages(), QStringList());
            QVERIFY(!Screens::Get(kScreen));
            return;
        }
        Drive::Answer(vbCancel);
        Drive::Click(f, "Command2");
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("输入的内容还没有保存，确定要放弃吗？")});
        QCOMPARE(Screens::Get(kScreen), f);
        QCOMPARE((QStringList{Drive::Text(f, "Text1"), Drive::Text(f, "Text3"), Drive::Text(f, "Text2"), Drive::Text(f, "Text4")}), boxes);
        Drive::Answer(vbOK);
        Drive::Click(f, "Command2");
        Drive::Settle();
        QVERIFY(!Screens::Get(kScreen));
        QCOMPARE(Stored(fx.db), stored);
    }

    // The normal row fails: the urgent row is not written either.
    void bothRowsOrNone() {
        ScreenFixture fx;
        Organisation(fx.db);
        fx.db.Script("INSERT INTO 紧急程度时间段设置 VALUES ('紧急', 8, NULL)");
        fx.db.Exec("CREATE TRIGGER 拒绝一般 BEFORE INSERT ON 紧急程度时间段设置 WHEN NEW.名称 = '一般'"
                   " BEGIN SELECT RAISE(ABORT, '一般被拒绝'); END");
        QWidget* f = Drive::Open(kScreen);
        Drive::Type(f, "Text1", "4");
        Drive::ClearMessages();
        Drive::Click(f, "Command1");
        QVERIFY(Drive::LastMessage().contains(QStringLiteral("一般被拒绝")));
        QCOMPARE(Stored(fx.db), QStringList{"紧急 8 -"});
    }
};

QTEST_MAIN(TstUrgencyPeriods)
#include "tst_urgencyperiods.moc"
