/*
 * Derives the three time factors by looking each choice index up in its factor table and applying
 * the steps in turn.
 */
#include "model/TimeFactors.h"

#include "model/TimeFactorTables.h"

namespace qvx {
namespace {

template <std::size_t N>
const factortables::FactorRow* findRow(const std::array<factortables::FactorRow, N>& rows, int index)
{
    for (const auto& row : rows)
        if (row.index == index)
            return &row;
    // A null row leaves that step neutral.
    return nullptr;
}

} // namespace

TimeFactors ComputeFactors(int qualityGuarantee, int platformMaturity, int debuggingTools)
{
    TimeFactors f;
    if (const auto* q = findRow(factortables::QualityGuarantee, qualityGuarantee))
        f = {q->coding, q->debugging, q->testing};
    if (const auto* m = findRow(factortables::PlatformMaturity, platformMaturity)) {
        f.Coding = f.Coding * m->coding / 100;
        f.Debugging = f.Debugging * m->debugging / 100;
        f.Testing = f.Testing * m->testing / 100;
    }
    // Each step truncates on its own: q 3, m 2 and t 1 give coding 165, debugging 150 × 130 / 100
    // = 195 and testing 105 × 120 / 100 = 126.
    if (const auto* t = findRow(factortables::DebuggingTools, debuggingTools)) {
        f.Debugging = f.Debugging * t->debugging / 100;
        f.Testing = f.Testing * t->testing / 100;
    }
    return f;
}

} // namespace qvx
