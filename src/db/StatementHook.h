#pragma once
// Following the statements of the console.
#include <QString>
#include <functional>

namespace Sql {
// Told the text of every statement the console prepares, as the code wrote it (its lock
// hints included), before its database's dialect rewrites it: lets a test follow which
// tables a save holds, and in what order. Returns the hook set before.
using StatementHook = std::function<void(const QString& sql)>;
StatementHook SetStatementHook(StatementHook hook);
}
