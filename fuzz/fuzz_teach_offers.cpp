// The recipe and skill teachers on their layouts with fixed record
// tables. The input is a sequence of steps, each a pick byte, a length
// byte pair and that many bytes: pick 0 is the body of a skill offer 256
// after its id, 1 that of a recipe offer 258, 2 a click on one of the
// skill teacher's controls and 3 on one of the recipe teacher's (the
// first byte picks the control, the next two are the list row). After
// every step each row names an entry of its teacher's offer and has a
// state 0 to 2, and every learn request sent names an entry the offer
// holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/social/teach_recipes.h"
#include "client/dialogs/social/teach_services.h"
#include "client/dialogs/social/teach_skills.h"
#include "client/game/messages/craft_messages.h"
#include "client/game/messages/npc_messages.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgTeach;
using client::dialogs::CDlgTeachRecipes;
using client::dialogs::CDlgTeachSkills;
using orvix::test::LayoutControl;

void fail(const char* what) {
  std::fprintf(stderr, "teacher invariant broken: %s\n", what);
  std::abort();
}

// Builds the layout of one teacher. Ids are the prefix, a dot and the control's name, as in
// "soce_teachskills.listbox.name"; the three names that differ between the teachers come in as
// arguments.
LayoutControl teacherWindow(const std::string& prefix, const char* cell, const char* name,
                            const char* note) {
  LayoutControl window{"window", prefix, {20, 20, 420, 440}};
  auto add = [&](const char* type, const std::string& id) {
    // The controls all share one rectangle. This does not matter here, since click hands its event
    // to the dialog directly and does not go by position.
    window.children.push_back({type, prefix + "." + id, {10, 10, 100, 20}});
  };
  add("label", "statictext.hello");
  add("checkbox", "checkbox.all");
  add("checkbox", "checkbox.can");
  add("listbox", "listbox.name");
  add("cell", cell);
  add("label", name);
  add("edit", note);
  add("button", "button.study");
  // Only the skill teacher has these, and step clicks three of them: the break box and the two
  // buttons.
  if (prefix == "soce_teachskills") {
    add("checkbox", "checkbox.break");
    add("label", "statictext.skilllevel");
    add("button", "button.break");
    add("button", "button.quit");
  }
  return window;
}

// The fixed tables: which records exist, which are learnt, learnable,
// affordable, and the skill book's entries.
client::dialogs::TeachServices fixedTables() {
  namespace d = client::dialogs;
  d::TeachServices s;
  // This callback is part of the oracle: it runs while a teacher handles a click and checks the
  // request against the offer held at that moment.
  s.send = [](const uint8_t* bytes, uint32_t length) {
    // Being a lambda, this reads bytes 2 and 3 only when called, which is after the length check.
    // Bytes 1, 1, 3, 0 are request 257 for entry 3, so the skill offer must hold at least four
    // entries.
    const auto index = [&] { return static_cast<size_t>(bytes[2] | bytes[3] << 8); };
    if (length < 4) fail("a learn request shorter than its index");
    const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    if (id == msg::kTeachLearnSkill) {
      if (length != 6) fail("257 of another length");
      CDlgTeachSkills* skills = CDlgTeachSkills::existing();
      if (skills == nullptr || index() >= skills->offer().size()) fail("257 names no entry");
    } else if (id == msg::kTeachLearnRecipe) {
      if (length != 4) fail("259 of another length");
      CDlgTeachRecipes* recipes = CDlgTeachRecipes::existing();
      if (recipes == nullptr || index() >= recipes->offer().size()) fail("259 names no entry");
    } else {
      fail("a request of another kind");
    }
  };
  s.hasUser = [] { return true; };
  s.userName = [] { return std::string("Ada"); };
  s.discount = [] { return std::optional<float>(0.25f); };
  s.dialogReset = [] { return false; };
  s.endContact = [] {};
  s.showHint = [](const char*) {};
  // These are format strings, and the order of their arguments differs: the level text takes a
  // string and then a number, the fallback a number and then a string.
  s.text = [](const char* key) {
    const std::string k = key;
    if (k.find("HELLO") != std::string::npos) return std::string("hello %s");
    if (k == "STRING_TEACH_NPC_LIST_LEVEL") return std::string("%s lv%d");
    return std::string("%d %s ") + k;
  };
  s.recipe = [](uint16_t id, uint16_t) -> std::optional<d::TeachRecipeRecord> {
    // Ids divisible by 7, 0 included, have no record, so an offer can name recipes that the tables
    // do not know. For the others the third value is 0, 50 or 100, which falls on both sides of
    // the 60 in expReached.
    if (id % 7 == 0) return std::nullopt;
    return d::TeachRecipeRecord{"recipe", id, id % 3 * 50u, "about"};
  };
  // Learned depends on id % 3 and learnable on id % 2, so all four combinations occur: 1 is only
  // learnable, 2 neither, 3 both and 6 only learned.
  s.recipeLearned = [](uint16_t, uint16_t id) { return id % 3 == 0; };
  s.canLearnRecipe = [](uint16_t id, uint16_t, bool) { return id % 2 == 1; };
  s.hasProfession = [](uint16_t type) { return type % 2 == 0; };
  s.expReached = [](uint16_t, uint32_t exp) { return exp < 60; };
  s.professionName = [](uint16_t) { return std::string("smith"); };
  s.skill = [](uint16_t id, uint8_t level) -> std::optional<d::TeachSkillRecord> {
    // Unknown skills come from either the id or the level. Id 7 at level 4 does exist and gets the
    // limit {1, 40} in place 1, as 7 % 3 = 1.
    if (id % 5 == 0 || level > 9) return std::nullopt;
    d::TeachSkillRecord record{level, "skill", id, "about", {}};
    record.limits[static_cast<size_t>(id % 3)] = {1, level * 10u};
    return record;
  };
  // Levels are not cumulative here: skill 4 counts as having levels 2, 5 and 8 but not those
  // between.
  s.hasSkillLevel = [](uint16_t id, uint8_t level) { return (id + level) % 3 == 0; };
  s.canLearnSkill = [](uint16_t id, uint8_t, bool) { return id % 2 == 1; };
  // Also part of the oracle, since an index outside the book aborts. Places 3, 7, 11 and so on are
  // empty; place 14 gives {2, 14, 1}.
  s.bookEntry = [](int32_t index) -> std::optional<d::TeachBookEntry> {
    if (index < 0 || index >= CDlgTeachSkills::kBookEntries) fail("a skill book place beyond 77");
    if (index % 4 == 3) return std::nullopt;
    return d::TeachBookEntry{static_cast<uint8_t>(index % 3 == 2 ? 2 : 1),
                             static_cast<uint16_t>(index % 16),
                             static_cast<uint8_t>(index % 5 == 4)};
  };
  // Level 1 with minimum 10 needs 3 + 3 = 6, and level 4 with minimum 40 needs 12 + 5 = 17.
  // userProficiency gives 0 to 10, so requirements can be met or missed.
  s.requiredProficiency = [](int32_t level, uint32_t minimum, const char*) {
    return static_cast<int32_t>(level * 3 + static_cast<int32_t>(minimum % 7));
  };
  s.userProficiency = [](uint16_t id) { return static_cast<int32_t>(id % 11); };
  s.userExp = [] { return int64_t{100}; };
  s.priceText = [](uint32_t price) { return std::to_string(price); };
  s.moneyEnough = [](uint32_t price) { return price % 2 == 0; };
  s.conditionText = [](uint8_t kind, uint32_t) { return kind != 0 ? std::string("lvl") : ""; };
  return s;
}

struct World {
  orvix::test::TempDir gui;
};

// Set up once, on the first input, and not deleted, so the folder with the layouts stays in place
// for all later inputs. The layouts and services must be ready before step asks for a teacher.
World& world() {
  static World& made = *[] {
    auto* w = new World;
    startHeadlessGui();
    mountHeadlessLayouts(
        w->gui.root(),
        {{"/soce_teachrecipes.xml",
          orvix::test::WriteAttributeLayout({teacherWindow(
              "soce_teachrecipes", "cell.recipe", "statictext.recipename", "edit.recipenote")})},
         {"/soce_teachskills.xml",
          orvix::test::WriteAttributeLayout({teacherWindow(
              "soce_teachskills", "cell.skill", "statictext.skillname", "edit.skillnote")})}});
    client::dialogs::SetTeachServices(fixedTables());
    return w;
  }();
  return made;
}

// Run after each step on both teachers, so a change to the one that was not addressed shows up
// too.
void checkRows(const CDlgTeach& teacher, size_t offer) {
  for (const client::dialogs::TeachRow& row : teacher.rows()) {
    if (row.offer >= offer) fail("a row beyond the offer");
    if (row.state > CDlgTeach::kNotYet) fail("a row state beyond 2");
  }
  // The comparison is signed so that a negative selection passes; compared as unsigned, -1 would
  // look like a huge row. With no rows, a selection of 0 already fails.
  if (teacher.selected() >= static_cast<int32_t>(teacher.rows().size()))
    fail("a selection beyond the rows after its use");
}

// The row is passed on unchecked and can be anything up to 65535, so the dialog itself has to cope
// with rows its list does not have.
void click(CDlgTeach& teacher, orvix::engine::Widget* widget, uint32_t row) {
  if (widget == nullptr) fail("a control of the layout is missing");
  orvix::engine::GUIEvent event;
  event.type = orvix::engine::kEventClick;
  event.widget = widget;
  event.data1 = row;
  teacher.ProcessMsg(&event);
}

template <typename List>
bool readOffer(uint16_t id, const uint8_t* body, size_t length, List& list) {
  // The input holds only the body, while decode takes a whole message, so the id goes in front,
  // low byte first: 256 becomes 0, 1.
  msg::Bytes message = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
  message.insert(message.end(), body, body + length);
  return msg::decode(message.data(), static_cast<uint32_t>(message.size()), list) >= 0;
}

void step(uint8_t pick, const uint8_t* body, size_t length) {
  CDlgTeachSkills& skills = *CDlgTeachSkills::Instance();
  CDlgTeachRecipes& recipes = *CDlgTeachRecipes::Instance();
  // A body of 2, 5, 1 means control 2 and row 5 + 256 = 261. Bodies too short for a field use 0
  // for it.
  const uint32_t row = length >= 3 ? static_cast<uint32_t>(body[1] | body[2] << 8) : 0;
  const uint8_t control = length >= 1 ? body[0] : 0;
  switch (pick % 4) {
    case 0: {
      msg::NpcTeachSkills list;
      // A body that does not decode changes neither teacher, so the row checks can be skipped.
      if (!readOffer(msg::kNpcTeachSkills, body, length, list)) return;
      std::vector<msg::TeachSkillEntry> entries;
      for (const auto& bytes : list.entries) entries.push_back(msg::TeachSkillEntry::from(bytes));
      skills.setSkillList(entries);
      break;
    }
    case 1: {
      msg::NpcTeachRecipes list;
      if (!readOffer(msg::kNpcTeachRecipes, body, length, list)) return;
      std::vector<msg::TeachRecipeEntry> entries;
      for (const auto& bytes : list.entries) entries.push_back(msg::TeachRecipeEntry::from(bytes));
      recipes.setRecipeList(entries);
      break;
    }
    case 2: {
      // The place in this array gives the control byte its meaning, so reordering it changes what
      // saved inputs do. The divisor below must equal the number of controls.
      orvix::engine::Widget* const controls[] = {
          skills.allBox(),      skills.canBox(),      skills.breakBox(),  skills.list(),
          skills.studyButton(), skills.breakButton(), skills.quitButton()};
      click(skills, controls[control % 7], row);
      break;
    }
    default: {
      orvix::engine::Widget* const controls[] = {recipes.allBox(), recipes.canBox(), recipes.list(),
                                                 recipes.studyButton()};
      click(recipes, controls[control % 4], row);
    }
  }
  checkRows(skills, skills.offer().size());
  checkRows(recipes, recipes.offer().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  world();
  size_t at = 0;
  // A step needs its three header bytes; one or two left over at the end are ignored.
  while (at + 3 <= size) {
    const uint8_t pick = data[at];
    size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
    at += 3;
    // The length is cut to what is left, so the body stays inside the input: with 10 bytes in all,
    // a first step claiming 300 gets 7.
    if (length > size - at) length = size - at;
    step(pick, data + at, length);
    at += length;
  }
  // Both teachers go after each input, so no offer or selection carries over and a failing input
  // can be replayed alone.
  CDlgTeachSkills::destroy();
  CDlgTeachRecipes::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
