// Body templates without widgets: stored form, saving with pictures (over the template
// as the dialog read it, while another administrator changes it), the kind's delete, the
// picture scan, the cache folder's path rule and what a page's pictures may read.
#include "OtherAdmin.h"
#include "TestSupport.h"
#include "ThroughOdbc.h"

#include "documents/BodyTemplateData.h"
#include "documents/DocumentKindData.h"
#include "documents/HtmlPage.h"
#include "documents/TemplateCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utility>

using namespace BodyTemplateData;

namespace {
// A hostile input kept beside the tests (cases/…).
QByteArray Case(const char* name) {
    // QFINDTESTDATA looks the name up beside the test. A case file that cannot be opened reads as
    // an empty array, so that row then checks the empty name rather than failing here.
    QFile f(QFINDTESTDATA(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Inserts a kind under type '01' with routing '单级', using the code as both number and name, and
// returns its ID by looking the code up again. Each code must therefore be unique in one test's
// database.
qint64 AddKind(const TestDb& db, const QString& code) {
    db.Exec(QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES (?, ?, '01', '单级')"), {code, code});
    return db.Value(QStringLiteral("SELECT ID FROM XZ文件名称 WHERE 文件编号 = ?"), {code}).toLongLong();
}
}

// Each database slot builds its own TestDb. Each slot that touches files makes its own
// QTemporaryDir, which is removed when the slot ends.
class TstBodyTemplateData : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first slot.
    void initTestCase() { TestSupport::InitEnvironment(); }

    void storedForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Each row pairs a text with the bytes EncodeContent must give: two bytes per UTF-16 unit,
        // low byte first. So "A{" gives A,0,{,0, "中" gives two bytes, and the emoji's surrogate
        // pair gives four.
        QTest::newRow("ascii") << "A{" << QByteArray("A\0{\0", 4);
        QTest::newRow("CJK") << "中" << QByteArray("\x2d\x4e", 2);
        QTest::newRow("surrogates") << "😀" << QByteArray("\x3d\xd8\x00\xde", 4);
        QTest::newRow("empty") << "" << QByteArray();
    }
    // The round trip must hold both ways: the text encodes to exactly the row's bytes, and those
    // bytes decode back to the text.
    void storedForm() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const QByteArray stored = EncodeContent(text);
        QCOMPARE(stored, bytes);
        QVERIFY(!stored.isNull());  // zero bytes, not a null value
        QCOMPARE(DecodeContent(stored), text);
    }

    // Saves a web page with two pictures, one of them holding no bytes. It then saves the same
    // kind as rich text over the loaded copy, which must reuse the row's ID.
    void saveReplacesPicturesInOneGo() {
        TestDb db;
        const qint64 kind = AddKind(db, QStringLiteral("K1"));
        const qint64 id = SaveTemplate({kind, kHtml, QStringLiteral("p.htm"), QStringLiteral("<img src=\"a\">"),
                                        {{QStringLiteral("fileimg/a.png"), QByteArray("A")}, {QStringLiteral("x"), {}}}})
                              .id;
        // Both pictures hang on the new template's ID.
        QCOMPARE(db.Count("XZ文件模板图片", "TemplatID = ?", {id}), 2);
        // A picture given an empty array is stored as NULL, unlike template content, which
        // storedForm shows stays a non-null empty value.
        QCOMPARE(db.Count("XZ文件模板图片", "ImageName = 'x' AND Image IS NULL"), 1);
        // Saved again as rich text: same row, its type and content follow the mode, the pictures go.
        QCOMPARE(SaveTemplate({kind, kRtf, QString(), QStringLiteral("{\\rtf1 x}"), {}}, LoadTemplate(kind)).id, id);
        const auto t = LoadTemplate(kind);
        QVERIFY(t);
        QCOMPARE(t->type, kRtf);
        // The title "p.htm" survives the rich-text save, although that save passes an empty title.
        QCOMPARE(t->title, QStringLiteral("p.htm"));
        QCOMPARE(t->content, QStringLiteral("{\\rtf1 x}"));
        QCOMPARE(db.Count("XZ文件模板"), 1);
        QCOMPARE(db.Count("XZ文件模板图片"), 0);
        // A second delete of the same template finds no row and answers Gone instead of Deleted.
        QCOMPARE(DeleteTemplate(*t), TemplateDelete::Deleted);
        QVERIFY(!LoadTemplate(kind));
        QCOMPARE(DeleteTemplate(*t), TemplateDelete::Gone);
    }

    // The dialog read the kind's template (or none); another changes the kind or the
    // template meanwhile; the user saves the text 新: written only over what was read.
    void saveOverWhatWasRead_data() {
        QTest::addColumn<bool>("readOne");  // a template was stored when the dialog read the kind
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("stored");  // the kind's templates' contents afterwards
        // Results go into the int column, so each enum is cast once here.
        const int saved = int(TemplateSave::Saved);
        QTest::newRow("over the template as read") << true << "" << saved << QStringList{"新"};
        QTest::newRow("another's title kept")
            << true << "UPDATE XZ文件模板 SET 模板标题 = 'b.htm'" << saved << QStringList{"新"};
        QTest::newRow("another saved another text: refused")
            << true << "UPDATE XZ文件模板 SET 模板内容 = X'2D4E'" << int(TemplateSave::ChangedMeanwhile) << QStringList{"中"};
        // The other stores exactly the text the user is about to save, so there is no conflict to
        // refuse.
        QTest::newRow("another saved the same text") << true << "UPDATE XZ文件模板 SET 模板内容 = X'B065'" << saved << QStringList{"新"};
        QTest::newRow("the template another deleted")
            << true << "DELETE FROM XZ文件模板" << int(TemplateSave::Gone) << QStringList{};
        // The insert names 行政文件ID 1. It relies on the kind made by AddKind in a fresh database
        // being ID 1.
        QTest::newRow("none read, another stored one: not written over")
            << false << "INSERT INTO XZ文件模板 (行政文件ID, 模板文件类型, 模板内容) VALUES (1, 'RTF', X'2D4E')"
            << int(TemplateSave::ChangedMeanwhile) << QStringList{"中"};
        QTest::newRow("the kind another deleted")
            << false << "DELETE FROM XZ文件名称" << int(TemplateSave::KindGone) << QStringList{};
        // With nothing read, a withdrawn kind (撤消日期 set) takes no first template. The next row
        // shows that a template already read is still saved over.
        QTest::newRow("none read, the kind another withdrew: no first template")
            << false << "UPDATE XZ文件名称 SET 撤消日期 = '2026-01-05'" << int(TemplateSave::KindGone) << QStringList{};
        QTest::newRow("the template read, its kind withdrawn since: saved over it")
            << true << "UPDATE XZ文件名称 SET 撤消日期 = '2026-01-05'" << saved << QStringList{"新"};
        QTest::newRow("another saved it as a web page: refused")
            << true << "UPDATE XZ文件模板 SET 模板文件类型 = 'HTML'" << int(TemplateSave::ChangedMeanwhile) << QStringList{"旧"};
        // Trailing blanks in the stored type compare equal to 'RTF', so the type counts as
        // unchanged.
        QTest::newRow("its type stored again with blanks after it: saved")
            << true << "UPDATE XZ文件模板 SET 模板文件类型 = 'RTF  '" << saved << QStringList{"新"};
    }
    // The order matters: an optional first save, then the read, then the other's change, then the
    // user's save passing what was read. Last, every stored template's content is decoded in ID
    // order.
    void saveOverWhatWasRead() {
        QFETCH(bool, readOne);
        QFETCH(QString, other);
        QFETCH(int, result);
        QFETCH(QStringList, stored);
        TestDb db;
        const qint64 kind = AddKind(db, QStringLiteral("K1"));
        // Without readOne, read is an empty optional, and the save is the kind's first template.
        if (readOne) SaveTemplate({kind, kRtf, QString(), QStringLiteral("旧"), {}});
        const std::optional<Template> read = LoadTemplate(kind);
        // The other's change runs between the read and the save, as a second administrator's
        // would.
        if (!other.isEmpty()) OtherAdmin(db).Exec(other);
        QCOMPARE(int(SaveTemplate({kind, kRtf, QString(), QStringLiteral("新"), {}}, read).result), result);
        QStringList contents;
        for (const QSqlRecord& r : db.Rows("SELECT 模板内容 FROM XZ文件模板 ORDER BY ID")) contents << DecodeContent(r.value(0));
        QCOMPARE(contents, stored);
    }

    // The dialog read the kind's template 旧 (a web page with a picture); another changes
    // it meanwhile; the user empties it and saves, which deletes it: only the template as
    // read goes, with its pictures.
    void deleteOverWhatWasRead_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("templates");  // the kind's templates afterwards
        const int deleted = int(TemplateDelete::Deleted), meanwhile = int(TemplateDelete::ChangedMeanwhile);
        // The first two rows are added twice, plain and through ODBC. The suffix keeps their row
        // names unique.
        for (const bool odbc : {false, true}) {
            const QByteArray through = odbc ? " through ODBC" : "";
            QTest::newRow((QByteArray("as read") + through).constData()) << "" << odbc << deleted << 0;
            QTest::newRow((QByteArray("another saved another text") + through).constData())
                << "UPDATE XZ文件模板 SET 模板内容 = X'2D4E'" << odbc << meanwhile << 1;
        }
        // A content set to NULL counts as a change, so the delete is refused.
        QTest::newRow("another emptied it") << "UPDATE XZ文件模板 SET 模板内容 = NULL" << false << meanwhile << 1;
        QTest::newRow("another saved it as rich text") << "UPDATE XZ文件模板 SET 模板文件类型 = 'RTF'" << false << meanwhile << 1;
        QTest::newRow("another saved another page") << "UPDATE XZ文件模板 SET 模板标题 = 'b.htm'" << false << meanwhile << 1;
        // A type stored as 'HTML ' still matches what was read, so the delete goes ahead.
        QTest::newRow("its type stored again with a blank after it") << "UPDATE XZ文件模板 SET 模板文件类型 = 'HTML '" << false
                                                                             << deleted << 0;
        QTest::newRow("another deleted it") << "DELETE FROM XZ文件模板" << false << int(TemplateDelete::Gone) << 0;
        // The new row gets a new ID. The delete of what was read finds nothing and answers Gone,
        // while the other's new template stays, giving a count of 1.
        QTest::newRow("another deleted it and stored another")
            << "DELETE FROM XZ文件模板; INSERT INTO XZ文件模板 (行政文件ID, 模板标题, 模板文件类型, 模板内容) VALUES (1, 'a.htm', 'HTML', X'E765')"
            << false << int(TemplateDelete::Gone) << 1;
    }
    void deleteOverWhatWasRead() {
        QFETCH(QString, other);
        QFETCH(bool, odbc);
        QFETCH(int, result);
        TestDb db;
        const qint64 kind = AddKind(db, QStringLiteral("K1"));
        // One picture, "a", lets the last check show whether the delete took the pictures.
        SaveTemplate({kind, kHtml, QStringLiteral("a.htm"), QStringLiteral("旧"), {{QStringLiteral("a"), QByteArray("1")}}});
        // The connection is switched before the read, so the read and the delete both go through
        // ODBC.
        if (odbc) ConnectThroughOdbc(db);
        const std::optional<Template> read = LoadTemplate(kind);
        QVERIFY(read);
        if (!other.isEmpty()) OtherAdmin(db).Script(other);
        QCOMPARE(int(DeleteTemplate(*read)), result);
        // QTEST compares against the "templates" column directly, without a QFETCH.
        QTEST(db.Count("XZ文件模板"), "templates");
        // The pictures go with the template, and only then.
        QCOMPARE(db.Count("XZ文件模板图片", "TemplatID = ?", {read->id}), result == int(TemplateDelete::Deleted) ? 0 : 1);
    }

    // Content written by a plain SQL script as text, not in the encoded byte form, still loads as
    // the same text.
    void textContentFromScripts() {
        TestDb db;
        const qint64 kind = AddKind(db, QStringLiteral("K1"));
        db.Exec(QStringLiteral("INSERT INTO XZ文件模板 (行政文件ID, 模板文件类型, 模板内容) VALUES (?, 'HTML', '<p>会议</p>')"), {kind});
        QCOMPARE(LoadTemplate(kind)->content, QStringLiteral("<p>会议</p>"));
    }

    // Two kinds, each with a template and one picture. Deleting K1 must take only its own template
    // and picture.
    void kindDeleteTakesTemplateAndPictures() {
        TestDb db;
        const qint64 k1 = AddKind(db, QStringLiteral("K1"));
        const qint64 k2 = AddKind(db, QStringLiteral("K2"));
        const qint64 t1 = SaveTemplate({k1, kHtml, QStringLiteral("a.htm"), QStringLiteral("x"), {{QStringLiteral("a"), QByteArray("1")}}}).id;
        const qint64 t2 = SaveTemplate({k2, kHtml, QStringLiteral("b.htm"), QStringLiteral("y"), {{QStringLiteral("b"), QByteArray("2")}}}).id;
        // An empty list of files is passed, as K1 has no attachment rows in this database.
        QCOMPARE(DocumentKindData::DeleteKind(*DocumentKindData::LoadKind(k1), {}), DocumentKindData::KindDelete::Deleted);
        QCOMPARE(db.Count("XZ文件模板", "ID = ?", {t1}), 0);
        QCOMPARE(db.Count("XZ文件模板图片", "TemplatID = ?", {t1}), 0);
        QCOMPARE(db.Count("XZ文件模板图片", "TemplatID = ?", {t2}), 1);
    }

    void pictureScan_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("capitals") << "<P><IMG SRC=\"fileimg/a.png\"></P>" << QStringList{"fileimg/a.png"};
        QTest::newRow("lower case, single quotes") << "<img src='b.gif'>" << QStringList{"b.gif"};
        QTest::newRow("unquoted") << "<img alt=x src=c.jpg>" << QStringList{"c.jpg"};
        QTest::newRow("repeated src") << "<img src=\"a\"><img src=\"b\"><img src=\"a\">" << QStringList{"a", "b", "a"};
        // An img with no src and one with an empty src both yield nothing. Only "d" is listed.
        QTest::newRow("no src, empty src") << "<img alt=\"x\"><img src=\"\"><img src=\"d\">" << QStringList{"d"};
        // An unclosed quote runs the value to the end of the input, tags included.
        QTest::newRow("unclosed quote") << "<img src=\"e.png><p>text</p>" << QStringList{"e.png><p>text</p>"};
        QTest::newRow("unclosed tag at end") << "<p><img src=\"f.png\"" << QStringList{"f.png"};
        // src text inside element content, and an escaped &lt;IMG, are not tags, so nothing is
        // found.
        QTest::newRow("src text outside tags") << "<p>src=\"g\" &lt;IMG</p>" << QStringList{};
        QTest::newRow("nested deep") << "<div><div><span><img src=\"h\"></span></div></div><img src=\"i\">" << QStringList{"h", "i"};
        // Entities in the value are decoded, so &amp; becomes &.
        QTest::newRow("entities") << "<img src=\"a&amp;b.png\">" << QStringList{"a&b.png"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void pictureScan() {
        QFETCH(QString, markup);
        QFETCH(QStringList, sources);
        QCOMPARE(HtmlPage::ImageSources(markup), sources);
    }

    // Far beyond 16-bit positions: every tag is found.
    void pictureScanLongBody() {
        QString body;
        for (int i = 0; i < 300; ++i) body += QStringLiteral("<p>%1</p><IMG src=\"fileimg/%2.png\">").arg(QString(200, QChar(u'文'))).arg(i);
        QVERIFY(body.size() > 60000);
        const QStringList found = HtmlPage::ImageSources(body);
        QCOMPARE(found.size(), 300);
        QCOMPARE(found.last(), QStringLiteral("fileimg/299.png"));
    }

    // Both files hold the same two characters, encoded after the charset each declares. Only the
    // body's inner markup is returned.
    void bodyHonoursCharset_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("gbk declared") << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body><p>\xd6\xd0\xce\xc4</p></body></html>");
        QTest::newRow("utf-8 declared") << QByteArray("<html><head><meta charset=\"utf-8\"></head><body><p>\xe4\xb8\xad\xe6\x96\x87</p></body></html>");
    }
    void bodyHonoursCharset() {
        QFETCH(QByteArray, file);
        // The folder and p.htm go away when dir is destroyed at the end of the slot.
        QTemporaryDir dir;
        const QString path = dir.filePath("p.htm");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QCOMPARE(HtmlPage::BodyOfFile(path), QStringLiteral("<p>中文</p>"));
    }

    void pathRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("inside");  // empty: refused
        QTest::newRow("plain") << "fileimg/a.png" << "fileimg/a.png";
        // Back-slashes are turned into slashes before the path is checked.
        QTest::newRow("back-slashes") << "fileimg\\a.png" << "fileimg/a.png";
        QTest::newRow("dot-dot") << "../a.png" << "";
        // A dot-dot that climbs past the folder is refused even when it starts inside it.
        QTest::newRow("dot-dot inside") << "fileimg/../../a.png" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
        QTest::newRow("absolute back-slash") << "\\a.png" << "";
        QTest::newRow("drive") << "C:\\a.png" << "";
        QTest::newRow("url") << "http://x/a.png" << "";
        QTest::newRow("empty") << "" << "";
        // The browser decodes the name: what leaves the folder once decoded is refused.
        QTest::newRow("percent-encoded dot-dot") << QString::fromUtf8(Case("cases/note-percent-encoded-name.txt")) << "";
        QTest::newRow("percent-encoded slash") << "fileimg%2f..%2f..%2fa.png" << "";
        QTest::newRow("percent-encoded back-slash") << "fileimg%5c..%5c..%5ca.png" << "";
        QTest::newRow("percent-encoded colon") << "C%3a/a.png" << "";
        // The name is checked in its decoded form, but the path is returned as written, with %20
        // kept.
        QTest::newRow("percent-encoded blank kept as written") << "fileimg/a%20b.png" << "fileimg/a%20b.png";
    }
    void pathRule() {
        QFETCH(QString, name);
        QFETCH(QString, inside);
        // The root is "/cache". An accepted name is joined to it with one slash, and a refused one
        // gives an empty string.
        const QString got = TemplateCache::Inside(QStringLiteral("/cache"), name);
        QCOMPARE(got, inside.isEmpty() ? QString() : QStringLiteral("/cache/") + inside);
    }

    // What a page's picture may read: a regular file inside the folder it is shown
    // from, up to the size limit. Paths are as the browser resolved them ("@" = the
    // folder, which sits inside the test's folder beside outside.png).
    void pictureRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("read");
        QTest::newRow("picture in the folder") << "@/fileimg/a.png" << true;
        QTest::newRow("dot-dot that stays inside") << "@/fileimg/../fileimg/a.png" << true;
        QTest::newRow("link to a picture inside") << "@/fileimg/in.png" << true;
        QTest::newRow("as large as allowed") << "@/fileimg/largest.png" << true;
        QTest::newRow("dot-dot out of the folder") << "@/../outside.png" << false;
        // "@@" becomes the test's own folder, so this is an absolute path to a file beside the
        // shown folder, not inside it.
        QTest::newRow("absolute path outside") << "@@/outside.png" << false;
        // "HTMLTemplate-other" starts with the folder's name as text, but is a sibling folder and
        // must not count as inside.
        QTest::newRow("folder name as a prefix") << "@-other/b.png" << false;
        QTest::newRow("link out of the folder") << "@/fileimg/out.png" << false;
        QTest::newRow("link to a device") << "@/fileimg/zero.png" << false;
        QTest::newRow("device") << "/dev/zero" << false;
        QTest::newRow("pipe") << "@/fileimg/pipe.png" << false;
        QTest::newRow("folder") << "@/fileimg" << false;
        QTest::newRow("missing") << "@/fileimg/none.png" << false;
        QTest::newRow("one byte too large") << "@/fileimg/large.png" << false;
    }
    void pictureRule() {
        QFETCH(QString, path);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString root = dir.filePath("HTMLTemplate");
        QVERIFY(QDir().mkpath(root + "/fileimg"));
        QVERIFY(QDir().mkpath(root + "-other"));
        // Reports success only when the file opens and every byte is written.
        auto write = [](const QString& file, const QByteArray& bytes) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(write(root + "/fileimg/a.png", "inside"));
        QVERIFY(write(root + "-other/b.png", "other"));
        QVERIFY(write(dir.filePath("outside.png"), "outside"));
        QVERIFY(QFile::link(root + "/fileimg/a.png", root + "/fileimg/in.png"));
        QVERIFY(QFile::link(dir.filePath("outside.png"), root + "/fileimg/out.png"));
        QVERIFY(QFile::link("/dev/zero", root + "/fileimg/zero.png"));
        // mkfifo returns 0 when the named pipe is made. The pipe must be refused as not a regular
        // file.
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/fileimg/pipe.png").constData(), 0600), 0);
        // One file sits at exactly kMaxPictureBytes and one a byte over it. They mark the
        // inclusive limit.
        for (const auto& [name, size] : {std::pair{"largest.png", TemplateCache::kMaxPictureBytes},
                                         std::pair{"large.png", TemplateCache::kMaxPictureBytes + 1}}) {
            QFile f(root + "/fileimg/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));  // sparse: no disk taken
        }
        // "@@" is replaced before "@". Otherwise "@@" would turn into the root twice.
        path.replace("@@", dir.path()).replace("@", root);
        const std::optional<QByteArray> bytes = TemplateCache::ReadPicture(root, path);
        QCOMPARE(bytes.has_value(), read);
        // Content is checked for the rows whose path ends in a.png, the plain one and the dot-dot
        // that stays inside. The in.png link is only checked for being read.
        if (read && path.endsWith("a.png")) QCOMPARE(*bytes, QByteArray("inside"));
        if (read && path.endsWith("largest.png")) QCOMPARE(bytes->size(), TemplateCache::kMaxPictureBytes);
    }

    // WritePage writes under the root given to SetRoot, as UTF-8, with CRLF appended. It returns
    // an empty path for a name that would leave the root.
    void cachedPageIsUtf8() {
        QTemporaryDir dir;
        TemplateCache::SetRoot(dir.path());
        const QString path = TemplateCache::WritePage(QStringLiteral("页.htm"), QStringLiteral("<p>€中😀</p>"));
        QCOMPARE(path, dir.filePath(QStringLiteral("页.htm")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("<p>€中😀</p>\r\n"));
        QVERIFY(TemplateCache::WritePage(QStringLiteral("../x.htm"), QStringLiteral("x")).isEmpty());
        // The root is cleared, so no later slot writes into this removed folder.
        TemplateCache::SetRoot(QString());
    }
};

QTEST_MAIN(TstBodyTemplateData)
#include "tst_bodytemplatedata.moc"
