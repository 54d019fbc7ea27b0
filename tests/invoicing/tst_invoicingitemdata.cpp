// Invoicing items without widgets: the items and settings read, the merge of stored
// rows into the item list, the completeness check, and what a save and a copy to other
// offices write, including a failing insert that must leave nothing half done.
#include "TestSupport.h"

#include "db/DbError.h"
#include "invoicing/InvoicingItemData.h"

using namespace InvoicingItemData;

namespace {
// Items 10, 2, 1 (active; 1 has a subject that is no subject) and 3 (ended); subjects
// 6001 and 2221 (its name holds a line break).
void Fixture(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入');\n"
        "INSERT INTO SetupSFXM (DH, XM, 显示名称, 对应科目, 应税科目) VALUES ('10', '停车费', '停车', '6001', NULL);\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 应税科目) VALUES ('2', '物业费', NULL, '2221');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目) VALUES ('1', '水费', '9999');\n"
        "INSERT INTO SetupSFXM (DH, XM, 对应科目, 终止日期) VALUES ('3', '旧项目', '6001', '2024-01-01');\n"));
    db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('2221', ?)", {QStringLiteral("应交\r\n税费")});
}

void Store(const TestDb& db, const QString& office, const QString& item, const QVariant& subject, const QString& skdh = "1") {
    db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) VALUES (?, ?, ?, ?, '名', '6')",
            {office, item, subject, skdh});
}

// The office's rows as "DH:应税科目:SKDH:SKXM:税率:增值税特殊管理:特定约束类型代码:零税率标识", by DH.
QStringList Stored(const TestDb& db, const QString& office) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识"
                                       " FROM 税控盘收费项目设置 WHERE 管理处 = ? ORDER BY DH, ID", {office})) {
        QStringList cells;
        for (int i = 0; i < 8; ++i) cells << (r.isNull(i) ? QStringLiteral("Null") : r.value(i).toString());
        out << cells.join(QLatin1Char(':'));
    }
    return out;
}

Row Complete(const QString& item, qint64 id = 0) {
    Row r;
    r.id = id;
    r.item = item;
    r.subject = QStringLiteral("6001");
    r.skdh = QStringLiteral("301");
    r.skxm = QStringLiteral("服务");
    r.rate = QStringLiteral("6");
    return r;
}

// Refuses every insert of the office 'BAD'.
void RefuseOffice(const TestDb& db, const QString& office) {
    db.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 税控盘收费项目设置 WHEN NEW.管理处 = '%1' AND NEW.DH = 'B'"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(office));
}
}

class TestInvoicingItemData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void listsActiveItemsWithTheirDefaultSubject() {
        TestDb db;
        Fixture(db);
        const QList<ChargeItem> posting = LoadChargeItems(DefaultSubject::PostingSubject);
        QStringList codes, subjects;
        for (const ChargeItem& t : posting) {
            codes << t.code;
            subjects << QStringLiteral("%1/%2/%3").arg(t.subject, t.subjectKnown ? "known" : "unknown", t.subjectName);
        }
        QCOMPARE(codes, QStringList({"1", "2", "10"}));
        QCOMPARE(subjects, QStringList({"9999/unknown/", "/unknown/", "6001/known/主营业务收入"}));
        QCOMPARE(posting[2].displayName, QStringLiteral("停车"));
        const QList<ChargeItem> tax = LoadChargeItems(DefaultSubject::TaxSubject);
        QCOMPARE(tax[1].subject, QStringLiteral("2221"));
        QCOMPARE(tax[1].subjectName, QStringLiteral("应交税费"));
    }

    // A stored subject that is Null or no subject reads as none; names lose CR LF.
    void readsAnOfficesSettings() {
        TestDb db;
        Fixture(db);
        Store(db, "A", "10", "2221");
        Store(db, "A", "2", QVariant());
        Store(db, "A", "1", "7777");
        Store(db, "B", "10", "6001");
        const QList<Setting> s = LoadSettings("A");
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].subject + "|" + s[0].subjectName, QStringLiteral("2221|应交税费"));
        QCOMPARE(s[1].subject, QString());
        QCOMPARE(s[2].subject, QString());
        QCOMPARE(s[2].skxm, QStringLiteral("名"));
        QVERIFY(s[0].id > 0);
    }

    void matchesStoredRowsToItems_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("stored");  // DH of each setting, in reading order
        QTest::addColumn<QList<int>>("filledBy");
        QTest::newRow("no rows") << QStringList{"1", "2"} << QStringList{} << QList<int>{-1, -1};
        QTest::newRow("ended item or no item") << QStringList{"1", "2"} << QStringList{"3", "2", "x"} << QList<int>{-1, 1};
        QTest::newRow("two rows for one item: the later") << QStringList{"1", "2"} << QStringList{"2", "1", "2"} << QList<int>{1, 2};
        QTest::newRow("an item listed twice: its first row") << QStringList{"1", "1"} << QStringList{"1"} << QList<int>{0, -1};
    }
    void matchesStoredRowsToItems() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, filledBy);
        QList<Setting> settings;
        for (const QString& dh : stored) settings.append(Setting{.item = dh});
        QCOMPARE(Match(items, settings), filledBy);
    }

    void findsTheFirstIncompleteRow_data() {
        QTest::addColumn<QStringList>("rows");  // SKDH|SKXM|税率 per row
        QTest::addColumn<int>("first");
        QTest::newRow("all complete or empty") << QStringList{"1|a|6", "||", "2|b|9.5"} << -1;
        QTest::newRow("only the name") << QStringList{"1|a|6", "|a|"} << 1;
        QTest::newRow("no rate") << QStringList{"||", "1|a|", "|b|"} << 1;
        QTest::newRow("only the number") << QStringList{"1||"} << 0;
    }
    void findsTheFirstIncompleteRow() {
        QFETCH(QStringList, rows);
        QFETCH(int, first);
        QList<Row> list;
        for (const QString& text : rows) {
            const QStringList c = text.split('|');
            list.append(Row{.skdh = c[0], .skxm = c[1], .rate = c[2]});
        }
        QCOMPARE(FirstIncompleteRow(list), first);
    }

    // A new row is inserted, written again by its ID; empty optional cells are Null.
    void insertsThenUpdates() {
        TestDb db;
        Row a = Complete("A");
        a.subject.clear();
        Row subjectOnly;
        subjectOnly.item = "C";
        subjectOnly.subject = "6001";
        SaveSettings("GL01", {a, subjectOnly});
        QCOMPARE(Stored(db, "GL01"), QStringList({"A:Null:301:服务:6:Null:Null:Null"}));

        a.id = db.Value("SELECT ID FROM 税控盘收费项目设置").toLongLong();
        a.subject = "6001";
        a.special = "免税";
        a.constraintCode = "03";
        a.zeroRate = "2 ";
        const SaveCounts n = SaveSettings("GL01", {a});
        QCOMPARE(n.updated, 1);
        QCOMPARE(n.inserted, 0);
        QCOMPARE(n.ids, QList<qint64>{a.id});
        QCOMPARE(Stored(db, "GL01"), QStringList({"A:6001:301:服务:6:免税:03:2 "}));
    }

    // Emptied rows delete their stored row; an ID of another office is never touched;
    // a row whose stored row has gone is written anew.
    void deletesEmptiedRowsWithinTheOffice() {
        TestDb db;
        Store(db, "GL01", "A", "6001");
        Store(db, "GL01", "B", "6001");
        Store(db, "GL02", "A", "6001");
        auto id = [&](const QString& office, const QString& item) {
            return db.Value("SELECT ID FROM 税控盘收费项目设置 WHERE 管理处 = ? AND DH = ?", {office, item}).toLongLong();
        };
        Row emptied{.id = id("GL01", "A"), .item = "A", .subject = "6001"};
        Row foreign = Complete("B", id("GL02", "A"));
        Row gone = Complete("C", 99999);
        const SaveCounts n = SaveSettings("GL01", {emptied, foreign, gone});
        QCOMPARE(n.deleted, 1);
        QCOMPARE(n.inserted, 2);
        // Each row's stored row now: none for the emptied one, the new ones for the others.
        QCOMPARE(n.ids.size(), 3);
        QCOMPARE(n.ids[0], 0);
        QCOMPARE(n.ids[1], db.Value("SELECT ID FROM 税控盘收费项目设置 WHERE 管理处 = 'GL01' AND SKDH = '301' AND DH = 'B'").toLongLong());
        QCOMPARE(n.ids[2], db.Value("SELECT ID FROM 税控盘收费项目设置 WHERE 管理处 = 'GL01' AND DH = 'C'").toLongLong());
        QCOMPARE(Stored(db, "GL01"), QStringList({"B:6001:1:名:6:Null:Null:Null", "B:6001:301:服务:6:Null:Null:Null",
                                                  "C:6001:301:服务:6:Null:Null:Null"}));
        QCOMPARE(Stored(db, "GL02"), QStringList({"A:6001:1:名:6:Null:Null:Null"}));
    }

    void aFailingSaveWritesNothing() {
        TestDb db;
        Store(db, "GL01", "A", "6001");
        RefuseOffice(db, "GL01");
        const qint64 a = db.Value("SELECT ID FROM 税控盘收费项目设置").toLongLong();
        Row changed = Complete("A", a);
        changed.skdh = "999";
        QVERIFY_THROWS_EXCEPTION(DbError, SaveSettings("GL01", {changed, Complete("B")}));
        QCOMPARE(Stored(db, "GL01"), QStringList({"A:6001:1:名:6:Null:Null:Null"}));
    }

    // Only rows with an ID are copied, and each target keeps exactly those.
    void copiesReplaceEachTarget() {
        TestDb db;
        Store(db, "T", "B", "6001", "old");
        Store(db, "T", "C", "6001", "old");
        Store(db, "U", "X", QVariant(), "old");
        QCOMPARE(ApplyToOffices({Complete("A", 1), Complete("B", 2), Complete("D")}, {"T", "U"}), 2);
        const QStringList copied{"A:6001:301:服务:6:Null:Null:Null", "B:6001:301:服务:6:Null:Null:Null"};
        QCOMPARE(Stored(db, "T"), copied);
        QCOMPARE(Stored(db, "U"), copied);

        QCOMPARE(ApplyToOffices({Complete("D")}, {"T"}), 0);
        QCOMPARE(Stored(db, "T"), copied);
    }

    // A copy refused at one office changes no office: the offices before it are rolled
    // back too. Once the refusal goes, the same copy replaces them all.
    void aFailingCopyChangesNoOffice() {
        TestDb db;
        Store(db, "T", "C", "6001", "old");
        Store(db, "U", "C", "6001", "old");
        Store(db, "V", "C", "6001", "old");
        RefuseOffice(db, "V");
        const QList<Row> rows{Complete("A", 1), Complete("B", 2)};
        QVERIFY_THROWS_EXCEPTION(DbError, ApplyToOffices(rows, {"T", "U", "V"}));
        for (const char* office : {"T", "U", "V"}) QCOMPARE(Stored(db, office), QStringList({"C:6001:old:名:6:Null:Null:Null"}));
        db.Exec("DROP TRIGGER refuse");
        QCOMPARE(ApplyToOffices(rows, {"T", "U", "V"}), 3);
        for (const char* office : {"T", "U", "V"}) QCOMPARE(Stored(db, office).size(), 2);
    }
};

QTEST_MAIN(TestInvoicingItemData)
#include "tst_invoicingitemdata.moc"
