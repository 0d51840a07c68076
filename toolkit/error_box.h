// The "Error" message box with its OK button. The program's copy loads the
// SDL module to show it; the module's copy calls SDL directly.
#pragma once

// Shows the box and waits until it is dismissed; nothing when it cannot.
void ShowErrorBox(const char *message);
