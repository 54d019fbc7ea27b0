// Document types, kinds, numbering rules and attachment rows, without widgets.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "db/DbError.h"
#include "documents/AttachmentData.h"
#include "documents/AttachmentViewer.h"
#include "documents/DocumentKindData.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace DocumentKindData;

namespace {
// Two types; type 01 holds kind K1 (with rule and two attachments), type 02 holds K2.
void Fixture(const TestDb& db) {
    // The attachment rows name 行政文件ID 1 and 2. This relies on K1 and K2 getting IDs 1 and 2 in a
    // fresh database.
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('02', '通知');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用) VALUES ('K1', '发文', '01', '多级', 1, 0, 1, 1);\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用) VALUES ('K2', '会议', '02', '单级', 0, 1, 0, 0);\n"
        "INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数) VALUES ('K1', '发文', '司发', 0, 1, 0, 4);\n"
        "INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数) VALUES ('K2', '会议', '会', 0, 0, 0, 3);\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型) VALUES (1, 'K1', '样本', 'doc');\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型) VALUES (1, 'K1', '图片', 'jpg');\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型) VALUES (2, 'K2', '会议样本', 'doc');\n"));
}
// MIN(ID) picks the first type of a code, since some tests add a second type that reuses '01'.
qint64 TypeId(const TestDb& db, const QString& code) {
    return db.Value(QStringLiteral("SELECT MIN(ID) FROM XZ文件类型 WHERE 类型编号 = ?"), {code}).toLongLong();
}
qint64 KindId(const TestDb& db, const QString& code) {
    return db.Value(QStringLiteral("SELECT ID FROM XZ文件名称 WHERE 文件编号 = ?"), {code}).toLongLong();
}
// The type of this ID as the list reads it.
DocType Type(qint64 id) {
    for (const DocType& t : LoadTypes())
        if (t.id == id) return t;
    return DocType{id};
}
// The IDs of the files the panel lists for a kind.
QList<qint64> Files(const QString& kindCode) {
    QList<qint64> ids;
    for (const AttachmentData::Attachment& a : AttachmentData::LoadAttachments(kindCode)) ids << a.id;
    return ids;
}
}

class TstDocumentKindData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Registered once for every slot. Only the slots that create the 测试步骤 table give it rows.
        TestSupport::InitEnvironment();
        // A table of a later screen whose rows hang on a kind's code.
        RegisterDependent(QStringLiteral("测试步骤"), QStringLiteral("文件编号"), KindKey::ByCode);
    }

    void typeCodeChange_data() {
        QTest::addColumn<bool>("otherTypeKeepsOldCode");
        QTest::addColumn<QString>("kindTypeAfter");
        QTest::newRow("kinds follow the new code") << false << "09";
        QTest::newRow("another type keeps the old code") << true << "01";
    }
    // The new code and name arrive padded and are stored trimmed. Kinds follow the new code only
    // when no other type still holds '01'. K2 under '02' is never touched, and an unknown ID
    // answers NotFound.
    void typeCodeChange() {
        QFETCH(bool, otherTypeKeepsOldCode);
        QFETCH(QString, kindTypeAfter);
        TestDb db;
        Fixture(db);
        if (otherTypeKeepsOldCode) db.Exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '重复')"));
        QCOMPARE(UpdateType(DocType{TypeId(db, "01"), "01", "公文"}, QStringLiteral(" 09 "), QStringLiteral(" 公文 ")), TypeSave::Saved);
        QCOMPARE(db.Value("SELECT 文件类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(), kindTypeAfter);
        QCOMPARE(db.Count("XZ文件类型", "类型编号 = '09' AND 类型名称 = '公文'"), 1);
        QCOMPARE(db.Value("SELECT 文件类型 FROM XZ文件名称 WHERE 文件编号 = 'K2'").toString(), QStringLiteral("02"));
        QCOMPARE(UpdateType(DocType{999, "x", "y"}, "x", "z"), TypeSave::NotFound);
    }

    // A type saved while another administrator changed it: a box left as read keeps what
    // the other stored, a box both changed refuses the save (nothing written, the kinds
    // stay under their code), a type deleted meanwhile is gone.
    void typeSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");  // the other's change to type 01 公文
        QTest::addColumn<QString>("code");   // the boxes as the user leaves them
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // 类型编号 类型名称 of the type, the type of kind K1
        const QString renamed = "UPDATE XZ文件类型 SET 类型名称 = '行政公文' WHERE 类型编号 = '01'";
        QTest::newRow("another's name kept, the user's code written")
            << renamed << "09" << "公文" << int(TypeSave::Saved) << "09 行政公文 09";
        QTest::newRow("another's code kept, the user's name written")
            << "UPDATE XZ文件类型 SET 类型编号 = '07' WHERE 类型编号 = '01'" << "01" << "新名" << int(TypeSave::Saved) << "07 新名 01";
        QTest::newRow("both renamed it: refused") << renamed << "01" << "公文类" << int(TypeSave::ChangedMeanwhile)
                                                  << "01 行政公文 01";
        QTest::newRow("the same name by both") << renamed << "01" << "行政公文" << int(TypeSave::Saved) << "01 行政公文 01";
        QTest::newRow("both changed the code: refused, the kinds stay")
            << "UPDATE XZ文件类型 SET 类型编号 = '07' WHERE 类型编号 = '01'" << "09" << "公文" << int(TypeSave::ChangedMeanwhile)
            << "07 公文 01";
        // With the row gone, r is empty. The stored string is then just a blank followed by K1's
        // type, which is still '01'.
        QTest::newRow("deleted by another") << "DELETE FROM XZ文件类型 WHERE 类型编号 = '01'" << "09" << "公文"
                                            << int(TypeSave::NotFound) << " 01";
    }
    void typeSavedOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, code);
        QFETCH(QString, name);
        TestDb db;
        Fixture(db);
        const qint64 id = TypeId(db, "01");
        // The first listed type must be '01', as the next line checks, so the read is the type the
        // other changes.
        const DocType read = LoadTypes().value(0);
        QCOMPARE(read.id, id);
        OtherAdmin(db).Exec(other);
        // Filled by UpdateType with the type as stored after a save, including the other's change.
        DocType now;
        // QTEST compares against the "result" column. QFETCH of the same column below then makes
        // it a local for the branch.
        QTEST(int(UpdateType(read, code, name, &now)), "result");
        const QSqlRecord r = db.Rows("SELECT 类型编号, 类型名称 FROM XZ文件类型 WHERE ID = ?", {id}).value(0);
        // A type saved is handed back as stored, another's change included.
        QFETCH(int, result);
        if (result == int(TypeSave::Saved))
            QCOMPARE(QString::number(now.id) + ' ' + now.code + ' ' + now.name,
                     QString::number(id) + ' ' + r.value(0).toString() + ' ' + r.value(1).toString());
        // Builds "code name kindtype". The first two parts are empty when the type row is gone.
        QTEST((r.isEmpty() ? QString() : r.value(0).toString() + ' ' + r.value(1).toString()) + ' ' +
                  db.Value("SELECT 文件类型 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(),
              "stored");
    }

    void deleteType_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<int>("expected");
        QTest::newRow("type with kinds") << "01" << false << int(TypeDelete::HasKinds);
        QTest::newRow("type without kinds") << "03" << false << int(TypeDelete::Deleted);
        // With a duplicate '01', the first-inserted one is deleted. Another type still holds the
        // code, so its kinds are not in the way. In every row the kinds stay at 2.
        QTest::newRow("one of two types of one code") << "01" << true << int(TypeDelete::Deleted);
    }
    void deleteType() {
        QFETCH(QString, code);
        QFETCH(bool, duplicate);
        QFETCH(int, expected);
        TestDb db;
        Fixture(db);
        db.Exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('03', '空')"));
        if (duplicate) db.Exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '重复')"));
        const int before = db.Count("XZ文件类型");
        QCOMPARE(int(DeleteType(Type(TypeId(db, code)))), expected);
        QCOMPARE(db.Count("XZ文件类型"), expected == int(TypeDelete::Deleted) ? before - 1 : before);
        QCOMPARE(db.Count("XZ文件名称"), 2);
        // An ID with no row answers NotFound, even though code '03' and name '空' match a stored
        // type.
        QCOMPARE(DeleteType(DocType{999, "03", "空"}), TypeDelete::NotFound);
    }

    void addKind_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("stored");
        QTest::newRow("new code") << "K3" << int(KindSave::Saved) << "K3";
        QTest::newRow("padded code stored trimmed") << "  K3 " << int(KindSave::Saved) << "K3";
        QTest::newRow("code of another type") << "K2" << int(KindSave::CodeTaken) << "";
        // The code is trimmed before the clash check, so " K2 " collides with K2 under type 02.
        QTest::newRow("padded code of another type") << " K2 " << int(KindSave::CodeTaken) << "";
    }
    void addKind() {
        QFETCH(QString, code);
        QFETCH(int, expected);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        DocKind k;
        k.code = code;
        k.name = QStringLiteral(" 新文件 ");
        k.typeCode = QStringLiteral("01");
        k.flow = QStringLiteral("单级");
        // The booleans are year, month and department short name, in that order, as the later
        // checks on rule.year, rule.month and rule.deptShort show.
        QCOMPARE(int(AddKind(k, NumberingRule{QStringLiteral("头"), 5, true, false, true})), expected);
        // A refused add writes neither a kind row nor a rule row.
        if (stored.isEmpty()) {
            QCOMPARE(db.Count("XZ文件名称"), 2);
            QCOMPARE(db.Count("编码规则"), 2);
            return;
        }
        // AddKind writes the new row's ID back into k.
        const auto saved = LoadKind(k.id);
        QVERIFY(saved);
        QCOMPARE(saved->code, stored);
        QCOMPARE(saved->name, QStringLiteral("新文件"));
        QCOMPARE(saved->typeCode, QStringLiteral("01"));
        // The rule is found by the trimmed name and the stored code.
        const NumberingRule rule = LoadRule(QStringLiteral("新文件"), stored);
        QCOMPARE(rule.head, QStringLiteral("头"));
        QCOMPARE(rule.digits, 5);
        QVERIFY(rule.year && !rule.month && rule.deptShort);
    }

    // Editing never changes code or type; a renamed kind takes its rule row along.
    void updateKindRename_data() {
        QTest::addColumn<bool>("ruleUnderNewName");
        QTest::newRow("rule row moves") << false;
        QTest::newRow("row already under the new name") << true;
    }
    void updateKindRename() {
        QFETCH(bool, ruleUnderNewName);
        TestDb db;
        Fixture(db);
        if (ruleUnderNewName)
            db.Exec(QStringLiteral("INSERT INTO 编码规则 (编号, 名称, 文头, 流水号位数) VALUES ('K1', '新名', '旧', 2)"));
        // Taken before the update, to show that the row is updated in place rather than replaced.
        const qint64 oldRule = db.Value("SELECT UniqueID FROM 编码规则 WHERE 编号 = 'K1' AND 名称 = '发文'").toLongLong();
        const DocKind read = *LoadKind(KindId(db, "K1"));
        DocKind k = read;
        k.code = QStringLiteral("ZZ");      // ignored on an edit
        k.typeCode = QStringLiteral("02");  // ignored on an edit
        k.name = QStringLiteral("新名 ");
        k.flow = QStringLiteral("单级");
        // The name "新名 " is stored trimmed. The code and type in k are ignored and written back
        // from the stored kind, so k.code reads K1 afterwards.
        QCOMPARE(UpdateKind(read, k, LoadRule("发文", "K1"), NumberingRule{QStringLiteral("司发"), 6, false, true, false}), KindSave::Saved);
        QCOMPARE(k.code, QStringLiteral("K1"));
        QCOMPARE(db.Value("SELECT 文件类型 FROM XZ文件名称 WHERE ID = ?", {k.id}).toString(), QStringLiteral("01"));
        QCOMPARE(db.Count("编码规则", "编号 = 'K1'"), 1);
        QCOMPARE(db.Count("编码规则", "编号 = 'K1' AND 名称 = '新名' AND 流水号位数 = 6 AND 是否含月 = 1"), 1);
        // With no row under the new name, the old row is moved and keeps its UniqueID.
        if (!ruleUnderNewName)
            QCOMPARE(db.Value("SELECT UniqueID FROM 编码规则 WHERE 编号 = 'K1'").toLongLong(), oldRule);
        k.id = 999;
        // An unknown ID answers NotFound before any rule comparison.
        QCOMPARE(UpdateKind(read, k, NumberingRule{}, NumberingRule{}), KindSave::NotFound);
    }

    // A kind saved while another administrator changed it: only what the user changed is
    // written, over what the window read; what the other changed of the rest stays; a
    // field both changed refuses the save and writes nothing (the kind, its rule and its
    // stamp stay as the other left them).
    void kindSavedOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");   // the other's change, on kind K1 发文 / its rule
        QTest::addColumn<QString>("user");    // what the user changes of what the window read
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");  // name flow 公告 通知 审批 公用 | head digits year month dept
        QTest::addColumn<bool>("stamped");    // 设置日期 written by this save
        QTest::newRow("another's 审批文件 kept, the user's name written")
            << "UPDATE XZ文件名称 SET 审批文件 = 0 WHERE 文件编号 = 'K1'" << "name" << int(KindSave::Saved)
            << "新名 多级 1 0 0 1 | 司发 4 1 0 0" << true;
        QTest::newRow("another's routing kept, the user's 审批文件 written")
            << "UPDATE XZ文件名称 SET 流程类型 = '单级' WHERE 文件编号 = 'K1'" << "approval" << int(KindSave::Saved)
            << "发文 单级 1 0 0 1 | 司发 4 1 0 0" << true;
        // Digits 8 come from the other's change. The rule row follows the user's new name, as the
        // join on code still finds it.
        QTest::newRow("another's digits kept, the rule follows the user's name")
            << "UPDATE 编码规则 SET 流水号位数 = 8 WHERE 编号 = 'K1'" << "name" << int(KindSave::Saved)
            << "新名 多级 1 0 1 1 | 司发 8 1 0 0" << true;
        // Both made the same change, so nothing is left to write and the stamp stays.
        QTest::newRow("the same change made by both")
            << "UPDATE XZ文件名称 SET 流程类型 = '单级' WHERE 文件编号 = 'K1'" << "flow" << int(KindSave::Saved)
            << "发文 单级 1 0 1 1 | 司发 4 1 0 0" << false;
        QTest::newRow("both renamed it: refused")
            << "UPDATE XZ文件名称 SET 文件名称 = '他名' WHERE 文件编号 = 'K1'" << "name" << int(KindSave::ChangedMeanwhile)
            << "他名 多级 1 0 1 1 | 司发 4 1 0 0" << false;
        QTest::newRow("both changed the head: refused, the name not written either")
            << "UPDATE 编码规则 SET 文头 = '他发' WHERE 编号 = 'K1'" << "name and head" << int(KindSave::ChangedMeanwhile)
            << "发文 多级 1 0 1 1 | 他发 4 1 0 0" << false;
        QTest::newRow("nothing changed") << "UPDATE XZ文件名称 SET 审批文件 = 0 WHERE 文件编号 = 'K1'" << "" << int(KindSave::Saved)
                                         << "发文 多级 1 0 0 1 | 司发 4 1 0 0" << false;
        // With no other change, a save of the rule alone still stamps the kind's 设置日期.
        QTest::newRow("only the rule changed") << "" << "head" << int(KindSave::Saved) << "发文 多级 1 0 1 1 | 我发 4 1 0 0" << true;
        QTest::newRow("deleted by another")
            << "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'" << "name" << int(KindSave::NotFound) << "" << false;
        QTest::newRow("deleted by another with its rule: no rule made for it")
            << "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'; DELETE FROM 编码规则 WHERE 编号 = 'K1'" << "head" << int(KindSave::NotFound) << ""
            << false;
    }
    void kindSavedOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(QString, user);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        // An old stamp lets a fresh write be told apart: its value no longer starts with
        // 2020-01-01.
        db.Exec("UPDATE XZ文件名称 SET 设置日期 = '2020-01-01 08:00:00'");
        const DocKind read = *LoadKind(KindId(db, "K1"));
        const NumberingRule readRule = LoadRule(read.name, read.code);
        DocKind now = read;
        NumberingRule nowRule = readRule;
        if (user.startsWith("name")) now.name = QStringLiteral("新名");
        if (user == "approval") now.approval = false;
        if (user == "flow") now.flow = QStringLiteral("单级");
        if (user.endsWith("head")) nowRule.head = QStringLiteral("我发");
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(UpdateKind(read, now, readRule, nowRule)), result);
        // A kind no longer stored gets no rule of the user's.
        if (result == int(KindSave::NotFound)) QCOMPARE(db.Count("编码规则", "文头 = '我发'"), 0);
        // The join by code pairs the kind with its rule row. Both being gone yields no rows.
        const QList<QSqlRecord> kind = db.Rows("SELECT k.文件名称, k.流程类型, k.是否公告, k.是否通知, k.审批文件, k.公用, r.文头, r.流水号位数,"
                                               " r.是否含年, r.是否含月, r.是否部门简称, k.设置日期 FROM XZ文件名称 k"
                                               " JOIN 编码规则 r ON r.编号 = k.文件编号 WHERE k.文件编号 = 'K1'");
        QCOMPARE(kind.size(), stored.isEmpty() ? 0 : 1);
        if (stored.isEmpty()) return;
        QStringList f;
        // Eleven values are taken, and "|" is inserted after the six kind fields to match the
        // stored format.
        for (int i = 0; i < 11; ++i) f << kind[0].value(i).toString();
        f.insert(6, "|");
        QCOMPARE(f.join(' '), stored);
        // A save that changes the kind or its rule stamps its time; one that writes nothing
        // (refused, or nothing left to change) leaves the stamp.
        QFETCH(bool, stamped);
        QCOMPARE(kind[0].value(11).toString().startsWith("2020-01-01"), !stamped);
        // After a save, now holds the stored row, including anything the other changed.
        if (result == int(KindSave::Saved)) QCOMPARE(now.name, kind[0].value(0).toString());  // the window gets the stored row
    }

    void ruleRoundTrip_data() {
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("flags");
        QTest::newRow("four digits, flags") << "司发" << 4 << true;
        QTest::newRow("empty head, no digits") << "" << 0 << false;
    }
    // With no row, LoadRule gives an empty head, 6 digits and no flags. Saving twice must leave a
    // single row whose values read back.
    void ruleRoundTrip() {
        QFETCH(QString, head);
        QFETCH(int, digits);
        QFETCH(bool, flags);
        TestDb db;
        const NumberingRule none = LoadRule("名", "C");
        QCOMPARE(none.head, QString());
        QCOMPARE(none.digits, 6);
        QVERIFY(!none.year && !none.month && !none.deptShort);
        // The second pass hits the row the first made, so the save must update it rather than add
        // one.
        for (int pass = 0; pass < 2; ++pass) SaveRule("名", "C", NumberingRule{head, digits, flags, flags, flags});
        QCOMPARE(db.Count("编码规则"), 1);
        const NumberingRule back = LoadRule("名", "C");
        QCOMPARE(back.head, head);
        QCOMPARE(back.digits, digits);
        QCOMPARE(back.year && back.month && back.deptShort, flags);
    }

    void deleteKindCascade() {
        TestDb db;
        Fixture(db);
        db.Exec(QStringLiteral("CREATE TABLE 测试步骤 (ID INTEGER PRIMARY KEY, 文件编号 TEXT)"));
        db.Exec(QStringLiteral("INSERT INTO 测试步骤 (文件编号) VALUES ('K1'), ('K1'), ('K2')"));
        // A stray attachment carrying the kind's ID under a wrong code goes too.
        db.Exec(QStringLiteral("INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号) VALUES (1, 'XX')"));
        // Files passes the IDs of K1's listed attachments as read, so the delete can tell whether
        // another stored a file meanwhile.
        QCOMPARE(DeleteKind(*LoadKind(KindId(db, "K1")), Files("K1")), KindDelete::Deleted);
        QCOMPARE(db.Count("XZ文件名称", "文件编号 = 'K1'"), 0);
        QCOMPARE(db.Count("编码规则", "编号 = 'K1'"), 0);
        QCOMPARE(db.Count("XZ文件附件模板", "行政文件ID = 1 OR 文件编号 = 'K1'"), 0);
        QCOMPARE(db.Count("测试步骤", "文件编号 = 'K1'"), 0);
        // The other kind keeps everything.
        QCOMPARE(db.Count("编码规则", "编号 = 'K2'"), 1);
        QCOMPARE(db.Count("XZ文件附件模板", "文件编号 = 'K2'"), 1);
        QCOMPARE(db.Count("测试步骤", "文件编号 = 'K2'"), 1);
        // A new kind of the same code starts empty.
        DocKind k{0, "K1", "发文", "01", "多级"};
        QCOMPARE(AddKind(k, NumberingRule{}), KindSave::Saved);
        QCOMPARE(AttachmentData::LoadAttachments("K1").size(), 0);
        QCOMPARE(LoadRule("发文", "K1").head, QString());
        // An ID with no row answers NotFound.
        QCOMPARE(DeleteKind(DocKind{999, "K9", "无"}, {}), KindDelete::NotFound);
    }

    // K1 (with two files) and type 03 as the window read them; another changes them; the
    // user deletes them: only the kind or type as read goes, and a kind with a file another
    // stored for it meanwhile stays with it.
    void deleteActsOnWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("kind");  // KindDelete
        QTest::addColumn<int>("type");  // TypeDelete
        const int kindDeleted = int(KindDelete::Deleted), kindMeanwhile = int(KindDelete::ChangedMeanwhile);
        const int typeDeleted = int(TypeDelete::Deleted);
        QTest::newRow("as read") << "" << kindDeleted << typeDeleted;
        QTest::newRow("kind renamed") << "UPDATE XZ文件名称 SET 文件名称 = '他的' WHERE 文件编号 = 'K1'" << kindMeanwhile << typeDeleted;
        QTest::newRow("kind made private") << "UPDATE XZ文件名称 SET 公用 = 0 WHERE 文件编号 = 'K1'" << kindMeanwhile << typeDeleted;
        // A name stored with blanks around it still matches what was read, so the delete is not
        // refused.
        QTest::newRow("kind's name stored with blanks: the same") << "UPDATE XZ文件名称 SET 文件名称 = ' 发文 ' WHERE 文件编号 = 'K1'"
                                                                  << kindDeleted << typeDeleted;
        QTest::newRow("a file stored for the kind") << "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题) VALUES (1, 'K1', '新')"
                                                    << kindMeanwhile << typeDeleted;
        // A file removed meanwhile does not block the delete. Only a file added meanwhile, as in
        // the row above, keeps the kind.
        QTest::newRow("a file of the kind removed") << "DELETE FROM XZ文件附件模板 WHERE 模板标题 = '样本'" << kindDeleted << typeDeleted;
        QTest::newRow("both deleted") << "DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'; DELETE FROM XZ文件类型 WHERE 类型编号 = '03'"
                                      << int(KindDelete::NotFound) << int(TypeDelete::NotFound);
        QTest::newRow("type renamed") << "UPDATE XZ文件类型 SET 类型名称 = '他的' WHERE 类型编号 = '03'" << kindDeleted
                                      << int(TypeDelete::ChangedMeanwhile);
        QTest::newRow("type recoded") << "UPDATE XZ文件类型 SET 类型编号 = '04' WHERE 类型编号 = '03'" << kindDeleted
                                      << int(TypeDelete::ChangedMeanwhile);
    }
    void deleteActsOnWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, kind);
        QFETCH(int, type);
        TestDb db;
        Fixture(db);
        db.Exec(QStringLiteral("CREATE TABLE 测试步骤 (ID INTEGER PRIMARY KEY, 文件编号 TEXT)"));  // registered for this program
        db.Exec(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('03', '空')"));
        const DocKind k1 = *LoadKind(KindId(db, "K1"));
        const QList<qint64> files = Files("K1");
        const DocType t3 = Type(TypeId(db, "03"));
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        // Counted after the other's change. When the delete is refused or finds nothing, the files
        // must stay as the other left them.
        const int files1 = db.Count("XZ文件附件模板", "文件编号 = 'K1'");
        QCOMPARE(int(DeleteKind(k1, files)), kind);
        QCOMPARE(db.Count("XZ文件名称", "ID = ?", {k1.id}), kind == int(KindDelete::ChangedMeanwhile) ? 1 : 0);
        QCOMPARE(db.Count("XZ文件附件模板", "文件编号 = 'K1'"), kind == int(KindDelete::Deleted) ? 0 : files1);
        QCOMPARE(int(DeleteType(t3)), type);
        QCOMPARE(db.Count("XZ文件类型", "ID = ?", {t3.id}), type == int(TypeDelete::ChangedMeanwhile) ? 1 : 0);
    }

    // Triggers make every insert and update of 编码规则 fail. A failing rule write must throw DbError
    // and leave the kind table as it was.
    void failingRuleWriteKeepsKind() {
        TestDb db;
        Fixture(db);
        db.Exec(QStringLiteral("CREATE TRIGGER refuse_rule BEFORE INSERT ON 编码规则 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        db.Exec(QStringLiteral("CREATE TRIGGER refuse_rule_update BEFORE UPDATE ON 编码规则 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        DocKind k{0, "K3", "新", "01", "多级"};
        // The kind K3 must not remain when its rule cannot be written, so the count stays at 2.
        QVERIFY_THROWS_EXCEPTION(DbError, AddKind(k, NumberingRule{}));
        QCOMPARE(db.Count("XZ文件名称"), 2);
        const DocKind read = *LoadKind(KindId(db, "K1"));
        DocKind edit = read;
        edit.name = QStringLiteral("改名");
        edit.flow = QStringLiteral("单级");
        QVERIFY_THROWS_EXCEPTION(DbError, UpdateKind(read, edit, LoadRule("发文", "K1"), NumberingRule{}));
        // The update threw on its rule write. K1 keeps its stored name and flow.
        QCOMPARE(db.Count("XZ文件名称", "文件名称 = '发文' AND 流程类型 = '多级'"), 1);
    }

    // With no row, LoadCustomDocuments gives an empty optional. Each set writes '是' or '否' into
    // one SystemSetup row, never a second.
    void customDocuments() {
        TestDb db;
        QVERIFY(!LoadCustomDocuments());
        SetCustomDocuments(false);
        QCOMPARE(LoadCustomDocuments().value_or("?"), QStringLiteral("否"));
        SetCustomDocuments(true);
        QCOMPARE(LoadCustomDocuments().value_or("?"), QStringLiteral("是"));
        QCOMPARE(db.Count("SystemSetup"), 1);
    }

    // The switch is two-valued: a tick writes the value opposite to the one shown, so that
    // another's change meanwhile can only have been to the value the user sets; a row
    // another removed is made again, once.
    void customDocumentsOverAnother_data() {
        QTest::addColumn<bool>("shown");  // allowed, as the window showed it
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("stored");
        QTest::newRow("shown 否, another allowed them meanwhile") << false << "UPDATE SystemSetup SET Value = '是'" << "是";
        QTest::newRow("shown 是, another refused them meanwhile") << true << "UPDATE SystemSetup SET Value = '否'" << "否";
        QTest::newRow("shown 否, as stored") << false << "" << "是";
        QTest::newRow("shown 是, another removed the row") << true << "DELETE FROM SystemSetup" << "否";
    }
    void customDocumentsOverAnother() {
        QFETCH(bool, shown);
        QFETCH(QString, other);
        TestDb db;
        // This first set stores the value the window then shows. The second set writes its
        // opposite, as a tick would.
        SetCustomDocuments(shown);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        SetCustomDocuments(!shown);
        QTEST(LoadCustomDocuments().value_or("?"), "stored");
        QCOMPARE(db.Count("SystemSetup"), 1);
    }

    // Empty uploads store no content; replacing with an empty file keeps the bytes.
    void attachmentContent() {
        TestDb db;
        db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K1', '发文', '01', '多级')");
        // Padded arguments are stored trimmed, as the list shows later. Empty content is stored as
        // NULL and reads back as an empty optional.
        const qint64 empty = AttachmentData::AddAttachment(1, " K1 ", " 空 ", " txt ", QByteArray()).id;
        QVERIFY(!AttachmentData::AttachmentContent(empty));
        QVERIFY(db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = ?", {empty}).isNull());
        const qint64 full = AttachmentData::AddAttachment(1, "K1", "样本", "doc", QByteArray("abc")).id;
        // Entry 1 in list order is the "样本" upload holding "abc". Replacing it with empty bytes
        // changes its title and type but keeps the content.
        const AttachmentData::Attachment read = AttachmentData::LoadAttachments("K1").value(1);
        QCOMPARE(AttachmentData::ReplaceAttachment(read, "新名", "txt", QByteArray()), Sql::Update::Saved);
        QCOMPARE(AttachmentData::AttachmentContent(full).value_or(""), QByteArray("abc"));
        const auto list = AttachmentData::LoadAttachments("K1");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].title + list[0].type, QStringLiteral("空txt"));
        QCOMPARE(list[1].title + list[1].type, QStringLiteral("新名txt"));
        QCOMPARE(AttachmentData::DeleteAttachment(list[1]), Sql::Update::Saved);
        // The row deleted just before cannot be replaced, so the answer is Gone.
        QCOMPARE(AttachmentData::ReplaceAttachment(list[1], "x", "y", QByteArray("z")), Sql::Update::Gone);
    }

    void viewerTypes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("allowed");
        // The check ignores case (DOCX passes). It refuses a leading dot, a second extension and
        // the empty type.
        for (const char* t : {"txt", "doc", "xls", "bmp", "jpg", "gif", "DOCX", "pdf", "png"}) QTest::newRow(t) << t << true;
        for (const char* t : {"exe", "bat", "cmd", "lnk", "js", "vbs", "desktop", "sh", ".doc", "doc.exe", ""})
            QTest::newRow(*t ? t : "empty") << t << false;
    }
    void viewerTypes() {
        QFETCH(QString, type);
        QFETCH(bool, allowed);
        QCOMPARE(AttachmentViewer::AllowedType(type), allowed);
    }

    // The file is named by ID and type, replaced when viewed again, never executable.
    void viewerWritesAndOpens() {
        QTemporaryDir dir;
        AttachmentViewer::SetCacheFolder(dir.filePath("cache"));
        QList<QUrl> opened;
        bool answer = true;
        // The opener is captured by reference, so setting answer later changes what the next View
        // sees.
        AttachmentViewer::SetOpener([&](const QUrl& u) { opened << u; return answer; });
        QString path;
        QCOMPARE(AttachmentViewer::View(7, "doc", QByteArray("longer content"), &path), AttachmentViewer::ViewResult::Opened);
        // The shorter second write must replace the whole file. Reading "short" shows no tail of
        // the longer content is left.
        QCOMPARE(AttachmentViewer::View(7, "doc", QByteArray("short"), &path), AttachmentViewer::ViewResult::Opened);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("7.doc"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("short"));
        QVERIFY(!(QFileInfo(path).permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last(), QUrl::fromLocalFile(path));
        // A refused type returns before writing, so no 8.exe appears in the cache.
        QCOMPARE(AttachmentViewer::View(8, "exe", QByteArray("MZ"), &path), AttachmentViewer::ViewResult::TypeRefused);
        QVERIFY(!QFile::exists(dir.filePath("cache/8.exe")));
        answer = false;
        // When the opener reports failure, View answers OpenFailed. No path pointer is passed
        // here.
        QCOMPARE(AttachmentViewer::View(9, "txt", QByteArray("x")), AttachmentViewer::ViewResult::OpenFailed);
        // Both hooks are reset, so later code uses neither this opener nor the removed folder.
        AttachmentViewer::SetOpener({});
        AttachmentViewer::SetCacheFolder({});
    }
};

QTEST_MAIN(TstDocumentKindData)
#include "tst_documentkinddata.moc"
