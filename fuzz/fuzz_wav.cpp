// Arbitrary bytes as a WAV file through LoadWAV, read from a block of
// exactly the input's size so that any read past it is caught. Oracle: the
// reader answers true; a format code is 0 to 3; a sample block lies, byte
// for byte, inside the input behind room for the RIFF head and a PCM
// format chunk, and ends in 31 zero bytes; and a file written again from
// what was found reads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "orvix/basic/wav_reader.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"
#include "support/wav_writer.h"

namespace {

using orvix::basic::FreeWAVData;
using orvix::basic::LoadWAV;

void fail(const char* what) {
  std::fprintf(stderr, "WAV reader broken: %s\n", what);
  std::abort();
}

struct Found {
  int32_t format = -1;
  uint32_t size = 0;
  uint32_t frequency = 0;
  std::vector<uint8_t> samples;
  bool hasBlock = false;
};

Found read(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[size == 0 ? 1 : size]);
  if (size != 0) std::memcpy(exact.get(), data, size);
  orvix::kernel::MemoryStreamBuffer stream(exact.get(), static_cast<uint32_t>(size));
  Found found;
  uint8_t* block = nullptr;
  if (!LoadWAV(&stream, &found.format, &block, &found.size, &found.frequency))
    fail("refused a stream");
  if (stream.position() > size) fail("stream past its end");
  found.hasBlock = block != nullptr;
  if (block != nullptr) {
    found.samples.assign(block, block + found.size);
    for (uint32_t i = 0; i < 31; ++i)
      if (block[found.size + i] != 0) fail("tail not zero");
  }
  FreeWAVData(block);
  return found;
}

// Channels and bits that give the format code again.
void layoutOf(int32_t format, uint16_t& channels, uint16_t& bits) {
  channels = format >= 2 ? 2 : 1;
  bits = format % 2 == 0 ? 8 : 16;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const Found found = read(data, size);
  if (found.format < 0 || found.format > 3) fail("format code out of range");
  if (!found.hasBlock) {
    if (found.size != 0) fail("size without samples");
    return 0;
  }
  if (static_cast<size_t>(found.size) + 44 > size) fail("more samples than the input holds");
  if (std::search(data, data + size, found.samples.begin(), found.samples.end()) == data + size)
    fail("samples not taken from the input");
  uint16_t channels = 0, bits = 0;
  layoutOf(found.format, channels, bits);
  const auto again =
      orvix::test::WavWriter().pcm(channels, found.frequency, bits).data(found.samples).bytes();
  const Found reread = read(again.data(), again.size());
  if (reread.format != found.format || reread.frequency != found.frequency ||
      reread.samples != found.samples)
    fail("written again, reads back otherwise");
  return 0;
}
