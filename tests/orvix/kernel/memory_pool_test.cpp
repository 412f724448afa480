// The kernel's record pool, growable array and 16-bit checksum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/kernel/array_ex.h"
#include "orvix/kernel/checksum16.h"
#include "orvix/kernel/memory_pool.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::ArrayEx;
using orvix::kernel::bxMPID;
using orvix::kernel::CMemoryPool;
using orvix::kernel::LockNull;

// The value member has no initialiser, so the zeroes read by the tests come from the pool. The
// destructor counts its calls, which makes visible that release runs it.
struct Counted {
  static int destroyed;
  uint32_t value;
  virtual ~Counted() { ++destroyed; }
};
int Counted::destroyed = 0;

TEST(MemoryPool, SizingGrowsWholeBlocks) {
  CMemoryPool<uint32_t, 1, 64, LockNull> pool;
  EXPECT_EQ(pool.sizing(0), 0u);
  // Room is made in blocks of 64 records: 65 needs a second block, so the answer is 128. Making
  // room hands out no record, and usedCount stays at 0.
  EXPECT_EQ(pool.sizing(65), 128u);
  EXPECT_EQ(pool.usedCount(), 0u);
}

TEST(MemoryPool, HandlesGoStaleAfterRelease) {
  // With a single slot in the block, the second allocate has to come back to index 0, which is the
  // reuse this test needs.
  CMemoryPool<Counted, 1, 1> pool;
  Counted* first = nullptr;
  bxMPID a = pool.allocate(&first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value, 0u);
  EXPECT_EQ(a.index, 0u);
  EXPECT_EQ(pool[a], first);
  first->value = 7;
  // The counter is static and shared by the whole program, so it is cleared to count this release
  // alone.
  Counted::destroyed = 0;
  pool.release(a);
  EXPECT_EQ(Counted::destroyed, 1);
  EXPECT_EQ(pool[a], nullptr);
  Counted* second = nullptr;
  bxMPID b = pool.allocate(&second);
  EXPECT_EQ(b.index, a.index);  // the slot is reused ...
  EXPECT_NE(b.key, a.key);      // ... under a new key
  // Slot 0 is occupied again, yet the old handle finds nothing, because a lookup compares the key
  // as well as the index.
  EXPECT_EQ(pool[a], nullptr);
  EXPECT_EQ(second->value, 0u);  // zeroed again
  EXPECT_EQ(pool.usedCount(), 1u);
}

TEST(MemoryPool, KeysSkipALowByteOfZero) {
  CMemoryPool<uint32_t, 1, 4, LockNull> pool;
  // 300 rounds are more than the 256 values of a low byte, so a key that counted up by one would
  // pass a low byte of zero at least once.
  for (int i = 0; i < 300; ++i) {
    bxMPID id = pool.allocate();
    ASSERT_NE(id.key & 0xFF, 0u) << i;
    pool.release(id);
  }
}

TEST(MemoryPool, BadHandlesAreRefusedWithTheirLines) {
  orvix::test::CaptureAppender log;
  CMemoryPool<uint32_t, 1, 2, LockNull> pool;
  bxMPID id = pool.allocate();
  EXPECT_EQ(pool[bxMPID(id.key, 5)], nullptr);
  // A wrong key on a valid index is refused without a log line. The three lines expected below
  // come from index 5, from index 9 and from the second release of id.
  EXPECT_EQ(pool[bxMPID(0, id.index)], nullptr);
  pool.release(bxMPID(id.key, 9));
  pool.release(id);
  pool.release(id);
  std::vector<std::string> lines = log.messages();
  ASSERT_EQ(lines.size(), 3u);
  std::string name = "unsigned int";
  EXPECT_EQ(lines[0], "[CMemoryPool<" + name +
                          ">::operate[]]mpid._Index(5) >=_nMaxCount(2).mpid._Key:" +
                          std::to_string(id.key) + "\r\n");
  EXPECT_EQ(lines[1], "[CMemoryPool<" + name + ">::release]mpid._Index >=_nMaxCount\r\n");
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "[CMemoryPool<%s>::release] MPID(Key,Index) [%x,%x] has already released, maybe "
                "even reused.\r\n",
                name.c_str(), id.key, id.index);
  EXPECT_EQ(lines[2], expected);
}

TEST(ArrayEx, GrowsByDoublingAndFills) {
  orvix::test::CaptureAppender log;
  // The constructor's argument is the fill value, which get returns for elements nobody has
  // written.
  ArrayEx<int> array(-1);
  array.at(841) = 5;
  EXPECT_EQ(array.capacity(), 1536u);
  // The count is the highest index touched plus one, 841 + 1, not the number of elements written.
  EXPECT_EQ(array.count(), 842u);
  EXPECT_EQ(array.get(0), -1);
  EXPECT_EQ(array.get(841), 5);
  EXPECT_TRUE(log.lines().empty());  // the first block is no growth
  array.at(1600) = 6;
  EXPECT_EQ(array.capacity(), 3072u);
  ASSERT_EQ(log.messages().size(), 1u);
  char expected[96];
  std::snprintf(expected, sizeof expected,
                "[ArrayEx::grow]<%p>start grow ArrayEx 1536 to 3072.\r\n",
                static_cast<void*>(&array));
  EXPECT_EQ(log.messages()[0], expected);
  EXPECT_EQ(array.get(1599), -1);
  // Index 5000 lies beyond the capacity of 3072, and reading it still gives the fill value.
  EXPECT_EQ(array.get(5000), -1);
}

TEST(ArrayEx, HugeIndexIsFatal) {
  orvix::test::CaptureAppender log;
  ArrayEx<int> array;
  EXPECT_THROW(array.at(0x7FFFFFFF), int);
  EXPECT_TRUE(log.contains("[ArrayEx::grow]<"));
}

TEST(CheckSum16, FoldsAndComplements) {
  struct Case {
    std::vector<uint8_t> data;
    uint32_t raw;
    uint16_t sum;
  };
  // Bytes pair up low byte first, so 01 02 is 0x0201. In the last row 0xFFFF + 0xFFFF + 0x0003
  // gives the raw sum 0x20001; folding adds the high half to the low, 0x0001 + 0x0002 = 0x0003,
  // and the result is its complement.
  const Case cases[] = {
      {{}, 0, 0xFFFF},
      {{0x01}, 0x01, 0xFFFE},
      {{0x01, 0x02}, 0x0201, 0xFDFE},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x03}, 0x20001, static_cast<uint16_t>(~0x0003)},
  };
  for (const Case& c : cases) {
    // The starting 123 shows that raw is written even for empty data, where it must become 0.
    uint32_t raw = 123;
    EXPECT_EQ(CheckSum16(c.data.data(), c.data.size(), &raw), c.sum);
    EXPECT_EQ(raw, c.raw);
  }
  EXPECT_EQ(CheckSum16("\x01\x02", 2, nullptr), 0xFDFE);
}

}  // namespace
