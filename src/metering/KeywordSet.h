#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace qvx {

/// An ordered set of words, compared either exactly or without regard to ASCII case.
/// Words that differ only in case are one entry in a case-insensitive set.
class KeywordSet {
public:
    /// Empties the set and chooses its comparison.
    void Reset(bool ignoreCase = false);
    /// Inserts `word`; false when an equal word is already there.
    bool Insert(std::u16string_view word);
    /// True when an equal word is in the set.
    bool Contains(std::u16string_view word) const;

    std::size_t Size() const { return m_words.size(); }
    bool IgnoresCase() const { return m_less.IgnoreCase; }

private:
    struct Less {
        using is_transparent = void;
        bool IgnoreCase = false;
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };

    Less m_less;
    std::set<std::u16string, Less> m_words{m_less};
};

} // namespace qvx
