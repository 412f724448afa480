// The small operations of the character base: targets, property updates
// from the server with the regeneration rates, the buff entries, the
// equipment records and the in-water state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/client_char_base.h"
#include "script/event_dispatcher.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;

class CharAccessTest : public ActorTest {};

// A target counts only when its type lies in the accepted range and its id isn't zero. Types 0 and
// 9 fail with a good id, type 3 fails with the id {0, 0}, and {0, 1} passes because one non-zero
// half is enough.
TEST_F(CharAccessTest, TargetNeedsAKindAndAnId) {
  CClientCharBase c(0);
  struct Case {
    uint8_t type;
    bxMPID id;
    bool has;
  } cases[] = {{0, {1, 0}, false},
               {9, {1, 0}, false},
               {3, {0, 0}, false},
               {1, {0, 1}, true},
               {7, {7, 0}, true}};
  for (const Case& k : cases) {
    c.setTargetInfo(k.type, 4, k.id);
    // The outputs start at values that no case expects, so the checks prove that getTargetInfo
    // writes all three even when it returns false: type 0, index 127 and a zero id.
    uint8_t type = 99, index = 99;
    bxMPID id{9, 9};
    EXPECT_EQ(c.hasTarget(), k.has) << int(k.type);
    EXPECT_EQ(c.getTargetInfo(type, id, index), k.has);
    EXPECT_EQ(type, k.has ? k.type : 0);
    EXPECT_EQ(index, k.has ? 4 : 127);
    EXPECT_EQ(id, k.has ? k.id : bxMPID{});
  }
  c.setTargetInfo(2, 4, bxMPID{5, 6});
  EXPECT_TRUE(c.isSameTarget(bxMPID{5, 6}, 2, 4));
  EXPECT_FALSE(c.isSameTarget(bxMPID{5, 6}, 2, 3));
  EXPECT_FALSE(c.isSameTarget(bxMPID{5, 7}, 2, 4));
}

TEST_F(CharAccessTest, PropertyUpdatesByIdAndTheirRecoveryTimes) {
  struct Case {
    int32_t id, value;
    bool handled;
  } cases[] = {{22, 5, false},  {70, 5, false}, {27, 5, false}, {23, 50, true}, {25, 8, true},
               {46, 150, true}, {63, 3, true},  {65, 40, true}, {31, 30, true}};
  CClientCharBase c(0);
  // The limit is raised first because the HP setter clamps to it; at the default limit of 10 the
  // 50 sent below would be cut.
  c.MaxHP = 100;
  for (int32_t& t : c._anRecoverTime) t = 500;
  for (const Case& k : cases) EXPECT_EQ(c.updatePro(k.id, k.value), k.handled) << k.id;
  EXPECT_EQ(c.getHP(), 50);
  EXPECT_EQ(c.getMaxHP(), 8);  // below HP: HP stays
  // Id 46 carries a percentage: 150 becomes the scale 1.5.
  EXPECT_FLOAT_EQ(c._fSpeedScale, 1.5f);
  EXPECT_FLOAT_EQ(c.getSpeed(2), 3.0f);
  EXPECT_EQ(c.getEP(), 3);
  EXPECT_EQ(c.getRage(), 30);
  EXPECT_EQ(c._anRecoverTime[0], 0);
  EXPECT_EQ(c._anRecoverTime[1], 500);  // MP was not set
  EXPECT_EQ(c._anRecoverTime[2], 0);
  EXPECT_EQ(c._anRecoverTime[3], 0);
}

TEST_F(CharAccessTest, RecoveryRateSettlesThroughTheClampingSetter) {
  CClientCharBase c(0);
  // The limit must come before the MP write, or 15 would be clamped to the default 10.
  c.MaxMP = 20;
  c.updatePro(24, 15);
  c.updatePro(67, 4);
  c._anRecoverTime[1] = 3000;  // three seconds at 4 a second: 12, capped at 20
  // Changing the rate first pays out the elapsed time at the old rate: 15 + 3 x 4 = 27, held at
  // 20. Paying at the new rate 1 would give 18.
  EXPECT_TRUE(c.updatePro(67, 1));
  EXPECT_EQ(c.getMP(), 20);
  EXPECT_EQ(c._nMPRecover, 1);
  EXPECT_EQ(c._anRecoverTime[1], 0);
}

TEST_F(CharAccessTest, BuffEntriesByIndex) {
  CClientCharBase c(0);
  // A packed record of 17 bytes: one index byte (7), then four-byte little-endian fields, the id
  // 42 and the time 1; the rest is zero.
  uint8_t record[17] = {7, 42, 0, 0, 0, 1, 0, 0, 0};
  c.setBuffers(1, record, sizeof record);
  EXPECT_EQ(int32_t{c.getLuaBuffer(7)._nID}, 42);
  EXPECT_TRUE(c.hasLuaBuffer(42));
  EXPECT_FALSE(c.hasLuaBuffer(43));
  // 60 is one past the last entry. Both bad indices must give an empty record and one log line;
  // clearing the log keeps the count per index.
  for (int32_t index : {60, -1}) {
    log_.clear();
    const zephrin::LuaBufferData empty = c.getLuaBuffer(index);
    EXPECT_EQ(int32_t{empty._nID}, 0);
    EXPECT_EQ(
        linesWith("[CClientCharBase::getLuaBuffer]: nIndex(" + std::to_string(index) + ") error! "),
        1);
  }
}

TEST_F(CharAccessTest, EquipmentRecordsFromTheirCompactForms) {
  CClientCharBase c(0);
  std::vector<uint8_t> bytes;
  // Slot 27 is the last valid one. Slot 40 is out of range, so its record is read past but not
  // stored.
  for (auto [id, slot] : {std::pair{1001u, 3}, std::pair{1002u, 40}, std::pair{1003u, 27}}) {
    zephrin::Item item;
    item.nID = id;
    item.cSlot = static_cast<uint8_t>(slot);
    zephrin::CompactItem compact{};
    // encode returns the bytes it used, and only those are appended, so the records lie back to
    // back.
    const int32_t n = item.encode(compact, false);
    bytes.insert(bytes.end(), compact.begin(), compact.begin() + n);
  }
  const uint32_t whole = static_cast<uint32_t>(bytes.size());
  bytes.push_back(0xFF);  // the start of a record cut short
  // An item left from before, which the new data doesn't mention, must be gone afterwards: the
  // data replaces the whole set.
  c._aEquip[5].nID = 9;
  EXPECT_EQ(c.setEquipData(bytes.data(), static_cast<uint32_t>(bytes.size())), whole);
  EXPECT_EQ(uint32_t{c._aEquip[3].nID}, 1001u);
  EXPECT_EQ(uint32_t{c._aEquip[27].nID}, 1003u);
  EXPECT_EQ(uint32_t{c._aEquip[5].nID}, 0u);
  int kept = 0;
  for (const zephrin::Item& item : c._aEquip) kept += item.nID != 0;
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(uint32_t{c.GetEquip(27)->nID}, 1003u);
  EXPECT_EQ(c.GetEquip(28), nullptr);
  EXPECT_EQ(c.GetEquip(-1), nullptr);
  EXPECT_EQ(c.getEquipSlot(27), c.GetEquip(27));
  EXPECT_EQ(c.getEquipSlot(28), nullptr);
  EXPECT_EQ(c.getEquipSlot(-1), nullptr);
}

TEST_F(CharAccessTest, InWaterStateRaisesItsEventOnlyOnAChange) {
  // The handler lambda captures nothing, so its counter is static, and it is reset because a
  // static outlives one run of the test.
  static int raised = 0;
  raised = 0;
  orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
  dispatcher.regCustomEventHandler(
      client::characters::CUSTOMEVENT_INWATER_STATE, "charAccessTest",
      [](const orvix::kernel::CustomEvent*, uint32_t) { ++raised; }, 0);
  CClientCharBase c(0);
  define(c, "function A.reset_act(self, v) rec('reset', v) end");
  // From 0, the calls 3, 3, 0 hold two changes; the repeated 3 must raise no event and call no
  // reset_act.
  c.setInWaterState(3);
  c.setInWaterState(3);
  c.setInWaterState(0);
  dispatcher.dispatchCustomEvents();
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(calls(), (std::vector<std::string>{"reset 0", "reset 0"}));
  EXPECT_TRUE(c.isSwimming() == false);
  // The dispatcher outlives this test, so the handler is replaced by null under the same event and
  // key.
  dispatcher.regCustomEventHandler(client::characters::CUSTOMEVENT_INWATER_STATE, "charAccessTest",
                                   nullptr, 0);
  dispatcher.dispatchCustomEvents();
}

TEST_F(CharAccessTest, StateChecks) {
  CClientCharBase c(0);
  EXPECT_FALSE(c.isDead());
  // States 7 and 12 both mean dead. The dead action is due only while _fDeadTime is zero, so it is
  // reset for the next state.
  for (int32_t state : {7, 12}) {
    c._eState = state;
    EXPECT_TRUE(c.isDead());
    EXPECT_TRUE(c.isNeedDoDeadAction());
    c._fDeadTime = 1.0f;
    EXPECT_FALSE(c.isNeedDoDeadAction());
    c._fDeadTime = 0.0f;
  }
  // The state is still 12 from the loop, so canAct doesn't look at death here; the coma flag alone
  // turns it off.
  EXPECT_TRUE(c.canAct());
  c._bComa = 1;
  EXPECT_FALSE(c.canAct());
  // The set holds 16 and the borders of 178 to 181 and 411 to 412; the second loop tries the
  // neighbours just outside.
  for (int32_t action : {16, 178, 181, 411, 412})
    EXPECT_TRUE(CClientCharBase::isActionInSet(action));
  for (int32_t action : {15, 177, 182, 410, 413})
    EXPECT_FALSE(CClientCharBase::isActionInSet(action));
}

}  // namespace
}  // namespace cvchars::test
