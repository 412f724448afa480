#pragma once
// The atlas character renderers of the player avatar: every body-part
// slot's texture is copied, tinted where needed, into its region of a few
// merged textures by the texture merger's worker (setTex), and the body is
// drawn with very few batches whose materials sample the merged textures.
// CharacterRenderCv: one batch, three merged textures (layers 0 to 2).
// CharacterRenderS2: a main batch on one merged texture, a layered batch
// that also samples a strip of second layers, and a head batch for slot 0
// with the face skin's material.
//
// Threads: setTex runs on the merge worker, everything else on the main
// thread. While a merge job of the renderer is outstanding nothing of the
// body is drawn.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/engine/character/atlas_layout.h"
#include "orvix/engine/character/avatar_body_flags.h"
#include "orvix/engine/character/char_render_datas.h"
#include "orvix/engine/character/character_render.h"

namespace orvix::engine {

// Shared by both renderers.
class AtlasCharacterRender : public CharacterRender {
 public:
  static constexpr int32_t kSlots = 14;

  explicit AtlasCharacterRender(Character* owner) : CharacterRender(owner) {}
  // Takes the renderer's queued merge jobs away and waits while the worker
  // copies for it.
  void shutdown() override;
  void onMeshAttached(int32_t) override { geometryChanged_ = true; }
  void onMeshDetached(int32_t) override { geometryChanged_ = true; }
  bool geometryChanged() const { return geometryChanged_; }

  // A tint is white when each component lies strictly between 0.99 and 1.01.
  static bool isWhite(const float* colour);

 protected:
  // False, with an Error line, for a slot outside 0 to 13.
  bool slotAccepted(int32_t slot, const char* caller) const;
  // The submeshes of the owner's model by material thread id: `head`
  // (may be null) takes thread id 0; `layered` (may be null) those of
  // slots whose layer count is 2 with two texture maps.
  void collectSubmeshes(std::vector<SubmeshRef>& main, std::vector<SubmeshRef>* layered,
                        std::vector<SubmeshRef>* head, const int8_t* layerCounts) const;
  // Replaces the batch's list when it differs.
  static void replaceSubmeshes(CharRenderDatas* batch, const std::vector<SubmeshRef>& list);
  // The copy into a region of a target; false when nothing is copied.
  bool copyInto(orvix::glrender::ITexture* target, const LayoutRegion* region, int32_t slot,
                int32_t layer, orvix::glrender::ITexture* source, const float* colour, bool tinted,
                bool mask, const char* caller);
  // The textures of the first pass's first stages (null where a stage has
  // none); empty without a first pass.
  static std::vector<orvix::glrender::ITexture*> stageTextures(Skin* skin, uint32_t most);
  // A skin file's request for layer 0 with the first tone; false without a
  // first file name.
  bool requestSkinFile(orvix::glrender::IRenderDevice* device, int32_t slot, const SkinInfo& skin,
                       uint32_t flags);
  // The owner's colours.
  std::array<float, 4> hairColour() const;
  std::array<float, 4> eyeColour() const;
  std::array<float, 4> skinColour() const;
  void draw(orvix::glrender::IRenderDevice* device, RenderCollector* collector,
            CharRenderDatas* batch);

  bool geometryChanged_ = false;
  // Guards the merged-texture references the worker reads.
  mutable std::mutex targets_;
};

class CharacterRenderCv : public AtlasCharacterRender {
 public:
  explicit CharacterRenderCv(Character* owner);
  ~CharacterRenderCv() override;

  static void setLayoutEntry(int32_t id, float x, float y, float w, float h) {
    AtlasLayout::cv().setLayoutEntry(id, x, y, w, h);
  }
  static bool setLayoutSizes(int32_t w, int32_t h, int32_t w2, int32_t h2, int32_t w3, int32_t h3) {
    const int32_t sizes[] = {w, h, w2, h2, w3, h3};
    return AtlasLayout::cv().setLayoutSizes(sizes, 6);
  }

  void invalidateAll() override;
  void collect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  bool isMergedSlot(int32_t) override { return true; }
  void refreshSlotColour(int32_t slot) override;
  bool setSlotSkin(orvix::glrender::IRenderDevice* device, int32_t slot,
                   const SkinInfo& skin) override;
  bool setTex(int32_t slot, int32_t layer, orvix::glrender::ITexture* source,
              const float* colour) override;

  void ensureLayerTextures(orvix::glrender::IRenderDevice* device);
  std::array<float, 4> resolveColour(int32_t slot, int32_t layer,
                                     const std::array<float, 4>& colour);
  void processPending(orvix::glrender::IRenderDevice* device);
  void mergeSkin(int32_t slot, Skin* skin, const std::array<float, 4>& colour);
  void distributeSubmeshes();

  CharRenderDatas* batch() const { return batch_; }
  orvix::glrender::ITexture* layerTexture(int layer) const;
  const std::string& layerName(int layer) const { return layer == 1 ? layer1Name_ : layer2Name_; }
  const std::string& slotTextureName(int32_t index) const { return names_[index]; }
  const std::array<float, 4>& slotColour(int32_t index) const { return colours_[index]; }

 private:
  CharRenderDatas* batch_ = nullptr;
  orvix::utils::AutoRef<orvix::glrender::ITexture> layers_[3];
  std::string layer1Name_, layer2Name_;
  std::array<std::string, 42> names_;
  std::array<std::array<float, 4>, 42> colours_;
};

class CharacterRenderS2 : public AtlasCharacterRender {
 public:
  explicit CharacterRenderS2(Character* owner);
  ~CharacterRenderS2() override;

  static void setLayoutEntry(int32_t id, float x, float y, float w, float h) {
    AtlasLayout::s2().setLayoutEntry(id, x, y, w, h);
  }
  static bool setLayoutSizes(int32_t w, int32_t h, int32_t w2, int32_t h2) {
    const int32_t sizes[] = {w, h, w2, h2};
    return AtlasLayout::s2().setLayoutSizes(sizes, 4);
  }

  void invalidateAll() override;
  void collect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  bool isMergedSlot(int32_t slot) override { return slot != 0 && slot != 11; }
  void refreshSlotColour(int32_t slot) override;
  bool setSlotSkin(orvix::glrender::IRenderDevice* device, int32_t slot,
                   const SkinInfo& skin) override;
  bool setTex(int32_t slot, int32_t layer, orvix::glrender::ITexture* source,
              const float* colour) override;

  void processPending();
  void mergeSkin(int32_t slot, Skin* skin, const std::array<float, 4>& colour);
  void distributeSubmeshes();

  CharRenderDatas* mainBatch() const { return main_; }
  CharRenderDatas* layeredBatch() const { return layered_; }
  CharRenderDatas* headBatch() const { return head_; }
  orvix::glrender::ITexture* mainTexture() const;
  orvix::glrender::ITexture* stripTexture() const;
  int8_t layerCount(int32_t slot) const { return layerCounts_[slot]; }
  const std::string& slotTextureName(int32_t index) const { return names_[index]; }
  const std::array<float, 4>& slotColour(int32_t slot) const { return colours_[slot]; }
  orvix::glrender::ITexture* hairTexture() const { return hair_.get(); }

 private:
  void makeLayeredBatch();

  CharRenderDatas* main_ = nullptr;
  CharRenderDatas* layered_ = nullptr;
  CharRenderDatas* head_ = nullptr;
  std::array<int8_t, kSlots> layerCounts_{};
  orvix::utils::AutoRef<orvix::glrender::ITexture> mainTexture_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> stripTexture_;
  std::array<std::string, 28> names_;
  std::array<std::array<float, 4>, kSlots> colours_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> hair_;
};

}  // namespace orvix::engine
