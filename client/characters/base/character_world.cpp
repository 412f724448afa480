// The world the characters see, and the empty one that stands in while the
// game object has set none.
#include "client/characters/character_world.h"

#include <set>
#include <string>

#include "client/characters/char_effects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"

namespace client::characters {

void noteUnansweredWorld(const char* operation) {
  // The set is shared by all worlds and lasts for the run, so replacing the world does not bring a
  // line back.
  static std::set<std::string> noted;
  // insert reports true in second only for a name that was not yet in the set, which makes this
  // both the test and the record.
  if (noted.insert(operation).second)
    orvix::kernel::LogInfo("[CharacterWorld] no game object answers %s yet\r\n", operation);
}

// Null is the answer for "not found" here and in the other lookups, so callers have to test the
// result in any case.
CClientCharBase* CharacterWorld::playerById(const orvix::kernel::bxMPID&) {
  noteUnansweredWorld("playerById");
  return nullptr;
}
CClientCharBase* CharacterWorld::playerByDBID(uint32_t) {
  noteUnansweredWorld("playerByDBID");
  return nullptr;
}
CClientCharBase* CharacterWorld::mercenaryById(const orvix::kernel::bxMPID&) {
  noteUnansweredWorld("mercenaryById");
  return nullptr;
}
// False tells the caller that no movement was started; the request operations below answer in the
// same way.
bool CharacterWorld::moveToEntity(CClientCharBase*, int32_t, bool, int32_t, bool) {
  noteUnansweredWorld("moveToEntity");
  return false;
}
void CharacterWorld::contactNPC(CClientCharBase*, bool) { noteUnansweredWorld("contactNPC"); }
bool CharacterWorld::clickNPCSelectDialog(const orvix::kernel::bxMPID&, bool) {
  noteUnansweredWorld("clickNPCSelectDialog");
  return false;
}
bool CharacterWorld::luaNpcDialog(uint32_t, const std::string&) {
  noteUnansweredWorld("luaNpcDialog");
  return false;
}
bool CharacterWorld::teamRequest(CClientCharBase*) {
  noteUnansweredWorld("teamRequest");
  return false;
}
bool CharacterWorld::tradeRequest(CClientCharBase*) {
  noteUnansweredWorld("tradeRequest");
  return false;
}
bool CharacterWorld::pkRequest(CClientCharBase*, int32_t) {
  noteUnansweredWorld("pkRequest");
  return false;
}
bool CharacterWorld::battleAudienceRequest(CClientCharBase*) {
  noteUnansweredWorld("battleAudienceRequest");
  return false;
}
void CharacterWorld::enterVehicleAboard(const orvix::kernel::bxMPID&) {
  noteUnansweredWorld("enterVehicleAboard");
}
void CharacterWorld::leaveVehicleAboard() { noteUnansweredWorld("leaveVehicleAboard"); }
bool CharacterWorld::canBoardVehicle(CClientCharBase&) {
  noteUnansweredWorld("canBoardVehicle");
  return false;
}
float CharacterWorld::vehicleContactDisSq(CClientCharBase&) {
  noteUnansweredWorld("vehicleContactDisSq");
  return 0.0f;
}
CClientCharBase* CharacterWorld::npcByDBID(uint32_t) {
  noteUnansweredWorld("npcByDBID");
  return nullptr;
}
// The callback is dropped without being called, so whatever the caller put into it does not
// happen.
void CharacterWorld::messageBox(const std::string&, std::function<void()>) {
  noteUnansweredWorld("messageBox");
}
bool CharacterWorld::worldMapShown() {
  noteUnansweredWorld("worldMapShown");
  return false;
}

NpcWorldInfo MakeNpcWorldInfo(int32_t value1, int32_t value2, int32_t descriptionType,
                              float bodyWidth) {
  NpcWorldInfo info;
  // The id is the upper half of value1: 0x00050002 gives 5. The cast to unsigned comes before the
  // shift so that a negative value brings in zeros instead of copies of its sign bit.
  info.monsterId = static_cast<uint16_t>(static_cast<uint32_t>(value1) >> 16);
  info.functionWord = static_cast<uint32_t>(value2);
  info.kind = static_cast<uint32_t>(descriptionType);
  info.bodyWidth = bodyWidth;
  return info;
}

// The function is not called for anyone, as if there were no players.
void CharacterWorld::forEachPlayer(const std::function<void(CClientCharBase&)>&) {
  noteUnansweredWorld("forEachPlayer");
}
const NpcWorldInfo* CharacterWorld::npcInfo(uint32_t) {
  noteUnansweredWorld("npcInfo");
  return nullptr;
}
bool CharacterWorld::isHostile(CClientCharBase&) {
  noteUnansweredWorld("isHostile");
  return false;
}
CClientCharBase* CharacterWorld::mouseOverChar() {
  noteUnansweredWorld("mouseOverChar");
  return nullptr;
}
bool CharacterWorld::showAllNames() {
  noteUnansweredWorld("showAllNames");
  return false;
}
CClientCharBase* CharacterWorld::lookupCharByType(uint8_t type, const orvix::kernel::bxMPID& id) {
  noteUnansweredWorld("lookupCharByType");
  // Type 0 finds nothing; for other types the type is ignored and the id alone decides. LookupChar
  // is virtual, so a derived world that implements it gets real results from here. In the empty
  // world one call can log two lines, one for each operation.
  return type != 0 ? LookupChar(id) : nullptr;
}
bool CharacterWorld::canGatherNode(CClientCharNPC&) {
  noteUnansweredWorld("canGatherNode");
  return false;
}
void CharacterWorld::removeLootBag(const orvix::kernel::bxMPID&) {
  noteUnansweredWorld("removeLootBag");
}
void CharacterWorld::onNpcFactionChanged(CClientCharNPC&) {
  noteUnansweredWorld("onNpcFactionChanged");
}
void CharacterWorld::checkNpcQuestState(CClientCharNPC*) {
  noteUnansweredWorld("checkNpcQuestState");
}
void CharacterWorld::refreshNpcNames() { noteUnansweredWorld("refreshNpcNames"); }
void CharacterWorld::refreshPlayerNames() { noteUnansweredWorld("refreshPlayerNames"); }
void CharacterWorld::onUserLevelChanged() { noteUnansweredWorld("onUserLevelChanged"); }
void CharacterWorld::rotateCamera(float) { noteUnansweredWorld("rotateCamera"); }
// On false the vector is left unwritten, so the caller must not read it; levelFloor and the height
// queries treat their output in the same way.
bool CharacterWorld::cameraDirection(orvix::math::Vector3f&) {
  noteUnansweredWorld("cameraDirection");
  return false;
}
bool CharacterWorld::levelFloor(float&) {
  noteUnansweredWorld("levelFloor");
  return false;
}
int32_t CharacterWorld::maxPlayerLevel() {
  noteUnansweredWorld("maxPlayerLevel");
  // Unlike the other numbers here this is not zero, so comparisons with the highest level still
  // leave room for levels below 100.
  return 100;
}
void CharacterWorld::sendRequest(const uint8_t*, uint32_t) { noteUnansweredWorld("sendRequest"); }
bool CharacterWorld::canAutoMove() {
  noteUnansweredWorld("canAutoMove");
  return false;
}
const cvdata::MapInfo* CharacterWorld::currentMapInfo() {
  noteUnansweredWorld("currentMapInfo");
  return nullptr;
}
void CharacterWorld::switchRegionMusic(const std::vector<std::string>&) {
  noteUnansweredWorld("switchRegionMusic");
}
void CharacterWorld::showSmallMapRegion(const char*, const char*, uint32_t) {
  noteUnansweredWorld("showSmallMapRegion");
}
std::vector<orvix::math::Vector3f> CharacterWorld::findPath(const orvix::math::Vector3f&,
                                                            const orvix::math::Vector3f&) {
  noteUnansweredWorld("findPath");
  // An empty list stands for "no path", so callers must check it before they take a first or last
  // point.
  return {};
}
bool CharacterWorld::isOnMesh(const orvix::math::Vector3f&, float) {
  noteUnansweredWorld("isOnMesh");
  return false;
}
bool CharacterWorld::navMeshHeight(const orvix::math::Vector3f&, float&) {
  noteUnansweredWorld("navMeshHeight");
  return false;
}
bool CharacterWorld::hasNavMesh() {
  noteUnansweredWorld("hasNavMesh");
  return false;
}
bool CharacterWorld::terrainHeight(const orvix::math::Vector3f&, float&) {
  noteUnansweredWorld("terrainHeight");
  return false;
}
bool CharacterWorld::hasWater(float, float) {
  noteUnansweredWorld("hasWater");
  return false;
}
void CharacterWorld::setUserDirAngle(float, float) { noteUnansweredWorld("setUserDirAngle"); }
void CharacterWorld::onMapWalkStarted(const orvix::math::Vector3f&, const orvix::math::Vector3f&) {
  noteUnansweredWorld("onMapWalkStarted");
}
int32_t CharacterWorld::aimingMode() {
  noteUnansweredWorld("aimingMode");
  return 0;
}
orvix::engine::Node* CharacterWorld::shownModelNode(const CClientCharBase&) {
  noteUnansweredWorld("shownModelNode");
  return nullptr;
}

namespace {

// Plays nothing; one Info line per operation and run.
class SilentCharEffects : public CharEffects {
 public:
  void playEffect(const char* name, const orvix::math::Vector3f&, const orvix::math::Vector3f&,
                  float) override {
    note("playEffect", name);
  }
  void playSound(const char* name, const orvix::math::Vector3f&) override {
    note("playSound", name);
  }

 private:
  void note(const char* operation, const char* name) {
    // Only the operation is the key, so the line shows the name from the first call, and other
    // effects or sounds are not listed. A null name is printed as empty text because %s needs a
    // valid string.
    if (noted_.insert(operation).second)
      orvix::kernel::LogInfo("[CharEffects] nothing plays %s yet (%s)\r\n", operation,
                             name != nullptr ? name : "");
  }
  std::set<std::string> noted_;
};
// Not owned: whoever sets the object keeps it alive until another one or null is set.
CharEffects* g_effects = nullptr;

// Answers nothing; one Info line per operation and run.
class EmptyCharacterWorld : public CharacterWorld {
 public:
  CClientCharBase* GetUser() override {
    note("GetUser");
    return nullptr;
  }
  CClientCharBase* LookupChar(const orvix::kernel::bxMPID&) override {
    note("LookupChar");
    return nullptr;
  }
  int32_t getLevel() override {
    note("getLevel");
    return 0;
  }
  int32_t getStage() override {
    note("getStage");
    return 0;
  }
  void onCharPositionChanged(CClientCharBase*) override { note("onCharPositionChanged"); }
  void removeAttachedEffects(const CClientCharBase*) override { note("removeAttachedEffects"); }

 private:
  void note(const char* name) {
    if (noted_.insert(name).second)
      orvix::kernel::LogInfo("[CharacterWorld] no game object answers %s yet\r\n", name);
  }
  // This set is separate from the one in noteUnansweredWorld; it serves the operations overridden
  // in this class, and the inherited ones use the other.
  std::set<std::string> noted_;
};

// Never destroyed: a character that outlives the program's other statics
// (a static one of its own) still reaches it from its destructor.
EmptyCharacterWorld& emptyWorld() {
  // Only the pointer is static, and it has no destructor to run at exit, so the object behind it
  // stays usable to the end.
  static EmptyCharacterWorld* const world = new EmptyCharacterWorld;
  return *world;
}
// Null until set; this is a constant initial value, so characterWorld() works even while other
// statics are still being constructed.
CharacterWorld* g_world = nullptr;

}  // namespace

// The choice is made on each call, so a reference kept across setCharacterWorld would still lead
// to the former world.
CharacterWorld& characterWorld() { return g_world != nullptr ? *g_world : emptyWorld(); }
void setCharacterWorld(CharacterWorld* world) {
  // Passing null is allowed: it brings back the empty world and marks the point as unfilled.
  g_world = world;
  orvix::kernel::MarkPointFilled("CharacterWorld", world != nullptr);
}

CharEffects& charEffects() {
  // Built on the first call even when effects are set, and kept for the run, so its record of
  // logged operations survives a change of effects.
  static SilentCharEffects silent;
  return g_effects != nullptr ? *g_effects : silent;
}
void setCharEffects(CharEffects* effects) {
  // As with the world, null returns to the silent player, and the caller keeps ownership.
  g_effects = effects;
  orvix::kernel::MarkPointFilled("CharEffects", effects != nullptr);
}

}  // namespace client::characters
