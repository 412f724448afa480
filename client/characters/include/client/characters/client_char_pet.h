#pragma once
// CClientCharPet, a pet shown in the world or a hired lansquenet; its
// properties go to the pet dialog. Its body is a figure of the character
// factory's pet kind, whose node is the pet's transform. Main thread only.
#include <cstdint>
#include <memory>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_factory.h"

namespace client::characters {

// A pet in the world, or a hired lansquenet.
class CClientCharPet : public CClientCharBase {
 public:
  CClientCharPet(int32_t createKind, bool lansquenet);
  ~CClientCharPet() override;

  int32_t getType() override { return 3; }
  // Every property goes to the pet dialog.
  bool updatePro(int32_t id, int32_t value) override;

  // The figure shows the look (made on first use); its node becomes the
  // transform, kept under the parent node while the pet is shown. False
  // when no model stands for the look.
  bool setPetLook(uint32_t lookId);
  ClientCharFigure* figure() const { return _figure.get(); }
  // Tells "ClientPet_ExtDataInLua.setPetStarLevelIcon"(pet, its second
  // show value, a, b) about the pet's star-level icon.
  void luaShowPetStarLevel(int32_t a, int32_t b);

  uint32_t _nPetShowValue = 0;
  uint8_t _cPetShowByte = 0;
  uint32_t _nPetShowValue2 = 0;
  // The owner.
  orvix::kernel::bxMPID MasterMPID;
  uint32_t _nMasterDBID = 0;

 private:
  std::unique_ptr<ClientCharFigure> _figure;
};

}  // namespace client::characters
