/*
 * Has the halvenor-snapshot tool write a PNG into the test's temporary folder from a child
 * process, then reads it back as an Image and deletes it.
 */
#include "tests/support/snapshot_frame.h"
#include "tests/support/child_process.h"
#include "tests/support/png_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

constexpr int kTimeoutMs = 10000;

Image SnapshotFrame(int width, int height)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    // One file per process and size: tests of other builds may run alongside.
    std::string path = ::testing::TempDir() + "halvenor-reference-" + std::to_string(getpid()) +
                       "-" + size + ".png";
    Child snapshot = StartChild({HALVENOR_SNAPSHOT, path, size}, "");
    int status = 0;
    bool ended = WaitChild(snapshot, kTimeoutMs, &status);
    StopChild(snapshot);
    Image frame;
    // A timeout leaves status at 0, which would read as a clean exit, so ended is tested first.
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << snapshot.errText;
    EXPECT_TRUE(ReadPng(path, &frame)) << path;
    std::remove(path.c_str());
    return frame;
}
