/*
 * Routes every program end through End, so a test hook can replace the real exit and handlers can
 * ask whether an end has begun.
 */
#include "shell/AppExit.h"

#include <QCoreApplication>
#include <cstdlib>

namespace AppExit {
namespace {
std::function<void(int)> g_hook;
bool g_requested = false;
}

void End(int code) {
    if (g_hook) {
        g_hook(code);
        return;
    }
    // Set only on the real path, so a hooked End never makes Requested true.
    g_requested = true;
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
    else std::exit(code);
}

bool Requested() { return g_requested; }

void SetHook(std::function<void(int)> hook) { g_hook = std::move(hook); }
}
