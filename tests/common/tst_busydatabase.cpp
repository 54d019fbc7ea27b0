// A database that another user or program holds, or a connection that is gone, said in
// words the administrator can act on, and the hourglass while the console waits.
#include "DatabaseHeld.h"
#include "Driver.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/KeyedDialog.h"
#include "common/Screens.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kBusy = QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。");
const QString kLost = QStringLiteral("与数据库的连接已中断，本次操作没有执行。请检查网络，待连接恢复后再试。");
const QString kRefused = QStringLiteral("数据库操作出错，本次操作没有执行。");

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

const char kCount[] = "SELECT COUNT(*) FROM [Group]";

// A window whose opening reads under a guard of its own, as a screen's Form_Load may.
class 读取窗体 : public Form {
public:
    void Form_Load() override {
        Guard([this] { groups = Sql::Scalar(kCount).toInt(); });
        ++loads;
    }
    int groups = -1;
    static inline int loads = 0;
};
REGISTER_SCREEN(读取窗体, ScreenKind::Separate);

// A keyed dialog: reads its key's rows when it is about to show.
class 钥匙窗体 : public Form {
public:
    void Form_Open() override {
        name = Sql::Scalar("SELECT GroupName FROM [Group] WHERE GroupID = ?", {Tag}).toString();
    }
    QString name;
};
REGISTER_SCREEN(钥匙窗体, ScreenKind::Separate);

// A dialog with a record over its name box: it shows its key's name, read when it is
// about to show, and asks before dropping what is typed there.
class 名称窗体 : public Form {
public:
    名称窗体() {
        box = new QLineEdit(this);
        box->setObjectName("Text1");
        record = new EditedRecord(nullptr, true);
        record->setParent(this);
        record->Watch({box});
    }
    void Form_Open() override {
        box->setText(Sql::Scalar("SELECT GroupName FROM [Group] WHERE GroupID = ?", {Tag}).toString());
    }
    QLineEdit* box = nullptr;
    EditedRecord* record = nullptr;
};
REGISTER_SCREEN(名称窗体, ScreenKind::Separate);
}

class TestBusyDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() { DialogHooks::Clear(); }

    // Each form of the screens' boxes: a busy or lost database says so first, any other
    // refusal that the action was not carried out; the database's words follow in the
    // screen's form.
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
        QTest::newRow("other, labelled") << labelled << "other" << kRefused + "\n错误号：19\n错误描述：NOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, number and text") << numberAndText << "other" << kRefused + "\n19 NOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, text") << text << "other" << kRefused + "\nNOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, inline") << inLine << "other" << kRefused + "\n错误号: 19 错误描述: NOT NULL constraint failed: Group.GroupID";
        QTest::newRow("other, inline code")
            << inlineCode << "other" << kRefused + "\n错误码: 19 错误描述: NOT NULL constraint failed: Group.GroupID";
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

    // One action waits once and says its failure once: a guard inside another one says
    // the first failure, the statements after it fail at once; the next action waits and
    // says it again.
    void oneActionWaitsAndSaysOnce() {
        ScreenFixture fx;
        DatabaseHeld held(fx.db);
        PointerWhileWaiting pointer;
        int reads = 0;
        QVERIFY(!Guarded({ErrorStyle::Labelled, "提示"}, [&] {
            Guarded({ErrorStyle::Labelled, "提示"}, [&] {
                ++reads;
                Sql::Scalar(kCount);
            });
            ++reads;
            Sql::Execute("INSERT INTO [Group] (GroupID) VALUES ('01')");
        }));
        QCOMPARE(reads, 2);
        QCOMPARE(pointer.seen.size(), 1);
        QCOMPARE(DialogHooks::Messages(), QStringList{kBusy + "\n错误号：5\n错误描述：database is locked"});
        QVERIFY(!Guarded({}, [] { Sql::Scalar(kCount); }));
        QCOMPARE(pointer.seen.size(), 2);
        QCOMPARE(DialogHooks::Messages().size(), 2);
        held.Release();
        QVERIFY(Guarded({}, [] { Sql::Execute("INSERT INTO [Group] (GroupID) VALUES ('01')"); }));
        QCOMPARE(fx.db.Count("[Group]"), 1);
    }

    // One click is one action, whatever handlers it runs: one wait, one box; the next
    // click is an action of its own.
    void oneClickSaysOnce() {
        ScreenFixture fx;
        QWidget window;
        auto* button = new QPushButton("保存", &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int runs = 0;
        for (int i = 0; i < 2; ++i)
            OnClick(button, {ErrorStyle::Labelled, "提示"}, [&] {
                ++runs;
                Sql::Scalar(kCount);
            });
        DatabaseHeld held(fx.db);
        PointerWhileWaiting pointer;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QCOMPARE(pointer.seen.size(), 1);
        QCOMPARE(DialogHooks::Messages().size(), 1);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(runs, 4);
        QCOMPARE(DialogHooks::Messages().size(), 2);
    }

    // A window whose opening cannot read stays closed with one box, also when its reads run
    // under guards of its own; once the database is free it opens on what it read.
    void windowOpensOnlyOnWhatItRead() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', '财务组')");
        const QString name = QStringLiteral("读取窗体");
        {
            DatabaseHeld held(fx.db);
            读取窗体::loads = 0;
            QVERIFY(!Screens::Show(name));
            QVERIFY(!Screens::Get(name));
            QCOMPARE(读取窗体::loads, 0);
            QCOMPARE(DialogHooks::Messages(), QStringList{kBusy + "\n5 database is locked"});
        }
        auto* w = dynamic_cast<读取窗体*>(Screens::Show(name));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->groups, 1);
        QCOMPARE(DialogHooks::Messages().size(), 1);
        Drive::CloseAll();
    }

    // A keyed dialog reads its key's rows before it shows: failing, it is not shown (one
    // box) and its opener goes on; with the database free it shows what it read.
    void keyedDialogReadsBeforeItShows() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', '财务组')");
        const QString name = QStringLiteral("钥匙窗体");
        {
            DatabaseHeld held(fx.db);
            QWidget* dialog = Screens::Load(name);
            QVERIFY(dialog);
            dynamic_cast<Form*>(dialog)->Tag = "01";
            Screens::ShowModal(name);
            QVERIFY(!Screens::Get(name));
            QCOMPARE(DialogHooks::Messages().size(), 1);
        }
        dynamic_cast<Form*>(Screens::Load(name))->Tag = "01";
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<钥匙窗体*>(Screens::Get(name));
            if (!d) return;
            shown = d->isVisible() ? d->name : QString("hidden");
            d->Unload();
        });
        Screens::ShowModal(name);
        QCOMPARE(shown, QString("财务组"));
        QCOMPARE(DialogHooks::Messages().size(), 1);
    }

    // A dialog opened from a handler shows what its opening read as untyped from its first
    // event on: the handler that opened it is still running while the dialog is up.
    void dialogOpenedFromAHandlerShowsItsReadUntyped() {
        ScreenFixture fx;
        fx.db.Exec("INSERT INTO [Group] (GroupID, GroupName) VALUES ('01', '财务组')");
        const QString name = QStringLiteral("名称窗体");
        bool typedWhenShown = true, typedAfterChange = false;
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<名称窗体*>(Screens::Get(name));
            if (!d) return;
            shown = d->box->text();
            typedWhenShown = d->record->IsTyped();
            d->record->UserChanges(d->box, [d] { d->box->setText("采购组"); });
            typedAfterChange = d->record->IsTyped();
            d->record->ClearTyped();
            d->Unload();
        });
        QVERIFY(Guarded({ErrorStyle::Labelled, "提示"}, [&] {
            dynamic_cast<Form*>(Screens::Load(name))->Tag = "01";
            Screens::ShowModal(name);
        }));
        QCOMPARE(shown, QString("财务组"));
        QVERIFY(!typedWhenShown);
        QVERIFY(typedAfterChange);
        QCOMPARE(DialogHooks::Messages(), QStringList());
    }

    // One click is one action, as the user makes it: a list that reads on the press (its
    // row chosen) and again on the release (clicked), with the mouse moving, a paint and a
    // timer of the console between them, under a held database: one wait, one box, and the
    // list back on the row the boxes show. The box of the press may be up when the release
    // comes (in the box's own loop): the release still belongs to the click.
    void oneClickIsOneAction_data() {
        QTest::addColumn<bool>("releaseInTheBox");
        QTest::newRow("release after the box") << false;
        QTest::newRow("release while the box is up") << true;
    }
    void oneClickIsOneAction() {
        QFETCH(bool, releaseInTheBox);
        ScreenFixture fx;
        QWidget host;
        host.resize(300, 300);
        auto* list = new QListWidget(&host);
        list->setGeometry(0, 0, 200, 280);
        for (int i = 1; i <= 10; ++i) list->addItem(QString::number(i));
        list->setCurrentRow(8);
        int reads = 0;
        const ErrorBox box{ErrorStyle::Text, "提示"};
        const auto read = [&] {
            ++reads;
            Sql::Scalar(kCount);
        };
        OnEvent(list, &QListWidget::itemSelectionChanged, box, read);
        OnEvent(list, &QListWidget::itemClicked, box, read);
        auto* clock = new QTimer(&host);
        int ticks = 0;
        QObject::connect(clock, &QTimer::timeout, &host, [&] { ++ticks; });
        clock->start(5);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QPoint at = list->visualItemRect(list->item(9)).center();
        DatabaseHeld held(fx.db);
        QElapsedTimer took;
        took.start();
        const QPoint moved = at + QPoint(1, 1);
        if (releaseInTheBox) {
            // The user moves a little and lets go while the press's box is up.
            DialogHooks::WhileShown([&] {
                QWidget* v = list->viewport();
                QCoreApplication::postEvent(v, new QMouseEvent(QEvent::MouseMove, QPointF(moved), v->mapToGlobal(QPointF(moved)),
                                                               Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(v, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(moved), v->mapToGlobal(QPointF(moved)),
                                                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            });
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseMove(list->viewport(), moved);
            host.repaint();
            QTest::qWait(30);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, moved);
        }
        Drive::Settle();
        QVERIFY(ticks > 0);
        QVERIFY2(DialogHooks::Messages().size() == 1, qPrintable(DialogHooks::Messages().join("\n--\n").replace("\n", " / ")));
        QVERIFY2(DialogHooks::Messages().first().startsWith(kBusy), qPrintable(DialogHooks::Messages().first()));
        QCOMPARE(list->currentRow(), 8);
        QVERIFY(reads >= 1);
        QVERIFY2(took.elapsed() < 30 + 2 * DatabaseHeld::kWait + 200, qPrintable(QString::number(took.elapsed())));
        held.Release();
        DialogHooks::Clear();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(list->currentRow(), 9);
        QCOMPARE(DialogHooks::Messages(), QStringList());
    }

    // A screen that opens the connection again itself and fails leaves it lost: once the
    // network is back, the next action opens it first and runs, with no box.
    void failedReopenIsOpenedByTheNextAction() {
        ScreenFixture fx;
        const QString kept = ConnectionString;
        // The network is down: the server is not found.
        DbConnection().close();
        QSqlDatabase::removeDatabase(kConnectionName);
        ConnectionString = QStringLiteral("Data Source=/nonexistent/folder/prop.db");
        QString error;
        QVERIFY(!ReopenConnection(&error));
        QVERIFY(Sql::ConnectionLost());
        ConnectionString = kept;
        QVERIFY(Guarded({ErrorStyle::Text, "提示"}, [] { QCOMPARE(Sql::Scalar(kCount).toInt(), 0); }));
        QCOMPARE(DialogHooks::Messages(), QStringList());
        QVERIFY(!Sql::ConnectionLost());
    }

    // A connection found gone ends its action with the lost box; the next action opens it
    // again quietly and runs; when that fails too, it says the connection is lost.
    void lostConnectionOpensAgainOnTheNextAction() {
        ScreenFixture fx;
        DbConnection().close();
        QVERIFY(!Guarded({ErrorStyle::Text, "提示"}, [] {
            Guarded({ErrorStyle::Text, "提示"}, [] { Sql::Scalar(kCount); });
            Sql::Scalar(kCount);  // the same action: not opened again
        }));
        QCOMPARE(DialogHooks::Messages(), QStringList{kLost + "\n数据库连接未打开"});
        QVERIFY(Sql::ConnectionLost());
        QVERIFY(Guarded({}, [] { QCOMPARE(Sql::Scalar(kCount).toInt(), 0); }));
        QVERIFY(!Sql::ConnectionLost());
        QCOMPARE(DialogHooks::Messages().size(), 1);

        // Opening it again fails: the lost box, and the next action tries once more.
        const QString kept = ConnectionString;
        DbConnection().close();
        QSqlDatabase::removeDatabase(kConnectionName);
        ConnectionString = QStringLiteral("Data Source=/nonexistent/folder/prop.db");
        DialogHooks::Clear();
        QVERIFY(!Guarded({ErrorStyle::Text, "提示"}, [] { Sql::Scalar(kCount); }));
        QVERIFY(!Guarded({ErrorStyle::Text, "提示"}, [] { Sql::Scalar(kCount); }));
        QCOMPARE(DialogHooks::Messages().size(), 2);
        QVERIFY2(DialogHooks::Messages().last().startsWith(kLost + "\n"), qPrintable(DialogHooks::Messages().last()));
        ConnectionString = kept;
        QVERIFY(Guarded({}, [] { QCOMPARE(Sql::Scalar(kCount).toInt(), 0); }));
        QVERIFY(!Sql::ConnectionLost());
    }
};

QTEST_MAIN(TestBusyDatabase)
#include "tst_busydatabase.moc"
