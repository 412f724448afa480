#pragma once
// CClientCharPet, a pet shown in the world or a hired lansquenet; its
// properties go to the pet dialog. Main thread only.
#include <cstdint>

#include "client/characters/client_char_base.h"

namespace client::characters {

// A pet in the world, or a hired lansquenet.
class CClientCharPet : public CClientCharBase {
 public:
  CClientCharPet(int32_t createKind, bool lansquenet);

  int32_t getType() override { return 3; }
  // Every property goes to the pet dialog.
  bool updatePro(int32_t id, int32_t value) override;

  uint32_t _nPetShowValue = 0;
  uint8_t _cPetShowByte = 0;
  uint32_t _nPetShowValue2 = 0;
};

}  // namespace client::characters
