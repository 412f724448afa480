// Arbitrary text as a path file through Path::read. Oracle: the keys read
// are sorted by time, and evaluating the path in every interpolation and
// time mode, at the keys, between them, beyond them and at the ends of the
// 32-bit range, gives finite values.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "orvix/engine/path.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "quiet_log.h"

namespace {

using orvix::engine::Path;

// The times to try: fixed extremes, and every key's time with its
// neighbours.
std::vector<int32_t> sampleTimes(const Path& path) {
  std::vector<int32_t> times = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  for (const auto& key : path.keys()) {
    times.push_back(key.time);
    if (key.time > INT32_MIN) times.push_back(key.time - 1);
    if (key.time < INT32_MAX) times.push_back(key.time + 1);
    times.push_back(static_cast<int32_t>(key.time / 2));
  }
  return times;
}

void checkPath(Path& path) {
  const auto& keys = path.keys();
  for (size_t i = 1; i < keys.size(); ++i)
    if (keys[i - 1].time > keys[i].time) std::abort();
  const std::vector<int32_t> times = sampleTimes(path);
  for (int32_t interp = 0; interp <= 3; ++interp) {
    for (int32_t mode = 0; mode <= 2; ++mode) {
      path.setInterp(interp);
      path.setTimeMode(mode);
      for (int32_t t : times) {
        const auto value = path.evaluate(t);
        if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
          std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size > 1 << 20) return 0;
  orvix::kernel::FileStream stream(nullptr);
  auto bytes = std::make_unique<uint8_t[]>(size + 2);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  stream.setLoadedBytes(std::move(bytes), static_cast<uint32_t>(size));
  stream.setState(orvix::kernel::STREAM_LOADED);
  Path path;
  path.read(&stream);
  checkPath(path);
  return 0;
}
