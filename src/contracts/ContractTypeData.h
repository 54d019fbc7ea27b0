#pragma once
// The contract types (合同类型) that the suite's contract programs offer. A type is
// addressed by its row key ID; its number 合同类型编号 is unique by check and never
// changes. Every function runs on the shared connection and throws DbError on failure.
#include <QList>
#include <QString>
#include <optional>

namespace ContractTypeData {

struct ContractType {
    qint64 id = 0;
    QString code;          // 合同类型编号
    QString name;          // 合同类型
    QString category;      // 合同类别: "收款合同", "付款合同", "其他" (or any stored text)
    QString character;     // 字
    QString subject;       // 对应科目 (empty for null or empty)
    QString subjectName;   // 财务科目.科目名称 of the subject; empty when not found
    bool isPublic = true;  // 公用; null counts as public
};

// Every type with its subject's name, in stored order. Null columns read as empty.
QList<ContractType> LoadContractTypes();

enum class AddResult { Added, CodeTaken };
// Inserts the type (number trimmed by the caller) as public, unless its number is
// taken; the test and the insert are one transaction. subject: nullopt keeps 对应科目
// null. Sets id on success.
AddResult AddContractType(ContractType& type, const std::optional<QString>& subject);
// Writes name, category, character and, when given, the subject of the row type.id.
// Throws when the row no longer exists.
void UpdateContractType(const ContractType& type, const std::optional<QString>& subject);
// Writes the public flag of the row id. Throws when the row no longer exists.
void SetPublic(qint64 id, bool on);

enum class DeleteResult { Deleted, InUse };
// Deletes the row id unless a contract in 合同信息 carries the type's number; the test
// and the delete are one transaction. Throws when the row no longer exists.
DeleteResult DeleteContractType(qint64 id);

// The types for a tree of types: number, name and category, by category and number.
QList<ContractType> LoadTypesByCategory();

}
