// Hits and magic effects of a character: the magic effect and hit model
// effect tables, the held hits, the reaction actions, texts, effects,
// tints, sounds and battle lines of a hit, and the blob shadow.
#include <tinyxml.h>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_base.h"
#include "client/characters/effect_config_records.h"

namespace client::characters {

void loadMagicEffect(const TiXmlElement&, MagicEffectConfig&) {}
void loadHitModelEffect(const TiXmlElement&, HitModelEffectConfig&) {}

std::unordered_map<int32_t, MagicEffectConfig>& magicEffectTable() {
  static std::unordered_map<int32_t, MagicEffectConfig> table;
  return table;
}
std::unordered_map<int32_t, HitModelEffectConfig>& hitModelEffectTable() {
  static std::unordered_map<int32_t, HitModelEffectConfig> table;
  return table;
}

void CClientCharBase::AddMagicEffect(int16_t func, int32_t, int32_t, const AttackRecord*) {
  charKindPoints().playMagicEffect(*this, func);
}
void CClientCharBase::playMagicEffect(int32_t, int32_t, int32_t, const AttackRecord*,
                                      const HitInfo&, bool, uint32_t) {}
bool CClientCharBase::queueHitInfo(HitInfo&, int32_t, int32_t, int32_t, const AttackRecord&) {
  return false;
}
void CClientCharBase::updateHitInfos(float) {}
void CClientCharBase::playHitModelEffect(uint32_t) {}
void CClientCharBase::clearHitModelEffect() {}
void CClientCharBase::addBattleInfoToChatlog(int32_t, int32_t, int32_t, const AttackRecord&,
                                             CClientCharBase*, int32_t) {}
void CClientCharBase::setShadowVisible(bool) {}
void CClientCharBase::applyToModelPartsA(orvix::engine::RenderCallback*) {}
void CClientCharBase::applyToModelPartsB(orvix::engine::RenderCallback*) {}
bool CClientCharBase::LoadMagicEffectConfig() { return false; }
bool CClientCharBase::loadHitModelEffectMap() { return false; }
const MagicEffectConfig* CClientCharBase::getMagicEffectConfig(int32_t) { return nullptr; }

}  // namespace client::characters
