// Payment methods without widgets: what an insert, an update and a delete write, by ID;
// an update over another administrator's change, and a name checked against what is
// stored.
#include "OtherAdmin.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "charges/PaymentMethodData.h"

using namespace PaymentMethodData;

namespace {
Fee WithFee(double rate, const QString& subject) { return Fee{true, rate, subject}; }

QSqlRecord Stored(const TestDb& db, qint64 id) { return db.Rows("SELECT * FROM 收款方式列表 WHERE ID = ?", {id}).value(0); }

// The payment method id as the list reads it.
PaymentMethod Listed(qint64 id) {
    for (const PaymentMethod& m : LoadPaymentMethods())
        if (m.id == id) return m;
    return PaymentMethod{id};
}
// The fee subjects 660302 and 6603, in use.
void Subjects(const TestDb& db) {
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('660302', '手续费')");
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6603', '财务费用')");
}
// The fee of a payment method as read, to be saved unchanged.
Fee FeeOf(const PaymentMethod& m) { return Fee{m.fee, m.rate.value_or(0.0), m.subject}; }
}

class TestPaymentMethodData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void addWritesAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fee");
        QTest::addColumn<QString>("remark");
        QTest::newRow("with a fee") << "POS机" << true << "按月扣收";
        QTest::newRow("no fee, empty remark: null") << "现金" << false << "";
        QTest::newRow("quotes and a leading blank") << " O'Neil's 卡" << false << "it's";
    }
    void addWritesAsTyped() {
        QFETCH(QString, name);
        QFETCH(bool, fee);
        QFETCH(QString, remark);
        TestDb db;
        Subjects(db);
        const qint64 id = AddPaymentMethod(name, fee ? WithFee(0.006, "660302") : Fee{}, remark);
        const QSqlRecord r = Stored(db, id);
        QCOMPARE(r.value("收款方式").toString(), name);
        QCOMPARE(r.value("手续费").toInt(), fee ? 1 : 0);
        QCOMPARE(r.isNull("费率"), !fee);
        QCOMPARE(r.isNull("对应科目"), !fee);
        if (fee) {
            QCOMPARE(r.value("费率").toDouble(), 0.006);
            QCOMPARE(r.value("对应科目").toString(), QStringLiteral("660302"));
        }
        QCOMPARE(r.isNull("备注"), remark.isEmpty());
        QCOMPARE(r.value("备注").toString(), remark);
    }

    void updateWritesTheFeeAndRemarkOfOneRow() {
        TestDb db;
        Subjects(db);
        const qint64 pos = AddPaymentMethod("POS机", WithFee(0.006, "660302"), "x");
        const qint64 cash = AddPaymentMethod("现金", Fee{}, "");
        QCOMPARE(UpdatePaymentMethod(Listed(pos), Fee{true, 0.0}, ""), SaveResult::Saved);
        QCOMPARE(UpdatePaymentMethod(Listed(pos), Fee{}, ""), SaveResult::Saved);
        QSqlRecord r = Stored(db, pos);
        QCOMPARE(r.value("收款方式").toString(), QStringLiteral("POS机"));
        QCOMPARE(r.value("手续费").toInt(), 0);
        QVERIFY(r.isNull("费率") && r.isNull("对应科目"));
        QVERIFY(!r.isNull("备注"));  // an update stores an empty remark as empty text
        QCOMPARE(r.value("备注").toString(), QString());

        QCOMPARE(UpdatePaymentMethod(Listed(cash), WithFee(0.5, "6603"), "it's"), SaveResult::Saved);
        r = Stored(db, cash);
        QCOMPARE(r.value("费率").toDouble(), 0.5);
        QCOMPARE(r.value("备注").toString(), QStringLiteral("it's"));
        QCOMPARE(UpdatePaymentMethod(Listed(cash + 100), Fee{}, "x"), SaveResult::NotFound);
        QCOMPARE(db.Count("收款方式列表"), 2);
    }

    // POS机 (fee 0.006 to 660302, remark 按月 stored with CR LF) as the list read it;
    // another administrator changes it, then the user's change is saved.
    void anEditOverAnothersChange_data() {
        QTest::addColumn<QString>("other");  // the other's assignment to POS机, "delete" for a delete
        QTest::addColumn<QString>("typed");  // the user's change: "remark", "rate" or "no fee"
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // 手续费|费率|对应科目|备注 after, <null> for Null
        QTest::addColumn<bool>("odbc");       // the console's connection through ODBC, as to SQL Server
        QTest::newRow("the rate changed by the other, the remark typed: the other's rate stays")
            << "费率 = 0.008" << "remark" << int(SaveResult::Saved) << "1|0.008|660302|次日到账" << false;
        QTest::newRow("the rate changed by both: nothing written")
            << "费率 = 0.008" << "rate" << int(SaveResult::ChangedMeanwhile) << "1|0.008|660302|按月\r\n扣收" << false;
        QTest::newRow("the subject changed by the other, the fee taken off by the user: nothing written")
            << "对应科目 = '6603'" << "no fee" << int(SaveResult::ChangedMeanwhile) << "1|0.006|6603|按月\r\n扣收" << false;
        QTest::newRow("the remark changed by the other, the rate typed: the other's remark stays")
            << "备注 = '改'" << "rate" << int(SaveResult::Saved) << "1|0.007|660302|改" << false;
        QTest::newRow("nothing changed by the other, the rate typed: the remark keeps its CR LF")
            << "收款方式 = 'POS机'" << "rate" << int(SaveResult::Saved) << "1|0.007|660302|按月\r\n扣收" << false;
        QTest::newRow("deleted meanwhile: nothing written") << "delete" << "remark" << int(SaveResult::NotFound) << "" << false;
        QTest::newRow("through ODBC: the rate changed by the other, the remark typed: the other's rate stays")
            << "费率 = 0.008" << "remark" << int(SaveResult::Saved) << "1|0.008|660302|次日到账" << true;
        QTest::newRow("through ODBC: the fee taken off: Null rate and subject")
            << "收款方式 = 'POS机'" << "no fee" << int(SaveResult::Saved) << "0|<null>|<null>|按月\r\n扣收" << true;
        QTest::newRow("through ODBC: the rate changed by both: nothing written")
            << "费率 = 0.008" << "rate" << int(SaveResult::ChangedMeanwhile) << "1|0.008|660302|按月\r\n扣收" << true;
    }
    void anEditOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, stored);
        QFETCH(bool, odbc);
        TestDb db;
        db.Exec("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('POS机', 1, 0.006, '660302', ?)",
                {QStringLiteral("按月\r\n扣收")});
        const qint64 pos = db.Value("SELECT ID FROM 收款方式列表").toLongLong();
        if (odbc) ConnectThroughOdbc(db);
        const PaymentMethod read = Listed(pos);
        if (other == QStringLiteral("delete")) OtherAdmin(db).Exec("DELETE FROM 收款方式列表 WHERE ID = ?", {pos});
        else OtherAdmin(db).Exec("UPDATE 收款方式列表 SET " + other + " WHERE ID = ?", {pos});
        Fee fee = FeeOf(read);
        // The remark as its box gives it back: with LF.
        QString remark = read.remark.value_or(QString()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (typed == QStringLiteral("remark")) remark = QStringLiteral("次日到账");
        if (typed == QStringLiteral("rate")) fee.rate = 0.007;
        if (typed == QStringLiteral("no fee")) fee = Fee{};
        QCOMPARE(int(UpdatePaymentMethod(read, fee, remark)), result);
        const QSqlRecord r = db.Rows("SELECT 手续费, 费率, 对应科目, 备注 FROM 收款方式列表 WHERE ID = ?", {pos}).value(0);
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
        QCOMPARE(cells.join('|'), stored);
    }

    // A fee's subject written (a new payment method's, or one the user picked anew) must
    // be stored (an ended one too: the tree offers it): one another deleted refuses the
    // save, nothing written. A subject left as read is not asked about.
    void aFeeSubjectWrittenIsInUse_data() {
        QTest::addColumn<QString>("other");  // another's statement before the save
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("saved");
        QTest::newRow("in use") << QString() << "6603" << true;
        QTest::newRow("ended by another: the tree offers ended subjects") << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '6603'" << "6603" << true;
        QTest::newRow("deleted by another") << "DELETE FROM 财务科目 WHERE 科目代号 = '6603'" << "6603" << false;
        QTest::newRow("the one read, ended by another: kept") << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '660302'"
                                                              << "660302" << true;
    }
    void aFeeSubjectWrittenIsInUse() {
        QFETCH(QString, other);
        QFETCH(QString, subject);
        QFETCH(bool, saved);
        TestDb db;
        Subjects(db);
        const qint64 pos = AddPaymentMethod("POS机", WithFee(0.006, "660302"), "x");
        const PaymentMethod read = Listed(pos);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(UpdatePaymentMethod(read, WithFee(0.006, subject), "x"), saved ? SaveResult::Saved : SaveResult::SubjectGone);
        QCOMPARE(Stored(db, pos).value("对应科目").toString(), saved ? subject : QStringLiteral("660302"));
        const qint64 added = AddPaymentMethod("刷卡", WithFee(0.006, subject), "");
        // A new payment method always writes its subject: a subject deleted is refused.
        QCOMPARE(added == kSubjectGone, other.startsWith(QStringLiteral("DELETE")));
        QCOMPARE(db.Count("收款方式列表", "收款方式 = '刷卡'"), added > 0 ? 1 : 0);
    }

    // A new name is checked against the names stored when it is added, exactly: one
    // another administrator added after the window read its list is refused, nothing
    // written; the same name with a trailing blank or another case is another name.
    void aNewNameIsCheckedAgainstWhatIsStored() {
        TestDb db;
        AddPaymentMethod("现金", Fee{}, "");
        OtherAdmin(db).Exec("INSERT INTO 收款方式列表 (收款方式, 手续费) VALUES ('Alipay', 0)");
        QCOMPARE(AddPaymentMethod("Alipay", WithFee(0.006, "660302"), "x"), 0);
        QCOMPARE(db.Count("收款方式列表", "收款方式 = 'Alipay'"), 1);
        QCOMPARE(db.Count("收款方式列表", "收款方式 = 'Alipay' AND 手续费 = 0"), 1);
        QVERIFY(AddPaymentMethod("Alipay ", Fee{}, "") > 0);
        QVERIFY(AddPaymentMethod("alipay", Fee{}, "") > 0);
        QCOMPARE(db.Count("收款方式列表"), 4);
    }

    void deleteRemovesOnlyItsRow() {
        TestDb db;
        const qint64 a = AddPaymentMethod("现金", Fee{}, "");
        const qint64 b = AddPaymentMethod("支票", Fee{}, "");
        const PaymentMethod read = Listed(a);
        QCOMPARE(DeletePaymentMethod(read), Sql::Update::Saved);
        QCOMPARE(DeletePaymentMethod(read), Sql::Update::Gone);
        QCOMPARE(db.Count("收款方式列表"), 1);
        QCOMPARE(Stored(db, b).value("收款方式").toString(), QStringLiteral("支票"));
    }

    // POS机 as the window read it (its remark stored with CR LF); another administrator
    // changes it, then the user deletes it: only the payment method as read goes.
    void deleteActsOnThePaymentMethodAsRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<int>("result");
        const int saved = int(Sql::Update::Saved), meanwhile = int(Sql::Update::ChangedMeanwhile);
        for (const bool odbc : {false, true}) {
            const QByteArray through = odbc ? " through ODBC" : "";
            QTest::newRow((QByteArray("as read") + through).constData()) << "" << odbc << saved;
            QTest::newRow((QByteArray("renamed 刷卡机 with the rate 0.8") + through).constData())
                << "UPDATE 收款方式列表 SET 收款方式 = '刷卡机', 费率 = 0.8" << odbc << meanwhile;
            QTest::newRow((QByteArray("its rate changed") + through).constData()) << "UPDATE 收款方式列表 SET 费率 = 0.008" << odbc << meanwhile;
        }
        QTest::newRow("its subject changed") << "UPDATE 收款方式列表 SET 对应科目 = '6603'" << false << meanwhile;
        QTest::newRow("its fee taken off") << "UPDATE 收款方式列表 SET 手续费 = 0, 费率 = NULL, 对应科目 = NULL" << false << meanwhile;
        QTest::newRow("its remark changed") << "UPDATE 收款方式列表 SET 备注 = '改'" << false << meanwhile;
        QTest::newRow("its remark stored again with LF: the same remark") << "UPDATE 收款方式列表 SET 备注 = '按月' || char(10) || '扣收'"
                                                                         << false << saved;
        QTest::newRow("deleted") << "DELETE FROM 收款方式列表" << false << int(Sql::Update::Gone);
        QTest::newRow("deleted, stored anew under its name")
            << "DELETE FROM 收款方式列表; INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目) VALUES ('POS机', 1, 0.006, '660302')"
            << false << int(Sql::Update::Gone);
    }
    void deleteActsOnThePaymentMethodAsRead() {
        QFETCH(QString, other);
        QFETCH(bool, odbc);
        QFETCH(int, result);
        TestDb db;
        db.Exec("INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('POS机', 1, 0.006, '660302', ?)",
                {QStringLiteral("按月\r\n扣收")});
        const qint64 pos = db.Value("SELECT ID FROM 收款方式列表").toLongLong();
        if (odbc) ConnectThroughOdbc(db);
        const PaymentMethod read = Listed(pos);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        const int before = db.Count("收款方式列表");
        QCOMPARE(int(DeletePaymentMethod(read)), result);
        QCOMPARE(db.Count("收款方式列表"), before - (result == int(Sql::Update::Saved) ? 1 : 0));
    }

    void readsNullsAsNoFee() {
        TestDb db;
        db.Exec("INSERT INTO 收款方式列表 (收款方式) VALUES (NULL)");
        const QList<PaymentMethod> list = LoadPaymentMethods();
        QCOMPARE(list.size(), 1);
        QVERIFY(list[0].name.isEmpty() && !list[0].fee && !list[0].rate && !list[0].remark && list[0].subject.isEmpty());
    }
};

QTEST_MAIN(TestPaymentMethodData)
#include "tst_paymentmethoddata.moc"
