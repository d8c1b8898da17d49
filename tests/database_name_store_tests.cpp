/*
 * Checks the heap that hands out names and typed arrays. Each block is reached through its data
 * pointer, from which HeaderOf finds type, element size and count. Start and TearDown pair up
 * around the heaps, and a text borrowed from a heap is read while that heap stands.
 */
#include <gtest/gtest.h>

#include "database/name_store.h"
#include "platform/text_reader.h"

namespace kav::database {
namespace {

TEST(NameStore, NamesAreCopiesReadBackUpToTheirFirstZero) {
  NameStore store;
  store.Start();
  const NameText empty = store.Make("");
  EXPECT_FALSE(empty.IsNull());
  EXPECT_EQ(empty.View(), "");
  // The length 5 is passed explicitly, since a plain literal would already stop at the zero.
  EXPECT_EQ(store.Make(std::string_view("ab\0cd", 5)).View(), "ab");
  EXPECT_EQ(NameText().View(), "");  // null reads as empty
  const auto* header = NameStore::HeaderOf(store.Make("Hulk").CStr());
  EXPECT_EQ(header->typeCode, 1);
  EXPECT_EQ(header->elementSize, 1);
  EXPECT_EQ(header->one, 1);
  // Four letters and the closing zero.
  EXPECT_EQ(header->count, 5);
  platform::TextReader r("Line One\r\nTwo");
  EXPECT_EQ(store.ReadLine(r).View(), "Line One");
  store.TearDown();
}

TEST(NameStore, TypedArraysHaveTheirElementSizes) {
  const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2},  {3, 2},  {4, 4},  {5, 4}, {6, 4},
                                                  {7, 8}, {8, 10}, {10, 4}, {11, 0}, {0, 0}};
  // Allocation is exercised here without a Start call.
  NameStore store;
  for (const auto& [type, size] : sizes) {
    void* a = store.AllocateTypedArray(type, 3);
    if (size == 0) {
      EXPECT_EQ(a, nullptr) << type;
      continue;
    }
    ASSERT_NE(a, nullptr) << type;
    EXPECT_EQ(NameStore::HeaderOf(a)->elementSize, size);
    const auto* bytes = static_cast<const unsigned char*>(a);
    for (int i = 0; i < size * 4; ++i) EXPECT_EQ(bytes[i], 0);  // zero-filled, count + 1
  }
  // Type 9 takes its element size from the third argument.
  EXPECT_EQ(NameStore::HeaderOf(store.AllocateTypedArray(9, 2, 24))->elementSize, 24);
}

TEST(NameStore, StartingTwiceAndTearingDownOnceKeepsTheFirstHeap) {
  NameStore store;
  store.Start();
  const NameText first = store.Make("first heap");
  store.Start();
  store.Make("second heap");
  // Ends the second heap only, so text from the first must still read back.
  store.TearDown();
  EXPECT_TRUE(store.HasCurrentHeap());
  EXPECT_EQ(first.View(), "first heap");
  store.TearDown();
  EXPECT_FALSE(store.HasCurrentHeap());
}

}  // namespace
}  // namespace kav::database
