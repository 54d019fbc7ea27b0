// The employee grants on a large company (20,000 departments, 100,000 positions and
// employees, 2,000 offices): 添加 of 4,096 ticked departments on 员工授权部门设置 (the
// grant and the granted list read again), next to the bare insert of the same grant rows
// and read of the list; 添加 of 1,000 ticked offices on 员工授权管理处设置 likewise; then
// the grants alone, 4,096 departments and 1,000 offices at
// once, each next to the bare insert of the same rows in one transaction (what the grant
// adds to it: the employee's check, the grants already held and the departments or
// offices found as stored).
#include "BenchSupport.h"
#include "Driver.h"
#include "TestSupport.h"

#include "common/DeptPostTree.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "organisation/AuthorisationData.h"
#include "shell/DemoData.h"

#include <QApplication>
#include <QDateTime>
#include <QListWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>

namespace {
using Bench::Figures;
using Bench::FromRuns;
using Bench::Measure;
using Bench::PrintPair;

QString OfficeCode(int i) { return QStringLiteral("GL%1").arg(i, 4, 10, QLatin1Char('0')); }

// The action and its bare counterpart in turns, each after `reset` (untimed).
std::pair<Figures, Figures> Alternating(int runs, const std::function<void()>& action, const std::function<void()>& bare,
                                        const std::function<void()>& reset) {
    QList<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a << Measure(1, action, reset).best;
        b << Measure(1, bare, reset).best;
    }
    return {FromRuns(a, {}), FromRuns(b, {})};
}

void InsertDepartmentGrants(const QString& employee, const QList<AuthorisationData::Department>& departments,
                            const QDateTime& when) {
    Sql::Transaction tx;
    Sql::Prepared insert(QStringLiteral("INSERT INTO 授权部门 (工号, 部门代号, 部门名称, CzyDH, Updatedate) VALUES (?, ?, ?, ?, ?)"));
    const QVariant stamp = Sql::DateTimeValue(when);
    for (const auto& d : departments) insert.Run({employee, d.code, d.name, QStringLiteral("8001"), stamp});
    tx.Commit();
}
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScreenFixture fx;
    DemoData::PopulateBulk(DbConnection(), DemoData::BulkSize{});
    {
        Sql::Transaction tx;
        Sql::Prepared office(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES (?, ?)"));
        for (int i = 1; i <= 2000; ++i) office.Run({OfficeCode(i), QStringLiteral("第%1管理处").arg(i)});
        tx.Commit();
    }
    // The employee granted: the holder of the first position.
    const QString employee = Sql::Scalar(QStringLiteral("SELECT 工号 FROM 岗位信息new WHERE 工号 IS NOT NULL ORDER BY 岗位代号")).toString();
    std::printf("bulk data: 20,000 departments, 100,000 positions and employees, 2,000 offices; employee %s\n",
                qPrintable(employee));
    const int runs = 11;
    const QDateTime when(QDate(2026, 1, 2), QTime(9, 0));
    const auto clearDepartments = [&] { Sql::Execute(QStringLiteral("DELETE FROM 授权部门 WHERE 工号 = ?"), {employee}); };

    // 添加 on the screen: the employee chosen, 4,096 departments without sub-departments
    // ticked (spread over the tree), the button clicked.
    QWidget* s = Drive::Open("frm授权部门设置");
    if (!s) {
        std::printf("the screen did not open\n");
        return 1;
    }
    Drive::Type(s, "Text1", employee);
    Drive::Click(s, "Command7");
    Drive::DblClickCell(s, "MSFlexGrid2", 1, 1);
    auto* tree = Drive::Get<TreeView>(s, "TreeView2");
    // Every department made, as when the administrator has opened them all.
    tree->FillAll();
    QList<QTreeWidgetItem*> leaves;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0) leaves << *it;
    QList<AuthorisationData::Department> ticked;
    for (int i = 0; i < 4096 && !leaves.isEmpty(); ++i) {
        QTreeWidgetItem* leaf = leaves[int(qint64(i) * leaves.size() / 4096)];
        tree->SetChecked(leaf, true);
        ticked.append({DeptPostTree::Code(leaf), DeptPostTree::Name(leaf)});
    }
    DialogHooks::Clear();
    const auto [add, addBare] = Alternating(runs, [&] {
        Drive::Click(s, "Command1");
        QApplication::processEvents();
    }, [&] {
        InsertDepartmentGrants(employee, ticked, when);
        (void)AuthorisationData::DepartmentGrants(employee);
    }, clearDepartments);
    const qsizetype listed = Drive::Items(s, "List2").size();
    PrintPair("添加 of 4,096 ticked departments (员工授权部门设置)", add, addBare);
    std::printf("  (the bare figure is the insert of the same rows and the read of the granted list)\n");
    if (listed != ticked.size() || !DialogHooks::Messages().isEmpty())
        std::printf("  unexpected: %d departments listed, boxes: %s\n", int(listed), qPrintable(DialogHooks::Messages().join('|')));
    Drive::CloseAll();

    // 添加 on the office screen: the same employee chosen, every other office of the
    // offer ticked (1,000 of the 2,000), the button clicked.
    const auto clearOffices = [&] { Sql::Execute(QStringLiteral("DELETE FROM 授权小区 WHERE 工号 = ?"), {employee}); };
    QWidget* o = Drive::Open("frm授权处理项目设置");
    if (!o) {
        std::printf("the office screen did not open\n");
        return 1;
    }
    Drive::Type(o, "Text1", employee);
    Drive::Click(o, "Command7");
    Drive::DblClickCell(o, "MSFlexGrid2", 1, 1);
    auto* offer = Drive::Get<QListWidget>(o, "List1");
    QStringList tickedOffices;
    for (int i = 0; i < offer->count(); i += 2) {
        offer->item(i)->setCheckState(Qt::Checked);
        tickedOffices << offer->item(i)->data(Qt::UserRole).toString();
    }
    DialogHooks::Clear();
    const auto [addOffices, addOfficesBare] = Alternating(runs, [&] {
        Drive::Click(o, "Command1");
        QApplication::processEvents();
    }, [&] {
        Sql::Transaction tx;
        Sql::Prepared insert(QStringLiteral("INSERT INTO 授权小区 (工号, 管理处代号, CzyDH, Updatedate) VALUES (?, ?, ?, ?)"));
        const QVariant stamp = Sql::DateTimeValue(when);
        for (const QString& code : std::as_const(tickedOffices)) insert.Run({employee, code, QStringLiteral("8001"), stamp});
        tx.Commit();
        (void)AuthorisationData::OfficeGrants(employee);
    }, clearOffices);
    const qsizetype officesListed = Drive::Items(o, "List2").size();
    PrintPair("添加 of 1,000 ticked offices (员工授权管理处设置)", addOffices, addOfficesBare);
    std::printf("  (the bare figure is the insert of the same rows and the read of the granted list)\n");
    if (officesListed != tickedOffices.size() || !DialogHooks::Messages().isEmpty())
        std::printf("  unexpected: %d offices listed of %d, boxes: %s\n", int(officesListed), int(tickedOffices.size()),
                    qPrintable(DialogHooks::Messages().join('|')));
    Drive::CloseAll();

    // The grants alone.
    int granted = 0;
    const auto [grant, bareGrant] = Alternating(runs, [&] {
        granted = AuthorisationData::GrantDepartments(employee, ticked, QStringLiteral("8001"), when).changed;
    }, [&] { InsertDepartmentGrants(employee, ticked, when); }, clearDepartments);
    PrintPair("grant 4,096 of 20,000 departments (the data alone)", grant, bareGrant);
    std::printf("  (the bare figure is the insert of the same rows alone)\n");
    if (granted != ticked.size()) std::printf("  unexpected: %d departments granted\n", granted);

    QStringList offices;
    for (int i = 1; i <= 2000; i += 2) offices << OfficeCode(i);
    const auto [grantOffices, bareOffices] = Alternating(runs, [&] {
        granted = AuthorisationData::GrantOffices(employee, offices, QStringLiteral("8001"), when).changed;
    }, [&] {
        Sql::Transaction tx;
        Sql::Prepared insert(QStringLiteral("INSERT INTO 授权小区 (工号, 管理处代号, CzyDH, Updatedate) VALUES (?, ?, ?, ?)"));
        const QVariant stamp = Sql::DateTimeValue(when);
        for (const QString& code : offices) insert.Run({employee, code, QStringLiteral("8001"), stamp});
        tx.Commit();
    }, clearOffices);
    PrintPair("grant 1,000 of 2,000 offices (the data alone)", grantOffices, bareOffices);
    std::printf("  (the bare figure is the insert of the same rows alone)\n");
    if (granted != 1000) std::printf("  unexpected: %d offices granted\n", granted);
    return 0;
}
