#include "tests/support/wine_session.h"
#include "tests/support/waiting.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

// What every Wine process here runs with: no debug chatter, and no offer to
// install Mono or Gecko.
static void SetWineEnvironment(const std::string &prefix)
{
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
}

// Runs a command with the session's Wine settings, its output nowhere, and
// waits for it.
static int RunWineTool(const std::string &prefix, const std::vector<std::string> &argv,
                       const std::string &display)
{
    pid_t pid = fork();
    if (pid == 0) {
        SetWineEnvironment(prefix);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wine's loader for the program's architecture, from the machine field of
// its PE header. Started through the plain `wine`, a 64-bit program becomes
// the child of a 32-bit start.exe, whose pid is not the program's.
static std::string LoaderFor(const std::string &program)
{
    std::ifstream file(program, std::ios::binary);
    unsigned char header[0x40] = {};
    file.read(reinterpret_cast<char *>(header), sizeof header);
    unsigned long peOffset = header[0x3c] | header[0x3d] << 8 | header[0x3e] << 16 |
                             static_cast<unsigned long>(header[0x3f]) << 24;
    unsigned char machine[2] = {};
    file.seekg(static_cast<std::streamoff>(peOffset + 4));
    file.read(reinterpret_cast<char *>(machine), sizeof machine);
    const unsigned kAmd64 = 0x8664;
    return (machine[0] | machine[1] << 8) == kAmd64 ? WINE_LOADER_DIR "/wine64"
                                                    : WINE_LOADER_DIR "/wine";
}

static std::string CopyPrefix(const char *kind)
{
    const char *dir = std::getenv("HALVENOR_WINE_DIR");
    if (!dir)
        return "";
    std::string command = std::string(WINE_PREFIX_SCRIPT) + " copy '" + dir + "' " + kind;
    FILE *output = popen(command.c_str(), "r");
    if (!output)
        return "";
    char line[4096] = {};
    std::string path;
    if (std::fgets(line, sizeof line, output))
        path = line;
    pclose(output);
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path;
}

void StartWineSession(WineSession &session, const char *kind,
                      const std::vector<std::string> &displayOptions)
{
    session.prefix = CopyPrefix(kind);
    ASSERT_FALSE(session.prefix.empty())
        << "no Wine prefix to copy: run the tests through ctest, whose wine_prefix fixture "
           "makes one (and install Wine with scripts/deps.sh)";
    ASSERT_TRUE(StartPrivateDisplay(session.display, displayOptions)) << "Xvfb did not start";
    session.x = OpenNamedDisplay(session.display.name);
    ASSERT_NE(session.x, nullptr);
    // Started here, so that no program under test is the first of the
    // prefix: Wine's server and services would hold on to its output.
    ASSERT_EQ(RunWineTool(session.prefix, {"wineserver", "-p"}, ""), 0)
        << "wineserver did not start";
    ASSERT_EQ(RunWineTool(session.prefix, {"wine", "wineboot"}, session.display.name), 0)
        << "the prefix's services did not start";
}

void StopWineSession(WineSession &session)
{
    if (session.x)
        CloseTestDisplay(session.x);
    if (!session.prefix.empty()) {
        RunWineTool(session.prefix, {"wineserver", "-k"}, "");
        std::string command = "rm -rf '" + session.prefix + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", session.prefix.c_str());
    }
    StopPrivateDisplay(session.display);
    for (pid_t relay : session.relays)
        waitpid(relay, nullptr, 0);
    session = WineSession();
}

// Copies from one descriptor to the other without carriage returns, until
// the writing end closes.
static void RelayWithoutCarriageReturns(int from, int to)
{
    char buffer[4096];
    for (ssize_t n; (n = read(from, buffer, sizeof buffer)) > 0;) {
        char kept[sizeof buffer];
        ssize_t count = 0;
        for (ssize_t i = 0; i < n; ++i)
            if (buffer[i] != '\r')
                kept[count++] = buffer[i];
        if (write(to, kept, static_cast<size_t>(count)) != count)
            break;
    }
}

Child StartWineChild(WineSession &session, const std::string &program,
                     const std::vector<std::string> &arguments,
                     const std::vector<std::string> &environment)
{
    int raw[2][2], clean[2][2];
    for (int i = 0; i < 2; ++i)
        if (pipe2(raw[i], O_CLOEXEC) != 0 || pipe2(clean[i], O_CLOEXEC) != 0)
            std::abort();
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        SetWineEnvironment(session.prefix);
        setenv("DISPLAY", session.display.name.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        for (const std::string &setting : environment)
            putenv(const_cast<char *>(setting.c_str()));
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(raw[0][1], 1);
        dup2(raw[1][1], 2);
        // The loader becomes the program's process: this pid is the
        // program's.
        std::string loader = LoaderFor(program);
        std::vector<char *> args = {const_cast<char *>(loader.c_str()),
                                    const_cast<char *>(program.c_str())};
        for (const std::string &a : arguments)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // A relay for each stream, holding only its own two ends: the pipe from
    // Wine closes when the program and everything that shares its output
    // have ended, and then the relay ends too.
    for (int i = 0; i < 2; ++i) {
        pid_t relay = fork();
        if (relay == 0) {
            for (int j = 0; j < 2; ++j) {
                close(raw[j][1]);
                close(clean[j][0]);
                if (j != i) {
                    close(raw[j][0]);
                    close(clean[j][1]);
                }
            }
            RelayWithoutCarriageReturns(raw[i][0], clean[i][1]);
            _exit(0);
        }
        session.relays.push_back(relay);
    }
    for (int i = 0; i < 2; ++i) {
        close(raw[i][0]);
        close(raw[i][1]);
        close(clean[i][1]);
    }
    child.out = clean[0][0];
    child.err = clean[1][0];
    return child;
}

double ProcessCpuSeconds(pid_t pid)
{
    return static_cast<double>(CpuTicks(pid)) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void ActivateWindow(Display *display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // a pager asks
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    for (int waited = 0; waited < 2000; waited += 20) {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display, &focused, &revert);
        // Wine may focus a child of its window.
        for (Window w = focused; w != 0 && w != DefaultRootWindow(display);) {
            if (w == window)
                return;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, w, &root, &parent, &children, &count))
                break;
            if (children)
                XFree(children);
            w = parent;
        }
        Pause(20);
    }
}

void PressKeyWith(Display *display, Window window, unsigned long keysym,
                  const std::vector<unsigned long> &modifiers)
{
    ActivateWindow(display, window);
    KeyCode key = XKeysymToKeycode(display, keysym);
    for (unsigned long modifier : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *m), False, CurrentTime);
    XSync(display, False);
}

bool WindowWithTitleExists(Display *display, const char *title)
{
    return WaitForWindow(display, title, 1) != 0;
}

Window Win32ClientArea(Display *display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr, drawn = window;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && count > 0)
        drawn = children[0];
    if (children)
        XFree(children);
    return drawn;
}
