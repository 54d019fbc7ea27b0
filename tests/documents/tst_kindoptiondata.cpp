// The auxiliary options of a document kind written without widgets while another
// administrator changes the same kind: whether the kind is still there and whether a text
// is taken are decided from what is stored; an edit goes only over the text as read.
#include "OtherAdmin.h"
#include "TestSupport.h"

#include "documents/KindOptionData.h"

using namespace KindOptionData;

namespace {
// Kind K1 with the option 会签.
void Fixture(const TestDb& db) {
    db.Script("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K1', '发文', '01', '多级');\n"
              "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '会签');\n");
}

QStringList Stored(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 文件编号, 选项 FROM XZ文件辅助选项 ORDER BY ID"))
        out << r.value(0).toString() + ' ' + r.value(1).toString();
    return out;
}
}

class TstKindOptionData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    // The screen listed 会签 of K1 and adds 盖章.
    void addDecidedFromWhatIsStored_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("added") << "" << int(Addition::Added) << QStringList{"K1 会签", "K1 盖章"};
        QTest::newRow("another added the same text meanwhile")
            << "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '盖章')" << int(Addition::Taken) << QStringList{"K1 会签", "K1 盖章"};
        QTest::newRow("the kind another deleted") << "DELETE FROM XZ文件名称" << int(Addition::KindGone) << QStringList{"K1 会签"};
        QTest::newRow("the kind another withdrew") << "UPDATE XZ文件名称 SET 撤消日期 = '2026-01-05'" << int(Addition::KindGone)
                                                   << QStringList{"K1 会签"};
    }
    void addDecidedFromWhatIsStored() {
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QStringList, stored);
        TestDb db;
        Fixture(db);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        const Added added = AddOption("K1", "盖章");
        QCOMPARE(int(added.result), result);
        if (added.result == Addition::Added) QCOMPARE(added.option.text, QStringLiteral("盖章"));
        QCOMPARE(Stored(db), stored);
    }

    // The screen read 会签 and the user makes it 会签（全部）.
    void editOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("saved") << "" << int(Sql::Update::Saved) << QStringList{"K1 会签（全部）"};
        QTest::newRow("another changed it: refused") << "UPDATE XZ文件辅助选项 SET 选项 = '联签'" << int(Sql::Update::ChangedMeanwhile)
                                                     << QStringList{"K1 联签"};
        QTest::newRow("another deleted it") << "DELETE FROM XZ文件辅助选项" << int(Sql::Update::Gone) << QStringList{};
    }
    void editOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(int, outcome);
        QFETCH(QStringList, stored);
        TestDb db;
        Fixture(db);
        const Option read = LoadOptions("K1").value(0);
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(UpdateOption(read, "会签（全部）")), outcome);
        QCOMPARE(Stored(db), stored);
    }
};

QTEST_MAIN(TstKindOptionData)
#include "tst_kindoptiondata.moc"
