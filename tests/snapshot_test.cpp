// halvenor-snapshot as a user runs it: the pictures it writes and how it
// refuses bad input.
#include "tests/support/cube_picture.h"
#include "tests/support/png_reader.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

struct SnapshotRun {
    int status;
    std::string out, err;
};

// The build's tool, or another build's that HALVENOR_SNAPSHOT_UNDER_TEST
// names (a cross build's, run through its emulator).
std::string SnapshotUnderTest()
{
    const char *other = std::getenv("HALVENOR_SNAPSHOT_UNDER_TEST");
    return other ? other : HALVENOR_SNAPSHOT;
}

// The empty display makes StartChild unset DISPLAY, and it unsets WAYLAND_DISPLAY too, so the tool
// has to draw without a display server. StopChild comes after ExitCode to close the pipes and to
// end a tool that outlasts the 30 s; it leaves the collected texts in place for the return.
SnapshotRun Snapshot(const std::vector<std::string> &arguments)
{
    std::vector<std::string> argv = {SnapshotUnderTest()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Child child = StartChild(argv, "");
    int status = ExitCode(child, 30000);
    StopChild(child);
    return {status, child.outText, child.errText};
}

class SnapshotTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a local array and not a
        // string literal.
        char pattern[] = "/tmp/halvenor-snapshot-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    // The names in the folder, to show that nothing was left behind.
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        // With -A the list includes dot files, so a hidden temporary file left behind would show
        // up too.
        std::string list = "ls -A '" + folder + "'";
        FILE *pipe = popen(list.c_str(), "r");
        char line[512];
        while (pipe && fgets(line, sizeof line, pipe)) {
            std::string name = line;
            // fgets keeps the newline that ends each name; the last character is cut to drop it.
            names.push_back(name.substr(0, name.size() - 1));
        }
        if (pipe)
            pclose(pipe);
        return names;
    }

    std::string folder;
};

TEST_F(SnapshotTest, WritesTheWindowsFrameAtEachSize)
{
    // The empty size stands for giving no size argument at all, which has to yield 250 x 250.
    const std::pair<std::string, std::pair<int, int>> sizes[] = {
        {"", {250, 250}},          {"640x480", {640, 480}}, {"300x900", {300, 900}},
        {"1000x250", {1000, 250}}, {"1x1", {1, 1}},
    };
    for (const auto &[size, expected] : sizes) {
        SCOPED_TRACE(size.empty() ? "default size" : size);
        // Every size writes to the same path, so from the second round on the tool also has to
        // replace the picture of the round before.
        std::string path = folder + "/cube.png";
        std::vector<std::string> arguments = {path};
        if (!size.empty())
            arguments.push_back(size);
        SnapshotRun run = Snapshot(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        Image image;
        ASSERT_TRUE(ReadPng(path, &image));
        EXPECT_EQ(image.width, expected.first);
        EXPECT_EQ(image.height, expected.second);
        if (image.width >= 50 && image.height >= 50)
            ExpectCubePicture(image);
        else
            EXPECT_TRUE(Near(image.At(0, 0), kRedFace)); // the centre of the front face
        // Comparing the whole list shows both that the picture is there and that no helper file
        // stayed beside it.
        EXPECT_EQ(Files(), std::vector<std::string>{"cube.png"});
    }
}

// Another build's tool (another processor's, with that processor's build of
// the same GL driver) draws exactly the pixels that this build's does.
TEST_F(SnapshotTest, AnotherBuildsToolWritesTheSamePixelsAsThisBuilds)
{
    if (!std::getenv("HALVENOR_SNAPSHOT_UNDER_TEST"))
        GTEST_SKIP() << "no other build's tool is named (HALVENOR_SNAPSHOT_UNDER_TEST)";
    for (const char *size : {"250x250", "640x480", "300x900"}) {
        SCOPED_TRACE(size);
        std::string theirs = folder + "/theirs.png", ours = folder + "/ours.png";
        SnapshotRun run = Snapshot({theirs, size});
        ASSERT_EQ(run.status, 0) << run.err;
        // Started directly and not through Snapshot, which would run the other build's tool again
        // and compare it with itself.
        Child reference = StartChild({HALVENOR_SNAPSHOT, ours, size}, "");
        ASSERT_EQ(ExitCode(reference, 30000), 0) << reference.errText;
        StopChild(reference);
        Image theirImage, ourImage;
        ASSERT_TRUE(ReadPng(theirs, &theirImage));
        ASSERT_TRUE(ReadPng(ours, &ourImage));
        // PixelsDiffering gives -1 for pictures of different sizes, so expecting exactly 0 checks
        // the size as well as each pixel.
        EXPECT_EQ(PixelsDiffering(theirImage, ourImage), 0);
    }
}

TEST_F(SnapshotTest, HelpPrintsUsage)
{
    SnapshotRun run = Snapshot({"--help"});
    EXPECT_EQ(run.status, 0);
    // rfind with start position 0 can match only at the very beginning, so this tests for a
    // prefix; more help text may follow.
    EXPECT_EQ(run.out.rfind("usage: halvenor-snapshot OUTPUT.png [WIDTHxHEIGHT]", 0), 0u)
        << run.out;
}

TEST_F(SnapshotTest, BadInputGetsOneLineAndStatusTwoAndLeavesTheTargetAlone)
{
    std::string target = folder + "/keep.png";
    std::ofstream(target) << "old picture";
    mkdir((folder + "/locked").c_str(), 0555);
    // Each row pairs the arguments with a piece of the message they must cause. The two kinds of
    // oversize differ: 99999999999 does not fit a 32-bit int and counts as a bad size, while
    // 100000 is read as a number and refused only for exceeding what the GL draws.
    const struct {
        std::vector<std::string> arguments;
        const char *says;
    } cases[] = {
        {{}, "expected an output path"},
        {{target, "250x250", "extra"}, "expected an output path"},
        {{"--frobnicate"}, "unknown option"},
        {{target, "250"}, "bad size"},
        {{target, "250x"}, "bad size"},
        {{target, "x250"}, "bad size"},
        {{target, "0x250"}, "bad size"},
        {{target, "250x0"}, "bad size"},
        {{target, "-5x250"}, "bad size"},
        {{target, "250x-5"}, "bad size"},
        {{target, "25a0x250"}, "bad size"},
        {{target, "250x250 "}, "bad size"},
        {{target, "99999999999x250"}, "bad size"},
        {{target, "100000x100"}, "larger than the GL can draw"},
        {{target, "100x100000"}, "larger than the GL can draw"},
        {{folder + "/missing/cube.png"}, "cannot write in the folder"},
        {{folder}, "is a folder"},
        {{""}, "empty"},
    };
    // Root may write anywhere, so the read-only folder only counts for others.
    bool locked = geteuid() != 0;
    for (const auto &c : cases) {
        std::ostringstream name;
        for (const std::string &a : c.arguments)
            name << "[" << a << "] ";
        SCOPED_TRACE(name.str());
        SnapshotRun run = Snapshot(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Exactly one newline means that the message is one complete line, with no usage text or
        // second complaint after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Read again after each case, so a run that touched the target is reported under its own
        // arguments.
        std::ifstream kept(target);
        std::string content((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(content, "old picture");
    }
    if (locked) {
        // This folder exists but has no write permission, unlike the missing one in the table;
        // both causes must give the same message.
        SnapshotRun run = Snapshot({folder + "/locked/cube.png"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("cannot write in the folder"), std::string::npos) << run.err;
    }
    std::vector<std::string> files = Files();
    std::sort(files.begin(), files.end());
    // The folder held these two entries before the first run, so anything more was left by a
    // refused run.
    EXPECT_EQ(files, (std::vector<std::string>{"keep.png", "locked"}));
}

TEST_F(SnapshotTest, ReplacesAnExistingPictureWhole)
{
    std::string target = folder + "/cube.png";
    std::ofstream(target) << "old picture";
    ASSERT_EQ(Snapshot({target, "320x200"}).status, 0);
    Image image;
    ASSERT_TRUE(ReadPng(target, &image));
    ExpectCubePicture(image);
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    // 0044 is the read bit for the group and for others, and both must be set: mode 0644 leaves
    // 0044 here, while 0600, which mkstemp gives a file, leaves 0.
    EXPECT_EQ(status.st_mode & 0044, 0044u) << "the picture should be readable by others";
}

} // namespace
