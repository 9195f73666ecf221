#pragma once

// Compares two texts (or loads one), scans a version and reads its counters back, so that a scan
// example is one row of a table: texts and language in, counters of named blocks out.

#include "metering/FileMetrics.h"
#include "metering/KeywordSet.h"
#include "metering/Scanner.h"
#include "metering/TokenMatcher.h"
#include "text/SourcePair.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvx::testing {

/// One expected counter of one block.
struct Count {
    CounterSlot Slot;
    uint32_t Value;
};

/// The expected counters of one block. With `Exact`, every slot not listed must be 0.
struct BlockCounts {
    BlockIndex Block;
    std::vector<Count> Counts;
    bool Exact = false;
};

/// The result of scanning one version.
struct Scanned {
    bool Ok = false;
    ChangeState State = ChangeState::Unknown;
    FileMetrics Metrics;

    uint32_t count(BlockIndex block, CounterSlot slot) const { return Metrics.Blocks[block].Counts[slot]; }
    uint32_t whole(CounterSlot slot) const { return count(BlockIndex::WholeBlock, slot); }
};

/// Scans texts the way the analysis does: both versions normalised and compared with diff and
/// distinct blocks, then one version scanned.
class ScanHarness {
public:
    ScanHarness()
    {
        m_pair.setPrintableOnly(true);
        m_pair.setTrimWhiteSpace(true);
        m_pair.setBuildBlocks(true);
        m_pair.setSortBlocks(true);
    }

    /// Scans the current version `current`; `old` is the old version when there is one.
    Scanned scanCurrent(std::u16string_view current, LanguageType language,
                        std::optional<std::u16string_view> old = std::nullopt)
    {
        return scan(current, old, language, true);
    }

    /// Scans the old version `old` of a pair whose current version is `current`.
    Scanned scanOld(std::u16string_view current, std::u16string_view old, LanguageType language)
    {
        return scan(current, old, language, false);
    }

    const SourcePair& pair() const { return m_pair; }

private:
    Scanned scan(std::u16string_view current, std::optional<std::u16string_view> old, LanguageType language,
                 bool isCurrent)
    {
        Scanned result;
        const bool compared = m_pair.compareTexts(normalized(current), old ? normalized(*old) : std::u16string());
        EXPECT_TRUE(compared);
        result.Metrics.Path = isCurrent ? "current/file" : "old/file";
        ScanTools tools{m_matcher, m_keywords, nullptr, nullptr};
        result.Ok = ScanVersion(tools, m_pair, isCurrent, language, &result.Metrics, result.State);
        return result;
    }

    std::u16string normalized(std::u16string_view raw) const
    {
        std::u16string text(raw);
        if (!text.empty())
            m_pair.normalize(text);
        return text;
    }

    SourcePair m_pair;
    TokenMatcher m_matcher;
    KeywordSet m_keywords;
};

/// Checks the listed counters of a block (and, when exact, that all other slots are 0).
inline void ExpectBlock(const Scanned& scanned, const BlockCounts& expected, std::string_view what)
{
    const CounterVector& counts = scanned.Metrics.Blocks[expected.Block].Counts;
    CounterVector wanted;
    std::vector<bool> listed(CounterSlotCount, false);
    for (const Count& c : expected.Counts) {
        wanted[c.Slot] = c.Value;
        listed[static_cast<std::size_t>(c.Slot)] = true;
    }
    for (std::size_t slot = 0; slot < CounterSlotCount; ++slot) {
        if (!listed[slot] && !expected.Exact)
            continue;
        EXPECT_EQ(counts[slot], wanted[slot])
            << what << ": block " << static_cast<int>(expected.Block) << ", slot " << slot;
    }
}

} // namespace qvx::testing
