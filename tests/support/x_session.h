// The private X display that the test fixture started, and what a user or
// window manager would do to a window on it, done through Xlib and XTest.
#pragma once

#include "tests/support/image.h"

#include <string>

// Xlib's own header defines macros (None, Bool, Status) that clash with
// GoogleTest, so tests see the two types by these names only.
typedef struct _XDisplay Display; // NOLINT(bugprone-reserved-identifier): Xlib's name
typedef unsigned long Window;

// The display named in the fixture's state file (HALVENOR_X_STATE).
std::string TestDisplayName();

// Connects to it, or to the named display; null when it cannot.
Display *OpenTestDisplay();
Display *OpenNamedDisplay(const std::string &name);
void CloseTestDisplay(Display *display);
// Waits until the server has handled every request sent so far.
void SyncDisplay(Display *display);

// The top-level client window with this title (WM_NAME), once it is mapped,
// or 0 after timeoutMs.
Window WaitForWindow(Display *display, const char *title, int timeoutMs);

struct Geometry {
    int x, y, width, height;
};
// The client area in root coordinates.
Geometry ClientGeometry(Display *display, Window window);
// The outer frame's top-left corner, from the window manager's frame extents.
void FrameCorner(Display *display, Window window, int *x, int *y);
std::string WindowTitle(Display *display, Window window);

// What the client area shows now, all of it or one pixel.
Image CaptureWindow(Display *display, Window window);
Pixel WindowPixel(Display *display, Window window, int x, int y);

// Requests, as a user dragging the border would cause them.
void ResizeWindow(Display *display, Window window, int width, int height);
void MinimiseWindow(Display *display, Window window);
void RestoreWindow(Display *display, Window window);
// The close box: asks the window manager to close the window.
void CloseWindowByManager(Display *display, Window window);
// Covers the window with another one for a moment, then uncovers it.
// Returns whether the server reported the window exposed: it does not where
// a compositing manager keeps every window's contents offscreen.
bool CoverAndUncover(Display *display, Window window);
// Whether a compositing manager runs on the display's screen.
bool CompositingManagerRuns(Display *display);
// Real input through XTest, aimed at the window.
void PressKey(Display *display, Window window, unsigned long keysym, bool shift, bool control);
void UseMouse(Display *display, Window window);

// Maximises the window, or returns it to its earlier size.
void MaximiseWindow(Display *display, Window window, bool maximise);

// Waits until the window manager has let go of the window (it is gone from
// _NET_CLIENT_LIST), after its client ended. Until then a manager that
// lags (mutter under load) may still configure the window's id, which the
// server gives the next client's window when it reuses the ended client's
// slot: the next test's window would get this one's size. Without a
// manager it returns at once.
void WaitUntilUnmanaged(Display *display, Window window, int timeoutMs);

// Whether the window is mapped (viewable) now.
bool WindowIsViewable(Display *display, Window window);
// Waits until the window manager has it minimised (WM_STATE Iconic): some
// managers unmap a minimised window, others leave it viewable.
bool WaitForMinimised(Display *display, Window window, int timeoutMs);
