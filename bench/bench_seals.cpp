// Opening the seal register and the seal choice with 300 seals of 2 MB each. Neither
// list reads the pictures, so both open as fast as over seals without pictures;
// beside them, the bare read of the same rows with their pictures, which they avoid.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "common/FlexGrid.h"
#include "common/Screens.h"
#include "db/Sql.h"
#include "documents/FrmXZ文件类型及名称设置.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;

// Loads and shows a screen, lets it draw, and closes it.
void OpenAndClose(const QString& name) {
    QWidget* w = Screens::Show(name);
    QCoreApplication::processEvents();
    if (w) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    constexpr int kSeals = 300;
    constexpr int kSize = 2 * 1024 * 1024;
    db.Exec("INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES ('K1', '发文')");
    {
        Sql::Transaction tx;
        const QByteArray big(kSize, 'x');
        Sql::Prepared insert(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES (?, ?, 4, 4, '0101', 'P1', ?)"));
        for (int i = 0; i < kSeals; ++i) insert.Run({QStringLiteral("C%1").arg(i, 14, 10, QChar('0')), QStringLiteral("印章%1").arg(i), big});
        tx.Commit();
    }
    std::printf("%d seals of %d MB\n", kSeals, kSize / (1024 * 1024));
    const int runs = 7;
    Print("seal register opens", Measure(runs, [] { OpenAndClose(QStringLiteral("frm印章设置")); }));
    Print("seal choice opens", Measure(runs, [] {
        QWidget* d = Screens::Load(QStringLiteral("frm用印设置"));
        KeyedDialog::SetTag(d, QStringLiteral("K1"));
        OpenAndClose(QStringLiteral("frm用印设置"));
    }));
    int rows = 0;
    Print("bare read of the seals with their pictures", Measure(runs, [&] {
        rows = Sql::Rows(QStringLiteral("SELECT * FROM XZ印章设置")).size();
    }));
    return rows == kSeals ? 0 : 1;
}
