// Crafting, professions and stalls: a player's making, enchanting and
// disenchanting with its casting state, action and sound; the user's
// profession records; and a player's stall opening, closing and selling.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/craft_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace {

// Applies the messages about making, enchanting, professions and stalls to the player they name,
// to the dialogs and to the scripts. Each handler decodes its record first and returns -1 on
// failure, before it changes anything. Enchanting and disenchanting both go through
// startCraftAction, which puts the player in the casting state; OnA2CProfessionStop brings it back
// to idle. Making is passed to the scripts by startMake and stopMake, while the user's own
// equipment lock and progress go through the dialogs.
constexpr int32_t kStateIdle = 2;
constexpr int32_t kStateCasting = 5;
constexpr int32_t kStateGather = 11;
constexpr int32_t kActionCrafting = 27;
constexpr int64_t kEnchantSound = 2;
// The message's kind is added to this base, so kind 3 plays sound 1003.
constexpr int64_t kDisenchantSoundBase = 1000;
// The custom event of a profession's experience.
constexpr uint32_t kProfessionExpEvent = 4;
// Counted in bytes, since it is compared with std::string sizes.
constexpr size_t kMaxStallName = 45;
// The teacher's opening mode once a recipe is learnt.
constexpr uint8_t kTeachListAfterRecipe = 1;

// "PROFESSION.startMake"(unit, recipe) and "PROFESSION.stopMake"(unit),
// only while the scripts define them.
void startMake(CClientCharBase* maker, uint16_t recipe) {
  orvix::script::ScriptCall("PROFESSION.startMake", [&](lua_State* L) {
    if (!pushScriptFunction(L, "PROFESSION.startMake")) return;
    pushUnit(L, maker);
    lua_pushnumber(L, recipe);
    // The count must match the values pushed above: the unit and the recipe.
    callPushed(L, 2);
  });
}
void stopMake(CClientCharBase* maker) {
  orvix::script::ScriptCall("PROFESSION.stopMake", [&](lua_State* L) {
    if (!pushScriptFunction(L, "PROFESSION.stopMake")) return;
    pushUnit(L, maker);
    callPushed(L, 1);
  });
}

}  // namespace

// Only the first "%s" is replaced, and a text without one is used as it is. "%s's shop" for a
// player called Ann gives "Ann's shop".
std::string defaultStallName(const std::string& stallNameText, const std::string& playerName) {
  std::string filled = stallNameText;
  if (const size_t mark = filled.find("%s"); mark != std::string::npos)
    filled.replace(mark, 2, playerName);
  // The cut comes after the name is filled in, so the limit holds for the whole result: 50 bytes
  // become 45.
  if (filled.size() > kMaxStallName) filled.resize(kMaxStallName);
  return filled;
}

// A maker that isn't found is ignored with 0, not reported as an error. Only the user gets the
// dialog with the making time and the equipment lock, which OnA2CProfessionStop releases; the
// script call runs for every maker found. The maker's state isn't changed here.
int CGame::OnA2CMakeStart(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::MakeStart record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* maker = LookupPlayer(toMpid(record.maker));
  if (maker == nullptr) return 0;
  if (maker == m_pUser) {
    dialogPort().OnA2CMakeStart(record.professionType, record.recipeId, record.makeMs);
    dialogPort().lockEquipForMaking();
  }
  startMake(maker, record.recipeId);
  return 0;
}

// Ends a craft with its result. The user always goes back to idle, has the wait dialog told the
// result before its progress is closed, and gets the equipment unlocked. The scripts are told
// last, whoever the maker is.
int CGame::OnA2CProfessionStop(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ProfessionStop record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* maker = LookupPlayer(toMpid(record.maker));
  if (maker == nullptr) return 0;
  if (maker == m_pUser) {
    if (services_.points != nullptr)
      services_.points->dialogs.call("DlgWait", "onResult", record.result);
    m_pUser->setState(kStateIdle);
    if (services_.points != nullptr) services_.points->dialogs.call("DlgWait", "closeProgress");
    // Pairs with lockEquipForMaking in OnA2CMakeStart. It stands outside the check for the points
    // service, so the lock is released even without that service.
    dialogPort().unlockEquipForMaking();
  } else if (maker->_eState == kStateCasting || maker->_eState == kStateGather) {
    // Another player is set to idle only from casting or gathering, so a late stop doesn't
    // overwrite a different state it has entered since.
    maker->setState(kStateIdle);
  }
  stopMake(maker);
  return 0;
}

// Tells the scripts alone; the maker's state, the wait dialog and the equipment lock are left as
// they are.
int CGame::OnA2CProfessionMakeCancel(orvix::netio::NetInfo*, const uint8_t* message,
                                     uint32_t length) {
  cvgame::msg::ProfessionMakeCancel record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (CClientCharPlayer* maker = LookupPlayer(toMpid(record.maker))) stopMake(maker);
  return 0;
}

// Shared start of enchanting and disenchanting; the member pointer picks which progress the dialog
// port starts, and it is called for the user only. The sound comes before the state check, so it
// plays even for another player who is already casting.
void CGame::startCraftAction(CClientCharBase& player, int64_t sound,
                             void (GameDialogPort::*startProgress)()) {
  if (services_.points != nullptr) services_.points->effects.call("CSoundManager", "play3D", sound);
  if (&player == m_pUser) {
    (dialogPort().*startProgress)();
  } else if (player._eState == kStateCasting) {
    // Another player already casting keeps its running action. The user isn't tested this way, so
    // a new start message sets state and action again.
    return;
  }
  player.setState(kStateCasting);
  player.setAction(kActionCrafting, 1);
}

int CGame::OnA2CEnchantStart(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::EnchantStart record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (CClientCharPlayer* player = LookupPlayer(toMpid(record.player)))
    startCraftAction(*player, kEnchantSound, &GameDialogPort::startEnchantProgress);
  return 0;
}

int CGame::OnA2CDisenchantStart(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::DisenchantStart record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (CClientCharPlayer* player = LookupPlayer(toMpid(record.player)))
    startCraftAction(*player, kDisenchantSoundBase + record.kind,
                     &GameDialogPort::startDisenchantProgress);
  return 0;
}

// The new experience is stored before the recipe and material lists are refreshed, so they are
// rebuilt after the change. The quest marks follow, and the script event comes last, when
// listeners can find the dialogs up to date.
int CGame::OnA2CProfessionExp(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ProfessionExp record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  dialogPort().setExp(record.profession, record.value);
  dialogPort().refreshManufactureRecipes();
  dialogPort().refreshManufactureMaterials();
  refreshNpcQuestMarks(nullptr);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(kProfessionExpEvent, record.profession,
                                                             record.value);
  return 0;
}

int CGame::OnA2CProfessionExpLimit(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::ProfessionExpLimit record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  dialogPort().setExpLimit(record.profession, record.value);
  refreshNpcQuestMarks(nullptr);
  return 0;
}

int CGame::OnA2CProfessionSubType(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ProfessionSubType record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  dialogPort().setSubType(record.profession, record.value);
  refreshNpcQuestMarks(nullptr);
  return 0;
}

int CGame::OnA2CProfessionAddRecipe(orvix::netio::NetInfo*, const uint8_t* message,
                                    uint32_t length) {
  cvgame::msg::ProfessionAddRecipe record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  dialogPort().addRecipe(record.profession, record.recipe);
  refreshNpcQuestMarks(nullptr);
  // The list is reopened only if the teacher's dialog is already shown, so a recipe learnt
  // elsewhere doesn't bring it up. The recipe is added first, so the reopened list comes after the
  // change.
  if (dialogPort().teachShown()) dialogPort().openTeachList(kTeachListAfterRecipe);
  return 0;
}

// Unlike the making handlers, this one and OnA2CStallCancel return -1 for a player that isn't
// found.
int CGame::OnA2CStallStart(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::StallStart record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* player = LookupPlayer(toMpid(record.player));
  if (player == nullptr) return -1;
  // The name's bytes stop at the first zero, as a fixed field's text does.
  std::string name(
      record.name.begin(),
      record.name.begin() + static_cast<long>(std::min(record.name.size(), kMaxStallName)));
  // find gives npos when there is no zero, and min then keeps the full length. Seven bytes made of
  // "Shop", a zero and two more bytes become the four of "Shop".
  name.resize(std::min(name.size(), name.find('\0')));
  // The test is on the field as received, not on the shortened text: the default name is for a
  // message with no name bytes, while a field that starts with a zero yields an empty name.
  if (record.name.empty())
    name = defaultStallName(notices().text("STRING_STALL_NAME"), player->Name);
  player->setStallState(name.c_str());
  if (player == m_pUser) dialogPort().setStallOpened(true);
  return 0;
}

int CGame::OnA2CStallCancel(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::StallCancel record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.player);
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return -1;
  // Null closes the stall; OnA2CStallStart passes a name to open it.
  player->setStallState(nullptr);
  if (player == m_pUser) dialogPort().setStallOpened(false);
  // This check is apart from the one for the user: the stall that closes may be another player's
  // whose goods the user is looking at, and that buying dialog must go too.
  if (dialogPort().showsSeller(id)) dialogPort().hideStallBuy();
  return 0;
}

int CGame::OnA2CStallStartError(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::StallStartError record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  notices().hint("STRING_STALL_GOOD_ERROR");
  return 0;
}

// The user has to be one side of the sale, or the result is -1. The seller's side is tested first
// and returns, so at most one of the two dialogs is told. Both receive the record's first and
// second values, but only the seller's also gets the item id.
int CGame::OnA2CStallSaleOut(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::StallSaleOut record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (m_pUser == nullptr) return -1;
  const bxMPID seller = toMpid(record.seller);
  const bxMPID buyer = toMpid(record.buyer);
  if (seller == m_pUser->MPID) {
    dialogPort().onSaleOut(record.first, record.second, buyer, record.itemId);
    return 0;
  }
  if (buyer == m_pUser->MPID) {
    dialogPort().onBought(seller, record.first, record.second);
    return 0;
  }
  return -1;
}

}  // namespace cvgame::world
