// The Windows packages under Wine: the ZIP unpacked and run, then the
// installer run silently, the installed program run, and the uninstaller
// leaving nothing of it behind.
#include "tests/support/cube_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/waiting.h"
#include "tests/support/wine_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

constexpr int kTimeoutMs = 60000;

struct WindowsPackage {
    const char *name;
    const char *dir; // the cross build's tree, where cpack leaves both packages
};

const WindowsPackage kPackages[] = {
    {"i686", HALVENOR_WINDOWS_I686_DIR},
    {"x86_64", HALVENOR_WINDOWS_X86_64_DIR},
};

void PrintTo(const WindowsPackage &package, std::ostream *out)
{
    *out << package.name;
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The files under dir whose lower-case name ends with suffix.
std::vector<fs::path> FilesEndingIn(const fs::path &dir, const std::string &suffix, bool recursive)
{
    std::vector<fs::path> found;
    std::error_code error;
    auto matches = [&](const fs::directory_entry &entry) {
        std::string name = Lower(entry.path().filename().string());
        return entry.is_regular_file() && name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (recursive) {
        for (const auto &entry : fs::recursive_directory_iterator(dir, error))
            if (matches(entry))
                found.push_back(entry.path());
    } else {
        for (const auto &entry : fs::directory_iterator(dir, error))
            if (matches(entry))
                found.push_back(entry.path());
    }
    return found;
}

class WindowsPackageTest : public ::testing::TestWithParam<WindowsPackage>
{
  protected:
    void SetUp() override { StartWineSession(session, "base"); }
    void TearDown() override
    {
        StopChild(program);
        StopWineSession(session);
    }

    // The one package of this kind that cpack made.
    fs::path Package(const std::string &suffix)
    {
        std::vector<fs::path> found = FilesEndingIn(GetParam().dir, suffix, false);
        EXPECT_EQ(found.size(), 1u)
            << "wanted one *" << suffix << " in " << GetParam().dir << ": build the windows-"
            << GetParam().name << " preset and run cpack there (scripts/test.sh does)";
        return found.empty() ? fs::path() : found[0];
    }

    // Runs the program, checks its picture and closes it as a user would.
    void RunAndClose(const fs::path &exe)
    {
        program = StartWineChild(session, exe.string());
        Window window = WaitForWindow(session.x, "Halvenor", kTimeoutMs);
        ReadChild(program, 0);
        ASSERT_NE(window, 0u) << exe << " showed no window: " << program.errText;
        ExpectCubePicture(WaitForCubePicture(session.x, window, kTimeoutMs));
        CloseWindowByManager(session.x, window);
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 0) << program.errText;
    }

    // Runs a package's program to its end, as the user would from a file
    // manager.
    int RunToEnd(const fs::path &exe, const std::vector<std::string> &arguments)
    {
        program = StartWineChild(session, exe.string(), arguments);
        return ExitCode(program, kTimeoutMs);
    }

    fs::path DriveC() { return fs::path(session.prefix) / "drive_c"; }

    WineSession session;
    Child program;
};

TEST_P(WindowsPackageTest, ZipUnpacksAndRuns)
{
    fs::path zip = Package(".zip");
    ASSERT_FALSE(zip.empty());
    fs::path into = DriveC() / "unpacked";
    std::string command =
        std::string(UNZIP) + " -q '" + zip.string() + "' -d '" + into.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(into))
        if (entry.is_regular_file())
            names.push_back(Lower(entry.path().filename().string()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"halvenor.exe", "license.txt", "readme.txt"}));
    std::vector<fs::path> exe = FilesEndingIn(into, "halvenor.exe", true);
    ASSERT_EQ(exe.size(), 1u);
    RunAndClose(exe[0]);
}

TEST_P(WindowsPackageTest, InstallsSilentlyRunsAndUninstallsCleanly)
{
    fs::path installer = Package(".exe");
    ASSERT_FALSE(installer.empty());
    ASSERT_EQ(RunToEnd(installer, {"/S"}), 0) << program.errText;

    // 64-bit programs go to Program Files, 32-bit ones to Program Files (x86).
    std::vector<fs::path> installed;
    for (const char *folder : {"Program Files", "Program Files (x86)"})
        for (const fs::path &exe : FilesEndingIn(DriveC() / folder, "halvenor.exe", true))
            installed.push_back(exe);
    ASSERT_EQ(installed.size(), 1u) << "halvenor.exe installed " << installed.size() << " times";
    fs::path folder = installed[0].parent_path();
    std::vector<fs::path> uninstallers = FilesEndingIn(folder, ".exe", false);
    uninstallers.erase(std::remove(uninstallers.begin(), uninstallers.end(), installed[0]),
                       uninstallers.end());
    ASSERT_EQ(uninstallers.size(), 1u) << "no uninstaller beside halvenor.exe in " << folder;
    std::vector<fs::path> shortcuts;
    for (const fs::path &link : FilesEndingIn(DriveC(), "halvenor.lnk", true))
        if (link.string().find("Start Menu") != std::string::npos)
            shortcuts.push_back(link);
    EXPECT_EQ(shortcuts.size(), 1u) << "no Start-menu shortcut named Halvenor";

    RunAndClose(installed[0]);

    // The uninstaller copies itself away and runs the copy, which it does
    // not wait for: the files going is the sign that it has finished.
    EXPECT_EQ(RunToEnd(uninstallers[0], {"/S"}), 0) << program.errText;
    bool gone = WaitUntil(
        [&] {
            bool left = fs::exists(installed[0]) || fs::exists(uninstallers[0]);
            for (const fs::path &link : shortcuts)
                left = left || fs::exists(link);
            return !left;
        },
        kTimeoutMs);
    EXPECT_TRUE(gone) << "the uninstaller left the program, itself or the shortcut behind";
    EXPECT_FALSE(fs::exists(folder)) << folder << " is still there";
}

std::string PackageName(const ::testing::TestParamInfo<WindowsPackage> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsPackageTest, ::testing::ValuesIn(kPackages), PackageName);

} // namespace
