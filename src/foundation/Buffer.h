#pragma once

#include <cstdint>
#include <vector>

namespace qvx {

/// A growable block of bytes, also used as an array of 16-bit or 32-bit elements.
///
/// Positions and sizes are in bytes unless a function says otherwise. The block keeps a
/// capacity (allocated bytes) apart from its length (bytes in use); growth adds a growth
/// step of spare bytes so that appending piece by piece stays linear. Failures are return
/// values (null, 0 or false); indexes past the end are clamped, never used out of range.
/// Single-threaded: the owner does any locking.
class Buffer {
public:
    /// Default number of spare bytes added by every growth.
    static constexpr std::uint32_t kDefaultGrowthStep = 1024;

    Buffer() = default;
    /// A buffer whose capacity may never exceed `maximumSize` (0 means unlimited).
    explicit Buffer(std::uint32_t maximumSize) : m_maximumSize(maximumSize) {}

    /// Reallocates to exactly `newCapacity` bytes. Fails when a maximum size is set and is
    /// smaller. New bytes are zeroed when zero-fill is on; a longer length is cut down.
    bool grow(std::uint32_t newCapacity);

    /// Opens `size` bytes at `position`. A position past the length is moved to the length and
    /// the gap widened by the difference (inserting past the end pads). Returns the gap or null.
    std::uint8_t* insertGap(std::uint32_t position, std::uint32_t size);
    /// insertGap, then copies `size` bytes from `source` (null leaves zeros); cursor ends after them.
    std::uint8_t* insert(std::uint32_t position, std::uint32_t size, const void* source);
    /// Removes bytes; a range past the end is cut at the length. A position at or past the length
    /// does nothing and returns null. Returns a pointer to the byte now at the position.
    std::uint8_t* erase(std::uint32_t position, std::uint32_t size);
    /// Overwrites `oldSize` bytes at `position` with `newSize` bytes from `source`. Fails when
    /// position + oldSize exceeds the length.
    bool replace(std::uint32_t position, std::uint32_t oldSize, const void* source, std::uint32_t newSize);
    /// Appends zero bytes or erases the tail; true when the length now equals `size`.
    bool resize(std::uint32_t size);
    /// Number of whole elements of `elementSize` bytes in use (0 for an element size of 0).
    std::uint32_t count(std::uint32_t elementSize) const;

    /// Element access by index; reads past the end give 0, writes past the end fail.
    std::uint8_t getU8(std::uint32_t index) const;
    std::uint16_t getU16(std::uint32_t index) const;
    std::uint32_t getU32(std::uint32_t index) const;
    bool setU8(std::uint32_t index, std::uint8_t value);
    bool setU16(std::uint32_t index, std::uint16_t value);
    bool setU32(std::uint32_t index, std::uint32_t value);
    /// Appends one element at the end; the cursor ends after it.
    bool appendU16(std::uint16_t value);
    bool appendU32(std::uint32_t value);
    /// Sets `count` consecutive 32-bit elements from `index`; fails when they do not all exist.
    bool fillU32(std::uint32_t index, std::uint32_t value, std::uint32_t count);
    /// Zeroes the bytes in use.
    void zeroAll();
    /// Copies `size` bytes into the start and sets the cursor to `size`; the buffer must already
    /// hold at least `size` bytes of capacity. The length becomes at least `size`.
    bool assign(const void* source, std::uint32_t size);
    /// Copies `size` bytes from `position` out; fails when they are not all in use.
    bool copyOut(void* destination, std::uint32_t size, std::uint32_t position) const;
    /// Pointer to the byte at `position` (position == length is allowed), or null past that.
    std::uint8_t* pointerAt(std::uint32_t position);
    const std::uint8_t* pointerAt(std::uint32_t position) const;
    /// Frees the block; capacity, length, free and cursor become 0. The buffer stays usable.
    void clear();

    std::uint8_t* data() { return m_data.empty() ? nullptr : m_data.data(); }
    const std::uint8_t* data() const { return m_data.empty() ? nullptr : m_data.data(); }
    std::uint32_t length() const { return m_length; }
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(m_data.size()); }
    std::uint32_t freeBytes() const { return capacity() - m_length; }
    std::uint32_t cursor() const { return m_cursor; }
    void setCursor(std::uint32_t cursor) { m_cursor = cursor; }
    std::uint32_t growthStep() const { return m_growthStep; }
    void setGrowthStep(std::uint32_t step) { m_growthStep = step; }
    std::uint32_t maximumSize() const { return m_maximumSize; }
    void setMaximumSize(std::uint32_t size) { m_maximumSize = size; }
    bool zeroFill() const { return m_zeroFill; }
    void setZeroFill(bool on) { m_zeroFill = on; }

private:
    bool ensureFree(std::uint32_t needed);

    std::uint32_t m_maximumSize = 0;
    bool m_zeroFill = true;
    std::uint32_t m_cursor = 0;
    std::uint32_t m_growthStep = kDefaultGrowthStep;
    std::vector<std::uint8_t> m_data;  // size() is the capacity
    std::uint32_t m_length = 0;
};

}  // namespace qvx
