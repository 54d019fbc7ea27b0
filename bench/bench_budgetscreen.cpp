// The budget plan screen's load on a large database (20,000 subjects, 1,000 budget
// systems, 20,000 departments): the bare read of the rows next to the fill of the
// subject code and name boxes and the opening of the screen with its system list and
// the department tree of the adjustment-route tab.
#include "BenchSupport.h"
#include "TestSupport.h"

#include "budget/cmdlYSTX.h"
#include "common/Screens.h"
#include "db/Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;

void Populate(int subjects, int systems, int departments) {
    Sql::Transaction tx;
    // Departments five levels deep: each one under the department numbered its own
    // number divided by 30, with two dated superior links (the later one counts).
    Sql::Prepared dept(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)"));
    Sql::Prepared link(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)"));
    for (int i = 1; i <= departments; ++i) {
        const QString code = QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'));
        dept.Run({code, QStringLiteral("部门%1").arg(i)});
        if (i / 30 == 0) continue;
        const QString superior = QStringLiteral("D%1").arg(i / 30, 6, 10, QLatin1Char('0'));
        link.Run({code, QStringLiteral("D000001"), QStringLiteral("2010-01-01")});
        link.Run({code, superior, QStringLiteral("2015-01-01")});
    }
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
    Populate(20000, 1000, 20000);
    std::printf("bulk data: 20000 subjects, 1000 budget systems (100 ended), 20000 departments\n");
    const int runs = 7;

    const Figures read = Measure(runs, [&] {
        int n = 0;
        QSqlQuery q = Sql::Query(QStringLiteral("SELECT 科目代号, 科目名称 FROM 财务科目 ORDER BY ID"));
        while (q.next()) n += q.value(0).toString().size() + q.value(1).toString().size();
        QSqlQuery s = Sql::Query(QStringLiteral("SELECT * FROM 预算体系索引 ORDER BY ID"));
        while (s.next()) n += s.value(1).toString().size();
        QSqlQuery d = Sql::Query(QStringLiteral("SELECT 职能部门编号, 职能部门名称 FROM 职能部门new ORDER BY 职能部门编号"));
        while (d.next()) n += d.value(0).toString().size();
    });
    Print("bare read of subjects, systems and departments", read);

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
    }, {}, [&] {
        if (QWidget* w = Screens::Get(QStringLiteral("Frm预算计划体系设置"))) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    Print("open the budget plan screen (load, show, paint)", open);
    if (auto* f = Screens::Load(QStringLiteral("Frm预算计划体系设置"))) {
        if (auto* tree = f->findChild<QTreeWidget*>(QStringLiteral("TreeView1")))
            std::printf("department tree of the adjustment-route tab: %d top-level node(s)\n", tree->topLevelItemCount());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("load with both subject boxes: best %.1f ms, median %.1f ms; / bare read = %.2f (median)\n",
                open.best + boxes.best, open.median + boxes.median, (open.median + boxes.median) / read.median);
    return 0;
}
