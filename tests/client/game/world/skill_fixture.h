#pragma once
// The skill and combat messages on the headless game object: the game
// made again with recording effect, hint and connection services,
// a dialogs point that notes "name:operation value" and answers from a
// table, and characters whose actor tables note every method called on
// them in "calls" as "<label>.<method>,<arguments>".
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_npc.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/world/game_dialog_port.h"
#include "label_kind_points.h"
#include "player_appear_fixture.h"
#include "seating_test_vehicle.h"

namespace cvgame::world::test {

class SkillGameTest : public AppearingPlayerTest {
 protected:
  void SetUp() override {
    AppearingPlayerTest::SetUp();
    // The appearance fixture's player goes with its game; ours are made
    // here.
    game_.reset();
    player_ = nullptr;
    GameServices made = services();
    made.connection = &connection_;
    made.createEffect = [this](const char* name, const orvix::math::Vector3f&, float scale) {
      recorder_.note(std::string("createEffect ") + name + " " + std::to_string(scale));
      return int32_t{17};
    };
    made.deleteEffect = [this](int32_t id, float fade) {
      recorder_.note("deleteEffect " + std::to_string(id) + " " + std::to_string(fade));
    };
    made.showHint = [this](const char* key) { recorder_.note(std::string("hint ") + key); };
    made.questScriptEffect = [this](uint8_t kind, const bxMPID& target,
                                    const std::array<uint8_t, 32>& entry) {
      recorder_.note("questScriptEffect " + std::to_string(kind) + " " +
                     std::to_string(target.key) + "-" + std::to_string(target.index));
      questEntries_.push_back(entry);
    };
    game_ = std::make_unique<CGame>(made);
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      const std::string call = std::string(name) + ":" + std::string(operation);
      recorder_.note(call + " " + std::to_string(value));
      const auto found = answers_.find(call);
      return found != answers_.end() ? found->second : int64_t{0};
    });
    for (GamePoint* point : {&points_.effects})
      point->set([this](std::string_view name, std::string_view operation, int64_t value) {
        recorder_.note(std::string(name) + ":" + std::string(operation) + " " +
                       std::to_string(value));
        return int64_t{0};
      });
    ASSERT_EQ(luaL_dostring(lua_, R"(
      calls = {}
      function noteCall(...)
        local t = {}
        for i = 1, select("#", ...) do t[i] = tostring(select(i, ...)) end
        calls[#calls + 1] = table.concat(t, ",")
      end
      function unitName(u)
        if u == nil then return "nil" end
        return UNITS[u] or "?"
      end
      UNITS = {}
      -- An actor table that notes every method called on it.
      function notingActor(label)
        return setmetatable({}, {__index = function(t, method)
          return function(self, ...) noteCall(label .. "." .. method, ...) end
        end})
      end
    )"),
              0)
        << lua_tostring(lua_, -1);
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    recorder_.calls.clear();
    log_.clear();
  }
  // A character of the kind under its name, with a noting actor table.
  template <class Kind>
  Kind* make(const std::string& name, const bxMPID& id, int32_t charType) {
    Kind* character = new SinkingCharacter<Kind>(0);
    character->MPID = id;
    character->Name = name;
    character->_nCharType = charType;
    luabind::object actor =
        luabind::call_function<luabind::object>(luabind::globals(lua_)["notingActor"], name);
    character->_objActor = actor;
    luabind::globals(lua_)["UNITS"][character->_objUnit] = name;
    return character;
  }
  CClientCharPlayer* player(const std::string& name, uint32_t key) {
    auto* one = make<CClientCharPlayer>(name, bxMPID{key, 1}, client::characters::CHARTYPE_PLAYER);
    game_->addPlayer(one);
    return one;
  }
  CClientCharUser* user(uint32_t key = 1) {
    auto* one = make<CClientCharUser>("me", bxMPID{key, 1}, client::characters::CHARTYPE_USER);
    game_->setUser(one);
    return one;
  }
  CClientCharBase* npc(const std::string& name, uint32_t key, int32_t charType = 3) {
    auto* one = make<CClientCharBase>(name, bxMPID{key, 2}, charType);
    game_->addNPC(one);
    return one;
  }
  SeatingTestVehicle* vehicle(const std::string& name, uint32_t key) {
    auto* one =
        make<SeatingTestVehicle>(name, bxMPID{key, 8}, client::characters::CHARTYPE_VEHICLE);
    game_->addVehicle(one);
    return one;
  }

  template <typename Message>
  static cvgame::msg::Bytes bytesOf(const Message& message) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return bytes;
  }
  int handleBytes(const cvgame::msg::Bytes& bytes) {
    const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return game_->handleMessage(id, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  template <typename Message>
  int handle(const Message& message) {
    return handleBytes(bytesOf(message));
  }
  static cvgame::msg::Mpid wire(const bxMPID& id) {
    cvgame::msg::Mpid mpid;
    mpid.words[0] = id.key;
    mpid.words[1] = id.index;
    return mpid;
  }
  // The calls the scripts noted, and those the recorder saw that begin so.
  std::vector<std::string> noted(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : recorder_.calls)
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }
  std::vector<std::string> scriptsNoted(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& call : scriptCalls())
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }
  size_t loggedStartingWith(const std::string& start) const {
    size_t n = 0;
    for (const std::string& message : log_.messages()) n += message.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
  void run(const char* chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk), 0) << lua_tostring(lua_, -1);
  }
  // One default operation of the dialog port: the "<dialog>.<operation>"
  // its line names, and a call that checks its neutral answer.
  struct DefaultPortCase {
    const char* part;
    std::function<void(GameDialogPort&)> call;
  };
  // Calls each case twice on one default port: each writes exactly one
  // line, its own, on the first call.
  void expectOneLineEach(std::span<const DefaultPortCase> cases) {
    GameDialogPort port;
    for (const DefaultPortCase& c : cases) {
      log_.clear();
      c.call(port);
      c.call(port);
      EXPECT_EQ(log_.messages().size(), 1u) << c.part;
      EXPECT_EQ(loggedStartingWith(std::string("[GameDialogPort] ") + c.part + " is not there yet"),
                1u)
          << c.part;
    }
  }

  RecordingConnection connection_{recorder_};
  std::map<std::string, int64_t> answers_;
  // The entries handed to the quest scripts, in order.
  std::vector<std::array<uint8_t, 32>> questEntries_;
  // The characters' kind points: their magic effects noted as
  // "effect <name> <kind>".
  LabelKindPoints kinds_{&recorder_};
};

}  // namespace cvgame::world::test
