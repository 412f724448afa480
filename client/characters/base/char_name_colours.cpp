// The name colours of the head texts by kind ("chartag.xml"'s colour
// definitions) and the head tags over a character.
#include <lua.h>
#include <tinyxml.h>

#include <cmath>

#include "actor/actor_call.h"
#include "client/characters/char_tag_config.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/data/data_files.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

// Colour definitions by number.
constexpr int32_t kDefaultName = 0;
// First of five consecutive definitions, 6 to 10; monsterBand adds 0 to 4 to it.
constexpr int32_t kMonsterBandLowest = 6;
constexpr int32_t kGreyedAttacker = 11;
constexpr int32_t kMonsterKindA = 16, kMonsterKindB = 17;
// For the second, third and fourth line of a player; the first line depends on the character's
// state.
constexpr int32_t kPlayerLines[3] = {19, 21, 22};
constexpr int32_t kOtherSecondLine = 20;
// First of five consecutive definitions, 23 to 27, for the qualities 1 to 5.
constexpr int32_t kPetQualityFirst = 23;
constexpr int32_t kOtherPet = 28;
constexpr int32_t kSameCamp = 32, kHostile = 33;
constexpr int32_t kMonsterKindSix = 35;
constexpr int32_t kCorpse = 36;
constexpr int32_t kMercenaryLines[2] = {37, 38};
constexpr int32_t kVehicleLines[2] = {44, 45};
// The buffs that put a character into one of the two camps.
constexpr int32_t kCampA = 68, kCampB = 69;

const NameColorDef& def(int32_t id) { return nameColorDef(id); }

// The player's colour definition from its property 43.
int32_t playerColourDef(CClientCharBase& character) {
  // A character that is not a CClientCharPlayer counts as value 0 and so gets definition 1, like a
  // value outside 1 to 3.
  auto* player = dynamic_cast<CClientCharPlayer*>(&character);
  const uint32_t value = player != nullptr ? player->getExtValue() : 0;
  switch (value) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    default: return 1;
  }
}

// The monster band of the level difference to the local player.
int32_t monsterBand(int32_t difference) {
  // The difference is the monster's level minus the player's. For example, -6 gives 6, -5 to 5
  // give 7, 8 gives 8, 15 gives 9 and 16 gives 10.
  if (difference < -5) return kMonsterBandLowest;
  if (difference <= 5) return kMonsterBandLowest + 1;
  if (difference <= 10) return kMonsterBandLowest + 2;
  if (difference <= 15) return kMonsterBandLowest + 3;
  return kMonsterBandLowest + 4;
}

const NameColorDef& petQualityColour(CClientCharBase& pet) {
  auto* shown = dynamic_cast<CClientCharPet*>(&pet);
  const uint8_t quality = shown != nullptr ? shown->_cPetShowByte : 0;
  // Quality 3 gives 23 + 3 - 1 = 25. A quality outside 1 to 5, or a character that is no
  // CClientCharPet, gives 28.
  return quality >= 1 && quality <= 5 ? def(kPetQualityFirst + quality - 1) : def(kOtherPet);
}

// The pet's name line by its master's and the local player's camps; null
// leaves the line as it was.
const NameColorDef* petNameColour(CClientCharBase& pet) {
  CClientCharBase* master = pet._pMaster;
  CClientCharBase* user = characterWorld().GetUser();
  const bool masterA = master != nullptr && master->hasLuaBuffer(kCampA);
  const bool masterB = master != nullptr && master->hasLuaBuffer(kCampB);
  // With the master in neither camp, the player's own pet and a pet without a master show their
  // quality; pets of others get the common colour.
  if (!masterA && !masterB)
    return master != nullptr && master != user ? &def(kOtherPet) : &petQualityColour(pet);
  // Checked before the camps are compared, so the player's own pet keeps its quality colour while
  // its master is in a camp.
  if (master == user) return &petQualityColour(pet);
  const bool userA = user != nullptr && user->hasLuaBuffer(kCampA);
  const bool userB = user != nullptr && user->hasLuaBuffer(kCampB);
  // From here the master is in at least one camp. Being in the opposite camp decides first, so a
  // master with both buffs shows as hostile.
  if (userA) return masterB ? &def(kHostile) : &def(kSameCamp);
  if (userB) return masterA ? &def(kHostile) : &def(kSameCamp);
  // The local player is in neither camp, or there is none, so there is no side to compare with.
  return nullptr;
}

// The value on top as the 32 bits of a colour; false for no number.
bool topToColour(lua_State* L, int32_t& colour) {
  if (lua_type(L, -1) != LUA_TNUMBER) return false;
  const double value = lua_tonumber(L, -1);
  // The bound lies just below 2 to the power 63, which keeps the conversion to int64_t defined;
  // NaN and infinities are refused as well.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return false;
  // Going through int64_t keeps the low 32 bits for either sign convention: 4294967295 and -1 both
  // end as the same colour, 0xFFFFFFFF.
  colour = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
  return true;
}

// The siege colour of an NPC hostile to the local player in a siege: the
// reputation table's second rank colour.
void applySiegeColour(CClientCharBase& npc, int32_t& colour) {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr) return;
  // Starts as the present colour, so each early return in the script part leaves the colour as it
  // was. It is copied back only if ScriptCall reports success.
  int32_t siege = colour;
  const bool called = orvix::script::ScriptCall("SetNameColor", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "SiegeWar", "isHostile")) return;
    detail::pushObject(L, user->_objUnit);
    detail::pushObject(L, npc._objUnit);
    detail::protectedCall(L, 2);
    // Only a real boolean true counts as hostile; a number or a nil does not.
    if (!lua_isboolean(L, -1) || lua_toboolean(L, -1) == 0) return;
    lua_getglobal(L, "REPUTATION");
    if (!lua_istable(L, -1)) return;
    lua_getfield(L, -1, "RankColorConfig");
    if (!lua_istable(L, -1)) return;
    lua_rawgeti(L, -1, 2);
    topToColour(L, siege);
  });
  if (called) colour = siege;
}

// The line's text colour from a packed 0xRRGGBBAA colour.
void setPackedTextColour(NameColorDef& line, int32_t colour) {
  // Unsigned, so that the shifts bring in no sign bits. Red is in the top byte: 0xFF8000FF gives
  // 1.0, about 0.5, 0.0 and 1.0.
  const auto bits = static_cast<uint32_t>(colour);
  for (int i = 0; i < 4; ++i)
    line.text[i] = static_cast<float>((bits >> (24 - 8 * i)) & 0xFFu) / 255.0f;
}

}  // namespace

// Called on each colour or tag change, hence the early return. After a failure nothing is marked
// as loaded here, so the next call reads the file again; the failure log is static to last across
// those attempts.
bool CClientCharBase::loadCharTagConfig() {
  if (charTagConfigLoaded()) return true;
  static cvdata::FileFailureLog failures;
  TiXmlDocument document;
  cvdata::LoadDataXml("chartag.xml", document, failures);
  if (!readCharTagConfig(document)) return false;
  failures.succeeded();
  return true;
}

// Returns -1 when the script gives no usable number. Its bits are all set, so setPackedTextColour
// turns it into opaque white.
int32_t CClientCharBase::getNameColor() {
  const uint32_t faction = getFaction();
  return orvix::script::ScriptCallResult(
      "CClientCharBase::getNameColor", int32_t{-1}, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "REPUTATION", "getNameColor")) return int32_t{-1};
        // The cast to a signed number first makes a faction of 0xFFFFFFFF reach the script as -1,
        // not as 4294967295.
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<int32_t>(faction)));
        detail::protectedCall(L, 1);
        int32_t colour = -1;
        return topToColour(L, colour) ? colour : int32_t{-1};
      });
}

// Works in two steps: choose the definitions in _aHeadTextColor by character type, then hand them
// to the text nodes. Some types leave certain lines alone, and those keep their earlier colours.
void CClientCharBase::SetNameColor() {
  loadCharTagConfig();
  NameColorDef* lines = _aHeadTextColor;
  switch (_nCharType) {
    case CHARTYPE_PLAYER:
    case CHARTYPE_USER:
      // The unsigned comparison also catches negative numbers. The number found is stored, so a
      // later change of the property has no effect here until _nNameColorDef is out of range
      // again.
      if (static_cast<uint32_t>(_nNameColorDef) >= static_cast<uint32_t>(kNameColorDefCount))
        _nNameColorDef = playerColourDef(*this);
      // Grey for an attacker comes before hostile, and both come before the player's own colour.
      if (_bGrayAttacking != 0)
        lines[0] = def(kGreyedAttacker);
      else if (characterWorld().isHostile(*this))
        lines[0] = def(kHostile);
      else
        lines[0] = def(_nNameColorDef);
      for (int k = 0; k < 3; ++k) lines[k + 1] = def(kPlayerLines[k]);
      break;
    case CHARTYPE_PET:
      // Null means the camps give no answer, and the line keeps its colour.
      if (const NameColorDef* colour = petNameColour(*this)) lines[0] = *colour;
      break;
    case CHARTYPE_NPC: {
      lines[0] = def(kDefaultName);
      int32_t colour = getNameColor();
      // Runs after getNameColor so that the siege colour can replace the faction's. Only the text
      // colour is then overwritten; the outline stays that of the definition.
      applySiegeColour(*this, colour);
      setPackedTextColour(lines[0], colour);
      lines[1] = def(kOtherSecondLine);
      break;
    }
    case CHARTYPE_NPCCORPSE: lines[0] = lines[1] = def(kCorpse); break;
    case CHARTYPE_MONSTER: {
      lines[1] = def(kOtherSecondLine);
      auto* monster = dynamic_cast<CClientCharMonster*>(this);
      const uint32_t kind = monster != nullptr ? monster->_nMobType : 0;
      CClientCharBase* user = characterWorld().GetUser();
      // Only kind 1 is coloured by level; with no local player the difference is taken against 0.
      // A kind outside 1 to 6 leaves the first line unchanged.
      if (kind == 1)
        lines[0] = def(monsterBand(getLevel() - (user != nullptr ? user->getLevel() : 0)));
      else if (kind == 2 || kind == 3)
        lines[0] = def(kMonsterKindA);
      else if (kind == 4 || kind == 5)
        lines[0] = def(kMonsterKindB);
      else if (kind == 6)
        lines[0] = def(kMonsterKindSix);
      break;
    }
    case CHARTYPE_MERCENARY:
      lines[0] = def(kMercenaryLines[0]);
      lines[1] = def(kMercenaryLines[1]);
      break;
    case CHARTYPE_VEHICLE:
      lines[0] = characterWorld().isHostile(*this) ? def(kHostile) : def(kVehicleLines[0]);
      lines[1] = def(kVehicleLines[1]);
      break;
    default:
      lines[0] = def(kDefaultName);
      lines[1] = def(kOtherSecondLine);
      break;
  }
  // Only the first three lines have their node updated here. A slot that is empty or holds another
  // node type is skipped, but its chosen colour remains in the array.
  for (int k = 0; k < 3; ++k) {
    auto* node = dynamic_cast<orvix::engine::Ntextsegment*>(_aSceneNodes[k].get());
    if (node == nullptr) continue;
    const NameColorDef& line = lines[k];
    node->setTextColour(line.text[0], line.text[1], line.text[2], line.text[3]);
    node->setOutlineColour(line.outline[0], line.outline[1], line.outline[2], line.outline[3]);
  }
}

void CClientCharBase::setHeadTag(int32_t index, bool show) {
  loadCharTagConfig();
  // A negative index becomes a huge unsigned one, so this single test covers both ends before the
  // arrays are indexed.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kHeadSlotCount)) {
    orvix::kernel::LogError("Error: addtag (%d)\r\n", index);
    return;
  }
  // Asking for the state already recorded does nothing, which keeps the same slot from being
  // appended to the head twice.
  if ((_abSlotFlagB[index] != 0) == show) return;
  auto* head = dynamic_cast<orvix::engine::Group*>(_headNode.get());
  orvix::utils::AutoRef<orvix::engine::Node>& slot = _aSlotRef[index];
  if (!show) {
    // Only detaches the slot; _aSlotRef still holds it with its tag, so the next show attaches it
    // again without loading.
    if (slot != nullptr && head != nullptr) head->remove(slot);
    _abSlotFlagA[index] = _abSlotFlagB[index] = 0;
    return;
  }
  // The first show builds a transform as holder and loads the tag beneath it. If the load fails,
  // the empty holder stays in the slot and later shows reuse it, so the load is not repeated.
  if (slot == nullptr) {
    slot = orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Ntransform"));
    auto* holder = dynamic_cast<orvix::engine::Group*>(slot.get());
    // The tag's scene: the element is the reader's own copy.
    auto* element = const_cast<TiXmlElement*>(charTagElement(index));
    orvix::kernel::AutorefObject device;
    orvix::engine::SceneIO::NodeRef tag;
    if (element != nullptr)
      tag = orvix::engine::SceneIO::instance().load(orvix::engine::publishedRenderDevice(device),
                                                    element, "chartag.xml", nullptr);
    if (tag == nullptr) {
      orvix::kernel::LogError("load tag %d failed \r\n", index);
    } else {
      tag->setCullDistance(-1.0f);
      if (holder != nullptr) holder->append(tag);
    }
  }
  if (slot != nullptr && head != nullptr) head->append(slot);
  _abSlotFlagA[index] = _abSlotFlagB[index] = 1;
}

}  // namespace client::characters
