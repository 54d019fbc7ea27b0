#pragma once
// The approval and countersign routes of the contract types (合同会签路径设置): their
// numbers, names, flags, termination and linked administrative document kind. A
// route is named by its 路径编号 everywhere else (steps, covered departments, seal).
// Every function runs on the shared connection and throws DbError on failure.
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
    bool hasSeal = false;     // 印章名称 set
    bool hasDocument = false; // 对应行政文件编号 set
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

enum class AddResult { Added, NameBlank, NumberBlank, NumberTaken };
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
// typed number that exists.
Added AddRoute(const NewRoute& route, const QString& userNo, const QDate& today = QDate::currentDate());

enum class ChangeResult { Changed, NameBlank };
// Writes the trimmed name, the note (null when blank), the two flags of route id;
// the stamp is left alone. Throws when the route no longer exists.
ChangeResult ChangeRoute(qint64 id, const QString& name, const QString& note, bool single, bool supervisor);

// Ends or restores the route id, stamping 修改日期 and 修改人. Throw when it no longer exists.
void TerminateRoute(qint64 id, const QString& userNo, const QDate& today = QDate::currentDate());
void RestoreRoute(qint64 id, const QString& userNo, const QDate& today = QDate::currentDate());

struct DocumentKind {
    QString code;   // 文件编号
    QString name;   // 文件名称
};
// The administrative document kinds not withdrawn, of every type, by 文件编号.
QList<DocumentKind> LoadDocumentKinds();
// The kind linked to the route with this number; nothing when the route is missing
// or has none.
std::optional<DocumentKind> RouteDocument(const QString& routeNo);
// Links the route id to a kind, or unlinks it when the code is empty. Throws when the
// route no longer exists.
void LinkDocument(qint64 id, const DocumentKind& kind);

}
