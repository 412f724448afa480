// The split atlas renderer: main, layered and head batches.
#include <algorithm>

#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/texture_merger.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::ITexture;
using orvix::kernel::LogError;
using orvix::utils::AutoRef;

// Takes the main texture and the main and head batches from their pools straight away. The layered
// batch and the strip texture wait for makeLayeredBatch, which runs when the first second-layer
// texture turns up, so layered_ may be null for the renderer's whole life.
CharacterRenderS2::CharacterRenderS2(Character* owner) : AtlasCharacterRender(owner) {
  colours_.fill({1.0f, 1.0f, 1.0f, 1.0f});
  const AtlasLayout& layout = AtlasLayout::s2();
  mainTexture_ = CharacterTexturePool::instance().get(layout.size(0), layout.size(1), nullptr);
  main_ = CharRenderDatasPool::instance().acquire(owner, false);
  main_->setTexCoordRequest(1);
  main_->CreateSkinNormal(mainTexture_ ? mainTexture_->GetName() : "");
  head_ = CharRenderDatasPool::instance().acquire(owner, false);
  head_->setTexCoordRequest(1);
}

CharacterRenderS2::~CharacterRenderS2() {
  // Runs while the batches and textures are still held; they go back to their pools only
  // afterwards.
  shutdown();
  for (CharRenderDatas* batch : {main_, layered_, head_})
    if (batch != nullptr) CharRenderDatasPool::instance().release(batch);
  std::lock_guard<std::mutex> guard(targets_);
  for (AutoRef<ITexture>* texture : {&mainTexture_, &stripTexture_}) {
    // The pool gets the pointer before reset() drops this reference; afterwards there would be no
    // pointer left to hand back.
    if (*texture) CharacterTexturePool::instance().release(texture->get());
    texture->reset();
  }
  hair_.reset();
}

// The lock covers only the read of the pointer. The caller gets a raw pointer and no reference of
// its own.
ITexture* CharacterRenderS2::mainTexture() const {
  std::lock_guard<std::mutex> guard(targets_);
  return mainTexture_.get();
}

ITexture* CharacterRenderS2::stripTexture() const {
  std::lock_guard<std::mutex> guard(targets_);
  return stripTexture_.get();
}

void CharacterRenderS2::invalidateAll() {
  for (CharRenderDatas* batch : {main_, layered_, head_})
    if (batch != nullptr) batch->setRebuildAll();
}

// A held strip texture marks the work as done, so mergeSkin and processPending can call this for
// each second-layer texture they meet.
void CharacterRenderS2::makeLayeredBatch() {
  if (stripTexture() != nullptr) return;
  const AtlasLayout& layout = AtlasLayout::s2();
  AutoRef<ITexture> strip =
      CharacterTexturePool::instance().get(layout.size(2), layout.size(3), nullptr);
  {
    // The lock is kept to this one assignment. The mutex is not recursive, so calling
    // stripTexture() inside the scope would deadlock.
    std::lock_guard<std::mutex> guard(targets_);
    stripTexture_ = strip;
  }
  layered_ = CharRenderDatasPool::instance().acquire(owner_, true);
  layered_->CreateSkinEffect(mainTexture_ ? mainTexture_->GetName() : "",
                             strip ? strip->GetName() : "", 0);
  layered_->setTexCoordRequest(2);
}

// Chooses by SkinInfo::kind: 2 requests loose textures layer by layer, 0 requests a skin file, and
// other kinds are logged and refused. True means the skin was taken on, not that it has loaded.
bool CharacterRenderS2::setSlotSkin(IRenderDevice* device, int32_t slot, const SkinInfo& skin) {
  if (!slotAccepted(slot, "CharacterRenderS2")) return false;
  const std::array<float, 4> tone0 =
      skin.tones.empty() ? std::array<float, 4>{1, 1, 1, 1} : skin.tones[0];
  if (skin.kind == 2) {
    // SkinInfo::load can list three files for this kind, but only two layers exist here, so a
    // third is ignored. An empty name is skipped without shifting the next one: files[1] still
    // goes to layer 1.
    for (size_t i = 0; i < std::min<size_t>(skin.files.size(), 2); ++i) {
      if (skin.files[i].empty()) continue;
      const auto layer = static_cast<int32_t>(i);
      requestLayerTexture(device, slot, layer, skin.files[i].c_str(), tone0);
      // Names of both layers share one array, the second layer 14 places on: slot 9 uses entry 9
      // for layer 0 and 9 + 14 = 23 for layer 1.
      names_[slot + 14 * layer] = skin.files[i];
      if (i == 0) colours_[slot] = tone0;
    }
    return true;
  }
  if (skin.kind == 0) return requestSkinFile(device, slot, skin, slot == 11 ? 0x10 : 0x280010);
  LogError("CharacterS2 does not support skin config (%s)\r\n",
           skin.files.empty() ? "" : skin.files[0].c_str());
  return false;
}

// Queues one merge job for each texture found in a loaded skin. Layer 0 takes the given colour, or
// the hair colour for slot 9, while layer 1 stays white. A skin without stages leaves the slot as
// it was.
void CharacterRenderS2::mergeSkin(int32_t slot, Skin* skin, const std::array<float, 4>& colour) {
  const std::vector<ITexture*> stages = stageTextures(skin, 2);
  if (stages.empty()) return;
  int8_t layers = 1;
  for (uint32_t i = 0; i < stages.size(); ++i) {
    ITexture* texture = stages[i];
    if (texture == nullptr) continue;
    if (i == 1) {
      makeLayeredBatch();
      layers = 2;
    }
    std::array<float, 4> tint{1, 1, 1, 1};
    if (i == 0) {
      tint = slot == 9 ? hairColour() : colour;
      colours_[slot] = tint;
    }
    TextureMerger::getInstance().addJob(owner_, static_cast<uint32_t>(slot), i, texture,
                                        tint.data());
    names_[slot + 14 * i] = texture->GetName();
  }
  // Regrouping is asked for only when the count differs. A slot going from 1 to 2 is regrouped
  // within the same collect call, while a new skin with the same number of layers costs no
  // regrouping.
  if (layerCounts_[slot] != layers) {
    layerCounts_[slot] = layers;
    geometryChanged_ = true;
  }
}

// Each entry waits for either a texture or a skin. Finished entries are erased and the rest stay
// for a later call.
void CharacterRenderS2::processPending() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    bool done = false;
    if (it->texture) {
      // Being loaded is not enough: the texture must also have reached the device before it is
      // queued for merging.
      if (it->texture->checkLoaded() &&
          it->texture->getState() == orvix::kernel::RES_STATE_ON_DEVICE) {
        // setTex returns false for layer 1 while there is no strip texture, so it is made before
        // the job is queued.
        if (it->layer > 0) makeLayeredBatch();
        // The hair colour is read now, not when the texture was requested, so a change made during
        // loading still takes effect.
        const std::array<float, 4> tint =
            it->slot == 9 && it->layer == 0 ? hairColour() : it->colour;
        colours_[it->slot] = tint;
        TextureMerger::getInstance().addJob(owner_, static_cast<uint32_t>(it->slot),
                                            static_cast<uint32_t>(it->layer), it->texture.get(),
                                            tint.data());
        if (it->slot == 9) hair_ = it->texture;
        done = true;
      }
    } else if (it->skin) {
      if (it->skin->updateLoadState() == 3) {
        if (it->slot == 11) {
          // Slot 11 is not merged into the atlas. Its count becomes -1, a value mergeSkin never
          // sets, and its texture map goes straight to the head batch.
          if (layerCounts_[11] != -1) {
            layerCounts_[11] = -1;
            geometryChanged_ = true;
          }
          const char* texMap =
              it->skin->getTexMapGroupCount() > 0 ? it->skin->firstGroupLayerName(0) : nullptr;
          if (texMap != nullptr) head_->CreateSkinTexmap(texMap);
        } else {
          mergeSkin(it->slot, it->skin.get(), it->colour);
        }
        done = true;
      }
    }
    it = done ? pending_.erase(it) : std::next(it);
  }
}

// Refills the batches from the current layer counts, so a submesh that changes group is dropped
// from its old batch as well as added to the new one.
void CharacterRenderS2::distributeSubmeshes() {
  geometryChanged_ = false;
  std::vector<SubmeshRef> main, layered, head;
  collectSubmeshes(main, &layered, &head, layerCounts_.data());
  replaceSubmeshes(main_, main);
  replaceSubmeshes(head_, head);
  if (layered_ != nullptr) replaceSubmeshes(layered_, layered);
}

void CharacterRenderS2::collect(IRenderDevice* device, RenderCollector* collector) {
  // With the load budget spent, finished loads wait for a later call, but the drawing below still
  // goes ahead.
  if (!orvix::kernel::ResLoader::instance().isLoadBudgetSpent()) {
    processPending();
    if (geometryChanged_) distributeSubmeshes();
  }
  // Nothing is drawn while merges are outstanding, which keeps a partly filled atlas off the
  // screen.
  if (pendingMerges() != 0) return;
  draw(device, collector, main_);
  if (layered_ != nullptr) draw(device, collector, layered_);
  draw(device, collector, head_);
}

// Only the hair slot reacts. Its layer 0 texture is requested again by its stored name, so that it
// is merged afresh with the new colour.
void CharacterRenderS2::refreshSlotColour(int32_t slot) {
  if (slot != 9 || names_[9].empty()) return;
  orvix::kernel::AutorefObject holder = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<IRenderDevice*>(holder.get());
  colours_[9] = hairColour();
  // A request already under way needs no second one, because processPending reads the hair colour
  // when that texture arrives.
  if (findPending(9, 0) == nullptr)
    requestLayerTexture(device, 9, 0, names_[9].c_str(), colours_[9]);
}

bool CharacterRenderS2::setTex(int32_t slot, int32_t layer, ITexture* source, const float* colour) {
  if (slot < 0 || slot >= kSlots) return false;
  // Second-layer regions follow the first 14 in the layout: slot 3 on layer 1 uses region 17.
  const LayoutRegion* region = AtlasLayout::s2().region(layer == 1 ? slot + 14 : slot);
  if (region == nullptr || region->empty()) return false;
  AutoRef<ITexture> target;
  {
    // Takes a reference under the lock, so the copy below can run unlocked without the texture
    // going away.
    std::lock_guard<std::mutex> guard(targets_);
    target = layer == 1 ? stripTexture_ : mainTexture_;
  }
  if (!target) return false;
  const bool mask = layer == 0 && (slot == 0 || slot == 8 || slot == 10 || slot == 11);
  return copyInto(target.get(), region, slot, layer, source, colour, !isWhite(colour), mask,
                  "CharacterRenderS2");
}

}  // namespace orvix::engine
