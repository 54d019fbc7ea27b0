// The contract-affair handler list: read when the window opens and again at each tick of
// "显示已终止处理人"; a read that fails leaves the list and the tick as they were.
#include "ContractsFixture.h"
#include "Driver.h"

#include "common/FlexGrid.h"

#include <sqlite3.h>

namespace {
const QString kScreen = QStringLiteral("frm合同事务处理人设置");

// Three active handlers and an ended one.
void Fixture(const TestDb& db) {
    ContractsFixture::Organisation(db);
    db.Script(QStringLiteral(
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P1', 1, 0, '2026-01-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P2', 0, 1, '2026-01-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D1', 'P4', 1, 1, '2026-01-01');\n"
        "INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期, 终止日期) VALUES ('D1', 'P3', 1, 1, '2026-01-01', '2026-02-01');\n"));
}

// Makes the next read of the handlers fail while it lasts: either it cannot start,
// another program holding the database's write lock, or it fails after two rows.
class FailingRead {
public:
    FailingRead(const TestDb& db, bool atStart) : handle_(SharedSqlite()) {
        if (atStart) {
            sqlite3_busy_timeout(handle_, 0);  // no waiting for the lock
            if (sqlite3_open_v2(db.path().toUtf8().constData(), &other_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                qFatal("cannot take the write lock");
        } else {
            sqlite3_trace_v2(handle_, SQLITE_TRACE_ROW, &FailingRead::OnRow, this);
        }
    }
    ~FailingRead() {
        sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
        if (other_) sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
    }

private:
    // After the second row of the handlers' read, its next step is interrupted.
    static int OnRow(unsigned, void* self, void* stmt, void*) {
        auto* f = static_cast<FailingRead*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql && QByteArray(sql).contains("FROM 合同事务处理人") && ++f->rows_ == 2) sqlite3_interrupt(f->handle_);
        return 0;
    }
    sqlite3* handle_;
    sqlite3* other_ = nullptr;
    int rows_ = 0;
};

QList<QStringList> AllRows(QWidget* f) {
    QList<QStringList> rows;
    for (int r = 0; r < Drive::Get<FlexGrid>(f, "MSFlexGrid1")->Rows(); ++r) rows << Drive::GridRow(f, "MSFlexGrid1", r);
    return rows;
}
}

class TstHandlerListReads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // A tick reads the handlers again: under a database another program holds, or a read
    // that fails after two rows, one box says so and the list, the tick and the rows
    // typed stay as they were; the next tick lists what is stored.
    void tickReadFailsLeavesTheList_data() {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("write lock held elsewhere") << true;
        QTest::newRow("a read failing after two rows") << false;
    }
    void tickReadFailsLeavesTheList() {
        QFETCH(bool, atStart);
        ScreenFixture fx;
        Fixture(fx.db);
        QWidget* f = Drive::Open(kScreen);
        FlexGrid* g = Drive::Get<FlexGrid>(f, "MSFlexGrid1");
        // The drafting right of D2/P2 (handler 2) turned on, not saved.
        const auto rowOf2 = [f] { return int(Drive::GridColumn(f, "MSFlexGrid1", 10).indexOf("2")) + 1; };
        QCOMPARE(rowOf2(), 3);
        Drive::ClickCell(f, "MSFlexGrid1", rowOf2(), 4);
        Drive::Key(f, "Text1", Qt::Key_Up);
        const QList<QStringList> before = AllRows(f);
        QCOMPARE(before.size(), 1 + 3 + 1);
        {
            FailingRead failing(fx.db, atStart);
            Drive::ClearMessages();
            Drive::Click(f, "Check1");
            QCOMPARE(Drive::Messages().size(), 1);
        }
        QCOMPARE(AllRows(f), before);
        QVERIFY(g->updatesEnabled());
        QVERIFY(!Drive::Get<QAbstractButton>(f, "Check1")->isChecked());
        QVERIFY(Drive::Typed(f));
        Drive::ClearMessages();
        Drive::Click(f, "Check1");
        QCOMPARE(Drive::Messages(), QStringList{});
        QCOMPARE(g->Rows(), 1 + 4 + 1);
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1).mid(0, 4), (QStringList{"D1 总部", "D1 总部", "D2 财务", "D2 财务"}));
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", rowOf2()).mid(2, 3), (QStringList{"P2 出纳", "无", "有"}));
        QVERIFY(Drive::Typed(f));
    }
};

QTEST_MAIN(TstHandlerListReads)
#include "tst_handlerlistreads.moc"
