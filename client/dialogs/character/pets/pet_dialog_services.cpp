// The pet dialog's services: the installed functions, else the running
// game, the string table, the script event queue and the action bars; the
// portrait's part is the shell's.
#include <cstdlib>
#include <span>
#include <utility>

#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "script/event_dispatcher.h"

namespace client::dialogs {

namespace {

// One shared set, created on first use, so installing services does not depend on the order in
// which static objects are built.
PetDialogServices& installed() {
  static PetDialogServices services;
  return services;
}

// The hints whose one argument is a number ("%d").
bool numberHint(const std::string& key) {
  // Hint arguments arrive as text, so a new hint with a "%d" in its line must be added here for
  // ShowHint to pass it as a number.
  return key == "PET_LEVEL_UP" || key == "PET_GET_EXTRA_POINT";
}

}  // namespace

// The whole set is replaced, so a function left empty in the new one returns that service to its
// fallback.
void SetPetDialogServices(PetDialogServices services) { installed() = std::move(services); }

namespace pet_services {

void Send(const uint8_t* bytes, uint32_t length) {
  // An installed function takes the place of the game's sending and does not add to it. With
  // neither present, the bytes are dropped.
  if (installed().send) return installed().send(bytes, length);
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->sendRequest(bytes, length);
}

void ShowHint(const std::string& key, const std::vector<std::string>& args) {
  if (installed().showHint) return installed().showHint(key, args);
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  if (args.empty()) return strings.ShowHint(key.c_str());
  std::vector<cvdata::FormatArg> packed;
  packed.reserve(args.size());
  for (const std::string& arg : args) {
    // For a number hint, the text "12" is packed as the number 12; text that does not start with a
    // number becomes 0.
    if (numberHint(key))
      packed.emplace_back(static_cast<int64_t>(std::strtoll(arg.c_str(), nullptr, 10)));
    else
      packed.emplace_back(arg);
  }
  // The span only views the packed arguments, which stay alive until this call returns.
  strings.showHintFormatted(key.c_str(),
                            std::span<const cvdata::FormatArg>(packed.data(), packed.size()));
}

void PostCustomEvent(uint32_t type, int32_t data1, int32_t data2) {
  if (installed().postCustomEvent) return installed().postCustomEvent(type, data1, data2);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, data1, data2);
}

void RefreshNpcQuestMarks() {
  if (installed().refreshNpcQuestMarks) return installed().refreshNpcQuestMarks();
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->CheckNPCQuestState(nullptr);
}

void RefreshActionBars() {
  if (installed().refreshActionBars) return installed().refreshActionBars();
  // The bars are updated only when one exists.
  if (client::hud::CDlgSpeedBar::hasInstance()) client::hud::CDlgSpeedBar::updateAll();
}

void HidePortraitPet() {
  // The portrait has no fallback in the game: without an installed function, hiding and updating
  // do nothing.
  if (installed().hidePortraitPet) installed().hidePortraitPet();
}

void UpdatePortraitPet(const ClientPetData* battlePet, int32_t faithStyle) {
  if (installed().updatePortraitPet) installed().updatePortraitPet(battlePet, faithStyle);
}

bool LevelHintSuppressed() {
  if (installed().levelHintSuppressed) return installed().levelHintSuppressed();
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr && game->petLevelHintSuppressed();
}

void ShowCompanion(const PetCompanion& companion) {
  if (installed().showCompanion) return installed().showCompanion(companion);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  if (user == nullptr) return;
  const zephrin::PlayerData* record = game->userRecord();
  // Without a user record, the pet is shown with owner id 0.
  const uint32_t ownerDBID = record != nullptr ? static_cast<uint32_t>(record->nDBID) : 0;
  const zephrin::MobBaseInfo& mob =
      cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(companion.mobId));
  // The pet has to be shown before its character can be fetched, and the offset is set before the
  // pet is placed. It is made visible last, once it stands in position.
  user->showPet(&mob, companion.faith, companion.rebirth, companion.starLevel, ownerDBID,
                companion.name.c_str(), game->petNode(), companion.second, companion.quality);
  // The cast gives both branches of the choice a common pointer type.
  client::characters::CClientCharBase* shown =
      companion.second ? static_cast<client::characters::CClientCharBase*>(user->getSecondPet())
                       : user->GetPetShow();
  if (shown == nullptr) return;
  user->setPetFollowOffset(
      orvix::math::Vector3f(companion.offset[0], companion.offset[1], companion.offset[2]),
      companion.second);
  user->placePetShow(companion.second);
  shown->setPetShowVisible(true, 1);
}

}  // namespace pet_services
}  // namespace client::dialogs
