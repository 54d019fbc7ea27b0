#pragma once
// The approval and countersign routes of the contract types (合同会签路径设置): their
// numbers, names, flags, termination and linked administrative document kind. A
// route is named by its 路径编号 everywhere else (steps, covered departments, seal).
// Every function runs on the shared connection and throws DbError on failure.
#include "db/Saving.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace ContractRouteData {

struct Route {
    qint64 id = 0;
    QString number;       // 路径编号
    QString name;         // 路径名称
    QString note;         // 路径说明 (empty when null)
    bool single = false;  // 单级流转
    bool supervisor = false;  // 主管
    bool terminated = false;  // 终止日期 set
    QDate ended;              // 终止日期 (none for an active route)
    bool hasSeal = false;     // 印章名称 set
    bool hasDocument = false; // 对应行政文件编号 set
    bool noteNull = false;    // 路径说明 is null (an empty one is not)
};

// The routes of a contract type by 路径编号; terminated ones only when asked for.
QList<Route> LoadRoutes(const QString& typeCode, bool withTerminated);

struct NewRoute {
    QString typeCode;
    bool generate = false;  // the number is generated
    QString number;         // the typed number, when not generated
    QString name;
    QString note;
    bool single = false;
    bool supervisor = false;
};

enum class AddResult { Added, NameBlank, NumberBlank, NumberTaken, TypeGone };
struct Added {
    AddResult result = AddResult::Added;
    qint64 id = 0;
    QString number;
};
// Inserts a route. A generated number is the type code, "-" and the serial (the
// highest serial of the type, terminated routes included, + 1) as four digits or
// more, the serial raised while a route anywhere has that number; a typed number is
// stored with serial 0 and must be new. Reading the serial, checking the number and
// inserting run in one transaction. Refused: a blank name, a blank typed number, a
// typed number that exists, a contract type no longer stored.
Added AddRoute(const NewRoute& route, const QString& userNo, const QDate& today = QDate::currentDate());

enum class ChangeResult {
    Changed,
    NameBlank,
    ChangedMeanwhile,  // a value the user changed holds another's value now: nothing written
    Gone,              // the route is no longer stored: nothing written
};
// Writes what the user changed of the route `read` (as the window read it): the trimmed
// name, the note (null when blank), the two flags, each only while it still holds what
// was read; the stamp is left alone.
ChangeResult ChangeRoute(const Route& read, const QString& name, const QString& note, bool single, bool supervisor);

// Ends or restores the route `read`, stamping 修改日期 and 修改人, only while it is
// stored as its row shows it (number, name, note and flags) and its 终止日期 is still the
// one the window read (another's rename, termination or restoration meanwhile:
// ChangedMeanwhile, nothing written; gone: Gone).
Sql::Update TerminateRoute(const Route& read, const QString& userNo, const QDate& today = QDate::currentDate());
Sql::Update RestoreRoute(const Route& read, const QString& userNo, const QDate& today = QDate::currentDate());

struct DocumentKind {
    QString code;   // 文件编号
    QString name;   // 文件名称
};
// The administrative document kinds not withdrawn, of every type, by 文件编号.
QList<DocumentKind> LoadDocumentKinds();
// The kind linked to the route with this number; nothing when the route is missing
// or has none.
std::optional<DocumentKind> RouteDocument(const QString& routeNo);
enum class Link {
    Saved,             // written (or already so)
    RouteGone,         // the route is no longer stored: nothing written
    ChangedMeanwhile,  // another linked the route otherwise meanwhile: nothing written
    KindGone,          // the kind picked was withdrawn or deleted meanwhile: nothing written
};
// Links the route id to a kind, or unlinks it when the code is empty, only while the route
// is still linked as the window read it (`read`: nothing for no kind) and the kind picked
// anew is still in use (checked and held in the link's transaction).
Link LinkDocument(qint64 id, const std::optional<DocumentKind>& read, const DocumentKind& kind);

}
