// Writing a failure down, for failure_report.cpp alone: each platform has
// its own writer, picked by the build (failure_line_stdio.cpp writes standard
// error; failure_line_web.cpp the browser's console, without the C library's
// formatting, which would be most of the web build's WebAssembly).
#pragma once

// Writes "TITLE: WHAT (WHY). ADVICE" as one line and, with box, shows the
// same words in the "Error" box, the advice on a line of its own.
void WriteFailure(const char *title, const char *what, const char *why, const char *advice,
                  bool box);
