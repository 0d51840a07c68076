// The probe's web page in a browser, through tests/web/probe_driver.mjs: a
// Node process that runs the page in a headless browser of its own and
// prints the page's console lines as the probe's. Commands go to it over a
// Unix socket it listens on; what it answers comes back as files.
#include "tests/support/png_reader.h"
#include "tests/support/probe_session.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int kTimeoutMs = 20000;

class WebProbeSession : public ProbeSession
{
  public:
    explicit WebProbeSession(const char *browser) : browser(browser)
    {
        char pattern[] = "/tmp/halvenor-web-probe-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "";
    }
    ~WebProbeSession() override
    {
        Stop();
        rmdir(dir.c_str());
    }

    bool Start() override
    {
        std::string socketPath = dir + "/commands";
        probe = StartChild({NODE, WEB_PROBE_DRIVER, browser, socketPath}, "",
                           {"HALVENOR_WEB_DIR=" HALVENOR_WEB_DIR});
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (dir.empty() || socketPath.size() >= sizeof address.sun_path) {
            ADD_FAILURE() << "no directory for the driver's socket";
            return false;
        }
        socketPath.copy(address.sun_path, socketPath.size());
        // The driver listens once its page is open.
        WaitUntil(
            [&] {
                commands = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (connect(commands, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                    return true;
                close(commands);
                commands = -1;
                return false;
            },
            kTimeoutMs);
        if (commands < 0) {
            ADD_FAILURE() << "the driver took no commands; it says: " << probe.errText;
            return false;
        }
        // The window is there once its first frame is.
        bool shown = WaitForOutputLines(probe, 2, kTimeoutMs);
        EXPECT_TRUE(shown) << "no probe page; it says: " << probe.errText;
        return shown;
    }

    void Stop() override
    {
        if (commands >= 0)
            close(commands);
        commands = -1;
        // Ends the driver; its browser and Xvfb go with it by their pids.
        if (probe.pid > 0)
            kill(probe.pid, SIGTERM);
        int status;
        WaitChild(probe, kTimeoutMs, &status);
        StopChild(probe);
        std::remove((dir + "/commands").c_str());
    }

    void Resize(int width, int height) override
    {
        Send("resize " + std::to_string(width) + " " + std::to_string(height));
    }
    bool WaitForSize(int width, int height) override
    {
        std::string wanted = std::to_string(width) + " " + std::to_string(height);
        return WaitUntil([&] { return Ask("size") == wanted; }, kTimeoutMs);
    }
    // A hidden page is minimised: another tab in front hides it.
    void Minimise() override { Send("minimise"); }
    void Restore() override { Send("restore"); }
    // The browser keeps the page's pixels: nothing is exposed.
    bool CoverAndUncover() override { return false; }
    void Close() override { Send("close"); }
    void PressEscape(HeldModifiers modifiers) override
    {
        Send(std::string("escape ") + (modifiers.shift ? "1" : "0") + " " +
             (modifiers.control ? "1" : "0"));
    }
    void UseOtherInput() override { Send("other"); }
    // Stopping the driver would only hold its commands back: the page keeps
    // running in the browser.
    bool HoldEvents() override { return false; }
    void ReleaseEvents() override {}

    Image Capture() override
    {
        Image image;
        std::string path = AskPath("capture");
        if (!path.empty())
            ReadPng(path, &image);
        std::remove(path.c_str());
        return image;
    }
    // The page's window goes with the driver, as a window with its program.
    bool WindowShown() override
    {
        bool running = probe.pid > 0 && waitpid(probe.pid, nullptr, WNOHANG) == 0;
        return running && Ask("shown") == "1";
    }

    // The same stretch as TicksUsedWhileIdle, counted in what the page asks
    // of the browser.
    long WorkWhileIdle() override
    {
        Pause(500);
        long before = std::atol(Ask("work").c_str());
        Pause(5000);
        return std::atol(Ask("work").c_str()) - before;
    }

  private:
    void Send(const std::string &command)
    {
        std::string line = command + "\n";
        if (commands < 0 || send(commands, line.data(), line.size(), MSG_NOSIGNAL) < 0)
            ADD_FAILURE() << "the driver took no command " << command;
    }

    // Asks the driver for a file and waits for it; its path, or "" if it
    // never came (the driver may have ended).
    std::string AskPath(const char *question)
    {
        std::string path = dir + "/" + question + std::to_string(++asked);
        Send(std::string(question) + " " + path);
        struct stat info;
        if (!WaitUntil([&] { return stat(path.c_str(), &info) == 0; }, 5000))
            return "";
        return path;
    }

    std::string Ask(const char *question)
    {
        std::string path = AskPath(question);
        if (path.empty())
            return "";
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        std::remove(path.c_str());
        return text.str();
    }

    const char *browser;
    std::string dir;
    int commands = -1;
    int asked = 0;
};

} // namespace

const SessionKind kWebChromiumSession = {
    "Web_chromium", "surface single-buffered, 16 depth bits", true,
    [] { return std::unique_ptr<ProbeSession>(new WebProbeSession("chromium")); }};
const SessionKind kWebFirefoxSession = {
    "Web_firefox", "surface single-buffered, 16 depth bits", true,
    [] { return std::unique_ptr<ProbeSession>(new WebProbeSession("firefox")); }};
