/*
 * Answers the sign-in's database questions and hands out the launcher's command line.
 * PasswordMatches and CurrentPositions run bound queries, and CurrentPosition filters
 * CurrentPositions by post code, so both read the same ten values. HandOver keeps state at file
 * level: TakePending gives out the command line once, and SetPending replaces it and allows one
 * more take.
 */
#include "shell/LoginData.h"

#include "organisation/OrganisationData.h"
#include "common/Session.h"
#include "db/Sql.h"

#include <QCoreApplication>

QString PostChoice::Line() const {
    return deptName + QLatin1Char(' ') + postName + QLatin1Char('(') +
           (mainPost ? QStringLiteral("主要") : QStringLiteral("兼职")) + QLatin1Char(')');
}

namespace LoginData {
namespace {
const QString& kPositionsFrom = OrganisationData::kCurrentPositionsFrom;
}

bool PasswordMatches(const QString& employeeNo, const QString& password) {
    // The master user's marker is never an employee: such a number would skip the
    // menu permissions.
    if (employeeNo.trimmed() == kMasterUserNo) return false;
    return Sql::Exists(QStringLiteral("SELECT 工号 FROM 员工档案 WHERE 工号 = ? AND 帐号密码 = ?"),
                       {employeeNo, password});
}

QList<PostChoice> CurrentPositions(const QString& employeeNo) {
    QSqlQuery q = Sql::Query(
        QStringLiteral("SELECT 员工档案.姓名, 职能部门类别.部门类别代号, 职能部门类别.部门类别名称,"
                       " 岗位类别.岗位类别编号, 岗位类别.岗位类别名称, 职能部门new.职能部门编号,"
                       " 职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称,"
                       " 岗位员工new.主要岗位") + kPositionsFrom,
        {employeeNo});
    QList<PostChoice> out;
    while (q.next()) {
        PostChoice c;
        c.userNo = employeeNo;
        c.userName = Sql::Text(q.value(0));
        c.deptClassCode = Sql::Text(q.value(1));
        c.deptClassName = Sql::Text(q.value(2));
        c.postClassNo = Sql::Text(q.value(3));
        c.postClassName = Sql::Text(q.value(4));
        c.deptNo = Sql::Text(q.value(5));
        c.deptName = Sql::Text(q.value(6));
        c.postCode = Sql::Text(q.value(7));
        c.postName = Sql::Text(q.value(8));
        // A null 主要岗位 reads as part-time, shown as 兼职 by Line.
        c.mainPost = !q.value(9).isNull() && q.value(9).toBool();
        out.append(c);
    }
    return out;
}

std::optional<PostChoice> CurrentPosition(const QString& employeeNo, const QString& postCode) {
    // Checked here because CurrentPositions itself does not refuse the master marker.
    if (employeeNo.trimmed() == kMasterUserNo) return std::nullopt;
    for (const PostChoice& c : CurrentPositions(employeeNo))
        if (c.postCode == postCode) return c;
    return std::nullopt;
}
}

namespace HandOver {
namespace {
bool g_taken = false;
QString g_pending;
bool g_overridden = false;
}

bool Parse(const QString& commandLine, Parsed* out) {
    // Only the first two parts are used; any text after a second 【】 is dropped.
    const QStringList parts = commandLine.split(QStringLiteral("【】"));
    if (parts.size() < 2) return false;
    const QStringList values = parts[0].split(QStringLiteral("{}"));
    // More than ten values are allowed, and mid keeps only the first ten.
    if (values.size() < 10) return false;
    // out may be null, so Parse can also just test a line.
    if (out) {
        out->values = values.mid(0, 10);
        out->connection = parts[1];
    }
    return true;
}

QString TakePending() {
    // Second and later calls give an empty text, so a sign-in after log-off does not reuse the
    // launcher's values.
    if (g_taken) return QString();
    g_taken = true;
    // Text set by SetPending takes the place of the real arguments.
    if (g_overridden) return g_pending;
    QStringList args = QCoreApplication::arguments();
    // Drops the program path and keeps only the arguments.
    if (!args.isEmpty()) args.removeFirst();
    return args.join(QLatin1Char(' '));
}

void SetPending(const QString& commandLine) {
    g_pending = commandLine;
    g_overridden = true;
    // Allows one more take, so the next TakePending returns this text.
    g_taken = false;
}
}
