#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace qvx {

/// A growable list of slots, each holding an owned item, a borrowed pointer or nothing.
///
/// Every slot records the item's size in bytes (informational, `sizeof(T)` by default, units
/// and terminator for strings) and a duplicate count used by sorted insertion without
/// duplicates. Iteration with first/next skips empty slots. Comparisons are callables
/// returning an int: negative, 0 or positive.
template <typename T>
class ItemList {
public:
    /// Extra slots added whenever the slot array grows.
    static constexpr std::size_t kGrowthStep = 25;

    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ItemList(ItemList&&) noexcept = default;
    ItemList& operator=(ItemList&&) noexcept = default;

    /// Inserts a borrowed pointer. Index -1 appends; an index beyond the used slots uses that
    /// slot and leaves the ones between empty; an occupied index moves it and all after it up.
    /// Returns the index, or -1 on memory failure.
    int insertAt(T* item, std::uint32_t size = sizeof(T), int index = -1)
    {
        return place(Slot{nullptr, item, size, 0}, index);
    }
    /// Inserts an item the list owns (freed by clear or destruction).
    int insertOwned(std::unique_ptr<T> item, int index = -1, std::uint32_t size = sizeof(T))
    {
        T* raw = item.get();
        return place(Slot{std::move(item), raw, size, 0}, index);
    }
    /// Inserts an owned copy of the item.
    int addCopy(const T& item, int index = -1, std::uint32_t size = sizeof(T))
    {
        return insertOwned(std::make_unique<T>(item), index, size);
    }
    /// Appends an owned copy of the text (for lists of strings); size counts the terminator.
    int addString(std::u16string_view text)
        requires std::is_constructible_v<T, std::u16string_view>
    {
        return insertOwned(std::make_unique<T>(text), -1, stringSize(text));
    }

    /// The item at the index, or null for an empty or missing slot; moves the cursor there.
    T* get(int index)
    {
        if (index < 0 || std::size_t(index) >= m_slots.size())
            return nullptr;
        m_cursor = index;
        return m_slots[std::size_t(index)].item;
    }
    const T* get(int index) const
    {
        if (!valid(index))
            return nullptr;
        m_cursor = index;
        return m_slots[std::size_t(index)].item;
    }
    T* operator[](int index) { return get(index); }

    /// Copies the item at the index into `destination`; false for an empty or missing slot.
    bool copyOut(int index, T& destination) const
    {
        const T* item = peek(index);
        if (item == nullptr)
            return false;
        destination = *item;
        return true;
    }

    /// The first non-empty item (its index in `index` when given), or null.
    T* first(int* index = nullptr)
    {
        m_cursor = -1;
        return next(index);
    }
    /// The next non-empty item after the cursor, or null at the end.
    T* next(int* index = nullptr)
    {
        for (std::size_t i = std::size_t(m_cursor + 1); i < m_slots.size(); ++i) {
            if (m_slots[i].item != nullptr) {
                m_cursor = int(i);
                if (index != nullptr)
                    *index = int(i);
                return m_slots[i].item;
            }
        }
        m_cursor = int(m_slots.size());
        return nullptr;
    }

    std::uint32_t sizeOf(int index) const
    {
        return valid(index) && m_slots[std::size_t(index)].item ? m_slots[std::size_t(index)].size : 0;
    }
    std::uint32_t duplicateCountOf(int index) const
    {
        return valid(index) && m_slots[std::size_t(index)].item ? m_slots[std::size_t(index)].duplicates : 0;
    }
    bool isOwned(int index) const { return valid(index) && m_slots[std::size_t(index)].owned != nullptr; }

    /// Number of used slots (empty slots between items included).
    int count() const { return int(m_slots.size()); }
    bool empty() const { return m_slots.empty(); }
    /// Number of insertions since construction or the last clear.
    std::uint32_t insertionCount() const { return m_insertions; }

    /// Stable exchange sort: count - 1 passes over neighbouring pairs, swapping when
    /// compare(left, right) > 0; a pass stops at an empty slot.
    template <typename Compare>
    void sort(Compare compare)
    {
        const std::size_t n = m_slots.size();
        for (std::size_t pass = 1; pass < n; ++pass) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                if (m_slots[i].item == nullptr || m_slots[i + 1].item == nullptr)
                    break;
                if (compare(std::as_const(*m_slots[i].item), std::as_const(*m_slots[i + 1].item)) > 0)
                    std::swap(m_slots[i], m_slots[i + 1]);
            }
        }
    }

    /// Binary search in a list sorted by `compare(key, item)`; the index of an equal item or -1.
    /// An empty slot counts as greater than every key.
    template <typename Key, typename Compare>
    int find(const Key& key, Compare compare) const
    {
        std::size_t low = 0;
        std::size_t high = m_slots.size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            const T* item = m_slots[mid].item;
            const int c = item == nullptr ? -1 : compare(key, *item);
            if (c == 0)
                return int(mid);
            if (c < 0)
                high = mid;
            else
                low = mid + 1;
        }
        return -1;
    }

    /// Sorted insertion of a borrowed item. When an equal item exists and duplicates are not
    /// allowed, that slot's duplicate count goes up and the result is -1; otherwise the item
    /// goes in before the first equal item and its index is returned.
    template <typename Compare>
    int insertSorted(T* item, std::uint32_t size, Compare compare, bool allowDuplicates)
    {
        return insertSortedSlot(Slot{nullptr, item, size, 0}, compare, allowDuplicates);
    }
    /// As insertSorted, with an owned copy (dropped again when nothing was inserted).
    template <typename Compare>
    int insertSortedCopy(const T& item, Compare compare, bool allowDuplicates, std::uint32_t size = sizeof(T))
    {
        const int at = lowerBound(item, compare);
        if (at < 0 && !allowDuplicates) {
            ++m_slots[std::size_t(-at - 1)].duplicates;
            return -1;
        }
        auto owned = std::make_unique<T>(item);
        T* raw = owned.get();
        return place(Slot{std::move(owned), raw, size, 0}, at < 0 ? -at - 1 : at);
    }
    /// As insertSortedCopy for a text.
    template <typename Compare>
    int insertSortedString(std::u16string_view text, Compare compare, bool allowDuplicates)
        requires std::is_constructible_v<T, std::u16string_view>
    {
        return insertSortedCopy(T(text), compare, allowDuplicates, stringSize(text));
    }

    /// Frees owned items and the slot array; the list stays usable.
    void clear()
    {
        std::vector<Slot>().swap(m_slots);
        m_cursor = -1;
        m_insertions = 0;
    }

private:
    struct Slot {
        std::unique_ptr<T> owned;
        T* item = nullptr;
        std::uint32_t size = 0;
        std::uint32_t duplicates = 0;
    };

    static std::uint32_t stringSize(std::u16string_view text)
    {
        return std::uint32_t((text.size() + 1) * sizeof(char16_t));
    }
    bool valid(int index) const { return index >= 0 && std::size_t(index) < m_slots.size(); }
    const T* peek(int index) const { return valid(index) ? m_slots[std::size_t(index)].item : nullptr; }

    void reserveFor(std::size_t needed)
    {
        if (needed > m_slots.capacity())
            m_slots.reserve(needed + kGrowthStep);
    }

    int place(Slot slot, int index)
    {
        try {
            if (index < 0 || std::size_t(index) == m_slots.size()) {
                reserveFor(m_slots.size() + 1);
                m_slots.push_back(std::move(slot));
                index = int(m_slots.size() - 1);
            } else if (std::size_t(index) > m_slots.size()) {
                reserveFor(std::size_t(index) + 1);
                m_slots.resize(std::size_t(index) + 1);
                m_slots[std::size_t(index)] = std::move(slot);
            } else {
                reserveFor(m_slots.size() + 1);
                m_slots.insert(m_slots.begin() + index, std::move(slot));
            }
        } catch (const std::bad_alloc&) {
            return -1;
        }
        ++m_insertions;
        return index;
    }

    // The insertion point for the item: index >= 0 when no equal item exists, or -(index + 1)
    // of the first equal item.
    template <typename Compare>
    int lowerBound(const T& item, Compare compare) const
    {
        std::size_t low = 0;
        std::size_t high = m_slots.size();
        bool equal = false;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            const T* other = m_slots[mid].item;
            const int c = other == nullptr ? -1 : compare(item, *other);
            if (c == 0)
                equal = true;
            if (c <= 0)
                high = mid;
            else
                low = mid + 1;
        }
        return equal ? -int(low) - 1 : int(low);
    }

    template <typename Compare>
    int insertSortedSlot(Slot slot, Compare compare, bool allowDuplicates)
    {
        const int at = lowerBound(*slot.item, compare);
        if (at < 0 && !allowDuplicates) {
            ++m_slots[std::size_t(-at - 1)].duplicates;
            return -1;
        }
        return place(std::move(slot), at < 0 ? -at - 1 : at);
    }

    std::vector<Slot> m_slots;
    mutable int m_cursor = -1;
    std::uint32_t m_insertions = 0;
};

}  // namespace qvx
