// The token pass as the program runs it. It gives the same token map, final region and
// pattern states as TokenMatcher::MapTextPlain, which steps every pattern at every position.
//
// Why most steps can be skipped: a pattern with no progress that is fed a character other
// than its first one (by its case rule) stays at progress 0; the only thing that changes is
// AfterDelimiter of a whole-word pattern, which becomes "the character is no word character",
// or true when the region filter resets the pattern. That value depends only on the previous
// position, so it is worked out at the moment the pattern is stepped again. Each position
// therefore steps only the patterns in progress plus those whose first character it is.
//
// Most of the remaining steps were keywords started inside longer words ("if" in "fifo"):
// a whole-word keyword whose AfterDelimiter is false cannot match before the next non-word
// character, which resets it. Such a pattern is left alone until then (PatternInfo::
// SleepsInWords), and its state at the end of the pass is replayed from the last non-word
// character, where it is known exactly.

#include "metering/TokenMatcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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

/// What the pass needs of a pattern, precomputed once per pass and kept apart from the
/// TokenPattern so that the hot loop reads a few contiguous bytes per pattern.
struct PatternInfo {
    const char16_t* Text = nullptr;
    std::uint32_t Length = 0;
    bool WholeWord = false;
    bool CaseSensitive = true;
    /// A whole-word pattern made of word characters only (both cases of its letters when it
    /// ignores case): once AfterDelimiter is false it cannot match before the next non-word
    /// character, and that character leaves it at progress 0 with AfterDelimiter true, as
    /// if it had been idle all along. Such a pattern is not stepped while it is in that state.
    bool SleepsInWords = false;
    const WordSet* Words = nullptr;
    std::array<std::uint64_t, 4> Regions{};

    bool activeIn(ScanRegion region) const
    {
        const auto r = static_cast<unsigned>(region);
        return (Regions[r >> 6] >> (r & 63)) & 1;
    }
};

/// Same as the fall back of the plain step: the longest border of the matched part that `ch`
/// extends (compared exactly), else 1 when `ch` starts the pattern by its case rule, else 0.
std::uint32_t fallBack(const PatternInfo& info, std::uint32_t p, char16_t ch)
{
    const char16_t* text = info.Text;
    for (std::uint32_t border = p > 0 ? p - 1 : 0; border >= 1; --border) {
        if (ch != text[border])
            continue;
        if (std::equal(text + (p - border), text + p, text))
            return border + 1;
    }
    return (info.CaseSensitive ? ch == text[0] : foldCase(ch) == foldCase(text[0])) ? 1 : 0;
}

/// Step() on the pass's copy of a pattern's state, with the word-character test from a bit table.
inline StepResult fastStep(std::uint32_t& progress, bool& afterDelimiter, const PatternInfo& info, char16_t ch)
{
    const std::uint32_t length = info.Length;
    StepResult result = StepResult::NoMatch;
    if (info.WholeWord && progress == length && afterDelimiter && !info.Words->contains(ch)) {
        progress = 0;
        result = StepResult::MatchBefore;
    }
    const std::uint32_t old = progress;
    const bool same = old < length
        && (info.CaseSensitive ? ch == info.Text[old] : foldCase(ch) == foldCase(info.Text[old]));
    if (same) {
        progress = old + 1;
    } else {
        progress = fallBack(info, old, ch);
        if (info.WholeWord)
            afterDelimiter = !info.Words->contains(ch);
    }
    if (!info.WholeWord && progress == length) {
        progress = 0;
        if (result == StepResult::NoMatch)
            result = StepResult::MatchHere;
    }
    return result;
}

struct Match {
    std::uint32_t Pattern;
    std::size_t Start;
};

/// Per region and ASCII character, the patterns active in that region that the character can
/// start, as one flat list with offsets: first the others, then those that sleep in words.
/// Slot 0 holds every pattern (the region filter off); a region no pattern lists has an empty
/// slot.
class StartTable {
public:
    static constexpr std::size_t Columns = 128;

    void build(const std::vector<PatternInfo>& infos)
    {
        // Slot per region value: 0 for None, one per region some pattern lists, and the
        // empty slot for the rest.
        std::array<std::uint64_t, 4> listed{};
        for (const PatternInfo& info : infos)
            for (std::size_t w = 0; w < listed.size(); ++w)
                listed[w] |= info.Regions[w];
        std::vector<int> regionOfSlot{-1};
        m_slotOfRegion.fill(0);
        for (unsigned r = 1; r < 256; ++r)
            if ((listed[r >> 6] >> (r & 63)) & 1) {
                m_slotOfRegion[r] = static_cast<std::uint32_t>(regionOfSlot.size());
                regionOfSlot.push_back(static_cast<int>(r));
            }
        const auto empty = static_cast<std::uint32_t>(regionOfSlot.size());
        regionOfSlot.push_back(-2);
        for (unsigned r = 1; r < 256; ++r)
            if (!((listed[r >> 6] >> (r & 63)) & 1))
                m_slotOfRegion[r] = empty;

        const std::size_t slots = regionOfSlot.size();
        m_offsets.assign(2 * slots * Columns + 1, 0);
        m_sleeperWords.assign(slots * Columns, nullptr);
        std::vector<bool> mixed(slots * Columns, false);
        const auto forEachEntry = [&](auto&& visit) {
            for (std::uint32_t k = 0; k < infos.size(); ++k) {
                const PatternInfo& info = infos[k];
                if (info.Length == 0 || info.Text[0] >= Columns)
                    continue;
                const char16_t first = info.Text[0];
                const char16_t lower = foldCase(first);
                const bool letter = lower >= u'a' && lower <= u'z';
                const auto visitSlot = [&](std::size_t slot) {
                    if (info.CaseSensitive || !letter) {
                        visit(slot * Columns + first, k);
                    } else {
                        visit(slot * Columns + lower, k);
                        visit(slot * Columns + (lower - u'a' + u'A'), k);
                    }
                };
                // Slot 0, then the slots of the regions the pattern lists, in ascending order.
                visitSlot(0);
                for (std::size_t w = 0; w < info.Regions.size(); ++w)
                    for (std::uint64_t bits = info.Regions[w]; bits != 0; bits &= bits - 1) {
                        const std::size_t region = 64 * w + static_cast<std::size_t>(std::countr_zero(bits));
                        if (region != 0)
                            visitSlot(m_slotOfRegion[region]);
                    }
            }
        };
        // Part 2 * cell holds the others of a cell, part 2 * cell + 1 its sleepers.
        const auto part = [&](std::size_t cell, std::uint32_t k) {
            return 2 * cell + (infos[k].SleepsInWords ? 1 : 0);
        };
        forEachEntry([&](std::size_t cell, std::uint32_t k) {
            ++m_offsets[part(cell, k) + 1];
            if (!infos[k].SleepsInWords)
                return;
            if (m_sleeperWords[cell] && m_sleeperWords[cell] != infos[k].Words)
                mixed[cell] = true;
            m_sleeperWords[cell] = infos[k].Words;
        });
        for (std::size_t cell = 0; cell < mixed.size(); ++cell)
            if (mixed[cell])
                m_sleeperWords[cell] = nullptr;
        for (std::size_t c = 1; c < m_offsets.size(); ++c)
            m_offsets[c] += m_offsets[c - 1];
        m_entries.resize(m_offsets.back());
        std::vector<std::uint32_t> fill(m_offsets.begin(), m_offsets.end() - 1);
        forEachEntry([&](std::size_t cell, std::uint32_t k) { m_entries[fill[part(cell, k)]++] = k; });
    }

    /// The first cell of the region's slot.
    std::size_t slotOf(ScanRegion region) const
    {
        return m_slotOfRegion[static_cast<std::size_t>(region)] * Columns;
    }
    const std::uint32_t* begin(std::size_t cell) const { return m_entries.data() + m_offsets[2 * cell]; }
    /// The end of the others and the start of the sleepers.
    const std::uint32_t* middle(std::size_t cell) const { return m_entries.data() + m_offsets[2 * cell + 1]; }
    const std::uint32_t* end(std::size_t cell) const { return m_entries.data() + m_offsets[2 * cell + 2]; }
    /// True when every sleeper of the cell is asleep after the character `previous`: the
    /// sleepers share one word set and `previous` is in it.
    bool sleepersAsleepAfter(std::size_t cell, char16_t previous) const
    {
        const WordSet* words = m_sleeperWords[cell];
        return words && words->contains(previous);
    }

private:
    std::array<std::uint32_t, 256> m_slotOfRegion{};
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint32_t> m_entries;
    /// Per cell: the word set its sleepers share; none when they have none or differ.
    std::vector<const WordSet*> m_sleeperWords;
};

/// The stop request is polled once per this many positions (and at the first).
constexpr std::size_t StopPollInterval = 4096;

} // namespace

/// What the pass needs of a pattern list beyond the patterns' states: the pattern facts, the
/// distinct word sets and per region and first character the patterns it can start (ASCII by
/// table; others from a short list). They depend only on the patterns, so they are built at
/// the first pass after the patterns change and serve the passes that follow.
struct FastPassTables {
    std::vector<WordSet> WordSets; ///< reserved for every pattern: Infos point into it
    std::vector<PatternInfo> Infos;
    std::vector<std::pair<char16_t, std::uint32_t>> StartsWithOther;
    StartTable StartsWith;

    explicit FastPassTables(const std::vector<TokenPattern>& patterns)
    {
        const auto count = static_cast<std::uint32_t>(patterns.size());
        WordSets.reserve(count);
        Infos.resize(count);
        for (std::uint32_t k = 0; k < count; ++k) {
            const TokenPattern& pattern = patterns[k];
            PatternInfo& info = Infos[k];
            info.Text = pattern.Text.data();
            info.Length = static_cast<std::uint32_t>(pattern.Text.size());
            info.WholeWord = pattern.WholeWord;
            info.CaseSensitive = pattern.CaseSensitive;
            for (ScanRegion region : pattern.Regions) {
                const auto r = static_cast<unsigned>(region);
                info.Regions[r >> 6] |= std::uint64_t{1} << (r & 63);
            }
            std::size_t w = 0;
            while (w < WordSets.size() && WordSets[w].Chars != pattern.WordChars)
                ++w;
            if (w == WordSets.size())
                WordSets.emplace_back(pattern.WordChars);
            info.Words = &WordSets[w];
            info.SleepsInWords = info.WholeWord && info.Length > 0
                && std::all_of(pattern.Text.begin(), pattern.Text.end(), [&](char16_t ch) {
                       const char16_t lower = foldCase(ch);
                       const bool letter = lower >= u'a' && lower <= u'z';
                       if (!info.Words->contains(ch))
                           return false;
                       return info.CaseSensitive || !letter
                           || (info.Words->contains(lower) && info.Words->contains(lower - u'a' + u'A'));
                   });
            if (info.Length > 0 && pattern.Text[0] >= 128)
                StartsWithOther.emplace_back(pattern.Text[0], k);
        }
        StartsWith.build(Infos);
    }
};

bool TokenMatcher::MapText(std::u16string_view text)
{
    m_tokenMap.clear();
    if (text.empty())
        return false;
    for (TokenPattern& pattern : m_patterns)
        pattern.reset();
    const std::size_t length = text.size();
    m_tokenMap.assign(length, NoToken);
    const auto count = static_cast<std::uint32_t>(m_patterns.size());

    if (!m_passTables.Tables)
        m_passTables.Tables = std::make_shared<const FastPassTables>(m_patterns);
    const FastPassTables& tables = *m_passTables.Tables;
    const std::vector<PatternInfo>& infos = tables.Infos;
    const auto& startsWithOther = tables.StartsWithOther;
    const StartTable& startsWith = tables.StartsWith;
    std::vector<std::uint32_t> progress(count, 0);
    std::vector<std::uint8_t> delimiter(count, 1);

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
        return !info.Words->contains(text[i]);
    };
    // The regions of the pass: from position First on, Region was Value.
    struct RegionSpan {
        std::size_t First;
        ScanRegion Value;
    };
    std::vector<RegionSpan> regions{{0, Region}};
    // A pattern that sleeps in words is exactly at progress 0 with AfterDelimiter true after a
    // non-word character and where the region filter resets it; from the last such position
    // before `done` the plain steps give its state, and no token can end on them.
    const auto replaySleeper = [&](std::uint32_t k, std::size_t done) {
        const PatternInfo& info = infos[k];
        std::size_t from = done;
        while (from > 0 && info.Words->contains(text[from - 1]))
            --from;
        std::uint32_t p = 0;
        bool afterDelimiter = true;
        auto span = std::upper_bound(regions.begin(), regions.end(), from,
                                     [](std::size_t pos, const RegionSpan& r) { return pos < r.First; });
        for (std::size_t j = from; j < done; ++j) {
            while (span != regions.end() && span->First <= j)
                ++span;
            const ScanRegion region = std::prev(span)->Value;
            if (region != ScanRegion::None && !info.activeIn(region)) {
                p = 0;
                afterDelimiter = true;
                continue;
            }
            fastStep(p, afterDelimiter, info, text[j]);
        }
        progress[k] = p;
        delimiter[k] = afterDelimiter;
    };
    // Brings the patterns that were idle or asleep up to date after the last position done,
    // and hands the states back to the patterns.
    const auto finishStates = [&](std::size_t done) {
        for (std::uint32_t k = 0; k < count; ++k) {
            if (infos[k].SleepsInWords)
                replaySleeper(k, done);
            else if (done > 0 && infos[k].WholeWord && infos[k].Length > 0 && lastStep[k] != done - 1)
                delimiter[k] = idleDelimiter(k, done - 1);
            m_patterns[k].Progress = progress[k];
            m_patterns[k].AfterDelimiter = delimiter[k] != 0;
        }
    };

    // bench_perf_tokens (CPU time, 120 KB generated files): the plain pass of 175 patterns runs
    // at 0.58 MB/s. Stepping only patterns in progress and those a character starts gave C 24
    // and JavaScript 26 MB/s on this machine; flat state arrays, start lists per region and
    // leaving keywords asleep inside words give 35 and 41 MB/s; skipping the sleepers of a
    // character after a word character as a group, and not stepping a plain pattern that the
    // next character does not continue, 62 and 64 MB/s; passing over runs of characters that
    // start nothing awake in one inner loop, 74 and 76 MB/s.
    bool filtered = Region != ScanRegion::None;
    std::size_t slot = startsWith.slotOf(Region);
    // Progress is stored only when its value changes: the values a reader sees are the same
    // as when it is stored at every position.
    std::size_t progressAt = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i % StopPollInterval == 0 && stopRequested()) {
            finishStates(i);
            return false;
        }
        if (m_progress && i >= progressAt) {
            const std::size_t value = (i * 200 + length) / (2 * length);
            m_progress->store(static_cast<std::int32_t>(value), std::memory_order_relaxed);
            // First position whose rounded percentage exceeds `value`.
            progressAt = ((2 * value + 1) * length + 199) / 200;
        }

        // Most characters find no pattern in progress and start none that is awake. A run of
        // them is passed over at once, up to the next stop poll or progress store.
        const auto quiet = [&](std::size_t j) {
            if (text[j] >= StartTable::Columns)
                return false;
            const std::size_t cell = slot + text[j];
            return startsWith.begin(cell) == startsWith.middle(cell)
                && (startsWith.middle(cell) == startsWith.end(cell)
                    || (j > 0 && previousRegion == Region && startsWith.sleepersAsleepAfter(cell, text[j - 1])));
        };
        if (active.empty() && quiet(i)) {
            previousRegion = Region;
            std::size_t bound = std::min(length, (i / StopPollInterval + 1) * StopPollInterval);
            if (m_progress)
                bound = std::min(bound, progressAt);
            while (i + 1 < bound && quiet(i + 1))
                ++i;
            continue;
        }
        const char16_t ch = text[i];
        stillActive.clear();
        matches.clear();
        const auto stepOne = [&](std::uint32_t k) {
            const PatternInfo& info = infos[k];
            lastStep[k] = i;
            if (filtered && !info.activeIn(Region)) {
                progress[k] = 0;
                delimiter[k] = 1;
                return;
            }
            bool afterDelimiter = delimiter[k] != 0;
            const StepResult step = fastStep(progress[k], afterDelimiter, info, ch);
            delimiter[k] = afterDelimiter;
            if (progress[k] > 0 && (afterDelimiter || !info.SleepsInWords))
                stillActive.push_back(k);
            if (step == StepResult::NoMatch)
                return;
            matches.push_back({k, step == StepResult::MatchHere ? i + 1 - info.Length : i - info.Length});
        };
        // Patterns in progress, then idle patterns active in the region that this character
        // can start. An idle pattern skipped at i - 1 first takes the AfterDelimiter that
        // position gave it.
        for (std::uint32_t k : active)
            stepOne(k);
        const auto startIdle = [&](std::uint32_t k) {
            if (lastStep[k] == i)
                return;
            if (i > 0 && lastStep[k] != i - 1) {
                progress[k] = 0; // idle, or asleep since a non-word character ended its word
                if (infos[k].WholeWord)
                    delimiter[k] = idleDelimiter(k, i - 1);
            }
            const PatternInfo& info = infos[k];
            if (!delimiter[k] && info.SleepsInWords)
                return; // asleep: started inside a word
            // A pattern of two or more characters that the next character does not continue
            // falls back to progress 0 there, or to 1 when that character starts it afresh,
            // which its entry in the start table then does: it need not be stepped here.
            // Whole-word patterns are stepped all the same, for their AfterDelimiter.
            if (!info.WholeWord && info.Length >= 2 && i + 1 < length && (i + 1) % StopPollInterval != 0) {
                const char16_t next = text[i + 1];
                if (info.CaseSensitive ? next != info.Text[1] : foldCase(next) != foldCase(info.Text[1]))
                    return;
            }
            stepOne(k);
        };
        if (ch < StartTable::Columns) {
            const std::size_t cell = slot + ch;
            for (const std::uint32_t* k = startsWith.begin(cell); k != startsWith.middle(cell); ++k)
                startIdle(*k);
            // After a word character in an unchanged region, every sleeper not yet stepped
            // here is asleep: the pattern could only have been awake if stepped at i - 1.
            if (i == 0 || previousRegion != Region || !startsWith.sleepersAsleepAfter(cell, text[i - 1]))
                for (const std::uint32_t* k = startsWith.middle(cell); k != startsWith.end(cell); ++k)
                    startIdle(*k);
        } else {
            for (const auto& [first, k] : startsWithOther)
                if (first == ch && (!filtered || infos[k].activeIn(Region)))
                    startIdle(k); // one not active stays idle, settled when next stepped
        }
        active.swap(stillActive);
        previousRegion = Region;
        if (matches.empty())
            continue;

        // Matches are written from the last registered pattern to the first, as in the plain pass.
        if (matches.size() > 1)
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
        if (next != Region) {
            Region = next;
            regions.push_back({i + 1, Region});
            slot = startsWith.slotOf(Region);
        }
    }
    finishStates(length);
    return true;
}

} // namespace qvx
