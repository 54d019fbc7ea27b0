#pragma once
// The template subject-matter lines of the contract types (合同类型对应标的模板).
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace TemplateLineData {

struct TypeRow {
    QString code, name, category;  // 合同类型编号, 合同类型, 合同类别
};

struct Line {
    qint64 id = 0;
    QString name;                      // 标的名称
    QString unit;                      // 计量单位 (empty for null)
    std::optional<double> quantity;    // 标的数量
    std::optional<double> price;       // 标的单价
    std::optional<double> amount;      // 标的金额
    QString remark;                    // 标的备注 (empty for null)
};

// Every contract type, shortest code first, then by code ("2" before "10").
QList<TypeRow> LoadContractTypes();
// The lines of one type in order of entry.
QList<Line> LoadTemplateLines(const QString& typeCode);

// What the boxes hold, before it is stored: the name and texts lose their trailing
// blanks, an empty text becomes null, a number box its leading number.
Line FromBoxes(const QString& name, const QString& unit, const QString& quantity, const QString& price,
               const QString& amount, const QString& remark);

// Inserts a line of the type, only while the type is still stored (checked in the same
// transaction); returns it with its new ID, or nothing when the type is gone.
std::optional<Line> InsertLine(const QString& typeCode, Line line, const QString& operatorName);
// Writes what the user changed of the line `read` (as the window read it; never its
// type), each value only while it still holds what was read, with the stamp:
// ChangedMeanwhile when another changed one of them, Gone when the line was deleted.
Sql::Update UpdateLine(const Line& read, const Line& line, const QString& operatorName);
// Deletes the line `read` of the type (as the window read it) only while it is stored as
// read: Saved when deleted; ChangedMeanwhile when another changed it (or moved it to
// another type) meanwhile, Gone when it was deleted: nothing deleted then.
Sql::Update DeleteLine(const QString& typeCode, const Line& read);

}
