/*
 * Lays the block over plain byte buffers and checks what initialisation writes and which offsets
 * the slot numbers lead to.
 */
#include "SharedBlock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace trv;

TEST(SharedBlock, NewBlockIsZeroButTheSizeStamp) {
  // The 0xcc filling makes a byte that InitNewBlock leaves unwritten show up as non-zero.
  std::vector<unsigned char> mem(kBlockSize, 0xcc);
  auto* b = reinterpret_cast<SharedBlock*>(mem.data());
  InitNewBlock(b);
  EXPECT_EQ(mem[0] | mem[1] << 8 | mem[2] << 16 | mem[3] << 24, 192388);
  for (size_t i = 4; i < mem.size(); ++i) ASSERT_EQ(mem[i], 0) << "offset " << i;
}

TEST(SharedBlock, SlotNumbersOutsideTheTableGiveNoSlot) {
  std::vector<unsigned char> mem(kBlockSize);
  auto* b = reinterpret_cast<SharedBlock*>(mem.data());
  EXPECT_EQ(SlotAt(b, 0), nullptr);
  EXPECT_EQ(SlotAt(b, -1), nullptr);
  EXPECT_EQ(SlotAt(b, 129), nullptr);
  // Slots count from 1; 128 slots of 136 bytes lead from 141696 to 159104.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(SlotAt(b, 1)) - mem.data(), 141696);
  // Slot 128 ends right before the first button image area.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(SlotAt(b, 128) + 1) - mem.data(), 159104);
}
