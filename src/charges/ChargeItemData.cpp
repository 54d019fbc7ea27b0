#include "charges/ChargeItemData.h"

#include "db/Saving.h"
#include "db/Sql.h"

namespace ChargeItemData {
QString OrderBy(Order order) {
    switch (order) {
    case Order::Code: return QStringLiteral("LEN(DH), DH");
    case Order::Name: return QStringLiteral("LEN(XM), XM");
    case Order::Subject: return QStringLiteral("LEN(对应科目), 对应科目");
    case Order::Category: return QStringLiteral("LEN(收费类别), 收费类别");
    case Order::BillKind: return QStringLiteral("LEN(票据类型), 票据类型");
    }
    return QStringLiteral("LEN(DH), DH");
}

namespace {
const QString kSelect = QStringLiteral(
    "SELECT DH, XM, bz, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目 FROM SetupSFXM ORDER BY ");

ChargeItem Map(const Sql::Row& r) {
    ChargeItem t;
    t.code = r.Text(0);
    t.name = r.Text(1);
    t.remark = r.Text(2);
    t.subject = r.Text(3);
    t.displayName = r.Text(4);
    if (!r.IsNull(5)) t.category = r.Text(5);
    if (!r.IsNull(6)) t.billKind = r.Text(6);
    if (!r.IsNull(7)) t.rate = r.Double(7);
    t.taxSubject = r.Text(8);
    return t;
}

QVariant Optional(const std::optional<QString>& v) { return v ? QVariant(*v) : Sql::NullText(); }

bool CodeTaken(const QString& code) { return Sql::Exists("SELECT 1 FROM " + Sql::Locked("SetupSFXM") + " WHERE DH = ?", {code}); }
}

QStringList SubjectsWritten(const QString& readSubject, const QString& nowSubject, const QString& readTax,
                            const QString& nowTax, bool adding) {
    QStringList out;
    if ((adding || !Sql::Same(Sql::As::Text, readSubject, nowSubject)) && !nowSubject.trimmed().isEmpty()) out << nowSubject;
    if ((adding || !Sql::Same(Sql::As::Text, readTax, nowTax)) && !nowTax.trimmed().isEmpty()) out << nowTax;
    return out;
}

QList<ChargeItem> LoadChargeItems(Order order) { return Sql::List(kSelect + OrderBy(order), {}, Map); }

SaveResult AddChargeItem(const ChargeItem& t) {
    // The check and the insert run in one transaction: the check is the guard also on a
    // database whose tables carry no unique key on the code.
    Sql::Transaction tx;
    if (CodeTaken(t.code)) return SaveResult::CodeTaken;
    // The item's subjects, stored, held to the commit. Any row: the subject tree offers
    // ended subjects to choose.
    if (!Sql::CodesNotStored("财务科目", "科目代号", SubjectsWritten({}, t.subject, {}, t.taxSubject, true),
                             Sql::Holding::AnyRow)
             .isEmpty())
        return SaveResult::SubjectGone;
    try {
        Sql::Execute(
            "INSERT INTO SetupSFXM (DH, XM, bz, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {t.code, t.name, Sql::TextOrNull(t.remark), t.subject, t.displayName, Optional(t.category),
             Optional(t.billKind), t.rate.value_or(0.0), Sql::TextOrNull(t.taxSubject)});
    } catch (const DbError&) {
        // Another user inserted the code between the test and the insert: the unique
        // index refused it.
        if (CodeTaken(t.code)) return SaveResult::DuplicateKey;
        throw;
    }
    tx.Commit();
    return SaveResult::Saved;
}

namespace {
// The columns of an item: as the window read it and as it holds it now.
QList<Sql::Field> Fields(const ChargeItem& read, const ChargeItem& now) {
    using Sql::As;
    const auto rate = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>()); };
    const QString category = read.category.value_or(QString()), billKind = read.billKind.value_or(QString());
    return {
        {"XM", As::Text, read.name, now.name},
        {"bz", As::Lines, Sql::TextOrNull(read.remark), Sql::TextOrNull(now.remark)},
        {"对应科目", As::Text, read.subject, now.subject},
        {"显示名称", As::Text, read.displayName, now.displayName},
        // Not chosen: the stored category (bill kind) stays.
        {"收费类别", As::Text, category, now.category.value_or(category)},
        {"票据类型", As::Text, billKind, now.billKind.value_or(billKind)},
        // An empty rate box stores 0.
        {"税率", As::Number, rate(read.rate), now.rate.value_or(0.0)},
        {"应税科目", As::Text, Sql::TextOrNull(read.taxSubject), Sql::TextOrNull(now.taxSubject)},
    };
}
}

SaveResult UpdateChargeItem(const QString& code, const ChargeItem& read, const ChargeItem& now) {
    const QList<Sql::Field> fields = Fields(read, now);
    Sql::Transaction tx;
    // A subject written anew, stored, held to the commit (ended ones too: the tree offers
    // them).
    if (!Sql::CodesNotStored("财务科目", "科目代号",
                             SubjectsWritten(read.subject, now.subject, read.taxSubject, now.taxSubject, false),
                             Sql::Holding::AnyRow)
             .isEmpty())
        return SaveResult::SubjectGone;
    switch (Sql::UpdateChanged("SetupSFXM", "DH = ?", {code}, fields)) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: tx.Commit(); return SaveResult::Saved;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::NotFound;
    }
    return SaveResult::NotFound;
}

DeleteResult DeleteChargeItem(const ChargeItem& read) {
    Sql::Transaction tx;
    // The item first, then the settings that use it, both held until the delete commits: a
    // console adding a setting for the item holds them in the same order, and one waits.
    if (!CodeTaken(read.code)) return DeleteResult::NotFound;
    if (Sql::Exists("SELECT 1 FROM " + Sql::Locked("收款年月性质对应科目设置") + " WHERE 收费项目代号 = ?", {read.code}))
        return DeleteResult::InUse;
    // The code is all that keys an item, and another may give it again: the item is the
    // one shown only while every column the window read is stored as read.
    const Sql::Update deleted = Sql::DeleteAsRead("SetupSFXM", "DH = ?", {read.code}, Fields(read, read));
    tx.Commit();
    return deleted == Sql::Update::Saved ? DeleteResult::Deleted : DeleteResult::NotFound;
}

}
