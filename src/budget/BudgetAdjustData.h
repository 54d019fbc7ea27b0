#pragma once
// Budget-adjustment approval routes, their steps and the adjustment subject categories.
//
// Table 预算调整审批路径设置, one row per route:
//   ID              key (64-bit)
//   审批路径编号    the route's code, unique across all budget systems
//   审批路径名称    the route's name
//   体系编号        the code of the budget system that owns the route
//   上限, 下限      the range of the profit adjustment amount, yuan
//   科目类别        "全部科目" or the name of a category of 预算调整科目类别
//   设置日期        the day the route was added
//   终止日期        null while the route is in force; the day it was stopped
//   说明            note, null when empty
// Table 预算调整审批路径, one row per step of a route (by the route's code):
//   ID, 审批路径编号, 审批序号 (1, 2, 3 … within the route), 部门编号, 岗位编号
// Table 预算调整科目类别: ID, 科目类别 (the name), 说明 (null when empty).
//
// Every function throws DbError on a database failure.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace BudgetAdjustData {

enum class SaveResult {
    Saved,
    CodeTaken,
    NameTaken,
    NotFound,
    ChangedMeanwhile,
    RouteGone,
    DepartmentGone,  // the department a step names is no longer stored, or ended: nothing written
    PositionGone,    // the position a step names is no longer stored, or ended: nothing written
};

// ---- routes ----

struct RouteInput {
    QString code;
    QString name;
    double upper = 0;
    double lower = 0;
    QString category;
    QString note;
};

struct Route {
    qint64 id = 0;
    QString systemCode;
    RouteInput fields;
    QDate set;   // invalid when null
    QDate end;   // invalid while the route is in force
};

// The routes of a budget system (stopped ones included), in the order they were added.
QList<Route> LoadRoutes(const QString& systemCode);

struct Added {
    SaveResult result = SaveResult::Saved;
    qint64 id = 0;
};
// Adds a route to a system, set today; refused (CodeTaken) when any route of any
// system already has the code, and (NotFound) when no system has the code any more,
// both read in the insert's own transaction.
Added AddRoute(const QString& systemCode, const RouteInput& in);
// Writes what the user changed of name, limits, category and note of a route, from
// what the window read (`read`) to what it holds (`now`); its code, system and dates
// stay. One another changed meanwhile that the user changed too refuses the save.
SaveResult UpdateRoute(qint64 id, const RouteInput& read, const RouteInput& now);
// Sets a route's end date to the given day, over the route as the window read it (`read`:
// its code, name, system, bounds, category, note and dates; an invalid end: none); refused
// (ChangedMeanwhile) when another changed any of them meanwhile.
SaveResult StopRoute(const Route& read, const QDate& day);
struct Step;
// Deletes the route the window shows (`read`: every column it read) and, in the same
// transaction, the steps filed under its code unless another route still carries that
// code. It acts on them as the window read them: ChangedMeanwhile (nothing deleted) when
// another changed the route meanwhile, or the steps under its code are not those the
// window lists (`steps`: one added, changed, renumbered or removed); NotFound when the
// route was gone already.
SaveResult DeleteRoute(const Route& read, const QList<Step>& steps);

// ---- steps ----

struct Step {
    qint64 id = 0;
    int number = 0;
    QString deptCode;
    QString deptName;   // "" when the department has no row
    QString postCode;
    QString postName;   // "" when the position has no row
};
// The steps of a route by number, also those whose department or position is missing.
QList<Step> LoadSteps(const QString& routeCode);

struct AddedStep {
    qint64 id = 0;
    int number = 0;
    SaveResult result = SaveResult::Saved;  // NotFound: the route is no longer stored
};
// Adds a step at the end of a route: its number is the route's highest number + 1, read
// in the insert's own transaction, which first finds the route stored (else nothing is
// written: NotFound) and then the department and the position stored and not ended (else
// DepartmentGone, PositionGone).
AddedStep AddStep(const QString& routeCode, const QString& deptCode, const QString& postCode);
// Writes the department and position of a step of route routeCode the user changed from
// what the window read; refused (ChangedMeanwhile) when another changed one of them
// meanwhile too. Nothing is written when the route is no longer stored (RouteGone, found
// in the save's own transaction), the step is gone (NotFound), or the department the
// step is pointed to anew is no longer stored, or ended (DepartmentGone; PositionGone for
// a position).
SaveResult UpdateStep(const QString& routeCode, qint64 id, const QString& readDept, const QString& readPost,
                      const QString& deptCode, const QString& postCode);
// Deletes the step of route routeCode the window shows (`read`: its number, department and
// position) and moves the later steps of its route down by one (one transaction):
// NotFound when it is gone, ChangedMeanwhile (nothing deleted) when another changed it.
SaveResult DeleteStep(const QString& routeCode, const Step& read);

struct Position {
    QString code;
    QString name;
};
// The active positions of a department, each once, by code.
QList<Position> LoadPositions(const QString& deptCode);

// ---- categories ----

struct Category {
    qint64 id = 0;
    QString name;
    QString note;
};
// The categories in the order they were added.
QList<Category> LoadCategories();
// Adds a category; refused (NameTaken) when a category already has the name.
Added AddCategory(const QString& name, const QString& note);
// Writes what the user changed of a category's name and note over the category as read
// (a note left alone keeps its line breaks as stored); refused (NameTaken) when another
// category has the name, ChangedMeanwhile when another changed the same field meanwhile,
// NotFound when the category is no longer stored.
SaveResult UpdateCategory(qint64 id, const Category& read, const QString& name, const QString& note);
// Deletes the category the window shows, as it read it (`read`: its name and note):
// NotFound when it is no longer stored, ChangedMeanwhile (nothing deleted) when another
// changed it meanwhile.
SaveResult DeleteCategory(const Category& read);

}
