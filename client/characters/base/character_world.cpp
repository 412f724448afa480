// The world the characters see, and the empty one that stands in while the
// game object has set none.
#include "client/characters/character_world.h"

#include <set>
#include <string>

#include "orvix/kernel/logger.h"

namespace client::characters {

namespace {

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
  std::set<std::string> noted_;
};

EmptyCharacterWorld& emptyWorld() {
  static EmptyCharacterWorld world;
  return world;
}
CharacterWorld* g_world = nullptr;

}  // namespace

CharacterWorld& characterWorld() { return g_world != nullptr ? *g_world : emptyWorld(); }
void setCharacterWorld(CharacterWorld* world) { g_world = world; }

}  // namespace client::characters
