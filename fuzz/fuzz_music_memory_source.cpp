// Sequences of read, seek and tell calls on the music strategy's memory
// source, as libvorbisfile makes them. Oracle: the position stays within 0
// and the size; a read copies exactly the bytes at the position, no more
// than asked and than are left; seeks answer 0 for the three origins and
// -1 otherwise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvix/engine/audio/bg_music_strategy.h"
#include "quiet_log.h"

namespace {

using orvix::engine::BGMusicStrategyOGG;

void fail(const char* what) {
  std::fprintf(stderr, "memory source broken: %s\n", what);
  std::abort();
}

struct Input {
  const uint8_t* at;
  size_t left;
  uint64_t take(size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes && left != 0; ++i, ++at, --left) value = value << 8 | *at;
    return value;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  Input input{data, size};
  const size_t fileSize = static_cast<size_t>(input.take(2));
  auto* file = new uint8_t[fileSize == 0 ? 1 : fileSize];
  for (size_t i = 0; i < fileSize; ++i) file[i] = static_cast<uint8_t>(i * 31u);
  BGMusicStrategyOGG::MemorySource memory{file, fileSize, 0};
  std::vector<uint8_t> out;
  while (input.left != 0) {
    const uint64_t op = input.take(1);
    if (op % 3 == 0) {
      const size_t itemSize = static_cast<size_t>(input.take(1));
      const size_t itemCount = static_cast<size_t>(input.take(2));
      const size_t before = memory.position;
      // Room for what is left only: a read past it is caught.
      out.assign(fileSize - before + 1, 0);
      const size_t got = BGMusicStrategyOGG::memoryRead(out.data(), itemSize, itemCount, &memory);
      if (got > itemSize * itemCount || got > fileSize - before) fail("read too much");
      if (before + got != memory.position) fail("read moved wrongly");
      if (got != 0 && std::memcmp(out.data(), file + before, got) != 0) fail("wrong bytes");
    } else if (op % 3 == 1) {
      const auto offset = static_cast<int64_t>(input.take(8));
      const int origin = static_cast<int>(input.take(1) % 5);
      const int answer = BGMusicStrategyOGG::memorySeek(&memory, offset, origin);
      if (answer != (origin <= 2 ? 0 : -1)) fail("seek answer");
      if (origin == 2 && memory.position != fileSize) fail("seek from the end");
    } else if (BGMusicStrategyOGG::memoryTell(&memory) != static_cast<long>(memory.position)) {
      fail("tell");
    }
    if (memory.position > fileSize) fail("position beyond the size");
  }
  if (BGMusicStrategyOGG::memoryClose(&memory) != 0 || memory.data != nullptr) fail("close");
  return 0;
}
