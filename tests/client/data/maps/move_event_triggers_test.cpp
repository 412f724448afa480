// Move-event triggers over a fake world, the real move-event configuration
// read from a generated "playermoveevent.xml", a recording message sink and
// hand-moved elapsed time.
#include "client/data/maps/move_event_triggers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/bindings/binding_steps.h"
#include "client/data/data_folder.h"
#include "script/lua_manager.h"
#include "zephrin/move_event.h"

namespace cvdata::test {
namespace {

// 100 reports both changes (sensibility 5), 101 entering only, 102 both with
// sensibility 0, 103 both with sensibility 1. Each area is a box of 5.
constexpr const char* kMoveEvents = R"xml(<root>
  <event npcid="100" checktype="1" sensibility="5" para1="5" para2="5" para3="5">
    <executein order="1" in_sa="1" func="1"/><executeout order="1" in_sa="1" func="2"/>
  </event>
  <event npcid="101" checktype="1" sensibility="5" para1="5" para2="5" para3="5">
    <executein order="1" in_sa="1" func="1"/><executeout order="1" in_sa="0" func="2"/>
  </event>
  <event npcid="102" checktype="1" sensibility="0" para1="5" para2="5" para3="5">
    <executein order="1" in_sa="1" func="1"/><executeout order="1" in_sa="1" func="2"/>
  </event>
  <event npcid="103" checktype="1" sensibility="1" para1="5" para2="5" para3="5">
    <executein order="1" in_sa="1" func="1"/><executeout order="1" in_sa="1" func="2"/>
  </event>
</root>)xml";

// World whose positions the tests set directly. A false result stands for a missing player or NPC
// and leaves the caller's array untouched.
class FakeMoveWorld : public MoveEventWorld {
 public:
  bool playerPosition(float position[3]) const override {
    if (!player) return false;
    for (int k = 0; k < 3; ++k) position[k] = (*player)[k];
    return true;
  }
  bool npcPosition(const bxMPID& npc, float position[3]) const override {
    const auto found = npcs.find(npc);
    if (found == npcs.end()) return false;
    for (int k = 0; k < 3; ++k) position[k] = found->second[k];
    return true;
  }
  // Starts well outside the boxes of 5 around the origin, so an NPC that appears there is
  // registered with the player outside.
  std::optional<std::array<float, 3>> player = std::array<float, 3>{100, 0, 100};
  std::map<bxMPID, std::array<float, 3>> npcs;
};

// Holds its own copy of the bytes, so a message can be checked after the sink call has returned.
struct SentMessage {
  std::vector<uint8_t> bytes;
  int wrap = 0;
};

// Fixture that joins the fake world, the loaded configuration and the recording sink to one
// trigger manager. Tests move the player or the NPCs, run time forward with frames(), then look at
// the registers and at sent_.
class MoveEventTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // The base class has to set up the data folder first, and the file has to exist before
    // loadConfig() reads it.
    write("playermoveevent.xml", kMoveEvents);
    ASSERT_TRUE(configs_.loadConfig());
    triggers_.setWorld(&world_);
    triggers_.setConfigs(&configs_);
    triggers_.setSink([this](const uint8_t* message, uint32_t length, int wrap) {
      sent_.push_back({std::vector<uint8_t>(message, message + length), wrap});
    });
  }

  // An NPC of the type at the origin, in view.
  MoveEventNpc appear(uint32_t npcId, bxMPID mpid) {
    MoveEventNpc npc{npcId, mpid};
    // The position goes in before the call because appearing already tests whether the player is
    // inside; DisappearRules depends on this when an NPC appears around a player who then stands
    // still.
    world_.npcs[mpid] = {0, 0, 0};
    triggers_.onNPCAppear(&npc);
    return npc;
  }
  void movePlayer(float x) {
    world_.player = std::array<float, 3>{x, 0, 0};
    triggers_.onPlayerMoved();
  }
  // With the NPC at the origin and a box of 5, x = 1 is inside and x = 50 is outside.
  void enter() { movePlayer(1); }
  void leave() { movePlayer(50); }
  void frames(int count, float elapsed = 1.0f) {
    for (int k = 0; k < count; ++k) triggers_.update(elapsed);
  }
  // at() throws for an NPC with no register, so a missing one fails the test instead of being
  // created.
  const PlayerMoveRegister& reg(bxMPID mpid) const { return triggers_.registers().at(mpid); }

  // configs_ and world_ are declared before triggers_, which is given pointers to them, so they
  // are destroyed after it.
  zephrin::MoveEventConfigMgr configs_{"/data/config/playermoveevent.xml"};
  FakeMoveWorld world_;
  PlayerMoveRegisterMgr triggers_;
  std::vector<SentMessage> sent_;
};

// The eight bytes all differ, so a swapped word or byte order would show in the message.
const bxMPID kNpcA{0x11223344, 0x55667788};
const bxMPID kNpcB{7, 1};

TEST_F(MoveEventTest, ReportSentOnceTheCountdownDropsBelowOne) {
  appear(100, kNpcA);
  EXPECT_FALSE(reg(kNpcA).inside);
  EXPECT_TRUE(reg(kNpcA).reportEntering && reg(kNpcA).reportLeaving);
  enter();
  EXPECT_TRUE(reg(kNpcA).inside);
  EXPECT_EQ(reg(kNpcA).countdown, 5);
  // The countdown goes from 5 to 1 in four units, and 1 is not yet below one. The fifth unit takes
  // it to 0 and sends the report.
  frames(4);
  EXPECT_TRUE(sent_.empty());
  frames(1);
  ASSERT_EQ(sent_.size(), 1u);
  // After two leading bytes come the two words of the NPC's id, low byte first. Byte 10 is 1 for
  // entering and 0 for leaving, and byte 11 tells whether this NPC also reports leaving.
  const std::vector<uint8_t> expected = {0x4F, 0x05, 0x44, 0x33, 0x22, 0x11,
                                         0x88, 0x77, 0x66, 0x55, 0x01, 0x01};
  EXPECT_EQ(sent_[0].bytes, expected);
  EXPECT_EQ(sent_[0].wrap, 1);
  frames(10);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(MoveEventTest, InAndOutWithinTheTimeSendsNothing) {
  appear(100, kNpcA);
  enter();
  frames(2);
  leave();
  EXPECT_FALSE(reg(kNpcA).inside);
  // Going back out while the entering is still pending cancels it. No countdown for leaving
  // starts, since the entering was not reported.
  EXPECT_EQ(reg(kNpcA).countdown, 0);
  frames(10);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(MoveEventTest, SensibilityZeroWaitsOneUnit) {
  appear(102, kNpcA);
  enter();
  // A sensibility of 0 is raised to a countdown of 1, so the report still waits for an update and
  // is not sent from within the move.
  EXPECT_EQ(reg(kNpcA).countdown, 1);
  EXPECT_TRUE(sent_.empty());
  frames(1);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(MoveEventTest, DisappearRules) {
  // Entering never reported: nothing.
  MoveEventNpc npc = appear(100, kNpcA);
  enter();
  frames(2);
  triggers_.onNPCDisappear(&npc);
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(triggers_.registers().empty());
  // Entering reported: the leaving is sent as the NPC goes.
  npc = appear(100, kNpcA);
  // The player has stood at x = 1 since the first part, so this entering comes from the appearance
  // alone.
  frames(5);
  ASSERT_EQ(sent_.size(), 1u);
  triggers_.onNPCDisappear(&npc);
  // The leaving goes out at once, with no countdown, because the register is removed along with
  // its NPC.
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1].bytes[10], 0);
  // An entering-only register says nothing as its NPC goes.
  sent_.clear();
  npc = appear(101, kNpcB);
  frames(5);
  ASSERT_EQ(sent_.size(), 1u);
  triggers_.onNPCDisappear(&npc);
  EXPECT_EQ(sent_.size(), 1u);
  // Must simply return; there is no register to look up.
  triggers_.onNPCDisappear(nullptr);
}

TEST_F(MoveEventTest, EnteringOnlyAndLeavingRegisters) {
  struct Case {
    uint32_t npcId;
    size_t afterEntering;
    size_t afterLeaving;
    uint8_t leavingFlag;
  };
  const Case cases[] = {{101, 1, 1, 0}, {100, 1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.npcId);
    sent_.clear();
    triggers_.clear();
    // The player has to be outside before the NPC appears. Otherwise the register would start out
    // inside and enter() would change nothing.
    leave();
    appear(c.npcId, kNpcB);
    enter();
    frames(5);
    EXPECT_EQ(sent_.size(), c.afterEntering);
    leave();
    frames(5);
    ASSERT_EQ(sent_.size(), c.afterLeaving);
    // The flag is checked in the entering message: 101 has in_sa="0" on its executeout and sends
    // 0, while 100 sends 1.
    EXPECT_EQ(sent_[0].bytes[11], c.leavingFlag);
    if (c.afterLeaving == 2) EXPECT_EQ(sent_[1].bytes[10], 0);
  }
}

TEST_F(MoveEventTest, ExecuteMovedAndClear) {
  leave();
  appear(100, kNpcA);
  appear(101, kNpcB);
  enter();
  triggers_.executeMoved(999);
  EXPECT_TRUE(sent_.empty());
  // Sends the pending report of this NPC type without waiting and sets its countdown from 5 to 0.
  // The register of type 101 keeps its own countdown.
  triggers_.executeMoved(100);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].bytes[10], 1);
  EXPECT_EQ(reg(kNpcA).countdown, 0);
  EXPECT_EQ(reg(kNpcB).countdown, 5);
  triggers_.clear();
  EXPECT_TRUE(triggers_.registers().empty());
  // The entering of the second NPC was still pending when clear() ran, so ten more units must not
  // send it.
  frames(10);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(MoveEventTest, ClearMessageOfAnyLength) {
  const uint8_t payload[3] = {1, 2, 3};
  for (uint32_t length : {0u, 3u, 100000u}) {
    appear(100, kNpcA);
    // For lengths 0 and 100000 the message pointer is null, so the handler must not read the
    // payload on the strength of its length.
    EXPECT_EQ(triggers_.onA2CClearNPC(length == 3 ? payload : nullptr, length, nullptr), 0);
    EXPECT_TRUE(triggers_.registers().empty());
  }
  EXPECT_TRUE(sent_.empty());
}

// Frames of 1/60 s: truncating each frame's time gave 0 and no countdown ever
// ran; the carried fraction makes 60 frames one unit.
TEST_F(MoveEventTest, ShortFramesStillRunTheCountdown) {
  appear(103, kNpcA);
  enter();
  // 59 frames add up to about 0.98 of a unit, so the countdown of 1 is still running.
  frames(59, 1.0f / 60.0f);
  EXPECT_TRUE(sent_.empty());
  // 61 more frames bring the total to about two units. The margin keeps float rounding of 1/60
  // from deciding the result, and the second unit must not send the report again.
  frames(61, 1.0f / 60.0f);
  EXPECT_EQ(sent_.size(), 1u);
  // Nothing odd from bad frame times.
  leave();
  triggers_.update(-5.0f);
  // A NaN added to the carried fraction would stay there and stop later countdowns. The normal
  // frame after these calls shows that time still runs.
  triggers_.update(std::numeric_limits<float>::quiet_NaN());
  triggers_.update(std::numeric_limits<float>::infinity());
  EXPECT_EQ(reg(kNpcA).countdown, 1);
  frames(1);
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(MoveEventTest, MissingPartsSkipTheTest) {
  MoveEventNpc unconfigured{555, kNpcB};
  triggers_.onNPCAppear(&unconfigured);
  EXPECT_TRUE(triggers_.registers().empty());
  triggers_.onNPCAppear(nullptr);
  EXPECT_TRUE(logged("[PlayerMoveRegisterMgr::onNPCAppear] pNPC is NULL\r\n"));
  // This register is not in the manager's list, so its methods can be called directly with parts
  // missing.
  PlayerMoveRegister loose(&triggers_);
  loose.initNPC(nullptr);
  EXPECT_TRUE(logged("[PlayerMoveRegister::initNPC] pNPC is NULL\r\n"));

  appear(100, kNpcA);
  world_.player.reset();
  triggers_.onPlayerMoved();
  EXPECT_TRUE(logged("[PlayerMoveRegister::onPlayerMoved] p_user is NULL\r\n"));
  world_.player = std::array<float, 3>{1, 0, 0};
  world_.npcs.clear();
  triggers_.onPlayerMoved();
  EXPECT_TRUE(logged("[PlayerMoveRegister::onPlayerMoved] npc not found!\r\n"));
  // The player now stands at x = 1, but without an NPC position the test is skipped and the
  // earlier state stays.
  EXPECT_FALSE(reg(kNpcA).inside);
  loose.npc = kNpcA;
  // Player and NPC positions are both present now, so the unconfigured type 555 is the one part
  // missing.
  loose.npcId = 555;
  world_.npcs[kNpcA] = {0, 0, 0};
  EXPECT_FALSE(loose.onPlayerMoved());
  EXPECT_TRUE(
      logged("[PlayerMoveRegister::onPlayerMoved] "
             "MoveEventConfigMgr::getInstance().getMoveEventConfig(555) return NULL\r\n"));
}

TEST_F(MoveEventTest, ScriptFunctionExecutesMoved) {
  // The script function works on the shared instance, not on the fixture's triggers_, so that
  // instance is wired to the same world, configuration and message list.
  PlayerMoveRegisterMgr& global = PlayerMoveRegisterMgr::getInstance();
  global.setWorld(&world_);
  global.setConfigs(&configs_);
  global.setSink([this](const uint8_t* message, uint32_t length, int wrap) {
    sent_.push_back({std::vector<uint8_t>(message, message + length), wrap});
  });
  // The player is placed near the NPC before it appears, so the entering is already pending when
  // the script runs and no update is needed.
  world_.player = std::array<float, 3>{1, 0, 0};
  world_.npcs[kNpcA] = {0, 0, 0};
  MoveEventNpc npc{100, kNpcA};
  global.onNPCAppear(&npc);
  LuaManager* lua = LuaManager::getInstance();
  cvbind::regAllLua();
  EXPECT_TRUE(lua->DoString("playerMoveExecuteMoved(100)"));
  EXPECT_EQ(sent_.size(), 1u);
  // The shared instance outlives this test. Its registers, its two pointers and the sink that
  // captures the fixture are dropped so that nothing later reaches destroyed objects.
  global.clear();
  global.setWorld(nullptr);
  global.setConfigs(nullptr);
  global.setSink(nullptr);
}

}  // namespace
}  // namespace cvdata::test
