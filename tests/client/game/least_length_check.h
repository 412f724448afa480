#pragma once
// The check of a message family's decoders at their least length: one
// byte less is refused with the message's line and leaves nothing, the
// length itself is read whole and encodes to the same bytes, and one byte
// more is read as far as the fields go, or to the end where the records
// run to the message's end, or refused with the line where the length is
// exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "support/capture_appender.h"

namespace cvgame::msg::test {

template <typename Message>
Bytes encoded(const Message& message) {
  Bytes bytes;
  encode(message, bytes);
  return bytes;
}

inline std::string badLength(const char* name, size_t length) {
  return std::string("[") + name + "] bad length " + std::to_string(length) + "\r\n";
}

struct LeastLengthSample {
  const char* name;
  Bytes bytes;
  size_t least;
  bool exact;
  bool toTheEnd = false;  // the message's records run to its end
};

// A family's reencode (reencodeBuff and the like); none: the road's reencode.
using FamilyReencode = bool (*)(uint16_t, const uint8_t*, uint32_t, Bytes&, int&, bool&);

inline void checkLeastLengths(const std::vector<LeastLengthSample>& samples,
                              FamilyReencode family = nullptr) {
  const auto reencode = [family](const uint8_t* data, uint32_t length, Bytes& out, int& read,
                                 bool& known) {
    if (family == nullptr) return cvgame::msg::reencode(data, length, out, read, known);
    return family(static_cast<uint16_t>(data[0] | data[1] << 8), data, length, out, read, known);
  };
  for (const LeastLengthSample& sample : samples) {
    SCOPED_TRACE(sample.name);
    ASSERT_EQ(sample.bytes.size(), sample.least);
    Bytes again;
    int read = 0;
    bool known = false;
    {
      orvix::test::CaptureAppender log;
      const auto shorter = static_cast<uint32_t>(sample.least - 1);
      EXPECT_FALSE(reencode(sample.bytes.data(), shorter, again, read, known));
      EXPECT_EQ(read, -1);
      EXPECT_TRUE(again.empty());
      if (shorter >= 2) {
        EXPECT_EQ(log.messages(), std::vector<std::string>{badLength(sample.name, shorter)});
      }
    }
    ASSERT_TRUE(
        reencode(sample.bytes.data(), static_cast<uint32_t>(sample.least), again, read, known));
    EXPECT_TRUE(known);
    EXPECT_EQ(read, static_cast<int>(sample.least));
    EXPECT_EQ(again, sample.bytes);
    Bytes longer = sample.bytes;
    longer.push_back(0x5A);
    again.clear();
    orvix::test::CaptureAppender log;
    const bool taken =
        reencode(longer.data(), static_cast<uint32_t>(longer.size()), again, read, known);
    EXPECT_EQ(taken, !sample.exact);
    if (taken) {
      EXPECT_EQ(read, static_cast<int>(sample.toTheEnd ? longer.size() : sample.least));
      EXPECT_EQ(again, sample.toTheEnd ? longer : sample.bytes);
    } else {
      EXPECT_TRUE(again.empty());
      EXPECT_EQ(log.messages(), std::vector<std::string>{badLength(sample.name, longer.size())});
    }
  }
}

}  // namespace cvgame::msg::test
