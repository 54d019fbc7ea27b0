// A database that another user or program holds, or a connection that is gone, said in
// words the administrator can act on, and the hourglass while the console waits.
#include "DatabaseHeld.h"
#include "Driver.h"

#include "common/Errors.h"
#include "db/Sql.h"

#include <QElapsedTimer>

namespace {
const QString kBusy = QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。");
const QString kLost = QStringLiteral("与数据库的连接已中断，本次操作没有执行。请检查网络，待连接恢复后再试。");

DbError Failure(const QString& kind) {
    if (kind == "busy") return DbError("5", "database is locked", DbError::Kind::Busy);
    if (kind == "lost") return DbError("20006", "[FreeTDS][SQL Server]Write to the server failed", DbError::Kind::Lost);
    return DbError("19", "NOT NULL constraint failed: Group.GroupID");
}

// The override pointer on top, or "none".
QString Pointer() {
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c) return "none";
    switch (c->shape()) {
    case Qt::WaitCursor: return "wait";
    case Qt::PointingHandCursor: return "hand";
    default: return QString::number(c->shape());
    }
}

// The pointer while the console waits, as the program's hook leaves it; `also` runs then.
class PointerWhileWaiting {
public:
    explicit PointerWhileWaiting(std::function<void()> also = {}) {
        before_ = Sql::SetWaitHook([this, also](bool waiting) {
            if (before_) before_(waiting);
            if (!waiting) return;
            seen << Pointer();
            if (also) also();
        });
    }
    ~PointerWhileWaiting() { Sql::SetWaitHook(before_); }
    QStringList seen;
private:
    Sql::WaitHook before_;
};
}

class TestBusyDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }

    // Each form of the screens' boxes: a busy or lost database says so first, the
    // database's words follow in the screen's form; any other error reads as it did.
    void errorTextPerStyle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const int labelled = int(ErrorStyle::Labelled), numberAndText = int(ErrorStyle::NumberAndText),
                  text = int(ErrorStyle::Text), inLine = int(ErrorStyle::Inline), inlineCode = int(ErrorStyle::InlineCode);
        QTest::newRow("busy, labelled") << labelled << "busy" << kBusy + "\n错误号：5\n错误描述：database is locked";
        QTest::newRow("busy, number and text") << numberAndText << "busy" << kBusy + "\n5 database is locked";
        QTest::newRow("busy, text") << text << "busy" << kBusy + "\ndatabase is locked";
        QTest::newRow("busy, inline") << inLine << "busy" << kBusy + "\n错误号: 5 错误描述: database is locked";
        QTest::newRow("busy, inline code") << inlineCode << "busy" << kBusy + "\n错误码: 5 错误描述: database is locked";
        QTest::newRow("lost, labelled")
            << labelled << "lost" << kLost + "\n错误号：20006\n错误描述：[FreeTDS][SQL Server]Write to the server failed";
        QTest::newRow("lost, text") << text << "lost" << kLost + "\n[FreeTDS][SQL Server]Write to the server failed";
        QTest::newRow("other, labelled") << labelled << "other" << "错误号：19\n错误描述：NOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, number and text") << numberAndText << "other" << "19 NOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, text") << text << "other" << "NOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, inline") << inLine << "other" << "错误号: 19 错误描述: NOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, inline code")
            << inlineCode << "other" << "错误码: 19 错误描述: NOT NULL constraint failed: Group.GroupID";
    }
    void errorTextPerStyle() {
        QFETCH(int, style);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QCOMPARE(ErrorText(Failure(kind), ErrorStyle(style)), text);
        // The box of a guarded handler shows the same, with the screen's title.
        QVERIFY(!Guarded({ErrorStyle(style), "提示"}, [&] { throw Failure(kind); }));
        QCOMPARE(DialogHooks::Messages(), QStringList{text});
        QCOMPARE(DialogHooks::History().last().title, QString("提示"));
    }

    // A write that went through and a reading after it that failed: the box says the
    // write was done and never that nothing was done; a busy or lost database is said
    // with when to look again.
    void afterWriteStaysTruthful_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const QString start = "管理项目保存成功！\n但重新读取时出错：\n";
        QTest::newRow("busy") << "busy"
                              << start + "数据库正被其他用户或程序使用，暂时无法重新读取。请稍后重新打开本窗口查看。\n"
                                         "错误号：5\n错误描述：database is locked";
        QTest::newRow("lost") << "lost"
                              << start + "与数据库的连接已中断，暂时无法重新读取。请检查网络，待连接恢复后重新打开本窗口查看。\n"
                                         "错误号：20006\n错误描述：[FreeTDS][SQL Server]Write to the server failed";
        QTest::newRow("other") << "other" << start + "错误号：19\n错误描述：NOT NULL constraint failed: Group.GroupID";
    }
    void afterWriteStaysTruthful() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QVERIFY(!GuardedAfterWrite({ErrorStyle::Labelled, "提示"}, "管理项目保存成功！", [&] { throw Failure(kind); }));
        QCOMPARE(DialogHooks::Messages(), QStringList{text});
    }

    // With the database held, a handler's read and write each fail quickly and say so; the
    // pointer is the hourglass while the console waits and what it was as soon as the
    // statement has failed. Once the other program lets go, both run, and a statement that
    // does not wait leaves the pointer alone.
    void heldDatabaseIsSaidWithTheHourglassMeanwhile_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("read") << "SELECT COUNT(*) FROM [Group]";
        QTest::newRow("write") << "INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', 'a')";
    }
    void heldDatabaseIsSaidWithTheHourglassMeanwhile() {
        QFETCH(QString, sql);
        ScreenFixture fx;
        QApplication::setOverrideCursor(Qt::PointingHandCursor);  // a pointer set before, to be kept
        {
            DatabaseHeld held(fx.db);
            PointerWhileWaiting pointer;
            QElapsedTimer timer;
            timer.start();
            QVERIFY(!Guarded({ErrorStyle::Labelled, "提示"}, [&] { Sql::Scalar(sql); }));
            QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
            QCOMPARE(pointer.seen, QStringList{"wait"});
            QCOMPARE(Pointer(), QString("hand"));
            QCOMPARE(DialogHooks::Messages(), QStringList{kBusy + "\n错误号：5\n错误描述：database is locked"});
        }
        DialogHooks::Clear();
        PointerWhileWaiting pointer;
        QVERIFY(Guarded({ErrorStyle::Labelled, "提示"}, [&] { Sql::Scalar(sql); }));
        QCOMPARE(pointer.seen, QStringList());
        QCOMPARE(DialogHooks::Messages(), QStringList());
        QCOMPARE(Pointer(), QString("hand"));
        QApplication::restoreOverrideCursor();
        QCOMPARE(Pointer(), QString("none"));
    }

    // The other program lets go while the console waits: the statement runs, and the
    // pointer comes back when it has.
    void pointerComesBackWhenTheWaitEndsInRunning() {
        ScreenFixture fx;
        DatabaseHeld held(fx.db, 5000);
        PointerWhileWaiting pointer([&] { held.Release(); });
        QVERIFY(Guarded({}, [] { Sql::Execute("INSERT INTO [Group] (GroupID) VALUES ('01')"); }));
        QCOMPARE(pointer.seen, QStringList{"wait"});
        QCOMPARE(Pointer(), QString("none"));
        QCOMPARE(fx.db.Count("[Group]"), 1);
    }
};

QTEST_MAIN(TestBusyDatabase)
#include "tst_busydatabase.moc"
