// The system menu: the page buttons, the leave handshake and its box.
#include "client/hud/settings/system_menu.h"

#include <lua.h>

#include <luabind/luabind.hpp>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/settings/chat_config.h"
#include "client/hud/settings/display_config.h"
#include "client/hud/settings/game_config.h"
#include "client/hud/settings/sound_config.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {
namespace {

// Turns the menu's clicks into opened or closed settings pages and runs the handshake for leaving
// the game. requestLeave() hides the menu, sends the request and notes its kind and time; the
// server's answer reaches onA2CStartCutline(), which opens a countdown box for that kind. The
// box's callbacks then cancel the leave or carry it out through the hooks given to setServices().
// While an answer is pending, Show() refuses to open the menu until kLeaveAnswerMs has passed.
constexpr int32_t kLocalPlayer = 1;

SystemMenuServices& services() {
  static SystemMenuServices hooks;
  return hooks;
}

void sendRequest(uint16_t id, std::initializer_list<uint8_t> fields) {
  // The id goes out low byte first, then one byte per field: an id of 0x1234 with the field 2
  // gives 34 12 02.
  std::vector<uint8_t> bytes{static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
  bytes.insert(bytes.end(), fields);
  actionBarWorld().send(bytes);
}

// table.member() of a global table; each step is tested first (logged
// under its label when log is set) and a failing call is logged under the
// call's label.
void callTableFunction(const char* table, const char* member, const char* tableLabel,
                       const char* functionLabel, const char* callLabel, bool log) {
  LuaManager* scripts = LuaManager::getInstance();
  lua_State* L = scripts->getCurrentState();
  if (L == nullptr) return;
  const luabind::object holder = luabind::globals(L)[table];
  // The table is tested before it is indexed, since indexing nil is an error in Lua.
  if (!scripts->checkObjType(holder, LUA_TTABLE, log, tableLabel)) return;
  const luabind::object function = holder[member];
  if (!scripts->checkObjType(function, LUA_TFUNCTION, log, functionLabel)) return;
  // The lambda holds function by reference, so it may be used only while this call is running.
  orvix::script::ScriptCall(callLabel,
                            [&function](lua_State*) { luabind::call_function<void>(function); });
}

}  // namespace

void CDlgSystem::setServices(SystemMenuServices hooks) { services() = hooks; }

CDlgSystem::~CDlgSystem() = default;

void CDlgSystem::onInitDlg() {
  btnGameConfig_ = findCtrl("system.button.gameconfig");
  // The layout's name of the chat shortcut page's button stays.
  btnChatConfig_ = findCtrl("system.button.charconfig");
  btnDisplayConfig_ = findCtrl("system.button.displayconfig");
  btnSoundConfig_ = findCtrl("system.button.soundconfig");
  btnReturnToSelect_ = findCtrl("system.button.returntoselectplay");
  btnReturnToServer_ = findCtrl("system.button.returntoselectsv");
  btnExit_ = findCtrl("system.button.exit");
  btnHelp_ = findCtrl("system.button.help");
}

void CDlgSystem::Show(bool show, bool withSound) {
  // Only opening is held back; a hide goes through at any time, which requestLeave() and the close
  // button rely on.
  if (show && pendingLeave_ != kNoLeave) {
    // A server that never answers must not keep the menu shut for good.
    if (HudClockMs() - leaveSentAt_ < kLeaveAnswerMs) return;
    orvix::kernel::LogInfo(
        "[CDlgSystem::Show] no answer to the leave request within %u s, "
        "the menu opens again.\r\n",
        kLeaveAnswerMs / 1000);
    // An answer that comes after this finds no pending kind and opens no box, unless it is the
    // fatigue one.
    pendingLeave_ = kNoLeave;
  }
  CDlgSingleton::Show(show, withSound);
}

void CDlgSystem::requestLeave(int32_t kind, const char* battleHint) {
  ActionBarWorld& world = actionBarWorld();
  // Without a local player, or in battle, nothing is sent and the menu stays as it is; in battle
  // the hint tells the player why.
  if (!world.hasOwner(kLocalPlayer)) return;
  if (world.ownerInBattle(kLocalPlayer)) {
    cvdata::StringRes::instance().ShowHint(battleHint);
    return;
  }
  Show(false, true);
  sendRequest(kRequestLeave, {static_cast<uint8_t>(kind)});
  // Kind and time belong together: Show() measures its wait from leaveSentAt_ as long as a kind is
  // pending.
  pendingLeave_ = kind;
  leaveSentAt_ = HudClockMs();
}

void CDlgSystem::exitGame() { requestLeave(kLeaveGame, "EXIT_GAME_IN_BATTLE"); }

void CDlgSystem::returnToSelect() { requestLeave(kLeaveToSelect, "RETURN_SELECT_IN_BATTLE"); }

void CDlgSystem::disableReturnToSelect() {
  if (btnReturnToSelect_) btnReturnToSelect_->setEnable(false);
}

int32_t CDlgSystem::onA2CStartCutline(const uint8_t* message, uint32_t length) {
  // The exact length is checked before bytes 2 and 3 are read. A bad message also ends the wait,
  // so the menu can be opened again at once.
  if (message == nullptr || length != kCutlineLength) {
    orvix::kernel::LogError("[CDlgSystem::onA2CStartCutline] Message Size Error!\r\n");
    pendingLeave_ = kNoLeave;
    return -1;
  }
  // Byte 2 is the countdown in whole seconds, 0 to 255.
  const float seconds = static_cast<float>(message[2]);
  const bool fatigue = message[3] != 0;
  struct Box {
    const char* key;
    Msgbox_Cancel::Callback onButton;
    Msgbox_Cancel::Callback onTimeout;
    int32_t caption;
  };
  const Box* box = nullptr;
  // The button of the fatigue box leaves the game just as its timeout does, so that countdown
  // cannot be cancelled. In the other two the button cancels and only the timeout leaves.
  static const Box kFatigue{"STRING_FATIGUE_EXIT", leaveGame, leaveGame, 1};
  static const Box kExit{"EXIT_GAME", cancelLeave, leaveGame, 0};
  static const Box kBack{"BACK_TO_SELECT", cancelLeave, leaveToSelect, 0};
  // Fatigue comes before the pending kind: with byte 3 set, a player who asked for the selection
  // screen gets the fatigue box and leaves the game.
  if (fatigue)
    box = &kFatigue;
  else if (pendingLeave_ == kLeaveGame)
    box = &kExit;
  else if (pendingLeave_ == kLeaveToSelect)
    box = &kBack;
  if (box != nullptr)
    Msgbox_Cancel::Instance()->show(cvdata::StringRes::instance().getString(box->key), seconds,
                                    box->onButton, 0, box->onTimeout, 0, box->caption);
  // The box carries its own callbacks, so the kind is no longer needed, and the menu can be opened
  // while the countdown runs.
  pendingLeave_ = kNoLeave;
  return 0;
}

void CDlgSystem::cancelLeave(uint32_t) {
  // The server is told first, so a missing script state, table or function ends only the notice to
  // the scripts. These tests log nothing, unlike those of callTableFunction().
  sendRequest(kRequestCancelLeave, {});
  LuaManager* scripts = LuaManager::getInstance();
  lua_State* L = scripts->getCurrentState();
  if (L == nullptr) return;
  const luabind::object pray = luabind::globals(L)["Pray"];
  if (luabind::type(pray) != LUA_TTABLE) return;
  const luabind::object dialog = pray["PrayOfflineDlg"];
  if (luabind::type(dialog) != LUA_TTABLE) return;
  const luabind::object function = dialog["onCancelLeaveGame"];
  if (luabind::type(function) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall("CDlgSystem::cancelLeave",
                            [&function](lua_State*) { luabind::call_function<void>(function); });
}

void CDlgSystem::leaveGame(uint32_t) {
  // The speed bar is saved and closed before the exit hook is called; if there is no bar the step
  // is skipped.
  if (CDlgSpeedBar::hasInstance()) CDlgSpeedBar::saveAndClose();
  if (services().exitGame != nullptr) services().exitGame();
}

void CDlgSystem::leaveToSelect(uint32_t) {
  if (services().backToSelect != nullptr) services().backToSelect();
}

void CDlgSystem::togglePage(orvix::engine::CDlgBase* page, void (*beforeShow)()) {
  orvix::engine::CDlgPrompt::hidePrompt();
  if (page == nullptr) return;
  if (page->isShow()) {
    page->Show(false, true);
    return;
  }
  // Runs only on the way to showing, so the controls hold current values before the page appears;
  // a page that is being closed is not reloaded.
  if (beforeShow != nullptr) beforeShow();
  page->Show(true, true);
  page->bringToFront();
}

// "show" with 0 means the same as "hide", and hiding uses existing(), so it does nothing when
// there is no menu. An unknown operation gives false with answer 0. True means the operation is
// known, not that the menu opened: Show() may still refuse during a pending leave.
bool SystemMenuDialogCall(std::string_view operation, int64_t value, int64_t& answer) {
  answer = 0;
  if (operation == "shown") {
    answer = CDlgSystem::isShow() ? 1 : 0;
  } else if (operation == "show" && value != 0) {
    CDlgSystem::Instance()->Show(true, true);
  } else if (operation == "show" || operation == "hide") {
    if (CDlgSystem* menu = CDlgSystem::existing()) menu->Show(false, true);
  } else {
    return false;
  }
  return true;
}

int32_t CDlgSystem::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick || !event->widget) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  const orvix::engine::Widget* closeButton =
      getWindow() != nullptr ? getWindow()->getCloseButton().get() : nullptr;
  if (closeButton != nullptr && control == closeButton) {
    CDlgSingleton::Show(false, true);
    return 2;
  }
  if (control == btnChatConfig_.get()) {
    togglePage(CDlgSystem_ChatConfig::Instance(), nullptr);
  } else if (control == btnDisplayConfig_.get()) {
    togglePage(CDlgSystem_DisplayConfig::Instance(), nullptr);
  } else if (control == btnGameConfig_.get()) {
    togglePage(CDlgSystem_GameConfig::Instance(),
               [] { CDlgSystem_GameConfig::Instance()->loadFlags(); });
  } else if (control == btnSoundConfig_.get()) {
    // togglePage() takes a plain function pointer, so this lambda can capture nothing and asks for
    // the page itself.
    togglePage(CDlgSystem_SoundConfig::Instance(),
               [] { CDlgSystem_SoundConfig::Instance()->loadControls(); });
  } else if (control == btnReturnToSelect_.get()) {
    returnToSelect();
  } else if (control == btnReturnToServer_.get()) {
    // Consumed, and nothing more.
  } else if (control == btnExit_.get()) {
    exitGame();
  } else if (control == btnHelp_.get()) {
    callTableFunction("Help", "showHideHelpDlg", "[CDlgSystem::ProcessMsg] - Help",
                      "[CDlgSystem::ProcessMsg] - Help.showHideHelpDlg", "[CDlgSystem::ProcessMsg]",
                      true);
  } else {
    return 0;
  }
  return 2;
}

}  // namespace client::hud
