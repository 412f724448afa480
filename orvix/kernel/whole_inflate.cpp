/*
 * Inflates a complete zlib stream held in memory into a buffer of fixed capacity, first with
 * libdeflate and, when that fails, with zlib. The fallback starts again from the first input byte
 * and overwrites whatever the first attempt left in out. length is written only on success.
 */
#include "orvix/kernel/whole_inflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <memory>

namespace orvix::kernel {
namespace {

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One per thread, made on first use; null when it could not be made.
libdeflate_decompressor* threadDecompressor() {
  // The initialiser runs once per thread, so a failed allocation stays null and that thread keeps
  // using zlib.
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  return decompressor.get();
}

}  // namespace

bool InflateWholeWithZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity,
                          size_t& length) {
  uint8_t none = 0;  // zlib wants a destination even for an empty result
  uLongf outLength = capacity;
  if (uncompress(capacity != 0 ? out : &none, &outLength, in, static_cast<uLong>(inSize)) != Z_OK)
    return false;
  length = static_cast<size_t>(outLength);
  return true;
}

bool InflateWholeFast(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity,
                      size_t& length) {
  libdeflate_decompressor* decompressor = threadDecompressor();
  if (decompressor == nullptr) return false;
  uint8_t none = 0;
  size_t used = 0;
  // With a null pointer here libdeflate would demand output of exactly capacity bytes; passing
  // produced lets shorter results succeed.
  size_t produced = 0;
  const libdeflate_result result = libdeflate_zlib_decompress_ex(
      decompressor, in, inSize, capacity != 0 ? out : &none, capacity, &used, &produced);
  if (result != LIBDEFLATE_SUCCESS) return false;
  length = produced;
  return true;
}

bool InflateWhole(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity, size_t& length) {
  return InflateWholeFast(in, inSize, out, capacity, length) ||
         InflateWholeWithZlib(in, inSize, out, capacity, length);
}

}  // namespace orvix::kernel
