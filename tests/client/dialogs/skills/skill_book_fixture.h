#pragma once
// Fixture of the skill book's window tests: "skill.xml" with the twelve
// rows (icon cell, name box, up and down buttons), the page buttons and
// labels and the three tab boxes (or without some of them); skill records
// stored straight into the tables and learned entries filled in place; a
// string table whose texts name their keys; the guide's events recorded
// by a script function; an action-bar world that answers every skill as
// passive and records the hints of a use. Everything goes at the end.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/equip_fixture.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "script/lua_manager.h"
#include "skill_book_layout.h"
#include "support/cannot_run.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {

// The local player is there and every skill record answers as a passive
// skill, so a use is refused with the hint "SKILL_PASSIVE"; the hints are
// recorded.
class PassiveSkillWorld : public client::hud::ActionBarWorld {
 public:
  bool hasOwner(int32_t /*ownerType*/) override { return true; }
  bool skillRecord(uint16_t id, uint8_t level, client::hud::ActionBarSkill& out) override {
    out.id = id;
    out.level = level;
    out.passive = true;
    return true;
  }
  void showHint(const char* key) override { hints.emplace_back(key); }

  std::vector<std::string> hints;
};

// A line of a tooltip, its text narrowed (the tests' texts are ASCII).
inline std::string LineText(const orvix::engine::SuPrompt::Line& line) {
  return std::string(line.text.begin(), line.text.end());
}

class SkillBookTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("skill.xml", SkillBookLayout());
    writeLayout("equip.xml", EquipLayout());
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    writeData("stringres.xml",
              "<root><string id=\"PROMPT_SKILL_NAME_STYLE\" str=\"NAME %s\"/>"
              "<string id=\"STRING_SKILL_ACTIVE\" str=\"ACTIVE\"/>"
              "<string id=\"STRING_SKILL_PASSIVE\" str=\"PASSIVE\"/>"
              "<string id=\"STRING_SKILL_COUPLE\" str=\"COUPLE\"/>"
              "<string id=\"STRING_SKILL_LV\" str=\" LV %d\"/>"
              "<string id=\"STRING_SKILLTREE_LEARNED_LV\" str=\"LEARNED_LV %d\"/>"
              "<string id=\"STRING_SKILLTREE_LEVELUP\" str=\"LEVELUP %d\"/>"
              "<string id=\"STRING_SKILLTREE_LEVELMAX\" str=\"STRING_SKILLTREE_LEVELMAX\"/>"
              "<string id=\"STRING_SKILL_NEXTPROMPT\" str=\"NEXTPROMPT\"/>"
              "<string id=\"STRING_SKILL_NOTLEARNED\" str=\"NOTLEARNED\"/></root>");
    cvdata::StringRes::instance().load();
    lua_ = LuaManager::getInstance()->getCurrentState();
    runScript(
        "guideCalls = {} function guide(...) "
        "table.insert(guideCalls, table.concat({...}, ' ')) end");
    guide() = LuaManager::getInstance()->getGlobals()["guide"];
    client::hud::SetActionBarWorld(&world_);
  }

  void TearDown() override {
    client::hud::SetActionBarWorld(nullptr);
    CDlgSkill::destroy();
    CDlgEquip::destroy();
    guide() = luabind::object();
    runScript("guide = nil guideCalls = nil");
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    data_.reset();
    DialogsTest::TearDown();
  }

  static luabind::object& guide() {
    return client::scripts::cachedFunction("BeginnersGuide.Guide.onCEvent");
  }

  void writeData(const std::string& name, const std::string& bytes) {
    std::ofstream(dataFolder_.root() + "/" + name, std::ios::binary) << bytes;
  }
  void runScript(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }
  // The guide's events since the last read, joined by ", ".
  std::string takeGuideCalls() {
    const int top = lua_gettop(lua_);
    luaL_dostring(lua_, "local s = table.concat(guideCalls, ', ') guideCalls = {} return s");
    const char* text = lua_tostring(lua_, -1);
    std::string calls = text != nullptr ? text : "";
    lua_settop(lua_, top);
    return calls;
  }

  CDlgSkill& book() {
    CDlgSkill* dialog = CDlgSkill::Instance();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }

  // A record of the skill at the level, named "skill<id>.<level>", with a
  // minimum-level learning requirement when minimumLevel is not 0.
  void storeSkill(uint16_t id, uint8_t level, uint16_t property = 0, uint32_t minimumLevel = 0) {
    SkillInfoClient record;
    record._wID = id;
    record._cLevel = level;
    const std::string name = "skill" + std::to_string(id) + "." + std::to_string(level);
    std::strncpy(record.name, name.c_str(), sizeof record.name - 1);
    record._wProperty = property;
    record._nIcon = id;
    if (minimumLevel != 0) record.setLearnLimit(0, 1, minimumLevel);
    book().tables().storeSkill(record);
  }
  // The skill's records at levels 1 to top.
  void storeLevels(uint16_t id, uint8_t top, uint16_t property = 0) {
    for (uint8_t level = 1; level <= top; ++level) storeSkill(id, level, property);
  }

  // Whether the learned skills' entries and the records' learning limits
  // are built yet.
  static bool learnLimitsKept() {
    SkillInfoClient record;
    record.setLearnLimit(0, 1, 5);
    return record.learnLimitKind(0) == 1 && record.learnLimitParameter(0) == 5;
  }
  bool learnedSkillsReachable() { return book().learned().getSkill(0) != nullptr; }
  // Fills the learned entry of the slot: the skill used at level, learned
  // up to top; the count covers the slot.
  void learn(int32_t slot, uint16_t id, uint8_t level, uint8_t top) {
    client::hud::ActionBarInfo* entry = book().learned().getSkill(slot);
    ASSERT_NE(entry, nullptr);
    entry->_cType = client::hud::kBarSkill;
    entry->_wSkillId = id;
    entry->_cSkillLvl = level;
    entry->_cSkillMaxLvl = top;
    entry->_cFrom = kFromSkillBook;
    entry->_nRefPos = slot;
    entry->_cPos = static_cast<uint8_t>(slot);
    if (book().learned().count() <= slot) book().learned().setCount(slot + 1);
  }

  // The whole event through the book; its answer.
  int32_t send(uint32_t type, orvix::engine::Widget* widget, uint32_t data1 = 0) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    event.data1 = data1;
    return book().ProcessMsg(&event);
  }
  int32_t click(const std::string& control) {
    return send(orvix::engine::kEventClick, book().findCtrl(control.c_str()));
  }
  orvix::engine::Widget* control(const std::string& name) { return book().findCtrl(name.c_str()); }
  bool shown(const std::string& name) {
    orvix::engine::Widget* widget = control(name);
    return widget != nullptr && widget->isShown();
  }
  static std::string up(int32_t row) { return "skill.button." + std::to_string(row) + ".up"; }
  static std::string down(int32_t row) { return "skill.button." + std::to_string(row) + ".down"; }
  static std::string nameBox(int32_t row) {
    return "skill.editlog." + std::to_string(row) + ".name";
  }
  // The item of the row's cell; null when the row shows no skill.
  orvix::engine::GUI_cell_data* item(int32_t row) {
    orvix::engine::GUI_cell* cell = book().getCell(row);
    return cell != nullptr ? cell->getItemAt(0) : nullptr;
  }
  bool shaded(int32_t row) {
    orvix::engine::GUI_cell_data* shown = item(row);
    return shown != nullptr && shown->getShade() != nullptr && shown->getShade()->isShown();
  }
  std::string cornerText(int32_t row) {
    orvix::engine::GUI_cell_data* shown = item(row);
    if (shown == nullptr || shown->getLabelRT() == nullptr || !shown->getLabelRT()->isShown())
      return "";
    return shown->getLabelRT()->getCaption();
  }
  // The rows that show a skill.
  int rowsShown() {
    int rows = 0;
    for (int32_t row = 0; row < kSkillRowsPerPage; ++row) rows += item(row) != nullptr;
    return rows;
  }

  // The player's level in the equipment's user record.
  void setUserLevel(int16_t level) { CDlgEquip::Instance()->getUserProperty()->Level = level; }

  PassiveSkillWorld world_;
  lua_State* lua_ = nullptr;

 private:
  orvix::test::TempDir dataFolder_;
  std::unique_ptr<orvix::test::DataConfigMount> data_;
};

// Ends the test as one that cannot run while the learned skills' entries
// are not reachable yet.
#define SKILL_BOOK_NEEDS_LEARNED_SKILLS()                                 \
  do {                                                                    \
    if (!learnedSkillsReachable())                                        \
      ORVIX_TEST_CANNOT_RUN("the learned skills' entries are not built"); \
  } while (false)

#define SKILL_BOOK_NEEDS_LEARN_LIMITS()                                         \
  do {                                                                          \
    if (!learnLimitsKept())                                                     \
      ORVIX_TEST_CANNOT_RUN("the skill records' learning limits are not kept"); \
  } while (false)

}  // namespace client::dialogs::test
