#pragma once
// Bonus approval flows and their steps. A flow is a generated code ("JL-000001") with
// the departments that submit bonus requests through it; each flow has approval steps
// 1 … n, each a department and one of its positions.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace BonusFlowData {
// The flow code's prefix and number of digits.
inline const QString kCodePrefix = QStringLiteral("JL-");
constexpr int kCodeDigits = 6;

// Submitting departments are stored as one text: "|" before each department's
// "code name" text ("|0102 财务部|0103 人力资源部").
QString JoinDepartments(const QStringList& departmentTexts);
// The department texts of a stored value (empty pieces left out).
QStringList SplitDepartments(const QString& stored);

struct Flow {
    qint64 id = 0;
    QString code;
    QStringList departments;  // "code name" texts, in stored order
    QString stored;           // 提交部门 as stored ("" for null)
};
// Every flow, in the order they were created.
QList<Flow> LoadFlows();

// A department that another flow already lists.
struct Conflict {
    QString department;  // the department's code
    QString flow;        // the other flow's code
};
enum class SaveResult {
    Saved,
    DepartmentTaken,   // a department the user ticked is listed by another flow: nothing written
    NotFound,          // the flow no longer exists
    ChangedMeanwhile,  // another wrote the flow's departments between the read and the write
    DepartmentGone,    // a department the user ticked is no longer stored, or ended: nothing written
};
struct FlowSave {
    SaveResult result = SaveResult::Saved;
    qint64 id = 0;       // a new flow's ID
    QString code;        // the flow's code (the new code for a new flow)
    Conflict conflict;   // DepartmentTaken: the first department found in another flow;
                         // DepartmentGone: the first department gone (its code alone)
};
// Stores the submitting departments of a flow: a new flow with the departments `now` when
// flowCode is empty (given the next free code), else the flow of that code, as the user's
// difference from the departments the window showed ticked (`read`): those the user
// ticked are added, those the user unticked removed, compared by code; a department
// another added or removed meanwhile is left as the other left it. Refused, with nothing
// written, when a department the user ticked is listed by another flow, or is no longer
// stored or has ended (DepartmentGone).
FlowSave SaveFlow(const QString& flowCode, const QStringList& read, const QStringList& now);

struct Step {
    qint64 id = 0;
    int number = 0;          // stored 序
    QString department;      // stored department code
    QString departmentName;  // name of the department that owns the position
    QString position;        // stored position code
    QString positionName;
    QString holder;          // name of the position's holder; "" when vacant
};
// Deletes the flow the window read (`read`: its code and departments) with its steps, as
// the window lists them (`steps`), together. Nothing is deleted when another changed the
// flow meanwhile: its departments, or its steps, one added, changed, moved or removed
// (ChangedMeanwhile). Steps the list cannot show (their position gone) go with the flow.
// A flow no longer stored is Gone: its steps, when they are still the ones listed, go
// (another deleted the flow alone), but never those of a flow stored under its code now.
Sql::Update DeleteFlow(const Flow& read, const QList<Step>& steps);
// The steps of a flow by their stored number. A step whose position (or the position's
// department) no longer exists is not listed.
QList<Step> LoadSteps(const QString& flowCode);

// One current holder of an active position of a department.
struct Holder {
    QString position;
    QString positionName;
    QString name;
};
// The current holders of the active positions of a department, by position code.
QList<Holder> LoadHolders(const QString& departmentCode);

enum class StepResult {
    Saved,
    FlowGone,          // the flow no longer exists
    DepartmentGone,    // the department picked is no longer stored, or ended: nothing written
    PositionGone,      // the position picked is no longer stored, or ended: nothing written
    NotFound,          // the step no longer exists
    ChangedMeanwhile,  // another changed what the user changed: nothing written
};
struct StepSave {
    StepResult result = StepResult::Saved;
    qint64 id = 0;
    int number = 0;  // the new step's stored number
};
// Adds a step at the end of a flow: its number is the largest stored number + 1. The flow,
// the department and the position (both stored and not ended) are read with the insert.
StepSave AddStep(const QString& flowCode, const QString& department, const QString& position);
// Saves the step the window read (`read`, found by its ID) with the department and
// position its boxes hold now: only what the user changed is written; its number stays. A
// department or position written is checked stored and not ended with the write.
StepResult UpdateStep(const Step& read, const QString& department, const QString& position);
// Deletes the step of flow `flowCode` the window read (`read`: its number, department
// and position); the later steps of its flow move up one place by their stored numbers.
// NotFound when it is no longer stored; ChangedMeanwhile (nothing deleted) when another
// changed it meanwhile.
StepResult DeleteStep(const QString& flowCode, const Step& read);
// Moves the step the window read (`read`: its department and position as listed) one
// place up or down past otherId, the step the window lists next to it, then numbers all
// steps of the flow 1 … n in their stored order. NotFound when either step is not in the
// flow; ChangedMeanwhile (nothing written) when another re-pointed the step meanwhile, or
// otherId is no longer the listed step next to it on that side as stored (another moved
// one of them, or put a step between them).
StepResult SwapSteps(const QString& flowCode, const Step& read, qint64 otherId, bool up);
}
