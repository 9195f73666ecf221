/*
 * Turns a block's raw counts into weighted labour times and derived quality categories. The three
 * weight tables are built at compile time from the single weight list, one value per counter slot,
 * and are exposed read-only together with their slot-wise sum. MeasureBlock weighs the counts with
 * each table, scales them by the factors, and stores per-counter and per-category times and
 * shares. It derives categories from both the counts and the times through Categories, which works
 * on any counter vector.
 */
#include "model/TimeModel.h"

#include "metering/FileMetrics.h"
#include "model/Rounding.h"
#include "model/TimeWeights.h"

namespace qvx {
namespace {

using S = CounterSlot;
using C = CategorySlot;
using modelmath::divOrZero;

constexpr std::size_t FirstMaximum = static_cast<std::size_t>(FirstMaximumSlot);

enum class Labour { Coding, Debugging, Testing };

// Slots absent from the weight list keep the vector's initial values; only listed slots receive a
// weight.
constexpr CounterVector weightsOf(Labour labour)
{
    CounterVector v;
    for (const auto& row : weighttables::Weights) {
        switch (labour) {
        case Labour::Coding: v[row.slot] = row.coding; break;
        case Labour::Debugging: v[row.slot] = row.debugging; break;
        case Labour::Testing: v[row.slot] = row.testing; break;
        }
    }
    return v;
}

constexpr CounterVector CodingTable = weightsOf(Labour::Coding);
constexpr CounterVector DebuggingTable = weightsOf(Labour::Debugging);
constexpr CounterVector TestingTable = weightsOf(Labour::Testing);

/// The weighted time of every counter for one kind of labour, and its sum.
std::uint32_t weighTimes(const CounterVector& counts, const CounterVector& weights, std::uint32_t factor,
                         CounterVector& times)
{
    // Most slots of a block count nothing, and a count of 0 weighs 0 exactly.
    for (std::size_t i = 0; i < CounterSlotCount; ++i)
        times[i] = counts[i] == 0 ? 0 : modelmath::percentOf(weights[i], counts[i]);
    // The factor scales only the slots below FirstMaximum; time in a slot at or above it stays
    // unscaled but is still summed. Example: LOOPS counted 3 times with coding weight 9000 gives
    // 9000 × 0.01 × 3 = 270 ticks, and a factor of 150 makes it 405.
    if (factor != 100)
        for (std::size_t i = 0; i < FirstMaximum; ++i)
            if (times[i] != 0)
                times[i] = modelmath::percentOf(times[i], factor);
    std::uint32_t sum = 0;
    for (std::uint32_t t : times)
        sum += t;
    return sum;
}

/// The category slots whose share of the total time is reported.
constexpr CategorySlot PercentCategories[] = {C::FC, C::LogicSum, C::AI, C::CM, C::DT, C::OV,
                                              C::OC, C::ID, C::CS, C::OperationSum, C::VocabularySum};

} // namespace

const CounterVector& CodingWeights()
{
    return CodingTable;
}

const CounterVector& DebuggingWeights()
{
    return DebuggingTable;
}

const CounterVector& TestingWeights()
{
    return TestingTable;
}

CounterVector WeightSum()
{
    CounterVector sum = CodingTable;
    AddCounters(sum, DebuggingTable);
    AddCounters(sum, TestingTable);
    return sum;
}

void MeasureBlock(MetricsBlock& block, std::uint32_t codingFactor, std::uint32_t debuggingFactor,
                  std::uint32_t testingFactor)
{
    CounterVector coding, debugging, testing;
    const std::uint32_t codingTime = weighTimes(block.Counts, CodingTable, codingFactor, coding);
    const std::uint32_t debuggingTime = weighTimes(block.Counts, DebuggingTable, debuggingFactor, debugging);
    const std::uint32_t testingTime = weighTimes(block.Counts, TestingTable, testingFactor, testing);
    // The three sums go into the signed time fields; TotalTime below is their unsigned total.
    block.CodingTime = static_cast<std::int32_t>(codingTime);
    block.DebuggingTime = static_cast<std::int32_t>(debuggingTime);
    block.TestingTime = static_cast<std::int32_t>(testingTime);

    // Times is the slot-wise sum of the three labours, so each slot's share below is of all labour
    // together.
    block.Times = coding;
    AddCounters(block.Times, debugging);
    AddCounters(block.Times, testing);
    block.TotalTime = codingTime + debuggingTime + testingTime;

    // A slot with no time gets 0 without dividing; the slots from FirstMaximum on are not written
    // here.
    for (std::size_t i = 0; i < FirstMaximum; ++i)
        block.TimePercents[i] = block.Times[i] == 0 ? 0 : modelmath::percent(block.Times[i], block.TotalTime);

    block.CategoryCounts = Categories(block.Counts);
    block.CategoryTimes = Categories(block.Times);
    // Cleared first so that only the listed categories carry a share and none survives from an
    // earlier measurement.
    block.CategoryPercents.clear();
    for (CategorySlot k : PercentCategories)
        block.CategoryPercents[k] = modelmath::percent(block.CategoryTimes[k], block.TotalTime);
}

CategoryValues Categories(const CounterVector& v)
{
    CategoryValues c;
    // Adding 1 to the logical lines keeps every ratio over them defined for an empty block.
    const std::uint32_t lloc1 = v[S::LLOC] + 1;
    const std::uint32_t hqComments = v[S::HQSLCOMMENTS] + v[S::HQMLCOMMENTS];

    c[C::FC] = v[S::CHECK_OPERATIONS] + v[S::LOOPS] + v[S::CONDITIONALS] + v[S::BRANCHES] +
               v[S::LOW_LEVEL_KEYWORDS] + v[S::RESERVED] + v[S::LOOP_OPERATIONS] + v[S::LOOP_CODE_WORDS] +
               v[S::LOOP_CONDITIONALS];
    c[C::CYCLO] = v[S::LOOPS] + v[S::CONDITIONALS];
    // For example, 5 high-quality comments over 49 logical lines give 500 / 50 = 10.
    c[C::CCR] = divOrZero(hqComments * 100, lloc1);

    // The logical lines that are neither loops nor scopes count one tenth each.
    std::uint32_t rest = v[S::LLOC] > v[S::LOOPS] ? v[S::LLOC] - v[S::LOOPS] : 0;
    // Both subtractions clamp at 0. With LLOC 40, LOOPS 4 and SCOPES 6 the rest is 30 and the
    // divisor is 6 + 4 + 1 + 3 = 14, so 7 high-quality comments give ECF 700 / 14 = 50.
    rest = rest > v[S::SCOPES] ? rest - v[S::SCOPES] : 0;
    c[C::ECF] = divOrZero(hqComments * 100, v[S::SCOPES] + v[S::LOOPS] + 1 + rest / 10);

    c[C::OCF] = divOrZero(v[S::CODE_WORDS] * 10, lloc1);
    c[C::LogicSum] = v[S::ARITHMETIC_OPERATIONS] + v[S::LOOPS] + v[S::CONDITIONALS] + v[S::ASSIGNMENTS];
    // LD, SDE, LogicVocabularyProduct and CSM read categories computed above, so these assignments
    // must stay in this order.
    c[C::LD] = divOrZero(c[C::LogicSum] * 100, lloc1);
    c[C::OperationSum] = v[S::BITWISE_OPERATIONS] + v[S::INDIRECTIONS] + v[S::ARITHMETIC_OPERATIONS] +
                         v[S::COMMAS] + v[S::CALLS] + v[S::ASSIGNMENTS];
    c[C::VocabularySum] = v[S::NUMERIC_CONSTANTS] + v[S::STRINGS] + v[S::CODE_WORDS] + v[S::UNIQUE_CODE_WORDS];
    c[C::SDE] = divOrZero((v[S::CHECK_OPERATIONS] + v[S::LOOPS] + v[S::BRANCHES] + v[S::CONDITIONALS] +
                           c[C::OperationSum]) * 100,
                          c[C::VocabularySum] + 1);
    c[C::IDF] = divOrZero(v[S::CODE_WORDS] * 100, v[S::UNIQUE_CODE_WORDS] + 1);
    c[C::LogicVocabularyProduct] = c[C::LogicSum] * c[C::IDF];
    c[C::ScopeDensity] = divOrZero(v[S::SCOPES] * 1000, lloc1);
    c[C::MemberAccessRatio] = divOrZero(v[S::MEMBER_ACCESSES] * 100, v[S::CODE_WORDS] + 1);
    c[C::CSM] = (c[C::MemberAccessRatio] + c[C::ScopeDensity]) / 2;
    c[C::AI] = v[S::ARITHMETIC_OPERATIONS] + v[S::BITWISE_OPERATIONS];
    c[C::CM] = v[S::MLCOMMENTS] + v[S::SLCOMMENTS] + v[S::HQMLCOMMENTS] + v[S::HQSLCOMMENTS] +
               v[S::COMMENTED_OUT_MLCOMMENTS] + v[S::COMMENTED_OUT_SLCOMMENTS] + v[S::MLCOMMENT_CHARS] +
               v[S::SLCOMMENT_CHARS] + v[S::MLCOMMENT_TEXT_CHARS] + v[S::HQSLCOMMENT_TEXT_CHARS];
    c[C::DT] = v[S::PARENTHESES] + v[S::CALLS] + v[S::COMMAS] + v[S::INDIRECTIONS] + v[S::ASSIGNMENTS];
    c[C::OV] = v[S::UNIQUE_CODE_WORDS];
    c[C::OC] = v[S::CODE_WORDS];
    c[C::ID] = v[S::STRING_CHARS] + v[S::STRINGS] + v[S::NUMERIC_CONSTANTS];
    c[C::CS] = v[S::CODE_CHARS] + v[S::FILES] + v[S::TOTAL_CHARS] + v[S::SLOC] + v[S::LINES] + v[S::LLOC] +
               v[S::MEMBER_ACCESSES] + v[S::SCOPES];
    return c;
}

} // namespace qvx
