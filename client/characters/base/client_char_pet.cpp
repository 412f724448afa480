// CClientCharPet: the pet kind and its properties.
#include "client/characters/client_char_pet.h"

#include "client/characters/char_kind_points.h"

namespace client::characters {

CClientCharPet::CClientCharPet(int32_t createKind, bool lansquenet) : CClientCharBase(createKind) {
  // The scripts know a pet as a "ClientChar", the value the base published.
  _nCharType = lansquenet ? CHARTYPE_LANSQUENET : CHARTYPE_PET;
}

bool CClientCharPet::updatePro(int32_t id, int32_t value) {
  charKindPoints().setPetProperty(MPID, id, value);
  return true;
}

}  // namespace client::characters
