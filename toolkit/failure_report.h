// How the toolkit says that the window cannot be opened.
#pragma once

// Writes one line on standard error, "TITLE: WHAT (WHY). ADVICE", and, when
// showBox is set (a display is there to show it), the same words in a
// message box titled "Error" that waits for its OK. Backends release their
// display connection and signal handlers before calling it, so that Ctrl-C
// still ends the program while the box waits. Always returns false, for
// "return ReportOpenFailure(...);".
bool ReportOpenFailure(const char *title, const char *what, const char *why, const char *advice,
                       bool showBox);

// The same, for the one failure every backend can meet first: no display
// answers (why says which). No box: there is nowhere to show one.
bool ReportNoDisplay(const char *title, const char *why);
