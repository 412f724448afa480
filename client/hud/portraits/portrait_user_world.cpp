// The user portrait's world while none is set: each action notes itself
// once.
#include "client/hud/portraits/portrait_user_world.h"

#include <set>
#include <string>

#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

// Being a static inside a function, the pointer is ready at its first use, even from another
// file's start-up code.
PortraitUserWorld*& setWorld() {
  static PortraitUserWorld* world = nullptr;
  return world;
}

void notThere(const char* operation) {
  static std::set<std::string> noted;
  // insert reports true only for a new name. The two script operations share one name, so together
  // they write one line.
  if (noted.insert(operation).second)
    orvix::kernel::LogInfo("[CDlgPortraitUser] %s: no game to reach\n", operation);
}

}  // namespace

// Answering false makes clickOnPicture keep the mouse operation, as no skill was used.
bool PortraitUserWorld::useSkillOnSelf() {
  notThere("useSkillOnTarget");
  return false;
}
void PortraitUserWorld::clearMouseOperation() { notThere("SetMouseOperation"); }
void PortraitUserWorld::scriptOperationOnSelf(int32_t) { notThere("LuaControlMouseOperation"); }
void PortraitUserWorld::scriptOperationOnPet(int32_t) { notThere("LuaControlMouseOperation"); }
void PortraitUserWorld::targetSelf() { notThere("setTargetInfo"); }
void PortraitUserWorld::openSkillBook() { notThere("CDlgSkill::Show"); }
void PortraitUserWorld::useItemOnSelf() { notThere("CDlgItem::sendUseItemPacket"); }
void PortraitUserWorld::togglePetDialog() { notThere("CDlgPet::Show"); }
void PortraitUserWorld::applyToBattlePet() { notThere("CDlgPet::doThings2Pet"); }

// Chosen anew at each call, so callers fetch it per action; a reference kept longer would miss a
// later change of world.
PortraitUserWorld& portraitUserWorld() {
  static PortraitUserWorld neutral;
  return setWorld() != nullptr ? *setWorld() : neutral;
}

// Only the pointer is kept. The world must outlive its use here, and null brings back the neutral
// one.
void SetPortraitUserWorld(PortraitUserWorld* world) { setWorld() = world; }

}  // namespace client::hud
