// The fragments of the script messages: the head's checks and the cutting
// of a payload into fragment messages.
#include "client/game/messages/script_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace cvgame::msg {
namespace {

// Cuts or encodes script payloads into messages and reads them back with decodeScriptFragment,
// whose result says whether the head agrees with the bytes given. The first test takes one payload
// the whole way round, cut in two and joined again in order. The second shortens one good message
// a byte at a time, then tries the payload limit from both sides.
TEST(ScriptFragments, APayloadIsCutIntoTheChosenPartsWithTheFlagOnAllButTheLast) {
  std::vector<uint8_t> payload(15484);
  // The bytes repeat only after 256, so a lost or shifted piece shows in the comparison.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  const std::vector<Bytes> fragments =
      cutScriptPayload(1229, payload.data(), static_cast<uint32_t>(payload.size()), {15384, 100});
  ASSERT_EQ(fragments.size(), 2u);
  Bytes joined;
  for (size_t i = 0; i < fragments.size(); ++i) {
    ScriptFragment fragment;
    ASSERT_EQ(decodeScriptFragment(fragments[i].data(), static_cast<uint32_t>(fragments[i].size()),
                                   fragment),
              FragmentCheck::Accepted);
    EXPECT_EQ(fragment.id, 1229);
    EXPECT_EQ(fragment.more, i == 0 ? 1 : 0);
    EXPECT_EQ(fragment.payloadLength + kScriptFragmentHead, fragments[i].size());
    joined.insert(joined.end(), fragment.payload, fragment.payload + fragment.payloadLength);
  }
  EXPECT_EQ(joined, payload);
  // Parts that do not add up to the payload give nothing.
  EXPECT_TRUE(cutScriptPayload(795, payload.data(), 10, {4, 4}).empty());
  EXPECT_TRUE(cutScriptPayload(795, payload.data(), 10, {}).empty());
}

TEST(ScriptFragments, TheHeadIsCheckedAgainstTheLength) {
  const uint8_t two[2] = {7, 0};
  Bytes message = encodeScriptFragment(795, two, 2, false);
  ASSERT_EQ(message.size(), 10u);
  ScriptFragment fragment;
  EXPECT_EQ(decodeScriptFragment(message.data(), 10, fragment), FragmentCheck::Accepted);
  // The head is 8 bytes and the payload 2: at 9 the head is there but promises one byte too many,
  // while 8, a head with no payload, already counts as too short.
  EXPECT_EQ(decodeScriptFragment(message.data(), 9, fragment), FragmentCheck::BadPayloadLength);
  EXPECT_EQ(decodeScriptFragment(message.data(), 8, fragment), FragmentCheck::TooShort);
  EXPECT_EQ(decodeScriptFragment(nullptr, 10, fragment), FragmentCheck::TooShort);
  const std::vector<uint8_t> big(kScriptFragmentBytes + 1);
  // The encoder writes the oversized payload too; it is the decoder that holds the limit.
  for (uint32_t size : {kScriptFragmentBytes, kScriptFragmentBytes + 1}) {
    message = encodeScriptFragment(1364, big.data(), size, true);
    EXPECT_EQ(
        decodeScriptFragment(message.data(), static_cast<uint32_t>(message.size()), fragment),
        size == kScriptFragmentBytes ? FragmentCheck::Accepted : FragmentCheck::BadPayloadLength);
  }
}

}  // namespace
}  // namespace cvgame::msg
