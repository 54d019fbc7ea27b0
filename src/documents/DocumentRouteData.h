#pragma once
// The default routing path of a document kind (XZ文件默认流转路径设置), the kind's two
// route switches (修改路径, 部门主管审批 of XZ文件名称) and the conversion of a kind
// between single-level and multi-level routing. A kind is addressed by its code
// (文件编号). Every function runs on the shared connection and throws DbError.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace DocumentRouteData {

// One step of a route. A step whose department or position row is gone is still
// listed, with an empty name.
struct Step {
    qint64 id = 0;
    QString dept;      // 部门编号
    QString deptName;  // 职能部门名称
    QString post;      // 岗位编号
    QString postName;  // 岗位名称
    int number = 0;    // 环节序号: 0 on a single-level route, 1, 2, … otherwise
    bool reply = false;  // 需要回复
    bool single = false;  // 单级流转
};

// The steps of a kind by step number (steps with equal numbers in the order stored).
QList<Step> LoadSteps(const QString& kind);

// The kind's switches; nothing when the kind does not exist. A null flag reads false.
struct Switches {
    bool changePath = false;    // 修改路径: the drafter may change the path
    bool headApproves = false;  // 部门主管审批
};
std::optional<Switches> LoadSwitches(const QString& kind);
// Set 修改路径 / 部门主管审批 of the kind to the user's tick, over the switch as the screen
// showed it (the other way): Gone (nothing written) when the kind is no longer stored;
// ChangedMeanwhile when another turned it meanwhile.
Sql::Update SetChangePath(const QString& kind, bool on);
Sql::Update SetHeadApproves(const QString& kind, bool on);

// What a step is made of when it is saved from the boxes of the route screen.
struct StepValues {
    QString dept;
    QString post;
    int number = 0;
    bool single = false;  // 单级流转
    bool reply = false;
};
// The departments and positions picked for steps that are no longer stored, or ended
// (终止日期 set), each code once: a step is written only under a live department and
// position.
struct PickedGone {
    QStringList departments;
    QStringList positions;
    bool IsEmpty() const { return departments.isEmpty() && positions.isEmpty(); }
};

struct StepAdd {
    enum Outcome {
        Added,
        KindGone,       // the kind is no longer stored, or withdrawn: nothing written
        PositionTaken,  // the position is on the kind's route already: nothing written
        Unpickable,     // the department or position picked is gone or ended (`gone`): nothing written
    } outcome = Added;
    qint64 id = 0;
    int number = 0;  // the number stored
    PickedGone gone;
};
// Inserts a step, checking in the insert's transaction that the kind is stored, that the
// department and position picked are stored and live, and that its route does not hold
// the position yet. A number the window only proposed from the steps it listed
// (numberProposed) is decided there on a multi-level step: the steps stored + 1.
StepAdd AddStep(const QString& kind, const StepValues& v, bool numberProposed = false);
// Writes what the user changed of a stored step of the kind: the values of `now` that
// differ from `read` (the step as the window read it), each only while it still holds
// what the window read; a department or position the user picked anew must be stored and
// live. Gone when the step is not there any more; ChangedMeanwhile when another changed a
// value the user changed too; Unpickable (`gone` names it) when the pick is gone or ended.
// Nothing is written unless Saved or Unchanged.
struct StepUpdate {
    enum Outcome { Saved, Unchanged, Gone, ChangedMeanwhile, Unpickable } outcome = Saved;
    PickedGone gone;
};
StepUpdate UpdateStep(qint64 id, const QString& kind, const StepValues& read, const StepValues& now);

// A position ticked for a single-level route.
struct PickedPost {
    QString dept;
    QString post;
};
// Adds the picked positions as steps numbered 0 (单级流转 1, 需要回复 0), in one
// transaction. A position already on the route, or picked twice, is added once.
// `ids`: for each picked position its new step's ID, or 0 when it was passed over. When
// the kind is no longer stored (kindGone), or a department or position picked is gone or
// ended (`gone` names them), nothing is written and every ID is 0.
struct StepsAdded {
    QList<qint64> ids;
    bool kindGone = false;
    PickedGone gone;
};
StepsAdded AddSingleLevelSteps(const QString& kind, const QList<PickedPost>& picked);

enum class StepChange { Done, NotFound, Refused, ChangedMeanwhile };
// Deletes the step `id` of the kind as the window read it (`read`: its department,
// position, reply and level flag; its number is its place, which another's move may have
// changed) and closes the gap it leaves: the steps numbered above its stored number move
// down by one (nothing moves for a step numbered 0). One transaction. NotFound when the
// step is gone; ChangedMeanwhile when another changed it meanwhile; nothing written then.
StepChange DeleteStep(qint64 id, const QString& kind, const StepValues& read);
// Moves a step of a multi-level route one place up or down past its neighbour in the
// list, in the route's order as stored; every step of the kind then holds its place as its
// number (1 … n). One transaction. NotFound when either step is no longer a step of the
// kind; ChangedMeanwhile (nothing written) when the neighbour is no longer the step next
// to it on that side as stored (another moved one of them, or put a step between them).
StepChange MoveStep(qint64 id, qint64 neighbourId, const QString& kind, bool up);

// ---- single-level / multi-level switch of a kind ----
// Steps of the kind numbered 0 (single-level), or numbered above 0 (multi-level).
int CountSingleLevelSteps(const QString& kind);
int CountMultiLevelSteps(const QString& kind);
// Stores 流程类型 "单级" and numbers every step 0; one transaction. Made only while the
// kind's stored 流程类型 is the one the window showed (shownFlow, compared trimmed):
// ChangedMeanwhile when another changed it (converted the route, perhaps ordered its
// steps) meanwhile, Gone when the kind is no longer stored; nothing written then.
Sql::Update ToSingleLevel(const QString& kind, const QString& shownFlow);
// Stores 流程类型 "多级" and numbers the steps 1, 2, 3, … in ID order; one transaction.
// Made only while the stored 流程类型 is shownFlow, as ToSingleLevel.
Sql::Update ToMultiLevel(const QString& kind, const QString& shownFlow);

}
