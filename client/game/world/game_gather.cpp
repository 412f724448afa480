// Gathering resource NPCs and stealing: a player's gathering starts with
// its sound, state and action (the user's with the wait bar and the
// equipment locked) and stops; the user's steal stops; a refused
// gathering shows the hint of its code.
#include <array>
#include <cstdint>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "client/data/string_res.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/loot_messages.h"
#include "client/game/world/game.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace {

constexpr int32_t kStateIdle = 2;
constexpr int32_t kStateGather = 11;
// The sound of a gathering kind is the sound table's kind + 1000.
constexpr int64_t kGatherSoundBase = 1000;
// The error code whose resource is used up.
constexpr uint8_t kNoResource = 5;
// The contact MPID that names no resource NPC.
constexpr bxMPID kNoContact{0xFFFFFFFFu, 0xFFFFFFFFu};

// The hint keys of the error codes 1 to 11.
constexpr std::array<const char*, 11> kGatherErrorKeys = {
    "GATHER_ERROR_NPC",     "GATHER_ERROR_NOTOOL",       "GATHER_ERROR_SKILLINDEX",
    "GATHER_ERROR_N0SKILL", "GATHER_ERROR_NORESOURCE",   "GATHER_ERROR_NOPOWER",
    "GATHER_ERROR_BLOCK",   "GATHER_ERROR_DITANCE",      "GATHER_ERROR_PLAYERSTATE",
    "GATHER_ERROR_TIME",    "GATHER_ERROR_ITEMGRID_FULL"};
constexpr const char* kGatherErrorOther = "GATHER_ERROR_NOSUCCESSD";

// The action of a gathering kind is the profession table's, asked through
// the game's services; without that answer none (-1), with one Info line.
int32_t gatherAction(const GameServices& services, uint8_t kind) {
  if (services.gatherAction) return services.gatherAction(kind);
  static cvdata::AbsentPartNotes notes("ProfessionDB");
  notes.note("getAction", "the action of a gathering kind");
  return -1;
}

void playGatherAction(const GameServices& services, CClientCharBase& gatherer, uint8_t kind) {
  const int32_t action = gatherAction(services, kind);
  if (action >= 0) gatherer.setAction(action, 1);
}

// The wait bar's completion: the user's gathering request, then the bar
// goes. The game object is looked up when the time is up, since the bar
// may outlive it.
void finishGatherWait() {
  CGame* game = currentGame();
  if (game == nullptr) return;
  if (CClientCharUser* user = game->getUser()) user->requestStartGather();
  game->dialogPort().hideWait();
}

}  // namespace

const char* CGame::gatherErrorKey(uint8_t code) {
  if (code >= 1 && code <= kGatherErrorKeys.size()) return kGatherErrorKeys[code - 1];
  return kGatherErrorOther;
}

int CGame::OnA2CBeginGather(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerBeginGather record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* gatherer = LookupPlayer(toMpid(record.gatherer));
  if (gatherer == nullptr) return 0;
  if (services_.points != nullptr)
    services_.points->effects.call("CSoundManager", "play3D", kGatherSoundBase + record.kind);
  if (gatherer == m_pUser) {
    dialogPort().startGatherWait(record.kind, record.gatherMs, finishGatherWait);
    gatherer->setState(kStateGather);
    playGatherAction(services_, *gatherer, record.kind);
    dialogPort().lockEquipForMaking();
  } else {
    gatherer->setState(kStateGather);
    gatherer->StopMove();
    gatherer->faceToPos(LookupNPC(toMpid(record.resource)));
    playGatherAction(services_, *gatherer, record.kind);
  }
  gatherer->startGatherAction(record.kind);
  return 0;
}

int CGame::OnA2CStopGather(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerStopGather record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* gatherer = LookupPlayer(toMpid(record.gatherer));
  if (gatherer == nullptr) return 0;
  if (gatherer == m_pUser) {
    m_pUser->npcContactOver();
    dialogPort().unlockEquipForMaking();
    dialogPort().unlockPetButtons();
  } else if (gatherer->_eState == kStateGather) {
    gatherer->setState(kStateIdle);
    gatherer->setAction(0, 1);
  }
  gatherer->stopGatherAction();
  return 0;
}

int CGame::OnA2CStopSteal(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerStopSteal record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (m_pUser == nullptr || m_pUser->MPID != toMpid(record.player)) return 0;
  m_pUser->setState(kStateIdle);
  m_pUser->setContactNPC(bxMPID{0, 0}, 0);
  return 0;
}

int CGame::OnA2CApplyErrorGather(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerApplyErrorGather record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (record.code == kNoResource && m_pUser != nullptr && m_pUser->_eState == kStateGather &&
      m_pUser->getCurrContactNPCMPID() != kNoContact) {
    // The used-up resource goes as when it leaves the view.
    cvgame::msg::Bytes gone;
    cvgame::msg::encode(
        cvgame::msg::NpcDisappear{.who = toWireMpid(m_pUser->getCurrContactNPCMPID())}, gone);
    OnA2CNPCDisappear(nullptr, gone.data(), static_cast<uint32_t>(gone.size()));
  }
  const char* key = gatherErrorKey(record.code);
  if (services_.showHint)
    services_.showHint(key);
  else
    cvdata::StringRes::instance().ShowHint(key);
  return 0;
}

}  // namespace cvgame::world
