/*
 * Table-driven checks of the scanner. Each ScanCase gives a current text, a language and an
 * optional older text to a shared ScanHarness. The case then compares chosen counters of named
 * blocks and, when given, the resulting change state. RunCases drives the table cases and names
 * each failure after its case. The last tests call ScanVersion directly with a SourcePair, a
 * TokenMatcher and a KeywordSet. They check that the language is taken from the path, which inputs
 * are refused, that earlier counts are cleared, and that the character sum grows.
 */
#include "ScanTestHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string_view>
#include <vector>

namespace qvx {
namespace {

using testing::BlockCounts;
using testing::ExpectBlock;
using testing::Scanned;
using testing::ScanHarness;
using enum CounterSlot;
using enum BlockIndex;
using Lang = LanguageType;

/// One scan example: texts and language in, counters of named blocks and the state out.
struct ScanCase {
    // Serves both as the SCOPED_TRACE label and as the context text passed to ExpectBlock, so each
    // case needs a name that tells it apart.
    const char* Name;
    Lang Language;
    std::u16string_view Current;
    // The compared earlier text. With nullopt the scan sees no other version, and the first test
    // shows such a scan ending in ChangeState::New.
    std::optional<std::u16string_view> Old;
    // Each entry names a block, its expected counters and a third field. The cases set that field
    // where they state a block's whole content, including empty lists for blocks that must stay
    // empty, such as NewBlock for identical versions.
    std::vector<BlockCounts> Blocks;
    // Left out by most cases, which then check counters only and say nothing about the state.
    std::optional<ChangeState> State = std::nullopt;
};

// One harness serves every case in the list. ASSERT_TRUE returns from RunCases, so the first
// failed scan also skips the cases after it.
void RunCases(const std::vector<ScanCase>& cases)
{
    ScanHarness harness;
    for (const ScanCase& c : cases) {
        // Every failure reported below this line, including those inside ExpectBlock, carries the
        // case name.
        SCOPED_TRACE(c.Name);
        // The third argument carries the old text. Only the "unchanged repeated statement" and the
        // change-class cases pass one.
        const Scanned scanned = harness.scanCurrent(c.Current, c.Language, c.Old);
        ASSERT_TRUE(scanned.Ok);
        for (const BlockCounts& block : c.Blocks)
            ExpectBlock(scanned, block, c.Name);
        // A missing State means the case does not care about the state, not that it expects
        // Unknown.
        if (c.State) {
            EXPECT_EQ(scanned.State, *c.State);
        }
    }
}

// "x = a + 1;" is 10 units, so NewBlock holds 10 characters and the whole block 11 with the line
// feed. The two distinct words are x and a, and 1 counts as a numeric constant, not a word.
TEST(Scanner, CountsAStatementOnceInTheWholeAndOnceInItsClassBlock)
{
    RunCases({
        // The final line feed is a group and a statement of no class, so it is only in the whole block.
        {"x = a + 1;", Lang::C, u"x = a + 1;\n", std::nullopt,
         {{WholeBlock,
           {{LINES, 1}, {SLOC, 1}, {LLOC, 1}, {ASSIGNMENTS, 1}, {ARITHMETIC_OPERATIONS, 1}, {NUMERIC_CONSTANTS, 1},
            {UNIQUE_CODE_WORDS, 2}, {TOTAL_CHARS, 11}, {CODE_CHARS, 11}, {FILES, 1}},
           true},
          {NewBlock,
           {{LINES, 1}, {SLOC, 1}, {LLOC, 1}, {ASSIGNMENTS, 1}, {ARITHMETIC_OPERATIONS, 1}, {NUMERIC_CONSTANTS, 1},
            {UNIQUE_CODE_WORDS, 2}, {TOTAL_CHARS, 10}, {CODE_CHARS, 10}, {FILES, 1}},
           true}},
         ChangeState::New},
    });
}

// By these expectations, '-' is arithmetic only after a word and a sign at a statement start or
// after '='. CODE_WORDS counts keyword words and later repeats, while UNIQUE_CODE_WORDS counts
// first sightings of other words. For "a = a + a" that gives 1 and 2. "i++;\n" gives 5 total and 5
// code characters, so in the whole block the final line feed counts as code.
TEST(Scanner, OperatorsWordsAndNumbers)
{
    RunCases({
        {"unary minus at a statement start", Lang::C, u"-1;\n", std::nullopt,
         {{WholeBlock, {{ARITHMETIC_OPERATIONS, 0}, {NUMERIC_CONSTANTS, 1}}}}},
        {"minus after a word", Lang::C, u"x-1;\n", std::nullopt, {{WholeBlock, {{ARITHMETIC_OPERATIONS, 1}}}}},
        {"minus after an assignment", Lang::C, u"x = -1;\n", std::nullopt,
         {{WholeBlock, {{ARITHMETIC_OPERATIONS, 0}, {ASSIGNMENTS, 1}}}}},
        {"increment after a word", Lang::C, u"i++;\n", std::nullopt,
         {{WholeBlock, {{ARITHMETIC_OPERATIONS, 1}, {ASSIGNMENTS, 1}, {TOTAL_CHARS, 5}, {CODE_CHARS, 5}}}}},
        {"last word before the final line feed", Lang::C, u"x = ab\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 2}, {CODE_WORDS, 0}}}}},
        {"words on separate lines", Lang::C, u"ab\ncd\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 2}, {CODE_WORDS, 0}}}}},
        {"repeated words", Lang::C, u"a = a + a;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 1}, {CODE_WORDS, 2}}}}},
        {"keywords are words but never distinct", Lang::C, u"p = NULL;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 1}, {CODE_WORDS, 1}}}}},
        {"a number inside a word is no number", Lang::C, u"x1 = 0x1F;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 1}, {NUMERIC_CONSTANTS, 1}}}}},
        {"header words are not counted", Lang::CHeader, u"x = a;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 0}, {CODE_WORDS, 0}, {ASSIGNMENTS, 1}}}}},
        {"volatile is a storage token in C", Lang::C, u"volatile x;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 1}, {CODE_WORDS, 0}}}}},
        {"volatile is a keyword word in C++", Lang::Cpp, u"volatile x;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 1}, {CODE_WORDS, 1}}}}},
        {"PHP keywords are kept out of distinct words in any case", Lang::Php, u"<?php $x = WHILE;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 2}, {CODE_WORDS, 1}, {LOOPS, 0}}}}},
        {"dot is member access in Java", Lang::Java, u"a.b;\n", std::nullopt,
         {{WholeBlock, {{MEMBER_ACCESSES, 1}, {ASSIGNMENTS, 0}}}}},
        {"dot is data transfer in PHP", Lang::Php, u"<?php a.b;\n", std::nullopt,
         {{WholeBlock, {{MEMBER_ACCESSES, 0}, {ASSIGNMENTS, 1}}}}},
        {"a marker in code is a word in C", Lang::C, u"TODO = 1;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 1}}}}},
        {"a marker in code is a token in the unknown language", Lang::Unknown, u"TODO = 1;\n", std::nullopt,
         {{WholeBlock, {{UNIQUE_CODE_WORDS, 0}, {CODE_WORDS, 0}}}}},
    });
}

// In C, an if, a comparison or a '*' as multiplication counts only inside braces. Outside them "a
// * b" counts as an indirection and a top-level if counts nothing, while the JavaScript case
// counts the top-level if and its comparison. A comparison sign also needs parentheses to count as
// a check.
TEST(Scanner, DecisionsCountInsideScopesOrEverywhereForScriptLanguages)
{
    // Two ifs in nested scopes give SCOPE_CYCLOMATIC 2, the same as a single if, so the value does
    // not add up decisions across nesting. SCOPES and SCOPE_DEPTH both follow the number of nested
    // brace pairs, here 3. In the switch case, the case label, the call, the break and the closing
    // switch give LLOC 4.
    RunCases({
        {"comparison in parentheses inside a body", Lang::C, u"{ if (a < b) c(); }\n", std::nullopt,
         {{WholeBlock,
           {{CONDITIONALS, 1}, {CHECK_OPERATIONS, 1}, {CALLS, 1}, {PARENTHESES, 1}, {SCOPES, 1}, {SCOPE_DEPTH, 1},
            {SCOPE_CYCLOMATIC, 2}, {LLOC, 1}}}}},
        {"comparison sign outside parentheses", Lang::C, u"{ a < b; }\n", std::nullopt,
         {{WholeBlock, {{CHECK_OPERATIONS, 0}}}}},
        {"top-level if in C", Lang::C, u"if (a < b) c();\n", std::nullopt,
         {{WholeBlock, {{CONDITIONALS, 0}, {CHECK_OPERATIONS, 0}}}}},
        {"top-level if in JavaScript", Lang::JavaScript, u"if (a < b) c();\n", std::nullopt,
         {{WholeBlock, {{CONDITIONALS, 1}, {CHECK_OPERATIONS, 1}}}}},
        {"multiplication inside a body", Lang::C, u"{ x = a * b; }\n", std::nullopt,
         {{WholeBlock, {{ARITHMETIC_OPERATIONS, 1}, {INDIRECTIONS, 0}}}}},
        {"dereference inside a body", Lang::C, u"{ *p = 0; }\n", std::nullopt,
         {{WholeBlock, {{ARITHMETIC_OPERATIONS, 0}, {INDIRECTIONS, 1}}}}},
        {"multiplication outside a scope", Lang::C, u"x = a * b;\n", std::nullopt,
         {{WholeBlock, {{ARITHMETIC_OPERATIONS, 0}, {INDIRECTIONS, 1}}}}},
        {"dereference outside a scope", Lang::C, u"*p = 0;\n", std::nullopt,
         {{WholeBlock, {{ARITHMETIC_OPERATIONS, 0}, {INDIRECTIONS, 1}}}}},
        {"case labels end statements", Lang::C, u"{ switch (x) { case 1: y(); break; } }\n", std::nullopt,
         {{WholeBlock, {{LLOC, 4}, {BRANCHES, 1}, {CONDITIONALS, 1}, {SCOPES, 2}, {SCOPE_DEPTH, 2}}}}},
        {"decisions of nested scopes", Lang::C, u"void f() { if (a) { if (b) { x(); } } }\n", std::nullopt,
         {{WholeBlock, {{CONDITIONALS, 2}, {SCOPES, 3}, {SCOPE_DEPTH, 3}, {SCOPE_CYCLOMATIC, 2}}}}},
        {"work inside a loop", Lang::C, u"{ for (i = 0; i < n; i++) { s += i; } x = y + 1; }\n", std::nullopt,
         {{WholeBlock,
           {{LOOPS, 1}, {CHECK_OPERATIONS, 1}, {LOOP_OPERATIONS, 4}, {LOOP_CODE_WORDS, 6},
            {ARITHMETIC_OPERATIONS, 3}}}}},
    });
}

TEST(Scanner, CommentsTheirQualityAndMarkers)
{
    RunCases({
        {"prose line comment", Lang::C, u"// returns the sum\n", std::nullopt,
         {{WholeBlock,
           {{SLCOMMENTS, 1}, {HQSLCOMMENTS, 1}, {HQSLCOMMENT_TEXT_CHARS, 13}, {SLCOMMENT_CHARS, 16},
            {TOTAL_CHARS, 18}, {LINES, 1}, {SLOC, 0}, {CODE_CHARS, 0}}}}},
        {"line comment ending like a statement", Lang::C, u"// set x = y;\n", std::nullopt,
         {{WholeBlock, {{SLCOMMENTS, 1}, {HQSLCOMMENTS, 0}, {HQSLCOMMENT_TEXT_CHARS, 0}}}}},
        {"short line comment", Lang::C, u"// ok\n", std::nullopt,
         {{WholeBlock, {{SLCOMMENTS, 1}, {HQSLCOMMENTS, 0}, {HQSLCOMMENT_TEXT_CHARS, 0}}}}},
        // The second slash of the opener is counted nowhere.
        {"comment-only line", Lang::C, u"// abc\n", std::nullopt,
         {{WholeBlock, {{TOTAL_CHARS, 6}, {SLCOMMENT_CHARS, 4}, {LINES, 1}, {SLOC, 0}}}}},
        {"prose block comment", Lang::C, u"/* returns the sum */\n", std::nullopt,
         {{WholeBlock,
           {{MLCOMMENTS, 1}, {HQMLCOMMENTS, 1}, {MLCOMMENT_TEXT_CHARS, 13}, {MLCOMMENT_CHARS, 17},
            {TOTAL_CHARS, 20}, {CODE_CHARS, 1}, {SLOC, 0}}}}},
        {"empty block comment", Lang::C, u"/**/ x;\n", std::nullopt,
         {{WholeBlock, {{MLCOMMENTS, 1}, {MLCOMMENT_CHARS, 0}, {HQMLCOMMENTS, 0}, {LLOC, 1}, {TOTAL_CHARS, 6}}}}},
        {"block comment over lines after code", Lang::C, u"x = 1; /* first\nsecond */ y = 2;\n", std::nullopt,
         {{WholeBlock, {{MLCOMMENTS, 1}, {HQMLCOMMENTS, 1}, {LINES, 2}, {SLOC, 2}, {LLOC, 2}}}}},
        {"unclosed block comment", Lang::C, u"x = 1; /* open\nstill\n", std::nullopt,
         {{WholeBlock,
           {{MLCOMMENTS, 0}, {MLCOMMENT_CHARS, 0}, {MLCOMMENT_TEXT_CHARS, 0}, {LINES, 2}, {LLOC, 1},
            {TOTAL_CHARS, 8}}}}},
        {"task marker", Lang::C, u"// TODO: fix\n", std::nullopt, {{WholeBlock, {{UNFINISHED_TASKS, 1}}}}},
        {"GPL in a line comment", Lang::C, u"// GPL\n", std::nullopt, {{WholeBlock, {{LICENSE_MARKS, 0}}}}},
        {"GPL in a block comment", Lang::C, u"/* GPL */\n", std::nullopt, {{WholeBlock, {{LICENSE_MARKS, 1}}}}},
        {"LGPL in a line comment", Lang::C, u"// LGPL\n", std::nullopt, {{WholeBlock, {{LICENSE_MARKS, 1}}}}},
        {"three slashes in C", Lang::C, u"///\n", std::nullopt,
         {{WholeBlock, {{SLCOMMENTS, 1}, {SLCOMMENT_CHARS, 1}, {TOTAL_CHARS, 3}}}}},
        {"four slashes in C", Lang::C, u"////\n", std::nullopt,
         {{WholeBlock, {{SLCOMMENTS, 1}, {SLCOMMENT_CHARS, 2}, {TOTAL_CHARS, 4}}}}},
        // Without regions both slash pairs are tokens; the second opens no further comment.
        {"four slashes in the unknown language", Lang::Unknown, u"////\n", std::nullopt,
         {{WholeBlock, {{SLCOMMENTS, 1}, {SLCOMMENT_CHARS, 2}, {TOTAL_CHARS, 4}}}}},
    });
}

// STRING_CHARS counts the units between the quotes with escapes kept. "a\\\"b" gives 4 and "\\'"
// gives 2, and semicolons inside a string or after "//" add no statement. An unclosed string
// yields neither a string nor a statement. In the directive case CODE_CHARS 7 is exactly "int
// x;\n", so the directive line adds to SLOC only.
TEST(Scanner, LiteralsDirectivesAndHereDocuments)
{
    // A comment opener inside a string stays string text even in the unknown language, which has
    // no regions for C comments.
    RunCases({
        {"statement ends inside a string do not count", Lang::C, u"x = \"a;b\"; // c;\n", std::nullopt,
         {{WholeBlock, {{LLOC, 1}, {STRINGS, 1}, {STRING_CHARS, 3}, {SLCOMMENTS, 1}}}}},
        {"escaped quote", Lang::C, u"s = \"a\\\"b\";\n", std::nullopt,
         {{WholeBlock, {{STRINGS, 1}, {STRING_CHARS, 4}, {LLOC, 1}}}}},
        {"escaped apostrophe", Lang::C, u"c = '\\'';\n", std::nullopt,
         {{WholeBlock, {{STRINGS, 1}, {STRING_CHARS, 2}, {LLOC, 1}}}}},
        {"unclosed string", Lang::C, u"s = \"open;\n", std::nullopt,
         {{WholeBlock, {{STRINGS, 0}, {STRING_CHARS, 0}, {LLOC, 0}, {LINES, 1}}}}},
        {"comment opener inside a string of the unknown language", Lang::Unknown, u"s = \"//\";\n", std::nullopt,
         {{WholeBlock, {{STRINGS, 1}, {STRING_CHARS, 2}, {SLCOMMENTS, 0}, {LLOC, 1}}}}},
        // Directive characters are code lines but neither code characters nor statements.
        {"directive line", Lang::C, u"#include <stdio.h>\nint x;\n", std::nullopt,
         {{WholeBlock, {{SLOC, 2}, {LLOC, 1}, {CODE_CHARS, 7}, {TOTAL_CHARS, 19}, {LINES, 2}}}}},
        {"comment after a directive", Lang::C, u"#include <a.h> // the list\nx;\n", std::nullopt,
         {{WholeBlock, {{SLCOMMENTS, 1}, {HQSLCOMMENTS, 1}, {SLOC, 2}, {LLOC, 1}}}}},
        {"here-document", Lang::Php, u"<?php\n$s = <<<EOT\nhello world\nEOT;\n$t = 2;\n", std::nullopt,
         {{WholeBlock, {{STRINGS, 1}, {STRING_CHARS, 14}, {LLOC, 2}, {NUMERIC_CONSTANTS, 1}, {ASSIGNMENTS, 2}}}}},
        // An empty body must not swallow the rest of the file.
        {"empty here-document", Lang::Php, u"<?php\n$s = <<<EOT\nEOT;\n$t = 2;\n", std::nullopt,
         {{WholeBlock, {{STRINGS, 1}, {STRING_CHARS, 2}, {LLOC, 2}, {NUMERIC_CONSTANTS, 1}}}}},
    });
}

// Markup characters go to NONCODE_CHARS and the embedded code to CODE_CHARS. Text with no
// recognised opener, such as plain HTML or a bare "<script>" tag, puts every character in
// NONCODE_CHARS: 10 of 10 and 24 of 24.
TEST(Scanner, MarkupAroundEmbeddedCode)
{
    RunCases({
        // The "<" of the opener and the line feed after the closer are markup; "php" is a code word.
        {"PHP line", Lang::Php, u"<p><?php $x=1; ?></p>\n", std::nullopt,
         {{WholeBlock,
           {{NONCODE_CHARS, 9}, {TOTAL_CHARS, 20}, {CODE_CHARS, 10}, {UNIQUE_CODE_WORDS, 2}, {LLOC, 1},
            {SLOC, 1}, {LINES, 1}}}}},
        {"HTML without script", Lang::Html, u"<p>hi</p>\n", std::nullopt,
         {{WholeBlock, {{NONCODE_CHARS, 10}, {TOTAL_CHARS, 10}, {CODE_CHARS, 0}, {SLOC, 0}, {LINES, 1}}}}},
        // The blank ends the opener; the ">" after it is already code.
        {"HTML script element with a blank", Lang::Html, u"<script >a = 1;</script>\n", std::nullopt,
         {{WholeBlock, {{NONCODE_CHARS, 2}, {TOTAL_CHARS, 10}, {CODE_CHARS, 7}, {LLOC, 1}, {ASSIGNMENTS, 1}}}}},
        {"bare HTML script tag opens no code", Lang::Html, u"<script>a = 1;</script>\n", std::nullopt,
         {{WholeBlock, {{NONCODE_CHARS, 24}, {TOTAL_CHARS, 24}, {CODE_CHARS, 0}, {LLOC, 0}}}}},
    });
}

// Of two equal statements only one copy lands in the duplicate blocks, while the whole block still
// holds both (LLOC 2). ChangedDuplicateBlock follows DuplicateBlock for new text but stays empty
// when the old version already had the repeat. Blanks are ignored when comparing, and a one-unit
// statement such as ";" never counts as a repeat.
TEST(Scanner, RepeatedStatementsFillTheDuplicateBlocks)
{
    // One copy of "i++;": its 4 units without the line feed, one word, one assignment, one
    // arithmetic operation and one statement.
    const std::vector<testing::Count> repeat = {{TOTAL_CHARS, 4}, {CODE_CHARS, 4}, {CODE_WORDS, 1},
                                                {ASSIGNMENTS, 1}, {ARITHMETIC_OPERATIONS, 1}, {LLOC, 1}};
    RunCases({
        {"new repeated statement", Lang::C, u"i++;\ni++;\n", std::nullopt,
         {{DuplicateBlock, repeat, true}, {ChangedDuplicateBlock, repeat, true}, {WholeBlock, {{LLOC, 2}}}}},
        {"unchanged repeated statement", Lang::C, u"i++;\ni++;\n", u"i++;\ni++;\n",
         {{DuplicateBlock, repeat, true}, {ChangedDuplicateBlock, {}, true}}, ChangeState::Same},
        {"blanks do not make statements differ", Lang::C, u"x = 1;\nx=1;\n", std::nullopt,
         {{DuplicateBlock, {{LLOC, 1}}}}},
        {"one-character statements are never repeats", Lang::C, u";\n;\n", std::nullopt,
         {{DuplicateBlock, {}, true}}},
    });
}

// With identical texts everything counts as Same, and NewBlock and ModifiedBlock stay empty. In
// the edit-point case the "=" at the edit point moves to ModifiedBlock, leaving "ab" and "cd;" as
// the 5 same characters. The statement's LLOC, SLOC and LINES and the file's FILES go to
// ModifiedBlock too.
TEST(Scanner, ChangeClassesOfAComparedVersion)
{
    // The same edit in two places classes the file as Refactored rather than Modified. Commenting
    // out a statement counts as COMMENTED_OUT_SLCOMMENTS only because the statement text matches
    // the old version. A comment with no old counterpart does not count that way.
    RunCases({
        {"identical versions", Lang::C, u"x = 1;\n", u"x = 1;\n",
         {{SameBlock, {{TOTAL_CHARS, 6}, {LINES, 1}, {LLOC, 1}, {FILES, 1}}}, {NewBlock, {}, true},
          {ModifiedBlock, {}, true}},
         ChangeState::Same},
        // "ab" and "=cd;" are two unchanged runs with removed text between them: an edit point at "=".
        {"edit point inside a statement", Lang::C, u"ab=cd;\n", u"abXX=cd;\n",
         {{SameBlock, {{TOTAL_CHARS, 5}, {CODE_CHARS, 5}, {UNIQUE_CODE_WORDS, 2}, {ASSIGNMENTS, 1}}, true},
          {ModifiedBlock, {{TOTAL_CHARS, 1}, {CODE_CHARS, 1}, {LLOC, 1}, {SLOC, 1}, {LINES, 1}, {FILES, 1}}, true}},
         ChangeState::Modified},
        {"the same edit twice", Lang::C, u"x=1;\ny=1;\n", u"x=2;\ny=2;\n",
         {{RefactoredBlock,
           {{NUMERIC_CONSTANTS, 2}, {LLOC, 2}, {SLOC, 2}, {LINES, 2}, {TOTAL_CHARS, 4}, {CODE_CHARS, 4}, {FILES, 1}},
           true},
          {SameBlock, {{TOTAL_CHARS, 4}, {CODE_CHARS, 4}, {UNIQUE_CODE_WORDS, 2}, {ASSIGNMENTS, 2}}, true}},
         ChangeState::Refactored},
        {"new line after an unchanged line", Lang::C, u"a;\nb;\n", u"a;\n",
         {{NewBlock, {{TOTAL_CHARS, 2}, {CODE_CHARS, 2}, {UNIQUE_CODE_WORDS, 1}, {LLOC, 1}, {SLOC, 1}, {LINES, 1}},
           true},
          {SameBlock, {{TOTAL_CHARS, 2}, {CODE_CHARS, 2}, {UNIQUE_CODE_WORDS, 1}, {LLOC, 1}, {SLOC, 1}, {LINES, 1}},
           true},
          {ModifiedBlock, {{FILES, 1}}, true}},
         ChangeState::Modified},
        {"changed text with a counterpart", Lang::C, u"x = alpha;\n", u"x = omega;\n",
         {{ModifiedBlock, {{LINES, 1}, {LLOC, 1}}}}, ChangeState::Modified},
        // The opener and its blank are new, the rest is the old statement: commented-out code.
        {"commenting out a statement", Lang::C, u"// x = 1;\n", u"x = 1;\n",
         {{WholeBlock, {{SLCOMMENTS, 1}, {COMMENTED_OUT_SLCOMMENTS, 1}}},
          {SameBlock, {{SLCOMMENTS, 1}, {COMMENTED_OUT_SLCOMMENTS, 1}, {TOTAL_CHARS, 8}, {SLCOMMENT_CHARS, 7}}, true},
          {ModifiedBlock, {{TOTAL_CHARS, 1}, {LINES, 1}, {FILES, 1}}, true}},
         ChangeState::Modified},
        {"a new comment is not commented-out code", Lang::C, u"x = 1;\n// note\n", u"x = 1;\n",
         {{WholeBlock, {{SLCOMMENTS, 1}, {COMMENTED_OUT_SLCOMMENTS, 0}}}}},
    });
}

// Both halves use an undecorated ScanHarness, so the comparison limits hold without an old
// version.
TEST(Scanner, LongWordsAndStatementsAreComparedByTheirBeginning)
{
    ScanHarness harness;
    // 999 'w' units followed by 'x' or 'y' make two 1000-unit words that differ only in their last
    // unit.
    const std::u16string stem(999, u'w');
    // Two words that differ only after their first 999 units are one distinct word.
    const Scanned words = harness.scanCurrent(stem + u"x = " + stem + u"y;\n", Lang::C);
    ASSERT_TRUE(words.Ok);
    EXPECT_EQ(words.whole(UNIQUE_CODE_WORDS), 1u);
    // The second sighting of the clipped word counts as a repeat, so CODE_WORDS is 1.
    EXPECT_EQ(words.whole(CODE_WORDS), 1u);

    // Two statements that differ only after their first 5000 units are repeats.
    std::u16string statement;
    // 1300 repeats of the 4-unit "a+b+" make a 5200-unit prefix, so 'c' and 'd' fall past unit
    // 5000.
    for (int i = 0; i < 1300; ++i)
        statement += u"a+b+";
    const Scanned statements = harness.scanCurrent(statement + u"c;\n" + statement + u"d;\n", Lang::C);
    ASSERT_TRUE(statements.Ok);
    EXPECT_EQ(statements.count(DuplicateBlock, LLOC), 1u);
}

// When the old version is scanned, the line it alone holds ("b;") goes to NewBlock and the shared
// line to SameBlock. The state still comes out Modified.
TEST(Scanner, OldVersionHoldsTheDeletedText)
{
    ScanHarness harness;
    const Scanned old = harness.scanOld(u"a;\n", u"a;\nb;\n", Lang::C);
    ASSERT_TRUE(old.Ok);
    ExpectBlock(old, {NewBlock, {{TOTAL_CHARS, 2}, {LLOC, 1}, {LINES, 1}, {UNIQUE_CODE_WORDS, 1}}}, "deleted line");
    ExpectBlock(old, {SameBlock, {{TOTAL_CHARS, 2}, {LLOC, 1}, {LINES, 1}}}, "kept line");
    EXPECT_EQ(old.State, ChangeState::Modified);
}

// Direct use of ScanVersion without the harness. The two null ScanTools pointers mean no stop flag
// is given.
TEST(Scanner, LanguageComesFromThePathWhenUnknown)
{
    SourcePair pair;
    // An empty second text leaves no other version, which is why the state ends as New.
    ASSERT_TRUE(pair.compareTexts(u"if (a < b) c();\n", u""));
    TokenMatcher matcher;
    KeywordSet keywords;
    ScanTools tools{matcher, keywords, nullptr, nullptr};
    FileMetrics metrics;
    // A path is required; RefusesWhatItCannotScan shows ScanVersion failing without one. Here the
    // ".js" extension decides the language.
    metrics.Path = "web/app.js";
    ChangeState state = ChangeState::Unknown;
    // The true argument scans the current side. Lang::Unknown hands the language choice to the
    // path.
    ASSERT_TRUE(ScanVersion(tools, pair, true, Lang::Unknown, &metrics, state));
    // C would count nothing for this top-level if, so a count of 1 shows JavaScript was chosen.
    EXPECT_EQ(metrics.Blocks[WholeBlock].Counts[CONDITIONALS], 1u); // top-level decisions: JavaScript
    EXPECT_EQ(state, ChangeState::New);
}

// Each refusal returns false: null metrics, metrics with an empty path, the old side when its text
// is empty, and a stop flag already set.
TEST(Scanner, RefusesWhatItCannotScan)
{
    SourcePair pair;
    TokenMatcher matcher;
    KeywordSet keywords;
    ASSERT_TRUE(pair.compareTexts(u"x = 1;\n", u""));

    ScanTools tools{matcher, keywords, nullptr, nullptr};
    // Starts at a state no refused call should produce, so any write would show.
    ChangeState state = ChangeState::Refactored;
    EXPECT_FALSE(ScanVersion(tools, pair, true, Lang::C, nullptr, state));
    FileMetrics noPath;
    EXPECT_FALSE(ScanVersion(tools, pair, true, Lang::C, &noPath, state));
    FileMetrics old;
    old.Path = "old/x.c";
    // The false argument selects the old side, whose text compareTexts left empty.
    EXPECT_FALSE(ScanVersion(tools, pair, false, Lang::C, &old, state)) << "the old side has no text";

    std::atomic<bool> stop{true};
    // The third ScanTools member is the stop flag. Set to true beforehand, it makes an otherwise
    // valid scan fail.
    ScanTools stopped{matcher, keywords, &stop, nullptr};
    FileMetrics current;
    current.Path = "x.c";
    EXPECT_FALSE(ScanVersion(stopped, pair, true, Lang::C, &current, state));
    EXPECT_EQ(state, ChangeState::Refactored) << "a refused scan leaves the state alone";
}

// The scanner resets the blocks it fills before counting, leaves the other blocks alone, and adds
// to CharSum rather than resetting it.
TEST(Scanner, ClearsEarlierCountsAndAddsTheCharacterSum)
{
    SourcePair pair;
    TokenMatcher matcher;
    KeywordSet keywords;
    ASSERT_TRUE(pair.compareTexts(u"ab;\n", u""));
    ScanTools tools{matcher, keywords, nullptr, nullptr};
    FileMetrics metrics;
    metrics.Path = "x.c";
    // CharSum starts at 1 so the test can tell adding from overwriting.
    metrics.CharSum = 1;
    metrics.Blocks[SameBlock].Counts[LINES] = 7;
    // ChangeBlock is preset so the test can show that the scan does not touch it.
    metrics.Blocks[ChangeBlock].Counts[LINES] = 9;
    ChangeState state = ChangeState::Unknown;
    ASSERT_TRUE(ScanVersion(tools, pair, true, Lang::C, &metrics, state));
    // Adds the UTF-16 unit values of the text: 1 + 97 + 98 + 59 + 10 = 265.
    EXPECT_EQ(metrics.CharSum, 1 + 'a' + 'b' + ';' + '\n');
    // The stale 7 is cleared, and "ab;" is new text, so SameBlock gets nothing back.
    EXPECT_EQ(metrics.Blocks[SameBlock].Counts[LINES], 0u);
    EXPECT_EQ(metrics.Blocks[ChangeBlock].Counts[LINES], 9u) << "derived blocks are not the scanner's";
    EXPECT_EQ(metrics.Blocks[WholeBlock].Counts[LINES], 1u);
}

} // namespace
} // namespace qvx
