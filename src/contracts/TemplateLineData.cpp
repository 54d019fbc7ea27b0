#include "contracts/TemplateLineData.h"

#include "common/LeadingNumber.h"
#include "db/Sql.h"

#include <QDateTime>

namespace TemplateLineData {
namespace {
QString CutTrailingBlanks(const QString& text) {
    qsizetype to = text.size();
    while (to > 0 && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.left(to);
}

std::optional<double> NumberOf(const QString& text) {
    if (CutTrailingBlanks(text).isEmpty()) return std::nullopt;
    return LeadingNumber(text);
}

std::optional<double> Opt(const Sql::Row& r, int i) {
    if (r.IsNull(i)) return std::nullopt;
    return r.Double(i);
}

QVariant Bind(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }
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
            return Line{r.Long(0), r.Text(1), r.Text(2), Opt(r, 3), Opt(r, 4), Opt(r, 5), r.Text(6)};
        });
}

Line FromBoxes(const QString& name, const QString& unit, const QString& quantity, const QString& price,
               const QString& amount, const QString& remark) {
    return Line{0, CutTrailingBlanks(name), CutTrailingBlanks(unit), NumberOf(quantity), NumberOf(price), NumberOf(amount),
                CutTrailingBlanks(remark)};
}

Line InsertLine(const QString& typeCode, Line line, const QString& operatorName) {
    line.id = Sql::InsertGetId(
        "INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注, Updatedate, CzyDH) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {typeCode, line.name, Sql::TextOrNull(line.unit), Bind(line.quantity), Bind(line.price), Bind(line.amount),
         Sql::TextOrNull(line.remark), Sql::DateTimeValue(QDateTime::currentDateTime()), operatorName},
        "ID");
    return line;
}

bool UpdateLine(const Line& line, const QString& operatorName) {
    return Sql::Execute(
               "UPDATE 合同类型对应标的模板 SET 标的名称 = ?, 计量单位 = ?, 标的数量 = ?, 标的单价 = ?, 标的金额 = ?, 标的备注 = ?, "
               "Updatedate = ?, CzyDH = ? WHERE ID = ?",
               {line.name, Sql::TextOrNull(line.unit), Bind(line.quantity), Bind(line.price), Bind(line.amount),
                Sql::TextOrNull(line.remark), Sql::DateTimeValue(QDateTime::currentDateTime()), operatorName, line.id}) > 0;
}

bool DeleteLine(qint64 id) { return Sql::Execute("DELETE FROM 合同类型对应标的模板 WHERE ID = ?", {id}) > 0; }

}
