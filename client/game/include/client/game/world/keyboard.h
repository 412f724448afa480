#pragma once
// The keyboard in the world: every frame the held movement keys become the
// local player's movement abilities (and their stops once released), and
// each key press offers the key to the scripts' combo hook and then runs
// the hotkeys that open dialogs, press action-bar slots, send quick chat
// lines and call script functions. Keys are the engine's key codes; only
// codes below kKeyboardKeys have state, any other code changes nothing and
// runs no hotkey. One object behind keyboard(). Main thread only.
#include <cstdint>
#include <functional>
#include <utility>

namespace cvgame::world {
class CGame;
}

namespace cvgame::core {

inline constexpr uint32_t kKeyboardKeys = 135;

// The interface parts the keyboard reaches that the game object does not
// hold. Every operation does nothing by default.
class KeyboardDialogs {
 public:
  virtual ~KeyboardDialogs() = default;
  // A digit 1-8: the action bar's table entry and the vehicle bar's slot.
  virtual void pressBarDigit(int32_t tableEntry, int32_t vehicleSlot) {
    (void)tableEntry, (void)vehicleSlot;
  }
  // F1-F8: the action bar dialog's slot and the vehicle bar's same slot.
  virtual void pressBarFunction(int32_t slot) { (void)slot; }
  virtual void sendQuickChat(int32_t line) { (void)line; }
  virtual void playToolbarSound(int32_t button) { (void)button; }
  virtual void showChatLogFully() {}
  virtual void flipWindowedMode() {}
  virtual void createEquipDialog() {}
};

// Where the keyboard reads held keys and finds the game object.
struct KeyboardSources {
  std::function<bool(uint32_t key)> held;
  std::function<world::CGame*()> game;
  KeyboardDialogs* dialogs = nullptr;
  // What a key's release does once its entries are cleared (the action
  // bars' hotkeys); true when it consumed the release.
  std::function<bool(uint32_t key, bool focused)> release;
};

class CKeyboard {
 public:
  void setSources(KeyboardSources sources) { sources_ = std::move(sources); }

  // The movement update; only in game stage 4 with a local player.
  void update(float interval);
  // True when the scripts' "Combo_skill.pushKey" answered true for the key.
  bool checkComboSkill(uint32_t key);
  // True when the combo hook took the key or the player is in an interlude.
  bool handleTranslatedKeyDown(uint32_t key);
  // Clears the key's entries, then hands the release on; true when that
  // consumed it. A code beyond the table changes and releases nothing.
  bool onKeyUp(uint32_t key, bool focused);
  // Every key's entries cleared (the window lost the focus); the movement
  // flags stay, so that the next update stops what the keys drove.
  void releaseAll();
  // Whether F9 or F8 (engine codes 105 and 104) is held: a skill that may
  // target its caster then does.
  bool selfCastHeld() const { return held(kKeyF9) || held(kKeyF8); }
  // Whether the view holds the key (the engine's key code) down.
  bool keyHeld(uint32_t key) const { return held(key); }

  static constexpr uint32_t kKeyF8 = 104;
  static constexpr uint32_t kKeyF9 = 105;

  uint8_t abKeyDown[kKeyboardKeys] = {};
  uint8_t abKeyAux[kKeyboardKeys] = {};
  uint8_t bMoving = 0;
  uint8_t bTurning = 0;
  uint8_t bRunningUp = 0;

 private:
  bool held(uint32_t key) const { return sources_.held && sources_.held(key); }
  world::CGame* game() const { return sources_.game ? sources_.game() : nullptr; }
  bool modifierHeld(bool& ctrl, bool& alt, bool& shift) const;
  void plainHotkey(world::CGame& game, uint32_t key);
  void altHotkey(world::CGame& game, uint32_t key);
  KeyboardDialogs& dialogs();

  KeyboardSources sources_;
};

// The keyboard of the main view, made on first use.
CKeyboard& keyboard();

}  // namespace cvgame::core
