#include "toolkit/backend/failure_line.h"
#include "toolkit/error_box/error_box.h"

#include <emscripten.h>

EM_JS(void, WriteConsoleError, (const char *line), { console.error(UTF8ToString(line)); });

// The parts joined as "TITLE: WHAT (WHY)" then separator then ADVICE into
// buffer, by the page's JavaScript: far fewer bytes there than a loop of
// ours in the WebAssembly.
EM_JS(void, Join,
      (char *buffer, int size, const char *title, const char *what, const char *why,
       const char *separator, const char *advice),
      {
          stringToUTF8(UTF8ToString(title) + ": " + UTF8ToString(what) + " (" + UTF8ToString(why) +
                           ")." + UTF8ToString(separator) + UTF8ToString(advice),
                       buffer, size);
      });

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
