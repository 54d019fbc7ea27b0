#include "approval/ExpensePathData.h"

#include "common/NextCode.h"
#include "common/Session.h"
#include "db/OrderOverStored.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDate>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace ExpensePathData {
TypedAmount ParseAmount(const QString& typed) {
    // A sign, digits and at most one point, with a digit somewhere: what the database
    // takes as a number. Any number of decimals; the third one rounds, half away from zero.
    static const QRegularExpression amount(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = amount.match(typed.trimmed());
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) return {AmountCheck::NotNumber, 0};
    // Leading zeros hold no place; the column keeps sixteen digits before the point.
    qsizetype first = 0;
    while (first < whole.size() && whole.at(first) == QLatin1Char('0')) ++first;
    if (whole.size() - first > kAmountWholeDigits) return {AmountCheck::TooLarge, 0};
    qint64 cents = whole.mid(first).toLongLong() * 100 + (fraction + QStringLiteral("00")).left(2).toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5')) ++cents;
    if (cents > kAmountMaxCents) return {AmountCheck::TooLarge, 0};
    return {AmountCheck::Valid, m.captured(1) == QLatin1String("-") ? -cents : cents};
}

QString AmountText(qint64 cents) {
    const qint64 whole = (cents < 0 ? -cents : cents);
    char text[32];
    char* end = text;
    if (cents < 0) *end++ = '-';
    end = std::to_chars(end, text + sizeof text - 3, whole / 100).ptr;
    *end++ = '.';
    *end++ = char('0' + whole % 100 / 10);
    *end++ = char('0' + whole % 10);
    return QString::fromLatin1(text, end - text);
}

std::optional<qint64> StoredCents(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return 0;
    // Cents of a real number, when they fit (9.2e18 is just below 2^63).
    auto fromReal = [](double amount) -> std::optional<qint64> {
        const double cents = amount * 100.0;
        if (!std::isfinite(cents) || std::fabs(cents) >= 9.2e18) return std::nullopt;
        return qRound64(cents);
    };
    qint64 cents = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromReal(value.toDouble());
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        [[fallthrough]];
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        if (__builtin_mul_overflow(value.toLongLong(), qint64(100), &cents)) return std::nullopt;
        return cents;
    default:
        break;
    }
    // A decimal text as some drivers hand DECIMAL columns over ("1234.50", "-5.0000").
    QString text = value.toString().trimmed();
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+'))) text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    bool ok = false;
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!whole.isEmpty() && !ok) return fromReal(value.toDouble());
    qint64 part = (fraction + QStringLiteral("00")).left(2).toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5')) ++part;
    if (__builtin_mul_overflow(units, qint64(100), &cents) || __builtin_add_overflow(cents, part, &cents))
        return std::nullopt;
    return negative ? -cents : cents;
}

namespace {
// A step's remark is written as the empty text (not null): other programs read it as text.
const QString kEmptyRemark = QStringLiteral("");

// A stored amount of a path; one too large to handle is refused rather than shown wrong.
qint64 PathAmount(const QVariant& value) {
    if (const std::optional<qint64> cents = StoredCents(value)) return *cents;
    throw DbError(QStringLiteral("-1"), QStringLiteral("报销审批路径的金额“%1”太大，超出了能处理的范围").arg(value.toString()));
}

// Amounts are bound as decimal texts, so no binary fraction comes between the typed
// and the stored value.
QVariant AmountValue(qint64 cents) { return AmountText(cents); }

const char* const kPathColumns =
    "SELECT h.ID, h.审批路径代号, h.审批路径名称, h.报销部门类别代号, c.部门类别名称, h.报销类别, h.金额下限, h.金额上限,"
    " h.本部门主管审批, h.层次, h.备注, h.终止日期"
    " FROM 报销审批路径设置 h INNER JOIN 职能部门类别 c ON h.报销部门类别代号 = c.部门类别代号";

Path PathOf(const Sql::Row& r) {
    Path p;
    p.id = r.Long(0);
    p.code = r.Text(1);
    p.name = r.Text(2);
    p.deptCategory = r.Text(3);
    p.deptCategoryName = r.Text(4);
    p.claimCategory = r.Text(5);
    p.lower = PathAmount(r.Value(6));
    p.upper = PathAmount(r.Value(7));
    p.headApproves = r.Flag(8);
    p.level = r.Text(9);
    p.remark = r.Text(10);
    p.ended = r.Date(11);
    return p;
}

QVariantList PathValues(const PathFields& f) {
    return {f.name,
            f.deptCategory,
            f.claimCategory,
            AmountValue(f.lower),
            AmountValue(f.upper),
            Sql::DateValue(QDate::currentDate()),
            f.headApproves ? 1 : 0,
            Sql::TextOrNull(f.level),
            f.remark,
            CurrentUserNo,
            Sql::AuditNow()};
}
}

QList<DeptCategory> LoadDeptCategories() {
    return Sql::List("SELECT 部门类别代号, 部门类别名称 FROM 职能部门类别 ORDER BY 部门类别代号", {},
                     [](const Sql::Row& r) { return DeptCategory{r.Text(0), r.Text(1)}; });
}

QList<ClaimCategory> LoadClaimCategories() {
    return Sql::List("SELECT ID, 类别 FROM 科目类别 ORDER BY ID", {},
                     [](const Sql::Row& r) { return ClaimCategory{r.Long(0), r.Text(1)}; });
}

QList<Path> LoadPaths() {
    return Sql::List(QString::fromUtf8(kPathColumns) +
                         QStringLiteral(" WHERE h.终止日期 IS NULL ORDER BY h.报销部门类别代号, h.ID"),
                     {}, PathOf);
}

std::optional<Path> LoadPath(qint64 id) {
    return Sql::First(QString::fromUtf8(kPathColumns) + QStringLiteral(" WHERE h.ID = ?"), {id}, PathOf);
}

namespace {
// The department category is stored, and stays so until the save commits. The category
// list offers ended categories too (a path keeps applying to the claims of one), so an
// ended one is taken; one deleted is not.
bool CategoryStored(const QString& category) {
    return Sql::CodesNotStored(QStringLiteral("职能部门类别"), QStringLiteral("部门类别代号"), {category}, Sql::Holding::AnyRow)
        .isEmpty();
}
}

PathSave InsertPath(const PathFields& fields) {
    PathSave out;
    Sql::Transaction tx;
    if (!CategoryStored(fields.deptCategory)) {
        out.result = SaveResult::CategoryGone;
        return out;
    }
    if (Sql::Exists("SELECT ID FROM " + Sql::Locked("报销审批路径设置") + " WHERE 审批路径代号 = ? AND 终止日期 IS NULL",
                    {fields.code})) {
        out.result = SaveResult::CodeTaken;
        return out;
    }
    out.id = Sql::InsertGetId(
        "INSERT INTO 报销审批路径设置 (审批路径代号, 审批路径名称, 报销部门类别代号, 报销类别, 金额下限, 金额上限, 起始日期,"
        " 本部门主管审批, 层次, 备注, CzyDH, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        QVariantList{fields.code} + PathValues(fields), "ID");
    tx.Commit();
    return out;
}

PathUpdate UpdatePath(const Path& read, const PathFields& now) {
    using Sql::As;
    const auto amount = [](const char* column, qint64 was, qint64 is) {
        return Sql::Field{QString::fromUtf8(column), As::Number, AmountText(was), AmountText(is), AmountValue(is)};
    };
    Sql::Transaction tx;
    // A category the path keeps is not written, and not looked at.
    if (now.deptCategory != read.deptCategory && !CategoryStored(now.deptCategory)) return PathUpdate::CategoryGone;
    const Sql::Update updated = Sql::UpdateChanged(
        QStringLiteral("报销审批路径设置"), QStringLiteral("ID = ?"), {read.id},
        {
            {QStringLiteral("审批路径名称"), As::Text, read.name, now.name},
            {QStringLiteral("报销部门类别代号"), As::Text, read.deptCategory, now.deptCategory},
            {QStringLiteral("报销类别"), As::Text, read.claimCategory, now.claimCategory},
            amount("金额下限", read.lower, now.lower),
            amount("金额上限", read.upper, now.upper),
            {QStringLiteral("本部门主管审批"), As::Flag, read.headApproves, now.headApproves, now.headApproves ? 1 : 0},
            {QStringLiteral("层次"), As::Text, read.level, now.level, Sql::TextOrNull(now.level)},
            {QStringLiteral("备注"), As::Lines, read.remark, now.remark},
        },
        {{QStringLiteral("起始日期"), Sql::DateValue(QDate::currentDate())},
         {QStringLiteral("CzyDH"), CurrentUserNo},
         {QStringLiteral("Updatedate"), Sql::AuditNow()}});
    tx.Commit();
    switch (updated) {
    case Sql::Update::Saved: return PathUpdate::Saved;
    case Sql::Update::Unchanged: return PathUpdate::Unchanged;
    case Sql::Update::ChangedMeanwhile: return PathUpdate::ChangedMeanwhile;
    case Sql::Update::Gone: break;
    }
    return PathUpdate::Gone;
}

bool HasLiveSteps(qint64 pathId) {
    return Sql::Exists("SELECT ID FROM " + Sql::Locked("报销审批路径") + " WHERE 报销审批ID = ? AND 终止日期 IS NULL", {pathId});
}

namespace {
// The path is stored and live, and stays so until the save commits: another console's
// delete of it waits, and a step added under it is never left without its path.
bool LivePathStored(qint64 pathId) {
    return Sql::Exists("SELECT ID FROM " + Sql::Locked("报销审批路径设置") + " WHERE ID = ? AND 终止日期 IS NULL", {pathId});
}
}

DeleteResult DeletePath(const Path& read) {
    using Sql::As;
    Sql::Transaction tx;
    // The path first, then its steps: a console adding a step holds them in that order too.
    if (!Sql::Exists("SELECT ID FROM " + Sql::Locked("报销审批路径设置") + " WHERE ID = ?", {read.id})) return DeleteResult::NotFound;
    if (HasLiveSteps(read.id)) return DeleteResult::HasSteps;
    const auto amount = [](const char* column, qint64 cents) {
        return Sql::Field{QString::fromUtf8(column), As::Number, AmountText(cents), AmountText(cents)};
    };
    const QVariant ended = read.ended.isValid() ? QVariant(read.ended) : QVariant();
    // Deleted only while it is the path the window shows, every column it read as read.
    switch (Sql::DeleteAsRead(QStringLiteral("报销审批路径设置"), QStringLiteral("ID = ?"), {read.id},
                              {{QStringLiteral("审批路径代号"), As::Text, read.code, read.code},
                               {QStringLiteral("审批路径名称"), As::Text, read.name, read.name},
                               {QStringLiteral("报销部门类别代号"), As::Text, read.deptCategory, read.deptCategory},
                               {QStringLiteral("报销类别"), As::Text, read.claimCategory, read.claimCategory},
                               amount("金额下限", read.lower),
                               amount("金额上限", read.upper),
                               {QStringLiteral("本部门主管审批"), As::Flag, read.headApproves, read.headApproves},
                               {QStringLiteral("层次"), As::Text, read.level, read.level},
                               {QStringLiteral("备注"), As::Lines, read.remark, read.remark},
                               {QStringLiteral("终止日期"), As::Date, ended, ended}})) {
    case Sql::Update::Gone: return DeleteResult::NotFound;
    case Sql::Update::ChangedMeanwhile: tx.Commit(); return DeleteResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    tx.Commit();
    return DeleteResult::Deleted;
}

QList<Step> LoadSteps(qint64 pathId) {
    return Sql::List(
        "SELECT s.ID, s.审批环节序号, s.层次, s.部门代号, d.职能部门名称, s.岗位代号, p.岗位名称, e.姓名"
        " FROM 报销审批路径 s"
        " LEFT JOIN 职能部门new d ON s.部门代号 = d.职能部门编号"
        " LEFT JOIN 岗位信息new p ON s.岗位代号 = p.岗位代号"
        " LEFT JOIN 员工档案 e ON p.工号 = e.工号"
        " WHERE s.报销审批ID = ? AND s.终止日期 IS NULL ORDER BY s.审批环节序号, s.ID",
        {pathId}, [](const Sql::Row& r) {
            return Step{r.Long(0), r.Int(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6), r.Text(7)};
        });
}

int NextStepNumber(qint64 pathId) {
    return NextCode::NextNumber(
        Sql::Scalar("SELECT MAX(审批环节序号) FROM " + Sql::Locked("报销审批路径") + " WHERE 报销审批ID = ? AND 终止日期 IS NULL",
                    {pathId}),
        QStringLiteral("审批环节序号"));
}

QList<Post> LoadPosts(const QString& department) {
    return Sql::List(
        "SELECT p.岗位代号, p.岗位名称, e.姓名 FROM 岗位信息new p INNER JOIN 员工档案 e ON p.工号 = e.工号"
        " WHERE p.职能部门代号 = ? AND p.终止日期 IS NULL ORDER BY p.岗位代号",
        {department}, [](const Sql::Row& r) { return Post{r.Text(0), r.Text(1), r.Text(2)}; });
}

namespace {
// The department and the position of a step are stored and not ended, and stay so until
// the save commits: one another ended or deleted since the pick is not written.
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
}

StepSave AddStep(qint64 pathId, const StepFields& fields) {
    StepSave out;
    Sql::Transaction tx;
    if (!LivePathStored(pathId)) {
        out.result = StepResult::PathGone;
        return out;
    }
    if (const std::optional<StepResult> gone = PickGone(fields.department, fields.position)) {
        out.result = *gone;
        return out;
    }
    // The next number comes from the steps stored now, not from those the window listed.
    out.number = fields.number > 0 ? fields.number : NextStepNumber(pathId);
    out.id = Sql::InsertGetId(
        "INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 层次, 部门代号, 岗位代号, 起始日期, 备注, CzyDH, Updatedate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {pathId, out.number, Sql::TextOrNull(fields.level), fields.department, fields.position,
         Sql::DateValue(QDate::currentDate()), kEmptyRemark, CurrentUserNo, Sql::AuditNow()},
        "ID");
    tx.Commit();
    return out;
}

StepResult UpdateStep(const Step& read, const StepFields& now) {
    using Sql::As;
    Sql::Transaction tx;
    // A department or position picked anew is stored and not ended; one the step keeps is
    // not written, and not looked at.
    if (const std::optional<StepResult> gone = PickGone(now.department != read.department ? now.department : QString(),
                                                        now.position != read.position ? now.position : QString()))
        return *gone;
    const Sql::Update updated = Sql::UpdateChanged(QStringLiteral("报销审批路径"), QStringLiteral("ID = ? AND 终止日期 IS NULL"), {read.id},
                              {
                                  {QStringLiteral("审批环节序号"), As::Number, read.number, now.number},
                                  {QStringLiteral("层次"), As::Text, read.level, now.level, Sql::TextOrNull(now.level)},
                                  {QStringLiteral("部门代号"), As::Text, read.department, now.department},
                                  {QStringLiteral("岗位代号"), As::Text, read.position, now.position},
                              },
                              {{QStringLiteral("起始日期"), Sql::DateValue(QDate::currentDate())},
                               {QStringLiteral("备注"), kEmptyRemark},
                               {QStringLiteral("CzyDH"), CurrentUserNo},
                               {QStringLiteral("Updatedate"), Sql::AuditNow()}});
    tx.Commit();
    switch (updated) {
    case Sql::Update::ChangedMeanwhile: return StepResult::ChangedMeanwhile;
    case Sql::Update::Gone: return StepResult::NotFound;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    return StepResult::Saved;
}

namespace {
struct Stored {
    qint64 path = 0;
    int number = 0;
};
std::optional<Stored> StoredStep(qint64 id) {
    return Sql::First("SELECT 报销审批ID, 审批环节序号 FROM " + Sql::Locked("报销审批路径") + " WHERE ID = ? AND 终止日期 IS NULL",
                      {id}, [](const Sql::Row& r) { return Stored{r.Long(0), r.Int(1)}; });
}
}

StepResult DeleteStep(qint64 pathId, const Step& read) {
    using Sql::As;
    Sql::Transaction tx;
    // Deleted only while it is the live step of the path the window shows, as read.
    switch (Sql::DeleteAsRead(QStringLiteral("报销审批路径"), QStringLiteral("ID = ?"), {read.id},
                              {{QStringLiteral("报销审批ID"), As::Number, pathId, pathId},
                               {QStringLiteral("审批环节序号"), As::Number, read.number, read.number},
                               {QStringLiteral("层次"), As::Text, read.level, read.level},
                               {QStringLiteral("部门代号"), As::Text, read.department, read.department},
                               {QStringLiteral("岗位代号"), As::Text, read.position, read.position},
                               {QStringLiteral("终止日期"), As::Date, QVariant(), QVariant()}})) {
    case Sql::Update::Gone: return StepResult::NotFound;
    case Sql::Update::ChangedMeanwhile: tx.Commit(); return StepResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    Sql::Execute("UPDATE 报销审批路径 SET 审批环节序号 = 审批环节序号 - 1 WHERE 报销审批ID = ? AND 审批环节序号 > ?",
                 {pathId, read.number});
    tx.Commit();
    return StepResult::Saved;
}

StepResult SwapSteps(qint64 id, qint64 otherId, bool up) {
    if (id == otherId) return StepResult::NotFound;
    Sql::Transaction tx;
    const auto a = StoredStep(id);
    if (!a) return StepResult::NotFound;
    // The path's live steps in their stored order, held until the save commits. The user
    // moves the step past the one the list shows next to it; when another moved one of them
    // or put a step between them, the move would not be the one asked for. Every step then
    // holds its place as its number, so that the move moves also between steps another
    // (or a typed number) left with one number.
    const Sql::PlaceMove move = Sql::MoveOnePlace(
        Sql::List("SELECT ID, 审批环节序号 FROM " + Sql::Locked("报销审批路径") +
                      " WHERE 报销审批ID = ? AND 终止日期 IS NULL ORDER BY 审批环节序号, ID",
                  {a->path}, [](const Sql::Row& r) { return std::pair<qint64, int>(r.Long(0), r.Int(1)); }),
        id, otherId, up);
    if (move.outcome == Sql::PlaceMove::Gone) return StepResult::NotFound;
    if (move.outcome == Sql::PlaceMove::NotNext) return StepResult::ChangedMeanwhile;
    Sql::Prepared renumber("UPDATE 报销审批路径 SET 审批环节序号 = ? WHERE ID = ?");
    for (const auto& [step, number] : move.renumber) renumber.Run({number, step});
    tx.Commit();
    return StepResult::Saved;
}
}
