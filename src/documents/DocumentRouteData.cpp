#include "documents/DocumentRouteData.h"

#include "common/NextCode.h"
#include "db/OrderOverStored.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QSet>

#include "documents/DocumentKindData.h"

// Deleting a kind takes its route along.
REGISTER_KIND_DEPENDENT(XZ文件默认流转路径设置, 文件编号, ByCode);

namespace DocumentRouteData {
namespace {
int Bit(bool on) { return on ? 1 : 0; }

// The stored number of a step of the kind, or nothing when the step is gone.
std::optional<int> StoredNumber(qint64 id, const QString& kind) {
    const QVariant n = Sql::Scalar(QStringLiteral("SELECT COALESCE(环节序号, 0) FROM ") + Sql::Locked(QStringLiteral("XZ文件默认流转路径设置")) +
                                       QStringLiteral(" WHERE ID = ? AND 文件编号 = ?"),
                                   {id, kind});
    if (!n.isValid()) return std::nullopt;
    return n.toInt();
}

// The kind is stored and in use (not withdrawn: 撤消日期 empty), and stays so until the
// save commits: another console's delete of it (which takes its route along) waits for
// this save.
bool KindStored(const QString& kind) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("XZ文件名称")) +
                           QStringLiteral(" WHERE 文件编号 = ? AND 撤消日期 IS NULL"),
                       {kind});
}

// The positions on the kind's route as stored now, held until the save commits: another
// console adding one of them at the same moment waits, then finds it.
QSet<QString> PositionsOnRoute(const QString& kind) {
    QSet<QString> on;
    for (const QString& post : Sql::List(QStringLiteral("SELECT 岗位编号 FROM ") + Sql::Locked(QStringLiteral("XZ文件默认流转路径设置")) +
                                             QStringLiteral(" WHERE 文件编号 = ?"),
                                         {kind}, [](const Sql::Row& r) { return r.Text(0); }))
        on.insert(post);
    return on;
}

// The departments and positions among those given that are no longer stored, or ended,
// read held until the save commits: a department or position another ends or deletes at
// the same moment waits for the save, and one ended before is not written under.
PickedGone NotLive(const QStringList& departments, const QStringList& positions) {
    const auto once = [](const QStringList& codes) {
        QStringList out;
        QSet<QString> seen;
        for (const QString& c : codes)
            if (!seen.contains(c)) {
                seen.insert(c);
                out << c;
            }
        return out;
    };
    PickedGone gone;
    if (!departments.isEmpty())
        gone.departments = Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), once(departments),
                                               Sql::Holding::LiveRow);
    if (!positions.isEmpty())
        gone.positions = Sql::CodesNotStored(QStringLiteral("岗位信息new"), QStringLiteral("岗位代号"), once(positions),
                                             Sql::Holding::LiveRow);
    return gone;
}

qint64 InsertStep(const QString& kind, const StepValues& v) {
    return Sql::InsertGetId(QStringLiteral("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复)"
                                           " VALUES (?, ?, ?, ?, ?, ?)"),
                            {kind, v.dept, v.post, v.number, Bit(v.single), Bit(v.reply)}, QStringLiteral("ID"));
}
}

QList<Step> LoadSteps(const QString& kind) {
    return Sql::List(
        QStringLiteral("SELECT r.ID, r.部门编号, d.职能部门名称, r.岗位编号, p.岗位名称, r.环节序号, r.需要回复, r.单级流转"
                       " FROM XZ文件默认流转路径设置 r"
                       " LEFT JOIN 职能部门new d ON r.部门编号 = d.职能部门编号"
                       " LEFT JOIN 岗位信息new p ON r.岗位编号 = p.岗位代号"
                       " WHERE r.文件编号 = ? ORDER BY r.环节序号, r.ID"),
        {kind}, [](const Sql::Row& r) {
            return Step{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Int(5), r.Flag(6), r.Flag(7)};
        });
}

std::optional<Switches> LoadSwitches(const QString& kind) {
    return Sql::First(QStringLiteral("SELECT 修改路径, 部门主管审批 FROM XZ文件名称 WHERE 文件编号 = ?"), {kind},
                      [](const Sql::Row& r) { return Switches{r.Flag(0), r.Flag(1)}; });
}

namespace {
// A switch of the kind the screen is keyed for, turned from what the screen showed: the
// kind's code is its key; another's turn of the same switch meanwhile refuses it.
Sql::Update SetSwitch(const QString& kind, const char* column, bool on) {
    return Sql::UpdateAsRead(QStringLiteral("XZ文件名称"), QStringLiteral("文件编号 = ?"), {kind},
                             {{QStringLiteral("文件编号"), Sql::As::Text, kind}},
                             {{QString::fromUtf8(column), Sql::As::Flag, !on, on, Bit(on)}});
}
}

Sql::Update SetChangePath(const QString& kind, bool on) { return SetSwitch(kind, "修改路径", on); }

Sql::Update SetHeadApproves(const QString& kind, bool on) { return SetSwitch(kind, "部门主管审批", on); }

StepAdd AddStep(const QString& kind, const StepValues& v, bool numberProposed) {
    StepAdd out;
    Sql::Transaction tx;
    if (!KindStored(kind)) {
        out.outcome = StepAdd::KindGone;
        return out;
    }
    out.gone = NotLive({v.dept}, {v.post});
    if (!out.gone.IsEmpty()) {
        tx.Commit();
        out.outcome = StepAdd::Unpickable;
        return out;
    }
    if (PositionsOnRoute(kind).contains(v.post)) {
        out.outcome = StepAdd::PositionTaken;
        return out;
    }
    StepValues stored = v;
    // The number the window proposed (the steps it listed + 1) follows the steps stored
    // now, counted the same way.
    if (numberProposed && !v.single)
        stored.number = NextCode::NextNumber(Sql::Scalar(QStringLiteral("SELECT COUNT(*) FROM ") +
                                                             Sql::Locked(QStringLiteral("XZ文件默认流转路径设置")) +
                                                             QStringLiteral(" WHERE 文件编号 = ?"),
                                                         {kind}),
                                             QStringLiteral("环节序号"));
    out.id = InsertStep(kind, stored);
    out.number = stored.number;
    tx.Commit();
    return out;
}

StepUpdate UpdateStep(qint64 id, const QString& kind, const StepValues& read, const StepValues& now) {
    const auto flag = [](const char* column, bool was, bool is) {
        return Sql::Field{QString::fromUtf8(column), Sql::As::Flag, was, is, Bit(is)};
    };
    StepUpdate out;
    Sql::Transaction tx;
    // A department or position picked anew must be live; one the user left as read may
    // have ended since, the step stays under it.
    out.gone = NotLive(now.dept != read.dept ? QStringList{now.dept} : QStringList(),
                       now.post != read.post ? QStringList{now.post} : QStringList());
    if (!out.gone.IsEmpty()) {
        tx.Commit();
        out.outcome = StepUpdate::Unpickable;
        return out;
    }
    switch (Sql::UpdateChanged(QStringLiteral("XZ文件默认流转路径设置"), QStringLiteral("ID = ? AND 文件编号 = ?"), {id, kind},
                               {{QStringLiteral("部门编号"), Sql::As::Text, read.dept, now.dept},
                                {QStringLiteral("岗位编号"), Sql::As::Text, read.post, now.post},
                                {QStringLiteral("环节序号"), Sql::As::Number, read.number, now.number},
                                flag("单级流转", read.single, now.single),
                                flag("需要回复", read.reply, now.reply)})) {
    case Sql::Update::Saved: out.outcome = StepUpdate::Saved; break;
    case Sql::Update::Unchanged: out.outcome = StepUpdate::Unchanged; break;
    case Sql::Update::Gone: out.outcome = StepUpdate::Gone; break;
    case Sql::Update::ChangedMeanwhile: out.outcome = StepUpdate::ChangedMeanwhile; break;
    }
    tx.Commit();
    return out;
}

StepsAdded AddSingleLevelSteps(const QString& kind, const QList<PickedPost>& picked) {
    StepsAdded out;
    out.ids = QList<qint64>(picked.size(), 0);
    if (picked.isEmpty()) return out;
    Sql::Transaction tx;
    if (!KindStored(kind)) {
        tx.Commit();
        out.kindGone = true;
        return out;
    }
    QStringList departments, positions;
    for (const PickedPost& p : picked) {
        departments << p.dept;
        positions << p.post;
    }
    out.gone = NotLive(departments, positions);
    if (!out.gone.IsEmpty()) {
        tx.Commit();
        return out;
    }
    QSet<QString> onRoute = PositionsOnRoute(kind);
    for (int i = 0; i < picked.size(); ++i) {
        const PickedPost& p = picked[i];
        if (onRoute.contains(p.post)) continue;
        onRoute.insert(p.post);
        out.ids[i] = InsertStep(kind, StepValues{p.dept, p.post, 0, true, false});
    }
    tx.Commit();
    return out;
}

StepChange DeleteStep(qint64 id, const QString& kind, const StepValues& read) {
    Sql::Transaction tx;
    const std::optional<int> n = StoredNumber(id, kind);
    if (!n) {
        tx.Commit();
        return StepChange::NotFound;
    }
    // The step as the window read it; its number is its place in the route as stored.
    const Sql::Update deleted = Sql::DeleteAsRead(QStringLiteral("XZ文件默认流转路径设置"), QStringLiteral("ID = ? AND 文件编号 = ?"), {id, kind},
                                                  {{QStringLiteral("部门编号"), Sql::As::Text, read.dept, read.dept},
                                                   {QStringLiteral("岗位编号"), Sql::As::Text, read.post, read.post},
                                                   {QStringLiteral("单级流转"), Sql::As::Flag, read.single, read.single},
                                                   {QStringLiteral("需要回复"), Sql::As::Flag, read.reply, read.reply}});
    if (deleted != Sql::Update::Saved) {
        tx.Commit();
        return deleted == Sql::Update::ChangedMeanwhile ? StepChange::ChangedMeanwhile : StepChange::NotFound;
    }
    if (*n > 0)
        Sql::Execute(QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 环节序号 - 1 WHERE 文件编号 = ? AND 环节序号 > ?"),
                     {kind, *n});
    tx.Commit();
    return StepChange::Done;
}

StepChange MoveStep(qint64 id, qint64 neighbourId, const QString& kind, bool up) {
    Sql::Transaction tx;
    // The kind's steps in their stored order (as the window lists them), held until the
    // save commits. The user moves the step past the neighbour the list shows next to it;
    // when another moved one of them or put a step between them, the move would not be the
    // one asked for. Every step then holds its place as its number, so that the move moves
    // also between two steps of one number.
    const Sql::PlaceMove move = Sql::MoveOnePlace(
        Sql::List(QStringLiteral("SELECT ID, COALESCE(环节序号, 0) FROM ") + Sql::Locked(QStringLiteral("XZ文件默认流转路径设置")) +
                      QStringLiteral(" WHERE 文件编号 = ? ORDER BY 环节序号, ID"),
                  {kind}, [](const Sql::Row& r) { return std::pair<qint64, int>(r.Long(0), r.Int(1)); }),
        id, neighbourId, up);
    if (id == neighbourId || move.outcome == Sql::PlaceMove::Gone) return StepChange::NotFound;
    if (move.outcome == Sql::PlaceMove::NotNext) return StepChange::ChangedMeanwhile;
    Sql::Prepared place(QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = ? WHERE ID = ?"));
    for (const auto& [step, number] : move.renumber) place.Run({number, step});
    tx.Commit();
    return StepChange::Done;
}

int CountSingleLevelSteps(const QString& kind) {
    return Sql::Scalar(QStringLiteral("SELECT COUNT(*) FROM XZ文件默认流转路径设置 WHERE 文件编号 = ? AND 环节序号 = 0"), {kind}).toInt();
}

int CountMultiLevelSteps(const QString& kind) {
    return Sql::Scalar(QStringLiteral("SELECT COUNT(*) FROM XZ文件默认流转路径设置 WHERE 文件编号 = ? AND 环节序号 > 0"), {kind}).toInt();
}

namespace {
// The kind's 流程类型 as stored, held until the conversion commits: Saved when it is still
// the one the window showed (`shown`, compared trimmed), else why the conversion is not
// made.
Sql::Update FlowStillShown(const QString& kind, const QString& shown) {
    return Sql::HeldAsRead(QStringLiteral("XZ文件名称"), QStringLiteral("文件编号 = ?"), {kind},
                           {{QStringLiteral("流程类型"), Sql::As::Trimmed, shown, shown}});
}
}

Sql::Update ToSingleLevel(const QString& kind, const QString& shownFlow) {
    Sql::Transaction tx;
    if (const Sql::Update still = FlowStillShown(kind, shownFlow); still != Sql::Update::Saved) return still;
    Sql::Execute(QStringLiteral("UPDATE XZ文件名称 SET 流程类型 = ? WHERE 文件编号 = ?"), {QStringLiteral("单级"), kind});
    Sql::Execute(QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 0 WHERE 文件编号 = ?"), {kind});
    tx.Commit();
    return Sql::Update::Saved;
}

Sql::Update ToMultiLevel(const QString& kind, const QString& shownFlow) {
    Sql::Transaction tx;
    if (const Sql::Update still = FlowStillShown(kind, shownFlow); still != Sql::Update::Saved) return still;
    Sql::Execute(QStringLiteral("UPDATE XZ文件名称 SET 流程类型 = ? WHERE 文件编号 = ?"), {QStringLiteral("多级"), kind});
    const QList<qint64> ids = Sql::List(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("XZ文件默认流转路径设置")) +
                                            QStringLiteral(" WHERE 文件编号 = ? ORDER BY ID"),
                                        {kind}, [](const Sql::Row& r) { return r.Long(0); });
    Sql::Prepared number(QStringLiteral("UPDATE XZ文件默认流转路径设置 SET 环节序号 = ? WHERE ID = ?"));
    int n = 0;
    for (qint64 id : ids) number.Run({++n, id});
    tx.Commit();
    return Sql::Update::Saved;
}

}
