#include "documents/DocumentKindData.h"

#include "db/Saving.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QSet>

namespace DocumentKindData {
namespace {
const QString kCustomCode = QStringLiteral("自定义文件");
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

int Bit(bool on) { return on ? 1 : 0; }

DocKind KindFrom(const Sql::Row& r) {
    DocKind k;
    k.id = r.Long(0);
    k.code = r.Text(1);
    k.name = r.Text(2);
    k.typeCode = r.Text(3);
    k.flow = r.Text(4);
    k.announcement = r.Flag(5);
    k.notice = r.Flag(6);
    k.approval = r.Flag(7);
    k.shared = r.Flag(8);
    return k;
}
const char* const kKindColumns = "SELECT ID, 文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用 FROM XZ文件名称";

// The kind as stored, held until the save that read it commits: its name and code, which
// the save's other writes follow, cannot change under it.
std::optional<DocKind> HeldKind(qint64 id) {
    return Sql::First(QString::fromUtf8(kKindColumns) + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) WHERE ID = ?"), {id}, KindFrom);
}

// The type's code as stored, held until the save that read it commits.
QVariant HeldTypeCode(qint64 id) {
    return Sql::Scalar(QStringLiteral("SELECT 类型编号 FROM ") + Sql::Locked(QStringLiteral("XZ文件类型")) + QStringLiteral(" WHERE ID = ?"),
                       {id});
}

QList<Dependent>& DependentList() {
    static QList<Dependent> list;
    return list;
}
}

// ---- types ----

QList<DocType> LoadTypes() {
    return Sql::List(QStringLiteral("SELECT ID, 类型编号, 类型名称 FROM XZ文件类型 ORDER BY 类型编号"), {},
                     [](const Sql::Row& r) { return DocType{r.Long(0), r.Text(1), r.Text(2)}; });
}

qint64 AddType(const QString& code, const QString& name) {
    return Sql::InsertGetId(QStringLiteral("INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (?, ?)"),
                            {code.trimmed(), name.trimmed()}, QStringLiteral("ID"));
}

TypeSave UpdateType(const DocType& read, const QString& code, const QString& name, DocType* stored) {
    const QString newCode = code.trimmed();
    Sql::Transaction tx;
    const QVariant old = HeldTypeCode(read.id);
    if (!old.isValid()) return TypeSave::NotFound;
    const QString oldCode = Sql::Text(old);
    switch (Sql::UpdateChanged(QStringLiteral("XZ文件类型"), QStringLiteral("ID = ?"), {read.id},
                               {{QStringLiteral("类型编号"), Sql::As::Trimmed, read.code, newCode},
                                {QStringLiteral("类型名称"), Sql::As::Trimmed, read.name, name.trimmed()}})) {
    case Sql::Update::Gone: return TypeSave::NotFound;
    case Sql::Update::ChangedMeanwhile: return TypeSave::ChangedMeanwhile;
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: break;
    }
    // The kinds follow a code the user changed (the code stored was the one read).
    if (!Sql::Same(Sql::As::Trimmed, read.code, newCode) && oldCode != newCode) {
        Sql::Execute(QStringLiteral("UPDATE XZ文件名称 SET 文件类型 = ? WHERE 文件类型 = ? AND NOT EXISTS (SELECT 1 FROM ") +
                         Sql::Locked(QStringLiteral("XZ文件类型")) + QStringLiteral(" WHERE 类型编号 = ?)"),
                     {newCode, oldCode, oldCode});
    }
    std::optional<DocType> now;
    if (stored)
        now = Sql::First(QStringLiteral("SELECT ID, 类型编号, 类型名称 FROM XZ文件类型 WHERE ID = ?"), {read.id},
                         [](const Sql::Row& r) { return DocType{r.Long(0), r.Text(1), r.Text(2)}; });
    tx.Commit();
    if (stored && now) *stored = *now;
    return TypeSave::Saved;
}

TypeDelete DeleteType(const DocType& read) {
    Sql::Transaction tx;
    // The type as the window read it, held until the delete commits.
    const auto stored = Sql::First(QStringLiteral("SELECT 类型编号, 类型名称 FROM ") + Sql::Locked(QStringLiteral("XZ文件类型")) +
                                       QStringLiteral(" WHERE ID = ?"),
                                   {read.id}, [](const Sql::Row& r) { return DocType{0, r.Text(0), r.Text(1)}; });
    if (!stored) {
        tx.Commit();
        return TypeDelete::NotFound;
    }
    if (!Sql::Same(Sql::As::Trimmed, stored->code, read.code) || !Sql::Same(Sql::As::Trimmed, stored->name, read.name)) {
        tx.Commit();
        return TypeDelete::ChangedMeanwhile;
    }
    // The kinds of the type and the other types of its code, as the delete reads them, are
    // held until it commits: a kind another console files under the type at the same
    // moment either waits for the delete or keeps the type.
    const int n = Sql::Execute(QStringLiteral("DELETE FROM XZ文件类型 WHERE ID = ? AND (NOT EXISTS (SELECT 1 FROM ") +
                                   Sql::Locked(QStringLiteral("XZ文件名称")) +
                                   QStringLiteral(" WHERE 文件类型 = ?) OR EXISTS (SELECT 1 FROM ") + Sql::Locked(QStringLiteral("XZ文件类型")) +
                                   QStringLiteral(" WHERE 类型编号 = ? AND ID <> ?))"),
                               {read.id, stored->code, stored->code, read.id});
    tx.Commit();
    return n > 0 ? TypeDelete::Deleted : TypeDelete::HasKinds;
}

// ---- kinds ----

QList<DocKind> LoadKinds(const QString& typeCode) {
    return Sql::List(QString::fromUtf8(kKindColumns) + QStringLiteral(" WHERE 文件类型 = ? ORDER BY 文件编号"), {typeCode}, KindFrom);
}

std::optional<DocKind> LoadKind(qint64 id) {
    return Sql::First(QString::fromUtf8(kKindColumns) + QStringLiteral(" WHERE ID = ?"), {id}, KindFrom);
}

KindSave AddKind(DocKind& kind, const NumberingRule& rule) {
    kind.code = kind.code.trimmed();
    kind.name = kind.name.trimmed();
    Sql::Transaction tx;
    // Held until the insert commits: another console adding the same code at the same
    // moment waits, then finds it taken.
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("XZ文件名称")) + QStringLiteral(" WHERE 文件编号 = ?"),
                    {kind.code}))
        return KindSave::CodeTaken;
    // The type the kind goes under is still stored (types never end), held until the insert
    // commits: another console's delete of it waits.
    if (!Sql::CodesNotStored(QStringLiteral("XZ文件类型"), QStringLiteral("类型编号"), {kind.typeCode}).isEmpty())
        return KindSave::TypeGone;
    kind.id = Sql::InsertGetId(
        QStringLiteral("INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {kind.code, kind.name, kind.typeCode, kind.flow, Bit(kind.announcement), Bit(kind.notice), Bit(kind.approval),
         Bit(kind.shared), Sql::DateTimeValue(QDateTime::currentDateTime())},
        QStringLiteral("ID"));
    SaveRule(kind.name, kind.code, rule);
    tx.Commit();
    return KindSave::Saved;
}

KindSave UpdateKind(const DocKind& read, DocKind& kind, const NumberingRule& readRule, const NumberingRule& rule) {
    const QString name = kind.name.trimmed();
    Sql::Transaction tx;
    const auto stored = HeldKind(kind.id);
    if (!stored) return KindSave::NotFound;
    const auto flag = [](const char* column, bool was, bool is) {
        return Sql::Field{QString::fromUtf8(column), Sql::As::Flag, was, is, Bit(is)};
    };
    // 设置日期 is stamped when the save changes the kind or its rule.
    const QVariant stamp = Sql::DateTimeValue(QDateTime::currentDateTime());
    const Sql::Update kindSaved = Sql::UpdateChanged(
        QStringLiteral("XZ文件名称"), QStringLiteral("ID = ?"), {kind.id},
        {{QStringLiteral("文件名称"), Sql::As::Trimmed, read.name, name},
         {QStringLiteral("流程类型"), Sql::As::Trimmed, read.flow, kind.flow},
         flag("是否公告", read.announcement, kind.announcement),
         flag("是否通知", read.notice, kind.notice),
         flag("审批文件", read.approval, kind.approval),
         flag("公用", read.shared, kind.shared)},
        {{QStringLiteral("设置日期"), stamp}});
    if (kindSaved == Sql::Update::Gone) return KindSave::NotFound;
    if (kindSaved == Sql::Update::ChangedMeanwhile) return KindSave::ChangedMeanwhile;
    bool ruleWritten = false;
    const auto saved = LoadKind(kind.id);
    if (!saved) return KindSave::NotFound;
    bool takenOver = false;
    if (stored->name != saved->name) {
        // The rule row follows the kind's new name; a row already kept under the new
        // name takes over and the old one goes.
        takenOver = Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("编码规则")) +
                                    QStringLiteral(" WHERE 名称 = ? AND 编号 = ?"),
                                {saved->name, stored->code});
        if (takenOver)
            Sql::Execute(QStringLiteral("DELETE FROM 编码规则 WHERE 名称 = ? AND 编号 = ?"), {stored->name, stored->code});
        else
            Sql::Execute(QStringLiteral("UPDATE 编码规则 SET 名称 = ? WHERE 名称 = ? AND 编号 = ?"), {saved->name, stored->name, stored->code});
    }
    // The rule: only what the user changed, over what the window read; a row that took
    // over under the new name was not read by the window and takes the rule as shown.
    if (takenOver) {
        SaveRule(saved->name, saved->code, rule);
        ruleWritten = true;
    } else {
        switch (Sql::UpdateChanged(QStringLiteral("编码规则"), QStringLiteral("名称 = ? AND 编号 = ?"), {saved->name, saved->code},
                                   {{QStringLiteral("文头"), Sql::As::Text, readRule.head, rule.head},
                                    {QStringLiteral("流水号位数"), Sql::As::Number, readRule.digits, rule.digits},
                                    flag("是否含年", readRule.year, rule.year),
                                    flag("是否含月", readRule.month, rule.month),
                                    flag("是否部门简称", readRule.deptShort, rule.deptShort)})) {
        case Sql::Update::ChangedMeanwhile: return KindSave::ChangedMeanwhile;
        case Sql::Update::Gone: SaveRule(saved->name, saved->code, rule); ruleWritten = true; break;
        case Sql::Update::Saved: ruleWritten = true; break;
        case Sql::Update::Unchanged: break;
        }
    }
    if (ruleWritten && kindSaved == Sql::Update::Unchanged)
        Sql::Execute(QStringLiteral("UPDATE XZ文件名称 SET 设置日期 = ? WHERE ID = ?"), {stamp, kind.id});
    tx.Commit();
    kind = *saved;
    return KindSave::Saved;
}

Sql::Update SetShared(const DocKind& read, bool shared) {
    // The tick goes only on the kind as the window shows it.
    return Sql::UpdateAsRead(QStringLiteral("XZ文件名称"), QStringLiteral("ID = ?"), {read.id},
                             {{QStringLiteral("文件编号"), Sql::As::Text, read.code},
                              {QStringLiteral("文件名称"), Sql::As::Trimmed, read.name},
                              {QStringLiteral("文件类型"), Sql::As::Text, read.typeCode},
                              {QStringLiteral("流程类型"), Sql::As::Trimmed, read.flow},
                              {QStringLiteral("是否公告"), Sql::As::Flag, read.announcement},
                              {QStringLiteral("是否通知"), Sql::As::Flag, read.notice},
                              {QStringLiteral("审批文件"), Sql::As::Flag, read.approval}},
                             {{QStringLiteral("公用"), Sql::As::Flag, read.shared, shared, Bit(shared)}});
}

KindDelete DeleteKind(const DocKind& read, const QList<qint64>& files) {
    const qint64 id = read.id;
    Sql::Transaction tx;
    const auto kind = HeldKind(id);
    if (!kind) {
        tx.Commit();
        return KindDelete::NotFound;
    }
    // The kind as the window shows it, and its files as the window lists them (by its
    // code), held until the delete commits. Its numbering rule, files, template, route,
    // options and usage departments go with it, in this transaction.
    using Sql::As;
    bool asRead = Sql::HeldAsRead(QStringLiteral("XZ文件名称"), QStringLiteral("ID = ?"), {id},
                                  {{QStringLiteral("文件编号"), As::Trimmed, read.code, read.code},
                                   {QStringLiteral("文件名称"), As::Trimmed, read.name, read.name},
                                   {QStringLiteral("文件类型"), As::Trimmed, read.typeCode, read.typeCode},
                                   {QStringLiteral("流程类型"), As::Trimmed, read.flow, read.flow},
                                   {QStringLiteral("是否公告"), As::Flag, read.announcement, read.announcement},
                                   {QStringLiteral("是否通知"), As::Flag, read.notice, read.notice},
                                   {QStringLiteral("审批文件"), As::Flag, read.approval, read.approval},
                                   {QStringLiteral("公用"), As::Flag, read.shared, read.shared}}) == Sql::Update::Saved;
    if (asRead) {
        // A file another removed meanwhile goes as the user meant; one another added stays
        // with the kind.
        const QSet<qint64> listed(files.cbegin(), files.cend());
        for (const qint64 file : Sql::List(QStringLiteral("SELECT ID FROM ") + Sql::Locked(QStringLiteral("XZ文件附件模板")) +
                                               QStringLiteral(" WHERE 文件编号 = ?"),
                                           {kind->code}, [](const Sql::Row& r) { return r.Long(0); }))
            if (!listed.contains(file)) asRead = false;
    }
    if (!asRead) {
        tx.Commit();
        return KindDelete::ChangedMeanwhile;
    }
    Sql::Execute(QStringLiteral("DELETE FROM 编码规则 WHERE 名称 = ? AND 编号 = ?"), {kind->name, kind->code});
    Sql::Execute(QStringLiteral("DELETE FROM XZ文件附件模板 WHERE 行政文件ID = ? OR 文件编号 = ?"), {id, kind->code});
    // Table and column names come from the registrations in the code, never from input.
    for (const Dependent& d : Dependents()) {
        const QString sql = d.parentTable.isEmpty()
            ? QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.table, d.column)
            : QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT ID FROM %3 WHERE %4 = ?)")
                  .arg(d.table, d.column, d.parentTable, d.parentColumn);
        Sql::Execute(sql, {d.key == KindKey::ByCode ? QVariant(kind->code) : QVariant(id)});
    }
    Sql::Execute(QStringLiteral("DELETE FROM XZ文件名称 WHERE ID = ?"), {id});
    tx.Commit();
    return KindDelete::Deleted;
}

bool RegisterDependent(const QString& table, const QString& column, KindKey key, const QString& parentTable,
                       const QString& parentColumn) {
    DependentList().append({table, column, key, parentTable, parentColumn});
    return true;
}

QList<Dependent> Dependents() { return DependentList(); }

// ---- numbering rule ----

NumberingRule LoadRule(const QString& name, const QString& code) {
    const auto rule = Sql::First(
        QStringLiteral("SELECT 文头, 流水号位数, 是否含年, 是否含月, 是否部门简称 FROM 编码规则 WHERE 名称 = ? AND 编号 = ?"
                       " ORDER BY UniqueID"),
        {name, code}, [](const Sql::Row& r) { return NumberingRule{r.Text(0), r.Int(1), r.Flag(2), r.Flag(3), r.Flag(4)}; });
    return rule.value_or(NumberingRule{});
}

void SaveRule(const QString& name, const QString& code, const NumberingRule& rule) {
    const QVariantList values{rule.head, rule.digits, Bit(rule.year), Bit(rule.month), Bit(rule.deptShort), name, code};
    // The kind's rule row as stored now, held until the save commits: two consoles saving
    // the first rule of a kind at once store one row, the second over the first's.
    Sql::Transaction tx;
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("编码规则")) + QStringLiteral(" WHERE 名称 = ? AND 编号 = ?"),
                    {name, code}))
        Sql::Execute(QStringLiteral("UPDATE 编码规则 SET 文头 = ?, 流水号位数 = ?, 是否含年 = ?, 是否含月 = ?, 是否部门简称 = ?"
                                    " WHERE 名称 = ? AND 编号 = ?"),
                     values);
    else
        Sql::Execute(QStringLiteral("INSERT INTO 编码规则 (文头, 流水号位数, 是否含年, 是否含月, 是否部门简称, 名称, 编号)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     values);
    tx.Commit();
}

// ---- custom-document switch ----

std::optional<QString> LoadCustomDocuments() {
    return Sql::First(QStringLiteral("SELECT Value FROM SystemSetup WHERE Code = ?"), {kCustomCode},
                      [](const Sql::Row& r) { return r.Text(0); });
}

void SetCustomDocuments(bool allowed) {
    const QString value = allowed ? kYes : kNo;
    Sql::Transaction tx;
    // The switch's row as stored now, held until the write commits: two consoles setting
    // it at once store one row.
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("SystemSetup")) + QStringLiteral(" WHERE Code = ?"),
                    {kCustomCode}))
        Sql::Execute(QStringLiteral("UPDATE SystemSetup SET Value = ? WHERE Code = ?"), {value, kCustomCode});
    else
        Sql::Execute(QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES (?, ?)"), {kCustomCode, value});
    tx.Commit();
}

}
