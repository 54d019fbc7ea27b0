#pragma once
// The plan approval route of a budget system as its tab maintains it: the steps in
// 预算审核路径设置 (see BudgetStepData.h for the table) and the parallel-approval flag
// 平行审批 of the system's 预算体系索引 row.
//
// Within a system the steps are numbered 1, 2, 3 … in list order. A new step comes
// last (highest number + 1); deleting a step lowers the numbers of the later steps of
// its system; a move takes a step past its neighbour as stored and numbers the steps by
// their places. Each of these is one transaction.
//
// Departments (职能部门new) and positions (岗位信息new) are only read; ended ones are
// offered too. Every function throws DbError on a database failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace BudgetRouteData {

// One listed step; the names are empty when the department or the position no longer
// exists (the step is listed all the same).
struct Step {
    qint64 id = 0;
    int number = 0;
    QString deptCode;
    QString deptName;
    QString postCode;
    QString postName;
    QString note;
};

// The steps of a system in the order of their numbers.
QList<Step> LoadRoute(qint64 systemId);

// A code with its name.
struct Entry {
    QString code;
    QString name;
};
// Every department, ended ones included, in the text order of the codes.
QList<Entry> Departments();
// Every position of a department, ended ones included, in the order of the codes.
QList<Entry> Posts(const QString& deptCode);

struct Appended {
    enum Outcome { Saved, SystemGone, DepartmentGone, PositionGone } outcome = Saved;
    qint64 id = 0;
    int number = 0;
};
// Adds a step after the system's last one as stored (start date today; an empty note is
// null). Its number, the system, the department and the position are read in the insert's
// own transaction: when the system, the department or the position is no longer stored
// (an ended one is), nothing is written (SystemGone, DepartmentGone, PositionGone).
Appended AppendStep(qint64 systemId, const QString& deptCode, const QString& postCode, const QString& note);

// Deletes the step of system `systemId` the window lists (`read`: its number, department,
// position and note) and lowers the numbers of the later steps of its system, in one
// transaction: Saved; Gone when the step no longer exists; ChangedMeanwhile (nothing
// deleted) when another changed it meanwhile.
Sql::Update DeleteStep(qint64 systemId, const Step& read);

struct Moved {
    Sql::Update result = Sql::Update::Saved;  // Saved, Gone or ChangedMeanwhile
    int position = 0;                         // its place in the stored order afterwards, from 1
};
// Moves step `id` of the system one place up or down, past `neighbourId` (the step next
// to it as the list shows them), in the route as stored when it is moved: the two take
// their new places (1..n) as their 环节序号 (and so does any other step whose number is
// out of line), in one transaction. Gone when either step is no longer stored in the
// system; ChangedMeanwhile when the two are no longer next to each other as stored
// (another moved one of them or put a step between them). Nothing is written unless Saved.
Moved MoveStep(qint64 systemId, qint64 id, qint64 neighbourId, bool up);

// Stores the system's parallel-approval flag over the flag the window read (`read`):
// Saved; ChangedMeanwhile (nothing written) when another changed it meanwhile; Gone when
// the system no longer exists.
Sql::Update SetParallel(qint64 systemId, bool read, bool parallel);

}
