// The auxiliary options of a document kind, opened as a kind's dialog is (the key in
// Text1(0) before showing), and their removal with the kind.
#include "Driver.h"

#include "documents/DocumentKindData.h"

#include <QLineEdit>
#include <QListWidget>

namespace {
const QString kScreen = QStringLiteral("frmXZ文件辅助选项设置");

// Kinds K1 (options 会签, 盖章), K2 (option 回执) and K3 (no option yet).
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K1', '发文', '01', '多级');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K2', '通知', '01', '多级');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K3', '纪要', '01', '多级');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '会签');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '盖章');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K2', '回执');\n"));
}

QWidget* OpenFor(const QString& kind) {
    QWidget* f = Screens::Load(kScreen);
    Drive::Get<QLineEdit>(f, "Text1(0)")->setText(kind);
    Drive::Get<QLineEdit>(f, "Text1(1)")->setText(QStringLiteral("名称"));
    Screens::Show(kScreen);
    Drive::Settle();
    return f;
}

QStringList Options(const TestDb& db, const QString& kind) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 选项 FROM XZ文件辅助选项 WHERE 文件编号 = ? ORDER BY ID", {kind}))
        out << r.value(0).toString();
    return out;
}
}

class TstKindOptions : public QObject {
    Q_OBJECT
private slots:
    // Adding an option: refused when the kind already has it, accepted otherwise.
    void add_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate within the kind") << "K1" << "盖章" << QStringList{"会签", "盖章"} << "盖章 已经存在";
        QTest::newRow("same text under another kind") << "K2" << "盖章" << QStringList{"回执", "盖章"} << "";
        QTest::newRow("a quote") << "K1" << "O'Brien" << QStringList{"会签", "盖章", "O'Brien"} << "";
        QTest::newRow("blanks only") << "K1" << "  " << QStringList{"会签", "盖章"} << "请输入选项内容";
        QTest::newRow("new kind") << "K3" << "存档" << QStringList{"存档"} << "";
    }
    void add() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, stored);
        QFETCH(QString, message);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = OpenFor(kind);
        if (kind != "K3") Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
        QVERIFY(!Drive::Get<QWidget>(f, "Command3")->isEnabled());
        Drive::ClearMessages();
        Drive::Type(f, "Text2", text);
        Drive::Click(f, "Command2");
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(Options(fx.db, kind), stored);
        QCOMPARE(Drive::Items(f, "List1"), stored);
        // A stored option is selected and edited from then on.
        QCOMPARE(Drive::Text(f, "Command1"), message.isEmpty() ? QStringLiteral("新增") : QStringLiteral("取消"));
    }

    // Editing changes the selected option only, also into another option's text.
    void edit() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = OpenFor("K1");
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签"));
        Drive::ClickItem(f, "List1", QStringLiteral("盖章"));
        Drive::Type(f, "Text2", QStringLiteral("会签"));
        Drive::Click(f, "Command2");
        QCOMPARE(Options(fx.db, "K1"), (QStringList{"会签", "会签"}));
        Drive::Type(f, "Text2", QStringLiteral("用'章"));
        Drive::Click(f, "Command2");
        QCOMPARE(Options(fx.db, "K1"), (QStringList{"会签", "用'章"}));
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"会签", "用'章"}));
        QCOMPARE(Options(fx.db, "K2"), QStringList{"回执"});
        // "删除" does nothing.
        Drive::Click(f, "Command3");
        QCOMPARE(fx.db.Count("XZ文件辅助选项"), 3);
    }

    // Showing the screen again lists the options once; cancelling with nothing
    // selected stays in add mode.
    void secondShowingAndCancel() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = OpenFor("K1");
        f->hide();
        Drive::Settle();
        Screens::Show(kScreen);
        Drive::Settle();
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"会签", "盖章"}));
        Drive::CloseAll();
        f = OpenFor("K9");
        QCOMPARE(Drive::Items(f, "List1"), QStringList{});
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
    }

    // Deleting a kind takes its options along, and only its own.
    void kindDeleteTakesOptions() {
        ScreenFixture fx;
        Fixture(fx.db);
        const qint64 id = fx.db.Value("SELECT ID FROM XZ文件名称 WHERE 文件编号 = 'K1'").toLongLong();
        QCOMPARE(DocumentKindData::DeleteKind(*DocumentKindData::LoadKind(id), {}), DocumentKindData::KindDelete::Deleted);
        QCOMPARE(Options(fx.db, "K1"), QStringList{});
        QCOMPARE(Options(fx.db, "K2"), QStringList{"回执"});
    }
};

QTEST_MAIN(TstKindOptions)
#include "tst_kindoptions.moc"
