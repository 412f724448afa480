#pragma once
// The script-built material: one technique per material kind, filled by a
// creation script (a factory function of the material template scripts),
// loaded to the device pass by pass, with the technique to draw chosen by
// the render configuration, and named values for GPU programs.
//
// Threads: every operation runs on the main thread; the drawing thread
// only reads the chosen technique and applies its passes.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "orvix/engine/material/technique2.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/script_interface.h"

class TiXmlElement;

namespace orvix::kernel {
class FileStream;
}

namespace orvix::engine {

class MaterialSource;
class OldSkinView;

class Skin2 : public virtual orvix::kernel::q5Object {
 public:
  class Skin2_ScriptInterface;
  using Ref = orvix::utils::AutoRef<Skin2>;

  Skin2() = default;
  // Techniques still held elsewhere lose their owner.
  ~Skin2() override;

  // The factory of all materials: makes the material when ref is null (the
  // class "Skin2" of the object factory), then runs the creation text with
  // the material (and node) in "orvix_load", and the fallback when no
  // technique came of it. True in every case.
  static bool CreateSkin2(Ref& ref, const char* text, uint32_t type, MaterialSource* owner,
                          const char* folder);
  // CreateSkin2 for a creation text that comes with data (effect files,
  // scene "Skin2" keys): the text runs in the restricted environment of
  // data-borne scripts (script/restricted_env.h); its errors are one Error
  // line tagged "[Skin2::CreateSkin2]". True in every case.
  static bool CreateSkin2FromData(Ref& ref, const char* text, uint32_t type, MaterialSource* owner,
                                  const char* folder);
  // Registers the class "Skin2" with the object factory (once).
  static void registerClass();

  // The technique map, keyed by interned name pointer.
  uint32_t getTechCount() const { return static_cast<uint32_t>(_techniques.size()); }
  Technique2* addNewTech(const char* typeName);
  // Null name: the first technique; null when there is none of the name.
  Technique2* getTech(const char* typeName) const;
  std::shared_ptr<Technique2> techHandle(const Technique2* technique) const;
  void setTexturePriority(int32_t value);

  // Loading.
  void load(const char* text);
  void loadFromFile(const char* path);
  bool loadFromSkin(const OldSkinView* skin, const char* name);
  uint32_t loadToDevice(MaterialSource* source);
  bool isReady(MaterialSource* source) { return loadToDevice(source) == 3; }
  bool loadAllTechniques(MaterialSource* source);
  Technique2* chooseTechnique(const char* name);
  Technique2* getChosenTechnique();

  // Named values.
  void setVar(const char* name, const orvix::kernel::AttribValue& value);
  const orvix::kernel::AttribValue* findVar(const char* name) const;
  void removeVar(const char* name);
  void clearVar() { _variables.clear(); }

  // The shader-to-material table of the engine configuration.
  static void readShaderSkin2Table(TiXmlElement* element);
  static const std::map<std::string, std::string>& shaderSkin2Table();

  uint32_t _nType = 0;
  uint32_t _nCollideMask = 0;
  uint32_t _nShaderId = 0;
  std::map<const char*, std::shared_ptr<Technique2>> _techniques;
  Technique2* _chosenTechnique = nullptr;
  std::string _basePath;
  int32_t _texturePriority = 0;
  orvix::kernel::FileStream* _pendingScript = nullptr;
  std::unordered_map<std::string, orvix::kernel::AttribValue> _variables;

 private:
  static bool createWithText(Ref& ref, const char* text, uint32_t type, MaterialSource* owner,
                             const char* folder, bool fromData);
  void runFallback();
  void closePendingScript();
  // Names whose missing technique was reported once already.
  std::set<const char*> missingReported_;
};

class Skin2::Skin2_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Skin2_ScriptInterface& instance();

 private:
  Skin2_ScriptInterface();
};

}  // namespace orvix::engine
