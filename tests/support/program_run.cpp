/*
 * Watches a running program from outside: its exit status, window contents, memory and printed
 * lines. The window waits hand WaitUntil a condition that takes a new capture or geometry on each
 * try, and the captures outlive the wait so that a caller can report the last one seen after a
 * timeout.
 */
#include "tests/support/program_run.h"

#include "tests/support/cube_picture.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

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

// Both points, since what a frame of an earlier size left in the corner of
// a resized window may show red where the front face now belongs.
static bool ShowsTheFrontFace(const Image &image, const Geometry &client)
{
    // The capture and the geometry are taken at separate moments, so a resize in between shows up
    // as a size mismatch and the try is refused.
    if (image.width != client.width || image.height != client.height || image.width < 10)
        return false;
    PicturePoint front =
        ProjectToPicture(image.width, image.height, kFrontFaceCentre[0], kFrontFaceCentre[1]);
    PicturePoint above =
        ProjectToPicture(image.width, image.height, kAboveTheCube[0], kAboveTheCube[1]);
    return Near(image.At(front.x, front.y), kRedFace) && Near(image.At(above.x, above.y), kBlack);
}

Image WaitForCubePicture(Display *display, Window window, int timeoutMs)
{
    Image image;
    WaitUntil(
        [&] {
            image = CaptureWindow(display, window);
            return ShowsTheFrontFace(image, ClientGeometry(display, window));
        },
        timeoutMs);
    return image;
}

int WaitForPicture(Display *display, Window window, const Image &expected, int timeoutMs)
{
    // PixelsDiffering also gives -1 for a wrong size, so a later capture of the right size
    // replaces it with a real count.
    int differing = -1;
    WaitUntil(
        [&] {
            differing = PixelsDiffering(CaptureWindow(display, window), expected);
            return differing == 0;
        },
        timeoutMs);
    return differing;
}

bool WaitForClientSize(Display *display, Window window, int width, int height, int timeoutMs)
{
    return WaitUntil(
        [&] {
            Geometry client = ClientGeometry(display, window);
            return client.width == width && client.height == height;
        },
        timeoutMs);
}

long ResidentKiB(int pid)
{
    // The number follows the six characters of "VmRSS:"; atol skips the blanks and stops at the
    // unit. Without such a line, as when the process is gone, the result is -1.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void ExpectBurstOutcome(const std::vector<std::string> &lines, const std::string &finalReshape)
{
    // Fewer than two lines would make the index size() - 2 wrap around.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], finalReshape);
    EXPECT_EQ(lines.back(), "paint");
    int reshapes = 0, paints = 0;
    std::string lastReshape;
    for (const std::string &line : lines) {
        if (line == "paint") {
            ++paints;
        } else {
            // Paints do not clear lastReshape, so the same size repeated with a paint in between
            // fails too.
            EXPECT_NE(line, lastReshape) << "the same size delivered twice in a row";
            lastReshape = line;
            ++reshapes;
        }
    }
    // Several reshapes may share one paint: three reshapes and one paint pass, one reshape and two
    // paints do not.
    EXPECT_LE(paints, reshapes);
}

std::string RunCommand(const std::string &command)
{
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // fread returns 0 at the end of the output, and appending by count keeps any null bytes.
        // If popen fails, the result is an empty string.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}
