// The "Error" message box with its OK button, for ReportOpenFailure
// (backend/failure_report.cpp), its only caller. Each platform has its own:
// on Linux error_box_linux.cpp loads the SDL module (sdl_box_module.cpp)
// that shows it, on Windows error_box_windows.cpp asks the system, on the
// web error_box_web.cpp opens a dialog in the page.
#pragma once

// Shows the box and waits until it is dismissed; nothing when it cannot.
void ShowErrorBox(const char *message);
