#pragma once

#include <array>
#include <cstddef>

namespace qvx {

/// A fixed array of N values indexed by the enumeration E (or by a plain position).
/// Value-initialised, so a default-constructed array is all zero, like a zero-filled record.
template <typename T, std::size_t N, typename E>
struct IndexedArray {
    static constexpr std::size_t Size = N;

    std::array<T, N> Values{};

    constexpr T& operator[](E slot) { return Values[static_cast<std::size_t>(slot)]; }
    constexpr const T& operator[](E slot) const { return Values[static_cast<std::size_t>(slot)]; }
    constexpr T& operator[](std::size_t index) { return Values[index]; }
    constexpr const T& operator[](std::size_t index) const { return Values[index]; }

    constexpr std::size_t size() const { return N; }
    constexpr auto begin() { return Values.begin(); }
    constexpr auto end() { return Values.end(); }
    constexpr auto begin() const { return Values.begin(); }
    constexpr auto end() const { return Values.end(); }

    /// Sets every value to its zero value.
    constexpr void clear() { Values = {}; }

    friend constexpr bool operator==(const IndexedArray&, const IndexedArray&) = default;
};

} // namespace qvx
