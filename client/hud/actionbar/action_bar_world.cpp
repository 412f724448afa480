// The base world of the action-bar entries: nothing to act on, each act
// one Info line; custom events go to the script event dispatcher.
#include "client/hud/actionbar/action_bar_world.h"

#include <lua.h>

#include <luabind/luabind.hpp>
#include <set>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"

namespace client::hud {

namespace {
// Supplies the fallback behaviour of an action-bar world and decides which world object is in use.
// actionBarWorld() hands out the pointer stored by SetActionBarWorld, or a function-local base
// object while that pointer is null, so callers get a usable reference either way. Operations that
// would act on the game end in note() and change nothing, while hints, texts, icon pictures,
// custom events and the guide event reach the string table, the icon table and the scripts. A
// derived world overrides single answers, and whatever it leaves alone falls back to the bodies
// here.
ActionBarWorld*& setWorld() {
  static ActionBarWorld* world = nullptr;
  return world;
}
// One line per operation and run.
void note(const char* operation) {
  static std::set<std::string> noted;
  // insert() reports true only for a name not yet in the set, so a call repeated on each refresh
  // logs once. The set holds std::string, so equal names match by content, not by pointer. Nothing
  // locks it.
  if (noted.insert(operation).second)
    orvix::kernel::LogInfo("[ActionBarWorld]%s: nothing to act on\n", operation);
}
}  // namespace

ActionBarWorld& actionBarWorld() {
  static ActionBarWorld base;
  // The pointer is read on each call, so a reference kept across SetActionBarWorld still names the
  // previous world.
  return setWorld() != nullptr ? *setWorld() : base;
}

void SetActionBarWorld(ActionBarWorld* world) {
  // Only the pointer is kept: the caller owns the object and must set another world or null before
  // destroying it. Null brings the base world back.
  setWorld() = world;
  orvix::kernel::MarkPointFilled("ActionBarWorld", world != nullptr);
}

bool ActionBarWorld::useSkill(int32_t, uint16_t, uint8_t, uint32_t, uint8_t, int32_t) {
  note("useSkill");
  // False is the refusal answer, so the caller sees a cast that did not happen.
  return false;
}
bool ActionBarWorld::selectSkill(int32_t, uint16_t, uint8_t, uint32_t, uint8_t, int32_t) {
  note("selectSkill");
  return false;
}
// The skill book's answer when its scripts lack the question.
int32_t ActionBarWorld::skillNeedTarget(uint16_t, uint8_t) { return 3; }
void ActionBarWorld::tryUseItem(int32_t) { note("tryUseItem"); }
void ActionBarWorld::useItem(int32_t) { note("useItem"); }
void ActionBarWorld::useItemOnTarget(int32_t, int32_t) { note("sendUseItemPacket"); }
void ActionBarWorld::applyEnchantToTarget(int32_t, int32_t) { note("applyEnchantToTarget"); }
void ActionBarWorld::unequip(int32_t, int32_t, bool) { note("unequip"); }
void ActionBarWorld::openManufacture(uint16_t) { note("openManufacture"); }
void ActionBarWorld::setProfession(uint16_t, uint16_t) { note("setProfession"); }
void ActionBarWorld::onMakeResult(bool) { note("onMakeResult"); }
void ActionBarWorld::cancelMaking() { note("cancelMaking"); }
void ActionBarWorld::performAction(uint8_t) { note("performAction"); }
void ActionBarWorld::playEmote(uint8_t) { note("playEmote"); }
void ActionBarWorld::beginRegionSelect(int32_t, int32_t, uint8_t, uint32_t, int32_t, int32_t) {
  note("beginRegionSelect");
}
void ActionBarWorld::selectCell(int32_t, int32_t) { note("selectCell"); }
void ActionBarWorld::send(const std::vector<uint8_t>&) { note("send"); }
void ActionBarWorld::postCustomEvent(uint32_t type, int32_t data1, int32_t data2) {
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, data1, data2);
}
void ActionBarWorld::showHint(const char* key) { cvdata::StringRes::instance().ShowHint(key); }
void ActionBarWorld::showHintItem(const char* key, uint32_t itemId) {
  ActionBarItem item;
  // itemRecord is virtual and the base finds no record, so without an override the hint is still
  // shown, with an empty name.
  const std::string name = itemRecord(itemId, item) ? item.name : std::string();
  cvdata::StringRes::instance().ShowHintM(key, name.c_str());
}
void ActionBarWorld::showHintText(const char* key, uint32_t flags) {
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  const cvdata::StringResEntry* entry = strings.findEntry(key);
  // The entry comes first because it also carries the colour. Without one the text comes from
  // getString, and if that is null too, the key itself is shown in 0xFFFFFFFF.
  const char* text = entry != nullptr ? entry->text.c_str() : strings.getString(key);
  // The flags are cut to their low eight bits: 0x102 would arrive as 0x02.
  strings.showHintText(text != nullptr ? text : key, static_cast<uint8_t>(flags),
                       entry != nullptr ? entry->colour : 0xFFFFFFFFu, nullptr, nullptr, 0.0f, 0.0f,
                       0.0f);
}

void ActionBarWorld::iconPicture(uint32_t icon, std::string& texture, int32_t rect[4]) {
  const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(static_cast<int32_t>(icon));
  texture = entry.file;
  // The rectangle is left, top, width, height, not two corners, and the caller must provide room
  // for four values.
  rect[0] = entry.left;
  rect[1] = entry.top;
  rect[2] = entry.width;
  rect[3] = entry.height;
}

// The tooltip builders of the neighbours are not here yet: nothing added.
void ActionBarWorld::createSkillPrompt(uint16_t, uint8_t, uint8_t, orvix::engine::SuPrompt&, bool,
                                       int32_t, int32_t, int32_t) {
  note("createSkillPrompt");
}
void ActionBarWorld::createSlotItemPrompt(int32_t, orvix::engine::SuPrompt&) {
  note("createItemPrompt");
}
void ActionBarWorld::createItemTypePrompt(uint32_t, orvix::engine::SuPrompt&) {
  note("createReciptPrompt");
}
bool ActionBarWorld::createEquipPrompt(uint32_t, orvix::engine::SuPrompt&) { return false; }
bool ActionBarWorld::createEmotePrompt(uint8_t, orvix::engine::SuPrompt&) { return false; }
bool ActionBarWorld::createRecipePrompt(uint16_t, uint16_t, orvix::engine::SuPrompt&) {
  note("createRecipeMaterialPrompt");
  return false;
}
std::string ActionBarWorld::text(const char* key) {
  const char* found = cvdata::StringRes::instance().getString(key);
  // A std::string must not be built from a null pointer, so a missing key becomes an empty text.
  return found != nullptr ? found : "";
}

std::string ActionBarWorld::starText() {
  const char* text = cvdata::StringRes::instance().getStarString(0);
  return text != nullptr ? text : "";
}

// ---- drops onto the bars ----
void ActionBarWorld::guideEvent(const char* name, int32_t value) {
  static constexpr const char* kGuide = "BeginnersGuide.Guide.onCEvent";
  const luabind::object& function = client::scripts::cachedFunction(kGuide);
  if (!function.is_valid()) return;
  orvix::script::ScriptCall(kGuide, [&](lua_State* L) {
    function.push(L);
    if (lua_type(L, -1) != LUA_TFUNCTION) return;
    lua_pushstring(L, name);
    lua_pushinteger(L, value);
    // The call takes the two arguments pushed above, name then value, and keeps no result. A
    // script error leaves the lambda as an exception into ScriptCall.
    if (lua_pcall(L, 2, 0, 0) != 0) throw luabind::error(L);
  });
}

}  // namespace client::hud
