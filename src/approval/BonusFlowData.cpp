#include "approval/BonusFlowData.h"

#include "common/Helpers.h"
#include "common/NextCode.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace BonusFlowData {
QString JoinDepartments(const QStringList& departmentTexts) {
    QString out;
    for (const QString& t : departmentTexts) out += QLatin1Char('|') + t;
    return out;
}

QStringList SplitDepartments(const QString& stored) { return stored.split(QLatin1Char('|'), Qt::SkipEmptyParts); }

QList<Flow> LoadFlows() {
    return Sql::List("SELECT ID, 编号, 提交部门 FROM 奖金类审批流程设置 ORDER BY ID", {},
                     [](const Sql::Row& r) { return Flow{r.Long(0), r.Text(1), SplitDepartments(r.Text(2)), r.Text(2)}; });
}

namespace {
// The department and the position of a step are stored and in use, and stay so until the
// save commits: one another ended or deleted since the pick is not written.
// An empty code is one the save does not write, and is not looked at.
std::optional<StepResult> PickGone(const QString& department, const QString& position) {
    if (!department.isEmpty() &&
        !Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), {department}, Sql::Holding::LiveRow)
             .isEmpty())
        return StepResult::DepartmentGone;
    if (!position.isEmpty() &&
        !Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), {position}, Sql::Holding::LiveRow).isEmpty())
        return StepResult::PositionGone;
    return std::nullopt;
}
// The flow is stored, and stays so until the save commits: another console's delete of it
// waits for this save.
bool FlowExists(const QString& flowCode) {
    return Sql::Exists("SELECT ID FROM " + Sql::Locked("奖金类审批流程设置") + " WHERE 编号 = ?", {flowCode});
}
}

FlowSave SaveFlow(const QString& flowCode, const QStringList& read, const QStringList& now) {
    FlowSave out;
    Sql::Transaction tx;
    struct Stored {
        QString text;  // 提交部门 as stored
        QStringList departments;
    };
    std::optional<Stored> stored;
    if (!flowCode.isEmpty()) {
        stored = Sql::First("SELECT 编号, 提交部门 FROM " + Sql::Locked("奖金类审批流程设置") + " WHERE 编号 = ?", {flowCode},
                            [](const Sql::Row& r) { return Stored{r.Text(1), SplitDepartments(r.Text(1))}; });
        if (!stored) {
            out.result = SaveResult::NotFound;
            return out;
        }
    }
    const auto codes = [](const QStringList& texts) {
        QSet<QString> out;
        for (const QString& t : texts) out.insert(CodeOf(t));
        return out;
    };
    const QSet<QString> readCodes = codes(read), nowCodes = codes(now);
    const QSet<QString> storedCodes = stored ? codes(stored->departments) : QSet<QString>();
    QSet<QString> added;
    for (const QString& c : nowCodes)
        if (flowCode.isEmpty() || !readCodes.contains(c)) added.insert(c);

    // Each department submits through one flow: a department the user ticked is compared
    // with every other flow as stored now, and no other console's save can tick it
    // elsewhere until this one commits.
    QHash<QString, QString> owner;  // department code -> flow code
    const QList<Flow> flows = Sql::List("SELECT ID, 编号, 提交部门 FROM " + Sql::Locked("奖金类审批流程设置") + " ORDER BY ID", {},
                                        [](const Sql::Row& r) { return Flow{r.Long(0), r.Text(1), SplitDepartments(r.Text(2))}; });
    for (const Flow& f : flows) {
        if (!flowCode.isEmpty() && f.code == flowCode) continue;
        for (const QString& d : f.departments) owner.insert(CodeOf(d), f.code);
    }
    // A department ticked anew is stored and in use, and stays so until the save commits.
    QStringList addedCodes;
    for (const QString& d : now)
        if (added.contains(CodeOf(d)) && !addedCodes.contains(CodeOf(d))) addedCodes << CodeOf(d);
    if (const QStringList gone = Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), addedCodes,
                                                     Sql::Holding::LiveRow);
        !gone.isEmpty()) {
        out.result = SaveResult::DepartmentGone;
        out.conflict.department = gone.first();
        return out;
    }
    for (const QString& d : now) {
        if (!added.contains(CodeOf(d))) continue;
        const auto it = owner.constFind(CodeOf(d));
        if (it == owner.constEnd()) continue;
        out.result = SaveResult::DepartmentTaken;
        out.conflict = {it.key(), it.value()};
        return out;
    }

    if (flowCode.isEmpty()) {
        const NextCode::Code code = NextCode::Next("奖金类审批流程设置", "流水号", "编号", kCodePrefix, kCodeDigits);
        out.id = Sql::InsertGetId("INSERT INTO 奖金类审批流程设置 (编号, 提交部门, 流水号) VALUES (?, ?, ?)",
                                  {code.text, Sql::TextOrNull(JoinDepartments(now)), code.serial}, "ID");
        out.code = code.text;
        tx.Commit();
        return out;
    }
    out.code = flowCode;
    // The user's ticks in the order of the tree (a department kept shows as stored), then
    // the departments another added meanwhile, in their stored order.
    QHash<QString, QString> storedText;
    for (const QString& d : stored->departments) storedText.insert(CodeOf(d), d);
    QStringList departments;
    QSet<QString> taken;
    for (const QString& d : now) {
        const QString c = CodeOf(d);
        if (taken.contains(c)) continue;
        if (added.contains(c) && !storedCodes.contains(c)) departments << d;
        else if (storedCodes.contains(c)) departments << storedText.value(c);
        else continue;  // removed by another meanwhile
        taken.insert(c);
    }
    for (const QString& d : stored->departments) {
        const QString c = CodeOf(d);
        if (readCodes.contains(c) || nowCodes.contains(c) || taken.contains(c)) continue;
        departments << d;
        taken.insert(c);
    }
    const QString written = departments == stored->departments ? stored->text : JoinDepartments(departments);
    switch (Sql::UpdateChanged("奖金类审批流程设置", "编号 = ?", {flowCode},
                               {{"提交部门", Sql::As::Text, stored->text, written, Sql::TextOrNull(written)}})) {
    case Sql::Update::Gone: out.result = SaveResult::NotFound; return out;
    case Sql::Update::ChangedMeanwhile: out.result = SaveResult::ChangedMeanwhile; return out;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    tx.Commit();
    return out;
}

Sql::Update DeleteFlow(const Flow& read, const QList<Step>& steps) {
    Sql::Transaction tx;
    // The flow first, then its steps, as a step's save holds them; both held to the commit.
    // The flow as the window shows it: its code and its departments, as read.
    const Sql::Update flowHeld = Sql::HeldAsRead(QStringLiteral("奖金类审批流程设置"), QStringLiteral("ID = ?"), {read.id},
                                                 {{QStringLiteral("编号"), Sql::As::Text, read.code, read.code},
                                                  {QStringLiteral("提交部门"), Sql::As::Text, read.stored, read.stored}});
    if (flowHeld == Sql::Update::ChangedMeanwhile) return Sql::Update::ChangedMeanwhile;
    const bool flowAsRead = flowHeld != Sql::Update::Gone;
    // The steps the window lists (those whose position is stored under a department) must be
    // the ones it read, as read: a step another added, changed, moved or removed meanwhile
    // is not deleted unseen.
    QHash<qint64, Step> listed;
    for (const Step& s : steps) listed.insert(s.id, s);
    qsizetype matched = 0;
    bool asRead = true;
    struct Stored {
        Step step;
        bool listed;  // the window lists it (its position is stored under a department)
    };
    const QList<Stored> stored = Sql::List(
        "SELECT s.ID, s.序, s.部门, s.岗位, CASE WHEN EXISTS (SELECT 1 FROM 岗位信息new p INNER JOIN 职能部门new d"
        " ON p.职能部门代号 = d.职能部门编号 WHERE p.岗位代号 = s.岗位) THEN 1 ELSE 0 END FROM " +
            Sql::Locked("奖金类审批流程详细 s") + " WHERE s.编号 = ?",
        {read.code}, [](const Sql::Row& r) {
            Stored st{{}, r.Int(4) != 0};
            st.step.id = r.Long(0);
            st.step.number = r.Int(1);
            st.step.department = r.Text(2);
            st.step.position = r.Text(3);
            return st;
        });
    for (const Stored& st : stored) {
        if (!st.listed) continue;
        const auto it = listed.constFind(st.step.id);
        if (it == listed.constEnd() || st.step.number != it->number || st.step.department != it->department ||
            st.step.position != it->position)
            asRead = false;
        else
            ++matched;
    }
    asRead = asRead && matched == listed.size();
    if (flowAsRead && !asRead) return Sql::Update::ChangedMeanwhile;
    if (flowAsRead && Sql::Execute("DELETE FROM 奖金类审批流程设置 WHERE ID = ?", {read.id}) < 1) return Sql::Update::Gone;
    // The steps go with the flow (also when another deleted the flow alone meanwhile, as
    // long as they are the steps listed), but never those of a flow stored under the code.
    if (asRead)
        Sql::Execute("DELETE FROM 奖金类审批流程详细 WHERE 编号 = ? AND NOT EXISTS (SELECT 1 FROM " + Sql::Locked("奖金类审批流程设置") +
                         " WHERE 编号 = ?)",
                     {read.code, read.code});
    tx.Commit();
    return flowAsRead ? Sql::Update::Saved : Sql::Update::Gone;
}

QList<Step> LoadSteps(const QString& flowCode) {
    return Sql::List(
        "SELECT s.ID, s.序, s.部门, s.岗位, p.岗位名称, e.姓名, d.职能部门名称"
        " FROM 奖金类审批流程详细 s"
        " INNER JOIN 岗位信息new p ON s.岗位 = p.岗位代号"
        " INNER JOIN 职能部门new d ON p.职能部门代号 = d.职能部门编号"
        " LEFT JOIN 员工档案 e ON p.工号 = e.工号"
        " WHERE s.编号 = ? ORDER BY s.序, s.ID",
        {flowCode}, [](const Sql::Row& r) {
            return Step{r.Long(0), r.Int(1), r.Text(2), r.Text(6), r.Text(3), r.Text(4), r.Text(5)};
        });
}

QList<Holder> LoadHolders(const QString& departmentCode) {
    return Sql::List(
        "SELECT p.岗位代号, p.岗位名称, e.姓名"
        " FROM 岗位员工new a INNER JOIN 岗位信息new p ON a.岗位代号 = p.岗位代号"
        " INNER JOIN 员工档案 e ON a.员工代号 = e.工号"
        " WHERE p.职能部门代号 = ? AND p.终止日期 IS NULL AND a.离岗日期 IS NULL"
        " ORDER BY LEN(p.岗位代号), p.岗位代号",
        {departmentCode}, [](const Sql::Row& r) { return Holder{r.Text(0), r.Text(1), r.Text(2)}; });
}

StepSave AddStep(const QString& flowCode, const QString& department, const QString& position) {
    StepSave out;
    Sql::Transaction tx;
    if (!FlowExists(flowCode)) {
        out.result = StepResult::FlowGone;
        return out;
    }
    if (const std::optional<StepResult> gone = PickGone(department, position)) {
        out.result = *gone;
        return out;
    }
    out.number = NextCode::NextNumber(
        Sql::Scalar("SELECT MAX(序) FROM " + Sql::Locked("奖金类审批流程详细") + " WHERE 编号 = ?", {flowCode}),
        QStringLiteral("审批环节的序号"));
    out.id = Sql::InsertGetId("INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES (?, ?, ?, ?)",
                              {flowCode, out.number, department, position}, "ID");
    tx.Commit();
    return out;
}

StepResult UpdateStep(const Step& read, const QString& department, const QString& position) {
    Sql::Transaction tx;
    // A department or position picked anew is stored and in use; one the step keeps is not
    // written, and not looked at.
    if (const std::optional<StepResult> gone = PickGone(department != read.department ? department : QString(),
                                                        position != read.position ? position : QString()))
        return *gone;
    switch (Sql::UpdateChanged(QStringLiteral("奖金类审批流程详细"), QStringLiteral("ID = ?"), {read.id},
                               {{QStringLiteral("部门"), Sql::As::Text, read.department, department},
                                {QStringLiteral("岗位"), Sql::As::Text, read.position, position}})) {
    case Sql::Update::Gone: return StepResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return StepResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    tx.Commit();
    return StepResult::Saved;
}

StepResult DeleteStep(const QString& flowCode, const Step& read) {
    Sql::Transaction tx;
    // Deleted only while it is the step of the flow the window shows, as read.
    switch (Sql::DeleteAsRead(QStringLiteral("奖金类审批流程详细"), QStringLiteral("ID = ?"), {read.id},
                              {{QStringLiteral("编号"), Sql::As::Text, flowCode, flowCode},
                               {QStringLiteral("序"), Sql::As::Number, read.number, read.number},
                               {QStringLiteral("部门"), Sql::As::Text, read.department, read.department},
                               {QStringLiteral("岗位"), Sql::As::Text, read.position, read.position}})) {
    case Sql::Update::Gone: return StepResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return StepResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    Sql::Execute("UPDATE 奖金类审批流程详细 SET 序 = 序 - 1 WHERE 编号 = ? AND 序 > ?", {flowCode, read.number});
    tx.Commit();
    return StepResult::Saved;
}

StepResult SwapSteps(const QString& flowCode, const Step& read, qint64 otherId, bool up) {
    const qint64 stepId = read.id;
    Sql::Transaction tx;
    // The step moved is the one the window shows, as read: one another re-pointed or took
    // out of the flow meanwhile is not moved. Its number is the order's, checked below.
    switch (Sql::HeldAsRead(QStringLiteral("奖金类审批流程详细"), QStringLiteral("ID = ?"), {stepId},
                            {{QStringLiteral("编号"), Sql::As::Text, flowCode, flowCode},
                             {QStringLiteral("部门"), Sql::As::Text, read.department, read.department},
                             {QStringLiteral("岗位"), Sql::As::Text, read.position, read.position}})) {
    case Sql::Update::Gone: return StepResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return StepResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    struct Stored {
        qint64 id;
        int number;
        bool listed;  // the window lists it (its position is stored under a department)
    };
    // The flow's steps in their stored order, held until the save commits.
    QList<Stored> steps = Sql::List(
        "SELECT s.ID, s.序, CASE WHEN EXISTS (SELECT 1 FROM 岗位信息new p INNER JOIN 职能部门new d"
        " ON p.职能部门代号 = d.职能部门编号 WHERE p.岗位代号 = s.岗位) THEN 1 ELSE 0 END FROM " +
            Sql::Locked("奖金类审批流程详细 s") + " WHERE s.编号 = ? ORDER BY s.序, s.ID",
        {flowCode}, [](const Sql::Row& r) { return Stored{r.Long(0), r.Int(1), r.Int(2) != 0}; });
    qsizetype a = -1, b = -1;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i].id == stepId) a = i;
        if (steps[i].id == otherId) b = i;
    }
    if (a < 0 || b < 0 || a == b) return StepResult::NotFound;
    // The user moves the step past the one the list shows next to it: the next listed step
    // on that side as stored. When another moved one of them or put a step between them,
    // the move would not be the one asked for.
    qsizetype next = a;
    do next += up ? -1 : 1;
    while (next >= 0 && next < steps.size() && !steps[next].listed);
    if (next != b) return StepResult::ChangedMeanwhile;
    steps.swapItemsAt(a, b);
    Sql::Prepared renumber("UPDATE 奖金类审批流程详细 SET 序 = ? WHERE ID = ?");
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps[i].number != int(i) + 1) renumber.Run({int(i) + 1, steps[i].id});
    tx.Commit();
    return StepResult::Saved;
}
}
