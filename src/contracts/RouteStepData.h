#pragma once
// The steps of one contract approval and countersign route (合同类型流转路径设置): a
// position of a department each, with or without decision power, and a step number.
// A route is addressed by its 路径编号. A step-by-step route numbers its steps 1..n in
// list order; a single-level route numbers every step 0. Every function runs on the
// shared connection and throws DbError on failure.
#include <QList>
#include <QString>

namespace RouteStepData {

struct Step {
    qint64 id = 0;
    QString dept;       // 部门编号
    QString deptName;   // 职能部门名称 (empty when the department is missing)
    QString post;       // 岗位编号
    QString postName;   // 岗位名称 (empty when the position is missing)
    QString holder;     // 姓名 of the position's holder; empty when vacant
    bool decision = false;  // 决策权
    int number = 0;     // 环节序号
};

// The steps of the route by step number, then ID; steps whose department or position
// no longer exists are listed too (with empty names).
QList<Step> LoadSteps(const QString& routeNo);

struct Position {
    QString code;
    QString name;
    QString holder;
};
// The active positions of a department, by 岗位代号, with their holders.
QList<Position> LoadPositions(const QString& deptCode);

enum class StepSave {
    Saved,
    PositionTaken,     // the position stands on the route already (as stored): nothing written
    RouteGone,         // the route is no longer stored: nothing written
    StepGone,          // the step is no longer stored: nothing written
    ChangedMeanwhile,  // a value the user changed holds another's value now: nothing written
    DepartmentGone,    // the department picked was ended or deleted meanwhile: nothing written
    PositionGone,      // the position picked was ended or deleted meanwhile: nothing written
};
// Adds a step to the route, in one transaction, deciding from what is stored: the route
// must still be there, its department and position stored and in use, the position must
// not stand on it yet, and a step-by-step route
// numbers the step after the highest number it holds (a single-level route numbers it
// 0). Sets step.id and step.number.
StepSave AddStep(const QString& routeNo, bool single, Step& step);
// Writes what the user changed of the step step.id (department, position, decision and
// number: `step` against `read`, the step as the window read it), each only while it
// still holds what the window read; the route is checked in the same transaction.
StepSave UpdateStep(const QString& routeNo, const Step& read, const Step& step);
// Deletes the step id of the route and, for a step-by-step route, numbers the steps that
// follow it in the route's order as stored (环节序号, then ID; steps another added or
// moved meanwhile included) by their new places (a step before it whose number is out of
// line takes its place too); one transaction. The step goes only while its department,
// position and decision power are stored as the window read them (`read`): StepGone when
// it is no longer stored, ChangedMeanwhile when another changed one of them (nothing
// written either way).
StepSave DeleteStep(const QString& routeNo, const Step& read, bool single);
struct Moved {
    StepSave result = StepSave::Saved;  // Saved, StepGone, RouteGone or ChangedMeanwhile
    int number = 0;                     // the step's number afterwards
};
// Moves the step id one place up or down, past `neighbourId` (the step next to it as the
// window shows them), in the route's order as stored: the two take their new places as
// their numbers (and so does any other step whose number is out of line); one
// transaction. StepGone when either step is no longer stored; ChangedMeanwhile when the
// two are no longer next to each other as stored (another moved one or put a step
// between them). Nothing is written unless Saved.
Moved MoveStep(const QString& routeNo, qint64 id, qint64 neighbourId, bool up);

}
