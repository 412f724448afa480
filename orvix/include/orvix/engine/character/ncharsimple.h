#pragma once
// The simple character: a character described by one small XML file (the
// ".charsimple" file) with a skeleton, numbered shows (sets of meshes with
// the skins of their material slots) and numbered actions. The node picks
// one show by number ("curshow") and plays the file's actions; its core is
// shared per file path through a process-wide cache.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orvix/engine/character/action.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/core_character.h"

namespace orvix::engine {

struct CharShow {
  std::vector<std::string> meshes;
  std::vector<SkinInfo> skins;
};

class CoreCharacterSimple : public CoreCharacter {
 public:
  CoreCharacterSimple() = default;

  bool canLoadAsync() override { return true; }
  bool checkLoaded() override;
  // Reads the file: the skeleton ("csf" on the root), the shows and the
  // actions. False with an Error line without root element or "csf".
  bool loadFromSource() override;
  // Reads the text as a ".charsimple" file whose directory is the base
  // directory; what loadFromSource does with the stream's bytes.
  bool readText(const char* text, size_t size, const std::string& fileName);

  const CharShow* findShow(int32_t id) const;
  Action* findAction(int32_t id);
  const std::map<int32_t, CharShow>& shows() const { return shows_; }
  std::map<int32_t, Action>& actions() { return actions_; }

 private:
  std::map<int32_t, CharShow> shows_;
  std::map<int32_t, Action> actions_;
};

class Ncharsimple : public Character {
 public:
  class Ncharsimple_ScriptInterface;

  Ncharsimple() = default;
  ~Ncharsimple() override = default;

  bool create(CoreCharacter* core) override;
  Action* findAction(int32_t id, ActionTable* table) override;
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;

  std::string attribFile() const { return file_; }
  void setAttribFile(const std::string& file);
  int32_t attribCurShow() const { return requestedShow_; }
  void setAttribCurShow(const int32_t& show) { requestedShow_ = show; }
  int32_t appliedShow() const { return appliedShow_; }

  // The core of a file path, loaded once and kept until the cache is
  // cleared; null for a file that gives no simple character core.
  static CoreCharacterSimple* CachedCore(const std::string& file);
  // Empties the cache (the view calls it when it clears the scene).
  static void ClearCoreCache();
  static size_t CoreCacheSize();

 private:
  std::string file_;
  bool fileChanged_ = false;
  bool created_ = false;
  int32_t requestedShow_ = 0;
  int32_t appliedShow_ = -1;
};

class Ncharsimple::Ncharsimple_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ncharsimple_ScriptInterface& instance();

 private:
  Ncharsimple_ScriptInterface();
};

// Fills the class-table entries of "Ncharsimple" and "CoreCharacterSimple".
void SetCharacterEngineClasses();
// "OVCharacter", "OVNcharsimple" and their conversion functions.
void RegisterSimpleCharacterScripts(lua_State* L);

}  // namespace orvix::engine
