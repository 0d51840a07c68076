#include "tests/support/wayland_session.h"
#include "tests/support/child_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// How many characters wtype reads before it types them (its stdin buffer).
constexpr size_t kKeyBatch = 100;
constexpr int kToolTimeoutMs = 10000;

static void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

static bool ReadState(Compositor &compositor)
{
    std::ifstream file(compositor.state);
    for (std::string line; std::getline(file, line);) {
        std::string value = line.substr(line.find('=') + 1);
        if (line.rfind("pid=", 0) == 0)
            compositor.pid = value.empty() ? -1 : std::atoi(value.c_str());
        else if (line.rfind("runtime_dir=", 0) == 0)
            compositor.runtimeDir = value;
        else if (line.rfind("wayland_display=", 0) == 0)
            compositor.display = value;
        else if (line.rfind("ipc_socket=", 0) == 0)
            compositor.ipcSocket = value;
    }
    return !compositor.display.empty() && compositor.pid > 0;
}

bool SharedCompositor(Compositor &compositor)
{
    const char *state = std::getenv("HALVENOR_WAYLAND_STATE");
    if (!state)
        return false;
    compositor.state = state;
    return ReadState(compositor);
}

static bool RunScript(const std::string &arguments)
{
    std::string command = std::string(WAYLAND_COMPOSITOR_SCRIPT) + " " + arguments + " >/dev/null";
    return std::system(command.c_str()) == 0;
}

bool StartCompositor(Compositor &compositor, const char *kind)
{
    compositor.state =
        "/tmp/halvenor-test-" + std::string(kind) + "." + std::to_string(getpid()) + ".state";
    return RunScript("start " + compositor.state + " " + kind) && ReadState(compositor);
}

void StopCompositor(Compositor &compositor)
{
    if (!compositor.state.empty())
        RunScript("stop " + compositor.state);
    compositor = Compositor();
}

std::vector<std::string> ClientEnvironment(const Compositor &compositor)
{
    return {"WAYLAND_DISPLAY=" + compositor.display, "XDG_RUNTIME_DIR=" + compositor.runtimeDir};
}

// Runs a tool against the compositor; its output, or nothing on failure.
static bool RunTool(const Compositor &compositor, const std::vector<std::string> &argv,
                    std::string *output)
{
    Child tool = StartChild(argv, "", ClientEnvironment(compositor));
    int status = 0;
    bool ended = WaitChild(tool, kToolTimeoutMs, &status);
    StopChild(tool);
    if (output)
        *output = tool.outText;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SwayCommand(const Compositor &compositor, const std::string &command)
{
    std::string answer;
    return RunTool(compositor, {SWAYMSG, "-s", compositor.ipcSocket, command}, &answer) &&
           answer.find("\"success\": false") == std::string::npos;
}

std::string SwayQuery(const Compositor &compositor, const char *type)
{
    std::string answer;
    RunTool(compositor, {SWAYMSG, "-s", compositor.ipcSocket, "-r", "-t", type}, &answer);
    return answer;
}

static std::string Criteria(const std::string &title)
{
    return "[title=\"^" + title + "$\"] ";
}

bool WaitForTitle(const Compositor &compositor, const std::string &title, bool present,
                  int timeoutMs)
{
    const std::string name = "\"name\": \"" + title + "\"";
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if ((SwayQuery(compositor, "get_tree").find(name) != std::string::npos) == present)
            return true;
        Pause(20);
    }
    return false;
}

void ResizeTitled(const Compositor &compositor, const std::string &title, int width, int height)
{
    SwayCommand(compositor, Criteria(title) + "resize set " + std::to_string(width) + " " +
                                std::to_string(height) + ", move position 0 0");
}

void CloseTitled(const Compositor &compositor, const std::string &title)
{
    SwayCommand(compositor, Criteria(title) + "kill");
}

// grim's binary PPM: "P6", width, height, 255, then RGB rows.
static Image ParsePpm(const std::string &data)
{
    Image image;
    std::istringstream header(data);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
        return image;
    size_t start = static_cast<size_t>(header.tellg()) + 1;
    size_t size = static_cast<size_t>(width) * height * 3;
    if (data.size() < start + size)
        return image;
    image.width = width;
    image.height = height;
    image.rgb.assign(data.begin() + static_cast<long>(start),
                     data.begin() + static_cast<long>(start + size));
    return image;
}

Image CaptureCorner(const Compositor &compositor, int width, int height)
{
    std::string region = "0,0 " + std::to_string(width) + "x" + std::to_string(height);
    std::string ppm;
    if (!RunTool(compositor, {GRIM, "-t", "ppm", "-g", region, "-"}, &ppm))
        return Image();
    return ParsePpm(ppm);
}

static bool SeatHasKeyboard(const Compositor &compositor)
{
    return SwayQuery(compositor, "get_seats").find("virtual_keyboard") != std::string::npos;
}

bool StartKeyboard(VirtualKeyboard &keyboard, const Compositor &compositor,
                   const std::vector<std::string> &heldModifiers, const char *heldKey)
{
    std::vector<std::string> argv = {WTYPE};
    for (const std::string &modifier : heldModifiers)
        argv.insert(argv.end(), {"-M", modifier});
    if (heldKey)
        argv.insert(argv.end(), {"-P", heldKey});
    argv.push_back("-");
    if (heldKey)
        argv.insert(argv.end(), {"-p", heldKey});
    for (const std::string &modifier : heldModifiers)
        argv.insert(argv.end(), {"-m", modifier});

    int inputPipe[2];
    if (pipe2(inputPipe, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> environment = ClientEnvironment(compositor);
    keyboard.pid = fork();
    if (keyboard.pid == 0) {
        dup2(inputPipe[0], 0);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        for (const std::string &setting : environment)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(inputPipe[0]);
    keyboard.input = inputPipe[1];
    keyboard.compositor = &compositor;
    // Ready once the compositor lists it among the seat's devices.
    for (int waited = 0; waited < kToolTimeoutMs; waited += 10) {
        if (SeatHasKeyboard(compositor))
            return true;
        if (waitpid(keyboard.pid, nullptr, WNOHANG) == keyboard.pid) {
            keyboard.pid = -1;
            return false;
        }
        Pause(10);
    }
    return false;
}

bool TypeKeys(VirtualKeyboard &keyboard, const std::string &keys)
{
    if (keyboard.input < 0 || keys.size() > kKeyBatch)
        return false;
    std::string batch = std::string(kKeyBatch - keys.size(), 'x') + keys;
    return write(keyboard.input, batch.data(), batch.size()) == static_cast<ssize_t>(batch.size());
}

void StopKeyboard(VirtualKeyboard &keyboard)
{
    if (keyboard.input >= 0)
        close(keyboard.input);
    keyboard.input = -1;
    if (keyboard.pid > 0) {
        int waited = 0;
        while (waitpid(keyboard.pid, nullptr, WNOHANG) != keyboard.pid && waited < kToolTimeoutMs) {
            Pause(10);
            waited += 10;
        }
        if (waited >= kToolTimeoutMs) {
            kill(keyboard.pid, SIGKILL);
            waitpid(keyboard.pid, nullptr, 0);
        }
        keyboard.pid = -1;
    }
    // The next test's keyboard must not be mistaken for this one.
    for (int waited = 0; keyboard.compositor && waited < kToolTimeoutMs; waited += 10) {
        if (!SeatHasKeyboard(*keyboard.compositor))
            break;
        Pause(10);
    }
    keyboard.compositor = nullptr;
}

long CpuTicks(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold
    // spaces: state is field 3, utime 14 and stime 15.
    size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            utime = std::atol(field.c_str());
        if (number == 15)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}
