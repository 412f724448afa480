// The further members of the script class "CGame".
#include "game_script_members.h"

#include <cstring>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"
#include "orvix/math/vector3f.h"

namespace cvgame::world {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using orvix::math::Vector3f;

// Adds further members to the script class CGame, for the class object that registerGameScript is
// still building. Most are thin wrappers that pass a script's call to the game method behind it,
// while the skill test writes a whole request byte by byte and the item lookup searches the game's
// loot table itself. Two members only leave a note through noteGame, whose static store is shared
// by all its calls.
void noteGame(const char* name, const char* operation) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, operation);
}

// ---- the skill-use request of the tests' scripts ----

constexpr uint16_t kUseSkillRequest = 1122;
// The last field, the point's z, fills bytes 53 to 56, so bytes 57 and 58 are sent as zero.
constexpr size_t kUseSkillSize = 59;

// Writes the low byte first whatever the machine's own order, and needs four bytes of room: 1122
// becomes 62 04 00 00.
void putU32(uint8_t* at, uint32_t value) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(value >> (8 * k));
}
// Copies the float's bits instead of converting its value, so 1.0 is sent as 00 00 80 3F. memcpy
// does this without the undefined behaviour of reading a float through an integer pointer.
void putF32(uint8_t* at, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  putU32(at, bits);
}

// 1122 for the local player: the skill and its level, the player's target
// and the point (the player's own position without one); nothing without
// a local player.
void testUseSkill(CGame& game, unsigned int skill, unsigned char level, const Vector3f* point) {
  client::characters::CClientCharUser* user = game.getUser();
  if (user == nullptr) return;
  // Zeroed as a whole, because the writes below leave gaps, such as bytes 6 to 13 and 31 to 34,
  // that would otherwise carry stray stack contents.
  uint8_t request[kUseSkillSize] = {};
  request[0] = static_cast<uint8_t>(kUseSkillRequest & 0xFF);
  request[1] = static_cast<uint8_t>(kUseSkillRequest >> 8);
  putF32(request + 2, 1.0f);
  putF32(request + 14, 1.0f);
  putU32(request + 27, skill);
  request[35] = level;
  // Zero to begin with, so the request holds defined values even if getTargetInfo sets nothing.
  // The index is taken only because the call asks for it; it is not sent.
  uint8_t targetType = 0, targetIndex = 0;
  orvix::kernel::bxMPID target{};
  user->getTargetInfo(targetType, target, targetIndex);
  request[36] = targetType;
  putU32(request + 37, target.key);
  putU32(request + 41, target.index);
  const Vector3f at = point != nullptr ? *point : user->_vPosition;
  putF32(request + 45, at.x);
  putF32(request + 49, at.y);
  putF32(request + 53, at.z);
  game.sendRequest(request, sizeof request);
}

int npcContact(CGame& game, CClientCharNPC* npc, bool argument) {
  return game.NPCContact(npc, argument);
}
void refreshTradeDlg(CGame& game) { game.refreshTradeDlg(); }

void showCharNameNPC(CGame& game, bool show) { game.updateNPCsNameShow(show ? 1 : 0); }

// The item of a loot bag's entry; nil when the game keeps none.
zephrin::Item* itemBySN(CGame& game, const orvix::kernel::bxMPID& bag, int entry) {
  const auto found = game.m_mapItemBySN.find(bag);
  // The range is checked before the cast to a byte, since 256 would wrap to 0 and find a different
  // entry. Using find also keeps a lookup from adding an empty bag.
  if (found == game.m_mapItemBySN.end() || entry < 0 || entry > 255) return nullptr;
  const auto item = found->second.find(static_cast<uint8_t>(entry));
  // Points into the game's own table, so it is good at most as long as that entry stays there.
  return item != found->second.end() ? &item->second._Item : nullptr;
}

// The local player's vehicle requests.
void requestEnterVehicle(CGame& game, const orvix::kernel::bxMPID& vehicle) {
  game.requestEnterVehicle(vehicle);
}
void requestLeaveVehicle(CGame& game) { game.requestLeaveVehicle(); }
void requestChangeVehicle(CGame& game, const orvix::kernel::bxMPID& vehicle, unsigned char seat) {
  game.requestChangeVehicle(vehicle, seat);
}
void requestChangeSeat(CGame& game, unsigned char seat) { game.requestChangeSeat(seat); }
void requestAddSeatSkillPoint(CGame& game, unsigned char skill) {
  game.requestAddSeatSkillPoint(skill);
}
void checkNPCQuestState(CGame& game, CClientCharNPC* npc) { game.CheckNPCQuestState(npc); }

// ---- parts not built yet ----

void updateNPCDotVisible(CGame&, CClientCharNPC*) {
  // Registered all the same, so a script that calls it finds a function and not nil.
  noteGame("updateNPCDotVisible", "refreshing the NPCs' map dots");
}
void onMouseLBClickChar(CGame&, CClientCharBase*) {
  noteGame("OnMouseLBClickChar", "a click on a character");
}

}  // namespace

// The strings are the names scripts call and may differ from the C++ names, as test_UseSkill does.
// Changing one breaks the scripts that use it.
void defineGameScriptMembers(luabind::class_<CGame>& game) {
  game.def("NPCContact", &npcContact)
      .def("test_UseSkill", &testUseSkill)
      .def("ShowCharNameNPC", &showCharNameNPC)
      .def("requestEnterVehicle", &requestEnterVehicle)
      .def("requestLeaveVehicle", &requestLeaveVehicle)
      .def("requestChangeVehicle", &requestChangeVehicle)
      .def("requestChangeSeat", &requestChangeSeat)
      .def("requestAddSeatSkillPoint", &requestAddSeatSkillPoint)
      .def("CheckNPCQuestState", &checkNPCQuestState)
      .def("updateNPCDotVisible", &updateNPCDotVisible)
      .def("getItemBySN", &itemBySN)
      .def("OnMouseLBClickChar", &onMouseLBClickChar)
      .def("refreshTradeDlg", &refreshTradeDlg);
}

}  // namespace cvgame::world
