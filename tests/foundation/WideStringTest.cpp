/*
 * Checks WideString through its public methods: construction and copies, byte-wise narrow and wide
 * conversion, a raw buffer that is measured again when next used, replacement, formatting appends,
 * search, substrings, spans between markers and bounded copying. Each test builds its own strings,
 * so no state passes from one test to another.
 */
#include "foundation/WideString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvx {
namespace {

TEST(WideString, NeverHandsOutANullText)
{
    WideString s;
    ASSERT_NE(s.text(), nullptr);
    // An empty string still points at a terminating zero unit, so callers can read text() without
    // first checking for null.
    EXPECT_EQ(s.text()[0], u'\0');
    EXPECT_EQ(s.length(), 0u);
}

TEST(WideString, ConstructionAppendsTheSecondText)
{
    // The two-text constructor concatenates. The copy must be independent: appending to it leaves
    // s unchanged.
    WideString s(u"abc", u"def");
    EXPECT_EQ(s, u"abcdef");
    WideString copy(s);
    copy.appendChar(u'!');
    EXPECT_EQ(s, u"abcdef");
    EXPECT_EQ(copy, u"abcdef!");
}

TEST(WideString, NarrowConversionsKeepTheLowByte)
{
    WideString s;
    // As a plain char, '\xE9' is negative where char is signed. The expected 0x00E9 shows the byte
    // is widened as unsigned, not sign-extended.
    const char bytes[] = {'\xE9', 'x'};
    s.assignNarrow(bytes, 2);
    ASSERT_EQ(s.length(), 2u);
    EXPECT_EQ(s.text()[0], char16_t{0x00E9});

    s.assign(u"\u20AC1");
    // Narrowing keeps only the low byte of each unit: U+20AC becomes 0xAC, and the '1' passes
    // through unchanged.
    EXPECT_EQ(static_cast<unsigned char>(s.narrow()[0]), 0xACu);
    EXPECT_STREQ(s.narrow() + 1, "1");
}

TEST(WideString, WideBufferResynchronisesOnNextUse)
{
    WideString s(u"a long original text");
    // The test writes to the returned buffer directly, behind the stored length. The next use
    // reads up to the first zero unit, which gives length 2 here.
    char16_t* raw = s.wideBuffer(64);
    raw[0] = u'h';
    raw[1] = u'i';
    raw[2] = u'\0';
    EXPECT_EQ(s.length(), 2u);
    EXPECT_EQ(s, u"hi");
    s.append(u"!");
    EXPECT_EQ(s, u"hi!");

    WideString source;
    char16_t* p = source.wideBuffer(10);
    p[0] = u'x';
    WideString target;
    // Only p[0] was written, yet the expected "x" shows that the next unit reads as zero. It also
    // shows the source is measured again when it is used as an argument.
    target.assign(source);  // a source is re-synchronised too
    EXPECT_EQ(target, u"x");
}

TEST(WideString, ReplaceAllOfATokenByItselfCountsAndStops)
{
    WideString s(u"ab ab ab");
    // Replacing a token by itself counts each of the three occurrences once and ends, rather than
    // matching the text it just put back.
    EXPECT_EQ(s.replaceAll(u"ab", u"ab"), 3);
    EXPECT_EQ(s, u"ab ab ab");
    EXPECT_EQ(s.replaceAll(u"ab", u"xaby"), 3);  // the replacement is not replaced again
    EXPECT_EQ(s, u"xaby xaby xaby");
    // An empty search text matches nothing and returns 0.
    EXPECT_EQ(s.replaceAll(u"", u"z"), 0);
    EXPECT_EQ(s.replaceAll(u"q", u"z"), 0);
}

TEST(WideString, ReplaceAllVariants)
{
    WideString s(u"__N__ and __n__");
    // The no-case variant matches both "__N__" and "__n__", so it reports 2.
    EXPECT_EQ(s.replaceAllNoCase(u"__n__", u"7"), 2);
    EXPECT_EQ(s, u"7 and 7");

    struct Case {
        int kind;
        std::u16string expected;
    };
    // Kind 0 searches for a lower-case "x" with the extra true argument and must still find "X".
    // 4294967295 is written in full, and 2.499999 at 2 decimals rounds to "2.50".
    const Case cases[] = {{0, u"v=4294967295"}, {1, u"v=-12"}, {2, u"v=2.50"}};
    for (const Case& c : cases) {
        WideString t(u"v=X");
        int n = 0;
        if (c.kind == 0)
            n = t.replaceAllUInt(u"x", 4294967295ul, true);
        else if (c.kind == 1)
            n = t.replaceAllInt(u"X", -12);
        else
            n = t.replaceAllReal(u"X", 2.499999, 2);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(t, c.expected);
    }
    WideString caseSensitive(u"v=X");
    // Without the trailing argument the match is case-sensitive, so "x" finds no "X" and returns
    // 0.
    EXPECT_EQ(caseSensitive.replaceAllUInt(u"x", 1), 0);
}

TEST(WideString, FormattingAppends)
{
    WideString s;
    // The appends build "-5 42 ". The expected "F0AB01" shows the hex bytes are written from last
    // to first, in upper case, two digits each.
    s.appendInt(-5);
    s.appendChar(u' ');
    s.appendUInt(42);
    s.appendChar(u' ');
    const std::uint8_t bytes[] = {0x01, 0xAB, 0xF0};
    s.appendHexBytes(bytes, 3);
    // The "[" goes in front first. insertReal then puts 3.14159 at 3 decimals, "3.142", at index
    // 1, just after it.
    s.prependChar(u'[');
    s.insertReal(3.14159, 3, 1);
    EXPECT_EQ(s, u"[3.142-5 42 F0AB01");
    // assignJoined replaces the whole content, and the empty {} part adds nothing, which gives
    // "abd".
    s.assignJoined(u"a", u"b", {}, u"d");
    EXPECT_EQ(s, u"abd");
}

TEST(WideString, SearchAndMatch)
{
    WideString s(u"Hello hello");
    // find is case-sensitive, so "hello" is found only at 6. A start of 1 skips the "Hello" at 0.
    EXPECT_EQ(s.find(u"hello"), 6);
    EXPECT_EQ(s.find(u"Hello", 1), -1);
    EXPECT_EQ(s.find(u"x"), -1);
    // A start index past the end gives -1.
    EXPECT_EQ(s.find(u"l", 99), -1);
    EXPECT_EQ(s.findLastChar(u'l'), 9);
    EXPECT_EQ(s.findLastChar(u'z'), -1);
    // matchLength compares from the index for at most the given count of units. With true it
    // ignores case, so "HELLO" matches 5 units before "!" differs. Compared with case, only "H"
    // matches.
    EXPECT_EQ(s.matchLength(0, u"HELLO!", 6, true), 5u);
    EXPECT_EQ(s.matchLength(0, u"HELLO!", 6, false), 1u);
    EXPECT_EQ(s.matchLength(6, u"hello world", 20, false), 5u);  // stops at the end of the string
    // The count caps the comparison at 3 units, although all 5 would match.
    EXPECT_EQ(s.matchLength(0, u"Hello", 3, false), 3u);
}

TEST(WideString, SubstringAndReplaceRange)
{
    WideString src(u"abcdef");
    WideString s;
    // With a count, substring copies that many units from the index. Without one it runs to the
    // end, and an index at the end gives an empty string.
    s.substring(src, 2, 3);
    EXPECT_EQ(s, u"cde");
    s.substring(src, 4);
    EXPECT_EQ(s, u"ef");
    s.substring(src, 6);
    EXPECT_EQ(s, u"");
    // Taking a substring of the string into itself must work.
    s.substring(s, 0);
    EXPECT_EQ(s, u"");
    s.assign(u"abcdef");
    // replaceRange(1, 2, ...) swaps the two units "bc" for "XYZ". A count past the end stops at
    // the end, so only "ef" is replaced by "!".
    s.replaceRange(1, 2, u"XYZ");
    EXPECT_EQ(s, u"aXYZdef");
    s.replaceRange(5, 100, u"!");
    EXPECT_EQ(s, u"aXYZd!");
}

TEST(WideString, Between)
{
    WideString s(u"<a>1</a><a>22</a><a>333");
    std::size_t index = 0, length = 0;
    // between finds the n-th start marker from the index and returns the span up to the next end
    // marker. The 2nd "<a>" opens "22".
    ASSERT_TRUE(s.between(0, u"<a>", 2, u"</a>", index, length));
    EXPECT_EQ(s.view().substr(index, length), u"22");
    ASSERT_TRUE(s.between(0, u"<a>", 3, u"</a>", index, length));
    EXPECT_EQ(s.view().substr(index, length), u"333");  // no end marker: to the end
    // Starting at index 4 skips the first "<a>", so occurrence 1 is the second one.
    ASSERT_TRUE(s.between(4, u"<a>", 1, u"</a>", index, length));
    EXPECT_EQ(s.view().substr(index, length), u"22");
    EXPECT_FALSE(s.between(0, u"<a>", 4, u"</a>", index, length));
    // An empty start marker starts the span at the given index: "<a>1" is the 4 units before the
    // first "</a>".
    ASSERT_TRUE(s.between(0, u"", 1, u"</a>", index, length));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(length, 4u);
    // On an empty string nothing is found, even with an empty start marker.
    EXPECT_FALSE(WideString().between(0, u"", 1, u"x", index, length));
}

TEST(WideString, CopyToTruncatesAndTerminates)
{
    WideString s(u"abcdef");
    char16_t out[4] = {u'?', u'?', u'?', u'?'};
    // copyTo writes at most size-1 units plus a terminating zero and returns how many it wrote. A
    // zero size or a null buffer returns -1.
    EXPECT_EQ(s.copyTo(out, 4), 3);
    EXPECT_EQ(std::u16string(out), u"abc");
    EXPECT_EQ(s.copyTo(out, 0), -1);
    EXPECT_EQ(s.copyTo(nullptr, 4), -1);
}

}  // namespace
}  // namespace qvx
