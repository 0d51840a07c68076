/*
 * Carries the offscreen frame into a PNG file in two steps. BeginPngOutput records the target and
 * opens the temporary file, so a bad path or folder shows early; FinishPngOutput pulls the rows
 * through ReadFrameRow, syncs them to disk and renames the file. The steps share static paths and
 * one descriptor, so a single output can be in progress at a time, and finishing needs a
 * successful begin. AbandonPngOutput ends an output that will not be finished.
 */
#include "snapshot/png_output.h"
#include "snapshot/offscreen_context.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Frames are at most this wide; one row at a time passes through here.
constexpr int kMaxWidth = 65536;
// Three bytes a pixel; FinishPngOutput refuses wider frames before a row is read into it.
static unsigned char rowPixels[kMaxWidth * 3];

static char targetPath[4096];
static char temporaryPath[4096 + 16];
// Negative while no temporary file is open, which turns AbandonPngOutput into a no-op.
static int temporaryFile = -1;

// The folder part of path, or "." for a bare name.
static void FolderOf(const char *path, char *folder, size_t size)
{
    // "out/a.png" gives "out"; "/a.png" needs its own case, as cutting at the slash would leave an
    // empty name.
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        std::snprintf(folder, size, ".");
    else if (slash == path)
        std::snprintf(folder, size, "/");
    else
        std::snprintf(folder, size, "%.*s", static_cast<int>(slash - path), path);
}

bool BeginPngOutput(const char *who, const char *path)
{
    if (std::strlen(path) >= sizeof targetPath || *path == '\0') {
        std::fprintf(stderr, "%s: the output path is empty or too long\n", who);
        return false;
    }
    struct stat status;
    if (stat(path, &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fprintf(stderr, "%s: %s is a folder; give the path of a PNG file\n", who, path);
        return false;
    }
    std::snprintf(targetPath, sizeof targetPath, "%s", path);
    std::snprintf(temporaryPath, sizeof temporaryPath, "%s.XXXXXX", path);
    // mkstemp fills in the X's in place, so temporaryPath then names the real file for the later
    // rename or unlink.
    temporaryFile = mkstemp(temporaryPath);
    if (temporaryFile < 0) {
        char folder[4096];
        FolderOf(path, folder, sizeof folder);
        std::fprintf(stderr,
                     "%s: cannot write in the folder %s (%s); give a path in an "
                     "existing, writable folder\n",
                     who, folder, std::strerror(errno));
        return false;
    }
    return true;
}

void AbandonPngOutput(void)
{
    if (temporaryFile < 0)
        return;
    close(temporaryFile);
    unlink(temporaryPath);
    temporaryFile = -1;
}

// libpng reports errors by long jump; nothing here needs unwinding.
static bool WriteRows(FILE *file, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error further down lands here with a nonzero value. Both pointers were set before
    // setjmp and do not change after it, so they are still valid to free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
        ReadFrameRow(width, height, row, rowPixels);
        png_write_row(png, rowPixels);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool FinishPngOutput(const char *who, int width, int height)
{
    if (width > kMaxWidth) {
        std::fprintf(stderr, "%s: frames wider than %d pixels are not supported\n", who, kMaxWidth);
        AbandonPngOutput();
        return false;
    }
    FILE *file = fdopen(temporaryFile, "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s (%s)\n", who, temporaryPath,
                     std::strerror(errno));
        // A failed fdopen leaves the descriptor open, so it is still ours to close.
        AbandonPngOutput();
        return false;
    }
    bool written = WriteRows(file, width, height);
    // The call stands left of && so that it runs even after an earlier failure; the same order
    // makes sure fclose below is reached.
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    int savedErrno = errno;
    // mkstemp makes the file private; a picture is for anyone to see.
    mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old one goes straight back. A mask of 022
    // gives the file mode 0644.
    umask(mask);
    fchmod(fileno(file), 0666 & ~mask);
    written = std::fclose(file) == 0 && written;
    // fclose has closed the descriptor as well, so from here a failure unlinks the file directly.
    temporaryFile = -1;
    if (!written || std::rename(temporaryPath, targetPath) != 0) {
        if (written)
            savedErrno = errno;
        std::fprintf(stderr, "%s: cannot write %s (%s)\n", who, targetPath,
                     std::strerror(savedErrno));
        unlink(temporaryPath);
        return false;
    }
    return true;
}
