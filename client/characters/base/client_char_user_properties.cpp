// The local player's maxima, faction and reputation, which it keeps in
// step with "EXTRA", its record and its portrait; its landing, fatigue and
// online-time starts, the path on the maps, the account points, the buff
// list message, and the calendar seconds of its world entry and leave.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "client/characters/actor_move.h"
#include "client/characters/calendar_clock.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "zephrin/game_records.h"
#include "zephrin/server_clock.h"

namespace client::characters {
namespace {

constexpr const char* kExtra = "EXTRA";
// The buff list message: the id, the record count (u32) at 2 and the
// records from 6.
constexpr uint32_t kBufferListHead = 6;
// The record's byte of the player flag.
constexpr size_t kPlayerFlagAt = 57;
// The scripts' custom event of the local player's stop
// (CUSTOMEVENT_USERSTOPMOVE).
constexpr uint32_t kUserStopMoveEvent = 22;

// The calendar seconds of the current world entry and of the last leave.
struct VisitTimes {
  uint32_t login = 0;
  uint32_t logout = 0;
};
VisitTimes& visitTimes() {
  static VisitTimes times;
  return times;
}

bool barShown(int32_t current, int32_t max) { return current >= 0 && max > 0; }

// A coordinate cut to a whole number; 0 for one that is not finite or
// does not fit 32 bits.
int32_t wholeCoordinate(float value) {
  const double cut = std::trunc(static_cast<double>(value));
  if (!std::isfinite(cut) || cut < INT32_MIN || cut > INT32_MAX) return 0;
  return static_cast<int32_t>(cut);
}

}  // namespace

CClientCharUser::WorldVisit::WorldVisit(bool inWorld) : world(inWorld) {
  if (world) visitTimes().login = calendarSeconds();
}
CClientCharUser::WorldVisit::~WorldVisit() {
  if (world) visitTimes().logout = calendarSeconds();
}
uint32_t CClientCharUser::lastLoginTime() { return visitTimes().login; }
uint32_t CClientCharUser::lastLogoutTime() { return visitTimes().logout; }
void CClientCharUser::resetVisitTimes() { visitTimes() = {}; }

void CClientCharUser::setHP(int32_t value) {
  CClientCharPlayer::setHP(value);
  UserDialogs& dialogs = userDialogs();
  if (zephrin::PlayerData* record = dialogs.playerData()) record->nHP = HP;
  setAttributeByName(kExtra, "_nHP", HP);
  if (barShown(HP, getMaxHP())) dialogs.setPortraitBar(false, HP, getMaxHP());
}

void CClientCharUser::setMP(int32_t value) {
  CClientCharPlayer::setMP(value);
  UserDialogs& dialogs = userDialogs();
  if (zephrin::PlayerData* record = dialogs.playerData()) record->nMP = MP;
  setAttributeByName(kExtra, "_nMP", MP);
  if (barShown(MP, getMaxMP())) dialogs.setPortraitBar(true, MP, getMaxMP());
}

void CClientCharUser::setEP(int32_t value) {
  CClientCharPlayer::setEP(value);
  setAttributeByName(kExtra, "_nEP", EP);
  if (barShown(EP, getMaxEP())) userDialogs().setPortraitEPBar(EP, getMaxEP());
}

void CClientCharUser::updateStopMove(float dt) {
  CClientCharPlayer::updateStopMove(dt);
  if (_nCreateKind != kCreateWorld) return;
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(
      kUserStopMoveEvent, wholeCoordinate(_vPosition.x), wholeCoordinate(_vPosition.z));
}

void CClientCharUser::setMaxHP(int32_t value) {
  _nLastMaxHP = MaxHP;
  setAttributeByName(kExtra, "_nHPMax", value);
  // The base tells the actor of "MaxHP".
  CClientCharPlayer::setMaxHP(value);
  updateTargetPortrait(MPID, getType());
  if (barShown(HP, MaxHP)) userDialogs().setPortraitBar(false, HP, MaxHP);
}

void CClientCharUser::setMaxMP(int32_t value) {
  _nLastMaxMP = MaxMP;
  setAttributeByName(kExtra, "_nMPMax", value);
  CClientCharPlayer::setMaxMP(value);
  updateTargetPortrait(MPID, getType());
  if (barShown(MP, MaxMP)) userDialogs().setPortraitBar(true, MP, MaxMP);
}

void CClientCharUser::setMaxEP(int32_t value) {
  setAttributeByName(kExtra, "_nEPMax", value);
  CClientCharPlayer::setMaxEP(value);
  updateTargetPortrait(MPID, getType());
  if (barShown(EP, MaxEP)) userDialogs().setPortraitEPBar(EP, MaxEP);
}

void CClientCharUser::setMaxRage(int32_t value) {
  setAttributeByName(kExtra, "_nRageMax", value);
  CClientCharPlayer::setMaxRage(value);
  if (barShown(Rage, MaxRage)) userDialogs().setPortraitRageBar(Rage, MaxRage);
}

void CClientCharUser::setClasses(int32_t classes) {
  CClientCharPlayer::setClasses(classes);
  UserDialogs& dialogs = userDialogs();
  if (zephrin::PlayerData* record = dialogs.playerData())
    record->cJob = static_cast<uint16_t>(classes);
  if (classes == 1 || classes == 8) dialogs.showPortraitBars(false, true);
  if (classes == 2 || classes == 4) dialogs.showPortraitBars(true, false);
}

int32_t CClientCharUser::getLevel() {
  const zephrin::PlayerData* record = userDialogs().playerData();
  return record != nullptr ? record->Level : CClientCharPlayer::getLevel();
}

int32_t CClientCharUser::getSex() {
  const zephrin::PlayerData* record = userDialogs().playerData();
  return record != nullptr ? record->cSex : CClientCharPlayer::getSex();
}

int32_t CClientCharUser::getClasses() {
  const zephrin::PlayerData* record = userDialogs().playerData();
  return record != nullptr ? record->cJob : CClientCharPlayer::getClasses();
}

void CClientCharUser::setPlayerFlag(uint8_t flag) {
  CClientCharPlayer::setPlayerFlag(flag);
  if (zephrin::PlayerData* record = userDialogs().playerData())
    reinterpret_cast<uint8_t*>(record)[kPlayerFlagAt] = flag;
}

bool CClientCharUser::setFaction(uint32_t faction) {
  if (!CClientCharPlayer::setFaction(faction)) return false;
  CharacterWorld& world = characterWorld();
  world.refreshNpcNames();
  world.refreshPlayerNames();
  return true;
}

void CClientCharUser::setReputation(int32_t reputation) {
  CClientCharPlayer::setReputation(reputation);
  if (zephrin::PlayerData* record = userDialogs().playerData()) record->nReputation = reputation;
  characterWorld().checkNpcQuestState(nullptr);
}

void CClientCharUser::onLanded() {
  if (ActorMove* move = getActorMove(); move != nullptr && isJumping()) move->endJump();
  _bLanded = 1;
}

void CClientCharUser::resetFatigue() {
  _nFatigueBase = static_cast<int32_t>(zephrin::getServerTime());
  _nFatigueAux = 0;
}

void CClientCharUser::resetOnlineTick() { _nOnlineTick = calendarSeconds(); }

void CClientCharUser::showPathOnMaps() {
  if (isAutoMove()) refreshPathDots();
}

void CClientCharUser::setAccountPoints(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  _accountPoints.nPoint = static_cast<int32_t>(a);
  _accountPoints.nPhasePoint = static_cast<int32_t>(b);
  _accountPoints.nTotalPoint = static_cast<int32_t>(c);
  _accountPoints.nActivityFlag = d;
}

int32_t CClientCharUser::onBufferList(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length < kBufferListHead) {
    orvix::kernel::LogError("[%s] bad length %d\r\n", "GMA2C_PLAYER_LUA_BUFFER_LIST",
                            static_cast<int32_t>(length));
    return -1;
  }
  uint32_t count = 0;
  for (int k = 3; k >= 0; --k) count = count << 8 | message[2 + k];
  // Only the records wholly inside the message are read.
  setBuffers(count, message + kBufferListHead, length - kBufferListHead);
  return 0;
}

}  // namespace client::characters
