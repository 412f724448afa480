#include "orvix/kernel/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace orvix::kernel;

std::string hex(const uint8_t digest[16]) {
  std::string text;
  char pair[3];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(pair, sizeof pair, "%.2x", digest[i]);
    text += pair;
  }
  return text;
}

// Feeds the message in pieces of the given size (0: all in one update).
std::string digestInPieces(const std::string& message, size_t piece) {
  MD5Context context;
  MD5Init(&context);
  if (piece == 0) {
    MD5Update(&context, message.data(), message.size());
  } else {
    for (size_t at = 0; at < message.size(); at += piece)
      MD5Update(&context, message.data() + at, std::min(piece, message.size() - at));
  }
  uint8_t digest[16];
  MD5Final(digest, &context);
  return hex(digest);
}

struct Vector {
  const char* message;
  const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890"
     "123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5, RfcVectorsInOneUpdateAndByteByByte) {
  for (const Vector& v : kRfcVectors) {
    EXPECT_EQ(digestInPieces(v.message, 0), v.digest) << '"' << v.message << '"';
    EXPECT_EQ(digestInPieces(v.message, 1), v.digest) << '"' << v.message << '"';
  }
}

TEST(MD5, AnySplitAcrossBlockBoundariesGivesTheSameDigest) {
  // 55, 56 and 64 bytes decide whether the length needs a second block.
  for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
    std::string message;
    for (size_t i = 0; i < length; ++i) message += static_cast<char>('0' + i % 75);
    const std::string whole = digestInPieces(message, 0);
    for (size_t piece : {1u, 3u, 7u, 63u, 64u, 65u})
      EXPECT_EQ(digestInPieces(message, piece), whole) << length << "/" << piece;
  }
  EXPECT_EQ(digestInPieces(std::string(1000000, 'a'), 4096), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(MD5, FinalClearsTheContext) {
  MD5Context context;
  MD5Init(&context);
  MD5Update(&context, "abc", 3);
  uint8_t digest[16];
  MD5Final(digest, &context);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&context);
  for (size_t i = 0; i < sizeof context; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

}  // namespace
