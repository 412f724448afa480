#pragma once
// CClientCharMonster, known to the scripts as "CClientCharMonster".
#include <cstdint>

#include "client/characters/client_char_base.h"

namespace client::characters {

// A monster as the scripts know it; the client makes none.
class CClientCharMonster : public CClientCharBase {
 public:
  CClientCharMonster() : CClientCharBase(kCreateWorld) { _nCharType = CHARTYPE_MONSTER; }
  uint32_t GetMobType() const { return _nMobType; }

  uint32_t _nMobType = 0;
};

}  // namespace client::characters
