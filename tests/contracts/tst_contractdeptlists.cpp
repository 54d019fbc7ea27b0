// The department lists of a contract type, a contract route and a contract-affair
// handler, each opened with the key its opener hands over.
#include "ContractsFixture.h"
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/KeyedDialog.h"
#include "common/TreeView.h"

#include <QLabel>

namespace {
struct Member {
    QString screen, table, keyColumn, codeColumn, key, otherKey, caption, header, ending;
    bool dated;   // rows carry 开始日期 / 终止日期; ended rows are left alone
    QString parent;      // stores the record a key belongs to (the key bound)
    QString parentGone;  // removes it again, as another administrator does
    QString goneText;    // what a save under a removed record says
};

Member Of(const QString& screen) {
    if (screen == "frm合同类型使用部门")
        return {screen, "合同使用部门设置", "合同类型编号", "部门", "T7", "T8", "使用部门", "使用部门", " 这个使用部门？", false,
                "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES (?, '采购', '付款合同')",
                "DELETE FROM 合同类型 WHERE 合同类型编号 = ?", "该合同类型已不存在"};
    if (screen == "frm合同会签路径覆盖范围设置")
        return {screen, "合同会签路径覆盖范围", "合同会签路径编号", "部门编号", "T7-0001", "T7-0002", "使用部门", "合同所属部门", " 这个使用部门？", true,
                "INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号) VALUES (?, '会签', 'T7')",
                "DELETE FROM 合同会签路径设置 WHERE 路径编号 = ?", "该会签路径已不存在"};
    return {screen, "合同事务处理人覆盖部门", "处理人ID", "部门", "7", "8", "合同所属部门", "合同所属部门", " 这个处理部门？", true,
            "INSERT INTO 合同事务处理人 (ID, 部门, 岗位, 起草, 查看) VALUES (?, 'D1', 'P3', 1, 1)",
            "DELETE FROM 合同事务处理人 WHERE ID = ?", "该合同事务处理人已不存在"};
}

// The records of both keys; under the key: D1, a department that no longer exists, and
// (dated members) an ended D2; under another key: D2.
void Fixture(const TestDb& db, const Member& m) {
    ContractsFixture::Organisation(db);
    db.Exec(m.parent, {m.key});
    db.Exec(m.parent, {m.otherKey});
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(m.table, m.keyColumn, m.codeColumn);
    db.Exec(insert, {m.key, "D1"});
    db.Exec(insert, {m.key, "DX"});
    db.Exec(insert, {m.otherKey, "D2"});
    if (m.dated)
        db.Exec(QStringLiteral("INSERT INTO %1 (%2, %3, 终止日期) VALUES (?, 'D2', '2025-01-01')").arg(m.table, m.keyColumn, m.codeColumn), {m.key});
}

QWidget* OpenList(const Member& m, const QString& key) {
    QWidget* d = Screens::Load(m.screen);
    auto* title = ::Find<QLabel>(d, "Label1");
    title->setText(QStringLiteral("标题"));
    KeyedDialog::SetTag(title, key);
    return Drive::Open(m.screen);
}

// The stored departments of a key, open rows only, in ID order.
QStringList Stored(const TestDb& db, const Member& m, const QString& key) {
    QStringList out;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(m.codeColumn, m.table, m.keyColumn);
    if (m.dated) sql += QStringLiteral(" AND 终止日期 IS NULL");
    for (const QSqlRecord& r : db.Rows(sql + " ORDER BY ID", {key})) out << r.value(0).toString();
    return out;
}

void Pick(QWidget* d, const QString& dept) {
    Drive::Click(d, "Command5");
    Drive::ClickNode(d, "TreeView1", "$" + dept);
    Drive::Click(d, "Label3(0)");
}

void members() {
    QTest::addColumn<QString>("screen");
    for (const char* s : {"frm合同类型使用部门", "frm合同会签路径覆盖范围设置", "frm合同事务处理人覆盖部门设置"}) QTest::newRow(s) << QString::fromUtf8(s);
}
}

class TstContractDeptLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // List, add, replace in place, delete, each against its own table and key.
    void roundTrip_data() { members(); }
    void roundTrip() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m);
        QWidget* d = OpenList(m, m.key);
        QCOMPARE(Drive::Text(d, "Label2"), m.caption);
        QCOMPARE(Drive::GridRow(d, "MSFlexGrid1", 0), (QStringList{"序", m.header}));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"D1 总部"});
        Drive::Click(d, "Command1");
        Drive::Click(d, "Command1");  // an empty last row is reused
        Pick(d, "D2");
        Drive::Click(d, "Command1");
        Pick(d, "D1");
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 0), (QStringList{"1", "", ""}));
        Drive::Click(d, "Command2");
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(Stored(fx.db, m, m.key), (QStringList{"D1", "DX", "D2", "D1"}));
        QCOMPARE(Stored(fx.db, m, m.otherKey), QStringList{"D2"});
        if (m.dated) QCOMPARE(fx.db.Count(m.table, "终止日期 IS NOT NULL AND " + m.codeColumn + " = 'D2'"), 1);

        // A clicked saved row takes the chosen department under its own ID.
        const QVariant firstId = fx.db.Value(QStringLiteral("SELECT MIN(ID) FROM %1").arg(m.table));
        Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
        Pick(d, "D2");
        Drive::Click(d, "Command2");
        QCOMPARE(fx.db.Value(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(m.codeColumn, m.table), {firstId}).toString(),
                 QStringLiteral("D2"));

        Drive::ClickCell(d, "MSFlexGrid1", 3, 1);
        Drive::Answer(vbYes);
        Drive::Click(d, "Command3");
        QCOMPARE(Drive::LastMessage(), "确认要删除 D1 总部" + m.ending);
        QCOMPARE(Stored(fx.db, m, m.key), (QStringList{"D2", "DX", "D2"}));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 0), (QStringList{"1", "2"}));
    }

    // The dialog opens without the department tree: it is read and made, top level first,
    // when it is first shown. A read that fails there leaves the list alone, shows the
    // error and is tried again at the next showing.
    void treeMadeWhenFirstShown_data() { members(); }
    void treeMadeWhenFirstShown() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m);
        fx.db.Exec("ALTER TABLE 上级部门new RENAME TO 上级部门old");
        QWidget* d = Screens::Load(m.screen);
        QVERIFY(d);
        KeyedDialog::SetTag(::Find<QLabel>(d, "Label1"), m.key);
        d = Drive::Open(m.screen);
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"D1 总部"});
        auto* tree = Drive::Get<TreeView>(d, "TreeView1");
        QCOMPARE(tree->Count(), 0);
        Drive::Click(d, "Command1");
        Drive::ClearMessages();
        Drive::Click(d, "Command5");
        QVERIFY2(Drive::LastMessage().contains("上级部门new"), qPrintable(Drive::LastMessage()));
        QVERIFY(!tree->isVisible());
        fx.db.Exec("ALTER TABLE 上级部门old RENAME TO 上级部门new");
        Drive::Click(d, "Command5");
        QVERIFY(tree->isVisible());
        QCOMPARE(Drive::NodeKeys(d, "TreeView1"), QStringList{"$D1"});
        QCOMPARE(tree->Count(), 2);
        Drive::ClickNode(d, "TreeView1", "$D2");
        Drive::Click(d, "Label3(0)");
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), (QStringList{"D1 总部", "D2 财务"}));
    }

    // A save that fails rolls back what it wrote before the failure, shows the error
    // and leaves the grid as it was.
    void failingSaveChangesNothing_data() { members(); }
    void failingSaveChangesNothing() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m);
        fx.db.Exec(QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'locked'); END").arg(m.table));
        QWidget* d = OpenList(m, m.key);
        Drive::Click(d, "Command1");
        Pick(d, "D1");          // a new row, whose insert fails …
        Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
        Pick(d, "D2");          // … after the update of the stored row
        const QStringList before = Drive::GridColumn(d, "MSFlexGrid1", 1);
        Drive::ClearMessages();
        Drive::Click(d, "Command2");
        QCOMPARE(Drive::Messages().size(), 1);
        QCOMPARE(Stored(fx.db, m, m.key), (QStringList{"D1", "DX"}));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), before);
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 0), (QStringList{"1", ""}));
    }

    // Another administrator removed the record the list belongs to while the dialog showed
    // it: the save writes nothing (no orphan rows, not the stored row's new department
    // either), says so, and the list is read again with what was picked kept.
    void aSaveUnderARecordAnotherRemovedWritesNothing_data() { members(); }
    void aSaveUnderARecordAnotherRemovedWritesNothing() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m);
        QWidget* d = OpenList(m, m.key);
        Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
        Drive::Click(d, "Command1");
        Pick(d, "D2");
        Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
        Pick(d, "D2");
        OtherAdmin(fx.db).Exec(m.parentGone, {m.key});
        OtherAdmin(fx.db).Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 'D1')").arg(m.table, m.keyColumn, m.codeColumn), {m.key});
        Drive::ClearMessages();
        Drive::Click(d, "Command2");
        QCOMPARE(Drive::Messages(), QStringList{m.goneText});
        QCOMPARE(Stored(fx.db, m, m.key), (QStringList{"D1", "DX", "D1"}));
        // Read again: the other's row shows, the entries picked stay picked.
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), (QStringList{"D2 财务", "D1 总部", "D2 财务"}));
        QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(d, "MSFlexGrid1"))->IsTyped());
    }

    // A row another administrator deleted meanwhile: deleting it says it is gone in the
    // words of the question, and the list is read again (with what the other added).
    void aRowAnotherDeletedIsSaidOnDelete_data() { members(); }
    void aRowAnotherDeletedIsSaidOnDelete() {
        QFETCH(QString, screen);
        const Member m = Of(screen);
        ScreenFixture fx;
        Fixture(fx.db, m);
        QWidget* d = OpenList(m, m.key);
        OtherAdmin(fx.db).Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 'D1'").arg(m.table, m.codeColumn));
        OtherAdmin(fx.db).Exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 'D2')").arg(m.table, m.keyColumn, m.codeColumn), {m.key});
        Drive::ClickCell(d, "MSFlexGrid1", 1, 1);
        Drive::Answer(vbYes);
        Drive::ClearMessages();
        Drive::Click(d, "Command3");
        QString gone = m.ending.trimmed();
        gone.chop(1);
        QCOMPARE(Drive::Messages(), (QStringList{"确认要删除 D1 总部" + m.ending, gone + "已不存在"}));
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"D2 财务"});
        QCOMPARE(Stored(fx.db, m, m.key), (QStringList{"DX", "D2"}));
    }

    // The handler's key is a whole number: a tag that is not one lists and saves nothing.
    void handlerKeyIsANumber() {
        const Member m = Of("frm合同事务处理人覆盖部门设置");
        ScreenFixture fx;
        Fixture(fx.db, m);
        QWidget* d = OpenList(m, " 7 ");
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{"D1 总部"});
        Drive::CloseAll();
        d = OpenList(m, "7 OR 1=1");
        QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), QStringList{});
        Drive::Click(d, "Command1");
        Pick(d, "D2");
        Drive::Click(d, "Command2");
        QCOMPARE(fx.db.Count(m.table), 4);
    }
};

QTEST_MAIN(TstContractDeptLists)
#include "tst_contractdeptlists.moc"
