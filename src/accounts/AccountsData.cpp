#include "accounts/AccountsData.h"

#include "common/Session.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QRegularExpression>

namespace AccountsData {
namespace {
int Flag(bool on) { return on ? 1 : 0; }
// Updatedate of a subject is a DATETIME: written as a date-time value, which the server
// reads alike under every login language.
QVariant StampNow() { return Sql::DateTimeValue(QDateTime::currentDateTime()); }
}

std::optional<SubjectRecord> LoadSubject(const QString& code) {
    return Sql::First(QStringLiteral("SELECT s.科目代号, s.科目名称, s.上级科目代号, s.预算, s.非预算, s.其他, s.支出项, s.备注,"
                                     " c.类别, c.税额科目, t.科目名称, s.费用类别"
                                     " FROM 财务科目 s LEFT JOIN 科目类别 c ON s.费用类别 = c.类别"
                                     " LEFT JOIN 财务科目 t ON t.科目代号 = c.税额科目"
                                     " WHERE s.科目代号 = ?"),
                      {code}, [](const Sql::Row& r) {
                          SubjectRecord rec;
                          rec.subject = {r.Text(0), r.Text(1), r.Text(2), r.Flag(3), r.Flag(4), r.Flag(5), r.Flag(6), r.Text(7),
                                         r.Text(11)};
                          rec.category = r.Text(8);
                          rec.tax = {r.Text(9), r.Text(10)};
                          return rec;
                      });
}

Chart ReadChart() {
    Chart chart;
    Sql::Reader q(QStringLiteral("SELECT 科目代号, 科目名称, 上级科目代号, 终止日期 FROM 财务科目 ORDER BY LEN(科目代号), 科目代号"));
    while (q.Next()) {
        const Sql::Row r = q.Current();
        chart.subjects.append(SubjectTree::Subject{r.Text(0), r.Text(1), r.Text(2)});
        chart.ended.push_back(!r.IsNull(3));
    }
    return chart;
}

QList<SubjectTree::Subject> Chart::Active() const {
    QList<SubjectTree::Subject> out;
    out.reserve(subjects.size());
    for (qsizetype i = 0; i < subjects.size(); ++i)
        if (!ended[size_t(i)]) out.append(subjects[i]);
    return out;
}

// In a save's transaction, what it finds stays so until the save commits: another console
// adding the same code, or deleting the subject, at the same moment waits.
bool SubjectExists(const QString& code) {
    return Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("财务科目")) + QStringLiteral(" WHERE 科目代号 = ?"),
                       {code});
}

QString SubjectName(const QString& code) {
    return Sql::Text(Sql::Scalar(QStringLiteral("SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = ?"), {code}));
}

bool ValidSubjectCode(const QString& code) {
    static const QRegularExpression re(QStringLiteral("^[0-9.\\-]+$"));
    return re.match(code).hasMatch();
}

AddResult AddSubject(const Subject& s) {
    Sql::Transaction tx;
    if (SubjectExists(s.code)) return AddResult::CodeTaken;
    // A child is stored only under a parent that is stored and in use (not ended), held
    // until the insert commits: never an orphan, never under a subject another ended.
    if (!s.parent.isEmpty() &&
        !Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {s.parent}, Sql::Holding::LiveRow).isEmpty())
        return AddResult::ParentGone;
    Sql::Execute(QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号, 预算, 非预算, 其他, 支出项, 备注, CzyDH, Updatedate)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {s.code, s.name, Sql::TextOrNull(s.parent), Flag(s.budget), Flag(s.nonBudget), Flag(s.other),
                  Flag(s.expenseItem), s.remark, CurrentUserNo, StampNow()});
    tx.Commit();
    return AddResult::Added;
}

namespace {
// The columns of a subject a save may change: as the window read them and as it holds them now.
QList<Sql::Field> Fields(const Subject& read, const Subject& now) {
    using Sql::As;
    const auto flag = [](const char* column, bool was, bool is) {
        return Sql::Field{QString::fromUtf8(column), As::Flag, was, is, Flag(is)};
    };
    return {
        {QStringLiteral("科目名称"), As::Text, read.name, now.name},
        {QStringLiteral("上级科目代号"), As::Text, read.parent, now.parent, Sql::TextOrNull(now.parent)},
        flag("预算", read.budget, now.budget),
        flag("非预算", read.nonBudget, now.nonBudget),
        flag("其他", read.other, now.other),
        flag("支出项", read.expenseItem, now.expenseItem),
        {QStringLiteral("备注"), As::Lines, read.remark, now.remark},
        {QStringLiteral("费用类别"), As::Text, read.category, now.category, Sql::TextOrNull(now.category)},
    };
}
}

UpdateResult UpdateSubject(const Subject& read, const Subject& now) {
    Sql::Transaction tx;
    // A parent the user put the subject under anew is stored and in use, held until the
    // update commits, as for a new subject; the parent it keeps is not looked at.
    if (!Sql::Same(Sql::As::Text, read.parent, now.parent) && !now.parent.isEmpty() &&
        !Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {now.parent}, Sql::Holding::LiveRow).isEmpty())
        return UpdateResult::ParentGone;
    const Sql::Update updated =
        Sql::UpdateChanged(QStringLiteral("财务科目"), QStringLiteral("科目代号 = ?"), {read.code}, Fields(read, now),
                           {{QStringLiteral("CzyDH"), CurrentUserNo}, {QStringLiteral("Updatedate"), StampNow()}});
    tx.Commit();  // written only when Saved
    switch (updated) {
    case Sql::Update::Saved: return UpdateResult::Saved;
    case Sql::Update::Unchanged: return UpdateResult::Unchanged;
    case Sql::Update::ChangedMeanwhile: return UpdateResult::ChangedMeanwhile;
    case Sql::Update::Gone: break;
    }
    return UpdateResult::Gone;
}

DeleteResult DeleteSubject(const Subject& read) {
    const QString& code = read.code;
    Sql::Transaction tx;
    // The subject first, then its children, both held until the delete commits: a console
    // adding a child under it holds them in the same order, and one of the two waits.
    if (!SubjectExists(code)) return DeleteResult::NotFound;
    if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("财务科目")) +
                        QStringLiteral(" WHERE 上级科目代号 = ? AND 科目代号 <> ?"),
                    {code, code}))
        return DeleteResult::HasChildren;
    // Only the subject the window read: one another deleted and stored anew under its code,
    // or changed, meanwhile is left as it is.
    const Sql::Update deleted = Sql::DeleteAsRead(QStringLiteral("财务科目"), QStringLiteral("科目代号 = ?"), {code}, Fields(read, read));
    tx.Commit();
    return deleted == Sql::Update::Saved ? DeleteResult::Deleted : DeleteResult::NotFound;
}

QStringList LoadCategoryNames() {
    return Sql::List(QStringLiteral("SELECT 类别 FROM 科目类别 WHERE 终止 = 0 ORDER BY 类别"), {},
                     [](const Sql::Row& r) { return r.Text(0); });
}

std::optional<TaxSubject> CategoryTaxSubject(const QString& name) {
    return Sql::First(QStringLiteral("SELECT c.税额科目, t.科目名称 FROM 科目类别 c LEFT JOIN 财务科目 t ON t.科目代号 = c.税额科目"
                                     " WHERE c.类别 = ? ORDER BY c.终止, c.ID"),
                      {name}, [](const Sql::Row& r) { return TaxSubject{r.Text(0), r.Text(1)}; });
}

CategorySave SaveCategory(const CategoryPanel& p) {
    Sql::Transaction tx;
    // A tax subject the user chose (or a new category's) is stored and in use, held until
    // the save commits; one kept as read is not looked at.
    if (!p.taxNow.isEmpty() && (p.create || p.taxNow != p.taxRead) &&
        !Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), {p.taxNow}, Sql::Holding::LiveRow).isEmpty())
        return CategorySave::TaxSubjectGone;
    if (p.create) {
        if (Sql::Exists(QStringLiteral("SELECT 1 FROM ") + Sql::Locked(QStringLiteral("科目类别")) + QStringLiteral(" WHERE 类别 = ?"),
                        {p.name}))
            return CategorySave::NameTaken;
        Sql::Execute(QStringLiteral("INSERT INTO 科目类别 (类别, 税额科目, 终止) VALUES (?, ?, 0)"), {p.name, Sql::TextOrNull(p.taxNow)});
    } else {
        switch (Sql::UpdateChanged(QStringLiteral("科目类别"), QStringLiteral("类别 = ?"), {p.name},
                                   {{QStringLiteral("税额科目"), Sql::As::Text, p.taxRead, p.taxNow, Sql::TextOrNull(p.taxNow)}})) {
        case Sql::Update::Gone: return CategorySave::CategoryMissing;
        case Sql::Update::ChangedMeanwhile: return CategorySave::ChangedMeanwhile;
        case Sql::Update::Saved:
        case Sql::Update::Unchanged: break;
        }
    }
    if (!p.linkSubject.isEmpty()) {
        switch (Sql::UpdateChanged(QStringLiteral("财务科目"), QStringLiteral("科目代号 = ?"), {p.linkSubject},
                                   {{QStringLiteral("费用类别"), Sql::As::Text, p.linkRead, p.name}})) {
        case Sql::Update::Gone: return CategorySave::SubjectMissing;
        case Sql::Update::ChangedMeanwhile: return CategorySave::ChangedMeanwhile;
        case Sql::Update::Saved:
        case Sql::Update::Unchanged: break;
        }
    }
    tx.Commit();
    return CategorySave::Saved;
}

Sql::Update ClearSubjectCategory(const QString& code, const QString& read) {
    return Sql::UpdateChanged(QStringLiteral("财务科目"), QStringLiteral("科目代号 = ?"), {code},
                              {{QStringLiteral("费用类别"), Sql::As::Text, read, QString(), Sql::NullText()}});
}
}
