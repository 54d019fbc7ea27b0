#pragma once
// The hand-over between the sign-in window and the main window: the sign-in opens the
// main window, the main window's log-off asks for a new sign-in. Neither window knows
// the other's class.
namespace Startup {
// Creates the main window after the first sign-in (running its load), shows it and
// brings it to the front.
void ShowMain();
// Log-off: shows a fresh sign-in window modally and returns when it has closed; false
// when the window could not be opened.
bool SignInAgain();
}
