#pragma once
// The contract types (合同类型) that the suite's contract programs offer. A type is
// addressed by its row key ID; its number 合同类型编号 is unique by check and never
// changes. Every function runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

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
    bool subjectNull = false;  // 对应科目 is null (an empty one is not)
};

// Every type with its subject's name, in stored order. Null columns read as empty.
QList<ContractType> LoadContractTypes();

enum class AddResult { Added, CodeTaken, SubjectGone };
// Inserts the type (number trimmed by the caller) as public, unless its number is
// taken; the test and the insert are one transaction. subject: nullopt keeps 对应科目
// null; a subject given must be stored and in use (SubjectGone). Sets id on success.
AddResult AddContractType(ContractType& type, const std::optional<QString>& subject);
// Writes what the user changed of the name, category, character and, when given, the
// subject of the type `read` (as the window read it), each only while it still holds
// what was read: ChangedMeanwhile when another changed one of them (nothing written),
// Gone when the type was deleted, SubjectGone when a subject picked anew is no longer
// stored or in use (checked and held in the save's transaction).
enum class TypeSave {
    Saved,
    Unchanged,         // the user changed nothing
    ChangedMeanwhile,  // a value the user changed holds another's value now: nothing written
    Gone,              // the type is no longer stored: nothing written
    SubjectGone,       // the subject picked anew was ended or deleted meanwhile: nothing written
};
TypeSave UpdateContractType(const ContractType& read, const ContractType& type, const std::optional<QString>& subject);
// Writes the public flag of the type `read` (null counts as public), only while it is
// stored as the window shows it (number, name, category, 字, subject): ChangedMeanwhile
// otherwise, Gone when deleted; Unchanged when the flag is already as asked.
Sql::Update SetPublic(const ContractType& read, bool on);

enum class DeleteResult { Deleted, InUse, Gone, ChangedMeanwhile };
// Deletes the type `read` (as the window read it) unless a contract in 合同信息 carries
// the type's number, and only while it is stored as read; the tests and the delete are
// one transaction. Gone when the row no longer exists; ChangedMeanwhile when another
// changed one of its values meanwhile: nothing deleted then.
DeleteResult DeleteContractType(const ContractType& read);

// The types for a tree of types: number, name and category, by category and number.
QList<ContractType> LoadTypesByCategory();

}
