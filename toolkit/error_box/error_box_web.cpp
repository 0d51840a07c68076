// The web backend's "Error" box: a modal <dialog> in the page with the
// message and an OK button. The page cannot be held up while it waits, so
// the program goes on to end; the box stays until OK closes it.
#include "toolkit/error_box/error_box.h"

#include <emscripten.h>

EM_JS(void, ShowErrorDialog, (const char *text), {
    var dialog = document.createElement("dialog");
    dialog.id = "halvenor-error";
    var heading = document.createElement("h2");
    heading.textContent = "Error";
    var message = document.createElement("p");
    message.textContent = UTF8ToString(text);
    var form = document.createElement("form");
    form.method = "dialog";
    var ok = document.createElement("button");
    ok.id = "halvenor-error-ok";
    ok.textContent = "OK";
    form.appendChild(ok);
    dialog.append(heading, message, form);
    document.body.appendChild(dialog);
    dialog.showModal();
    ok.focus();
});

void ShowErrorBox(const char *message)
{
    ShowErrorDialog(message);
}
