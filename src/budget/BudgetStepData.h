#pragma once
// The steps of a budget system's plan approval route.
//
// Table 预算审核路径设置, one row per step:
//   ID         key (64-bit)
//   体系ID     the owning system (预算体系索引.ID)
//   环节序号   the step's number within its system, 1, 2, 3 …; lists are ordered by it
//   部门编号   the approving department (职能部门new.职能部门编号)
//   岗位编号   the approving position (岗位信息new.岗位代号)
//   起始日期   the day the step was last set, "yyyy-MM-dd"
//   终止日期   read only
//   备注, CzyDH, updatedate
//
// Texts go in as handed over; an empty text is stored as null. Every function throws
// DbError on a database failure.
#include <QList>
#include <QString>

namespace BudgetStepData {

struct Step {
    qint64 id = 0;
    qint64 systemId = 0;
    int number = 0;
    QString deptCode;
    QString deptName;
    QString postCode;
    QString postName;
    QString start;
    QString note;
};

// The steps of a system (stepId 0) or that one step, by number; a step whose
// department or position is missing is not listed.
QList<Step> LoadSteps(qint64 systemId, qint64 stepId = 0);

// True when a step of any system but exceptId (0 = none excepted) carries the number.
bool NumberTaken(int number, qint64 exceptId);

struct StepInput {
    int number = 0;
    QString deptCode;
    QString postCode;
    QString note;
};
// Adds a step and returns its key; 0, nothing written, when the system, the department
// or the position is no longer stored (an ended one is), checked in the insert's own
// transaction.
qint64 InsertStep(qint64 systemId, const StepInput& in);
enum class SaveResult { Saved, NotFound, ChangedMeanwhile, ParentGone };
// Writes what changed from the step as read (`read`) to `in` (its start date becomes
// today): a field another changed meanwhile that is changed here too refuses it
// (ChangedMeanwhile), a step gone is NotFound, a department or position given anew that
// is no longer stored is ParentGone; nothing written then.
SaveResult UpdateStep(const Step& read, const StepInput& in);
// Deletes the step as read: NotFound when gone, ChangedMeanwhile (nothing deleted) when
// another changed it meanwhile.
SaveResult DeleteStep(const Step& read);

// Moves step id, numbered number, one place up or down and gives its neighbour
// nextId the number it had. Nothing changes when the step no longer carries that number;
// the neighbour changes only while it still carries the number expected of it. One
// transaction.
void SwapSteps(int number, qint64 id, qint64 nextId, bool up);

}
