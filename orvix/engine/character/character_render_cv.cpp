// The atlas renderers' shared parts and the single-batch renderer.
#include <algorithm>
#include <bit>

#include "cal3d/coremesh.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/mesh.h"
#include "cal3d/model.h"
#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/core_mesh_parts.h"
#include "orvix/engine/character/texture_merger.h"
#include "orvix/engine/material/skin2_config.h"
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
using orvix::kernel::LogInfo;
using orvix::utils::AutoRef;

namespace {

// Draws an avatar as one batch whose slot textures are merged into regions of up to three shared
// layer textures, and holds the helpers for sorting submeshes and copying regions. setSlotSkin
// queues textures or skins, processPending turns the loaded ones into TextureMerger jobs, and
// setTex copies a source into its slot's region. collect drives the queue and geometry work and
// draws only when no merge is pending. File names and colours are kept at index slot + 14 * layer
// so that a layer created later, or a changed colour, can be requested again. Once construction is
// over, targets_ guards the layer textures.
std::array<float, 4> toArray(const orvix::kernel::AttribVec4& c) {
  return {c.v[0], c.v[1], c.v[2], c.v[3]};
}

// The levels of a full chain when the texture does not tell.
uint32_t levelsOf(ITexture* texture) {
  if (const uint32_t levels = texture->GetLevelCount()) return levels;
  const uint32_t edge = std::max({texture->GetWidth(), texture->GetHeight(), 1u});
  return static_cast<uint32_t>(std::bit_width(edge));
}

// A type without a technique name counts as default, and a missing default name is compared as an
// empty string.
bool techniqueIsDefault(uint32_t type) {
  Skin2Config& config = Skin2Config::getInstance();
  const char* name = config.GetTechName(type);
  return name == nullptr || std::string(name) == (config.defaultName() ? config.defaultName() : "");
}

}  // namespace

// ---- shared ----

void AtlasCharacterRender::shutdown() { TextureMerger::getInstance().cancel(this); }

// All four components, alpha included, must lie strictly between 0.99 and 1.01, so {1, 1, 1, 0.5}
// is not white. The negated test also rejects NaN.
bool AtlasCharacterRender::isWhite(const float* colour) {
  for (int c = 0; c < 4; ++c)
    if (!(static_cast<double>(colour[c]) > 0.99 && static_cast<double>(colour[c]) < 1.01))
      return false;
  return true;
}

// Must pass before a slot is used in slot + 14 * layer, since the name and colour arrays are
// indexed without a further check.
bool AtlasCharacterRender::slotAccepted(int32_t slot, const char* caller) const {
  if (slot >= 0 && slot < kSlots) return true;
  LogError("[%s::setSlotSkin] Invalid slot %d.\r\n", caller, slot);
  return false;
}

// Without an owner this and the two getters below return opaque white.
std::array<float, 4> AtlasCharacterRender::hairColour() const {
  return owner_ ? toArray(owner_->attribHairColor()) : std::array<float, 4>{1, 1, 1, 1};
}
std::array<float, 4> AtlasCharacterRender::eyeColour() const {
  return owner_ ? toArray(owner_->attribEyeColor()) : std::array<float, 4>{1, 1, 1, 1};
}
std::array<float, 4> AtlasCharacterRender::skinColour() const {
  return owner_ ? toArray(owner_->attribSkinColor()) : std::array<float, 4>{1, 1, 1, 1};
}

// Sorts each submesh into at most one list, and the order of the tests decides which: head first,
// then layered, then the body flags that hide parts. A submesh taken by head or layered is
// therefore not hidden by the flags; with big sleeves, material 12 disappears only if it was not
// layered. A null list switches its test off, and the submesh goes on to the later ones.
void AtlasCharacterRender::collectSubmeshes(std::vector<SubmeshRef>& main,
                                            std::vector<SubmeshRef>* layered,
                                            std::vector<SubmeshRef>* head,
                                            const int8_t* layerCounts) const {
  CalModel* model = owner_ != nullptr ? owner_->getModel() : nullptr;
  if (model == nullptr) return;
  // An owner that does not implement AvatarBodyFlags hides nothing, because all three flags stay
  // false.
  const auto* flags = dynamic_cast<const AvatarBodyFlags*>(owner_);
  const bool robe = flags != nullptr && flags->bodyRobe();
  const bool bigSleeve = flags != nullptr && flags->bodyBigSleeve();
  const bool robeOrTrousers = flags != nullptr && flags->bodyRobeOrBigTrousers();
  const std::vector<CalMesh*>& meshes = model->getVectorMesh();
  for (size_t m = 0; m < meshes.size(); ++m) {
    CalCoreMesh* core = meshes[m] != nullptr ? meshes[m]->getCoreMesh() : nullptr;
    if (core == nullptr) continue;
    const int32_t part = GetCoreMeshPart(core);
    for (int s = 0; s < core->getCoreSubmeshCount(); ++s) {
      CalCoreSubmesh* submesh = core->getCoreSubmesh(s);
      const int32_t mat = submesh->getCoreMaterialThreadId();
      const SubmeshRef ref{static_cast<int32_t>(m), s, core};
      if (mat < 0) continue;
      if (head != nullptr && mat == 0) {
        head->push_back(ref);
        continue;
      }
      // Two layers need a second set of texture coordinates; a submesh with only one set falls
      // through to the main list even if its slot has two layers.
      if (layered != nullptr && layerCounts != nullptr && mat < kSlots && layerCounts[mat] == 2 &&
          submesh->getVectorVectorTextureCoordinate().size() > 1) {
        layered->push_back(ref);
        continue;
      }
      if (mat == 12 && bigSleeve) continue;
      if (mat == 13 && robeOrTrousers) continue;
      // The robe hides by material or by mesh part, so a submesh with another material is also
      // left out when its mesh is part 6.
      if ((mat == 6 || part == 6) && robe) continue;
      main.push_back(ref);
    }
  }
  // Orders by mesh, then submesh, so (0, 2) comes before (1, 0). replaceSubmeshes compares lists
  // element by element, and a fixed order lets equal sets compare equal.
  const auto order = [](const SubmeshRef& a, const SubmeshRef& b) {
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.submesh < b.submesh;
  };
  std::stable_sort(main.begin(), main.end(), order);
  if (layered != nullptr) std::stable_sort(layered->begin(), layered->end(), order);
  if (head != nullptr) std::stable_sort(head->begin(), head->end(), order);
}

void AtlasCharacterRender::replaceSubmeshes(CharRenderDatas* batch,
                                            const std::vector<SubmeshRef>& list) {
  // An unchanged list returns early, so the batch is not given the same submeshes again.
  if (batch == nullptr || batch->submeshes() == list) return;
  batch->setSubmeshes(list);
}

// Returns false if an input is missing or no copy can be planned. A copy that is planned but then
// fails is logged and still returns true, so the result does not tell whether the texels arrived.
bool AtlasCharacterRender::copyInto(ITexture* target, const LayoutRegion* region, int32_t slot,
                                    int32_t layer, ITexture* source, const float* colour,
                                    bool tinted, bool mask, const char* caller) {
  if (region == nullptr || region->empty() || target == nullptr || source == nullptr) return false;
  RegionCopy plan;
  if (!PlanRegionCopy(*region, target->GetWidth(), target->GetHeight(), source->GetWidth(),
                      levelsOf(source), plan, caller))
    return false;
  // A source level smaller than the rectangle, or of another aspect, is
  // copied only as far as it has texels, so no device's copy is asked to
  // read past its source level (the Direct3D 9 texture refuses such a
  // rectangle and would leave the region unmerged).
  const auto levelSide = [&](uint32_t side) {
    // Halves the side once per level and stops at 1: a side of 512 at level 2 is 128, and a side
    // of 2 at level 3 is 1.
    return static_cast<int32_t>(std::max(side >> plan.level, 1u));
  };
  // With a level side of 128 and a source offset of 32, a planned width of 128 shrinks to 96. An
  // offset at or past the level's edge gives zero or less, which the check below turns into a
  // failed copy.
  plan.width = std::min(plan.width, levelSide(source->GetWidth()) - plan.sourceX);
  plan.height = std::min(plan.height, levelSide(source->GetHeight()) - plan.sourceY);
  const bool copied =
      plan.width >= 1 && plan.height >= 1 &&
      (tinted ? target->UpdateTexImageColor(source, plan.level, plan.x, plan.y, plan.width,
                                            plan.height, plan.sourceX, plan.sourceY, colour,
                                            mask ? 1 : 0)
              : target->UpdateTexImage(source, plan.level, plan.x, plan.y, plan.width, plan.height,
                                       plan.sourceX, plan.sourceY));
  if (!copied) {
    if (std::string(caller) == "CharacterRenderCv")
      LogInfo("[CharacterRenderCv::setTex]Update Texture(slot=%d, layer=%d, name:%s) Failed\n",
              slot, layer, source->GetName());
    else
      LogInfo("[CharacterRenderS2::setTex]Update Texture(slot=%d, layer=%d) Failed\n", slot, layer);
  }
  return true;
}

// Reads the first texture group only, at most the given number of layers. A layer without a usable
// map adds a null entry instead of being skipped, so the position in the result remains the layer
// number.
std::vector<ITexture*> AtlasCharacterRender::stageTextures(Skin* skin, uint32_t most) {
  std::vector<ITexture*> stages;
  orvix::glrender::TexMapGroup* pass =
      skin != nullptr && skin->getTexMapGroupCount() > 0 ? skin->getTexMapGroup(0) : nullptr;
  if (pass == nullptr) return stages;
  for (uint32_t j = 0; j < std::min(pass->GetlayerCount(), most); ++j) {
    auto* map = dynamic_cast<orvix::glrender::TexMap*>(pass->GetlayerTexMap(j));
    stages.push_back(map != nullptr ? map->GetTexture() : nullptr);
  }
  return stages;
}

// Queues the first file as a whole skin on layer 0, with the first tone or white. True means that
// a file name was given, even if no skin could be created.
bool AtlasCharacterRender::requestSkinFile(IRenderDevice* device, int32_t slot,
                                           const SkinInfo& skin, uint32_t flags) {
  if (skin.files.empty() || skin.files[0].empty()) return false;
  const std::string directory =
      owner_ != nullptr && owner_->getCore() != nullptr ? owner_->getCore()->baseDirectory() : "";
  Skin::Ref made =
      Skin::createSkin(device, directory.c_str(), skin.files[0].c_str(), loadPriority(), flags, 0);
  if (made) {
    PendingSkin& record = pendingFor(slot, 0);
    record.skin = made;
    record.texture.reset();
    record.material.reset();
    record.colour = skin.tones.empty() ? std::array<float, 4>{1, 1, 1, 1} : skin.tones[0];
  }
  return true;
}

void AtlasCharacterRender::draw(IRenderDevice* device, RenderCollector* collector,
                                CharRenderDatas* batch) {
  if (collector == nullptr || batch == nullptr || batch->submeshes().empty()) return;
  collector->addSkin2RenderDatas(device, 1, batch, collector->_world, collector->_projection,
                                 owner_, batch->getMaterial(), 1);
}

// ---- CharacterRenderCv ----

CharacterRenderCv::CharacterRenderCv(Character* owner) : AtlasCharacterRender(owner) {
  colours_.fill({1.0f, 1.0f, 1.0f, 1.0f});
  const AtlasLayout& layout = AtlasLayout::cv();
  CharacterTexturePool& pool = CharacterTexturePool::instance();
  layers_[0] = pool.get(layout.size(0), layout.size(1), nullptr);
  // Layers 1 and 2 are created only if technique 13 is not the default. Otherwise just their names
  // are reserved, so the material below can already refer to them and ensureLayerTextures can
  // later create textures under the same names.
  if (!techniqueIsDefault(13)) {
    layers_[1] = pool.get(layout.size(2), layout.size(3), nullptr);
    layers_[2] = pool.get(layout.size(4), layout.size(5), nullptr);
    layer1Name_ = layers_[1] ? layers_[1]->GetName() : "";
    layer2Name_ = layers_[2] ? layers_[2]->GetName() : "";
  } else {
    layer1Name_ = pool.reserveName();
    layer2Name_ = pool.reserveName();
  }
  batch_ = CharRenderDatasPool::instance().acquire(owner, false);
  batch_->createSkin2_CharacterCvEx(layers_[0] ? layers_[0]->GetName() : "", layer1Name_.c_str(),
                                    layer2Name_.c_str(), true);
  batch_->setTexCoordRequest(1);
}

CharacterRenderCv::~CharacterRenderCv() {
  // Comes first so that the merger is told to cancel before the batch and the layer textures go
  // back to their pools.
  shutdown();
  CharRenderDatasPool::instance().release(batch_);
  std::lock_guard<std::mutex> guard(targets_);
  for (AutoRef<ITexture>& layer : layers_) {
    if (layer) CharacterTexturePool::instance().release(layer.get());
    layer.reset();
  }
}

// Takes targets_ itself, so it must not be called with that lock held: std::mutex is not
// recursive. An index outside 0 to 2 gives null.
ITexture* CharacterRenderCv::layerTexture(int layer) const {
  std::lock_guard<std::mutex> guard(targets_);
  return layer >= 0 && layer < 3 ? layers_[layer].get() : nullptr;
}

void CharacterRenderCv::invalidateAll() { batch_->setRebuildAll(); }

// Creates layers 1 and 2 once the technique stops being the default, then requests the files
// remembered for them. It returns at once when layer 1 exists, so calling it before every use is
// cheap.
void CharacterRenderCv::ensureLayerTextures(IRenderDevice* device) {
  if (layerTexture(1) != nullptr || techniqueIsDefault(13)) return;
  const AtlasLayout& layout = AtlasLayout::cv();
  CharacterTexturePool& pool = CharacterTexturePool::instance();
  {
    AutoRef<ITexture> one = pool.get(layout.size(2), layout.size(3), layer1Name_.c_str());
    AutoRef<ITexture> two = pool.get(layout.size(4), layout.size(5), layer2Name_.c_str());
    // The textures are fetched before the lock is taken, so it covers only the two assignments.
    std::lock_guard<std::mutex> guard(targets_);
    layers_[1] = one;
    layers_[2] = two;
  }
  // While the layers were missing, their files were only recorded. For slot 3, layer 1 is stored
  // at index 17 and layer 2 at index 31.
  for (int32_t s = 0; s < kSlots; ++s) {
    if (!names_[s + 14].empty())
      requestLayerTexture(device, s, 1, names_[s + 14].c_str(), colours_[s + 14]);
    if (!names_[s + 28].empty())
      requestLayerTexture(device, s, 2, names_[s + 28].c_str(), colours_[s + 28]);
  }
}

// On layer 0 the owner's colours replace the one passed in: hair for slot 9, eyes for 10, skin for
// 0, 8 and 11. Other slots and layers keep the given colour. The result is also stored, so slot 2
// on layer 1 writes index 16.
std::array<float, 4> CharacterRenderCv::resolveColour(int32_t slot, int32_t layer,
                                                      const std::array<float, 4>& colour) {
  std::array<float, 4> resolved = colour;
  if (layer == 0) {
    if (slot == 9)
      resolved = hairColour();
    else if (slot == 10)
      resolved = eyeColour();
    else if (slot == 0 || slot == 8 || slot == 11)
      resolved = skinColour();
  }
  colours_[slot + 14 * layer] = resolved;
  return resolved;
}

// Kind 2 takes up to three files, one per layer, with white for a missing tone; kind 0 queues a
// whole skin; other kinds are logged and refused.
bool CharacterRenderCv::setSlotSkin(IRenderDevice* device, int32_t slot, const SkinInfo& skin) {
  if (!slotAccepted(slot, "CharacterRenderCv")) return false;
  ensureLayerTextures(device);
  const auto tone = [&](size_t i) {
    return i < skin.tones.size() ? skin.tones[i] : std::array<float, 4>{1, 1, 1, 1};
  };
  if (skin.kind == 2) {
    for (size_t i = 0; i < std::min<size_t>(skin.files.size(), 3); ++i) {
      const auto layer = static_cast<int32_t>(i);
      // Layer 0 always has a target to request for, while the upper layers may not. Name and
      // colour are recorded in either case so that ensureLayerTextures can make the request later.
      if (i == 0 || layerTexture(1) != nullptr)
        requestLayerTexture(device, slot, layer, skin.files[i].c_str(), tone(i));
      names_[slot + 14 * layer] = skin.files[i];
      colours_[slot + 14 * layer] = tone(i);
    }
    return true;
  }
  if (skin.kind == 0) return requestSkinFile(device, slot, skin, 0x280010);
  LogError("CharacterCv does not support skin config (%s)\r\n",
           skin.files.empty() ? "" : skin.files[0].c_str());
  return false;
}

void CharacterRenderCv::mergeSkin(int32_t slot, Skin* skin, const std::array<float, 4>& colour) {
  const std::vector<ITexture*> stages = stageTextures(skin, 3);
  for (uint32_t j = 0; j < stages.size(); ++j) {
    ITexture* texture = stages[j];
    if (texture == nullptr) continue;
    const auto layer = static_cast<int32_t>(j);
    // Upper stages are merged only if their layer textures exist; otherwise just the name and
    // colour below are kept.
    if (j == 0 || layerTexture(1) != nullptr) {
      const std::array<float, 4> tint = resolveColour(slot, 0, colour);
      TextureMerger::getInstance().addJob(owner_, static_cast<uint32_t>(slot), j, texture,
                                          tint.data());
    }
    names_[slot + 14 * layer] = texture->GetName();
    colours_[slot + 14 * layer] = colour;
  }
}

void CharacterRenderCv::processPending(IRenderDevice* device) {
  ensureLayerTextures(device);
  for (auto it = pending_.begin(); it != pending_.end();) {
    bool done = false;
    if (it->texture) {
      // A texture that is not yet on the device stays queued and is tested again on the next call.
      if (it->texture->checkLoaded() &&
          it->texture->getState() == orvix::kernel::RES_STATE_ON_DEVICE) {
        // The colour is resolved when the job is made, not when the file was requested, so a
        // change of the owner's colour during loading is picked up.
        const std::array<float, 4> tint = resolveColour(it->slot, it->layer, it->colour);
        TextureMerger::getInstance().addJob(owner_, static_cast<uint32_t>(it->slot),
                                            static_cast<uint32_t>(it->layer), it->texture.get(),
                                            tint.data());
        done = true;
      }
    } else if (it->skin) {
      if (it->skin->updateLoadState() == 3) {
        mergeSkin(it->slot, it->skin.get(), it->colour);
        done = true;
      }
    }
    it = done ? pending_.erase(it) : std::next(it);
  }
}

void CharacterRenderCv::distributeSubmeshes() {
  geometryChanged_ = false;
  std::vector<SubmeshRef> list;
  // With no head or layered list, every submesh that is not hidden goes into the single batch.
  collectSubmeshes(list, nullptr, nullptr, nullptr);
  replaceSubmeshes(batch_, list);
}

void CharacterRenderCv::collect(IRenderDevice* device, RenderCollector* collector) {
  if (!orvix::kernel::ResLoader::instance().isLoadBudgetSpent()) {
    processPending(device);
    if (geometryChanged_) distributeSubmeshes();
  }
  // Nothing is drawn while merges are pending, so the avatar does not appear with a partly filled
  // atlas.
  if (pendingMerges() == 0) draw(device, collector, batch_);
}

// Slot 8 stands for the skin colour and also refreshes slots 11 and 0; passing 0 or 11 itself does
// nothing. Only layer 0 is requested again, and slots with no recorded file are skipped.
void CharacterRenderCv::refreshSlotColour(int32_t slot) {
  std::vector<std::pair<int32_t, std::array<float, 4>>> affected;
  if (slot == 9)
    affected = {{9, hairColour()}};
  else if (slot == 10)
    affected = {{10, eyeColour()}};
  else if (slot == 8)
    affected = {{8, skinColour()}, {11, skinColour()}, {0, skinColour()}};
  if (affected.empty()) return;
  orvix::kernel::AutorefObject holder = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<IRenderDevice*>(holder.get());
  for (const auto& [t, colour] : affected) {
    if (names_[t].empty()) continue;
    colours_[t] = colour;
    // A record still waiting needs no second request, because processPending resolves its colour
    // from the owner when it becomes ready.
    if (findPending(t, 0) == nullptr)
      requestLayerTexture(device, t, 0, names_[t].c_str(), colours_[t]);
  }
}

// Copies a source into the slot's region of one layer texture; the same region serves all layers.
// False means that the slot has no region, the layer texture does not exist or copyInto could not
// plan the copy.
bool CharacterRenderCv::setTex(int32_t slot, int32_t layer, ITexture* source, const float* colour) {
  const LayoutRegion* region = AtlasLayout::cv().region(slot);
  if (region == nullptr || region->empty()) return false;
  AutoRef<ITexture> target;
  {
    std::lock_guard<std::mutex> guard(targets_);
    // Any layer other than 1 or 2 goes to the base texture. The local reference keeps the target
    // alive after the lock is dropped, so the copy runs without holding targets_.
    target = layers_[layer == 1 ? 1 : layer == 2 ? 2 : 0];
  }
  if (!target) return false;
  const bool white = isWhite(colour);
  // Masked slots take the colour copy even when the colour is white. Slot 9 is not among them:
  // white hair is copied plainly and any other hair colour is tinted without the mask.
  const bool mask = layer == 0 && (slot == 0 || slot == 8 || slot == 10 || slot == 11);
  return copyInto(target.get(), region, slot, layer, source, colour, !white || mask, mask,
                  "CharacterRenderCv");
}

}  // namespace orvix::engine
