/*
 * Checks UTF-8 to UTF-16 conversion both ways, including a four-byte character that becomes a
 * surrogate pair. It also checks that malformed input turns into U+FFFD rather than failing: stray
 * bytes, cut or overlong sequences, encoded surrogates, and a lone UTF-16 surrogate.
 */
#include "settings/Utf8Text.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(Utf8Text, ConvertsBothWays)
{
    const std::u16string wide = u"a\u00e9\u20ac\U0001F600";
    const std::string narrow = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(utf8ToUtf16(narrow), wide);
    EXPECT_EQ(utf16ToUtf8(wide), narrow);
}

TEST(Utf8Text, InvalidInputBecomesReplacementCharacters)
{
    EXPECT_EQ(utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(utf8ToUtf16("\xC3"), u"\uFFFD");              // cut sequence
    EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong "/"
    EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
}

} // namespace
} // namespace qvx
