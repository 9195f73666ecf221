// The set of texts behind the keyword set and the scanner's distinct words and statements.

#include "metering/TextSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qvx {
namespace {

using namespace std::string_view_literals;

TEST(TextSet, EqualityFollowsTheCaseRule)
{
    struct Case {
        bool IgnoreCase;
        std::u16string_view First;
        std::u16string_view Second;
        bool Same;
    };
    const Case cases[] = {
        {false, u"while", u"while", true},   {false, u"while", u"While", false},
        {true, u"while", u"WHILE", true},    {true, u"_x9", u"_X9", true},
        {true, u"\u00e9t\u00e9", u"\u00c9t\u00e9", false}, // only ASCII letters fold
        {false, u"ab", u"abc", false},       {true, u"", u"", true},
        {false, u"a\0b"sv, u"a\0c"sv, false}, // units after a 0 count
    };
    for (const Case& c : cases) {
        TextSet set(c.IgnoreCase);
        ASSERT_TRUE(set.insert(c.First));
        EXPECT_EQ(set.contains(c.Second), c.Same) << static_cast<int>(&c - cases);
        EXPECT_EQ(set.insert(c.Second), !c.Same) << static_cast<int>(&c - cases);
        EXPECT_EQ(set.size(), c.Same ? 1u : 2u);
    }
}

TEST(TextSet, AgreesWithAnOrderedSetThroughGrowthAndClears)
{
    TextSet set;
    for (int round = 0; round < 3; ++round) {
        std::set<std::u16string> reference;
        // Enough texts to grow the table several times; many share prefixes and hashes collide.
        for (unsigned n = 0; n < 5000; ++n) {
            std::u16string text(1 + n % 7, static_cast<char16_t>(u'a' + n % 26));
            text += static_cast<char16_t>(n % 311 + round);
            ASSERT_EQ(set.insert(text), reference.insert(text).second) << round << " " << n;
        }
        EXPECT_EQ(set.size(), reference.size());
        for (const std::u16string& text : reference)
            ASSERT_TRUE(set.contains(text));
        EXPECT_FALSE(set.contains(u"not there"));
        set.clear(); // keeps its memory: the next round must see none of these texts
        EXPECT_EQ(set.size(), 0u);
        EXPECT_FALSE(set.contains(*reference.begin()));
    }
}

} // namespace
} // namespace qvx
