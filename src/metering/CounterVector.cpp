/*
 * Merges and removes counter vectors slot by slot: slots before FirstMaximumSlot hold sums and are
 * added, later slots hold peaks and keep the larger value.
 */
#include "metering/CounterVector.h"

#include <algorithm>

namespace qvx {

void AddCounters(CounterVector& target, const CounterVector& source)
{
    constexpr auto firstMaximum = static_cast<std::size_t>(FirstMaximumSlot);
    for (std::size_t i = 0; i < firstMaximum; ++i)
        target[i] += source[i];
    for (std::size_t i = firstMaximum; i < CounterSlotCount; ++i)
        target[i] = std::max(target[i], source[i]);
}

void SubtractCounters(CounterVector& target, const CounterVector& source)
{
    // Every slot is floored at zero, so removing more than was counted leaves zero.
    for (std::size_t i = 0; i < CounterSlotCount; ++i)
        target[i] = target[i] > source[i] ? target[i] - source[i] : 0;
}

} // namespace qvx
