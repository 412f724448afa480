/*
 * Decodes headerless LZMA1 data with liblzma's raw decoder, from separate property bytes and body
 * into a buffer of the caller's.
 */
#include "orvix/kernel/vfs/raw_lzma.h"

#include <lzma.h>

#include <cstdlib>

namespace orvix::kernel {

// True at an end marker or once capacity bytes are out; length then holds the bytes produced. It
// stays unset when the properties or the decoder setup fail.
bool DecodeRawLzma(const uint8_t* properties, const uint8_t* body, uint32_t bodySize, uint8_t* out,
                   uint32_t capacity, uint32_t& length) {
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, properties, kLzmaPropertiesSize) != LZMA_OK)
    return false;
  auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
  // Matches can't reach back past the start of the output, so a larger dictionary would only cost
  // memory.
  const uint32_t needed = capacity < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : capacity;
  if (options->dict_size > needed) options->dict_size = needed;

  lzma_stream stream = LZMA_STREAM_INIT;
  lzma_ret ret = lzma_raw_decoder(&stream, filters);
  // The options were allocated by lzma_properties_decode and belong to this function, so they are
  // freed before either return.
  std::free(filters[0].options);
  if (ret != LZMA_OK) return false;
  stream.next_in = body;
  stream.avail_in = bodySize;
  stream.next_out = out;
  stream.avail_out = capacity;
  do {
    ret = lzma_code(&stream, LZMA_FINISH);
  } while (ret == LZMA_OK && stream.avail_out > 0);
  const bool complete = ret == LZMA_STREAM_END || (ret == LZMA_OK && stream.avail_out == 0);
  length = static_cast<uint32_t>(stream.total_out);
  lzma_end(&stream);
  return complete;
}

}  // namespace orvix::kernel
