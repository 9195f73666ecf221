#pragma once

#include "metering/CounterVector.h"
#include "model/TimeFactors.h"

#include <cstdint>

namespace qvx {

struct MetricsBlock;

/// Coding weight of every counter, in tenths of a second per counted item.
const CounterVector& CodingWeights();
/// Debugging weight of every counter.
const CounterVector& DebuggingWeights();
/// Testing weight of every counter.
const CounterVector& TestingWeights();
/// Slot-wise sum of the three weight tables.
CounterVector WeightSum();

/// Fills every time, percentage and category of `block` from its Counts: the weighted coding,
/// debugging and testing time of each counter scaled by the factors, their sums, each counter's
/// and each category's share of the total, and the categories of the counts and of the times.
void MeasureBlock(MetricsBlock& block, std::uint32_t codingFactor, std::uint32_t debuggingFactor,
                  std::uint32_t testingFactor);
inline void MeasureBlock(MetricsBlock& block, const TimeFactors& factors)
{
    MeasureBlock(block, factors.Coding, factors.Debugging, factors.Testing);
}

/// The categories and quality values of any counter vector (unsigned 32-bit arithmetic,
/// integer division).
CategoryValues Categories(const CounterVector& v);

} // namespace qvx
