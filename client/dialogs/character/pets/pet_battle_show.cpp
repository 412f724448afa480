// Putting a pet into battle or taking it out (request 203), showing the
// selected pet or taking it back (request 205), and the shown pet taken
// back when the player's stall opens.
#include <cstdint>

#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/game/messages/pet_messages.h"
#include "orvix/kernel/logger.h"
#include "pet_action_scripts.h"

namespace client::dialogs {

namespace {

using orvix::kernel::LogError;

// FollowNpcIndex also gives this value when the script function is missing or fails, so a script
// fault doesn't block the pet.
constexpr int32_t kNoNpc = 127;
// A pet may be shown up to this many levels above the player: at player level 20 a pet of level 25
// passes and one of 26 is refused.
constexpr int32_t kShowLevelMargin = 5;

// 1 for the lansquenets and the 41st entry.
uint8_t lansquenetFlag(int32_t index) {
  const int32_t group = PetGroup(index);
  return group == 2 || group == 3 ? 1 : 0;
}

}  // namespace

// The value is what the request carries, kPetNone to take the pet back. The index is passed
// separately because the flag is worked out from it, and kPetNone would no longer tell which kind
// of pet is meant. An id other than the battle request's is sent as a show request.
void CDlgPet::sendIndexPair(uint16_t id, int32_t value, int32_t index) {
  cvgame::msg::Bytes bytes;
  if (id == cvgame::msg::kPetJoinBattleRequest) {
    cvgame::msg::PetJoinBattleRequest request;
    request.index = static_cast<uint8_t>(value);
    request.lansquenet = lansquenetFlag(index);
    cvgame::msg::encode(request, bytes);
  } else {
    cvgame::msg::PetShowRequest request;
    request.index = static_cast<uint8_t>(value);
    request.lansquenet = lansquenetFlag(index);
    cvgame::msg::encode(request, bytes);
  }
  pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Works as a switch: a pet already in battle keeps the value kPetNone and is taken out, without
// the index, permission and idle checks that putting one in needs.
void CDlgPet::setBattle(int32_t index) {
  if (PetGroup(index) == 2 && pet_scripts::FollowNpcIndex() != kNoNpc) {
    pet_services::ShowHint("NPC_FOLLOW_CAN_NOT_SET_BATTLE", {});
    return;
  }
  const PetActionPlayer player = pet_actions::Player();
  int32_t value = kPetNone;
  if (index != table_.battle() && index != table_.battleLansquenet()) {
    if (!IsPetIndex(index)) {
      LogError("[CDlgPet::setBattle]: !checkPetIndex(nIndexInternal)\r\n");
      return;
    }
    const ClientPetData* record = table_.pet(index);
    if (record == nullptr) {
      LogError("[CDlgPet::setBattle]: _Pet[nIndexInternal].empty() == true\r\n");
      return;
    }
    // A missing or failed script call stops the request just as a refusal does, and no hint is
    // shown from here.
    if (pet_scripts::CanPutPetToBattle(record->petData._cLevel, player.level, player.classNumber,
                                       "CDlgPet::setBattle") !=
        pet_scripts::BattlePermission::kAllowed)
      return;
    if (player.actionRefused) {
      pet_services::ShowHint("PLAYER_NOT_IDLE", {});
      return;
    }
    value = index;
  }
  // Unlike the checks above, this one applies to taking a pet out as well.
  if (table_.needsHigherLevel(index, player.level)) return;
  // A pet lying in the open trade can't join the battle, but taking one out is not held back by
  // the trade.
  if (value != kPetNone && pet_actions::Trade().shown && pet_actions::TradeHoldsPet(index)) {
    pet_services::ShowHint("TRADE_PET_ON_TRADE_SLOT", {});
    return;
  }
  sendIndexPair(cvgame::msg::kPetJoinBattleRequest, value, index);
}

void CDlgPet::setShow() {
  const int32_t index = table_.selected();
  if (PetGroup(index) == 2 && pet_scripts::FollowNpcIndex() != kNoNpc) {
    pet_services::ShowHint("NPC_FOLLOW_CAN_NOT_SET_SHOW", {});
    return;
  }
  // As in setBattle, kPetNone stands for taking the pet back. The level, faith, stall and trade
  // checks are needed only to show one, so a shown pet can be taken back even when its faith has
  // fallen to 0.
  int32_t value = kPetNone;
  if (index != table_.shown() && index != table_.shownLansquenet()) {
    if (!IsPetIndex(index)) {
      LogError("[CDlgPet::setShow]: !checkPetIndex(nIndexInternal)\r\n");
      return;
    }
    const ClientPetData* record = table_.pet(index);
    if (record == nullptr) {
      LogError("[CDlgPet::setShow]: _Pet[nIndexInternal].empty() == true\r\n");
      return;
    }
    const PetActionPlayer player = pet_actions::Player();
    // The hint gives the highest level allowed, not the player's own: player level 20 reports 25.
    if (record->petData._cLevel > player.level + kShowLevelMargin) {
      pet_services::ShowHint("PET_FOLLOW_ERROR_LEVEL",
                             {std::to_string(player.level + kShowLevelMargin)});
      return;
    }
    if (record->petData._wFaith == 0) {
      pet_services::ShowHint("STRING_PET_FAITH_LOW", {nameOf(index)});
      return;
    }
    if (table_.stallLocked(index)) {
      pet_services::ShowHint("SHOWPET_IN_STALL", {});
      return;
    }
    if (pet_actions::Trade().shown && pet_actions::TradeHoldsPet(index)) {
      pet_services::ShowHint("TRADE_PET_ON_TRADE_SLOT", {});
      return;
    }
    value = index;
  }
  sendIndexPair(cvgame::msg::kPetShowRequest, value, index);
  // The guide hears of it once the request is sent, without waiting for an answer; taking a pet
  // back raises no event.
  if (value != kPetNone) guideEvent("ON_PET_SHOW");
}

void CDlgPet::takeBackShownPet(bool lansquenet) {
  const int32_t shown = lansquenet ? table_.shownLansquenet() : table_.shown();
  // With no pet of that kind shown, no request is sent.
  if (shown == kPetNone) return;
  cvgame::msg::PetShowRequest request;
  request.index = static_cast<uint8_t>(kPetNone);
  // The flag comes straight from the argument, since the caller already names the kind. This is
  // why the request is built here and not through sendIndexPair, which works the flag out from an
  // index.
  request.lansquenet = lansquenet ? 1 : 0;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::string CDlgPet::nameOf(int32_t index) const { return table_.petName(index); }

}  // namespace client::dialogs
