/*
 * Checks Buffer, a growable byte store with a cursor, a growth step and an optional maximum size.
 * Its insert, insertGap, erase and replace move the cursor along with the bytes they change, and
 * typed elements are read and written by index on top of the bytes. The contents helper returns an
 * empty string for length 0, so a possibly null data() never reaches std::string.
 */
#include "foundation/Buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qvx {
namespace {

std::string contents(const Buffer& b)
{
    return b.length() == 0 ? std::string() : std::string(reinterpret_cast<const char*>(b.data()), b.length());
}

TEST(Buffer, InsertPastTheEndPadsWithZeros)
{
    Buffer b;
    ASSERT_NE(b.insert(0, 2, "ab"), nullptr);
    // The length is 2, so inserting at 5 first pads 3 zero bytes; the result is 7 bytes, with the
    // cursor just after the inserted "cd".
    ASSERT_NE(b.insert(5, 2, "cd"), nullptr);
    EXPECT_EQ(contents(b), std::string("ab\0\0\0cd", 7));
    EXPECT_EQ(b.cursor(), 7u);
}

TEST(Buffer, GrowthLeavesOneStepSpareAndKeepsFreeInStep)
{
    Buffer b;
    b.setGrowthStep(16);
    // With a step of 16, 10 bytes into an empty buffer allocate 10 + 16 = 26, leaving one whole
    // step free.
    ASSERT_NE(b.insertGap(0, 10), nullptr);
    EXPECT_EQ(b.capacity(), 26u);
    EXPECT_EQ(b.freeBytes(), 16u);
    // 10 + 16 = 26 fills the capacity exactly, so nothing grows and no free byte is left.
    ASSERT_NE(b.insertGap(10, 16), nullptr);  // fits exactly: no growth
    EXPECT_EQ(b.capacity(), 26u);
    EXPECT_EQ(b.freeBytes(), 0u);
}

TEST(Buffer, EmptyInsertIntoAnEmptyBufferSucceeds)
{
    Buffer b;
    // Even an empty insert with null data gives a non-null pointer, and pointerAt(0) is valid on a
    // buffer of length 0.
    EXPECT_NE(b.insert(0, 0, nullptr), nullptr);
    EXPECT_EQ(b.length(), 0u);
    EXPECT_NE(b.pointerAt(0), nullptr);
}

TEST(Buffer, EraseIsClampedAtTheEnd)
{
    Buffer b;
    b.insert(0, 6, "abcdef");
    // Only the 2 bytes that exist past 4 are removed.
    EXPECT_NE(b.erase(4, 100), nullptr);
    EXPECT_EQ(contents(b), "abcd");
    EXPECT_EQ(b.erase(4, 1), nullptr);  // at the length: nothing
    EXPECT_EQ(b.erase(9, 1), nullptr);
    EXPECT_EQ(contents(b), "abcd");
}

TEST(Buffer, CursorFollowsInsertionsAndErasuresInFront)
{
    Buffer b;
    b.insert(0, 4, "abcd");
    ASSERT_EQ(b.cursor(), 4u);
    b.insertGap(1, 3);
    // 3 bytes inserted before cursor 4 move it to 7; 2 bytes erased in front of it move it to 5.
    EXPECT_EQ(b.cursor(), 7u);
    b.erase(0, 2);
    EXPECT_EQ(b.cursor(), 5u);
    b.erase(4, 10);  // cursor inside the erased range goes to its start
    EXPECT_EQ(b.cursor(), 4u);
}

TEST(Buffer, ReplaceGrowsShrinksAndRefusesRangesPastTheEnd)
{
    Buffer b;
    b.insert(0, 5, "hello");
    // The 3 bytes "ell" become 5 bytes; then 6 bytes become 1, leaving "Ho"; the range 1 to 3 on a
    // length of 2 is refused.
    EXPECT_TRUE(b.replace(1, 3, "EYYYY", 5));
    EXPECT_EQ(contents(b), "hEYYYYo");
    EXPECT_TRUE(b.replace(0, 6, "H", 1));
    EXPECT_EQ(contents(b), "Ho");
    EXPECT_FALSE(b.replace(1, 2, "x", 1));
    EXPECT_EQ(contents(b), "Ho");
}

TEST(Buffer, MaximumSizeRefusesGrowthAndLeavesTheBufferUnchanged)
{
    // A maximum of 8 turns down 6 + 3 = 9 without touching the contents, while 6 + 2 = 8 still
    // fits.
    Buffer b(8);
    b.insert(0, 6, "abcdef");
    EXPECT_LE(b.capacity(), 8u);
    EXPECT_EQ(b.insert(6, 3, "xyz"), nullptr);
    EXPECT_EQ(contents(b), "abcdef");
    EXPECT_FALSE(b.grow(9));
    EXPECT_NE(b.insert(6, 2, "xy"), nullptr);
    EXPECT_EQ(contents(b), "abcdefxy");
}

TEST(Buffer, ElementsAndResize)
{
    Buffer b;
    EXPECT_TRUE(b.appendU32(7));
    EXPECT_TRUE(b.appendU32(9));
    EXPECT_TRUE(b.appendU16(0xBEEF));
    // count(n) is length / n: 10 bytes give 2 four-byte and 5 two-byte elements, so getU16(4)
    // reads bytes 8 and 9, and index 3 is past the 4-byte elements.
    EXPECT_EQ(b.count(4), 2u);
    EXPECT_EQ(b.count(2), 5u);
    EXPECT_EQ(b.getU32(1), 9u);
    EXPECT_EQ(b.getU16(4), 0xBEEF);
    EXPECT_EQ(b.getU32(5), 0u);  // past the end reads as 0
    EXPECT_FALSE(b.setU32(3, 1));
    EXPECT_TRUE(b.resize(16));
    // With 16 bytes there are 4 elements; filling 3 from index 1 reaches index 3, but 3 from index
    // 2 would need index 4.
    EXPECT_TRUE(b.fillU32(1, 5, 3));
    EXPECT_FALSE(b.fillU32(2, 5, 3));
    EXPECT_EQ(b.getU32(0), 7u);
    EXPECT_EQ(b.getU32(3), 5u);
    const std::uint32_t capacity = b.capacity();
    EXPECT_TRUE(b.resize(4));
    EXPECT_EQ(b.capacity(), capacity);  // shrinking keeps the memory
    b.clear();
    // clear frees the memory, yet the buffer takes appends afterwards.
    EXPECT_EQ(b.capacity(), 0u);
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_TRUE(b.appendU16(1));  // still usable
}

TEST(Buffer, ErasedTailIsZeroAgain)
{
    Buffer b;
    b.insert(0, 4, "abcd");
    // Shrinking and then growing zeroes the regained bytes, so the old "cd" does not come back.
    b.resize(2);
    b.resize(4);
    EXPECT_EQ(contents(b), std::string("ab\0\0", 4));
}

}  // namespace
}  // namespace qvx
