#include "organisation/PostCategoryData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

namespace PostCategoryData {
namespace {
QString FormatAttributeCode(int serial) { return QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0')); }
bool Flag(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }
int FlagValue(bool on) { return on ? 1 : 0; }
}

// ---- attributes ----

QList<PostAttribute> LoadPostAttributes() {
    return Sql::List(QStringLiteral("SELECT 岗位属性, 岗位属性名称 FROM 岗位属性 ORDER BY 岗位属性"), {},
                     [](const Sql::Row& r) { return PostAttribute{r.Text(0), r.Text(1)}; });
}

QString NextAttributeCode(int& serial) {
    // Within AddPostAttribute's transaction the serial and the codes read stay so until it
    // commits: another console adding an attribute at the same moment waits, then takes
    // the next code.
    const QVariant max = Sql::Scalar(QStringLiteral("SELECT MAX(流水号) AS LSH FROM ") + Sql::Locked(QStringLiteral("岗位属性")));
    serial = max.isNull() ? 1 : max.toInt() + 1;
    QString code = FormatAttributeCode(serial);
    while (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("岗位属性")) + QStringLiteral(" WHERE 岗位属性 = ?"),
                       {code})) {
        ++serial;
        code = FormatAttributeCode(serial);
    }
    return code;
}

QString AddPostAttribute(const QString& name, int* serialOut) {
    Sql::Transaction tx;
    int serial = 0;
    const QString code = NextAttributeCode(serial);
    Sql::Execute(QStringLiteral("INSERT INTO 岗位属性 (岗位属性, 岗位属性名称, 流水号) VALUES (?, ?, ?)"), {code, name, serial});
    tx.Commit();
    if (serialOut) *serialOut = serial;
    return code;
}

Sql::Update RenamePostAttribute(const QString& code, const QString& readName, const QString& name) {
    return Sql::UpdateChanged(QStringLiteral("岗位属性"), QStringLiteral("岗位属性 = ?"), {code},
                              {{QStringLiteral("岗位属性名称"), Sql::As::Text, readName, name}});
}

bool PostAttributeInUse(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM 岗位类别 WHERE 岗位属性 = ?"), {code});
}

Removal DeletePostAttribute(const QString& code, const QString& readName) {
    Sql::Transaction tx;
    // The categories held until the delete commits keep a category from losing its
    // attribute even when one was given it after the caller looked.
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("岗位类别")) + QStringLiteral(" WHERE 岗位属性 = ?"), {code})) {
        tx.Commit();
        return Removal::InUse;
    }
    // The attribute shown, as it was read: a code another gave again (the next number after
    // one deleted) names another attribute.
    const Sql::Update deleted = Sql::DeleteAsRead(QStringLiteral("岗位属性"), QStringLiteral("岗位属性 = ?"), {code},
                                                  {{QStringLiteral("岗位属性名称"), Sql::As::Text, readName, readName}});
    tx.Commit();
    return deleted == Sql::Update::Saved ? Removal::Deleted : Removal::Gone;
}

// ---- categories ----

QList<CategoryLine> LoadPostCategories(const QString& attributeCode, bool withoutAttribute) {
    QList<CategoryLine> out;
    QSqlQuery q = withoutAttribute
        ? Sql::Query(QStringLiteral("SELECT 岗位类别编号, 岗位类别名称 FROM 岗位类别 WHERE 岗位属性 IS NULL ORDER BY 岗位类别编号"))
        : Sql::Query(QStringLiteral("SELECT 岗位类别编号, 岗位类别名称 FROM 岗位类别 WHERE 岗位属性 = ? ORDER BY 岗位类别编号"),
                     {attributeCode});
    while (q.next()) out.append({Sql::Text(q.value(0)), Sql::Text(q.value(1))});
    return out;
}

std::optional<PostCategory> LoadPostCategory(const QString& code) {
    QSqlQuery q = Sql::Query(QStringLiteral("SELECT 岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象, 岗位属性"
                                            " FROM 岗位类别 WHERE 岗位类别编号 = ?"),
                             {code});
    if (!q.next()) return std::nullopt;
    PostCategory c;
    c.code = Sql::Text(q.value(0));
    c.name = Sql::Text(q.value(1));
    c.memo = Sql::Text(q.value(2));
    c.approvalHire = Flag(q.value(3));
    c.approvalChange = Flag(q.value(4));
    c.notReader = Flag(q.value(5));
    c.attribute = Sql::Text(q.value(6));
    return c;
}

namespace {
// Read in a save's transaction, what these find stays so until it commits: another
// console adding or renaming a category, or deleting an attribute, at the same moment
// waits, and then finds what this one wrote.
bool PostCategoryExists(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("岗位类别")) + QStringLiteral(" WHERE 岗位类别编号 = ?"),
                       {code});
}

bool PostCategoryNameTaken(const QString& name, const QString& exceptCode) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("岗位类别")) +
                           QStringLiteral(" WHERE 岗位类别名称 = ? AND 岗位类别编号 <> ?"),
                       {name, exceptCode});
}

bool PostAttributeStored(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("岗位属性")) + QStringLiteral(" WHERE 岗位属性 = ?"),
                       {code});
}
}

AddResult AddPostCategory(const PostCategory& c) {
    Sql::Transaction tx;
    // The attribute first, then the categories: a console deleting the attribute holds
    // them in the same order.
    if (!c.attribute.isEmpty() && !PostAttributeStored(c.attribute)) return AddResult::AttributeGone;
    if (PostCategoryExists(c.code)) return AddResult::CodeTaken;
    if (PostCategoryNameTaken(c.name, c.code)) return AddResult::NameTaken;
    Sql::Execute(QStringLiteral("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称, 备注, 部门主管审批L, 部门主管审批X, 非阅处对象,"
                                " 岗位属性, CzyDH, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {c.code, c.name, Sql::TextOrNull(c.memo), FlagValue(c.approvalHire), FlagValue(c.approvalChange),
                  FlagValue(c.notReader), Sql::TextOrNull(c.attribute), CurrentUserNo, Sql::AuditNow()});
    tx.Commit();
    return AddResult::Added;
}

namespace {
// The columns of a category a save may change: as the window read them and as it holds them now.
QList<Sql::Field> CategoryFields(const PostCategory& read, const PostCategory& now) {
    using Sql::As;
    return {
        {QStringLiteral("岗位类别名称"), As::Text, read.name, now.name},
        {QStringLiteral("备注"), As::Lines, read.memo, now.memo,
         now.memo.isEmpty() ? Sql::NullText() : QVariant(Sql::WithCrLf(now.memo))},
        {QStringLiteral("部门主管审批L"), As::Flag, read.approvalHire, now.approvalHire, FlagValue(now.approvalHire)},
        {QStringLiteral("部门主管审批X"), As::Flag, read.approvalChange, now.approvalChange, FlagValue(now.approvalChange)},
        {QStringLiteral("非阅处对象"), As::Flag, read.notReader, now.notReader, FlagValue(now.notReader)},
    };
}
}

UpdateResult UpdatePostCategory(const PostCategory& read, const PostCategory& now) {
    const QList<Sql::Field> fields = CategoryFields(read, now);
    Sql::Transaction tx;
    // A name the user changed is checked against the categories stored now.
    if (!Sql::Same(Sql::As::Text, read.name, now.name) && PostCategoryNameTaken(now.name, read.code))
        return UpdateResult::NameTaken;
    UpdateResult result = UpdateResult::Gone;
    switch (Sql::UpdateChanged(QStringLiteral("岗位类别"), QStringLiteral("岗位类别编号 = ?"), {read.code}, fields,
                               {{QStringLiteral("CzyDH"), CurrentUserNo}, {QStringLiteral("Updatedate"), Sql::AuditNow()}})) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: result = UpdateResult::Saved; break;
    case Sql::Update::ChangedMeanwhile: result = UpdateResult::ChangedMeanwhile; break;
    case Sql::Update::Gone: result = UpdateResult::Gone; break;
    }
    tx.Commit();
    return result;
}

AttributeSet SetPostCategoryAttribute(const QString& code, const QString& readAttribute, const QString& attributeCode) {
    Sql::Transaction tx;
    if (!PostAttributeStored(attributeCode)) return AttributeSet::AttributeGone;
    // Over the attribute the window showed: one another gave the category meanwhile is
    // not replaced unseen.
    switch (Sql::UpdateChanged(QStringLiteral("岗位类别"), QStringLiteral("岗位类别编号 = ?"), {code},
                               {{QStringLiteral("岗位属性"), Sql::As::Text, readAttribute, attributeCode}})) {
    case Sql::Update::Gone: return AttributeSet::CategoryGone;
    case Sql::Update::ChangedMeanwhile: return AttributeSet::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    tx.Commit();
    return AttributeSet::Set;
}

bool PostCategoryInUse(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM 岗位信息new WHERE 岗位类别代号 = ?"), {code});
}

Removal DeletePostCategory(const PostCategory& read) {
    Sql::Transaction tx;
    // The positions held until the delete commits: none is given the category meanwhile.
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("岗位信息new")) + QStringLiteral(" WHERE 岗位类别代号 = ?"),
                    {read.code})) {
        tx.Commit();
        return Removal::InUse;
    }
    // The category shown, as it was read: one another deleted and stored anew under its
    // code, or changed, meanwhile stays.
    const Sql::Update deleted = Sql::DeleteAsRead(QStringLiteral("岗位类别"), QStringLiteral("岗位类别编号 = ?"), {read.code},
                                                  CategoryFields(read, read));
    tx.Commit();
    return deleted == Sql::Update::Saved ? Removal::Deleted : Removal::Gone;
}

}
