#pragma once
// Document types (XZ文件类型), document kinds (XZ文件名称), the numbering rule of a
// kind (编码规则) and the custom-document switch (SystemSetup). Codes and names are
// stored trimmed. Every function runs on the shared connection and throws DbError.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace DocumentKindData {

struct DocType {
    qint64 id = 0;
    QString code;  // 类型编号
    QString name;  // 类型名称
};

struct DocKind {
    qint64 id = 0;
    QString code;      // 文件编号, unique over all types
    QString name;      // 文件名称
    QString typeCode;  // 文件类型: the 类型编号 of its type
    QString flow;      // 流程类型: "多级" or "单级"
    bool announcement = false;  // 是否公告
    bool notice = false;        // 是否通知
    bool approval = false;      // 审批文件
    bool shared = true;         // 公用
};

// The rule from which document numbers of a kind are composed.
struct NumberingRule {
    QString head;         // 文头
    int digits = 6;       // 流水号位数
    bool year = false;    // 是否含年
    bool month = false;   // 是否含月
    bool deptShort = false;  // 是否部门简称
};

// ---- types ----
// Every type, by code.
QList<DocType> LoadTypes();
// Inserts a type; returns its ID.
qint64 AddType(const QString& code, const QString& name);
enum class TypeSave { Saved, NotFound, ChangedMeanwhile };
// Saves what the user changed of the type `read` (found by its ID; code and name as the
// window read them): a box left as read keeps what is stored (another's change
// included); a box the user changed that another changed meanwhile refuses the save
// (ChangedMeanwhile, nothing written). A code the user changed is carried into the kinds
// of the type in the same transaction, unless another type still has the old code (the
// kinds stay with it). Saved: `stored`, when given, gets the type as stored now.
TypeSave UpdateType(const DocType& read, const QString& code, const QString& name, DocType* stored = nullptr);
enum class TypeDelete { Deleted, HasKinds, NotFound, ChangedMeanwhile };
// Deletes the type `read` (found by its ID) unless kinds hang on its code (and no other
// type carries that code), only while its code and name are stored as the window read
// them: ChangedMeanwhile (nothing deleted) when another changed them meanwhile.
TypeDelete DeleteType(const DocType& read);

// ---- kinds ----
// The kinds of a type, by code.
QList<DocKind> LoadKinds(const QString& typeCode);
std::optional<DocKind> LoadKind(qint64 id);
enum class KindSave { Saved, CodeTaken, NotFound, ChangedMeanwhile, TypeGone /* the kind's type was deleted meanwhile */ };
// Inserts a kind under its typeCode together with its numbering rule, in one
// transaction; kind.id receives the new ID. CodeTaken: a kind of that code exists.
KindSave AddKind(DocKind& kind, const NumberingRule& rule);
// Saves what the user changed of a stored kind kind.id (name and flags: `kind` against
// `read`, the kind as the window read it) and of its numbering rule (`rule` against
// `readRule`), in one transaction; code and type stay as stored, and a save that changes
// the kind or its rule stamps 设置日期. A field the user did not change keeps what is stored (another's change
// included); a field the user changed that another changed meanwhile refuses the save
// (ChangedMeanwhile, nothing written). A renamed kind takes its rule row along. kind
// receives the stored row.
KindSave UpdateKind(const DocKind& read, DocKind& kind, const NumberingRule& readRule, const NumberingRule& rule);
// Sets 公用 of a kind; false when the kind does not exist.
Sql::Update SetShared(const DocKind& read, bool shared);
enum class KindDelete { Deleted, NotFound, ChangedMeanwhile };
// Deletes the kind `read` (found by its ID) and everything that hangs on it (its rule, its
// attachment files and the rows of the tables registered below), in one transaction, only
// while the kind is stored as the window read it and stores no attachment file but those
// the window lists (`files`, by ID): another's change to the kind, or a file another
// stored for it meanwhile, refuses the delete (ChangedMeanwhile, nothing deleted).
KindDelete DeleteKind(const DocKind& read, const QList<qint64>& files);

// A table whose rows belong to one kind, keyed by the kind's code (文件编号) or by its
// row ID. Screens that keep such rows register their table once, so that deleting the
// kind takes them along: REGISTER_KIND_DEPENDENT(XZ文件默认流转路径设置, 文件编号, ByCode).
// A table whose rows hang on such a table's rows instead (pictures of a template) names
// the parent: its rows go where column is the ID of a parent row of the kind, and they
// go before the parent's rows when registered before them:
// REGISTER_KIND_DEPENDENT_VIA(XZ文件模板图片, TemplatID, XZ文件模板, 行政文件ID, ById).
enum class KindKey { ByCode, ById };
bool RegisterDependent(const QString& table, const QString& column, KindKey key,
                       const QString& parentTable = QString(), const QString& parentColumn = QString());
struct Dependent {
    QString table;
    QString column;
    KindKey key;
    QString parentTable;   // empty: column holds the kind's key itself
    QString parentColumn;
};
QList<Dependent> Dependents();

// ---- numbering rule ----
// The rule stored for (name, code); the defaults (empty head, 6 digits, no flags)
// when there is none. A null head or digit count reads as empty / 0.
NumberingRule LoadRule(const QString& name, const QString& code);
// Inserts or updates the rule of (name, code).
void SaveRule(const QString& name, const QString& code, const NumberingRule& rule);

// ---- custom-document switch ----
// The stored Value of the "自定义文件" row, or nothing when there is no row.
std::optional<QString> LoadCustomDocuments();
// Stores "是" or "否" in the "自定义文件" row, inserting it when missing.
void SetCustomDocuments(bool allowed);

}

#define REGISTER_KIND_DEPENDENT(table, column, key)                                                             \
    static const bool kind_dependent_##table = DocumentKindData::RegisterDependent(                            \
        QStringLiteral(#table), QStringLiteral(#column), DocumentKindData::KindKey::key)
#define REGISTER_KIND_DEPENDENT_VIA(table, column, parentTable, parentColumn, key)                              \
    static const bool kind_dependent_##table = DocumentKindData::RegisterDependent(                            \
        QStringLiteral(#table), QStringLiteral(#column), DocumentKindData::KindKey::key,                        \
        QStringLiteral(#parentTable), QStringLiteral(#parentColumn))
