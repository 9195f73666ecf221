#pragma once

#include "metering/TextSet.h"

#include <cstddef>
#include <string_view>

namespace qvx {

/// A set of words, compared either exactly or without regard to ASCII case. Words that differ
/// only in case are one entry in a case-insensitive set. Built for every scan and asked at
/// every word end, so it is a hash table that keeps its memory between builds.
class KeywordSet {
public:
    /// Empties the set and chooses its comparison.
    void Reset(bool ignoreCase = false)
    {
        m_words.clear(ignoreCase);
        m_keywordList = false;
    }
    /// Inserts `word`; false when an equal word is already there.
    bool Insert(std::u16string_view word)
    {
        m_keywordList = false;
        return m_words.insert(word);
    }
    /// True when an equal word is in the set.
    bool Contains(std::u16string_view word) const { return m_words.contains(word); }

    std::size_t Size() const { return m_words.size(); }
    bool IgnoresCase() const { return m_words.ignoresCase(); }

    /// Marks the set as holding exactly the keyword list (BuildKeywords); any change clears the mark.
    void MarkKeywordList() { m_keywordList = true; }
    bool HoldsKeywordList() const { return m_keywordList; }

private:
    TextSet m_words;
    bool m_keywordList = false;
};

} // namespace qvx
