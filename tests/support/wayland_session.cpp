/*
 * Drives a headless compositor from outside, by running command-line tools as child processes in
 * its environment and reading what they print. A Compositor is filled from a state file of
 * key=value lines, and the other functions find the display and the IPC socket through it. Window
 * commands and queries go through swaymsg; captures come back as PPM or PNG. A virtual keyboard is
 * a long-lived child fed over a pipe: StartKeyboard, TypeKeys, then StopKeyboard, all while its
 * Compositor is still alive, because the keyboard keeps a pointer to it.
 */
#include "tests/support/wayland_session.h"
#include "tests/support/child_process.h"
#include "tests/support/png_reader.h"
#include "tests/support/waiting.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// How many characters wtype reads before it types them (its stdin buffer).
constexpr size_t kKeyBatch = 100;
constexpr int kToolTimeoutMs = 10000;

static bool ReadState(Compositor &compositor)
{
    std::ifstream file(compositor.state);
    for (std::string line; std::getline(file, line);) {
        // Without a '=', find gives npos and npos + 1 wraps to 0, so value is the whole line; no
        // prefix below matches such a line, and it is skipped.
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
    // The IPC socket is not required, since weston has none.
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
    // Set before the script runs, so StopCompositor can still call the script's stop after a
    // failed start.
    compositor.state =
        "/tmp/halvenor-test-" + std::string(kind) + "." + std::to_string(getpid()) + ".state";
    return RunScript("start " + compositor.state + " " + kind) && ReadState(compositor);
}

void StopCompositor(Compositor &compositor)
{
    if (!compositor.state.empty())
        RunScript("stop " + compositor.state);
    // Clears the state path too, so a second stop does not run the script again.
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
    // One line can hold several commands, each with its own result in the answer; a single refusal
    // makes the whole call false.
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
    // Sway reads the title as a regular expression. The anchors keep "Probe" from also matching
    // "Probe 2".
    return "[title=\"^" + title + "$\"] ";
}

bool WaitForTitle(const Compositor &compositor, const std::string &title, bool present,
                  int timeoutMs)
{
    const std::string name = "\"name\": \"" + title + "\"";
    return WaitUntil(
        [&] {
            // Comparing with present lets one loop wait for either appearance or disappearance.
            // The search depends on the spacing swaymsg puts after "name":.
            return (SwayQuery(compositor, "get_tree").find(name) != std::string::npos) == present;
        },
        timeoutMs);
}

void ResizeTitled(const Compositor &compositor, const std::string &title, int width, int height)
{
    // The comma, unlike a semicolon, keeps the criteria for the next command, so the move applies
    // to the same window.
    SwayCommand(compositor, Criteria(title) + "resize set " + std::to_string(width) + " " +
                                std::to_string(height) + ", move position 0 0");
}

// The first node of the tree (tiled or floating) with this name, or null.
static const nlohmann::json *FindNamed(const nlohmann::json &node, const std::string &name)
{
    // A node's name can be null in sway's tree, hence the type check before the comparison.
    auto named = node.find("name");
    if (named != node.end() && named->is_string() && *named == name)
        return &node;
    for (const char *key : {"nodes", "floating_nodes"}) {
        auto children = node.find(key);
        if (children == node.end() || !children->is_array())
            continue;
        for (const nlohmann::json &child : *children)
            if (const nlohmann::json *found = FindNamed(child, name))
                return found;
    }
    return nullptr;
}

bool TitledSize(const Compositor &compositor, const std::string &title, int *width, int *height)
{
    // The last argument turns exceptions off: empty or malformed text gives a discarded value, and
    // the function returns false with width and height untouched.
    nlohmann::json tree = nlohmann::json::parse(SwayQuery(compositor, "get_tree"), nullptr, false);
    const nlohmann::json *window = tree.is_discarded() ? nullptr : FindNamed(tree, title);
    if (!window || !window->contains("rect"))
        return false;
    const nlohmann::json &rect = window->at("rect");
    *width = rect.value("width", 0);
    *height = rect.value("height", 0);
    return true;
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
    // tellg stands just after the maximum, and one whitespace byte separates that from the pixels.
    // For "P6\n2 1\n255\n" it is 10, so the pixels start at 11 and take 2 * 1 * 3 = 6 bytes.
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

Image WestonScreenshot(const Compositor &compositor)
{
    // weston-screenshooter writes its PNG, named by the time, into the
    // folder it runs in.
    char folder[] = "/tmp/halvenor-screenshot.XXXXXX";
    Image image;
    if (!mkdtemp(folder))
        return image;
    // The cd happens in the shell, so the test's own working directory stays as it is; exec puts
    // the tool in the shell's place, under the pid that RunTool waits for.
    RunTool(compositor,
            {"/bin/sh", "-c", std::string("cd ") + folder + " && exec " + WESTON_SCREENSHOOTER},
            nullptr);
    if (DIR *listing = opendir(folder)) {
        while (dirent *entry = readdir(listing)) {
            if (entry->d_name[0] == '.')
                continue;
            std::string path = std::string(folder) + "/" + entry->d_name;
            ReadPng(path, &image);
            // rmdir below only removes an empty folder.
            unlink(path.c_str());
        }
        closedir(listing);
    }
    rmdir(folder);
    return image;
}

bool FindPicture(const Image &screen, const Image &picture, int *foundX, int *foundY)
{
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    const size_t row = static_cast<size_t>(picture.width) * 3;
    // A picture larger than the screen never enters the loops and is not found.
    for (int y = 0; y + picture.height <= screen.height; ++y)
        for (int x = 0; x + picture.width <= screen.width; ++x) {
            int matching = 0;
            while (
                matching < picture.height &&
                std::memcmp(&screen.rgb[(static_cast<size_t>(y + matching) * screen.width + x) * 3],
                            &picture.rgb[static_cast<size_t>(matching) * row], row) == 0)
                ++matching;
            if (matching == picture.height) {
                if (foundX)
                    *foundX = x;
                if (foundY)
                    *foundY = y;
                return true;
            }
        }
    return false;
}

FILE *OpenCommandPipe(const std::string &path, int timeoutMs)
{
    if (mkfifo(path.c_str(), 0600) != 0)
        return nullptr;
    // Opening it for writing fails until the reader has it open.
    int end = -1;
    WaitUntil(
        [&] {
            // Without O_NONBLOCK, open would block until a reader came, and the timeout could not
            // take effect.
            end = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return end >= 0;
        },
        timeoutMs);
    if (end < 0)
        return nullptr;
    // Back to blocking mode, so that a full pipe makes later writes wait instead of failing.
    fcntl(end, F_SETFL, 0);
    FILE *pipe = fdopen(end, "w");
    // Line buffering sends each command at its newline, without an fflush.
    if (pipe)
        std::setvbuf(pipe, nullptr, _IOLBF, 0);
    return pipe;
}

static bool SeatHasKeyboard(const Compositor &compositor)
{
    return SwayQuery(compositor, "get_seats").find("virtual_keyboard") != std::string::npos;
}

bool StartKeyboard(VirtualKeyboard &keyboard, const Compositor &compositor,
                   const std::vector<std::string> &heldModifiers, const char *heldKey)
{
    // wtype works through its arguments in order. With shift held they are "-M shift - -m shift":
    // press, type standard input until it ends, release.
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
    // Close-on-exec keeps the writing end out of wtype and of children started later. A copy left
    // open there would keep wtype's input from ending when StopKeyboard closes it.
    if (pipe2(inputPipe, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> environment = ClientEnvironment(compositor);
    keyboard.pid = fork();
    if (keyboard.pid == 0) {
        dup2(inputPipe[0], 0);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        // putenv keeps the pointer rather than a copy; environment lives until execv, so the
        // strings stay valid.
        for (const std::string &setting : environment)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    close(inputPipe[0]);
    keyboard.input = inputPipe[1];
    keyboard.compositor = &compositor;
    // Ready once the compositor lists it among the seat's devices.
    bool ended = false;
    WaitUntil(
        [&] {
            ended = waitpid(keyboard.pid, nullptr, WNOHANG) == keyboard.pid;
            return ended || SeatHasKeyboard(compositor);
        },
        kToolTimeoutMs);
    // waitpid has already reaped the child, so the pid may be reused and StopKeyboard must not
    // wait for it or kill it.
    if (ended)
        keyboard.pid = -1;
    return !ended && SeatHasKeyboard(compositor);
}

bool TypeKeys(VirtualKeyboard &keyboard, const std::string &keys)
{
    if (keyboard.input < 0 || keys.size() > kKeyBatch)
        return false;
    // The filler comes first so that the wanted keys complete the batch: "q" becomes 99 times "x"
    // and then "q". Even an empty string types 100 letters.
    std::string batch = std::string(kKeyBatch - keys.size(), 'x') + keys;
    return write(keyboard.input, batch.data(), batch.size()) == static_cast<ssize_t>(batch.size());
}

void StopKeyboard(VirtualKeyboard &keyboard)
{
    // End of input is what makes wtype release its keys and exit; SIGKILL is for one that has not
    // done so in time.
    if (keyboard.input >= 0)
        close(keyboard.input);
    keyboard.input = -1;
    if (keyboard.pid > 0) {
        pid_t pid = keyboard.pid;
        if (!WaitUntil([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, kToolTimeoutMs)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        keyboard.pid = -1;
    }
    // The next test's keyboard must not be mistaken for this one.
    if (const Compositor *compositor = keyboard.compositor)
        WaitUntil([&] { return !SeatHasKeyboard(*compositor); }, kToolTimeoutMs);
    // With all three fields reset, another call does nothing, as for a keyboard that was never
    // started.
    keyboard.compositor = nullptr;
}
