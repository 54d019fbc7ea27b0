// Attachment sample files of a document kind written without widgets while another
// administrator changes the same kind or file: a file is stored only under a kind still
// stored, and a replacement goes only over the file as the list read it.
#include "OtherAdmin.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "common/Session.h"
#include "documents/AttachmentData.h"

using namespace AttachmentData;

namespace {
// Kind K1 (row ID 1) with the file 样本 (doc, bytes 01), stored by 8000 on 2026-01-05.
void Fixture(const TestDb& db) {
    db.Script("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K1', '发文', '01', '多级');\n"
              "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容, CzyDH, Updatedate) "
              "VALUES (1, 'K1', '样本', 'doc', X'01', '8000', '2026-01-05 10:00:00');\n");
}

QString Stored(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 模板标题, 模板文件类型, 模板内容, CzyDH FROM XZ文件附件模板 ORDER BY ID"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), QString::fromLatin1(r.value(2).toByteArray().toHex()),
                           r.value(3).toString()}
                   .join('|');
    return out.join(", ");
}
}

class TstAttachmentData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // Another deleted the kind, or gave its row another code, while the panel showed it:
    // no file is stored for it.
    void aFileUnderAKindAnotherRemovedIsNotStored_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("stored");
        QTest::newRow("kind as read") << "" << true;
        QTest::newRow("kind deleted") << "DELETE FROM XZ文件名称" << false;
        QTest::newRow("kind recoded") << "UPDATE XZ文件名称 SET 文件编号 = 'K9'" << false;
        QTest::newRow("kind withdrawn") << "UPDATE XZ文件名称 SET 撤消日期 = '2026-01-05'" << false;
    }
    void aFileUnderAKindAnotherRemovedIsNotStored() {
        QFETCH(QString, other);
        QFETCH(bool, stored);
        TestDb db;
        Fixture(db);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const Added added = AddAttachment(1, "K1", " 范文 ", "txt", QByteArray("\x02", 1));
        QCOMPARE(added.kindGone, !stored);
        QCOMPARE(db.Count("XZ文件附件模板"), stored ? 2 : 1);
        if (stored) QCOMPARE(db.Value("SELECT 模板标题 FROM XZ文件附件模板 WHERE ID = ?", {added.id}).toString(), QStringLiteral("范文"));
    }

    // The panel read 样本; another changes it; the user replaces it by a file of bytes 03,
    // renamed 样本二.
    void aReplacementGoesOverTheFileAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing changed meanwhile") << "" << int(Sql::Update::Saved) << "样本二|doc|03|8001";
        QTest::newRow("another renamed it: refused")
            << "UPDATE XZ文件附件模板 SET 模板标题 = '他的', Updatedate = '2026-02-01 09:00:00'" << int(Sql::Update::ChangedMeanwhile)
            << "他的|doc|01|8000";
        QTest::newRow("another replaced its bytes: refused")
            << "UPDATE XZ文件附件模板 SET 模板内容 = X'09', CzyDH = '8009', Updatedate = '2026-02-01 09:00:00'"
            << int(Sql::Update::ChangedMeanwhile) << "样本|doc|09|8009";
        QTest::newRow("another deleted it") << "DELETE FROM XZ文件附件模板" << int(Sql::Update::Gone) << "";
    }
    void aReplacementGoesOverTheFileAsRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        CurrentUserNo = QStringLiteral("8001");
        const Attachment read = LoadAttachments("K1").value(0);
        QCOMPARE(read.stamp, QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(ReplaceAttachment(read, "样本二", "doc", QByteArray("\x03", 1))), outcome);
        QCOMPARE(Stored(db), stored);
    }

    // The panel read 样本 (stored at 10:00:00.000); another changes it; the user deletes
    // it: only the file as read goes. A replacement within the same second is another
    // version. On each database.
    void aDeleteGoesOverTheFileAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("files");
        const int saved = int(Sql::Update::Saved), meanwhile = int(Sql::Update::ChangedMeanwhile);
        for (const bool odbc : {false, true}) {
            const QByteArray through = odbc ? " through ODBC" : "";
            QTest::newRow((QByteArray("as read") + through).constData()) << "" << odbc << saved << 0;
            QTest::newRow((QByteArray("replaced within the same second") + through).constData())
                << "UPDATE XZ文件附件模板 SET 模板内容 = X'09', Updatedate = '2026-01-05 10:00:00.200'" << odbc << meanwhile << 1;
        }
        QTest::newRow("renamed") << "UPDATE XZ文件附件模板 SET 模板标题 = '他的'" << false << meanwhile << 1;
        QTest::newRow("its name stored with blanks around it: the same name")
            << "UPDATE XZ文件附件模板 SET 模板标题 = ' 样本 '" << false << saved << 0;
        QTest::newRow("deleted") << "DELETE FROM XZ文件附件模板" << false << int(Sql::Update::Gone) << 0;
        QTest::newRow("deleted, another file stored")
            << "DELETE FROM XZ文件附件模板; INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容, Updatedate)"
               " VALUES (1, 'K1', '样本', 'doc', X'01', '2026-01-05 10:00:00.000')"
            << false << int(Sql::Update::Gone) << 1;
    }
    void aDeleteGoesOverTheFileAsRead() {
        QFETCH(QString, other);
        QFETCH(bool, odbc);
        TestDb db;
        Fixture(db);
        OtherAdmin(db).Exec("UPDATE XZ文件附件模板 SET Updatedate = '2026-01-05 10:00:00.000'");
        if (odbc) ConnectThroughOdbc(db);
        const Attachment read = LoadAttachments("K1").value(0);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QTEST(int(DeleteAttachment(read)), "outcome");
        QTEST(db.Count("XZ文件附件模板"), "files");
    }

    // Another console replaced the file at 10:00:00.200; the user replaces it at .800 from
    // what the list read earlier: another version, refused, the other's bytes kept. Read
    // again, the user's replacement goes over the other's, and the stamp kept for it is
    // the one stored, so that the next replacement follows. On each database.
    void aReplacementWithinTheSameSecondIsAnotherVersion_data() {
        QTest::addColumn<bool>("odbc");
        QTest::newRow("embedded") << false;
        QTest::newRow("ODBC") << true;
    }
    void aReplacementWithinTheSameSecondIsAnotherVersion() {
        QFETCH(bool, odbc);
        TestDb db;
        Fixture(db);
        OtherAdmin(db).Exec("UPDATE XZ文件附件模板 SET Updatedate = '2026-01-05 10:00:00.000'");
        if (odbc) ConnectThroughOdbc(db);
        CurrentUserNo = QStringLiteral("8001");
        const Attachment read = LoadAttachments("K1").value(0);
        OtherAdmin(db).Exec("UPDATE XZ文件附件模板 SET 模板内容 = X'09', CzyDH = '8009', Updatedate = '2026-01-05 10:00:00.200'");
        const QDateTime late(QDate(2026, 1, 5), QTime(10, 0, 0, 800));
        QCOMPARE(ReplaceAttachment(read, "样本", "doc", QByteArray("\x03", 1), late), Sql::Update::ChangedMeanwhile);
        QCOMPARE(Stored(db), QStringLiteral("样本|doc|09|8009"));
        const Attachment again = LoadAttachments("K1").value(0);
        QCOMPARE(again.stamp, QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0, 200)));
        const QDateTime stamp = Sql::StampNow();
        QCOMPARE(ReplaceAttachment(again, "样本", "doc", QByteArray("\x03", 1), stamp), Sql::Update::Saved);
        QCOMPARE(LoadAttachments("K1").value(0).stamp, stamp);
        Attachment kept = again;
        kept.stamp = stamp;
        QCOMPARE(ReplaceAttachment(kept, "样本二", "doc", QByteArray("\x04", 1)), Sql::Update::Saved);
        QCOMPARE(Stored(db), QStringLiteral("样本二|doc|04|8001"));
    }

    // A replacement by an empty file keeps the bytes; the file then reads with its new
    // stamp, so that the next replacement goes over it.
    void anEmptyFileKeepsTheBytesAndTheNextReplacementFollows() {
        TestDb db;
        Fixture(db);
        CurrentUserNo = QStringLiteral("8001");
        const Attachment read = LoadAttachments("K1").value(0);
        const QDateTime stamp(QDate(2026, 3, 9), QTime(8, 30));
        QCOMPARE(ReplaceAttachment(read, "样本二", "doc", QByteArray(), stamp), Sql::Update::Saved);
        QCOMPARE(Stored(db), QStringLiteral("样本二|doc|01|8001"));
        const Attachment again = LoadAttachments("K1").value(0);
        QCOMPARE(again.stamp, stamp);
        QCOMPARE(ReplaceAttachment(again, "样本三", "doc", QByteArray("\x04", 1)), Sql::Update::Saved);
        QCOMPARE(Stored(db), QStringLiteral("样本三|doc|04|8001"));
    }
};

QTEST_MAIN(TstAttachmentData)
#include "tst_attachmentdata.moc"
