#pragma once
// CClientCharPet, a pet shown in the world or a hired lansquenet; its
// properties go to the pet dialog. Its body is its own look, built by its
// actor scripts. Main thread only.
#include <cstdint>

#include "client/characters/client_char_base.h"

namespace client::characters {

// A pet in the world, or a hired lansquenet.
class CClientCharPet : public CClientCharBase {
 public:
  CClientCharPet(int32_t createKind, bool lansquenet);
  ~CClientCharPet() override;

  int32_t getType() override { return 3; }
  // Every property goes to the pet dialog.
  bool updatePro(int32_t id, int32_t value) override;

  // Shows the look (the transform made on first use, kept under the
  // parent node while the pet is shown) and takes the look's scale as the
  // pet's. False when no look entry stands for the id.
  bool setPetLook(uint32_t lookId);
  // Tells "ClientPet_ExtDataInLua.setPetStarLevelIcon"(pet, its second
  // show value, a, b) about the pet's star-level icon.
  void luaShowPetStarLevel(int32_t a, int32_t b);

  uint32_t _nPetShowValue = 0;
  uint8_t _cPetShowByte = 0;
  uint32_t _nPetShowValue2 = 0;
  // The owner.
  orvix::kernel::bxMPID MasterMPID;
  uint32_t _nMasterDBID = 0;
};

}  // namespace client::characters
