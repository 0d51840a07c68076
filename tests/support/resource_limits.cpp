/*
 * Supplies the limits to run the program under, and judges a finished run by its wait status and
 * by what it printed on standard error.
 */
#include "tests/support/resource_limits.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

const char kFixedDriverThreads[] = "LP_NUM_THREADS=2";

std::vector<ResourceLimitCase> ResourceLimitCases()
{
    std::vector<ResourceLimitCase> cases = {
        {"4 descriptors", {RLIMIT_NOFILE, 4}, "ulimit -n", false},
    };
#ifndef HALVENOR_SANITIZE
    constexpr unsigned long long kMB = 1 << 20;
    cases.push_back({"140 MB: the driver cannot load", {RLIMIT_AS, 140 * kMB}, "ulimit -v", false});
    cases.push_back(
        {"230 MB: the driver crashes setting up", {RLIMIT_AS, 230 * kMB}, "ulimit -v", true});
#endif
    return cases;
}

void ExpectEndedNamingTheLimit(const ResourceLimitCase &row, int status, const std::string &errText)
{
    if (row.crashes)
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
    else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    std::vector<std::string> ours;
    // Keeps each line that starts with the prefix, without its newline; text after the last
    // newline is not looked at. Two such lines among the driver's give two entries.
    for (size_t start = 0, end; (end = errText.find('\n', start)) != std::string::npos;
         start = end + 1)
        if (errText.compare(start, 10, "Halvenor: ") == 0)
            ours.push_back(errText.substr(start, end - start));
    // A fatal check, since reading ours[0] below needs an entry.
    ASSERT_EQ(ours.size(), 1u) << errText;
    EXPECT_NE(ours[0].find(row.namesIt), std::string::npos) << ours[0];
}
