// The silent point of the character kinds.
#include "client/characters/char_kind_points.h"

#include <set>
#include <string>

#include "client/characters/character_world.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"

namespace client::characters {

// Gives the character code one place to reach the rest of the client, with a default object that
// works before anything is installed. Many of its methods only log their name and return a neutral
// value, while strings, hints, requests, titles and item looks are passed on to the string table,
// the character world or the item database. Callers go through charKindPoints(), which picks the
// installed object or the silent default at each call, so they need no null check.
void noteUnansweredKindPoint(const char* operation) {
  static std::set<std::string> noted;
  // insert reports true only for a name not seen before, so an operation called again and again is
  // logged once per process.
  if (noted.insert(operation).second)
    orvix::kernel::LogInfo("[CharKindPoints] nothing answers %s yet\r\n", operation);
}

// Whole seconds of the tick counter, rounded down: 2999 ms gives 2.
uint64_t CharKindPoints::nowSeconds() { return orvix::kernel::GetTickMs() / 1000u; }

// Null for an unknown key. The text belongs to the table's entry, so a caller that keeps it should
// copy it.
const char* CharKindPoints::findString(const char* key) {
  const cvdata::StringResEntry* entry = cvdata::StringRes::instance().findEntry(key);
  return entry != nullptr ? entry->text.c_str() : nullptr;
}

uint32_t CharKindPoints::addEffect(CClientCharBase&, const char*, int32_t) {
  noteUnansweredKindPoint("addEffect");
  // playHitModelEffect ignores this result, so the model tint works the same with no effect added.
  return 0;
}
uint32_t CharKindPoints::addEffectAtOrigin(CClientCharBase&, const char*, float) {
  noteUnansweredKindPoint("addEffectAtOrigin");
  return 0;
}
bool CharKindPoints::isEffectAutoStop(const char*) {
  noteUnansweredKindPoint("isEffectAutoStop");
  // True here, while the other yes-or-no questions in this default object are answered with false.
  return true;
}
void CharKindPoints::stopEffect(uint32_t, float) { noteUnansweredKindPoint("stopEffect"); }
void CharKindPoints::updateTeamMemberPro(const orvix::kernel::bxMPID&, uint8_t, uint8_t, int32_t) {
  noteUnansweredKindPoint("updateTeamMemberPro");
}
void CharKindPoints::setEquipPlayerSwitch(uint64_t) {
  noteUnansweredKindPoint("setEquipPlayerSwitch");
}

void CharKindPoints::closeNpcDialog() { noteUnansweredKindPoint("closeNpcDialog"); }
void CharKindPoints::addPopMenuItem(const char*, uint32_t) {
  noteUnansweredKindPoint("addPopMenuItem");
}
void CharKindPoints::resetPopMenu() { noteUnansweredKindPoint("resetPopMenu"); }
void CharKindPoints::popMenu(int32_t, int32_t, std::function<void(uint32_t)>) {
  noteUnansweredKindPoint("popMenu");
}

void CharKindPoints::addBattleChatLog(const char*, bool, int32_t) {
  // The battle line built by addBattleInfoToChatlog ends here when no other object is installed;
  // its text is dropped.
  noteUnansweredKindPoint("addBattleChatLog");
}
void CharKindPoints::setUserBattle(bool) { noteUnansweredKindPoint("setUserBattle"); }
bool CharKindPoints::displayOption(int32_t) {
  noteUnansweredKindPoint("displayOption");
  return false;
}
void CharKindPoints::refreshPlayerPortraits(CClientCharBase&) {
  noteUnansweredKindPoint("refreshPlayerPortraits");
}
void CharKindPoints::setModelVariant(CClientCharBase&, int32_t) {
  noteUnansweredKindPoint("setModelVariant");
}

void CharKindPoints::showStringHint(const char* key, const char* text) {
  cvdata::StringRes::instance().ShowHintM(key, text);
}
void CharKindPoints::showFormattedHint(const char* key, std::span<const cvdata::FormatArg> args) {
  cvdata::StringRes::instance().showHintFormatted(key, args);
}
void CharKindPoints::setPetProperty(const orvix::kernel::bxMPID&, int32_t, int32_t) {
  noteUnansweredKindPoint("setPetProperty");
}
void CharKindPoints::sendRequest(const uint8_t* bytes, uint32_t length) {
  // The bytes go on to the character world unchanged, with no check of the length here.
  characterWorld().sendRequest(bytes, length);
}

int32_t CharKindPoints::getSkillNeedTarget(int32_t, int32_t) {
  noteUnansweredKindPoint("getSkillNeedTarget");
  return 0;
}
bool CharKindPoints::skillConditionPasses(CClientCharBase&, int32_t, int32_t) {
  noteUnansweredKindPoint("skillConditionPasses");
  return false;
}
uint8_t CharKindPoints::skillRadius(int32_t, int32_t) {
  noteUnansweredKindPoint("skillRadius");
  return 0;
}
const cvdata::SkillInfoClient* CharKindPoints::skillRecord(int32_t, int32_t) {
  noteUnansweredKindPoint("skillRecord");
  // No record is known here, so callers must be ready for null.
  return nullptr;
}
void CharKindPoints::beginRegionSelect(int32_t, uint32_t, uint32_t, uint8_t, int32_t, int32_t) {
  noteUnansweredKindPoint("beginRegionSelect");
}
int32_t CharKindPoints::mouseOperation() {
  noteUnansweredKindPoint("mouseOperation");
  return 0;
}
void CharKindPoints::endRegionSelect() { noteUnansweredKindPoint("endRegionSelect"); }
bool CharKindPoints::isKeyPressed(uint32_t) {
  noteUnansweredKindPoint("isKeyPressed");
  return false;
}

const zephrin::TitleInfo* CharKindPoints::findTitle(uint32_t id) {
  return cvdata::ItemDBClient::instance().getTitleInfo(id);
}
int32_t CharKindPoints::itemLook(uint32_t id) {
  return cvdata::ItemDBClient::instance().getItemInfo(id)->wShow;
}

namespace {
CharKindPoints g_silentPoints;
// Null means that nothing is installed and g_silentPoints answers.
CharKindPoints* g_points = nullptr;
}  // namespace

CharKindPoints& charKindPoints() { return g_points != nullptr ? *g_points : g_silentPoints; }
// The pointer is stored without taking ownership: the object must stay alive until another one, or
// null, is set. Null brings the silent points back.
void setCharKindPoints(CharKindPoints* points) {
  g_points = points;
  orvix::kernel::MarkPointFilled("CharKindPoints", points != nullptr);
}

}  // namespace client::characters
