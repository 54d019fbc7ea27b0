// Actions that must not do again what was already done, on a large company (20,000
// departments, 100,000 positions and employees, 20,000 subjects, 2,000 offices, 5,000
// suppliers, 10,000 handlers, a budget system of 5,000 items), each next to the bare SQL
// of the same action read or written alone in the same run, in turns:
//   - 预算计划体系设置: the first choice of the 5,000-item system in a window just opened,
//     a later choice of it, and a route shown on the adjustment tab (the department tree
//     read as stored for its step);
//   - 员工授权部门设置: choosing an employee from the search list and with the picker's 确定;
//   - the first opening of the department pickers of 员工授权部门设置 and of
//     合同事务处理人设置 (the position picker), and the picker of 员工授权部门设置 opened again;
//   - 专项权限设置: the department and position pickers of a right opened;
//   - 合同事务处理人设置: 显示已终止处理人 ticked and cleared;
//   - 供应商设置: 确定 on the departments page after a department was ticked or taken off,
//     and with a branch of 4,681 departments ticked at once.
// Each line gives the best, the median and the first run; the machine may be busy: take
// the best of several runs of the program.
#include "common/Heap.h"
#include "BenchData.h"
#include "BenchSupport.h"
#include "Driver.h"
#include "TestSupport.h"

#include "budget/BudgetAdjustData.h"
#include "budget/BudgetItemData.h"
#include "budget/BudgetRouteData.h"
#include "budget/BudgetSystemData.h"
#include "contracts/HandlerData.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "organisation/AuthorisationData.h"
#include "organisation/SpecialRightData.h"
#include "shell/DemoData.h"
#include "suppliers/SupplierPagesData.h"

#include <QApplication>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>

namespace {
using Bench::Figures;
using Bench::FromRuns;
using Bench::Measure;
using Bench::PrintPair;

// The action (after prepare, untimed) and its bare SQL in turns.
std::pair<Figures, Figures> Turns(int runs, const std::function<void()>& prepare, const std::function<void()>& action,
                                  const std::function<void()>& bare, const std::function<void()>& cleanup = {}) {
    QList<double> a, b;
    Figures whole;
    for (int i = 0; i < runs; ++i) {
        const Figures one = Measure(1, [&] {
            action();
            QApplication::processEvents();
        }, prepare, cleanup);
        if (i == 0) whole.firstFaults = one.firstFaults;
        whole.lastFaults = one.lastFaults;
        a << one.best;
        b << Measure(1, bare).best;
    }
    return {FromRuns(a, whole), FromRuns(b, {})};
}

// The department rows of a tree, read with the statement of the tree's rule and order
// (the latest superiors: the departments with their dated links).
int ReadDepartmentRows(bool openSuperior, const QString& order) {
    int n = 0;
    if (!openSuperior) {
        Sql::Reader r(QStringLiteral("select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号,"
                                     "上级部门new.起始日期,职能部门new.职能部门ID from 职能部门new left join 上级部门new"
                                     " on 上级部门new.职能部门编号 = 职能部门new.职能部门编号 and 上级部门new.起始日期 is not null"
                                     " where 职能部门new.终止日期 is null order by ") +
                      order + QStringLiteral(",职能部门new.职能部门编号,职能部门new.职能部门ID"));
        while (r.Next()) n += int(r.Current().Text(1).size() > 0) + int(r.Current().Value(3).isValid());
        return n;
    }
    const QString sql = QStringLiteral("select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门new.上级部门编号 from 职能部门new"
                                       " left join 上级部门new on 职能部门new.职能部门编号=上级部门new.职能部门编号"
                                       " where 职能部门new.终止日期 is null and 上级部门new.终止日期 is null");
    Sql::Reader r(sql + QStringLiteral(" order by ") + order + QStringLiteral(",职能部门new.职能部门编号,上级部门new.上级部门编号"));
    while (r.Next()) n += int(r.Current().Text(1).size() > 0);
    return n;
}

int RowOf(QWidget* f, const QString& grid, const QString& code) { return int(Drive::GridColumn(f, grid, 1).indexOf(code)) + 1; }

QString Holder(const QString& position) {
    return Sql::Scalar(QStringLiteral("SELECT 工号 FROM 岗位信息new WHERE 岗位代号 = ?"), {position}).toString();
}

QString DepartmentOf(const QString& position) {
    return Sql::Scalar(QStringLiteral("SELECT 职能部门代号 FROM 岗位信息new WHERE 岗位代号 = ?"), {position}).toString();
}
}

int main(int argc, char** argv) {
    // The heap grows as the console's does (what a screen costs depends on it).
    Heap::SetUp(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenFixture fx;
    DemoData::BulkSize size;
    DemoData::PopulateBulk(DbConnection(), size);
    BenchData::PopulateSubjects(20000);
    BenchData::PopulateOffices(2000, 0, 0);
    BenchData::PopulateSuppliers(5000, size.departments);
    const int handlers = BenchData::PopulateHandlers(size.positions);
    BenchData::PopulateBudget(5000, size.positions, size.departments);
    std::printf("bulk data: %d departments, %d positions and employees, 20,000 subjects, 2,000 offices, 5,000 suppliers, "
                "%d handlers, a budget system of 5,000 items\n", size.departments, size.positions, handlers);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 9;

    // ---- 预算计划体系设置: choosing the 5,000-item system ----
    {
        const QString screen = QStringLiteral("Frm预算计划体系设置");
        const qint64 id = Sql::Scalar(QStringLiteral("SELECT ID FROM 预算体系索引 WHERE 体系编号 = 'YS001'")).toLongLong();
        const auto bare = [&] {
            BudgetSystemData::LoadSystems(id);
            BudgetItemData::LoadActiveItems(id);
            BudgetRouteData::LoadRoute(id);
            const auto routes = BudgetAdjustData::LoadRoutes(QStringLiteral("YS001"));
            const auto steps = BudgetAdjustData::LoadSteps(routes.first().fields.code);
            BudgetAdjustData::LoadPositions(steps.first().deptCode);
        };
        QWidget* f = nullptr;
        int row = 0, other = 0;
        const auto [first, firstBare] = Turns(runs, [&] {
            f = Drive::Open(screen);
            row = RowOf(f, "MSFlexGrid1", "YS001");
            other = RowOf(f, "MSFlexGrid1", "YS002");
        }, [&] { Drive::ClickCell(f, "MSFlexGrid1", row, 2); }, bare, [] { Drive::CloseAll(); });
        PrintPair("10.103 first choice of the 5,000-item system", first, firstBare);
        f = Drive::Open(screen);
        row = RowOf(f, "MSFlexGrid1", "YS001");
        other = RowOf(f, "MSFlexGrid1", "YS002");
        Drive::ClickCell(f, "MSFlexGrid1", row, 2);
        const auto [later, laterBare] = Turns(runs, [&] { Drive::ClickCell(f, "MSFlexGrid1", other, 2); },
                                              [&] { Drive::ClickCell(f, "MSFlexGrid1", row, 2); }, bare);
        PrintPair("10.103 later choice of the 5,000-item system", later, laterBare);
        // On the adjustment tab, a route shown with its first step: the department tree read
        // as stored and made anew, the step's department found in it, its positions listed.
        auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        tabs->setCurrentIndex(4);
        QApplication::processEvents();
        const QStringList routeCodes = Drive::GridColumn(f, "MSFlexGrid6", 1);
        const auto routeBare = [&] {
            ReadDepartmentRows(false, QStringLiteral("职能部门new.职能部门编号"));
            const auto steps = BudgetAdjustData::LoadSteps(routeCodes.value(1));
            if (!steps.isEmpty()) BudgetAdjustData::LoadPositions(steps.first().deptCode);
        };
        int shownRoute = 1;
        const auto [route, routeBareFigures] = Turns(runs, [&] { shownRoute = shownRoute == 1 ? 2 : 1; },
                                                     [&] { Drive::ClickCell(f, "MSFlexGrid6", shownRoute, 2); }, routeBare);
        PrintPair("10.103 an adjustment route shown (tree as stored)", route, routeBareFigures);
        Drive::CloseAll();
    }

    // ---- 员工授权部门设置: choosing an employee ----
    {
        // Two employees of positions in departments far apart, chosen in turns.
        const QStringList employees{Holder(BenchData::PostCode(1)), Holder(BenchData::PostCode(size.positions / 2 + 7))};
        int turn = 0;
        QString chosen;
        const auto bare = [&] {
            AuthorisationData::DepartmentGrants(chosen);
            AuthorisationData::OwnDepartments(chosen);
            ReadDepartmentRows(true, QStringLiteral("len(职能部门new.职能部门编号)"));
        };
        QWidget* s = Drive::Open(QStringLiteral("frm授权部门设置"));
        const auto [search, searchBare] = Turns(runs, [&] {
            chosen = employees[turn++ % 2];
            Drive::Type(s, "Text1", chosen);
            Drive::Click(s, "Command7");
        }, [&] { Drive::DblClickCell(s, "MSFlexGrid2", 1, 1); }, bare);
        PrintPair("2.103 choosing an employee (search list)", search, searchBare);
        std::printf("  (the bare SQL: the grants, the own departments and the departments read)\n");

        // From the finder's picker, untimed: the panel opened, the department of the
        // employee's position clicked, the employee's row clicked; timed: 确定. After each
        // choice the employee box must name the employee whose row was clicked, and the
        // panel must be closed.
        const QStringList departments{DepartmentOf(BenchData::PostCode(1)), DepartmentOf(BenchData::PostCode(size.positions / 2 + 7))};
        int pickedRow = 0;
        QStringList missed;
        const auto [picked, pickedBare] = Turns(runs, [&] {
            const int k = turn++ % 2;
            chosen = employees[k];
            if (!Drive::Get<QWidget>(s, "Picture1")->isVisible()) Drive::Click(s, "Command4");
            Drive::Settle();  // the panel's tree laid out before its node is clicked
            Drive::ClickNode(s, "TreeView1", QStringLiteral("$") + departments[k]);
            pickedRow = RowOf(s, "MSFlexGrid1", chosen);
            if (pickedRow > 0) Drive::ClickCell(s, "MSFlexGrid1", pickedRow, 1);
        }, [&] { Drive::Click(s, "Command5"); }, bare, [&] {
            const QString shown = Drive::Text(s, "Text1");
            if (pickedRow <= 0 || shown.section(QLatin1Char(' '), 0, 0) != chosen || Drive::Get<QWidget>(s, "Picture1")->isVisible())
                missed << chosen + QStringLiteral(" -> ") + shown;
        });
        PrintPair("2.103 choosing an employee (the picker's 确定)", picked, pickedBare);
        std::printf("  (the bare SQL: the grants, the own departments and the departments read)\n");
        if (!missed.isEmpty()) std::printf("  UNEXPECTED: 确定 did not choose the employee clicked: %s\n", qPrintable(missed.join(QStringLiteral(", "))));
        Drive::CloseAll();
    }

    // ---- the first opening of the department pickers ----
    {
        QWidget* s = nullptr;
        const auto [finder, finderBare] = Turns(runs, [&] { s = Drive::Open(QStringLiteral("frm授权部门设置")); },
                                                [&] { Drive::Click(s, "Command4"); },
                                                [] { ReadDepartmentRows(true, QStringLiteral("len(职能部门new.职能部门编号)")); },
                                                [] { Drive::CloseAll(); });
        PrintPair("2.103 the finder's picker, first opening", finder, finderBare);
        // Each opening reads the departments as stored and makes the tree again.
        s = Drive::Open(QStringLiteral("frm授权部门设置"));
        const auto [again, againBare] = Turns(runs, [&] {
            if (Drive::Get<QWidget>(s, "Picture1")->isVisible()) Drive::Click(s, "Command4");
        }, [&] { Drive::Click(s, "Command4"); }, [] { ReadDepartmentRows(true, QStringLiteral("len(职能部门new.职能部门编号)")); });
        PrintPair("2.103 the finder's picker, opened again", again, againBare);
        Drive::CloseAll();
        const auto [position, positionBare] = Turns(runs, [&] { s = Drive::Open(QStringLiteral("frm合同事务处理人设置")); },
                                                    [&] { Drive::Click(s, "Command1"); },
                                                    [] { ReadDepartmentRows(false, QStringLiteral("显示协调位置")); },
                                                    [] { Drive::CloseAll(); });
        PrintPair("6.211 the position picker, first opening", position, positionBare);
        std::printf("  (the bare SQL: the picker's departments read)\n");
    }

    // ---- 专项权限设置: the department and position pickers of a right opened ----
    {
        const QString post = BenchData::PostCode(size.positions / 2 + 7);
        const QString dept = DepartmentOf(post);
        Sql::Execute(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('项目管理', ?, ?)"), {dept, post});
        Drive::ClearMessages();
        QWidget* s = Drive::Open(QStringLiteral("frm专项权限设置"));
        Drive::Choose(s, "Combo1", QStringLiteral("项目管理"));
        const int row = int(Drive::GridColumn(s, "MSFlexGrid1", 4).indexOf(post)) + 1;
        const auto bareTree = [] { ReadDepartmentRows(false, QStringLiteral("len(职能部门new.职能部门编号)")); };
        const auto [tree, treeBare] = Turns(runs, [&] { Drive::ClickCell(s, "MSFlexGrid1", row, 1); },
                                            [&] { Drive::Click(s, "Command5"); }, bareTree);
        PrintPair("2.105 the department picker of a right opened", tree, treeBare);
        std::printf("  (the bare SQL: the departments read)\n");
        const auto [list, listBare] = Turns(runs, [&] { Drive::ClickCell(s, "MSFlexGrid1", row, 2); },
                                            [&] { Drive::Click(s, "Command6"); }, [&] {
                                                bareTree();
                                                SpecialRightData::LoadCurrentPosts(dept, QDate::currentDate());
                                            });
        PrintPair("2.105 the position picker of a right opened", list, listBare);
        std::printf("  (the bare SQL: the departments and the department's current positions read)\n");
        if (!Drive::Messages().isEmpty()) std::printf("  UNEXPECTED: %s\n", qPrintable(Drive::Messages().join(QStringLiteral(" | "))));
        Drive::CloseAll();
    }

    // ---- 合同事务处理人设置: 显示已终止处理人 on and off ----
    {
        QWidget* s = Drive::Open(QStringLiteral("frm合同事务处理人设置"));
        bool on = false;
        const auto [tick, tickBare] = Turns(runs, [&] { on = !on; }, [&] { Drive::Click(s, "Check1"); },
                                            [&] { HandlerData::LoadHandlers(on); });
        PrintPair("6.210 显示已终止处理人 ticked or cleared", tick, tickBare);
        std::printf("  (the bare SQL: the handlers read)\n");
        Drive::CloseAll();
    }

    // ---- 供应商设置: 确定 after a department was ticked or taken off ----
    {
        QWidget* s = Drive::Open(QStringLiteral("frm供应商设置"));
        const QString code = QStringLiteral("GF00001");
        Drive::ClickCell(s, "MSFlexGrid1", RowOf(s, "MSFlexGrid1", code), 1);
        Drive::Get<QTabWidget>(s, "SSTab1")->setCurrentIndex(3);
        QApplication::processEvents();
        QString spare;
        for (QTreeWidgetItemIterator it(Drive::Get<TreeView>(s, "TreeView1")); *it && spare.isEmpty(); ++it)
            if (!TreeView::Checked(*it) && (*it)->childCount() == 0) spare = TreeView::Key(*it);
        const QStringList stored = SupplierPagesData::LoadServedDepartments(code);
        bool on = false;
        const auto [save, saveBare] = Turns(runs, [&] {
            on = !on;
            Drive::TickNode(s, "TreeView1", spare, on);
        }, [&] { Drive::Click(s, "Command12"); }, [&] {
            // The save's own statements: the stored rows read and held, the department
            // checked stored and live, one row written.
            Sql::Transaction tx;
            Sql::Reader r(QStringLiteral("SELECT ID, 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ? ORDER BY ID"), {code});
            while (r.Next()) {
            }
            Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {spare.mid(1)}, Sql::Holding::LiveRow);
            Sql::Execute(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES ('GF99999', ?)"), {spare.mid(1)});
            tx.Commit();
        });
        PrintPair("9.104 确定 after a department ticked or taken off", save, saveBare);
        std::printf("  (the bare SQL: the supplier's rows read, the department checked, one row written; %d stored)\n",
                    int(stored.size()));

        // 确定 with a branch of departments ticked at once (D000002 and the 4,680 below it).
        if (on) {
            Drive::TickNode(s, "TreeView1", spare, false);
            Drive::Click(s, "Command12");
        }
        const QString branch = QStringLiteral("$D000002");
        QStringList codes;
        std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* node) {
            codes << TreeView::Key(node).mid(1);
            for (int i = 0; i < node->childCount(); ++i) collect(node->child(i));
        };
        collect(Drive::Get<TreeView>(s, "TreeView1")->Node(branch));
        QList<double> ticked, tickedBare;
        for (int run = 0; run < runs; ++run) {
            ticked << Bench::Measure(1, [&] {
                Drive::Click(s, "Command12");
                QApplication::processEvents();
            }, [&] {
                // The tick is an action of its own: the departments it goes onto are read
                // as stored when it is given, before the user presses 确定.
                Drive::TickNode(s, "TreeView1", branch, true);
                QApplication::processEvents();
            }, [&] {
                Drive::TickNode(s, "TreeView1", branch, false);
                QApplication::processEvents();
                Drive::Click(s, "Command12");
                QApplication::processEvents();
            }).best;
            tickedBare << Bench::Measure(1, [&] {
                // The save's own statements: the supplier held, its rows read, the
                // departments counted stored and live, the rows written 250 a statement
                // from the department table.
                Sql::Transaction tx;
                Sql::Exists(QStringLiteral("SELECT ID FROM 供方信息 WHERE 供应商编号 = ?"), {code});
                Sql::Reader r(QStringLiteral("SELECT ID, 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ? ORDER BY ID"), {code});
                while (r.Next()) {
                }
                Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), codes, Sql::Holding::LiveRow);
                for (qsizetype at = 0; at < codes.size(); at += 250) {
                    const qsizetype n = qMin<qsizetype>(250, codes.size() - at);
                    Sql::Prepared(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) SELECT DISTINCT 'GF99999',"
                                                 " 职能部门编号 FROM 职能部门new WHERE 职能部门编号 IN (%1)").arg(Sql::Placeholders(int(n))))
                        .Run(QVariantList(codes.cbegin() + at, codes.cbegin() + at + n));
                }
                tx.Commit();
            }, {}, [] { Sql::Execute(QStringLiteral("DELETE FROM 供方对应部门 WHERE 供应商编号 = 'GF99999'")); }).best;
        }
        PrintPair("9.104 确定 with a branch of departments ticked", Bench::FromRuns(ticked, {}), Bench::FromRuns(tickedBare, {}));
        std::printf("  (%d departments; the bare SQL: the supplier and its rows read, the departments checked, the rows\n"
                    "   written 250 a statement)\n", int(codes.size()));
        Drive::CloseAll();
    }
    return 0;
}
