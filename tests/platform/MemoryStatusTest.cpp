/*
 * Tests the parser for meminfo-style text and the live reader built on it. Figures given in kB
 * come out in bytes, and the parse yields nothing unless every required figure is present and
 * valid.
 */
#include "platform/MemoryStatus.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(MemoryStatus, ParsesKilobyteFigures)
{
    const char* text =
        "MemTotal:       16318412 kB\n"
        "MemFree:         1203456 kB\n"
        "MemAvailable:    9876543 kB\n"
        "Buffers:          123456 kB\n"
        "SwapCached:            0 kB\n"
        "SwapTotal:       2097148 kB\n"
        "SwapFree:        2000000 kB\n"
        "HugePages_Total:       0\n";
    const std::optional<MemoryStatus> status = parseMemoryInfo(text);
    ASSERT_TRUE(status.has_value());
    // Each kB figure is multiplied by 1024. MemFree, Buffers and the other keys are not part of
    // the result.
    EXPECT_EQ(status->totalPhysical, 16318412ull * 1024);
    EXPECT_EQ(status->availablePhysical, 9876543ull * 1024);
    EXPECT_EQ(status->totalSwap, 2097148ull * 1024);
    EXPECT_EQ(status->freeSwap, 2000000ull * 1024);
}

TEST(MemoryStatus, RejectsMissingOrMalformedFigures)
{
    // MemTotal and SwapFree are required. The value must be digits that fit, and kB is the only
    // unit accepted.
    const char* bad[] = {
        "",
        "MemTotal: 100 kB\n",                        // no SwapFree
        "SwapFree: 0 kB\n",                          // no MemTotal
        "MemTotal: lots kB\nSwapFree: 0 kB\n",       // not a number
        "MemTotal: 100 MB\nSwapFree: 0 kB\n",        // unknown unit
        "MemTotal: 99999999999999999999 kB\nSwapFree: 0 kB\n",  // overflow
    };
    for (const char* text : bad)
        EXPECT_FALSE(parseMemoryInfo(text).has_value()) << text;
    // no swap at all is a valid machine
    const std::optional<MemoryStatus> noSwap = parseMemoryInfo("MemTotal: 4 kB\r\nSwapTotal: 0 kB\r\nSwapFree: 0 kB");
    ASSERT_TRUE(noSwap.has_value());
    EXPECT_EQ(noSwap->totalPhysical, 4096u);
    EXPECT_EQ(noSwap->freeSwap, 0u);
}

TEST(MemoryStatus, ThisMachineHasMemory)
{
    const std::optional<MemoryStatus> status = readMemoryStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_GT(status->totalPhysical, 0u);
}

}  // namespace
}  // namespace qvx
