// The floating combat texts: numbers and words that rise from a character,
// grow, bounce or fly away and vanish, in one list for every character.
#include <cstdio>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_base.h"
#include "client/characters/effect_text_format.h"

namespace client::characters {

std::string formatEffectText(const char*, int32_t value) { return std::to_string(value); }

void CClientCharBase::AddEffectText(const char*, int32_t, int32_t) {}
void CClientCharBase::showMagicNumber(int32_t func, int32_t value) {
  charKindPoints().showMagicNumber(*this, func, value);
}
void CClientCharBase::layoutHeadTexts(float) {}
void CClientCharBase::clearEffectTexts() { charKindPoints().clearEffectTexts(); }

}  // namespace client::characters
