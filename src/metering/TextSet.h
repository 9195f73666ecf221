#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

/// A set of UTF-16 texts, compared either exactly or without regard to ASCII case. The texts
/// are kept one after another in one buffer and found through an open-addressing table, so an
/// insert allocates only when the buffer or the table grows, and clear() frees nothing.
class TextSet {
public:
    explicit TextSet(bool ignoreCase = false) : m_ignoreCase(ignoreCase) {}

    /// Empties the set and chooses its comparison; the memory stays for the next texts.
    void clear(bool ignoreCase);
    void clear() { clear(m_ignoreCase); }

    /// Adds `text`; false when an equal text is already there.
    bool insert(std::u16string_view text);
    /// True when an equal text is in the set.
    bool contains(std::u16string_view text) const;

    std::size_t size() const { return m_size; }
    bool ignoresCase() const { return m_ignoreCase; }

private:
    /// A slot is taken when its Generation is the set's; clear() moves to the next one.
    struct Slot {
        std::uint32_t Generation = 0;
        std::uint32_t Hash = 0;
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0;
    };

    std::uint32_t hashOf(std::u16string_view text) const;
    bool equal(const Slot& slot, std::u16string_view text) const;
    /// The slot holding `text`, or the free slot where it belongs.
    std::size_t find(std::u16string_view text, std::uint32_t hash) const;
    void grow();

    bool m_ignoreCase;
    std::uint32_t m_generation = 1;
    std::size_t m_size = 0;
    std::vector<Slot> m_slots;   ///< a power of two long, at most half taken
    std::u16string m_units;      ///< the texts of the set, one after another
};

} // namespace qvx
