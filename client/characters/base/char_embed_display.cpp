// The display of a character's embed effects: the level of a type picked
// from the embed effect table, its effect node shown in one of the 23
// slots (the whole-body "hp" and "mp" on the character's transform, every
// other type on its bone of the avatar model), taken off again, and the
// weapon and armour glows of the avatar.
#include <tinyxml.h>

#include <charconv>
#include <string>

#include "client/characters/client_char_base.h"
#include "client/characters/embed_effect_table.h"
#include "client/data/effect_res.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/logger.h"

namespace client::characters {

namespace {

using orvix::engine::CharacterPlayer;
using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;

// The slot index comes from data and scripts: any other is refused.
bool isSlot(int32_t slot, const char* operation) {
  if (slot >= 0 && slot < kEmbedEffectCount) return true;
  orvix::kernel::LogError("[CClientCharBase::%s]slot %d is not 0..%d; refused\r\n", operation,
                          static_cast<int>(slot), kEmbedEffectCount - 1);
  return false;
}

// "hp" and "mp" cover the whole body: they hang on the transform.
bool isWholeBody(const std::string& type) { return type == "hp" || type == "mp"; }

const EmbedEffectDef* findDef(const char* type) {
  if (type == nullptr) return nullptr;
  const EmbedEffectTable& table = embedEffectTable();
  const auto found = table.find(type);
  return found != table.end() ? &found->second : nullptr;
}

// The effect table's scene description of the effect; none for an empty
// name.
TiXmlElement* effectScene(const std::string& effect) {
  if (effect.empty()) return nullptr;
  cvdata::CEffectRes& effects = cvdata::CEffectRes::instance();
  if (effects.entries().empty()) effects.LoadTeXiaoConfig();
  return effects.GetEffectNode(effect.c_str());
}

// The node built from the description with its child nodes, outside any
// parent.
NodeRef buildEffectNode(TiXmlElement* scene) {
  orvix::kernel::AutorefObject holder;
  orvix::glrender::IRenderDevice* device = orvix::engine::publishedRenderDevice(holder);
  return orvix::engine::SceneIO::instance().loadTree(device, scene, nullptr, nullptr);
}

// The glow index of a level's effect name: a whole decimal number.
bool glowIndexOf(const std::string& text, int32_t& index) {
  const char* end = text.data() + text.size();
  const auto read = std::from_chars(text.data(), end, index);
  return !text.empty() && read.ec == std::errc() && read.ptr == end;
}

void setGlow(CharacterPlayer& model, bool armour, int32_t index) {
  if (armour)
    model.setArmourEffect(index);
  else
    model.setAttribWeaponEffect(index);
}

}  // namespace

bool CClientCharBase::selectEmbedLevel(std::string& name, int32_t level, std::string* skillText) {
  // A type the table lacks gets an empty definition.
  const EmbedEffectDef& def = embedEffectTable()[name];
  int chosen = -1;
  for (int i = 0; i < kEmbedLevelCount - 1 && chosen < 0; ++i)
    if (def.levelStart[i] <= level && level <= def.levelEnd[i]) chosen = i;
  // The last level has no upper bound.
  if (chosen < 0 && level >= def.levelStart[kEmbedLevelCount - 1]) chosen = kEmbedLevelCount - 1;
  if (chosen < 0) return false;
  if (skillText != nullptr) *skillText = def.levelSkillText[chosen];
  name = def.levelEffect[chosen];
  return true;
}

bool CClientCharBase::showEmbedEffect(const char* name, int32_t level, int32_t slot) {
  if (!isSlot(slot, "showEmbedEffect") || name == nullptr) return false;
  auto* model = dynamic_cast<CharacterPlayer*>(_model.get());
  if (model == nullptr) return false;
  std::string effect = name;
  TiXmlElement* scene = selectEmbedLevel(effect, level, nullptr) ? effectScene(effect) : nullptr;
  if (scene == nullptr) {
    detachEmbedEffect(name, slot);
    return false;
  }
  const std::string type = name;
  const EmbedEffectDef& def = embedEffectTable()[type];
  NodeRef& held = _aEmbedEffect[slot];
  if (held != nullptr) {
    if (isWholeBody(type)) {
      if (_transform != nullptr) _transform->remove(held);
    } else {
      model->detach(def.bone, held.get());
    }
  }
  // The slot lets its earlier node go here.
  held = buildEffectNode(scene);
  if (held == nullptr) return false;
  if (isWholeBody(type)) {
    if (_transform != nullptr) _transform->append(held);
  } else {
    // Without a bone name the model refuses it; the slot keeps the node.
    model->attach(def.bone, held.get());
  }
  return true;
}

void CClientCharBase::detachEmbedEffect(const char* name, int32_t slot) {
  if (!isSlot(slot, "detachEmbedEffect")) return;
  NodeRef& held = _aEmbedEffect[slot];
  const EmbedEffectDef* def = findDef(name);
  if (held == nullptr || def == nullptr) return;
  if (isWholeBody(name)) {
    if (_transform != nullptr) _transform->remove(held);
  } else if (auto* model = dynamic_cast<CharacterPlayer*>(_model.get())) {
    model->detach(def->bone, held.get());
  }
  held = nullptr;
}

void CClientCharBase::showEmbedGlow(const char* name, int32_t level, bool armour) {
  auto* model = dynamic_cast<CharacterPlayer*>(_model.get());
  if (findDef(name) == nullptr || model == nullptr) return;
  std::string effect = name;
  if (!selectEmbedLevel(effect, level, nullptr)) {
    setGlow(*model, armour, -1);
    return;
  }
  int32_t index = -1;
  if (glowIndexOf(effect, index)) {
    setGlow(*model, armour, index);
    return;
  }
  // The avatar draws glows by number; another text keeps the glow shown.
  if (firstNoteOfGlowText(effect))
    orvix::kernel::LogInfo(
        "[CClientCharBase::showEmbedGlow]glow <%s> of <%s> is no number; the glow is kept\r\n",
        effect.c_str(), name);
}

}  // namespace client::characters
