/*
 * Keeps keywords in an ordered std::set whose comparator either compares UTF-16 words exactly or
 * first folds ASCII A to Z to lower case. Words equal after folding count as one entry.
 */
#include "metering/KeywordSet.h"

#include <algorithm>

namespace qvx {
namespace {

char16_t foldCase(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

} // namespace

bool KeywordSet::Less::operator()(std::u16string_view a, std::u16string_view b) const
{
    if (!IgnoreCase)
        return a < b;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return foldCase(x) < foldCase(y); });
}

void KeywordSet::Reset(bool ignoreCase)
{
    m_less.IgnoreCase = ignoreCase;
    // The set is rebuilt rather than cleared because a std::set keeps its own copy of the
    // comparator, and clearing would leave the old case mode in place.
    m_words = std::set<std::u16string, Less>(m_less);
}

bool KeywordSet::Insert(std::u16string_view word)
{
    return m_words.emplace(word).second;
}

bool KeywordSet::Contains(std::u16string_view word) const
{
    return m_words.find(word) != m_words.end();
}

} // namespace qvx
