/*
 * Reads and writes budget system rows and answers the screen's lookups by table and column name.
 * Each save opens a Sql::Transaction, checks the system's row and its code, name and category
 * under lock, then writes only the changed fields through Sql::UpdateChanged, UpdateAsRead or
 * HeldAsRead. A failed check returns before Commit. The lookups pass every table and column name
 * through LookupAllowed before it is put into SQL text, because those names come from the caller
 * and cannot be bound as parameters.
 */
#include "budget/BudgetSystemData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"
#include "db/StoredDate.h"

namespace BudgetSystemData {

// Built once on first call; the saves in this and the other Budget*Data files take their tables in
// this order.
const QStringList& LockOrder() {
    static const QStringList order = {QStringLiteral("预算体系索引"),     QStringLiteral("财务科目"),
                                      QStringLiteral("预算体系明细表"),   QStringLiteral("公式表"),
                                      QStringLiteral("预算审核路径设置"), QStringLiteral("预算调整审批路径设置"),
                                      QStringLiteral("预算调整审批路径"), QStringLiteral("职能部门new"),
                                      QStringLiteral("岗位信息new")};
    return order;
}

// Exists is false when no row with this key is left, so a caller can stop before writing under a
// deleted system.
bool HoldSystem(qint64 id) {
    return Sql::Exists(Sql::SelectText(QStringLiteral("ID"), Sql::Locked(QStringLiteral("预算体系索引")), QStringLiteral("ID = ?")), {id});
}

Sql::Field StartDateField(const QString& read, const QString& now) {
    // A blank text counts as a date here, so clearing the field still compares as a date.
    const auto dateOrBlank = [](const QString& t) { return t.trimmed().isEmpty() || Sql::StoredDate(t.trimmed()).isValid(); };
    // One side that is neither blank nor a stored date makes both sides compare as trimmed text,
    // e.g. read "" and now "abc" gives As::Trimmed. The value written is `now` untrimmed.
    const Sql::As as = dateOrBlank(read) && dateOrBlank(now) ? Sql::As::Date : Sql::As::Trimmed;
    return {QStringLiteral("起始日期"), as, read.trimmed(), now.trimmed(), now};
}

namespace {
// The lookup columns of each table the screen reads by name.
struct LookupTable {
    const char* table;
    QStringList columns;
};
const QList<LookupTable>& LookupTables() {
    static const QList<LookupTable> tables = {
        {"职能部门类别", {"部门类别代号", "部门类别名称"}},
        {"财务科目", {"科目代号", "科目名称"}},
        {"数据提供", {"提供数据编号", "提供数据名称"}},
        {"预算体系索引", {"体系编号", "体系名称"}},
        {"预算体系明细表", {"明细科目代号", "科目名称"}},
        {"预算调整科目类别", {"科目类别"}},
    };
    return tables;
}

// Linear search over the listed tables; nullptr for a table not listed, which LookupAllowed turns
// into false.
const LookupTable* TableOf(const QString& table) {
    for (const LookupTable& t : LookupTables())
        if (table == QString::fromUtf8(t.table)) return &t;
    return nullptr;
}

// Throws with code "-1" before any query is built.
void RequireLookup(const QString& table, const QString& column) {
    if (!LookupAllowed(table, column))
        throw DbError(QStringLiteral("-1"), QStringLiteral("不能查询 %1.%2").arg(table, column));
}

// The order must match the column list of the INSERT in InsertSystem. The start date is passed as
// is rather than through TextOrNull, so an empty start is stored as an empty text.
QVariantList Values(const SystemInput& in) {
    return {Sql::TextOrNull(in.code),     Sql::TextOrNull(in.name),       Sql::TextOrNull(in.planWord),
            Sql::TextOrNull(in.categoryCode), Sql::TextOrNull(in.budgetType), Sql::TextOrNull(in.control),
            Sql::TextOrNull(in.note),     in.start,                       Sql::AuditNow(),
            CurrentUserNo};
}
}

QString SystemSelect() {
    return QStringLiteral(
        "SELECT A.ID, A.体系编号, A.体系名称, A.预算计划字, A.部门类别代号, B.部门类别名称, A.预算类型, A.预算控制,"
        " A.起始日期, A.终止日期, A.备注, A.平行审批, A.利润计算公式, A.利润计算对应科目"
        " FROM 预算体系索引 A LEFT JOIN 职能部门类别 B ON A.部门类别代号 = B.部门类别代号");
}

// Indexes follow SystemSelect's select list: 9 (终止日期) is read as a date, 11 (平行审批) as a flag.
BudgetSystem ReadSystem(const Sql::Row& r) {
    return {r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6), r.Text(7),
            r.Text(8), r.Date(9), r.Text(10), r.Flag(11), r.Text(12), r.Text(13)};
}

QList<BudgetSystem> LoadSystems(qint64 id) {
    // With a key the WHERE picks at most one row, so no ORDER BY is needed.
    if (id > 0) return Sql::List(SystemSelect() + QStringLiteral(" WHERE A.ID = ?"), {id}, ReadSystem);
    return Sql::List(SystemSelect() + QStringLiteral(" ORDER BY A.ID"), {}, ReadSystem);
}

QList<BudgetSystem> LoadSystemList(bool showAll) {
    return Sql::List(SystemSelect() + (showAll ? QString() : QStringLiteral(" WHERE A.终止日期 IS NULL")) +
                         QStringLiteral(" ORDER BY A.ID"),
                     {}, ReadSystem);
}

bool CodeTaken(const QString& code, qint64 exceptId) {
    // The table is read through Sql::Locked so that the answer holds until the caller's
    // transaction ends.
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("预算体系索引")) +
                           QStringLiteral(" WHERE 体系编号 = ? AND ID <> ?"),
                       {code, exceptId});
}

bool NameTaken(const QString& name, qint64 exceptId) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("预算体系索引")) +
                           QStringLiteral(" WHERE 体系名称 = ? AND ID <> ?"),
                       {name, exceptId});
}

namespace {
// The department category given is stored, held until the save commits. The category box
// lists every category, ended ones too, so a category stored, ended or not, is taken; no
// category given names none.
bool CategoryGone(const QString& code) {
    // A code that trims to nothing names no category and is never gone.
    return !code.trimmed().isEmpty() &&
           !Sql::CodesNotStored(QStringLiteral("职能部门类别"), QStringLiteral("部门类别代号"), {code}, Sql::Holding::AnyRow).isEmpty();
}
}

// The checks run in the order code, name, category, and the first one that fails decides the
// result. InsertGetId returns the new key read from column ID.
Inserted InsertSystem(const SystemInput& in) {
    Sql::Transaction tx;
    if (CodeTaken(in.code, 0)) return {SaveResult::CodeTaken, 0};
    if (NameTaken(in.name, 0)) return {SaveResult::NameTaken, 0};
    if (CategoryGone(in.categoryCode)) return {SaveResult::CategoryGone, 0};
    const qint64 id = Sql::InsertGetId(QStringLiteral("INSERT INTO 预算体系索引 (体系编号, 体系名称, 预算计划字, 部门类别代号, 预算类型,"
                                           " 预算控制, 备注, 起始日期, updatedate, CzyDH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            Values(in), QStringLiteral("ID"));
    tx.Commit();
    return {SaveResult::Saved, id};
}

SystemInput AsRead(const BudgetSystem& s) {
    // Braced in SystemInput's member order, which differs from BudgetSystem's: planWord comes
    // last.
    return {s.code, s.name, s.categoryCode, s.budgetType, s.control, s.start, s.note, s.planWord};
}

SaveResult UpdateSystem(qint64 id, const SystemInput& read, const SystemInput& now) {
    Sql::Transaction tx;
    // The system is stored, held until the save commits; the list shows ended systems too
    // (显示所有体系), and one of them is edited as any other.
    if (!Sql::CodesNotStored(QStringLiteral("预算体系索引"), QStringLiteral("ID"), {QString::number(id)}, Sql::Holding::AnyRow).isEmpty())
        return SaveResult::NotFound;
    // The stored code is read under lock so that the routes update below finds the routes under
    // the code the row still carries. It is nullopt when the row vanished between the two reads.
    const std::optional<QString> oldCode =
        Sql::First(QStringLiteral("SELECT 体系编号 FROM ") + Sql::Locked(QStringLiteral("预算体系索引")) + QStringLiteral(" WHERE ID = ?"),
                   {id}, [](const Sql::Row& r) { return r.Text(0); });
    if (!oldCode) return SaveResult::NotFound;
    // A code or name the user changed is checked against what is stored now.
    if (read.code.trimmed() != now.code.trimmed() && CodeTaken(now.code, id)) return SaveResult::CodeTaken;
    if (read.name.trimmed() != now.name.trimmed() && NameTaken(now.name, id)) return SaveResult::NameTaken;
    // A category the user chose anew is stored; the one the system keeps is not looked at.
    if (!Sql::Same(Sql::As::Text, read.categoryCode, now.categoryCode) && CategoryGone(now.categoryCode))
        return SaveResult::CategoryGone;
    // Defaults to exact text comparison; the value written goes through TextOrNull, so an emptied
    // field becomes null.
    const auto text = [](const char* column, const QString& was, const QString& is, Sql::As as = Sql::As::Text) {
        return Sql::Field{QString::fromUtf8(column), as, was, is, Sql::TextOrNull(is)};
    };
    const Sql::Update result = Sql::UpdateChanged(
        QStringLiteral("预算体系索引"), QStringLiteral("ID = ?"), {id},
        {text("体系编号", read.code, now.code, Sql::As::Trimmed), text("体系名称", read.name, now.name, Sql::As::Trimmed),
         text("预算计划字", read.planWord, now.planWord, Sql::As::Trimmed),
         text("部门类别代号", read.categoryCode, now.categoryCode), text("预算类型", read.budgetType, now.budgetType),
         text("预算控制", read.control, now.control), text("备注", read.note, now.note, Sql::As::Trimmed),
         // The start date is written as handed over, an empty text too, and compared as a date.
         StartDateField(read.start, now.start)},
        {{QStringLiteral("updatedate"), Sql::AuditNow()}, {QStringLiteral("CzyDH"), CurrentUserNo}});
    // Unchanged counts as Saved, so the route update below may still run.
    switch (result) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    // Routes move only when the user changed the code and the stored code differs from the new
    // one. For example, read "A1", now "A2", stored "A1" moves every route from A1 to A2. If the
    // stored code is already "A2", nothing moves.
    if (!oldCode->isEmpty() && *oldCode != now.code && read.code.trimmed() != now.code.trimmed())
        Sql::Execute(QStringLiteral("UPDATE 预算调整审批路径设置 SET 体系编号 = ? WHERE 体系编号 = ?"),
                     {Sql::TextOrNull(now.code), *oldCode});
    tx.Commit();
    return SaveResult::Saved;
}

namespace {
// The columns of a system the window shows, as its list row read them (all but the end).
QList<Sql::Field> ShownFields(const BudgetSystem& read) {
    using Sql::As;
    // Each field has the same value on both sides, so these fields only check the row against what
    // the list showed and write nothing themselves.
    return {{QStringLiteral("体系编号"), As::Trimmed, read.code, read.code},
            {QStringLiteral("体系名称"), As::Trimmed, read.name, read.name},
            {QStringLiteral("预算计划字"), As::Trimmed, read.planWord, read.planWord},
            {QStringLiteral("部门类别代号"), As::Text, read.categoryCode, read.categoryCode},
            {QStringLiteral("预算类型"), As::Text, read.budgetType, read.budgetType},
            {QStringLiteral("预算控制"), As::Text, read.control, read.control},
            StartDateField(read.start, read.start),
            {QStringLiteral("备注"), As::Trimmed, read.note, read.note}};
}
// An invalid date becomes a null QVariant, so an active system compares and is stored as null.
QVariant DayOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
}

SaveResult SetSystemEnd(const BudgetSystem& read, const QDate& end) {
    // Ended or made active again only while it is the system the window shows, as read.
    switch (Sql::UpdateAsRead(QStringLiteral("预算体系索引"), QStringLiteral("ID = ?"), {read.id}, ShownFields(read),
                              {{QStringLiteral("终止日期"), Sql::As::Date, DayOrNull(read.end), DayOrNull(end), Sql::DateValue(end)}},
                              {{QStringLiteral("updatedate"), Sql::AuditNow()}, {QStringLiteral("CzyDH"), CurrentUserNo}})) {
    case Sql::Update::Gone: return SaveResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    return SaveResult::Saved;
}

DeleteResult DeleteSystem(const BudgetSystem& read) {
    using Sql::As;
    Sql::Transaction tx;
    // The system first, then its routes, both held until the delete commits: a console
    // adding a route under it holds them in the same order, and one of the two waits. The
    // system is the one the window shows, as its list row shows it.
    QList<Sql::Field> shown = ShownFields(read);
    // ShownFields leaves out the end date, so it is added here: a system another ended or reopened
    // meanwhile is not deleted.
    shown.append({QStringLiteral("终止日期"), As::Date, DayOrNull(read.end), DayOrNull(read.end)});
    switch (Sql::HeldAsRead(QStringLiteral("预算体系索引"), QStringLiteral("ID = ?"), {read.id}, shown)) {
    case Sql::Update::Gone: return DeleteResult::NotFound;
    case Sql::Update::ChangedMeanwhile: return DeleteResult::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    // A system with an empty code has no routes to find, so the check is skipped.
    if (!read.code.isEmpty() && Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("预算调整审批路径设置")) +
                                                QStringLiteral(" WHERE 体系编号 = ?"),
                                            {read.code}))
        return DeleteResult::HasRoutes;
    // Fewer than one row deleted means the row went between the hold and the delete.
    if (Sql::Execute(QStringLiteral("DELETE FROM 预算体系索引 WHERE ID = ?"), {read.id}) < 1) return DeleteResult::NotFound;
    tx.Commit();
    return DeleteResult::Deleted;
}

bool LookupAllowed(const QString& table, const QString& column) {
    const LookupTable* t = TableOf(table);
    return t && (column == QLatin1String("ID") || t->columns.contains(column));
}

QStringList ColumnValues(const QString& table, const QString& column, const QString& orderBy, const QString& indexText) {
    // `.first()` always has an element, because exactly one column is asked for.
    return ColumnsValues(table, {column}, orderBy, indexText).first();
}

QList<QStringList> ColumnsValues(const QString& table, const QStringList& columns, const QString& orderBy,
                                 const QString& indexText) {
    // No columns asked for gives an empty list, and no SQL runs.
    if (columns.isEmpty()) return {};
    // Each column is selected once, however often it is asked for.
    QStringList distinct;
    // slot maps each requested column to its place in `distinct`. For example, {"部门类别名称",
    // "部门类别名称"} selects one column with slots {0, 0}.
    QList<int> slot;
    for (const QString& column : columns) {
        RequireLookup(table, column);
        if (!distinct.contains(column)) distinct << column;
        slot << int(distinct.indexOf(column));
    }
    // orderBy is checked like any column; "ID" passes for every listed table.
    RequireLookup(table, orderBy);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(distinct.join(QStringLiteral(", ")), table);
    QVariantList params;
    // The filter is added only for a non-empty index text; its value is bound, not spliced.
    if (!indexText.isEmpty()) {
        sql += QStringLiteral(" WHERE index_text = ?");
        params << indexText;
    }
    sql += QStringLiteral(" ORDER BY %1").arg(orderBy);
    // One list per distinct column, filled row by row in query order.
    QList<QStringList> read(distinct.size());
    QSqlQuery q = Sql::Query(sql, params);
    while (q.next())
        for (int c = 0; c < distinct.size(); ++c) read[c] << Sql::Text(q.value(c));
    QList<QStringList> values;
    values.reserve(columns.size());
    // Each requested position copies its column's list, which restores the caller's order and any
    // duplicates.
    for (int i : slot) values << read[i];
    return values;
}

QString FindValue(const QString& table, const QString& field, const QString& value, const QString& returnField) {
    RequireLookup(table, field);
    RequireLookup(table, returnField);
    // The subquery picks the smallest key among matching rows. With no match MIN is null, `ID =
    // NULL` selects nothing, and the result is an empty value.
    const QVariant v = Sql::Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = (SELECT MIN(ID) FROM %2 WHERE %3 = ?)")
                                       .arg(returnField, table, field),
                                   {value});
    return Sql::Text(v);
}

QList<QSqlRecord> Neighbour(const QString& table, qint64 id, bool next) {
    RequireLookup(table, QStringLiteral("ID"));
    // For example, with keys 5, 7, 9 and id 7, next picks 9 and previous picks 5. With no
    // neighbour the subquery is null and no row comes back.
    const QString pick = next ? QStringLiteral("SELECT MIN(ID) FROM %1 WHERE ID > ?")
                              : QStringLiteral("SELECT MAX(ID) FROM %1 WHERE ID < ?");
    // The key and the lookup columns: not the whole row, which may hold long texts.
    const QString columns = (QStringList{QStringLiteral("ID")} + TableOf(table)->columns).join(QStringLiteral(", "));
    // TableOf cannot return null here, because RequireLookup above has already refused unlisted
    // tables.
    return Sql::Rows(QStringLiteral("SELECT %1 FROM %2 WHERE ID = (%3)").arg(columns, table, pick.arg(table)), {id});
}

}
