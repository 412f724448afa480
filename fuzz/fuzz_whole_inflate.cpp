// The fast whole-buffer inflater against zlib's uncompress. The first byte
// chooses the input: the bytes as they come, or a zlib stream made from the
// rest (at a level the second byte picks) and then damaged at a chosen byte,
// with a capacity a little below, at or above the true size. Whenever either
// inflater accepts, both must accept with the same bytes, and the combined
// inflater must give them too.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvix/kernel/whole_inflate.h"

using namespace orvix::kernel;

namespace {

bool packZlib(const uint8_t* data, size_t size, int level, std::vector<uint8_t>& out) {
  uLongf length = compressBound(static_cast<uLong>(size));
  out.resize(length);
  if (compress2(out.data(), &length, data, static_cast<uLong>(size), level) != Z_OK) return false;
  out.resize(length);
  return true;
}

struct Result {
  bool ok = false;
  std::vector<uint8_t> bytes;
};

template <class Inflate>
Result run(Inflate inflate, const std::vector<uint8_t>& in, size_t capacity) {
  Result result;
  result.bytes.assign(capacity, 0xA5);
  size_t length = 0;
  result.ok = inflate(in.data(), in.size(), capacity != 0 ? result.bytes.data() : nullptr, capacity,
                      length);
  if (result.ok) {
    if (length > capacity) std::abort();
    result.bytes.resize(length);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t mode = data[0] % 3;
  std::vector<uint8_t> in;
  size_t capacity;
  if (mode == 0) {
    in.assign(data + 4, data + size);
    capacity = (static_cast<size_t>(data[1]) << 8 | data[2]) * 4;
  } else {
    if (!packZlib(data + 4, size - 4, data[1] % 10, in)) return 0;
    if (mode == 2 && !in.empty()) in[data[2] % in.size()] ^= static_cast<uint8_t>(data[3] | 1);
    const size_t exact = size - 4;
    const size_t below = 2 - data[3] % 5 % 3;  // 2, 1, 0 below; then 1, 2 above
    capacity = data[3] % 5 < 3 ? (exact < below ? 0 : exact - below) : exact + data[3] % 5 - 2;
  }
  const Result fast = run(InflateWholeFast, in, capacity);
  const Result reference = run(InflateWholeWithZlib, in, capacity);
  const Result combined = run(InflateWhole, in, capacity);
  // With no room at all zlib inflates into a byte of its own and reports
  // success with nothing written when the stream holds one byte; the
  // combined inflater keeps that answer (checked below), the fast one alone
  // refuses it.
  const bool zlibSpareByte = capacity == 0 && reference.ok && !fast.ok;
  if ((fast.ok || reference.ok) && !zlibSpareByte) {
    if (!fast.ok || !reference.ok) std::abort();  // one inflater refused what the other took
    if (fast.bytes != reference.bytes) std::abort();
  }
  if (combined.ok != reference.ok || (combined.ok && combined.bytes != reference.bytes))
    std::abort();
  if (mode == 1 && capacity >= size - 4) {  // an undamaged stream with room: the payload back
    if (!reference.ok || reference.bytes.size() != size - 4 ||
        (size > 4 && std::memcmp(reference.bytes.data(), data + 4, size - 4) != 0))
      std::abort();
  }
  return 0;
}
