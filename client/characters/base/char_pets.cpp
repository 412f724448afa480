// The owner's side of its shown companions: the creation step of the pet
// and lansquenet slots, their visibility setter and the slot getters. The
// offset and placement steps are with the paths (char_paths.cpp), the
// hiding with the state (char_state.cpp).
#include <cstring>
#include <string>

#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_pet.h"
#include "zephrin/game_records.h"

namespace client::characters {

namespace {

// A pet's old quality glow fades out over half a second.
constexpr float kQualityGlowFadeSeconds = 0.5f;

}  // namespace

CClientCharPet* CClientCharBase::showPet(const zephrin::MobBaseInfo* mob, uint16_t valueA,
                                         uint8_t valueB, uint32_t valueC, uint32_t ownerDBID,
                                         const char* name, orvix::engine::Node* parent, bool second,
                                         uint8_t quality) {
  if (mob == nullptr) return nullptr;
  CClientCharBase*& shown = second ? _pLansquenetShow : _pPetShow;
  CClientCharBase*& spare = second ? _pLansquenetSpare : _pPetShowSpare;
  if (shown == nullptr && spare != nullptr) {
    shown = spare;
    spare = nullptr;
  }
  auto* pet = dynamic_cast<CClientCharPet*>(shown);
  if (pet == nullptr) {
    // A slot holding another kind (none is put there but by this step)
    // keeps it; the slot is left as it was.
    if (shown != nullptr) return nullptr;
    pet = new CClientCharPet(kCreateWorld, second);
    shown = pet;
    pet->luaInitialize();
    // Kind 1 first: it sets the factor the other speeds are scaled by.
    for (const int32_t kind : {1, 0, 2}) pet->setMoveSpeed(_afSpeed[kind], kind);
    pet->setPosition(_vPosition);
    pet->MasterMPID = MPID;
    pet->_pMaster = this;
  }
  pet->setParentNode(parent != nullptr ? parent : _parentNode.get());
  pet->resetAct(0);
  pet->setPetLook(mob->lookId);
  // The record's name is cut at its own length when it has no zero byte.
  const std::string shownName = name != nullptr && *name != '\0'
                                    ? std::string(name)
                                    : std::string(mob->name, strnlen(mob->name, sizeof mob->name));
  pet->setName(shownName.c_str());
  pet->refreshHeadText();
  pet->_nPetShowValue = valueA;
  pet->_cPetShowByte = valueB;
  pet->_nPetShowValue2 = valueC;
  pet->_nMasterDBID = ownerDBID;
  if (!second) pet->showQualityGlow(quality);
  return pet;
}

void CClientCharBase::showQualityGlow(uint8_t quality) {
  CharKindPoints& points = charKindPoints();
  if (_nPetQualityEffect > 0) {
    points.stopEffect(_nPetQualityEffect, kQualityGlowFadeSeconds);
    _nPetQualityEffect = 0;
  }
  if (quality < 4 || quality > 6) return;
  const std::string effect = "petquality" + std::to_string(quality);
  const float scale = _pModelConfig != nullptr ? _pModelConfig->_fEffectScale : 1.0f;
  _nPetQualityEffect = points.addEffectAtOrigin(*this, effect.c_str(), scale);
}

CClientCharPet* CClientCharBase::getSecondPet() const {
  return dynamic_cast<CClientCharPet*>(_pLansquenetShow);
}

void CClientCharBase::setPetShowVisible(bool modelShown, int32_t nameShown) {
  _bHeadNameShown = nameShown != 0 ? 1 : 0;
  if ((_bVisible != 0) != modelShown)
    setVisible(modelShown);  // with the head text
  else
    refreshHeadText();
  refreshStallLook();
}

}  // namespace client::characters
