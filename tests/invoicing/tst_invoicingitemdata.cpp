// Invoicing items without widgets: the items and settings read, the merge of stored
// rows into the item list, the completeness check, and what a save and a copy to other
// offices write, including a failing insert that must leave nothing half done and a
// save over another administrator's changes.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "invoicing/InvoicingItemData.h"

#include <functional>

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

// The subject 6001 the rows are posted to, in use.
void Subject6001(const TestDb& db) {
    if (db.Count("财务科目", "科目代号 = '6001'") == 0)
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('6001', '主营业务收入')");
}

// Offices GL01 and GL02 and the charge items A, B and C, for the saves.
void OfficesAndItems(const TestDb& db) {
    Subject6001(db);
    db.Script(QStringLiteral(
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('GL01', '一号');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('GL02', '二号');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('A', '甲');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('B', '乙');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('C', '丙');\n"));
}

// The office's rows for the items as the window reads them: a stored setting as stored,
// an item without one blank.
QList<Row> ReadRows(const QString& office, const QStringList& items) {
    const QList<Setting> settings = LoadSettings(office);
    QList<Row> rows;
    for (const QString& item : items) {
        Row r;
        r.item = item;
        for (const Setting& s : settings)
            if (s.item == item)
                r = Row{s.id, s.item, s.storedSubject, s.skdh, s.skxm, s.rate, s.special, s.constraintCode, s.zeroRate};
        rows << r;
    }
    return rows;
}
// Every row given as an edit of the user, the rows left as read among them.
QList<Edit> EditsOf(const QList<Row>& read, const QList<Row>& now) {
    QList<Edit> edits;
    for (int i = 0; i < now.size(); ++i) edits << Edit{i, read.value(i), now[i]};
    return edits;
}

// A save of rows with nothing changed meanwhile: what the window read is what is stored.
SaveCounts SaveAsStored(const QString& office, const QList<Row>& now) {
    QList<Row> read;
    const QList<Setting> settings = LoadSettings(office);
    for (const Row& n : now) {
        Row r;
        r.id = n.id;
        r.item = n.item;
        for (const Setting& s : settings)
            if (s.id == n.id && n.id != 0)
                r = Row{s.id, s.item, s.storedSubject, s.skdh, s.skxm, s.rate, s.special, s.constraintCode, s.zeroRate};
        read << r;
    }
    return SaveSettings(office, EditsOf(read, now));
}

// The office S storing the rows given, and its settings as the window reads them for the
// items listed (an item without a setting read blank): what a copy from S is given.
QList<Row> SourceRead(const QList<Row>& rows, const QStringList& listed) {
    Sql::Transaction tx;
    Sql::Prepared insert("INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码,"
                         " 零税率标识) VALUES ('S', ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Row& r : rows)
        insert.Run({r.item, Sql::TextOrNull(r.subject), r.skdh, r.skxm, r.rate, Sql::TextOrNull(r.special),
                    Sql::TextOrNull(r.constraintCode), Sql::TextOrNull(r.zeroRate)});
    tx.Commit();
    return ReadRows("S", listed);
}

// Offices stored, by their codes.
void Offices(const TestDb& db, const QStringList& codes) {
    Subject6001(db);
    for (const QString& code : codes) db.Exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES (?, ?)", {code, code});
}

// Offices T0001 … T2500 stored, in one transaction; their codes.
QStringList ThousandsOfOffices() {
    QStringList codes;
    for (int i = 1; i <= 2500; ++i) codes << QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
    Sql::Transaction tx;
    Sql::Prepared office("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES (?, ?)");
    for (const QString& code : codes) office.Run({code, code});
    tx.Commit();
    return codes;
}

// The statements run by `run` whose text names `table`.
int StatementsNaming(const char* table, const std::function<void()>& run) {
    struct Count {
        QByteArray table;
        int n = 0;
    } count{table};
    sqlite3_trace_v2(SharedSqlite(), SQLITE_TRACE_STMT, [](unsigned, void* c, void* stmt, void*) {
        auto* counted = static_cast<Count*>(c);
        const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (text && QByteArray(text).contains(counted->table)) ++counted->n;
        return 0;
    }, &count);
    run();
    sqlite3_trace_v2(SharedSqlite(), 0, nullptr, nullptr);
    return count.n;
}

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
        OfficesAndItems(db);
        Row a = Complete("A");
        a.subject.clear();
        Row subjectOnly;
        subjectOnly.item = "C";
        subjectOnly.subject = "6001";
        QCOMPARE(SaveAsStored("GL01", {a, subjectOnly}).inserted, 1);
        QCOMPARE(Stored(db, "GL01"), QStringList({"A:Null:301:服务:6:Null:Null:Null"}));

        a.id = db.Value("SELECT ID FROM 税控盘收费项目设置").toLongLong();
        a.subject = "6001";
        a.special = "免税";
        a.constraintCode = "03";
        a.zeroRate = "2 ";
        const SaveCounts n = SaveAsStored("GL01", {a});
        QCOMPARE(n.updated, 1);
        QCOMPARE(n.inserted, 0);
        QCOMPARE(n.ids, QList<qint64>{a.id});
        QCOMPARE(Stored(db, "GL01"), QStringList({"A:6001:301:服务:6:免税:03:2 "}));
    }

    // An emptied row deletes its stored row; an ID of another office is never touched: a
    // row with one is refused as gone, and nothing is written.
    void deletesEmptiedRowsWithinTheOffice() {
        TestDb db;
        OfficesAndItems(db);
        Store(db, "GL01", "A", "6001");
        Store(db, "GL01", "B", "6001");
        Store(db, "GL02", "A", "6001");
        auto id = [&](const QString& office, const QString& item) {
            return db.Value("SELECT ID FROM 税控盘收费项目设置 WHERE 管理处 = ? AND DH = ?", {office, item}).toLongLong();
        };
        const Row emptied{.id = id("GL01", "A"), .item = "A", .subject = "6001"};
        const SaveCounts refused = SaveAsStored("GL01", {emptied, Complete("B", id("GL02", "A"))});
        QCOMPARE(refused.outcome, SaveOutcome::SettingGone);
        QCOMPARE(refused.row, 1);
        QCOMPARE(Stored(db, "GL01").size(), 2);
        QCOMPARE(Stored(db, "GL02"), QStringList({"A:6001:1:名:6:Null:Null:Null"}));

        const SaveCounts n = SaveAsStored("GL01", {emptied});
        QCOMPARE(n.outcome, SaveOutcome::Saved);
        QCOMPARE(n.deleted, 1);
        QCOMPARE(n.ids, QList<qint64>{0});
        QCOMPARE(Stored(db, "GL01"), QStringList({"B:6001:1:名:6:Null:Null:Null"}));
        QCOMPARE(Stored(db, "GL02"), QStringList({"A:6001:1:名:6:Null:Null:Null"}));
    }

    // What the window read of GL01 (items A and B stored, C not), another administrator's
    // change, then the user's edit saved: only what the user changed is written, over what
    // is stored now.
    void aSaveOverAnothersChange_data() {
        QTest::addColumn<QString>("other");      // the other's statement
        QTest::addColumn<QString>("edit");       // ITEM:rate=V, ITEM:empty or ITEM:add
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("row");            // the row refused
        QTest::addColumn<QStringList>("stored");  // GL01's rows after, DH:SKDH:税率
        QTest::newRow("B's rate changed by the other, A's rate typed: B keeps it")
            << "UPDATE 税控盘收费项目设置 SET 税率 = '13' WHERE 管理处 = 'GL01' AND DH = 'B'" << "A:rate=9"
            << int(SaveOutcome::Saved) << -1 << QStringList{"A:1:9", "B:1:13"};
        QTest::newRow("A's rate changed by both: nothing written")
            << "UPDATE 税控盘收费项目设置 SET 税率 = '13' WHERE 管理处 = 'GL01' AND DH = 'A'" << "A:rate=9"
            << int(SaveOutcome::ChangedMeanwhile) << 0 << QStringList{"A:1:13", "B:1:6"};
        QTest::newRow("C added by the other with its own number: no second setting")
            << "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('GL01', 'C', '77', '丙', '3')"
            << "C:add" << int(SaveOutcome::ChangedMeanwhile) << 2 << QStringList{"A:1:6", "B:1:6", "C:77:3"};
        QTest::newRow("C added by the other as the user adds it: one setting")
            << "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率) VALUES ('GL01', 'C', '6001', '301', '服务', '6')"
            << "C:add" << int(SaveOutcome::Saved) << -1 << QStringList{"A:1:6", "B:1:6", "C:301:6"};
        QTest::newRow("B deleted by the other, A's rate typed: B stays deleted")
            << "DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'GL01' AND DH = 'B'" << "A:rate=9"
            << int(SaveOutcome::Saved) << -1 << QStringList{"A:1:9"};
        QTest::newRow("A deleted by the other, A's rate typed: gone, not written anew")
            << "DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'GL01' AND DH = 'A'" << "A:rate=9"
            << int(SaveOutcome::SettingGone) << 0 << QStringList{"B:1:6"};
        QTest::newRow("A emptied, B changed by the other: A deleted, B kept")
            << "UPDATE 税控盘收费项目设置 SET SKDH = '5' WHERE 管理处 = 'GL01' AND DH = 'B'" << "A:empty"
            << int(SaveOutcome::Saved) << -1 << QStringList{"B:5:6"};
        QTest::newRow("A emptied, A's number changed by the other: nothing deleted")
            << "UPDATE 税控盘收费项目设置 SET SKDH = '5' WHERE 管理处 = 'GL01' AND DH = 'A'" << "A:empty"
            << int(SaveOutcome::ChangedMeanwhile) << 0 << QStringList{"A:5:6", "B:1:6"};
        QTest::newRow("the office deleted: nothing written") << "DELETE FROM 设置管理处 WHERE GYD_DH = 'GL01'" << "C:add"
                                                             << int(SaveOutcome::OfficeGone) << -1
                                                             << QStringList{"A:1:6", "B:1:6"};
        QTest::newRow("C's charge item deleted: nothing written") << "DELETE FROM SetupSFXM WHERE DH = 'C'" << "C:add"
                                                                  << int(SaveOutcome::ItemGone) << 2
                                                                  << QStringList{"A:1:6", "B:1:6"};
        QTest::newRow("the subject of C's new setting ended: nothing written")
            << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '6001'" << "C:add" << int(SaveOutcome::SubjectGone) << 2
            << QStringList{"A:1:6", "B:1:6"};
        QTest::newRow("the subject of A ended, A's rate typed: written, A keeps its subject")
            << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '6001'" << "A:rate=9" << int(SaveOutcome::Saved) << -1
            << QStringList{"A:1:9", "B:1:6"};
    }
    void aSaveOverAnothersChange() {
        QFETCH(QString, other);
        QFETCH(QString, edit);
        QFETCH(int, outcome);
        QFETCH(int, row);
        QFETCH(QStringList, stored);
        TestDb db;
        OfficesAndItems(db);
        Store(db, "GL01", "A", "6001");
        Store(db, "GL01", "B", "6001");
        Store(db, "GL02", "B", "6001");
        const QStringList items{"A", "B", "C"};
        const QList<Row> read = ReadRows("GL01", items);
        OtherAdmin(db).Exec(other);
        QList<Row> now = read;
        Row& edited = now[items.indexOf(edit.section(':', 0, 0))];
        const QString what = edit.section(':', 1);
        if (what.startsWith("rate=")) edited.rate = what.mid(5);
        if (what == "empty") edited.skdh = edited.skxm = edited.rate = QString();
        if (what == "add") edited = Complete(edited.item);
        const SaveCounts n = SaveSettings("GL01", EditsOf(read, now));
        QCOMPARE(int(n.outcome), outcome);
        QCOMPARE(n.row, row);
        QStringList after;
        for (const QSqlRecord& r : db.Rows("SELECT DH, SKDH, 税率 FROM 税控盘收费项目设置 WHERE 管理处 = 'GL01' ORDER BY DH, ID"))
            after << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()}.join(':');
        QCOMPARE(after, stored);
        QCOMPARE(Stored(db, "GL02"), QStringList({"B:6001:1:名:6:Null:Null:Null"}));
    }

    // A row saved untouched writes nothing: the cells the user left as shown keep what was
    // read, also a subject the grid shows in place of a stored Null.
    void changedTakesOnlyTheCellsTheUserChanged_data() {
        QTest::addColumn<QStringList>("read");   // subject|SKDH|SKXM|税率|特殊 per row
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QString>("now");
        QTest::newRow("nothing changed, a default subject shown for a stored Null")
            << QStringList{"|1|名|6|"} << QStringList{"6001|1|名|6|"} << QStringList{"6001|1|名|6|"} << "|1|名|6|";
        QTest::newRow("the rate changed") << QStringList{"|1|名|6|"} << QStringList{"6001|1|名|6|"}
                                          << QStringList{"6001|1|名|9|"} << "|1|名|9|";
        QTest::newRow("the subject picked") << QStringList{"|1|名|6|"} << QStringList{"6001|1|名|6|"}
                                            << QStringList{"2221|1|名|6|免税"} << "2221|1|名|6|免税";
    }
    void changedTakesOnlyTheCellsTheUserChanged() {
        QFETCH(QStringList, read);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, grid);
        QFETCH(QString, now);
        const auto row = [](const QString& text) {
            const QStringList c = text.split('|');
            return Row{.id = 5, .item = "A", .subject = c[0], .skdh = c[1], .skxm = c[2], .rate = c[3], .special = c[4]};
        };
        const Row r = row(read[0]);
        const Row n = Changed(r, row(shown[0]), row(grid[0]));
        QCOMPARE(QStringList({n.subject, n.skdh, n.skxm, n.rate, n.special}).join('|'), now);
        QCOMPARE(Differs(r, n), now != read[0]);
        // Only a row the user changed goes to the save at all.
        QCOMPARE(Edited(row(shown[0]), row(grid[0])), grid[0] != shown[0]);
    }

    void aFailingSaveWritesNothing() {
        TestDb db;
        OfficesAndItems(db);
        Store(db, "GL01", "A", "6001");
        RefuseOffice(db, "GL01");
        const qint64 a = db.Value("SELECT ID FROM 税控盘收费项目设置").toLongLong();
        Row changed = Complete("A", a);
        changed.skdh = "999";
        QVERIFY_THROWS_EXCEPTION(DbError, SaveAsStored("GL01", {changed, Complete("B")}));
        QCOMPARE(Stored(db, "GL01"), QStringList({"A:6001:1:名:6:Null:Null:Null"}));
    }

    // Only rows with an ID are copied, and each target keeps exactly those.
    void copiesReplaceEachTarget() {
        TestDb db;
        Offices(db, {"T", "U"});
        Store(db, "T", "B", "6001", "old");
        Store(db, "T", "C", "6001", "old");
        Store(db, "U", "X", QVariant(), "old");
        const QList<Row> read = SourceRead({Complete("A"), Complete("B")}, {"A", "B", "D"});
        QCOMPARE(ApplyToOffices("S", read, read, {"T", "U"}).replaced, 2);
        const QStringList copied{"A:6001:301:服务:6:Null:Null:Null", "B:6001:301:服务:6:Null:Null:Null"};
        QCOMPARE(Stored(db, "T"), copied);
        QCOMPARE(Stored(db, "U"), copied);

        const QList<Row> none = ReadRows("S", {"D"});
        QCOMPARE(ApplyToOffices("S", none, none, {"T"}).replaced, 0);
        QCOMPARE(Stored(db, "T"), copied);
    }

    // A copy refused at one office changes no office: the offices before it are rolled
    // back too. Once the refusal goes, the same copy replaces them all.
    void aFailingCopyChangesNoOffice() {
        TestDb db;
        Offices(db, {"T", "U", "V"});
        Store(db, "T", "C", "6001", "old");
        Store(db, "U", "C", "6001", "old");
        Store(db, "V", "C", "6001", "old");
        RefuseOffice(db, "V");
        const QList<Row> rows = SourceRead({Complete("A"), Complete("B")}, {"A", "B"});
        QVERIFY_THROWS_EXCEPTION(DbError, ApplyToOffices("S", rows, rows, {"T", "U", "V"}));
        for (const char* office : {"T", "U", "V"}) QCOMPARE(Stored(db, office), QStringList({"C:6001:old:名:6:Null:Null:Null"}));
        db.Exec("DROP TRIGGER refuse");
        QCOMPARE(ApplyToOffices("S", rows, rows, {"T", "U", "V"}).replaced, 3);
        for (const char* office : {"T", "U", "V"}) QCOMPARE(Stored(db, office).size(), 2);
    }

    // A copy to offices of which one was deleted by another administrator after the
    // window listed them: no office is changed, and the one gone is named. The check is
    // made inside the copy's transaction, which holds what it checked until it commits:
    // a delete tried as the copy checks the offices waits for it, the copy writes every
    // office, and the delete goes through once the copy has committed.
    void aCopyToAnOfficeGoneChangesNoOffice_data() {
        QTest::addColumn<bool>("whileCopying");  // deleted as the copy starts, not before it
        QTest::newRow("deleted before 应用") << false;
        QTest::newRow("deleted as the copy starts: the delete waits") << true;
    }
    void aCopyToAnOfficeGoneChangesNoOffice() {
        QFETCH(bool, whileCopying);
        TestDb db;
        Offices(db, {"T", "U", "V"});
        for (const char* office : {"T", "U", "V"}) Store(db, office, "C", "6001", "old");
        const QList<Row> rows = SourceRead({Complete("A"), Complete("B")}, {"A", "B"});
        const QString gone = QStringLiteral("DELETE FROM 设置管理处 WHERE GYD_DH = 'U'");
        OtherAdmin other(db);
        std::unique_ptr<Meanwhile> meanwhile;
        if (whileCopying) meanwhile = other.When("SELECT COUNT(DISTINCT GYD_DH) FROM 设置管理处", gone);
        else other.Exec(gone);
        const ApplyOutcome outcome = ApplyToOffices("S", rows, rows, {"T", "U", "V"});
        if (meanwhile) {
            QVERIFY(meanwhile->Ran());
            QVERIFY(!meanwhile->Committed());
            QCOMPARE(outcome.replaced, 3);
            QVERIFY(outcome.gone.isEmpty());
            for (const char* office : {"T", "U", "V"}) QCOMPARE(Stored(db, office).size(), 2);
            QVERIFY(other.TryExec(gone, 2000));
            return;
        }
        QCOMPARE(outcome.replaced, 0);
        QCOMPARE(outcome.gone, QStringList{"U"});
        for (const char* office : {"T", "U", "V"}) QCOMPARE(Stored(db, office), QStringList({"C:6001:old:名:6:Null:Null:Null"}));
    }

    // A copy goes only to offices in use, and only with subjects in use: an office or a
    // subject another ended after the window listed it refuses the copy, nothing written.
    void aCopyOnlyUnderOfficesAndSubjectsInUse_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("offices");   // the offices said gone
        QTest::addColumn<QStringList>("subjects");  // the subjects said gone
        QTest::newRow("office U ended") << "UPDATE 设置管理处 SET 终止日期 = '2020-01-01' WHERE GYD_DH = 'U'" << QStringList{"U"}
                                        << QStringList{};
        QTest::newRow("subject 6001 ended") << "UPDATE 财务科目 SET 终止日期 = '2020-01-01' WHERE 科目代号 = '6001'"
                                            << QStringList{} << QStringList{"6001"};
    }
    void aCopyOnlyUnderOfficesAndSubjectsInUse() {
        QFETCH(QString, other);
        QFETCH(QStringList, offices);
        QFETCH(QStringList, subjects);
        TestDb db;
        Offices(db, {"T", "U"});
        for (const char* office : {"T", "U"}) Store(db, office, "C", "6001", "old");
        const QList<Row> rows = SourceRead({Complete("A"), Complete("B")}, {"A", "B"});
        OtherAdmin(db).Exec(other);
        const ApplyOutcome outcome = ApplyToOffices("S", rows, rows, {"T", "U"});
        QCOMPARE(outcome.replaced, 0);
        QCOMPARE(outcome.gone, offices);
        QCOMPARE(outcome.subjectsGone, subjects);
        for (const char* office : {"T", "U"}) QCOMPARE(Stored(db, office), QStringList({"C:6001:old:名:6:Null:Null:Null"}));
    }

    // A copy is of the source's settings as the window read them, and only while they are
    // stored so: another's change, addition or deletion of a setting of a listed item
    // after the read refuses the copy (nothing written to any office); a change that
    // leaves what was read as it is (an unlisted item, the same value written again)
    // does not. Another's change tried as the copy reads the source waits for the copy.
    void aCopyIsOfWhatTheWindowRead_data() {
        QTest::addColumn<QString>("other");    // the other's statement on S's settings
        QTest::addColumn<bool>("atTheRead");   // tried as the copy reads S, not before
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing meanwhile") << QString() << false << false;
        QTest::newRow("A's number changed") << "UPDATE 税控盘收费项目设置 SET SKDH = '0099', 税率 = '9' WHERE 管理处 = 'S' AND DH = 'A'"
                                            << false << true;
        QTest::newRow("A's subject emptied") << "UPDATE 税控盘收费项目设置 SET 应税科目 = NULL WHERE 管理处 = 'S' AND DH = 'A'"
                                             << false << true;
        QTest::newRow("A's special management set")
            << "UPDATE 税控盘收费项目设置 SET 增值税特殊管理 = '免税' WHERE 管理处 = 'S' AND DH = 'A'" << false << true;
        QTest::newRow("B's setting deleted") << "DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'S' AND DH = 'B'" << false << true;
        QTest::newRow("a setting added for D, read without one")
            << "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('S', 'D', '1', '名', '3')" << false << true;
        QTest::newRow("a second setting added for A")
            << "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('S', 'A', '301', '服务', '6')" << false << true;
        QTest::newRow("a setting added for X, not listed")
            << "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('S', 'X', '1', '名', '3')" << false << false;
        QTest::newRow("A's number written again as it was")
            << "UPDATE 税控盘收费项目设置 SET SKDH = '301' WHERE 管理处 = 'S' AND DH = 'A'" << false << false;
        QTest::newRow("A's number changed as the copy reads S: the change waits")
            << "UPDATE 税控盘收费项目设置 SET SKDH = '0099' WHERE 管理处 = 'S' AND DH = 'A'" << true << false;
    }
    void aCopyIsOfWhatTheWindowRead() {
        QFETCH(QString, other);
        QFETCH(bool, atTheRead);
        QFETCH(bool, refused);
        TestDb db;
        Offices(db, {"T"});
        Store(db, "T", "C", "6001", "old");
        const QList<Row> read = SourceRead({Complete("A"), Complete("B")}, {"A", "B", "D"});
        const QStringList source = Stored(db, "S");
        OtherAdmin admin(db);
        std::unique_ptr<Meanwhile> meanwhile;
        if (atTheRead) meanwhile = admin.When("SELECT ID, DH, 应税科目", other);
        else if (!other.isEmpty()) admin.Exec(other);
        const ApplyOutcome outcome = ApplyToOffices("S", read, read, {"T"});
        QCOMPARE(outcome.sourceChanged, refused);
        QCOMPARE(outcome.replaced, refused ? 0 : 1);
        const QStringList copied{"A:6001:301:服务:6:Null:Null:Null", "B:6001:301:服务:6:Null:Null:Null"};
        QCOMPARE(Stored(db, "T"), refused ? QStringList{"C:6001:old:名:6:Null:Null:Null"} : copied);
        if (!meanwhile) return;
        QVERIFY(meanwhile->Ran());
        QVERIFY(!meanwhile->Committed());
        QCOMPARE(Stored(db, "S"), source);
        QVERIFY(admin.TryExec(other, 2000));
    }

    // The source's own code among the targets (also under another row of the office
    // table, which does not forbid a code twice): nothing is written under it, the other
    // targets get the copy.
    void nothingIsWrittenUnderTheSource() {
        TestDb db;
        Offices(db, {"S", "S", "T"});
        const QList<Row> read = SourceRead({Complete("A"), Complete("B")}, {"A", "B"});
        const QStringList source = Stored(db, "S");
        db.Exec("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('S', 'X', '9', '未列', '1')");
        const ApplyOutcome outcome = ApplyToOffices("S", read, read, {"S", "T", "S"});
        QCOMPARE(outcome.replaced, 1);
        QCOMPARE(Stored(db, "S"), source + QStringList{"X:Null:9:未列:1:Null:Null:Null"});
        QCOMPARE(Stored(db, "T").size(), 2);
        QCOMPARE(ApplyToOffices("S", read, read, {"S"}).replaced, 0);
        QCOMPARE(Stored(db, "S").size(), 3);
    }

    // A copy to thousands of offices, some of which another administrator deleted after
    // the window listed them (one in each statement of the check, one named twice among
    // the targets): nothing is written, and each office gone is named once, in the order
    // of the targets. The offices are read a thousand a statement, never one a target.
    void aCopyToThousandsOfOfficesNamesEachOneGone() {
        TestDb db;
        QStringList targets = ThousandsOfOffices();
        Store(db, "T0001", "C", "6001", "old");
        OtherAdmin(db).Exec("DELETE FROM 设置管理处 WHERE GYD_DH IN ('T0002', 'T1500', 'T2500')");
        targets << QStringLiteral("T1500");
        const QList<Row> rows = SourceRead({Complete("A"), Complete("B")}, {"A", "B"});
        ApplyOutcome outcome;
        const int checks = StatementsNaming("FROM 设置管理处", [&] { outcome = ApplyToOffices("S", rows, rows, targets); });
        QCOMPARE(outcome.gone, QStringList({"T0002", "T1500", "T2500"}));
        QCOMPARE(outcome.replaced, 0);
        QCOMPARE(Stored(db, "T0001"), QStringList({"C:6001:old:名:6:Null:Null:Null"}));
        QCOMPARE(db.Count("税控盘收费项目设置", "管理处 <> 'S'"), 1);
        // Three statements count the offices, a thousand at most each; each comes out
        // short, so its offices are read once more to name the ones gone.
        QCOMPARE(checks, 6);
    }

    // A copy to thousands of offices, one of them named twice (in two statements' share of
    // the offices), and an office stored twice: each office ends with one copy of each row
    // with its values (Null cells included), an office not named keeps its own, and the
    // writes are a few statements for all the offices, never some for each.
    void aCopyToThousandsOfOfficesWritesEachOnce() {
        TestDb db;
        QStringList targets = ThousandsOfOffices();
        Offices(db, {"T0002", "KEEP"});
        for (const char* office : {"T0001", "T2500", "KEEP"}) Store(db, office, "C", "6001", "old");
        targets << QStringLiteral("T0002");
        Row special = Complete("B", 2);
        special.subject.clear();
        special.special = QStringLiteral("免税");
        special.zeroRate = QStringLiteral("1");
        const QList<Row> rows = SourceRead({Complete("A"), special}, {"A", "B"});
        ApplyOutcome outcome;
        const int writes = StatementsNaming("税控盘收费项目设置", [&] { outcome = ApplyToOffices("S", rows, rows, targets); });
        QCOMPARE(outcome.replaced, 2501);
        QVERIFY(outcome.gone.isEmpty());
        const QStringList copied{"A:6001:301:服务:6:Null:Null:Null", "B:Null:301:服务:6:免税:Null:1"};
        for (const char* office : {"T0001", "T0002", "T1000", "T1001", "T2500"}) QCOMPARE(Stored(db, office), copied);
        QCOMPARE(db.Count("税控盘收费项目设置", "管理处 <> 'S'"), 2 * 2500 + 1);
        QCOMPARE(Stored(db, "KEEP"), QStringList({"C:6001:old:名:6:Null:Null:Null"}));
        // The source's settings read once; 250 offices a statement: a delete and an insert
        // of each row for each share.
        QCOMPARE(writes, 1 + 3 * 11);
    }

    // A save that adds settings for thousands of items at once: the items and the
    // office's settings for them are read a thousand a statement, never one a row. An
    // item another deleted meanwhile refuses the save at its row; an item another gave a
    // setting of its own meanwhile refuses it as changed at its row; nothing is written.
    void aSaveOfThousandsOfRowsChecksThemTogether_data() {
        QTest::addColumn<QString>("other");  // the other's statement, before the save
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("stored");     // GL01's settings after
        QTest::newRow("nothing meanwhile: all added") << QString() << int(SaveOutcome::Saved) << -1 << 2500;
        QTest::newRow("an item of the last statement deleted")
            << "DELETE FROM SetupSFXM WHERE DH = 'I2400'" << int(SaveOutcome::ItemGone) << 2399 << 0;
        QTest::newRow("a setting added by the other")
            << "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('GL01', 'I1200', '77', '其他', '3')"
            << int(SaveOutcome::ChangedMeanwhile) << 1199 << 1;
    }
    void aSaveOfThousandsOfRowsChecksThemTogether() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(int, row);
        QFETCH(int, stored);
        TestDb db;
        Offices(db, {"GL01"});
        QList<Edit> edits;
        {
            Sql::Transaction tx;
            Sql::Prepared item("INSERT INTO SetupSFXM (DH, XM) VALUES (?, ?)");
            for (int i = 1; i <= 2500; ++i) {
                const QString code = QStringLiteral("I%1").arg(i, 4, 10, QLatin1Char('0'));
                item.Run({code, code});
                edits << Edit{i - 1, Row{.item = code}, Complete(code)};
            }
            tx.Commit();
        }
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        int checks = 0;
        sqlite3_trace_v2(SharedSqlite(), SQLITE_TRACE_STMT, [](unsigned, void* count, void* stmt, void*) {
            const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
            if (text && QByteArray(text).startsWith("SELECT")) ++*static_cast<int*>(count);
            return 0;
        }, &checks);
        const SaveCounts n = SaveSettings("GL01", edits);
        sqlite3_trace_v2(SharedSqlite(), 0, nullptr, nullptr);
        QCOMPARE(int(n.outcome), outcome);
        QCOMPARE(n.row, row);
        QCOMPARE(db.Count("税控盘收费项目设置", "管理处 = 'GL01'"), stored);
        if (n.outcome == SaveOutcome::Saved) {
            QCOMPARE(n.inserted, 2500);
            QCOMPARE(n.ids.size(), 2500);
        }
        // The office, the subject, three statements of items, three of settings (and the
        // stored row of the item another set, read by the update that refuses it).
        QVERIFY2(checks <= 9, qPrintable(QString::number(checks)));
    }
};

QTEST_MAIN(TestInvoicingItemData)
#include "tst_invoicingitemdata.moc"
