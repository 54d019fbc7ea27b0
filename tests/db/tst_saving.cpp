// A record saved while another administrator changes the same row: only the fields the
// user changed are written, a field both changed refuses the save with nothing written,
// a row gone is said as gone, and a change that comes between the read and the write is
// caught by the update itself. Each case runs on the embedded database and through ODBC,
// where the console sends the statements it sends to SQL Server.
#include "OtherAdmin.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "db/Connection.h"
#include "db/Saving.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <dlfcn.h>

namespace {
// Through ODBC the console's statements are seen as the driver manager receives them:
// the text each handle was prepared with, and a write of another administrator made just
// before a statement that begins with a chosen text runs.
QHash<SQLHSTMT, QString>& Prepared() {
    static auto* texts = new QHash<SQLHSTMT, QString>;
    return *texts;
}
struct Between {
    QString before;
    std::function<void()> write;
} between;

template <class Call> Call DriverManagers(const char* name) {
    Call call = reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
    if (!call) qFatal("no %s in the ODBC driver manager", name);
    return call;
}
}

extern "C" SQLRETURN SQL_API SQLPrepareW(SQLHSTMT h, SQLWCHAR* text, SQLINTEGER length) {
    static const auto next = DriverManagers<decltype(&SQLPrepareW)>("SQLPrepareW");
    const qsizetype n = length == SQL_NTS ? -1 : qsizetype(length);
    Prepared()[h] = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), n);
    return next(h, text, length);
}
extern "C" SQLRETURN SQL_API SQLPrepare(SQLHSTMT h, SQLCHAR* text, SQLINTEGER length) {
    static const auto next = DriverManagers<decltype(&SQLPrepare)>("SQLPrepare");
    Prepared()[h] = QString::fromUtf8(reinterpret_cast<const char*>(text), length == SQL_NTS ? -1 : qsizetype(length));
    return next(h, text, length);
}
extern "C" SQLRETURN SQL_API SQLExecute(SQLHSTMT h) {
    static const auto next = DriverManagers<decltype(&SQLExecute)>("SQLExecute");
    if (between.write && Prepared().value(h).startsWith(between.before)) {
        const auto write = std::exchange(between.write, nullptr);
        write();
    }
    return next(h);
}

namespace {
enum class Through { Embedded, Odbc };

// One office as a window read it, its address and dates and amount.
struct Office {
    QString name = QStringLiteral("南山");
    QString tel = QStringLiteral("0755-1");
    QString remark = QStringLiteral("一行\r\n二行");
    QDate start = QDate(2020, 1, 1);
    QDate end;  // none: the office is live
    double base = 0.5;
};

void StoreOffice(const TestDb& db, const Office& o = {}) {
    db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, GYD_tel, 管理处基本情况, 开始日期, 终止日期, 结帐差额基数, czydh)"
            " VALUES ('01', ?, ?, ?, '2020-01-01', NULL, ?, 'A')",
            {o.name, o.tel, o.remark, o.base});
}

// The office's fields as the window read them (`read`) and holds them now (`now`).
QList<Sql::Field> Fields(const Office& read, const Office& now) {
    return {
        {"GYD_Name", Sql::As::Trimmed, read.name, now.name},
        {"GYD_tel", Sql::As::Trimmed, read.tel, now.tel},
        {"管理处基本情况", Sql::As::Lines, read.remark, now.remark},
        {"开始日期", Sql::As::Date, read.start, now.start},
        {"终止日期", Sql::As::Date, read.end, now.end},
        {"结帐差额基数", Sql::As::Number, read.base, now.base},
    };
}

Sql::Update Save(const Office& read, const Office& now) {
    return Sql::UpdateChanged("设置管理处", "GYD_DH = ?", {"01"}, Fields(read, now), {{"czydh", "B"}});
}

QString Stored(const TestDb& db, const QString& column) {
    return Sql::Text(db.Value("SELECT " + column + " FROM 设置管理处 WHERE GYD_DH = '01'"));
}
}

Q_DECLARE_METATYPE(Through)

class TestSaving : public QObject {
    Q_OBJECT
private:
    void Connect(const TestDb& db, Through through) {
        if (through == Through::Odbc) ConnectThroughOdbc(db);
    }
    void BothConnections() {
        QTest::addColumn<Through>("through");
        QTest::newRow("embedded") << Through::Embedded;
        QTest::newRow("ODBC") << Through::Odbc;
    }

private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void cleanup() { between = {}; }

    // Another terminated the office (its end date) and changed its phone while the window
    // showed it live; the user changed only its name: the name is written, the office
    // stays terminated and keeps the other's phone.
    void aFieldNotTouchedKeepsWhatAnotherStored_data() { BothConnections(); }
    void aFieldNotTouchedKeepsWhatAnotherStored() {
        QFETCH(Through, through);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        OtherAdmin(db).Exec("UPDATE 设置管理处 SET 终止日期 = '2026-06-30', GYD_tel = '0755-9' WHERE GYD_DH = '01'");
        const Office read;
        Office now = read;
        now.name = QStringLiteral("南山管理处");
        QCOMPARE(Save(read, now), Sql::Update::Saved);
        QCOMPARE(Stored(db, "GYD_Name"), QStringLiteral("南山管理处"));
        QVERIFY(Stored(db, "终止日期").startsWith("2026-06-30"));
        QCOMPARE(Stored(db, "GYD_tel"), QStringLiteral("0755-9"));
        QCOMPARE(Stored(db, "czydh"), QStringLiteral("B"));
    }

    // A field both changed: nothing at all is written, the other field typed included.
    void aFieldBothChangedRefusesTheSave_data() { BothConnections(); }
    void aFieldBothChangedRefusesTheSave() {
        QFETCH(Through, through);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        OtherAdmin(db).Exec("UPDATE 设置管理处 SET GYD_tel = '0755-9' WHERE GYD_DH = '01'");
        const Office read;
        Office now = read;
        now.tel = QStringLiteral("0755-2");
        now.name = QStringLiteral("南山管理处");
        QCOMPARE(Save(read, now), Sql::Update::ChangedMeanwhile);
        QCOMPARE(Stored(db, "GYD_tel"), QStringLiteral("0755-9"));
        QCOMPARE(Stored(db, "GYD_Name"), QStringLiteral("南山"));
        QCOMPARE(Stored(db, "czydh"), QStringLiteral("A"));
    }

    // What a field holds and what the window read and holds: when the save goes through.
    void whatIsComparedAndWritten_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("otherSets");  // the other's change, an SQL assignment
        QTest::addColumn<int>("field");          // the field the user changes, -1 none
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");     // what the column holds after
        for (Through t : {Through::Embedded, Through::Odbc}) {
            const char* on = t == Through::Embedded ? "embedded" : "ODBC";
            const auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QString(what) + ", " + on)); };
            row("nothing typed: nothing written, a CR LF kept")
                << t << QString() << -1 << QVariant() << int(Sql::Update::Unchanged) << "管理处基本情况" << "一行\r\n二行";
            row("the remark shown with LF and not changed")
                << t << QString() << 2 << QVariant("一行\n二行") << int(Sql::Update::Unchanged) << "czydh" << "A";
            row("a changed remark is stored with CR LF")
                << t << QString() << 2 << QVariant("一行\n三行") << int(Sql::Update::Saved) << "管理处基本情况" << "一行\r\n三行";
            row("both made the same change") << t << "GYD_tel = '0755-2'" << 1 << QVariant("0755-2")
                                             << int(Sql::Update::Saved) << "GYD_tel" << "0755-2";
            row("a date typed over a date another changed") << t << "开始日期 = '2021-01-01'" << 3
                                                            << QVariant(QDate(2022, 1, 1)) << int(Sql::Update::ChangedMeanwhile)
                                                            << "开始日期" << "2021-01-01";
            row("a date typed where another changed nothing")
                << t << QString() << 3 << QVariant(QDate(2022, 1, 1)) << int(Sql::Update::Saved) << "开始日期" << "2022-01-01";
            row("an end date typed where none was")
                << t << QString() << 4 << QVariant(QDate(2026, 12, 31)) << int(Sql::Update::Saved) << "终止日期" << "2026-12-31";
            row("an amount typed over one another changed")
                << t << "结帐差额基数 = 0.75" << 5 << QVariant(0.25) << int(Sql::Update::ChangedMeanwhile) << "结帐差额基数" << "0.75";
            row("an amount read as 0.5 and stored as 0.50")
                << t << QString() << 5 << QVariant(0.25) << int(Sql::Update::Saved) << "结帐差额基数" << "0.25";
            row("a name read trimmed, stored with a blank, typed anew")
                << t << "GYD_Name = '南山 '" << 0 << QVariant("北山") << int(Sql::Update::Saved) << "GYD_Name" << "北山";
        }
    }
    void whatIsComparedAndWritten() {
        QFETCH(Through, through);
        QFETCH(QString, otherSets);
        QFETCH(int, field);
        QFETCH(QVariant, typed);
        QFETCH(int, outcome);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        if (!otherSets.isEmpty()) OtherAdmin(db).Exec("UPDATE 设置管理处 SET " + otherSets + " WHERE GYD_DH = '01'");
        const Office read;
        QList<Sql::Field> fields = Fields(read, read);
        if (field >= 0) fields[field].now = typed;
        QCOMPARE(int(Sql::UpdateChanged("设置管理处", "GYD_DH = ?", {"01"}, fields, {{"czydh", "B"}})), outcome);
        QVERIFY2(Stored(db, column).startsWith(stored), qPrintable(Stored(db, column)));
    }

    // The office was deleted meanwhile: gone, whether the user changed anything or not.
    void aRecordGoneIsSaidAsGone_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<bool>("typed");
        for (bool typed : {false, true}) {
            QTest::newRow(typed ? "typed, embedded" : "nothing typed, embedded") << Through::Embedded << typed;
            QTest::newRow(typed ? "typed, ODBC" : "nothing typed, ODBC") << Through::Odbc << typed;
        }
    }
    void aRecordGoneIsSaidAsGone() {
        QFETCH(Through, through);
        QFETCH(bool, typed);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH = '01'");
        const Office read;
        Office now = read;
        if (typed) now.name = QStringLiteral("北山");
        QCOMPARE(Save(read, now), Sql::Update::Gone);
        QCOMPARE(db.Count("设置管理处"), 0);
    }

    // The other's write comes between the console's read of the row and its update: the
    // update's own condition finds the field changed and writes nothing; the row deleted
    // there is gone.
    void aChangeBetweenTheReadAndTheWriteIsCaught_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        for (Through t : {Through::Embedded, Through::Odbc}) {
            const QString on = t == Through::Embedded ? ", embedded" : ", ODBC";
            QTest::newRow(qPrintable("phone changed" + on))
                << t << "UPDATE 设置管理处 SET GYD_tel = '0755-9'" << int(Sql::Update::ChangedMeanwhile);
            QTest::newRow(qPrintable("office deleted" + on)) << t << "DELETE FROM 设置管理处" << int(Sql::Update::Gone);
        }
    }
    void aChangeBetweenTheReadAndTheWriteIsCaught() {
        QFETCH(Through, through);
        QFETCH(QString, other);
        QFETCH(int, outcome);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        OtherAdmin admin(db);
        std::unique_ptr<Meanwhile> meanwhile;
        if (through == Through::Embedded) meanwhile = admin.When("UPDATE 设置管理处", other);
        else between = {"UPDATE 设置管理处", [&] { admin.Exec(other); }};
        const Office read;
        Office now = read;
        now.tel = QStringLiteral("0755-2");
        QCOMPARE(int(Save(read, now)), outcome);
        if (meanwhile) QVERIFY(meanwhile->Committed());
        else QVERIFY(!between.write);
        if (outcome == int(Sql::Update::ChangedMeanwhile)) QCOMPARE(Stored(db, "GYD_tel"), QStringLiteral("0755-9"));
    }

    // Within a save's transaction that fails later, the update is undone with the rest;
    // a failure inside a joined transaction leaves the outer one unable to commit.
    void aJoinedTransactionFailsWithItsOuterOne() {
        TestDb db;
        StoreOffice(db);
        const Office read;
        Office now = read;
        now.name = QStringLiteral("北山");
        {
            Sql::Transaction tx;
            QCOMPARE(Save(read, now), Sql::Update::Saved);
            try {
                Sql::Transaction inner;
                Sql::Execute("INSERT INTO 设置管理处 (GYD_DH) VALUES (NULL)");
                inner.Commit();
                QFAIL("the insert must fail");
            } catch (const DbError&) {
            }
            QVERIFY_THROWS_EXCEPTION(DbError, tx.Commit());
        }
        QCOMPARE(Stored(db, "GYD_Name"), QStringLiteral("南山"));
        // The connection takes a transaction again afterwards.
        Sql::Transaction tx;
        QCOMPARE(Save(read, now), Sql::Update::Saved);
        tx.Commit();
        QCOMPARE(Stored(db, "GYD_Name"), QStringLiteral("北山"));
    }

    // The children a user added and removed, whatever another did to the others.
    void differenceOfALists() {
        const auto d = Sql::DifferenceOf<QString>({"PR1", "PR2", "PR3"}, {"PR3", "PR4", "PR1", "PR4"});
        QCOMPARE(d.added, QList<QString>{"PR4"});
        QCOMPARE(d.removed, QList<QString>{"PR2"});
        QVERIFY(Sql::DifferenceOf<QString>({"a", "b"}, {"b", "a"}).IsEmpty());
    }
};

QTEST_MAIN(TestSaving)
#include "tst_saving.moc"
