#pragma once
// Ending the program. Every place that "ends the program at once" calls End; tests
// install a hook so that nothing really exits.
#include <functional>

namespace AppExit {
// Ends the program: leaves every running event loop without closing or asking the
// open screens. With a hook installed, only the hook runs.
void End(int code = 0);
// True once End has been called (without a hook); handlers stop at that point.
bool Requested();
// Replaces the real exit (tests); an empty function restores it.
void SetHook(std::function<void(int)> hook);
}
