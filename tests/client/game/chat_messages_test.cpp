// The chat messages' decoders and encoders: their least lengths, the
// optional link block of the received lines, and the requests' bytes.
#include "client/game/messages/chat_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg {
namespace {

using test::encoded;

// Encodes chat messages and decodes them back to fix their least lengths, the places of their
// fields and the rule for the link block at the end of a received line. These samples are mostly
// default messages, so their encoded sizes are the least ones that the shared check then tries,
// along with lengths one byte shorter and longer.
std::vector<test::LeastLengthSample> samples() {
  return {
      {"GMC2A_PLAYER_CHAT", encoded(PlayerChatRequest{}), 43, false, true},
      {"GMC2T_TEAM_CHAT", encoded(TeamChatRequest{}), 46, false, true},
      {"GMA2C_PLAYER_CHAT", encoded(PlayerChat{}), 48, true},
      {"GMA2C_NPC_CHAT", encoded(NpcChat{}), 24, false},
      {"GMT2C_TEAM_CHAT", encoded(TeamChat{}), 38, true},
      {"GMA2C_PLAYER_LOOT_SYSCHAT", encoded(PlayerLootSysChat{.item = {1}}), 8, false, true},
      {"GMA2C_ROLL", encoded(Roll{}), 14, true},
      {"GMA2C_NO_SPEAKING", encoded(NoSpeaking{}), 6, false},
  };
}

TEST(ChatMessagesTest, EachDecoderAtItsLeastLengthAndOneByteEitherSide) {
  test::checkLeastLengths(samples());
}

// A player's line of 5 text bytes: 53 bytes, or 53 + k with a block whose
// first u16 is k.
Bytes playerLine(size_t length, uint16_t blockSize) {
  PlayerChat chat;
  chat.text = {'h', 'e', 'l', 'l', 'o'};
  Bytes bytes = encoded(chat);
  // Resizing adds zeros after the text, which ends at 53. At 54 there is no room for the two-byte
  // size, so none is written.
  bytes.resize(length, 0);
  if (length >= 55) std::memcpy(bytes.data() + 53, &blockSize, 2);
  return bytes;
}

TEST(ChatMessagesTest, APlayerLineTakesALinkBlockOnlyOfItsOwnSize) {
  // The size counts its own two bytes: 55 bytes with size 2 is a block with nothing in it, and 60
  // bytes need exactly 7. A single stray byte, or a size below or above what is left, refuses the
  // whole line.
  const struct {
    size_t length;
    uint16_t blockSize;
    bool taken;
  } cases[] = {{53, 0, true},  {54, 0, false}, {55, 2, true}, {60, 7, true},
               {60, 6, false}, {60, 8, false}, {60, 0, false}};
  for (const auto& one : cases) {
    SCOPED_TRACE(std::to_string(one.length) + " " + std::to_string(one.blockSize));
    orvix::test::CaptureAppender log;
    const Bytes bytes = playerLine(one.length, one.blockSize);
    PlayerChat chat;
    const int read = decode(bytes.data(), static_cast<uint32_t>(bytes.size()), chat);
    EXPECT_EQ(read >= 0, one.taken);
    if (!one.taken) continue;
    EXPECT_EQ(read, static_cast<int>(one.length));
    EXPECT_EQ(chat.text.size(), 5u);
    // The links keep the block entire, its size bytes included.
    EXPECT_EQ(chat.links.size(), one.length - 53);
  }
}

TEST(ChatMessagesTest, ATeamLineTakesALinkBlockOnlyOfItsOwnSize) {
  TeamChat chat;
  chat.text = {'h', 'i'};
  // The 4 covers the size itself and the two 9s. With 38 fixed bytes and 2 of text the block
  // starts at 40 and the message is 44 long.
  chat.links = {4, 0, 9, 9};
  Bytes bytes = encoded(chat);
  ASSERT_EQ(bytes.size(), 44u);
  TeamChat back;
  ASSERT_EQ(decode(bytes.data(), 44, back), 44);
  EXPECT_EQ(back.links, chat.links);
  // The block now claims 5 bytes where 4 are left.
  bytes[40] = 5;
  orvix::test::CaptureAppender log;
  EXPECT_EQ(decode(bytes.data(), 44, back), -1);
  EXPECT_EQ(log.messages(), std::vector<std::string>{test::badLength("GMT2C_TEAM_CHAT", 44)});
}

TEST(ChatMessagesTest, TheFieldsSitAtTheirOffsets) {
  PlayerChat chat;
  chat.channel = 4;
  chat.speaker.words[0] = 0x01020304;
  std::strcpy(chat.name, "ann");
  chat.speakerId = 0x0A0B0C0D;
  chat.speakerState = 12;
  chat.text = {'x'};
  const Bytes bytes = encoded(chat);
  EXPECT_EQ(bytes[2], 4);
  EXPECT_EQ(bytes[3], 0x04);
  EXPECT_EQ(bytes[11], 'a');
  EXPECT_EQ(bytes[42], 0x0D);
  // The 31 bytes from 11 to 41 belong to the name, so the speaker's number starts at 42 whatever
  // the length of the name.
  EXPECT_EQ(bytes[46], 12);
  EXPECT_EQ(bytes[47], 1);
  EXPECT_EQ(bytes[48], 'x');

  NpcChat npc{
      .kind = 1, .speaker = {}, .npcId = 1001, .channel = 8, .talkGroup = 1, .talkIndex = 3};
  const Bytes npcBytes = encoded(npc);
  EXPECT_EQ(npcBytes[2], 1);
  EXPECT_EQ(npcBytes[11], 0xE9);  // 1001
  EXPECT_EQ(npcBytes[15], 8);
  EXPECT_EQ(npcBytes[16], 1);
  EXPECT_EQ(npcBytes[20], 3);

  PlayerChatRequest request;
  request.channel = 3;
  std::strcpy(request.target, "bob");
  request.text = {'h', 'i', 0};
  const Bytes requestBytes = encoded(request);
  // The 43 fixed bytes and 3 of text make 46. The closing zero is part of the text, so the length
  // byte at 42 is 3 for "hi".
  ASSERT_EQ(requestBytes.size(), 46u);
  EXPECT_EQ(requestBytes[0] | requestBytes[1] << 8, 229);
  EXPECT_EQ(requestBytes[2], 3);
  EXPECT_EQ(requestBytes[11], 'b');
  EXPECT_EQ(requestBytes[42], 3);
  EXPECT_EQ(requestBytes[43], 'h');

  TeamChatRequest team;
  std::strcpy(team.name, "me");
  team.text = {'y', 0};
  const Bytes teamBytes = encoded(team);
  // The same holds here: 46 fixed bytes and 2 of text, with the length at 45 counting the zero.
  ASSERT_EQ(teamBytes.size(), 48u);
  EXPECT_EQ(teamBytes[14], 'm');
  EXPECT_EQ(teamBytes[45], 2);
  EXPECT_EQ(teamBytes[46], 'y');
}

}  // namespace
}  // namespace cvgame::msg
