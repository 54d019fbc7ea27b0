// The body-template dialog, driven through its controls.
#include "Driver.h"

#include "db/Connection.h"
#include "documents/BodyTemplateData.h"
#include "documents/HtmlPage.h"
#include "documents/RtfCodec.h"
#include "documents/TemplateCache.h"
#include "documents/frmXZ文件模板设置.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <sqlite3.h>
#include <sys/stat.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace BodyTemplateData;

namespace {
// Tests the body-template dialog frmXZ文件模板设置 by driving its controls and then checking the
// database rows and the cache folder. Each test builds a fresh ScreenFixture database and adds one
// document kind with AddKind. It opens the dialog with that kind's ID in Tag, using either OpenFor
// or the kinds screen. It answers file, font and message prompts in advance through DialogHooks
// and Drive::Answer, then clicks. Results are read back through LoadTemplate, row counts, the
// shown editors and the picture folder. The helpers in the anonymous namespace supply the
// protected-text fixture, FIFOs that record whether anything read them, and a trace of the SQL run
// on the shared connection.
const QString kScreen = QStringLiteral("frmXZ文件模板设置");

// Inserts type '01' and the name row K1 that uses it, and returns the row's ID. The fixed codes
// mean it is meant to be called once per fresh ScreenFixture database, which is how every test
// uses it.
qint64 AddKind(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用) VALUES ('K1', '发文', '01', '多级', 1, 0, 1, 1);\n"));
    // The insert gives no ID, so the ID the database assigned is read back through the code K1.
    return db.Value(QStringLiteral("SELECT ID FROM XZ文件名称 WHERE 文件编号 = 'K1'")).toLongLong();
}

// Opens the dialog for the kind as its opener does, but modelessly.
QWidget* OpenFor(qint64 kind) {
    // Tag is set on the loaded instance before Drive::Open shows the dialog, so the dialog finds
    // the kind's ID already in place when it opens.
    auto* f = Screens::Load<frmXZ文件模板设置>("frmXZ文件模板设置");
    f->Tag = QString::number(kind);
    return Drive::Open(kScreen);
}

// Creates the parent folders first. The QVERIFY only leaves this helper on failure, so the calling
// test goes on running but is marked failed.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Ticked reads any button by its object name, including indexed control names such as "Check3(0)".
QTextEdit* Text3(QWidget* f) { return Drive::Get<QTextEdit>(f, "Text3"); }
bool Ticked(QWidget* f, const QString& name) { return Drive::Get<QAbstractButton>(f, name)->isChecked(); }

// "ab" plain, then "CD" protected and bold, then "ef".
void ProtectedFixture(QTextEdit* t) {
    t->clear();
    QTextCursor c(t->document());
    c.insertText(QStringLiteral("ab"));
    QTextCharFormat p;
    p.setProperty(RtfCodec::ProtectedProperty, true);
    p.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("CD"), p);
    // An empty format is passed explicitly, so "ef" does not carry on the cursor's protected bold
    // format from the insert before it.
    c.insertText(QStringLiteral("ef"), QTextCharFormat());
}
// A pipe whose writer, in another thread, answers every reader that opens it, so that a
// read of it ends instead of waiting for a writer, and notes that one did.
class WatchedPipe {
public:
    // mkfifo fails when the path already exists, so callers remove the path first and then check
    // Ok(). The thread's blocking O_WRONLY open returns as soon as a reader opens the pipe. The
    // thread then closes at once, so that reader sees end of file instead of hanging.
    explicit WatchedPipe(const QString& path) : path_(QFile::encodeName(path)) {
        ok_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (ok_)
            writer_ = std::thread([this] {
                while (!stop_) {
                    const int fd = ::open(path_.constData(), O_WRONLY);
                    // An interrupted open is retried. Any other open error ends the writer loop.
                    if (fd < 0 && errno != EINTR) break;
                    // The stop_ check keeps the destructor's own wake-up open from being counted
                    // as a read.
                    if (!stop_) opened_ = true;
                    if (fd >= 0) ::close(fd);
                }
            });
    }
    // Nothing is joined when mkfifo failed, because no thread was started.
    ~WatchedPipe() {
        if (!ok_) return;
        // Releases the writer, which waits for a reader.
        stop_ = true;
        // The non-blocking read open gives the writer's pending open a reader, so it returns and
        // the loop sees stop_. The descriptor is closed only after the join.
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (fd >= 0) ::close(fd);
    }
    bool Ok() const { return ok_; }
    // Whether the pipe was opened for reading: a read of it would have waited for a writer.
    bool Opened() const { return opened_; }
private:
    // The path is kept in the file system's encoding for the POSIX calls.
    QByteArray path_;
    bool ok_ = false;
    // Both flags are atomic because the writer thread and the test thread share them.
    std::atomic<bool> opened_{false};
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

// The statements run on the shared connection while it lives.
class StatementLog {
public:
    // Registers Trace for SQLITE_TRACE_STMT, so the text of each statement is appended as it
    // starts running on the connection that SharedSqlite returns.
    StatementLog() {
        db_ = SharedSqlite();
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementLog::Trace, this);
    }
    // Clears the callback before this object goes away, so SQLite never calls Trace with a
    // dangling pointer.
    ~StatementLog() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    QStringList statements;
private:
    // For SQLITE_TRACE_STMT the last argument is the statement's unexpanded SQL text as UTF-8,
    // which is why parameter values never show in the log.
    static int Trace(unsigned, void* self, void*, void* sql) {
        static_cast<StatementLog*>(self)->statements << QString::fromUtf8(static_cast<const char*>(sql));
        return 0;
    }
    sqlite3* db_ = nullptr;
};

// The anchor is at from and the cursor at to. The cursor is set on the edit itself so the dialog
// sees it as the editor's own selection.
void Select(QTextEdit* t, int from, int to) {
    QTextCursor c(t->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    t->setTextCursor(c);
}
}

// cache_ lives as long as the test object, so every test and data row shares one cache folder.
// Tests therefore remove files that must be absent, such as n.png, p.png and out.png, before
// relying on that.
class TstBodyTemplate : public QObject {
    Q_OBJECT
    QTemporaryDir cache_;
private slots:
    // init runs before each test function and each data row, so the cache root is set again every
    // time even though the folder stays the same.
    void init() { TemplateCache::SetRoot(cache_.path() + QStringLiteral("/HTMLTemplate")); }

    // The kinds screen's "文档模板" opens the dialog with the kind's ID and name, and the
    // stored rich text shows.
    void openedFromKinds() {
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        // The stored rich text uses code page 936 escapes, and the test expects the dialog to
        // decode them to 中文.
        SaveTemplate({kind, kRtf, QString(), QStringLiteral("{\\rtf1\\ansi\\ansicpg936 \\b \\'d6\\'d0\\'ce\\'c4}"), {}});
        QWidget* kinds = Drive::Open(QStringLiteral("FrmXZ文件类型及名称设置"));
        // Picks the first row of the type grid and then the first row of the name grid, so
        // Command13 acts on the kind just added.
        Drive::ClickCell(kinds, "MSFlexGrid1", 1, 1);
        Drive::ClickCell(kinds, "MSFlexGrid2", 1, 1);
        QString title, text, tag;
        bool web = true;
        // Queued before the click so that it runs once the click's event loop turns. It reads the
        // dialog while the dialog is shown, then unloads it so the click can return.
        QTimer::singleShot(0, [&] {
            auto* d = Screens::Get<frmXZ文件模板设置>("frmXZ文件模板设置");
            QVERIFY(d);
            tag = d->Tag;
            title = Drive::Text(d, "Label1");
            text = Text3(d)->toPlainText();
            web = Ticked(d, "Check1");
            d->Unload();
        });
        Drive::Click(kinds, "Command13");
        Drive::Settle();
        QCOMPARE(tag, QString::number(kind));
        QCOMPARE(title, QStringLiteral("发文"));
        QCOMPARE(text, QStringLiteral("中文"));
        // The stored row has type RTF, so the page box must come up unticked.
        QVERIFY(!web);
    }

    // A save stores the type of the mode it is made in, and the next opening follows it.
    void modeDecidesType_data() {
        // The placeholder row stores HTML content under either type, so only the save's mode
        // decides the type that ends up stored.
        QTest::addColumn<QString>("storedType");  // "-" = no row
        QTest::addColumn<bool>("web");
        QTest::newRow("new page") << "-" << true;
        QTest::newRow("new rich text") << "-" << false;
        QTest::newRow("rich text saved as page") << "RTF" << true;
        QTest::newRow("page saved as rich text") << "HTML" << false;
    }
    void modeDecidesType() {
        QFETCH(QString, storedType);
        QFETCH(bool, web);
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        if (storedType != "-") SaveTemplate({kind, storedType, QStringLiteral("old.htm"), QStringLiteral("<p>old</p>"), {}});
        const QString page = cache_.filePath(QStringLiteral("in/新.htm"));
        // The page declares a gbk charset and refers to fileimg/p.png by a relative path. The page
        // check below expects the saved content to hold 新 and a picture row named after that path.
        WriteFile(page, "<html><head><meta charset=\"gbk\"></head><body><p>\xd0\xc2<IMG src=\"fileimg/p.png\"></p></body></html>");
        WriteFile(TemplateCache::PictureFolder() + QStringLiteral("/p.png"), "PNG");
        const QString rtf = cache_.filePath(QStringLiteral("in/a.rtf"));
        WriteFile(rtf, "{\\rtf1\\ansi \\i rich}");
        QWidget* f = OpenFor(kind);
        // Check1 is clicked only when its current state differs from the wanted mode.
        if (Ticked(f, "Check1") != web) Drive::Click(f, "Check1");
        // Queued paths answer the next file dialog in order, so Command2 imports this file and
        // Command1 then saves it.
        DialogHooks::QueuePath(web ? page : rtf);
        Drive::Click(f, "Command2");
        Drive::Click(f, "Command1");
        const auto t = LoadTemplate(kind);
        QVERIFY(t);
        QCOMPARE(t->type, web ? kHtml : kRtf);
        // One row remains even in the rows that started with a stored template, so the save
        // replaced that row instead of adding a second one.
        QCOMPARE(fx.db.Count("XZ文件模板"), 1);
        if (web) {
            QCOMPARE(t->title, QStringLiteral("新.htm"));
            QVERIFY2(t->content.contains(QStringLiteral("新")), qPrintable(t->content));
            QCOMPARE(fx.db.Count("XZ文件模板图片", "ImageName = 'fileimg/p.png'"), 1);
        } else {
            QVERIFY(RtfCodec::LooksLikeRtf(t->content));
            QCOMPARE(fx.db.Count("XZ文件模板图片"), 0);
        }
        // Closing everything first means OpenFor loads a new instance that reads only what was
        // stored.
        Drive::CloseAll();
        QFile::remove(TemplateCache::PictureFolder() + QStringLiteral("/p.png"));  // opening writes it back
        f = OpenFor(kind);
        QCOMPARE(Ticked(f, "Check1"), web);
        if (web) {
            QVERIFY(QFile::exists(TemplateCache::PictureFolder() + QStringLiteral("/p.png")));
            QVERIFY(Drive::Get<QTextEdit>(f, "WebBrowser1")->toPlainText().contains(QStringLiteral("新")));
        } else {
            QCOMPARE(Text3(f)->toPlainText(), QStringLiteral("rich"));
        }
    }

    void blankTemplate_data() {
        QTest::addColumn<QString>("stored");  // "-" none, "HTML", "RTF"
        QTest::addColumn<bool>("web");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pictures");
        // Yes on an empty page with no stored row stores an empty page. In rich-text mode, yes
        // stores nothing. Yes over a stored page deletes it together with its picture rows. No
        // always keeps what was stored.
        QTest::newRow("no row, page, yes: empty page stored") << "-" << true << int(vbYes) << 1 << 0;
        QTest::newRow("no row, rich text, yes: nothing") << "-" << false << int(vbYes) << 0 << 0;
        QTest::newRow("no row, no") << "-" << true << int(vbNo) << 0 << 0;
        QTest::newRow("page row, yes: deleted with pictures") << "HTML" << true << int(vbYes) << 0 << 0;
        QTest::newRow("page row, no: kept") << "HTML" << true << int(vbNo) << 1 << 1;
        QTest::newRow("rich row, no: kept") << "RTF" << false << int(vbNo) << 1 << 1;
    }
    void blankTemplate() {
        QFETCH(QString, stored);
        QFETCH(bool, web);
        QFETCH(int, answer);
        QFETCH(int, rows);
        QFETCH(int, pictures);
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        const QString content = stored == "HTML" ? QStringLiteral("<p>kept</p>") : QStringLiteral("{\\rtf1 kept}");
        if (stored != "-") SaveTemplate({kind, stored, QStringLiteral("k.htm"), content, {}});
        if (stored != "-")
            fx.db.Exec(QStringLiteral("INSERT INTO XZ文件模板图片 (TemplatID, ImageName) SELECT ID, 'x' FROM XZ文件模板"));
        QWidget* f = OpenFor(kind);
        if (Ticked(f, "Check1") != web) Drive::Click(f, "Check1");
        Drive::Click(f, "Command4");
        // Clearing messages first leaves only the save's prompt to compare.
        Drive::ClearMessages();
        Drive::Answer(answer);
        Drive::Click(f, "Command1");
        // The blank-template question is asked in every row, whether or not a row was stored.
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("是否建立空白模板？")});
        QCOMPARE(fx.db.Count("XZ文件模板"), rows);
        QCOMPARE(fx.db.Count("XZ文件模板图片"), pictures);
        // The row created from nothing has empty content.
        if (rows == 1 && stored == "-") QCOMPARE(LoadTemplate(kind)->content, QString());
        if (answer == vbNo && stored != "-") {
            // The stored template shows again.
            const QString shown = stored == "HTML" ? Drive::Get<QTextEdit>(f, "WebBrowser1")->toPlainText() : Text3(f)->toPlainText();
            QCOMPARE(shown, QStringLiteral("kept"));
        }
    }

    void extractPicture_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("copied");
        const QString bad = QStringLiteral("所选图片路径及文件名有误");
        const QString noName = QStringLiteral("请输入图片的名称\n【提醒】请修改源代码中的文件名");
        // Each row's message is the last one shown. The empty message in the last row means that
        // row showed none.
        QTest::newRow("nothing selected") << "" << "n" << "请选择源代码中的图片路径及文件名" << false;
        QTest::newRow("quote in selection") << "img/a.png\"" << "n" << bad << false;
        QTest::newRow("no such file") << "img/none.png" << "n" << bad << false;
        QTest::newRow("no name") << "img/a.png" << "" << noName << false;
        QTest::newRow("name leaving the folder") << "img/a.png" << "../n" << noName << false;
        QTest::newRow("name taken") << "img/a.png" << "old" << "文件名重复，请输入新的文件名" << false;
        QTest::newRow("copied") << "img/a.png" << "n" << "" << true;
    }
    void extractPicture() {
        QFETCH(QString, selected);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, copied);
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        const QString page = cache_.filePath(QStringLiteral("src/p.htm"));
        WriteFile(page, "<html><body><img src=\"img/a.png\"></body></html>");
        WriteFile(cache_.filePath(QStringLiteral("src/img/a.png")), "PNG");
        WriteFile(TemplateCache::PictureFolder() + QStringLiteral("/old.png"), "OLD");
        QFile::remove(TemplateCache::PictureFolder() + QStringLiteral("/n.png"));
        QWidget* f = OpenFor(kind);
        Drive::Click(f, "Check1");
        DialogHooks::QueuePath(page);
        Drive::Click(f, "Command2");
        Drive::Click(f, "Command5");
        auto* source = Drive::Get<QPlainTextEdit>(f, "Text1");
        source->setPlainText(QStringLiteral("<IMG src=\"%1\">").arg(selected));
        QTextCursor c(source->document());
        // `<IMG src="` is 10 characters long, so the selection from 10 to 10 + size covers exactly
        // the text between the quotes. For "img/a.png" that is 10 to 19.
        c.setPosition(10);
        c.setPosition(10 + selected.size(), QTextCursor::KeepAnchor);
        source->setTextCursor(c);
        // The name is typed without an extension, and a successful copy is expected to appear as
        // n.png.
        Drive::Type(f, "Text2", name);
        Drive::ClearMessages();
        Drive::Click(f, "Command8");
        QCOMPARE(Drive::LastMessage(), message);
        QCOMPARE(QFile::exists(TemplateCache::PictureFolder() + QStringLiteral("/n.png")), copied);
        // old.png must keep its bytes in every row, including the "name taken" row.
        QFile old(TemplateCache::PictureFolder() + QStringLiteral("/old.png"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("OLD"));
    }

    // A half-bold selection shows "B" unticked and keeps its bold part.
    void mixedSelectionShowsOnly() {
        ScreenFixture fx;
        QWidget* f = OpenFor(AddKind(fx.db));
        QTextEdit* t = Text3(f);
        ProtectedFixture(t);
        Select(t, 1, 3);  // "b" plain, "C" bold and protected
        // Showing a mixed selection must leave both of these boxes unticked.
        QVERIFY(!Ticked(f, "Check3(0)"));
        QVERIFY(!Ticked(f, "Check3(3)"));
        QCOMPARE(Drive::Text(f, "Text8"), QStringLiteral("宋体"));
        // charFormat gives the format of the character before the cursor, so position 3 reads "C".
        // This checks that its bold survived the display of the mixed selection.
        QTextCursor c(t->document());
        c.setPosition(3);
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
        // Positions 2 to 4 are "CD", which is bold throughout, so both boxes are now ticked.
        Select(t, 2, 4);
        QVERIFY(Ticked(f, "Check3(0)"));
        QVERIFY(Ticked(f, "Check3(3)"));
        // Alignment buttons change nothing on protected text.
        Drive::Click(f, "Option1(1)");
        QCOMPARE(t->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // A palette colour formats the selection and closes the palette.
        QTest::mouseClick(Drive::Get<QWidget>(f, "Label20"), Qt::LeftButton);
        QVERIFY(Drive::Get<QWidget>(f, "Picture5")->isVisible());
        // The test expects palette entry Label19(7) to apply pure red. That colour is applied even
        // though the text is protected, while the alignment change above was not.
        QTest::mouseClick(Drive::Get<QWidget>(f, "Label19(7)"), Qt::LeftButton);
        QVERIFY(!Drive::Get<QWidget>(f, "Picture5")->isVisible());
        // Position 4 reads "D", the last protected character in the selection.
        c.setPosition(4);
        QCOMPARE(c.charFormat().foreground().color(), QColor(0xFF, 0, 0));
    }

    void fontDialog_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void fontDialog() {
        QFETCH(bool, confirm);
        ScreenFixture fx;
        QWidget* f = OpenFor(AddKind(fx.db));
        QTextEdit* t = Text3(f);
        ProtectedFixture(t);
        // Positions 0 to 2 select the plain "ab". Text8 and Text9 hold the family and size that
        // are expected to apply when the font dialog is cancelled.
        Select(t, 0, 2);
        Drive::Type(f, "Text8", QStringLiteral("黑体"));
        Drive::Type(f, "Text9", QStringLiteral("14"));
        QFont chosen(QStringLiteral("Arial"));
        chosen.setPointSizeF(20);
        chosen.setBold(true);
        chosen.setItalic(true);
        // The queued answer is taken by the font dialog that Command9 opens.
        if (confirm) DialogHooks::QueueFont(chosen);
        else DialogHooks::QueueFontCancel();
        Drive::Click(f, "Command9");
        QTextCursor c(t->document());
        // Position 1 reads "a".
        c.setPosition(1);
        QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), confirm ? QStringLiteral("Arial") : QStringLiteral("黑体"));
        QCOMPARE(c.charFormat().fontPointSize(), confirm ? 20.0 : 14.0);
        QCOMPARE(c.charFormat().fontWeight() >= QFont::Bold, confirm);
        // Both boxes follow the confirmed font and stay unticked on a cancel.
        QCOMPARE(Ticked(f, "Check3(0)"), confirm);
        QCOMPARE(Ticked(f, "Check3(1)"), confirm);
    }

    // Protected text cannot be typed into, deleted or pasted over.
    void protection_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("key");   // 0: type "x"; -1: paste "P"
        QTest::addColumn<QString>("after");
        // Using the fixture's positions: typing at 2 goes before "C". Backspace at 2 removes "b".
        // Delete at 4 removes "e". A paste at 5 lands between "e" and "f". Anything touching 2–4
        // leaves the text as it was.
        QTest::newRow("typing inside") << 3 << 3 << 0 << "abCDef";
        QTest::newRow("typing before") << 2 << 2 << 0 << "abxCDef";
        QTest::newRow("backspace into") << 4 << 4 << int(Qt::Key_Backspace) << "abCDef";
        QTest::newRow("backspace before") << 2 << 2 << int(Qt::Key_Backspace) << "aCDef";
        QTest::newRow("delete into") << 2 << 2 << int(Qt::Key_Delete) << "abCDef";
        QTest::newRow("delete after") << 4 << 4 << int(Qt::Key_Delete) << "abCDf";
        QTest::newRow("selection over it, typing") << 1 << 5 << 0 << "abCDef";
        QTest::newRow("selection over it, delete") << 1 << 5 << int(Qt::Key_Delete) << "abCDef";
        QTest::newRow("paste inside") << 3 << 3 << -1 << "abCDef";
        QTest::newRow("paste outside") << 5 << 5 << -1 << "abCDePf";
    }
    void protection() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, key);
        QFETCH(QString, after);
        ScreenFixture fx;
        QWidget* f = OpenFor(AddKind(fx.db));
        QTextEdit* t = Text3(f);
        ProtectedFixture(t);
        // Focus is set first because the key events and the paste shortcut act on the focused
        // edit.
        t->setFocus();
        Select(t, from, to);
        if (key == 0) QTest::keyClicks(t, QStringLiteral("x"));
        else if (key == -1) {
            QApplication::clipboard()->setText(QStringLiteral("P"));
            QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        } else QTest::keyClick(t, Qt::Key(key));
        QCOMPARE(t->toPlainText(), after);
    }

    void resizeKeepsRules() {
        ScreenFixture fx;
        QWidget* f = OpenFor(AddKind(fx.db));
        f->resize(1200, 800);
        // The short wait lets the dialog's resize handling run before the geometry is read.
        QTest::qWait(20);
        auto* p1 = Drive::Get<QWidget>(f, "Picture1");
        // Picture1 is expected to end 3 pixels inside the right edge, so its right side sits at
        // 1197 for a width of 1200. Command1 sits 34 pixels above the bottom.
        QCOMPARE(p1->width(), 1200 - p1->x() - 3);
        QCOMPARE(Drive::Get<QWidget>(f, "Picture2")->geometry(), p1->geometry());
        QCOMPARE(Drive::Get<QWidget>(f, "Picture3")->width(), p1->width());
        QCOMPARE(Drive::Get<QWidget>(f, "Command1")->y(), 800 - 34);
        f->resize(10, 10);  // too small: nothing turns negative
        QTest::qWait(20);
        QVERIFY(p1->width() >= 0 && p1->height() >= 0);
        QVERIFY(Drive::Get<QWidget>(f, "Text3")->width() >= 0);
    }

    // A stored page whose pictures name what must not be read: the dialog shows the
    // page, without those pictures, and at once. Each source gets an empty stand-in,
    // so the page's document never reads it itself either. outside.png is a picture
    // beside the cache folder. Files of the picture folder whose bytes are no picture
    // (junk, nothing) get the stand-in too: the document never loads their names from
    // the working folder, where a green picture and a pipe of those names wait.
    void storedPageShowsNoPictureFromOutside_data() {
        QTest::addColumn<QString>("source");  // "@" = the test's folder, above the cache folder
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("page of the fuzzing cases") << "case";
        QTest::newRow("pipe in the picture folder") << "fileimg/pipe.png";
        QTest::newRow("pipe by its full path") << "@/HTMLTemplate/fileimg/pipe.png";
        QTest::newRow("dot-dot back to the pipe") << "../HTMLTemplate/fileimg/pipe.png";
        QTest::newRow("dot-dot to a system file") << "../../etc/hosts";
        QTest::newRow("dot-dot") << "../outside.png";
        QTest::newRow("percent-encoded dot-dot") << "%2e%2e/outside.png";
        QTest::newRow("absolute path") << "@/outside.png";
        QTest::newRow("file URL") << "file://@/outside.png";
        QTest::newRow("link out of the folder") << "fileimg/out.png";
        QTest::newRow("junk bytes, a picture so named in the working folder") << "fileimg/junk.png";
        QTest::newRow("empty file, a pipe so named in the working folder") << "fileimg/empty.png";
    }
    void storedPageShowsNoPictureFromOutside() {
        QFETCH(QString, source);
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        picture.save(&buffer, "PNG");
        WriteFile(cache_.filePath(QStringLiteral("outside.png")), png);
        // The cache folders must exist before the link and the pipe can be made inside them.
        TemplateCache::Ensure();
        QFile::remove(TemplateCache::PictureFolder() + QStringLiteral("/out.png"));
        // out.png is a symbolic link from the picture folder to outside.png beside the cache
        // folder.
        QVERIFY(QFile::link(cache_.filePath(QStringLiteral("outside.png")), TemplateCache::PictureFolder() + QStringLiteral("/out.png")));
        const QString pipePath = TemplateCache::PictureFolder() + QStringLiteral("/pipe.png");
        QFile::remove(pipePath);
        WatchedPipe pipe(pipePath);
        QVERIFY(pipe.Ok());
        WriteFile(TemplateCache::PictureFolder() + QStringLiteral("/junk.png"), QByteArrayLiteral("GIF89a, but no picture"));
        WriteFile(TemplateCache::PictureFolder() + QStringLiteral("/empty.png"), QByteArray());
        source.replace(QLatin1Char('@'), cache_.path());
        QString body = QStringLiteral("<p>template</p><img src=\"fileimg/ok.png\"><img src=\"%1\">").arg(source);
        // The fuzzing-case row takes its body from the test data file and uses that body's first
        // picture source as the one expected to be refused.
        if (source == QLatin1String("case")) {
            QFile page(QFINDTESTDATA("cases/crash-img-dev-zero.htm"));
            QVERIFY(page.open(QIODevice::ReadOnly));
            body = HtmlPage::BodyOfText(QString::fromUtf8(page.readAll())) + QStringLiteral("<img src=\"fileimg/ok.png\">");
            source = HtmlPage::ImageSources(body).first();
        }
        // Only ok.png is stored with picture bytes. Every other source has no stored picture.
        SaveTemplate({kind, kHtml, QStringLiteral("页.htm"), body, {{QStringLiteral("fileimg/ok.png"), png}}});
        // The working folder holds a green picture and a pipe under the names of those two.
        QTemporaryDir work;
        QImage green(24, 24, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("fileimg")));
        QVERIFY(green.save(work.filePath(QStringLiteral("fileimg/junk.png")), "PNG"));
        WatchedPipe workPipe(work.filePath(QStringLiteral("fileimg/empty.png")));
        QVERIFY(workPipe.Ok());
        // The destructor puts the working folder back even when a QVERIFY leaves the test early.
        struct WorkingFolder {
            QString was = QDir::currentPath();
            ~WorkingFolder() { QDir::setCurrent(was); }
        } restore;
        QVERIFY(QDir::setCurrent(work.path()));

        QWidget* f = OpenFor(kind);
        auto* browser = Drive::Get<QTextBrowser>(f, "WebBrowser1");
        QVERIFY(browser->toPlainText().contains(QStringLiteral("template")));
        // Nothing of the working folder is drawn or opened.
        const QImage drawn = browser->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        bool greenDrawn = false;
        for (int y = 0; y < drawn.height() && !greenDrawn; ++y)
            for (int x = 0; x < drawn.width() && !greenDrawn; ++x) greenDrawn = drawn.pixel(x, y) == QColor(Qt::green).rgb();
        QVERIFY2(!greenDrawn, "a picture of the working folder is drawn");
        // Neither pipe may have been opened by the dialog showing the page.
        QVERIFY(!pipe.Opened());
        QVERIFY(!workPipe.Opened());
        QTextDocument* doc = browser->document();
        // The refused source stands for one transparent pixel, not for its file.
        const QVariant refused = doc->resource(QTextDocument::ImageResource, QUrl(source));
        QCOMPARE(refused.typeId(), int(QMetaType::QImage));
        QCOMPARE(qvariant_cast<QImage>(refused).size(), QSize(1, 1));
        // The picture of the cache folder shows.
        const QVariant ok = doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("fileimg/ok.png")));
        // The stored picture may come back as raw bytes or as an image, so both forms are handled.
        const QImage shown = ok.typeId() == QMetaType::QByteArray ? QImage::fromData(ok.toByteArray()) : qvariant_cast<QImage>(ok);
        QCOMPARE(shown.size(), QSize(2, 2));
        // Checked again after the resource lookups, which must not have read the pipe either.
        QVERIFY(!pipe.Opened());
        Drive::CloseAll();
    }

    // Closing the dialog with a template typed and not saved asks first: 取消 keeps the
    // dialog with what was typed, 确定 closes it and stores nothing. With nothing typed
    // (a stored template only shown, a tick put back) or the typing saved, it closes
    // without a word.
    void closingAsksWhenTyped_data() {
        QTest::addColumn<QString>("stored");  // "-" none, "HTML" a page, "RTF" rich text
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asks");
        // Ticking the mode box twice and only showing a stored template do not count as typing.
        // Typing, bold, import, clear and source edits do count. Saving after typing removes the
        // prompt.
        QTest::newRow("nothing stored, nothing typed") << "-" << "" << false;
        QTest::newRow("a stored page shown") << "HTML" << "" << false;
        QTest::newRow("a stored rich text shown") << "RTF" << "" << false;
        QTest::newRow("the mode ticked and ticked back") << "-" << "tick twice" << false;
        QTest::newRow("text typed") << "-" << "type" << true;
        QTest::newRow("text typed into the stored rich text") << "RTF" << "type" << true;
        QTest::newRow("text typed, then saved") << "-" << "type and save" << false;
        QTest::newRow("a selection made bold") << "RTF" << "bold" << true;
        QTest::newRow("a page imported") << "HTML" << "import" << true;
        QTest::newRow("the page cleared") << "HTML" << "clear" << true;
        QTest::newRow("the page's source typed") << "HTML" << "source" << true;
    }
    void closingAsksWhenTyped() {
        QFETCH(QString, stored);
        QFETCH(QString, change);
        QFETCH(bool, asks);
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        if (stored != "-")
            SaveTemplate({kind, stored, QStringLiteral("k.htm"), stored == "HTML" ? QStringLiteral("<p>kept</p>") : QStringLiteral("{\\rtf1 kept}"), {}});
        const QString page = cache_.filePath(QStringLiteral("in/新.htm"));
        WriteFile(page, "<html><body><p>imported</p></body></html>");
        QWidget* f = OpenFor(kind);
        QTextEdit* t = Text3(f);
        if (change == "tick twice") {
            Drive::Click(f, "Check1");
            Drive::Click(f, "Check1");
        } else if (change.startsWith("type")) {
            t->setFocus();
            QTest::keyClicks(t, QStringLiteral("Body"));
            if (change == "type and save") Drive::Click(f, "Command1");
        } else if (change == "bold") {
            Select(t, 0, 2);
            Drive::Click(f, "Check3(0)");
        } else if (change == "import") {
            DialogHooks::QueuePath(page);
            Drive::Click(f, "Command2");
        } else if (change == "clear") {
            Drive::Click(f, "Command4");
        } else if (change == "source") {
            Drive::Click(f, "Command5");
            Drive::Type(f, "Text1", QStringLiteral("<p>changed</p>"));
        }
        // Returns the stored type and content, or an empty list when no row exists, so closing can
        // be shown to change nothing that was stored.
        const auto storedNow = [kind] {
            const auto t = LoadTemplate(kind);
            return t ? QStringList{t->type, t->content} : QStringList{};
        };
        const QStringList before = storedNow();
        // Snapshots of both editors, used to prove that 取消 leaves the dialog's content untouched.
        const QString text = t->toHtml();
        const QString shown = Drive::Get<QTextEdit>(f, "WebBrowser1")->toHtml();
        Drive::ClearMessages();
        if (!asks) {
            Drive::Click(f, "Command3");
            Drive::Settle();
            QCOMPARE(Drive::Messages(), QStringList());
            // With no prompt, the close must also unload the screen.
            QVERIFY(!Screens::Get(kScreen));
            return;
        }
        // The first close is refused and the second is confirmed. The same prompt is answered
        // differently each time.
        Drive::Answer(vbCancel);
        Drive::Click(f, "Command3");
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("输入的内容还没有保存，确定要放弃吗？")});
        QCOMPARE(Screens::Get(kScreen), f);
        QVERIFY(f->isVisible());
        QCOMPARE(t->toHtml(), text);
        QCOMPARE(Drive::Get<QTextEdit>(f, "WebBrowser1")->toHtml(), shown);
        Drive::Answer(vbOK);
        Drive::Click(f, "Command3");
        Drive::Settle();
        QVERIFY(!Screens::Get(kScreen));
        QCOMPARE(storedNow(), before);
    }

    // Saved, then changed and saved again in one opening: the second save goes over what
    // the first stored, not refused as another's change; emptied and saved then, the
    // template the dialog stored is deleted.
    void savedAgainInOneOpening() {
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        QWidget* f = OpenFor(kind);
        // Rich-text mode is set so that setPlainText on Text3 is what gets saved.
        if (Ticked(f, "Check1")) Drive::Click(f, "Check1");
        // The second save must go through with no message and replace the content of the first.
        for (const char* text : {"first", "second"}) {
            Text3(f)->setPlainText(QString::fromUtf8(text));
            Drive::ClearMessages();
            Drive::Click(f, "Command1");
            QCOMPARE(Drive::Messages(), QStringList());
            QVERIFY(LoadTemplate(kind)->content.contains(QString::fromUtf8(text)));
        }
        QCOMPARE(fx.db.Count("XZ文件模板"), 1);
        // Clearing and then saving with a yes deletes the row that this opening itself stored.
        Drive::Click(f, "Command4");
        Drive::Answer(vbYes);
        Drive::Click(f, "Command1");
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("是否建立空白模板？")});
        QCOMPARE(fx.db.Count("XZ文件模板"), 0);
        Drive::CloseAll();
    }

    // A save asks only whether a template is stored; its content, which may be large,
    // is not read back.
    void saveReadsNoStoredContent() {
        ScreenFixture fx;
        const qint64 kind = AddKind(fx.db);
        SaveTemplate({kind, kRtf, QString(), QStringLiteral("{\\rtf1 old}"), {}});
        QWidget* f = OpenFor(kind);
        Text3(f)->setPlainText(QStringLiteral("新"));
        // The log starts after the dialog has opened, so it holds only the save's statements.
        StatementLog log;
        Drive::Click(f, "Command1");
        const QStringList statements = log.statements;
        // This rejects any SELECT that names 模板内容 before a semicolon, that is, any read-back of
        // stored content.
        QVERIFY2(statements.filter(QRegularExpression(QStringLiteral("^\\s*SELECT[^;]*模板内容"))).isEmpty(),
                 qPrintable(statements.join('\n')));
        // An UPDATE must have run, so the save changed the existing row instead of inserting
        // another.
        QVERIFY(!statements.filter(QStringLiteral("UPDATE XZ文件模板")).isEmpty());
        // The saved rich text holds 新 as code-page escapes.
        QVERIFY(LoadTemplate(kind)->content.contains(QStringLiteral("\\'d0\\'c2")));
        Drive::CloseAll();
    }
};

// QTEST_MAIN builds the QApplication that the dialog's widgets need and runs every private slot.
QTEST_MAIN(TstBodyTemplate)
#include "tst_bodytemplate.moc"
