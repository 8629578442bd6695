// The block as a 32-bit process and a 64-bit process see it: a 32-bit hook
// library (the companion's) and the 64-bit control program share it. The
// 32-bit side is modelled as the bytes a 32-bit process writes at the
// format's offsets (its handles are 32 bits wide); the 64-bit side is this
// build's SharedBlock, with handles widened and stored as the hook library
// and the control program do.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SharedBlock.h"

using namespace trv;

namespace {

// One field as the 32-bit view addresses it, and the same field in the
// 64-bit view.
struct Field {
  const char* name;
  size_t offset32;
  size_t size;
  bool handle;
  void* (*in64)(SharedBlock&);
};

#define FIELD(name, offset, size, handle, expr) \
  Field { name, offset, size, handle, [](SharedBlock& b) -> void* { return &(expr); } }

const Field kFields[] = {
    FIELD("dwBlockSize", 0, 4, false, b.dwBlockSize),
    FIELD("busyCount", 4, 4, false, b.busyCount),
    FIELD("hwndControl", 16, 4, true, b.hwndControl),
    FIELD("DisplayButtons", 28, 4, false, b.DisplayButtons),
    FIELD("RecentFromWin", 40, 1, false, b.RecentFromWin),
    FIELD("DetailesView", 44, 4, false, b.DetailesView),
    FIELD("hwndLastDialog", 52, 4, true, b.hwndLastDialog),
    FIELD("wRecMod", 62, 2, false, b.wRecMod),
    FIELD("szTransfer", 224, kTransferSize, false, b.szTransfer),
    FIELD("nRecent", 2272, 2, false, b.nRecent),
    FIELD("recentDirs[0]", 2300, kDirLen, false, b.recentDirs[0]),
    FIELD("recentDirs[31]", 2300 + 31 * kDirLen, kDirLen, false, b.recentDirs[31]),
    FIELD("favPoolOffset", 10620, 4, false, b.favPoolOffset),
    FIELD("favMenu end", 10624 + kFavMenuSize - 8, 8, false, b.favMenu[kFavMenuSize - 8]),
    FIELD("slot 1 hwnd", 141560 + 136 + 132, 4, true, b.slots[0].hwnd),
    FIELD("slot 1 rcWindow", 141560 + 136 + 68, 16, false, b.slots[0].rcWindow),
    FIELD("slot 128 hwndEdit", 141560 + 136 * 128 + 124, 4, true, b.slots[127].hwndEdit),
    FIELD("slot 128 hwndEdit2", 141560 + 136 * 128 + 128, 4, true, b.slots[127].hwndEdit2),
    FIELD("slot 128 dwProcessId", 141560 + 136 * 128 + 108, 4, false, b.slots[127].dwProcessId),
    FIELD("button image 5 end", 159104 + 6 * kImageAreaSize - 4, 4, false, b.buttonImages[5][kImageAreaSize - 4]),
    FIELD("nExceptions", 175488, 4, false, b.nExceptions),
    FIELD("exceptions[63]", 192124, kExceptionLen, false, b.exceptions[63]),
};

#undef FIELD

// Window handles of a 32-bit process as 32-bit values, with the 64-bit
// handle that names the same window in a 64-bit process (sign-extended).
struct HandlePair {
  uint32_t in32;
  uint64_t in64;
};
const HandlePair kHandles[] = {
    {0x0001002A, 0x000000000001002AULL},
    {0x7FFFFFFE, 0x000000007FFFFFFEULL},
    {0x80000010, 0xFFFFFFFF80000010ULL},
    {0xFFFF8A12, 0xFFFFFFFFFFFF8A12ULL},
};

std::vector<unsigned char> Pattern(size_t size, unsigned seed) {
  std::vector<unsigned char> v(size);
  for (size_t i = 0; i < size; ++i) v[i] = static_cast<unsigned char>(seed * 31 + i * 7 + 1);
  return v;
}

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t Get32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

TEST(SharedBlockBitness, WrittenBy32BitReadBy64Bit) {
  std::vector<unsigned char> mem(kBlockSize, 0);
  unsigned seed = 0;
  for (const Field& f : kFields) {
    if (f.handle) {
      Put32(&mem[f.offset32], kHandles[seed++ % 4].in32);
    } else {
      std::vector<unsigned char> v = Pattern(f.size, seed++);
      std::memcpy(&mem[f.offset32], v.data(), f.size);
    }
  }
  auto* b = reinterpret_cast<SharedBlock*>(mem.data());
  seed = 0;
  for (const Field& f : kFields) {
    unsigned char* at = static_cast<unsigned char*>(f.in64(*b));
    ASSERT_EQ(static_cast<size_t>(at - mem.data()), f.offset32) << f.name;
    if (f.handle) {
      uint32_t stored;
      std::memcpy(&stored, at, 4);
      EXPECT_EQ(static_cast<uint64_t>(WidenHandle(stored)), kHandles[seed++ % 4].in64) << f.name;
    } else {
      EXPECT_EQ(std::memcmp(at, Pattern(f.size, seed++).data(), f.size), 0) << f.name;
    }
  }
}

TEST(SharedBlockBitness, WrittenBy64BitReadBy32Bit) {
  std::vector<unsigned char> mem(kBlockSize, 0);
  auto* b = reinterpret_cast<SharedBlock*>(mem.data());
  unsigned seed = 0;
  for (const Field& f : kFields) {
    unsigned char* at = static_cast<unsigned char*>(f.in64(*b));
    if (f.handle) {
      uint32_t stored = StoreHandle(static_cast<uintptr_t>(kHandles[seed++ % 4].in64));
      std::memcpy(at, &stored, 4);
    } else {
      std::memcpy(at, Pattern(f.size, seed++).data(), f.size);
    }
  }
  seed = 0;
  for (const Field& f : kFields) {
    if (f.handle) {
      EXPECT_EQ(Get32(&mem[f.offset32]), kHandles[seed++ % 4].in32) << f.name;
    } else {
      EXPECT_EQ(std::memcmp(&mem[f.offset32], Pattern(f.size, seed++).data(), f.size), 0) << f.name;
    }
  }
}

// A stored handle goes out and comes back unchanged in both directions.
TEST(SharedBlockBitness, HandlesSurviveTheRoundTrip) {
  for (const HandlePair& h : kHandles) {
    EXPECT_EQ(StoreHandle(WidenHandle(h.in32)), h.in32);
    EXPECT_EQ(static_cast<uint64_t>(WidenHandle(StoreHandle(static_cast<uintptr_t>(h.in64)))), h.in64);
  }
}

// The private WM_NULL values as a 64-bit window receives them from a sender
// of either bitness: a 32-bit sender's lParam arrives sign-extended.
TEST(SharedBlockBitness, PrivateValuesCountOnTheirLow32Bits) {
  struct Case {
    uint64_t wParam, lParam;
    uint32_t magic;
    bool taken;
  };
  const Case cases[] = {
      {NAV_MAGIC, NAV_MAGIC, NAV_MAGIC, true},                                  // same bitness
      {NAV_MAGIC, 0xFFFFFFFF00000000ULL | NAV_MAGIC, NAV_MAGIC, true},          // from 32-bit
      {UNROLL_MAGIC, 0xFFFFFFFF00000000ULL | UNROLL_MAGIC, UNROLL_MAGIC, true}, // from 32-bit
      {NAV_MAGIC, UNROLL_MAGIC, NAV_MAGIC, false},
      {NAV_MAGIC, 0, NAV_MAGIC, false},
      {0, 0, NAV_MAGIC, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPrivateMessage(c.wParam, c.lParam, c.magic), c.taken) << std::hex << c.wParam << " " << c.lParam;
}
