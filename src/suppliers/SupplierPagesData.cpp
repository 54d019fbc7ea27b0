#include "suppliers/SupplierPagesData.h"

#include "db/Sql.h"

#include <QLocale>
#include <QSet>
#include <cmath>

namespace SupplierPagesData {

namespace {
const QString kGone = QStringLiteral("该记录已不存在，请重新选择供应商。");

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
                        QStringLiteral(" FROM 供方单位基本信息 WHERE 供应商编号 = ? ORDER BY ID");
    return Sql::First(sql, {supplier}, [](const Sql::Row& r) {
        Details d;
        const int n = int(DetailTextColumns().size());
        for (int i = 0; i < n; ++i) d.texts << (i == kCapitalIndex ? CapitalText(r.Value(i)) : r.Text(i));
        d.registered = r.Text(n);
        d.kind = r.Text(n + 1);
        return d;
    });
}

bool DetailsStored(const QString& supplier) {
    return Sql::Exists(QStringLiteral("SELECT ID FROM 供方单位基本信息 WHERE 供应商编号 = ?"), {supplier});
}

void InsertDetails(const QString& supplier, const DetailsInput& in) {
    const int n = int(DetailTextColumns().size()) + 2;
    Sql::Execute(QStringLiteral("INSERT INTO 供方单位基本信息 (供应商编号, ") + DetailColumnList() +
                     QStringLiteral(") VALUES (?, ") + Sql::Placeholders(n) + QLatin1Char(')'),
                 QVariantList{supplier.trimmed()} + DetailValues(in));
}

void UpdateDetails(const QString& supplier, const DetailsInput& in) {
    QStringList sets;
    for (const QString& column : DetailTextColumns()) sets << column + QStringLiteral(" = ?");
    sets << QStringLiteral("注册日期 = ?") << QStringLiteral("企业类型 = ?");
    const int changed = Sql::Execute(QStringLiteral("UPDATE 供方单位基本信息 SET ") + sets.join(QStringLiteral(", ")) +
                                         QStringLiteral(" WHERE 供应商编号 = ?"),
                                     DetailValues(in) + QVariantList{supplier.trimmed()});
    if (changed == 0) throw DbError(QStringLiteral("-1"), kGone);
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

qint64 InsertService(const QString& supplier, const ServiceInput& in) {
    return Sql::InsertGetId(
        QStringLiteral("INSERT INTO 供方服务内容信息 (供应商编号, 服务内容, 开始日期, 结束日期, 备注) VALUES (?, ?, ?, ?, ?)"),
        {supplier.trimmed(), in.content, in.start, Sql::TextOrNull(in.end), Sql::TextOrNull(in.note)}, QStringLiteral("ID"));
}

void UpdateService(qint64 id, const ServiceInput& in) {
    const int changed = Sql::Execute(
        QStringLiteral("UPDATE 供方服务内容信息 SET 服务内容 = ?, 开始日期 = ?, 结束日期 = ?, 备注 = ? WHERE ID = ?"),
        {in.content, in.start, Sql::TextOrNull(in.end), Sql::TextOrNull(in.note), id});
    if (changed == 0) throw DbError(QStringLiteral("-1"), kGone);
}

void EndService(qint64 id, const QString& today) {
    const int changed = Sql::Execute(QStringLiteral("UPDATE 供方服务内容信息 SET 结束日期 = ? WHERE ID = ?"), {today, id});
    if (changed == 0) throw DbError(QStringLiteral("-1"), kGone);
}

// ---- served departments ----

QStringList LoadServedDepartments(const QString& supplier) {
    QStringList codes;
    QSqlQuery q = Sql::Query(QStringLiteral("SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ? ORDER BY ID"), {supplier});
    while (q.next()) codes << Sql::Text(q.value(0));
    return codes;
}

void SaveServedDepartments(const QString& supplier, const QStringList& ticked,
                           const std::function<bool(const QString&)>& shown) {
    const QString code = supplier.trimmed();
    Sql::Transaction tx;
    struct Stored {
        qint64 id;
        QString department;
        bool isNull;
    };
    const QList<Stored> stored = Sql::List(
        QStringLiteral("SELECT ID, 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ? ORDER BY ID"), {code},
        [](const Sql::Row& r) { return Stored{r.Long(0), r.Text(1), r.IsNull(1)}; });

    const QSet<QString> wanted(ticked.begin(), ticked.end());
    QSet<QString> present;  // ticked departments that keep a stored row
    Sql::Prepared remove(QStringLiteral("DELETE FROM 供方对应部门 WHERE ID = ?"));
    for (const Stored& s : stored) {
        if (s.isNull || !shown(s.department)) continue;
        if (wanted.contains(s.department) && !present.contains(s.department)) {
            present.insert(s.department);
            continue;
        }
        remove.Run({s.id});
    }
    Sql::Prepared add(QStringLiteral("INSERT INTO 供方对应部门 (供应商编号, 职能部门编号) VALUES (?, ?)"));
    for (const QString& department : ticked) {
        if (present.contains(department)) continue;
        present.insert(department);
        add.Run({code, department});
    }
    tx.Commit();
}

Pages LoadPages(const QString& supplier) {
    Pages p;
    p.details = LoadDetails(supplier);
    p.services = LoadServices(supplier);
    p.served = LoadServedDepartments(supplier);
    return p;
}

}
