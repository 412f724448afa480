#pragma once
// The MD5 message digest (RFC 1321). The client signs its web-service
// requests and treats login data with it.
#include <cstddef>
#include <cstdint>

namespace orvix::kernel {

struct MD5Context {
  uint32_t state[4];   // A, B, C, D
  uint32_t count[2];   // message length in bits, low word first
  uint8_t buffer[64];  // the block being filled
};

void MD5Init(MD5Context* context);
// Adds count bytes to the message; any split of the input gives the same
// digest.
void MD5Update(MD5Context* context, const void* bytes, size_t count);
// Pads, appends the bit length and writes the 16-byte digest (state words in
// little-endian byte order); then clears the whole context to zero.
void MD5Final(uint8_t digest[16], MD5Context* context);

}  // namespace orvix::kernel
