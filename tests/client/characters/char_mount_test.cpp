// The mount look: riding a look checks that the rider's own look allows
// it (look 0 and dismounting do not ask), hands the mount look's model
// description and scale to the actor's "mount" and answers what that
// gives; a mount item's look comes from "HORSE.getHorseLookID", and every
// item change raises the event of a look set or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "kind_points_fixture.h"
#include "script/event_dispatcher.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::GetModelConfig;

// Look 1 may ride, look 2 may not; 900 is a mount; look 0 is the default.
constexpr char kLooks[] =
    "<root>\n"
    "  <look id=\"0\"/>\n"
    "  <look id=\"1\" canRide=\"1\" scale=\"1.5\"/>\n"
    "  <look id=\"2\" scale=\"3\"/>\n"
    "  <look id=\"900\" scale3=\"2,3,4\"/>\n"
    "</root>\n";

// The item looks that the mount items show.
class MountPoints : public RecordingKindPoints {
 public:
  // Gives every item a look that can be told from its id: item 5 has look 50, so a recorded "look
  // 50 5" shows that both values reached the script in that order.
  int32_t itemLook(uint32_t id) override { return static_cast<int32_t>(id) * 10; }
};

class CharMountTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(kLooks));
    client::characters::setCharKindPoints(&mountPoints_);
    // The handler below has no captures, but it may use a static local. The static is set to null
    // once, while the next line points it at the current fixture's list, since each test runs in a
    // new fixture object.
    static std::vector<std::string>* sink = nullptr;
    sink = &events_;
    for (uint32_t type : {CClientCharBase::CUSTOMEVENT_MOUNT_LOOK_SET,
                          CClientCharBase::CUSTOMEVENT_MOUNT_LOOK_NONE})
      dispatcher().regCustomEventHandler(
          type, "charMountTest",
          [](const orvix::kernel::CustomEvent* e, uint32_t) {
            sink->push_back(std::to_string(e->type) + " " + std::to_string(e->data1) + " " +
                            std::to_string(e->data2));
          },
          0);
    // The rider's script writes down what it was handed and returns the global "answer". Riding
    // look 900 records "mount 900 2,3,4"; a missing description or scale is recorded as "none".
    define(rider_,
           "answer = true\n"
           "function A:mount(description, scale)\n"
           "  rec('mount', description and description:GetAttribute('id') or 'none',\n"
           "      scale and (scale.x .. ',' .. scale.y .. ',' .. scale.z) or 'none')\n"
           "  return answer\n"
           "end");
  }
  void TearDown() override {
    for (uint32_t type : {CClientCharBase::CUSTOMEVENT_MOUNT_LOOK_SET,
                          CClientCharBase::CUSTOMEVENT_MOUNT_LOOK_NONE})
      dispatcher().regCustomEventHandler(type, "charMountTest", nullptr, 0);
    // Runs after the handlers were replaced by null, so that events still waiting are not written
    // into the list of a fixture that is about to go.
    dispatcher().dispatchCustomEvents();
    // The Lua global c points at rider_, a member of this fixture, so it is cleared while the
    // script state can still be used and the rider still exists.
    EXPECT_TRUE(run("answer = nil; HORSE = nil; c = nil"));
    client::characters::ResetCharModelConfigForTest();
    KindTest::TearDown();
  }
  static orvix::kernel::EventDispatcher& dispatcher() {
    return orvix::kernel::getScriptListenerRegistry();
  }
  // Events wait in a queue until they are dispatched, so this delivers them first. It then empties
  // the list, and each call returns just what was raised since the last one.
  std::vector<std::string> events() {
    dispatcher().dispatchCustomEvents();
    return std::exchange(events_, {});
  }
  // Look 0 is a real look, so "none" needs a value of its own: all bits set.
  static uint32_t lookOf(const client::characters::CharModelConfig* look) {
    return look != nullptr ? look->_nLookID : 0xFFFFFFFFu;
  }
  int rideLines() const {
    return linesWith("[CClientCharBase::ShowPetRide] <qorwen> current model can't allow ride!\r\n");
  }

  MountPoints mountPoints_;
  CClientCharBase rider_{0};
  std::vector<std::string> events_;
};

TEST_F(CharMountTest, RidingALookAsksTheRidersOwnLook) {
  luabind::globals(L)["c"] = luabind::object(L, &rider_);
  struct Case {
    int own;  // -1: no look of its own
    int look;
    bool answer;
    const char* result;
    int horseLook;
    uint32_t mountLook;  // all bits set: none
    std::vector<std::string> calls;
  };
  // Look 2 has no canRide and is refused look 900, as is a rider without a look, but look 0 is
  // accepted without that check. For -1 there is no mount description and the scale is the rider's
  // own, so look 1 gives 1.5 three times. A script that answers false changes the result but does
  // not undo the look already set.
  const Case cases[] = {
      {1, 900, true, "true", 900, 900, {"mount 900 2,3,4"}},
      {1, 900, false, "false", 900, 900, {"mount 900 2,3,4"}},
      {2, 900, true, "false", 7, 0xFFFFFFFFu, {}},
      {-1, 900, true, "false", 7, 0xFFFFFFFFu, {}},
      {2, 0, true, "true", 0, 0, {"mount 0 1,1,1"}},
      {1, -1, true, "true", -1, 0xFFFFFFFFu, {"mount none 1.5,1.5,1.5"}},
      {-1, -1, true, "true", -1, 0xFFFFFFFFu, {"mount none none"}},
  };
  for (const Case& c : cases) {
    log_.clear();
    rider_._pModelConfig = c.own >= 0 ? GetModelConfig(static_cast<uint32_t>(c.own)) : nullptr;
    // 7 is a marker that no row asks for: it is still there afterwards just when the ride was
    // refused before anything was set.
    rider_._nHorseLook = 7;
    rider_._pMountModelConfig = nullptr;
    ASSERT_TRUE(run(std::string("answer = ") + (c.answer ? "true" : "false") + "; calls = {}"));
    EXPECT_EQ(shown("c:Mount(" + std::to_string(c.look) + ")"), c.result) << c.own << " " << c.look;
    EXPECT_EQ(rider_._nHorseLook, c.horseLook) << c.own << " " << c.look;
    EXPECT_EQ(lookOf(rider_._pMountModelConfig), c.mountLook) << c.own << " " << c.look;
    EXPECT_EQ(calls(), c.calls) << c.own << " " << c.look;
    // "false" has two sources. A refusal logs one line and makes no call to the script, while a
    // false from the script itself has a recorded call and logs no such line.
    EXPECT_EQ(rideLines(), c.result == std::string("false") && c.calls.empty() ? 1 : 0)
        << c.own << " " << c.look;
  }
  // The table is emptied in TearDown while the rider still exists, so its pointer into the table
  // is dropped first.
  rider_._pModelConfig = nullptr;
}

TEST_F(CharMountTest, AMountItemRidesTheLookTheHorseScriptGives) {
  luabind::globals(L)["c"] = luabind::object(L, &rider_);
  rider_._pModelConfig = GetModelConfig(1);
  ASSERT_TRUE(
      run("HORSE = {getHorseLookID = function(look, item)\n"
          "  rec('look', look, item)\n"
          "  if item == 5 then return 900 elseif item == 6 then return 'x' end\n"
          "  return nil\n"
          "end}"));
  struct Case {
    int item;
    int horseLook;
    std::vector<std::string> calls;
    const char* event;  // type, character type, database id
  };
  // Items 5, 6 and 7 ask the script; 'x' and nil are no look, so both end as a dismount with -1.
  // Items 0 and -3 do not reach the script at all, which is why their calls have no "look" entry.
  const Case cases[] = {
      {5, 900, {"look 50 5", "mount 900 2,3,4"}, "44 0 0"},
      {6, -1, {"look 60 6", "mount none 1.5,1.5,1.5"}, "45 0 0"},
      {7, -1, {"look 70 7", "mount none 1.5,1.5,1.5"}, "45 0 0"},
      {0, -1, {"mount none 1.5,1.5,1.5"}, "45 0 0"},
      {-3, -1, {"mount none 1.5,1.5,1.5"}, "45 0 0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run("calls = {}"));
    EXPECT_TRUE(run("c:setHorse(" + std::to_string(c.item) + ", 1)"));
    // The id is kept unsigned, so -3 is stored as 4294967293.
    EXPECT_EQ(rider_._nHorseID, static_cast<uint32_t>(c.item)) << c.item;
    EXPECT_EQ(rider_._nHorseLook, c.horseLook) << c.item;
    EXPECT_EQ(calls(), c.calls) << c.item;
    EXPECT_EQ(events(), std::vector<std::string>{c.event}) << c.item;
  }
  // A rider that may not ride keeps its look, but the item's look was set.
  rider_._pModelConfig = GetModelConfig(2);
  rider_._nHorseLook = -1;
  log_.clear();
  ASSERT_TRUE(run("calls = {}"));
  // The call succeeds and raises the "set" event 44 although the ride is refused: the event
  // follows the look found for the item, not the outcome of mounting.
  EXPECT_TRUE(run("c:setHorse(5, 0)"));
  EXPECT_EQ(rider_._nHorseLook, -1);
  EXPECT_EQ(rideLines(), 1);
  EXPECT_EQ(calls(), std::vector<std::string>{"look 50 5"});
  EXPECT_EQ(events(), std::vector<std::string>{"44 0 0"});
  // Without the script no look: a dismount, with the type check's line.
  rider_._pModelConfig = GetModelConfig(1);
  ASSERT_TRUE(run("HORSE = nil; calls = {}"));
  EXPECT_TRUE(run("c:setHorse(5, 0)"));
  EXPECT_EQ(rider_._nHorseLook, -1);
  EXPECT_EQ(linesWith("CClientCharBase::setHorse - HORSE"), 1);
  EXPECT_EQ(events(), std::vector<std::string>{"45 0 0"});
  rider_._pModelConfig = nullptr;
}

}  // namespace
}  // namespace cvchars::test
