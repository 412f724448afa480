// The game view's left button: the press and its release, the click that
// a release without a drag makes, and the character under the mouse that
// the click goes to, picked along the pointer's ray against the
// characters' figures. The scripts decide what a click on a character
// does ("TARGETINFO_LUA_C.onMouseLBClickChar": the sample's targets it).
#include <lua.h>

#include <cstdint>
#include <limits>

#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"
#include "orvix/math/vector3f.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

namespace {

// The left button's bit of the input flags.
constexpr uint32_t kLeftButton = 16;
// The modes in which the user may be the one picked: a skill or an item
// used on a target.

void noteClickPart(const char* name, const char* operation) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, operation);
}

}  // namespace

void CGame::OnMouseLBDown(int32_t x, int32_t y) {
  if (!m_bFirstPressSet) {
    m_firstPress[0] = x;
    m_firstPress[1] = y;
    m_bFirstPressSet = 1;
  }
  m_nInputFlags |= kLeftButton;
  m_ptButtonDown[0] = m_firstPress[0];
  m_ptButtonDown[1] = m_firstPress[1];
  m_fLeftHeld = 0.0f;
  m_bLeftDrag = 0;
}

void CGame::OnMouseLBUp(int32_t, int32_t) {
  if ((m_nInputFlags & kLeftButton) == 0) {
    m_bLeftDrag = 0;
    return;
  }
  m_nInputFlags &= ~kLeftButton;
  if (m_bFirstPressSet && (m_nInputFlags & 32) != 0) return;  // the right button still held
  m_bFirstPressSet = 0;
  const bool clicked = _nOperateMode == 0 && !m_bLeftDrag;
  m_bLeftDrag = 0;
  if (!clicked) return;
  if (CClientCharBase* character = pickCharUnderMouse()) {
    OnMouseLBClickChar(character);
    return;
  }
  noteClickPart("OnMouseLBClick", "a click on the ground");
}

CClientCharBase* CGame::pickCharUnderMouse() {
  orvix::math::Vector3f origin, direction;
  float length = 0.0f;
  if (services_.view == nullptr || !services_.view->pickRay(origin, direction, length))
    return nullptr;
  CClientCharBase* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  const auto test = [&](CClientCharBase* character) {
    if (character == nullptr) return;
    if (character == m_pUser && !MouseModeAimsAtUser(m_nMouseOperation)) return;
    client::characters::ClientCharFigure* figure = charFigure(character);
    float distance = 0.0f;
    if (figure == nullptr || !figure->checkPositionCollision(origin, direction, distance)) return;
    if (distance < nearestDistance) {
      nearest = character;
      nearestDistance = distance;
    }
  };
  for (const auto& [id, player] : m_mapPlayer) {
    test(player);
    test(player->GetPetShow());
    test(player->getSecondPet());
  }
  for (const CharMap<CClientCharBase>* map :
       {&m_mapNPC, &m_mapCorpse, &m_mapMercenary, &m_mapVehicle})
    for (const auto& [id, character] : *map) test(character);
  return nearest;
}

void CGame::OnMouseLBClickChar(CClientCharBase* character) {
  if (character == nullptr) return;
  orvix::script::ScriptCall("CGame::OnMouseLBClickChar", [&](lua_State* L) {
    if (!pushTableFunction(L, "TARGETINFO_LUA_C", "onMouseLBClickChar")) return;
    pushUnit(L, character);
    callPushed(L, 1);
  });
}

}  // namespace cvgame::world
