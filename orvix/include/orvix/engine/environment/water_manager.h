#pragma once
// The one water reflection manager. While the main camera collects, every
// water node reports its world plane; the manager groups the reports by
// plane, keeps one reflection record (a context) per distinct plane, renders
// the scene mirrored in that plane into a 512 × 512 texture narrowed to the
// water's screen rectangle, and gives every water node a material sampling
// the right texture. Without reflections in the render configuration (the
// water technique "refl_refr") the contexts are still assigned but nothing
// is rendered. It also lists the water nodes in a collision space and
// answers whether a point lies in any of their water volumes.
//
// Threads: update and the entry calls run on the collection stage,
// drawReflections on the draw stage (the render thread when it runs),
// assignSkins at the hand-over while nothing draws. Entries and activity
// flags are kept per frame parity: collection writes the parity of
// g_FrameParity; the hand-over, after the view flipped the parity, lists
// the contexts flagged for it with their planes, and the draw stage draws
// that list only, so that the next collection may take or add contexts
// while it draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/camera.h"
#include "orvix/engine/cull_object.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"

namespace orvix::glrender {
class IRenderDevice;
class ITexture;
}  // namespace orvix::glrender

namespace orvix::engine {

class Nwater;
class View;

// Whether the point lies in the box: |p − centre| ≤ half on every axis but
// the skipped one (−1: none).
bool boxContainsPoint(const Box& box, const orvix::math::Vector3f& point, int skippedAxis);

class WaterManager {
 public:
  static constexpr int32_t kTextureSize = 512;
  static constexpr int32_t kRefreshMs = 100;
  static constexpr int32_t kOcclusionSlot = 4;

  struct WaterEntry {
    orvix::utils::AutoRef<Nwater> node;
    float plane[4] = {0, 0, 0, 0};
    int32_t contextId = -1;
  };

  struct SkinVariant {
    bool used = false;
    float key[4] = {1, 1, 1, 1};
    Skin2::Ref skin;
  };

  class context {
   public:
    explicit context(int32_t contextId);
    ~context();
    context(const context&) = delete;
    context& operator=(const context&) = delete;

    // The variant made for the colour (exact match), else the first free
    // one or a new one, with the colour in pass 0 of its "default"
    // technique.
    Skin2* getSkin(const float colour[4]);
    // A new free variant: a "Skin2" of kind 5 and collide mask 9 filled by
    // the script function "createSkin2_Water" with the texture's name.
    void addSkin();
    // Drops the camera's render resources, the texture (through the
    // device when there is one), the clip plane's use and the variants.
    void release(orvix::glrender::IRenderDevice* device);

    int32_t id;
    std::string reflectionTextureName;
    orvix::utils::AutoRef<orvix::glrender::ITexture> reflectionTexture;
    std::vector<SkinVariant> skinVariants;
    Camera reflectionCamera;
    std::unique_ptr<CullClipPlane> clipPlane;
    float plane[4] = {0, 1, 0, 0};
    Box box;
    bool active[2] = {false, false};
  };

  static WaterManager& getInstance();
  ~WaterManager();

  void addWaterEntry(const float plane[4], Nwater* node);
  void clearWaterEntries();
  void update(View& view, Camera& mainCamera);
  void assignSkins(View& view);
  void drawReflections(View& view);
  void addWaterNode(Nwater* node);
  void removeWaterNode(Nwater* node);
  bool isInWater(const orvix::math::Vector3f& point) const;
  // Whether any listed water volume covers (x, z), whatever the height.
  bool waterCovers(float x, float z) const;
  void releaseAll();

  context* getContext(const float plane[4]);
  context* findContext(const float plane[4]);
  void renderReflection(View& view, Camera& mainCamera, context& target);

  // State for checks and tools.
  bool reflectionEnabled() const { return reflectionEnabled_; }
  bool refreshThisFrame() const { return refreshThisFrame_; }
  int32_t activeSlot() const { return activeSlot_; }
  const std::vector<WaterEntry>& entries(int parity) const { return entries_[parity & 1]; }
  const std::vector<std::unique_ptr<context>>& contexts() const { return contexts_; }
  Skin2* noReflectionSkin() const { return noReflectionSkin_.get(); }
  const std::vector<orvix::utils::AutoRef<Nwater>>& waterNodes() const { return waterNodes_; }
  // Refreshes done by renderReflection (a render of the reflection camera
  // with a new rectangle), counted for checks.
  uint32_t reflectionRenders() const { return reflectionRenders_; }

 private:
  // A reflection the draw stage draws, with the plane it was chosen for.
  struct DrawItem {
    context* target;
    float plane[4];
  };

  WaterManager() = default;
  void drawReflection(View& view, context& target, const float plane[4]);

  bool reflectionEnabled_ = false;
  const char* reflectionTechnique_ = nullptr;
  std::vector<WaterEntry> entries_[2];
  bool refreshThisFrame_ = false;
  int32_t activeSlot_ = 0;
  int32_t msSinceRefresh_ = kRefreshMs;
  std::vector<std::unique_ptr<context>> contexts_;
  Skin2::Ref noReflectionSkin_;
  bool collectorsCleared_ = false;
  std::vector<orvix::utils::AutoRef<Nwater>> waterNodes_;
  uint32_t reflectionRenders_ = 0;
  // Written at the hand-over, read by the draw stage.
  std::vector<DrawItem> drawList_;
};

// Joins the water manager to the view's frame steps and teardown and to the
// camera's under-water test. The world start-up runs it.
void InstallWaterSteps();

}  // namespace orvix::engine
