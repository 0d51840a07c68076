/*
 * Turns an errno value and the process's own limits into a reason and advice for a failure report.
 * FindShortage accepts evidence of a shortage, and FindDriverShortage adds the address-space limit
 * as a mere suspicion. ReportNoConnection and GiveUpInDriver choose between that finding and the
 * ordinary failure text, then report through failure_report.h.
 */
#include "toolkit/backend/resource_shortage.h"
#include "toolkit/backend/failure_report.h"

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
    // These two already name a descriptor shortage, so no probe is needed.
    if (error == EMFILE || error == ENFILE)
        return error;
    int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        close(probe);
        // A descriptor could be had, so the caller's error stands and ENOMEM can still be
        // recognised.
        return error;
    }
    // The errno of the failed open() replaces the caller's error: a stale ENOENT becomes EMFILE
    // when the process has no descriptor left.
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
    // Any other error is no shortage, and the structure is left unfilled.
    if (!why)
        return false;
    std::snprintf(shortage->why, sizeof shortage->why, "%s", why);
    shortage->advice = kFreeSome;
    return true;
}

bool FindDriverShortage(int error, Shortage *shortage)
{
    // A shortage that shows itself goes before the limit, which is only a possible cause.
    if (FindShortage(error, shortage))
        return true;
    char limit[96];
    // Any finite limit counts here, however large, hence the "may have" in the text.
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
    // The shift turns bytes into units of 1048576: a limit of 419430400 bytes prints as 400 MB.
    std::snprintf(text, size, "the process is allowed %llu MB of address space, ulimit -v",
                  static_cast<unsigned long long>(limit.rlim_cur >> 20));
    return true;
}

bool ReportNoConnection(int error, const char *variable)
{
    // Descriptors or memory run out make a connection fail too; that is no
    // unreachable display.
    Shortage shortage;
    if (FindShortage(error, &shortage))
        return ReportOpenFailure(ProgramTitle(), "cannot connect to the display", shortage.why,
                                 shortage.advice, LINE_ONLY);
    return ReportUnreachableDisplay(ProgramTitle(), variable);
}

bool GiveUpInDriver(void (*release)(void), int error, const char *what, const char *why,
                    const char *advice)
{
    Shortage shortage;
    // Looked for before GiveUpOpening calls release, since closing descriptors there could hide
    // the shortage from the probe.
    if (!FindDriverShortage(error, &shortage))
        return GiveUpOpening(release, what, why, advice, LINE_AND_BOX);
    // The display may well offer the surface; the driver could not take it.
    return GiveUpOpening(release, what == kNoSurface ? kNoWindow : what, shortage.why,
                         shortage.advice, LINE_AND_BOX);
}
