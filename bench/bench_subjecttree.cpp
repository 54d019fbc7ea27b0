// Subject tree on a large chart of accounts (20,000 subjects, five levels): the bare
// read of the subject rows, the tree build into a shown tree view, and the opening of
// the chart-of-accounts editor (both of its subject trees and the category list).
#include "TestSupport.h"

#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "common/TreeView.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
struct Figures { double best = 0, median = 0; };

Figures Measure(int runs, const std::function<void()>& prepare, const std::function<void()>& body,
                const std::function<void()>& cleanup = {}) {
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        QElapsedTimer t;
        t.start();
        body();
        ms << t.nsecsElapsed() / 1e6;
        if (cleanup) cleanup();
    }
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms.at(ms.size() / 2)};
}

void Print(const char* what, const Figures& f) { std::printf("%-50s best %8.1f ms   median %8.1f ms\n", what, f.best, f.median); }

// A chart of `total` subjects over five levels: 4-digit classes, then two digits a
// level, each level holding about four times the one above; every 50th subject ended.
int PopulateSubjects(int total) {
    Sql::Transaction tx;
    Sql::Prepared insert(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, 备注, 终止日期)"
                                        " VALUES (?, ?, ?, 1, 0, 0, 1, '', ?)"));
    const int perLevel[] = {60, 240, 960, 3840};  // levels 1-4; level 5 takes the rest
    QList<QString> level{};
    QList<QString> next;
    int n = 0;
    auto add = [&](const QString& code, const QString& parent) {
        insert.Run({code, QStringLiteral("科目") + code, parent.isEmpty() ? Sql::NullText() : QVariant(parent),
                    n % 50 == 49 ? QVariant(QStringLiteral("2025-12-31")) : Sql::NullText()});
        ++n;
    };
    for (int i = 0; i < perLevel[0]; ++i) {
        const QString code = QString::number(1001 + i);
        add(code, QString());
        level << code;
    }
    for (int l = 1; l < 5 && n < total; ++l) {
        next.clear();
        const int want = l < 4 ? perLevel[l] : total - n;
        for (int i = 0; i < want && n < total; ++i) {
            const QString& parent = level[i % level.size()];
            const QString code = parent + QStringLiteral("%1").arg(i / level.size() + 1, 2, 10, QLatin1Char('0'));
            add(code, parent);
            next << code;
        }
        level = next;
    }
    tx.Commit();
    return n;
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    const int subjects = PopulateSubjects(20000);
    std::printf("bulk chart: %d subjects, five levels\n", subjects);
    const int runs = 7;

    int rows = 0;
    const Figures read = Measure(runs, {}, [&] { rows = SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects).size(); });
    Print("read the subject rows alone", read);

    std::unique_ptr<TreeView> view;
    auto prepare = [&] {
        view = std::make_unique<TreeView>();
        view->resize(400, 600);
        view->show();
    };
    int nodes = 0;
    auto cleanup = [&] { nodes = view->Count(); view.reset(); };
    const Figures build = Measure(runs, prepare, [&] { SubjectTree::Load(view.get(), SubjectTree::AllSubjects); }, cleanup);
    Print("SubjectTree::Load (read + build) into a shown tree", build);
    std::printf("  %d rows, %d nodes; build / bare read = %.2f (best), %.2f (median)\n", rows, nodes,
                build.best / read.best, build.median / read.median);

    const Figures open = Measure(runs, {}, [&] {
        QWidget* w = Screens::Show(QStringLiteral("frm会计科目设置"));
        if (!w) std::printf("the editor did not open\n");
        QApplication::processEvents();  // its first paint
    }, [&] {
        if (QWidget* w = Screens::Get(QStringLiteral("frm会计科目设置"))) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    Print("open the chart-of-accounts editor (load, show, paint)", open);
    return 0;
}
