// The Windows builds, 32-bit and 64-bit, run under Wine on a display of each
// test's own: the program's window and its picture, the fallback to a
// double-buffered format, what the programs import (the toolkit's contract
// runs on their probes in the contract suite, and the program's ways out
// are program_sessions_test's, on the same sessions). A 32-bit program under a Wine without its
// 32-bit half "runs" with status 0 and shows nothing, so every case looks at the window or at what
// was printed, never at the status alone.
#include "tests/support/gl_limits.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/waiting.h"
#include "tests/support/wine_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace
{

constexpr int kTimeoutMs = 20000;
// Long enough for Wine, the window manager and the program to pass every
// consequence of an action along.
constexpr int kQuietMs = 600;

struct WindowsBuild {
    const char *name;
    const char *dir; // the cross build's tree
};

const WindowsBuild kBuilds[] = {
    {"i686", HALVENOR_WINDOWS_I686_DIR},
    {"x86_64", HALVENOR_WINDOWS_X86_64_DIR},
};

struct WindowsCase {
    const WindowsBuild *build;
};

std::vector<WindowsCase> EachBuild()
{
    std::vector<WindowsCase> cases;
    for (const WindowsBuild &build : kBuilds)
        cases.push_back({&build});
    return cases;
}

bool FileExists(const std::string &path)
{
    return access(path.c_str(), R_OK) == 0;
}

class WindowsTest : public ::testing::TestWithParam<WindowsCase>
{
  protected:
    void TearDown() override
    {
        StopChild(program);
        StopWineSession(session);
    }

    const WindowsBuild &build() { return *GetParam().build; }

    // A file of this build's tree, which must be there: a missing build is
    // a failure, never a skip.
    std::string BuildFile(const std::string &relative)
    {
        std::string path = std::string(build().dir) + "/" + relative;
        EXPECT_TRUE(FileExists(path)) << path << " is missing: build the windows-" << build().name
                                      << " preset (scripts/test.sh does)";
        return path;
    }

    void StartSession(const char *kind = "base", const std::vector<std::string> &options = {})
    {
        StartWineSession(session, kind, options);
    }

    // Starts the program and waits for its window.
    void Open(const std::string &exe, const char *title)
    {
        ASSERT_TRUE(FileExists(exe)) << exe << " is missing";
        program = StartWineChild(session, exe);
        window = WaitForWindow(session.x, title, kTimeoutMs);
        ReadChild(program, 0);
        ASSERT_NE(window, 0u) << "no window titled \"" << title
                              << "\"; it printed: " << program.outText << program.errText;
    }

    void OpenHalvenor() { Open(BuildFile("app/halvenor.exe"), "Halvenor"); }

    bool ProgramRuns() { return program.pid > 0 && ExitCode(program, 0) == -1; }

    WineSession session;
    Child program;
    Window window = 0;
};

void PrintTo(const WindowsCase &windowsCase, std::ostream *out)
{
    *out << windowsCase.build->name;
}

std::string CaseName(const ::testing::TestParamInfo<WindowsCase> &info)
{
    return info.param.build->name;
}

TEST_P(WindowsTest, OpensItsWindowWithTitleSizeAndFrameCorner)
{
    StartSession();
    OpenHalvenor();
    EXPECT_EQ(WindowTitle(session.x, window), "Halvenor");
    Geometry client = ClientGeometry(session.x, window);
    EXPECT_EQ(client.width, 250);
    EXPECT_EQ(client.height, 250);

    // The frame's corner is at (100, 100) when the client sits where the
    // raw Win32 reference puts its own, which places its frame there with
    // AdjustWindowRectEx for the same style. The client is inside the frame.
    Child referenceRun = StartWineChild(session, BuildFile("bench/reference_wgl.exe"));
    Window reference = WaitForWindow(session.x, "Halvenor reference", kTimeoutMs);
    Geometry expected = ClientGeometry(session.x, reference);
    StopChild(referenceRun);
    ASSERT_NE(reference, 0u);
    EXPECT_EQ(client.x, expected.x);
    EXPECT_EQ(client.y, expected.y);
    EXPECT_GT(client.x, 100);
    EXPECT_GT(client.y, 100);
}

TEST_P(WindowsTest, ShowsWhatTheSnapshotToolRendersAtStartAndAfterAResize)
{
    StartSession();
    OpenHalvenor();
    const int sizes[][2] = {{250, 250}, {400, 300}, {180, 420}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        ResizeWindow(session.x, window, size[0], size[1]);
        ASSERT_TRUE(WaitForClientSize(session.x, window, size[0], size[1], kTimeoutMs));
        EXPECT_EQ(WaitForPicture(session.x, window, SnapshotFrame(size[0], size[1]), kTimeoutMs),
                  0);
    }
    EXPECT_TRUE(ProgramRuns());
}

// At 192 DPI the requested 250 x 250 is in 96-DPI units: a sharp 500 x 500
// client, not a stretched 250 x 250 picture.
TEST_P(WindowsTest, At192DpiOpensA500x500ClientWithTheFullSizeFrame)
{
    StartSession("dpi192");
    OpenHalvenor();
    ASSERT_TRUE(WaitForClientSize(session.x, window, 500, 500, kTimeoutMs))
        << ClientGeometry(session.x, window).width << "x"
        << ClientGeometry(session.x, window).height;
    // The frame's corner, scaled too, is at (200, 200): the client lies
    // inside it, within the border and the caption.
    Geometry client = ClientGeometry(session.x, window);
    EXPECT_GT(client.x, 200);
    EXPECT_GT(client.y, 200);
    EXPECT_LT(client.x, 230);
    EXPECT_LT(client.y, 280);
    EXPECT_EQ(WaitForPicture(session.x, window, SnapshotFrame(500, 500), kTimeoutMs), 0);
}

// Another client, or a window manager that ignores hints, makes the window
// X11's largest size: Windows keeps the client area within its largest
// tracking size, which the program sets to what the GL can draw. It
// survives, and back at 300 x 300 shows the snapshot's picture.
TEST_P(WindowsTest, AWindowMadeTheLargestX11SizeStaysWithinTheGlLimitAndSurvives)
{
    ViewportLimit limit = LargestViewport();
    ASSERT_GT(limit.width, 0);
    StartSession();
    OpenHalvenor();
    WaitForCubePicture(session.x, window, kTimeoutMs);
    ResizeWindow(session.x, window, 32767, 32767);
    Pause(2000);
    ASSERT_TRUE(ProgramRuns()) << program.errText;
    Geometry client = ClientGeometry(session.x, Win32ClientArea(session.x, window));
    EXPECT_LE(client.width, limit.width);
    EXPECT_LE(client.height, limit.height);

    ResizeWindow(session.x, window, 300, 300);
    ASSERT_TRUE(WaitForClientSize(session.x, window, 300, 300, kTimeoutMs));
    EXPECT_EQ(WaitForPicture(session.x, window, SnapshotFrame(300, 300), kTimeoutMs), 0);
    PressKeyWith(session.x, window, XK_Escape, {});
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 0) << program.errText;
}

// Where the GL offers only double-buffered formats, the toolkit takes one
// and presents with SwapBuffers: the picture is the same.
TEST_P(WindowsTest, WithOnlyDoubleBufferedFormatsShowsTheSamePicture)
{
    // ld.so reads $LIB: the 32-bit or the 64-bit copy, as the loader is.
    const std::string preload =
        std::string("LD_PRELOAD=") + WINE_PRELOAD_DIR + "/$LIB/libwine_double_buffer_only.so";
    StartSession();
    std::string probe = BuildFile("tests/toolkit_probe.exe");
    program = StartWineChild(session, probe, {}, {preload});
    ASSERT_NE(WaitForWindow(session.x, kProbeTitle, kTimeoutMs), 0u);
    ASSERT_TRUE(WaitForOutputLines(program, 2, kTimeoutMs));
    SettleChild(program, kQuietMs, kTimeoutMs);
    EXPECT_NE(program.errText.find(kDoubleBufferedSurface), std::string::npos) << program.errText;
    StopChild(program);

    program = StartWineChild(session, BuildFile("app/halvenor.exe"), {}, {preload});
    window = WaitForWindow(session.x, "Halvenor", kTimeoutMs);
    ASSERT_NE(window, 0u) << program.errText;
    EXPECT_EQ(WaitForPicture(session.x, window, SnapshotFrame(250, 250), kTimeoutMs), 0);
    ResizeWindow(session.x, window, 400, 300);
    ASSERT_TRUE(WaitForClientSize(session.x, window, 400, 300, kTimeoutMs));
    EXPECT_EQ(WaitForPicture(session.x, window, SnapshotFrame(400, 300), kTimeoutMs), 0);
}

TEST_P(WindowsTest, WithoutGlxShowsTheErrorBoxAndEndsWithStatusOne)
{
    StartSession("base", {"-extension", "GLX"});
    Open(BuildFile("app/halvenor.exe"), "Error");
    EXPECT_TRUE(ProgramRuns()) << "it ended before its box was dismissed";
    // One OK button, which has the focus.
    PressKeyWith(session.x, window, XK_Return, {});
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_FALSE(WindowWithTitleExists(session.x, "Error"));
    EXPECT_EQ(program.errText.rfind("Halvenor: cannot open the window: the display offers no "
                                    "OpenGL surface",
                                    0),
              0u)
        << program.errText;
    EXPECT_EQ(program.errText.find('\n'), program.errText.size() - 1)
        << "not one line: " << program.errText;
}

// Nothing but system DLLs: the program runs from a folder of its own, with
// no runtime beside it. And it is the console program of its architecture.
TEST_P(WindowsTest, ImportsOnlySystemDllsAndIsAConsoleProgram)
{
    const std::string allowed[] = {"kernel32.dll", "user32.dll",   "gdi32.dll",    "opengl32.dll",
                                   "glu32.dll",    "msvcrt.dll",   "advapi32.dll", "shell32.dll",
                                   "ole32.dll",    "comctl32.dll", "shcore.dll",   "ucrtbase.dll"};
    for (const char *exe : {"app/halvenor.exe", "tests/toolkit_probe.exe"}) {
        SCOPED_TRACE(exe);
        std::string path = BuildFile(exe);
        std::string headers = RunCommand(std::string(OBJDUMP) + " -p '" + path + "' 2>&1");
        const char *format =
            std::string(build().name) == "i686" ? "file format pei-i386" : "file format pei-x86-64";
        EXPECT_NE(headers.find(format), std::string::npos) << headers.substr(0, 300);
        EXPECT_NE(headers.find("(Windows CUI)"), std::string::npos) << "not a console program";
        int dlls = 0;
        bool openGl = false;
        for (size_t at = headers.find("DLL Name: "); at != std::string::npos;
             at = headers.find("DLL Name: ", at + 1)) {
            size_t start = at + 10, end = headers.find('\n', start);
            std::string dll = headers.substr(start, end - start);
            std::string lower;
            for (char c : dll)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bool system = false;
            for (const std::string &name : allowed)
                system = system || lower == name;
            EXPECT_TRUE(system) << dll << " is not a system DLL";
            openGl = openGl || lower == "opengl32.dll";
            ++dlls;
        }
        EXPECT_GE(dlls, 5) << "no import table read";
        EXPECT_TRUE(openGl) << "no OpenGL imported";
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsTest, ::testing::ValuesIn(EachBuild()), CaseName);

} // namespace
