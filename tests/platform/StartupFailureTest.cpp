// A failure collector takes the reasons a live rebuild reports: the first one whole, the
// innermost collector first, and never a failed start-up.
#include "platform/StartupFailure.h"

#include <gtest/gtest.h>

#include <string>

TEST(FailureCollector, KeepsTheFirstReasonWholeAndMarksNothingFailed)
{
    const std::string longPath = "/home/someone/" + std::string(600, 'x') + "/scenes/diruv.lws";
    FailureCollector failures;
    reportStartupFailure("Diruv: cannot read the scene file %s", longPath.c_str());
    reportStartupFailure("a second reason");
    EXPECT_EQ(failures.first(), "Diruv: cannot read the scene file " + longPath);
    EXPECT_FALSE(startupFailed());
}

TEST(FailureCollector, TheInnermostCollectorTakesTheReason)
{
    FailureCollector outer;
    {
        FailureCollector inner;
        reportStartupFailure("inner %d", 1);
        EXPECT_EQ(inner.first(), "inner 1");
    }
    reportStartupFailure("outer %d", 2);
    EXPECT_EQ(outer.first(), "outer 2");
    EXPECT_FALSE(startupFailed());
}
