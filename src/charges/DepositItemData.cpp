#include "charges/DepositItemData.h"

#include "db/Saving.h"
#include "db/Sql.h"

#include <QSet>
#include <QStringList>

namespace DepositItemData {
namespace {
const QString kSelect = QStringLiteral(
    "SELECT DH, XM, 显示名称, 收费类别, 对应科目, 票据类型, 税率, 应税科目, bz FROM SetupSFXM WHERE 押金 = 1 ORDER BY ");

DepositItem Map(const Sql::Row& r) {
    DepositItem t;
    t.code = r.Text(0);
    t.name = r.Text(1);
    t.displayName = r.Text(2);
    t.category = r.Text(3);
    t.subject = r.Text(4);
    if (!r.IsNull(5)) t.billKind = r.Text(5);
    if (!r.IsNull(6)) t.rate = r.Double(6);
    t.taxSubject = r.Text(7);
    t.remark = r.Text(8);
    return t;
}

bool AllDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A digit string plus one, without leading zeros beyond two digits ("09" → "10",
// "99" → "100").
QString PlusOne(const QString& digits) {
    QString s = digits;
    int i = int(s.size()) - 1;
    while (i >= 0 && s.at(i) == QLatin1Char('9')) s[i--] = QLatin1Char('0');
    if (i < 0) s.prepend(QLatin1Char('1'));
    else s[i] = QChar(s.at(i).unicode() + 1);
    while (s.size() > 2 && s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
    if (s.size() < 2) s.prepend(QLatin1Char('0'));
    return s;
}

bool CodeTaken(const QString& code) { return Sql::Exists("SELECT 1 FROM " + Sql::Locked("SetupSFXM") + " WHERE DH = ?", {code}); }

QString NextCode(const QStringList& codes) {
    QString highest;
    for (const QString& c : codes)
        if (AllDigits(c) && (c.size() > highest.size() || (c.size() == highest.size() && c > highest))) highest = c;
    if (highest.isEmpty()) highest = QStringLiteral("00");
    const QSet<QString> taken(codes.begin(), codes.end());
    QString code = PlusOne(highest);
    while (taken.contains(code)) code = PlusOne(code);
    return code;
}
}

QList<DepositItem> LoadDepositItems(Order order) { return Sql::List(kSelect + ChargeItemData::OrderBy(order), {}, Map); }

QString NewItemCode() {
    return NextCode(Sql::List("SELECT DH FROM SetupSFXM WHERE DH IS NOT NULL", {}, [](const Sql::Row& r) { return r.Text(0); }));
}

SaveResult AddDepositItem(const DepositItem& t) {
    // The check and the insert run in one transaction: the check is the guard also on a
    // database whose tables carry no unique key on the code.
    Sql::Transaction tx;
    if (CodeTaken(t.code)) return SaveResult::CodeTaken;
    // The item's subjects, stored, held to the commit. Any row: the subject tree offers
    // ended subjects to choose.
    if (!Sql::CodesNotStored("财务科目", "科目代号", ChargeItemData::SubjectsWritten({}, t.subject, {}, t.taxSubject, true),
                             Sql::Holding::AnyRow)
             .isEmpty())
        return SaveResult::SubjectGone;
    try {
        Sql::Execute(
            "INSERT INTO SetupSFXM (DH, XM, bz, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目, 押金)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
            {t.code, Sql::TextOrNull(t.name), Sql::TextOrNull(t.remark), Sql::TextOrNull(t.subject),
             Sql::TextOrNull(t.displayName), kCategory, t.billKind ? QVariant(*t.billKind) : Sql::NullText(),
             t.rate.value_or(0.0), Sql::TextOrNull(t.taxSubject)});
    } catch (const DbError&) {
        // Another user inserted the code between the check and the insert: the unique
        // index refused it.
        if (CodeTaken(t.code)) return SaveResult::CodeTaken;
        throw;
    }
    tx.Commit();
    return SaveResult::Saved;
}

namespace {
// The columns of a deposit item: as the window read it and as it holds it now.
QList<Sql::Field> Fields(const DepositItem& read, const DepositItem& now) {
    using Sql::As;
    const auto rate = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>()); };
    const QString billKind = read.billKind.value_or(QString());
    return {
        {"XM", As::Text, Sql::TextOrNull(read.name), Sql::TextOrNull(now.name)},
        {"bz", As::Lines, Sql::TextOrNull(read.remark), Sql::TextOrNull(now.remark)},
        {"对应科目", As::Text, Sql::TextOrNull(read.subject), Sql::TextOrNull(now.subject)},
        {"显示名称", As::Text, Sql::TextOrNull(read.displayName), Sql::TextOrNull(now.displayName)},
        // Every deposit item this screen writes is of the category "押金".
        {"收费类别", As::Text, read.category, kCategory},
        // Not chosen: the stored bill kind stays.
        {"票据类型", As::Text, billKind, now.billKind.value_or(billKind)},
        // An empty rate box stores 0.
        {"税率", As::Number, rate(read.rate), now.rate.value_or(0.0)},
        {"应税科目", As::Text, Sql::TextOrNull(read.taxSubject), Sql::TextOrNull(now.taxSubject)},
    };
}
}

SaveResult UpdateDepositItem(const QString& code, const DepositItem& read, const DepositItem& now) {
    Sql::Transaction tx;
    // A subject written anew, stored, held to the commit (ended ones too: the tree offers
    // them).
    if (!Sql::CodesNotStored("财务科目", "科目代号",
                             ChargeItemData::SubjectsWritten(read.subject, now.subject, read.taxSubject, now.taxSubject, false),
                             Sql::Holding::AnyRow)
             .isEmpty())
        return SaveResult::SubjectGone;
    switch (Sql::UpdateChanged("SetupSFXM", "DH = ? AND 押金 = 1", {code}, Fields(read, now))) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: tx.Commit(); return SaveResult::Saved;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::NotFound;
    }
    return SaveResult::NotFound;
}

bool DeleteDepositItem(const DepositItem& read) {
    // The code is all that keys an item, and another may give it again: the item is the
    // one shown only while every column the window read is stored as read.
    return Sql::DeleteAsRead("SetupSFXM", "DH = ? AND 押金 = 1", {read.code}, Fields(read, read)) == Sql::Update::Saved;
}

}
