#include "suppliers/SupplierPagesData.h"

#include "db/Saving.h"
#include "db/Sql.h"
#include "suppliers/SupplierData.h"

#include <QLocale>
#include <QSet>
#include <cmath>
#include <optional>

namespace SupplierPagesData {

namespace {
// Rows written or deleted a statement by the save of the served departments: well below
// the 2,100 values a statement that SQL Server takes, and small, since the embedded
// database's driver finds each value by name among the statement's others, so that a
// statement's preparation grows with the square of its values.
constexpr qsizetype kRowsAStatement = 250;

// The supplier is stored, and stays so until the save commits: another console's delete
// of it waits for this save.
bool SupplierStored(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("供方信息")) + QStringLiteral(" WHERE 供应商编号 = ?"),
                       {code});
}

// A changed multi-line text by the page's rule, its line breaks stored with CR LF.
QVariant LinesRule(const QString& text) {
    return text.isEmpty() ? Sql::NullText() : QVariant(Sql::WithCrLf(text.trimmed()));
}

// Null when empty, else the text without surrounding blanks.
QVariant TextRule(const QString& text) { return text.isEmpty() ? Sql::NullText() : QVariant(text.trimmed()); }

std::optional<double> Number(const QString& text) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The values of a save, in DetailTextColumns order, then 注册日期 and 企业类型.
QVariantList DetailValues(const DetailsInput& in) {
    QVariantList values;
    const int n = int(DetailTextColumns().size());
    for (int i = 0; i < n; ++i) {
        const QString text = i < in.texts.size() ? in.texts[i] : QString();
        if (i == kCapitalIndex) {
            const std::optional<double> v = Number(text);
            values << (v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)));
        } else {
            values << TextRule(text);
        }
    }
    values << Sql::TextOrNull(in.registered) << TextRule(in.kind);
    return values;
}

QString DetailColumnList() { return DetailTextColumns().join(QStringLiteral(", ")) + QStringLiteral(", 注册日期, 企业类型"); }
}

// ---- company details ----

const QStringList& DetailTextColumns() {
    static const QStringList columns{
        QStringLiteral("中文名称"), QStringLiteral("英文名称"), QStringLiteral("公司所在地"), QStringLiteral("详细地址"),
        QStringLiteral("注册资金"), QStringLiteral("业务范围"), QStringLiteral("总经理"),     QStringLiteral("联系人"),
        QStringLiteral("联系人电话"), QStringLiteral("公司电话"), QStringLiteral("传真"),     QStringLiteral("开户行"),
        QStringLiteral("帐号"),     QStringLiteral("备注")};
    return columns;
}

QString CapitalText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    const QString stored = value.toString();
    const std::optional<double> v = Number(stored);
    if (!v) return stored;
    QString text = QString::number(*v, 'f', 2);
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    return text;
}

bool CapitalAccepted(const QString& text) { return text.trimmed().isEmpty() || Number(text).has_value(); }

std::optional<Details> LoadDetails(const QString& supplier) {
    const QString sql = QStringLiteral("SELECT ") + DetailColumnList() +
                        QStringLiteral(", ID FROM 供方单位基本信息 WHERE 供应商编号 = ? ORDER BY ID");
    return Sql::First(sql, {supplier}, [](const Sql::Row& r) {
        Details d;
        const int n = int(DetailTextColumns().size());
        for (int i = 0; i < n; ++i) d.texts << (i == kCapitalIndex ? CapitalText(r.Value(i)) : r.Text(i));
        d.registered = r.Text(n);
        d.kind = r.Text(n + 1);
        d.id = r.Long(n + 2);
        return d;
    });
}

bool DetailsStored(const QString& supplier) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("供方单位基本信息")) +
                           QStringLiteral(" WHERE 供应商编号 = ?"),
                       {supplier});
}

DetailsSave InsertDetails(const QString& supplier, const DetailsInput& in) {
    const int n = int(DetailTextColumns().size()) + 2;
    const QString code = supplier.trimmed();
    Sql::Transaction tx;
    if (!SupplierStored(code)) return DetailsSave::SupplierGone;
    if (DetailsStored(code)) return DetailsSave::ChangedMeanwhile;
    const QVariantList values = DetailValues(in);
    Sql::Execute(QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, ") + DetailColumnList() +
                     QStringLiteral(") VALUES (?, ") + Sql::Placeholders(n) + QLatin1Char(')'),
                 QVariantList{code} + values);
    tx.Commit();
    return DetailsSave::Saved;
}

DetailsSave UpdateDetails(const Details& read, const DetailsInput& now) {
    const QVariantList values = DetailValues(now);
    const int n = int(DetailTextColumns().size());
    QList<Sql::Field> fields;
    for (int i = 0; i < n; ++i) {
        const QString column = DetailTextColumns()[i];
        const QString was = read.texts.value(i);
        const QString is = now.texts.value(i);
        if (i == kCapitalIndex) fields.append({column, Sql::As::Number, was.isEmpty() ? QVariant() : QVariant(was),
                                               is.trimmed().isEmpty() ? QVariant() : QVariant(is), values[i]});
        else if (i == n - 1) fields.append({column, Sql::As::Lines, was, is, LinesRule(is)});
        else fields.append({column, Sql::As::Text, was, is, values[i]});
    }
    // The date compared as a date, in whatever form it is stored; a changed one written as
    // the page gives it ("yyyy-MM-dd").
    const QString registered = SupplierData::DateNow(read.registered, now.registered);
    fields.append({QStringLiteral("注册日期"), SupplierData::DateAs(read.registered), read.registered, registered,
                   Sql::TextOrNull(registered)});
    fields.append({QStringLiteral("企业类型"), Sql::As::Text, read.kind, now.kind, values[n + 1]});
    switch (Sql::UpdateChanged(QStringLiteral("供方单位基本信息"), QStringLiteral("ID = ?"), {read.id}, fields)) {
    case Sql::Update::Gone: return DetailsSave::Gone;
    case Sql::Update::ChangedMeanwhile: return DetailsSave::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    return DetailsSave::Saved;
}

// ---- services ----

QList<Service> LoadServices(const QString& supplier) {
    return Sql::List(
        QStringLiteral("SELECT 供方服务内容信息.ID, 供方服务内容信息.供应商编号, 供方信息.供应商名称, 供方服务内容信息.服务内容,"
                       " 供方服务内容信息.开始日期, 供方服务内容信息.结束日期, 供方服务内容信息.备注 FROM 供方服务内容信息"
                       " INNER JOIN 供方信息 ON 供方服务内容信息.供应商编号 = 供方信息.供应商编号"
                       " WHERE 供方服务内容信息.供应商编号 = ? ORDER BY 供方服务内容信息.ID"),
        {supplier}, [](const Sql::Row& r) {
            return Service{r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5), r.Text(6)};
        });
}

std::optional<qint64> InsertService(const QString& supplier, const ServiceInput& in) {
    const QString code = supplier.trimmed();
    Sql::Transaction tx;
    if (!SupplierStored(code)) return std::nullopt;
    const qint64 id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期, 结束日期, 备注) VALUES (?, ?, ?, ?, ?)"),
        {code, in.content, in.start, Sql::TextOrNull(in.end), Sql::TextOrNull(in.note)}, QStringLiteral("ID"));
    tx.Commit();
    return id;
}

Sql::Update UpdateService(qint64 id, const ServiceInput& read, const ServiceInput& now) {
    // The dates compared as dates, in whatever form they are stored; a changed one written
    // as typed ("yyyy-MM-dd").
    const QString start = SupplierData::DateNow(read.start, now.start);
    const QString end = SupplierData::DateNow(read.end, now.end);
    return Sql::UpdateChanged(
        QStringLiteral("供方服务内容信息"), QStringLiteral("ID = ?"), {id},
        {{QStringLiteral("服务内容"), Sql::As::Trimmed, read.content, now.content},
         {QStringLiteral("开始日期"), SupplierData::DateAs(read.start), read.start, start, start},
         {QStringLiteral("结束日期"), SupplierData::DateAs(read.end), read.end, end, Sql::TextOrNull(end)},
         {QStringLiteral("备注"), Sql::As::Lines, read.note, now.note, LinesRule(now.note)}});
}

Sql::Update EndService(qint64 id, const ServiceInput& read, const QString& today) {
    // Ended only while it is the service the list shows: its content, start and note as
    // listed, and its end date as listed.
    return Sql::UpdateAsRead(QStringLiteral("供方服务内容信息"), QStringLiteral("ID = ?"), {id},
                             {{QStringLiteral("服务内容"), Sql::As::Trimmed, read.content, read.content},
                              {QStringLiteral("开始日期"), SupplierData::DateAs(read.start), read.start, read.start},
                              {QStringLiteral("备注"), Sql::As::Lines, read.note, read.note}},
                             {{QStringLiteral("结束日期"), SupplierData::DateAs(read.end), read.end, today, today}});
}

// ---- served departments ----

QStringList LoadServedDepartments(const QString& supplier) {
    QStringList codes;
    QSqlQuery q = Sql::Query(QStringLiteral("SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ? ORDER BY ID"), {supplier});
    while (q.next()) codes << Sql::Text(q.value(0));
    return codes;
}

ServedSave SaveServedDepartments(const QString& supplier, const QStringList& read, const QStringList& now,
                                 Sql::Difference<QString>* others, QStringList* gone) {
    const QString code = supplier.trimmed();
    const Sql::Difference<QString> change = Sql::DifferenceOf(read, now);
    if (gone) gone->clear();
    Sql::Transaction tx;
    if (!SupplierStored(code)) return ServedSave::SupplierGone;
    // What is stored for the supplier now, read once and held until the save commits: a
    // department the user ticked that another stored meanwhile gets no second row, and one
    // ticked that is stored twice keeps one row.
    QHash<QString, QList<qint64>> stored;
    {
        Sql::Reader r(QStringLiteral("SELECT ID, 职能部门编号 FROM 供方对应部门 WITH (UPDLOCK, HOLDLOCK) WHERE 供应商编号 = ? ORDER BY ID"),
                      {code});
        while (r.Next())
            if (!r.Current().IsNull(1)) stored[r.Current().Text(1)].append(r.Current().Long(0));
    }
    // The rows that go: those of the departments the user unticked, and the second row of
    // a department ticked.
    QList<qint64> removed;
    for (const QString& department : change.removed) {
        removed += stored.value(department);
        stored.remove(department);
    }
    for (const QString& department : now) {
        const QList<qint64> rows = stored.value(department);
        if (rows.size() < 2) continue;
        removed += rows.mid(1);
        stored[department] = {rows.first()};
    }
    // The rows that come: the departments the user ticked that have none yet, each stored
    // and live, held until the save commits (a department another deleted or ended since
    // the tree was read gets no row).
    QStringList added;
    for (const QString& department : change.added)
        if (!stored.contains(department)) added << department;
    if (!added.isEmpty()) {
        const QStringList missing = Sql::CodesNotStored(QStringLiteral("职能部门new"), QStringLiteral("职能部门编号"), added,
                                                        Sql::Holding::LiveRow);
        if (!missing.isEmpty()) {
            if (gone) *gone = missing;
            return ServedSave::DepartmentsGone;
        }
    }
    // Several rows a statement: one statement prepared for a full share and run for each,
    // one more for the rest. The rows added are taken from the department table, which
    // holds each of them (checked above), so that a department stored there twice still
    // gets one row.
    std::optional<Sql::Prepared> removeShare;
    for (qsizetype at = 0; at < removed.size(); at += kRowsAStatement) {
        const qsizetype n = qMin(kRowsAStatement, removed.size() - at);
        const QVariantList ids(removed.cbegin() + at, removed.cbegin() + at + n);
        const QString sql = QStringLiteral("DELETE FROM 供方对应部门 WHERE ID IN (%1)").arg(Sql::Placeholders(int(n)));
        if (n < kRowsAStatement) {
            Sql::Prepared(sql).Run(ids);
            continue;
        }
        if (!removeShare) removeShare.emplace(sql);
        removeShare->Run(ids);
    }
    std::optional<Sql::Prepared> addShare;
    for (qsizetype at = 0; at < added.size(); at += kRowsAStatement) {
        const qsizetype n = qMin(kRowsAStatement, added.size() - at);
        const QVariantList values = QVariantList{code} + QVariantList(added.cbegin() + at, added.cbegin() + at + n);
        const QString sql = QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) SELECT DISTINCT ?, 职能部门编号"
                                           " FROM 职能部门new WHERE 职能部门编号 IN (%1)")
                                .arg(Sql::Placeholders(int(n)));
        if (n < kRowsAStatement) {
            Sql::Prepared(sql).Run(values);
            continue;
        }
        if (!addShare) addShare.emplace(sql);
        addShare->Run(values);
    }
    for (const QString& department : added) stored.insert(department, {});
    tx.Commit();
    if (others) {
        *others = {};
        const QSet<QString> ticked(now.cbegin(), now.cend());
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (!ticked.contains(it.key())) others->added << it.key();
        for (const QString& department : ticked)
            if (!stored.contains(department)) others->removed << department;
    }
    return ServedSave::Saved;
}

Pages LoadPages(const QString& supplier) {
    Pages p;
    p.details = LoadDetails(supplier);
    p.services = LoadServices(supplier);
    p.served = LoadServedDepartments(supplier);
    return p;
}

}
