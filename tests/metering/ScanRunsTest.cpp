// ScanText takes quiet runs of characters (inside comments, literals, markup and code) in bulk;
// ScanTextPlain walks every character through the full steps. Both must give the same output,
// stop at the same poll and leave the same progress values, for crafted texts whose runs meet
// line ends, tokens, edit points, the statement text limit and the poll and progress positions.

#include "metering/KeywordSet.h"
#include "metering/ScanLookups.h"
#include "metering/TextScanner.h"
#include "metering/TokenMatcher.h"
#include "metering/Vocabulary.h"
#include "text/SourcePair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {
namespace {

using Lang = LanguageType;

std::u16string Repeat(std::u16string_view piece, std::size_t times)
{
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::u16string ReadFixture(const char* name)
{
    std::ifstream in(std::string(QVX_FIXTURES_DIR) + "/metering/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << name;
    return std::u16string(bytes.begin(), bytes.end());
}

// Answers the keyword question at every word end, notes the progress value seen there, and sets
// the stop flag at the word end chosen.
class WatchingKeywords final : public KeywordLookup {
public:
    WatchingKeywords(const KeywordSet& keywords, std::atomic<bool>& stop, const std::atomic<int32_t>& progress,
                     std::size_t stopAtWord)
        : m_keywords(keywords), m_stop(stop), m_progress(progress), m_stopAtWord(stopAtWord) {}
    bool isKeyword(std::u16string_view word) const override
    {
        if (++m_words == m_stopAtWord)
            m_stop = true;
        Seen.push_back(m_progress.load());
        return m_keywords.Contains(word);
    }
    mutable std::vector<int32_t> Seen;

private:
    const KeywordSet& m_keywords;
    std::atomic<bool>& m_stop;
    const std::atomic<int32_t>& m_progress;
    std::size_t m_stopAtWord;
    mutable std::size_t m_words = 0;
};

struct Outcome {
    bool Finished = false;
    ScanOutput Output;
    std::vector<int32_t> ProgressAtWords;
    int32_t FinalProgress = -1;
    std::size_t Length = 0;
};

struct RunsCase {
    const char* Name;
    Lang Language;
    std::u16string Current;
    std::optional<std::u16string> Old;  ///< a differential pair: labels and edit points
    bool Normalize = true;              ///< false: the text goes to the scan as it is
};

// A case compared and mapped once, scanned many times.
struct Prepared {
    SourcePair Pair;
    std::u16string Text;
    bool Differential = false;
    bool Labelled = false;
    TokenMatcher Matcher;
    KeywordSet Keywords;
    std::vector<ScanToken> Tokens;
};

class ScanRuns : public ::testing::Test {
protected:
    static void prepare(const RunsCase& c, Prepared& prepared)
    {
        SourcePair& pair = prepared.Pair;
        pair.setPrintableOnly(true);
        pair.setTrimWhiteSpace(true);
        pair.setBuildBlocks(true);
        pair.setSortBlocks(true);
        std::u16string current = c.Current;
        std::u16string old = c.Old.value_or(std::u16string());
        if (c.Normalize) {
            pair.normalize(current);
            if (!old.empty())
                pair.normalize(old);
        }
        EXPECT_TRUE(pair.compareTexts(current, old));
        prepared.Text = c.Normalize ? pair.currentText() : current;
        prepared.Differential = !old.empty();
        prepared.Labelled = c.Normalize;
        PrepareVocabulary(c.Language, prepared.Matcher, prepared.Keywords);
        EXPECT_TRUE(prepared.Matcher.MapText(prepared.Text));
        prepared.Tokens = ScanTokensOf(prepared.Matcher);
    }

    // Scans the current version of the case, stopping at the given word end (0: never).
    static Outcome scan(const RunsCase& c, const Prepared& prepared, bool plain, std::size_t stopAtWord)
    {
        std::atomic<bool> stop{false};
        std::atomic<int32_t> progress{-1};
        const WatchingKeywords watching(prepared.Keywords, stop, progress, stopAtWord);
        const PairChanges changes(prepared.Pair, true);
        HereDocPattern hereDoc;
        ScanInput input;
        input.Text = prepared.Text;
        input.TokenMap = prepared.Matcher.TokenMap();
        input.Tokens = prepared.Tokens;
        if (prepared.Labelled)
            input.Labels = prepared.Pair.currentLabels();
        input.OtherTextEmpty = !prepared.Differential;
        input.Language = c.Language;
        input.Changes = &changes;
        input.Keywords = &watching;
        input.HereDoc = &hereDoc;
        input.StopFlag = &stop;
        input.Progress = &progress;

        Outcome outcome;
        outcome.Finished = plain ? ScanTextPlain(input, outcome.Output) : ScanText(input, outcome.Output);
        outcome.ProgressAtWords = watching.Seen;
        outcome.FinalProgress = progress.load();
        outcome.Length = prepared.Text.size();
        return outcome;
    }

    static void expectSame(const RunsCase& c, const Prepared& prepared, std::size_t stopAtWord)
    {
        SCOPED_TRACE(::testing::Message() << c.Name << ", stop at word " << stopAtWord);
        const Outcome plain = scan(c, prepared, true, stopAtWord);
        const Outcome runs = scan(c, prepared, false, stopAtWord);
        EXPECT_EQ(runs.Finished, plain.Finished);
        for (std::size_t b = 0; b < ScannedBlockCount; ++b)
            EXPECT_EQ(runs.Output.Blocks[b], plain.Output.Blocks[b]) << "block " << b;
        EXPECT_EQ(runs.Output.CharSum, plain.Output.CharSum);
        EXPECT_EQ(runs.Output.UnchangedRuns, plain.Output.UnchangedRuns);
        EXPECT_EQ(runs.Output.ChangedRuns, plain.Output.ChangedRuns);
        EXPECT_EQ(runs.ProgressAtWords, plain.ProgressAtWords);
        EXPECT_EQ(runs.FinalProgress, plain.FinalProgress);
        if (stopAtWord == 1 && plain.Length > 2 * 4096) {
            EXPECT_FALSE(plain.Finished) << "a long text stops at the next poll";
        }
    }

    static void expectAllSame(const std::vector<RunsCase>& cases)
    {
        for (const RunsCase& c : cases) {
            Prepared prepared;
            prepare(c, prepared);
            for (const std::size_t stopAtWord : {0, 1, 40, 700})
                expectSame(c, prepared, stopAtWord);
        }
    }
};

// Comments: runs end at markers, line ends, closers and blanks before the line feed; meaningful
// characters counted in bulk; the line comment that ends like a statement drops its text count.
TEST_F(ScanRuns, CommentsGiveTheCountsOfTheFullSteps)
{
    const std::u16string mixed = u"int f(int a) { // returns the sum of a and 1\n"
                                 u"  /* a block comment\n   over two lines, TODO: split */ return a + 1;\n"
                                 u"  // x = y;\n  // ok\n  /**/ /* +-*=;{} 123 */\n}\n";
    expectAllSame({
        {"C comments", Lang::C, mixed, std::nullopt},
        {"C comments across polls", Lang::C, Repeat(mixed, 400), std::nullopt},
        {"a comment longer than a poll interval", Lang::C,
         u"/* " + Repeat(u"long comment text ", 700) + u"*/\nint x;\n" + Repeat(u"// line\n", 900), std::nullopt},
        {"unclosed comment at the end", Lang::C, u"int x; /* never closed\nstill open\n", std::nullopt},
        {"Java markers", Lang::Java, u"// @Test TODO FIXME\n/* auto-generated licence */\nclass A { }\n", std::nullopt},
    });
}

// Literals: escapes are tokens, the blanks of a literal are reduced in the statement text, and a
// literal longer than the statement text limit fills it exactly as the full steps do.
TEST_F(ScanRuns, LiteralsGiveTheCountsOfTheFullSteps)
{
    const std::u16string strings = u"s = \"plain text\"; t = \"with \\\"escape\\\" and \\\\\"; c = 'x';\n"
                                   u"u = \"  spaced   out  \" + 'y';\n";
    expectAllSame({
        {"C literals", Lang::C, Repeat(strings, 300), std::nullopt},
        {"a literal past the statement text limit", Lang::C,
         u"s = \"" + Repeat(u"word and blank ", 400) + u"\";\ns = \"" + Repeat(u"word and blank ", 400) + u"\";\n",
         std::nullopt},
        {"literals left open across lines", Lang::C,
         Repeat(u"s = \"open literal\nnext line\";\nc = 'a b\nx';\n", 100), std::nullopt},
        {"JavaScript literals", Lang::JavaScript,
         Repeat(u"var s = 'it\\'s' + \"a \\\"b\\\"\" + `tpl ${x}`;\nif (a) { b(); }\n", 200), std::nullopt},
        {"PHP here-document", Lang::Php, u"<?php\n$x = <<<EOT\nbody text\n  more\nEOT;\n$y = 1;\n?>\n", std::nullopt},
    });
}

// Markup before and after code in PHP, and text that no normalisation prepared: tabs, units
// above 127 and a 0 that ends the walk.
TEST_F(ScanRuns, MarkupAndRawTextGiveTheCountsOfTheFullSteps)
{
    std::u16string raw = u"x = 1; /* caf\u00e9 \t na\u00efve text */ y = \"\u4e2d\u6587 text\";\n// more\n";
    std::u16string stopped = raw;
    stopped += u'\0';
    stopped += u"z = 2; // after the 0\n";
    expectAllSame({
        {"PHP markup", Lang::Php,
         Repeat(u"<html><body><p>Some text here</p>\n<?php $x = 1; /* c */ ?> trailing text\n</body></html>\n", 150),
         std::nullopt},
        {"raw units", Lang::C, raw, std::nullopt, false},
        {"a 0 unit", Lang::C, stopped, std::nullopt, false},
    });
}

// Code: runs through the middle of words, numbers and tokens end before the last character of
// each, at statement ends, at the ":" after a case label, at the word and statement text limits.
TEST_F(ScanRuns, CodeGivesTheCountsOfTheFullSteps)
{
    const std::u16string code =
        u"static int buffer_size = 0x1F2Eul + 1.5e10 - value_2;\n"
        u"switch (kind) { case FIRST_KIND: x = a ? b : c; break; default: y = f(a, b) * g[i]; }\n"
        u"for (i = 0; i < n; i++) { total += items[i]->weight; if (a == b && c != d) return -1; }\n"
        u"do { p = p->next; } while (p != NULL);\nreturn x ;\n";
    const std::u16string longWord = Repeat(u"abcdefghij", 120);
    expectAllSame({
        {"C code", Lang::C, Repeat(code, 120), std::nullopt},
        {"a word longer than its text limit", Lang::C,
         u"int " + longWord + u" = 1;\nint " + longWord + u"x = 2;\nint " + longWord + u" = 3;\n", std::nullopt},
        {"a statement past the statement text limit", Lang::C,
         u"x = " + Repeat(u"alpha + beta * gamma ", 300) + u";\ny = " + Repeat(u"alpha + beta * gamma ", 300) + u";\n",
         std::nullopt},
        {"JavaScript code", Lang::JavaScript,
         Repeat(u"var total = items.map(function (item) { return item.weight * 2; }) || [];\n"
                u"label: for (const key in object) { if (key !== 'x') continue label; }\n", 120),
         std::nullopt},
        {"Java code", Lang::Java,
         Repeat(u"public final class Ring<T> implements Queue<T> { private int head = 0; }\n", 120), std::nullopt},
    });
}

// Differential pairs: edit points and label changes inside comments, literals and code.
TEST_F(ScanRuns, DifferentialPairsGiveTheCountsOfTheFullSteps)
{
    const std::u16string oldText = u"int f() {\n  // the old comment text\n  s = \"old literal\";\n  return 1;\n}\n";
    const std::u16string newText = u"int f() {\n  // the new comment text here\n  s = \"new literal\";\n  return 2;\n}\n";
    expectAllSame({
        {"edits in comments and literals", Lang::C, Repeat(newText, 200), Repeat(oldText, 200)},
        {"edits in every other copy", Lang::C, Repeat(newText + oldText, 100), Repeat(oldText, 200)},
        {"words added after a blank in comments and literals", Lang::C,
         Repeat(u"int a; // first words and more\ns = \"abc def\"; /* one two three */\n", 150),
         Repeat(u"int a; // first words\ns = \"abc\"; /* one two */\n", 150)},
        {"ring buffer, current", Lang::C, ReadFixture("ring_new.c"), ReadFixture("ring_old.c")},
        {"ring buffer, old as current", Lang::C, ReadFixture("ring_old.c"), ReadFixture("ring_new.c")},
    });
}

} // namespace
} // namespace qvx
