// The "Error" box's text wrapped to fit a narrow screen: no line beyond the
// length, no word split or lost, the lines already there kept.
#include "toolkit/error_box/box_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace
{

// Goes through a fixed buffer, so a text and its terminator must fit in 2048 bytes to come back
// whole.
std::string Wrapped(const std::string &text)
{
    char out[2048];
    WrapBoxText(text.c_str(), out, sizeof out);
    return out;
}

// getline drops the line break, so only visible characters count; an empty text gives 0.
size_t LongestLine(const std::string &text)
{
    std::istringstream lines(text);
    size_t longest = 0;
    for (std::string line; std::getline(lines, line);)
        longest = std::max(longest, line.size());
    return longest;
}

TEST(BoxText, LongLinesAreBrokenAtSpacesAndNothingElseChanges)
{
    const std::string failure =
        "Halvenor: cannot create an OpenGL context for the window (the process is allowed 250 MB "
        "of address space, ulimit -v, and the driver needs more).\nRaise that limit and start it "
        "again.";
    // The prefix with its space and the word make 100 characters, so the limit of 90 holds only if
    // the word gets a line to itself.
    const std::string overlongWord = "Halvenor: " + std::string(90, 'x') + " after it";
    const struct {
        const char *name;
        std::string text;
        size_t longest; // the longest line allowed
    } cases[] = {
        {"short, unchanged", "Halvenor: no display.", 21},
        {"a failure line and its advice", failure, kBoxLineLength},
        {"a word longer than a line, kept whole", overlongWord, 90},
        {"a line of exactly the length", std::string(kBoxLineLength, 'a') + " b", kBoxLineLength},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        std::string wrapped = Wrapped(row.text);
        EXPECT_LE(LongestLine(wrapped), row.longest) << wrapped;
        // Only spaces became line breaks.
        ASSERT_EQ(wrapped.size(), row.text.size());
        // The sizes were asserted equal, so one index is in range for both strings; a wrap must
        // replace a space in place, not insert a character.
        for (size_t i = 0; i < wrapped.size(); ++i) {
            if (wrapped[i] != row.text[i]) {
                EXPECT_TRUE(row.text[i] == ' ' && wrapped[i] == '\n') << i << ": " << wrapped;
            }
        }
    }
    // An exact match: two short lines must not be joined.
    EXPECT_EQ(Wrapped("short line\nkept"), "short line\nkept");
}

TEST(BoxText, AnOutputTooSmallTakesWhatFitsTerminated)
{
    // Eight bytes hold the seven characters of "Halveno" and the terminator, which EXPECT_STREQ
    // needs to find the end.
    char out[8];
    WrapBoxText("Halvenor: something long", out, sizeof out);
    EXPECT_STREQ(out, "Halveno");
}

} // namespace
