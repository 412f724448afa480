// The script messages of the three server routes: joining fragments into
// payloads, the refused fragments and their log lines, the table
// "AcceptMsg" and the calls of "NMSG_Accept" and "printAcceptMsg".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script_messages_fixture.h"

namespace cvgame::world::test {
namespace {

using cvgame::msg::Bytes;

// The order matches joiner(): game server, scene server, third route. Both joiner() and labelOf()
// take every id other than 795 and 1229 for the third route, so a route added here needs its own
// branch in each, or its checks would read the wrong buffer and expect the wrong label.
constexpr uint16_t kRoutes[] = {795, 1229, 1364};

std::string labelOf(uint16_t id) {
  return id == 795 ? "[CGame::onA2CLuaMessage]"
                   : (id == 1229 ? "[CGame::onSR2CLuaMessage]" : "[CGame::onM2CLuaMessage]");
}

// A fragment whose head claims p payload bytes while it carries `carried`.
Bytes claiming(uint16_t id, uint32_t p, uint32_t carried, bool more = false) {
  // The encoder first writes a true head of 8 bytes for the carried payload. Only the four bytes
  // at offset 2, the payload length, are then overwritten, so the id and the rest of the head stay
  // as encoded and the claimed length is all that can disagree with the message.
  const std::vector<uint8_t> bytes(carried, 'z');
  Bytes message = cvgame::msg::encodeScriptFragment(id, bytes.data(), carried, more);
  std::memcpy(message.data() + 2, &p, 4);
  return message;
}

TEST_F(ScriptMessagesTest, EachRouteStartsWithAnEmptyBufferOfOneFragmentsStep) {
  for (uint16_t id : kRoutes) {
    EXPECT_EQ(joiner(id).buffer().used(), 0);
    // Capacity and grow step both equal the largest payload one fragment may carry, so a payload
    // of a single fragment fits the starting capacity.
    EXPECT_EQ(joiner(id).buffer().capacity(), 15384);
    EXPECT_EQ(joiner(id).buffer().growStep(), 15384);
    EXPECT_EQ(joiner(id).buffer().limit(), 8u << 20);
  }
}

TEST_F(ScriptMessagesTest, APayloadOfTheTypeAloneGivesATableOfOnlyItsType) {
  for (uint16_t id : kRoutes) {
    const uint8_t type[2] = {7, 0};
    const Bytes message = cvgame::msg::encodeScriptFragment(id, type, 2, false);
    ASSERT_EQ(message.size(), 10u);
    EXPECT_EQ(send(message), 0) << id;
    // The entries are counted with pairs because wMsgType is a string key, which the # operator
    // would not count.
    EXPECT_EQ(evaluate("local n = 0 for _ in pairs(AcceptMsg) do n = n + 1 end return n"), "1");
    EXPECT_EQ(evaluate("return AcceptMsg.wMsgType"), "7");
    EXPECT_EQ(joiner(id).buffer().used(), 0);
  }
  EXPECT_EQ(acceptCalls(), 3);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(ScriptMessagesTest, TwoFragmentsJoinIntoOnePayloadAndOneCall) {
  for (uint16_t id : kRoutes) {
    accepted_.clear();
    // The encoding adds 7 bytes to the text: 15477 characters give 15484 bytes, which is one full
    // fragment of 15384 and a rest of 100.
    const Bytes whole = payload(9, 15477);
    ASSERT_EQ(whole.size(), 15484u);
    const std::vector<Bytes> fragments = cut(id, whole, {15384, 100});
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_EQ(send(fragments[0]), 0);
    EXPECT_TRUE(accepted_.empty());
    // The first fragment announces more, so its bytes wait in the buffer and no script runs before
    // the last one arrives.
    EXPECT_EQ(joiner(id).buffer().used(), 15384);
    EXPECT_EQ(send(fragments[1]), 0);
    ASSERT_EQ(accepted_.size(), 1u) << id;
    EXPECT_EQ(accepted_[0], whole);
    EXPECT_EQ(evaluate("return #AcceptMsg[1]"), "15477");
    EXPECT_EQ(joiner(id).buffer().used(), 0);
  }
}

struct RefusedCase {
  const char* name;
  uint32_t p;
  uint32_t carried;
  const char* line;
};

// A zero length has its own line; a length above 15384 or one where p + 8 differs from the message
// size shares the other. With p = 3 and 4 bytes carried, 11 is compared with 12. The 15385 case
// has a matching size, so only the upper bound can refuse it.
TEST_F(ScriptMessagesTest, RefusedFragmentsLogTheirLineAndCallNothing) {
  const RefusedCase cases[] = {
      {"no payload", 0, 0, ": pack length error! \r\n"},
      {"above a fragment even when the length matches", 15385, 15385,
       ": pack length check error! \r\r"},
      {"p + 8 short of the length", 3, 4, ": pack length check error! \r\r"},
      {"p + 8 past the length", 5, 4, ": pack length check error! \r\r"},
  };
  for (uint16_t id : kRoutes) {
    for (const RefusedCase& one : cases) {
      log_.clear();
      EXPECT_EQ(send(claiming(id, one.p, one.carried)), -1) << one.name;
      EXPECT_EQ(logged(labelOf(id) + one.line), 1u) << one.name;
      // Nothing was joined before, so the refusal writes its own line and no line about dropped
      // bytes.
      EXPECT_EQ(log_.messages().size(), 1u) << one.name;
    }
  }
  // A message shorter than the head is refused as one without payload.
  const uint8_t shortMessage[5] = {0x1B, 0x03, 1, 0, 0};
  log_.clear();
  // The first two bytes, 0x1B and 0x03, are id 795, and five bytes cannot hold the head of eight.
  // The length field is cut off too, so it must not be read.
  EXPECT_EQ(game_->handleMessage(795, nullptr, shortMessage, sizeof shortMessage), -1);
  EXPECT_EQ(logged("[CGame::onA2CLuaMessage]: pack length error! \r\n"), 1u);
  EXPECT_EQ(acceptCalls(), 0);
}

// A refused fragment drops the bytes joined before it, so the next payload
// reaches the script alone.
TEST_F(ScriptMessagesTest, ARefusedFragmentBetweenTwoGoodOnesDropsTheJoinedBytes) {
  for (uint16_t id : kRoutes) {
    // One message for each way of being refused: no payload, too large a payload, and a length
    // that does not match. The dropping has to happen on all three paths.
    for (const Bytes& bad :
         {claiming(id, 0, 0), claiming(id, 15385, 15385, true), claiming(id, 3, 4, true)}) {
      accepted_.clear();
      log_.clear();
      const Bytes first = payload(5, 40, 'f');
      const Bytes second = payload(6, 12, 's');
      EXPECT_EQ(send(cut(id, first, {20, static_cast<uint32_t>(first.size() - 20)})[0]), 0);
      EXPECT_EQ(send(bad), -1);
      EXPECT_EQ(logged(labelOf(id) + ": dropped 20 joined bytes of a refused payload. \r\n"), 1u);
      EXPECT_EQ(joiner(id).buffer().used(), 0);
      EXPECT_EQ(send(single(id, second)), 0);
      ASSERT_EQ(accepted_.size(), 1u) << id;
      // Had the 20 bytes stayed in the buffer, the second payload would have been appended to them
      // and decoded with the wrong type.
      EXPECT_EQ(accepted_[0], second);
    }
  }
}

TEST_F(ScriptMessagesTest, TheThreeRoutesJoinTheirPayloadsApart) {
  const Bytes game = payload(1, 30, 'g');
  const Bytes scene = payload(2, 50, 's');
  const Bytes third = payload(3, 70, 't');
  const auto gameParts = cut(795, game, {10, 10, static_cast<uint32_t>(game.size() - 20)});
  const auto sceneParts = cut(1229, scene, {25, static_cast<uint32_t>(scene.size() - 25)});
  // The third payload is cut after one byte, inside its two-byte type, so nothing may be decoded
  // from a first fragment alone.
  const auto thirdParts = cut(1364, third, {1, static_cast<uint32_t>(third.size() - 1)});
  for (const Bytes* message : {&gameParts[0], &sceneParts[0], &thirdParts[0], &gameParts[1],
                               &sceneParts[1], &gameParts[2], &thirdParts[1]})
    EXPECT_EQ(send(*message), 0);
  ASSERT_EQ(accepted_.size(), 3u);
  // The scene payload's last part is sent fifth, the game payload's sixth and the third route's
  // seventh, so the calls come as types 2, 1, 3 although the game route began first.
  EXPECT_EQ(accepted_[0], scene);
  EXPECT_EQ(accepted_[1], game);
  EXPECT_EQ(accepted_[2], third);
  EXPECT_EQ(evaluate("return table.concat(ACCEPT_TYPES, ',')"), "2,1,3");
  for (uint16_t id : kRoutes) EXPECT_EQ(joiner(id).buffer().used(), 0);
}

// The game server's route calls the reference kept at loading; the other
// two look the global up at each payload.
TEST_F(ScriptMessagesTest, TheOtherRoutesLookTheFunctionUpAtEachPayload) {
  const Bytes whole = payload(4, 3);
  script("KEPT = NMSG_Accept NMSG_Accept = 5");
  // The global is now the number 5, while the cached reference still points at the recorder. Route
  // 795 therefore calls it, and the other two log their lines.
  for (uint16_t id : kRoutes) EXPECT_EQ(send(single(id, whole)), 0);
  EXPECT_EQ(acceptCalls(), 1);  // the kept reference
  EXPECT_EQ(logged("[CGame::onSR2CLuaMessage]: NMSG_Accept no function! \r\n"), 1u);
  EXPECT_EQ(logged("[CGame::onM2CLuaMessage]: NMSG_Accept no function! \r\n"), 1u);
  EXPECT_EQ(log_.messages().size(), 2u);
  // An empty reference is skipped without a line; the globals are called.
  client::scripts::cachedFunction("NMSG_Accept") = luabind::object();
  script("NMSG_Accept = KEPT KEPT = nil");
  log_.clear();
  for (uint16_t id : kRoutes) EXPECT_EQ(send(single(id, whole)), 0);
  // ACCEPT_TYPES still holds the one call from before; routes 1229 and 1364 add two, and 795 adds
  // none.
  EXPECT_EQ(acceptCalls(), 3);
  EXPECT_TRUE(log_.messages().empty());
  for (uint16_t id : kRoutes) EXPECT_EQ(joiner(id).buffer().used(), 0);
}

// A false answer is no failure of the message: the route logs it and still returns 0, and
// printAcceptMsg is left alone because it only follows a raised error.
TEST_F(ScriptMessagesTest, AFalseAnswerIsLogged) {
  const Bytes whole = payload(4, 3);
  for (const char* answer : {"false", "nil"}) {
    script(std::string("ACCEPT_ANSWER = '") + answer + "'");
    log_.clear();
    for (uint16_t id : kRoutes) {
      EXPECT_EQ(send(single(id, whole)), 0);
      EXPECT_EQ(logged(labelOf(id) + ": NMSG_Accept() return false! \r\n"), 1u) << answer;
    }
    EXPECT_EQ(printCalls(), 0);
  }
}

TEST_F(ScriptMessagesTest, AFailingCallIsLoggedAndPrintAcceptMsgFollows) {
  const Bytes whole = payload(4, 3);
  script("ACCEPT_ANSWER = 'error'");
  for (uint16_t id : kRoutes) {
    log_.clear();
    EXPECT_EQ(send(cut(id, whole, {5, 5})[0]), 0);
    EXPECT_EQ(send(cut(id, whole, {5, 5})[1]), 0);
    EXPECT_EQ(linesWith("[LUA]error occurred when call " + labelOf(id) + ": NMSG_Accept(). bug: "),
              1u);
    EXPECT_EQ(linesWith("accept failed"), 1u);
    // A call that raised has no answer, so the line for a false answer must not be added to the
    // error line.
    EXPECT_EQ(linesWith("return false"), 0u);
    EXPECT_EQ(joiner(id).buffer().used(), 0);
  }
  EXPECT_EQ(printCalls(), 3);
  // A failing printAcceptMsg is logged too, and the route goes on.
  script("PRINT_RAISES = true");
  log_.clear();
  EXPECT_EQ(send(single(1229, whole)), 0);
  EXPECT_EQ(linesWith("[LUA]error occurred when call [CGame::onSR2CLuaMessage]. bug: "), 1u);
  // PRINT_CALLS is raised before the recorder fails, so the failing call counts as the fourth.
  EXPECT_EQ(printCalls(), 4);
  script("ACCEPT_ANSWER = 'true' printAcceptMsg = nil");
  EXPECT_EQ(send(single(1229, whole)), 0);
  script("ACCEPT_ANSWER = 'error'");
  log_.clear();
  EXPECT_EQ(send(single(1229, whole)), 0);  // no printAcceptMsg: nothing more
  EXPECT_EQ(log_.messages().size(), 1u);
  // Three calls in the loop and three on route 1229. The recorder notes the type before it raises,
  // so failed calls count as well.
  EXPECT_EQ(acceptCalls(), 6);
}

// The fragments themselves are well formed, so send returns 0 and not -1; the refusal comes later,
// when the joined payload is decoded. One byte cannot hold the two-byte type, and the buffer must
// be emptied even though no script was called.
TEST_F(ScriptMessagesTest, APayloadTheCodecRefusesIsDroppedWithItsLine) {
  for (uint16_t id : kRoutes) {
    log_.clear();
    const uint8_t one = 7;
    EXPECT_EQ(send(cvgame::msg::encodeScriptFragment(id, &one, 1, false)), 0);
    EXPECT_EQ(logged(labelOf(id) + ": WriteSendMsg() return false! \r\r"), 1u);
    EXPECT_EQ(joiner(id).buffer().used(), 0);
    // A count of three elements with none after it.
    const uint8_t cutTable[4] = {7, 0, 3, 0};
    log_.clear();
    EXPECT_EQ(send(cvgame::msg::encodeScriptFragment(id, cutTable, 4, false)), 0);
    EXPECT_EQ(logged(labelOf(id) + ": WriteSendMsg() return false! \r\r"), 1u);
    EXPECT_EQ(joiner(id).buffer().used(), 0);
  }
  EXPECT_EQ(acceptCalls(), 0);
}

// A payload past the buffer's limit is dropped with the buffer's one line;
// the route then takes the next payload alone.
TEST_F(ScriptMessagesTest, APayloadPastTheLimitIsDroppedAndTheRouteGoesOn) {
  const std::vector<uint8_t> filler(15384, 'x');
  const Bytes full = cvgame::msg::encodeScriptFragment(1364, filler.data(), 15384, true);
  const uint32_t limit = joiner(1364).buffer().limit();
  // The division rounds down: 8388608 / 15384 gives 545 fragments, or 8384280 bytes. Only 4328
  // bytes remain, so the 546th fragment crosses the limit.
  const uint32_t fitting = limit / 15384;
  for (uint32_t i = 0; i < fitting; ++i) ASSERT_EQ(send(full), 0);
  EXPECT_EQ(joiner(1364).buffer().used(), static_cast<int32_t>(fitting * 15384));
  log_.clear();
  EXPECT_EQ(send(full), 0);
  EXPECT_EQ(linesWith("over limit"), 1u);
  EXPECT_EQ(log_.messages().size(), 1u);
  EXPECT_EQ(joiner(1364).buffer().used(), 0);
  const Bytes next = payload(8, 20);
  EXPECT_EQ(send(single(1364, next)), 0);
  ASSERT_EQ(accepted_.size(), 1u);
  EXPECT_EQ(accepted_[0], next);
  // The log was not cleared after the overflow, so a count of one shows that the next payload
  // brought no second line.
  EXPECT_EQ(linesWith("over limit"), 1u);
}

}  // namespace
}  // namespace cvgame::world::test
