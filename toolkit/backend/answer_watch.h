// A display that accepts the connection and never answers (a hung server,
// a socket some other program holds) would leave the program waiting for
// ever in its first round trip, silent. A watch on that wait ends it with
// one line instead.
#pragma once

// How long the first answer may take: a live server answers in
// milliseconds, even under load.
constexpr unsigned kAnswerSeconds = 5;

// From now until StopAwaitingAnswer: if it has not been called within
// kAnswerSeconds, writes "TITLE: the display NAME does not answer ..." (or
// the Wayland compositor, with wayland true) on standard error and ends the
// process with status 1, from a signal handler (SIGALRM).
void AwaitFirstAnswer(const char *title, const char *name, bool wayland);
void StopAwaitingAnswer(void);
