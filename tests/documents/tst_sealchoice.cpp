// The seal choice of a document kind or a contract route.
#include "DatabaseHeld.h"
#include "Driver.h"
#include "SealFixture.h"

#include "documents/FrmXZ文件类型及名称设置.h"
#include "documents/frm用印设置.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

namespace {
const QString kDialog = QStringLiteral("frm用印设置");

// The seals of SealFixture plus 合同章 (4 cm high, 5 cm wide); kind K1 and route R1
// bear 公章, kind K2 and route R2 the terminated 财务章. Every update of a kind or a
// route is counted in 写入.
void Fixture(const TestDb& db) {
    SealFixture::All(db);
    db.Exec("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('DDDDDDDDDDDDDDD', '合同章', 4, 5, '0101', 'P3', ?)",
            {SealFixture::Png(50, 40)});
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 印章名称) VALUES ('K1', '发文', '01', '多级', '公章');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 印章名称) VALUES ('K2', '通知', '01', '多级', '财务章');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 印章名称) VALUES ('R1', '采购', 'T', '公章');\n"
        "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 印章名称) VALUES ('R2', '租赁', 'T', '财务章');\n"
        "CREATE TABLE 写入 (n INT);\n"));
    db.Exec("CREATE TRIGGER 写文件 AFTER UPDATE ON XZ文件名称 BEGIN INSERT INTO 写入 VALUES (1); END");
    db.Exec("CREATE TRIGGER 写路径 AFTER UPDATE ON 合同会签路径设置 BEGIN INSERT INTO 写入 VALUES (1); END");
}

// Loads the dialog, gives it its key (and the contract mark) and shows it.
QWidget* OpenChoice(const QString& key, bool route) {
    QWidget* d = Screens::Load(kDialog);
    if (route) KeyedDialog::SetTag(Drive::Get<QWidget>(d, "Picture1"), frm用印设置::kContractMode);
    KeyedDialog::SetTag(d, key);
    Screens::Show(kDialog);
    Drive::Settle();
    return d;
}

QVariant Stored(const TestDb& db, bool route, const QString& key) {
    return route ? db.Value("SELECT 印章名称 FROM 合同会签路径设置 WHERE 路径编号 = ?", {key})
                 : db.Value("SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = ?", {key});
}
}

class TstSealChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data() {
        QTest::addColumn<bool>("route");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pick");    // "" = nothing chosen
        QTest::addColumn<QString>("stored");  // "<null>" = null
        QTest::addColumn<int>("writes");
        QTest::addColumn<QStringList>("messages");
        const QString gone = QStringLiteral("原设置的印章在印章列表中没有找到，可能该印章已经停止使用，请选择新的印章！");
        for (bool route : {false, true}) {
            const QString ok = route ? QStringLiteral("合同会签用印设置成功！") : QStringLiteral("行政文件用印设置成功！");
            const QString a = route ? "R1" : "K1", b = route ? "R2" : "K2";
            const QString missing = route ? QStringLiteral("没有找到路径编号为“ZZ”的合同会签路径，用印设置没有保存！")
                                          : QStringLiteral("没有找到文件编号为“ZZ”的行政文件，用印设置没有保存！");
            const char* owner = route ? "route" : "kind";
            auto row = [&](const char* c) -> QTestData& { return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(owner, c))) << route; };
            row("无") << a << "无" << "<null>" << 1 << QStringList{ok};
            row("same seal") << a << "公章" << "公章" << 0 << QStringList{ok};
            row("other seal") << a << "合同章" << "合同章" << 1 << QStringList{ok};
            row("no choice") << a << "" << "公章" << 0 << QStringList{ok};
            row("unknown key") << "ZZ" << "合同章" << "<null>" << 0 << QStringList{missing};
            row("stored terminated kept") << b << "" << "财务章" << 0 << QStringList{gone, ok};
            row("stored terminated replaced") << b << "孤章" << "孤章" << 1 << QStringList{gone, ok};
        }
    }
    void choice() {
        QFETCH(bool, route);
        QFETCH(QString, key);
        QFETCH(QString, pick);
        QFETCH(QString, stored);
        QFETCH(int, writes);
        QFETCH(QStringList, messages);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenChoice(key, route);
        QCOMPARE(d->windowTitle(), route ? QStringLiteral("合同会签用印设置") : QStringLiteral("行政文件用印设置"));
        QCOMPARE(Drive::Items(d, "List1"), (QStringList{"无", "公章", "合同章", "孤章"}));  // terminated seals are not offered
        if (!pick.isEmpty()) Drive::ClickItem(d, "List1", pick);
        QCOMPARE(Drive::Text(d, "Text1"), pick == "无" ? QString() : pick.isEmpty() ? Stored(fx.db, route, key).toString() : pick);
        Drive::Click(d, "Command1");
        Drive::Settle();
        QCOMPARE(Drive::Messages(), messages);
        QVERIFY(!Screens::Get(kDialog));
        QCOMPARE(fx.db.Count("写入"), writes);
        const QVariant now = Stored(fx.db, route, key);
        QCOMPARE(now.isNull() ? QStringLiteral("<null>") : now.toString(), stored);
    }

    void cancelWritesNothing() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenChoice("K1", false);
        Drive::ClickItem(d, "List1", QStringLiteral("无"));
        Drive::Click(d, "Command2");
        Drive::Settle();
        QVERIFY(!Screens::Get(kDialog));
        QCOMPARE(fx.db.Count("写入"), 0);
        QVERIFY(Drive::Messages().isEmpty());
    }

    // Opened while another program holds the database, the choice stays closed, one box
    // says so and nothing is written: when its seals cannot be read (it loads) or the
    // owner's seal cannot (it is about to show). Once the database is free it opens.
    void opensOnlyOnWhatItRead_data() {
        QTest::addColumn<bool>("route");
        QTest::addColumn<bool>("loaded");  // loaded before the database was held
        QTest::newRow("route, held from the start") << true << false;
        QTest::newRow("route, held once loaded") << true << true;
        QTest::newRow("kind, held once loaded") << false << true;
    }
    void opensOnlyOnWhatItRead() {
        QFETCH(bool, route);
        QFETCH(bool, loaded);
        ScreenFixture fx;
        Fixture(fx.db);
        {
            QWidget* d = loaded ? Screens::Load(kDialog) : nullptr;
            DatabaseHeld held(fx.db);
            Drive::ClearMessages();
            if (!loaded) {
                QVERIFY(!frm用印设置::OpenForRoute("R1"));
            } else {
                if (route) KeyedDialog::SetTag(Drive::Get<QWidget>(d, "Picture1"), frm用印设置::kContractMode);
                KeyedDialog::SetTag(d, route ? "R1" : "K1");
                Screens::ShowModal(kDialog);
            }
            Drive::Settle();
            QCOMPARE(Drive::Messages().size(), 1);
            QVERIFY(!Screens::Get(kDialog));
        }
        QCOMPARE(fx.db.Count("写入"), 0);
        QWidget* d = OpenChoice(route ? "R1" : "K1", route);
        QCOMPARE(Drive::Text(d, "Text1"), QStringLiteral("公章"));
        QCOMPARE(Drive::Items(d, "List1"), (QStringList{"无", "公章", "合同章", "孤章"}));
    }

    // A seal 4 cm high and 5 cm wide previews 50 mm wide and 40 mm high, centred;
    // "无" empties the preview.
    void previewAtRealSize() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenChoice("K1", false);
        Drive::ClickItem(d, "List1", QStringLiteral("合同章"));
        auto* image = Drive::Get<QLabel>(d, "Image1");
        QVERIFY(image->isVisible());
        QVERIFY(!image->pixmap().isNull());
        const QScreen* s = d->screen();
        const double pxPerMm = s->physicalDotsPerInchX() / s->devicePixelRatio() / 25.4;
        QVERIFY2(qAbs(image->width() / pxPerMm - 50) < 0.5, qPrintable(QString::number(image->width() / pxPerMm)));
        QVERIFY2(qAbs(image->height() / pxPerMm - 40) < 0.5, qPrintable(QString::number(image->height() / pxPerMm)));
        const QRect box = Drive::Get<QWidget>(d, "Picture1")->contentsRect();
        QVERIFY(qAbs(image->geometry().center().x() - box.center().x()) <= 1);
        QVERIFY(qAbs(image->geometry().center().y() - box.center().y()) <= 1);
        Drive::ClickItem(d, "List1", QStringLiteral("孤章"));  // unreadable picture: empty preview, no message
        QVERIFY(image->pixmap().isNull());
        QVERIFY(Drive::Messages().isEmpty());
        Drive::ClickItem(d, "List1", QStringLiteral("无"));
        QVERIFY(!image->isVisible());
        QVERIFY(Drive::Text(d, "Text1").isEmpty());
    }

    // The kinds screen's button "用印设置" opens the choice for the kind shown; the
    // route sheet's way in opens it in contract mode.
    void openers_data() {
        QTest::addColumn<bool>("route");
        QTest::newRow("kind, from 用印设置") << false;
        QTest::newRow("route") << true;
    }
    void openers() {
        QFETCH(bool, route);
        ScreenFixture fx;
        Fixture(fx.db);
        QString shown, title;
        bool modal = false;
        // Acts in the dialog once its modal loop runs, then confirms.
        auto act = [&] {
            QWidget* d = Screens::Get(kDialog);
            if (!d) return;
            modal = d->isVisible() && d->isModal();
            shown = Drive::Text(d, "Text1");
            title = d->windowTitle();
            Drive::ClickItem(d, "List1", QStringLiteral("合同章"));
            Drive::Click(d, "Command1");
        };
        if (route) {
            QTimer::singleShot(0, act);
            frm用印设置::OpenForRoute("R1");
        } else {
            QWidget* f = Drive::Open("FrmXZ文件类型及名称设置");
            Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
            Drive::ClickCell(f, "MSFlexGrid2", 1, 1);
            QTimer::singleShot(0, act);
            Drive::Click(f, "Command12");
        }
        Drive::Settle();
        QVERIFY(modal);
        QCOMPARE(shown, QStringLiteral("公章"));
        QCOMPARE(title, route ? QStringLiteral("合同会签用印设置") : QStringLiteral("行政文件用印设置"));
        QCOMPARE(Stored(fx.db, route, route ? "R1" : "K1").toString(), QStringLiteral("合同章"));
        QCOMPARE(Stored(fx.db, !route, !route ? "R1" : "K1").toString(), QStringLiteral("公章"));
    }
};

QTEST_MAIN(TstSealChoice)
#include "tst_sealchoice.moc"
