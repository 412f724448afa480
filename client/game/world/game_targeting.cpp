// Skill targeting: the area selection a skill starts, its caster, its end
// and its confirmation at a ground point.
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "region_select_skill.h"

namespace cvgame::world {

namespace {

constexpr uint8_t kCasterUser = 0x7F;
constexpr uint8_t kCasterMercenary = 0x7E;
constexpr uint8_t kCasterVehicle = 0x7D;
constexpr int32_t kPickCharacterMode = 11;
constexpr int32_t kGroundMode = 25;
constexpr int32_t kEmissionMode = 28;
// The ground under the mouse as a confirmation takes it.
constexpr uint32_t kConfirmContact = 2;

}  // namespace

// The packed source splits into two halves: 0x00030005 gives sourceKind 3 and sourceValue 5. The
// selection is stored before the type is looked at, so an unlisted type still replaces the
// selection data but leaves the mouse operation as it was.
void CGame::beginRegionSelect(uint8_t state, uint32_t source, uint32_t skillKey,
                              uint8_t targetRules, uint8_t casterKind, int32_t type) {
  m_nRegionSelectKind = state;
  m_regionSelection.sourceValue = static_cast<uint16_t>(source & 0xFFFFu);
  m_regionSelection.sourceKind = static_cast<uint16_t>(source >> 16);
  m_regionSelection.skillKey = skillKey;
  m_regionSelection.targetRules = targetRules;
  m_regionSelection.casterKind = casterKind;
  if (type != 1 && type != 6 && type != 2 && type != 5) return;
  // Types 1 and 6 both pick a character, 2 picks a ground point and 5 aims an emission.
  // confirmRegionSelect branches on the mode set here.
  m_nMouseOperation = type == 2 ? kGroundMode : type == 5 ? kEmissionMode : kPickCharacterMode;
  if (services_.points != nullptr) services_.points->dialogs.call("CGame", "resetMouseOpCursor");
  if (m_nMouseOperation != kPickCharacterMode) updateRegionSelectEffect();
}

void CGame::endRegionSelect() {
  stopMouseOperation();
  m_nRegionSelectKind = 0;
}

// The caster is looked up again at every call instead of being kept with the selection, so a
// mercenary or vehicle that has gone cannot leave an old pointer behind. Callers must expect null.
CClientCharBase* CGame::regionSelectCaster() const {
  if (m_pUser == nullptr) return nullptr;
  switch (m_regionSelection.casterKind) {
    case kCasterUser: return m_pUser;
    case kCasterMercenary: return m_pUser->getMercenary();
    case kCasterVehicle: return m_pUser->getVehicle();
    default: return nullptr;
  }
}

void CGame::confirmRegionSelect() {
  RegionSkill skill;
  if (m_pUser == nullptr || !resolveRegionSkill(*this, m_regionSelection, skill)) return;
  if (!services_.hasSkillRecord || !services_.hasSkillRecord(skill.id, skill.level)) return;
  CClientCharBase* caster = regionSelectCaster();
  orvix::math::Vector3f point;
  bool found = false;
  if (m_nMouseOperation == kEmissionMode) {
    // Steering is switched on before the aim is resolved, so it stays on even when no emission
    // target is found.
    if (client::characters::VehicleSeat* seat = m_pUser->getVehicleSeat();
        seat != nullptr && seat->steers())
      seat->setSteering(true);
    EmissionParams params;
    found = caster != nullptr && getEmissionTarget(skill.id, skill.level, caster, point, params);
  } else if (m_nMouseOperation == kGroundMode) {
    found = services_.groundPick && services_.groundPick(kConfirmContact, point);
  }
  // Ground mode reaches this point without having looked at the caster, so both conditions are
  // tested here. A failed pick leaves the selection open for another try.
  if (!found || caster == nullptr) return;
  caster->useSkillAsAbility(m_regionSelection.sourceKind, m_regionSelection.sourceValue, skill.id,
                            skill.level, static_cast<int32_t>(skill.itemId), nullptr, &point,
                            false);
  // A vehicle's selection stays active after use, so the next confirmation needs no new
  // beginRegionSelect.
  if (m_regionSelection.casterKind != kCasterVehicle) endRegionSelect();
}

}  // namespace cvgame::world
