// Cosplay looks over the own look: the stack of requests, pausing, the
// stall keeper's return to the stall look, the mount taken off, the seat
// hop; and the stall board.
#include <gtest/gtest.h>

#include "char_look_loading_fixture.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "script/event_dispatcher.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using Lines = std::vector<std::string>;

// Own look 1: every change ends at the look in force, own look kept.
TEST_F(LookTest, CosplayStackShowsTheLookOnTop) {
  LookChar c;
  c.setLook(1, 0);
  c.addCosplay(2);
  EXPECT_EQ(c.lookInForce(), 2u);
  c.addCosplay(3);
  EXPECT_EQ(c.lookInForce(), 3u);
  EXPECT_EQ(c.getLook(), 1u);
  c.removeCosplay(3);
  EXPECT_EQ(c.lookInForce(), 2u);
  c.removeCosplay(2);
  EXPECT_EQ(c.lookInForce(), 1u);
  EXPECT_EQ(c._pBaseModelConfig, nullptr);
  EXPECT_EQ(c._nCosplayLook, 0u);
}

TEST_F(LookTest, PauseShowsTheOwnLookAndContinueTheCosplay) {
  LookChar c;
  c.setLook(1, 0);
  c.pauseCosplay();  // no cosplay: nothing
  EXPECT_EQ(c.lookInForce(), 1u);
  c.Cosplay(3, true);
  c.pauseCosplay();
  EXPECT_EQ(c.lookInForce(), 1u);
  EXPECT_EQ(c._nCosplayLook, 3u);
  c.continueCosplay();
  EXPECT_EQ(c.lookInForce(), 3u);
  c.continueCosplay();  // already shown: nothing
  EXPECT_EQ(c.lookInForce(), 3u);
}

// Ending a cosplay: a player keeping a stall goes to the stall look,
// anyone else to its own look; without an own look kept nothing changes.
TEST_F(LookTest, EndingACosplayGoesToTheStallLookOrTheOwnLook) {
  struct Case {
    int32_t type, state;
    uint32_t after;
  };
  const Case cases[] = {
      {client::characters::CHARTYPE_PLAYER, 10, 35000},
      {client::characters::CHARTYPE_USER, 10, 35000},
      {client::characters::CHARTYPE_PLAYER, 2, 1},
      {client::characters::CHARTYPE_NPC, 10, 1},
  };
  for (const Case& k : cases) {
    LookChar c;
    c._nCharType = k.type;
    c.setLook(1, 0);
    c.Cosplay(3, true);
    c._eState = k.state;
    c.Cosplay(0, true);
    EXPECT_EQ(c.lookInForce(), k.after) << k.type << " " << k.state;
  }
  LookChar plain;
  plain.setLook(1, 0);
  EXPECT_FALSE(plain.applyCosplayLook(0, 1));
  EXPECT_EQ(plain.lookInForce(), 1u);
}

// A mount goes off for every change; a look that may not ride dismounts.
TEST_F(LookTest, CosplayOnAMountedCharacter) {
  struct Case {
    uint32_t look;
    Lines calls;
  };
  const Case cases[] = {
      {3, {"unMount", "mount none", "build 3 2.0,3.0,4.0", "headText"}},
      {2, {"mount none", "build 2 1.0,1.0,1.0", "headText"}},
  };
  for (const Case& k : cases) {
    LookChar c;
    c.setLook(1, 0);
    c._nHorseLook = 900;
    c._pMountModelConfig = client::characters::GetModelConfig(900);
    c.take();
    c.Cosplay(static_cast<int32_t>(k.look), true);
    EXPECT_EQ(c.take(), k.calls) << k.look;
    EXPECT_EQ(c._nHorseLook, -1);
    EXPECT_EQ(c._pMountModelConfig, nullptr);
  }
}

// The vehicle's passenger leaves its seat for the change and comes back.
class SeatVehicle : public LookChar {
 public:
  bool detachPassenger(client::characters::ActorLua*) override {
    seen.push_back("detach");
    return true;
  }
  bool attachPassenger(client::characters::ActorLua*) override {
    seen.push_back("attach");
    return true;
  }
};

TEST_F(LookTest, ASeatedCharacterHopsOffItsSeat) {
  SeatVehicle vehicle;
  vehicle.MPID = orvix::kernel::bxMPID(77, 1);
  world_.chars[vehicle.MPID.value()] = &vehicle;
  LookChar c;
  c.setLook(1, 0);
  c._mpidVehicle = vehicle.MPID;
  c.Cosplay(2, true);
  EXPECT_EQ(vehicle.take(), (Lines{"detach", "attach"}));
  EXPECT_EQ(c.lookInForce(), 2u);
  world_.chars.clear();
}

class StallBoardTest : public LookTest {
 protected:
  void SetUp() override {
    LookTest::SetUp();
    orvix::engine::RegisterGUIClasses();
    ownManager_ = orvix::engine::GUIManager::existing() == nullptr;
    orvix::engine::GUIManager::instance();
    // Events raised before, with no handler here, are let go.
    dispatcher().dispatchCustomEvents();
    static std::vector<std::string>* sink = nullptr;
    sink = &events_;
    for (uint32_t type :
         {CClientCharBase::CUSTOMEVENT_STALL, CClientCharBase::CUSTOMEVENT_CANCEL_STALL})
      dispatcher().regCustomEventHandler(
          type, "stallBoardTest",
          [](const orvix::kernel::CustomEvent* e, uint32_t) {
            sink->push_back(std::to_string(e->type) + " " + std::to_string(e->data1) + " " +
                            std::to_string(e->data2));
          },
          0);
  }
  void TearDown() override {
    for (uint32_t type :
         {CClientCharBase::CUSTOMEVENT_STALL, CClientCharBase::CUSTOMEVENT_CANCEL_STALL})
      dispatcher().regCustomEventHandler(type, "stallBoardTest", nullptr, 0);
    dispatcher().dispatchCustomEvents();
    if (ownManager_) orvix::engine::GUIManager::destroyInstance();
    LookTest::TearDown();
  }
  static orvix::kernel::EventDispatcher& dispatcher() {
    return orvix::kernel::getScriptListenerRegistry();
  }
  Lines events() {
    dispatcher().dispatchCustomEvents();
    return std::exchange(events_, {});
  }
  bool ownManager_ = false;
  Lines events_;
};

TEST_F(StallBoardTest, OpensAndClosesTheBoard) {
  LookChar c;
  c.MPID = orvix::kernel::bxMPID(5, 6);
  c._nScreenX = 300;
  c._nHeadScreenY = 120;
  c.setLook(1, 0);
  c.take();
  c.setStallBoard("My stall");
  ASSERT_NE(c._stallBoard, nullptr);
  const int32_t* rect = c._stallBoard->getRect();
  EXPECT_EQ((std::vector<int32_t>{rect[0], rect[1], rect[2], rect[3]}),
            (std::vector<int32_t>{250, 120, 100, 20}));
  EXPECT_EQ(c._stallBoard->getCaption(), "My stall");
  EXPECT_EQ(c._strStallName, "My stall");
  EXPECT_EQ(c.lookInForce(), 35000u);
  EXPECT_EQ(events(), (Lines{"18 5 6"}));
  // A new name takes the same board.
  orvix::engine::Widget* board = c._stallBoard.get();
  c.setStallBoard("Cheap");
  EXPECT_EQ(c._stallBoard.get(), board);
  EXPECT_EQ(c._stallBoard->getCaption(), "Cheap");
  events();

  const orvix::utils::AutoRef<orvix::engine::Widget> kept = c._stallBoard;
  ASSERT_NE(kept->getParent(), nullptr);
  c.setStallBoard("");
  EXPECT_EQ(c._stallBoard, nullptr);
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_EQ(c._strStallName, "");
  EXPECT_EQ(c.lookInForce(), 1u);
  EXPECT_EQ(events(), (Lines{"19 5 6"}));
}

// A keeper leaving the world while stalling takes its board with it.
TEST_F(StallBoardTest, AKeeperGoneLeavesNoBoard) {
  orvix::utils::AutoRef<orvix::engine::Widget> kept;
  {
    LookChar c;
    c.setLook(1, 0);
    c.setStallBoard("My stall");
    kept = c._stallBoard;
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->getParent(), nullptr);
  }
  EXPECT_EQ(kept->getParent(), nullptr);
  events();
}

}  // namespace
}  // namespace cvchars::test
