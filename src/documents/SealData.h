#pragma once
// The official seals (XZ印章设置) and the seal of a document kind or a contract route.
// A seal is addressed by its row ID; kinds and routes refer to it by its unique name.
// Lists never read the picture bytes: a picture is read alone, when it is shown.
// Every function runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace SealData {

struct Seal {
    qint64 id = 0;
    QString code;        // 编号
    QString name;        // 名称
    double height = 0;   // 高度, cm
    double width = 0;    // 宽度, cm
    QString dept;        // 部门 (职能部门编号)
    QString deptName;    // "" when the department row is missing
    QString post;        // 岗位 (岗位代号)
    QString postName;    // "" when the position row is missing
    QString keeper;      // 姓名 of the position's holder; "" when none
    QDate terminated;    // 作废日期; invalid while the seal is in use
    QString reason;      // 作废原因
    bool InUse() const { return !terminated.isValid(); }
};

// The query bar of the register. An empty department code filters nothing.
struct Filter {
    bool byDept = false;
    QString deptCode;
    bool byKeeper = false;
    QString keeper;              // compared with the holder's 姓名 as typed
    bool showTerminated = false;
};

// The seals that pass the filter, by department code (then by ID). A seal whose
// department or position row is missing is listed too, with empty names.
QList<Seal> ListSeals(const Filter& filter);
std::optional<Seal> LoadSeal(qint64 id);
// The stored picture bytes of a seal (empty when none or when the seal is gone).
QByteArray LoadPicture(qint64 id);

// True when any seal, in use or terminated, has this name.
bool NameTaken(const QString& name);
bool CodeTaken(const QString& code);

// 15 characters, each a digit, a lower-case or an upper-case Latin letter (the three
// kinds equally likely), from the system's random generator.
QString RandomCode();
// The generator AddSeal draws codes from; an empty one restores RandomCode.
void SetCodeGenerator(std::function<QString()> generator);
// A code from the generator that no seal holds yet (drawn again while taken).
QString NewCode();

struct NewSeal {
    QString name;
    double height = 0, width = 0;
    QString dept, post;
    QByteArray picture;
};
enum class AddResult {
    Added,
    NameTaken,
    DepartmentGone,  // the department picked was ended or deleted meanwhile: nothing written
    PositionGone,    // the position picked was deleted meanwhile: nothing written
};
// Inserts the seal with a new unused code, unless its name is taken or its department
// (in use) or position is no longer stored (checked in the same transaction). id and code
// receive the new row's values.
AddResult AddSeal(const NewSeal& seal, qint64* id = nullptr, QString* code = nullptr);
// What a save of a seal writes: its size, department and position.
struct SealEdit {
    double height = 0, width = 0;
    QString dept, post;
};
// Writes what the user changed of size, department and position (`now`) over the seal
// as the window read it (`read`): a field left alone keeps what is stored now; a field
// the user changed that another changed meanwhile refuses the save (ChangedMeanwhile,
// nothing written); Gone when the seal is no longer stored. A department picked anew
// must be stored and in use, a position picked anew stored (DepartmentGone,
// PositionGone: nothing written).
enum class SealSave { Saved, ChangedMeanwhile, Gone, DepartmentGone, PositionGone };
SealSave UpdateSeal(qint64 id, const SealEdit& read, const SealEdit& now);
enum class Termination {
    Terminated,         // the seal in use ends on that day with the reason
    AlreadyTerminated,  // another ended it meanwhile: its date and reason stay
    ChangedMeanwhile,   // another changed its name, size, department or position meanwhile
    Gone,               // the seal is no longer stored
};
// Ends the use of a seal on that day with the reason, only while it is in use and still
// the seal the window shows (`name` and `read` as the window read them): nothing is
// written unless Terminated.
Termination TerminateSeal(qint64 id, const QString& name, const SealEdit& read, const QDate& day, const QString& reason);

// A position of a department, ended or not, with its holder's name ("" when vacant).
struct Position {
    QString code;
    QString name;
    QString holder;
};
QList<Position> PositionsOf(const QString& deptCode);

// ---- the seal of a document kind or a contract route ----
struct ActiveSeal {
    qint64 id = 0;
    QString name;
    double height = 0, width = 0;
};
// The seals in use, by name, without their pictures.
QList<ActiveSeal> ActiveSeals();

enum class Owner { DocumentKind, ContractRoute };
// The seal name stored for the kind (文件编号) or route (路径编号) key: nothing when
// no row has the key, an empty text when the row has no seal.
std::optional<QString> StoredSealName(Owner owner, const QString& key);
enum class SealChoice {
    Saved,             // the name is stored (or was already)
    ChangedMeanwhile,  // another chose another seal for the owner meanwhile
    OwnerGone,         // no row has the key
    SealNotInUse,      // no seal in use has the name (terminated or gone meanwhile)
};
// Stores the seal name chosen for the owner (null for an empty name) over the name the
// window read for it (`read`), in one transaction: only a seal still in use, and only
// while the owner still holds what was read. Nothing is written unless Saved.
SealChoice SetSealName(Owner owner, const QString& key, const QString& read, const QString& name);

}
