#include "invoicing/InvoicingItemData.h"

#include "db/Saving.h"
#include "db/Sql.h"

#include <QSet>
#include <type_traits>
#include <utility>

namespace InvoicingItemData {
namespace {
QString NoLineBreaks(QString text) { return text.remove(QStringLiteral("\r\n")); }

const QString kInsert = QStringLiteral(
    "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// A row's values in the order of the columns after 管理处.
QVariantList RowValues(const Row& r) {
    return {r.item, Sql::TextOrNull(r.subject), r.skdh, r.skxm, r.rate,
            Sql::TextOrNull(r.special), Sql::TextOrNull(r.constraintCode), Sql::TextOrNull(r.zeroRate)};
}

QVariantList InsertValues(const QString& office, const Row& r) { return QVariantList{office} + RowValues(r); }

bool Empty(const Row& r) { return r.skdh.isEmpty() && r.skxm.isEmpty() && r.rate.isEmpty(); }

// The cells of a row, by their columns (empty optional cells are Null).
QList<Sql::Field> Fields(const Row& read, const Row& now) {
    using Sql::As;
    return {
        {"应税科目", As::Text, Sql::TextOrNull(read.subject), Sql::TextOrNull(now.subject)},
        {"SKDH", As::Text, read.skdh, now.skdh},
        {"SKXM", As::Text, read.skxm, now.skxm},
        {"税率", As::Text, read.rate, now.rate},
        {"增值税特殊管理", As::Text, Sql::TextOrNull(read.special), Sql::TextOrNull(now.special)},
        {"特定约束类型代码", As::Text, Sql::TextOrNull(read.constraintCode), Sql::TextOrNull(now.constraintCode)},
        {"零税率标识", As::Text, Sql::TextOrNull(read.zeroRate), Sql::TextOrNull(now.zeroRate)},
    };
}

// Bound values in one statement of a check: SQL Server takes at most 2,100 parameters
// a statement, and a lock per code read stays below the count at which it would lock
// the whole table.
constexpr qsizetype kCodesAStatement = 1000;

// The codes given, each once.
QStringList Distinct(const QStringList& codes) {
    QStringList out;
    QSet<QString> seen;
    seen.reserve(codes.size());
    for (const QString& c : codes)
        if (!seen.contains(c)) {
            seen.insert(c);
            out << c;
        }
    return out;
}

// The rows of `table` whose `column` holds one of `codes` (and that meet `where`, with
// its values `params`, when given: "管理处 = ? AND "), as `columns` of them, read in the
// save's transaction and held to its commit (Locked): the codes are looked up by the
// column's index, at most kCodesAStatement a statement, never one statement a code nor
// the whole table. Table and column names come from the code.
template <class Map>
auto RowsAmong(const QString& columns, const QString& table, const QString& where, const QVariantList& params,
               const QString& column, const QStringList& codes, Map map) {
    QList<std::decay_t<std::invoke_result_t<Map, const Sql::Row&>>> out;
    const QStringList unique = Distinct(codes);
    for (qsizetype at = 0; at < unique.size(); at += kCodesAStatement) {
        const qsizetype n = qMin(kCodesAStatement, unique.size() - at);
        QVariantList values = params;
        for (qsizetype i = at; i < at + n; ++i) values << unique[i];
        out += Sql::List(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + Sql::Locked(table) +
                             QStringLiteral(" WHERE ") + where + column + QStringLiteral(" IN (") +
                             Sql::Placeholders(int(n)) + QStringLiteral(")"),
                         values, map);
    }
    return out;
}

// Deletes a setting the user emptied, only while it is stored as read (every cell the
// grid shows, compared as the grid shows it: Null as empty). A setting already gone is as
// the user wants it.
Sql::Update DeleteEmptied(const QString& office, const Row& read) {
    return Sql::DeleteAsRead(QStringLiteral("税控盘收费项目设置"), QStringLiteral("ID = ? AND 管理处 = ?"), {read.id, office},
                             Fields(read, read));
}
}

Row Changed(const Row& read, const Row& shown, const Row& grid) {
    Row r = grid;
    r.id = read.id;
    r.item = read.item;
    QString Row::*const cells[] = {&Row::subject, &Row::skdh, &Row::skxm, &Row::rate,
                                   &Row::special, &Row::constraintCode, &Row::zeroRate};
    for (QString Row::*cell : cells)
        if (grid.*cell == shown.*cell) r.*cell = read.*cell;
    return r;
}

bool Edited(const Row& shown, const Row& grid) {
    return grid.subject != shown.subject || grid.skdh != shown.skdh || grid.skxm != shown.skxm ||
           grid.rate != shown.rate || grid.special != shown.special || grid.constraintCode != shown.constraintCode ||
           grid.zeroRate != shown.zeroRate;
}

bool Differs(const Row& read, const Row& now) {
    // The cells as the save compares them (Fields: each a text, a null as empty).
    return Edited(read, now);
}

QList<Office> LoadOffices(ListOrder order) {
    const QString sql = order == ListOrder::Stored
                            ? QStringLiteral("SELECT GYD_DH, GYD_Name FROM 设置管理处 ORDER BY GYD_ID")
                            : QStringLiteral("SELECT GYD_DH, GYD_Name FROM 设置管理处 ORDER BY LEN(GYD_DH), GYD_DH");
    return Sql::List(sql, {}, [](const Sql::Row& r) { return Office{r.Text(0), r.Text(1)}; });
}

QList<ChargeItem> LoadChargeItems(DefaultSubject from, ListOrder order) {
    // The subject column comes from this fixed pair only.
    const QString column = from == DefaultSubject::TaxSubject ? QStringLiteral("应税科目") : QStringLiteral("对应科目");
    auto item = [](const Sql::Row& r) {
        ChargeItem t;
        t.code = r.Text(0);
        t.name = r.Text(1);
        t.displayName = r.Text(2);
        t.subject = r.Text(3);
        return t;
    };
    if (order == ListOrder::Code) {
        const QString sql = QStringLiteral(
            "SELECT s.DH, s.XM, s.显示名称, s.%1, k.科目代号, k.科目名称 FROM SetupSFXM s"
            " LEFT JOIN 财务科目 k ON s.%1 = k.科目代号"
            " WHERE s.终止日期 IS NULL ORDER BY LEN(s.DH), s.DH").arg(column);
        return Sql::List(sql, {}, [&item](const Sql::Row& r) {
            ChargeItem t = item(r);
            t.subjectKnown = !r.IsNull(4);
            t.subjectName = NoLineBreaks(r.Text(5));
            return t;
        });
    }
    // In stored order: the items are read by a scan of SetupSFXM alone, so that no
    // join can reorder them, and the subjects' names by a second query.
    QList<ChargeItem> items = Sql::List(
        QStringLiteral("SELECT DH, XM, 显示名称, %1 FROM SetupSFXM WHERE 终止日期 IS NULL").arg(column), {}, item);
    QHash<QString, QString> names;
    const auto subjects = Sql::List(
        QStringLiteral("SELECT 科目代号, 科目名称 FROM 财务科目"
                       " WHERE 科目代号 IN (SELECT %1 FROM SetupSFXM WHERE 终止日期 IS NULL)").arg(column),
        {}, [](const Sql::Row& r) { return std::pair(r.Text(0), NoLineBreaks(r.Text(1))); });
    for (const auto& [code, name] : subjects) names.insert(code, name);
    for (ChargeItem& t : items) {
        const auto it = names.constFind(t.subject);
        t.subjectKnown = !t.subject.isEmpty() && it != names.constEnd();
        if (t.subjectKnown) t.subjectName = *it;
    }
    return items;
}

QList<Setting> LoadSettings(const QString& office) {
    return Sql::List(
        "SELECT t.ID, t.DH, k.科目代号, k.科目名称, t.SKDH, t.SKXM, t.税率, t.增值税特殊管理, t.特定约束类型代码, t.零税率标识,"
        " t.应税科目 FROM 税控盘收费项目设置 t LEFT JOIN 财务科目 k ON t.应税科目 = k.科目代号"
        " WHERE t.管理处 = ? ORDER BY t.ID",
        {office}, [](const Sql::Row& r) {
            Setting s;
            s.id = r.Long(0);
            s.item = r.Text(1);
            s.subject = r.Text(2);
            s.subjectName = NoLineBreaks(r.Text(3));
            s.skdh = r.Text(4);
            s.skxm = r.Text(5);
            s.rate = r.Text(6);
            s.special = r.Text(7);
            s.constraintCode = r.Text(8);
            s.zeroRate = r.Text(9);
            s.storedSubject = r.Text(10);
            return s;
        });
}

ItemRows IndexItems(const QStringList& itemCodes) {
    ItemRows items;
    items.count = int(itemCodes.size());
    items.rowOf.reserve(itemCodes.size());
    for (int i = items.count - 1; i >= 0; --i) items.rowOf.insert(itemCodes[i], i);  // the first row of a code wins
    return items;
}

QList<int> Match(const ItemRows& items, const QList<Setting>& settings) {
    QList<int> filledBy(items.count, -1);
    for (int s = 0; s < settings.size(); ++s) {
        const auto it = items.rowOf.constFind(settings[s].item);
        if (it != items.rowOf.constEnd()) filledBy[*it] = s;
    }
    return filledBy;
}

QList<int> Match(const QStringList& itemCodes, const QList<Setting>& settings) {
    return Match(IndexItems(itemCodes), settings);
}

int FirstIncompleteRow(const QList<Row>& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const int filled = int(!r.skdh.isEmpty()) + int(!r.skxm.isEmpty()) + int(!r.rate.isEmpty());
        if (filled != 0 && filled != 3) return i;
    }
    return -1;
}

SaveCounts SaveSettings(const QString& office, const QList<Edit>& edits) {
    SaveCounts counts;
    counts.ids.reserve(edits.size());
    // Each edit compared once: those that come back to what was read write nothing.
    QList<bool> writes;
    writes.reserve(edits.size());
    bool any = false;
    for (const Edit& e : edits) {
        writes << Differs(e.read, e.now);
        any = any || writes.last();
    }
    if (!any) {
        for (const Edit& e : edits) counts.ids << e.now.id;
        return counts;
    }
    const auto refused = [](SaveOutcome outcome, int row) {
        SaveCounts c;
        c.outcome = outcome;
        c.row = row;
        return c;
    };
    const QString table = QStringLiteral("税控盘收费项目设置");

    Sql::Transaction tx;
    // The office, stored, held to the commit. Any row: the screen lists every office,
    // ended ones included, to keep their settings.
    if (!Sql::CodesNotStored(QStringLiteral("设置管理处"), QStringLiteral("GYD_DH"), {office}, Sql::Holding::AnyRow).isEmpty())
        return refused(SaveOutcome::OfficeGone, -1);
    // The taxable subjects written (a new setting's, or one the user changed), stored and
    // in use, held to the commit; the first row naming one gone is said.
    QStringList subjects;
    for (int k = 0; k < edits.size(); ++k) {
        const Row& n = edits[k].now;
        if (writes[k] && !n.skdh.isEmpty() && !n.subject.isEmpty() &&
            (n.id == 0 || !Sql::Same(Sql::As::Text, edits[k].read.subject, n.subject)))
            subjects << n.subject;
    }
    subjects.removeDuplicates();
    if (const QStringList gone =
            Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), subjects, Sql::Holding::LiveRow);
        !gone.isEmpty()) {
        for (int k = 0; k < edits.size(); ++k)
            if (writes[k] && gone.contains(edits[k].now.subject)) return refused(SaveOutcome::SubjectGone, edits[k].row);
        return refused(SaveOutcome::SubjectGone, -1);
    }
    // The rows the user adds: their charge items still stored, and the office's settings
    // stored for them by now (another's, added meanwhile), each read once for all of them.
    QStringList added;
    for (int k = 0; k < edits.size(); ++k)
        if (writes[k] && edits[k].now.id == 0 && !edits[k].now.skdh.isEmpty()) added << edits[k].now.item;
    QSet<QString> items;
    QHash<QString, qint64> settingOf;  // an item's setting with the highest ID
    if (!added.isEmpty()) {
        for (const QString& code : RowsAmong(QStringLiteral("DH"), QStringLiteral("SetupSFXM"), {}, {}, QStringLiteral("DH"), added,
                                             [](const Sql::Row& r) { return r.Text(0); }))
            items.insert(code);
        const auto stored = RowsAmong(QStringLiteral("DH, ID"), table, QStringLiteral("管理处 = ? AND "), {office},
                                      QStringLiteral("DH"), added,
                                      [](const Sql::Row& r) { return std::pair(r.Text(0), r.Long(1)); });
        for (const auto& [item, id] : stored)
            if (id > settingOf.value(item, 0)) settingOf.insert(item, id);
    }
    for (int k = 0; k < edits.size(); ++k) {
        const Row& r = edits[k].read;
        const Row& n = edits[k].now;
        const int row = edits[k].row;
        // A row the user left as read: nothing written, whatever became of its setting.
        if (!writes[k]) {
            counts.ids << n.id;
            continue;
        }
        if (n.skdh.isEmpty()) {
            // Emptied: its setting goes. Without a number nothing else is stored.
            if (n.id != 0 && Empty(n)) {
                switch (DeleteEmptied(office, r)) {
                case Sql::Update::ChangedMeanwhile: return refused(SaveOutcome::ChangedMeanwhile, row);
                case Sql::Update::Saved: ++counts.deleted; break;
                default: break;  // deleted meanwhile: as the user wants it
                }
                counts.ids << 0;
            } else {
                counts.ids << n.id;
            }
            continue;
        }
        qint64 id = n.id;
        if (id == 0) {
            // A setting the user adds: for an item still stored, and only once per item.
            if (!items.contains(n.item)) return refused(SaveOutcome::ItemGone, row);
            id = settingOf.value(n.item, 0);
            if (id == 0) {
                id = Sql::InsertGetId(kInsert, InsertValues(office, n), QStringLiteral("ID"));
                settingOf.insert(n.item, id);
                counts.ids << id;
                ++counts.inserted;
                continue;
            }
        }
        switch (Sql::UpdateChanged(table, "ID = ? AND 管理处 = ?", {id, office}, Fields(r, n))) {
        case Sql::Update::ChangedMeanwhile: return refused(SaveOutcome::ChangedMeanwhile, row);
        case Sql::Update::Gone: return refused(SaveOutcome::SettingGone, row);
        case Sql::Update::Saved: ++counts.updated; break;
        case Sql::Update::Unchanged: break;
        }
        counts.ids << id;
    }
    tx.Commit();
    return counts;
}

ApplyOutcome ApplyToOffices(const QString& source, const QList<Row>& read, const QList<Row>& shown,
                            const QStringList& targetOffices) {
    const QString table = QStringLiteral("税控盘收费项目设置");
    // The rows copied: those the window read with a setting, as it shows them.
    QList<Row> copies;
    QStringList items;
    items.reserve(read.size());
    for (int i = 0; i < read.size(); ++i) {
        items << read[i].item;
        if (read[i].id != 0) copies.append(i < shown.size() ? shown[i] : read[i]);
    }
    // Nothing is written under the source's own code.
    QStringList targets = targetOffices;
    targets.removeAll(source);

    // Every office or none: one transaction holds the checks, deletes and inserts of
    // them all.
    Sql::Transaction tx;
    ApplyOutcome outcome;
    // The source's settings as stored now, held to the commit: the copy is of what the
    // window read, and only while that is what is stored (each listed item with the same
    // setting, or none, as when the window read the office).
    const QList<Setting> stored = Sql::List(
        QStringLiteral("SELECT ID, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识 FROM ") +
            Sql::Locked(table) + QStringLiteral(" WHERE 管理处 = ? ORDER BY ID"),
        {source}, [](const Sql::Row& r) {
            Setting s;
            s.id = r.Long(0);
            s.item = r.Text(1);
            s.storedSubject = r.Text(2);
            s.skdh = r.Text(3);
            s.skxm = r.Text(4);
            s.rate = r.Text(5);
            s.special = r.Text(6);
            s.constraintCode = r.Text(7);
            s.zeroRate = r.Text(8);
            return s;
        });
    const QList<int> filledBy = Match(items, stored);
    for (int i = 0; i < read.size(); ++i) {
        const Row& r = read[i];
        if (filledBy[i] < 0) {
            outcome.sourceChanged = r.id != 0;
        } else {
            const Setting& s = stored[filledBy[i]];
            const Row now{s.id, s.item, s.storedSubject, s.skdh, s.skxm, s.rate, s.special, s.constraintCode, s.zeroRate};
            outcome.sourceChanged = s.id != r.id || Edited(r, now);
        }
        if (outcome.sourceChanged) return outcome;
    }
    if (copies.isEmpty() || targets.isEmpty()) return outcome;
    // The offices written under, stored and in use; the subjects copied, the same.
    outcome.gone = Sql::CodesNotStored(QStringLiteral("设置管理处"), QStringLiteral("GYD_DH"), targets, Sql::Holding::LiveRow);
    if (!outcome.gone.isEmpty()) return outcome;
    QStringList subjects;
    for (const Row& r : copies)
        if (!r.subject.isEmpty()) subjects << r.subject;
    subjects.removeDuplicates();
    outcome.subjectsGone =
        Sql::CodesNotStored(QStringLiteral("财务科目"), QStringLiteral("科目代号"), subjects, Sql::Holding::LiveRow);
    if (!outcome.subjectsGone.isEmpty()) return outcome;
    // A few statements for all the offices: each group of offices has its settings
    // deleted in one statement and each row copied to all of them in one more (the row's
    // values bound once, the offices taken from the office table, a code listed twice
    // getting one copy). A group stays well below the 2,100 values a statement that SQL
    // Server takes, and small: the embedded database's driver passes each value on as a
    // named parameter, found by name among the statement's others, so that a statement's
    // preparation grows with the square of its values. The source is left out by the
    // database's own comparison of codes as well.
    constexpr qsizetype kOfficesAStatement = 250;
    for (qsizetype at = 0; at < targets.size(); at += kOfficesAStatement) {
        const qsizetype n = qMin(kOfficesAStatement, targets.size() - at);
        const QVariantList offices(targets.cbegin() + at, targets.cbegin() + at + n);
        const QString list = Sql::Placeholders(int(n));
        Sql::Execute(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 IN (%1) AND 管理处 <> ?").arg(list),
                     offices + QVariantList{source});
        Sql::Prepared insert(QStringLiteral(
            "INSERT INTO 税控盘收费项目设置 (管理处, DH, 应税科目, SKDH, SKXM, 税率, 增值税特殊管理, 特定约束类型代码, 零税率标识)"
            " SELECT DISTINCT GYD_DH, ?, ?, ?, ?, ?, ?, ?, ? FROM 设置管理处 WHERE GYD_DH IN (%1) AND GYD_DH <> ?").arg(list));
        for (const Row& r : copies) insert.Run(RowValues(r) + offices + QVariantList{source});
    }
    tx.Commit();
    outcome.replaced = int(targets.size());
    return outcome;
}

}
