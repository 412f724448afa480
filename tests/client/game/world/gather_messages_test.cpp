// The gathering and steal messages on the headless game object: the
// user's gathering with its wait bar and equipment lock, another player's
// gathering, their stops, the end of a steal, the hints of the error
// codes and the shortest lengths each message needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loot_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharNPC;
using cvgame::msg::Bytes;

class GatherMessagesTest : public LootGameTest {};

constexpr int32_t kGathering = 11;

// The user's gathering: its sound, the wait bar of the kind for the time,
// the gathering state, the equipment locked and the script's animation;
// the bar's completion hides it.
TEST_F(GatherMessagesTest, TheUsersGatheringRunsTheWaitBar) {
  CClientCharNPC* herb = resource(1002);
  ASSERT_EQ(
      handle(cvgame::msg::PlayerBeginGather{
          .gatherer = wire(me_->MPID), .resource = wire(herb->MPID), .kind = 1, .gatherMs = 1500}),
      0);
  EXPECT_EQ(noted("CSoundManager:play3D"), std::vector<std::string>{"CSoundManager:play3D 1001"});
  EXPECT_EQ(portCount("wait 1 1500"), 1u);
  EXPECT_EQ(portCount("lock equip"), 1u);
  EXPECT_EQ(me_->_eState, kGathering);
  EXPECT_EQ(scriptCalls(), std::vector<std::string>{"startAction,1"});
  ASSERT_TRUE(port_.completion);
  port_.completion();
  EXPECT_EQ(portCount("hide wait"), 1u);
  // Its stop: the equipment and the pet dialog freed, the animation ended.
  ASSERT_EQ(handle(cvgame::msg::PlayerStopGather{.gatherer = wire(me_->MPID)}), 0);
  EXPECT_EQ(portCount("unlock equip"), 1u);
  EXPECT_EQ(portCount("unlock pet"), 1u);
  EXPECT_EQ(scriptCalls().back(), "stopAction");
}

// The action played is the one the profession table answers for the
// message's kind, on the user and on another player alike; an answer of
// -1 plays none.
TEST_F(GatherMessagesTest, TheGatherersActionComesFromTheProfessionTable) {
  std::vector<int32_t> asked;
  int32_t answer = -1;
  game_.reset();
  GameServices made = lootServices();
  made.gatherAction = [&](uint16_t type) {
    asked.push_back(type);
    return answer;
  };
  game_ = std::make_unique<CGame>(made);
  me_ = user(1);
  CClientCharPlayer* other = player("ann", 5);
  CClientCharNPC* herb = resource(1002);
  const struct {
    uint8_t kind;
    int32_t action;
    const char* played;  // the actor method of the action, "" for none
  } cases[] = {{101, 22, "spell,0"},
               {104, 23, "hurted,0"},
               {107, 25, "dead,0"},
               {201, 27, "act_crtatk_hurted,0"},
               {102, -1, ""}};
  for (const auto& c : cases) {
    for (CClientCharPlayer* gatherer : {static_cast<CClientCharPlayer*>(me_), other}) {
      SCOPED_TRACE(gatherer->Name + " " + std::to_string(c.kind));
      asked.clear();
      answer = c.action;
      run("calls = {}");
      ASSERT_EQ(handle(cvgame::msg::PlayerBeginGather{.gatherer = wire(gatherer->MPID),
                                                      .resource = wire(herb->MPID),
                                                      .kind = c.kind,
                                                      .gatherMs = 100}),
                0);
      EXPECT_EQ(asked, std::vector<int32_t>{c.kind});
      // Another player's stop before it gathers uses an ability of its own.
      std::vector<std::string> played;
      for (const std::string& call : scriptsNoted(gatherer->Name + "."))
        if (call.rfind(gatherer->Name + ".useAbility", 0) != 0) played.push_back(call);
      const std::vector<std::string> expected =
          *c.played != 0 ? std::vector<std::string>{gatherer->Name + "." + c.played}
                         : std::vector<std::string>{};
      EXPECT_EQ(played, expected);
    }
  }
}

// Another player gathers without a bar: it stops, takes the state and
// the animation; its stop brings it back to idle only from gathering. A
// gatherer not in view changes nothing.
TEST_F(GatherMessagesTest, AnotherPlayersGatheringAndItsStop) {
  CClientCharPlayer* other = player("ann", 5);
  ASSERT_EQ(handle(cvgame::msg::PlayerBeginGather{
                .gatherer = wire(bxMPID{6, 1}), .resource = wire(bxMPID{77, 2}), .kind = 2}),
            0);
  EXPECT_TRUE(noted("CSoundManager:play3D").empty());
  EXPECT_TRUE(scriptsNoted("startAction").empty());
  ASSERT_EQ(handle(cvgame::msg::PlayerBeginGather{.gatherer = wire(other->MPID),
                                                  .resource = wire(bxMPID{77, 2}),
                                                  .kind = 2,
                                                  .gatherMs = 900}),
            0);
  EXPECT_EQ(other->_eState, kGathering);
  EXPECT_EQ(portCount("wait 2 900"), 0u);
  EXPECT_EQ(scriptsNoted("startAction"), std::vector<std::string>{"startAction,2"});
  ASSERT_EQ(handle(cvgame::msg::PlayerStopGather{.gatherer = wire(other->MPID)}), 0);
  EXPECT_EQ(other->_eState, 2);
  EXPECT_EQ(scriptCalls().back(), "stopAction");
  other->_eState = 5;
  ASSERT_EQ(handle(cvgame::msg::PlayerStopGather{.gatherer = wire(other->MPID)}), 0);
  EXPECT_EQ(other->_eState, 5);
  EXPECT_EQ(portCount("unlock equip"), 0u);
}

// The end of a steal puts the user back to idle without a contact NPC;
// another player's MPID changes nothing.
TEST_F(GatherMessagesTest, AStealsEndConcernsOnlyTheUser) {
  me_->_eState = kGathering;
  me_->setContactNPC(bxMPID{1002, 2}, 1002);
  ASSERT_EQ(handle(cvgame::msg::PlayerStopSteal{.player = wire(bxMPID{5, 1})}), 0);
  EXPECT_EQ(me_->_eState, kGathering);
  EXPECT_EQ(me_->getCurrContactNPCMPID(), (bxMPID{1002, 2}));
  ASSERT_EQ(handle(cvgame::msg::PlayerStopSteal{.player = wire(me_->MPID)}), 0);
  EXPECT_EQ(me_->_eState, 2);
  EXPECT_EQ(me_->getCurrContactNPCMPID(), (bxMPID{0, 0}));
}

// Each error code's hint; 0, 12 and any other code give the general one.
TEST_F(GatherMessagesTest, EachErrorCodeShowsItsHint) {
  const struct {
    uint8_t code;
    const char* key;
  } cases[] = {{0, "GATHER_ERROR_NOSUCCESSD"},  {1, "GATHER_ERROR_NPC"},
               {2, "GATHER_ERROR_NOTOOL"},      {3, "GATHER_ERROR_SKILLINDEX"},
               {4, "GATHER_ERROR_N0SKILL"},     {5, "GATHER_ERROR_NORESOURCE"},
               {6, "GATHER_ERROR_NOPOWER"},     {7, "GATHER_ERROR_BLOCK"},
               {8, "GATHER_ERROR_DITANCE"},     {9, "GATHER_ERROR_PLAYERSTATE"},
               {10, "GATHER_ERROR_TIME"},       {11, "GATHER_ERROR_ITEMGRID_FULL"},
               {12, "GATHER_ERROR_NOSUCCESSD"}, {255, "GATHER_ERROR_NOSUCCESSD"}};
  for (const auto& c : cases) {
    recorder_.calls.clear();
    ASSERT_EQ(handle(cvgame::msg::PlayerApplyErrorGather{.code = c.code}), 0);
    EXPECT_EQ(noted("hint "), std::vector<std::string>{std::string("hint ") + c.key})
        << int{c.code};
  }
}

// Code 5 while the user gathers removes the used-up resource NPC it is in
// contact with, before the hint; not while it does not gather, nor for
// the contact that names no NPC.
TEST_F(GatherMessagesTest, AUsedUpResourceLeavesTheView) {
  CClientCharNPC* herb = resource(1002);
  me_->setContactNPC(herb->MPID, 1002);
  ASSERT_EQ(handle(cvgame::msg::PlayerApplyErrorGather{.code = 5}), 0);
  EXPECT_EQ(game_->LookupNPC(herb->MPID), herb) << "the user does not gather";
  me_->_eState = kGathering;
  me_->setContactNPC(bxMPID{0xFFFFFFFFu, 0xFFFFFFFFu}, 0);
  ASSERT_EQ(handle(cvgame::msg::PlayerApplyErrorGather{.code = 5}), 0);
  EXPECT_EQ(game_->LookupNPC(herb->MPID), herb);
  me_->setContactNPC(herb->MPID, 1002);
  ASSERT_EQ(handle(cvgame::msg::PlayerApplyErrorGather{.code = 4}), 0);
  EXPECT_EQ(game_->LookupNPC(herb->MPID), herb);
  ASSERT_EQ(handle(cvgame::msg::PlayerApplyErrorGather{.code = 5}), 0);
  EXPECT_EQ(game_->LookupNPC(herb->MPID), nullptr);
}

// The shortest length each message needs: one byte less is refused with
// its line and -1 before anything changes; the shortest is taken.
TEST_F(GatherMessagesTest, ShortMessagesAreRefusedBeforeAnythingChanges) {
  CClientCharNPC* herb = resource(1002);
  me_->_eState = kGathering;
  me_->setContactNPC(herb->MPID, 1002);
  const struct {
    const char* name;
    Bytes bytes;
    size_t shortest;
  } cases[] = {
      {"GMA2C_PLAYER_BEGINGATHER",
       bytesOf(cvgame::msg::PlayerBeginGather{
           .gatherer = wire(me_->MPID), .resource = wire(herb->MPID), .kind = 1, .gatherMs = 100}),
       21},
      {"GMA2C_PLAYER_STOPGATHER",
       bytesOf(cvgame::msg::PlayerStopGather{.gatherer = wire(me_->MPID)}), 10},
      {"GMA2C_PLAYER_STOPSTEAL", bytesOf(cvgame::msg::PlayerStopSteal{.player = wire(me_->MPID)}),
       10},
      {"GMA2C_PLAYER_APPLYERRORGATHER", bytesOf(cvgame::msg::PlayerApplyErrorGather{.code = 5}), 3},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.bytes.size(), c.shortest) << c.name;
    std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.end() - 1);
    log_.clear();
    recorder_.calls.clear();
    EXPECT_EQ(handleBytes(cut), -1) << c.name;
    EXPECT_EQ(
        logged(std::string("[") + c.name + "] bad length " + std::to_string(cut.size()) + "\r\n"),
        1u)
        << c.name;
    EXPECT_TRUE(recorder_.calls.empty()) << c.name;
    EXPECT_TRUE(scriptCalls().empty()) << c.name;
    EXPECT_EQ(me_->_eState, kGathering) << c.name;
    EXPECT_EQ(game_->LookupNPC(herb->MPID), herb) << c.name;
  }
  // 402 takes its unread byte when it comes.
  Bytes stop = bytesOf(cvgame::msg::PlayerStopGather{.gatherer = wire(me_->MPID)});
  stop.push_back(0);
  EXPECT_EQ(handleBytes(stop), 0);
  EXPECT_EQ(portCount("unlock equip"), 1u);
}

}  // namespace
}  // namespace cvgame::world::test
