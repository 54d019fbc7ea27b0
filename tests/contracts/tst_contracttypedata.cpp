// Contract types and their subject-matter template lines written without widgets while
// another administrator changes the same rows: an edit writes only what the user changed,
// over what the window read; a value both changed refuses it; a row or type gone is said.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "contracts/ContractTypeData.h"
#include "contracts/TemplateLineData.h"

namespace {
// Type T1 采购 (付款合同, 字 "采", subject 6601, public left null) and its line 钢材
// (吨, 2 at 3.5, no amount, remark 现货).
void Fixture(const TestDb& db) {
    for (const char* subject : {"6601", "6602", "6609"})
        db.Exec("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, '费用')", {QString::fromUtf8(subject)});
    db.Script("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, 对应科目) VALUES ('T1', '采购', '付款合同', '采', '6601');\n"
              "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的备注, CzyDH) "
              "VALUES ('T1', '钢材', '吨', 2, 3.5, '现货', '张三');\n");
}

ContractTypeData::ContractType ReadType() {
    for (const ContractTypeData::ContractType& t : ContractTypeData::LoadContractTypes())
        if (t.code == "T1") return t;
    return {};
}

QString StoredType(const TestDb& db) {
    const QSqlRecord r = db.Rows("SELECT 合同类型, 合同类别, 字, 对应科目, 公用 FROM 合同类型 WHERE 合同类型编号 = 'T1'").value(0);
    QStringList f;
    for (int i = 0; i < r.count(); ++i) f << (r.isNull(i) ? "-" : r.value(i).toString());
    return f.join('|');
}

QString StoredLine(const TestDb& db) {
    const QSqlRecord r = db.Rows("SELECT 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注, CzyDH FROM 合同类型对应标的模板").value(0);
    QStringList f;
    for (int i = 0; i < r.count(); ++i) f << (r.isNull(i) ? "-" : r.value(i).toString());
    return f.join('|');
}
}

class TstContractTypeData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // The window read T1; another changes it (or deletes it); the user renames it and
    // gives it another category, or sets a subject.
    void typeEditOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("subject");  // the user picked subject 6602 too
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::newRow("another's character and flag kept")
            << "UPDATE 合同类型 SET 字 = '购', 公用 = 0" << false << int(ContractTypeData::TypeSave::Saved) << "采购合同|其他|购|6601|0";
        QTest::newRow("another's subject kept when none is picked")
            << "UPDATE 合同类型 SET 对应科目 = '6609'" << false << int(ContractTypeData::TypeSave::Saved) << "采购合同|其他|采|6609|-";
        QTest::newRow("a subject both changed: refused, nothing written")
            << "UPDATE 合同类型 SET 对应科目 = '6609'" << true << int(ContractTypeData::TypeSave::ChangedMeanwhile) << "采购|付款合同|采|6609|-";
        QTest::newRow("the name both changed: refused, nothing written")
            << "UPDATE 合同类型 SET 合同类型 = '外购'" << false << int(ContractTypeData::TypeSave::ChangedMeanwhile) << "外购|付款合同|采|6601|-";
        QTest::newRow("both made the same change") << "UPDATE 合同类型 SET 合同类型 = '采购合同'" << false << int(ContractTypeData::TypeSave::Saved)
                                                   << "采购合同|其他|采|6601|-";
        QTest::newRow("the type another deleted") << "DELETE FROM 合同类型" << false << int(ContractTypeData::TypeSave::Gone) << "";
        // The subject picked anew must still be in use.
        QTest::newRow("the subject picked ended by another: refused, nothing written")
            << "UPDATE 财务科目 SET 终止日期 = '2026-01-01' WHERE 科目代号 = '6602'" << true << int(ContractTypeData::TypeSave::SubjectGone)
            << "采购|付款合同|采|6601|-";
        QTest::newRow("the subject picked deleted by another: refused, nothing written")
            << "DELETE FROM 财务科目 WHERE 科目代号 = '6602'" << true << int(ContractTypeData::TypeSave::SubjectGone)
            << "采购|付款合同|采|6601|-";
        QTest::newRow("the subject kept as read, ended by another: saved")
            << "UPDATE 财务科目 SET 终止日期 = '2026-01-01' WHERE 科目代号 = '6601'" << false << int(ContractTypeData::TypeSave::Saved)
            << "采购合同|其他|采|6601|-";
    }
    void typeEditOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(bool, subject);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const ContractTypeData::ContractType read = ReadType();
        OtherAdmin(db).Exec(other);
        ContractTypeData::ContractType now = read;
        now.name = "采购合同";
        now.category = "其他";
        const std::optional<QString> picked = subject ? std::optional<QString>("6602") : std::nullopt;
        QCOMPARE(int(ContractTypeData::UpdateContractType(read, now, picked)), outcome);
        QCOMPARE(StoredType(db), stored);
    }

    // A type stored without a subject in either form (null or empty), which the window
    // shows empty alike: saved with the subject box empty, nothing is refused.
    void anEmptySubjectInAnyFormIsNoChange_data() {
        QTest::addColumn<QString>("stored");  // 对应科目 as stored
        QTest::addColumn<QString>("other");   // another's change of the stored form meanwhile
        QTest::newRow("null, saved empty") << "NULL" << "";
        QTest::newRow("empty, saved empty") << "''" << "";
        QTest::newRow("null, another stored it empty") << "NULL" << "UPDATE 合同类型 SET 对应科目 = ''";
        QTest::newRow("empty, another stored it null") << "''" << "UPDATE 合同类型 SET 对应科目 = NULL";
    }
    void anEmptySubjectInAnyFormIsNoChange() {
        QFETCH(QString, stored);
        QFETCH(QString, other);
        TestDb db;
        Fixture(db);
        db.Exec("UPDATE 合同类型 SET 对应科目 = " + stored);
        const ContractTypeData::ContractType read = ReadType();
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        ContractTypeData::ContractType now = read;
        now.name = "采购合同";
        QCOMPARE(int(ContractTypeData::UpdateContractType(read, now, QString())), int(ContractTypeData::TypeSave::Saved));
        QCOMPARE(StoredType(db).section('|', 0, 0), QStringLiteral("采购合同"));
        // Deleted as shown, whatever the empty form stored.
        QCOMPARE(ContractTypeData::DeleteContractType(ReadType() /* read again after the save */), ContractTypeData::DeleteResult::Deleted);
    }

    // The public flag written at once, over the flag as read (a null one reads as public).
    void publicFlagOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("flag");  // 公用 afterwards
        QTest::newRow("a null flag cleared") << "" << false << int(Sql::Update::Saved) << "0";
        QTest::newRow("another stored 1 for the null: still public, cleared") << "UPDATE 合同类型 SET 公用 = 1" << false
                                                                             << int(Sql::Update::Saved) << "0";
        QTest::newRow("another cleared it already") << "UPDATE 合同类型 SET 公用 = 0" << false << int(Sql::Update::Saved) << "0";
        QTest::newRow("the type another deleted") << "DELETE FROM 合同类型" << false << int(Sql::Update::Gone) << "";
        QTest::newRow("ticked as it reads: nothing written") << "" << true << int(Sql::Update::Unchanged) << "-";
        // The tick acts on the type as the window shows it.
        QTest::newRow("renamed by another: refused, nothing written") << "UPDATE 合同类型 SET 合同类型 = '外购'" << false
                                                                    << int(Sql::Update::ChangedMeanwhile) << "-";
        QTest::newRow("its subject changed by another: refused, nothing written") << "UPDATE 合同类型 SET 对应科目 = '6609'" << false
                                                                                << int(Sql::Update::ChangedMeanwhile) << "-";
    }
    void publicFlagOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(bool, on);
        QFETCH(int, outcome);
        QFETCH(QString, flag);
        TestDb db;
        Fixture(db);
        const ContractTypeData::ContractType read = ReadType();
        QVERIFY(read.isPublic);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(ContractTypeData::SetPublic(read, on)), outcome);
        QCOMPARE(StoredType(db).section('|', 4), flag);
    }

    // The window read T1; another changes it, deletes it or gives it a contract; the user
    // deletes it: only the type as read goes, and only while no contract carries it.
    void typeDeleteOverWhatWasRead_data() {
        using R = ContractTypeData::DeleteResult;
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");  // T1 afterwards
        QTest::newRow("as read: deleted") << "" << int(R::Deleted) << "";
        QTest::newRow("another renamed it") << "UPDATE 合同类型 SET 合同类型 = '外购'" << int(R::ChangedMeanwhile) << "外购|付款合同|采|6601|-";
        QTest::newRow("another cleared its subject") << "UPDATE 合同类型 SET 对应科目 = NULL" << int(R::ChangedMeanwhile)
                                                     << "采购|付款合同|采|-|-";
        QTest::newRow("another made it not public") << "UPDATE 合同类型 SET 公用 = 0" << int(R::ChangedMeanwhile) << "采购|付款合同|采|6601|0";
        QTest::newRow("another stored 1 for the null: still public, deleted") << "UPDATE 合同类型 SET 公用 = 1" << int(R::Deleted) << "";
        QTest::newRow("another deleted it") << "DELETE FROM 合同类型" << int(R::Gone) << "";
        QTest::newRow("another stored a new T1 in its place: the new one stays")
            << "DELETE FROM 合同类型; INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, 对应科目) VALUES ('T1', '采购', '付款合同', '采', '6601')"
            << int(R::Gone) << "采购|付款合同|采|6601|-";
        QTest::newRow("a contract of the type another stored") << "INSERT INTO 合同信息 (合同编号, 合同类型) VALUES ('C1', 'T1')"
                                                               << int(R::InUse) << "采购|付款合同|采|6601|-";
    }
    void typeDeleteOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const ContractTypeData::ContractType read = ReadType();
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(ContractTypeData::DeleteContractType(read)), outcome);
        QCOMPARE(StoredType(db), stored);
    }

    // A line is added only under a type still stored.
    void aLineUnderATypeAnotherDeletedIsNotStored() {
        TestDb db;
        Fixture(db);
        OtherAdmin(db).Exec("DELETE FROM 合同类型 WHERE 合同类型编号 = 'T1'");
        const TemplateLineData::Line line = TemplateLineData::FromBoxes("水泥", "", "", "", "", "");
        QVERIFY(!TemplateLineData::InsertLine("T1", line, "管理员"));
        QCOMPARE(db.Count("合同类型对应标的模板"), 1);
        db.Exec("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES ('T1', '采购', '付款合同')");
        QVERIFY(TemplateLineData::InsertLine("T1", line, "管理员"));
        QCOMPARE(db.Count("合同类型对应标的模板"), 2);
    }

    // The window read line 钢材; another changes it; the user changes its quantity (and
    // its amount from none to what "abc" means, 0).
    void lineEditOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::newRow("another's unit and remark kept")
            << "UPDATE 合同类型对应标的模板 SET 计量单位 = '千克', 标的备注 = NULL" << int(Sql::Update::Saved) << "钢材|千克|5|3.5|0|-|管理员";
        QTest::newRow("the quantity both changed: refused")
            << "UPDATE 合同类型对应标的模板 SET 标的数量 = 4" << int(Sql::Update::ChangedMeanwhile) << "钢材|吨|4|3.5|-|现货|张三";
        QTest::newRow("an amount another gave where none was: refused")
            << "UPDATE 合同类型对应标的模板 SET 标的金额 = 7" << int(Sql::Update::ChangedMeanwhile) << "钢材|吨|2|3.5|7|现货|张三";
        QTest::newRow("the line another deleted") << "DELETE FROM 合同类型对应标的模板" << int(Sql::Update::Gone) << "";
    }
    void lineEditOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const TemplateLineData::Line read = TemplateLineData::LoadTemplateLines("T1").value(0);
        QVERIFY(!read.amount);
        OtherAdmin(db).Exec(other);
        TemplateLineData::Line now = TemplateLineData::FromBoxes("钢材", "吨", "5", "3.50", "abc", "现货");
        now.id = read.id;
        QCOMPARE(int(TemplateLineData::UpdateLine(read, now, "管理员")), outcome);
        QCOMPARE(StoredLine(db), stored);
    }

    // A remark of two lines, read in one form of line break while the row holds (or
    // another rewrote it in) the other: the window shows the same text, so a save of the
    // line with the remark as shown, or a delete, is no change of the remark.
    void aRemarkInAnotherLineBreakIsNoChange_data() {
        QTest::addColumn<QString>("read");    // 标的备注 as the window read it
        QTest::addColumn<QString>("stored");  // as another rewrote it meanwhile
        QTest::addColumn<bool>("remove");     // the user deletes the line (else saves it with price 4)
        for (bool remove : {false, true}) {
            QTest::addRow("CR LF read, LF stored, %s", remove ? "deleted" : "saved") << "现货\r\n整批" << "现货\n整批" << remove;
            QTest::addRow("LF read, CR LF stored, %s", remove ? "deleted" : "saved") << "现货\n整批" << "现货\r\n整批" << remove;
            QTest::addRow("CR read, LF stored, %s", remove ? "deleted" : "saved") << "现货\r整批" << "现货\n整批" << remove;
        }
    }
    void aRemarkInAnotherLineBreakIsNoChange() {
        QFETCH(QString, read);
        QFETCH(QString, stored);
        QFETCH(bool, remove);
        TestDb db;
        Fixture(db);
        db.Exec("UPDATE 合同类型对应标的模板 SET 标的备注 = ?", {read});
        const TemplateLineData::Line line = TemplateLineData::LoadTemplateLines("T1").value(0);
        QCOMPARE(line.remark, read);
        OtherAdmin(db).Exec("UPDATE 合同类型对应标的模板 SET 标的备注 = ?", {stored});
        if (remove) {
            QCOMPARE(int(TemplateLineData::DeleteLine("T1", line)), int(Sql::Update::Saved));
            QCOMPARE(db.Count("合同类型对应标的模板"), 0);
            return;
        }
        TemplateLineData::Line now = TemplateLineData::FromBoxes("钢材", "吨", "2", "4", "", line.remark);
        now.id = line.id;
        QCOMPARE(int(TemplateLineData::UpdateLine(line, now, "管理员")), int(Sql::Update::Saved));
        QCOMPARE(db.Value("SELECT 标的单价 FROM 合同类型对应标的模板").toDouble(), 4.0);
        QCOMPARE(db.Value("SELECT 标的备注 FROM 合同类型对应标的模板").toString(), stored);
    }

    // The window read line 钢材; another changes it, moves it or deletes it; the user
    // deletes it: only the line as read goes.
    void lineDeleteOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");  // the line stored afterwards
        QTest::newRow("as read: deleted") << "" << int(Sql::Update::Saved) << "";
        QTest::newRow("another's stamp alone: deleted") << "UPDATE 合同类型对应标的模板 SET CzyDH = '李四', Updatedate = '2026-03-01'"
                                                        << int(Sql::Update::Saved) << "";
        QTest::newRow("another changed its unit") << "UPDATE 合同类型对应标的模板 SET 计量单位 = '千克'" << int(Sql::Update::ChangedMeanwhile)
                                                  << "钢材|千克|2|3.5|-|现货|张三";
        QTest::newRow("another gave it an amount") << "UPDATE 合同类型对应标的模板 SET 标的金额 = 7" << int(Sql::Update::ChangedMeanwhile)
                                                   << "钢材|吨|2|3.5|7|现货|张三";
        QTest::newRow("another changed its quantity") << "UPDATE 合同类型对应标的模板 SET 标的数量 = 2.5"
                                                      << int(Sql::Update::ChangedMeanwhile) << "钢材|吨|2.5|3.5|-|现货|张三";
        QTest::newRow("another moved it to another type") << "UPDATE 合同类型对应标的模板 SET 合同类型编号 = 'T2'"
                                                          << int(Sql::Update::ChangedMeanwhile) << "钢材|吨|2|3.5|-|现货|张三";
        QTest::newRow("another deleted it") << "DELETE FROM 合同类型对应标的模板" << int(Sql::Update::Gone) << "";
        QTest::newRow("another stored the same line anew: the new one stays")
            << "DELETE FROM 合同类型对应标的模板; INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的备注, CzyDH) "
               "VALUES ('T1', '钢材', '吨', 2, 3.5, '现货', '李四')"
            << int(Sql::Update::Gone) << "钢材|吨|2|3.5|-|现货|李四";
    }
    void lineDeleteOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        TestDb db;
        Fixture(db);
        const TemplateLineData::Line read = TemplateLineData::LoadTemplateLines("T1").value(0);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(TemplateLineData::DeleteLine("T1", read)), outcome);
        QCOMPARE(StoredLine(db), stored);
    }

    // Nothing typed: nothing written, not even the stamp.
    void aLineSavedAsReadWritesNothing() {
        TestDb db;
        Fixture(db);
        const TemplateLineData::Line read = TemplateLineData::LoadTemplateLines("T1").value(0);
        TemplateLineData::Line now = TemplateLineData::FromBoxes("钢材", "吨", "2.00", "3.50", "", "现货");
        now.id = read.id;
        QCOMPARE(TemplateLineData::UpdateLine(read, now, "管理员"), Sql::Update::Unchanged);
        QCOMPARE(StoredLine(db), QStringLiteral("钢材|吨|2|3.5|-|现货|张三"));
    }
};

QTEST_MAIN(TstContractTypeData)
#include "tst_contracttypedata.moc"
