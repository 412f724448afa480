// The equipment embed effects of a character: gem glows, PK and banner
// auras, ring and item-set effects from "embed_effect.xml".
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_base.h"

namespace client::characters {

bool CClientCharBase::changeEmbedEffect() {
  charKindPoints().changeEmbedEffect(*this);
  return true;
}
bool CClientCharBase::selectEmbedLevel(std::string&, int32_t, std::string*) { return false; }
bool CClientCharBase::showEmbedEffect(const char*, int32_t, int32_t) { return false; }
void CClientCharBase::detachEmbedEffect(const char*, int32_t) {}
void CClientCharBase::showEmbedGlow(const char*, int32_t, bool) {}
int32_t CClientCharBase::playEmbedEffectAsSkillEffect(const char*, int32_t) { return 0; }
void CClientCharBase::stopSetEffects() {}

}  // namespace client::characters
