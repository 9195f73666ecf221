/*
 * Parses text in the /proc/meminfo format into a MemoryStatus of byte counts. parseMemoryInfo
 * walks the text line by line, picks out the four keys it knows and hands the text after each
 * colon to parseLineValue, which turns "number [kB]" into bytes. readMemoryStatus only loads the
 * file and delegates.
 */
#include "platform/MemoryStatus.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace qvx {

namespace {

// The value of one "Key: number [kB]" line in bytes, or nothing.
std::optional<std::uint64_t> parseLineValue(std::string_view rest)
{
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
        ++i;
    if (i == rest.size() || rest[i] < '0' || rest[i] > '9')
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        // The bound is checked before multiplying, so value * 10 + 9 can never wrap. A number too
        // large for 64 bits makes the line fail, and with it the whole parse.
        if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + std::uint64_t(rest[i] - '0');
    }
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
        ++i;
    std::string_view unit = rest.substr(i);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r'))
        unit.remove_suffix(1);
    if (unit.empty())
        return value;
    // The only unit accepted is "kB", taken as 1024 bytes: "16318412 kB" gives 16710053888. Any
    // other unit is rejected.
    if (unit == "kB") {
        if (value > std::numeric_limits<std::uint64_t>::max() / 1024)
            return std::nullopt;
        return value * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::optional<MemoryStatus> parseMemoryInfo(std::string_view text)
{
    MemoryStatus status;
    bool haveTotal = false;
    bool haveSwapFree = false;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        // The key is the text before the colon exactly as it stands, so an indented or differently
        // cased key is ignored like an unknown one.
        const std::string_view key = line.substr(0, colon);
        std::uint64_t* target = nullptr;
        if (key == "MemTotal")
            target = &status.totalPhysical;
        else if (key == "MemAvailable")
            target = &status.availablePhysical;
        else if (key == "SwapTotal")
            target = &status.totalSwap;
        else if (key == "SwapFree")
            target = &status.freeSwap;
        if (target == nullptr)
            continue;
        const std::optional<std::uint64_t> value = parseLineValue(line.substr(colon + 1));
        // A malformed value on one of the four tracked keys rejects the whole text, while lines
        // with other keys are never parsed at all.
        if (!value)
            return std::nullopt;
        *target = *value;
        // A repeated key overwrites the earlier value. Only MemTotal and SwapFree are required;
        // the other two stay 0 when absent.
        haveTotal = haveTotal || key == "MemTotal";
        haveSwapFree = haveSwapFree || key == "SwapFree";
    }
    if (!haveTotal || !haveSwapFree)
        return std::nullopt;
    return status;
}

std::optional<MemoryStatus> readMemoryStatus()
{
    std::ifstream in("/proc/meminfo");
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return parseMemoryInfo(text.str());
}

}  // namespace qvx
