/*
 * Implements a string set with open addressing and linear probing. Each slot records a generation,
 * a hash, and an offset and length into one shared unit buffer. A slot is live only when its
 * generation equals the current one, so clear empties the set without touching slots, except when
 * the generation wraps. The table starts at 256 slots and doubles before it passes half full,
 * which keeps its size a power of two and always leaves a free slot to end a probe.
 */
#include "metering/TextSet.h"

#include <algorithm>
#include <cstring>

namespace qvx {
namespace {

char16_t foldCase(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
}

constexpr std::size_t InitialSlots = 256;

} // namespace

void TextSet::clear(bool ignoreCase)
{
    m_ignoreCase = ignoreCase;
    m_size = 0;
    m_units.clear();
    if (++m_generation == 0) {
        // After 2^32 - 1 clears every slot is marked free once more.
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_generation = 1;
    }
}

std::uint32_t TextSet::hashOf(std::u16string_view text) const
{
    // Multiply and shift over four units at a time (one at a time when case is ignored, to fold
    // each), then a final mix so that the low bits pick slots well. Statements are hashed whole,
    // up to thousands of units, so the unit-by-unit hash used first showed in the profile.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    };
    // With case ignored, units are mixed one by one after folding, so words equal except for ASCII
    // case always hash alike.
    std::size_t i = 0;
    if (m_ignoreCase) {
        for (; i < text.size(); ++i)
            mix(foldCase(text[i]));
    } else {
        for (; i + 4 <= text.size(); i += 4) {
            std::uint64_t word = 0;
            // Copies four 16-bit units into one 64-bit word.
            std::memcpy(&word, text.data() + i, sizeof word);
            mix(word);
        }
        for (; i < text.size(); ++i)
            mix(text[i]);
    }
    hash ^= hash >> 29;
    hash *= 0x94D049BB133111EBull;
    hash ^= hash >> 32;
    return static_cast<std::uint32_t>(hash);
}

bool TextSet::equal(const Slot& slot, std::u16string_view text) const
{
    if (slot.Length != text.size())
        return false;
    const char16_t* stored = m_units.data() + slot.Offset;
    if (!m_ignoreCase)
        return std::equal(text.begin(), text.end(), stored);
    return std::equal(text.begin(), text.end(), stored,
                      [](char16_t a, char16_t b) { return foldCase(a) == foldCase(b); });
}

std::size_t TextSet::find(std::u16string_view text, std::uint32_t hash) const
{
    // The mask works because the slot count is a power of two. The probe always ends, because the
    // table is never more than half full.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.Generation != m_generation)
            return i;
        if (slot.Hash == hash && equal(slot, text))
            return i;
    }
}

bool TextSet::contains(std::u16string_view text) const
{
    // This guard also covers a table that has never been allocated, where the mask would wrap
    // around.
    if (m_size == 0)
        return false;
    return m_slots[find(text, hashOf(text))].Generation == m_generation;
}

bool TextSet::insert(std::u16string_view text)
{
    if (m_slots.empty())
        m_slots.resize(InitialSlots);
    const std::uint32_t hash = hashOf(text);
    std::size_t i = find(text, hash);
    if (m_slots[i].Generation == m_generation)
        return false;
    // Example: with 256 slots, the 129th insert gives 2 × 129 = 258 > 256, so the table grows to
    // 512 first. The slot is then searched again, because the mask has changed.
    if (2 * (m_size + 1) > m_slots.size()) {
        grow();
        i = find(text, hash);
    }
    // The offset is the buffer's size before the append, which is where this text's units start.
    m_slots[i] = {m_generation, hash, static_cast<std::uint32_t>(m_units.size()),
                  static_cast<std::uint32_t>(text.size())};
    m_units.append(text);
    ++m_size;
    return true;
}

void TextSet::grow()
{
    // The vector is named old, but it starts as the doubled, empty table. The swap makes it
    // m_slots and leaves the previous slots in old.
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        // Stale slots are dropped. Live ones are placed again by their stored hash without
        // comparing text, since all live entries are already distinct.
        if (slot.Generation != m_generation)
            continue;
        std::size_t i = slot.Hash & mask;
        while (m_slots[i].Generation == m_generation)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

} // namespace qvx
