#pragma once
// The game view's input on the headless game: a recording dialog port for
// the tooltip, the menus, the toggles and the item use, a user whose
// script value is the Lua table "me", and characters of each type made
// and owned by the test (the hovered one is set directly).
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <cstdio>
#include <luabind/luabind.hpp>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/game/world/game_dialog_port.h"
#include "game_fixture.h"
#include "player_notice_fixture.h"
#include "zephrin/item_info.h"

namespace cvgame::world::test {

// The dialog port's calls of the game view, noted as text.
class RecordingInputPort : public GameDialogPort {
 public:
  // One prompt becomes one note: a line "Hi" of colour 0xFF00FF00 at 10, 20 gives "prompt 10,20
  // [Hi|FF00FF00]". Colours are padded to eight digits, so leading zeros stay visible.
  void showPrompt(const std::vector<PromptLine>& lines, int32_t x, int32_t y) override {
    std::string shown = "prompt " + std::to_string(x) + "," + std::to_string(y);
    for (const PromptLine& line : lines) {
      char colour[16];
      std::snprintf(colour, sizeof colour, "%08X", line.colour);
      shown += " [" + line.text + "|" + colour + "]";
    }
    note(shown);
  }
  void hidePrompt() override { note("hidePrompt"); }
  void hidePopMenus() override { note("hidePopMenus"); }
  void showPlayerPopMenu(client::characters::CClientCharBase& player, int32_t x,
                         int32_t y) override {
    note("playerMenu " + player.Name + " " + std::to_string(x) + "," + std::to_string(y));
  }
  bool questLogShown() override { return questShown; }
  // The note leaves questShown as it is. A test that toggles twice sets the field itself in
  // between, and the same holds for mapShown and the world map.
  void showQuestLog(bool shown) override { note(shown ? "questLog show" : "questLog hide"); }
  bool worldMapShown() override { return mapShown; }
  void openWorldMapAtPlayer(int32_t first, int32_t second) override {
    note("worldMap open " + std::to_string(first) + "," + std::to_string(second));
  }
  void hideWorldMap() override { note("worldMap hide"); }
  void zoomMiniMap(float factor, float least, float most) override {
    char text[64];
    // Four significant digits hide the rounding of floats: 1.1f is noted as 1.1.
    std::snprintf(text, sizeof text, "zoom %.4g [%.4g, %.4g]", factor, least, most);
    note(text);
  }
  bool inventorySlotSelected() override { return slotSelected; }
  // A null target is noted as "none". The two bytes are turned into numbers by to_string, so a
  // slot of 3 reads "3" and not as a character.
  void useSelectedItemOn(client::characters::CClientCharBase* target, uint8_t kind,
                         uint8_t petSlot) override {
    note("useItem " + (target != nullptr ? target->Name : std::string("none")) + " " +
         std::to_string(kind) + " " + std::to_string(petSlot));
  }
  // This index and the next differ, so the slot in a "useItem" note tells which of the two was
  // used.
  uint8_t currentPetIndex() override { return 3; }
  uint8_t lansquenetIndex() override { return 4; }
  void lookSelfStallGoods() override { note("ownStall"); }
  // The name is filled in whatever the state is, and the arguments do not matter: the answer is
  // the gatherState field.
  int32_t gatherProfessionState(uint32_t, int32_t, std::string& name) override {
    name = "Herbalism";
    return gatherState;
  }
  void toggleProfession() override { note("profession toggle"); }
  void closeNpcDialog() override { note("npcDialog close"); }
  // Unlike the other queries of this port, this one leaves a note, so a test can tell that the
  // picked slot was asked for.
  uint8_t getPickedSlot() override {
    note("give check");
    return 0xFF;
  }

  // The calls since the last read.
  std::vector<std::string> take() { return std::exchange(calls_, {}); }
  void note(const std::string& call) { calls_.push_back(call); }

  bool questShown = false;
  bool mapShown = false;
  bool slotSelected = false;
  int32_t gatherState = kGatherProfessionUnknown;

 private:
  std::vector<std::string> calls_;
};

class ViewInputTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    // The base's game goes before the new one is made, so the two never exist side by side.
    game_.reset();
    // The base's services are the start, and only the ones replaced below differ from them.
    GameServices made = services();
    made.dialogPort = &port_;
    made.notices = &notices_;
    // The step is added before the value is returned: with tick_ at 1000 and a step of 5 the first
    // reading is 1005 and the second 1010. With the default step of 0 time stands still.
    made.tickMs = [this] { return tick_ += tickStep_; };
    // The pointer leads into the map itself. Adding items later keeps it valid, as a std::map does
    // not move its entries, but erasing the item does not.
    made.itemInfo = [this](uint32_t id) -> const zephrin::ItemInfoClient* {
      const auto found = items_.find(id);
      return found != items_.end() ? &found->second : nullptr;
    };
    made.groundPick = [this](uint32_t, orvix::math::Vector3f& hit) {
      recorder_.note("groundPick");
      // Every pick hits this one point, so a walk that follows from it is noted with 4,9.
      hit = {4.0f, 0.0f, 9.0f};
      return true;
    };
    // The casts cut off fractions, so a distance of 2.7 is noted as 2. The height and the last
    // argument are left out of the note.
    made.walk = [this](CClientCharBase&, const orvix::math::Vector3f& point, float distance, bool) {
      recorder_.note("walk " + std::to_string(static_cast<int>(point.x)) + "," +
                     std::to_string(static_cast<int>(point.z)) + " " +
                     std::to_string(static_cast<int>(distance)));
      return int32_t{1};
    };
    // The two questions about what is shown or focused are answered from the fields and not noted,
    // so they do not crowd the record. Other operations are noted as "name:operation" and answered
    // 0.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t) {
      const std::string call = std::string(name) + ":" + std::string(operation);
      if (call == "CDlgNPC:isShow") return int64_t{npcShown_ ? 1 : 0};
      if (call == "CDlgChat:inputFocused") return int64_t{chatFocused_ ? 1 : 0};
      recorder_.note(call);
      return int64_t{0};
    });
    game_ = std::make_unique<CGame>(std::move(made));
    user_ = new NotedUser(recorder_, "user", bxMPID{1, 1});
    ASSERT_EQ(luaL_dostring(lua_, "me = {name = 'user'}"), 0);
    // The user's script value is the very table that scripts reach as "me", so a test can compare
    // or change it from either side.
    user_->_objUnit = luabind::globals(lua_)["me"];
    game_->setUser(user_);
    // No map is loaded in these tests, so the flag is set by hand.
    game_->m_bLevelLoaded = 1;
    // Making the game and setting its user may leave notes, so the records are emptied last.
    port_.take();
    cursors_.clear();
    recorder_.calls.clear();
    // Lua gets a plain pointer that does not keep the game alive, which is why TearDown sets the
    // global to nil before it resets the game.
    luabind::globals(lua_)["game"] = game_.get();
  }
  void TearDown() override {
    // A test may have pointed this at one of the owned characters, which are deleted below.
    game_->m_pHilightChar = nullptr;
    // A luabind object holds a reference in the Lua state, so it has to be dropped while that
    // state still exists. The user is reached through user_, hence before the game is reset.
    user_->_objUnit = luabind::object();
    for (auto& character : owned_) character->_objUnit = luabind::object();
    EXPECT_EQ(luaL_dostring(lua_,
                            "me = nil Actor = nil GetCursorType = nil "
                            "LuaMouseOperationEvent = nil events = nil SiegeWar = nil "
                            "Common = nil PK = nil Difficulty = nil Manor = nil "
                            "homeNpcPlayEffect = nil homeNpcDelEffect = nil "
                            "P2PchatDoSend = nil Ai = nil LOOT = nil game = nil "
                            "TARGETINFO_LUA_C = nil"),
              0);
    // The game goes before the characters, so it never outlives one that it still refers to.
    game_.reset();
    owned_.clear();
    HeadlessGameTest::TearDown();
  }
  // A character of the type owned by the test; its script value is a table
  // with its name.
  template <class Character = client::characters::CClientCharNPC>
  Character* make(const std::string& name, int32_t charType, uint32_t npcType = 0) {
    // Types without a default constructor are made with the single argument 0.
    std::unique_ptr<Character> character;
    if constexpr (std::is_default_constructible_v<Character>)
      character = std::make_unique<Character>();
    else
      character = std::make_unique<Character>(0);
    // The plain pointer is taken now because the owning one is moved away below. It stays valid
    // until TearDown.
    Character* made = character.get();
    made->Name = name;
    made->_nCharType = charType;
    if constexpr (std::is_base_of_v<client::characters::CClientCharNPC, Character>)
      made->_nNPCType = npcType;
    // The name goes into the Lua chunk between single quotes as it is, so it must not contain a
    // quote or a backslash.
    EXPECT_EQ(luaL_dostring(lua_, ("return {name = '" + name + "'}").c_str()), 0);
    made->_objUnit = luabind::object(luabind::from_stack(lua_, -1));
    // The chunk left its table on the stack. The object now holds its own reference, so the pop
    // brings the stack back to its former height.
    lua_pop(lua_, 1);
    owned_.push_back(std::move(character));
    return made;
  }
  // The events "LuaMouseOperationEvent" heard, as "click,mode,kind,name".
  void listenToScriptOperations() {
    // A subject that is a table with a name is noted by that name, anything else through tostring:
    // a click on nothing ends in "nil".
    script(
        "events = {} function LuaMouseOperationEvent(click, mode, kind, subject) "
        "events[#events + 1] = click .. ',' .. mode .. ',' .. kind .. ',' .. "
        "(type(subject) == 'table' and subject.name or tostring(subject)) end");
  }
  std::string events() {
    // The entries are joined by semicolons and the list is then emptied, so each read gives what
    // came since the last one. Without a listener the result is an empty text.
    const std::string heard = evaluate("return table.concat(events or {}, ';')");
    EXPECT_EQ(luaL_dostring(lua_, "events = {}"), 0);
    return heard;
  }
  void script(const std::string& chunk) {
    // On failure the Lua error message on top of the stack is shown. The assertion leaves only
    // this helper, so the test itself runs on.
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }

  // The game keeps the addresses of this port and of the notices, so both have to outlive it. The
  // reset in TearDown sees to that.
  RecordingInputPort port_;
  RecordingNotices notices_;
  NotedUser* user_ = nullptr;
  std::vector<std::unique_ptr<client::characters::CClientCharBase>> owned_;
  // What the dialogs point answers: the NPC dialog shown, the chat input
  // focused.
  bool npcShown_ = false;
  // The item table (an id it lacks has no record).
  std::map<uint32_t, zephrin::ItemInfoClient> items_;
  // The milliseconds clock: each reading moves it on by the step.
  uint32_t tick_ = 1000;
  uint32_t tickStep_ = 0;
  bool chatFocused_ = false;
  // The passengers of each vehicle by seat (null: a free seat).
};

}  // namespace cvgame::world::test
