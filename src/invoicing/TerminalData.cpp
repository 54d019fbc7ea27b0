/*
 * Reads and writes the rows that tie a department to its invoicing terminal codes, along with the
 * department and office rows a terminal screen shows. Each loader runs one query and maps its rows
 * into Department, Office, Terminal or ListRow, and most of them strip CR LF pairs from names,
 * bank texts and addresses. SaveTerminal works inside one transaction. It checks the department,
 * then the paper terminal code, then inserts a new row or updates the changed columns of the
 * stored one, and last updates the office's address and bank. A failed check returns its result at
 * once without reaching the commit.
 */
#include "invoicing/TerminalData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDateTime>

namespace TerminalData {
namespace {
// Only CR LF pairs are removed; a lone CR or LF stays. For example, "A\r\nB" becomes "AB".
QString NoCrLf(QString s) { return s.remove(QStringLiteral("\r\n")); }
// A null column yields an empty text before Text is asked for it, so a stored null and a stored
// empty text load alike into a Terminal.
QString Cell(const Sql::Row& r, int i) { return r.IsNull(i) ? QString() : r.Text(i); }
}

// ("X Bank", "123") gives "X Bank 123"; ("X Bank 123", "123") stays "X Bank 123" because the
// account already ends it; an empty account returns the bank as it is.
QString BankText(const QString& bank, const QString& account) {
    if (account.isEmpty() || bank.endsWith(account)) return bank;
    return bank + QLatin1Char(' ') + account;
}

// Because of the left join, a department with no parent row still passes: its missing parent end
// date reads as null.
QList<Department> LoadOwnDepartment(const QString& deptCode) {
    return Sql::List(
        "select 职能部门new.职能部门编号, 职能部门new.职能部门名称 from 职能部门new"
        " left join 上级部门new on 职能部门new.职能部门编号 = 上级部门new.职能部门编号"
        " where 职能部门new.终止日期 is null and 上级部门new.终止日期 is null and 职能部门new.职能部门编号 = ?",
        {deptCode}, [](const Sql::Row& r) { return Department{r.Text(0), NoCrLf(r.Text(1))}; });
}

// When several in-use rows share the code, the one with the lowest 职能部门ID gives the name; none
// gives nullopt.
std::optional<QString> LoadDepartmentName(const QString& deptCode) {
    return Sql::First("select 职能部门名称 from 职能部门new where 职能部门编号 = ? and 终止日期 is null order by 职能部门ID",
                      {deptCode}, [](const Sql::Row& r) { return NoCrLf(r.Text(0)); });
}

// Unlike the department queries, this one has no end-date filter.
std::optional<Office> LoadOffice(const QString& deptCode) {
    const QList<Office> offices = Sql::List(
        "select GYD_ID, GYD_DH, GYD_Name, 百望云机构代码, 开户银行, 银行账号, 办公地址 from 设置管理处"
        " where 对应部门代号 = ? order by GYD_ID",
        {deptCode}, [](const Sql::Row& r) {
            // The fifth field is the joined display text; the last keeps the raw bank column,
            // which SaveTerminal compares and writes back to the office.
            return Office{r.Long(0), r.Text(1), r.Text(2), r.Text(3), BankText(r.Text(4), r.Text(5)), r.Text(6), r.Text(4)};
        });
    // The rows come ordered by GYD_ID, so taking the last keeps the office with the highest ID.
    if (offices.isEmpty()) return std::nullopt;
    return offices.last();
}

// With several rows for one department, the lowest ID wins.
std::optional<Terminal> LoadTerminal(const QString& deptCode) {
    return Sql::First(
        "select ID, 部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码, 百望云机构名称,"
        " 开户银行及账号, 营业地址及电话, 开票机器地点, 电票终端代码"
        " from 开票部门对应开票终端设置 where 部门代号 = ? order by ID",
        {deptCode}, [](const Sql::Row& r) {
            Terminal t;
            t.id = r.Long(0);
            t.deptCode = Cell(r, 1);
            t.deptName = Cell(r, 2);
            t.officeCode = Cell(r, 3);
            t.officeName = Cell(r, 4);
            t.paperCode = Cell(r, 5);
            t.orgCode = Cell(r, 6);
            t.orgName = Cell(r, 7);
            t.bank = Cell(r, 8);
            t.address = Cell(r, 9);
            t.place = Cell(r, 10);
            t.einvoiceCode = Cell(r, 11);
            return t;
        });
}

// `read` is the terminal as loaded and `now` as edited; `office` and `officeNow` are the office as
// loaded and as edited. out.id tells the caller which row was saved, even on failure.
SaveOutcome SaveTerminal(const Terminal& read, const Terminal& now, const std::optional<Office>& office,
                         const std::optional<Office>& officeNow) {
    using Sql::As;
    const QString paper = now.paperCode.trimmed();
    const QString bank = NoCrLf(now.bank.trimmed());
    const QString address = NoCrLf(now.address.trimmed());
    // One timestamp serves both the start date and Updatedate, so the two always match.
    const QVariant time = Sql::DateTimeValue(QDateTime::currentDateTime());
    const QString table = QStringLiteral("开票部门对应开票终端设置");

    // Every early return below leaves before tx.Commit().
    Sql::Transaction tx;
    SaveOutcome out;
    out.id = read.id;
    // The department, stored and in use, held to the commit; a new row carries its name
    // as stored now, whatever the tree showed when the window opened.
    if (!Sql::CodesNotStored("职能部门new", "职能部门编号", {now.deptCode}, Sql::Holding::LiveRow).isEmpty()) {
        out.result = SaveResult::DepartmentGone;
        return out;
    }
    // If no in-use row is found, the name the screen held is used instead.
    const QString deptName =
        Sql::First("select 职能部门名称 from " + Sql::Locked("职能部门new") +
                       " where 职能部门编号 = ? and 终止日期 is null order by 职能部门ID",
                   {now.deptCode}, [](const Sql::Row& r) { return NoCrLf(r.Text(0)); })
            .value_or(now.deptName);
    // An ID of 0 means the screen is adding a row; a row found here turns the save into an update.
    if (read.id == 0) {
        // A row for the department another administrator added meanwhile is the one saved.
        out.id = Sql::First("select ID from " + Sql::Locked(table) + " where 部门代号 = ? order by ID", {now.deptCode},
                            [](const Sql::Row& r) { return r.Long(0); })
                     .value_or(0);
    }
    if (!paper.isEmpty()) {
        // A new row may not take a code that any row holds; a stored row only one that
        // no other department holds. Held until the save commits: another console saving
        // the same code at the same moment waits, then finds this one's.
        const auto holder = out.id == 0
            ? Sql::First("select 部门名称 from " + Sql::Locked(table) + " where 开票终端代码 = ? order by ID", {paper},
                         [](const Sql::Row& r) { return r.Text(0); })
            : Sql::First("select 部门名称 from " + Sql::Locked(table) + " where 部门代号 <> ? and 开票终端代码 = ? order by ID",
                         {now.deptCode, paper}, [](const Sql::Row& r) { return r.Text(0); });
        if (holder) {
            // The same holder means "exists" for an insert and "used by" for an update; usedBy
            // carries its department name.
            out.result = out.id == 0 ? SaveResult::CodeExists : SaveResult::CodeUsedBy;
            out.usedBy = *holder;
            return out;
        }
    }

    // The paper code, place and e-invoice code go through TextOrNull, while the org and bank texts
    // are written as plain trimmed texts.
    const QVariant paperValue = Sql::TextOrNull(paper);
    const QVariant place = Sql::TextOrNull(now.place.trimmed());
    const QVariant einvoice = Sql::TextOrNull(now.einvoiceCode.trimmed());
    if (out.id == 0) {
        // The office read with the department, as stored now: still the department's and
        // in use.
        QString officeCode = now.officeCode, officeName = now.officeName;
        if (office) {
            const auto stored = Sql::First("select GYD_DH, GYD_Name from " + Sql::Locked("设置管理处") +
                                               " where GYD_ID = ? and 对应部门代号 = ? and 终止日期 is null",
                                           {office->id, now.deptCode},
                                           [](const Sql::Row& r) { return QStringList{r.Text(0), r.Text(1)}; });
            // The office fails when its row no longer belongs to the department, is ended, or its
            // code fails the live-row check.
            if (!stored || !Sql::CodesNotStored("设置管理处", "GYD_DH", {stored->value(0)}, Sql::Holding::LiveRow).isEmpty()) {
                out.result = SaveResult::OfficeGone;
                return out;
            }
            // The insert takes the office code and name as stored, not as the screen showed them.
            officeCode = stored->value(0);
            officeName = stored->value(1);
        }
        // The delete date is written null and the new row's ID comes back as out.id.
        out.id = Sql::InsertGetId(
            "insert into 开票部门对应开票终端设置 (部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码,"
            " 百望云机构名称, 开户银行及账号, 营业地址及电话, 开票机器地点, 电票终端代码, 启用日期, 删除日期, CzyDH, Updatedate)"
            " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null, ?, ?)",
            {now.deptCode, deptName, officeCode, officeName, paperValue, now.orgCode.trimmed(),
             now.orgName.trimmed(), bank, address, place, einvoice, time, CurrentUserNo, time},
            "ID");
    } else {
        // A null column reads as empty; a text written empty stays an empty text.
        const QList<Sql::Field> fields = {
            {"开票终端代码", As::Trimmed, read.paperCode, now.paperCode, paperValue},
            {"百望云机构代码", As::Trimmed, read.orgCode, now.orgCode, now.orgCode.trimmed()},
            {"百望云机构名称", As::Trimmed, read.orgName, now.orgName, now.orgName.trimmed()},
            {"开户银行及账号", As::Trimmed, read.bank, now.bank, bank},
            {"营业地址及电话", As::Trimmed, read.address, now.address, address},
            {"开票机器地点", As::Trimmed, read.place, now.place, place},
            {"电票终端代码", As::Trimmed, read.einvoiceCode, now.einvoiceCode, einvoice},
        };
        // A successful update also resets the start date, clears the delete date and records the
        // operator and time.
        const QList<QPair<QString, QVariant>> stamps = {
            {"启用日期", time}, {"删除日期", QVariant(QMetaType::fromType<QDateTime>())}, {"CzyDH", CurrentUserNo}, {"Updatedate", time}};
        // Any other result falls through to the office step.
        switch (Sql::UpdateChanged(table, "ID = ?", {out.id}, fields, stamps)) {
        case Sql::Update::ChangedMeanwhile: out.result = SaveResult::ChangedMeanwhile; return out;
        case Sql::Update::Gone: out.result = SaveResult::RowGone; return out;
        default: break;
        }
    }
    // The office is touched only when both its loaded and edited versions are given.
    if (office && officeNow) {
        const auto written = [](const QString& text) { return NoCrLf(text.trimmed()); };
        const QList<Sql::Field> fields = {
            {"办公地址", As::Text, office->address, officeNow->address, written(officeNow->address)},
            {"开户银行", As::Text, office->bankColumn, officeNow->bankColumn, written(officeNow->bankColumn)},
        };
        bool changed = false;
        // UpdateChanged is skipped when neither field differs.
        for (const Sql::Field& f : fields) changed = changed || !Sql::Same(f.as, f.read, f.now);
        if (changed) {
            switch (Sql::UpdateChanged("设置管理处", "GYD_ID = ?", {office->id}, fields)) {
            case Sql::Update::ChangedMeanwhile: out.result = SaveResult::ChangedMeanwhile; return out;
            // Here a vanished row is reported as the office gone, not the terminal row.
            case Sql::Update::Gone: out.result = SaveResult::OfficeGone; return out;
            default: break;
            }
        }
    }
    // This is reached only after every check and write succeeded.
    tx.Commit();
    return out;
}

// The row is deleted only if each listed column still matches, after trimming, what was read; the
// result reports a change or a vanished row.
Sql::Update DeleteTerminal(const Terminal& read) {
    using Sql::As;
    return Sql::DeleteAsRead(QStringLiteral("开票部门对应开票终端设置"), QStringLiteral("ID = ?"), {read.id},
                             {{"部门代号", As::Trimmed, read.deptCode},
                              {"部门名称", As::Trimmed, read.deptName},
                              {"管理处代码", As::Trimmed, read.officeCode},
                              {"管理处名称", As::Trimmed, read.officeName},
                              {"开票终端代码", As::Trimmed, read.paperCode},
                              {"百望云机构代码", As::Trimmed, read.orgCode},
                              {"百望云机构名称", As::Trimmed, read.orgName},
                              {"开户银行及账号", As::Trimmed, read.bank},
                              {"营业地址及电话", As::Trimmed, read.address},
                              {"开票机器地点", As::Trimmed, read.place},
                              {"电票终端代码", As::Trimmed, read.einvoiceCode}});
}

// Rows are sorted by department name, then ID; the bank and address lose CR LF pairs, while the
// other columns come as stored.
QList<ListRow> LoadList() {
    return Sql::List(
        "select 部门名称, 开票终端代码, 电票终端代码, 百望云机构代码, 百望云机构名称, 开户银行及账号, 营业地址及电话"
        " from 开票部门对应开票终端设置 order by 部门名称, ID",
        {}, [](const Sql::Row& r) {
            return ListRow{r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4), NoCrLf(r.Text(5)), NoCrLf(r.Text(6))};
        });
}

}  // namespace TerminalData
