#pragma once
// The keyboard on the headless game object: the test's set of held keys,
// a local player that records the abilities, stops and jumps it is asked
// for, dialogs that record their calls, and ability ids from the scripts'
// "Ability.abilityName2ID" (1 for the first name of kAbilityNames, ...).
#include <array>
#include <set>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/game/world/game_dialog_port.h"
#include "client/game/world/keyboard.h"
#include "game_fixture.h"
#include "zephrin/ability_cache.h"

namespace cvgame::world::test {

inline constexpr std::array<const char*, 15> kAbilityNames = {
    "RunForward",   "RunForwardLeft",  "RunForwardRight",
    "RunBackward",  "RunBackwardLeft", "RunBackwardRight",
    "RunLeft",      "RunRight",        "TurnLeft",
    "TurnRight",    "RunUp",           "StopRunUp",
    "TurnToCamera", "StopTurn",        "Jump"};

// Engine key codes.
inline constexpr uint32_t kEnterKey = 4;
inline constexpr uint32_t kSpaceKey = 7;
inline constexpr uint32_t digitKey(int digit) { return 22 + static_cast<uint32_t>(digit); }
inline constexpr uint32_t letterKey(char c) { return 44 + static_cast<uint32_t>(c - 'A'); }
inline constexpr uint32_t functionKey(int n) { return 96 + static_cast<uint32_t>(n); }
inline constexpr uint32_t kCtrlKey = 118;
inline constexpr uint32_t kAltKey = 120;
inline constexpr uint32_t kShiftKey = 116;

// The local player: every ability, stop and jump is one entry of calls.
class RecordingUser : public client::characters::CClientCharUser {
 public:
  explicit RecordingUser(std::vector<std::string>& calls) : CClientCharUser(0), calls_(calls) {
    MPID = bxMPID{1, 1};
  }
  int32_t useAbility(int32_t id, uint8_t sync, uint8_t force, uint8_t fromInput) override {
    const std::string name = id >= 1 && id <= static_cast<int32_t>(kAbilityNames.size())
                                 ? kAbilityNames[static_cast<size_t>(id - 1)]
                                 : "id " + std::to_string(id);
    calls_.push_back(name);
    lastArguments =
        std::to_string(sync) + "," + std::to_string(force) + "," + std::to_string(fromInput);
    return refused.count(name) != 0 ? 1 : 0;
  }
  void StopMove() override { calls_.push_back("StopMove"); }
  void stopTurn() override { calls_.push_back("stopTurn"); }
  bool isJumping() override { return jumping; }
  int32_t useAbilityJump() override {
    calls_.push_back("jump");
    return 0;
  }

  std::set<std::string> refused;
  bool jumping = false;
  std::string lastArguments;

 private:
  std::vector<std::string>& calls_;
};

// The interface parts: each call is one entry of calls.
class RecordingKeyboardDialogs : public core::KeyboardDialogs {
 public:
  explicit RecordingKeyboardDialogs(std::vector<std::string>& calls) : calls_(calls) {}
  void pressBarDigit(int32_t entry, int32_t vehicleSlot) override {
    calls_.push_back("bar " + std::to_string(entry) + " vehicle " + std::to_string(vehicleSlot));
  }
  void pressBarFunction(int32_t slot) override {
    calls_.push_back("bar list " + std::to_string(slot));
  }
  void sendQuickChat(int32_t line) override { calls_.push_back("chat " + std::to_string(line)); }
  void playToolbarSound(int32_t button) override {
    calls_.push_back("sound " + std::to_string(button));
  }
  void showChatLogFully() override { calls_.push_back("chat log"); }
  void flipWindowedMode() override { calls_.push_back("windowed"); }
  void createEquipDialog() override { calls_.push_back("equip made"); }

 private:
  std::vector<std::string>& calls_;
};

// The dialog port's toggles, recorded.
class RecordingTogglePort : public GameDialogPort {
 public:
  explicit RecordingTogglePort(std::vector<std::string>& calls) : calls_(calls) {}
  void toggleInventory() override { calls_.push_back("inventory"); }
  void toggleProfession() override { calls_.push_back("profession"); }
  void togglePetDialog() override { calls_.push_back("pet"); }
  // The quest log and the world map are hidden: their toggles show them.
  void showQuestLog(bool shown) override {
    if (shown) calls_.push_back("quest log");
  }
  void openWorldMapAtPlayer(int32_t, int32_t) override { calls_.push_back("world map"); }

 private:
  std::vector<std::string>& calls_;
};

class KeyboardTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    std::string names = "local ids = {";
    for (size_t i = 0; i < kAbilityNames.size(); ++i)
      names += std::string(kAbilityNames[i]) + " = " + std::to_string(i + 1) + ", ";
    names +=
        "}\nlocal no = function() return false end\n"
        "Ability = {abilityName2ID = function(name) return ids[name] or 0 end, "
        "isAbilityRun = no, isAbilityRunToPos = no, isAbilityTurn = no, "
        "isAbilityTurnToCamera = no, isAbilityAttack = no, isAbilitySkill = no, "
        "isAbilityJump = no, isAbilityStopMove = no}";
    ASSERT_EQ(luaL_dostring(lua_, names.c_str()), 0) << lua_tostring(lua_, -1);
    zephrin::LuaAbilityCommon::getInstance().renewActionObj();
    game_.reset();
    GameServices withPort = services();
    withPort.dialogPort = &port_;
    game_ = std::make_unique<CGame>(withPort);
    user_ = new RecordingUser(calls_);
    game_->setUser(user_);
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    keys_.setSources({[this](uint32_t key) { return held_.count(key) != 0; },
                      [this] { return game_.get(); }, &dialogs_,
                      [this](uint32_t key, bool focused) {
                        // The entry is cleared before the release is handed on.
                        released_.push_back(std::to_string(key) + (focused ? " focused" : "") +
                                            (keys_.abKeyDown[key] != 0 ? " held" : ""));
                        return key == consumedKey_;
                      }});
    log_.clear();
  }
  void TearDown() override {
    for (const char* global : {"Combo_skill", "Pray", "MERCENARY", "Sociality", "pushed"})
      luabind::globals(lua_)[global] = luabind::object();
    HeadlessGameTest::TearDown();
  }
  // A press of the key, which is then held.
  bool press(uint32_t key) {
    held_.insert(key);
    return keys_.handleTranslatedKeyDown(key);
  }
  void release(uint32_t key) {
    held_.erase(key);
    keys_.onKeyUp(key, false);
  }
  // The calls of one update.
  std::vector<std::string> frame() {
    calls_.clear();
    keys_.update(0.02f);
    return calls_;
  }

  std::vector<std::string> calls_;
  // The releases handed on, and the key whose release is consumed.
  std::vector<std::string> released_;
  uint32_t consumedKey_ = 0;
  std::set<uint32_t> held_;
  RecordingKeyboardDialogs dialogs_{calls_};
  RecordingTogglePort port_{calls_};
  RecordingUser* user_ = nullptr;
  core::CKeyboard keys_;
};

}  // namespace cvgame::world::test
