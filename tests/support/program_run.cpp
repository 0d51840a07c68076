#include "tests/support/program_run.h"
#include "tests/support/cube_picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>

static void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string ProgramUnderTest()
{
    const char *installed = std::getenv("HALVENOR_PROGRAM_UNDER_TEST");
    return installed ? installed : HALVENOR_PROGRAM;
}

int ExitCode(Child &child, int timeoutMs)
{
    int status = 0;
    if (!WaitChild(child, timeoutMs, &status))
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

static bool ShowsTheFrontFace(const Image &image, const Geometry &client)
{
    if (image.width != client.width || image.height != client.height || image.width < 10)
        return false;
    PicturePoint front =
        ProjectToPicture(image.width, image.height, kFrontFaceCentre[0], kFrontFaceCentre[1]);
    return Near(image.At(front.x, front.y), kRedFace);
}

Image WaitForCubePicture(Display *display, Window window, int timeoutMs)
{
    Image image;
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        image = CaptureWindow(display, window);
        if (ShowsTheFrontFace(image, ClientGeometry(display, window)))
            break;
        Pause(50);
    }
    return image;
}

bool WaitForClientSize(Display *display, Window window, int width, int height, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        Geometry client = ClientGeometry(display, window);
        if (client.width == width && client.height == height)
            return true;
        Pause(20);
    }
    return false;
}

long ResidentKiB(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void ExpectBurstOutcome(const std::vector<std::string> &lines, const std::string &finalReshape)
{
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], finalReshape);
    EXPECT_EQ(lines.back(), "paint");
    int reshapes = 0, paints = 0;
    std::string lastReshape;
    for (const std::string &line : lines) {
        if (line == "paint") {
            ++paints;
        } else {
            EXPECT_NE(line, lastReshape) << "the same size delivered twice in a row";
            lastReshape = line;
            ++reshapes;
        }
    }
    EXPECT_LE(paints, reshapes);
}
