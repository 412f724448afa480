/*
 * Computes MD5 digests over input delivered in pieces of any size. MD5Init must run first,
 * MD5Update may then be called repeatedly, and MD5Final pads, writes the 16 digest bytes and
 * clears the context, so another digest needs MD5Init again. The context carries four state words,
 * the bit count in two 32-bit halves and a 64-byte buffer, which goes through transform whenever
 * it fills.
 */
#include "orvix/kernel/md5.h"

#include <cstring>

namespace orvix::kernel {
namespace {

// Per-round shift amounts and the sine-derived constants of the algorithm.
constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t rotateLeft(uint32_t value, uint32_t bits) {
  // bits must lie between 1 and 31, because a shift by 32 is undefined; the kShift entries run
  // from 4 to 23.
  return (value << bits) | (value >> (32 - bits));
}

uint32_t readLittleEndian(const uint8_t* bytes) {
  // Assembling the word from single bytes keeps the result independent of the host's byte order
  // and of the input's alignment.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void writeLittleEndian(uint32_t value, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) words[i] = readLittleEndian(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t mixed;
    uint32_t index;
    if (i < 16) {
      mixed = (b & c) | (~b & d);
      index = i;
    } else if (i < 32) {
      mixed = (d & b) | (~d & c);
      // Steps 16, 17 and 18 read words 1, 6 and 11; as 5 is odd, the sixteen steps use every word
      // once.
      index = (5 * i + 1) % 16;
    } else if (i < 48) {
      mixed = b ^ c ^ d;
      index = (3 * i + 5) % 16;
    } else {
      mixed = c ^ (b | ~d);
      index = (7 * i) % 16;
    }
    const uint32_t rotated = rotateLeft(a + mixed + kSine[i] + words[index], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void MD5Init(MD5Context* context) {
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
  context->count[0] = context->count[1] = 0;
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void MD5Update(MD5Context* context, const void* bytes, size_t count) {
  const uint8_t* input = static_cast<const uint8_t*>(bytes);
  // The count is in bits: after 70 bytes it is 560, which gives 70 bytes and so 6 waiting in the
  // buffer.
  size_t used = (context->count[0] >> 3) & 63;
  // The halves are joined so that a carry out of the low one reaches the high one.
  const uint64_t bits = (static_cast<uint64_t>(context->count[1]) << 32 | context->count[0]) +
                        (static_cast<uint64_t>(count) << 3);
  context->count[0] = static_cast<uint32_t>(bits);
  context->count[1] = static_cast<uint32_t>(bits >> 32);

  while (count > 0) {
    const size_t take = count < 64 - used ? count : 64 - used;
    std::memcpy(context->buffer + used, input, take);
    used += take;
    input += take;
    count -= take;
    if (used == 64) {
      transform(context->state, context->buffer);
      used = 0;
    }
  }
}

void MD5Final(uint8_t digest[16], MD5Context* context) {
  uint8_t length[8];
  // The length is saved before padding, since the MD5Update calls below advance the count.
  writeLittleEndian(context->count[0], length);
  writeLittleEndian(context->count[1], length + 4);
  // Pad with 0x80 and zeros up to 56 bytes modulo 64, then the bit length.
  static const uint8_t kPadding[64] = {0x80};
  const size_t used = (context->count[0] >> 3) & 63;
  // The padding leaves exactly 8 bytes for the length: 3 used bytes take 53, while 60 take another
  // 60 and spill into a second block.
  const size_t padding = used < 56 ? 56 - used : 120 - used;
  MD5Update(context, kPadding, padding);
  MD5Update(context, length, sizeof length);
  for (int i = 0; i < 4; ++i) writeLittleEndian(context->state[i], digest + 4 * i);
  std::memset(context, 0, sizeof *context);
}

}  // namespace orvix::kernel
