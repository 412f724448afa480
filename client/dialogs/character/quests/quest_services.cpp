// The quest log's services: the installed functions, else the running
// game object, the string and sound tables, the task scripts, the
// inventory and the NPC and quest dialogs.
#include "client/dialogs/character/quest_services.h"

#include <luabind/luabind.hpp>

#include <utility>

#include "client/bindings/task_callouts.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/server_clock.h"
#include "zephrin/task_access.h"

namespace client::dialogs {

namespace {

// Gives the quest log one table of replaceable functions for everything it needs from the rest of
// the client. withDefaults fills each entry left empty with a lambda that finds its target at call
// time, so the table can be built before a game or a dialog exists. Most of these lambdas check
// for a missing target and then do nothing or return an empty value. The table is a single static
// object; SetQuestServices replaces its content and InstalledQuestServices hands out a reference
// to it.
cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

// A function of a script table under the callers' type-check tags.
luabind::object scriptFunction(const char* table, const char* function, const char* caller) {
  // Both the table and the function are type-checked, each under a tag built from the caller and
  // the path to the value. A failed check returns an empty object, which the caller must test
  // before calling.
  LuaManager* manager = LuaManager::getInstance();
  const luabind::object owner = manager->getGlobals()[table];
  const std::string ownerTag = std::string(caller) + " - " + table;
  if (!manager->checkObjType(owner, LUA_TTABLE, true, ownerTag.c_str())) return {};
  const luabind::object value = owner[function];
  const std::string valueTag = ownerTag + "." + function;
  if (!manager->checkObjType(value, LUA_TFUNCTION, true, valueTag.c_str())) return {};
  return value;
}

// Takes the table by value and touches only empty entries, so an installed function always wins
// over its default.
QuestServices withDefaults(QuestServices s) {
  if (!s.serverTime) s.serverTime = [] { return zephrin::getServerTime(); };
  if (!s.send)
    s.send = [](const uint8_t* bytes, uint32_t length) {
      // Without a running game the request is dropped silently.
      if (cvgame::world::CGame* current = game()) current->sendRequest(bytes, length);
    };
  if (!s.showHint)
    s.showHint = [](const char* key, const std::string& text) {
      cvdata::StringRes::instance().ShowHintM(key, text.c_str());
    };
  if (!s.postCustomEvent)
    s.postCustomEvent = [](uint32_t type, int32_t data1, int32_t data2) {
      orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, data1, data2);
    };
  if (!s.playSound)
    s.playSound = [](int32_t id) {
      cvdata::SoundDB::instance().playSoundByID(id, true, orvix::math::Vector3f(0, 0, 0), false);
    };
  if (!s.refreshNpcQuestMarks)
    s.refreshNpcQuestMarks = [] {
      if (cvgame::world::CGame* current = game()) current->CheckNPCQuestState(nullptr);
    };
  if (!s.taskName)
    s.taskName = [](int32_t task, std::string& name) {
      return zephrin::LuaTaskCommon::getTaskName(task, name);
    };
  if (!s.checkComplete)
    s.checkComplete = [](int32_t task) { return cvbind::luaTaskCheckComplete_c(task); };
  if (!s.widgetDoExe)
    s.widgetDoExe = [](int32_t task, int32_t widget, bool flag, bool again) {
      return cvbind::luaTaskWidgetDoExe_c(task, widget, flag, again);
    };
  if (!s.onTaskNeedComplete)
    s.onTaskNeedComplete = [](const char* caller, uint16_t task) {
      // The lookup and the call both happen inside ScriptCall, under the caller's name. The lambda
      // captures by reference, so it relies on being run before ScriptCall returns.
      orvix::script::ScriptCall(caller, [&](lua_State*) {
        const luabind::object function =
            scriptFunction("BeginnersGuide", "onTaskNeedComplete", caller);
        // Skipped when the lookup came back empty, so a missing guide function is not called.
        if (function.is_valid()) luabind::call_function<void>(function, int32_t{task});
      });
    };
  if (!s.itemCount)
    s.itemCount = [](uint32_t itemId) {
      const CDlgItem* items = CDlgItem::existing();
      // Zero without an item dialog, so isTaskNeedItem then treats every item condition with a
      // positive need as unmet.
      return items != nullptr ? items->getItemCount(itemId) : 0;
    };
  // No pet table answers the pets of a kind yet.
  if (!s.petCount) s.petCount = [](uint32_t) { return 0; };
  if (!s.itemName)
    s.itemName = [](uint32_t itemId) {
      return cvdata::ItemDBClient::instance().getItemInfo(itemId)->sName;
    };
  if (!s.itemIcon)
    s.itemIcon = [](uint32_t itemId) {
      return int32_t{cvdata::ItemDBClient::instance().getItemInfo(itemId)->wIcon};
    };
  // No monster table answers names and icons yet.
  if (!s.monsterName) s.monsterName = [](uint32_t) { return std::string(); };
  if (!s.monsterIcon) s.monsterIcon = [](uint32_t) { return 0; };
  if (!s.npcName)
    s.npcName = [](uint32_t npcId) {
      const cvgame::world::CGame* current = game();
      // No game and an unknown NPC both end as a null pointer here, and the name is then empty.
      const zephrin::NPC_In_Map* npc =
          current != nullptr ? current->GetNPCInfo(static_cast<int32_t>(npcId)) : nullptr;
      return npc != nullptr ? npc->sName : std::string();
    };
  if (!s.activityName)
    s.activityName = [](uint32_t activityId) {
      std::string name;
      orvix::script::ScriptCall("[CQuestManage::getConditionTargetName]", [&](lua_State*) {
        const luabind::object task = LuaManager::getInstance()->getGlobals()["Task"];
        // Each level is tested by type before it is indexed, since indexing a value that is not a
        // table would raise a Lua error. Any missing level leaves the name empty.
        if (luabind::type(task) != LUA_TTABLE) return;
        const luabind::object names = task["TASKACTIVITY_NAME"];
        if (luabind::type(names) != LUA_TTABLE) return;
        const luabind::object entry = names[activityId];
        // Numbers are accepted too, because Lua converts a number to a string.
        if (luabind::type(entry) == LUA_TSTRING || luabind::type(entry) == LUA_TNUMBER)
          name = luabind::object_cast<std::string>(entry);
      });
      return name;
    };
  if (!s.autoTrack)
    s.autoTrack = [] {
      const CDlgEquip* equip = CDlgEquip::existing();
      // Without the equip dialog the option bit cannot be read, and auto tracking counts as off.
      return equip != nullptr && equip->optionBit(CQuestManage::kAutoTrackBit);
    };
  if (!s.npcDialogShown) s.npcDialogShown = [] { return CDlgNPC::isShow(); };
  if (!s.closeNpcDialog)
    s.closeNpcDialog = [] {
      if (CDlgNPC* npc = CDlgNPC::existing()) npc->closeDialog();
    };
  if (!s.questDialogShown) s.questDialogShown = [] { return CDlgQuest::isShow(); };
  if (!s.showQuestDialog)
    s.showQuestDialog = [](bool shown) {
      // Hiding goes through the static call and needs no instance; showing asks for one and does
      // nothing if it gets none.
      if (!shown)
        CDlgQuest::hideDialog();
      else if (CDlgQuest* dialog = CDlgQuest::Instance())
        dialog->Show(true, true);
    };
  // The user's contact request again is the local player's, not built yet.
  if (!s.contactNpcAgain)
    s.contactNpcAgain = [] {
      orvix::kernel::LogInfo("[CQuestManage::OnA2CTaskExecute] no contact request yet\r\n");
    };
  if (!s.npcDialogText)
    s.npcDialogText = [](const std::string& text) {
      cvgame::world::CGame* current = game();
      cvgame::world::CClientCharUser* user = current != nullptr ? current->getUser() : nullptr;
      // A user is only ever obtained from a game, so testing the user also covers the game
      // pointer.
      if (user != nullptr) current->LuaNPCDialog(user->getCurrContactNPCDBID(), text);
    };
  return s;
}

QuestServices& installed() {
  // Built on first use, so calls during the start-up of other static objects still find a complete
  // table.
  static QuestServices services = withDefaults({});
  return services;
}

}  // namespace

// Replaces the whole table: an entry left empty in the new one returns to its default, not to the
// function installed before. References handed out earlier stay valid and see the new content.
void SetQuestServices(QuestServices services) { installed() = withDefaults(std::move(services)); }
const QuestServices& InstalledQuestServices() { return installed(); }

}  // namespace client::dialogs
