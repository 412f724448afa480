#pragma once
// The landscape node: puts a level's ground into the scene. By its file's
// extension it hands the ground to the landscape loader (".landscape") or
// to a large-format terrain made by class name (every other file); it
// forwards its matrices, colour, collision space and hidden tiles to the
// implementation it holds and keeps the objects attached to it as its
// children. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_datas.h"

namespace orvix::engine {

namespace landscape {
class LandscapeImpl;
class TerrainLg;
}  // namespace landscape

// The tile indices of an "InvisiblePatch" text: split at every comma, each
// piece read as a decimal integer (leading blanks skipped, a non-number 0);
// an empty piece after the last comma adds nothing.
std::vector<int32_t> parseHiddenPatches(const std::string& text);

class Nlandscape : public Ntransform, public RenderDatas {
 public:
  class Nlandscape_ScriptInterface;
  static constexpr uint32_t kLayerMask = 8;
  static constexpr int32_t kSortKey = 12288;
  // Set at start-up, before any scene is read: every node made from then
  // on owns a landscape loader.
  static bool landscapeLoaderEnabled;

  Nlandscape();
  ~Nlandscape() override;

  bool loadAttribute(TiXmlElement* element) override;
  bool saveAttribute(TiXmlElement* element) override;

  void setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) override;
  void updateColor() override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Loads once (on the first pass), then the transform's pass.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  void pickRay(PickQuery& query) override;
  // Once: the flag is set first, so a failure is not retried.
  bool load(orvix::glrender::IRenderDevice* device, const char* skin) override;
  bool updateBounds() override;
  void updateSortKey() override;
  void setUpdateEnabled(bool enabled) override;
  bool append(const NodeRef& child) override;
  bool remove(const NodeRef& child) override;
  // The collision space to the implementation.
  void updateODEGeom();
  // True exactly without any implementation.
  bool isDrawable() const { return !largeTerrain_ && loader_ == nullptr; }
  // With an implementation, or once the older terrain is held.
  bool isReady() const;

  landscape::LandscapeImpl* getLoader() const { return loader_.get(); }
  Group* getLargeTerrain() const;
  landscape::TerrainLg* getLargeFormatTerrain() const { return largeTerrain_.get(); }
  const std::vector<int32_t>& getHiddenPatches() const { return hiddenPatches_; }

  // The attribute table's accessors.
  std::string attribFile() const;
  void setAttribFile(const std::string& file);
  int32_t attribForceLod() const;
  void setAttribForceLod(const int32_t& on);
  int32_t attribLod() const;
  void setAttribLod(const int32_t& level);
  int32_t attribUseBasemap() const;
  void setAttribUseBasemap(const int32_t& on);
  float attribBasemapDistance() const;
  void setAttribBasemapDistance(const float& distance);
  float attribMinPixelError() const;
  void setAttribMinPixelError(const float& value);
  std::string attribInvisiblePatch() const { return hiddenPatchText_; }
  void setAttribInvisiblePatch(const std::string& text);
  int32_t attribCollision() const { return 1; }
  void setAttribCollision(const int32_t&) {}

 private:
  void clearBox();

  std::string file_;
  std::string hiddenPatchText_;
  std::vector<int32_t> hiddenPatches_;
  std::unique_ptr<landscape::LandscapeImpl> loader_;
  orvix::utils::AutoRef<landscape::TerrainLg> largeTerrain_;
  orvix::kernel::AutorefObject olderTerrain_;
  bool forcedLodOn_ = false;
  bool noBasemap_ = false;
  float basemapDistance_ = 100.0f;
  int32_t forcedLod_ = 0;
  float minPixelError_ = 5.0f;
  OdeSpaceRef* collisionSpace_ = nullptr;
  // The files a large-format terrain could not be made for (one line each).
  std::vector<std::string> refusedLargeFiles_;
};

class Nlandscape::Nlandscape_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nlandscape_ScriptInterface& instance();

 private:
  Nlandscape_ScriptInterface();
};

}  // namespace orvix::engine
