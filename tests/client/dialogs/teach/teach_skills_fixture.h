/*
 * Runs the skill teacher dialog against plain fixture members instead of a game. SetUp writes the
 * layout, replaces the script functions and installs service lambdas that read those members
 * whenever they are called. A case therefore fills the records, learnt levels, refusals and book
 * first and then calls offer(), which makes the dialog build its rows. Clicks go straight into
 * ProcessMsg, and what the dialog does in return collects in the hints, the sent requests and the
 * counters. TearDown removes the dialog, then the services, then the script stubs.
 */
#pragma once
// The skill teacher headless: its layout in the GUI folder, the services
// answering from the test's skill records, learnt levels, refusals and
// skill book, recording hints and requests; the two proficiency functions
// are script stubs in the client's script state.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/dialogs/social/teach_services.h"
#include "client/dialogs/social/teach_skills.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {

// The controls are found by id, so an id changed here has to match the one the dialog asks for.
// The function is inline because it is defined in a header.
inline std::string SkillTeacherLayout() {
  orvix::test::LayoutControl window{"window", "soce_teachskills", {20, 20, 420, 440}};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    window.children.push_back({type, id, rect});
  };
  add("label", "soce_teachskills.statictext.hello", {10, 10, 380, 20});
  add("checkbox", "soce_teachskills.checkbox.all", {10, 34, 80, 20});
  add("checkbox", "soce_teachskills.checkbox.can", {100, 34, 80, 20});
  add("checkbox", "soce_teachskills.checkbox.break", {190, 34, 80, 20});
  add("listbox", "soce_teachskills.listbox.name", {10, 60, 180, 300});
  add("cell", "soce_teachskills.cell.skill", {200, 60, 40, 40});
  add("label", "soce_teachskills.statictext.skillname", {250, 60, 140, 20});
  add("label", "soce_teachskills.statictext.skilllevel", {250, 84, 140, 20});
  add("edit", "soce_teachskills.edit.skillnote", {200, 110, 190, 250});
  add("button", "soce_teachskills.button.study", {200, 370, 80, 24});
  // It has the same rectangle as the study button; the mode decides which of the two is visible.
  add("button", "soce_teachskills.button.break", {200, 370, 80, 24});
  add("button", "soce_teachskills.button.quit", {300, 370, 80, 24});
  return orvix::test::WriteAttributeLayout({window});
}

// Learnt levels, refusals and records are keyed by the pair of skill id and level, and each level
// stands alone: learning level 2 doesn't imply level 1.
class TeachSkillsTest : public DialogsTest {
 protected:
  using Key = std::pair<uint16_t, uint8_t>;

  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("soce_teachskills.xml", SkillTeacherLayout());
    lua_ = LuaManager::getInstance()->getCurrentState();
    // Keeps the real SkillManager for TearDown. An id without an entry in the proficiency table
    // counts as 0, and the need is level * 10 + minimum, so level 1 with minimum 4 needs 14.
    ASSERT_TRUE(RunChunk(lua_,
                         "keptSkillManager = SkillManager proficiency = {} "
                         "SkillManager = {getProficiency = function(id) return proficiency[id] "
                         "or 0 end} "
                         "function formula_caculate_proficiency(level, minimum) "
                         "return level * 10 + minimum end"));
    TeachServices s;
    s.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    s.hasUser = [this] { return hasUser; };
    s.userName = [] { return std::string("Ada"); };
    s.discount = [this] { return discount; };
    s.dialogReset = [] { return false; };
    s.endContact = [this] { ++contactsEnded; };
    s.showHint = [this](const char* key) { hints.push_back(key); };
    // Keys outside the table come back in angle brackets, which makes an unexpected string visible
    // in a failed comparison.
    s.text = [](const char* key) {
      static const std::map<std::string, std::string> texts = {
          {"STRING_TEACH_NPC_SKILL_HELLO", "hello %s"}, {"STRING_TEACH_NPC_LIST_LEVEL", "%s lv%d"},
          {"STRING_TEACH_NPC_LEVEL", "level %d"},       {"STRING_CONDITION_PRO", "pro %d"},
          {"STRING_TEACH_NPC_EXP", "exp %d"},           {"STRING_TEACH_NPC_COLOR_NORMAL", "<n>"},
          {"STRING_TEACH_NPC_COLOR_DISSATISFY", "<x>"}, {"STRING_TEACH_NPC_NEED", "need:"},
      };
      const auto found = texts.find(key);
      return found != texts.end() ? found->second : "<" + std::string(key) + ">";
    };
    // Counts misses too, so any rebuild of a list with entries raises the count.
    s.skill = [this](uint16_t id, uint8_t level) -> std::optional<TeachSkillRecord> {
      ++lookups;
      const auto found = records.find({id, level});
      if (found == records.end()) return std::nullopt;
      return found->second;
    };
    s.hasSkillLevel = [this](uint16_t id, uint8_t level) { return learnt.count({id, level}) > 0; };
    // The reason is recorded only when hints are asked for and the level is refused; plain queries
    // while building rows leave no trace.
    s.canLearnSkill = [this](uint16_t id, uint8_t level, bool withHints) {
      if (withHints && refused.count({id, level}) > 0) hints.push_back("why " + std::to_string(id));
      return refused.count({id, level}) == 0;
    };
    // An index below 0 or past the end answers with no entry, which also covers an empty book.
    s.bookEntry = [this](int32_t index) -> std::optional<TeachBookEntry> {
      if (index < 0 || static_cast<size_t>(index) >= book.size()) return std::nullopt;
      return book[static_cast<size_t>(index)];
    };
    s.userExp = [this] { return userExp; };
    s.priceText = [](uint32_t price) { return "price " + std::to_string(price) + "\n"; };
    s.moneyEnough = [this](uint32_t price) { return price <= money; };
    // Kind 0 marks an unused limit and gives no text, so it adds nothing to the note.
    s.conditionText = [](uint8_t kind, uint32_t parameter) {
      return kind == 0 ? std::string()
                       : "cond " + std::to_string(kind) + "/" + std::to_string(parameter);
    };
    SetTeachServices(std::move(s));
  }

  void TearDown() override {
    // The dialog must go while its services still exist, and the services before the fixture whose
    // pointer they captured.
    CDlgTeachSkills::destroy();
    SetTeachServices({});
    EXPECT_TRUE(RunChunk(lua_,
                         "SkillManager = keptSkillManager keptSkillManager = nil "
                         "proficiency = nil formula_caculate_proficiency = nil"));
    DialogsTest::TearDown();
  }

  CDlgTeachSkills& teacher() { return *CDlgTeachSkills::Instance(); }
  // A record for every (id, level) of the offer unless told otherwise.
  void record(uint16_t id, uint8_t level, std::array<TeachSkillLimit, 3> limits = {}) {
    // The record's level normally equals its key; a case may overwrite it afterwards to tell the
    // two apart. The icon is 500 + id.
    records[{id, level}] =
        TeachSkillRecord{level, "s" + std::to_string(id), 500u + id, "desc", limits};
  }
  void offer(const std::vector<cvgame::msg::TeachSkillEntry>& entries) {
    teacher().setSkillList(entries);
  }
  // A failing ASSERT leaves only this helper, so the calling case would run on with the old value.
  void setProficiency(uint16_t id, int value) {
    ASSERT_TRUE(
        RunChunk(lua_, "proficiency[" + std::to_string(id) + "] = " + std::to_string(value)));
  }
  // Also checks that the dialog reports the event with 2, so use it only for widgets the dialog
  // handles.
  void click(orvix::engine::Widget* widget, uint32_t data = 0) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    event.data1 = data;
    EXPECT_EQ(teacher().ProcessMsg(&event), 2);
  }
  // Pairs of offer index and state, where 0 is learnt, 1 learnable and 2 not yet learnable.
  // Several rows may share an offer index in break mode.
  std::vector<std::pair<uint16_t, uint8_t>> rows() {
    std::vector<std::pair<uint16_t, uint8_t>> out;
    for (const TeachRow& row : teacher().rows()) out.emplace_back(row.offer, row.state);
    return out;
  }

  lua_State* lua_ = nullptr;
  std::map<Key, TeachSkillRecord> records;
  std::set<Key> learnt;
  std::set<Key> refused;
  // Entries are kind, skill id and level; only the break list's cases depend on them for rows.
  std::vector<TeachBookEntry> book;
  // No value means full price.
  std::optional<float> discount;
  bool hasUser = true;
  int64_t userExp = 1000;
  uint32_t money = 1000;
  // Compared before and after a click to tell whether the rows were rebuilt.
  int lookups = 0;
  int contactsEnded = 0;
  std::vector<std::string> hints;
  std::vector<std::vector<uint8_t>> sent;
};

}  // namespace client::dialogs::test
