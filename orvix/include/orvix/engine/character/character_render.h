#pragma once
// Character renderers: what turns a character's attached meshes and its
// per-slot skins into batches for the render collector. A slot is a core
// submesh's material thread id. The base keeps the skin requests whose
// resources still load; the common renderer draws one pooled batch per slot
// with that slot's own material.
//
// Threads: collect, setSlotSkin and the slot operations run on the main
// thread; the busy flag and the merge count are shared with a texture
// merger and change atomically.
#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>

#include "orvix/engine/character/core_character.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/glrender/texture.h"

namespace orvix::glrender {
class IRenderDevice;
}

namespace orvix::engine {

class Character;
class CharRenderDatas;
class RenderCollector;

// A skin request waiting for its resource; at most one of the three is set.
struct PendingSkin {
  int32_t slot = 0;
  int32_t layer = 0;
  Skin2::Ref material;
  Skin::Ref skin;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture;
  std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class CharacterRender {
 public:
  explicit CharacterRender(Character* owner) : owner_(owner) {}
  virtual ~CharacterRender();
  CharacterRender(const CharacterRender&) = delete;
  CharacterRender& operator=(const CharacterRender&) = delete;

  virtual void shutdown() = 0;
  virtual void invalidateAll() = 0;
  virtual void onMeshAttached(int32_t meshId) = 0;
  virtual void onMeshDetached(int32_t meshId) = 0;
  virtual void collect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) = 0;
  virtual bool isMergedSlot(int32_t slot) = 0;
  virtual void refreshSlotColour(int32_t) {}
  virtual bool setSlotSkin(orvix::glrender::IRenderDevice*, int32_t, const SkinInfo&) {
    return false;
  }
  virtual bool setTex(int32_t, int32_t, orvix::glrender::ITexture*, const float*) { return false; }

  // The first pending record of the slot and layer, or null.
  PendingSkin* findPending(int32_t slot, int32_t layer);
  // The file's texture as the merged renderers ask for it: kept in the
  // record of the slot and layer, or in a new one.
  void requestLayerTexture(orvix::glrender::IRenderDevice* device, int32_t slot, int32_t layer,
                           const char* file, const std::array<float, 4>& colour);

  Character* owner() const { return owner_; }
  const std::list<PendingSkin>& pending() const { return pending_; }
  bool busy() const { return busy_.load(); }
  int32_t pendingMerges() const { return pendingMerges_.load(); }

 protected:
  // The record of the slot and layer, made when there is none.
  PendingSkin& pendingFor(int32_t slot, int32_t layer);
  // The owner's load priority for textures and skins.
  uint32_t loadPriority() const;

  // The merger sets the busy flag and moves the merge count.
  friend class TextureMerger;

  Character* owner_;
  std::list<PendingSkin> pending_;
  std::atomic<bool> busy_{false};
  std::atomic<int32_t> pendingMerges_{0};
};

class CharacterRenderCommon : public CharacterRender {
 public:
  explicit CharacterRenderCommon(Character* owner) : CharacterRender(owner) {}
  ~CharacterRenderCommon() override;

  void shutdown() override {}
  void invalidateAll() override;
  void onMeshAttached(int32_t) override { geometryChanged_ = true; }
  void onMeshDetached(int32_t) override { geometryChanged_ = true; }
  // Pending skins and the distribution of submeshes first, in a frame whose
  // upload budget is not spent; then every batch with a material, by slot.
  void collect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  bool isMergedSlot(int32_t) override { return false; }
  bool setSlotSkin(orvix::glrender::IRenderDevice* device, int32_t slot,
                   const SkinInfo& skin) override;

  const std::map<int32_t, CharRenderDatas*>& batches() const { return batches_; }
  bool geometryChanged() const { return geometryChanged_; }
  void distributeSubmeshes();
  void processPending();

 private:
  std::map<int32_t, CharRenderDatas*> batches_;
  bool geometryChanged_ = false;
};

}  // namespace orvix::engine
