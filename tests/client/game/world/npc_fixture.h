#pragma once
// The NPC shop, teaching and conversation messages on the headless game
// object: the skill fixture's game made again with a recording dialog
// port, a goods-list store of its own, notices that answer "<KEY>" for a
// key ("[%s]" for "NPC_DIALOG_NAME") and NPCs of a type and database id.
// The scripts' "Task" and "FLY_POINT" note their calls in "calls"; the
// state rule lets the idle and talking user contact an NPC.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/goods_list.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/world/game_notices.h"
#include "skill_fixture.h"
#include "zephrin/entity_fsm.h"

namespace cvgame::world::test {

// Notes each operation of the NPC groups and the stall's hiding as
// "port:<call>"; the shop's and the stall's queries answer from its public
// fields.
class RecordingDialogPort : public GameDialogPort {
 public:
  // The recorder is held by reference and must outlive the port.
  explicit RecordingDialogPort(Recorder& recorder) : recorder_(recorder) {}
  void setTitle(const std::string& title) override { note("title " + title); }
  bool shopShown() override { return shown; }
  uint32_t shopListId() override { return listId; }
  bool shopWaitingPage() override { return waitingPage; }
  void createShop() override { note("create shop"); }
  void setShopFlag(uint8_t flag) override { note("shop flag " + std::to_string(flag)); }
  void setShopListId(uint32_t id) override { note("list " + std::to_string(id)); }
  void showShopToFront(uint8_t mode) override { note("to front, mode " + std::to_string(mode)); }
  void openShopWithRepair() override { note("open with repair"); }
  void openShopWithoutRepair() override { note("open without repair"); }
  void refreshShopPage() override { note("refresh page"); }
  void showNpcDialog() override { note("show dialog"); }
  void closeNpcDialog() override { note("close dialog"); }
  void SetName(const std::string& name) override { note("name " + name); }
  void SetDlgContent(const std::string& content) override { note("content " + content); }
  void SetPortraitByLookID(uint32_t look) override { note("portrait " + std::to_string(look)); }
  // The greeting queries answer without noting anything, so they leave no trace in portCalls().
  // For id 7 the answer is "hello7", and with 1 and 2 the longer form gives "say7,1,2".
  std::string getNPCHello(uint32_t id) override { return "hello" + std::to_string(id); }
  std::string getNPCHelloS(uint32_t id, uint32_t first, uint32_t second) override {
    return "say" + std::to_string(id) + "," + std::to_string(first) + "," + std::to_string(second);
  }
  void npcSays(client::characters::CClientCharBase& npc, const std::string& text) override {
    note("says " + npc.Name + " " + text);
  }
  // Notes how many entries arrived and not their bytes: two entries of 11 bytes give "skills 2".
  void setTeachSkills(std::span<const std::array<uint8_t, 11>> entries) override {
    note("skills " + std::to_string(entries.size()));
  }
  void setTeachRecipes(std::span<const std::array<uint8_t, 8>> entries) override {
    note("recipes " + std::to_string(entries.size()));
  }
  bool stallShown() override { return stallShows; }
  void hideStall() override { note("hide stall"); }

  // Used both to write the notes and to pick them out again, which keeps the port's calls apart
  // from the script calls in the same recorder.
  static constexpr const char* kPrefix = "port:";
  bool shown = false;
  uint32_t listId = 0;
  bool waitingPage = false;
  bool stallShows = false;

 private:
  void note(const std::string& call) { recorder_.note(kPrefix + call); }

  Recorder& recorder_;
};

class KeyNotices : public GameNotices {
 public:
  std::string text(const char* key) override {
    return std::string(key) == "NPC_DIALOG_NAME" ? "[%s]" : "<" + std::string(key) + ">";
  }
  std::string itemName(uint32_t id) override { return "item" + std::to_string(id); }
};

class NpcGameTest : public SkillGameTest {
 protected:
  void SetUp() override {
    SkillGameTest::SetUp();
    // The base's game is destroyed before the next is built. With the assignment below alone, the
    // new one would be constructed while the old still lived.
    game_.reset();
    GameServices made = services();
    made.connection = &connection_;
    made.dialogPort = &port_;
    made.goodsLists = &lists_;
    made.notices = &notices_;
    game_ = std::make_unique<CGame>(made);
    // Existing STATE tables are kept and just two rows are set. The Task functions read
    // LUA_CONTACT and EXTRA at each call, so a test can change their answers later; with EXTRA
    // unset, onNPCClick returns false.
    run(R"(
      STATE = STATE or {}
      STATE.EntityFSM = STATE.EntityFSM or {}
      STATE.EntityFSM[15] = {[2] = 8, [8] = 8}
      STATE.EntityFSM[23] = {[2] = 8, [8] = 8}
      LUA_CONTACT = false
      Task = {
        isNPCLuaContact = function(user, id) noteCall("isNPCLuaContact", id) return LUA_CONTACT end,
        onNPCClick = function(user, id) noteCall("onNPCClick", id) return EXTRA or false end,
      }
      FLY_POINT = {flyPointActive = function(id) noteCall("flyPointActive", id) end}
    )");
    zephrin::EntityFSM& rule = zephrin::EntityFSM::getInstance();
    if (!rule.loaded()) rule.loadStateFSM();
    ASSERT_TRUE(rule.loaded());
    me_ = user(1);
    // Drops what set-up itself noted and logged, so a test's counts start from zero.
    recorder_.calls.clear();
    log_.clear();
  }
  // The script globals are cleared before the base's tear-down, while the Lua state can still run
  // a chunk.
  void TearDown() override {
    run("STATE.EntityFSM[15] = nil STATE.EntityFSM[23] = nil Task = nil FLY_POINT = nil EXTRA = "
        "nil LUA_CONTACT = nil");
    SkillGameTest::TearDown();
  }
  // The NPC is handed to the game and not deleted here. Keys must differ within a test, because
  // the index is 2 for each NPC and the key alone tells their ids apart.
  client::characters::CClientCharNPC* shopNpc(const std::string& name, uint32_t key, uint32_t type,
                                              uint32_t databaseId) {
    auto* npc = new client::characters::CClientCharNPC();
    npc->MPID = bxMPID{key, 2};
    npc->Name = name;
    npc->_nNPCType = type;
    npc->DBID = databaseId;
    npc->_objActor =
        luabind::call_function<luabind::object>(luabind::globals(lua_)["notingActor"], name);
    game_->addNPC(npc);
    return npc;
  }
  // Puts the user in contact directly, without a click; the type is written last so that it is 0
  // whatever setContactNPC leaves there.
  void contact(client::characters::CClientCharNPC* npc) {
    me_->setContactNPC(npc->MPID, npc->DBID);
    me_->_cContactType = 0;
  }
  // The calls of the dialog port, in order, without their prefix.
  std::vector<std::string> portCalls() const {
    const std::string prefix = RecordingDialogPort::kPrefix;
    std::vector<std::string> out;
    // The search is pinned to position 0, so a call matches by its start alone: "port:list 77"
    // comes out as "list 77", and a script's call is skipped.
    for (const std::string& call : recorder_.calls)
      if (call.rfind(prefix, 0) == 0) out.push_back(call.substr(prefix.size()));
    return out;
  }
  size_t portCount(const std::string& call) const {
    return recorder_.count(RecordingDialogPort::kPrefix + call);
  }

  // The recorder belongs to a base class and is therefore constructed before the port binds to it.
  RecordingDialogPort port_{recorder_};
  cvdata::GoodsListManager lists_;
  KeyNotices notices_;
  CClientCharUser* me_ = nullptr;
};

}  // namespace cvgame::world::test
