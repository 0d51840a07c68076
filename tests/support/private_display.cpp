/*
 * Drives the display script through the shell and learns the results from the state file it
 * writes. Starting and restarting both run the script and then read that file, so the name and
 * process ids in the struct follow what the script last recorded.
 */
#include "tests/support/private_display.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

static bool RunScript(const std::string &arguments)
{
    std::string command = std::string(X_DISPLAY_SCRIPT) + " " + arguments + " >/dev/null";
    return std::system(command.c_str()) == 0;
}

static bool ReadState(PrivateDisplay &display)
{
    std::ifstream file(display.state);
    for (std::string line; std::getline(file, line);) {
        std::string value = line.substr(line.find('=') + 1);
        // A key counts only at the very start of the line; an empty process id becomes -1.
        if (line.rfind("display=", 0) == 0)
            display.name = value;
        else if (line.rfind("xvfb_pid=", 0) == 0)
            display.serverPid = value.empty() ? -1 : std::atoi(value.c_str());
        else if (line.rfind("wm_pid=", 0) == 0)
            display.managerPid = value.empty() ? -1 : std::atoi(value.c_str());
    }
    return !display.name.empty();
}

bool StartPrivateDisplay(PrivateDisplay &display, const std::vector<std::string> &options)
{
    // The process id in the name keeps test processes that run at once from sharing a state file.
    display.state = "/tmp/halvenor-test-display." + std::to_string(getpid()) + ".state";
    std::string arguments = "start " + display.state;
    for (const std::string &option : options)
        arguments += " " + option;
    return RunScript(arguments) && ReadState(display);
}

bool RestartWindowManager(PrivateDisplay &display)
{
    return RunScript("start-wm " + display.state) && ReadState(display);
}

void StopPrivateDisplay(PrivateDisplay &display)
{
    if (!display.state.empty())
        RunScript("stop " + display.state);
    // The cleared state path makes a second stop skip the script.
    display = PrivateDisplay();
}
