// The budget plan screen's load on a large database (20,000 subjects, 1,000 budget
// systems, 20,000 departments): the opening of the screen (system list, lookup boxes,
// department box) next to the bare read of exactly the SELECTs it runs, the fill of
// the subject code and name boxes next to their read, and the first opening of the
// department tree of the adjustment-route tab next to the tree's department read.
#include "BenchSupport.h"
#include "Driver.h"
#include "TestSupport.h"

#include "budget/BudgetAdjustData.h"
#include "budget/BudgetRouteData.h"
#include "budget/BudgetSystemData.h"
#include "budget/cmdlYSTX.h"
#include "common/DeptPostTreeData.h"
#include "common/Screens.h"
#include "db/Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>

namespace {
using Bench::Figures;
using Bench::Measure;
using Bench::Print;
using Bench::PrintPair;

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
    const QString screen = QStringLiteral("Frm预算计划体系设置");
    const QString id = QStringLiteral("ID");

    // The SELECTs of the opening, alone: the active systems, the three lookup tables
    // (one read each), the departments of tab 3 and the adjustment categories.
    const Figures openRead = Measure(runs, [&] {
        BudgetSystemData::LoadSystemList(false);
        BudgetSystemData::ColumnsValues(QStringLiteral("职能部门类别"), {QStringLiteral("部门类别名称"), QStringLiteral("部门类别名称")}, id);
        BudgetSystemData::ColumnsValues(QStringLiteral("财务科目"), {QStringLiteral("科目代号"), QStringLiteral("科目名称")}, id);
        BudgetSystemData::ColumnsValues(QStringLiteral("数据提供"), {QStringLiteral("提供数据编号"), QStringLiteral("提供数据名称")}, id);
        BudgetRouteData::Departments();
        BudgetAdjustData::LoadCategories();
    });
    const Figures open = Measure(runs, [&] {
        if (!Screens::Show(screen)) std::printf("the screen did not open\n");
        QApplication::processEvents();
    }, {}, [&] {
        if (QWidget* w = Screens::Get(screen)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    PrintPair("open the budget plan screen (load, show, paint)", open, openRead);

    const QStringList subjectColumns{QStringLiteral("科目代号"), QStringLiteral("科目名称")};
    const Figures subjectRead = Measure(runs, [&] { BudgetSystemData::ColumnsValues(QStringLiteral("财务科目"), subjectColumns, id); });
    cmdlYSTX data;
    QComboBox codes, names;
    const Figures boxes = Measure(runs, [&] {
        data.FillComboBoxesFromSQL({&codes, &names}, QStringLiteral("财务科目"), subjectColumns, id);
    });
    PrintPair("fill the subject code and name boxes", boxes, subjectRead);

    // The department tree is built when it is first needed: the first opening of its
    // panel on tab 4 pays for it.
    const Figures treeRead = Measure(runs, [] {
        DeptPostData::ReadDepartments(DeptPostData::LatestSuperior, DeptPostData::ByCode);
    });
    int topLevel = 0;
    const Figures tree = Measure(runs, [&] {
        Drive::Click(Screens::Get(screen), QStringLiteral("Command22"));
        QApplication::processEvents();
    }, [&] {
        QWidget* f = Screens::Show(screen);
        f->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(4);
        QApplication::processEvents();
    }, [&] {
        if (QWidget* w = Screens::Get(screen)) {
            if (auto* t = w->findChild<QTreeWidget*>(QStringLiteral("TreeView1"))) topLevel = t->topLevelItemCount();
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    PrintPair("first opening of the department tree (tab 4)", tree, treeRead);
    std::printf("department tree of the adjustment-route tab: %d top-level node(s)\n", topLevel);
    return 0;
}
