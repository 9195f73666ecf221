/*
 * Checks ItemList, an indexed list of slots that may be empty, each holding either the address of
 * a caller's item or an owned copy, with a byte size per slot. first, next and get share one
 * iteration cursor. sort is stable, insertSorted and insertSortedString count duplicates, and find
 * looks items up with a comparison function that returns negative, zero or positive. compareKey
 * returns the key difference.
 */
#include "foundation/ItemList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

int compareText(const std::u16string& a, const std::u16string& b)
{
    return a.compare(b);
}

struct Entry {
    int key;
    char tag;
};

int compareKey(const Entry& a, const Entry& b)
{
    return a.key - b.key;
}

TEST(ItemList, InsertAtAppendsFillsGapsAndShiftsOccupiedSlots)
{
    ItemList<int> list;
    int a = 1, b = 2, c = 3, d = 4;
    EXPECT_EQ(list.insertAt(&a), 0);
    // Index 3 leaves slots 1 and 2 empty, yet count includes them.
    EXPECT_EQ(list.insertAt(&c, sizeof c, 3), 3);  // slots 1 and 2 stay empty
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.get(1), nullptr);
    // Inserting at 0 shifts every slot up by one, so c moves to 4, and appending d then lands at
    // 5.
    EXPECT_EQ(list.insertAt(&b, sizeof b, 0), 0);  // moves a and everything after it up
    EXPECT_EQ(list.insertAt(&d), 5);
    std::vector<int> seen;
    std::vector<int> indexes;
    int index = -1;
    // first and next skip empty slots and report each slot index through the pointer, which gives
    // 0, 1, 4, 5.
    for (int* item = list.first(&index); item != nullptr; item = list.next(&index)) {
        seen.push_back(*item);
        indexes.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 4, 5}));
    // An empty slot has size 0, and a slot filled by address is not owned.
    EXPECT_EQ(list.sizeOf(2), 0u);
    EXPECT_EQ(list.sizeOf(4), sizeof(int));
    EXPECT_FALSE(list.isOwned(0));
}

TEST(ItemList, GetOutsideTheListIsNullAndMovesIterationCursor)
{
    ItemList<int> list;
    for (int i = 0; i < 4; ++i)
        list.addCopy(i * 10);
    EXPECT_EQ(list.get(-1), nullptr);
    EXPECT_EQ(list.get(4), nullptr);
    ASSERT_NE(list.get(1), nullptr);
    // get moves the cursor to slot 1, so next continues at slot 2, which holds 20.
    EXPECT_EQ(*list.next(), 20);  // continues after the slot visited by get
    int out = 0;
    EXPECT_TRUE(list.copyOut(3, out));
    EXPECT_EQ(out, 30);
    EXPECT_FALSE(list.copyOut(9, out));
}

TEST(ItemList, SortIsStableAndStopsAPassAtAnEmptySlot)
{
    ItemList<Entry> list;
    const Entry entries[] = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
    for (const Entry& e : entries)
        list.addCopy(e);
    // Equal keys keep their insertion order: keys 1 (b, e), 2 (d), 3 (a, c) give "bedac".
    list.sort(compareKey);
    std::string tags;
    for (Entry* e = list.first(); e != nullptr; e = list.next())
        tags += e->tag;
    EXPECT_EQ(tags, "bedac");

    ItemList<Entry> gapped;
    gapped.addCopy(Entry{2, 'x'});
    gapped.addCopy(Entry{1, 'y'});
    // A sort pass stops at empty slot 2, so only slots 0 and 1 swap, and z keeps slot 3 despite
    // its lowest key.
    gapped.addCopy(Entry{0, 'z'}, 3);  // slot 2 empty: nothing moves across it
    gapped.sort(compareKey);
    EXPECT_EQ(gapped.get(0)->tag, 'y');
    EXPECT_EQ(gapped.get(1)->tag, 'x');
    EXPECT_EQ(gapped.get(2), nullptr);
    EXPECT_EQ(gapped.get(3)->tag, 'z');
}

TEST(ItemList, InsertSortedStringCountsDuplicates)
{
    ItemList<std::u16string> words;
    EXPECT_EQ(words.insertSortedString(u"b", compareText, false), 0);
    // The return value is the index used: "a" goes before "b" at 0. Without allowing duplicates, a
    // second "b" is refused with -1 and counted on the stored "b".
    EXPECT_EQ(words.insertSortedString(u"a", compareText, false), 0);
    EXPECT_EQ(words.insertSortedString(u"b", compareText, false), -1);
    EXPECT_EQ(words.insertSortedString(u"c", compareText, false), 2);
    ASSERT_EQ(words.count(), 3);
    const char16_t* expected[] = {u"a", u"b", u"c"};
    const std::uint32_t duplicates[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(*words.get(i), expected[i]);
        EXPECT_EQ(words.duplicateCountOf(i), duplicates[i]);
        EXPECT_TRUE(words.isOwned(i));
    }
    // Sizes are in bytes: one char16_t plus its terminator make 4.
    EXPECT_EQ(words.sizeOf(1), 4u);  // one unit and the terminator
    EXPECT_EQ(words.find(std::u16string(u"c"), compareText), 2);
    EXPECT_EQ(words.find(std::u16string(u"bb"), compareText), -1);
}

TEST(ItemList, InsertSortedWithDuplicatesGoesBeforeTheEqualItem)
{
    ItemList<Entry> list;
    Entry first{5, 'a'}, second{5, 'b'}, low{1, 'c'};
    list.insertSorted(&first, sizeof first, compareKey, true);
    // With duplicates allowed, an equal key goes before the stored equal item; low then takes
    // index 0 and pushes b to 1 and a to 2.
    EXPECT_EQ(list.insertSorted(&second, sizeof second, compareKey, true), 0);
    EXPECT_EQ(list.insertSorted(&low, sizeof low, compareKey, true), 0);
    EXPECT_EQ(list.get(1)->tag, 'b');
    EXPECT_EQ(list.get(2)->tag, 'a');
    Entry third{5, 'd'};
    // The refused duplicate is counted on slot 1, the first of the equal items, and count stays 3.
    EXPECT_EQ(list.insertSorted(&third, sizeof third, compareKey, false), -1);
    EXPECT_EQ(list.duplicateCountOf(1), 1u);
    EXPECT_EQ(list.count(), 3);
}

TEST(ItemList, ClearFreesAndStaysUsable)
{
    ItemList<std::u16string> list;
    list.addString(u"x");
    list.addString(u"y");
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.first(), nullptr);
    // After clear, indexes start again at 0.
    EXPECT_EQ(list.addString(u"z"), 0);
    EXPECT_EQ(*list.get(0), u"z");
}

}  // namespace
}  // namespace qvx
