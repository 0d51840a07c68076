/*
 * Gets a reference frame by running the snapshot tool into a temporary PNG, and counts the pixels
 * in which two images differ, so that a test can hold a capture against that frame.
 */
#include "tests/support/snapshot_picture.h"
#include "tests/support/child_process.h"
#include "tests/support/png_reader.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

Image SnapshotPicture(int width, int height)
{
    // One file per process: tests of several suites run side by side.
    std::string path =
        ::testing::TempDir() + "halvenor-window-compare." + std::to_string(getpid()) + ".png";
    Child snapshot = StartChild(
        {HALVENOR_SNAPSHOT, path, std::to_string(width) + "x" + std::to_string(height)}, "");
    EXPECT_EQ(ExitCode(snapshot, 10000), 0) << snapshot.errText;
    Image rendered;
    EXPECT_TRUE(ReadPng(path, &rendered));
    std::remove(path.c_str());
    return rendered;
}

int PixelsDiffering(const Image &a, const Image &b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Pixel p = a.At(x, y), q = b.At(x, y);
            // A pixel counts once however many of its channels differ: (10, 20, 30) against (11,
            // 25, 30) adds 1.
            differing += p.red != q.red || p.green != q.green || p.blue != q.blue;
        }
    return differing;
}
