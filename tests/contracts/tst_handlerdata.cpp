// Contract-affair handlers written without widgets while another administrator changes
// the same handler: an edit writes only what the user changed, over what the window
// read; ending and restoring go only over the state the window showed.
#include "ContractsFixture.h"
#include "OtherAdmin.h"

#include "contracts/HandlerData.h"

namespace {
// Handler 1: D2/P1 会计, may draft, may not view, active.
void Fixture(const TestDb& db) {
    ContractsFixture::Organisation(db);
    db.Exec("INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('D2', 'P1', 1, 0, '2026-01-05')");
}

QString Stored(const TestDb& db) {
    const QSqlRecord r = db.Rows("SELECT 部门, 岗位, 起草, 查看, 终止日期 FROM 合同事务处理人").value(0);
    QStringList f;
    for (int i = 0; i < r.count(); ++i) f << (r.isNull(i) ? "-" : r.value(i).toString().left(10));
    return f.join('|');
}
}

class TstHandlerData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // The window read handler 1; another changes it; the user grants it the view right.
    void editOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::newRow("another's position and drafting right kept")
            << "UPDATE 合同事务处理人 SET 岗位 = 'P2', 起草 = 0" << int(HandlerData::SaveResult::Saved) << "D2|P2|0|1|-";
        QTest::newRow("both granted the view right") << "UPDATE 合同事务处理人 SET 查看 = 1" << int(HandlerData::SaveResult::Saved)
                                                     << "D2|P1|1|1|-";
        QTest::newRow("the handler another deleted") << "DELETE FROM 合同事务处理人" << int(HandlerData::SaveResult::Gone) << "";
        // The department was not picked anew: the handler stays under it, ended or not.
        QTest::newRow("its department another ended") << "UPDATE 职能部门new SET 终止日期 = '2026-02-01' WHERE 职能部门编号 = 'D2'"
                                                       << int(HandlerData::SaveResult::Saved) << "D2|P1|1|1|-";
    }
    void editOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const HandlerData::Handler read = HandlerData::LoadHandlers(true).value(0);
        OtherAdmin(db).Exec(other);
        QCOMPARE(int(HandlerData::UpdateHandler(read, read.dept, read.post, read.draft, true)), outcome);
        QCOMPARE(Stored(db), stored);
    }

    // The window read handler 1 in D2/P1; another moves it to D1/P3; the user picks D2/P2.
    void aPositionBothChangedRefusesTheSave() {
        TestDb db;
        Fixture(db);
        const HandlerData::Handler read = HandlerData::LoadHandlers(true).value(0);
        OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 部门 = 'D1', 岗位 = 'P3'");
        QCOMPARE(HandlerData::UpdateHandler(read, "D2", "P2", false, true), HandlerData::SaveResult::ChangedMeanwhile);
        QCOMPARE(Stored(db), QStringLiteral("D1|P3|1|0|-"));
    }

    // A department picked, then ended or deleted by another before the save: a new handler
    // is not stored under it, nor is a handler moved to it; the department held by the save
    // is stored and live.
    void pickedDepartmentGone_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("insert");  // a new handler (else handler 1 moved to D1/P3)
        QTest::addColumn<int>("outcome");
        const QString ended = "UPDATE 职能部门new SET 终止日期 = '2026-02-01' WHERE 职能部门编号 = 'D1'";
        const QString deleted = "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D1'";
        const QString renamed = "UPDATE 职能部门new SET 职能部门名称 = '总公司' WHERE 职能部门编号 = 'D1'";
        for (bool insert : {true, false}) {
            const char* what = insert ? "new handler" : "moved handler";
            QTest::addRow("%s, department ended", what) << ended << insert << int(HandlerData::SaveResult::DepartmentGone);
            QTest::addRow("%s, department deleted", what) << deleted << insert << int(HandlerData::SaveResult::DepartmentGone);
            QTest::addRow("%s, department renamed", what) << renamed << insert << int(HandlerData::SaveResult::Saved);
            // The picker lists ended positions too: only a deleted one is refused.
            QTest::addRow("%s, position deleted", what) << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P3'" << insert
                                                        << int(HandlerData::SaveResult::PositionGone);
            QTest::addRow("%s, position ended", what) << "UPDATE 岗位信息new SET 终止日期 = '2026-02-01' WHERE 岗位代号 = 'P3'" << insert
                                                      << int(HandlerData::SaveResult::Saved);
        }
    }
    void pickedDepartmentGone() {
        QFETCH(QString, other);
        QFETCH(bool, insert);
        QFETCH(int, outcome);
        TestDb db;
        Fixture(db);
        const HandlerData::Handler read = HandlerData::LoadHandlers(true).value(0);
        OtherAdmin(db).Exec(other);
        qint64 id = 0;
        const HandlerData::SaveResult got = insert ? HandlerData::InsertHandler("D1", "P3", true, false, id)
                                                   : HandlerData::UpdateHandler(read, "D1", "P3", read.draft, read.view);
        QCOMPARE(int(got), outcome);
        const bool saved = got == HandlerData::SaveResult::Saved;
        QCOMPARE(db.Count("合同事务处理人"), insert && saved ? 2 : 1);
        QCOMPARE(db.Count("合同事务处理人", "部门 = 'D1'"), saved ? 1 : 0);
        QCOMPARE(id != 0, insert && saved);
        QCOMPARE(Stored(db).left(5), QString(insert || !saved ? "D2|P1" : "D1|P3"));
    }

    // One handler read back as stored, as the list shows it; nothing for one gone.
    void oneHandlerAsStored() {
        TestDb db;
        Fixture(db);
        const qint64 id = HandlerData::LoadHandlers(true).value(0).id;
        OtherAdmin(db).Exec("UPDATE 合同事务处理人 SET 岗位 = 'P2', 查看 = 1, 终止日期 = '2026-02-01'");
        const std::optional<HandlerData::Handler> h = HandlerData::LoadHandler(id);
        QVERIFY(h);
        QCOMPARE(QStringList({h->dept, h->deptName, h->post, h->postName, h->holderNo}), (QStringList{"D2", "财务", "P2", "出纳", ""}));
        QVERIFY(h->draft && h->view && h->ended && !h->holderKnown);
        OtherAdmin(db).Exec("DELETE FROM 合同事务处理人");
        QVERIFY(!HandlerData::LoadHandler(id));
    }

    // Ending a handler shown active and restoring one shown ended, whatever another did
    // between the window's read and the user's click.
    void endAndRestoreOverTheStateShown_data() {
        QTest::addColumn<QString>("before");  // its end date when the window read it
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("end");        // the user ends it (else restores it)
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("ended");
        const QString endedByOther = "UPDATE 合同事务处理人 SET 终止日期 = '2026-02-01'";
        QTest::newRow("ended") << "" << "" << true << int(Sql::Update::Saved) << "2026-03-09";
        QTest::newRow("another ended it first: its date kept") << "" << endedByOther << true << int(Sql::Update::ChangedMeanwhile)
                                                               << "2026-02-01";
        QTest::newRow("restored") << "2026-02-01" << "" << false << int(Sql::Update::Saved) << "-";
        QTest::newRow("another restored it first") << "2026-02-01" << "UPDATE 合同事务处理人 SET 终止日期 = NULL" << false
                                                   << int(Sql::Update::ChangedMeanwhile) << "-";
        QTest::newRow("the handler another deleted") << "" << "DELETE FROM 合同事务处理人" << true << int(Sql::Update::Gone) << "";
        // The row shows the handler's department, position and rights: another's change
        // of one refuses the end or restore, nothing written.
        QTest::newRow("moved to another position by another: end refused")
            << "" << "UPDATE 合同事务处理人 SET 岗位 = 'P2'" << true << int(Sql::Update::ChangedMeanwhile) << "-";
        QTest::newRow("its view right granted by another: end refused")
            << "" << "UPDATE 合同事务处理人 SET 查看 = 1" << true << int(Sql::Update::ChangedMeanwhile) << "-";
        QTest::newRow("moved to another department by another: restore refused")
            << "2026-02-01" << "UPDATE 合同事务处理人 SET 部门 = 'D1', 岗位 = 'P3'" << false << int(Sql::Update::ChangedMeanwhile)
            << "2026-02-01";
    }
    void endAndRestoreOverTheStateShown() {
        QFETCH(QString, before);
        QFETCH(QString, other);
        QFETCH(bool, end);
        QFETCH(int, outcome);
        QFETCH(QString, ended);
        TestDb db;
        Fixture(db);
        if (!before.isEmpty()) db.Exec("UPDATE 合同事务处理人 SET 终止日期 = ?", {before});
        const HandlerData::Handler read = HandlerData::LoadHandlers(true).value(0);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const Sql::Update got = end ? HandlerData::EndHandler(read, QDate(2026, 3, 9)) : HandlerData::RestoreHandler(read);
        QCOMPARE(int(got), outcome);
        QCOMPARE(Stored(db).section('|', 4), ended);
    }
};

QTEST_MAIN(TstHandlerData)
#include "tst_handlerdata.moc"
