#pragma once
// The level configuration node: what applies to a level as a whole. It
// owns the level's environment regions and, in every pass it is collected
// in, follows the viewer from region to region, cross-fading the old
// region's parameters, sky and environment texture into the new one's over
// the next 20 units travelled, and writes fog, ambient light, wind and the
// sun into the pass's collector before its children are collected. It also
// lists the level's positional sound sources, its background music and
// the two points of a fixed-view camera. Main thread.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/environment/env_region.h"
#include "orvix/engine/level_sound_set.h"
#include "orvix/engine/ntransform.h"

struct lua_State;

namespace orvix::engine {

class Nlevelconfig : public Ntransform, public LevelSoundSources {
 public:
  class Nlevelconfig_ScriptInterface;
  using SkyRef = orvix::utils::AutoRef<Nconstpos>;
  using TextureRef = orvix::utils::AutoRef<orvix::glrender::ITexture>;

  // Override bits: the override set supplies the group instead of the
  // applied set.
  static constexpr uint32_t kOverrideFog = 1;
  static constexpr uint32_t kOverrideAmbient = 2;
  static constexpr uint32_t kOverrideSunColour = 4;
  static constexpr uint32_t kOverrideSunDirection = 8;
  static constexpr uint32_t kOverrideWind = 16;
  static constexpr uint32_t kOverrideWaterFog = 128;
  // The distance over which a region change cross-fades.
  static constexpr float kTransitionDistance = 20.0f;

  // With one default region, index 1.
  Nlevelconfig();
  ~Nlevelconfig() override;

  // The base attributes, then the "env" children as the regions in
  // document order (the element itself as the one region when it has
  // none), then the "soundsource" children appended to the list. A sound
  // source without "file" names nothing and is left out (Info line).
  bool loadAttribute(TiXmlElement* element) override;
  // One "env" per region in index order, one "soundsource" per source,
  // then the base attributes.
  bool saveAttribute(TiXmlElement* element) override;
  // Collects when shown; no layer, frustum or distance test.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  // The environment first, then the children unless a black background
  // asked to leave them out this frame.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The transform reset empties the sound sources and the music list; the
  // matrix stays.
  void identity() override;

  // Brings the environment up to date for the engine's viewer position and
  // writes it into the collector.
  void updateEnvironment(orvix::glrender::IRenderDevice* device, RenderCollector* collector);

  // Makes this node's parameter record (applied, from, custom with its
  // flag, override with its flags) a copy of the other's; regions, indices
  // and nodes stay.
  void copyParameters(const Nlevelconfig& other);

  const std::vector<LevelSoundSource>& soundSources() const override { return soundSources_; }
  const std::vector<std::string>& bgMusic() const { return bgMusic_; }

  RegionEvnMgr& regionManager() { return *regions_; }
  EnvParam& applied() { return applied_; }
  EnvParam& custom() { return custom_; }
  EnvParam& overrideParam() { return override_; }
  bool customEnabled() const { return customEnabled_; }
  uint32_t overrideFlags() const { return overrideFlags_; }
  void setOverrideFlags(uint32_t flags) { overrideFlags_ = flags; }
  int currentIndex() const { return currentIndex_; }
  int previousIndex() const { return previousIndex_; }
  float blend() const { return blend_; }
  bool wentInside() const { return wentInside_; }
  Nconstpos* currentSky() const { return currentSky_.get(); }
  Nconstpos* currentWaterParticle() const { return currentParticle_.get(); }
  const std::list<SkyRef>& fadingSkies() const { return fadingSkies_; }
  const std::list<SkyRef>& fadingWaterParticles() const { return fadingParticles_; }

  // Attribute accessors.
  orvix::kernel::AttribVec3 attribCamerEye() const;
  void setAttribCamerEye(const orvix::kernel::AttribVec3& value);
  orvix::kernel::AttribVec3 attribCamerAt() const;
  void setAttribCamerAt(const orvix::kernel::AttribVec3& value);
  std::vector<std::string> attribBGMusic() const { return bgMusic_; }
  void setAttribBGMusic(const std::vector<std::string>& files) { bgMusic_ = files; }

  // The test of the collect step: true when a black background asked for
  // the children to be left out, lowering the request. Filled at start-up
  // by the effects' side; without it children are always collected.
  using ChildrenSuppressed = bool (*)();
  static void setChildrenSuppressedTest(ChildrenSuppressed test);

 private:
  // A new region with the next free index, not entered yet.
  RegionEnv* newRegion();
  // Steps 2 and 3: a region query and, when it finds another region, the
  // change to it.
  void followViewer(orvix::glrender::IRenderDevice* device, const Vector3f& viewer);
  void changeTo(orvix::glrender::IRenderDevice* device, RegionEnv& next, bool nested);
  // Step 4: the blend for the distance covered, and the end of the fade.
  void advanceTransition(const Vector3f& viewer);
  void endTransition();
  void drawSkies(orvix::glrender::IRenderDevice* device, RenderCollector* collector, bool ordinary);
  void writeCollector(RenderCollector* collector, bool underWater) const;

  std::vector<LevelSoundSource> soundSources_;
  std::vector<std::string> bgMusic_;
  Vector3f camerEye_;
  Vector3f camerAt_;
  std::unique_ptr<RegionEvnMgr> regions_;

  EnvParam applied_;
  EnvParam from_;
  EnvParam custom_;
  bool customEnabled_ = false;
  EnvParam override_;
  uint32_t overrideFlags_ = 0;
  int currentIndex_ = -1;
  int previousIndex_ = -1;
  Vector3f queryPosition_;
  Vector3f changePosition_;
  float blend_ = 1.0f;
  float blendStart_ = 1.0f;
  bool wentInside_ = false;
  SkyRef currentSky_;
  SkyRef currentParticle_;
  TextureRef currentTexture_;
  TextureRef previousTexture_;
  std::list<SkyRef> fadingSkies_;
  std::list<SkyRef> fadingParticles_;
};

// The level configuration enclosing the node (its ancestors from the
// parent up), else the first one in its subtree (the node itself first,
// depth first in child order); null when there is none.
Nlevelconfig* LookupNlevelconfig(Node* node);

// "OVEnvParam", "OVNlevelconfig" (base "OVNtransform") and
// "LookupNlevelconfig"; joins the scene graph's script registration.
void registerLevelConfigScripts(lua_State* L);

// "CamerEye", "CamerAt" and "BGMusic", then the transform node's table.
class Nlevelconfig::Nlevelconfig_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nlevelconfig_ScriptInterface& instance();

 private:
  Nlevelconfig_ScriptInterface();
};

}  // namespace orvix::engine
