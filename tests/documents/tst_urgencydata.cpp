// The current positions read for the exempt-position picker, without widgets: a
// department read whole, the departments of a list of codes read a bounded number of
// codes per query, and codes put in the database's order.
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
};

QTEST_MAIN(TstUrgencyData)
#include "tst_urgencydata.moc"
