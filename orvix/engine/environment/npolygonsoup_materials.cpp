// The polygon soup's materials: the "Skins" choice of skin variants, the
// "Skin2" lines run as material scripts, the conversion of a plain skin
// into a Skin2 material, all within the resource loader's per-frame
// budget, and the model's extra vertex stream when a technique needs it.
#include <cstring>

#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

bool Npolygonsoup::hasSkin2Line(size_t index) const {
  return index < skin2Scripts_.size() && !skin2Scripts_[index].empty();
}

// Before the model exists the folder comes from file_, so "Skin2" lines can be run ahead of the
// load.
std::string Npolygonsoup::materialFolder() const {
  if (model_) return model_->getPath();
  char folder[260] = {0};
  q5Kernel_GetFileDir(file_.c_str(), folder, sizeof folder);
  return folder;
}

bool Npolygonsoup::slotHasWork(size_t index) const {
  return slots_[index].needsSkin || slots_[index].needsSkin2;
}

// Moves one sub-mesh on as far as it can go now and returns true when nothing is left. Without a
// "Skin2" line there are two steps, fetching the plain skin and converting it. If the skin is not
// on the device yet, needsSkin2 stays set and a later call tries again.
bool Npolygonsoup::settleSlot(orvix::glrender::IRenderDevice* device, size_t index) {
  MaterialSlot& slot = slots_[index];
  if (slot.needsSkin && modelReady()) {
    slot.needsSkin = false;
    if (!hasSkin2Line(index)) {
      const auto choice = skinIndexBySubMesh_.find(static_cast<int32_t>(index));
      // A sub-mesh that "Skins" doesn't mention gets variant 0. A negative variant means no skin,
      // which ends the work in the branch for an empty skin below.
      const int32_t variant = choice != skinIndexBySubMesh_.end() ? choice->second : 0;
      slot.skin =
          variant >= 0 ? model_->getSkin(device, index, static_cast<size_t>(variant)) : Skin::Ref();
      slot.skinConverted = false;
      slot.needsSkin2 = true;
    }
  }
  if (!slot.needsSkin2) return !slotHasWork(index);
  if (hasSkin2Line(index)) {
    slot.needsSkin2 = false;
    Skin2::Ref material;
    const std::string folder = materialFolder();
    Skin2::CreateSkin2FromData(material, skin2Scripts_[index].c_str(), 0, this, folder.c_str());
    if (material) material->setTexturePriority(getSortKey() - kMaterialPriorityBase);
    slot.skin2 = material;
    if (material && index < collideProperties_.size() && collideProperties_[index])
      collideProperties_[index]->mergeCollideMask(material->_nCollideMask);
  } else if (slot.skinConverted || !slot.skin) {
    // Converted already, or no skin to convert.
    slot.needsSkin2 = false;
  } else if (slot.skin->updateLoadState() == orvix::kernel::RES_STATE_ON_DEVICE) {
    slot.needsSkin2 = false;
    // Set before the outcome is known, so a failed conversion is not repeated; skin2 is then null
    // and the plain skin is drawn.
    slot.skinConverted = true;
    Skin2::registerClass();
    orvix::kernel::AutorefObject object = q5Kernel_CreateObject("Skin2");
    Skin2::Ref material(dynamic_cast<Skin2*>(object.get()));
    if (material && !material->loadFromSkin(slot.skin.get(), nullptr)) material = nullptr;
    slot.skin2 = material;
  }
  return !slotHasWork(index);
}

// One technique with tangents is enough, as the request is for the whole model. The flag ends the
// search in later calls.
void Npolygonsoup::requestExtraVertexData() {
  for (const MaterialSlot& slot : slots_) {
    if (!slot.skin2) continue;
    const Technique2* technique = slot.skin2->getChosenTechnique();
    if (technique == nullptr || !technique->_bEnableTangents) continue;
    needsExtraVertexData_ = true;
    model_->requestTangents();
    return;
  }
}

// Does a share of the work on each call and is cheap once materialsDone_ is set. Changed
// attributes are taken in first, because they mark the slots that the loop then settles.
void Npolygonsoup::updateMaterials(orvix::glrender::IRenderDevice* device) {
  if (skinsChanged_) {
    skinsChanged_ = false;
    // Choices dropped from the text must go, so that their sub-meshes return to variant 0.
    skinIndexBySubMesh_.clear();
    for (const Nkeyframe::SkinChoice& choice : Nkeyframe::parseSkins(skinVariants_))
      skinIndexBySubMesh_[choice.subMesh] = choice.skin;
    for (MaterialSlot& slot : slots_) slot.needsSkin = true;
    materialsDone_ = false;
  }
  if (skin2Changed_) {
    skin2Changed_ = false;
    materialsDone_ = false;
    if (slots_.empty()) {
      // The model's sub-meshes aren't known yet, so the line count stands in. buildCollision()
      // resizes later and keeps the materials of the slots that remain.
      slots_.resize(skin2Scripts_.size());
      for (MaterialSlot& slot : slots_) slot.needsSkin = true;
    }
    for (MaterialSlot& slot : slots_) slot.needsSkin2 = true;
  }
  if (!materialsDone_ && !slots_.empty()) {
    // Assumed done until a slot proves otherwise, either by having work left or by finding the
    // budget spent.
    materialsDone_ = true;
    orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (!slotHasWork(i)) continue;
      if (loader.isLoadBudgetSpent()) {
        materialsDone_ = false;
        continue;
      }
      const uint32_t start = loader.tick();
      if (!settleSlot(device, i)) materialsDone_ = false;
      // Relaxed order is enough for a running sum that guards no other data.
      orvix::kernel::loadToDeviceTicks.fetch_add(loader.tick() - start, std::memory_order_relaxed);
    }
  }
  if (!needsExtraVertexData_ && model_) requestExtraVertexData();
}

}  // namespace orvix::engine
