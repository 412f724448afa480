// The local player's inventory members and buff-function walk, over a
// generated item table and an inventory of 150 slots with a room of 40 and
// locks, served through the item points.
#include <gtest/gtest.h>
#include <lua.h>

#include <cstring>
#include <luabind/luabind.hpp>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/bindings/item_functions.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "suite_item_table.h"
#include "zephrin/buffer_funcs.h"
#include "zephrin/item.h"
#include "zephrin/item_script.h"
#include "zephrin/lua_enum.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;

// Items: 5 stacks by count up to 20, 6 is used by number of uses, 7 is one
// per slot, 8 holds other items.
constexpr uint32_t kHerb = 5, kCharm = 6, kBlade = 7, kPouch = 8;

std::string itemTable() {
  cvdata::test::TestItem herb;
  herb.id = kHerb;
  herb.type = 0x1000;
  herb.count = 20;
  cvdata::test::TestItem charm;
  charm.id = kCharm;
  charm.type = 0x8000000;
  cvdata::test::TestItem blade;
  blade.id = kBlade;
  blade.type = 0x200;
  cvdata::test::TestItem pouch;
  pouch.id = kPouch;
  pouch.type = 0x2000000;
  return cvdata::test::itemBin({herb, charm, blade, pouch});
}

void setWord(zephrin::Item& item, size_t offset, uint16_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&item) + offset, &value, sizeof value);
}

class UserAdaptersTest : public CharClassTest {
 protected:
  static void SetUpTestSuite() { table_ = new SuiteItemTable(itemTable()); }
  static void TearDownTestSuite() { delete table_; }
  void SetUp() override {
    CharClassTest::SetUp();
    static const bool registered = [] {
      lua_State* state = LuaManager::getInstance()->getMainState();
      const luabind::object globals = luabind::globals(state);
      if (luabind::type(globals["Item"]) == LUA_TNIL) zephrin::registerItemScript(state);
      if (luabind::type(globals["AccountPoints"]) == LUA_TNIL)
        luabind::module(
            state)[luabind::class_<zephrin::AccountPoints>("AccountPoints")
                       .def_readonly("nPoint", &zephrin::AccountPoints::nPoint)
                       .def("markActivityFlag", &zephrin::AccountPoints::markActivityFlag)];
      if (luabind::type(globals["LuaBufferFuncData"]) == LUA_TNIL)
        luabind::module(state)[luabind::class_<zephrin::LuaBufferFuncData>("LuaBufferFuncData")
                                   .def_readonly("_nFunc", &zephrin::LuaBufferFuncData::_nFunc)
                                   .def_readonly("_nValue", &zephrin::LuaBufferFuncData::_nValue)];
      return true;
    }();
    (void)registered;
    // Slot 0 locked herbs (2), slot 2 herbs (4), slot 3 a pouch holding 3
    // herbs, slot 4 a charm of 9 uses, slot 5 a full stack, slot 6 a blade,
    // slot 7 a locked charm of 4 uses, slot 39 one herb; slot 45 lies past
    // the room.
    put(0, kHerb, 2);
    put(2, kHerb, 4);
    put(3, kPouch, 0);
    setWord(slots_[3], 19, kHerb);
    setWord(slots_[3], 21, 3);
    put(4, kCharm, 0).setNumberOfUses(9);
    put(5, kHerb, 20);
    put(6, kBlade, 0);
    put(7, kCharm, 0).setNumberOfUses(4);
    put(39, kHerb, 1);
    put(45, kHerb, 50);
    locked_ = {0, 7};
    cvbind::ItemScriptPoints& points = cvbind::itemScriptPoints();
    points.getInvRoomCount = [this] { return room_; };
    points.getInvItem = [this](uint8_t slot) { return &slots_[slot]; };
    points.isInvItemLocked = [this](uint8_t slot) {
      for (int s : locked_)
        if (s == slot) return true;
      return false;
    };
    points.setInvItemIsLock = [this](uint8_t slot, bool on) {
      std::erase(locked_, slot);
      if (on) locked_.push_back(slot);
    };
    user_ = std::make_unique<CClientCharUser>(0);
    luabind::globals(L)["u"] = user_.get();
  }
  void TearDown() override {
    cvbind::itemScriptPoints() = cvbind::ItemScriptPoints{};
    EXPECT_TRUE(run("u = nil; t = nil; Buffer = nil"));
    CharClassTest::TearDown();
  }
  zephrin::Item& put(int slot, uint32_t id, uint16_t count) {
    slots_[slot].nID = id;
    slots_[slot].wCountOrEndure = count;
    return slots_[slot];
  }
  std::unique_ptr<CClientCharUser> user_;
  zephrin::Item slots_[150];
  std::vector<int> locked_;
  int32_t room_ = 40;
  static SuiteItemTable* table_;
};

SuiteItemTable* UserAdaptersTest::table_ = nullptr;

TEST_F(UserAdaptersTest, RoomSlotsAndTheFreeSlotSearch) {
  EXPECT_EQ(value<int>("u:getInvRoomCount()"), 40);
  EXPECT_EQ(value<int>("u:getInvItem(39)._nID"), 5);
  for (const char* slot : {"-1", "40", "45", "150", "300"})
    EXPECT_EQ(value<std::string>("type(u:getInvItem(" + std::string(slot) + "))"), "nil") << slot;
  // Eight of the 40 slots of the room are used; slot 45 is not counted.
  EXPECT_EQ(value<int>("u:getEmptyInvCount()"), 32);
  struct Case {
    const char* call;
    int expected;
  };
  const Case cases[] = {
      {"u:isInvEmptyEnough(32) and 1 or 0", 1},
      {"u:isInvEmptyEnough(33) and 1 or 0", 0},
      {"u:isInvEmptyEnough(0) and 1 or 0", 1},
      {"u:isInvEmptyEnough(-5) and 1 or 0", 1},
      // A stack with room gives 0 whatever slot it is in: slot 2 (4 + 10),
      // the locked slot 0 (2 + 17), slot 39 (1 + 19).
      {"u:getFirstEmptyInventory(5, 10)", 0},
      {"u:getFirstEmptyInventory(5, 17)", 0},
      {"u:getFirstEmptyInventory(5, 19)", 0},
      // No stack has room, or the item does not stack: the first empty slot.
      {"u:getFirstEmptyInventory(5, 20)", 1},
      {"u:getFirstEmptyInventory(7, 1)", 1},
      {"u:getFirstEmptyInventory(6, 1)", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(value<int>(c.call), c.expected) << c.call;
  // Locks go to slots that hold an item within the room; others are
  // refused with the line.
  EXPECT_TRUE(run("u:lockItem(2, true) u:lockItem(0, false)"));
  EXPECT_EQ(locked_, (std::vector<int>{7, 2}));
  for (const char* slot : {"1", "-1", "40", "45", "300"}) {
    log_.clear();
    EXPECT_TRUE(run("u:lockItem(" + std::string(slot) + ", true)"));
    EXPECT_EQ(linesWith("[CClientCharUser::luaLockItem]Item is invalid "), 1) << slot;
  }
  EXPECT_EQ(locked_, (std::vector<int>{7, 2}));
  // A full room has no free slot.
  room_ = 8;
  put(1, kBlade, 0);
  EXPECT_EQ(value<int>("u:getFirstEmptyInventory(7, 1)"), 255);
  EXPECT_EQ(value<int>("u:getEmptyInvCount()"), 0);
}

TEST_F(UserAdaptersTest, ItemIndexListsCollectMatchingSlots) {
  struct Case {
    const char* call;
    const char* expected;  // the total, then the slots listed
    const char* error;     // the Error line, or null
  };
  const char* kZero = "[luaMakeItemIndexList]: nItemID == 0 or nCount == 0! \r\n";
  const char* kUseZero = "[luaMakeUseItemIndexList]: nItemID == 0 or nCount == 0! \r\n";
  const Case cases[] = {
      // By count: the pouch's held herbs count, locked slots only when asked,
      // nothing past the room.
      {"u:makeItemIndexList(t, 5, -1, false)", "28 2,3,5,39", nullptr},
      {"u:makeItemIndexList(t, 5, -1, true)", "30 0,2,3,5,39", nullptr},
      // A limit ends the list at the slot that reaches it.
      {"u:makeItemIndexList(t, 5, 3, false)", "4 2", nullptr},
      {"u:makeItemIndexList(t, 5, 5, false)", "7 2,3", nullptr},
      // By uses, and one per slot.
      {"u:makeItemIndexList(t, 6, -1, false)", "9 4", nullptr},
      {"u:makeItemIndexList(t, 6, -1, true)", "13 4,7", nullptr},
      {"u:makeItemIndexList(t, 7, -1, false)", "1 6", nullptr},
      {"u:makeItemIndexList(t, 0, 1, false)", "0 ", kZero},
      {"u:makeItemIndexList(t, 5, 0, false)", "0 ", kZero},
      // Only items used by number of uses, matched by their own id.
      {"u:makeUseItemIndexList(t, 6, -1, true)", "13 4,7", nullptr},
      {"u:makeUseItemIndexList(t, 6, 5, false)", "9 4", nullptr},
      {"u:makeUseItemIndexList(t, 0, -1, true)", "0 ", kUseZero},
      {"u:makeUseItemIndexList(t, 5, -1, true)", "0 ",
       "[luaMakeUseItemIndexList]: type(4096) is not ITEM_USE_NUMBER! \r\n"},
      // The kind test comes before the table test.
      {"u:makeUseItemIndexList(nil, 5, -1, true)", "0 ",
       "[luaMakeUseItemIndexList]: type(4096) is not ITEM_USE_NUMBER! \r\n"},
  };
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_EQ(listed(c.call), c.expected) << c.call;
    if (c.error != nullptr) EXPECT_EQ(linesWith(c.error), 1) << c.call;
  }
  // Not a table: the type check's line and 0.
  log_.clear();
  EXPECT_EQ(listed("u:makeItemIndexList(7, 5, -1, false)"), "0 ");
  EXPECT_EQ(linesWith("luaMakeItemIndexList"), 1);
}

// A script error while the table fills ends the list with its line; what
// was stored stays.
TEST_F(UserAdaptersTest, AScriptErrorHalfwayKeepsWhatWasStored) {
  ASSERT_TRUE(
      run("t = setmetatable({}, {__newindex = function(t, k, v)\n"
          "  if k == 2 then error('the list is full') end\n"
          "  rawset(t, k, v) end})\n"
          "got = u:makeItemIndexList(t, 5, -1, false)"));
  EXPECT_EQ(value<int>("got"), 0);
  EXPECT_EQ(value<int>("rawget(t, 1)"), 2);
  EXPECT_EQ(value<std::string>("type(rawget(t, 2))"), "nil");
  EXPECT_EQ(linesWith(failureLine("luaMakeItemIndexList", "")), 1);
  EXPECT_EQ(linesWith("the list is full"), 1);
}

// Uses summed in 32 bits would wrap after two slots of 2^31 and run past a
// limit just below 2^32; in 64 bits the list ends at the second slot.
TEST_F(UserAdaptersTest, IndexListSumsDoNotWrapPastTheLimit) {
  for (int slot : {10, 11, 12}) put(slot, kCharm, 0).setNumberOfUses(0x80000000u);
  EXPECT_EQ(listed("u:makeUseItemIndexList(t, 6, -2, false)"), "2147483647 4,10,11");
  EXPECT_EQ(listed("u:makeItemIndexList(t, 6, -2, false)"), "2147483647 4,10,11");
}

// The walk gives every function record of the type over the player's buffs
// once, then nil, then starts again; it goes on where the last call left it.
TEST_F(UserAdaptersTest, BuffFunctionWalkGivesEachRecordOnce) {
  user_->_buffers.entries[1]._nID = 11;
  user_->_buffers.entries[4]._nID = 12;
  user_->_buffers.entries[59]._nID = 13;
  user_->_buffers.entries[59]._nValue2 = 7;
  ASSERT_TRUE(
      run("Buffer = { getBufferBaseFuncList = function(id, kind, v)\n"
          "  if kind ~= 2 then return {} end\n"
          "  if id == 11 then return {{nFunc = 1, nValue = 10}, {nFunc = 2, nValue = 20}} end\n"
          "  if id == 13 then return {{nFunc = 3, nValue = 30 + v}} end\n"
          "  return {} end }\n"
          "function walk(kind)\n"
          "  local r = u:traversalLuaBufferFunc(kind)\n"
          "  return r and (r._nFunc .. ':' .. r._nValue) or 'nil' end"));
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(value<std::string>("walk(2)"));
  EXPECT_EQ(seen, (std::vector<std::string>{"1:10", "2:20", "3:37", "nil", "1:10"}));
  // Another type finds nothing from where the walk stood and starts again.
  EXPECT_EQ(value<std::string>("walk(1)"), "nil");
  EXPECT_EQ(value<std::string>("walk(2)"), "1:10");
  EXPECT_TRUE(run("walk = nil"));
}

// A world that holds one character, found by its id.
class ContactWorld : public client::characters::CharacterWorld {
 public:
  client::characters::CClientCharBase* GetUser() override { return nullptr; }
  client::characters::CClientCharBase* LookupChar(const orvix::kernel::bxMPID& id) override {
    return present != nullptr && id == present->MPID ? present : nullptr;
  }
  int32_t getLevel() override { return 0; }
  int32_t getStage() override { return 4; }
  void onCharPositionChanged(client::characters::CClientCharBase*) override {}
  void removeAttachedEffects(const client::characters::CClientCharBase*) override {}
  client::characters::CClientCharBase* present = nullptr;
};

TEST_F(UserAdaptersTest, ContactNpcHealthChecksAndCountdown) {
  ContactWorld world;
  client::characters::setCharacterWorld(&world);
  client::characters::CClientCharPlayer npc(0);
  npc.MPID = orvix::kernel::bxMPID(3, 9);
  npc.setDBID(77);
  user_->_mpidContactNPC = npc.MPID;
  // Not in the world: 0 and nil.
  EXPECT_EQ(value<int>("u:getDialogNpc()"), 0);
  EXPECT_EQ(value<std::string>("type(u:getDialogNPC())"), "nil");
  world.present = &npc;
  EXPECT_EQ(value<int>("u:getDialogNpc() + u:getCurrContactNPCDBID()"), 154);
  EXPECT_EQ(value<int>("u:getDialogNPC().DBID"), 77);
  client::characters::setCharacterWorld(nullptr);

  // The maximum of "EXTRA" truncated, against the current value.
  zephrin::attributeTypeEnum().push("EXTRA", 4);
  ASSERT_TRUE(
      run("maxima = {_nHPMax = 100.9, _nMPMax = 0/0}\n"
          "Attribute = { luaGetEntityAttribute = function(u, t, k) return maxima[k] end }"));
  user_->HP = 100;
  user_->MP = 5;
  EXPECT_FALSE(value<bool>("u:checkHPNotFull()"));
  user_->HP = 99;
  EXPECT_TRUE(value<bool>("u:checkHPNotFull()"));
  // A maximum that is not a number is never above the current value.
  EXPECT_FALSE(value<bool>("u:checkMPNotFull()"));
  EXPECT_TRUE(run("Attribute = nil; maxima = nil"));
  zephrin::attributeTypeEnum().clear();

  EXPECT_TRUE(run("u:setTimeLeftForBattleStateEnd(3)"));
  EXPECT_EQ(user_->_fBattleStateLeft, 3.0f);
  EXPECT_EQ(value<int>("u:itemType2AtkType(5)"), 0);
  // The account points are the player's own record.
  user_->_accountPoints.nPoint = 120;
  EXPECT_EQ(value<int>("u:getAccountPoints().nPoint"), 120);
  EXPECT_TRUE(run("u:getAccountPoints():markActivityFlag(3, true)"));
  EXPECT_EQ(user_->_accountPoints.nActivityFlag, 8u);
}

}  // namespace
}  // namespace cvchars::test
