#include "charges/OfficeData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDateTime>

namespace OfficeData {
namespace {
// The department's name for an office's department code (blanks around the code do
// not count); ended departments are named as well.
const QString kDepartmentName = QStringLiteral(
    "(SELECT MIN(d.职能部门名称) FROM 职能部门new d WHERE d.职能部门编号 = LTRIM(RTRIM(o.对应部门代号)))");

const QString kListColumns = QStringLiteral(
    "o.GYD_ID, o.GYD_DH, o.GYD_Name, o.办公地址, %1, o.GYD_fzrName, o.GYD_tel, o.GYD_wxtel, o.传真, o.联系电话1, o.联系电话2")
                                 .arg(kDepartmentName);

ListRow MapListRow(const Sql::Row& r) {
    return {r.Long(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(5),
            r.Text(6), r.Text(7), r.Text(8), r.Text(9), r.Text(10)};
}

// A text column: null stays null.
QString Nullable(const Sql::Row& r, int i) { return r.IsNull(i) ? QString() : r.Text(i); }
QVariant Param(const QString& text) { return text.isNull() ? Sql::NullText() : QVariant(text); }

Office MapOffice(const Sql::Row& r) {
    Office o;
    o.id = r.Long(0);
    o.code = r.Text(1);
    o.name = Nullable(r, 2);
    o.nameEng = Nullable(r, 3);
    o.head = Nullable(r, 4);
    o.tel = Nullable(r, 5);
    o.repairTel = Nullable(r, 6);
    o.departmentCode = Nullable(r, 7);
    o.departmentName = r.Text(8);
    o.fax = Nullable(r, 9);
    o.phone1 = Nullable(r, 10);
    o.phone2 = Nullable(r, 11);
    o.description = Nullable(r, 12);
    o.address = Nullable(r, 13);
    o.addressEng = Nullable(r, 14);
    if (!r.IsNull(15)) o.settlementBase = r.Double(15);
    o.settlementBaseText = r.Text(15);
    o.accountHolder = Nullable(r, 16);
    o.bank = Nullable(r, 17);
    o.account = Nullable(r, 18);
    o.estateAddress = Nullable(r, 19);
    o.estateDetail = Nullable(r, 20);
    if (!r.IsNull(21)) o.projectType = r.Int(21);
    o.interfaceCalls = r.Flag(22);
    return o;
}

// The columns an insert writes besides the code, in the order of kWritten.
const QStringList kWritten = {
    "GYD_Name", "GYD_Name_eng", "GYD_fzrName", "GYD_tel", "GYD_wxtel", "对应部门代号", "传真", "联系电话1", "联系电话2",
    "管理处基本情况", "开始日期", "终止日期", "办公地址", "办公地址_eng", "结帐差额基数", "单位名称", "开户银行", "银行账号",
    "不动产地址", "不动产详细地址", "czydh", "Updatedate", "商用物业"};

QVariantList Values(const Office& o) {
    return {Param(o.name), Param(o.nameEng), Param(o.head), Param(o.tel), Param(o.repairTel), Param(o.departmentCode),
            Param(o.fax), Param(o.phone1), Param(o.phone2), Param(o.description),
            Sql::DateValue(QDate::currentDate()), Sql::NullText(), Param(o.address), Param(o.addressEng),
            o.settlementBase ? QVariant(*o.settlementBase) : QVariant(QMetaType::fromType<double>()),
            Param(o.accountHolder), Param(o.bank), Param(o.account), Param(o.estateAddress), Param(o.estateDetail),
            CurrentUserNo, Sql::AuditNow(),
            o.projectType ? QVariant(*o.projectType) : QVariant(QMetaType::fromType<int>())};
}

// The office's department, stored and in use, checked and held in the save's transaction
// (blanks around the code do not count, as the list names it).
bool DepartmentGone(const QString& code) {
    return !Sql::CodesNotStored("职能部门new", "职能部门编号", {code.trimmed()}, Sql::Holding::LiveRow).isEmpty();
}

// Every column the window shows of an office, as it read them, compared as the window
// shows them: what a delete or a switch of the office acts on.
QList<Sql::Field> ShownFields(const Office& read) {
    using Sql::As;
    const auto text = [](const char* column, const QString& value) {
        return Sql::Field{QString::fromUtf8(column), As::Text, Param(value), Param(value)};
    };
    const QVariant type = read.projectType ? QVariant(*read.projectType) : QVariant(QMetaType::fromType<int>());
    return {
        {"GYD_DH", As::Text, read.code, read.code},
        text("GYD_Name", read.name),
        text("GYD_Name_eng", read.nameEng),
        text("GYD_fzrName", read.head),
        text("GYD_tel", read.tel),
        text("GYD_wxtel", read.repairTel),
        text("对应部门代号", read.departmentCode),
        text("传真", read.fax),
        text("联系电话1", read.phone1),
        text("联系电话2", read.phone2),
        {"管理处基本情况", As::Lines, Param(read.description), Param(read.description)},
        text("办公地址", read.address),
        text("办公地址_eng", read.addressEng),
        {"结帐差额基数", As::Text, read.settlementBaseText, read.settlementBaseText},
        text("单位名称", read.accountHolder),
        text("开户银行", read.bank),
        text("银行账号", read.account),
        text("不动产地址", read.estateAddress),
        text("不动产详细地址", read.estateDetail),
        {"商用物业", As::Text, type, type},
        {"接口调用", As::Flag, read.interfaceCalls, read.interfaceCalls},
    };
}

QString WithoutBreaks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) out.append(c);
    return out;
}
}

QList<ListRow> LoadOffices() {
    return Sql::List("SELECT " + kListColumns + " FROM 设置管理处 o WHERE o.终止日期 IS NULL ORDER BY o.GYD_DH", {},
                     MapListRow);
}

std::optional<ListRow> LoadListRow(qint64 id) {
    return Sql::First("SELECT " + kListColumns + " FROM 设置管理处 o WHERE o.GYD_ID = ?", {id}, MapListRow);
}

std::optional<Office> LoadOffice(qint64 id) {
    return Sql::First(
        "SELECT o.GYD_ID, o.GYD_DH, o.GYD_Name, o.GYD_Name_eng, o.GYD_fzrName, o.GYD_tel, o.GYD_wxtel, o.对应部门代号, " +
            kDepartmentName +
            ", o.传真, o.联系电话1, o.联系电话2, o.管理处基本情况, o.办公地址, o.办公地址_eng, o.结帐差额基数, o.单位名称,"
            " o.开户银行, o.银行账号, o.不动产地址, o.不动产详细地址, o.商用物业, o.接口调用"
            " FROM 设置管理处 o WHERE o.GYD_ID = ?",
        {id}, MapOffice);
}

SaveResult AddOffice(Office& o) {
    Sql::Transaction tx;
    if (Sql::Exists("SELECT 1 FROM " + Sql::Locked("设置管理处") + " WHERE GYD_DH = ?", {o.code})) return SaveResult::CodeTaken;
    if (DepartmentGone(o.departmentCode)) return SaveResult::DepartmentGone;
    QVariantList params{o.code};
    params << Values(o);
    o.id = Sql::InsertGetId("INSERT INTO 设置管理处 (GYD_DH, " + kWritten.join(", ") + ") VALUES (" +
                                Sql::Placeholders(int(kWritten.size()) + 1) + ")",
                            params, QStringLiteral("GYD_ID"));
    tx.Commit();
    return SaveResult::Saved;
}

SaveResult UpdateOffice(const Office& read, const Office& now) {
    using Sql::As;
    // Texts are compared as stored, Null apart from an empty text (a box of blanks stores
    // an empty text); the amount and the project type by their values, none apart from 0.
    const auto text = [](const char* column, const QString& r, const QString& n) {
        return Sql::Field{QString::fromUtf8(column), As::Value, Param(r), Param(n)};
    };
    const auto type = [](const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>()); };
    const bool sameAmount = read.settlementBase.has_value() == now.settlementBase.has_value() &&
                            read.settlementBase.value_or(0) == now.settlementBase.value_or(0);
    const QString amount = sameAmount ? read.settlementBaseText
                                      : now.settlementBase ? QString::number(*now.settlementBase, 'g', 15) : QString();
    const QList<Sql::Field> fields = {
        text("GYD_Name", read.name, now.name),
        text("GYD_Name_eng", read.nameEng, now.nameEng),
        text("GYD_fzrName", read.head, now.head),
        text("GYD_tel", read.tel, now.tel),
        text("GYD_wxtel", read.repairTel, now.repairTel),
        text("对应部门代号", read.departmentCode, now.departmentCode),
        text("传真", read.fax, now.fax),
        text("联系电话1", read.phone1, now.phone1),
        text("联系电话2", read.phone2, now.phone2),
        {"管理处基本情况", As::Lines, Param(read.description), Param(now.description)},
        text("办公地址", read.address, now.address),
        text("办公地址_eng", read.addressEng, now.addressEng),
        {"结帐差额基数", As::Text, read.settlementBaseText, amount,
         now.settlementBase ? QVariant(*now.settlementBase) : QVariant(QMetaType::fromType<double>())},
        text("单位名称", read.accountHolder, now.accountHolder),
        text("开户银行", read.bank, now.bank),
        text("银行账号", read.account, now.account),
        text("不动产地址", read.estateAddress, now.estateAddress),
        text("不动产详细地址", read.estateDetail, now.estateDetail),
        {"商用物业", As::Text, type(read.projectType), type(now.projectType)},
    };
    Sql::Transaction tx;
    // A department written anew must be stored and in use.
    if (!Sql::Same(As::Text, Param(read.departmentCode), Param(now.departmentCode)) && DepartmentGone(now.departmentCode))
        return SaveResult::DepartmentGone;
    switch (Sql::UpdateChanged("设置管理处", "GYD_ID = ?", {read.id}, fields,
                               {{"czydh", CurrentUserNo}, {"Updatedate", Sql::AuditNow()}})) {
    case Sql::Update::Saved:
    case Sql::Update::Unchanged: tx.Commit(); return SaveResult::Saved;
    case Sql::Update::ChangedMeanwhile: return SaveResult::ChangedMeanwhile;
    case Sql::Update::Gone: return SaveResult::NotFound;
    }
    return SaveResult::NotFound;
}

Sql::Update DeleteOffice(const Office& read, const LockRow& lock) {
    // Every column the window shows, as it read them.
    const QList<Sql::Field> fields = ShownFields(read);
    Sql::Transaction tx;
    // The office first, then its lock row, both held until the delete commits (the order
    // the lock's write takes them in): the lock shown must still be the office's lock as
    // stored, no row where none was shown, the row shown with the state shown.
    if (!Sql::Exists("SELECT 1 FROM " + Sql::Locked("设置管理处") + " WHERE GYD_ID = ?", {read.id})) {
        tx.Commit();
        return Sql::Update::Gone;
    }
    const LockRow stored =
        Sql::First("SELECT ID, 锁定 FROM " + Sql::Locked("房产信息编辑设定") + " WHERE 管理处 = ? ORDER BY ID", {read.code},
                   [](const Sql::Row& r) { return LockRow{r.Flag(1) ? Lock::Locked : Lock::Clear, r.Long(0)}; })
            .value_or(LockRow{});
    if (stored.id != lock.id || stored.state != lock.state) {
        tx.Commit();
        return Sql::Update::ChangedMeanwhile;
    }
    const Sql::Update deleted = Sql::DeleteAsRead("设置管理处", "GYD_ID = ?", {read.id}, fields);
    // The lock rows of the code go with the office, while no office holds the code any more.
    if (deleted == Sql::Update::Saved)
        Sql::Execute("DELETE FROM 房产信息编辑设定 WHERE 管理处 = ? AND NOT EXISTS (SELECT 1 FROM " + Sql::Locked("设置管理处") +
                         " WHERE GYD_DH = ?)",
                     {read.code, read.code});
    tx.Commit();
    return deleted;
}

LockRow LoadLock(const QString& officeCode) {
    const auto row = Sql::First("SELECT ID, 锁定 FROM 房产信息编辑设定 WHERE 管理处 = ? ORDER BY ID", {officeCode},
                                [](const Sql::Row& r) {
                                    return LockRow{r.Flag(1) ? Lock::Locked : Lock::Clear, r.Long(0)};
                                });
    return row.value_or(LockRow{});
}

qint64 WriteLock(qint64 officeId, const QString& officeCode, bool locked) {
    const QVariant now = Sql::DateTimeValue(QDateTime::currentDateTime());
    Sql::Transaction tx;
    // The office the window shows (its ID, under its code) and its lock row as stored now,
    // both held until the write commits: a second console writing the lock at the same
    // moment waits and then finds this row, and an office deleted meanwhile (also one whose
    // code another gave to a new office since) gets no lock row.
    if (!Sql::Exists("SELECT 1 FROM " + Sql::Locked("设置管理处") + " WHERE GYD_ID = ? AND GYD_DH = ? AND 终止日期 IS NULL",
                     {officeId, officeCode})) {
        tx.Commit();
        return 0;
    }
    // The office's row as LoadLock reads it: the one the window showed, or one another
    // console stored meanwhile.
    const std::optional<qint64> stored =
        Sql::First("SELECT ID FROM " + Sql::Locked("房产信息编辑设定") + " WHERE 管理处 = ? ORDER BY ID", {officeCode},
                   [](const Sql::Row& r) { return r.Long(0); });
    if (stored) {
        Sql::Execute("UPDATE 房产信息编辑设定 SET 锁定 = ?, CzyDH = ?, UpdateDate = ? WHERE ID = ?",
                     {locked ? 1 : 0, CurrentUserNo, now, *stored});
        tx.Commit();
        return *stored;
    }
    const qint64 inserted = Sql::InsertGetId(
        "INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate) VALUES (?, ?, ?, ?, ?, ?)",
        {officeCode, locked ? 1 : 0, now, CurrentUserName, CurrentUserNo, now}, QStringLiteral("ID"));
    tx.Commit();
    return inserted;
}

Sql::Update WriteInterfaceCalls(const Office& read, bool allowed) {
    // The office as the window shows it, its switch included: one another changed
    // meanwhile keeps its switch.
    return Sql::UpdateAsRead("设置管理处", "GYD_ID = ?", {read.id}, ShownFields(read),
                             {{"接口调用", Sql::As::Flag, read.interfaceCalls, allowed, allowed ? 1 : 0}});
}

BankColumns JoinBank(const QString& bankBox, const QString& accountBox) {
    const QString bank = WithoutBreaks(bankBox);
    const QString account = WithoutBreaks(accountBox);
    BankColumns c;
    if (!bank.isEmpty() || !account.isEmpty()) c.bank = bank + QLatin1Char(' ') + account;
    if (!account.isEmpty()) c.account = account;
    return c;
}

BankColumns SplitBank(const QString& bank, const QString& account) {
    if (bank.isNull()) return {QStringLiteral(""), QStringLiteral("")};
    const qsizetype blank = bank.indexOf(QLatin1Char(' '));
    if (blank < 0) return {bank, account};
    QString rest = bank.mid(blank + 1);
    qsizetype from = 0, to = rest.size();
    while (from < to && rest.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && rest.at(to - 1) == QLatin1Char(' ')) --to;
    return {bank.left(blank), rest.mid(from, to - from)};
}

}
