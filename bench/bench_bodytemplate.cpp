// A web-page body template with 100 pictures of 500 KB: storing it (one transaction,
// one prepared insert for the pictures) and reading it back, beside the bare insert and
// read of the same bytes in the same run. Then a rich-text template of 128 KB of GBK
// bytes ending in one byte that does not decode, read into a document, beside the same
// text without that byte.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "db/Sql.h"
#include "documents/BodyTemplateData.h"
#include "documents/RtfCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    constexpr int kPictures = 100;
    constexpr int kSize = 500 * 1024;
    db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用)"
            " VALUES ('K1', '发文', '01', '多级', 1, 0, 1, 1)");
    BodyTemplateData::SaveRequest request;
    request.kindId = db.Value("SELECT ID FROM XZ文件名称 WHERE 文件编号 = 'K1'").toLongLong();
    request.type = BodyTemplateData::kHtml;
    request.title = QStringLiteral("模板1.htm");
    for (int i = 0; i < kPictures; ++i) {
        const QString name = QStringLiteral("pic%1.jpg").arg(i);
        request.content += QStringLiteral("<p><img src=\"%1\"></p>").arg(name);
        request.pictures.append({name, QByteArray(kSize, char('a' + i % 26))});
    }
    constexpr int kRuns = 5;
    // Each save is over the template as stored (read untimed before it, as the dialog
    // read it when it opened); the first one adds it.
    qint64 id = 0;
    std::optional<BodyTemplateData::Template> read;
    bool savedEach = true;
    const Figures save = Measure(kRuns, [&] {
        const BodyTemplateData::Saved saved = BodyTemplateData::SaveTemplate(request, read);
        savedEach = savedEach && saved.result == BodyTemplateData::TemplateSave::Saved;
        id = saved.id;
    }, [&] { read = BodyTemplateData::LoadTemplate(request.kindId); });
    if (!savedEach) std::printf("unexpected: a save was refused\n");
    const Figures load = Measure(kRuns, [&] {
        const auto t = BodyTemplateData::LoadTemplate(request.kindId);
        const auto pictures = BodyTemplateData::LoadPictures(t->id);
        if (pictures.size() != kPictures) std::printf("unexpected picture count %d\n", int(pictures.size()));
    });
    db.Exec("CREATE TABLE bare (name TEXT, bytes BLOB)");
    const Figures bareWrite = Measure(kRuns, [&] {
        Sql::Transaction tx;
        Sql::Execute("DELETE FROM bare");
        Sql::Prepared insert("INSERT INTO bare (name, bytes) VALUES (?, ?)");
        for (const auto& p : request.pictures) insert.Run({p.name, p.bytes});
        tx.Commit();
    });
    const Figures bareRead = Measure(kRuns, [&] { (void)Sql::Rows("SELECT name, bytes FROM bare"); });
    std::printf("Body template: %d pictures of %d KB (template %lld)\n", kPictures, kSize / 1024, id);
    Print("save (template row and its pictures)", save);
    Print("bare insert of the same pictures", bareWrite);
    Print("read back (template and its pictures)", load);
    Print("bare read of the same pictures", bareRead);

    // One run of 64,000 "中" as \'hh bytes, with and without a bad byte at its end.
    QString clean = QStringLiteral("{\\rtf1\\ansi\\ansicpg936 ") + QStringLiteral("\\'d6\\'d0").repeated(64000);
    const QString bad = clean + QStringLiteral("\\'ff}");
    clean += QLatin1Char('}');
    QTextDocument doc;
    const Figures readBad = Measure(kRuns, [&] { RtfCodec::Read(bad, doc); });
    const Figures readClean = Measure(kRuns, [&] { RtfCodec::Read(clean, doc); });
    std::printf("Rich-text template: %lld characters of RTF\n", qlonglong(bad.size()));
    Print("read, a byte that does not decode at the end", readBad);
    Print("read, the same text without it", readClean);
    return 0;
}
