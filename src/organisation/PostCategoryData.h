#pragma once
// Position categories (岗位类别) and the position attributes that group them (岗位属性).
// Codes are carried as text throughout: a code with leading zeros keeps them.
// Every function runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace PostCategoryData {

struct PostAttribute {
    QString code;  // 岗位属性, Format(serial, "0000")
    QString name;  // 岗位属性名称
};

struct PostCategory {
    QString code;        // 岗位类别编号
    QString name;        // 岗位类别名称
    QString memo;        // 备注 (null is read as the empty text)
    bool approvalHire = false;     // 部门主管审批L
    bool approvalChange = false;   // 部门主管审批X
    bool notReader = false;        // 非阅处对象
    QString attribute;   // 岗位属性 code; empty when the category has none
};

// ---- attributes ----
// Every attribute in code order.
QList<PostAttribute> LoadPostAttributes();
// The next free attribute code; serial receives the serial it was formed from:
// Max(流水号) + 1 (1 on an empty table), raised until the code is not taken.
QString NextAttributeCode(int& serial);
// Adds an attribute under the next free code (read and insert in one transaction);
// returns the code.
QString AddPostAttribute(const QString& name, int* serialOut = nullptr);
// Renames an attribute over the name the window read (readName): Gone when no such
// attribute exists, ChangedMeanwhile (nothing written) when another renamed it meanwhile
// to a name other than the user's.
Sql::Update RenamePostAttribute(const QString& code, const QString& readName, const QString& name);
// True while some position category has the attribute.
bool PostAttributeInUse(const QString& code);
// A delete: done, refused while the record is in use, or Gone (nothing deleted) when the
// record the window read is no longer stored as read (deleted, or stored anew under its code
// by another, or changed).
enum class Removal { Deleted, InUse, Gone };
// Deletes the attribute the window read (its code and name) unless a category has it.
Removal DeletePostAttribute(const QString& code, const QString& readName);

// ---- categories ----
struct CategoryLine {
    QString code;
    QString name;
};
// The categories of one attribute (withoutAttribute: those without any), in code order.
QList<CategoryLine> LoadPostCategories(const QString& attributeCode, bool withoutAttribute);
std::optional<PostCategory> LoadPostCategory(const QString& code);
enum class AddResult {
    Added,
    CodeTaken,      // a category of the code is stored: nothing written
    NameTaken,      // another category has the name: nothing written
    AttributeGone,  // the category's attribute is no longer stored: nothing written
};
// Inserts the category with the audit stamp of the session, after checking in the same
// transaction that its attribute is stored and that no category has its code or name.
AddResult AddPostCategory(const PostCategory& category);
enum class UpdateResult {
    Saved,             // the fields changed were written (or nothing was changed)
    ChangedMeanwhile,  // a field changed here holds another administrator's value now: nothing written
    Gone,              // the category is no longer stored: nothing written
    NameTaken,         // the name the user gave is another category's: nothing written
};
// Writes into the category `read.code` the name, memo and flags that `now` changed from
// `read` (the category as the editor read it), with the audit stamp; the attribute is not
// touched. A field left as read keeps what is stored, a memo stored with CR LF included;
// a changed memo is written with CR LF (null when emptied). A name the user changed is
// checked against the other categories in the same transaction.
UpdateResult UpdatePostCategory(const PostCategory& read, const PostCategory& now);
enum class AttributeSet {
    Set,
    CategoryGone,
    AttributeGone,
    ChangedMeanwhile,  // another gave the category another attribute meanwhile: nothing written
};
// Gives a category another attribute, while that attribute is stored, over the attribute
// the window showed it with (readAttribute, "" for none); nothing else changes (no audit
// stamp).
AttributeSet SetPostCategoryAttribute(const QString& code, const QString& readAttribute, const QString& attributeCode);
// True while a position of 岗位信息new (current or ended) has the category.
bool PostCategoryInUse(const QString& code);
// Deletes the category the window read unless a position has it.
Removal DeletePostCategory(const PostCategory& read);

}
