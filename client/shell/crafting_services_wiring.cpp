// The manufacture window's services as the running client answers them:
// the game's connection and local player, the crafting NPCs in view, the
// profession dialog's records, the item tables, the inventory, the
// profession scripts, the string table, the disenchant window's work stop
// and the wait bar.
#include <lua.h>

#include <algorithm>
#include <cstdint>
#include <luabind/luabind.hpp>
#include <string>
#include <utility>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/recipe.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/crafting/manufacture_services.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "client/game/world/game.h"
#include "client/hud/common/wait_dialog.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "client/shell/crafting_wiring.h"
#include "orvix/engine/gui/msgbox.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace client::shell {

namespace {

using client::characters::CClientCharNPC;
using client::dialogs::CDlgItem;
using client::dialogs::MakeSlot;
using cvgame::world::CClientCharUser;

// The action whose state rule tells whether the user may craft now.
constexpr int32_t kCraftAction = 7;

// Looked up afresh on each call, and null while there is no local player, so callers test it every
// time.
CClientCharUser* user() { return cvgame::world::currentUser(); }

// The first NPC in view of the type within the user's contact range.
bool findCraftingNpc(uint16_t type, cvgame::msg::Mpid& found) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  CClientCharUser* local = user();
  if (game == nullptr || local == nullptr) return false;
  // The first match in the map's order wins, not the nearest NPC. When nothing matches, found
  // keeps the caller's value.
  for (const auto& [id, character] : game->m_mapNPC) {
    auto* npc = dynamic_cast<CClientCharNPC*>(character);
    if (npc == nullptr || npc->getNPCType() != type || !local->withinContactRange(*npc)) continue;
    // The id's words are key and then index; faceNpc rebuilds the id in the same order, so the two
    // must change together.
    found = cvgame::msg::Mpid{{id.key, id.index}};
    return true;
  }
  return false;
}

// Does nothing when the game, the user or the NPC is gone, since the NPC may have left view after
// its id was kept.
void faceNpc(const cvgame::msg::Mpid& id) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  CClientCharUser* local = user();
  if (game == nullptr || local == nullptr) return;
  const auto* npc = game->LookupNPC(orvix::kernel::bxMPID{id.words[0], id.words[1]});
  if (npc != nullptr) local->faceToPos(npc);
}

// A slot's record as the material search reads it: a container stands for
// the item it keeps (its id and count in the use block); another record
// counts its stack, its charges or one.
MakeSlot inventorySlot(int32_t slot) {
  MakeSlot out;
  const CDlgItem* items = CDlgItem::existing();
  // A missing inventory, a slot outside 0 to 255 or an empty record gives the default MakeSlot.
  // The range is tested before the cast, which would otherwise wrap 256 to slot 0.
  if (items == nullptr || slot < 0 || slot > UINT8_MAX) return out;
  const zephrin::Item* item = items->GetInvItem(static_cast<uint8_t>(slot));
  if (item == nullptr || item->nID == 0) return out;
  out.itemId = item->nID;
  const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(item->nID);
  const uint32_t kind = info != nullptr ? info->nType : 0;
  // The kinds are flags, so an item may carry several and the order of the tests decides:
  // container first, then stack, then charges. An item unknown to the table has kind 0 and counts
  // as one.
  if ((kind & zephrin::ItemInfoBase::kContainer) != 0) {
    out.bundle = true;
    // Both numbers are stored low byte first: 0x34 in use[2] and 0x12 in use[3] give the id
    // 0x1234.
    out.bundledId = static_cast<uint16_t>(item->use[2] | item->use[3] << 8);
    out.bundledCount = static_cast<uint16_t>(item->use[4] | item->use[5] << 8);
    out.useCount = 1;
  } else if ((kind & zephrin::ItemInfoBase::kStackable) != 0) {
    out.useCount = item->wCountOrEndure;
  } else if ((kind & zephrin::ItemInfoBase::kStacksByUses) != 0) {
    // The count is limited to INT32_MAX before the cast so that a huge one cannot turn negative.
    out.useCount = static_cast<int32_t>(std::min<uint32_t>(item->numberOfUses(), INT32_MAX));
  } else {
    out.useCount = 1;
  }
  return out;
}

// True when every condition of kind 2 has the given bit set. An unknown item, or one with no such
// condition, passes. With bit 3, the value 0x0A (binary 1010) passes and 0x05 (binary 0101) fails.
// The bit must be at least 0 and below the value's width.
bool kindTwoConditionsHave(uint32_t itemId, int32_t bit) {
  const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  if (info == nullptr) return true;
  constexpr uint8_t kClassCondition = 2;
  for (int i = 0; i < 3; ++i)
    if (info->useCondition[i] == kClassCondition && (info->useConditionValue[i] >> bit & 1u) == 0)
      return false;
  return true;
}

// Calls a kept script function with two numbers and reads its answer.
template <class Read>
void callFormula(const luabind::object& function, const char* label, double first, double second,
                 Read read) {
  // When the function is missing or is not a function, read is not called, so callers set their
  // default result beforehand.
  if (!function.is_valid()) return;
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    function.push(L);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
      lua_pop(L, 1);
      return;
    }
    lua_pushnumber(L, first);
    lua_pushnumber(L, second);
    // On failure the exception leaves before read and the final pop. On success exactly one value
    // is on top, padded with nil if the script returned nothing; read must leave the stack as it
    // found it, because the pop then removes that value.
    if (lua_pcall(L, 2, 1, 0) != 0) throw luabind::error(L);
    read(L);
    lua_pop(L, 1);
  });
}

// Asks the script for a recipe's level at the given experience. The result stays 0 when the
// function is missing or does not answer with a number.
double recipeLevel(uint32_t experience, uint32_t recipeExp) {
  // The index is looked up once, on the first call, and the function itself is fetched through it
  // on every call.
  static const int kept =
      client::scripts::cachedFunctionIndex("PROFESSION.formula_calcExp_manufacture_level");
  double level = 0;
  callFormula(client::scripts::cachedFunction(kept),
              "[CDlgManufacture::calcRecipeList] call g_calcManufactureLevel", experience,
              recipeExp, [&](lua_State* L) {
                if (lua_type(L, -1) == LUA_TNUMBER) level = lua_tonumber(L, -1);
              });
  return level;
}

// The formula's colour: a table of four numbers (red, green, blue, alpha)
// packed as 0xAARRGGBB; 0 for any other answer.
uint32_t recipeColour(uint32_t experience, uint32_t recipeExp) {
  // Stays 0 if the formula cannot be called, the same answer as for a result that is not a colour
  // table.
  uint32_t colour = 0;
  callFormula(client::scripts::scriptConfigValues().formulaForProfessionColor,
              "[CDlgManufacture::recolorRecipeList] PROFESSION.formulaForCalcProfessionColor",
              static_cast<int32_t>(experience), static_cast<int32_t>(recipeExp),
              [&](lua_State* L) { colour = PackedScriptColour(L, -1); });
  return colour;
}

// "Sex_select.GetSelect"(), 0 without the table, the function or a number.
uint8_t genderChoice() {
  // Checked first so that no script call is tried while there is no Lua state.
  if (LuaManager::getInstance()->getCurrentState() == nullptr) return 0;
  uint8_t choice = 0;
  orvix::script::ScriptCall("[CDlgManufacture::sendEndMakeMsg] Sex_select.GetSelect",
                            [&](lua_State* L) {
                              // The number of values pushed depends on how far the lookup gets, so
                              // the old top is kept and restored at the end instead of counting
                              // pops.
                              const int top = lua_gettop(L);
                              lua_getfield(L, LUA_GLOBALSINDEX, "Sex_select");
                              if (lua_istable(L, -1)) lua_getfield(L, -1, "GetSelect");
                              // If the table is missing, the value on top is still the nil from
                              // the global lookup, so this one test covers both a missing table
                              // and a missing function.
                              if (lua_isfunction(L, -1)) {
                                if (lua_pcall(L, 0, 1, 0) != 0) throw luabind::error(L);
                                if (lua_type(L, -1) == LUA_TNUMBER)
                                  choice = static_cast<uint8_t>(lua_tointeger(L, -1));
                              }
                              lua_settop(L, top);
                            });
  return choice;
}

// Sets up the wait bar and starts it. When there is no bar or the time is too long, it returns
// without starting, and the completion is discarded without being called.
void startWait(int32_t mode, int32_t kind, const std::string& text, uint32_t ms,
               std::function<void()> completion) {
  client::hud::DlgWait* wait = client::hud::DlgWait::Instance();
  // start takes a signed time, so anything above INT32_MAX would become negative in the cast
  // below.
  if (wait == nullptr || ms > INT32_MAX) return;
  wait->setMode(mode);
  wait->setKind(kind);
  wait->setText(text.c_str());
  wait->start(static_cast<int32_t>(ms));
  wait->setCompletion(std::move(completion));
}

std::string stringText(const char* key) {
  // The lookup can give null, and a std::string must not be built from a null pointer, so a
  // missing text becomes an empty string.
  const char* found = cvdata::StringRes::instance().getString(key);
  return found != nullptr ? found : "";
}

}  // namespace

// Packs the first four entries of a Lua table, leaving the stack as it was. {255, 128, 0, 255}
// gives 0xFFFF8000. Since 0 also stands for a bad table, a fully transparent black cannot be told
// from a failure.
uint32_t PackedScriptColour(lua_State* L, int index) {
  if (!lua_istable(L, index)) return 0;
  // Each lua_rawgeti pushes a value, which would shift a negative index, so it is made absolute
  // first: with five values on the stack, -1 becomes 5.
  const int table = index < 0 ? lua_gettop(L) + index + 1 : index;
  uint32_t parts[4] = {};
  for (int i = 0; i < 4; ++i) {
    lua_rawgeti(L, table, i + 1);
    const bool number = lua_type(L, -1) == LUA_TNUMBER;
    const lua_Integer value = number ? lua_tointeger(L, -1) : 0;
    lua_pop(L, 1);
    // One missing or non-number entry rejects the whole colour. The value is popped before this
    // return, so the stack stays balanced here too.
    if (!number) return 0;
    // Each part is held within 0 to 255, so that 300 becomes 255 and does not spill into the
    // neighbouring byte.
    parts[i] = static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value);
  }
  return parts[3] << 24 | parts[0] << 16 | parts[1] << 8 | parts[2];
}

// Fills a local set of services and hands it over in one move at the end. The callbacks find the
// user, the inventory and the other dialogs when they are called, so this can run before any of
// them exists and stays valid when the user changes.
void InstallManufactureServices() {
  client::dialogs::ManufactureServices s;
  s.send = cvgame::world::sendToCurrentGame;
  s.hasUser = [] { return user() != nullptr; };
  s.userBusy = [] {
    CClientCharUser* local = user();
    return local != nullptr && local->canDoActionInState(kCraftAction) == 1;
  };
  s.userMoving = [] {
    CClientCharUser* local = user();
    return local != nullptr && local->isMoving();
  };
  s.unMount = [] {
    // Like the other user actions here, this is silently skipped without a local player.
    if (CClientCharUser* local = user()) local->unMount();
  };
  s.setUserState = [](int32_t state) {
    if (CClientCharUser* local = user()) local->setState(state);
  };
  s.setUserAction = [](int32_t action) {
    if (CClientCharUser* local = user()) local->setAction(action, 1);
  };
  s.faceTo = faceNpc;
  s.profession = [](uint16_t type) {
    return client::dialogs::CDlgProfession::Instance()->getProfession(type);
  };
  s.recipe = [](uint16_t id, uint16_t type) {
    return cvdata::ItemDBClient::instance().getManufactureRecipe(id, type);
  };
  s.recipeByKey = [](uint32_t key) {
    return cvdata::ItemDBClient::instance().getManufactureRecipeByKey(key);
  };
  // An item missing from the table has no flags, so every kind test on the result fails.
  s.itemFlags = [](uint32_t item) {
    const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(item);
    return info != nullptr ? info->nType : 0u;
  };
  s.kindTwoConditionsHave = kindTwoConditionsHave;
  s.inventoryRoom = [] { return CDlgItem::getInvRoomCount(); };
  s.slot = inventorySlot;
  // Without an inventory dialog every item counts as 0, so nothing seems to be on hand.
  s.itemCount = [](uint32_t item) {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? items->getItemCount(item) : 0;
  };
  s.lockSlot = [](int32_t slot, bool locked) {
    if (CDlgItem* items = CDlgItem::existing()) items->setInvItemIsLock(slot, locked);
  };
  s.craftingNpc = findCraftingNpc;
  s.recipeLevel = recipeLevel;
  s.recipeColour = recipeColour;
  s.genderChoice = genderChoice;
  s.showHint = [](const char* key) { cvdata::StringRes::instance().ShowHint(key); };
  s.messageBox = [](const std::string& text) {
    orvix::engine::CMsgBox::Show(text.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                 false, 0);
  };
  s.text = stringText;
  s.makeNpcName = [](uint16_t type) {
    const char* name = cvdata::StringRes::instance().getMakeNPCString(type);
    // A type without a name gives an empty string, for the same reason as in stringText.
    return std::string(name != nullptr ? name : "");
  };
  s.stopWork = [] { client::dialogs::CDlgDisenchant::Instance()->stopWork(); };
  s.showWait = [] {
    if (client::hud::DlgWait* wait = client::hud::DlgWait::Instance()) wait->Show(true, true);
  };
  s.startWait = startWait;
  s.hideStall = [] {
    // The stall is hidden only if it is showing, so hideStall is not called on a closed one.
    if (client::dialogs::Neighbours().stallShown()) client::dialogs::Neighbours().hideStall();
  };
  client::dialogs::SetManufactureServices(std::move(s));
}

}  // namespace client::shell
