// Whether the player may learn a skill level now: the levels learned, the
// skill's fixed slot from the scripts when the entries are full, the
// record, and its three learn limits through the inventory's condition
// test. Each refusal shows its hint only when asked.
#include <luabind/luabind.hpp>

#include <cmath>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/character/skill_book_services.h"
#include "client/dialogs/items/dlg_item.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

constexpr const char* kLabel = "CDlgSkill::IsCanSkillLearn";
constexpr int32_t kNoFixedSlot = -1;

bool refuse(const char* key, bool show) {
  if (show) skill_services::ShowHint(key);
  return false;
}

uint16_t userJobMask() {
  CDlgEquip* equip = CDlgEquip::existing();
  return equip != nullptr ? equip->getUserProperty()->cJob : 0;
}

// SkillManager.getIndexBySkillId(id, job mask): its whole number, or -1
// when the function is missing, fails or gives no number (a NaN, an
// infinity or a value beyond 32 bits counts as none).
int32_t fixedSlotOf(uint16_t id) {
  return orvix::script::ScriptCallResult(kLabel, kNoFixedSlot, [&](lua_State*) {
    const luabind::object table = LuaManager::getInstance()->getGlobals()["SkillManager"];
    if (luabind::type(table) != LUA_TTABLE) return kNoFixedSlot;
    const luabind::object callee = table["getIndexBySkillId"];
    if (luabind::type(callee) != LUA_TFUNCTION) return kNoFixedSlot;
    const luabind::object answer =
        luabind::call_function<luabind::object>(callee, int32_t{id}, int32_t{userJobMask()});
    if (luabind::type(answer) != LUA_TNUMBER) return kNoFixedSlot;
    const double value = luabind::object_cast<double>(answer);
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) return kNoFixedSlot;
    return static_cast<int32_t>(value);
  });
}

// The inventory's test of one learn limit for the player; a limit cannot
// be met without the inventory.
bool learnLimitHolds(uint8_t kind, uint32_t parameter, bool show) {
  CDlgItem* items = CDlgItem::Instance();
  if (items == nullptr) {
    orvix::kernel::LogInfo(
        "[CDlgSkill::IsCanSkillLearn] no inventory to test the learn limit of kind %d: it is not "
        "met\r\n",
        int{kind});
    return false;
  }
  return items->testCondition(kind, parameter, show ? 1 : 0, 0, CDlgItem::kUserPlayer, 0,
                              CDlgItem::UseTarget{}, nullptr);
}

}  // namespace

bool CDlgSkill::IsCanSkillLearn(uint16_t id, uint8_t level, bool show) {
  if (const client::hud::ActionBarInfo* learned = m_learned.findSkill(id)) {
    if (learned->_cSkillMaxLvl >= level) return refuse("SKILL_ALREADY_LEARN", show);
    if (int32_t{learned->_cSkillMaxLvl} < int32_t{level} - 1)
      return refuse("SKILL_NEED_LEARN_LOW", show);
  } else {
    if (level > 1) return refuse("SKILL_NEED_LEARN_LOW", show);
    if (m_learned.count() >= kLearnedSkillSlots && fixedSlotOf(id) == kNoFixedSlot)
      return refuse("SKILL_ROOM_FULL", show);
  }
  const SkillInfoClient* record = GetSkillInfoClient(id, level);
  if (m_tables.isDefault(record)) return refuse("SKILL_INFO_ERROR", show);
  for (int i = 0; i < 3; ++i) {
    const uint8_t kind = record->learnLimitKind(i);
    if (kind != 0 && !learnLimitHolds(kind, record->learnLimitParameter(i), show)) return false;
  }
  return true;
}

}  // namespace client::dialogs
