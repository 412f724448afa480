// The profession dialog's services: the installed functions, else the
// running game, the string table, the action bars, the script event
// queue and the message box; the mini-map's part is the shell's.
#include <utility>

#include "client/data/string_res.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "orvix/engine/gui/msgbox.h"
#include "script/event_dispatcher.h"

namespace client::dialogs {

namespace {

ProfessionServices& installed() {
  static ProfessionServices services;
  return services;
}

// Yes and no, no caption.
constexpr uint32_t kForgetButtons = 2;

}  // namespace

void SetProfessionServices(ProfessionServices services) { installed() = std::move(services); }

namespace profession_services {

void Send(const uint8_t* bytes, uint32_t length) {
  if (installed().send) return installed().send(bytes, length);
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->sendRequest(bytes, length);
}

void ShowHint(const char* key, const char* name, const int32_t* value) {
  if (installed().showHint) return installed().showHint(key, name, value);
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  if (name == nullptr)
    strings.ShowHint(key);
  else if (value == nullptr)
    strings.ShowHintM(key, name);
  else
    strings.ShowHintM(key, name, *value);
}

void RefreshNpcQuestMarks() {
  if (installed().refreshNpcQuestMarks) return installed().refreshNpcQuestMarks();
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->CheckNPCQuestState(nullptr);
}

void RefreshActionBars() {
  if (installed().refreshActionBars) return installed().refreshActionBars();
  if (client::hud::CDlgSpeedBar::hasInstance()) client::hud::CDlgSpeedBar::updateAll();
}

void PostCustomEvent(uint32_t type, int32_t data1, int32_t data2) {
  if (installed().postCustomEvent) return installed().postCustomEvent(type, data1, data2);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, data1, data2);
}

void AskForget(const std::string& text, uint16_t type) {
  if (installed().askForget) return installed().askForget(text, type);
  orvix::engine::CMsgBox::Show(
      text.c_str(), nullptr, kForgetButtons, &CDlgProfession::onForgetConfirmed,
      reinterpret_cast<void*>(static_cast<uintptr_t>(type)), nullptr, nullptr, false, 0);
}

void ProfessionForgotten(uint16_t type) {
  // The mini-map lies above the dialogs: the shell installs this one.
  if (installed().professionForgotten) installed().professionForgotten(type);
}

}  // namespace profession_services
}  // namespace client::dialogs
