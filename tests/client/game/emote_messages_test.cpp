// The emote, face and action, and appearance change messages on the wire:
// each at its length (exact where the message is fixed, at least 12 for
// another player's face or action), the fields at their offsets with the
// face and action read signed, and the family known to the road's
// re-encoder.
#include "client/game/messages/emote_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

TEST(EmoteMessagesTest, EachAtItsLength) {
  checkLeastLengths(
      {
          {"GMC2A_PLAYER_LEARN_EMOTE", encoded(EmoteLearn{.emote = 7}), 3, true},
          {"GMA2C_PLAYER_ADD_EMOTE", encoded(EmoteAdd{.emote = 1}), 3, true},
          {"GMA2C_PLAYER_DEL_EMOTE", encoded(EmoteDelete{.emote = 2}), 3, true},
          {"GMC2A_PLAYER_DO_EMOTE", encoded(EmoteDo{.emote = 17}), 3, true},
          {"CMA2C_PLAYER_DO_EMOTE", encoded(EmotePlayed{.player = {{3, 4}}, .emote = 9}), 11, true},
          {"GMC2A_FACE_ACTION", encoded(FaceActionRequest{.face = 3, .action = kNoFaceAction}), 4,
           true},
          {"GMA2C_FACE_ACTION", encoded(FaceAction{.player = {{5, 6}}, .face = 3, .action = -1}),
           12, false},
          {"GMC2A_SHELL_CHANGE",
           encoded(ShellChange{.itemSlot = 4, .hairStyle = 1, .hairColor = 2}), 14, true},
      },
      &reencodeEmote);
}

// (bytes) -> fields: the requests' bytes in place, and the answer's face
// and action read as signed bytes.
TEST(EmoteMessagesTest, FieldsSitAtTheirOffsets) {
  EXPECT_EQ(encoded(FaceActionRequest{.face = 3, .action = kNoFaceAction}),
            (Bytes{0xA9, 0x01, 0x03, 0xFF}));
  EXPECT_EQ(encoded(FaceActionRequest{.face = kNoFaceAction, .action = 3}),
            (Bytes{0xA9, 0x01, 0xFF, 0x03}));
  EXPECT_EQ(encoded(EmoteDo{.emote = 17}), (Bytes{0xE1, 0x04, 17}));
  EXPECT_EQ(encoded(EmoteLearn{.emote = 0x21}), (Bytes{0xDD, 0x04, 0x21}));
  EXPECT_EQ(encoded(ShellChange{.itemSlot = 0x01020304, .hairStyle = 5, .hairColor = 0x0A0B}),
            (Bytes{0xEC, 0x02, 4, 3, 2, 1, 5, 0, 0, 0, 0x0B, 0x0A, 0, 0}));

  const Bytes played = {0xE2, 0x04, 1, 0, 0, 0, 2, 0, 0, 0, 0x11};
  EmotePlayed emote;
  ASSERT_EQ(decode(played.data(), static_cast<uint32_t>(played.size()), emote), 11);
  EXPECT_EQ(emote.player, (Mpid{{1, 2}}));
  EXPECT_EQ(emote.emote, 0x11);

  struct Case {
    uint8_t faceByte;
    uint8_t actionByte;
    int8_t face;
    int8_t action;
  };
  const Case cases[] = {{0xFF, 0x05, -1, 5}, {0x03, 0xFF, 3, -1}, {0x80, 0x7F, -128, 127}};
  for (const Case& c : cases) {
    const Bytes bytes = {0xAA, 0x01, 9, 0, 0, 0, 8, 0, 0, 0, c.faceByte, c.actionByte};
    FaceAction read;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read), 12);
    EXPECT_EQ(read.player, (Mpid{{9, 8}}));
    EXPECT_EQ(read.face, c.face);
    EXPECT_EQ(read.action, c.action);
    EXPECT_EQ(encoded(read), bytes);
  }
}

// A face or action answer cut short is refused with its line and leaves
// nothing; the road's re-encoder knows the family.
TEST(EmoteMessagesTest, ShortAnswerIsRefusedAndTheRoadKnowsTheFamily) {
  const Bytes cut = {0xAA, 0x01, 1, 0, 0, 0, 2, 0, 0, 0, 3};
  {
    orvix::test::CaptureAppender log;
    FaceAction read;
    read.face = 7;
    EXPECT_EQ(decode(cut.data(), static_cast<uint32_t>(cut.size()), read), -1);
    EXPECT_EQ(read.face, 7);
    EXPECT_EQ(log.messages(), std::vector<std::string>{badLength("GMA2C_FACE_ACTION", 11)});
  }
  for (const Bytes& bytes :
       {encoded(EmoteAdd{.emote = 1}), encoded(FaceAction{}), encoded(ShellChange{})}) {
    Bytes again;
    int count = 0;
    bool known = false;
    EXPECT_TRUE(reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), again, count, known));
    EXPECT_TRUE(known);
    EXPECT_EQ(again, bytes);
  }
}

}  // namespace
}  // namespace cvgame::msg::test
