#pragma once
// Data sets: the demo organisation a new user starts with, and bulk data for benchmarks.
#include <QSqlDatabase>
#include <QString>

#include "Version.h"
#include <QStringList>

namespace DemoData {
// The administrator account of the demo database.
inline const QString kAdminNo = QStringLiteral("8001");
inline const QString kAdminPassword = QStringLiteral("demo2026");
// The program (module) name the demo's menu grants are stored under.
inline const QString kModuleName = QStringLiteral(CONSOLE_MODULE_NAME);

// Fills an empty database (tables already created) with a believable organisation
// of a few hundred departments, positions, employees, permission groups, the module
// and the main window's menu tree, and then runs the stored demo scripts of every subsystem.
void Populate(QSqlDatabase db);

struct BulkSize { int departments = 20000; int positions = 100000; int employees = 100000; int levels = 6; };
// Fills an empty database with a large organisation for benchmarks.
void PopulateBulk(QSqlDatabase db, const BulkSize& size);
}
