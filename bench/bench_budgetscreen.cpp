// The budget plan screen's load on a large database (20,000 subjects, 1,000 budget
// systems): the bare read of the rows next to the fill of the subject code and name
// boxes and the opening of the screen with its system list.
#include "TestSupport.h"

#include "budget/cmdlYSTX.h"
#include "common/Screens.h"
#include "db/Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
struct Figures { double best = 0, median = 0; };

Figures Measure(int runs, const std::function<void()>& body, const std::function<void()>& cleanup = {}) {
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        body();
        ms << t.nsecsElapsed() / 1e6;
        if (cleanup) cleanup();
    }
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms.at(ms.size() / 2)};
}

void Print(const char* what, const Figures& f) { std::printf("%-55s best %8.1f ms   median %8.1f ms\n", what, f.best, f.median); }

void Populate(int subjects, int systems) {
    Sql::Transaction tx;
    Sql::Prepared cat(QStringLiteral("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES (?, ?)"));
    for (int i = 1; i <= 20; ++i) cat.Run({QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("类别%1").arg(i)});
    Sql::Prepared subject(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称) VALUES (?, ?)"));
    for (int i = 0; i < subjects; ++i) subject.Run({QString::number(100000 + i), QStringLiteral("科目%1").arg(i)});
    Sql::Prepared system(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 部门类别代号, 预算类型, 预算控制, 起始日期, 终止日期)"
                                        " VALUES (?, ?, ?, '预算主表', '月度控制', '2024-01-01', ?)"));
    for (int i = 0; i < systems; ++i)
        system.Run({QStringLiteral("YS%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("预算体系%1").arg(i),
                    QStringLiteral("%1").arg(i % 21, 2, 10, QLatin1Char('0')),
                    i % 10 == 9 ? QVariant(QStringLiteral("2023-12-31")) : Sql::NullText()});
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestSupport::InitEnvironment();
    TestDb db;
    Populate(20000, 1000);
    std::printf("bulk data: 20000 subjects, 1000 budget systems (100 ended)\n");
    const int runs = 7;

    const Figures read = Measure(runs, [&] {
        int n = 0;
        QSqlQuery q = Sql::Query(QStringLiteral("SELECT 科目代号, 科目名称 FROM 财务科目 ORDER BY ID"));
        while (q.next()) n += q.value(0).toString().size() + q.value(1).toString().size();
        QSqlQuery s = Sql::Query(QStringLiteral("SELECT * FROM 预算体系索引 ORDER BY ID"));
        while (s.next()) n += s.value(1).toString().size();
    });
    Print("bare read of subjects and systems", read);

    cmdlYSTX data;
    QComboBox codes, names;
    const Figures boxes = Measure(runs, [&] {
        data.FillComboBoxFromSQL(&codes, QStringLiteral("财务科目"), QStringLiteral("科目代号"), QStringLiteral("ID"));
        data.FillComboBoxFromSQL(&names, QStringLiteral("财务科目"), QStringLiteral("科目名称"), QStringLiteral("ID"));
    });
    Print("fill the subject code and name boxes", boxes);

    const Figures open = Measure(runs, [&] {
        if (!Screens::Show(QStringLiteral("Frm预算计划体系设置"))) std::printf("the screen did not open\n");
        QApplication::processEvents();
    }, [&] {
        if (QWidget* w = Screens::Get(QStringLiteral("Frm预算计划体系设置"))) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    Print("open the budget plan screen (load, show, paint)", open);
    std::printf("load with both subject boxes: best %.1f ms, median %.1f ms; / bare read = %.2f (median)\n",
                open.best + boxes.best, open.median + boxes.median, (open.median + boxes.median) / read.median);
    return 0;
}
