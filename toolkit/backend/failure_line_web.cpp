#include "toolkit/backend/failure_line.h"
#include "toolkit/error_box/error_box.h"

#include <emscripten.h>

EM_JS(void, WriteConsoleError, (const char *line), { console.error(UTF8ToString(line)); });

// Appends text at *end, within the buffer that stops at last (kept for the
// terminating zero).
static void Append(char **end, const char *last, const char *text)
{
    while (*text && *end < last)
        *(*end)++ = *text++;
    **end = '\0';
}

// The parts joined as "TITLE: WHAT (WHY)" then separator then ADVICE.
static void Join(char *buffer, int size, const char *title, const char *what, const char *why,
                 const char *separator, const char *advice)
{
    char *end = buffer;
    const char *last = buffer + size - 1;
    const char *parts[] = {title, ": ", what, " (", why, ").", separator, advice};
    for (const char *part : parts)
        Append(&end, last, part);
}

void WriteFailure(const char *title, const char *what, const char *why, const char *advice,
                  bool box)
{
    char text[1024];
    Join(text, sizeof text, title, what, why, " ", advice);
    WriteConsoleError(text);
    if (!box)
        return;
    // The advice on a line of its own keeps the box narrow.
    Join(text, sizeof text, title, what, why, "\n", advice);
    ShowErrorBox(text);
}
