// The cursor of the game view: each mouse operation's own cursor, the
// scripts' cursor of an operation above 32, and in the hover operations
// the cursor and tooltip of the character under the mouse.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <array>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_notices.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

namespace {

using client::characters::CClientCharNPC;

// The cursor of each mode up to 32; -1: the hovered character decides.
constexpr int32_t kHover = -1;
// Indexed directly by the mode, with 33 entries for modes 0 to 32. Mode 5 gives 10, the attack
// cursor, while mode 0 gives kHover and leaves the choice to the character under the mouse.
constexpr std::array<int32_t, 33> kModeCursor = {
    kHover, 5,  3,  3,  5,  10, kHover, kHover, 9,  kHover, kHover,
    11,     15, 16, 11, 11, 11, 15,     27,     28, 29,     kHover,
    kHover, 28, 10, 37, 11, 37, 45,     42,     43, 27,     kHover};
// The last mode the table covers. The table must keep one entry more than this value, as
// resetMouseOpCursor indexes it with no other upper check.
constexpr int32_t kScriptModes = 32;
// Exclusive limit for a cursor named by the scripts: 45 is accepted, 46 is not.
constexpr int32_t kCursorTypes = 46;

constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorAttack = 10;
constexpr int32_t kCursorBoard = 44;

constexpr uint32_t kGatherNodeType = 4;
constexpr uint32_t kGatherNodeKind = 33;

// Maps an NPC's type to its cursor, with the arrow for a type not listed. Type 4 never gets here
// from setCursorNPC, which handles gather nodes itself.
int32_t npcTypeCursor(uint32_t type) {
  switch (type) {
    case 2:
    case 14:
    case 15:
    case 18:
    case 19:
    case 20:
    case 27:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 39:
    case 40:
    case 42:
    case 211:
    case 212:
    case 214: return 4;
    case 3: return 19;
    case 8: return 18;
    case 12:
    case 13:
    case 36:
    case 37: return 3;
    case 21:
    case 22: return 8;
    case 23: return 34;
    case 25: return 41;
    case 26: return 40;
    case 41:
    case 104: return 23;
    case 101: return 20;
    case 102: return 21;
    case 103: return 22;
    case 105: return 24;
    case 106: return 25;
    case 107: return 26;
    default: return kCursorArrow;
  }
}

// The text with its first "%s" the name and its first "%d" the level;
// nothing else in it is taken as a conversion.
std::string fillIn(std::string text, const std::string& name, int32_t level) {
  // Each marker is two characters long, hence the 2 in both replacements. "Need %s %d" with Mining
  // and 3 becomes "Need Mining 3"; in a text without "%d" the level goes unused.
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  if (const size_t at = text.find("%d"); at != std::string::npos)
    text.replace(at, 2, std::to_string(level));
  return text;
}

// "table.function"(pushed arguments) answering true.
template <class Push>
bool scriptAnswersTrue(const char* label, const char* dotted, Push&& push) {
  // push must return how many values it left on the stack, as that count is passed to the call. A
  // function the scripts don't define counts as false. By Lua's rule only nil and false are false,
  // so an answer of 0 is true.
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) {
    if (!pushScriptFunction(L, dotted)) return false;
    const int arguments = push(L);
    callPushedFor(L, arguments, 1);
    return lua_toboolean(L, -1) != 0;
  });
}

}  // namespace

void CGame::setCursor(int32_t type) {
  if (services_.setCursor) services_.setCursor(type);
}

// Setting the current mode again does nothing at all. With updateInterface, a nonzero mode hides
// the competing dialogs and marks an operation as pending, and mode 0 clears that mark and the
// region effects. Without it, only the mode and the cursor change.
void CGame::SetMouseOperation(int32_t mode, bool updateInterface) {
  if (mode == m_nMouseOperation) return;
  m_nMouseOperation = mode;
  if (updateInterface && mode != 0) {
    hideModeDialogs();
    dialogPort().hidePrompt();
    dialogPort().hidePopMenus();
    m_bMouseOperationPending = 1;
  } else if (updateInterface) {
    m_bMouseOperationPending = 0;
    clearRegionSelectEffects();
  }
  // Comes after the mode is stored, because the cursor is chosen from m_nMouseOperation.
  resetMouseOpCursor();
}

// The two dialogs are looked up separately, so one that the scripts lack doesn't keep the other
// from being hidden.
void CGame::hideModeDialogs() {
  orvix::script::ScriptCall("CGame::SetMouseOperation", [](lua_State* L) {
    if (pushNestedFunction(L, {"PK", "PKModeDlg"}, "hide", true)) callPushed(L, 1);
    if (pushNestedFunction(L, {"Difficulty"}, "hide", true)) callPushed(L, 1);
  });
}

// Has no early return as SetMouseOperation has, so the pending mark and region effects are cleared
// even when the mode is already 0.
void CGame::stopMouseOperation() {
  m_nMouseOperation = 0;
  m_bMouseOperationPending = 0;
  clearRegionSelectEffects();
  resetMouseOpCursor();
}

// The scripts decide; with no user or no character the answer is false and no script runs.
bool CGame::isHostile(CClientCharBase* character) {
  if (m_pUser == nullptr || character == nullptr) return false;
  return scriptAnswersTrue("CGame::isHostile", "Actor.isHostile", [&](lua_State* L) {
    pushUnit(L, m_pUser);
    pushUnit(L, character);
    return 2;
  });
}

// Chooses the cursor in three steps: modes above 32 ask the scripts, modes with a fixed entry use
// the table, and the remaining ones go by the type of m_pHilightChar. A negative mode leaves the
// cursor unchanged.
void CGame::resetMouseOpCursor() {
  const int32_t mode = m_nMouseOperation;
  if (mode > kScriptModes) {
    const int32_t type = orvix::script::ScriptCallResult(
        "CGame::resetMouseOpCursor", int32_t{0}, [mode](lua_State* L) {
          if (!pushGlobalFunction(L, "GetCursorType")) return int32_t{0};
          lua_pushinteger(L, mode);
          callPushedFor(L, 1, 1);
          return static_cast<int32_t>(lua_tointeger(L, -1));
        });
    // An answer out of range, or the 0 given when GetCursorType is missing, leaves the current
    // cursor in place.
    if (type > 0 && type < kCursorTypes) setCursor(type);
    return;
  }
  // The sign is tested before the index is used; a negative mode cast to size_t would become a
  // huge index.
  if (mode >= 0 && kModeCursor[static_cast<size_t>(mode)] != kHover) {
    setCursor(kModeCursor[static_cast<size_t>(mode)]);
    return;
  }
  if (mode < 0) return;
  CClientCharBase* hovered = m_pHilightChar;
  if (hovered == nullptr) {
    setCursor(kCursorArrow);
    return;
  }
  switch (hovered->GetCharType()) {
    case client::characters::CHARTYPE_NPC: {
      auto* npc = dynamic_cast<CClientCharNPC*>(hovered);
      // The prompt is shown in every hover mode, but setCursorNPC changes the cursor only in mode
      // 0.
      if (npc != nullptr) showNpcHover(*npc);
      setCursorNPC(npc);
      break;
    }
    case client::characters::CHARTYPE_NPCCORPSE: {
      const auto* corpse = dynamic_cast<const CClientCharNPC*>(hovered);
      if (corpse == nullptr)
        setCursor(35);
      else if (corpse->bHaveRight != 0)
        setCursor(kCursorArrow);
      else
        setCursor(corpse->bLootsEmpty == 0 ? 36 : 35);
      break;
    }
    case client::characters::CHARTYPE_PLAYER:
    case client::characters::CHARTYPE_MERCENARY:
      if (isHostile(hovered)) setCursor(kCursorAttack);
      break;
    case client::characters::CHARTYPE_USER:
    case client::characters::CHARTYPE_PET: setCursor(kCursorArrow); break;
    case client::characters::CHARTYPE_VEHICLE: {
      // A vehicle carried by another is judged by its root vehicle, or by itself if it has none.
      // Hostility wins over boarding, and the boarding cursor also needs a user who isn't seated
      // and a free place in the hovered vehicle.
      CClientCharBase* root = hovered->getRootVehicle();
      if (isHostile(root != nullptr ? root : hovered))
        setCursor(kCursorAttack);
      else if (m_pUser != nullptr && m_pUser->getVehicleSeat() == nullptr &&
               vehicleHasFreePlace(hovered))
        setCursor(kCursorBoard);
      else
        setCursor(kCursorArrow);
      break;
    }
    default: break;
  }
}

// Searches the seats depth first. A seat taken by another vehicle isn't free itself, but that
// vehicle's own seats count: with a driver in seat 0 and a vehicle with an empty seat in seat 1,
// the answer is true. The depth limit ends the recursion even if vehicles were to contain each
// other.
bool CGame::vehicleHasFreePlace(CClientCharBase* vehicle, int depth) {
  auto* carrier = dynamic_cast<cvgame::vehicle::CClientCharVehicle*>(vehicle);
  if (carrier == nullptr || depth >= cvgame::vehicle::kMaxVehicleDepth) return false;
  for (uint8_t index = 0; index < cvgame::vehicle::kMaxVehicleSeats; ++index) {
    cvgame::vehicle::ClientSeat* seat = carrier->getSeat(index);
    // The first missing seat ends the scan, so seats are expected to be numbered without gaps.
    if (seat == nullptr) break;
    CClientCharBase* passenger = seat->getPassenger();
    if (passenger == nullptr) return true;
    if (passenger != vehicle && passenger->GetCharType() == client::characters::CHARTYPE_VEHICLE &&
        vehicleHasFreePlace(passenger, depth + 1))
      return true;
  }
  return false;
}

// First lets the scripts play an effect and supply a prompt of their own, then builds the name
// prompt for types named on hover. Both prompts are placed at the mouse position, the name prompt
// later.
void CGame::showNpcHover(CClientCharNPC& npc) {
  orvix::script::ScriptCall("CGame::resetMouseOpCursor", [&](lua_State* L) {
    if (!pushGlobalFunction(L, "homeNpcPlayEffect")) return;
    pushUnit(L, &npc);
    callPushed(L, 1);
  });
  const std::string prompt = orvix::script::ScriptCallResult(
      "CGame::resetMouseOpCursor", std::string(), [&](lua_State* L) {
        if (!pushNestedFunction(L, {"Manor", "Manager_c"}, "getNpcPrompt", false))
          return std::string();
        luabind::object(L, npc.MPID).push(L);
        callPushedFor(L, 1, 1);
        // The type is checked first because lua_tostring would also accept a number and convert
        // it. The text is copied into a std::string, since Lua's pointer is only good while the
        // value is still held.
        const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        return text != nullptr ? std::string(text) : std::string();
      });
  if (!prompt.empty()) dialogPort().showPrompt({PromptLine{prompt}}, m_ptMouse[0], m_ptMouse[1]);
  const uint32_t type = npc.getNPCType();
  if (!NpcTypeNamedOnHover(type)) return;
  std::vector<PromptLine> lines{PromptLine{npc.Name}};
  if (type >= 101 && type <= 107) {
    std::string profession;
    // Fills in the profession's name and returns how the user stands with it. A missing profession
    // gets a line without a level; other states from 0 up get one with the node's level, in a
    // separate colour when the skill is enough. Any other negative state adds no line, leaving
    // just the name.
    const int32_t state = dialogPort().gatherProfessionState(type, npc.getLevel(), profession);
    if (state == kGatherProfessionMissing)
      lines.push_back(
          {fillIn(notices().text("STRING_NEED_MASUBSKILL"), profession, 0), 0xFF0000FF});
    else if (state >= 0)
      lines.push_back(
          {fillIn(notices().text("STRING_NEED_MASUBSKILL_LV"), profession, npc.getLevel()),
           state == kGatherProfessionEnough ? 0x00FF00FFu : 0xFF0000FFu});
  }
  dialogPort().showPrompt(lines, m_ptMouse[0], m_ptMouse[1]);
}

// Works only in mode 0. Hostility comes first, so an NPC that can be attacked shows the attack
// cursor whatever its type.
void CGame::setCursorNPC(CClientCharNPC* npc) {
  if (m_nMouseOperation != 0 || npc == nullptr) return;
  const bool siegeHostile =
      m_pUser != nullptr &&
      scriptAnswersTrue("CGame::setCursorNPC", "SiegeWar.isHostile", [&](lua_State* L) {
        pushUnit(L, m_pUser);
        pushUnit(L, npc);
        return 2;
      });
  // Either source is enough: the siege script's answer, or the user's own test of the NPC's
  // faction. The faction is only tested when the script didn't say hostile.
  if (siegeHostile ||
      (m_pUser != nullptr && m_pUser->getAttackable(static_cast<int32_t>(npc->getFaction())))) {
    setCursor(kCursorAttack);
    return;
  }
  const uint32_t type = npc->getNPCType();
  if (type != kGatherNodeType) {
    setCursor(npcTypeCursor(type));
    return;
  }
  const client::characters::NpcWorldInfo* info = npcInfo(npc->getDBID());
  // A node that can be gathered gets 38. Otherwise one of kind 33 gets the arrow, and the rest,
  // including a node without an info entry, get 39.
  if (canGatherNode(*npc))
    setCursor(38);
  else
    setCursor(info != nullptr && info->kind == kGatherNodeKind ? kCursorArrow : 39);
}

}  // namespace cvgame::world
