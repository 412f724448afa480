/*
 * Unpacks and packs headerless LZMA1 data through liblzma's raw coder. The property bytes and the
 * body come in as separate pointers when decoding, while encoding appends them to the output as
 * one run, properties first. Neither direction stores the unpacked size, so the caller has to keep
 * it and pass it as the capacity when decoding.
 */
#include "orvix/kernel/vfs/raw_lzma.h"

#include <lzma.h>

#include <cstdlib>

namespace orvix::kernel {

// length is set once the decoder has run, also when the result is false, and then tells how many
// bytes came out. A failure during setup leaves it untouched.
bool DecodeRawLzma(const uint8_t* properties, const uint8_t* body, uint32_t bodySize, uint8_t* out,
                   uint32_t capacity, uint32_t& length) {
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, properties, kLzmaPropertiesSize) != LZMA_OK)
    return false;
  auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
  // No match can reach further back than the output produced, so a dictionary as large as the
  // output is enough. Properties asking for 64 MiB with a capacity of 10,000 get 10,000, which
  // keeps damaged properties from claiming huge memory.
  const uint32_t needed = capacity < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : capacity;
  if (options->dict_size > needed) options->dict_size = needed;

  lzma_stream stream = LZMA_STREAM_INIT;
  lzma_ret ret = lzma_raw_decoder(&stream, filters);
  // liblzma allocated the options with malloc, as no allocator was given, and the decoder no
  // longer needs them once set up. Freeing before the check covers both outcomes.
  std::free(filters[0].options);
  if (ret != LZMA_OK) return false;
  stream.next_in = body;
  stream.avail_in = bodySize;
  stream.next_out = out;
  stream.avail_out = capacity;
  do {
    ret = lzma_code(&stream, LZMA_FINISH);
  } while (ret == LZMA_OK && stream.avail_out > 0);
  // A stream without an end marker never reports its end, so a full output buffer counts as
  // complete too. Input that runs out earlier gives an error code and false.
  const bool complete = ret == LZMA_STREAM_END || (ret == LZMA_OK && stream.avail_out == 0);
  length = static_cast<uint32_t>(stream.total_out);
  lzma_end(&stream);
  return complete;
}

bool EncodeRawLzma(const uint8_t* data, size_t size, uint32_t preset, std::vector<uint8_t>& out,
                   LzmaEnd end) {
  lzma_options_lzma options;
  if (lzma_lzma_preset(&options, preset) != 0) return false;
  // A dictionary larger than the data gains nothing and costs memory.
  uint32_t dictionary = LZMA_DICT_SIZE_MIN;
  while (dictionary < size && dictionary < options.dict_size) dictionary *= 2;
  // Doubling from the minimum of 4096 gives 16384 for 10,000 bytes of data.
  options.dict_size = dictionary;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (end == LzmaEnd::DeclaredSize) {
    // The extended filter with a known size and no flags writes no marker.
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    options.ext_flags = 0;
    options.ext_size_low = static_cast<uint32_t>(size);
    options.ext_size_high = static_cast<uint32_t>(static_cast<uint64_t>(size) >> 32);
  }
  uint8_t properties[kLzmaPropertiesSize];
  if (lzma_properties_encode(&filters[0], properties) != LZMA_OK) return false;
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_raw_encoder(&stream, filters) != LZMA_OK) return false;
  // Room for data that doesn't shrink: 1000 bytes get 2524. The single lzma_code call below must
  // finish within it, or the function returns false.
  std::vector<uint8_t> packed(size + size / 2 + 1024);
  stream.next_in = data;
  stream.avail_in = size;
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  const lzma_ret ret = lzma_code(&stream, LZMA_FINISH);
  const size_t produced = stream.total_out;
  lzma_end(&stream);
  if (ret != LZMA_STREAM_END) return false;
  // Appended only after success, so a failure leaves out as it was, and a success keeps what it
  // already held.
  out.insert(out.end(), properties, properties + kLzmaPropertiesSize);
  out.insert(out.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(produced));
  return true;
}

}  // namespace orvix::kernel
