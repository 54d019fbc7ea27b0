// Without widgets: the current positions read for the exempt-position picker (a
// department read whole, the departments of a list of codes read a bounded number of
// codes per query, and codes put in the database's order), and the levels and time
// periods saved while another administrator changes them.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "db/Sql.h"
#include "documents/UrgencyData.h"

#include <QSet>
#include <algorithm>

#include <QTest>

using namespace UrgencyData;

namespace {
// Positions inserted in the order given (so their IDs follow it): "code dept", with
// " ended" for an ended one.
void Positions(const TestDb& db, const QStringList& rows) {
    for (const QString& row : rows) {
        const QStringList f = row.split(' ');
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES (?, ?, ?, ?)",
                {f[0], QStringLiteral("岗") + f[0], f[1], f.value(2) == "ended" ? QVariant("2021-01-01") : QVariant()});
    }
}

// The levels 特急 (4 hours, exempting 会计/P1), 紧急 (24) and 一般 (72), 序 1 to 3.
void Levels(const TestDb& db) {
    db.Script("INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('特急', 4, '会计', 'P1', 1);\n"
              "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('紧急', 24, 2);\n"
              "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('一般', 72, 3);\n");
}

// "name hours posts codes 序" by ID.
QStringList StoredLevels(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 紧急程度, 时限, 岗位, 岗位编号, 序 FROM XZ紧急程度 ORDER BY ID"))
        out << QStringList{r.value(0).toString(), QString::number(r.value(1).toDouble()), r.isNull(2) ? "-" : r.value(2).toString(),
                           r.isNull(3) ? "-" : r.value(3).toString(), r.value(4).toString()}
                   .join(' ');
    return out;
}

QStringList Codes(const QList<Position>& rows) {
    QStringList out;
    for (const Position& p : rows) out << p.code;
    return out;
}
}

class TstUrgencyData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // A department comes whole and by code; a code it shares with another department
    // names both, in the order the positions were made; ended positions are not read.
    void readDepartment() {
        TestDb db;
        Positions(db, {"A1 D2", "B2 D1", "A1 D1", "C3 D1 ended", "Z9 D2", "B2 D3 ended"});
        const PositionRead read = ReadDepartment("D1");
        QCOMPARE(read.departments.keys(), QStringList{"D1"});
        QCOMPARE(Codes(read.departments.value("D1")), (QStringList{"A1", "B2"}));
        QCOMPARE(read.departments.value("D1").first().name, QStringLiteral("岗A1"));
        QCOMPARE(read.holders.value("A1"), (QStringList{"D2", "D1"}));
        QCOMPARE(read.holders.value("B2"), QStringList{"D1"});
        QVERIFY(!read.holders.contains("Z9"));
        // A department without current positions is read whole as well: empty.
        const PositionRead none = ReadDepartment("D9");
        QVERIFY(none.departments.contains("D9"));
        QVERIFY(none.departments.value("D9").isEmpty());
    }

    // More codes than one query binds: every department of the codes comes whole and by
    // code, also one whose shared code was met in an earlier query before its own code
    // was asked for; a code without a current position names no department.
    void readDepartmentsOfCodesInParts() {
        TestDb db;
        // The first query asks for F1 and the padding codes of DQ; F shares S1 with E,
        // whose own code E1 is asked for in the second query.
        QStringList rows{"S1 E", "E1 E", "S1 F", "F1 F", "G1 F ended"};
        QStringList asked{"F1"};
        for (int i = 1; i < kCodesPerQuery; ++i) {
            const QString code = QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0'));
            rows << code + " DQ";
            asked << code;
        }
        asked << "E1" << "NONE" << "F1";
        {
            Sql::Transaction tx;
            Positions(db, rows);
            tx.Commit();
        }
        const PositionRead read = ReadDepartmentsOfCodes(asked);
        QCOMPARE(QSet<QString>(read.departments.keyBegin(), read.departments.keyEnd()), (QSet<QString>{"DQ", "E", "F"}));
        QCOMPARE(Codes(read.departments.value("E")), (QStringList{"E1", "S1"}));
        QCOMPARE(Codes(read.departments.value("F")), (QStringList{"F1", "S1"}));
        QCOMPARE(read.departments.value("DQ").size(), kCodesPerQuery - 1);
        QCOMPARE(read.holders.value("S1"), (QStringList{"E", "F"}));
        QVERIFY(read.holders.contains("NONE"));
        QVERIFY(read.holders.value("NONE").isEmpty());
    }

    // The database's order of 岗位代号, each code once, codes no position carries last.
    void inCodeOrder_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("ordered");
        QTest::newRow("text order") << QStringList{"P9", "P10", "P1"} << QStringList{"P9", "P10", "P1"}
                                    << QStringList{"P1", "P10", "P9"};
        QTest::newRow("repeats once, gone codes last") << QStringList{"P1", "P2"} << QStringList{"P2", "GONE", "P1", "P2", "OUT"}
                                                       << QStringList{"P1", "P2", "GONE", "OUT"};
        // U+FF5E before U+20000 in the database; a program comparing UTF-16 units would
        // put them the other way round.
        const QString wave = QStringLiteral("X\uFF5E"), plane2 = QStringLiteral("X") + QString::fromUcs4(U"\U00020000");
        QTest::newRow("the database's order") << QStringList{plane2, wave} << QStringList{plane2, wave}
                                              << QStringList{wave, plane2};
        QStringList many, manyOrdered;
        for (int i = kCodesPerQuery + 1; i >= 1; --i) many << QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
        manyOrdered = many;
        std::reverse(manyOrdered.begin(), manyOrdered.end());
        QTest::newRow("more than one query binds") << many + QStringList{plane2, wave} << many + QStringList{plane2, "GONE", wave}
                                                   << manyOrdered + QStringList{wave, plane2, "GONE"};
    }
    void inCodeOrder() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, ordered);
        TestDb db;
        Sql::Transaction tx;
        for (const QString& code : stored)
            db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES (?, 'x', 'D1')", {code});
        // An ended position and one of another department order their codes alike.
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 终止日期) VALUES (?, 'x', 'D2', '2021-01-01')", {stored.first()});
        tx.Commit();
        QCOMPARE(InCodeOrder(asked), ordered);
    }

    // The window read 特急; another changes it; the user gives it 8 hours (and clears its
    // exempt positions, when positions says so).
    void levelEditOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("positions");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // 特急 afterwards
        QTest::newRow("another's positions and order kept")
            << "UPDATE XZ紧急程度 SET 岗位 = '出纳', 岗位编号 = 'P2', 序 = 3 WHERE 紧急程度 = '特急'" << false << int(LevelSave::Saved)
            << "特急 8 出纳 P2 3";
        QTest::newRow("positions both changed: refused")
            << "UPDATE XZ紧急程度 SET 岗位 = '出纳', 岗位编号 = 'P2' WHERE 紧急程度 = '特急'" << true << int(LevelSave::ChangedMeanwhile)
            << "特急 4 出纳 P2 1";
        QTest::newRow("hours both changed: refused") << "UPDATE XZ紧急程度 SET 时限 = 6 WHERE 紧急程度 = '特急'" << false
                                                     << int(LevelSave::ChangedMeanwhile) << "特急 6 会计 P1 1";
        QTest::newRow("cleared positions store nulls") << "" << true << int(LevelSave::Saved) << "特急 8 - - 1";
        QTest::newRow("the level another deleted") << "DELETE FROM XZ紧急程度 WHERE 紧急程度 = '特急'" << false
                                                   << int(LevelSave::NotFound) << "";
    }
    void levelEditOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(bool, positions);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Levels(db);
        const Level read = LoadLevels().value(0);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        Level now = read;
        now.hours = 8;
        if (positions) now.posts = now.codes = QString();
        QCOMPARE(int(UpdateLevel(read, now)), result);
        QCOMPARE(StoredLevels(db).value(0).startsWith("特急") ? StoredLevels(db).value(0) : QString(), stored);
    }

    // The user exempts P2 too from 特急 (read with P1), or adds a level exempting P2;
    // another ended or deleted P2 meanwhile: nothing written. P1, kept as read, may have ended.
    void aPositionTickedGoesOnlyWhileInUse_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::newRow("P2 in use") << "" << int(LevelSave::Saved);
        QTest::newRow("P2 ended") << "UPDATE 岗位信息new SET 终止日期 = '2026-01-01' WHERE 岗位代号 = 'P2'" << int(LevelSave::PositionGone);
        QTest::newRow("P2 deleted") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P2'" << int(LevelSave::PositionGone);
        QTest::newRow("P1 ended, kept") << "UPDATE 岗位信息new SET 终止日期 = '2026-01-01' WHERE 岗位代号 = 'P1'" << int(LevelSave::Saved);
        QTest::newRow("P2's department ended") << "UPDATE 职能部门new SET 终止日期 = '2026-01-01' WHERE 职能部门编号 = 'D2'"
                                              << int(LevelSave::PositionGone);
        QTest::newRow("P2's department deleted") << "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D2'" << int(LevelSave::PositionGone);
        QTest::newRow("P1's department ended, kept") << "UPDATE 职能部门new SET 终止日期 = '2026-01-01' WHERE 职能部门编号 = 'D1'"
                                                    << int(LevelSave::Saved);
    }
    void aPositionTickedGoesOnlyWhileInUse() {
        QFETCH(QString, other);
        QFETCH(int, result);
        TestDb db;
        Levels(db);
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '财务部'), ('D2', '出纳组')");
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '会计', 'D1')");
        db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出纳', 'D2')");
        const Level read = LoadLevels().value(0);
        QCOMPARE(read.codes, QStringLiteral("P1"));
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const QStringList before = StoredLevels(db);
        Level now = read;
        now.posts = "会计|出纳";
        now.codes = "P1|P2";
        QCOMPARE(int(UpdateLevel(read, now)), result);
        Level added{0, "缓办", 72, "出纳", "P2", 0};
        QCOMPARE(int(AddLevel(added)), other.contains("P2") || other.contains("D2") ? int(LevelSave::PositionGone) : int(LevelSave::Saved));
        if (result != int(LevelSave::Saved)) QCOMPARE(StoredLevels(db), before);
    }

    // A move takes places in the order stored when it is made: a level another added
    // meanwhile counts; a move past a level that is no longer next to it as stored moves
    // nothing. The list showed 特急, 紧急, 一般.
    void moveDecidedFromWhatIsStored_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("position");  // the level's place afterwards, when moved
        QTest::addColumn<QStringList>("order");  // the names by 序, then ID
        const int saved = int(Sql::Update::Saved), meanwhile = int(Sql::Update::ChangedMeanwhile), gone = int(Sql::Update::Gone);
        QTest::newRow("up") << "" << "紧急" << true << saved << 1 << QStringList{"紧急", "特急", "一般"};
        QTest::newRow("down with a level another added at the end")
            << "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('加急', 8, 4)" << "紧急" << false << saved << 3
            << QStringList{"特急", "一般", "紧急", "加急"};
        QTest::newRow("down past a level another put between: refused")
            << "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('加急', 8, 1)" << "特急" << false << meanwhile << 0
            << QStringList{"特急", "加急", "紧急", "一般"};
        QTest::newRow("another moved it first: refused")
            << "UPDATE XZ紧急程度 SET 序 = 4 WHERE 紧急程度 = '紧急'" << "紧急" << false << meanwhile << 0 << QStringList{"特急", "一般", "紧急"};
        QTest::newRow("the level another deleted") << "DELETE FROM XZ紧急程度 WHERE 紧急程度 = '紧急'" << "紧急" << true << gone << 0
                                                   << QStringList{"特急", "一般"};
        QTest::newRow("the neighbour another deleted") << "DELETE FROM XZ紧急程度 WHERE 紧急程度 = '特急'" << "紧急" << true << gone << 0
                                                       << QStringList{"紧急", "一般"};
    }
    void moveDecidedFromWhatIsStored() {
        QFETCH(QString, other);
        QFETCH(QString, level);
        QFETCH(bool, up);
        QFETCH(int, result);
        QFETCH(int, position);
        QFETCH(QStringList, order);
        TestDb db;
        Levels(db);
        const QStringList listed{"特急", "紧急", "一般"};
        const auto idOf = [&db](const QString& name) {
            return db.Value("SELECT ID FROM XZ紧急程度 WHERE 紧急程度 = ?", {name}).toLongLong();
        };
        const qint64 id = idOf(level), neighbour = idOf(listed.value(listed.indexOf(level) + (up ? -1 : 1)));
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const Moved moved = MoveLevel(id, neighbour, up);
        QCOMPARE(int(moved.result), result);
        QCOMPARE(moved.position, position);
        QStringList names;
        for (const Level& l : LoadLevels()) names << l.name;
        QCOMPARE(names, order);
        // The places are the numbers after a move: no two levels share one.
        if (moved.result == Sql::Update::Saved)
            QCOMPARE(db.Value("SELECT COUNT(DISTINCT 序) FROM XZ紧急程度").toInt(), int(order.size()));
    }

    // The screen read the two periods (紧急 stored with 8 hours and P1, 一般 missing:
    // "0" and none); another changes them; the user sets 紧急 to 6 hours and 一般 to P2.
    void periodsOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QStringList>("stored");  // "名称 时间长度 岗位" by 名称
        const int yes = int(PeriodSave::Saved), no = int(PeriodSave::ChangedMeanwhile);
        QTest::newRow("the missing row is created") << "" << yes << QStringList{"一般 0 P2", "紧急 6 P1"};
        // The position picked for 一般 must still be in use.
        QTest::newRow("P2 ended by another: refused, nothing written")
            << "UPDATE 岗位信息new SET 终止日期 = '2026-01-01' WHERE 岗位代号 = 'P2'" << int(PeriodSave::PositionGone)
            << QStringList{"紧急 8 P1"};
        QTest::newRow("P2 deleted by another: refused, nothing written") << "DELETE FROM 岗位信息new WHERE 岗位代号 = 'P2'"
                                                                         << int(PeriodSave::PositionGone) << QStringList{"紧急 8 P1"};
        QTest::newRow("P1, kept by 紧急, ended by another: saved") << "UPDATE 岗位信息new SET 终止日期 = '2026-01-01' WHERE 岗位代号 = 'P1'"
                                                                 << yes << QStringList{"一般 0 P2", "紧急 6 P1"};
        QTest::newRow("P2's department ended by another: refused, nothing written")
            << "UPDATE 职能部门new SET 终止日期 = '2026-01-01' WHERE 职能部门编号 = 'D2'" << int(PeriodSave::PositionGone)
            << QStringList{"紧急 8 P1"};
        QTest::newRow("P1's department, kept by 紧急, ended by another: saved")
            << "UPDATE 职能部门new SET 终止日期 = '2026-01-01' WHERE 职能部门编号 = 'D1'" << yes << QStringList{"一般 0 P2", "紧急 6 P1"};
        QTest::newRow("another's position of 紧急 kept") << "UPDATE 紧急程度时间段设置 SET 岗位 = 'P3'" << yes
                                                         << QStringList{"一般 0 P2", "紧急 6 P3"};
        QTest::newRow("another set 紧急's hours: refused, nothing written")
            << "UPDATE 紧急程度时间段设置 SET 时间长度 = 12" << no << QStringList{"紧急 12 P1"};
        QTest::newRow("another created 一般 with its hours: the user's position goes over it")
            << "INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('一般', 24, NULL)" << yes
            << QStringList{"一般 24 P2", "紧急 6 P1"};
        QTest::newRow("another created 一般 with a position: refused")
            << "INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('一般', 24, 'P4')" << no
            << QStringList{"一般 24 P4", "紧急 8 P1"};
    }
    void periodsOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, saved);
        QFETCH(QStringList, stored);
        TestDb db;
        db.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '财务部'), ('D2', '出纳组')");
        for (const char* post : {"P1", "P2", "P3", "P4"})
            db.Exec("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES (?, ?, ?)",
                    {QString::fromUtf8(post), QString::fromUtf8(post), qstrcmp(post, "P2") == 0 ? "D2" : "D1"});
        db.Exec("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('紧急', 8, 'P1')");
        const Periods read = LoadPeriods();
        QCOMPARE(read.normal.hours, QStringLiteral("0"));
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        Periods now = read;
        now.urgent.hours = "6";
        now.normal.post = "P2";
        QCOMPARE(int(SavePeriods(read, now)), saved);
        QStringList rows;
        for (const QSqlRecord& r : db.Rows("SELECT 名称, 时间长度, 岗位 FROM 紧急程度时间段设置 ORDER BY 名称"))
            rows << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()}.join(' ');
        QCOMPARE(rows, stored);
    }
};

QTEST_MAIN(TstUrgencyData)
#include "tst_urgencydata.moc"
