/*
 * Classifies a measured block by its character counts and category shares, and names the result
 * for display. The checks in CodeNatureOf run in a fixed order, and the first one that holds
 * decides.
 */
#include "model/CodeNature.h"

#include "metering/FileMetrics.h"

#include <array>

namespace qvx {
namespace {

constexpr std::array<std::u16string_view, 9> NatureNames{
    u"None",
    u"Non-Code",
    u"Normal",
    u"Data I/O Oriented",
    u"Data Manipulation Oriented",
    u"Algorithm Oriented",
    u"Hardcoded Data",
    u"Skelaton Oriented",
    u"Document",
};

} // namespace

CodeNature CodeNatureOf(const MetricsBlock& block)
{
    using S = CounterSlot;
    using C = CategorySlot;
    const auto& counts = block.Counts;
    const auto& share = block.CategoryPercents;

    if (counts[S::TOTAL_CHARS] == 0)
        return CodeNature::None;
    // A block made only of non-code characters is NonCode before any share is looked at.
    if (counts[S::NONCODE_CHARS] >= counts[S::TOTAL_CHARS])
        return CodeNature::NonCode;
    // Earlier rules win: an AI share above 5 gives Algorithm whatever the FC or DT shares are.
    if (share[C::AI] > 5)
        return CodeNature::Algorithm;
    if (share[C::FC] > 38)
        return CodeNature::DataManipulation;
    if (share[C::DT] > 10)
        return CodeNature::DataIO;
    if (share[C::CM] == 100)
        return CodeNature::Document;
    // The ID share must lead with almost nothing but CS and CM besides: ID 60, CS 30 and CM 9 sum
    // to 99 and pass.
    if (share[C::ID] > 50 && share[C::ID] + share[C::CS] + share[C::CM] > 98)
        return CodeNature::HardcodedData;
    return CodeNature::Normal;
}

std::u16string_view CodeNatureText(unsigned code)
{
    // Indexed by enum value; codes past the table give "None".
    return code < NatureNames.size() ? NatureNames[code] : NatureNames[0];
}

void CodeNatureName(unsigned code, std::u16string* out)
{
    if (out != nullptr)
        *out = CodeNatureText(code);
}

} // namespace qvx
