// Attachment list of a document kind: 20 files of 10 MB against 20 empty ones. The
// list reads the descriptions only, so both lists take the same time; beside them,
// the read of the same rows with their contents ("SELECT *"), which the list avoids.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "documents/AttachmentData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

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
    constexpr int kFiles = 20;
    constexpr int kSize = 10 * 1024 * 1024;
    {
        Sql::Transaction tx;
        // The kinds the files belong to: a file is stored only under a kind that is.
        for (const auto& [id, code] : {std::pair{1, "BIG"}, std::pair{2, "EMPTY"}})
            Sql::Execute(QStringLiteral("INSERT INTO XZ文件名称 (ID, 文件编号, 文件名称) VALUES (?, ?, ?)"),
                         {id, QString::fromLatin1(code), QString::fromLatin1(code)});
        const QByteArray big(kSize, 'x');
        for (int i = 0; i < kFiles; ++i) {
            AttachmentData::AddAttachment(1, QStringLiteral("BIG"), QStringLiteral("大文件%1").arg(i), QStringLiteral("doc"), big);
            AttachmentData::AddAttachment(2, QStringLiteral("EMPTY"), QStringLiteral("空文件%1").arg(i), QStringLiteral("doc"), QByteArray());
        }
        tx.Commit();
    }
    std::printf("%d files of %d MB under kind BIG, %d empty files under kind EMPTY\n", kFiles, kSize / (1024 * 1024), kFiles);
    const int runs = 9;
    int rows = 0;
    Print("list of 20 files of 10 MB", Measure(runs, [&] { rows = AttachmentData::LoadAttachments("BIG").size(); }));
    Print("list of 20 empty files", Measure(runs, [&] { rows = AttachmentData::LoadAttachments("EMPTY").size(); }));
    Print("bare read with contents, 20 files of 10 MB", Measure(runs, [&] {
        rows = Sql::Rows(QStringLiteral("SELECT * FROM XZ文件附件模板 WHERE 文件编号 = ?"), {QStringLiteral("BIG")}).size();
    }));
    Print("bare read with contents, 20 empty files", Measure(runs, [&] {
        rows = Sql::Rows(QStringLiteral("SELECT * FROM XZ文件附件模板 WHERE 文件编号 = ?"), {QStringLiteral("EMPTY")}).size();
    }));
    return rows == kFiles ? 0 : 1;
}
