// A display of a test's own, for conditions the shared one must not see:
// no window manager, no GLX, a window manager or server that gets killed.
#pragma once

#include <string>
#include <vector>

struct PrivateDisplay {
    std::string state; // the fixture script's state file
    std::string name;  // ":N"
    int serverPid = -1;
    int managerPid = -1;
};

// Starts Xvfb with openbox (with these options; "--no-wm" first for no
// window manager, "--wm mutter" for mutter).
bool StartPrivateDisplay(PrivateDisplay &display, const std::vector<std::string> &options);
// Starts the window manager again after its process was killed.
bool RestartWindowManager(PrivateDisplay &display);
// Stops whatever of it still runs.
void StopPrivateDisplay(PrivateDisplay &display);
