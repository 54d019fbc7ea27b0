/*
 * Reads the contract types and the template lines of one type, and stores a line the user entered
 * or changed. FromBoxes turns box texts into a Line. InsertLine checks the type and inserts in one
 * transaction. UpdateLine and DeleteLine hand each column's value as the window read it to
 * Sql::UpdateChanged and Sql::DeleteAsRead, so another user's change makes them refuse. A missing
 * number is written as a null typed as double, but compared as an empty QVariant.
 */
#include "contracts/TemplateLineData.h"

#include "common/LeadingNumber.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDateTime>

namespace TemplateLineData {
namespace {
// Only the space character counts as a blank, so a trailing tab stays: "ab  " becomes "ab", and "
// " becomes empty.
QString CutTrailingBlanks(const QString& text) {
    qsizetype to = text.size();
    while (to > 0 && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.left(to);
}

std::optional<double> NumberOf(const QString& text) {
    // A box holding only spaces gives no number. Any other text goes whole, leading blanks
    // included, to LeadingNumber.
    if (CutTrailingBlanks(text).isEmpty()) return std::nullopt;
    return LeadingNumber(text);
}

// Column i of the row: nothing when it is null, otherwise its double.
std::optional<double> Opt(const Sql::Row& r, int i) {
    if (r.IsNull(i)) return std::nullopt;
    return r.Double(i);
}

// A missing value is bound as a null that carries the double type, not as an untyped null.
QVariant Bind(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }
// A number as compared with what is stored: none for null.
QVariant Compared(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
}

QList<TypeRow> LoadContractTypes() {
    return Sql::List("SELECT 合同类型编号, 合同类型, 合同类别 FROM 合同类型 ORDER BY LEN(合同类型编号), 合同类型编号", {},
                     [](const Sql::Row& r) { return TypeRow{r.Text(0), r.Text(1), r.Text(2)}; });
}

QList<Line> LoadTemplateLines(const QString& typeCode) {
    return Sql::List(
        "SELECT ID, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注 FROM 合同类型对应标的模板 "
        "WHERE 合同类型编号 = ? ORDER BY ID",
        {typeCode}, [](const Sql::Row& r) {
            // The indexes follow the SELECT list: 3, 4 and 5 are quantity, price and amount, any
            // of which may be null.
            return Line{r.Long(0), r.Text(1), r.Text(2), Opt(r, 3), Opt(r, 4), Opt(r, 5), r.Text(6)};
        });
}

Line FromBoxes(const QString& name, const QString& unit, const QString& quantity, const QString& price,
               const QString& amount, const QString& remark) {
    return Line{0, CutTrailingBlanks(name), CutTrailingBlanks(unit), NumberOf(quantity), NumberOf(price), NumberOf(amount),
                CutTrailingBlanks(remark)};
}

std::optional<Line> InsertLine(const QString& typeCode, Line line, const QString& operatorName) {
    Sql::Transaction tx;
    // A line of a type another deleted meanwhile would belong to nothing.
    if (!Sql::Exists("SELECT 1 FROM " + Sql::Locked("合同类型") + " WHERE 合同类型编号 = ?", {typeCode})) return std::nullopt;
    // An empty unit or remark is stored as null. The row is stamped with the current time and the
    // operator, and the new ID is read back into line.id.
    line.id = Sql::InsertGetId(
        "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注, Updatedate, CzyDH) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {typeCode, line.name, Sql::TextOrNull(line.unit), Bind(line.quantity), Bind(line.price), Bind(line.amount),
         Sql::TextOrNull(line.remark), Sql::DateTimeValue(QDateTime::currentDateTime()), operatorName},
        "ID");
    tx.Commit();
    return line;
}

Sql::Update UpdateLine(const Line& read, const Line& line, const QString& operatorName) {
    // Unit and remark are compared as texts but written as null when empty. Each number is
    // compared through Compared and written through Bind, so a cleared box writes a typed null.
    return Sql::UpdateChanged(
        "合同类型对应标的模板", "ID = ?", {read.id},
        {{"标的名称", Sql::As::Text, read.name, line.name},
         {"计量单位", Sql::As::Text, read.unit, line.unit, Sql::TextOrNull(line.unit)},
         {"标的数量", Sql::As::Value, Compared(read.quantity), Compared(line.quantity), Bind(line.quantity)},
         {"标的单价", Sql::As::Value, Compared(read.price), Compared(line.price), Bind(line.price)},
         {"标的金额", Sql::As::Value, Compared(read.amount), Compared(line.amount), Bind(line.amount)},
         {"标的备注", Sql::As::Text, read.remark, line.remark, Sql::TextOrNull(line.remark)}},
        {{"Updatedate", Sql::DateTimeValue(QDateTime::currentDateTime())}, {"CzyDH", operatorName}});
}

Sql::Update DeleteLine(const QString& typeCode, const Line& read) {
    // The line's type is among the compared columns as well, so a line moved to another type
    // counts as changed.
    return Sql::DeleteAsRead("合同类型对应标的模板", "ID = ?", {read.id},
                             {{"合同类型编号", Sql::As::Text, typeCode},
                              {"标的名称", Sql::As::Text, read.name},
                              {"计量单位", Sql::As::Text, read.unit},
                              {"标的数量", Sql::As::Value, Compared(read.quantity)},
                              {"标的单价", Sql::As::Value, Compared(read.price)},
                              {"标的金额", Sql::As::Value, Compared(read.amount)},
                              {"标的备注", Sql::As::Text, read.remark}});
}

}
