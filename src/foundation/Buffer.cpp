/*
 * A growable byte buffer over std::vector with a content length m_length at or below capacity, an
 * optional hard size limit m_maximumSize (0 means none) and a cursor. Inserting opens a
 * zero-filled gap by moving the tail up, and erasing moves it back down and zeroes the vacated
 * bytes. Edits before the cursor shift it, and inserts and replaces leave it just after the bytes
 * they wrote. A failing call returns null or false.
 */
#include "foundation/Buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qvx {

bool Buffer::grow(std::uint32_t newCapacity)
{
    // Capacity may never exceed a nonzero maximum. A smaller capacity returns memory through
    // shrink_to_fit, and length and cursor are clipped to it.
    if (m_maximumSize != 0 && m_maximumSize < newCapacity)
        return false;
    try {
        const std::uint32_t old = capacity();
        m_data.resize(newCapacity);
        if (newCapacity < old)
            m_data.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_length = std::min(m_length, newCapacity);
    m_cursor = std::min(m_cursor, m_length);
    return true;
}

bool Buffer::ensureFree(std::uint32_t needed)
{
    if (freeBytes() >= needed)
        return true;
    // The sum is taken in 64 bits so length + needed cannot wrap around.
    const std::uint64_t required = std::uint64_t(m_length) + needed;
    if (required > UINT32_MAX)
        return false;
    // Grows by an extra m_growthStep, capped by the maximum and by 32 bits: length 100, needed 50
    // and step 1024 with no maximum give capacity 1174.
    std::uint64_t target = required + m_growthStep;
    if (m_maximumSize != 0) {
        if (required > m_maximumSize)
            return false;
        target = std::min<std::uint64_t>(target, m_maximumSize);
    }
    return grow(static_cast<std::uint32_t>(std::min<std::uint64_t>(target, UINT32_MAX)));
}

std::uint8_t* Buffer::insertGap(std::uint32_t position, std::uint32_t size)
{
    std::uint64_t gap = size;
    // A position past the end widens the gap to cover the hole: with length 10, position 14 and
    // size 4, an 8-byte zeroed gap opens at 10.
    if (position > m_length) {
        gap += position - m_length;
        position = m_length;
    }
    // An empty buffer gets a block even for an empty gap, so the result is never a null success.
    if (gap > UINT32_MAX || !ensureFree(std::max<std::uint32_t>(static_cast<std::uint32_t>(gap), m_data.empty() ? 1 : 0)))
        return nullptr;
    const auto g = static_cast<std::uint32_t>(gap);
    std::uint8_t* base = m_data.data();
    std::memmove(base + position + g, base + position, m_length - position);
    std::memset(base + position, 0, g);
    m_length += g;
    // A cursor exactly at position stays in front of the gap.
    if (m_cursor > position)
        m_cursor += g;
    return base + position;
}

std::uint8_t* Buffer::insert(std::uint32_t position, std::uint32_t size, const void* source)
{
    // insert writes after the zero padding, so in the example above the data lands at 14 and the
    // cursor at 18.
    const std::uint32_t padding = position > m_length ? position - m_length : 0;
    std::uint8_t* gap = insertGap(position, size);
    if (gap == nullptr)
        return nullptr;
    std::uint8_t* target = gap + padding;
    if (source != nullptr && size != 0)
        std::memmove(target, source, size);
    m_cursor = static_cast<std::uint32_t>(target - m_data.data()) + size;
    return target;
}

std::uint8_t* Buffer::erase(std::uint32_t position, std::uint32_t size)
{
    if (position >= m_length)
        return nullptr;
    // The size is clipped to the content, so with length 10, erase(8, 5) removes 2 bytes.
    size = std::min(size, m_length - position);
    std::uint8_t* base = m_data.data();
    std::memmove(base + position, base + position + size, m_length - position - size);
    m_length -= size;
    std::memset(base + m_length, 0, size);
    // A cursor inside the erased range moves to position, and one past it moves back by size.
    if (m_cursor > position)
        m_cursor = m_cursor - position >= size ? m_cursor - size : position;
    return base + position;
}

bool Buffer::replace(std::uint32_t position, std::uint32_t oldSize, const void* source, std::uint32_t newSize)
{
    // The old range must lie within the content. The size is then adjusted at the old range's end
    // and the new bytes are copied from position: replace(2, 3, src, 5) opens 2 bytes at 5, then
    // copies 5 bytes to 2.
    if (std::uint64_t(position) + oldSize > m_length)
        return false;
    if (newSize > oldSize) {
        if (insertGap(position + oldSize, newSize - oldSize) == nullptr)
            return false;
    } else if (newSize < oldSize) {
        erase(position + newSize, oldSize - newSize);
    }
    if (source != nullptr && newSize != 0)
        std::memmove(m_data.data() + position, source, newSize);
    m_cursor = position + newSize;
    return true;
}

bool Buffer::resize(std::uint32_t size)
{
    if (size > m_length) {
        // Growing appends zero bytes without moving the cursor; shrinking erases the tail.
        const std::uint32_t cursor = m_cursor;
        const bool ok = insertGap(m_length, size - m_length) != nullptr;
        m_cursor = cursor;
        return ok && m_length == size;
    }
    if (size < m_length)
        erase(size, m_length - size);
    return m_length == size;
}

std::uint32_t Buffer::count(std::uint32_t elementSize) const
{
    // Counts whole elements only: length 10 with elementSize 4 gives 2.
    return elementSize == 0 ? 0 : m_length / elementSize;
}

namespace {
template <typename T>
T readAt(const std::vector<std::uint8_t>& data, std::uint32_t length, std::uint32_t index)
{
    // index counts elements, not bytes. A read past the end returns 0, which looks the same as a
    // stored zero; memcpy needs no alignment and uses host byte order.
    const std::uint64_t at = std::uint64_t(index) * sizeof(T);
    if (at + sizeof(T) > length)
        return 0;
    T value;
    std::memcpy(&value, data.data() + at, sizeof(T));
    return value;
}

template <typename T>
bool writeAt(std::vector<std::uint8_t>& data, std::uint32_t length, std::uint32_t index, T value)
{
    const std::uint64_t at = std::uint64_t(index) * sizeof(T);
    // A write that would pass the end changes nothing and returns false.
    if (at + sizeof(T) > length)
        return false;
    std::memcpy(data.data() + at, &value, sizeof(T));
    return true;
}
}  // namespace

std::uint8_t Buffer::getU8(std::uint32_t index) const { return readAt<std::uint8_t>(m_data, m_length, index); }
std::uint16_t Buffer::getU16(std::uint32_t index) const { return readAt<std::uint16_t>(m_data, m_length, index); }
std::uint32_t Buffer::getU32(std::uint32_t index) const { return readAt<std::uint32_t>(m_data, m_length, index); }
bool Buffer::setU8(std::uint32_t index, std::uint8_t value) { return writeAt(m_data, m_length, index, value); }
bool Buffer::setU16(std::uint32_t index, std::uint16_t value) { return writeAt(m_data, m_length, index, value); }
bool Buffer::setU32(std::uint32_t index, std::uint32_t value) { return writeAt(m_data, m_length, index, value); }

bool Buffer::appendU16(std::uint16_t value) { return insert(m_length, sizeof value, &value) != nullptr; }
bool Buffer::appendU32(std::uint32_t value) { return insert(m_length, sizeof value, &value) != nullptr; }

bool Buffer::fillU32(std::uint32_t index, std::uint32_t value, std::uint32_t count)
{
    // The whole range is checked before writing, so a fill that does not fit writes nothing.
    if ((std::uint64_t(index) + count) * 4 > m_length)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        std::memcpy(m_data.data() + std::size_t(index + i) * 4, &value, 4);
    return true;
}

void Buffer::zeroAll()
{
    // Length and cursor stay as they are.
    std::fill(m_data.begin(), m_data.begin() + m_length, std::uint8_t{0});
}

bool Buffer::assign(const void* source, std::uint32_t size)
{
    // Copies to the start without growing. The length never shrinks: assigning 4 bytes to 10 bytes
    // of content keeps length 10 with bytes 4 to 9 unchanged.
    if (size > capacity())
        return false;
    if (source != nullptr && size != 0)
        std::memmove(m_data.data(), source, size);
    m_length = std::max(m_length, size);
    m_cursor = size;
    return true;
}

bool Buffer::copyOut(void* destination, std::uint32_t size, std::uint32_t position) const
{
    if (std::uint64_t(position) + size > m_length || (destination == nullptr && size != 0))
        return false;
    if (size != 0)
        std::memcpy(destination, m_data.data() + position, size);
    return true;
}

std::uint8_t* Buffer::pointerAt(std::uint32_t position)
{
    // The end position itself is allowed, giving a pointer just past the content; a buffer with no
    // storage gives null.
    if (position > m_length || m_data.empty())
        return nullptr;
    return m_data.data() + position;
}

const std::uint8_t* Buffer::pointerAt(std::uint32_t position) const
{
    if (position > m_length || m_data.empty())
        return nullptr;
    return m_data.data() + position;
}

void Buffer::clear()
{
    // Swapping with an empty vector frees the storage, which clear() on the vector would keep.
    std::vector<std::uint8_t>().swap(m_data);
    m_length = 0;
    m_cursor = 0;
}

}  // namespace qvx
