// The server's skill messages applied to the learned skills: the whole
// list (220) and one skill learned or levelled (386), and the record of
// an entry's skill. A message is taken only whole; a slot beyond the 78
// entries changes nothing. The skill count is the number of entries that
// hold a skill after each message, so two records for one slot count once.
#include <luabind/luabind.hpp>

#include <cstring>
#include <string>

#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/character/skill_book_services.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/skill_messages.h"
#include "client/hud/actionbar/speed_bar.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// The custom script event of a learned or levelled skill (id, level).
constexpr uint32_t kSkillLearnEvent = 3;
constexpr const char* kLearnLabel = "CDlgSkill::OnA2CSkillLearn";

// CallBack.<function>(the local player's script object, slot), when the
// local player, the table and the function are there.
void tellScripts(const char* function, int32_t slot) {
  // Both callbacks share this path. The player's script object is looked up first, and a missing
  // player, table or function ends the call quietly with no line logged here. The type checks come
  // before the call because calling a nil value would raise a script error.
  orvix::script::ScriptCall(kLearnLabel, [&](lua_State* L) {
    const luabind::object user = skill_services::UserScriptObject(L);
    if (!user.is_valid() || luabind::type(user) == LUA_TNIL) return;
    const luabind::object table = LuaManager::getInstance()->getGlobals()["CallBack"];
    if (luabind::type(table) != LUA_TTABLE) return;
    const luabind::object callee = table[function];
    if (luabind::type(callee) != LUA_TFUNCTION) return;
    luabind::call_function<void>(callee, user, slot);
  });
}

// The lambda writes its finding through the captured reference. The flag starts as false, so a
// script call that fails before the assignment also counts as no player.
bool hasLocalPlayer() {
  bool present = false;
  orvix::script::ScriptCall(kLearnLabel, [&](lua_State* L) {
    const luabind::object user = skill_services::UserScriptObject(L);
    present = user.is_valid() && luabind::type(user) != LUA_TNIL;
  });
  return present;
}

// The length is bounded by the array, so a name that fills it without a terminating zero is copied
// whole and nothing after the array is read.
std::string nameOf(const SkillInfoClient& record) {
  return std::string(record.name, strnlen(record.name, sizeof record.name));
}

}  // namespace

int32_t CDlgSkill::OnA2CSkillList(const uint8_t* message, uint32_t length) {
  cvgame::msg::SkillList list;
  if (cvgame::msg::decode(message, length, list) < 0) return -1;
  // This test must stay ahead of the reset: a refused list leaves the learned skills as they were.
  // With 78 entries, 78 records pass and 79 are refused.
  if (list.records.size() > static_cast<size_t>(kLearnedSkillSlots)) {
    orvix::kernel::LogInfo(
        "[CDlgSkill::OnA2CSkillList] %u skills are more than the %d entries: the list is "
        "refused\r\n",
        static_cast<unsigned>(list.records.size()), kLearnedSkillSlots);
    return -1;
  }
  m_learned.reset();
  // The page is updated once on the emptied entries and again after the records and the count are
  // in place, so the second call sees both in agreement.
  UpdatePage(luabind::object());
  for (const zephrin::SkillData& record : list.records)
    if (!m_learned.storeRecord(record))
      orvix::kernel::LogInfo(
          "[CDlgSkill::OnA2CSkillList] slot %d is beyond the %d entries: its record is "
          "ignored\r\n",
          int{record._cPos}, kLearnedSkillSlots);
  // The count is taken from the entries and not from the size of the list, because the loop may
  // have ignored records. Of 10 records with one out of range, at most 9 are counted.
  m_learned.setCount(m_learned.occupiedEntries());
  UpdatePage(luabind::object());
  if (hasLocalPlayer()) Neighbours().refreshHpMp();
  skill_services::RefreshActionBars();
  return 0;
}

int32_t CDlgSkill::OnA2CSkillLearn(const uint8_t* message, uint32_t length) {
  cvgame::msg::SkillLearn learn;
  if (cvgame::msg::decode(message, length, learn) < 0) return -1;
  // The slot is checked before the scripts are told or anything is stored, so a refused message
  // leaves no half-done change.
  client::hud::ActionBarInfo* entry = m_learned.getSkill(learn.slot);
  if (entry == nullptr) {
    orvix::kernel::LogInfo(
        "[CDlgSkill::OnA2CSkillLearn] slot %d is beyond the %d entries: the message is "
        "ignored\r\n",
        int{learn.slot}, kLearnedSkillSlots);
    return -1;
  }
  // The remove callback must run before storeRecord, while the entry still holds the old skill.
  // Its add counterpart runs after the new one is stored.
  tellScripts("luaSetActorLuaAttributeByRemoveSkill", learn.slot);
  // Both values are read before storeRecord overwrites the slot. If the entry holds skill 120 at
  // level 2 and the message brings 120 at level 3, levelled is true and oldLevel is 2. Another
  // skill in the slot gives false, and the test for 0 keeps an entry with id 0 from counting as a
  // match.
  const bool levelled = entry->_wSkillId == learn.skillId && learn.skillId != 0;
  const uint8_t oldLevel = entry->_cSkillLvl;

  zephrin::SkillData record{};
  record._cPos = learn.slot;
  record._wSkillID = learn.skillId;
  record._cLevel = learn.level;
  // The enchantment and its rate are read back from the slot because the new record starts zeroed.
  // Without these two lines the store would be handed zeros for them.
  record._wEnchantSkillID = m_learned.enchantSkillId(learn.slot);
  record._wRate = m_learned.enchantRate(learn.slot);
  m_learned.storeRecord(record);
  m_learned.setCount(m_learned.occupiedEntries());

  // Only a level change of the same skill reaches the action bar, which is given the old level as
  // well as the new one.
  if (levelled)
    client::hud::CDlgSpeedBar::syncSkillLevel(client::hud::kBarSkill, learn.skillId, oldLevel,
                                              learn.level, &LearnedSkills::relevelActionBarEntry);

  // The lookup gives a default record for an unknown id and level, so there is a record to
  // dereference even when the tables lack this skill.
  const std::string name = nameOf(*GetSkillInfoClient(learn.skillId, learn.level));
  if (learn.level == 1) {
    skill_services::ShowSkillHint("SKILL_LEARN", name.c_str(), 0);
    skill_services::AddUserEffect("skill_learnt");
  } else {
    skill_services::ShowSkillHint("SKILL_LEVELUP", name.c_str(), learn.level);
    skill_services::AddUserEffect("skill_levelup");
  }

  addToPageList(learn.skillId);
  UpdatePage(luabind::object());
  skill_services::RefreshNpcQuestMarks();
  Neighbours().rebuildTeachLists();
  skill_services::RefreshActionBars();
  tellScripts("luaSetActorLuaAttributeByAddSkill", learn.slot);
  Neighbours().refreshHpMp();
  skill_services::PostCustomEvent(kSkillLearnEvent, learn.skillId, learn.level);
  return 0;
}

// Null means only that the index has no entry. An entry whose skill is not in the tables gives the
// default record instead, so callers must test for that separately, as IsCanSkillLearn does with
// isDefault.
const SkillInfoClient* CDlgSkill::getSkillInfoByIndex(int32_t index) {
  const client::hud::ActionBarInfo* entry = m_learned.getSkill(index);
  if (entry == nullptr) return nullptr;
  return GetSkillInfoClient(entry->_wSkillId, entry->_cSkillLvl);
}

}  // namespace client::dialogs
