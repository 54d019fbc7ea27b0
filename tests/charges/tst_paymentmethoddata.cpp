// Payment methods without widgets: what an insert, an update and a delete write, by ID.
#include "TestSupport.h"

#include "charges/PaymentMethodData.h"

using namespace PaymentMethodData;

namespace {
Fee WithFee(double rate, const QString& subject) { return Fee{true, rate, subject}; }

QSqlRecord Stored(const TestDb& db, qint64 id) { return db.Rows("SELECT * FROM 收款方式列表 WHERE ID = ?", {id}).value(0); }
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
        const qint64 pos = AddPaymentMethod("POS机", WithFee(0.006, "660302"), "x");
        const qint64 cash = AddPaymentMethod("现金", Fee{}, "");
        QCOMPARE(UpdatePaymentMethod(pos, Fee{true, 0.0}, ""), SaveResult::Saved);
        QCOMPARE(UpdatePaymentMethod(pos, Fee{}, ""), SaveResult::Saved);
        QSqlRecord r = Stored(db, pos);
        QCOMPARE(r.value("收款方式").toString(), QStringLiteral("POS机"));
        QCOMPARE(r.value("手续费").toInt(), 0);
        QVERIFY(r.isNull("费率") && r.isNull("对应科目"));
        QVERIFY(!r.isNull("备注"));  // an update stores an empty remark as empty text
        QCOMPARE(r.value("备注").toString(), QString());

        QCOMPARE(UpdatePaymentMethod(cash, WithFee(0.5, "6603"), "it's"), SaveResult::Saved);
        r = Stored(db, cash);
        QCOMPARE(r.value("费率").toDouble(), 0.5);
        QCOMPARE(r.value("备注").toString(), QStringLiteral("it's"));
        QCOMPARE(UpdatePaymentMethod(cash + 100, Fee{}, ""), SaveResult::NotFound);
        QCOMPARE(db.Count("收款方式列表"), 2);
    }

    void deleteRemovesOnlyItsRow() {
        TestDb db;
        const qint64 a = AddPaymentMethod("现金", Fee{}, "");
        const qint64 b = AddPaymentMethod("支票", Fee{}, "");
        QVERIFY(DeletePaymentMethod(a));
        QVERIFY(!DeletePaymentMethod(a));
        QCOMPARE(db.Count("收款方式列表"), 1);
        QCOMPARE(Stored(db, b).value("收款方式").toString(), QStringLiteral("支票"));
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
