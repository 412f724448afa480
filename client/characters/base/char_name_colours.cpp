// The name colours of the head texts by kind ("chartag.xml"'s colour
// definitions) and the head tags over a character.
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_base.h"

namespace client::characters {

bool CClientCharBase::loadCharTagConfig() { return false; }
void CClientCharBase::SetNameColor() { charKindPoints().refreshHeadText(*this); }
int32_t CClientCharBase::getNameColor() { return -1; }
void CClientCharBase::setHeadTag(int32_t index, bool show) {
  charKindPoints().setHeadTag(*this, index, show);
}

}  // namespace client::characters
