#include "suppliers/SupplierData.h"

#include "db/Saving.h"
#include "db/Sql.h"
#include "db/StoredDate.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace SupplierData {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}

QString Today() { return QDate::currentDate().toString(kDateFormat); }

QDate ParseDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // Any form of a stored date first, then the desktop's short form.
    QDate d = Sql::StoredDate(t);
    if (!d.isValid()) d = QLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid()) d = QLocale::system().toDate(t, QLocale::ShortFormat);
    return d;
}

QString DateText(const QString& text) {
    const QDate d = ParseDate(text);
    return d.isValid() ? d.toString(kDateFormat) : text;
}

bool IsTerminated(const QString& endDate, const QString& today) {
    const QDate end = ParseDate(endDate);
    return end.isValid() && end.toString(kDateFormat) <= today;
}

Sql::As DateAs(const QString& read) {
    return read.trimmed().isEmpty() || Sql::StoredDate(read).isValid() ? Sql::As::Date : Sql::As::Text;
}

QString DateNow(const QString& read, const QString& now) {
    const QDate was = ParseDate(read);
    return was.isValid() && was == ParseDate(now) ? read : now;
}

QList<CategoryEntry> LoadCategoryEntries() {
    return Sql::List(QStringLiteral("SELECT 供方类别编号, 类别名称 FROM 供方类别"), {},
                     [](const Sql::Row& r) { return CategoryEntry{r.Text(0), r.Text(1)}; });
}

QList<Supplier> LoadSuppliers(bool terminated, const QString& today) {
    // The end date is a text on both databases, in whatever form another program stored
    // it: each is read as the date it names, by the same rule as a listed end date.
    QList<Supplier> listed;
    Sql::Reader r(QStringLiteral("SELECT 供方信息.ID, 供方信息.供应商编号, 供方信息.供应商名称, 供方信息.类别, 供方类别.类别名称,"
                                 " 供方信息.开始日期, 供方信息.结束日期, 供方信息.备注 FROM 供方信息"
                                 " LEFT JOIN 供方类别 ON 供方信息.类别 = 供方类别.供方类别编号"));
    while (r.Next()) {
        const Sql::Row row = r.Current();
        const QString end = row.Text(6);
        if (IsTerminated(end, today) != terminated) continue;
        listed.append(Supplier{row.Long(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4), row.Text(5), end, row.Text(7)});
    }
    return listed;
}

std::optional<Supplier> LoadSupplier(qint64 id) {
    return Sql::First(
        QStringLiteral("SELECT 供方信息.ID, 供方信息.供应商编号, 供方信息.供应商名称, 供方信息.类别, 供方类别.类别名称,"
                       " 供方信息.开始日期, 供方信息.结束日期, 供方信息.备注 FROM 供方信息"
                       " LEFT JOIN 供方类别 ON 供方信息.类别 = 供方类别.供方类别编号 WHERE 供方信息.ID = ?"),
        {id}, [](const Sql::Row& r) {
            return Supplier{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6), r.Text(7)};
        });
}

bool CodeTaken(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("供方信息")) + QStringLiteral(" WHERE 供应商编号 = ?"),
                       {code});
}

namespace {
// The category chosen is stored, held until the save commits: another's rename of it (its
// suppliers follow it to the new code) or a category gone leaves no supplier under a code
// no category holds. No category chosen names none.
bool CategoryGone(const QString& category) {
    return !category.isEmpty() &&
           !Sql::CodesNotStored(QStringLiteral("供方类别"), QStringLiteral("供方类别编号"), {category}).isEmpty();
}
}

Added InsertSupplier(const SupplierInput& in) {
    Sql::Transaction tx;
    if (CodeTaken(in.code)) return {Added::CodeTaken};
    if (CategoryGone(in.category)) return {Added::CategoryGone};
    const qint64 id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别, 开始日期, 结束日期, 备注) VALUES (?, ?, ?, ?, ?, ?)"),
        {in.code, in.name, Sql::TextOrNull(in.category), in.start, Sql::TextOrNull(in.end), Sql::TextOrNull(in.note)},
        QStringLiteral("ID"));
    tx.Commit();
    return {Added::Saved, id};
}

SupplierInput AsRead(const Supplier& s) { return {s.code, s.name, s.category, s.start, s.end, s.note}; }

SupplierSave UpdateSupplier(qint64 id, const SupplierInput& read, const SupplierInput& now) {
    // The dates are compared as dates, in whatever form another program stored them: a
    // date typed in another form of the same day is no change, and one another changed to
    // the same day the user typed is already what the user wants. A changed date is
    // written as typed ("yyyy-MM-dd").
    const QString start = DateNow(read.start, now.start);
    const QString end = DateNow(read.end, now.end);
    Sql::Transaction tx;
    // A category the user chose anew is stored; one the supplier keeps is not looked at.
    if (!Sql::Same(Sql::As::Trimmed, read.category, now.category) && CategoryGone(now.category.trimmed()))
        return SupplierSave::CategoryGone;
    const Sql::Update updated = Sql::UpdateChanged(
        QStringLiteral("供方信息"), QStringLiteral("ID = ?"), {id},
        {{QStringLiteral("供应商名称"), Sql::As::Trimmed, read.name, now.name},
         {QStringLiteral("类别"), Sql::As::Trimmed, read.category, now.category, Sql::TextOrNull(now.category)},
         {QStringLiteral("开始日期"), DateAs(read.start), read.start, start, start},
         {QStringLiteral("结束日期"), DateAs(read.end), read.end, end, Sql::TextOrNull(end)},
         {QStringLiteral("备注"), Sql::As::Lines, read.note, now.note,
          now.note.isEmpty() ? Sql::NullText() : QVariant(Sql::WithCrLf(now.note))}});
    tx.Commit();  // written only when Saved
    switch (updated) {
    case Sql::Update::Saved: return SupplierSave::Saved;
    case Sql::Update::Unchanged: return SupplierSave::Unchanged;
    case Sql::Update::ChangedMeanwhile: return SupplierSave::ChangedMeanwhile;
    case Sql::Update::Gone: break;
    }
    return SupplierSave::Gone;
}

Sql::Update TerminateSupplier(qint64 id, const SupplierInput& read, const QString& today) {
    // Ended only while it is the supplier the window shows: its code, name, category, start
    // and note as read, and its end date as read.
    return Sql::UpdateAsRead(QStringLiteral("供方信息"), QStringLiteral("ID = ?"), {id},
                             {{QStringLiteral("供应商编号"), Sql::As::Trimmed, read.code, read.code},
                              {QStringLiteral("供应商名称"), Sql::As::Trimmed, read.name, read.name},
                              {QStringLiteral("类别"), Sql::As::Trimmed, read.category, read.category},
                              {QStringLiteral("开始日期"), DateAs(read.start), read.start, read.start},
                              {QStringLiteral("备注"), Sql::As::Lines, read.note, read.note}},
                             {{QStringLiteral("结束日期"), DateAs(read.end), read.end, today, today}});
}

QList<Category> LoadCategories() {
    return Sql::List(QStringLiteral("SELECT ID, 供方类别编号, 类别名称, 物资, 服务 FROM 供方类别 ORDER BY 供方类别编号"), {},
                     [](const Sql::Row& r) { return Category{r.Long(0), r.Text(1), r.Text(2), r.Flag(3), r.Flag(4)}; });
}

CategorySave SaveCategories(const QList<Category>& read, const QList<Category>& categories) {
    CategorySave result;
    if (categories.isEmpty()) return result;
    Sql::Transaction tx;

    using Sql::As;
    QList<QPair<QString, QString>> renamed;  // code as read -> new code
    for (int i = 0; i < categories.size(); ++i) {
        const Category& c = categories[i];
        if (c.id == 0) {
            result.ids << Sql::InsertGetId(
                QStringLiteral("INSERT INTO 供方类别 (供方类别编号, 类别名称, 物资, 服务) VALUES (?, ?, ?, ?)"),
                {c.code, c.name, c.goods ? 1 : 0, c.service ? 1 : 0}, QStringLiteral("ID"));
            continue;
        }
        const Category& was = read.value(i);
        // A refusal returns before this transaction commits: nothing of the batch stays.
        switch (Sql::UpdateChanged(QStringLiteral("供方类别"), QStringLiteral("ID = ?"), {c.id},
                                   {{QStringLiteral("供方类别编号"), As::Text, was.code, c.code},
                                    {QStringLiteral("类别名称"), As::Text, was.name, c.name},
                                    {QStringLiteral("物资"), As::Flag, was.goods, c.goods, c.goods ? 1 : 0},
                                    {QStringLiteral("服务"), As::Flag, was.service, c.service, c.service ? 1 : 0}})) {
        case Sql::Update::Gone: return {CategorySave::NotFound, i, {}};
        case Sql::Update::ChangedMeanwhile: return {CategorySave::ChangedMeanwhile, i, {}};
        case Sql::Update::Saved:
        case Sql::Update::Unchanged: break;
        }
        result.ids << c.id;
        if (!was.code.isEmpty() && was.code != c.code) renamed.append({was.code, c.code});
    }

    // No code may end up on two categories.
    QVariantList codes;
    QSet<QString> seen;
    for (const Category& c : categories)
        if (!seen.contains(c.code)) seen.insert(c.code), codes << c.code;
    const QVariant taken = Sql::Scalar(QStringLiteral("SELECT MIN(供方类别编号) FROM (SELECT 供方类别编号 FROM ") +
                                       Sql::Locked(QStringLiteral("供方类别")) + QStringLiteral(" WHERE 供方类别编号 IN (") +
                                       Sql::Placeholders(int(codes.size())) +
                                       QStringLiteral(") GROUP BY 供方类别编号 HAVING COUNT(*) > 1) AS taken"), codes);
    if (taken.isValid() && !taken.isNull()) {
        const QString code = taken.toString();
        // The category that newly took the code, before one that already had it.
        for (int i = 0; i < categories.size(); ++i)
            if (categories[i].code == code && (categories[i].id == 0 || read.value(i).code != code))
                return {CategorySave::CodeTaken, i, {}};
        for (int i = 0; i < categories.size(); ++i)
            if (categories[i].code == code) return {CategorySave::CodeTaken, i, {}};
        return {CategorySave::CodeTaken, 0, {}};
    }

    // Suppliers follow their category to its new code, in one statement so that two
    // categories may swap their codes.
    if (!renamed.isEmpty()) {
        QString cases;
        QVariantList params;
        QVariantList olds;
        for (const auto& [from, to] : renamed) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            params << from << to;
            olds << from;
        }
        Sql::Execute(QStringLiteral("UPDATE 供方信息 SET 类别 = CASE 类别") + cases + QStringLiteral(" END WHERE 类别 IN (") +
                         Sql::Placeholders(int(olds.size())) + QLatin1Char(')'),
                     params + olds);
    }
    tx.Commit();
    return result;
}

}
