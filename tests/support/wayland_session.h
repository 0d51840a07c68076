// A headless Wayland compositor that a fixture started, and what a user or
// the compositor would do to a window on it: sway commands through swaymsg,
// screenshots through grim, keys through one virtual keyboard (wtype).
#pragma once

#include "tests/support/image.h"

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

struct Compositor {
    std::string state;      // the fixture script's state file
    std::string display;    // WAYLAND_DISPLAY: the socket's absolute path
    std::string runtimeDir; // its XDG_RUNTIME_DIR
    std::string ipcSocket;  // sway's IPC socket; empty for weston
    int pid = -1;
};

// The sway that the CTest fixture started (HALVENOR_WAYLAND_STATE).
bool SharedCompositor(Compositor &compositor);
// A compositor of the test's own, of a kind that wayland_compositor.sh
// starts ("sway", "weston", "weston-desktop", ...), and its end.
bool StartCompositor(Compositor &compositor, const char *kind);
void StopCompositor(Compositor &compositor);

// What a client of the compositor runs with: WAYLAND_DISPLAY (the socket's
// path) and XDG_RUNTIME_DIR.
std::vector<std::string> ClientEnvironment(const Compositor &compositor);

// Runs a sway command, for example "output HEADLESS-1 scale 2"; false when
// sway refused it.
bool SwayCommand(const Compositor &compositor, const std::string &command);
// Sway's answer to a query such as "get_tree", as JSON text.
std::string SwayQuery(const Compositor &compositor, const char *type);

// Waits until a window with exactly this title is there (or, with present
// false, gone).
bool WaitForTitle(const Compositor &compositor, const std::string &title, bool present,
                  int timeoutMs);
// Resizes the window with this title, then puts it back at the top-left
// corner (sway keeps a floating window's centre).
void ResizeTitled(const Compositor &compositor, const std::string &title, int width, int height);
// The size sway gives the window with this title, in logical units; false
// when no such window is there.
bool TitledSize(const Compositor &compositor, const std::string &title, int *width, int *height);
// Asks the window to close, as its close box would.
void CloseTitled(const Compositor &compositor, const std::string &title);

// What the output shows from its top-left corner over width x height
// (in the compositor's logical units), at the output's scale.
Image CaptureCorner(const Compositor &compositor, int width, int height);
// What weston's output shows, the whole of it (weston-desktop only, which
// lets any client take screenshots).
Image WestonScreenshot(const Compositor &compositor);
// Whether the picture shows somewhere in the screen, pixel for pixel, and
// where its top-left corner is (the topmost, then leftmost, place).
bool FindPicture(const Image &screen, const Image &picture, int *x = nullptr, int *y = nullptr);

// The writing end of a named pipe that a program under test (or a fixture
// in it) reads commands from, line by line, once that has opened it; null
// after timeoutMs. The pipe is made here.
FILE *OpenCommandPipe(const std::string &path, int timeoutMs);

// One virtual keyboard for the life of a program under test. wtype types what
// it reads from standard input, 100 characters at a time, and holds the
// given modifiers (and key) all the while.
struct VirtualKeyboard {
    const Compositor *compositor = nullptr;
    pid_t pid = -1;
    int input = -1; // wtype's standard input
};
bool StartKeyboard(VirtualKeyboard &keyboard, const Compositor &compositor,
                   const std::vector<std::string> &heldModifiers, const char *heldKey = nullptr);
// Types the keys (at most 100 characters; "\x1b" is Escape, "\n" Return),
// after filler letters that make up a batch of 100.
bool TypeKeys(VirtualKeyboard &keyboard, const std::string &keys);
// Releases what it holds and waits until the seat has no keyboard again.
void StopKeyboard(VirtualKeyboard &keyboard);
