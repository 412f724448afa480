#pragma once
// The skill book with what its use conditions and script queries reach:
// the headless inventory's game, hints and script state, the equipment
// dialog's user record (its HP), a monster, an NPC and another player to
// aim at, a string table whose condition hints show their value, and the
// local player's script object "theUser". The script tables the book
// asks ("SkillManager", "SKILLEFFECT", "SKILLCFG", "ItemManager") are set
// by each test and go at the end, with "asked", which the stubs fill with
// the arguments they were called with.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <memory>
#include <string>
#include <utility>

#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/equip_fixture.h"
#include "client/dialogs/items/inventory_fixture.h"

namespace client::dialogs::test {

// The script constants of the character kinds.
inline constexpr int32_t kKindPlayer = 0;
inline constexpr int32_t kKindUser = 1;
inline constexpr int32_t kKindNpc = 3;
inline constexpr int32_t kKindMonster = 5;
inline constexpr int32_t kKindLansquenet = 6;

// note(...) keeps its arguments, each through tostring, in "asked".
inline constexpr const char* kArgumentNote = R"(
asked = ''
function note(...)
  local parts = {}
  for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
  asked = table.concat(parts, ' ')
end
theUser = 'me'
)";

class SkillScriptTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeData("stringres.xml",
              "<root><string id=\"STRING_SKILL_NEED_HP\" str=\"need HP %d\"/>"
              "<string id=\"STRING_SKILL_NEED_TARGETHP\" str=\"target HP %d\"/>"
              "<string id=\"STRING_SKILL_NEED_TYPE\" str=\"need type\"/></root>");
    cvdata::StringRes::instance().load();
    runScript(kArgumentNote);
    EquipServices services;
    services.userScriptObject = [](lua_State* L) -> luabind::object {
      return luabind::globals(L)["theUser"];
    };
    SetEquipServices(std::move(services));
    writeLayout("equip.xml", EquipLayout());
    CDlgEquip::Instance()->getUserProperty()->nHP = 100;
    monster = std::make_unique<cvgame::world::test::NotedChar>(recorder_, "monster",
                                                               cvgame::world::bxMPID{9, 2});
    book = CDlgSkill::Instance();
    hints.clear();
    log_.clear();
  }

  void TearDown() override {
    runScript(
        "SkillManager = nil SKILLEFFECT = nil SKILLCFG = nil asked = nil note = nil "
        "theUser = nil");
    monster.reset();
    CDlgSkill::destroy();
    CDlgEquip::destroy();
    SetEquipServices({});
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  void setUserHP(int32_t hp) { CDlgEquip::existing()->getUserProperty()->nHP = hp; }
  // The global "asked" the stubs fill.
  std::string asked() {
    const luabind::object value = LuaManager::getInstance()->getGlobals()["asked"];
    return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value) : "";
  }
  // The hints shown, joined by "|".
  std::string shownHints() const {
    std::string joined;
    for (const std::string& hint : hints) joined += (joined.empty() ? "" : "|") + hint;
    return joined;
  }

  CDlgSkill* book = nullptr;
  std::unique_ptr<cvgame::world::test::NotedChar> monster;
};

}  // namespace client::dialogs::test
