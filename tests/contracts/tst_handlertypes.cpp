// The contract types of a handler, opened with the keys the handler screen hands over.
#include "Driver.h"

#include "common/KeyedDialog.h"

#include <QLabel>

namespace {
const QString kDialog = QStringLiteral("frm合同事务处理人对应合同类型设置");

// Payment types F1..F3, receipt type S1, other types Q1 and Q2 (empty category);
// handler 1 holds F1, an ended grant of S1 and a grant of a type that is gone.
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('F1', '采购', '付款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('F3', '物料', '付款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('F2', '工程', '付款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('S1', '服务', '收款合同');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('Q1', '保密', '其他');\n"
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('Q2', '意向', '');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D1', 'P1', 1, 1, '2026-01-05');\n"
        "INSERT INTO 合同事务处理人合同类型授权 (处理人ID, 合同类型, 开始日期) VALUES (1, 'F1', '2026-01-05');\n"
        "INSERT INTO 合同事务处理人合同类型授权 (处理人ID, 合同类型, 开始日期, 终止日期) VALUES (1, 'S1', '2025-01-05', '2025-12-31');\n"
        "INSERT INTO 合同事务处理人合同类型授权 (处理人ID, 合同类型, 开始日期) VALUES (1, 'ZZ', '2026-01-05');\n"));
}

// Opens the types of handler 1 as the handler screen does.
QWidget* OpenTypes() {
    QWidget* d = Screens::Load(kDialog);
    auto* title = ::Find<QLabel>(d, "Label1");
    title->setText(QStringLiteral("总部 会计的合同事务处理对应合同类型授权"));
    KeyedDialog::SetTag(title, QStringLiteral("1"));
    return Drive::Open(kDialog);
}

QStringList Listed(QWidget* d) { return Drive::GridColumn(d, "MSFlexGrid1", 1); }
bool Visible(QWidget* d, const char* name) { return Drive::Get<QWidget>(d, QString::fromUtf8(name))->isVisible(); }
}

class TstHandlerTypes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void treeAndList() {
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenTypes();
        // The types are read when the tree is shown.
        Drive::Click(d, "Command1");
        Drive::Click(d, "Command5");
        QCOMPARE(Drive::NodeKeys(d, "TreeView1"), (QStringList{"FKHT", "SKHT", "QTHT"}));
        QCOMPARE(Drive::NodeTexts(d, "TreeView1", "FKHT"), (QStringList{"F1 采购", "F2 工程", "F3 物料"}));
        QCOMPARE(Drive::NodeKeys(d, "TreeView1", "QTHT"), (QStringList{"LX Q2", "LX Q1"}));
        // The stored grant, and the empty row 新增 added for the tree's pick.
        QCOMPARE(Listed(d), (QStringList{"F1 采购", ""}));
    }

    // "确定" takes a type node that is not listed yet; anything else leaves the row
    // empty and the tree open.
    void confirm_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("written");
        QTest::newRow("a category") << "FKHT" << "";
        QTest::newRow("a listed type") << "LX F1" << "";
        QTest::newRow("a new type") << "LX F2" << "F2 工程";
    }
    void confirm() {
        QFETCH(QString, node);
        QFETCH(QString, written);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenTypes();
        Drive::Click(d, "Command1");
        Drive::Click(d, "Command5");
        Drive::ClickNode(d, "TreeView1", node);
        Drive::Click(d, "Label3(0)");
        QCOMPARE(Listed(d), (QStringList{"F1 采购", written}));
        QCOMPARE(Visible(d, "TreeView1"), written.isEmpty());
        QVERIFY(Visible(d, "Command5"));
    }

    // The add-all entries append the types of their category that are not listed,
    // using an empty last row but never overwriting a filled one.
    void addAll_data() {
        QTest::addColumn<bool>("filledLast");  // the last row holds a type chosen with "确定"
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("payment after a blank row") << false << 2 << QStringList{"F1 采购", "F2 工程", "F3 物料"};
        QTest::newRow("payment after a filled row") << true << 2 << QStringList{"F1 采购", "Q1 保密", "F2 工程", "F3 物料"};
        QTest::newRow("other after a blank row") << false << 4 << QStringList{"F1 采购", "Q2 意向", "Q1 保密"};
        QTest::newRow("other after a filled row") << true << 4 << QStringList{"F1 采购", "Q1 保密", "Q2 意向"};
        QTest::newRow("receipt after a filled row") << true << 3 << QStringList{"F1 采购", "Q1 保密", "S1 服务"};
    }
    void addAll() {
        QFETCH(bool, filledLast);
        QFETCH(int, entry);
        QFETCH(QStringList, listed);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* d = OpenTypes();
        Drive::Click(d, "Command1");
        Drive::Click(d, "Command5");
        if (filledLast) {
            Drive::ClickNode(d, "TreeView1", "LX Q1");
            Drive::Click(d, "Label3(0)");
            Drive::Click(d, "Command5");
        }
        Drive::Click(d, QStringLiteral("Label3(%1)").arg(entry));
        QVERIFY(!Visible(d, "TreeView1"));
        QVERIFY(!Visible(d, "Command5"));
        QCOMPARE(Listed(d), listed);
        // The save writes every listed type under the handler, new ones dated today.
        Drive::Click(d, "Command2");
        const int added = int(listed.size()) - 1;
        QCOMPARE(fx.db.Count("合同事务处理人合同类型授权", "处理人ID = 1 AND 终止日期 IS NULL"), added + 2);
        const QList<QSqlRecord> rows = fx.db.Rows("SELECT 合同类型, 开始日期 FROM 合同事务处理人合同类型授权 WHERE ID > 3 ORDER BY ID");
        QCOMPARE(int(rows.size()), added);
        for (int i = 0; i < added; ++i) {
            QCOMPARE(rows[i].value(0).toString(), listed[i + 1].section(' ', 0, 0));
            QCOMPARE(rows[i].value(1).toDate(), QDate::currentDate());
        }
        QCOMPARE(Listed(d), listed);
    }

    // A save that fails half way writes nothing and keeps the grid as it was.
    void failingSave() {
        ScreenFixture fx;
        Fixture(fx.db);
        fx.db.Exec("CREATE TRIGGER refuse_f3 BEFORE INSERT ON 合同事务处理人合同类型授权 WHEN NEW.合同类型 = 'F3' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QWidget* d = OpenTypes();
        Drive::Click(d, "Command1");
        Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
        Drive::Click(d, "Command5");
        Drive::ClickNode(d, "TreeView1", "LX Q1");  // F1 becomes Q1, an update
        Drive::Click(d, "Label3(0)");
        Drive::Click(d, "Command5");
        Drive::Click(d, "Label3(2)");
        const QStringList before = Listed(d);
        QCOMPARE(before, (QStringList{"Q1 保密", "F1 采购", "F2 工程", "F3 物料"}));
        Drive::ClearMessages();
        Drive::Click(d, "Command2");
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Listed(d), before);
        QCOMPARE(fx.db.Count("合同事务处理人合同类型授权"), 3);
        QCOMPARE(fx.db.Count("合同事务处理人合同类型授权", "合同类型 = 'F1'"), 1);
    }
};

QTEST_MAIN(TstHandlerTypes)
#include "tst_handlertypes.moc"
