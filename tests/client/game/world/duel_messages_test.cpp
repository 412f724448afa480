// The duel messages on the headless game object: another player's
// challenge with its question (each box answering its own challenger, a
// refusal from out of reach), the duel's result with names that run to
// the end of their field or of the message, the battle-value word with
// its question, the PK buffs' refresh, and each message refused short,
// long or for a missing player; with the codec's round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/duel_messages.h"
#include "duel_fixture.h"

namespace cvgame::world::test::duels {
namespace {

namespace msgs = cvgame::msg;
using orvix::engine::CMsgBox;
using orvix::math::Vector3f;

// Supplies the question texts with their placeholders and gives ann level 12 and class 2, from
// which the verbal question reads "ann the job2 of level 12 challenges you."
class DuelMessageTest : public DuelGameTest {
 protected:
  void SetUp() override {
    DuelGameTest::SetUp();
    notices_.texts["STRING_REQUEST_DUEL"] = "%s challenges you to a duel.";
    notices_.texts["STRING_REQUEST_DUEL_VERBAL"] = "%s the %s of level %d challenges you.";
    notices_.texts["STRING_PK_BATTLEVALUE"] = "It costs %d.";
    ann_->setLevel(12);
    ann_->setClasses(2);
  }
  static msgs::Bytes asked(const bxMPID& challenger, uint32_t kind) {
    return bytesOf(msgs::DuelAsked{.challenger = wire(challenger), .kind = kind});
  }
  // Builds the reply expected on the connection: 1 accepts and 0 refuses, addressed to the
  // challenger's id.
  static msgs::Bytes answer(const bxMPID& challenger, uint8_t value) {
    return bytesOf(msgs::DuelAnswer{.challenger = wire(challenger), .answer = value});
  }
};

// Only kind 8 brings the text with class and level. Kinds 4, 3 and the largest 32-bit value all
// read as the plain question, so an unknown kind is still asked and not refused.
TEST_F(DuelMessageTest, AChallengeAsksByKindAndAnyOtherKindReadsAsAPlainDuel) {
  struct Case {
    uint32_t kind;
    const char* text;
  } cases[] = {
      {4, "ann challenges you to a duel."},
      {8, "ann the job2 of level 12 challenges you."},
      {3, "ann challenges you to a duel."},
      {0xFFFFFFFFu, "ann challenges you to a duel."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(handleBytes(asked(ann_->MPID, c.kind)), 0);
    ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
    EXPECT_EQ(textOf(CMsgBox::openBoxes().front()), c.text);
    // Cancelling sends the refusal and also closes the box, which the next row relies on when it
    // expects exactly one open box.
    CMsgBox::openBoxes().front()->onCancel();
    EXPECT_EQ(requests(), std::vector<msgs::Bytes>{answer(ann_->MPID, 0)});
    connection_.requests.clear();
  }
}

TEST_F(DuelMessageTest, TwoOpenBoxesEachAnswerTheirOwnChallenger) {
  ASSERT_EQ(handleBytes(asked(ann_->MPID, 4)), 0);
  ASSERT_EQ(handleBytes(asked(bob_->MPID, 4)), 0);
  ASSERT_EQ(CMsgBox::openBoxes().size(), 2u);
  // The open boxes are listed oldest first, so ann's is at index 0. Both pointers are taken before
  // any click, because closing a box changes the list.
  CMsgBox* annBox = CMsgBox::openBoxes()[0];
  CMsgBox* bobBox = CMsgBox::openBoxes()[1];
  EXPECT_EQ(textOf(bobBox), "bob challenges you to a duel.");
  // The older box, answered after the newer one came, still answers ann.
  annBox->onOk();
  bobBox->onCancel();
  // The requests follow the order of the clicks: ann is accepted with 1, then bob is refused with
  // 0.
  EXPECT_EQ(requests(), (std::vector<msgs::Bytes>{answer(ann_->MPID, 1), answer(bob_->MPID, 0)}));
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  // A box still open when the game goes goes with it (the fixture checks).
  ASSERT_EQ(handleBytes(asked(ann_->MPID, 4)), 0);
}

TEST_F(DuelMessageTest, AnAnswerFromOutOfReachIsARefusalWithItsHint) {
  ASSERT_EQ(handleBytes(asked(ann_->MPID, 4)), 0);
  // Reach is measured at the click and not when the box opens. Ann challenged from 5 away and
  // stands at 10.5 when OK is pressed, so the acceptance goes out as answer 0.
  ann_->_vPosition = Vector3f(10.5f, 0, 0);
  CMsgBox::openBoxes().front()->onOk();
  EXPECT_EQ(requests(), std::vector<msgs::Bytes>{answer(ann_->MPID, 0)});
  EXPECT_EQ(hints(), std::vector<std::string>{"hint OUT_OF_RANGE"});
}

TEST_F(DuelMessageTest, AChallengeFromAnUnknownPlayerOrTooShortShowsNothing) {
  EXPECT_EQ(handleBytes(asked(bxMPID{99, 1}, 4)), -1);
  msgs::Bytes shortOne = asked(ann_->MPID, 4);
  // One byte less than a full challenge is enough to have the whole message refused.
  shortOne.pop_back();
  EXPECT_EQ(handleBytes(shortOne), -1);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  EXPECT_TRUE(connection_.requests.empty());
}

TEST_F(DuelMessageTest, TheResultNamesEndAtTheirFieldAndAtTheMessagesEnd) {
  auto result = [](const std::string& bytes) {
    // The message starts with its two-byte id, low byte first, so the 1 is the id's high byte. The
    // names follow as raw bytes, which lets a row stop anywhere.
    msgs::Bytes message{static_cast<uint8_t>(msgs::kDuelResult), 1};
    message.insert(message.end(), bytes.begin(), bytes.end());
    return message;
  };
  // 31 letters fill the first field with no room for a terminator, so the name has to end at the
  // field's edge and "bob" begins right behind it.
  const std::string longName(31, 'a');
  struct Case {
    const char* name;
    // Given as std::string with explicit lengths, since a plain literal would end at its first
    // zero. In the first row 4 and 27 bytes make up the 31 of the first field.
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"both terminated", std::string("ann\0", 4) + std::string(27, '\0') + std::string("bob\0", 4),
       "hintM STRING_DUEL_RESULT|ann|ann|bob|bob"},
      {"a full first field", longName + "bob",
       "hintM STRING_DUEL_RESULT|" + longName + "|" + longName + "|bob|bob"},
      {"a message that ends in the first name", "an", "hintM STRING_DUEL_RESULT|an|an||"},
      {"no names at all", "", "hintM STRING_DUEL_RESULT||||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_.shown.clear();
    // Even a result without names is handled with 0, and its hint is shown with four empty
    // arguments.
    EXPECT_EQ(handleBytes(result(c.bytes)), 0);
    EXPECT_EQ(notices_.shown, std::vector<std::string>{c.shown});
  }
}

TEST_F(DuelMessageTest, TheBattleValueSendsTheChallengeOrAsksFirstAndThenRemembersKindTen) {
  // PKRequest remembers this kind when it sends the duel request. It is set directly here, because
  // the battle value is the reply that turns it into a challenge.
  me_->_nDuelRequestKind = 4;
  auto value = [](uint32_t dbid, uint16_t flag) {
    return bytesOf(msgs::DuelBattleValue{.playerDbid = dbid, .flag = flag});
  };
  ASSERT_EQ(handleBytes(value(70, 1)), 0);
  // The message names ann by her database id 70, but the challenge that goes out carries her MPID
  // and the remembered kind 4.
  EXPECT_EQ(requests(), std::vector<msgs::Bytes>{
                            bytesOf(msgs::DuelChallenge{.target = wire(ann_->MPID), .kind = 4})});
  EXPECT_EQ(noted("port:"), std::vector<std::string>{"port:setAutoMoveState 0,0,1"});
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  // Without the flag the user is asked; its button sends and remembers 10.
  connection_.requests.clear();
  ASSERT_EQ(handleBytes(value(70, 0)), 0);
  EXPECT_TRUE(connection_.requests.empty());
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(textOf(CMsgBox::openBoxes().front()), "It costs 0.");
  EXPECT_EQ(CMsgBox::openBoxes().front()->buttons(), 2u);
  CMsgBox::openBoxes().front()->onOk();
  // The challenge still carries 4, so it must be sent before the remembered kind becomes 10.
  EXPECT_EQ(requests(), std::vector<msgs::Bytes>{
                            bytesOf(msgs::DuelChallenge{.target = wire(ann_->MPID), .kind = 4})});
  EXPECT_EQ(me_->_nDuelRequestKind, 10);
  // A player gone by the click: nothing goes out.
  connection_.requests.clear();
  ASSERT_EQ(handleBytes(value(80, 0)), 0);
  // Changing the id stands for bob leaving: the player is looked up again at the click, and with
  // 80 now belonging to nobody the click sends nothing.
  bob_->DBID = 81;
  CMsgBox::openBoxes().front()->onOk();
  EXPECT_TRUE(connection_.requests.empty());
  // Unknown players and wrong lengths.
  EXPECT_EQ(handleBytes(value(99, 1)), -1);
  msgs::Bytes longer = value(70, 1);
  // A full message has 8 bytes. This makes 9, and the resize below leaves 7, so one byte too many
  // and one too few are both refused.
  longer.push_back(0);
  EXPECT_EQ(handleBytes(longer), -1);
  longer.resize(7);
  EXPECT_EQ(handleBytes(longer), -1);
  EXPECT_TRUE(connection_.requests.empty());
}

TEST_F(DuelMessageTest, ThePkBufRefreshTakesExactlyTwentySixBytes) {
  const msgs::Bytes refresh = bytesOf(
      msgs::PkBufRefresh{.player = wire(ann_->MPID), .firstSeconds = 100, .secondSeconds = 200});
  ASSERT_EQ(refresh.size(), 26u);
  for (size_t size : {size_t{25}, size_t{27}}) {
    SCOPED_TRACE(size);
    msgs::Bytes wrong = refresh;
    // Resizing to 25 drops the last byte and to 27 adds a zero. Ann must have no buff after
    // either, so the length has to be checked before anything is applied.
    wrong.resize(size);
    EXPECT_EQ(handleBytes(wrong), -1);
    EXPECT_FALSE(ann_->isHavePkBuf());
  }
  EXPECT_EQ(handleBytes(bytesOf(msgs::PkBufRefresh{.player = wire(bxMPID{99, 1})})), -1);
  EXPECT_EQ(handleBytes(refresh), 0);
  EXPECT_TRUE(ann_->isHavePkBuf());
}

TEST(DuelCodecTest, EachMessageRoundTripsAndIsRefusedOneByteShort) {
  // Each lambda is called on the spot and yields one encoded message. Their order must match the
  // sizes listed below.
  std::vector<msgs::Bytes> messages = {
      [] {
        msgs::Bytes b;
        msgs::encode(msgs::DuelChallenge{.target = {{1, 2}}, .kind = 9}, b);
        return b;
      }(),
      [] {
        msgs::Bytes b;
        msgs::encode(msgs::DuelAsked{.challenger = {{3, 4}}, .kind = 4}, b);
        return b;
      }(),
      [] {
        msgs::Bytes b;
        msgs::encode(msgs::DuelAnswer{.challenger = {{5, 6}}, .answer = 1}, b);
        return b;
      }(),
      [] {
        msgs::Bytes b;
        msgs::encode(msgs::DuelRequest{.targetDbid = 77}, b);
        return b;
      }(),
      [] {
        msgs::Bytes b;
        msgs::encode(msgs::DuelBattleValue{.playerDbid = 70, .flag = 1}, b);
        return b;
      }(),
      [] {
        msgs::Bytes b;
        msgs::encode(msgs::BattleAudience{.target = {{7, 8}}}, b);
        return b;
      }(),
      [] {
        msgs::Bytes b;
        msgs::encode(msgs::PkBufRefresh{.player = {{9, 1}}, .firstSeconds = 5}, b);
        return b;
      }(),
  };
  // The sizes include the two-byte id. A player id takes 8 bytes and a kind 4, so a challenge has
  // 2 + 8 + 4 = 14, an answer 2 + 8 + 1 = 11 and a battle value 2 + 4 + 2 = 8.
  const size_t sizes[] = {14, 14, 11, 6, 8, 10, 26};
  for (size_t i = 0; i < messages.size(); ++i) {
    const msgs::Bytes& bytes = messages[i];
    SCOPED_TRACE(bytes[0] | bytes[1] << 8);
    EXPECT_EQ(bytes.size(), sizes[i]);
    msgs::Bytes again;
    int read = 0;
    bool known = false;
    ASSERT_TRUE(msgs::reencodeDuel(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                   static_cast<uint32_t>(bytes.size()), again, read, known));
    EXPECT_EQ(again, bytes);
    again.clear();
    EXPECT_FALSE(msgs::reencodeDuel(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                    static_cast<uint32_t>(bytes.size() - 1), again, read, known));
    // The id is still recognised when the body is short, so a caller can tell a damaged duel
    // message from one that is not a duel message. The -1 marks the failed read.
    EXPECT_TRUE(known);
    EXPECT_EQ(read, -1);
  }
  // The result: a short first name is padded so the second keeps its byte.
  msgs::Bytes result;
  msgs::encode(msgs::DuelResult{.firstField = "ann", .secondField = "bob"}, result);
  // 2 bytes of id, the first name padded to 31 and the 3 letters of "bob" without a terminator
  // make 36.
  ASSERT_EQ(result.size(), 36u);
  msgs::DuelResult read;
  ASSERT_EQ(msgs::decode(result.data(), static_cast<uint32_t>(result.size()), read), 36);
  EXPECT_EQ(read.firstName(), "ann");
  EXPECT_EQ(read.secondName(), "bob");
}

}  // namespace
}  // namespace cvgame::world::test::duels
