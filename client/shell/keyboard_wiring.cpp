// The keyboard on the main view: held keys from the view, the game object
// from the view, the action bar's entries pressed by the digit and
// function keys and the hotkeys' release (client/hud/actionbar), the display settings' window
// mode (Alt+Enter) and the equipment dialog made ahead (Alt+W).
#include "client/shell/keyboard_wiring.h"

#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/game/world/game.h"
#include "client/game/world/keyboard.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/hotkey_release.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/toolbars/vehicle_toolbar.h"
#include "client/view/my_view.h"

namespace client::shell {
namespace {

using client::hud::ActionBarTable;
using client::hud::CDlgVehicleMainToolbar;

client::hud::ActionBar* vehicleBar() {
  CDlgVehicleMainToolbar* toolbar = CDlgVehicleMainToolbar::existing();
  return toolbar != nullptr ? toolbar->actionBar() : nullptr;
}

// The action bar's table: F1-F8 hold entries 0-7, the digits 1-8 entries 8-15.
class ClientKeyboardDialogs : public cvgame::core::KeyboardDialogs {
 public:
  void pressBarDigit(int32_t tableEntry, int32_t vehicleSlot) override {
    ActionBarTable::instance().at(tableEntry).pressByKey();
    pressVehicleSlot(vehicleSlot);
  }
  void pressBarFunction(int32_t slot) override {
    ActionBarTable::instance().at(slot).pressByKey();
    pressVehicleSlot(slot);
  }
  void flipWindowedMode() override {
    if (auto* display = client::hud::CDlgSystem_DisplayConfig::Instance())
      display->changeGameWindowed();
  }
  void createEquipDialog() override { client::dialogs::CDlgEquip::Instance(); }

 private:
  // The vehicle tool bar's bar marks the slot too, whenever it exists.
  static void pressVehicleSlot(int32_t slot) {
    if (client::hud::ActionBar* bar = vehicleBar()) bar->setActionBarKeyDown(slot);
  }
};

// The hotkeys' release reads the view's held keys and the local player's
// interlude.
class ClientHotkeyReleaseWorld : public client::hud::HotkeyReleaseWorld {
 public:
  void setView(client::view::MyView& view) { view_ = &view; }
  bool keyHeld(uint32_t key) override { return view_->isKeyPressed(key); }
  bool playerInInterlude() override {
    auto* game = dynamic_cast<cvgame::world::CGame*>(view_->getGame());
    const client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
    return user != nullptr && user->_bInInterlude != 0;
  }
  bool vehicleBarShown() override { return CDlgVehicleMainToolbar::isShow(); }
  void useVehicleBarEntry(int32_t slot) override {
    if (client::hud::ActionBar* bar = vehicleBar()) bar->use(slot);
  }
  void useVehicleBarSlot(int32_t slot) override {
    if (CDlgVehicleMainToolbar* toolbar = CDlgVehicleMainToolbar::existing()) toolbar->use(slot);
  }

 private:
  client::view::MyView* view_ = nullptr;
};

}  // namespace

void WireKeyboard(client::view::MyView& view) {
  static ClientKeyboardDialogs dialogs;
  static ClientHotkeyReleaseWorld releaseWorld;
  releaseWorld.setView(view);
  client::hud::SetHotkeyReleaseWorld(&releaseWorld);
  cvgame::core::CKeyboard& keys = cvgame::core::keyboard();
  keys.setSources(
      {[&view](uint32_t key) { return view.isKeyPressed(key); },
       [&view] { return dynamic_cast<cvgame::world::CGame*>(view.getGame()); }, &dialogs,
       [](uint32_t key, bool focused) { return client::hud::HotkeyRelease(key, focused); }});
  client::view::ViewServices& services = view.services();
  services.keyboardUpdate = [&keys](float interval) { keys.update(interval); };
  services.keyboardKeyDown = [&keys](uint32_t key) { keys.handleTranslatedKeyDown(key); };
  services.keyboardKeyUp = [&keys](uint32_t key, bool focused) { keys.onKeyUp(key, focused); };
  services.keyboardReleaseAll = [&keys] { keys.releaseAll(); };
}

}  // namespace client::shell
