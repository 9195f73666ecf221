#pragma once

#include "metering/CounterVector.h"
#include "metering/Language.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

namespace qvx {

/// The scanner fills blocks 0 to 6 of a version: whole, changed duplicates, duplicates, new,
/// modified, refactored and same.
inline constexpr std::size_t ScannedBlockCount = 7;

/// What the scanner needs of one token pattern: its code, and whether its text is "case" or
/// "default" (so that the next ":" ends a statement).
struct ScanToken {
    int32_t Code = 0;
    bool CaseLabel = false;
};

/// Answers the scanner's questions about a change label of the compared pair.
class ChangeLabelLookup {
public:
    virtual ~ChangeLabelLookup() = default;
    /// Duplicate count of the label's block among the distinct blocks; false when the label is not
    /// among them (for instance a block equal to an earlier one).
    virtual bool duplicateCount(int32_t label, uint32_t& count) const = 0;
    /// Length of the part of the label's block in the other version; false when there is no block.
    virtual bool otherSideLength(int32_t label, int32_t& length) const = 0;
};

/// Tells whether a finished word is a keyword of the language (kept out of the distinct words).
class KeywordLookup {
public:
    virtual ~KeywordLookup() = default;
    virtual bool isKeyword(std::u16string_view word) const = 0;
};

/// Steps the matcher of a here-document's closing identifier one character on.
class HereDocMatcher {
public:
    virtual ~HereDocMatcher() = default;
    /// Starts matching `closer` afresh.
    virtual void start(std::u16string_view closer) = 0;
    /// Feeds one character; true when the closer ends on it.
    virtual bool step(char16_t ch) = 0;
};

/// One version of a file as the scanner walks it.
struct ScanInput {
    std::u16string_view Text;           ///< normalised text, without the terminating 0
    std::span<const int32_t> TokenMap;  ///< one entry per unit: -1 none, -2 inside a token, n pattern n
    std::span<const ScanToken> Tokens;  ///< per pattern index
    std::span<const int32_t> Labels;    ///< this version's character labels (may be empty)
    bool OtherTextEmpty = true;         ///< the other version has no text: everything is new
    bool Loaded = true;                 ///< this version's text was loaded
    bool OtherLoaded = false;           ///< the other version's text was loaded
    LanguageType Language = LanguageType::Unknown;
    const ChangeLabelLookup* Changes = nullptr;
    const KeywordLookup* Keywords = nullptr;
    HereDocMatcher* HereDoc = nullptr;
    const std::atomic<bool>* StopFlag = nullptr; ///< the walk stops when it is set
    std::atomic<int32_t>* Progress = nullptr;       ///< receives the percentage walked
};

/// The scanner's results for one version.
struct ScanOutput {
    std::array<CounterVector, ScannedBlockCount> Blocks{};
    int32_t CharSum = 0;         ///< sum of the units scanned, wrapping
    uint32_t UnchangedRuns = 0;  ///< unchanged label runs met
    uint32_t ChangedRuns = 0;    ///< changed label runs met
};

/// Walks the text once and fills the counts of blocks 0 to 6, finished: words reduced to the
/// repeated words (none for headers) and FILES of the whole block set to 1. Returns false when the stop flag ends the walk;
/// the output is then partial.
bool ScanText(const ScanInput& input, ScanOutput& output);

/// The walk that ScanText must equal: every character through the full per-character steps,
/// where ScanText takes runs that only add counts (inside comments, literals, markup) in bulk.
/// Same output, return value, stop polls and progress stores.
bool ScanTextPlain(const ScanInput& input, ScanOutput& output);

} // namespace qvx
