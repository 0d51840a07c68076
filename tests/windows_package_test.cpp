// The Windows packages: what they hold, and under Wine, in a 64-bit and a
// pure 32-bit prefix, the ZIP unpacked and run, then the installer run
// silently, its registry entries, the program started from its shortcut,
// and the uninstaller leaving nothing of it behind; the 64-bit installer
// refusing a 32-bit Windows.
#include "tests/support/cube_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/waiting.h"
#include "tests/support/window_property.h"
#include "tests/support/wine_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

constexpr int kTimeoutMs = 60000;

struct WindowsPackage {
    const char *name;
    const char *dir; // the cross build's tree, where cpack leaves both packages
    bool is64Bit;
};

const WindowsPackage kI686 = {"i686", HALVENOR_WINDOWS_I686_DIR, false};
const WindowsPackage kX86_64 = {"x86_64", HALVENOR_WINDOWS_X86_64_DIR, true};
const WindowsPackage kPackages[] = {kI686, kX86_64};

void PrintTo(const WindowsPackage &package, std::ostream *out)
{
    *out << package.name;
}

// A package on a Windows it installs on.
struct Installation {
    const char *name;
    WindowsPackage package;
    const char *prefix; // the wine_prefix fixture's kind: base is 64-bit, win32 32-bit
};

const Installation kInstallations[] = {
    {"i686_on_64bit", kI686, "base"},
    {"x86_64_on_64bit", kX86_64, "base"},
    {"i686_on_32bit", kI686, "win32"},
};

void PrintTo(const Installation &installation, std::ostream *out)
{
    *out << installation.name;
}

const char kUninstallKey[] =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Halvenor";
// The same key in the 32-bit programs' view of a 64-bit Windows.
const char kUninstallKey32[] =
    "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Halvenor";
const char kVendorKey[] = "HKLM\\Software\\The Halvenor developers";
const char kVendorKey32[] = "HKLM\\Software\\Wow6432Node\\The Halvenor developers";

std::string ReadFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Whether every line ends with CR LF, the last one too.
bool HasWindowsLineEnds(const std::string &text)
{
    if (text.empty() || text.back() != '\n')
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    return true;
}

// The text as Windows' resources hold it: UTF-16, little-endian.
std::string Utf16(const std::string &text)
{
    std::string wide;
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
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

// The one package of this kind that cpack made.
fs::path Package(const WindowsPackage &package, const std::string &suffix)
{
    std::vector<fs::path> found = FilesEndingIn(package.dir, suffix, false);
    EXPECT_EQ(found.size(), 1u) << "wanted one *" << suffix << " in " << package.dir
                                << ": build the windows-" << package.name
                                << " preset and run cpack there (scripts/test.sh does)";
    return found.empty() ? fs::path() : found[0];
}

// One file of the ZIP, read through unzip.
std::string ZipMember(const fs::path &zip, const std::string &name)
{
    return RunCommand(std::string(UNZIP) + " -p '" + zip.string() + "' '*/" + name + "'");
}

// What a Windows user opens, read from the packages without running them.
class WindowsPackageFilesTest : public ::testing::TestWithParam<WindowsPackage>
{
};

TEST_P(WindowsPackageFilesTest, TextsAreWrittenForWindowsUsersWithWindowsLineEnds)
{
    fs::path zip = Package(GetParam(), ".zip");
    ASSERT_FALSE(zip.empty());
    std::string readme = ZipMember(zip, "README.txt");
    std::string licence = ZipMember(zip, "LICENSE.txt");
    EXPECT_TRUE(HasWindowsLineEnds(readme)) << "README.txt has lines that do not end in CR LF";
    EXPECT_TRUE(HasWindowsLineEnds(licence)) << "LICENSE.txt has lines that do not end in CR LF";
    // How to start and end it, where it goes, the licence; nothing of the
    // developers' Linux build.
    for (const char *said :
         {"Start menu", "halvenor.exe", "Escape", "C:\\Program Files\\Halvenor",
          "C:\\Program Files (x86)\\Halvenor", "Uninstall", "MIT License", "LICENSE.txt"})
        EXPECT_NE(readme.find(said), std::string::npos) << "README.txt does not say " << said;
    for (const char *unsaid : {"Debian", "apt", "cmake", "Wayland", "scripts/"})
        EXPECT_EQ(readme.find(unsaid), std::string::npos) << "README.txt speaks of " << unsaid;
    std::string original = ReadFile(fs::path(HALVENOR_SOURCE_DIR) / "LICENSE");
    std::string withoutReturns;
    for (char c : licence)
        if (c != '\r')
            withoutReturns += c;
    EXPECT_EQ(withoutReturns, original) << "LICENSE.txt is not LICENSE";
}

// The manifest as Windows reads it from the program's resources: run with
// the user's rights and no UAC virtualisation, and Common Controls 6 for
// the "Error" box's visual style.
TEST_P(WindowsPackageFilesTest, ProgramAsksForTheUsersRightsAndVisualStyles)
{
    std::string exe = ReadFile(fs::path(GetParam().dir) / "app" / "halvenor.exe");
    ASSERT_FALSE(exe.empty());
    size_t start = exe.find("<assembly");
    size_t end = exe.find("</assembly>", start);
    ASSERT_NE(end, std::string::npos) << "halvenor.exe has no manifest";
    std::string manifest = exe.substr(start, end - start);
    EXPECT_NE(manifest.find("<trustInfo"), std::string::npos);
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
}

// Explorer's Details of the installer: the product, its version, who made it.
TEST_P(WindowsPackageFilesTest, InstallerCarriesVersionInformation)
{
    fs::path installer = Package(GetParam(), ".exe");
    ASSERT_FALSE(installer.empty());
    std::string exe = ReadFile(installer);
    for (const auto &entry : {std::pair<std::string, std::string>{"ProductName", "Halvenor"},
                              {"ProductVersion", HALVENOR_VERSION},
                              {"FileVersion", HALVENOR_VERSION},
                              {"CompanyName", "The Halvenor developers"}}) {
        // A string entry: its name, its padding to 32 bits, then its value.
        size_t key = exe.find(Utf16(entry.first));
        ASSERT_NE(key, std::string::npos) << "no " << entry.first << " in " << installer;
        size_t value = exe.find(Utf16(entry.second), key);
        EXPECT_LT(value - key, entry.first.size() * 2 + 8)
            << entry.first << " is not " << entry.second;
    }
    EXPECT_NE(exe.find(Utf16("VS_VERSION_INFO")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsPackageFilesTest, ::testing::ValuesIn(kPackages),
                         [](const ::testing::TestParamInfo<WindowsPackage> &info) {
                             return std::string(info.param.name);
                         });

// A Wine session in the prefix of the case's kind, and what a user does
// there.
class WineInstallationFixture
{
  protected:
    void Start(const char *prefix) { StartWineSession(session, prefix); }
    void Stop()
    {
        StopChild(program);
        StopWineSession(session);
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

    // The Windows name of a file on drive C.
    std::string WindowsPath(const fs::path &path)
    {
        std::string name = "C:\\" + path.lexically_relative(DriveC()).string();
        std::replace(name.begin(), name.end(), '/', '\\');
        return name;
    }

    // The prefix's own reg.exe, 64-bit in a 64-bit prefix: what it prints
    // of the key and the values under it, or "" when there is no such key.
    std::string RegistryKey(const std::string &key)
    {
        Child query =
            StartWineChild(session, (DriveC() / "windows" / "system32" / "reg.exe").string(),
                           {"query", key, "/s"});
        int status = ExitCode(query, kTimeoutMs);
        ReadChild(query, 0);
        return status == 0 ? query.outText : "";
    }

    // Whatever the installers may have left of Halvenor: keys in either
    // view, the folder, the shortcuts.
    void ExpectNothingOfHalvenor()
    {
        for (const char *key : {kUninstallKey, kUninstallKey32, kVendorKey, kVendorKey32})
            EXPECT_EQ(RegistryKey(key), "") << key << " is there";
        for (const char *folder : {"Program Files", "Program Files (x86)"})
            EXPECT_FALSE(fs::exists(DriveC() / folder / "Halvenor"))
                << folder << "\\Halvenor is there";
        EXPECT_TRUE(FilesEndingIn(DriveC(), "halvenor.lnk", true).empty()) << "a shortcut is there";
    }

    WineSession session;
    Child program;
};

class WindowsPackageTest : public WineInstallationFixture,
                           public ::testing::TestWithParam<Installation>
{
  protected:
    void SetUp() override { Start(GetParam().prefix); }
    void TearDown() override { Stop(); }
};

TEST_P(WindowsPackageTest, ZipUnpacksAndRuns)
{
    fs::path zip = Package(GetParam().package, ".zip");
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
    fs::path installer = Package(GetParam().package, ".exe");
    ASSERT_FALSE(installer.empty());
    ASSERT_EQ(RunToEnd(installer, {"/S"}), 0) << program.errText;

    // 64-bit programs go to Program Files, 32-bit ones to Program Files (x86)
    // on a 64-bit Windows.
    std::vector<fs::path> installed;
    for (const char *folder : {"Program Files", "Program Files (x86)"})
        for (const fs::path &exe : FilesEndingIn(DriveC() / folder, "halvenor.exe", true))
            installed.push_back(exe);
    ASSERT_EQ(installed.size(), 1u) << "halvenor.exe installed " << installed.size() << " times";
    fs::path folder = installed[0].parent_path();
    bool native = GetParam().package.is64Bit || std::string(GetParam().prefix) == "win32";
    EXPECT_EQ(folder.parent_path().filename(), native ? "Program Files" : "Program Files (x86)");
    std::vector<fs::path> uninstallers = FilesEndingIn(folder, ".exe", false);
    uninstallers.erase(std::remove(uninstallers.begin(), uninstallers.end(), installed[0]),
                       uninstallers.end());
    ASSERT_EQ(uninstallers.size(), 1u) << "no uninstaller beside halvenor.exe in " << folder;
    std::vector<fs::path> shortcuts;
    for (const fs::path &link : FilesEndingIn(DriveC(), "halvenor.lnk", true))
        if (link.string().find("Start Menu") != std::string::npos)
            shortcuts.push_back(link);
    ASSERT_EQ(shortcuts.size(), 1u) << "no Start-menu shortcut named Halvenor";

    // "Apps" reads the Uninstall key in the view of the program's own
    // architecture: a 64-bit program's outside WOW6432Node, a 32-bit one's
    // inside it on a 64-bit Windows. Its flags are DWORDs, its size the
    // folder's, in KiB.
    std::string entry = RegistryKey(native ? kUninstallKey : kUninstallKey32);
    EXPECT_EQ(RegistryKey(native ? kUninstallKey32 : kUninstallKey), "")
        << "the Uninstall key is in the other architecture's view";
    EXPECT_NE(entry.find("DisplayVersion    REG_SZ    " HALVENOR_VERSION), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("NoModify    REG_DWORD    0x1\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("NoRepair    REG_DWORD    0x1\n"), std::string::npos) << entry;
    std::uintmax_t bytes = 0;
    for (const auto &file : fs::directory_iterator(folder))
        bytes += file.file_size();
    unsigned long kib = 0;
    const std::string sizeValue = "EstimatedSize    REG_DWORD    0x";
    size_t size = entry.find(sizeValue);
    if (size != std::string::npos)
        kib = std::stoul(entry.substr(size + sizeValue.size()), nullptr, 16);
    EXPECT_EQ(kib, bytes / 1024) << entry;
    EXPECT_NE(RegistryKey(native ? kVendorKey : kVendorKey32), "");

    // The shortcut starts the program with its console minimised, and the
    // cube's window comes up in front of the console.
    std::string link = ReadFile(shortcuts[0]);
    ASSERT_GE(link.size(), 0x40u);
    unsigned char showCommand = static_cast<unsigned char>(link[0x3c]);
    const unsigned char kShowMinimised = 2, kShowMinNoActive = 7;
    EXPECT_TRUE(showCommand == kShowMinimised || showCommand == kShowMinNoActive)
        << "the shortcut shows the console with ShowWindow's " << int(showCommand);
    Child start =
        StartWineChild(session, (DriveC() / "windows" / "system32" / "start.exe").string(),
                       {WindowsPath(shortcuts[0])});
    Window window = WaitForWindow(session.x, "Halvenor", kTimeoutMs);
    ASSERT_NE(window, 0u) << "the shortcut showed no window";
    ExpectCubePicture(WaitForCubePicture(session.x, window, kTimeoutMs));
    // Wine opens a console window for a program started from a shortcut,
    // though not always by the time the picture is there; when it has one,
    // it is minimised.
    const int kConsoleWaitMs = 5000;
    Window console = WaitForWindow(session.x, WindowsPath(installed[0]).c_str(), kConsoleWaitMs);
    if (console != 0) {
        EXPECT_TRUE(WaitForMinimised(session.x, console, kTimeoutMs))
            << "the console is not minimised";
    }
    bool inFront = WaitUntil(
        [&] {
            WindowProperty active =
                ReadWindowProperty(session.x, DefaultRootWindow(session.x), "_NET_ACTIVE_WINDOW");
            return !active.items.empty() && static_cast<Window>(active.items[0]) == window;
        },
        kTimeoutMs);
    EXPECT_TRUE(inFront) << "the cube's window is not the active one";
    CloseWindowByManager(session.x, window);
    EXPECT_TRUE(
        WaitUntil([&] { return !WindowWithTitleExists(session.x, "Halvenor"); }, kTimeoutMs));
    StopChild(start);

    // The uninstaller copies itself away and runs the copy, which it does
    // not wait for: the files going is the sign that it has finished.
    EXPECT_EQ(RunToEnd(uninstallers[0], {"/S"}), 0) << program.errText;
    bool gone = WaitUntil(
        [&] {
            bool left = fs::exists(installed[0]) || fs::exists(uninstallers[0]);
            for (const fs::path &shortcut : shortcuts)
                left = left || fs::exists(shortcut);
            return !left;
        },
        kTimeoutMs);
    EXPECT_TRUE(gone) << "the uninstaller left the program, itself or the shortcut behind";
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(folder); }, kTimeoutMs))
        << folder << " is still there";
    ExpectNothingOfHalvenor();
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsPackageTest, ::testing::ValuesIn(kInstallations),
                         [](const ::testing::TestParamInfo<Installation> &info) {
                             return std::string(info.param.name);
                         });

// The 64-bit installer on a 32-bit Windows, where what it installs would
// not start.
class WindowsInstallerOn32BitTest : public WineInstallationFixture, public ::testing::Test
{
  protected:
    void SetUp() override { Start("win32"); }
    void TearDown() override { Stop(); }
};

TEST_F(WindowsInstallerOn32BitTest, X86_64InstallerRefusesAndInstallsNothing)
{
    fs::path installer = Package(kX86_64, ".exe");
    ASSERT_FALSE(installer.empty());
    int status = RunToEnd(installer, {"/S"});
    EXPECT_NE(status, 0) << "silent install on 32-bit Windows ended with status 0";
    EXPECT_NE(status, -1) << "the silent installer still runs";
    ExpectNothingOfHalvenor();

    // Run by hand, it says why in a box (Wine's msgbox channel shows the
    // box's text), and ends when the box is closed.
    program = StartWineChild(session, installer.string(), {}, {"WINEDEBUG=+msgbox"});
    Window box = WaitForWindow(session.x, "Halvenor Setup", kTimeoutMs);
    ASSERT_NE(box, 0u) << "no box";
    bool said = WaitUntil(
        [&] {
            ReadChild(program, 0);
            return program.errText.find("MSGBOX_OnInit") != std::string::npos;
        },
        kTimeoutMs);
    ASSERT_TRUE(said) << program.errText;
    std::string text = program.errText.substr(program.errText.find("MSGBOX_OnInit"));
    text = text.substr(0, text.find('\n'));
    for (const char *why : {"64-bit Windows", "32-bit", "halvenor-" HALVENOR_VERSION "-win32.exe"})
        EXPECT_NE(text.find(why), std::string::npos)
            << "the box does not say " << why << ": " << text;
    ActivateWindow(session.x, box);
    PressKeyWith(session.x, box, XK_Return, {});
    EXPECT_NE(ExitCode(program, kTimeoutMs), 0);
    ExpectNothingOfHalvenor();
}

} // namespace
