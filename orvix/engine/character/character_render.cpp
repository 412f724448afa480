// The character renderer base and the common renderer.
#include "orvix/engine/character/character_render.h"

#include "cal3d/coremesh.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/mesh.h"
#include "cal3d/model.h"
#include "orvix/engine/character/char_render_datas.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;

namespace {

// Queues the resource requested for a slot and hands it to the slot's draw batch once it can be
// used. A request fills one record per slot and layer. Later, collect applies the records whose
// batch exists and whose resource is ready, rebuilds the batches if the geometry changed, and
// submits those that have a material. Batches are keyed by the submesh's material thread id, and
// that same number is the slot of a record.
constexpr uint32_t kLayerTextureFlags = 0x280090;
constexpr uint32_t kSkinTextureFlags = 0x80;

}  // namespace

CharacterRender::~CharacterRender() = default;

PendingSkin* CharacterRender::findPending(int32_t slot, int32_t layer) {
  for (PendingSkin& record : pending_)
    if (record.slot == slot && record.layer == layer) return &record;
  return nullptr;
}

// A newer request for the same slot and layer reuses the waiting record, so adding through here
// keeps one record per pair.
PendingSkin& CharacterRender::pendingFor(int32_t slot, int32_t layer) {
  if (PendingSkin* found = findPending(slot, layer)) return *found;
  pending_.push_back(PendingSkin{});
  pending_.back().slot = slot;
  pending_.back().layer = layer;
  return pending_.back();
}

uint32_t CharacterRender::loadPriority() const {
  const int32_t priority = owner_ != nullptr ? owner_->attribPriority() : 0;
  // The subtraction wraps in the unsigned result: priority 0, also used without an owner, becomes
  // 4294963200.
  return static_cast<uint32_t>(priority - 4096);
}

void CharacterRender::requestLayerTexture(IRenderDevice* device, int32_t slot, int32_t layer,
                                          const char* file, const std::array<float, 4>& colour) {
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture =
      orvix::glrender::GetOrCreateTexture(device, file, kLayerTextureFlags, -1, loadPriority());
  if (!texture) return;
  PendingSkin& record = pendingFor(slot, layer);
  record.texture = texture;
  record.colour = colour;
  // A record carries one resource. The processing loops act on the first reference they find set,
  // so a leftover skin or material could be applied instead of the texture.
  record.skin.reset();
  record.material.reset();
}

CharacterRenderCommon::~CharacterRenderCommon() {
  for (auto& [slot, batch] : batches_) CharRenderDatasPool::instance().release(batch);
  batches_.clear();
}

void CharacterRenderCommon::invalidateAll() {
  for (auto& [slot, batch] : batches_) batch->setRebuildAll();
}

void CharacterRenderCommon::distributeSubmeshes() {
  // Cleared before the model is looked up, so a call that finds no model is not repeated until the
  // flag is set again.
  geometryChanged_ = false;
  // A batch whose meshes went keeps its slot but draws what is left.
  for (auto& [slot, batch] : batches_) batch->setRebuildAll();
  CalModel* model = owner_ != nullptr ? owner_->getModel() : nullptr;
  if (model == nullptr) return;
  const std::vector<CalMesh*>& meshes = model->getVectorMesh();
  for (size_t m = 0; m < meshes.size(); ++m) {
    CalCoreMesh* core = meshes[m] != nullptr ? meshes[m]->getCoreMesh() : nullptr;
    if (core == nullptr) continue;
    for (int s = 0; s < core->getCoreSubmeshCount(); ++s) {
      const int32_t slot = core->getCoreSubmesh(s)->getCoreMaterialThreadId();
      // A new slot gets a null entry here, and the reference writes the acquired batch straight
      // into the map.
      CharRenderDatas*& batch = batches_[slot];
      if (batch == nullptr) {
        batch = CharRenderDatasPool::instance().acquire(owner_, false);
        batch->setTexCoordRequest(0);
      }
      batch->addSubmesh(static_cast<int32_t>(m), s, core);
    }
  }
}

void CharacterRenderCommon::processPending() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    auto batch = batches_.find(it->slot);
    // The record stays queued while its slot has no batch. Since collect runs this step before
    // distributeSubmeshes, a batch created there gets its record on a later collect.
    if (batch == batches_.end()) {
      ++it;
      continue;
    }
    bool done = false;
    if (it->material) {
      batch->second->setMaterial(it->material.get());
      done = true;
    } else if (it->skin) {
      // The record waits until the load state is 3, then leaves the queue even if the skin has no
      // layer name to offer.
      if (it->skin->updateLoadState() == 3) {
        const char* texMap =
            it->skin->getTexMapGroupCount() > 0 ? it->skin->firstGroupLayerName(0) : nullptr;
        if (texMap != nullptr) batch->second->CreateSkinTexmap(texMap);
        done = true;
      }
    } else if (it->texture) {
      // Only layer 0 reaches the batch, by texture name and without waiting for the load; records
      // of higher layers are just removed.
      if (it->layer == 0) batch->second->CreateSkinNormal(it->texture->GetName());
      done = true;
    }
    it = done ? pending_.erase(it) : std::next(it);
  }
}

void CharacterRenderCommon::collect(IRenderDevice* device, RenderCollector* collector) {
  // A spent load budget postpones only the queue and geometry work; batches that already have a
  // material are still submitted.
  if (!orvix::kernel::ResLoader::instance().isLoadBudgetSpent()) {
    processPending();
    if (geometryChanged_) distributeSubmeshes();
  }
  if (collector == nullptr) return;
  for (auto& [slot, batch] : batches_) {
    Skin2* material = batch->getMaterial();
    if (material == nullptr) continue;
    collector->addSkin2RenderDatas(device, 1, batch, collector->_world, collector->_projection,
                                   owner_, material, 1);
  }
}

// Only the first file is used, and the kind picks the loader: 2 a texture, 0 a Skin, anything else
// a Skin2. True means that a file name was given, not that it loaded; a failed load leaves a
// record already waiting for the slot untouched.
bool CharacterRenderCommon::setSlotSkin(IRenderDevice* device, int32_t slot, const SkinInfo& skin) {
  if (skin.files.empty() || skin.files[0].empty()) return false;
  const char* file = skin.files[0].c_str();
  const std::string directory =
      owner_ != nullptr && owner_->getCore() != nullptr ? owner_->getCore()->baseDirectory() : "";
  if (skin.kind == 2) {
    orvix::utils::AutoRef<orvix::glrender::ITexture> texture =
        orvix::glrender::GetOrCreateTexture(device, file, kSkinTextureFlags, -1, loadPriority());
    if (texture) {
      PendingSkin& record = pendingFor(slot, 0);
      record.texture = texture;
      record.colour = {1.0f, 1.0f, 1.0f, 1.0f};
      record.skin.reset();
      record.material.reset();
    }
  } else if (skin.kind == 0) {
    Skin::Ref made = Skin::createSkin(device, directory.c_str(), file, loadPriority(), 0, 0);
    if (made) {
      PendingSkin& record = pendingFor(slot, 0);
      record.skin = made;
      record.texture.reset();
      record.material.reset();
    }
  } else {
    Skin2::Ref made;
    Skin2::CreateSkin2(made, file, 0, owner_, directory.c_str());
    if (made) {
      if (made->_nType == 0) made->_nType = 6;
      PendingSkin& record = pendingFor(slot, 0);
      record.material = made;
      record.skin.reset();
      record.texture.reset();
    }
  }
  return true;
}

}  // namespace orvix::engine
