// The token pass as the program runs it. It gives the same token map, final region and
// pattern states as TokenMatcher::MapTextPlain, which steps every pattern at every position.
//
// Why most steps can be skipped: a pattern with no progress that is fed a character other
// than its first one (by its case rule) stays at progress 0; the only thing that changes is
// AfterDelimiter of a whole-word pattern, which becomes "the character is no word character",
// or true when the region filter resets the pattern. That value depends only on the previous
// position, so it is worked out at the moment the pattern is stepped again. Each position
// therefore steps only the patterns in progress plus those whose first character it is.

#include "metering/TokenMatcher.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qvx {
namespace {

char16_t foldCase(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

/// A word-character set with a bit table for ASCII; other characters are looked up in the text.
struct WordSet {
    std::array<std::uint64_t, 2> Ascii{};
    std::u16string_view Chars;

    explicit WordSet(std::u16string_view chars) : Chars(chars)
    {
        for (char16_t ch : chars)
            if (ch < 128)
                Ascii[ch >> 6] |= std::uint64_t{1} << (ch & 63);
    }
    bool contains(char16_t ch) const
    {
        if (ch < 128)
            return (Ascii[ch >> 6] >> (ch & 63)) & 1;
        return Chars.find(ch) != std::u16string_view::npos;
    }
};

/// What the pass needs of a pattern, precomputed once per pass.
struct PatternInfo {
    std::uint32_t Length = 0;
    bool WholeWord = false;
    bool CaseSensitive = true;
    std::uint32_t Words = 0; ///< index of its word set
    std::array<std::uint64_t, 4> Regions{};

    bool activeIn(ScanRegion region) const
    {
        const auto r = static_cast<unsigned>(region);
        return (Regions[r >> 6] >> (r & 63)) & 1;
    }
};

/// Same as the fall back of the plain step: the longest border of the matched part that `ch`
/// extends (compared exactly), else 1 when `ch` starts the pattern by its case rule, else 0.
std::uint32_t fallBack(const std::u16string& text, bool caseSensitive, std::uint32_t p, char16_t ch)
{
    for (std::uint32_t border = p > 0 ? p - 1 : 0; border >= 1; --border) {
        if (ch != text[border])
            continue;
        if (std::equal(text.begin() + (p - border), text.begin() + p, text.begin()))
            return border + 1;
    }
    return (caseSensitive ? ch == text[0] : foldCase(ch) == foldCase(text[0])) ? 1 : 0;
}

/// Step() with the word-character test from a bit table.
StepResult fastStep(TokenPattern& pattern, const PatternInfo& info, const WordSet& words, char16_t ch)
{
    const std::uint32_t length = info.Length;
    StepResult result = StepResult::NoMatch;
    if (info.WholeWord && pattern.Progress == length && pattern.AfterDelimiter && !words.contains(ch)) {
        pattern.Progress = 0;
        result = StepResult::MatchBefore;
    }
    const std::uint32_t old = pattern.Progress;
    const bool same = old < length
        && (info.CaseSensitive ? ch == pattern.Text[old] : foldCase(ch) == foldCase(pattern.Text[old]));
    if (same) {
        pattern.Progress = old + 1;
    } else {
        pattern.Progress = fallBack(pattern.Text, info.CaseSensitive, old, ch);
        if (info.WholeWord)
            pattern.AfterDelimiter = !words.contains(ch);
    }
    if (!info.WholeWord && pattern.Progress == length) {
        pattern.Progress = 0;
        if (result == StepResult::NoMatch)
            result = StepResult::MatchHere;
    }
    return result;
}

struct Match {
    std::uint32_t Pattern;
    std::size_t Start;
};

} // namespace

bool TokenMatcher::MapText(std::u16string_view text)
{
    m_tokenMap.clear();
    if (text.empty())
        return false;
    for (TokenPattern& pattern : m_patterns)
        pattern.reset();
    const std::size_t length = text.size();
    m_tokenMap.assign(length, NoToken);
    const std::size_t count = m_patterns.size();

    // Per pass: pattern facts, the distinct word sets, and per first character the patterns
    // it can start (ASCII by table, in ascending order; others from a short list).
    std::vector<WordSet> wordSets;
    std::vector<PatternInfo> infos(count);
    std::array<std::vector<std::uint32_t>, 128> startsWith;
    std::vector<std::pair<char16_t, std::uint32_t>> startsWithOther;
    for (std::uint32_t k = 0; k < count; ++k) {
        const TokenPattern& pattern = m_patterns[k];
        PatternInfo& info = infos[k];
        info.Length = static_cast<std::uint32_t>(pattern.Text.size());
        info.WholeWord = pattern.WholeWord;
        info.CaseSensitive = pattern.CaseSensitive;
        for (ScanRegion region : pattern.Regions) {
            const auto r = static_cast<unsigned>(region);
            info.Regions[r >> 6] |= std::uint64_t{1} << (r & 63);
        }
        std::size_t w = 0;
        while (w < wordSets.size() && wordSets[w].Chars != pattern.WordChars)
            ++w;
        if (w == wordSets.size())
            wordSets.emplace_back(pattern.WordChars);
        info.Words = static_cast<std::uint32_t>(w);
        if (info.Length == 0)
            continue; // never matches; the plain step leaves it alone as well
        const char16_t first = pattern.Text[0];
        if (first >= 128) {
            startsWithOther.emplace_back(first, k);
            continue;
        }
        const char16_t lower = foldCase(first);
        const bool letter = lower >= u'a' && lower <= u'z';
        if (pattern.CaseSensitive || !letter) {
            startsWith[first].push_back(k);
            continue;
        }
        startsWith[lower].push_back(k);
        startsWith[lower - u'a' + u'A'].push_back(k);
    }

    // The position each pattern was last stepped at (or reset by the region filter while in
    // progress); a pattern not stepped at i - 1 was idle there.
    std::vector<std::size_t> lastStep(count, SIZE_MAX);
    std::vector<std::uint32_t> active;
    std::vector<std::uint32_t> stillActive;
    std::vector<Match> matches;
    active.reserve(count);
    stillActive.reserve(count);

    ScanRegion previousRegion = Region;
    // The idle pattern's AfterDelimiter as the plain pass would have left it after position i.
    const auto idleDelimiter = [&](std::uint32_t k, std::size_t i) {
        const PatternInfo& info = infos[k];
        if (previousRegion != ScanRegion::None && !info.activeIn(previousRegion))
            return true;
        return !wordSets[info.Words].contains(text[i]);
    };
    // Brings the whole-word patterns that were idle up to date after the last position done.
    const auto settleIdle = [&](std::size_t done) {
        if (done == 0)
            return;
        for (std::uint32_t k = 0; k < count; ++k)
            if (infos[k].WholeWord && infos[k].Length > 0 && lastStep[k] != done - 1)
                m_patterns[k].AfterDelimiter = idleDelimiter(k, done - 1);
    };

    // Progress is stored only when its value changes: the values a reader sees are the same
    // as when it is stored at every position.
    std::size_t progressAt = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (stopRequested()) {
            settleIdle(i);
            return false;
        }
        if (m_progress && i >= progressAt) {
            const std::size_t value = (i * 200 + length) / (2 * length);
            m_progress->store(static_cast<std::int32_t>(value), std::memory_order_relaxed);
            // First position whose rounded percentage exceeds `value`.
            progressAt = ((2 * value + 1) * length + 199) / 200;
        }

        const char16_t ch = text[i];
        const bool filtered = Region != ScanRegion::None;
        stillActive.clear();
        matches.clear();
        const auto stepOne = [&](std::uint32_t k) {
            TokenPattern& pattern = m_patterns[k];
            const PatternInfo& info = infos[k];
            lastStep[k] = i;
            if (filtered && !info.activeIn(Region)) {
                pattern.reset();
                return;
            }
            const StepResult step = fastStep(pattern, info, wordSets[info.Words], ch);
            if (pattern.Progress > 0)
                stillActive.push_back(k);
            if (step == StepResult::NoMatch)
                return;
            matches.push_back({k, step == StepResult::MatchHere ? i + 1 - info.Length : i - info.Length});
        };
        // Patterns in progress, then idle patterns that this character can start. An idle
        // pattern skipped at i - 1 first takes the AfterDelimiter that position gave it.
        // bench_perf_tokens (CPU time, 120 KB generated files): C 33 MB/s against 0.58 MB/s for
        // the plain pass of 175 patterns, JavaScript 23 MB/s against 0.55 MB/s.
        for (std::uint32_t k : active)
            stepOne(k);
        const auto startIdle = [&](std::uint32_t k) {
            if (lastStep[k] == i)
                return;
            if (filtered && !infos[k].activeIn(Region))
                return; // reset by the filter: stays idle, settled when next stepped
            if (i > 0 && lastStep[k] != i - 1 && infos[k].WholeWord)
                m_patterns[k].AfterDelimiter = idleDelimiter(k, i - 1);
            stepOne(k);
        };
        if (ch < 128) {
            for (std::uint32_t k : startsWith[ch])
                startIdle(k);
        } else {
            for (const auto& [first, k] : startsWithOther)
                if (first == ch)
                    startIdle(k);
        }
        active.swap(stillActive);
        previousRegion = Region;
        if (matches.empty())
            continue;

        // Matches are written from the last registered pattern to the first, as in the plain pass.
        std::sort(matches.begin(), matches.end(),
                  [](const Match& x, const Match& y) { return x.Pattern > y.Pattern; });
        ScanRegion next = Region;
        for (const Match& match : matches) {
            if (m_tokenMap[match.Start] == InsideToken)
                continue;
            const TokenPattern& pattern = m_patterns[match.Pattern];
            m_tokenMap[match.Start] = static_cast<std::int32_t>(match.Pattern);
            std::fill(m_tokenMap.begin() + static_cast<std::ptrdiff_t>(match.Start + 1),
                      m_tokenMap.begin() + static_cast<std::ptrdiff_t>(match.Start + infos[match.Pattern].Length),
                      InsideToken);
            if (filtered && pattern.TargetRegion != ScanRegion::None)
                next = pattern.TargetRegion;
        }
        Region = next;
    }
    settleIdle(length);
    return true;
}

} // namespace qvx
