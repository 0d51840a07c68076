// The "Error" message box with its OK button, for ReportOpenFailure. Each
// platform has its own: on Linux it comes from the SDL module
// (error_box_sdl.cpp), on Windows from the system (win32/win32_error_box.cpp).
#pragma once

// Shows the box and waits until it is dismissed; nothing when it cannot.
void ShowErrorBox(const char *message);
