// A record saved while another administrator changes the same row: only the fields the
// user changed are written, a field both changed refuses the save with nothing written,
// a row gone is said as gone, and no change can come between the read and the write. Each case runs on the embedded database and through ODBC,
// where the console sends the statements it sends to SQL Server.
#include "OtherAdmin.h"
#include "StoredForms.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "budget/BudgetHelpers.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/OrderOverStored.h"
#include "db/Saving.h"
#include "db/StoredDate.h"
#include "suppliers/SupplierData.h"

#include <QSet>
#include <QThread>
#include <cstring>
#include <thread>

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

// A column's value as another connection reads it straight from the file.
QVariant OtherValue(const TestDb& db, const QString& column) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.path().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    QVariant v;
    const QByteArray sql = ("SELECT [" + column + "] FROM 设置管理处 WHERE GYD_DH = '01'").toUtf8();
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        switch (sqlite3_column_type(s, 0)) {
        case SQLITE_NULL: v = Sql::NullText(); break;
        case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(s, 0)); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(s, 0); break;
        default: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return v;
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

    // The other's write is tried between the console's read of the row and its update: the
    // save holds the row from its read to its commit, so the other's write cannot come
    // between (it waits, and here gives up at once); the save writes what the user typed.
    void aChangeCannotComeBetweenTheReadAndTheWrite_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("other");
        for (Through t : {Through::Embedded, Through::Odbc}) {
            const QString on = t == Through::Embedded ? ", embedded" : ", ODBC";
            QTest::newRow(qPrintable("phone changed" + on)) << t << "UPDATE 设置管理处 SET GYD_tel = '0755-9'";
            QTest::newRow(qPrintable("office deleted" + on)) << t << "DELETE FROM 设置管理处";
        }
    }
    void aChangeCannotComeBetweenTheReadAndTheWrite() {
        QFETCH(Through, through);
        QFETCH(QString, other);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        OtherAdmin admin(db);
        bool tried = false, wrote = false;
        between = {"UPDATE 设置管理处", [&] {
                       tried = true;
                       wrote = admin.TryExec(other, 100);
                   }};
        std::unique_ptr<Meanwhile> meanwhile;
        if (through == Through::Embedded) meanwhile = admin.When("UPDATE 设置管理处", other);
        const Office read;
        Office now = read;
        now.tel = QStringLiteral("0755-2");
        QCOMPARE(Save(read, now), Sql::Update::Saved);
        if (meanwhile) {
            QVERIFY(meanwhile->Ran());
            QVERIFY(!meanwhile->Committed());
        } else {
            QVERIFY(tried);
            QVERIFY(!wrote);
        }
        QCOMPARE(Stored(db, "GYD_tel"), QStringLiteral("0755-2"));
        // Once the save has committed, the other's write goes through.
        QVERIFY(admin.TryExec(other, 2000));
    }

    // A value stored in any of the forms the suite's programs write is compared as the
    // window reads it, and nothing else decides: a field nobody else touched is saved, one
    // another changed refuses the save, the same change made by both is saved.
    void storedFormsAreComparedAsTheWindowReadsThem_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("as");
        QTest::addColumn<QVariant>("stored");  // as another program stored it
        QTest::addColumn<QVariant>("read");    // as the window reads it
        QTest::addColumn<QVariant>("typed");   // as the user typed it
        QTest::addColumn<QVariant>("other");   // another's value, stored meanwhile
        QTest::addColumn<QVariant>("meanwhile");  // what another stored meanwhile: none, `other`, `typed`
        QTest::addColumn<int>("outcome");
        struct Form {
            const char* name;
            const char* column;
            Sql::As as;
            QVariant stored, read, typed, other;
        };
        const QDate day(2023, 1, 1), typedDay(2023, 2, 1);
        const QList<Form> forms = {
            {"ISO date", "开始日期", Sql::As::Date, "2023-01-01", day, typedDay, "2023-03-01"},
            {"slash date", "开始日期", Sql::As::Date, "2023/01/01", day, typedDay, "2023/03/01"},
            {"unpadded date", "开始日期", Sql::As::Date, "2023-1-1", day, typedDay, "2023-3-1"},
            {"date with a time", "开始日期", Sql::As::Date, "2023/01/01 00:00:00", day, typedDay, "2023/03/01 00:00:00"},
            {"a program's Now on a Chinese desktop", "开始日期", Sql::As::Date, "2023/1/1 10:20:30", day, typedDay,
             "2023/3/1 10:20:30"},
            {"unpadded date with a time", "开始日期", Sql::As::Date, "2023-1-1 8:05:00", day, typedDay, "2023-3-1 8:05:00"},
            {"SQL Server's date-time text", "开始日期", Sql::As::Date, "2023-01-01 10:20:30.997", day, typedDay,
             "2023-03-01 00:00:00.000"},
            {"empty date", "终止日期", Sql::As::Date, "", QDate(), typedDay, "2023/3/1 10:20:30"},
            {"date-time with ms", "开始日期", Sql::As::DateTime, "2023-01-01 10:20:30.123",
             QDateTime(day, QTime(10, 20, 30)), QDateTime(typedDay, QTime(8, 0)), "2023-01-01 10:20:31.000"},
            {"unpadded slash date-time", "开始日期", Sql::As::DateTime, "2023/1/1 10:20:30",
             QDateTime(day, QTime(10, 20, 30)), QDateTime(typedDay, QTime(8, 0)), "2023/1/1 10:20:31"},
            {"a stamp at the precision stored", "开始日期", Sql::As::Stamp, "2023-01-01 10:00:00.200",
             QDateTime(day, QTime(10, 0, 0, 200)), QDateTime(day, QTime(10, 0, 0, 800)), "2023-01-01 10:00:00.203"},
            {"null date", "终止日期", Sql::As::Date, QVariant(), QDate(), typedDay, "2023-03-01"},
            {"empty text", "GYD_tel", Sql::As::Trimmed, "", "", "0755-2", "0755-9"},
            {"CR LF text", "管理处基本情况", Sql::As::Lines, "一行\r\n二行", "一行\n二行", "一行\n三行", "四行"},
            {"trailing blanks", "GYD_Name", Sql::As::Trimmed, "南山  ", "南山", "北山", "东山"},
            {"float", "结帐差额基数", Sql::As::Number, 0.1, 0.1, 0.25, 0.75},
            {"money", "结帐差额基数", Sql::As::Number, "1234.50", 1234.5, 99.99, 88.88},
        };
        for (Through t : {Through::Embedded, Through::Odbc})
            for (const Form& f : forms) {
                const QString on = QString(f.name) + (t == Through::Embedded ? ", embedded" : ", ODBC");
                QTest::newRow(qPrintable(on + ", left alone"))
                    << t << f.column << int(f.as) << f.stored << f.read << f.typed << f.other << QVariant()
                    << int(Sql::Update::Saved);
                QTest::newRow(qPrintable(on + ", changed by another"))
                    << t << f.column << int(f.as) << f.stored << f.read << f.typed << f.other << f.other
                    << int(Sql::Update::ChangedMeanwhile);
                // The other's same change stored in the form the console writes.
                QVariant same = f.typed;
                if (f.as == Sql::As::Date) same = f.typed.toDate().toString("yyyy-MM-dd");
                if (f.as == Sql::As::DateTime) same = f.typed.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
                if (f.as == Sql::As::Stamp) same = f.typed.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
                if (f.as == Sql::As::Lines) same = Sql::WithCrLf(f.typed.toString());
                QTest::newRow(qPrintable(on + ", the same change by both"))
                    << t << f.column << int(f.as) << f.stored << f.read << f.typed << f.other << same
                    << int(Sql::Update::Saved);
            }
    }
    void storedFormsAreComparedAsTheWindowReadsThem() {
        QFETCH(Through, through);
        QFETCH(QString, column);
        QFETCH(int, as);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        QFETCH(QVariant, typed);
        QFETCH(QVariant, meanwhile);
        QFETCH(int, outcome);
        TestDb db;
        StoreOffice(db);
        OtherAdmin admin(db);
        admin.Exec("UPDATE 设置管理处 SET [" + column + "] = ? WHERE GYD_DH = '01'", {stored});
        Connect(db, through);
        if (meanwhile.isValid()) admin.Exec("UPDATE 设置管理处 SET [" + column + "] = ? WHERE GYD_DH = '01'", {meanwhile});
        const QList<Sql::Field> fields = {{column, Sql::As(as), read, typed}};
        QCOMPARE(int(Sql::UpdateChanged("设置管理处", "GYD_DH = ?", {"01"}, fields, {{"czydh", "B"}})), outcome);
        const QVariant now = OtherValue(db, column);
        if (outcome == int(Sql::Update::ChangedMeanwhile)) {
            QVERIFY2(Sql::Same(Sql::As(as), now, meanwhile), qPrintable(Sql::Text(now)));
            QCOMPARE(Sql::Text(OtherValue(db, "czydh")), QStringLiteral("A"));
        } else {
            QVERIFY2(Sql::Same(Sql::As(as), now, typed), qPrintable(Sql::Text(now)));
        }
    }

    // Every form a date is stored in, by this console or by the suite's other programs,
    // reads as the one date it names, through each reader of stored dates: a row's date
    // and date-time (the windows), the guard's comparison, and the readers of a date shown
    // as text (budget, suppliers). Empty, null and a text no form reads are no date.
    void aStoredDateReadsAsTheDateItNames_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("column");  // 终止日期 is a DATETIME, GYD_tel a text
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("reads");
        for (Through t : {Through::Embedded, Through::Odbc})
            for (const char* column : {"终止日期", "GYD_tel"})
                for (const StoredForm& f : StoredForms())
                    if (t == Through::Embedded || QString(column) == "GYD_tel" || IsValueForm(f))
                    QTest::newRow(qPrintable(QString("%1, %2, %3").arg(f.name, column, t == Through::Embedded ? "embedded" : "ODBC")))
                        << t << QString(column) << f.stored << f.reads;
    }
    void aStoredDateReadsAsTheDateItNames() {
        QFETCH(Through, through);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QDateTime, reads);
        TestDb db;
        StoreOffice(db);
        OtherAdmin(db).Exec("UPDATE 设置管理处 SET [" + column + "] = ? WHERE GYD_DH = '01'", {stored});
        Connect(db, through);
        struct Read {
            QVariant value;
            QDate date;
            QDateTime dateTime;
        };
        const Read read = *Sql::First("SELECT [" + column + "] FROM 设置管理处 WHERE GYD_DH = '01'", {},
                                      [](const Sql::Row& r) { return Read{r.Value(0), r.Date(0), r.DateTime(0)}; });
        QCOMPARE(read.dateTime, reads);
        QCOMPARE(read.date, reads.date());
        QCOMPARE(Sql::StoredDateTime(read.value), reads);
        // The guard reads it as the window does.
        const QVariant guard =
            *Sql::First("SELECT [" + column + "] FROM 设置管理处", {}, [](const Sql::Row& r) { return Sql::ReadAs(Sql::As::Date, r, 0); });
        QCOMPARE(guard.toDate(), reads.date());
        QVERIFY(Sql::Same(Sql::As::Date, read.value, reads.date()));
        QVERIFY(Sql::Same(Sql::As::DateTime, read.value, reads));
        QVERIFY(Sql::Same(Sql::As::Stamp, read.value, reads));
        // A date shown as the text it is stored in.
        if (stored.typeId() == QMetaType::QString) {
            QCOMPARE(ReadDate(stored.toString()), reads.date());
            QCOMPARE(SupplierData::ParseDate(stored.toString()), reads.date());
        }
    }

    // A date or date-time value, as a database driver hands it over, reads as itself.
    void aDateValueReadsAsItself() {
        const QDateTime t(QDate(2020, 1, 15), QTime(10, 20, 30, 997));
        QCOMPARE(Sql::StoredDateTime(t), t);
        QCOMPARE(Sql::StoredDateTime(QDate(2020, 1, 15)), QDate(2020, 1, 15).startOfDay());
        QVERIFY(!Sql::StoredDateTime(QVariant(QMetaType::fromType<QDateTime>())).isValid());
        QVERIFY(!Sql::StoredDateTime(QVariant(QMetaType::fromType<QDate>())).isValid());
        QVERIFY(!Sql::StoredDateTime(Sql::NullText()).isValid());
    }

    // A stamp stands for a version: two stamps within one second are two versions; a
    // stamp of the moment is the one the database keeps and reads back.
    void aStampIsKeptAsStoredAndComparedExactly_data() { BothConnections(); }
    void aStampIsKeptAsStoredAndComparedExactly() {
        QFETCH(Through, through);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        const QDateTime a(QDate(2023, 1, 1), QTime(10, 0, 0, 200)), b(QDate(2023, 1, 1), QTime(10, 0, 0, 800));
        QVERIFY(!Sql::Same(Sql::As::Stamp, a, b));
        QVERIFY(Sql::Same(Sql::As::DateTime, a, b));
        for (int k = 0; k < 20; ++k) {
            const QDateTime stamp = Sql::StampNow();
            Sql::Execute("UPDATE 设置管理处 SET 终止日期 = ? WHERE GYD_DH = '01'", {Sql::StampValue(stamp)});
            const QDateTime back = *Sql::First("SELECT 终止日期 FROM 设置管理处", {}, [](const Sql::Row& r) { return r.DateTime(0); });
            QCOMPARE(back, stamp);
            QThread::msleep(7);
        }
    }

    // An order the user saved over the order as stored now: the records the user's list
    // places take their stored places in the user's order; a record the list lacks, and
    // another's addition, keep theirs.
    void anOrderIsSavedOverTheStoredOne_data() {
        using Ids = QList<qint64>;
        QTest::addColumn<Ids>("stored");
        QTest::addColumn<Ids>("read");
        QTest::addColumn<Ids>("shown");
        QTest::addColumn<bool>("changedMeanwhile");
        QTest::addColumn<Ids>("order");
        QTest::newRow("nothing moved") << Ids{1, 2, 3} << Ids{1, 2, 3} << Ids{1, 2, 3} << false << Ids{1, 2, 3};
        QTest::newRow("the user's move") << Ids{1, 2, 3} << Ids{1, 2, 3} << Ids{3, 1, 2} << false << Ids{3, 1, 2};
        QTest::newRow("a record the list lacks keeps its place") << Ids{1, 2, 3} << Ids{1, 2, 3} << Ids{2, 3} << false << Ids{1, 2, 3};
        QTest::newRow("the list lacks one, the user moved the others")
            << Ids{1, 2, 3} << Ids{1, 2, 3} << Ids{3, 2} << false << Ids{1, 3, 2};
        QTest::newRow("the list lacks the middle one, the user moved the others")
            << Ids{1, 2, 3, 4} << Ids{1, 2, 3, 4} << Ids{4, 1, 3} << false << Ids{4, 2, 1, 3};
        QTest::newRow("another moved the one the list lacks")
            << Ids{2, 3, 1} << Ids{1, 2, 3} << Ids{3, 2} << false << Ids{3, 2, 1};
        QTest::newRow("another's addition keeps its place") << Ids{1, 4, 2, 3} << Ids{1, 2, 3} << Ids{3, 1, 2} << false
                                                            << Ids{3, 4, 1, 2};
        QTest::newRow("one another removed") << Ids{1, 3} << Ids{1, 2, 3} << Ids{3, 2, 1} << false << Ids{3, 1};
        QTest::newRow("another's move, the user moved nothing") << Ids{2, 1, 3} << Ids{1, 2, 3} << Ids{1, 2, 3} << false
                                                               << Ids{2, 1, 3};
        QTest::newRow("both made the same move") << Ids{2, 1, 3} << Ids{1, 2, 3} << Ids{2, 1, 3} << false << Ids{2, 1, 3};
        QTest::newRow("both moved, differently") << Ids{2, 1, 3} << Ids{1, 2, 3} << Ids{1, 3, 2} << true << Ids{};
        QTest::newRow("another moved the one the list lacks, the user nothing")
            << Ids{2, 3, 1} << Ids{1, 2, 3} << Ids{2, 3} << false << Ids{2, 3, 1};
    }
    void anOrderIsSavedOverTheStoredOne() {
        using Ids = QList<qint64>;
        QFETCH(Ids, stored);
        QFETCH(Ids, read);
        QFETCH(Ids, shown);
        QFETCH(bool, changedMeanwhile);
        QFETCH(Ids, order);
        const Sql::StoredOrder o = Sql::OrderOverStored(stored, read, shown);
        QCOMPARE(o.changedMeanwhile, changedMeanwhile);
        QCOMPARE(o.order, order);
    }

    // Two consoles add the next step of one route at the same moment: the second one's
    // check of the highest number waits for the first one's save, then reads the number
    // it stored, and the two steps get two numbers.
    void twoSavesOfANextNumberGetTwoNumbers() {
        TestDb db;
        db.Exec("CREATE TABLE 测试步骤 (路径 NVARCHAR(10), 序号 INT)");
        sqlite3* console = SharedSqlite();
        QVERIFY(console);
        struct Hook {
            QString path;
            std::thread other;
            int otherResult = -1;
        } hook{db.path(), {}, -1};
        const auto atTheCheck = [](unsigned, void* self, void* stmt, void*) -> int {
            auto* h = static_cast<Hook*>(self);
            const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
            if (h->other.joinable() || !text || !strstr(text, "MAX(序号)")) return 0;
            // The other console starts its own save now, while this one is at its check.
            h->other = std::thread([h] {
                sqlite3* o = nullptr;
                sqlite3_open_v2(h->path.toUtf8().constData(), &o, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_busy_timeout(o, 5000);
                h->otherResult = sqlite3_exec(o,
                                              "BEGIN IMMEDIATE; INSERT INTO 测试步骤 SELECT 'R1', COALESCE(MAX(序号), 0) + 1 "
                                              "FROM 测试步骤 WHERE 路径 = 'R1'; COMMIT;",
                                              nullptr, nullptr, nullptr);
                sqlite3_close(o);
            });
            QThread::msleep(100);  // the other console is at its own check by now
            return 0;
        };
        sqlite3_trace_v2(console, SQLITE_TRACE_STMT, atTheCheck, &hook);
        int mine = 0;
        {
            Sql::Transaction tx;
            mine = Sql::Scalar("SELECT COALESCE(MAX(序号), 0) + 1 FROM 测试步骤 WITH (UPDLOCK, HOLDLOCK) WHERE 路径 = ?", {"R1"})
                       .toInt();
            Sql::Execute("INSERT INTO 测试步骤 (路径, 序号) VALUES (?, ?)", {"R1", mine});
            tx.Commit();
        }
        sqlite3_trace_v2(console, 0, nullptr, nullptr);
        QVERIFY(hook.other.joinable());
        hook.other.join();
        QCOMPARE(hook.otherResult, SQLITE_OK);
        QCOMPARE(mine, 1);
        QCOMPARE(db.Value("SELECT MAX(序号) FROM 测试步骤 WHERE 路径 = 'R1'").toInt(), 2);
        QCOMPARE(db.Count("测试步骤"), 2);
    }

    // The hints that hold a save's check are SQL Server's: every other database runs the
    // statement without them; texts and names that merely hold the words keep them.
    void lockHintsAreDroppedWhereTheyAreNotKnown_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("without");
        QTest::newRow("a check") << "SELECT MAX(n) FROM T WITH (UPDLOCK, HOLDLOCK) WHERE p = ?"
                                 << "SELECT MAX(n) FROM T WHERE p = ?";
        QTest::newRow("spaced, lower case") << "select 1 from [表 1]  with ( holdlock ,updlock )where a = 1"
                                            << "select 1 from [表 1]where a = 1";
        QTest::newRow("in a subquery") << "INSERT INTO T (a) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM T WITH (UPDLOCK, HOLDLOCK) WHERE a = ?)"
                                       << "INSERT INTO T (a) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM T WHERE a = ?)";
        QTest::newRow("in a text") << "UPDATE T SET memo = ' WITH (UPDLOCK, HOLDLOCK)' WHERE id = 1"
                                   << "UPDATE T SET memo = ' WITH (UPDLOCK, HOLDLOCK)' WHERE id = 1";
        QTest::newRow("no hint") << "SELECT locked FROM T WHERE a = 1" << "SELECT locked FROM T WHERE a = 1";
        QTest::newRow("a list of values, blanks and a line break before the hint")
            << "SELECT a FROM T \n\t WITH (UPDLOCK, HOLDLOCK) WHERE a IN (?, ?, ?) AND b <> ' WITH (UPDLOCK)'"
            << "SELECT a FROM T WHERE a IN (?, ?, ?) AND b <> ' WITH (UPDLOCK)'";
    }
    void lockHintsAreDroppedWhereTheyAreNotKnown() {
        QFETCH(QString, sql);
        QFETCH(QString, without);
        QCOMPARE(Dialect::WithoutLockHints(sql), without);
        TestDb db;
        QVERIFY(!Dialect::TakesLockHints(DbConnection()));
        QCOMPARE(Dialect::ForDriver(DbConnection(), sql), without);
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

    // A part of a save that gives up after some of its writes (a return, no failure) leaves
    // its outer transaction unable to commit: nothing of the save is written.
    void aJoinedTransactionGivenUpSpoilsItsOuterOne() {
        TestDb db;
        StoreOffice(db);
        {
            Sql::Transaction tx;
            Sql::Execute("UPDATE 设置管理处 SET GYD_Name = '北山'");
            [] {
                Sql::Transaction part;
                Sql::Execute("UPDATE 设置管理处 SET GYD_tel = '0755-9'");
            }();
            QVERIFY_THROWS_EXCEPTION(DbError, tx.Commit());
        }
        QCOMPARE(Stored(db, "GYD_Name"), QStringLiteral("南山"));
        QCOMPARE(Stored(db, "GYD_tel"), QStringLiteral("0755-1"));
    }

    // A transaction made after another committed, while that one is still in scope, is a
    // transaction of its own: its writes are undone when it fails or gives up, and a part
    // of it that gives up spoils it alone, not the next one.
    void aTransactionAfterACommitIsItsOwn_data() {
        QTest::addColumn<bool>("fails");  // a failure; else a part of it that gives up
        QTest::newRow("a failure") << true;
        QTest::newRow("a part given up") << false;
    }
    void aTransactionAfterACommitIsItsOwn() {
        QFETCH(bool, fails);
        TestDb db;
        StoreOffice(db);
        {
            Sql::Transaction first;
            Sql::Execute("UPDATE 设置管理处 SET GYD_Name = '北山'");
            first.Commit();
            if (fails) {
                try {
                    Sql::Transaction second;
                    Sql::Execute("UPDATE 设置管理处 SET GYD_tel = '0755-9'");
                    Sql::Execute("INSERT INTO 设置管理处 (GYD_DH) VALUES (NULL)");
                    second.Commit();
                    QFAIL("the insert must fail");
                } catch (const DbError&) {
                }
            } else {
                Sql::Transaction second;
                Sql::Execute("UPDATE 设置管理处 SET GYD_tel = '0755-9'");
                [] {
                    Sql::Transaction part;
                    Sql::Execute("UPDATE 设置管理处 SET GYD_Name = '西山'");
                }();
                QVERIFY_THROWS_EXCEPTION(DbError, second.Commit());
            }
        }
        QCOMPARE(Stored(db, "GYD_Name"), QStringLiteral("北山"));
        QCOMPARE(Stored(db, "GYD_tel"), QStringLiteral("0755-1"));
        Sql::Transaction next;
        Sql::Execute("UPDATE 设置管理处 SET GYD_tel = '0755-2'");
        next.Commit();
        QCOMPARE(Stored(db, "GYD_tel"), QStringLiteral("0755-2"));
    }

    // The codes a save would write under, checked held: those no row holds, and with
    // LiveRow those whose rows are all ended (an ended office counts as gone), each named
    // once, across the statements of a thousand codes each.
    void codesNotStoredAreNamedOnce_data() { BothConnections(); }
    void codesNotStoredAreNamedOnce() {
        QFETCH(Through, through);
        TestDb db;
        StoreOffice(db);
        db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 终止日期) VALUES ('02', '北山', '2020-06-01')");
        db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 终止日期) VALUES ('03', '西山', NULL)");
        db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 终止日期) VALUES ('03', '西山旧', '2019-01-01')");
        Connect(db, through);
        QStringList codes;
        for (int k = 0; k < 1500; ++k) codes << (k % 3 == 0 ? "01" : k % 3 == 1 ? "02" : "03");
        codes << "99" << "99" << "01";
        Sql::Transaction t;
        QCOMPARE(Sql::CodesNotStored("设置管理处", "GYD_DH", codes), QStringList{"99"});
        QCOMPARE(Sql::CodesNotStored("设置管理处", "GYD_DH", codes, Sql::Holding::LiveRow), (QStringList{"02", "99"}));
        QCOMPARE(Sql::CodesNotStored("设置管理处", "GYD_DH", {"01", "03"}, Sql::Holding::LiveRow), QStringList{});
    }

    // The office held as the window read it, inside the save's transaction: the same
    // record, another's change to a shown column, or no record at all; nothing written.
    void aRecordIsHeldAsRead_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("other");  // another's write before the check
        QTest::addColumn<int>("outcome");
        for (Through t : {Through::Embedded, Through::Odbc}) {
            const char* on = t == Through::Embedded ? "embedded" : "ODBC";
            const auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QString(what) + ", " + on)); };
            row("as read") << t << QString() << int(Sql::Update::Saved);
            row("its remark stored with LF") << t << "UPDATE 设置管理处 SET 管理处基本情况 = '一行' || char(10) || '二行'"
                                             << int(Sql::Update::Saved);
            row("renamed") << t << "UPDATE 设置管理处 SET GYD_Name = '北山'" << int(Sql::Update::ChangedMeanwhile);
            row("ended") << t << "UPDATE 设置管理处 SET 终止日期 = '2024-01-01'" << int(Sql::Update::ChangedMeanwhile);
            row("deleted") << t << "DELETE FROM 设置管理处" << int(Sql::Update::Gone);
            row("its start moved") << t << "UPDATE 设置管理处 SET 开始日期 = '2024-01-01'" << int(Sql::Update::ChangedMeanwhile);
        }
    }
    void aRecordIsHeldAsRead() {
        QFETCH(Through, through);
        QFETCH(QString, other);
        QFETCH(int, outcome);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const Office read;
        const QString before = Stored(db, "GYD_Name") + Stored(db, "管理处基本情况") + Stored(db, "终止日期");
        {
            Sql::Transaction tx;
            QCOMPARE(int(Sql::HeldAsRead("设置管理处", "GYD_DH = ?", {"01"}, Fields(read, read))), outcome);
            tx.Commit();
        }
        QCOMPARE(Stored(db, "GYD_Name") + Stored(db, "管理处基本情况") + Stored(db, "终止日期"), before);
    }

    // An end of the office the window shows: refused when another renamed it or ended it
    // otherwise meanwhile, done when another made the same end, gone when it was deleted.
    void anEndActsOnTheRecordShown_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("end");   // the end stored after
        QTest::addColumn<QString>("name");  // the name stored after
        for (Through t : {Through::Embedded, Through::Odbc}) {
            const char* on = t == Through::Embedded ? "embedded" : "ODBC";
            const auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QString(what) + ", " + on)); };
            row("as read: ended") << t << QString() << int(Sql::Update::Saved) << "2024-06-30" << "南山";
            row("another renamed it") << t << "UPDATE 设置管理处 SET GYD_Name = '北山'" << int(Sql::Update::ChangedMeanwhile) << ""
                                      << "北山";
            row("another made the same end") << t << "UPDATE 设置管理处 SET 终止日期 = '2024-06-30'" << int(Sql::Update::Saved)
                                             << "2024-06-30" << "南山";
            row("another ended it on another day") << t << "UPDATE 设置管理处 SET 终止日期 = '2024-01-31'"
                                                   << int(Sql::Update::ChangedMeanwhile) << "2024-01-31" << "南山";
            row("another deleted it") << t << "DELETE FROM 设置管理处" << int(Sql::Update::Gone) << "" << "";
        }
    }
    void anEndActsOnTheRecordShown() {
        QFETCH(Through, through);
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, end);
        QFETCH(QString, name);
        TestDb db;
        StoreOffice(db);
        Connect(db, through);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const Office read;
        const QList<Sql::Field> shown = {{"GYD_DH", Sql::As::Text, "01", "01"}, {"GYD_Name", Sql::As::Trimmed, read.name, read.name}};
        const QDate day(2024, 6, 30);
        QCOMPARE(int(Sql::UpdateAsRead("设置管理处", "GYD_DH = ?", {"01"}, shown, {{"终止日期", Sql::As::Date, read.end, day}},
                                       {{"czydh", "B"}})),
                 outcome);
        QCOMPARE(Stored(db, "终止日期").left(10), end);
        QCOMPARE(Stored(db, "GYD_Name"), name);
    }

    // A save goes only under an employee still employed and a document kind not revoked:
    // each ends by its own column.
    void aParentEndedByItsOwnColumnIsGone_data() {
        QTest::addColumn<Through>("through");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("otherDate");  // a date of the row that ends nothing
        for (Through t : {Through::Embedded, Through::Odbc}) {
            const char* on = t == Through::Embedded ? "embedded" : "ODBC";
            QTest::newRow(qPrintable(QString("employees, ") + on)) << t << "员工档案" << "工号" << "入职日期";
            QTest::newRow(qPrintable(QString("document kinds, ") + on)) << t << "XZ文件名称" << "文件编号" << "设置日期";
        }
    }
    void aParentEndedByItsOwnColumnIsGone() {
        QFETCH(Through, through);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, otherDate);
        TestDb db;
        const QString end = Sql::LiveEndColumn(table);
        const QString insert = "INSERT INTO " + table + " (" + column + ", " + end + ") VALUES (?, ?)";
        db.Exec(insert, {"A1", QVariant()});
        db.Exec(insert, {"A2", "2024-01-01"});
        db.Exec(insert, {"A3", QVariant()});
        // A row with another date than its own end stays in use.
        db.Exec("UPDATE " + table + " SET " + otherDate + " = '2030-01-01' WHERE " + column + " = 'A3'");
        Connect(db, through);
        Sql::Transaction tx;
        QCOMPARE(Sql::CodesNotStored(table, column, {"A1", "A2", "A3", "A4"}, Sql::Holding::LiveRow), (QStringList{"A2", "A4"}));
        QCOMPARE(Sql::CodesNotStored(table, column, {"A1", "A2", "A3", "A4"}), QStringList{"A4"});
    }

    // A text compares as the window shows it: empty or null, its line breaks in any form,
    // blanks after its end; any other difference is a change.
    void aTextComparesAsTheWindowShowsIt_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<bool>("same");
        const QVariant null = Sql::NullText();
        QTest::newRow("null and empty") << null << QVariant("") << true;
        QTest::newRow("empty and null") << QVariant("") << null << true;
        QTest::newRow("CR LF and LF") << QVariant("一行\r\n二行") << QVariant("一行\n二行") << true;
        QTest::newRow("CR and LF") << QVariant("一行\r二行") << QVariant("一行\n二行") << true;
        QTest::newRow("blanks after the end") << QVariant("南山  ") << QVariant("南山") << true;
        QTest::newRow("null and a blank") << null << QVariant(" ") << true;
        QTest::newRow("blanks before") << QVariant("  南山") << QVariant("南山") << false;
        QTest::newRow("another text") << QVariant("北山") << QVariant("南山") << false;
        QTest::newRow("a text and null") << QVariant("南山") << null << false;
        QTest::newRow("a line break inside and a blank") << QVariant("一行\r\n二行") << QVariant("一行 二行") << false;
        QTest::newRow("two line breaks and one") << QVariant("一行\n\n二行") << QVariant("一行\n二行") << false;
        QTest::newRow("letters of another case") << QVariant("abc") << QVariant("ABC") << false;
    }
    void aTextComparesAsTheWindowShowsIt() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        QFETCH(bool, same);
        QCOMPARE(Sql::Same(Sql::As::Text, stored, read), same);
        QCOMPARE(Sql::Same(Sql::As::Lines, stored, read), same);
        QCOMPARE(Sql::Same(Sql::As::Text, read, stored), same);
        // The guard reads it so: a stored text the window read as `read` is the record shown.
        TestDb db;
        db.Exec("INSERT INTO 系统设置表 (名称, 值) VALUES ('地址', ?)", {stored});
        Sql::Transaction tx;
        QCOMPARE(Sql::HeldAsRead("系统设置表", "名称 = ?", {"地址"}, {{"值", Sql::As::Text, read, read}}) == Sql::Update::Saved, same);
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
