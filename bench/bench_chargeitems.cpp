// The charge-item screen on a large chart of accounts (20,000 subjects) and 2,000 charge
// items: the bare read of the same rows, and the screen's opening (list, widening,
// subject tree, row display, first paint), and a save of an item with the widening of
// every column.
#include "TestSupport.h"

#include "charges/ChargeItemData.h"
#include "common/Screens.h"
#include "common/SubjectTree.h"
#include "common/SubjectTreeData.h"
#include "db/Sql.h"
#include "Driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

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

// `n` charge items, their subjects spread over the chart.
void PopulateItems(int n) {
    Sql::Transaction tx;
    Sql::Prepared insert(QStringLiteral("INSERT INTO SetupSFXM (DH, XM, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目)"
                                        " VALUES (?, ?, ?, ?, '日常收费', '发票', 0.06, ?)"));
    for (int i = 0; i < n; ++i)
        insert.Run({QString::number(i + 1), QStringLiteral("收费项目") + QString::number(i + 1),
                    QString::number(1001 + i % 60), QStringLiteral("显示") + QString::number(i), QString::number(1001 + (i * 7) % 60)});
    tx.Commit();
}
}


int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    const int subjects = PopulateSubjects(20000);
    PopulateItems(2000);
    std::printf("bulk data: %d subjects, 2000 charge items\n", subjects);
    const int runs = 7;

    const Figures read = Measure(runs, {}, [&] {
        SubjectTreeData::ReadSubjects(SubjectTree::AllSubjects);
        ChargeItemData::LoadChargeItems(ChargeItemData::Order::Code);
    });
    Print("read the subjects and the items alone", read);

    const QString screen = QStringLiteral("frm收费项目设置");
    auto close = [&] {
        if (QWidget* w = Screens::Get(screen)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const Figures open = Measure(runs, {}, [&] {
        if (!Screens::Show(screen)) std::printf("the screen did not open\n");
        QApplication::processEvents();
    }, close);
    Print("open the charge-item screen (load, show, paint)", open);
    std::printf("  open / bare read = %.2f (best), %.2f (median)\n", open.best / read.best, open.median / read.median);

    int n = 0;
    const Figures save = Measure(runs, [&] { Screens::Show(screen); QApplication::processEvents(); }, [&] {
        QWidget* w = Screens::Get(screen);
        Drive::ClickCell(w, "Grid1", 1000, 2);
        Drive::Type(w, "Text1(1)", QStringLiteral("改名") + QString::number(++n));
        Drive::Click(w, "Command1");
    }, close);
    Print("save an item (update, grid refresh, widening)", save);
    return 0;
}
