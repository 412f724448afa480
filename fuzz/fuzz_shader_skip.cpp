// Skipping a binary shader record on arbitrary bytes: a refusal leaves the
// buffer where it was; a success never passes the end, and skipping again
// from the start lands on the same place (the record's length is a
// property of its bytes alone).
#include <cstdio>
#include <cstdlib>

#include "orvix/glrender/shader.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using orvix::kernel::MemoryStreamBuffer;
  MemoryStreamBuffer first(data, static_cast<uint32_t>(size));
  const bool skipped = orvix::glrender::IShader::SkipBinary(&first);
  if (!skipped) {
    if (first.position() != 0) abort();
    return 0;
  }
  if (first.position() > size) abort();
  MemoryStreamBuffer second(data, static_cast<uint32_t>(size));
  if (!orvix::glrender::IShader::SkipBinary(&second) || second.position() != first.position())
    abort();
  return 0;
}
