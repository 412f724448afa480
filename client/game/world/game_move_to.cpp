// Walking the user to a character or to the ground under the mouse, for
// clicks and the scripts ("MoveTo"), with the arrival action remembered.
#include <cmath>
#include <cstdint>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"

namespace cvgame::world {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using orvix::math::Vector3f;

namespace {

// The action whose state rule tells whether the user may walk.
constexpr int32_t kActionMove = 2;
// The level contact kind of the ground under the mouse.
constexpr uint32_t kGroundContact = 2;
// The tolerance of a walk to a character's position or a ground point.
constexpr float kWalkTolerance = 5.0f;
// A vehicle is approached this much closer than its contact distance.
constexpr float kVehicleMargin = 0.5f;
constexpr int32_t kNoWay = 2;

void showHint(const char* key) { cvdata::StringRes::instance().ShowHint(key); }

}  // namespace

int32_t CGame::walkUser(const Vector3f& point, float distance, bool near) {
  if (m_pUser == nullptr) return kNoWay;
  if (services_.walk) return services_.walk(*m_pUser, point, distance, near);
  return near ? m_pUser->moveNearPos(point, distance, true)
              : m_pUser->moveToPos(point, true, distance);
}

bool CGame::moveToEntity(CClientCharBase* target, int32_t arrivalAction, bool checkMove, int32_t,
                         bool showErrors) {
  if (m_pUser == nullptr) return false;
  auto refuse = [showErrors] {
    if (showErrors) showHint("ERROR_MOVETO_STATE");
    return false;
  };
  if (m_pUser->canDoActionInState(kActionMove) == 1 || m_nPendingAction != 0 ||
      (checkMove && !m_pUser->canAct()))
    return refuse();
  Vector3f point;
  float distance = kWalkTolerance;
  bool near = false;
  if (target == nullptr) {
    if (!services_.groundPick || !services_.groundPick(kGroundContact, point)) return refuse();
    if (services_.points != nullptr)
      services_.points->effects.call("position", "AddEffect", packFloatPair(point.x, point.z));
  } else {
    point = target->_vPosition;
    if (target->getType() == ENTITY_NPC) {
      auto* npc = dynamic_cast<CClientCharNPC*>(target);
      near = true;
      distance = npc != nullptr ? static_cast<float>(npc->getContactDis()) : 0.0f;
    } else if (target->getType() == ENTITY_VEHICLE) {
      // The vehicle record's squared contact distance.
      auto* vehicle = dynamic_cast<cvgame::vehicle::CClientCharVehicle*>(target);
      const cvgame::vehicle::ClientVehicleInfo* info =
          vehicle != nullptr ? vehicle->getVehicleInfo() : nullptr;
      const float squared = info != nullptr ? info->_fContactDisSq : 0.0f;
      near = true;
      distance =
          std::sqrt(std::isfinite(squared) && squared > 0.0f ? squared : 0.0f) - kVehicleMargin;
    }
  }
  const int32_t result = walkUser(point, distance, near);
  if (result == kNoWay && showErrors) showHint("ERROR_MOVETO_PATHERROR");
  if (target != nullptr && arrivalAction != 0) m_pUser->setPendingAction(target, arrivalAction);
  return result != kNoWay;
}

}  // namespace cvgame::world
