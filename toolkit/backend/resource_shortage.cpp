/*
 * Turns an errno value and the process's own limits into a sentence on what ran short and a piece
 * of advice. The general check tries descriptors first, then memory. The driver check runs that
 * one first and only then falls back on the address-space limit, a mere suspect, hence its "may
 * have". Where nothing is found the result is false and the caller's Shortage is left untouched.
 */
#include "toolkit/backend/resource_shortage.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

static const char kRaiseTheLimit[] = "Raise that limit and start it again.";
static const char kFreeSome[] = "Close some programs and start it again.";

// errno after a failure is often that of some later call, so whether a
// descriptor can be had now says more.
static int DescriptorError(int error)
{
    if (error == EMFILE || error == ENFILE)
        return error;
    // Opening /dev/null needs little but a free descriptor, so failure here exposes a shortage
    // that a later call's errno had hidden.
    int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        close(probe);
        // A successful probe rules descriptors out but keeps the caller's error, so ENOMEM still
        // reaches FindShortage.
        return error;
    }
    return errno;
}

bool FindShortage(int error, Shortage *shortage)
{
    error = DescriptorError(error);
    rlimit limit = {};
    if (error == EMFILE && getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        std::snprintf(shortage->why, sizeof shortage->why,
                      "no file descriptor is left: the process is allowed %llu, ulimit -n",
                      static_cast<unsigned long long>(limit.rlim_cur));
        shortage->advice = kRaiseTheLimit;
        return true;
    }
    const char *why = error == ENFILE   ? "the system has no file descriptor left"
                      : error == ENOMEM ? "out of memory"
                                        : nullptr;
    if (!why)
        return false;
    std::snprintf(shortage->why, sizeof shortage->why, "%s", why);
    shortage->advice = kFreeSome;
    return true;
}

bool FindDriverShortage(int error, Shortage *shortage)
{
    if (FindShortage(error, shortage))
        return true;
    char limit[96];
    if (!DescribeAddressSpaceLimit(limit, sizeof limit))
        return false;
    std::snprintf(shortage->why, sizeof shortage->why, "the driver may have run out of memory: %s",
                  limit);
    shortage->advice = kRaiseTheLimit;
    return true;
}

bool DescribeAddressSpaceLimit(char *text, size_t size)
{
    rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    // Shifting by 20 turns bytes into whole MB, rounding down: 419430400 gives 400.
    std::snprintf(text, size, "the process is allowed %llu MB of address space, ulimit -v",
                  static_cast<unsigned long long>(limit.rlim_cur >> 20));
    return true;
}
